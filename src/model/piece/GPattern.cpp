// The piece: construction with its reference points, size insertion and
// removal, element and primitive lists, change propagation, bounds caches,
// placement transforms and the shadow link.
#include "model/piece/GPattern.h"

#include "geometry/PointsLines.h"
#include "geometry/ViewTransform.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GElementList.h"
#include "model/piece/GPCurve.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GStyle.h"
#include "model/ModelMessages.h"

#include <algorithm>
#include <unordered_set>
#include <cfloat>
#include <cmath>

namespace {
// Primitives visited by one change propagation; restarted by every top-level
// call, so a cycle of primitives referring to each other ends.
std::unordered_set<const CGPPrimitive*>& VisitedPrimitives() {
    // One set a thread: pieces may be updated on several threads at once.
    thread_local std::unordered_set<const CGPPrimitive*> visited;
    return visited;
}

}  // namespace

// Builds a bare piece without reference points: one unnamed fabric with a count of 1 for each
// size, and one primitive list and one bounds entry a size. Three sizes give the counts {1, 1, 1}.
// The other constructor delegates to this one and then adds the points.
CGPattern::CGPattern(CGStyle* style, CopyTarget) : m_pStyle(style) {
    const int sizes = style ? style->GetSizeCount() : 0;
    CArray<int> counts;
    counts.InsertAt(0, 1, sizes);
    m_fabrics.AddTail(CGPieceFabric("", std::move(counts)));
    m_sizeLists.resize(static_cast<std::size_t>(sizes));
    m_bounds.resize(static_cast<std::size_t>(sizes));
}

CGPattern::CGPattern(CGStyle* style) : CGPattern(style, CopyTarget{}) {
    // The first reference point lies at the origin and the second straight along y from it, at
    // kGrainRefLengthMM turned into model units. Both go through AddCtrlPoint, so the element list
    // owns them and the fields merely refer to them.
    m_pRef1 = new CGDPPoint(this, 0, 0);
    m_pRef1->SetPos(-1, 0, 0);
    AddCtrlPoint(m_pRef1);
    m_pRef2 = new CGDPPoint(this, 0, 0);
    m_pRef2->SetPos(-1, 0, (style ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM) * kGrainRefLengthMM);
    AddCtrlPoint(m_pRef2);
}

CGPattern::~CGPattern() {
    // Elements go before primitives, so a primitive's destructor must not reach into an element it
    // refers to.
    m_elements.DeleteAll();
    m_primitives.DeleteAll();
    m_primitivePos.clear();
}

// ---- sizes and units ----------------------------------------------------------

void CGPattern::InsertSize(int index) {
    // An index equal to the number of sizes is accepted and appends the new size.
    if (index < 0 || index > static_cast<int>(m_sizeLists.size())) return;
    const int base = m_pStyle ? m_pStyle->GetBaseSizeIndex() : 0;
    for (CGPieceFabric& fabric : m_fabrics) {
        const int n = fabric.m_counts.GetSize();
        int count = 1;
        // The new size takes the base size's count, with the index clamped into the array: counts
        // {2, 1, 3} with base 1 give a new count of 1. A fabric without counts gets 1.
        if (n > 0) count = fabric.m_counts[std::clamp(base, 0, n - 1)];
        fabric.m_counts.InsertAt(std::min(index, n), count);
    }
    for (CGDPPrimitive* element : m_elements) element->InsertSize(index);
    for (CGPPrimitive* primitive : m_primitives) primitive->InsertSize(index);
    m_sizeLists.insert(m_sizeLists.begin() + index, CPrimitiveRefList());
    // A new size starts as a copy of its lower neighbour (of the former first
    // size when it is put first).
    if (m_sizeLists.size() > 1) {
        // The new list is already in place, so the former first size now stands at 1. Inserting at
        // 2 copies from 1, inserting at 0 copies from 1 as well. The lists hold references: the
        // primitives themselves are shared, not cloned.
        SizeList(index).AddTail(SizeList(index == 0 ? 1 : index - 1));
        // The copied references are new listings and must be counted, or DeletePrimitive would
        // later destroy a primitive that this size still lists.
        for (const CGPPrimitive* p : SizeList(index)) CountListing(p, 1);
    }
    m_bounds.insert(m_bounds.begin() + index, CSizeBounds());
}

void CGPattern::RemoveSize(int index) {
    if (!ValidSize(index)) return;
    for (CGPieceFabric& fabric : m_fabrics)
        if (index < fabric.m_counts.GetSize()) fabric.m_counts.RemoveAt(index);
    for (CGDPPrimitive* element : m_elements) element->RemoveSize(index);
    for (CGPPrimitive* primitive : m_primitives) primitive->RemoveSize(index);
    // Primitives only this size used go, with everything that hangs on them.
    // The primitives have already dropped the size's cache entries, so the
    // deletion must not ask them about this size.
    while (!SizeList(index).IsEmpty()) DeletePrimitive(index, SizeList(index).GetHead());
    // The list and bounds entry may go only now, because DeletePrimitive still indexes them in the
    // loop above. That loop also relies on each listed primitive being in m_primitives:
    // DeletePrimitive returns early for an unknown one and the list would not empty.
    m_sizeLists.erase(m_sizeLists.begin() + index);
    m_bounds.erase(m_bounds.begin() + index);
}

// Scales everything held as a length or position, including the remembered placements, so that
// restoring a memory later puts the piece where the scaled drawing expects it. Angles stay as they
// are.
void CGPattern::Scale(double f) {
    for (CGDPPrimitive* element : m_elements) element->Scale(f);
    for (CGPPrimitive* primitive : m_primitives) primitive->Scale(f);
    const auto scale = [f](CPoint p) { return CPoint(RoundClamp(p.x * f), RoundClamp(p.y * f)); };
    m_ptOffset = scale(m_ptOffset);
    m_ptCentre = scale(m_ptCentre);
    for (CPlacementMemory& m : m_memories) {
        m.offset = scale(m.offset);
        m.centre = scale(m.centre);
    }
}

// ---- fabrics --------------------------------------------------------------------

int CGPattern::GetPieceCount(int size) const {
    // Sums over the fabrics. A fabric whose count array is too short for the size adds 0, and so
    // does an index out of range.
    int total = 0;
    for (const CGPieceFabric& fabric : m_fabrics)
        if (size >= 0 && size < fabric.m_counts.GetSize()) total += fabric.m_counts[size];
    return total;
}

// Compares the counts within each fabric, not between fabrics: {2, 2} and {3, 3} together are
// uniform, {2, 3} is not. A fabric without counts passes.
int CGPattern::HasUniformCounts() const {
    for (const CGPieceFabric& fabric : m_fabrics)
        for (int c : fabric.m_counts)
            if (c != fabric.m_counts[0]) return FALSE;
    return TRUE;
}

