// The pleat base: notch and slash values, borders, leg points, pleat line and
// lengths, the link to the seam-line copy, the helpers both families place,
// draw and plot with, the fold gap, and the stored forms.
#include "model/kinds/BorderFold.h"
#include "model/kinds/GDartPleat.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPCurve.h"
#include "geometry/GeomConst.h"
#include "model/file/StoredRefs.h"
#include "model/piece/GPattern.h"
#include "model/piece/SizeSlots.h"
#include "settings/PlotSettings.h"

#include <algorithm>
#include <cmath>

namespace {
// Files before 103 kept no pleat line and no lengths.
constexpr int kVersionPleatLine = 103;

// The order is relied on in several places: the constructor lists the element kinds in it, loops
// run from LINE_START1 to LINE_END2 for the four leg points, and the stored form writes the five
// numbers in this sequence. Reordering would change how existing files are read.
enum { LINE_START1, LINE_END1, LINE_START2, LINE_END2, PLEAT_LINE };

}  // namespace

// The lengths get one entry per size slot at the time of construction, so the sizes must be known
// before a pleat is made. The initial 0 stands for a pleat that is not cut short.
CGPleat::CGPleat(int kind, CGPattern* piece, int subKind, int endsInside)
    : CGPPrimitive(kind, piece), m_nSubKind(subKind), m_nEndsInside(endsInside),
      m_elements({DP_POINT, DP_POINT, DP_POINT, DP_POINT, DP_LINE}, 4),
      m_lengths(static_cast<std::size_t>(GetSizeSlotCount()), 0) {}

