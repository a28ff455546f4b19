// The items of a template piece that show drafting elements: a point mark
// on a drafting point, an assistant line between two drafting points and an
// assistant curve, the stretch of a drafting curve between two of its points.
// Each has a palette colour (and the lines a line type) and follows its
// elements through the sizes. An item whose reference is missing refers to
// nothing and draws, plots and hits nothing.
#pragma once

#include "template/pieces/TplPieceItem.h"

#include "geometry/OutlineVertex.h"
#include "platform/Lists.h"

class CTplCurve;
class CTplPoint;

class CTplPiecePointMark : public CTplPieceItem {
public:
    CTplPiecePointMark(CTplPiece* piece, WORD color, CTplPoint* point = nullptr);

    void SetPoint(CTplPoint* point) { m_pPoint = point; }
    void GetPoint(CTplPoint*& point) const { point = m_pPoint; }
    void SetColor(WORD color) { m_nColor = color; }
    WORD GetColor() const { return m_nColor; }
    // Type 9 and the point twice, both tagged 0.
    int GetOutlineVertices(double tolerance, int& typeCode, CVertexList& out) const;

    void RegisterStretches() override;
    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    void GetElements(std::vector<CTplElement*>& out) const override;
    BOOL RefersTo(const CTplElement* e) const override;
    void ReplaceElement(CTplElement* oldElement, CTplElement* newElement) override;
    BOOL Recompute(int) override { return 1; }
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override;
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { DrawInCurrentPen(size, dc, view); }
    void DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) override;
    BOOL Load(CArchive& ar) override;
    BOOL StoreShape(int size, CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    void Dot(int size, CDC* dc, const CViewTransform& view, const CPlacement* placement, int coloured);
    void Star(int size, CPlotJob* job, const CViewTransform& view, const CPlacement* placement);

    CTplPoint* m_pPoint = nullptr;
    WORD m_nColor = 0;
};

class CTplPieceAssistLine : public CTplPieceItem {
public:
    CTplPieceAssistLine(CTplPiece* piece, WORD color, int lineType, CTplPoint* start = nullptr,
                        CTplPoint* end = nullptr);

    void SetPoints(CTplPoint* start, CTplPoint* end) {
        m_pStart = start;
        m_pEnd = end;
    }
    void GetParams(CTplPoint*& start, CTplPoint*& end) const {
        start = m_pStart;
        end = m_pEnd;
    }
    void SetColor(WORD color) { m_nColor = color; }
    WORD GetColor() const { return m_nColor; }
    void SetLineType(int lineType) { m_nLineType = lineType; }
    int GetLineType() const { return m_nLineType; }
    // Type 9 and the two ends, both tagged 0.
    int GetOutlineVertices(double tolerance, int& typeCode, CVertexList& out) const;

    void RegisterStretches() override;
    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    void GetElements(std::vector<CTplElement*>& out) const override;
    BOOL RefersTo(const CTplElement* e) const override;
    void ReplaceElement(CTplElement* oldElement, CTplElement* newElement) override;
    BOOL Recompute(int) override { return 1; }
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override;
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { DrawInCurrentPen(size, dc, view); }
    void DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) override;
    BOOL Load(CArchive& ar) override;
    BOOL StoreShape(int size, CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    int Ends(int size, CPoint& a, CPoint& b) const;
    template <class Device>
    void Stroke(int size, Device* device, const CViewTransform& view, const CPlacement* placement);

    CTplPoint* m_pStart = nullptr;
    CTplPoint* m_pEnd = nullptr;
    WORD m_nColor = 0;
    int m_nLineType = 0;
};

class CTplPieceAssistCurve : public CTplPieceItem {
public:
    CTplPieceAssistCurve(CTplPiece* piece, WORD color, int lineType);
    CTplPieceAssistCurve(CTplPiece* piece, WORD color, int lineType, CTplCurve* curve, CTplPoint* start,
                         CTplPoint* end);

    // Every size becomes stale.
    void SetRefs(CTplCurve* curve, CTplPoint* start, CTplPoint* end);
    void GetRefs(CTplCurve*& curve, CTplPoint*& start, CTplPoint*& end) const {
        curve = m_pCurve;
        start = m_pStart;
        end = m_pEnd;
    }
    void SetColor(WORD color) { m_nColor = color; }
    WORD GetColor() const { return m_nColor; }
    void SetLineType(int lineType) { m_nLineType = lineType; }
    int GetLineType() const { return m_nLineType; }
    // The stretch of the curve between the two points in the size (emptied
    // first; empty when a reference is missing); 1.
    int GetPolyline(int size, CPointList& out) const;
    // The stretch's key points in the base size: type 8 closed, 9 open.
    int GetOutlineVertices(double tolerance, int& typeCode, CVertexList& out) const;
    // The placed stretch DrawPlaced keeps for a size (test access).
    const CPointList* GetPlacedCache(int size) const;

    void RegisterStretches() override;
    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    void GetElements(std::vector<CTplElement*>& out) const override;
    BOOL RefersTo(const CTplElement* e) const override;
    void ReplaceElement(CTplElement* oldElement, CTplElement* newElement) override;
    // The flag of a size stays set until DrawPlaced rebuilds its cache.
    BOOL Recompute(int) override { return 1; }
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override;
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { DrawInCurrentPen(size, dc, view); }
    void DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) override;
    BOOL Load(CArchive& ar) override;
    BOOL StoreShape(int size, CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    // The open cut between the two points the bounds measure.
    void BoundsPart(int size, CPointList& out) const;
    void ResetCache();

    CTplCurve* m_pCurve = nullptr;
    CTplPoint* m_pStart = nullptr;
    CTplPoint* m_pEnd = nullptr;
    WORD m_nColor = 0;
    int m_nLineType = 0;
    std::vector<CPointList> m_aPlaced;
};
