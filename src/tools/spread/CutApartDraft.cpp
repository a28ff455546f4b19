// The cut-apart tool on drafting lines: the four picking steps, and the
// preparation of the right click in the last one (chaining the edges,
// fitting and ordering the cut lines, orienting everything from the fixed
// side, building the sections and distributing the operated elements) up to
// the spread dialog. The rebuilding on OK is in CutApartRebuild.cpp.
#include "tools/spread/CutApart.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The element type may differ from the list's: Run asks the line lists about plain primitives.
// Only addresses are compared, so a point or a null pointer is simply not found.
template <class T, class U>
bool Holds(const std::vector<T*>& list, const U* element) {
    return std::find(list.begin(), list.end(), element) != list.end();
}

// Removes the element when it is there (1), else appends it (0).
template <class T>
int Toggle(std::vector<T*>& list, T* element) {
    auto it = std::find(list.begin(), list.end(), element);
    if (it != list.end()) {
        list.erase(it);
        return 1;
    }
    list.push_back(element);
    return 0;
}

// Null for a point, as for a null element; the picking steps rely on this to ignore whatever is
// not a line.
CGDPLine* AsLine(CGDPPrimitive* element) { return dynamic_cast<CGDPLine*>(element); }

bool IsClosedLine(CGDPPrimitive* element) {
    const CGDPLine* line = AsLine(element);
    return line && line->IsClosed();
}

// A missing node or point reads as the origin, so ChainLines measures a line without nodes as if
// it ended at (0, 0).
CPoint NodePos(const CGDCtrlPoint* node, int size) {
    return node && node->m_pPoint ? node->m_pPoint->GetPos(size) : CPoint(0, 0);
}

CGDCtrlPoint* FirstNode(const CGDPLine* line) { return line->GetNodeAt(line->GetFirstNodePosition()); }

CGDCtrlPoint* LastNode(const CGDPLine* line) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return nodes.IsEmpty() ? nullptr : nodes.GetTail();
}

// Moves a node's point in every size and marks what stands on it changed.
void MoveNodePoint(CGDCtrlPoint* node, CPoint to) {
    if (!node || !node->m_pPoint) return;
    node->m_pPoint->SetPos(-1, to.x, to.y);
    if (CGStyle* style = CTKSTool::GetStyle()) style->UpdateCtrlPoint(node->m_pPoint);
}

// Built anew from the nodes on each call. A polyline taken before a line is moved or reversed is
// out of date, so callers fetch it again afterwards.
CPointList BasePolyline(CGDPLine* line) {
    CPointList polyline;
    line->BuildSizePolyline(CTKSTool::StyleBaseSize(), &polyline);
    return polyline;
}

// Only the outcome of the search counts here; the part of the edge it collects is thrown away.
bool OnEdge(int u, const CPointList& edge, CPoint p) {
    CPointList part;
    return PolylineStartToPoint(u, edge, p.x, p.y, part) != 0;
}

// A point that is not on the edge gives 0, the same as the edge's start. The result therefore
// orders points correctly only once they are known to lie on the edge, which FitCutLine has
// checked for cut lines.
double LengthAlong(int u, const CPointList& edge, CPoint p) {
    CPointList part;
    double length = 0.0;
    if (PolylineStartToPoint(u, edge, p.x, p.y, part)) PolylineLengthEx(part, length);
    return length;
}

}  // namespace

CTCutApart_D::CTCutApart_D() {
    CTCutApart_D::Reset();
}

// The lists only point at elements of the style, so clearing them deletes nothing. That also makes
// this usable after a run was abandoned, when the pointers are already stale.
void CTCutApart_D::Reset() {
    operatedElements.clear();
    fixedLines.clear();
    stretchLines.clear();
    cutLines.clear();
    CTCutApart::Reset();
}

