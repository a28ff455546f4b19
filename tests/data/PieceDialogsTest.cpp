// The frame's piece dialogs run by scripts: the regular piece (its shapes,
// lengths, the refusals that now say why and leave the style alone, the
// enabling of its edits) and the piece scope dialog (its initial scope, the
// caller's caption, the pieces of each scope) and the pieces-by-fabric
// dialog.
#include "data/ui/RegularPatternDlg.h"

#include "data/PieceListStyle.h"
#include "data/ui/PatternsByFabricDlg.h"
#include "geometry/LengthUnits.h"
#include "model/elements/GDPPoint.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCurve.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/NotchDlg.h"
#include "tooldialogs/SelectPatternDlg.h"

#include <gtest/gtest.h>

using namespace piece_data_test;

namespace {

// The fixture puts the global settings, the length unit and the piece selection into a known
// state. They outlive a single test, so a unit or a selection left behind would change how the
// next test reads its texts and scopes.
class PieceDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        // In millimetres a typed 300 becomes 30000 in piece coordinates, 100 units a millimetre;
        // the expected corners below rest on this.
        g_LengthUnit = kUnitMm;
        g_PatternSelection.Clear();
    }
    void TearDown() override { g_PatternSelection.Clear(); }
};

// Reads the control points of the element found under 1 in the given size, in list order and at
// that size's positions. Without such an element the result is empty, so a comparison with
// expected corners fails instead of following a null pointer.
std::vector<CPoint> CornersInSize(CGPattern* piece, int size) {
    std::vector<CPoint> corners;
    CGPPrimitive* element = nullptr;
    if (!piece->FindInSize(size, 1, &element)) return corners;
    CCtrlPointList points;
    // The cast is unchecked: it holds only while the element found is a curve, as the border of a
    // regular piece is.
    static_cast<CGPCurve*>(element)->CopyCtrlPoints(&points);
    for (CGPCtrlPoint* node : points) corners.push_back(node->m_pPoint->GetPos(size));
    return corners;
}

// The dialog answered with a shape and its texts; before counts the calls
// made before a piece is built. Returns the piece made, null for none.
CGPattern* RunRegularDialog(int shape, const char* height, const char* width, const char* radius, int* before) {
    CScriptDialogRunner runner;
    // The script is registered first and runs inside DoModal. It captures the parameters by
    // reference, which is enough because it has finished before this function returns.
    runner.ExpectDialog<CRegularPatternDlg>(IDD_REGULAR_PATTERN, [&](CRegularPatternDlg& dlg) {
        dlg.m_nShape = shape;
        dlg.m_strHeight = height;
        dlg.m_strWidth = width;
        dlg.m_strRadius = radius;
        dlg.OnOK();
    });
    CRegularPatternDlg dlg;
    dlg.m_fnBeforeChange = [before] { ++*before; };
    // Refused lengths close the dialog with IDOK too, so the result code does not tell a made
    // piece from a refusal; the null piece does.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(runner.Problems().empty());
    // The style lists the piece by now, so the pointer outlives dlg and is good as long as the
    // caller's style lives.
    return dlg.GetMadePiece();
}

}  // namespace

TEST_F(PieceDialogsTest, ARegularPieceIsMadeInEverySizeAndListedLast) {
    struct Case {
        int shape;
        const char *height, *width, *radius;
        std::vector<CPoint> corners;
        int type;
    };
    // Width runs along x and height along y: 200 by 300 mm reaches (20000, 30000). A minus sign is
    // dropped, so -200 gives the same rectangle. A radius of 50 gives three arc points 5000 from
    // the origin. The lengths a shape does not use are 0 here and lead to no refusal.
    const Case cases[] = {
        {0, "300", "200", "0", {{0, 0}, {20000, 0}, {20000, 30000}, {0, 30000}}, CPT_CORNER},
        {0, "300", "-200", "0", {{0, 0}, {20000, 0}, {20000, 30000}, {0, 30000}}, CPT_CORNER},
        {1, "0", "0", "50", {{5000, 0}, {0, 5000}, {-5000, 0}}, CPT_ARC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " " << c.width);
        CSquareStyle s(2);
        g_LengthUnit = kUnitMm;
        // A second size at index 1, so that the loop over sizes 0 and 1 can tell a piece built in
        // both from one built in the base size alone.
        s.style->InsertSize(1, "L", RGB(255, 0, 0), 1, "", 0);
        CRecordingListHost host(s.style.get());
        int before = 0;
        CGPattern* made = RunRegularDialog(c.shape, c.height, c.width, c.radius, &before);
        ASSERT_NE(made, nullptr);
        // One call for the whole piece, not one per size, so the caller can take a single undo
        // entry.
        EXPECT_EQ(before, 1);
        EXPECT_EQ(s.style->GetPatternCount(), 3);
        EXPECT_EQ(s.style->GetPatternByIndex(2), made);
        for (int size = 0; size < 2; ++size) EXPECT_EQ(CornersInSize(made, size), c.corners);
        CGPPrimitive* border = nullptr;
        // This one stops the test on failure, because the border is dereferenced right after it.
        ASSERT_TRUE(made->FindInSize(0, 1, &border));
        CCtrlPointList nodes;
        static_cast<CGPCurve*>(border)->CopyCtrlPoints(&nodes);
        for (CGPCtrlPoint* node : nodes) {
            EXPECT_EQ(node->m_nType, c.type);
            EXPECT_EQ(node->m_bGrading, 1);
        }
    }
}

