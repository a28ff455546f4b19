// The tapered dart on a border: its shapes per size, the cut shape's legs
// carried to the seam outline by their upper or lower part, drawing, plotting,
// hit test, fold and single-size record; and the plain tapered shape the
// diamond dart shares.
#include "model/kinds/GTaperedDart.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/file/PrimitiveFactory.h"
#include "model/kinds/BorderFold.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/SizeSlots.h"
#include "settings/PlotSettings.h"

CGTaperedDartShape BuildTaperedShape(int size, CGDPPoint* const points[4], CGDPLine* upper, CGDPLine* lower) {
    CGTaperedDartShape shape;
    CPoint* out[] = {&shape.p1, &shape.p2, &shape.p3, &shape.p4};
    for (int i = 0; i < 4; ++i) {
        // A missing point or a size it has no position for ends the build: points already read
        // stay set, while the leg lists remain empty.
        if (!points[i] || size < 0 || size >= points[i]->GetPosCount()) return shape;
        *out[i] = points[i]->GetPos(size);
    }
    const CPoint M = HalfWay(shape.p1, shape.p2);
    // The mirrored waist starts as the waist itself, so it holds a defined point even when there
    // is no axis to mirror about.
    shape.p3Mirrored = shape.p3;
    DesignLinePolyline(upper, size, &shape.l1);
    DesignLinePolyline(lower, size, &shape.l2);
    // Both stored lines are turned to start at the mouth if they end there, because the notch
    // directions and the plot order read the legs from that end.
    if (!shape.l1.IsEmpty() && shape.l1.GetTail() == shape.p1) ReversePointList(shape.l1, shape.l1);
    if (!shape.l2.IsEmpty() && shape.l2.GetTail() == shape.p1) ReversePointList(shape.l2, shape.l2);
    // A lower line stored from the tip runs from the waist all the same, as
    // the mirrored leg and the plot order expect.
    if (shape.l2.GetCount() > 1 && shape.l2.GetHead() == shape.p4) ReversePointList(shape.l2, shape.l2);
    // The axis runs from the middle of the mouth to the tip, and the second side is derived from
    // the first. With a mouth from (0,0) to (40,0), the tip at (20,100) and the waist at (10,50),
    // M is (20,0) and the mirrored waist (30,50). When M meets the tip there is no axis, and l3
    // and l4 stay empty.
    if (M != shape.p4) {
        MirrorPoint2P(shape.p3, M, shape.p4, shape.p3Mirrored);
        MirrorPointList2P(shape.l1, M, shape.p4, shape.l3);
        MirrorPointList2P(shape.l2, M, shape.p4, shape.l4);
    }
    return shape;
}

// Four points, then two lines, then the count of drill distances: SetParams hands over its values
// in this same order, so a change here has to be made there as well.
CGTaperedDartBase::CGTaperedDartBase(int kind, CGPattern* piece)
    : CShapedItem(kind, piece, DART_TAPERED, {DP_POINT, DP_POINT, DP_POINT, DP_POINT, DP_LINE, DP_LINE}, 2) {}

void CGTaperedDartBase::SetParams(const CTaperedDartParams& p) {
    m_pBorder = p.border;
    AssignParams({p.mouthStart, p.mouthEnd, p.waistPoint, p.tipPoint, p.upperLine, p.lowerLine},
                 {p.tipDrillDistance, p.waistDrillDistance});
}

void CGTaperedDartBase::GetParams(CTaperedDartParams* params) const {
    params->border = m_pBorder;
    params->mouthStart = m_elements.Point(MOUTH_START);
    params->mouthEnd = m_elements.Point(MOUTH_END);
    params->waistPoint = m_elements.Point(WAIST);
    params->tipPoint = m_elements.Point(TIP);
    params->upperLine = m_elements.Line(UPPER_LINE);
    params->lowerLine = m_elements.Line(LOWER_LINE);
    // Slot 0 is the distance from the tip and slot 1 the one from the waist; TaperedDrills is
    // passed them in that order.
    params->tipDrillDistance = m_distances[0];
    params->waistDrillDistance = m_distances[1];
}

