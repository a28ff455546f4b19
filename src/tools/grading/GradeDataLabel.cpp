// The grade-label tool: the pick cascade (grade points, labels, piece lines,
// boxes), the placement of new labels, deletions, and the label drag.
#include "tools/grading/GradeDataLabel.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/pick/StylePick.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/SelectPatternDlg.h"
#include "tools/grading/PieceItemPoints.h"

#include <algorithm>
#include <cmath>

namespace {

// Piece kinds are bit flags, so this one mask serves both as the pick filter and as the test in
// IsLabelledCurve.
constexpr int kLineKinds = int(PK_MASK_BORDERS) | int(PK_ASSISTANT_CURVE);
constexpr int kGradePointPass = PD_BORDER_GRADING | PD_ASSIST_GRADING;

int BaseSize() { return CTKSTool::StyleBaseSize(); }

bool IsLabelledCurve(const CGPPrimitive* p) { return p && (p->GetKind() & kLineKinds) != 0; }

// A node takes precedence over a control point. An item with neither has no label, which callers
// see as null.
CGGradeDataLabel* LabelOf(const CSelItem& item) {
    if (item.m_pNode) return item.m_pNode->GetGradeLabel();
    return item.m_pCtrlPoint ? item.m_pCtrlPoint->m_pGradeLabel : nullptr;
}

int GradingOf(const CSelItem& item) {
    if (item.m_pNode) return item.m_pNode->m_nGrading;
    return item.m_pCtrlPoint ? item.m_pCtrlPoint->m_bGrading : 0;
}

// Every control point (or node) of a curve, or its grade points only.
std::vector<CSelItem> CurveItems(CGPPrimitive* primitive, bool gradeOnly) {
    std::vector<CSelItem> out;
    // The items are built with the base size as their size, whatever size the mouse was over,
    // since labels are placed relative to the base-size point.
    const int b = BaseSize();
    if (auto* curve = dynamic_cast<CGPCurve*>(primitive); curve && (curve->GetKind() & PK_MASK_BORDERS)) {
        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
            CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
            if (!gradeOnly || cp->m_bGrading) out.push_back(CSelItem{cp->m_pPoint, curve, cp, nullptr, nullptr, b});
        }
    } else if (auto* assist = dynamic_cast<CGAssistantCurve*>(primitive); assist && assist->GetLine()) {
        CGDPLine* line = assist->GetLine();
        for (POSITION pos = line->GetFirstNodePosition(); pos;) {
            CGDCtrlPoint* node = line->GetNextNode(pos);
            if (!gradeOnly || node->m_nGrading) out.push_back(CSelItem{node->m_pPoint, assist, nullptr, node, line, b});
        }
    }
    return out;
}

std::vector<CSelItem> PieceItems(CGPattern* piece, bool gradeOnly) {
    std::vector<CSelItem> out;
    if (!piece) return out;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (!IsLabelledCurve(p)) continue;
        const std::vector<CSelItem> items = CurveItems(p, gradeOnly);
        out.insert(out.end(), items.begin(), items.end());
    }
    return out;
}

// Asked before a deletion, so that no undo entry is written when there is nothing to delete.
bool AnyLabel(const std::vector<CSelItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const CSelItem& i) { return LabelOf(i) != nullptr; });
}

CGPattern* PieceOf(const CSelItem& item) { return item.m_pElement ? item.m_pElement->GetPattern() : nullptr; }

CPoint Less(CPoint a, CPoint b) { return CPoint(a.x - b.x, a.y - b.y); }

