// The parallel-line tool: a picked line (a drafting line, an assistant curve's
// line or a segment of a piece's outline) and a distance set by the mouse, a
// typed length, a clicked point or the dialog give one or more lines beside
// it. Offset mode samples, offsets and refits the line; copy mode moves the
// nodes of working copies across, so the parallel keeps its source's nodes.
// The geometry (ParallelBuild.cpp) is shared with the intersecting parallels.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/drafting/ParallelLineDlg.h"
#include "tools/TKSTool.h"

#include <vector>

class CGAssistantCurve;

class CTParallel : public CTKSTool, public CParallelLineOwner {
public:
    CTParallel();
    ~CTParallel() override;

    void Reset() override;
    void Activate() override { Reset(); }
    void Deactivate() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnConfirm() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    // While working copies stand in the style, a step back rolls them back.
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return !m_Copies.empty() || m_bCopyUndo ? 1 : 0; }
    int HasWorkingCopies() const override { return !m_Copies.empty() ? 1 : 0; }

    // The dialog's values: the preview follows them at the last cursor
    // position. The number is held to kMaxParallels.
    void SetParallelValues(int distance, int number, int spacing) override;
    static constexpr int kMaxParallels = 100;

    // ---- the construction (ParallelBuild.cpp); u is the style's units per mm.
    static void GetLineSegments(int size, CGDPLine* line, std::vector<CPointList>* segments, std::vector<int>* types);
    static void GetCurveSegment(int size, const CLineRef& segment, std::vector<CPointList>* segments,
                                std::vector<int>* types);
    static int FindNearestSegment(CPoint point, const CPointList& polyline, CPoint* start, CPoint* end);
    static int DistanceToLine(CPoint point, const std::vector<CPointList>& segments);
    static void OffsetSegment(CPoint p0, CPoint p1, int side, int distance, CPointList* out);
    static void OffsetPolyline(int u, const CPointList& polyline, int side, int distance, CPointList* out);
    // The loop cuts of an open polyline: the first crossing pair in the scan
    // order (j upwards, then k downwards), again until none is left. The plain
    // form is the reference of the indexed one.
    static void RemoveLoopsOpen(CPointList& polyline);
    static void RemoveLoopsOpenPlain(CPointList& polyline);
    static void RemoveLoopsClosed(CPointList& polyline);
    static void OffsetSegments(int u, int side, int distance, const std::vector<CPointList>& segments,
                               std::vector<CPointList>* out);
    // The segments joined into one polyline without repeated points.
    static CPointList JoinSegments(const std::vector<CPointList>& segments);
    static void TakeSegmentPart(const CPointList& segment, CPointList& whole, CPointList* part);
    // Offset mode's preview; writes the distance (when following) and the side.
    static void BuildPreview(int u, CPoint reference, int count, int spacing, const std::vector<CPointList>& segments,
                             std::vector<CPointList>* preview, int follow, int* distance, int* side);
    // The nodes of a new line on the offset segments; their points are new and
    // hidden, in the piece or (null) the style.
    static void BuildNodes(int size, CGPattern* piece, const std::vector<CPointList>& offsets,
                           const std::vector<int>& types, CGDCtrlPointList* nodes);
    static void GetLineSizes(CGDPLine* line, std::vector<int>* sizes);
    static void GetCurveSizes(const CLineRef& segment, std::vector<int>* sizes);
    static CGAssistantCurve* AddAsAssistantCurve(CGPattern* piece, CGDPLine* line, const std::vector<int>& sizes);
    static void GradeFromSegments(int u, int size, const std::vector<CPointList>& baseSegments,
                                  const std::vector<CPointList>& sizeSegments, int distance, int side,
                                  const CGDCtrlPointList& nodes);
    static void GradePoint(int u, int size, CGDPPoint* point, int base, const std::vector<CPointList>& baseOffsets,
                           const std::vector<CPointList>& sizeOffsets);
    static void MoveCopyNodes(int size, CGDPLine* copy, int distance, int side);
    // Colour, line type, decoration and width of one line given to another.
    static void CopyLineLook(const CGDPLine* from, CGDPLine* to);

    // ---- state.
    CGPattern* m_pPiece = nullptr;
    int m_nDistance = 0;
    int m_nSize = -1;
    int m_nSpacing = -1;
    int m_nCount = -1;
    int m_bDistanceFixed = 0;
    int m_nSide = 1;
    int m_bShiftDown = 0;
    int m_bShiftUp = 1;
    CGDPLine* m_pLine = nullptr;
    CLineRef m_Segment;
    std::vector<CPointList> m_Segments;
    std::vector<CPointList> m_Preview;
    std::vector<int> m_Types;
    std::vector<CGDPLine*> m_Copies;
    int m_nMode = 1;

