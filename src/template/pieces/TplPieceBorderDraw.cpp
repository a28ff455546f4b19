// What the outline item shows and answers once its outlines exist: the seam
// and cut lines of a size with the darts folded in, on screen, in print, on
// the plotter and under the knife, the seam widths' labels, and the hit tests
// at the base size.
#include "template/pieces/TplPieceBorder.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "model/draw/NotchStrokes.h"
#include "template/pieces/TplPiece.h"
#include "template/points/TplPoint.h"

#include "geometry/Distances.h"
#include "geometry/LengthUnits.h"
#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

// The outlines as output: the seam line S (drafted, darts folded in) and,
// with entries, the outer outline O.
struct COutlines {
    CPointList s;
    CPointList o;
    bool outer = false;
    // Set when the widths run inside the seam; o then lies within s and the two swap roles: s is
    // cut and o is sewn.
    bool negative = false;
};

// Without a piece everything stays empty and outer stays false, so callers fall into their
// single-line branch and draw nothing. With a placement both rings are turned here, so callers
// must not turn them again.
COutlines Shaped(const CTplPieceBorder& border, int size, const CPlacement* placement) {
    COutlines out;
    const CTplPiece* piece = border.GetPiece();
    if (!piece) return out;
    piece->GetShapedOutline(size, out.s);
    out.outer = border.HasOuterList() != 0;
    if (out.outer) piece->GetShapedOuterOutline(size, out.o);
    out.negative = border.IsOuterOffsetNegative() != 0;
    if (placement) {
        out.s = placement->Turn(out.s);
        out.o = placement->Turn(out.o);
    }
    return out;
}

// Closed: every point, then the first again. Nothing for an empty outline.
std::vector<CPoint> DevicePoints(const CPointList& model, const CViewTransform& view) {
    std::vector<CPoint> out;
    for (const CPoint& p : model) out.push_back(view.ModelToScreen(p));
    if (!out.empty()) out.push_back(out.front());
    return out;
}

void Line(CDC* dc, const CPointList& model, const CViewTransform& view) {
    const std::vector<CPoint> points = DevicePoints(model, view);
    // The ring goes out in whatever pen the dc holds; callers that need a certain one select it
    // first.
    if (!points.empty()) dc->Polyline(points.data(), static_cast<int>(points.size()));
}

void Line(CPlotJob* job, const CPointList& model, const CViewTransform& view) {
    const std::vector<CPoint> points = DevicePoints(model, view);
    if (!points.empty()) job->Polyline(points.data(), static_cast<int>(points.size()));
}

// The pen takes the dc's current colour, so the caller's choice of colour survives. Its width
// stays 1 because GDI draws a dotted pen only at that width or less.
void LineWithPen(CDC* dc, const CPointList& model, const CViewTransform& view, bool solid) {
    if (model.IsEmpty()) return;
    CPen pen(solid ? PS_SOLID : PS_DOT, 1, notch_strokes::CurrentColour(dc));
    CPen* old = dc->SelectObject(&pen);
    Line(dc, model, view);
    // The old pen goes back before the local one is destroyed, since a GDI object must not be
    // deleted while selected.
    dc->SelectObject(old);
}

// The width setting is divided by 100, so 35 gives 0.35. Style 1 is the broken line and takes its
// dash length from the plot helpers.
void PlotPen(CPlotJob* job, int pen, bool solid) {
    job->SetPen(pen, solid ? 0 : 1, g_TplSettings.plotPenWidth / 100.0, solid ? 3.0 : GetPlotDashLength(1));
}

// Without entries one line stands for both cut and seam, so it is solid if either is. The seam
// line's style counts only while that line is shown.
bool SoleLineSolid() {
    return g_TplSettings.outerLineSolid || (g_TplSettings.showSeamLine && g_TplSettings.seamLineSolid);
}

// The plotted choice of lines (also the placed drawing's): the cut line
// always, the seam line when shown.
template <class Out>
void PlotLines(const COutlines& l, Out out) {
    // The only line there is goes out even when the seam line is switched off; otherwise the piece
    // would have no outline.
    if (!l.outer) {
        out(l.s, SoleLineSolid());
        return;
    }
    // The cut line comes first and the seam line second, and each sink receives them in that
    // order. showOuterLine is not asked here, unlike in Draw.
    out(l.negative ? l.s : l.o, g_TplSettings.outerLineSolid != 0);
    if (g_TplSettings.showSeamLine) out(l.negative ? l.o : l.s, g_TplSettings.seamLineSolid != 0);
}

