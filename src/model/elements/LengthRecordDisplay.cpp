// The display of length records: each item's dimension (the measured path
// moved sideways by its offset) and label box in the base size, the label
// texts, the bounds and the hit tests where the items lie in the work area.
#include "model/elements/GLengthRecord.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/Placement.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "geometry/TextMeasure.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/CurrentUnits.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <cmath>
#include <cstdlib>

namespace {

// a + |length| * (b - a) / |b - a|, rounded; false when b lies on a, which
// gives no direction.
bool PointTowardsAtLength(const CPoint& a, const CPoint& b, int length, CPoint* out) {
    // The sign of length is dropped, so b alone decides the side. With a = (0,0), b = (0,50) and
    // length -200, d is 50, f is 4 and the result is (0,200). The callers may pass one point as
    // both b and out, as the middle end R does: both coordinates are computed before out is
    // written.
    double d = 0.0;
    PointDistanceEx(a, b, d);
    if (d == 0.0) return false;
    const double f = std::abs(static_cast<double>(length)) / d;
    *out = CPoint(RoundClamp(a.x + f * (static_cast<double>(b.x) - a.x)),
                  RoundClamp(a.y + f * (static_cast<double>(b.y) - a.y)));
    return true;
}

// A quarter turn about c: sine +1 turns +x towards +y.
CPoint QuarterTurn(CPoint p, const CPoint& c, double sine) {
    // A cosine of 0 makes the turn exactly a quarter, and p is a copy, so the caller's point stays
    // as it was.
    RotatePointInPlace(p, c, sine, 0.0);
    return p;
}

// The point at half the list's length; with its segment start when it falls
// inside a segment.
CPoint MiddleOf(const CPointList& list, POSITION* insertAfter) {
    // When the halfway point falls on a vertex, insertAfter becomes null, which tells the caller
    // that the list already holds that point. The list must not be empty, since its head is read
    // as the starting value.
    double length = 0.0;
    PolylineLengthEx(list, length);
    CPoint m = list.GetHead();
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    PointAtDistanceFromEnds(list, length / 2.0, m, segStart, vertex, segEnd);
    *insertAfter = vertex ? nullptr : segStart;
    return m;
}

}  // namespace

// ---- placement in the work area ---------------------------------------------------------

const CGPattern* CGLengthItem::PlacingPiece() const { return m_pStart ? m_pStart->GetOwnerPattern() : nullptr; }

CPlacement CGLengthItem::WorkAreaPlacement() const {
    const CGPattern* piece = PlacingPiece();
    const CGStyle* style = GetStyle();
    if (!piece || !style) return CPlacement();
    // A piece's offset moves along with the view origin, so subtracting the origin gives a
    // position that panning doesn't change. An offset of (500,300) with the origin at (120,-40)
    // gives (380,340). The subtraction is done in doubles and clamped so that large coordinates
    // can't overflow an int.
    const CPlacement placement = piece->GetPlacement();
    const CPoint view = style->GetViewOrigin();
    return placement.WithOffset(CPoint(RoundClamp(static_cast<double>(placement.Offset().x) - view.x),
                                       RoundClamp(static_cast<double>(placement.Offset().y) - view.y)));
}

// ---- the dimension ----------------------------------------------------------------------

void CGLengthItem::ClearDisplay() {
    // The label corners keep their old values here. Readers must therefore check that the
    // dimension has two points before they use the corners.
    m_dimension.RemoveAll();
    m_rcExtent = CRect();
    m_bChanged = 0;
}

