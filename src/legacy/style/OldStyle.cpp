/*
 * Holds and owns the sizes, measurements, dimensions, elements and pieces of one old-format style,
 * and carries changes between them. Elements and pieces know measurements and dimensions by row
 * index, so removals and changes are passed on as row numbers. A change rebuilds the back links,
 * collects whatever depends on the changed element directly or through others, and marks it dirty.
 * Purge deletes hidden elements that nothing uses, after MarkUsed has set the flags afresh.
 * Copying relies on two temporary aids, the numbering of the source and the load index of the
 * target, which are valid just while the element lists stand still.
 */
#include "legacy/style/OldStyle.h"

#include "geometry/RectMapping.h"

#include <algorithm>
#include <cfloat>
#include <unordered_set>

COldStyle* g_OldStyle = nullptr;

namespace {

// Each pointer leaves the list before its object is destroyed, so a destructor that reaches back
// into the style no longer finds itself there.
template <class T>
void DeleteAll(CList<T*>& list) {
    while (!list.IsEmpty()) delete list.RemoveHead();
}

template <class T>
int IndexIn(const CList<T*>& list, const T* x) {
    int i = 0;
    for (const T* v : list) {
        // A null x answers -1 even if the list holds a null entry.
        if (v == x) return x ? i : -1;
        ++i;
    }
    return -1;
}

template <class T>
T* AtIndex(const CList<T*>& list, int index) {
    if (index < 0 || index >= list.GetCount()) return nullptr;
    return list.GetAt(list.FindIndex(index));
}

}  // namespace

COldStyle::COldStyle(std::string a1, std::string a2, std::string a3, std::string a4, std::string a5,
                     const LOGFONT& font, int version, int mode, int scale)
    : m_nVersion(version), m_nMode(mode), m_nScale(scale), m_font1(font), m_font2(font) {
    m_strText[0] = std::move(a1);
    m_strText[1] = std::move(a2);
    m_strText[2] = std::move(a3);
    m_strText[3] = std::move(a4);
    m_strText[4] = std::move(a5);
}

COldStyle::COldStyle() = default;

COldStyle::~COldStyle() { Clear(); }

void COldStyle::Clear() {
    m_nReserved1 = m_nReserved2 = 0;
    m_nLegacy = 0;
    m_nVersion = 162;
    m_nMode = 2;
    m_nScale = 100;
    for (int i = 0; i < 4; ++i) m_strText[i].clear();
    // The arranged list borrows its pieces from m_lstPieces. It is emptied without deleting, and
    // first, so that it never holds a deleted piece.
    m_lstArranged.RemoveAll();
    // The pieces go before the elements, with the flag up, because a piece being destroyed would
    // otherwise hand points back to a style that is about to delete its elements.
    m_bClearing = 1;
    DeleteAll(m_lstPieces);
    m_bClearing = 0;
    DeleteAll(m_lstElements);
    DeleteAll(m_lstDimensions);
    DeleteAll(m_lstMeasures);
    for (COldSize* s : m_aSizes) delete s;
    m_aSizes.clear();
}

void COldStyle::SetFont1(LOGFONT font) {
    m_font1 = font;
    NotifyElements();
}

void COldStyle::SetBaseSizeIndex(int index) {
    m_nBaseSize = index;
    NotifyElements();
}

// ---- Sizes.

void COldStyle::AddSize(int index, const std::string& name, WORD color, int base) {
    // The new size takes its measurement values from the size before it, or from the first when it
    // goes in front. With values 10, 20, 30, index 2 gives 10, 20, 20, 30 and index 0 gives 10,
    // 10, 20, 30. The first size of an empty style gets 0.
    const int before = GetSizeCount();
    index = std::clamp(index, 0, before);
    m_aSizes.insert(m_aSizes.begin() + index, new COldSize(name, color, base));
    for (COldMeasure* m : m_lstMeasures) {
        int value = 0;
        if (before > 0 && m->GetValueCount() > 0)
            value = m->GetValue(std::min(index == 0 ? 0 : index - 1, m->GetValueCount() - 1));
        m->InsertValue(index, value);
    }
}

// The other half of adding a size. AddSize touches the size list and the measurements but neither
// elements nor pieces, so this has to follow with the same index, or their data per size stays one
// entry short.
void COldStyle::InsertSizeData(int index) {
    for (COldElement* e : m_lstElements) e->InsertSize(index);
    for (COldPiece* p : m_lstPieces) p->InsertSize(index);
}

// Unlike adding, removing handles measurements, elements and pieces in the same call, so no second
// step is needed.
void COldStyle::RemoveSize(int index) {
    if (index < 0 || index >= GetSizeCount()) return;
    delete m_aSizes[static_cast<std::size_t>(index)];
    m_aSizes.erase(m_aSizes.begin() + index);
    for (COldMeasure* m : m_lstMeasures) m->RemoveValue(index);
    for (COldElement* e : m_lstElements) e->RemoveSize(index);
    for (COldPiece* p : m_lstPieces) p->RemoveSize(index);
}

