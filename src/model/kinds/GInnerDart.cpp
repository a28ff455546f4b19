// The inner V, diamond and inner tapered darts: shapes per size, drill holes,
// drawing and plotting in the order that runs the pen round each dart, hit
// tests and single-size records.
#include "model/kinds/GInnerDart.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/file/PrimitiveFactory.h"
#include "model/kinds/BorderFold.h"
#include "model/kinds/GTaperedDart.h"
#include "model/piece/GPattern.h"
#include "model/piece/SizeSlots.h"
#include "settings/PlotSettings.h"

namespace {
// A size's position of a point slot; false when the slot is empty.
bool PositionOf(const CGDPPoint* point, int size, CPoint* out) {
    // An empty slot or a size outside the point's positions returns false and leaves *out
    // untouched. Callers chain these tests with &&, so the first failure also skips the points
    // after it.
    if (!point || size < 0 || size >= point->GetPosCount()) return false;
    *out = point->GetPos(size);
    return true;
}

// Lists mirrored about the line for a symmetric piece's second half.
void DrawMirrored(const CItemView& view, const CMirrorLine& mirror, std::initializer_list<const CPointList*> lists) {
    // A piece without a mirror line in this size has no second half to draw, and the mirror must
    // not be used then.
    if (!mirror.on) return;
    for (const CPointList* list : lists) DrawItemLine(view, mirror.Mirror(*list), 0);
}

// Takes the lists by value where DrawMirrored takes pointers, because callers pass temporaries
// such as Reversed(...) whose address can't be taken.
void PlotMirrored(const CItemPlot& plot, const CMirrorLine& mirror, std::initializer_list<CPointList> lists) {
    // Unlike on the screen, having an axis isn't enough here: the second half goes to paper only
    // when g_PlotSymmetricWhole is set as well.
    if (!mirror.on || !g_PlotSymmetricWhole) return;
    // Lists are plotted in the order given and each in its own direction, so the caller's order
    // and reversals decide the pen's path on the mirrored half.
    for (const CPointList& list : lists) PlotItemLine(plot, mirror.Mirror(list));
}
}  // namespace

// ---- the inner V dart ---------------------------------------------------------------------------

CGInnerVDart::CGInnerVDart(CGPattern* piece)
    : CShapedItem(piece, DART_INNER_V, {DP_POINT, DP_POINT, DP_POINT, DP_LINE}, 2) {}

void CGInnerVDart::SetParams(const CInnerVDartParams& p) {
    // The elements must stand in the order of the constructor's slot types, three points and then
    // the line. Distance 0 is the tip's and distance 1 the base's, the same indices that
    // GetParams, DrawSize and PlotSize read.
    AssignParams({p.legStart, p.legEnd, p.apex, p.dartLine}, {p.tipDrillDistance, p.baseDrillDistance});
}

void CGInnerVDart::GetParams(CInnerVDartParams* params) const {
    params->legStart = m_elements.Point(LEG_START);
    params->legEnd = m_elements.Point(LEG_END);
    params->apex = m_elements.Point(APEX);
    params->dartLine = m_elements.Line(DART_LINE);
    params->tipDrillDistance = m_distances[0];
    params->baseDrillDistance = m_distances[1];
}

// Only one leg rests on a design line; the other has no element of its own and is computed from
// this one in Rebuild.
CGDPLine* CGInnerVDart::GetLegLine() const { return m_elements.Line(DART_LINE); }

