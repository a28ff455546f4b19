// The V dart on a border: its shapes per size (on the border and carried out to
// the cut line), drawing, plotting, hit test, fold and single-size record.
#include "model/kinds/GVDart.h"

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


// The slots stand in the order LEG_START, LEG_END, APEX, DART_LINE. SetParams() fills them in that
// order and Points() walks them by number, so the lists must change together.
CGVDartBase::CGVDartBase(int kind, CGPattern* piece)
    : CShapedItem(kind, piece, DART_V, {DP_POINT, DP_POINT, DP_POINT, DP_LINE}, 1) {}

void CGVDartBase::SetParams(const CVDartParams& p) {
    m_pBorder = p.border;
    AssignParams({p.legStart, p.legEnd, p.apex, p.dartLine}, {p.drillDistance});
}

void CGVDartBase::GetParams(CVDartParams* params) const {
    params->border = m_pBorder;
    params->legStart = m_elements.Point(LEG_START);
    params->legEnd = m_elements.Point(LEG_END);
    params->apex = m_elements.Point(APEX);
    params->dartLine = m_elements.Line(DART_LINE);
    params->drillDistance = m_distances[0];
}

CGDPLine* CGVDartBase::GetDartLine() const { return m_elements.Line(DART_LINE); }

int CGVDartBase::HasRequiredRefs() const {
    return GetBorder() && m_elements.Point(LEG_START) && m_elements.Point(LEG_END) && m_elements.Point(APEX) &&
                   (m_elements.Line(DART_LINE) || m_elements.IsNoneByDesign(DART_LINE))
               ? 1
               : 0;
}

// The slot numbers double as indexes into out, so LEG_START must be 0 and APEX 2. The outputs are
// written as the loop goes: when only the apex lacks the size, p1 and p2 are already set although
// the result is false.
bool CGVDartBase::Points(int size, CPoint* p1, CPoint* p2, CPoint* apex) const {
    CPoint* out[] = {p1, p2, apex};
    for (int i = LEG_START; i <= APEX; ++i) {
        const CGDPPoint* p = m_elements.Point(i);
        if (!p || size < 0 || size >= p->GetPosCount()) return false;
        *out[i] = p->GetPos(size);
    }
    return true;
}

// Leg 1 comes from the design line, leg 2 from mirroring it, and the cut shape from carrying
// copies of both out to the seam outline. Leg 1 must run from the mouth to the apex before it is
// mirrored and copied, because the cut code takes the heads of the lists as the outer ends.
void CGVDartBase::Rebuild(int size) {
    if (!HasSize(size)) return;
    const std::size_t s = static_cast<std::size_t>(size);
    CGVDartShape shape;
    // When a point is missing in the size, the shape stays as constructed and still replaces the
    // stored one, so no outdated legs survive.
    if (Points(size, &shape.legStartPoint, &shape.legEndPoint, &shape.apexPoint)) {
        const CPoint P1 = shape.legStartPoint, A = shape.apexPoint, M = HalfWay(P1, shape.legEndPoint);
        if (CGDPLine* line = GetDartLine()) line->BuildSizePolyline(size, &shape.leg1);
        // A line stored from the apex to the leg start runs from P1 all the same.
        if (!shape.leg1.IsEmpty() && shape.leg1.GetTail() == P1) ReversePointList(shape.leg1, shape.leg1);
        // The centre line through M and A has no direction when they coincide; leg 2 then stays
        // empty. With P1 (0,0), P2 (100,0) and A (50,300), M is (50,0), and a leg point (20,120)
        // is mirrored to (80,120).
        if (M != A) MirrorPointList2P(shape.leg1, M, A, shape.leg2);
    }
    m_shapes[s] = shape;
    // Without a seam allowance the cut shape stays equal to the plain one.
    m_cutShapes[s] = shape;
    CPointList seam;
    if (m_pBorder) m_pBorder->GetSeamPolyline(size, &seam);
    if (m_pBorder && m_pBorder->HasSeamAllowance()) {
        CGVDartShape& cut = m_cutShapes[s];
        ExtendLegToOutline(seam, cut.leg1);
        ExtendLegToOutline(seam, cut.leg2);
        // Either both cut legs are kept or neither: drawing and plotting look only at cut.leg1
        // before they notch both cut ends.
        if (cut.leg1.GetCount() > 1 && cut.leg2.GetCount() > 1) {
            cut.legStartPoint = cut.leg1.GetHead();
            cut.legEndPoint = cut.leg2.GetHead();
        } else {
            cut.leg1.RemoveAll();
            cut.leg2.RemoveAll();
        }
    }
    // The bounds cover the plain shape alone, not the cut legs.
    SetBoundsCache(size, ShapeBounds({&shape.legStartPoint, &shape.legEndPoint, &shape.apexPoint},
                                     {&shape.leg1, &shape.leg2}));
}

