/*
 * Turns an ordered list of stretches along drafting lines and curves into one closed polyline per
 * size, and keeps the seam-allowance marks that go with it. Elements are reached through the
 * owner's style: in memory as borrowed pointers, in archives and during copying as indexes into
 * that style. A request for an outline rebuilds it first if the size is dirty, joining the
 * stretches and turning the result when it runs clockwise. The search index over an outline is
 * tied to that cached list, so a rebuild drops it. Changing references or copying marks the sizes
 * dirty instead of rebuilding at once.
 */
#include "legacy/pieces/OldPieceBorder.h"

#include "legacy/entities/OldCurve.h"
#include "legacy/entities/OldLine.h"
#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include "geometry/CurvePart.h"
#include "geometry/Distances.h"
#include "geometry/OutlineJoin.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <climits>
#include <cmath>
#include <memory>

namespace {

// A segment follows a line or a curve: another kind is none.
COldElement* AsPath(COldElement* e) {
    return e && (e->GetKind() == COldElement::kLine || e->GetKind() == COldElement::kCurve) ? e : nullptr;
}

// The index is tried as a line first, then as a curve, so the result of a load or copy is a path
// or nothing.
COldElement* PathAt(const COldStyle* style, int index) {
    if (COldLine* line = OldLineAt(style, index)) return line;
    return OldCurveAt(style, index);
}

// A missing reference or style gives -1, the same value Load starts from, so "none" survives a
// store and a load.
int IndexIn(const COldStyle* style, const COldElement* e) { return style && e ? style->GetElementIndex(e) : -1; }

// Each item leaves the list before it is deleted, so the list ends up empty and can be filled
// again.
template <class T>
void DeleteAll(CList<T*>& list) {
    while (!list.IsEmpty()) delete list.RemoveHead();
}

}  // namespace

// ---- Segments.

void COldBorderSegment::Set(COldPieceBorder* owner, COldElement* element, COldPoint* start, COldPoint* end) {
    m_pOwner = owner;
    m_pElement = AsPath(element);
    m_pStart = start;
    m_pEnd = end;
}

COldStyle* COldBorderSegment::GetStyle() const { return m_pOwner ? m_pOwner->GetStyle() : nullptr; }

// The output is emptied before anything can fail, so a caller reusing one list never sees the
// previous stretch. A missing element or an end without a position in this size leaves it empty.
void COldBorderSegment::GetPolyline(int size, CPointList& out) const {
    out.RemoveAll();
    CPoint a, b;
    if (!m_pElement || !OldReportedPositionOf(m_pStart, size, a) || !OldReportedPositionOf(m_pEnd, size, b)) return;
    if (m_pElement->GetKind() == COldElement::kLine) {
        out.AddTail(a);
        out.AddTail(b);
        return;
    }
    const auto* curve = static_cast<const COldCurve*>(m_pElement);
    CPointList poly;
    curve->BuildPolyline(size, poly);
    COldElement* first = nullptr;
    COldElement* last = nullptr;
    // A curve whose natural ends are the same element is a closed ring. Its joint is both the
    // beginning and the end of the polyline, so position alone can't tell which is meant; the two
    // flags say whether the start or the end of the stretch sits there.
    curve->GetNaturalEnds(first, last);
    const bool ring = first && first == last;
    const COldStyle* style = GetStyle();
    CurvePartOf(curve->GetSubKind(), poly, a, b, style ? style->GetScale() : 100,
                {ring, ring && m_pStart == first, ring && m_pEnd == first}, out);
}

// Indexes are resolved at once, so the owner must be set and the style's elements must already be
// in place.
int COldBorderSegment::Load(CArchive& ar) {
    int element = -1, start = -1, end = -1;
    ar >> element >> start >> end;
    const COldStyle* style = GetStyle();
    m_pElement = PathAt(style, element);
    m_pStart = OldPointAt(style, start);
    m_pEnd = OldPointAt(style, end);
    return 1;
}

// Three ints, 12 bytes: the size the border's Load checks its segment count against.
int COldBorderSegment::Store(CArchive& ar) const {
    const COldStyle* style = GetStyle();
    ar << IndexIn(style, m_pElement) << IndexIn(style, m_pStart) << IndexIn(style, m_pEnd);
    return 1;
}

