// Piece element search for the pick engine: crossings of the piece's curves,
// key points, the primitive under the cursor and the inside test, each in one
// size of the piece and in piece coordinates.
#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GBorder.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/kinds/GPointMark.h"
#include "model/elements/GStyle.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cfloat>
#include <vector>

namespace {
// Keeps the crossing of two polylines nearest to (x, y) when it is strictly
// nearer than the best so far; true when it was.
bool TakeNearestCrossing(const CPointList& a, const CPointList& b, int x, int y, double* best, CPoint* bestPoint) {
    CPointList crossings;
    IntersectPolylines(a, b, crossings);
    bool taken = false;
    for (const CPoint& c : crossings) {
        double d = 0.0;
        PointDistanceEx(c.x, c.y, x, y, d);
        // The comparison is strict, so of several crossings equally far from (x, y) the first one
        // met stays. The caller passes the same best through a whole run of calls, which makes the
        // result the nearest over all pairs of curves and not just over this one.
        if (d < *best) {
            *best = d;
            *bestPoint = c;
            taken = true;
        }
    }
    return taken;
}
}  // namespace

// The piece bounds grown by the tolerance, right and bottom edges excluded:
// a point outside is answered before any polyline is built.
bool CGPattern::InSearchWindow(int size, int x, int y, double tol) {
    // The size is checked first because GetSizeBounds is asked for that size on the next line.
    if (!ValidSize(size)) return false;
    CRect window = GetSizeBounds(size);
    // With bounds from 0 to 100 and a tolerance of 5 the window runs from -5 to 105: x = -5 is
    // still searched, x = 105 is not. Bounds without width and a tolerance of 0 give an empty
    // window, which contains no point.
    const int grow = RoundClamp(tol);
    window.InflateRect(grow, grow);
    return window.PtInRect(CPoint(x, y)) != 0;
}

// Borders and inner borders always show; an assistant curve only while its
// auxiliary-line option is on.
bool CGPattern::IsShownCurve(CGPPrimitive* primitive) const {
    // Border kinds are tested as bits of a mask, the assistant curve by equality. Any other kind
    // counts as not shown, so callers need no further kind test to keep it out.
    const int kind = primitive->GetKind();
    if (kind & PK_MASK_BORDERS) return true;
    if (kind != PK_ASSISTANT_CURVE) return false;
    auto* curve = dynamic_cast<CGAssistantCurve*>(primitive);
    return curve && !curve->IsHidden();
}

// Builds the flat polyline that the crossing searches work on. The list is emptied first, so a
// primitive that is neither a CGPCurve nor an assistant curve with a line leaves it empty and
// yields no crossings. Closing repeats the first point at the end, which turns the stretch from
// last to first point into a segment; assistant curves stay open.
void CGPattern::CurvePolyline(CGPPrimitive* curve, int size, bool closeBorders, CPointList* out) const {
    out->RemoveAll();
    if (auto* border = dynamic_cast<CGPCurve*>(curve)) {
        border->GetPolyline(size, out);
        if (closeBorders && !out->IsEmpty()) out->AddTail(out->GetHead());
    } else if (auto* assistant = dynamic_cast<CGAssistantCurve*>(curve)) {
        if (CGDPLine* line = assistant->GetLine()) line->BuildSizePolyline(size, out);
    }
}

// Tries each pair of shown curves once, in list order, and keeps the crossing nearest to the
// cursor. A curve is not tested against itself. The outputs are written only on success, so a
// caller's values survive a FALSE.
int CGPattern::PickCurveCrossing(int size, int x, int y, double tol, CPoint* point, double* distance,
                                 CGPPrimitive** curveA, CGPPrimitive** curveB) {
    if (!InSearchWindow(size, x, y, tol)) return FALSE;
    double best = DBL_MAX;
    CPoint bestPoint;
    CGPPrimitive *bestA = nullptr, *bestB = nullptr;
    const CPrimitiveRefList& list = SizeList(size);
    for (POSITION pa = list.GetHeadPosition(); pa;) {
        CGPPrimitive* a = list.GetNext(pa);
        // GetNext has already moved pa past a. A null pa therefore means that a is the last
        // element and has no partner left, and its polyline need not be built.
        if (!pa || !(a->GetKind() & PK_MASK_NODE_CURVES) || !IsShownCurve(a)) continue;
        CPointList polyA;
        CurvePolyline(a, size, true, &polyA);
        // Starting at pa pairs a only with the elements after it: for curves A, B, C the pairs are
        // AB, AC and BC.
        for (POSITION pb = pa; pb;) {
            CGPPrimitive* b = list.GetNext(pb);
            if (!(b->GetKind() & PK_MASK_NODE_CURVES) || !IsShownCurve(b)) continue;
            CPointList polyB;
            CurvePolyline(b, size, true, &polyB);
            if (TakeNearestCrossing(polyA, polyB, x, y, &best, &bestPoint)) {
                bestA = a;
                bestB = b;
            }
        }
    }
    // A crossing exactly at the tolerance still counts. When nothing was found best is still
    // DBL_MAX, which fails the test for any ordinary tolerance.
    if (best > tol) return FALSE;
    *point = bestPoint;
    *distance = best;
    *curveA = bestA;
    *curveB = bestB;
    return TRUE;
}

