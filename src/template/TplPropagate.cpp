// Change propagation and element removal: the style rebuilds every element's
// dependant, referrer and dimension-user lists before each collection and
// follows them transitively, each element once (a hash set holds membership,
// the lists keep the order).
#include "template/TplSizes.h"
#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/elements/TplLine.h"
#include "template/pieces/TplPiece.h"
#include "template/points/TplPoint.h"
#include "template/points/TplPointCrossings.h"
#include "template/points/TplPointCurveVertex.h"

#include <algorithm>
#include <unordered_set>

namespace {

// A list with a set beside it: appends skip what the list holds.
template <class T>
struct COrderedSet {
    // Held by reference, so the vector must outlive this object. Items pushed to it directly would
    // be unknown to the set and could be appended a second time.
    std::vector<T*>& list;
    std::unordered_set<const T*> members;
    explicit COrderedSet(std::vector<T*>& l) : list(l), members(l.begin(), l.end()) {}
    bool Append(T* item) {
        if (!members.insert(item).second) return false;
        list.push_back(item);
        return true;
    }
};

}  // namespace

// Every list is emptied before anyone registers, because registering writes into the lists of
// other objects: clearing and registering in one pass would wipe entries made by earlier elements.
void CTplStyle::RebuildDependencies() {
    for (CTplElement* e : m_lstElements) {
        e->ClearDependants();
        e->ClearReferrers();
        e->ClearThirdList();
    }
    for (auto& d : m_lstDimensions) d->ClearUsers();
    for (CTplElement* e : m_lstElements) {
        e->RegisterWithReferences();
        e->RegisterWithDimensions();
    }
    for (auto& d : m_lstDimensions) d->RegisterWithReferences();
    for (CTplPiece* p : m_lstPieces) p->RegisterWithElements();
}

// The output vectors double as work queues: what is appended gets visited later in the same walk.
// If x bounds dimension D and element E uses D, then D is found first, E through D's users, and
// after that whatever depends on E. The set lets each item in once, so a cycle of references still
// ends.
void CTplStyle::CollectDependants(CTplElement* x, std::vector<CTplElement*>& elements,
                                  std::vector<CTplDimension*>& dimensions, std::vector<CTplPiece*>& pieces) {
    RebuildDependencies();
    elements.clear();
    dimensions.clear();
    pieces.clear();
    COrderedSet<CTplElement> e(elements);
    COrderedSet<CTplDimension> d(dimensions);
    COrderedSet<CTplPiece> p(pieces);
    for (CTplElement* y : x->Dependants()) e.Append(y);
    for (CTplDimension* dim : x->ThirdList()) d.Append(dim);
    for (CTplPiece* piece : x->Referrers()) p.Append(piece);
    for (std::size_t i = 0; i < dimensions.size(); ++i)
        for (CTplElement* user : dimensions[i]->Users()) e.Append(user);
    // Walked by index with the size read anew each round, since Append grows this vector and would
    // invalidate iterators.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        CTplElement* y = elements[i];
        for (CTplElement* dependant : y->Dependants()) e.Append(dependant);
        for (CTplPiece* piece : y->Referrers()) p.Append(piece);
        // The loop over dimensions has already finished, so the users of a dimension first met
        // here must be added at once. When Append returns false they were added before.
        for (CTplDimension* dim : y->ThirdList())
            if (d.Append(dim))
                for (CTplElement* user : dim->Users()) e.Append(user);
    }
}

// x is marked by itself because the collected lists hold what depends on it. With markPieces 0 the
// pieces are still collected but stay unmarked.
void CTplStyle::PropagateChange(CTplElement* x, int markPieces) {
    if (!x) return;
    x->MarkDirty(-1);
    std::vector<CTplElement*> elements;
    std::vector<CTplDimension*> dimensions;
    std::vector<CTplPiece*> pieces;
    CollectDependants(x, elements, dimensions, pieces);
    for (CTplElement* e : elements) e->MarkDirty(-1);
    for (CTplDimension* d : dimensions) d->MarkLayoutDirty();
    if (markPieces)
        for (CTplPiece* p : pieces) p->MarkDirty(-1);
}

