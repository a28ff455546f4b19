// CGDPPrimitive: the base of the design elements (points, lines, texts and
// reference lines) that a style or a piece owns. It holds the owner, kind,
// colour, visibility, one changed mark per size, the number used by files and
// copies, the used mark of the piece clean-up and the three dependants lists.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <vector>

class CArchive;
class CDC;
class CPlacement;
class CViewTransform;
class CPlotJob;
class CGStyle;
class CGPattern;
class CGLengthRecord;
class CGPPrimitive;
class CGDPPrimitive;

// Kind codes of the design elements; one bit each.
enum : int { DP_POINT = 1, DP_LINE = 2, DP_TEXT = 4, DP_REFLINE = 8 };

using CGDPPrimitiveList = CList<CGDPPrimitive*>;
using CGLengthRecordList = CList<CGLengthRecord*>;
using CGPPrimitiveList = CList<CGPPrimitive*>;

// Stores each element of the list in order (the count is the caller's). The
// elements lie apart in memory: each is asked for some elements before its
// turn, and what its Store reads beyond it a few elements later, so that a
// large list's walk does not wait on memory for every element.
void StoreElements(CArchive& ar, const CGDPPrimitiveList& elements);
// The same for count elements of the list from first on.
void StoreElements(CArchive& ar, const CGDPPrimitiveList& elements, POSITION first, int count);

// Invariant: the changed marks hold one entry per size of GetStyle(); the owner
// keeps it through InsertSize/RemoveSize. The three lists never own their
// members and are rebuilt by the owner's RebuildLinks, never patched piecemeal.
class CGDPPrimitive : public CObject {
public:
    CGDPPrimitive(int kind, CGStyle* owner, COLORREF colour, int visible);
    CGDPPrimitive(int kind, CGPattern* owner, COLORREF colour, int visible);
    ~CGDPPrimitive() override;
    CGDPPrimitive(const CGDPPrimitive&) = delete;
    CGDPPrimitive& operator=(const CGDPPrimitive&) = delete;

    // The virtual operations every kind shares, in table order.
    virtual int UsesElement(const CGDPPrimitive* element) const;
    virtual void GetElements(CGDPPrimitiveList* list) const;
    virtual void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement);
    virtual void MarkElementsUsed();
    virtual void RegisterWithElements();
    virtual CRect GetBounds(int size);
    virtual void InsertSize(int index);
    virtual void RemoveSize(int index);
    virtual void Invalidate();
    virtual int HitTest(int x, int y, double tolerance, int size, CPoint* nearest, double* distance);
    virtual int PickPoint(int x, int y, double tolerance, int size, CGDPPrimitive** element,
                          double* distance);
    // Model point p is drawn where the view maps it; a null dc means the design
    // view's OpenGL context. The placed forms turn p by the piece's placement first.
    virtual void Draw(int size, CDC* dc, const CViewTransform& view);
    virtual void Plot(int size, CPlotJob* job, const CViewTransform& view);
    virtual void DrawPlaced(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                            const CViewTransform& view);
    virtual void DrawPlacedWithNodes(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                                     const CViewTransform& view);
    virtual int Load(CArchive& ar);
    virtual int Store(CArchive& ar);
    // Asks for the memory Store reads beyond the element's own fields (a
    // point's positions, a line's nodes and their control points), some
    // elements before its turn: stage 1 what the object points to, stage 2
    // (later, once that is there) what that points to.
    virtual void PrefetchStored(int stage) const;
    virtual void CopyFrom(const CGDPPrimitive* other);
    virtual CGDPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag);
    virtual void ResolveRefs();
    virtual void OnViewChanged(int size);
    virtual void Scale(double factor);
    virtual void AddDependant(CGPPrimitive* primitive);
    virtual void AfterLoad();

    // Owner: exactly one of a style and a piece.
    void SetOwner(CGStyle* style);
    void SetOwner(CGPattern* piece);
    CGStyle* GetOwnerStyle() const { return m_pOwnerStyle; }
    CGPattern* GetOwnerPattern() const { return m_pOwnerPattern; }
    CGStyle* GetStyle() const;

    int GetKind() const { return m_nKind; }
    void SetVisible(int visible) {
        m_bVisible = visible;
        NoteStyleChange();
    }
    int IsVisible() const { return m_bVisible; }
    void SetColor(COLORREF colour) {
        m_crColor = colour;
        NoteStyleChange();
    }
    COLORREF GetColor() const { return m_crColor; }

    // Marks the size (all for -1) for rebuilding; raises the style's change counter.
    void MarkChanged(int size);
    int IsChanged(int size) const;
    int AreAllChanged() const;
    int GetSizeSlotCount() const { return static_cast<int>(m_changed.size()); }

    void SetNumber(int number) { m_nNumber = number; }
    int GetNumber() const { return m_nNumber; }
    void SetUsed(int used) { m_bUsed = used; }
    int IsUsed() const { return m_bUsed; }

    void AddDependantElement(CGDPPrimitive* element);
    void AddDependantRecord(CGLengthRecord* record);
    void ClearDependants() { m_dependants.RemoveAll(); }
    void ClearDependants2() { m_dependants2.RemoveAll(); }
    void ClearDependants3() { m_dependants3.RemoveAll(); }
    void GetDependants(CGDPPrimitiveList* list) const;
    void GetDependants2(CGLengthRecordList* list) const;
    void GetDependants3(CGPPrimitiveList* list) const;

protected:
    // Raises the change counter of the style the element belongs to (if any).
    void NoteStyleChange() const;
    // Clears the changed mark of one size: only a kind that has rebuilt that
    // size's derived data may do so.
    void ClearChanged(int size);
    // Looks up a stored element number in the owner (style or piece) while the
    // owner resolves references; NULL for -1 or out of range.
    CGDPPrimitive* OwnerElementAt(int number) const;
    // Appends a new element to the owner's list through the owner check.
    void AddToOwner(CGDPPrimitive* element) const;

private:
    CGStyle* m_pOwnerStyle = nullptr;
    CGPattern* m_pOwnerPattern = nullptr;
    int m_nKind;
    COLORREF m_crColor;
    int m_bVisible;
    // A byte a size: every design element of every undo snapshot holds one.
    std::vector<unsigned char> m_changed;
    int m_nNumber = 0;
    int m_bUsed = 0;
    CGDPPrimitiveList m_dependants;
    CGLengthRecordList m_dependants2;
    CGPPrimitiveList m_dependants3;
};