// Crosses a polyline supplied by the caller with the shown curves of the size. The curve argument
// names the element the polyline belongs to, so that it is not crossed with itself; when it is
// null no element is left out. Borders are taken here as GetPolyline gives them, without the
// closing point that PickCurveCrossing adds.
int CGPattern::PickCrossingOnCurve(int size, const CPointList& polyline, CGPPrimitive* curve, int x, int y,
                                   double tol, CPoint* point, double* distance, CGPPrimitive** other) {
    if (!InSearchWindow(size, x, y, tol)) return FALSE;
    // The kind is tested before IsShownCurve because that method answers false for kinds it does
    // not know. Only an assistant curve that is hidden is turned away here.
    if (curve && curve->GetKind() == PK_ASSISTANT_CURVE && !IsShownCurve(curve)) return FALSE;
    double best = DBL_MAX;
    CPoint bestPoint;
    CGPPrimitive* bestOther = nullptr;
    for (CGPPrimitive* b : SizeList(size)) {
        if (b == curve || !(b->GetKind() & PK_MASK_NODE_CURVES) || !IsShownCurve(b)) continue;
        CPointList polyB;
        CurvePolyline(b, size, false, &polyB);
        if (TakeNearestCrossing(polyline, polyB, x, y, &best, &bestPoint)) bestOther = b;
    }
    if (best > tol) return FALSE;
    *point = bestPoint;
    *distance = best;
    *other = bestOther;
    return TRUE;
}

// Asks one primitive for its key point and leaves the choice among primitives to PickKeyPoint.
// Each branch fills local variables, and the outputs are set only after a hit.
int CGPattern::PickKeyPointOn(int size, int x, int y, CGPPrimitive* primitive, double tol, CGDPPrimitive** element,
                              double* distance) {
    if (!primitive || !InSearchWindow(size, x, y, tol)) return FALSE;
    const int kind = primitive->GetKind();
    CGDPPrimitive* hit = nullptr;
    double d = 0.0;
    int found = FALSE;
    // Borders answer with their nearest shown control point, darts and pleats
    // with their own points, a point mark with its point, an assistant curve
    // with its referenced points.
    if (kind & PK_MASK_BORDERS) {
        if (auto* curve = dynamic_cast<CGPCurve*>(primitive)) found = curve->PickCtrlPoint(size, x, y, tol, &hit, &d);
    } else if (kind & (PK_DART | PK_PLEAT)) {
        found = primitive->HitTestPoint(size, x, y, tol, &hit, &d);
    } else if (kind == PK_POINT_MARK) {
        auto* mark = dynamic_cast<CGPointMark*>(primitive);
        CPoint nearest;
        // A failed cast and a mark without a point both end up as a null point here, and found
        // stays FALSE.
        if (CGDPPoint* point = mark ? mark->GetPoint() : nullptr) {
            found = point->HitTest(x, y, tol, size, &nearest, &d);
            hit = point;
        }
    } else if (kind == PK_ASSISTANT_CURVE && IsShownCurve(primitive)) {
        // The element that PickPoint reports through this variable is not passed on; callers get
        // only the point that was hit.
        CGDPPrimitive* line = nullptr;
        found = primitive->PickPoint(size, x, y, tol, &line, &hit, &d);
    }
    if (!found) return FALSE;
    *element = hit;
    *distance = d;
    return TRUE;
}

