/*
 * Joins drafting lines or piece curves at one shared design point, or separates them by giving
 * each its own copy of that point. Moves set the pick filter from what is already chosen, and
 * clicks or a box collect lines in m_SelLineRefs. The first line taken fixes m_pSelPiece and
 * m_nSelSize, which later lines must fit, and Reset clears both. Finish then goes by m_bAssociate:
 * two or more lines are worked on through the join point of the first one, while a point picked
 * with no line chosen is handled together with what uses it or lies on it.
 */
#include "tools/editing/Relevant.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/edit/ReferenceEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"

#include <algorithm>
#include <cfloat>

namespace {

// Both limits are in millimetres and are multiplied by the style's units per millimetre. At 10
// units per millimetre they become 1 unit and 500 units.
constexpr double kCoincidentMM = 0.1;
constexpr double kNearestNodeMM = 50.0;
constexpr int kLineElementKind = 2;

double JoinDistance(CPoint a, CPoint b) {
    double d = 0.0;
    PointDistanceEx(a, b, d);
    return d;
}

// Null points are dropped and a repeated point is kept once, in order of first appearance. A
// closed line, whose first and last nodes share a point, therefore yields that point a single
// time.
void AddJoinCandidate(std::vector<CGDPPoint*>* list, CGDPPoint* p) {
    if (p && std::find(list->begin(), list->end(), p) == list->end()) list->push_back(p);
}

// The line a chosen reference stands for: its drafting line or its
// assistant curve's line.
CGDPLine* ChosenLineOf(const CLineRef& ref) {
    if (ref.m_pLine) return ref.m_pLine;
    if (auto* assist = dynamic_cast<CGAssistantCurve*>(ref.m_pCurve)) return assist->GetLine();
    return nullptr;
}

// Several segments can come from one border curve, so callers use this test to work with a
// segment's control points instead of a whole line.
bool IsBorderRef(const CGPPrimitive* p) { return p && (p->GetKind() & PK_MASK_BORDERS); }

// A null line gives an empty list, which callers can pass on without a check. Tangent points are
// wanted when matching everything a line uses, but not when looking for an end or node to join.
std::vector<CGDPPoint*> LineNodePoints(const CGDPLine* line, bool withTangents) {
    std::vector<CGDPPoint*> out;
    if (!line) return out;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    for (CGDCtrlPoint* n : nodes) {
        AddJoinCandidate(&out, n->m_pPoint);
        if (withTangents) {
            AddJoinCandidate(&out, n->m_pStartTangent);
            AddJoinCandidate(&out, n->m_pEndTangent);
        }
    }
    return out;
}

std::vector<CGDPPoint*> SegmentDesignPoints(const CLineRef& ref) {
    std::vector<CGDPPoint*> out;
    for (CGPCtrlPoint* cp : ref.m_CtrlPoints) AddJoinCandidate(&out, cp->m_pPoint);
    return out;
}

// Points that have no position in this size are skipped, and on a tie the earlier one wins. With
// no usable point the result is null and the distance DBL_MAX, so a test against a limit fails as
// well.
CGDPPoint* NearestPointOf(int size, CPoint at, const std::vector<CGDPPoint*>& points, double* distance) {
    CGDPPoint* best = nullptr;
    double bestD = DBL_MAX;
    for (CGDPPoint* p : points) {
        if (size >= p->GetPosCount()) continue;
        const double d = JoinDistance(p->GetPos(size), at);
        if (d < bestD) {
            bestD = d;
            best = p;
        }
    }
    if (distance) *distance = bestD;
    return best;
}

int ChoiceBaseSize() {
    CGStyle* style = CTKSTool::GetStyle();
    return style ? style->GetBaseSizeIndex() : 0;
}

}  // namespace

CTRelevant::CTRelevant() {
    CTRelevant::Reset();
}

// The associate or dissociate mode is left alone, so it carries over from one use to the next. A
// size of -1 means that no line has fixed the size yet.
void CTRelevant::Reset() {
    m_bShiftHeld = 0;
    m_bShiftReleased = 1;
    m_SelLineRefs.clear();
    m_pSelPiece = nullptr;
    m_nSelSize = -1;
    CTKSTool::Reset();
}

int CTRelevant::OnShiftDown() {
    m_bShiftReleased = 0;
    // A held key repeats its down message; without this test the mode would flip back and forth
    // while Shift stays pressed.
    if (m_bShiftHeld) return 0;
    m_bShiftHeld = 1;
    m_bAssociate = m_bAssociate == 0 ? 1 : 0;
    // While no box is open m_ptBoxEnd holds the last mouse position, so this refreshes the cursor
    // and the pick for the new mode without a real move.
    OnMouseMove(0, m_ptBoxEnd);
    return 1;
}

