// COldPieceItem: what every part of an old-format piece shares (its piece,
// its kind bit, the id and aux the file stores beside it, one dirty flag per
// size) and the operations through which the piece treats all its items
// alike. Each class overrides what concerns it; the base answers neutrally:
// no hit, no references, bounds (0, 0, 1, 1), nothing drawn.
//
// References to drafting elements are plain pointers, resolved by kind when
// the record is read: an item missing one computes, draws and hits nothing.
// No item touches an element when it is destroyed (the piece hands hidden
// points back after all its items are gone).
#pragma once

#include "legacy/entities/OldBuiltPoint.h"
#include "geometry/OutlineVertex.h"
#include "platform/Types.h"

#include <algorithm>
#include <vector>

class CArchive;
class CDC;
class CPlotJob;
class CViewTransform;
class COldElement;
class COldPiece;
class COldPoint;
class COldStyle;

class COldPieceItem {
public:
    // The kind bits the file stores in front of each item.
    enum : int {
        kBorder = 1,
        kGrainLine = 2,
        kDrill = 4,
        kText = 8,
        kNotch = 16,
        kDart = 32,
        kPleat = 64,
        kPointMark = 128,
        kAssistLine = 256,
        kAssistCurve = 512,
        kButtonHole = 1024,
    };

    COldPieceItem(COldPiece* piece, int kind);
    virtual ~COldPieceItem() = default;
    COldPieceItem(const COldPieceItem&) = delete;
    COldPieceItem& operator=(const COldPieceItem&) = delete;

    int GetKind() const { return m_nKind; }
    // The dart, pleat and buttonhole families' sub-kind; 0 for the others.
    virtual int GetSubKind() const { return 0; }
    COldPiece* GetPiece() const { return m_pPiece; }
    COldStyle* GetStyle() const;
    int GetId() const { return m_nId; }
    void SetId(int id) { m_nId = id; }
    int GetAux() const { return m_nAux; }
    void SetAux(int aux) { m_nAux = aux; }

    // Size -1: every size.
    void MarkDirty(int size);
    int IsDirty(int size) const;
    void RecomputeSizes(int size);
    int GetSizeSlots() const { return static_cast<int>(m_aDirty.size()); }

    // ---- The operations, in the order of the format's slots.
    virtual void MarkUsedSpans() {}
    virtual int HitTestSegment(CPoint, double, COldElement**, COldElement**, CPoint*, double*) { return 0; }
    virtual int HitTestElement(CPoint, double, COldElement**, double*) { return 0; }
    virtual int HitTest(CPoint, double, double*) { return 0; }
    // Empties the list, then appends every element the item refers to.
    virtual void GetElements(std::vector<COldElement*>& out) const { out.clear(); }
    virtual int UsesElement(const COldElement*) const { return 0; }
    virtual void ReplaceElement(COldElement*, COldElement*) {}
    // Measurements and dimensions by their row index in the style.
    virtual int FreezeMeasure(int) { return 0; }
    virtual int OnMeasureChanged(int) { return 0; }
    virtual int FreezeDimension(int) { return 0; }
    virtual int OnDimensionChanged(int) { return 0; }
    // Derived classes rebuild the size's cache, then call the base.
    virtual int Recompute(int size);
    // Derived classes first insert or remove their own entries.
    virtual void InsertSize(int index);
    virtual void RemoveSize(int index);
    virtual CRect GetBounds(int) { return CRect(0, 0, 1, 1); }
    virtual CRect GetRotatedBounds(int size, CPoint, double, double) { return GetBounds(size); }
    virtual void Draw(int, CDC*, const CViewTransform&) {}
    virtual void Plot(int, CPlotJob*, const CViewTransform&) {}
    virtual void DrawRotated(int, CDC*, const CViewTransform&) {}
    virtual void DrawPlaced(int, CDC*, const CViewTransform&) {}
    // The piece's placed plot asks the border, notches, darts and pleats.
    virtual void PlotPlaced(int, CPlotJob*, const CViewTransform&) {}
    virtual void DrawSelected(int, CDC*, const CViewTransform&) {}
    virtual void DrawHighlighted(int, CDC*, const CViewTransform&) {}
    // The item's own record (the piece has read id, aux, kind and sub-kind).
    virtual int Load(CArchive&) { return 0; }
    // The record in the newest layout, kind (and sub-kind) first.
    virtual int Store(CArchive&) { return 0; }
    virtual int GetOutline(int, double, int&, CVertexList&) { return 0; }
    // From an item of the same class, possibly of another style's piece.
    virtual void CopyFrom(const COldPieceItem&) {}
    virtual void MarkElementsUsed() {}
    virtual void RegisterWithElements() {}
    // Appends the hidden points the item made for itself: the piece hands
    // them back to the style once the item is gone and nothing else uses
    // them.
    virtual void GetHiddenPoints(std::vector<COldPoint*>&) const {}

    // The element's index in this item's style (-1 for none): how records
    // and copies name references.
    int ElementIndex(const COldElement* e) const;

protected:
    // 1 with the distance out when the point's base-size place lies within
    // the tolerance of p.
    int HitsPointAtBase(const COldPoint* point, CPoint p, double tolerance, double* distance) const;

private:
    COldPiece* m_pPiece;
    int m_nKind;
    std::vector<int> m_aDirty;
    int m_nAux = 0;
    int m_nId = 1;
};

// One array entry per size, kept in step with the dirty flags.
template <class T>
void OldInsertAt(std::vector<T>& v, int index, const T& value) {
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(v.size())));
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), value);
}
template <class T>
void OldRemoveAt(std::vector<T>& v, int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < v.size()) v.erase(v.begin() + index);
}

// a + b clamped into the int range as RoundClamp clamps (a damaged file's
// places may lie anywhere).
int OldClampSum(long long a, long long b);
// The middle of two ints, truncated toward zero.
int OldMiddle(int a, int b);

// OldPositionOf (the point's place in the size, 0 for none) is the
// entities' own, declared in entities/OldBuiltPoint.h.

// The place a point reports in the size, also where working it out failed (a
// damaged file's cycle or lost reference): items are drawn through it rather
// than lose the stretch. False only without a point.
inline bool OldReportedPositionOf(const COldPoint* p, int size, CPoint& out) {
    if (!p) return false;
    OldPositionOf(p, size, out);
    return true;
}

// A reference to the old element becomes the new one, when that is of the
// reference's kind, else none: 1 when it changed.
template <class T>
int OldReplaceRef(T*& ref, COldElement* oldElement, COldElement* newElement) {
    if (!ref || static_cast<COldElement*>(ref) != oldElement) return 0;
    ref = dynamic_cast<T*>(newElement);
    return 1;
}
