// The reference-line tool: ruler drags, moves, copies and edits of the
// drafting area's guide lines.
#include "tools/drafting/RefLine.h"

#include "geometry/Distances.h"
#include "geometry/ViewDraw.h"
#include "model/elements/GDPRefLine.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPattern.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"

#include <cmath>

namespace {
// A press turns into a drag once the cursor is this many pixels away.
constexpr int kDragStartPixels = 6;
// In radians, as std::cos and std::sin take them. PlaceByOffset compares a source angle with the
// eighth and three eighths of a turn, 45 and 135 degrees, to choose its offset direction.
constexpr double kQuarterTurn = 1.570796326795;
constexpr double kEighthTurn = 0.7853981633975;
constexpr double kThreeEighthsTurn = 2.3561944901925003;
// Free positions, design points and the point-like kinds.
constexpr int kPlacingDetail = 0xC3;

// The extra one makes ClientWidth() - 1 equal to the rectangle's Width(): with a Width() of 799
// this returns 800, and a dragged vertical line dropped at x = 799 counts as being on the edge.
int ClientWidth() { return g_ViewClientRect.Width() + 1; }
int ClientHeight() { return g_ViewClientRect.Height() + 1; }
}  // namespace

// Forgets the held line without deleting it; the object stays with the style.
void CTGLine::Reset() {
    CTKSTool::Reset();
    m_nState = kIdle;
    m_pLine = nullptr;
}

void CTGLine::StartFromRuler(int state) {
    Reset();
    // Has to follow Reset, which sets the state to idle. A value other than kNewVertical starts a
    // horizontal line.
    m_nState = state == kNewVertical ? kNewVertical : kNewHorizontal;
}

// A pick on a piece carries the piece's own coordinates, so it is taken to the screen and from
// there into the drafting area's units. A pick without a piece is returned as it stands.
CPoint CTGLine::PickInWorkArea() const {
    const CPickInfo& pick = m_PickState.m_Pick;
    CGStyle* style = GetStyle();
    if (!pick.m_pPiece || !style) return pick.m_pt;
    return style->ScreenToModelD(pick.m_pPiece->PatternToScreenD(pick.m_pt.x, pick.m_pt.y));
}

int CTGLine::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorRefLine);
    CPickState& state = m_PickState;
    switch (m_nState) {
    case kIdle:
        // While idle the pick is narrowed to reference lines, so a press finds such a line or
        // nothing it can use.
        state.m_nKindMask = PICK_AREA_DRAFTING;
        state.m_nDetailMask = PD_ELEMENT;
        state.m_nElementKinds = DP_REFLINE;
        break;
    case kPressed:
        // The distance in whole pixels: a diagonal (4, 4) move, 5.7 pixels, starts it.
        if (PointDistance(pt, m_ptPress) < kDragStartPixels) break;
        // The entry covers the move, or the deletion when the line is dropped off the view.
        SaveUndo();
        // Leaving kPressed together with the entry gives one entry per drag, however many moves
        // follow. Falling through lets this same move already carry the line.
        m_nState = kDragging;
        [[fallthrough]];
    case kDragging:
    case kNewHorizontal:
    case kNewVertical:
        state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        state.m_nDetailMask = kPlacingDetail;
        state.m_nElementKinds = 3;
        break;
    default: break;
    }
    const int picked = CTKSTool::OnMouseMove(flags, pt);
    // Without a pick there is no position to read, so the line stays where the last successful
    // move put it.
    if (m_nState == kDragging && m_pLine && state.m_Pick.m_nKind != PICK_NONE) {
        const CPoint at = PickInWorkArea();
        m_pLine->SetPosition(at.x, at.y);
    }
    // A dragged line is part of the style's picture; a guide only of the tool's.
    if (m_nState == kDragging) Redraw();
    else RedrawToolGraphics();
    return picked;
}