// References cross over by index: element 7 of the source's style becomes element 7 of this one's.
// Both styles must therefore number their elements alike. The owner stays as it was.
void COldBorderSegment::CopyFrom(const COldBorderSegment& other) {
    const COldStyle* from = other.GetStyle();
    const COldStyle* to = GetStyle();
    m_pElement = PathAt(to, IndexIn(from, other.m_pElement));
    m_pStart = OldPointAt(to, IndexIn(from, other.m_pStart));
    m_pEnd = OldPointAt(to, IndexIn(from, other.m_pEnd));
}

int COldBorderSegment::RefersTo(const COldElement* e) const {
    return e && (e == m_pElement || e == m_pStart || e == m_pEnd) ? 1 : 0;
}

void COldBorderSegment::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    // Without this test a null argument would match an unset element and fill it with the new one.
    if (!oldElement) return;
    // References keep their kinds: another kind leaves none.
    if (m_pElement == oldElement) m_pElement = AsPath(newElement);
    OldReplaceRef(m_pStart, oldElement, newElement);
    OldReplaceRef(m_pEnd, oldElement, newElement);
}

// Adds to what is there and drops no duplicates: a stretch that starts and ends at one point lists
// that point twice.
void COldBorderSegment::AppendElements(std::vector<COldElement*>& out) const {
    for (COldElement* e : {m_pElement, static_cast<COldElement*>(m_pStart), static_cast<COldElement*>(m_pEnd)})
        if (e) out.push_back(e);
}

void COldBorderSegment::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    AppendElements(out);
}

void COldBorderSegment::MarkElementsUsed() const {
    std::vector<COldElement*> refs;
    AppendElements(refs);
    for (COldElement* e : refs) e->SetUsed(1);
}

// The referrer recorded is the piece, not the segment or the border, so the elements know only
// which piece depends on them.
void COldBorderSegment::RegisterWithElements() const {
    std::vector<COldElement*> refs;
    AppendElements(refs);
    COldPiece* piece = m_pOwner ? m_pOwner->GetPiece() : nullptr;
    for (COldElement* e : refs) e->AddReferrer(piece);
}

// Equal ends enclose no length on a line and are not reported; for a curve the pair is passed on
// even then.
void COldBorderSegment::MarkUsedSpan() const {
    if (!m_pElement || !m_pStart || !m_pEnd) return;
    if (m_pElement->GetKind() == COldElement::kLine) {
        if (m_pStart != m_pEnd) static_cast<COldLine*>(m_pElement)->AddSegmentPoints(m_pStart, m_pEnd);
    } else {
        static_cast<COldCurve*>(m_pElement)->AddPartPair(m_pStart, m_pEnd);
    }
}

int COldBorderSegment::IsChanged(int size) const {
    std::vector<COldElement*> refs;
    AppendElements(refs);
    for (const COldElement* e : refs)
        if (e->IsDirty(size)) return 1;
    return 0;
}

// The polyline is rebuilt for the given size on each call. The points returned are the ends of the
// whole stretch, not the neighbours of the place found. On failure the outputs keep their values.
int COldBorderSegment::LocateOnSegment(double x, double y, double tolerance, int size, COldPoint*& start,
                                       COldPoint*& end, CPoint& at, double& distance) const {
    CPointList poly;
    GetPolyline(size, poly);
    POSITION s = nullptr, v = nullptr, e = nullptr;
    CPoint snapped;
    double d = 0.0;
    if (!LocateOnPolyline(poly, tolerance, RoundClamp(x), RoundClamp(y), snapped, d, s, v, e)) return 0;
    start = m_pStart;
    end = m_pEnd;
    at = snapped;
    distance = d;
    return 1;
}

