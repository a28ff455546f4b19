// The length dialogs and the point-position dialog.
#include "tooldialogs/LengthDlg.h"

#include "geometry/Distances.h"
#include "geometry/LengthUnits.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/CurrentUnits.h"
#include "platform/Rounding.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/DialogText.h"

#include <cmath>
#include <cstdlib>

void CLengthValueDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, m_nEditId, m_strLength);
}

// Derived dialogs must set m_nLength before calling this, because the edit's text is made from it
// here.
BOOL CLengthValueDlg::OnInitDialog() {
    m_strLength = DialogLengthText(m_nLength);
    UpdateData(FALSE);
    return CCalcCursorDlg::OnInitDialog();
}

void CLengthValueDlg::OnChangeLength() {
    UpdateData(TRUE);
    m_nLength = DialogTextLength(m_strLength);
    OnValueChanged();
}

// The edit is read once more, so the closing length matches its text even if no change handler
// ran.
void CLengthValueDlg::OnOK() {
    UpdateData(TRUE);
    m_nLength = DialogTextLength(m_strLength);
    CCalcCursorDlg::OnOK();
}

BOOL CLengthDlg::OnInitDialog() {
    m_nLength = PointDistance(m_ptStart, m_ptEnd);
    return CLengthValueDlg::OnInitDialog();
}

int CLengthDlg::Run(CPointEntryOwner* owner, CPoint start, CPoint end) {
    CLengthDlg dlg(owner);
    dlg.m_ptStart = start;
    dlg.m_ptEnd = end;
    return dlg.DoModal();
}

// Scales the vector from start to end to the typed length: from (0,0) to (30,40) the chord is 50,
// so a length of 100 places the point at (60,80). A negative length lands on the other side of the
// start. m_ptEnd is left alone, so later edits keep the same direction.
void CLengthDlg::OnValueChanged() {
    if (!m_pOwner) return;
    const double dx = double(m_ptEnd.x) - m_ptStart.x, dy = double(m_ptEnd.y) - m_ptStart.y;
    const double chord = std::sqrt(dx * dx + dy * dy);
    // Coinciding points give no direction and would divide by zero.
    if (chord <= 0.0) return;
    m_pOwner->PlacePickPoint(CPoint(RoundClamp(m_ptStart.x + dx * m_nLength / chord),
                                    RoundClamp(m_ptStart.y + dy * m_nLength / chord)));
}

void CPointPositionDlg::DoDataExchange(CDataExchange* pDX) {
    CLengthValueDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_POSITION_RATIO, m_strRatio);
    DDX_Check(pDX, IDC_POSITION_OTHER_END, m_bOtherEnd);
}

// True when the reference end is the head and the box is unticked, or it is the tail and the box
// is ticked. A line whose head and tail coincide at the reference point gives true either way; a
// reference point on neither end gives false. The empty line is answered first because it has no
// head or tail to read.
bool CPointPositionDlg::MeasuresFromHead() const {
    if (m_Line.GetCount() == 0) return true;
    const bool atHead = m_ptRefEnd == m_Line.GetHead(), atTail = m_ptRefEnd == m_Line.GetTail();
    return (!m_bOtherEnd && atHead) || (m_bOtherEnd && atTail);
}

void CPointPositionDlg::SetMode(int mode) {
    m_nMode = mode;
    m_bLengthActive = mode == 0;
    EnableDlgItem(IDC_POSITION_RATIO, mode == 1);
    EnableDlgItem(IDC_LENGTH_VALUE, mode == 0);
    // The radios show the mode the dialog opened in, not only the one clicked.
    CheckDlgButton(IDC_POSITION_BY_LENGTH, mode == 0 ? 1 : 0);
    CheckDlgButton(IDC_POSITION_BY_RATIO, mode == 1 ? 1 : 0);
}

