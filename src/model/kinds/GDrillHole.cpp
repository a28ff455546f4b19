// The hole row's references, per-size placement values and common stored
// fields, and the drill hole's attributes, cached hole centres, symbols, hit
// test, stored forms and copies.
#include "model/kinds/GDrillHole.h"

#include "geometry/Distances.h"
#include "geometry/MarkerText.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewDraw.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/file/StoredRefs.h"
#include "model/kinds/SymmetryAxis.h"
#include "model/piece/GPattern.h"
#include "model/piece/SizeSlots.h"
#include "settings/PlotSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>

namespace {
// Rows stored at this version or later carry their own values for each size. Version 105, for
// instance, still takes the older path, where one count and two distances serve the whole row.
constexpr int kHoleRowVersion = 106;

// Distances and the radius scale with the piece; a product beyond the int
// range clamps.
int ScaledLength(int v, double factor) { return RoundClamp(v * factor); }
}  // namespace

// ---- CGDrillAttr ----------------------------------------------------------------------

void CGDrillAttr::Store(CArchive& ar) const {
    // Load reads these five values back in the same order. CGDrillHole::Load also reckons with
    // five 32-bit values per record when it checks the older form, so a field added here changes
    // that check and the older form's reading too.
    ar << static_cast<int>(m_nOperation);
    WriteModelValue(ar, m_nRadius);
    ar << static_cast<int>(m_nMatchNumber) << static_cast<int>(m_bMatchX) << static_cast<int>(m_bMatchY);
}

void CGDrillAttr::Load(CArchive& ar) {
    m_nOperation = ReadInt32(ar);
    m_nRadius = ReadModelValue(ar);
    m_nMatchNumber = ReadInt32(ar);
    m_bMatchX = ReadInt32(ar);
    m_bMatchY = ReadInt32(ar);
}

// ---- CGHoleRow: values and references ----------------------------------------------------

CGHoleRow::CGHoleRow(int kind, CGPattern* piece) : CGPPrimitive(kind, piece) {
    // One entry per size slot of the piece. The length of counts then serves as the row's slot
    // count: SetParams, StorePerSize and LoadPerSize take it from there and index the other
    // vectors by it.
    const auto n = static_cast<std::size_t>(GetSizeSlotCount());
    m_Params.counts.resize(n);
    m_Params.firstDistances.resize(n);
    m_Params.lastDistances.resize(n);
    m_Params.groupSpacings.resize(n);
    m_Params.gaps.resize(n);
}

void CGHoleRow::GetRefs(CGDPPoint** start, CGDPPoint** end) const {
    *start = m_Params.startPoint;
    *end = m_Params.endPoint;
}

// This is the count asked for in the parameters, 0 for a size the row does not have. The holes
// actually placed are counted by CGDrillHole::GetHoleCount.
int CGHoleRow::GetCount(int size) const { return HasSize(size) ? m_Params.counts[static_cast<std::size_t>(size)] : 0; }

