/*
 * Places notches between two points of a piece curve while the dialog is open, either n - 1 at
 * equal steps or one with its own ratio per size. The notches are real primitives of the piece
 * from the start, and m_Live tracks them so that edits can move or replace them. OK leaves them in
 * place and Cancel deletes them. The sign of a stored ratio tells which point it is measured from,
 * while m_Ratios holds plain magnitudes.
 */
#include "tooldialogs/RatioNotchDlg.h"

#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// Strips the reference sign from a stored ratio, so -0.25 gives 0.25; NaN and infinity become 0.
double FiniteAbs(double v) {
    return std::isfinite(v) ? std::fabs(v) : 0.0;
}

int SizeCount(const CGPCtrlPoint* point) {
    const CGPattern* piece = point && point->GetCurve() ? point->GetCurve()->GetPattern() : nullptr;
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    return style ? style->GetSizeCount() : 0;
}

}  // namespace

BOOL CRatioNotchDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Live.clear();
    m_Ratios.assign(static_cast<std::size_t>(SizeCount(m_pFirst)), 0.0);
    if (m_nMode == 1) MakeEqualNotches();
    else MakeRatioNotch();
    UpdateData(FALSE);
    return TRUE;
}

void CRatioNotchDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_RATIO_NOTCH_PARTS, m_nParts);
    DDX_Text(pDX, IDC_RATIO_NOTCH_RATIO, m_strRatio);
}

void CRatioNotchDlg::TakeUndo() {
    // One undo step covers the whole session, however often the notches are rebuilt.
    if (m_bUndoTaken) return;
    if (m_fnPushUndo) m_fnPushUndo();
    m_bUndoTaken = 1;
}

double CRatioNotchDlg::Stored(double fraction) const {
    if (m_pReference == m_pFirst) return fraction;
    // A zero from the second point keeps its sign.
    return fraction == 0.0 ? -DBL_MIN : -fraction;
}

// The list is emptied as well, so no pointer to a deleted notch is used later.
void CRatioNotchDlg::DeleteLive() {
    for (CGNotch* notch : m_Live)
        if (CGPattern* piece = notch->GetPattern()) piece->DeletePrimitive(-1, notch);
    m_Live.clear();
}

// Callers must have checked both points and their m_pPoint, as nothing is tested here. The notch
// is handed to the piece; m_Live keeps only a pointer for later edits.
CGNotch* CRatioNotchDlg::NewNotch(double ratio) {
    CGPCurve* curve = m_pFirst->GetCurve();
    CGPattern* piece = curve->GetPattern();
    int count = std::abs(m_nPerPosition), spacing = std::abs(m_nSpacing);
    // A group needs at least two notches and a nonzero spacing; three with spacing 0 fall back to
    // a single one.
    if (count <= 1 || spacing == 0) count = 1, spacing = 0;
    auto* notch = new CGNotch(piece, curve, m_pFirst->m_pPoint, m_pSecond->m_pPoint, ratio, count, spacing);
    piece->AddPrimitive(notch);
    for (int s = 0; s < SizeCount(m_pFirst); ++s)
        if (piece->IsInSize(s, curve)) piece->AddToSize(s, notch);
    notch->SetNotchAttributes(m_Attributes);
    notch->SetModified(-1);
    m_Live.push_back(notch);
    return notch;
}

void CRatioNotchDlg::MakeEqualNotches() {
    const int n = std::abs(m_nParts);
    if (n <= 1) {
        DeleteLive();
        return;
    }
    // An unchanged number keeps the present notches. Only the count is compared, so notches of the
    // other mode must be deleted beforehand.
    if (static_cast<int>(m_Live.size()) == n - 1) return;
    DeleteLive();
    if (!m_pFirst || !m_pSecond || m_pFirst == m_pSecond || !m_pFirst->m_pPoint || !m_pSecond->m_pPoint) return;
    TakeUndo();
    const double step = 1.0 / n;
    // Four parts give ratios 0.25, 0.5 and 0.75; the end points get no notch.
    for (int i = 1; i < n; ++i) NewNotch(i * step);
}

