/*
 * Moves one graded corner in the sizes other than the base size, working from the graded points on
 * either side of it. A mouse move sets the pick filters and discards a pick on an element with too
 * few grading points; a left press repeats that move at the click position, looks up the two
 * neighbours, places the corner and then updates the element. ElementPoints gives the hover check
 * and the neighbour search the same view of borders and assistant curves. The class adds no state
 * of its own, so a click is a complete action.
 */
#include "tools/drafting/ParallelPoint.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kCursor = 666;
// Sides closer than this to one line have no useful crossing.
const double kParallelSine = std::sin(0.05235987755983334);

// The element's control points (or its line's nodes) in order as design
// points with their grading flags; false for an element of another kind.
bool ElementPoints(const CGPPrimitive* element, std::vector<CGDPPoint*>* points, std::vector<int>* grading,
                   std::vector<const void*>* keys) {
    // The three lists run in parallel: entry i of each describes the same control point or node.
    // They are emptied first, so a false return leaves them empty.
    points->clear();
    grading->clear();
    keys->clear();
    if (!element) return false;
    const int kind = element->GetKind();
    if (kind == PK_BORDER || kind == PK_INNER_BORDER) {
        const auto* curve = dynamic_cast<const CGPCurve*>(element);
        if (!curve) return false;
        CCtrlPointList list;
        curve->CopyCtrlPoints(&list);
        for (CGPCtrlPoint* cp : list) {
            points->push_back(cp->m_pPoint);
            grading->push_back(cp->m_bGrading);
            // The key is the control point itself, not its design point, because
            // FindNeighbourGradingPoints looks up the picked object by address.
            keys->push_back(cp);
        }
        return true;
    }
    if (kind == PK_ASSISTANT_CURVE) {
        const CGDPLine* line = static_cast<const CGAssistantCurve*>(element)->GetLine();
        if (!line) return false;
        CGDCtrlPointList list;
        line->GetNodes(&list);
        for (CGDCtrlPoint* node : list) {
            points->push_back(node->m_pPoint);
            grading->push_back(node->m_nGrading);
            keys->push_back(node);
        }
        return true;
    }
    return false;
}

}  // namespace

CTParallelPoint::CTParallelPoint() = default;

int CTParallelPoint::CountGradingPoints(const CGPPrimitive* element) {
    std::vector<CGDPPoint*> points;
    std::vector<int> grading;
    std::vector<const void*> keys;
    if (!ElementPoints(element, &points, &grading, &keys)) return 0;
    int count = 0;
    for (int g : grading) count += g ? 1 : 0;
    return count;
}

int CTParallelPoint::FindNeighbourGradingPoints(const CPickElemRef& ref, CGDPPoint** previous, CGDPPoint** next) {
    *previous = *next = nullptr;
    std::vector<CGDPPoint*> points;
    std::vector<int> grading;
    std::vector<const void*> keys;
    if (!ElementPoints(ref.m_pCurve, &points, &grading, &keys)) return 0;
    const void* picked = ref.m_pNode ? static_cast<const void*>(ref.m_pNode) : static_cast<const void*>(ref.m_pCtrlPoint);
    const int n = static_cast<int>(keys.size());
    int at = -1;
    for (int i = 0; i < n && at < 0; ++i)
        if (keys[static_cast<std::size_t>(i)] == picked) at = i;
    if (at < 0) return 0;
    // Both walks treat the element as a ring and stop when they come back.
    auto walk = [&](int step) -> CGDPPoint* {
        // Adding n keeps the index from going negative: with 5 points and at = 0, step -1 gives (0
        // - 1 + 5) % 5 = 4. If the element has a single other grading point, both walks return it,
        // and PlaceCornerInSizes then refuses because p == n.
        for (int i = (at + step + n) % n; i != at; i = (i + step + n) % n)
            if (grading[static_cast<std::size_t>(i)]) return points[static_cast<std::size_t>(i)];
        return nullptr;
    };
    *next = walk(1);
    *previous = walk(-1);
    return *previous && *next ? 1 : 0;
}

