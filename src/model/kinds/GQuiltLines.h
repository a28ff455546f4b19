// CGQuiltLines: quilting of a piece (kind 4096) - parallel stitch lines, in
// one family or two crossing ones, straight (up to three lines with solid and
// dashed pens) or patterned (wave, zigzag, battlement, scallop), filling the
// region bounded by a closed chain of curve ranges. The lines are built per
// size from that size's geometry (GQuiltLinesBuild.cpp), so they follow
// grading; drawing keeps a per-size screen cache.
#pragma once

#include "model/kinds/GCurveRange.h"
#include "model/piece/GPolyPart.h"

#include <cstdint>
#include <vector>

// Straight pattern codes: which of the main line and its companions at
// offsets A and B are drawn, and how.
enum : int {
    QUILT_STRAIGHT_NONE = 0,
    QUILT_CURVE_NONE = 0,
    QUILT_WAVE = 1,
    QUILT_ZIGZAG = 2,
    QUILT_BATTLEMENT = 4,
    QUILT_SCALLOP = 8,
};

// A size whose lines would hold more points than this keeps its outline and
// no lines: the spacing or period is too fine for the region to be drawn.
constexpr long long kMaxQuiltPointsPerSize = 5000000;

// The parameters in their stored order; lengths in model units, angles in
// degrees.
struct CQuiltParams {
    int straightPattern = 0;
    int curvePattern = 0;
    int crossing = 0;
    int offsetA = 0;
    int offsetB = 0;
    int curvePeriod = 0;
    int curveHeight = 0;
    CGDPPoint* ref1 = nullptr;
    CGDPPoint* ref2 = nullptr;
    double directionAngle = 0.0;
    double crossingAngle = 0.0;
    int spacing = 0;
    int extendToSeam = 0;
};

// Invariant: every per-size array has one entry per size of the style.
// Ownership: the ranges belong to the quilting; the points and curves they
// and the parameters name belong to the piece.
class CGQuiltLines : public CGRangePrimitive {
public:
    explicit CGQuiltLines(CGPattern* piece);

    // Stores the values and adopts the ranges (those of the old list that are
    // not in the new one are deleted). Marks nothing changed: callers call
    // SetModified(-1) afterwards.
    void SetParams(const CQuiltParams& params, const CGCurveRangeList& ranges);
    // The ranges out are the primitive's own.
    void GetParams(CQuiltParams* params, CGCurveRangeList* ranges) const;
    const CQuiltParams& Params() const { return m_Params; }
    // Rebuild a size marked changed, then copy its lines (outline).
    void GetLines(int size, CGPolyPartList* out);
    void GetOutline(int size, CPointList* out);

    // The region outline of a size.
    void BuildOutline(int size, CPointList* out);
    // The prototype from P to Q: up to three straight lines and a curve part.
    // 1 when it holds a part. Replaces the stored lengths by their absolute values.
    int BuildPrototype(CPoint p, CPoint q, CGPolyPartList* out);
    // The repeats the line L1 L2 needs to its farthest outline point, plus 2;
    // 0 for a point line or fewer than three outline points.
    static long long CountRepeats(CPoint l1, CPoint l2, const CPoint* points, int count);
    // Extends every family part by the prototype's part moved by k E (side 1,
    // after its end) or -k E (side 0, before its start).
    static void ExtendFamily(CGPolyPartList* family, const CGPolyPartList& prototype, CPoint e, long long k,
                             int side);
    static void OffsetParts(CGPolyPartList* parts, long long dx, long long dy);
    // The pieces of the lines inside the closed outline, each keeping its pen.
    void ClipToOutline(const CGPolyPartList& lines, const CPointList& outline, CGPolyPartList* out) const;
    void SplitInside(const CGPolyPart& line, const CPointList& crossings, const CPoint* points, int count,
                     CGPolyPartList* out) const;

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void Rebuild(int size) override;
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
    void ResolveRefs() override;

protected:
    std::vector<CGDPPoint**> OwnPoints() override { return {&m_Params.ref1, &m_Params.ref2}; }

private:
    // The lines of one family from its prototype: the line repeated along
    // its direction, then sideways at the spacing. False when the size's
    // point budget would be passed.
    bool AddFamily(const CGPolyPartList& prototype, const CPointList& outline, long long* budget,
                   CGPolyPartList* lines) const;
    // The curve pattern's part after the straight lines; the battlement and
    // scallop stand on the base segment (the last companion built, else P Q).
    // False for none.
    bool BuildCurvePart(CPoint p, CPoint q, const CGPolyPartList& straight, const CPoint base[2],
                        CGPolyPart* out) const;
    std::size_t Slot(int size) const { return static_cast<std::size_t>(size); }

    CQuiltParams m_Params;
    std::vector<CPointList> m_Outlines;
    std::vector<CGPolyPartList> m_Lines;
    std::vector<CGPolyPartDList> m_ScreenLines;
    // Read or copied numbers of the reference points, bound by ResolveRefs.
    int m_nStoredRef1 = -1;
    int m_nStoredRef2 = -1;
};

// The factory row of kind 4096.
void RegisterQuiltLinesKind();
