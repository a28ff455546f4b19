// Laser templates: the path of a size from the ranges, the join with the
// mirror across the symmetry axis, the extensions, the slot outline, drawing
// from the screen cache, plotting by pass, the hit test on the outline, the
// stored forms, copies and scaling.
#include "model/kinds/GLaserTemplate.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/ViewDraw.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/SizeSlots.h"
#include "platform/Rounding.h"
#include "settings/PlotSettings.h"
#include "settings/ViewSettings.h"

#include <cmath>

namespace {
// Turns stretches of a piece's curves into closed slot outlines of a given width, one set per
// size. Rebuild collects the path, joins or separates its mirror image at the symmetry axis,
// lengthens the ends and offsets the result to both sides. Drawing, plotting, picking and
// GetOutline first rebuild a size whose bounds are stale, so changing a parameter only has to mark
// the sizes modified. Screen copies of the outlines are kept beside them and must be dropped
// whenever the outlines change. Storing writes either the parameters with their ranges or one
// size's finished outline.
CPointList ReversedPoints(const CPointList& in) {
    CPointList out;
    for (const CPoint& p : in) out.AddHead(p);
    return out;
}

// How far a path end may lie from the symmetry axis and still join its
// mirror image, in millimetres.
constexpr double kAxisJoinMM = 0.05;
}  // namespace

// All four vectors hold one entry per size slot and are indexed by the same Slot(size), so they
// must keep equal lengths.
CGLaserTemplate::CGLaserTemplate(CGPattern* piece) : CGRangePrimitive(PK_LASER_TEMPLATE, piece) {
    const auto n = static_cast<std::size_t>(GetSizeSlotCount());
    m_Outlines.resize(n);
    m_MirroredOutlines.resize(n);
    m_ScreenOutlines.resize(n);
    m_ScreenMirroredOutlines.resize(n);
}

void CGLaserTemplate::SetParams(const CGCurveRangeList& ranges, int width, int startExtension, int endExtension) {
    AdoptRanges(ranges);
    m_nWidth = width;
    m_nStartExtension = startExtension;
    m_nEndExtension = endExtension;
    SetModified(-1);
}

void CGLaserTemplate::GetParams(CGCurveRangeList* ranges, int* width, int* startExtension, int* endExtension) const {
    if (ranges) GetRanges(ranges);
    if (width) *width = m_nWidth;
    if (startExtension) *startExtension = m_nStartExtension;
    if (endExtension) *endExtension = m_nEndExtension;
}

// A size that doesn't exist leaves the list empty. The mirrored outline is also empty when the
// mirror image was joined to the path, since the main outline then holds both halves.
void CGLaserTemplate::GetOutline(int size, CPointList* out) {
    out->RemoveAll();
    if (!HasSize(size)) return;
    if (IsBoundsStale(size)) Rebuild(size);
    *out = m_Outlines[Slot(size)];
}

void CGLaserTemplate::GetMirroredOutline(int size, CPointList* out) {
    out->RemoveAll();
    if (!HasSize(size)) return;
    if (IsBoundsStale(size)) Rebuild(size);
    *out = m_MirroredOutlines[Slot(size)];
}

// The four vectors shift together with the base class's sizes. Two loops are needed because model
// and screen lists are different types.
void CGLaserTemplate::InsertSize(int index) {
    CGRangePrimitive::InsertSize(index);
    for (auto* v : {&m_Outlines, &m_MirroredOutlines}) InsertSizeSlot(*v, index);
    for (auto* v : {&m_ScreenOutlines, &m_ScreenMirroredOutlines}) InsertSizeSlot(*v, index);
}

void CGLaserTemplate::RemoveSize(int index) {
    CGRangePrimitive::RemoveSize(index);
    for (auto* v : {&m_Outlines, &m_MirroredOutlines}) RemoveSizeSlot(*v, index);
    for (auto* v : {&m_ScreenOutlines, &m_ScreenMirroredOutlines}) RemoveSizeSlot(*v, index);
}

// ---- path and slot ----------------------------------------------------------------------------------