// Works in the base size and in the coordinates of the measured points; the placement is applied
// only by the bounds and hit tests. Every way out clears m_bChanged, including those that find
// nothing to draw.
void CGLengthItem::Recompute() {
    const CGStyle* style = GetStyle();
    const auto* start = dynamic_cast<const CGDPPoint*>(m_pStart);
    const auto* end = dynamic_cast<const CGDPPoint*>(m_pEnd);
    const int b = style ? style->GetBaseSizeIndex() : -1;
    // Both points need an entry for the base size before GetPos may be called; b is -1 when there
    // is no style.
    if (!style || !start || !end || b < 0 || b >= start->GetPosCount() || b >= end->GetPosCount()) {
        ClearDisplay();
        return;
    }
    const int u = style->GetUnitsPerMM();
    CPoint p1 = start->GetPos(b), p2 = end->GetPos(b);

    // The measured path and a direction point near each end.
    CPointList path;
    CPoint q1 = p1, q2 = p2;  // a walk that fails leaves no direction
    bool aroundToItself = false;
    if (m_nKind == KIND_STRAIGHT) {
        path = {p1, p2};
        // On a straight measure each end simply looks at the other. If the two points coincide
        // there is no direction, and the display is cleared further down.
        q1 = p2;
        q2 = p1;
    } else {
        CPointList source;
        bool closed = true;
        if (m_nKind == KIND_LINE) {
            if (auto* line = dynamic_cast<CGDPLine*>(m_pLine)) line->BuildSizePolyline(b, &source);
            // A line whose first and last points coincide is walked forward as a closed outline;
            // any other line is cut as an open one.
            closed = source.GetCount() > 1 && source.GetHead() == source.GetTail();
            if (closed) ExtractClosedPartForward(u, source, p1.x, p1.y, p2.x, p2.y, path);
            else ExtractOpenPart(u, source, p1.x, p1.y, p2.x, p2.y, path);
        } else if (auto* curve = dynamic_cast<CGPCurve*>(m_pCurve)) {
            curve->GetPolyline(b, &source);
            ExtractClosedPartCCW(u, source, p1.x, p1.y, p2.x, p2.y, path);
        }
        // One millimetre along the path from each end gives its local direction; the negative
        // distance walks back from the far end.
        if (path.GetCount() >= 2) {
            PointAtDistanceOnOpen(u, path, p1.x, p1.y, u, q1);
            PointAtDistanceOnOpen(u, path, p2.x, p2.y, -u, q2);
        }
        aroundToItself = m_nKind == KIND_LINE && closed && p1 == p2;
    }
    if (path.GetCount() < 2) {
        m_bChanged = 0;  // the last dimension stays
        return;
    }
    // With the point at (0,0), q1 = (100,0) and q2 = (0,100), the midpoint is (50,50) and the
    // directions become (50,-50) and (-50,50). They now oppose each other, so the two quarter
    // turns below give the same point and the dimension closes.
    if (aroundToItself) {
        // A whole outline from a point round to itself: the chord between
        // the two direction points is centred on the point.
        const CPoint mid(RoundClamp((static_cast<double>(q1.x) + q2.x) / 2.0),
                         RoundClamp((static_cast<double>(q1.y) + q2.y) / 2.0));
        q1 = AddClamped(q1, static_cast<double>(p1.x) - mid.x, static_cast<double>(p1.y) - mid.y);
        q2 = AddClamped(q2, static_cast<double>(p1.x) - mid.x, static_cast<double>(p1.y) - mid.y);
    }

    // The dimension's ends: a quarter turn to the offset's side, at its length.
    const double side = m_nOffset >= 0 ? 1.0 : -1.0;
    // The ends look towards each other, so they turn in opposite senses to reach the same side.
    // For (0,0) to (1000,0) with offset 200 the ends become (0,-200) and (1000,-200); offset -200
    // puts them at y = 200. Offset 0 leaves the ends on the measured points.
    if (!PointTowardsAtLength(p1, QuarterTurn(q1, p1, -side), m_nOffset, &q1) ||
        !PointTowardsAtLength(p2, QuarterTurn(q2, p2, side), m_nOffset, &q2)) {
        ClearDisplay();
        return;
    }

    p1 = path.GetHead();
    p2 = path.GetTail();
    POSITION insertAfter = nullptr;
    const CPoint m = MiddleOf(path, &insertAfter);
    // The middle becomes a real vertex so that the path can be split there; if it already is one,
    // nothing is added.
    if (insertAfter) path.InsertAfter(insertAfter, m);

    CPointList dimension;
    // A straight path of 1000 passes, as 1000 >= 500, while a loop has end distance 0 and goes to
    // the other branch. The first mapping holds the tail and brings the head to q1; the second
    // holds that new head and brings the tail to q2. The order matters, because the second starts
    // from the first one's result.
    if (PointDistance(p1, p2) >= PointDistance(p1, m)) {
        MapPolylineSimilar(path.GetTail(), path.GetHead(), q1, path, dimension);
        MapPolylineSimilar(dimension.GetHead(), dimension.GetTail(), q2, dimension, dimension);
    } else {
        // The path bends back past its end: two halves meet at a middle end
        // R, off the middle to the offset's side.
        CPointList first, second;
        PolylineStartToPoint(u, path, m.x, m.y, first);
        PolylinePointToEnd(u, path, m.x, m.y, second);
        CPoint r1 = m, r2 = m;
        PointAtDistanceOnOpen(u, first, m.x, m.y, -u, r1);
        PointAtDistanceOnOpen(u, second, m.x, m.y, u, r2);
        // The two direction points lie on opposite sides of m, hence the opposite turns; at a
        // corner their average lies between the two normals. Where the path folds straight back on
        // itself the average falls on m, no direction is left and the display is cleared.
        r1 = QuarterTurn(r1, m, side);
        r2 = QuarterTurn(r2, m, -side);
        CPoint r(RoundClamp((static_cast<double>(r1.x) + r2.x) / 2.0),
                 RoundClamp((static_cast<double>(r1.y) + r2.y) / 2.0));
        if (first.GetCount() < 2 || second.GetCount() < 2 || !PointTowardsAtLength(m, r, m_nOffset, &r)) {
            ClearDisplay();
            return;
        }
        // Each half is fitted like a whole path: the first runs from q1 to R, the second from R to
        // q2. Both must use the same R, or the joined dimension would have a gap.
        MapPolylineSimilar(first.GetTail(), first.GetHead(), q1, first, dimension);
        MapPolylineSimilar(dimension.GetHead(), dimension.GetTail(), r, dimension, dimension);
        MapPolylineSimilar(second.GetTail(), second.GetHead(), r, second, second);
        MapPolylineSimilar(second.GetHead(), second.GetTail(), q2, second, second);
        dimension.AddTail(second);
    }
    // The extent and the label anchor are derived from the new dimension, so the swap has to come
    // first.
    m_dimension.Swap(dimension);
    m_rcExtent = PointListExtent(m_dimension);
    POSITION unused = nullptr;
    const CPoint anchor = MiddleOf(m_dimension, &unused);
    PlaceTextBox(anchor.x, anchor.y);
    m_bChanged = 0;
}