// Both tests are strict: at 100 units to the millimetre, a mouth of exactly 100 hides the dart,
// however deep it is. The second test also rules out M equal to A, the case in which leg 2 is
// empty.
bool CGVDartBase::IsShown(const CGVDartShape& shape) const {
    const int u = UnitsPerMM();
    return PointDistance(shape.legStartPoint, shape.legEndPoint) > u &&
           PointDistance(HalfWay(shape.legStartPoint, shape.legEndPoint), shape.apexPoint) > u;
}

int CGVDartBase::PassesSizeTest(int size) { return IsShown(GetSizeShape(size)) ? 1 : 0; }

int CGVDartBase::HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) {
    if (!HasSize(size)) return 0;
    // The stored legs may be out of date, so they are rebuilt before they are read.
    RebuildIfChanged(size);
    const CGVDartShape& shape = m_shapes[static_cast<std::size_t>(size)];
    return HitTestLists({&shape.leg1, &shape.leg2}, x, y, tol, nearest, distance);
}

// A null legLine stands for two cases: a point is missing in the size, or the dart has no line.
// All three points are sure to be set only in the second.
void CGVDartBase::GetFoldPoints(int size, CPoint* p1, CPoint* p2, CPoint* tip, CGDPLine** legLine) const {
    *legLine = Points(size, p1, p2, tip) ? GetDartLine() : nullptr;
}

void CGVDartBase::FoldIntoBorder(int size, CPointList& border) { FoldCap(size, border); }

// Reads the stored shapes directly, so the size must exist and be up to date before the call. Bits
// 2 and 4 of the border's draw flags each bring the notches on the border, bit 1 those on the cut
// line.
void CGVDartBase::DrawSize(const CItemView& view, int size) {
    const CGVDartShape& shape = m_shapes[static_cast<std::size_t>(size)];
    if (!IsShown(shape)) return;
    const int flags = m_pBorder ? m_pBorder->GetDrawFlags() : 0;
    const CMirrorLine mirror = PieceMirrorLine(GetPattern(), size);
    const CPoint P1 = shape.legStartPoint, P2 = shape.legEndPoint, A = shape.apexPoint, M = HalfWay(P1, P2);
    CPoint D;
    // With A (50,300), M (50,0) and a distance of 40 the hole lies at (50,260).
    OffsetAlong(A, A, M, m_distances[0], &D);
    DrawDrillMark(view, D, M, A, m_nDrillCommand, m_nDrillRadius, mirror);
    DrawItemLine(view, shape.leg1, 0);
    if (flags & 6) DrawNotches(view, 0, P1, InwardOnLeg(shape.leg1, P1), mirror);
    DrawItemLine(view, shape.leg2, 0);
    if (flags & 6) DrawNotches(view, 0, P2, InwardOnLeg(shape.leg2, P2), mirror);
    // The drill mark and notch helpers are handed the mirror; the plain lines are not, so their
    // mirrored halves are drawn here.
    if (mirror.on) {
        DrawItemLine(view, mirror.Mirror(shape.leg1), 0);
        DrawItemLine(view, mirror.Mirror(shape.leg2), 0);
    }
    const CGVDartShape& cut = m_cutShapes[static_cast<std::size_t>(size)];
    if ((flags & 1) && cut.leg1.GetCount() > 1) {
        DrawNotches(view, 2, cut.legStartPoint, InwardOnLeg(cut.leg1, cut.legStartPoint), mirror);
        DrawNotches(view, 2, cut.legEndPoint, InwardOnLeg(cut.leg2, cut.legEndPoint), mirror);
    }
}

