// CTplPieceDrill: a drill hole of a template piece on a drafting point. Its
// symbol, radius, rectangle, angle and cutter values are the same in every
// size; only its place follows the point. An item whose point is missing
// refers to nothing and draws, plots and hits nothing.
#pragma once

#include "template/pieces/TplPieceItem.h"

#include "geometry/OutlineVertex.h"

class CTplPoint;

// The fixed values of a hole. Symbols: 0 circle, 1 cross, 2 circle with a
// cross, 3 that with four outer ticks, 4 a turned rectangle; others show nothing.
struct CTplDrillValues {
    int symbol = 0;
    int markParam = 0;
    int number = 0;
    int matchX = 0;
    int matchY = 0;
    int radius = 0;   // model units, symbols 0-3
    int width = 0;    // model units, symbol 4
    int height = 0;
    double angle = 0.0;  // degrees, symbol 4

    bool operator==(const CTplDrillValues&) const = default;
};

class CTplPieceDrill : public CTplPieceItem {
public:
    // The rectangle from the settings; the record or a copy fills the rest.
    explicit CTplPieceDrill(CTplPiece* piece);
    CTplPieceDrill(CTplPiece* piece, CTplPoint* point, const CTplDrillValues& values);

    void SetParams(CTplPoint* point, const CTplDrillValues& values) {
        m_pPoint = point;
        m_values = values;
    }
    void SetValues(const CTplDrillValues& values) { m_values = values; }
    void GetParams(CTplPoint*& point, CTplDrillValues& values) const {
        point = m_pPoint;
        values = m_values;
    }
    // 0 when the point has no position in the size.
    int GetParamsAt(int size, CPoint& position, CTplDrillValues& values) const;
    void GetPoint(CTplPoint*& point) const { point = m_pPoint; }
    // Type 2 and three vertices (the place, radius and angle, the rectangle)
    // tagged with the symbol, cutter value, match flags and number.
    int GetOutlineVertices(double tolerance, int& typeCode, CVertexList& out) const;

    BOOL HitTestElement(int x, int y, double tolerance, CTplElement** element, double* distance) override;
    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    void GetElements(std::vector<CTplElement*>& out) const override;
    BOOL RefersTo(const CTplElement* e) const override;
    void ReplaceElement(CTplElement* oldElement, CTplElement* newElement) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override;
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    BOOL Load(CArchive& ar) override;
    BOOL StoreShape(int size, CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    template <class Device>
    void Emit(int size, Device* device, const CViewTransform& view, const CPlacement* placement) const;

    CTplPoint* m_pPoint = nullptr;
    CTplDrillValues m_values;
};
