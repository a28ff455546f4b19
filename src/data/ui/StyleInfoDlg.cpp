/*
 * Edits a style's texts, its fabrics with their colours, and settings of its pieces. OnInitDialog
 * loads the texts and the fabric grid, whose row 0 holds the titles and whose last row starts
 * empty for a new name; grid events then keep names, colours and the number of rows in step with
 * the typing. The set buttons write to the pieces at once, while texts, materials and chosen
 * fabrics reach the style only when OK runs ApplyChanges. The fabric choice at the end is a
 * separate dialog that returns the selected name.
 */
#include "data/ui/StyleInfoDlg.h"

#include "model/CurrentUnits.h"
#include "model/piece/GPattern.h"
#include "platform/Dc.h"
#include "platform/MessageReporter.h"
#include "platform/PopupMenu.h"
#include "platform/ResourceStrings.h"
#include "platform/SysColors.h"
#include "platform/Text.h"
#include "settings/FileSettings.h"
#include "settings/ViewSettings.h"
#include "sizes/Dictionary.h"
#include "sizes/SizeColors.h"
#include "tooldialogs/DictionaryEditing.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kFabricRowHeight = 22;
constexpr UINT IDS_FABRIC_TITLE = 10012;      // "布料"
constexpr UINT IDS_COLOUR_TITLE = 10013;      // "颜色"
constexpr UINT IDS_DUPLICATE_FABRIC = 10014;  // "布料重名."
constexpr UINT IDS_NOT_AVAILABLE_YET = 46620;

constexpr const char* kStyleNameDict = ".d07";
constexpr const char* kDescriptionDict = ".d08";
constexpr const char* kOrderNoDict = ".d09";
constexpr const char* kCustomerDict = ".d00";
constexpr const char* kFabricDict = ".d04";

// The four text combos in the order OK handles them, with their dictionaries
// and dictionary buttons.
struct SStyleCombo {
    int id;
    const char* extension;
    int button;
};
// The position in this table is also the slot in m_ComboEntries and in the text array of
// ApplyChanges, so all three must keep the same order.
constexpr SStyleCombo kStyleCombos[4] = {
    {CStyleInfoDlg::IDC_STYLE_NAME, kStyleNameDict, CStyleInfoDlg::IDC_DICT_STYLE_NAME},
    {CStyleInfoDlg::IDC_DESCRIPTION, kDescriptionDict, CStyleInfoDlg::IDC_DICT_DESCRIPTION},
    {CStyleInfoDlg::IDC_ORDER_NO, kOrderNoDict, CStyleInfoDlg::IDC_DICT_ORDER_NO},
    {CStyleInfoDlg::IDC_CUSTOMER, kCustomerDict, CStyleInfoDlg::IDC_DICT_CUSTOMER},
};

int ComboSlot(int id) {
    for (int i = 0; i < 4; ++i)
        if (kStyleCombos[i].id == id) return i;
    return -1;
}

// The list's first entry that begins with the text, letter case ignored (a
// combo box's prefix search); -1 for none.
int FindPrefix(const std::vector<std::string>& list, const std::string& text) {
    // An empty text matches the first entry of a list that has one, so callers test for empty text
    // first.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].size() >= text.size() && EqualNoCase(list[i].substr(0, text.size()), text))
            return static_cast<int>(i);
    return -1;
}

std::string Trimmed(const std::string& s) { return std::string(TrimChars(s, " \t\r\n")); }

// The position here is the value of m_nGrainChoice and must match the codes in GrainCodeOf.
const int kGrainRadios[4] = {CStyleInfoDlg::IDC_GRAIN_ONE_WAY, CStyleInfoDlg::IDC_GRAIN_TWO_WAY,
                             CStyleInfoDlg::IDC_GRAIN_FOUR_WAY, CStyleInfoDlg::IDC_GRAIN_ANY};
