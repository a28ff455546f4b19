// The work-area position memories by script: the restore dialog's buttons
// follow the used memories, a second save replaces the first, a restore
// brings back placements and takes out pieces without a memory, switches
// show-one-piece off, and each save or restore asks for one undo entry.
#include "data/ui/PositionMemoryDlgs.h"

#include "data/PieceListStyle.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

using namespace piece_data_test;

namespace {

void Place(CGPattern* piece, int shown, CPoint offset, double angle) {
    piece->SetPlacement(shown, offset, CPoint(0, 0), angle);
}

// The dialog with the id run by a script that presses memory button i.
int PressMemory(CPositionMemoryDlg& dlg, int i) {
    CScriptDialogRunner runner;
    runner.Expect(dlg.GetDialogId(), [i](CDialog& d, CScriptDialogSite&) { static_cast<CPositionMemoryDlg&>(d).OnMemory(i); });
    return dlg.DoModal();
}

}  // namespace

TEST(PositionMemoryTest, RestoreButtonsFollowTheUsedMemories) {
    SetDefaultSettings();
    CSquareStyle s(2);
    for (int saved : {-1, 2}) {
        SCOPED_TRACE(saved);
        if (saved >= 0) {
            CSavePositionDlg save(s.style.get(), nullptr);
            EXPECT_EQ(PressMemory(save, saved), IDOK);
        }
        EXPECT_EQ(HasPositionMemory(s.style.get()), saved >= 0);
        CScriptDialogRunner runner;
        runner.Expect(IDD_RESTORE_POSITION, [saved](CDialog& d, CScriptDialogSite& site) {
            for (int i = 0; i < 5; ++i) EXPECT_EQ(site.Control(kPositionMemoryButtons[i]).enabled, i == saved) << i;
            d.OnCancel();
        });
        CRestorePositionDlg restore(s.style.get(), nullptr);
        EXPECT_EQ(restore.DoModal(), IDCANCEL);
    }
}

TEST(PositionMemoryTest, ARestoreBringsBackTheSavedArrangement) {
    SetDefaultSettings();
    CSquareStyle s(3);
    Place(s.pieces[0], 1, CPoint(100, 200), 0.5);
    Place(s.pieces[1], 0, CPoint(7, 7), 0.0);
    s.style->SetViewport(CViewTransform(50.0, CPoint(-300, -400)));
    s.style->SetPickPoint(11, 12);
    int pushes = 0;
    auto push = [&pushes] { ++pushes; };
    CSavePositionDlg first(s.style.get(), push);
    PressMemory(first, 0);
    // A second save of memory 1 replaces the first arrangement.
    Place(s.pieces[0], 1, CPoint(300, 400), 1.0);
    CSavePositionDlg second(s.style.get(), push);
    PressMemory(second, 0);
    EXPECT_EQ(pushes, 2);
    // Then everything moves, a piece is added and one piece only is shown.
    Place(s.pieces[0], 0, CPoint(0, 0), 0.0);
    Place(s.pieces[1], 1, CPoint(1, 1), 0.0);
    CGPattern* later = s.Add(500, 500);
    s.style->SetViewport(CViewTransform(10.0, CPoint(0, 0)));
    g_ShowOnePiece = 1;
    CRestorePositionDlg restore(s.style.get(), push);
    EXPECT_EQ(PressMemory(restore, 0), IDOK);
    EXPECT_EQ(restore.GetChosen(), 0);
    EXPECT_EQ(pushes, 3);
    EXPECT_EQ(s.pieces[0]->IsShown(), 1);
    EXPECT_EQ(s.pieces[0]->GetPlacementOffset(), CPoint(300, 400));
    EXPECT_DOUBLE_EQ(s.pieces[0]->GetRotation(), 1.0);
    // Not in the work area when saved, or not there at all: out of it now.
    EXPECT_EQ(s.pieces[1]->IsShown(), 0);
    EXPECT_EQ(later->IsShown(), 0);
    EXPECT_EQ(s.style->GetViewScale(), 50.0);
    EXPECT_EQ(s.style->GetViewOrigin(), CPoint(-300, -400));
    EXPECT_EQ(s.style->GetPickPoint(), CPoint(11, 12));
    EXPECT_EQ(g_ShowOnePiece, 0);
}
