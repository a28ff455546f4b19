// Curve replacement. The tool of the command picks the line to replace; a
// pick in a piece (a click on one of its lines, or a band that catches only
// piece elements) hands the input over to the border-replacement tool, which
// the catalog keeps under its class name: assistant lines of a piece that run
// from one border point to another replace the part of the border beyond
// them. Replacing drafting lines is still to come: a pick in the drafting
// area says so and starts again.
#pragma once

#include "tools/TKSTool.h"

#include <vector>

constexpr UINT ID_TOOL_REPLACE_CURVE = 24576;

class CTReplaceCurve : public CTKSTool {
public:
    CTReplaceCurve();

    void Reset() override;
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

private:
    // The view's border-replacement tool engaged as this tool's helper;
    // null (and "Not available yet") when there is none.
    CTKSTool* EngageBorderTool();
    // A drafting-area pick: not available yet, and the tool starts again.
    int RefuseDrafting();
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

// Gives the curve-replacement command and the border-replacement tool their factories.
void RegisterReplaceCurveTools();
