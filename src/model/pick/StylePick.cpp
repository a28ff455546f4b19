// The style-wide picks of the drafting tools and the drafting area's output.
#include "model/pick/StylePick.h"

#include "model/pick/DraftIndex.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/ViewTransform.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/elements/GLengthRecord.h"
#include "model/piece/GPattern.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The starting distance of the searches, larger than any real hit. Several of them also leave it
// in the distance output when nothing was found.
constexpr double kNone = std::numeric_limits<double>::max();

CRect SearchSquare(int x, int y, double tol) {
    const int r = RoundClamp(tol);
    return CRect(x - r, y - r, x + r, y + r);
}

// Edges count as part of both rectangles, so touching is enough. A horizontal or vertical line has
// bounds without height or width, and these must still meet the search square.
bool Meets(const CRect& a, const CRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// For rectangles that meet this is their overlap, which may have no width or height. For others
// left can exceed right, or top bottom.
CRect Clip(const CRect& a, const CRect& b) {
    return CRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom));
}

using CElementRun = std::vector<CGDPPrimitive*>;

CElementRun AllElements(const CGStyle* style) {
    CElementRun all;
    all.reserve(static_cast<std::size_t>(style->GetCtrlPointCount()));
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) all.push_back(style->GetNextCtrlPoint(pos));
    return all;
}

// Keeps the order of the run it is given; the crossing searches rely on that when they let the
// first of equally near candidates win.
std::vector<CGDPLine*> VisibleLines(const CElementRun& elements) {
    std::vector<CGDPLine*> lines;
    for (CGDPPrimitive* e : elements) {
        auto* l = dynamic_cast<CGDPLine*>(e);
        if (l && l->IsVisible()) lines.push_back(l);
    }
    return lines;
}

// A mask of -1 stands for every kind; otherwise one shared bit is enough.
bool Passes(int mask, int kind) { return mask == -1 || (mask & kind) != 0; }

// The area an index is asked for around a pick: at least the search square
// and every rectangle grown by the rounded tolerance.
CRect IndexArea(int x, int y, double tol) {
    // Rounding up and adding one more unit keeps this area at least as large as the rounded search
    // square. A tolerance of 2.3 grows by 4, so x = 100 gives 96 to 104. A negative tolerance
    // counts as 0.
    const double grow = std::min(std::ceil(std::max(tol, 0.0)) + 1.0, 4.0e9);
    // Converting a double outside the range of LONG is undefined, so each edge is clamped before
    // the cast.
    auto clampInt = [](double v) {
        return static_cast<LONG>(std::clamp(v, double(std::numeric_limits<LONG>::min()),
                                            double(std::numeric_limits<LONG>::max())));
    };
    return CRect(clampInt(x - grow), clampInt(y - grow), clampInt(x + grow), clampInt(y + grow));
}

// The searches below run over runs of elements in list order: the whole
// style, or the part of it an index says may be near. Points and lines come
// from `near`, texts from `texts`, reference lines from `refLines`; each loop
// still checks kinds, so a run may hold more than it needs.
int PickElementIn(CGStyle* style, const CElementRun& near, const CElementRun& texts, const CElementRun& refLines,
                  int x, int y, double tol, int mask, CGDPPrimitive** element, CPoint* point, double* distance) {
    // The element and point outputs are written as soon as a candidate is the best so far, even
    // one farther away than the tolerance. They are meaningful only when the result is TRUE.
    const int b = style->GetBaseSizeIndex();
    const CRect square = SearchSquare(x, y, tol);
    double best = kNone;
    for (CGDPPrimitive* e : near) {
        if (!e->IsVisible() || !Passes(mask, e->GetKind())) continue;
        if (auto* p = dynamic_cast<CGDPPoint*>(e)) {
            double d = kNone;
            PointDistanceEx(p->GetPos(b), CPoint(x, y), d);
            // A strict comparison keeps the first of equally near elements. Since both the whole
            // list and an index's answer come in list order, the two ways of searching agree on
            // ties.
            if (d < best) {
                best = d;
                *element = e;
                *point = p->GetPos(b);
            }
        } else if (auto* l = dynamic_cast<CGDPLine*>(e)) {
            // A cheap test of the bounds comes before the hit test of the curve itself, as most
            // lines of a large style lie far from the cursor.
            if (!Meets(l->GetBaseRect(), square)) continue;
            CPoint hit;
            double d = kNone;
            if (l->HitTest(x, y, tol, b, &hit, &d) && d < best) {
                best = d;
                *element = e;
                *point = hit;
            }
        }
    }
    // A text is hit anywhere inside its box, but only when nothing sharper is
    // near; reference lines count, shown or not, only when nothing at all is.
    for (CGDPPrimitive* e : texts) {
        // A point or line counts as near only below the tolerance. With a tolerance of 5 a point 6
        // units away leaves best at 6, and the texts are still asked. A text hit sets best to 0,
        // so for a positive tolerance the first text hit also ends this loop and keeps the
        // reference lines out.
        if (best < tol) break;
        if (e->GetKind() != DP_TEXT || !e->IsVisible() || !Passes(mask, DP_TEXT)) continue;
        const auto* text = dynamic_cast<const CGDPText*>(e);
        if (text && text->IsInside(x, y)) {
            best = 0.0;
            *element = e;
            *point = CPoint(x, y);
        }
    }
    for (CGDPPrimitive* e : refLines) {
        if (best < tol) break;
        if (e->GetKind() != DP_REFLINE || !Passes(mask, DP_REFLINE)) continue;
        CPoint hit;
        double d = kNone;
        if (e->HitTest(x, y, tol, b, &hit, &d)) {
            // No comparison with best is needed: the loop is reached only while best is not below
            // the tolerance, so a hit here may replace whatever stood there.
            best = d;
            *element = e;
            *point = hit;
        }
    }
    *distance = best;
    // The distance must be strictly below the tolerance: a hit exactly at it is a miss, and a
    // tolerance of 0 finds nothing. The piece searches accept equality.
    return best < tol;
}