TEST_F(PieceDialogsTest, TooSmallOrTooLargeLengthsAreRefusedWithAMessage) {
    struct Case {
        int shape;
        const char *height, *width, *radius;
        UINT message;
    };
    // One bad side is enough, as 0.9 by 200 shows. Text that is no number, such as abc, counts as
    // too small. 1e30 is far more than a CPoint coordinate can hold and has to be refused as too
    // large.
    const Case cases[] = {
        {1, "0", "0", "0.5", IDS_REGULAR_TOO_SMALL}, {0, "0.9", "200", "0", IDS_REGULAR_TOO_SMALL},
        {0, "300", "abc", "0", IDS_REGULAR_TOO_SMALL}, {0, "300", "9999999", "0", IDS_REGULAR_TOO_LARGE},
        {1, "0", "0", "1e30", IDS_REGULAR_TOO_LARGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.width << " " << c.radius);
        CSquareStyle s(1);
        g_LengthUnit = kUnitMm;
        CRecordingListHost host(s.style.get());
        // A reporter of its own for each case starts without messages, so the count of one below
        // belongs to this dialog. It has to exist before the dialog runs.
        CRecordingReporter reporter;
        int before = 0;
        // The dialog closes; nothing changed, nothing to undo, and the user knows why.
        EXPECT_EQ(RunRegularDialog(c.shape, c.height, c.width, c.radius, &before), nullptr);
        // The lengths are checked before the callback; the other order would leave an undo entry
        // for a change that did not happen.
        EXPECT_EQ(before, 0);
        EXPECT_EQ(s.style->GetPatternCount(), 1);
        ASSERT_EQ(reporter.Count(), 1u);
        EXPECT_EQ(reporter.Messages()[0].text, LoadResString(c.message));
    }
}

// The script sets the members and calls OnShape itself, in place of a click on a radio. It goes
// from shape 0 to shape 1 and back, since a text could get lost in either direction.
TEST_F(PieceDialogsTest, TheShapeRadiosEnableTheirEditsAndKeepTheTexts) {
    CScriptDialogRunner runner;
    runner.ExpectDialog<CRegularPatternDlg>(IDD_REGULAR_PATTERN, [](CRegularPatternDlg& dlg, CScriptDialogSite& site) {
        EXPECT_EQ(site.Focus(), IDC_REGULAR_HEIGHT);
        EXPECT_TRUE(site.FocusSelectsAll());
        EXPECT_FALSE(site.Control(IDC_REGULAR_RADIUS).enabled);
        dlg.m_strHeight = "12";
        dlg.m_nShape = 1;
        dlg.OnShape();
        EXPECT_FALSE(site.Control(IDC_REGULAR_HEIGHT).enabled);
        EXPECT_FALSE(site.Control(IDC_REGULAR_WIDTH).enabled);
        EXPECT_TRUE(site.Control(IDC_REGULAR_RADIUS).enabled);
        EXPECT_EQ(site.Focus(), IDC_REGULAR_RADIUS);
        dlg.m_strRadius = "7";
        dlg.m_nShape = 0;
        dlg.OnShape();
        EXPECT_TRUE(site.Control(IDC_REGULAR_HEIGHT).enabled);
        // Both texts were typed before a switch that disabled their edit, and both are still there
        // after it.
        EXPECT_EQ(dlg.m_strHeight, "12");
        EXPECT_EQ(dlg.m_strRadius, "7");
        dlg.OnCancel();
    });
    CRegularPatternDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetMadePiece(), nullptr);
}

