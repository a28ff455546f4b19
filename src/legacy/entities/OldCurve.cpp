/*
 * Keeps a curve's polylines for each size and answers measuring, hit testing and drawing from
 * them. Every size has a full polyline, filed by StoreBuilt, and a visible one cut from it at the
 * end points. Both are renewed on demand: a dirty size is built first, which marks its cut stale,
 * and CutPolyline then cuts it and clears that mark. The base size also feeds the stored bounds
 * and a cache of screen points. Measuring copies the full polyline, places the reference point on
 * the copy and walks a length along it; an open curve stops or runs on straight at its end, a
 * closed one wraps round.
 */
#include "legacy/entities/OldCurve.h"

#include "legacy/entities/OldHelpers.h"
#include "legacy/entities/OldStoredPoints.h"
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Measuring operations place their points within this many model units.
constexpr double kLocateTolerance = 5.0;

// The differences are taken in double, since two far apart int coordinates could overflow.
double Seg(const CPoint& a, const CPoint& b) {
    return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

// A ratio or distance that is no number counts as 0.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// The state in which a walk stopped. prev and cur bound the last segment entered, and travelled is
// the length up to cur, which may exceed the length asked for; landing is the point within that
// segment. DistanceWalk needs prev and cur to carry a walk on past the end.
struct CWalk {
    CPoint landing;
    CPoint cur;
    CPoint prev;
    double travelled = 0.0;
    // 1 when the walk ran out of points before the length was travelled.
    int ranOut = 0;
};

// Walks length L from index start, forward (list order) or backward; a closed
// walk wraps round. A closed caller takes whole laps off L first, so the walk
// ends within one lap; the step bound keeps it finite whatever L holds.
CWalk Walk(const std::vector<CPoint>& pts, std::size_t start, int forward, double L, int closed) {
    // pts must not be empty and start must be a valid index. A length of 0 or less takes no step,
    // and the landing is the start point.
    CWalk w;
    const std::size_t n = pts.size();
    w.cur = w.prev = pts[start];
    std::size_t i = start;
    std::size_t steps = 0;
    const std::size_t maxSteps = closed ? 2 * n + 2 : n;
    while (w.travelled < L) {
        std::size_t next = 0;
        if (forward) {
            if (i + 1 < n) next = i + 1;
            else if (closed) next = 0;
            else break;
        } else {
            if (i > 0) next = i - 1;
            else if (closed) next = n - 1;
            else break;
        }
        if (++steps > maxSteps) break;
        w.prev = w.cur;
        w.cur = pts[next];
        w.travelled += Seg(w.prev, w.cur);
        i = next;
    }
    w.ranOut = w.travelled < L ? 1 : 0;
    // Example: (0,0), (10,0), (10,10) walked forward for 14 ends at cur (10,10) with 20 travelled.
    // The excess of 6 is stepped back towards (10,0), which gives (10,4). After a walk that ran
    // out the excess is negative, so DistanceWalk replaces the landing.
    const double excess = w.travelled - L;
    const double d = Seg(w.prev, w.cur);
    // Guards the division when no step was taken or the last two points coincide.
    if (d > DBL_MIN) {
        // The step back from cur is rounded, then added (a half rounds away
        // from zero in the step's own direction); the sum is held within the
        // int range, as a damaged file's places may lie near its limits.
        w.landing = AddClamped(w.cur, RoundClamp((static_cast<double>(w.prev.x) - w.cur.x) * excess / d),
                               RoundClamp((static_cast<double>(w.prev.y) - w.cur.y) * excess / d));
    } else {
        w.landing = w.cur;
    }
    return w;
}

// Places p on a copy of the polyline: the index of the vertex it lands on
// (inserting the snapped point inside a segment). -1 when not within reach.
long Place(std::vector<CPoint>& pts, const CPoint& p, int closed) {
    CPointList list;
    for (const CPoint& q : pts) list.AddTail(q);
    CPoint snapped;
    double d = 0.0;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    const int found = closed ? LocateOnClosedPolyline(list, kLocateTolerance, p.x, p.y, snapped, d, segStart, vertex, segEnd)
                             : LocateOnPolyline(list, kLocateTolerance, p.x, p.y, snapped, d, segStart, vertex, segEnd);
    if (!found) return -1;
    if (vertex) return list.IndexOf(vertex);
    const long s = segStart ? list.IndexOf(segStart) : 0;
    const long e = segEnd ? list.IndexOf(segEnd) : s;
    // Rounding may put the snapped point on an end of its segment without a vertex being reported.
    // Reusing that index avoids a duplicate point.
    if (snapped == pts[static_cast<std::size_t>(s)]) return s;
    if (snapped == pts[static_cast<std::size_t>(e)]) return e;
    // The insertion moves every later index up by one, so a caller that holds an earlier index
    // must correct it, as PlaceAll and PointAtRatioFrom do. When the segment starts at the last
    // point, the new point is appended.
    pts.insert(pts.begin() + s + 1, snapped);
    return s + 1;
}

std::vector<CPoint> ToVector(const CPointList& l) { return ListToVector(l); }

double OpenLength(const std::vector<CPoint>& pts) {
    double t = 0.0;
    for (std::size_t i = 1; i < pts.size(); ++i) t += Seg(pts[i - 1], pts[i]);
    return t;
}

// Adds the closing segment from the last point back to the first, which the list of a closed
// outline need not contain.
double Perimeter(const std::vector<CPoint>& pts) {
    return pts.empty() ? 0.0 : OpenLength(pts) + Seg(pts.back(), pts.front());
}

// Length from index a to index b walking round in the direction.
double ClosedRun(const std::vector<CPoint>& pts, std::size_t a, std::size_t b, int forward) {
    // On a square of side 10 the run from index 0 to 1 is 10 forward and 30 backward. Equal
    // indices give 0. Adding n before subtracting 1 keeps the unsigned index from wrapping below
    // 0.
    const std::size_t n = pts.size();
    double t = 0.0;
    for (std::size_t i = a, steps = 0; i != b && steps < n; ++steps) {
        const std::size_t next = forward ? (i + 1) % n : (i + n - 1) % n;
        t += Seg(pts[i], pts[next]);
        i = next;
    }
    return t;
}

// The share of an open list's length (clamped to 0 ... 1) walked forward from
// its first point when p is that point (for a list closed on itself only in
// the direction 1), else backward from its last point.
CPoint RatioWalk(const std::vector<CPoint>& pts, const CPoint& p, int direction, double ratio) {
    const double total = OpenLength(pts);
    const double L = std::clamp(total * Finite(ratio), 0.0, total);
    const bool closedList = pts.front() == pts.back();
    // The comparison is exact, so a p anywhere but on the first point, even inside the list,
    // measures back from the last point. On a length of 200, ratio 0.25 then lands 50 before the
    // end. pts must not be empty.
    const bool forward = p == pts.front() && (!closedList || direction != 0);
    return (forward ? Walk(pts, 0, 1, L, 0) : Walk(pts, pts.size() - 1, 0, L, 0)).landing;
}

// Null and elements that are not points give ok 0. Callers that must not go on without a real
// position pass ok and test it.
CPoint PositionOf(const COldElement* e, int size, int* ok = nullptr) {
    CPoint p;
    int r = 0;
    if (e && e->GetKind() == COldElement::kPoint) r = static_cast<const COldPoint*>(e)->GetPosition(size, p);
    if (ok) *ok = r;
    return p;
}

// 0 to 4 are the Windows pen styles from PS_SOLID to PS_DASHDOTDOT; any other stored value is
// drawn solid.
int ClampPen(int style) { return style >= 0 && style <= 4 ? style : PS_SOLID; }

}  // namespace

