// CGPPrimitive: the common base of the primitives a piece is made of (borders,
// darts, notches, texts ...): owner piece, kind code, per-size caches of the
// bounding and placed rectangles, and the virtual table every kind overrides.
#pragma once

#include "model/elements/GDPPrimitive.h"
#include "platform/Types.h"

#include <vector>

class CArchive;
class CDC;
class CPlacement;
class CPlotJob;
class CViewTransform;
class CGPattern;
class CGStyle;
class CGDPPrimitive;

// Kind codes: one bit each. 8192 to 0x20000 are the seam-line copies of kinds
// 1, 2, 32, 64 and 128.
enum : int {
    PK_BORDER = 1,
    PK_INNER_BORDER = 2,
    PK_GRAIN_LINE = 4,
    PK_DRILL_HOLE = 8,
    PK_TEXT = 16,
    PK_NOTCH = 32,
    PK_DART = 64,
    PK_PLEAT = 128,
    PK_POINT_MARK = 256,
    PK_ASSISTANT_CURVE = 512,
    PK_BUTTONHOLE = 1024,
    PK_CRAFT_PICTURE = 2048,
    PK_QUILT_LINES = 4096,
    PK_SEAM_LINE = 8192,
    PK_INNER_SEAM_LINE = 0x4000,
    PK_SEAM_LINE_NOTCH = 0x8000,
    PK_SEAM_LINE_DART = 0x10000,
    PK_SEAM_LINE_PLEAT = 0x20000,
    PK_LASER_TEMPLATE = 0x40000,
};

// Masks that callers test groups of kinds with.
enum : int {
    PK_MASK_BORDERS = 3,                // borders and inner borders
    PK_MASK_BORDER_OR_SEAM = 0x2001,    // a border or its seam line
    PK_MASK_BORDERS_AND_SEAMS = 0x6003, // borders, inner borders and their seam lines
    PK_MASK_NODE_CURVES = 0x203,        // curves that carry nodes
};

// The kind written in the single-size piece record: seam-line copies as their
// basic kinds.
int SingleSizeKind(int kind);

// Invariant: the four per-size arrays hold one entry per size of the owner's
// style; the piece keeps them in step. Ownership: the piece's primitive list
// owns the primitive; the size element lists only refer to it.
class CGPPrimitive : public CObject {
public:
    CGPPrimitive(int kind, CGPattern* owner);
    ~CGPPrimitive() override;
    CGPPrimitive(const CGPPrimitive&) = delete;
    CGPPrimitive& operator=(const CGPPrimitive&) = delete;

    // The virtual table, in order.
    // The size's bound placed in the work area: turned by the placement, less its offset.
    virtual CRect CalcPlacedRect(int size, const CPlacement& placement);
    virtual void InsertSize(int index);
    virtual void RemoveSize(int index);
    virtual void SetModified(int size);
    virtual void Rebuild(int size);
    virtual void OnPrimitiveChanged(int size, CGPPrimitive* changed);
    // False for a kind whose change no other primitive follows: its update
    // then tells no other primitive (a border with many notches is not
    // walked again for each of them).
    virtual bool IsFollowedByOthers() const { return true; }
    virtual int HitTestEx(int size, int x, int y, double tol, CGDPPrimitive** first,
                          CGDPPrimitive** second, CPoint* hit, double* distance);
    virtual int HitTestPoint(int size, int x, int y, double tol, CGDPPrimitive** element,
                             double* distance);
    virtual int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance);
    virtual int PickPoint(int size, int x, int y, double tol, CGDPPrimitive** line,
                          CGDPPrimitive** point, double* distance);
    virtual void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement);
    virtual void GetElements(CGDPPrimitiveList* list);
    virtual int UsesElement(const CGDPPrimitive* element);
    virtual int ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive);
    virtual void GetPrimitives(CGPPrimitiveList* list);
    virtual int UsesPrimitive(const CGPPrimitive* primitive);
    // A piece point p is drawn (plotted) where the view maps it turned by the placement.
    virtual void DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                               const CViewTransform& view);
    virtual void Draw(CDC* dc, const CPlacement& placement, int size, const CViewTransform& view);
    virtual void PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                               const CViewTransform& view);
    virtual void Plot(CPlotJob* job, const CPlacement& placement, int size, const CViewTransform& view);
    virtual int Load(CArchive& ar);
    virtual int StoreSize(int size, CArchive& ar, int mirrored);
    virtual int Store(CArchive& ar);
    virtual void CopyFrom(const CGPPrimitive* other);
    virtual CGPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag);
    virtual void Scale(double factor);
    virtual void ResolveRefs();
    virtual void MarkElementsUsed();
    virtual void RegisterWithElements();
    virtual void InvalidateRect(int size);
    // Pleats alone make helpers: a piece's open asks only the kinds that
    // CGPattern::EnsureHelpers names.
    virtual void EnsureHelpers();

    // What the factory needs to make a primitive of the same class: darts and
    // pleats carry a sub-kind, pleats also a stored parameter.
    virtual int GetSubKind() const { return 0; }
    virtual int GetCreateParam() const { return 0; }
    // 0 when a reference the kind cannot work without is missing: a file or
    // copy named nothing there, or an object of another class. The reader
    // removes such primitives once the whole style is read.
    virtual int HasRequiredRefs() const { return 1; }

    int GetKind() const { return m_nKind; }
    CGStyle* GetStyle() const;
    void SetPattern(CGPattern* piece) { m_pPattern = piece; }
    CGPattern* GetPattern() const { return m_pPattern; }
    CRect GetBounds(int size);
    CRect GetPlacedRect(int size);
    void InvalidatePlacedRect(int size);
    void OnPrimitiveChangedAll(CGPPrimitive* changed) { OnPrimitiveChanged(-1, changed); }
    int GetSizeSlotCount() const { return static_cast<int>(m_sizes.size()); }
    int IsBoundsStale(int size) const { return At(size).boundsStale; }
    int IsPlacedStale(int size) const { return At(size).placedStale; }

    // Numbers given while the single-size piece record is written.
    int m_nReducedNumber = 0;
    int m_nMirrorNumber = 0;

protected:
    // For Rebuild and CalcPlacedRect of the kinds: store a size's rectangle.
    void SetBoundsCache(int size, const CRect& rc);
    void SetPlacedCache(int size, const CRect& rc);
    // Takes over a size's rectangles and their stale flags from a primitive
    // whose derived forms are being copied along.
    void CopySizeCacheFrom(const CGPPrimitive& source, int size);

private:
    struct CSizeCache {
        int boundsStale = 1;
        CRect bounds;
        int placedStale = 1;
        CRect placed;
    };
    CSizeCache& At(int size) { return m_sizes[static_cast<std::size_t>(size)]; }
    const CSizeCache& At(int size) const { return m_sizes[static_cast<std::size_t>(size)]; }
    bool ValidSize(int size) const { return size >= 0 && size < GetSizeSlotCount(); }

    CGPattern* m_pPattern;
    int m_nKind;
    std::vector<CSizeCache> m_sizes;
};
