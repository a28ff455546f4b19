// The photo dialog offscreen: which tool bar buttons a picture opens with
// over device, manual recognition and picture type; tracing a border and
// "确定" making one piece of the current style under one undo entry.
#include "common/QtTestApp.h"
#include "digitize/SyntheticPhoto.h"
#include "digitize/photo/OPRTools.h"
#include "digitize/photo/tools/PhotoLocatingPointTool.h"
#include "digitize/photo/ui/PhotoRecognizeDlg.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "platform/Picture.h"
#include "platform/QtResourceStrings.h"
#include "platform/ResourceStrings.h"
#include "platform/RecordingReporter.h"
#include "platform/TempDir.h"
#include "settings/CommandIds.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <set>
#include <utility>

#include <chrono>
#include <thread>

namespace {

// Handles events until the worker has brought up `count` pictures.
bool WaitForPictures(CPhotoRecognizeDlg& dlg, int count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (dlg.PicturesShown() < count) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    QCoreApplication::processEvents();
    return true;
}

class CTestDocument : public CModelDocument {
public:
    CTestDocument() {
        style.InsertSize(0, "M", 0x00FF00, 1, "", 1);
        SetModelDocument(this);
    }
    ~CTestDocument() override { SetModelDocument(nullptr); }
    void PushUndo() override { ++pushes; }
    CGStyle* GetStyle() const override { return const_cast<CGStyle*>(&style); }
    CGStyle style;
    int pushes = 0;
};

class PhotoDialog : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        SetDefaultSettings();
        ASSERT_TRUE(SavePicture(dir.Path("scan.png"), CPixelImage(600, 400, RGB(240, 235, 225)), nullptr, PICTURE_PNG, 0));
    }
    void TearDown() override {
        SetDefaultSettings();
        g_PhotoLocatingByHand = 0;
    }
    // The dialog shown at 900 x 700 with the picture brought up: its view,
    // null when the picture did not come up.
    QAbstractScrollArea* ShowPicture(CPhotoRecognizeDlg& dlg, const std::string& file) {
        dlg.resize(900, 700);
        dlg.show();
        QCoreApplication::processEvents();
        dlg.OpenPictureFiles({dir.Path(file)});
        if (!WaitForPictures(dlg, 1)) return nullptr;
        return dlg.findChild<QAbstractScrollArea*>();
    }
    // A scan of a pattern drawing traced by hand, brought up as ShowPicture does.
    QAbstractScrollArea* ShowScanTracedByHand(CPhotoRecognizeDlg& dlg, const std::string& file) {
        g_PhotoOption1 = 0;
        g_PhotoOption2 = 1;
        dlg.SetManualRecognition(true);
        return ShowPicture(dlg, file);
    }
    // Two scans of pattern drawings chosen together, traced by hand: true
    // once the first (600 x 400) is up, the second (300 x 200) waiting.
    bool QueueTwoScans(CPhotoRecognizeDlg& dlg) {
        g_PhotoOption1 = 0;
        g_PhotoOption2 = 1;
        if (!SavePicture(dir.Path("second.png"), CPixelImage(300, 200, RGB(240, 235, 225)), nullptr, PICTURE_PNG, 0))
            return false;
        dlg.SetManualRecognition(true);
        dlg.OpenPictureFiles({dir.Path("scan.png"), dir.Path("second.png")});
        return WaitForPictures(dlg, 1);
    }
    // Camera pictures of pattern drawings in a frame of these divisions.
    static void UseCameraFrame(int divisionsAB, int divisionsBC) {
        g_PhotoOption1 = 1;
        g_PhotoOption2 = 1;
        g_PhotoOption3 = divisionsAB;
        g_PhotoOption4 = divisionsBC;
    }
    // The dialog brought up in the locating-point tool, as "Set the locating
    // points by hand" starts it: the tool, null when another is current.
    COPRLocatingPointTool* ShowLocatingTool(CPhotoRecognizeDlg& dlg, QAbstractScrollArea*& view) {
        g_PhotoLocatingByHand = 1;
        view = ShowPicture(dlg, "scan.png");
        if (!view) return nullptr;
        auto* tool = static_cast<COPRLocatingPointTool*>(dlg.Window().GetTool(OPR_TOOL_LOCATING_POINT));
        return dlg.Window().m_pCurrentTool == tool ? tool : nullptr;
    }
    CTempDir dir;
    CRecordingReporter reporter;
};

// Open Pictures starts in the last picture's folder on the device's kind of
// picture (nothing before the first), lists the filter as the language file
// gives it, and a name typed without its extension is that kind of picture.
TEST_F(PhotoDialog, OpenPicturesStartsOnTheDevicesKindOfPicture) {
    for (const int camera : {1, 0}) {
        SCOPED_TRACE(camera ? "camera" : "scanner");
        g_PhotoOption1 = camera;
        g_PhotoOption2 = 1;
        const std::string ext = camera ? "jpg" : "bmp";
        std::vector<std::string> starts;
        std::string filters;
        CPhotoRecognizeDlg dlg(nullptr, [&](QWidget*, const std::string& initial, const std::string& filter) {
            starts.push_back(initial);
            filters = filter;
            return std::vector<std::string>{dir.Path("front")};
        });
        g_PhotoText.clear();
        dlg.RunCommand(ID_PHOTO_OPEN_PICTURES);
        g_PhotoText = dir.Path("old/last.png");
        dlg.RunCommand(ID_PHOTO_OPEN_PICTURES);
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_EQ(starts[0], "");
        EXPECT_EQ(starts[1], (std::filesystem::path(dir.Path("old")) / ("*." + ext)).string());
        EXPECT_EQ(filters, LoadResString(21089));
        EXPECT_EQ(g_PhotoText, dir.Path("front") + "." + ext);
    }
    g_PhotoText.clear();
}

