// The automatic pattern making dialog (657 "自动打板"): a drafting template of
// the library, its picture and a live preview, and the size table of the
// result (CAutoSizeGridWnd: row 0 the size names, column 0 the template's
// measurements, every other cell a length in the current unit). The sizes are
// typed, graded by a step, computed from their neighbours, taken from the open
// style or filled from a rule library; the header drop-downs offer the
// template's own size and measurement names. OK brings the open style's sizes in line
// with the table (one undo entry first) and re-bases the template on the chosen
// base size, for the caller to take and float in the design view.
//
// While the dialog runs the template keeps its own drafted base size as a
// hidden size 0: grid column k is template size k, measurement j grid row j + 1.
// The dialog owns the template until the caller takes it (TakeTemplate); the
// preview window only shows it.
#pragma once

#include "platform/Dialog.h"
#include "widgets/AutoSizeGrid.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CTplStyle;
class CGStyle;
class CModelDocument;

constexpr UINT IDD_AUTO_PATTERN = 657;
constexpr UINT IDS_AUTO_PATTERN_CAPTION = 58900;  // "自动打板"
// OK refuses a table whose sizes the style could not take in grid order.
constexpr UINT IDS_AUTO_PATTERN_BAD_SIZES = 46991;
// A chosen rule library whose bytes do not read.
constexpr UINT IDS_AUTO_PATTERN_DAMAGED_LIBRARY = 46992;
// What the search by title answers for a title no rule library has.
constexpr char kRuleLibraryNotFound[] = "Error File";

class CAutoPatternDlg : public CDialog, public IHeaderGridOwner {
public:
    static constexpr int IDC_STEP = 2249;
    static constexpr int IDC_CHOOSE_TEMPLATE = 2498;
    static constexpr int IDC_CHOOSE_LIBRARY = 2502;
    static constexpr int IDC_SIZE_TABLE = 2556;
    static constexpr int IDC_SLIDER = 2555;
    static constexpr int IDC_STYLE_NAME = 2231;
    static constexpr int IDC_GRADE = 2062;
    static constexpr int IDC_PREVIEW = 2283;
    static constexpr int IDC_GRID_PLACE = 2500;
    static constexpr int IDC_PICTURE_PLACE = 2499;
    static constexpr int IDC_TEMPLATE_PLACE = 2501;

    // The open style whose sizes and measurement rows the table starts from
    // and whose sizes OK changes; the document pushes OK's undo entry.
    CAutoPatternDlg(CModelDocument* doc, CGStyle* style);
    ~CAutoPatternDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The template loaded from P + ".tks" (P a path without extension), the
    // extension found whatever its case. False when none is held afterwards.
    bool LoadTemplate(const std::string& path);
    // Applies a rule library to the table's cells; false (and a message once)
    // when the file reads as damaged, no cell changing.
    bool ApplyRuleLibrary(const std::string& path);
    void OnChooseTemplate();
    void OnChooseLibrary();
    void OnSizeTableChanged();
    void OnGradeStep();
    void OnPreview();
    // Menus 873 and 178 of the grid.
    void OnGridCommand(UINT id);
    void OnSliderMoved(int position);
    void InsertSizeColumn(int at);
    void DeleteSizeColumn();
    void SetBaseColumn();
    void ComputeSizes();
    void CommitCell();
    void EnterCell();

    // The titles of the rule libraries below the program folder, sorted, and
    // the first path of a title ("Error File" when none has it).
    void FillSizeTables();
    std::string FindSizeTable(const std::string& title) const;
    // Where the rule libraries are searched; empty: the program folder.
    std::string m_strSearchRoot;

    void OnHeaderCellLeaving(CHeaderGridWnd* grid) override;
    void OnHeaderCellEntered(CHeaderGridWnd* grid) override;

    CTplStyle* GetTemplate() const { return m_pTemplate.get(); }
    std::unique_ptr<CTplStyle> TakeTemplate();
    int GetPreviewSize() const { return m_nPreviewSize; }
    // The view repaints the previews.
    void SetRedrawHook(std::function<void()> hook) { m_fnRedraw = std::move(hook); }

    // Dialog values.
    std::string m_strTemplatePath;
    std::string m_strStyleName;
    std::string m_strStep;
    int m_nSliderPos = 0;
    int m_nSizeTable = -1;
    std::string m_strPicturePath;

    CAutoSizeGridWnd m_grid;
    // Slider state, millimetres; the entered value in template units.
    int m_nEntered = 0;
    int m_nSliderMin = -100;
    int m_nSliderMax = 100;
    bool m_bSliderEnabled = false;
    bool m_bTemplateControls = false;
    std::vector<std::string> m_SizeTables;

    // The template's own sizes as read: name and one value per measurement.
    struct CTemplateSize {
        std::string name;
        std::vector<int> values;
    };
    std::vector<CTemplateSize> m_TemplateSizes;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int Scale() const;
    std::string ToText(int value) const;
    int ToValue(const std::string& text) const;
    int CellValue(int row, int col) const;
    std::string CellText(int row, int col) const;
    int SizeColumns() const;
    bool CurrentCell(int* row, int* col) const;
    void UpdateControls();
    void Redraw();
    void ReapplyChosenLibrary();
    // The header drop-downs offer the template's own names, in its order: a
    // size column given the name of a template size takes that size's
    // values, and a renamed measurement row can take its name back.
    void OfferTemplateNames();
    // OK's size list: the names the style would end with, in order.
    std::vector<std::string> SyncedSizeNames() const;
    std::vector<std::string> GridSizeNames() const;
    std::vector<std::string> StyleSizeNames() const;
    void SyncStyleSizes();
    void Rebase();

    CModelDocument* m_pDoc;
    CGStyle* m_pStyle;
    std::unique_ptr<CTplStyle> m_pTemplate;
    int m_nPreviewSize = 0;
    std::function<void()> m_fnRedraw;
    std::map<std::string, std::string> m_SizeTablePaths;
};