// The default also steps in for a style whose value is zero or negative, so callers get a usable
// millimetre even without a style.
int CGHoleRow::UnitsPerMM() const {
    const CGStyle* style = GetStyle();
    return style && style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

void CGHoleRow::SetOnPoint(CGDPPoint* anchor) {
    // Starting from fresh parameters drops whatever an earlier placement left behind. Only the
    // anchor and a count of one per size are set; SetParams fills the distance vectors up to the
    // slot count.
    CHoleRowParams p;
    p.anchor = anchor;
    p.counts.assign(m_Params.counts.size(), 1);
    SetParams(p);
}

void CGHoleRow::SetBySpacing(CGDPPrimitive* line, const std::vector<int>& counts, CGDPPoint* start, int direction,
                             const std::vector<int>& firstDistances, const std::vector<std::vector<int>>& gaps) {
    // Fields that belong to the even spacing, such as the end point and the group size, fall back
    // to their defaults here because the parameters are built anew and not edited in place.
    CHoleRowParams p;
    p.anchor = line;
    p.mode = HOLES_BY_SPACING;
    p.counts = counts;
    p.startPoint = start;
    p.direction = direction;
    p.firstDistances = firstDistances;
    p.gaps = gaps;
    SetParams(p);
}

void CGHoleRow::SetEvenly(CGDPPrimitive* line, const std::vector<int>& counts, CGDPPoint* first,
                          const std::vector<int>& firstDistances, CGDPPoint* last,
                          const std::vector<int>& lastDistances, int showFirst, int showLast, int groupSize,
                          const std::vector<int>& groupSpacings) {
    // The counterpart of SetBySpacing: direction and gaps are not passed in and return to their
    // defaults.
    CHoleRowParams p;
    p.anchor = line;
    p.mode = HOLES_EVENLY;
    p.counts = counts;
    p.startPoint = first;
    p.firstDistances = firstDistances;
    p.endPoint = last;
    p.lastDistances = lastDistances;
    p.showFirst = showFirst;
    p.showLast = showLast;
    p.groupSize = groupSize;
    p.groupSpacings = groupSpacings;
    SetParams(p);
}

void CGHoleRow::SetParams(const CHoleRowParams& params) {
    // The slot count must be read before the assignment, which brings in vectors of the caller's
    // lengths. The resizes then restore it: with three slots, counts of {4} become {4, 0, 0}, and
    // a fourth entry would be cut off.
    const std::size_t n = m_Params.counts.size();
    m_Params = params;
    m_Params.counts.resize(n);
    m_Params.firstDistances.resize(n);
    m_Params.lastDistances.resize(n);
    m_Params.groupSpacings.resize(n);
    m_Params.gaps.resize(n);
    SetModified(-1);
}

void CGHoleRow::InsertSize(int index) {
    // Each per-size vector gets its new slot at the same index, so that slot s means the same size
    // in all of them. A vector left out would pair the sizes after it with the wrong values. A new
    // per-size field needs a line here, in RemoveSize, in SetParams and in the constructor.
    CGPPrimitive::InsertSize(index);
    InsertSizeSlot(m_Params.counts, index);
    InsertSizeSlot(m_Params.firstDistances, index);
    InsertSizeSlot(m_Params.lastDistances, index);
    InsertSizeSlot(m_Params.groupSpacings, index);
    InsertSizeSlot(m_Params.gaps, index);
}

void CGHoleRow::RemoveSize(int index) {
    CGPPrimitive::RemoveSize(index);
    RemoveSizeSlot(m_Params.counts, index);
    RemoveSizeSlot(m_Params.firstDistances, index);
    RemoveSizeSlot(m_Params.lastDistances, index);
    RemoveSizeSlot(m_Params.groupSpacings, index);
    RemoveSizeSlot(m_Params.gaps, index);
}

// Swaps an element in whichever roles it plays; one element may be anchor and start at once, so
// all three references are tested. A null replacement empties the reference.
void CGHoleRow::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    if (!oldElement) return;
    bool changed = false;
    if (m_Params.anchor == oldElement) {
        m_Params.anchor = newElement;
        changed = true;
    }
    // A replacement that is not a point leaves the start or end empty, since the cast then yields
    // null; the anchor takes an element of either sort.
    for (CGDPPoint** p : {&m_Params.startPoint, &m_Params.endPoint}) {
        if (*p == oldElement) {
            *p = dynamic_cast<CGDPPoint*>(newElement);
            changed = true;
        }
    }
    // A row that did not refer to the old element is not marked as modified.
    if (changed) SetModified(-1);
}

void CGHoleRow::GetElements(CGDPPrimitiveList* list) {
    // The caller's list is emptied first, and empty references are left out. An element that plays
    // two roles appears twice.
    list->RemoveAll();
    for (CGDPPrimitive* e : {m_Params.anchor, static_cast<CGDPPrimitive*>(m_Params.startPoint),
                             static_cast<CGDPPrimitive*>(m_Params.endPoint)})
        if (e) list->AddTail(e);
}

int CGHoleRow::UsesElement(const CGDPPrimitive* element) {
    // Without this test a null argument would match any reference that is empty.
    if (!element) return FALSE;
    return element == m_Params.anchor || element == m_Params.startPoint || element == m_Params.endPoint;
}

