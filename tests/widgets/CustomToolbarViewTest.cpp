// The custom toolbar dialog's Qt view: every tool as a 34 x 30 picture row,
// a pick and Add put the tool on the list being edited, OK hands it back.
#include "widgets/CustomToolbarView.h"

#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "platform/QtDialogRunner.h"
#include "settings/CustomToolbarDlg.h"
#include "settings/ToolCommandBitmaps.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(CustomToolbarViewTest, PicturedRowsAPickAndAddAndOk) {
    EnsureQtApplication();
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    RegisterCustomToolbarView();
    CCustomToolbarDlg dlg;
    for (int i = 0; i < 5; ++i) dlg.m_strNames[i] = "bar" + std::to_string(i + 1);
    dlg.m_lists[0] = {24220};
    WhenModal([](QWidget* view) {
        auto* tools = DialogControl<QListWidget>(view, IDC_CUSTOM_TOOL_LIST);
        auto* bar = DialogControl<QListWidget>(view, IDC_CUSTOM_BAR_LIST);
        auto* choice = DialogControl<QComboBox>(view, IDC_CUSTOM_BAR_CHOICE);
        auto* add = DialogControl<QPushButton>(view, IDC_CUSTOM_ADD);
        ASSERT_TRUE(tools && bar && choice && add);
        EXPECT_EQ(tools->count(), kToolCommandBitmapCount);
        EXPECT_EQ(bar->count(), 1);
        EXPECT_EQ(choice->count(), 6);
        EXPECT_EQ(tools->sizeHintForRow(0), 30);
        EXPECT_FALSE(add->isEnabled());
        tools->setCurrentRow(ToolBitmapIndex(24221));
        EXPECT_TRUE(add->isEnabled());
        add->click();
        EXPECT_EQ(bar->count(), 2);
        EXPECT_FALSE(add->isEnabled());
        DialogControl<QPushButton>(view, 1)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_lists[0], std::vector<UINT>({24220, 24221}));
    SetDialogRunner(previous);
}

}  // namespace