int COldBorderSegment::PickEndPoint(double x, double y, double tolerance, int size, COldPoint*& point,
                                    double& distance) const {
    int found = 0;
    for (COldPoint* p : {m_pStart, m_pEnd}) {
        double d = 0.0;
        if (!p || !p->HitTest(RoundClamp(x), RoundClamp(y), tolerance, size, nullptr, &d)) continue;
        // The distance is read only once something was found, so the caller need not initialise
        // it. The strict comparison keeps the start point on a tie.
        if (found && !(d < distance)) continue;
        point = p;
        distance = d;
        found = 1;
    }
    return found;
}

// Works in two steps: the style finds a hit on the whole element, then that hit is located on this
// stretch at the base size. Outputs are written only when both succeed.
int COldBorderSegment::HitTest(double x, double y, double tolerance, COldElement*& element, COldElement*& reference,
                               CPoint& at, double& distance) const {
    const COldStyle* style = GetStyle();
    if (!style || !m_pElement) return 0;
    COldElement* other = nullptr;
    CPoint hit;
    double d = 0.0;
    if (!style->FindIntersectionWith(m_pElement, RoundClamp(x), RoundClamp(y), tolerance, other, hit, d)) return 0;
    // The element may run on past the stretch: the hit counts only on it.
    COldPoint* s = nullptr;
    COldPoint* e = nullptr;
    CPoint located;
    double ld = 0.0;
    if (!LocateOnSegment(hit.x, hit.y, tolerance, style->GetBaseSizeIndex(), s, e, located, ld)) return 0;
    // The tolerance lets a hit beyond the end snap back to the stretch, so the snapped place must
    // also agree within 1 unit on each axis, which leaves room for rounding. For a hit at (500,
    // 300), (501, 299) passes and (502, 300) fails. The wider type keeps the subtraction from
    // overflowing.
    if (std::llabs(static_cast<long long>(located.x) - hit.x) > 1 ||
        std::llabs(static_cast<long long>(located.y) - hit.y) > 1)
        return 0;
    element = m_pElement;
    reference = other;
    at = hit;
    distance = d;
    return 1;
}

// ---- Seam-allowance marks.

void COldOuterSegment::Set(COldPieceBorder* owner, COldPoint* point, int arriving, int leaving, int cornerType,
                           int cornerLength) {
    m_pOwner = owner;
    m_pPoint = point;
    m_nArriving = arriving;
    m_nLeaving = leaving;
    m_nCornerType = cornerType;
    m_nCornerLength = cornerLength;
}

COldStyle* COldOuterSegment::GetStyle() const { return m_pOwner ? m_pOwner->GetStyle() : nullptr; }

// The layout depends on the style's version, and on the corner type, which must be read before it
// is known whether a length follows. Before version 106 no arriving width is stored; the border's
// Load fills it in once all marks are read.
int COldOuterSegment::Load(CArchive& ar) {
    const COldStyle* style = GetStyle();
    const int v = style ? style->GetVersion() : 0;
    int point = -1;
    ar >> point;
    m_pPoint = OldPointAt(style, point);
    m_nArriving = 0;
    if (v >= 106) ar >> m_nArriving;
    ar >> m_nLeaving >> m_nCornerType;
    m_nCornerLength = 0;
    if (v >= 117 || m_nCornerType == 10 || m_nCornerType == 11) ar >> m_nCornerLength;
    // The old blunted corners keep their width as the corner length.
    if (m_nCornerType == 8) {
        m_nCornerType = 12;
        m_nCornerLength = m_nArriving;
    } else if (m_nCornerType == 9) {
        m_nCornerType = 12;
        m_nCornerLength = m_nLeaving;
    }
    return 1;
}

// Writes all five values whatever the style's version, which is the layout Load expects from
// version 117 on.
int COldOuterSegment::Store(CArchive& ar) const {
    ar << IndexIn(GetStyle(), m_pPoint) << m_nArriving << m_nLeaving << m_nCornerType << m_nCornerLength;
    return 1;
}

// The point is carried over by its index, as for segments; widths and corner are plain values.
void COldOuterSegment::CopyFrom(const COldOuterSegment& other) {
    m_pPoint = OldPointAt(GetStyle(), IndexIn(other.GetStyle(), other.m_pPoint));
    m_nArriving = other.m_nArriving;
    m_nLeaving = other.m_nLeaving;
    m_nCornerType = other.m_nCornerType;
    m_nCornerLength = other.m_nCornerLength;
}