// A stored index that names nothing leaves its reference empty; a start or
// end that is not a point counts as missing.
void CGHoleRow::ResolveRefs() {
    // Turns the numbers left by LoadRefs or CopyRowFrom into pointers, so it has to run after
    // either of them. Until then a copied row has no anchor, start or end.
    CGPattern* piece = GetPattern();
    m_Params.anchor = piece ? piece->GetCtrlPointAt(m_nStoredAnchor) : nullptr;
    m_Params.startPoint = StoredPointAt(piece, m_nStoredStart);
    m_Params.endPoint = StoredPointAt(piece, m_nStoredEnd);
    SetModified(-1);
}

void CGHoleRow::MarkElementsUsed() {
    CGDPPrimitiveList list;
    GetElements(&list);
    for (CGDPPrimitive* e : list) e->SetUsed(1);
}

void CGHoleRow::RegisterWithElements() {
    CGDPPrimitiveList list;
    GetElements(&list);
    for (CGDPPrimitive* e : list) e->AddDependant(this);
}

bool CGHoleRow::AnchorPolyline(int size, CPointList* out) const {
    // Both tests are needed: the cast rejects points, and the kind test rejects a CGDPLine that
    // reports another kind. On false the caller's list keeps its old contents.
    auto* line = dynamic_cast<CGDPLine*>(m_Params.anchor);
    if (!line || m_Params.anchor->GetKind() != DP_LINE) return false;
    out->RemoveAll();
    line->BuildSizePolyline(size, out);
    return true;
}

bool CGHoleRow::TurnedAxis(int size, const CPlacement& placement, double* a, double* b, double* c) const {
    return TurnedSymmetryAxis(GetPattern(), size, placement, a, b, c);
}

// ---- CGHoleRow: stored fields ---------------------------------------------------------------

void CGHoleRow::CopyRowFrom(const CGHoleRow& source) {
    // The source's pointers refer to elements of its own piece, so they are not taken over. Their
    // numbers are kept in the stored fields, and ResolveRefs looks them up in this row's piece.
    // SetParams fits the per-size values to this row's slot count.
    CHoleRowParams p = source.m_Params;
    p.anchor = nullptr;
    p.startPoint = p.endPoint = nullptr;
    SetParams(p);
    m_nStoredAnchor = StoredElementNumber(source.m_Params.anchor);
    m_nStoredStart = StoredElementNumber(source.m_Params.startPoint);
    m_nStoredEnd = StoredElementNumber(source.m_Params.endPoint);
}

// Copies the parameters with each referenced element replaced by its clone; empty references stay
// empty. The static casts rely on the clone of a point being a point again.
CHoleRowParams CGHoleRow::CloneParams(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) const {
    CHoleRowParams p = m_Params;
    if (p.anchor) p.anchor = p.anchor->Clone(sources, copies, flag);
    if (p.startPoint) p.startPoint = static_cast<CGDPPoint*>(p.startPoint->Clone(sources, copies, flag));
    if (p.endPoint) p.endPoint = static_cast<CGDPPoint*>(p.endPoint->Clone(sources, copies, flag));
    return p;
}

bool CGHoleRow::ReadsPerSizeValues() const { return StoredVersionOf(this) >= kHoleRowVersion; }

void CGHoleRow::StoreRefs(CArchive& ar) const {
    CGPattern* piece = GetPattern();
    // Anchor, start, end is the order LoadRefs expects. A row without a piece writes -1 for its
    // anchor.
    ar << static_cast<int>(piece ? piece->GetCtrlPointIndex(m_Params.anchor) : -1);
    ar << static_cast<int>(StoredElementNumber(m_Params.startPoint));
    ar << static_cast<int>(StoredElementNumber(m_Params.endPoint));
}

void CGHoleRow::LoadRefs(CArchive& ar) {
    // Only the numbers are taken in; the pointers stay as they were until ResolveRefs runs.
    m_nStoredAnchor = ReadInt32(ar);
    m_nStoredStart = ReadInt32(ar);
    m_nStoredEnd = ReadInt32(ar);
}

void CGHoleRow::StoreHead(CArchive& ar) const {
    ar << static_cast<int>(m_Params.mode) << static_cast<int>(m_Params.direction)
       << static_cast<int>(m_Params.showFirst) << static_cast<int>(m_Params.showLast)
       << static_cast<int>(m_Params.groupSize);
}