// Besides tracking the mouse this does the picking itself: the button handlers call it first, so
// that the pick or the boxed elements match the point of the click. From step 4 on nothing is
// picked any more.
int CTCutApart_D::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorCutApart);
    m_strTyped.clear();
    int found = 0;
    if (m_nStep < 4) {
        CPickState& state = m_PickState;
        state.m_nKindMask = PICK_AREA_DRAFTING;
        state.m_nDetailMask = PD_ELEMENT;
        state.m_nElementKinds = m_nStep == 0 ? 3 : 2;
        state.m_nSizeFilter = StyleBaseSize();
        state.m_pPieceFilter = nullptr;
        found = CTKSTool::OnMouseMove(flags, pt);
        // Closed lines have no ends to hinge or stretch: never taken.
        if (m_bBoxPick) {
            // What was found is decided again after the filter: a box that holds nothing but
            // closed lines counts as empty.
            std::erase_if(m_BoxElements, IsClosedLine);
            found = m_BoxElements.empty() ? 0 : 1;
        } else if (IsClosedLine(m_PickState.m_Pick.m_pElement)) {
            m_PickState.m_Pick.Clear();
            found = 0;
        }
    } else {
        m_ptBoxEnd = pt;
    }
    static constexpr UINT prompts[] = {kPromptCutApartOperated, kPromptCutApartFixed, kPromptCutApartStretch,
                                       kPromptCutApartCuts, kIdlePromptId};
    SetPrompt(prompts[std::clamp(m_nStep, 0, 4)]);
    RedrawToolGraphics();
    return found;
}

// Returns 0 only when the last operated element was taken off again and the tool has reset;
// ignored elements also return 1. Step 0 and step 3 never advance here, they wait for the right
// click.
int CTCutApart_D::PickStep(CGDPPrimitive* element, UINT flags) {
    CGDPLine* line = AsLine(element);
    const bool shift = (flags & MK_SHIFT) != 0;
    switch (m_nStep) {
    case 0:
        Toggle(operatedElements, element);
        if (operatedElements.empty()) {
            Reset();
            return 0;
        }
        break;
    case 1:
        // Toggle gives 0 when it appended, so only an added line moves the tool on. Taking a line
        // off, or holding Shift, stays in the step for further picks.
        if (line && !Toggle(fixedLines, line) && !shift) m_nStep = 2;
        break;
    case 2:
        if (!line) break;
        // A line already picked as non-stretching is passed over without a change of step, so no
        // line can be on both edges.
        if (Holds(stretchLines, line)) Toggle(stretchLines, line);
        else if (!Holds(fixedLines, line)) {
            stretchLines.push_back(line);
            if (!shift) m_nStep = 3;
        }
        break;
    case 3:
        if (!line) break;
        // Lines of either edge cannot be cuts. Shift has no effect here, since any number of cut
        // lines may follow one another.
        if (Holds(cutLines, line)) Toggle(cutLines, line);
        else if (!Holds(fixedLines, line) && !Holds(stretchLines, line)) cutLines.push_back(line);
        break;
    default: break;
    }
    return 1;
}

int CTCutApart_D::OnLButtonDown(UINT flags, CPoint pt) {
    // A press while a box is open closes it just as a release does.
    if (m_bBoxPick) return OnLButtonUp(flags, pt);
    if (m_nStep >= 4) return 0;
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    int result = 1;
    if (pick.m_nKind == PICK_ELEMENT && pick.m_pElement) {
        result = PickStep(pick.m_pElement, flags);
        if (!result) {
            // Reset: the tool is back at its first pick and its marks go.
            Redraw();
            return 0;
        }
    } else {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    }
    // PickStep may have moved to the next step. A pick left in place would be highlighted by Draw
    // in the new step's colour: a line just added in step 1 would show the colour of step 2 until
    // the mouse moves.
    m_PickState.m_Pick.Clear();
    RedrawToolGraphics();
    return result;
}

