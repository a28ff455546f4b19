// What the two variants of the spread-dart tool share: the insert-dart
// dialogs' requests, answered on the placed (template) and working elements
// of the cap the variant chose, with the base size previewed.
#include "tools/darts/SpreadDartVariant.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"

void CTSpreadDartVariant::Reset() {
    // With m_bResetting set nothing is cleared, neither here nor in the base class.
    if (m_bResetting) return;
    m_nSpreadMode = 0;
    m_nAmountMode = 0;
    m_AmountLengths.clear();
    m_AmountAngles.clear();
    m_Kept.RemoveAll();
    m_SpreadLines.clear();
    // Only the record of the undo entry goes here, the entry itself is not rolled back; TakeBack
    // therefore has to look at the flag before it resets.
    m_UndoPushed = 0;
    CTSpreadDart::Reset();
}

int CTSpreadDartVariant::BuildAndAskSpread(int dialogStep) {
    m_Template.RemoveAll();
    m_Working.RemoveAll();
    // Both lists are empty by now, so an outline of fewer than two points or a refused build
    // leaves no elements of an earlier run behind.
    if (m_Outline.GetCount() < 2 ||
        !BuildLineElements(StyleBaseSize(), m_Outline, m_SpreadLines, &m_UndoPushed, m_Template))
        return 0;
    m_Working = m_Template;
    m_nStep = dialogStep;
    RedrawToolGraphics();
    SetPrompt(kIdlePromptId);
    if (m_SpreadLines.empty()) {
        CInsertDartSegmentDlg dlg(this, StyleUnitsPerMM());
        return dlg.DoModal() == IDOK ? WriteSegmentSpread(dlg) : 0;
    }
    CInsertDartLineDlg dlg(this);
    dlg.m_nCount = static_cast<int>(m_SpreadLines.size());
    // An OK with no working elements writes nothing: spread::SpreadElements empties its list when
    // a slash does not open.
    return dlg.DoModal() == IDOK && !m_Working.IsEmpty() ? WriteLineSpread(dlg) : 0;
}

// ---- the dialog's requests.

int CTSpreadDartVariant::PlaceElements(int count, int headDistance, int tailDistance, int length) {
    return BuildEvenElements(m_Outline, count, headDistance, tailDistance, length, m_Template);
}

// Opens m_Working as it stands, so the callers load it from m_Template first. The fixed arguments
// are fold 0 (clockwise) and reform 1.
void CTSpreadDartVariant::Spread(int mode) {
    m_nSpreadMode = mode;
    m_Samples.RemoveAll();
    m_Curve.RemoveAll();
    SpreadElements(m_Working, mode, 0, 1, m_Samples, m_Curve);
    RedrawToolGraphics();
}

void CTSpreadDartVariant::SpreadPlaced(int width, bool setWidth, int mode) {
    m_Working = m_Template;
    // Without setWidth the elements open by the amounts stored in the template.
    if (setWidth)
        for (CSpreadElement& e : m_Working) {
            e.m_nWidth = width;
            e.m_nWidthMode = 0;
        }
    Spread(mode);
}

// Carries the amounts over by position after the placed elements changed. With three old elements
// and five new ones, the first three take the old amounts and the last two keep the template's.
void CTSpreadDartVariant::SpreadCarried(int mode) {
    const CSpreadElementList old = m_Working;
    m_Working = m_Template;
    POSITION from = old.GetHeadPosition();
    for (CSpreadElement& e : m_Working) {
        if (!from) break;
        const CSpreadElement& o = old.GetNext(from);
        e.m_nWidthMode = o.m_nWidthMode;
        e.m_nWidth = o.m_nWidth;
        e.m_dAngle = o.m_dAngle;
    }
    Spread(mode);
}

// Only the template changes; the working copy follows at the next spread. A slash whose two ends
// coincide has no direction to lengthen along and is left alone.
void CTSpreadDartVariant::SetLineLength(int length) {
    for (CSpreadElement& e : m_Template)
        if (e.m_ptSlashEnd != e.m_ptSlashStart) e.m_ptSlashEnd = PointTowards(e.m_ptSlashStart, e.m_ptSlashEnd, length);
}