void CGHoleRow::LoadHead(CArchive& ar) {
    // The order is that of StoreHead, and both must change together.
    m_Params.mode = ReadInt32(ar);
    m_Params.direction = ReadInt32(ar);
    m_Params.showFirst = ReadInt32(ar);
    m_Params.showLast = ReadInt32(ar);
    m_Params.groupSize = ReadInt32(ar);
}

void CGHoleRow::StorePerSize(CArchive& ar) const {
    // The number of sizes is not written, so the row that reads this must have as many slots as
    // the row that wrote it. The gaps differ in number from size to size and therefore carry their
    // own count.
    for (std::size_t s = 0; s < m_Params.counts.size(); ++s) {
        ar << static_cast<int>(m_Params.counts[s]);
        WriteModelValues(ar, {m_Params.firstDistances[s], m_Params.lastDistances[s], m_Params.groupSpacings[s]});
        ar << static_cast<int>(m_Params.gaps[s].size());
        for (int g : m_Params.gaps[s]) WriteModelValue(ar, g);
    }
}

void CGHoleRow::LoadPerSize(CArchive& ar) {
    for (std::size_t s = 0; s < m_Params.counts.size(); ++s) {
        m_Params.counts[s] = ReadInt32(ar);
        m_Params.firstDistances[s] = ReadModelValue(ar);
        m_Params.lastDistances[s] = ReadModelValue(ar);
        m_Params.groupSpacings[s] = ReadModelValue(ar);
        const int n = ReadInt32Count(ar, 4);
        // The values below are appended, so a row that already held gaps would otherwise keep them
        // in front of the loaded ones.
        m_Params.gaps[s].clear();
        m_Params.gaps[s].reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) m_Params.gaps[s].push_back(ReadModelValue(ar));
    }
}

// Reads the older form and spreads it over all sizes: a count of 5 in a piece with three slots
// becomes {5, 5, 5}. What that form does not hold is set to a plain even row with both end holes
// shown and groups of one. The count goes back unclamped, as the caller needs it to read the
// records that follow.
int CGHoleRow::LoadOldCounts(CArchive& ar) {
    const int count = ReadInt32(ar);
    const int first = ReadModelValue(ar);
    const int last = ReadModelValue(ar);
    m_Params.mode = HOLES_EVENLY;
    m_Params.direction = 1;
    m_Params.showFirst = m_Params.showLast = 1;
    m_Params.groupSize = 1;
    std::fill(m_Params.counts.begin(), m_Params.counts.end(), count);
    std::fill(m_Params.firstDistances.begin(), m_Params.firstDistances.end(), first);
    std::fill(m_Params.lastDistances.begin(), m_Params.lastDistances.end(), last);
    std::fill(m_Params.groupSpacings.begin(), m_Params.groupSpacings.end(), 0);
    for (auto& g : m_Params.gaps) g.clear();
    return count;
}

void CGHoleRow::ScaleRow(double factor) {
    // Counts, direction and group size are not lengths and stay as they are. The row is not marked
    // as modified here; that is left to the caller, as in CGDrillHole::Scale.
    for (auto* values : {&m_Params.firstDistances, &m_Params.lastDistances, &m_Params.groupSpacings})
        for (int& v : *values) v = ScaledLength(v, factor);
    for (auto& gaps : m_Params.gaps)
        for (int& v : gaps) v = ScaledLength(v, factor);
}

// ---- CGDrillHole ------------------------------------------------------------------------------

CGDrillHole::CGDrillHole(CGPattern* piece) : CGHoleRow(PK_DRILL_HOLE, piece) {
    // The cached centres, one list per size slot, run parallel to the per-size parameters;
    // InsertSize and RemoveSize keep them so.
    m_Holes.resize(static_cast<std::size_t>(GetSizeSlotCount()));
}

CGDrillHole::CGDrillHole(CGPattern* piece, CGDPPoint* anchor, const CGDrillAttr& attributes) : CGDrillHole(piece) {
    // The attributes can be assigned directly because SetOnPoint goes through SetParams, which
    // marks the row as modified afterwards. The two constructors below rely on the same order.
    m_Attributes = attributes;
    SetOnPoint(anchor);
}

