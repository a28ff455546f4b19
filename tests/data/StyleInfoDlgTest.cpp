// The style data dialog run by scripts: the fabric grid's colours and rows,
// duplicate names, the dictionaries' prefix rule, the fabric for all pieces,
// the immediate "设定" buttons and their undo entries.
#include "data/ui/StyleInfoDlg.h"

#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "data/PieceListStyle.h"
#include "data/ui/DataDialogViews.h"
#include "geometry/LengthUnits.h"
#include "platform/AppFolders.h"
#include "platform/PopupMenu.h"
#include "platform/QtDialogRunner.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "platform/SysColors.h"
#include "settings/FileSettings.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"
#include "sizes/Dictionary.h"
#include "sizes/SizeColors.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

using namespace piece_data_test;

namespace {

class StyleInfoDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        m_root = std::filesystem::temp_directory_path() / ("vl-style-info-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        SetDataRootOverride(m_root.string() + "/");
        CreateDataFolders();
        for (int i = 0; i < kLineColorPaletteSize; ++i) g_LineColorPalette[i] = RGB(i, 100, 200);
        m_previousChooser = SetColorChooser(&m_colours);
    }
    void TearDown() override {
        SetColorChooser(m_previousChooser);
        SetDataRootOverride(std::string());
        std::filesystem::remove_all(m_root);
    }
    // Runs the dialog on the style with the script; returns its result.
    int Run(CGStyle* style, std::function<void(CStyleInfoDlg&)> script) {
        CScriptDialogRunner runner;
        runner.ExpectDialog<CStyleInfoDlg>(IDD_STYLE_INFO, [&](CStyleInfoDlg& dlg) { script(dlg); });
        CStyleInfoDlg dlg(style);
        dlg.m_fnBeforeChange = [this] { ++m_nUndo; };
        dlg.m_fnChooseFabric = [this](const std::vector<std::string>& names, const std::vector<COLORREF>& colours,
                                      std::vector<std::string>* chosen) {
            m_offered = names;
            m_offeredColours = colours;
            if (m_strPick.empty()) return false;
            *chosen = {m_strPick};
            return true;
        };
        const int result = dlg.DoModal();
        EXPECT_TRUE(runner.Problems().empty());
        return result;
    }
    // Types a fabric name into a row's name cell and leaves it.
    static void TypeName(CStyleInfoDlg& dlg, int row, const std::string& name) {
        CMaterialColorGrid& grid = dlg.Grid();
        grid.SetCurrentCell(row, 0);
        grid.OnInPlaceText(name);
        dlg.OnGridCellLeft();
    }
    static COLORREF CellColour(CStyleInfoDlg& dlg, int row) {
        std::string text;
        UINT value = 0;
        dlg.Grid().GetCell(row, 1, &text, &value);
        return value;
    }
    static int Rows(CStyleInfoDlg& dlg) {
        int rows = 0, cols = 0;
        dlg.Grid().GetSize(&rows, &cols);
        return rows;
    }

    std::filesystem::path m_root;
    CRecordingReporter m_reporter;
    CScriptedPopups m_colours;
    CColorChooser* m_previousChooser = nullptr;
    int m_nUndo = 0;
    std::string m_strPick;
    std::vector<std::string> m_offered;
    std::vector<COLORREF> m_offeredColours;
};

}  // namespace

TEST_F(StyleInfoDlgTest, NewRowsTakeTheNextPaletteColourAndKnownNamesTheirOwn) {
    CMaterialList known;
    known.AddTail(CMaterialColor{"Denim", RGB(10, 20, 30)});
    CMaterialList merged;
    ASSERT_TRUE(SaveMaterialColors(known, &merged));
    CSquareStyle square(1);
    EXPECT_EQ(Run(square.style.get(), [&](CStyleInfoDlg& dlg) {
        // Title row and one empty row with a white colour cell.
        ASSERT_EQ(Rows(dlg), 2);
        EXPECT_EQ(CellColour(dlg, 1), RGB(255, 255, 255));
        // Entering the empty row appends row 2 and colours row 1 by entry 1.
        dlg.Grid().SetCurrentCell(1, 0);
        dlg.TidyFabricRows();
        ASSERT_EQ(Rows(dlg), 3);
        EXPECT_EQ(CellColour(dlg, 1), g_LineColorPalette[1]);
        EXPECT_EQ(CellColour(dlg, 2), RGB(255, 255, 255));
        // A known name colours its cell while it is typed, and when left.
        dlg.Grid().SetCurrentCell(1, 0);
        dlg.Grid().OnInPlaceText("Denim");
        dlg.OnGridTextChanged();
        EXPECT_EQ(CellColour(dlg, 1), RGB(10, 20, 30));
        dlg.OnGridCellLeft();
        EXPECT_EQ(CellColour(dlg, 1), RGB(10, 20, 30));
        // An unknown one falls back to the row's remembered colour.
        TypeName(dlg, 1, "Silk");
        EXPECT_EQ(CellColour(dlg, 1), RGB(10, 20, 30));
        dlg.OnCancel();
    }), IDCANCEL);

    // With 70 rows before the append the row above the new one takes entry 6.
    CSquareStyle many(1);
    for (int i = 0; i < 68; ++i) many.style->AddMaterial("F" + std::to_string(i), RGB(1, 1, 1));
    Run(many.style.get(), [&](CStyleInfoDlg& dlg) {
        ASSERT_EQ(Rows(dlg), 70);
        dlg.Grid().SetCurrentCell(69, 0);
        dlg.TidyFabricRows();
        ASSERT_EQ(Rows(dlg), 71);
        EXPECT_EQ(CellColour(dlg, 69), g_LineColorPalette[6]);
        dlg.OnCancel();
    });
}

