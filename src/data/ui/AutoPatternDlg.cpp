/*
 * Turns a template file into a pattern for a table of sizes: the grid holds names and measurements
 * as text, the template holds the same values as integers, and grid column c stands for template
 * size c while the dialog is open. Template size 0 is the template's own base, kept out of the
 * grid. Edits go through CommitCell into the grid, OnPreview copies the grid into the template and
 * redraws, and OnOK checks the names, brings the style's sizes in line and drops the hidden size.
 * The caller then collects the result with TakeTemplate.
 */
#include "data/ui/AutoPatternDlg.h"

#include "data/ui/SizeChartDlg.h"
#include "data/ui/StyleLibDlg.h"
#include "geometry/LengthUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GMeasure.h"
#include "model/elements/GStyle.h"
#include "platform/AppFolders.h"
#include "platform/Archive.h"
#include "platform/Beep.h"
#include "platform/File.h"
#include "platform/FolderList.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/Lists.h"
#include "platform/Rounding.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"
#include "sizes/RuleLibrary.h"
#include "sizes/SizeColors.h"
#include "template/TplSizes.h"
#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/elements/TplElement.h"
#include "template/pieces/TplPiece.h"
#include "template/points/TplPointConstructions.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

constexpr UINT IDS_TEMPLATE_OPEN_FAILED = 61697;  // then the path and the cause
constexpr int kGridId = 201;
// A walk deeper than this is no program folder a user keeps.
constexpr int kMaxSearchDepth = 32;

// Works byte by byte in the current C locale. The cast to unsigned char matters because tolower is
// undefined for negative values other than EOF, which a plain char above 127 can become.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// P + ext with the extension in whatever case the folder holds it; P + ext
// itself when no such file is there.
std::string FindWithExtension(const std::string& path, const std::string& ext) {
    const std::string folder = FolderOfPath(path);
    // The whole file name is compared without regard to case, not just the extension: "lib/Skirt"
    // with ".tks" also finds "lib/SKIRT.TKS". The folder must come with its trailing separator,
    // since it is cut off here by length and put back by plain concatenation.
    const std::string wanted = Lower(path.substr(folder.size()) + ext);
    std::vector<SFolderEntry> entries;
    if (ListFolder(folder.empty() ? std::string(".") : folder, "*", &entries))
        for (const SFolderEntry& entry : entries)
            if (entry.regular && Lower(entry.name) == wanted) return folder + entry.name;
    return path + ext;
}

// Case matters here, so "A.SRL" does not end in ".srl". The size test comes first because the
// unsigned subtraction would wrap around for a text shorter than its ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Depth first, entries by name, no link to a folder followed: every file
// whose name ends exactly in ".srl", its title to its first path.
void WalkRuleLibraries(const std::string& folder, int depth, std::map<std::string, std::string>* found) {
    if (depth > kMaxSearchDepth) return;
    std::vector<SFolderEntry> entries;
    if (!ListFolder(folder, "*", &entries)) return;
    for (const SFolderEntry& entry : entries) {
        const std::string path = JoinPath(folder, entry.name);
        if (entry.folder) WalkRuleLibraries(path, depth + 1, found);
        else if (entry.regular && EndsWith(entry.name, ".srl")) found->emplace(FileTitleOf(entry.name), path);
    }
}

}  // namespace

// Both pointers are kept without being owned or deleted here. Either may be null: without a style
// the sizes come from the grid alone, and without a document no undo step is pushed.
CAutoPatternDlg::CAutoPatternDlg(CModelDocument* doc, CGStyle* style)
    : CDialog(IDD_AUTO_PATTERN), m_pDoc(doc), m_pStyle(style) {
    m_grid.SetOwner(this);
    m_grid.SetCommandHandler([this](UINT id) { OnGridCommand(id); });
}

// Defined here, where CTplStyle is a complete type, as the unique_ptr holding the template needs
// in order to delete it.
CAutoPatternDlg::~CAutoPatternDlg() = default;

void CAutoPatternDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_STYLE_NAME, m_strStyleName);
    DDX_Text(pDX, IDC_STEP, m_strStep);
    DDX_CBIndex(pDX, IDC_SIZE_TABLE, m_nSizeTable);
}

// At least 1 and also 1 without a template, so callers can divide by it without a check.
int CAutoPatternDlg::Scale() const { return m_pTemplate ? std::max(1, m_pTemplate->GetScale()) : 1; }

std::string CAutoPatternDlg::ToText(int value) const {
    return LengthToText(value, Scale(), g_LengthUnit, g_LengthPrecision);
}

int CAutoPatternDlg::ToValue(const std::string& text) const {
    return TextToLength(text, Scale(), g_LengthUnit, g_FractionDefaultDenominator, g_LengthPrecision);
}

std::string CAutoPatternDlg::CellText(int row, int col) const {
    std::string text;
    m_grid.GetCell(row, col, &text, nullptr);
    return text;
}

