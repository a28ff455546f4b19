// What darts and pleats share about references: the design-element slots, the
// border curves, the link to the seam-line copy, and the questions the curves,
// the piece writer and the reader ask of any dart or pleat.
#include "model/kinds/GDartPleat.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/file/StoredRefs.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/draw/PlotJob.h"
#include "settings/PlotSettings.h"

// ---- element slots -----------------------------------------------------------------

CItemElements::CItemElements(std::initializer_list<int> kinds, int listed)
    : m_kinds(kinds), m_elements(kinds.size(), nullptr), m_numbers(kinds.size(), -1), m_nListed(listed) {}

// The kind test makes the static_cast sound, because Set stores an element only after a
// dynamic_cast to the slot's class. An empty point slot and a line slot both give null.
CGDPPoint* CItemElements::Point(int i) const {
    return GetKind(i) == DP_POINT ? static_cast<CGDPPoint*>(Get(i)) : nullptr;
}

CGDPLine* CItemElements::Line(int i) const {
    return GetKind(i) == DP_LINE ? static_cast<CGDPLine*>(Get(i)) : nullptr;
}

// A misfit clears the slot rather than leaving its former element. The stored number in m_numbers
// is not touched, which is what lets IsNoneByDesign tell a slot given nothing from one whose
// element did not fit.
void CItemElements::Set(int i, CGDPPrimitive* element) {
    const bool fits = element && element->GetKind() == GetKind(i) &&
                      (GetKind(i) == DP_POINT ? dynamic_cast<CGDPPoint*>(element) != nullptr
                                              : dynamic_cast<CGDPLine*>(element) != nullptr);
    m_elements[static_cast<std::size_t>(i)] = fits ? element : nullptr;
}

int CItemElements::IsComplete() const {
    // Every slot counts here, including those past m_nListed that the element queries pass over.
    for (const CGDPPrimitive* e : m_elements)
        if (!e) return 0;
    return 1;
}

int CItemElements::Replace(const CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    // Empty slots hold null, so without this test a null old element would match them.
    if (!oldElement) return 0;
    int changed = 0;
    for (int i = 0; i < m_nListed; ++i) {
        if (Get(i) != oldElement) continue;
        // An element may sit in several slots, so the loop goes on after a match. Set checks the
        // new one: a line offered to a point slot empties it, and the result is still 1.
        Set(i, newElement);
        changed = 1;
    }
    return changed;
}

void CItemElements::List(CGDPPrimitiveList* list) const {
    list->RemoveAll();
    for (int i = 0; i < m_nListed; ++i) list->AddTail(Get(i));
}

int CItemElements::Uses(const CGDPPrimitive* element) const {
    if (!element) return 0;
    for (int i = 0; i < m_nListed; ++i)
        if (Get(i) == element) return 1;
    return 0;
}

int CItemElements::UsesPoint(const CGDPPoint* point) const {
    if (!point) return 0;
    // Runs over all slots, not just the listed ones, so it can answer 1 for a point that Uses does
    // not report.
    for (int i = 0; i < GetCount(); ++i)
        if (GetKind(i) == DP_POINT && Get(i) == point) return 1;
    return 0;
}

void CItemElements::MarkUsed() const {
    for (CGDPPrimitive* e : m_elements)
        if (e) e->SetUsed(1);
}

void CItemElements::Register(CGPPrimitive* dependant) const {
    for (CGDPPrimitive* e : m_elements)
        if (e) e->AddDependant(dependant);
}

// The caller keeps first + count within GetCount. Without a piece, or for an empty slot, -1 is
// written, so the number of ints is the same whatever the slots hold and ReadNumbers stays in
// step.
void CItemElements::WriteNumbers(CArchive& ar, const CGPattern* piece, int first, int count) const {
    for (int i = first; i < first + count; ++i)
        ar << static_cast<int>(piece && Get(i) ? piece->GetCtrlPointIndex(Get(i)) : -1);
}

void CItemElements::ReadNumbers(CArchive& ar, int first, int count) {
    for (int i = first; i < first + count; ++i) m_numbers[static_cast<std::size_t>(i)] = ReadInt32(ar);
}

void CItemElements::TakeNumbersOf(const CItemElements& other) {
    for (int i = 0; i < GetCount() && i < other.GetCount(); ++i) {
        const CGDPPrimitive* e = other.Get(i);
        // The number is looked up in the element's own piece, since this item may already belong
        // to another one. An empty slot, or an element without a piece, gives -1.
        const CGPattern* piece = e ? e->GetOwnerPattern() : nullptr;
        m_numbers[static_cast<std::size_t>(i)] = piece ? piece->GetCtrlPointIndex(e) : -1;
    }
}