// Tests each pair of visible lines once and keeps the crossing nearest to the cursor. The bounds
// are compared before polylines are built, because building and crossing them is the costly part.
// Outputs hold a valid answer only on TRUE.
int PickLineCrossingIn(CGStyle* style, const CElementRun& near, int x, int y, double tol, CGDPLine** first,
                       CGDPLine** second, CPoint* crossing, double* distance) {
    const int b = style->GetBaseSizeIndex();
    const CRect square = SearchSquare(x, y, tol);
    const std::vector<CGDPLine*> lines = VisibleLines(near);
    double best = kNone;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!Meets(lines[i]->GetBaseRect(), square)) continue;
        // The part of the square that line i can reach. A second line whose bounds miss it cannot
        // cross line i near the cursor, even if it passes through another corner of the square.
        const CRect r = Clip(lines[i]->GetBaseRect(), square);
        CPointList a;
        // Built once for line i and reused for all its partners.
        lines[i]->BuildSizePolyline(b, &a);
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (!Meets(lines[j]->GetBaseRect(), r)) continue;
            CPointList c;
            lines[j]->BuildSizePolyline(b, &c);
            CPoint hit;
            double d = kNone;
            int index = 0;
            if (NearestPolylineCrossing(x, y, tol, a, c, hit, d, index) && d < best) {
                best = d;
                *first = lines[i];
                *second = lines[j];
                *crossing = hit;
            }
        }
    }
    *distance = best;
    return best < tol;
}

// As the pair search, but with one side fixed. The given line is used whether it is visible or
// not; its partners must be visible.
int PickCrossingOnLineIn(CGStyle* style, const CElementRun& near, CGDPLine* line, int x, int y, double tol,
                         CGDPLine** other, CPoint* crossing, double* distance) {
    const int b = style->GetBaseSizeIndex();
    const CRect r = Clip(line->GetBaseRect(), SearchSquare(x, y, tol));
    CPointList a;
    line->BuildSizePolyline(b, &a);
    double best = kNone;
    for (CGDPLine* l : VisibleLines(near)) {
        // The run may hold the line itself, which would meet its own polyline everywhere.
        if (l == line || !Meets(l->GetBaseRect(), r)) continue;
        CPointList c;
        l->BuildSizePolyline(b, &c);
        CPoint hit;
        double d = kNone;
        int index = 0;
        if (NearestPolylineCrossing(x, y, tol, a, c, hit, d, index) && d < best) {
            best = d;
            *other = l;
            *crossing = hit;
        }
    }
    *distance = best;
    return best < tol;
}