// Unlike a single pick, a box only adds: elements already in the list stay there, and the step
// does not advance. The rules that keep edges and cut lines apart are those of PickStep.
void CTCutApart_D::AddBoxed() {
    for (CGDPPrimitive* element : m_BoxElements) {
        CGDPLine* line = AsLine(element);
        switch (m_nStep) {
        case 0:
            if (!Holds(operatedElements, element)) operatedElements.push_back(element);
            break;
        case 1:
            if (line && !Holds(fixedLines, line)) fixedLines.push_back(line);
            break;
        case 2:
            if (line && !Holds(fixedLines, line) && !Holds(stretchLines, line)) stretchLines.push_back(line);
            break;
        case 3:
            if (line && !Holds(fixedLines, line) && !Holds(stretchLines, line) && !Holds(cutLines, line))
                cutLines.push_back(line);
            break;
        default: break;
        }
    }
}

int CTCutApart_D::OnLButtonUp(UINT flags, CPoint pt) {
    if (!m_bBoxPick) return 0;
    // Must run while the box is still open: it collects the elements for the final corner, which
    // AddBoxed then reads and ClearBoxPick ends.
    OnMouseMove(flags, pt);
    AddBoxed();
    ClearBoxPick();
    m_PickState.m_Pick.Clear();
    if (m_nStep == 0 && operatedElements.empty()) {
        Reset();
        Redraw();
        return 0;
    }
    RedrawToolGraphics();
    return 1;
}

// Steps 0 to 2 move on only when their list holds something. With a box open the click in these
// steps just drops the box and returns 0. Step 3 needs no cut line, because Run then spaces cuts
// evenly.
int CTCutApart_D::OnRButtonDown(UINT flags, CPoint pt) {
    const int boxed = m_bBoxPick;
    int result = 0;
    if (m_nStep == 0 && !boxed) {
        if (operatedElements.empty()) return CTKSTool::OnRButtonDown(flags, pt);
        m_nStep = 1;
        result = 1;
    } else if (m_nStep == 1 && !boxed && !fixedLines.empty()) {
        m_nStep = 2;
        result = 1;
    } else if (m_nStep == 2 && !boxed && !stretchLines.empty()) {
        m_nStep = 3;
        result = 1;
    } else if (m_nStep == 3) {
        ClearBoxPick();
        CGStyle* style = GetStyle();
        // The clicked point is more than a confirmation: its model position tells Run which side
        // of the edges stays fixed.
        if (style) Run(style->ScreenToModel(pt));
        return 1;
    }
    m_bBoxPick = 0;
    RedrawToolGraphics();
    return result;
}

void CTCutApart_D::Cancel() {
    // Goes straight to CTKSTool, past the version in CTCutApart.
    CTKSTool::Cancel();
    Redraw();
}

// An open box is dropped first and counts as one step. Otherwise the latest addition of the
// current step goes; the step number stays as it is, and an empty list still returns 1.
int CTCutApart_D::UndoStep() {
    if (m_bBoxPick) {
        ClearBoxPick();
        OnMouseMove(0, m_ptBoxEnd);
        return 1;
    }
    switch (m_nStep) {
    case 0:
        if (!operatedElements.empty()) operatedElements.pop_back();
        break;
    case 1:
        if (!fixedLines.empty()) fixedLines.pop_back();
        break;
    case 2:
        if (!stretchLines.empty()) stretchLines.pop_back();
        break;
    case 3:
        if (!cutLines.empty()) cutLines.pop_back();
        break;
    default: break;
    }
    m_PickState.m_Pick.Clear();
    RedrawToolGraphics();
    return 1;
}

int CTCutApart_D::CanUndoStep() {
    // Reads as (step is not 0, or something is picked) ? 1 : 0, so from step 1 on the answer is 1
    // even while the current list is empty.
    return m_nStep != 0 || !operatedElements.empty() ? 1 : 0;
}