void CGInnerVDart::Rebuild(int size) {
    if (!HasSize(size)) return;
    // The shape is built in a fresh local and stored whole at the end, so when a point is missing
    // no leg of the previous build stays behind.
    CGVDartShape shape;
    if (PositionOf(m_elements.Point(LEG_START), size, &shape.legStartPoint) &&
        PositionOf(m_elements.Point(LEG_END), size, &shape.legEndPoint) &&
        PositionOf(m_elements.Point(APEX), size, &shape.apexPoint)) {
        // M is the middle of the mouth, and the line from M to the apex T is the dart's axis. With
        // P1 (0, 0), leg end (100, 0) and T (50, 200), M is (50, 0) and the axis is x = 50.
        const CPoint P1 = shape.legStartPoint, T = shape.apexPoint, M = HalfWay(P1, shape.legEndPoint);
        DesignLinePolyline(GetLegLine(), size, &shape.leg1);
        // The design line may be stored in either direction, but the leg has to run from the mouth
        // to the tip for plotting. A polyline that ends at P1 is therefore turned round; the
        // emptiness test comes first because an empty list has no tail.
        if (!shape.leg1.IsEmpty() && shape.leg1.GetTail() == P1) ReversePointList(shape.leg1, shape.leg1);
        // The second leg is the first one mirrored about the axis, point by point, so it too runs
        // from mouth to tip: P1 (0, 0) mirrored about x = 50 gives (100, 0). If M and T coincide
        // there is no axis, and the second leg isn't built.
        if (M != T) MirrorPointList2P(shape.leg1, M, T, shape.leg2);
    }
    m_shapes[static_cast<std::size_t>(size)] = shape;
    // The bounds are renewed together with the shape and from the same values, so the two caches
    // stay in step. The points are passed as well as the legs, since the legs can be empty.
    SetBoundsCache(size, ShapeBounds({&shape.legStartPoint, &shape.legEndPoint, &shape.apexPoint},
                                     {&shape.leg1, &shape.leg2}));
}

// Both the mouth width and the depth from mouth middle to apex must exceed one millimetre. The
// comparison is strict: at 100 units per millimetre a mouth of 100 units hides the dart and one of
// 101 passes.
bool CGInnerVDart::IsShown(const CGVDartShape& shape) const {
    const int u = UnitsPerMM();
    return PointDistance(shape.legStartPoint, shape.legEndPoint) > u &&
           PointDistance(HalfWay(shape.legStartPoint, shape.legEndPoint), shape.apexPoint) > u;
}

int CGInnerVDart::PassesSizeTest(int size) { return IsShown(GetSizeShape(size)) ? 1 : 0; }

// Only the two legs can be hit; the drill holes, the open mouth and the mirrored half aren't
// tested. The shape is a local copy, so the list addresses stay valid for the whole call.
int CGInnerVDart::HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) {
    const CGVDartShape shape = GetSizeShape(size);
    return HitTestLists({&shape.leg1, &shape.leg2}, x, y, tol, nearest, distance);
}

namespace {
// The tip hole and the two mouth holes of an inner V dart.
struct CInnerVDrills {
    CPoint tip, mouth1, mouth2;
};

// Each hole lies inside the dart, moved from its corner by the given distance: the tip hole
// towards the middle of the mouth, the mouth holes towards each other. With corners (0, 0) and
// (100, 0), apex (50, 200), tip distance 20 and base distance 10, the holes are (50, 180), (10, 0)
// and (90, 0).
CInnerVDrills InnerVDrills(const CGVDartShape& shape, int tipDistance, int baseDistance) {
    CInnerVDrills d;
    const CPoint P1 = shape.legStartPoint, P2 = shape.legEndPoint, T = shape.apexPoint;
    OffsetAlong(T, T, HalfWay(P1, P2), tipDistance, &d.tip);
    OffsetAlong(P1, P1, P2, baseDistance, &d.mouth1);
    OffsetAlong(P2, P2, P1, baseDistance, &d.mouth2);
    return d;
}
}  // namespace

void CGInnerVDart::DrawSize(const CItemView& view, int size) {
    // The cached shape is read by index without a range check, so the caller must pass a size the
    // dart has.
    const CGVDartShape& shape = m_shapes[static_cast<std::size_t>(size)];
    if (!IsShown(shape)) return;
    const CMirrorLine mirror = PieceMirrorLine(GetPattern(), size);
    const CPoint P1 = shape.legStartPoint, P2 = shape.legEndPoint, T = shape.apexPoint;
    const CInnerVDrills d = InnerVDrills(shape, m_distances[0], m_distances[1]);
    DrawDrillMark(view, d.tip, HalfWay(P1, P2), T, m_nDrillCommand, m_nDrillRadius, mirror);
    DrawDrillMark(view, d.mouth1, P1, P2, m_nDrillCommand, m_nDrillRadius, mirror);
    DrawDrillMark(view, d.mouth2, P1, P2, m_nDrillCommand, m_nDrillRadius, mirror);
    DrawItemLine(view, shape.leg1, 0);
    DrawItemLine(view, shape.leg2, 0);
    // Only the legs are mirrored here, because each drill mark above already received the mirror
    // line.
    DrawMirrored(view, mirror, {&shape.leg1, &shape.leg2});
}

