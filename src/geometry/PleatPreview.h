// Where the pleat tool places generated pleat lines and the diagonal marks of
// knife pleats while the pleat dialog is open: stateless free functions on
// integer model units, shared by the live preview and the construction.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <array>
#include <vector>

// A width typed in the pleat dialog halved for the preview, toward zero (7
// gives 3, -7 gives -3).
inline int PleatPreviewHalfWidth(int width) { return width / 2; }

struct PleatLinePlace {
    CPoint start;
    CPoint end;
};

// count one-sided pleat lines standing on the open border segment at L/(n+1),
// 2L/(n+1), ... from its first point, each along the segment's normal into the
// closed border polygon (judged one millimetre from its start). Each line is
// `length` long, or as long as the spacing (truncated) when length is negative;
// spacingOut receives the truncated spacing. A place that cannot be found on
// the segment is skipped.
std::vector<PleatLinePlace> OneSidedPleatLinePlaces(int unitsPerMm, const CPointList& segment, int count, int length,
                                                    const CPointList& border, int* spacingOut);

// count through-pleat lines from the upper segment to the lower one: the i-th
// point of the upper segment (from its first point) joins the i-th point of the
// lower segment counted from its last point, both at i/(n+1) of their lengths;
// places not found on either side are skipped and the rest paired in order.
std::vector<PleatLinePlace> ThroughPleatLinePlaces(const CPointList& upper, const CPointList& lower, int count);

// The three diagonal marks of a knife pleat between its side lines, at
// startOffset, startOffset + spacing and startOffset + 2 spacing from the side
// lines' first points, each turned 65 degrees from side line A (towards growing
// angles when otherSide is set, else the other way) until it meets side line B,
// or ending at the same distance along B when it does not. Empty marks when a
// side line has fewer than two points.
std::array<CPointList, 3> KnifePleatMarks(int unitsPerMm, const CPointList& sideA, const CPointList& sideB,
                                          int startOffset, int spacing, int otherSide);

#include "geometry/PleatGeometry.h"

// The border between a through-pleat line's ends on the side away from the
// fixed point (far) and on its side (near), both from the line's first point
// to its last; forwardIsFar (may be null) says whether the far part is the
// one that follows the border's point order from the line's first point. 0
// when the line's ends are not on the closed border outline.
int ThroughPleatFarPart(int unitsPerMm, const CPointList& border, const CPointList& line, const CPoint& fixedPoint,
                        CPointList& far, CPointList& near, int* forwardIsFar);

// The live preview of through pleats: the piece's outline cut at the pleat
// lines into n + 1 parts (part 0 on the fixed point's side, part i + 1 beyond
// line i), and the parts opened from the farthest pleat to the nearest, so
// that each part moves with every pleat between it and the fixed part. Lines
// run from border to border and are ordered from the fixed point outwards;
// each pleat's edges are moved with the pleats nearer the fixed part. Empty
// when a line's ends are not on the closed border outline.
struct ThroughPleatPreview {
    std::vector<CPointList> regions;
    std::vector<PleatEdges> pleats;
};
ThroughPleatPreview BuildThroughPleatPreview(int unitsPerMm, const CPointList& border,
                                             const std::vector<CPointList>& lines, int upperFirst, int c, int d,
                                             const CPoint& fixedPoint);
