// The box pleat: its fourteen points and seven lines per size, the lines cut
// to the pleat length, the chevrons of a hidden pleat and the slashes of a
// visible one, the cut shape, the hit polygon, the box fold of the border and
// the single-size record.
#include "model/kinds/GBoxPleat.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/kinds/BorderFold.h"
#include "model/piece/GPCurve.h"
#include "model/piece/SizeSlots.h"

#include <cmath>

namespace {

// A line with a single point left is turned into an empty list, so later code can test IsEmpty
// alone to know whether there is something to draw or to measure.
CPointList WholeLine(const CPointList& line) { return line.GetCount() > 1 ? line : CPointList(); }

// The result is preset to p, so a mirroring that writes nothing returns the point unmoved.
CPoint MirroredAbout(CPoint p, CPoint l1, CPoint l2) {
    double a = 0.0, b = 0.0, c = 0.0;
    LineCoefficients(l1, l2, a, b, c);
    CPoint out = p;
    MirrorPointPt(p, a, b, c, out);
    return out;
}

// The point is taken by value, so the caller's own point stays as it was; note that the sine is
// passed before the cosine.
CPoint Turned(CPoint p, CPoint centre, double radians) {
    RotatePointInPlace(p, centre, std::sin(radians), std::cos(radians));
    return p;
}
}  // namespace

CGBoxPleatBase::CGBoxPleatBase(int kind, CGPattern* piece, int endsInside)
    : CShapedItem(kind, piece, PLEAT_BOX, endsInside) {}

// The flag goes out as a full int because ReadFlags takes back 32 bits.
void CGBoxPleatBase::WriteFlags(CArchive& ar) const { ar << static_cast<int>(m_nHidden); }

void CGBoxPleatBase::ReadFlags(CArchive& ar) { m_nHidden = ReadInt32(ar); }

// A hidden pleat: a row of chevrons from the middle line to both pleat lines,
// started where a slash from the second (or else the first) pleat line meets
// the middle line.
void CGBoxPleatBase::BuildHiddenSlashes(CGBoxPleatShape* shape) const {
    CPoint X, X2;
    // With a start from both pleat lines, the one farther from M1 wins: at 30 and 50 units from M1
    // the one at 50 is taken. With only one, that one is used, and with none the pleat gets no
    // slashes.
    if (FindSlashStart(shape->B, m_nSlashStart, 65.0, shape->C, &X)) {
        if (FindSlashStart(shape->A, m_nSlashStart, -65.0, shape->C, &X2) &&
            PointDistance(shape->M1, X) < PointDistance(shape->M1, X2))
            X = X2;
    } else if (!FindSlashStart(shape->A, m_nSlashStart, -65.0, shape->C, &X)) {
        return;
    }
    const int u = UnitsPerMM();
    CPoint Y0;
    // Y0 lies one millimetre before X along the middle line. The pair gives the local direction of
    // that line, which is then turned by the slash angle one way for A and the other way for B.
    if (!PointAtDistanceOnOpenExtend(u, shape->C, X.x, X.y, -u, Y0)) return;
    CPointList points;
    SlashPointsFrom(Y0, X, &points);
    SlashesAcross(points, Y0, Turned(X, Y0, -kPleatSlashAngle), shape->C, shape->A, &shape->slashes1);
    // The second row starts as a copy so that both arms of a chevron share their point on the
    // middle line; only the far ends are replaced below.
    shape->slashes2 = shape->slashes1;
    double a = 0.0, b = 0.0, c = 0.0;
    GetLineCoefficients(Y0, Turned(X, Y0, kPleatSlashAngle), a, b, c);
    // Both coefficients are zero when the turned point falls on Y0, which leaves no direction for
    // the second arms. They are dropped and the first row stays.
    if (a == 0.0 && b == 0.0) {
        shape->slashes2.RemoveAll();
        return;
    }
    // The position is advanced before the current slash may be removed, so the walk goes on from a
    // node that still exists.
    for (POSITION pos = shape->slashes2.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CSlash& slash = shape->slashes2.GetNext(pos);
        CPointList hits;
        // The slash direction is kept in a and b, and the third coefficient moves the line through
        // the slash's start. With a = 1, b = -1 and a start at (10, 4) it is -6, and 10 - 4 - 6 =
        // 0. A slash that does not reach B is removed, so the two rows may differ in length.
        if (IntersectLinePolyline(a, b, -a * slash.from.x - b * slash.from.y, shape->B, hits) > 0)
            slash.to = hits.GetHead();
        else
            shape->slashes2.RemoveAt(at);
    }
}

