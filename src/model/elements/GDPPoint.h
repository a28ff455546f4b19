// CGDPPoint: the graded point of the model, one absolute position per size of
// its style. Lines, piece primitives and nearly every tool read it through GetPos.
#pragma once

#include "model/elements/GDPPrimitive.h"

#include <vector>

// Invariant: one position per size of GetStyle(); the style (directly, or
// through the owning piece) keeps it with InsertSize and RemoveSize.
class CGDPPoint : public CGDPPrimitive {
public:
    CGDPPoint(CGStyle* owner, COLORREF colour, int visible);
    CGDPPoint(CGPattern* owner, COLORREF colour, int visible);

    // -1 sets every size; a size outside the range changes nothing. The changed
    // marks are the caller's: whoever moves a point marks it.
    void SetPos(int size, int x, int y);
    // A plain indexed read; 0 <= size < GetPosCount() is the caller's promise.
    CPoint GetPos(int size) const { return m_positions[static_cast<std::size_t>(size)]; }
    int GetPosCount() const { return static_cast<int>(m_positions.size()); }

    // A free number kept with the point: the grading bar keeps its axis angle in
    // degrees here, the AAMA/ASTM export its grade-rule number.
    void SetAttrValue(double value) { m_dAttrValue = value; }
    double GetAttrValue() const { return m_dAttrValue; }

    CRect GetBounds(int size) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    int HitTest(int x, int y, double radius, int size, CPoint* nearest, double* distance) override;
    int PickPoint(int x, int y, double radius, int size, CGDPPrimitive** element,
                  double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                    const CViewTransform& view) override;
    void DrawPlacedWithNodes(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                             const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void PrefetchStored(int stage) const override;
    void CopyFrom(const CGDPPrimitive* other) override;
    CGDPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    void Scale(double factor) override;

private:
    std::vector<CPoint> m_positions;
    double m_dAttrValue = 0.0;
};
