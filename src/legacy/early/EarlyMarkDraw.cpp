// Drawing, plotting, base marks and bounds of the early marks: the grain line
// (1), holes and drill holes (2, 4), buttonholes (3) and the text's marks (11).
#include "legacy/early/EarlyDisplay.h"
#include "legacy/early/EarlyDrawSupport.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyMath.h"
#include "legacy/early/EarlyPiece.h"
#include "model/draw/PlotJob.h"

#include <array>
#include <cmath>

using namespace early_draw;

namespace {

// Holds doubles for both model coordinates (grain line) and plot coordinates (buttonholes), so
// that rounding waits until a stroke is placed.
struct SDPt {
    double x;
    double y;
};
using CStroke = std::array<SDPt, 2>;

// Gives the point at the given length from the first point towards the second. The length is not
// limited, so a value above the distance lands beyond the second point. Equal points have no
// direction, and the first one is returned instead of dividing by zero.
SDPt Along(SDPt from, SDPt to, double length) {
    const double d = std::hypot(to.x - from.x, to.y - from.y);
    if (d == 0) return from;
    return {from.x + (to.x - from.x) * length / d, from.y + (to.y - from.y) * length / d};
}

// The two wings of a head at v, from v towards w turned by +30 and -30 degrees.
void Wings(SDPt v, SDPt w, std::vector<CStroke>& out) {
    // The vector from v to w is turned but not scaled, so each wing is as long as the distance
    // from v to w. With v at (0, 0) and w at (20, 0) the wings end near (17.3, 10) and (17.3,
    // -10).
    const double dx = w.x - v.x, dy = w.y - v.y;
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    out.push_back({v, {v.x + dx * c - dy * s, v.y + dx * s + dy * c}});
    out.push_back({v, {v.x + dx * c + dy * s, v.y - dx * s + dy * c}});
}

// The grain line's strokes in model coordinates: the line, then the heads.
std::vector<CStroke> GrainStrokes(SDPt a, SDPt b, int style) {
    std::vector<CStroke> out{{a, b}};
    const double ab = std::hypot(b.x - a.x, b.y - a.y);
    // With both ends in one place a head has no direction, so only the zero-length line is
    // returned.
    if (ab == 0) return out;
    const double u = EarlyUnits();
    // Heads are 20 mm long, but a line under 120 mm gets heads of a sixth of its length, so that
    // they never crowd it: 60 mm gives 10 mm. Both rules give 20 mm at 120, so there is no jump.
    const double len = ab < u * 120 ? ab / 6 : u * 20;
    // These points lie one head length inside each end. They are the vertices of the inward heads
    // and give the outward heads their direction and size.
    const SDPt c = Along(a, b, len), d = Along(b, a, len);
    switch (style) {
        case 0:
            // The vertex sits inside the line and the wings open back towards the end, so the head
            // points at the middle of the line.
            Wings(c, a, out);
            Wings(d, b, out);
            break;
        case 1: Wings(b, d, out); break;
        case 2:
        case 3:
            Wings(a, c, out);
            Wings(b, d, out);
            if (style == 3) {
                // The second head starts where the first one's length ends. Its direction point is
                // a mirrored through c, one more head length along the line, which keeps both
                // heads equal: a at 0 and c at 20 give 40.
                Wings(c, {2 * c.x - a.x, 2 * c.y - a.y}, out);
                Wings(d, {2 * d.x - b.x, 2 * d.y - b.y}, out);
            }
            break;
        default: break;
    }
    return out;
}

CPoint ScreenD(const CViewTransform& view, SDPt p) { return view.ModelToScreen(CDPoint{p.x, p.y}); }

// Size i's copies of the grain line's two points.
bool GrainEnds(const COldEarlyCurve& c, int sizeIndex, SDPt* a, SDPt* b) {
    COldCurveNode* h = c.GetHead();
    // On failure the two outputs stay untouched. A curve without nodes, one that does not begin
    // with a point, or one with a single point (the next point is then none or the head again) has
    // no grain line.
    if (!h || !h->IsPoint()) return false;
    COldCurveNode* e = c.NextPoint(h);
    if (!e || e == h) return false;
    // Only this lookup depends on the size. Whether the function succeeds is decided by the head
    // and the next point, so a success for size 0 holds for the other sizes too.
    const COldCurveNode* ha = COldEarlyCurve::RunNode(h, sizeIndex);
    const COldCurveNode* hb = COldEarlyCurve::RunNode(e, sizeIndex);
    *a = {double(ha->x), double(ha->y)};
    *b = {double(hb->x), double(hb->y)};
    return true;
}

// Without a piece the line gets outward heads at both ends.
int ArrowStyle(const COldEarlyPiece* piece) { return piece ? piece->grainArrowStyle : 2; }

// Draws one size's line. The strokes are built in model units and converted last, so the heads
// grow and shrink with the zoom as the line does.
void DrawGrain(CDC& dc, const CViewTransform& view, const COldEarlyCurve& c, int sizeIndex, COLORREF colour, int style) {
    SDPt a{}, b{};
    if (!GrainEnds(c, sizeIndex, &a, &b)) return;
    CPenScope pen(dc, PS_SOLID, colour, false);
    for (const CStroke& s : GrainStrokes(a, b, style)) {
        dc.MoveTo(ScreenD(view, s[0]));
        dc.LineTo(ScreenD(view, s[1]));
    }
}

}  // namespace

