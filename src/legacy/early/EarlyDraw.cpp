// Drawing, plotting and base marks of the early curve kinds that draw here:
// the assistant contour and line (8, 9), the derived and stored cut lines
// (12, 21), notch marks (13), circles (10), straight lines (5, 17, 22),
// T-marked segments (7, 20, 25) and the inner tapered dart's plot (29).
#include "geometry/ViewTransform.h"
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyDisplay.h"
#include "legacy/early/EarlyDrawSupport.h"
#include "legacy/early/EarlyGrading.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyMath.h"
#include "legacy/early/EarlyPiece.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace early_draw;

namespace {

// The pen style of a line style (0-5); -1 for 6-15: the current pen draws.
int StylePen(int style) {
    // The callers mask the style to four bits, so the values 6 to 15 do reach the default branch.
    switch (style) {
        case 0: return g_EarlyDottedStyle0 ? PS_DOT : PS_SOLID;
        case 2: return PS_DASH;
        case 3: return PS_DOT;
        case 4: return PS_DASHDOT;
        case 1: case 5: return PS_SOLID;
        default: return -1;
    }
}

// The second SetPen argument is the plot line type, numbered like GDI's PS_SOLID, PS_DASH, PS_DOT
// and PS_DASHDOT (0 to 3). Types 1 to 3 take their pattern length from g_EarlyPlotDashLength[type
// - 1], so style 4, type 3, uses entry 2. Styles 6 to 15 set nothing and leave the job's pen as
// the previous call left it.
void PlotStylePen(CPlotJob& job, int style) {
    switch (style) {
        case 0:
            if (g_EarlyDottedStyle0 == 1) job.SetPen(1, 2, 0.35, g_EarlyPlotDashLength[1]);
            else job.SetPen(1, 0, 0.35, 3.0);
            break;
        case 1: job.SetPen(1, 0, 0.35, 3.0); break;
        case 2: job.SetPen(1, 1, 0.35, g_EarlyPlotDashLength[0]); break;
        case 3: job.SetPen(1, 2, 0.35, g_EarlyPlotDashLength[1]); break;
        case 4: job.SetPen(1, 3, 0.35, g_EarlyPlotDashLength[2]); break;
        case 5:
            if (g_EarlyKnifeStyle5) job.SetKnife(1, 0, 0.35, 3.0);
            else job.SetPen(1, 0, 0.35, 3.0);
            break;
        default: break;
    }
}

// Styled polygon (closed) or polyline of each shown size's cache.
void DrawStyledCache(const COldEarlySmoothCurve& c, CDC& dc, const CViewTransform& view, bool closed, int penStyle,
                     bool skipCoincidentPair, COLORREF background) {
    const int saved = dc.SaveDC();
    // In GDI's opaque background mode this colour fills the gaps of dashed and dotted pens, so it
    // has to be set before the lines are drawn.
    dc.SetBkColor(background);
    ShownSizesBackward([&](int i, const COldEarlySize& size) {
        const COldNodeList* list = c.CacheList(i);
        if (!list || list->IsEmpty()) return;
        // With skipCoincidentPair, a list of two nodes at the same place draws nothing for that
        // size. Longer lists are drawn even if some of their points coincide.
        if (skipCoincidentPair && list->count == 2 && EarlyNodeAt(list->head, list->head->next->x, list->head->next->y))
            return;
        const std::vector<CPoint> pts = CacheOnScreen(*list, view);
        CPenScope pen(dc, penStyle, static_cast<COLORREF>(size.color), true);
        if (closed) dc.Polygon(pts.data(), static_cast<int>(pts.size()));
        else dc.Polyline(pts.data(), static_cast<int>(pts.size()));
    });
    dc.RestoreDC(saved);
}

// The line (dotted, or solid when erasing or `solid`) through size 0's points
// and 3-pixel crosses.
void DrawBaseOutline(const COldEarlyCurve& c, CDC& dc, double upp, bool closed, bool erase, bool solid = false) {
    // A zero upp means there is no usable scale for turning model units into pixels, so nothing is
    // drawn, just as for an empty curve.
    const COldCurveNode* h = c.GetHead();
    if (!h || upp == 0) return;
    const COLORREF colour = erase ? kWhite : kBlack;
    const COLORREF oldBk = dc.SetBkColor(kWhite);
    {
        // Erasing takes a solid white pen even where the line was dotted, since a solid line
        // covers the dots wherever the pattern placed them.
        CPenScope pen(dc, erase || solid ? PS_SOLID : PS_DOT, colour, false);
        dc.MoveTo(Base(upp, h->x, h->y));
        // The nodes form a ring. With four nodes, a closed curve takes four steps and ends on the
        // head again, which draws the closing side; an open one takes three and stops at the last
        // node. Nodes that aren't points are stepped over, and the line runs straight on to the
        // next point.
        const int steps = closed ? c.GetNodeCount() : c.GetNodeCount() - 1;
        const COldCurveNode* p = h;
        for (int i = 0; i < steps; ++i) {
            p = p->next;
            if (p->IsPoint()) dc.LineTo(Base(upp, p->x, p->y));
        }
    }
    dc.SetBkColor(oldBk);
    // The braces above have already released the line's pen, so the two pen scopes never overlap
    // on the same DC.
    CPenScope pen(dc, PS_SOLID, colour, false);
    const COldCurveNode* p = h;
    for (int i = 0; i < c.GetNodeCount() && p; ++i, p = p->next)
        if (p->IsPoint()) Cross(dc, Base(upp, p->x, p->y), 1);
}

// Two-point lines per shown size: kinds 5, 17, 22.
void DrawTwoPointLines(const COldEarlyCurve& c, CDC& dc, const CViewTransform& view, int penStyle, bool square) {
    const int n = EarlySizeCount();
    if (n < 1) return;
    std::vector<COldNodeList> lists(static_cast<std::size_t>(n));
    // The split fills one list per size, which is why the vector needs exactly n entries. Unless
    // it reports two points per size, nothing is drawn, and the code below may then rely on head
    // and head->next.
    if (SplitPointsPerSize(lists.data(), c) == 2) {
        ShownSizesBackward([&](int i, const COldEarlySize& size) {
            const COldNodeList& l = lists[static_cast<std::size_t>(i)];
            const COLORREF colour = static_cast<COLORREF>(size.color);
            CPenScope pen(dc, penStyle, colour, colour);
            const CPoint a = Screen(view, l.head->x, l.head->y), b = Screen(view, l.head->next->x, l.head->next->y);
            dc.MoveTo(a);
            dc.LineTo(b);
            // The square reaches two pixels to each side of the second point: b at (100, 40) gives
            // corners from (98, 38) to (102, 42). It is sized in pixels and so stays the same at
            // every zoom.
            if (square) {
                // The end square, filled with the size's brush.
                const CPoint corners[4] = {{Off(b.x, -2), Off(b.y, -2)},
                                           {Off(b.x, 2), Off(b.y, -2)},
                                           {Off(b.x, 2), Off(b.y, 2)},
                                           {Off(b.x, -2), Off(b.y, 2)}};
                dc.Polygon(corners, 4);
            }
        });
    }
    // Releases the split nodes whether or not anything was drawn. A return added between the split
    // and this loop would bypass it.
    for (auto& l : lists) l.DeleteAll();
}

// The caller has to set the line type with SetPen first; only the colour of pen 1 changes here,
// size by size.
void PlotTwoPointLines(const COldEarlyCurve& c, CPlotJob& job, const CViewTransform& view) {
    const int n = EarlySizeCount();
    if (n < 1) return;
    std::vector<COldNodeList> lists(static_cast<std::size_t>(n));
    if (SplitPointsPerSize(lists.data(), c) == 2) {
        ShownSizesBackward([&](int i, const COldEarlySize& size) {
            const COldNodeList& l = lists[static_cast<std::size_t>(i)];
            job.SetPenColor(1, static_cast<COLORREF>(size.color));
            const CPoint a = Screen(view, l.head->x, l.head->y), b = Screen(view, l.head->next->x, l.head->next->y);
            job.MoveTo(a.x, a.y);
            job.LineTo(b.x, b.y);
        });
    }
    for (auto& l : lists) l.DeleteAll();
}

// One T-mark at a towards b: the stem from a, then the bar across its end.
void TMark(CDC& dc, const CViewTransform& view, const COldCurveNode* a, const COldCurveNode* b) {
    const double u = EarlyUnits();
    // The settings are in tenths of a millimetre, hence the division by 10. With 100 units to the
    // millimetre, the defaults 50 and 35 give a stem of 500 units and a bar of 350.
    const double len = EarlyTrunc(u * g_EarlyMarkLength / 10), wid = EarlyTrunc(u * g_EarlyMarkWidth / 10);
    const double dx = double(b->x) - a->x, dy = double(b->y) - a->y, d = std::hypot(dx, dy);
    // Coincident points give no direction, and both d and len are divisors below.
    if (d == 0 || len == 0) return;
    // (mx, my) lies len units from a in the direction of b. The stem length is fixed, so on a
    // segment shorter than len the mark reaches beyond b.
    const double mx = a->x + len * dx / d, my = a->y + len * dy / d;
    // (ex, ey) is half the bar's width, pointing back along the stem; swapping its parts with one
    // sign changed turns it by 90 degrees. For a (0, 0), b (1000, 0), len 500 and wid 350, ex is
    // -175 and ey is 0, so the bar runs from (500, -175) to (500, 175).
    const double ex = wid * (a->x - mx) / 2 / len, ey = wid * (a->y - my) / 2 / len;
    const CPoint m = Screen(view, RoundClamp(mx), RoundClamp(my));
    const CPoint p1 = Screen(view, RoundClamp(mx - ey), RoundClamp(my + ex));
    const CPoint p2 = Screen(view, RoundClamp(mx + ey), RoundClamp(my - ex));
    dc.MoveTo(Screen(view, a->x, a->y));
    dc.LineTo(m);
    dc.MoveTo(p1);
    dc.LineTo(p2);
    // LineTo leaves out its end pixel, so one more step of a single pixel is needed to paint the
    // end of the bar.
    dc.LineTo(p2.x, Off(p2.y, 1));
}

// T-marked segments, each pair of points one segment, per shown size.
void DrawSegments(const COldEarlyCurve7Base& c, CDC& dc, const CViewTransform& view, bool lines) {
    const int n = EarlySizeCount();
    if (n < 1) return;
    const COLORREF oldBk = dc.SetBkColor(kWhite);
    std::vector<COldNodeList> lists(static_cast<std::size_t>(n));
    const int points = SplitPointsPerSize(lists.data(), c);
    if (points > 0) {
        ShownSizesBackward([&](int i, const COldEarlySize& size) {
            const COldNodeList& l = lists[static_cast<std::size_t>(i)];
            CPenScope pen(dc, PS_SOLID, static_cast<COLORREF>(size.color), false);
            const COldCurveNode* a = l.head;
            // The points are taken in pairs, 0-1, 2-3 and so on, with no line between the pairs. A
            // list of five points gives two segments, and the odd last point is ignored.
            for (int k = 0; k + 1 < l.count; k += 2, a = a->next->next) {
                const COldCurveNode* b = a->next;
                if (lines) {
                    dc.MoveTo(Screen(view, a->x, a->y));
                    dc.LineTo(Screen(view, b->x, b->y));
                }
                TMark(dc, view, a, b);
                // With baseFlag 0 both ends get a mark; otherwise only the first point of each
                // pair does. The marks appear even when lines is false.
                if (c.baseFlag == 0) TMark(dc, view, b, a);
            }
        });
    }
    for (auto& l : lists) l.DeleteAll();
    dc.SetBkColor(oldBk);
}

bool HasKind(const COldEarlyPiece* piece, int kind) {
    COldEarlyCurve* c = nullptr;
    return piece && piece->FindCurve(kind, &c);
}
bool NegativeParameter(const COldEarlyPiece* piece) { return piece && piece->HasNegativeParameter(); }

// Erasing repeats the same crosses in white, so upp and arm have to match those used for drawing,
// or parts of the old crosses remain.
void Crosses(const COldEarlyCurve& c, CDC& dc, double upp, int arm, bool erase, bool codeZeroOnly) {
    if (upp == 0) return;
    CPenScope pen(dc, PS_SOLID, erase ? kWhite : kBlack, false);
    const COldCurveNode* p = c.GetHead();
    for (int i = 0; i < c.GetNodeCount() && p; ++i, p = p->next)
        if (codeZeroOnly ? p->Code() == 0 : p->IsPoint()) Cross(dc, Base(upp, p->x, p->y), arm);
}

}  // namespace

