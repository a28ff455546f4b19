// The editing operations of a template: its measurements and the points of
// its curves. Copies of curves and chains of moved points may lead back to
// themselves in a damaged file: every walk here visits each element once.
#include "template/TplStyle.h"

#include "template/TplSettings.h"
#include "template/TplSizes.h"
#include "template/curves/TplCurve.h"
#include "template/elements/TplLine.h"
#include "template/elements/TplText.h"
#include "template/pieces/TplPiece.h"
#include "template/points/TplPointConstructions.h"
#include "template/points/TplPointCurveVertex.h"
#include "template/points/TplPointRefs.h"

#include "geometry/PointInPolygon.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

// The transformed-copy kinds: mirrors about a line and a point, turned,
// flipped and moved, turned by two directions, carried with a segment.
int IsTransformOfSource(const CTplPoint* p) {
    // MoveCurvePoint and InsertCurvePointAt cast to CTplPointFromSource on the strength of this
    // answer alone, so a sub-kind listed here must be of a class derived from it.
    switch (p->GetSubKind()) {
    case 13:
    case 14:
    case 26:
    case 27:
    case 33:
    case 34: return 1;
    default: return 0;
    }
}

CTplPoint* SourceOf(const CTplPoint* p) {
    // No source comes back both for a point that is not a transformed copy and for a copy whose
    // source link is empty; callers treat the two alike.
    const auto* moved = IsTransformOfSource(p) ? dynamic_cast<const CTplPointFromSource*>(p) : nullptr;
    return moved ? moved->GetSource() : nullptr;
}

int TakesNoPoints(const CTplCurve* c) {
    // The insert operations leave these sub-kinds alone, while RemoveCurvePoint removes such a
    // curve whole.
    const int kind = c->GetSubKind();
    return kind == 3 || kind == 4 || kind == 7 || kind == 8 ? 1 : 0;
}

// The fewest points a curve keeps when one is taken out; fewer and it goes whole.
std::size_t FewestPoints(const CTplCurve* c) { return c->GetSubKind() == 5 || c->GetSubKind() == 6 ? 3 : 4; }

// A free, relative or curve-vertex point's drafted place; 0 for another kind.
int SetDraftedPlace(CTplPoint* p, CPoint at) {
    // The sub-kind decides the cast, so each case must name the class that carries that number.
    // Nothing that depends on the point is told here: the caller propagates the change or marks
    // what it affects.
    switch (p->GetSubKind()) {
    case 1: static_cast<CTplPointFree*>(p)->SetDraftedPosition(at.x, at.y); return 1;
    case 20: static_cast<CTplPointRelative*>(p)->SetDraftedPosition(at.x, at.y); return 1;
    case 38: static_cast<CTplPointCurveVertex*>(p)->SetDraftedPosition(at.x, at.y); return 1;
    default: return 0;
    }
}

}  // namespace

// ---- Measurements.

CTplMeasure* CTplStyle::InsertMeasureAt(int index, const std::string& name) {
    auto m = std::make_unique<CTplMeasure>(this, name);
    // The plain pointer is taken before the move below, which leaves m empty.
    CTplMeasure* made = m.get();
    const int count = GetMeasureCount();
    // With three measures, -1 gives position 0, 1 gives 1, and 3 or more gives the end.
    const std::size_t at = index < 0 ? 0 : index < count ? static_cast<std::size_t>(index) : m_lstMeasures.size();
    m_lstMeasures.insert(m_lstMeasures.begin() + static_cast<std::ptrdiff_t>(at), std::move(m));
    return made;
}

CTplMeasure* CTplStyle::AddMeasureAtHead(const std::string& name) { return InsertMeasureAt(-1, name); }

CTplMeasure* CTplStyle::InsertMeasureBefore(const std::string& existing, const std::string& name) {
    const int at = GetMeasureIndexByName(existing);
    return InsertMeasureAt(at < 0 ? GetMeasureCount() : at, name);
}

CTplMeasure* CTplStyle::InsertMeasureAfter(const std::string& existing, const std::string& name) {
    const int at = GetMeasureIndexByName(existing);
    // A missing name has to be caught before the addition: -1 + 1 would be 0 and put the new
    // measure at the front instead of the end.
    return InsertMeasureAt(at < 0 ? GetMeasureCount() : at + 1, name);
}

void CTplStyle::MoveMeasure(int target, int source) {
    if (target == source || source < 0 || source >= GetMeasureCount()) return;
    auto m = std::move(m_lstMeasures[static_cast<std::size_t>(source)]);
    m_lstMeasures.erase(m_lstMeasures.begin() + source);
    // The target counts positions in the shortened list. Moving A from 0 to target 2 in A, B, C, D
    // first leaves B, C, D and then gives B, C, A, D. A target past the end appends, a negative
    // one goes to the front.
    const std::size_t at = target < 0 ? 0 : std::min(static_cast<std::size_t>(target), m_lstMeasures.size());
    m_lstMeasures.insert(m_lstMeasures.begin() + static_cast<std::ptrdiff_t>(at), std::move(m));
}

CTplMeasure* CTplStyle::FindMeasureByName(const std::string& name, int* index) const {
    const int at = GetMeasureIndexByName(name);
    // The index is written on failure too, as -1, so a caller need not preset it.
    if (index) *index = at;
    return at < 0 ? nullptr : m_lstMeasures[static_cast<std::size_t>(at)].get();
}

int CTplStyle::GetMeasureIndexByName(const std::string& name) const {
    // Names are compared exactly and nothing keeps them unique: of two measures with one name the
    // earlier hides the later from every lookup by name.
    for (int i = 0; i < GetMeasureCount(); ++i)
        if (m_lstMeasures[static_cast<std::size_t>(i)]->GetName() == name) return i;
    return -1;
}

int CTplStyle::GetMeasureValueByName(const std::string& name, int size, int& value) const {
    const CTplMeasure* m = FindMeasureByName(name);
    // The range is checked here because CTplMeasure::GetValue indexes without a check. On failure
    // the caller's value stays untouched.
    if (!m || size < 0 || size >= m->GetValueCount()) return 0;
    value = m->GetValue(size);
    return 1;
}

int CTplStyle::SetMeasureValueByName(const std::string& name, int size, int value, int notify) {
    CTplMeasure* m = FindMeasureByName(name);
    if (!m || size < 0 || size >= m->GetValueCount()) return 0;
    m->SetValue(size, value);
    // With notify 0 the value changes silently, and formulas that use it hear nothing until
    // OnMeasureChanged is called. The answer 1 means that the value was stored, not that it
    // differs from the old one.
    if (notify) OnMeasureChanged(m, notify);
    return 1;
}

void CTplStyle::OnMeasureChanged(CTplMeasure* m, int notify) {
    int changed = 0;
    // The walk goes over a copy, so it stays valid whatever the propagation inside it does to the
    // element list.
    const std::vector<CTplElement*> elements = m_lstElements;
    for (CTplElement* e : elements)
        if (e->MeasureChanged(m, 0)) {
            // Propagated without marking pieces; they are marked once below, however many elements
            // changed.
            PropagateChange(e, 0);
            changed = 1;
        }
    for (CTplPiece* p : m_lstPieces) p->OnMeasureChanged(m);
    // The pieces are told of the measure in any case, but marked dirty only when asked for and
    // when at least one element reported a change.
    if (notify && changed) MarkPiecesDirty(-1);
}

