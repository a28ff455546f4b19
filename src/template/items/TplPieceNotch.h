// CTplPieceNotch: a notch on the outline of a template piece, placed along
// the outline from one or two drafting points, pointing into the piece along
// the corner's bisector (or square to a straight stretch) turned by a stored
// angle, one six-point shape per size on the seam line and one carried onto
// the cut line.
#pragma once

#include "template/pieces/TplPieceItem.h"

#include "geometry/OutlineVertex.h"
#include "platform/Lists.h"

#include <vector>

class CTplPoint;

class CTplNotchShape {
public:
    CTplNotchShape() = default;
    CTplNotchShape(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int x5, int y5)
        : points{{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}, {x5, y5}} {}
    // Base and tip; the four corners follow from them and the width.
    CTplNotchShape(CPoint base, CPoint tip, int width);
    void GetPoints(CPoint& p0, CPoint& p1, CPoint& p2, CPoint& p3, CPoint& p4, CPoint& p5) const;
    void Assign(const CTplNotchShape& other) { *this = other; }
    // (min x, min y, max x + 1, max y + 1) over the six points.
    CRect GetBounds() const;
    void Move(CPoint by);
    bool operator==(const CTplNotchShape&) const = default;

    // Base, tip, base right, base left, tip left, tip right.
    CPoint points[6];
};

class CTplPieceNotch : public CTplPieceItem {
public:
    explicit CTplPieceNotch(CTplPiece* piece);
    ~CTplPieceNotch() override;

    // What the conversion reads, in its order.
    struct CParams {
        CTplPoint* pointA = nullptr;
        CTplPoint* pointB = nullptr;
        double ratio = 0.0;
        int distance = 0, placementMode = 0, notchType = 1, depth = 0, width = 0;
        double angle = 0.0;
        int option1 = 0, option2 = 0, option3 = 0, option4 = 0, option5 = 0;
    };
    void GetParams(CParams& out) const;
    // Every size dirty afterwards.
    void SetParams(const CParams& in);
    BOOL GetShape(int size, CTplNotchShape& out);
    // 0 when the piece has no outer outline.
    BOOL GetOuterShape(int size, CTplNotchShape& out);
    // The knife pass: the notch on the outermost line, with the knife only.
    void CutPlot(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement);
    // Type 13: the base with the options, the tip with the type, the width
    // and angle, the base again.
    int GetOutlineVertices(double, double, int& typeCode, CVertexList& out);
    // One shape on a device with a notch type.
    static void DrawShape(CDC* dc, const CViewTransform& view, const CTplNotchShape& shape, int type);
    static void PlotShape(CPlotJob* job, const CViewTransform& view, const CTplNotchShape& shape, int type);

    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    void GetElements(std::vector<CTplElement*>& out) const override;
    BOOL RefersTo(const CTplElement* e) const override;
    void ReplaceElement(CTplElement* oldElement, CTplElement* newElement) override;
    BOOL Recompute(int size) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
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
    // The base point on the outline by the placement mode; 0 when it cannot
    // be placed.
    int PlaceBase(int size, const CPointList& outline, CPoint& base) const;
    CPoint TipFrom(const CPointList& outline, CPoint base) const;
    // The shape moved along its line onto the outer outline; 0 when it meets
    // it nowhere that fits.
    int MoveOntoOuter(int size, CTplNotchShape& shape) const;
    // The drafted and outer shapes (both asked); 0 when either fails.
    int OutputShapes(int size, CTplNotchShape& drafted, CTplNotchShape& outer);
    int OuterType() const;

    CTplPoint* m_pPointA = nullptr;
    CTplPoint* m_pPointB = nullptr;
    double m_dRatio = 0.0;
    int m_nDistance = 0;
    int m_nPlacementMode = 0;
    int m_nNotchType = 1;
    int m_nDepth = 0;
    int m_nWidth = 0;
    double m_dAngle = 0.0;  // degrees
    int m_nOption1 = 0;
    int m_nOption2 = 0;
    int m_nOption3 = 0;
    int m_nOption4 = 0;
    int m_nOption5 = 0;
    std::vector<CTplNotchShape> m_aShapes;
    std::vector<CTplNotchShape> m_aOuterShapes;
};
