// The parallel adjustment's piece variant: runs of borders, inner borders and
// assistant curves, the inner points between a run and its chord, and the
// darts and pleats that stand on moved points.
#include "tools/adjust/ParallelModify.h"
#include "tools/adjust/ParallelRuns.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/SeamLineFollow.h"

#include <algorithm>

namespace {

// The prompt for step 0, while the run's ends are being picked; the one below it serves step 1 and
// step 2 alike.
constexpr UINT kPromptPiecePoints = 40089;
constexpr UINT kPromptPieceDrag = 40088;

// A null curve gives an empty list, so BuildBorderRun can pass in the result of a failed
// dynamic_cast and then simply not find its points.
std::vector<CGPCtrlPoint*> CtrlPointsOf(const CGPCurve* curve) {
    std::vector<CGPCtrlPoint*> out;
    for (POSITION pos = curve ? curve->GetFirstCtrlPointPosition() : nullptr; pos;)
        out.push_back(curve->GetNextCtrlPoint(pos));
    return out;
}


// Returns the first place of the item, or -1 when it is not in the list; the run builders test for
// -1 before they step through indices.
template <class T>
int IndexOf(const std::vector<T*>& list, const T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

// Null for an element that is not an assistant curve and also with no element picked, since
// dynamic_cast of a null pointer gives null. Callers use this to tell elements made of line nodes
// from those made of border control points.
CGDPLine* CTParallelModify_P::ElementLine() const {
    auto* curve = dynamic_cast<CGAssistantCurve*>(m_pPickedElement);
    return curve ? curve->GetLine() : nullptr;
}

// Leaves at once when a reset is already running. The working line goes first, while the base
// class members that describe the drag still stand; the base Reset comes last.
void CTParallelModify_P::Reset() {
    if (m_bResetting) return;
    DiscardWorkingLine(&m_pWorkingLine);
    m_pPickedElement = nullptr;
    m_PickedNodes.clear();
    m_PickedCtrlPoints.clear();
    m_pWorkingLine = nullptr;
    m_pRunStart = m_pRunEnd = nullptr;
    m_FollowersBefore.clear();
    m_FollowersAfter.clear();
    m_InnerPoints.clear();
    m_bMoveInner = 0;
    m_bSinglePoint = 0;
    CTParallelModify::Reset();
}

void CTParallelModify_P::Cancel() {
    Reset();
    Redraw();
}

// Drops the whole adjustment rather than one pick, whatever the step, and reports the undo as
// handled.
int CTParallelModify_P::UndoStep() {
    Cancel();
    return 1;
}

// Runs the base pick for a free position, then looks for the nearest control point or node of the
// picked element around that position. The return value of 1 only says that an element was there
// to search; callers must test the pick's kind to learn whether a point was hit.
int CTParallelModify_P::PickOnPieceLine(UINT flags, CPoint pt) {
    if (!m_pPickedElement) return 0;
    ScopePick();
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = PD_FREE;
    CTKSTool::OnMouseMove(flags, pt);
    CPickInfo& pick = state.m_Pick;
    const CPoint at = pick.m_pt;
    CGStyle* style = GetStyle();
    // The reach grows with the view scale: a scale of 4 and a g_PickRadius of 5 give 20. Without a
    // style the radius is 0.
    const double radius = style ? style->GetViewScale() * g_PickRadius : 0.0;
    double distance = 0.0;
    CGPCtrlPoint* ctrl = nullptr;
    CGDCtrlPoint* node = nullptr;
    if (auto* curve = dynamic_cast<CGPCurve*>(m_pPickedElement))
        curve->PickCtrlPointByGrading(m_nPickSize, at.x, at.y, radius, &ctrl, &distance, 1, 1);
    else if (CGDPLine* line = ElementLine())
        line->FindNearestNode(at.x, at.y, radius, m_nPickSize, &node, &distance);
    // At most one of the two is set, because the element is searched either as a curve or as a
    // line. With neither set, the pick stays as the base class left it.
    if (ctrl || node) pick.SetCtrlPoint(m_pPiece, m_nPickSize, m_pPickedElement, ctrl, node);
    // The proportional adjustment's third click takes a point of the run only:
    // a point outside it would carry the run the other way round.
    if (m_nStep == 1 && !IsParallelAdjust() && pick.m_nKind == PICK_CTRL_POINT) {
        // Only the list that matches the element's kind is filled, so the search has to follow
        // whichever of node and ctrl was found.
        const bool inRun = node ? IndexOf(m_PickedNodes, node) >= 0 : IndexOf(m_PickedCtrlPoints, ctrl) >= 0;
        if (!inRun) pick.Clear();
    }
    return 1;
}

// Step 2 moves the copies, a picked element narrows the pick to its own points, and otherwise the
// pick is open to border and assistant curve points. Presses and releases also come through here,
// so they act on a pick made at their own position.
int CTParallelModify_P::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(843);
    int hit = 0;
    if (m_nStep == 2) {
        DragTo(flags, pt);
        hit = 1;
    } else if (m_nStep == 1 || m_pPickedElement) {
        PickOnPieceLine(flags, pt);
        hit = m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT;
    } else {
        ScopePick();
        CPickState& state = m_PickState;
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nDetailMask = PD_BORDER_GRADING | PD_BORDER_OTHER | PD_ASSIST_GRADING | PD_ASSIST_OTHER;
        state.m_nPieceKinds = PK_MASK_NODE_CURVES;
        hit = CTKSTool::OnMouseMove(flags, pt) && state.m_Pick.m_nKind == PICK_CTRL_POINT;
    }
    SetPrompt(m_nStep == 0 ? kPromptPiecePoints : kPromptPieceDrag);
    RedrawToolGraphics();
    return hit;
}

// A node wins over a control point, so one hit fills one list. ChooseRun relies on this: it
// expects exactly two entries in one of the lists.
void CTParallelModify_P::AppendHit() {
    const CPickElemRef& elem = m_PickState.m_Pick.m_Elem;
    if (elem.m_pNode) m_PickedNodes.push_back(elem.m_pNode);
    else if (elem.m_pCtrlPoint) m_PickedCtrlPoints.push_back(elem.m_pCtrlPoint);
}

// The step tells what a press means: 0 picks the run's ends, 1 picks the point that moves, 2 ends
// the drag. The first press fixes element, piece and pick size, and the second end normally comes
// from the release. A press at step 1 that hits no point leaves the run as it is.
int CTParallelModify_P::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    int used = 0;
    if (m_nStep == 0 && !m_pPickedElement) {
        if (pick.m_nKind == PICK_CTRL_POINT && (pick.m_Elem.m_pNode || pick.m_Elem.m_pCtrlPoint)) {
            m_pPickedElement = pick.m_Elem.m_pCurve;
            m_pPiece = m_pPickedElement ? m_pPickedElement->GetPattern() : nullptr;
            // The size is fixed here for the whole adjustment: later picks, the inner point test
            // and the drawing all use it.
            m_nPickSize = pick.m_nSize;
            AppendHit();
            used = 1;
        } else {
            Reset();
        }
    } else if (m_nStep == 0) {
        // A release away from the element left one end: this press stands for it.
        used = TakeSecondEnd(flags, pt);
    } else if (m_nStep == 1 && pick.m_nKind == PICK_CTRL_POINT) {
        // The run lists are in run order, so their first and last entries are its ends. The step
        // advances only if the preparation succeeded.
        if (m_PickedNodes.size() >= 2) {
            if (PrepareLineDrag(m_PickedNodes.front(), m_PickedNodes.back(), pick.m_Elem.m_pNode)) m_nStep = 2;
        } else if (m_PickedCtrlPoints.size() >= 2) {
            if (PrepareBorderDrag(m_PickedCtrlPoints.front(), m_PickedCtrlPoints.back(), pick.m_Elem.m_pCtrlPoint))
                m_nStep = 2;
        }
        used = 1;
    } else if (m_nStep == 2) {
        int moveInner = 0;
        // The dialog is told about inner points only if some were collected; a single-point click
        // collects none. Finish reads m_bMoveInner, so it has to be set before that call.
        if (FinalClick(flags, m_InnerPoints.empty() ? 0 : 1, &moveInner)) {
            m_bMoveInner = moveInner;
            Finish();
        } else {
            Reset();
        }
        used = 1;
    }
    Redraw();
    return used;
}