void CTplStyle::RemoveMeasure(const std::string& name, int notify) {
    const int at = GetMeasureIndexByName(name);
    if (at < 0) return;
    // Out of the list but still owned here: elements and pieces recognise the measure by its
    // address and may read its values while they freeze them. It is destroyed when this method
    // returns, after the last of them has let go.
    std::unique_ptr<CTplMeasure> m = std::move(m_lstMeasures[static_cast<std::size_t>(at)]);
    m_lstMeasures.erase(m_lstMeasures.begin() + at);
    int changed = 0;
    const std::vector<CTplElement*> elements = m_lstElements;
    // Formulas that used it keep the values they had.
    for (CTplElement* e : elements)
        if (e->FreezeMeasure(m.get(), 0)) {
            PropagateChange(e, 0);
            changed = 1;
        }
    for (CTplPiece* p : m_lstPieces) p->OnMeasureRemoved(m.get());
    if (notify && changed) MarkPiecesDirty(-1);
}

void CTplStyle::ReplaceMeasureInElements(CTplMeasure* oldMeasure, CTplMeasure* newMeasure) {
    // Only the elements exchange the pointer. Pieces are not told and no change is propagated from
    // here.
    for (CTplElement* e : m_lstElements) e->ReplaceMeasure(oldMeasure, newMeasure);
}

// ---- Pieces and the piece selection.

void CTplStyle::AddPieceHead(CTplPiece* piece) { m_lstPieces.insert(m_lstPieces.begin(), piece); }

void CTplStyle::AddPieceTail(CTplPiece* piece) { m_lstPieces.push_back(piece); }

void CTplStyle::InsertPieceBefore(int index, CTplPiece* piece) {
    const int at = std::clamp(index, 0, GetPieceCount());
    m_lstPieces.insert(m_lstPieces.begin() + at, piece);
}

void CTplStyle::InsertPieceAfter(int index, CTplPiece* piece) {
    // An index of -1 inserts at the front and one at or past the last piece at the end. With
    // pieces A, B an index of 0 gives A, new, B.
    const int at = std::clamp(index + 1, 0, GetPieceCount());
    m_lstPieces.insert(m_lstPieces.begin() + at, piece);
}

int CTplStyle::GetPieceIndex(const CTplPiece* piece) const {
    const auto it = std::find(m_lstPieces.begin(), m_lstPieces.end(), piece);
    return it == m_lstPieces.end() ? -1 : static_cast<int>(it - m_lstPieces.begin());
}

void CTplStyle::MovePiece(int from, int to) {
    const int count = GetPieceCount();
    // Unlike the insertions, which clamp, an index outside the list on either side cancels the
    // move.
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    CTplPiece* piece = m_lstPieces[static_cast<std::size_t>(from)];
    // The piece ends at index `to` in both directions. In A, B, C, D moving 0 to 2 gives B, C, A,
    // D, with A behind C; moving 3 to 1 gives A, D, B, C, with D ahead of B.
    m_lstPieces.erase(m_lstPieces.begin() + from);
    // After the removal the target moved one place when it lay behind.
    m_lstPieces.insert(m_lstPieces.begin() + to, piece);
}

void CTplStyle::DeletePiece(CTplPiece* piece) {
    const int at = GetPieceIndex(piece);
    // A piece that is not listed here is left alone and not deleted.
    if (at < 0) return;
    // RemovePieceAt also clears the piece from the selection, so no entry points at it once it is
    // deleted.
    delete RemovePieceAt(at);
    AfterLoad();
}

void CTplStyle::DeleteAllPieces() {
    // The selection merely borrows the pointers, so it is emptied before the first piece is
    // deleted.
    m_lstPieceSelection.clear();
    // A piece stays listed while it goes, so that the hidden points its items
    // drop are still seen as used by the pieces not yet deleted, and the
    // deleted ones are no longer asked.
    while (!m_lstPieces.empty()) {
        delete m_lstPieces.front();
        m_lstPieces.erase(m_lstPieces.begin());
    }
}

void CTplStyle::AddToSelection(CTplPiece* piece) {
    // A piece added twice has two entries. RemoveFromSelection takes out the first of them,
    // RemovePieceAt both.
    if (piece) m_lstPieceSelection.push_back(piece);
}

int CTplStyle::FindInSelection(const CTplPiece* piece) const {
    const auto it = std::find(m_lstPieceSelection.begin(), m_lstPieceSelection.end(), piece);
    return it == m_lstPieceSelection.end() ? -1 : static_cast<int>(it - m_lstPieceSelection.begin());
}

void CTplStyle::RemoveFromSelection(const CTplPiece* piece) {
    const int at = FindInSelection(piece);
    if (at >= 0) m_lstPieceSelection.erase(m_lstPieceSelection.begin() + at);
}

void CTplStyle::MoveSelectionEntry(const CTplPiece* piece, int index) {
    const int at = FindInSelection(piece);
    if (at < 0) return;
    CTplPiece* moved = m_lstPieceSelection[static_cast<std::size_t>(at)];
    m_lstPieceSelection.erase(m_lstPieceSelection.begin() + at);
    // The index is clamped against the list without the moved entry. In A, B, C moving A to 2
    // leaves B, C and then gives B, C, A.
    const int to = std::clamp(index, 0, static_cast<int>(m_lstPieceSelection.size()));
    m_lstPieceSelection.insert(m_lstPieceSelection.begin() + to, moved);
}

void CTplStyle::SortSelectionByPosition() {
    const int base = GetBaseSizeIndex();
    // At a scale of 100 the distance is 5000 units. Right edges closer together than this count as
    // one column, and within it the bottoms decide.
    const double d = 50.0 * GetScale();
    std::vector<CRect> rects;
    for (CTplPiece* p : m_lstPieceSelection) rects.push_back(p->GetBounds(base));
    // Repeatedly the first remaining rectangle, replaced by any later one
    // whose right lies more than d to its left, or about as far right and
    // whose bottom lies more than d above.
    std::vector<CRect> order;
    while (!rects.empty()) {
        std::size_t chosen = 0;
        // With a margin of 5000 and equal bottoms, right edges 20000, 9000, 11000 come out as
        // 9000, 11000, 20000. "About as far right" does not carry over from one pair to the next
        // (0 and 4000, 4000 and 8000, but not 0 and 8000), so this comparison cannot be given to
        // std::sort, which needs a strict weak ordering; hence the repeated scan.
        for (std::size_t k = 1; k < rects.size(); ++k) {
            const CRect& c = rects[chosen];
            const CRect& r = rects[k];
            if (r.right < c.right - d || (std::abs(static_cast<double>(r.right) - c.right) < d && r.bottom < c.bottom - d))
                chosen = k;
        }
        order.push_back(rects[chosen]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(chosen));
    }
    // The ordered rectangles are turned back into pieces by comparing bounds. A matched piece
    // leaves the remaining ones, so pieces with equal bounds are each taken once, in their
    // selection order.
    std::vector<CTplPiece*> remaining = m_lstPieceSelection;
    std::vector<CTplPiece*> sorted;
    for (const CRect& r : order)
        for (auto it = remaining.begin(); it != remaining.end(); ++it)
            if ((*it)->GetBounds(base) == r) {
                sorted.push_back(*it);
                remaining.erase(it);
                break;
            }
    // The new order is taken over only when every piece was matched; otherwise the selection stays
    // as it was, so that no entry is lost.
    if (remaining.empty()) m_lstPieceSelection = std::move(sorted);
}

