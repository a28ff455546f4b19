// CTplPiece: one garment piece of a drafting template: its descriptive data
// (handed to the conversion into styles), an optional anchor point and the
// items (outline, grain line, texts, ...) that make it up, in file order. The
// style owns its pieces; a piece owns its items.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CDC;
class CPlacement;
class CPlotJob;
class CViewTransform;
class CTplDimension;
class CTplElement;
class CTplMeasure;
class CTplPieceAssistCurve;
class CTplPieceAssistLine;
class CTplPieceBorder;
class CTplLineCrossings;
class CTplPiecePointMark;
class CTplPieceItem;
class CTplPoint;
class CTplStyle;

// Why a piece record could not be read: an item kind this build has no class
// for yet (notYet 1), or a kind or sub-kind no template holds (notYet 0). No
// record length is stored, so the read cannot go on past either.
struct CTplPieceReadFailure {
    int item = 0;  // one-based within the piece
    int kind = 0;
    int subKind = 0;
    int notYet = 0;
};

class CTplPiece {
public:
    explicit CTplPiece(CTplStyle* style);
    virtual ~CTplPiece();
    CTplPiece(const CTplPiece&) = delete;
    CTplPiece& operator=(const CTplPiece&) = delete;

    std::string GetText1() const { return m_strText1; }
    void SetText1(const std::string& t) { m_strText1 = t; }
    std::string GetText2() const { return m_strText2; }
    void SetText2(const std::string& t) { m_strText2 = t; }
    std::string GetText3() const { return m_strText3; }
    void SetText3(const std::string& t) { m_strText3 = t; }
    int GetCount() const { return m_nCount; }
    void SetCount(int count) { m_nCount = count; }
    std::string GetMaterial() const { return m_strMaterial; }
    void SetMaterial(const std::string& m) { m_strMaterial = m; }
    void SetShrinkage(double x, double y) {
        m_dShrinkX = x;
        m_dShrinkY = y;
    }
    void GetShrinkage(double& x, double& y) const {
        x = m_dShrinkX;
        y = m_dShrinkY;
    }
    int GetPlaceFlags() const { return m_nPlaceFlags; }
    void SetPlaceFlags(int flags) { m_nPlaceFlags = flags; }
    int GetGrainDirection() const { return m_nGrainDirection; }
    void SetGrainDirection(int direction) { m_nGrainDirection = direction; }
    int GetFlipAllowed() const { return m_nFlipAllowed; }
    void SetFlipAllowed(int flag) { m_nFlipAllowed = flag; }
    int GetFoldMode() const { return m_nFoldMode; }
    void SetFoldMode(int mode) { m_nFoldMode = mode; }
    double GetMaxTilt() const { return m_dMaxTilt; }
    void SetMaxTilt(double degrees) { m_dMaxTilt = degrees; }
    int GetCutLoss() const { return m_nCutLoss; }
    void SetCutLoss(int loss) { m_nCutLoss = loss; }
    CTplPoint* GetAnchorElement() const { return m_pAnchor; }
    void SetAnchorElement(CTplPoint* anchor) { m_pAnchor = anchor; }
    int UsesAnchorElement(const CTplElement* e) const;
    CTplStyle* GetStyle() const { return m_pStyle; }
    void SetStyle(CTplStyle* style) { m_pStyle = style; }
    void SetPlacementOffset(int x, int y) {
        m_ptPlacement.x = x;
        m_ptPlacement.y = y;
    }
    void GetPlacementOffset(int& x, int& y) const {
        x = m_ptPlacement.x;
        y = m_ptPlacement.y;
    }
    double GetRotation() const { return m_dRotation; }
    void SetRotation(double radians);