int PieceHasFabric(const CGPattern* piece, const std::string& name) {
    for (const CGPieceFabric& fabric : piece->GetFabrics())
        if (fabric.m_strName == name) return 1;
    return 0;
}

// Reads the first size's count of the first fabric with this name, so it speaks for the other
// sizes only when the counts are uniform. An unknown name or an empty array gives 0.
int FabricPieceCount(const CGPattern* piece, const std::string& name) {
    for (const CGPieceFabric& fabric : piece->GetFabrics())
        if (fabric.m_strName == name) return fabric.m_counts.IsEmpty() ? 0 : fabric.m_counts[0];
    return 0;
}

// ---- design elements ---------------------------------------------------------------

POSITION CGPattern::FindCtrlPoint(const CGDPPrimitive* element) const {
    return m_elements.Find(const_cast<CGDPPrimitive*>(element));
}

void CGPattern::GetCtrlPoints(CGDPPrimitiveList* list) const {
    list->RemoveAll();
    list->AddTail(m_elements);
}

// An element handed to the wrong owner is reported and passed on to its real
// owner, so that it is neither lost nor kept in two lists.
template <class AddFn>
void CGPattern::AddWithOwnerCheck(CGDPPrimitive* element, AddFn add, bool atHead) {
    if (!element) return;
    if (element->GetOwnerPattern() == this) {
        add(element);
        return;
    }
    // When HandToOwner takes the element, nothing is added here. When it returns false, this piece
    // becomes the owner before the element enters its list. The atHead flag repeats the choice
    // made in the add callback, so the real owner can use the same end.
    if (HandToOwner(element, atHead)) return;
    element->SetOwner(this);
    add(element);
}

void CGPattern::AddCtrlPoint(CGDPPrimitive* element) {
    AddWithOwnerCheck(element, [this](CGDPPrimitive* e) { m_elements.AddTail(e); }, false);
}

void CGPattern::AddCtrlPointHead(CGDPPrimitive* element) {
    AddWithOwnerCheck(element, [this](CGDPPrimitive* e) { m_elements.AddHead(e); }, true);
}

void CGPattern::NumberCtrlPoints() { m_elements.Number(); }

int CGPattern::GetCtrlPointIndex(const CGDPPrimitive* element) const { return m_elements.IndexOf(element); }

CGDPPrimitive* CGPattern::GetCtrlPointAt(int index) const { return m_elements.At(index); }

void CGPattern::SetLoadIndexTable(const std::vector<CGDPPrimitive*>& table) { m_elements.SetLoadIndexTable(table); }

void CGPattern::ClearLoadIndexTable() { m_elements.ClearLoadIndexTable(); }

// Every call rebuilds all links of the piece. For several points, pass them to UpdateCtrlPoints in
// one list.
void CGPattern::UpdateCtrlPointInSize(int size, CGDPPrimitive* element) {
    CGDPPrimitiveList list;
    list.AddTail(element);
    UpdateCtrlPoints(size, list);
}

void CGPattern::UpdateCtrlPoints(int size, const CGDPPrimitiveList& list) {
    // The dependants collected below come from the links the users register with the elements, so
    // these must match the current references first.
    RebuildLinks();
    // Every point of a long border names the border among its dependants:
    // each dependant is updated once for the whole list, in the order first
    // met, not once for each point (which made a refit of a border quadratic
    // in its points). Updates only mark what is to be rebuilt, so the result
    // is the same.
    std::vector<CGPPrimitive*> primitives;
    std::vector<CGLengthRecord*> records;
    // Primitives and records share one set by address, which works because two living objects of
    // these kinds never have the same address.
    std::unordered_set<const void*> met;
    bool axisMoved = false;
    for (CGDPPrimitive* element : list) {
        element->MarkChanged(size);
        CGDPPrimitiveList elements;
        CGPPrimitiveList dependants;
        CGLengthRecordList measured;
        CollectDependants(element, &elements, &dependants, &measured);
        for (CGDPPrimitive* e : elements) e->MarkChanged(size);
        for (CGPPrimitive* p : dependants)
            if (met.insert(p).second) primitives.push_back(p);
        for (CGLengthRecord* r : measured)
            if (met.insert(r).second) records.push_back(r);
        axisMoved = axisMoved || element == m_pAxisA || element == m_pAxisB;
    }
    // Runs after every listed element and its dependent elements are marked, so nothing is
    // refreshed from a half-marked state. Restart 1 gives each primitive an empty visited set. The
    // length records follow last, once the outlines they may measure are marked.
    for (CGPPrimitive* p : primitives) UpdatePrimitiveInSize(size, p, 1);
    for (CGLengthRecord* r : records) r->Recalculate();
    if (axisMoved) UpdateViewCache(size);
}

// Clears the three dependant lists of all elements before anyone registers. Clearing and
// registering in the same loop would wipe links that an earlier element had just entered in a
// later one.
void CGPattern::RebuildLinks() {
    for (CGDPPrimitive* element : m_elements) {
        element->ClearDependants();
        element->ClearDependants2();
        element->ClearDependants3();
    }
    for (CGDPPrimitive* element : m_elements) element->RegisterWithElements();
    if (m_pStyle) {
        for (POSITION pos = m_pStyle->GetFirstLengthRecordPosition(); pos;)
            m_pStyle->GetNextLengthRecord(pos)->RegisterWithElements();
    }
    for (CGPPrimitive* primitive : m_primitives) primitive->RegisterWithElements();
}

void CGPattern::ReplaceCtrlPoint(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    for (CGDPPrimitive* element : m_elements) element->ReplaceElement(oldElement, newElement);
    for (CGPPrimitive* primitive : m_primitives) primitive->ReplaceElement(oldElement, newElement);
    if (m_pStyle) {
        for (POSITION pos = m_pStyle->GetFirstLengthRecordPosition(); pos;)
            m_pStyle->GetNextLengthRecord(pos)->ReplaceElement(oldElement, newElement);
    }
    // The six reference fields take points only: a replacement that is null or of another class
    // sets a matching field to null instead of leaving the old pointer in it.
    auto* newPoint = dynamic_cast<CGDPPoint*>(newElement);
    for (CGDPPoint** field : {&m_pAlignA, &m_pAlignB, &m_pRef1, &m_pRef2, &m_pAxisA, &m_pAxisB})
        if (*field && *field == oldElement) *field = newPoint;
}

void CGPattern::CollectDependants(CGDPPrimitive* element, CGDPPrimitiveList* elements,
                                  CGPPrimitiveList* primitives, CGLengthRecordList* records) const {
    // CollectDependantsOf takes the records before the primitives, the reverse of this method's
    // own order.
    CollectDependantsOf(element, elements, records, primitives);
}