void COldOuterSegment::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    OldReplaceRef(m_pPoint, oldElement, newElement);
}

void COldOuterSegment::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    if (m_pPoint) out.push_back(m_pPoint);
}

void COldOuterSegment::MarkElementsUsed() const {
    if (m_pPoint) m_pPoint->SetUsed(1);
}

void COldOuterSegment::RegisterWithElements() const {
    if (m_pPoint) m_pPoint->AddReferrer(m_pOwner ? m_pOwner->GetPiece() : nullptr);
}

// ---- The border item.

COldPieceBorder::COldPieceBorder(COldPiece* piece)
    : COldPieceItem(piece, kBorder),
      m_aOutlines(static_cast<std::size_t>(GetSizeSlots())),
      m_aReversed(static_cast<std::size_t>(GetSizeSlots()), 0) {}

// Segments and marks belong to the border; the elements they point to do not and are left alone.
COldPieceBorder::~COldPieceBorder() {
    DeleteAll(m_lstSegments);
    DeleteAll(m_lstOuter);
}

// The old segments are deleted, while the marks stay. The new ones keep the owner they were made
// with, and since they find their style through it, that owner should be this border.
void COldPieceBorder::SetSegments(CList<COldBorderSegment*>& segments) {
    DeleteAll(m_lstSegments);
    while (!segments.IsEmpty()) m_lstSegments.AddTail(segments.RemoveHead());
    RecomputeSizes(-1);
}

void COldPieceBorder::GetPolyline(int size, CPointList& out) { out = PolylineAt(size); }

// Callers get a reference into the cache, so a later rebuild changes the list under them;
// GetPolyline copies it instead.
const CPointList& COldPieceBorder::PolylineAt(int size) {
    static const CPointList none;
    if (size < 0 || static_cast<std::size_t>(size) >= m_aOutlines.size()) return none;
    if (IsDirty(size)) Recompute(size);
    return m_aOutlines[static_cast<std::size_t>(size)];
}

const COutlineIndex& COldPieceBorder::IndexAt(int size) {
    // This must come first: a dirty size is rebuilt here, and the rebuild discards the old index
    // before the entry is looked at below.
    const CPointList& outline = PolylineAt(size);
    if (size < 0 || static_cast<std::size_t>(size) >= m_aOutlines.size()) {
        // Built once over the shared empty list, which lives as long as the program, so the
        // reference stays usable.
        static const COutlineIndex none(outline);
        return none;
    }
    auto& at = m_indexes.at;
    // A different number of slots means the entries no longer line up with the sizes, so all are
    // dropped and made again on demand.
    if (at.size() != m_aOutlines.size()) {
        at.clear();
        at.resize(m_aOutlines.size());
    }
    std::unique_ptr<COutlineIndex>& entry = at[static_cast<std::size_t>(size)];
    if (!entry) entry = std::make_unique<COutlineIndex>(outline);
    return *entry;
}

// Rebuilds one size from the segments in list order. A size outside the range counts as done and
// touches nothing.
int COldPieceBorder::Recompute(int size) {
    if (size < 0 || static_cast<std::size_t>(size) >= m_aOutlines.size()) return 1;
    TOutlineJoin<CPoint, int (*)(const CPoint&, const CPoint&)> join(&PointDistance);
    CPointList g;
    for (const COldBorderSegment* seg : m_lstSegments) {
        seg->GetPolyline(size, g);
        COldElement* element = nullptr;
        COldPoint* start = nullptr;
        COldPoint* end = nullptr;
        seg->Get(element, start, end);
        // The end points go along with the polyline, so the join can see which drafting points
        // neighbouring stretches meet at, not just coordinates.
        join.Add(g, start, end);
    }
    CPointList& j = join.Joined();
    RemoveDuplicatePoints(j);
    m_bReversed = 0;
    CPointList& cached = m_aOutlines[static_cast<std::size_t>(size)];
    // The direction is settled here whatever way the segments were listed. The flag is kept for
    // the last size built and, below, per size, since sizes may differ.
    if (IsClockwise(j)) {
        ReverseClosedPointList(j, cached);
        m_bReversed = 1;
    } else {
        cached = j;
    }
    m_aReversed[static_cast<std::size_t>(size)] = m_bReversed;
    // The index refers to positions in the list just replaced, so it cannot outlive it.
    if (static_cast<std::size_t>(size) < m_indexes.at.size()) m_indexes.at[static_cast<std::size_t>(size)].reset();
    return COldPieceItem::Recompute(size);
}

