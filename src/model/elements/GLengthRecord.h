// CGLengthRecord and CGLengthItem: a named length comparison of a style, a list
// of lengths measured between two design points (straight, along a design line
// or along a piece curve), each added to or subtracted from the total.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <string>

class CArchive;
class CDC;
class CPlacement;
class CPlotJob;
class CViewTransform;
class CGStyle;
class CGPattern;
class CGDPPrimitive;
class CGPPrimitive;
class CGLengthRecord;

class CGLengthItem : public CObject {
public:
    enum : int { KIND_STRAIGHT = 1, KIND_LINE = 2, KIND_CURVE = 3 };

    CGLengthItem() = default;  // without a record; nothing in the program uses it
    explicit CGLengthItem(CGLengthRecord* record);
    CGLengthItem(CGLengthRecord* record, int sign, CGDPPrimitive* start, CGDPPrimitive* end);
    CGLengthItem(CGLengthRecord* record, int sign, CGDPPrimitive* start, CGDPPrimitive* end,
                 CGDPPrimitive* line);
    CGLengthItem(CGLengthRecord* record, int sign, CGDPPrimitive* start, CGDPPrimitive* end,
                 CGPPrimitive* curve);

    CGStyle* GetStyle() const;
    CGLengthRecord* GetRecord() const { return m_pRecord; }
    int GetSign() const { return m_nSign; }
    int GetKind() const { return m_nKind; }
    CGDPPrimitive* GetStart() const { return m_pStart; }
    CGDPPrimitive* GetEnd() const { return m_pEnd; }
    CGDPPrimitive* GetLine() const { return m_pLine; }
    CGPPrimitive* GetCurve() const { return m_pCurve; }
    // For the editing services that move an item onto other elements; the
    // item is marked changed.
    void SetEnds(CGDPPrimitive* start, CGDPPrimitive* end);
    void SetLine(CGDPPrimitive* line);

    // Signed length in model units in one size; 0 without both end points.
    int GetLength(int size) const;
    void GetLayout(double* textAngle, int* offset, CPoint* textOffset) const;
    void SetLayout(double textAngle, int offset, int dx, int dy);
    void MarkChanged() { m_bChanged = 1; }
    int IsChanged() const { return m_bChanged; }

    int UsesElement(const CGDPPrimitive* element) const;
    int UsesPrimitive(const CGPPrimitive* primitive) const;
    int BelongsToPattern(const CGPattern* piece) const;
    // The piece whose elements the item measures; NULL for the drafting area.
    CGPattern* OwnerPattern() const;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement);
    void ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive);
    void MarkElementsUsed();
    void RegisterWithElements();
    void Scale(double factor);

    int Load(CArchive& ar);
    int Store(CArchive& ar);
    void CopyFrom(const CGLengthItem& other);
    void ResolveRefs();
    int GetStoredCurveIndex() const { return m_nCurveIndex; }

    // ---- Display (LengthRecordDisplay.cpp, draw/LengthRecordDraw.cpp) ----
    // The dimension: a copy of the measured path in the base size moved
    // sideways by the offset (in two halves through a middle end when the path
    // bends back past its end), its extent, and the label box at its middle.
    // An item without its points or path, or whose path gives no direction
    // (ends that coincide), has no dimension. Clears the changed mark.
    void Recompute();
    // The label box corners about (x, y) plus the text offset, turned by the
    // text angle.
    void PlaceTextBox(int x, int y);
    // The label's size in model units, in the style font at ten pixels a
    // millimetre.
    CSize MeasureLabel() const;
    // The record's name, with ";n=" (n from 1) when the record has more items.
    std::string GetLabel() const;
    // The label and the record's total in the base size in the current unit.
    std::string GetDisplayText() const;
    // An item of a piece is drawn where the piece lies in the work area, and
    // not at all while the piece is not placed there.
    void Draw(CDC* dc, const CViewTransform& view);
    void DrawWithColor(CDC* dc, COLORREF colour, const CViewTransform& view);
    // Items of unplaced pieces are plotted too.
    void Plot(CPlotJob* job, const CViewTransform& view);
    // Label box and dimension where they lie in the work area; empty without
    // a dimension.
    CRect GetBounds();
    // Inside or on the label box (corners first, second, fourth, third), or
    // within tol of the dimension, both where they lie in the work area; an
    // item without a dimension never hits.
    int HitTestText(int x, int y);
    int HitTestLine(int x, int y, double tol, double* distance);

    // Display geometry in the base size, in the coordinates of the item's
    // owner (the drafting area or its piece).
    CPointList m_dimension;
    CRect m_rcExtent;
    CPoint m_textCorners[4];