void CTplStyle::MarkPiecesDirty(int size) {
    for (CTplPiece* p : m_lstPieces) p->MarkDirty(size);
}

void CTplStyle::ShowAllLabels(int show) {
    for (CTplElement* e : m_lstElements) e->ShowLabels(show);
}

void CTplStyle::NumberElements() {
    // From here GetElementIndex answers with these numbers instead of searching. Adding, removing
    // or reordering elements makes them stale, and ClearElementNumbers brings the search back.
    for (int i = 0; i < GetElementCount(); ++i) m_lstElements[static_cast<std::size_t>(i)]->SetLoadIndex(i);
    m_bIndexed = 1;
}

void CTplStyle::DrawWithDependants(CTplElement* e, int size, CDC* dc, const CViewTransform& view) {
    if (!e) return;
    std::set<const CTplElement*> drawn;
    std::vector<CTplElement*> work{e};
    while (!work.empty()) {
        CTplElement* x = work.back();
        work.pop_back();
        // An element that refers to two drawn ones can be stacked twice before its turn comes; the
        // set lets it through once and also ends circular references.
        if (!drawn.insert(x).second) continue;
        x->Draw(size, dc, view);
        for (CTplElement* other : m_lstElements)
            if (other != x && !drawn.count(other) && other->RefersTo(x)) work.push_back(other);
    }
}

void CTplStyle::RemoveElementIgnoring(const CTplElement* ignored, CTplElement* e) {
    if (!e) return;
    // Four kinds of use keep the element: a reference from another element, a piece, a dimension
    // and a derived copy. Pieces and dimensions count even when `ignored` is given.
    for (const CTplElement* other : m_lstElements)
        if (other != e && other != ignored && other->RefersTo(e)) return;
    for (const CTplPiece* p : m_lstPieces)
        if (p->RefersTo(e)) return;
    if (IsUsedByDimension(e)) return;
    // Copies are asked about separately from RefersTo: a derived curve or line knows its source by
    // its own link, and the source must not go while such a copy stands.
    for (const CTplElement* other : m_lstElements) {
        if (other == ignored || other == e) continue;
        const bool copy = (other->GetKind() == CTplElement::kCurve && e->GetKind() == CTplElement::kCurve &&
                           static_cast<const CTplCurve*>(other)->IsCopyOf(static_cast<const CTplCurve*>(e))) ||
                          (other->GetKind() == CTplElement::kLine && static_cast<const CTplLine*>(other)->IsSource(e));
        if (copy) return;
    }
    // An element that is not in the list is not deleted either.
    const int at = FindElement(e);
    if (at < 0) return;
    // Unlinked before the orphans are judged, so that its own references no longer hold them. The
    // element itself stays allocated until DeleteElement, because GetReferences still has to read
    // it.
    RemoveElementAt(at);
    std::vector<CTplElement*> candidates;
    // For a point nothing is gathered, so what it was built from stays even if nothing else uses
    // it.
    if (e->GetKind() != CTplElement::kPoint) e->GetReferences(candidates);
    RemoveOrphans(candidates);
    DeleteElement(e);
}

// ---- Dimensions.

CTplDimension* CTplStyle::FindDimensionByName(const std::string& name, int* index) const {
    for (int i = 0; i < GetDimensionCount(); ++i)
        if (m_lstDimensions[static_cast<std::size_t>(i)]->GetName() == name) {
            // The first dimension of the name wins, as with measures, and the index becomes -1
            // when there is none.
            if (index) *index = i;
            return m_lstDimensions[static_cast<std::size_t>(i)].get();
        }
    if (index) *index = -1;
    return nullptr;
}

CTplStyle::CTplStyle(const std::string texts[5], const LOGFONT& font, int version, int mode, int scale)
    : m_nVersion(version), m_nMode(mode), m_nScale(scale) {
    // Given with the picture file before the description; kept as the file
    // keeps them, description fourth and picture file fifth.
    m_strTexts[0] = texts[0];
    m_strTexts[1] = texts[1];
    m_strTexts[2] = texts[2];
    m_strTexts[3] = texts[4];
    m_strTexts[4] = texts[3];
    m_font1 = font;
    m_font2 = font;
}

void CTplStyle::OnDimensionChanged(CTplDimension* d, int notify) {
    int changed = 0;
    // Walked over a copy and propagated without marking pieces, for the same reasons as in
    // OnMeasureChanged.
    const std::vector<CTplElement*> elements = m_lstElements;
    for (CTplElement* e : elements)
        if (e->DimensionChanged(d, 0)) {
            PropagateChange(e, 0);
            changed = 1;
        }
    for (CTplPiece* p : m_lstPieces) p->OnDimensionChanged(d);
    if (notify && changed) MarkPiecesDirty(-1);
}

void CTplStyle::RemoveDimension(CTplDimension* d, int notify) {
    const auto it = std::find_if(m_lstDimensions.begin(), m_lstDimensions.end(),
                                 [d](const std::unique_ptr<CTplDimension>& x) { return x.get() == d; });
    // Matched by address, so a dimension this style does not own is neither frozen nor deleted.
    if (it == m_lstDimensions.end()) return;
    // Kept alive to the end of the method, because elements and pieces freeze its values through
    // this pointer. After the return the caller's pointer is no longer valid.
    std::unique_ptr<CTplDimension> gone = std::move(*it);
    m_lstDimensions.erase(it);
    int changed = 0;
    const std::vector<CTplElement*> elements = m_lstElements;
    for (CTplElement* e : elements)
        if (e->FreezeDimension(gone.get(), 0)) {
            PropagateChange(e, 0);
            changed = 1;
        }
    for (CTplPiece* p : m_lstPieces) p->OnDimensionRemoved(gone.get());
    if (notify && changed) MarkPiecesDirty(-1);
}

void CTplStyle::ReplaceDimensionInElements(CTplDimension* oldDimension, CTplDimension* newDimension) {
    for (CTplElement* e : m_lstElements) e->ReplaceDimension(oldDimension, newDimension);
}

void CTplStyle::RefreshAllDimensions(int flag) {
    for (auto& d : m_lstDimensions) d->UpdateShown(flag);
}

// ---- Crossings.

namespace {

// Touching edges count as meeting: boxes from 0 to 10 and from 10 to 20 do. A box without height,
// such as that of a level line, is therefore not rejected, as it would be with IntersectRect. Both
// boxes are put in order first, so corners may come in any order.
int BoxesMeet(CRect a, const CRect& b) {
    a.NormalizeRect();
    CRect c = b;
    c.NormalizeRect();
    return a.left <= c.right && c.left <= a.right && a.top <= c.bottom && c.top <= a.bottom ? 1 : 0;
}

}  // namespace

int CTplStyle::FindNearestCrossing(CTplElement* e, CPoint p, double tolerance, CTplElement** other, CPoint* crossing,
                                   double* distance) {
    return FindCrossingNear(e, p, tolerance, 0, other, crossing, distance);
}

int CTplStyle::FindNearestCrossingTrimmed(CTplElement* e, CPoint p, double tolerance, CTplElement** other,
                                          CPoint* crossing, double* distance) {
    return FindCrossingNear(e, p, tolerance, 1, other, crossing, distance);
}