COldCurve::COldCurve(COldStyle* style, WORD color, int subKind, int penStyle, int penWidth, int closed)
    : COldElement(kCurve, style, color), m_nSubKind(subKind), m_nPenStyle(penStyle), m_nPenWidth(penWidth),
      m_bClosed(closed < 0 ? (subKind % 2 == 0) : closed) {
    // The four arrays run in parallel, one slot per size, and must keep equal lengths; InsertSize
    // and RemoveSize change them together. Without a style there are no slots. A negative closed
    // argument was resolved above from the sub-kind: even is closed, odd is open.
    const std::size_t n = static_cast<std::size_t>(style ? style->GetSizeCount() : 0);
    m_aFull.resize(n);
    m_aVisible.resize(n);
    m_aRecut.assign(n, 0);
    m_aBusy.assign(n, 0);
}

void COldCurve::GetEndPoints(COldElement*& first, COldElement*& last) const {
    first = m_pFirstEnd;
    last = m_pLastEnd;
}

// A negative size marks every size. An index out of range is ignored.
void COldCurve::MarkTrimDirty(int size) const {
    if (size < 0) std::fill(m_aRecut.begin(), m_aRecut.end(), 1);
    else if (static_cast<std::size_t>(size) < m_aRecut.size()) m_aRecut[static_cast<std::size_t>(size)] = 1;
}

int COldCurve::IsTrimDirty(int size) const {
    return size >= 0 && static_cast<std::size_t>(size) < m_aRecut.size() ? m_aRecut[static_cast<std::size_t>(size)] : 0;
}

// Pairs are stored flat: entries 0 and 1 belong together, then 2 and 3, so both must be added or
// neither.
void COldCurve::AddPartPair(COldPoint* a, COldPoint* b) {
    m_lstPartPairs.AddTail(a);
    m_lstPartPairs.AddTail(b);
}

// An unknown size yields a shared empty list. The reference points into the per-size array, so it
// must not be kept across InsertSize or RemoveSize.
const CPointList& COldCurve::FullPolyline(int size) const {
    static const CPointList kEmpty;
    return size >= 0 && static_cast<std::size_t>(size) < m_aFull.size() ? m_aFull[static_cast<std::size_t>(size)]
                                                                        : kEmpty;
}

void COldCurve::StoreBuilt(int size, const CPointList& built) const {
    if (size < 0 || static_cast<std::size_t>(size) >= m_aFull.size()) return;
    m_aFull[static_cast<std::size_t>(size)] = built;
    ClearDirty(size);
    // The visible polyline was cut from the previous build, so it must be cut again before use.
    m_aRecut[static_cast<std::size_t>(size)] = 1;
    if (GetStyle() && size == GetStyle()->GetBaseSizeIndex()) {
        // These are the bounds of the whole curve; CutPolyline narrows them to the visible part
        // once it has cut the base size.
        m_rcBase = OldGrownRect(BoundingRectOfPoints(built), 1);
        m_bScreenValid = 0;
    }
}

CRect COldCurve::GetBaseBounds() const {
    if (GetStyle()) {
        const int base = GetStyle()->GetBaseSizeIndex();
        // GetPolyline is called for its side effect: renewing the base size also refreshes the
        // stored rectangle. The scratch list itself is dropped.
        if (IsDirty(base)) {
            CPointList scratch;
            GetPolyline(base, scratch);
        }
    }
    return m_rcBase;
}

void COldCurve::UpdateScreenCache(const CViewTransform& view) const {
    // The cached screen points hold for one scale and origin. The exact comparison of the scale
    // works because the stored value is a copy of the one it was made with.
    if (m_bScreenValid && m_dScreenScale == view.Scale() && m_ptScreenOrigin == view.Origin()) return;
    CPointList visible;
    if (GetStyle()) GetPolyline(GetStyle()->GetBaseSizeIndex(), visible);
    m_lstScreen.RemoveAll();
    for (const CPoint& p : visible) m_lstScreen.AddTail(view.ModelToScreen(p));
    m_dScreenScale = view.Scale();
    m_ptScreenOrigin = view.Origin();
    m_bScreenValid = 1;
}

// The formula is evaluated for the size asked, so the distance can be graded; the walk itself is
// left to the integer form. The Alt form below does the same.
int COldCurve::PointAtDistanceByFormula(int size, const COldPoint* ref, int direction, COldFormula formula, int* x,
                                        int* y) const {
    return PointAtDistance(size, ref, direction, formula.Evaluate(size), x, y);
}

int COldCurve::PointAtDistanceAltByFormula(int size, const COldPoint* ref, int direction, COldFormula formula,
                                           int* x, int* y) const {
    return PointAtDistanceAlt(size, ref, direction, formula.Evaluate(size), x, y);
}

CRect COldCurve::GetBounds(int size) const {
    // The base size answers with the stored rectangle, which is grown by 1. Other sizes give the
    // exact box of their visible points, or an empty rectangle when there are none.
    if (GetStyle() && size == GetStyle()->GetBaseSizeIndex()) return GetBaseBounds();
    CPointList poly;
    if (!GetPolyline(size, poly) || poly.IsEmpty()) return {};
    return BoundingRectOfPoints(poly);
}