// Tolerances and minimum widths in this class are multiples of this value, so a pleat without a
// style still needs the default.
int CGPleat::UnitsPerMM() const {
    const CGStyle* style = GetStyle();
    return style ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

// ---- values ---------------------------------------------------------------------------------

void CGPleat::SetNotches(int command, int type, int depth, int width) {
    m_notch = CLegNotch{command, type, depth, width};
    SetModified(-1);
}

void CGPleat::GetNotches(int* command, int* type, int* depth, int* width) const {
    *command = m_notch.command;
    *type = m_notch.type;
    *depth = m_notch.depth;
    *width = m_notch.width;
}

void CGPleat::SetLineAttributes(int interval, int count, int start) {
    m_nSlashInterval = interval;
    m_nSlashCount = count;
    m_nSlashStart = start;
    SetModified(-1);
}

void CGPleat::GetLineAttributes(int* interval, int* count, int* start) const {
    *interval = m_nSlashInterval;
    *count = m_nSlashCount;
    *start = m_nSlashStart;
}

void CGPleat::SetParams(const CPleatParams& params) {
    m_pFirstBorder = params.firstBorder;
    m_pSecondBorder = params.secondBorder;
    m_elements.Set(LINE_START1, params.lineStart1);
    m_elements.Set(LINE_END1, params.lineEnd1);
    m_elements.Set(LINE_START2, params.lineStart2);
    m_elements.Set(LINE_END2, params.lineEnd2);
    m_elements.Set(PLEAT_LINE, params.pleatLine);
    // One length per size whatever the caller hands in.
    for (std::size_t i = 0; i < m_lengths.size(); ++i) m_lengths[i] = i < params.lengths.size() ? params.lengths[i] : 0;
    // The fold side is kept for knife pleats; for the other sub kinds whatever the caller passes
    // is replaced by 0.
    m_nFoldToOtherSide = m_nSubKind == PLEAT_KNIFE ? params.foldToOtherSide : 0;
    m_nHidden = params.hidden;
    SetModified(-1);
}

// Works on a copy, so the caller's own lengths are neither used nor changed.
void CGPleat::SetParamsUniform(const CPleatParams& params, int length) {
    CPleatParams uniform = params;
    uniform.lengths.assign(m_lengths.size(), length);
    SetParams(uniform);
}

void CGPleat::GetParams(CPleatParams* params) const {
    params->firstBorder = m_pFirstBorder;
    params->secondBorder = m_pSecondBorder;
    params->lineStart1 = m_elements.Point(LINE_START1);
    params->lineEnd1 = m_elements.Point(LINE_END1);
    params->lineStart2 = m_elements.Point(LINE_START2);
    params->lineEnd2 = m_elements.Point(LINE_END2);
    params->pleatLine = m_elements.Line(PLEAT_LINE);
    params->lengths = m_lengths;
    params->foldToOtherSide = m_nFoldToOtherSide;
    params->hidden = m_nHidden;
}

CGDPLine* CGPleat::GetPleatLine() const { return m_elements.Line(PLEAT_LINE); }

// A size out of range returns 0, the same answer as for a pleat at its full length.
int CGPleat::GetPleatLength(int size) const { return HasSize(size) ? m_lengths[static_cast<std::size_t>(size)] : 0; }

// The first border and the four leg points are required. The second border and the pleat line may
// be missing, and the code that uses them copes with that.
int CGPleat::HasRequiredRefs() const {
    if (!m_pFirstBorder) return 0;
    for (int i = LINE_START1; i <= LINE_END2; ++i)
        if (!m_elements.Get(i)) return 0;
    return 1;
}

// ---- geometry helpers ----------------------------------------------------------------------

bool CGPleat::LegPoints(int size, CPoint* p1, CPoint* p2, CPoint* p3, CPoint* p4) const {
    // The pointers stand in the order of the element slots: start and end of the first leg, then
    // start and end of the second. If a later point is missing, earlier outputs have already been
    // written, so callers must discard them all on false.
    CPoint* out[] = {p1, p2, p3, p4};
    for (int i = LINE_START1; i <= LINE_END2; ++i) {
        const CGDPPoint* p = m_elements.Point(i);
        if (!p || size < 0 || size >= p->GetPosCount()) return false;
        *out[i] = p->GetPos(size);
    }
    return true;
}

// Both ends must be no more than 1 mm wide. With 100 units per millimetre, widths of 80 and 90 are
// too narrow, while 80 and 250 still make a pleat. A missing leg point counts as too narrow, which
// keeps such a pleat from being drawn or plotted.
bool CGPleat::IsTooNarrow(int size) const {
    CPoint P1, P2, P3, P4;
    if (!LegPoints(size, &P1, &P2, &P3, &P4)) return true;
    const int u = UnitsPerMM();
    return PointDistance(P1, P3) <= u && PointDistance(P2, P4) <= u;
}

// Gives the pleat line running from the first leg's start towards its end, whichever way it was
// drawn. Without a usable line the straight leg P1 to P2 stands in, and without leg points the
// list is empty.
void CGPleat::OrientedPleatLine(int size, CPointList* out) const {
    out->RemoveAll();
    CPoint P1, P2, P3, P4;
    if (!LegPoints(size, &P1, &P2, &P3, &P4)) return;
    if (CGDPLine* line = GetPleatLine()) line->BuildSizePolyline(size, out);
    if (out->GetCount() < 2) {
        *out = CPointList{P1, P2};
        return;
    }
    // With P1 at (0,0), P2 at (0,500) and the head at (0,490), the distances are 490 and 10, so
    // the line is reversed.
    if (PointDistance(P1, out->GetHead()) > PointDistance(P2, out->GetHead())) ReversePointList(*out, *out);
}

void CGPleat::LineBetween(const CPointList& course, CPoint a, CPoint b, CPointList* out) {
    if (course.GetCount() < 2) {
        *out = CPointList{a, b};
        return;
    }
    // First the whole course is shifted until its head lies on a, then it is stretched until its
    // tail lies on b. The course (0,0) to (100,0) placed between (10,20) and (210,20) is shifted
    // to end at (110,20), and the stretch takes that end to (210,20).
    OffsetPointList(course, a.x - course.GetHead().x, a.y - course.GetHead().y, *out);
    if (out->GetTail() == a) return;  // a closed course: nothing to stretch along
    MapPolylineStretch(a, out->GetTail(), b, *out, *out);
}

void CGPleat::SlashPointsFrom(CPoint q0, CPoint q1, CPointList* points) const {
    points->RemoveAll();
    const double dx = static_cast<double>(q1.x) - q0.x, dy = static_cast<double>(q1.y) - q0.y;
    const double len = std::hypot(dx, dy);
    if (!(len > 0.0)) return;
    // The interval is the distance square to the slashes, which cross the line at an angle, so the
    // step along the line is longer. At an angle of 30 degrees, for instance, an interval of 100
    // would need steps of 200.
    const double q = m_nSlashInterval / std::sin(kPleatSlashAngle);
    // The cap bounds the work for an excessive stored count, and a count of zero or less leaves
    // the list empty.
    const int count = std::min(m_nSlashCount, kMaxPleatSlashes);
    // Each point is reckoned from q1 and not from the one before, so rounding errors do not add up
    // along the row. The first slash lies on q1 itself.
    for (int i = 0; i < count; ++i) points->AddTail(PlusRounded(q1, dx / len * i * q, dy / len * i * q));
}

void CGPleat::SlashPoints(const CPointList& line, int start, CPointList* points, CPoint* q0, CPoint* q1) const {
    points->RemoveAll();
    if (line.IsEmpty()) return;
    const int u = UnitsPerMM();
    const CPoint head = line.GetHead();
    // q0 lies 1 mm ahead of q1 along the line, and the two together give the direction of the row.
    // For a start of 0 that puts q0 before the head, which is why the line is treated as extended
    // beyond its ends. If either point cannot be found, the list stays empty.
    if (!PointAtDistanceOnOpenExtend(u, line, head.x, head.y, static_cast<double>(start) - u, *q0) ||
        !PointAtDistanceOnOpenExtend(u, line, head.x, head.y, start, *q1))
        return;
    SlashPointsFrom(*q0, *q1, points);
}

namespace {
// Moves the point onto the outline, closed already, along the line from the
// from point through it.
void SnapOntoClosed(const CPointList& closed, CPoint from, CPoint& point) {
    // Equal points give no direction to move along, so the point stays where it is.
    if (from == point) return;
    CPointList hits;
    int d = 0;
    // The ray from the fixed point is tried first, and the full line through both points when the
    // ray finds nothing. Of the crossings the one nearest to the point's present place is taken;
    // with none at all the point is left alone.
    if (IntersectRayPolyline(from.x, from.y, point.x, point.y, closed, hits) > 0 ||
        IntersectLine2PPolyline(from.x, from.y, point.x, point.y, closed, hits) > 0)
        point = NearestPointInList(point.x, point.y, hits, d);
}
}  // namespace

void CGPleat::SnapToOutline(const CPointList& outline, CPoint from, CPoint& point) {
    SnapPointsToOutline(outline, {{from, &point}});
}

void CGPleat::SnapPointsToOutline(const CPointList& outline,
                                  std::initializer_list<std::pair<CPoint, CPoint*>> moves) {
    // Fewer than three points enclose nothing to snap to.
    if (outline.GetCount() < 3) return;
    // Repeating the head at the tail lets the segment from the last point to the first be hit too.
    // The copy is made once for the whole batch of moves, and the caller's outline is not altered.
    CPointList closed = outline;
    closed.AddTail(closed.GetHead());
    for (const auto& [from, point] : moves) SnapOntoClosed(closed, from, *point);
}

int CGPleat::FindSlashStart(const CPointList& line, int distance, double degrees, const CPointList& polygon,
                            CPoint* out) const {
    if (line.IsEmpty()) return 0;
    const int u = UnitsPerMM();
    const CPoint head = line.GetHead();
    CPoint q0, q1;
    if (!PointAtDistanceOnOpenExtend(u, line, head.x, head.y, static_cast<double>(distance) - u, q0) ||
        !PointAtDistanceOnOpenExtend(u, line, head.x, head.y, distance, q1))
        return 0;
    const double radians = degrees / 180.0 * kPi;
    // q1 is turned about q0 to aim the search line: 90 degrees gives sine 1 and cosine 0, a line
    // square to the pleat line at q0. Both points have whole coordinates, so they are compared
    // afterwards in case the turn left no direction.
    RotatePointInPlace(q1, q0, std::sin(radians), std::cos(radians));
    if (q1 == q0) return 0;
    double a = 0.0, b = 0.0, c = 0.0;
    GetLineCoefficients(q0, q1, a, b, c);
    CPointList hits;
    // The full line is intersected, so a crossing on either side of q0 counts, and the first one
    // listed is used. On failure out is not written.
    if (IntersectLinePolyline(a, b, c, polygon, hits) == 0) return 0;
    *out = hits.GetHead();
    return 1;
}

bool CGPleat::ComputeNotchPoints(CPoint mouth, CPoint inward, CPoint out[6]) const {
    return LegNotchPoints(m_notch, mouth, inward, out);
}

void CGPleat::DrawNotches(const CItemView& view, int style, CPoint start, CPoint end, const CMirrorLine& mirror,
                          int farEnd) const {
    DrawLegNotch(view, style, m_notch, start, end, mirror);
    // The far end gets a notch when the pleat runs through to another border and is not cut short
    // in this size. Start and end change places, so this notch points back into the piece.
    if (m_nEndsInside == 0 && farEnd) DrawLegNotch(view, style, m_notch, end, start, mirror);
}

void CGPleat::PlotNotches(const CItemPlot& plot, CPoint start, CPoint end, const CMirrorLine& mirror,
                          int farEnd) const {
    PlotLegNotch(plot, m_notch, start, end, mirror);
    if (m_nEndsInside == 0 && farEnd) PlotLegNotch(plot, m_notch, end, start, mirror);
}

void CGPleat::DrawPleatLine(const CItemView& view, const CPointList& line, const CMirrorLine& mirror,
                            int style) const {
    if (line.GetCount() < 2) return;
    DrawItemLine(view, line, style);
    if (mirror.on) DrawItemLine(view, mirror.Mirror(line), style);
}

void CGPleat::PlotPleatLine(const CItemPlot& plot, const CPointList& line, const CMirrorLine& mirror) const {
    if (line.GetCount() < 2) return;
    PlotItemLine(plot, line);
    // The mirror image is plotted on request, unlike on the screen, where DrawPleatLine shows it
    // whenever there is an axis.
    if (mirror.on && g_PlotSymmetricWhole) PlotItemLine(plot, mirror.Mirror(line));
}

double CGPleat::PleatDashMM() const {
    // A setting of 30000 gives dashes of 3 mm; 5000 would give 0.5 mm and is raised to 1 mm.
    const double dash = g_PlotDashLength1 / 10000.0;
    return dash < 1.0 ? 1.0 : dash;
}

POSITION CGPleat::OpenFoldGap(CPointList& ring, CPoint a, CPoint b) const {
    const int u = UnitsPerMM();
    // The work is done on a copy, so each early return can decide whether the ring takes over the
    // nodes found or added so far. Null means that no gap was opened, not that the ring is
    // unchanged.
    CPointList work = ring;
    POSITION na = LocateFoldNode(work, a, 0.1 * u);
    if (!na) return nullptr;
    POSITION nb = LocateFoldNode(work, b, 0.1 * u);
    if (!nb || PointDistance(a, b) < u) {
        ring.Swap(work);  // a leg point found on a segment stays: it lies on the outline
        return nullptr;
    }
    // Legs met the other way round would cut away nearly all of the outline.
    if (!IsShortWayForward(work, na, nb)) return nullptr;
    // The cut runs forward from na to nb, so the order of a and b must follow the direction of the
    // ring; the test above has just confirmed it.
    OpenGapForward(work, na, nb);
    // Swapping hands over the nodes themselves, so na remains a position in ring. After a plain
    // copy it would still belong to work.
    ring.Swap(work);
    return na;
}

// Keeps the part from the head up to the given distance. The shortened line is built separately,
// so if the distance is not found on the line or the cut fails, the line remains whole.
void CGPleat::CutAtDistance(CPointList& line, double distance) const {
    if (line.IsEmpty()) return;
    const int u = UnitsPerMM();
    CPoint at;
    CPointList part;
    if (PointAtDistanceOnOpen(u, line, line.GetHead().x, line.GetHead().y, distance, at) &&
        PolylineStartToPoint(u, line, at.x, at.y, part))
        line = part;
}

void CGPleat::CutAtSegment(CPointList& line, CPoint a, CPoint b) const {
    CPointList hits, part;
    // No crossing leaves the line whole; otherwise it ends at the first crossing listed.
    if (IntersectSegmentPolyline(a.x, a.y, b.x, b.y, line, hits) == 0) return;
    if (PolylineStartToPoint(UnitsPerMM(), line, hits.GetHead().x, hits.GetHead().y, part)) line = part;
}

void CGPleat::SlashesAcross(const CPointList& points, CPoint d0, CPoint d1, const CPointList& from,
                            const CPointList& to, CSlashList* out) {
    out->RemoveAll();
    double a = 0.0, b = 0.0, c = 0.0;
    GetLineCoefficients(d0, d1, a, b, c);
    // Equal points d0 and d1 give no direction, and the list stays empty.
    if (a == 0.0 && b == 0.0) return;
    for (const CPoint& p : points) {
        // Keeping a and b and choosing a new constant gives the parallel through p. With a = 1, b
        // = 1 and p = (3,4) the constant is -7, and 3 + 4 - 7 is 0.
        const double through = -a * p.x - b * p.y;
        CPointList h1, h2;
        // A slash needs a crossing with both lines, so a point whose parallel misses one of them
        // gets none.
        if (IntersectLinePolyline(a, b, through, from, h1) > 0 && IntersectLinePolyline(a, b, through, to, h2) > 0)
            out->AddTail(CSlash{h1.GetHead(), h2.GetHead()});
    }
}

// ---- drawing and plotting --------------------------------------------------------------------

void CGPleat::DrawSize(const CItemView& view, int size) {
    // Length 0 means the pleat reaches its far end, where a second notch may then belong.
    const int farEnd = GetPleatLength(size) == 0;
    const int f1 = m_pFirstBorder ? m_pFirstBorder->GetDrawFlags() : 0;
    const int f2 = m_pSecondBorder ? m_pSecondBorder->GetDrawFlags() : 0;
    const CMirrorLine mirror = PieceMirrorLine(GetPattern(), size);
    CPleatLayout layout;
    GetLayout(size, 0, &layout);
    for (const CPleatLine& line : layout.lines) {
        DrawPleatLine(view, *line.points, mirror, line.style);
        if (line.notched && (f1 & 6)) DrawNotches(view, 0, line.start, line.end, mirror, farEnd);
    }
    for (const CSlashList* slashes : layout.slashes)
        for (const CSlash& slash : *slashes) DrawSlash(view, slash, mirror);
    // The second layout is built just when a border asks for it, which spares the work on most
    // redraws of a pleat without cut notches. From that layout the notches alone are drawn, in a
    // style of their own.
    if (!(f1 & 1) && !(m_pSecondBorder && (f2 & 1))) return;
    CPleatLayout cut;
    GetLayout(size, 1, &cut);
    for (const CPleatLine& line : cut.lines)
        if (line.notched) DrawNotches(view, 2, line.start, line.end, mirror, farEnd);
}

void CGPleat::PlotSize(const CItemPlot& plot, int size) {
    const int farEnd = GetPleatLength(size) == 0;
    const int flags = m_pFirstBorder ? m_pFirstBorder->GetPlotFlags() : 0;
    const CMirrorLine mirror = PieceMirrorLine(GetPattern(), size);
    CPleatLayout layout;
    GetLayout(size, 0, &layout);
    // If no tool is selected the notches are skipped, since they would otherwise be plotted with
    // whatever tool was left in force.
    if (SelectBorderNotchTool(plot, flags))
        for (const CPleatLine& line : layout.lines)
            if (line.notched) PlotNotches(plot, line.start, line.end, mirror, farEnd);
    if (PlotsItemLines(m_pFirstBorder, HasSeamPartner())) {
        // The lines folded on with the solid pen, those under the folds dashed.
        SelectItemPen(plot);
        // The solid lines go first while the dashed ones are merely noted, so the pen changes once
        // for the whole group and not from line to line.
        bool dashed = false;
        for (const CPleatLine& line : layout.lines) {
            if (line.style == 0)
                PlotPleatLine(plot, *line.points, mirror);
            else
                dashed = true;
        }
        if (dashed) {
            SelectItemPenType(plot, 1, PleatDashMM());
            for (const CPleatLine& line : layout.lines)
                if (line.style != 0) PlotPleatLine(plot, *line.points, mirror);
        }
        // Returns to the solid pen, as the slashes would otherwise come out dashed after a pleat
        // with hidden folds.
        SelectItemPen(plot);
        for (const CSlashList* slashes : layout.slashes)
            for (const CSlash& slash : *slashes) PlotSlash(plot, slash, mirror);
    }
    // The flags are tested before the tool is asked for, so a border without any of these bits
    // causes no tool change at the end of the item.
    if ((flags & 7) && SelectCutNotchTool(plot, flags)) {
        CPleatLayout cut;
        GetLayout(size, 1, &cut);
        for (const CPleatLine& line : cut.lines)
            if (line.notched) PlotNotches(plot, line.start, line.end, mirror, farEnd);
    }
}

// ---- the primitive's slots ------------------------------------------------------------------

void CGPleat::InsertSize(int index) {
    // The base class and the lengths must both take the new slot, or the entries behind it would
    // belong to the wrong sizes. RemoveSize keeps them in step the same way.
    CGPPrimitive::InsertSize(index);
    InsertSizeSlot(m_lengths, index);
}

void CGPleat::RemoveSize(int index) {
    CGPPrimitive::RemoveSize(index);
    RemoveSizeSlot(m_lengths, index);
}

void CGPleat::OnPrimitiveChanged(int size, CGPPrimitive* changed) {
    if (!changed || !GetPattern()) return;
    // The legs and notches follow the borders, so a change in either one updates this pleat in the
    // same size; other primitives are ignored.
    if (changed == m_pFirstBorder || (changed == m_pSecondBorder && m_pSecondBorder != m_pFirstBorder))
        GetPattern()->UpdatePrimitiveInSize(size, this, 0);
}

void CGPleat::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    if (m_elements.Replace(oldElement, newElement)) SetModified(-1);
}