void CGInnerVDart::PlotSize(const CItemPlot& plot, int size) {
    SelectItemPen(plot);
    const CGVDartShape& shape = m_shapes[static_cast<std::size_t>(size)];
    if (!IsShown(shape)) return;
    const CMirrorLine mirror = PieceMirrorLine(GetPattern(), size);
    const CPoint P1 = shape.legStartPoint, P2 = shape.legEndPoint, T = shape.apexPoint;
    const CInnerVDrills d = InnerVDrills(shape, m_distances[0], m_distances[1]);
    // The second leg is stored from mouth to tip like the first. Turned round it starts at the
    // tip, where the first leg ends, so the pen can go on without a jump.
    const CPointList back = Reversed(shape.leg2);
    // The pen runs from one mouth end over the tip to the other.
    PlotDrillMark(plot, d.mouth1, P1, P2, m_nDrillCommand, m_nDrillRadius, mirror);
    PlotItemLine(plot, shape.leg1);
    PlotDrillMark(plot, d.tip, HalfWay(P1, P2), T, m_nDrillCommand, m_nDrillRadius, mirror);
    PlotItemLine(plot, back);
    PlotDrillMark(plot, d.mouth2, P1, P2, m_nDrillCommand, m_nDrillRadius, mirror);
    // The reversed leg is passed, not the stored one, so the mirrored half is also drawn in one
    // run from mouth over tip to mouth.
    PlotMirrored(plot, mirror, {shape.leg1, back});
}

// ---- the diamond dart ---------------------------------------------------------------------------

CGDiamondDart::CGDiamondDart(CGPattern* piece)
    : CShapedItem(piece, DART_DIAMOND, {DP_POINT, DP_POINT, DP_POINT, DP_POINT, DP_LINE, DP_LINE}, 3) {}

void CGDiamondDart::SetParams(const CDiamondDartParams& p) {
    // Four points, then the two lines, as in the constructor's slot types. The distances are tip,
    // waist and base at indices 0, 1 and 2, which DiamondDrills relies on.
    AssignParams({p.mouthStart, p.mouthEnd, p.waistPoint, p.tipPoint, p.upperLine, p.lowerLine},
                 {p.tipDrillDistance, p.waistDrillDistance, p.baseDrillDistance});
}

void CGDiamondDart::GetParams(CDiamondDartParams* params) const {
    params->mouthStart = m_elements.Point(MOUTH_START);
    params->mouthEnd = m_elements.Point(MOUTH_END);
    params->waistPoint = m_elements.Point(WAIST);
    params->tipPoint = m_elements.Point(TIP);
    params->upperLine = m_elements.Line(UPPER_LINE);
    params->lowerLine = m_elements.Line(LOWER_LINE);
    params->tipDrillDistance = m_distances[0];
    params->waistDrillDistance = m_distances[1];
    params->baseDrillDistance = m_distances[2];
}

void CGDiamondDart::Rebuild(int size) {
    if (!HasSize(size)) return;
    // The array order is fixed by position: mouth start, mouth end, waist, tip. Slots are handed
    // on without a test here, so an empty one arrives as a null pointer.
    CGDPPoint* const points[4] = {m_elements.Point(MOUTH_START), m_elements.Point(MOUTH_END),
                                  m_elements.Point(WAIST), m_elements.Point(TIP)};
    const CGTaperedDartShape shape =
        BuildTaperedShape(size, points, m_elements.Line(UPPER_LINE), m_elements.Line(LOWER_LINE));
    m_shapes[static_cast<std::size_t>(size)] = shape;
    SetBoundsCache(size, ShapeBounds({&shape.p1, &shape.p2, &shape.p3, &shape.p3Mirrored, &shape.p4},
                                     {&shape.l1, &shape.l2, &shape.l3, &shape.l4}));
}

// The mouth width plays no part: a diamond dart shows while its tip lies more
// than two units from the middle of its mouth.
bool CGDiamondDart::IsShown(const CGTaperedDartShape& shape) const {
    return PointDistance(HalfWay(shape.p1, shape.p2), shape.p4) > 2;
}

// This test is stricter than IsShown: the mouth width counts too, and the limit is a millimetre
// instead of two units. At 100 units per millimetre, a dart with a closed mouth and a depth of 50
// is drawn but doesn't pass.
int CGDiamondDart::PassesSizeTest(int size) {
    const CGTaperedDartShape shape = GetSizeShape(size);
    const int u = UnitsPerMM();
    return PointDistance(shape.p1, shape.p2) > u && PointDistance(HalfWay(shape.p1, shape.p2), shape.p4) > u;
}