void CTCutApart_D::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    if (m_nStep >= 4) {
        DrawSections(dc, nullptr, static_cast<int>(cutLines.size()));
        return;
    }
    // The order matters for an element picked twice: an operated line that is also an edge or a
    // cut is drawn again later, in the colour of that role.
    for (CGDPPrimitive* e : operatedElements) HighlightDraftElement(dc, e, g_MarkColor1);
    for (CGDPLine* e : fixedLines) HighlightDraftElement(dc, e, g_MarkColor2);
    for (CGDPLine* e : stretchLines) HighlightDraftElement(dc, e, g_MarkColor3);
    for (CGDPLine* e : cutLines) HighlightDraftElement(dc, e, g_MarkColor4);
    const COLORREF colours[] = {g_MarkColor1, g_MarkColor2, g_MarkColor3, g_MarkColor4};
    const COLORREF step = colours[std::clamp(m_nStep, 0, 3)];
    if (m_bBoxPick) {
        CPointList box;
        MakeBoxOutline(m_ptBoxStart.x, m_ptBoxStart.y, m_ptBoxEnd.x, m_ptBoxEnd.y, box);
        DrawPointList(nullptr, dc, box, 0, width, step);
        for (CGDPPrimitive* e : m_BoxElements) HighlightDraftElement(dc, e, step);
    } else if (m_PickState.m_Pick.m_nKind == PICK_ELEMENT && m_PickState.m_Pick.m_pElement) {
        HighlightDraftElement(dc, m_PickState.m_Pick.m_pElement, step);
    }
}

// ---- the preparation

void CTCutApart_D::EdgePolyline(const std::vector<CGDPLine*>& lines, CPointList* out) {
    // Expects the lines in chain order. Neighbours share their joint, so it arrives twice:
    // (0,0)-(100,0) and (100,0)-(200,0) give four points, of which three remain.
    out->RemoveAll();
    for (CGDPLine* line : lines) out->AddTail(BasePolyline(line));
    RemoveDuplicatePointsOpen(*out);
}

int CTCutApart_D::Edges(CPointList* fixedEdge, CPointList* stretchEdge) const {
    if (fixedLines.empty() || stretchLines.empty()) return 0;
    EdgePolyline(fixedLines, fixedEdge);
    EdgePolyline(stretchLines, stretchEdge);
    return fixedEdge->GetCount() >= 2 && stretchEdge->GetCount() >= 2 ? 1 : 0;
}

void CTCutApart::ReverseLine(CGDPLine* line) {
    CGDCtrlPointList nodes, reversed;
    line->GetNodes(&nodes);
    for (POSITION pos = nodes.GetTailPosition(); pos;) reversed.AddTail(nodes.GetPrev(pos));
    // A segment leaves a node towards its start tangent and arrives from its
    // end tangent: reversed, the two swap.
    for (CGDCtrlPoint* node : reversed) std::swap(node->m_pStartTangent, node->m_pEndTangent);
    // An open line has no segment arriving at its first node or leaving its last one, so whatever
    // the swap put there is cleared.
    if (!reversed.IsEmpty()) {
        reversed.GetHead()->m_pEndTangent = nullptr;
        reversed.GetTail()->m_pStartTangent = nullptr;
    }
    line->SetNodes(reversed);
    line->MarkChanged(-1);
}

// Turning each line is not enough; the list order turns too, so that the chain still joins. Lines
// running 0 to 100 and 100 to 200 become 200 to 100 and 100 to 0.
void CTCutApart_D::ReverseLines(std::vector<CGDPLine*>& lines) {
    for (CGDPLine* line : lines) ReverseLine(line);
    std::reverse(lines.begin(), lines.end());
}