// The numbers stay after resolving. If number 5 names a line but the slot takes a point, the slot
// becomes empty while its number remains 5, so IsNoneByDesign answers 0; a stored -1 makes it
// answer 1.
void CItemElements::Resolve(const CGPattern* piece) {
    for (int i = 0; i < GetCount(); ++i) {
        const int n = m_numbers[static_cast<std::size_t>(i)];
        Set(i, piece && n >= 0 ? piece->GetCtrlPointAt(n) : nullptr);
    }
}

void CItemElements::CloneOf(const CItemElements& other, CGDPPrimitiveList* sources, CGDPPrimitiveList* copies,
                            int flag) {
    for (int i = 0; i < GetCount() && i < other.GetCount(); ++i) {
        CGDPPrimitive* e = other.Get(i);
        Set(i, e ? e->Clone(sources, copies, flag) : nullptr);
    }
}

// ---- border curves and links ---------------------------------------------------------

CGPCurve* ItemCurveAt(const CGPattern* piece, int index) {
    return OutlineCurve(piece && index >= 0 ? piece->GetPrimitiveAt(index) : nullptr);
}

bool IsSeamLinkFor(const CGPPrimitive* owner, const CGPPrimitive* other) {
    if (!owner || !other || other == owner) return false;
    int wanted = 0;
    switch (owner->GetKind()) {
    case PK_DART: wanted = PK_SEAM_LINE_DART; break;
    case PK_SEAM_LINE_DART: wanted = PK_DART; break;
    case PK_PLEAT: wanted = PK_SEAM_LINE_PLEAT; break;
    case PK_SEAM_LINE_PLEAT: wanted = PK_PLEAT; break;
    default: return false;
    }
    if (other->GetKind() != wanted || other->GetSubKind() != owner->GetSubKind()) return false;
    // The kind alone is not enough: inner darts are also PK_DART but do not derive from
    // CGBorderDart, so the cast keeps them from being linked.
    return wanted & (PK_DART | PK_SEAM_LINE_DART) ? dynamic_cast<const CGBorderDart*>(other) != nullptr
                                                   : dynamic_cast<const CGPleat*>(other) != nullptr;
}

void ReadSeamLink(CArchive& ar, const CGPPrimitive* owner, CSeamLink* link) {
    *link = CSeamLink();
    // A seam-line copy stores its flag before the index, the order WriteSeamLink uses; swapping
    // the two reads would exchange their values.
    if (owner->GetKind() & (PK_SEAM_LINE_DART | PK_SEAM_LINE_PLEAT)) {
        link->flag = ReadInt32(ar);
        link->index = ReadInt32(ar);
        return;
    }
    // For an older body nothing is read, and the index stays -1 from the reset above, which
    // resolves to no link.
    if (StoredVersionOf(owner) >= kVersionSeamPartners) link->index = ReadInt32(ar);
}

void WriteSeamLink(CArchive& ar, const CGPPrimitive* owner, const CSeamLink& link) {
    if (owner->GetKind() & (PK_SEAM_LINE_DART | PK_SEAM_LINE_PLEAT)) ar << static_cast<int>(link.flag);
    ar << static_cast<int>(StoredPrimitiveIndex(owner->GetPattern(), link.item));
}

// The linked item must already be in the piece's primitive list when this runs. An index that now
// names an unsuitable primitive gives no link, but the index itself is kept.
void ResolveSeamLink(const CGPPrimitive* owner, CSeamLink* link) {
    const CGPattern* piece = owner->GetPattern();
    CGPPrimitive* p = piece && link->index >= 0 ? piece->GetPrimitiveAt(link->index) : nullptr;
    link->item = IsSeamLinkFor(owner, p) ? p : nullptr;
}

CSeamLink SeamLinkIndexOf(const CSeamLink& other, const CGPattern* otherPiece) {
    return CSeamLink{nullptr, other.flag, StoredPrimitiveIndex(otherPiece, other.item)};
}

int ReplaceSeamLink(const CGPPrimitive* owner, CSeamLink* link, const CGPPrimitive* oldPrimitive,
                    CGPPrimitive* newPrimitive) {
    // The null test keeps an unlinked item, whose link is null too, from reporting a change.
    if (!oldPrimitive || link->item != oldPrimitive) return 0;
    link->item = IsSeamLinkFor(owner, newPrimitive) ? newPrimitive : nullptr;
    return 1;
}

// A border has no mirrored copy (its unfolded outline holds both halves) and a
// seam line is written as its border, so those give their plain number.
int ReducedCurveNumber(const CGPCurve* curve, int mirrored) {
    if (!curve) return -1;
    if (!mirrored) return curve->m_nReducedNumber;
    // A seam line is judged by its paired curve. With no pair, stands is null and the curve's own
    // reduced number is returned below.
    const CGPCurve* stands = curve->GetKind() & (PK_SEAM_LINE | PK_INNER_SEAM_LINE) ? curve->GetPairedCurve() : curve;
    if (stands && stands->GetKind() == PK_INNER_BORDER) return stands->m_nMirrorNumber;
    return curve->m_nReducedNumber;
}