CGDrillHole::CGDrillHole(CGPattern* piece, CGDPPrimitive* line, const std::vector<int>& counts, CGDPPoint* start,
                         int direction, const std::vector<int>& firstDistances,
                         const std::vector<std::vector<int>>& gaps, const CGDrillAttr& attributes)
    : CGDrillHole(piece) {
    m_Attributes = attributes;
    SetBySpacing(line, counts, start, direction, firstDistances, gaps);
}

CGDrillHole::CGDrillHole(CGPattern* piece, CGDPPrimitive* line, const std::vector<int>& counts, CGDPPoint* first,
                         const std::vector<int>& firstDistances, CGDPPoint* last,
                         const std::vector<int>& lastDistances, int showFirst, int showLast, int groupSize,
                         const std::vector<int>& groupSpacings, const CGDrillAttr& attributes)
    : CGDrillHole(piece) {
    m_Attributes = attributes;
    SetEvenly(line, counts, first, firstDistances, last, lastDistances, showFirst, showLast, groupSize,
              groupSpacings);
}

void CGDrillHole::SetAttributes(const CGDrillAttr& attributes) {
    m_Attributes = attributes;
    // The radius is part of the cached bounds, so new attributes call for this as much as a new
    // placement does.
    SetModified(-1);
}

int CGDrillHole::GetHoleCount(int size) const {
    return size >= 0 && size < static_cast<int>(m_Holes.size()) ? m_Holes[static_cast<std::size_t>(size)].GetCount()
                                                                  : 0;
}

int CGDrillHole::GetHole(int size, int index, CPoint* position, CGDrillAttr* attributes) {
    if (size < 0 || size >= static_cast<int>(m_Holes.size())) return FALSE;
    // Placing the row anew can change the number of holes, so the index is tested only after this.
    if (IsBoundsStale(size)) Rebuild(size);
    const CPointList& holes = m_Holes[static_cast<std::size_t>(size)];
    if (index < 0 || index >= holes.GetCount()) return FALSE;
    POSITION pos = holes.FindIndex(index);
    // Either output may be null when the caller does not want it. The attributes are the same for
    // each hole of the row.
    if (position) *position = holes.GetAt(pos);
    if (attributes) *attributes = m_Attributes;
    return TRUE;
}

void CGDrillHole::InsertSize(int index) {
    CGHoleRow::InsertSize(index);
    InsertSizeSlot(m_Holes, index);
}

void CGDrillHole::RemoveSize(int index) {
    CGHoleRow::RemoveSize(index);
    RemoveSizeSlot(m_Holes, index);
}

void CGDrillHole::Rebuild(int size) {
    CPointList holes;
    // The holes are placed into a local list first; SetSizeHoles then replaces the centres and the
    // bounds together, so the two cannot disagree.
    PlaceRow(size, true, &holes);
    SetSizeHoles(size, holes);
}

void CGDrillHole::SetSizeHoles(int size, const CPointList& holes) {
    if (size < 0 || size >= static_cast<int>(m_Holes.size())) return;
    m_Holes[static_cast<std::size_t>(size)] = holes;
    // Each hole covers the square of its radius about the centre, its right
    // and bottom rim included, so that a click on the rim hits on every side
    // (and a hole without radius still has its centre).
    const int r = std::max(m_Attributes.m_nRadius, 0);
    // UnionRect ignores empty rectangles, so starting from an empty one does not stretch the
    // bounds to the origin. The added 1 makes up for PtInRect leaving out the right and bottom
    // edges: radius 5 about x = 100 gives 95 to 106, which accepts 95 to 105. With radius 0 the
    // rectangle is still one unit wide and counts in the union.
    CRect bounds;
    for (const CPoint& p : holes) bounds.UnionRect(bounds, CRect(p.x - r, p.y - r, p.x + r + 1, p.y + r + 1));
    SetBoundsCache(size, bounds);
}