// ---- 8 and 9: the assistant contour and line -------------------------------------------------

void COldEarlyCurve8::Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece*) {
    // Only the low four bits of styleWord hold the line style: 0x12 gives style 2, a dashed line.
    DrawStyledCache(*this, dc, view, true, StylePen(styleWord & 0xF), false, g_EarlyBackColor);
}
void COldEarlyCurve8::DrawAlt(CDC&, const CViewTransform&, COldEarlyPiece*) {}
void COldEarlyCurve8::Plot(CPlotJob& job, const CViewTransform& view, COldEarlyPiece*) {
    // The line type is set once for the whole curve; the loop then changes only the pen's colour.
    // Sizes without a cached outline are skipped.
    PlotStylePen(job, styleWord & 0xF);
    ShownSizesBackward([&](int i, const COldEarlySize& size) {
        const COldNodeList* list = CacheList(i);
        if (!list || list->IsEmpty()) return;
        job.SetPenColor(1, static_cast<COLORREF>(size.color));
        const std::vector<CPoint> pts = CacheOnScreen(*list, view);
        job.Polygon(pts.data(), static_cast<int>(pts.size()));
    });
}
void COldEarlyCurve8::DrawBaseSelected(CDC& dc, double upp) { DrawBaseOutline(*this, dc, upp, true, false); }
void COldEarlyCurve8::DrawBaseErase(CDC& dc, double upp) { DrawBaseOutline(*this, dc, upp, true, true); }