// ---- the label ----------------------------------------------------------------------------

std::string CGLengthItem::GetLabel() const {
    std::string label = m_pRecord ? m_pRecord->GetName() : std::string();
    // Items are numbered from 1 only when the record has several: the second item of a record
    // named A reads "A;2=", a lone item just "A".
    if (m_pRecord && m_pRecord->GetItemCount() > 1) label += ";" + std::to_string(m_pRecord->IndexOfItem(this) + 1) + "=";
    return label;
}

std::string CGLengthItem::GetDisplayText() const {
    const CGStyle* style = GetStyle();
    if (!style || !m_pRecord) return GetLabel();
    // The value is the total of the whole record in the base size, so the items of one record all
    // show the same figure.
    return GetLabel() + LengthToTextCurrent(m_pRecord->GetTotal(style->GetBaseSizeIndex()), style->GetUnitsPerMM());
}

CSize CGLengthItem::MeasureLabel() const {
    const CGStyle* style = GetStyle();
    if (!style) return CSize();
    // Held as a double so that the divisions below don't truncate. The text is measured with a
    // font scaled to ten pixels per millimetre: at 100 units per mm a height of 500 becomes 50
    // pixels, and a measured width of 300 pixels comes back as 3000 units.
    const double u = style->GetUnitsPerMM();
    LOGFONT font;
    style->GetFont(&font);
    font.lfHeight = RoundClamp(font.lfHeight / u * 10);
    font.lfWidth = RoundClamp(font.lfWidth / u * 10);
    const CSize px = TextSizeWithFont(font, GetLabel());
    return CSize(RoundClamp(px.cx / 10.0 * u), RoundClamp(px.cy / 10.0 * u));
}

