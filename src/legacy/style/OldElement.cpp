/*
 * Keeps one dirty flag per size for a style element and answers whether one element rests on
 * another, directly or through a chain. The flags are indexed by size, so InsertSize and
 * RemoveSize have to follow the style's size list or later flags describe the wrong size. The
 * remaining virtual-style defaults answer 0 or do nothing, leaving a kind to supply only what it
 * needs.
 */
#include "legacy/style/OldElement.h"

#include "legacy/style/OldStyle.h"

#include <unordered_set>

COldElement::COldElement(int kind, COldStyle* style, WORD color)
    : m_nKind(kind), m_pStyle(style), m_wColor(color) {
    // Every size starts dirty; without a style there are no flags at all.
    m_aDirty.assign(static_cast<std::size_t>(style ? style->GetSizeCount() : 0), 1);
}

COldElement::~COldElement() = default;

void COldElement::MarkDirty(int size) {
    if (size < 0) {
        std::fill(m_aDirty.begin(), m_aDirty.end(), 1);
    } else if (static_cast<std::size_t>(size) < m_aDirty.size()) {
        m_aDirty[static_cast<std::size_t>(size)] = 1;
    }
    // Only a change to all sizes or to the base size calls OnChanged; other sizes just get their
    // flag.
    if (size < 0 || (m_pStyle && size == m_pStyle->GetBaseSizeIndex())) OnChanged();
}

void COldElement::ClearDirty(int size) {
    if (size >= 0 && static_cast<std::size_t>(size) < m_aDirty.size()) m_aDirty[static_cast<std::size_t>(size)] = 0;
}

int COldElement::IsDirty(int size) const {
    if (size < 0) {
        for (int f : m_aDirty)
            if (f) return 1;
        return 0;
    }
    // A size beyond the flags counts as dirty, whereas a negative size over no flags gives 0.
    return static_cast<std::size_t>(size) < m_aDirty.size() ? m_aDirty[static_cast<std::size_t>(size)] : 1;
}

// With no flags this returns 1, since no clean one is found.
int COldElement::AllDirty() const {
    for (int f : m_aDirty)
        if (!f) return 0;
    return 1;
}

void COldElement::SetVisible(int visible) {
    m_bVisible = visible;
    if (!visible) UpdateLabels(IsLabelShown());
    if (m_pStyle) m_pStyle->UpdateDimensionsOf(this);
}

int COldElement::DependsOn(const COldElement* e) const {
    // Elements already queued are remembered, so shared references are asked once and a cycle
    // still ends.
    std::unordered_set<const COldElement*> asked{this};
    std::vector<const COldElement*> todo{this};
    while (!todo.empty()) {
        const COldElement* x = todo.back();
        todo.pop_back();
        // Asked before the references are gathered, so an element whose GetReferences returns 0
        // can still report a direct link.
        if (x->RefersTo(e)) return 1;
        COldElementList refs;
        if (!x->GetReferences(refs)) continue;
        for (const COldElement* r : refs)
            if (r && asked.insert(r).second) todo.push_back(r);
    }
    return 0;
}

CRect COldElement::GetBounds(int) const { return {}; }
int COldElement::GetReferences(COldElementList&) const { return 0; }

void COldElement::InsertSize(int index) {
    if (index < 0) return;
    const auto at = static_cast<std::size_t>(index);
    // A gap is filled with dirty flags first: with 3 flags and index 5, two are added and the new
    // one makes 6.
    if (at > m_aDirty.size()) m_aDirty.resize(at, 1);
    m_aDirty.insert(m_aDirty.begin() + static_cast<std::ptrdiff_t>(at), 1);
}

void COldElement::RemoveSize(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < m_aDirty.size())
        m_aDirty.erase(m_aDirty.begin() + index);
}

int COldElement::RefersTo(const COldElement*) const { return 0; }
void COldElement::ReplaceReference(COldElement*, COldElement*) {}
void COldElement::ReplaceDimension(int, int) {}
void COldElement::ReplaceMeasure(int, int) {}
int COldElement::FreezeMeasure(int, int) { return 0; }
int COldElement::MeasureChanged(int, int) { return 0; }
int COldElement::FreezeDimension(int, int) { return 0; }
int COldElement::DimensionChanged(int, int) { return 0; }
int COldElement::HitTest(int, int, double, int, CPoint*, double*) { return 0; }
int COldElement::HitTestVisible(int, int, double, int, CPoint*, double*) { return 0; }
void COldElement::Draw(int, CDC*, const CViewTransform&) {}
void COldElement::Plot(int, CPlotJob*, const CViewTransform&) {}

int COldPoint::GetPosition(int, CPoint& out) const {
    out = CPoint();
    return 0;
}

// For lines and texts the subKind is ignored; points accept 1 to 48 and curves 1 to 8, both ends
// included.
int OldElementClassExists(int kind, int subKind) {
    switch (kind) {
    case COldElement::kPoint: return subKind >= 1 && subKind <= 48;
    case COldElement::kCurve: return subKind >= 1 && subKind <= 8;
    case COldElement::kLine:
    case COldElement::kText: return 1;
    default: return 0;
    }
}

COldElement* NewOldElement(COldStyle*, int, int) {
    // The element classes arrive kind by kind; until then every record is
    // refused by name.
    return nullptr;
}
