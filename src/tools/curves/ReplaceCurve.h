// Curve replacement. The tool of the command picks the line that replaces
// (the source), then the line it replaces (the target). Either is a drafting
// line, several drafting lines joined end to end, or a stretch of a piece's
// border or inner border: a click on a line or border segment takes it and
// its end nearer the click along it; a press on one control point and a
// release on another takes the border from the first forwards to the second;
// a box, ended by a right click, joins the lines or segments it caught. Right
// clicks while the target is sought turn the source through its four
// orientations (plain, mirrored left-right, half turned, mirrored
// top-bottom). A copy of the source is then hung by its chosen end on the
// target's chosen end, as both are shown on the work area, and takes the
// target's place, with the grading, corner records, notches, darts and
// pleats of the stretches. A pick on a piece's assistant line (a click, or a
// band that catches only such lines) hands the input over to the
// border-replacement tool, which the catalog keeps under its class name.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGPCtrlPoint;
class CGPCurve;

using CCtrlPointRun = std::vector<CGPCtrlPoint*>;

// The border-replacement tool's class name in the catalog.
inline constexpr const char* kBorderToolClass = "CTAssistantCurveToBorder";

class CTReplaceCurve : public CTKSTool {
public:
    CTReplaceCurve();

    void Reset() override;
    // A tool switch takes back the lines a box choice joined.
    void Deactivate() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // A point's position in a size; the origin for none or a size it lacks.
    static CPoint SizePos(const CGDPPoint* p, int size);
    // The end of the line nearer the pick along the line (the first on a tie).
    static CGDPPoint* FindPickedEnd(const CPickInfo& pick);
    // The end of the polyline nearer the point by straight distance (the first on a tie).
    static CPoint NearerPolylineEnd(const CPointList& polyline, CPoint p);
    // The points mirrored left-right (flipH) and then top-bottom (flipV)
    // about the anchor, which never moves.
    static void FlipAboutAnchor(const CPointList& points, CPoint anchor, int flipH, int flipV, CPointList* out);
    // The placement of the copy: a base-size point of the source's frame to
    // the target's (turned as the source piece is shown, flipped about the
    // source's joining end, moved onto the target's, turned back into the
    // target piece).
    CPoint PlacePoint(CPoint p) const;
    // The four replacements, after the entry.
    void ReplaceLineByLine();
    void ReplaceLineByStretch();
    void ReplaceStretchByLine();
    void ReplaceStretchByStretch();

    // A segment run joined to the run: an empty run becomes the segment; a
    // segment meeting the run's start or end extends it there; 1 also for a
    // segment inside the run, 0 otherwise.
    static int MergeCtrlPointRun(CCtrlPointRun* run, const CCtrlPointRun& segment);
    // The pressed and released control points made the stretch from the
    // first forwards to the second along their border or inner border
    // (wrapping); 0 when they are the same or not on one such curve.
    int SelectBorderStretch(CGPattern* piece, CCtrlPointRun* run);
    // For a target stretch chosen by its two control points: the target end
    // at which the source, placed as it is shown, reaches nearer the other end.
    void ChooseTargetEnd();
    // 1 when the run holds an end of its piece's symmetry axis.
    static int TouchesSymmetryAxis(const CCtrlPointRun& run);
    // The corner and stitch records and the grading of the old run handed to
    // the new: the ends pair up (the new run taken forwards or backwards),
    // then the inner points one by one when the counts agree, else grading
    // point by grading point.
    void TransferCtrlPointRecords(const CCtrlPointRun& from, const CCtrlPointRun& to, int sameDirection) const;
    // to's grade offsets made from's, turned from from's piece into to's;
    // without two pieces, to takes its base-size position in every size.
    static void TransferGrading(const CGDPPoint* from, CGDPPoint* to);