// The curves' own polylines, never their seam outlines: the slot follows
// the net line.
void CGLaserTemplate::BuildPath(int size, CPointList* out) const {
    out->RemoveAll();
    const int u = UnitsPerMM();
    for (const CGCurveRange* r : m_Ranges) {
        CPoint s, e;
        // A stretch with an end that has no position in this size is skipped; the others still
        // form the path.
        if (!PositionIn(r->m_pStart, size, &s) || !PositionIn(r->m_pEnd, size, &e)) continue;
        CPointList part;
        if (r->m_pCurve || r->m_pLine) {
            CPointList poly;
            bool closed = true;
            if (r->m_pCurve) {
                r->m_pCurve->GetPolyline(size, &poly);
            } else {
                r->m_pLine->BuildSizePolyline(size, &poly);
                closed = r->m_pLine->IsClosed() != 0;
            }
            // The same point object at both ends means the whole curve. Its polyline is closed by
            // repeating the head, so A, B, C becomes A, B, C, A.
            if (r->m_pCurve && r->m_pStart == r->m_pEnd) {
                part = poly;
                if (part.GetCount() > 2 && part.GetHead() != part.GetTail()) part.AddTail(part.GetHead());
            } else if (closed) {
                // On a closed outline the part is taken counter-clockwise from start to end, so
                // swapping the two ends selects the remaining part instead.
                ExtractClosedPartCCW(u, poly, s.x, s.y, e.x, e.y, part);
            } else {
                ExtractOpenPart(u, poly, s.x, s.y, e.x, e.y, part);
            }
        } else {
            // With neither curve nor line the stretch is the straight segment between its two
            // points.
            part.AddTail(s);
            part.AddTail(e);
        }
        out->AddTail(part);
    }
    // Neighbouring stretches usually share an end: (0,0) to (10,0) followed by (10,0) to (10,10)
    // gives four points, and the repeated corner is dropped here.
    RemoveDuplicatePointsOpen(*out);
}

void CGLaserTemplate::SlotAround(CPointList& path, CPointList* out) const {
    // Dividing by 2.0 keeps the half unit of an odd width: a width of 5 gives 2.5 on each side.
    const double half = m_nWidth / 2.0;
    const double closeTol = 0.05 * UnitsPerMM();
    CPointList left, right;
    OffsetPolylineTapered(path, half, half, 1, left, closeTol);
    OffsetPolylineTapered(path, half, half, 0, right, closeTol);
    *out = left;
    // The right side is added backwards so that the ring goes up one side and down the other; in
    // its own direction the outline would cross itself between the ends.
    out->AddTail(ReversedPoints(right));
    RemoveDuplicatePoints(*out);
}

void CGLaserTemplate::Rebuild(int size) {
    if (!HasSize(size)) return;
    CPointList& outline = m_Outlines[Slot(size)];
    CPointList& mirroredOutline = m_MirroredOutlines[Slot(size)];
    // Both outlines are emptied before any early return, so a width of 0 or a path of fewer than
    // two points leaves no old slot behind.
    outline.RemoveAll();
    mirroredOutline.RemoveAll();
    // The screen lists are derived from these outlines and would otherwise still show the former
    // slot.
    ForgetScreen(size);
    SetBoundsCache(size, CRect());
    if (m_nWidth == 0) return;
    const int u = UnitsPerMM();
    CPointList path, mirror;
    BuildPath(size, &path);
    CPoint a, b;
    // Mirroring needs an axis with two distinct ends and a path of at least two points; otherwise
    // the path stands alone.
    if (AxisIn(size, &a, &b) && a != b && path.GetCount() > 1) {
        CPointList image;
        MirrorPointList2P(path, a, b, image);
        const auto onAxis = [&](CPoint p) {
            CPoint foot;
            FootOnLinePts(a, b, p, foot);
            double d = 0.0;
            PointDistanceEx(p, foot, d);
            return d <= u * kAxisJoinMM;
        };
        // With P0 on the axis, the path P0 P1 P2 becomes P2' P1' P0' P0 P1 P2; with P2 on it, P0
        // P1 P2 P2' P1' P0'. The head is tested first, so a path with both ends on the axis is
        // joined at its head. With neither end there, the image becomes a slot of its own.
        if (onAxis(path.GetHead()))
            path.AddHead(ReversedPoints(image));
        else if (onAxis(path.GetTail()))
            path.AddTail(ReversedPoints(image));
        else
            mirror = image;
    }
    // The joint holds an axis point and its image, which may coincide; the repeat must go before
    // the ends are extended and offset.
    for (auto* p : {&path, &mirror}) RemoveDuplicatePointsOpen(*p);
    // Extensions act by their size: a negative one lengthens the path too.
    const double startExt = std::fabs(static_cast<double>(m_nStartExtension));
    const double endExt = std::fabs(static_cast<double>(m_nEndExtension));
    // Extending after the join lengthens the outer ends and leaves the joint alone. In a path
    // joined at its head, the start extension therefore acts at the image of the old tail.
    for (auto* p : {&path, &mirror}) {
        if (p->GetCount() < 2) continue;
        CPoint at;
        // The negative distance steps backwards past the head. A result that falls on the head
        // itself is not added, so no zero-length segment arises.
        if (startExt > 0.0 && PointAtDistanceFromPosExtend(u, *p, p->GetHeadPosition(), -startExt, at) &&
            at != p->GetHead())
            p->AddHead(at);
        if (endExt > 0.0 && PointAtDistanceFromPosExtend(u, *p, p->GetTailPosition(), endExt, at) &&
            at != p->GetTail())
            p->AddTail(at);
    }
    if (path.GetCount() > 1) SlotAround(path, &outline);
    if (mirror.GetCount() > 1) SlotAround(mirror, &mirroredOutline);
}