// The initial scope is decided in a fixed order: selected pieces, then pieces in the work area,
// then all. The test removes one reason after the other to reach the next.
TEST_F(PieceDialogsTest, TheScopeDialogOpensByTheRuleAndWalksItsScope) {
    CSquareStyle s(4);
    s.pieces[3]->SetShown(0);
    // Nothing selected, pieces in the work area: the work area.
    EXPECT_EQ(InitialPieceScope(s.style.get()), kScopeWorkArea);
    // A selection wins although pieces are still shown in the work area.
    g_PatternSelection.Add(s.pieces[2]);
    g_PatternSelection.Add(s.pieces[0]);
    EXPECT_EQ(InitialPieceScope(s.style.get()), kScopeSelected);
    g_PatternSelection.Clear();
    for (CGPattern* piece : s.pieces) piece->SetShown(0);
    EXPECT_EQ(InitialPieceScope(s.style.get()), kScopeAll);
    EXPECT_EQ(InitialPieceScope(nullptr), kScopeAll);
    // The scopes' pieces.
    s.pieces[1]->SetShown(1);
    EXPECT_EQ(PiecesOfScope(s.style.get(), kScopeWorkArea), (std::vector<CGPattern*>{s.pieces[1]}));
    // This scope counts the three hidden pieces as well.
    EXPECT_EQ(PiecesOfScope(s.style.get(), kScopeAll).size(), 4u);
    EXPECT_TRUE(PiecesOfScope(s.style.get(), kScopeSelected).empty());
    // The caller's caption and a fixed start at all pieces.
    CSelectPatternDlg dlg;
    // Piece 1 is shown again, so the rule would give the work area here; the last argument
    // overrides it with all pieces.
    dlg.Prepare(IDS_SCOPE_ALL, s.style.get(), true);
    EXPECT_EQ(dlg.m_strCaption, LoadResString(IDS_SCOPE_ALL));
    EXPECT_EQ(dlg.m_nScope, kScopeAll);
    CScriptDialogRunner runner;
    // The script below works on the controls and not on the members, so the runner has to carry
    // their state into the dialog and back.
    runner.SetExchangesData(true);
    runner.ExpectDialog<CSelectPatternDlg>(IDD_SELECT_PATTERN, [](CSelectPatternDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(site.Control(IDC_SCOPE_ALL).check, 1);
        EXPECT_EQ(site.Control(IDC_SCOPE_SELECTED).check, 0);
        // The old radio is cleared by hand before the new one is set, so that one radio of the
        // group is checked when OnOK takes the scope.
        site.SetCheck(IDC_SCOPE_ALL, 0);
        site.SetCheck(IDC_SCOPE_WORK_AREA, 1);
        d.OnOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nScope, kScopeWorkArea);
}

TEST_F(PieceDialogsTest, TheNotchDialogOpensOnVAndCutAndPassesItsTextsOn) {
    struct Case {
        int type, command;
        int openType, openCommand;
        int pickType;
    };
    // -1 opens on V and cut; BOX is the last entry (index 4, stored as type 5).
    const Case cases[] = {{-1, -1, 1, 0, 4}, {2, 2, 2, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CScriptDialogRunner runner;
        runner.SetExchangesData(true);
        runner.ExpectDialog<CNotchDlg>(IDD_NOTCH, [&c](CNotchDlg& dlg, CScriptDialogSite& site) {
            EXPECT_EQ(site.Control(IDC_NOTCH_TYPE).items, (std::vector<std::string>{"T", "V", "U", "I", "BOX"}));
            EXPECT_EQ(site.Control(IDC_NOTCH_COMMAND).items.size(), 3u);
            EXPECT_EQ(site.GetCurSel(IDC_NOTCH_TYPE), c.openType);
            EXPECT_EQ(site.GetCurSel(IDC_NOTCH_COMMAND), c.openCommand);
            site.SetCurSel(IDC_NOTCH_TYPE, c.pickType);
            // The dialog takes a width that is no length without a message; the caller gets the
            // text as typed and has to deal with it.
            site.SetText(IDC_NOTCH_WIDTH, "not a length");
            dlg.OnOK();
        });
        CNotchDlg dlg;
        dlg.m_nType = c.type;
        dlg.m_nCommand = c.command;
        dlg.m_strDepth = "3";
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // m_nType holds the index in the list, so picking BOX gives 4 here.
        EXPECT_EQ(dlg.m_nType, c.pickType);
        // The script leaves the command alone: a -1 passed in comes back as the 0 it was opened
        // on.
        EXPECT_EQ(dlg.m_nCommand, c.openCommand);
        EXPECT_EQ(dlg.m_strWidth, "not a length");
        EXPECT_EQ(dlg.m_strDepth, "3");
        EXPECT_TRUE(runner.Problems().empty());
    }
}

TEST_F(PieceDialogsTest, PiecesByFabricPlaceTheChosenFabricsPieces) {
    const std::string longName = "A fabric name longer than twenty characters";
    struct Case {
        const char* name;
        std::vector<std::string> chosen;
        int clear;
        std::vector<bool> shown;  // P1..P4 afterwards (P2 was shown before)
    };
    // P1 has Lining and Shell, P2 shell, P3 Lining and the long name, P4 nothing. Choosing Lining
    // therefore shows P1 and P3; P2, shown before, stays only when the work area is not cleared. A
    // piece needs just one of the chosen fabrics.
    const Case cases[] = {
        {"lining, clearing", {"Lining"}, 1, {true, false, true, false}},
        {"lining, keeping", {"Lining"}, 0, {true, true, true, false}},
        {"two fabrics of one piece", {"Lining", "Shell"}, 1, {true, false, true, false}},
        {"case counts", {"shell"}, 1, {false, true, false, false}},
        {"long name in full", {longName}, 1, {false, false, true, false}},
        {"nothing chosen", {}, 1, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSquareStyle s(4);
        CRecordingListHost host(s.style.get());
        const std::vector<std::vector<std::string>> fabrics = {{"Lining", "Shell"}, {"shell"}, {"Lining", longName}, {}};
        for (int i = 0; i < 4; ++i) {
            s.pieces[std::size_t(i)]->GetFabrics().RemoveAll();
            for (const std::string& name : fabrics[std::size_t(i)]) {
                CArray<int> counts;
                counts.Add(1);
                s.pieces[std::size_t(i)]->GetFabrics().AddTail(CGPieceFabric(name, counts));
            }
            s.pieces[std::size_t(i)]->SetShownInWorkArea(i == 1 ? 1 : 0);
        }
        // Switched on so that the check below proves the dialog switches it off; several pieces
        // may have to be shown together afterwards.
        g_ShowOnePiece = 1;
        CScriptDialogRunner runner;
        runner.ExpectDialog<CPatternsByFabricDlg>(IDD_PATTERNS_BY_FABRIC, [&c, &longName](CPatternsByFabricDlg& dlg) {
            // Names come in the order the pieces first bring them. Lining is listed once though
            // two pieces use it, while Shell and shell are two entries.
            EXPECT_EQ(dlg.m_Names, (std::vector<std::string>{"Lining", "Shell", "shell", longName}));
            EXPECT_EQ(dlg.m_bClearWorkArea, 1);
            // m_Chosen runs parallel to m_Names, so a name's position in one is its index in the
            // other. A name missing from the list would index past the end.
            for (const std::string& name : c.chosen)
                dlg.m_Chosen[std::size_t(std::find(dlg.m_Names.begin(), dlg.m_Names.end(), name) - dlg.m_Names.begin())] =
                    true;
            dlg.m_bClearWorkArea = c.clear;
            dlg.OnOK();
        });
        CPatternsByFabricDlg dlg(s.style.get());
        int before = 0, after = 0;
        // The callback before the change also checks the order: the one after it must not have run
        // yet.
        dlg.m_fnBeforeChange = [&] {
            ++before;
            EXPECT_EQ(after, 0);
        };
        dlg.m_fnAfterChange = [&after] { ++after; };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(runner.Problems().empty());
        EXPECT_EQ(before, 1);
        EXPECT_EQ(after, 1);
        EXPECT_EQ(g_ShowOnePiece, 0);
        EXPECT_EQ(g_ShowByFabricOption, c.clear);
        std::vector<bool> shown;
        for (CGPattern* piece : s.pieces) shown.push_back(piece->IsShown() != 0);
        EXPECT_EQ(shown, c.shown);
        // OK stores the clear choice as the next default. Without this reset the case with 0 would
        // make the next dialog open unticked and fail its first checks.
        g_ShowByFabricOption = 1;
    }
}

TEST_F(PieceDialogsTest, PiecesByFabricWithoutFabricsOnlyClearsTheWorkArea) {
    CSquareStyle s(2);
    for (CGPattern* piece : s.pieces) piece->GetFabrics().RemoveAll();
    CScriptDialogRunner runner;
    runner.ExpectDialog<CPatternsByFabricDlg>(IDD_PATTERNS_BY_FABRIC, [](CPatternsByFabricDlg& dlg) {
        EXPECT_TRUE(dlg.m_Names.empty());
        dlg.OnOK();
    });
    // Neither callback is set here, so the dialog has to work without them.
    CPatternsByFabricDlg dlg(s.style.get());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    for (CGPattern* piece : s.pieces) EXPECT_FALSE(piece->IsShown());
    // Cancel changes nothing.
    s.pieces[0]->SetShownInWorkArea(1);
    runner.ExpectDialog<CPatternsByFabricDlg>(IDD_PATTERNS_BY_FABRIC, [](CPatternsByFabricDlg& d) { d.OnCancel(); });
    CPatternsByFabricDlg cancelled(s.style.get());
    int before = 0;
    cancelled.m_fnBeforeChange = [&before] { ++before; };
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // Cancel must not reach the callback, or the caller would record an undo entry for nothing.
    EXPECT_EQ(before, 0);
    EXPECT_TRUE(s.pieces[0]->IsShown());
}
