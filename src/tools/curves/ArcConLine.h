// Round corner: two lines that meet (or would meet if prolonged) joined by a
// smooth Bézier corner whose inner control points sit at a fixed fraction of
// the way from the tangent points to the corner, or after Shift by an arc
// tangent to both lines. The right button switches trimming the lines back
// to the tangent points. On drafting lines the corner is built in the
// working size; on a piece's assistant curves in every size, the per-size
// curves sharing two graded end points.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/curves/SmoothCornerDlg.h"
#include "tools/TKSTool.h"

#include <set>
#include <vector>

class CGAssistantCurve;

class CTArcConLine : public CTKSTool, public CSmoothCornerOwner {
public:
    CTArcConLine();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnConfirm() override { return 1; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep != 0 || m_bBoxPick ? 1 : 0; }
    void Draw(CDC* dc) override;

    // What the smooth corner dialog reads and sets.
    const CPointList& SmoothCornerLine(int index) const override { return m_ptsLine[index != 0]; }
    CPoint SmoothCornerPoint() const override { return m_ptCorner; }
    CPoint SmoothCornerStart(int index) const override { return m_ptTangent[index != 0]; }
    void SetSmoothCornerEnds(CPoint end1, CPoint end2) override;
    void SetSmoothCornerStarts(CPoint start1, CPoint start2) override;

    // Where a point meets a polyline: the foot of its perpendicular on the
    // first segment that carries it (ends included), else the nearest vertex
    // with the segment from it to the next vertex (to the previous one from
    // the last). All (0, 0) for fewer than two distinct points.
    static void FindSegmentAtPoint(const CPointList& line, CPoint p, CPoint* foot, CPoint* segStart, CPoint* segEnd);
    // The cubic Bézier of four control points sampled until every chord lies
    // within the tolerance of the curve; empty for any other count. The
    // subdivision stops at kMaxBezierSamples points, so a tolerance that is
    // tiny against the curve's size cannot exhaust memory.
    static constexpr int kMaxBezierSamples = 65536;
    static CPointList SampleBezier(const CPoint (&control)[4], double tolerance);
    static CPoint EvalBezier(const CPoint (&control)[4], double t);
    // Rebuilds the preview from the current state.
    void UpdatePreview();

    // ---- state (public: the dialog's owner and the tests read it).
    double m_dCurveTol = -1.0;
    double m_dFitTol = -1.0;
    double m_dCtrlFraction = 0.642;
    double m_dTangentRatio[2] = {0.0, 0.0};
    CGPattern* m_pPiece = nullptr;
    int m_nSize = -1;
    int m_nMode = 0;     // 0 Bézier, 1 arc
    int m_nCarryBy = 1;  // to the other sizes: 0 by ratio, 1 by distance
    int m_nTangentLength[2] = {0, 0};
    int m_nArcLine = -1;
    CGDPLine* m_pLine[2] = {nullptr, nullptr};
    CGAssistantCurve* m_pCurve[2] = {nullptr, nullptr};
    CPointList m_ptsLine[2];
    CPointList m_ptsResult;
    CPoint m_ptCorner{0, 0};
    CPoint m_ptMouse{0, 0};
    CPoint m_ptTangent[2];
    CPoint m_ptSegStart[2];
    CPoint m_ptSegEnd[2];
    CPoint m_ptRefEnd[2];
    int m_bTrim = 1;
    int m_bTangentFixed[2] = {0, 0};
    int m_bShiftDown = 0;
    int m_bShiftUp = 1;
    std::vector<CGAssistantCurve*> m_sizeCurves;

private:
    void SetPickFilter();
    void FillLinePolylines();
    bool IsDrafting() const { return m_pLine[0] != nullptr; }
    // The picked line or curve a pick stands for (in a piece the curve's line).
    bool TakeLine(int index, const CPickInfo& pick);
    void TakeBoxLines();
    CPointList MakeBoxOutline() const;
    static CGAssistantCurve* FindAssistantCurve(CGPattern* piece, const CGDPLine* line);
    int FindLineAtPoint(CPoint p) const;
    void BuildPreview();
    bool BuildTangentArc(CPoint p, const CPointList& first, const CPointList& second, CPoint (&out)[3]) const;
    bool FindArcCentre(const CPointList& lineB, CPoint t, CPoint i, CPoint* centre, CPoint* tb) const;
    void ToggleMode();
    void ToggleTrim();
    void ReplayMove();
    void RunSmoothCornerDialog();
    void MeasureTangentPoints();
    // A reference end, length and ratio along a line at a point on it.
    void MeasureAlong(const CPointList& line, CPoint t, CPoint* refEnd, int* length, double* ratio) const;
    // The point a length or ratio from a line's reference end in another size.
    // Where no point is found by ratio the Bézier takes the opposite end, the
    // arc (arcAtRef) the reference end.
    CPoint CarriedPoint(const CPointList& line, CPoint refEnd, int byRatio, double ratio, int length,
                        bool arcAtRef = false) const;
    // The nodes of the corner line in a size: Bézier samples fitted to curve
    // keys, an arc by its three points; false when no nodes are made.
    bool CornerKeys(const CPointList& samples, int type, CPointList* keys, int* nodeType) const;
    CGDPLine* AddWorkingSizeCorner(COLORREF colour);
    void MakeCornerInDrafting();
    void MakeCornerInPiece();
    CGDPLine* AddCornerLine(int size, const CPointList& keys, int nodeType, COLORREF colour);
    static bool IsPartOnCornerSide(CPoint t, const CPointList& part, const CPointList& corner);
    void TrimLine(int index);
    void BuildSizeCorners(std::vector<CPointList>* corners);
    CPointList BuildCornerInSize(const CPointList (&lines)[2]) const;
    void MakeSizeCurves(const std::vector<CPointList>& corners, int type);
    void MakeSizeCurve(int size, const CPointList& polyline, int type);
    void ReplaceCurveInSize(int size, CGAssistantCurve* curve, const CPointList& part);
    void TrimCurveInSizes(const std::vector<CPointList>& corners, CGAssistantCurve* curve);
    void JoinSizeCurveEnds();
    int UnitsPerMM() const;

    // The piece's points before the corner was made: they are never deleted
    // or re-graded by the join of the per-size curves.
    std::set<const CGDPPrimitive*> m_existing;
};