// The real dialog's fabric grid as the user sees it: a name wider than its
// column shows its beginning (a "W" at the left edge, the dots cut off), a
// short one is centred, and the data cells keep the grid's light grey while
// only the title row is filled.
TEST_F(StyleInfoDlgTest, TheFabricGridShowsAWideNameFromItsStart) {
    EnsureQtApplication();
    RegisterStyleInfoViews();
    CQtDialogRunner qt;
    CDialogRunner* previous = SetDialogRunner(&qt);
    CSquareStyle square(1);
    square.style->AddMaterial("W" + std::string(80, '.'), RGB(200, 0, 0));
    square.style->AddMaterial("I", RGB(0, 0, 200));
    CStyleInfoDlg dlg(square.style.get());
    QImage shown;
    WhenModal([&](QWidget* view) {
        QWidget* grid = DialogControl<QWidget>(view, CStyleInfoDlg::IDC_GRID);
        if (grid) shown = grid->grab().toImage();
        view->close();
    });
    dlg.DoModal();
    SetDialogRunner(previous);
    ASSERT_FALSE(shown.isNull());
    const auto dark = [&shown](int x0, int y0, int x1, int y1) {
        std::vector<int> xs;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (x >= 0 && y >= 0 && x < shown.width() && y < shown.height() && qGray(shown.pixel(x, y)) < 110)
                    xs.push_back(x);
        return xs;
    };
    const CRect wide = dlg.Grid().GetCellRect(1, 0);
    const int middle = (wide.top + wide.bottom) / 2;
    // The W's strokes above the dots' baseline, within its first dozen pixels.
    EXPECT_FALSE(dark(wide.left + 1, wide.top + 2, wide.left + 14, middle).empty());
    // Nothing of it runs into the colour cell beside it.
    const CRect colour = dlg.Grid().GetCellRect(1, 1);
    EXPECT_TRUE(dark(colour.left, colour.top + 1, colour.left + 2, colour.bottom - 2).empty());
    // The short name: its ink about the cell's middle.
    const CRect narrow = dlg.Grid().GetCellRect(2, 0);
    const std::vector<int> ink = dark(narrow.left + 2, narrow.top + 2, narrow.right - 3, narrow.bottom - 3);
    ASSERT_FALSE(ink.empty());
    const int centre = (*std::min_element(ink.begin(), ink.end()) + *std::max_element(ink.begin(), ink.end())) / 2;
    EXPECT_NEAR(centre, (narrow.left + narrow.right) / 2, 3);
    // The colour cell's margin shows the grid's ground; the title row its face.
    EXPECT_EQ(shown.pixel(colour.left + 1, colour.top + 1), qRgb(192, 192, 192));
    const CRect title = dlg.Grid().GetCellRect(0, 1);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(shown.pixel((title.left + title.right) / 2, title.top + 2),
              qRgb(GetRValue(face), GetGValue(face), GetBValue(face)));
}

TEST_F(StyleInfoDlgTest, SurplusEmptyRowsGoAndRowsOfZerosCountAsEmpty) {
    CSquareStyle square(1);
    square.style->AddMaterial("A", RGB(1, 2, 3));
    Run(square.style.get(), [&](CStyleInfoDlg& dlg) {
        // Rows: title, A, empty; add three more empty ones, one holding "0".
        for (int i = 0; i < 3; ++i) dlg.Grid().AppendRow(22, 1);
        dlg.Grid().SetCell(4, 1, "0", RGB(255, 255, 255));
        ASSERT_EQ(Rows(dlg), 6);
        dlg.Grid().SetCurrentCell(1, 0);
        dlg.TidyFabricRows();
        // Pairs of empty rows go from the end while the lower one lies at
        // least two below the current row: title, A and one empty row stay
        // (and no row is appended, the last one being empty).
        EXPECT_EQ(Rows(dlg), 3);
        dlg.OnCancel();
    });
}

