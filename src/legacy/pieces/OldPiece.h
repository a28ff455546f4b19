// COldPiece: one pattern piece of an old-format style: its texts and values,
// an optional anchor point at which all sizes align, and the ordered list of
// its items (outline, grain line, holes, texts, marks...), which it owns. It
// forwards every whole-piece operation to its items and keeps per-size
// bounds. Load reads the record with all its items; an item record of a
// kind this version cannot read refuses the file (a record has no length, so
// nothing after it could be found).
#pragma once

#include "legacy/entities/OldElement.h"
#include "legacy/pieces/OldPieceItem.h"
#include "geometry/Placement.h"
#include "platform/ReadResult.h"

#include <functional>
#include <string>
#include <vector>

class COutlineIndex;
class COldStyle;
class COldPieceBorder;
class COldPieceGrainLine;

// Thrown by COldPiece::Load: the reader ends the read with this result and
// the open document stays as it was.
struct COldPieceRefusal {
    CReadResult result;
};

class COldPiece : public CObject {
public:
    explicit COldPiece(COldStyle* style);
    ~COldPiece() override;
    COldPiece(const COldPiece&) = delete;
    COldPiece& operator=(const COldPiece&) = delete;

    COldStyle* GetStyle() const { return m_pStyle; }
    void SetStyle(COldStyle* style) { m_pStyle = style; }
    int GetId() const { return m_nId; }
    void SetId(int id) { m_nId = id; }
    // Stored numbers 1-4: kept, copied and stored, never interpreted.
    int GetStoredNumber(int n) const { return n >= 1 && n <= 4 ? m_aNumbers[n - 1] : 0; }
    void SetStoredNumber(int n, int value) {
        if (n >= 1 && n <= 4) m_aNumbers[n - 1] = value;
    }
    int GetFlag159() const { return m_aNumbers[2]; }
    int GetFlag161() const { return m_aNumbers[3]; }
    void SetStoredFlags(int flag159, int flag161) {
        m_aNumbers[2] = flag159;
        m_aNumbers[3] = flag161;
    }
    double GetCachedArea() const { return m_dArea; }
    double GetCachedPerimeter() const { return m_dPerimeter; }
    int GetCachedItemCount() const { return m_nCachedItems; }
    void SetCachedValues(double area, double perimeter, int items) {
        m_dArea = area;
        m_dPerimeter = perimeter;
        m_nCachedItems = items;
    }

    void SetText1(const std::string& s) { m_strText[0] = s; }
    std::string GetText1() const { return m_strText[0]; }
    void SetText2(const std::string& s) { m_strText[1] = s; }
    std::string GetText2() const { return m_strText[1]; }
    void SetText3(const std::string& s) { m_strText[2] = s; }
    std::string GetText3() const { return m_strText[2]; }
    // One decimal count per material, separated by '@'.
    void SetCountText(const std::string& s) { m_strCount = s; }
    std::string GetCountText() const { return m_strCount; }
    // Material names separated by '@'; empty: one unnamed material.
    void SetMaterials(const std::string& s) { m_strMaterials = s; }
    std::string GetMaterials() const { return m_strMaterials; }
    void SetShrinkage(double x, double y) {
        m_dShrinkX = x;
        m_dShrinkY = y;
    }
    void GetShrinkage(double& x, double& y) const {
        x = m_dShrinkX;
        y = m_dShrinkY;
    }
    void SetAttr1(int v) { m_nAttr1 = v; }
    int GetAttr1() const { return m_nAttr1; }
    void SetAttr2(int v) { m_nAttr2 = v; }
    int GetAttr2() const { return m_nAttr2; }
    void SetAttr3(int v) { m_nAttr3 = v; }
    int GetAttr3() const { return m_nAttr3; }
    void SetAttr4(int v) { m_nAttr4 = v; }
    int GetAttr4() const { return m_nAttr4; }
    void SetAttr5(double v) { m_dAttr5 = v; }
    double GetAttr5() const { return m_dAttr5; }
    void SetAttr6(int v) { m_nAttr6 = v; }
    int GetAttr6() const { return m_nAttr6; }
    void SetAnchorElement(COldElement* e) { m_pAnchor = e; }
    COldElement* GetAnchorElement() const { return m_pAnchor; }
    int UsesAnchorElement(const COldElement* e) const { return m_pAnchor && m_pAnchor == e ? 1 : 0; }
    void SetPlacementOffset(CPoint p) { m_ptPlacement = p; }
    CPoint GetPlacementOffset() const { return m_ptPlacement; }
    void SetRotation(double radians);
    double GetRotation() const { return m_dRotation; }

