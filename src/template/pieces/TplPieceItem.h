// CTplPieceItem: what every item of a template piece has (its piece, its kind
// bit and one dirty flag per size) and the operations through which the piece
// and the style treat all items alike. Geometry is worked out lazily per size:
// a size's cache is valid while its flag is 0.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

class CArchive;
class CPlacement;
class CViewTransform;
class CDC;
class CPlotJob;
class CTplDimension;
class CTplElement;
class CTplMeasure;
class CTplPiece;
class CTplStyle;

// A string as the flattened records hold it: an int32 byte count, then the
// bytes as stored (GB18030), without the class library's length prefix.
void WriteCountedString(CArchive& ar, const std::string& utf8);

class CTplPieceItem {
public:
    // The kind bits a template file stores in front of each item.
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

    CTplPieceItem(CTplPiece* piece, int kind);
    virtual ~CTplPieceItem() = default;
    CTplPieceItem(const CTplPieceItem&) = delete;
    CTplPieceItem& operator=(const CTplPieceItem&) = delete;

    int GetKind() const { return m_nKind; }
    CTplPiece* GetPiece() const { return m_pPiece; }
    CTplStyle* GetStyle() const;
    // Size -1: every size.
    void MarkDirty(int size);
    int IsDirty(int size) const;
    void RecomputeSizes(int size);
    int GetSizeSlots() const { return static_cast<int>(m_aDirty.size()); }

    virtual void RegisterStretches() {}
    virtual BOOL HitTestSegment(int, int, double, CTplElement**, CTplElement**, CPoint*, double*) { return 0; }
    virtual BOOL HitTestElement(int, int, double, CTplElement**, double*) { return 0; }
    virtual BOOL HitTest(int, int, double, double*) { return 0; }
    virtual void GetElements(std::vector<CTplElement*>& out) const { out.clear(); }
    virtual BOOL RefersTo(const CTplElement*) const { return 0; }
    virtual void ReplaceElement(CTplElement*, CTplElement*) {}
    virtual BOOL OnMeasureRemoved(CTplMeasure*) { return 0; }
    virtual BOOL OnMeasureChanged(CTplMeasure*) { return 0; }
    virtual BOOL OnDimensionRemoved(CTplDimension*) { return 0; }
    virtual BOOL OnDimensionChanged(CTplDimension*) { return 0; }
    virtual BOOL Recompute(int size);
    virtual void InsertSize(int index);
    virtual void RemoveSize(int index);
    virtual CRect GetBounds(int) { return CRect(0, 0, 1, 1); }
    virtual CRect GetRotatedBounds(int, double, double, double, double) { return CRect(0, 0, 1, 1); }
    // The view maps model units to the device; the placed forms turn each
    // point by the piece's placement first.
    virtual void Draw(int, CDC*, const CViewTransform&) {}
    virtual void Plot(int, CPlotJob*, const CViewTransform&) {}
    virtual void DrawPlaced(int, CDC*, const CViewTransform&, const CPlacement&) {}
    virtual void PlotPlaced(int, CPlotJob*, const CViewTransform&, const CPlacement&) {}
    virtual void DrawSelected(int, CDC*, const CViewTransform&) {}
    virtual void DrawInCurrentPen(int, CDC*, const CViewTransform&) {}
    // Reads the item's own record, after the kind and sub-kind the piece read.
    virtual BOOL Load(CArchive&) { return 0; }
    virtual BOOL StoreShape(int, CArchive&) { return 0; }
    // Kind and sub-kind first, then the record Load reads.
    virtual BOOL Store(CArchive&) { return 0; }
    virtual void CopyFrom(const CTplPieceItem&) {}
    virtual void MarkElementsUsed() {}
    virtual void RegisterWithElements() {}

private:
    CTplPiece* m_pPiece;
    int m_nKind;
    std::vector<int> m_aDirty;
};