namespace {

// A line's segment at a size: between its trim points when trimmed, else its end points.
int LineSegment(CTplElement* line, int size, int trimmed, CPoint& a, CPoint& b) {
    // The cast rests on the caller having checked that the kind is a line.
    auto* l = static_cast<CTplLine*>(line);
    return trimmed ? l->GetTrimPoints(size, a, b) : l->GetEndPositions(size, a, b);
}

// A curve's polyline at a size: the shown (cut) one when trimmed, else the full one.
void CurvePolyline(CTplElement* curve, int size, int trimmed, CPointList& out) {
    auto* c = static_cast<CTplCurve*>(curve);
    if (trimmed)
        c->GetPolyline(size, out);
    else
        c->BuildPolyline(size, out);
}

}  // namespace

int CTplStyle::FindCrossingNear(CTplElement* e, CPoint p, double tolerance, int trimmed, CTplElement** other,
                                CPoint* crossing, double* distance) {
    if (!e || (e->GetKind() != CTplElement::kLine && e->GetKind() != CTplElement::kCurve)) return 0;
    const int base = GetBaseSizeIndex();
    // The square serves only to reject boxes early. The exact tolerance goes to the crossing
    // functions and is applied again in the answer.
    const int reach = RoundClamp(tolerance);
    CRect square(p.x, p.y, p.x, p.y);
    square.InflateRect(reach, reach);
    double best = std::numeric_limits<double>::max();
    const auto offer = [&](CTplElement* candidate, const CPoint& at, double d) {
        // Only a strictly smaller distance replaces the best, so of equally near crossings the
        // first in list order stays. The outputs are written together and always describe one and
        // the same crossing.
        if (d < best) {
            best = d;
            if (other) *other = candidate;
            if (crossing) *crossing = at;
            if (distance) *distance = d;
        }
    };
    CPoint a, b;
    CPointList polyline;
    CRect box = e->GetBounds(base);
    // The shape of e is worked out once, ahead of the loop, and then tested against every
    // candidate.
    if (e->GetKind() == CTplElement::kLine) {
        LineSegment(e, base, trimmed, a, b);
        box.InflateRect(1, 1);
    } else {
        CurvePolyline(e, base, trimmed, polyline);
    }
    // m_nCrossableAt starts at the largest value, so the first search builds the list. AddElement,
    // RemoveElementAt and PutPointsFirst raise the counter; any other code that alters
    // m_lstElements must raise it too, or deleted elements would still be visited here. Visibility
    // is not part of the cache and is asked afresh in the loop.
    if (m_nCrossableAt != m_nElementListChanges) {
        m_aCrossable.clear();
        for (CTplElement* c : m_lstElements)
            if (c->GetKind() == CTplElement::kLine || c->GetKind() == CTplElement::kCurve) m_aCrossable.push_back(c);
        m_nCrossableAt = m_nElementListChanges;
    }
    for (CTplElement* c : m_aCrossable) {
        if (c == e || !c->IsVisible()) continue;
        const int kind = c->GetKind();
        CRect cbox = c->GetBounds(base);
        if (kind == CTplElement::kLine) cbox.InflateRect(1, 1);
        // A crossing near p lies in the boxes of both elements and near the square, so a candidate
        // missing either is skipped before its polyline is built, the costly part for curves.
        if (!BoxesMeet(cbox, box) || !BoxesMeet(cbox, square)) continue;
        CPoint at;
        double d = 0;
        int index = 0;
        if (e->GetKind() == CTplElement::kLine && kind == CTplElement::kLine) {
            CPoint c1, c2;
            LineSegment(c, base, trimmed, c1, c2);
            if (SegmentsCrossNear(p.x, p.y, tolerance, a.x, a.y, b.x, b.y, c1.x, c1.y, c2.x, c2.y, at, d))
                offer(c, at, d);
        } else if (kind == CTplElement::kLine) {
            // e a curve, c a line.
            if (!g_TplSettings.curvesCrossLines) continue;
            CPoint c1, c2;
            LineSegment(c, base, trimmed, c1, c2);
            // The segment is the candidate's and the polyline that of e; in the next branch the
            // roles are swapped. Both depend on the one switch for curves with lines.
            if (NearestSegmentCrossing(p.x, p.y, tolerance, c1.x, c1.y, c2.x, c2.y, polyline, at, d, index))
                offer(c, at, d);
        } else if (e->GetKind() == CTplElement::kLine) {
            if (!g_TplSettings.curvesCrossLines) continue;
            CPointList theirs;
            CurvePolyline(c, base, trimmed, theirs);
            if (NearestSegmentCrossing(p.x, p.y, tolerance, a.x, a.y, b.x, b.y, theirs, at, d, index)) offer(c, at, d);
        } else {
            if (!g_TplSettings.curvesCrossCurves) continue;
            CPointList theirs;
            CurvePolyline(c, base, trimmed, theirs);
            if (NearestPolylineCrossing(p.x, p.y, tolerance, polyline, theirs, at, d, index)) offer(c, at, d);
        }
    }
    // With no crossing offered, best still holds the largest double and the answer is 0. The
    // comparison is strict: a crossing at exactly the tolerance does not count.
    return best < tolerance ? 1 : 0;
}

int CTplStyle::FindNearestCrossingAny(CPoint p, double tolerance, CTplElement** first, CTplElement** second,
                                      CPoint* crossing, double* distance) {
    return FindAnyCrossingNear(p, tolerance, 0, first, second, crossing, distance);
}

int CTplStyle::FindNearestCrossingAnyTrimmed(CPoint p, double tolerance, CTplElement** first, CTplElement** second,
                                             CPoint* crossing, double* distance) {
    return FindAnyCrossingNear(p, tolerance, 1, first, second, crossing, distance);
}

int CTplStyle::FindAnyCrossingNear(CPoint p, double tolerance, int trimmed, CTplElement** first,
                                   CTplElement** second, CPoint* crossing, double* distance) {
    const int base = GetBaseSizeIndex();
    const int reach = RoundClamp(tolerance);
    CRect square(p.x, p.y, p.x, p.y);
    square.InflateRect(reach, reach);
    double best = std::numeric_limits<double>::max();
    const std::vector<CTplElement*> elements = m_lstElements;
    for (CTplElement* e : elements) {
        if (!e->IsVisible() || (e->GetKind() != CTplElement::kLine && e->GetKind() != CTplElement::kCurve)) continue;
        CRect box = e->GetBounds(base);
        box.InflateRect(1, 1);
        // Elements away from p are dropped here, which spares them the inner walk over all lines
        // and curves.
        if (!BoxesMeet(box, square)) continue;
        // The inner search writes into locals, so the caller's outputs change only when this pair
        // beats the best so far. Each pair comes up twice, once from either side; at an equal
        // distance the first find stays.
        CTplElement* other = nullptr;
        CPoint at;
        double d = 0;
        if (FindCrossingNear(e, p, tolerance, trimmed, &other, &at, &d) && d < best) {
            best = d;
            if (first) *first = e;
            if (second) *second = other;
            if (crossing) *crossing = at;
            if (distance) *distance = d;
        }
    }
    return best < tolerance ? 1 : 0;
}