int CAutoPatternDlg::CellValue(int row, int col) const { return ToValue(CellText(row, col)); }

// Counts the size columns without the header column, so valid size columns run from 1 to this
// number, and a grid with no columns gives 0 rather than -1.
int CAutoPatternDlg::SizeColumns() const {
    int rows = 0, cols = 0;
    m_grid.GetSize(&rows, &cols);
    return std::max(0, cols - 1);
}

// When this returns true both indexes are at least 0; row 0 holds the size names and column 0 the
// measurement names. Callers rule those out themselves when they need a value cell.
bool CAutoPatternDlg::CurrentCell(int* row, int* col) const {
    return m_grid.GetCurrentCell(row, col) && *row >= 0 && *col >= 0;
}

void CAutoPatternDlg::Redraw() {
    m_grid.SetMarkedColumn(m_grid.GetMarkedColumn());
    if (m_fnRedraw) m_fnRedraw();
}

// UpdateData(FALSE) writes the members over what the controls show, so text the user has typed
// into a control must be fetched with UpdateData(TRUE) before a call that ends here.
void CAutoPatternDlg::UpdateControls() {
    EnableDlgItem(IDC_SIZE_TABLE, m_bTemplateControls);
    EnableDlgItem(IDC_CHOOSE_LIBRARY, m_bTemplateControls);
    EnableDlgItem(IDC_SLIDER, m_bSliderEnabled);
    UpdateData(FALSE);
    if (m_fnRedraw) m_fnRedraw();
}

// The size table list is filled before UpdateControls passes its index to the combo. A preset
// template is loaded last, because LoadTemplate works with the grid and the controls and enables
// them itself when it succeeds.
BOOL CAutoPatternDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowDlgItem(IDC_GRID_PLACE, false);
    ShowDlgItem(IDC_TEMPLATE_PLACE, false);
    ShowDlgItem(IDC_PICTURE_PLACE, false);
    m_bTemplateControls = false;
    m_nSliderMin = -100, m_nSliderMax = 100;
    m_bSliderEnabled = false;
    FillSizeTables();
    UpdateControls();
    if (!m_strTemplatePath.empty()) LoadTemplate(m_strTemplatePath);
    return TRUE;
}

// Ownership goes to the caller and the dialog is left without a template, after which the handlers
// that test m_pTemplate do nothing.
std::unique_ptr<CTplStyle> CAutoPatternDlg::TakeTemplate() { return std::move(m_pTemplate); }

