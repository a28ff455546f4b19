/*
 * Holds a garment piece's items and passes style changes on to them in list order, while keeping
 * its own per-size dirty flags in step. The piece deletes its items, but the anchor and the points
 * the items use belong elsewhere and are only referred to. Load and CopyFrom both create items
 * through MakeItem and append them to the list. Elements are named by their index in the style,
 * both in the archive and when copying between styles, so the style's elements must be in place
 * first.
 */
#include "template/pieces/TplPiece.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/elements/TplElement.h"
#include "template/items/TplPieceKnifePleat.h"
#include "template/items/TplPieceLegDarts.h"
#include "template/items/TplPieceNotch.h"
#include "template/items/TplPieceVDarts.h"
#include "template/pieces/TplPieceBorder.h"
#include "template/pieces/TplPieceButtonHole.h"
#include "template/pieces/TplPieceDrill.h"
#include "template/pieces/TplPieceGrainLine.h"
#include "template/pieces/TplPieceItem.h"
#include "template/pieces/TplPieceMarks.h"
#include "template/pieces/TplPieceText.h"
#include "template/points/TplPoint.h"

#include "platform/Archive.h"

#include <algorithm>

namespace {

// A negative count is raised to 0 because the constructor casts the result to an unsigned vector
// length.
int SizeCountOf(const CTplStyle* style) { return style ? std::max(style->GetSizeCount(), 0) : 0; }

// The sub-kinds each family lists, one bit each.
int ListedSubKinds(int kind) {
    switch (kind) {
    case CTplPieceItem::kDart: return 0x3FF;         // 1 to 512
    case CTplPieceItem::kPleat: return 0x3F;         // 1 to 32
    case CTplPieceItem::kButtonHole: return 0x1FF;   // 1 to 256
    default: return 0;
    }
}

// Every item is asked (none is skipped); 1 when any answered nonzero.
template <class Ask>
int AskEveryItem(const std::vector<CTplPieceItem*>& items, Ask ask) {
    // The calls do work besides answering: a V-dart freezes its width when a measure is removed.
    // Stopping at the first yes would leave later items unasked.
    int any = 0;
    for (CTplPieceItem* item : items) any |= ask(item) ? 1 : 0;
    return any;
}

// The smallest item record: its kind, and a point mark's colour and point.
constexpr unsigned long long kMinItemBytes = 4 + 2 + 4;

}  // namespace

// The four per-size vectors must stay equally long, as GetCacheSlots reads the length of one and
// the range checks rely on it for all. The rectangles are placeholders until worked out, hence
// every flag starts at 1.
CTplPiece::CTplPiece(CTplStyle* style)
    : m_pStyle(style),
      m_aBoundsCache(static_cast<std::size_t>(SizeCountOf(style)), CRect(0, 0, 1, 1)),
      m_aBoundsDirty(static_cast<std::size_t>(SizeCountOf(style)), 1),
      m_aPlacedCache(static_cast<std::size_t>(SizeCountOf(style)), CRect(0, 0, 1, 1)),
      m_aPlacedDirty(static_cast<std::size_t>(SizeCountOf(style)), 1) {}

CTplPiece::~CTplPiece() {
    // Each item is unlinked before it goes, so that what it asks of the piece
    // on its way out (who else uses a point) meets only live items.
    while (!m_lstItems.empty()) {
        CTplPieceItem* item = m_lstItems.back();
        m_lstItems.pop_back();
        delete item;
    }
}

int CTplPiece::UsesAnchorElement(const CTplElement* e) const {
    return m_pAnchor && static_cast<const CTplElement*>(m_pAnchor) == e ? 1 : 0;
}

// The turn changes the placed bounds, but MarkDirty(-1) also dirties the items and the unturned
// bounds in every size.
void CTplPiece::SetRotation(double radians) {
    m_dRotation = radians;
    MarkDirty(-1);
}

// Returns the item at position and moves position on, to -1 after the last item. With three items
// it runs 0, 1, 2, -1, so a loop must test position before the call or the result after it.
CTplPieceItem* CTplPiece::GetNextItem(int& position) const {
    if (position < 0 || position >= GetItemCount()) {
        position = -1;
        return nullptr;
    }
    CTplPieceItem* item = m_lstItems[static_cast<std::size_t>(position)];
    position = position + 1 < GetItemCount() ? position + 1 : -1;
    return item;
}