void CGPleat::GetElements(CGDPPrimitiveList* list) { m_elements.List(list); }
int CGPleat::UsesElement(const CGDPPrimitive* element) { return m_elements.Uses(element); }
void CGPleat::MarkElementsUsed() { m_elements.MarkUsed(); }
void CGPleat::RegisterWithElements() { m_elements.Register(this); }

int CGPleat::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    // A null old primitive would match a second border that is not set, so it is turned away
    // first.
    if (!oldPrimitive) return 0;
    int changed = 0;
    // Both pointers are checked without stopping at the first match, because the two borders can
    // be the same curve. The seam link is then tried as well, whatever happened here.
    for (CGPCurve** border : {&m_pFirstBorder, &m_pSecondBorder}) {
        if (*border != oldPrimitive) continue;
        *border = OutlineCurve(newPrimitive);
        changed = 1;
    }
    if (ReplaceSeamLink(this, &m_link, oldPrimitive, newPrimitive)) changed = 1;
    if (changed) SetModified(-1);
    return changed;
}

void CGPleat::GetPrimitives(CGPPrimitiveList* list) {
    list->RemoveAll();
    if (m_pFirstBorder) list->AddTail(m_pFirstBorder);
    // A curve that serves as both borders is listed once.
    if (m_pSecondBorder && m_pSecondBorder != m_pFirstBorder) list->AddTail(m_pSecondBorder);
}