void DrawLabels(CDC* dc, const CViewTransform& view, const std::vector<CTplPieceBorder::CWidthLabel>& labels) {
    for (const CTplPieceBorder::CWidthLabel& label : labels) {
        CFont font;
        font.CreateFontIndirect(&label.font);
        CFont* old = dc->SelectObject(&font);
        // A transparent background keeps the text box from wiping out the lines beneath it; mode
        // and font are both put back before the local font goes.
        const int mode = dc->SetBkMode(TRANSPARENT);
        const CPoint at = view.ModelToScreen(label.at);
        dc->TextOut(at.x, at.y, label.text);
        dc->SetBkMode(mode);
        dc->SelectObject(old);
    }
}

void PlotLabels(CPlotJob* job, const CViewTransform& view, const std::vector<CTplPieceBorder::CWidthLabel>& labels) {
    for (const CTplPieceBorder::CWidthLabel& label : labels) {
        job->SetFont(label.font);
        // The outline before may have left the job with a broken line, so a solid pen is set for
        // each label.
        job->SetPen(1, 0, 0.35, 3.0);
        const CPoint at = view.ModelToScreen(label.at);
        job->TextOut(at.x, at.y, label.text);
    }
}

// Takes magnitudes, so inward widths still give a positive label height: -100 and 200 give 150.
// The casts come before fabs, which keeps the most negative int from overflowing.
double Mean(int a, int b) { return (std::fabs(static_cast<double>(a)) + std::fabs(static_cast<double>(b))) / 2.0; }

}  // namespace

