#include "template/points/TplPointRefs.h"

#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/elements/TplLine.h"

std::vector<CTplElement*> CTplPointConstruction::CurrentReferences() const {
    std::vector<CTplElement*> out;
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
    for (const SReference& r : References())
        std::visit([&](auto* slot) { changed = ReplaceTyped(*slot, oldElement, newElement) || changed; }, r.slot);
    if (changed && GetStyle()) GetStyle()->PropagateChange(this, 1);
}

void CTplPointConstruction::LinkReferences() {
    const CTplStyle* style = GetStyle();
    for (const SReference& r : References()) {
        CTplElement* e = style->GetElementAt(*r.index);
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
