// Curve replacement. The tool of the command picks the line that replaces
// (the source), then the line it replaces (the target): a click on a drafting
// line takes that line and its end nearer the click; a box of several drafting
// lines, ended by a right click, joins them end to end into one. Right clicks
// while the target is sought turn the source through its four orientations
// (plain, mirrored left-right, half turned, mirrored top-bottom). A copy of
// the source is then hung by its chosen end on the target's chosen end and
// takes the target's place. A pick in a piece (a click on one of its lines,
// or a band that catches only piece elements) hands the input over to the
// border-replacement tool, which the catalog keeps under its class name.
#pragma once

#include "tools/TKSTool.h"

#include <vector>

constexpr UINT ID_TOOL_REPLACE_CURVE = 24576;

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

    // The end of the line nearer the pick along the line (the first on a tie).
    static CGDPPoint* FindPickedEnd(const CPickInfo& pick);
    // The end of the polyline nearer the point by straight distance (the first on a tie).
    static CPoint NearerPolylineEnd(const CPointList& polyline, CPoint p);
    // The points mirrored left-right (flipH) and then top-bottom (flipV)
    // about the anchor, which never moves.
    static void FlipAboutAnchor(const CPointList& points, CPoint anchor, int flipH, int flipV, CPointList* out);
    // The placement of the copy: a point of the source's frame to the target's.
    CPoint PlacePoint(CPoint p) const;
    // The drafting line by drafting line replacement, after the entry.
    void ReplaceLineByLine();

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

// Gives the curve-replacement command and the border-replacement tool their factories.
void RegisterReplaceCurveTools();