bool CGPattern::IsReferenceField(const CGDPPrimitive* element, const CGDPPrimitive* ignored) const {
    // Matches the element against the alignment, reference and axis points. When the element is
    // itself the ignored one, a match does not count.
    for (const CGDPPoint* field : {m_pAlignA, m_pAlignB, m_pRef1, m_pRef2, m_pAxisA, m_pAxisB})
        if (field && field == element && field != ignored) return true;
    return false;
}

int CGPattern::IsCtrlPointUsed(const CGDPPrimitive* element) const {
    return IsCtrlPointUsedByOther(nullptr, element);
}

// Asks the elements and primitives directly, so it needs no RebuildLinks beforehand. Length
// records are not asked here, which is why the deleting methods also call IsElementMeasured.
int CGPattern::IsCtrlPointUsedByOther(const CGDPPrimitive* ignored, const CGDPPrimitive* element) const {
    for (const CGDPPrimitive* e : m_elements)
        if (e != ignored && e->UsesElement(element)) return TRUE;
    for (CGPPrimitive* p : m_primitives)
        if (p->UsesElement(element)) return TRUE;
    return IsReferenceField(element, ignored) ? TRUE : FALSE;
}

void CGPattern::DeleteElementAndReferred(CGDPPrimitive* element) {
    CGDPPrimitiveList referred;
    // Elements that the deleted one referred to may have lost their last user, so they become
    // candidates for deletion in their turn.
    if (m_elements.DeleteCollectingReferred(element, &referred) && !referred.IsEmpty())
        DeleteUnusedCtrlPoints(&referred);
}

void CGPattern::DeleteCtrlPoint(CGDPPrimitive* element) {
    if (!element) return;
    if (IsCtrlPointUsed(element) || (m_pStyle && m_pStyle->IsElementMeasured(element))) {
        // An element still in use or measured is only hidden. Being hidden matters later:
        // DeleteUnusedCtrlPoints keeps visible elements and lets hidden ones go once nothing
        // depends on them.
        element->SetVisible(0);
        return;
    }
    DeleteElementAndReferred(element);
}

// Unlike DeleteCtrlPoint, this leaves an element that is still needed untouched and does not hide
// it. The ignored element is a user whose reference should not count.
void CGPattern::DeleteCtrlPointIfUnused(const CGDPPrimitive* ignored, CGDPPrimitive* element) {
    if (!element || IsCtrlPointUsedByOther(ignored, element) ||
        (m_pStyle && m_pStyle->IsElementMeasured(element)))
        return;
    DeleteElementAndReferred(element);
}

// Shrinks the candidate list until it is stable, then deletes what is left. A candidate may depend
// on another, so dropping one can save the next: if hidden point P is used by line L and L is
// visible, L leaves the list first, and the next round keeps P because its user is no longer a
// candidate. If both are hidden and otherwise unused, both go.
void CGPattern::DeleteUnusedCtrlPoints(CGDPPrimitiveList* candidates) {
    RebuildLinks();
    bool removed = true;
    while (removed) {
        removed = false;
        for (POSITION pos = candidates->GetHeadPosition(); pos;) {
            POSITION here = pos;
            CGDPPrimitive* c = candidates->GetNext(pos);
            CGDPPrimitiveList elements;
            CGLengthRecordList records;
            CGPPrimitiveList primitives;
            c->GetDependants(&elements);
            c->GetDependants2(&records);
            c->GetDependants3(&primitives);
            bool keep = c->IsVisible() || !records.IsEmpty() || !primitives.IsEmpty() ||
                        IsReferenceField(c, nullptr);
            for (CGDPPrimitive* e : elements)
                if (!keep && !candidates->Find(e)) keep = true;
            if (keep) {
                candidates->RemoveAt(here);
                // Here removed means taken off the candidate list, that is, saved from deletion.
                // The scan starts over because this may change the verdict on candidates already
                // passed.
                removed = true;
                break;
            }
        }
    }
    m_elements.DeleteListed(candidates);
}

// ---- primitives ----------------------------------------------------------------------

POSITION CGPattern::FindPrimitive(const CGPPrimitive* primitive) const {
    const auto it = m_primitivePos.find(primitive);
    if (it != m_primitivePos.end()) return it->second;
    // Not indexed: not in the piece (or a second entry of a primitive added
    // twice, which the index does not hold).
    CGElementList::CountSearchSteps(m_primitives.GetCount());  // at most
    return m_primitives.Find(const_cast<CGPPrimitive*>(primitive));
}

void CGPattern::AddPrimitive(CGPPrimitive* primitive) {
    // The list gets a new node even if the primitive is already there, but emplace keeps the
    // earlier index entry, so the index goes on naming the older node.
    m_primitivePos.emplace(primitive, m_primitives.AddTail(primitive));
}

void CGPattern::AddPrimitiveHead(CGPPrimitive* primitive) {
    // Assignment replaces an older entry, so the index names the new head node, the first one a
    // walk through the list meets.
    m_primitivePos[primitive] = m_primitives.AddHead(primitive);
}

void CGPattern::DeletePrimitiveAt(POSITION pos) {
    const auto it = m_primitivePos.find(m_primitives.GetAt(pos));
    // Drops the entry only if it names this very node: a primitive added twice may be indexed at
    // its other node. It must happen before DeleteAt, while the node can still be read.
    if (it != m_primitivePos.end() && it->second == pos) m_primitivePos.erase(it);
    m_primitives.DeleteAt(pos);
}

void CGPattern::ReindexPrimitives() {
    m_primitivePos.clear();
    m_primitivePos.reserve(static_cast<std::size_t>(m_primitives.GetCount()));
    for (POSITION pos = m_primitives.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        m_primitivePos.emplace(m_primitives.GetNext(pos), here);
    }
}

int CGPattern::GetPrimitiveIndex(const CGPPrimitive* primitive) const {
    return IndexOfPointer<CGPPrimitive>(m_primitives, primitive);
}

CGPPrimitive* CGPattern::GetPrimitiveAt(int index) const {
    POSITION pos = m_primitives.FindIndex(index);
    return pos ? m_primitives.GetAt(pos) : nullptr;
}

void CGPattern::MovePrimitiveToHead(CGPPrimitive* primitive) {
    POSITION pos = FindPrimitive(primitive);
    if (!pos) return;
    // RemoveAt takes out the node and keeps the object. The insertion makes a new node, so the
    // index entry must be rewritten here and in the other move methods, and a position the caller
    // kept for this primitive is no longer valid.
    m_primitives.RemoveAt(pos);
    m_primitivePos[primitive] = m_primitives.AddHead(primitive);
}