TEST_F(PhotoDialog, ButtonsFollowDeviceManualAndType) {
    const struct {
        int camera, manual, pattern;
        UINT checked;
        bool border, assist, save;
    } kCases[] = {
        {0, 1, 1, ID_PHOTO_BORDER, true, false, false},  {0, 1, 0, ID_PHOTO_ASSIST_LINE, false, true, true},
        // A camera picture is recognised by a click on its ground: manual
        // tracing is a scanner's choice.
        {1, 1, 1, ID_PHOTO_AUTO_RECOGNISE, false, false, false}, {0, 0, 1, ID_PHOTO_AUTO_RECOGNISE, false, false, false},
        {0, 0, 0, ID_PHOTO_AUTO_RECOGNISE, false, false, true},
    };
    for (const auto& c : kCases) {
        g_PhotoOption1 = c.camera;
        g_PhotoOption2 = c.pattern;
        CPhotoRecognizeDlg dlg(nullptr, nullptr);
        dlg.SetManualRecognition(c.manual != 0);
        EXPECT_FALSE(dlg.IsButtonEnabled(ID_PHOTO_CONFIRM));  // no picture yet
        dlg.OpenPictureFiles({dir.Path("scan.png")});
        ASSERT_TRUE(WaitForPictures(dlg, 1));
        const std::string what = std::to_string(c.camera) + std::to_string(c.manual) + std::to_string(c.pattern);
        EXPECT_TRUE(dlg.IsButtonChecked(c.checked)) << what;
        EXPECT_EQ(dlg.IsButtonEnabled(ID_PHOTO_BORDER), c.border) << what;
        EXPECT_EQ(dlg.IsButtonEnabled(ID_PHOTO_ASSIST_LINE), c.assist) << what;
        EXPECT_EQ(dlg.IsButtonEnabled(ID_PHOTO_SAVE), c.save) << what;
        EXPECT_TRUE(dlg.IsButtonEnabled(ID_PHOTO_CONFIRM)) << what;
        EXPECT_FALSE(dlg.IsButtonEnabled(ID_PHOTO_UNDO)) << what;
    }
}

TEST_F(PhotoDialog, LocatingPointsPlacedByHandStartTheLocatingToolAndAreHandedOver) {
    g_PhotoOption1 = 1;
    g_PhotoOption2 = 1;
    g_PhotoOption3 = 2;
    g_PhotoOption4 = 1;
    g_PhotoLocatingByHand = 1;
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    dlg.OpenPictureFiles({dir.Path("scan.png")});
    ASSERT_TRUE(WaitForPictures(dlg, 1));
    COPRWnd& wnd = dlg.Window();
    EXPECT_TRUE(dlg.IsButtonChecked(ID_PHOTO_LOCATING_POINT));
    EXPECT_FALSE(dlg.IsButtonEnabled(ID_PHOTO_AUTO_RECOGNISE));
    ASSERT_EQ(wnd.m_pCurrentTool, wnd.GetTool(OPR_TOOL_LOCATING_POINT));
    // Six points of a 2 x 1 frame in any order, then the right button.
    wnd.SetZoom(1.0);
    COPRTool* tool = wnd.m_pCurrentTool;
    for (const CPoint& p : {CPoint(300, 250), CPoint(50, 40), CPoint(200, 45), CPoint(55, 260), CPoint(330, 50),
                            CPoint(190, 255)}) {
        tool->OnMouseMove(0, p.x, p.y);
        tool->OnLButtonDown(0, p.x, p.y);
    }
    tool->OnRButtonDown(0, 10, 10);
    EXPECT_EQ(g_PhotoOption7, 1);
    EXPECT_EQ(ListToVector(g_PhotoPoints), (std::vector<CPoint>{{50, 40}, {200, 45}, {330, 50}, {55, 260}, {190, 255},
                                                                {300, 250}}));
    EXPECT_EQ(g_PhotoLocatingByHand, 0);
    EXPECT_EQ(wnd.m_pCurrentTool, wnd.GetTool(OPR_TOOL_BACKGROUND));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg.IsButtonEnabled(ID_PHOTO_AUTO_RECOGNISE));
    EXPECT_TRUE(dlg.IsButtonChecked(ID_PHOTO_AUTO_RECOGNISE));
    // The first piece drawn by hand keeps the locating points as they are:
    // the check box stays checked and can no longer be changed.
    QCheckBox* useLocating = nullptr;
    for (QCheckBox* box : dlg.findChildren<QCheckBox*>())
        if (box->text() == LoadResQString(58706)) useLocating = box;
    ASSERT_NE(useLocating, nullptr);
    EXPECT_TRUE(useLocating->isEnabled());
    EXPECT_TRUE(useLocating->isChecked());
    dlg.RunCommand(ID_PHOTO_BORDER);
    ASSERT_EQ(wnd.m_pCurrentTool, wnd.GetTool(OPR_TOOL_BORDER));
    tool = wnd.m_pCurrentTool;
    for (const CPoint& p : {CPoint(100, 100), CPoint(250, 100), CPoint(250, 200), CPoint(100, 200)}) {
        tool->OnMouseMove(kOprShift, p.x, p.y);
        tool->OnLButtonDown(kOprShift, p.x, p.y);
    }
    tool->OnRButtonDown(0, 100, 200);
    QCoreApplication::processEvents();
    ASSERT_EQ(wnd.m_OutlineVertices.GetSize(), 1);
    EXPECT_FALSE(useLocating->isEnabled());
    EXPECT_TRUE(useLocating->isChecked());
    EXPECT_EQ(g_PhotoOption7, 1);
}

TEST_F(PhotoDialog, TracedBorderBecomesOnePieceUnderOneUndoEntry) {
    g_PhotoOption1 = 0;
    g_PhotoOption2 = 1;
    CTestDocument doc;
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    dlg.SetManualRecognition(true);
    dlg.OpenPictureFiles({dir.Path("scan.png")});
    ASSERT_TRUE(WaitForPictures(dlg, 1));
    COPRWnd& wnd = dlg.Window();
    ASSERT_EQ(wnd.m_pCurrentTool, wnd.GetTool(OPR_TOOL_BORDER));
    COPRTool* tool = wnd.m_pCurrentTool;
    const CPoint corners[] = {{50, 50}, {350, 50}, {350, 300}, {50, 300}};
    for (const CPoint& p : corners) {
        tool->OnMouseMove(kOprShift, p.x, p.y);
        tool->OnLButtonDown(kOprShift, p.x, p.y);
    }
    EXPECT_TRUE(dlg.IsButtonEnabled(ID_PHOTO_UNDO));
    tool->OnRButtonDown(0, 50, 300);
    ASSERT_EQ(wnd.m_OutlineVertices.GetSize(), 1);
    dlg.RunCommand(ID_PHOTO_CONFIRM);
    EXPECT_EQ(doc.pushes, 1);
    EXPECT_EQ(doc.style.GetPatternCount(), 1);
    EXPECT_EQ(dlg.MadePieces().size(), 1u);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);  // nothing more queued
    EXPECT_EQ(reporter.Count(), 0u);
}

TEST_F(PhotoDialog, ConfirmBringsUpTheNextQueuedPictureAndEndsAfterTheLast) {
    CTestDocument doc;
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    ASSERT_TRUE(QueueTwoScans(dlg));
    EXPECT_EQ(dlg.Window().m_PictureWidth, 600);
    dlg.RunCommand(ID_PHOTO_CONFIRM);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_TRUE(WaitForPictures(dlg, 2));
    EXPECT_EQ(dlg.Window().m_PictureWidth, 300);
    EXPECT_TRUE(dlg.IsButtonEnabled(ID_PHOTO_CONFIRM));
    dlg.RunCommand(ID_PHOTO_CONFIRM);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.Window().WorkerRunning());
    EXPECT_EQ(doc.pushes, 0);  // nothing traced, nothing converted
}