int CTRelevant::OnShiftUp() {
    m_bShiftHeld = 0;
    // The first release after a press returns 1. A release that follows a Reset returns 0, because
    // Reset already marks the key as released.
    if (m_bShiftReleased) return 0;
    m_bShiftReleased = 1;
    return 1;
}

int CTRelevant::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_bAssociate ? kCursorAssociate : kCursorDissociate);
    if (!m_bBoxPick) m_ptBoxEnd = pt;
    CPickState& state = m_PickState;
    state.Reset();
    // A box gathers in the base size; otherwise the pick is held to the size of the first chosen
    // line, or to -1 while there is none.
    state.m_nSizeFilter = m_bBoxPick ? ChoiceBaseSize() : m_nSelSize;
    state.m_pPieceFilter = m_pSelPiece;
    const int pieceKinds = int(PK_BORDER) | int(PK_ASSISTANT_CURVE);
    // The filter narrows with the selection: a bound piece admits its borders and assistant
    // curves, a chosen drafting line admits drafting lines, and an empty selection admits both.
    // All of it must be set before the base OnMouseMove, which does the picking.
    if (m_pSelPiece) {
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
        if (m_SelLineRefs.empty() && !m_bBoxPick) state.m_nDetailMask |= PD_POINT;
        state.m_nPieceKinds = pieceKinds;
    } else if (!m_SelLineRefs.empty()) {
        state.m_nKindMask = PICK_AREA_DRAFTING;
        state.m_nDetailMask = PD_ELEMENT;
        state.m_nElementKinds = 2;
    } else {
        state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        state.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT | PD_SEGMENTS;
        // Points can be hit while nothing is chosen, since a click on one finishes at once. During
        // a box they are left out.
        if (!m_bBoxPick) state.m_nDetailMask |= PD_POINT;
        state.m_nElementKinds = 2;
        state.m_nPieceKinds = pieceKinds;
    }
    const int found = CTKSTool::OnMouseMove(flags, pt);
    SetPrompt(kPromptRelevant);
    RedrawToolGraphics();
    return found;
}

// The returned pointer leads into the list and is valid until the list changes. A reference with
// neither line nor curve matches nothing.
const CChosenLine* CTRelevant::FindLineRef(const CChosenLine& line, const std::vector<CChosenLine>& list) {
    const CLineRef& ref = line.m_Ref;
    if (!ref.m_pLine && !ref.m_pCurve) return nullptr;
    for (const CChosenLine& entry : list) {
        const CLineRef& e = entry.m_Ref;
        // A plain drafting line matches entries that have no curve, so the line inside an
        // assistant curve is not taken for the same choice.
        if (ref.m_pLine && !ref.m_pCurve && e.m_pLine == ref.m_pLine && !e.m_pCurve) return &entry;
        if (!ref.m_pCurve || e.m_pCurve != ref.m_pCurve) continue;
        if (!IsBorderRef(ref.m_pCurve)) return &entry;
        // The same border curve may be chosen in several segments, so the curve alone is not
        // enough. Segments are equal when they have as many control points and the same first and
        // last one; two empty lists also count as equal.
        if (e.m_CtrlPoints.size() == ref.m_CtrlPoints.size() &&
            (e.m_CtrlPoints.empty() || (e.m_CtrlPoints.front() == ref.m_CtrlPoints.front() &&
                                        e.m_CtrlPoints.back() == ref.m_CtrlPoints.back())))
            return &entry;
    }
    return nullptr;
}

void CTRelevant::Toggle(CChosenLine line, CGPattern* piece, int size) {
    if (const CChosenLine* found = FindLineRef(line, m_SelLineRefs)) {
        // FindLineRef hands back an address inside this vector, and subtracting data() turns it
        // into the index that erase needs.
        m_SelLineRefs.erase(m_SelLineRefs.begin() + (found - m_SelLineRefs.data()));
    } else {
        m_SelLineRefs.push_back(std::move(line));
        // Both tests are needed: a drafting line binds a size but leaves the piece null, and must
        // not be followed by a line that binds a piece. Removing a line does not undo the binding,
        // so the caller resets once the list is empty.
        if (!m_pSelPiece && m_nSelSize == -1) {
            m_pSelPiece = piece;
            m_nSelSize = size;
        }
    }
}

