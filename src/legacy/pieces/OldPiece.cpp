/*
 * Holds the ordered item list of a piece and answers for the piece as a whole by asking its items:
 * searches, element references, bounds, hit tests and output. Bounds are worked out on demand per
 * size and cached with a flag; MarkDirty sets the flags, and the next GetBounds or
 * GetRotatedBounds rebuilds the rectangle. Sizes are laid over each other at an anchor point,
 * whose offset from the base size is applied to both bounds and drawing. The rotated bounds turn
 * every size about the centre of the base-size bounds, so they depend on the unrotated ones.
 */
#include "legacy/pieces/OldPiece.h"

#include "legacy/pieces/OldPieceAssist.h"
#include "legacy/pieces/OldPieceMarks.h"
#include "legacy/pieces/OldPieceShapes.h"
#include "legacy/style/OldMessages.h"
#include "legacy/style/OldStyle.h"

#include "geometry/PointsLines.h"
#include "geometry/ViewTransform.h"
#include "platform/Archive.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace {

// An empty operand is dropped instead of merged. A union can therefore start from a blank
// rectangle without pulling in the origin, but a rectangle of no width or no height also adds
// nothing.
CRect UnionOf(const CRect& a, const CRect& b) {
    if (a.IsRectEmpty()) return b;
    if (b.IsRectEmpty()) return a;
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

// Moves the rectangle by minus the offset: a left edge of 120 with an offset of 20 becomes 100.
// The offset is widened before it is negated because the most negative 32-bit value has no
// positive counterpart.
CRect Shifted(CRect r, CPoint by) {
    if (r.IsRectEmpty()) return r;
    return CRect(OldClampSum(r.left, -static_cast<long long>(by.x)), OldClampSum(r.top, -static_cast<long long>(by.y)),
                 OldClampSum(r.right, -static_cast<long long>(by.x)),
                 OldClampSum(r.bottom, -static_cast<long long>(by.y)));
}

CPoint CentreOf(const CRect& r) { return CPoint(OldMiddle(r.left, r.right), OldMiddle(r.top, r.bottom)); }

CPoint Difference(CPoint a, CPoint b) {
    return CPoint(OldClampSum(a.x, -static_cast<long long>(b.x)), OldClampSum(a.y, -static_cast<long long>(b.y)));
}

// Kinds the piece's bounds leave out: they lie on or inside the outline.
bool InBounds(int kind) {
    return !(kind & (COldPieceItem::kGrainLine | COldPieceItem::kText | COldPieceItem::kPointMark |
                     COldPieceItem::kAssistLine | COldPieceItem::kAssistCurve));
}

// The kind is checked first because the cast to a drill is valid for that kind alone. Nearest
// skips these drills, so no hit test reports them.
bool IsReferenceDrill(const COldPieceItem* item) {
    return item->GetKind() == COldPieceItem::kDrill && static_cast<const COldPieceDrill*>(item)->GetType() == 8;
}

}  // namespace

// Every flag starts at 1, so the first request computes the rectangle. Without a style there are
// no slots, and each bounds request gives an empty rectangle.
COldPiece::COldPiece(COldStyle* style) : m_pStyle(style) {
    const auto n = static_cast<std::size_t>(style ? style->GetSizeCount() : 0);
    m_aBounds.assign(n, CRect());
    m_aBoundsDirty.assign(n, 1);
    m_aRotBounds.assign(n, CRect());
    m_aRotDirty.assign(n, 1);
}

COldPiece::~COldPiece() {
    // Every item goes first: in item order one could free a point the next
    // still holds.
    std::vector<COldPoint*> hidden;
    // Gathered while the items still exist, as they cannot be asked once deleted.
    for (const COldPieceItem* item : m_lstItems) item->GetHiddenPoints(hidden);
    while (!m_lstItems.IsEmpty()) delete m_lstItems.RemoveHead();
    HandBackHiddenPoints(hidden);
}

// The rotated bounds are cached for one angle, so a new angle has to invalidate them.
void COldPiece::SetRotation(double radians) {
    m_dRotation = radians;
    MarkDirty(-1);
}

// ---- Items.