// ---- Measurements.

POSITION COldStyle::GetMeasurePosition(int index) const {
    return index < 0 || index >= GetMeasureCount() ? nullptr : m_lstMeasures.FindIndex(index);
}

COldMeasure* COldStyle::GetMeasureAt(int index) const { return AtIndex(m_lstMeasures, index); }
int COldStyle::IndexOfMeasure(const COldMeasure* m) const { return IndexIn(m_lstMeasures, m); }

int COldStyle::FindMeasureIndex(const std::string& name) const {
    int index = -1;
    FindMeasure(name, index);
    return index;
}

// The comparison is exact and the first match wins; nothing here keeps two measurements from
// sharing a name. On a miss index becomes -1, which the insert methods use to fall back to
// appending.
COldMeasure* COldStyle::FindMeasure(const std::string& name, int& index) const {
    index = 0;
    for (COldMeasure* m : m_lstMeasures) {
        if (m->GetName() == name) return m;
        ++index;
    }
    index = -1;
    return nullptr;
}

int COldStyle::GetMeasureValue(const std::string& name, int size, int& value) const {
    int index = -1;
    COldMeasure* m = FindMeasure(name, index);
    if (!m || size < 0 || size >= m->GetValueCount()) return 0;
    value = m->GetValue(size);
    return 1;
}

// Answers 0 and changes nothing when the name is unknown or the size has no value. Without notify
// the value is stored silently, and dependent elements are not marked dirty.
int COldStyle::SetMeasureValue(const std::string& name, int size, int value, int notify) {
    int index = -1;
    COldMeasure* m = FindMeasure(name, index);
    if (!m || size < 0 || size >= m->GetValueCount()) return 0;
    m->SetValue(size, value);
    if (notify) MeasureChanged(m, 1);
    return 1;
}

COldMeasure* COldStyle::AddMeasureFirst(const std::string& name) {
    auto* m = new COldMeasure(this, name);
    m_lstMeasures.AddHead(m);
    return m;
}

COldMeasure* COldStyle::AddMeasure(const std::string& name) {
    auto* m = new COldMeasure(this, name);
    m_lstMeasures.AddTail(m);
    return m;
}

// The style takes ownership and will delete m. The values are taken as they are, so m should
// already hold one per size of this style.
void COldStyle::AppendMeasure(COldMeasure* m) {
    m->SetStyle(this);
    m_lstMeasures.AddTail(m);
}

COldMeasure* COldStyle::InsertMeasureBefore(const std::string& existing, const std::string& name) {
    int index = -1;
    FindMeasure(existing, index);
    auto* m = new COldMeasure(this, name);
    if (index < 0) m_lstMeasures.AddTail(m);
    else m_lstMeasures.InsertBefore(m_lstMeasures.FindIndex(index), m);
    return m;
}

COldMeasure* COldStyle::InsertMeasureAfter(const std::string& existing, const std::string& name) {
    int index = -1;
    FindMeasure(existing, index);
    auto* m = new COldMeasure(this, name);
    if (index < 0) m_lstMeasures.AddTail(m);
    else m_lstMeasures.InsertAfter(m_lstMeasures.FindIndex(index), m);
    return m;
}

// Index -1 means the front, and other values outside the list mean the end. With three
// measurements, 1 inserts before the second and 3 appends.
COldMeasure* COldStyle::InsertMeasureAt(int index, const std::string& name) {
    auto* m = new COldMeasure(this, name);
    if (index == -1) m_lstMeasures.AddHead(m);
    else if (index >= 0 && index < GetMeasureCount()) m_lstMeasures.InsertBefore(m_lstMeasures.FindIndex(index), m);
    else m_lstMeasures.AddTail(m);
    return m;
}

// The one pattern of removing or changing a measurement or a dimension: the
// elements that used it propagate, the pieces are told, and in mode 1 a
// notified change that reached an element marks every piece dirty.
template <class OnElement, class OnPiece>
void COldStyle::ChangeOf(int, int notify, OnElement&& onElement, OnPiece&& onPiece) {
    int affected = 0;
    // Propagation may not change the list; walk a snapshot of it.
    const std::vector<COldElement*> elements = ListToVector(m_lstElements);
    // A nonzero answer from onElement means the element used the row, and its dependants are then
    // marked dirty. PropagateChange is told to leave pieces alone, since they are handled after
    // the loop, once for the whole change.
    for (COldElement* e : elements) {
        if (onElement(e)) {
            PropagateChange(e, 0);
            affected = 1;
        }
    }
    for (COldPiece* p : m_lstPieces) onPiece(p);
    if (notify && affected && m_nMode == 1) MarkPiecesDirty(-1);
}

