// The frame's size commands on Qt's offscreen platform: Ctrl+E and the menu
// row open the size table editor, whose OK pushes one undo entry through the
// tool document, marks the document modified and checks the pieces' cut
// counts; Cancel does none of it. The size variables row opens its dialog.
// The grade bar's group-bases switch flips only when the bar's grid could
// collapse. The frame routes the bar's previous/next grade point and equal
// steps, enabling the steps by the selected node's place on its line; showing
// the bar makes the selection tool current, hiding it switches no tool.
#include "AppTestSupport.h"

#include "app/DesignView.h"
#include "app/MainFrame.h"
#include "common/GradedAssistantCurve.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/AppFolders.h"
#include "platform/ProfileFile.h"
#include "platform/ResourceStrings.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/Settings.h"
#include "sizes/ui/GradeBar.h"
#include "sizes/ui/GradeBarWindow.h"
#include "sizes/ui/SizeTableDlg.h"
#include "sizes/ui/SizeVariablesDlg.h"
#include "tools/TKSTool.h"
#include "tools/ToolCatalog.h"
#include "tools/select/SelectTool.h"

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

// The size table's Save starts at "New File" until a size file was used, then
// at that file without its extension; Save and the ".SML" import offer every
// file too.
TEST_F(SizeCommandsTest, TheSizeFileDialogsStartAndFilterAsTheyShould) {
    CScriptChooser chooser;
    const auto press = [this](int button) {
        m_runner.Expect(IDD_SIZE_TABLE, [button](CDialog& dlg, CScriptDialogSite&) {
            static_cast<CSizeTableDlg&>(dlg).OnCommand(UINT(button));
            dlg.OnCancel();
        });
        m_frame->OnCommand(ID_EDIT_SIZES);
    };
    const std::string remembered = g_SizeDlgText;
    g_SizeDlgText.clear();
    press(IDC_SIZE_SAVE);
    g_SizeDlgText = "/data/sizes/shirt.siz";
    press(IDC_SIZE_SAVE);
    press(IDC_SIZE_IMPORT_SML);
    g_SizeDlgText = remembered;
    EXPECT_EQ(chooser.m_initials, (std::vector<std::string>{"New File", "/data/sizes/shirt", "/data/sizes/shirt.siz"}));
    EXPECT_EQ(LoadResString(46537), "New File");
    ASSERT_EQ(chooser.m_filters.size(), 3u);
    for (const std::string& filter : chooser.m_filters) EXPECT_NE(filter.find("|*.*|"), std::string::npos) << filter;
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

CGAssistantCurve* AddAssistant(CGStyle* style, CGPattern* piece, std::initializer_list<CPoint> points, bool closed) {
    return AddGradedAssistant(piece, points, closed, style->GetSizeCount());
}

// The selection item of the curve's n-th node, counted from 1.
CSelItem NodeItem(CGAssistantCurve* curve, int n, int size) {
    CGDCtrlPoint* node = AssistantNode(curve, n);
    return CSelItem{node->m_pPoint, curve, nullptr, node, curve->GetLine(), size};
}

TEST_F(SizeCommandsTest, TheFrameStepsTheBarsGradePointAndShowingTheBarPicksTheSelectTool) {
    CGStyle* style = m_doc.GetStyle();
    style->InsertSize(1, "L", 0xFF00, 1, "A", 0);
    CDesignView* view = m_frame->View();
    ASSERT_NE(view, nullptr);
    if (!view->GetToolForCommand(ID_TOOL_SELECT)) view->InstallTool(ID_TOOL_SELECT, std::make_unique<CTSelect>());
    if (!view->GetToolForCommand(ID_TOOL_IPEN)) view->InstallTool(ID_TOOL_IPEN, std::make_unique<CTKSTool>());
    auto* select = dynamic_cast<CTSelect*>(view->GetToolForCommand(ID_TOOL_SELECT));
    ASSERT_NE(select, nullptr);

    // Showing the bar makes the selection tool current; hiding it leaves
    // whichever tool is current.
    ASSERT_NE(view->GetCurToolCmd(), ID_TOOL_SELECT);
    EXPECT_FALSE(m_frame->IsCommandChecked(ID_VIEW_GRADE_BAR));
    m_frame->OnCommand(ID_VIEW_GRADE_BAR);
    EXPECT_TRUE(m_frame->IsCommandChecked(ID_VIEW_GRADE_BAR));
    EXPECT_EQ(view->GetCurToolCmd(), ID_TOOL_SELECT);
    EXPECT_EQ(view->GetCurrentTool(), select);
    ASSERT_TRUE(view->OnToolCommand(ID_TOOL_IPEN));
    m_frame->OnCommand(ID_VIEW_GRADE_BAR);
    EXPECT_FALSE(m_frame->IsCommandChecked(ID_VIEW_GRADE_BAR));
    EXPECT_EQ(view->GetCurToolCmd(), ID_TOOL_IPEN);
    m_frame->OnCommand(ID_VIEW_GRADE_BAR);
    EXPECT_EQ(view->GetCurrentTool(), select);

    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    CGAssistantCurve* open = AddAssistant(style, piece, {{100, 100}, {200, 100}, {300, 100}}, false);
    CGAssistantCurve* closed = AddAssistant(style, piece, {{100, 500}, {200, 500}, {200, 600}}, true);
    auto choose = [&](const CSelItem& item) {
        select->ClearSelection();
        select->AddItem(item);
        m_frame->RefreshAfterSelectionChange();
    };
    auto selectedPoint = [select]() { return select->GetSelection().front().m_pPoint; };
    // Nothing selected: neither step.
    choose(NodeItem(open, 1, 0));
    select->ClearSelection();
    m_frame->RefreshAfterSelectionChange();
    EXPECT_FALSE(m_frame->IsCommandEnabled(ID_GRADE_PREV_POINT));
    EXPECT_FALSE(m_frame->IsCommandEnabled(ID_GRADE_NEXT_POINT));
    // The open line's last grade node: only back.
    choose(NodeItem(open, 3, 0));
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_GRADE_PREV_POINT));
    EXPECT_FALSE(m_frame->IsCommandEnabled(ID_GRADE_NEXT_POINT));
    m_frame->OnCommand(ID_GRADE_PREV_POINT);
    EXPECT_EQ(selectedPoint(), NodeItem(open, 2, 0).m_pPoint);
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_GRADE_NEXT_POINT));
    // A closed line of three grade nodes: both ways, round the end.
    choose(NodeItem(closed, 3, 0));
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_GRADE_PREV_POINT));
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_GRADE_NEXT_POINT));
    m_frame->OnCommand(ID_GRADE_NEXT_POINT);
    EXPECT_EQ(selectedPoint(), NodeItem(closed, 1, 0).m_pPoint);
    EXPECT_EQ(m_undo.m_nSaved, 0) << "stepping changes no point";

    // Equal steps reach the bar too: each leaves its one undo entry.
    int saved = 0;
    for (UINT id : {ID_GRADE_EQUAL_X, ID_GRADE_EQUAL_Y, ID_GRADE_EQUAL_XY}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(m_frame->IsCommandEnabled(id));
        m_frame->OnCommand(id);
        EXPECT_EQ(m_undo.m_nSaved, ++saved);
    }
}