// Picks the outline itself within the tolerance, not the area inside the slot. The search covers
// the main outline, including a joined mirror half, but not a separate mirrored slot.
int CGLaserTemplate::HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) {
    if (!HasSize(size)) return 0;
    if (IsBoundsStale(size)) Rebuild(size);
    const CPointList& outline = m_Outlines[Slot(size)];
    if (outline.GetCount() <= 2) return 0;
    CPoint snapped;
    double d = 0.0;
    POSITION s = nullptr, v = nullptr, e = nullptr;
    if (!LocateOnClosedPolyline(outline, tol, x, y, snapped, d, s, v, e)) return 0;
    if (nearest) *nearest = snapped;
    if (distance) *distance = d;
    return 1;
}

// ---- output -----------------------------------------------------------------------------------------

void CGLaserTemplate::Draw(CDC* dc, const CPlacement& placement, int size, const CViewTransform& view) {
    const CGPattern* piece = GetPattern();
    // A shadow piece uses the shadow colour; without a piece the normal colour applies.
    DrawWithColor(dc, placement, size, piece && piece->IsShadow() ? g_ShadowColor : g_LaserTemplateColor, view);
}

void CGLaserTemplate::DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                                    const CViewTransform& view) {
    if (!HasSize(size)) return;
    if (IsBoundsStale(size)) Rebuild(size);
    const std::size_t s = Slot(size);
    // Conversion is repeated only when the kept screen lists don't match this view and placement;
    // otherwise a redraw uses them directly.
    if (!ScreenValid(size, view, placement)) {
        int converted = 0;
        const auto convert = [&](const CPointList& model, CDPointList* screen) {
            // Emptying comes before the length test, so an outline too short to draw also clears
            // its former screen points.
            screen->RemoveAll();
            if (model.GetCount() <= 2) return;
            *screen = view.ModelToScreenD(model, placement);
            ++converted;
        };
        convert(m_Outlines[s], &m_ScreenOutlines[s]);
        convert(m_MirroredOutlines[s], &m_ScreenMirroredOutlines[s]);
        KeepScreen(size, view, placement, converted);
    }
    for (const CDPointList* screen : {&m_ScreenOutlines[s], &m_ScreenMirroredOutlines[s]})
        if (screen->GetCount() > 2) DrawClosedPolyline(dc, *screen, 0, g_LineThickness + 1.0f, colour);
}

// The cutting pass cuts the slot; a single pass cuts it when the device has
// a knife and draws it otherwise; any other pass leaves it.
void CGLaserTemplate::PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                                    const CViewTransform& view) {
    if (!job || !HasSize(size)) return;
    // Plotting works from the model outlines and leaves the screen lists alone.
    if (IsBoundsStale(size)) Rebuild(size);
    const double width = g_PlotLineWidth / 10000.0;
    if (g_PlotPass == 1 || (g_PlotPass == 0 && job->HasCutter())) {
        job->SetKnife(1, 0, width, 3.0);
    } else if (g_PlotPass == 0) {
        job->SetPen(1, 0, width, 3.0);
        job->SetPenColor(1, colour);
    } else {
        return;
    }
    for (const CPointList* outline : {&m_Outlines[Slot(size)], &m_MirroredOutlines[Slot(size)]})
        if (outline->GetCount() > 2) PlotClosedPointList(job, placement.Turn(*outline), view);
}

