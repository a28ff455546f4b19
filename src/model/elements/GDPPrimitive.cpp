// The design element base: owner, marks, dependants and the stored head.
#include "model/elements/GDPPrimitive.h"

#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"

#include <algorithm>

namespace {
// A null style counts as zero sizes, so an element built without an owner gets an empty mark
// vector instead of a null dereference.
int StyleSizeCount(const CGStyle* style) { return style ? style->GetSizeCount() : 0; }
}  // namespace

// The marks start at 1, so a new element counts as changed in every size until its kind clears a
// size with ClearChanged. A style of 5 sizes gives five marks of 1.
CGDPPrimitive::CGDPPrimitive(int kind, CGStyle* owner, COLORREF colour, int visible)
    : m_pOwnerStyle(owner), m_nKind(kind), m_crColor(colour), m_bVisible(visible),
      m_changed(static_cast<std::size_t>(StyleSizeCount(owner)), 1) {}

// The size count comes from the piece's style and is read once, here. A null piece, or one that
// returns no style, gives an element without marks; from then on the vector changes length just
// through InsertSize and RemoveSize.
CGDPPrimitive::CGDPPrimitive(int kind, CGPattern* owner, COLORREF colour, int visible)
    : m_pOwnerPattern(owner), m_nKind(kind), m_crColor(colour), m_bVisible(visible),
      m_changed(static_cast<std::size_t>(StyleSizeCount(owner ? owner->GetStyle() : nullptr)), 1) {}

CGDPPrimitive::~CGDPPrimitive() = default;

// These defaults describe an element that refers to no other: it uses nothing, lists nothing and
// has nothing to replace or register. A kind with references must override them together, or its
// links go unseen.
int CGDPPrimitive::UsesElement(const CGDPPrimitive*) const { return 0; }
void CGDPPrimitive::GetElements(CGDPPrimitiveList*) const {}
void CGDPPrimitive::ReplaceElement(CGDPPrimitive*, CGDPPrimitive*) {}
void CGDPPrimitive::MarkElementsUsed() {}
void CGDPPrimitive::RegisterWithElements() {}
CRect CGDPPrimitive::GetBounds(int) { return CRect(); }

// An index equal to the count appends. The new size is marked changed because nothing has been
// derived for it yet: marks 0 0 0 with index 1 become 0 1 0 0.
void CGDPPrimitive::InsertSize(int index) {
    if (index < 0 || index > static_cast<int>(m_changed.size())) return;
    m_changed.insert(m_changed.begin() + index, 1);
}

// An index equal to the count is refused here, unlike in InsertSize, as there is no entry to
// erase. Later marks move down by one.
void CGDPPrimitive::RemoveSize(int index) {
    if (index < 0 || index >= static_cast<int>(m_changed.size())) return;
    m_changed.erase(m_changed.begin() + index);
}

void CGDPPrimitive::Invalidate() {}
int CGDPPrimitive::HitTest(int, int, double, int, CPoint*, double*) { return 0; }
int CGDPPrimitive::PickPoint(int, int, double, int, CGDPPrimitive**, double*) { return 0; }
void CGDPPrimitive::Draw(int, CDC*, const CViewTransform&) {}
void CGDPPrimitive::Plot(int, CPlotJob*, const CViewTransform&) {}
void CGDPPrimitive::DrawPlaced(int, CDC*, const CPlacement&, COLORREF, const CViewTransform&) {}
void CGDPPrimitive::DrawPlacedWithNodes(int, CDC*, const CPlacement&, COLORREF, const CViewTransform&) {}

// The kind is read by the owner's reader to choose the class; Load starts after it.
int CGDPPrimitive::Load(CArchive& ar) {
    // The fields are set directly and not through SetColor and SetVisible, so reading a file does
    // not raise the style's change counter.
    m_crColor = ReadDword(ar);
    m_bVisible = ReadInt32(ar);
    return 1;
}

int CGDPPrimitive::Store(CArchive& ar) {
    // Load and the owner's reader depend on this order and on the 32-bit width. The number, the
    // used mark, the changed marks and the dependants are not written.
    const std::int32_t fields[] = {m_nKind, static_cast<std::int32_t>(m_crColor), m_bVisible};
    ar.WriteInt32s(fields, std::size(fields));
    return 1;
}

void CGDPPrimitive::PrefetchStored(int) const {}

void StoreElements(CArchive& ar, const CGDPPrimitiveList& elements) {
    // An empty list passes a count of 0, and the range form then stores nothing.
    StoreElements(ar, elements, elements.GetHeadPosition(), elements.GetCount());
}