CTplPieceItem* CTplPiece::GetPrevItem(int& position) const {
    if (position < 0 || position >= GetItemCount()) {
        position = -1;
        return nullptr;
    }
    CTplPieceItem* item = m_lstItems[static_cast<std::size_t>(position)];
    // From index 0 this gives -1, the same end mark GetNextItem uses.
    --position;
    return item;
}

// The caller owns the item afterwards and must delete it or add it to a piece.
void CTplPiece::RemoveItem(CTplPieceItem* item) { std::erase(m_lstItems, item); }

int CTplPiece::ContainsItem(const CTplPieceItem* item) const {
    return std::find(m_lstItems.begin(), m_lstItems.end(), item) != m_lstItems.end() ? 1 : 0;
}

// Leaves out untouched when nothing matches, so callers set it to null beforehand, as Store does.
int CTplPiece::FindItem(int kind, CTplPieceItem*& out) const {
    for (CTplPieceItem* item : m_lstItems)
        if (item->GetKind() == kind) {
            out = item;
            return 1;
        }
    return 0;
}

// Searches strictly after inOut. An item that is not in this piece gives 0, as does reaching the
// end, and inOut then keeps its value.
int CTplPiece::FindNextItem(int kind, CTplPieceItem*& inOut) const {
    auto at = std::find(m_lstItems.begin(), m_lstItems.end(), inOut);
    if (at == m_lstItems.end()) return 0;
    for (++at; at != m_lstItems.end(); ++at)
        if ((*at)->GetKind() == kind) {
            inOut = *at;
            return 1;
        }
    return 0;
}

// Items get the index as given, while the piece's own slots clamp it: with 5 slots, index 9
// appends a sixth. The new slot starts dirty, and the slots behind it keep their cached bounds.
void CTplPiece::InsertSize(int index) {
    for (CTplPieceItem* item : m_lstItems) item->InsertSize(index);
    const auto at = static_cast<std::ptrdiff_t>(std::clamp(index, 0, GetCacheSlots()));
    m_aBoundsDirty.insert(m_aBoundsDirty.begin() + at, 1);
    m_aPlacedDirty.insert(m_aPlacedDirty.begin() + at, 1);
    m_aBoundsCache.insert(m_aBoundsCache.begin() + at, CRect(0, 0, 1, 1));
    m_aPlacedCache.insert(m_aPlacedCache.begin() + at, CRect(0, 0, 1, 1));
}

void CTplPiece::RemoveSize(int index) {
    for (CTplPieceItem* item : m_lstItems) item->RemoveSize(index);
    // The items have already been told by now; an index out of range leaves only the piece's
    // caches alone.
    if (index < 0 || index >= GetCacheSlots()) return;
    m_aBoundsDirty.erase(m_aBoundsDirty.begin() + index);
    m_aPlacedDirty.erase(m_aPlacedDirty.begin() + index);
    m_aBoundsCache.erase(m_aBoundsCache.begin() + index);
    m_aPlacedCache.erase(m_aPlacedCache.begin() + index);
}

// A size of -1 means all sizes. Any other value outside the slots still reaches the items but
// changes no flag here.
void CTplPiece::MarkDirty(int size) {
    for (CTplPieceItem* item : m_lstItems) item->MarkDirty(size);
    if (size == -1) {
        std::fill(m_aBoundsDirty.begin(), m_aBoundsDirty.end(), 1);
        std::fill(m_aPlacedDirty.begin(), m_aPlacedDirty.end(), 1);
    } else if (size >= 0 && size < GetCacheSlots()) {
        m_aBoundsDirty[static_cast<std::size_t>(size)] = 1;
        m_aPlacedDirty[static_cast<std::size_t>(size)] = 1;
    }
}

// A size without a slot counts as dirty, so nobody takes a cached rectangle that does not exist.
int CTplPiece::IsBoundsDirty(int size) const {
    return size >= 0 && size < GetCacheSlots() ? m_aBoundsDirty[static_cast<std::size_t>(size)] : 1;
}

void CTplPiece::Recompute(int size) {
    for (CTplPieceItem* item : m_lstItems) {
        // Only RecomputeSizes is handed -1 for all sizes; Recompute is given the one size asked
        // for.
        if (size == -1) {
            item->RecomputeSizes(-1);
        } else {
            item->Recompute(size);
        }
    }
}