// ---- 1: the grain line ----------------------------------------------------------------------------

void COldEarlyCurve1::Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) {
    const int n = EarlySizeCount();
    SDPt a{}, b{};
    if (n < 1 || !GrainEnds(*this, 0, &a, &b)) return;
    bool same = true;
    // Every size is compared with size 0, shown or not. The exact comparison is sound because the
    // values come straight from the nodes with no arithmetic, and the result of GrainEnds can be
    // ignored since it succeeded for size 0.
    for (int i = 1; i < n && same; ++i) {
        SDPt ai{}, bi{};
        GrainEnds(*this, i, &ai, &bi);
        same = ai.x == a.x && ai.y == a.y && bi.x == b.x && bi.y == b.y;
    }
    const int style = ArrowStyle(piece);
    if (!same) {
        // The order runs back to size 0, so where lines overlap the lowest shown size ends up on
        // top.
        ShownSizesBackward([&](int i, const COldEarlySize& size) {
            DrawGrain(dc, view, *this, i, static_cast<COLORREF>(size.color), style);
        });
        return;
    }
    // One line for all sizes: size 0's colour, else the last shown size's.
    const COldEarlySize* first = g_EarlyBlock.GetFirstSize();
    const COldEarlySize* colourOf = first && first->shown ? first : nullptr;
    // The first size visited is kept, and the walk is backward, so this is the last shown one:
    // with sizes 2 and 4 shown, the colour is that of 4. If no size is shown the pointer stays
    // null and nothing is drawn.
    if (!colourOf) ShownSizesBackward([&](int, const COldEarlySize& size) {
            if (!colourOf) colourOf = &size;
        });
    if (colourOf) DrawGrain(dc, view, *this, 0, static_cast<COLORREF>(colourOf->color), style);
}

// Unlike the screen drawing, the plot has one grain line even when the sizes differ.
void COldEarlyCurve1::Plot(CPlotJob& job, const CViewTransform& view, COldEarlyPiece* piece) {
    const int n = EarlySizeCount();
    if (n < 1) return;
    // The one shown size, else size 0.
    int shown = 0, only = 0;
    const COldEarlySize* s = g_EarlyBlock.GetFirstSize();
    for (int i = 0; i < n && s; ++i, s = s->next)
        if (s->shown) {
            ++shown;
            only = i;
        }
    // With size 3 alone shown, size 3 is plotted. With none or several shown, size 0 is plotted in
    // its own colour, even if it is hidden.
    const int index = shown == 1 ? only : 0;
    SDPt a{}, b{};
    if (!GrainEnds(*this, index, &a, &b)) return;
    job.SetPen(1, 0, 0.35, 3.0);
    job.SetPenColor(1, static_cast<COLORREF>(g_EarlyBlock.Sizes().At(index)->color));
    for (const CStroke& st : GrainStrokes(a, b, ArrowStyle(piece))) {
        const CPoint p = ScreenD(view, st[0]), q = ScreenD(view, st[1]);
        job.MoveTo(p.x, p.y);
        job.LineTo(q.x, q.y);
    }
}

