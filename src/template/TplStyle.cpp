/*
 * Holds the template's owned lists together and answers lookups by index, with -1 or no pointer
 * for what is not there. Sizes, measures and dimensions are held by unique_ptr, while elements and
 * pieces are plain pointers that the destructor deletes. A new size comes in two steps: AddSize
 * extends the size list and the measures, InsertSizeData the elements and pieces. Changes to the
 * element list raise m_nElementListChanges, by which the crossing search knows that its cached
 * lines and curves are stale.
 */
#include "template/TplStyle.h"

#include "template/TplSizes.h"
#include "template/elements/TplLine.h"
#include "template/pieces/TplPiece.h"
#include "template/points/TplPoint.h"

#include <algorithm>
#include <climits>

int CTplStyle::GetDefaultOffset() const {
    // Multiplied in 64 bits: a scale of 300000000 gives 3000000000, which is held at INT_MAX
    // instead of overflowing.
    const long long offset = static_cast<long long>(m_nScale) * 10;
    return static_cast<int>(std::clamp<long long>(offset, INT_MIN, INT_MAX));
}

CTplStyle::CTplStyle() = default;

CTplStyle::~CTplStyle() {
    m_bDestroying = 1;
    m_lstPieceSelection.clear();
    // Pieces go before the elements their items point at.
    for (CTplPiece* p : m_lstPieces) delete p;
    m_lstPieces.clear();
    for (CTplElement* e : m_lstElements) delete e;
    m_lstDimensions.clear();
    m_lstMeasures.clear();
    m_aSizes.clear();
}

void CTplStyle::SetFont1(const LOGFONT& font) {
    m_font1 = font;
    NotifyElements();
}

void CTplStyle::SetBaseSizeIndex(int index) {
    m_nBaseSize = index;
    NotifyElements();
}

void CTplStyle::NotifyElements() {
    for (CTplElement* e : m_lstElements) e->OnBaseChanged();
}

void CTplStyle::AddSize(int index, const std::string& name, int color, int flag) {
    const int count = GetSizeCount();
    index = std::clamp(index, 0, count);
    m_aSizes.insert(m_aSizes.begin() + index, std::make_unique<CTplSize>(name, color, flag));
    // Each measure must keep one value per size. Inserting at 2 into the values 880, 920, 960
    // copies the size before it and gives 880, 920, 920, 960; the first size of all starts at 0.
    for (auto& m : m_lstMeasures) {
        // A size inserted at the front copies the old first size.
        const int value = count == 0 ? 0 : m->GetValue(index == 0 ? 0 : index - 1);
        m->InsertSize(index, value);
    }
}

void CTplStyle::InsertSizeData(int index) {
    for (CTplElement* e : m_lstElements) e->InsertSize(index);
    for (CTplPiece* p : m_lstPieces) p->InsertSize(index);
}

void CTplStyle::RemoveSize(int index) {
    if (index < 0 || index >= GetSizeCount()) return;
    m_aSizes.erase(m_aSizes.begin() + index);
    for (auto& m : m_lstMeasures) m->RemoveSize(index);
    for (CTplElement* e : m_lstElements) e->RemoveSize(index);
    for (CTplPiece* p : m_lstPieces) p->RemoveSize(index);
}

CTplMeasure* CTplStyle::GetMeasureAt(int index) const {
    return index >= 0 && index < GetMeasureCount() ? m_lstMeasures[static_cast<std::size_t>(index)].get() : nullptr;
}

int CTplStyle::GetMeasureIndex(const CTplMeasure* m) const {
    for (int i = 0; i < GetMeasureCount(); ++i)
        if (m_lstMeasures[static_cast<std::size_t>(i)].get() == m) return i;
    return -1;
}

CTplMeasure* CTplStyle::AddMeasure(const std::string& name) {
    m_lstMeasures.push_back(std::make_unique<CTplMeasure>(this, name));
    return m_lstMeasures.back().get();
}

CTplDimension* CTplStyle::GetDimensionAt(int index) const {
    return index >= 0 && index < GetDimensionCount() ? m_lstDimensions[static_cast<std::size_t>(index)].get() : nullptr;
}

