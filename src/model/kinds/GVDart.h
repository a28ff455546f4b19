// The V dart on a border (sub-kind 1): two leg points on the border, an apex
// and the design line of the first leg; the second leg is the first mirrored
// about the centre line. CGVDart (kind 64) may know its copy on the seam line,
// CGSeamLineVDart (0x10000) the dart it was made from.
#pragma once

#include "model/kinds/GDartPleat.h"
#include "model/kinds/GItemShape.h"

#include <vector>

// Everything a V dart is given.
struct CVDartParams {
    CGPCurve* border = nullptr;
    CGDPPoint* legStart = nullptr;
    CGDPPoint* legEnd = nullptr;
    CGDPPoint* apex = nullptr;
    CGDPLine* dartLine = nullptr;
    int drillDistance = 0;  // from the apex towards the middle of the mouth
};

// Invariant: one shape and one cut shape per size.
class CGVDartBase : public CShapedItem<CGBorderDart, CGVDartShape, true> {
public:
    // Marks every size changed.
    void SetParams(const CVDartParams& params);
    void GetParams(CVDartParams* params) const;
    CGDPLine* GetDartLine() const;
    // The border and the three points: the dart line may be absent, and a
    // dart written without one is read back so (a stored line number that
    // names nothing or a point is damage, as for any other slot).
    int HasRequiredRefs() const override;
    // No size is marked changed.
    void SetDrillDistance(int distance) { m_distances[0] = distance; }
    int GetDrillDistance() const { return m_distances[0]; }
    // Copies; a size marked changed is rebuilt first.

    void Rebuild(int size) override;
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    void FoldIntoBorder(int size, CPointList& border) override;
    int PassesSizeTest(int size) override;

protected:
    CGVDartBase(int kind, CGPattern* piece);
    void DrawSize(const CItemView& view, int size) override;
    void PlotSize(const CItemPlot& plot, int size) override;
    void GetFoldPoints(int size, CPoint* p1, CPoint* p2, CPoint* tip, CGDPLine** legLine) const override;

private:
    bool Points(int size, CPoint* p1, CPoint* p2, CPoint* apex) const;
    bool IsShown(const CGVDartShape& shape) const;

};

class CGSeamLineVDart;

class CGVDart : public CGVDartBase {
public:
    explicit CGVDart(CGPattern* piece) : CGVDartBase(PK_DART, piece) {}
    void SetSeamLinePartner(CGSeamLineVDart* partner);
    CGSeamLineVDart* GetSeamLinePartner() const;
};

class CGSeamLineVDart : public CGVDartBase {
public:
    explicit CGSeamLineVDart(CGPattern* piece) : CGVDartBase(PK_SEAM_LINE_DART, piece) {}
    // Marks every size changed.
    void SetSources(CGVDart* source, int flag);
    CGVDart* GetSource() const;
    int GetExchangeFlag() const { return m_link.flag; }
};
