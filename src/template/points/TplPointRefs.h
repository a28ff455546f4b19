// The reference operations the point constructions share, over their set
// references (null ones are skipped).
#pragma once

#include "template/points/TplPoint.h"

#include <initializer_list>
#include <variant>
#include <vector>

class CTplLine;
class CTplCurve;

inline int ListReferences(std::vector<CTplElement*>& out, std::initializer_list<CTplElement*> refs) {
    out.clear();
    for (CTplElement* r : refs)
        if (r) out.push_back(r);
    return 1;
}

inline int AnyReferenceIs(const CTplElement* e, std::initializer_list<const CTplElement*> refs) {
    if (!e) return 0;
    for (const CTplElement* r : refs)
        if (r == e) return 1;
    return 0;
}

inline void MarkUsed(std::initializer_list<CTplElement*> refs) {
    for (CTplElement* r : refs)
        if (r) r->SetUsed(1);
}

inline void RegisterWith(CTplElement* self, std::initializer_list<CTplElement*> refs) {
    for (CTplElement* r : refs)
        if (r) r->AddDependant(self);
}

// old -> new in one typed reference; a new element of another kind leaves none.
template <class T>
int ReplaceTyped(T*& reference, const CTplElement* oldElement, CTplElement* newElement) {
    if (!reference || reference != oldElement) return 0;
    reference = dynamic_cast<T*>(newElement);
    return 1;
}

// CTplPointConstruction: a point construction that names its references once,
// each with its stored index and kind; listing, testing, replacing, linking
// by kind, marking used and registering follow from that list.
class CTplPointConstruction : public CTplPoint {
public:
    using CTplPoint::CTplPoint;

    int GetReferences(std::vector<CTplElement*>& out) const override;
    int RefersTo(const CTplElement* e) const override;
    // A replacement of another kind leaves no reference; a change propagates.
    void ReplaceReference(CTplElement* oldElement, CTplElement* newElement) override;
    // An index that names no element of the reference's kind links to none.
    void LinkReferences() override;
    void MarkReferencesUsed() override;
    void RegisterWithReferences() override;

protected:
    struct SReference {
        std::variant<CTplPoint**, CTplLine**, CTplCurve**> slot;
        int* index;
    };
    // In the order the construction lists them.
    virtual std::vector<SReference> References() = 0;
    std::vector<CTplElement*> CurrentReferences() const;
};
