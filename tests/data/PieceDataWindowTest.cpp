// The piece data window: opened for the list's current piece, Apply storing
// the fields and fabric lines after one undo entry and moving on to the next
// listed piece (round to the first, show-one-piece mode), duplicate fabric
// names, a piece that left the style, the size data and closing.
#include "tooldialogs/PatternDataDlg.h"

#include "common/FabricLines.h"
#include "data/PieceListStyle.h"
#include "geometry/LengthUnits.h"
#include "model/pick/PatternSelection.h"
#include "platform/AppFolders.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"
#include "sizes/Dictionary.h"
#include "sizes/SizeColors.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>

using namespace piece_data_test;

namespace {

// A fresh temporary data root while it lives.
class CTempDataRoot {
public:
    CTempDataRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vl-piece-data-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_root = pattern + "/";
        SetDataRootOverride(m_root);
    }
    ~CTempDataRoot() {
        SetDataRootOverride("");
        if (!m_root.empty()) std::filesystem::remove_all(m_root);
    }
    CTempDataRoot(const CTempDataRoot&) = delete;
    CTempDataRoot& operator=(const CTempDataRoot&) = delete;

private:
    std::string m_root;
};

// The list's current row is the first selected piece, as the bar shows it.
class CDataHost : public CPieceDataHost {
public:
    explicit CDataHost(CGStyle* style) : m_pStyle(style) {}
    CGPattern* GetListedPiece() const override {
        const int row = CPatternSelection::RowOfFirst(g_PatternSelection.GetSelected(), m_pStyle);
        return row < 0 ? nullptr : m_pStyle->GetPatternByIndex(row);
    }
    void PushPieceDataUndo() override { ++m_nUndo; }
    void SetViewFocusOnHover(bool on) override { m_bFocusOnHover = on; }
    void SyncPieceList() override { ++m_nSyncs; }
    void ZoomViewToFit() override { ++m_nZooms; }
    void RedrawAfterPieceData() override { ++m_nRedraws; }
    bool GetViewScreenRect(CRect* rect) const override {
        if (m_view) *rect = *m_view;
        return m_view.has_value();
    }

    CGStyle* m_pStyle;
    std::optional<CRect> m_view;
    int m_nUndo = 0, m_nSyncs = 0, m_nZooms = 0, m_nRedraws = 0;
    bool m_bFocusOnHover = true;
};

// Three pieces in two sizes, the first chosen in the list.
class PieceDataWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        g_LengthUnit = kUnitMm;
        g_LengthPrecision = 1;
        g_PatternSelection.Clear();
        m_style.style->InsertSize(1, "L", RGB(255, 0, 0), 1, "", 0);
        for (int i = 0; i < 3; ++i) m_style.Add(1000, 1000);
        g_PatternSelection.SelectOnly(m_style.pieces[0]);
        m_runner.SetModelessAllowed(true);
    }
    void TearDown() override { g_PatternSelection.Clear(); }

    CGPattern* Piece(int i) const { return m_style.pieces[std::size_t(i)]; }
    std::vector<std::pair<std::string, std::vector<int>>> Fabrics(int i) const {
        std::vector<std::pair<std::string, std::vector<int>>> out;
        for (const CGPieceFabric& f : Piece(i)->GetFabrics()) {
            std::vector<int> counts;
            for (int s = 0; s < f.m_counts.GetSize(); ++s) counts.push_back(f.m_counts[s]);
            out.emplace_back(f.m_strName, counts);
        }
        return out;
    }

    // Apply writes the dictionaries and the material colour file: a fresh
    // data root of their own.
    CTempDataRoot m_root;
    CSquareStyle m_style{0};
    CRecordingListHost m_list{m_style.style.get()};
    CDataHost m_host{m_style.style.get()};
    CScriptDialogRunner m_runner;
    CRecordingReporter m_reporter;
};

}  // namespace