namespace {
// Selecting and erasing share this routine and differ only in colour. White covers the black marks
// only if the nodes and the scale are the same as when they were drawn, so erase before moving a
// point.
void GrainBaseMarks(const COldEarlyCurve& c, CDC& dc, double upp, COLORREF colour) {
    SDPt a{}, b{};
    if (upp == 0 || !GrainEnds(c, 0, &a, &b)) return;
    CPenScope pen(dc, PS_SOLID, colour, false);
    const CPoint pa = Base(upp, int(a.x), int(a.y)), pb = Base(upp, int(b.x), int(b.y));
    dc.MoveTo(pa);
    dc.LineTo(pb);
    Cross(dc, pa, 1);
    Cross(dc, pb, 1);
}
}  // namespace

void COldEarlyCurve1::DrawBaseSelected(CDC& dc, double upp) { GrainBaseMarks(*this, dc, upp, kBlack); }
void COldEarlyCurve1::DrawBaseErase(CDC& dc, double upp) { GrainBaseMarks(*this, dc, upp, kWhite); }

// The size argument is ignored. If the curve has no grain line the start values remain, and
// callers must be ready for them.
void COldEarlyCurve1::GetBounds(int, int* minX, int* maxX, int* minY, int* maxY) const {
    *minX = *minY = kEarlyMinStart;
    *maxX = *maxY = kEarlyMaxStart;
    SDPt a{}, b{};
    if (!GrainEnds(*this, 0, &a, &b)) return;
    EarlyWiden(int(a.x), int(a.y), minX, maxX, minY, maxY);
    EarlyWiden(int(b.x), int(b.y), minX, maxX, minY, maxY);
    // Equal ends give a head no direction, so the box is that single point.
    if (a.x == b.x && a.y == b.y) return;
    // The length is fixed here, while GrainStrokes shortens heads on lines under 120 mm. A 60 mm
    // line is therefore measured with 20 mm heads although it is drawn with 10 mm ones.
    const double head = EarlyUnits() * 20.0;
    std::vector<CStroke> wings;
    Wings(Along(a, b, head), a, wings);
    Wings(Along(b, a, head), b, wings);
    // The free wing ends lie 10 mm to either side of the line, which gives even a horizontal or
    // vertical line a box with some width.
    for (const CStroke& w : wings) EarlyWiden(RoundClamp(w[1].x), RoundClamp(w[1].y), minX, maxX, minY, maxY);
}

// ---- 2 and 4: holes and drill holes --------------------------------------------------------------

namespace {

// The pointers refer to the curve's own nodes and own nothing, so a list of these is valid only
// while the curve's nodes stay unchanged.
struct SHole {
    COldCurveNode* centre;
    const COldCurveNode* radius;  // none when the layout is short
    const COldCurveNode* size;
};

// Every centre (a point) with the two fixed nodes after its run.
std::vector<SHole> Holes(const COldEarlyCurve& c) {
    std::vector<SHole> out;
    COldCurveNode* p = c.GetHead();
    // The node count bounds both this walk and the inner one, since following the links can lead
    // round to the starting node again.
    const int count = c.GetNodeCount();
    for (int i = 0; i < count && p; ++i, p = p->next) {
        if (!p->IsPoint()) continue;
        const COldCurveNode* q = p->next;
        // Steps over the centre's per-size copies. With five sizes the centre has four copies, so
        // the radius is the sixth node of the group and the size node the seventh.
        for (int k = 0; k < count && q != p && q->Code() == kOldSizeCopy; ++k) q = q->next;
        SHole h{p, nullptr, nullptr};
        if (q != p && q->Code() == kOldFixedPaired) {
            h.radius = q;
            // The two fixed nodes carry the same code and are told apart by order alone, so a size
            // node is found only after a radius node. A hole lacking them is still listed, with
            // null pointers that users must test.
            if (q->next != p && q->next->Code() == kOldFixedPaired) h.size = q->next;
        }
        out.push_back(h);
    }
    return out;
}

// The low twelve bits must match exactly: 0x800 passes and 0x801 does not. Higher bits are
// ignored.
bool IsGrainHole(const COldCurveNode* centre) { return (centre->kindWord & 0xFFF) == 0x800; }

}  // namespace