// The grain direction a radio writes into a piece: one-way 1, two-way 2,
// four-way 3, any 0; none -1.
int GrainCodeOf(int choice) {
    // A table is needed because the codes do not simply follow the radios: the last one writes 0.
    static const int codes[4] = {1, 2, 3, 0};
    return choice >= 0 && choice < 4 ? codes[choice] : -1;
}

}  // namespace

// ---- The fabric grid -------------------------------------------------------

bool CMaterialColorGrid::OnCellClick(int row, int col) {
    // Only colour cells below the title row are handled. A cancelled chooser still returns true,
    // but the cell keeps its colour.
    if (row <= 0 || col != 1) return false;
    std::string text;
    UINT value = 0;
    GetCell(row, col, &text, &value);
    COLORREF chosen = 0;
    if (GetColorChooser().ChooseColor(RGB(0, 0, 0), &chosen, nullptr)) {
        SetCell(row, col, std::string(), chosen);
        InvalidateCell(row, col);
    }
    return true;
}

namespace {
// Draws one connected line through the points; the first one only sets the start. The old pen is
// selected back before the local pen is destroyed, because a pen must not be deleted while a DC
// still uses it.
void GridLine(CDC* dc, COLORREF colour, std::initializer_list<CPoint> points) {
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    const CPoint* previous = nullptr;
    for (const CPoint& p : points) {
        if (previous) dc->LineTo(p.x, p.y);
        else dc->MoveTo(p.x, p.y);
        previous = &p;
    }
    dc->SelectObject(old);
}
}  // namespace

// Only the title row is filled: the data cells keep the grid's own light
// grey. The names (column 0) are raised like the titles, and a name too wide
// for its column shows its beginning rather than a cut-off middle.
void CMaterialColorGrid::DrawCell(CDC* dc, int row, int col, const CRect& rect, const std::string& text,
                                  UINT value) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    if (row == 0) dc->FillSolidRect(rect, face);
    if (row == 0 || col == 0) {
        // Light lines on the left and top with grey ones on the right and bottom give the raised
        // look. The grey lines stay one pixel inside, which leaves the outermost pixels free for
        // the dark grid line drawn next.
        GridLine(dc, window, {{rect.left, rect.bottom - 2}, {rect.left, rect.top}, {rect.right, rect.top}});
        GridLine(dc, GetSysColor(COLOR_GRAYTEXT),
                 {{rect.left + 1, rect.bottom - 2}, {rect.right - 2, rect.bottom - 2}, {rect.right - 2, rect.top}});
    }
    // The last point lies one pixel above the cell because LineTo leaves out its end pixel, and
    // the right edge should reach the top.
    GridLine(dc, GetSysColor(COLOR_WINDOWTEXT),
             {{rect.left, rect.bottom - 1}, {rect.right - 1, rect.bottom - 1}, {rect.right - 1, rect.top - 1}});
    if (!text.empty()) {
        const LOGFONT cellFont = CellFont();
        CFont font;
        font.CreateFontIndirect(&cellFont);
        CFont* old = dc->SelectObject(&font);
        const CRect inner(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
        const bool fits = dc->GetTextExtent(text).cx <= inner.Width();
        // Too wide: the characters that fit, so nothing runs into the next cell.
        std::size_t shown = text.size();
        if (!fits) {
            shown = 0;
            for (std::size_t at = 0; at < text.size();) {
                // Moves over one whole UTF-8 character: a byte whose top bits are 10 continues the
                // character before it. For "布", which takes three bytes, next goes from 0 to 3, so
                // the cut never splits it.
                std::size_t next = at + 1;
                while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
                // The whole beginning is measured each time, and shown moves on only when it fits.
                // If even the first character is too wide, no text is drawn.
                if (dc->GetTextExtent(std::string_view(text).substr(0, next)).cx > inner.Width()) break;
                shown = at = next;
            }
        }
        dc->SetBkMode(OPAQUE);
        dc->SetBkColor(row == 0 ? face : window);
        dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        dc->DrawText(std::string_view(text).substr(0, shown), inner,
                     (fits ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
        dc->SelectObject(old);
    }
    if (row > 0 && col == 1) {
        // The colour comes from the cell's value and not from its text. The swatch is drawn last
        // and two pixels inside the cell, so the grid lines stay visible around it.
        CRect swatch = rect;
        swatch.DeflateRect(2, 2);
        dc->FillSolidRect(swatch, value);
    }
}

// ---- The dialog ------------------------------------------------------------

const std::vector<std::string>& CStyleInfoDlg::ComboEntries(int id) const {
    // The function returns a reference, so an unknown id needs an empty list that outlives the
    // call.
    static const std::vector<std::string> kNone;
    const int slot = ComboSlot(id);
    return slot < 0 ? kNone : m_ComboEntries[slot];
}

void CStyleInfoDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_STYLE_NAME, m_strStyleName);
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_ORDER_NO, m_strOrderNo);
    DDX_Text(pDX, IDC_CUSTOMER, m_strCustomer);
    DDX_Text(pDX, IDC_PIECE_COUNT, m_nPieceCount);
    // Follows the exchange of the same field, as MFC validation expects. ApplyChanges gives up
    // when UpdateData returns false.
    DDV_MinMaxInt(pDX, m_nPieceCount, 0, 99999);
    if (CDialogSite* site = pDX->Site()) {
        if (pDX->m_bSaveAndValidate) {
            // Starting from -1 keeps "no radio checked" apart from the first radio, whose index is
            // 0.
            m_nGrainChoice = -1;
            for (int i = 0; i < 4; ++i)
                if (site->GetCheck(kGrainRadios[i]) == 1) m_nGrainChoice = i;
        } else {
            for (int i = 0; i < 4; ++i) site->SetCheck(kGrainRadios[i], m_nGrainChoice == i ? 1 : 0);
        }
    }
    DDX_Text(pDX, IDC_KNIFE_LOSS, m_strKnifeLoss);
    // A longer text is cut to 30 bytes without a message.
    if (m_strKnifeLoss.size() > 30) m_strKnifeLoss.resize(30);
    DDX_Text(pDX, IDC_MAX_TILT, m_strMaxTilt);
    DDX_Text(pDX, IDC_PICTURE_PATH, m_strPicturePath);
}

