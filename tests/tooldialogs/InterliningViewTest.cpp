// The interlining dialog and its hatch settings on the offscreen platform:
// the seam controls follow whether the picks carry seam allowances and the
// keep switch, the hatch switch is a setting taken at once, and one dialog
// object shows its last values again.
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/CurrentUnits.h"
#include "model/ModelSettings.h"
#include "platform/QtDialogRunner.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/details/InterliningDlgs.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The hatch switch and the hatch settings are process-wide globals that the dialogs under test
// write to, so the fixture saves all four in SetUp and puts them back in TearDown. Without that, a
// test that leaves the switch at 0 or the angle at 30 would change what a later test in the same
// run starts from.
class InterliningViews : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object has to come first, because no widget can be created without it.
        EnsureQtApplication();
        ResetModelSettings();
        g_LengthUnit = 2;  // centimetres
        // The runner is a member of the fixture, so the pointer it replaces is kept and restored
        // in TearDown, before the member is destroyed.
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
        m_hatch = g_InterliningOption;
        m_count = g_HatchOption;
        m_spacing = g_HatchSpacing;
        m_angle = g_HatchAngle;
    }
    void TearDown() override {
        g_InterliningOption = m_hatch;
        g_HatchOption = m_count;
        g_HatchSpacing = m_spacing;
        g_HatchAngle = m_angle;
        SetDialogRunner(m_previous);
    }
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    int m_hatch = 0, m_count = 0, m_spacing = 0;
    double m_angle = 0.0;
};

// Controls are found by object name, the letter c followed by the control id; 1 is IDOK and 2 is
// IDCANCEL. The click ends the modal loop, so it has to be the last thing a callback does with the
// view.
void ClickOk(QWidget* view) { view->findChild<QPushButton*>(QStringLiteral("c1"))->click(); }
void ClickCancel(QWidget* view) { view->findChild<QPushButton*>(QStringLiteral("c2"))->click(); }