int CTParallelModify_P::OnLButtonUp(UINT flags, CPoint pt) {
    // Later releases, such as the one after the press that chose the moving point, find a step
    // other than 0 and change nothing.
    if (m_nStep != 0 || !m_pPickedElement) return 1;
    OnMouseMove(flags, pt);
    return TakeSecondEnd(flags, pt);
}

// Without a hit nothing is appended, so the first end stays picked and the next press or release
// can still supply the second one.
int CTParallelModify_P::TakeSecondEnd(UINT, CPoint) {
    if (m_PickState.m_Pick.m_nKind != PICK_CTRL_POINT) return 0;
    AppendHit();
    return ChooseRun();
}

// Takes the place of the two end picks. Only the ends of the given run are kept and ChooseRun
// builds the run again from them; nodes are preferred when both lists hold at least two entries.
int CTParallelModify_P::TakeRun(CGPPrimitive* element, int size, const std::vector<CGDCtrlPoint*>& nodes,
                                const std::vector<CGPCtrlPoint*>& points) {
    if (!element || (nodes.size() < 2 && points.size() < 2)) return 0;
    m_pPickedElement = element;
    m_pPiece = element->GetPattern();
    m_nPickSize = size;
    m_PickedNodes.clear();
    m_PickedCtrlPoints.clear();
    if (nodes.size() >= 2) m_PickedNodes = {nodes.front(), nodes.back()};
    else m_PickedCtrlPoints = {points.front(), points.back()};
    return ChooseRun();
}