void COldEarlyHoleCurve::Plot(CPlotJob& job, const CViewTransform& view, COldEarlyPiece*) {
    const double scale = view.Scale();
    // The scale divides the radius and the lengths below, so zero has to stop here.
    if (scale == 0) return;
    const std::vector<SHole> holes = Holes(*this);
    if (holes.empty()) return;
    job.SetPen(1, 0, 0.35, 3.0);
    ShownSizesBackward([&](int i, const COldEarlySize& size) {
        job.SetPenColor(1, static_cast<COLORREF>(size.color));
        for (const SHole& h : holes) {
            const int shape = (h.centre->kindWord >> 8) & 0xF;
            // A word of 0x200 gives shape 2. Values above 4 are not plotted, which also leaves out
            // the grain-line hole marked 8.
            if (shape > 4) continue;
            const COldCurveNode* at = RunNode(h.centre, i);
            const CPoint c = Screen(view, at->x, at->y);
            // The radius is one node for the whole hole, so sizes differ only in the centre. It is
            // kept at 3 plot units or more to stay visible: 400 at scale 50 gives 8, while 100
            // gives 2 and becomes 3. A missing radius node also gives 3.
            const int r = std::max(3, RoundClamp((h.radius ? h.radius->x : 0) / scale));
            const bool circle = shape == 0 || shape == 2 || shape == 3;
            if (circle) {
                if (m_nKind == 2) job.Ellipse(Off(c.x, -r), Off(c.y, -r), Off(Off(c.x, r), 1), Off(Off(c.y, r), 1));
                else job.Circle(c.x, c.y, r);
            }
            // Shape 2 has already had its circle above and adds the cross here. The arms use the
            // same radius, including its minimum of 3.
            if (shape == 1 || shape == 2) {
                job.MoveTo(Off(c.x, -r), c.y);
                job.LineTo(Off(c.x, -r), Off(c.y, 1));
                job.MoveTo(Off(c.x, -r), c.y);
                job.LineTo(Off(Off(c.x, r), 1), c.y);
                job.MoveTo(c.x, Off(c.y, -r));
                job.LineTo(c.x, Off(Off(c.y, r), 1));
            } else if (shape == 3) {
                // The long cross passes the circle by 2 mm on each side. At 10 plot units per mm
                // that is 20, so a radius of 30 gives arms from -50 to 50.
                const int e = EarlyTrunc(2.0 * EarlyUnits() / scale);
                job.MoveTo(Off(Off(c.x, -r), -e), c.y);
                job.LineTo(Off(Off(c.x, r), e), c.y);
                job.MoveTo(c.x, Off(Off(c.y, -r), -e));
                job.LineTo(c.x, Off(Off(c.y, r), e));
            } else if (shape == 4) {
                // These are half the width and height, since the rectangle is laid around the
                // centre: a width of 500 at scale 50 reaches 5 units each way. There is no
                // minimum, so a missing size node shrinks the rectangle to the centre point.
                const int w = EarlyTrunc((h.size ? h.size->x : 0) / 2.0 / scale);
                const int hh = EarlyTrunc((h.size ? h.size->y : 0) / 2.0 / scale);
                job.MoveTo(Off(c.x, -w), Off(c.y, -hh));
                job.LineTo(Off(c.x, w), Off(c.y, -hh));
                job.LineTo(Off(c.x, w), Off(c.y, hh));
                job.LineTo(Off(c.x, -w), Off(c.y, hh));
                job.LineTo(Off(c.x, -w), Off(c.y, -hh));
            }
        }
    });
}