void COldPiece::AddItem(COldPieceItem* item) {
    // Id 0 stands for no id yet; an item that already has one keeps it. From here on the piece
    // owns the item and deletes it in its destructor.
    if (item->GetId() == 0 && m_pStyle) item->SetId(m_pStyle->NewElementId());
    m_lstItems.AddTail(item);
}

// An item at the head is the first that FindItem meets, and it wins a hit test against a later
// item at the same distance.
void COldPiece::AddItemHead(COldPieceItem* item) {
    if (item->GetId() == 0 && m_pStyle) item->SetId(m_pStyle->NewElementId());
    m_lstItems.AddHead(item);
}

// Unlinks without deleting, so ownership goes back to the caller. An item that is not in the list
// is ignored.
void COldPiece::RemoveItem(COldPieceItem* item) {
    if (POSITION pos = m_lstItems.Find(item)) m_lstItems.RemoveAt(pos);
}

// The kind must match exactly; a combined mask finds nothing here. On failure the output keeps its
// old value.
int COldPiece::FindItem(int kind, COldPieceItem*& out) const {
    for (COldPieceItem* item : m_lstItems)
        if (item->GetKind() == kind) {
            out = item;
            return 1;
        }
    return 0;
}

// The output is also the starting point: it must hold an item still in the list, usually the one
// FindItem or the previous call gave. Removing that item between two calls ends the walk with 0.
int COldPiece::FindNextItem(int kind, COldPieceItem*& out) const {
    POSITION pos = m_lstItems.Find(out);
    if (!pos) return 0;
    m_lstItems.GetNext(pos);
    while (pos) {
        COldPieceItem* item = m_lstItems.GetNext(pos);
        if (item->GetKind() == kind) {
            out = item;
            return 1;
        }
    }
    return 0;
}

// A mark without a point never matches, not even when the point asked for is null.
int COldPiece::FindPointMark(const COldElement* point, COldPieceItem*& out) const {
    for (COldPieceItem* item : m_lstItems) {
        if (item->GetKind() != COldPieceItem::kPointMark) continue;
        COldPoint* shown = nullptr;
        static_cast<const COldPiecePointMark*>(item)->GetPoint(shown);
        if (shown && shown == point) {
            out = item;
            return 1;
        }
    }
    out = nullptr;
    return 0;
}

// The ends match in either order, so a line from P to Q is also found as Q to P.
int COldPiece::FindAssistLine(const COldElement* a, const COldElement* b, COldPieceItem*& out) const {
    for (COldPieceItem* item : m_lstItems) {
        if (item->GetKind() != COldPieceItem::kAssistLine) continue;
        COldPoint* first = nullptr;
        COldPoint* second = nullptr;
        static_cast<const COldPieceAssistLine*>(item)->GetParams(first, second);
        if ((first == a && second == b) || (first == b && second == a)) {
            out = item;
            return 1;
        }
    }
    out = nullptr;
    return 0;
}

// On a closed curve P to Q and Q to P are different arcs, so the order of the ends counts there;
// on an open curve both name the same span.
int COldPiece::FindAssistCurve(const COldElement* curve, const COldElement* a, const COldElement* b,
                               COldPieceItem*& out) const {
    out = nullptr;
    if (!curve || curve->GetKind() != COldElement::kCurve) return 0;
    const bool closed = static_cast<const COldCurve*>(curve)->IsClosed();
    for (COldPieceItem* item : m_lstItems) {
        if (item->GetKind() != COldPieceItem::kAssistCurve) continue;
        COldCurve* on = nullptr;
        COldPoint* first = nullptr;
        COldPoint* second = nullptr;
        static_cast<const COldPieceAssistCurve*>(item)->GetRefs(on, first, second);
        if (on != curve) continue;
        if ((first == a && second == b) || (!closed && first == b && second == a)) {
            out = item;
            return 1;
        }
    }
    return 0;
}

// Uses the same centre and negated angle as GetRotatedBounds, so a turned point lines up with
// those bounds. The two must change together.
CPoint COldPiece::TurnIntoPlacement(CPoint p) const {
    if (!m_pStyle) return p;
    const CRect base = GetBounds(m_pStyle->GetBaseSizeIndex());
    RotatePointInPlace(p, CentreOf(base), std::sin(-m_dRotation),
                       std::cos(-m_dRotation));
    return p;
}