void COldCurve::InsertSize(int index) {
    COldElement::InsertSize(index);
    if (index < 0) return;
    const auto at = static_cast<std::size_t>(index);
    // Inserting beyond the end would be invalid, so the arrays are first padded up to the index.
    // With 2 sizes and index 4 they grow to 4 slots, then to 5. New slots start with the cut
    // marked stale.
    if (at > m_aFull.size()) {
        m_aFull.resize(at);
        m_aVisible.resize(at);
        m_aRecut.resize(at, 1);
        m_aBusy.resize(at, 0);
    }
    m_aFull.insert(m_aFull.begin() + index, CPointList());
    m_aVisible.insert(m_aVisible.begin() + index, CPointList());
    m_aRecut.insert(m_aRecut.begin() + index, 1);
    m_aBusy.insert(m_aBusy.begin() + index, 0);
}

void COldCurve::RemoveSize(int index) {
    COldElement::RemoveSize(index);
    // An index without a slot is ignored here, though the base class has already been told of the
    // removal.
    if (index < 0 || static_cast<std::size_t>(index) >= m_aFull.size()) return;
    m_aFull.erase(m_aFull.begin() + index);
    m_aVisible.erase(m_aVisible.begin() + index);
    m_aRecut.erase(m_aRecut.begin() + index);
    m_aBusy.erase(m_aBusy.begin() + index);
}

// Builds every size at once instead of on demand. No cut is made here; that waits for the next
// GetPolyline.
void COldCurve::Recompute() {
    MarkDirty(-1);
    if (GetStyle()) {
        CPointList scratch;
        for (int size = 0; size < GetStyle()->GetSizeCount(); ++size) BuildPolyline(size, scratch);
    }
    m_bScreenValid = 0;
}

void COldCurve::MarkReferencedUsed() {
    // A hidden curve does not count its end points as used.
    if (!IsVisible()) return;
    if (m_pFirstEnd) m_pFirstEnd->SetUsed(1);
    if (m_pLastEnd) m_pLastEnd->SetUsed(1);
}

void COldCurve::RegisterAsDependant() {
    if (m_pFirstEnd) m_pFirstEnd->AddDependant(this);
    if (m_pLastEnd) m_pLastEnd->AddDependant(this);
}

// The base class has no visible polyline. The open and closed classes override this with
// CutPolyline.
int COldCurve::GetPolyline(int, CPointList& out) const {
    out.RemoveAll();
    return 0;
}

// Hands out whatever is stored but returns 0, so callers that test the result refuse to measure on
// it.
int COldCurve::BuildPolyline(int size, CPointList& out) const {
    out = FullPolyline(size);
    return 0;
}

void COldCurve::SetEndPoints(COldPoint* first, COldPoint* last) {
    m_pFirstEnd = first;
    m_pLastEnd = last;
    // The ends decide where the curve is cut, not its shape, so the cut alone becomes stale and
    // the full polyline is kept. Either end may be null, which CutEnds reads as the natural end.
    MarkTrimDirty(-1);
}

// The defaults for curves without these measures: they return 0 and leave x and y untouched.
int COldCurve::PointAtRatioFrom(int, const COldPoint*, const COldPoint*, int, double, int*, int*) const { return 0; }
int COldCurve::PointAtRatio(int, const COldPoint*, int, double, int*, int*) const { return 0; }
int COldCurve::PointAtDistance(int, const COldPoint*, int, int, int*, int*) const { return 0; }
int COldCurve::PointAtDistanceAlt(int, const COldPoint*, int, int, int*, int*) const { return 0; }
int COldCurve::PartBetween(const CPointList&, CPoint, CPoint, int) const { return 0; }

// Measured on the full polyline, so the places may lie outside the visible part.
int COldCurve::GetPartLength(int size, const COldElement* first, const COldElement* second, int direction) const {
    CPointList full;
    BuildPolyline(size, full);
    return PartBetween(full, PositionOf(first, size), PositionOf(second, size), direction);
}

void COldCurve::GetPartLengths(int size, const COldPoint* point, int x, int y, int direction, int* whole,
                               int* part) const {
    CPointList full;
    BuildPolyline(size, full);
    // For a closed curve the closing segment counts towards the whole. Both outputs are optional.
    if (whole) *whole = IsClosed() ? PolygonPerimeter(full) : PolylineLength(full);
    if (part) *part = PartBetween(full, PositionOf(point, size), CPoint(x, y), direction);
}

// Three ways count as use: the curve refers to the element, is cut at it, or the element is a
// point lying on the curve.
int COldCurve::UsesElement(const COldElement* e) const {
    if (!e) return 0;
    if (RefersTo(e) || IsEndPoint(e)) return 1;
    return e->GetKind() == kPoint && static_cast<const COldPoint*>(e)->LiesOnCurve(this);
}

// ---- The visible polyline.

namespace {

// The cut's two ends: the end points, a missing one counting as the natural end.
void CutEnds(const COldCurve& c, COldElement*& first, COldElement*& last) {
    c.GetEndPoints(first, last);
    COldElement* nf = nullptr;
    COldElement* nl = nullptr;
    c.GetNaturalEnds(nf, nl);
    if (!first) first = nf;
    // A closed outline ends where it starts, so a missing last end falls back to the same element
    // as a missing first one.
    if (!last) last = c.IsClosed() ? nf : nl;
}

}  // namespace

int COldCurve::CutPolyline(int size, CPointList& out) const {
    out.RemoveAll();
    if (!HasSize(size)) return 0;
    CPointList scratch;
    // Must come before the test of the cut: StoreBuilt raises the flag tested next, and in the
    // other order a rebuilt curve would hand out its old visible part.
    if (IsDirty(size)) BuildPolyline(size, scratch);
    if (IsTrimDirty(size)) {
        const CPointList& full = FullPolyline(size);
        CPointList visible = full;
        if (!IsWholeCurve()) {
            COldElement* first = nullptr;
            COldElement* last = nullptr;
            CutEnds(*this, first, last);
            int okA = 0, okB = 0;
            const CPoint a = PositionOf(first, size, &okA);
            const CPoint b = PositionOf(last, size, &okB);
            CPointList part;
            const int scale = GetStyle() ? GetStyle()->GetScale() : 100;
            if (IsClosed()) {
                // A closed curve shows nothing where its part cannot be cut.
                visible.RemoveAll();
                // The visible part runs forward from first to last, so exchanging the two ends
                // shows the other part of the outline.
                if (first && last && ExtractClosedPartForward(scale, full, a.x, a.y, b.x, b.y, part)) visible = part;
            } else if (okA && okB && ExtractOpenPart(scale, full, a.x, a.y, b.x, b.y, part)) {
                // An open one shows the whole of itself.
                visible = part;
            }
        }
        VisibleSlot(size) = visible;
        if (GetStyle() && size == GetStyle()->GetBaseSizeIndex()) {
            SetBaseBounds(OldGrownRect(BoundingRectOfPoints(visible), 1));
        }
        // Cleared after a failed cut too, so the cut is not tried again until something marks it
        // stale.
        ClearTrimDirty(size);
    }
    out = VisibleSlot(size);
    return 1;
}

