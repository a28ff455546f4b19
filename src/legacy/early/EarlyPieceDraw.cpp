// An early piece drawn whole: plainly (its curves, then the outline on top),
// in detail (the alternative drawings, seam-width labels along the outline,
// red and green point marks), its base-size outline alone, and the base marks
// of its curves.
//
// The point marks were flood fills of a circle and a bar; here they are drawn
// as the filled shapes those fills give, the black lines on top.
#include "geometry/PointsLines.h"
#include "geometry/ViewTransform.h"
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyDisplay.h"
#include "legacy/early/EarlyDrawSupport.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyMath.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/entities/OldHelpers.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace early_draw;

namespace {

// Renders a piece on a device context by walking its linked curves and turning model points into
// screen points through the view. The whole-piece methods hold back the first curve of kind 0
// until the others are drawn, then add the extras that the global switches ask for. Seam labels
// are worked out in steps: parameter nodes split the labelled curve into stretches, the middle
// segment of a stretch gives the angle and side, and the first shown size gives the position and
// colour.
constexpr double kPi = 3.14159265358979323846;

// The stored count bounds the walk, so it ends even if the last curve links back to the first; a
// null link ends it early.
std::vector<COldEarlyCurve*> Chain(const COldEarlyPiece& piece) {
    std::vector<COldEarlyCurve*> out;
    COldEarlyCurve* c = piece.GetFirstCurve();
    for (int i = 0; i < piece.GetCurveCount() && c; ++i, c = c->next) out.push_back(c);
    return out;
}

// A parameter node's x packs two signed 16-bit widths, and the cast to short restores the sign.
// For 0x000AFFF6 the low half gives -10 and the high half 10.
int SignedLow(int v) { return static_cast<short>(static_cast<unsigned>(v) & 0xFFFF); }
int SignedHigh(int v) { return static_cast<short>((static_cast<unsigned>(v) >> 16) & 0xFFFF); }

// The segment of the stretch from a to b (point to point, base size) in
// which half its length is reached; false when the stretch has none.
bool MiddleSegment(const COldEarlyCurve& curve, COldCurveNode* a, COldCurveNode* b, COldCurveNode** s1,
                   COldCurveNode** s2) {
    std::vector<COldCurveNode*> pts{a};
    // The node count caps the walk, so a b that is never reached cannot loop for ever; the check
    // below then rejects the stretch. When a equals b only one point is collected, which is
    // rejected too.
    for (COldCurveNode* p = a; p != b && static_cast<int>(pts.size()) <= curve.GetNodeCount();) {
        COldCurveNode* q = curve.NextPoint(p);
        if (!q || q == p) break;
        pts.push_back(q);
        p = q;
    }
    if (pts.size() < 2 || pts.back() != b) return false;
    auto length = [&](std::size_t i) {
        return std::hypot(double(pts[i]->x) - pts[i - 1]->x, double(pts[i]->y) - pts[i - 1]->y);
    };
    double total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) total += length(i);
    double walked = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        walked += length(i);
        // With lengths 10, 30 and 20 the half is 30; the walk reaches 10, then 40, so the second
        // segment is taken. The test for the last index covers a rounding shortfall in the sum.
        if (walked >= total / 2 || i + 1 == pts.size()) {
            *s1 = pts[i - 1];
            *s2 = pts[i];
            return true;
        }
    }
    return false;
}