void CGVDartBase::PlotSize(const CItemPlot& plot, int size) {
    const CGVDartShape& shape = m_shapes[static_cast<std::size_t>(size)];
    if (!IsShown(shape)) return;
    const int flags = m_pBorder ? m_pBorder->GetPlotFlags() : 0;
    const CMirrorLine mirror = PieceMirrorLine(GetPattern(), size);
    const CPoint P1 = shape.legStartPoint, P2 = shape.legEndPoint, A = shape.apexPoint, M = HalfWay(P1, P2);
    if (SelectBorderNotchTool(plot, flags)) {
        PlotNotches(plot, P1, InwardOnLeg(shape.leg1, P1), mirror);
        PlotNotches(plot, P2, InwardOnLeg(shape.leg2, P2), mirror);
    }
    if (PlotsItemLines(m_pBorder, HasSeamPartner())) {
        SelectItemPen(plot);
        CPoint D;
        OffsetAlong(A, A, M, m_distances[0], &D);
        // Leg 2 is plotted backwards, so the pen goes down leg 1 to the apex, marks the drill hole
        // there and comes back up leg 2 to the mouth.
        const CPointList back = Reversed(shape.leg2);
        PlotItemLine(plot, shape.leg1);
        PlotDrillMark(plot, D, M, A, m_nDrillCommand, m_nDrillRadius, mirror);
        PlotItemLine(plot, back);
        if (mirror.on && g_PlotSymmetricWhole) {
            PlotItemLine(plot, mirror.Mirror(shape.leg1));
            PlotItemLine(plot, mirror.Mirror(back));
        }
    }
    const CGVDartShape& cut = m_cutShapes[static_cast<std::size_t>(size)];
    // The tool is selected only when one of the three low bits is set, and it has to be selected
    // before the notches are plotted.
    if ((flags & 7) && SelectCutNotchTool(plot, flags) && cut.leg1.GetCount() > 1) {
        PlotNotches(plot, cut.legStartPoint, InwardOnLeg(cut.leg1, cut.legStartPoint), mirror);
        PlotNotches(plot, cut.legEndPoint, InwardOnLeg(cut.leg2, cut.legEndPoint), mirror);
    }
}

// ---- the two kinds ---------------------------------------------------------------------------

void CGVDart::SetSeamLinePartner(CGSeamLineVDart* partner) { m_link.item = partner; }
// Null when no partner is set or the linked item is of another class.
CGSeamLineVDart* CGVDart::GetSeamLinePartner() const { return dynamic_cast<CGSeamLineVDart*>(m_link.item); }

// The link slot that holds the copy in a CGVDart holds the source here.
void CGSeamLineVDart::SetSources(CGVDart* source, int flag) {
    m_link.item = source;
    m_link.flag = flag;
    SetModified(-1);
}

CGVDart* CGSeamLineVDart::GetSource() const { return dynamic_cast<CGVDart*>(m_link.item); }

// The factory entries are keyed by kind and sub-kind together, so other dart shapes can share
// PK_DART and PK_SEAM_LINE_DART. This has to run before the factory is asked for a V dart.
void RegisterVDartKinds() {
    CPrimitiveFactory& f = CPrimitiveFactory::Instance();
    f.Register(PK_DART, DART_V, [](CGPattern* piece, int) -> CGPPrimitive* { return new CGVDart(piece); });
    f.Register(PK_SEAM_LINE_DART, DART_V,
               [](CGPattern* piece, int) -> CGPPrimitive* { return new CGSeamLineVDart(piece); });
}