CGTaperedDartShape CGTaperedDartBase::CutShape(const CGTaperedDartShape& shape, const CPointList& seam) const {
    CGTaperedDartShape cut = shape;
    // Cleared first because an empty l1 is the sign that the legs could not be carried to the
    // seam; DrawSize and PlotSize test it before placing the cut notches.
    cut.l1.RemoveAll();
    cut.l3.RemoveAll();
    // The upper part is tried first. If extending it leaves fewer than two points, the lower part
    // is carried instead and also replaces the cut shape's lower list, which stays empty when that
    // fails too.
    const auto carry = [&](const CPointList& upper, const CPointList& lower, CPointList* lowerOut) {
        CPointList leg = upper;
        ExtendLegToOutline(seam, leg);
        if (leg.GetCount() > 1) return leg;
        lowerOut->RemoveAll();
        leg = lower;
        ExtendLegToOutline(seam, leg);
        if (leg.GetCount() > 1) *lowerOut = leg;
        return leg;
    };
    const CPointList first = carry(shape.l1, shape.l2, &cut.l2);
    const CPointList second = carry(shape.l3, shape.l4, &cut.l4);
    // Both sides have to reach the seam. With one alone, the mouth points keep their border
    // positions and l1 and l3 stay empty, so no cut notches appear on one side only.
    if (first.GetCount() > 1 && second.GetCount() > 1) {
        cut.p1 = first.GetHead();
        cut.p2 = second.GetHead();
        cut.l1 = first;
        cut.l3 = second;
    }
    return cut;
}

void CGTaperedDartBase::Rebuild(int size) {
    if (!HasSize(size)) return;
    const std::size_t s = static_cast<std::size_t>(size);
    CGDPPoint* const points[4] = {m_elements.Point(MOUTH_START), m_elements.Point(MOUTH_END),
                                  m_elements.Point(WAIST), m_elements.Point(TIP)};
    const CGTaperedDartShape shape =
        BuildTaperedShape(size, points, m_elements.Line(UPPER_LINE), m_elements.Line(LOWER_LINE));
    m_shapes[s] = shape;
    // The cut shape starts as a copy of the plain one and keeps it when the border is missing or
    // has no seam allowance, so the later code can read it in every case.
    m_cutShapes[s] = shape;
    CPointList seam;
    if (m_pBorder) m_pBorder->GetSeamPolyline(size, &seam);
    if (m_pBorder && m_pBorder->HasSeamAllowance()) m_cutShapes[s] = CutShape(shape, seam);
    // The bounds cover the plain shape and its mirrored side, not the legs extended to the seam.
    SetBoundsCache(size, ShapeBounds({&shape.p1, &shape.p2, &shape.p3, &shape.p3Mirrored, &shape.p4},
                                     {&shape.l1, &shape.l2, &shape.l3, &shape.l4}));
}

bool CGTaperedDartBase::IsShown(const CGTaperedDartShape& shape) const {
    const int u = UnitsPerMM();
    // Both the mouth width and the depth from its middle to the tip must exceed one millimetre.
    // The size test, drawing and plotting share this rule, so a dart that closes up in a small
    // size vanishes from them together.
    return PointDistance(shape.p1, shape.p2) > u && PointDistance(HalfWay(shape.p1, shape.p2), shape.p4) > u;
}

int CGTaperedDartBase::PassesSizeTest(int size) { return IsShown(GetSizeShape(size)) ? 1 : 0; }

int CGTaperedDartBase::HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) {
    if (!HasSize(size)) return 0;
    // The shape is rebuilt first if the size was marked changed, since the stored legs would
    // otherwise still be those of the old geometry.
    RebuildIfChanged(size);
    const CGTaperedDartShape& shape = m_shapes[static_cast<std::size_t>(size)];
    return HitTestLists({&shape.l1, &shape.l2, &shape.l3, &shape.l4}, x, y, tol, nearest, distance);
}