int CTGLine::OnLButtonDown(UINT flags, CPoint pt) {
    switch (m_nState) {
    case kIdle: {
        m_ptPress = pt;
        // Ctrl is hidden from the pick alone; the untouched flags still choose between copying and
        // holding below.
        OnMouseMove(flags & ~MK_CONTROL, pt);
        const CPickInfo& pick = m_PickState.m_Pick;
        auto* line = pick.m_nKind == PICK_ELEMENT ? dynamic_cast<CGDPRefLine*>(pick.m_pElement) : nullptr;
        // A press handed over from another tool that finds no line gives the mouse back.
        if (!line) {
            HandBack();
            break;
        }
        m_pLine = line;
        if (flags & MK_CONTROL) {
            RunLineDialog(true);
        } else {
            m_nState = kPressed;
        }
        break;
    }
    case kNewHorizontal:
    case kNewVertical:
        // Has to run before HandBack: the state tells CreateRefLine which orientation to make, and
        // HandBack sets it to idle.
        CreateRefLine();
        HandBack();
        break;
    default: break;
    }
    Redraw();
    return 1;
}

int CTGLine::OnLButtonDblClk(UINT, CPoint) {
    // The first press of the double-click left the line held in kPressed and its release kept it
    // there, so the line to edit is already known.
    if (m_nState == kPressed && m_pLine) {
        RunLineDialog(false);
    } else {
        HandBack();
    }
    Redraw();
    return 1;
}

int CTGLine::OnLButtonUp(UINT, CPoint pt) {
    switch (m_nState) {
    case kDragging: {
        bool outside = false;
        if (m_pLine) {
            switch (m_pLine->GetOrientation()) {
            // Only the coordinate across the line counts, and the border pixels are outside: with
            // a ClientHeight() of 600 a drop at y = 1 to 598 keeps the line, while 0 and 599
            // delete it.
            case CGDPRefLine::REF_HORIZONTAL: outside = pt.y <= 0 || pt.y >= ClientHeight() - 1; break;
            case CGDPRefLine::REF_VERTICAL: outside = pt.x <= 0 || pt.x >= ClientWidth() - 1; break;
            default: outside = m_pLine->IsOffView() != 0; break;
            }
        }
        // Needs no entry of its own, because the one saved when the drag began still holds the
        // line at its old place.
        if (outside) DeleteRefLine();
        HandBack();
        break;
    }
    case kNewHorizontal:
        if (pt.y > 0 && pt.y < ClientHeight()) CreateRefLine();
        HandBack();
        break;
    case kNewVertical:
        if (pt.x > 0 && pt.x < ClientWidth()) CreateRefLine();
        HandBack();
        break;
    default: break;  // a line held without a drag stays held
    }
    Redraw();
    return 1;
}

// Both reasons to give up are tested before SaveUndo, so a placement that fails leaves no empty
// undo entry behind.
void CTGLine::CreateRefLine() {
    CGStyle* style = GetStyle();
    if (!style || m_PickState.m_Pick.m_nKind == PICK_NONE) return;
    const CPoint at = PickInWorkArea();
    SaveUndo();
    auto* line = new CGDPRefLine(style, 0xFFFFFF, 1);
    line->SetAxisLine(m_nState == kNewHorizontal ? CGDPRefLine::REF_HORIZONTAL : CGDPRefLine::REF_VERTICAL, at.x,
                      at.y);
    style->AddCtrlPoint(line);
}

// Saves no undo entry, so the caller must already have one. The pointer is cleared because the
// line no longer belongs to the style.
void CTGLine::DeleteRefLine() {
    CGStyle* style = GetStyle();
    if (!m_pLine || !style) return;
    style->DeleteCtrlPoint(m_pLine);
    m_pLine = nullptr;
}