void COldEarlyCurve9::Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece*) {
    // Unlike kind 8, this curve is drawn open, and a size whose only two points coincide is left
    // out.
    DrawStyledCache(*this, dc, view, false, StylePen(styleWord & 0xF), true, g_EarlyBackColor);
}
void COldEarlyCurve9::DrawBaseSelected(CDC& dc, double upp) { DrawBaseOutline(*this, dc, upp, false, false); }
void COldEarlyCurve9::DrawBaseErase(CDC& dc, double upp) { DrawBaseOutline(*this, dc, upp, false, true); }

// ---- 12 and 21: the derived and stored cut lines -------------------------------------------------

void COldEarlyCurve12::Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece*) {
    if (g_EarlyShowDerived) DrawStyledCache(*this, dc, view, true, PS_DOT, false, g_EarlyBackColor);
}
// Goes through Draw and so obeys g_EarlyShowDerived as well; kind 21 draws nothing in this form.
void COldEarlyCurve12::DrawAlt(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) { Draw(dc, view, piece); }
void COldEarlyCurve12::Plot(CPlotJob&, const CViewTransform&, COldEarlyPiece*) {}
void COldEarlyCurve12::DrawBaseSelected(CDC&, double) {}
void COldEarlyCurve12::DrawBaseErase(CDC&, double) {}