void CGPattern::MovePrimitiveToTail(CGPPrimitive* primitive) {
    POSITION pos = FindPrimitive(primitive);
    if (!pos) return;
    m_primitives.RemoveAt(pos);
    m_primitivePos[primitive] = m_primitives.AddTail(primitive);
}

void CGPattern::MovePrimitiveBefore(POSITION pos, CGPPrimitive* primitive) {
    POSITION own = FindPrimitive(primitive);
    // Without the test for the primitive's own position, RemoveAt would free the node that
    // InsertBefore is then asked to use.
    if (!own || own == pos) return;
    m_primitives.RemoveAt(own);
    m_primitivePos[primitive] = m_primitives.InsertBefore(pos, primitive);
}

void CGPattern::MovePrimitiveAfter(POSITION pos, CGPPrimitive* primitive) {
    POSITION own = FindPrimitive(primitive);
    if (!own || own == pos) return;
    m_primitives.RemoveAt(own);
    m_primitivePos[primitive] = m_primitives.InsertAfter(pos, primitive);
}

// Marks a primitive modified and spreads the change to whatever follows it. A top-level call
// passes restart 1; a call made from within OnPrimitiveChanged must pass 0, or it would empty the
// visited set and a cycle A, B, A would not end.
void CGPattern::UpdatePrimitiveInSize(int size, CGPPrimitive* primitive, int restart) {
    std::unordered_set<const CGPPrimitive*>& visited = VisitedPrimitives();
    if (restart) {
        // A set that once held many keeps its buckets, and clearing them
        // costs as many steps each time: a large one starts afresh.
        if (visited.bucket_count() > 1024) std::unordered_set<const CGPPrimitive*>().swap(visited);
        else visited.clear();
    }
    // A failed insert means this propagation has already been here, so the call ends without
    // marking or telling anyone a second time.
    if (!visited.insert(primitive).second) return;
    primitive->SetModified(size);
    if (primitive->IsFollowedByOthers()) {
        CGElementList::CountSearchSteps(m_primitives.GetCount());
        for (POSITION pos = m_primitives.GetHeadPosition(); pos;)
            m_primitives.GetNext(pos)->OnPrimitiveChanged(size, primitive);
    }
    const int kind = primitive->GetKind();
    // Assistant curves with end notches are marked directly, without a propagation of their own.
    // The mask 0x2001 covers kinds 1 and 8192, so a change of an inner border (2) skips this step.
    if (kind & PK_MASK_BORDER_OR_SEAM) {
        for (CGPPrimitive* p : m_primitives) {
            auto* curve = dynamic_cast<CGAssistantCurve*>(p);
            if (curve && curve->HasEndNotches()) curve->SetModified(size);
        }
    }
    // The wider mask 0x6003 also takes in inner borders and their seam lines, since records can
    // measure those too.
    if ((kind & PK_MASK_BORDERS_AND_SEAMS) && m_pStyle) {
        for (POSITION pos = m_pStyle->GetFirstLengthRecordPosition(); pos;)
            m_pStyle->GetNextLengthRecord(pos)->OnPrimitiveChanged(primitive);
    }
}

// Puts b in place of a in the other primitives and in the style's length records; a null b clears
// the reference. After a deletion a is already destroyed, so implementations of ReplacePrimitive
// may compare its address but must not dereference it.
void CGPattern::ReplacePrimitiveRefs(CGPPrimitive* a, CGPPrimitive* b) {
    for (CGPPrimitive* p : m_primitives)
        if (p != a && p != b) p->ReplacePrimitive(a, b);
    if (m_pStyle) {
        for (POSITION pos = m_pStyle->GetFirstLengthRecordPosition(); pos;)
            m_pStyle->GetNextLengthRecord(pos)->ReplacePrimitive(a, b);
    }
}

void CGPattern::ClearAssistantEndNotchesOn(const CGPPrimitive* border) {
    for (CGPPrimitive* p : m_primitives) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(p);
        if (!curve) continue;
        CAssistantEnd ends[2];
        curve->GetParams(&ends[0], &ends[1]);
        bool reset = false;
        for (CAssistantEnd& end : ends) {
            // Only an end tied to this border is reset to the default. SetParams takes both ends,
            // so the other one is written back as it was read.
            if ((end.m_nType & TIE_MASK_TIED) && end.m_pPrimitive == border) {
                end = CAssistantEnd();
                reset = true;
            }
        }
        if (reset) curve->SetParams(ends[0], ends[1]);
    }
}

void CGPattern::DeleteKindUsing(int kind, const CGDPPrimitive* point) {
    bool again = point != nullptr;
    while (again) {
        again = false;
        // Starts again from the head after each deletion, because DeletePrimitive changes
        // m_primitives and may take further items with it, which leaves the iterator unusable. A
        // null point skips the loop altogether.
        for (CGPPrimitive* p : m_primitives) {
            if (p->GetKind() == kind && p->UsesElement(point)) {
                DeletePrimitive(-1, p);
                again = true;
                break;
            }
        }
    }
}

void CGPattern::DeleteNotchesUsing(const CGPCtrlPoint* node) {
    if (node) DeleteKindUsing(PK_NOTCH, node->m_pPoint);
}

void CGPattern::DeleteQuiltLinesUsing(const CGPCtrlPoint* node) {
    if (node) DeleteKindUsing(PK_QUILT_LINES, node->m_pPoint);
}

void CGPattern::ClearAssistantEndNotchesAt(const CGPCtrlPoint* node) {
    if (!node || !node->m_pPoint) return;
    const CGDPPrimitive* point = node->m_pPoint;
    for (CGPPrimitive* p : m_primitives) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(p);
        if (!curve || !curve->UsesElement(point)) continue;
        CAssistantEnd ends[2];
        curve->GetParams(&ends[0], &ends[1]);
        bool reset = false;
        for (CAssistantEnd& end : ends) {
            // Narrower than ClearAssistantEndNotchesOn: the end must be tied by points, lie on the
            // node's curve and name the node's point. Other ends on the same border keep their
            // ties.
            if ((end.m_nType & TIE_MASK_BY_POINTS) && end.m_pPrimitive == node->m_pCurve &&
                (end.m_pElement1 == point || end.m_pElement2 == point)) {
                end = CAssistantEnd();
                reset = true;
            }
        }
        if (reset) curve->SetParams(ends[0], ends[1]);
    }
}

void CGPattern::ReleaseElementCleanUp() {
    // Holds nest, and the clean-up waits for the last release. With two holds and three requests
    // in between, the first release does nothing and the second runs one clean-up for all three. A
    // release without a hold has no effect.
    if (m_nCleanUpHolds > 0 && --m_nCleanUpHolds == 0 && m_bCleanUpOwed) {
        if (m_bSettleOwed) CleanUpElementsUntilSettled();
        else CleanUpElements();
    }
}