    // ---- Items, in stored order.
    POSITION GetFirstItemPosition() const { return m_lstItems.GetHeadPosition(); }
    COldPieceItem* GetNextItem(POSITION& pos) const { return m_lstItems.GetNext(pos); }
    COldPieceItem* GetPrevItem(POSITION& pos) const { return m_lstItems.GetPrev(pos); }
    int GetItemCount() const { return m_lstItems.GetCount(); }
    // An item whose id is 0 gets a fresh id from the style.
    void AddItem(COldPieceItem* item);
    void AddItemHead(COldPieceItem* item);
    // Unlinks without deleting.
    void RemoveItem(COldPieceItem* item);
    // Unlinks and deletes the item, then hands back its hidden points.
    void DeleteItem(COldPieceItem* item);
    // Each point once, when it is hidden, still in the style and used by
    // nothing else (an element, a dimension, another piece, an item of this
    // one) goes from the style; nothing while the style is being cleared.
    void HandBackHiddenPoints(const std::vector<COldPoint*>& points) const;
    int HasItem(const COldPieceItem* item) const { return m_lstItems.Find(const_cast<COldPieceItem*>(item)) ? 1 : 0; }
    // The first item of the kind: 1 when found, else 0 and out untouched.
    int FindItem(int kind, COldPieceItem*& out) const;
    // The next item of the kind after out: 1 when found.
    int FindNextItem(int kind, COldPieceItem*& out) const;

    // The point mark that shows the point: 1 when found, else out null.
    int FindPointMark(const COldElement* point, COldPieceItem*& out) const;
    // The assistant line between a and b in either order.
    int FindAssistLine(const COldElement* a, const COldElement* b, COldPieceItem*& out) const;
    // The assistant curve on the curve from a to b: in that order on a closed
    // curve, either order on an open one.
    int FindAssistCurve(const COldElement* curve, const COldElement* a, const COldElement* b,
                        COldPieceItem*& out) const;

    // ---- Whole-piece operations, forwarded to the items.
    void MarkUsedSpans();
    virtual int UsesElement(const COldElement* e) const;
    // Each element once, in first-occurrence order, then the anchor.
    void GetElements(std::vector<COldElement*>& out) const;
    virtual void ReplaceElement(COldElement* oldElement, COldElement* newElement);
    // An element that is being deleted: the anchor and the items' references
    // to it become none.
    virtual void ForgetElement(const COldElement* e);
    // Measurements and dimensions by their row index in the style.
    virtual void FreezeMeasure(int index);
    virtual void MeasureChanged(int index);
    virtual void FreezeDimension(int index);
    virtual void DimensionChanged(int index);
    void Recompute(int size);
    // Items and both bounds caches; clears area, perimeter and item count.
    void MarkDirty(int size);
    // The items alone.
    void MarkItemsDirty(int size);
    // The bounds cache of the size is stale (-1: of any size).
    int IsDirty(int size) const;
    void ClearDirty(int size);
    void InsertSize(int index);
    void RemoveSize(int index);
    virtual void MarkReferencesUsed();
    virtual void RegisterWithReferences();
    // Among the items of a kind in the mask (-1 all) that hit, the nearest
    // (strictly nearer wins, so the first of equals); the reference drill is
    // never picked.
    int HitTest(CPoint p, double tolerance, int mask, COldPieceItem** item, double* distance) const;
    int HitTestElement(CPoint p, double tolerance, int mask, COldElement** element, COldPieceItem** item,
                       double* distance) const;
    int HitTestSegment(CPoint p, double tolerance, int mask, COldElement** first, COldElement** second,
                       COldPieceItem** item, CPoint* foot, double* distance) const;