// "设置" while pictures chosen together still wait would read the next one
// under another device or picture type: the settings dialog stays closed
// until the last of them is up, and the status line says why.
TEST_F(PhotoDialog, TheSettingsWaitUntilTheQueuedPicturesAreDone) {
    CTestDocument doc;
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    ASSERT_TRUE(QueueTwoScans(dlg));
    int shown = 0;
    const auto settings = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* setup = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++shown;
                setup->reject();
            }
        });
        dlg.RunCommand(ID_PHOTO_SETTINGS);
        QCoreApplication::processEvents();
    };
    settings();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(dlg.StatusText(), LoadResQString(65500));
    dlg.RunCommand(ID_PHOTO_CONFIRM);
    ASSERT_TRUE(WaitForPictures(dlg, 2));
    settings();
    EXPECT_EQ(shown, 1);  // the last picture is up: nothing waits
    EXPECT_EQ(g_PhotoOption1, 0);  // cancelled: no setting changed
}

TEST_F(PhotoDialog, ClosingDuringARecognitionAsksFirst) {
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    dlg.Window().m_bRecognising = 1;  // as the worker holds it during a run
    reporter.Answer(IDNO);
    dlg.reject();
    EXPECT_EQ(reporter.Count(), 1u);
    EXPECT_TRUE(dlg.Window().WorkerRunning());  // No: the dialog stays
    dlg.Window().m_bRecognising = 0;
    dlg.reject();
    EXPECT_EQ(reporter.Count(), 1u);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.Window().WorkerRunning());
}

}  // namespace

// Zoomed in past the view, the picture view shows both bars, whose ranges
// end where the picture's last column and row come into view; a line is 6
// pixels, a page one view.
TEST_F(PhotoDialog, TheViewsBarsScrollThePictureAtTheZoom) {
    g_WheelZoom = 1;
    ASSERT_TRUE(SavePicture(dir.Path("big.png"), CPixelImage(2000, 1500, RGB(240, 235, 225)), nullptr, PICTURE_PNG, 0));
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    QAbstractScrollArea* view = ShowScanTracedByHand(dlg, "big.png");
    ASSERT_NE(view, nullptr);
    COPRWnd& wnd = dlg.Window();
    // Fitted: no bar.
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const double fitted = wnd.m_Zoom;
    // Twelve wheel steps backwards (zooming in) in about the view's middle.
    const QPoint centre(view->viewport()->width() / 2, view->viewport()->height() / 2);
    for (int i = 0; i < 12; ++i) {
        QWheelEvent wheel(centre, view->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &wheel);
    }
    QCoreApplication::processEvents();
    ASSERT_GT(wnd.m_Zoom, fitted);
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(wnd.m_bHorzBar, 1);
    EXPECT_EQ(wnd.m_bVertBar, 1);
    QScrollBar* h = view->horizontalScrollBar();
    QScrollBar* v = view->verticalScrollBar();
    EXPECT_EQ(h->pageStep(), view->viewport()->width());
    EXPECT_EQ(v->pageStep(), view->viewport()->height());
    EXPECT_EQ(h->maximum(), static_cast<int>(std::floor(2000 * wnd.m_Zoom)) - view->viewport()->width());
    EXPECT_EQ(v->maximum(), static_cast<int>(std::floor(1500 * wnd.m_Zoom)) - view->viewport()->height());
    h->setValue(0);
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(h->value(), 6);
    h->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(h->value(), std::min(h->maximum(), 6 + h->pageStep()));
    v->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(v->value(), v->maximum());
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v->value(), v->maximum());
    // Fitting again takes the bars away.
    dlg.RunCommand(ID_PHOTO_AUTO_RECOGNISE);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    dlg.done(QDialog::Rejected);
}

// The settings dialog's frame picture: corners, then the division points,
// the pixels an integer step leaves going to the first parts.
TEST(PhotoSetupDialog, TheFramePictureCrossesEveryDivisionPoint) {
    const auto xsOnTop = [](int ab) {
        std::vector<int> xs;
        for (const CPoint& c : LocatingFrameCrosses(ab, 0))
            if (c.y == 165) xs.push_back(c.x);
        return xs;
    };
    EXPECT_EQ(xsOnTop(3), (std::vector<int>{175, 275, 209, 242, 275}));
    EXPECT_EQ(xsOnTop(0), (std::vector<int>{175, 275}));
    EXPECT_EQ(xsOnTop(7), (std::vector<int>{175, 275, 190, 205, 219, 233, 247, 261, 275}));
    std::vector<int> ys;
    for (const CPoint& c : LocatingFrameCrosses(0, 4))
        if (c.x == 275) ys.push_back(c.y);
    EXPECT_EQ(ys, (std::vector<int>{165, 250, 187, 208, 229, 250}));
    EXPECT_EQ(LocatingFrameCrosses(4, 4).size(), 4u + 8u + 8u);  // the defaults
    EXPECT_EQ(LocatingFrameCrosses(-2, -1).size(), 4u);
}

// The picture shows every point the locating tool asks for: the crosses of
// the marks round the frame and a circle where the division lines cross
// inside it, on the crosses' own columns and rows.
TEST(PhotoSetupDialog, TheFramePictureShowsEveryPointTheLocatingToolAsksFor) {
    const struct {
        int ab, bc;
        std::vector<CPoint> inner;
    } cases[] = {
        {4, 2, {{200, 208}, {225, 208}, {250, 208}}},
        {2, 1, {}},
        {3, 4, {{209, 187}, {242, 187}, {209, 208}, {242, 208}, {209, 229}, {242, 229}}},
        {0, 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ab) + " x " + std::to_string(c.bc));
        EXPECT_EQ(LocatingFrameInnerPoints(c.ab, c.bc), c.inner);
        if (c.ab > 0 && c.bc > 0) {
            // The corners are crossed twice (as corners and as the last division points).
            std::set<std::pair<int, int>> shown;
            for (const CPoint& p : LocatingFrameCrosses(c.ab, c.bc)) shown.insert({p.x, p.y});
            for (const CPoint& p : c.inner) shown.insert({p.x, p.y});
            EXPECT_EQ(shown.size(), static_cast<std::size_t>((c.ab + 1) * (c.bc + 1)));
        }
    }
}