int CTRelevant::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // This is a copy because Finish and Reset run below while the kind is still tested afterwards.
    const CPickInfo pick = m_PickState.m_Pick;
    int result = 1;
    if (pick.m_nKind == PICK_POINT && m_SelLineRefs.empty()) {
        Finish();
    } else if (pick.m_nKind == PICK_ELEMENT && dynamic_cast<CGDPLine*>(pick.m_pElement)) {
        CChosenLine line;
        line.m_Ref.m_pLine = static_cast<CGDPLine*>(pick.m_pElement);
        // One position marks a click and two mark the corners of a box; GetJoinPoint tells the two
        // cases apart by this count.
        line.m_Positions = {pick.m_pt};
        Toggle(line, nullptr, ChoiceBaseSize());
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pPiece) {
        CChosenLine line;
        line.m_Ref = pick.m_Line1;
        // When the picked line reference names no curve, the host of the hit stands in, so that
        // the entry can be found again and its piece reached.
        if (!line.m_Ref.m_pCurve) line.m_Ref.m_pCurve = pick.m_pHost;
        line.m_Positions = {pick.m_pt};
        Toggle(line, pick.m_pPiece, pick.m_nSize);
    } else if (!m_bBoxPick) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
        Redraw();
        return 1;
    } else {
        result = 0;
    }
    if (pick.m_nKind == PICK_ELEMENT || pick.m_nKind == PICK_PIECE_ELEMENT) {
        // Exactly two lines finish at once. Longer lists come from a box and wait for the right
        // button, and a list emptied by toggling resets the tool to release its piece and size.
        if (m_SelLineRefs.size() == 2) Finish();
        else if (m_SelLineRefs.empty()) Reset();
    }
    Redraw();
    return result;
}

int CTRelevant::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (m_bBoxPick) {
        // The corners stay in screen coordinates here; BoxOutline converts them once the line's
        // piece is known.
        const std::vector<CPoint> corners = {m_ptBoxStart, m_ptBoxEnd};
        for (CGDPPrimitive* element : m_BoxElements)
            if (auto* drafting = dynamic_cast<CGDPLine*>(element)) {
                CChosenLine line;
                line.m_Ref.m_pLine = drafting;
                line.m_Positions = corners;
                // A box adds lines and does not toggle them, so one already chosen stays chosen.
                if (FindLineRef(line, m_SelLineRefs)) continue;
                m_SelLineRefs.push_back(line);
                // The size is fixed without a piece. From then on the piece test in take turns
                // away piece curves, so drafting lines in the box win over them.
                if (!m_pSelPiece && m_nSelSize == -1) m_nSelSize = ChoiceBaseSize();
            }
        // Lines of several pieces: the first collected line's piece keeps its
        // lines, the others are left out, since a finish acts through one piece.
        auto take = [&](CGPPrimitive* curve, const CLineRef& ref, int size) {
            CGPattern* piece = curve ? curve->GetPattern() : nullptr;
            if (!piece) return;
            if (!m_pSelPiece && m_nSelSize == -1) {
                m_pSelPiece = piece;
                m_nSelSize = size;
            }
            if (piece != m_pSelPiece) return;
            CChosenLine line;
            line.m_Ref = ref;
            line.m_Positions = corners;
            if (!FindLineRef(line, m_SelLineRefs)) m_SelLineRefs.push_back(line);
        };
        for (std::size_t i = 0; i < m_BoxPrimitives.size(); ++i) {
            CLineRef ref;
            ref.m_pCurve = m_BoxPrimitives[i];
            // Storing the assistant curve's line beside the curve lets ChosenLineOf return it
            // directly.
            if (auto* assist = dynamic_cast<CGAssistantCurve*>(ref.m_pCurve)) ref.m_pLine = assist->GetLine();
            // The size list runs parallel to the primitives by index, and an entry without a size
            // falls back to the base size.
            take(m_BoxPrimitives[i], ref, i < m_BoxPrimitiveSizes.size() ? m_BoxPrimitiveSizes[i] : ChoiceBaseSize());
        }
        for (std::size_t i = 0; i < m_BoxSegments.size(); ++i)
            take(m_BoxSegments[i].m_pCurve, m_BoxSegments[i],
                 i < m_BoxSegmentSizes.size() ? m_BoxSegmentSizes[i] : ChoiceBaseSize());
    }
    m_bBoxPick = 0;
    Redraw();
    return 1;
}

int CTRelevant::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // This is how a selection of more than two lines gets finished, as clicking ends at exactly
    // two.
    if (m_SelLineRefs.size() >= 2) {
        Finish();
        return 1;
    }
    // Over a point the button is taken and does nothing; elsewhere the base tool handles it.
    if (m_PickState.m_Pick.m_nKind == PICK_POINT) return 1;
    return CTKSTool::OnRButtonDown(flags, pt);
}

void CTRelevant::Cancel() {
    Reset();
    Redraw();
}

// One step back drops the whole selection, not just the last line.
int CTRelevant::UndoStep() {
    Cancel();
    return 1;
}

