// The primitive base: per-size caches, base behaviour of the virtual table,
// colour choice of drawing and plotting, and the kind code of the stored form.
#include "model/piece/GPPrimitive.h"

#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/ModelSettings.h"
#include "model/file/StoredForm.h"

#include <cmath>

// Keeps two cached rectangles with stale flags for each size of a primitive and gives the virtual
// table defaults that mostly do nothing. SetModified marks both rectangles stale and tells the
// owning piece, whose own unions depend on them. The getters recompute on demand: GetBounds calls
// Rebuild and GetPlacedRect calls CalcPlacedRect, and an override hands its result back through
// SetBoundsCache or SetPlacedCache, which also clear the flag. Size -1 stands for all sizes when
// marking, and an index outside the slots is ignored. Draw and Plot pick the colour and leave the
// output to the WithColor methods.
int SingleSizeKind(int kind) {
    switch (kind) {
    case PK_SEAM_LINE: return PK_BORDER;
    case PK_INNER_SEAM_LINE: return PK_INNER_BORDER;
    case PK_SEAM_LINE_NOTCH: return PK_NOTCH;
    case PK_SEAM_LINE_DART: return PK_DART;
    case PK_SEAM_LINE_PLEAT: return PK_PLEAT;
    default: return kind;
    }
}

CGPPrimitive::CGPPrimitive(int kind, CGPattern* owner) : m_pPattern(owner), m_nKind(kind) {
    // GetStyle can be called here because m_pPattern is already initialised. Without a piece or
    // style there are no slots, so ValidSize rejects every index until InsertSize adds some.
    const CGStyle* style = GetStyle();
    m_sizes.resize(static_cast<std::size_t>(style ? style->GetSizeCount() : 0));
}

CGPPrimitive::~CGPPrimitive() = default;

CGStyle* CGPPrimitive::GetStyle() const { return m_pPattern ? m_pPattern->GetStyle() : nullptr; }

CRect CGPPrimitive::CalcPlacedRect(int size, const CPlacement&) {
    // Clearing the flag without storing a rectangle keeps GetPlacedRect from asking again for a
    // kind that does not override this. The empty result adds nothing to the piece's union.
    if (ValidSize(size)) At(size).placedStale = 0;
    return CRect();
}

void CGPPrimitive::InsertSize(int index) {
    // An index equal to the slot count is accepted and appends: with 3 sizes, 0 to 3 are valid.
    // The new slot starts with both rectangles stale.
    if (index < 0 || index > GetSizeSlotCount()) return;
    m_sizes.insert(m_sizes.begin() + index, CSizeCache());
}

void CGPPrimitive::RemoveSize(int index) {
    if (!ValidSize(index)) return;
    m_sizes.erase(m_sizes.begin() + index);
}

void CGPPrimitive::SetModified(int size) {
    if (size == -1) {
        for (CSizeCache& c : m_sizes) c.boundsStale = c.placedStale = 1;
    } else if (ValidSize(size)) {
        At(size).boundsStale = At(size).placedStale = 1;
    }
    // The piece caches the union of its primitives' rectangles, so both of its flags must follow,
    // or it would go on returning the old union.
    if (m_pPattern) {
        m_pPattern->MarkSizeBoundsChanged(size);
        m_pPattern->MarkBoundsChanged(size);
    }
}

void CGPPrimitive::Rebuild(int) {}
void CGPPrimitive::OnPrimitiveChanged(int, CGPPrimitive*) {}
int CGPPrimitive::HitTestEx(int, int, int, double, CGDPPrimitive**, CGDPPrimitive**, CPoint*, double*) {
    return FALSE;
}
int CGPPrimitive::HitTestPoint(int, int, int, double, CGDPPrimitive**, double*) { return FALSE; }
int CGPPrimitive::HitTest(int, int, int, double, CPoint*, double*) { return FALSE; }
int CGPPrimitive::PickPoint(int, int, int, double, CGDPPrimitive**, CGDPPrimitive**, double*) {
    return FALSE;
}
void CGPPrimitive::ReplaceElement(CGDPPrimitive*, CGDPPrimitive*) {}
void CGPPrimitive::GetElements(CGDPPrimitiveList*) {}
int CGPPrimitive::UsesElement(const CGDPPrimitive*) { return FALSE; }
int CGPPrimitive::ReplacePrimitive(CGPPrimitive*, CGPPrimitive*) { return 0; }
void CGPPrimitive::GetPrimitives(CGPPrimitiveList* list) { list->RemoveAll(); }
int CGPPrimitive::UsesPrimitive(const CGPPrimitive*) { return FALSE; }
void CGPPrimitive::DrawWithColor(CDC*, const CPlacement&, int, COLORREF, const CViewTransform&) {}
void CGPPrimitive::PlotWithColor(CPlotJob*, const CPlacement&, int, COLORREF, const CViewTransform&) {}