// The items whose points would get a new label: grade points without one,
// one a design point, none on a point that carries a label in its piece.
std::vector<CSelItem> PointsToLabel(const std::vector<CSelItem>& items) {
    std::vector<CSelItem> out;
    // A piece's labelled points are gathered once, when its first item turns up. Labels on points
    // that are not grade points count too, because CollectLabels goes through all control points
    // and nodes of the labelled curves.
    std::vector<const CGPattern*> seenPieces;
    std::vector<const CGDPPoint*> labelled;
    for (const CSelItem& item : items) {
        if (CGPattern* piece = PieceOf(item);
            piece && std::find(seenPieces.begin(), seenPieces.end(), piece) == seenPieces.end()) {
            seenPieces.push_back(piece);
            const std::vector<const CGDPPoint*> more = CTGradeDataLabel::CollectLabels(piece);
            labelled.insert(labelled.end(), more.begin(), more.end());
        }
        if (!item.m_pPoint || !GradingOf(item) || LabelOf(item) ||
            std::find(labelled.begin(), labelled.end(), item.m_pPoint) != labelled.end())
            continue;
        out.push_back(item);
        // The chosen point is added at once, so the same design point reached through a second
        // curve is skipped. If a border and an assistant curve share a point, the first item gets
        // the label and the second is dropped.
        labelled.push_back(item.m_pPoint);
    }
    return out;
}

}  // namespace

CTGradeDataLabel::CTGradeDataLabel() { CTGradeDataLabel::Reset(); }

void CTGradeDataLabel::Reset() {
    if (m_bResetting) return;
    // The distance is 10 mm in style units, read again at each reset because it depends on the
    // current style. At 100 units per mm it is 1000.
    m_nLabelDistance = 10 * StyleUnitsPerMM();
    m_bDeleteMode = 0;
    m_bAddMode = 1;
    m_pLabel = nullptr;
    m_pLabelCurve = nullptr;
    m_pLabelPiece = nullptr;
    m_ptSavedOffset = m_ptGrab = CPoint(0, 0);
    m_BoxLines.clear();
    CTKSTool::Reset();
}

// ---------------------------------------------------------------- labels