void COldStyle::RemoveMeasure(const std::string& name, int notify) {
    int index = -1;
    COldMeasure* m = FindMeasure(name, index);
    if (!m) return;
    // The row leaves the list first, yet elements and pieces are told the index it had. When row 2
    // goes, they hear 2 although the former row 3 already stands there, so the number has to be
    // read as the old row.
    m_lstMeasures.RemoveAt(m_lstMeasures.FindIndex(index));
    ChangeOf(1, notify, [index](COldElement* e) { return e->FreezeMeasure(index, 0); },
             [index](COldPiece* p) { p->FreezeMeasure(index); });
    delete m;
}

void COldStyle::MeasureChanged(COldMeasure* m, int notify) {
    const int index = IndexOfMeasure(m);
    ChangeOf(0, notify, [index](COldElement* e) { return e->MeasureChanged(index, 0); },
             [index](COldPiece* p) { p->MeasureChanged(index); });
}

void COldStyle::ReplaceMeasure(COldMeasure* oldMeasure, COldMeasure* newMeasure) {
    // Formulas hold row numbers, so both measurements must be listed at this point for the numbers
    // to mean anything. Neither is removed or deleted here.
    const int from = IndexOfMeasure(oldMeasure), to = IndexOfMeasure(newMeasure);
    for (COldElement* e : m_lstElements) e->ReplaceMeasure(from, to);
}

void COldStyle::MoveMeasure(int target, int source) {
    if (target == source) return;
    POSITION at = GetMeasurePosition(source);
    if (!at) return;
    COldMeasure* m = m_lstMeasures.GetAt(at);
    m_lstMeasures.RemoveAt(at);
    // The target is looked up after the source has left the list, so the measurement ends up at
    // index target in both directions. From A B C D, source 0 and target 2 give B C A D; source 3
    // and target 1 give A D B C. A target not found in the shortened list means the end.
    POSITION before = GetMeasurePosition(target);
    if (before) m_lstMeasures.InsertBefore(before, m);
    else m_lstMeasures.AddTail(m);
}

// ---- Dimensions.

int COldStyle::IndexOfDimension(const COldDimension* d) const { return IndexIn(m_lstDimensions, d); }
COldDimension* COldStyle::GetDimensionAt(int index) const { return AtIndex(m_lstDimensions, index); }

COldDimension* COldStyle::FindDimension(const std::string& name, int& index) const {
    index = 0;
    for (COldDimension* d : m_lstDimensions) {
        if (d->GetName() == name) return d;
        ++index;
    }
    index = -1;
    return nullptr;
}

void COldStyle::RemoveDimension(COldDimension* d, int notify) {
    const int index = IndexOfDimension(d);
    // A dimension that is not in the list is neither announced nor deleted, and stays with the
    // caller.
    if (index < 0) return;
    m_lstDimensions.RemoveAt(m_lstDimensions.FindIndex(index));
    ChangeOf(1, notify, [index](COldElement* e) { return e->FreezeDimension(index, 0); },
             [index](COldPiece* p) { p->FreezeDimension(index); });
    delete d;
}

void COldStyle::DimensionChanged(COldDimension* d, int notify) {
    const int index = IndexOfDimension(d);
    ChangeOf(0, notify, [index](COldElement* e) { return e->DimensionChanged(index, 0); },
             [index](COldPiece* p) { p->DimensionChanged(index); });
}

void COldStyle::ReplaceDimension(COldDimension* oldDimension, COldDimension* newDimension) {
    const int from = IndexOfDimension(oldDimension), to = IndexOfDimension(newDimension);
    for (COldElement* e : m_lstElements) e->ReplaceDimension(from, to);
}

int COldStyle::IsUsedByDimension(const COldElement* e) const {
    for (const COldDimension* d : m_lstDimensions)
        if (d->RefersTo(e)) return 1;
    return 0;
}

void COldStyle::UpdateDimensionsOf(const COldElement* e) {
    for (COldDimension* d : m_lstDimensions)
        if (d->RefersTo(e)) d->Validate(1);
}

void COldStyle::ValidateDimensions(int flag) {
    for (COldDimension* d : m_lstDimensions) d->Validate(flag);
}

CRect COldStyle::GetDimensionBounds() {
    CRect r;
    for (COldDimension* d : m_lstDimensions) r.UnionRect(r, d->GetBounds());
    return r;
}

// ---- Elements.

POSITION COldStyle::FindElementPosition(const COldElement* e) const {
    for (POSITION pos = m_lstElements.GetHeadPosition(); pos; pos = COldElementList::NextPosition(pos))
        if (m_lstElements.GetAt(pos) == e) return pos;
    return nullptr;
}