BOOL CPointPositionDlg::OnInitDialog() {
    PolylineLengthEx(m_Line, m_dTotal);
    double along = 0.0;
    if (m_Line.GetCount() > 1) {
        const int u = GetCurrentUnitsPerMM();
        CPointList part;
        const CPoint head = m_Line.GetHead(), tail = m_Line.GetTail();
        const bool fromHead = MeasuresFromHead();
        // The part's ends are given in line order whichever end is measured from: head to point,
        // or point to tail. If no part can be extracted, the length and ratio open at 0.
        const CPoint a = fromHead ? head : m_ptPoint, b = fromHead ? m_ptPoint : tail;
        if (ExtractOpenPart(u, m_Line, a.x, a.y, b.x, b.y, part)) PolylineLengthEx(part, along);
    }
    m_nLength = RoundClamp(along);
    m_strRatio = DialogNumberText(m_dTotal > 0.0 ? along / m_dTotal : 0.0, 3);
    // The mode stored by the last OK is the one the dialog opens in.
    m_nMode = g_PointPositionMode;
    const BOOL result = CLengthValueDlg::OnInitDialog();
    SetMode(m_nMode);
    (void)result;
    // The focus goes to the active edit, all its text selected so that the
    // first keys replace it; the dialog sets it itself.
    if (CDialogSite* site = GetSite()) site->SetFocus(m_nMode == 1 ? IDC_POSITION_RATIO : m_nEditId, true);
    return FALSE;
}

CPoint CPointPositionDlg::PointAtRatio() const {
    const double distance = m_dTotal * m_dRatio;
    CPoint out = m_ptPoint;
    if (m_Line.GetCount() < 2) return out;
    const CPoint from = MeasuresFromHead() ? m_Line.GetHead() : m_Line.GetTail();
    PointAtDistanceOnOpenExtend(GetCurrentUnitsPerMM(), m_Line, from.x, from.y,
                                MeasuresFromHead() ? distance : -distance, out);
    return out;
}

// The owner is asked first and gets the length with its sign; the fallback on m_Line drops the
// sign, so -500 is placed like 500.
CPoint CPointPositionDlg::PointAtLength() const {
    CPoint out = m_ptPoint;
    // The owner's own picked line in its size, as a typed distance goes.
    if (m_pOwner && m_pOwner->PointAtPickLength(m_nLength, &out)) return out;
    if (m_Line.GetCount() < 2) return out;
    const double d = std::abs(static_cast<double>(m_nLength));
    const CPoint from = MeasuresFromHead() ? m_Line.GetHead() : m_Line.GetTail();
    PointAtDistanceOnOpenExtend(GetCurrentUnitsPerMM(), m_Line, from.x, from.y, MeasuresFromHead() ? d : -d, out);
    return out;
}

// The ratio follows the length here, while the length text goes back as it was typed.
void CPointPositionDlg::OnValueChanged() {
    if (!m_pOwner) return;
    m_ptPoint = PointAtLength();
    m_pOwner->PlacePickPoint(m_ptPoint);
    m_strRatio = DialogNumberText(m_dTotal > 0.0 ? std::abs(double(m_nLength)) / m_dTotal : 0.0, 3);
    UpdateData(FALSE);
}

// The mirror of OnValueChanged: m_dRatio must be set before PointAtRatio uses it, and the length
// then follows. The ratio text is not reformatted, so a typed fraction stays as it is.
void CPointPositionDlg::OnRatioChanged() {
    UpdateData(TRUE);
    m_dRatio = ParseFractionText(m_strRatio);
    if (!m_pOwner) return;
    m_ptPoint = PointAtRatio();
    m_pOwner->PlacePickPoint(m_ptPoint);
    m_nLength = RoundClamp(m_dTotal * m_dRatio);
    m_strLength = DialogLengthText(m_nLength);
    UpdateData(FALSE);
}

void CPointPositionDlg::OnOtherEnd() {
    UpdateData(TRUE);
    // The ratio may stand as a fraction ("3/4"), as the ratio edit takes it;
    // read as a plain number it would turn into a ratio of -2.
    m_dRatio = 1.0 - ParseFractionText(m_strRatio);
    m_nLength = RoundClamp(m_dTotal * m_dRatio);
    m_strLength = DialogLengthText(m_nLength);
    // Taken from the rounded length, so that both fields describe the same value.
    m_strRatio = DialogNumberText(m_dTotal > 0.0 ? m_nLength / m_dTotal : 0.0, 3);
    if (m_pOwner) m_pOwner->SwapReferenceEnd();
    UpdateData(FALSE);
}

void CPointPositionDlg::OnByLength() {
    SetMode(0);
}

void CPointPositionDlg::OnByRatio() {
    SetMode(1);
}

// The mode is remembered only on OK. The base call then reads the length from its own edit, which
// the ratio handler has kept up to date.
void CPointPositionDlg::OnOK() {
    UpdateData(TRUE);
    g_PointPositionMode = m_nMode;
    if (m_nMode == 1) m_dRatio = ParseFractionText(m_strRatio);
    CLengthValueDlg::OnOK();
}
