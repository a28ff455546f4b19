// The rotation, scale and turn-angle dialogs on the offscreen platform, in
// the "C" locale and under a decimal comma: the rotation's mode radios hand
// the focus to their edit with its whole text selected; angles and ratios
// show with a decimal point and read back whole; the turn-angle dialogs open
// on their angle; the shrinkage dialogs read a typed number too large for a
// double as 0.
#include "common/CommaLocale.h"
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "geometry/LengthUnits.h"
#include "model/ModelSettings.h"
#include "platform/QtDialogRunner.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/RotateGrainDlg.h"
#include "tooldialogs/transform/LocalShrinkDlg.h"
#include "tooldialogs/transform/RotateDlg.h"
#include "tooldialogs/transform/ScaleRulerDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

class AngleRatioViews : public CCommaLocaleTest {
protected:
    void SetUp() override {
        EnsureQtApplication();
        CCommaLocaleTest::SetUp();
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres, 100 units each without a style
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
    }
    void TearDown() override {
        SetDialogRunner(m_previous);
        CCommaLocaleTest::TearDown();
    }
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
};

struct CEndPoints : CRotateDlgOwner {
    void OnDialogEndPoint(int x, int y) override { points.emplace_back(x, y); }
    std::vector<CPoint> points;
};

// Each edit as the radio left it: which has the focus, and whether its whole
// text is selected.
struct CFocusState {
    bool angleFocused = false, angleWhole = false, widthFocused = false, widthWhole = false;
};

CFocusState FocusOf(QWidget* view) {
    auto* angle = DialogControl<QLineEdit>(view, IDC_ROTATE_ANGLE);
    auto* width = DialogControl<QLineEdit>(view, IDC_ROTATE_WIDTH);
    const auto whole = [](QLineEdit* e) { return !e->text().isEmpty() && e->selectedText() == e->text(); };
    return {view->focusWidget() == angle, whole(angle), view->focusWidget() == width, whole(width)};
}

// A quarter turn opens as 90.000 degrees; the width radio gives its edit the
// focus with the whole width selected, the angle radio the same for the
// angle; 45 typed turns the reference half as far.
TEST_P(AngleRatioViews, RotationRadiosSelectTheirEditAndAnglesKeepTheirPoint) {
    CEndPoints owner;
    CRotateDlg dlg;
    dlg.m_ptCentre = CPoint(0, 0);
    dlg.m_ptReference = CPoint(10000, 0);
    dlg.m_ptTarget = CPoint(0, 10000);
    dlg.m_pOwner = &owner;
    QString opened;
    CFocusState byWidth, byAngle;
    WhenModal([&](QWidget* view) {
        opened = DialogControl<QLineEdit>(view, IDC_ROTATE_ANGLE)->text();
        DialogControl<QRadioButton>(view, IDC_ROTATE_BY_WIDTH)->click();
        byWidth = FocusOf(view);
        DialogControl<QRadioButton>(view, IDC_ROTATE_BY_ANGLE)->click();
        byAngle = FocusOf(view);
        TypeInto(DialogControl<QLineEdit>(view, IDC_ROTATE_ANGLE), QStringLiteral("45"));
        DialogControl<QPushButton>(view, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(opened.toStdString(), "90.000");
    EXPECT_TRUE(byWidth.widthFocused && byWidth.widthWhole);
    EXPECT_FALSE(byWidth.angleFocused);
    EXPECT_TRUE(byAngle.angleFocused && byAngle.angleWhole);
    ASSERT_FALSE(owner.points.empty());
    EXPECT_EQ(owner.points.back(), CPoint(7071, 7071));
}

// 400 typed for a 300 long line shows 133.33 per cent with a point, and OK
// hands that ratio on whole.
TEST_P(AngleRatioViews, TheScaleRatioShowsAndReadsWithAPoint) {
    CScaleRulerDlg dlg;
    dlg.m_nOldLength = 30000;
    QString ratio;
    WhenModal([&](QWidget* view) {
        TypeInto(DialogControl<QLineEdit>(view, IDC_SCALE_NEW_LENGTH), QStringLiteral("400"));
        ratio = DialogControl<QLineEdit>(view, IDC_SCALE_RATIO)->text();
        DialogControl<QPushButton>(view, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(ratio.toStdString(), "133.33");
    EXPECT_DOUBLE_EQ(dlg.m_dRatio, 1.3333);
}

// The turn-angle dialogs open on their angle without trailing zeros (0 as
// "0") and hand a typed 12.5 degrees back in radians.
TEST_P(AngleRatioViews, TurnAnglesOpenOnTheirAngleAndReadDecimals) {
    const struct {
        double opening;
        const char* shown;
    } cases[] = {{0.0, "0"}, {12.5, "12.5"}, {-30.25, "-30.25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        for (bool piece : {false, true}) {
            CRotatePieceDlg pieceDlg;
            CRotateGrainDlg grainDlg;
            CRotateGrainDlg& dlg = piece ? pieceDlg : grainDlg;
            dlg.m_dAngle = c.opening;
            QString shown;
            WhenModal([&](QWidget* view) {
                shown = DialogControl<QLineEdit>(view, IDC_ROTATE_GRAIN_ANGLE)->text();
                TypeInto(DialogControl<QLineEdit>(view, IDC_ROTATE_GRAIN_ANGLE), QStringLiteral("12.5"));
                DialogControl<QPushButton>(view, IDOK)->click();
            });
            EXPECT_EQ(dlg.DoModal(), IDOK);
            EXPECT_EQ(shown.toStdString(), c.shown);
            EXPECT_NEAR(dlg.m_dAngle, 12.5 / 180.0 * 3.14159265359, 1e-12);
        }
    }
}

// A shrinkage typed past what a double holds reads as 0: its scale shows 0,
// not a number the next reading cannot take.
TEST_P(AngleRatioViews, AShrinkageTooLargeForANumberReadsAsZero) {
    CLocalShrinkDlg dlg;
    QString scale;
    WhenModal([&](QWidget* view) {
        TypeInto(DialogControl<QLineEdit>(view, IDC_LOCAL_WEFT), QStringLiteral("-1e400"));
        scale = DialogControl<QLineEdit>(view, IDC_LOCAL_WEFT_SCALE)->text();
        DialogControl<QPushButton>(view, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(scale.toStdString(), DoubleToText2(0.0));
    EXPECT_DOUBLE_EQ(dlg.m_dWeft, 0.0);
    EXPECT_DOUBLE_EQ(dlg.m_dWeftScale, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Locales, AngleRatioViews, testing::Bool(), CommaLocaleName);

}  // namespace