TEST_F(InterliningViews, WithoutSeamAllowancesTheSeamControlsAreOffAndTheReductionStays) {
    CInterliningDlg dlg;
    dlg.m_bSeamApplicable = 0;
    dlg.m_nSeamReduction = 300;
    // Both flags start at the value the test does not expect, so a callback that never ran would
    // fail the checks below.
    bool keepEnabled = true, reductionEnabled = true;
    // The callback is registered before DoModal, which does not return until the dialog is closed.
    // What it sees is copied into locals and checked afterwards.
    WhenModal([&](QWidget* view) {
        keepEnabled = DialogControl<QCheckBox>(view, IDC_INTERLINING_KEEP_SEAM)->isEnabled();
        reductionEnabled = DialogControl<QLineEdit>(view, IDC_INTERLINING_REDUCTION)->isEnabled();
        TypeInto(DialogControl<QLineEdit>(view, IDC_INTERLINING_FOLD), QStringLiteral("-1.5"));
        ClickOk(view);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(keepEnabled);
    EXPECT_FALSE(reductionEnabled);
    // A centimetre is 1000 units here, so -1.5 becomes -1500; the fold distance keeps its sign.
    EXPECT_EQ(dlg.m_nFoldDistance, -1500);
    // The reduction edit says "0", but without seam allowances it is not read.
    EXPECT_EQ(dlg.m_nSeamReduction, 300);
}

TEST_F(InterliningViews, ClearingTheKeepSwitchFocusesTheFoldAndStopsReadingTheReduction) {
    CInterliningDlg dlg;
    bool reductionEnabledAfter = true;
    QString focused;
    WhenModal([&](QWidget* view) {
        TypeInto(DialogControl<QLineEdit>(view, IDC_INTERLINING_REDUCTION), QStringLiteral("0.5"));
        DialogControl<QCheckBox>(view, IDC_INTERLINING_KEEP_SEAM)->click();
        reductionEnabledAfter = DialogControl<QLineEdit>(view, IDC_INTERLINING_REDUCTION)->isEnabled();
        // A null focus widget leaves the string empty, which fails the comparison below instead of
        // crashing.
        if (QWidget* w = view->focusWidget()) focused = w->objectName();
        TypeInto(DialogControl<QLineEdit>(view, IDC_INTERLINING_REDUCTION), QStringLiteral("2"));
        ClickOk(view);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(reductionEnabledAfter);
    EXPECT_EQ(focused, QStringLiteral("c%1").arg(IDC_INTERLINING_FOLD));
    EXPECT_EQ(dlg.m_bKeepSeam, 0);
    // The 0.5 typed while the switch was on gives 500. The 2 typed after it was cleared would have
    // given 2000.
    EXPECT_EQ(dlg.m_nSeamReduction, 500);
}

// The tool keeps one dialog: a second run shows what the first left, and
// the hatch switch stays as clicked even when that run is cancelled.
TEST_F(InterliningViews, ASecondRunShowsTheLastValuesAndCancelKeepsTheHatchSwitch) {
    // The switch starts on, so the single click in the second run turns it off.
    g_InterliningOption = 1;
    CInterliningDlg dlg;
    WhenModal([&](QWidget* view) {
        TypeInto(DialogControl<QLineEdit>(view, IDC_INTERLINING_FOLD), QStringLiteral("2"));
        TypeInto(DialogControl<QLineEdit>(view, IDC_INTERLINING_NAME), QStringLiteral("F"));
        DialogControl<QRadioButton>(view, IDC_INTERLINING_GRAIN_TURN)->click();
        ClickOk(view);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nGrainDirection, 1);
    EXPECT_EQ(dlg.m_strName, "F");
    QString fold, name;
    bool turned = false, settingsBefore = false, settingsAfter = true;
    WhenModal([&](QWidget* view) {
        fold = DialogControl<QLineEdit>(view, IDC_INTERLINING_FOLD)->text();
        name = DialogControl<QLineEdit>(view, IDC_INTERLINING_NAME)->text();
        turned = DialogControl<QRadioButton>(view, IDC_INTERLINING_GRAIN_TURN)->isChecked();
        settingsBefore = DialogControl<QPushButton>(view, IDC_INTERLINING_HATCH_SETTINGS)->isEnabled();
        // The click writes the global and disables the settings button while the dialog is still
        // open, so the cancel that follows has nothing left to hold back.
        DialogControl<QCheckBox>(view, IDC_INTERLINING_HATCH)->click();
        settingsAfter = DialogControl<QPushButton>(view, IDC_INTERLINING_HATCH_SETTINGS)->isEnabled();
        ClickCancel(view);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(fold.toStdString(), "2");
    EXPECT_EQ(name.toStdString(), "F");
    EXPECT_TRUE(turned);
    EXPECT_TRUE(settingsBefore);
    EXPECT_FALSE(settingsAfter);
    EXPECT_EQ(g_InterliningOption, 0);
}

TEST_F(InterliningViews, TheHatchSettingsShowTheAngleWithoutTrailingZerosAndStoreWhatIsTyped) {
    struct Case {
        double angle;
        const char* shown;
    } cases[] = {{45.5, "45.5"}, {60.0, "60"}};
    for (const Case& c : cases) {
        // Each pass sets all three globals again, since the OK of the pass before stored 30, 0 and
        // 1.5 cm in them.
        g_HatchAngle = c.angle;
        g_HatchOption = 3;
        // The setting is finer than a dialog length: 200000 shows as 2 cm, which is 2000 units,
        // hence the conversion in the spacing check below.
        g_HatchSpacing = 200000;
        CSlashLineDlg dlg;
        QString angle, count, spacing;
        WhenModal([&](QWidget* view) {
            angle = DialogControl<QLineEdit>(view, IDC_HATCH_ANGLE)->text();
            count = DialogControl<QLineEdit>(view, IDC_HATCH_COUNT)->text();
            spacing = DialogControl<QLineEdit>(view, IDC_HATCH_SPACING)->text();
            TypeInto(DialogControl<QLineEdit>(view, IDC_HATCH_COUNT), QStringLiteral("x"));
            TypeInto(DialogControl<QLineEdit>(view, IDC_HATCH_SPACING), QStringLiteral("1.5"));
            TypeInto(DialogControl<QLineEdit>(view, IDC_HATCH_ANGLE), QStringLiteral("30"));
            ClickOk(view);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(angle.toStdString(), c.shown);
        EXPECT_EQ(count.toStdString(), "3");
        EXPECT_EQ(spacing.toStdString(), "2");
        // Text without a number stores 0; the 3 shown before is not kept.
        EXPECT_EQ(g_HatchOption, 0);  // no digits
        EXPECT_EQ(g_HatchSpacing, UnitsToSetting(1500));
        EXPECT_DOUBLE_EQ(g_HatchAngle, 30.0);
    }
}

}  // namespace