TEST_F(PieceDataWindowTest, ApplyStoresWithOneUndoEntryAndGoesThroughAllPieces) {
    Piece(0)->m_nGrainDirection = 5;
    CArray<int> counts;
    counts.Add(3);
    counts.Add(7);  // per-size quantities that differ
    Piece(0)->GetFabrics().RemoveAll();
    Piece(0)->GetFabrics().AddTail(CGPieceFabric("Shell", counts));

    CPatternDataDlg dlg(&m_host);
    dlg.Open();
    ASSERT_TRUE(dlg.IsCreated());
    EXPECT_EQ(dlg.GetPiece(), Piece(0));
    EXPECT_TRUE(dlg.m_bApplyEnabled);
    EXPECT_FALSE(m_host.m_bFocusOnHover);
    EXPECT_EQ(dlg.m_Fields.m_nGrain, 1);  // code 5 shows two-way
    EXPECT_EQ(dlg.FabricLines(), (std::vector<CFabricLine>{{"Shell", "3"}}));  // the base size's copies

    dlg.m_Fields.m_strName = "Front";
    dlg.m_Fields.m_nGrain = -1;  // no radio: two-way
    TypeFabricLines(dlg, {{"Shell", "3"}, {"Lining", "0"}, {"2", ""}, {"  Fusing ", "2"}, {"", ""}});
    dlg.OnApply();
    EXPECT_EQ(m_host.m_nUndo, 1);
    EXPECT_EQ(Piece(0)->m_strName, "Front");
    EXPECT_EQ(Piece(0)->m_nGrainDirection, 2);
    // Lines without copies are dropped; every size gets the base size's copies.
    using F = std::vector<std::pair<std::string, std::vector<int>>>;
    EXPECT_EQ(Fabrics(0), (F{{"Shell", {3, 3}}, {"Fusing", {2, 2}}}));
    // On to the next listed piece, chosen alone and shown in the list.
    EXPECT_EQ(dlg.GetPiece(), Piece(1));
    EXPECT_EQ(g_PatternSelection.GetSelected(), std::vector<CGPattern*>{Piece(1)});
    EXPECT_EQ(m_host.m_nRedraws, 1);
    EXPECT_EQ(m_host.m_nZooms, 0);

    dlg.OnApply();
    dlg.OnApply();
    EXPECT_EQ(m_host.m_nUndo, 3);
    // After the last listed piece comes the first one again.
    EXPECT_EQ(dlg.GetPiece(), Piece(0));
    EXPECT_EQ(dlg.m_Fields.m_strName, "Front");

    dlg.OnCancel();
    EXPECT_FALSE(dlg.IsCreated());
    EXPECT_TRUE(m_host.m_bFocusOnHover);
    EXPECT_EQ(m_runner.ModelessSite(dlg), nullptr);
    EXPECT_TRUE(m_reporter.Messages().empty());
}

// A fabric name the style has not met joins the fabric dictionary and the
// style's materials, in the colour the material colour file knows or white;
// a line without copies loses its name. The side and the pair box make one
// positioning code, and a stored code shows as side and pair again.
TEST_F(PieceDataWindowTest, ANewFabricJoinsTheDictionaryAndTheMaterials) {
    CMaterialList known;
    known.AddTail(CMaterialColor{"Lining", RGB(0, 0, 255)});
    CMaterialList file;
    ASSERT_TRUE(SaveMaterialColors(known, &file));
    Piece(0)->GetFabrics().RemoveAll();
    Piece(1)->m_nPositioning = 5;
    CPatternDataDlg dlg(&m_host);
    dlg.Open();
    dlg.m_Fields.m_nPositioning = 2;  // right
    dlg.m_Fields.m_bPair = 1;
    TypeFabricLines(dlg, {{"Mesh", "2"}, {"Lining", "1"}, {"Felt", "0"}, {"", ""}});
    dlg.OnApply();
    EXPECT_EQ(Piece(0)->m_nPositioning, 6);
    const std::vector<std::string> dictionary = EntriesOfCurrent(".d04");
    EXPECT_EQ(dictionary, (std::vector<std::string>{"Mesh", "Lining"}));
    std::vector<std::pair<std::string, COLORREF>> materials;
    CMaterialList styleMaterials;
    m_style.style->GetMaterials(&styleMaterials);
    for (const CMaterialColor& m : styleMaterials) materials.emplace_back(m.m_strName, m.m_crColor);
    EXPECT_EQ(materials, (std::vector<std::pair<std::string, COLORREF>>{{"Mesh", RGB(255, 255, 255)},
                                                                          {"Lining", RGB(0, 0, 255)}}));
    // On to the piece stored as left and pair.
    ASSERT_EQ(dlg.GetPiece(), Piece(1));
    EXPECT_EQ(dlg.m_Fields.m_nPositioning, 1);
    EXPECT_EQ(dlg.m_Fields.m_bPair, 1);
    dlg.OnCancel();
}

