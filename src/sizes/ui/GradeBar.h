// CGradeBar: the point-grading bar without its window. It shows in a grid,
// size by size, the grade values of the grade point the selection tool has
// selected, in the mode the user chose (relative, absolute, from small to
// large) and optionally along a rotated X axis; its commands write edited,
// negated or zeroed values back into the selected points (one undo entry
// each) and copy and paste values through the clipboard. The selection tool
// reaches it through CGradeBarLink; the frame's window (GradeBarWindow) shows
// the grid and the controls and routes the toolbar commands here.
#pragma once

#include "model/pick/SelItem.h"
#include "platform/Types.h"
#include "settings/CommandIds.h"
#include "sizes/GradeBarValues.h"
#include "tools/select/GradeBarLink.h"
#include "widgets/grid/GridOwner.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGDPPoint;
class CGridWnd;
class CGStyle;

// The bar's commands (the frame's toolbar buttons).
constexpr UINT ID_GRADE_PREV_POINT = 24097;
constexpr UINT ID_GRADE_COPY = 24098;
constexpr UINT ID_GRADE_PASTE_XY = 24099;
constexpr UINT ID_GRADE_PASTE_X = 24100;
constexpr UINT ID_GRADE_PASTE_Y = 24101;
constexpr UINT ID_GRADE_NEXT_POINT = 24102;
constexpr UINT ID_GRADE_NEGATE_X = 24110;
constexpr UINT ID_GRADE_NEGATE_Y = 24111;
constexpr UINT ID_GRADE_NEGATE_XY = 24112;
constexpr UINT ID_GRADE_ZERO_X = 24107;
constexpr UINT ID_GRADE_ZERO_Y = 24108;
constexpr UINT ID_GRADE_TYPED_X = 24069;
constexpr UINT ID_GRADE_TYPED_Y = 24070;
constexpr UINT ID_GRADE_TYPED_XY = 24106;
constexpr UINT ID_GRADE_EQUAL_X = 24103;
constexpr UINT ID_GRADE_EQUAL_Y = 24104;
constexpr UINT ID_GRADE_EQUAL_XY = 24105;
constexpr UINT ID_GRADE_LABELS_BY_TYPE = 24027;
constexpr UINT ID_GRADE_ALL_GROUPS = 24506;
constexpr UINT ID_GRADE_AUTO_SIGN = 24526;
constexpr UINT ID_GRADE_ANGLE = 24513;
constexpr UINT ID_GRADE_BASES_ONLY = 24527;
// The angle controls: the axis button ">>" (its command opens the axis menu).
constexpr UINT ID_GRADE_AXIS_MENU = 2280;
// The axis menu (241): along the front or back tangent, turned by 90 degrees
// (ID_AXIS_FRONT_TANGENT and the three after it).
constexpr UINT IDM_GRADE_AXIS = 241;
// The axis menu's pictures: turned anticlockwise, back and front tangent,
// turned clockwise.
constexpr UINT IDB_AXIS_ANTICLOCKWISE = 811;
constexpr UINT IDB_AXIS_BACK_TANGENT = 812;
constexpr UINT IDB_AXIS_FRONT_TANGENT = 813;
constexpr UINT IDB_AXIS_CLOCKWISE = 814;
// The frame's command ID_VIEW_GRADE_BAR shows or hides the bar.
constexpr UINT IDS_GRADE_BAR_CAPTION = 20147;  // "点放码表"
constexpr UINT IDS_GRADE_SIZE_TITLE = 20148;   // "号型"
constexpr UINT IDS_GRADE_MODE_FIRST = 22048;   // the three modes' names, 22048-22050

// The mode the bar shows and writes values in: the one chosen, or the
// default mode (absolute) while the settings hold none of the three, so a
// typed value is never dropped for want of a mode.
int GradeBarMode();

// What the bar needs of the program around it.
class CGradeBarHost {
public:
    virtual ~CGradeBarHost() = default;
    virtual CGStyle* GetStyle() const = 0;
    // The view's selection tool while it is the current tool, else null.
    virtual CTSelect* GetSelectTool() const { return nullptr; }
    // One undo entry before a command changes points.
    virtual void PushUndo() {}
    // The design view shows the changed points.
    virtual void RedrawView() {}
    // The clipboard: the grade-value text under its MIME type.
    virtual void SetClipboardText(const std::string& /*mime*/, const std::string& /*text*/) {}
    virtual std::string GetClipboardText(const std::string& /*mime*/) const { return {}; }
    // Whether the clipboard offers a text under the MIME type (its content unread).
    virtual bool HasClipboardText(const std::string& mime) const { return !GetClipboardText(mime).empty(); }
    // After every refresh: the length-comparison window, when the program
    // shows one, takes the lengths the points have now.
    virtual void RefreshLengthComparison() {}
};