int CGPleat::UsesPrimitive(const CGPPrimitive* primitive) {
    return primitive && (primitive == m_pFirstBorder || primitive == m_pSecondBorder);
}

void CGPleat::DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                            const CViewTransform& view) {
    if (!HasSize(size)) return;
    // Brings the size up to date before its width is tested and its layout is read.
    RebuildIfChanged(size);
    if (IsTooNarrow(size)) return;
    DrawSize(CItemView{dc, view, placement, colour}, size);
}

void CGPleat::PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                            const CViewTransform& view) {
    if (!HasSize(size) || !job) return;
    RebuildIfChanged(size);
    if (IsTooNarrow(size)) return;
    PlotSize(CItemPlot{job, view, placement, colour}, size);
}

namespace {
// Shared by Store and StoreSize, and read back field by field in Load, so the order must change in
// both places together. Lengths go through the model value form, while the command, type and count
// are plain integers.
void WritePleatValues(CArchive& ar, const CLegNotch& notch, int interval, int count, int start) {
    ar << static_cast<int>(notch.command) << static_cast<int>(notch.type);
    WriteModelValues(ar, {notch.depth, notch.width, interval});
    ar << static_cast<int>(count);
    WriteModelValue(ar, start);
}
}  // namespace

// Store writes the sub kind and the ends-inside value ahead of these fields, but they are not read
// here; both are constructor arguments.
int CGPleat::Load(CArchive& ar) {
    CGPPrimitive::Load(ar);
    m_notch.command = ReadInt32(ar);
    m_notch.type = ReadInt32(ar);
    m_notch.depth = ReadModelValue(ar);
    m_notch.width = ReadModelValue(ar);
    m_nSlashInterval = ReadModelValue(ar);
    m_nSlashCount = ReadInt32(ar);
    m_nSlashStart = ReadModelValue(ar);
    ReadFlags(ar);
    // The borders are stored as indexes. They become curves in ResolveRefs, so the border pointers
    // are not usable straight after loading.
    m_nBorderIndex1 = ReadInt32(ar);
    m_nBorderIndex2 = ReadInt32(ar);
    m_elements.ReadNumbers(ar, LINE_START1, 4);
    const int version = StoredVersionOf(this);
    if (version >= kVersionPleatLine) {
        // Store writes all five element numbers in one run. They are read as four and one because
        // older files end after the leg points.
        m_elements.ReadNumbers(ar, PLEAT_LINE, 1);
        // One length per size: any other count is a damaged file.
        if (ReadInt32(ar) != static_cast<int>(m_lengths.size()))
            throw CArchiveException(CArchiveException::badLength, "");
        for (int& length : m_lengths) length = ReadModelValue(ar);
    } else {
        // Older pleats ran their full length in each size, which 0 expresses. The pleat line they
        // lack is supplied by EnsureHelpers.
        std::fill(m_lengths.begin(), m_lengths.end(), 0);
    }
    ReadSeamLink(ar, this, &m_link);
    return 1;
}

