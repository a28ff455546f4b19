// The piece's own output: its items in list order with the outline drawn
// last over them, shifted by the anchor offset, where it lies in the template
// or in the work area, the knife pass, the dart fills and the label texts.
#include "template/pieces/TplPiece.h"

#include "template/TplSizes.h"
#include "template/TplStyle.h"
#include "template/items/TplPieceDart.h"
#include "template/items/TplPieceNotch.h"
#include "template/items/TplPiecePleat.h"
#include "template/TplSettings.h"
#include "template/pieces/TplPieceBorder.h"
#include "template/pieces/TplPieceGrainLine.h"
#include "template/pieces/TplPieceItem.h"
#include "template/points/TplPoint.h"

#include "geometry/Distances.h"
#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewDraw.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Each output path here turns the caller's view into the transforms a size needs and hands them to
// the piece's items, keeping the border for last. Direct output adds the anchor offset to the view
// origin, while the placed paths and the knife pass get a plain view, a shifted view and a turn
// from PlacedFrame. Grain-line texts take one shared layout routine, which is given a
// device-specific way of measuring, so screen and plotter differ only in measuring, least height
// and width handling. Drawing paths check Culled first, which rejects only on a printing context;
// plotting paths are never culled.
CPoint Plus(CPoint a, CPoint b) {
    return CPoint(RoundClamp(static_cast<double>(a.x) + b.x), RoundClamp(static_cast<double>(a.y) + b.y));
}

// The scale is kept and only the origin moves, so the offset has to be in the same units as the
// view's origin.
CViewTransform Shifted(const CViewTransform& view, CPoint by) { return CViewTransform(view.Scale(), Plus(view.Origin(), by)); }

// Grain lines and texts keep their places whatever the anchor does.
bool Anchored(const CTplPieceItem* item) {
    return item->GetKind() != CTplPieceItem::kGrainLine && item->GetKind() != CTplPieceItem::kText;
}

// Only a printing context is culled: the rectangle in device units must meet
// the view's client rectangle.
bool Culled(const CDC* dc, const CRect& bounds, const CViewTransform& view) {
    if (!dc->IsPrinting()) return false;
    // Both corners are transformed and then sorted, because the rectangle would be inverted if the
    // view mirrored an axis.
    const CPoint a = view.ModelToScreen(CPoint(bounds.left, bounds.top));
    const CPoint b = view.ModelToScreen(CPoint(bounds.right, bounds.bottom));
    // CRect leaves out its right and bottom edges. The extra 1 keeps a piece without width from
    // becoming an empty rectangle, which never intersects: x from 50 to 50 becomes 50 to 51.
    CRect device(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
    // A copy is widened, so the shared client rectangle stays as it was.
    CRect client = g_ViewClientRect;
    client.right += 1;
    client.bottom += 1;
    CRect meet;
    return !meet.IntersectRect(device, client);
}

}  // namespace

CPlacement CTplPiece::GetPlacedTurn() {
    // The base size supplies the centre whatever size is being output, so all sizes get the same
    // turn and keep their positions relative to each other. Without a style, index 0 serves as the
    // base.
    const int base = m_pStyle ? m_pStyle->GetBaseSizeIndex() : 0;
    return CPlacement::FromAngle(CPoint(), GetBounds(base).CenterPoint(), -m_dRotation);
}

void CTplPiece::Draw(int size, CDC* dc, const CViewTransform& view) {
    // The null test must stay first, since Culled dereferences the context.
    if (!dc || Culled(dc, GetBounds(size), view)) return;
    // The offset depends on the size, so the shifted view is worked out anew on each call.
    const CViewTransform shifted = Shifted(view, GetAnchorOffset(size));
    for (CTplPieceItem* item : m_lstItems)
        if (item->GetKind() != CTplPieceItem::kBorder) item->Draw(size, dc, Anchored(item) ? shifted : view);
    if (CTplPieceBorder* border = Border()) border->Draw(size, dc, shifted);
}

void CTplPiece::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    if (!job) return;
    const CViewTransform shifted = Shifted(view, GetAnchorOffset(size));
    for (CTplPieceItem* item : m_lstItems)
        if (item->GetKind() != CTplPieceItem::kBorder) item->Plot(size, job, Anchored(item) ? shifted : view);
    if (CTplPieceBorder* border = Border()) border->Plot(size, job, shifted);
}