int CTplStyle::FindNearestLineOrCurve(CPoint p, double tolerance, int kinds, CTplElement** element, CPoint* nearest,
                                      double* distance) {
    return FindLineOrCurveNear(p, tolerance, kinds, 0, element, nearest, distance);
}

int CTplStyle::FindNearestLineOrCurveVisible(CPoint p, double tolerance, int kinds, CTplElement** element,
                                             CPoint* nearest, double* distance) {
    return FindLineOrCurveNear(p, tolerance, kinds, 1, element, nearest, distance);
}

int CTplStyle::FindLineOrCurveNear(CPoint p, double tolerance, int kinds, int shownPart, CTplElement** element,
                                   CPoint* nearest, double* distance) {
    const int base = GetBaseSizeIndex();
    const int reach = RoundClamp(tolerance);
    CRect square(p.x, p.y, p.x, p.y);
    square.InflateRect(reach, reach);
    double best = std::numeric_limits<double>::max();
    long long bestRounded = -1;
    double bestLength = 0;
    CTplElement* chosen = nullptr;
    for (CTplElement* e : m_lstElements) {
        if (!e->IsVisible()) continue;
        const int kind = e->GetKind();
        // Lines have bit 1 and curves bit 2, so a mask of -1 admits both; points and texts get 0
        // and are skipped.
        const int bit = kind == CTplElement::kLine ? 1 : kind == CTplElement::kCurve ? 2 : 0;
        if (!bit || !(kinds & bit)) continue;
        if (kind == CTplElement::kCurve && !BoxesMeet(e->GetBounds(base), square)) continue;
        CPoint at;
        double d = 0;
        // The shown variant tests and measures what is visible; the length used for ties below
        // follows the same choice.
        const int hit = shownPart ? e->HitTestShown(p.x, p.y, tolerance, base, &at, &d)
                                  : e->HitTest(p.x, p.y, tolerance, base, &at, &d);
        if (!hit) continue;
        const long long rounded = std::llround(d);
        double length = 0;
        if (kind == CTplElement::kLine) {
            CPoint a, b;
            LineSegment(e, base, shownPart, a, b);
            length = std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
        }
        // Lines as near (rounded) as the best line: the shorter one.
        const bool tieShorter = chosen && chosen->GetKind() == CTplElement::kLine && kind == CTplElement::kLine &&
                                rounded == bestRounded && length < bestLength;
        if (d < best || tieShorter) {
            best = d;
            bestRounded = rounded;
            bestLength = length;
            chosen = e;
            if (nearest) *nearest = at;
        }
    }
    if (!chosen || !(best < tolerance)) return 0;
    if (element) *element = chosen;
    if (distance) *distance = best;
    return 1;
}

CTplPoint* CTplStyle::FindNearestPointAtBaseSize(CPoint p, double tolerance) {
    const int base = GetBaseSizeIndex();
    CTplPoint* chosen = nullptr;
    double best = std::numeric_limits<double>::max();
    for (CTplElement* e : m_lstElements) {
        if (e->GetKind() != CTplElement::kPoint) continue;
        double d = 0;
        // There is no test of visibility here, so a hidden point can be the answer, unlike in
        // FindNearestPoint.
        if (e->HitTest(p.x, p.y, tolerance, base, nullptr, &d) && d < best) {
            best = d;
            chosen = static_cast<CTplPoint*>(e);
        }
    }
    return chosen;
}

int CTplStyle::FindNearestPick(CPoint p, double tolerance, CTplElement** element, CTplElement** picked,
                                CPoint* position) {
    const int base = GetBaseSizeIndex();
    double best = std::numeric_limits<double>::max();
    CTplElement* bestElement = nullptr;
    CTplElement* bestPicked = nullptr;
    for (CTplElement* e : m_lstElements) {
        if (!e->IsVisible()) continue;
        CTplElement* point = nullptr;
        double d = 0;
        if (!e->PickHandle(p.x, p.y, tolerance, base, &point, &d) || !point) continue;
        // A hidden handle gives way to any other one, unless it lies exactly on p.
        const bool bestHidden = bestPicked && !bestPicked->IsVisible() && best != 0.0;
        // A hidden handle at 1.0 gives way to a later one at 4.0, although that is farther off. A
        // hidden one at 0.0 stays, since no distance is smaller and the exception does not apply
        // to it.
        if (d < best || bestHidden) {
            best = d;
            bestElement = e;
            bestPicked = point;
        }
    }
    if (!bestPicked || !(best < tolerance)) return 0;
    if (element) *element = bestElement;
    if (picked) *picked = bestPicked;
    // The place is written only when the handle is a point; for another kind the caller's position
    // keeps its old content.
    if (position && bestPicked->GetKind() == CTplElement::kPoint)
        static_cast<CTplPoint*>(bestPicked)->GetPosition(base, *position);
    return 1;
}

int CTplStyle::FindNearestPoint(CPoint p, double tolerance, CTplElement** element, CPoint* position) {
    const int base = GetBaseSizeIndex();
    double best = std::numeric_limits<double>::max();
    CTplElement* chosen = nullptr;
    // Points first, so that at an equal distance a point wins over a handle of a line or curve.
    for (const int pointsPass : {1, 0}) {
        for (CTplElement* e : m_lstElements) {
            // The first pass takes the points, the second everything else. The best distance
            // carries over, so a handle of a line or curve must be strictly nearer than the best
            // point to win.
            if ((e->GetKind() == CTplElement::kPoint) != (pointsPass == 1) || !e->IsVisible()) continue;
            CTplElement* point = nullptr;
            double d = 0;
            if (e->PickHandleShown(p.x, p.y, tolerance, base, &point, &d) && point && d < best) {
                best = d;
                chosen = point;
            }
        }
    }
    if (!chosen || !(best < tolerance)) return 0;
    if (element) *element = chosen;
    if (position && chosen->GetKind() == CTplElement::kPoint)
        static_cast<CTplPoint*>(chosen)->GetPosition(base, *position);
    return 1;
}

CTplPoint* CTplStyle::FindIntersectionPoint(const CTplElement* a, const CTplElement* b, CPoint p) {
    for (CTplElement* e : m_lstElements)
        if (e->GetKind() == CTplElement::kPoint && static_cast<CTplPoint*>(e)->IsIntersectionOf(a, b, p.x, p.y))
            return static_cast<CTplPoint*>(e);
    return nullptr;
}

namespace {

// Whether the point lies on the line or curve.
int LiesOn(const CTplElement* e, const CTplPoint* p) {
    // Null elements and kinds other than line and curve hold no points, so callers may pass any
    // element without checking it first.
    if (!e || !p) return 0;
    if (e->GetKind() == CTplElement::kLine) return static_cast<const CTplLine*>(e)->HasPointOnLine(p);
    if (e->GetKind() == CTplElement::kCurve) return static_cast<const CTplCurve*>(e)->HasPointOnCurve(p);
    return 0;
}

}  // namespace

int CTplStyle::CollectCommonPoints(const CTplElement* a, const CTplElement* b, std::vector<CTplPoint*>& out) {
    out.clear();
    for (CTplElement* e : m_lstElements) {
        if (e->GetKind() != CTplElement::kPoint) continue;
        auto* p = static_cast<CTplPoint*>(e);
        // Points are taken in list order, hidden ones included, and whatever the caller had in
        // `out` is dropped.
        if (LiesOn(a, p) && LiesOn(b, p)) out.push_back(p);
    }
    return out.empty() ? 0 : 1;
}