namespace {
// Marks have a fixed pixel size and sit on the point nodes themselves. Neither the radius nor the
// shape is read, so a hole looks the same at any zoom.
void HoleBaseMarks(const COldEarlyCurve& c, CDC& dc, double upp, bool erase) {
    if (upp == 0) return;
    const COLORREF colour = erase ? kWhite : kBlack;
    CPenScope pen(dc, PS_SOLID, colour, c.GetKind() == 4);
    const COldCurveNode* p = c.GetHead();
    for (int i = 0; i < c.GetNodeCount() && p; ++i, p = p->next) {
        if (!p->IsPoint()) continue;
        const CPoint b = Base(upp, p->x, p->y);
        if (c.GetKind() == 2) {
            Cross(dc, b, 5);
        } else {
            Cross(dc, b, 6);
            // The platform leaves out the right and bottom edges of an ellipse's box, so -7 to 8
            // gives a circle with 7 pixels on each side of the centre.
            dc.Ellipse(Off(b.x, -7), Off(b.y, -7), Off(b.x, 8), Off(b.y, 8));
        }
    }
}
}  // namespace

void COldEarlyHoleCurve::DrawBaseSelected(CDC& dc, double upp) { HoleBaseMarks(*this, dc, upp, false); }
void COldEarlyHoleCurve::DrawBaseErase(CDC& dc, double upp) { HoleBaseMarks(*this, dc, upp, true); }

