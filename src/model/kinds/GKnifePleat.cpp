// The knife pleat: its shape per size (lines, middle line cut to the pleat
// length, slashes at 65 degrees), the cut shape on the seam outline, the hit
// polygon, the knife fold of the border and the single-size record.
#include "model/kinds/GKnifePleat.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/kinds/BorderFold.h"
#include "model/piece/GPCurve.h"
#include "model/piece/SizeSlots.h"

#include <cmath>

namespace {

// Works out a knife pleat for one size and lays its cloth over in the border. Rebuild finds the
// leg points, derives the middle line, trims the three lines, adds the slashes and caches two
// shapes: the net one and a cut one with its ends on the seam outline. Hit testing and the layout
// read those caches, so they depend on an earlier Rebuild. FoldIntoBorder takes the leg points
// afresh and edits the caller's border instead. The two concrete classes differ in their kind and
// in what their link points to.
CPointList WholeLine(const CPointList& line) { return line.GetCount() > 1 ? line : CPointList(); }
}  // namespace

CGKnifePleatBase::CGKnifePleatBase(int kind, CGPattern* piece, int endsInside)
    : CShapedItem(kind, piece, PLEAT_KNIFE, endsInside) {}

// ReadFlags takes the two integers back in this order; a change to one method needs the same
// change in the other, or later reads shift.
void CGKnifePleatBase::WriteFlags(CArchive& ar) const {
    ar << static_cast<int>(m_nFoldToOtherSide) << static_cast<int>(m_nHidden);
}

void CGKnifePleatBase::ReadFlags(CArchive& ar) {
    m_nFoldToOtherSide = ReadInt32(ar);
    m_nHidden = ReadInt32(ar);
}

// Needs the final A and B, so Rebuild calls it after trimming. When the chosen line yields no
// slash points, the slash list stays as it was.
void CGKnifePleatBase::BuildSlashes(CGKnifePleatShape* shape) const {
    const bool other = m_nFoldToOtherSide != 0;
    CPointList points;
    CPoint q0, q1;
    SlashPoints(other ? shape->B : shape->A, m_nSlashStart, &points, &q0, &q1);
    if (points.IsEmpty()) return;
    // Towards the second line the slash leans +65 degrees from the line's
    // direction, otherwise -65 degrees from the other end.
    CPoint d0 = q0, d1 = q1;
    if (other)
        RotatePointInPlace(d1, q0, std::sin(kPleatSlashAngle), std::cos(kPleatSlashAngle));
    else
        RotatePointInPlace(d0, q1, std::sin(-kPleatSlashAngle), std::cos(-kPleatSlashAngle));
    SlashesAcross(points, d0, d1, shape->A, shape->B, &shape->slashes);
}