CGGradeDataLabel* CTGradeDataLabel::CreateLabel(const CSelItem& item) {
    CGDPPoint* point = item.m_pPoint;
    CGPattern* piece = PieceOf(item);
    CGStyle* style = GetStyle();
    if (!point || (!item.m_pCtrlPoint && !item.m_pNode) || !piece || !style) return nullptr;
    // A point that already has a label gets that label back unchanged, so a repeated call neither
    // replaces nor leaks one.
    if (CGGradeDataLabel* existing = LabelOf(item)) return existing;
    // The smaller of the two counts keeps every GetPos index below valid, even when the point has
    // fewer positions than the style has sizes.
    const int sizes = std::min(style->GetSizeCount(), point->GetPosCount());
    const int b = BaseSize();
    if (sizes < 1 || b < 0 || b >= sizes) return nullptr;
    const double d = m_nLabelDistance;
    // The offset is measured from the base-size position pb, while the direction comes from the
    // first and last sizes. With p0 (0,0), pb (100,0), pn (200,0) and d 1000 the label goes to
    // (1200,0), so the offset is (1100,0).
    const CPoint p0 = point->GetPos(0), pn = point->GetPos(sizes - 1), pb = point->GetPos(b);
    CPoint offset;
    if (p0 != pn) {
        // Along the grading, 10 mm past the last size.
        offset = Less(PointTowards(p0, pn, PointDistance(p0, pn) + d), pb);
    } else {
        // The side the curve's other points leave free, judged as placed.
        const CPoint at = piece->RotatePoint(pb.x, pb.y);
        // The squared distances to the curve's other points are summed per side, along with how
        // many points lie there. Directions are judged after the piece's rotation, as the user
        // sees them on the work area.
        double sums[4] = {0, 0, 0, 0};  // left, right, below, above
        int counts[4] = {0, 0, 0, 0};
        for (const CSelItem& other : CurveItems(item.m_pElement, false)) {
            // The point itself is left out, and so is a point without a base-size position.
            if (!other.m_pPoint || other.m_pPoint == point || b >= other.m_pPoint->GetPosCount()) continue;
            const CPoint q = other.m_pPoint->GetPos(b);
            const CPoint w = piece->RotatePoint(q.x, q.y);
            // The subtraction is done in double, so that neither it nor the squares below can
            // overflow an int.
            const double dx = double(w.x) - at.x, dy = double(w.y) - at.y;
            // A point counts once horizontally and once vertically; one exactly level with the
            // labelled point, or straight above it, adds nothing in that direction.
            if (dx < 0) sums[0] += dx * dx, ++counts[0];
            if (dx > 0) sums[1] += dx * dx, ++counts[1];
            if (dy < 0) sums[2] += dy * dy, ++counts[2];
            if (dy > 0) sums[3] += dy * dy, ++counts[3];
        }
        const int di = static_cast<int>(std::lround(d));
        const CPoint sides[4] = {CPoint(-di, 0), CPoint(di, 0), CPoint(0, -di), CPoint(0, di)};
        int side = 0;
        // An empty side wins, tried in the order below, above, right, left. With neighbours at
        // (50,30) and (-20,10) nothing lies below, so the label goes there. If all four sides are
        // occupied the smallest sum wins and a tie keeps the earlier index: sums of 900, 400, 400
        // and 2500 give the right side.
        if (!counts[2]) side = 2;
        else if (!counts[3]) side = 3;
        else if (!counts[1]) side = 1;
        else if (!counts[0]) side = 0;
        else
            for (int i = 1; i < 4; ++i)
                if (sums[i] < sums[side]) side = i;
        // The side was chosen in the rotated frame but offsets are stored in the piece's own
        // frame, so it is turned back.
        offset = piece->UnrotatePoint(sides[side].x, sides[side].y);
        const CPoint l0(pb.x + offset.x, pb.y + offset.y);
        // Clear of the other sizes' positions along the same direction.
        double t = 0.0;
        // The first and last sizes coincide here, yet sizes between them may lie elsewhere. The
        // loop finds the farthest one in the label's direction, as a multiple of the distance from
        // pb to l0; sizes behind pb are ignored.
        bool any = false;
        for (int s = 0; s < sizes; ++s) {
            if (s == b) continue;
            const double u = ProjectionParameter(pb, l0, point->GetPos(s));
            if (u > 0.0 && (!any || u > t)) {
                t = u;
                any = true;
            }
        }
        // One more label distance is added past that farthest size. With d 1000 and t 0.4 the
        // label goes 1400 from pb. If no size lies ahead, the plain offset stays.
        if (any) offset = Less(PointTowards(pb, l0, (t + 1.0) * d), pb);
    }
    // The label keeps its owner as a CObject, which may be a node or a control point; OnDeleteDown
    // finds out which with dynamic_cast. The cast here gives both branches of the choice one type.
    auto* label = new CGGradeDataLabel(item.m_pNode ? static_cast<CObject*>(item.m_pNode) : item.m_pCtrlPoint, offset);
    if (item.m_pNode) item.m_pNode->SetGradeLabel(label);
    else item.m_pCtrlPoint->m_pGradeLabel = label;
    return label;
}

// The list is filtered before the first label is made. No undo entry is written here; callers save
// one first.
void CTGradeDataLabel::LabelPoints(const std::vector<CSelItem>& items) {
    for (const CSelItem& item : PointsToLabel(items)) CreateLabel(item);
}

void CTGradeDataLabel::LabelPiece(CGPattern* piece) { LabelPoints(PieceItems(piece, true)); }

std::vector<CSelItem> CTGradeDataLabel::CollectGradePoints(CGPPrimitive* curve) { return CurveItems(curve, true); }

// The const_cast is needed because PieceItems takes a non-const piece; this function just reads
// from it.
std::vector<const CGDPPoint*> CTGradeDataLabel::CollectLabels(const CGPattern* piece) {
    std::vector<const CGDPPoint*> out;
    for (const CSelItem& item : PieceItems(const_cast<CGPattern*>(piece), false))
        if (LabelOf(item) && item.m_pPoint) out.push_back(item.m_pPoint);
    return out;
}