class CGradeBar : public CGradeBarLink, public IGridOwner {
public:
    explicit CGradeBar(CGradeBarHost* host);
    ~CGradeBar() override;

    // The grid, kept by the bar until a window takes it.
    CGridWnd* GetGrid() const { return m_pGrid; }
    // A cell's text ("Error" outside the grid), for callers without the grid's header.
    std::string GetCellText(int row, int col, int line) const;
    std::unique_ptr<CGridWnd> TakeGrid();
    // The window that took the grid is going: the bar keeps a grid of its own.
    void GridWindowGone();
    // Called after the bar changed the grid (the window syncs).
    std::function<void()> m_fnChanged;

    // CGradeBarLink
    void RefreshFromSelection(int rebuild) override;
    bool IsBarShown() const override { return m_bShown; }
    bool UsesRotatedAxes() const override { return m_bAngleGrading != 0; }
    std::string GetAxisAngleText() const override { return m_strAngle; }
    void SetSelectTool(CTSelect* tool) override { m_pSelect = tool; }
    void SetShown(bool shown) { m_bShown = shown; }

    // The grid rebuilt for the style's groups and sizes, when out of date.
    void BuildGrid();
    bool NeedsRebuild() const;
    void SetSizeLabels();
    // The values shown, and the typed texts read back (dX, dY per size,
    // both negated in mode 2).
    void FillGrid(const std::vector<CPoint>& values);
    std::vector<CPoint> ReadGrid() const;

    // The selection tool lets go of its points (the size editor's OK).
    void ClearSelection();

    // Whether the value cell (row, col, line) takes input in the mode: a
    // point is shown, col is dX or dY and the size the line stands for is
    // no anchor of the mode (a collapsed row's line is its group base).
    int IsEditableCell(int row, int col, int line, int mode) const;
    // Whether every selected point has the first one's values (0.1 mm).
    int AllSameGrade(const std::vector<CGDPPoint*>& points) const;
    int AreValuesSame() const { return m_bSameValues; }
    const CGStyle* GetBarStyle() const;
    CTSelect* GetSelectTool() const { return SelectTool(); }
    // The size a grid line stands for; -1 for none.
    int SizeOfLine(int row, int line) const;

    // Every group row collapsed to its group base line, or expanded again;
    // 0 when nothing can change (no grid, one group).
    int CollapseAllGroups();
    int ExpandAllGroups();
    int IsGroupBasesOnly() const { return m_bGroupBasesOnly; }
    // A row of the grid collapsed (state 2) or expanded.
    void OnRowLayoutChanged(int row, int state);

    // ---- the rotated X axis (GradeBarAxis.cpp).
    // The values of the first selected point shown along the typed angle,
    // when it changed by 0.01 degree or more; the model is not changed.
    void ApplyAngle();
    // The spin beside the angle box moved by delta (an up step is -1).
    void OnSpinDelta(int delta);
    // An axis menu command: along a tangent, or turned by 90 degrees.
    // False without a style.
    bool OnAxisCommand(UINT id);
    // Angle grading switched on or off (the frame's 24513): the angle
    // controls shown or hidden, the text "0" when switched off, refreshed.
    void ToggleAngleGrading();
    // The axis menu (241, its pictures 811-814) at the ">>" button; the
    // choice is applied. The window gives the menu's screen point and owner.
    void OnAxisMenu();
    std::function<CPoint()> m_fnAxisMenuPoint;
    void* m_pAxisMenuOwner = nullptr;
    // Called when the angle controls are to be shown (true) or hidden.
    std::function<void(bool)> m_fnShowAngleControls;
    // After a refresh: with the angle at 0 an axis that follows a tangent
    // is turned to it.
    void FollowTangentAxis();

    // The mode combo's choice and the angle box.
    void SetMode(int mode);
    void SetAngleText(const std::string& text) { m_strAngle = text; }
    int IsShowing() const { return m_bShowing; }
    int m_bAngleGrading = 0;

    // A toolbar command, and whether it is enabled or checked.
    void OnCommand(UINT id);
    bool IsCommandEnabled(UINT id) const;
    bool IsCommandChecked(UINT id) const;