int PickDesignPointIn(CGStyle* style, const CElementRun& near, int x, int y, double tol, CGDPPrimitive** element,
                      CGDPPrimitive** picked, double* distance) {
    const int b = style->GetBaseSizeIndex();
    double best = kNone;
    int found = FALSE;
    for (CGDPPrimitive* e : near) {
        if (!e->IsVisible()) continue;
        CGDPPrimitive* hit = nullptr;
        double d = kNone;
        // PickPoint is given the tolerance and decides what is near enough; unlike the searches
        // above, the result depends on its answer and not on a final comparison of best. The
        // element is the one from the list, while picked is what that element reported as hit.
        if (e->PickPoint(x, y, tol, b, &hit, &d) && d < best) {
            best = d;
            *element = e;
            *picked = hit;
            found = TRUE;
        }
    }
    *distance = best;
    return found;
}

}  // namespace

int PickElement(CGStyle* style, int x, int y, double tol, int mask, CGDPPrimitive** element, CPoint* point,
                double* distance) {
    if (!style) return FALSE;
    // The whole list serves as all three runs, since each loop picks out its own kinds.
    const CElementRun all = AllElements(style);
    return PickElementIn(style, all, all, all, x, y, tol, mask, element, point, distance);
}

// Gives the same answer as the search without an index, provided the index was refreshed for this
// style beforehand. Nothing here refreshes it, and it holds plain pointers to the elements.
int PickElement(CGStyle* style, const CDraftIndex& index, int x, int y, double tol, int mask, CGDPPrimitive** element,
                CPoint* point, double* distance) {
    if (!style) return FALSE;
    CElementRun near;
    index.Query(IndexArea(x, y, tol), DP_POINT | DP_LINE, &near);
    // Texts and reference lines are passed complete and not narrowed by the area, because the
    // index does not know their extent.
    return PickElementIn(style, near, index.Texts(), index.RefLines(), x, y, tol, mask, element, point, distance);
}

int PickLineCrossing(CGStyle* style, int x, int y, double tol, CGDPLine** first, CGDPLine** second, CPoint* crossing,
                     double* distance) {
    if (!style) return FALSE;
    return PickLineCrossingIn(style, AllElements(style), x, y, tol, first, second, crossing, distance);
}

int PickLineCrossing(CGStyle* style, const CDraftIndex& index, int x, int y, double tol, CGDPLine** first,
                     CGDPLine** second, CPoint* crossing, double* distance) {
    if (!style) return FALSE;
    CElementRun near;
    // Only lines can cross, so points are not asked for.
    index.Query(IndexArea(x, y, tol), DP_LINE, &near);
    return PickLineCrossingIn(style, near, x, y, tol, first, second, crossing, distance);
}

int PickCrossingOnLine(CGStyle* style, CGDPLine* line, int x, int y, double tol, CGDPLine** other, CPoint* crossing,
                       double* distance) {
    if (!style || !line) return FALSE;
    return PickCrossingOnLineIn(style, AllElements(style), line, x, y, tol, other, crossing, distance);
}

int PickCrossingOnLine(CGStyle* style, const CDraftIndex& index, CGDPLine* line, int x, int y, double tol,
                       CGDPLine** other, CPoint* crossing, double* distance) {
    if (!style || !line) return FALSE;
    CElementRun near;
    // The area around the cursor is enough here, since a crossing within the tolerance lies on
    // both lines and so inside the bounds of the partner.
    index.Query(IndexArea(x, y, tol), DP_LINE, &near);
    return PickCrossingOnLineIn(style, near, line, x, y, tol, other, crossing, distance);
}

int PickDesignPoint(CGStyle* style, int x, int y, double tol, CGDPPrimitive** element, CGDPPrimitive** picked,
                    double* distance) {
    if (!style) return FALSE;
    return PickDesignPointIn(style, AllElements(style), x, y, tol, element, picked, distance);
}

int PickDesignPoint(CGStyle* style, const CDraftIndex& index, int x, int y, double tol, CGDPPrimitive** element,
                    CGDPPrimitive** picked, double* distance) {
    if (!style) return FALSE;
    CElementRun near;
    index.Query(IndexArea(x, y, tol), DP_POINT | DP_LINE, &near);
    return PickDesignPointIn(style, near, x, y, tol, element, picked, distance);
}

void DrawLengthRecords(CGStyle* style, CDC* dc, const CViewTransform& view) {
    if (!style) return;
    for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;) style->GetNextLengthRecord(pos)->Draw(dc, view);
}

void PlotLengthRecords(CGStyle* style, CPlotJob* job, const CViewTransform& view) {
    if (!style) return;
    for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;) style->GetNextLengthRecord(pos)->Plot(job, view);
}

