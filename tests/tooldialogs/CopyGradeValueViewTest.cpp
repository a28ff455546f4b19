// The copy-grade-values panel on the offscreen platform: a tool window with
// the arrow cursor, the negations enabled by mode, and choices that survive
// the window being hidden and shown again.
#include "ToolDialogViewFixture.h"
#include "common/QtTestApp.h"
#include "model/ModelSettings.h"
#include "platform/QtDialogRunner.h"
#include "tooldialogs/grading/CopyGradeValueDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class CopyGradeValuePanel : public CToolDialogViewTest {
protected:
    template <class T>
    T* Control(int id) const {
        QDialog* view = CQtDialogRunner::ModelessView(m_dlg);
        return view ? view->findChild<T*>(QStringLiteral("c%1").arg(id)) : nullptr;
    }
    QRadioButton* Radio(int id) const { return Control<QRadioButton>(id); }
    QCheckBox* Check(int id) const { return Control<QCheckBox>(id); }

    CCopyGradeValueDlg m_dlg;
};

TEST_F(CopyGradeValuePanel, FirstShowIsAToolWindowWithXYAndNoNegation) {
    EXPECT_EQ(m_dlg.m_nCopyMode, -1);
    m_dlg.Show();
    QDialog* view = CQtDialogRunner::ModelessView(m_dlg);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isModal());
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(m_dlg.m_nCopyMode, CCopyGradeValueDlg::MODE_XY);
    EXPECT_TRUE(Radio(IDC_COPY_GRADE_XY)->isChecked());
    for (int id : {IDC_COPY_GRADE_FLIP_X, IDC_COPY_GRADE_FLIP_Y}) {
        EXPECT_FALSE(Check(id)->isChecked());
        EXPECT_TRUE(Check(id)->isEnabled());
    }
    m_dlg.Hide();
}

// Each mode enables the negation of the component it copies; a disabled
// check keeps its state, and choosing "XY" again enables both.
TEST_F(CopyGradeValuePanel, ModesEnableTheirNegations) {
    m_dlg.Show();
    Check(IDC_COPY_GRADE_FLIP_Y)->click();
    EXPECT_EQ(m_dlg.m_bFlipY, 1);
    const struct {
        int radio;
        int mode;
        bool flipX, flipY;
    } cases[] = {
        {IDC_COPY_GRADE_X, CCopyGradeValueDlg::MODE_X, true, false},
        {IDC_COPY_GRADE_Y, CCopyGradeValueDlg::MODE_Y, false, true},
        {IDC_COPY_GRADE_XY, CCopyGradeValueDlg::MODE_XY, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Radio(c.radio)->click();
        EXPECT_EQ(m_dlg.m_nCopyMode, c.mode);
        EXPECT_EQ(Check(IDC_COPY_GRADE_FLIP_X)->isEnabled(), c.flipX);
        EXPECT_EQ(Check(IDC_COPY_GRADE_FLIP_Y)->isEnabled(), c.flipY);
        EXPECT_TRUE(Check(IDC_COPY_GRADE_FLIP_Y)->isChecked());
        EXPECT_EQ(m_dlg.m_bFlipY, 1);
        int checked = 0;
        for (int id : {IDC_COPY_GRADE_XY, IDC_COPY_GRADE_X, IDC_COPY_GRADE_Y}) checked += Radio(id)->isChecked();
        EXPECT_EQ(checked, 1);
    }
    m_dlg.Hide();
}

// Hidden while another tool works and shown again, the panel keeps the
// user's choices; only its first showing resets them.
TEST_F(CopyGradeValuePanel, ChoicesSurviveHideAndShow) {
    m_dlg.Show();
    Radio(IDC_COPY_GRADE_X)->click();
    Check(IDC_COPY_GRADE_FLIP_X)->click();
    m_dlg.Hide();
    EXPECT_EQ(CQtDialogRunner::ModelessView(m_dlg), nullptr);
    m_dlg.Show();
    ASSERT_NE(CQtDialogRunner::ModelessView(m_dlg), nullptr);
    EXPECT_TRUE(Radio(IDC_COPY_GRADE_X)->isChecked());
    EXPECT_TRUE(Check(IDC_COPY_GRADE_FLIP_X)->isChecked());
    EXPECT_FALSE(Check(IDC_COPY_GRADE_FLIP_Y)->isEnabled());
    EXPECT_EQ(m_dlg.m_nCopyMode, CCopyGradeValueDlg::MODE_X);
    EXPECT_EQ(m_dlg.m_bFlipX, 1);
    m_dlg.Hide();
}

}  // namespace
