// The outline item: its record, the references of its segments and entries,
// the joining of the segments' stretches into the drafted outline and the
// tagged vertex list the conversion into styles reads.
#include "template/pieces/TplPieceBorder.h"

#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/elements/TplElement.h"
#include "template/elements/TplLine.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceRefs.h"
#include "template/points/TplPoint.h"
#include "template/TplSettings.h"

#include "geometry/Distances.h"
#include "geometry/OutlineJoin.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "geometry/Splines.h"
#include "geometry/PointsLines.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// A segment's element is a line or a curve; an index naming another kind links to none.
CTplElement* LineOrCurveAt(const CTplStyle* style, int index) {
    if (!style) return nullptr;
    if (CTplLine* line = style->GetLineAt(index)) return line;
    return style->GetCurveAt(index);
}

// A missing style or element gives -1, the same number the Load methods start from, so an unset
// reference survives storing and loading as unset.
int IndexOf(const CTplStyle* style, const CTplElement* e) { return style && e ? style->GetElementIndex(e) : -1; }

// Steps a cursor through a list: returns the item at position and moves position on, to -1 after
// the last. In a list of three, position goes 0, 1, 2, -1. A position out of range gives null and
// also becomes -1, so a loop that runs while position is not negative ends.
template <class T>
T* At(const std::vector<T*>& list, int& position) {
    if (position < 0 || position >= static_cast<int>(list.size())) {
        position = -1;
        return nullptr;
    }
    T* item = list[static_cast<std::size_t>(position)];
    position = position + 1 < static_cast<int>(list.size()) ? position + 1 : -1;
    return item;
}

bool IsCurve(const CTplElement* e) { return e && e->GetKind() == CTplElement::kCurve; }

// The first vertex at p whose tag passes the test.
template <class Test>
COutlineVertex* FirstAt(std::vector<COutlineVertex>& v, const CPoint& p, Test test) {
    // The pointer leads into v itself, so callers retag the vertex through it; it holds only until
    // v grows or shrinks. Coordinates must match exactly, and of several vertices at the same
    // place the first with a passing tag wins.
    for (COutlineVertex& x : v)
        if (x.x == p.x && x.y == p.y && test(x.tag)) return &x;
    return nullptr;
}

// Corners end a run in FitRuns and curved tags call for fitting. The tag -1 belongs to neither
// group, so GetOutlineVertices replaces the last of them before it fits anything.
bool IsCorner(int tag) { return tag == 0 || tag == 2; }
bool IsCurved(int tag) { return tag == 1 || tag == 3 || tag == 100; }

CVertexList ToList(const std::vector<COutlineVertex>& v) {
    CVertexList out;
    for (const COutlineVertex& x : v) out.AddTail(x);
    return out;
}

// The runs of v from corner to corner, starting at corner `first`, each
// curved run fitted; consecutive runs share their corner once.
std::vector<COutlineVertex> FitRuns(const std::vector<COutlineVertex>& v, std::size_t first, int s, double tol) {
    std::vector<COutlineVertex> r;
    const std::size_t n = v.size();
    std::vector<COutlineVertex> run{v[first]};
    // k goes up to n itself, so the walk comes back to the first corner and closes the last run.
    // With corners A, C, D and a curve point b after A, the runs are A b C, C D and D A.
    for (std::size_t k = 1; k <= n; ++k) {
        const COutlineVertex& x = v[(first + k) % n];
        run.push_back(x);
        if (!IsCorner(x.tag)) continue;
        // A run ends at the first corner it meets, so more than two vertices means that something
        // lies between the corners. A plain two-corner edge is copied as it is.
        const bool curved = run.size() > 2 || std::any_of(run.begin(), run.end(), [](const COutlineVertex& y) {
                                return IsCurved(y.tag);
                            });
        std::vector<COutlineVertex> piece = run;
        if (curved) {
            CVertexList fitted;
            FitCurveKeyPoints(s, ToList(run), tol, fitted);
            piece = ListToVector(fitted);
        }
        // The piece before ended with the corner this one begins with, so that copy goes before
        // the new piece is appended.
        if (!r.empty()) r.pop_back();
        r.insert(r.end(), piece.begin(), piece.end());
        // The corner that closed this run opens the next.
        run.assign(1, x);
    }
    // The last run ends at the corner the first began with; without this the closed outline would
    // hold that corner twice.
    if (!r.empty()) r.pop_back();
    return r;
}

}  // namespace