void COldEarlyHoleCurve::HoleBounds(int skipSize, int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const {
    *minX = *minY = kEarlyMinStart;
    *maxX = *maxY = kEarlyMaxStart;
    for (const SHole& h : Holes(*this)) {
        // The grain-line hole adds nothing to the bounds. A curve holding only such holes keeps
        // the start values.
        if (m_nKind == 2 && IsGrainHole(h.centre)) continue;
        // Only drill holes are measured with their radius. Kind 2 counts by its centres alone.
        const double r = m_nKind == 4 && h.radius ? h.radius->x : 0;
        WidenCentre(h.centre, nullptr, r, skipSize, shownSizes, minX, maxX, minY, maxY);
    }
}
void COldEarlyHoleCurve::GetSizeBounds(const COldEarlySize* size, int* a, int* b, int* c, int* d) const {
    const int index = EarlySizeIndex(size);
    // An unknown size becomes the size count, an index that no size has, so nothing is left out:
    // with five sizes, 5. GetBounds passes -1 for the same purpose.
    HoleBounds(index < 0 ? EarlySizeCount() : index, 1, a, b, c, d);
}
void COldEarlyHoleCurve::GetBounds(int shownSizes, int* a, int* b, int* c, int* d) const {
    HoleBounds(-1, shownSizes, a, b, c, d);
}

// ---- 3: buttonholes ----------------------------------------------------------------------------

namespace {

// Plot strokes in the job's coordinates, as doubles until placed.
class CButtonholePen {
public:
    explicit CButtonholePen(CPlotJob& job) : m_job(job) {}
    void Line(SDPt a, SDPt b, int endDx = 0, int endDy = 0) {
        m_job.MoveTo(RoundClamp(a.x), RoundClamp(a.y));
        // The end shift is added after rounding, so it is a shift by whole plot units.
        m_job.LineTo(Off(RoundClamp(b.x), endDx), Off(RoundClamp(b.y), endDy));
    }
    // A closed path through four corners.
    void Quad(SDPt a, SDPt b, SDPt c, SDPt d) {
        m_job.MoveTo(RoundClamp(a.x), RoundClamp(a.y));
        for (SDPt p : {b, c, d, a}) m_job.LineTo(RoundClamp(p.x), RoundClamp(p.y));
    }
    // The arc of radius r about c from the ray through s to the ray through e
    // (the platform's convention: counterclockwise on the device).
    void Arc(SDPt c, double r, SDPt s, SDPt e) {
        const int ri = RoundClamp(r);
        const int cx = RoundClamp(c.x), cy = RoundClamp(c.y);
        // The start and end points give only directions from the centre and need not lie on the
        // arc. Their order matters, because swapping them draws the other part of the circle.
        m_job.Arc(Off(cx, -ri), Off(cy, -ri), Off(cx, ri), Off(cy, ri), RoundClamp(s.x), RoundClamp(s.y),
                  RoundClamp(e.x), RoundClamp(e.y));
    }
    void Circle(SDPt c, double r) {
        const int ri = RoundClamp(r);
        const int cx = RoundClamp(c.x), cy = RoundClamp(c.y);
        // Start and end are the same point, which under the platform's arc rule means the full
        // circle. The box corner serves merely as a direction.
        m_job.Arc(Off(cx, -ri), Off(cy, -ri), Off(cx, ri), Off(cy, ri), Off(cx, -ri), Off(cy, -ri), Off(cx, -ri),
                  Off(cy, -ri));
    }

private:
    // Held by reference, so the job must outlive the pen.
    CPlotJob& m_job;
};

// With a unit vector as d, k is a distance, and a negative k goes the opposite way.
SDPt Add(SDPt p, SDPt d, double k) { return {p.x + d.x * k, p.y + d.y * k}; }

// The ends are already in plot units, while the curve's lengths are in model units and are divided
// by the scale. Styles with one eye put it at a, so the order of the two points decides where the
// eye goes.
void PlotButtonhole(CButtonholePen& pen, const COldEarlyCurve3& c, SDPt a, SDPt b, double scale) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // A pair in one place has no direction and plots nothing, not even the circles of style 256,
    // which use only a.
    if (len == 0) return;
    const SDPt u{(b.x - a.x) / len, (b.y - a.y) / len};
    // This is u turned by a quarter. The offsets below are all built from these two unit vectors,
    // so every style follows the slant of the buttonhole.
    const SDPt n{-u.y, u.x};
    const double bar = c.barLength / scale, tack = c.tackLength / scale, w2 = c.width / 2.0 / scale;
    const double inner = c.innerRadius / scale, eye = c.eyeRadius / scale;
    // The eye's sides meet its arc this far from its centre.
    const double meet = std::sqrt(std::max(0.0, eye * eye - w2 * w2));
    switch (c.style) {
        case 0:
            pen.Line(a, b);
            // The end bars reach a fixed 120 plot units each way and are left out on shorter
            // lines. Style 1 takes its bars from the bar length instead.
            if (len >= 120) {
                pen.Line(Add(a, n, -120), Add(a, n, 120));
                pen.Line(Add(b, n, -120), Add(b, n, 120));
            }
            break;
        case 1:
            pen.Line(a, b);
            pen.Line(Add(a, n, -bar / 2), Add(a, n, bar / 2));
            pen.Line(Add(b, n, -bar / 2), Add(b, n, bar / 2));
            break;
        case 2:
        case 8: {
            // The centre line starts on the rim of the inner circle, leaving the circle empty.
            pen.Line(Add(a, u, inner), b);
            pen.Circle(a, inner);
            // From the -n side to the +n side is the half of the eye turned away from b. The two
            // sides then run from the ends of this half circle and meet at b.
            pen.Arc(a, eye, Add(a, n, -eye), Add(a, n, eye));
            const SDPt top = Add(a, n, eye);
            pen.Line({top.x, top.y - 1}, b);
            pen.Line(b, Add(a, n, -eye));
            if (c.style == 8) {
                const SDPt t = Add(b, u, -tack);
                pen.Line(Add(t, n, -w2), Add(t, n, w2));
            }
            break;
        }
        case 4: {
            // The tack box reaches from b back to t, so the centre line and the tapering sides
            // stop at t and do not cross it.
            const SDPt t = Add(b, u, -tack);
            pen.Quad(Add(b, n, w2), Add(t, n, w2), Add(t, n, -w2), Add(b, n, -w2));
            pen.Line(Add(a, u, inner), t);
            pen.Circle(a, inner);
            pen.Arc(a, eye, Add(a, n, -eye), Add(a, n, eye));
            const SDPt top = Add(a, n, eye);
            pen.Line(Add(t, n, w2), {top.x, top.y - 1});
            pen.Line(Add(t, n, -w2), Add(a, n, -eye));
            break;
        }
        case 16: {
            pen.Line(Add(b, n, -bar / 2), Add(b, n, bar / 2));
            // With an eye radius of 5 and a half width of 3, the parallel sides meet the arc 4
            // from the centre. If the half width exceeds the eye, the distance is held at 0 and
            // the sides begin level with the centre.
            const SDPt m = Add(a, u, meet);
            pen.Line(Add(b, n, w2), Add(m, n, w2));
            pen.Line(Add(b, n, -w2), Add(m, n, -w2));
            pen.Arc(a, eye, Add(m, n, -w2), Add(m, n, w2));
            pen.Circle(a, inner);
            pen.Line(Add(a, u, inner), b);
            break;
        }
        case 32: {
            const SDPt ma = Add(a, u, meet), mb = Add(b, u, -meet);
            pen.Line(Add(ma, n, w2), Add(mb, n, w2), -1, 0);
            pen.Line(Add(ma, n, -w2), Add(mb, n, -w2), -1, 0);
            pen.Arc(a, eye, Add(ma, n, -w2), Add(ma, n, w2));
            // The opening of this eye faces a, opposite to the first one, so start and end are
            // swapped to keep the outer part of the circle.
            pen.Arc(b, eye, Add(mb, n, w2), Add(mb, n, -w2));
            pen.Circle(a, inner);
            pen.Circle(b, inner);
            pen.Line(Add(a, u, inner), Add(b, u, -inner));
            break;
        }
        case 64: pen.Line(a, b); break;
        case 128:
            pen.Quad(Add(a, n, bar / 2), Add(b, n, bar / 2), Add(b, n, -bar / 2), Add(a, n, -bar / 2));
            pen.Line(a, b);
            break;
        case 256:
            pen.Circle(a, inner);
            pen.Circle(a, eye);
            break;
        default: break;
    }
}

}  // namespace