// "Set the locating points by hand" acts when it is pressed: the settings
// close as by OK and the locating-point tool takes the open picture with its
// prompt; the settings' own OK later ends placing the points by hand.
TEST_F(PhotoDialog, SettingTheLocatingPointsByHandStartsTheToolAtThePress) {
    UseCameraFrame(2, 1);
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    QAbstractScrollArea* view = ShowPicture(dlg, "scan.png");
    ASSERT_NE(view, nullptr);
    COPRWnd& wnd = dlg.Window();
    ASSERT_EQ(wnd.m_pCurrentTool, wnd.GetTool(OPR_TOOL_BACKGROUND));
    // Presses a button of the settings once they are up; true when they
    // closed at the press (else OK closes them, so that the test goes on).
    auto pressInSettings = [](const char* name, bool* closedAtPress) {
        QTimer::singleShot(0, [name, closedAtPress] {
            auto* settings = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(settings, nullptr);
            QPushButton* button = name ? settings->findChild<QPushButton*>(name) : nullptr;
            QPushButton* ok = nullptr;
            for (QPushButton* b : settings->findChildren<QPushButton*>())
                if (b->isDefault()) ok = b;
            ASSERT_NE(ok, nullptr);
            (button ? button : ok)->click();
            *closedAtPress = !settings->isVisible();
            if (settings->isVisible()) ok->click();
        });
    };
    bool closed = false;
    pressInSettings("setLocatingPoints", &closed);
    dlg.RunCommand(ID_PHOTO_SETTINGS);
    EXPECT_TRUE(closed);
    EXPECT_EQ(g_PhotoLocatingByHand, 1);
    EXPECT_EQ(wnd.m_pCurrentTool, wnd.GetTool(OPR_TOOL_LOCATING_POINT));
    EXPECT_TRUE(dlg.IsButtonChecked(ID_PHOTO_LOCATING_POINT));
    EXPECT_FALSE(dlg.IsButtonEnabled(ID_PHOTO_AUTO_RECOGNISE));
    // The prompt names the six grid points of a 2 x 1 frame.
    EXPECT_NE(dlg.StatusText().toStdString().find('6'), std::string::npos) << dlg.StatusText().toStdString();
    // The settings again, closed by OK: the ground's click is back.
    pressInSettings(nullptr, &closed);
    dlg.RunCommand(ID_PHOTO_SETTINGS);
    EXPECT_TRUE(closed);
    EXPECT_EQ(g_PhotoLocatingByHand, 0);
    EXPECT_EQ(wnd.m_pCurrentTool, wnd.GetTool(OPR_TOOL_BACKGROUND));
    EXPECT_TRUE(dlg.IsButtonChecked(ID_PHOTO_AUTO_RECOGNISE));
}

namespace {

// The settings dialog's default button (OK), and its scanner choice clicked.
QPushButton* DefaultButton(QDialog* dlg) {
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
        if (b->isDefault()) return b;
    return nullptr;
}

// How many messages a click of the button brought up.
int MessagesOnClick(QPushButton* button, const CRecordingReporter& reporter) {
    const size_t before = reporter.Count();
    button->click();
    return static_cast<int>(reporter.Count() - before);
}

void ChooseScanner(QDialog* dlg) {
    for (QRadioButton* r : dlg->findChildren<QRadioButton*>())
        if (r->text() == LoadResQString(58710)) r->click();
}

}  // namespace

// The settings dialog as a user works it: the camera's group with its
// picture, the scanner's group in its place once the scanner is chosen, one
// resolution written both ways; 0 divisions keep the dialog open.
TEST_F(PhotoDialog, TheSettingsDialogShowsOneDevicesGroupAndStoresItsValues) {
    g_PhotoOption1 = 1;
    g_PhotoOption5 = 300;
    g_PhotoOption6 = 200;
    int refused = 0;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* pages = dlg->findChild<QStackedWidget*>();
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->currentWidget()->objectName(), "cameraGroup");
        EXPECT_NE(dlg->findChild<QWidget*>("locatingFrame"), nullptr);
        auto* legend = dlg->findChild<QLabel*>("locatingFrameLegend");
        ASSERT_NE(legend, nullptr);
        EXPECT_EQ(legend->text(), LoadResQString(63402));
        auto* divAB = dlg->findChild<QSpinBox*>("divisionsAB");
        divAB->setValue(0);
        QPushButton* ok = DefaultButton(dlg);
        ASSERT_NE(ok, nullptr);
        refused = MessagesOnClick(ok, reporter);
        EXPECT_TRUE(dlg->isVisible());
        divAB->setValue(3);
        ChooseScanner(dlg);
        EXPECT_EQ(pages->currentWidget()->objectName(), "scannerGroup");
        dlg->findChild<QSpinBox*>("resolution")->setValue(600);
        ok->click();
    });
    ASSERT_TRUE(RunRecognitionSetupDlg(nullptr));
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(g_PhotoOption1, 0);
    EXPECT_EQ(g_PhotoOption3, 3);  // stored though the scanner hides it
    EXPECT_EQ(g_PhotoOption5, 600);
    EXPECT_EQ(g_PhotoOption6, 600);
}

// The distances show as stored, to 15 significant digits, and OK with
// nothing typed keeps them exactly.
TEST_F(PhotoDialog, TheSettingsDialogKeepsTheStoredDistances) {
    g_PhotoOption1 = 1;
    g_PhotoOption3 = 4;
    g_PhotoOption4 = 3;
    g_PhotoValue1 = 412.345678;
    g_PhotoValue2 = 1234.56789012345;
    QString ab, bc;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        ab = dlg->findChild<QDoubleSpinBox*>("distanceAB")->text();
        bc = dlg->findChild<QDoubleSpinBox*>("distanceBC")->text();
        DefaultButton(dlg)->click();
    });
    ASSERT_TRUE(RunRecognitionSetupDlg(nullptr));
    EXPECT_EQ(ab, "412.345678");
    EXPECT_EQ(bc, "1234.56789012345");
    EXPECT_EQ(g_PhotoValue1, 412.345678);
    EXPECT_EQ(g_PhotoValue2, 1234.56789012345);
}

// A negative count typed on the camera's page is refused also once the
// scanner is chosen: its page hides the count, but OK stores it.
TEST_F(PhotoDialog, NegativeDivisionsAreRefusedWhicheverDeviceIsChosen) {
    g_PhotoOption1 = 1;
    g_PhotoOption3 = 4;
    int refused = 0;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* divAB = dlg->findChild<QSpinBox*>("divisionsAB");
        ASSERT_NE(divAB, nullptr);
        divAB->setValue(-2);
        ChooseScanner(dlg);
        QPushButton* ok = DefaultButton(dlg);
        ASSERT_NE(ok, nullptr);
        refused = MessagesOnClick(ok, reporter);
        EXPECT_TRUE(dlg->isVisible());
        dlg->reject();
    });
    EXPECT_FALSE(RunRecognitionSetupDlg(nullptr));
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(g_PhotoOption3, 4);
    EXPECT_EQ(g_PhotoOption1, 1);
}