int COldCurveOpen::GetPolyline(int size, CPointList& out) const { return CutPolyline(size, out); }
int COldCurveClosed::GetPolyline(int size, CPointList& out) const { return CutPolyline(size, out); }

// ---- Hits and drawing.

namespace {

int LocateHit(const CPointList& poly, int x, int y, double tolerance, CPoint* at, double* distance) {
    CPoint snapped;
    double d = 0.0;
    POSITION s = nullptr, v = nullptr, e = nullptr;
    // at and distance are written on a hit alone; each may be null.
    if (!LocateOnPolyline(poly, tolerance, x, y, snapped, d, s, v, e)) return 0;
    if (at) *at = snapped;
    if (distance) *distance = d;
    return 1;
}

void DrawScreen(const CPointList& screen, int closeIt, CDC* dc) {
    std::vector<CPoint> pts = ListToVector(screen);
    // closeIt repeats the first point at the end, as the list of a whole closed curve need not
    // hold its closing segment. Fewer than two points draw nothing.
    if (closeIt && !pts.empty()) pts.push_back(pts.front());
    if (pts.size() >= 2) dc->Polyline(pts.data(), static_cast<int>(pts.size()));
}

}  // namespace

// Tests the full curve whether or not it is visible or cut. HitTestVisible below asks for a
// visible curve and tests the cut part.
int COldCurveOpen::HitTest(int x, int y, double tolerance, int size, CPoint* at, double* distance) {
    CPointList full;
    BuildPolyline(size, full);
    return LocateHit(full, x, y, tolerance, at, distance);
}

int COldCurveOpen::HitTestVisible(int x, int y, double tolerance, int size, CPoint* at, double* distance) {
    if (!IsVisible()) return 0;
    CPointList visible;
    GetPolyline(size, visible);
    return LocateHit(visible, x, y, tolerance, at, distance);
}

int COldCurveClosed::HitTest(int x, int y, double tolerance, int size, CPoint* at, double* distance) {
    CPointList full;
    BuildPolyline(size, full);
    // Repeating the head makes the closing segment part of the polyline, so a hit on it is found
    // by the open locate.
    if (!full.IsEmpty()) full.AddTail(CPoint(full.GetHead()));
    return LocateHit(full, x, y, tolerance, at, distance);
}

int COldCurveClosed::HitTestVisible(int x, int y, double tolerance, int size, CPoint* at, double* distance) {
    if (!IsVisible()) return 0;
    // A whole outline needs its closing segment, which HitTest adds. A cut one is an open run, and
    // closing it would report hits across the gap.
    if (IsWholeCurve()) return HitTest(x, y, tolerance, size, at, distance);
    CPointList visible;
    GetPolyline(size, visible);
    return LocateHit(visible, x, y, tolerance, at, distance);
}

namespace {

// The visible polyline of the size on the screen: the base size's from the
// curve's screen cache, another size's mapped on the spot.
void DrawCurve(const COldCurve& c, int size, CDC* dc, const CViewTransform& view, COLORREF color, int closeIt,
               int& screenValid, const CPointList& cache) {
    CPen pen(ClampPen(c.GetLineType()), c.GetLineWidth(), color);
    CPen* old = dc->SelectObject(&pen);
    if (c.GetStyle() && size == c.GetStyle()->GetBaseSizeIndex()) {
        // screenValid is the curve's own flag. UpdateScreenCache compares nothing but the flag and
        // the view, so a changed curve under an unchanged view would otherwise be drawn from old
        // points.
        if (c.IsDirty(size) || c.IsTrimDirty(size)) screenValid = 0;
        c.UpdateScreenCache(view);
        DrawScreen(cache, closeIt, dc);
    } else {
        CPointList visible, screen;
        c.GetPolyline(size, visible);
        for (const CPoint& p : visible) screen.AddTail(view.ModelToScreen(p));
        DrawScreen(screen, closeIt, dc);
    }
    // The old pen goes back before the local pen is destroyed, so the device context is never left
    // holding a dead one.
    dc->SelectObject(old);
}

COLORREF CurrentPenColor(CDC* dc) {
    const CPen* pen = dc->GetCurrentPen();
    return pen ? pen->GetColor() : RGB(0, 0, 0);
}

}  // namespace

void COldCurveOpen::Draw(int size, CDC* dc, const CViewTransform& view) {
    if (!IsVisible() || !dc) return;
    DrawCurve(*this, size, dc, view, GetOldPaletteColor(GetColor()), 0, m_bScreenValid, m_lstScreen);
}

// Like Draw, but in the colour of the pen the caller has selected instead of the curve's own.
void COldCurveOpen::DrawMarker(int size, CDC* dc, const CViewTransform& view) {
    if (!IsVisible() || !dc) return;
    DrawCurve(*this, size, dc, view, CurrentPenColor(dc), 0, m_bScreenValid, m_lstScreen);
}

void COldCurveClosed::Draw(int size, CDC* dc, const CViewTransform& view) {
    if (!IsVisible() || !dc) return;
    // IsWholeCurve serves as the close flag: a cut part must stay open, or a line would join its
    // two ends.
    DrawCurve(*this, size, dc, view, GetOldPaletteColor(GetColor()), IsWholeCurve(), m_bScreenValid, m_lstScreen);
}

void COldCurveClosed::DrawMarker(int size, CDC* dc, const CViewTransform& view) {
    if (!IsVisible() || !dc) return;
    DrawCurve(*this, size, dc, view, CurrentPenColor(dc), IsWholeCurve(), m_bScreenValid, m_lstScreen);
}

// ---- Measuring along an open curve.