void COldEarlyCurve3::Plot(CPlotJob& job, const CViewTransform& view, COldEarlyPiece*) {
    const double scale = view.Scale();
    if (scale == 0) return;
    // The points are gathered once, as the pairing is the same in every size; the loop below only
    // looks up each size's position.
    std::vector<COldCurveNode*> points;
    COldCurveNode* p = GetHead();
    for (int i = 0; i < GetNodeCount() && p; ++i, p = p->next)
        if (p->IsPoint()) points.push_back(p);
    if (points.size() < 2) return;
    job.SetPen(1, 0, 0.35, 3.0);
    CButtonholePen pen(job);
    ShownSizesBackward([&](int i, const COldEarlySize& size) {
        job.SetPenColor(1, static_cast<COLORREF>(size.color));
        // Points 0 and 1 form the first buttonhole, 2 and 3 the next. A point left over has no
        // partner and is passed over, so five points give two buttonholes.
        for (std::size_t k = 0; k + 1 < points.size(); k += 2) {
            const COldCurveNode* a = RunNode(points[k], i);
            const COldCurveNode* b = RunNode(points[k + 1], i);
            // The fractions are kept here, because the direction and all offsets are worked out
            // from these ends and rounded only by the pen.
            const CDPoint sa = view.ModelToScreenD(CPoint(a->x, a->y)), sb = view.ModelToScreenD(CPoint(b->x, b->y));
            PlotButtonhole(pen, *this, {sa.x, sa.y}, {sb.x, sb.y}, scale);
        }
    });
}