// Two equal entries mean a click on one point: the drag starts at once with step 2. Two different
// ones become a full run, and step 1 waits for the moving point. Any other count resets the tool
// and returns 0.
int CTParallelModify_P::ChooseRun() {
    auto* curve = dynamic_cast<CGPCurve*>(m_pPickedElement);
    if (m_PickedNodes.size() == 2) {
        CGDCtrlPoint *a = m_PickedNodes[0], *b = m_PickedNodes[1];
        if (a == b) {
            m_bSinglePoint = 1;
            if (PrepareLineDrag(a, a, a)) m_nStep = 2;
        } else {
            std::vector<CGDCtrlPoint*> run;
            BuildLineRun(m_pPickedElement, a, b, &run);
            // The two picked ends are replaced by the whole run; a and b were read out beforehand
            // because the inner point search below still needs them.
            m_PickedNodes = run;
            CollectInnerPoints(m_nPickSize, a->m_pPoint, b->m_pPoint, nullptr);
            m_nStep = 1;
        }
    } else if (m_PickedCtrlPoints.size() == 2) {
        CGPCtrlPoint *a = m_PickedCtrlPoints[0], *b = m_PickedCtrlPoints[1];
        if (a == b) {
            m_bSinglePoint = 1;
            if (PrepareBorderDrag(a, a, a)) m_nStep = 2;
        } else {
            std::vector<CGPCtrlPoint*> run;
            BuildBorderRun(m_pPickedElement, a, b, &run);
            m_PickedCtrlPoints = run;
            // Only the piece's own border gathers inner points here; a run on another curve, such
            // as an inner border, leaves the list empty.
            if (m_pPickedElement->GetKind() == PK_BORDER) CollectInnerPoints(m_nPickSize, a->m_pPoint, b->m_pPoint, curve);
            m_nStep = 1;
        }
    } else {
        Reset();
        return 0;
    }
    Redraw();
    return 1;
}

// On a closed line the order of the ends picks the side: with 5 nodes, 3 to 1 gives 3, 4, 0, 1,
// while 1 to 3 gives 1, 2, 3. On an open line the order does not matter: 3 and 1 also give 1, 2,
// 3. The result is empty if either end is not a node of the line.
void CTParallelModify_P::BuildLineRun(CGPPrimitive* element, CGDCtrlPoint* a, CGDCtrlPoint* b,
                                      std::vector<CGDCtrlPoint*>* out) {
    out->clear();
    auto* curve = dynamic_cast<CGAssistantCurve*>(element);
    CGDPLine* line = curve ? curve->GetLine() : nullptr;
    if (!line) return;
    const std::vector<CGDCtrlPoint*> nodes = LineNodesOf(line);
    int i = IndexOf(nodes, a), j = IndexOf(nodes, b);
    if (i < 0 || j < 0) return;
    if (line->IsClosed()) {
        for (int k = i; k != j; k = (k + 1) % static_cast<int>(nodes.size())) out->push_back(nodes[k]);
        out->push_back(nodes[j]);
    } else {
        for (int k = std::min(i, j); k <= std::max(i, j); ++k) out->push_back(nodes[k]);
    }
}

// Treats the curve as a ring, so the run goes forward from a to b: with 6 points, 4 to 1 gives 4,
// 5, 0, 1 and 1 to 4 gives 1, 2, 3, 4.
void CTParallelModify_P::BuildBorderRun(CGPPrimitive* element, CGPCtrlPoint* a, CGPCtrlPoint* b,
                                        std::vector<CGPCtrlPoint*>* out) {
    out->clear();
    const std::vector<CGPCtrlPoint*> points = CtrlPointsOf(dynamic_cast<CGPCurve*>(element));
    const int i = IndexOf(points, a), j = IndexOf(points, b);
    if (i < 0 || j < 0) return;
    for (int k = i; k != j; k = (k + 1) % static_cast<int>(points.size())) out->push_back(points[k]);
    out->push_back(points[j]);
}