// The outline and direction slots must shift together with the base class's sizes. The new slot
// starts empty, and the indexes all go because their slots and the lists they refer to may have
// moved.
void COldPieceBorder::InsertSize(int index) {
    COldPieceItem::InsertSize(index);
    OldInsertAt(m_aOutlines, index, CPointList());
    OldInsertAt(m_aReversed, index, 0);
    m_indexes.at.clear();
}

void COldPieceBorder::RemoveSize(int index) {
    COldPieceItem::RemoveSize(index);
    OldRemoveAt(m_aOutlines, index);
    OldRemoveAt(m_aReversed, index);
    m_indexes.at.clear();
}

CRect COldPieceBorder::GetBounds(int size) {
    CPointList outline;
    GetPolyline(size, outline);
    return BoundingRectOfPoints(outline);
}

// Each vertex is turned before measuring, which gives a tighter box than turning the upright
// bounds would.
CRect COldPieceBorder::GetRotatedBounds(int size, CPoint centre, double sine, double cosine) {
    CPointList outline;
    GetPolyline(size, outline);
    // With no vertices the inverted starting limits below would be returned as they are.
    if (outline.IsEmpty()) return CRect();
    CRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (CPoint p : outline) {
        RotatePointInPlace(p, centre, sine, cosine);
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

// Marks with two zero widths are passed over and the first other mark decides. Within one mark a
// negative width wins: arriving 5 and leaving -3 gives 1.
int COldPieceBorder::IsOuterOffsetNegative() const {
    for (const COldOuterSegment* o : m_lstOuter) {
        const int a = o->GetArrivingWidth(), l = o->GetLeavingWidth();
        if (a < 0 || l < 0) return 1;
        if (a > 0 || l > 0) return 0;
    }
    return 0;
}

// Zero widths have no sign and are skipped: 10, 0, -5 is mixed, while 10, 0, 5 is not.
int COldPieceBorder::HasMixedOuterOffsets() const {
    int sign = 0;
    for (const COldOuterSegment* o : m_lstOuter)
        for (const int w : {o->GetArrivingWidth(), o->GetLeavingWidth()}) {
            if (w == 0) continue;
            const int s = w < 0 ? -1 : 1;
            if (sign != 0 && s != sign) return 1;
            sign = s;
        }
    return 0;
}

int COldPieceBorder::ContainsPoint(int size, CPoint p) {
    CPointList outline;
    GetPolyline(size, outline);
    return IsPointInPolygonOrOn(p.x, p.y, outline) ? 1 : 0;
}

// Each segment answers into locals, so a farther hit never overwrites the best one so far.
int COldPieceBorder::HitTestSegments(double x, double y, double tolerance, COldElement*& element,
                                     COldElement*& reference, CPoint& at, double& distance) const {
    int found = 0;
    for (const COldBorderSegment* s : m_lstSegments) {
        COldElement* e = nullptr;
        COldElement* r = nullptr;
        CPoint hit;
        double d = 0.0;
        if (!s->HitTest(x, y, tolerance, e, r, hit, d) || (found && !(d < distance))) continue;
        element = e;
        reference = r;
        at = hit;
        distance = d;
        found = 1;
    }
    return found;
}

void COldPieceBorder::MarkUsedSpans() {
    for (const COldBorderSegment* s : m_lstSegments) s->MarkUsedSpan();
}

// Neighbouring segments and marks can share points, so an element may appear several times.
void COldPieceBorder::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    for (const COldBorderSegment* s : m_lstSegments) s->AppendElements(out);
    for (const COldOuterSegment* o : m_lstOuter)
        if (o->GetPoint()) out.push_back(o->GetPoint());
}

int COldPieceBorder::UsesElement(const COldElement* e) const {
    if (!e) return 0;
    for (const COldBorderSegment* s : m_lstSegments)
        if (s->RefersTo(e)) return 1;
    for (const COldOuterSegment* o : m_lstOuter)
        if (o->RefersTo(e)) return 1;
    return 0;
}

void COldPieceBorder::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    // The check has to precede the replacement, after which the old element would no longer be
    // found. It also keeps cached outlines when the element is not used here.
    if (!UsesElement(oldElement)) return;
    MarkDirty(-1);
    for (COldBorderSegment* s : m_lstSegments) s->ReplaceElement(oldElement, newElement);
    for (COldOuterSegment* o : m_lstOuter) o->ReplaceElement(oldElement, newElement);
}