// The style owns e from here on. Id 0 stands for no id yet and is replaced by a new one; another
// id is kept without a check for duplicates, so loaded and copied ids survive.
void COldStyle::AddElement(COldElement* e) {
    m_lstElements.AddTail(e);
    if (e->GetId() == 0) e->SetIdValue(NewElementId());
}

void COldStyle::AddElementFirst(COldElement* e) {
    m_lstElements.AddHead(e);
    if (e->GetId() == 0) e->SetIdValue(NewElementId());
}

int COldStyle::GetElementIndex(const COldElement* e) const {
    if (!e) return -1;
    // While the numbering is on, the stored number is returned without looking at the list. An
    // element added or removed in the meantime makes these numbers wrong.
    if (m_bNumbered) return e->GetLoadIndex();
    return IndexIn(m_lstElements, e);
}

// Turns GetElementIndex from a walk along the list into a plain read. The caller ends it with
// EndNumbering before the list changes.
void COldStyle::NumberElements() {
    int i = 0;
    for (COldElement* e : m_lstElements) e->SetLoadIndex(i++);
    m_bNumbered = 1;
}

COldElement* COldStyle::GetElementAt(int index) const {
    if (index < 0 || index >= GetElementCount()) return nullptr;
    if (m_bLoadIndex)
        return static_cast<std::size_t>(index) < m_aLoadIndex.size() ? m_aLoadIndex[static_cast<std::size_t>(index)]
                                                                      : nullptr;
    return AtIndex(m_lstElements, index);
}

// Prepares the table without switching it on. The entries are set first, then m_bLoadIndex is
// raised so that GetElementAt reads from the table, and EndLoadIndex drops both.
void COldStyle::BeginLoadIndex(int count) {
    m_aLoadIndex.assign(static_cast<std::size_t>(std::max(count, 0)), nullptr);
}

void COldStyle::SetLoadIndexEntry(int index, COldElement* e) {
    if (index >= 0 && static_cast<std::size_t>(index) < m_aLoadIndex.size())
        m_aLoadIndex[static_cast<std::size_t>(index)] = e;
}

void COldStyle::EndLoadIndex() {
    m_bLoadIndex = 0;
    m_aLoadIndex.clear();
    m_aLoadIndex.shrink_to_fit();
}

// Passing e as the element to leave out means that a reference to itself does not count.
int COldStyle::IsReferenced(const COldElement* e) const { return IsReferencedByOther(e, e); }

// Element x is not asked, but pieces always are. Dimensions do not count here; IsUsedByDimension
// answers for them.
int COldStyle::IsReferencedByOther(const COldElement* x, const COldElement* e) const {
    for (const COldElement* o : m_lstElements)
        if (o != x && o->RefersTo(e)) return 1;
    for (const COldPiece* p : m_lstPieces)
        if (p->UsesElement(e)) return 1;
    return 0;
}

void COldStyle::ReplaceReference(COldElement* oldElement, COldElement* newElement) {
    const std::vector<COldElement*> elements = ListToVector(m_lstElements);
    for (COldElement* e : elements) e->ReplaceReference(oldElement, newElement);
    for (COldPiece* p : m_lstPieces) p->ReplaceElement(oldElement, newElement);
}

// A hidden point still counts as shown when it is an end of some element. Whether that element is
// visible itself is not looked at.
int COldStyle::IsPointShown(const COldElement* point) const {
    if (!point) return 0;
    if (point->IsVisible()) return 1;
    for (const COldElement* e : m_lstElements) {
        COldElement* a = nullptr;
        COldElement* b = nullptr;
        if (!OldEndElements(e, a, b)) continue;
        if (a == point || b == point) return 1;
    }
    return 0;
}

COldElement* COldStyle::FindPointById(int id) const {
    for (COldElement* e : m_lstElements)
        if (e->GetKind() == COldElement::kPoint && e->GetId() == id) return e;
    return nullptr;
}

// Several points may carry the same id, so the exact position in the base size decides between
// them. When none matches, out keeps its old value.
int COldStyle::FindPointByIdAt(int id, int x, int y, COldElement*& out) const {
    for (COldElement* e : m_lstElements) {
        if (e->GetKind() != COldElement::kPoint || e->GetId() != id) continue;
        CPoint at;
        static_cast<const COldPoint*>(e)->GetPosition(m_nBaseSize, at);
        if (at == CPoint(x, y)) {
            out = e;
            return 1;
        }
    }
    return 0;
}

void COldStyle::NotifyElements() {
    // Changed is OnChanged of every element (the base-size reaction).
    for (COldElement* e : m_lstElements) e->OnChanged();
}

void COldStyle::ShowPointLabels(int flag) {
    for (COldElement* e : m_lstElements) e->SetLabelsVisible(flag);
}

