// The display list of the free smooth curve (kind 26): its queries and its
// drawing. The list holds the curve's points and the spline points (code 100)
// between them, in curve order.
#include "legacy/early/EarlyDisplay.h"
#include "legacy/early/EarlyDrawSupport.h"
#include "legacy/early/EarlyKinds.h"

// The walk ends after count nodes or at a null link, whichever comes first, so an empty list gives
// an empty vector.
std::vector<CPoint> COldEarlyCurve26::GetDisplayPoints() const {
    std::vector<CPoint> out;
    const COldCurveNode* p = m_display.head;
    for (int i = 0; i < m_display.count && p; ++i, p = p->next) out.emplace_back(p->x, p->y);
    return out;
}

// Walks both lists in step: d moves over each display node, while point moves on only when d is
// not a spline point. For a display list P0, s, s, P1, reaching P1 takes three steps of d and one
// of point.
COldCurveNode* COldEarlyCurve26::DisplayNodeToPoint(const COldCurveNode* displayNode) const {
    if (!displayNode) return nullptr;
    COldCurveNode* point = m_nodes.head;
    while (point && !point->IsPoint() && point != m_nodes.head->previous) point = point->next;
    const COldCurveNode* d = m_display.head;
    for (int i = 0; i < m_display.count && d && point && d != displayNode; ++i) {
        d = d->next;
        if (d->Code() == kOldIntermediate) continue;
        point = NextPoint(point);
    }
    // The paired point counts only if its coordinates agree too. Otherwise the curve is searched
    // for a node with the same position and kindWord, and the first match wins.
    if (point && d == displayNode && point->x == displayNode->x && point->y == displayNode->y) return point;
    COldCurveNode* p = m_nodes.head;
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next)
        if (p->x == displayNode->x && p->y == displayNode->y && p->kindWord == displayNode->kindWord) return p;
    return nullptr;
}

int COldEarlyCurve26::NearestOnDisplayList(const COldEarlySize*, int x, int y, double tolerance,
                                           COldCurveNode** node, int* outX, int* outY) const {
    if (m_display.IsEmpty()) return 0;
    return HitEarlyNodeList(&m_display, false, x, y, tolerance, node, outX, outY);
}

int COldEarlyCurve26::HitDisplayList(int x, int y, double tolerance, COldCurveNode** point, int* outX,
                                     int* outY) const {
    COldCurveNode* found = nullptr;
    if (!NearestOnDisplayList(EarlySizeAt(0), x, y, tolerance, &found, outX, outY) || !found) return 0;
    // A hit on a spline point moves back to the curve point that starts its span. The walk stops
    // at the head so that it can't wrap round to the end of the list.
    for (int i = 0; i < m_display.count && found->Code() == kOldIntermediate && found != m_display.head; ++i)
        found = found->previous;
    if (point) *point = DisplayNodeToPoint(found);
    return 1;
}

void COldEarlyCurve26::DrawDisplayList(CDC& dc, const CViewTransform& view, EDisplayForm form) const {
    using namespace early_draw;
    dc.SaveDC();
    dc.SetBkColor(kWhite);
    // XOR drawing is its own inverse: the same form drawn again over the same pixels removes the
    // line.
    const bool xorForm = form != kCopy;
    const int oldRop = xorForm ? dc.SetROP2(R2_XORPEN) : 0;
    if (g_EarlyShowSmooth && !m_display.IsEmpty()) {
        const COLORREF colour = form == kXorPink ? RGB(255, 64, 128) : RGB(255, 64, 0);
        CPenScope pen(dc, PS_SOLID, colour, true);
        const std::vector<CPoint> pts = CacheOnScreen(m_display, view);
        dc.Polyline(pts.data(), static_cast<int>(pts.size()));
    }
    if (xorForm && oldRop) dc.SetROP2(oldRop);
    dc.RestoreDC(-1);
}