// With fewer than two lines and no picked point nothing in the model changes and the tool simply
// starts over. The point is read from the live pick state, so this must run before anything resets
// it.
void CTRelevant::Finish() {
    if (m_SelLineRefs.size() >= 2) {
        if (m_bAssociate) AssociateLines(&m_SelLineRefs);
        else DissociateLines(&m_SelLineRefs);
        CTKSTool::Finish();
    } else if (m_PickState.m_Pick.m_nKind == PICK_POINT && m_PickState.m_Pick.m_pPoint) {
        if (m_bAssociate) AssociateAtPoint(m_PickState.m_Pick.m_pPoint);
        else DissociateAtPoint(m_PickState.m_Pick.m_pPoint);
        CTKSTool::Finish();
    }
    Reset();
    Redraw();
}

// Gives a closed ring of five points, a, (b.x, a.y), b, (a.x, b.y), a, each converted by itself so
// that the box may come out turned on a piece. The order matters, since GetJoinPoint picks the
// third and fourth corners by place. A click, having one position, gives an empty outline.
CPointList CTRelevant::BoxOutline(const CChosenLine& line, CGPattern* piece) const {
    CPointList outline;
    CGStyle* style = GetStyle();
    if (!style || line.m_Positions.size() != 2) return outline;
    const CPoint a = line.m_Positions[0], b = line.m_Positions[1];
    for (CPoint c : {a, CPoint(b.x, a.y), b, CPoint(a.x, b.y), a})
        outline.AddTail(piece ? piece->ScreenToPattern(c.x, c.y) : style->ScreenToModel(c));
    return outline;
}

// Finds the point at which the chosen line is to be joined or parted, in the given size. Lines
// answer with an end, or with a node inside the box; border segments answer with one of their
// design points. Null means that there is nothing to act on, and both callers then stop before
// saving undo.
CGDPPoint* CTRelevant::GetJoinPoint(int size, const CChosenLine& chosen) const {
    const CLineRef& ref = chosen.m_Ref;
    CGStyle* style = GetStyle();
    if (!style || (!ref.m_pLine && !ref.m_pCurve)) return nullptr;
    const int u = style->GetUnitsPerMM();
    CGPattern* piece = ref.m_pCurve ? ref.m_pCurve->GetPattern() : nullptr;
    if (CGDPLine* line = IsBorderRef(ref.m_pCurve) ? nullptr : ChosenLineOf(ref)) {
        if (!piece) piece = line->GetOwnerPattern();
        // The ends are the points of the line's first and last nodes, which
        // on a closed line are one point.
        CGDCtrlPointList lineNodes;
        line->GetNodes(&lineNodes);
        if (lineNodes.IsEmpty() || !lineNodes.GetHead()->m_pPoint || !lineNodes.GetTail()->m_pPoint) return nullptr;
        CGDPPoint* const firstEnd = lineNodes.GetHead()->m_pPoint;
        CGDPPoint* const lastEnd = lineNodes.GetTail()->m_pPoint;
        const std::vector<CGDPPoint*> nodes = LineNodePoints(line, false);
        CPointList polyline;
        line->BuildSizePolyline(size, &polyline);
        auto byClick = [&](CPoint p) {
            CPointList head, tail;
            PolylineStartToPoint(u, polyline, p.x, p.y, head);
            PolylinePointToEnd(u, polyline, p.x, p.y, tail);
            return PolylineLength(head) > PolylineLength(tail) ? lastEnd : firstEnd;
        };
        if (chosen.m_Positions.size() == 1) return byClick(chosen.m_Positions[0]);
        if (chosen.m_Positions.size() != 2) return nullptr;
        const CPointList outline = BoxOutline(chosen, piece);
        // A node inside the box beats the ends, even one in the middle of the line. If several lie
        // inside, the first in node order is taken.
        for (CGDPPoint* p : nodes)
            if (size < p->GetPosCount() && PointInPolygon(p->GetPos(size), outline) == 1) return p;
        // With no node inside, the place where the line first meets the box's edge is treated like
        // a click there.
        CPointList crossings;
        if (IntersectPolylines(polyline, outline, crossings) > 0 && crossings.GetCount() > 0)
            return byClick(crossings.GetHead());
        // When neither test decides, the ends are compared by distance to the middle of the side
        // between the first and fourth corners. A box from (0,0) to (100,40) gives (0,20), and a
        // tie goes to the first end.
        CPoint mid;
        const CPoint first = outline.GetHead();
        POSITION pos = outline.GetTailPosition();
        outline.GetPrev(pos);
        const CPoint fourth = outline.GetAt(pos);
        Midpoint(first.x, first.y, fourth.x, fourth.y, mid);
        return PointDistance(lastEnd->GetPos(size), mid) < PointDistance(firstEnd->GetPos(size), mid) ? lastEnd
                                                                                                   : firstEnd;
    }
    if (!IsBorderRef(ref.m_pCurve)) return nullptr;
    const std::vector<CGDPPoint*> candidates = SegmentDesignPoints(ref);
    CPoint at;
    if (chosen.m_Positions.size() == 2) {
        const CPointList outline = BoxOutline(chosen, piece);
        for (CGDPPoint* p : candidates)
            if (size < p->GetPosCount() && PointInPolygon(p->GetPos(size), outline) == 1) return p;
        const CPoint a = outline.GetHead();
        // Two steps from the head reach the third corner, opposite the first, so the midpoint is
        // the centre of the box: (50,20) for a box from (0,0) to (100,40).
        POSITION pos = outline.GetHeadPosition();
        outline.GetNext(pos);
        outline.GetNext(pos);
        const CPoint b = outline.GetAt(pos);
        Midpoint(a.x, a.y, b.x, b.y, at);
    } else if (chosen.m_Positions.size() == 1) {
        at = chosen.m_Positions[0];
    } else {
        return nullptr;
    }
    return NearestPointOf(size, at, candidates, nullptr);
}