int CGDiamondDart::HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) {
    const CGTaperedDartShape shape = GetSizeShape(size);
    return HitTestLists({&shape.l1, &shape.l2, &shape.l3, &shape.l4}, x, y, tol, nearest, distance);
}

namespace {
// The five holes of a diamond dart; a mouth whose two points coincide has no
// direction, and its two holes are left out by the drill mark itself.
struct CDiamondDrills {
    CPoint tip, waist1, waist2, base1, base2;
};

CDiamondDrills DiamondDrills(const CGTaperedDartShape& shape, const std::vector<int>& distances) {
    CDiamondDrills d;
    OffsetAlong(shape.p4, shape.p4, HalfWay(shape.p1, shape.p2), distances[0], &d.tip);
    // Both waist holes move inwards by the same distance: a waist 60 units wide with distance 10
    // leaves them 40 apart.
    OffsetAlong(shape.p3, shape.p3, shape.p3Mirrored, distances[1], &d.waist1);
    OffsetAlong(shape.p3Mirrored, shape.p3Mirrored, shape.p3, distances[1], &d.waist2);
    OffsetAlong(shape.p1, shape.p1, shape.p2, distances[2], &d.base1);
    OffsetAlong(shape.p2, shape.p2, shape.p1, distances[2], &d.base2);
    return d;
}
}  // namespace

void CGDiamondDart::DrawSize(const CItemView& view, int size) {
    const CGTaperedDartShape& s = m_shapes[static_cast<std::size_t>(size)];
    if (!IsShown(s)) return;
    const CMirrorLine mirror = PieceMirrorLine(GetPattern(), size);
    const CDiamondDrills d = DiamondDrills(s, m_distances);
    const int c = m_nDrillCommand, r = m_nDrillRadius;
    DrawDrillMark(view, d.tip, HalfWay(s.p1, s.p2), s.p4, c, r, mirror);
    DrawDrillMark(view, d.waist1, s.p3, s.p3Mirrored, c, r, mirror);
    DrawDrillMark(view, d.waist2, s.p3Mirrored, s.p3, c, r, mirror);
    DrawDrillMark(view, d.base1, s.p1, s.p2, c, r, mirror);
    DrawDrillMark(view, d.base2, s.p2, s.p1, c, r, mirror);
    for (const CPointList* list : {&s.l1, &s.l2, &s.l3, &s.l4}) DrawItemLine(view, *list, 0);
    DrawMirrored(view, mirror, {&s.l1, &s.l2, &s.l3, &s.l4});
}

void CGDiamondDart::PlotSize(const CItemPlot& plot, int size) {
    SelectItemPen(plot);
    const CGTaperedDartShape& s = m_shapes[static_cast<std::size_t>(size)];
    if (!IsShown(s)) return;
    const CMirrorLine mirror = PieceMirrorLine(GetPattern(), size);
    const CDiamondDrills d = DiamondDrills(s, m_distances);
    const int c = m_nDrillCommand, r = m_nDrillRadius;
    PlotDrillMark(plot, d.base1, s.p1, s.p2, c, r, mirror);
    PlotItemLine(plot, s.l1);
    PlotDrillMark(plot, d.waist1, s.p3, s.p3Mirrored, c, r, mirror);
    PlotItemLine(plot, s.l2);
    PlotDrillMark(plot, d.tip, HalfWay(s.p1, s.p2), s.p4, c, r, mirror);
    PlotDrillMark(plot, d.base2, s.p2, s.p1, c, r, mirror);
    PlotItemLine(plot, s.l3);
    PlotDrillMark(plot, d.waist2, s.p3Mirrored, s.p3, c, r, mirror);
    PlotItemLine(plot, s.l4);
    // The far side is passed reversed and with its two parts swapped, so that the mirrored path
    // goes on from the tip over the waist to the mouth.
    PlotMirrored(plot, mirror, {s.l1, s.l2, Reversed(s.l4), Reversed(s.l3)});
}

// ---- the inner tapered dart ------------------------------------------------------------------------

namespace {
// These are slot numbers in the constructor's type list: 0 to 2 hold points, 3 and 4 hold lines.
// The list in SetParams has to keep the same order.
enum { FIRST_TIP, SECOND_TIP, WAIST_POINT, FIRST_LINE, SECOND_LINE };
}

