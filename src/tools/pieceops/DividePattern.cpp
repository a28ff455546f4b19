// The divide tool and the division behind it: the line's ends brought onto
// the border in every size, darts opened by a cut end turned into lines, the
// piece copied twice and each copy cut along the line, one of them along the
// reversed line, so that each keeps one side.
#include "tools/pieceops/DividePattern.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/edit/PieceCopy.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"
#include "tools/curves/Curve.h"
#include "tools/cutting/PieceBuilder.h"
#include "tools/pieceops/CutAlongLine.h"
#include "tools/pieceops/SymmetryHelpers.h"
#include "tools/pieceops/SymmetryOps.h"

#include <cmath>

namespace {

// Divides a piece in two along the line of an assistant curve. The curve is either clicked or
// drawn with a nested line tool that reports through OnHelperResult; both ways lead to Finish,
// which calls Divide and goes to Fail when it refuses. Divide prepares the original first, because
// the halves are copies of it, and deletes it only after both cuts succeeded. m_bUndoPushed and
// m_pUndoStyle record whether an undo entry exists and on which style, so that Fail can roll back
// a half-done division. While m_pNested is set, input goes to that tool.
constexpr UINT kPromptDivide = 40054;
constexpr UINT kAskAlignToBase = 53200;

// Null when the line has no nodes; callers test the result before using it.
CGDPPoint* EndPointOf(const CGDPLine* line, bool atStart) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.IsEmpty()) return nullptr;
    return atStart ? nodes.GetHead()->m_pPoint : nodes.GetTail()->m_pPoint;
}

// Null for a null piece, for a piece without a border in this size, or when the border found is
// not a curve.
CGPCurve* BaseBorder(CGPattern* piece, int base) {
    CGPPrimitive* found = nullptr;
    if (!piece || !piece->FindInSize(base, PK_BORDER, &found)) return nullptr;
    return dynamic_cast<CGPCurve*>(found);
}

// A list that already ends on its first point is left alone, so no zero-length closing segment
// appears.
void CloseList(CPointList& list) {
    if (!list.IsEmpty() && list.GetTail() != list.GetHead()) list.AddTail(list.GetHead());
}

// Whether the counter-clockwise part of the outline from a to b, closed by
// `back` (from b to a; its chord when empty), encloses at least 1 mm².
bool PartLargeEnough(int u, const CPointList& outline, CPoint a, CPoint b, const CPointList& back) {
    // Fails when the outline yields no part between the two points, which refuses the division.
    CPointList part;
    if (!ExtractClosedPartCCW(u, outline, a.x, a.y, b.x, b.y, part)) return false;
    // The part runs from a to b and `back` from b to a, so together they go once round. They meet
    // in b, and the repeated point is removed before the area is taken.
    part.AddTail(back);
    RemoveDuplicatePointsOpen(part);
    // With u units per mm, 1 mm² is u * u square units: 100 when u is 10. The area is signed, so a
    // part running the wrong way round fails as well.
    return PolygonSignedArea(part) >= static_cast<double>(u) * u;
}


}  // namespace

// ---- the operations.

