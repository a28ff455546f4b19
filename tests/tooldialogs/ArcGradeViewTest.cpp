// The arc grading window on the offscreen platform: a modeless tool window
// hosting the size grid, the two checks and the end switch wired to the
// dialog, "应用" the default button, "关闭" closing it and its grid.
#include "common/CornerPiece.h"
#include "common/QtTestApp.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "platform/QtDialogRunner.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/grading/ArcGradeDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "widgets/GridWidget.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

namespace {

// Stands in as the current document, so code that asks it for the style gets the fixture's. The
// pointer is borrowed: the fixture keeps the style as a member and clears the document in
// TearDown.
class CArcStyleDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

class ArcGradeWindow : public ::testing::Test {
protected:
    // The reset comes before the unit is chosen, so the test's unit is the one in force. The
    // runner and the views are in place before a test opens the dialog.
    void SetUp() override {
        EnsureQtApplication();
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
        for (int i = 0; i < 2; ++i) m_style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
        m_style.SetBaseSize(0);
        m_doc.m_pStyle = &m_style;
        SetModelDocument(&m_doc);
        CGPattern* piece = AddPlacedRectPiece(&m_style, {0, 0}, 20000, 10000, 0);
        // The three points lie 1000 units from (5000, 3000), at its right, top and left, so they
        // describe a half circle of radius 1000.
        const CPoint at[] = {{6000, 3000}, {5000, 4000}, {4000, 3000}};
        CGDPPoint* points[3];
        for (int i = 0; i < 3; ++i) {
            points[i] = new CGDPPoint(piece, 0, 0);
            points[i]->SetPos(-1, at[i].x, at[i].y);
            piece->AddCtrlPoint(points[i]);
        }
        m_dlg.m_pArc = piece->GetPrimitiveAt(0);
        m_dlg.m_pStart = points[0];
        m_dlg.m_pMiddle = points[1];
        m_dlg.m_pEnd = points[2];
    }
    // The dialog closes while its document and runner are still installed. Both globals point at
    // fixture members, so they must be reset before the fixture is destroyed.
    void TearDown() override {
        m_dlg.Close();
        SetModelDocument(nullptr);
        SetDialogRunner(m_previous);
    }
    QDialog* View() const { return CQtDialogRunner::ModelessView(m_dlg); }
    // Controls are found by object name, "c" followed by the resource id. The result is null when
    // the window is closed or the control has another type, so callers need an open window.
    template <class T>
    T* Control(int id) const {
        QDialog* view = View();
        return view ? view->findChild<T*>(QStringLiteral("c%1").arg(id)) : nullptr;
    }

    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CGStyle m_style{"", "test", "", "", "", CGStyle::kCurrentVersion, 100};
    CArcStyleDocument m_doc;
    CArcGradeDlg m_dlg;
};

TEST_F(ArcGradeWindow, ControlsReachTheDialogAndCloseEndsIt) {
    m_dlg.Open();
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(View()->isModal());
    EXPECT_TRUE(View()->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(View()->windowTitle().toStdString(), LoadResString(IDS_CIRCLE_GRADE_CAPTION));
    EXPECT_NE(View()->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_CIRCLE_GRADE_GRID)), nullptr);
    ASSERT_NE(m_dlg.GetGrid(), nullptr);
    // At 100 units to the millimetre, the radius of 1000 reads 10.
    EXPECT_EQ(m_dlg.GetGrid()->GetCellText(1, 2, 0), "10");
    EXPECT_TRUE(Control<QPushButton>(IDOK)->isDefault());
    Control<QPushButton>(IDC_CIRCLE_GRADE_SWITCH_END)->click();
    EXPECT_EQ(m_dlg.m_nMovingEnd, 0);
    Control<QCheckBox>(IDC_CIRCLE_GRADE_STEPS)->click();
    EXPECT_EQ(m_dlg.m_bGradeSteps, 1);
    EXPECT_EQ(m_dlg.GetGrid()->GetCellText(1, 2, 1), "0");
    // Grade steps must still be on here, or the drop to 0 would prove nothing. The check box is
    // read as well, because the dialog has to carry its own change back to the window.
    Control<QCheckBox>(IDC_CIRCLE_GRADE_EQUAL)->click();
    EXPECT_EQ(m_dlg.m_bAllEqual, 1);
    EXPECT_EQ(m_dlg.m_bGradeSteps, 0) << "equal sizes switches grade steps off";
    EXPECT_FALSE(Control<QCheckBox>(IDC_CIRCLE_GRADE_STEPS)->isChecked());
    // TearDown calls Close again after this, so closing a dialog that is already closed has to be
    // harmless.
    Control<QPushButton>(IDCANCEL)->click();
    EXPECT_FALSE(m_dlg.IsShown());
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(m_dlg.GetGrid(), nullptr);
}

}  // namespace