void CGPattern::CleanUpElementsUntilSettled() {
    if (m_nCleanUpHolds > 0) {
        m_bCleanUpOwed = m_bSettleOwed = true;
        return;
    }
    m_bSettleOwed = false;
    // One pass may not be enough, because an unused element still marks the elements it refers to
    // as used; these become free only in the next pass. The loop stops when a pass removes
    // nothing: counts of 10, 8, 7, 7 take three passes.
    for (int before = m_elements.GetCount();;) {
        CleanUpElements();
        const int after = m_elements.GetCount();
        if (after == before) return;
        before = after;
    }
}

// Elements nothing marks as used any more go, except the two reference points.
void CGPattern::CleanUpElements() { SweepUnusedElements(nullptr); }

// The clean-up for a few elements that may have lost their last user: the
// others stay even when nothing uses them yet.
void CGPattern::CleanUpElementsAmong(const std::vector<CGDPPrimitive*>& candidates) {
    // Returning early matters: an empty set of candidates would delete nothing, yet still cost a
    // marking walk through the whole piece.
    if (candidates.empty()) return;
    const std::unordered_set<CGDPPrimitive*> among(candidates.begin(), candidates.end());
    SweepUnusedElements(&among);
}

void CGPattern::SweepUnusedElements(const std::unordered_set<CGDPPrimitive*>* among) {
    if (m_nCleanUpHolds > 0) {
        // While clean-up is held only the request is noted, not the candidates, so the release
        // runs the full sweep even when a partial one was asked for.
        m_bCleanUpOwed = true;
        return;
    }
    // A partial sweep leaves the flag alone, since it does not do the work of a full one.
    if (!among) m_bCleanUpOwed = false;
    CGElementList::CountSearchSteps(m_elements.GetCount());
    // Mark and sweep: every flag is cleared before anyone marks, then elements, length records and
    // primitives each mark what they refer to. A new kind of user must take part in the marking,
    // or its elements are deleted below.
    for (CGDPPrimitive* e : m_elements) e->SetUsed(0);
    for (CGDPPrimitive* e : m_elements) e->MarkElementsUsed();
    if (m_pStyle) {
        for (POSITION pos = m_pStyle->GetFirstLengthRecordPosition(); pos;)
            m_pStyle->GetNextLengthRecord(pos)->MarkElementsUsed();
    }
    for (CGPPrimitive* p : m_primitives) p->MarkElementsUsed();
    for (POSITION pos = m_elements.GetHeadPosition(); pos;) {
        POSITION here = pos;
        CGDPPrimitive* e = m_elements.GetNext(pos);
        if (e->IsUsed() || e == m_pRef1 || e == m_pRef2) continue;
        if (among && !among->count(e)) continue;
        // Being an alignment or axis point does not keep an element alive here, unlike in
        // IsReferenceField. The fields are cleared before the deletion so that they do not point
        // to a destroyed element.
        for (CGDPPoint** field : {&m_pAlignA, &m_pAlignB, &m_pAxisA, &m_pAxisB})
            if (*field == e) *field = nullptr;
        m_elements.DeleteAt(here);
    }
}

// Items that sit on a removed primitive go with it: notches, darts and pleats
// (and seam-line copies when seamLinesOnly), restarting after every deletion
// since a deletion may take further items with it.
void CGPattern::DeleteItemsOn(int size, CGPPrimitive* removed, bool seamLinesOnly) {
    const int kinds = seamLinesOnly ? (PK_SEAM_LINE | PK_INNER_SEAM_LINE)
                                    : (PK_NOTCH | PK_SEAM_LINE_NOTCH | PK_DART | PK_SEAM_LINE_DART |
                                       PK_PLEAT | PK_SEAM_LINE_PLEAT);
    // The notches take nothing with them: they go together, in one pass
    // over the lists, not each with a walk of the piece.
    if (!seamLinesOnly) {
        // Collected first and deleted afterwards, since DeleteNotches alters the very list being
        // walked.
        std::vector<CGPPrimitive*> notches;
        for (CGPPrimitive* item : size == -1 ? m_primitives : SizeList(size))
            if ((item->GetKind() & (PK_NOTCH | PK_SEAM_LINE_NOTCH)) && item->UsesPrimitive(removed))
                notches.push_back(item);
        DeleteNotches(size, notches);
    }
    bool again = true;
    while (again) {
        again = false;
        const CPrimitiveRefList& scope = size == -1 ? m_primitives : SizeList(size);
        for (CGPPrimitive* item : scope) {
            CGElementList::CountSearchSteps(1);
            // The removed primitive may already be destroyed when this runs, so UsesPrimitive can
            // compare its address but must not read from it.
            if ((item->GetKind() & kinds) && item->UsesPrimitive(removed)) {
                DeletePrimitive(size, item);
                again = true;
                break;
            }
        }
    }
}

// Works in two steps: the notches are first unlisted from the given size, or from every size for
// -1, and then those that no size lists any more are destroyed. The clean-up runs once for the
// whole group, where DeletePrimitive would run it for each notch.
void CGPattern::DeleteNotches(int size, const std::vector<CGPPrimitive*>& notches) {
    if (notches.empty() || (size != -1 && !ValidSize(size))) return;
    const std::unordered_set<const CGPPrimitive*> doomed(notches.begin(), notches.end());
    for (int s = 0; s < static_cast<int>(m_sizeLists.size()); ++s) {
        if (size != -1 && s != size) continue;
        CPrimitiveRefList& list = SizeList(s);
        CGElementList::CountSearchSteps(list.GetCount());
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const POSITION here = pos;
            if (doomed.count(list.GetNext(pos))) RemoveListedAt(list, here);
        }
    }
    // A notch still listed in another size stays in the piece.
    std::vector<CGPPrimitive*> gone;
    std::unordered_set<const CGPPrimitive*> taken;
    for (CGPPrimitive* notch : notches) {
        // The taken set guards against a notch named twice in the input, which would otherwise be
        // looked up and handled again after its deletion.
        if (CountSizeListings(notch) != 0 || !taken.insert(notch).second) continue;
        if (const POSITION pos = FindPrimitive(notch)) {
            gone.push_back(notch);
            DeletePrimitiveAt(pos);
        }
    }
    if (gone.empty()) return;
    CleanUpElements();
    // Only the addresses are compared from here on.
    for (CGPPrimitive* p : gone) ReplacePrimitiveRefs(p, nullptr);
}

