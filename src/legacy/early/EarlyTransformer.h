// COldEarlyPieceTransformer: geometric operations on a whole early piece and
// on single curves. The upgrade scales each piece's copy by its shrinkage
// (ScaleXY); scaling along turned axes, the crossings of a segment with a
// curve, a point at a distance along a curve and the packing of rectangles
// into a strip are further operations of the class with no caller yet.
#pragma once

#include "platform/Types.h"

#include <vector>

class COldEarlyCurve;
class COldEarlyPiece;
class COldCurveNode;

// A rectangle being packed (model units) and its place in the input.
class COldPackRect : public CObject {
public:
    COldPackRect() = default;
    COldPackRect(int l, int t, int r, int b, int i) : left(l), top(t), right(r), bottom(b), index(i) {}
    // Held in the int range.
    int Width() const { return Span(left, right); }
    int Height() const { return Span(top, bottom); }
    // The rectangle with its top-left corner at (x, y), turned by 90 degrees about that corner when turned.
    void MoveTo(int x, int y, bool turned);

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int index = 0;

private:
    static int Span(int from, int to) {
        const long long d = static_cast<long long>(to) - from;
        return static_cast<int>(d > 2147483647LL ? 2147483647LL : d < -2147483647LL ? -2147483647LL : d);
    }
};

class COldEarlyPieceTransformer {
public:
    COldEarlyPieceTransformer() = default;
    virtual ~COldEarlyPieceTransformer() = default;

    // Every position of the piece that scaling moves becomes trunc(fx x),
    // trunc(fy y), kind by kind (holes' radius and size nodes, circles'
    // radii, kind 7 and the derived kinds stay); following points are graded
    // again and the caches rebuilt; points of the kinds 7/25, 5/22 and 6/24
    // that sat on marked outline points (0x1000, 0x2000, 0x800) of the outline
    // (or the stored cut line) take that point's new places in every size and
    // the notches are linked again; then the derived curves, the bounds, the
    // reference point and vector and the tracked rectangle (moved by the
    // vector's change).
    void ScaleXY(COldEarlyPiece& piece, double fx, double fy);
    // The same with each position turned about (cx, cy) by -angle, scaled by
    // f1 along x and f2 along y (truncated) and turned back.
    COldEarlyPiece& ScaleAlongAxis(COldEarlyPiece& piece, double f1, double f2, int cx, int cy, double angle);

    // Columns of the widest rectangles first down a strip of the height from
    // (x0, y0), gap apart; the space below a closed column and beside its
    // narrower rectangles takes the rectangles that fit there, in rows (turned
    // by 90 degrees where only that fits, with rotate). A rectangle taller
    // than the strip stands alone in its column. On return the list holds the
    // placed rectangles in input order.
    void PackRectangles(int height, int gap, int x0, int y0, std::vector<CRect>& rects, int rotate);

    // The segment from (ox + dx1, oy + dy1) to (ox + dx2, oy + dy2) against
    // the curve's base-size polyline: up to three crossings counted (later
    // ones within a unit of one counted before are not), the first two given
    // with the curve points around the polyline segment they cross. The piece
    // is not used. 0 for a curve without a polyline.
    int CountCrossings(COldEarlyPiece* piece, COldEarlyCurve& curve, int ox, int oy, int dx1, int dy1, int dx2,
                       int dy2, COldCurveNode** firstStart, COldCurveNode** firstEnd, COldCurveNode** secondStart,
                       COldCurveNode** secondEnd, int* x1, int* y1, int* x2, int* y2);
    // The first node segment of the curve the segment (x1, y1)-(x2, y2)
    // crosses: 1 with the points around it and the crossing, else 0 and the
    // outputs unchanged.
    int FindCrossedSegment(COldEarlyPiece* piece, COldEarlyCurve& curve, int x1, int y1, int x2, int y2,
                           COldCurveNode** start, COldCurveNode** end, int* x, int* y);
    // The point at a distance along the curve's base-size polyline (closed)
    // from (x, y); the answer of the closed polyline's walk, 0 without a polyline.
    int PointAtDistance(COldEarlyCurve& curve, int x, int y, double distance, CPoint* out);
};

// The upgrade's shrinkage scaling of a piece: factors from its two
// percentages (p in (0, 100): 1 - p / 100; p in (-100, 0): 100 / (100 + p);
// else 1), the first along the grain line. The grain line (its first two
// points) runs along y when they differ by more than 2 units in y: x then
// takes the second factor. Without a grain line x takes the first. False
// when both percentages lie within 0.01 of 0 (no scaling).
bool EarlyShrinkageFactors(const COldEarlyPiece& piece, double* fx, double* fy);