COldPieceGrainLine* COldPiece::GrainLine() const {
    COldPieceItem* item = nullptr;
    return FindItem(COldPieceItem::kGrainLine, item) ? static_cast<COldPieceGrainLine*>(item) : nullptr;
}

// ---- Whole-piece operations.

void COldPiece::MarkUsedSpans() {
    for (COldPieceItem* item : m_lstItems) item->MarkUsedSpans();
}

int COldPiece::UsesElement(const COldElement* e) const {
    for (const COldPieceItem* item : m_lstItems)
        if (item->UsesElement(e)) return 1;
    return 0;
}

// Elements shared by several items are listed once, in the order first met, with the anchor last
// unless an item already gave it.
void COldPiece::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    std::vector<COldElement*> one;
    auto addOnce = [&out](COldElement* e) {
        if (e && std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    };
    for (const COldPieceItem* item : m_lstItems) {
        item->GetElements(one);
        for (COldElement* e : one) addOnce(e);
    }
    addOnce(m_pAnchor);
}

void COldPiece::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    for (COldPieceItem* item : m_lstItems) item->ReplaceElement(oldElement, newElement);
    if (m_pAnchor == oldElement) m_pAnchor = newElement;
}

void COldPiece::ForgetElement(const COldElement* e) {
    // A null must stop here: passed on as the old element, it would match references that are
    // simply unset.
    if (!e) return;
    ReplaceElement(const_cast<COldElement*>(e), nullptr);
    // Losing the anchor changes the offset of the other sizes, so the cached bounds go stale even
    // if no item used the element.
    MarkDirty(-1);
}

void COldPiece::FreezeMeasure(int index) {
    for (COldPieceItem* item : m_lstItems) item->FreezeMeasure(index);
}
void COldPiece::MeasureChanged(int index) {
    for (COldPieceItem* item : m_lstItems) item->OnMeasureChanged(index);
}
void COldPiece::FreezeDimension(int index) {
    for (COldPieceItem* item : m_lstItems) item->FreezeDimension(index);
}
void COldPiece::DimensionChanged(int index) {
    for (COldPieceItem* item : m_lstItems) item->OnDimensionChanged(index);
}

void COldPiece::Recompute(int size) {
    for (COldPieceItem* item : m_lstItems) {
        if (size < 0) item->RecomputeSizes(-1);
        else item->Recompute(size);
    }
}

void COldPiece::MarkItemsDirty(int size) {
    for (COldPieceItem* item : m_lstItems) item->MarkDirty(size);
}

// A negative size means all sizes. With five sizes, 2 sets one slot in both flag rows and 7 sets
// none, yet area, perimeter and item count are reset in every case.
void COldPiece::MarkDirty(int size) {
    MarkItemsDirty(size);
    for (auto* flags : {&m_aBoundsDirty, &m_aRotDirty}) {
        if (size < 0) std::fill(flags->begin(), flags->end(), 1);
        else if (static_cast<std::size_t>(size) < flags->size()) (*flags)[static_cast<std::size_t>(size)] = 1;
    }
    m_dArea = 0.0;
    m_dPerimeter = 0.0;
    m_nCachedItems = 0;
}

// A negative size asks whether any size is dirty, and a size outside the cache counts as dirty.
// Only the unrotated flags are consulted.
int COldPiece::IsDirty(int size) const {
    if (size < 0) return std::find(m_aBoundsDirty.begin(), m_aBoundsDirty.end(), 1) != m_aBoundsDirty.end() ? 1 : 0;
    return static_cast<std::size_t>(size) < m_aBoundsDirty.size() ? m_aBoundsDirty[static_cast<std::size_t>(size)]
                                                                   : 1;
}

void COldPiece::ClearDirty(int size) {
    if (size >= 0 && static_cast<std::size_t>(size) < m_aBoundsDirty.size())
        m_aBoundsDirty[static_cast<std::size_t>(size)] = 0;
}

// The four rows must keep equal lengths, because the getters check the index against the
// rectangles alone before they read the flags. The 100 by 100 rectangle is a placeholder; its flag
// of 1 has it recomputed before use.
void COldPiece::InsertSize(int index) {
    for (COldPieceItem* item : m_lstItems) item->InsertSize(index);
    OldInsertAt(m_aBounds, index, CRect(0, 0, 100, 100));
    OldInsertAt(m_aRotBounds, index, CRect(0, 0, 100, 100));
    OldInsertAt(m_aBoundsDirty, index, 1);
    OldInsertAt(m_aRotDirty, index, 1);
}

