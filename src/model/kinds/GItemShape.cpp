// The shape records of darts and pleats: one writer for every layout, plain
// or mirrored.
#include "model/kinds/GItemShape.h"

#include "geometry/Distances.h"
#include "model/kinds/GDartPleat.h"

namespace {
// Serialises the shapes of darts and pleats as runs of integers. One macro gives each shape class
// its Write and WriteMirrored, and both pass the addresses of the class's own members to
// WriteShapeRecord, so the plain and mirrored records have the same layout. Points pass through
// WritePoint, where a null mirror leaves them as they are. ShapeBounds is separate and takes the
// same kind of member lists to work out a rectangle.
void WritePoint(CArchive& ar, CPoint p, const CMirrorLine* mirror) {
    if (mirror) p = mirror->Mirror(p);
    ar << static_cast<int>(p.x) << static_cast<int>(p.y);
}

// The line for WriteMirrored: every point mirrored, even about a line of all
// zero coefficients (which leaves each point where it is).
CMirrorLine Line(double a, double b, double c) {
    CMirrorLine m;
    m.on = true;
    m.a = a;
    m.b = b;
    m.c = c;
    return m;
}
}  // namespace

// Leading points carry no count, so a reader must know how many the class has; an empty list still
// writes its 0. A V dart with legs of 2 and 3 points gives 6 integers, then 1 + 4, then 1 + 6, 18
// in all.
void WriteShapeRecord(CArchive& ar, std::initializer_list<const CPoint*> points,
                      std::initializer_list<const CPointList*> lists, std::initializer_list<const CSlashList*> slashes,
                      const CMirrorLine* mirror) {
    for (const CPoint* p : points) WritePoint(ar, *p, mirror);
    for (const CPointList* list : lists) {
        ar << static_cast<int>(list->GetCount());
        for (const CPoint& p : *list) WritePoint(ar, p, mirror);
    }
    for (const CSlashList* list : slashes) {
        ar << static_cast<int>(list->GetCount());
        for (const CSlash& slash : *list) {
            WritePoint(ar, slash.from, mirror);
            WritePoint(ar, slash.to, mirror);
        }
    }
}

CRect ShapeBounds(std::initializer_list<const CPoint*> points, std::initializer_list<const CPointList*> lists) {
    CPointList all;
    for (const CPoint* p : points) all.AddTail(*p);
    for (const CPointList* list : lists) all.AddTail(*list);
    return BoundingRectOfPoints(all);
}

// Both writers return 1. VL_LIST keeps the commas of a braced list inside one macro argument.
#define VL_SHAPE_WRITERS(Class, Points, Lists, Slashes)                                              \
    int Class::Write(CArchive& ar) const {                                                           \
        WriteShapeRecord(ar, Points, Lists, Slashes, nullptr);                                       \
        return 1;                                                                                    \
    }                                                                                                \
    int Class::WriteMirrored(CArchive& ar, double a, double b, double c) const {                     \
        const CMirrorLine line = Line(a, b, c);                                                      \
        WriteShapeRecord(ar, Points, Lists, Slashes, &line);                                         \
        return 1;                                                                                    \
    }

#define VL_LIST(...) {__VA_ARGS__}

// The argument order is the record order, so moving a member here changes the stored layout.
VL_SHAPE_WRITERS(CGVDartShape, VL_LIST(&legStartPoint, &legEndPoint, &apexPoint), VL_LIST(&leg1, &leg2), {})
VL_SHAPE_WRITERS(CGTaperedDartShape, VL_LIST(&p1, &p2, &p3, &p3Mirrored, &p4), VL_LIST(&l1, &l2, &l3, &l4), {})
VL_SHAPE_WRITERS(CGInnerDartShape,
                 VL_LIST(&firstTipPoint, &secondTipPoint, &waistPosition, &mirroredWaistPosition),
                 VL_LIST(&firstSide, &mirroredFirstSide, &secondSide, &mirroredSecondSide), {})
VL_SHAPE_WRITERS(CGKnifePleatShape, VL_LIST(&P1, &P2, &P3, &P4, &M1, &M2), VL_LIST(&A, &B, &C), {&slashes})
VL_SHAPE_WRITERS(CGBoxPleatShape,
                 VL_LIST(&M1, &M2, &P1, &P2, &P3, &P4, &Q1, &Q2, &Q3, &Q4, &R1, &R2, &R3, &R4),
                 VL_LIST(&C, &A, &B, &D, &E, &F, &G), VL_LIST(&slashes1, &slashes2))

#undef VL_LIST
#undef VL_SHAPE_WRITERS