void CGBoxPleatBase::BuildSlashes(CGBoxPleatShape* shape) const {
    if (m_nHidden) {
        BuildHiddenSlashes(shape);
        return;
    }
    // A visible pleat: between each quarter line and its outer line.
    CPointList points;
    CPoint q0, q1;
    SlashPoints(shape->D, m_nSlashStart, &points, &q0, &q1);
    if (!points.IsEmpty()) SlashesAcross(points, q0, Turned(q1, q0, kPleatSlashAngle), shape->F, shape->D, &shape->slashes1);
    // The point list and direction pair are used again for the other side. The turn has the
    // opposite sign there, so the two rows lean as mirror images.
    SlashPoints(shape->E, m_nSlashStart, &points, &q0, &q1);
    if (!points.IsEmpty())
        SlashesAcross(points, q0, Turned(q1, q0, -kPleatSlashAngle), shape->G, shape->E, &shape->slashes2);
}

void CGBoxPleatBase::Rebuild(int size) {
    if (!HasSize(size)) return;
    const std::size_t s = static_cast<std::size_t>(size);
    CGBoxPleatShape sh;
    // Without leg points both shapes are stored empty and the bounds cleared, so nothing of an
    // earlier rebuild remains.
    if (!LegPoints(size, &sh.P1, &sh.P2, &sh.P3, &sh.P4)) {
        m_shapes[s] = m_cutShapes[s] = sh;
        SetBoundsCache(size, CRect());
        return;
    }
    const bool visible = m_nHidden == 0;
    // Halving gives evenly spaced points. With P1 at x = 0 and P3 at x = 80 on upright legs, M1 is
    // at 40, Q1 at 20 and Q3 at 60; mirroring then puts R1 at -20 and R3 at 100.
    sh.M1 = HalfWay(sh.P1, sh.P3);
    sh.M2 = HalfWay(sh.P2, sh.P4);
    sh.Q1 = HalfWay(sh.P1, sh.M1);
    sh.Q2 = HalfWay(sh.P2, sh.M2);
    sh.Q3 = HalfWay(sh.P3, sh.M1);
    sh.Q4 = HalfWay(sh.P4, sh.M2);
    // The outer points before any snapping: a quarter width beyond each line.
    sh.R1 = MirroredAbout(sh.Q1, sh.P1, sh.P2);
    // All four outer points must be mirrored before the snapping below, because it moves the
    // quarter points they are derived from.
    sh.R2 = MirroredAbout(sh.Q2, sh.P1, sh.P2);
    sh.R3 = MirroredAbout(sh.Q3, sh.P3, sh.P4);
    sh.R4 = MirroredAbout(sh.Q4, sh.P3, sh.P4);
    CPointList outline;
    if (m_pFirstBorder) {
        m_pFirstBorder->GetPolyline(size, &outline);
        // Each pair names the fixed far end and the point to move onto the border. The second
        // border's turn comes later and uses the first ends as already snapped, so swapping the
        // two blocks could change the result.
        SnapPointsToOutline(outline, {{sh.Q2, &sh.Q1}, {sh.M2, &sh.M1}, {sh.Q4, &sh.Q3}});
        if (visible) SnapPointsToOutline(outline, {{sh.R2, &sh.R1}, {sh.R4, &sh.R3}});
    }
    if (m_pSecondBorder) {
        m_pSecondBorder->GetPolyline(size, &outline);
        SnapPointsToOutline(outline, {{sh.Q1, &sh.Q2}, {sh.M1, &sh.M2}, {sh.Q3, &sh.Q4}});
        if (visible) SnapPointsToOutline(outline, {{sh.R1, &sh.R2}, {sh.R3, &sh.R4}});
    }
    CPointList course;
    OrientedPleatLine(size, &course);
    LineBetween(course, sh.P1, sh.P2, &sh.A);
    LineBetween(course, sh.P3, sh.P4, &sh.B);
    LineBetween(course, sh.Q1, sh.Q2, &sh.D);
    LineBetween(course, sh.Q3, sh.Q4, &sh.E);
    LineBetween(course, sh.M1, sh.M2, &sh.C);
    // A hidden pleat has no outer lines; F and G stay empty and are passed over by the later
    // steps.
    if (visible) {
        LineBetween(course, sh.R1, sh.R2, &sh.F);
        LineBetween(course, sh.R3, sh.R4, &sh.G);
    }
    // Only a through pleat is cut to its length: the lines that end at the
    // length, the others where the segments joining those ends cross them.
    const double d = std::fabs(static_cast<double>(GetPleatLength(size)));
    if (m_pSecondBorder && d != 0.0 && PolylineLength(sh.A) > d) {
        if (!visible) {
            // The three main lines are cut first because their new ends form the segments that cut
            // the quarter lines. Cutting D and E earlier would use the uncut ends.
            for (CPointList* line : {&sh.A, &sh.C, &sh.B}) CutAtDistance(*line, d);
            CutAtSegment(sh.D, sh.A.GetTail(), sh.C.GetTail());
            CutAtSegment(sh.E, sh.C.GetTail(), sh.B.GetTail());
        } else {
            CutAtDistance(sh.F, d);
            CutAtDistance(sh.D, d);
            CutAtSegment(sh.A, sh.F.GetTail(), sh.D.GetTail());
            CutAtDistance(sh.E, d);
            CutAtDistance(sh.G, d);
            CutAtSegment(sh.B, sh.G.GetTail(), sh.E.GetTail());
            // The middle line comes after D and E have been cut, since it ends on the segment
            // between their new ends.
            CutAtSegment(sh.C, sh.E.GetTail(), sh.D.GetTail());
        }
    }
    for (CPointList* line : {&sh.C, &sh.A, &sh.B, &sh.D, &sh.E, &sh.F, &sh.G}) *line = WholeLine(*line);
    // The slashes are built last, from the cut lines, so they stop where the pleat does.
    BuildSlashes(&sh);
    m_shapes[s] = sh;

    // The cut shape takes over the lines and slashes unchanged; only its end points move, and only
    // at a border that has a seam allowance. The fixed point of each pair is read from the
    // unsnapped shape, so snapping one end does not affect the other.
    CGBoxPleatShape cut = sh;
    CPointList seam;
    if (m_pFirstBorder) m_pFirstBorder->GetSeamPolyline(size, &seam);
    if (m_pFirstBorder && m_pFirstBorder->HasSeamAllowance()) {
        SnapPointsToOutline(
            seam, {{sh.M2, &cut.M1}, {sh.P2, &cut.P1}, {sh.P4, &cut.P3}, {sh.Q2, &cut.Q1}, {sh.Q4, &cut.Q3}});
        if (visible) SnapPointsToOutline(seam, {{sh.R2, &cut.R1}, {sh.R4, &cut.R3}});
    }
    if (m_pSecondBorder) m_pSecondBorder->GetSeamPolyline(size, &seam);
    if (m_pSecondBorder && m_pSecondBorder->HasSeamAllowance()) {
        SnapPointsToOutline(
            seam, {{sh.M1, &cut.M2}, {sh.P1, &cut.P2}, {sh.P3, &cut.P4}, {sh.Q1, &cut.Q2}, {sh.Q3, &cut.Q4}});
        if (visible) SnapPointsToOutline(seam, {{sh.R1, &cut.R2}, {sh.R3, &cut.R4}});
    }
    m_cutShapes[s] = cut;
    // The bounds come from the sewing shape, not from the cut shape with its moved end points.
    SetBoundsCache(size, ShapeBounds({&sh.M1, &sh.M2, &sh.P1, &sh.P2, &sh.P3, &sh.P4, &sh.Q1, &sh.Q2, &sh.Q3, &sh.Q4,
                                      &sh.R1, &sh.R2, &sh.R3, &sh.R4},
                                     {&sh.C, &sh.A, &sh.B, &sh.D, &sh.E, &sh.F, &sh.G}));
}

