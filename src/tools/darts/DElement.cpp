/*
 * Holds a dart element's key points as the master data and derives its curves from them. Rotate
 * and FitMovedLeg edit the key lists and then call Rebuild, which runs the lists through
 * BuildCurve. Code that edits keys directly has to call Rebuild itself, because Draw and the
 * equal-leg branch of FitMovedLeg read the curves. The fixed side and the moved side are parallel
 * sets that share one list of part types and one leg type.
 */
#include "tools/darts/DElement.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "geometry/Splines.h"
#include "geometry/ViewDraw.h"
#include "model/elements/GDPLine.h"
#include "tools/TKSTool.h"

namespace {
// Curve building keeps within 0.05 mm; ends closer than 0.1 mm are one point.
double CurveTolerance() {
    return 0.05 * CTKSTool::StyleUnitsPerMM();
}
double JoinTolerance() {
    return 0.1 * CTKSTool::StyleUnitsPerMM();
}

void RotateInPlace(CPointList& list, CPoint centre, double sinA, double cosA) {
    RotatePointList(list, centre, sinA, cosA, list);
}
}  // namespace

void CTDElement::Clear() {
    *this = CTDElement();
}

void CTDElement::BuildCurve(const CPointList& keys, int type, CPointList& out) {
    out.RemoveAll();
    if (keys.GetCount() < 2) return;
    if (keys.GetCount() == 2) {
        out = keys;
        return;
    }
    switch (type) {
    case SEG_SPLINE:
    case SEG_SPLINE_NATURAL:
    case SEG_CLOSED_SPLINE: {
        // Closed means that the first and last keys are exactly equal; a gap of one unit already
        // gives an open spline.
        const int closed = keys.GetHead() == keys.GetTail() ? 1 : 0;
        MakeSplineThroughPointsEx(keys, closed, CurveTolerance(), out, 0, CPoint(), 0, CPoint(),
                                  type == SEG_SPLINE_NATURAL ? 1 : 0);
        if (closed && out.GetCount() > 0 && out.GetHead() != out.GetTail()) out.AddTail(out.GetHead());
        break;
    }
    case SEG_STRAIGHT:
    case SEG_POLYGON:
        out = keys;
        break;
    case SEG_ARC:
    case SEG_CIRCLE: {
        // At least three keys are left here. The arc is set by the first, second and last, so with
        // five keys the third and fourth have no effect.
        const CPoint a = keys.GetHead(), b = keys.GetAt(keys.FindIndex(1)), c = keys.GetTail();
        if (!ArcPolylineThrough3Points(a.x, a.y, b.x, b.y, c.x, c.y, out, CurveTolerance())) out.RemoveAll();
        break;
    }
    default:
        break;
    }
}

void CTDElement::Rebuild() {
    m_PartCurves.SetSize(m_PartKeys.GetSize());
    // A part without a type entry gets type 0: two keys still give a straight line, three or more
    // an empty curve.
    for (int i = 0; i < m_PartKeys.GetSize(); ++i)
        BuildCurve(m_PartKeys[i], i < static_cast<int>(m_PartTypes.size()) ? m_PartTypes[i] : 0, m_PartCurves[i]);
    m_MovedPartCurves.SetSize(m_MovedPartKeys.GetSize());
    // Moved parts take their types from m_PartTypes, so index i must mean the same part on both
    // sides.
    for (int i = 0; i < m_MovedPartKeys.GetSize(); ++i)
        BuildCurve(m_MovedPartKeys[i], i < static_cast<int>(m_PartTypes.size()) ? m_PartTypes[i] : 0,
                   m_MovedPartCurves[i]);
    BuildCurve(m_LegKeys, m_LegType, m_LegCurve);
    BuildCurve(m_MovedLegKeys, m_LegType, m_MovedLegCurve);
    m_ExtraCurves.SetSize(m_ExtraKeys.GetSize());
    for (int i = 0; i < m_ExtraKeys.GetSize(); ++i)
        BuildCurve(m_ExtraKeys[i], i < static_cast<int>(m_ExtraTypes.size()) ? m_ExtraTypes[i] : 0, m_ExtraCurves[i]);
}

void CTDElement::JoinEnds(CPointListArray& lists) {
    const double tol = JoinTolerance();
    for (int i = 0; i + 1 < lists.GetSize(); ++i) {
        CPointList& a = lists[i];
        CPointList& b = lists[i + 1];
        if (a.IsEmpty() || b.IsEmpty()) continue;
        double d = 0.0;
        // With 100 units per mm the limit is 10 units: ends at (0,0) and (6,0) both become (3,0),
        // while a gap of exactly 10 stays.
        PointDistanceEx(a.GetTail(), b.GetHead(), d);
        if (d >= tol) continue;
        CPoint mid;
        Midpoint(a.GetTail().x, a.GetTail().y, b.GetHead().x, b.GetHead().y, mid);
        a.GetTail() = mid;
        b.GetHead() = mid;
    }
}

