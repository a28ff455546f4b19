#include "tooldialogs/curves/SmoothCornerDlg.h"

#include "geometry/Distances.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/CurrentUnits.h"
#include "platform/Rounding.h"
#include "tooldialogs/DialogText.h"

#include <cstdlib>

namespace {

double Ratio(int distance, int length) { return length > 0 ? static_cast<double>(distance) / length : 0.0; }

// The end of the line nearer to the point (the first only when strictly nearer).
CPoint NearerEnd(const CPointList& line, CPoint point) {
    if (line.IsEmpty()) return point;
    const CPoint first = line.GetHead(), last = line.GetTail();
    return PointDistance(first, point) < PointDistance(last, point) ? first : last;
}
CPoint OtherEnd(const CPointList& line, CPoint end) {
    if (line.IsEmpty()) return end;
    return end == line.GetHead() ? line.GetTail() : line.GetHead();
}

// The distance of a start from the end measured from: 0 or the full length on
// an end, else the length of the part that holds that end.
int StartDistance(const CPointList& line, CPoint end, CPoint start, int length) {
    if (line.IsEmpty()) return 0;
    if (start == line.GetHead() || start == line.GetTail()) return start == end ? 0 : length;
    const int u = GetCurrentUnitsPerMM();
    CPointList part;
    if (end == line.GetHead()) PolylineStartToPoint(u, line, start.x, start.y, part);
    else PolylinePointToEnd(u, line, start.x, start.y, part);
    return PolylineLength(part);
}

// The point at the distance from the end; past the line (or when it cannot
// be placed) the other end, with the distance and ratio set to the whole line.
CPoint PlaceStart(const CPointList& line, CPoint end, int length, int* distance, double* ratio) {
    *distance = std::abs(*distance);
    CPoint out = OtherEnd(line, end);
    if (*distance < length && line.GetCount() >= 2) {
        const double along = end == line.GetHead() ? *distance : -static_cast<double>(*distance);
        CPoint at;
        if (PointAtDistanceOnOpen(GetCurrentUnitsPerMM(), line, end.x, end.y, along, at)) return at;
    }
    *distance = length;
    *ratio = 1.0;
    return out;
}

}  // namespace

void CSmoothCornerDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SMOOTH_LINE1, m_strLine1);
    DDX_Text(pDX, IDC_SMOOTH_LINE2, m_strLine2);
    DDX_Check(pDX, IDC_SMOOTH_OTHER_END, m_bOtherEnd);
}

int CSmoothCornerDlg::LineLength(int index) const {
    return m_pOwner ? PolylineLength(m_pOwner->SmoothCornerLine(index)) : 0;
}

std::string CSmoothCornerDlg::Text(int distance, double ratio) const {
    return m_nMode == 0 ? DialogNumberText(ratio, 3) : DialogLengthText(distance);
}

void CSmoothCornerDlg::ShowTexts() {
    m_strLine1 = Text(m_nDist1, m_dRatio1);
    m_strLine2 = Text(m_nDist2, m_dRatio2);
}

BOOL CSmoothCornerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_pOwner) return TRUE;
    const CPointList& line1 = m_pOwner->SmoothCornerLine(0);
    const CPointList& line2 = m_pOwner->SmoothCornerLine(1);
    const CPoint corner = m_pOwner->SmoothCornerPoint();
    m_ptEnd1 = NearerEnd(line1, corner);
    m_ptEnd2 = NearerEnd(line2, corner);
    m_pOwner->SetSmoothCornerEnds(m_ptEnd1, m_ptEnd2);
    m_nMode = 1;
    const int l1 = LineLength(0), l2 = LineLength(1);
    m_nDist1 = StartDistance(line1, m_ptEnd1, m_pOwner->SmoothCornerStart(0), l1);
    m_nDist2 = StartDistance(line2, m_ptEnd2, m_pOwner->SmoothCornerStart(1), l2);
    m_dRatio1 = Ratio(m_nDist1, l1);
    m_dRatio2 = Ratio(m_nDist2, l2);
    ShowTexts();
    UpdateData(FALSE);
    return TRUE;
}

void CSmoothCornerDlg::ReadBox(int index, std::string* text, int* distance, double* ratio) const {
    const int length = LineLength(index);
    if (m_nMode == 0) {
        // Ratios are read in the C locale; a text that does not read whole as a number is 0.
        *ratio = StrictTextNumber(*text);
        if (*ratio < 0.0) {
            *ratio = 0.0;
            *distance = 0;
            *text = "0.0";
        } else if (*ratio > 1.0) {
            *ratio = 1.0;
            *distance = length;
            *text = "1.0";
        } else {
            *distance = RoundClamp(length * *ratio);
        }
        return;
    }
    *distance = StrictTextLength(*text);
    if (*distance > length) {
        *distance = length;
        *ratio = 1.0;
        *text = DialogLengthText(length);
    } else {
        // A line of length 0 gives ratio 0.
        *ratio = Ratio(*distance, length);
    }
}

void CSmoothCornerDlg::OnLine1Change() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    ReadBox(0, &m_strLine1, &m_nDist1, &m_dRatio1);
    const int l2 = LineLength(1);
    if (m_nMode == 0) {
        m_dRatio2 = m_dRatio1;
        m_nDist2 = RoundClamp(l2 * m_dRatio2);
        m_strLine2 = m_strLine1;
    } else {
        m_nDist2 = m_nDist1;
        if (m_nDist2 > l2) {
            m_nDist2 = l2;
            m_dRatio2 = 1.0;
        } else {
            m_dRatio2 = Ratio(m_nDist2, l2);
        }
        m_strLine2 = DialogLengthText(m_nDist2);
    }
    Apply();
    UpdateData(FALSE);
}

void CSmoothCornerDlg::OnLine2Change() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    ReadBox(1, &m_strLine2, &m_nDist2, &m_dRatio2);
    Apply();
    UpdateData(FALSE);
}

void CSmoothCornerDlg::Apply() {
    if (!m_pOwner) return;
    const CPoint start1 = PlaceStart(m_pOwner->SmoothCornerLine(0), m_ptEnd1, LineLength(0), &m_nDist1, &m_dRatio1);
    const CPoint start2 = PlaceStart(m_pOwner->SmoothCornerLine(1), m_ptEnd2, LineLength(1), &m_nDist2, &m_dRatio2);
    m_pOwner->SetSmoothCornerStarts(start1, start2);
}

void CSmoothCornerDlg::OnMode(int mode) {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    // Only the display changes: the points stay where they are.
    m_nMode = mode == 0 ? 0 : 1;
    ShowTexts();
    UpdateData(FALSE);
}

void CSmoothCornerDlg::OnOtherEnd() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    m_ptEnd1 = OtherEnd(m_pOwner->SmoothCornerLine(0), m_ptEnd1);
    m_ptEnd2 = OtherEnd(m_pOwner->SmoothCornerLine(1), m_ptEnd2);
    m_pOwner->SetSmoothCornerEnds(m_ptEnd1, m_ptEnd2);
    m_nDist1 = LineLength(0) - m_nDist1;
    m_dRatio1 = 1.0 - m_dRatio1;
    m_nDist2 = LineLength(1) - m_nDist2;
    m_dRatio2 = 1.0 - m_dRatio2;
    ShowTexts();
    UpdateData(FALSE);
    // The new text of line 1 is a change of its box: point 1 stays, line 2
    // takes line 1's new setting.
    OnLine1Change();
}