namespace {

// The placed origin and the anchor offset as the turned piece shows it.
struct CPlacedFrame {
    // The plain view serves the items the anchor leaves alone and the grain texts, the shifted one
    // everything anchored. The turn goes with either of them.
    CViewTransform view;
    CViewTransform shifted;
    CPlacement turn;
};

}  // namespace

static CPlacedFrame PlacedFrame(CTplPiece& piece, int size, const CViewTransform& view) {
    int px = 0;
    int py = 0;
    piece.GetPlacementOffset(px, py);
    // The placement offset is subtracted from the origin as doubles, so the difference cannot
    // overflow an int before RoundClamp brings it back to one.
    const CViewTransform origin(view.Scale(), CPoint(RoundClamp(static_cast<double>(view.Origin().x) - px),
                                                     RoundClamp(static_cast<double>(view.Origin().y) - py)));
    const CPlacement turn = piece.GetPlacedTurn();
    CPoint off;
    CTplStyle* style = piece.GetStyle();
    // The anchor's base and actual positions are both turned before they are subtracted, since the
    // offset must point the way the turned piece lies. A growth of (10, 0) under a quarter turn
    // becomes 10 units along y. If the anchor, the style or either position is missing, the offset
    // keeps its default.
    if (CTplPoint* anchor = piece.GetAnchorElement(); anchor && style) {
        CPoint atBase;
        CPoint atSize;
        if (anchor->GetPosition(style->GetBaseSizeIndex(), atBase) && anchor->GetPosition(size, atSize)) {
            const CPoint a = turn.Turn(atBase);
            const CPoint b = turn.Turn(atSize);
            off = CPoint(RoundClamp(static_cast<double>(b.x) - a.x), RoundClamp(static_cast<double>(b.y) - a.y));
        }
    }
    return {origin, Shifted(origin, off), turn};
}

void CTplPiece::DrawPlaced(int size, CDC* dc, const CViewTransform& view) {
    if (!dc) return;
    const CPlacedFrame f = PlacedFrame(*this, size, view);
    if (Culled(dc, GetPlacedBounds(size), f.view)) return;
    for (CTplPieceItem* item : m_lstItems)
        if (item->GetKind() != CTplPieceItem::kBorder)
            item->DrawPlaced(size, dc, Anchored(item) ? f.shifted : f.view, f.turn);
    if (CTplPieceBorder* border = Border()) border->DrawPlaced(size, dc, f.shifted, f.turn);
}

void CTplPiece::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view) {
    if (!job) return;
    const CPlacedFrame f = PlacedFrame(*this, size, view);
    for (CTplPieceItem* item : m_lstItems)
        if (item->GetKind() != CTplPieceItem::kBorder)
            item->PlotPlaced(size, job, Anchored(item) ? f.shifted : f.view, f.turn);
    if (CTplPieceBorder* border = Border()) border->PlotPlaced(size, job, f.shifted, f.turn);
}

void CTplPiece::CutPlot(int size, CPlotJob* job, const CViewTransform& view) {
    if (!job) return;
    const CPlacedFrame f = PlacedFrame(*this, size, view);
    // Only notches, darts and pleats take part in the knife pass; other items are passed over.
    // Their cuts go to the job before that of the outline.
    for (CTplPieceItem* item : m_lstItems) {
        if (auto* notch = dynamic_cast<CTplPieceNotch*>(item)) notch->CutPlot(size, job, f.shifted, f.turn);
        if (auto* dart = dynamic_cast<CTplPieceDart*>(item)) dart->CutPlot(size, job, f.shifted, f.turn);
        if (auto* pleat = dynamic_cast<CTplPiecePleat*>(item)) pleat->CutPlot(size, job, f.shifted, f.turn);
    }
    if (CTplPieceBorder* border = Border()) border->PlotCut(size, job, f.shifted, f.turn);
}

void CTplPiece::DrawDartFills(int size, CDC* dc, COLORREF fill, int style, float width, const CViewTransform& view) {
    if (!dc || Culled(dc, GetBounds(size), view)) return;
    for (CTplPieceItem* item : m_lstItems) {
        auto* dart = dynamic_cast<CTplPieceDart*>(item);
        if (!dart) continue;
        CPointList polygon;
        dart->GetPolygon(size, polygon);
        // A dart that yields no polygon in this size is skipped. The one fill colour is passed for
        // both colour arguments.
        if (!polygon.IsEmpty()) DrawFilledPointList(dc, polygon, style, width, fill, fill, view);
    }
}