CRect COldStyle::GetBounds(int size) const {
    CRect r;
    for (const COldElement* e : m_lstElements) {
        if (e->IsVisible()) r.UnionRect(r, e->GetBounds(size));
        // A point's label counts even when the point itself is hidden, so this test stands apart
        // from the one for visibility.
        if (e->GetKind() == COldElement::kPoint && e->IsLabelShown()) r.UnionRect(r, e->GetLabelBounds());
    }
    return r;
}

// Marks e and whatever depends on it dirty in every size. The back links are rebuilt on each call,
// so the cost grows with the whole style and not just with the dependants of e.
void COldStyle::PropagateChange(COldElement* e, int pieces) {
    e->MarkDirty(-1);
    COldElementList elements;
    COldDimensionList dimensions;
    COldPieceList pieceList;
    CollectDependants(e, elements, dimensions, pieceList);
    for (COldElement* x : elements) x->MarkDirty(-1);
    for (COldDimension* d : dimensions) d->SetDirty();
    if (pieces)
        for (COldPiece* p : pieceList) p->MarkDirty(-1);
}

void COldStyle::RefreshDependants(const COldElementList& elements, const COldDimensionList& dimensions,
                                  const COldPieceList& pieces) {
    for (COldElement* x : elements) x->MarkDirty(-1);
    for (COldDimension* d : dimensions) d->SetDirty();
    for (COldPiece* p : pieces) p->MarkDirty(-1);
}

void COldStyle::CollectDependants(COldElement* e, COldElementList& E, COldDimensionList& D, COldPieceList& P) {
    // The back links are not kept up to date between calls, so they are made anew before being
    // read.
    RebuildDependants();
    e->CopyDependants(E);
    e->CopyThirdList(D);
    e->CopyReferrers(P);
    // Membership by hash set; the lists keep the order they grow in.
    std::unordered_set<const COldElement*> inE(E.begin(), E.end());
    std::unordered_set<const COldDimension*> inD(D.begin(), D.end());
    std::unordered_set<const COldPiece*> inP(P.begin(), P.end());
    auto addDependantsOf = [&](const COldDimension* d) {
        for (COldElement* x : d->Dependants())
            if (inE.insert(x).second) E.AddTail(x);
    };
    // The dimensions taken from e itself need this step. The walk below follows a dimension's
    // dependants only when it meets that dimension for the first time, and these are already in
    // the set.
    for (const COldDimension* d : D) addDependantsOf(d);
    // A plain walk: elements appended meanwhile are reached in turn.
    for (POSITION pos = E.GetHeadPosition(); pos; pos = COldElementList::NextPosition(pos)) {
        // Suppose line L depends on the changed point, dimension M measures L, and curve K uses M
        // in a formula. E starts with L; visiting L adds M to D and K to E, and the walk then
        // reaches K. The sets admit each entry once, so the walk ends even when references form a
        // cycle.
        const COldElement* x = E.GetAt(pos);
        for (COldElement* y : x->Dependants())
            if (inE.insert(y).second) E.AddTail(y);
        for (COldPiece* p : x->Referrers())
            if (inP.insert(p).second) P.AddTail(p);
        for (COldDimension* d : x->ThirdList()) {
            if (!inD.insert(d).second) continue;
            D.AddTail(d);
            addDependantsOf(d);
        }
    }
}

void COldStyle::MarkUsed() {
    // The flags are cleared in a loop of their own. Clearing and marking in a single loop would
    // wipe the mark an earlier element had just put on a later one.
    for (COldElement* e : m_lstElements) e->SetUsed(0);
    for (COldElement* e : m_lstElements) e->MarkReferencedUsed();
    for (COldDimension* d : m_lstDimensions) d->MarkReferencesUsed();
    for (COldPiece* p : m_lstPieces) p->MarkReferencesUsed();
}

void COldStyle::RebuildDependants() {
    // Old links have to be gone everywhere before the first element registers, because registering
    // writes into the lists of other objects. Clearing later would lose links just made, and not
    // clearing would double them.
    for (COldElement* e : m_lstElements) {
        e->ClearDependants();
        e->ClearReferrers();
        e->ClearThirdList();
    }
    for (COldDimension* d : m_lstDimensions) d->ClearDependants();
    for (COldElement* e : m_lstElements) {
        e->RegisterAsDependant();
        e->RegisterFormulaUse();
    }
    for (COldDimension* d : m_lstDimensions) d->RegisterWithReferences();
    for (COldPiece* p : m_lstPieces) p->RegisterWithReferences();
}