CGInnerTaperedDart::CGInnerTaperedDart(CGPattern* piece)
    : CShapedItem(piece, DART_INNER_TAPERED, {DP_POINT, DP_POINT, DP_POINT, DP_LINE, DP_LINE}, 2) {}

void CGInnerTaperedDart::SetParams(const CInnerTaperedDartParams& p) {
    AssignParams({p.firstTip, p.secondTip, p.waistPoint, p.firstLine, p.secondLine},
                 {p.tipDrillDistance, p.waistDrillDistance});
}

void CGInnerTaperedDart::GetParams(CInnerTaperedDartParams* params) const {
    params->firstTip = m_elements.Point(FIRST_TIP);
    params->secondTip = m_elements.Point(SECOND_TIP);
    params->waistPoint = m_elements.Point(WAIST_POINT);
    params->firstLine = m_elements.Line(FIRST_LINE);
    params->secondLine = m_elements.Line(SECOND_LINE);
    params->tipDrillDistance = m_distances[0];
    params->waistDrillDistance = m_distances[1];
}

void CGInnerTaperedDart::Rebuild(int size) {
    if (!HasSize(size)) return;
    CGInnerDartShape shape;
    if (PositionOf(m_elements.Point(FIRST_TIP), size, &shape.firstTipPoint) &&
        PositionOf(m_elements.Point(SECOND_TIP), size, &shape.secondTipPoint) &&
        PositionOf(m_elements.Point(WAIST_POINT), size, &shape.waistPosition)) {
        const CPoint T1 = shape.firstTipPoint, T2 = shape.secondTipPoint, W = shape.waistPosition;
        // Until there is an axis the mirrored waist equals the waist itself. With coinciding tips
        // the waist width is then 0, so IsShown hides the dart, and the bounds take in no stray
        // point.
        shape.mirroredWaistPosition = W;
        // Each side runs from the waist to its tip whichever way it was stored.
        DesignLinePolyline(m_elements.Line(FIRST_LINE), size, &shape.firstSide);
        DesignLinePolyline(m_elements.Line(SECOND_LINE), size, &shape.secondSide);
        for (CPointList* side : {&shape.firstSide, &shape.secondSide})
            if (!side->IsEmpty() && side->GetTail() == W) ReversePointList(*side, *side);
        // The axis runs through the two tips, so they must differ. With tips (0, 0) and (0, 200),
        // a waist at (30, 100) is mirrored to (-30, 100), which makes the dart 60 wide.
        if (T1 != T2) {
            MirrorPoint2P(W, T1, T2, shape.mirroredWaistPosition);
            MirrorPointList2P(shape.firstSide, T1, T2, shape.mirroredFirstSide);
            MirrorPointList2P(shape.secondSide, T1, T2, shape.mirroredSecondSide);
        }
    }
    m_shapes[static_cast<std::size_t>(size)] = shape;
    SetBoundsCache(size, ShapeBounds({&shape.firstTipPoint, &shape.secondTipPoint, &shape.waistPosition,
                                      &shape.mirroredWaistPosition},
                                     {&shape.firstSide, &shape.mirroredFirstSide, &shape.secondSide,
                                      &shape.mirroredSecondSide}));
}

// The dart needs more than a millimetre both across the waist and between the tips.
bool CGInnerTaperedDart::IsShown(const CGInnerDartShape& shape) const {
    const int u = UnitsPerMM();
    return PointDistance(shape.waistPosition, shape.mirroredWaistPosition) > u &&
           PointDistance(shape.firstTipPoint, shape.secondTipPoint) > u;
}

int CGInnerTaperedDart::PassesSizeTest(int size) { return IsShown(GetSizeShape(size)) ? 1 : 0; }

int CGInnerTaperedDart::HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) {
    const CGInnerDartShape s = GetSizeShape(size);
    return HitTestLists({&s.firstSide, &s.mirroredFirstSide, &s.secondSide, &s.mirroredSecondSide}, x, y, tol,
                        nearest, distance);
}