// A click on the centre or on the rim counts; the last hole remembered gives
// the point.
int CGDrillHole::HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) {
    if (size < 0 || size >= static_cast<int>(m_Holes.size())) return FALSE;
    if (IsBoundsStale(size)) Rebuild(size);
    // A click outside the bounds of the whole size is turned away before any hole is measured.
    if (!GetBounds(size).PtInRect(CPoint(x, y))) return FALSE;
    // Starting above the tolerance means that a size where nothing comes close ends above it too
    // and is reported as a miss.
    double best = tol + 1.0;
    const double r = m_Attributes.m_nRadius;
    // With radius 30 and tolerance 5, a click 28 from the centre is too far to count for the
    // centre, but it lies 2 from the rim, so 2 becomes the best distance.
    for (const CPoint& c : m_Holes[static_cast<std::size_t>(size)]) {
        double d = 0.0;
        PointDistanceEx(CPoint(x, y), c, d);
        if (d < best) {
            best = d;
        } else if (std::fabs(d - r) < best) {
            best = std::fabs(d - r);
        } else {
            continue;
        }
        if (nearest) *nearest = c;
    }
    if (best > tol) return FALSE;
    if (distance) *distance = best;
    return TRUE;
}

// ---- symbols -----------------------------------------------------------------------------------

namespace {
// The half-length of the drill hole's own cross: half the radius up to
// 4 mm, then 2 mm.
double DrillCrossLength(int r, int u) { return r < 4 * u ? r / 2.0 : 2.0 * u; }

CDPointList ScreenStroke(CDPoint a, CDPoint b) {
    CDPointList list;
    list.AddTail(a);
    list.AddTail(b);
    return list;
}
}  // namespace

void CGDrillHole::DrawSymbol(CDC* dc, COLORREF colour, int x, int y, const CGDrillAttr& attributes,
                             const CViewTransform& view, int unitsPerMM) {
    const CDPoint c = view.ModelToScreenD(CPoint(x, y));
    // Model lengths are divided by this to give screen lengths.
    const double q = view.Scale();
    const int r = attributes.m_nRadius, u = unitsPerMM;
    const float width = 1.0f + g_LineThickness;
    // The lower limit keeps a tiny or zero radius visible: at scale 10 a radius of 50 gives 5,
    // while a radius of 5 would give 0.5 and is drawn as 2.
    const double circle = std::max(r / q, 2.0);
    const auto cross = [&](double half) {
        DrawPolyline(dc, ScreenStroke(CDPoint(c.x - half, c.y), CDPoint(c.x + half, c.y)), 0, width, colour);
        DrawPolyline(dc, ScreenStroke(CDPoint(c.x, c.y - half), CDPoint(c.x, c.y + half)), 0, width, colour);
    };
    // The operation picks the symbol: 0 a circle with a small inner cross, 1 a cross alone, 2 a
    // circle with a cross reaching the rim, 3 and 4 a circle with a cross passing beyond it. Other
    // values draw nothing.
    switch (attributes.m_nOperation) {
    case 0:
        DrawCircle(dc, c, circle, 0, width, colour, 0);
        // With 10 units to a millimetre, a radius of 30 gives a half-length of 15 and a radius of
        // 60 gives 20. Both rules give 20 at a radius of 40, so the cross does not jump in size
        // there.
        DrawCrossMarker(dc, x, y, colour, view, std::max(RoundClamp(DrillCrossLength(r, u) / q), 2), 0);
        break;
    case 1:
        DrawCrossMarker(dc, x, y, colour, view, std::max(RoundClamp(r / q), 2), 0);
        break;
    case 2:
        DrawCircle(dc, c, circle, 0, width, colour, 0);
        cross(circle);
        break;
    case 3:
    case 4:
        DrawCircle(dc, c, circle, 0, width, colour, 0);
        // The arms pass the rim by 3 mm of the model. Their lower limit of 3 exceeds the circle's
        // 2, so they still stick out when the view is far zoomed out.
        cross(std::max((r + 3.0 * u) / q, 3.0));
        break;
    default:
        break;
    }
}

void CGDrillHole::DrawSymbolAt(CDC* dc, const CPlacement& placement, COLORREF colour, CPoint centre,
                               const CGDrillAttr& attributes, const CViewTransform& view, int unitsPerMM) {
    // Only the centre is turned; the arms of the cross stay horizontal and vertical whatever the
    // placement.
    const CPoint p = placement.Turn(centre);
    DrawSymbol(dc, colour, p.x, p.y, attributes, view, unitsPerMM);
}

