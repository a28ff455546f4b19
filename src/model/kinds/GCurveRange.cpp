// Curve ranges and the range-owning base of quilting lines and laser
// templates: stored indices, binding, copies, and the element and primitive
// answers every such kind gives through its ranges.
#include "model/kinds/GCurveRange.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GElementList.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/file/StoredRefs.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/SizeSlots.h"

#include <algorithm>

// ---- CGCurveRange -------------------------------------------------------------------------------

int CGCurveRange::Load(CArchive& ar) {
    // Only the index fields are filled; the pointers stay unbound until ResolveRefs looks them up
    // in the piece.
    m_nCurveIndex = ReadInt32(ar);
    m_nLineNumber = ReadInt32(ar);
    m_nStartNumber = ReadInt32(ar);
    m_nEndNumber = ReadInt32(ar);
    return 1;
}

int CGCurveRange::Store(CArchive& ar) const {
    // The indices are worked out afresh in a temporary from the live pointers, and this range's
    // own index fields are ignored. A range stored between Load and ResolveRefs would therefore
    // write -1 for its curve.
    CGCurveRange indices;
    indices.PrepareIndices(*this);
    ar << indices.m_nCurveIndex << indices.m_nLineNumber << indices.m_nStartNumber << indices.m_nEndNumber;
    return 1;
}

// Reads the other range's pointers and fills only the index fields here; this range's pointers
// stay as they are.
void CGCurveRange::PrepareIndices(const CGCurveRange& other) {
    const CGPCurve* curve = other.m_pCurve;
    m_nCurveIndex = curve ? StoredPrimitiveIndex(curve->GetPattern(), curve) : -1;
    m_nLineNumber = StoredElementNumber(other.m_pLine);
    m_nStartNumber = StoredElementNumber(other.m_pStart);
    m_nEndNumber = StoredElementNumber(other.m_pEnd);
}

// The pointers are overwritten from the index fields, so those must be current and the piece must
// already hold its primitives and elements. A null piece, a negative curve or line number, or an
// object of another type gives a null curve or line.
void CGCurveRange::ResolveRefs(const CGPattern* piece) {
    m_pCurve = piece && m_nCurveIndex >= 0 ? dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(m_nCurveIndex)) : nullptr;
    m_pLine = piece && m_nLineNumber >= 0 ? dynamic_cast<CGDPLine*>(piece->GetCtrlPointAt(m_nLineNumber)) : nullptr;
    m_pStart = StoredPointAt(piece, m_nStartNumber);
    m_pEnd = StoredPointAt(piece, m_nEndNumber);
}

// The curve is shared with the original, while line, start and end are cloned through the two
// lists. Null references stay null. The caller owns the new range.
CGCurveRange* CGCurveRange::Duplicate(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) const {
    const auto dup = [&](CGDPPrimitive* e) { return e ? e->Clone(sources, copies, flag) : nullptr; };
    return new CGCurveRange(m_pCurve, dynamic_cast<CGDPLine*>(dup(m_pLine)), dynamic_cast<CGDPPoint*>(dup(m_pStart)),
                            dynamic_cast<CGDPPoint*>(dup(m_pEnd)));
}

int CGCurveRange::ReplaceCurve(const CGPPrimitive* oldCurve, CGPCurve* newCurve) {
    // A null oldCurve would match a range without a curve; ReplacePrimitive rules that out before
    // it calls.
    if (m_pCurve != oldCurve) return 0;
    m_pCurve = newCurve;
    return 1;
}

// ---- CGRangePrimitive: ranges and references -------------------------------------------------------

CGRangePrimitive::CGRangePrimitive(int kind, CGPattern* piece) : CGPPrimitive(kind, piece) {
    // One flag per size slot, all starting at 0, so no size counts as converted yet.
    m_ScreenValid.resize(static_cast<std::size_t>(GetSizeSlotCount()));
}

CGRangePrimitive::~CGRangePrimitive() {
    for (CGCurveRange* r : m_Ranges) delete r;
}

// Ranges found in both lists survive: holding A and B and given B and C, it deletes A, keeps B and
// takes C. Nothing is marked modified here, so callers have to see to that; after loading or
// copying, ResolveRefs does it.
void CGRangePrimitive::AdoptRanges(const CGCurveRangeList& ranges) {
    for (CGCurveRange* r : m_Ranges)
        if (std::find(ranges.begin(), ranges.end(), r) == ranges.end()) delete r;
    m_Ranges = ranges;
}