namespace {
// The two waist holes and the two tip holes of an inner tapered dart.
struct CInnerTaperedDrills {
    CPoint waist1, waist2, tip1, tip2;
};

// The two distances are plain ints in the order tip, waist, although the holes are listed waist
// first; swapped arguments would compile and misplace all four holes.
CInnerTaperedDrills InnerTaperedDrills(const CGInnerDartShape& s, int tipDistance, int waistDistance) {
    CInnerTaperedDrills d;
    OffsetAlong(s.waistPosition, s.waistPosition, s.mirroredWaistPosition, waistDistance, &d.waist1);
    OffsetAlong(s.mirroredWaistPosition, s.mirroredWaistPosition, s.waistPosition, waistDistance, &d.waist2);
    OffsetAlong(s.firstTipPoint, s.firstTipPoint, s.secondTipPoint, tipDistance, &d.tip1);
    OffsetAlong(s.secondTipPoint, s.secondTipPoint, s.firstTipPoint, tipDistance, &d.tip2);
    return d;
}
}  // namespace

void CGInnerTaperedDart::DrawSize(const CItemView& view, int size) {
    const CGInnerDartShape& s = m_shapes[static_cast<std::size_t>(size)];
    if (!IsShown(s)) return;
    const CMirrorLine mirror = PieceMirrorLine(GetPattern(), size);
    const CInnerTaperedDrills d = InnerTaperedDrills(s, m_distances[0], m_distances[1]);
    const int c = m_nDrillCommand, r = m_nDrillRadius;
    const CPoint W = s.waistPosition, Wm = s.mirroredWaistPosition, T1 = s.firstTipPoint, T2 = s.secondTipPoint;
    DrawDrillMark(view, d.waist1, W, Wm, c, r, mirror);
    DrawDrillMark(view, d.waist2, W, Wm, c, r, mirror);
    DrawDrillMark(view, d.tip1, T1, T2, c, r, mirror);
    DrawDrillMark(view, d.tip2, T1, T2, c, r, mirror);
    for (const CPointList* list : {&s.firstSide, &s.mirroredFirstSide, &s.secondSide, &s.mirroredSecondSide})
        DrawItemLine(view, *list, 0);
    DrawMirrored(view, mirror, {&s.firstSide, &s.mirroredFirstSide, &s.secondSide, &s.mirroredSecondSide});
}

void CGInnerTaperedDart::PlotSize(const CItemPlot& plot, int size) {
    SelectItemPen(plot);
    const CGInnerDartShape& s = m_shapes[static_cast<std::size_t>(size)];
    if (!IsShown(s)) return;
    const CMirrorLine mirror = PieceMirrorLine(GetPattern(), size);
    const CInnerTaperedDrills d = InnerTaperedDrills(s, m_distances[0], m_distances[1]);
    const int c = m_nDrillCommand, r = m_nDrillRadius;
    const CPoint W = s.waistPosition, Wm = s.mirroredWaistPosition, T1 = s.firstTipPoint, T2 = s.secondTipPoint;
    // Both stored sides start at the waist, and so do their mirrored copies at the mirrored waist.
    // The two that the loop follows from tip to waist therefore have to be turned round first.
    const CPointList firstBack = Reversed(s.mirroredFirstSide), secondBack = Reversed(s.secondSide);
    // One loop round the dart: W, T1, W', T2, W.
    PlotDrillMark(plot, d.waist1, W, Wm, c, r, mirror);
    PlotItemLine(plot, s.firstSide);
    PlotDrillMark(plot, d.tip1, T1, T2, c, r, mirror);
    PlotItemLine(plot, firstBack);
    PlotDrillMark(plot, d.waist2, W, Wm, c, r, mirror);
    PlotItemLine(plot, s.mirroredSecondSide);
    PlotDrillMark(plot, d.tip2, T1, T2, c, r, mirror);
    PlotItemLine(plot, secondBack);
    // The same four lists in the same order and direction, so the mirrored dart is a closed loop
    // as well.
    PlotMirrored(plot, mirror, {s.firstSide, firstBack, s.mirroredSecondSide, secondBack});
}

// The factory finds a dart by PK_DART and its DART_ value, and each value must be the one that the
// created class passes to its own base constructor. Each creator returns a new object and ignores
// its second argument.
void RegisterInnerDartKinds() {
    CPrimitiveFactory& f = CPrimitiveFactory::Instance();
    f.Register(PK_DART, DART_INNER_V, [](CGPattern* piece, int) -> CGPPrimitive* { return new CGInnerVDart(piece); });
    f.Register(PK_DART, DART_DIAMOND, [](CGPattern* piece, int) -> CGPPrimitive* { return new CGDiamondDart(piece); });
    f.Register(PK_DART, DART_INNER_TAPERED,
               [](CGPattern* piece, int) -> CGPPrimitive* { return new CGInnerTaperedDart(piece); });
}