// One end wider than a millimetre is enough, so a pleat that runs to a point at the other end
// still passes. Exactly one millimetre at both ends does not.
int CGBoxPleatBase::PassesSizeTest(int size) {
    const CGBoxPleatShape shape = GetSizeShape(size);
    const int u = UnitsPerMM();
    return PointDistance(shape.P1, shape.P3) > u || PointDistance(shape.P2, shape.P4) > u;
}

int CGBoxPleatBase::HitTest(int size, int x, int y, double, CPoint* nearest, double* distance) {
    if (!HasSize(size)) return 0;
    const CGBoxPleatShape& s = m_shapes[static_cast<std::size_t>(size)];
    // Round the pleat: the first outermost line backwards, the first points of
    // the lines between, the last outermost line forwards, their last points.
    const bool hidden = m_nHidden != 0;
    const CPointList& first = hidden ? s.A : s.F;
    const CPointList& last = hidden ? s.B : s.G;
    const std::vector<const CPointList*> between =
        hidden ? std::vector<const CPointList*>{&s.D, &s.C, &s.E}
               : std::vector<const CPointList*>{&s.A, &s.D, &s.C, &s.E, &s.B};
    // The lines must be visited in their order across the pleat, or the polygon would cross
    // itself. For the visible pleat that is F, A, D, C, E, B, G, and the last points are therefore
    // added in reverse. Empty lines are skipped because they have no head or tail.
    CPointList polygon = Reversed(first);
    for (const CPointList* line : between)
        if (!line->IsEmpty()) polygon.AddTail(line->GetHead());
    polygon.AddTail(last);
    for (auto it = between.rbegin(); it != between.rend(); ++it)
        if (!(*it)->IsEmpty()) polygon.AddTail((*it)->GetTail());
    if (!IsPointInPolygonOrOn(x, y, polygon)) return 0;
    // A hit is anywhere within the polygon, so the queried point itself is the nearest and the
    // distance is 0. Both outputs may be null.
    if (nearest) *nearest = CPoint(x, y);
    if (distance) *distance = 0.0;
    return 1;
}