bool AttachLineEndToBorder(CGDPLine* line, CGPCurve* border, bool atStart) {
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    CGDPPoint* end = line ? EndPointOf(line, atStart) : nullptr;
    if (!piece || !piece->GetStyle() || !end) return false;
    const CGStyle* style = piece->GetStyle();
    const int u = style->GetUnitsPerMM(), base = style->GetBaseSizeIndex();
    // The end has to reach the border in every size. Sizes before a failing one may already have
    // been moved, so a caller that gets false must roll back, as Divide's caller does through
    // Fail.
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        CPointList ls, bs;
        line->BuildSizePolyline(s, &ls);
        border->GetPolyline(s, &bs);
        // Closed so that the end can also land on the segment between the last and the first
        // border point.
        CloseList(bs);
        if (ls.GetCount() < 2 || bs.GetCount() < 2) return false;
        const CLineEndReach reach = ReachOutline(u, ls, bs, atStart);
        if (reach.kind == CLineEndReach::None) return false;
        // An end already on the outline keeps its exact position.
        if (reach.kind != CLineEndReach::OnOutline) end->SetPos(s, reach.at.x, reach.at.y);
    }
    // Read after the loop, so this is the moved position, and the segment search below starts from
    // a point on the border.
    const CPoint p0 = end->GetPos(base);
    CPoint hit;
    double distance = 0.0;
    CGPCtrlPoint *start = nullptr, *atEnd = nullptr, *next = nullptr;
    if (!border->PickSegmentEx(base, static_cast<double>(g_PickRadius) * u, p0.x, p0.y, &hit, &distance, &start, &atEnd,
                               &next))
        return false;
    // A control point of the segment within 0.1 mm takes the end's point.
    CGPCtrlPoint* bound = nullptr;
    // Strict limit, narrowed with each match, so the nearest control point wins. With u = 10 the
    // limit is 1: a point at 0.8 is taken, then replaced by one at 0.5.
    double best = 0.1 * u;
    for (CGPCtrlPoint* c : {atEnd, start, next}) {
        if (!c || !c->m_pPoint) continue;
        const double d = ExactDistance(c->m_pPoint->GetPos(base), p0);
        if (d < best || (c == atEnd && d == 0.0)) {
            best = d;
            bound = c;
        }
    }
    // With no control point close enough, a new one is inserted into the border at the end's
    // position.
    if (!bound && !CTKSTool::InsertPointOnPieceLine(base, border, p0.x, p0.y, &bound)) return false;
    if (!bound) return false;
    // From here on border and line share one design point. Divide depends on this when it looks up
    // both cut ends with FindCtrlPointByPoint.
    bound->m_pPoint = end;
    border->SetModified(-1);
    return true;
}

void RepairGrainLine(int base, CGPattern* piece) {
    CGPPrimitive* found = nullptr;
    // A piece without a grain line in the base size is left as it is.
    if (!piece || !piece->GetStyle() || !piece->FindInSize(base, PK_GRAIN_LINE, &found)) return;
    auto* grain = dynamic_cast<CGGrainLine*>(found);
    CGPCurve* border = BaseBorder(piece, base);
    if (!grain || !border) return;
    CPointList outline;
    border->GetPolyline(base, &outline);
    CloseList(outline);
    CGDPPoint *a = nullptr, *g = nullptr;
    grain->GetEnds(&a, &g);
    if (!a || !g) return;
    // Zero counts as inside too; only a negative result puts the end outside.
    const bool aIn = PointInPolygon(a->GetPos(base), outline) >= 0;
    const bool gIn = PointInPolygon(g->GetPos(base), outline) >= 0;
    if (aIn && gIn) return;
    // With both ends outside, nothing is left to shorten towards, so the grain line is made anew.
    if (!aIn && !gIn) {
        RegenerateGrainline(piece);
        return;
    }
    CGDPPoint* outside = aIn ? g : a;
    const CPoint in = (aIn ? a : g)->GetPos(base), out = outside->GetPos(base);
    CPointList hits;
    if (!IntersectRayPolyline(in.x, in.y, out.x, out.y, outline, hits) || hits.IsEmpty()) {
        RegenerateGrainline(piece);
        return;
    }
    // The crossing farthest from the outside end is what stays.
    while (hits.GetCount() > 1) {
        // Each round drops the crossing nearest to the outside end. With the inner end at 0, the
        // outer at 100 and crossings at 30, 60 and 90, first 90 and then 60 go, and 30 stays.
        POSITION nearest = nullptr;
        double best = 0.0;
        for (POSITION pos = hits.GetHeadPosition(); pos; hits.GetNext(pos)) {
            const double d = ExactDistance(hits.GetAt(pos), out);
            if (!nearest || d < best) nearest = pos, best = d;
        }
        hits.RemoveAt(nearest);
    }
    const CPoint x = hits.GetHead();
    // The end stops short of the border, at 0.618 of the way to the crossing: 30 mm of room gives
    // a line of about 18.5 mm.
    const CPoint moved = PointTowards(in, x, 0.618 * ExactDistance(in, x));
    const int u = piece->GetStyle()->GetUnitsPerMM();
    // Below 10 mm the shortened line is discarded. Room of 15 mm would leave about 9.3 mm, so the
    // grain line is regenerated instead.
    if (ExactDistance(in, moved) < 10.0 * u) {
        RegenerateGrainline(piece);
        return;
    }
    // Every size keeps its grade offset from the base size.
    const CPoint oldBase = out;
    // If the base end was at x = 100, another size at 103 and the new base end is at 18, that size
    // goes to 21. oldBase is a copy, so overwriting the base position does not disturb later
    // sizes.
    for (int s = 0; s < outside->GetPosCount(); ++s) {
        const CPoint old = outside->GetPos(s);
        outside->SetPos(s, moved.x + old.x - oldBase.x, moved.y + old.y - oldBase.y);
    }
    grain->SetModified(-1);
}