// A point inside a segment gives that segment; a corner gives the two segments that meet there.
// With segments A b C, C D, D E and E A, point b gives A b C and corner C gives A b C D. A curve
// of one segment is returned whole.
std::vector<CGPCtrlPoint*> CTParallelModify_P::SegmentRunAround(CGPCurve* curve, CGPCtrlPoint* point, int* closed) {
    const std::vector<CGPCtrlPoint*> all = CtrlPointsOf(curve);
    int type = 0;
    *closed = 1;
    if (!curve || curve->GetSingleSegmentType(&type)) return all;
    std::vector<std::vector<CGPCtrlPoint*>> segments;
    POSITION stop = nullptr;
    POSITION pos = curve->FindFirstCorner(&stop);
    CCtrlPointList segment;
    while (pos && curve->GetNextSegment(stop, &pos, &segment)) {
        std::vector<CGPCtrlPoint*> part;
        for (POSITION p = segment.GetHeadPosition(); p;) part.push_back(segment.GetNext(p));
        segments.push_back(part);
        segment.RemoveAll();
    }
    std::vector<CGPCtrlPoint*> run;
    const int n = static_cast<int>(segments.size());
    for (int k = 0; k < n; ++k) {
        const std::vector<CGPCtrlPoint*>& s = segments[k];
        if (IndexOf(s, point) < 0) continue;
        // The corner closes the previous segment too, so that segment's last entry is dropped to
        // keep the corner from appearing twice. The index wraps, so the first segment's
        // predecessor is the last one.
        if (point == s.front() && n > 1) {
            const std::vector<CGPCtrlPoint*>& prev = segments[(k + n - 1) % n];
            run.assign(prev.begin(), prev.end() - 1);
            run.insert(run.end(), s.begin(), s.end());
        } else if (point == s.back() && n > 1) {
            const std::vector<CGPCtrlPoint*>& next = segments[(k + 1) % n];
            run = s;
            run.insert(run.end(), next.begin() + 1, next.end());
        } else {
            run = s;
        }
        break;
    }
    *closed = run.size() == all.size() ? 1 : 0;
    return run;
}

// Builds the hidden copy of the whole line and splits the points that will shift into those before
// and those after the moving one. The sources themselves stay untouched until Finish.
bool CTParallelModify_P::PrepareLineDrag(CGDCtrlPoint* a, CGDCtrlPoint* b, CGDCtrlPoint* moving) {
    CGDPLine* line = ElementLine();
    if (!line || !moving) return false;
    const std::vector<CGDCtrlPoint*> nodes = LineNodesOf(line);
    if (a == b) {
        // An end of the line has nothing to move parallel with it; the
        // proportional adjustment turns and scales the line about its other end.
        if (IsParallelAdjust() && (moving == nodes.front() || moving == nodes.back())) {
            Reset();
            return false;
        }
        // A single inner node widens the run to the whole line; the follower loops below then
        // leave out the first and last node.
        a = nodes.front();
        b = nodes.back();
    }
    if (IndexOf(nodes, a) < 0 || IndexOf(nodes, b) < 0 || IndexOf(nodes, moving) < 0) {
        Reset();
        return false;
    }
    std::vector<CGDPPoint*> sources;
    AddLinePoints(&sources, line);
    // The copies must exist before the nodes are copied, since CopyNodesOnCopies sets the new
    // nodes on them, and the FindCounterpart calls below match by place in these two lists.
    MakeWorkingPoints(sources);
    m_pWorkingLine = new CGDPLine(m_pPiece, line->GetColor(), 0);
    CGDCtrlPointList copies;
    CopyNodesOnCopies(line, &copies);
    m_pWorkingLine->SetNodes(copies);
    m_pWorkingLine->SetClosed(line->IsClosed());
    m_pPiece->AddCtrlPoint(m_pWorkingLine);
    m_pWorkingLine->MarkChanged(-1);
    m_pRunStart = FindCounterpart(a->m_pPoint, m_SourcePoints, m_Copies);
    m_pRunEnd = FindCounterpart(b->m_pPoint, m_SourcePoints, m_Copies);
    m_pMovingPoint = FindCounterpart(moving->m_pPoint, m_SourcePoints, m_Copies);
    m_ptMoveRef = m_pMovingPoint->GetPos(m_nPickSize);
    // The indices come from the source's nodes but are used on the working line's, so both must
    // keep the same node order.
    const int ia = IndexOf(nodes, a), ib = IndexOf(nodes, b), im = IndexOf(nodes, moving);
    const std::vector<CGDCtrlPoint*> work = LineNodesOf(m_pWorkingLine);
    m_FollowersBefore.clear();
    m_FollowersAfter.clear();
    // The line's first and last nodes stay put unless one is the moving point itself. On an open
    // line with nodes 0 to 5, a run of 1 to 4 moving 3 takes 1 and 2 here and 4 below; a run of 0
    // to 5 moving 2 takes 1 here and 3 and 4 below.
    if (ia != im)
        for (int k = ia == 0 ? 1 : ia; k < im && k >= 0; ++k) AddPointOnce(&m_FollowersBefore, work[k]->m_pPoint);
    if (im != ib) {
        for (int k = im + 1; k < ib; ++k) AddPointOnce(&m_FollowersAfter, work[k]->m_pPoint);
        if (ib != static_cast<int>(work.size()) - 1) AddPointOnce(&m_FollowersAfter, work[ib]->m_pPoint);
    }
    return true;
}