// Removes a primitive from one size, or from the piece for -1, and destroys it once no size lists
// it. Listed in sizes 0 and 1, it survives DeletePrimitive(0, p) with one listing left and is
// destroyed by DeletePrimitive(1, p). Items sitting on it go too, through DeleteItemsOn, which
// calls back into this method.
void CGPattern::DeletePrimitive(int size, CGPPrimitive* p) {
    POSITION pos = FindPrimitive(p);
    if (!pos || (size != -1 && !ValidSize(size))) return;
    // Read now, because the later steps still need the kind after p may have been destroyed.
    const int kind = p->GetKind();
    RemoveFromSize(size, p);
    const bool gone = size == -1 || CountSizeListings(p) == 0;
    if (gone) {
        // The assistant ends and length records that refer to the border are dealt with while it
        // still exists. The record position moves on before DeleteLengthRecord frees the record.
        if (kind & PK_MASK_BORDERS) {
            ClearAssistantEndNotchesOn(p);
            if (m_pStyle) {
                for (POSITION rpos = m_pStyle->GetFirstLengthRecordPosition(); rpos;) {
                    CGLengthRecord* record = m_pStyle->GetNextLengthRecord(rpos);
                    if (record->RefersToPrimitive(p)) m_pStyle->DeleteLengthRecord(record);
                }
            }
        }
        DeletePrimitiveAt(FindPrimitive(p));
        CleanUpElements();
    }
    // The outlines a dart or pleat was folded into drop its fold; a seam-line
    // copy is folded into a seam line.
    const int folded = kind == PK_DART || kind == PK_PLEAT                         ? PK_MASK_BORDERS
                       : kind == PK_SEAM_LINE_DART || kind == PK_SEAM_LINE_PLEAT ? PK_MASK_BORDERS_AND_SEAMS
                                                                                  : 0;
    if (folded) {
        // The outlines are gathered first and updated afterwards, each once, even when several
        // sizes list the same border.
        std::vector<CGPPrimitive*> borders;
        for (int s = 0; s < static_cast<int>(m_sizeLists.size()); ++s) {
            if (size != -1 && s != size) continue;
            for (CGPPrimitive* b : SizeList(s))
                if ((b->GetKind() & folded) && std::find(borders.begin(), borders.end(), b) == borders.end())
                    borders.push_back(b);
        }
        for (CGPPrimitive* b : borders) UpdatePrimitive(b, 1);
    }
    // Notches, darts and pleats on a border or seam line go first. The next line removes the
    // seam-line copies of a border, and each copy takes its own items along through the recursive
    // call.
    if (kind & PK_MASK_BORDERS_AND_SEAMS) DeleteItemsOn(size, p, false);
    if (kind & PK_MASK_BORDERS) DeleteItemsOn(size, p, true);
    // Must come last: DeleteItemsOn finds the dependent items by their reference to p, so clearing
    // the references earlier would leave them in the piece.
    if (gone) ReplacePrimitiveRefs(p, nullptr);
}

// ---- size element lists ------------------------------------------------------------

CGPPrimitive* CGPattern::GetHeadInSize(int size) const {
    return SizeList(size).IsEmpty() ? nullptr : SizeList(size).GetHead();
}

CGPPrimitive* CGPattern::GetTailInSize(int size) const {
    return SizeList(size).IsEmpty() ? nullptr : SizeList(size).GetTail();
}

// Lists the primitive in one size, or in all for -1, and raises its listing count by as many. This
// gives the piece no ownership: the primitive must also be added with AddPrimitive or
// AddPrimitiveHead. An invalid size does nothing.
void CGPattern::AddToSize(int size, CGPPrimitive* primitive) {
    if (size == -1) {
        for (auto& list : m_sizeLists) list.AddTail(primitive);
        CountListing(primitive, static_cast<int>(m_sizeLists.size()));
    } else if (ValidSize(size)) {
        SizeList(size).AddTail(primitive);
        CountListing(primitive, 1);
    }
}

void CGPattern::AddToSizeHead(int size, CGPPrimitive* primitive) {
    if (size == -1) {
        for (auto& list : m_sizeLists) list.AddHead(primitive);
        CountListing(primitive, static_cast<int>(m_sizeLists.size()));
    } else if (ValidSize(size)) {
        SizeList(size).AddHead(primitive);
        CountListing(primitive, 1);
    }
}

// Takes the first listing found in each size concerned and lowers the count with it. The primitive
// is not destroyed, even if this was its last listing; DeletePrimitive decides that.
void CGPattern::RemoveFromSize(int size, CGPPrimitive* primitive) {
    for (int s = 0; s < static_cast<int>(m_sizeLists.size()); ++s) {
        if (size != -1 && s != size) continue;
        if (POSITION pos = SizeList(s).Find(primitive)) RemoveListedAt(SizeList(s), pos);
    }
}

void CGPattern::RemoveListedAt(CPrimitiveRefList& list, POSITION pos) {
    // Counted down before the removal, while the node can still tell which primitive it holds.
    // Removing from a size list without this step would leave the count too high and keep the
    // primitive from being deleted.
    CountListing(list.GetAt(pos), -1);
    list.RemoveAt(pos);
}

void CGPattern::CountListing(const CGPPrimitive* primitive, int delta) {
    if (delta == 0) return;
    const auto it = m_sizeListings.try_emplace(primitive, 0).first;
    it->second += delta;
    // No zero entry may stay: CountSizeListings reads a missing entry as 0, and IndexesAgree
    // compares the map exactly with a fresh count. Adding 3 and then taking 1 three times erases
    // the entry.
    if (it->second <= 0) m_sizeListings.erase(it);
}

// Builds the counts anew from the size lists, for use after these were filled without
// CountListing.
void CGPattern::RecountSizeListings() {
    m_sizeListings.clear();
    for (const CPrimitiveRefList& list : m_sizeLists)
        for (const CGPPrimitive* p : list) ++m_sizeListings[p];
}

int CGPattern::CountSizeListings(const CGPPrimitive* primitive) const {
    const auto it = m_sizeListings.find(primitive);
    return it == m_sizeListings.end() ? 0 : it->second;
}

// Checks both lookup tables against the lists they mirror: the listing counts are recounted and
// compared, and each position entry must name a node that holds its primitive. With 5 matching
// nodes and 6 entries, one entry is stale and the result is false.
bool CGPattern::IndexesAgree() const {
    std::unordered_map<const CGPPrimitive*, int> listings;
    for (const CPrimitiveRefList& list : m_sizeLists)
        for (const CGPPrimitive* p : list) ++listings[p];
    if (listings != m_sizeListings) return false;
    std::size_t indexed = 0;
    for (POSITION pos = m_primitives.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const auto it = m_primitivePos.find(m_primitives.GetNext(pos));
        if (it != m_primitivePos.end() && it->second == here) ++indexed;
    }
    // Every entry names a node of the list holding its primitive.
    return indexed == m_primitivePos.size();
}

