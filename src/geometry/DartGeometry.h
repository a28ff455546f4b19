// The dart geometry both piece models (drafting templates and old design
// files) compute alike: the five points of a V-dart at one size, its bounds,
// the mouth of a dart placed by its mouth centre and apex, the apex over a
// chord, the mouth on the bisector at the apex, and the item hits and marks
// placed along a direction. Type-free: the models pass positions.
#pragma once

#include "geometry/PointBounds.h"
#include "platform/Lists.h"
#include "platform/Types.h"

#include <initializer_list>

// The dart sub-kinds both formats store after the item kind, one bit each;
// the dart classes of both models name them through this base.
struct CDartSubKinds {
    enum : int {
        kVDart1 = 1,
        kInnerVDart2 = 2,
        kVDart4 = 4,
        kInnerVDart8 = 8,
        kVDart16 = 16,
        kInnerVDart32 = 32,
        kVDart64 = 64,
        kInnerTapered = 128,
        kTapered = 256,
        kDiamond = 512,
    };
};

class CPlacement;

// A tapered (or diamond) dart at one size: the mouth centre, the waist
// ("bend") point, the apex, the first leg end and waist corner, the second leg
// end and waist corner, and the cap (fold) point.
class CQuadDartShape {
public:
    CQuadDartShape() = default;
    CQuadDartShape(CPoint mouth, CPoint bend, CPoint apex, CPoint legEnd1, CPoint bend1, CPoint legEnd2,
                      CPoint bend2, CPoint cap)
        : MouthPoint(mouth), BendPoint(bend), Apex(apex), LegEnd1(legEnd1), Bend1(bend1), LegEnd2(legEnd2),
          Bend2(bend2), CapPoint(cap) {}
    // The eight points in field order, x before y.
    explicit CQuadDartShape(const int (&xy)[16]);
    // (min x, min y, max x + 1, max y + 1) over the eight points.
    CRect GetBounds() const;
    // The turned points' own extremes (no + 1).
    CRect GetRotatedBounds(int cx, int cy, double sine, double cosine) const;
    // Every point turned with the piece.
    CQuadDartShape TurnedBy(const CPlacement& placement) const;
    bool operator==(const CQuadDartShape&) const = default;

    // The conversion reads the points directly. The first leg runs LegEnd1,
    // Bend1, Apex; the second LegEnd2, Bend2, Apex.
    CPoint MouthPoint;
    CPoint BendPoint;
    CPoint Apex;
    CPoint LegEnd1;
    CPoint Bend1;
    CPoint LegEnd2;
    CPoint Bend2;
    CPoint CapPoint;
};

