// The frame's piece commands on a small style (four pieces, the first with a
// shadow, three sizes): enabled states, the scope dialog's preselection,
// Cancel and OK with their undo entries, deleting, shadows, the switch to the
// shadow and the show-one-piece switch.
#include "AppTestSupport.h"
#include "PieceTestStyle.h"

#include "app/DesignView.h"
#include "app/MainFrame.h"
#include "model/ModelDocument.h"
#include "model/edit/PieceShadows.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPattern.h"
#include "platform/AppFolders.h"
#include "platform/ProfileFile.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/SelectPatternDlg.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace piece_test;

// Fixture for the frame's piece commands. A test sets g_PatternSelection, scripts the answer to
// the question or scope dialog, runs OnCommand on the frame, and then reads the style, the pieces
// and the number of undo pushes. The commands reach the model through process-wide state (the
// selection, the model document, g_ShowOnePiece), so the constructor sets it up and the destructor
// puts it back for the next test.
class PieceCommandsTest : public ::testing::Test {
protected:
    PieceCommandsTest() : m_profile(DataFilePath("Ini", "vl-gtz.ini")), m_model(&m_doc) {
        SetSystemDefaults(CSystemDefaults{});
        auto style = MakePieceStyle({"S0", "S1", "S2"}, 1);
        m_style = style.get();
        // Piece 2 is built with false and starts outside the work area; that is why it is the one
        // left after ID_DELETE_WORK_AREA_PIECES. The raw pointers are taken before the style is
        // moved into the document, because the local unique_ptr is empty afterwards.
        for (int i = 0; i < 4; ++i) m_pieces[i] = AddPiece(m_style, i, i != 2);
        m_doc.AdoptImportedStyle(std::move(style), "");
        m_frame = std::make_unique<CMainFrame>(&m_doc, &m_profile, m_folders.ProgramFolder());
        EXPECT_EQ(m_frame->OnCreate(), 0);
        SetModelDocument(&m_model);
        g_PatternSelection.Clear();
        // The shadow is the fifth entry of the pattern list, so list counts start at 5 with four
        // pieces. Making it here directly leaves m_nPushes at 0, which lets tests compare with
        // absolute push counts.
        m_shadow = CreateShadow(m_style, m_pieces[0]);
        m_runner.SetUnscriptedAllowed(false);
    }
    // This body runs before the members are destroyed, so the selection and the global model
    // pointer are dropped while the pieces and m_model still exist.
    ~PieceCommandsTest() override {
        g_PatternSelection.Clear();
        SetModelDocument(nullptr);
        g_ShowOnePiece = 0;
    }