    CGDPLine* m_pSrcLine = nullptr;
    CGDPLine* m_pDstLine = nullptr;
    CGDPPoint* m_pSrcEnd = nullptr;
    CGDPPoint* m_pDstEnd = nullptr;
    CPointList m_SrcPolyline;
    int m_bFlipH = 0;
    int m_bFlipV = 0;
    // At the source pick the joining end's position; while the target is
    // sought the cursor, where the preview hangs the source.
    CPoint m_SrcEndPos{0, 0};
    int m_nSrcSize = -1;
    // Piece stretches: the run of control points in its curve's order, both
    // ends included, the curve and the piece (null: the drafting area).
    CCtrlPointRun m_SrcPoints;
    CCtrlPointRun m_DstPoints;
    CGPCurve* m_pSrcCurve = nullptr;
    CGPCurve* m_pDstCurve = nullptr;
    CGPattern* m_pSrcPiece = nullptr;
    CGPattern* m_pDstPiece = nullptr;
    // A press on a control point started a stretch; the release on another ends it.
    int m_bDragging = 0;
    CPoint m_DragStart{0, 0};
    CPoint m_DragCur{0, 0};
    std::vector<CGDPLine*> m_SrcLines;
    std::vector<CGDPLine*> m_DstLines;
    int m_bBoxChosen = 0;
    // An entry was pushed in this use (at most one): a box choice's joined
    // lines stand in the style until the replacement or its taking back.
    int m_bUndoSaved = 0;

private:
    // The style the entry was pushed on: a document undo that replaced it
    // has already taken the joined lines back.
    CGStyle* m_pUndoStyle = nullptr;
    // The view's border-replacement tool engaged as this tool's helper;
    // null (and "Not available yet") when there is none.
    CTKSTool* EngageBorderTool();
    // A pick this tool cannot take yet: not available yet, and the step starts again.
    int RefuseNotAvailable();
    // The box's drafting lines join the choice of the step; 1 when any.
    int TakeBoxSelection();
    // The right click that ends a box choice: the chosen lines joined into
    // one hidden line of the style, its end nearer the click.
    void EndBoxSelection(CPoint pt);
    // The joined lines of a box choice and their entry taken back.
    void TakeBackJoined();
    void ChooseSource(const CPickInfo& pick);
    int ChooseTarget(const CPickInfo& pick);
    // A press on a control point: a stretch's first point, or its second.
    void PressCtrlPoint(const CPickInfo& pick);
    // The release that ends a control-point drag.
    int ReleaseCtrlPoint(const CPickInfo& pick);
    // The target of this step given up; the tool stays on the target step.
    void ClearTarget();
    // The source stretch's polyline in the source size, from its first
    // control point forwards to its last.
    void StretchPolyline(CGPCurve* curve, const CCtrlPointRun& run, CPointList* out) const;
    void DrawPickHighlight(CDC* dc, float width);
    // The new run put in the target curve before the point after the old
    // stretch, in its order or reversed.
    void InsertRun(const CCtrlPointRun& made, bool inOrder);
    // The cursor of step 1 in the source's frame.
    CPoint CursorInSourceFrame(const CPickInfo& pick) const;
};

// A node of the joined run of picked lines: what a border control point
// made from it takes over.
struct CBorderRunNode {
    CGDPPoint* m_pPoint = nullptr;
    CGDPPoint* m_pStartTangent = nullptr;
    CGDPPoint* m_pEndTangent = nullptr;
    int m_nType = NODE_CORNER;
    int m_nGrading = 0;
};

class CTAssistantCurveToBorder : public CTKSTool {
public:
    CTAssistantCurveToBorder();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;

    // The picked lines joined into one run in the tool's size: the first line
    // starts it; then, of the lines left, the first in pick order with an end
    // within the smallest gap to a run end plus 5 units joins (reversed when
    // it must be). Fills m_Chain and the run's polyline.
    void JoinLines(CPointList* polyline);

    CGPattern* m_pPiece = nullptr;
    int m_nSize = -1;
    std::vector<CGDPLine*> m_Lines;
    std::vector<CBorderRunNode> m_Chain;
    // Keep the removed part of the border as an assistant line; Shift
    // toggles it and it survives between uses.
    int m_bKeep = 0;
    int m_bShiftHeld = 0;
    CPoint m_ptCursor{0, 0};

private:
    // The band's assistant curves: 1 when a line was added.
    int CollectBandLines();
    void AddLine(CGDPLine* line);
    // The replacement on the right click.
    void Replace();
};

// Several drafting lines joined end to end in a size: the first line starts
// the run; then, of the lines left, the first in list order with an end
// within the smallest gap to a run end plus 5 units joins (reversed when it
// must be, its handles exchanged). The run's nodes, and its polyline when asked.
void JoinLineRun(int size, const std::vector<CGDPLine*>& lines, std::vector<CBorderRunNode>* chain,
                 CPointList* polyline);
