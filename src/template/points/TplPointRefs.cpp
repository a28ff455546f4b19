/*
 * Gives every point construction its reference handling from a single list. A class names its
 * slots and index fields in References(), and the methods here walk that list to list, test,
 * replace, link, mark, register or store them. Two forms of a reference exist side by side: a
 * typed pointer used while working, and an index used in records and in copies between styles.
 * Copying fills the indices only, so LinkReferences has to run before the pointers of a copy match
 * them.
 */
#include "template/points/TplPointRefs.h"

#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/elements/TplLine.h"

#include "platform/Archive.h"

std::vector<CTplElement*> CTplPointConstruction::CurrentReferences() const {
    std::vector<CTplElement*> out;
    // References() is not const because it hands out the addresses of the slots; here they are
    // only read. Null slots stay in the result, so entry i always belongs to entry i of
    // References().
    for (const SReference& r : const_cast<CTplPointConstruction*>(this)->References())
        std::visit([&out](auto* slot) { out.push_back(*slot); }, r.slot);
    return out;
}

int CTplPointConstruction::GetReferences(std::vector<CTplElement*>& out) const {
    out.clear();
    for (CTplElement* e : CurrentReferences())
        if (e) out.push_back(e);
    return 1;
}

int CTplPointConstruction::RefersTo(const CTplElement* e) const {
    if (!e) return 0;
    for (CTplElement* r : CurrentReferences())
        if (r == e) return 1;
    return 0;
}

void CTplPointConstruction::ReplaceReference(CTplElement* oldElement, CTplElement* newElement) {
    int changed = 0;
    // ReplaceTyped stands before the ||, so it runs for every slot even after a hit. An element
    // held in two slots is replaced in both, and the change propagates once at the end.
    for (const SReference& r : References())
        std::visit([&](auto* slot) { changed = ReplaceTyped(*slot, oldElement, newElement) || changed; }, r.slot);
    if (changed && GetStyle()) GetStyle()->PropagateChange(this, 1);
}

void CTplPointConstruction::LinkReferences() {
    const CTplStyle* style = GetStyle();
    for (const SReference& r : References()) {
        CTplElement* e = style->GetElementAt(*r.index);
        // The cast goes to the slot's own pointer type, such as CTplPoint* for a CTplPoint** slot.
        std::visit([e](auto* slot) { *slot = dynamic_cast<std::remove_reference_t<decltype(*slot)>>(e); }, r.slot);
    }
}

void CTplPointConstruction::MarkReferencesUsed() {
    for (CTplElement* e : CurrentReferences())
        if (e) e->SetUsed(1);
}

void CTplPointConstruction::RegisterWithReferences() {
    for (CTplElement* e : CurrentReferences())
        if (e) e->AddDependant(this);
}

void CTplPointConstruction::CopyReferenceIndices(const CTplPointConstruction& source) {
    const std::vector<SReference> mine = References();
    const std::vector<CTplElement*> theirs = source.CurrentReferences();
    // The index is looked up in the source's style, since that is where the source's elements are
    // held. Pairing by position works because both lists come from the same class and keep their
    // nulls.
    for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i) *mine[i].index = source.IndexOf(theirs[i]);
}

void CTplPointConstruction::CopyHeadAndReferences(const CTplPointConstruction& source) {
    CopyPointHead(source);
    CopyReferenceIndices(source);
}

void CTplPointConstruction::StoreReferenceIndices(CArchive& ar) const {
    // Null references are written through IndexOf as well, so the record keeps a fixed number of
    // fields for Load to read.
    for (CTplElement* e : CurrentReferences()) ar << IndexOf(e);
}

int PositionsInOrder(int size, std::initializer_list<std::pair<CTplPoint*, CPoint*>> points) {
    for (const auto& [point, out] : points)
        if (!point || !point->GetPosition(size, *out)) return 0;
    return 1;
}

int CTplPointFromSource::IsFixed() const {
    // A source of itself, directly or along a chain, would ask without end;
    // a very long chain is cut where the positions' evaluation is cut too.
    thread_local int t_nDepth = 0;
    // The flag catches this point being asked again within its own question; the depth counts
    // across all points of the chain on this thread. Both are undone after the source has
    // answered.
    if (!m_pSource || m_bAskingFixed || t_nDepth >= kMaxTplNesting) return 1;
    m_bAskingFixed = 1;
    ++t_nDepth;
    const int fixed = m_pSource->IsFixed();
    --t_nDepth;
    m_bAskingFixed = 0;
    return fixed;
}

void CTplPointConstruction::LoadHeadWithColour(CArchive& ar) {
    int visible = 0;
    WORD colour = 0;
    ar >> visible >> colour;
    SetVisibleFlag(visible != 0 ? 1 : 0);
    SetColor(colour);
}

int IsLineBetween(const CTplElement* line, const CTplPoint* p, const CTplPoint* q) {
    const auto* l = dynamic_cast<const CTplLine*>(line);
    if (!l) return 0;
    CTplPoint* a = nullptr;
    CTplPoint* b = nullptr;
    l->GetEndElements(a, b);
    return (a == p && b == q) || (a == q && b == p) ? 1 : 0;
}