namespace {

void Wheel(QAbstractScrollArea* view, QPoint at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &wheel);
    QCoreApplication::processEvents();
}

}  // namespace

// The wheel zooms as the design view's does: a turn forward zooms out (by
// 0.95 a step, whatever the turn's size), backward in, about the picture
// point under the cursor. Zooming by the wheel, the ground's tool keeps the
// picture as it is; without that setting the wheel scrolls and Space zooms.
TEST_F(PhotoDialog, AWheelTurnForwardZoomsOutAsTheDesignViewDoes) {
    g_PhotoOption1 = 0;
    g_PhotoOption2 = 1;
    g_WheelZoom = 1;
    ASSERT_TRUE(SavePicture(dir.Path("big.png"), CPixelImage(2000, 1500, RGB(240, 235, 225)), nullptr, PICTURE_PNG, 0));
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    dlg.SetManualRecognition(true);  // the border tool
    QAbstractScrollArea* view = ShowPicture(dlg, "big.png");
    ASSERT_NE(view, nullptr);
    COPRWnd& wnd = dlg.Window();
    ASSERT_EQ(wnd.m_pCurrentTool, wnd.GetTool(OPR_TOOL_BORDER));
    const QPoint at(view->viewport()->width() / 2, view->viewport()->height() / 2);
    for (int i = 0; i < 16; ++i) Wheel(view, at, -120);
    const double z = wnd.m_Zoom;
    const auto pictureAt = [&] {
        return wnd.ToPicture(CPoint(at.x(), at.y()), view->horizontalScrollBar()->value(),
                             view->verticalScrollBar()->value());
    };
    const CPoint under = pictureAt();
    Wheel(view, at, 120);
    EXPECT_DOUBLE_EQ(wnd.m_Zoom, z * 0.95);
    // The point under the cursor stays there, up to the truncations of the
    // scroll position and of the picture position.
    const CPoint now = pictureAt();
    EXPECT_LE(std::abs(now.x - under.x), 2);
    EXPECT_LE(std::abs(now.y - under.y), 2);
    Wheel(view, at, 360);  // one step, however far the wheel turned
    EXPECT_DOUBLE_EQ(wnd.m_Zoom, z * 0.95 * 0.95);
    Wheel(view, at, -120);
    EXPECT_DOUBLE_EQ(wnd.m_Zoom, z * 0.95);
    // A sideways turn (no up or down) neither zooms nor scrolls.
    {
        const int hs = view->horizontalScrollBar()->value(), vs = view->verticalScrollBar()->value();
        QWheelEvent sideways(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(120, 0), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &sideways);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(wnd.m_Zoom, z * 0.95);
        EXPECT_EQ(view->horizontalScrollBar()->value(), hs);
        EXPECT_EQ(view->verticalScrollBar()->value(), vs);
    }
    // The ground's tool with the wheel zooming: neither zoom nor scroll.
    dlg.RunCommand(ID_PHOTO_AUTO_RECOGNISE);
    ASSERT_EQ(wnd.m_pCurrentTool, wnd.GetTool(OPR_TOOL_BACKGROUND));
    for (int i = 0; i < 8; ++i) Wheel(view, at, -120);
    const double fitted = wnd.m_Zoom;
    const int scrolled = view->verticalScrollBar()->value();
    Wheel(view, at, -120);
    EXPECT_EQ(wnd.m_Zoom, fitted);
    EXPECT_EQ(view->verticalScrollBar()->value(), scrolled);
    // Without the setting the border tool's wheel scrolls.
    g_WheelZoom = 0;
    dlg.RunCommand(ID_PHOTO_BORDER);
    const double kept = wnd.m_Zoom;
    Wheel(view, at, -120);
    EXPECT_EQ(wnd.m_Zoom, kept);
    dlg.done(QDialog::Rejected);
}

namespace {

void Mouse(QWidget* viewport, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    QMouseEvent e(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &e);
}

void ClickView(QAbstractScrollArea* view, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(view->viewport(), QEvent::MouseMove, at, Qt::NoButton);
    Mouse(view->viewport(), QEvent::MouseButtonPress, at, button);
    Mouse(view->viewport(), QEvent::MouseButtonRelease, at, button);
    QCoreApplication::processEvents();
}

// Runs "设置" and presses OK in the settings once they are up.
void ConfirmTheSettings(CPhotoRecognizeDlg& dlg) {
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "recognitionSetup" && w->isVisible())
                for (QPushButton* b : w->findChildren<QPushButton*>())
                    if (b->isDefault()) b->click();
    });
    dlg.RunCommand(ID_PHOTO_SETTINGS);
}

void PressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
    QCoreApplication::processEvents();
}

}  // namespace