int CTplStyle::GetDimensionIndex(const CTplDimension* d) const {
    for (int i = 0; i < GetDimensionCount(); ++i)
        if (m_lstDimensions[static_cast<std::size_t>(i)].get() == d) return i;
    return -1;
}

// Takes ownership: the dimension must come from new and belong to no other owner.
void CTplStyle::AddDimension(CTplDimension* d) { m_lstDimensions.emplace_back(d); }

void CTplStyle::AddElement(CTplElement* e) {
    m_lstElements.push_back(e);
    ++m_nElementListChanges;
}

int CTplStyle::FindElement(const CTplElement* e) const {
    const auto it = std::find(m_lstElements.begin(), m_lstElements.end(), e);
    return it == m_lstElements.end() ? -1 : static_cast<int>(it - m_lstElements.begin());
}

// Ownership passes to the caller, since the destructor deletes just what is still listed.
CTplElement* CTplStyle::RemoveElementAt(int position) {
    if (position < 0 || position >= GetElementCount()) return nullptr;
    CTplElement* e = m_lstElements[static_cast<std::size_t>(position)];
    m_lstElements.erase(m_lstElements.begin() + position);
    ++m_nElementListChanges;
    return e;
}

void CTplStyle::PutPointsFirst() {
    const auto firstOther = std::stable_partition(m_lstElements.begin(), m_lstElements.end(), [](const CTplElement* e) {
        return e && e->GetKind() == CTplElement::kPoint;
    });
    // When every element is a point, or there is none, the order cannot have changed and the
    // cached lines and curves stay valid.
    if (firstOther != m_lstElements.end()) ++m_nElementListChanges;
}

int CTplStyle::GetElementIndex(const CTplElement* e) const {
    if (!e) return -1;
    // The stored number saves a search but is right only while the list keeps the order it was
    // numbered in.
    if (m_bIndexed) return e->GetLoadIndex();
    return FindElement(e);
}

CTplElement* CTplStyle::GetElementAt(int index) const {
    if (index < 0) return nullptr;
    // During loading an index refers to the load table, which may hold an empty entry, so callers
    // must expect null within the range too.
    if (m_bLoading) return index < static_cast<int>(m_aLoad.size()) ? m_aLoad[static_cast<std::size_t>(index)] : nullptr;
    return index < GetElementCount() ? m_lstElements[static_cast<std::size_t>(index)] : nullptr;
}

CTplPoint* CTplStyle::GetPointAt(int index) const {
    CTplElement* e = GetElementAt(index);
    return e && e->GetKind() == CTplElement::kPoint ? static_cast<CTplPoint*>(e) : nullptr;
}

CTplLine* CTplStyle::GetLineAt(int index) const {
    CTplElement* e = GetElementAt(index);
    return e && e->GetKind() == CTplElement::kLine ? static_cast<CTplLine*>(e) : nullptr;
}

CTplElement* CTplStyle::GetCurveAt(int index) const {
    CTplElement* e = GetElementAt(index);
    return e && e->GetKind() == CTplElement::kCurve ? e : nullptr;
}

CTplPiece* CTplStyle::GetPieceAt(int index) const {
    return index >= 0 && index < GetPieceCount() ? m_lstPieces[static_cast<std::size_t>(index)] : nullptr;
}

CTplPiece* CTplStyle::RemovePieceAt(int position) {
    if (position < 0 || position >= GetPieceCount()) return nullptr;
    CTplPiece* p = m_lstPieces[static_cast<std::size_t>(position)];
    m_lstPieces.erase(m_lstPieces.begin() + position);
    // Every selection entry of the piece goes as well, so that none outlives it when the caller
    // deletes it.
    std::erase(m_lstPieceSelection, p);
    return p;
}

CRect CTplStyle::GetBounds(int size) {
    CRect bounds;
    for (CTplElement* e : m_lstElements) {
        if (e->IsVisible()) bounds.UnionRect(bounds, e->GetBounds(size));
        // The labels are judged apart from the point: a hidden point whose labels show still
        // widens the bounds.
        if (e->GetKind() == CTplElement::kPoint && e->AreLabelsShown()) bounds.UnionRect(bounds, e->GetLabelBounds());
    }
    return bounds;
}