void CStyleInfoDlg::FillCombo(int id) {
    // The id must be one of the four in kStyleCombos, since the slot is used as an index straight
    // away.
    const int slot = ComboSlot(id);
    std::vector<std::string> entries = EntriesForCombo(kStyleCombos[slot].extension);
    // unique removes only neighbouring duplicates, so the entries are sorted first.
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    m_ComboEntries[slot] = std::move(entries);
    if (CDialogSite* site = GetSite(); site && site->HasControl(id)) {
        // The field's text is kept across the refill, so editing a dictionary does not lose what
        // the user has typed.
        const std::string typed = site->GetText(id);
        site->ResetContent(id);
        for (const std::string& e : m_ComboEntries[slot]) site->AddString(id, e);
        site->SetText(id, typed);
    }
    if (m_fnComboChanged) m_fnComboChanged(id);
}

void CStyleInfoDlg::FillFabricNames() {
    m_FabricNames.clear();
    const int n = DictExtensionIndex(kFabricDict);
    // Without a dictionary index or a category name the list stays empty, but the listener is
    // still told.
    if (n >= 0 && !g_DictionaryNames[n].empty()) {
        for (const std::string& line : ReadDictCategory(kFabricDict, g_DictionaryNames[n])) {
            std::string name = Trimmed(line);
            if (!name.empty()) m_FabricNames.push_back(std::move(name));
        }
    }
    if (m_fnNamesChanged) m_fnNamesChanged();
}

namespace {

// Each column at least as wide as its title ("Colour" is wider than the 35
// pixels "颜色" needs).
int FabricColumnWidth() { return CHeaderGridWnd::FitWidth({LoadResString(IDS_FABRIC_TITLE)}, 110); }
int ColourColumnWidth() { return CHeaderGridWnd::FitWidth({LoadResString(IDS_COLOUR_TITLE)}, 35); }

}  // namespace