void CGDrillHole::PlotSymbol(CPlotJob* job, CPoint centre, const CGDrillAttr& attributes, const CViewTransform& view,
                             int unitsPerMM) {
    const CPoint p = view.ModelToScreen(centre);
    const double q = view.Scale();
    // Two millimetres are in play: m is in the job's units and sets the least sizes on the plot,
    // while unitsPerMM is in model units and goes through the view's scale.
    const double m = job->GetUnitsPerMM();
    const int r = attributes.m_nRadius, u = unitsPerMM, op = attributes.m_nOperation;
    // The circle never has a radius under 2 mm on the plot. With 40 job units to a millimetre, a
    // scaled radius of 50 becomes 80.
    const int rc = std::max(RoundClamp(r / q), RoundClamp(2.0 * m));
    const auto cross = [&](int h) {
        job->MoveTo(p.x - h, p.y);
        job->LineTo(p.x + h, p.y);
        job->MoveTo(p.x, p.y - h);
        job->LineTo(p.x, p.y + h);
    };
    // In this pass only operation 0 does anything: its circle goes to the knife, without a cross.
    // The other operations return before the tool is touched.
    if (g_PlotPass == 1) {
        if (op != 0) return;
        job->SetKnife(1, 0, 0.35, 3.0);
        job->Circle(p.x, p.y, rc);
        return;
    }
    job->SetPen(1, 0, 0.35, 3.0);
    switch (op) {
    case 0:
        // Operation 0, the one the knife pass cuts, is also the only one that draws nothing with
        // the pen when this setting is on.
        if (g_PlotCutOutline) return;
        job->Circle(p.x, p.y, rc);
        cross(std::max(RoundClamp(DrillCrossLength(r, u) / q), RoundClamp(m)));
        break;
    case 1:
        cross(rc);
        break;
    case 2:
        job->Circle(p.x, p.y, rc);
        cross(rc);
        break;
    case 3:
    case 4:
        job->Circle(p.x, p.y, rc);
        // The least arm of 3 mm stays longer than the least circle of 2 mm, so the cross still
        // passes the rim on small holes.
        cross(std::max(RoundClamp((r + 3.0 * u) / q), RoundClamp(3.0 * m)));
        break;
    default:
        break;
    }
}

void CGDrillHole::DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                                const CViewTransform& view) {
    if (size < 0 || size >= static_cast<int>(m_Holes.size())) return;
    if (IsBoundsStale(size)) Rebuild(size);
    double a = 0.0, b = 0.0, c = 0.0;
    // The axis comes back already turned by the placement, so the centres must be turned first and
    // mirrored after that. When there is no axis the three coefficients are not used.
    const bool mirror = TurnedAxis(size, placement, &a, &b, &c);
    const int u = UnitsPerMM();
    for (const CPoint& centre : m_Holes[static_cast<std::size_t>(size)]) {
        const CPoint p = placement.Turn(centre);
        DrawSymbol(dc, colour, p.x, p.y, m_Attributes, view, u);
        if (!mirror) continue;
        CPoint image;
        MirrorPointPt(p, a, b, c, image);
        DrawSymbol(dc, colour, image.x, image.y, m_Attributes, view, u);
    }
}

void CGDrillHole::PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                                const CViewTransform& view) {
    if (size < 0 || size >= static_cast<int>(m_Holes.size())) return;
    if (IsBoundsStale(size)) Rebuild(size);
    job->SetPen(1, 0, g_PlotLineWidth / 10000.0, 3.0);
    job->SetPenColor(1, colour);
    double a = 0.0, b = 0.0, c = 0.0;
    // Unlike on screen, the mirrored half is plotted only if the setting asks for the whole piece;
    // otherwise the axis is not even looked up.
    const bool mirror = g_PlotSymmetricWhole && TurnedAxis(size, placement, &a, &b, &c);
    const int u = UnitsPerMM();
    for (const CPoint& centre : m_Holes[static_cast<std::size_t>(size)]) {
        const CPoint p = placement.Turn(centre);
        PlotSymbol(job, p, m_Attributes, view, u);
        if (!mirror) continue;
        CPoint image;
        MirrorPointPt(p, a, b, c, image);
        PlotSymbol(job, image, m_Attributes, view, u);
    }
}

// ---- stored forms and copies -----------------------------------------------------------------