// Setting the locating points by hand through the dialog as a user does:
// the status line counts the points, a stray point goes again with Delete
// (away from every point) and with Undo, the right button hands the points
// over, and closing the dialog ends the mode: the next dialog starts at the
// ground's click.
TEST_F(PhotoDialog, TheHandPlacedLocatingPointsGoWithDeleteAndUndoAndTheModeEndsOnClose) {
    g_PhotoOption1 = 1;
    g_PhotoOption2 = 1;
    g_PhotoOption3 = 2;
    g_PhotoOption4 = 1;
    {
        CPhotoRecognizeDlg dlg(nullptr, nullptr);
        QAbstractScrollArea* view = nullptr;
        COPRLocatingPointTool* tool = ShowLocatingTool(dlg, view);
        ASSERT_NE(tool, nullptr);
        COPRWnd& wnd = dlg.Window();
        EXPECT_EQ(dlg.StatusText().toStdString(), FormatResString(62306, {"0", "6"}));
        const double z = wnd.m_Zoom;
        const auto at = [z](int x, int y) {
            return QPoint(static_cast<int>(std::ceil(x * z)), static_cast<int>(std::ceil(y * z)));
        };
        const CPoint grid[6] = {{50, 40}, {300, 45}, {550, 50}, {55, 360}, {300, 355}, {545, 350}};
        for (int k = 0; k < 5; ++k) ClickView(view, at(grid[k].x, grid[k].y));
        EXPECT_EQ(tool->m_Points.GetCount(), 5);
        EXPECT_EQ(dlg.StatusText().toStdString(), FormatResString(62306, {"5", "6"}));
        // A stray point, then Delete away from every point takes it back.
        ClickView(view, at(200, 200));
        ASSERT_EQ(tool->m_Points.GetCount(), 6);
        EXPECT_EQ(dlg.StatusText().toStdString(), FormatResString(62307, {"6"}));
        Mouse(view->viewport(), QEvent::MouseMove, at(420, 250), Qt::NoButton);
        PressKey(view, Qt::Key_Delete);
        EXPECT_EQ(tool->m_Points.GetCount(), 5);
        EXPECT_EQ(tool->m_Points.GetTail(), grid[4]);
        // Another, taken back with Undo (enabled while points are placed).
        ClickView(view, at(200, 200));
        ASSERT_EQ(tool->m_Points.GetCount(), 6);
        EXPECT_TRUE(dlg.IsButtonEnabled(ID_PHOTO_UNDO));
        dlg.RunCommand(ID_PHOTO_UNDO);
        EXPECT_EQ(tool->m_Points.GetCount(), 5);
        EXPECT_EQ(dlg.StatusText().toStdString(), FormatResString(62306, {"5", "6"}));
        // Too few: the right button hands nothing over and says so.
        ClickView(view, at(420, 250), Qt::RightButton);
        EXPECT_EQ(g_PhotoOption7, 0);
        EXPECT_EQ(wnd.m_pCurrentTool, tool);
        ClickView(view, at(grid[5].x, grid[5].y));
        ClickView(view, at(420, 250), Qt::RightButton);
        EXPECT_EQ(g_PhotoOption7, 1);
        ASSERT_EQ(g_PhotoPoints.GetCount(), 6);
        for (const CPoint& p : ListToVector(g_PhotoPoints)) {
            bool placed = false;
            for (const CPoint& g : grid) placed = placed || (std::abs(p.x - g.x) <= 2 && std::abs(p.y - g.y) <= 2);
            EXPECT_TRUE(placed) << p.x << "," << p.y;
        }
        EXPECT_EQ(wnd.m_pCurrentTool, wnd.GetTool(OPR_TOOL_BACKGROUND));
        EXPECT_EQ(dlg.StatusText().toStdString(), LoadResString(62303));
        dlg.done(QDialog::Rejected);
    }
    // Asked again, then the dialog closed without handing anything over.
    g_PhotoLocatingByHand = 1;
    {
        CPhotoRecognizeDlg dlg(nullptr, nullptr);
        dlg.OpenPictureFiles({dir.Path("scan.png")});
        ASSERT_TRUE(WaitForPictures(dlg, 1));
        ASSERT_EQ(dlg.Window().m_pCurrentTool, dlg.Window().GetTool(OPR_TOOL_LOCATING_POINT));
        dlg.done(QDialog::Rejected);
    }
    EXPECT_EQ(g_PhotoLocatingByHand, 0);
    CPhotoRecognizeDlg next(nullptr, nullptr);
    next.OpenPictureFiles({dir.Path("scan.png")});
    ASSERT_TRUE(WaitForPictures(next, 1));
    EXPECT_EQ(next.Window().m_pCurrentTool, next.Window().GetTool(OPR_TOOL_BACKGROUND));
    EXPECT_EQ(next.StatusText().toStdString(), LoadResString(62303));
    next.done(QDialog::Rejected);
}

// A scanned pattern drawing traced by hand: its lines are inner lines of a
// piece, so the line tool waits until a border drawn in the view stands (a
// line drawn before would have no piece to go to), and stays offered once
// the settings are confirmed with the piece there.
TEST_F(PhotoDialog, APatternDrawingsLineToolWaitsForTheFirstPiece) {
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    QAbstractScrollArea* view = ShowScanTracedByHand(dlg, "scan.png");
    ASSERT_NE(view, nullptr);
    COPRWnd& wnd = dlg.Window();
    ASSERT_EQ(wnd.m_pCurrentTool, wnd.GetTool(OPR_TOOL_BORDER));
    EXPECT_TRUE(dlg.IsButtonEnabled(ID_PHOTO_BORDER));
    EXPECT_FALSE(dlg.IsButtonEnabled(ID_PHOTO_ASSIST_LINE));
    const double z = wnd.m_Zoom;
    const auto at = [z](int x, int y) {
        return QPoint(static_cast<int>(std::ceil(x * z)), static_cast<int>(std::ceil(y * z)));
    };
    for (const CPoint& p : {CPoint(50, 50), CPoint(350, 50), CPoint(350, 300), CPoint(50, 300)})
        ClickView(view, at(p.x, p.y));
    EXPECT_FALSE(dlg.IsButtonEnabled(ID_PHOTO_ASSIST_LINE));
    ClickView(view, at(50, 300), Qt::RightButton);
    ASSERT_EQ(wnd.m_OutlineVertices.GetSize(), 1);
    EXPECT_TRUE(dlg.IsButtonEnabled(ID_PHOTO_ASSIST_LINE));
    ConfirmTheSettings(dlg);
    EXPECT_TRUE(dlg.IsButtonEnabled(ID_PHOTO_ASSIST_LINE));
    dlg.done(QDialog::Rejected);
}

// A picture smaller than the window comes up at its own size; Space with the
// right button fits it to the window, enlarging it, and scrolls to its corner.
TEST_F(PhotoDialog, SpaceWithTheRightButtonFitsASmallPictureToTheWindow) {
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    QAbstractScrollArea* view = ShowScanTracedByHand(dlg, "scan.png");
    ASSERT_NE(view, nullptr);
    COPRWnd& wnd = dlg.Window();
    EXPECT_DOUBLE_EQ(wnd.m_Zoom, 1.0);  // the loader never enlarges
    QWidget* port = view->viewport();
    const QPoint at(port->width() / 2, port->height() / 2);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &space);
    ClickView(view, at, Qt::RightButton);
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &spaceUp);
    const double fit = std::min(port->width() / 600.0, port->height() / 400.0);
    ASSERT_GT(fit, 1.0);
    EXPECT_DOUBLE_EQ(wnd.m_Zoom, fit);
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    // Without Space the right button goes to the tool and the zoom stays.
    g_WheelZoom = 1;
    Wheel(view, at, 120);
    const double z = wnd.m_Zoom;
    ClickView(view, at, Qt::RightButton);
    EXPECT_DOUBLE_EQ(wnd.m_Zoom, z);
    dlg.done(QDialog::Rejected);
}