// An inner tapered dart at one size: the two tips, the guide point and the
// side points at the waist.
class CInnerTaperedDartShape {
public:
    CInnerTaperedDartShape() = default;
    CInnerTaperedDartShape(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
        : Tip1(x0, y0), Guide(x1, y1), Tip2(x2, y2), Side1(x3, y3), Side2(x4, y4) {}
    void CopyFrom(const CInnerTaperedDartShape& other) { *this = other; }
    // (min x, min y, max x + 1, max y + 1) over the five points, the guide
    // point too.
    CRect GetBounds() const;
    CRect GetRotatedBounds(int cx, int cy, double sine, double cosine) const;
    CInnerTaperedDartShape TurnedBy(const CPlacement& placement) const;
    bool operator==(const CInnerTaperedDartShape&) const = default;

    CPoint Tip1;
    CPoint Guide;
    CPoint Tip2;
    CPoint Side1;  // left of the way towards Tip2
    CPoint Side2;
};

// The waist of an inner tapered dart: where the bisector at the guide point
// between the ways to the tips meets the centre line P1-P2 (it divides the
// line as the guide point's distances to the tips). False when the three
// points coincide.
bool InnerTaperedWaist(CPoint p1, CPoint g, CPoint p2, double& x, double& y);
// The side points w apart across the way from (x, y) to P2, the first on its
// left; false, the points untouched, when there is no way (they coincide).
bool SidesTowards(double x, double y, CPoint p2, int w, CPoint& side1, CPoint& side2);

// A V-dart at one size: the mouth point (where the centre line meets the
// mouth), the apex, the first leg end, the fold point (an inner dart: the
// mouth point again, which its leg marks face) and the second leg end. The
// legs run leg end 1, apex, leg end 2.
class CDartShape {
public:
    CDartShape() = default;
    CDartShape(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
        : Base(x0, y0), Apex(x1, y1), LegEnd1(x2, y2), FoldPoint(x3, y3), LegEnd2(x4, y4) {}
    CDartShape(CPoint base, CPoint apex, CPoint leg1, CPoint fold, CPoint leg2)
        : Base(base), Apex(apex), LegEnd1(leg1), FoldPoint(fold), LegEnd2(leg2) {}
    void Assign(const CDartShape& other) { *this = other; }
    // (min x, min y, max x + 1, max y + 1) over the five points.
    CRect GetBounds() const;
    // The turned points' own extremes (no + 1).
    CRect GetRotatedBounds(int cx, int cy, double sine, double cosine) const;
    bool operator==(const CDartShape&) const = default;

    // The conversions read the points directly.
    CPoint Base;
    CPoint Apex;
    CPoint LegEnd1;
    CPoint FoldPoint;
    CPoint LegEnd2;
};

// Mouth ends of a width w across the centre line at A towards B (both A when
// A and B coincide): the first on the left of A-B, the second on the right.
void MouthEnds(CPoint a, CPoint b, int w, CPoint& l1, CPoint& l2);

// The apex `depth` away from the middle C of the chord P1-P2 on its left-hand
// normal (a negative depth on the other side), from C unrounded; the mouth is
// C rounded. False, with the apex on P1, when the ends coincide.
bool ApexOverChord(CPoint p1, CPoint p2, int depth, CPoint& mouth, CPoint& apex);

// Where the line through the apex halving the direction angles (0 to 2 pi)
// of the legs to P1 and P2 meets the line Q1-Q2; the fallback when they do
// not meet in one point.
CPoint BisectorMeets(CPoint apex, CPoint p1, CPoint p2, CPoint q1, CPoint q2, CPoint fallback);
// Where the bisector of the angle at the apex between the legs to P1 and P2
// meets the chord P1-P2; P2 when they do not meet in one point.
CPoint BisectorMouth(CPoint apex, CPoint p1, CPoint p2);

// The point at a distance from `from` along the direction to `to` (each step
// rounded); 0, out untouched, when the two coincide: the figure needing the
// direction is not drawn, or sits on its point.
int PointAlong(CPoint from, CPoint to, int distance, CPoint& out);

// ---- Darts on a piece's closed outline (anticlockwise, no closing point).

// The point itself goes into the outline after the segment it lies within
// 5 units of, unless it is a vertex already; a point farther off is not.
void SnapIntoOutline(CPointList& outline, CPoint p);
// The length of the counter-clockwise run from one point to the other.
int CcwRunLength(int scale, const CPointList& outline, CPoint from, CPoint to);
// Whether that run is longer than the one from `to` back to `from`.
bool CcwRunLonger(int scale, const CPointList& outline, CPoint from, CPoint to);
// Where the outline's direction at the fold leg (side 1 the second leg L2,
// side 2 the first L1), mirrored across the leg to the apex B, meets the
// centre line A-B; false for another side or when the lines do not meet in
// one point.
bool MirroredFold(const CPointList& outline, double scale, int side, CPoint a, CPoint b, CPoint l1, CPoint l2,
                  CPoint& fold);
// The mirrored line of MirroredFold: through the fold leg end and q; false
// for another side or when the outline cannot be walked from the leg end.
bool MirroredLeg(const CPointList& outline, double scale, int side, CPoint b, CPoint l1, CPoint l2, CPoint& leg,
                 CPoint& q);

// The fold point on the bisector of the angle at the apex A between the legs
// to P1 and P2: where the bisector crosses the chord (fold side 0, and any
// side outside 0-2) or the outline's direction at the fold leg mirrored across
// that leg (1 at P2, 2 at P1); the leg end P2 (P1 for side 2) when they do
// not cross in one point.
CPoint BisectorFold(const CPointList& outline, double scale, int side, CPoint a, CPoint p1, CPoint p2);
// Where the segment from the apex to the fold point first meets the closed
// outline towards the fold point; the fold point itself when it does not.
CPoint MouthTowardsFold(const CPointList& outline, CPoint apex, CPoint fold);
// The point moves along the line from `from` through it onto the closed
// outline (its first point repeated at the end), to the crossing nearest to
// it ahead of `from`: ok 0 when no crossing lies that way; nothing moves once
// ok is 0, and ok stays when the line misses the outline.
void MoveOntoClosed(CPoint from, CPoint& point, const CPointList& closed, int& ok);
// The outline between the two mouth ends replaced by the run through the cap
// point: the shorter section goes; the outline stays when the run does not
// meet it.
void SpliceMouth(int scale, CPointList& outline, CPoint l1, CPoint cap, CPoint l2);
// Whether the run forwards from the first to the second point is the longer
// one (lengths exact, or rounded as the old format measures them); false
// when either run cannot be taken.
bool ForwardRunLonger(int scale, const CPointList& outline, CPoint from, CPoint to, bool exact = true);
// The cap on the centre line M-Apex through which the outline runs when a
// tapered dart is folded: side 1 at the second leg (L2, bending at B2), side
// 2 at the first. The outline's direction a millimetre past the fold leg's
// end, mirrored in the leg, meets the centre line there. The mouth centre
// when not folded, for another side, when the leg end is not on the outline
// or the lines do not meet in one point.
CPoint CapOnCentreLine(const CPointList& outline, int scale, int side, CPoint mouth, CPoint apex, CPoint l1,
                       CPoint b1, CPoint l2, CPoint b2);