// ---- stored forms -----------------------------------------------------------------------------------

int CGLaserTemplate::Load(CArchive& ar) {
    // The three values and then the ranges must be read in the order Store writes them; the base
    // part that Store writes first is not read here.
    const int width = ReadModelValue(ar);
    const int startExtension = ReadModelValue(ar);
    const int endExtension = ReadModelValue(ar);
    LoadRanges(ar);
    // LoadRanges has already filled m_Ranges, and SetParams sets that same member again. The
    // separate list keeps its argument distinct from the member being replaced.
    const CGCurveRangeList ranges = m_Ranges;
    SetParams(ranges, width, startExtension, endExtension);
    return 1;
}

int CGLaserTemplate::Store(CArchive& ar) {
    CGPPrimitive::Store(ar);
    WriteModelValues(ar, {m_nWidth, m_nStartExtension, m_nEndExtension});
    StoreRanges(ar);
    return 1;
}

// Written as an assistant curve carrying the closed slot outline; the
// mirrored slot is not written.
int CGLaserTemplate::StoreSize(int size, CArchive& ar, int mirrored) {
    CPointList outline;
    GetOutline(size, &outline);
    // The outline is kept without a repeated first point, so it is closed here: 8 points are
    // stored as 9. The count written below includes the extra one.
    if (!outline.IsEmpty()) outline.AddTail(outline.GetHead());
    CPoint a, b;
    // If a mirrored record is asked for but the size has no axis, the outline is written
    // unmirrored.
    if (mirrored && AxisIn(size, &a, &b)) {
        CPointList image;
        MirrorPointList2P(outline, a, b, image);
        outline = image;
    }
    const int u = UnitsPerMM();
    // An empty outline still writes a complete record with a point count of 0, so the layout is
    // the same in every case.
    ar << static_cast<int>(PK_ASSISTANT_CURVE) << 0 << 1 << 1 << 0 << outline.GetCount();
    for (const CPoint& p : outline) WritePoint(ar, p);
    ar << 0 << 2 << 5 * u << 3 * u << 0 << 0;
    return 1;
}

// ---- copies and scaling -------------------------------------------------------------------------------

void CGLaserTemplate::CopyFrom(const CGPPrimitive* other) {
    const auto* source = dynamic_cast<const CGLaserTemplate*>(other);
    // A source of any other class leaves this template unchanged.
    if (!source) return;
    m_nWidth = source->m_nWidth;
    m_nStartExtension = source->m_nStartExtension;
    m_nEndExtension = source->m_nEndExtension;
    CopyRangesFrom(*source);
}

CGPPrimitive* CGLaserTemplate::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    CGPattern* piece = GetPattern();
    if (!piece) return nullptr;
    // A stretch may only name what the run has copied: anything else belongs
    // to the source's owner, which the copy may outlive. A slot with no path
    // left is no slot.
    CGCurveRangeList ranges = DuplicateMappedRanges(sources, copies, flag);
    if (ranges.empty()) return nullptr;
    auto* copy = new CGLaserTemplate(piece);
    // The parameters are set before the piece receives the copy, so it is never added without its
    // ranges. The caller gets a pointer to the object just handed to the piece.
    copy->SetParams(ranges, m_nWidth, m_nStartExtension, m_nEndExtension);
    piece->AddPrimitive(copy);
    return copy;
}

void CGLaserTemplate::Scale(double factor) {
    // Only the three lengths are scaled: a factor of 2 turns 30, 10, 0 into 60, 20, 0. The path
    // follows the piece's curves and is read again when the sizes are rebuilt.
    for (int* v : {&m_nWidth, &m_nStartExtension, &m_nEndExtension}) *v = RoundClamp(*v * factor);
    SetModified(-1);
}

void RegisterLaserTemplateKind() {
    CPrimitiveFactory::Instance().Register(PK_LASER_TEMPLATE, 0, [](CGPattern* piece, int) -> CGPPrimitive* {
        return new CGLaserTemplate(piece);
    });
}

namespace {
// The constant exists for its initialiser: the comma expression calls the registration during
// static initialisation and then yields true.
const bool g_laserTemplateKindRegistered = (RegisterLaserTemplateKind(), true);
}  // namespace
