// The line-snipping tool: one selected line is cut in two at a point on it;
// two or more selected lines are joined into the first one with a right
// click. It works on the drafting area's lines and on the lines a piece's
// assistant curves hold, all of a selection in one area.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGAssistantCurve;

constexpr int kCursorSnipCurve = 644;
// "Click a line; box several lines" and, with a selection, "click a point of
// the selected line to cut it; click or box other lines to join, right click to end".
constexpr UINT kPromptSnipIdle = 40055;
constexpr UINT kPromptSnipSelected = 40056;

class CTSnipCurve : public CTKSTool {
public:
    CTSnipCurve();

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // Cuts the line at the model point (x, y) of its polyline in the size;
    // 1 when the style changed.
    int SnipLine(int size, CGDPLine* line, int x, int y);
    // Joins the lines into the first of them, nearest ends first; 1 when the
    // style changed.
    int JoinLines(int size, const std::vector<CGDPLine*>& lines);

    // The first assistant curve of the piece wrapping the line; null for none.
    static CGAssistantCurve* FindAssistantCurve(CGPattern* piece, const CGDPLine* line);
    // The smallest distance from a or b to either end of any line's polyline
    // in the size; the largest double for no lines.
    static double MinEndDistance(int size, CPoint a, CPoint b, const std::vector<CGDPLine*>& lines);
    // Both sides of a joint run through curve nodes: the joint becomes one.
    static int IsSmoothJoin(const CGDCtrlPointList& first, const CGDCtrlPointList& second);

    CGPattern* m_pSelPiece = nullptr;
    int m_nSelSize = -1;
    std::vector<CGDPLine*> m_SelLines;

private:
    // A line of the selection goes: in a piece through its assistant curve
    // (which takes the line and the points nothing else uses with it), in
    // the drafting area unless something still uses it.
    void DeleteLine(CGDPLine* line);
    void Toggle(CGDPLine* line);
    // The picked point lies on the one selected line (in the selection's size).
    bool PointOnSelectedLine(CPoint at);
};