// ---- segments ------------------------------------------------------------------

CTplStyle* CTplBorderSegment::GetStyle() const { return m_pOwner ? m_pOwner->GetStyle() : nullptr; }

// The list is emptied before the checks, so a caller that reuses one list for several segments, as
// Recompute does, never sees the stretch of the segment before.
void CTplBorderSegment::GetPolyline(int size, CPointList& out) const {
    out.RemoveAll();
    CPoint a;
    CPoint b;
    if (!m_pElement || !m_pStart || !m_pEnd || !m_pStart->GetPosition(size, a) || !m_pEnd->GetPosition(size, b)) return;
    if (m_pElement->GetKind() == CTplElement::kLine) {
        out.AddTail(a);
        out.AddTail(b);
        return;
    }
    if (IsCurve(m_pElement)) TplCurvePart(static_cast<CTplCurve*>(m_pElement), m_pStart, m_pEnd, size, out);
}

// The three numbers are element indices of the style and are resolved at once, so the style's
// elements must be in place before its borders are read. Without a style the numbers are still
// consumed, which keeps the archive in step.
void CTplBorderSegment::Load(CArchive& ar) {
    int element = -1;
    int start = -1;
    int end = -1;
    ar >> element >> start >> end;
    const CTplStyle* style = GetStyle();
    m_pElement = LineOrCurveAt(style, element);
    m_pStart = style ? style->GetPointAt(start) : nullptr;
    m_pEnd = style ? style->GetPointAt(end) : nullptr;
}

// Writes the references in the order Load reads them. The indices are looked up at this moment, so
// they fit the style's element order as it is when stored.
void CTplBorderSegment::Store(CArchive& ar) const {
    const CTplStyle* style = GetStyle();
    ar << IndexOf(style, m_pElement) << IndexOf(style, m_pStart) << IndexOf(style, m_pEnd);
}

// The two segments may belong to different styles, so pointers are not taken over: each reference
// becomes its index in the source style and then the element at that index in this one. An index
// with no fitting element leaves the reference null.
void CTplBorderSegment::CopyFrom(const CTplBorderSegment& other) {
    const CTplStyle* from = other.GetStyle();
    const CTplStyle* to = GetStyle();
    m_pElement = LineOrCurveAt(to, IndexOf(from, other.m_pElement));
    m_pStart = to ? to->GetPointAt(IndexOf(from, other.m_pStart)) : nullptr;
    m_pEnd = to ? to->GetPointAt(IndexOf(from, other.m_pEnd)) : nullptr;
}

void CTplBorderSegment::MarkElementsUsed() const {
    for (CTplElement* e : {m_pElement, static_cast<CTplElement*>(m_pStart), static_cast<CTplElement*>(m_pEnd)})
        if (e) e->SetUsed(1);
}

// The referrer handed to the elements is the piece that owns the outline item, not the segment or
// the item.
void CTplBorderSegment::RegisterWithElements() const {
    CTplPiece* piece = m_pOwner ? m_pOwner->GetPiece() : nullptr;
    for (CTplElement* e : {m_pElement, static_cast<CTplElement*>(m_pStart), static_cast<CTplElement*>(m_pEnd)})
        if (e) e->AddReferrer(piece);
}

// Null never matches, so an unset reference is not taken for a hit.
int CTplBorderSegment::RefersTo(const CTplElement* e) const {
    return e && (e == m_pElement || e == m_pStart || e == m_pEnd) ? 1 : 0;
}

int CTplBorderSegment::ReplaceElement(CTplElement* oldElement, CTplElement* newElement) {
    if (!RefersTo(oldElement)) return 0;
    // References keep their kinds: another kind leaves none.
    const bool point = newElement && newElement->GetKind() == CTplElement::kPoint;
    const bool path = newElement && (newElement->GetKind() == CTplElement::kLine || IsCurve(newElement));
    // Each reference is tested by itself, because start and end can be the same point, and then
    // both must change. A null replacement clears whatever matched.
    if (m_pElement == oldElement) m_pElement = path ? newElement : nullptr;
    if (m_pStart == oldElement) m_pStart = point ? static_cast<CTplPoint*>(newElement) : nullptr;
    if (m_pEnd == oldElement) m_pEnd = point ? static_cast<CTplPoint*>(newElement) : nullptr;
    return 1;
}

