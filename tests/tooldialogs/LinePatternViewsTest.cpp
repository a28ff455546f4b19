// The stitch and quilting dialogs on the offscreen platform: the linked
// distances as the user types them, the end values of the edges dialog, the
// signs and amounts handed back, the pattern lists with their pictures, the
// preview where dark wins, the wave hints, and lengths no file can hold.
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/ModelSettings.h"
#include "platform/QtDialogRunner.h"
#include "platform/RecordingReporter.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/cutting/LinePatternDialogs.h"
#include "tooldialogs/ui/CuttingDialogViews.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QAbstractItemView>

#include <gtest/gtest.h>

#include <set>

namespace {

QLineEdit* PatternEdit(QWidget* view, int id) { return DialogControl<QLineEdit>(view, id); }
std::string PatternText(QWidget* view, int id) { return PatternEdit(view, id)->text().toStdString(); }
void ClickControl(QWidget* view, int id) { DialogControl<QAbstractButton>(view, id)->click(); }

class LinePatternViews : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres, 100 units each without a style
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
    }
    void TearDown() override { SetDialogRunner(m_previous); }
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CRecordingReporter m_reporter;
};

// The tables: a code shows at its place, any other code at place 0; a place
// gives its code and picture back.
TEST_F(LinePatternViews, PatternCodesAndPictures) {
    const struct {
        int code, straightIndex, curveIndex;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {8, 4, 4}, {64, 7, 0}, {8192, 14, 0}, {3, 0, 0}, {16384, 0, 0}, {-4, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(linepattern::StraightIndex(c.code), c.straightIndex);
        EXPECT_EQ(linepattern::CurveIndex(c.code), c.curveIndex);
    }
    for (int k = 0; k < linepattern::kStraightCount; ++k) EXPECT_EQ(linepattern::StraightIndex(linepattern::StraightCode(k)), k);
    EXPECT_EQ(linepattern::StraightPicture(7), 764u);
    EXPECT_EQ(linepattern::StraightPicture(15), IDB_PATTERN_EMPTY);
    EXPECT_EQ(linepattern::CurvePicture(4), 756u);
    // Lines top to bottom: 128 is dashed, dashed, solid; 16 solid, dashed.
    EXPECT_TRUE(linepattern::IsDashed(128, 0));
    EXPECT_TRUE(linepattern::IsDashed(128, 1));
    EXPECT_FALSE(linepattern::IsDashed(128, 2));
    EXPECT_FALSE(linepattern::IsDashed(16, 0));
    EXPECT_TRUE(linepattern::IsDashed(16, 1));
    // Every picture the dialogs name is drawn; the patterns are 80 x 20.
    for (UINT id = 756; id <= 774; ++id) EXPECT_EQ(LinePatternPicture(id).size(), QSize(80, 20)) << id;
    for (UINT id : {792u, 793u, 794u, 795u, 796u, 797u, 804u, 805u, 839u, 840u, 841u})
        EXPECT_FALSE(LinePatternPicture(id).isNull()) << id;
    EXPECT_TRUE(LinePatternPicture(1).isNull());
}

// A row of a picture list painted with the keyboard focus carries a dotted
// frame on its edge, black on white; its picture stays as it is.
TEST_F(LinePatternViews, FocusedPictureRowShowsItsFocusFrame) {
    CStraightTypeCombo combo(20, nullptr);
    for (int i = 0; i < 3; ++i) combo.addItem(QString());
    QStyleOptionViewItem option;
    option.initFrom(combo.view());
    option.widget = combo.view();
    option.rect = QRect(0, 0, 90, 20);
    option.state = QStyle::State_Enabled;
    const auto paint = [&](QStyle::State extra) {
        QImage image(90, 20, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        QStyleOptionViewItem row = option;
        row.state |= extra;
        combo.itemDelegate()->paint(&painter, row, combo.model()->index(2, 0));
        return image;
    };
    const QImage plain = paint(QStyle::State_None), focused = paint(QStyle::State_HasFocus);
    int framed = 0;
    std::set<QRgb> frame;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 90; ++x) {
            const bool edge = x == 0 || x == 89 || y == 0 || y == 19;
            if (edge) frame.insert(focused.pixel(x, y));
            if (plain.pixel(x, y) == focused.pixel(x, y)) continue;
            ++framed;
            EXPECT_TRUE(edge) << x << "," << y;
        }
    EXPECT_GT(framed, 50) << "dots all round";
    EXPECT_EQ(frame, (std::set<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
}

// The preview: both at place 0 is white; a straight pattern alone shows its
// lines; with a wave both strokes show where either is dark.
TEST_F(LinePatternViews, PreviewLaysTheWaveOverTheLines) {
    auto darkPixels = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return n;
    };
    const QSize size(80, 20);
    EXPECT_EQ(darkPixels(ComposePatternPreview(773, 773, size)), 0);
    const QImage lines = ComposePatternPreview(764, 773, size);
    const QImage wave = ComposePatternPreview(773, 759, size);
    const QImage both = ComposePatternPreview(764, 759, size);
    EXPECT_GT(darkPixels(lines), 0);
    EXPECT_GT(darkPixels(wave), 0);
    int missing = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool dark = qGray(lines.pixel(x, y)) < 128 || qGray(wave.pixel(x, y)) < 128;
            missing += dark != (qGray(both.pixel(x, y)) < 128) ? 1 : 0;
        }
    EXPECT_EQ(missing, 0);
}

// 776: B drags C and the wave height along; OK hands back amounts for B, C
// and the wave, signs for A and the length; "延长到边线" shows not-extend's
// opposite; a square wave chosen shows its hints and the preview follows.
TEST_F(LinePatternViews, StitchPointDialog) {
    CStitchDlg dlg;
    dlg.m_nStraightCode = 64;
    dlg.m_nCurveCode = 2;
    dlg.m_nA = -300;
    dlg.m_bNotExtend = 1;
    bool extendTicked = true;
    int straightRow = -1, curveRow = -1, rows = 0;
    QImage previewBefore, previewAfter;
    WhenModal([&](QWidget* view) {
        extendTicked = DialogControl<QCheckBox>(view, IDC_STITCH_EXTEND)->isChecked();
        auto* straight = DialogControl<CStraightTypeCombo>(view, IDC_PATTERN_STRAIGHT);
        auto* curve = DialogControl<CCurveTypeCombo>(view, IDC_PATTERN_CURVE);
        straightRow = straight->currentIndex();
        curveRow = curve->currentIndex();
        rows = straight->count() * 100 + curve->count();
        EXPECT_EQ(straight->CurrentPicture(), 764u);
        auto* preview = view->findChild<CPreviewWnd*>(QStringLiteral("c201"));
        previewBefore = preview->Picture();
        TypeInto(PatternEdit(view, IDC_PATTERN_B), QStringLiteral("2"));
        EXPECT_EQ(PatternText(view, IDC_STITCH_C), "2");
        EXPECT_EQ(PatternText(view, IDC_WAVE_HEIGHT), "4");
        TypeInto(PatternEdit(view, IDC_STITCH_C), QStringLiteral("-3"));
        EXPECT_EQ(PatternText(view, IDC_WAVE_HEIGHT), "5");
        TypeInto(PatternEdit(view, IDC_WAVE_LENGTH), QStringLiteral("-7"));
        TypeInto(PatternEdit(view, IDC_STITCH_LENGTH), QStringLiteral("-40"));
        curve->setCurrentIndex(3);
        const QPixmap hint = DialogControl<QLabel>(view, IDC_WAVE_LENGTH_HINT)->pixmap();
        EXPECT_EQ(hint.toImage(), LinePatternPicture(794).convertToFormat(hint.toImage().format()));
        previewAfter = preview->Picture();
        ClickControl(view, IDC_STITCH_EXTEND);
        ClickControl(view, 1);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(extendTicked);
    EXPECT_EQ(straightRow, 7);
    EXPECT_EQ(curveRow, 2);
    EXPECT_EQ(rows, 1505);
    EXPECT_NE(previewBefore, previewAfter);
    EXPECT_EQ(previewAfter, ComposePatternPreview(764, 757, QSize(80, 20)));
    EXPECT_EQ(dlg.m_nStraightCode, 64);
    EXPECT_EQ(dlg.m_nCurveCode, 4);
    EXPECT_EQ(dlg.m_nA, -300);
    EXPECT_EQ(dlg.m_nB, 200);
    EXPECT_EQ(dlg.m_nC, 300);
    EXPECT_EQ(dlg.m_nWaveLength, 700);
    EXPECT_EQ(dlg.m_nWaveHeight, 500);
    EXPECT_EQ(dlg.m_nStitchLength, -4000);
    EXPECT_EQ(dlg.m_bNotExtend, 0);
}

// 777: an end value set apart ticks its box and enables its edit; an end
// value not set apart follows its start; A2 takes A1's side on OK.
TEST_F(LinePatternViews, StitchEdgesDialog) {
    CStitchEdgesDlg dlg;
    dlg.m_nStraightCode = 4;
    dlg.m_nCurveCode = 0;
    dlg.m_nStart[0] = 500;
    dlg.m_nEnd[0] = 800;
    dlg.m_nStart[1] = dlg.m_nEnd[1] = 100;
    dlg.m_nStart[2] = dlg.m_nEnd[2] = 100;
    bool aOn = false, aEnabled = false, bOn = true, bEnabled = true, previewShown = true;
    WhenModal([&](QWidget* view) {
        aOn = DialogControl<QCheckBox>(view, IDC_STITCH_A2_ON)->isChecked();
        aEnabled = PatternEdit(view, IDC_STITCH_A2)->isEnabled();
        bOn = DialogControl<QCheckBox>(view, IDC_STITCH_B2_ON)->isChecked();
        bEnabled = PatternEdit(view, IDC_STITCH_B2)->isEnabled();
        previewShown = view->findChild<CPreviewWnd*>(QStringLiteral("c201"))->isVisibleTo(view);
        TypeInto(PatternEdit(view, IDC_STITCH_B1), QStringLiteral("3"));
        EXPECT_EQ(PatternText(view, IDC_STITCH_B2), "3");
        EXPECT_EQ(PatternText(view, IDC_WAVE_HEIGHT), "4");
        ClickControl(view, IDC_STITCH_B2_ON);
        EXPECT_TRUE(PatternEdit(view, IDC_STITCH_B2)->isEnabled());
        TypeInto(PatternEdit(view, IDC_STITCH_B2), QStringLiteral("-6"));
        TypeInto(PatternEdit(view, IDC_STITCH_B1), QStringLiteral("2"));
        EXPECT_EQ(PatternText(view, IDC_STITCH_B2), "-6");
        TypeInto(PatternEdit(view, IDC_STITCH_A1), QStringLiteral("-4"));
        TypeInto(PatternEdit(view, IDC_STITCH_A2), QStringLiteral("6"));
        ClickControl(view, 1);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(aOn);
    EXPECT_TRUE(aEnabled);
    EXPECT_FALSE(bOn);
    EXPECT_FALSE(bEnabled);
    EXPECT_FALSE(previewShown);
    EXPECT_EQ(dlg.m_nStart[0], -400);
    EXPECT_EQ(dlg.m_nEnd[0], -600);
    EXPECT_EQ(dlg.m_nStart[1], 200);
    EXPECT_EQ(dlg.m_nEnd[1], 600);
    EXPECT_EQ(dlg.m_nEnd[2], 100);
    EXPECT_EQ(dlg.m_nStraightCode, 4);
    EXPECT_EQ(dlg.m_bNotExtend, 1);
}

// 755: one direction disables the angles, crossed lines enable them; the
// angle drags the cross angle; A drags B and the wave height; a code that is
// no pattern's shows as none; a length no file can hold is refused.
TEST_F(LinePatternViews, QuiltDialog) {
    CQuiltDlg dlg;
    dlg.m_bCross = 0;
    dlg.m_nStraightCode = 3;  // no pattern's code
    dlg.m_nCurveCode = 2;
    dlg.m_dAngle = 45.0;
    dlg.m_dCrossAngle = 90.0;
    bool oneWay = false, angleEnabled = true, enabledAfter = false;
    int straightRow = -1;
    std::string crossAngle;
    WhenModal([&](QWidget* view) {
        oneWay = DialogControl<QRadioButton>(view, IDC_QUILT_ONE_WAY)->isChecked();
        angleEnabled = PatternEdit(view, IDC_QUILT_ANGLE)->isEnabled() || PatternEdit(view, IDC_QUILT_CROSS_ANGLE)->isEnabled();
        straightRow = DialogControl<QComboBox>(view, IDC_PATTERN_STRAIGHT)->currentIndex();
        ClickControl(view, IDC_QUILT_CROSSED);
        enabledAfter = PatternEdit(view, IDC_QUILT_ANGLE)->isEnabled() && PatternEdit(view, IDC_QUILT_CROSS_ANGLE)->isEnabled();
        TypeInto(PatternEdit(view, IDC_QUILT_ANGLE), QStringLiteral("30"));
        crossAngle = PatternText(view, IDC_QUILT_CROSS_ANGLE);
        TypeInto(PatternEdit(view, IDC_QUILT_CROSS_ANGLE), QStringLiteral("70.5"));
        TypeInto(PatternEdit(view, IDC_PATTERN_A), QStringLiteral("5"));
        EXPECT_EQ(PatternText(view, IDC_PATTERN_B), "5");
        EXPECT_EQ(PatternText(view, IDC_WAVE_HEIGHT), "10");
        TypeInto(PatternEdit(view, IDC_PATTERN_B), QStringLiteral("2"));
        EXPECT_EQ(PatternText(view, IDC_WAVE_HEIGHT), "7");
        DialogControl<QComboBox>(view, IDC_PATTERN_STRAIGHT)->setCurrentIndex(3);
        // Too long for a file: OK stays open, the message box answered.
        TypeInto(PatternEdit(view, IDC_QUILT_C), QStringLiteral("9999999"));
        ClickControl(view, 1);
        EXPECT_EQ(m_reporter.Count(), 1u);
        EXPECT_TRUE(view->isVisible());
        TypeInto(PatternEdit(view, IDC_QUILT_C), QStringLiteral("12"));
        ClickControl(view, 1);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(oneWay);
    EXPECT_FALSE(angleEnabled);
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(straightRow, 0);
    EXPECT_EQ(crossAngle, "60");
    EXPECT_EQ(dlg.m_nKind, 0);
    EXPECT_DOUBLE_EQ(dlg.m_dAngle, 30.0);
    EXPECT_DOUBLE_EQ(dlg.m_dCrossAngle, 70.5);
    EXPECT_EQ(dlg.m_nA, 500);
    EXPECT_EQ(dlg.m_nB, 200);
    EXPECT_EQ(dlg.m_nC, 1200);
    EXPECT_EQ(dlg.m_nWaveHeight, 700);
    EXPECT_EQ(dlg.m_nStraightIndex, 3);
    EXPECT_EQ(dlg.m_nStraightCode, 4);
}

// Distances typed far past what a file holds add up to the largest length in
// the wave height, in the stitch, the edges and the quilting dialogs alike
// (and OK would refuse them).
TEST_F(LinePatternViews, HugeDistancesAddUpToTheLargestWaveHeight) {
    const std::string largest = DialogLengthText(2147483646);
    std::vector<std::string> heights;
    // The stitch dialogs add the distances' sizes, the quilting dialog the
    // distances themselves.
    const auto typeBoth = [&](QWidget* view, int first, int second, const QString& secondText) {
        TypeInto(PatternEdit(view, first), QStringLiteral("99999999"));
        heights.push_back(PatternText(view, IDC_WAVE_HEIGHT));
        TypeInto(PatternEdit(view, second), secondText);
        heights.push_back(PatternText(view, IDC_WAVE_HEIGHT));
        ClickControl(view, 2);
    };
    CStitchDlg stitch;
    WhenModal([&](QWidget* view) { typeBoth(view, IDC_PATTERN_B, IDC_STITCH_C, QStringLiteral("-99999999")); });
    EXPECT_EQ(stitch.DoModal(), IDCANCEL);
    CStitchEdgesDlg edges;
    WhenModal([&](QWidget* view) { typeBoth(view, IDC_STITCH_B1, IDC_STITCH_C1, QStringLiteral("-99999999")); });
    EXPECT_EQ(edges.DoModal(), IDCANCEL);
    CQuiltDlg quilt;
    WhenModal([&](QWidget* view) { typeBoth(view, IDC_PATTERN_A, IDC_PATTERN_B, QStringLiteral("88888888")); });
    EXPECT_EQ(quilt.DoModal(), IDCANCEL);
    EXPECT_EQ(heights, std::vector<std::string>(6, largest));
}

}  // namespace
