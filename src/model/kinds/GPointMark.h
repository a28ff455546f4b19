// CGPointMark: a design point of a piece shown as a marked point (kind 256):
// a filled dot on screen, the point-marker symbol on paper, picked by its
// distance. It owns nothing but the reference to its point.
#pragma once

#include "model/piece/GPPrimitive.h"

class CGDPPoint;

// Ownership: the point belongs to the piece's design elements. A mark whose
// point did not resolve (a damaged file) is kept, bounds nothing, draws,
// plots and hits nothing, and is written with the index -1.
class CGPointMark : public CGPPrimitive {
public:
    explicit CGPointMark(CGPattern* piece) : CGPPrimitive(PK_POINT_MARK, piece) {}
    static CGPointMark* CGPointMarkWithPoint(CGPattern* piece, CGDPPoint* point);

    // Marks every size changed.
    void SetPoint(CGDPPoint* point);
    CGDPPoint* GetPoint() const { return m_pPoint; }

    // The bounds of a size: the point's position, two units wide, one high.
    void Rebuild(int size) override;
    // Hits strictly closer than the tolerance.
    int HitTestEx(int size, int x, int y, double tol, CGDPPrimitive** first, CGDPPrimitive** second, CPoint* hit,
                  double* distance) override;
    int HitTestPoint(int size, int x, int y, double tol, CGDPPrimitive** element, double* distance) override;
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    // The point's own pick; the point comes back as both elements.
    int PickPoint(int size, int x, int y, double tol, CGDPPrimitive** line, CGDPPrimitive** point,
                  double* distance) override;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    void GetElements(CGDPPrimitiveList* list) override;
    int UsesElement(const CGDPPrimitive* element) override;
    // On a symmetric piece a second dot (on paper a second symbol, while
    // g_PlotSymmetricWhole is set) stands at the mirror image.
    void DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    void PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    // Kind, x, y, 0; mirrored about the piece's axis when asked.
    int StoreSize(int size, CArchive& ar, int mirrored) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    CGPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    void ResolveRefs() override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    // The point's position in the size; false without a point or that size.
    bool PositionIn(int size, CPoint* p) const;
    // The position and, on a symmetric piece, its mirror image, both turned by
    // the placement; the count of positions written.
    int PlacedPositions(int size, const CPlacement& placement, CPoint out[2]) const;

    CGDPPoint* m_pPoint = nullptr;
    int m_nPointIndex = -1;  // read or copied, until ResolveRefs
};

// Adds the point mark's row to the primitive factory (kind 256).
void RegisterPointMarkKind();