void CGBoxPleatBase::GetLayout(int size, int cut, CPleatLayout* layout) const {
    // The layout holds pointers into the stored shape, so it must be used before the next Rebuild
    // or size change. The size indexes the array directly and has to be valid.
    const CGBoxPleatShape& s = (cut ? m_cutShapes : m_shapes)[static_cast<std::size_t>(size)];
    // Solid and notched: the lines the pleat is folded on; dashed: those under
    // the folds.
    if (m_nHidden)
        layout->lines = {CPleatLine{&s.A, 0, true, s.P1, s.P2}, CPleatLine{&s.C, 0, true, s.M1, s.M2},
                         CPleatLine{&s.B, 0, true, s.P3, s.P4}, CPleatLine{&s.D, 1, false, s.Q1, s.Q2},
                         CPleatLine{&s.E, 1, false, s.Q3, s.Q4}};
    else
        layout->lines = {CPleatLine{&s.F, 0, true, s.R1, s.R2}, CPleatLine{&s.D, 0, true, s.Q1, s.Q2},
                         CPleatLine{&s.E, 0, true, s.Q3, s.Q4}, CPleatLine{&s.G, 0, true, s.R3, s.R4},
                         CPleatLine{&s.A, 1, false, s.P1, s.P2}, CPleatLine{&s.C, 1, false, s.M1, s.M2},
                         CPleatLine{&s.B, 1, false, s.P3, s.P4}};
    layout->slashes = {&s.slashes1, &s.slashes2};
}