// Does for a border what PrepareLineDrag does for a line, but has to build the working line's
// nodes from control points. A single click on either end of a curve with just one segment is
// refused and resets the tool.
bool CTParallelModify_P::PrepareBorderDrag(CGPCtrlPoint* a, CGPCtrlPoint* b, CGPCtrlPoint* moving) {
    auto* curve = dynamic_cast<CGPCurve*>(m_pPickedElement);
    if (!curve || !moving) return false;
    const std::vector<CGPCtrlPoint*> all = CtrlPointsOf(curve);
    int type = 0;
    if (a == b && curve->GetSingleSegmentType(&type) && (moving == all.front() || moving == all.back())) {
        Reset();
        return false;
    }
    std::vector<CGPCtrlPoint*> run;
    int closed = 1;
    if (a == b) {
        run = SegmentRunAround(curve, moving, &closed);
        if (run.empty()) return false;
        a = run.front();
        b = run.back();
    } else {
        // The whole curve is copied even though only part of it shifts, so the working line also
        // shows the points that stand still.
        run = all;
    }
    std::vector<CGDPPoint*> sources;
    // Tangent points are copied along with the curve points, each once, because neighbouring
    // control points may share them and a shared point must have a single copy.
    for (CGPCtrlPoint* p : run) {
        AddPointOnce(&sources, p->m_pPoint);
        AddPointOnce(&sources, p->m_pStartTangent);
        AddPointOnce(&sources, p->m_pEndTangent);
    }
    MakeWorkingPoints(sources);
    CGDCtrlPointList nodes;
    std::vector<CGDCtrlPoint*> work;
    for (CGPCtrlPoint* p : run) {
        auto* node = new CGDCtrlPoint();
        // Both curve types become curve nodes and arcs stay arcs; every remaining type becomes a
        // corner.
        node->m_nType = (p->m_nType == CPT_CURVE || p->m_nType == CPT_FREE_CURVE) ? NODE_CURVE
                        : p->m_nType == CPT_ARC                                   ? NODE_ARC
                                                                                  : NODE_CORNER;
        node->m_nGrading = p->m_bGrading;
        // The grading point's section bits go with it, so the working line
        // refits its sections as the border does.
        node->m_nSectionMode = p->m_nFlagB;
        node->m_pPoint = FindCounterpart(p->m_pPoint, m_SourcePoints, m_Copies);
        node->m_pStartTangent = FindCounterpart(p->m_pStartTangent, m_SourcePoints, m_Copies);
        node->m_pEndTangent = FindCounterpart(p->m_pEndTangent, m_SourcePoints, m_Copies);
        nodes.AddTail(node);
        work.push_back(node);
    }
    m_pWorkingLine = new CGDPLine(m_pPiece, g_LineColor, 0);
    m_pPiece->AddCtrlPoint(m_pWorkingLine);
    m_pWorkingLine->SetNodes(nodes);
    m_pWorkingLine->SetClosed(closed);
    m_pWorkingLine->MarkChanged(-1);
    m_pRunStart = FindCounterpart(a->m_pPoint, m_SourcePoints, m_Copies);
    m_pRunEnd = FindCounterpart(b->m_pPoint, m_SourcePoints, m_Copies);
    m_pMovingPoint = FindCounterpart(moving->m_pPoint, m_SourcePoints, m_Copies);
    m_ptMoveRef = m_pMovingPoint->GetPos(m_nPickSize);
    const int n = static_cast<int>(work.size());
    const int ia = IndexOf(run, a), ib = IndexOf(run, b), im = IndexOf(run, moving);
    if (ia < 0 || ib < 0 || im < 0) {
        Reset();
        return false;
    }
    m_FollowersBefore.clear();
    m_FollowersAfter.clear();
    // The walk wraps around the ring, and unlike on a line the run's ends shift too. With 8
    // points, a run of 6 to 1 moving 7 takes 6 here, then 0 and 1 below.
    if (ia != im)
        for (int k = ia; k != im; k = (k + 1) % n) AddPointOnce(&m_FollowersBefore, work[k]->m_pPoint);
    if (im != ib) {
        for (int k = (im + 1) % n; k != ib; k = (k + 1) % n) AddPointOnce(&m_FollowersAfter, work[k]->m_pPoint);
        AddPointOnce(&m_FollowersAfter, work[ib]->m_pPoint);
    }
    return true;
}