    // Negate or zero (1 -X, 2 -Y, 3 -XY, 4 X = 0, 5 Y = 0) in the current
    // row's group or, with all groups or no current row, in every group.
    void ModifyGroupValues(int op);
    // Every size takes its typed X (8), Y (16) or both (32).
    void ApplyTypedValues(int component);
    // Equal steps in X (1), Y (2) or both (4) from the reference line: the
    // current value line when it takes input, else the first that does.
    void ApplyEqualSteps(int component);
    // The selected points' absolute values into the bar's copy and onto the
    // clipboard (a point outside the pieces copies zeros).
    void CopyGradeValues();
    // Pastes X (1), Y (2) or both (3) from the bar's copy; an empty copy is
    // first filled from the clipboard's text, fitted to this style.
    void Paste(int components);
    // Whether the clipboard offers a grade-value text or the bar holds a copy.
    bool CanPaste() const;
    void ClearCopyBuffer();
    // The selection moves from its one grade point to the previous or next
    // grade point of the same outline or line (a grain line: its other end);
    // nothing changes when there is none.
    void PrevGradePoint() { StepGradePoint(false); }
    void NextGradePoint() { StepGradePoint(true); }

    // IGridOwner: a size's shown box and colour change the style at once.
    void OnGridCheckChanged(CGridWnd* grid, int row, int line, int state) override;
    void OnGridLineColorChosen(CGridWnd* grid, int row, int line, COLORREF colour) override;
    // Typed range input: cells that take no input go back to "0".
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;
    // Typing in a value cell's edit marks its column as typed.
    void OnGridTextEditing(CGridWnd* grid) override;

    // Enter in a value cell's edit: the values typed since the grid was last
    // filled are applied through `run` (the typed X, Y or XY command, as its
    // button applies them; null: OnCommand), so a typed value never waits
    // unseen for a button; then the edit moves down to the next line that
    // takes input, or ends on the last one (no wrap-around). 0 when the
    // current cell takes no input.
    int OnGridEnter(const std::function<void(UINT)>& run);
    // Escape in a value cell's edit: the edit ends and the grid shows the
    // points' values again, so no typed text is left looking applied.
    int OnGridEscape();

private:
    std::vector<CGDPPoint*> GradePoints() const;
    CTSelect* SelectTool() const { return m_pSelect ? m_pSelect : m_pHost->GetSelectTool(); }
    double Angle() const;
    // The position in its group the grid line (row, line) stands for.
    int GroupLineOf(int row, int line) const;
    // A value text by group position: a collapsed row keeps the lines
    // other than its group base aside. false when it cannot be read.
    bool GetValueText(int row, int col, int groupLine, std::string* text) const;
    void SetValueLine(int row, int groupLine, const std::string& x, const std::string& y, int size);
    // The edit cycle: undo, the selection normalised (unless a paste),
    // each point's values changed and written, the tangent check (unless
    // negating or zeroing), grain lines kept, the selection regraded, the
    // bar refreshed.
    enum { kEditNormalise = 1, kEditTangentCheck = 2 };
    // The values are computed and written in `mode` (-1: the bar's mode).
    void EditPoints(const std::function<void(const CSelItem&, std::vector<CPoint>&)>& change, int steps,
                    int mode = -1);
    // The clipboard's grade-value text into the empty copy, fitted to the
    // style's sizes, base and units; false (the copy empty) when unreadable.
    bool ReadGradeClipboard();
    // The selection tool's items brought to one per graded use.
    void NormaliseToolSelection();
    // Angle grading whose axis follows a tangent stops following it when
    // the angle was typed away from both tangents of the first item.
    void CheckTangentAxis(const CSelItemList& items) const;
    // The reference cell of equal steps: the current value line when it
    // takes input, else the first that does; false when none does.
    bool ReferenceCell(int* group, int* line) const;
    // The automatic sign of a step for the item, while it is switched on.
    CGradeStepSigns SignChooser(const CSelItem& item, int group, int line, int component) const;
    void Changed() const;
    // The one selected grade item the previous/next commands start from.
    bool StepStartItem(CSelItem* item) const;
    bool CanStepGradePoint(bool forward) const;
    void StepGradePoint(bool forward);

    CGradeBarHost* m_pHost;
    CTSelect* m_pSelect = nullptr;
    std::unique_ptr<CGridWnd> m_ownedGrid;
    CGridWnd* m_pGrid = nullptr;
    bool m_bShown = true;
    int m_bShowing = 0;
    int m_bSameValues = 1;
    int m_bGroupBasesOnly = 0;
    std::string m_strAngle = "0";
    // The columns typed since the grid was last filled: 8 dX, 16 dY.
    int m_nTypedComponents = 0;
    // The angle the shown values were computed for.
    double m_dLastAngle = 0;
    // Per copied point its values in absolute mode, and its axis angle.
    std::vector<std::vector<CPoint>> m_arrCopyPoints;
    std::vector<double> m_arrCopyAngles;
};