int CTplPiece::RefersTo(const CTplElement* e) const {
    return std::any_of(m_lstItems.begin(), m_lstItems.end(), [e](const CTplPieceItem* i) { return i->RefersTo(e); })
               ? 1
               : 0;
}

void CTplPiece::GetElements(std::vector<CTplElement*>& out) const {
    out.clear();
    std::vector<CTplElement*> some;
    // Drops nulls and elements already listed, so each comes out once, in the order first met. The
    // anchor comes last unless an item named it before.
    const auto add = [&out](CTplElement* e) {
        if (e && std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    };
    for (const CTplPieceItem* item : m_lstItems) {
        item->GetElements(some);
        for (CTplElement* e : some) add(e);
    }
    add(m_pAnchor);
}

// Passing null as newElement clears the anchor if it was oldElement.
void CTplPiece::ReplaceElement(CTplElement* oldElement, CTplElement* newElement) {
    for (CTplPieceItem* item : m_lstItems) item->ReplaceElement(oldElement, newElement);
    if (m_pAnchor && static_cast<CTplElement*>(m_pAnchor) == oldElement) {
        // An anchor is a point: another kind leaves none.
        m_pAnchor = newElement && newElement->GetKind() == CTplElement::kPoint ? static_cast<CTplPoint*>(newElement)
                                                                               : nullptr;
    }
}

int CTplPiece::OnMeasureRemoved(CTplMeasure* m) {
    return AskEveryItem(m_lstItems, [m](CTplPieceItem* item) { return item->OnMeasureRemoved(m); });
}

int CTplPiece::OnMeasureChanged(CTplMeasure* m) {
    return AskEveryItem(m_lstItems, [m](CTplPieceItem* item) { return item->OnMeasureChanged(m); });
}

int CTplPiece::OnDimensionRemoved(CTplDimension* d) {
    return AskEveryItem(m_lstItems, [d](CTplPieceItem* item) { return item->OnDimensionRemoved(d); });
}

int CTplPiece::OnDimensionChanged(CTplDimension* d) {
    return AskEveryItem(m_lstItems, [d](CTplPieceItem* item) { return item->OnDimensionChanged(d); });
}

void CTplPiece::MarkElementsUsed() {
    // The anchor is marked here because no item need use it; without this it could pass for
    // unused.
    if (m_pAnchor) m_pAnchor->SetUsed(1);
    for (CTplPieceItem* item : m_lstItems) item->MarkElementsUsed();
}

void CTplPiece::RegisterWithElements() {
    if (m_pAnchor) m_pAnchor->AddReferrer(this);
    for (CTplPieceItem* item : m_lstItems) item->RegisterWithElements();
}

void CTplPiece::RegisterStretches() {
    for (CTplPieceItem* item : m_lstItems) item->RegisterStretches();
}

int CTplPiece::HasSubKind(int kind) { return ListedSubKinds(kind) != 0 ? 1 : 0; }

// Returns a new item the caller owns, or null. With null, known tells a sub-kind that is listed
// but has no class (1) from one that is not listed (0); when an item is returned, known is 1.
CTplPieceItem* CTplPiece::MakeItem(CTplPiece* piece, int kind, int subKind, int* known) {
    int listed = 0;
    switch (kind) {
    case CTplPieceItem::kBorder:
        if (known) *known = 1;
        return new CTplPieceBorder(piece);
    case CTplPieceItem::kText:
        if (known) *known = 1;
        return new CTplPieceText(piece);
    case CTplPieceItem::kDrill:
        if (known) *known = 1;
        return new CTplPieceDrill(piece);
    case CTplPieceItem::kNotch:
        if (known) *known = 1;
        return new CTplPieceNotch(piece);
    case CTplPieceItem::kPointMark:
        if (known) *known = 1;
        return new CTplPiecePointMark(piece, 0);
    case CTplPieceItem::kAssistLine:
        if (known) *known = 1;
        return new CTplPieceAssistLine(piece, 0, 0);
    case CTplPieceItem::kAssistCurve:
        if (known) *known = 1;
        return new CTplPieceAssistCurve(piece, 0, 0);
    case CTplPieceItem::kGrainLine:
        if (known) *known = 1;
        return new CTplPieceGrainLine(piece);
    case CTplPieceItem::kButtonHole:
        if (CTplPieceItem* hole = CTplPieceButtonHole::Make(piece, subKind)) {
            if (known) *known = 1;
            return hole;
        }
        break;
    case CTplPieceItem::kDart:
        // These two are made here and the remaining darts are left to MakeLegDart.
        if (subKind == CTplPieceDart::kVDart1 || subKind == CTplPieceDart::kInnerVDart2) {
            if (known) *known = 1;
            if (subKind == CTplPieceDart::kVDart1) return new CTplPieceVDart1(piece);
            return new CTplPieceInnerVDart2(piece);
        }
        if (CTplPieceItem* dart = MakeLegDart(piece, subKind)) {
            if (known) *known = 1;
            return dart;
        }
        [[fallthrough]];
    case CTplPieceItem::kPleat:
        // A dart that found no maker falls through to here as well. Pleat and dart sub-kinds share
        // the same bit values, so without this test such a dart could be built as a pleat.
        if (kind == CTplPieceItem::kPleat) {
            if (CTplPieceItem* pleat = MakePleat(piece, subKind)) {
                if (known) *known = 1;
                return pleat;
            }
        }
        // A single bit among the family's.
        listed = subKind > 0 && (subKind & (subKind - 1)) == 0 && (subKind & ListedSubKinds(kind)) != 0;
        break;
    default: break;
    }
    if (known) *known = listed;
    return nullptr;
}

// Appends to the item list without clearing it, so it is meant for a freshly made piece. The order
// of reads must match Store field by field, as nothing in the record marks where a field begins.
int CTplPiece::Load(CArchive& ar, const std::function<void(unsigned long long)>& cells, CTplPieceReadFailure* failure) {
    ar >> m_strText1 >> m_strText2 >> m_strText3;
    ar >> m_nCount >> m_strMaterial >> m_dShrinkX >> m_dShrinkY;
    ar >> m_nPlaceFlags >> m_nGrainDirection >> m_nFlipAllowed >> m_nFoldMode;
    ar >> m_dMaxTilt >> m_nCutLoss;
    int reserved = 0;
    // Read only to step over the 0 that Store writes in this place.
    ar >> reserved;
    int anchor = -1;
    ar >> anchor;
    // An anchor that is no point is none.
    m_pAnchor = m_pStyle ? m_pStyle->GetPointAt(anchor) : nullptr;
    int items = 0;
    ar >> items;
    if (items <= 0) return 1;
    // The count comes from the archive, so it is checked at 10 bytes an item, and then offered to
    // cells, before any item is made. A count of 100 thus stands for at least 1000 bytes.
    ar.CheckCount(items, kMinItemBytes);
    if (cells) cells(static_cast<unsigned long long>(items));
    for (int i = 0; i < items; ++i) {
        int kind = 0;
        int subKind = 0;
        ar >> kind;
        // Sub-kinds are in the record only for darts, pleats and button holes; reading one for
        // another kind would shift everything after it.
        if (HasSubKind(kind)) ar >> subKind;
        int known = 0;
        // The unique_ptr deletes an item whose Load fails or throws; the list takes it over only
        // once it is fully read.
        std::unique_ptr<CTplPieceItem> item(MakeItem(this, kind, subKind, &known));
        if (!item || !item->Load(ar)) {
            // An item that was made but could not be read reports notYet 0; known counts only when
            // there was no item.
            if (failure) *failure = CTplPieceReadFailure{i + 1, kind, subKind, item ? 0 : known};
            return 0;
        }
        m_lstItems.push_back(item.release());
    }
    return 1;
}

int CTplPiece::Store(CArchive& ar) const {
    ar << m_strText1 << m_strText2 << m_strText3;
    ar << m_nCount << m_strMaterial << m_dShrinkX << m_dShrinkY;
    ar << m_nPlaceFlags << m_nGrainDirection << m_nFlipAllowed << m_nFoldMode;
    ar << m_dMaxTilt << m_nCutLoss;
    ar << 0;
    // The index is what GetPointAt turns back into the anchor on loading; -1 stands for no anchor.
    ar << (m_pStyle && m_pAnchor ? m_pStyle->GetElementIndex(m_pAnchor) : -1);
    ar << GetItemCount();
    CTplPieceItem* border = nullptr;
    if (FindItem(CTplPieceItem::kBorder, border)) border->Store(ar);
    // Only the first outline item is moved ahead, and the count above already includes it. After a
    // store and load it therefore heads the list, whatever its place was before.
    for (CTplPieceItem* item : m_lstItems)
        if (item != border) item->Store(ar);
    return 1;
}

void CTplPiece::StoreFlattened(CArchive& ar) const {
    WriteCountedString(ar, m_strText1);
    WriteCountedString(ar, m_strText2);
    WriteCountedString(ar, m_strText3);
    ar << m_nCount;
    WriteCountedString(ar, m_strMaterial);
    ar << m_dShrinkX << m_dShrinkY << m_nPlaceFlags << m_nGrainDirection << m_nFlipAllowed << m_nFoldMode;
    ar << m_dMaxTilt << m_nCutLoss;
    const bool cut = g_TplSettings.writeCutOutline && HasOuterOutline();
    // The count is written once and holds for every size, so each size must write exactly that
    // many records. That is why cut is settled before the loop.
    ar << GetItemCount() + (cut ? 1 : 0);
    const int sizes = m_pStyle ? m_pStyle->GetSizeCount() : 0;
    for (int s = 0; s < sizes; ++s) {
        for (CTplPieceItem* item : m_lstItems) item->StoreShape(s, ar);
        if (!cut) continue;
        // The line the outline item's shape is not.
        CPointList outline;
        // Takes the seam outline unless the outer offset is negative and negativeOuterIsCut is
        // off; then the outer outline is written instead.
        if (!IsOuterOffsetNegative() || g_TplSettings.negativeOuterIsCut) {
            GetShapedOutline(s, outline);
        } else {
            GetShapedOuterOutline(s, outline);
        }
        // Repeats the first point to close the line, so four corners give a count of 5. The head
        // is copied first, so that what AddTail receives does not refer into the list being
        // changed.
        if (!outline.IsEmpty()) outline.AddTail(CPoint(outline.GetHead()));
        // An empty outline still writes its record, with a count of 0, which keeps the number of
        // records per size as announced.
        ar << 512 << (g_TplSettings.cutOutlineKind ? 0 : 2) << outline.GetCount();
        for (const CPoint& p : outline) ar << static_cast<int>(p.x) << static_cast<int>(p.y);
    }
}

// The style stays this piece's own and the bounds caches are not copied. Items are appended to
// those already here, so other must be a different piece: its list is walked while this one grows.
void CTplPiece::CopyFrom(const CTplPiece& other) {
    m_strText1 = other.m_strText1;
    m_strText2 = other.m_strText2;
    m_strText3 = other.m_strText3;
    m_nCount = other.m_nCount;
    m_strMaterial = other.m_strMaterial;
    m_dShrinkX = other.m_dShrinkX;
    m_dShrinkY = other.m_dShrinkY;
    m_nPlaceFlags = other.m_nPlaceFlags;
    m_nGrainDirection = other.m_nGrainDirection;
    m_nFlipAllowed = other.m_nFlipAllowed;
    m_nFoldMode = other.m_nFoldMode;
    m_dMaxTilt = other.m_dMaxTilt;
    m_nCutLoss = other.m_nCutLoss;
    m_ptPlacement = other.m_ptPlacement;
    m_dRotation = other.m_dRotation;
    m_pAnchor = nullptr;
    // The anchor is carried over by index: one at index 7 in the other style becomes the point at
    // index 7 in this one. Both styles must therefore list their elements in the same order.
    if (other.m_pAnchor && other.m_pStyle && m_pStyle)
        m_pAnchor = m_pStyle->GetPointAt(other.m_pStyle->GetElementIndex(other.m_pAnchor));
    for (const CTplPieceItem* source : other.m_lstItems) {
        // Every listed item was made from a kind with a class; the three
        // families with sub-kinds are made by theirs, as the reader makes them.
        const auto* hole = dynamic_cast<const CTplPieceButtonHole*>(source);
        const auto* dart = dynamic_cast<const CTplPieceDart*>(source);
        const auto* pleat = dynamic_cast<const CTplPiecePleat*>(source);
        // Kinds outside the three families get 0, which MakeItem does not look at for them.
        const int subKind = hole ? hole->GetSubKind() : dart ? dart->GetSubKind() : pleat ? pleat->GetSubKind() : 0;
        std::unique_ptr<CTplPieceItem> item(MakeItem(this, source->GetKind(), subKind));
        // A kind or sub-kind without a class is left out silently, so the copy can hold fewer
        // items than the source.
        if (!item) continue;
        // The item already belongs to this piece when it copies, so it can look up its own points
        // in this piece's style.
        item->CopyFrom(*source);
        m_lstItems.push_back(item.release());
    }
}