int COldCurveOpen::PointAtRatio(int size, const COldPoint* ref, int direction, double ratio, int* x, int* y) const {
    CPointList built;
    const int r = BuildPolyline(size, built);
    // An empty polyline leaves x and y untouched; RatioWalk also needs at least one point.
    if (built.IsEmpty()) return r;
    const CPoint landing = RatioWalk(ToVector(built), PositionOf(ref, size), direction, ratio);
    *x = landing.x;
    *y = landing.y;
    return r;
}

void COldCurveOpen::OpenPart(const CPointList& full, CPoint a, CPoint b, int direction, int reverse,
                             CPointList& part) const {
    part.RemoveAll();
    if (full.IsEmpty() || !GetStyle()) return;
    const int scale = GetStyle()->GetScale();
    const CPoint first = full.GetHead();
    // A list closed on itself is cut at its first point; the walk backward
    // takes the other run (reversed where the walk starts from A).
    const auto otherRun = [&](int toPoint, CPoint at) {
        CPointList run;
        if (toPoint) PolylineStartToPoint(scale, full, at.x, at.y, run);
        else PolylinePointToEnd(scale, full, at.x, at.y, run);
        if (!reverse) return run;
        CPointList reversed;
        for (POSITION pos = run.GetTailPosition(); pos;) reversed.AddTail(run.GetPrev(pos));
        return reversed;
    };
    // With separate ends there is one run between two places, so direction is not used. On a list
    // closed on itself, a place at the seam leaves two. Example: length 100, a at the seam and b
    // at 30 along: direction 1 takes the run of 30, direction 0 the run of 70.
    if (first != full.GetTail()) {
        ExtractOpenPart(scale, full, a.x, a.y, b.x, b.y, part);
    } else if (a == first && b == first) {
        part = full;
    } else if (a == first) {
        if (direction) PolylineStartToPoint(scale, full, b.x, b.y, part);
        else part = otherRun(0, b);
    } else if (b == first) {
        if (direction) PolylinePointToEnd(scale, full, a.x, a.y, part);
        else part = otherRun(1, a);
    } else {
        ExtractOpenPart(scale, full, a.x, a.y, b.x, b.y, part);
    }
}

int COldCurveOpen::PointAtRatioFrom(int size, const COldPoint* from, const COldPoint* to, int direction,
                                    double ratio, int* x, int* y) const {
    CPointList built;
    const int r = BuildPolyline(size, built);
    if (!r) return 0;
    const CPoint a = PositionOf(from, size);
    const CPoint b = PositionOf(to, size);
    CPointList part;
    // The part is asked for reversed where needed, so that it begins at a. RatioWalk tests for
    // exactly that before walking forward from the front.
    OpenPart(built, a, b, direction, 1, part);
    if (part.IsEmpty()) return r;
    const CPoint landing = RatioWalk(ToVector(part), a, direction, ratio);
    *x = landing.x;
    *y = landing.y;
    return r;
}

int COldCurveOpen::DistanceWalk(int size, const COldPoint* ref, int direction, int distance, int extend, int* x,
                                int* y) const {
    CPointList built;
    if (!BuildPolyline(size, built) || built.IsEmpty()) return 0;
    int ok = 0;
    const CPoint p = PositionOf(ref, size, &ok);
    if (!ok) return 0;
    std::vector<CPoint> pts = ToVector(built);
    const CPoint first = pts.front();
    const bool closedList = first == pts.back();
    // Place may insert the snapped point into pts, so the walk can start inside a segment. A
    // reference farther than the locate tolerance from the curve gives 0.
    long at = Place(pts, p, 0);
    if (at < 0) return 0;
    const CPoint s = pts[static_cast<std::size_t>(at)];
    const double L = std::fabs(static_cast<double>(distance));
    bool forward = false;
    // Away from the first point a negative distance flips the direction: direction 1 with -20
    // walks 20 backward. At the first point the sign is ignored; an open list is walked forward,
    // and on a closed one direction decides.
    if (s != first) forward = (direction != 0 && distance >= 0) || (direction == 0 && distance < 0);
    else forward = !closedList || direction != 0;
    std::size_t start = static_cast<std::size_t>(at);
    // The seam is both index 0 and the last index. A backward walk has to start from the last,
    // since index 0 has nothing before it in an open walk.
    if (s == first && closedList) start = forward ? 0 : pts.size() - 1;
    const CWalk w = Walk(pts, start, forward ? 1 : 0, L, 0);
    CPoint out = w.landing;
    // Past the end the point stays on the last vertex, or with extend runs on straight along the
    // last segment. Example: (0,0) to (10,0) and length 15 give (10,0), or (15,0) with extend. A
    // walk that never left its start has no segment to follow and stays there.
    if (w.ranOut) {
        out = w.cur;
        const double d = Seg(w.prev, w.cur);
        if (extend && d > DBL_MIN)
            out = AddClamped(w.cur, RoundClamp((static_cast<double>(w.cur.x) - w.prev.x) * (L - w.travelled) / d),
                             RoundClamp((static_cast<double>(w.cur.y) - w.prev.y) * (L - w.travelled) / d));
    }
    *x = out.x;
    *y = out.y;
    return 1;
}

int COldCurveOpen::PointAtDistance(int size, const COldPoint* ref, int direction, int distance, int* x,
                                   int* y) const {
    return DistanceWalk(size, ref, direction, distance, 0, x, y);
}

// Differs from PointAtDistance in running on straight beyond the end of the curve instead of
// stopping there.
int COldCurveOpen::PointAtDistanceAlt(int size, const COldPoint* ref, int direction, int distance, int* x,
                                      int* y) const {
    return DistanceWalk(size, ref, direction, distance, 1, x, y);
}

namespace {

// A part that could not be cut is measured as the chord between its ends.
int LengthOrChord(CPointList part, CPoint a, CPoint b) {
    // part is taken by value, so filling in the chord does not touch the caller's list.
    if (part.IsEmpty()) {
        part.AddTail(a);
        part.AddTail(b);
    }
    return PolylineLength(part);
}

}  // namespace

int COldCurveOpen::PartBetween(const CPointList& full, CPoint a, CPoint b, int direction) const {
    CPointList part;
    // No reversal is asked for, because the length is the same either way round.
    OpenPart(full, a, b, direction, 0, part);
    return LengthOrChord(part, a, b);
}

int COldCurveClosed::PartBetween(const CPointList& full, CPoint a, CPoint b, int direction) const {
    CPointList part;
    const int scale = GetStyle() ? GetStyle()->GetScale() : 100;
    // direction chooses which way round the run from a to b goes; an outline has one each way.
    if (direction) ExtractClosedPartForward(scale, full, a.x, a.y, b.x, b.y, part);
    else ExtractClosedPartBackward(scale, full, a.x, a.y, b.x, b.y, part);
    return LengthOrChord(part, a, b);
}