// Makes one label for each stretch between an entry and the next, placed halfway along the shaped
// seam line and pushed into the allowance. Stretches that cannot be located are skipped, so out
// may hold fewer labels than there are entries. Positions stay in model units, while the font
// height is already in device units.
void CTplPieceBorder::GetWidthLabels(int size, double units, const CPlacement* placement,
                                     std::vector<CWidthLabel>& out) {
    out.clear();
    const CTplStyle* style = GetStyle();
    CTplPiece* piece = GetPiece();
    const int count = GetOuterCount();
    if (!style || !piece || count == 0) return;
    const int scale = style->GetScale();
    const LOGFONT& base = g_TplSettings.font;
    // The largest label height in model units: at a scale of 100 a font height of 350 stays 350,
    // at a scale of 10 it becomes 35.
    const int hmax = RoundClamp(static_cast<double>(scale) * base.lfHeight / 100.0);
    CPointList shaped;
    piece->GetShapedOutline(size, shaped);
    const int unit = g_TplSettings.lengthUnit;
    const int precision = g_TplSettings.lengthPrecision;
    for (int j = 0; j < count; ++j) {
        const CTplOuterSegment* entry = m_lstOuter[static_cast<std::size_t>(j)];
        // The last entry pairs with the first. A single entry pairs with itself, its end width
        // against its own start width.
        const CTplOuterSegment* next = m_lstOuter[static_cast<std::size_t>((j + 1) % count)];
        const int wa = entry->GetEndWidth();
        const int wb = next->GetStartWidth();
        if (wa == 0 && wb == 0) continue;
        CPoint a;
        CPoint b;
        if (!entry->GetPoint() || !next->GetPoint() || !entry->GetPoint()->GetPosition(size, a) ||
            !next->GetPoint()->GetPosition(size, b))
            continue;
        const double mean = Mean(wa, wb);
        double h = static_cast<double>(RoundClamp(mean));
        // Leaves one scale unit of room where the width allows it: at scale 100 a width of 1000
        // gives 900, but a width of 80 keeps its 80. The cap applies afterwards.
        if (h - scale > 0) h -= scale;
        h = std::min(h, static_cast<double>(hmax));
        CPointList part;
        if (!ExtractClosedPartCCW(scale, shaped, a.x, a.y, b.x, b.y, part)) continue;
        double length = 0.0;
        PolylineLengthEx(part, length);
        CPoint m;
        POSITION start = nullptr;
        POSITION vertex = nullptr;
        POSITION end = nullptr;
        if (!PointAtDistanceFromEnds(part, length / 2.0, m, start, vertex, end)) continue;
        // The midpoint has to be a vertex of the part, because the next call measures from it
        // along the vertices.
        if (!vertex && start) part.InsertAfter(start, m);
        CPoint v;
        VertexAtDistanceOnOpen(part, m.x, m.y, scale, v);
        const double ux = static_cast<double>(v.x) - m.x;
        const double uy = static_cast<double>(v.y) - m.y;
        const double ul = std::hypot(ux, uy);
        // No direction along the stretch: no place for a label.
        if (!(ul > 0.0)) continue;
        // Centres the text across the allowance. With a mean of 1000 and h of 350, k is 325 + 350
        // = 675, which leaves 325 on either side of a text hanging from that point.
        const double k = (mean - h) / 2.0 + h;
        const double dx = k * ux / ul;
        const double dy = k * uy / ul;
        const bool negative = IsOuterOffsetNegative() != 0;
        // The offset is the stretch's direction turned by -90 degrees: for a direction of (1, 0)
        // and k of 675 the label moves by (0, -675). Inward widths take the opposite side, (0,
        // 675).
        CPoint at(RoundClamp(m.x + (negative ? -dy : dy)), RoundClamp(m.y + (negative ? dx : -dx)));
        std::string text = LengthToText(wa, scale, unit, precision);
        // Tapering widths show both values; the unit suffix follows once, after the last.
        if (wa != wb) text += " ~ " + LengthToText(wb, scale, unit, precision);
        text += UnitSuffixText(unit);
        LOGFONT font = base;
        // Turns model units into device units: 350 at 10 units per device unit gives 35.
        font.lfHeight = RoundClamp(h / units);
        const double angle = GetLineAngle(m, v);
        if (placement) {
            at = placement->Turn(at);
            double tenths = (piece->GetRotation() - angle) / std::numbers::pi * 1800.0;
            // Escapement is in tenths of a degree. fmod keeps the sign, so negative results are
            // lifted by a full turn afterwards: no rotation and an angle of a quarter turn give
            // -900, then 2700.
            if (std::isfinite(tenths)) tenths = std::fmod(tenths, 3600.0);
            if (tenths < 0) tenths += 3600.0;
            font.lfEscapement = RoundClamp(tenths);
            font.lfOrientation = 0;
        } else {
            font.lfEscapement = RoundClamp(-angle / std::numbers::pi * 1800.0);
        }
        out.push_back({at, text, font});
    }
}

// Printing gives the lines their configured styles and swaps roles for inward widths. The screen
// does neither: the outer ring is dotted and the seam line keeps the dc's own pen.
void CTplPieceBorder::Draw(int size, CDC* dc, const CViewTransform& view) {
    if (!dc) return;
    const COutlines l = Shaped(*this, size, nullptr);
    if (dc->IsPrinting()) {
        if (!l.outer) {
            LineWithPen(dc, l.s, view, SoleLineSolid());
        } else {
            // With inward widths the cut runs along the drafted outline, so it is printed even
            // while the outer line is hidden.
            if (l.negative || g_TplSettings.showOuterLine)
                LineWithPen(dc, l.negative ? l.s : l.o, view, g_TplSettings.outerLineSolid != 0);
            // Widths inside the seam: the outer line is the seam line only
            // while it is shown; else the seam line is the drafted one again,
            // in the seam's pen over the cut's.
            if (g_TplSettings.showSeamLine)
                LineWithPen(dc, l.negative && g_TplSettings.showOuterLine ? l.o : l.s, view,
                            g_TplSettings.seamLineSolid != 0);
        }
    } else {
        if (l.outer && g_TplSettings.showOuterLine) LineWithPen(dc, l.o, view, false);
        // Drawn after the dotted ring, so the seam line stays on top where the two meet.
        Line(dc, l.s, view);
    }
    if (l.outer && g_TplSettings.showOuterLine && g_TplSettings.showSeamWidths) {
        std::vector<CWidthLabel> labels;
        GetWidthLabels(size, view.Scale(), nullptr, labels);
        DrawLabels(dc, view, labels);
    }
}