void COldEarlyCurve21::Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece*) {
    if (g_EarlyShowDerived) DrawStyledCache(*this, dc, view, true, PS_DOT, false, g_EarlyBackColor);
}
void COldEarlyCurve21::DrawAlt(CDC&, const CViewTransform&, COldEarlyPiece*) {}
void COldEarlyCurve21::Plot(CPlotJob&, const CViewTransform&, COldEarlyPiece*) {}
void COldEarlyCurve21::DrawBaseSelected(CDC&, double) {}
void COldEarlyCurve21::DrawBaseErase(CDC&, double) {}

// ---- 13: notch marks; 10: circles -----------------------------------------------------------------

void COldEarlyCurve13::Draw(CDC&, const CViewTransform&, COldEarlyPiece*) {}
void COldEarlyCurve13::DrawAlt(CDC&, const CViewTransform&, COldEarlyPiece*) {}
void COldEarlyCurve13::Plot(CPlotJob&, const CViewTransform&, COldEarlyPiece*) {}
// Marks only the nodes whose code is 0, and erasing passes the same arm and filter, so it covers
// exactly these crosses. These base marks are all that this kind draws here.
void COldEarlyCurve13::DrawBaseSelected(CDC& dc, double upp) { Crosses(*this, dc, upp, 3, false, true); }
void COldEarlyCurve13::DrawBaseErase(CDC& dc, double upp) { Crosses(*this, dc, upp, 3, true, true); }