    // ---- Geometry.
    // The anchor's place in the size less its place in the base size.
    CPoint GetAnchorOffset(int size) const;
    // Union of the items' bounds (grain lines, texts, point marks and
    // assistant items left out), each less the anchor offset; cached.
    virtual CRect GetBounds(int size) const;
    CRect GetRotatedBounds(int size) const;
    // The border's outline of the size (nothing without a border item).
    void GetBorderPolyline(int size, CPointList& out) const;
    // The same without a copy, valid until the border's size is dirty again.
    const CPointList& BorderPolylineAt(int size) const;
    // That outline's index (an empty one without a border), as valid.
    const COutlineIndex& BorderIndexAt(int size) const;
    // This model keeps no outer outline.
    int HasOuterOutline() const { return 0; }
    void GetOuterPolyline(int, CPointList& out) const { out.RemoveAll(); }
    // The outline with every dart and pleat folded in, in item order.
    void GetFoldedBorder(int size, CPointList& out) const;
    void GetFoldedOuter(int, CPointList& out) const { out.RemoveAll(); }
    // The outline with only the pleats folded in.
    void GetBorderWithPleats(int size, CPointList& out) const;
    // Of the folded outline: the absolute area, the closed length rounded.
    double GetArea(int size, int outer) const;
    int GetPerimeter(int size, int outer) const;
    int ContainsPoint(int size, int x, int y) const;
    int HitTestBorder(CPoint p, double tolerance, COldElement** first, COldElement** second, CPoint* foot,
                      double* distance) const;
    int IsOuterOffsetNegative() const;
    int HasMixedOuterOffsets() const;
    // The grain line of every size along the direction a to b, through the
    // middle of the base-size bounds, across 0.6 of the folded outline's
    // chord (at least 10 x the scale); made when the piece has none. Without
    // a direction (a == b) it runs along x.
    void PlaceGrainLine(CPoint a, CPoint b);
    // The same at an angle (radians) from the bounds' corner (left, bottom).
    void PlaceGrainLineAtAngle(double angle);
    // p turned by minus the rotation about the centre of the base-size bounds.
    CPoint TurnIntoPlacement(CPoint p) const;
    // That turn (no offset).
    CPlacement GetTurn() const;
    // The bounds a test arranges pieces by (every size, cached).
    void SetBounds(const CRect& r);

    // ---- Reading, copying, text.
    // Reads the record with all its items; throws COldPieceRefusal for an
    // item it cannot read (the archive's exception for a short record).
    virtual int Load(CArchive& ar);
    // chargeCells(n) is told the item count before any item is made (the
    // reader charges sizes x items against its cell limits).
    int Load(CArchive& ar, const std::function<void(int)>& chargeCells);
    // The record in the newest layout: the first border, then every other
    // item in list order, counted as written.
    int Store(CArchive& ar) const;
    virtual void CopyFrom(const COldPiece& other);
    // &S size name, &P &C piece texts 1-2, &O &T &U style texts, &D date,
    // &M &N materials and counts (once), &R nothing.
    std::string FormatLabel(int size, const std::string& pattern) const;
    // Today's date for &D (year, month, day); tests set a fixed one.
    static void SetDateSource(std::function<void(int&, int&, int&)> source);

    // ---- Output: every item but the border at the anchor offset (grain
    // lines and texts at the origin), the border last.
    int Plot(int size, CPlotJob* job, const CViewTransform& view) const;
    void Draw(int size, CDC* dc, const CViewTransform& view) const;
    // The same walk at the piece's place in the work area: the origin less
    // the placement offset, the anchor offset taken in the turned piece.
    // Placed plotting asks the border, notches, darts and pleats only.
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view) const;
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view) const;
    // The anchor's offset from the base size, both places turned by minus
    // the rotation about the middle of the base-size bounds.
    CPoint GetPlacedAnchorOffset(int size) const;

private:
    static std::function<void(int&, int&, int&)>& DateSourceRef();
    template <class Hit, class Keep>
    int Nearest(int mask, COldPieceItem** item, double* distance, Hit&& hit, Keep&& keep) const;
    template <class Emit>
    COldPieceItem* EmitItems(const CViewTransform& view, CPoint offset, Emit&& emit) const;
    template <class Emit>
    COldPieceItem* EmitItems(int size, const CViewTransform& view, Emit&& emit) const;
    template <class Emit>
    void EmitPlaced(int size, const CViewTransform& view, Emit&& emit) const;
    void ReadItems(CArchive& ar, int count);
    void AddReferenceDrill();
    COldPieceGrainLine* GrainLine() const;
    COldPieceBorder* Border() const;

    COldStyle* m_pStyle;
    int m_nId = 0;
    double m_dArea = 0.0;
    double m_dPerimeter = 0.0;
    int m_nCachedItems = 0;
    int m_aNumbers[4] = {0, 0, 1, 1};
    std::string m_strCount = "1";
    std::string m_strText[3];
    std::string m_strMaterials;
    double m_dShrinkX = 0.0;
    double m_dShrinkY = 0.0;
    int m_nAttr1 = 0;
    int m_nAttr2 = 1;
    int m_nAttr3 = 0;
    int m_nAttr4 = 0;
    double m_dAttr5 = 0.0;
    int m_nAttr6 = 0;
    COldElement* m_pAnchor = nullptr;
    CList<COldPieceItem*> m_lstItems;
    mutable std::vector<CRect> m_aBounds;
    mutable std::vector<int> m_aBoundsDirty;
    mutable std::vector<CRect> m_aRotBounds;
    mutable std::vector<int> m_aRotDirty;
    CPoint m_ptPlacement;
    double m_dRotation = 0.0;
};

// A new empty item of the class the kind and sub-kind name, or null when
// this version builds no such class.
COldPieceItem* NewOldPieceItem(COldPiece* piece, int kind, int subKind);
