// The darts wholly inside a piece (kind 64): the inner V dart (sub-kind 2), the
// diamond dart (8, a tapered dart whose mouth lies inside) and the inner
// tapered dart (16, pointed at both ends). Drawn as outlines with drill marks,
// plotted, picked, graded with the piece and stored; never folded.
#pragma once

#include "model/kinds/GDartPleat.h"
#include "model/kinds/GItemShape.h"

#include <vector>

// Everything an inner V dart is given.
struct CInnerVDartParams {
    CGDPPoint* legStart = nullptr;
    CGDPPoint* legEnd = nullptr;
    CGDPPoint* apex = nullptr;
    CGDPLine* dartLine = nullptr;  // the first leg, either way round
    int tipDrillDistance = 0;      // from the apex towards the mouth's middle
    int baseDrillDistance = 0;     // from each mouth end towards the other
};

class CGInnerVDart : public CShapedItem<CGInnerDart, CGVDartShape, false> {
public:
    explicit CGInnerVDart(CGPattern* piece);
    // Marks every size changed.
    void SetParams(const CInnerVDartParams& params);
    void GetParams(CInnerVDartParams* params) const;
    CGDPLine* GetLegLine() const;

    void Rebuild(int size) override;
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    int PassesSizeTest(int size) override;

protected:
    void DrawSize(const CItemView& view, int size) override;
    void PlotSize(const CItemPlot& plot, int size) override;

private:
    bool IsShown(const CGVDartShape& shape) const;
};

// Everything a diamond dart is given.
struct CDiamondDartParams {
    CGDPPoint* mouthStart = nullptr;  // P1
    CGDPPoint* mouthEnd = nullptr;    // P2
    CGDPPoint* waistPoint = nullptr;  // P3
    CGDPPoint* tipPoint = nullptr;    // P4
    CGDPLine* upperLine = nullptr;    // P1 to P3
    CGDPLine* lowerLine = nullptr;    // P3 to P4
    int tipDrillDistance = 0;
    int waistDrillDistance = 0;
    int baseDrillDistance = 0;
};

class CGDiamondDart : public CShapedItem<CGInnerDart, CGTaperedDartShape, false> {
public:
    explicit CGDiamondDart(CGPattern* piece);
    // Marks every size changed.
    void SetParams(const CDiamondDartParams& params);
    void GetParams(CDiamondDartParams* params) const;

    void Rebuild(int size) override;
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    int PassesSizeTest(int size) override;

protected:
    void DrawSize(const CItemView& view, int size) override;
    void PlotSize(const CItemPlot& plot, int size) override;

private:
    bool IsShown(const CGTaperedDartShape& shape) const;
};

// Everything an inner tapered dart is given.
struct CInnerTaperedDartParams {
    CGDPPoint* firstTip = nullptr;
    CGDPPoint* secondTip = nullptr;
    CGDPPoint* waistPoint = nullptr;
    CGDPLine* firstLine = nullptr;   // waist to first tip, either way round
    CGDPLine* secondLine = nullptr;  // waist to second tip, either way round
    int tipDrillDistance = 0;        // from each tip towards the other
    int waistDrillDistance = 0;      // from each waist point towards the other
};

class CGInnerTaperedDart : public CShapedItem<CGInnerDart, CGInnerDartShape, false> {
public:
    explicit CGInnerTaperedDart(CGPattern* piece);
    // Marks every size changed.
    void SetParams(const CInnerTaperedDartParams& params);
    void GetParams(CInnerTaperedDartParams* params) const;

    void Rebuild(int size) override;
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    int PassesSizeTest(int size) override;

protected:
    void DrawSize(const CItemView& view, int size) override;
    void PlotSize(const CItemPlot& plot, int size) override;

private:
    bool IsShown(const CGInnerDartShape& shape) const;
};