void CGKnifePleatBase::Rebuild(int size) {
    if (!HasSize(size)) return;
    const std::size_t s = static_cast<std::size_t>(size);
    CGKnifePleatShape shape;
    // Without leg points both cached shapes are replaced by one with empty lines, so no lines from
    // an earlier state remain.
    if (!LegPoints(size, &shape.P1, &shape.P2, &shape.P3, &shape.P4)) {
        m_shapes[s] = m_cutShapes[s] = shape;
        SetBoundsCache(size, CRect());
        return;
    }
    // The half-way point lies on the chord between the legs: P1 (0,0) and P3 (0,40) give M1
    // (0,20). A curved border leaves that chord, so M1 and then M2 are snapped to the border
    // outlines below.
    shape.M1 = HalfWay(shape.P1, shape.P3);
    shape.M2 = HalfWay(shape.P2, shape.P4);
    CPointList outline;
    if (m_pFirstBorder) {
        m_pFirstBorder->GetPolyline(size, &outline);
        SnapToOutline(outline, shape.M2, shape.M1);
    }
    if (m_pSecondBorder) {
        m_pSecondBorder->GetPolyline(size, &outline);
        SnapToOutline(outline, shape.M1, shape.M2);
    }
    CPointList course;
    OrientedPleatLine(size, &course);
    LineBetween(course, shape.P1, shape.P2, &shape.A);
    LineBetween(course, shape.P3, shape.P4, &shape.B);
    LineBetween(course, shape.M1, shape.M2, &shape.C);
    // Only a through pleat is cut to its length.
    const double d = std::fabs(static_cast<double>(GetPleatLength(size)));
    // Zero means uncut, and the sign of the length is ignored. With a length of 300 and A 500
    // long, A and B are cut at 300 and C is cut at the segment joining their new tails, so C must
    // come last.
    if (m_pSecondBorder && d != 0.0 && PolylineLength(shape.A) > d) {
        CutAtDistance(shape.A, d);
        CutAtDistance(shape.B, d);
        CutAtSegment(shape.C, shape.A.GetTail(), shape.B.GetTail());
    }
    // A line reduced to a single point becomes an empty list, so later code needs to test only for
    // empty.
    shape.A = WholeLine(shape.A);
    shape.B = WholeLine(shape.B);
    shape.C = WholeLine(shape.C);
    BuildSlashes(&shape);
    m_shapes[s] = shape;

    // The cut shape differs from the net one in its six end points alone; its lines and slashes
    // are the same copies.
    CGKnifePleatShape cut = shape;
    CPointList seam;
    if (m_pFirstBorder) m_pFirstBorder->GetSeamPolyline(size, &seam);
    if (m_pFirstBorder && m_pFirstBorder->HasSeamAllowance()) {
        // Each pair takes its far point from the uncut shape, so snapping at the second border
        // doesn't depend on ends already moved at the first. Without a seam allowance the ends
        // stay on the net line.
        SnapPointsToOutline(seam, {{shape.P2, &cut.P1}, {shape.P4, &cut.P3}, {shape.M2, &cut.M1}});
    }
    if (m_pSecondBorder) m_pSecondBorder->GetSeamPolyline(size, &seam);
    if (m_pSecondBorder && m_pSecondBorder->HasSeamAllowance()) {
        SnapPointsToOutline(seam, {{shape.P1, &cut.P2}, {shape.P3, &cut.P4}, {shape.M1, &cut.M2}});
    }
    m_cutShapes[s] = cut;
    SetBoundsCache(size, ShapeBounds({&shape.P1, &shape.P2, &shape.P3, &shape.P4, &shape.M1, &shape.M2},
                                     {&shape.A, &shape.B, &shape.C}));
}

int CGKnifePleatBase::PassesSizeTest(int size) {
    const CGKnifePleatShape shape = GetSizeShape(size);
    const int u = UnitsPerMM();
    // One mouth strictly wider than a millimetre is enough, so a pleat closed at one end can still
    // pass.
    return PointDistance(shape.P1, shape.P3) > u || PointDistance(shape.P2, shape.P4) > u;
}

int CGKnifePleatBase::HitTest(int size, int x, int y, double, CPoint* nearest, double* distance) {
    if (!HasSize(size)) return 0;
    const CGKnifePleatShape& shape = m_shapes[static_cast<std::size_t>(size)];
    // The polygon runs back along A, through C's head, out along B and through C's tail. With A
    // (0,0) to (100,0), B (0,40) to (100,40) and C (-3,20) to (103,20) the ring is (100,0), (0,0),
    // (-3,20), (0,40), (100,40), (103,20), so C's ends let it follow a bulging mouth.
    CPointList polygon = Reversed(shape.A);
    if (!shape.C.IsEmpty()) polygon.AddTail(shape.C.GetHead());
    polygon.AddTail(shape.B);
    if (!shape.C.IsEmpty()) polygon.AddTail(shape.C.GetTail());
    if (!IsPointInPolygonOrOn(x, y, polygon)) return 0;
    if (nearest) *nearest = CPoint(x, y);
    if (distance) *distance = 0.0;
    return 1;
}

// The layout receives pointers into the cached shape, not copies, so it must be used before that
// size is rebuilt or removed. The size must be a valid index.
void CGKnifePleatBase::GetLayout(int size, int cut, CPleatLayout* layout) const {
    const CGKnifePleatShape& s = (cut ? m_cutShapes : m_shapes)[static_cast<std::size_t>(size)];
    layout->lines = {CPleatLine{&s.A, 0, true, s.P1, s.P2}, CPleatLine{&s.B, 0, true, s.P3, s.P4},
                     CPleatLine{&s.C, m_nHidden ? 1 : 0, false, s.M1, s.M2}};
    layout->slashes = {&s.slashes};
}