// The mask selects kinds by any shared bit. Every candidate gets fresh local outputs, and a later
// one must be strictly nearer to win, so the first in list order keeps a tie.
int CGPattern::PickKeyPoint(int size, int x, int y, double tol, int mask, CGDPPrimitive** element,
                            CGPPrimitive** primitive, double* distance) {
    if (!InSearchWindow(size, x, y, tol)) return FALSE;
    double best = DBL_MAX;
    CGDPPrimitive* bestElement = nullptr;
    CGPPrimitive* bestPrimitive = nullptr;
    for (CGPPrimitive* p : SizeList(size)) {
        if (!(p->GetKind() & mask)) continue;
        CGDPPrimitive* e = nullptr;
        double d = 0.0;
        if (PickKeyPointOn(size, x, y, p, tol, &e, &d) && d < best) {
            best = d;
            bestElement = e;
            bestPrimitive = p;
        }
    }
    if (best > tol) return FALSE;
    *element = bestElement;
    *primitive = bestPrimitive;
    *distance = best;
    return TRUE;
}

// At most one of the two node outputs is set: a border answers through curveNode, an assistant
// curve through lineNode. Both are cleared before the kind is looked at, so the caller can tell by
// the non-null one what was hit. The two want flags go to the curve unchanged.
int CGPattern::PickNodeOn(int size, int x, int y, CGPPrimitive* primitive, double tol, CGDCtrlPoint** lineNode,
                          CGPCtrlPoint** curveNode, double* distance, int wantGrading, int wantOther) {
    if (!primitive || !InSearchWindow(size, x, y, tol)) return FALSE;
    *lineNode = nullptr;
    *curveNode = nullptr;
    const int kind = primitive->GetKind();
    if (kind & PK_MASK_BORDERS) {
        auto* curve = dynamic_cast<CGPCurve*>(primitive);
        return curve && curve->PickCtrlPointByGrading(size, x, y, tol, curveNode, distance, wantGrading, wantOther);
    }
    if (kind == PK_ASSISTANT_CURVE) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(primitive);
        return curve && curve->NearestNodeByGrading(size, x, y, tol, lineNode, distance, wantGrading, wantOther);
    }
    return FALSE;
}

int CGPattern::PickNode(int size, int mask, int x, int y, double tol, CGDCtrlPoint** lineNode,
                        CGPCtrlPoint** curveNode, CGPPrimitive** primitive, double* distance, int wantGrading,
                        int wantOther) {
    if (!InSearchWindow(size, x, y, tol)) return FALSE;
    double best = DBL_MAX;
    CGDCtrlPoint* bestLine = nullptr;
    CGPCtrlPoint* bestCurve = nullptr;
    CGPPrimitive* bestPrimitive = nullptr;
    for (CGPPrimitive* p : SizeList(size)) {
        // The kind must meet both masks: the caller's mask can narrow the search among curves with
        // nodes but cannot widen it to other kinds.
        if (!(p->GetKind() & mask) || !(p->GetKind() & PK_MASK_NODE_CURVES)) continue;
        CGDCtrlPoint* line = nullptr;
        CGPCtrlPoint* curve = nullptr;
        double d = 0.0;
        // The line and curve nodes are taken over together from the same candidate, which keeps
        // the rule that one of them is null for the final result too.
        if (PickNodeOn(size, x, y, p, tol, &line, &curve, &d, wantGrading, wantOther) && d < best) {
            best = d;
            bestLine = line;
            bestCurve = curve;
            bestPrimitive = p;
        }
    }
    if (best > tol) return FALSE;
    *lineNode = bestLine;
    *curveNode = bestCurve;
    *primitive = bestPrimitive;
    *distance = best;
    return TRUE;
}