namespace {
void ButtonholeBaseMarks(const COldEarlyCurve& c, CDC& dc, double upp, COLORREF colour) {
    if (upp == 0) return;
    CPenScope pen(dc, PS_SOLID, colour, false);
    std::vector<const COldCurveNode*> points;
    const COldCurveNode* p = c.GetHead();
    for (int i = 0; i < c.GetNodeCount() && p; ++i, p = p->next)
        if (p->IsPoint()) points.push_back(p);
    for (std::size_t k = 0; k + 1 < points.size(); k += 2) {
        const CPoint a = Base(upp, points[k]->x, points[k]->y), b = Base(upp, points[k + 1]->x, points[k + 1]->y);
        dc.MoveTo(a);
        dc.LineTo(b);
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len = std::hypot(dx, dy);
        // Under 10 pixels the end bars would hide the line, so it stands alone.
        if (len < 10) continue;
        // Each bar reaches a fifth of the length to either side, up to 6 pixels: a length of 20
        // gives 4, and from 30 on it stays 6.
        const double half = std::min(len / 5, 6.0);
        const double nx = -dy / len * half, ny = dx / len * half;
        for (CPoint e : {a, b}) {
            const CPoint p1(RoundClamp(e.x - nx), RoundClamp(e.y - ny)), p2(RoundClamp(e.x + nx), RoundClamp(e.y + ny));
            dc.MoveTo(p1);
            dc.LineTo(p2);
            // The platform's line leaves out its last pixel, so one more step of a pixel is drawn
            // to paint the bar's end.
            dc.LineTo(p2.x, Off(p2.y, 1));
        }
    }
}
}  // namespace

void COldEarlyCurve3::DrawBaseSelected(CDC& dc, double upp) { ButtonholeBaseMarks(*this, dc, upp, kBlack); }
void COldEarlyCurve3::DrawBaseErase(CDC& dc, double upp) { ButtonholeBaseMarks(*this, dc, upp, kWhite); }
void COldEarlyCurve3::GetSizeBounds(const COldEarlySize* size, int* a, int* b, int* c, int* d) const {
    NodeSizeBounds(EarlySizeIndex(size), true, a, b, c, d);
}
void COldEarlyCurve3::GetBounds(int shownSizes, int* a, int* b, int* c, int* d) const {
    NodeBounds(shownSizes, a, b, c, d);
}

// ---- 11: the text's marks -------------------------------------------------------------------------

namespace {
void DrawTextMark(const COldEarlyCurve11& c, CDC& dc, double upp, bool erase) {
    // The text is drawn and erased in plain copy, whatever the marks before
    // it left set.
    const int oldRop = dc.SetROP2(R2_COPYPEN);
    // The drawing mode has been changed by now, so this early way out must put it back as well.
    if (c.text.empty() || upp == 0) {
        dc.SetROP2(oldRop);
        return;
    }
    // The font height counts in fortieths of a millimetre here: 400 gives 10 mm in model units.
    // The division by the scale that follows turns it into pixels.
    const int h = EarlyTrunc(EarlyUnits() * (g_EarlyTextFont.lfHeight / 40.0));
    double v = h / upp;
    int height = 0;
    if (v == 0) height = 1;  // a height that converts to nothing draws at one unit
    else if (std::fabs(v) < 1) height = v < 0 ? -1 : 1;
    else if (std::fabs(v) >= 32000) height = v < 0 ? -32000 : 32000;
    else height = RoundClamp(v);
    // A copy takes the new height, so the shared font setting keeps its value for the next text.
    LOGFONT lf = g_EarlyTextFont;
    lf.lfHeight = height;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    // Only the letters are painted, without a background box. Erasing therefore writes the same
    // letters in white and needs the same text, position and scale as the drawing.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldBk = dc.SetBkColor(kWhite);
    const COLORREF oldText = dc.SetTextColor(erase ? kWhite : kBlack);
    dc.TextOut(RoundClamp(c.x / upp), RoundClamp(c.y / upp), c.text);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBk);
    dc.SetBkMode(oldMode);
    // The font must leave the device context before it is destroyed at the end of the function, as
    // a selected font cannot be deleted properly.
    dc.SelectObject(old);
    dc.SetROP2(oldRop);
}
}  // namespace

void COldEarlyCurve11::DrawBaseSelected(CDC& dc, double upp) { DrawTextMark(*this, dc, upp, false); }
void COldEarlyCurve11::DrawBaseErase(CDC& dc, double upp) { DrawTextMark(*this, dc, upp, true); }