// A node's label is removed through its setter, while a control point's label is deleted here by
// hand. The pointer is nulled right after, so an item that occurs twice in a list returns false
// the second time and is not deleted again.
bool CTGradeDataLabel::DeleteLabel(const CSelItem& item) {
    if (!LabelOf(item)) return false;
    if (item.m_pNode) {
        item.m_pNode->SetGradeLabel(nullptr);
    } else {
        delete item.m_pCtrlPoint->m_pGradeLabel;
        item.m_pCtrlPoint->m_pGradeLabel = nullptr;
    }
    return true;
}

void CTGradeDataLabel::DeleteLabels(const std::vector<CSelItem>& items) {
    for (const CSelItem& item : items) DeleteLabel(item);
}

void CTGradeDataLabel::DeleteCurveLabels(CGPPrimitive* curve) { DeleteLabels(CurveItems(curve, false)); }

void CTGradeDataLabel::DeletePieceLabels(CGPattern* piece) { DeleteLabels(PieceItems(piece, false)); }

// ---------------------------------------------------------------- events

int CTGradeDataLabel::OnShiftDown() {
    m_bAddMode = 0;
    return 1;
}

int CTGradeDataLabel::OnShiftUp() {
    m_bDeleteMode = 0;
    m_bAddMode = 1;
    return 1;
}

// Fills the pick for the current position in a fixed order: grade points first, then existing
// labels, then whole lines. A label lying over a grade point therefore gives way to the point.
void CTGradeDataLabel::PickAt(UINT flags, CPoint pt) {
    CPickState& state = m_PickState;
    state.m_Pick.Clear();
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nPieceKinds = kLineKinds;
    state.m_nSizeFilter = BaseSize();
    state.m_pPieceFilter = nullptr;
    state.m_Candidate.Clear();
    m_BoxPoints.clear();
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    m_BoxSegments.clear();
    m_BoxSegmentSizes.clear();
    m_BoxLines.clear();
    // During a drag, or with Ctrl held, it stops before the label pointers are cleared.
    // OnMouseMove needs them to go on moving the label.
    if (m_nStep != 0 || (flags & MK_CONTROL)) return;
    m_pLabel = nullptr;
    m_pLabelCurve = nullptr;
    m_pLabelPiece = nullptr;
    if (m_bBoxPick) {
        m_ptBoxEnd = pt;
        // Grade points in the box take precedence: when there are any, lines are not collected and
        // m_BoxLines stays empty.
        if (BoxPickPiecePoints(1)) return;
        BoxPickPieceElements();
        BoxPickPieceSegments();
        // The same curve can arrive as a whole element and again through several of its segments,
        // so it is added once, and only if it is of a kind that carries labels.
        auto add = [&](CGPPrimitive* p) {
            if (IsLabelledCurve(p) && std::find(m_BoxLines.begin(), m_BoxLines.end(), p) == m_BoxLines.end())
                m_BoxLines.push_back(p);
        };
        for (CGPPrimitive* p : m_BoxPrimitives) add(p);
        for (const CLineRef& ref : m_BoxSegments) add(ref.m_pCurve);
        return;
    }
    state.m_nDetailMask = kGradePointPass;
    if (CTKSTool::OnMouseMove(flags, pt) && state.m_Pick.m_nKind == PICK_CTRL_POINT) return;
    // The first pass may have left a hit of another kind, which must not be taken for the result
    // of the later passes.
    state.m_Pick.Clear();
    CGStyle* style = GetStyle();
    double d = 0.0;
    if (style && PickGradeLabel(style, pt.x, pt.y, g_PickRadius * style->GetViewScale(), &m_pLabel, &m_pLabelPiece,
                                &m_pLabelCurve, &d))
        return;
    // The label pick writes straight into the members, so they are cleared again after a miss.
    m_pLabel = nullptr;
    m_pLabelCurve = nullptr;
    m_pLabelPiece = nullptr;
    state.m_nDetailMask = PD_PIECE_ELEMENT;
    if (!CTKSTool::OnMouseMove(flags, pt) || state.m_Pick.m_nKind != PICK_PIECE_ELEMENT) state.m_Pick.Clear();
}