// Grows the chain from the first picked line, which sets its direction. Each round takes the
// remaining line with an end closest to either free end of the chain and moves that end onto it.
// There is no distance limit, so a far line is pulled in as well; Run therefore saves the undo
// state first.
void CTCutApart_D::ChainLines(std::vector<CGDPLine*>& lines) {
    if (lines.size() < 2) return;
    const int size = StyleBaseSize();
    std::vector<CGDPLine*> rest(lines.begin() + 1, lines.end());
    std::vector<CGDPLine*> chain{lines.front()};
    while (!rest.empty()) {
        const CPoint head = NodePos(FirstNode(chain.front()), size);
        const CPoint tail = NodePos(LastNode(chain.back()), size);
        std::size_t best = 0;
        int bestCase = 0;
        double bestDistance = -1.0;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const CPoint h = NodePos(FirstNode(rest[i]), size), t = NodePos(LastNode(rest[i]), size);
            // The index of the pair says how the line joins: 0 in front, reversed; 1 at the back,
            // reversed; 2 at the back as it is; 3 in front as it is. With a chain from (0,0) to
            // (100,0) and a line from (200,0) to (102,0) the distances are 200, 2, 100 and 102:
            // case 1 moves the line's end to (100,0), reverses it and appends it.
            const CPoint pairs[4][2] = {{h, head}, {t, tail}, {h, tail}, {t, head}};
            for (int c = 0; c < 4; ++c) {
                double d = 0.0;
                PointDistanceEx(pairs[c][0], pairs[c][1], d);
                // The negative start value lets the first pair in; after that equal distances keep
                // the earlier line and the lower case.
                if (bestDistance < 0.0 || d < bestDistance) {
                    bestDistance = d;
                    best = i;
                    bestCase = c;
                }
            }
        }
        CGDPLine* line = rest[best];
        switch (bestCase) {
        case 0:
            // The end is moved before the reversal, since afterwards FirstNode would be the line's
            // other end.
            MoveNodePoint(FirstNode(line), head);
            ReverseLine(line);
            chain.insert(chain.begin(), line);
            break;
        case 1:
            MoveNodePoint(LastNode(line), tail);
            ReverseLine(line);
            chain.push_back(line);
            break;
        case 2:
            MoveNodePoint(FirstNode(line), tail);
            // ReverseLine marks the line itself; the two cases that do not reverse have to do it
            // here.
            line->MarkChanged(-1);
            chain.push_back(line);
            break;
        default:
            MoveNodePoint(LastNode(line), head);
            line->MarkChanged(-1);
            chain.insert(chain.begin(), line);
            break;
        }
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(best));
    }
    lines = chain;
}

// Expects both edges to run the same way already and compares the middles between their heads and
// between their tails. With edges (0,0)-(100,0) and (0,50)-(100,50) and a fixed side at (90,20),
// the middle (100,25) is nearer than (0,25), so both are reversed. A tie changes nothing. Only the
// line lists are turned: the polylines passed in keep their old direction.
int CTCutApart_D::FixedSideFirst(const CPointList& fixedEdge, const CPointList& stretchEdge, CPoint fixedSide) {
    CPoint m0, m1;
    Midpoint(fixedEdge.GetHead().x, fixedEdge.GetHead().y, stretchEdge.GetHead().x, stretchEdge.GetHead().y, m0);
    Midpoint(fixedEdge.GetTail().x, fixedEdge.GetTail().y, stretchEdge.GetTail().x, stretchEdge.GetTail().y, m1);
    if (PointDistance(m1, fixedSide) >= PointDistance(m0, fixedSide)) return 0;
    ReverseLines(fixedLines);
    ReverseLines(stretchLines);
    return 1;
}

int CTCutApart_D::OrientEdges(CPoint fixedSide) {
    CPointList ef, es;
    if (!Edges(&ef, &es)) return 0;
    // Tells whether the edges run the same way by the area of the four-sided figure through their
    // ends. For (0,0)-(100,0) and (0,50)-(100,50) the first order encloses 5000, while the second
    // crosses itself and its halves cancel to 0. If the second is larger, the stretching edge runs
    // the other way and is turned.
    CPointList same, crossed;
    for (CPoint p : {ef.GetHead(), ef.GetTail(), es.GetTail(), es.GetHead(), ef.GetHead()}) same.AddTail(p);
    for (CPoint p : {ef.GetHead(), ef.GetTail(), es.GetHead(), es.GetTail(), ef.GetHead()}) crossed.AddTail(p);
    if (std::fabs(PolygonSignedArea(crossed)) > std::fabs(PolygonSignedArea(same))) {
        ReverseLines(stretchLines);
        // FixedSideFirst reads the heads and tails of these polylines, so the turned edge has to
        // be fetched again.
        EdgePolyline(stretchLines, &es);
    }
    FixedSideFirst(ef, es, fixedSide);
    return 1;
}