// Replaces two-character codes that start with an ampersand, in either letter case. With a count
// of 3 and a size named M, "&N x &s" becomes "3 x M".
std::string CTplPiece::ExpandLabelText(int size, const std::string& pattern) const {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // An ampersand at the very end has no code after it and is kept as an ordinary character.
        if (c != '&' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        // The index moves past the code, so inserted text is never scanned for codes itself.
        const char code = pattern[++i];
        switch (code) {
        case 'C': case 'c': out += m_strText2; break;
        case 'M': case 'm': out += m_strMaterial; break;
        case 'N': case 'n': out += std::to_string(m_nCount); break;
        case 'O': case 'o': out += m_pStyle ? m_pStyle->GetText1() : std::string(); break;
        case 'P': case 'p': out += m_strText1; break;
        case 'S': case 's':
            // A size outside the style's range, or a missing style, makes the code vanish without
            // any text in its place.
            if (m_pStyle && size >= 0 && size < m_pStyle->GetSizeCount()) out += m_pStyle->GetSizeAt(size)->GetName();
            break;
        case 'T': case 't': out += m_pStyle ? m_pStyle->GetText2() : std::string(); break;
        case 'U': case 'u': out += m_pStyle ? m_pStyle->GetText3() : std::string(); break;
        default:
            // Unknown codes are copied with their ampersand. The second character is used up as
            // well, so "&&N" stays "&&N" and the N is not expanded.
            out += '&';
            out += code;
            break;
        }
    }
    return out;
}


// ---- Grain-line texts ---------------------------------------------------------------