void DrawDesign(CGStyle* style, CDC* dc, const CViewTransform& view) {
    if (!style) return;
    // The scale and origin go into the style before the first element is drawn. PlotDesign leaves
    // both alone, so a plot does not change the values set for the screen.
    style->SetViewScaleValue(view.Scale());
    style->SetViewOriginValue(view.Origin());
    const int b = style->GetBaseSizeIndex();
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* e = style->GetNextCtrlPoint(pos);
        if (e->IsVisible()) e->Draw(b, dc, view);
    }
    // Drawn last, so the records lie over the elements.
    DrawLengthRecords(style, dc, view);
}

void PlotDesign(CGStyle* style, CPlotJob* job, const CViewTransform& view) {
    if (!style) return;
    const int b = style->GetBaseSizeIndex();
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* e = style->GetNextCtrlPoint(pos);
        if (e->IsVisible()) e->Plot(b, job, view);
    }
    PlotLengthRecords(style, job, view);
}

namespace {
// A size index for which the style returns no size counts as not shown.
bool IsSizeShown(const CGStyle* style, int size) {
    const CGSize* s = style->GetSize(size);
    return s && s->IsShown();
}

// Collects the pieces in style order without the shadows. DrawSizes reaches a shadow through the
// piece it is linked to instead.
std::vector<CGPattern*> ShownPieces(const CGStyle* style) {
    std::vector<CGPattern*> pieces;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (piece && piece->IsShown() && !piece->IsShadow()) pieces.push_back(piece);
    }
    return pieces;
}
}  // namespace

void DrawSizes(CGStyle* style, CDC* dc, const CViewTransform& view) {
    if (!style) return;
    style->SetViewScaleValue(view.Scale());
    const int b = style->GetBaseSizeIndex(), n = style->GetSizeCount();
    for (CGPattern* piece : ShownPieces(style)) {
        // The base size is left out of this loop and drawn after it, so that it lies on top of the
        // others. With four sizes and base 2 the order is 0, 1, 3, 2.
        for (int i = 0; i < n; ++i)
            if (i != b && IsSizeShown(style, i)) piece->DrawSizeElements(dc, i, view);
        if (b >= 0 && b < n && IsSizeShown(style, b)) piece->DrawSizeElements(dc, b, view);
        if (piece->IsShadowShown()) {
            int flag = 0;
            CGPattern* shadow = nullptr;
            piece->GetShadowLink(&flag, &shadow);
            // The shadow appears in the base size only, and whether that size is switched on plays
            // no part.
            if (shadow) shadow->DrawSizeElements(dc, b, view);
        }
    }
    DrawLengthRecords(style, dc, view);
}

void PlotSizes(CGStyle* style, CPlotJob* job, const CViewTransform& view) {
    if (!style) return;
    const int n = style->GetSizeCount();
    for (CGPattern* piece : ShownPieces(style)) {
        // Done once per piece and before any of its sizes is plotted. The sizes then follow in
        // plain index order, and shadows are not plotted.
        piece->RefreshSeamSides();
        for (int i = 0; i < n; ++i)
            if (IsSizeShown(style, i)) piece->PlotSizeElements(job, i, view);
    }
    PlotLengthRecords(style, job, view);
}

int PickGradeLabel(CGStyle* style, int screenX, int screenY, double tol, CGGradeDataLabel** label,
                   CGPattern** piece, CGPPrimitive** primitive, double* distance) {
    if (!style) return FALSE;
    double best = kNone;
    for (CGPattern* p : ShownPieces(style)) {
        // Each piece has its own coordinates, so the screen position is converted anew for every
        // piece before its labels are asked.
        const CPoint at = p->ScreenToPattern(screenX, screenY);
        CGGradeDataLabel* l = nullptr;
        CGPPrimitive* prim = nullptr;
        double d = kNone;
        // On equal distances the later piece wins. DrawSizes goes through the pieces in the same
        // order, so that is the one drawn on top.
        if (p->Pick(at.x, at.y, tol, &l, &prim, &d) && d <= best) {
            best = d;
            *label = l;
            *piece = p;
            *primitive = prim;
        }
    }
    *distance = best;
    // A label exactly at the tolerance counts, in line with the test inside the piece's own Pick.
    return best <= tol;
}

// Returns the first shown record whose text contains the position, without a tolerance or a search
// for the nearest. The output stays untouched when there is none.
int FindLengthRecordAt(CGStyle* style, int x, int y, CGLengthRecord** record) {
    if (!style) return FALSE;
    for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;) {
        CGLengthRecord* r = style->GetNextLengthRecord(pos);
        if (r->IsShown() && r->HitTestText(x, y)) {
            *record = r;
            return TRUE;
        }
    }
    return FALSE;
}