int CTGradeDataLabel::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorGradeLabel);
    m_ptLast = pt;
    // The mode follows the Shift flag of each mouse event. OnLButtonDown runs this first, so a
    // click outside a box uses the key state at that moment.
    m_bDeleteMode = (flags & MK_SHIFT) ? 1 : 0;
    m_bAddMode = m_bDeleteMode ? 0 : 1;
    PickAt(flags, pt);
    // The new offset is worked out from the offset and mouse position at the start of the drag, so
    // nothing accumulates from move to move. With a saved offset of (100,0), a grab at (500,500)
    // and the mouse at (530,480) it becomes (130,-20). Ctrl holds the label still.
    if (m_nStep == 1 && !(flags & MK_CONTROL) && m_pLabel && m_pLabelPiece) {
        const CPoint at = m_pLabelPiece->ScreenToPattern(pt.x, pt.y);
        m_pLabel->SetOffset(CPoint(m_ptSavedOffset.x + at.x - m_ptGrab.x, m_ptSavedOffset.y + at.y - m_ptGrab.y));
    }
    SetPrompt(kPromptGradeLabel);
    Redraw();
    return 1;
}

int CTGradeDataLabel::OnLButtonDown(UINT flags, CPoint pt) {
    // A press while a box is still open ends the box just as a release would.
    if (m_bBoxPick) return OnLButtonUp(flags, pt);
    OnMouseMove(flags, pt);
    // This is a copy, because a later PickAt clears the shared pick state.
    const CPickInfo pick = m_PickState.m_Pick;
    const bool erase = m_bDeleteMode != 0;
    if (m_nStep == 1) {
        // The click drops the dragged label.
        m_nStep = 0;
        // The step is already 0 here, so this finds what now lies under the mouse; in step 1
        // PickAt would return early.
        PickAt(flags, pt);
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT && IsLabelledCurve(pick.m_pHost)) {
        // The click is tested for an actual change before SaveUndo, so clicking a line that is
        // already fully labelled, or has nothing to delete, leaves no empty undo entry.
        if (erase ? AnyLabel(CurveItems(pick.m_pHost, false)) : !PointsToLabel(CollectGradePoints(pick.m_pHost)).empty()) {
            SaveUndo();
            if (erase) DeleteCurveLabels(pick.m_pHost);
            else LabelPoints(CollectGradePoints(pick.m_pHost));
        }
    } else if (pick.m_nKind == PICK_CTRL_POINT && pick.m_pPoint) {
        // The line is needed in the item just for a node, whose curve is an assistant curve; a
        // border control point leaves it null.
        CGDPLine* line = pick.m_Elem.m_pNode ? dynamic_cast<CGAssistantCurve*>(pick.m_Elem.m_pCurve)->GetLine() : nullptr;
        const CSelItem item{pick.m_pPoint, pick.m_Elem.m_pCurve, pick.m_Elem.m_pCtrlPoint, pick.m_Elem.m_pNode, line,
                            pick.m_nSize};
        if (erase ? LabelOf(item) != nullptr : !PointsToLabel({item}).empty()) {
            SaveUndo();
            if (erase) DeleteLabel(item);
            else CreateLabel(item);
        }
    } else if (m_pLabel && m_pLabelPiece) {
        // The label follows the mouse from here; its entry goes first.
        SaveUndo();
        // The grab point is kept in the label piece's frame, the same frame in which OnMouseMove
        // measures the movement.
        m_ptGrab = m_pLabelPiece->ScreenToPattern(pt.x, pt.y);
        m_ptSavedOffset = m_pLabel->GetOffset();
        m_nStep = 1;
    } else if (pick.m_nKind == PICK_NONE || pick.m_nKind == PICK_FREE) {
        // A press on empty ground opens a box with both corners at the same point. Whether it was
        // a box or a click is decided on release.
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    }
    Redraw();
    return 1;
}

void CTGradeDataLabel::ApplyToPiece(CGPattern* piece) {
    if (m_bDeleteMode) DeletePieceLabels(piece);
    else LabelPiece(piece);
}