// The copy is registered with the same owner as its source, a piece before a style, and takes the
// source's colour and visibility. A null point or one without an owner gives null. Positions are
// copied for as many sizes as both points have.
CGDPPoint* CTRelevant::CopyPoint(const CGDPPoint* point) {
    if (!point) return nullptr;
    CGDPPoint* copy = nullptr;
    if (CGPattern* piece = point->GetOwnerPattern()) {
        copy = new CGDPPoint(piece, point->GetColor(), point->IsVisible());
        piece->AddCtrlPoint(copy);
    } else if (CGStyle* style = point->GetOwnerStyle()) {
        copy = new CGDPPoint(style, point->GetColor(), point->IsVisible());
        style->AddCtrlPoint(copy);
    } else {
        return nullptr;
    }
    for (int s = 0; s < std::min(copy->GetPosCount(), point->GetPosCount()); ++s)
        copy->SetPos(s, point->GetPos(s).x, point->GetPos(s).y);
    return copy;
}

void CTRelevant::AssociateLines(std::vector<CChosenLine>* lines) {
    CGStyle* style = GetStyle();
    if (!style || lines->empty()) return;
    const int size = m_nSelSize >= 0 ? m_nSelSize : style->GetBaseSizeIndex();
    // The first chosen line sets the place; the other lines are drawn to it.
    CGDPPoint* joint = GetJoinPoint(size, lines->front());
    // A first line with no join point changes nothing and leaves no entry.
    if (!joint) return;
    SaveUndo();
    // The lines are joined on a fresh copy, and the old join point is replaced like those of the
    // other lines, because the loop below visits the first line too.
    CGDPPoint* shared = CopyPoint(joint);
    const CPoint at = shared->GetPos(size);
    std::vector<CGDPPoint*> found;
    const double limit = style->GetUnitsPerMM() * kNearestNodeMM;
    for (const CChosenLine& line : *lines) {
        double d = 0.0;
        if (IsBorderRef(line.m_Ref.m_pCurve)) {
            // A border segment gives its nearest design point whatever the distance, while other
            // lines must have a node closer than the limit or they are left as they are.
            AddJoinCandidate(&found, NearestPointOf(size, at, SegmentDesignPoints(line.m_Ref), &d));
        } else {
            CGDPPoint* p = NearestPointOf(size, at, LineNodePoints(ChosenLineOf(line.m_Ref), false), &d);
            if (p && d < limit) AddJoinCandidate(&found, p);
        }
    }
    // Replacing starts after all lines have been searched, so that each search sees the geometry
    // as it was before the join.
    for (CGDPPoint* q : found) {
        if (q == shared) continue;
        if (m_pSelPiece) m_pSelPiece->ReplaceCtrlPoint(q, shared);
        else style->ReplaceCtrlPoint(q, shared);
    }
    if (m_pSelPiece) m_pSelPiece->UpdateCtrlPoint(shared);
    else style->UpdateCtrlPoint(shared);
}

// The control point numbers exist just for the rebuild: they are given first and cleared last, and
// the steps between must keep their order. Both dissociate methods call this before they read who
// depends on a line or point.
void CTRelevant::Relink(CGPattern* piece) const {
    if (piece) {
        piece->NumberCtrlPoints();
        piece->RelinkPrimitives();
        piece->RebuildLinks();
        piece->RecomputePrimitives();
        piece->ClearCtrlPointNumbers();
    } else if (CGStyle* style = GetStyle()) {
        style->NumberCtrlPoints();
        style->RebuildLinks();
        style->ClearCtrlPointNumbers();
    }
}