int CGRangePrimitive::UnitsPerMM() const {
    const CGStyle* style = GetStyle();
    return style && style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

// On failure out is left untouched, so the result must be checked before the position is used.
bool CGRangePrimitive::PositionIn(const CGDPPoint* point, int size, CPoint* out) {
    if (!point || size < 0 || size >= point->GetPosCount()) return false;
    *out = point->GetPos(size);
    return true;
}

bool CGRangePrimitive::AxisIn(int size, CPoint* a, CPoint* b) const {
    const CGPattern* piece = GetPattern();
    return piece && piece->GetSymmetryAxisAt(size, a, b);
}

void CGRangePrimitive::InsertSize(int index) {
    CGPPrimitive::InsertSize(index);
    InsertSizeSlot(m_ScreenValid, index);
    // Nothing has been converted for the new size, so its flag is cleared whatever value the slot
    // received. The vector has to grow and shrink with the base's sizes, because HasSize is the
    // check made before it is indexed elsewhere.
    if (index >= 0 && index < static_cast<int>(m_ScreenValid.size())) m_ScreenValid[static_cast<std::size_t>(index)] = 0;
}

void CGRangePrimitive::RemoveSize(int index) {
    CGPPrimitive::RemoveSize(index);
    RemoveSizeSlot(m_ScreenValid, index);
}

void CGRangePrimitive::ForgetScreen(int size) {
    // -1 stands for all sizes; any other value that is not a size of this primitive is ignored.
    if (size == -1)
        std::fill(m_ScreenValid.begin(), m_ScreenValid.end(), 0);
    else if (HasSize(size))
        m_ScreenValid[static_cast<std::size_t>(size)] = 0;
}

void CGRangePrimitive::SetModified(int size) {
    CGPPrimitive::SetModified(size);
    ForgetScreen(size);
}

void CGRangePrimitive::InvalidateRect(int size) {
    ForgetScreen(size);
    CGPPrimitive::InvalidateRect(size);
}

bool CGRangePrimitive::ScreenValid(int size, const CViewTransform& view, const CPlacement& placement) const {
    // The screen forms follow the view and the turn; the offset plays no part.
    return HasSize(size) && m_ScreenValid[static_cast<std::size_t>(size)] && m_screenView == view &&
           m_screenTurn == placement.WithOffset(CPoint());
}

// To be called once the screen forms of a size have been converted. If sizes 0 and 1 are kept for
// one view and size 1 is then kept for another, both flags are cleared and only size 1 is set
// again, so size 0 gets converted anew when next needed.
void CGRangePrimitive::KeepScreen(int size, const CViewTransform& view, const CPlacement& placement,
                                  int conversions) {
    const CPlacement turn = placement.WithOffset(CPoint());
    // One view serves every size: sizes converted for another are stale now.
    if (!(m_screenView == view && m_screenTurn == turn)) ForgetScreen(-1);
    // The view and turn are replaced only after the comparison above, which needs the previous
    // ones.
    m_screenView = view;
    m_screenTurn = turn;
    if (HasSize(size)) m_ScreenValid[static_cast<std::size_t>(size)] = 1;
    m_nScreenConversions += conversions;
}

void CGRangePrimitive::OnPrimitiveChanged(int size, CGPPrimitive* changed) {
    // A null primitive would match ranges that have no curve.
    if (!changed) return;
    for (const CGCurveRange* r : m_Ranges) {
        if (r->m_pCurve != changed) continue;
        if (CGPattern* piece = GetPattern()) piece->UpdatePrimitiveInSize(size, this, 0);
        // One update covers the whole primitive, so the first match is enough even if several
        // ranges lie on the same curve.
        return;
    }
}

void CGRangePrimitive::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    if (!oldElement || oldElement == newElement) return;
    bool changed = false;
    // Works for fields of differing pointer types. The new element is cast to the field's own
    // type, so a null or an element of another type clears the field; HasRequiredRefs then reports
    // a lost start or end.
    const auto replace = [&](auto** field) {
        if (*field != oldElement) return;
        *field = dynamic_cast<std::remove_reference_t<decltype(**field)>*>(newElement);
        changed = true;
    };
    for (CGDPPoint** p : OwnPoints()) replace(p);
    for (CGCurveRange* r : m_Ranges) {
        replace(&r->m_pLine);
        replace(&r->m_pStart);
        replace(&r->m_pEnd);
    }
    // Sizes are marked once, after all fields are replaced, and not at all if none matched.
    if (changed) SetModified(-1);
}

void CGRangePrimitive::GetElements(CGDPPrimitiveList* list) {
    list->RemoveAll();
    // Elements shared by neighbouring ranges are listed once, so MarkElementsUsed and
    // RegisterWithElements handle each of them a single time per call.
    const auto add = [list](CGDPPrimitive* e) {
        if (e && !list->Find(e)) list->AddTail(e);
    };
    for (CGDPPoint** p : OwnPoints()) add(*p);
    for (const CGCurveRange* r : m_Ranges) {
        add(r->m_pLine);
        add(r->m_pStart);
        add(r->m_pEnd);
    }
}