// Works on the piece under the point, or lets the user choose the pieces in a dialog when there is
// none. Leaving the dialog without OK changes nothing.
void CTGradeDataLabel::LabelPiecesAt(CPoint pt) {
    CGStyle* style = GetStyle();
    if (!style) return;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = PD_FREE;
    state.m_nSizeFilter = BaseSize();
    state.m_pPieceFilter = nullptr;
    state.m_Pick.Clear();
    m_bBoxPick = 0;
    CTKSTool::OnMouseMove(0, pt);
    std::vector<CGPattern*> pieces;
    if (CGPattern* piece = state.m_Pick.m_pPiece) {
        pieces.push_back(piece);
    } else {
        CSelectPatternDlg dlg;
        dlg.Prepare(m_bDeleteMode ? kCaptionDeleteGradeLabels : kCaptionCreateGradeLabels, style, true);
        if (dlg.DoModal() != IDOK) return;
        pieces = PiecesOfScope(style, dlg.m_nScope);
    }
    // The pieces are checked together first, so that one undo entry covers them all and none is
    // written when no piece would change.
    const bool changes = std::any_of(pieces.begin(), pieces.end(), [&](CGPattern* p) {
        return m_bDeleteMode ? AnyLabel(PieceItems(p, false)) : !PointsToLabel(PieceItems(p, true)).empty();
    });
    if (!changes) return;
    SaveUndo();
    for (CGPattern* piece : pieces) ApplyToPiece(piece);
}

int CTGradeDataLabel::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_nStep != 0 || !m_bBoxPick) return 0;
    PickAt(flags, pt);
    // The mode is the one last set by a mouse move or by the Shift handlers; PickAt does not
    // change it.
    const bool erase = m_bDeleteMode != 0;
    if (!m_BoxPoints.empty()) {
        const std::vector<CSelItem> items = m_BoxPoints;
        if (erase ? AnyLabel(items) : !PointsToLabel(items).empty()) {
            SaveUndo();
            if (erase) DeleteLabels(items);
            else LabelPoints(items);
        }
    } else if (!m_BoxLines.empty()) {
        const std::vector<CGPPrimitive*> lines = m_BoxLines;
        const bool changes = std::any_of(lines.begin(), lines.end(), [&](CGPPrimitive* c) {
            return erase ? AnyLabel(CurveItems(c, false)) : !PointsToLabel(CollectGradePoints(c)).empty();
        });
        if (changes) {
            SaveUndo();
            for (CGPPrimitive* c : lines) {
                if (erase) DeleteCurveLabels(c);
                else LabelPoints(CollectGradePoints(c));
            }
        }
    } else if (PointDistance(m_ptBoxStart, pt) < 5) {
        // An empty box whose corners are less than 5 apart counts as a click. A release 3 across
        // and 3 down qualifies, while 3 across and 4 down is exactly 5 and does nothing.
        LabelPiecesAt(pt);
    }
    ClearBoxPick();
    m_BoxLines.clear();
    m_PickState.m_Pick.Clear();
    Redraw();
    return 1;
}

int CTGradeDataLabel::OnRButtonDown(UINT flags, CPoint pt) {
    // The right button is swallowed while a label is being dragged or a box is open, so the base
    // class does not act on it in the middle of either.
    if (m_nStep == 1 || m_bBoxPick) return 1;
    return CTKSTool::OnRButtonDown(flags, pt);
}

int CTGradeDataLabel::OnDeleteDown() {
    // Applies to the label under the mouse, not to one being dragged; without such a label the key
    // is left unhandled.
    if (m_nStep != 0 || !m_pLabel) return 0;
    // The deletion is an edit of its own: its entry goes first.
    SaveUndo();
    if (auto* node = dynamic_cast<CGDCtrlPoint*>(m_pLabel->m_pOwner)) {
        node->SetGradeLabel(nullptr);
    } else if (auto* cp = dynamic_cast<CGPCtrlPoint*>(m_pLabel->m_pOwner)) {
        delete cp->m_pGradeLabel;
        cp->m_pGradeLabel = nullptr;
    }
    // The label may be gone by now, so the pointers are cleared before Redraw can reach them.
    // PickAt then looks again at the last mouse position.
    m_pLabel = nullptr;
    m_pLabelCurve = nullptr;
    m_pLabelPiece = nullptr;
    PickAt(0, m_ptLast);
    Redraw();
    return 1;
}