void StoreElements(CArchive& ar, const CGDPPrimitiveList& elements, POSITION first, int count) {
    // Three walks ahead of the store: the object (its common fields lie in
    // its first line, a kind's own after the base's, about 200 bytes in),
    // what it points to once the object is there, and what that points to.
    // None goes past the range: another thread may be storing what follows.
    constexpr int kAhead[] = {16, 8, 4};
    // Just addresses are formed here; reading a field would wait for the very memory being asked
    // for. A prefetch past the end of a smaller object does not fault, so no size check is needed.
    const auto askObject = [](const CGDPPrimitive* element) {
        const char* at = reinterpret_cast<const char*>(element);
        __builtin_prefetch(at);
        __builtin_prefetch(at + 192);
        __builtin_prefetch(at + 256);
    };
    POSITION ahead[3] = {};
    int asked[3] = {};
    // One step of a walk: the element there asked for, the walk moved on.
    const auto askAndMove = [&](int stage) {
        // The asked count, not the end of the list, is what holds a walk inside the range, since
        // the list may go on after it.
        if (!ahead[stage] || asked[stage] >= count) return;
        const CGDPPrimitive* element = elements.GetAt(ahead[stage]);
        // PrefetchStored is a virtual call and so reads the object itself. That is why it runs in
        // the later walks, once stage 0 has asked for the object.
        if (stage == 0) askObject(element);
        else element->PrefetchStored(stage);
        ahead[stage] = CGDPPrimitiveList::NextPosition(ahead[stage]);
        ++asked[stage];
    };
    // Gives each walk its lead before anything is stored: with a long range, elements 0 to 15 have
    // been asked for as objects, 0 to 7 at stage 1 and 0 to 3 at stage 2.
    for (int stage = 0; stage < 3; ++stage) {
        ahead[stage] = first;
        for (int i = 0; i < kAhead[stage]; ++i) askAndMove(stage);
    }
    POSITION at = first;
    // Each turn moves the walks on by one before storing, which keeps the leads constant: element
    // 16 is asked for just before element 0 is stored. A list that ends before count stops the
    // loop too.
    for (int i = 0; i < count && at; ++i) {
        for (int stage = 0; stage < 3; ++stage) askAndMove(stage);
        elements.GetAt(at)->Store(ar);
        at = CGDPPrimitiveList::NextPosition(at);
    }
}

void CGDPPrimitive::CopyFrom(const CGDPPrimitive*) {}
CGDPPrimitive* CGDPPrimitive::Clone(CGDPPrimitiveList*, CGDPPrimitiveList*, int) { return nullptr; }
void CGDPPrimitive::ResolveRefs() {}
void CGDPPrimitive::OnViewChanged(int) {}
void CGDPPrimitive::Scale(double) {}

// The search keeps a primitive from being listed twice, at the price of a walk through the list
// for each call.
void CGDPPrimitive::AddDependant(CGPPrimitive* primitive) {
    if (!m_dependants3.Find(primitive)) m_dependants3.AddTail(primitive);
}

void CGDPPrimitive::AfterLoad() {}

// The other owner is cleared because GetStyle tests the style first: a style left behind would
// hide the new piece.
void CGDPPrimitive::SetOwner(CGStyle* style) {
    m_pOwnerStyle = style;
    m_pOwnerPattern = nullptr;
}

void CGDPPrimitive::SetOwner(CGPattern* piece) {
    m_pOwnerPattern = piece;
    m_pOwnerStyle = nullptr;
}

CGStyle* CGDPPrimitive::GetStyle() const {
    if (m_pOwnerStyle) return m_pOwnerStyle;
    return m_pOwnerPattern ? m_pOwnerPattern->GetStyle() : nullptr;
}

void CGDPPrimitive::NoteStyleChange() const {
    if (CGStyle* style = GetStyle()) style->NoteChange();
}

// The style's counter goes up even when the size is out of range and no mark is set.
void CGDPPrimitive::MarkChanged(int size) {
    NoteStyleChange();
    if (size == -1) {
        std::fill(m_changed.begin(), m_changed.end(), static_cast<unsigned char>(1));
    } else if (size >= 0 && size < static_cast<int>(m_changed.size())) {
        m_changed[static_cast<std::size_t>(size)] = 1;
    }
}

// For -1 the question is whether at least one size is changed; AreAllChanged asks about the whole
// set.
int CGDPPrimitive::IsChanged(int size) const {
    if (size == -1) return std::find(m_changed.begin(), m_changed.end(), 1) != m_changed.end() ? 1 : 0;
    if (size < 0 || size >= static_cast<int>(m_changed.size())) return 0;
    return m_changed[static_cast<std::size_t>(size)];
}

// Without marks this is true, as all_of is on an empty range, while IsChanged(-1) gives 0.
int CGDPPrimitive::AreAllChanged() const {
    return std::all_of(m_changed.begin(), m_changed.end(), [](unsigned char c) { return c != 0; });
}

// Here -1 is not a wildcard and does nothing; sizes are cleared one at a time, after each has been
// rebuilt.
void CGDPPrimitive::ClearChanged(int size) {
    if (size >= 0 && size < static_cast<int>(m_changed.size())) m_changed[static_cast<std::size_t>(size)] = 0;
}

// Unlike the other two lists, this one is not searched first, so adding an element twice lists it
// twice.
void CGDPPrimitive::AddDependantElement(CGDPPrimitive* element) { m_dependants.AddTail(element); }

void CGDPPrimitive::AddDependantRecord(CGLengthRecord* record) {
    if (!m_dependants2.Find(record)) m_dependants2.AddTail(record);
}

// Replaces what the caller's list held. Just the pointers are copied, so the caller must not
// delete the elements.
void CGDPPrimitive::GetDependants(CGDPPrimitiveList* list) const {
    list->RemoveAll();
    list->AddTail(m_dependants);
}

void CGDPPrimitive::GetDependants2(CGLengthRecordList* list) const {
    list->RemoveAll();
    list->AddTail(m_dependants2);
}

void CGDPPrimitive::GetDependants3(CGPPrimitiveList* list) const {
    list->RemoveAll();
    list->AddTail(m_dependants3);
}

// The number counts within the direct owner: an element of a piece is looked up in the piece, not
// in the piece's style.
CGDPPrimitive* CGDPPrimitive::OwnerElementAt(int number) const {
    if (m_pOwnerStyle) return m_pOwnerStyle->GetCtrlPointAt(number);
    if (m_pOwnerPattern) return m_pOwnerPattern->GetCtrlPointAt(number);
    return nullptr;
}

void CGDPPrimitive::AddToOwner(CGDPPrimitive* element) const {
    if (m_pOwnerPattern) m_pOwnerPattern->AddCtrlPoint(element);
    else if (m_pOwnerStyle) m_pOwnerStyle->AddCtrlPoint(element);
}