int CGPattern::IsInSize(int size, const CGPPrimitive* primitive) const {
    if (!ValidSize(size)) return FALSE;
    CGElementList::CountSearchSteps(SizeList(size).GetCount());  // at most
    return SizeList(size).Find(const_cast<CGPPrimitive*>(primitive)) != nullptr;
}

int CGPattern::IsOnlyInSize(int size, const CGPPrimitive* primitive) const {
    if (!IsInSize(size, primitive)) return FALSE;
    for (int s = 0; s < static_cast<int>(m_sizeLists.size()); ++s)
        if (s != size && IsInSize(s, primitive)) return FALSE;
    return TRUE;
}

// An invalid size gives a null position, which makes the search return FALSE. When nothing
// matches, *element keeps its former value.
int CGPattern::FindInSize(int size, int mask, CGPPrimitive** element) const {
    POSITION pos = ValidSize(size) ? GetFirstInSize(size) : nullptr;
    return FindNextInSizeAt(size, mask, &pos, element);
}

int CGPattern::CountElementsOfKind(int size, int kind) const {
    if (!ValidSize(size)) return 0;
    int count = 0;
    for (POSITION pos = GetFirstInSize(size); pos;)
        if (GetNextInSize(size, pos)->GetKind() == kind) ++count;
    return count;
}

// Continues after *element, or starts at the head when it is null, so a caller loops by passing
// the last result back in. If that primitive has meanwhile left the size's list, the search ends
// with FALSE, so find the next one before removing the current one.
int CGPattern::FindNextInSize(int size, int mask, CGPPrimitive** element) const {
    if (!*element) return FindInSize(size, mask, element);
    if (!ValidSize(size)) return FALSE;
    POSITION pos = SizeList(size).Find(*element);
    if (!pos) return FALSE;
    pos = CPrimitiveRefList::NextPosition(pos);
    return FindNextInSizeAt(size, mask, &pos, element);
}

int CGPattern::FindNextInSizeAt(int size, int mask, POSITION* pos, CGPPrimitive** element) const {
    if (!ValidSize(size)) return FALSE;
    while (*pos) {
        // GetNext moves *pos past the primitive returned, so a caller that keeps the position can
        // go on from there.
        CGPPrimitive* p = SizeList(size).GetNext(*pos);
        if (p->GetKind() & mask) {
            *element = p;
            return TRUE;
        }
    }
    return FALSE;
}

int CGPattern::HitTestInSize(int size, int x, int y, double tol, int mask, CGDPPrimitive** point,
                             CGPPrimitive** primitive, double* distance) {
    if (!ValidSize(size)) return FALSE;
    CRect window = GetSizeBounds(size);
    const int grow = RoundClamp(tol);
    // The window is grown by the tolerance, so that a click just outside the piece can still reach
    // a point on its edge. Anything farther out is rejected without asking the primitives.
    window.InflateRect(grow, grow);
    if (!window.PtInRect(CPoint(x, y))) return FALSE;
    double best = DBL_MAX;
    for (CGPPrimitive* p : SizeList(size)) {
        if (!(p->GetKind() & mask)) continue;
        CGDPPrimitive* hitPoint = nullptr;
        double d = 0.0;
        // With <=, the later primitive in the list wins when two lie equally near.
        if (p->HitTestPoint(size, x, y, tol, &hitPoint, &d) && d <= best) {
            best = d;
            if (primitive) *primitive = p;
            if (point) *point = hitPoint;
        }
    }
    // Also covers the case of no hit, where best is still DBL_MAX.
    if (best > tol) return FALSE;
    if (distance) *distance = best;
    return TRUE;
}

// ---- bounds ---------------------------------------------------------------------------

CRect CGPattern::GetSizeBounds(int size) {
    if (!ValidSize(size)) return CRect();
    CSizeBounds& b = m_bounds[static_cast<std::size_t>(size)];
    if (b.boundsStale) {
        CRect rc;
        // GetBounds rebuilds a primitive whose own rectangle is stale, so this loop may cause
        // outlines to be recomputed. The union is then kept until MarkSizeBoundsChanged.
        for (CGPPrimitive* p : SizeList(size)) rc.UnionRect(rc, p->GetBounds(size));
        b.bounds = rc;
        b.boundsStale = 0;
    }
    return b.bounds;
}

void CGPattern::MarkSizeBoundsChanged(int size) {
    for (int s = 0; s < static_cast<int>(m_bounds.size()); ++s)
        if (size == -1 || s == size) m_bounds[static_cast<std::size_t>(s)].boundsStale = 1;
}

CRect CGPattern::GetPlacedBounds(int size) {
    if (!ValidSize(size)) return CRect();
    CSizeBounds& b = m_bounds[static_cast<std::size_t>(size)];
    // Has a flag of its own, because moving or turning the piece changes this rectangle but not
    // the bounds in piece coordinates.
    if (b.placedStale) {
        b.placed = PlacedRectOf(size, -1);
        b.placedStale = 0;
    }
    return b.placed;
}

CRect CGPattern::GetPlacedKindBounds(int size, int kind) {
    // Not cached: the primitives of the kind are placed afresh at each call.
    return ValidSize(size) ? PlacedRectOf(size, kind) : CRect();
}

CRect CGPattern::PlacedRectOf(int size, int kind) {
    CPoint offset;
    // A shadow counts as placed when its source shows its shadow, even if its own shown flag is
    // off. A piece that is not placed keeps a zero offset and is merely turned.
    const bool placed = m_bShown || (m_bShadow && m_pLinked && m_pLinked->IsShadowShown());
    if (placed && m_pStyle) {
        const CPoint view = m_pStyle->GetViewOrigin();
        offset = CPoint(m_ptOffset.x - view.x, m_ptOffset.y - view.y);
    } else if (placed) {
        offset = m_ptOffset;
    }
    CRect rc;
    const CPlacement placement = GetPlacement().WithOffset(offset);
    for (CGPPrimitive* p : SizeList(size))
        if (kind < 0 || p->GetKind() == kind) rc.UnionRect(rc, p->CalcPlacedRect(size, placement));
    return rc;
}

void CGPattern::MarkBoundsChanged(int size) {
    for (int s = 0; s < static_cast<int>(m_bounds.size()); ++s)
        if (size == -1 || s == size) m_bounds[static_cast<std::size_t>(s)].placedStale = 1;
}

// Marks the placed rectangles alone; the bounds in piece coordinates do not depend on the view or
// the placement and stay valid.
void CGPattern::UpdateViewCache(int size) {
    for (CGPPrimitive* p : m_primitives) p->InvalidateRect(size);
    MarkBoundsChanged(size);
}