void CTGradeDataLabel::Cancel() {
    if (m_nStep == 1) {
        // The drag's entry holds the label where it stood.
        RollBack();
        // The step must be 0 before PickAt below, which otherwise returns without picking. The
        // label pointers are dropped as well, since the rollback may have replaced the objects
        // they point to.
        m_nStep = 0;
        m_pLabel = nullptr;
        m_pLabelCurve = nullptr;
        m_pLabelPiece = nullptr;
        PickAt(0, m_ptLast);
    } else {
        Reset();
    }
    Redraw();
}

void CTGradeDataLabel::Finish() {
    Reset();
    CTKSTool::Finish();
    Redraw();
}

int CTGradeDataLabel::UndoStep() {
    // Undo in the middle of a drag puts the label back, as Cancel does; otherwise it clears the
    // tool's state.
    if (m_nStep == 1) Cancel();
    else Reset();
    return 1;
}

void CTGradeDataLabel::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    const CGStyle* style = GetStyle();
    if (m_nStep == 0 && m_bBoxPick) {
        // A box that has not opened yet and holds nothing shows nothing.
        if (m_ptBoxStart != m_ptBoxEnd || !m_BoxPoints.empty() || !m_BoxLines.empty())
            DrawBoxOutline(dc, width, g_MarkColor1);
        // A point is marked with its own symbol where DrawOwnPointMark can do it; the plain mark
        // is used when that returns false. Points without a base-size position are skipped.
        for (const CSelItem& item : m_BoxPoints)
            if (CGPattern* piece = PieceOf(item); piece && item.m_pPoint && BaseSize() < item.m_pPoint->GetPosCount() &&
                                                  !DrawOwnPointMark(dc, style, piece, item.m_pCtrlPoint, item.m_pNode,
                                                                    BaseSize(), g_MarkColor1)) {
                const CPoint p = item.m_pPoint->GetPos(BaseSize());
                DrawPointMark(piece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
            }
        for (CGPPrimitive* line : m_BoxLines) {
            CPointList polyline;
            if (auto* curve = dynamic_cast<CGPCurve*>(line)) curve->GetPolyline(BaseSize(), &polyline);
            else if (auto* assist = dynamic_cast<CGAssistantCurve*>(line)) assist->GetPolyline(BaseSize(), &polyline);
            DrawPointList(line->GetPattern(), dc, polyline, 0, width, g_MarkColor1);
        }
        return;
    }
    if (m_pLabel && m_pLabelPiece && style) {
        // The hovered or dragged label whole, texts too, as its piece places it.
        m_pLabel->Draw(dc, m_pLabelPiece->GetPlacement(), g_MarkColor1,
                       m_pLabelPiece->GetPlacedView(style->GetViewScale()));
        // During the drag a line joins the owner's base-size point to the label's anchor, so the
        // user can see which point the label belongs to.
        if (m_nStep == 1)
            if (const CGDPPoint* owner = m_pLabel->GetOwnerPoint(); owner && BaseSize() < owner->GetPosCount()) {
                CPointList leader;
                leader.AddTail(owner->GetPos(BaseSize()));
                leader.AddTail(m_pLabel->m_ptAnchor);
                DrawPointList(m_pLabelPiece, dc, leader, 2, width, g_MarkColor1);
            }
        return;
    }
    // With no box and no label under the mouse, drawing a picked point or line is left to the base
    // class.
    if (m_PickState.m_Pick.m_nKind != PICK_NONE) CTKSTool::Draw(dc);
}