// The position must be that of e; it is not checked. References held by other elements are not
// cleared here, so the caller makes sure that none remain, as Purge does through the used flag.
void COldStyle::DeleteElementNow(COldElement* e, POSITION pos) {
    m_lstElements.RemoveAt(pos);
    // Nothing may keep pointing at a deleted element.
    if (m_bLoadIndex)
        std::replace(m_aLoadIndex.begin(), m_aLoadIndex.end(), e, static_cast<COldElement*>(nullptr));
    for (COldDimension* d : m_lstDimensions) d->Forget(e);
    delete e;
}

void COldStyle::Purge() {
    // The points that lie on a curve lose it before the curve goes.
    std::vector<COldPointCurveVertex*> onCurve;
    // The cast is unchecked and relies on points of sub-kind 38 being made as
    // COldPointCurveVertex.
    for (COldElement* e : m_lstElements)
        if (e->GetKind() == COldElement::kPoint && e->GetSubKind() == 38)
            onCurve.push_back(static_cast<COldPointCurveVertex*>(e));
    // Deleting an element can free those it referred to, hence the repeats. Setting last to c + 1
    // forces the first pass. A second follows if the first deleted something, and further ones
    // only while a pass deletes more than 100. From 500 elements, a pass that leaves 350 leads to
    // another; if that leaves 330, the loop stops, and some unused elements may remain.
    int c = GetElementCount(), last = c + 1, pass = 0;
    while (last - c > 100 || (c != last && pass < 2)) {
        last = c;
        // The flags are set anew for each pass and not adjusted within it, so an element freed by
        // a deletion goes in the next pass at the earliest.
        MarkUsed();
        for (POSITION pos = m_lstElements.GetHeadPosition(); pos;) {
            POSITION here = pos;
            // GetNext moves pos on before anything is deleted, so the walk does not stand on a
            // removed position.
            COldElement* e = m_lstElements.GetNext(pos);
            if (e->GetKind() == COldElement::kText) {
                // An empty text goes unless an element still refers to it
                // (a damaged file's reference of another kind): deleting it
                // would leave that element pointing at nothing.
                if (static_cast<COldText*>(e)->GetText().empty() && !e->IsUsed()) DeleteElementNow(e, here);
                continue;
            }
            // Being visible or being used is enough to stay. Texts never get this far: an empty
            // unused one goes even when visible, and one with content stays even when hidden.
            if (e->IsVisible() || e->IsUsed()) continue;
            if (e->GetKind() == COldElement::kCurve) {
                std::erase_if(onCurve, [e](COldPointCurveVertex* p) {
                    if (p->GetCurve() != e) return false;
                    p->SetCurve(nullptr);
                    return true;
                });
            }
            // A deleted point must also leave onCurve, or a curve deleted later would ask a
            // destroyed point for its curve.
            if (e->GetKind() == COldElement::kPoint && e->GetSubKind() == 38)
                std::erase(onCurve, static_cast<COldPointCurveVertex*>(e));
            DeleteElementNow(e, here);
        }
        c = GetElementCount();
        ++pass;
    }
}

// ---- Pieces.

COldPiece* COldStyle::GetPieceAt(int index) const { return AtIndex(m_lstPieces, index); }
int COldStyle::IndexOfPiece(const COldPiece* p) const { return IndexIn(m_lstPieces, p); }

int COldStyle::FindPieceById(int id, COldPiece*& out) const {
    if (m_lstPieces.IsEmpty()) return 0;
    // While a CLinkingIds is active its map answers instead of the list. Either way out is left
    // alone when the id is not found.
    if (m_pLinkingIds) {
        const auto found = m_pLinkingIds->find(id);
        if (found == m_pLinkingIds->end()) return 0;
        out = found->second;
        return 1;
    }
    for (COldPiece* p : m_lstPieces) {
        if (p->GetId() == id) {
            out = p;
            return 1;
        }
    }
    return 0;
}

// Has to run before p enters the list, because otherwise p would meet its own id there and be
// given a new one for no reason.
void COldStyle::UniquePieceId(COldPiece* p) {
    if (p->GetId() == 0) p->SetId(NewElementId());
    // Replaced once, not tested again.
    if (m_pLinkingIds) {
        if (m_pLinkingIds->count(p->GetId())) p->SetId(NewElementId());
        m_pLinkingIds->emplace(p->GetId(), p);
        return;
    }
    for (const COldPiece* q : m_lstPieces) {
        if (q->GetId() == p->GetId()) {
            p->SetId(NewElementId());
            break;
        }
    }
}

// The style keeps the address of m_ids, so the map must stay in place for as long as the style
// uses it. When pieces share an id, emplace keeps the first, as the walk along the list would.
COldStyle::CLinkingIds::CLinkingIds(COldStyle& style) : m_style(style) {
    for (COldPiece* p : style.m_lstPieces) m_ids.emplace(p->GetId(), p);
    style.m_pLinkingIds = &m_ids;
}

void COldStyle::AddPiece(COldPiece* p) {
    UniquePieceId(p);
    m_lstPieces.AddTail(p);
}