// Collects every place where an end could meet an edge, lets each end take the nearest, then
// carries the whole line along so that its shape follows. The points may already have moved when
// it returns 0; the drafting run then puts the style back through EndRun.
int CTCutApart::FitCutLine(CGDPLine* cut, const CPointList& fixedEdge, const CPointList& stretchEdge, int size) {
    const int u = Units();
    const int in = size < 0 ? StyleBaseSize() : size;
    auto polylineIn = [&] {
        CPointList polyline;
        cut->BuildSizePolyline(in, &polyline);
        return polyline;
    };
    CPointList line = polylineIn();
    RemoveDuplicatePointsOpen(line);
    if (line.GetCount() < 2) return 0;
    const CPoint h = line.GetHead(), t = line.GetTail();
    CPointList candidates, found;
    auto endCandidates = [&](CPoint end, POSITION at, double beyond) {
        // An end already on an edge is offered as its own candidate; at distance 0 it wins and
        // stays where it is.
        if (OnEdge(u, fixedEdge, end) || OnEdge(u, stretchEdge, end)) {
            candidates.AddTail(end);
            return;
        }
        // An end short of an edge reaches it along the line's own direction;
        // both edges offer their crossings (a bent edge may lie beyond the
        // other), the nearest wins below.
        CPoint ahead;
        if (!PointAtDistanceFromPosExtend(u, line, at, beyond, ahead) || ahead == end) return;
        for (const CPointList* edge : {&fixedEdge, &stretchEdge})
            if (IntersectRayPolyline(end.x, end.y, ahead.x, ahead.y, *edge, found) > 0) candidates.AddTail(found);
    };
    // The millimetre beyond each end, negative before the head, only gives the direction; the ray
    // from the end through that point finds the edge.
    endCandidates(h, line.GetHeadPosition(), -u);
    endCandidates(t, line.GetTailPosition(), u);
    // Crossings of the line itself serve ends that overshoot: a line running from 0 to 120 across
    // an edge at 100 has its far end brought back to 100.
    IntersectPolylines(line, fixedEdge, found);
    candidates.AddTail(found);
    IntersectPolylines(line, stretchEdge, found);
    candidates.AddTail(found);
    if (candidates.GetCount() < 2) return 0;
    int dist = 0;
    const CPoint h2 = NearestPointInList(h.x, h.y, candidates, dist);
    const CPoint t2 = NearestPointInList(t.x, t.y, candidates, dist);
    // Both ends may have chosen the same candidate, or two almost equal ones; a cut of 1 mm or
    // less is refused.
    if (PointDistance(h2, t2) <= u) return 0;
    // Every design point of the line is carried by the two similarities.
    std::vector<CGDPPoint*> points;
    for (POSITION pos = cut->GetFirstNodePosition(); pos;) {
        CGDCtrlPoint* node = cut->GetNextNode(pos);
        for (CGDPPoint* p : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent})
            if (p && std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
    }
    CPointList positions;
    for (CGDPPoint* p : points) positions.AddTail(p->GetPos(in));
    // The first mapping holds the tail and takes the head to its new place, the second holds that
    // new head and takes the tail to its own. With a line from y 10 to y 90 fitted to 0 and 100, a
    // point at 50 goes to 45 and then to 50. The second must pivot on h2, since the head no longer
    // stands at h.
    MapPolylineSimilar(t, h, h2, positions, positions);
    MapPolylineSimilar(h2, t, t2, positions, positions);
    POSITION pos = positions.GetHeadPosition();
    for (CGDPPoint* p : points) {
        const CPoint q = positions.GetNext(pos);
        // The positions were worked out in one size but are written under the size passed in, so
        // -1 gives every size the base size's place.
        p->SetPos(size, q.x, q.y);
    }
    if (CGStyle* style = GetStyle())
        for (CGDPPoint* p : points) style->UpdateCtrlPoint(p);
    cut->MarkChanged(-1);
    line = polylineIn();
    if (line.GetCount() < 2) return 0;
    // Only the base size decides the line's direction.
    if (in == StyleBaseSize() && DistanceToPolyline(line.GetHead().x, line.GetHead().y, fixedEdge) >
                                     DistanceToPolyline(line.GetHead().x, line.GetHead().y, stretchEdge)) {
        ReverseLine(cut);
        line = polylineIn();
    }
    // Fails when both ends settled on the same edge, which the nearest candidate alone does not
    // rule out.
    return OnEdge(u, fixedEdge, line.GetHead()) && OnEdge(u, stretchEdge, line.GetTail()) ? 1 : 0;
}

