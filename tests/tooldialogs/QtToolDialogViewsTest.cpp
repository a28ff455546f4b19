// The Qt views of the point-entry dialogs on the offscreen platform: typing
// into a field reaches the dialog's handler (and so the owner), the fields the
// dialog recomputes show in the view, and OK hands back what the texts show.
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/ModelSettings.h"
#include "platform/QtDialogRunner.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/ErrorInfoDlg.h"
#include "platform/ResourceStrings.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tooldialogs/PointAttrDlg.h"
#include "model/elements/GDPLine.h"
#include "tooldialogs/ParallelLineDlg.h"
#include "tooldialogs/RectSizeDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDialog>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class CRecordingOwner : public CPointEntryOwner {
public:
    void MoveToPoint(int dx, int dy) override { m_moves.emplace_back(dx, dy); }
    void PlacePickPoint(CPoint point) override { m_placed.push_back(point); }
    void SwapReferenceEnd() override {}
    int PointAtPickLength(int, CPoint*) const override { return 0; }
    std::vector<CPoint> m_moves, m_placed;
};


QLineEdit* Edit(QWidget* view, int id) { return DialogControl<QLineEdit>(view, id); }
void Type(QLineEdit* edit, const QString& text) { TypeInto(edit, text); }

class QtToolDialogViews : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ResetModelSettings();
        g_LengthUnit = 3;
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
    }
    void TearDown() override { SetDialogRunner(m_previous); }
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CRecordingOwner m_owner;
};