// Looks for a grading label in the base size only, taking index 0 when the piece has no style.
// There is no search window here: each border and assistant curve of the size is asked.
int CGPattern::Pick(int x, int y, double tol, CGGradeDataLabel** label, CGPPrimitive** primitive,
                    double* distance) {
    const int base = m_pStyle ? m_pStyle->GetBaseSizeIndex() : 0;
    if (!ValidSize(base)) return FALSE;
    double best = DBL_MAX;
    CGGradeDataLabel* bestLabel = nullptr;
    CGPPrimitive* bestPrimitive = nullptr;
    for (CGPPrimitive* p : SizeList(base)) {
        CGGradeDataLabel* l = nullptr;
        double d = 0.0;
        int found = 0;
        if (p->GetKind() & PK_MASK_BORDERS) {
            if (auto* curve = dynamic_cast<CGPCurve*>(p)) found = curve->PickGradeLabel(x, y, tol, &l, &d);
        } else if (p->GetKind() == PK_ASSISTANT_CURVE) {
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(p)) found = curve->PickGradeLabel(x, y, tol, &l, &d);
        }
        // Less-or-equal lets a later element win a tie, the opposite of the key point and node
        // searches above, where the first one stays.
        if (found && d <= best) {
            best = d;
            bestLabel = l;
            bestPrimitive = p;
        }
    }
    // The label pointer is tested as well as the distance, so a hit that came without a label is
    // not reported.
    if (!bestLabel || best > tol) return FALSE;
    *label = bestLabel;
    *primitive = bestPrimitive;
    *distance = best;
    return TRUE;
}

// Finds the nearest primitive of the wanted kinds by its own HitTest. On equal distances the later
// one in the list wins, so the order of SizeList decides between elements that lie on each other.
int CGPattern::PickPrimitive(int size, int x, int y, double tol, int mask, CGPPrimitive** primitive, CPoint* point,
                             double* distance) {
    if (!ValidSize(size)) return FALSE;
    double best = DBL_MAX;
    CGPPrimitive* bestPrimitive = nullptr;
    CPoint bestPoint;
    for (CGPPrimitive* p : SizeList(size)) {
        if (!(p->GetKind() & mask)) continue;
        CPoint hit;
        double d = 0.0;
        if (p->HitTest(size, x, y, tol, &hit, &d) && d <= best) {
            best = d;
            bestPrimitive = p;
            bestPoint = hit;
        }
    }
    if (best > tol) return FALSE;
    *primitive = bestPrimitive;
    *point = bestPoint;
    *distance = best;
    return TRUE;
}

// Inside or on the first border of the size; the cutting outline (the seam
// line partner, else the outline with an allowance that is not only inward)
// decides when it has more than two points.
int CGPattern::ContainsPoint(int size, int x, int y) {
    CGPPrimitive* found = nullptr;
    if (!FindInSize(size, PK_BORDER, &found)) return 0;
    auto* border = dynamic_cast<CGPCurve*>(found);
    if (!border) return 0;
    CPointList outline, cut;
    border->GetPolyline(size, &outline);
    // Only a CGBorder can have a seam line partner, hence the second cast. A partner takes
    // precedence over the border's own allowance, even if its polyline turns out too short to be
    // used below.
    auto* real = dynamic_cast<CGBorder*>(border);
    if (CGSeamLine* partner = real ? real->GetSeamLinePartner() : nullptr) {
        partner->GetPolyline(size, &cut);
    } else if (border->HasSeamAllowance() && !border->HasInwardSeam()) {
        border->GetSeamPolyline(size, &cut);
    }
    // Fewer than three points enclose no area, so such an outline contains nothing.
    int inside = outline.GetCount() > 2 ? IsPointInPolygonOrOn(x, y, outline) : 0;
    // The cutting outline replaces the first answer instead of adding to it. With an outline from
    // 0 to 100 and a cut from -10 to 110, the point (-5, 50) is outside the first and inside the
    // second, and the result is 1. A cut smaller than the outline can likewise turn 1 into 0.
    if (cut.GetCount() > 2) inside = IsPointInPolygonOrOn(x, y, cut);
    return inside ? 1 : 0;
}

namespace {
// Makes p a vertex of the polyline when it lies inside a segment; false when
// it does not lie on the polyline at all.
bool LocateAsVertex(CPointList* poly, CPoint p, double tol, CPoint* located) {
    double d = 0.0;
    POSITION start = nullptr, vertex = nullptr, end = nullptr;
    if (!LocateOnPolyline(*poly, tol, p.x, p.y, *located, d, start, vertex, end)) return false;
    // Inserting behind the start of the segment keeps the vertices in their order along the line.
    // When the point already is a vertex nothing is inserted, so no segment of zero length arises.
    if (!vertex && start) poly->InsertAfter(start, *located);
    return true;
}

// Crossings closer than this to the one last taken on the same line are the
// same crossing found twice (a curve's flat samples meet a line repeatedly).
constexpr int kSameCrossing = 4;
}  // namespace