// ---- the tool.

void CTDividePattern::Reset() {
    // The member is cleared and the owner detached before the nested tool resets, so its reset
    // cannot reach back into this tool through either pointer.
    if (CTKSTool* nested = m_pNested) {
        m_pNested = nullptr;
        nested->SetOwner(nullptr);
        nested->Reset();
    }
    // Forgets the undo entry without rolling it back. Fail therefore rolls back before it resets.
    m_bUndoPushed = 0;
    m_pUndoStyle = nullptr;
    CTKSTool::Reset();
}

// Without a nested tool the shift keys are answered with 1 here, while the other keys go on to
// CTKSTool.
int CTDividePattern::OnShiftDown() { return m_pNested ? m_pNested->OnShiftDown() : 1; }
int CTDividePattern::OnShiftUp() { return m_pNested ? m_pNested->OnShiftUp() : 1; }
int CTDividePattern::OnEnterDown() { return m_pNested ? m_pNested->OnEnterDown() : CTKSTool::OnEnterDown(); }
int CTDividePattern::OnEnterUp() { return m_pNested ? m_pNested->OnEnterUp() : CTKSTool::OnEnterUp(); }
int CTDividePattern::OnDigitDown(char digit) {
    return m_pNested ? m_pNested->OnDigitDown(digit) : CTKSTool::OnDigitDown(digit);
}
int CTDividePattern::OnCharDown(char c) { return m_pNested ? m_pNested->OnCharDown(c) : CTKSTool::OnCharDown(c); }
int CTDividePattern::OnBackspaceDown() {
    return m_pNested ? m_pNested->OnBackspaceDown() : CTKSTool::OnBackspaceDown();
}

int CTDividePattern::OnMouseMove(UINT flags, CPoint pt) {
    if (m_pNested) return m_pNested->OnMouseMove(flags, pt);
    SetCursorId(kCursorDividePattern);
    m_ptMouse = pt;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    // Only the base size is picked, because the line's ends are bound to the border there.
    state.m_nSizeFilter = StyleBaseSize();
    state.m_pPieceFilter = nullptr;
    CPickInfo& pick = state.m_Pick;
    struct CPass {
        int detail, kinds;
    };
    // Tried in order until one finds something, so control points and assistant curves win over a
    // plain position on the border line.
    static constexpr CPass kPasses[] = {
        {PD_BORDER_GRADING | PD_BORDER_OTHER, PK_BORDER | PK_ASSISTANT_CURVE},
        {PD_PIECE_ELEMENT, PK_ASSISTANT_CURVE},
        {PD_ON_LINE | PD_DIVISION, PK_BORDER},
    };
    int found = 0;
    for (const CPass& pass : kPasses) {
        state.m_nDetailMask = pass.detail;
        state.m_nPieceKinds = pass.kinds;
        found = CTKSTool::OnMouseMove(flags, pt);
        // A control point hit that carries no control point is unusable. It is cleared so that the
        // next pass can still find something.
        if (pick.m_nKind == PICK_CTRL_POINT && !pick.m_Elem.m_pCtrlPoint) {
            pick.Clear();
            found = 0;
        }
        if (pick.m_nKind != PICK_NONE) break;
    }
    SetPrompt(kPromptDivide);
    RedrawToolGraphics();
    return found;
}

