// The partial dart transfer dialog on the offscreen platform: it opens on the
// whole dart with only the ratio editable; typed shares reach the tool at
// once, the other edit showing the clamped value; OK returns with the last.
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/ModelSettings.h"
#include "platform/QtDialogRunner.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/darts/TransferDartDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Overrides only the target call, so a redraw request falls to the base class and goes unrecorded
// here.
class CTargets : public CTransferDartOwner {
public:
    void ApplyTargetPoint(CPoint target) override { m_targets.push_back(target); }
    std::vector<CPoint> m_targets;
};

// The runner is a member of the fixture but is installed globally, so TearDown has to put the
// previous one back before the members are destroyed.
class TransferDartView : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is created, so this comes ahead
        // of any dialog.
        EnsureQtApplication();
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres at 100 units each
        g_LengthPrecision = 100;
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
    }
    void TearDown() override { SetDialogRunner(m_previous); }
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CTargets m_owner;
};

TEST_F(TransferDartView, SharesTypedReachTheTool) {
    CTransferDartDlg dlg(&m_owner, 100);
    // The leg ends lie 4000 units apart, which reads as 40 mm at 100 units each. The target starts
    // on the end leg, so the dialog opens at 100 %.
    dlg.m_ptApex = CPoint(17000, 15000);
    dlg.m_ptStartLegEnd = CPoint(15000, 0);
    dlg.m_ptEndLegEnd = dlg.m_ptTarget = CPoint(19000, 0);
    // Filled while the dialog is open and checked after it closes. The two flags start at the
    // opposite of what is expected, so a callback that never ran fails the test.
    struct Seen {
        QString width, ratio, distance;
        bool ratioEnabled = false, distanceEnabled = true;
        QString halfDistance, beyondRatio, beyondDistance, abcDistance;
    } seen;
    // Has to be set up before DoModal, which returns only once the dialog closes; the callback
    // must therefore finish by clicking a button.
    WhenModal([&](QWidget* view) {
        auto edit = [&](int id) { return DialogControl<QLineEdit>(view, id); };
        seen.width = edit(IDC_TRANSFER_DART_WIDTH)->text();
        seen.ratio = edit(IDC_TRANSFER_DART_RATIO)->text();
        seen.distance = edit(IDC_TRANSFER_DART_DISTANCE)->text();
        seen.ratioEnabled = edit(IDC_TRANSFER_DART_RATIO)->isEnabled();
        seen.distanceEnabled = edit(IDC_TRANSFER_DART_DISTANCE)->isEnabled();
        // 50 % of the 40 mm width must show as 20 in the other edit.
        TypeInto(edit(IDC_TRANSFER_DART_RATIO), QStringLiteral("50"));
        seen.halfDistance = edit(IDC_TRANSFER_DART_DISTANCE)->text();
        // The distance edit is disabled in ratio mode, so the mode is switched before typing
        // there.
        DialogControl<QRadioButton>(view, IDC_TRANSFER_DART_BY_DISTANCE)->click();
        // 60 is more than the 40 mm width: the ratio stops at 100 while the typed edit keeps its
        // 60.
        TypeInto(edit(IDC_TRANSFER_DART_DISTANCE), QStringLiteral("60"));
        seen.beyondRatio = edit(IDC_TRANSFER_DART_RATIO)->text();
        seen.beyondDistance = edit(IDC_TRANSFER_DART_DISTANCE)->text();
        DialogControl<QRadioButton>(view, IDC_TRANSFER_DART_BY_RATIO)->click();
        TypeInto(edit(IDC_TRANSFER_DART_RATIO), QStringLiteral("abc"));
        seen.abcDistance = edit(IDC_TRANSFER_DART_DISTANCE)->text();
        // Typed last, so the final recorded target and the dialog's own both belong to 0 %.
        TypeInto(edit(IDC_TRANSFER_DART_RATIO), QStringLiteral("0"));
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seen.width.toStdString(), "40");
    EXPECT_EQ(seen.ratio.toStdString(), "100");
    EXPECT_EQ(seen.distance.toStdString(), "40");
    EXPECT_TRUE(seen.ratioEnabled);
    EXPECT_FALSE(seen.distanceEnabled);
    EXPECT_EQ(seen.halfDistance.toStdString(), "20");
    EXPECT_EQ(seen.beyondRatio.toStdString(), "100");
    EXPECT_EQ(seen.beyondDistance.toStdString(), "60");
    EXPECT_EQ(seen.abcDistance.toStdString(), "0");
    // Stops the test here when nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(m_owner.m_targets.empty());
    // 0 % leaves the closing side where it was.
    EXPECT_EQ(m_owner.m_targets.back(), CPoint(15000, 0));
    EXPECT_EQ(dlg.m_ptTarget, CPoint(15000, 0));
}

// "转移的省宽" frames both ways of giving the share, and "%" stands right of
// the ratio.
TEST_F(TransferDartView, TheShareSitsInItsGroupWithThePercentSign) {
    CTransferDartDlg dlg(&m_owner, 100);
    dlg.m_ptApex = CPoint(17000, 15000);
    dlg.m_ptStartLegEnd = CPoint(15000, 0);
    dlg.m_ptEndLegEnd = dlg.m_ptTarget = CPoint(19000, 0);
    QString groupTitle, afterRatio;
    std::vector<bool> inGroup;
    WhenModal([&](QWidget* view) {
        auto* ratio = DialogControl<QLineEdit>(view, IDC_TRANSFER_DART_RATIO);
        // Null when the edit's parent is no group box; the title then stays empty and each entry
        // false, so the checks after the dialog fail without a null dereference.
        auto* group = qobject_cast<QGroupBox*>(ratio->parentWidget());
        if (group) groupTitle = group->title();
        for (const int id : {IDC_TRANSFER_DART_BY_RATIO, IDC_TRANSFER_DART_RATIO, IDC_TRANSFER_DART_BY_DISTANCE,
                             IDC_TRANSFER_DART_DISTANCE})
            inGroup.push_back(group && group->isAncestorOf(view->findChild<QWidget*>(DialogControlName(id))));
        // The nearest label to the right of the ratio edit, on its row.
        int nearest = 1 << 30;
        // Edit and labels may have different parents, so both are mapped to the dialog's
        // coordinates before they are compared.
        const QRect edit(ratio->mapTo(view, QPoint(0, 0)), ratio->size());
        for (QLabel* label : view->findChildren<QLabel*>()) {
            const QRect at(label->mapTo(view, QPoint(0, 0)), label->size());
            // Sharing a row means overlapping vertically, not having equal tops: an edit spanning
            // 10 to 29 matches a label spanning 12 to 27.
            if (label->isVisible() && at.left() >= edit.right() && at.top() < edit.bottom() && at.bottom() > edit.top() &&
                at.left() < nearest) {
                nearest = at.left();
                afterRatio = label->text();
            }
        }
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(groupTitle.toStdString(), LoadResString(IDS_TRANSFER_DART_SHARE));
    EXPECT_EQ(inGroup, std::vector<bool>(4, true));
    EXPECT_EQ(afterRatio.toStdString(), "%");
}

}  // namespace