// Cuts the line at its crossings with the lines of the size's other assistant curves and returns
// the stretch around the point on it nearest the cursor, with the lengths from the foot to both
// ends. The foot and the crossings are first made vertices, so that the stretch can be found by
// walking whole segments.
int CGPattern::GetLineSectionAt(int size, CGDPLine* line, int x, int y, double tol, CPoint* foot,
                                CPointList* section, double* before, double* after) {
    if (!line || !ValidSize(size)) return FALSE;
    CPointList poly;
    line->BuildSizePolyline(size, &poly);
    CPoint f;
    if (!LocateAsVertex(&poly, CPoint(x, y), tol, &f)) return FALSE;
    *foot = f;

    const CRect lineRect = line->GetBounds(size);
    CPointList taken;
    for (CGPPrimitive* p : SizeList(size)) {
        // Only assistant curves cut the section; crossings with the piece's borders are not looked
        // for.
        auto* curve = p->GetKind() == PK_ASSISTANT_CURVE ? dynamic_cast<CGAssistantCurve*>(p) : nullptr;
        CGDPLine* other = curve ? curve->GetLine() : nullptr;
        if (!other || other == line) continue;
        CRect meet;
        if (!meet.IntersectRect(lineRect, other->GetBounds(size))) continue;
        CPointList otherPoly, crossings;
        other->BuildSizePolyline(size, &otherPoly);
        IntersectPolylines(poly, otherPoly, crossings);
        bool first = true;
        CPoint last;
        for (const CPoint& c : crossings) {
            // The distance is measured from the last crossing taken, not from the last one
            // skipped. With crossings at 0, 3 and 5 along a straight line, 3 is dropped and 5 is
            // kept, since it is 5 away from 0. The memory starts anew for each other line.
            if (!first && PointDistance(c, last) < kSameCrossing) continue;
            taken.AddTail(c);
            last = c;
            first = false;
        }
    }
    // Each crossing becomes a vertex of the polyline, so that the walk below
    // meets it; the walk is in arc-length order by construction.
    std::vector<CPoint> marks;
    for (const CPoint& c : taken) {
        CPoint located;
        // The located point is stored instead of the raw crossing because isMark compares
        // coordinates exactly and must match a vertex of the polyline.
        if (LocateAsVertex(&poly, c, tol, &located)) marks.push_back(located);
    }
    if (!poly.IsEmpty()) {
        // The two ends of the line count as marks, so a line without crossings is returned whole.
        marks.push_back(poly.GetHead());
        marks.push_back(poly.GetTail());
    }
    const auto isMark = [&](CPoint p) { return std::find(marks.begin(), marks.end(), p) != marks.end(); };

    std::vector<CPoint> points;
    for (const CPoint& p : poly) points.push_back(p);
    std::size_t footIndex = 0;
    while (footIndex < points.size() && points[footIndex] != f) ++footIndex;
    std::size_t start = 0;
    double sum = 0.0;
    // Adds up lengths and starts again at each mark, so that at the foot sum is the distance from
    // the nearest mark before it. With vertices at 0, 30, 50 and 100, marks at 0, 30 and 100 and
    // the foot at 50, start becomes the vertex at 30 and sum 20.
    for (std::size_t i = 1; i <= footIndex && i < points.size(); ++i) {
        double d = 0.0;
        PointDistanceEx(points[i - 1], points[i], d);
        sum += d;
        // The last vertex is a mark but must not restart the count: with the foot at the end of
        // the line, the section would otherwise shrink to that single point.
        if (isMark(points[i]) && i != points.size() - 1) {
            start = i;
            sum = 0.0;
        }
    }
    *before = sum;
    // Starting from the foot covers a foot on the last vertex: the loop does not run, the length
    // after it is 0 and the section ends there.
    std::size_t end = footIndex;
    sum = 0.0;
    for (std::size_t i = footIndex + 1; i < points.size(); ++i) {
        double d = 0.0;
        PointDistanceEx(points[i - 1], points[i], d);
        sum += d;
        end = i;
        // The length is added before the test, so the segment leading to the mark belongs to the
        // section. In the example above this gives 50 and ends at the vertex at 100.
        if (isMark(points[i])) break;
    }
    *after = sum;
    section->RemoveAll();
    for (std::size_t i = start; i <= end && i < points.size(); ++i) section->AddTail(points[i]);
    return TRUE;
}