// Null references are left out but repeats are not: a segment that starts and ends at one point
// adds that point twice.
void CTplBorderSegment::AppendElements(std::vector<CTplElement*>& out) const {
    for (CTplElement* e : {m_pElement, static_cast<CTplElement*>(m_pStart), static_cast<CTplElement*>(m_pEnd)})
        if (e) out.push_back(e);
}

// ---- outer entries ---------------------------------------------------------------

CTplStyle* CTplOuterSegment::GetStyle() const { return m_pOwner ? m_pOwner->GetStyle() : nullptr; }

void CTplOuterSegment::Load(CArchive& ar) {
    const CTplStyle* style = GetStyle();
    // Without a style the version counts as 0, which selects the oldest layout.
    const int version = style ? style->GetVersion() : 0;
    int point = -1;
    ar >> point;
    m_pPoint = style ? style->GetPointAt(point) : nullptr;
    m_nStartWidth = 0;
    // Before version 106 the entry holds no start width. It stays 0 here and CTplPieceBorder::Load
    // fills it in once all entries are read, because it comes from the neighbouring entry.
    if (version >= 106) ar >> m_nStartWidth;
    ar >> m_nEndWidth >> m_nCornerType;
    m_nExtension = 0;
    // The corner type has to be read first: before version 117 only types 10 and 11 are followed
    // by an extension.
    if (version >= 117 || m_nCornerType == 10 || m_nCornerType == 11) ar >> m_nExtension;
    // The old blunted corners keep their distance as the extension.
    if (m_nCornerType == 8) {
        // Type 8 takes its distance from the start width and type 9 from the end width: type 9
        // with an end width of 40 becomes type 12 with an extension of 40. The widths stay as they
        // are, and an extension read just before is overwritten.
        m_nCornerType = 12;
        m_nExtension = m_nStartWidth;
    } else if (m_nCornerType == 9) {
        m_nCornerType = 12;
        m_nExtension = m_nEndWidth;
    }
}

// All five numbers are written whatever the corner type, which is the layout Load expects from
// version 117 on.
void CTplOuterSegment::Store(CArchive& ar) const {
    ar << IndexOf(GetStyle(), m_pPoint) << m_nStartWidth << m_nEndWidth << m_nCornerType << m_nExtension;
}

void CTplOuterSegment::CopyFrom(const CTplOuterSegment& other) {
    const CTplStyle* to = GetStyle();
    m_pPoint = to ? to->GetPointAt(IndexOf(other.GetStyle(), other.m_pPoint)) : nullptr;
    m_nStartWidth = other.m_nStartWidth;
    m_nEndWidth = other.m_nEndWidth;
    m_nCornerType = other.m_nCornerType;
    m_nExtension = other.m_nExtension;
}

void CTplOuterSegment::MarkElementsUsed() const {
    if (m_pPoint) m_pPoint->SetUsed(1);
}

void CTplOuterSegment::RegisterWithElements() const {
    if (m_pPoint) m_pPoint->AddReferrer(m_pOwner ? m_pOwner->GetPiece() : nullptr);
}

int CTplOuterSegment::RefersTo(const CTplElement* e) const { return e && e == m_pPoint ? 1 : 0; }

// A replacement that is not a point clears the reference but keeps the entry and its widths;
// GetOutlineVertices passes over an entry without a point.
int CTplOuterSegment::ReplaceElement(CTplElement* oldElement, CTplElement* newElement) {
    if (!RefersTo(oldElement)) return 0;
    m_pPoint = newElement && newElement->GetKind() == CTplElement::kPoint ? static_cast<CTplPoint*>(newElement)
                                                                          : nullptr;
    return 1;
}

void CTplOuterSegment::AppendElements(std::vector<CTplElement*>& out) const {
    if (m_pPoint) out.push_back(m_pPoint);
}

// ---- the item ----------------------------------------------------------------------

CTplPieceBorder::CTplPieceBorder(CTplPiece* piece)
    : CTplPieceItem(piece, kBorder),
      m_aDrafted(static_cast<std::size_t>(GetSizeSlots())),
      m_aOuter(static_cast<std::size_t>(GetSizeSlots())),
      m_aSeamCrossings(static_cast<std::size_t>(GetSizeSlots())),
      m_aOuterCrossings(static_cast<std::size_t>(GetSizeSlots())) {}

// The item owns its segments and entries, but not the lines, curves and points they refer to.
CTplPieceBorder::~CTplPieceBorder() {
    for (CTplBorderSegment* s : m_lstSegments) delete s;
    for (CTplOuterSegment* o : m_lstOuter) delete o;
}