// Cuts the part between the two ends out of the element's polyline, closes it with the chord and
// keeps the points that fall within. The test is made in the pick size alone; Finish then moves
// the chosen points in every size.
void CTParallelModify_P::CollectInnerPoints(int size, CGDPPoint* first, CGDPPoint* last, const CGPCurve* curve) {
    m_InnerPoints.clear();
    if (!first || !last || first == last || !m_pPiece) return;
    const int u = StyleUnitsPerMM();
    CPointList polyline;
    bool closedLine = true;
    CGDPLine* own = ElementLine();
    if (curve) const_cast<CGPCurve*>(curve)->GetPolyline(size, &polyline);
    else if (own) {
        own->BuildSizePolyline(size, &polyline);
        closedLine = own->IsClosed() != 0;
    } else {
        return;
    }
    const CPoint a = first->GetPos(size), b = last->GetPos(size);
    CPointList part;
    if (closedLine) ExtractClosedPartCCW(u, polyline, a.x, a.y, b.x, b.y, part);
    else ExtractOpenPart(u, polyline, a.x, a.y, b.x, b.y, part);
    RemoveDuplicatePointsOpen(part);
    // Fewer than three distinct points enclose nothing, so a straight stretch with no points in
    // between collects none.
    if (part.GetCount() < 3) return;
    if (part.GetTail() != part.GetHead()) part.AddTail(part.GetHead());
    // The area is signed by the direction of travel, hence the absolute value. With 10 units per
    // mm, a region below 100 square units is ignored.
    if (std::abs(PolygonSignedArea(part)) < static_cast<double>(u) * u) return;
    // A point without a position in this size is passed over before GetPos is called. AddPointOnce
    // keeps a point shared by several elements from being listed, and later shifted, more than
    // once.
    auto test = [&](CGDPPoint* p) {
        if (p && size < p->GetPosCount() && PointInPolygon(p->GetPos(size), part) >= 0) AddPointOnce(&m_InnerPoints, p);
    };
    // A line is judged point by point, so one that crosses the chord gives only its points within
    // the region. A null element fails both casts and is dropped by test.
    auto testElement = [&](CGDPPrimitive* element) {
        if (auto* line = dynamic_cast<CGDPLine*>(element)) {
            std::vector<CGDPPoint*> points;
            AddLinePoints(&points, line);
            for (CGDPPoint* p : points) test(p);
        } else {
            test(dynamic_cast<CGDPPoint*>(element));
        }
    };
    for (POSITION pos = m_pPiece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* primitive = m_pPiece->GetNextPrimitive(pos);
        // The picked element's own points are moved through the working copy, so they are not
        // candidates here.
        if (primitive == m_pPickedElement) continue;
        switch (primitive->GetKind()) {
        case PK_DRILL_HOLE:
        case PK_BUTTONHOLE:
            // A hole row's anchor: its design point or the line it stands on.
            if (auto* row = dynamic_cast<CGHoleRow*>(primitive)) testElement(row->GetAnchor());
            break;
        case PK_TEXT:
            if (auto* text = dynamic_cast<CGPatternText*>(primitive)) test(text->GetAnchor());
            break;
        case PK_POINT_MARK:
            if (auto* mark = dynamic_cast<CGPointMark*>(primitive)) test(mark->GetPoint());
            break;
        case PK_ASSISTANT_CURVE:
            if (auto* assistant = dynamic_cast<CGAssistantCurve*>(primitive)) testElement(assistant->GetLine());
            break;
        default:
            break;
        }
    }
}