TEST_F(PieceDataWindowTest, FabricNamedTwiceKeepsTheWindowOnTheLaterLine) {
    struct Case {
        std::vector<CFabricLine> lines;
        int twice;  // the line the window stays on, -1 when the names differ
    };
    const Case cases[] = {
        {{{"Shell", "1"}, {"Lining", "1"}, {"Shell", "2"}}, 2},
        {{{"Shell", "1"}, {" Shell", "1"}}, 1},  // trimmed
        {{{"Shell", "1"}, {"shell", "1"}}, -1},  // letter case counts
        {{{"Shell", "1"}, {"Shell", "0"}}, -1},  // a line without copies does not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twice);
        Piece(0)->GetFabrics().RemoveAll();
        g_PatternSelection.SelectOnly(Piece(0));
        CPatternDataDlg dlg(&m_host);
        dlg.Open();
        const int undoBefore = m_host.m_nUndo;
        const std::size_t messagesBefore = m_reporter.Count();
        dlg.m_Fields.m_strCode = "C1";
        TypeFabricLines(dlg, c.lines);
        dlg.OnApply();
        EXPECT_EQ(m_host.m_nUndo, undoBefore + 1);
        EXPECT_EQ(Piece(0)->m_strCode, "C1");
        if (c.twice >= 0) {
            ASSERT_EQ(m_reporter.Count(), messagesBefore + 1);
            EXPECT_EQ(m_reporter.Last().text, LoadResString(20146));
            EXPECT_EQ(dlg.GetFabricGrid()->GetCurrentLine(), c.twice);
            EXPECT_TRUE(Piece(0)->GetFabrics().IsEmpty());
            EXPECT_EQ(dlg.GetPiece(), Piece(0));
        } else {
            EXPECT_EQ(m_reporter.Count(), messagesBefore);
            EXPECT_EQ(dlg.GetPiece(), Piece(1));
        }
        dlg.OnCancel();
    }
}

TEST_F(PieceDataWindowTest, ShowOnePieceTakesTheAppliedPieceOutAndFitsTheView) {
    g_ShowOnePiece = 1;
    Piece(1)->SetShownInWorkArea(0);
    CPatternDataDlg dlg(&m_host);
    dlg.Open();
    dlg.OnApply();
    EXPECT_FALSE(Piece(0)->IsShown());
    EXPECT_TRUE(Piece(1)->IsShown());
    EXPECT_EQ(g_PatternSelection.GetSelected(), std::vector<CGPattern*>{Piece(1)});
    EXPECT_EQ(m_host.m_nZooms, 1);
    dlg.OnCancel();
}

TEST_F(PieceDataWindowTest, NothingHappensForAPieceThatLeftTheStyleOrWithoutARow) {
    CPatternDataDlg dlg(&m_host);
    dlg.Open();
    // The piece is deleted while the window shows it (another command, an
    // undo that replaced the style): the window forgets it.
    g_PatternSelection.Clear();
    m_style.style->DeletePattern(Piece(0));
    dlg.ForgetPiece();
    EXPECT_FALSE(dlg.m_bApplyEnabled);
    dlg.OnApply();
    EXPECT_EQ(m_host.m_nUndo, 0);
    // Without a current row the content stays and Apply still does nothing.
    dlg.UpdatePatternFabricGrid();
    EXPECT_EQ(dlg.GetPiece(), nullptr);
    dlg.OnApply();
    EXPECT_EQ(m_host.m_nUndo, 0);
    // A row again: the window follows it.
    g_PatternSelection.SelectOnly(Piece(2));
    dlg.UpdatePatternFabricGrid();
    EXPECT_EQ(dlg.GetPiece(), Piece(2));
    EXPECT_TRUE(dlg.m_bApplyEnabled);
    dlg.OnCancel();
}

