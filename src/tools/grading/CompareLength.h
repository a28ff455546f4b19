// CTCompareLength (command ID_TOOL_COMPARE_LENGTH, key R): the user picks a first group of
// lengths (whole lines, parts between two ends, sections of a piece border
// dragged between control points), right-clicks, picks a second group and
// right-clicks again; the comparison window shows every length in every size
// with the group totals. The tool never changes the style. Shift hands over
// to the two-point distance tool, and that tool's Shift hands back.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"
#include "tools/grading/LengthComparison.h"

#include <vector>

class CTCompareLength;

// The comparison window as the tools see it. The program installs its one
// window; without one (headless) the tool keeps a window of its own that is
// always shown and only holds the comparison.
class ICompareLengthWindow {
public:
    virtual ~ICompareLengthWindow() = default;
    virtual bool IsVisible() const { return true; }
    virtual void ShowWindow() {}
    // Empties the comparison and binds it to the current style.
    virtual void ResetTable();
    // Shows the comparison again when it still belongs to the style and names
    // only live elements; otherwise empties it (bound to the current style).
    virtual void Update(CGStyle* style);
    virtual void SetTool(CTCompareLength*) {}
    CLengthComparison& Comparison() { return m_Comparison; }

protected:
    // The values changed: the window shows them.
    virtual void Refill() {}
    // Whether the comparison was emptied since the last Refill: only then
    // does the table start again from its own column widths.
    bool m_bTableCleared = true;
    CLengthComparison m_Comparison;
};
// The caller keeps the window alive while installed; null uninstalls.
void SetCompareLengthWindow(ICompareLengthWindow* window);
ICompareLengthWindow* GetCompareLengthWindow();

class CTCompareLength : public CTKSTool {
public:
    static constexpr const char* kClassName = "CTCompareLength";
    enum : int { MODE_NONE = 0, MODE_DRAFTING = 1, MODE_PIECES = 2 };

    CTCompareLength();

    void Reset() override;
    void Activate() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    void Cancel() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nMode != MODE_NONE; }
    void Draw(CDC* dc) override;

    int GetMode() const { return m_nMode; }
    int GetPartStep() const { return m_nPartStep; }
    bool IsDragging() const { return m_bDragging; }
    ICompareLengthWindow& Window();

private:
    int Group() const { return m_nStep == 0 ? 0 : 1; }
    void SetPickFilter();
    void Bind();
    void UpdateWindow();
    // Whole lines: a drafting line; an assistant curve, or a border's
    // section (the whole border without one).
    void AddDraftingLine(CGDPLine* line);
    void AddPieceLine(CGPPrimitive* curve, const std::vector<CGPCtrlPoint*>& section);
    // The lines a rubber band caught; false when it caught none.
    bool AddBoxedLines();
    // A part between the first end and a second end, on the chosen line.
    void ChooseLine(const CPickInfo& pick);
    bool TrySecondEnd(const CPickInfo& pick);
    bool FinishPart();
    // Binds an end of the part to a node, a crossing or an item; false when
    // it binds to none. Off the nodes of a drafting line the end is picked
    // afresh where it lies.
    bool BindEnd(const CPickInfo& end, CLengthEndRef* ref);
    // A crossing pick as the crossing with the line that is not measured.
    bool BindCrossing(const CPickInfo& crossing, CLengthEndRef* ref) const;
    // A drag from one control point or node to another: the section of the
    // curve both lie on (the start's, the end's, or an assistant line joining
    // them); false when there is none.
    bool AddDraggedSection(const CPickInfo& end);
    // The chosen line's polyline in the size of its pick.
    CPointList ChosenPolyline() const;
    // The measured polyline of a pick's line in the pick's size.
    static CPointList LinePolylineOf(const CPickInfo& pick);
    // The way along the pick's line from the first end to the point.
    CPointList PartSoFar(const CPickInfo& linePick, CPoint to) const;
    // What a rubber band would take, as it would be measured, and the band.
    void DrawBand(CDC* dc) const;

    int m_nMode = MODE_NONE;
    int m_nPartStep = 0;
    bool m_bBound = false;
    bool m_bDragging = false;
    bool m_bPartPending = false;
    bool m_bShiftHeld = false;
    CPoint m_ptDragStart, m_ptDragEnd;
    CPickInfo m_FirstEnd, m_LinePick, m_SecondEnd;
    ICompareLengthWindow m_Headless;
};