TEST_F(StyleInfoDlgTest, DuplicateNamesKeepTheDialogOpenAndTheStyleUnchanged) {
    const struct {
        const char* first;
        const char* second;
        bool duplicate;
    } cases[] = {
        {"Cotton", " Cotton ", true},
        {"Cotton", "cotton", false},
        {"Cotton", "Linen", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "|" + c.second);
        CSquareStyle square(1);
        m_reporter.Clear();
        m_nUndo = 0;
        std::filesystem::remove(DataFilePath("data", kMaterialColorFile));
        const int result = Run(square.style.get(), [&](CStyleInfoDlg& dlg) {
            TypeName(dlg, 1, c.first);
            dlg.Grid().SetCurrentCell(1, 0);
            dlg.TidyFabricRows();
            TypeName(dlg, 2, c.second);
            dlg.m_strStyleName = "changed";
            dlg.OnOK();
            if (!dlg.IsEnded()) dlg.OnCancel();
        });
        EXPECT_EQ(result, c.duplicate ? IDCANCEL : IDOK);
        EXPECT_EQ(m_reporter.Messages().size(), c.duplicate ? 1u : 0u);
        if (c.duplicate) {
            EXPECT_EQ(m_reporter.Messages()[0].text, "布料重名.");
            EXPECT_EQ(square.style->GetStyleName(), "pieces");
            EXPECT_EQ(m_nUndo, 0);
        } else {
            EXPECT_EQ(m_nUndo, 1);
            CMaterialList materials;
            square.style->GetMaterials(&materials);
            ASSERT_EQ(materials.GetCount(), 2);
            EXPECT_EQ(materials.GetHead().m_strName, c.first);
            // The fabric colour file remembers both.
            CMaterialList file;
            ReadMaterialColors(&file);
            EXPECT_EQ(file.GetCount(), 2);
        }
    }
}

TEST_F(StyleInfoDlgTest, OkWritesTextsAndExtendsDictionariesUnlessAPrefixOfAnEntry) {
    const int n = DictExtensionIndex(".d07");
    g_DictionaryNames[n] = "names";
    ASSERT_TRUE(WriteDictCategory(".d07", "names", {"Shirt long"}));
    const struct {
        const char* typed;
        std::vector<std::string> stored;
    } cases[] = {
        {"Shirt", {"Shirt long"}},           // the beginning of an entry: not added
        {"shirt LONG", {"Shirt long"}},      // letter case ignored
        {"Coat", {"Coat", "Shirt long"}},    // new: added first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(WriteDictCategory(".d07", "names", {"Shirt long"}));
        CSquareStyle square(1);
        int shown = 0;
        std::string picture;
        CScriptDialogRunner runner;
        runner.ExpectDialog<CStyleInfoDlg>(IDD_STYLE_INFO, [&](CStyleInfoDlg& dlg) {
            EXPECT_EQ(dlg.ComboEntries(CStyleInfoDlg::IDC_STYLE_NAME), std::vector<std::string>{"Shirt long"});
            EXPECT_EQ(dlg.m_nPieceCount, 1);
            dlg.m_strStyleName = c.typed;
            dlg.m_strPicturePath = "/pictures/front.png";
            dlg.OnOK();
        });
        CStyleInfoDlg dlg(square.style.get());
        dlg.m_fnShowPicture = [&](const std::string& path) {
            ++shown;
            picture = path;
        };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(ReadDictCategory(".d07", "names"), c.stored);
        EXPECT_EQ(square.style->GetStyleName(), c.typed);
        EXPECT_EQ(square.style->GetPictureFile(), "/pictures/front.png");
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(picture, "/pictures/front.png");
    }
}