// Finds what has to travel with the moved points so that darts and pleats keep their shape. One
// moved end is enough to bring in the whole dart. Points already in `moved` are left out, since
// the run itself places them.
void CTParallelModify_P::CollectDartPleatPoints(CGPCurve* border, const std::vector<CGDPPoint*>& moved,
                                                std::vector<CGDPPoint*>* out) {
    out->clear();
    if (!border || moved.empty()) return;
    CGPattern* piece = border->GetPattern();
    auto add = [&](CGDPPoint* p) {
        if (p && !HasPoint(moved, p)) AddPointOnce(out, p);
    };
    auto addLine = [&](const CGDPLine* line) {
        std::vector<CGDPPoint*> points;
        AddLinePoints(&points, line);
        for (CGDPPoint* p : points) add(p);
    };
    for (POSITION pos = piece ? piece->GetFirstPrimitivePosition() : nullptr; pos;) {
        CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
        if (primitive->GetKind() == PK_DART && primitive->GetSubKind() == 1) {
            auto* dart = dynamic_cast<CGVDartBase*>(primitive);
            CVDartParams params;
            if (dart) dart->GetParams(&params);
            // The dart must stand on this very border; sharing a point with it is not enough.
            if (dart && params.border == border && (HasPoint(moved, params.legStart) || HasPoint(moved, params.legEnd))) {
                add(params.legStart);
                add(params.legEnd);
                add(params.apex);
                addLine(params.dartLine);
            }
        } else if (primitive->GetKind() == PK_DART && primitive->GetSubKind() == 4) {
            auto* dart = dynamic_cast<CGTaperedDartBase*>(primitive);
            CTaperedDartParams params;
            if (dart) dart->GetParams(&params);
            if (dart && params.border == border &&
                (HasPoint(moved, params.mouthStart) || HasPoint(moved, params.mouthEnd))) {
                for (CGDPPoint* p : {params.mouthStart, params.mouthEnd, params.waistPoint, params.tipPoint}) add(p);
                addLine(params.upperLine);
                addLine(params.lowerLine);
            }
        } else if (primitive->GetKind() == PK_PLEAT && (primitive->GetSubKind() == 1 || primitive->GetSubKind() == 2)) {
            auto* pleat = dynamic_cast<CGPleat*>(primitive);
            if (!pleat) continue;
            CPleatParams params;
            pleat->GetParams(&params);
            // One moved end on this side brings the side's other end along. The opposite side's
            // ends and the pleat line follow only if GetParam is not zero.
            auto carry = [&](CGPCurve* side, CGDPPoint* s1, CGDPPoint* e1, CGDPPoint* s2, CGDPPoint* e2) {
                if (side != border || !(HasPoint(moved, s1) || HasPoint(moved, e1))) return;
                add(s1);
                add(e1);
                if (pleat->GetParam()) {
                    add(s2);
                    add(e2);
                    addLine(params.pleatLine);
                }
            };
            carry(params.firstBorder, params.lineStart1, params.lineEnd1, params.lineStart2, params.lineEnd2);
            // The same rule seen from the other side, with the two pairs of ends swapped. If both
            // sides lie on this border, both calls can apply, and `add` still lists each point
            // once.
            carry(params.secondBorder, params.lineStart2, params.lineEnd2, params.lineStart1, params.lineEnd1);
        }
    }
}

// Returns source points, not copies. For a run on an assistant curve the list is empty, because
// only control points are read; Finish covers that case by also checking m_SourcePoints.
std::vector<CGDPPoint*> CTParallelModify_P::MovedPoints() const {
    std::vector<CGDPPoint*> moved;
    if (m_bSinglePoint) {
        // The lists are given in reverse order to get from the copy back to its source point.
        AddPointOnce(&moved, FindCounterpart(m_pMovingPoint, m_Copies, m_SourcePoints));
        return moved;
    }
    for (CGPCtrlPoint* p : m_PickedCtrlPoints) AddPointOnce(&moved, p->m_pPoint);
    return moved;
}

// Each update starts again from the source positions, so offsets do not add up: dragging to 5 and
// then to 8 shifts the run by 8, not 13. The moving point goes before the followers, because their
// offset is taken from it.
void CTParallelModify_P::ApplyMove(int x, int y) {
    if (!m_pWorkingLine || !m_pMovingPoint) return;
    RestoreCopies();
    MovePoint(m_pMovingPoint, m_nPickSize, x, y);
    std::vector<CGDPPoint*> followers = m_FollowersBefore;
    followers.insert(followers.end(), m_FollowersAfter.begin(), m_FollowersAfter.end());
    MoveFollowers(followers);
    m_pWorkingLine->MarkChanged(-1);
}