// ---- Measuring round a closed curve.

namespace {

// Whole laps off a length round an outline; 0 for an outline without length.
double OffLaps(double L, double perimeter) { return perimeter > 0.0 ? std::fmod(L, perimeter) : 0.0; }

}  // namespace

int COldCurveClosed::WalkFrom(int size, const COldPoint* ref, int forward, double length, int byRatio, int* x,
                              int* y) const {
    CPointList built;
    if (!BuildPolyline(size, built)) return 0;
    int ok = 0;
    const CPoint p = PositionOf(ref, size, &ok);
    if (!ok) return 0;
    std::vector<CPoint> pts = ToVector(built);
    const long at = Place(pts, p, 1);
    if (at < 0) return 0;
    // Taken after Place, so the total belongs to the same points that Walk steps over.
    const double total = Perimeter(pts);
    // With byRatio, length is a share of the perimeter. Ratio 1.25 on a perimeter of 400 makes
    // 500, and one lap off leaves 100. An outline without length gives 0 and the point stays at
    // its start.
    const double L = OffLaps(byRatio ? length * total : length, total);
    const CWalk w = Walk(pts, static_cast<std::size_t>(at), forward, L, 1);
    *x = w.landing.x;
    *y = w.landing.y;
    return 1;
}

int COldCurveClosed::PointAtRatio(int size, const COldPoint* ref, int direction, double ratio, int* x,
                                  int* y) const {
    // The sign of the ratio is dropped, so direction alone decides the way round.
    return WalkFrom(size, ref, direction != 0, std::fabs(Finite(ratio)), 1, x, y);
}

int COldCurveClosed::PointAtRatioFrom(int size, const COldPoint* from, const COldPoint* to, int direction,
                                      double ratio, int* x, int* y) const {
    CPointList built;
    if (!BuildPolyline(size, built)) return 0;
    int okA = 0, okB = 0;
    const CPoint a = PositionOf(from, size, &okA);
    const CPoint b = PositionOf(to, size, &okB);
    if (!okA || !okB) return 0;
    std::vector<CPoint> pts = ToVector(built);
    long ia = Place(pts, a, 1);
    if (ia < 0) return 0;
    // The size before placing b shows afterwards whether b was inserted, which may have moved a's
    // index.
    const std::size_t before = pts.size();
    const long ib = Place(pts, b, 1);
    if (ib < 0) return 0;
    // B inserted at or before A's place moves A along by one.
    if (pts.size() > before && ib <= ia) ++ia;
    const double part = ClosedRun(pts, static_cast<std::size_t>(ia), static_cast<std::size_t>(ib), direction != 0);
    const double total = Perimeter(pts);
    // The ratio is a share of the run from a to b but may carry the walk past b. With a run of 100
    // on a perimeter of 400, ratio 5 makes 500, less one lap 100, and lands on b again.
    const double L = OffLaps(std::fabs(Finite(ratio)) * part, total);
    const CWalk w = Walk(pts, static_cast<std::size_t>(ia), direction != 0, L, 1);
    *x = w.landing.x;
    *y = w.landing.y;
    return 1;
}

int COldCurveClosed::PointAtDistance(int size, const COldPoint* ref, int direction, int distance, int* x,
                                     int* y) const {
    // Unlike the ratio, a negative distance turns the walk round: direction 0 with -30 goes 30
    // forward.
    const bool forward = (direction != 0 && distance >= 0) || (direction == 0 && distance < 0);
    return WalkFrom(size, ref, forward, std::fabs(static_cast<double>(distance)), 0, x, y);
}


int COldCurve::MoveFollowers(const std::vector<COldPoint*>& points, const std::vector<CPoint>& remembered,
                             const std::vector<unsigned>& flags, int vertices) {
    COldStyle* s = GetStyle();
    // The three lists run in parallel, one entry per point; lists of unequal length are refused
    // before anything moves.
    if (!s || remembered.size() != points.size() || flags.size() != points.size()) return 0;
    const int base = s->GetBaseSizeIndex();
    const std::size_t n = points.size();
    std::vector<CPoint> now(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Flag 0 marks an anchor, which enters with its present position. The others enter with
        // the remembered one, and RedistributeAroundAnchors then works out where they go.
        if (flags[i] == 0) points[i]->GetPosition(base, now[i]);
        else now[i] = remembered[i];
    }
    RedistributeAroundAnchors(remembered, flags, now);
    int moved = 0;
    for (std::size_t i = 0; i < n; ++i) {
        COldPoint* p = points[i];
        const bool ownVertex =
            vertices && p->GetSubKind() == 38 && static_cast<COldPointCurveVertex*>(p)->GetCurve() == this;
        // Anchors are never moved. Of the rest, sub-kind 20 is moved, and sub-kind 38 when
        // vertices is set and the vertex belongs to this curve. Other points took part in the
        // redistribution but keep their place.
        if (flags[i] == 0 || (p->GetSubKind() != 20 && !ownVertex)) continue;
        p->SetPosition(now[i].x, now[i].y);
        // Follows each SetPosition, so that elements built on the point are told of its new place.
        s->PropagateChange(p, 0);
        moved = 1;
    }
    return moved;
}

// ---- Order along the curve, nearer end, lengths to a place.

namespace {

// Each position placed in turn on the copy (inserted inside a segment); the
// indices placed before an insertion move along with it. -1: not on it.
std::vector<long> PlaceAll(std::vector<CPoint>& pts, std::initializer_list<CPoint> positions, int closed) {
    std::vector<long> at;
    for (const CPoint& p : positions) {
        const std::size_t before = pts.size();
        // Example: a place already held at index 3 becomes 4 when a later one is inserted at index
        // 2. An empty polyline gives -1 for each position.
        const long i = pts.empty() ? -1 : Place(pts, p, closed);
        if (pts.size() != before)
            for (long& earlier : at)
                if (earlier >= i) ++earlier;
        at.push_back(i);
    }
    return at;
}

// Indices must lie within pts. A from at or beyond to gives 0.
double RunLength(const std::vector<CPoint>& pts, long from, long to) {
    double t = 0.0;
    for (long i = from; i < to; ++i) t += Seg(pts[static_cast<std::size_t>(i)], pts[static_cast<std::size_t>(i) + 1]);
    return t;
}

// On a list that ends where it starts, that place is its start (index 0).
void FoldSeam(const std::vector<CPoint>& pts, std::vector<long>& at) {
    const long last = static_cast<long>(pts.size()) - 1;
    if (last > 0 && pts.front() == pts.back())
        for (long& i : at)
            if (i == last) i = 0;
}

// A place at the start of a list that ends where it starts counts as its end
// when the other place lies nearer the end along it.
long Unfold(const std::vector<CPoint>& pts, long at, long other) {
    // Expects indices that FoldSeam has already folded, so that a place on the seam shows up as 0.
    const long last = static_cast<long>(pts.size()) - 1;
    if (at != 0 || other < 0 || pts.front() != pts.back()) return at;
    return RunLength(pts, 0, other) <= RunLength(pts, other, last) ? 0 : last;
}

}  // namespace