int PickLengthRecord(CGStyle* style, int x, int y, double tol, CGLengthRecord** record, double* distance) {
    if (!style) return FALSE;
    double best = kNone;
    for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;) {
        CGLengthRecord* r = style->GetNextLengthRecord(pos);
        double d = kNone;
        // The tolerance is applied by HitTestLine, so any accepted hit is near enough and only the
        // nearest has to be kept.
        if (r->IsShown() && r->HitTestLine(x, y, tol, &d) && d < best) {
            best = d;
            *record = r;
        }
    }
    // Without a hit the distance output is left as it was, while the element searches above store
    // kNone there.
    if (best == kNone) return FALSE;
    *distance = best;
    return TRUE;
}

namespace {

// Locates p on the polyline within tol and makes the located point a vertex;
// false when p is not on it.
bool LocateAsVertex(CPointList& poly, double tol, CPoint p, CPoint* located) {
    CPoint snapped;
    double d = 0.0;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    if (!LocateOnPolyline(poly, tol, p.x, p.y, snapped, d, segStart, vertex, segEnd)) return false;
    // The new vertex goes between the ends of its segment, which keeps the polyline's course and
    // the order of its points.
    if (!vertex && segStart) poly.InsertAfter(segStart, snapped);
    *located = snapped;
    return true;
}

double SegmentLength(CPoint a, CPoint b) {
    double d = 0.0;
    PointDistanceEx(a, b, d);
    return d;
}

}  // namespace

namespace {

// Works in four steps: make the foot a vertex, collect the crossings with other lines, make these
// vertices too, then walk the polyline to find the cuts on both sides of the foot. Walking is only
// possible because every cut is a vertex by then.
int LineSectionIn(CGStyle* style, const CElementRun& near, CGDPLine* line, int x, int y, double tol, CPoint* foot,
                  CPointList* section, double* before, double* after) {
    const int b = style->GetBaseSizeIndex();
    CPointList poly;
    line->BuildSizePolyline(b, &poly);
    CPoint f;
    if (!LocateAsVertex(poly, tol, CPoint(x, y), &f)) return FALSE;
    // Crossings with the other visible lines; a line that grazes this one
    // gives clusters of crossings a few units apart, which count as one.
    CPointList found;
    for (CGDPLine* other : VisibleLines(near)) {
        // The bounds of the whole line are compared, not a square around the cursor, as the cuts
        // that end the section may lie far from it.
        if (other == line || !Meets(other->GetBaseRect(), line->GetBaseRect())) continue;
        CPointList otherPoly, hits;
        other->BuildSizePolyline(b, &otherPoly);
        IntersectPolylines(poly, otherPoly, hits);
        bool first = true;
        CPoint last;
        for (CPoint h : hits) {
            // Measured from the last crossing kept. Crossings at 0, 3 and 6 along a straight line
            // leave 0 and 6. The test starts afresh for each line, so two lines through one spot
            // both report it.
            if (!first && PointDistance(h, last) < 4) continue;
            found.AddTail(h);
            last = h;
            first = false;
        }
    }
    CPointList cuts;
    // Vertices are inserted only after all crossings are collected, so every other line was cut
    // against the same polyline. A crossing that cannot be located within the tolerance is
    // dropped.
    for (CPoint h : found) {
        CPoint located;
        if (LocateAsVertex(poly, tol, h, &located)) cuts.AddTail(located);
    }
    RemoveDuplicatePoints(cuts);
    // Both ends act as cuts, so a line without crossings comes back whole. Find keeps an end that
    // already is a crossing from being entered twice.
    if (!cuts.Find(poly.GetHead())) cuts.AddHead(poly.GetHead());
    if (!cuts.Find(poly.GetTail())) cuts.AddTail(poly.GetTail());
    std::vector<CPoint> pv;
    std::vector<double> arc;
    for (CPoint p : poly) {
        // The running length from the head to each vertex: for (0,0), (30,0), (30,40) it is 0, 30
        // and 70.
        arc.push_back(pv.empty() ? 0.0 : arc.back() + SegmentLength(pv.back(), p));
        pv.push_back(p);
    }
    // Compares coordinates and takes the first match, so on a line that passes a point twice the
    // cut belongs to the first passage.
    auto arcOf = [&](CPoint c) {
        for (std::size_t i = 0; i < pv.size(); ++i)
            if (pv[i] == c) return arc[i];
        return 0.0;
    };
    std::vector<CPoint> order;
    for (CPoint c : cuts) order.push_back(c);
    // The cuts stand in the order of the lines that made them. The walk below only compares a
    // vertex with the next expected cut, so they must be sorted along the line first.
    std::stable_sort(order.begin(), order.end(), [&](CPoint a, CPoint c) { return arcOf(a) < arcOf(c); });
    std::size_t next = 0, start = 0, i = 0;
    double sum = 0.0;
    // Walks to the foot and restarts the sum at each cut. With vertices at 0, 30, 50 and 100, cuts
    // at 0, 30 and 100 and the foot at 50, start ends at the vertex at 30 and sum is 20.
    for (; i < pv.size(); ++i) {
        if (i > 0) sum += SegmentLength(pv[i - 1], pv[i]);
        bool restart = false;
        // Consumes all cuts equal to this vertex; one left over would block the later matches.
        while (next < order.size() && pv[i] == order[next]) {
            ++next;
            restart = true;
        }
        if (restart) {
            sum = 0.0;
            start = i;
        }
        // Tested after the cuts, so a cut at the foot itself is consumed, too. From here on next
        // names the first cut beyond the foot.
        if (pv[i] == f) break;
    }
    // Should the walk end without meeting the foot, i equals the vertex count and is brought back
    // to the last vertex.
    const std::size_t at = std::min(i, pv.size() - 1);
    *before = sum;
    double sum2 = 0.0;
    // The last vertex is the default end, used when no further cut is matched. In the example the
    // cut at 100 is met with sum2 at 50.
    std::size_t end = pv.size() - 1;
    for (std::size_t j = at + 1; j < pv.size(); ++j) {
        sum2 += SegmentLength(pv[j - 1], pv[j]);
        if (next < order.size() && pv[j] == order[next]) {
            end = j;
            break;
        }
    }
    *after = sum2;
    *foot = f;
    section->RemoveAll();
    for (std::size_t j = start; j <= end; ++j) section->AddTail(pv[j]);
    return TRUE;
}

}  // namespace