// The order matters: the seam line is captured before any point moves, dart and pleat points
// shift, the copies' positions are written back, inner points shift, and only then does the seam
// line follow.
void CTParallelModify_P::Finish() {
    CGPattern* piece = m_pPiece;
    auto* curve = dynamic_cast<CGPCurve*>(m_pPickedElement);
    const auto moveBy = [&](CGDPPoint* p) {
        // Each size has its own offset; sizes that either the point or the offset list lacks are
        // left alone.
        for (int s = 0; s < p->GetPosCount() && s < static_cast<int>(m_Offsets.size()); ++s) {
            const CPoint at = p->GetPos(s);
            p->SetPos(s, at.x + m_Offsets[s].x, at.y + m_Offsets[s].y);
        }
        piece->UpdateCtrlPoint(p);
    };
    // A border drawn again as a seam line keeps its copy: the copy follows
    // the moved points in every size rather than being dropped.
    CSeamLineFollower seamLine;
    if (piece && curve) {
        seamLine.Capture(curve);
        std::vector<CGDPPoint*> carried;
        // Points that are also source points are skipped in the loop below, because WriteBack
        // gives them their positions from the copies.
        CollectDartPleatPoints(curve, MovedPoints(), &carried);
        for (CGDPPoint* p : carried)
            if (!HasPoint(m_SourcePoints, p)) moveBy(p);
    }
    WriteBack();
    // WriteBack has already placed the source points, so shifting one again here would move it
    // twice: with an offset of 10 it would end up at 20.
    if (piece && m_bMoveInner) {
        const std::vector<CGDPPoint*> moved = MovedPoints();
        for (CGDPPoint* p : m_InnerPoints)
            if (!HasPoint(moved, p) && !HasPoint(m_SourcePoints, p)) moveBy(p);
    }
    seamLine.Follow();
    // A list of its own keeps the source points at hand for the updates after the working line has
    // been removed.
    std::vector<CGDPPoint*> sources = m_SourcePoints;
    RemoveWorkingLine(&m_pWorkingLine);
    if (piece) {
        for (CGDPPoint* p : sources) piece->UpdateCtrlPoint(p);
        // ElementLine reads m_pPickedElement, so the element may be cleared only after this
        // update.
        if (curve) piece->UpdatePrimitive(curve, 1);
        else if (CGDPLine* line = ElementLine()) piece->UpdateCtrlPoint(line);
    }
    // The entry pushed when the drag began is the finished adjustment's.
    m_bUndoSaved = 0;
    m_pPickedElement = nullptr;
    CTKSTool::Finish();
    // Must come after m_bUndoSaved is cleared: Reset goes through DiscardWorkingLine, which can
    // take the drag's own undo entry back.
    Reset();
    Redraw();
}

std::vector<CGDPPoint*> CTParallelModify_P::WorkingRunPoints() const {
    const std::vector<CGDCtrlPoint*> nodes = LineNodesOf(m_pWorkingLine);
    std::vector<CGDPPoint*> out;
    if (nodes.empty()) return out;
    std::size_t i = 0;
    while (i < nodes.size() && nodes[i]->m_pPoint != m_pRunStart) ++i;
    // If the run start is not among the nodes, the walk begins at the first node.
    if (i == nodes.size()) i = 0;
    // Forward to the run end, across the start of a closed line.
    const bool closed = m_pWorkingLine->IsClosed() != 0;
    // Counting the nodes bounds the walk to one round even if the run end is never met. On a
    // closed line of 5 nodes, a start at 3 and an end at 0 give 3, 4, 0; an open line stops at its
    // last node.
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        CGDPPoint* p = nodes[i]->m_pPoint;
        AddPointOnce(&out, p);
        if (p == m_pRunEnd) break;
        if (++i == nodes.size()) {
            if (!closed) break;
            i = 0;
        }
    }
    return out;
}

void CTParallelModify_P::Draw(CDC* dc) {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        if (m_pPickedElement) {
            // With one end picked, a band runs from it to the pick position, so it follows the
            // picked place rather than the raw mouse position.
            CGDPPoint* first = !m_PickedNodes.empty()          ? m_PickedNodes.front()->m_pPoint
                               : !m_PickedCtrlPoints.empty() ? m_PickedCtrlPoints.front()->m_pPoint
                                                             : nullptr;
            if (first) {
                CPointList band;
                band.AddTail(first->GetPos(m_nPickSize));
                band.AddTail(pick.m_pt);
                DrawPointList(m_pPiece, dc, band, 2, ToolLineWidth(), g_MarkColor1);
            }
        }
        CTKSTool::Draw(dc);
        return;
    }
    auto dot = [&](const CGDPPoint* p) {
        if (!p) return;
        const CPoint at = p->GetPos(m_nPickSize);
        DrawDotMark(m_pPiece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize);
    };
    CGStyle* style = GetStyle();
    if (!style || !m_pPiece) return;
    const CPlacement placement = m_pPiece->GetPlacement();
    const CViewTransform view = m_pPiece->GetPlacedView(style->GetViewScale());
    if (m_nStep == 1) {
        // The run's nodes or control points by their own marks.
        if (m_PickedNodes.size() >= 2)
            for (CGDCtrlPoint* node : m_PickedNodes) node->Draw(dc, m_nPickSize, placement, g_MarkColor1, view);
        if (m_PickedCtrlPoints.size() >= 2)
            for (CGPCtrlPoint* point : m_PickedCtrlPoints) point->Draw(dc, m_nPickSize, placement, g_MarkColor1, view);
        CTKSTool::Draw(dc);
        return;
    }
    // Draws the copy in its present state, while the element itself still has its old positions
    // until Finish.
    if (m_pWorkingLine) m_pWorkingLine->DrawPlacedWithNodes(m_nPickSize, dc, placement, g_MarkColor1, view);
    // Every node of the run, its fixed ends and the moving point too.
    for (CGDPPoint* p : WorkingRunPoints()) dot(p);
    CTKSTool::Draw(dc);
    DrawAxisLockLine(dc);
}