CTplPoint* CTplStyle::FindCommonPointNear(const CTplElement* a, const CTplElement* b, CPoint p) {
    std::vector<CTplPoint*> common;
    CollectCommonPoints(a, b, common);
    const int base = GetBaseSizeIndex();
    CTplPoint* chosen = nullptr;
    double best = std::numeric_limits<double>::max();
    for (CTplPoint* q : common) {
        CPoint at;
        q->GetPosition(base, at);
        const double d = std::hypot(static_cast<double>(at.x) - p.x, static_cast<double>(at.y) - p.y);
        // The distance has no limit here: the nearest common point is returned however far from p
        // it lies.
        if (d < best) {
            best = d;
            chosen = q;
        }
    }
    return chosen;
}

int CTplStyle::FindPointOnNear(const CTplElement* e, CPoint p, double tolerance, CTplPoint** point,
                                CPoint* position) {
    if (!e || (e->GetKind() != CTplElement::kLine && e->GetKind() != CTplElement::kCurve)) return 0;
    const int base = GetBaseSizeIndex();
    // Gathered and sorted first because the nearest point need not lie on a second line or curve;
    // then the next nearest gets its turn. The stable sort keeps list order at equal distances.
    std::vector<std::pair<double, CTplPoint*>> near;
    for (CTplElement* c : m_lstElements) {
        if (c->GetKind() != CTplElement::kPoint) continue;
        auto* q = static_cast<CTplPoint*>(c);
        CPoint at;
        if (!LiesOn(e, q) || !q->GetPosition(base, at)) continue;
        const double d = std::hypot(static_cast<double>(at.x) - p.x, static_cast<double>(at.y) - p.y);
        if (d < tolerance) near.emplace_back(d, q);
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [d, q] : near) {
        for (CTplElement* c : m_lstElements) {
            // The other element must be visible, while the point itself may be hidden. Points and
            // texts drop out because LiesOn answers 0 for them.
            if (c == e || !c->IsVisible() || !LiesOn(c, q)) continue;
            if (point) *point = q;
            if (position) q->GetPosition(base, *position);
            return 1;
        }
    }
    return 0;
}

int CTplStyle::FindPointLabelAt(CPoint p, CTplPoint** point, CTplLabel** label) {
    for (CTplElement* e : m_lstElements) {
        if (e->GetKind() != CTplElement::kPoint) continue;
        CTplLabel* hit = nullptr;
        // Labels are tried in element order and the first hit ends the search; where labels
        // overlap, the earlier point wins.
        if (e->HitTestLabel(p.x, p.y, &hit) && hit) {
            if (point) *point = static_cast<CTplPoint*>(e);
            if (label) *label = hit;
            return 1;
        }
    }
    return 0;
}

int CTplStyle::FindNearestPointLabel(CPoint p, double tolerance, CTplPoint** point, CTplLabel** label) {
    double best = std::numeric_limits<double>::max();
    CTplPoint* chosen = nullptr;
    CTplLabel* chosenLabel = nullptr;
    for (CTplElement* e : m_lstElements) {
        if (e->GetKind() != CTplElement::kPoint) continue;
        CTplLabel* hit = nullptr;
        double d = 0;
        // Unlike FindPointLabelAt, every point is tried and the smallest distance decides, the
        // earlier point at a tie.
        if (e->HitTestLabelNear(p.x, p.y, tolerance, &hit, &d) && hit && d < best) {
            best = d;
            chosen = static_cast<CTplPoint*>(e);
            chosenLabel = hit;
        }
    }
    if (!chosen || !(best < tolerance)) return 0;
    if (point) *point = chosen;
    if (label) *label = chosenLabel;
    return 1;
}

CTplElement* CTplStyle::FindTextAt(CPoint p) {
    for (CTplElement* e : m_lstElements)
        if (e->GetKind() == CTplElement::kText && static_cast<CTplText*>(e)->ContainsPoint(p.x, p.y)) return e;
    return nullptr;
}

int CTplStyle::CollectTextsInRect(const CRect& rect, std::vector<CTplElement*>& out) {
    out.clear();
    const int base = GetBaseSizeIndex();
    // The box test makes a text count when it merely touches the rectangle, and the rectangle may
    // have been drawn in any direction.
    for (CTplElement* e : m_lstElements)
        if (e->GetKind() == CTplElement::kText && BoxesMeet(e->GetBounds(base), rect)) out.push_back(e);
    return out.empty() ? 0 : 1;
}

// ---- Points of curves.

void CTplStyle::InsertCurvePoint(CTplCurve* curve, CTplPoint* existing, CTplPoint* point) {
    std::set<const CTplCurve*> visited;
    // Each entry holds a curve, the point in it to insert after, and the new point. For a copy
    // these are the image of the old point and the image made for the new one.
    std::vector<std::pair<CTplCurve*, std::pair<CTplPoint*, CTplPoint*>>> work{{curve, {existing, point}}};
    while (!work.empty()) {
        auto [c, pair] = work.back();
        work.pop_back();
        if (!c || TakesNoPoints(c) || !visited.insert(c).second) continue;
        auto [after, added] = pair;
        std::vector<CTplPoint*> points;
        c->GetPoints(points);
        const auto at = std::find(points.begin(), points.end(), after);
        // When the point to insert after is not on this curve, nothing is inserted and the copies
        // are not visited from here.
        if (at == points.end()) continue;
        points.insert(at + 1, added);
        c->SetPoints(points);
        PropagateChange(c, 1);
        // The copies derived from this curve take the same transform of the new point.
        const std::vector<CTplElement*> elements = m_lstElements;
        for (CTplElement* e : elements) {
            auto* copy = e->GetKind() == CTplElement::kCurve ? static_cast<CTplCurve*>(e) : nullptr;
            if (!copy || copy == c || !copy->IsCopyOf(c) || visited.count(copy)) continue;
            std::vector<CTplPoint*> copyPoints;
            copy->GetPoints(copyPoints);
            for (CTplPoint* image : copyPoints) {
                if (SourceOf(image) != after) continue;
                // If a copy holds A', the mirror of A, and N was inserted after A, then A' is
                // cloned and its reference to A replaced by N. The result is N', the mirror of N
                // about the same axis, which goes in after A'. Copies of that copy follow when its
                // entry is taken up.
                auto* made = static_cast<CTplPoint*>(image->Clone());
                if (!made) break;
                made->ReplaceReference(after, added);
                made->SetColor(added->GetColor());
                // The list owns its elements, so the image is added before it is put into a curve.
                AddElement(made);
                work.push_back({copy, {image, made}});
                break;
            }
        }
    }
}