protected:
    // 1: every move works in the base size; 0: the size stays unset until a
    // line is picked, so a line shown only in other sizes can be picked too.
    int m_bSizeFollowsBase = 1;
    // The parallel dialog (641); IDOK or IDCANCEL.
    virtual int RunParallelDialog();
    // Makes the parallels of the current mode: Finish or ApplyCopies.
    void MakeParallels();
    // A new line beside the picked line or segment (null when nothing can be made).
    CGDPLine* MakeParallel(int distance, int side);
    // A new line fitted to offset segments, owned where the source is.
    CGDPLine* LineOnOffsets(const std::vector<CPointList>& offsets, const std::vector<int>& types);
    CGPattern* SourcePiece() const;
    // The typed text as the distance; false (and the tool reset) for 0.
    bool TakeTypedDistance();
    // Copy mode.
    void UpdateCopies(CPoint point, int follow);
    CGDPLine* MakeCopy();
    void RestoreCopy(CGDPLine* copy);
    void ApplyCopies();
    // Copy mode's undo entry is pushed before the first copy; the copies are
    // forgotten, not touched, once the style they stand in was replaced.
    void DiscardCopies();
    // Deletes the copies (and their cloned points) from their owners.
    void RemoveCopiesFromModel();
    // One parallel through the point, or at the tool's distance and side.
    void MakeThrough(CPoint through);
    void MakeAtDistance();
    // Deletes nodes that make no line, with their new points.
    void DropNodes(CGPattern* piece, CGDCtrlPointList* nodes);
    // The source's design points in the size, in node order.
    void SourcePoints(int size, std::vector<CGDPPoint*>* points, std::vector<int>* grading) const;
    int UnitsPerMM() const;
    // The remembered spacing and count where the tool has none.
    void TakeRememberedValues();
    // The spacing and count remembered after an action (only positive ones when asked).
    void RememberValues(bool onlyPositive);
    // How many parallels an action makes, and the distance of the i-th.
    int LinesToMake() const { return m_nCount > 1 && m_nSpacing != 0 ? m_nCount : 1; }
    int DistanceOf(int i) const;
    // The picked design point in the working size, else the pick point.
    CPoint PickReference() const;
    // "距离=" with the distance, or with the typed text, beside the cursor.
    void AddDistanceText(CPoint pt);
    // A new line on the nodes: hidden in the piece or shown in the style,
    // looking like the picked line (or as the tool bar says for a segment).
    CGDPLine* NewParallelLine(CGPattern* piece, const CGDCtrlPointList& nodes);
    // The line a pick names as a polyline in the size (empty for none).
    static void PickedLinePolyline(const CPickInfo& pick, int size, CPointList* out);
    void DrawPickMark(CDC* dc) const;
    bool HasPick() const { return m_pLine || m_Segment.m_CtrlPoints.size() >= 2; }
    void SizesToFill(std::vector<int>* sizes) const;
    void SegmentsInSize(int size, std::vector<CPointList>* segments) const;

    CPoint m_ptLast{0, 0};
    int m_bCopyUndo = 0;  // copy mode's undo entry is pushed
    int m_bRolling = 0;   // the rollback's own reset is ignored
    CGStyle* m_pCopyStyle = nullptr;
    int m_bDialogOpen = 0;
    int m_bViaEnter = 0;
};
