/*
 * Holds a pleat's points and hands out its hatch strokes from a cache, laying them again only when
 * the points or the request's key have changed. SetPoints replaces the points and marks the record
 * dirty. GetHatchLines lets Serve judge the request, refreshes or empties the stored lists as
 * told, and then fills the caller's lists from them. Knife and box pleats share that decision and
 * differ in their points, their lists and the laying routine.
 */
#include "legacy/pieces/OldPleatShape.h"

#include "geometry/PointBounds.h"

COldPleatShapeBase::EServe COldPleatShapeBase::Serve(int count, int spacing, int offset) {
    // The key is stored with its spacing of 0, so a return to the earlier spacing builds again:
    // after strokes for (5, 10, 0) and a request (5, 0, 0), the request (5, 10, 0) compares 10
    // with 0 and rebuilds.
    if (spacing == 0) {
        m_nCount = count;
        m_nSpacing = 0;
        m_nOffset = offset;
        return EServe::Empty;
    }
    if (!m_nDirty && count == m_nCount && spacing == m_nSpacing && offset == m_nOffset) return EServe::Cached;
    m_nCount = count;
    m_nSpacing = spacing;
    m_nOffset = offset;
    // Cleared before a stroke is laid, so a caller told Rebuild must fill its lists at once; the
    // same request next time is answered as Cached.
    m_nDirty = 0;
    ++m_nBuilds;
    return EServe::Rebuild;
}

namespace {

template <int N>
void PointsFromInts(const int (&xy)[2 * N], CPoint (&p)[N]) {
    for (int i = 0; i < N; ++i) p[i] = CPoint(xy[2 * i], xy[2 * i + 1]);
}

void Append(CPointList& to, const CPointList& from) {
    for (const CPoint& p : from) to.AddTail(p);
}

}  // namespace

// ---- Knife pleat.

void COldPleatShape::SetPoints(const int (&xy)[16]) {
    CPoint p[8];
    PointsFromInts<8>(xy, p);
    SetPoints(p);
}

void COldPleatShape::SetPoints(const CPoint (&p)[8]) {
    for (int i = 0; i < 8; ++i) m_points[i] = p[i];
    m_starts.RemoveAll();
    m_ends.RemoveAll();
    PointsChanged();
}

CRect COldPleatShape::GetBounds() const { return BoundsOfPoints(m_points, 8); }

CRect COldPleatShape::GetRotatedBounds(CPoint centre, double sine, double cosine) const {
    return TurnedBoundsOfPoints(m_points, 8, centre.x, centre.y, sine, cosine);
}

void COldPleatShape::GetHatchLines(int count, int spacing, int offset, int side, CPointList& starts,
                                   CPointList& ends) {
    starts.RemoveAll();
    ends.RemoveAll();
    switch (Serve(count, spacing, offset)) {
    case EServe::Empty:
        m_starts.RemoveAll();
        m_ends.RemoveAll();
        return;
    case EServe::Rebuild:
        // Stored only on a rebuild, so GetSide names the side the cached strokes were laid for.
        m_nSide = side;
        LayKnifeHatch(m_points, side, count, spacing, offset, kGreatest, m_starts, m_ends);
        break;
    case EServe::Cached: break;
    }
    Append(starts, m_starts);
    Append(ends, m_ends);
}

// ---- Box pleat.

void COldBoxPleatShape::SetPoints(const int (&xy)[20]) {
    CPoint p[10];
    PointsFromInts<10>(xy, p);
    SetPoints(p);
}

void COldBoxPleatShape::SetPoints(const CPoint (&p)[10]) {
    for (int i = 0; i < 10; ++i) m_points[i] = p[i];
    for (CPointList& l : m_lists) l.RemoveAll();
    PointsChanged();
}

CRect COldBoxPleatShape::GetBounds() const { return BoundsOfPoints(m_points, 10); }

CRect COldBoxPleatShape::GetRotatedBounds(CPoint centre, double sine, double cosine) const {
    return TurnedBoundsOfPoints(m_points, 10, centre.x, centre.y, sine, cosine);
}

void COldBoxPleatShape::GetHatchLines(int count, int spacing, int offset, int side, CPointList& firstStarts,
                                      CPointList& firstEnds, CPointList& secondStarts, CPointList& secondEnds) {
    // Same order as m_lists, so the closing loop can pair the two by index.
    CPointList* out[4] = {&firstStarts, &firstEnds, &secondStarts, &secondEnds};
    for (CPointList* l : out) l->RemoveAll();
    switch (Serve(count, spacing, offset)) {
    case EServe::Empty:
        for (CPointList& l : m_lists) l.RemoveAll();
        return;
    case EServe::Rebuild: {
        m_nSide = side;
        CPoint x;
        LayBoxHatch(m_points, side, count, spacing, offset, kGreatest, m_lists[0], m_lists[1], m_lists[2],
                    m_lists[3], x);
        break;
    }
    case EServe::Cached: break;
    }
    for (int i = 0; i < 4; ++i) Append(*out[i], m_lists[i]);
}