int CTParallelPoint::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursor);
    CGStyle* style = GetStyle();
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_BORDER_GRADING | PD_ASSIST_GRADING;
    m_PickState.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER | PK_ASSISTANT_CURVE;
    m_PickState.m_nSizeFilter = style ? style->GetBaseSizeIndex() : -1;
    m_PickState.m_pPieceFilter = nullptr;
    int result = CTKSTool::OnMouseMove(flags, pt);
    CPickInfo& pick = m_PickState.m_Pick;
    CGPPrimitive* element = pick.m_Elem.m_pCurve ? pick.m_Elem.m_pCurve : pick.m_pHost;
    // Three is the least that gives a corner two different neighbours, so a pick on an element
    // with fewer is dropped before it can be clicked.
    if (result && element && CountGradingPoints(element) < 3) {
        pick.Clear();
        result = 0;
    }
    RedrawToolGraphics();
    return result;
}

int CTParallelPoint::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind != PICK_CTRL_POINT) return 0;
    CGDPPoint* corner = pick.m_Elem.GetDesignPoint();
    CGDPPoint* previous = nullptr;
    CGDPPoint* next = nullptr;
    // The result can be ignored: a neighbour that was not found stays null, and PlaceCornerInSizes
    // returns 0 for a null point before it saves an undo entry.
    FindNeighbourGradingPoints(pick.m_Elem, &previous, &next);
    if (PlaceCornerInSizes(pick.m_Elem.m_pCurve, previous, corner, next)) {
        CSelItem item;
        item.m_pPoint = corner;
        item.m_pElement = pick.m_Elem.m_pCurve;
        item.m_pCtrlPoint = pick.m_Elem.m_pCtrlPoint;
        item.m_pNode = pick.m_Elem.m_pNode;
        if (pick.m_Elem.m_pNode)
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_Elem.m_pCurve)) item.m_pLine = curve->GetLine();
        CGStyle* style = GetStyle();
        item.m_nSize = style ? style->GetBaseSizeIndex() : 0;
        UpdatePickedElement(item);
        Redraw();
    }
    return 0;
}

// Shifts each side by the movement of its neighbour and crosses the two. With p (0,0), c (0,100),
// n (100,100) in the base size and p (-10,0), n (100,120) in another, the sides become x = -10 and
// y = 120, so c goes to (-10,120). Sizes don't depend on one another, since the unchanged base
// size is the reference for all.
int CTParallelPoint::PlaceCornerInSizes(CGPPrimitive*, CGDPPoint* p, CGDPPoint* c, CGDPPoint* n) {
    CGStyle* style = GetStyle();
    if (!style || !p || !c || !n || p == c || c == n || p == n) return 0;
    SaveUndo();
    const int b = style->GetBaseSizeIndex();
    const CPoint pb = p->GetPos(b), cb = c->GetPos(b), nb = n->GetPos(b);
    int placed = 0;
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        if (s == b) continue;
        const CPoint ps = p->GetPos(s), ns = n->GetPos(s);
        const CSize dp = ps - pb, dn = ns - nb;
        const CPoint a1 = ps, b1 = cb + dp, a2 = ns, b2 = cb + dn;
        // A side without length has no direction, and neighbours that coincide span no corner;
        // such a size keeps its present corner.
        if (a1 == b1 || a2 == b2 || a1 == a2) continue;
        double cosA = 0.0, sinA = 0.0;
        AngleCosSin(a1, b1, a2, b2, cosA, sinA);
        CPoint cs;
        if (std::fabs(sinA) >= kParallelSine) {
            IntersectLinesRef(a1, b1, b2, a2, cs);
        } else {
            // Nearly parallel sides would cross far away or nowhere, so the corner divides the
            // line between the neighbours as its base-size side lengths do: 30 and 10 give t =
            // 0.75.
            double l1 = 0.0, l2 = 0.0;
            PointDistanceEx(pb, cb, l1);
            PointDistanceEx(cb, nb, l2);
            const double t = l1 + l2 > 0.0 ? l1 / (l1 + l2) : 0.0;
            cs = PointAtFraction(ps.x, ps.y, ns.x, ns.y, t);
        }
        c->SetPos(s, cs.x, cs.y);
        ++placed;
    }
    // A corner that was placed in no size leaves no undo entry behind.
    if (!placed) DropUndo();
    return placed ? 1 : 0;
}

void CTParallelPoint::Cancel() {
    Reset();
    Redraw();
}

void CTParallelPoint::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

int CTParallelPoint::UndoStep() {
    Cancel();
    return 1;
}