int CStyleInfoDlg::GridColumnsWidth() { return FabricColumnWidth() + ColourColumnWidth(); }

BOOL CStyleInfoDlg::OnInitDialog() {
    if (m_pStyle) {
        m_strOrderNo = m_pStyle->GetOrderNo();
        m_strStyleName = m_pStyle->GetStyleName();
        m_strCustomer = m_pStyle->GetCustomer();
        m_strDescription = m_pStyle->GetDescription();
        m_strPicturePath = m_pStyle->GetPictureFile();
        m_nPieceCount = m_pStyle->GetPatternCount();
    }
    CDialog::OnInitDialog();
    // The count is only shown; ApplyChanges does not write it to the style.
    EnableDlgItem(IDC_PIECE_COUNT, false);
    for (const SStyleCombo& combo : kStyleCombos) FillCombo(combo.id);

    m_grid.SetOwner(this);
    m_grid.SetCell(0, 0, LoadResString(IDS_FABRIC_TITLE), 0);
    m_grid.SetCell(0, 1, LoadResString(IDS_COLOUR_TITLE), 0);
    m_grid.SetColumnFormat(0, FabricColumnWidth(), 1);
    m_grid.SetColumnFormat(1, ColourColumnWidth(), 1);
    m_grid.SetRowFormat(0, kFabricRowHeight, 0);
    int row = 1;
    if (m_pStyle) {
        CMaterialList materials;
        m_pStyle->GetMaterials(&materials);
        for (const CMaterialColor& material : materials) {
            // The row number advances only for named materials, so the grid has no gaps. After
            // three named ones row is 4, which becomes the empty row below.
            if (material.m_strName.empty()) continue;
            m_grid.SetCell(row, 0, material.m_strName, 0);
            m_grid.SetCell(row, 1, std::string(), material.m_crColor);
            m_grid.SetRowFormat(row, kFabricRowHeight, 1);
            ++row;
        }
    }
    m_grid.SetCell(row, 0, std::string(), 0);
    m_grid.SetCell(row, 1, std::string(), RGB(255, 255, 255));
    m_grid.SetRowFormat(row, kFabricRowHeight, 1);
    FillFabricNames();
    // The colours of the file first go to rows by position, not by name, and the loop below then
    // puts the style's own colours over them. With two fabric rows and five colours in the file,
    // entries 0 and 1 are replaced and entries 2 to 4 keep the file's colours.
    ReadMaterialColors(&m_MaterialColors);
    m_RowColors.clear();
    for (const CMaterialColor& m : m_MaterialColors) m_RowColors.push_back(m.m_crColor);
    // Rows the file has no colour for keep the colour they opened with.
    for (int r = 1; r < row; ++r) {
        if (static_cast<int>(m_RowColors.size()) < r) m_RowColors.resize(static_cast<std::size_t>(r), RGB(255, 255, 255));
        // Row 0 holds the titles, so the colour of row r has the index r - 1.
        m_RowColors[static_cast<std::size_t>(r - 1)] = RowColour(r);
    }
    UpdateData(FALSE);
    return TRUE;
}

std::string CStyleInfoDlg::RowName(int row) const {
    std::string text;
    UINT value = 0;
    m_grid.GetCell(row, 0, &text, &value);
    return text;
}

COLORREF CStyleInfoDlg::RowColour(int row) const {
    std::string text;
    // White is the answer if GetCell sets no value.
    UINT value = RGB(255, 255, 255);
    m_grid.GetCell(row, 1, &text, &value);
    return value;
}

bool CStyleInfoDlg::IsRowEmpty(int row) const {
    int rows = 0, cols = 0;
    m_grid.GetSize(&rows, &cols);
    // A row counts by its texts alone: the colour value is not looked at, so a coloured row
    // without a name is still empty. A text of "0" counts as empty too.
    if (!RowName(row).empty()) return false;
    for (int c = 1; c < cols; ++c) {
        std::string text;
        UINT value = 0;
        m_grid.GetCell(row, c, &text, &value);
        if (!text.empty() && text != "0") return false;
    }
    return true;
}

