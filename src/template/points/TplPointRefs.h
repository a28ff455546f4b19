// The reference operations the point constructions share, over their set
// references (null ones are skipped).
#pragma once

#include "geometry/PointConstructions.h"

#include "template/points/TplPoint.h"

#include "platform/Lists.h"

#include <initializer_list>
#include <utility>
#include <variant>
#include <vector>

class CArchive;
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
        std::variant<CTplPoint**, CTplLine**, CTplCurve**, CTplElement**> slot;
        int* index;
    };
    // In the order the construction lists them.
    virtual std::vector<SReference> References() = 0;
    std::vector<CTplElement*> CurrentReferences() const;
    // The source's references as their indices in its own style, for a later
    // LinkReferences; the source is of this class.
    void CopyReferenceIndices(const CTplPointConstruction& source);
    // The visible flag and colour, then the references as indices, of a copy
    // in another style.
    void CopyHeadAndReferences(const CTplPointConstruction& source);
    // The visible flag and the colour of a record that keeps its colour in every version.
    void LoadHeadWithColour(CArchive& ar);
    // The indices of the references in the order References lists them.
    void StoreReferenceIndices(CArchive& ar) const;
};

// The positions of the references in order, up to the first that is null or
// fails (result 0); the ones after it are not asked.
int PositionsInOrder(int size, std::initializer_list<std::pair<CTplPoint*, CPoint*>> points);


// Whether the line runs between the two points, in either order.
int IsLineBetween(const CTplElement* line, const CTplPoint* p, const CTplPoint* q);

// A point moved from a source grades as that source does; a chain of sources
// back to the asker, or one too long to follow, answers 1.
class CTplPointFromSource : public CTplPointConstruction {
public:
    using CTplPointConstruction::CTplPointConstruction;
    int IsFixed() const override;
    CTplPoint* GetSource() const { return m_pSource; }
    // A place of this point at the base size carried back to where its source
    // would have to be; 0 when a reference is missing.
    virtual int MapToSource(CPoint& p) = 0;

protected:
    CTplPoint* m_pSource = nullptr;

private:
    mutable int m_bAskingFixed = 0;
};