int CGPleat::Store(CArchive& ar) {
    CGPPrimitive::Store(ar);
    ar << static_cast<int>(m_nSubKind) << static_cast<int>(m_nEndsInside);
    WritePleatValues(ar, m_notch, m_nSlashInterval, m_nSlashCount, m_nSlashStart);
    WriteFlags(ar);
    const CGPattern* piece = GetPattern();
    ar << static_cast<int>(StoredPrimitiveIndex(piece, m_pFirstBorder))
       << static_cast<int>(StoredPrimitiveIndex(piece, m_pSecondBorder));
    m_elements.WriteNumbers(ar, piece, LINE_START1, 5);
    ar << static_cast<int>(m_lengths.size());
    for (int length : m_lengths) WriteModelValue(ar, length);
    WriteSeamLink(ar, this, m_link);
    return 1;
}

int CGPleat::StoreSize(int size, CArchive& ar, int mirrored) {
    // Rebuilt before the base part is written, so that the stored shape belongs to the current
    // state.
    RebuildIfChanged(size);
    CGPPrimitive::StoreSize(size, ar, mirrored);
    // A through pleat cut short no longer reaches its second border.
    const int endsInside = GetPleatLength(size) != 0 ? 1 : m_nEndsInside;
    ar << static_cast<int>(m_nSubKind) << static_cast<int>(endsInside);
    WritePleatValues(ar, m_notch, m_nSlashInterval, m_nSlashCount, m_nSlashStart);
    ar << static_cast<int>(ReducedCurveNumber(m_pFirstBorder, mirrored));
    // The second border's number is present just when the value written above is 0, so a reader
    // must look at that value to know how many numbers follow.
    if (endsInside == 0) ar << static_cast<int>(ReducedCurveNumber(m_pSecondBorder, mirrored));
    WriteFlags(ar);
    const CMirrorLine line = mirrored ? PieceMirrorLine(GetPattern(), size) : CMirrorLine();
    int slots[2];
    ChooseShapeSlots(m_pFirstBorder, &slots[0], &slots[1]);
    // Both slots leave a mark in the file: 1 followed by a shape, or 0 alone. That keeps the
    // number of slots fixed for the reader.
    for (int slot : slots) {
        ar << static_cast<int>(slot ? 1 : 0);
        if (slot) WriteSizeShape(ar, size, slot == 2, line);
    }
    return 1;
}

