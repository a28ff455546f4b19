// The print dialogs through the script runner: what they start with, what
// they hand the print views, and the entries they refuse.
#include "output/dialogs/PrintDialogs.h"

#include "PrintStyleFixture.h"

#include "platform/ScriptDialogRunner.h"
#include "settings/PlotSettings.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

namespace {
// Runs dialogs without a screen: a test queues a script with ExpectDialog, and DoModal then runs
// it in place of a user. The print settings are globals, so they are reset before and after each
// test to keep one test's values out of the next.
class PrintDialogs : public ::testing::Test {
protected:
    void SetUp() override { SetDefaultSettings(); }
    void TearDown() override {
        SetDefaultSettings();
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(m_runner.Problems().empty()) << m_runner.Problems().front();
    }
    CScriptDialogRunner m_runner;
    CPrintStyle m_style;
};
}  // namespace

TEST_F(PrintDialogs, GlobalDataOffersFabricsAndSizesBehindTheirSwitches) {
    struct Case {
        const char* name;
        bool allFabrics, allSizes, preview;
        int fabric, size;
        std::vector<std::string> fabrics;
    };
    // The indexes are positions in the lists: fabric 1 is the second fabric and size 2 the last of
    // three.
    const Case cases[] = {
        {"everything", true, true, false, 0, 0, {"面布", "里布"}},
        {"one fabric in one size, previewed", false, false, true, 1, 2, {"里布"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPrintGlobalDataDlg dlg(m_style.style.get());
        // The script must be queued before DoModal. It runs inside that call, so the reference to
        // the table row is still valid.
        m_runner.ExpectDialog<CPrintGlobalDataDlg>(IDD_PRINT_GLOBAL_DATA, [&c](CPrintGlobalDataDlg& d,
                                                                              CScriptDialogSite& site) {
            EXPECT_EQ(site.Control(CPrintGlobalDataDlg::kFabricList).items,
                      (std::vector<std::string>{"面布", "里布"}));
            EXPECT_EQ(site.Control(CPrintGlobalDataDlg::kSizeList).items.size(), 3u);
            // Both lists start out disabled; turning off its "all" switch is what opens a list for
            // a choice.
            EXPECT_FALSE(site.Control(CPrintGlobalDataDlg::kFabricList).enabled);
            EXPECT_FALSE(site.Control(CPrintGlobalDataDlg::kSizeList).enabled);
            d.m_bAllFabrics = c.allFabrics;
            d.m_bAllSizes = c.allSizes;
            // Copies the members into the controls, as a user's clicks would leave them. Changing
            // a control from code does not call its handler, so the handlers are called by hand
            // next.
            d.UpdateData(FALSE);
            d.OnAllFabrics();
            d.OnAllSizes();
            EXPECT_EQ(site.Control(CPrintGlobalDataDlg::kFabricList).enabled, !c.allFabrics);
            EXPECT_EQ(site.Control(CPrintGlobalDataDlg::kSizeList).enabled, !c.allSizes);
            d.m_nFabric = c.fabric;
            d.m_nSize = c.size;
            d.UpdateData(FALSE);
            // Both buttons end the dialog with IDOK; only the preview flag in the choice tells
            // them apart.
            if (c.preview) d.OnPreview();
            else d.OnOK();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        const CGlobalDataChoice choice = dlg.Choice();
        EXPECT_EQ(choice.fabrics, c.fabrics);
        EXPECT_EQ(choice.allSizes, c.allSizes);
        // With all sizes chosen the size index is reported as 0, so it means something only when
        // allSizes is false.
        EXPECT_EQ(choice.size, c.allSizes ? 0 : c.size);
        EXPECT_EQ(choice.preview, c.preview);
        // Counts the fabrics of the style, not the chosen ones: it is 2 even when a single fabric
        // was picked.
        EXPECT_EQ(dlg.m_nFabricCount, 2);
    }
}

TEST_F(PrintDialogs, CutListWorkAreaChoiceNeedsAPlacedPiece) {
    for (const bool placed : {true, false}) {
        SCOPED_TRACE(placed);
        // The style is shared by both passes, so the second has to take all three pieces out
        // again; one left in the work area would keep the choice enabled.
        for (CGPattern* p : {m_style.front, m_style.back, m_style.sleeve}) p->SetShownInWorkArea(placed ? 1 : 0);
        CPrintCutListDlg dlg(m_style.style.get());
        m_runner.ExpectDialog<CPrintCutListDlg>(IDD_PRINT_CUT_LIST, [&](CPrintCutListDlg& d, CScriptDialogSite& site) {
            EXPECT_EQ(d.m_nChoice, 0);
            EXPECT_EQ(site.Control(CPrintCutListDlg::kWorkAreaPieces).enabled, placed);
            // The script sets the work area choice even when its button is disabled. With no piece
            // placed the dialog must fall back to 0, which is checked after DoModal.
            d.m_nChoice = 1;
            d.UpdateData(FALSE);
            d.OnPreview();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nChoice, placed ? 1 : 0);
        EXPECT_EQ(dlg.m_bPreview, 1);
    }
}

TEST_F(PrintDialogs, PatternDialogRefusesABadPercentageAndKeepsSettingsOnCancel) {
    // These values must show in the dialog in its own form: the scale 0.5 appears as the
    // percentage "50", and 2 as the size mode that enables the scale field.
    g_PrintValue1 = 12.5;
    g_PrintScale = 0.5;
    g_PrintOption3 = 2;
    // Hiding the first size makes the dialog start with it unselected, giving 0, 1, 1 for the
    // three sizes.
    m_style.style->GetSize(0)->SetShown(0);
    CPrintPatternDlg dlg(m_style.style.get());
    m_runner.ExpectDialog<CPrintPatternDlg>(IDD_PRINT_PATTERN, [](CPrintPatternDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(d.m_strTop, "12.5");
        EXPECT_EQ(d.m_strScale, "50");
        EXPECT_EQ(d.m_nSizeMode, 2);
        EXPECT_TRUE(site.Control(CPrintPatternDlg::kScaleEdit).enabled);
        EXPECT_EQ(d.m_sizeSelected, (std::vector<int>{0, 1, 1}));
        // Zero, text and a negative number are each refused. The dialog stays open with the whole
        // entry selected, ready to be typed over, so the loop can try the next one in the same
        // dialog.
        for (const char* bad : {"0", "abc", "-5"}) {
            SCOPED_TRACE(bad);
            d.m_strScale = bad;
            d.UpdateData(FALSE);
            d.OnPreview();
            EXPECT_FALSE(d.IsEnded());
            EXPECT_EQ(site.Focus(), CPrintPatternDlg::kScaleEdit);
            EXPECT_TRUE(site.FocusSelectsAll());
        }
        // The scale belongs to mode 2, so another mode must disable both the field and its spin
        // button.
        d.m_nSizeMode = 0;
        d.UpdateData(FALSE);
        d.OnSizeMode();
        EXPECT_FALSE(site.Control(CPrintPatternDlg::kScaleEdit).enabled);
        EXPECT_FALSE(site.Control(CPrintPatternDlg::kSpin).enabled);
        // At this point the dialog holds the scale "-5" and size mode 0; the globals checked below
        // must still be 0.5 and 2.
        d.OnCancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(g_PrintScale, 0.5);
    EXPECT_EQ(g_PrintOption3, 2);
    // OK stores every setting.
    CPrintPatternDlg again(m_style.style.get());
    // The cancelled dialog changed nothing, so this one opens in size mode 2 again and its scale
    // entry counts.
    m_runner.ExpectDialog<CPrintPatternDlg>(IDD_PRINT_PATTERN, [](CPrintPatternDlg& d) {
        d.m_strLeft = "7";
        d.m_strScale = "25";
        d.m_nOverlap = 1;
        d.m_nPieces = 0;
        d.m_bFrame = 0;
        d.UpdateData(FALSE);
        d.OnOK();
    });
    EXPECT_EQ(again.DoModal(), IDOK);
    // Reads the stored settings as the print code gets them: "25" percent becomes 0.25. Two
    // choices turn round on the way, since overlap 1 means not overlapped and pieces 0 means the
    // selected ones only.
    const CPiecesPrintSettings s = PiecesPrintSettings();
    EXPECT_EQ(s.left, 7.0);
    EXPECT_EQ(s.scale, 0.25);
    EXPECT_FALSE(s.overlapped);
    EXPECT_TRUE(s.selectedOnly);
    EXPECT_FALSE(s.frame);
}

TEST_F(PrintDialogs, CancelInEachDialog) {
    // Both scripts are queued first, in the order in which the dialogs are run below.
    m_runner.ExpectDialog<CPrintGlobalDataDlg>(IDD_PRINT_GLOBAL_DATA, [](CPrintGlobalDataDlg& d) { d.OnCancel(); });
    m_runner.ExpectDialog<CPrintCutListDlg>(IDD_PRINT_CUT_LIST, [](CPrintCutListDlg& d) { d.OnCancel(); });
    CPrintGlobalDataDlg global(m_style.style.get());
    CPrintCutListDlg cutList(m_style.style.get());
    EXPECT_EQ(global.DoModal(), IDCANCEL);
    EXPECT_EQ(cutList.DoModal(), IDCANCEL);
    // After a cancel the preview flag must still be 0, or a caller testing it alone would open a
    // preview.
    EXPECT_EQ(global.m_bPreview, 0);
    EXPECT_EQ(cutList.m_bPreview, 0);
}