CTplBorderSegment* CTplPieceBorder::GetNextSegment(int& position) const { return At(m_lstSegments, position); }

CTplOuterSegment* CTplPieceBorder::GetNextOuter(int& position) const { return At(m_lstOuter, position); }

CTplBorderSegment* CTplPieceBorder::AddSegment(CTplElement* element, CTplPoint* start, CTplPoint* end) {
    auto* s = new CTplBorderSegment(this);
    s->Set(element, start, end);
    m_lstSegments.push_back(s);
    // The argument is -1 and not a size index because a new segment changes the outline at every
    // size.
    MarkDirty(-1);
    return s;
}

CTplOuterSegment* CTplPieceBorder::AddOuter(CTplPoint* point, int startWidth, int endWidth, int cornerType,
                                            int extension) {
    auto* o = new CTplOuterSegment(this);
    o->Set(this, point, startWidth, endWidth, cornerType, extension);
    m_lstOuter.push_back(o);
    MarkDirty(-1);
    return o;
}

void CTplPieceBorder::GetPolyline(int size, CPointList& out) {
    // For a size out of range, out keeps what it held, so callers such as GetBounds pass in a
    // fresh list.
    if (size < 0 || size >= static_cast<int>(m_aDrafted.size())) return;
    if (IsDirty(size)) Recompute(size);
    out = m_aDrafted[static_cast<std::size_t>(size)];
}

void CTplPieceBorder::GetOuterPolyline(int size, CPointList& out) {
    if (size < 0 || size >= static_cast<int>(m_aOuter.size())) return;
    if (IsDirty(size)) Recompute(size);
    out = m_aOuter[static_cast<std::size_t>(size)];
}

namespace {

const CTplLineCrossings& CrossingsOf(std::optional<CTplLineCrossings>& slot, const CPointList& outline) {
    // The index is built only when the slot is empty. Recompute empties the slot whenever it
    // replaces the outline, so an index never outlives the points it was built from.
    if (!slot) slot.emplace(outline);
    return *slot;
}

}  // namespace

const CTplLineCrossings& CTplPieceBorder::SeamCrossings(int size) {
    // The result is a reference, so a size out of range needs a lasting empty object to refer to.
    static const CTplLineCrossings none;
    if (size < 0 || size >= static_cast<int>(m_aDrafted.size())) return none;
    // Recompute must come before the slot is looked at, since it both resets the slot and renews
    // the outline the index is built from.
    if (IsDirty(size)) Recompute(size);
    const auto at = static_cast<std::size_t>(size);
    return CrossingsOf(m_aSeamCrossings[at], m_aDrafted[at]);
}

const CTplLineCrossings& CTplPieceBorder::OuterCrossings(int size) {
    static const CTplLineCrossings none;
    if (size < 0 || size >= static_cast<int>(m_aOuter.size())) return none;
    if (IsDirty(size)) Recompute(size);
    const auto at = static_cast<std::size_t>(size);
    return CrossingsOf(m_aOuterCrossings[at], m_aOuter[at]);
}

const CPointList& CTplPieceBorder::PolylineAt(int size) {
    static const CPointList none;
    if (size < 0 || size >= static_cast<int>(m_aDrafted.size())) return none;
    if (IsDirty(size)) Recompute(size);
    // The reference points into the per-size array, so InsertSize and RemoveSize end its validity
    // as well.
    return m_aDrafted[static_cast<std::size_t>(size)];
}

const CPointList& CTplPieceBorder::OuterPolylineAt(int size) {
    static const CPointList none;
    if (size < 0 || size >= static_cast<int>(m_aOuter.size())) return none;
    if (IsDirty(size)) Recompute(size);
    return m_aOuter[static_cast<std::size_t>(size)];
}

// The first entry with a width other than zero decides for the whole outline. With entries (0, 0),
// (0, -5) and (10, 10) the second gives 1 and the third is not looked at; with zeros only the
// result is 0.
int CTplPieceBorder::IsOuterOffsetNegative() const {
    for (const CTplOuterSegment* o : m_lstOuter)
        if (o->GetStartWidth() != 0 || o->GetEndWidth() != 0) return o->GetStartWidth() < 0 || o->GetEndWidth() < 0;
    return 0;
}