void CGPleat::CopyFrom(const CGPPrimitive* other) {
    const auto* o = dynamic_cast<const CGPleat*>(other);
    if (!o) return;
    m_nEndsInside = o->m_nEndsInside;
    m_notch = o->m_notch;
    m_nSlashInterval = o->m_nSlashInterval;
    m_nSlashCount = o->m_nSlashCount;
    m_nSlashStart = o->m_nSlashStart;
    // The receiving pleat keeps its own number of sizes; sizes the other one lacks get 0, the full
    // length.
    for (std::size_t i = 0; i < m_lengths.size(); ++i)
        m_lengths[i] = i < o->m_lengths.size() ? o->m_lengths[i] : 0;
    m_nFoldToOtherSide = o->m_nFoldToOtherSide;
    m_nHidden = o->m_nHidden;
    // References are taken over as indexes and not as pointers, because the other pleat may belong
    // to a different piece. ResolveRefs must run afterwards to find the matching items in this
    // pleat's own piece.
    const CGPattern* from = o->GetPattern();
    m_nBorderIndex1 = StoredPrimitiveIndex(from, o->m_pFirstBorder);
    m_nBorderIndex2 = StoredPrimitiveIndex(from, o->m_pSecondBorder);
    m_elements.TakeNumbersOf(o->m_elements);
    m_link = SeamLinkIndexOf(o->m_link, from);
}

