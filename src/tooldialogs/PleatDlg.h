// The pleat dialog (823) without its window: the pleat's type, effect,
// fold-over and line option, the number of pleats, and one upper width, lower
// width and (with the length column) pleat length per size in a grid of the
// size groups. A new pleat starts from the pleat defaults and is previewed by
// its owner after every change; OK stores the type and effect as the defaults
// and refuses to close while every width is 0.
#pragma once

#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <string>
#include <vector>

class CPleatAttr;
class CSizeValueGrid;

constexpr UINT IDD_PLEAT = 823;
constexpr int IDC_PLEAT_GRID_PLACE = 2749;
constexpr int IDC_PLEAT_GRID = 201;
constexpr int IDC_PLEAT_KNIFE = 2751;
constexpr int IDC_PLEAT_BOX = 2752;
constexpr int IDC_PLEAT_HIDDEN = 2754;
constexpr int IDC_PLEAT_VISIBLE = 2755;
constexpr int IDC_PLEAT_FOLD_OVER = 2759;
constexpr int IDC_PLEAT_EQUAL_SIZES = 2760;  // button "各码相等"
constexpr int IDC_PLEAT_EVEN_GRADE = 2761;   // button "均   码"
constexpr int IDC_PLEAT_GRADE_STEPS = 2762;  // check "档差"
constexpr int IDC_PLEAT_ALL_GROUPS = 2763;
constexpr int IDC_PLEAT_NOTCH = 2764;   // button
constexpr int IDC_PLEAT_SLASH = 2765;   // button
constexpr int IDC_PLEAT_LINE_GROUP = 2766;
constexpr int IDC_PLEAT_LINE_CENTRE = 2767;
constexpr int IDC_PLEAT_LINE_BOTH = 2769;
constexpr int IDC_PLEAT_LINE_RIGHT = 2770;
constexpr int IDC_PLEAT_LENGTH_LABEL = 2847;
constexpr int IDC_PLEAT_LENGTH = 2848;
constexpr int IDC_PLEAT_LENGTHS = 2849;  // button "各码不同"
constexpr int IDC_PLEAT_COUNT_LABEL = 2852;
constexpr int IDC_PLEAT_COUNT = 2853;
constexpr UINT IDS_PLEAT_UPPER_WIDTH = 20255;
constexpr UINT IDS_PLEAT_LOWER_WIDTH = 20256;
constexpr UINT IDS_PLEAT_NO_WIDTHS = 20287;
// The labels of the dialog's choices.
constexpr UINT IDS_PLEAT_VIEW_TYPE = 50500;
constexpr UINT IDS_PLEAT_VIEW_KNIFE = 50501;
constexpr UINT IDS_PLEAT_VIEW_BOX = 50502;
constexpr UINT IDS_PLEAT_VIEW_EFFECT = 50503;
constexpr UINT IDS_PLEAT_VIEW_HIDDEN = 50504;
constexpr UINT IDS_PLEAT_VIEW_VISIBLE = 50505;
constexpr UINT IDS_PLEAT_VIEW_FOLD_OVER = 50506;
constexpr UINT IDS_PLEAT_VIEW_COUNT = 50507;
constexpr UINT IDS_PLEAT_VIEW_LINES = 50508;
constexpr UINT IDS_PLEAT_VIEW_CENTRE = 50509;
constexpr UINT IDS_PLEAT_VIEW_BOTH = 50510;
constexpr UINT IDS_PLEAT_VIEW_RIGHT = 50511;
constexpr UINT IDS_PLEAT_VIEW_ALL_GROUPS = 50512;

// What the dialog asks of the tool that previews a new pleat: the values of
// the owner's current size, widths already halved (toward zero).
class IPleatDlgOwner {
public:
    virtual ~IPleatDlgOwner() = default;
    virtual void SetPreviewType(int type) = 0;
    virtual void UpdatePreview(int singleLength, int halfUpper, int halfLower, int length, int lineOption,
                               int foldOver) = 0;
    // The counted mode: the number of pleats may change the generated lines.
    virtual void UpdatePreviewCount(int count, int singleLength, int halfUpper, int halfLower, int length,
                                    int lineOption, int foldOver) = 0;
    // The size whose values the preview shows.
    virtual int PreviewSize() const = 0;
};