TEST_F(StyleInfoDlgTest, OneFabricForAllPiecesKeepsTheFirstFabricsCounts) {
    CSquareStyle square(3);
    square.style->InsertSize(1, "L", RGB(0, 255, 0), 1, "", 0);
    for (CGPattern* piece : square.pieces) piece->GetFabrics().RemoveAll();
    CArray<int> counts;
    counts.Add(2);
    counts.Add(4);
    square.pieces[0]->GetFabrics().AddTail(CGPieceFabric("Old", counts));
    square.pieces[0]->GetFabrics().AddTail(CGPieceFabric("Other", counts));
    square.pieces[2]->SetShadowFlag(1);
    square.style->AddMaterial("Wool", RGB(5, 5, 5));
    square.style->AddMaterial("Felt", RGB(6, 6, 6));

    // Cancel in the fabric choice, or no fabric given: the pieces keep theirs.
    m_strPick.clear();
    Run(square.style.get(), [&](CStyleInfoDlg& dlg) {
        dlg.OnChooseFabric();
        EXPECT_EQ(m_offered, (std::vector<std::string>{"Wool", "Felt"}));
        EXPECT_EQ(m_offeredColours, (std::vector<COLORREF>{RGB(5, 5, 5), RGB(6, 6, 6)}));
        dlg.OnOK();
    });
    EXPECT_EQ(square.pieces[0]->GetFabrics().GetCount(), 2);

    m_strPick = "Felt";
    Run(square.style.get(), [&](CStyleInfoDlg& dlg) {
        dlg.OnChooseFabric();
        dlg.OnOK();
    });
    for (CGPattern* piece : square.pieces) {
        SCOPED_TRACE(piece->m_strName);
        ASSERT_EQ(piece->GetFabrics().GetCount(), 1);  // shadows included
        const CGPieceFabric& fabric = piece->GetFabrics().GetHead();
        EXPECT_EQ(fabric.m_strName, "Felt");
        ASSERT_EQ(fabric.m_counts.GetSize(), 2);
        const bool hadOne = piece == square.pieces[0];
        EXPECT_EQ(fabric.m_counts[0], hadOne ? 2 : 1);
        EXPECT_EQ(fabric.m_counts[1], hadOne ? 4 : 1);
    }
}

TEST_F(StyleInfoDlgTest, SetButtonsWriteNonShadowPiecesWithAnUndoEntryEachAndSurviveCancel) {
    CSquareStyle square(2);
    g_LengthUnit = kUnitMm;
    square.pieces[1]->SetShadowFlag(1);
    for (CGPattern* piece : square.pieces) {
        piece->m_nGrainDirection = 2;
        piece->m_dMaxTilt = 1.5;
    }
    int undoWhenWritten = -1;
    m_nUndo = 0;
    const int result = Run(square.style.get(), [&](CStyleInfoDlg& dlg) {
        dlg.m_fnRepaintView = [&] { undoWhenWritten = m_nUndo; };
        // No radio chosen: -1.
        dlg.m_nGrainChoice = -1;
        dlg.OnSetGrainDirection();
        EXPECT_EQ(square.pieces[0]->m_nGrainDirection, -1);
        dlg.m_nGrainChoice = 2;  // four-way
        dlg.OnSetGrainDirection();
        EXPECT_EQ(square.pieces[0]->m_nGrainDirection, 3);
        dlg.m_strMaxTilt = "abc";
        dlg.OnSetMaxTiltAngle();
        EXPECT_EQ(square.pieces[0]->m_dMaxTilt, 0.0);
        dlg.m_strKnifeLoss = "2";
        dlg.OnSetKnifeLoss();
        dlg.OnCancel();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(m_nUndo, 4);           // one entry per press
    EXPECT_EQ(undoWhenWritten, 2);   // pushed before the pieces were repainted
    EXPECT_EQ(square.pieces[0]->m_nGrainDirection, 3);
    EXPECT_EQ(square.pieces[0]->m_nCutLoss, 200);  // 2 mm at 100 units a millimetre
    EXPECT_EQ(square.pieces[1]->m_nGrainDirection, 2);  // the shadow untouched
    EXPECT_EQ(square.pieces[1]->m_dMaxTilt, 1.5);
}

TEST(FabricChoiceDlgTest, OnlyTheLastChosenFabricOrNone) {
    const struct {
        const char* name;
        std::vector<int> picks;
        std::vector<std::string> result;
    } cases[] = {
        {"nothing chosen", {}, {}},
        {"one, then another", {0, 2}, {"C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptDialogRunner runner;
        runner.ExpectDialog<CFabricChoiceDlg>(IDD_FABRIC_CHOICE, [&](CFabricChoiceDlg& dlg) {
            for (int pick : c.picks) {
                dlg.m_list.SetCurSel(pick);
                dlg.OnSelChange();
            }
            dlg.OnOK();
        });
        CFabricChoiceDlg dlg;
        dlg.m_Names = {"A", "B", "C"};
        dlg.m_Colors = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0)};
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_Names, c.result);
    }
    CScriptDialogRunner runner;
    runner.ExpectDialog<CFabricChoiceDlg>(IDD_FABRIC_CHOICE, [](CFabricChoiceDlg& dlg) { dlg.OnOK(); });
    CFabricChoiceDlg empty;
    EXPECT_EQ(empty.DoModal(), IDOK);
    EXPECT_TRUE(empty.m_Names.empty());
}