// Replaces the template and rebuilds the grid from it, returning false after telling the user when
// the file can't be read. Size names already in the grid survive a change of template, while the
// measurement rows are made anew. Values are settled in layers, later ones winning: the template's
// own size of the same name, then the style's measurement of the same name.
bool CAutoPatternDlg::LoadTemplate(const std::string& path) {
    int rows = 0, cols = 0;
    m_grid.GetSize(&rows, &cols);
    // Rows go from the bottom up so the remaining indexes stay valid. Row 0 stays because its size
    // names are read again below.
    for (int r = rows - 1; r >= 1; --r) m_grid.DeleteRow(r);
    m_strStyleName = FileTitleOf(path);
    m_strPicturePath = FindWithExtension(path, ".bmp");

    const std::string file = FindWithExtension(path, ".tks");
    auto tpl = std::make_unique<CTplStyle>();
    CReadResult result;
    CFile in;
    CFileException error(CFileException::none, file);
    int read = 0;
    if (in.Open(file, CFile::modeRead | CFile::typeBinary, &error)) {
        try {
            CArchive ar(&in, CArchive::load, 4096);
            read = tpl->Read(ar, &result);
            ar.Abort();
        } catch (const CException&) {
            read = 0;
        }
    } else {
        result.detail = FileCauseUiText(error.m_cause);
    }
    // Only a return of 1 with at least one size counts as read; an exception during reading was
    // turned into 0. A template loaded earlier is given up too, as its rows are already gone from
    // the grid.
    if (read != 1 || tpl->GetSizeCount() < 1) {
        // The reader's own words, and the dialog stays without a template.
        m_pTemplate.reset();
        m_TemplateSizes.clear();
        OfferTemplateNames();
        m_strStyleName.clear();
        const std::string why = result.Message();
        VLMessageBox(LoadResString(IDS_TEMPLATE_OPEN_FAILED) + "\r\n" + file + (why.empty() ? "" : "\r\n" + why),
                     MB_OK | MB_ICONEXCLAMATION);
        m_bTemplateControls = false;
        UpdateControls();
        Redraw();
        return false;
    }
    m_pTemplate = std::move(tpl);
    CTplStyle& t = *m_pTemplate;
    const int n = t.GetSizeCount();
    const int measures = t.GetMeasureCount();
    // Copies the values of the template's own sizes before those sizes are removed below.
    // CommitCell uses this copy later, when a column is renamed to one of these names. The values
    // stand in the order of the measurements.
    m_TemplateSizes.clear();
    for (int s = 0; s < n; ++s) {
        CTemplateSize size;
        size.name = t.GetSizeAt(s)->GetName();
        for (int j = 0; j < measures; ++j) size.values.push_back(t.GetMeasureAt(j)->GetValue(s));
        m_TemplateSizes.push_back(std::move(size));
    }
    OfferTemplateNames();
    // Converts style lengths to template lengths. With 10 units in the template and 100 in the
    // style the ratio is 0.1, so a style value of 2540 becomes 254.
    const double ratio = m_pStyle ? static_cast<double>(Scale()) / std::max(1, m_pStyle->GetUnitsPerMM()) : 1.0;

    // The sizes of the result: the grid's when it has some, else the style's.
    std::vector<std::string> names;
    int base = 1;
    if (SizeColumns() > 0) {
        // A size name still being edited has to reach its cell before the names are read. This
        // works only because m_pTemplate is already set, since CommitCell returns at once without
        // one.
        CommitCell();
        for (int c = 1; c <= SizeColumns(); ++c) names.push_back(CellText(0, c));
        base = std::clamp(m_grid.GetMarkedColumn(), 1, SizeColumns());
    } else if (m_pStyle) {
        for (int s = 0; s < m_pStyle->GetSizeCount(); ++s) names.push_back(m_pStyle->GetSize(s)->GetName());
        // The style counts its sizes from 0 and the grid from 1, as column 0 holds the measurement
        // names.
        base = m_pStyle->GetBaseSizeIndex() + 1;
    }
    // The result's sizes are added behind the template's n own ones, so the own sizes keep their
    // indexes during the copying. Names match without regard to case and the first match is taken.
    // A name with no match is left with what InsertSizeData put there.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int at = n + static_cast<int>(i);
        t.AddSize(at, names[i], 0, 1);
        t.InsertSizeData(at);
        for (int s = 0; s < n; ++s) {
            if (Lower(m_TemplateSizes[static_cast<std::size_t>(s)].name) != Lower(names[i])) continue;
            for (int j = 0; j < measures; ++j) t.GetMeasureAt(j)->SetValue(at, m_TemplateSizes[static_cast<std::size_t>(s)].values[static_cast<std::size_t>(j)]);
            break;
        }
    }
    // The template's own sizes go but its base, which stays as hidden size 0.
    const int b = std::clamp(t.GetBaseSizeIndex(), 0, n - 1);
    // Sizes above the base go first, then those below it. With n = 5 and b = 2, index 3 is removed
    // twice and index 0 twice; the base lands at 0 and the first result size at 1, which is its
    // grid column. The first loop's count keeps it from reaching the added sizes.
    for (int k = 0; k < n - 1 - b; ++k) t.RemoveSize(b + 1);
    for (int k = 0; k < b; ++k) t.RemoveSize(0);
    t.SetBaseSizeIndex(0);

    // Measurements the style has rows of take the style's values, in the
    // grid column of the style size's name.
    if (m_pStyle) {
        for (int j = 0; j < measures; ++j) {
            CTplMeasure* m = t.GetMeasureAt(j);
            int rowIndex = -1;
            for (int r = 0; r < m_pStyle->GetMeasureCount() && rowIndex < 0; ++r)
                if (Lower(m_pStyle->GetMeasureAt(r)->GetName()) == Lower(m->GetName())) rowIndex = r;
            // A measurement the style doesn't know keeps the template's value.
            if (rowIndex < 0) continue;
            const CGMeasure* row = m_pStyle->GetMeasureAt(rowIndex);
            for (int s = 0; s < m_pStyle->GetSizeCount() && s < row->GetValueCount(); ++s) {
                // Size names must match exactly here, while measurement names were compared
                // without regard to case. The 1 added to the column's position below skips the
                // hidden size 0.
                const auto column = std::find(names.begin(), names.end(), m_pStyle->GetSize(s)->GetName());
                if (column == names.end()) continue;
                m->SetValue(static_cast<int>(column - names.begin()) + 1, RoundClamp(row->GetValue(s) * ratio));
            }
        }
    }

    // The grid.
    m_grid.GetSize(&rows, &cols);
    for (int c = cols - 1; c >= 1; --c) m_grid.DeleteColumn(c);
    // The comma operator refreshes rows and cols after the deletions before cols is tested, so a
    // grid that was empty gets its header column here and its header row on the next line.
    if (m_grid.GetSize(&rows, &cols), cols < 1) m_grid.AppendColumn(kHeaderColumnWidth, 1);
    if (rows < 1) m_grid.AppendRow(kHeaderRowHeight, 1);
    m_grid.SetRowFormat(0, kHeaderRowHeight, 1);
    m_grid.SetColumnFormat(0, kHeaderColumnWidth, 1);
    m_grid.SetCell(0, 0, "", 0);
    for (std::size_t c = 1; c <= names.size(); ++c) {
        m_grid.AppendColumn(kHeaderColumnWidth, 1);
        m_grid.SetCell(0, static_cast<int>(c), names[c - 1], 0);
    }
    // The measurements' names shown whole ("Back length" is wider than a column).
    std::vector<std::string> rowNames;
    for (int j = 0; j < measures; ++j) rowNames.push_back(t.GetMeasureAt(j)->GetName());
    m_grid.SetColumnFormat(0, CHeaderGridWnd::FitWidth(rowNames, kHeaderColumnWidth), 1);
    for (int j = 0; j < measures; ++j) {
        const CTplMeasure* m = t.GetMeasureAt(j);
        m_grid.AppendRow(kHeaderRowHeight, 1);
        m_grid.SetCell(j + 1, 0, m->GetName(), 0);
        for (std::size_t c = 1; c <= names.size(); ++c)
            m_grid.SetCell(j + 1, static_cast<int>(c), ToText(m->GetValue(static_cast<int>(c))), 0);
    }
    // With no names the base is 0, the index of the template's hidden size; clamp may not be
    // called with a lower bound of 1 and an upper bound of 0.
    base = names.empty() ? 0 : std::clamp(base, 1, static_cast<int>(names.size()));
    m_nPreviewSize = base;
    m_grid.SetMarkedColumn(base);
    m_bTemplateControls = true;
    UpdateControls();
    Redraw();
    return true;
}