// One label: the widths' text at the middle of the stretch, set off to the
// side of the allowance, in the first shown size's colour.
void DrawSeamLabel(CDC& dc, const CViewTransform& view, const COldEarlyCurve& curve, COldCurveNode* a,
                   COldCurveNode* b, int w1, int w2, int maxHeight) {
    COldCurveNode *s1 = nullptr, *s2 = nullptr;
    if (!MiddleSegment(curve, a, b, &s1, &s2)) return;
    const int u = EarlyUnits();
    // With a unit of 100, both widths 1000 and maxHeight 400, h is min(900, 400) = 400 and the
    // distance below is (1000 - 400) / 2 + 400 = 700. Text hanging back from there towards the
    // line fills 700 to 300, leaving 300 on either side.
    const int h = std::min(std::abs(w1 + w2) / 2 - u, maxHeight);
    const double angle = LineAngle(CPoint(s1->x, s1->y), CPoint(s2->x, s2->y));
    LOGFONT lf = g_EarlySeamLabelFont;
    // GDI takes text angles in tenths of a degree, so half a turn is 1800; escapement and
    // orientation are set alike.
    lf.lfEscapement = lf.lfOrientation = RoundClamp(-angle / kPi * 1800);
    lf.lfHeight = RoundClamp(h / view.Scale());
    const double distance = ((std::abs(w1) + std::abs(w2)) / 2 - h) / 2.0 + h;
    const double ex = double(s2->x) - s1->x, ey = double(s2->y) - s1->y;
    const double len = std::hypot(ex, ey);
    const double dx = len > 0 ? ex / len : 0.0, dy = len > 0 ? ey / len : 0.0;
    // The offset is at right angles to the segment: one running along +x moves the label towards
    // -y. A negative first width leaves the anchor on the line itself.
    const double ox = w1 < 0 ? 0.0 : dy * distance, oy = w1 < 0 ? 0.0 : -dx * distance;
    std::string text, second, suffix;
    OldLengthText(w1, text);
    if (w1 != w2) {
        OldLengthText(w2, second);
        text += " ~ " + second;
    }
    OldUnitSuffix(suffix);
    text += suffix;
    const COldEarlySize* size = g_EarlyBlock.GetFirstSize();
    for (int i = 0; i < EarlySizeCount() && size; ++i, size = size->next) {
        // Angle and offset come from the base nodes, but the anchor is the midpoint of this size's
        // own nodes. Only the first shown size is labelled; if it lacks either node, no label is
        // drawn and later sizes are not tried.
        if (!size->shown) continue;
        const COldCurveNode* p1 = EarlySizeNode(s1, i);
        const COldCurveNode* p2 = EarlySizeNode(s2, i);
        if (!p1 || !p2) return;
        const int mx = EarlyTrunc((static_cast<double>(p1->x) + p2->x) / 2 + ox);
        const int my = EarlyTrunc((static_cast<double>(p1->y) + p2->y) / 2 + oy);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* oldFont = dc.SelectObject(&font);
        const COLORREF oldColour = dc.SetTextColor(static_cast<COLORREF>(size->color));
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        const CPoint at = view.ModelToScreen(CPoint(mx, my));
        dc.TextOut(at.x, at.y, text);
        dc.SetBkMode(oldMode);
        dc.SetTextColor(oldColour);
        // The font must leave the device context before its destructor runs at the end of this
        // block.
        dc.SelectObject(oldFont);
        return;
    }
}

void DrawSeamLabels(CDC& dc, const CViewTransform& view, const COldEarlyPiece& piece) {
    COldEarlyCurve* outline = nullptr;
    COldEarlyCurve* any = nullptr;
    COldEarlyCurve* labelled = nullptr;
    // With a kind 12 curve present the outline carries the labels; failing that, a kind 21 curve
    // carries them itself. Both cases also need a kind 0 curve.
    if (piece.FindCurve(12, &any) && piece.FindCurve(0, &outline)) labelled = outline;
    else if (piece.FindCurve(21, &any) && piece.FindCurve(0, &outline)) labelled = any;
    if (!labelled) return;
    std::vector<COldCurveNode*> params;
    COldCurveNode* n = labelled->GetHead();
    for (int i = 0; i < labelled->GetNodeCount() && n; ++i, n = n->next)
        if (n->Code() == kOldParameterNode) params.push_back(n);
    const std::size_t m = params.size();
    const int maxHeight = std::abs(EarlyTrunc(EarlyUnits() * static_cast<double>(g_EarlySeamLabelFont.lfHeight) / 100));
    for (std::size_t k = 0; k < m; ++k) {
        COldCurveNode* t = params[k];
        const int w1 = SignedLow(t->x);
        COldCurveNode* a = labelled->PrevPoint(t);
        COldCurveNode* b = nullptr;
        int w2 = w1;
        // A lone parameter node has no successor to end its stretch, so the label goes on the
        // segment that starts at the point before it.
        if (m == 1) {
            b = labelled->NextPoint(a);
        } else {
            // A stretch starts with the low width of its own node and ends with the high width of
            // the next. The index wraps: with three nodes, the last stretch (k = 2) ends at node
            // 0.
            COldCurveNode* t2 = params[(k + 1) % m];
            w2 = SignedHigh(t2->x);
            b = labelled->PrevPoint(t2);
        }
        if (a && b && a->IsPoint() && b->IsPoint()) DrawSeamLabel(dc, view, *labelled, a, b, w1, w2, maxHeight);
    }
}

// A point's mark: a stem up to the right, a red disc, and a green bar across
// it (1 lying, 2 standing).
void DrawPointMark(CDC& dc, CPoint p, int mark, CBrush& red, CBrush& green) {
    const int x = p.x, y = p.y;
    CBrush* oldBrush = dc.SelectObject(&red);
    dc.Ellipse(Off(x, 3), Off(y, -17), Off(x, 17), Off(y, -3));
    if (mark == 1 || mark == 2) {
        dc.SelectObject(&green);
        const CRect bar = mark == 1 ? CRect(Off(x, 4), Off(y, -12), Off(x, 15), Off(y, -8))
                                    : CRect(Off(x, 8), Off(y, -16), Off(x, 12), Off(y, -5));
        const CPoint corners[4] = {{bar.left, bar.top}, {bar.right, bar.top}, {bar.right, bar.bottom}, {bar.left, bar.bottom}};
        dc.Polygon(corners, 4);
    }
    // The circle is traced again with an empty brush, so its black edge lies over the bar without
    // filling the disc a second time.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Ellipse(Off(x, 3), Off(y, -17), Off(x, 17), Off(y, -3));
    dc.MoveTo(x, y);
    dc.LineTo(Off(x, 10), Off(y, -10));
    // The caller owns both brushes, so neither may stay selected when this returns.
    dc.SelectObject(oldBrush);
}