// ---- placement ---------------------------------------------------------------------------

// A shadow always lies where its source piece lies; its own shown flag stays.
void CGPattern::SetPlacement(int shown, CPoint offset, CPoint centre, double angle) {
    m_bShown = shown;
    m_ptOffset = offset;
    m_ptCentre = centre;
    m_dAngle = angle;
    // The placement passes from source to shadow. A shadow's own call stops at this test, so two
    // pieces linked to each other do not call back and forth without end.
    if (!m_bShadow && m_pLinked && m_pLinked != this)
        m_pLinked->SetPlacement(m_pLinked->IsShown(), offset, centre, angle);
    UpdateViewCache(-1);
}

void CGPattern::GetPlacement(int* shown, CPoint* offset, CPoint* centre, double* angle) const {
    *shown = m_bShown;
    *offset = m_ptOffset;
    *centre = m_ptCentre;
    *angle = m_dAngle;
}

CViewTransform CGPattern::GetPlacedView(double scale) const { return CViewTransform(scale, m_ptOffset); }

namespace {
// The screen of the pieces: the style's view scale (one unit a pixel without a style).
CViewTransform ScreenView(const CGPattern& piece) {
    // The view carries the scale and the piece's offset, while the turn comes from GetPlacement.
    // The four conversions below share it, so screen to piece and piece to screen stay each
    // other's inverse.
    return piece.GetPlacedView(piece.GetStyle() ? piece.GetStyle()->GetViewScale() : 1.0);
}
}  // namespace

CPoint CGPattern::ScreenToPattern(int x, int y) const {
    return ScreenView(*this).ScreenToModel(CPoint(x, y), GetPlacement());
}

CPoint CGPattern::ScreenToPatternD(CDPoint screen) const {
    return ScreenView(*this).ScreenToModel(screen, GetPlacement());
}

CPoint CGPattern::PatternToScreen(int x, int y) const {
    return ScreenView(*this).ModelToScreen(CPoint(x, y), GetPlacement());
}

CDPoint CGPattern::PatternToScreenD(int x, int y) const {
    return ScreenView(*this).ModelToScreenD(CPoint(x, y), GetPlacement());
}

void CGPattern::RotateXY(int x, int y, int* outX, int* outY) const {
    const CPoint p = RotatePoint(x, y);
    *outX = p.x;
    *outY = p.y;
}

// Vectors turn about the origin: the placement's turn without its centre.
CPoint CGPattern::RotatePoint(int x, int y) const {
    // Offset and centre are zero, so (0, 0) maps to itself and a vector keeps its length apart
    // from rounding. Positions need the full placement instead.
    return CPlacement::FromAngle(CPoint(), CPoint(), m_dAngle).Turn(CPoint(x, y));
}

void CGPattern::UnrotateXY(int x, int y, int* outX, int* outY) const {
    const CPoint p = UnrotatePoint(x, y);
    *outX = p.x;
    *outY = p.y;
}

CPoint CGPattern::UnrotatePoint(int x, int y) const {
    // The result is in whole units, so turning a vector there and back need not give exactly the
    // starting values.
    return CPlacement::FromAngle(CPoint(), CPoint(), m_dAngle).Inverse().Turn(CPoint(x, y));
}

void CGPattern::SetMemory(int i, int shown, CPoint offset, CPoint centre, double angle) {
    if (i < 0 || i >= kMemoryCount) return;
    // The leading 1 marks the slot as used, which GetMemory returns. An index outside the slots is
    // ignored.
    m_memories[i] = CPlacementMemory{1, shown, offset, centre, angle};
}

int CGPattern::GetMemory(int i, int* shown, CPoint* offset, CPoint* centre, double* angle) const {
    if (i < 0 || i >= kMemoryCount) return 0;
    // An index out of range returns 0 and leaves the outputs untouched. An unused slot also
    // returns 0 but does fill them, so check the result before using the values.
    const CPlacementMemory& m = m_memories[i];
    *shown = m.shown;
    *offset = m.offset;
    *centre = m.centre;
    *angle = m.angle;
    return m.used;
}

// ---- shadow, axis, reference points -------------------------------------------------------

void CGPattern::SetShadowLink(int flag, CGPattern* linked) {
    // Sets this piece's side of the link only; the partner needs a call of its own.
    m_bShadow = flag;
    m_pLinked = linked;
}

void CGPattern::GetShadowLink(int* flag, CGPattern** linked) const {
    *flag = m_bShadow;
    *linked = m_pLinked;
}

void CGPattern::ResolveShadowLink() {
    // Turns the stored index into a pointer, so the style's pieces must be in place first. A
    // negative index or a missing style clears the link.
    m_pLinked = m_nLinkIndex >= 0 && m_pStyle ? m_pStyle->GetPatternAt(m_nLinkIndex) : nullptr;
}

void CGPattern::SetSymmetryAxis(CGDPPoint* a, CGDPPoint* b) {
    // Just refers to the points, which the element list owns. SweepUnusedElements resets these
    // fields when it deletes such a point.
    m_pAxisA = a;
    m_pAxisB = b;
}

void CGPattern::GetSymmetryAxis(CGDPPoint** a, CGDPPoint** b) const {
    *a = m_pAxisA;
    *b = m_pAxisB;
}

CPoint CGPattern::MirrorAcrossAxis(int size, int x, int y) const {
    CPoint out(x, y);
    // Without an axis the point comes back unchanged. With the axis on the line x = 0, (30, 20)
    // becomes (-30, 20).
    if (!HasSymmetryAxis()) return out;
    MirrorPoint2P(CPoint(x, y), m_pAxisA->GetPos(size), m_pAxisB->GetPos(size), out);
    return out;
}

int CGPattern::GetSymmetryAxisAt(int size, CPoint* a, CPoint* b) const {
    // The axis test must come first, since the calls after it use both points. The size must have
    // a position in each of them; on FALSE the outputs are not written.
    if (!HasSymmetryAxis() || size < 0 || size >= m_pAxisA->GetPosCount() || size >= m_pAxisB->GetPosCount())
        return FALSE;
    *a = m_pAxisA->GetPos(size);
    *b = m_pAxisB->GetPos(size);
    return TRUE;
}

void CGPattern::GetGrainlineRefPoints(CGDPPoint** first, CGDPPoint** second) const {
    *first = m_pRef1;
    *second = m_pRef2;
}

void CGPattern::SetAlignmentPoints(CGDPPoint* a, CGDPPoint* b) {
    m_pAlignA = a;
    m_pAlignB = b;
}

void CGPattern::GetAlignmentPoints(CGDPPoint** a, CGDPPoint** b) const {
    *a = m_pAlignA;
    *b = m_pAlignB;
}
