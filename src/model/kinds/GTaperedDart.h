// The tapered dart on a border (sub-kind 4): its legs bend at a waist point, so
// the first leg is an upper line (mouth to waist) and a lower line (waist to
// tip); the second leg is the first mirrored about the centre line. Three
// drill holes: near the tip and inward from each waist point. CGTaperedDart
// (kind 64) may know its seam-line copy, CGSeamLineTaperedDart (0x10000) its
// source.
#pragma once

#include "model/kinds/GDartPleat.h"
#include "model/kinds/GItemShape.h"

#include <vector>

// Everything a tapered dart is given.
struct CTaperedDartParams {
    CGPCurve* border = nullptr;
    CGDPPoint* mouthStart = nullptr;  // P1
    CGDPPoint* mouthEnd = nullptr;    // P2
    CGDPPoint* waistPoint = nullptr;  // P3
    CGDPPoint* tipPoint = nullptr;    // P4
    CGDPLine* upperLine = nullptr;    // P1 to P3
    CGDPLine* lowerLine = nullptr;    // P3 to P4
    int tipDrillDistance = 0;
    int waistDrillDistance = 0;
};

// The plain shape of a tapered or diamond dart in a size from its points and
// lines: L1 from P1, L2 from the waist, their mirrors about the centre line.
CGTaperedDartShape BuildTaperedShape(int size, CGDPPoint* const points[4], CGDPLine* upper, CGDPLine* lower);

// Invariant: one shape and one cut shape per size.
class CGTaperedDartBase : public CShapedItem<CGBorderDart, CGTaperedDartShape, true> {
public:
    // Marks every size changed.
    void SetParams(const CTaperedDartParams& params);
    void GetParams(CTaperedDartParams* params) const;
    // No size is marked changed.
    void SetDrillDistances(int tip, int waist) {
        m_distances[0] = tip;
        m_distances[1] = waist;
    }
    void GetDrillDistances(int* tip, int* waist) const {
        *tip = m_distances[0];
        *waist = m_distances[1];
    }

    void Rebuild(int size) override;
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    void FoldIntoBorder(int size, CPointList& border) override;
    int PassesSizeTest(int size) override;

protected:
    CGTaperedDartBase(int kind, CGPattern* piece);
    void DrawSize(const CItemView& view, int size) override;
    void PlotSize(const CItemPlot& plot, int size) override;
    void GetFoldPoints(int size, CPoint* p1, CPoint* p2, CPoint* tip, CGDPLine** legLine) const override;

private:
    bool IsShown(const CGTaperedDartShape& shape) const;
    // The cut shape: each leg carried out to the seam outline, by its upper
    // part or, when that cannot reach it, by its lower part.
    CGTaperedDartShape CutShape(const CGTaperedDartShape& shape, const CPointList& seam) const;

};

class CGSeamLineTaperedDart;

class CGTaperedDart : public CGTaperedDartBase {
public:
    explicit CGTaperedDart(CGPattern* piece) : CGTaperedDartBase(PK_DART, piece) {}
    void SetSeamLinePartner(CGSeamLineTaperedDart* partner);
    CGSeamLineTaperedDart* GetSeamLinePartner() const;
};

class CGSeamLineTaperedDart : public CGTaperedDartBase {
public:
    explicit CGSeamLineTaperedDart(CGPattern* piece) : CGTaperedDartBase(PK_SEAM_LINE_DART, piece) {}
    // Marks every size changed.
    void SetSources(CGTaperedDart* source, int flag);
    CGTaperedDart* GetSource() const;
    int GetExchangeFlag() const { return m_link.flag; }
};