// Unlike IsOuterOffsetNegative this looks at all entries. Zero counts for neither side: widths 10
// and -5 give 1, widths 10 and 0 give 0.
int CTplPieceBorder::HasMixedOffsets() const {
    bool negative = false;
    bool positive = false;
    for (const CTplOuterSegment* o : m_lstOuter)
        for (const int w : {o->GetStartWidth(), o->GetEndWidth()}) {
            negative = negative || w < 0;
            positive = positive || w > 0;
        }
    return negative && positive ? 1 : 0;
}

// Tests against the seam line, not the cut line, and a point on the outline counts as inside.
int CTplPieceBorder::ContainsPoint(int size, int x, int y) {
    CPointList outline;
    GetPolyline(size, outline);
    return IsPointInPolygonOrOn(x, y, outline) ? 1 : 0;
}

BOOL CTplPieceBorder::Recompute(int size) {
    if (size >= 0 && size < static_cast<int>(m_aDrafted.size())) {
        // Both crossing indexes describe the outlines about to be replaced, so they go first and
        // are built again on the next request.
        m_aSeamCrossings[static_cast<std::size_t>(size)].reset();
        m_aOuterCrossings[static_cast<std::size_t>(size)].reset();
        m_aDrafted[static_cast<std::size_t>(size)].RemoveAll();
        TOutlineJoin<CPoint, int (*)(const CPoint&, const CPoint&)> join(&PointDistance);
        CPointList q;
        for (const CTplBorderSegment* seg : m_lstSegments) {
            // A segment with a missing reference hands the join an empty stretch; the other
            // segments are still joined.
            seg->GetPolyline(size, q);
            CTplElement* element = nullptr;
            CTplPoint* start = nullptr;
            CTplPoint* end = nullptr;
            seg->Get(element, start, end);
            join.Add(q, start, end);
        }
        CPointList& o = join.Joined();
        RemoveDuplicatePoints(o);
        // One flag serves all sizes, so it holds the direction found for the size worked out last.
        m_bReversed = 0;
        if (IsClockwise(o)) {
            CPointList ccw;
            ReverseClosedPointList(o, ccw);
            o = ccw;
            m_bReversed = 1;
        }
        m_aDrafted[static_cast<std::size_t>(size)] = o;
        // The cut line is built from the list after it has been turned, since BuildOuterOutline
        // counts on a counter-clockwise outline.
        BuildOuterOutline(size, o);
    }
    // Runs for a size outside the arrays too; only the outline work above is skipped then.
    return CTplPieceItem::Recompute(size);
}

void CTplPieceBorder::InsertSize(int index) {
    CTplPieceItem::InsertSize(index);
    // The four arrays run parallel, one slot a size, and must change together. The index is
    // clamped: with three sizes, 7 appends at the end and -1 inserts at the front. The new slots
    // start empty.
    const auto at = static_cast<std::ptrdiff_t>(std::clamp(index, 0, static_cast<int>(m_aDrafted.size())));
    m_aDrafted.insert(m_aDrafted.begin() + at, CPointList());
    m_aOuter.insert(m_aOuter.begin() + at, CPointList());
    m_aSeamCrossings.insert(m_aSeamCrossings.begin() + at, std::nullopt);
    m_aOuterCrossings.insert(m_aOuterCrossings.begin() + at, std::nullopt);
}

void CTplPieceBorder::RemoveSize(int index) {
    CTplPieceItem::RemoveSize(index);
    // An index out of range is ignored here and not clamped, so no other size loses its outlines.
    if (index < 0 || index >= static_cast<int>(m_aDrafted.size())) return;
    m_aDrafted.erase(m_aDrafted.begin() + index);
    m_aOuter.erase(m_aOuter.begin() + index);
    m_aSeamCrossings.erase(m_aSeamCrossings.begin() + index);
    m_aOuterCrossings.erase(m_aOuterCrossings.begin() + index);
}

CRect CTplPieceBorder::GetBounds(int size) {
    CPointList drafted;
    CPointList outer;
    GetPolyline(size, drafted);
    GetOuterPolyline(size, outer);
    CRect r = BoundingRectOfPoints(drafted);
    // UnionRect passes over an empty rectangle, so an outline whose rectangle is empty leaves the
    // other's bounds unchanged.
    r.UnionRect(CRect(r), BoundingRectOfPoints(outer));
    return r;
}

