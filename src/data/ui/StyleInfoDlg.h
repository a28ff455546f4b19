// The style data dialog (181): the style's four texts (typed or picked from
// their dictionaries, which grow by every new text), its picture file, its
// fabrics with their colours (the fabric grid, remembered across styles in
// "MaterialColor.dat") and the number of pieces; three "设定" buttons that
// give every piece one grain direction, knife loss or tilt angle at once, and
// a fourth that chooses the one fabric every piece gets at OK.
#pragma once

#include "model/elements/GStyle.h"
#include "platform/Dialog.h"
#include "widgets/HeaderGrid.h"
#include "widgets/OwnerDrawLists.h"

#include <functional>
#include <string>
#include <vector>

class CGStyle;

constexpr UINT IDD_STYLE_INFO = 181;
constexpr UINT IDD_FABRIC_CHOICE = 902;
// The picture file dialog's filter.
constexpr UINT IDS_PICTURE_FILTER = 49618;

// The fabric grid: column 0 the fabric name (a drop-down of names), column 1
// a colour cell that opens the colour dialog instead of an editor.
class CMaterialColorGrid : public CHeaderGridWnd {
public:
    void DrawCell(CDC* dc, int row, int col, const CRect& rect, const std::string& text, UINT value) override;

protected:
    bool OnCellClick(int row, int col) override;
};

class CStyleInfoDlg : public CDialog, public IHeaderGridOwner {
public:
    // Controls.
    static constexpr int IDC_GRID = 201;
    static constexpr int IDC_FABRIC_PLACE = 2065;
    static constexpr int IDC_STYLE_NAME = 2231;
    static constexpr int IDC_DESCRIPTION = 2232;
    static constexpr int IDC_ORDER_NO = 2233;
    static constexpr int IDC_CUSTOMER = 2234;
    static constexpr int IDC_PIECE_COUNT = 2194;
    static constexpr int IDC_GRAIN_ONE_WAY = 2127;
    static constexpr int IDC_GRAIN_TWO_WAY = 2128;
    static constexpr int IDC_GRAIN_FOUR_WAY = 2130;
    static constexpr int IDC_GRAIN_ANY = 2132;
    static constexpr int IDC_KNIFE_LOSS = 2144;
    static constexpr int IDC_MAX_TILT = 2143;
    static constexpr int IDC_PICTURE_PATH = 2218;
    static constexpr int IDC_PICTURE_BROWSE = 2397;
    static constexpr int IDC_SET_GRAIN = 2235;
    static constexpr int IDC_SET_KNIFE_LOSS = 2240;
    static constexpr int IDC_SET_MAX_TILT = 2239;
    static constexpr int IDC_CHOOSE_FABRIC = 2237;
    static constexpr int IDC_DICT_FABRIC = 2068;
    static constexpr int IDC_DICT_STYLE_NAME = 2426;
    static constexpr int IDC_DICT_CUSTOMER = 2024;
    static constexpr int IDC_DICT_DESCRIPTION = 2427;
    static constexpr int IDC_DICT_ORDER_NO = 2429;

    explicit CStyleInfoDlg(CGStyle* style) : CDialog(IDD_STYLE_INFO), m_pStyle(style) {}

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The grid's notices (the cell being left, a cell entered, the editor's text).
    void OnHeaderCellLeaving(CHeaderGridWnd* grid) override;
    void OnHeaderCellEntered(CHeaderGridWnd* grid) override;
    void OnHeaderTextChanged(CHeaderGridWnd* grid) override;
    void OnGridCellLeft();
    void OnGridTextChanged();
    void TidyFabricRows();

    // The buttons.
    void OnSetGrainDirection();
    void OnSetKnifeLoss();
    void OnSetMaxTiltAngle();
    void OnChooseFabric();
    void OnBrowsePicture();
    // A dictionary button: the editor, then the list refilled.
    void OnEditDictionary(int buttonId);
    // OK's work; false when a duplicate fabric name keeps the dialog open.
    bool ApplyChanges();

    CMaterialColorGrid& Grid() { return m_grid; }
    // The widths of the fabric grid's two columns, each at least as wide as
    // its title in the language loaded: its window shows them both.
    static int GridColumnsWidth();
    // The names the grid's name column offers.
    const std::vector<std::string>& FabricNames() const { return m_FabricNames; }
    // The entries a combo box offers (by its control id).
    const std::vector<std::string>& ComboEntries(int id) const;

    std::string m_strStyleName;
    std::string m_strDescription;
    std::string m_strOrderNo;
    std::string m_strCustomer;
    int m_nPieceCount = 0;
    int m_nGrainChoice = -1;  // 0 one-way, 1 two-way, 2 four-way, 3 any
    std::string m_strKnifeLoss;
    std::string m_strMaxTilt;
    std::string m_strPicturePath;
    CMaterialList m_MaterialColors;
    std::vector<COLORREF> m_RowColors;  // index row - 1
    std::vector<std::string> m_ChosenFabrics;

    // The program's hooks: before the first change to the style (one undo
    // entry), the design view repainted, the picture bar shown the picture,
    // the piece list brought in step, the fabric choice dialog run (names and
    // colours in; the chosen names, at most one, out; false on Cancel), the
    // picture file chosen (empty: cancelled).
    std::function<void()> m_fnBeforeChange;
    std::function<void()> m_fnRepaintView;
    std::function<void(const std::string&)> m_fnShowPicture;
    std::function<void()> m_fnSyncPieceList;
    std::function<bool(const std::vector<std::string>&, const std::vector<COLORREF>&, std::vector<std::string>*)>
        m_fnChooseFabric;
    std::function<std::string(const std::string&)> m_fnChoosePicture;
    // The view's hooks: the grid's name list or a combo's list changed.
    std::function<void()> m_fnNamesChanged;
    std::function<void(int)> m_fnComboChanged;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillCombo(int id);
    void FillFabricNames();
    void AppendFabricRow();
    bool IsRowEmpty(int row) const;
    std::string RowName(int row) const;
    COLORREF RowColour(int row) const;
    void ColourRowByName(int row, const std::string& name);
    // Every non-shadow piece gets the value; one undo entry first.
    template <class F>
    void ForEachPiece(bool shadowsToo, F&& f);
    void ApplyFabricToPieces();

    CGStyle* m_pStyle;
    CMaterialColorGrid m_grid;
    std::vector<std::string> m_FabricNames;
    std::vector<std::string> m_ComboEntries[4];
    bool m_bUndoPushed = false;
};

// The fabric choice dialog (902): the fabrics as colour swatches with names;
// after OK m_Names holds the one chosen (or none).
class CFabricChoiceDlg : public CDialog {
public:
    static constexpr int IDC_LIST = 2841;
    CFabricChoiceDlg() : CDialog(IDD_FABRIC_CHOICE) {}
    BOOL OnInitDialog() override;
    void OnSelChange();
    void OnOK() override;

    CColorListBox m_list;
    int m_nSelected = -1;
    std::vector<CColorItem> m_Records;  // the list's items point into it
    std::vector<COLORREF> m_Colors;
    std::vector<std::string> m_Names;
    std::vector<int> m_Chosen;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