// True while no stretch of outline lies before the first slash or none lies after the last, a
// piece of fewer than two points counting as none.
bool CTSpreadDartVariant::LinesMayMove() const {
    return !m_Template.IsEmpty() &&
           (m_Template.GetHead().m_BeforePiece.GetCount() < 2 || m_Template.GetTail().m_AfterPiece.GetCount() < 2);
}

double CTSpreadDartVariant::FirstOpeningAngle() const {
    return m_Working.IsEmpty() ? 0.0 : OpeningAngle(m_Working.GetHead());
}

// Measured between the opened leg heads, not read from m_nWidth, so it also holds for a slash
// opened by an angle.
int CTSpreadDartVariant::FirstOpeningWidth() const {
    if (m_Working.IsEmpty()) return 0;
    const CSpreadElement& e = m_Working.GetHead();
    if (e.m_LeftLeg.GetCount() < 2 || e.m_RightLeg.GetCount() < 2) return 0;
    return PointDistance(e.m_LeftLeg.GetHead(), e.m_RightLeg.GetHead());
}

void CTSpreadDartVariant::WorkingAmounts(std::vector<int>* lengths, std::vector<double>* angles) const {
    lengths->clear();
    angles->clear();
    // A spread that failed leaves no working elements; the amounts last asked for are handed out
    // instead, so they are not lost to the dialog.
    if (m_Working.IsEmpty()) {
        *lengths = m_AmountLengths;
        *angles = m_AmountAngles;
        return;
    }
    for (const CSpreadElement& e : m_Working) {
        lengths->push_back(e.m_nWidth);
        angles->push_back(e.m_dAngle);
    }
}

void CTSpreadDartVariant::SpreadAmounts(int mode, const std::vector<int>& lengths, const std::vector<double>& angles,
                                    int kind, int direction, int moveLines) {
    m_nAmountMode = mode;
    // RebuildFinish passes these very members in; assigning a vector to itself leaves it
    // unchanged.
    m_AmountLengths = lengths;
    m_AmountAngles = angles;
    m_Working = m_Template;
    std::size_t i = 0;
    for (CSpreadElement& e : m_Working) {
        // Elements beyond the end of the list keep the template's amount. In width mode 1 the
        // width is worked out from the angle during the spread.
        if (mode == 1 && i < angles.size()) {
            e.m_nWidthMode = 1;
            e.m_dAngle = angles[i];
        } else if (mode == 0 && i < lengths.size()) {
            e.m_nWidthMode = 0;
            e.m_nWidth = lengths[i];
        }
        ++i;
    }
    m_nSpreadMode = kind;
    m_Samples.RemoveAll();
    m_Curve.RemoveAll();
    SpreadElements(m_Working, kind, direction, moveLines, m_Samples, m_Curve);
    RedrawToolGraphics();
}

// The finish follows the kind and the direction: the lines spread again by the last amounts.
void CTSpreadDartVariant::RebuildFinish(int kind, int direction, int moveLines) {
    SpreadAmounts(m_nAmountMode, m_AmountLengths, m_AmountAngles, kind, direction, moveLines);
}

void CTSpreadDartVariant::TurnFold(int kind, int direction, int moveLines) { RebuildFinish(kind, direction, moveLines); }

// Pairs with RestoreWorking: elements and amounts are saved and put back together, since
// RebuildFinish spreads from the amounts and would otherwise undo the restored elements.
void CTSpreadDartVariant::KeepWorking() {
    m_Kept = m_Working;
    m_nKeptAmountMode = m_nAmountMode;
    m_KeptAmountLengths = m_AmountLengths;
    m_KeptAmountAngles = m_AmountAngles;
}

void CTSpreadDartVariant::RestoreWorking() {
    m_Working = m_Kept;
    m_nAmountMode = m_nKeptAmountMode;
    m_AmountLengths = m_KeptAmountLengths;
    m_AmountAngles = m_KeptAmountAngles;
    RedrawToolGraphics();
}


void CTSpreadDartVariant::TakeBack() {
    // The document's undo replaces the style: nothing chosen survives it.
    if (m_UndoPushed) {
        m_UndoPushed = 0;
        RollBack();
    }
    Reset();
    Redraw();
}

int CTSpreadDartVariant::StartBox(CPoint pt) {
    m_bBoxPick = 1;
    // Both corners start on the point, so the window begins empty.
    m_ptBoxStart = m_ptBoxEnd = pt;
    RedrawToolGraphics();
    return 1;
}