void CTDElement::Rotate(CPoint centre, double sinA, double cosA, int whole) {
    if (whole) {
        for (int i = 0; i < m_PartKeys.GetSize(); ++i) RotateInPlace(m_PartKeys[i], centre, sinA, cosA);
        JoinEnds(m_PartKeys);
        RotateInPlace(m_LegKeys, centre, sinA, cosA);
        // The moved side is overwritten with the turned fixed side, so a separate turn it had
        // before is not kept.
        m_MovedPartKeys = m_PartKeys;
        m_MovedLegKeys = m_LegKeys;
    } else {
        for (int i = 0; i < m_MovedPartKeys.GetSize(); ++i) RotateInPlace(m_MovedPartKeys[i], centre, sinA, cosA);
        JoinEnds(m_MovedPartKeys);
        RotateInPlace(m_MovedLegKeys, centre, sinA, cosA);
    }
    for (int i = 0; i < m_ExtraKeys.GetSize(); ++i) RotateInPlace(m_ExtraKeys[i], centre, sinA, cosA);
    Rebuild();
}

void CTDElement::FitMovedLeg(int equalLegs) {
    if (!m_Active || m_LegKeys.IsEmpty() || m_MovedLegKeys.IsEmpty()) return;
    if (equalLegs) {
        if (m_MovedLegCurve.IsEmpty()) return;
        // t is the moved leg's outline end and p a point about 0.1 mm back along the curve.
        // Reflecting p in t gives e, so t to e carries the leg's direction outwards: t (100,0) and
        // p (90,0) give e (110,0).
        const CPoint t = m_MovedLegCurve.GetTail();
        CPoint p;
        if (!PointAtDistanceOnOpen(CTKSTool::StyleUnitsPerMM(), m_MovedLegCurve, t.x, t.y, -JoinTolerance(), p)) {
            p = m_MovedLegCurve.GetCount() > 1 ? m_MovedLegCurve.GetAt(m_MovedLegCurve.FindIndex(m_MovedLegCurve.GetCount() - 2))
                                               : t;
        }
        const CPoint e(2 * t.x - p.x, 2 * t.y - p.y);
        CPoint m;
        Midpoint(m_LegKeys.GetHead().x, m_LegKeys.GetHead().y, m_MovedLegKeys.GetHead().x, m_MovedLegKeys.GetHead().y, m);
        // The fixed leg keeps its outline end and is mapped so that it starts at the shared dart
        // point m.
        if (m != m_LegKeys.GetHead())
            MapPolylineSimilar(m_LegKeys.GetTail(), m_LegKeys.GetHead(), m, m_LegKeys, m_LegKeys);
        const int r = PointDistance(m, m_LegKeys.GetTail());
        CPoint q1, q2;
        // The new end lies on the line through t and e at the fixed leg's straight distance r from
        // m. With m (0,0), r 120 and the points above, the hits are (120,0) and (-120,0); the one
        // further towards e, (120,0), is taken.
        const int n = IntersectLine2PCirclePt(t, e, m.x, m.y, r, q1, q2);
        if (n == 0) return;
        CPoint q = q1;
        if (n == 2) q = SegmentParameter(q1, t, e) > SegmentParameter(q2, t, e) ? q1 : q2;
        double c = 1.0, s = 0.0;
        AngleCosSin(m, m_LegKeys.GetTail(), m, q, c, s);
        RotatePointList(m_LegKeys, m, s, c, m_MovedLegKeys);
        // Turned points are rounded to whole units, so both ends are set outright.
        m_MovedLegKeys.GetHead() = m;
        m_MovedLegKeys.GetTail() = q;
        // The last outline part has to end on the leg's new end, or the outline and the leg would
        // come apart.
        if (m_MovedPartKeys.GetSize() > 0 && !m_MovedPartKeys[m_MovedPartKeys.GetSize() - 1].IsEmpty())
            m_MovedPartKeys[m_MovedPartKeys.GetSize() - 1].GetTail() = q;
    } else {
        const CPoint end = m_MovedLegKeys.GetTail();
        MapPolylineSimilar(m_LegKeys.GetHead(), m_LegKeys.GetTail(), end, m_LegKeys, m_MovedLegKeys);
    }
    Rebuild();
}

void CTDElement::Draw(CDC* dc, int penStyle, float width, COLORREF colour, const CViewTransform& view) const {
    auto draw = [&](const CPointList& list) {
        if (list.GetCount() > 0) ::DrawPointList(dc, list, penStyle, width, colour, view);
    };
    for (int i = 0; i < m_ExtraCurves.GetSize(); ++i) draw(m_ExtraCurves[i]);
    for (int i = 0; i < m_MovedPartCurves.GetSize(); ++i) draw(m_MovedPartCurves[i]);
    draw(m_LegCurve);
    draw(m_MovedLegCurve);
}