// A frame of 4 x 2 divisions: the locating tool, chosen from the settings,
// names the 12 marks and the 3 inner points without a mark in its prompt,
// takes all 15 and hands them over in grid order.
TEST_F(PhotoDialog, TheLocatingToolsPromptNamesTheMarksAndTheInnerPointsItAsksFor) {
    UseCameraFrame(4, 2);
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    QAbstractScrollArea* view = nullptr;
    COPRLocatingPointTool* tool = ShowLocatingTool(dlg, view);
    ASSERT_NE(tool, nullptr);
    COPRWnd& wnd = dlg.Window();
    EXPECT_EQ(dlg.StatusText().toStdString(), FormatResString(63403, {"0", "15", "12", "3"}));
    const double z = wnd.m_Zoom;
    std::vector<CPoint> grid;
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 4; ++j) grid.push_back({40 + 130 * j, 40 + 150 * i});
    // Clicked bottom row first: the order of the clicks does not matter.
    for (std::size_t k = 0; k < grid.size(); ++k) {
        const CPoint p = grid[grid.size() - 1 - k];
        ClickView(view, QPoint(static_cast<int>(std::ceil(p.x * z)), static_cast<int>(std::ceil(p.y * z))));
        if (k == 13) {
            EXPECT_EQ(dlg.StatusText().toStdString(), FormatResString(63403, {"14", "15", "12", "3"}));
        }
    }
    ASSERT_EQ(tool->m_Points.GetCount(), 15);
    EXPECT_EQ(dlg.StatusText().toStdString(), FormatResString(62307, {"15"}));
    ClickView(view, QPoint(10, 10), Qt::RightButton);
    EXPECT_EQ(g_PhotoOption7, 1);
    const std::vector<CPoint> handed = ListToVector(g_PhotoPoints);
    ASSERT_EQ(handed.size(), grid.size());
    for (std::size_t k = 0; k < grid.size(); ++k) {
        EXPECT_NEAR(handed[k].x, grid[k].x, 2) << k;
        EXPECT_NEAR(handed[k].y, grid[k].y, 2) << k;
    }
    dlg.done(QDialog::Rejected);
}