int CGRangePrimitive::UsesElement(const CGDPPrimitive* element) {
    // Unset references are null, so a null query would otherwise seem to be in use.
    if (!element) return 0;
    for (CGDPPoint** p : OwnPoints())
        if (*p == element) return 1;
    for (const CGCurveRange* r : m_Ranges)
        if (r->m_pLine == element || r->m_pStart == element || r->m_pEnd == element) return 1;
    return 0;
}

int CGRangePrimitive::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    if (!oldPrimitive || oldPrimitive == newPrimitive) return 0;
    // If the new primitive is null or not a curve, the cast gives null and the matching ranges
    // lose their curve.
    auto* curve = dynamic_cast<CGPCurve*>(newPrimitive);
    int changed = 0;
    // The bitwise form calls ReplaceCurve on each range; a short-circuiting test would stop after
    // the first match.
    for (CGCurveRange* r : m_Ranges) changed |= r->ReplaceCurve(oldPrimitive, curve);
    if (changed) SetModified(-1);
    return changed;
}

void CGRangePrimitive::GetPrimitives(CGPPrimitiveList* list) {
    list->RemoveAll();
    for (const CGCurveRange* r : m_Ranges)
        if (r->m_pCurve && !list->Find(r->m_pCurve)) list->AddTail(r->m_pCurve);
}

int CGRangePrimitive::UsesPrimitive(const CGPPrimitive* primitive) {
    if (!primitive) return 0;
    for (const CGCurveRange* r : m_Ranges)
        if (r->m_pCurve == primitive) return 1;
    return 0;
}

void CGRangePrimitive::MarkElementsUsed() {
    CGDPPrimitiveList list;
    GetElements(&list);
    for (CGDPPrimitive* e : list) e->SetUsed(1);
}

void CGRangePrimitive::RegisterWithElements() {
    CGDPPrimitiveList list;
    GetElements(&list);
    for (CGDPPrimitive* e : list) e->AddDependant(this);
}

// Only start and end are required; a range may lack its line or curve. With no ranges at all the
// answer is 1.
int CGRangePrimitive::HasRequiredRefs() const {
    for (const CGCurveRange* r : m_Ranges)
        if (!r->m_pStart || !r->m_pEnd) return 0;
    return 1;
}

// Needed after LoadRanges or CopyRangesFrom, both of which leave ranges with indices alone.
void CGRangePrimitive::ResolveRefs() {
    for (CGCurveRange* r : m_Ranges) r->ResolveRefs(GetPattern());
    SetModified(-1);
}

// ---- stored ranges and copies -----------------------------------------------------------------------

void CGRangePrimitive::LoadRanges(CArchive& ar) {
    const int n = ReadInt32Count(ar, kStoredRangeBytes);
    // Every range is read before any is made, so a damaged file leaks none.
    std::vector<CGCurveRange> read(static_cast<std::size_t>(std::max(n, 0)));
    for (CGCurveRange& r : read) r.Load(ar);
    CGCurveRangeList ranges;
    for (const CGCurveRange& r : read) ranges.push_back(new CGCurveRange(r));
    // None of the new pointers is in the old list, so all former ranges are deleted here.
    AdoptRanges(ranges);
}

void CGRangePrimitive::StoreRanges(CArchive& ar) const {
    ar << static_cast<int>(m_Ranges.size());
    for (const CGCurveRange* r : m_Ranges) r->Store(ar);
}

void CGRangePrimitive::CopyRangesFrom(const CGRangePrimitive& other) {
    CGCurveRangeList ranges;
    for (const CGCurveRange* r : other.m_Ranges) {
        auto* copy = new CGCurveRange();
        // The copies carry positions within the piece instead of pointers, so they can be bound to
        // the elements of this primitive's own piece, which may differ from the source's.
        copy->PrepareIndices(*r);
        ranges.push_back(copy);
    }
    AdoptRanges(ranges);
}

// Ranges are filtered before any cloning, so a dropped range leaves no stray clones behind. If the
// end of the second of three ranges is not held, two ranges come back, in their old order. The
// caller owns them.
CGCurveRangeList CGRangePrimitive::DuplicateMappedRanges(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies,
                                                         int flag) const {
    const auto held = [&](const CGDPPrimitive* e) { return CloneRunHolds(sources, copies, flag, e); };
    CGCurveRangeList out;
    for (const CGCurveRange* r : m_Ranges)
        if (r->m_pStart && r->m_pEnd && held(r->m_pStart) && held(r->m_pEnd) && held(r->m_pLine))
            out.push_back(r->Duplicate(sources, copies, flag));
    return out;
}