void COldStyle::AddPieceFirst(COldPiece* p) {
    UniquePieceId(p);
    m_lstPieces.AddHead(p);
}

// An index outside the list appends here, whereas InsertPieceBefore puts the piece in front.
void COldStyle::InsertPieceAfter(int index, COldPiece* p) {
    UniquePieceId(p);
    if (index >= 0 && index < GetPieceCount()) m_lstPieces.InsertAfter(m_lstPieces.FindIndex(index), p);
    else m_lstPieces.AddTail(p);
}

void COldStyle::InsertPieceBefore(int index, COldPiece* p) {
    UniquePieceId(p);
    if (index >= 0 && index < GetPieceCount()) m_lstPieces.InsertBefore(m_lstPieces.FindIndex(index), p);
    else m_lstPieces.AddHead(p);
}

// The piece is deleted even when it was not in the list. The purge comes last, so that hidden
// elements only this piece used can go as well; DeletePieceAt does not purge.
void COldStyle::RemovePiece(COldPiece* p) {
    RemoveArranged(p);
    if (POSITION pos = m_lstPieces.Find(p)) m_lstPieces.RemoveAt(pos);
    delete p;
    Purge();
}

void COldStyle::DeleteConvertedEarlyPiece(POSITION pos) {
    COldPiece* piece = m_lstPieces.GetAt(pos);
    m_lstPieces.RemoveAt(pos);
    RemoveArranged(piece);
    // The run is looked up while the piece still exists, because its id is the key.
    const auto found = m_upgradedRuns.find(piece->GetId());
    const bool withRun = found != m_upgradedRuns.end() && found->second.count > 0;
    // With its elements going too, the piece hands back no points.
    m_bClearing = withRun ? 1 : 0;
    delete piece;
    m_bClearing = 0;
    if (!withRun) return;
    // The run is a first position and a count of neighbours in the element list. A count of 3
    // deletes the first element and the two after it, so nothing may have been inserted between
    // them or deleted from them beforehand.
    POSITION at = found->second.first;
    for (int i = 0; i < found->second.count && at; ++i) {
        const POSITION here = at;
        COldElement* e = m_lstElements.GetNext(at);
        DeleteElementNow(e, here);
    }
    m_upgradedRuns.erase(found);
}

int COldStyle::DeletePieceAt(int index) {
    if (index < 0 || index >= GetPieceCount()) return 0;
    POSITION pos = m_lstPieces.FindIndex(index);
    COldPiece* p = m_lstPieces.GetAt(pos);
    m_lstPieces.RemoveAt(pos);
    // An arranged piece is a piece of the list: it goes from both.
    RemoveArranged(p);
    delete p;
    return 1;
}

void COldStyle::DeleteAllPieces() {
    m_lstArranged.RemoveAll();
    DeleteAll(m_lstPieces);
}

// The piece ends up at index to in both directions. From A B C D, moving 0 to 2 inserts A after C
// and gives B C A D; moving 3 to 1 inserts D before B and gives A D B C. The second entry goes in
// before the old one is removed, so both positions are found in the unchanged list.
void COldStyle::MovePiece(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= GetPieceCount() || to >= GetPieceCount()) return;
    POSITION src = m_lstPieces.FindIndex(from);
    POSITION dst = m_lstPieces.FindIndex(to);
    COldPiece* p = m_lstPieces.GetAt(src);
    if (from < to) m_lstPieces.InsertAfter(dst, p);
    else m_lstPieces.InsertBefore(dst, p);
    m_lstPieces.RemoveAt(src);
}

void COldStyle::MarkPiecesDirty(int size) {
    for (COldPiece* p : m_lstPieces) p->MarkDirty(size);
}

void COldStyle::MarkPieceItemsDirty(int size) {
    for (COldPiece* p : m_lstPieces) p->MarkItemsDirty(size);
}

// ---- Arranged pieces.

POSITION COldStyle::FindArranged(const COldPiece* p) const {
    for (POSITION pos = m_lstArranged.GetHeadPosition(); pos; pos = COldPieceList::NextPosition(pos))
        if (m_lstArranged.GetAt(pos) == p) return pos;
    return nullptr;
}

void COldStyle::RemoveArranged(COldPiece* p) {
    if (POSITION pos = FindArranged(p)) m_lstArranged.RemoveAt(pos);
}

// The index counts in the list without p. One past the end appends, a negative one puts p in
// front, and a piece that is not arranged is ignored.
void COldStyle::MoveArranged(COldPiece* p, int index) {
    POSITION pos = FindArranged(p);
    if (!pos) return;
    m_lstArranged.RemoveAt(pos);
    POSITION at = m_lstArranged.GetHeadPosition();
    for (int i = 0; i < index && at; ++i) at = COldPieceList::NextPosition(at);
    if (at) m_lstArranged.InsertBefore(at, p);
    else m_lstArranged.AddTail(p);
}