    // With temporaryOnly false the count includes the temporary lines too. A fresh piece gives 2
    // in a size, one temporary and one lasting, so deleting the temporary lines must leave 1 and
    // not 0.
    static int AssistantCount(CGPattern* piece, int size, bool temporaryOnly) {
        int count = 0;
        for (POSITION pos = piece->GetFirstInSize(size); pos;)
            if (auto* a = dynamic_cast<CGAssistantCurve*>(piece->GetNextInSize(size, pos));
                a && (!temporaryOnly || a->IsTemporary()))
                ++count;
        return count;
    }
    // Walks the whole primitive list rather than one size, and stops at the first node that
    // differs. A piece without assistant curves gives true, so the result says something only
    // while the piece still has some.
    static bool AllNodesGrading(CGPattern* piece, int grading) {
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
            if (auto* a = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos)))
                for (POSITION node = a->GetLine()->GetFirstNodePosition(); node;)
                    if (a->GetLine()->GetNextNode(node)->m_nGrading != grading) return false;
        return true;
    }
    // Replaces the selection instead of adding to it, so nothing chosen earlier in a test stays
    // selected.
    void Select(std::initializer_list<CGPattern*> pieces) {
        g_PatternSelection.Clear();
        for (CGPattern* piece : pieces) g_PatternSelection.Add(piece);
    }
    // The scope dialog is expected: its preselection is recorded, then it
    // ends with OK at the scope, or with Cancel for -1.
    void AnswerScope(int scope, int* preselected) {
        // Call this before OnCommand, which runs the dialog. The lambda writes through preselected
        // at that moment, so the int must outlive the command; the scope is read before it is
        // overwritten, which keeps the dialog's own choice.
        m_runner.ExpectDialog<CSelectPatternDlg>(IDD_SELECT_PATTERN, [scope, preselected](CSelectPatternDlg& dlg) {
            *preselected = dlg.m_nScope;
            if (scope < 0) {
                dlg.OnCancel();
                return;
            }
            dlg.m_nScope = scope;
            dlg.OnOK();
        });
    }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    CScriptDialogRunner m_runner;
    CTestDocument m_doc;
    CProfileFile m_profile;
    CCountingModelDocument m_model;
    CGStyle* m_style = nullptr;
    CGPattern* m_pieces[4] = {};
    CGPattern* m_shadow = nullptr;
    // Declared last and therefore destroyed first: the frame holds pointers to m_doc and
    // m_profile, which must outlive it.
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(PieceCommandsTest, ScopeCommandsPreselectCancelAndActInEverySize) {
    struct CCase {
        UINT id;
        std::function<bool(CGPattern*)> done;  // the edit is seen on the piece in every size
    };
    // The order matters because all cases work on the same piece. The grading case needs assistant
    // lines to look at, and the temporary case expects one lasting line to remain, so the case
    // that deletes every assistant line comes last.
    const CCase cases[] = {
        {ID_CLEAR_PIECE_GRADING,
         [](CGPattern* p) { return FarCorner(p, 0) == CPoint(5000, 5000) && FarCorner(p, 2) == CPoint(5000, 5000); }},
        {ID_ASSIST_NODES_GRADING, [](CGPattern* p) { return AllNodesGrading(p, 1); }},
        {ID_DELETE_TEMP_ASSIST_LINES,
         [](CGPattern* p) {
             for (int s = 0; s < 3; ++s)
                 if (AssistantCount(p, s, true) != 0 || AssistantCount(p, s, false) != 1) return false;
             return true;
         }},
        {ID_DELETE_ASSIST_LINES,
         [](CGPattern* p) {
             for (int s = 0; s < 3; ++s)
                 if (AssistantCount(p, s, false) != 0) return false;
             return true;
         }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.id);
        Select({m_pieces[1]});
        EXPECT_TRUE(m_frame->IsCommandEnabled(c.id));
        int preselected = -1;
        // Pushes add up over the cases, so each one compares with its own starting count.
        const int before = m_model.m_nPushes;
        AnswerScope(-1, &preselected);
        m_frame->OnCommand(c.id);
        EXPECT_EQ(preselected, kScopeSelected);
        EXPECT_EQ(m_model.m_nPushes, before);
        // Shows that Cancel changed nothing, and also that the check is not already true before
        // the edit, which would make the OK half prove nothing.
        EXPECT_FALSE(c.done(m_pieces[1]));

        AnswerScope(kScopeSelected, &preselected);
        m_frame->OnCommand(c.id);
        EXPECT_EQ(m_model.m_nPushes, before + 1);
        EXPECT_TRUE(c.done(m_pieces[1]));
        // Piece 3 is built with the same flag as piece 1 but is not selected, so it shows that the
        // edit stayed within the chosen scope.
        EXPECT_FALSE(c.done(m_pieces[3]));
    }
    EXPECT_TRUE(m_runner.Problems().empty());
    // The preselection falls back to the work area, then to all pieces;
    // the grain lines always start at all pieces.
    g_PatternSelection.Clear();
    // Both dialogs below are cancelled, so only the preselection is tested. Three pieces are still
    // shown, hence the work area is the fallback here.
    int preselected = -1;
    AnswerScope(-1, &preselected);
    m_frame->OnCommand(ID_ASSIST_NODES_PLAIN);
    EXPECT_EQ(preselected, kScopeWorkArea);
    AnswerScope(-1, &preselected);
    m_frame->OnCommand(ID_REGENERATE_GRAINLINES);
    EXPECT_EQ(preselected, kScopeAll);
}