    // Items in list order; positions are indices, -1 past either end.
    int GetFirstItemPosition() const { return m_lstItems.empty() ? -1 : 0; }
    CTplPieceItem* GetNextItem(int& position) const;
    CTplPieceItem* GetPrevItem(int& position) const;
    int GetItemCount() const { return static_cast<int>(m_lstItems.size()); }
    const std::vector<CTplPieceItem*>& Items() const { return m_lstItems; }
    // The piece takes the item.
    void AddItem(CTplPieceItem* item) { m_lstItems.push_back(item); }
    void AddItemHead(CTplPieceItem* item) { m_lstItems.insert(m_lstItems.begin(), item); }
    // Unlinks without deleting.
    void RemoveItem(CTplPieceItem* item);
    int ContainsItem(const CTplPieceItem* item) const;
    int FindItem(int kind, CTplPieceItem*& out) const;
    int FindNextItem(int kind, CTplPieceItem*& inOut) const;
    // The first point mark on the point; the first assistant line between
    // the two points in either order; the first assistant curve on the curve
    // from a to b (on an open curve also from b to a). Out none when there is
    // none (TplPieceMarks.cpp).
    int FindPointMark(const CTplElement* point, CTplPiecePointMark*& out) const;
    int FindAssistLine(const CTplElement* a, const CTplElement* b, CTplPieceAssistLine*& out) const;
    int FindAssistCurve(const CTplElement* curve, const CTplElement* a, const CTplElement* b,
                        CTplPieceAssistCurve*& out) const;

    // Forwarded to every item, in list order.
    void InsertSize(int index);
    void RemoveSize(int index);
    void MarkDirty(int size);
    void Recompute(int size);
    int RefersTo(const CTplElement* e) const;
    void GetElements(std::vector<CTplElement*>& out) const;
    void ReplaceElement(CTplElement* oldElement, CTplElement* newElement);
    int OnMeasureRemoved(CTplMeasure* m);
    int OnMeasureChanged(CTplMeasure* m);
    int OnDimensionRemoved(CTplDimension* d);
    int OnDimensionChanged(CTplDimension* d);
    void MarkElementsUsed();
    void RegisterWithElements();
    void RegisterStretches();
    // Per-size caches of the piece's own bounds (filled by the geometry).
    int GetCacheSlots() const { return static_cast<int>(m_aBoundsDirty.size()); }
    int IsBoundsDirty(int size) const;

    // ---- Geometry (TplPieceGeometry.cpp). The items of a size are shown
    // shifted by minus the anchor offset, so that the anchor of every size lies
    // where it lies in the base size.
    CPoint GetAnchorOffset(int size) const;
    // Cached per size until MarkDirty; grain lines, texts, point marks and
    // assistant lines and curves do not count.
    CRect GetBounds(int size);
    // The bounds as the piece lies turned in the work area.
    CRect GetPlacedBounds(int size);
    // The outline operations leave the list as it was without an outline item.
    void GetBorderPolyline(int size, CPointList& out) const;
    void GetOuterPolyline(int size, CPointList& out) const;
    // Without a copy (empty without an outline item), valid until the size's
    // outline is worked out again: for items that read it many times a size.
    const CPointList& BorderPolylineAt(int size) const;
    const CPointList& OuterPolylineAt(int size) const;
    // The same for meeting lines with (see CTplLineCrossings); nothing to
    // meet without an outline item or an outer outline.
    const CTplLineCrossings& SeamCrossings(int size) const;
    const CTplLineCrossings& OuterCrossings(int size) const;
    int HasOuterOutline() const;
    int IsOuterOffsetNegative() const;
    int HasMixedOffsets() const;
    // With darts and pleats folded in, in list order.
    void GetShapedOutline(int size, CPointList& out) const;
    void GetShapedOuterOutline(int size, CPointList& out) const;
    void GetPleatedOutline(int size, CPointList& out) const;
    int ContainsPoint(int size, int x, int y) const;
    double GetArea(int size, int useOuter) const;
    int GetPerimeter(int size, int useOuter) const;
    // Over the items whose kind shares a bit with the mask (-1 every item);
    // on equal distances the earlier item wins.
    int HitTestElement(int x, int y, double tolerance, int kindMask, CTplElement** element, CTplPieceItem** item,
                       double* distance) const;
    int HitTestSegment(int x, int y, double tolerance, int kindMask, CTplElement** first, CTplElement** second,
                       CTplPieceItem** item, CPoint* foot, double* distance) const;
    int HitTest(int x, int y, double tolerance, int kindMask, CTplPieceItem** item, double* distance) const;
    // The outline item's own hit test; 0 without one.
    int HitTestOutline(int x, int y, double tolerance, CTplElement** element, CTplElement** hit, CPoint* point,
                       double* distance) const;
    // The grain line across the piece's base-size outline in a direction,
    // made when the piece has none; every size gets the same two ends.
    void SetGrainAngle(double radians);
    void SetGrainLine(int x1, int y1, int x2, int y2);