CRect CTplPieceBorder::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    CPointList drafted;
    CPointList outer;
    GetPolyline(size, drafted);
    GetOuterPolyline(size, outer);
    // Both outlines go into one list and the points themselves are turned; turning the upright
    // bounds instead would give a rectangle that is too large at most angles.
    drafted.AddTail(outer);
    if (drafted.IsEmpty()) return CRect();
    const CPoint centre(RoundClamp(cx), RoundClamp(cy));
    // The rectangle starts inside out, so the first point sets all four sides. That is why an
    // empty list has to return before this.
    CRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (CPoint p : drafted) {
        RotatePointInPlace(p, centre, sine, cosine);
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

void CTplPieceBorder::RegisterStretches() {
    for (const CTplBorderSegment* seg : m_lstSegments) {
        CTplElement* element = nullptr;
        CTplPoint* start = nullptr;
        CTplPoint* end = nullptr;
        seg->Get(element, start, end);
        // A curve is given its pair even when start and end are the same point, since it can run
        // all the way round. A line between one point and itself has no length and is skipped.
        if (IsCurve(element)) {
            static_cast<CTplCurve*>(element)->AddPartPair(start, end);
        } else if (element && element->GetKind() == CTplElement::kLine && start != end) {
            static_cast<CTplLine*>(element)->AddSplitPair(start, end);
        }
    }
}

void CTplPieceBorder::GetElements(std::vector<CTplElement*>& out) const {
    // Elements are listed once for each reference, so a corner point shared by two neighbouring
    // segments appears twice.
    out.clear();
    for (const CTplBorderSegment* s : m_lstSegments) s->AppendElements(out);
    for (const CTplOuterSegment* o : m_lstOuter) o->AppendElements(out);
}

BOOL CTplPieceBorder::RefersTo(const CTplElement* e) const {
    return std::any_of(m_lstSegments.begin(), m_lstSegments.end(), [e](auto* s) { return s->RefersTo(e); }) ||
                   std::any_of(m_lstOuter.begin(), m_lstOuter.end(), [e](auto* o) { return o->RefersTo(e); })
               ? 1
               : 0;
}

void CTplPieceBorder::ReplaceElement(CTplElement* oldElement, CTplElement* newElement) {
    // Returning before MarkDirty spares the outlines a needless rebuild when the element is not
    // used here.
    if (!RefersTo(oldElement)) return;
    MarkDirty(-1);
    for (CTplBorderSegment* s : m_lstSegments) s->ReplaceElement(oldElement, newElement);
    for (CTplOuterSegment* o : m_lstOuter) o->ReplaceElement(oldElement, newElement);
}

BOOL CTplPieceBorder::Load(CArchive& ar) {
    const CTplStyle* style = GetStyle();
    const int version = style ? style->GetVersion() : 0;
    int n = 0;
    ar >> n;
    if (n > 0) {
        // A segment takes at least 12 bytes, three indices of four bytes, so the count is checked
        // before the loop allocates anything.
        ar.CheckCount(n, 12);
        for (int i = 0; i < n; ++i) {
            // The unique_ptr holds the segment while it is read, so an exception thrown during
            // Load frees it; the list takes it over afterwards.
            auto seg = std::make_unique<CTplBorderSegment>(this);
            seg->Load(ar);
            m_lstSegments.push_back(seg.release());
        }
    }
    int m = 0;
    ar >> m;
    if (m > 0) {
        // From version 106 an entry has at least four numbers, 16 bytes; before that the start
        // width is missing, which leaves 12. The extension is not counted because it can be
        // absent.
        ar.CheckCount(m, version >= 106 ? 16 : 12);
        for (int i = 0; i < m; ++i) {
            auto entry = std::make_unique<CTplOuterSegment>(this);
            entry->Load(ar);
            m_lstOuter.push_back(entry.release());
        }
    }
    // Older files hold one width an entry: the width of the edge leaving it,
    // which is also the width arriving at the next entry.
    if (version < 106 && !m_lstOuter.empty()) {
        std::vector<int> ends;
        for (const CTplOuterSegment* o : m_lstOuter) ends.push_back(o->GetEndWidth());
        // End widths 10, 20 and 30 give start widths 30, 10 and 20. Adding the size before
        // subtracting 1 lets the first entry wrap round to the last without the unsigned index
        // going below zero.
        for (std::size_t i = 0; i < m_lstOuter.size(); ++i)
            m_lstOuter[i]->SetStartWidth(ends[(i + ends.size() - 1) % ends.size()]);
    }
    MarkDirty(-1);
    return 1;
}

BOOL CTplPieceBorder::Store(CArchive& ar) {
    // Load begins with the segment count, so whoever calls it must already have read the kind
    // written here.
    ar << static_cast<int>(kBorder) << GetSegmentCount();
    for (const CTplBorderSegment* s : m_lstSegments) s->Store(ar);
    ar << GetOuterCount();
    for (const CTplOuterSegment* o : m_lstOuter) o->Store(ar);
    return 1;
}

BOOL CTplPieceBorder::StoreShape(int size, CArchive& ar) {
    ar << static_cast<int>(kBorder);
    CPointList shape;
    CTplPiece* piece = GetPiece();
    if (piece) {
        // The seam line is stored when there are no entries, or when the allowance lies inside and
        // the setting does not treat that as the cut line. Widths of -5 with the setting off give
        // the seam line; widths of 10 give the outer outline.
        if (!HasOuterList() || (piece->IsOuterOffsetNegative() && !g_TplSettings.negativeOuterIsCut)) {
            piece->GetShapedOutline(size, shape);
        } else {
            piece->GetShapedOuterOutline(size, shape);
        }
    }
    RemoveSmallLoops(shape);
    // The count goes ahead of the points. Without a piece the shape is empty and a count of 0 is
    // written, so a reader still finds a complete record.
    ar << shape.GetCount();
    for (const CPoint& p : shape) ar << static_cast<int>(p.x) << static_cast<int>(p.y);
    return 1;
}

void CTplPieceBorder::CopyFrom(const CTplPieceItem& other) {
    if (other.GetKind() != kBorder) return;
    const auto& source = static_cast<const CTplPieceBorder&>(other);
    // The copies are added after whatever segments and entries this item already holds. Each copy
    // translates its references into this item's style.
    for (const CTplBorderSegment* s : source.m_lstSegments) {
        auto* copy = new CTplBorderSegment(this);
        copy->CopyFrom(*s);
        m_lstSegments.push_back(copy);
    }
    for (const CTplOuterSegment* o : source.m_lstOuter) {
        auto* copy = new CTplOuterSegment(this);
        copy->CopyFrom(*o);
        m_lstOuter.push_back(copy);
    }
    MarkDirty(-1);
}

void CTplPieceBorder::MarkElementsUsed() {
    for (const CTplBorderSegment* s : m_lstSegments) s->MarkElementsUsed();
    for (const CTplOuterSegment* o : m_lstOuter) o->MarkElementsUsed();
}

void CTplPieceBorder::RegisterWithElements() {
    for (const CTplBorderSegment* s : m_lstSegments) s->RegisterWithElements();
    for (const CTplOuterSegment* o : m_lstOuter) o->RegisterWithElements();
}

void CTplPieceBorder::GetOutlineVertices(double tolerance, int& typeCode, CVertexList& out) {
    typeCode = 0;
    out.RemoveAll();
    CTplStyle* style = GetStyle();
    CTplPiece* piece = GetPiece();
    if (!style || !piece) return;
    const int base = style->GetBaseSizeIndex();
    CPointList p;
    piece->GetShapedOutline(base, p);
    if (IsClockwise(p)) {
        CPointList ccw;
        ReverseClosedPointList(p, ccw);
        p = ccw;
    }
    std::vector<COutlineVertex> v;
    // The tag -1 means not yet claimed. The segments below replace it, and the order in which they
    // do so settles which tag wins.
    for (const CPoint& pt : p) v.emplace_back(pt.x, pt.y, -1);
    const auto at = [base](CTplPoint* point, CPoint& pos) { return point && point->GetPosition(base, pos); };
    const auto any = [](int) { return true; };
    for (const CTplBorderSegment* seg : m_lstSegments) {
        CTplElement* element = nullptr;
        CTplPoint* s = nullptr;
        CTplPoint* e = nullptr;
        seg->Get(element, s, e);
        CPoint ps;
        CPoint pe;
        const bool hasS = at(s, ps);
        const bool hasE = at(e, pe);
        // The ends of a line become corners whatever tag they had, so a point where a line meets a
        // curve ends the curved run.
        if (element && element->GetKind() == CTplElement::kLine) {
            if (hasS)
                if (COutlineVertex* x = FirstAt(v, ps, any)) x->tag = 0;
            if (hasE)
                if (COutlineVertex* x = FirstAt(v, pe, any)) x->tag = 0;
            continue;
        }
        if (!IsCurve(element)) continue;
        auto* curve = static_cast<CTplCurve*>(element);
        std::vector<CTplPoint*> control;
        curve->GetPoints(control);
        // Control points of sub-kinds 5 and 6 are tagged as corners, so each of them splits the
        // run for fitting; those of other sub-kinds are key points inside a curve.
        const int keyTag = curve->GetSubKind() == 5 || curve->GetSubKind() == 6 ? 2 : 1;
        // Take a curve of sub-kind 1 with control points A, K, B and the stretch A, q, K, t, B.
        // The control points get 1, the ends A and B then become 0, and q and t get 100, which
        // gives 0, 100, 1, 100, 0. Corners set by earlier segments are not overwritten here.
        for (CTplPoint* c : control) {
            CPoint pc;
            if (!at(c, pc)) continue;
            if (COutlineVertex* x = FirstAt(v, pc, [](int t) { return t == -1 || t == 100; })) x->tag = keyTag;
        }
        // A curve of even sub-kind that starts and ends at one point gets no corner there; the
        // point keeps its tag, and the curve can be fitted as a closed one.
        if (!(curve->GetSubKind() % 2 == 0 && s == e)) {
            if (hasS)
                if (COutlineVertex* x = FirstAt(v, ps, any)) x->tag = 0;
            if (hasE)
                if (COutlineVertex* x = FirstAt(v, pe, any)) x->tag = 0;
        }
        CPointList stretch;
        seg->GetPolyline(base, stretch);
        for (const CPoint& q : stretch)
            if (COutlineVertex* x = FirstAt(v, q, [](int t) { return t == -1; })) x->tag = 100;
    }
    // Vertices of the shaped outline that no segment claimed count as corners, so fitting does not
    // smooth them away.
    for (COutlineVertex& x : v)
        if (x.tag == -1) x.tag = 2;

    std::vector<COutlineVertex> r = v;
    const int scale = style->GetScale();
    const auto curved = std::find_if(v.begin(), v.end(), [](const COutlineVertex& x) { return IsCurved(x.tag); });
    if (curved != v.end()) {
        const std::size_t n = v.size();
        const auto from = static_cast<std::size_t>(curved - v.begin());
        std::size_t corner = n;
        // Walks back from the first curved vertex to the nearest corner, wrapping round the start,
        // so that FitRuns begins at a true run boundary. With five vertices, the curved one at 0
        // and a corner at 3, it tries 4 and then 3.
        for (std::size_t k = 1; k < n && corner == n; ++k) {
            const std::size_t i = (from + n - k) % n;
            if (IsCorner(v[i].tag)) corner = i;
        }
        // No corner anywhere means that the whole outline is one closed curve, which has no end
        // points to hold fixed.
        if (corner == n) {
            CVertexList fitted;
            FitClosedCurveKeyPoints(scale, ToList(v), tolerance, fitted);
            r = ListToVector(fitted);
        } else {
            r = FitRuns(v, corner, scale, tolerance);
        }
    }
    for (const CTplOuterSegment* o : m_lstOuter) {
        CTplPoint* point = nullptr;
        int sw = 0;
        int ew = 0;
        int type = 0;
        int ext = 0;
        o->Get(point, sw, ew, type, ext);
        CPoint pos;
        if (!at(point, pos)) continue;
        // Vertices tagged 128 carry packed numbers instead of a position and could equal the point
        // by chance, so they are left out of the search.
        const auto hit = std::find_if(r.begin(), r.end(), [pos](const COutlineVertex& x) {
            return x.tag != 128 && x.x == pos.x && x.y == pos.y;
        });
        if (hit == r.end()) continue;
        // Each width gets 16 bits of the packed number, so it is limited to that range first;
        // otherwise a large end width would lose its upper bits.
        sw = std::clamp(sw, -32768, 32767);
        ew = std::clamp(ew, -32768, 32767);
        // The start width fills the upper half and the end width the lower, masked so that its
        // sign bits do not spill over. Widths 10 and -5 give 655360 + 65531 = 720891.
        const auto packed = static_cast<std::int32_t>((static_cast<std::uint32_t>(sw) << 16) |
                                                      (static_cast<std::uint32_t>(ew) & 0xFFFFu));
        // The insertion invalidates hit, so the extension is placed relative to the returned
        // iterator. Pseudo-vertices directly follow their outline vertex; a second entry at the
        // same point lands ahead of the first one's.
        auto next = r.insert(hit + 1, COutlineVertex(packed, type, 128));
        if (type >= 10 && type <= 15) r.insert(next + 1, COutlineVertex(ext, 0, 128));
    }
    for (const COutlineVertex& x : r) out.AddTail(x);
}