void CGTaperedDartBase::GetFoldPoints(int size, CPoint* p1, CPoint* p2, CPoint* tip, CGDPLine** legLine) const {
    *legLine = nullptr;
    const CGDPPoint* a = m_elements.Point(MOUTH_START);
    const CGDPPoint* b = m_elements.Point(MOUTH_END);
    const CGDPPoint* t = m_elements.Point(TIP);
    // On this exit the three points are left untouched and the leg line is null. A null leg line
    // can also come from a dart without an upper line, so it does not by itself prove failure.
    if (!a || !b || !t || size < 0 || size >= a->GetPosCount() || size >= b->GetPosCount() ||
        size >= t->GetPosCount())
        return;
    *p1 = a->GetPos(size);
    *p2 = b->GetPos(size);
    *tip = t->GetPos(size);
    *legLine = m_elements.Line(UPPER_LINE);
}

void CGTaperedDartBase::FoldIntoBorder(int size, CPointList& border) { FoldCap(size, border); }

namespace {
// The three drill holes: near the tip, and inward from each waist point.
struct CTaperedDrills {
    CPoint tip, waist1, waist2;
};

CTaperedDrills TaperedDrills(const CGTaperedDartShape& shape, int tipDistance, int waistDistance) {
    CTaperedDrills d;
    // Each hole starts at its own point and moves towards the opposite one: from the tip to the
    // middle of the mouth, and from each waist point to the other.
    OffsetAlong(shape.p4, shape.p4, HalfWay(shape.p1, shape.p2), tipDistance, &d.tip);
    OffsetAlong(shape.p3, shape.p3, shape.p3Mirrored, waistDistance, &d.waist1);
    OffsetAlong(shape.p3Mirrored, shape.p3Mirrored, shape.p3, waistDistance, &d.waist2);
    return d;
}
}  // namespace

void CGTaperedDartBase::DrawSize(const CItemView& view, int size) {
    const CGTaperedDartShape& shape = m_shapes[static_cast<std::size_t>(size)];
    // Sizes below the limit draw nothing, including drill marks and notches.
    if (!IsShown(shape)) return;
    const int flags = m_pBorder ? m_pBorder->GetDrawFlags() : 0;
    const CMirrorLine mirror = PieceMirrorLine(GetPattern(), size);
    const CPoint M = HalfWay(shape.p1, shape.p2);
    const CTaperedDrills d = TaperedDrills(shape, m_distances[0], m_distances[1]);
    DrawDrillMark(view, d.tip, M, shape.p4, m_nDrillCommand, m_nDrillRadius, mirror);
    DrawDrillMark(view, d.waist1, shape.p3, shape.p3Mirrored, m_nDrillCommand, m_nDrillRadius, mirror);
    DrawDrillMark(view, d.waist2, shape.p3Mirrored, shape.p3, m_nDrillCommand, m_nDrillRadius, mirror);
    DrawItemLine(view, shape.l1, 0);
    // Bits 2 and 4 of the border's flags ask for the notches at the mouth on the border itself;
    // bit 1, tested further down, asks for those on the cut line. The inward direction is read
    // from the leg, so the notch follows a curved leg at its start.
    if (flags & 6) DrawNotches(view, 0, shape.p1, InwardOnLeg(shape.l1, shape.p1), mirror);
    DrawItemLine(view, shape.l2, 0);
    DrawItemLine(view, shape.l3, 0);
    if (flags & 6) DrawNotches(view, 0, shape.p2, InwardOnLeg(shape.l3, shape.p2), mirror);
    DrawItemLine(view, shape.l4, 0);
    // The legs are mirrored here one by one, whereas the drill marks and notches above were given
    // the mirror line with their own calls.
    if (mirror.on)
        for (const CPointList* list : {&shape.l1, &shape.l2, &shape.l3, &shape.l4})
            DrawItemLine(view, mirror.Mirror(*list), 0);
    const CGTaperedDartShape& cut = m_cutShapes[static_cast<std::size_t>(size)];
    if ((flags & 1) && cut.l1.GetCount() > 1) {
        DrawNotches(view, 2, cut.p1, InwardOnLeg(cut.l1, cut.p1), mirror);
        DrawNotches(view, 2, cut.p2, InwardOnLeg(cut.l3, cut.p2), mirror);
    }
}