// Offers the loaded template's size and measurement names as choices for the grid's headers. It
// reads m_TemplateSizes and m_pTemplate, so both must be up to date before the call; with neither
// filled the lists are just emptied.
void CAutoPatternDlg::OfferTemplateNames() {
    m_grid.ClearColumnHeaderChoices();
    for (const CTemplateSize& size : m_TemplateSizes) m_grid.AddColumnHeaderChoice(size.name);
    m_grid.ClearRowHeaderChoices();
    for (int j = 0; m_pTemplate && j < m_pTemplate->GetMeasureCount(); ++j)
        m_grid.AddRowHeaderChoice(m_pTemplate->GetMeasureAt(j)->GetName());
}

// Fills the value cells whose row name is a rule and whose column name is a size of the library.
// Cells without a match or with an error value keep their text, and true is returned even if
// nothing matched. Only the grid changes; the template follows at the next OnPreview.
bool CAutoPatternDlg::ApplyRuleLibrary(const std::string& path) {
    if (!m_pTemplate) return false;
    const CRuleLibrary library(path);
    if (library.IsDamaged() || !library.IsValidFile()) {
        VLMessageBox(LoadResString(IDS_AUTO_PATTERN_DAMAGED_LIBRARY), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    int rows = 0, cols = 0;
    m_grid.GetSize(&rows, &cols);
    for (int r = 1; r < rows; ++r) {
        const std::string rule = CellText(r, 0);
        if (!library.HasRule(rule)) continue;
        for (int c = 1; c < cols; ++c) {
            const std::string size = CellText(0, c);
            if (!library.HasSize(size)) continue;
            const std::string value = library.GetValue(size, rule);
            if (value == kRuleValueError) continue;
            // The library's text is read with fixed settings, not with the user's unit and
            // precision, so changing the display does not change what a library means. ToText then
            // writes the length in the user's unit.
            const int length = TextToLength(value, Scale(), 2, 0, 10000);
            m_grid.SetCell(r, c, ToText(length), 0);
        }
    }
    return true;
}

void CAutoPatternDlg::OnChooseTemplate() {
    CStyleLibDlg dlg;
    if (dlg.DoModal() != IDOK || dlg.m_strResultPath.empty()) return;
    LoadTemplate(dlg.m_strResultPath);
}

void CAutoPatternDlg::OnChooseLibrary() {
    if (!m_pTemplate) return;
    CSizeChartDlg dlg;
    if (dlg.DoModal() != IDOK || !EndsWith(dlg.m_strResultPath, ".srl")) return;
    ApplyRuleLibrary(dlg.m_strResultPath);
}

void CAutoPatternDlg::OnSizeTableChanged() {
    UpdateData(TRUE);
    // An index of -1 means no table is chosen. The upper bound is checked because the index comes
    // from the combo and is used directly on m_SizeTables.
    if (!m_pTemplate || m_nSizeTable < 0 || m_nSizeTable >= static_cast<int>(m_SizeTables.size())) return;
    const std::string path = FindSizeTable(m_SizeTables[static_cast<std::size_t>(m_nSizeTable)]);
    if (EndsWith(path, ".srl")) ApplyRuleLibrary(path);
}

// Runs at the end of each CommitCell that has a template, so the chosen library has the last word:
// a value typed into a cell it covers is replaced by the library's. Cells it does not cover keep
// what was typed. A newly named row or column picks up its values the same way.
void CAutoPatternDlg::ReapplyChosenLibrary() {
    UpdateData(TRUE);
    if (m_nSizeTable < 0 || m_nSizeTable >= static_cast<int>(m_SizeTables.size())) return;
    const std::string path = FindSizeTable(m_SizeTables[static_cast<std::size_t>(m_nSizeTable)]);
    // Already said once when it was chosen: a damaged library stays quiet here.
    if (!EndsWith(Lower(path), ".srl")) return;
    const CRuleLibrary library(path);
    if (!library.IsDamaged() && library.IsValidFile()) ApplyRuleLibrary(path);
}

// The combo's index is used directly on m_SizeTables, so the vector and the combo must hold the
// titles in the same order. The choice is reset to none because an old index would point to a
// different title after refilling.
void CAutoPatternDlg::FillSizeTables() {
    m_SizeTablePaths.clear();
    WalkRuleLibraries(m_strSearchRoot.empty() ? GetProgramFolder() : m_strSearchRoot, 0, &m_SizeTablePaths);
    m_SizeTables.clear();
    for (const auto& entry : m_SizeTablePaths) m_SizeTables.push_back(entry.first);
    // A sorted combo: by text, ignoring case.
    std::stable_sort(m_SizeTables.begin(), m_SizeTables.end(),
                     [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(IDC_SIZE_TABLE);
        for (const std::string& title : m_SizeTables) site->AddString(IDC_SIZE_TABLE, title);
    }
    m_nSizeTable = -1;
}

std::string CAutoPatternDlg::FindSizeTable(const std::string& title) const {
    const auto found = m_SizeTablePaths.find(title);
    return found != m_SizeTablePaths.end() ? found->second : std::string(kRuleLibraryNotFound);
}

void CAutoPatternDlg::OnHeaderCellLeaving(CHeaderGridWnd*) { CommitCell(); }
void CAutoPatternDlg::OnHeaderCellEntered(CHeaderGridWnd*) { EnterCell(); }

// Moves the text being edited into its cell: headers are trimmed, values are parsed and written
// back in the display's form. Code that reads cells calls this first, otherwise the cell in hand
// still has its old text.
void CAutoPatternDlg::CommitCell() {
    if (!m_pTemplate) return;
    int row = -1, col = -1;
    if (CurrentCell(&row, &col)) {
        const std::string typed = Trimmed(m_grid.GetEditText());
        if (row == 0 || col == 0) {
            // Only a size given a new name takes the template's values of that
            // name: passing over a name keeps what its column was given.
            const bool renamed = CellText(row, col) != typed;
            m_grid.SetCell(row, col, typed, 0);
            if (row == 0 && renamed) {
                for (const CTemplateSize& size : m_TemplateSizes) {
                    if (size.name != typed) continue;
                    // Value j belongs in row j + 1, below the header row. The name has to match
                    // exactly, case included.
                    for (std::size_t j = 0; j < size.values.size(); ++j)
                        m_grid.SetCell(static_cast<int>(j) + 1, col, ToText(size.values[j]), 0);
                    break;
                }
            }
        } else if (typed.empty()) {
            // An emptied cell stays blank instead of being turned into the text of a zero length.
            m_grid.SetCell(row, col, "", 0);
        } else {
            const int value = ToValue(typed);
            const std::string normal = ToText(value);
            m_grid.SetCell(row, col, normal, 0);
            // The typed value is not what the display precision keeps.
            if (ToValue(normal) != value)
                MessageBeep(MB_ICONQUESTION);
        }
    }
    ReapplyChosenLibrary();
}

// Sets the slider's range around the current value. One slider step is Scale() units, and position
// 0 is the value found on entering the cell.
void CAutoPatternDlg::EnterCell() {
    int row = -1, col = -1;
    if (!m_pTemplate) return;
    // No cell (Esc ended the edit) or a header: nothing for the slider to adjust.
    if (!CurrentCell(&row, &col) || row == 0 || col == 0) {
        m_bSliderEnabled = false;
        UpdateControls();
        return;
    }
    const int scale = Scale();
    const int entered = ToValue(m_grid.GetEditText());
    m_nEntered = entered;
    // The reach is 30 percent of the value but at least 50 steps. At scale 10 a value of 4000
    // gives 1200, more than 500, so 120 steps each way.
    int max = RoundClamp(entered * 0.3);
    max = max > scale * 50 ? RoundClamp(static_cast<double>(max) / scale) : 50;
    double min = -static_cast<double>(max) * scale;
    // The lower end is raised so the value stays at about one step or more. At scale 10 a value of
    // 300 would reach 300 - 500 = -200, so min becomes -290 and the slider stops at -29, where the
    // value is 10.
    if (entered + min < scale) min = scale - static_cast<double>(entered);
    m_nSliderMin = RoundClamp(min / scale);
    m_nSliderMax = max;
    m_nSliderPos = 0;
    m_bSliderEnabled = true;
    UpdateControls();
}

void CAutoPatternDlg::OnSliderMoved(int position) {
    int row = -1, col = -1;
    if (!m_pTemplate || !CurrentCell(&row, &col) || row < 1 || col < 1) return;
    m_nSliderPos = std::clamp(position, m_nSliderMin, m_nSliderMax);
    const bool empty = Trimmed(m_grid.GetEditText()).empty();
    // Counts from the value found on entering, not from the cell's current text, so successive
    // moves do not add up: from 4000 at scale 10, position 5 gives 4050 however often the slider
    // passed it. A blank cell stays blank.
    m_grid.SetCell(row, col, empty ? std::string() : ToText(m_nEntered + m_nSliderPos * Scale()), 0);
    OnPreview();
}

// Grades the current row from its base column in equal steps. With a step of 40 and 1000 in base
// column 3, column 1 gets 920 and column 5 gets 1080. The base cell itself is left alone, and a
// negative step makes the values fall to the right.
void CAutoPatternDlg::OnGradeStep() {
    UpdateData(TRUE);
    if (!m_pTemplate) return;
    CommitCell();
    const int step = ToValue(m_strStep);
    int row = -1, col = -1;
    if (!CurrentCell(&row, &col) || row < 1 || col < 1) return;
    const int b = m_grid.GetMarkedColumn();
    if (b < 1 || b > SizeColumns()) return;
    const int v = CellValue(row, b);
    for (int c = 1; c <= SizeColumns(); ++c)
        if (c != b) m_grid.SetCell(row, c, ToText(RoundClamp(static_cast<double>(step) * (c - b)) + v), 0);
}

void CAutoPatternDlg::OnPreview() {
    if (!m_pTemplate) return;
    CommitCell();
    CTplStyle& t = *m_pTemplate;
    // Row j + 1 feeds measurement j by position, so renaming a row does not tie it to another
    // measurement. Size 0 is skipped and keeps the template's own values.
    for (int j = 0; j < t.GetMeasureCount(); ++j)
        for (int c = 1; c <= SizeColumns() && c < t.GetSizeCount(); ++c)
            t.GetMeasureAt(j)->SetValue(c, CellValue(j + 1, c));
    // The drafted elements and the pieces depend on the measurements, so all of them are marked
    // for recalculation before the redraw.
    for (CTplElement* e : t.Elements()) e->MarkDirty(-1);
    for (int p = 0; p < t.GetPieceCount(); ++p) t.GetPieceAt(p)->MarkDirty(-1);
    Redraw();
}

void CAutoPatternDlg::OnGridCommand(UINT id) {
    if (id >= ID_SIZE_STEP_1 && id <= ID_SIZE_STEP_10) {
        m_strStep = m_grid.GetPresetText(static_cast<int>(id - ID_SIZE_STEP_1));
        // The preset must be in the step control first, because OnGradeStep starts by reading that
        // control back into m_strStep.
        UpdateData(FALSE);
        OnGradeStep();
        return;
    }
    int row = -1, col = -1;
    if (!CurrentCell(&row, &col)) return;
    switch (id) {
    case ID_SIZE_INSERT: InsertSizeColumn(col); break;
    case ID_SIZE_APPEND: InsertSizeColumn(col + 1); break;
    case ID_SIZE_DELETE: DeleteSizeColumn(); break;
    case ID_SIZE_SET_BASE: SetBaseColumn(); break;
    case ID_SIZE_COMPUTE: ComputeSizes(); break;
    default: break;
    }
}

// Works from a size header only, with a being the new column's index. The template and the grid
// get the size at the same index, which keeps column c and template size c together.
void CAutoPatternDlg::InsertSizeColumn(int a) {
    int row = -1, col = -1;
    if (!m_pTemplate || !CurrentCell(&row, &col) || row != 0 || col < 1) return;
    // Must come before the insertion, while the current cell still has the index the edit belongs
    // to.
    CommitCell();
    CTplStyle& t = *m_pTemplate;
    t.AddSize(a, "", 0, 1);
    t.InsertSizeData(a);
    // The grid's mark moves with its column.
    m_grid.InsertColumn(a, kHeaderColumnWidth, 1);
    // A previewed size at or right of the new column has moved one place, and the index follows
    // it.
    if (m_nPreviewSize >= a) ++m_nPreviewSize;
    const int n = SizeColumns();
    // n already counts the new column, so 3 means two filled neighbours to work from. At an end
    // the values continue in a line: 900 and 940 are followed by 980, or 940 and 980 preceded by
    // 900. In between the mean is taken: 900 and 980 give 940.
    if (n >= 3) {
        int rows = 0, cols = 0;
        m_grid.GetSize(&rows, &cols);
        for (int r = 1; r < rows; ++r) {
            int v = 0;
            if (a == n) v = 2 * CellValue(r, a - 1) - CellValue(r, a - 2);
            else if (a == 1) v = 2 * CellValue(r, 2) - CellValue(r, 3);
            else v = RoundClamp((static_cast<double>(CellValue(r, a - 1)) + CellValue(r, a + 1)) / 2);
            m_grid.SetCell(r, a, ToText(v), 0);
        }
    }
    m_grid.SetCurrentCell(0, a);
    Redraw();
}

void CAutoPatternDlg::DeleteSizeColumn() {
    int row = -1, col = -1;
    if (!m_pTemplate || !CurrentCell(&row, &col) || row != 0 || col < 1) return;
    const int a = col;
    const int last = SizeColumns();
    int b = m_grid.GetMarkedColumn();
    m_pTemplate->RemoveSize(a);
    m_grid.DeleteColumn(a);
    // A deletion left of the base shifts it by one. When the base itself goes, the next column
    // takes its index and its role, or the previous one if it was the last. Deleting the only size
    // leaves 0.
    if (a < b) --b;
    else if (a == b && a == last) b = last - 1;
    b = std::min(b, SizeColumns());
    m_nPreviewSize = b;
    m_grid.SetMarkedColumn(b);
    OnPreview();
}

void CAutoPatternDlg::SetBaseColumn() {
    int row = -1, col = -1;
    if (!m_pTemplate || !CurrentCell(&row, &col) || row != 0 || col < 1) return;
    m_grid.SetMarkedColumn(col);
    m_nPreviewSize = col;
    OnPreview();
}

// Recomputes the current column from its neighbours, overwriting what it held. The ends continue
// the line of the two nearest columns; with just two sizes the other column's value is copied.
// Only the grid changes until the next OnPreview.
void CAutoPatternDlg::ComputeSizes() {
    int row = -1, col = -1;
    if (!m_pTemplate || !CurrentCell(&row, &col) || col < 1) return;
    CommitCell();
    const int a = col;
    const int n = SizeColumns();
    if (n < 2) return;
    int rows = 0, cols = 0;
    m_grid.GetSize(&rows, &cols);
    for (int r = 1; r < rows; ++r) {
        int v = 0;
        if (a == 1) v = n >= 3 ? 2 * CellValue(r, 2) - CellValue(r, 3) : CellValue(r, 2);
        else if (a == n) v = n >= 3 ? 2 * CellValue(r, n - 1) - CellValue(r, n - 2) : CellValue(r, n - 1);
        else v = RoundClamp((static_cast<double>(CellValue(r, a - 1)) + CellValue(r, a + 1)) / 2);
        m_grid.SetCell(r, a, ToText(v), 0);
    }
}

namespace {

// The style's size names brought in line with the table's: a name the style
// lacks goes in after the size of the table's name before it (first when it
// is the first), then every name the table lacks goes. Each step is also
// handed to the callbacks, so the style follows the names.
std::vector<std::string> SyncSizeNames(std::vector<std::string> style, const std::vector<std::string>& grid,
                                       const std::function<void(int, const std::string&)>& insert,
                                       const std::function<void(int)>& remove) {
    // For a style of S, M, XL and a grid of S, M, L, XL, L goes in at index 2, right after M.
    // Inserting before removing means the preceding grid name is present by the time it is looked
    // up. Names already there are not reordered: a style of M, S stays so against a grid of S, M.
    for (std::size_t c = 0; c < grid.size(); ++c) {
        if (std::find(style.begin(), style.end(), grid[c]) != style.end()) continue;
        std::size_t at = 0;
        if (c > 0) {
            const auto before = std::find(style.begin(), style.end(), grid[c - 1]);
            at = before == style.end() ? style.size() : static_cast<std::size_t>(before - style.begin()) + 1;
        }
        style.insert(style.begin() + static_cast<std::ptrdiff_t>(at), grid[c]);
        insert(static_cast<int>(at), grid[c]);
    }
    // Goes from the back so an erased entry does not shift those still to be checked, and the
    // index passed to remove fits the style at that moment.
    for (int s = static_cast<int>(style.size()) - 1; s >= 0; --s) {
        if (std::find(grid.begin(), grid.end(), style[static_cast<std::size_t>(s)]) != grid.end()) continue;
        style.erase(style.begin() + s);
        remove(s);
    }
    return style;
}

}  // namespace

std::vector<std::string> CAutoPatternDlg::GridSizeNames() const {
    std::vector<std::string> grid;
    for (int c = 1; c <= SizeColumns(); ++c) grid.push_back(CellText(0, c));
    return grid;
}

std::vector<std::string> CAutoPatternDlg::StyleSizeNames() const {
    std::vector<std::string> style;
    if (m_pStyle)
        for (int s = 0; s < m_pStyle->GetSizeCount(); ++s) style.push_back(m_pStyle->GetSize(s)->GetName());
    return style;
}

// A trial run with callbacks that do nothing: it tells OnOK what names the style would end up
// with, without touching the style.
std::vector<std::string> CAutoPatternDlg::SyncedSizeNames() const {
    return SyncSizeNames(StyleSizeNames(), GridSizeNames(), [](int, const std::string&) {}, [](int) {});
}

// Needs a style, and relies on OnOK having found that the synced names equal the grid's. Only then
// does the marked column minus 1 point to the right style size.
void CAutoPatternDlg::SyncStyleSizes() {
    CGStyle& style = *m_pStyle;
    const std::vector<std::string> kept = StyleSizeNames();
    SyncSizeNames(
        kept, GridSizeNames(), [&](int at, const std::string& name) { style.InsertSize(at, name, 0, 1, "", 0); },
        [&](int at) { style.RemoveSize(at); });
    // Set once the list stands: removals before it would shift it.
    style.SetBaseSize(std::clamp(m_grid.GetMarkedColumn() - 1, 0, style.GetSizeCount() - 1));
    // A size takes the colour remembered for its name; one the style had
    // keeps its own otherwise, and a new one takes a colour no other size
    // has, as the size table gives it (a fresh profile remembers nothing,
    // and sizes all black could not be told apart).
    const CSizeColorList remembered = ReadColorFile(kSizeColorFile);
    std::vector<CGSize*> fresh;
    std::vector<COLORREF> inUse;
    for (int s = 0; s < style.GetSizeCount(); ++s) {
        CGSize* size = style.GetSize(s);
        const long long colour = FindColorRecord(remembered, size->GetName());
        if (colour >= 0) size->SetColor(static_cast<COLORREF>(colour));
        const bool made = colour < 0 && std::find(kept.begin(), kept.end(), size->GetName()) == kept.end();
        if (made) fresh.push_back(size);
        else inUse.push_back(size->GetColor());
    }
    // Colours are picked after the first loop so those of all sizes that keep theirs are known.
    // Each pick joins the list at once, so the next new size takes it into account.
    for (CGSize* size : fresh) {
        size->SetColor(NewSizeColor(remembered, size->GetName(), inUse));
        inUse.push_back(size->GetColor());
    }
}

// Makes the template's sizes match the style's by dropping hidden size 0. It must follow
// SyncStyleSizes, which sets the style's base read here, and run once: afterwards grid column c is
// template size c - 1.
void CAutoPatternDlg::Rebase() {
    CTplStyle& t = *m_pTemplate;
    const int b = m_pStyle ? m_pStyle->GetBaseSizeIndex() : std::max(0, m_grid.GetMarkedColumn() - 1);
    const int sizes = t.GetSizeCount();
    for (CTplElement* e : t.Elements()) e->MarkDirty(-1);
    for (CTplElement* e : t.Elements()) {
        if (e->GetKind() != CTplElement::kCurve) continue;
        if (auto* curve = dynamic_cast<CTplCurve*>(e)) {
            for (int s = 0; s < sizes; ++s) {
                CPointList out;
                curve->BuildPolyline(s, out);
            }
        }
    }
    // Relative points are drafted anew at the new base, their cached
    // positions in every size kept.
    for (CTplElement* e : t.Elements()) {
        auto* point = dynamic_cast<CTplPointRelative*>(e);
        if (!point) continue;
        std::vector<CPoint> kept(static_cast<std::size_t>(sizes));
        for (int s = 0; s < sizes; ++s) point->GetPosition(s, kept[static_cast<std::size_t>(s)]);
        // b counts without the hidden size, which is still present here. A base in grid column 3
        // gives b = 2, so its position is kept[3]; after RemoveSize(0) the same size has index 2.
        point->SetDraftedPosition(kept[static_cast<std::size_t>(b + 1)].x, kept[static_cast<std::size_t>(b + 1)].y);
        // Clearing the marks set at the top keeps the cached positions from being worked out again
        // from the new draft.
        for (int s = 0; s < sizes; ++s) point->ClearDirty(s);
    }
    t.RemoveSize(0);
    t.SetBaseSizeIndex(std::clamp(b, 0, t.GetSizeCount() - 1));
    for (int p = 0; p < t.GetPieceCount(); ++p) t.GetPieceAt(p)->MarkDirty(-1);
}

// Without a template the dialog just closes, and TakeTemplate then gives null. Otherwise the names
// are checked before anything is changed for good, so the user can correct the grid and try again.
void CAutoPatternDlg::OnOK() {
    if (!m_pTemplate) {
        EndDialog(IDOK);
        return;
    }
    OnPreview();
    const std::vector<std::string> grid = GridSizeNames();
    // The set drops repeats: S, M, S gives two names against three columns and is refused. Blank
    // names are refused too, as the style's sizes are matched by name.
    const std::set<std::string> distinct(grid.begin(), grid.end());
    const bool named = !grid.empty() && distinct.size() == grid.size() && !distinct.count("");
    // Refuses a grid whose order disagrees with the style's, since syncing inserts and removes
    // sizes but does not move them.
    if (!named || (m_pStyle && SyncedSizeNames() != grid)) {
        VLMessageBox(LoadResString(IDS_AUTO_PATTERN_BAD_SIZES), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_pStyle) {
        // The undo step has to be taken before SyncStyleSizes makes its first change to the style.
        if (m_pDoc) m_pDoc->PushUndo();
        SyncStyleSizes();
    }
    Rebase();
    EndDialog(IDOK);
}