void COldPiece::RemoveSize(int index) {
    for (COldPieceItem* item : m_lstItems) item->RemoveSize(index);
    OldRemoveAt(m_aBounds, index);
    OldRemoveAt(m_aRotBounds, index);
    OldRemoveAt(m_aBoundsDirty, index);
    OldRemoveAt(m_aRotDirty, index);
}

// The anchor belongs to the piece and not to an item, so it is handled separately here and in
// RegisterWithReferences.
void COldPiece::MarkReferencesUsed() {
    if (m_pAnchor) m_pAnchor->SetUsed(1);
    for (COldPieceItem* item : m_lstItems) item->MarkElementsUsed();
}

void COldPiece::RegisterWithReferences() {
    if (m_pAnchor) m_pAnchor->AddReferrer(this);
    for (COldPieceItem* item : m_lstItems) item->RegisterWithElements();
}

// hit(item, &distance) tests one item; keep() takes the values of the item
// just tested as the best so far.
template <class Hit, class Keep>
int COldPiece::Nearest(int mask, COldPieceItem** item, double* distance, Hit&& hit, Keep&& keep) const {
    double best = DBL_MAX;
    COldPieceItem* found = nullptr;
    for (COldPieceItem* it : m_lstItems) {
        if (!(it->GetKind() & mask) || IsReferenceDrill(it)) continue;
        double d = DBL_MAX;
        // The comparison is strict, so the earlier item wins a tie: with distances 5, 3 and 3 the
        // second is kept. A hit that leaves its distance at DBL_MAX is not taken.
        if (hit(it, &d) && d < best) {
            best = d;
            found = it;
            keep();
        }
    }
    // On a miss the caller's outputs stay untouched.
    if (!found) return 0;
    if (item) *item = found;
    if (distance) *distance = best;
    return 1;
}

int COldPiece::HitTest(CPoint p, double tolerance, int mask, COldPieceItem** item, double* distance) const {
    return Nearest(
        mask, item, distance, [&](COldPieceItem* it, double* d) { return it->HitTest(p, tolerance, d); }, [] {});
}

int COldPiece::HitTestElement(CPoint p, double tolerance, int mask, COldElement** element, COldPieceItem** item,
                              double* distance) const {
    COldElement* here = nullptr;
    COldElement* best = nullptr;
    const int hit = Nearest(
        mask, item, distance,
        [&](COldPieceItem* it, double* d) {
            // Cleared before each test so that an item which sets no element cannot pass on its
            // predecessor's. The best one is copied by keep, since later items overwrite this
            // variable.
            here = nullptr;
            return it->HitTestElement(p, tolerance, &here, d);
        },
        [&] { best = here; });
    if (hit && element) *element = best;
    return hit;
}

int COldPiece::HitTestSegment(CPoint p, double tolerance, int mask, COldElement** first, COldElement** second,
                              COldPieceItem** item, CPoint* foot, double* distance) const {
    struct Ends {
        COldElement* a = nullptr;
        COldElement* b = nullptr;
        CPoint foot;
    } here, best;
    const int hit = Nearest(
        mask, item, distance,
        [&](COldPieceItem* it, double* d) {
            here = Ends{};
            return it->HitTestSegment(p, tolerance, &here.a, &here.b, &here.foot, d);
        },
        [&] { best = here; });
    if (hit) {
        if (first) *first = best.a;
        if (second) *second = best.b;
        if (foot) *foot = best.foot;
    }
    return hit;
}

// ---- Geometry.

CPoint COldPiece::GetAnchorOffset(int size) const {
    // An anchor at (130, 40) in this size and (100, 40) in the base size gives (30, 0). A missing
    // anchor, one that is not a point, or a position that cannot be had gives no offset.
    const auto* anchor = dynamic_cast<const COldPoint*>(m_pAnchor);
    if (!anchor || !m_pStyle || size == m_pStyle->GetBaseSizeIndex()) return {0, 0};
    CPoint here, base;
    if (!anchor->GetPosition(size, here) || !anchor->GetPosition(m_pStyle->GetBaseSizeIndex(), base)) return {0, 0};
    return Difference(here, base);
}