// Reads from the segment count on; the kind that Store writes first must already have been
// consumed. Entries are added to the lists without emptying them.
int COldPieceBorder::Load(CArchive& ar) {
    const COldStyle* style = GetStyle();
    const int v = style ? style->GetVersion() : 0;
    int n = 0;
    ar >> n;
    if (n > 0) {
        // The count is checked against the least bytes an entry can take before any is created.
        // For marks that is four ints, or three before version 106; the corner length is left out
        // because it is not always present.
        ar.CheckCount(n, 12);
        for (int i = 0; i < n; ++i) {
            // Held by a smart pointer until it is in the list, so an exception while reading does
            // not leak it.
            auto seg = std::make_unique<COldBorderSegment>(this);
            seg->Load(ar);
            m_lstSegments.AddTail(seg.release());
        }
    }
    int m = 0;
    ar >> m;
    if (m > 0) {
        ar.CheckCount(m, v >= 106 ? 16 : 12);
        for (int i = 0; i < m; ++i) {
            auto mark = std::make_unique<COldOuterSegment>(this);
            mark->Load(ar);
            m_lstOuter.AddTail(mark.release());
        }
    }
    // Older files hold one width a mark: the width leaving it, which is also
    // the width arriving at the next mark.
    if (v < 106 && !m_lstOuter.IsEmpty()) {
        // The outline is closed, so the first mark's predecessor is the last one. Leaving widths
        // 10, 20, 30 give arriving widths 30, 10, 20.
        int before = m_lstOuter.GetTail()->GetLeavingWidth();
        for (COldOuterSegment* o : m_lstOuter) {
            const int leaving = o->GetLeavingWidth();
            o->SetArrivingWidth(before);
            before = leaving;
        }
    }
    return 1;
}

int COldPieceBorder::Store(CArchive& ar) {
    ar << GetKind() << GetSegmentCount();
    for (const COldBorderSegment* s : m_lstSegments) s->Store(ar);
    ar << GetOuterCount();
    for (const COldOuterSegment* o : m_lstOuter) o->Store(ar);
    return 1;
}

// An item of another kind is ignored. Copies are added after any entries already here and belong
// to this border; outlines are not copied but marked dirty, so they are rebuilt from this style's
// elements.
void COldPieceBorder::CopyFrom(const COldPieceItem& other) {
    const auto* src = dynamic_cast<const COldPieceBorder*>(&other);
    if (!src) return;
    for (const COldBorderSegment* s : src->m_lstSegments) {
        auto* copy = new COldBorderSegment(this);
        copy->CopyFrom(*s);
        m_lstSegments.AddTail(copy);
    }
    for (const COldOuterSegment* o : src->m_lstOuter) {
        auto* copy = new COldOuterSegment(this);
        copy->CopyFrom(*o);
        m_lstOuter.AddTail(copy);
    }
    MarkDirty(-1);
}

void COldPieceBorder::MarkElementsUsed() {
    for (const COldBorderSegment* s : m_lstSegments) s->MarkElementsUsed();
    for (const COldOuterSegment* o : m_lstOuter) o->MarkElementsUsed();
}

void COldPieceBorder::RegisterWithElements() {
    for (const COldBorderSegment* s : m_lstSegments) s->RegisterWithElements();
    for (const COldOuterSegment* o : m_lstOuter) o->RegisterWithElements();
}