int CTDividePattern::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pNested) return m_pNested->OnLButtonDown(flags, pt);
    // Picks again at the click position, so the switch does not act on what an earlier move found.
    OnMouseMove(flags, pt);
    CPickInfo& pick = m_PickState.m_Pick;
    int result = 0;
    switch (pick.m_nKind) {
    case PICK_PIECE_ELEMENT:
        if (pick.m_pHost && pick.m_pHost->GetKind() == PK_ASSISTANT_CURVE) {
            // An existing assistant curve already is the cut line, so the division runs at once.
            // The click counts as handled even if the division is refused.
            Finish();
            result = 1;
        }
        break;
    case PICK_CTRL_POINT:
    case PICK_DIVISION:
    case PICK_ON_LINE:
    case PICK_ON_LINE_RATIO: {
        // The base tool has to accept the point before the line tool starts from it. If either
        // step fails, the tool returns to its initial state.
        if (!CTKSTool::OnLButtonDown(flags, pt)) {
            Reset();
            break;
        }
        m_pNested = StartNestedLineTool(this, pick, pick.m_pPiece, flags, pt);
        if (!m_pNested) {
            Reset();
            break;
        }
        result = 1;
        break;
    }
    default: break;
    }
    Redraw();
    return result;
}

int CTDividePattern::OnLButtonUp(UINT flags, CPoint pt) { return m_pNested ? m_pNested->OnLButtonUp(flags, pt) : 1; }

int CTDividePattern::OnRButtonDown(UINT flags, CPoint pt) {
    return m_pNested ? m_pNested->OnRButtonDown(flags, pt) : CTKSTool::OnRButtonDown(flags, pt);
}

int CTDividePattern::OnRButtonDblClk(UINT flags, CPoint pt) {
    return m_pNested ? m_pNested->OnRButtonDblClk(flags, pt) : CTKSTool::OnRButtonDblClk(flags, pt);
}

int CTDividePattern::OnRButtonUp(UINT flags, CPoint pt) { return m_pNested ? m_pNested->OnRButtonUp(flags, pt) : 1; }

void CTDividePattern::Cancel() {
    if (m_pNested) {
        // Only the nested tool is cancelled; this tool's own state is not touched here.
        m_pNested->Cancel();
        return;
    }
    Reset();
    Redraw();
}

int CTDividePattern::UndoStep() {
    // With nothing nested, a step back amounts to cancelling the whole tool.
    if (m_pNested) return m_pNested->UndoStep();
    Cancel();
    return 1;
}

int CTDividePattern::CanUndoStep() { return m_pNested ? m_pNested->CanUndoStep() : m_nStep != 0; }

void CTDividePattern::Draw(CDC* dc) {
    if (m_pNested) m_pNested->Draw(dc);
    else CTKSTool::Draw(dc);
}

void CTDividePattern::OnHelperResult(void* result) {
    // The line tool hands in what it made without its type: it counts only
    // when it is an assistant curve of a piece of the style.
    CGAssistantCurve* curve = HandedAssistantCurve(GetStyle(), result);
    if (!curve) {
        Reset();
        Redraw();
        return;
    }
    CPickInfo& pick = m_PickState.m_Pick;
    // The pick is rebuilt as if the user had clicked the new curve, since Finish takes its curve
    // from there.
    pick.Clear();
    pick.m_nKind = PICK_PIECE_ELEMENT;
    pick.m_pt = CPoint(0, 0);
    pick.m_nSize = StyleBaseSize();
    pick.m_pHost = curve;
    pick.m_pPiece = curve->GetPattern();
    // Detached by hand rather than through Reset(), which would also reset this tool before the
    // division has run.
    if (CTKSTool* nested = m_pNested) {
        m_pNested = nullptr;
        nested->SetOwner(nullptr);
        nested->Reset();
    }
    // The line tool's entry covers the division too.
    m_bUndoPushed = 1;
    // Set before Finish, so that Divide pushes no second entry and a refused division takes the
    // newly drawn line back as well.
    m_pUndoStyle = GetStyle();
    Finish();
}