// Asks each element and piece directly instead of reading the dependant lists, so the answer holds
// without RebuildDependencies. Dimensions are not asked here; IsUsedByDimension covers them.
int CTplStyle::IsElementReferenced(const CTplElement* x) const {
    if (!x) return 0;
    for (const CTplElement* e : m_lstElements)
        if (e != x && e->RefersTo(x)) return 1;
    for (const CTplPiece* p : m_lstPieces)
        if (p->RefersTo(x)) return 1;
    return 0;
}

// Only curves are asked about a curve and only lines about a line; the kind tests also make the
// static_casts valid. A point gives 0.
int CTplStyle::HasDerivedCopies(const CTplElement* x) const {
    if (!x) return 0;
    if (x->GetKind() == CTplElement::kCurve) {
        for (const CTplElement* e : m_lstElements)
            if (e->GetKind() == CTplElement::kCurve && static_cast<const CTplCurve*>(e)->IsCopyOf(static_cast<const CTplCurve*>(x)))
                return 1;
        return 0;
    }
    if (x->GetKind() != CTplElement::kLine) return 0;
    for (const CTplElement* e : m_lstElements)
        if (e->GetKind() == CTplElement::kLine && static_cast<const CTplLine*>(e)->IsSource(x)) return 1;
    return 0;
}

int CTplStyle::IsUsedByDimension(const CTplElement* x) const {
    for (const auto& d : m_lstDimensions)
        if (d->UsesElement(x)) return 1;
    return 0;
}

// Mirror points, the only ones that count a point as an axis, come with
// their construction: until then no element refers to a point that way.
int CTplStyle::IsReferencedOnlyAsMirrorAxis(const CTplElement* x) const {
    // Stays 0 when nothing refers to x, so an unreferenced element is not reported as an axis. A
    // single referrer that uses x in another way settles the answer as 0.
    int referred = 0;
    for (const CTplElement* e : m_lstElements) {
        if (e == x || !e->RefersTo(x)) continue;
        const auto* mirror = dynamic_cast<const CTplPointMirrorLine*>(e);
        if (!mirror || !mirror->IsMirrorLinePoint(x)) return 0;
        referred = 1;
    }
    return referred;
}

// Gives the first match in list order. line may be null when only the answer matters, and is left
// untouched when nothing is found.
int CTplStyle::FindLineReferring(const CTplElement* x, CTplLine** line) const {
    for (CTplElement* e : m_lstElements) {
        if (e->GetKind() == CTplElement::kLine && e->RefersTo(x)) {
            if (line) *line = static_cast<CTplLine*>(e);
            return 1;
        }
    }
    return 0;
}

int CTplStyle::FindLineBetween(const CTplElement* a, const CTplElement* b, CTplLine** line) const {
    for (CTplElement* e : m_lstElements) {
        if (e->GetKind() != CTplElement::kLine) continue;
        auto* l = static_cast<CTplLine*>(e);
        CTplPoint* p1 = nullptr;
        CTplPoint* p2 = nullptr;
        l->GetEndElements(p1, p2);
        if (p1 && p2 && ((p1 == a && p2 == b) || (p1 == b && p2 == a))) {
            if (line) *line = l;
            return 1;
        }
    }
    return 0;
}

// A point that is not shown itself still counts as displayed when it ends a line or curve; whether
// that line or curve is visible is not asked.
int CTplStyle::IsPointDisplayed(const CTplPoint* p) const {
    if (!p) return 0;
    if (p->IsShown()) return 1;
    for (const CTplElement* e : m_lstElements) {
        CTplPoint* a = nullptr;
        CTplPoint* b = nullptr;
        if (e->GetKind() == CTplElement::kLine) {
            static_cast<const CTplLine*>(e)->GetEndPoints(a, b);
        } else if (e->GetKind() == CTplElement::kCurve) {
            static_cast<const CTplCurve*>(e)->GetEndPoints(a, b);
        } else {
            continue;
        }
        if (a == p || b == p) return 1;
    }
    return 0;
}

void CTplStyle::RefreshDimensionsOf(const CTplElement* x) {
    for (auto& d : m_lstDimensions)
        if (d->UsesElement(x)) d->UpdateShown(1);
}

void CTplStyle::ReplaceReferences(CTplElement* oldElement, CTplElement* newElement) {
    for (std::size_t i = 0; i < m_lstElements.size(); ++i) m_lstElements[i]->ReplaceReference(oldElement, newElement);
    for (CTplPiece* p : m_lstPieces) p->ReplaceElement(oldElement, newElement);
}