    // ---- Output (TplPieceOutput.cpp). Items in list order, the outline
    // last; every item but grain lines and texts shifted by minus the anchor
    // offset. A printing context culls against the view's client rectangle.
    void Draw(int size, CDC* dc, const CViewTransform& view);
    void Plot(int size, CPlotJob* job, const CViewTransform& view);
    // Where the piece lies in the work area: turned about its base-size
    // centre by minus its rotation, moved by its placement offset.
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view);
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view);
    // The knife pass: notches and darts, then the cut line.
    void CutPlot(int size, CPlotJob* job, const CViewTransform& view);
    // Each dart's polygon filled (no anchor offset).
    void DrawDartFills(int size, CDC* dc, COLORREF fill, int style, float width, const CViewTransform& view);
    // A label template with &C, &M, &N, &O, &P, &S, &T, &U codes filled in.
    std::string ExpandLabelText(int size, const std::string& pattern) const;
    // The turn of the placed forms.
    CPlacement GetPlacedTurn();
    // A text (CR/LF lines) along the grain line, centred on its middle, above
    // (1) or below it, in the style's second font; shrunk to the line's length
    // but not under the minimum height. Nothing without a grain line.
    void DrawGrainText(int size, CDC* dc, const CViewTransform& view, const std::string& text, int above);
    void PlotGrainText(int size, CPlotJob* job, const CViewTransform& view, const std::string& text, int above);
    void DrawPlacedGrainText(int size, CDC* dc, const CViewTransform& view, const std::string& text, int above);
    void PlotPlacedGrainText(int size, CPlotJob* job, const CViewTransform& view, const std::string& text, int above);

    // Reads the piece record; cells(n) is asked before n items of per-size
    // data are made and may end the read by throwing. 0 with the failure filled
    // in when an item cannot be read; the items read before it are kept.
    int Load(CArchive& ar, const std::function<void(unsigned long long)>& cells = {},
             CTplPieceReadFailure* failure = nullptr);
    // The outline first, then every other item in list order.
    int Store(CArchive& ar) const;
    // The flattened form for other readers: the descriptive data, then per
    // size every item's shape and, with writeCutOutline, the other of the
    // seam and cut lines as an outline record.
    void StoreFlattened(CArchive& ar) const;
    void CopyFrom(const CTplPiece& other);

    // The item class of a kind and sub-kind; none for a kind or sub-kind no
    // template holds (known 0) or one not built yet (known 1).
    static CTplPieceItem* MakeItem(CTplPiece* piece, int kind, int subKind, int* known = nullptr);
    static int HasSubKind(int kind);

private:
    CTplPieceBorder* Border() const;

    std::string m_strText1;
    std::string m_strText2;
    std::string m_strText3;
    int m_nCount = 1;
    std::string m_strMaterial;
    double m_dShrinkX = 0.0;
    double m_dShrinkY = 0.0;
    int m_nPlaceFlags = 0;
    int m_nGrainDirection = 2;
    int m_nFlipAllowed = 0;
    int m_nFoldMode = 0;
    double m_dMaxTilt = 0.0;
    int m_nCutLoss = 0;
    CTplPoint* m_pAnchor = nullptr;
    CTplStyle* m_pStyle = nullptr;
    std::vector<CTplPieceItem*> m_lstItems;
    std::vector<CRect> m_aBoundsCache;
    std::vector<int> m_aBoundsDirty;
    std::vector<CRect> m_aPlacedCache;
    std::vector<int> m_aPlacedDirty;
    CPoint m_ptPlacement;
    double m_dRotation = 0.0;
};