void CStyleInfoDlg::ColourRowByName(int row, const std::string& name) {
    COLORREF colour = RGB(255, 255, 255);
    // A known name brings its colour, which is also remembered for the row; an unknown one gets
    // the colour remembered before. When a known name is typed on into an unknown one, the row
    // thus keeps the known colour. The row must be 1 or more, which both callers check.
    if (FindMaterialColor(m_MaterialColors, name, &colour)) {
        if (static_cast<int>(m_RowColors.size()) < row) m_RowColors.resize(static_cast<std::size_t>(row), RGB(255, 255, 255));
        m_RowColors[static_cast<std::size_t>(row - 1)] = colour;
    } else {
        // A row beyond the remembered colours keeps white.
        colour = row - 1 < static_cast<int>(m_RowColors.size()) ? m_RowColors[static_cast<std::size_t>(row - 1)]
                                                                 : RGB(255, 255, 255);
    }
    m_grid.SetCell(row, 1, std::string(), colour);
    m_grid.InvalidateCell(row, 1);
}

void CStyleInfoDlg::OnHeaderCellLeaving(CHeaderGridWnd*) { OnGridCellLeft(); }
// The rows are tidied on entering a cell, when the name of the cell left behind is already stored
// and the new current row is known.
void CStyleInfoDlg::OnHeaderCellEntered(CHeaderGridWnd*) { TidyFabricRows(); }
void CStyleInfoDlg::OnHeaderTextChanged(CHeaderGridWnd*) { OnGridTextChanged(); }

void CStyleInfoDlg::OnGridCellLeft() {
    int row = -1, col = -1;
    if (!m_grid.GetCurrentCell(&row, &col) || row <= 0 || col != 0) return;
    // The edit field may hold text the cell does not have yet. It is stored here without
    // surrounding blanks, and for that reason OnChooseFabric and ApplyChanges call this method
    // before they read the rows.
    const std::string text = Trimmed(m_grid.GetEditText());
    m_grid.SetCell(row, 0, text, 0);
    m_grid.InvalidateCell(row, 0);
    if (text.empty()) return;
    // A new name goes to the front of the list. One that begins an existing entry counts as known
    // and is not added, such as "cot" when "Cotton" is listed.
    if (FindPrefix(m_FabricNames, text) < 0) {
        m_FabricNames.insert(m_FabricNames.begin(), text);
        if (m_fnNamesChanged) m_fnNamesChanged();
    }
    ColourRowByName(row, text);
}

void CStyleInfoDlg::OnGridTextChanged() {
    int row = -1, col = -1;
    if (!m_grid.GetCurrentCell(&row, &col) || row <= 0 || col != 0) return;
    const std::string text = Trimmed(m_grid.GetEditText());
    // While the user types, only the colour follows; the name enters the cell and the name list
    // when the cell is left.
    if (!text.empty()) ColourRowByName(row, text);
}

void CStyleInfoDlg::AppendFabricRow() {
    int n = 0, cols = 0;
    m_grid.GetSize(&n, &cols);
    m_grid.AppendRow(kFabricRowHeight, 1);
    // n was read before the row was appended, so it is now the index of the new last row.
    m_grid.SetCell(n, 0, std::string(), 0);
    m_grid.SetCell(n, 1, std::string(), RGB(255, 255, 255));
    // The row above takes the next colour of the palette, remembered as its own.
    const int i = n <= 63 ? n : (n % 64) + 1;
    // The index i - 1 stays within 0 to 63: n = 63 gives 62, n = 64 starts again at 0 and n = 127
    // gives 63.
    const COLORREF c = g_LineColorPalette[i - 1];
    m_grid.SetCell(n - 1, 1, std::string(), c);
    if (static_cast<int>(m_RowColors.size()) < n) m_RowColors.resize(static_cast<std::size_t>(n), RGB(255, 255, 255));
    m_RowColors[static_cast<std::size_t>(n - 1)] = c;
}