int GetLineSectionAt(CGStyle* style, CGDPLine* line, int x, int y, double tol, CPoint* foot, CPointList* section,
                     double* before, double* after) {
    if (!style || !line) return FALSE;
    return LineSectionIn(style, AllElements(style), line, x, y, tol, foot, section, before, after);
}

int GetLineSectionAt(CGStyle* style, const CDraftIndex& index, CGDPLine* line, int x, int y, double tol,
                     CPoint* foot, CPointList* section, double* before, double* after) {
    if (!style || !line) return FALSE;
    CElementRun near;
    // Asks for the full bounds of the line instead of an area around the cursor, because any line
    // crossing it anywhere may bound the section.
    index.Query(line->GetBaseRect(), DP_LINE, &near);
    return LineSectionIn(style, near, line, x, y, tol, foot, section, before, after);
}

CRect DraftingBounds(const CGStyle* style) {
    CRect bounds;
    // With the drafting area switched off, or without sizes, the result is an empty rectangle.
    if (!style || !g_ShowDrafting || style->GetSizeCount() == 0) return bounds;
    for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;) {
        CGLengthRecord* record = style->GetNextLengthRecord(pos);
        // UnionRect ignores an empty rectangle, so the empty start does not pull the origin into
        // the result.
        if (record->IsShown()) bounds.UnionRect(bounds, record->GetBounds());
    }
    bounds.UnionRect(bounds, style->GetDesignBounds(style->GetBaseSizeIndex()));
    return bounds;
}

CRect PieceShownSizesBounds(const CGStyle* style, CGPattern* piece) {
    CRect bounds;
    // A null style ends the loop before its first pass and gives an empty rectangle.
    for (int size = 0; style && size < style->GetSizeCount(); ++size)
        if (style->GetSize(size)->IsShown()) bounds.UnionRect(bounds, piece->GetPlacedBounds(size));
    return bounds;
}

CRect ShownPiecesBounds(const CGStyle* style) {
    CRect bounds;
    if (!style || !g_ShowPieces) return bounds;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        // Shadows and hidden pieces are left out, by the same conditions as in ShownPieces.
        if (!piece->IsShadow() && piece->IsShown()) bounds.UnionRect(bounds, PieceShownSizesBounds(style, piece));
    }
    return bounds;
}