// x must not be null. Anchors, curve vertices and dimensions let go of x before the delete, and
// its end points are gathered while x can still be asked for them.
void CTplStyle::DeleteElement(CTplElement* x) {
    // Gives a negative index when RemoveElement has already taken x out of the list; the rest of
    // the cleanup is still needed then.
    const int at = FindElement(x);
    if (at >= 0) RemoveElementAt(at);
    for (CTplPiece* p : m_lstPieces)
        if (p->UsesAnchorElement(x)) p->SetAnchorElement(nullptr);
    std::vector<CTplElement*> ends;
    if (x->GetKind() == CTplElement::kLine) {
        CTplPoint* a = nullptr;
        CTplPoint* b = nullptr;
        CTplPoint* c = nullptr;
        CTplPoint* d = nullptr;
        static_cast<CTplLine*>(x)->GetEndElements(a, b);
        static_cast<CTplLine*>(x)->GetEndPoints(c, d);
        // End elements and end points can differ, so both pairs are kept without repeating a
        // match: a = P1, b = P2, c = P1, d = P3 gives P1, P2, P3.
        ends = {a, b};
        if (c != a) ends.push_back(c);
        if (d != b) ends.push_back(d);
    } else if (x->GetKind() == CTplElement::kCurve) {
        auto* curve = static_cast<CTplCurve*>(x);
        // Its own vertices stay, without a curve to follow.
        for (CTplElement* e : m_lstElements)
            if (auto* vertex = dynamic_cast<CTplPointCurveVertex*>(e); vertex && vertex->GetCurve() == curve)
                vertex->SetCurve(nullptr);
        CTplPoint* a = nullptr;
        CTplPoint* b = nullptr;
        CTplPoint* c = nullptr;
        CTplPoint* d = nullptr;
        curve->GetFirstLastPoints(a, b);
        curve->GetEndPoints(c, d);
        ends = {a, b};
        if (c != a) ends.push_back(c);
        if (d != b) ends.push_back(d);
    }
    for (auto& dim : m_lstDimensions) dim->ForgetElement(x);
    delete x;
    for (CTplElement* e : ends) {
        // An end may be null, or may have been deleted by RemoveOrphans before x, so the list
        // lookup has to come before e is used.
        if (!e || FindElement(e) < 0) continue;
        e->SetVisible(e->IsVisible());
        // With x out of the list, a hidden point that only x displayed no longer counts as
        // displayed, and a dimension measured from it must drop its shown state.
        RefreshDimensionsOf(e);
    }
}

// Hides x while an element, piece, derived copy or dimension still needs it; otherwise deletes it
// along with the hidden elements that only x used.
void CTplStyle::RemoveElement(CTplElement* x) {
    if (!x) return;
    if (IsElementReferenced(x) || HasDerivedCopies(x) || IsUsedByDimension(x)) {
        x->SetVisible(0);
        // Labels go only for a point that no line refers to and that serves as more than a mirror
        // axis.
        if (!IsReferencedOnlyAsMirrorAxis(x) && x->GetKind() == CTplElement::kPoint && !FindLineReferring(x, nullptr))
            x->ShowLabels(0);
        return;
    }
    const int at = FindElement(x);
    if (at < 0) return;
    // x leaves the list before the orphans are sought: IsElementReferenced walks that list, and x
    // would otherwise count as a user of its own references and keep them all.
    RemoveElementAt(at);
    std::vector<CTplElement*> candidates;
    if (x->GetKind() != CTplElement::kPoint) x->GetReferences(candidates);
    RemoveOrphans(candidates);
    DeleteElement(x);
}

// Candidates are judged while all of them are still in the list. If hidden Q refers to hidden P
// and both are candidates, P is dropped as referenced and stays, while Q is deleted.
void CTplStyle::RemoveOrphans(std::vector<CTplElement*>& candidates) {
    bool dropped = true;
    while (dropped) {
        dropped = false;
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            CTplElement* e = *it;
            if (!e || e->IsVisible() || IsElementReferenced(e) || HasDerivedCopies(e) || IsUsedByDimension(e)) {
                // Erasing invalidates the iterator, so the scan starts over after each drop.
                candidates.erase(it);
                dropped = true;
                break;
            }
        }
    }
    for (CTplElement* e : candidates)
        if (FindElement(e) >= 0) DeleteElement(e);
    candidates.clear();
}
