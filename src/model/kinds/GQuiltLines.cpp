// Quilting lines: parameters and ranges, per-size arrays, hit test, drawing
// from the screen cache with the mirrored half, plotting by pen type, the
// stored forms, copies and scaling. The generator is in GQuiltLinesBuild.cpp.
#include "model/kinds/GQuiltLines.h"

#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewDraw.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GElementList.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/file/StoredRefs.h"
#include "model/piece/GPattern.h"
#include "model/piece/SizeSlots.h"
#include "platform/Rounding.h"
#include "settings/PlotSettings.h"
#include "settings/ViewSettings.h"

// The three arrays run parallel and share one index per size: the region's outline, the generated
// lines in model units and their screen form. InsertSize and RemoveSize have to keep them so.
CGQuiltLines::CGQuiltLines(CGPattern* piece) : CGRangePrimitive(PK_QUILT_LINES, piece) {
    const auto n = static_cast<std::size_t>(GetSizeSlotCount());
    m_Outlines.resize(n);
    m_Lines.resize(n);
    m_ScreenLines.resize(n);
}

void CGQuiltLines::SetParams(const CQuiltParams& params, const CGCurveRangeList& ranges) {
    m_Params = params;
    // Load and Clone both follow this call with SetModified(-1), so that the lines are generated
    // again from the new values.
    AdoptRanges(ranges);
}

// Either output may be null when only the other is wanted.
void CGQuiltLines::GetParams(CQuiltParams* params, CGCurveRangeList* ranges) const {
    if (params) *params = m_Params;
    if (ranges) GetRanges(ranges);
}

// The caller receives a copy of the lines, regenerated first if the size was stale. The list is
// emptied before the size is tested, so a size that does not exist gives an empty list and not old
// content.
void CGQuiltLines::GetLines(int size, CGPolyPartList* out) {
    out->RemoveAll();
    if (!HasSize(size)) return;
    if (IsBoundsStale(size)) Rebuild(size);
    out->Copy(m_Lines[Slot(size)]);
}

void CGQuiltLines::GetOutline(int size, CPointList* out) {
    out->RemoveAll();
    if (!HasSize(size)) return;
    if (IsBoundsStale(size)) Rebuild(size);
    *out = m_Outlines[Slot(size)];
}

void CGQuiltLines::InsertSize(int index) {
    CGRangePrimitive::InsertSize(index);
    // Outline, lines and screen lines shift together with the base class; a missed array would
    // show one size with the lines of another.
    InsertSizeSlot(m_Outlines, index);
    InsertSizeSlot(m_Lines, index);
    InsertSizeSlot(m_ScreenLines, index);
}

void CGQuiltLines::RemoveSize(int index) {
    CGRangePrimitive::RemoveSize(index);
    RemoveSizeSlot(m_Outlines, index);
    RemoveSizeSlot(m_Lines, index);
    RemoveSizeSlot(m_ScreenLines, index);
}

// Inside the region or on its outline; nothing is written out.
int CGQuiltLines::HitTest(int size, int x, int y, double, CPoint*, double*) {
    if (!HasSize(size)) return 0;
    if (IsBoundsStale(size)) Rebuild(size);
    // The test needs no line to be near: a point between two quilting lines hits as long as it
    // lies in the outline. The mirrored half that DrawWithColor adds is not worked out here.
    return IsPointInPolygonOrOn(x, y, m_Outlines[Slot(size)]);
}

// ---- output -----------------------------------------------------------------------------------------