void CStyleInfoDlg::TidyFabricRows() {
    int r = -1, col = -1;
    m_grid.GetCurrentCell(&r, &col);
    int n = 0, cols = 0;
    m_grid.GetSize(&n, &cols);
    if (n >= 3 && r <= n - 3) {
        // Goes up from the last row and deletes it while it and the row above are both empty, but
        // leaves the current row and the next one. With n = 6, r = 2 and rows 3 to 5 empty, rows 5
        // and 4 go and row 3 stays free.
        for (int k = n - 1; k >= r + 2; --k) {
            if (!IsRowEmpty(k) || !IsRowEmpty(k - 1)) break;
            m_grid.DeleteRow(k);
            // The remembered colour goes with its row, or the rows below would take over the wrong
            // ones. There may be fewer colours than rows, hence the test.
            if (k - 1 < static_cast<int>(m_RowColors.size()))
                m_RowColors.erase(m_RowColors.begin() + (k - 1));
        }
        // The deletions changed the number of rows, and the test below needs the new last row.
        m_grid.GetSize(&n, &cols);
    }
    // Adds a row when the current cell is in the last row or that row is in use, so there is a
    // free row below the one being edited.
    if (r == n - 1 || !IsRowEmpty(n - 1)) AppendFabricRow();
}

// Does nothing without a style, so the set buttons need no test of their own. They leave shadow
// pieces out, while ApplyFabricToPieces takes them in.
template <class F>
void CStyleInfoDlg::ForEachPiece(bool shadowsToo, F&& f) {
    if (!m_pStyle) return;
    for (int i = 0; i < m_pStyle->GetPatternListCount(); ++i) {
        CGPattern* piece = m_pStyle->GetPatternAt(i);
        if (shadowsToo || !piece->IsShadow()) f(piece);
    }
}

// Each "设定" button is one change of the style the user can take back with
// Undo; it stays whatever the dialog's outcome.
void CStyleInfoDlg::OnSetGrainDirection() {
    UpdateData(TRUE);
    // Runs before the first piece is changed, so that the undo entry can hold the old values.
    if (m_fnBeforeChange) m_fnBeforeChange();
    // With no radio checked this is -1, and the pieces receive that value.
    const int code = GrainCodeOf(m_nGrainChoice);
    ForEachPiece(false, [code](CGPattern* piece) { piece->m_nGrainDirection = code; });
    if (m_fnRepaintView) m_fnRepaintView();
}

void CStyleInfoDlg::OnSetKnifeLoss() {
    UpdateData(TRUE);
    if (m_fnBeforeChange) m_fnBeforeChange();
    // The text is read in the current length unit, and the pieces keep the converted length.
    const int loss = TextToLengthCurrent(m_strKnifeLoss);
    ForEachPiece(false, [loss](CGPattern* piece) { piece->m_nCutLoss = loss; });
}

void CStyleInfoDlg::OnSetMaxTiltAngle() {
    UpdateData(TRUE);
    if (m_fnBeforeChange) m_fnBeforeChange();
    // atof reads as far as the text is a number: "12x" gives 12, and a text without a number gives
    // 0.
    const double angle = std::atof(m_strMaxTilt.c_str());
    ForEachPiece(false, [angle](CGPattern* piece) { piece->m_dMaxTilt = angle; });
}

void CStyleInfoDlg::OnChooseFabric() {
    UpdateData(TRUE);
    // Stores a name still being typed, so that the loop below finds it in the grid.
    OnGridCellLeft();
    // The earlier choice is dropped first. If the chooser then returns false, no fabric is chosen
    // and OK leaves the fabrics of the pieces alone.
    m_ChosenFabrics.clear();
    std::vector<std::string> names;
    std::vector<COLORREF> colours;
    int n = 0, cols = 0;
    m_grid.GetSize(&n, &cols);
    for (int row = 1; row < n; ++row) {
        const std::string name = Trimmed(RowName(row));
        if (name.empty()) continue;
        // Names and colours are added together, so equal positions belong to one row.
        names.push_back(name);
        colours.push_back(RowColour(row));
    }
    std::vector<std::string> chosen;
    if (m_fnChooseFabric && m_fnChooseFabric(names, colours, &chosen)) m_ChosenFabrics = std::move(chosen);
}

