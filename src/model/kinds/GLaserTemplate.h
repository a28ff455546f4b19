// CGLaserTemplate: a slot of a given width that the cutter cuts along a path
// of a piece (kind 0x40000). The path is a chain of curve ranges, lengthened
// straight on at either end; on a piece with a symmetry axis it joins its
// mirror image when it starts or ends on the axis, else the mirror is a
// second slot. The outlines are built per size and drawn from a screen cache.
#pragma once

#include "model/kinds/GCurveRange.h"

#include <vector>

// Invariant: every per-size array has one entry per size of the style.
// Ownership: the ranges belong to the template; what they name to the piece.
class CGLaserTemplate : public CGRangePrimitive {
public:
    explicit CGLaserTemplate(CGPattern* piece);

    // Adopts the ranges (old ones not in the list are deleted), stores the
    // values and marks every size changed.
    void SetParams(const CGCurveRangeList& ranges, int width, int startExtension, int endExtension);
    void GetParams(CGCurveRangeList* ranges, int* width, int* startExtension, int* endExtension) const;
    // The slot outline of a size (not the mirrored one), rebuilt first when
    // the size is marked changed.
    void GetOutline(int size, CPointList* out);
    void GetMirroredOutline(int size, CPointList* out);
    // The path of a size, before the mirror and the extensions.
    void BuildPath(int size, CPointList* out) const;

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void Rebuild(int size) override;
    // On the outline within the tolerance; the inside of the slot is no hit.
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    void DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    // In the shadow colour on a shadow piece, else in the template colour.
    void Draw(CDC* dc, const CPlacement& placement, int size, const CViewTransform& view) override;
    void PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    int StoreSize(int size, CArchive& ar, int mirrored) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    CGPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    void Scale(double factor) override;

private:
    std::size_t Slot(int size) const { return static_cast<std::size_t>(size); }
    // The slot around one path: offset by half the width to each side.
    void SlotAround(CPointList& path, CPointList* out) const;

    int m_nWidth = 0;
    int m_nStartExtension = 0;
    int m_nEndExtension = 0;
    std::vector<CPointList> m_Outlines;
    std::vector<CPointList> m_MirroredOutlines;
    std::vector<CDPointList> m_ScreenOutlines;
    std::vector<CDPointList> m_ScreenMirroredOutlines;
};

// The factory row of kind 0x40000.
void RegisterLaserTemplateKind();