void CGQuiltLines::DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                                 const CViewTransform& view) {
    if (!HasSize(size)) return;
    // The rebuild comes before the visibility test, so a stale size is brought up to date even
    // while the lines are hidden.
    if (IsBoundsStale(size)) Rebuild(size);
    if (!g_ShowQuiltLines) return;
    CGPolyPartDList& screen = m_ScreenLines[Slot(size)];
    // The screen form is made again when it no longer fits this view and placement; otherwise
    // repeated drawing skips the conversion. Points are kept as doubles, so they are not rounded
    // to whole pixels before drawing.
    if (!ScreenValid(size, view, placement)) {
        screen.RemoveAll();
        for (const CGPolyPart& line : m_Lines[Slot(size)])
            screen.AddTail(CGPolyPartD{line.m_nType, view.ModelToScreenD(line.m_points, placement)});
        // Without this call the next ScreenValid would have no record of the view and placement
        // that the points were made for.
        KeepScreen(size, view, placement, screen.GetCount());
    }
    const float width = g_LineThickness + 1.0f;
    for (const CGPolyPartD& line : screen) DrawPolyline(dc, line.m_points, line.m_nType, width, colour);
    CPoint a, b;
    // A piece without an axis in this size is finished after its own half.
    if (!AxisIn(size, &a, &b)) return;
    // The axis goes through the same view and placement as the lines, so the mirroring can work
    // directly on the cached screen points. The cache itself holds only the unmirrored half.
    const CDPoint sa = view.ModelToScreenD(a, placement), sb = view.ModelToScreenD(b, placement);
    double la = 0.0, lb = 0.0, lc = 0.0;
    LineCoefficientsD(sa.x, sa.y, sb.x, sb.y, la, lb, lc);
    for (const CGPolyPartD& line : screen) {
        CDPointList mirrored;
        MirrorDPointList(line.m_points, la, lb, lc, mirrored);
        DrawPolyline(dc, mirrored, line.m_nType, width, colour);
    }
}

void CGQuiltLines::PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                                 const CViewTransform& view) {
    if (!job || !HasSize(size)) return;
    if (IsBoundsStale(size)) Rebuild(size);
    if (!g_ShowQuiltLines) return;
    job->SetPenColor(1, colour);
    CPoint a, b;
    // The axis is looked up only when whole pieces are plotted. Its points a and b are read in the
    // second pass alone, which runs only if AxisIn succeeded.
    const bool mirror = g_PlotSymmetricWhole && AxisIn(size, &a, &b);
    // The first pass plots the lines as generated, the second their mirror images.
    for (int pass = 0; pass < (mirror ? 2 : 1); ++pass) {
        for (const CGPolyPart& line : m_Lines[Slot(size)]) {
            // Dash lengths below a millimetre plot as one millimetre.
            job->SetPen(1, line.m_nType, g_PlotLineWidth / 10000.0, PlotPatternLengthMM(line.m_nType));
            CPointList points = line.m_points;
            // Mirroring is done in piece coordinates, before placement.Turn, because a and b are
            // not turned either.
            if (pass == 1) MirrorPointList2P(line.m_points, a, b, points);
            PlotPointList(job, placement.Turn(points), view);
        }
    }
}

// ---- stored forms -----------------------------------------------------------------------------------

int CGQuiltLines::Load(CArchive& ar) {
    CQuiltParams v;
    // The reading order has to match Store field by field: three pattern numbers, four model
    // values, two reference numbers, two angles, the spacing, the seam flag and then the ranges.
    v.straightPattern = ReadInt32(ar);
    v.curvePattern = ReadInt32(ar);
    v.crossing = ReadInt32(ar);
    v.offsetA = ReadModelValue(ar);
    v.offsetB = ReadModelValue(ar);
    v.curvePeriod = ReadModelValue(ar);
    v.curveHeight = ReadModelValue(ar);
    // The reference points are held as numbers at this stage; ResolveRefs turns them into
    // pointers.
    m_nStoredRef1 = ReadInt32(ar);
    m_nStoredRef2 = ReadInt32(ar);
    // Kept as read, so the file is written back as it was; an angle that is
    // no number gives no lines.
    v.directionAngle = ReadDouble(ar);
    v.crossingAngle = ReadDouble(ar);
    v.spacing = ReadModelValue(ar);
    v.extendToSeam = ReadInt32(ar);
    LoadRanges(ar);
    // A separate copy is passed on, so the argument stays whole while AdoptRanges works on the
    // member it was taken from.
    const CGCurveRangeList ranges = m_Ranges;
    SetParams(v, ranges);
    SetModified(-1);
    return 1;
}

int CGQuiltLines::Store(CArchive& ar) {
    CGPPrimitive::Store(ar);
    const CQuiltParams& v = m_Params;
    ar << v.straightPattern << v.curvePattern << v.crossing;
    WriteModelValues(ar, {v.offsetA, v.offsetB, v.curvePeriod, v.curveHeight});
    // References go out as element numbers, the form in which Load takes them into m_nStoredRef1
    // and m_nStoredRef2.
    ar << StoredElementNumber(v.ref1) << StoredElementNumber(v.ref2);
    ar << v.directionAngle << v.crossingAngle;
    WriteModelValue(ar, v.spacing);
    ar << v.extendToSeam;
    StoreRanges(ar);
    return 1;
}