void COldStyle::ArrangePieces() {
    CRectList rects;
    for (const COldPiece* p : m_lstArranged) rects.AddTail(p->GetBounds(m_nBaseSize));
    CRectList sorted;
    // At scale 100 the tolerance is 5000. The product is formed in 64 bits and then clamped, so a
    // large scale cannot overflow and a negative one gives 0.
    const long long tol = 50LL * m_nScale;
    SortRectsByRightBottom(rects, static_cast<int>(std::clamp<long long>(tol, 0, INT32_MAX)), sorted);
    std::vector<COldPiece*> left = ListToVector(m_lstArranged);
    COldPieceList ordered;
    for (const CRect& r : sorted) {
        // Sorting returns bare rectangles, so each is matched back to a piece by equal bounds. A
        // matched piece leaves the candidates, so two pieces with the same bounds are each taken
        // once, in their previous order.
        for (auto it = left.begin(); it != left.end(); ++it) {
            if ((*it)->GetBounds(m_nBaseSize) == r) {
                ordered.AddTail(*it);
                left.erase(it);
                break;
            }
        }
    }
    // The new order is accepted only if every piece was matched; otherwise the old list stays, and
    // no piece is lost.
    if (ordered.GetCount() == m_lstArranged.GetCount()) m_lstArranged.Swap(ordered);
}

// ---- Copy.

const COldStyle& COldStyle::CopyFrom(const COldStyle& source) {
    // Numbering writes into the source's elements, which is why the const is cast away. Nothing in
    // this style is cleared first: sizes, rows, elements and pieces are appended, so the target
    // should be empty.
    auto& s = const_cast<COldStyle&>(source);
    s.NumberElements();
    m_nIdCounter = s.m_nIdCounter;
    m_nSecondId = s.m_nSecondId;
    m_nReserved1 = s.m_nReserved1;
    m_nReserved2 = s.m_nReserved2;
    m_nLegacy = s.m_nLegacy;
    m_nVersion = s.m_nVersion;
    m_nMode = s.m_nMode;
    m_nScale = s.m_nScale;
    for (int i = 0; i < 5; ++i) m_strText[i] = s.m_strText[i];
    m_font1 = s.m_font1;
    // Sizes come before measurements, because a new measurement makes its values from the number
    // of sizes the style has at that moment.
    for (const COldSize* z : s.m_aSizes) m_aSizes.push_back(new COldSize(z->GetName(), z->GetColor(), z->IsBase()));
    m_nBaseSize = s.m_nBaseSize;
    for (const COldMeasure* m : s.m_lstMeasures) {
        COldMeasure* copy = AddMeasure(m->GetName());
        // The smaller count keeps both rows within bounds. If the source row is shorter, the
        // remaining values stay 0.
        for (int i = 0; i < std::min(GetSizeCount(), m->GetValueCount()); ++i) copy->SetValue(i, m->GetValue(i));
    }
    // Dimensions, like measurements, are copied in list order, so the row numbers held in formulas
    // mean the same row in the copy.
    for (const COldDimension* d : s.m_lstDimensions) {
        auto* copy = new COldDimension(this);
        copy->CopyFrom(*d);
        AddDimension(copy);
    }
    BeginLoadIndex(s.GetElementCount());
    int i = 0;
    for (const COldElement* e : s.m_lstElements) {
        COldElement* copy = NewOldElement(this, e->GetKind(), e->GetSubKind());
        if (copy) {
            copy->CopyFrom(e);
            copy->SetIdValue(e->GetId());
            copy->SetTag(e->GetTag());
            AddElement(copy);
        }
        // The table is filled by the position in the source, with null where no copy could be
        // made. If source element 1 has none, the copy of element 2 is still found in slot 2,
        // although it stands second in the new list.
        SetLoadIndexEntry(i++, copy);
    }
    // Linking waits until the copies exist, since an element may refer to one that comes later in
    // the list.
    m_bLoadIndex = 1;
    for (COldElement* e : m_lstElements) e->LinkReferences();
    for (COldDimension* d : m_lstDimensions) d->LinkReferences();
    for (const COldPiece* p : s.m_lstPieces) {
        auto* copy = new COldPiece(this);
        copy->CopyFrom(*p);
        // Added directly and not through AddPiece, so the ids taken over from the source are never
        // replaced.
        m_lstPieces.AddTail(copy);
    }
    for (const COldPiece* p : s.m_lstArranged)
        if (COldPiece* mine = GetPieceAt(s.IndexOfPiece(p))) m_lstArranged.AddTail(mine);
    EndLoadIndex();
    s.EndNumbering();
    return source;
}