// Cancelling the scope dialog changes nothing and pushes no entry; the
// separation of borders and assistant lines still repaints the view then,
// the other scope commands leave it as it is.
TEST_F(PieceCommandsTest, CancelledSeparationStillRepaintsTheView) {
    Select({m_pieces[1]});
    for (const UINT id : {ID_SEPARATE_ASSIST_LINES, ID_DELETE_ASSIST_LINES}) {
        SCOPED_TRACE(id);
        const int pushes = m_model.m_nPushes;
        // The style's change count stands in for the repaint: it can be compared before and after
        // without painting anything.
        const std::uint64_t changes = m_style->GetChangeCount();
        int preselected = -1;
        AnswerScope(-1, &preselected);
        m_frame->OnCommand(id);
        EXPECT_EQ(m_model.m_nPushes, pushes);
        // Both assistant lines, the temporary and the lasting one, are still there.
        EXPECT_EQ(AssistantCount(m_pieces[1], 0, false), 2);
        if (id == ID_SEPARATE_ASSIST_LINES)
            EXPECT_GT(m_style->GetChangeCount(), changes);
        else
            EXPECT_EQ(m_style->GetChangeCount(), changes);
    }
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(PieceCommandsTest, EnabledStatesFollowSelectionPiecesAndWorkArea) {
    g_PatternSelection.Clear();
    EXPECT_FALSE(m_frame->IsCommandEnabled(ID_DELETE_SELECTED_PIECES));
    EXPECT_FALSE(m_frame->IsCommandEnabled(ID_CREATE_SHADOWS));
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_SWITCH_TO_SHADOWS));
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_DELETE_WORK_AREA_PIECES));
    Select({m_pieces[2]});
    // Piece 2 is outside the work area, so deleting depends on the selection alone and not on the
    // piece being shown.
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_DELETE_SELECTED_PIECES));
    m_frame->OnCommand(ID_ALL_PIECES_OUT);
    EXPECT_EQ(m_style->GetShownPatternCount(), 0);
    EXPECT_FALSE(m_frame->IsCommandEnabled(ID_DELETE_WORK_AREA_PIECES));
    m_frame->OnCommand(ID_ALL_PIECES_IN);
    // Four, not five: bringing all pieces in leaves the shadow hidden.
    EXPECT_EQ(m_style->GetShownPatternCount(), 4);
    EXPECT_FALSE(m_shadow->IsShown());
    // One entry for taking the pieces out and one for bringing them in; asking for enabled states
    // pushes none.
    EXPECT_EQ(m_model.m_nPushes, 2);
}