void DrawPointMarks(CDC& dc, const CViewTransform& view, const COldEarlyPiece& piece) {
    CPen black(PS_SOLID, 1, kBlack);
    CBrush red(RGB(255, 0, 0));
    CBrush green(RGB(0, 255, 0));
    CPen* oldPen = dc.SelectObject(&black);
    // Copy mode makes the marks cover what lies beneath, whatever mode the caller had set; the
    // former mode is restored at the end.
    const int oldRop = dc.SetROP2(R2_COPYPEN);
    for (COldEarlyCurve* c : Chain(piece)) {
        const int kind = c->GetKind();
        if (kind == 12 || (kind >= 17 && kind <= 20)) continue;
        const COldCurveNode* n = c->GetHead();
        for (int i = 0; i < c->GetNodeCount() && n; ++i, n = n->next) {
            // Only the low byte of extraValue is the mark. Zero means none, and values other than
            // 1 and 2 give a disc without a bar.
            const int mark = n->extraValue & 0xFF;
            if (n->Code() < kOldSizeCopy && mark != 0) DrawPointMark(dc, view.ModelToScreen(CPoint(n->x, n->y)), mark, red, green);
        }
    }
    dc.SetROP2(oldRop);
    dc.SelectObject(oldPen);
}

}  // namespace

void COldEarlyPiece::Draw(CDC& dc, const CViewTransform& view) {
    if (m_curves.count <= 0) return;
    COldEarlyCurve* outline = nullptr;
    for (COldEarlyCurve* c : Chain(*this)) {
        // Only the first kind 0 curve is kept for drawing; a further one is passed over.
        if (c->GetKind() == 0) outline = outline ? outline : c;
        else c->Draw(dc, view, this);
    }
    if (outline) outline->Draw(dc, view, this);
    if (g_EarlyExtraDrawing) DrawExtra(dc, view);
}

// The outline and the first kind 13 curve use the plain Draw and come last, in that order, so the
// latter lies over the outline. The other curves use DrawAlt. Point marks are left out when
// printing.
void COldEarlyPiece::DrawDetailed(CDC& dc, const CViewTransform& view) {
    COldEarlyCurve* outline = nullptr;
    COldEarlyCurve* notches = nullptr;
    for (COldEarlyCurve* c : Chain(*this)) {
        if (c->GetKind() == 0) outline = outline ? outline : c;
        else if (c->GetKind() == 13) notches = notches ? notches : c;
        else c->DrawAlt(dc, view, this);
    }
    if (outline) outline->Draw(dc, view, this);
    if (notches) notches->Draw(dc, view, this);
    if (g_EarlyExtraDrawing) DrawExtra(dc, view);
    if (g_EarlySeamLabels && g_EarlyShowDerived) DrawSeamLabels(dc, view, *this);
    if (!dc.IsPrinting()) DrawPointMarks(dc, view, *this);
}

void COldEarlyPiece::DrawOutline(CDC& dc, const CViewTransform& view) {
    COldEarlyCurve* outline = nullptr;
    if (!FindCurve(0, &outline) || !outline->GetHead()) return;
    // Intermediate points are kept because they shape the curve between main points, while the
    // size copies would pull the line away from the base size.
    auto drawn = [](const COldCurveNode* n) { return n->Code() < kOldSizeCopy || n->Code() == kOldIntermediate; };
    COldCurveNode* start = outline->GetHead();
    for (int i = 0; i < outline->GetNodeCount() && !drawn(start); ++i) start = start->next;
    if (!drawn(start)) return;
    const CPoint s = view.ModelToScreen(CPoint(start->x, start->y));
    dc.MoveTo(s.x, s.y);
    const COldCurveNode* n = start->next;
    // The walk stops at the count, at a null link or on coming back to start. The LineTo after it
    // closes the ring. No pen is selected here, so the caller's current pen is used.
    for (int k = 1; k < outline->GetNodeCount() && n && n != start; ++k, n = n->next)
        if (drawn(n)) dc.LineTo(view.ModelToScreen(CPoint(n->x, n->y)));
    dc.LineTo(s.x, s.y);
}

void COldEarlyPiece::DrawMarks(CDC& dc, double unitsPerPixel) {
    for (COldEarlyCurve* c : Chain(*this)) c->DrawBaseSelected(dc, unitsPerPixel);
}

void COldEarlyPiece::EraseMarks(CDC& dc, double unitsPerPixel) {
    for (COldEarlyCurve* c : Chain(*this)) c->DrawBaseErase(dc, unitsPerPixel);
}
