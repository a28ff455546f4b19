// The automatic pattern making dialog without its window, on a style of five
// sizes and a template of three (S, M, L with one measurement) written as a
// file: the table a first load makes, the grade step around the base column,
// inserted and computed sizes, the rule library winning over typed values,
// the question beep, and OK's refusals and synchronisation under one undo.
#include "data/ui/AutoPatternDlg.h"

#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "data/ui/DataDialogViews.h"
#include "platform/QtDialogRunner.h"
#include "widgets/HeaderGridWidget.h"

#include "data/ui/SizeChartDlg.h"
#include "data/ui/StyleLibDlg.h"
#include "platform/ScriptDialogRunner.h"

#include "sizes/SrlWriter.h"
#include "template/TksWriter.h"
#include "model/ModelDocument.h"
#include "model/elements/GMeasure.h"
#include "model/elements/GStyle.h"
#include "platform/AppFolders.h"
#include "platform/Beep.h"
#include "sizes/SizeColors.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"
#include "template/TplSizes.h"
#include "template/TplStyle.h"
#include "common/FileWriters.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// The template of the tests and of the demo: S, M, L (base M) at 100 units a
// millimetre, four measurements and a graded square.
std::vector<BYTE> CoatTemplate() {
    CTksFile tks;
    tks.texts[1] = "Coat";
    tks.texts[4] = "coat.bmp";
    tks.measures = {{"Chest", {90000, 100000, 110000}}, {"Back", {40000, 42000, 44000}},
                    {"Sleeve", {58000, 60000, 62000}}, {"Neck", {36000, 38000, 40000}}};
    GradedSquareCorners(tks);
    GradedSquareSides(tks);
    return tks.Bytes();
}

// Chest and back in centimetres for S to XL.
CSrlFile WomenChart() {
    CSrlFile srl;
    srl.sizes = {"S", "M", "L", "XL"};
    srl.rules = {"Chest", "Back"};
    srl.values = {{"88", "39.5"}, {"96", "41.5"}, {"104", "43.5"}, {"112", "45.5"}};
    return srl;
}

class CUndoCounter : public CModelDocument {
public:
    void PushUndo() override { ++pushed; }
    CGStyle* GetStyle() const override { return style; }
    CGStyle* style = nullptr;
    int pushed = 0;
};