void CGTaperedDartBase::PlotSize(const CItemPlot& plot, int size) {
    const CGTaperedDartShape& shape = m_shapes[static_cast<std::size_t>(size)];
    if (!IsShown(shape)) return;
    const int flags = m_pBorder ? m_pBorder->GetPlotFlags() : 0;
    const CMirrorLine mirror = PieceMirrorLine(GetPattern(), size);
    // The tool is selected before its marks are plotted, and a refused selection skips them. The
    // legs below select their own pen, so the groups must not be mixed.
    if (SelectBorderNotchTool(plot, flags)) {
        PlotNotches(plot, shape.p1, InwardOnLeg(shape.l1, shape.p1), mirror);
        PlotNotches(plot, shape.p2, InwardOnLeg(shape.l3, shape.p2), mirror);
    }
    if (PlotsItemLines(m_pBorder, HasSeamPartner())) {
        SelectItemPen(plot);
        const CPoint M = HalfWay(shape.p1, shape.p2);
        const CTaperedDrills d = TaperedDrills(shape, m_distances[0], m_distances[1]);
        // Each drill mark is plotted when the legs reach it: the first waist after the upper leg,
        // the tip after the lower one, the second waist between the two mirrored legs.
        PlotItemLine(plot, shape.l1);
        PlotDrillMark(plot, d.waist1, shape.p3, shape.p3Mirrored, m_nDrillCommand, m_nDrillRadius, mirror);
        PlotItemLine(plot, shape.l2);
        PlotDrillMark(plot, d.tip, M, shape.p4, m_nDrillCommand, m_nDrillRadius, mirror);
        PlotItemLine(plot, shape.l3);
        PlotDrillMark(plot, d.waist2, shape.p3Mirrored, shape.p3, m_nDrillCommand, m_nDrillRadius, mirror);
        PlotItemLine(plot, shape.l4);
        // The copy across the piece's mirror line is plotted only when the setting asks for the
        // whole symmetric piece. The second side is reversed, so the legs run on from the tip by
        // the waist back to the mouth.
        if (mirror.on && g_PlotSymmetricWhole) {
            PlotItemLine(plot, mirror.Mirror(shape.l1));
            PlotItemLine(plot, mirror.Mirror(shape.l2));
            PlotItemLine(plot, mirror.Mirror(Reversed(shape.l4)));
            PlotItemLine(plot, mirror.Mirror(Reversed(shape.l3)));
        }
    }
    const CGTaperedDartShape& cut = m_cutShapes[static_cast<std::size_t>(size)];
    // The tool is chosen before the leg is tested, so it can change even when the legs did not
    // reach the seam and no notch follows.
    if ((flags & 7) && SelectCutNotchTool(plot, flags) && cut.l1.GetCount() > 1) {
        PlotNotches(plot, cut.p1, InwardOnLeg(cut.l1, cut.p1), mirror);
        PlotNotches(plot, cut.p2, InwardOnLeg(cut.l3, cut.p2), mirror);
    }
}

// ---- the two kinds ---------------------------------------------------------------------------

void CGTaperedDart::SetSeamLinePartner(CGSeamLineTaperedDart* partner) { m_link.item = partner; }

CGSeamLineTaperedDart* CGTaperedDart::GetSeamLinePartner() const {
    // The shared link holds a general item, so the cast gives null both for an empty link and for
    // an item of another type.
    return dynamic_cast<CGSeamLineTaperedDart*>(m_link.item);
}

void CGSeamLineTaperedDart::SetSources(CGTaperedDart* source, int flag) {
    m_link.item = source;
    m_link.flag = flag;
    // The -1 marks every size as changed, because a new source can alter the shape in each of
    // them.
    SetModified(-1);
}

CGTaperedDart* CGSeamLineTaperedDart::GetSource() const { return dynamic_cast<CGTaperedDart*>(m_link.item); }

void RegisterTaperedDartKinds() {
    CPrimitiveFactory& f = CPrimitiveFactory::Instance();
    // Both kinds use the same subtype and differ in the main kind, so the pair is what tells them
    // apart. The factory hands out a new object for each call and ignores the second argument.
    f.Register(PK_DART, DART_TAPERED, [](CGPattern* piece, int) -> CGPPrimitive* { return new CGTaperedDart(piece); });
    f.Register(PK_SEAM_LINE_DART, DART_TAPERED,
               [](CGPattern* piece, int) -> CGPPrimitive* { return new CGSeamLineTaperedDart(piece); });
}
