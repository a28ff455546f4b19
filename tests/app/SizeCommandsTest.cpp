// The frame's size commands on Qt's offscreen platform: Ctrl+E and the menu
// row open the size table editor, whose OK pushes one undo entry through the
// tool document, marks the document modified and checks the pieces' cut
// counts; Cancel does none of it. The size variables row opens its dialog.
// The grade bar's group-bases switch flips only when the bar's grid could
// collapse.
#include "AppTestSupport.h"

#include "app/MainFrame.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/ProfileFile.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/Settings.h"
#include "sizes/ui/GradeBar.h"
#include "sizes/ui/GradeBarWindow.h"
#include "sizes/ui/SizeTableDlg.h"
#include "sizes/ui/SizeVariablesDlg.h"
#include "tools/TKSTool.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

class CCountingToolDocument : public CToolDocument {
public:
    CCountingToolDocument() : m_pPrevious(GetToolDocument()) { SetToolDocument(this); }
    ~CCountingToolDocument() override { SetToolDocument(m_pPrevious); }
    int SaveUndo() override { return ++m_nSaved; }
    void DropUndo() override {}
    void DropRedo() override {}
    int RollBack() override { return 0; }
    int m_nSaved = 0;

private:
    CToolDocument* m_pPrevious;
};

class SizeCommandsTest : public ::testing::Test {
protected:
    SizeCommandsTest() : m_profile(DataFilePath("Ini", "vl-gtz.ini")) {
        SetSystemDefaults(CSystemDefaults());
        m_frame = std::make_unique<CMainFrame>(&m_doc, &m_profile, m_folders.ProgramFolder());
        EXPECT_EQ(m_frame->OnCreate(), 0);
        m_doc.SetHasStyle(true);
        m_doc.GetStyle()->InsertSize(0, "M", 0xFF, 1, "A", 1);
        m_doc.GetStyle()->SetBaseSize(0);
        m_doc.SetModifiedFlag(0);
    }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    CTestDocument m_doc;
    CProfileFile m_profile;
    CScriptDialogRunner m_runner;
    CCountingToolDocument m_undo;
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(SizeCommandsTest, TheMenuRowsOpenTheirDialogsAndOkPushesOneUndoEntry) {
    ASSERT_NE(m_frame->FindMenuAction(ID_EDIT_SIZES), nullptr);
    ASSERT_NE(m_frame->FindMenuAction(ID_SIZE_VARIABLES), nullptr);
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_EDIT_SIZES));
    m_runner.Expect(IDD_SIZE_TABLE, [](CDialog& dlg, CScriptDialogSite&) { dlg.OnCancel(); });
    m_frame->OnCommand(ID_EDIT_SIZES);
    EXPECT_EQ(m_undo.m_nSaved, 0);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.m_nCopyCountChecks, 0);
    m_runner.Expect(IDD_SIZE_TABLE, [](CDialog& dlg, CScriptDialogSite&) { dlg.OnOK(); });
    m_frame->OnCommand(ID_EDIT_SIZES);
    EXPECT_EQ(m_undo.m_nSaved, 1);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.m_nCopyCountChecks, 1);  // the piece counts are checked after OK
    m_runner.Expect(IDD_SIZE_VARIABLES, [](CDialog& dlg, CScriptDialogSite&) { dlg.OnCancel(); });
    m_frame->OnCommand(ID_SIZE_VARIABLES);
    EXPECT_EQ(m_runner.Opened(), (std::vector<UINT>{IDD_SIZE_TABLE, IDD_SIZE_TABLE, IDD_SIZE_VARIABLES}));
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(SizeCommandsTest, TheGroupBasesSwitchFlipsOnlyWhenTheBarCollapses) {
    m_frame->RefreshAfterStyleChange();
    // One group: always enabled, but nothing to collapse.
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_GRADE_BASES_ONLY));
    m_frame->OnCommand(ID_GRADE_BASES_ONLY);
    EXPECT_FALSE(m_frame->IsCommandChecked(ID_GRADE_BASES_ONLY));
    CGStyle* style = m_doc.GetStyle();
    style->InsertSize(1, "L", 0xFF00, 1, "A", 0);
    style->InsertSize(2, "XL", 0xFF0000, 1, "B", 1);
    m_frame->RefreshAfterStyleChange();
    m_frame->OnCommand(ID_GRADE_BASES_ONLY);
    EXPECT_TRUE(m_frame->IsCommandChecked(ID_GRADE_BASES_ONLY));
    // Group A's row keeps only its group base M in sight.
    EXPECT_EQ(m_frame->GradeBar()->GetCellText(1, 1, 0), "M");
    EXPECT_EQ(m_frame->GradeBar()->GetCellText(1, 1, 1), "Error");
    auto* button = m_frame->GradeBarWindow()->findChild<QAction*>(QStringLiteral("c%1").arg(ID_GRADE_BASES_ONLY));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isChecked());
    m_frame->OnCommand(ID_GRADE_BASES_ONLY);
    EXPECT_FALSE(m_frame->IsCommandChecked(ID_GRADE_BASES_ONLY));
    EXPECT_EQ(m_frame->GradeBar()->GetCellText(1, 1, 1), "L");
}

}  // namespace