void CGLengthItem::PlaceTextBox(int x, int y) {
    const CSize size = MeasureLabel();
    const CPoint c = AddClamped(CPoint(x, y), m_ptTextOffset.x, m_ptTextOffset.y);
    const int w = size.cx / 2, h = size.cy / 2;
    // The corners are stored row by row, not around the box, so a polygon made from them must swap
    // the last two.
    m_textCorners[0] = AddClamped(c, -w, -h);
    m_textCorners[1] = AddClamped(c, w, -h);
    m_textCorners[2] = AddClamped(c, -w, h);
    m_textCorners[3] = AddClamped(c, w, h);
    // The angle is in tenths of a degree: 900 gives a quarter turn. The box turns about its own
    // centre, so the text offset isn't rotated.
    const double a = m_dTextAngle / 1800 * kPi;
    for (CPoint& corner : m_textCorners) RotatePointInPlace(corner, c, std::sin(-a), std::cos(-a));
}

// ---- bounds and hit tests ----------------------------------------------------------------------

CRect CGLengthItem::GetBounds() {
    RecomputeIfChanged();
    if (m_dimension.GetCount() < 2) return CRect();
    // Placed in doubles, rounded once.
    const CPlacement placement = WorkAreaPlacement();
    const auto place = [&](const CPoint& p) {
        const CDPoint d = placement.ApplyD(p);
        return CPoint(RoundClamp(d.x), RoundClamp(d.y));
    };
    CPointList placed;
    for (const CPoint& p : m_textCorners) placed.AddTail(place(p));
    // Without a piece the stored extent can be joined as it is. For a piece each point is placed
    // on its own, since a rotated extent rectangle would give bounds larger than the drawing.
    if (!PlacingPiece()) {
        CRect bounds = PointListExtent(placed);
        bounds.UnionRect(bounds, m_rcExtent);
        return bounds;
    }
    for (const CPoint& p : m_dimension) placed.AddTail(place(p));
    return PointListExtent(placed);
}

// The query comes in work-area coordinates; an item of a piece is tested in
// the piece's own, where its geometry was made.
int CGLengthItem::HitTestText(int x, int y) {
    RecomputeIfChanged();
    if (m_dimension.GetCount() < 2) return 0;
    const CPoint q = WorkAreaPlacement().Invert(CPoint(x, y));
    const CPointList box = {m_textCorners[0], m_textCorners[1], m_textCorners[3], m_textCorners[2]};
    return IsPointInPolygonOrOn(q.x, q.y, box) ? 1 : 0;
}

int CGLengthItem::HitTestLine(int x, int y, double tol, double* distance) {
    RecomputeIfChanged();
    if (m_dimension.GetCount() < 2) return 0;
    const CPoint q = WorkAreaPlacement().Invert(CPoint(x, y));
    CPoint snapped;
    double d = 0.0;
    POSITION a = nullptr, b = nullptr, c = nullptr;
    // The distance is written only on a hit, so callers must not read it after a 0.
    if (!LocateOnPolyline(m_dimension, tol, q.x, q.y, snapped, d, a, b, c)) return 0;
    *distance = d;
    return 1;
}

CRect CGLengthRecord::GetBounds() {
    CRect bounds;
    // A hidden record returns before its items are touched, so they aren't recomputed on its
    // account.
    if (!m_bShown) return bounds;
    for (CGLengthItem* item : m_items) bounds.UnionRect(bounds, item->GetBounds());
    return bounds;
}

int CGLengthRecord::HitTestText(int x, int y) {
    if (!m_bShown) return 0;
    for (CGLengthItem* item : m_items)
        if (item->HitTestText(x, y)) return 1;
    return 0;
}

int CGLengthRecord::HitTestLine(int x, int y, double tol, double* distance) {
    if (!m_bShown) return 0;
    for (CGLengthItem* item : m_items) {
        double d = 0.0;
        // The first item in list order that qualifies wins, even if a later one lies nearer. Its
        // distance must also stay below tol + 1: with tol 5, 5.9 would pass this check and 6.0
        // would not.
        if (item->HitTestLine(x, y, tol, &d) && d < tol + 1.0) {
            *distance = d;
            return 1;
        }
    }
    return 0;
}
