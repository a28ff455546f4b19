// CGButtonHole: the buttonholes of a piece (kind 1024), placed like the drill
// hole's row (CGHoleRow) with a buttonhole shape (CGButtonHoleAttr) at every
// position, turned by its angle and, on request, with the anchor line.
#pragma once

#include "model/kinds/GDrillHole.h"

#include <vector>

// The user's shape (type 0-8, angle in degrees, five dimensions in model
// units) and, once placed, its position P0 and shape points P1-P9.
// A shape whose dimensions leave the geometry's domain (an arc's cosine or
// sine outside [-1, 1], d1 = d2 for types 1 and 3, a rectangle corner inside
// the eye for type 2, no eye radius for types 4 and 5) or whose angle is no
// number is placed like a type outside 0-8: every point at the position,
// nothing drawn and nothing hit. Its values are kept.
class CGButtonHoleAttr {
public:
    CGButtonHoleAttr() = default;
    CGButtonHoleAttr(int type, double angle, int d1, int d2, int d3, int d4, int d5) {
        SetValues(type, angle, d1, d2, d3, d4, d5);
    }
    void SetValues(int type, double angle, int d1, int d2, int d3, int d4, int d5);
    // Every member in declaration order; the points array takes ten points.
    void GetAll(int* type, double* angle, int* d1, int* d2, int* d3, int* d4, int* d5, CPoint* points,
                int* stale) const;
    void CopyFrom(const CGButtonHoleAttr& other) { *this = other; }
    CPoint GetPosition() const { return m_Points[0]; }
    bool operator==(const CGButtonHoleAttr&) const = default;

    // Places the shape at (x, y).
    void ComputeShape(int x, int y);
    // The placed shape's rectangle, its eyes and circles included.
    CRect GetBounds() const;
    // 1 with the distance when a line or circle of the placed shape lies
    // within the tolerance.
    int HitTest(int x, int y, double tol, double* distance) const;
    // The placed shape turned by the placement, and with mirror set also its
    // image about the line a x + b y + c = 0 (in placed coordinates).
    void DrawSymbol(CDC* dc, COLORREF colour, const CPlacement& placement, const CViewTransform& view, int mirror,
                    double a, double b, double c) const;
    // The same on paper in the pen the caller selected.
    void PlotSymbol(CPlotJob* job, const CPlacement& placement, const CViewTransform& view, int mirror, double a,
                    double b, double c) const;
    // The drawn parts in drawing order: arcs and circles (each closed on its
    // first point), then the straight parts.
    std::vector<CPointList> Outline() const;
    // False for a type outside 0-8 and for dimensions outside the domain.
    bool HasShape() const;

    // Type, angle and d1-d5: 32 bytes.
    int Store(CArchive& ar) const;
    int Load(CArchive& ar);
    // P1-P9, plain or mirrored about the line a x + b y + c = 0.
    int StorePoints(CArchive& ar) const;
    int StoreMirroredPoints(CArchive& ar, double a, double b, double c) const;

    int m_nType = 0;
    double m_dAngle = 0.0;
    int m_nD1 = 1000;
    int m_nD2 = 600;
    int m_nD3 = 0;
    int m_nD4 = 0;
    int m_nD5 = 0;
    CPoint m_Points[10];
    int m_bPointsStale = 1;

private:
    void ShapeInOwnFrame(CPoint* p) const;
};
using CGButtonHoleAttrList = CList<CGButtonHoleAttr>;

class CGButtonHole : public CGHoleRow {
public:
    explicit CGButtonHole(CGPattern* piece);
    CGButtonHole(CGPattern* piece, CGDPPoint* anchor, const CGButtonHoleAttr& attributes);
    CGButtonHole(CGPattern* piece, CGDPPrimitive* line, const std::vector<int>& counts, CGDPPoint* start,
                 int direction, const std::vector<int>& firstDistances, const std::vector<std::vector<int>>& gaps,
                 const CGButtonHoleAttr& attributes);
    CGButtonHole(CGPattern* piece, CGDPPrimitive* line, const std::vector<int>& counts, CGDPPoint* first,
                 const std::vector<int>& firstDistances, CGDPPoint* last, const std::vector<int>& lastDistances,
                 int showFirst, int showLast, int groupSize, const std::vector<int>& groupSpacings,
                 const CGButtonHoleAttr& attributes);

    CGButtonHoleAttr GetAttributes() const { return m_Attributes; }
    // Marks every size changed; the angle-follows-line flag stays.
    void SetAttributes(const CGButtonHoleAttr& attributes);
    int GetExtraValue() const { return m_bAngleFollowsLine; }
    void SetExtraValue(int follows);
    // The buttonholes cached for the size; a size marked changed is not rebuilt.
    int GetHoleCount(int size) const;
    // The placed buttonholes of the size in placement order; a size marked
    // changed is rebuilt first. Returns 1.
    int GetHoles(int size, CGButtonHoleAttrList* out);
    // 0 when the size has no i-th buttonhole.
    int GetHoleAttributes(int size, int index, CGButtonHoleAttr* out);

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void Rebuild(int size) override;
    // The query point itself is the hit point.
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    void DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    void PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    int StoreSize(int size, CArchive& ar, int mirrored) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    CGPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    void Scale(double factor) override;

protected:
    // For Rebuild: a size's placed buttonholes and their bounds.
    void SetSizeHoles(int size, const CGButtonHoleAttrList& holes, const CRect& bounds);

private:
    bool HasHoleSize(int size) const { return size >= 0 && size < static_cast<int>(m_Placed.size()); }

    CGButtonHoleAttr m_Attributes;
    int m_bAngleFollowsLine = 0;
    std::vector<CGButtonHoleAttrList> m_Placed;
};

// The factory row of kind 1024.
void RegisterButtonholeKind();