private:
    // The piece of the start point, whose placement the item follows; NULL
    // for an item of the drafting area.
    const CGPattern* PlacingPiece() const;
    // Where the geometry lies in the work area: turned by that piece's
    // placement and moved by the style's view origin less its offset (Apply
    // and Invert); no turn and no offset for the drafting area.
    CPlacement WorkAreaPlacement() const;
    void ClearDisplay();
    void RecomputeIfChanged() {
        if (m_bChanged) Recompute();
    }
    struct CRefIndices {
        int piece, start, end, line, curve;
    };
    // File and copy form of the current references (-1 for none).
    CRefIndices CurrentIndices() const;
    void SetIndices(const CRefIndices& ix);

    CGLengthRecord* m_pRecord = nullptr;
    int m_nSign = 1;
    int m_nKind = KIND_STRAIGHT;
    CGDPPrimitive* m_pStart = nullptr;
    CGDPPrimitive* m_pEnd = nullptr;
    CGDPPrimitive* m_pLine = nullptr;
    CGPPrimitive* m_pCurve = nullptr;
    int m_nOffset = 0;
    double m_dTextAngle = 0.0;  // tenths of a degree
    CPoint m_ptTextOffset;
    int m_bChanged = 1;
    int m_nStartNumber = -1, m_nEndNumber = -1, m_nLineNumber = -1, m_nCurveIndex = -1,
        m_nPieceIndex = -1;
};

using CGLengthItemList = CList<CGLengthItem*>;

// Ownership: the record owns its items.
class CGLengthRecord : public CObject {
public:
    explicit CGLengthRecord(CGStyle* style);
    CGLengthRecord(CGStyle* style, const CGLengthItemList& items, std::string name);
    ~CGLengthRecord() override;
    CGLengthRecord(const CGLengthRecord&) = delete;
    CGLengthRecord& operator=(const CGLengthRecord&) = delete;

    CGStyle* GetStyle() const { return m_pStyle; }
    void SetStyle(CGStyle* style) { m_pStyle = style; }
    std::string GetName() const { return m_strName; }
    // The name is every item's label: they are laid out again.
    void SetName(const std::string& name);
    int IsShown() const { return m_bShown; }
    void SetShown(int shown) { m_bShown = shown; }

    void GetItems(CGLengthItemList* list) const;
    // Takes the current items out without deleting them; owns the given ones.
    void SetItems(const CGLengthItemList& list);
    int GetItemCount() const { return m_items.GetCount(); }
    int IndexOfItem(const CGLengthItem* item) const;
    int GetTotal(int size) const;
    int GetLength(int size) const { return GetTotal(size); }
    void Recalculate();

    int RefersToElement(const CGDPPrimitive* element) const;
    int RefersToPrimitive(const CGPPrimitive* primitive) const;
    int RefersToPattern(const CGPattern* piece) const;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement);
    void ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive);
    void OnPrimitiveChanged(const CGPPrimitive* primitive);
    void OnElementChanged(const CGDPPrimitive* element);
    void MarkElementsUsed();
    void RegisterWithElements();
    void Scale(double factor);
    // Union of the items' bounds; empty while the record is hidden.
    CRect GetBounds();
    // Nothing hits a hidden record. The label test hits as soon as one item's
    // does; the line test takes the first item in order within tol + 1.
    int HitTestText(int x, int y);
    int HitTestLine(int x, int y, double tol, double* distance);
    // Every item; nothing while the record is hidden.
    void Draw(CDC* dc, const CViewTransform& view);
    void DrawWithColor(CDC* dc, COLORREF colour, const CViewTransform& view);
    void Plot(CPlotJob* job, const CViewTransform& view);

    int Load(CArchive& ar);
    int Store(CArchive& ar);
    void CopyFrom(const CGLengthRecord& other);
    void ResolveRefs();

private:
    CGStyle* m_pStyle;
    std::string m_strName;
    COwnedList<CGLengthItem> m_items;
    int m_bShown = 1;
};