// The error-information dialog shows its message, empty without a string id,
// and closes on its button.
TEST_F(QtToolDialogViews, ErrorInformationShowsItsMessage) {
    for (UINT id : {0u, 20017u}) {
        SCOPED_TRACE(id);
        std::unique_ptr<CErrorInfoDlg> dlg = id ? std::make_unique<CErrorInfoDlg>(id) : std::make_unique<CErrorInfoDlg>();
        const std::string expected = id ? LoadResString(id) : std::string();
        std::string shown = "-";
        WhenModal([&shown](QWidget* view) {
            shown = DialogControl<QLabel>(view, IDC_ERROR_INFO_TEXT)->text().toStdString();
            DialogControl<QPushButton>(view, 1)->click();
        });
        EXPECT_EQ(dlg->DoModal(), IDOK);
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(QtToolDialogViews, MoveAmountTypingReachesTheOwner) {
    CMoveAmountDlg dlg(&m_owner);
    dlg.m_nX = 3000;
    dlg.m_nY = -4000;
    QString distance, angle;
    WhenModal([&](QWidget* view) {
        distance = Edit(view, IDC_MOVE_DISTANCE)->text();
        Type(Edit(view, IDC_MOVE_X), QString::fromStdString(DialogLengthText(0)));
        angle = Edit(view, IDC_MOVE_ANGLE)->text();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(distance.toStdString(), DialogLengthText(5000));
    EXPECT_EQ(angle.toStdString(), "90");
    ASSERT_FALSE(m_owner.m_moves.empty());
    EXPECT_EQ(m_owner.m_moves.back(), CPoint(0, -4000));
    EXPECT_EQ(dlg.m_nX, 0);
    EXPECT_EQ(dlg.m_nY, -4000);
}

TEST_F(QtToolDialogViews, PointPositionRatioPlacesThePoint) {
    CPointPositionDlg dlg(&m_owner);
    dlg.m_Line.AddTail(CPoint(0, 0));
    dlg.m_Line.AddTail(CPoint(10000, 0));
    dlg.m_ptPoint = CPoint(2500, 0);
    dlg.m_ptRefEnd = CPoint(0, 0);
    WhenModal([&](QWidget* view) {
        EXPECT_EQ(Edit(view, IDC_POSITION_RATIO)->text().toStdString(), "0.25");
        Edit(view, IDC_POSITION_RATIO)->setEnabled(true);
        Type(Edit(view, IDC_POSITION_RATIO), QStringLiteral("1/4"));
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_FALSE(m_owner.m_placed.empty());
    EXPECT_EQ(m_owner.m_placed.back(), CPoint(2500, 0));
}

// The selection as the point dialog's owner: one node, counted applications.
class CNodeOwner : public CPointAttrOwner {
public:
    CNodeOwner() {
        m_node.m_nType = NODE_CURVE;
        m_node.m_nGrading = 1;
        m_items.push_back(CSelItem{nullptr, nullptr, nullptr, &m_node, nullptr, 0});
    }
    const CSelItemList& GetSelectedItems() const override { return m_items; }
    void DemoteNode(CGPPrimitive*, CGDCtrlPoint*) override { ++m_nDemoted; }
    void DemoteCtrlPoint(CGPCtrlPoint*) override {}
    void OnPointsApplied() override { ++m_nApplied; }
    CGDCtrlPoint m_node;
    CSelItemList m_items;
    int m_nDemoted = 0, m_nApplied = 0;
};

TEST_F(QtToolDialogViews, PointAttributeDialogStaysOpenBesideTheViewUntilClosed) {
    CNodeOwner owner;
    CPointAttrDlg dlg;
    dlg.SetOwner(&owner);
    ASSERT_EQ(dlg.Open(), 1);
    QDialog* view = CQtDialogRunner::ModelessView(dlg);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isModal());
    auto radio = [&](int id) { return view->findChild<QRadioButton*>(QStringLiteral("c%1").arg(id)); };
    auto* grading = view->findChild<QCheckBox*>(QStringLiteral("c%1").arg(IDC_POINT_ATTR_GRADING));
    ASSERT_NE(grading, nullptr);
    // A node: curve point shown, grading checked, no border-segment end to choose.
    EXPECT_TRUE(radio(IDC_POINT_ATTR_CURVE)->isChecked());
    EXPECT_FALSE(radio(IDC_POINT_ATTR_SEGMENT_END)->isEnabled());
    EXPECT_TRUE(grading->isChecked());
    // Clearing the check and applying makes the node an ordinary point.
    grading->click();
    radio(IDC_POINT_ATTR_CORNER)->click();
    EXPECT_FALSE(radio(IDC_POINT_ATTR_CURVE)->isChecked());
    view->findChild<QPushButton*>(QStringLiteral("c%1").arg(IDC_POINT_ATTR_APPLY))->click();
    EXPECT_EQ(owner.m_nApplied, 1);
    EXPECT_EQ(owner.m_node.m_nGrading, 0);
    EXPECT_EQ(owner.m_nDemoted, 1);
    EXPECT_EQ(dlg.m_nKind, 1);
    view->findChild<QPushButton*>(QStringLiteral("c%1").arg(IDC_POINT_ATTR_CLOSE))->click();
    EXPECT_FALSE(dlg.IsOpen());
    EXPECT_EQ(CQtDialogRunner::ModelessView(dlg), nullptr);
    // Opened again, the window shows the selection as it is now.
    ASSERT_EQ(dlg.Open(), 1);
    EXPECT_FALSE(CQtDialogRunner::ModelessView(dlg)->findChild<QCheckBox*>(
        QStringLiteral("c%1").arg(IDC_POINT_ATTR_GRADING))->isChecked());
    dlg.Close();
}

// A drag from (0, 0) to (-30, 20) mm shows 30 by 20; typing a width of 50
// places the corner at (-50, 20) mm, on the side the drag went.
TEST_F(QtToolDialogViews, RectangleSizeTypingPlacesTheCorner) {
    CRectSizeDlg dlg(&m_owner);
    dlg.m_ptSecond = CPoint(-3000, 2000);
    QString width, height;
    WhenModal([&](QWidget* view) {
        width = Edit(view, IDC_RECT_WIDTH)->text();
        height = Edit(view, IDC_RECT_HEIGHT)->text();
        Type(Edit(view, IDC_RECT_WIDTH), QStringLiteral("50"));
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(width.toStdString(), "30");
    EXPECT_EQ(height.toStdString(), "20");
    ASSERT_FALSE(m_owner.m_placed.empty());
    EXPECT_EQ(m_owner.m_placed.back(), CPoint(-5000, 2000));
}

// The parallel dialog hands every change to its tool: the distance and the
// number as absolute values, the spacing as typed; 816 places the end.
class CParallelValuesOwner : public CParallelLineOwner {
public:
    void SetParallelValues(int distance, int number, int spacing) override {
        m_values.push_back({distance, number, spacing});
    }
    std::vector<std::vector<int>> m_values;
};

TEST_F(QtToolDialogViews, ParallelLineTypingReachesTheTool) {
    CParallelValuesOwner owner;
    CParallelLineDlg dlg(&owner);
    dlg.m_nDistance = 500;
    dlg.m_nNumber = 1;
    dlg.m_nSpacing = 200;
    QString distance, number;
    WhenModal([&](QWidget* view) {
        distance = Edit(view, IDC_PARALLEL_DISTANCE)->text();
        number = Edit(view, IDC_PARALLEL_NUMBER)->text();
        Type(Edit(view, IDC_PARALLEL_NUMBER), QStringLiteral("3"));
        Type(Edit(view, IDC_PARALLEL_SPACING), QStringLiteral("-2"));
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(distance.toStdString(), "5");
    EXPECT_EQ(number.toStdString(), "1");
    ASSERT_FALSE(owner.m_values.empty());
    EXPECT_EQ(owner.m_values.back(), (std::vector<int>{500, 3, -200}));
}

TEST_F(QtToolDialogViews, HorizontalVerticalLineTypingPlacesTheEnd) {
    CHVLineDlg dlg(&m_owner);
    dlg.m_ptSecond = CPoint(3000, -2000);
    WhenModal([&](QWidget* view) {
        Type(Edit(view, IDC_RECT_HEIGHT), QStringLiteral("40"));
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_FALSE(m_owner.m_placed.empty());
    EXPECT_EQ(m_owner.m_placed.back(), CPoint(3000, -4000));
}

}  // namespace
