// The line-adjust dialog (787): per size, what the chosen run of a line
// measures now (its length along the line, or the distance between its
// ends) and what it should measure, typed as targets, as changes or as grade
// steps; or, in the third mode, the offset of the run's moving end. The
// values travel between uses through the clipboard as a block of
// little-endian 32-bit words. On OK the dialog hands the three per-size
// arrays to the tool that opened it (CLineAdjustOwner).
//
// The core keeps the grid's two value columns as arrays of one value per
// size and shows them in its per-size value grid (one row per size group, or
// the base size alone for a drafting line); a text stored in a cell, typed
// or by range input over several cells, goes to OnCellEdited.
#pragma once

#include "tooldialogs/CursorDlg.h"
#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CGDPPoint;
class CGPattern;
class CGStyle;
class CSizeValueGrid;

constexpr UINT IDD_LINE_ADJUST = 787;
constexpr int IDC_ADJUST_MODE_LENGTH = 2699;
constexpr int IDC_ADJUST_MODE_STRAIGHT = 2700;
constexpr int IDC_ADJUST_MODE_OFFSET = 2701;
constexpr int IDC_ADJUST_DIRECTION0 = 2702;  // 2702 to 2705: directions 0 to 3
constexpr int IDC_ADJUST_PICTURE0 = 2713;    // 2713 to 2716
constexpr int IDC_ADJUST_COPY = 2868;
constexpr int IDC_ADJUST_PASTE = 2869;
constexpr int IDC_ADJUST_EQUAL = 2810;
constexpr int IDC_ADJUST_EVEN = 2129;
constexpr int IDC_ADJUST_GRADE_STEPS = 2710;
constexpr int IDC_ADJUST_ALL_GROUPS = 2098;
constexpr int IDC_ADJUST_GRID_PLACE = 2698;
constexpr int IDC_ADJUST_GRID = 201;
constexpr int IDC_ADJUST_DIRECTION_BOX = 2717;

// The clipboard block's type, and its smallest size in bytes.
inline constexpr const char* kLineAdjustMime = "VLCAD_V80_CURVEADJUST";
constexpr std::size_t kLineAdjustBlockMin = 261;

// A block read back: the mode it was copied in, the base size, the first
// value column and (mode 2) the second, one value per size of the source.
struct CLineAdjustBlock {
    int m_nMode = 0;
    int m_nBase = 0;
    std::vector<int> m_First;
    std::vector<int> m_Second;
};

// The block of the values: mode, count, base, the first column, in mode 2
// the second, a closing 0, zero-filled to at least 261 bytes.
std::string MakeLineAdjustBlock(int mode, int base, const std::vector<int>& first, const std::vector<int>& second);
// False, and *out untouched, for a block that is not whole: fewer than one
// size, a base outside the sizes, fewer bytes than its words need, a mode
// other than 0 to 2, or a value beyond what a design file holds.
bool ParseLineAdjustBlock(const std::string& bytes, CLineAdjustBlock* out);
// The pasted values aligned at the base sizes: the source's base goes to the
// target's base, its neighbours to the neighbours on both sides, as far as
// both reach; other entries keep their values.
void MergePastedValues(const std::vector<int>& pasted, int pastedBase, int base, std::vector<int>* values);

// What the dialog asks of the tool that opens it.
class CLineAdjustOwner {
public:
    virtual ~CLineAdjustOwner() = default;
    // The piece of the run, null for the drafting area.
    virtual CGPattern* GetPiece() const = 0;
    virtual int GetAdjustDirection() const = 0;
    virtual void SetAdjustDirection(int direction) = 0;
    virtual int GetAdjustKind() const = 0;
    virtual void SetAdjustKind(int kind) = 0;
    // The run's length along its line or lines in the size; -1 when the run
    // has no length to measure.
    virtual int MeasureRunLength(int size) = 0;
    virtual void ApplyAdjust(const std::vector<int>& current, const std::vector<int>& target,
                             const std::vector<int>& third) = 0;
    virtual void RepaintView() {}
};

class CLineAdjustDlg : public CCalcCursorDlg, public CSizeGridHost, public IGridOwner {
public:
    explicit CLineAdjustDlg(CLineAdjustOwner* owner) : CCalcCursorDlg(IDD_LINE_ADJUST), m_pOwner(owner) {}
    ~CLineAdjustDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The mode radios, the direction radios, the grade-step box.
    void OnMode();
    void OnDirection();
    void OnGradeSteps();
    // "均 码" and "各码相等" at the current cell.
    void OnEvenGrade();
    void OnEqualSizes();
    void OnCopy();
    void OnPaste();
    // A text stored in a value cell (column 2 or 3) of a size; 0 refuses it
    // (the cell goes back to its value).
    int OnCellEdited(int size, int column, const std::string& text);
    // The grid's notices: a text stored in the current cell, one per cell a
    // range input changed, a cell chosen.
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;
    void OnGridCellChosen(CGridWnd* grid) override;
    CSizeValueGrid* GetGrid() const { return m_pGrid; }

    // ---- what the view shows.
    struct CRow {
        std::vector<int> m_Sizes;  // the size indices of the row's lines
        int m_nBaseLine = 0;       // the line of the row's base size
        int m_nGroup = -1;         // the size group, -1 for the drafting row
    };
    const std::vector<CRow>& Rows() const { return m_Rows; }
    // The text of a value cell (column 2 or 3) of a size.
    std::string CellText(int size, int column) const;
    // The titles of the value columns and the paste button's caption.
    std::string ColumnTitle(int column) const;
    std::string PasteCaption() const;
    int IsBaseLineEditable() const { return m_bGradeSteps ? 0 : 1; }
    bool IsColumnReadOnly(int column) const { return column == 2 && m_bGradeSteps && m_nMode != 2; }
    bool OnPiece() const { return m_pOwner && m_pOwner->GetPiece(); }

    // The run's ends (first and last bound the part), filled by the tool.
    std::vector<CGDPPoint*> m_EndPoints;

    int m_nMode = 0;
    int m_nDirection = 0;
    int m_bGradeSteps = 0;
    int m_bAllGroups = 1;
    std::vector<int> m_Measured, m_Target, m_Increment;
    // The grid's value columns, one entry per size.
    std::vector<int> m_ColA, m_ColB;
    // The current cell (the even-grade and equal-size buttons act on it).
    int m_nCurSize = -1;
    int m_nCurColumn = 2;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CGStyle* Style() const;
    int SizeCount() const;
    int BaseSize() const;
    void BuildRows();
    void ApplyMode();
    void MeasureCurrent();
    void RefreshSecondColumn();
    // Reading gives one value per size (the drafting row's for every size).
    void ReadGrid(std::vector<int>* a, std::vector<int>* b) const;
    void FillGrid(const std::vector<int>& a, const std::vector<int>& b);
    void BuildGrid();
    // The grid shows the columns, titles, read-only column and base line.
    void ShowGrid();
    // The size of a grid line; -1 outside the value rows.
    int SizeOfGridLine(int row, int line) const;
    void TakeGridEdits();
    void ShowControls();
    void GradeAction(bool even);
    std::vector<int> Steps(const std::vector<int>& values) const;
    std::vector<int> Accumulate(std::vector<int> steps, int baseValue) const;

    CLineAdjustOwner* m_pOwner;
    std::vector<CRow> m_Rows;
    CSizeValueGrid* m_pGrid = nullptr;  // owned by the grid host
};