namespace {
// Reads the ring as groups: a centre node, possibly other nodes, then a value node whose x is the
// radius. Size copies after the value node are skipped to reach the next centre, and coming back
// to the head ends the loop. Each loop is also bounded by the node count, so a ring without the
// expected nodes can't keep it running.
void DrawCircles(const COldEarlyCurve& c, CDC& dc, double upp, bool erase) {
    const COldCurveNode* h = c.GetHead();
    if (!h || upp == 0) return;
    const COLORREF oldBk = dc.SetBkColor(kWhite);
    {
        CPenScope pen(dc, PS_DOT, erase ? kWhite : kBlack, true);
        const COldCurveNode* centre = h;
        for (int guard = 0; guard < c.GetNodeCount(); ++guard) {
            const COldCurveNode* r = centre->next;
            for (int k = 0; k < c.GetNodeCount() && r->Code() != kOldValueNode; ++k) r = r->next;
            // A full turn without a value node means that this centre has no radius, so drawing
            // stops here.
            if (r->Code() != kOldValueNode) break;
            const CPoint p = Base(upp, centre->x, centre->y);
            const int rad = RoundClamp(r->x / upp);
            // Ellipse leaves out the right and bottom edges of its box, so 1 is added there to
            // keep the circle centred. For p (100, 100) and a radius of 300 units at 10 units per
            // pixel, rad is 30 and the box runs from (70, 70) to (131, 131).
            dc.Ellipse(Off(p.x, -rad), Off(p.y, -rad), Off(Off(p.x, rad), 1), Off(Off(p.y, rad), 1));
            const COldCurveNode* next = r->next;
            for (int k = 0; k < c.GetNodeCount() && next->Code() == kOldSizeCopy; ++k) next = next->next;
            if (next == h) break;
            centre = next;
        }
    }
    dc.SetBkColor(oldBk);
}
}  // namespace

void COldEarlyCurve10::DrawBaseSelected(CDC& dc, double upp) { DrawCircles(*this, dc, upp, false); }
void COldEarlyCurve10::DrawBaseErase(CDC& dc, double upp) { DrawCircles(*this, dc, upp, true); }

// ---- 5, 17, 22: two-point lines -----------------------------------------------------------------