CGPPrimitive* CGPleat::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    CGPPrimitive* made = CPrimitiveFactory::Instance().Create(CPrimitiveFactory::HeaderOf(*this), GetPattern());
    auto* copy = dynamic_cast<CGPleat*>(made);
    // If what the factory made is not a pleat, it is deleted here, as nothing else holds it yet.
    if (!copy) {
        delete made;
        return nullptr;
    }
    copy->SetNotches(m_notch.command, m_notch.type, m_notch.depth, m_notch.width);
    copy->SetLineAttributes(m_nSlashInterval, m_nSlashCount, m_nSlashStart);
    CPleatParams params;
    GetParams(&params);
    CItemElements cloned = m_elements;
    // Replaces the elements by their counterparts from sources and copies. The parameters were
    // read from this pleat, so their five element entries must be overwritten with the cloned ones
    // before SetParams hands them to the copy.
    cloned.CloneOf(m_elements, sources, copies, flag);
    params.lineStart1 = cloned.Point(LINE_START1);
    params.lineEnd1 = cloned.Point(LINE_END1);
    params.lineStart2 = cloned.Point(LINE_START2);
    params.lineEnd2 = cloned.Point(LINE_END2);
    params.pleatLine = cloned.Line(PLEAT_LINE);
    copy->SetParams(params);
    copy->m_link = CSeamLink{m_link.item, m_link.flag, -1};
    // The copy joins the piece after its values and references are set, so the piece does not
    // receive a half-filled pleat.
    if (GetPattern()) GetPattern()->AddPrimitive(copy);
    return copy;
}