namespace {

// The text laid along the grain line: its font (turned), the first line's
// place and the step between lines, in model units.
struct CGrainTextLayout {
    LOGFONT font;
    // Start is the top left corner of the text block after it has been turned to the line. The
    // step is kept in doubles so that fractions survive until each line is placed.
    CPoint start;
    CDPoint step;
    int lines = 0;
};

bool GrainEnds(CTplPiece& piece, int size, const CPlacement* turn, CPoint& p1, CPoint& p2) {
    CTplPieceItem* item = nullptr;
    // On failure the end points are left untouched, so callers must not read them. The cast below
    // relies on the item kind asked for here.
    if (!piece.FindItem(CTplPieceItem::kGrainLine, item)) return false;
    static_cast<CTplPieceGrainLine*>(item)->GetEnds(size, p1, p2);
    if (turn) {
        p1 = turn->Turn(p1);
        p2 = turn->Turn(p2);
    }
    return true;
}

// minimum: the least device height (0 when texts follow the zoom); extent:
// the text's device size and line count in a font.
template <class Extent>
CGrainTextLayout LayOutGrainText(const CTplStyle* style, CPoint p1, CPoint p2, double scale, int above, int minimum,
                                 bool computeWidth, Extent extent) {
    CGrainTextLayout out;
    LOGFONT font;
    if (style) style->GetFont2(font);
    // Scale is model units per device unit: dividing gives device sizes, multiplying gives model
    // sizes. The clamp bounds the height before it goes into the font.
    double h = std::clamp(static_cast<double>(RoundClamp(font.lfHeight / scale)), -32000.0, 32000.0);
    double k = 1.0;
    // The height keeps its sign, because GDI reads a negative height as character height and a
    // positive one as cell height. With height -4 and minimum 10, k is 2.5 and the height becomes
    // -10.
    if (minimum > 0 && std::fabs(h) < minimum) {
        // A height rounding to 0 takes the minimum at k = 1.
        k = h != 0.0 ? minimum / std::fabs(h) : 1.0;
        h = h < 0.0 ? -minimum : minimum;
    }
    // The width grows by the same factor as the height, which keeps the letters' proportions.
    // Without computeWidth the font's own width goes through unscaled.
    double width = computeWidth ? RoundClamp(font.lfWidth / scale * k) : font.lfWidth;
    // GDI takes a height of 0 as a request for its default size, so the height is held at 1 or
    // more in magnitude.
    if (std::fabs(h) < 1.0) h = h < 0.0 ? -1.0 : 1.0;
    font.lfHeight = static_cast<LONG>(h);
    font.lfWidth = static_cast<LONG>(width);
    // Measuring is done with an unturned font, so the extent is the flat width and height of the
    // block. The real angle is set only afterwards.
    font.lfEscapement = 0;
    font.lfOrientation = 0;
    int lines = 0;
    // The callback also sets the line count, which the step between lines depends on.
    const CSize size = extent(font, lines);
    double tw = size.cx;
    double th = size.cy;
    // Longer than the line: shrunk to its length, not under the minimum.
    const int length = RoundClamp(PointDistance(p1, p2) / scale);
    // A text of width 200 on a line of length 150 gives a factor of 0.75, so height -20 becomes
    // -15. With a minimum of 15 the text stays at full size and overruns the line, as the result
    // must be strictly greater. The width cannot be 0 here, because the length is not negative.
    if (length < tw) {
        const double q = length / tw;
        if (RoundClamp(std::fabs(h * q)) > minimum) {
            h = RoundClamp(h * q);
            width = computeWidth ? RoundClamp(width * q) : width;
            // The measured extent is scaled along with the font instead of being measured again.
            tw = RoundClamp(tw * q);
            th = RoundClamp(th * q);
        }
    }
    const double a = -GetLineAngle(p1, p2);
    font.lfHeight = static_cast<LONG>(h);
    font.lfWidth = static_cast<LONG>(width);
    // GDI counts font angles in tenths of a degree, so half a turn is 1800. Escapement and
    // orientation are set alike.
    font.lfEscapement = font.lfOrientation = RoundClamp(a / 3.14159265359 * 1800.0);
    // Laid out with the line turned flat from P1, then turned back.
    CPoint flat = p2;
    RotatePointInPlace(flat, p1, std::sin(a), std::cos(a));
    // The gap is added to model coordinates directly, so it is a distance in model units and does
    // not change with the zoom.
    const double gap = style ? style->GetScale() : 100;
    const double midX = (static_cast<double>(p1.x) + flat.x) / 2.0;
    const double midY = (static_cast<double>(p1.y) + flat.y) / 2.0;
    const int x0 = RoundClamp(midX - tw * scale / 2.0);
    // The start is the top of the block, so a text above the line must also clear its own height.
    // With the middle at 1000, a block 300 high and a gap of 100, it starts at 600 and ends at
    // 900; below the line it starts at 1100.
    const int y0 = above ? RoundClamp(RoundClamp(midY - th * scale) - gap) : RoundClamp(RoundClamp(midY) + gap);
    CPoint s(x0, y0);
    // This is the bottom left corner of the flat block. Turning it back together with the top one
    // gives the direction in which lines advance: a block 300 high with three lines steps by 100,
    // at right angles to the grain line.
    CPoint e(x0, RoundClamp(static_cast<double>(y0) + RoundClamp(th * scale)));
    RotatePointInPlace(s, p1, std::sin(-a), std::cos(-a));
    RotatePointInPlace(e, p1, std::sin(-a), std::cos(-a));
    out.font = font;
    out.lines = lines;
    out.start = s;
    // Without lines there is nothing to divide by; the drawing loops then do not run, so the step
    // goes unused.
    if (lines > 0)
        out.step = CDPoint((static_cast<double>(e.x) - s.x) / lines, (static_cast<double>(e.y) - s.y) / lines);
    return out;
}

CPoint LineAt(const CGrainTextLayout& l, int i) {
    return CPoint(RoundClamp(l.start.x + static_cast<double>(RoundClamp(i * l.step.x))),
                  RoundClamp(l.start.y + static_cast<double>(RoundClamp(i * l.step.y))));
}

int ScreenMinimum(const CDC* dc) {
    // A minimum of 0 switches off the enlargement in the layout.
    if (g_TplSettings.textTrueSize) return 0;
    // The setting is in hundredths of a millimetre and a printer is reckoned at ten units per
    // millimetre, so 250 gives 25.
    if (dc->IsPrinting()) return RoundClamp(g_TplSettings.textMinHeight / 100.0 * 10.0);
    // Here the resolution converts through 25.4 millimetres to the inch: 250 at 96 dots per inch
    // gives about 9 pixels.
    return RoundClamp(dc->GetDeviceCaps(LOGPIXELSY) * g_TplSettings.textMinHeight / 100.0 / 25.4);
}

void DrawGrainTextOn(CTplPiece& piece, int size, CDC* dc, const CViewTransform& view, const std::string& text,
                     int above, const CPlacement* turn) {
    CPoint p1;
    CPoint p2;
    if (!GrainEnds(piece, size, turn, p1, p2)) return;
    const CGrainTextLayout l = LayOutGrainText(
        piece.GetStyle(), p1, p2, view.Scale(), above, ScreenMinimum(dc), true, [dc, &text](const LOGFONT& f, int& n) {
            CFont font;
            font.CreateFontIndirect(&f);
            CFont* old = dc->SelectObject(&font);
            const CSize extent = MultilineTextExtent(dc, text, n);
            // The old font must be back in the context before the local one is destroyed, as GDI
            // cannot delete an object that is still selected.
            dc->SelectObject(old);
            return extent;
        });
    // The font is created afresh, since the layout may have resized it and has turned it since
    // measuring.
    CFont font;
    font.CreateFontIndirect(&l.font);
    CFont* old = dc->SelectObject(&font);
    for (int i = 0; i < l.lines; ++i) {
        const CPoint at = view.ModelToScreen(LineAt(l, i));
        dc->TextOut(at.x, at.y, GetTextLine(text, i));
    }
    dc->SelectObject(old);
}

void PlotGrainTextOn(CTplPiece& piece, int size, CPlotJob* job, const CViewTransform& view, const std::string& text,
                     int above, const CPlacement* turn) {
    CPoint p1;
    CPoint p2;
    if (!GrainEnds(piece, size, turn, p1, p2)) return;
    // The same setting converted to the job's own resolution: 250 at 40 units per millimetre gives
    // 100.
    const int minimum =
        g_TplSettings.textTrueSize ? 0 : RoundClamp(g_TplSettings.textMinHeight / 100.0 * job->GetUnitsPerMM());
    const CGrainTextLayout l = LayOutGrainText(piece.GetStyle(), p1, p2, view.Scale(), above, minimum, false,
                                               [job, &text](const LOGFONT& f, int& n) {
                                                   // The job measures by height alone, so the sign is
                                                   // dropped and the font's width has no part in the
                                                   // extent.
                                                   return job->GetTextExtent(text, std::abs(static_cast<int>(f.lfHeight)), &n);
                                               });
    job->SetFont(l.font);
    job->SetPen(1, 0, 0.35, 3.0);
    for (int i = 0; i < l.lines; ++i) {
        const CPoint at = view.ModelToScreen(LineAt(l, i));
        job->TextOut(at.x, at.y, GetTextLine(text, i));
    }
}

}  // namespace