namespace {
// Shadow pieces show in one fixed colour in every size; others in the size's.
COLORREF PrimitiveColor(const CGPPrimitive& p, int size) {
    const CGPattern* piece = p.GetPattern();
    if (piece && piece->IsShadow()) return g_ShadowColor;
    const CGStyle* style = p.GetStyle();
    if (!style || size < 0 || size >= style->GetSizeCount()) return 0;
    return style->GetSize(size)->GetColor();
}
}  // namespace

void CGPPrimitive::Draw(CDC* dc, const CPlacement& placement, int size, const CViewTransform& view) {
    DrawWithColor(dc, placement, size, PrimitiveColor(*this, size), view);
}

void CGPPrimitive::Plot(CPlotJob* job, const CPlacement& placement, int size, const CViewTransform& view) {
    PlotWithColor(job, placement, size, PrimitiveColor(*this, size), view);
}

// The piece reader has read the kind already to choose the class.
int CGPPrimitive::Load(CArchive&) { return TRUE; }

int CGPPrimitive::StoreSize(int, CArchive& ar, int) {
    // Writes the basic kind, so a seam line (8192) is stored as a border (1), while Store keeps
    // the kind as it is.
    ar << static_cast<int>(SingleSizeKind(m_nKind));
    return TRUE;
}

int CGPPrimitive::Store(CArchive& ar) {
    ar << static_cast<int>(m_nKind);
    return TRUE;
}

void CGPPrimitive::CopyFrom(const CGPPrimitive*) {}
CGPPrimitive* CGPPrimitive::Clone(CGDPPrimitiveList*, CGDPPrimitiveList*, int) { return nullptr; }
void CGPPrimitive::Scale(double) {}
void CGPPrimitive::ResolveRefs() {}
void CGPPrimitive::MarkElementsUsed() {}
void CGPPrimitive::RegisterWithElements() {}
void CGPPrimitive::InvalidateRect(int size) { InvalidatePlacedRect(size); }
void CGPPrimitive::EnsureHelpers() {}

CRect CGPPrimitive::GetBounds(int size) {
    if (!ValidSize(size)) return CRect();
    // An override of Rebuild must call SetBoundsCache. Otherwise the flag stays set, Rebuild runs
    // at every call and the rectangle returned is the one stored before.
    if (At(size).boundsStale) Rebuild(size);
    return At(size).bounds;
}

CRect CGPPrimitive::GetPlacedRect(int size) {
    if (!ValidSize(size)) return CRect();
    if (At(size).placedStale && m_pPattern) {
        const CPlacement placement = m_pPattern->GetPlacement();
        const CGStyle* style = GetStyle();
        const CPoint view = style ? style->GetViewOrigin() : CPoint();
        const CPoint offset = placement.Offset();
        // The return value is dropped and the cache is read below, so an override must store its
        // rectangle with SetPlacedCache. An offset of (500, 300) with the view origin at (100, 50)
        // places the piece at (400, 250).
        CalcPlacedRect(size, placement.WithOffset(CPoint(offset.x - view.x, offset.y - view.y)));
    }
    return At(size).placed;
}

void CGPPrimitive::InvalidatePlacedRect(int size) {
    if (size == -1) {
        for (CSizeCache& c : m_sizes) c.placedStale = 1;
    } else if (ValidSize(size)) {
        At(size).placedStale = 1;
    }
}

void CGPPrimitive::SetBoundsCache(int size, const CRect& rc) {
    if (!ValidSize(size)) return;
    At(size).bounds = rc;
    At(size).boundsStale = 0;
}

void CGPPrimitive::CopySizeCacheFrom(const CGPPrimitive& source, int size) {
    // The stale flags come along with the rectangles, so a source that is still stale leaves this
    // primitive stale too.
    if (ValidSize(size) && source.ValidSize(size)) At(size) = source.At(size);
}

void CGPPrimitive::SetPlacedCache(int size, const CRect& rc) {
    if (!ValidSize(size)) return;
    At(size).placed = rc;
    At(size).placedStale = 0;
}