void CGKnifePleatBase::FoldIntoBorder(int size, CPointList& border) {
    CPoint P1, P2, P3, P4;
    if (!LegPoints(size, &P1, &P2, &P3, &P4) || IsTooNarrow(size)) return;
    const int u = UnitsPerMM();
    const bool other = m_nFoldToOtherSide != 0;
    // The fold line: the pleat line the cloth is laid over.
    const CPoint La = other ? P3 : P1, Lb = other ? P4 : P2;
    // Coinciding ends give no direction for a fold line, so the border is left untouched.
    if (La == Lb) return;
    double a = 0.0, b = 0.0, c = 0.0;
    LineCoefficients(La, Lb, a, b, c);
    CPoint M1m, M2m;
    // With the fold line at y = 0 and the other leg at y = 40, the middle line at y = 20 is
    // mirrored to y = -20. The border between 0 and -20 is the stretch whose image covers 0 to 20.
    MirrorPointPt(HalfWay(P1, P3), a, b, c, M1m);
    MirrorPointPt(HalfWay(P2, P4), a, b, c, M2m);
    // The edge between the legs becomes the image of the edge beyond the fold
    // line, out to where the mirrored middle line meets it: at the first
    // border from P1 to P3, at the second from P4 to P2. The part kept starts
    // at the fold-side leg; the mirrored part lies at that end of the section.
    const auto half = [&](CPoint first, CPoint second, CPoint foldLeg, CPoint otherLeg, bool forward) {
        POSITION node = OpenFoldGap(border, first, second);
        if (!node) return;
        CPointList K = ShortestPartTo(u, border, foldLeg, RingCrossings(border, M1m, M2m), forward);
        if (K.IsEmpty()) return;
        CPointList W;
        FoldPartTowards(K, a, b, c, otherLeg, &W);
        // Not folding to the other side, P1 is the first end at the first border, so the section
        // is W and then K backwards. With the flag set, P3 is the fold leg and the order is K and
        // then W backwards.
        const bool mirroredFirst = foldLeg == first;
        CPointList section = mirroredFirst ? W : K;
        section.AddTail(Reversed(mirroredFirst ? K : W));
        InsertSectionAfter(border, node, section);
    };
    // The last argument makes the search leave the fold leg away from the gap: backwards from P1,
    // or forwards from P3. At the second border the section runs from P4 to P2, so the flag is
    // reversed.
    half(P1, P3, other ? P3 : P1, other ? P1 : P3, other);
    if (m_pSecondBorder) half(P4, P2, other ? P4 : P2, other ? P2 : P4, !other);
}

// ---- the two kinds ---------------------------------------------------------------------------

void CGKnifePleat::SetSeamLinePartner(CGSeamLineKnifePleat* partner) { m_link.item = partner; }

// Gives null when no partner is linked or the linked item is of another class.
CGSeamLineKnifePleat* CGKnifePleat::GetSeamLinePartner() const {
    return dynamic_cast<CGSeamLineKnifePleat*>(m_link.item);
}

void CGSeamLineKnifePleat::SetSources(CGKnifePleat* source, int flag) {
    m_link.item = source;
    m_link.flag = flag;
    SetModified(-1);
}

CGKnifePleat* CGSeamLineKnifePleat::GetSource() const { return dynamic_cast<CGKnifePleat*>(m_link.item); }

void RegisterKnifePleatKinds() {
    CPrimitiveFactory& f = CPrimitiveFactory::Instance();
    // Both kinds use the same sub-kind, so the kind alone decides which class is created.
    f.Register(PK_PLEAT, PLEAT_KNIFE,
               [](CGPattern* piece, int endsInside) -> CGPPrimitive* { return new CGKnifePleat(piece, endsInside); });
    f.Register(PK_SEAM_LINE_PLEAT, PLEAT_KNIFE, [](CGPattern* piece, int endsInside) -> CGPPrimitive* {
        return new CGSeamLineKnifePleat(piece, endsInside);
    });
}