// The slash lines dialog (822): whether a pleat shows slash lines, how many,
// where the first starts and how far apart they are (lengths as typed, in
// the current unit). The three edits are enabled only while the check is on.
constexpr UINT IDD_SLASH_ATTR = 822;
constexpr int IDC_SLASH_USE = 2744;
constexpr int IDC_SLASH_COUNT = 2745;
constexpr int IDC_SLASH_START = 2746;
constexpr int IDC_SLASH_INTERVAL = 2747;
constexpr UINT IDS_SLASH_CAPTION = 50513;
constexpr UINT IDS_SLASH_USE = 50514;
constexpr UINT IDS_SLASH_COUNT = 50515;
constexpr UINT IDS_SLASH_START = 50516;
constexpr UINT IDS_SLASH_INTERVAL = 50517;
constexpr UINT IDS_PLEAT_VIEW_NOTCH = 50518;
constexpr UINT IDS_PLEAT_VIEW_SLASH = 50519;
constexpr UINT IDS_PLEAT_VIEW_LENGTHS = 50520;

class CSlashAttrDlg : public CDialog {
public:
    CSlashAttrDlg() : CDialog(IDD_SLASH_ATTR) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The check changed: the edits follow it.
    void OnUseChanged();

    int m_bUse = 1;
    int m_nCount = 3;
    std::string m_strStart = "1";
    std::string m_strInterval = "1";

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CPleatDlg : public CSizeGridDialog, public IGridOwner {
public:
    explicit CPleatDlg(IPleatDlgOwner* owner = nullptr);
    ~CPleatDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;

    // The pleat defaults into the members (a new pleat).
    void LoadDefaults();
    // The type and the effect of that type become the defaults.
    void SaveDefaults();
    // The knife/box choice, the effect, fold-over, line option and count
    // changed: the controls are read and a new pleat previewed.
    void OnTypeChanged();
    void OnOptionChanged();
    // "剪口属性": the notch dialog (141) on the pleat's notch values.
    void OnNotchAttr();
    // "斜线属性": the slash lines dialog (822).
    void OnSlashAttr();
    // "档差": the grid shows grade steps (the base size 0, locked and grey)
    // or absolute values; the per-size arrays stay absolute either way.
    void OnGradeSteps();
    // "各码相等" / "均   码" on the current cell's column: its group (every
    // group with "所有组") graded equally or evenly from the current size.
    void OnEqualSizes();
    void OnEvenGrade();
    // "各码不同": the lengths dialog (913) gives one length per size.
    void OnLengthsPerSize();
    // 1 when some size has a nonzero upper or lower width.
    int HasWidths() const;
    // A new attributes record (the caller owns it) from the dialog's choices.
    CPleatAttr* NewAttr() const;

    CSizeValueGrid* GetGrid() const { return m_pGrid; }
    std::string GetCaption() const;
    int ValueColumns() const { return m_bLengthColumn && !m_bSingleLength ? 3 : 2; }
    // The length column takes input for a new pleat only.
    bool LengthsTakeInput() const { return m_bNewPleat != 0; }

    int m_nType = 0;          // 0 knife, 1 box
    int m_nEffect = 1;        // 0 hidden, 1 visible
    int m_bFoldOver = 0;
    int m_nLineOption = 0;    // one-sided shape: 0, 1, 2
    int m_nCount = 2;
    int m_bAllGroups = 1;
    int m_bGradeSteps = 0;
    int m_nNotchType = 0, m_nNotchCommand = 0, m_nNotchWidth = 0, m_nNotchDepth = 0;
    int m_bUseSlash = 1;
    int m_nSlashCount = 0, m_nSlashSpacing = 0, m_nSlashStart = 0;
    // Set by the tool before the dialog runs.
    int m_bSingleLength = 0;  // a through pleat: one length, no line option
    int m_bFixedWidths = 0;   // measured between drafted points: widths fixed
    int m_bNewPleat = 0;
    int m_bCounted = 0;       // the number of pleats may be typed
    int m_bLengthColumn = 0;
    std::vector<int> m_upper, m_lower, m_lengths;
    // Single-length mode: the one length of every size, in the current unit.
    std::string m_strLength = "0";
    // The lengths differ from size to size: the length edit is off.
    int m_bLengthsDiffer = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Preview();
    void ArrangeControls();
    void ReadGrid();
    // The value arrays shown as values or grade steps, the base line after them.
    void ShowValues();
    void GradeColumn(bool even);
    std::vector<int>* ColumnValues(int column);

    IPleatDlgOwner* m_pOwner = nullptr;
    CSizeValueGrid* m_pGrid = nullptr;
};