TEST_F(PieceDataWindowTest, ARowClearedWhileThePieceStaysLeavesApplyDoingNothing) {
    CPatternDataDlg dlg(&m_host);
    dlg.Open();
    dlg.m_Fields.m_strName = "Typed";
    // The list's row goes away (the selection emptied), the piece stays.
    g_PatternSelection.Clear();
    dlg.UpdatePatternFabricGrid();
    EXPECT_EQ(dlg.m_Fields.m_strName, "Typed");  // the content stays
    dlg.OnApply();
    EXPECT_EQ(m_host.m_nUndo, 0);
    EXPECT_NE(Piece(0)->m_strName, "Typed");
    EXPECT_EQ(m_host.m_nRedraws, 0);
    dlg.OnCancel();
}

TEST_F(PieceDataWindowTest, SizeDataShowsPerimeterAndAreaInTheUnit) {
    CPatternDataDlg dlg(&m_host);
    dlg.Open();
    // A 10 mm square (100 units a millimetre).
    EXPECT_EQ(dlg.m_nSizeIndex, 0);
    EXPECT_EQ(dlg.m_bGross, 1);
    EXPECT_EQ(dlg.m_strPerimeter, "40");
    EXPECT_EQ(dlg.m_strArea, "100");
    EXPECT_EQ(dlg.m_strLengthUnit, "mm");
    EXPECT_EQ(dlg.m_strAreaUnit, "mm2");
    const CScriptDialogSite* site = m_runner.ModelessSite(dlg);
    ASSERT_NE(site, nullptr);
    g_LengthUnit = kUnitCm;
    dlg.UpdatePatternFabricGrid();
    EXPECT_EQ(dlg.m_strPerimeter, "4");
    EXPECT_EQ(dlg.m_strAreaUnit, "cm2");
    dlg.OnCancel();
}

// The window opens compact, its bottom 10 pixels below the mark under the
// fields and buttons, centred over the design view but no more than 100
// pixels below the view's top; "..." shows the size data down to the other
// mark and hides it again.
TEST_F(PieceDataWindowTest, OpensCompactOverTheViewAndDotsShowAndHideTheSizeData) {
    struct Case {
        std::optional<CRect> view;
        CRect placed;
    };
    const Case cases[] = {
        {CRect(0, 0, 1000, 500), CRect(300, 100, 700, 400)},    // centred
        {CRect(0, 40, 1000, 1040), CRect(300, 140, 700, 440)},  // a tall view: raised
        {std::nullopt, CRect(100, 50, 500, 350)},               // no view: only made compact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed.top);
        m_host.m_view = c.view;
        CPatternDataDlg dlg(&m_host);
        dlg.Open();
        CScriptDialogSite* site = m_runner.ModelessSite(dlg);
        ASSERT_NE(site, nullptr);
        // The marks where the window's layout puts them, 290 and 410 pixels
        // below the top of a window of 600.
        const auto marksAt = [site](int top) {
            site->SetControlScreenRect(IDC_PIECE_DATA_COMPACT_END, CRect(110, top + 290, 490, top + 290));
            site->SetControlScreenRect(IDC_PIECE_DATA_FULL_END, CRect(110, top + 410, 490, top + 410));
        };
        site->SetWindowScreenRect(CRect(100, 50, 500, 650));
        marksAt(50);
        dlg.PlaceWindow();
        CRect window;
        ASSERT_TRUE(site->GetWindowScreenRect(&window));
        EXPECT_EQ(window, c.placed);

        marksAt(window.top);
        dlg.OnMoreOrLess();
        site->GetWindowScreenRect(&window);
        EXPECT_EQ(window, CRect(c.placed.left, c.placed.top, c.placed.right, c.placed.top + 420));
        dlg.OnMoreOrLess();
        site->GetWindowScreenRect(&window);
        EXPECT_EQ(window, c.placed);
        dlg.OnCancel();
    }
}