// Fits each cut, sorts the cuts by their start along the non-stretching edge, then uses that order
// to make the stretching edge run the same way. One cut that cannot be fitted fails the whole set.
int CTCutApart_D::FitCutLines(CPoint fixedSide) {
    const int u = Units();
    CPointList ef, es;
    if (cutLines.empty() || !Edges(&ef, &es)) return 0;
    for (CGDPLine* cut : cutLines)
        if (!FitCutLine(cut, ef, es)) return 0;
    // A single cut gives no order to compare, so the direction of the edges is settled by area
    // instead.
    if (cutLines.size() == 1) return OrientEdges(fixedSide);
    std::vector<double> along;
    for (CGDPLine* cut : cutLines) along.push_back(LengthAlong(u, ef, BasePolyline(cut).GetHead()));
    std::vector<std::size_t> order(cutLines.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so cuts fanning out from one hinge, which have equal lengths along the edge, keep
    // the order they were picked in.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return along[a] < along[b]; });
    std::vector<CGDPLine*> sorted;
    for (std::size_t i : order) sorted.push_back(cutLines[i]);
    cutLines = sorted;
    // With the cuts in order along one edge, their ends must rise along the other too. Starts at
    // 20 and 60 with ends at 180 and 140 show that the stretching edge runs backwards, and it is
    // turned. Equal ends leave it alone.
    if (LengthAlong(u, es, BasePolyline(cutLines.back()).GetTail()) <
        LengthAlong(u, es, BasePolyline(cutLines.front()).GetTail())) {
        ReverseLines(stretchLines);
        EdgePolyline(stretchLines, &es);
    }
    // When the edges turn round, the order of the cuts turns with them. The cuts themselves are
    // not reversed: they still run from the non-stretching to the stretching edge.
    if (FixedSideFirst(ef, es, fixedSide)) std::reverse(cutLines.begin(), cutLines.end());
    return 1;
}

int CTCutApart_D::BuildEvenSections(int count) {
    sections.clear();
    CPointList ef, es;
    if (count <= 0 || !Edges(&ef, &es)) return 0;
    // Relies on OrientEdges or FitCutLines having made both edges run the same way. Merging of
    // short sections can leave fewer than count + 1, and the result is still 1.
    BuildEvenSectionsOn(Units(), ef, es, count, sections, EShortSections::Drafting);
    return 1;
}

int CTCutApart_D::BuildCutLineSections() {
    sections.clear();
    CPointList ef, es;
    if (cutLines.empty() || !Edges(&ef, &es)) return 0;
    std::vector<CLineRef> cuts;
    for (CGDPLine* cut : cutLines) {
        CLineRef ref;
        ref.m_pLine = cut;
        ref.m_Polyline = BasePolyline(cut);
        cuts.push_back(ref);
    }
    // The sections follow the order of the cuts as given, so FitCutLines must have sorted them
    // before.
    return BuildCutSectionsOn(Units(), ef, es, cuts, sections, EShortSections::Drafting);
}

// Adds to the inner parts without clearing them, so it must run once after each fresh build of the
// sections; a second call would enter every element twice.
void CTCutApart_D::DistributeOperated() {
    if (operatedElements.empty() || sections.size() < 2) return;
    const int u = Units();
    const int size = StyleBaseSize();
    CPointListArray cutters;
    // Taking only the end cuts uses each cut once, because the next section's start cut is a copy
    // of it: three sections give two cutters.
    for (const CCutApartSection& s : sections)
        if (s.endCut.m_Polyline.GetCount() >= 2) cutters.Add(s.endCut.m_Polyline);
    for (CGDPPrimitive* element : operatedElements) {
        if (auto* point = dynamic_cast<CGDPPoint*>(element)) {
            const CPoint q = point->GetPos(size);
            CLineRef part;
            part.m_Polyline.AddTail(q);
            sections[static_cast<std::size_t>(FindSectionAtPoint(q, sections))].innerParts.push_back(part);
        } else if (CGDPLine* line = AsLine(element)) {
            CPointList polyline = BasePolyline(line);
            CPointListArray pieces;
            SplitAtCutLines(polyline, cutters, pieces);
            for (int i = 0; i < pieces.GetSize(); ++i) {
                // Splitting can leave slivers beside a cut; pieces under 1 mm are left out of the
                // sections.
                if (PolylineLength(pieces[i]) < u) continue;
                CLineRef part;
                part.m_pLine = line;
                part.m_Polyline = pieces[i];
                sections[static_cast<std::size_t>(FindSectionOfPart(part.m_Polyline, sections))].innerParts.push_back(
                    part);
            }
        }
    }
}

void CTCutApart_D::SetCutLineCount(int count) {
    // A negative count is taken by its size, and the cap limits how many sections can be asked
    // for.
    const int k = std::min(std::abs(count), kMaxSpreadCutLines);
    if (k == 0) {
        sections.clear();
        spreadSections.clear();
        return;
    }
    // An unchanged count keeps the sections, and with them picked cut lines: 5 cuts with 6
    // sections present return here. Any other count replaces picked cuts by evenly spaced ones.
    if (static_cast<int>(sections.size()) == k + 1) return;
    sections.clear();
    spreadSections.clear();
    if (BuildEvenSections(k)) {
        DistributeOperated();
        // Starts the preview unspread, with the same number of sections; when the build fails both
        // lists stay empty.
        spreadSections = sections;
    }
}

void CTCutApart_D::Run(CPoint fixedSide) {
    // Set first, as this value stops picking in the mouse handlers and switches Draw from the
    // picked elements to the sections.
    m_nStep = 4;
    // Chaining and fitting below move points of the style, so its state has to be saved before
    // them; the flag tells EndRun that there is an entry to go back to.
    if (!undoPushed) {
        SaveUndo();
        undoPushed = 1;
    }
    // Edges and cuts enter the sections in their own roles; left among the operated elements, they
    // would be added once more as inner parts.
    std::erase_if(operatedElements, [&](CGDPPrimitive* e) {
        return Holds(fixedLines, e) || Holds(stretchLines, e) || Holds(cutLines, e);
    });
    // Chaining comes before anything that reads an edge, because the edge polylines are joined
    // simply in list order.
    ChainLines(fixedLines);
    ChainLines(stretchLines);
    int ok = cutLines.empty() ? OrientEdges(fixedSide) : FitCutLines(fixedSide);
    if (ok) ok = cutLines.empty() ? BuildEvenSections(kCutApartEvenCuts) : BuildCutLineSections();
    if (!ok) {
        // Undoes the moved line ends and empties the picks. The element pointers are stale from
        // here on, hence the immediate return.
        EndRun();
        return;
    }
    DistributeOperated();
    RunSpreadDialog(static_cast<int>(cutLines.size()), 0);
}