TEST_F(SizeCommandsTest, WithOneSizeTheBarsEditingCommandsAreDisabledWhileAPointIsShown) {
    CGStyle* style = m_doc.GetStyle();
    ASSERT_EQ(style->GetSizeCount(), 1);
    CDesignView* view = m_frame->View();
    ASSERT_NE(view, nullptr);
    if (!view->GetToolForCommand(ID_TOOL_SELECT)) view->InstallTool(ID_TOOL_SELECT, std::make_unique<CTSelect>());
    auto* select = dynamic_cast<CTSelect*>(view->GetToolForCommand(ID_TOOL_SELECT));
    ASSERT_NE(select, nullptr);
    m_frame->OnCommand(ID_VIEW_GRADE_BAR);
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    CGAssistantCurve* open = AddAssistant(style, piece, {{100, 100}, {200, 100}, {300, 100}}, false);
    select->AddItem(NodeItem(open, 2, 0));
    m_frame->RefreshAfterSelectionChange();
    ASSERT_EQ(m_frame->GradeBar()->IsShowing(), 1);
    for (UINT id : {ID_GRADE_PASTE_XY, ID_GRADE_PASTE_X, ID_GRADE_PASTE_Y, ID_GRADE_EQUAL_X, ID_GRADE_EQUAL_Y,
                    ID_GRADE_EQUAL_XY, ID_GRADE_TYPED_X, ID_GRADE_TYPED_Y, ID_GRADE_TYPED_XY, ID_GRADE_ZERO_X,
                    ID_GRADE_ZERO_Y, ID_GRADE_NEGATE_X, ID_GRADE_NEGATE_Y, ID_GRADE_NEGATE_XY}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(m_frame->IsCommandEnabled(id));
    }
    // Copying and stepping need no second size.
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_GRADE_COPY));
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_GRADE_NEXT_POINT));
}

}  // namespace