// Unlike the owner-wide ReplaceCtrlPoint calls, this changes the nodes of one line, so other lines
// keep the old point. Tangents are checked as well as node points, since any of the three may be
// the point being replaced.
void CTRelevant::ReplacePointInLine(const CChosenLine& chosen, CGDPPoint* oldPoint, CGDPPoint* newPoint) {
    CGDPLine* line = ChosenLineOf(chosen.m_Ref);
    if (!line || !oldPoint || !newPoint || oldPoint == newPoint) return;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    for (CGDCtrlPoint* n : nodes) {
        if (n->m_pPoint == oldPoint) n->m_pPoint = newPoint;
        if (n->m_pStartTangent == oldPoint) n->m_pStartTangent = newPoint;
        if (n->m_pEndTangent == oldPoint) n->m_pEndTangent = newPoint;
    }
    line->MarkChanged(-1);
    // Drill holes, buttonholes and length records that depend on the line are fitted to its nodes
    // again, which has to come after the nodes have changed.
    CGPPrimitiveList users;
    line->GetDependants3(&users);
    for (CGPPrimitive* p : users)
        if (p->GetKind() == PK_DRILL_HOLE || p->GetKind() == PK_BUTTONHOLE) ReattachToLine(p);
    CGLengthRecordList records;
    line->GetDependants2(&records);
    for (CGLengthRecord* r : records) RebindLengthRecord(r);
}

void CTRelevant::DissociateLines(std::vector<CChosenLine>* lines) {
    // Border segments are never dissociated.
    std::erase_if(*lines, [](const CChosenLine& l) { return IsBorderRef(l.m_Ref.m_pCurve); });
    CGStyle* style = GetStyle();
    if (lines->empty() || !style) return;
    const int size = m_nSelSize >= 0 ? m_nSelSize : style->GetBaseSizeIndex();
    // The join point comes from the first line left after the borders are dropped, so that line
    // may differ from the first one chosen.
    CGDPPoint* joint = GetJoinPoint(size, lines->front());
    if (!joint) return;
    SaveUndo();
    Relink(m_pSelPiece);
    // Each line receives a copy of its own. Three lines meeting at the point end on three separate
    // points at the same position, free to move apart.
    for (const CChosenLine& line : *lines) ReplacePointInLine(line, joint, CopyPoint(joint));
    // A second pass updates the lines once every one of them has been given its new point.
    for (const CChosenLine& line : *lines) {
        CGDPLine* l = ChosenLineOf(line.m_Ref);
        if (!l) continue;
        if (m_pSelPiece) m_pSelPiece->UpdateCtrlPoint(l);
        else style->UpdateCtrlPoint(l);
    }
}

