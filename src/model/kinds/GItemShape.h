// The per-size drawn shapes of darts and pleats: named points, point lists and
// slash segments, copied whole, written as the single-size record of the
// reduced piece block (plain or mirrored about a line). Tools and the print
// views read them as copies through the kinds' GetSizeShape.
#pragma once

#include "platform/Archive.h"
#include "platform/Lists.h"
#include "platform/Types.h"

#include <initializer_list>
#include <vector>

struct CMirrorLine;

// A slash: from its first crossing to its second.
struct CSlash {
    CPoint from;
    CPoint to;
    bool operator==(const CSlash&) const = default;
};
using CSlashList = CList<CSlash>;

// The record every shape writes: its points, then each list as a count and its
// points, then each slash list as a count and two points per slash; every
// point mirrored about the line when it is on.
void WriteShapeRecord(CArchive& ar, std::initializer_list<const CPoint*> points,
                      std::initializer_list<const CPointList*> lists, std::initializer_list<const CSlashList*> slashes,
                      const CMirrorLine* mirror);

// A V dart's shape (border and inner V darts): the leg points and apex, the
// first leg from the leg start to the apex and its mirror about the centre line.
class CGVDartShape {
public:
    void CopyFrom(const CGVDartShape& other) { *this = other; }
    int Write(CArchive& ar) const;
    int WriteMirrored(CArchive& ar, double a, double b, double c) const;
    bool operator==(const CGVDartShape&) const = default;

    CPoint legStartPoint;
    CPoint legEndPoint;
    CPoint apexPoint;
    CPointList leg1;
    CPointList leg2;
};

// A tapered or diamond dart's shape: mouth P1, P2, waist P3, its mirror P3',
// tip P4; the first leg's upper and lower parts L1, L2 and their mirrors L3, L4.
class CGTaperedDartShape {
public:
    void CopyFrom(const CGTaperedDartShape& other) { *this = other; }
    int Write(CArchive& ar) const;
    int WriteMirrored(CArchive& ar, double a, double b, double c) const;
    bool operator==(const CGTaperedDartShape&) const = default;

    CPoint p1, p2, p3, p3Mirrored, p4;
    CPointList l1, l2, l3, l4;
};

// An inner tapered dart's shape: the tips T1, T2, the waist W and its mirror W'
// about the line through the tips; L1 (W to T1), L1', L2 (W to T2), L2'.
class CGInnerDartShape {
public:
    void CopyFrom(const CGInnerDartShape& other) { *this = other; }
    int Write(CArchive& ar) const;
    int WriteMirrored(CArchive& ar, double a, double b, double c) const;
    bool operator==(const CGInnerDartShape&) const = default;

    CPoint firstTipPoint, secondTipPoint, waistPosition, mirroredWaistPosition;
    CPointList firstSide, mirroredFirstSide, secondSide, mirroredSecondSide;
};

// A knife pleat's shape: the ends of the two pleat lines and the middle line,
// the three lines and the slashes from line A to line B.
class CGKnifePleatShape {
public:
    void CopyFrom(const CGKnifePleatShape& other) { *this = other; }
    int Write(CArchive& ar) const;
    int WriteMirrored(CArchive& ar, double a, double b, double c) const;
    bool operator==(const CGKnifePleatShape&) const = default;

    CPoint P1, P2, P3, P4, M1, M2;
    CPointList A, B, C;
    CSlashList slashes;
};

// A box pleat's shape: fourteen points (middle, pleat, quarter and outer line
// ends), the seven lines (F and G empty for a hidden pleat) and two slash lists.
class CGBoxPleatShape {
public:
    void CopyFrom(const CGBoxPleatShape& other) { *this = other; }
    int Write(CArchive& ar) const;
    int WriteMirrored(CArchive& ar, double a, double b, double c) const;
    bool operator==(const CGBoxPleatShape&) const = default;

    CPoint M1, M2, P1, P2, P3, P4, Q1, Q2, Q3, Q4, R1, R2, R3, R4;
    CPointList C, A, B, D, E, F, G;
    CSlashList slashes1, slashes2;
};

// The bounds of a shape's points and lists, as the size's bounds cache.
CRect ShapeBounds(std::initializer_list<const CPoint*> points, std::initializer_list<const CPointList*> lists);