void CTplPiece::DrawGrainText(int size, CDC* dc, const CViewTransform& view, const std::string& text, int above) {
    if (!dc || Culled(dc, GetBounds(size), view)) return;
    // The unshifted view is passed, because the grain line does not follow the anchor and its text
    // has to stay beside it.
    DrawGrainTextOn(*this, size, dc, view, text, above, nullptr);
}

void CTplPiece::PlotGrainText(int size, CPlotJob* job, const CViewTransform& view, const std::string& text, int above) {
    if (job) PlotGrainTextOn(*this, size, job, view, text, above, nullptr);
}

void CTplPiece::DrawPlacedGrainText(int size, CDC* dc, const CViewTransform& view, const std::string& text,
                                    int above) {
    if (!dc) return;
    const CPlacedFrame f = PlacedFrame(*this, size, view);
    if (Culled(dc, GetPlacedBounds(size), f.view)) return;
    // The grain line's ends are turned before the layout, so the text's angle and its fit to the
    // line come from the line as placed.
    DrawGrainTextOn(*this, size, dc, f.view, text, above, &f.turn);
}

void CTplPiece::PlotPlacedGrainText(int size, CPlotJob* job, const CViewTransform& view, const std::string& text,
                                    int above) {
    // With grain lines switched off for plotting, their placed texts are left out too.
    if (!job || !g_TplSettings.plotGrainLine) return;
    const CPlacedFrame f = PlacedFrame(*this, size, view);
    PlotGrainTextOn(*this, size, job, f.view, text, above, &f.turn);
}