void CTplStyle::RemoveCurvePoint(CTplCurve* curve, CTplPoint* point) {
    if (!curve || !point) return;
    // The source of the copies, the point's source along with it.
    std::set<const CTplCurve*> seen{curve};
    // Climbs to the curve that is no copy, so that the removal reaches every copy from there. A
    // point without a transform source stays the same on the way up. The climb stops when a curve
    // comes up again.
    while (CTplCurve* source = curve->GetSourceCurve()) {
        if (!seen.insert(source).second) break;
        if (CTplPoint* from = SourceOf(point)) point = from;
        curve = source;
    }
    std::vector<std::pair<CTplCurve*, CTplPoint*>> work{{curve, point}};
    std::set<const CTplCurve*> visited;
    std::vector<CTplElement*> orphans;
    while (!work.empty()) {
        auto [c, p] = work.back();
        work.pop_back();
        if (!visited.insert(c).second) continue;
        // The copies first, while this curve still names the point.
        for (CTplElement* e : m_lstElements) {
            auto* copy = e->GetKind() == CTplElement::kCurve ? static_cast<CTplCurve*>(e) : nullptr;
            if (!copy || copy == c || !copy->IsCopyOf(c) || visited.count(copy)) continue;
            std::vector<CTplPoint*> copyPoints;
            // Curves are only noted here; nothing is removed while the element list is being
            // walked.
            copy->GetPoints(copyPoints);
            for (CTplPoint* image : copyPoints)
                if (SourceOf(image) == p) {
                    work.push_back({copy, image});
                    break;
                }
        }
        std::vector<CTplPoint*> points;
        c->GetPoints(points);
        // The count is taken before the point goes: a curve outside sub-kinds 5 and 6 with 4
        // points loses one and keeps 3, while one with 3 is removed whole.
        if (TakesNoPoints(c) || points.size() < FewestPoints(c)) {
            RemoveElement(c);
            continue;
        }
        const auto at = std::find(points.begin(), points.end(), p);
        if (at == points.end()) continue;
        points.erase(at);
        c->SetPoints(points);
        PropagateChange(c, 1);
        // The point is not deleted yet, since the images in the copies still refer to it. Once
        // every curve has let go, RemoveOrphans judges all of them together.
        orphans.push_back(p);
    }
    RemoveOrphans(orphans);
}

int CTplStyle::MoveCurvePoint(CTplPoint* point, CPoint position) {
    if (!point) return 0;
    const int base = GetBaseSizeIndex();
    std::set<const CTplPoint*> seen;
    CTplPoint* source = point;
    // Goes from image to source one step at a time, and `position`, a local copy, is carried back
    // with it. The set ends the loop when a point comes up a second time.
    while (IsTransformOfSource(source) && seen.insert(source).second) {
        auto* moved = static_cast<CTplPointFromSource*>(source);
        CTplPoint* from = moved->GetSource();
        if (!from) return 0;
        // Within one unit in x and in y the two places count as the same. With the image at 100,
        // 50 and its source at 100, 51 the wanted place is used unchanged; farther apart it is
        // mapped back, and a failed mapping gives up before anything has moved.
        CPoint here, there;
        source->GetPosition(base, here);
        from->GetPosition(base, there);
        // A transform that leaves the point where its source is: the place as it is.
        if (std::abs(static_cast<long long>(here.x) - there.x) > 1 || std::abs(static_cast<long long>(here.y) - there.y) > 1)
            if (!moved->MapToSource(position)) return 0;
        source = from;
    }
    if (IsTransformOfSource(source)) return 0;  // a chain back to itself
    CPoint now;
    source->GetPosition(base, now);
    switch (source->GetSubKind()) {
    case 1:
    case 20:
    case 38: SetDraftedPlace(source, position); break;
    case 2: {
        // The movement goes into the constants of the two offsets.
        auto* offset = static_cast<CTplPointOffset*>(source);
        CTplFormula fx, fy;
        offset->GetFormulas(fx, fy);
        // An offset point has no place of its own to set, so the difference goes into its
        // formulas. From 300, 200 to 340, 190 the x constant grows by 40 and the y constant falls
        // by 10: 25 becomes 65. Terms, divisor and factor are read and written back as they were.
        // The differences are formed in 64 bits.
        for (auto [formula, by] : {std::pair{&fx, static_cast<long long>(position.x) - now.x},
                                   std::pair{&fy, static_cast<long long>(position.y) - now.y}}) {
            CTplStyle* owner = nullptr;
            CTplTermList terms;
            int constant = 0, offsetValue = 0;
            double divisor = 1, factor = 1;
            formula->GetAll(owner, terms, constant, divisor, factor, offsetValue);
            formula->SetAll(owner, terms, TplClampSum(constant + by), divisor, factor, offsetValue);
        }
        offset->SetFormulas(fx, fy);
        break;
    }
    // Other sub-kinds get their place from their construction and are not moved; nothing has
    // changed at this point.
    default: return 0;
    }
    // The change starts from the source, since that is what was altered, and not from the image
    // the caller passed in.
    PropagateChange(source, 1);
    return 1;
}

CTplPoint* CTplStyle::InsertCurvePointAt(CTplCurve* curve, CPoint position) {
    if (!curve || TakesNoPoints(curve)) return nullptr;
    // Back through the copies to the source curve, one transform at a time.
    std::set<const CTplCurve*> seen{curve};
    while (CTplCurve* source = curve->GetSourceCurve()) {
        if (!seen.insert(source).second) return nullptr;
        std::vector<CTplPoint*> points;
        curve->GetPoints(points);
        // Any transformed point of the copy can carry the place back, as the copy's points share
        // one transform; the first is taken. Without one, or when the mapping fails, nothing is
        // inserted.
        const auto image = std::find_if(points.begin(), points.end(), [](CTplPoint* p) { return IsTransformOfSource(p); });
        if (image == points.end() || !static_cast<CTplPointFromSource*>(*image)->MapToSource(position)) return nullptr;
        curve = source;
    }
    const int base = GetBaseSizeIndex();
    CPoint foot;
    double distance = 0;
    CTplPoint* before = nullptr;
    CTplPoint* at = nullptr;
    CTplPoint* after = nullptr;
    // The place must lie within 5 units of the source curve, and there must be a point before it,
    // because the new one is inserted after that point.
    if (!curve->LocateOnCurve(base, 5.0, position.x, position.y, foot, distance, before, at, after) || !before)
        return nullptr;
    auto* made = new CTplPointRelative(this, 0, position.x, position.y);
    // Listed first, so that the style owns the point before curves and images refer to it.
    AddElement(made);
    InsertCurvePoint(curve, before, made);
    return made;
}

void CTplStyle::MergeOrInsertCurvePoint(CTplCurve* curve, CTplPoint* existing, CTplPoint* point, double tolerance) {
    if (!curve || !existing || !point || TakesNoPoints(curve)) return;
    const int base = GetBaseSizeIndex();
    std::vector<CTplPoint*> points;
    curve->GetPoints(points);
    const auto at = std::find(points.begin(), points.end(), existing);
    // There is no next point when `existing` is the last one or not on the curve; then `existing`
    // is the sole candidate.
    CTplPoint* next = at != points.end() && at + 1 != points.end() ? *(at + 1) : nullptr;
    CPoint here;
    point->GetPosition(base, here);
    CTplPoint* replaced = nullptr;
    long long bestX = 0, bestY = 0;
    for (CTplPoint* candidate : {existing, next}) {
        if (!candidate) continue;
        CPoint c;
        candidate->GetPosition(base, c);
        const long long dx = std::llabs(static_cast<long long>(c.x) - here.x);
        const long long dy = std::llabs(static_cast<long long>(c.y) - here.y);
        if (dx > tolerance || dy > tolerance) continue;
        // With a tolerance of 3, `existing` at 10, 10, the next at 13, 10 and the new point at 12,
        // 10, the differences in x are 2 and 1, so the next one is replaced. With the next at 14,
        // 10 both are 2 and `existing` stays the choice.
        if (!replaced || dx < bestX || (dx == bestX && dy < bestY)) {
            replaced = candidate;
            bestX = dx;
            bestY = dy;
        }
    }
    if (replaced) {
        // A hidden new point takes over the old one's visibility; this must be read before the old
        // one is hidden below. A visible new point stays visible.
        if (!point->IsVisible()) point->SetVisible(replaced->IsVisible());
        ReplaceReferences(replaced, point);
        // The replaced point is hidden, not deleted, and remains in the element list.
        replaced->SetVisible(0);
    } else {
        InsertCurvePoint(curve, existing, point);
    }
    PropagateChange(curve, 1);
}