void CTplPieceBorder::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    if (!job) return;
    const COutlines l = Shaped(*this, size, nullptr);
    PlotLines(l, [&](const CPointList& line, bool solid) {
        if (line.IsEmpty()) return;
        // Keeps the pen number the caller has chosen and changes only its width and style;
        // PlotPlaced uses pen 1 instead.
        PlotPen(job, job->GetCurrentPen(), solid);
        Line(job, line, view);
    });
    if (l.outer && g_TplSettings.showOuterLine && g_TplSettings.showSeamWidths) {
        std::vector<CWidthLabel> labels;
        GetWidthLabels(size, view.Scale(), nullptr, labels);
        PlotLabels(job, view, labels);
    }
}

void CTplPieceBorder::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    if (!dc) return;
    const COutlines l = Shaped(*this, size, &placement);
    PlotLines(l, [&](const CPointList& line, bool solid) { LineWithPen(dc, line, view, solid); });
    // The labels get the same placement as the outlines, or they would stay behind at the drafted
    // position.
    if (l.outer && g_TplSettings.showSeamWidths) {
        std::vector<CWidthLabel> labels;
        GetWidthLabels(size, view.Scale(), &placement, labels);
        DrawLabels(dc, view, labels);
    }
}

void CTplPieceBorder::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) {
    if (!job) return;
    const COutlines l = Shaped(*this, size, &placement);
    // With the setting on, the cut line is left to PlotCut, so that it is not both drawn and cut.
    // A piece without entries then gets nothing from the pen here.
    if (!g_TplSettings.plotItemsOnCutterOnly) {
        PlotLines(l, [&](const CPointList& line, bool solid) {
            if (line.IsEmpty()) return;
            PlotPen(job, 1, solid);
            Line(job, line, view);
        });
    } else if (l.outer && job->HasCutter() && g_TplSettings.showSeamLine) {
        // The knife cuts the cut line; the pen draws only the seam line. The
        // width labels below go out either way.
        const CPointList& seam = l.negative ? l.o : l.s;
        if (!seam.IsEmpty()) {
            PlotPen(job, 1, g_TplSettings.seamLineSolid != 0);
            Line(job, seam, view);
        }
    }
    if (l.outer && g_TplSettings.showSeamWidths) {
        std::vector<CWidthLabel> labels;
        GetWidthLabels(size, view.Scale(), &placement, labels);
        PlotLabels(job, view, labels);
    }
}

// The counterpart of PlotPlaced: it acts only while the cutter-only setting is on, and sends just
// one ring to the knife.
void CTplPieceBorder::PlotCut(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) {
    if (!job || !g_TplSettings.plotItemsOnCutterOnly) return;
    const COutlines l = Shaped(*this, size, &placement);
    const bool solid = l.outer ? g_TplSettings.outerLineSolid != 0 : SoleLineSolid();
    // The seam line is cut both when there are no entries and when the widths run inward.
    const CPointList& cut = l.outer && !l.negative ? l.o : l.s;
    if (cut.IsEmpty()) return;
    job->SetKnife(1, solid ? 0 : 1, g_TplSettings.plotPenWidth / 100.0, 3.0);
    Line(job, cut, view);
}

// ---- Hit tests at the base size ---------------------------------------------------

namespace {

int BaseSize(const CTplPieceBorder& border) { return border.GetStyle() ? border.GetStyle()->GetBaseSizeIndex() : 0; }

}  // namespace

// Tells whether the walk round the outline leaves the segment at the given point. A null point or
// a segment that is not in the list gives 0.
int CTplPieceBorder::IsSegmentEnd(const CTplBorderSegment* segment, const CTplPoint* point) {
    CPointList outline;
    GetPolyline(BaseSize(*this), outline);
    const CTplPoint* leave = nullptr;
    for (std::size_t i = 0; i < m_lstSegments.size(); ++i) {
        CTplElement* e = nullptr;
        CTplPoint* start = nullptr;
        CTplPoint* end = nullptr;
        m_lstSegments[i]->Get(e, start, end);
        // The first segment is taken from start to end; each later one continues from the last
        // leaving point. For (A,B), (C,B), (C,D) the walk leaves at B, then at C because C is not
        // B, then at D.
        leave = i == 0 || leave != start ? (i == 0 ? end : start) : end;
        if (m_lstSegments[i] != segment) continue;
        const CTplPoint* at = leave;
        // A reversed outline is walked the other way, so each segment is left at its opposite end.
        if (m_bReversed) at = at == start ? end : start;
        return point && point == at ? 1 : 0;
    }
    return 0;
}