// The kind of the new line chooses the offset: from anchor (100, 200) with distance 50, a
// horizontal line goes through (100, 150) and a vertical one through (150, 200). An angled one is
// offset along phi, found from the source line. The target is touched only after the range test,
// so a false result leaves it unchanged.
bool CTGLine::PlaceByOffset(CGDPRefLine* target, CPoint anchor, int type, double angle, int kind, int distance,
                            double newAngle) {
    const double x = anchor.x, y = anchor.y, d = distance;
    double nx = x, ny = y;
    if (kind == CGDPRefLine::REF_HORIZONTAL) {
        ny = y - d;  // above the anchor on the screen
    } else if (kind == CGDPRefLine::REF_VERTICAL) {
        nx = x + d;
    } else {
        // The source's stored angle matters only when the source is itself angled. A vertical
        // source gives a quarter turn, hence phi = 0, and a distance of 50 moves the anchor 50
        // along x.
        const double base = type == CGDPRefLine::REF_HORIZONTAL ? 0.0
                            : type == CGDPRefLine::REF_VERTICAL ? kQuarterTurn
                                                                 : angle;
        const double phi = base <= kEighthTurn         ? kQuarterTurn - base
                           : base >= kThreeEighthsTurn ? base + kQuarterTurn
                                                       : base - kQuarterTurn;
        nx = x + RoundClamp(std::cos(phi) * d);
        ny = y + RoundClamp(std::sin(phi) * d);
    }
    // Computed in doubles: a distance near the int range must not wrap.
    if (std::abs(nx) > kModelValueLimit || std::abs(ny) > kModelValueLimit) return false;
    if (kind == CGDPRefLine::REF_ANGLED) {
        target->SetAngleLine(int(nx), int(ny), newAngle);
    } else {
        target->SetAxisLine(kind, int(nx), int(ny));
    }
    return true;
}

void CTGLine::RunLineDialog(bool copy) {
    m_nState = copy ? kCopying : kEditing;
    // The dialog takes the mouse: the view's capture ends first.
    if (g_ToolHost) g_ToolHost->EndRefLineInput();
    CRefLineDlg dlg;
    dlg.m_pLine = m_pLine;
    CGStyle* style = GetStyle();
    if (dlg.DoModal() == IDOK && m_pLine && style) {
        // Read before anything is placed: in an edit the target is the source line itself, and its
        // new place is reckoned from the old one.
        const CPoint anchor = m_pLine->GetPosition();
        const int type = m_pLine->GetOrientation();
        const double angle = m_pLine->GetAngle();
        // Placed first, pushed only when it lands in range.
        CGDPRefLine placed(style, 0xFFFFFF, 1);
        if (PlaceByOffset(&placed, anchor, type, angle, dlg.m_nKind, dlg.m_nDistance, dlg.m_dAngle)) {
            SaveUndo();
            CGDPRefLine* target = m_pLine;
            if (copy) {
                target = new CGDPRefLine(style, 0xFFFFFF, 1);
                style->AddCtrlPoint(target);
            }
            // The inputs are those of the trial placement, so the range test passes again and the
            // result needs no check.
            PlaceByOffset(target, anchor, type, angle, dlg.m_nKind, dlg.m_nDistance, dlg.m_dAngle);
        }
    }
    // Reached on Cancel and on a refused distance too, so the tool cannot stay in an editing or
    // copying state.
    HandBack();
}

void CTGLine::HandBack() {
    if (g_ToolHost) g_ToolHost->EndRefLineInput();
    Reset();
}

void CTGLine::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    if (m_nState == kNewHorizontal || m_nState == kNewVertical) {
        if (m_PickState.m_Pick.m_nKind == PICK_NONE) return;
        // Across the whole view at the pick, in the drafting area's frame.
        const CViewTransform& view = style->GetViewport();
        const CPoint at = PickInWorkArea();
        const CPoint topLeft = view.ScreenToModel(CPoint(0, 0));
        const CPoint bottomRight = view.ScreenToModel(CPoint(ClientWidth(), ClientHeight()));
        CPointList guide;
        if (m_nState == kNewHorizontal) {
            guide.AddTail(CPoint(topLeft.x, at.y));
            guide.AddTail(CPoint(bottomRight.x, at.y));
        } else {
            guide.AddTail(CPoint(at.x, topLeft.y));
            guide.AddTail(CPoint(at.x, bottomRight.y));
        }
        ::DrawPointList(dc, guide, PS_DASHDOT, 1.0f, g_MarkColor1, view);
        return;
    }
    // The held line is marked with dashes from the press on, through the drag and while its dialog
    // is open.
    if (m_nState != kIdle && m_pLine)
        m_pLine->DrawVisible(style->GetBaseSizeIndex(), dc, PS_DASH, g_MarkColor1, style->GetViewport());
}