TEST_F(PieceCommandsTest, ScopeOneOverAnEmptyWorkAreaStillPushesExceptAssistantGrading) {
    m_frame->OnCommand(ID_ALL_PIECES_OUT);
    g_PatternSelection.Clear();
    // Taken after the pieces went out, since that command pushes an entry of its own.
    const int before = m_model.m_nPushes;
    int preselected = -1;
    AnswerScope(kScopeWorkArea, &preselected);
    m_frame->OnCommand(ID_CLEAR_PIECE_GRADING);
    // With no selection and no shown piece the dialog falls back to all pieces; the work area is
    // then chosen by hand to get a scope that holds nothing.
    EXPECT_EQ(preselected, kScopeAll);
    EXPECT_EQ(m_model.m_nPushes, before + 1);
    AnswerScope(kScopeWorkArea, &preselected);
    m_frame->OnCommand(ID_CLEAR_ASSIST_GRADING);
    EXPECT_EQ(m_model.m_nPushes, before + 1);
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(PieceCommandsTest, MovingAllPiecesToTheDraftingPlaceLeavesTwoEntries) {
    m_frame->OnCommand(ID_ALL_PIECES_OUT);
    const int before = m_model.m_nPushes;
    g_PatternSelection.Clear();
    int preselected = -1;
    AnswerScope(kScopeAll, &preselected);
    m_frame->OnCommand(ID_MOVE_TO_DRAFTING_PLACE);
    EXPECT_EQ(m_model.m_nPushes, before + 2);
    // The pieces were all taken out first, so the move itself must have shown them again.
    EXPECT_EQ(m_style->GetShownPatternCount(), 4);
    for (CGPattern* piece : m_pieces) EXPECT_EQ(piece->GetPlacementOffset(), m_doc.GetViewport().Origin());
}

TEST_F(PieceCommandsTest, DeletingAPieceTakesItsShadowAndNoKeepsEverything) {
    Select({m_pieces[0]});
    m_reporter.Answer(IDNO);
    m_frame->OnCommand(ID_DELETE_SELECTED_PIECES);
    EXPECT_EQ(m_style->GetPatternListCount(), 5);
    EXPECT_EQ(m_model.m_nPushes, 0);
    m_reporter.Answer(IDYES);
    m_frame->OnCommand(ID_DELETE_SELECTED_PIECES);
    EXPECT_EQ(m_reporter.Last().text, "是否确定删除选中的纸样?");
    // From 5 to 3: the piece and its shadow leave the list together, under the single entry
    // checked below.
    EXPECT_EQ(m_style->GetPatternListCount(), 3);
    EXPECT_EQ(m_style->GetPatternCount(), 3);
    EXPECT_EQ(m_model.m_nPushes, 1);
    EXPECT_TRUE(g_PatternSelection.GetSelected().empty());

    m_reporter.Answer(IDYES);
    m_frame->OnCommand(ID_DELETE_WORK_AREA_PIECES);
    // Pieces 1 and 3 were the ones still in the work area; piece 2 was never in it and stays.
    EXPECT_EQ(m_style->GetPatternListCount(), 1);
    EXPECT_EQ(m_style->GetPatternAt(0), m_pieces[2]);
}

TEST_F(PieceCommandsTest, CreatingAShadowTwiceKeepsOneShadow) {
    Select({m_pieces[1]});
    m_frame->OnCommand(ID_CREATE_SHADOWS);
    m_frame->OnCommand(ID_CREATE_SHADOWS);
    EXPECT_EQ(m_model.m_nPushes, 2);
    // Four pieces, the fixture's shadow of piece 0 and one new shadow. Two commands pushed two
    // entries but added only one shadow.
    EXPECT_EQ(m_style->GetPatternListCount(), 6);
    CGPattern* shadow = ShadowOf(m_pieces[1]);
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->IsShadow());
    EXPECT_FALSE(shadow->IsShown());
    EXPECT_TRUE(m_pieces[1]->IsShadowShown());
    EXPECT_EQ(FarCorner(shadow, 2), FarCorner(m_pieces[1], 2));
    // Sizes 0 and 2 differ, so the shadow carries the grading and not one shape repeated in every
    // size.
    EXPECT_NE(FarCorner(shadow, 2), FarCorner(shadow, 0));

    m_frame->OnCommand(ID_SHOW_HIDE_SHADOWS);
    EXPECT_FALSE(m_pieces[1]->IsShadowShown());
    m_frame->OnCommand(ID_DELETE_SHADOWS);
    EXPECT_EQ(ShadowOf(m_pieces[1]), nullptr);
    // Back to 5: only the selected piece loses its shadow, and that of piece 0 remains.
    EXPECT_EQ(m_style->GetPatternListCount(), 5);
}

// A tool that notes, each time it is let go, how many pieces and shadows the
// style still held: a command freeing pieces lets the tool go first.
class CLetGoTool : public CTKSTool {
public:
    explicit CLetGoTool(CGStyle* style) : m_pStyle(style) {}
    void Deactivate() override {
        // Read before the base class call, so the number is the state at the moment the tool is
        // told to let go.
        m_Seen.push_back(m_pStyle->GetPatternListCount());
        CTKSTool::Deactivate();
    }
    CGStyle* m_pStyle;
    std::vector<int> m_Seen;
};