BOOL CTplPieceBorder::HitTestElement(int x, int y, double tolerance, CTplElement** element, double* distance) {
    const int base = BaseSize(*this);
    double best = DBL_MAX;
    CTplPoint* found = nullptr;
    for (const CTplBorderSegment* segment : m_lstSegments) {
        CTplElement* e = nullptr;
        CTplPoint* start = nullptr;
        CTplPoint* end = nullptr;
        segment->Get(e, start, end);
        for (CTplPoint* p : {start, end}) {
            if (!p) continue;
            CPoint at;
            double d = DBL_MAX;
            // A point shared by two segments is tested twice; the strict comparison keeps the
            // first find. The outputs stay untouched when nothing is hit.
            if (p->HitTest(x, y, tolerance, base, &at, &d) && d < best) {
                best = d;
                found = p;
            }
        }
    }
    if (!found) return 0;
    if (element) *element = found;
    if (distance) *distance = best;
    return 1;
}

BOOL CTplPieceBorder::HitTestSegment(int x, int y, double tolerance, CTplElement** first, CTplElement** second,
                                     CPoint* foot, double* distance) {
    const int base = BaseSize(*this);
    double best = DBL_MAX;
    const CTplBorderSegment* found = nullptr;
    CPoint bestFoot;
    for (const CTplBorderSegment* segment : m_lstSegments) {
        CPointList line;
        segment->GetPolyline(base, line);
        CPoint snapped;
        double d = 0.0;
        POSITION s = nullptr;
        POSITION v = nullptr;
        POSITION e = nullptr;
        // The negated comparison also turns away a distance that is not a number.
        if (!LocateOnPolyline(line, tolerance, x, y, snapped, d, s, v, e) || !(d < best)) continue;
        best = d;
        found = segment;
        bestFoot = snapped;
    }
    if (!found) return 0;
    CTplElement* e = nullptr;
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    found->Get(e, start, end);
    // First the point where the walk enters the segment.
    const bool startLeaves = IsSegmentEnd(found, start) != 0;
    // If the walk leaves at start, it must have entered at end, so the pair is swapped.
    if (first) *first = startLeaves ? end : start;
    if (second) *second = startLeaves ? start : end;
    if (foot) *foot = bestFoot;
    if (distance) *distance = best;
    return 1;
}

// Looks for the nearest element under the cursor, but accepts it only where its foot lies on the
// stretch the outline uses. Segments without an element are passed over.
int CTplPieceBorder::HitTestOutline(int x, int y, double tolerance, CTplElement** element, CTplElement** hit,
                                    CPoint* point, double* distance) {
    const int base = BaseSize(*this);
    double best = DBL_MAX;
    int found = 0;
    for (const CTplBorderSegment* segment : m_lstSegments) {
        CTplElement* e = nullptr;
        CTplPoint* start = nullptr;
        CTplPoint* end = nullptr;
        segment->Get(e, start, end);
        if (!e) continue;
        CPoint at;
        double d = DBL_MAX;
        if (!e->HitTest(x, y, tolerance, base, &at, &d) || !(d < best)) continue;
        // Only where the segment itself runs, not elsewhere along its element.
        CPointList line;
        segment->GetPolyline(base, line);
        CPoint snapped;
        double ds = 0.0;
        POSITION s = nullptr;
        POSITION v = nullptr;
        POSITION en = nullptr;
        if (!LocateOnPolyline(line, tolerance, at.x, at.y, snapped, ds, s, v, en)) continue;
        // One unit per axis is allowed for rounding: a foot at (500, 300) matches (501, 300) but
        // not (502, 300). The subtraction is done in 64 bits so that distant coordinates cannot
        // overflow.
        if (std::abs(static_cast<long long>(snapped.x) - at.x) > 1 || std::abs(static_cast<long long>(snapped.y) - at.y) > 1)
            continue;
        best = d;
        found = 1;
        if (element) *element = e;
        if (hit) *hit = e;
        if (point) *point = at;
        if (distance) *distance = d;
    }
    return found;
}