// Makes other lines and curves use the given point where they have one of their own at the same
// place. No new point is created. A point on a piece is matched within that piece, and a drafting
// point among the style's lines.
void CTRelevant::AssociateAtPoint(CGDPPoint* point) {
    CGStyle* style = GetStyle();
    if (!style || !point) return;
    const double tolerance = style->GetUnitsPerMM() * kCoincidentMM;
    const int sizes = style->GetSizeCount();
    const int base = style->GetBaseSizeIndex();
    std::vector<CGLengthRecord*> records;
    for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;) records.push_back(style->GetNextLengthRecord(pos));
    bool pushed = false;
    // Undo is saved once, just before the first change, so a call that finds nothing coincident
    // leaves no undo entry.
    auto push = [&] {
        if (!pushed) SaveUndo();
        pushed = true;
    };
    // On a piece a candidate must lie within the tolerance in every size; in the drafting area the
    // base size decides. The limits differ at the edge: with a tolerance of 1 unit, a distance of
    // exactly 1 passes on a piece and fails in drafting. A size missing from either point rules
    // the candidate out.
    auto coincident = [&](const std::vector<CGDPPoint*>& candidates, bool everySize) {
        std::vector<CGDPPoint*> found;
        for (CGDPPoint* q : candidates) {
            if (q == point) continue;
            bool near = true;
            for (int s = everySize ? 0 : base; near && s < (everySize ? sizes : base + 1); ++s)
                near = s < q->GetPosCount() && s < point->GetPosCount() &&
                       (everySize ? JoinDistance(q->GetPos(s), point->GetPos(s)) <= tolerance
                                  : JoinDistance(q->GetPos(s), point->GetPos(s)) < tolerance);
            if (near) AddJoinCandidate(&found, q);
        }
        return found;
    };
    // A length record is changed if it names both the line or primitive being altered and the old
    // point. Records that measure the old point on something else keep it.
    auto notifyRecords = [&](const CGDPPrimitive* user, const CGPPrimitive* primitive, CGDPPoint* q) {
        for (CGLengthRecord* r : records)
            if (((user && r->RefersToElement(user)) || (primitive && r->RefersToPrimitive(primitive))) &&
                r->RefersToElement(q))
                r->ReplaceElement(q, point);
    };
    if (CGPattern* piece = point->GetOwnerPattern()) {
        std::vector<CGPPrimitive*> primitives;
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) primitives.push_back(piece->GetNextPrimitive(pos));
        for (CGPPrimitive* pr : primitives) {
            if (pr->UsesElement(point)) continue;
            std::vector<CGDPPoint*> candidates;
            CGDPLine* line = nullptr;
            const int kind = pr->GetKind();
            // Border curves offer their own control points and tangents, while assistant curves
            // and hole rows anchored on a line offer that line's points. Other primitives give no
            // candidates and are passed over.
            if (auto* curve = dynamic_cast<CGPCurve*>(pr); curve && (kind & PK_MASK_BORDERS)) {
                for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
                    CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
                    AddJoinCandidate(&candidates, cp->m_pPoint);
                    AddJoinCandidate(&candidates, cp->m_pStartTangent);
                    AddJoinCandidate(&candidates, cp->m_pEndTangent);
                }
            } else if (auto* assist = dynamic_cast<CGAssistantCurve*>(pr)) {
                line = assist->GetLine();
            } else if (auto* row = dynamic_cast<CGHoleRow*>(pr)) {
                line = dynamic_cast<CGDPLine*>(row->GetAnchor());
            }
            if (line) candidates = LineNodePoints(line, true);
            if (candidates.empty() || std::find(candidates.begin(), candidates.end(), point) != candidates.end())
                continue;
            const std::vector<CGDPPoint*> found = coincident(candidates, true);
            if (found.empty()) continue;
            push();
            for (CGDPPoint* q : found) {
                if (line) {
                    // The use is tested again for each match, so once the line has the point,
                    // further matches stay separate instead of folding two of its nodes into one.
                    if (line->UsesElement(point)) break;
                    line->ReplaceElement(q, point);
                }
                if (pr->UsesElement(point)) break;
                pr->ReplaceElement(q, point);
                notifyRecords(line, pr, q);
            }
            piece->UpdatePrimitive(pr, 1);
        }
        // A point owned by a piece does not go on to the drafting lines below.
        return;
    }
    std::vector<CGDPLine*> lines;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
        if (auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos)); line && line->GetKind() == kLineElementKind)
            lines.push_back(line);
    // A line that already uses the point is skipped, which leaves its other nodes untouched even
    // when they lie close by.
    for (CGDPLine* line : lines) {
        if (line->UsesElement(point)) continue;
        const std::vector<CGDPPoint*> found = coincident(LineNodePoints(line, true), false);
        if (found.empty()) continue;
        push();
        for (CGDPPoint* q : found) {
            if (line->UsesElement(point)) break;
            line->ReplaceElement(q, point);
            notifyRecords(line, nullptr, q);
        }
        style->UpdateCtrlPoint(line);
    }
}