void COldEarlyCurve5::Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece*) {
    DrawTwoPointLines(*this, dc, view, PS_SOLID, false);
}
void COldEarlyCurve5::DrawAlt(CDC& dc, const CViewTransform& view, COldEarlyPiece*) {
    DrawTwoPointLines(*this, dc, view, PS_SOLID, true);
}
void COldEarlyCurve5::Plot(CPlotJob& job, const CViewTransform& view, COldEarlyPiece*) {
    job.SetPen(1, 0, 0.35, 3.0);
    PlotTwoPointLines(*this, job, view);
}
namespace {
// The line from the first point to the next node and 3-pixel crosses at both ends.
void LineAndEndCrosses(const COldEarlyCurve& c, CDC& dc, double upp, COLORREF colour) {
    // The pen is solid in either colour, so the erasing call repeats the same strokes in white and
    // covers them.
    COldCurveNode* h = c.GetHead();
    if (!h || upp == 0) return;
    CPenScope pen(dc, PS_SOLID, colour, false);
    const COldCurveNode* b = c.NextNode(h);
    dc.MoveTo(Base(upp, h->x, h->y));
    dc.LineTo(Base(upp, b->x, b->y));
    Cross(dc, Base(upp, h->x, h->y), 1);
    Cross(dc, Base(upp, b->x, b->y), 1);
}
}  // namespace

void COldEarlyCurve5::DrawBaseSelected(CDC& dc, double upp) { LineAndEndCrosses(*this, dc, upp, kBlack); }
void COldEarlyCurve5::DrawBaseErase(CDC& dc, double upp) { LineAndEndCrosses(*this, dc, upp, kWhite); }

void COldEarlyCurve17::Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece*) {
    if (g_EarlyShowDerived) DrawTwoPointLines(*this, dc, view, PS_DOT, false);
}
// This form ignores g_EarlyShowDerived, which hides only the plain form above.
void COldEarlyCurve17::DrawAlt(CDC& dc, const CViewTransform& view, COldEarlyPiece*) {
    DrawTwoPointLines(*this, dc, view, PS_DOT, true);
}
void COldEarlyCurve17::Plot(CPlotJob& job, const CViewTransform& view, COldEarlyPiece*) {
    // Plots as line type 1 with its own pattern length, whatever the display switches say; they
    // affect only the screen.
    job.SetPen(1, 1, 0.35, g_EarlyPlotDashLength[0]);
    PlotTwoPointLines(*this, job, view);
}
void COldEarlyCurve17::DrawBaseSelected(CDC&, double) {}
void COldEarlyCurve17::DrawBaseErase(CDC&, double) {}

void COldEarlyCurve22::Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece*) {
    if (g_EarlyShowDerived) DrawTwoPointLines(*this, dc, view, PS_DOT, false);
}
void COldEarlyCurve22::DrawAlt(CDC& dc, const CViewTransform& view, COldEarlyPiece*) {
    // The counterpart switch alone decides here, so the line can show in this form while
    // g_EarlyShowDerived hides it in Draw.
    if (g_EarlyShowCounterparts) DrawTwoPointLines(*this, dc, view, PS_DOT, true);
}
void COldEarlyCurve22::Plot(CPlotJob& job, const CViewTransform& view, COldEarlyPiece*) {
    job.SetPen(1, 1, 0.35, g_EarlyPlotDashLength[0]);
    PlotTwoPointLines(*this, job, view);
}
void COldEarlyCurve22::DrawBaseSelected(CDC&, double) {}
void COldEarlyCurve22::DrawBaseErase(CDC&, double) {}

// ---- 7, 20, 25: T-marked segments ---------------------------------------------------------------