void CGBoxPleatBase::FoldIntoBorder(int size, CPointList& border) {
    CPoint P1, P2, P3, P4;
    // Each pair of legs also defines a fold line, so coinciding points are refused along with
    // pleats that are too narrow; the border is then left as it was.
    if (!LegPoints(size, &P1, &P2, &P3, &P4) || IsTooNarrow(size) || P1 == P2 || P3 == P4) return;
    const int u = UnitsPerMM();
    // The points are worked out anew from the legs and not taken from m_shapes, so folding does
    // not depend on Rebuild having run for this size.
    const CPoint M1 = HalfWay(P1, P3), M2 = HalfWay(P2, P4);
    const CPoint R1 = MirroredAbout(HalfWay(P1, M1), P1, P2), R2 = MirroredAbout(HalfWay(P2, M2), P1, P2);
    const CPoint R3 = MirroredAbout(HalfWay(P3, M1), P3, P4), R4 = MirroredAbout(HalfWay(P4, M2), P3, P4);
    double a1 = 0.0, b1 = 0.0, c1 = 0.0, a2 = 0.0, b2 = 0.0, c2 = 0.0;
    LineCoefficients(P1, P2, a1, b1, c1);
    LineCoefficients(P3, P4, a2, b2, c2);
    // Each half: two mirrored folds meeting at the middle point, each edge part
    // from a leg out to where the outer line meets the edge.
    const auto half = [&](CPoint from1, CPoint from2, CPoint middle, bool first) {
        const CPointList H1 = RingCrossings(border, R1, R2), H2 = RingCrossings(border, R3, R4);
        CPointList section;
        // Both outer lines must meet the ring, or the half comes back empty and nothing is
        // inserted into the gap.
        if (H1.IsEmpty() || H2.IsEmpty()) return section;
        // Each part runs away from the opening: backwards from P1 and forwards from P3 in the
        // first half, the other way round from P2 and P4 in the second.
        CPointList K1 = ShortestPartTo(u, border, from1, H1, !first);
        CPointList K2 = ShortestPartTo(u, border, from2, H2, first);
        CPointList W1, W2;
        // With P1 at 0, M1 at 40 and R1 at -20, K1 runs from 0 to -20. Its mirror image W1 runs
        // from 0 to 20, and K1 itself is then carried to run from 40 to 20.
        if (!K1.IsEmpty()) FoldPartTowards(K1, a1, b1, c1, middle, &W1);
        if (!K2.IsEmpty()) FoldPartTowards(K2, a2, b2, c2, middle, &W2);
        // First half P1 ... T1 ... M1 ... T2 ... P3; second P4 ... T2 ... M2 ... T1 ... P2.
        const auto add = [&section](const CPointList& forwards, const CPointList& backwards) {
            if (forwards.IsEmpty()) return;
            section.AddTail(forwards);
            section.AddTail(Reversed(backwards));
        };
        if (first) {
            // The ring goes on in its own direction, so each fold is one list forwards and its
            // partner reversed. Along the edge with P3 at 80 this gives 0, 20, 40 from the first
            // pair and 40, 60, 80 from the second.
            add(W1, K1);
            add(K2, W2);
        } else {
            add(W2, K2);
            add(K1, W1);
        }
        return section;
    };
    // The gap is opened in the condition, before half is called, so the crossings are found on the
    // ring as the opening left it. A null position means no gap, and this end is skipped.
    if (POSITION n1 = OpenFoldGap(border, P1, P3)) InsertSectionAfter(border, n1, half(P1, P3, M1, true));
    if (!m_pSecondBorder) return;
    // The ring passes P4 before P2, hence the swapped order. This half works on the ring that
    // already holds the first half's section.
    if (POSITION n4 = OpenFoldGap(border, P4, P2)) InsertSectionAfter(border, n4, half(P2, P4, M2, false));
}

// ---- the two kinds ---------------------------------------------------------------------------

void CGBoxPleat::SetSeamLinePartner(CGSeamLineBoxPleat* partner) { m_link.item = partner; }

// The link stores a general item, so the cast gives null for an empty link and for an item of
// another kind.
CGSeamLineBoxPleat* CGBoxPleat::GetSeamLinePartner() const { return dynamic_cast<CGSeamLineBoxPleat*>(m_link.item); }

// Unlike setting the partner on the pleat, setting the source marks all sizes modified.
void CGSeamLineBoxPleat::SetSources(CGBoxPleat* source, int flag) {
    m_link.item = source;
    m_link.flag = flag;
    SetModified(-1);
}

CGBoxPleat* CGSeamLineBoxPleat::GetSource() const { return dynamic_cast<CGBoxPleat*>(m_link.item); }

void RegisterBoxPleatKinds() {
    CPrimitiveFactory& f = CPrimitiveFactory::Instance();
    // Both kinds register under the same PLEAT_BOX subtype, so it is the first argument that keeps
    // them apart.
    f.Register(PK_PLEAT, PLEAT_BOX,
               [](CGPattern* piece, int endsInside) -> CGPPrimitive* { return new CGBoxPleat(piece, endsInside); });
    f.Register(PK_SEAM_LINE_PLEAT, PLEAT_BOX, [](CGPattern* piece, int endsInside) -> CGPPrimitive* {
        return new CGSeamLineBoxPleat(piece, endsInside);
    });
}