TEST_F(PieceCommandsTest, TheCurrentToolLetsGoBeforeShadowsOrWorkAreaPiecesAreFreed) {
    auto owned = std::make_unique<CLetGoTool>(m_style);
    // The view takes ownership below; this pointer stays usable only while the view keeps the
    // tool.
    CLetGoTool* tool = owned.get();
    ASSERT_NE(m_frame->View(), nullptr);
    m_frame->View()->InstallTool(24221, std::move(owned));
    ASSERT_TRUE(m_frame->View()->OnToolCommand(24221));
    // Drops whatever choosing the tool recorded, so that front() is the first letting go caused by
    // the command under test.
    tool->m_Seen.clear();
    Select({m_pieces[0]});
    m_frame->OnCommand(ID_DELETE_SHADOWS);
    ASSERT_EQ(ShadowOf(m_pieces[0]), nullptr);
    ASSERT_FALSE(tool->m_Seen.empty()) << "the tool kept what it held while the shadow was freed";
    // Five means the shadow was still in the list; letting go too late would record 4.
    EXPECT_EQ(tool->m_Seen.front(), 5) << "the tool was let go only after the shadow was freed";
    tool->m_Seen.clear();
    const int before = m_style->GetPatternListCount();
    m_reporter.Answer(IDYES);
    m_frame->OnCommand(ID_DELETE_WORK_AREA_PIECES);
    ASSERT_LT(m_style->GetPatternListCount(), before);
    ASSERT_FALSE(tool->m_Seen.empty());
    EXPECT_EQ(tool->m_Seen.front(), before) << "the tool was let go only after the pieces were freed";
}

TEST_F(PieceCommandsTest, SwitchingToTheShadowTwiceBringsTheFrontPieceBack) {
    // The remembered offset (7, 7) and the current one (30, 40) differ, so the checks can tell
    // whether memory and placement each reached the shadow.
    m_pieces[0]->SetMemory(0, 1, CPoint(7, 7), CPoint(0, 0), 0.0);
    m_pieces[0]->SetPlacement(1, CPoint(30, 40), CPoint(0, 0), 0.5);
    Select({m_pieces[0]});
    m_reporter.Answer(IDYES);
    m_frame->OnCommand(ID_SWITCH_TO_SHADOWS);
    EXPECT_EQ(m_model.m_nPushes, 1);
    EXPECT_EQ(m_style->GetPatternAt(0), m_shadow);
    // The two trade places in the list: the shadow moves from index 4 to 0 and the old front piece
    // takes index 4.
    EXPECT_EQ(m_style->GetPatternAt(4), m_pieces[0]);
    EXPECT_FALSE(m_shadow->IsShadow());
    EXPECT_TRUE(m_pieces[0]->IsShadow());
    EXPECT_TRUE(m_shadow->IsShown());
    EXPECT_FALSE(m_pieces[0]->IsShown());
    EXPECT_EQ(m_shadow->GetPlacementOffset(), CPoint(30, 40));
    EXPECT_EQ(g_PatternSelection.GetSelected(), std::vector<CGPattern*>{m_shadow});
    // Starts at -1, a value neither expected result has, so an unwritten output would fail the
    // check.
    int shown = -1;
    CPoint offset, centre;
    double angle = 0.0;
    EXPECT_TRUE(m_pieces[0]->GetMemory(0, &shown, &offset, &centre, &angle));
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(m_shadow->GetMemory(0, &shown, &offset, &centre, &angle));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(offset, CPoint(7, 7));

    m_reporter.Answer(IDYES);
    // No new selection is needed: the first switch left the former shadow selected, and it is now
    // the front piece to switch back.
    m_frame->OnCommand(ID_SWITCH_TO_SHADOWS);
    EXPECT_EQ(m_model.m_nPushes, 2);
    EXPECT_EQ(m_style->GetPatternAt(0), m_pieces[0]);
    EXPECT_FALSE(m_pieces[0]->IsShadow());
    EXPECT_TRUE(m_pieces[0]->IsShown());
    EXPECT_TRUE(m_pieces[0]->GetMemory(0, &shown, &offset, &centre, &angle));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(m_shadow->GetMemory(0, &shown, &offset, &centre, &angle));
    EXPECT_EQ(shown, 0);
    // No leaves everything, with no entry.
    m_reporter.Answer(IDNO);
    m_frame->OnCommand(ID_SWITCH_TO_SHADOWS);
    EXPECT_EQ(m_style->GetPatternAt(0), m_pieces[0]);
    EXPECT_EQ(m_model.m_nPushes, 2);
}

}  // namespace