void CStyleInfoDlg::OnBrowsePicture() {
    UpdateData(TRUE);
    if (!m_fnChoosePicture) return;
    const std::string path = m_fnChoosePicture(m_pStyle ? m_pStyle->GetPictureFile() : m_strPicturePath);
    if (path.empty()) return;
    // Only the dialog changes here; the style takes the path when OK is pressed.
    m_strPicturePath = path;
    SetDlgItemText(IDC_PICTURE_PATH, path);
}

void CStyleInfoDlg::OnEditDictionary(int buttonId) {
    const char* extension = buttonId == IDC_DICT_FABRIC ? kFabricDict : nullptr;
    // Stays 0 for the fabric dictionary, which has no combo, and so decides below which list is
    // read again. An unknown button leaves the extension null and ends the method.
    int comboId = 0;
    for (const SStyleCombo& combo : kStyleCombos)
        if (combo.button == buttonId) extension = combo.extension, comboId = combo.id;
    if (!extension) return;
    CDictionaryEditing* editing = GetDictionaryEditing();
    if (!editing) {
        VLMessageBox(LoadResString(IDS_NOT_AVAILABLE_YET));
        return;
    }
    if (!editing->EditDictionary(extension)) return;
    if (comboId) {
        FillCombo(comboId);
    } else {
        EnsureDictCategory(kFabricDict);
        FillFabricNames();
    }
}

// Needs a style, which ApplyChanges checks before the call. The chosen fabrics replace the whole
// fabric list of each piece.
void CStyleInfoDlg::ApplyFabricToPieces() {
    const int sizes = m_pStyle->GetSizeCount();
    ForEachPiece(true, [&](CGPattern* piece) {
        CGPieceFabricList& fabrics = piece->GetFabrics();
        const bool had = !fabrics.IsEmpty();
        CGPieceFabric first;
        // Copied before RemoveAll, because the counts of the old first fabric are still needed for
        // the new ones.
        if (had) first = fabrics.GetHead();
        fabrics.RemoveAll();
        for (const std::string& name : m_ChosenFabrics) {
            CArray<int> counts;
            // Each new fabric takes over the counts of the old first one, with 1 for a size it has
            // no count for. Four sizes and old counts 2 and 3 give 2, 3, 1, 1; a piece that had no
            // fabric gets 1 throughout.
            for (int s = 0; s < sizes; ++s)
                counts.Add(had ? (s < first.m_counts.GetSize() ? first.m_counts[s] : 1) : 1);
            fabrics.AddTail(CGPieceFabric(name, counts));
        }
    });
}