void COldEarlyCurve7::Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) {
    const bool has12 = HasKind(piece, 12), has21 = HasKind(piece, 21), neg = NegativeParameter(piece);
    // The lines show if the piece has neither cut line, or if it has the one that fits the sign:
    // kind 12 without a negative parameter, kind 21 with one. A piece with only kind 12 and a
    // negative parameter therefore gets the T-marks without lines. A null piece counts as having
    // neither kind, so its lines are drawn.
    const bool lines = g_EarlyShowSegments && ((!has12 && !has21) || (has12 && !neg) || (has21 && neg));
    DrawSegments(*this, dc, view, lines);
}
void COldEarlyCurve7::DrawAlt(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) { Draw(dc, view, piece); }
void COldEarlyCurve7::Plot(CPlotJob&, const CViewTransform&, COldEarlyPiece*) {}
void COldEarlyCurve7::DrawBaseSelected(CDC&, double) {}
void COldEarlyCurve7::DrawBaseErase(CDC&, double) {}

void COldEarlyCurve20::Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) {
    if (!g_EarlyShowDerived) return;
    // Kinds 20 and 25 test the sign in opposite ways: for the same piece, only one of them draws
    // its lines, while both keep their T-marks. A null piece counts as not negative, which favours
    // kind 25.
    DrawSegments(*this, dc, view, g_EarlyShowSegments && NegativeParameter(piece));
}
void COldEarlyCurve20::DrawAlt(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) { Draw(dc, view, piece); }
void COldEarlyCurve20::Plot(CPlotJob&, const CViewTransform&, COldEarlyPiece*) {}
void COldEarlyCurve20::DrawBaseSelected(CDC&, double) {}
void COldEarlyCurve20::DrawBaseErase(CDC&, double) {}

void COldEarlyCurve25::Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) {
    if (!g_EarlyShowDerived) return;
    DrawSegments(*this, dc, view, g_EarlyShowSegments && !NegativeParameter(piece));
}
void COldEarlyCurve25::DrawAlt(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) {
    // Both switches have to be on in this form: the counterpart switch here and g_EarlyShowDerived
    // inside Draw.
    if (g_EarlyShowCounterparts) Draw(dc, view, piece);
}
void COldEarlyCurve25::Plot(CPlotJob&, const CViewTransform&, COldEarlyPiece*) {}
void COldEarlyCurve25::DrawBaseSelected(CDC&, double) {}
void COldEarlyCurve25::DrawBaseErase(CDC&, double) {}

// ---- 29: the inner tapered dart, plotted only ----------------------------------------------------

