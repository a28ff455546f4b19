// The merge-adjust options window on the offscreen platform: a tool window
// without OK or Cancel whose clicks reach the tool at once, flip and fixed
// length excluding each other, the smoothing mode ruling the flip out, its
// close box putting it away, first shown at the view's top right and later
// where the user left it.
#include "ToolDialogViewFixture.h"
#include "common/QtTestApp.h"
#include "model/ModelSettings.h"
#include "platform/QtDialogRunner.h"
#include "tooldialogs/matching/AssemblingModifyDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <string>

namespace {

class CAssemblingOptionsOwner : public CAssemblingModifyOwner {
public:
    void SetFlipMode(int on) override { m_calls += "flip" + std::to_string(on) + " "; }
    void SetFixedLength(int on) override { m_calls += "fixed" + std::to_string(on) + " "; }
    void SetShapeMode(int mode) override { m_calls += "shape" + std::to_string(mode) + " "; }
    std::string m_calls;
};

class AssemblingModifyView : public CToolDialogViewTest {
protected:
    void SetUp() override {
        CToolDialogViewTest::SetUp();
        SetCursorDialogBounds([] { return CRect(100, 50, 1100, 850); });
        m_dlg.m_pTool = &m_owner;
    }
    void TearDown() override {
        m_dlg.Hide();
        SetCursorDialogBounds(nullptr);
        CToolDialogViewTest::TearDown();
    }
    template <class T>
    T* Control(int id) const {
        QDialog* view = CQtDialogRunner::ModelessView(m_dlg);
        return view ? view->findChild<T*>(QStringLiteral("c%1").arg(id)) : nullptr;
    }
    QCheckBox* Check(int id) const { return Control<QCheckBox>(id); }

    CAssemblingOptionsOwner m_owner;
    CAssemblingModifyDlg m_dlg;
};

TEST_F(AssemblingModifyView, ClicksReachTheToolAndTheOptionsExcludeEachOther) {
    m_dlg.Show();
    QDialog* view = CQtDialogRunner::ModelessView(m_dlg);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isModal());
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(view->findChildren<QPushButton*>().isEmpty());
    EXPECT_TRUE(Control<QRadioButton>(IDC_ASSEMBLING_MANUAL)->isChecked());
    Check(IDC_ASSEMBLING_FIXED_LENGTH)->click();
    EXPECT_EQ(m_owner.m_calls, "fixed1 flip0 ");
    Check(IDC_ASSEMBLING_FLIP)->click();
    EXPECT_FALSE(Check(IDC_ASSEMBLING_FIXED_LENGTH)->isChecked());
    EXPECT_EQ(m_dlg.m_bFixedLength, 0);
    m_owner.m_calls.clear();
    Control<QRadioButton>(IDC_ASSEMBLING_SMOOTH)->click();
    EXPECT_EQ(m_owner.m_calls, "flip0 shape1 ");
    EXPECT_FALSE(Check(IDC_ASSEMBLING_FLIP)->isChecked());
    EXPECT_FALSE(Check(IDC_ASSEMBLING_FLIP)->isEnabled());
    m_owner.m_calls.clear();
    Control<QRadioButton>(IDC_ASSEMBLING_MANUAL)->click();
    EXPECT_EQ(m_owner.m_calls, "shape0 ");
    EXPECT_TRUE(Check(IDC_ASSEMBLING_FLIP)->isEnabled());
}

// The close box puts the window away and tells the tool nothing: the
// adjustment goes on with the options as they were; Esc keeps it open.
TEST_F(AssemblingModifyView, TheCloseBoxHidesTheWindowKeepingTheOptions) {
    m_dlg.Show();
    QDialog* view = CQtDialogRunner::ModelessView(m_dlg);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    Check(IDC_ASSEMBLING_FIXED_LENGTH)->click();
    m_owner.m_calls.clear();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &esc);
    EXPECT_TRUE(m_dlg.IsShown());
    EXPECT_TRUE(view->isVisible());
    view->close();
    EXPECT_FALSE(m_dlg.IsShown());
    EXPECT_EQ(CQtDialogRunner::ModelessView(m_dlg), nullptr);
    EXPECT_EQ(m_owner.m_calls, "");
    EXPECT_EQ(m_dlg.m_bFixedLength, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The next adjustment opens it again on the options it kept.
    m_dlg.Show();
    ASSERT_NE(CQtDialogRunner::ModelessView(m_dlg), nullptr);
    EXPECT_TRUE(Check(IDC_ASSEMBLING_FIXED_LENGTH)->isChecked());
}

TEST_F(AssemblingModifyView, OpensAtTheViewsTopRightThenWhereTheUserLeftIt) {
    m_dlg.Show();
    QDialog* view = CQtDialogRunner::ModelessView(m_dlg);
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(view->pos().x() + view->frameGeometry().width(), 1100 - 8);
    EXPECT_EQ(view->pos().y(), 50 + 8);
    view->move(300, 400);
    QApplication::processEvents();
    m_dlg.Hide();
    EXPECT_FALSE(m_dlg.IsShown());
    m_dlg.Show();
    view = CQtDialogRunner::ModelessView(m_dlg);
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(view->pos(), QPoint(300, 400));
}

}  // namespace