class AutoPatternDlgTest : public ::testing::Test {
public:
    static void Write(const std::filesystem::path& path, const std::vector<BYTE>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

protected:
    void SetUp() override {
        SetDefaultSettings();
        g_LengthUnit = 3;  // millimetres
        g_LengthPrecision = 10;
        m_folder = std::filesystem::temp_directory_path() / ("auto_pattern_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        Write(m_folder / "coat.TKS", CoatTemplate());
        m_style = std::make_unique<CGStyle>();
        const char* names[] = {"XS", "S", "M", "L", "XL"};
        for (int i = 0; i < 5; ++i) m_style->InsertSize(i, names[i], 0, 1, "", 0);
        while (m_style->GetSizeCount() > 5) m_style->RemoveSize(5);
        m_style->SetBaseSize(2);
        m_doc.style = m_style.get();
        SetMessageBeepHandler([this](UINT type) { m_beeps.push_back(type); });
    }
    void TearDown() override {
        SetMessageBeepHandler({});
        std::filesystem::remove_all(m_folder);
    }
    static std::string Cell(const CAutoPatternDlg& dlg, int row, int col) {
        std::string text;
        dlg.m_grid.GetCell(row, col, &text, nullptr);
        return text;
    }
    static std::vector<std::string> Row(const CAutoPatternDlg& dlg, int row) {
        int rows = 0, cols = 0;
        dlg.m_grid.GetSize(&rows, &cols);
        std::vector<std::string> out;
        for (int c = 1; c < cols; ++c) out.push_back(Cell(dlg, row, c));
        return out;
    }
    std::vector<std::string> StyleSizes() const {
        std::vector<std::string> out;
        for (int s = 0; s < m_style->GetSizeCount(); ++s) out.push_back(m_style->GetSize(s)->GetName());
        return out;
    }
    void Type(CAutoPatternDlg& dlg, int row, int col, const std::string& text) {
        dlg.m_grid.SetCurrentCell(row, col);
        dlg.m_grid.OnInPlaceText(text);
    }

    std::filesystem::path m_folder;
    std::unique_ptr<CGStyle> m_style;
    CUndoCounter m_doc;
    std::vector<UINT> m_beeps;
    CRecordingReporter m_reporter;
};

TEST_F(AutoPatternDlgTest, AFirstLoadTakesTheStyleSizesAndTheTemplateValuesByName) {
    CAutoPatternDlg dlg(&m_doc, m_style.get());
    ASSERT_TRUE(dlg.LoadTemplate((m_folder / "coat").string()));  // found whatever the extension's case
    EXPECT_EQ(dlg.m_strStyleName, "coat");
    EXPECT_EQ(Row(dlg, 0), (std::vector<std::string>{"XS", "S", "M", "L", "XL"}));
    EXPECT_EQ(Cell(dlg, 1, 0), "Chest");
    // Sizes the template has start with its values; the others with those
    // the template gives a size it appends.
    EXPECT_EQ(Row(dlg, 1), (std::vector<std::string>{"1100", "900", "1000", "1100", "1100"}));
    EXPECT_EQ(dlg.m_grid.GetMarkedColumn(), 3);
    // The template's base is hidden size 0, then one size a column.
    ASSERT_EQ(dlg.GetTemplate()->GetSizeCount(), 6);
    EXPECT_EQ(dlg.GetTemplate()->GetSizeAt(0)->GetName(), "M");
    EXPECT_EQ(dlg.GetTemplate()->GetSizeAt(1)->GetName(), "XS");
}

// In the window, the size table's header drop-downs offer the template's own
// names, sorted: a size column given a template size's name from the list
// takes that size's values as the cell is left.
TEST_F(AutoPatternDlgTest, TheHeaderListsOfferTheTemplatesNamesInTheWindow) {
    EnsureQtApplication();
    RegisterAutoPatternView();
    CQtDialogRunner qt;
    CDialogRunner* scripted = SetDialogRunner(&qt);
    CAutoPatternDlg dlg(&m_doc, m_style.get());
    dlg.m_strTemplatePath = (m_folder / "coat").string();
    std::vector<std::string> sizes, measures, column;
    const auto items = [](QComboBox* combo) {
        std::vector<std::string> out;
        for (int i = 0; combo && i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
        return out;
    };
    WhenModal([&](QWidget* view) {
        auto* grid = view->findChild<CHeaderGridWidget*>(QStringLiteral("grid"));
        if (!grid) return;
        // A left click at the middle of a cell (the first columns and rows shown).
        const auto click = [&](int row, int col) {
            int x = 0, y = 0;
            for (int c = 0; c < col; ++c) x += dlg.m_grid.GetColumnWidth(c);
            for (int r = 0; r < row; ++r) y += dlg.m_grid.GetRowHeight(r);
            const QPointF at(x + dlg.m_grid.GetColumnWidth(col) / 2, y + dlg.m_grid.GetRowHeight(row) / 2);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, at, grid->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(grid, &event);
            }
        };
        click(0, 1);
        QComboBox* sizeList = grid->GetHeaderRowList();
        sizes = items(sizeList);
        if (sizeList) sizeList->setCurrentIndex(sizeList->findText(QStringLiteral("L")));
        click(1, 0);
        for (int r = 1; r <= 4; ++r) column.push_back(Cell(dlg, r, 1));
        measures = items(grid->GetHeaderColumnList());
        view->findChild<QPushButton*>(DialogControlName(IDCANCEL))->click();
    });
    dlg.DoModal();
    SetDialogRunner(scripted);
    EXPECT_EQ(sizes, (std::vector<std::string>{"L", "M", "S"}));
    EXPECT_EQ(measures, (std::vector<std::string>{"Back", "Chest", "Neck", "Sleeve"}));
    EXPECT_EQ(Cell(dlg, 0, 1), "L");
    EXPECT_EQ(column, (std::vector<std::string>{"1100", "440", "620", "400"}));
}

TEST_F(AutoPatternDlgTest, AStyleRowFillsTheColumnOfItsSizeNameAlsoAfterAnInsertedColumn) {
    CGMeasure* chest = m_style->AddMeasure("chest");
    for (int s = 0; s < 5; ++s) chest->SetValue(s, 80000 + 1000 * s);  // 100 units a millimetre too
    CAutoPatternDlg dlg(&m_doc, m_style.get());
    ASSERT_TRUE(dlg.LoadTemplate((m_folder / "coat").string()));
    EXPECT_EQ(Row(dlg, 1), (std::vector<std::string>{"800", "810", "820", "830", "840"}));
    dlg.m_grid.SetCurrentCell(0, 1);
    dlg.OnGridCommand(ID_SIZE_INSERT);
    Type(dlg, 0, 1, "XXS");
    ASSERT_TRUE(dlg.LoadTemplate((m_folder / "coat").string()));
    // The grid's names stay; each style value lands under its own size.
    EXPECT_EQ(Row(dlg, 0), (std::vector<std::string>{"XXS", "XS", "S", "M", "L", "XL"}));
    EXPECT_EQ(Row(dlg, 1), (std::vector<std::string>{"1100", "800", "810", "820", "830", "840"}));
}

TEST_F(AutoPatternDlgTest, GradeStepComputeAndInsertFillTheRowFromTheBase) {
    CAutoPatternDlg dlg(&m_doc, m_style.get());
    ASSERT_TRUE(dlg.LoadTemplate((m_folder / "coat").string()));
    dlg.m_grid.SetCurrentCell(1, 2);
    dlg.m_strStep = "10";  // 1 cm
    dlg.OnGradeStep();
    EXPECT_EQ(Row(dlg, 1), (std::vector<std::string>{"980", "990", "1000", "1010", "1020"}));
    // The steps of menu 178 grade the same way, by the preset's text.
    dlg.m_grid.SetCurrentCell(2, 1);
    dlg.OnGridCommand(ID_SIZE_STEP_2);
    EXPECT_EQ(Row(dlg, 2), (std::vector<std::string>{"400", "410", "420", "430", "440"}));

    Type(dlg, 1, 3, "1003");
    dlg.m_grid.SetCurrentCell(1, 3);
    dlg.OnGridCommand(ID_SIZE_COMPUTE);
    EXPECT_EQ(Cell(dlg, 1, 3), "1000");
    // An appended last column extrapolates, an inserted one takes the midpoint.
    dlg.m_grid.SetCurrentCell(0, 5);
    dlg.OnGridCommand(ID_SIZE_APPEND);
    EXPECT_EQ(Cell(dlg, 1, 6), "1030");
    dlg.m_grid.SetCurrentCell(0, 2);
    dlg.OnGridCommand(ID_SIZE_INSERT);
    EXPECT_EQ(Cell(dlg, 1, 2), "985");
    EXPECT_EQ(dlg.m_grid.GetMarkedColumn(), 4);
    EXPECT_EQ(dlg.GetTemplate()->GetSizeCount(), 8);
}

TEST_F(AutoPatternDlgTest, SliderRangesFollowTheEnteredValue) {
    const struct {
        std::string value;
        int min, max;
    } cases[] = {{"100", -50, 50}, {"300", -90, 90}, {"20", -19, 50}};
    CAutoPatternDlg dlg(&m_doc, m_style.get());
    ASSERT_TRUE(dlg.LoadTemplate((m_folder / "coat").string()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Type(dlg, 1, 1, c.value);
        dlg.m_grid.SetCurrentCell(1, 2);
        dlg.m_grid.SetCurrentCell(1, 1);
        EXPECT_TRUE(dlg.m_bSliderEnabled);
        EXPECT_EQ(dlg.m_nSliderMin, c.min);
        EXPECT_EQ(dlg.m_nSliderMax, c.max);
    }
    dlg.OnSliderMoved(5);
    EXPECT_EQ(Cell(dlg, 1, 1), "25");
}

TEST_F(AutoPatternDlgTest, ARuleLibraryWinsOnCommitAndADamagedOneChangesNothing) {
    const CSrlFile srl = WomenChart();
    Write(m_folder / "women.srl", srl.Bytes());
    std::vector<BYTE> damaged = srl.Bytes();
    damaged.resize(damaged.size() - 3);
    Write(m_folder / "short.srl", damaged);

    CAutoPatternDlg dlg(&m_doc, m_style.get());
    ASSERT_TRUE(dlg.LoadTemplate((m_folder / "coat").string()));
    EXPECT_FALSE(dlg.ApplyRuleLibrary((m_folder / "short.srl").string()));
    ASSERT_EQ(m_reporter.Count(), 1u);
    EXPECT_EQ(m_reporter.Messages()[0].text, LoadResString(IDS_AUTO_PATTERN_DAMAGED_LIBRARY));
    EXPECT_EQ(Row(dlg, 1), (std::vector<std::string>{"1100", "900", "1000", "1100", "1100"}));
    EXPECT_TRUE(dlg.ApplyRuleLibrary((m_folder / "women.srl").string()));
    EXPECT_EQ(Row(dlg, 1), (std::vector<std::string>{"1100", "880", "960", "1040", "1120"}));

    EXPECT_EQ(Row(dlg, 2), (std::vector<std::string>{"440", "395", "415", "435", "455"}));

    // Chosen in the list, the library wins over a typed value on every
    // commit; a value it does not cover keeps the typed text, rounded to the
    // precision with the beep.
    // Depth first by name, no folder taken for a library, a title's first path kept.
    std::filesystem::create_directories(m_folder / "a" / "x.srl");
    Write(m_folder / "a" / "women.srl", srl.Bytes());
    Write(m_folder / "a" / "x.srl" / "inner.srl", srl.Bytes());
    Write(m_folder / "upper.SRL", srl.Bytes());
    dlg.m_strSearchRoot = m_folder.string();
    dlg.FillSizeTables();
    EXPECT_EQ(dlg.m_SizeTables, (std::vector<std::string>{"inner", "short", "women"}));
    EXPECT_EQ(dlg.FindSizeTable("women"), (m_folder / "a" / "women.srl").string());
    EXPECT_EQ(dlg.FindSizeTable("nobody"), kRuleLibraryNotFound);
    dlg.m_nSizeTable = 2;
    Type(dlg, 1, 2, "900");
    Type(dlg, 3, 1, "500.04");
    dlg.m_grid.SetCurrentCell(1, 1);
    EXPECT_EQ(Cell(dlg, 1, 2), "880");
    EXPECT_EQ(Cell(dlg, 3, 1), "500");
    EXPECT_EQ(m_beeps, (std::vector<UINT>{MB_ICONQUESTION}));
}

// The dialog's own buttons and its size table list: 659 chooses the
// template (Cancel or OK without a path keeps the one held), 688 a rule
// library (only once a template is held; only a ".srl" is applied), and a
// choice in the list applies the library of that title.
TEST_F(AutoPatternDlgTest, TheTemplateAndLibraryButtonsAndTheSizeTableListApplyOnlyWhatWasChosen) {
    Write(m_folder / "women.srl", WomenChart().Bytes());
    Write(m_folder / "notes.txt", {'x'});
    CScriptDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    CAutoPatternDlg dlg(&m_doc, m_style.get());

    // No template yet: the library button opens nothing.
    dlg.OnChooseLibrary();
    EXPECT_TRUE(runner.Opened().empty());

    const auto chooseTemplate = [&](int answer, const std::string& path) {
        runner.ExpectDialog<CStyleLibDlg>(IDD_STYLE_LIB, [=](CStyleLibDlg& d) {
            d.m_strResultPath = path;
            d.EndDialog(answer);
        });
        dlg.OnChooseTemplate();
    };
    chooseTemplate(IDCANCEL, (m_folder / "coat").string());
    EXPECT_EQ(dlg.GetTemplate(), nullptr);
    chooseTemplate(IDOK, (m_folder / "coat").string());
    ASSERT_NE(dlg.GetTemplate(), nullptr);
    const CTplStyle* held = dlg.GetTemplate();
    chooseTemplate(IDOK, "");
    EXPECT_EQ(dlg.GetTemplate(), held);
    const std::vector<std::string> typed = Row(dlg, 1);

    const struct {
        const char* name;
        int answer;
        std::string path;
        std::vector<std::string> chest;
    } libraries[] = {
        {"cancelled", IDCANCEL, (m_folder / "women.srl").string(), typed},
        {"not a library", IDOK, (m_folder / "notes.txt").string(), typed},
        {"a library", IDOK, (m_folder / "women.srl").string(), {"1100", "880", "960", "1040", "1120"}},
    };
    for (const auto& c : libraries) {
        SCOPED_TRACE(c.name);
        runner.ExpectDialog<CSizeChartDlg>(IDD_SIZE_CHART, [&](CSizeChartDlg& d) {
            d.m_strResultPath = c.path;
            d.EndDialog(c.answer);
        });
        dlg.OnChooseLibrary();
        EXPECT_EQ(Row(dlg, 1), c.chest);
    }
    EXPECT_EQ(runner.Opened(), (std::vector<UINT>{IDD_STYLE_LIB, IDD_STYLE_LIB, IDD_STYLE_LIB, IDD_SIZE_CHART,
                                                  IDD_SIZE_CHART, IDD_SIZE_CHART}));
    EXPECT_TRUE(runner.Problems().empty());
    SetDialogRunner(previous);

    // The list: no choice or one past its end applies nothing; "women" its library.
    CAutoPatternDlg listed(&m_doc, m_style.get());
    ASSERT_TRUE(listed.LoadTemplate((m_folder / "coat").string()));
    listed.m_strSearchRoot = m_folder.string();
    listed.FillSizeTables();
    ASSERT_EQ(listed.m_SizeTables, (std::vector<std::string>{"women"}));
    const std::vector<std::string> before = Row(listed, 1);
    for (const int choice : {-1, 1}) {
        listed.m_nSizeTable = choice;
        listed.OnSizeTableChanged();
        EXPECT_EQ(Row(listed, 1), before) << choice;
    }
    listed.m_nSizeTable = 0;
    listed.OnSizeTableChanged();
    EXPECT_EQ(Row(listed, 1), (std::vector<std::string>{"1100", "880", "960", "1040", "1120"}));
    EXPECT_EQ(m_reporter.Count(), 0u);
}

TEST_F(AutoPatternDlgTest, OkRefusesSizesTheStyleCannotKeepInOrder) {
    const struct {
        const char* what;
        std::function<void(CAutoPatternDlg&)> edit;
    } cases[] = {
        {"reordered", [this](CAutoPatternDlg& d) { Type(d, 0, 1, "L"), Type(d, 0, 4, "XS"), d.m_grid.SetCurrentCell(1, 1); }},
        {"duplicate", [this](CAutoPatternDlg& d) { Type(d, 0, 2, "XS"), d.m_grid.SetCurrentCell(1, 1); }},
        {"empty", [this](CAutoPatternDlg& d) { Type(d, 0, 2, " "), d.m_grid.SetCurrentCell(1, 1); }},
        {"none", [](CAutoPatternDlg& d) {
             for (int i = 0; i < 5; ++i) d.m_grid.SetCurrentCell(0, 1), d.OnGridCommand(ID_SIZE_DELETE);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingReporter reporter;
        CAutoPatternDlg dlg(&m_doc, m_style.get());
        ASSERT_TRUE(dlg.LoadTemplate((m_folder / "coat").string()));
        c.edit(dlg);
        dlg.OnOK();
        EXPECT_FALSE(dlg.IsEnded());
        ASSERT_EQ(reporter.Count(), 1u);
        EXPECT_EQ(reporter.Messages()[0].text, LoadResString(IDS_AUTO_PATTERN_BAD_SIZES));
        EXPECT_EQ(StyleSizes(), (std::vector<std::string>{"XS", "S", "M", "L", "XL"}));
        EXPECT_EQ(m_doc.pushed, 0);
    }
}

TEST_F(AutoPatternDlgTest, OkInsertsAndRemovesSizesUnderOneUndoAndRebasesTheTemplate) {
    CAutoPatternDlg dlg(&m_doc, m_style.get());
    ASSERT_TRUE(dlg.LoadTemplate((m_folder / "coat").string()));
    // XS and XL go (not adjacent), a new size joins after M, which stays base.
    dlg.m_grid.SetCurrentCell(0, 5);
    dlg.OnGridCommand(ID_SIZE_DELETE);
    dlg.m_grid.SetCurrentCell(0, 1);
    dlg.OnGridCommand(ID_SIZE_DELETE);
    dlg.m_grid.SetCurrentCell(0, 2);
    dlg.OnGridCommand(ID_SIZE_APPEND);
    Type(dlg, 0, 3, "M+");
    dlg.m_grid.SetCurrentCell(1, 1);
    EXPECT_EQ(dlg.m_grid.GetMarkedColumn(), 2);
    dlg.OnOK();
    ASSERT_TRUE(dlg.IsEnded());
    EXPECT_EQ(m_doc.pushed, 1);
    EXPECT_EQ(StyleSizes(), (std::vector<std::string>{"S", "M", "M+", "L"}));
    EXPECT_EQ(m_style->GetBaseSizeIndex(), 1);
    const std::unique_ptr<CTplStyle> tpl = dlg.TakeTemplate();
    ASSERT_TRUE(tpl);
    ASSERT_EQ(tpl->GetSizeCount(), 4);  // the hidden size gone
    EXPECT_EQ(tpl->GetBaseSizeIndex(), 1);
    EXPECT_EQ(tpl->GetMeasureAt(0)->GetValue(2), 105000);  // the midpoint inserted, in template units
}

// OK's sizes and their colours: a name the colour memory holds takes its
// colour, a size the style had keeps its own, and a new one takes a colour
// no other size has (not the memory's black of an unknown name).
TEST_F(AutoPatternDlgTest, OkColoursNewSizesByTheMemoryElseApartFromTheOthers) {
    const std::filesystem::path data = m_folder / "data-root";
    std::filesystem::create_directories(data);
    SetDataRootOverride(data.string() + "/");
    CreateDataFolders();
    ASSERT_TRUE(WriteColorFile(kSizeColorFile, {{"m+", RGB(1, 2, 3)}}));
    for (int s = 0; s < 5; ++s) m_style->GetSize(s)->SetColor(RGB(200, 40 * s, 0));
    CAutoPatternDlg dlg(&m_doc, m_style.get());
    ASSERT_TRUE(dlg.LoadTemplate((m_folder / "coat").string()));
    dlg.m_grid.SetCurrentCell(0, 3);
    dlg.OnGridCommand(ID_SIZE_APPEND);
    Type(dlg, 0, 4, "M+");
    dlg.m_grid.SetCurrentCell(0, 6);
    dlg.OnGridCommand(ID_SIZE_APPEND);
    Type(dlg, 0, 7, "XXL");
    dlg.m_grid.SetCurrentCell(1, 1);
    dlg.OnOK();
    SetDataRootOverride(std::string());
    ASSERT_TRUE(dlg.IsEnded());
    ASSERT_EQ(StyleSizes(), (std::vector<std::string>{"XS", "S", "M", "M+", "L", "XL", "XXL"}));
    const std::vector<COLORREF> kept = {RGB(200, 0, 0), RGB(200, 40, 0), RGB(200, 80, 0), RGB(1, 2, 3),
                                        RGB(200, 120, 0), RGB(200, 160, 0)};
    for (int s = 0; s < 6; ++s) EXPECT_EQ(m_style->GetSize(s)->GetColor(), kept[static_cast<std::size_t>(s)]) << s;
    const COLORREF added = m_style->GetSize(6)->GetColor();
    EXPECT_NE(added, RGB(0, 0, 0));
    EXPECT_EQ(std::find(kept.begin(), kept.end(), added), kept.end());
}

TEST_F(AutoPatternDlgTest, ARefusedTemplateSaysWhyAndCancelLeavesTheStyle) {
    Write(m_folder / "bad.tks", {'h', 'e', 'l', 'l', 'o'});
    CAutoPatternDlg dlg(&m_doc, m_style.get());
    EXPECT_FALSE(dlg.LoadTemplate((m_folder / "bad").string()));
    EXPECT_EQ(dlg.GetTemplate(), nullptr);
    EXPECT_TRUE(dlg.m_strStyleName.empty());
    EXPECT_EQ(m_reporter.Count(), 1u);
    dlg.OnOK();  // without a template OK ends and changes nothing
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(StyleSizes(), (std::vector<std::string>{"XS", "S", "M", "L", "XL"}));
    EXPECT_EQ(m_doc.pushed, 0);
}

// Writes the template and the rule library of these tests for the demo and
// as fuzz seeds (tests/fuzz/corpus-tks, corpus-srl) into the folder given to
// --write-files.
VL_FILE_WRITER(AutoPatternSeeds, WriteSeedCorpus) {
    AutoPatternDlgTest::Write(std::filesystem::path(dir) / "auto-pattern-123.tks", CoatTemplate());
    AutoPatternDlgTest::Write(std::filesystem::path(dir) / "auto-pattern.srl", WomenChart().Bytes());
}

}  // namespace
