// The non-parallel edge tool: a border segment (between two corners of a
// border or inner border) or an assistant line of a piece is picked, distances
// are typed for some of its control points in a small window beside the view,
// and the course offset by a distance that varies linearly between those
// points (constant before the first and after the last) is shown. "应用"
// then adds the course as a new assistant line of the piece, or moves the
// picked line's own points onto it. Geometry is worked out in the base size;
// every moved point keeps its grade values, so the other sizes follow by the
// same offset. One undo entry per apply.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/grading/UnParallelDlg.h"
#include "tools/TKSTool.h"

#include <memory>
#include <vector>

class CGAssistantCurve;

constexpr int IDC_CURSOR_UNPARALLEL = 946;
constexpr UINT IDS_PROMPT_UNPARALLEL_LINE = 38032;
constexpr UINT IDS_PROMPT_UNPARALLEL_POINTS = 38033;

class CTUnParallel_P : public CTKSTool, public CUnParallelOwner {
public:
    CTUnParallel_P() { CTUnParallel_P::Reset(); }
    ~CTUnParallel_P() override;

    void Reset() override;
    void Deactivate() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override { return 0; }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return 0; }

    // What the dialog asks.
    void SetEditedDistance(int distance) override;
    void SetReplaceMode(int replace) override { m_nReplace = replace != 0 ? 1 : 0; }
    void ApplyOffset() override { Finish(); }
    void StartOver() override;

    // The index of the pick's control point (or node) on the selected line; -1 for none.
    int IndexOfPick(const CPickInfo& pick) const;
    bool IsSegmentPoint(const CPickInfo& pick) const { return IndexOfPick(pick) >= 0; }
    // The distance of the pick's point and its set flag; false off the line.
    bool SetPointDistance(const CPickInfo& pick, int distance);
    // The typed distance of the pick's point, else its distance to the
    // preview; 0 off the line.
    int GetPointDistance(const CPickInfo& pick) const;
    bool HasDistance() const;

    // The distance from A to the polyline, continued straight past its ends
    // along its first and last millimetre (u units): to the nearest foot
    // within a segment or on a continuation; 0 for fewer than two points.
    static int DistanceToPolyline(CPoint a, const CPointList& polyline, int u);
    // The source course offset by the distances: linear between consecutive
    // points with a distance, constant before the first and after the last;
    // points without one are passed over. Positive distances lie to the right
    // of the direction of travel (outside a border), negative to the left; a
    // stretch whose distance changes sign crosses the course where it is 0.
    static void BuildOffsetPreview(const std::vector<CPoint>& positions, const std::vector<int>& distances,
                                   const std::vector<int>& set, const CPointList& source, int u, CPointList* out);

    CUnParallelDlg* GetDialog() const { return m_pDialog.get(); }

    // The picked border (its curve) or assistant curve; null when none.
    CGPPrimitive* m_pLine = nullptr;
    int m_nReplace = 0;
    std::vector<CGPCtrlPoint*> m_SegmentPoints;
    std::vector<CGDCtrlPoint*> m_Nodes;
    CPointList m_Preview;
    std::vector<CPoint> m_Positions;
    std::vector<int> m_Distances;
    std::vector<int> m_Set;
    CPointList m_Source;
    int m_nBaseSize = 0;
    CPickInfo m_EditedPick;

private:
    void TakeSegment(const CLineRef& ref);
    void TakeAssistantLine(CGAssistantCurve* curve);
    void StartLists(const CPointList& course);
    void UpdatePreview();
    // Where the normal of the source course at p meets the preview (the hit
    // nearest p); false when it does not.
    bool NormalHit(CPoint p, CPoint* hit) const;
    void AddOffsetLine();
    void ReplaceInAssistantLine();
    void ReplaceInBorder();
    // Moves the line's own points: the ends onto the preview's ends, inner
    // points along their normals; the points to drop, in order.
    std::vector<int> MoveOwnPoints(const std::vector<CGDPPoint*>& points, const std::vector<int>& grading);

    std::unique_ptr<CUnParallelDlg> m_pDialog;
};