namespace {

// A 1000 x 750 mm frame of 4 x 4 divisions photographed square on and sharp
// at one pixel per millimetre (1100 x 850 pixels), its discs of the given
// size.
std::string FrameAtOnePixelPerMM(const CTempDir& dir, double markDiameter) {
    synth::Scene s = synth::CameraFrame(4, 4, false);
    s.pictureWidth = 1100;
    s.pictureHeight = 850;
    s.corners = {{0, 0}, {1100, 0}, {1100, 850}, {0, 850}};
    for (synth::Mark& k : s.marks) k.diameter = markDiameter;
    s.blur = s.noise = s.lightFall = 0;  // the marks as drawn, not made smaller by a blur
    const std::string path = dir.Path("frame" + std::to_string(static_cast<int>(markDiameter * 10)) + ".png");
    EXPECT_TRUE(SavePicture(path, synth::Render(s), nullptr, PICTURE_PNG, 0));
    return path;
}

// Clicks the picture's ground as a user does and waits for the run to end.
void ClickGroundAndWait(CPhotoRecognizeDlg& dlg, QAbstractScrollArea* view, CPoint ground) {
    COPRWnd& wnd = dlg.Window();
    const double z = wnd.m_Zoom;
    ClickView(view, QPoint(static_cast<int>(std::ceil(ground.x * z)), static_cast<int>(std::ceil(ground.y * z))));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    QCoreApplication::processEvents();
    while ((wnd.m_bRecognising || wnd.m_bRecogniseRequest) && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    QCoreApplication::processEvents();
}

}  // namespace

// A frame photographed from so far that its marks are too small to trace is
// "not found", and the message says how large a mark must be in this picture
// and on the board; marks of that least size are found.
TEST_F(PhotoDialog, AFrameWithMarksTooSmallToFindSaysHowLargeAMarkMustBe) {
    UseCameraFrame(4, 4);
    g_PhotoValue1 = 1000;
    g_PhotoValue2 = 750;
    const std::string sizes =
        FormatResString(63404, {"1100", "850", "6", "85", "1000", "750", "1.10", "5.5"});
    for (const double diameter : {5.0, 6.0}) {
        SCOPED_TRACE(diameter);
        reporter.Clear();
        const std::string file = FrameAtOnePixelPerMM(dir, diameter);
        CPhotoRecognizeDlg dlg(nullptr, nullptr);
        QAbstractScrollArea* view = ShowPicture(dlg, file.substr(file.rfind('/') + 1));
        ASSERT_NE(view, nullptr);
        ClickGroundAndWait(dlg, view, CPoint(20, 20));
        ASSERT_EQ(reporter.Count(), 1u);
        const std::string said = reporter.Last().text;
        if (diameter < 6) {
            EXPECT_EQ(said, LoadResString(62300) + "\n" + sizes);
        } else {
            EXPECT_EQ(said, LoadResString(62301));  // found: the frame holds no piece
        }
        dlg.done(QDialog::Rejected);
    }
}

namespace {

// Whether a pixel within one of (x, y) of the view shows the colour.
bool ShowsColourNear(const QImage& image, int x, int y, COLORREF colour) {
    const QColor want(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixelColor(x + dx, y + dy).rgb() == want.rgb()) return true;
    return false;
}

}  // namespace

// A recognised piece as the view paints it: its grain line with an arrow head
// at each end (a sixth of the line, 45 degrees off it) and its inner contours
// with a mark on every vertex, as its outline has.
TEST_F(PhotoDialog, TheViewShowsTheGrainLinesArrowsAndTheInnerContoursVertices) {
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    QAbstractScrollArea* view = ShowScanTracedByHand(dlg, "scan.png");
    ASSERT_NE(view, nullptr);
    COPRWnd& wnd = dlg.Window();
    ASSERT_DOUBLE_EQ(wnd.m_Zoom, 1.0);
    {
        std::lock_guard<std::recursive_mutex> lock(wnd.m_DataLock);
        wnd.m_bShowPicture = 0;
        COPRVertexList outline;
        for (const CPoint& p : {CPoint(50, 50), CPoint(550, 50), CPoint(550, 350), CPoint(50, 350)}) {
            COPRVertex v;
            v.x = p.x, v.y = p.y, v.fixed = 1;
            outline.AddTail(v);
        }
        wnd.m_OutlineVertices.Add(outline);
        CPointList polyline;
        BuildPolyline(outline, true, polyline);
        wnd.m_Outlines.Add(polyline);
        wnd.m_GrainLines.Add(CPointList{CPoint(100, 200), CPoint(400, 200)});
        COPRVertexList contour;
        for (const CPoint& p : {CPoint(300, 100), CPoint(350, 100), CPoint(350, 150), CPoint(300, 150)}) {
            COPRVertex v;
            v.x = p.x, v.y = p.y, v.fixed = 0;
            contour.AddTail(v);
        }
        BuildPolyline(contour, true, polyline);
        wnd.m_InnerContourVertices.SetSize(1);
        wnd.m_InnerContourVertices[0].Add(contour);
        wnd.m_InnerContours.SetSize(1);
        wnd.m_InnerContours[0].Add(polyline);
    }
    const int sx = view->horizontalScrollBar()->value(), sy = view->verticalScrollBar()->value();
    const QImage image = view->viewport()->grab().toImage();
    // The heads' strokes end 50 pixels from each end, turned 45 degrees: a
    // point halfway along each of the four strokes.
    for (const QPoint& p : {QPoint(118, 182), QPoint(118, 218), QPoint(382, 182), QPoint(382, 218)})
        EXPECT_TRUE(ShowsColourNear(image, p.x() - sx, p.y() - sy, g_MarkColor4)) << p.x() << "," << p.y();
    // The contour's corner mark reaches beyond the corner, where its lines do not.
    EXPECT_TRUE(ShowsColourNear(image, 297 - sx, 97 - sy, g_MarkColor4));
    EXPECT_TRUE(ShowsColourNear(image, 353 - sx, 153 - sy, g_MarkColor4));
    // Off the line and its heads the view stays white.
    EXPECT_FALSE(ShowsColourNear(image, 250 - sx, 180 - sy, g_MarkColor4));
    dlg.done(QDialog::Rejected);
}

// "隐藏底图" hides the picture under the traced lines and shows it again; a
// picture brought up next shows, and the box says so rather than claiming
// it hidden.
TEST_F(PhotoDialog, TheHidePictureBoxHidesThePictureAndFollowsTheNextOne) {
    ASSERT_TRUE(SavePicture(dir.Path("next.png"), CPixelImage(600, 400, RGB(240, 235, 225)), nullptr, PICTURE_PNG, 0));
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    QAbstractScrollArea* view = ShowScanTracedByHand(dlg, "scan.png");
    ASSERT_NE(view, nullptr);
    QCheckBox* hide = nullptr;
    for (QCheckBox* box : dlg.findChildren<QCheckBox*>())
        if (box->text() == LoadResQString(58707)) hide = box;
    ASSERT_NE(hide, nullptr);
    ASSERT_TRUE(hide->isVisible());
    const auto centre = [&] {
        const QImage image = view->viewport()->grab().toImage();
        return image.pixelColor(image.width() / 4, image.height() / 4);
    };
    EXPECT_EQ(centre(), QColor(240, 235, 225));
    hide->click();
    EXPECT_EQ(dlg.Window().m_bShowPicture, 0);
    EXPECT_EQ(centre(), QColor(Qt::white));
    hide->click();
    EXPECT_EQ(centre(), QColor(240, 235, 225));
    hide->click();
    ASSERT_TRUE(hide->isChecked());
    dlg.OpenPictureFiles({dir.Path("next.png")});
    ASSERT_TRUE(WaitForPictures(dlg, 2));
    EXPECT_EQ(dlg.Window().m_bShowPicture, 1);
    EXPECT_FALSE(hide->isChecked());
    EXPECT_EQ(centre(), QColor(240, 235, 225));
    dlg.done(QDialog::Rejected);
}

namespace {

QCheckBox* BoxNamed(CPhotoRecognizeDlg& dlg, UINT text) {
    for (QCheckBox* box : dlg.findChildren<QCheckBox*>())
        if (box->text() == LoadResQString(text)) return box;
    return nullptr;
}

}  // namespace

// "手动识别" is fixed once the first piece of a scan stands; the next picture
// and the settings' OK offer it again.
TEST_F(PhotoDialog, TheManualBoxComesBackWithTheNextPictureAndTheSettings) {
    ASSERT_TRUE(SavePicture(dir.Path("next.png"), CPixelImage(600, 400, RGB(240, 235, 225)), nullptr, PICTURE_PNG, 0));
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    QAbstractScrollArea* view = ShowScanTracedByHand(dlg, "scan.png");
    ASSERT_NE(view, nullptr);
    QCheckBox* manual = BoxNamed(dlg, 58705);
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(manual->isVisible());
    EXPECT_TRUE(manual->isEnabled());
    const auto traceBorder = [&] {
        COPRWnd& wnd = dlg.Window();
        ASSERT_EQ(wnd.m_pCurrentTool, wnd.GetTool(OPR_TOOL_BORDER));
        for (const CPoint& p : {CPoint(50, 50), CPoint(350, 50), CPoint(350, 300), CPoint(50, 300)}) {
            wnd.m_pCurrentTool->OnMouseMove(kOprShift, p.x, p.y);
            wnd.m_pCurrentTool->OnLButtonDown(kOprShift, p.x, p.y);
        }
        wnd.m_pCurrentTool->OnRButtonDown(0, 50, 300);
        QCoreApplication::processEvents();
        ASSERT_EQ(wnd.m_OutlineVertices.GetSize(), 1);
    };
    traceBorder();
    EXPECT_FALSE(manual->isEnabled());
    dlg.OpenPictureFiles({dir.Path("next.png")});
    ASSERT_TRUE(WaitForPictures(dlg, 2));
    EXPECT_TRUE(manual->isEnabled());
    traceBorder();
    EXPECT_FALSE(manual->isEnabled());
    // The settings confirmed unchanged set the scanner's tools up again.
    ConfirmTheSettings(dlg);
    EXPECT_TRUE(manual->isEnabled());
    dlg.done(QDialog::Rejected);
}

// A scanned structure drawing whose lines were saved comes back with them,
// ready to be edited: the line tool is current, "手动识别" is fixed and the
// ground's click is not offered.
TEST_F(PhotoDialog, AStructureDrawingWithSavedLinesOpensReadyToEditThem) {
    g_PhotoOption1 = 0;
    g_PhotoOption2 = 0;
    {
        COPRWnd saved;
        COPRVertexList line;
        for (const CPoint& p : {CPoint(50, 50), CPoint(300, 60), CPoint(500, 300)}) {
            COPRVertex v;
            v.x = p.x, v.y = p.y, v.fixed = 1;
            line.AddTail(v);
        }
        saved.m_LineVertices.Add(line);
        ASSERT_EQ(saved.SaveOprFile(dir.Path("scan.png")), 1);
    }
    CPhotoRecognizeDlg dlg(nullptr, nullptr);
    ASSERT_NE(ShowPicture(dlg, "scan.png"), nullptr);
    COPRWnd& wnd = dlg.Window();
    EXPECT_EQ(wnd.m_LineVertices.GetSize(), 1);
    EXPECT_EQ(wnd.m_pCurrentTool, wnd.GetTool(OPR_TOOL_MODIFY_LINE));
    EXPECT_TRUE(dlg.IsButtonChecked(ID_PHOTO_MODIFY_LINE));
    EXPECT_TRUE(dlg.IsButtonEnabled(ID_PHOTO_MODIFY_LINE));
    EXPECT_FALSE(dlg.IsButtonChecked(ID_PHOTO_AUTO_RECOGNISE));
    QCheckBox* manual = BoxNamed(dlg, 58705);
    ASSERT_NE(manual, nullptr);
    EXPECT_FALSE(manual->isEnabled());
    dlg.done(QDialog::Rejected);
}