int COldCurve::InOrderAlong(int x1, int y1, int x2, int y2) const {
    if (!GetStyle()) return 0;
    CPointList visible;
    GetPolyline(GetStyle()->GetBaseSizeIndex(), visible);
    std::vector<CPoint> pts = ToVector(visible);
    // The visible part of a cut closed curve is an open run like any other.
    const int closed = IsClosed() && IsWholeCurve();
    std::vector<long> at = PlaceAll(pts, {{x1, y1}, {x2, y2}}, closed);
    if (!closed) FoldSeam(pts, at);
    // A first place off the curve is never in order, while a second one off it counts as coming
    // after. Two places on the seam are in order as well.
    if (at[0] < 0) return 0;
    if (at[1] < 0) return 1;
    if (at[0] == 0 && at[1] == 0) return 1;
    // Each place is unfolded against the other, so a seam is read as start or end, whichever lies
    // nearer to the other place.
    return Unfold(pts, at[0], at[1]) <= Unfold(pts, at[1], at[0]) ? 1 : 0;
}

int COldCurve::BetweenAlong(int x1, int y1, int x2, int y2, int x3, int y3) const {
    if (!GetStyle()) return 0;
    CPointList visible;
    GetPolyline(GetStyle()->GetBaseSizeIndex(), visible);
    std::vector<CPoint> pts = ToVector(visible);
    const int closed = IsClosed() && IsWholeCurve();
    std::vector<long> at = PlaceAll(pts, {{x1, y1}, {x2, y2}, {x3, y3}}, closed);
    if (!closed) FoldSeam(pts, at);
    // The first two places must lie on the curve. The third may be missing, and the range then
    // runs to the end or once round.
    if (at[0] < 0 || at[1] < 0) return 0;
    const long n = static_cast<long>(pts.size());
    if (closed) {
        // Steps forward round the outline; the third at the start is met
        // again only after a whole lap.
        const auto steps = [&](long i) { return (i - at[0] + n) % n; };
        const long stop = at[2] < 0 || at[2] == at[0] ? n : steps(at[2]);
        // Counting steps from the first place makes the comparison independent of where the list
        // starts. With 8 points and places 6, 1 and 3 the steps are 3 and 5, so the second lies
        // between.
        return steps(at[1]) < stop ? 1 : 0;
    }
    // A start that is also the end: the first point there starts the walk,
    // the third there ends it.
    long stop = at[2] < 0 || at[2] < at[0] ? n : at[2];
    if (at[2] == 0 && pts.front() == pts.back()) stop = n - 1;
    // The range takes in the first place and leaves out the third.
    return at[1] >= at[0] && at[1] < stop ? 1 : 0;
}

COldElement* COldCurve::NearestEnd(int size, int x, int y) const {
    COldElement* first = nullptr;
    COldElement* last = nullptr;
    CutEnds(*this, first, last);
    // The ends of a whole outline fall together, so there is nothing to compare.
    if (IsClosed() && IsWholeCurve()) return first;
    CPointList visible;
    GetPolyline(size, visible);
    std::vector<CPoint> pts = ToVector(visible);
    const long at = pts.empty() ? -1 : Place(pts, CPoint(x, y), 0);
    if (at < 0) return first;
    const long end = static_cast<long>(pts.size()) - 1;
    // Measured along the visible part, not straight across. At equal lengths the last end is
    // returned, and a place off the part gave the first above.
    return RunLength(pts, 0, at) < RunLength(pts, at, end) ? first : last;
}

void COldCurve::GetPartLengthsAt(int size, const COldPoint* end, int x, int y, int direction, int* whole,
                                 int* part) const {
    // An uncut curve is measured on its full polyline, where direction matters. A cut one below is
    // a single open run, and direction is not used.
    if (IsWholeCurve()) {
        GetPartLengths(size, end, x, y, direction, whole, part);
        return;
    }
    CPointList visible;
    GetPolyline(size, visible);
    if (whole) *whole = PolylineLength(visible);
    if (!part) return;
    COldElement* first = nullptr;
    COldElement* last = nullptr;
    CutEnds(*this, first, last);
    // Measures from the far end of the visible run when the given element is the last end. Any
    // other element, null included, measures from its start.
    const int fromEnd = end && end == last && end != first;
    std::vector<CPoint> pts = ToVector(visible);
    const long at = pts.empty() ? -1 : Place(pts, CPoint(x, y), 0);
    // A place off the visible part is measured straight from the chosen end.
    if (at < 0) {
        CPointList chord;
        if (!pts.empty()) chord.AddTail(fromEnd ? pts.back() : pts.front());
        chord.AddTail(CPoint(x, y));
        *part = chord.GetCount() == 2 ? PolylineLength(chord) : 0;
        return;
    }
    CPointList run;
    // Both ranges take in the place itself. With 6 points and the place at index 2, points 0 to 2
    // are measured from the start and 2 to 5 from the end.
    const std::size_t from = fromEnd ? static_cast<std::size_t>(at) : 0;
    const std::size_t to = fromEnd ? pts.size() : static_cast<std::size_t>(at) + 1;
    for (std::size_t i = from; i < to; ++i) run.AddTail(pts[i]);
    *part = PolylineLength(run);
}

namespace {

void DrawHighlightedCurve(COldCurve& c, int size, CDC* dc, const CViewTransform& view) {
    if (!dc) return;
    CPointList full, screen;
    // Shows the full curve, cut or hidden as it may be, with width 1 in the colour of the pen
    // already selected. The pen is put back before the control points draw themselves.
    c.BuildPolyline(size, full);
    for (const CPoint& p : full) screen.AddTail(view.ModelToScreen(p));
    CPen pen(ClampPen(c.GetLineType()), 1, CurrentPenColor(dc));
    CPen* old = dc->SelectObject(&pen);
    DrawScreen(screen, 0, dc);
    dc->SelectObject(old);
    COldElementList points;
    c.GetControlPoints(points);
    for (COldElement* p : points)
        if (p) p->DrawHighlighted(size, dc, view);
}

}  // namespace