void CTDividePattern::Finish() {
    CPickInfo& pick = m_PickState.m_Pick;
    // Any other pick gives a null curve, which Divide refuses and Fail then cleans up.
    auto* curve = pick.m_nKind == PICK_PIECE_ELEMENT ? dynamic_cast<CGAssistantCurve*>(pick.m_pHost) : nullptr;
    CGPattern* second = nullptr;
    if (!Divide(curve, &second)) {
        Fail();
        return;
    }
    // second is the half cut along the reversed line; it becomes the only selected piece.
    g_PatternSelection.SelectOnly(second);
    g_PatternSelection.SyncListBox();
    CTKSTool::Finish();
    Reset();
    if (g_ToolHost) g_ToolHost->RedrawBars();
    Redraw();
}

void CTDividePattern::Fail() {
    // An entry pushed on a style that has since been replaced went with it.
    if (m_bUndoPushed && GetStyle() == m_pUndoStyle) RollBack();
    // Comes after the rollback because it clears the two undo members. A refusal before Divide
    // pushed its entry has nothing to roll back.
    Reset();
    if (g_ToolHost) g_ToolHost->RedrawBars();
    Redraw();
}

bool CTDividePattern::Divide(CGAssistantCurve* curve, CGPattern** second) {
    CGStyle* style = GetStyle();
    CGDPLine* line = curve ? curve->GetLine() : nullptr;
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    // A closed line has no two ends to attach, and a single node gives no line to cut along.
    if (!style || !line || !piece || line->IsClosed() || line->GetNodeCount() < 2) return false;
    const int base = style->GetBaseSizeIndex(), u = style->GetUnitsPerMM(), sizes = style->GetSizeCount();
    CGPCurve* border = BaseBorder(piece, base);
    if (!border) return false;
    CGDPPoint* start = EndPointOf(line, true);
    CGDPPoint* end = EndPointOf(line, false);
    if (!start || !end) return false;

    // Ends already on the border: both sides must enclose something.
    if (border->FindCtrlPointByPoint(start) && border->FindCtrlPointByPoint(end)) {
        // Measured against the chord and before SaveUndo, so a refusal here has changed nothing.
        // Ends next to each other on a straight edge enclose no area and are refused.
        CPointList outline;
        border->GetPolyline(base, &outline);
        const CPoint a = start->GetPos(base), b = end->GetPos(base);
        if (!PartLargeEnough(u, outline, a, b, {}) || !PartLargeEnough(u, outline, b, a, {})) return false;
    }
    // Everything above only reads. Each later refusal relies on this entry, or on the one the line
    // tool pushed.
    if (!m_bUndoPushed) {
        SaveUndo();
        m_bUndoPushed = 1;
        m_pUndoStyle = style;
    }
    if (GetSeamLineFlag(border)) {
        piece->RemoveAttachedItems(border);
        border->SetModified(-1);
        // Rebuilt at once, because the steps below read the border's shape in every size.
        for (int s = 0; s < sizes; ++s) border->Rebuild(s);
    }
    // Asked only when there is more than one size, as a single size has nothing to align.
    if (sizes > 1 && VLMessageBox(LoadResString(kAskAlignToBase), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        bool moved = false;
        for (CGDPPoint* p : {start, end}) {
            // An end that is already a border control point is skipped: moving it in all sizes
            // would reshape the border.
            if (border->FindCtrlPointByPoint(p)) continue;
            const CPoint at = p->GetPos(base);
            // Size -1 writes the base position into every size.
            p->SetPos(-1, at.x, at.y);
            moved = true;
        }
        if (moved) {
            CSelItemList items;
            UpdateElementInSize(-1, curve, items);
            curve->SetModified(-1);
            for (int s = 0; s < sizes; ++s) curve->Rebuild(s);
        }
    }
    // The second end is attached to a border that may already have gained a point from the first.
    for (const bool atStart : {true, false}) {
        if (!AttachLineEndToBorder(line, border, atStart)) return false;
        piece->UpdateCtrlPoint(atStart ? start : end);
        Redraw();
    }

    // The two future outlines.
    {
        CPointList outline, along, back;
        border->GetPolyline(base, &outline);
        line->BuildSizePolyline(base, &along);
        // The part from a to b needs a way back from b to a, which is the line reversed; the
        // opposite part closes with the line as it runs. This measures the true halves, where the
        // earlier check had only the chord.
        for (POSITION pos = along.GetTailPosition(); pos;) back.AddTail(along.GetPrev(pos));
        const CPoint a = start->GetPos(base), b = end->GetPos(base);
        if (!PartLargeEnough(u, outline, a, b, back) || !PartLargeEnough(u, outline, b, a, along)) return false;
    }
    piece->RelinkPrimitives();
    CGPCtrlPoint* cpA = border->FindCtrlPointByPoint(start);
    CGPCtrlPoint* cpB = border->FindCtrlPointByPoint(end);
    // Both ends on one control point would leave no second side.
    if (!cpA || !cpB || cpA == cpB) return false;
    // Done before copying, so both halves inherit the plain lines instead of a dart or pleat that
    // the cut would split.
    DissolveItemsOpenedAt(cpA, cpB);
    piece->MarkChanged(-1);
    // Looked up again, because dissolving changes the piece and the earlier pointers may no longer
    // hold.
    cpA = border->FindCtrlPointByPoint(start);
    cpB = border->FindCtrlPointByPoint(end);
    if (!cpA || !cpB) return false;
    SplitBorderAtPoints(cpA, cpB);
    // The seam values at the cut ends, read before the line leaves the piece.
    const bool seamed = border->HasSeamAllowance() != 0;
    const CPoint atA = start->GetPos(base), atB = end->GetPos(base);

    // Taken out of all sizes before copying, so neither half shows the cut line as an assistant
    // curve.
    piece->RemoveFromSize(-1, curve);
    // Read after the curve has left and just before copying. Each copy is expected to hold its
    // line at the same index, which is how `cut` finds it.
    const int lineIndex = piece->GetCtrlPointIndex(line);
    CGPattern* first = AppendPieceCopy(piece);
    CGPattern* other = AppendPieceCopy(piece);
    Redraw();
    const auto cut = [&](CGPattern* half, bool reversed) {
        half->MarkChanged(-1);
        auto* copy = dynamic_cast<CGDPLine*>(half->GetCtrlPointAt(lineIndex));
        if (!copy) return false;
        // CutPieceAlongLine keeps the border from the line's last point forward to its first. For
        // a line from A to B that is the stretch B to A; reversed, it is A to B, so the two halves
        // complement each other.
        if (reversed) ReverseDesignLine(copy);
        return CutPieceAlongLine(half, copy);
    };
    // If the first cut fails the second is not tried. The copies made so far are left for the
    // rollback in Fail.
    if (!cut(first, false) || !cut(other, true)) return false;
    if (seamed)
        for (CGPattern* half : {first, other}) {
            CGPCurve* halfBorder = BaseBorder(half, base);
            if (!halfBorder) continue;
            CCtrlPointList points;
            halfBorder->CopyCtrlPoints(&points);
            // The halves have points of their own, so the cut ends are found by their base
            // position. The records come from the original border, which therefore has to outlive
            // this loop.
            for (const auto& [at, point] : {std::pair{atA, start}, std::pair{atB, end}})
                if (POSITION pos = FindCtrlPointAt(base, at, points))
                    symops::GiveSeamRecord(points.GetAt(pos), border, point);
            halfBorder->SetModified(-1);
        }
    // Either half may have lost part of the grain line, so each is checked against its new border.
    RepairGrainLine(base, first);
    RepairGrainLine(base, other);
    // Removed from the selection before it is deleted, so the selection keeps no pointer to it.
    g_PatternSelection.Remove(piece);
    style->DeletePattern(piece);
    if (g_ShowOnePiece) {
        int shown = 0;
        CPoint offset, centre;
        double angle = 0.0;
        // The placement is read before the update and written back with shown set to 1, so the
        // selected half appears where it was even if the update hid or moved it.
        other->GetPlacement(&shown, &offset, &centre, &angle);
        UpdateShownPatterns(style);
        other->SetPlacement(1, offset, centre, angle);
    }
    *second = other;
    return true;
}