// Which shape goes into each of the two slots of a single-size record: 0 none,
// 1 the shape on the border, 2 the shape carried out to the cut line.
void ChooseShapeSlots(const CGPCurve* border, int* first, int* second) {
    *first = 0;
    *second = 1;
    // With no border the slots stay 0 and 1. A border that is neither in a pair nor has a seam
    // allowance keeps them too.
    if (!border) return;
    const int outside = border->IsSeamOutward();
    if (border->IsInPair()) {
        if (outside != border->IsCutLineOfPair()) {
            *first = 1;
            *second = 0;
        }
    } else if (border->HasSeamAllowance()) {
        *first = outside ? 1 : 2;
        *second = outside ? 2 : 1;
    }
}

bool SelectBorderNotchTool(const CItemPlot& plot, int flags) {
    // The order of the tests decides the tool: flags 24 (8 and 16) select the knife and then the
    // pen, so the pen plots. Flag 32 alone gives false while g_PlotNetNotches is off.
    bool any = false;
    if (flags & 8) {
        SelectItemKnife(plot);
        any = true;
    }
    if ((flags & 16) || ((flags & 32) && g_PlotNetNotches)) {
        SelectItemPen(plot);
        any = true;
    }
    return any;
}

bool SelectCutNotchTool(const CItemPlot& plot, int flags) {
    bool any = false;
    if (flags & 1) {
        SelectItemKnife(plot);
        any = true;
    }
    if (flags & 2) {
        // Dividing by a double keeps the fraction: a setting of 25000 gives 2.5, and 5000 gives
        // 0.5, which the next line raises to 1.0. Line type 0 takes 3.0 whatever the setting.
        double dash = g_PlotOuterLineType ? g_PlotDashLength1 / 10000.0 : 3.0;
        if (dash < 1.0) dash = 1.0;
        SelectItemPenType(plot, g_PlotOuterLineType, dash);
        any = true;
    }
    // Comes last, so with flags 6 and g_PlotNetNotches on, the plain pen replaces the outline's
    // line type.
    if ((flags & 4) && g_PlotNetNotches) {
        SelectItemPen(plot);
        any = true;
    }
    return any;
}

bool PlotsItemLines(const CGPCurve* border, int hasSeamPartner) {
    if (g_PlotPass == 1) return false;
    if (!border || !border->IsInPair() || !hasSeamPartner) return true;
    return border->IsSeamOutward() != border->IsCutLineOfPair();
}

// ---- questions about any dart or pleat --------------------------------------------------

int GetFoldBorders(const CGPPrimitive* item, CGPCurve** first, CGPCurve** second) {
    *first = *second = nullptr;
    // A border dart sets only the first border. An inner dart fails both casts, so both outputs
    // stay null and the result is 0.
    if (const auto* dart = dynamic_cast<const CGBorderDart*>(item))
        *first = dart->GetBorder();
    else if (const auto* pleat = dynamic_cast<const CGPleat*>(item))
        pleat->GetBorders(first, second);
    return *first || *second;
}

void FoldItemIntoBorder(CGPPrimitive* item, int size, CPointList& border) {
    // The cast is to CGDart, so inner darts come here too; unless their kind overrides it, the
    // base FoldIntoBorder leaves the polyline alone.
    if (auto* dart = dynamic_cast<CGDart*>(item))
        dart->FoldIntoBorder(size, border);
    else if (auto* pleat = dynamic_cast<CGPleat*>(item))
        pleat->FoldIntoBorder(size, border);
}

int PassesReducedSizeTest(CGPPrimitive* item, int size) {
    // The kind first: a cast that fails compares the class names, and the
    // reduced record asks this of every item in every size.
    if (!(item->GetKind() & (PK_DART | PK_SEAM_LINE_DART | PK_PLEAT | PK_SEAM_LINE_PLEAT))) return 1;
    if (auto* dart = dynamic_cast<CGDart*>(item)) return dart->PassesSizeTest(size);
    if (auto* pleat = dynamic_cast<CGPleat*>(item)) return pleat->PassesSizeTest(size);
    return 1;
}

// Each kind's rows are in its own file; naming them here links them into every
// program that folds a border, which is every program that reads a piece.
namespace {
// The comma expression runs the five registrations in turn while this unit's statics are
// initialized, and true is merely the value stored. The factory they fill must therefore be usable
// that early, before its own unit's statics are sure to be set up.
const bool g_dartAndPleatKindsRegistered = (RegisterVDartKinds(), RegisterTaperedDartKinds(),
                                            RegisterInnerDartKinds(), RegisterKnifePleatKinds(),
                                            RegisterBoxPleatKinds(), true);
}  // namespace