CRect COldPiece::GetBounds(int size) const {
    if (size < 0 || static_cast<std::size_t>(size) >= m_aBounds.size()) return CRect();
    const auto s = static_cast<std::size_t>(size);
    // A clear flag returns the stored rectangle without asking the items, so a change that affects
    // the bounds has to go through the flags.
    if (!m_aBoundsDirty[s]) return m_aBounds[s];
    const CPoint offset = GetAnchorOffset(size);
    CRect r;
    for (COldPieceItem* item : m_lstItems)
        if (InBounds(item->GetKind())) r = UnionOf(r, Shifted(item->GetBounds(size), offset));
    m_aBounds[s] = r;
    m_aBoundsDirty[s] = 0;
    return r;
}

CRect COldPiece::GetRotatedBounds(int size) const {
    if (size < 0 || static_cast<std::size_t>(size) >= m_aRotBounds.size() || !m_pStyle) return CRect();
    const auto s = static_cast<std::size_t>(size);
    if (!m_aRotDirty[s]) return m_aRotBounds[s];
    // The base size gives the centre for every size; a centre of their own would move the sizes
    // against each other.
    const CRect base = GetBounds(m_pStyle->GetBaseSizeIndex());
    const CPoint c = CentreOf(base);
    const double sine = std::sin(-m_dRotation), cosine = std::cos(-m_dRotation);
    CPoint offset;
    if (const auto* anchor = dynamic_cast<const COldPoint*>(m_pAnchor)) {
        CPoint here, at;
        if (anchor->GetPosition(size, here) && anchor->GetPosition(m_pStyle->GetBaseSizeIndex(), at)) {
            // Both positions are turned before they are subtracted, because the items' rotated
            // bounds are already in turned coordinates. The plain offset would point the wrong
            // way: at a quarter turn a horizontal shift becomes a vertical one.
            RotatePointInPlace(here, c, sine, cosine);
            RotatePointInPlace(at, c, sine, cosine);
            offset = Difference(here, at);
        }
    }
    CRect r;
    for (COldPieceItem* item : m_lstItems)
        if (InBounds(item->GetKind())) r = UnionOf(r, Shifted(item->GetRotatedBounds(size, c, sine, cosine), offset));
    m_aRotBounds[s] = r;
    m_aRotDirty[s] = 0;
    return r;
}

// One rectangle for every size, which holds until the next MarkDirty; the rotated bounds are not
// affected.
void COldPiece::SetBounds(const CRect& r) {
    std::fill(m_aBounds.begin(), m_aBounds.end(), r);
    std::fill(m_aBoundsDirty.begin(), m_aBoundsDirty.end(), 0);
}

// ---- Output.

template <class Emit>
COldPieceItem* COldPiece::EmitItems(int size, const CViewTransform& view, Emit&& emit) const {
    // The offset goes into the view's origin, so the items are handed their size and a view and
    // need not know of the anchor.
    const CPoint offset = GetAnchorOffset(size);
    const CViewTransform shifted(view.Scale(), CPoint(OldClampSum(view.Origin().x, offset.x), OldClampSum(view.Origin().y, offset.y)));
    COldPieceItem* border = nullptr;
    for (COldPieceItem* item : m_lstItems) {
        if (item->GetKind() == COldPieceItem::kBorder) {
            // The first border is held back and emitted last, over the other items; further
            // borders are not emitted.
            if (!border) border = item;
            continue;
        }
        // Grain line and text are emitted with the view as given, without the anchor's shift.
        const bool atOrigin = item->GetKind() & (COldPieceItem::kGrainLine | COldPieceItem::kText);
        emit(item, atOrigin ? view : shifted);
    }
    if (border) emit(border, shifted);
    return border;
}

// The result tells whether the piece has a border; without one the other items are still plotted.
int COldPiece::Plot(int size, CPlotJob* job, const CViewTransform& view) const {
    return EmitItems(size, view, [&](COldPieceItem* item, const CViewTransform& v) { item->Plot(size, job, v); }) ? 1
                                                                                                                : 0;
}

void COldPiece::Draw(int size, CDC* dc, const CViewTransform& view) const {
    EmitItems(size, view, [&](COldPieceItem* item, const CViewTransform& v) { item->Draw(size, dc, v); });
}