// Hands a copy of the point to each line and to several kinds of primitive that use it. Users not
// handled here, such as lines belonging to a dart, stay on the original.
void CTRelevant::DissociateAtPoint(CGDPPoint* point) {
    CGStyle* style = GetStyle();
    if (!style || !point) return;
    CGPattern* piece = point->GetOwnerPattern();
    // The links are rebuilt first because the dependant lists read below decide both whether there
    // is anything to do and what is changed.
    Relink(piece);
    CGDPPrimitiveList elements;
    CGLengthRecordList records;
    CGPPrimitiveList primitives;
    point->GetDependants(&elements);
    point->GetDependants2(&records);
    point->GetDependants3(&primitives);
    // A point that one element uses has nothing to be dissociated from.
    if (elements.GetCount() + records.GetCount() + primitives.GetCount() < 2) return;
    SaveUndo();
    for (CGDPPrimitive* e : elements) {
        auto* line = dynamic_cast<CGDPLine*>(e);
        if (!line || e->GetKind() != kLineElementKind) continue;
        CGPPrimitiveList users;
        line->GetDependants3(&users);
        // A line that serves a dart is left on the shared point.
        bool dart = false;
        for (CGPPrimitive* u : users) dart = dart || u->GetKind() == PK_DART;
        if (dart) continue;
        // One copy serves all uses within a line. On a closed line whose first and last nodes are
        // both this point, both move to the same copy and the line stays closed.
        CGDPPoint* copy = CopyPoint(point);
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        for (CGDCtrlPoint* n : nodes) {
            if (n->m_pPoint == point) n->m_pPoint = copy;
            if (n->m_pStartTangent == point) n->m_pStartTangent = copy;
            if (n->m_pEndTangent == point) n->m_pEndTangent = copy;
        }
        line->MarkChanged(-1);
    }
    for (CGPPrimitive* p : primitives) {
        const int kind = p->GetKind();
        if (auto* grain = dynamic_cast<CGGrainLine*>(p); grain && kind == PK_GRAIN_LINE) {
            CGDPPoint *start = nullptr, *end = nullptr;
            grain->GetEnds(&start, &end);
            CGDPPoint* copy = CopyPoint(point);
            // An end that is not this point is passed back as it was, because SetEnds takes both.
            grain->SetEnds(start == point ? copy : start, end == point ? copy : end);
        } else if (auto* row = dynamic_cast<CGHoleRow*>(p)) {
            // A row anchored on the point itself gets a copy as anchor. One anchored on a line is
            // fitted to that line again, whose nodes may have been changed by the loop above.
            if (row->GetAnchor() == point) row->ReplaceElement(point, CopyPoint(point));
            else if (dynamic_cast<CGDPLine*>(row->GetAnchor())) ReattachToLine(row);
        } else if (auto* text = dynamic_cast<CGPatternText*>(p)) {
            CGDPPoint* anchor = nullptr;
            std::vector<std::string> texts;
            LOGFONT font;
            // The texts and font are read out first because the anchor is set together with them,
            // and they must survive the change.
            text->GetTextAttributes(&anchor, &texts, &font);
            text->SetTextAttributes(CopyPoint(point), texts, font);
        } else if (auto* mark = dynamic_cast<CGPointMark*>(p)) {
            mark->SetPoint(CopyPoint(point));
        }
    }
    // Records come last, when the lines already hold their new points.
    for (CGLengthRecord* r : records) RebindLengthRecord(r);
    if (piece) piece->MarkChanged(-1);
    else style->UpdateViewCache(-1);
    Redraw();
}

void CTRelevant::RebindLengthRecord(CGLengthRecord* record) { SnapLengthItemsToNodes(record); }

// Primitives that are neither drill holes nor buttonholes pass through unchanged, so callers need
// not sort them first.
void CTRelevant::ReattachToLine(CGPPrimitive* primitive) {
    if (auto* hole = dynamic_cast<CGDrillHole*>(primitive)) SnapDrillRefsToNodes(hole);
    else if (auto* buttonhole = dynamic_cast<CGButtonHole*>(primitive)) SnapButtonholeRefsToNodes(buttonhole);
}

void CTRelevant::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int size = m_nSelSize >= 0 ? m_nSelSize : style->GetBaseSizeIndex();
    const float width = ToolLineWidth();
    for (const CChosenLine& line : m_SelLineRefs) {
        // Only the chosen segment of a border is drawn, rebuilt from its own control points in the
        // chosen size, so two segments of one curve can be told apart.
        if (IsBorderRef(line.m_Ref.m_pCurve)) {
            CPointList polyline;
            if (auto* curve = dynamic_cast<CGPCurve*>(line.m_Ref.m_pCurve)) {
                CCtrlPointList points;
                for (CGPCtrlPoint* cp : line.m_Ref.m_CtrlPoints) points.AddTail(cp);
                curve->BuildSegmentPolyline(line.m_Ref.m_nSegmentKind, size, points, &polyline);
            }
            DrawPointList(m_pSelPiece, dc, polyline, 0, width, g_MarkColor1);
        } else if (line.m_Ref.m_pCurve) {
            HighlightPrimitive(dc, line.m_Ref.m_pCurve, size, false);
        } else if (line.m_Ref.m_pLine) {
            CPointList polyline;
            line.m_Ref.m_pLine->BuildSizePolyline(size, &polyline);
            DrawPointList(m_pSelPiece, dc, polyline, 0, width, g_MarkColor1);
        }
    }
    // Over a border the segment a click takes is lit, in the size of the hit,
    // not the whole outline.
    const CPickInfo& pick = m_PickState.m_Pick;
    // A polyline needs at least two points to show. DrawWithoutPick takes the place of the base
    // Draw here.
    if (!m_bBoxPick && pick.m_nKind == PICK_PIECE_ELEMENT && IsBorderRef(pick.m_pHost) &&
        pick.m_Line1.m_Polyline.GetCount() > 1) {
        DrawPointList(pick.m_pPiece, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
        DrawWithoutPick(dc);
        return;
    }
    CTKSTool::Draw(dc);
}