int CGDrillHole::Load(CArchive& ar) {
    // The references come first in both forms. After them the version decides, and the newer
    // branch must read in the order Store writes: head, attributes, sizes.
    LoadRefs(ar);
    if (ReadsPerSizeValues()) {
        LoadHead(ar);
        m_Attributes.Load(ar);
        LoadPerSize(ar);
        return TRUE;
    }
    // One record per hole of the older form: the first is the row's.
    const int records = std::max(LoadOldCounts(ar), 0);
    // The count comes from the archive, so it is checked before the loop relies on it: 3 records
    // are checked as 60 bytes.
    ar.CheckCount(records, 5 * sizeof(std::int32_t));
    // All records are read although only the first is kept, so that the archive stands behind them
    // for whatever is read next. With no records the attributes keep their present values.
    for (int i = 0; i < records; ++i) {
        CGDrillAttr record;
        record.Load(ar);
        if (i == 0) m_Attributes = record;
    }
    return TRUE;
}

// Writes the newer form, with the parameters the holes are placed from and not the placed centres;
// those are written by StoreSize.
int CGDrillHole::Store(CArchive& ar) {
    CGPPrimitive::Store(ar);
    StoreRefs(ar);
    StoreHead(ar);
    m_Attributes.Store(ar);
    StorePerSize(ar);
    return TRUE;
}

// Writes the placed centres of one size, each followed by its own copy of the row's attributes.
int CGDrillHole::StoreSize(int size, CArchive& ar, int mirrored) {
    CGPPrimitive::StoreSize(size, ar, mirrored);
    if (size < 0 || size >= static_cast<int>(m_Holes.size())) {
        // A size without a slot still writes a hole count, so a reader finds an empty list and not
        // a gap in the data.
        ar << 0;
        return TRUE;
    }
    if (IsBoundsStale(size)) Rebuild(size);
    const CPointList& holes = m_Holes[static_cast<std::size_t>(size)];
    double a = 0.0, b = 0.0, c = 0.0;
    // The default placement is used because the centres are written in the piece's own position.
    // Mirrored centres take the place of the originals, so the count stays the same.
    const bool mirror = mirrored && TurnedAxis(size, CPlacement(), &a, &b, &c);
    ar << static_cast<int>(holes.GetCount());
    for (CPoint p : holes) {
        // The loop variable is a copy, so the cached centres stay unmirrored. The inner CPoint(p)
        // separates the input from p, which receives the result.
        if (mirror) MirrorPointPt(CPoint(p), a, b, c, p);
        WritePoint(ar, p);
        m_Attributes.Store(ar);
    }
    return TRUE;
}

void CGDrillHole::CopyFrom(const CGPPrimitive* other) {
    const auto* source = dynamic_cast<const CGDrillHole*>(other);
    // A null source or one of another kind leaves this row unchanged.
    if (!source) return;
    // The references arrive as numbers only, so ResolveRefs has to follow before the copy has its
    // anchor again.
    CopyRowFrom(*source);
    SetAttributes(source->m_Attributes);
}

CGPPrimitive* CGDrillHole::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    CGPattern* piece = GetPattern();
    if (!piece) return nullptr;
    const CHoleRowParams p = CloneParams(sources, copies, flag);
    // The copy joins the same piece, and is added to it only once its attributes and parameters
    // are in place. The caller gets null when this row has no piece.
    auto* copy = new CGDrillHole(piece);
    copy->m_Attributes = m_Attributes;
    copy->SetParams(p);
    piece->AddPrimitive(copy);
    return copy;
}

void CGDrillHole::Scale(double factor) {
    ScaleRow(factor);
    // The radius scales with the distances, so the row keeps its proportions: at factor 1.5 a
    // radius of 20 becomes 30. The number of holes does not change.
    m_Attributes.m_nRadius = ScaledLength(m_Attributes.m_nRadius, factor);
    SetModified(-1);
}

void RegisterDrillHoleKind() {
    CPrimitiveFactory::Instance().Register(PK_DRILL_HOLE, 0,
                                           [](CGPattern* piece, int) -> CGPPrimitive* { return new CGDrillHole(piece); });
}

namespace {
// Initialising this constant is what runs the registration at program start; its value is just the
// true after the comma. Without it the factory would not know the kind unless something else
// called RegisterDrillHoleKind.
const bool g_drillHoleKindRegistered = (RegisterDrillHoleKind(), true);
}  // namespace