int CGQuiltLines::StoreSize(int size, CArchive& ar, int mirrored) {
    CGPPrimitive::StoreSize(size, ar, mirrored);
    if (!HasSize(size)) {
        // A zero line count stands for a size that does not exist, so a reader still finds a count
        // in its place.
        ar << 0;
        return 1;
    }
    if (IsBoundsStale(size)) Rebuild(size);
    CPoint a, b;
    // Asking for the mirrored form on a piece without an axis writes the lines unmirrored.
    const bool mirror = mirrored && AxisIn(size, &a, &b);
    const CGPolyPartList& lines = m_Lines[Slot(size)];
    ar << lines.GetCount();
    for (const CGPolyPart& line : lines) {
        CPointList points = line.m_points;
        if (mirror) MirrorPointList2P(line.m_points, a, b, points);
        // Each line carries its type and point count ahead of its points, so a reader knows how
        // many points follow.
        ar << line.m_nType << points.GetCount();
        for (const CPoint& p : points) WritePoint(ar, p);
    }
    return 1;
}

void CGQuiltLines::ResolveRefs() {
    const CGPattern* piece = GetPattern();
    // Both numbers must have been set by Load or CopyFrom before this runs; the base class then
    // resolves the ranges.
    m_Params.ref1 = StoredPointAt(piece, m_nStoredRef1);
    m_Params.ref2 = StoredPointAt(piece, m_nStoredRef2);
    CGRangePrimitive::ResolveRefs();
}

// ---- copies and scaling -------------------------------------------------------------------------------

void CGQuiltLines::CopyFrom(const CGPPrimitive* other) {
    const auto* source = dynamic_cast<const CGQuiltLines*>(other);
    if (!source) return;
    m_Params = source->m_Params;
    // The numbers come from the source's live pointers, not from its stored numbers, which may
    // date from an earlier load.
    m_nStoredRef1 = StoredElementNumber(source->m_Params.ref1);
    m_nStoredRef2 = StoredElementNumber(source->m_Params.ref2);
    // The copied pointers refer to the source's points. They are cleared so that none is used
    // before ResolveRefs binds the numbers in this object's own piece.
    m_Params.ref1 = m_Params.ref2 = nullptr;
    CopyRangesFrom(*source);
}

CGPPrimitive* CGQuiltLines::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    CGPattern* piece = GetPattern();
    if (!piece) return nullptr;
    // Both references are tested before the ranges or points are duplicated here, so a refusal at
    // this step makes no new quilting object.
    if (!CloneRunHolds(sources, copies, flag, m_Params.ref1) || !CloneRunHolds(sources, copies, flag, m_Params.ref2))
        return nullptr;
    CGCurveRangeList ranges = DuplicateMappedRanges(sources, copies, flag);
    // Without ranges there is no region to fill, so no copy is made.
    if (ranges.empty()) return nullptr;
    // A reference that is not set stays null in the copy.
    const auto dup = [&](CGDPPoint* p) { return p ? dynamic_cast<CGDPPoint*>(p->Clone(sources, copies, flag)) : nullptr; };
    CQuiltParams v = m_Params;
    v.ref1 = dup(m_Params.ref1);
    v.ref2 = dup(m_Params.ref2);
    auto* copy = new CGQuiltLines(piece);
    copy->SetParams(v, ranges);
    copy->SetModified(-1);
    piece->AddPrimitive(copy);
    return copy;
}

void CGQuiltLines::Scale(double factor) {
    // Only lengths are scaled. The angles, the pattern numbers and the seam flag keep their
    // values: a spacing of 200 scaled by 1.5 becomes 300, while the direction stays as it was.
    for (int* v : {&m_Params.offsetA, &m_Params.offsetB, &m_Params.curvePeriod, &m_Params.curveHeight,
                   &m_Params.spacing})
        *v = RoundClamp(*v * factor);
    SetModified(-1);
}

void RegisterQuiltLinesKind() {
    CPrimitiveFactory::Instance().Register(PK_QUILT_LINES, 0,
                                           [](CGPattern* piece, int) -> CGPPrimitive* { return new CGQuiltLines(piece); });
}

namespace {
// Exists for its initialiser, which enters the kind in the factory during static initialisation.
const bool g_quiltLinesKindRegistered = (RegisterQuiltLinesKind(), true);
}  // namespace