void COldCurveOpen::DrawHighlighted(int size, CDC* dc, const CViewTransform& view) {
    DrawHighlightedCurve(*this, size, dc, view);
}

void COldCurveClosed::DrawHighlighted(int size, CDC* dc, const CViewTransform& view) {
    DrawHighlightedCurve(*this, size, dc, view);
}

// ---- Control spans and point picks.

namespace {

// Where a place lies along a polyline as a number: the vertex index, or the
// segment's first index plus the share of the segment up to the place.
double KeyAlong(const std::vector<CPoint>& pts, const CPointList& list, POSITION segStart, POSITION vertex,
                const CPoint& snapped) {
    if (vertex) return static_cast<double>(list.IndexOf(vertex));
    const long s = segStart ? list.IndexOf(segStart) : 0;
    const CPoint a = pts[static_cast<std::size_t>(s)];
    // The remainder leads from the last point back to the first for a place on the closing
    // segment. Halfway along the segment from index 2 the key is 2.5.
    const CPoint b = pts[(static_cast<std::size_t>(s) + 1) % pts.size()];
    const double length = Seg(a, b);
    return static_cast<double>(s) + (length > 0.0 ? Seg(a, snapped) / length : 0.0);
}

}  // namespace

int COldCurve::ControlSpanAt(int size, int x, int y, double tolerance, CPoint* at, double* distance, int* before,
                             int* on, int* after) const {
    CPointList full;
    BuildPolyline(size, full);
    if (full.IsEmpty()) return 0;
    const int closed = IsClosed();
    // Finds a place on the full polyline and its key along it. It serves both the picked place and
    // control points that match no vertex, so their keys can be compared.
    const auto locate = [&](int px, int py, double reach, CPoint& snapped, double& d, double& key) {
        POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
        const int found = closed ? LocateOnClosedPolyline(full, reach, px, py, snapped, d, segStart, vertex, segEnd)
                                 : LocateOnPolyline(full, reach, px, py, snapped, d, segStart, vertex, segEnd);
        if (found) key = KeyAlong(ToVector(full), full, segStart, vertex, snapped);
        return found;
    };
    CPoint snapped;
    double d = 0.0, place = 0.0;
    // A pick out of reach returns 0 with every output untouched.
    if (!locate(x, y, tolerance, snapped, d, place)) return 0;
    const std::vector<CPoint> pts = ToVector(full);
    COldElementList controls;
    GetControlPoints(controls);
    // Each control point's place: the vertex at its position, searched onward
    // from the one before (a closed outline's start may come round again),
    // else where it lies on the polyline; -1 when it is not on it.
    std::vector<double> keys;
    std::size_t from = 0;
    for (const COldElement* c : controls) {
        int ok = 0;
        const CPoint p = PositionOf(c, size, &ok);
        std::size_t k = from;
        while (k < pts.size() && pts[k] != p) ++k;
        double key = -1.0;
        if (k < pts.size()) {
            key = static_cast<double>(k);
            from = k;
        } else {
            CPoint near;
            double off = 0.0;
            if (!ok || !locate(p.x, p.y, kLocateTolerance, near, off, key)) key = -1.0;
        }
        keys.push_back(key);
    }
    long b = -1, o = -1, a = -1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const double k = keys[i];
        if (k < 0.0) continue;
        const long index = static_cast<long>(i);
        // Keys inside a segment come from a division, so equality allows for rounding. Of several
        // control points at the place the first is reported as on.
        if (std::fabs(k - place) < 1e-9) {
            if (o < 0) o = index;
        } else if (k < place) {
            // The nearest keys on each side are kept. With keys 0, 3 and 5 and a place at 3.5,
            // before is index 1 and after is index 2. The results are indices into the control
            // point list, -1 for none.
            if (b < 0 || k >= keys[static_cast<std::size_t>(b)]) b = index;
        } else if (a < 0 || k < keys[static_cast<std::size_t>(a)]) {
            a = index;
        }
    }
    if (closed) {
        // Round the outline: before the first control point comes the last,
        // after the last the first.
        const auto extreme = [&](bool largest) {
            long best = -1;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const long index = static_cast<long>(i);
                // Control points off the polyline are passed over, and so is the one at the place
                // itself, which would otherwise become its own neighbour.
                if (keys[i] < 0.0 || index == o) continue;
                const double k = best < 0 ? 0.0 : keys[static_cast<std::size_t>(best)];
                if (best < 0 || (largest ? keys[i] >= k : keys[i] < k)) best = index;
            }
            return best;
        };
        // With keys 0, 3 and 5 and a place at 6.2 nothing comes after, so the smallest key, index
        // 0, is taken.
        if (b < 0) b = extreme(true);
        if (a < 0) a = extreme(false);
    }
    if (at) *at = snapped;
    if (distance) *distance = d;
    if (before) *before = static_cast<int>(b);
    if (on) *on = static_cast<int>(o);
    if (after) *after = static_cast<int>(a);
    return 1;
}

int PickNearestPoint(const std::vector<COldPoint*>& candidates, int x, int y, double tolerance, int size,
                     const CPointList* onPart, COldElement** hit, CPoint* at) {
    COldPoint* best = nullptr;
    CPoint bestAt;
    double bestD = 0.0;
    for (COldPoint* p : candidates) {
        CPoint pa;
        double d = 0.0;
        // A later candidate must be strictly nearer, so at equal distance the earlier one in the
        // list wins. Null entries are skipped.
        if (!p || !p->HitTest(x, y, tolerance, size, &pa, &d) || (best && !(d < bestD))) continue;
        if (onPart) {
            CPoint snapped;
            double off = 0.0;
            POSITION s = nullptr, v = nullptr, e = nullptr;
            // Tested before the candidate is taken, so a nearer point off the part cannot displace
            // a farther one on it.
            if (!LocateOnPolyline(*onPart, kLocateTolerance, pa.x, pa.y, snapped, off, s, v, e)) continue;
        }
        best = p;
        bestAt = pa;
        bestD = d;
    }
    if (!best) return 0;
    if (hit) *hit = best;
    if (at) *at = bestAt;
    return 1;
}