void CGPleat::Scale(double factor) {
    // Whatever is measured in model units is scaled, while the number of slashes is not: at factor
    // 0.5 a notch depth of 100 becomes 50 and six slashes stay six, at half the spacing.
    for (int& length : m_lengths) length = RoundClamp(length * factor);
    m_notch.depth = RoundClamp(m_notch.depth * factor);
    m_notch.width = RoundClamp(m_notch.width * factor);
    m_nSlashInterval = RoundClamp(m_nSlashInterval * factor);
    m_nSlashStart = RoundClamp(m_nSlashStart * factor);
    SetModified(-1);
}

// Second step after Load or CopyFrom: the indexes kept there are looked up in the piece, so its
// items must be in place by then.
void CGPleat::ResolveRefs() {
    CGPattern* piece = GetPattern();
    m_pFirstBorder = ItemCurveAt(piece, m_nBorderIndex1);
    m_pSecondBorder = ItemCurveAt(piece, m_nBorderIndex2);
    m_elements.Resolve(piece);
    ResolveSeamLink(this, &m_link);
}

void CGPleat::EnsureHelpers() {
    CGPattern* piece = GetPattern();
    CGDPPoint* start = m_elements.Point(LINE_START1);
    CGDPPoint* end = m_elements.Point(LINE_END1);
    // Does nothing if a line already exists, so repeated calls do not add further lines. Both ends
    // of the first leg and a piece to hold the line are needed.
    if (GetPleatLine() || !piece || !start || !end) return;
    // A straight line from the first leg's start to its end, as older files
    // (and a line lost from a damaged one) leave the pleat without one.
    auto* line = new CGDPLine(piece, 0xffffff, 1);
    CGDCtrlPointList nodes;
    // The nodes refer to the leg's own points and not to copies, so the new line ends where the
    // leg does in each size.
    for (CGDPPoint* p : {start, end}) {
        auto* node = new CGDCtrlPoint();
        node->m_nType = NODE_CORNER;
        node->m_pPoint = p;
        node->m_nGrading = 1;
        node->m_nSectionMode = 0;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    // The line is entered in the pleat's slot as well as in the piece; without this the next call
    // would find none and make another.
    m_elements.Set(PLEAT_LINE, line);
    SetModified(-1);
}