// Returns false with the style unchanged when the form is not valid or a fabric name occurs twice;
// both tests come before the first write. A failure to save the colours is only reported, and the
// result is still true.
bool CStyleInfoDlg::ApplyChanges() {
    if (!UpdateData(TRUE)) return false;
    OnGridCellLeft();
    int n = 0, cols = 0;
    m_grid.GetSize(&n, &cols);
    for (int row = 1; row < n; ++row) {
        const std::string name = Trimmed(RowName(row));
        if (name.empty()) continue;
        // Looking only at later rows tests each pair once. The comparison is exact, so "Cotton"
        // and "cotton" are two fabrics.
        for (int later = row + 1; later < n; ++later) {
            if (Trimmed(RowName(later)) == name) {
                VLMessageBox(LoadResString(IDS_DUPLICATE_FABRIC));
                return false;
            }
        }
    }
    // One undo entry for what OK changes, once the names are known to be fine.
    if (m_fnBeforeChange) m_fnBeforeChange();
    if (m_pStyle) {
        m_pStyle->SetOrderNo(m_strOrderNo);
        m_pStyle->SetStyleName(m_strStyleName);
        m_pStyle->SetCustomer(m_strCustomer);
        m_pStyle->SetDescription(m_strDescription);
        m_pStyle->SetPictureFile(m_strPicturePath);
    }
    if (m_fnShowPicture) m_fnShowPicture(m_strPicturePath);
    const std::string* texts[4] = {&m_strStyleName, &m_strDescription, &m_strOrderNo, &m_strCustomer};
    for (int i = 0; i < 4; ++i) {
        std::vector<std::string>& list = m_ComboEntries[i];
        // A text that no entry begins with goes to the front of its list. The list is saved even
        // when nothing was added.
        if (!texts[i]->empty() && FindPrefix(list, *texts[i]) < 0) list.insert(list.begin(), *texts[i]);
        SaveChosenFirst(kStyleCombos[i].extension, list, std::string());
    }
    CMaterialList materials;
    for (int row = 1; row < n; ++row) {
        const std::string name = Trimmed(RowName(row));
        if (!name.empty()) materials.AddTail(CMaterialColor{name, RowColour(row)});
    }
    if (m_pStyle) m_pStyle->SetMaterials(materials);
    SaveChosenFirst(kFabricDict, m_FabricNames, std::string());
    std::string error;
    if (!SaveMaterialColors(materials, &m_MaterialColors, &error)) VLMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    // An empty choice means that the pieces keep their fabrics, not that they lose them.
    if (!m_ChosenFabrics.empty() && m_pStyle) {
        ApplyFabricToPieces();
        if (m_fnSyncPieceList) m_fnSyncPieceList();
    }
    return true;
}

void CStyleInfoDlg::OnOK() {
    if (ApplyChanges()) EndDialog(IDOK);
}

// ---- The fabric choice -----------------------------------------------------

void CFabricChoiceDlg::DoDataExchange(CDataExchange* pDX) {
    // The list is an object of its own, so its selection is exchanged by hand in both directions.
    if (pDX->m_bSaveAndValidate) m_nSelected = m_list.GetCurSel();
    else m_list.SetCurSel(m_nSelected);
}

BOOL CFabricChoiceDlg::OnInitDialog() {
    const std::size_t n = m_Colors.size();
    // The records get their full number here, before AddItem is given their addresses, because a
    // later change of size could move them.
    m_Records.assign(n, CColorItem());
    m_Chosen.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        m_Records[i].m_crColor = m_Colors[i];
        // The colours decide the number of entries; one without a name keeps an empty text.
        if (i < m_Names.size()) m_Records[i].m_strText = m_Names[i];
    }
    CDialog::OnInitDialog();
    m_list.Attach(this, IDC_LIST);
    m_list.ResetContent();
    m_list.SetItemHeight(0, 20);
    for (const CColorItem& record : m_Records) m_list.AddItem(&record);
    m_nSelected = -1;
    UpdateData(FALSE);
    return TRUE;
}

void CFabricChoiceDlg::OnSelChange() {
    UpdateData(TRUE);
    // All flags are cleared first, so at most one fabric is chosen. OnOK goes by these flags and
    // not by m_nSelected.
    std::fill(m_Chosen.begin(), m_Chosen.end(), 0);
    if (m_nSelected >= 0 && m_nSelected < static_cast<int>(m_Chosen.size()))
        m_Chosen[static_cast<std::size_t>(m_nSelected)] = 1;
}

void CFabricChoiceDlg::OnOK() {
    UpdateData(TRUE);
    // m_Names is both the input and the result. It can be emptied here because the texts were
    // copied into m_Records, and it stays empty when nothing was selected.
    m_Names.clear();
    for (std::size_t i = 0; i < m_Records.size(); ++i)
        if (m_Chosen[i]) m_Names.push_back(m_Records[i].m_strText);
    EndDialog(IDOK);
}