void COldEarlyCurve29::Draw(CDC&, const CViewTransform&, COldEarlyPiece*) {}
void COldEarlyCurve29::DrawAlt(CDC&, const CViewTransform&, COldEarlyPiece*) {}
void COldEarlyCurve29::DrawBaseSelected(CDC&, double) {}
void COldEarlyCurve29::DrawBaseErase(CDC&, double) {}
void COldEarlyCurve29::Plot(CPlotJob& job, const CViewTransform& view, COldEarlyPiece*) {
    job.SetPen(1, 1, 0.35, 3.0);
    const int n = EarlySizeCount();
    if (n < 1) return;
    std::vector<COldNodeList> lists(static_cast<std::size_t>(n));
    // The loop below reads seven nodes per size by position: 0 to 3 are the corners and 5 and 6
    // describe the drill circles, while 4 isn't used in the plot. Any other count plots nothing.
    if (SplitPointsPerSize(lists.data(), *this) == 7) {
        ShownSizesBackward([&](int i, const COldEarlySize& size) {
            const COldNodeList& l = lists[static_cast<std::size_t>(i)];
            std::vector<const COldCurveNode*> p;
            const COldCurveNode* q = l.head;
            for (int k = 0; k < 7; ++k, q = q->next) p.push_back(q);
            job.SetPenColor(1, static_cast<COLORREF>(size.color));
            // This switch hides only the four sides; the drill circles below are plotted either
            // way.
            if (g_EarlyShowSegments) {
                const CPoint s0 = Screen(view, p[0]->x, p[0]->y);
                job.MoveTo(s0.x, s0.y);
                // Corner 0 comes last so that the fourth stroke closes the shape.
                for (int k : {1, 2, 3, 0}) {
                    const CPoint s = Screen(view, p[k]->x, p[k]->y);
                    job.LineTo(s.x, s.y);
                }
            }
            // Drill circles on the diagonals 0-2 (point 5) and 1-3 (point 6).
            for (int d = 0; d < 2; ++d) {
                const COldCurveNode* m = p[5 + d];
                // Bits 8 to 11 of kindWord have to equal 1 for the circles to be plotted: 0x0105
                // passes, 0x0205 is skipped. Each diagonal is tested by itself, so one may have
                // circles without the other.
                if (((m->kindWord >> 8) & 0xF) != 0x1) continue;
                const COldCurveNode* a = p[d];
                const COldCurveNode* b = p[d + 2];
                const double dx = double(b->x) - a->x, dy = double(b->y) - a->y, len = std::hypot(dx, dy);
                // A diagonal without length has no direction, and len is the divisor for f.
                if (len == 0) continue;
                // Point 5 or 6 isn't a position here: its y is the radius in model units, scaled
                // to the view, and its x is the distance of each centre from the ends of the
                // diagonal.
                const int r = RoundClamp(m->y / view.Scale());
                for (int side = 0; side < 2; ++side) {
                    // The same distance is measured inwards from both ends. For a (0, 0), b (3000,
                    // 4000) and a distance of 1000, len is 5000 and f is 0.2, so the centres are
                    // (600, 800) and (2400, 3200).
                    const double f = m->x / len;
                    const int cx = side == 0 ? EarlyTrunc(a->x + dx * f) : EarlyTrunc(b->x - dx * f);
                    const int cy = side == 0 ? EarlyTrunc(a->y + dy * f) : EarlyTrunc(b->y - dy * f);
                    const CPoint c = Screen(view, cx, cy);
                    job.Circle(c.x, c.y, r);
                }
            }
        });
    }
    for (auto& l : lists) l.DeleteAll();
}

// ---- 0: the outline -------------------------------------------------------------------------------

void COldEarlyCurve0::Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece*) {
    // The outline ignores styleWord and g_EarlyBackColor: it is always solid on white.
    DrawStyledCache(*this, dc, view, true, PS_SOLID, false, kWhite);
}
// The last argument makes the base outline solid instead of dotted.
void COldEarlyCurve0::DrawBaseSelected(CDC& dc, double upp) { DrawBaseOutline(*this, dc, upp, true, false, true); }
void COldEarlyCurve0::DrawBaseErase(CDC& dc, double upp) { DrawBaseOutline(*this, dc, upp, true, true, true); }

void COldEarlyCurve0::DrawFirstSize(CDC& dc, const CViewTransform& view, EFirstSizeFill fill) {
    const COldEarlySize* first = g_EarlyBlock.GetFirstSize();
    const COldNodeList* list = CacheList(0);
    // Entry 0 of the cache belongs to the first size, so both are checked together: the size has
    // to exist and be shown, and its cached outline must hold points.
    if (!first || !first->shown || !list || list->IsEmpty()) return;
    const int saved = dc.SaveDC();
    const COLORREF colour = static_cast<COLORREF>(first->color);
    const std::vector<CPoint> pts = CacheOnScreen(*list, view);
    if (fill == kHollowOnWhite) {
        dc.SetBkColor(kWhite);
        CPenScope pen(dc, PS_SOLID, colour, true);
        dc.Polygon(pts.data(), static_cast<int>(pts.size()));
    } else {
        // Each fill other than kHollowOnWhite and kWhiteOnWhite ends up black here, including one
        // added to the enum later.
        const COLORREF inside = fill == kWhiteOnWhite ? kWhite : kBlack;
        dc.SetBkColor(inside);
        CPenScope pen(dc, PS_SOLID, colour, inside);
        dc.Polygon(pts.data(), static_cast<int>(pts.size()));
    }
    // The pens live inside the branches and are released before this call, so the DC's saved state
    // comes back last.
    dc.RestoreDC(saved);
}