CTplPoint* CTplStyle::AddCurvePointNear(CTplCurve* curve, CPoint position, int relative, double tolerance) {
    if (!curve || TakesNoPoints(curve)) return nullptr;
    const int base = GetBaseSizeIndex();
    std::vector<CTplPoint*> points;
    curve->GetPoints(points);
    CTplPoint* found = nullptr;
    for (CTplPoint* p : points) {
        CPoint at;
        p->GetPosition(base, at);
        // A point at exactly the place ends the search, even if an earlier one was already within
        // the tolerance; otherwise the first within it is kept, not the nearest.
        if (at == position) {
            found = p;
            break;
        }
        if (!found && std::llabs(static_cast<long long>(at.x) - position.x) <= tolerance &&
            std::llabs(static_cast<long long>(at.y) - position.y) <= tolerance)
            found = p;
    }
    // A free point asked for where a relative one stands is made all the same.
    if (found && (relative || found->GetSubKind() != 20)) return found;
    CPoint foot;
    double distance = 0;
    CTplPoint* before = nullptr;
    CTplPoint* on = nullptr;
    CTplPoint* after = nullptr;
    // The curve is searched within at least 5 units, even when the tolerance for finding an
    // existing point is smaller.
    if (!curve->LocateOnCurve(base, std::max(tolerance, 5.0), position.x, position.y, foot, distance, before, on,
                              after) ||
        !before)
        return nullptr;
    CTplPoint* made = relative ? static_cast<CTplPoint*>(new CTplPointRelative(this, 0, position.x, position.y))
                               : static_cast<CTplPoint*>(new CTplPointFree(this, 0, position));
    AddElement(made);
    // With a tolerance of 0 a neighbour is replaced only when it stands at exactly the same place.
    // That is how a free point takes over from a relative one already there; elsewhere the new
    // point is inserted.
    MergeOrInsertCurvePoint(curve, before, made, 0);
    return made;
}

int CTplStyle::AddCurvePointAtPoint(CTplCurve* curve, CTplPoint* point) {
    if (!curve || !point || TakesNoPoints(curve)) return 0;
    const int base = GetBaseSizeIndex();
    CPoint at;
    point->GetPosition(base, at);
    CPointList polyline;
    curve->BuildPolyline(base, polyline);
    CPoint foot;
    double distance = 0;
    CTplPoint* before = nullptr;
    CTplPoint* on = nullptr;
    CTplPoint* after = nullptr;
    // Projected: located with room for how far off the curve the point lies.
    const CRect box = curve->GetBounds(base);
    // The diagonal of the curve's box sets the reach: a box of 300 by 400 gives 500 units. Very
    // small curves still get 5.
    const double reach = std::max(5.0, std::hypot(static_cast<double>(box.Width()), static_cast<double>(box.Height())));
    if (!curve->LocateOnCurve(base, reach, at.x, at.y, foot, distance, before, on, after) || !before) return 0;
    MergeOrInsertCurvePoint(curve, before, point, 0);
    return 1;
}

void CTplStyle::MovePointAndMark(CTplPoint* point, CPoint position, const std::vector<CTplElement*>& elements,
                                 const std::vector<CTplDimension*>& dimensions, const std::vector<CTplPiece*>& pieces) {
    // A point of another sub-kind stays where it is, but the marking below happens all the same.
    // Nothing is propagated, so the lists must name everything that depends on the point.
    if (point) SetDraftedPlace(point, position);
    for (CTplElement* e : elements) e->MarkDirty(-1);
    for (CTplDimension* d : dimensions) d->MarkLayoutDirty();
    for (CTplPiece* p : pieces) p->MarkDirty(-1);
}

void CTplStyle::SnapshotCurves() {
    // Must run before the edit whose effect RefitCurves evens out, since the places are taken from
    // the curves as they stand now.
    for (CTplElement* e : m_lstElements)
        if (e->GetKind() == CTplElement::kCurve) static_cast<CTplCurve*>(e)->SaveVertexPositions();
}

void CTplStyle::RefitCurves() {
    int curves = 0;
    const std::vector<CTplElement*> elements = m_lstElements;
    for (CTplElement* e : elements)
        if (e->GetKind() == CTplElement::kCurve) {
            static_cast<CTplCurve*>(e)->RedistributeVertices();
            curves = 1;
        }
    // Without a curve nothing was refitted, and dimensions and pieces keep their state.
    if (!curves) return;
    // Marked in a second pass, after every curve has been refitted, so that nothing marked dirty
    // early is redone from a curve still waiting for its turn.
    for (CTplElement* e : m_lstElements)
        if (e->GetKind() == CTplElement::kCurve) e->MarkDirty(-1);
    for (auto& d : m_lstDimensions) d->MarkLayoutDirty();
    MarkPiecesDirty(-1);
}

void CTplStyle::ReplaceReferencesInCopies(CTplElement* oldElement, CTplElement* newElement, const CTplElement* source) {
    if (!source) return;
    for (CTplElement* e : m_lstElements) {
        // Only the copies are changed; the source's own references are left as they are.
        const bool copy = (e->GetKind() == CTplElement::kCurve && source->GetKind() == CTplElement::kCurve &&
                           static_cast<CTplCurve*>(e)->IsCopyOf(static_cast<const CTplCurve*>(source))) ||
                          (e->GetKind() == CTplElement::kLine && static_cast<CTplLine*>(e)->IsSource(source));
        if (copy) e->ReplaceReference(oldElement, newElement);
    }
    // The pieces exchange the element whether or not a copy was found; without a source, however,
    // they are not reached.
    for (CTplPiece* p : m_lstPieces) p->ReplaceElement(oldElement, newElement);
}

CTplPoint* CTplStyle::FindTransformSource(CTplPoint* point) const {
    std::set<const CTplPoint*> seen;
    // For an image of an image this gives the first point of the chain. A chain that leads back to
    // itself ends on one of its transformed points, and a missing source link returns the point
    // where the chain breaks.
    while (point && IsTransformOfSource(point) && seen.insert(point).second) {
        CTplPoint* from = SourceOf(point);
        if (!from) break;
        point = from;
    }
    return point;
}

int CTplStyle::IsMovableThroughTransforms(CTplPoint* point) const {
    const CTplPoint* source = FindTransformSource(point);
    if (!source) return 0;
    // These are the sub-kinds MoveCurvePoint can move, so the two lists must agree. A transformed
    // point left over from a circular or broken chain is not among them and gives 0.
    switch (source->GetSubKind()) {
    case 1:
    case 2:
    case 20:
    case 38: return 1;
    default: return 0;
    }
}