void CRatioNotchDlg::MakeRatioNotch() {
    DeleteLive();
    if (!m_pFirst || !m_pSecond || m_pFirst == m_pSecond || !m_pFirst->m_pPoint || !m_pSecond->m_pPoint ||
        (m_pReference != m_pFirst && m_pReference != m_pSecond))
        return;
    TakeUndo();
    // Created at 0 first, then its placement is read back and only the ratios are replaced, one
    // per size.
    CGNotch* notch = NewNotch(0.0);
    CNotchPlacement p;
    notch->GetPlacement(&p);
    p.ratios.resize(m_Ratios.size(), 0.0);
    // A ratio above 1 would lie past the other point, so 1.4 becomes 1, stored as -1 when measured
    // from the second point.
    for (std::size_t s = 0; s < p.ratios.size(); ++s) p.ratios[s] = Stored(std::min(FiniteAbs(m_Ratios[s]), 1.0));
    notch->SetByPosition(p.curve, p.pointA, p.pointB, p.ratios, p.count, p.spacing, p.oneWay);
    notch->SetModified(-1);
}

void CRatioNotchDlg::OnModeClicked() {
    UpdateData(TRUE);
    // Needed before MakeEqualNotches: with two parts, a leftover ratio notch would match the
    // expected count of one and be kept.
    DeleteLive();
    if (m_nMode == 0) MakeRatioNotch();
    else MakeEqualNotches();
    UpdateData(FALSE);
}

void CRatioNotchDlg::OnPartsChanged() {
    UpdateData(TRUE);
    if (m_nMode == 1) MakeEqualNotches();
}

void CRatioNotchDlg::SetSizeRatio(int size, double ratio) {
    if (size < 0 || size >= static_cast<int>(m_Ratios.size())) return;
    const double v = FiniteAbs(ratio);
    m_Ratios[static_cast<std::size_t>(size)] = v;
    for (CGNotch* notch : m_Live) {
        CNotchPlacement p;
        notch->GetPlacement(&p);
        if (size >= static_cast<int>(p.ratios.size())) continue;
        p.ratios[static_cast<std::size_t>(size)] = Stored(v);
        notch->SetByPosition(p.curve, p.pointA, p.pointB, p.ratios, p.count, p.spacing, p.oneWay);
    }
}

void CRatioNotchDlg::OnRatioChanged() {
    UpdateData(TRUE);
    // Text that does not start with a number reads as 0. The value overwrites every size,
    // including ratios set one by one.
    const double v = std::strtod(m_strRatio.c_str(), nullptr);
    for (int s = 0; s < static_cast<int>(m_Ratios.size()); ++s) SetSizeRatio(s, v);
}

void CRatioNotchDlg::OnOtherReference() {
    if (m_nMode != 0) return;
    m_pReference = m_pReference == m_pFirst ? m_pSecond : m_pFirst;
    const bool fromFirst = m_pReference == m_pFirst;
    for (std::size_t i = 0; i < m_Live.size(); ++i) {
        CNotchPlacement p;
        m_Live[i]->GetPlacement(&p);
        for (double& r : p.ratios) {
            // The notch stays where it is and only the reference changes: 0.25 from the first
            // point becomes -0.75, and switching back gives 0.25 again.
            const double v = FiniteAbs(r);
            r = fromFirst ? 1.0 - v : v - 1.0;
        }
        m_Live[i]->SetByPosition(p.curve, p.pointA, p.pointB, p.ratios, p.count, p.spacing, p.oneWay);
        if (i == 0)
            for (std::size_t s = 0; s < p.ratios.size() && s < m_Ratios.size(); ++s) m_Ratios[s] = FiniteAbs(p.ratios[s]);
    }
}

void CRatioNotchDlg::OnOK() {
    CDialog::OnOK();
}

void CRatioNotchDlg::OnCancel() {
    // Done before the base class closes the dialog, since the notches are already in the piece.
    DeleteLive();
    CDialog::OnCancel();
}
