// The toolbar pictures, the fly-out toolbar and its group popups: the corner
// mark and the greyed picture, the side a popup opens on for every docking
// edge and floating place with its order, wrap and anchor, the swap between
// groups, a pick, leaving and deactivation, and the demonstration mode.
#include "widgets/FlyoutToolBar.h"
#include "widgets/HelpVideo.h"
#include "widgets/ToolGroupPopup.h"
#include "widgets/ToolImages.h"
#include "widgets/ToolPictures.h"
#include "settings/ToolCommandBitmaps.h"

#include "common/QtTestApp.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QImage>
#include <QMouseEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QToolTip>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

#include <map>
#include <memory>

namespace {

TEST(ToolImagesTest, CornerMarkDisabledPictureAndMask) {
    EnsureQtApplication();
    QImage image(kToolImageWidth, kToolImageHeight, QImage::Format_ARGB32);
    image.fill(qRgb(10, 20, 30));
    const QImage marked = MarkGroupCorner(image, kGroupCornerMark);
    const QRgb mark = 0xFF332579u;
    // 4, 3, 2 and 1 pixels from the bottom row up, at the right edge.
    for (int row = 0; row < 5; ++row) {
        const int y = kToolImageHeight - 1 - row;
        for (int k = 0; k < 5; ++k) {
            const int x = kToolImageWidth - 1 - k;
            SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
            EXPECT_EQ(marked.pixel(x, y) == mark, k < 4 - row);
        }
    }
    EXPECT_EQ(marked.pixel(0, kToolImageHeight - 1), qRgb(10, 20, 30));

    image.setPixel(5, 0, 0);  // a transparent pixel stays transparent
    const QImage grey = MakeDisabledIcon(image, qRgb(212, 208, 200));
    const QRgb keep = qRgb(10, 20, 30), take = qRgb(212, 208, 200);
    // Row 0 is 0x55 (the leftmost pixel clear), row 1 0xAA, every 8 pixels.
    const struct { int x, y; QRgb want; } cells[] = {
        {0, 0, take}, {1, 0, keep}, {2, 0, take}, {7, 0, keep}, {8, 0, take}, {0, 1, keep}, {1, 1, take},
        {9, 1, take}, {0, 2, take}, {3, 3, take}, {4, 3, keep}};
    for (const auto& c : cells) EXPECT_EQ(grey.pixel(c.x, c.y), c.want) << c.x << "," << c.y;
    EXPECT_EQ(qAlpha(grey.pixel(5, 0)), 0);

    QImage masked(2, 1, QImage::Format_RGB32);
    masked.setPixel(0, 0, RgbOfColorRef(kToolImageMask));
    masked.setPixel(1, 0, qRgb(238, 235, 224));
    const QImage out = ApplyImageMask(masked, kToolImageMask);
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(out.pixel(1, 0)), 255);
}

// Every picture of the tool and quick entries (the embedded boxes' 627
// aside) is a drawing of its own: something is drawn, the corners keep the
// mask colour, and no two pictures are alike. An id without a drawing still
// gets its lettered tile.
TEST(ToolImagesTest, EveryButtonHasADrawingOfItsOwn) {
    EnsureQtApplication();
    const QRgb mask = RgbOfColorRef(kToolImageMask);
    std::map<QByteArray, UINT> seen;
    for (const CCommandBitmap& entry : g_ToolCommandBitmaps) {
        if (entry.m_nBitmap == 627) continue;
        SCOPED_TRACE(entry.m_nBitmap);
        const QImage image = DrawToolBitmap(entry.m_nBitmap, QString());
        const QImage tile = DrawToolBitmap(entry.m_nBitmap + 100000, QString());
        EXPECT_NE(image, tile) << "no drawing";
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) drawn += (image.pixel(x, y) & 0xFFFFFFu) != (mask & 0xFFFFFFu);
        EXPECT_GT(drawn, 20);
        for (const QPoint& corner : {QPoint(0, 0), QPoint(27, 0), QPoint(0, 23), QPoint(27, 23)})
            EXPECT_EQ(image.pixel(corner) & 0xFFFFFFu, mask & 0xFFFFFFu);
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
        const auto [at, fresh] = seen.emplace(bytes, entry.m_nBitmap);
        if (!fresh && at->second != entry.m_nBitmap) ADD_FAILURE() << "same picture as " << at->second;
    }
    EXPECT_NE(DrawToolBitmap(627, QStringLiteral("Q")), DrawToolBitmap(627, QString()));
}

// A strip bitmap's pictures (the photo tool bar's 897, sixteen of them)
// are drawings of their own: drawn, the corners the mask, no two alike; a
// place past the strip gets the lettered tile.
TEST(ToolImagesTest, EveryPictureOfAStripIsADrawingOfItsOwn) {
    EnsureQtApplication();
    const QRgb mask = RgbOfColorRef(kToolImageMask) & 0xFFFFFFu;
    ASSERT_EQ(ToolStripLength(897), 16);
    EXPECT_EQ(ToolStripLength(898), 0);
    std::set<QByteArray> seen;
    for (int place = 0; place < 16; ++place) {
        SCOPED_TRACE(place);
        const QImage image = DrawToolStripBitmap(897, place, QStringLiteral("Q"));
        EXPECT_NE(image, DrawToolStripBitmap(1000897, place, QStringLiteral("Q"))) << "no drawing";
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) drawn += (image.pixel(x, y) & 0xFFFFFFu) != mask;
        EXPECT_GT(drawn, 20);
        for (const QPoint& corner : {QPoint(0, 0), QPoint(27, 0), QPoint(0, 23), QPoint(27, 23)})
            EXPECT_EQ(image.pixel(corner) & 0xFFFFFFu, mask);
        EXPECT_TRUE(seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())))
                        .second)
            << "same picture as an earlier place";
    }
    EXPECT_EQ(DrawToolStripBitmap(897, 16, QStringLiteral("Q")), DrawToolBitmap(897 + 16, QStringLiteral("Q")));
}

// A main window with a fly-out bar of three groups: {24221, 2, 3}, {4}, {5, 6}.
class FlyoutTest : public ::testing::Test {
protected:
    FlyoutTest() {
        EnsureQtApplication();
        m_window.resize(800, 600);
        m_window.setCentralWidget(new QWidget);
        m_pBar = new CFlyoutToolBar(
            QStringLiteral("bar"), [this](UINT id) { return Action(id); }, [](UINT) { return QIcon(); }, &m_window);
        const std::vector<std::vector<UINT>> groups = {{24221, 2, 3}, {4}, {5, 6}};
        std::vector<UINT> commands;
        for (std::size_t g = 0; g < groups.size(); ++g)
            for (UINT id : groups[g]) {
                m_pBar->AddToGroup(int(g), id);
                commands.push_back(id);
            }
        m_pBar->SetCommands(commands);
        m_pBar->BuildGroups();
    }
    ~FlyoutTest() override { g_DemoMode = 0; }

    QAction* Action(UINT id) {
        auto& action = m_actions[id];
        if (!action) {
            action = std::make_unique<QAction>(QStringLiteral("t%1").arg(id));
            action->setData(id);
            QObject::connect(action.get(), &QAction::triggered, [this, id] { m_triggered.push_back(id); });
        }
        return action.get();
    }
    void Dock(Qt::ToolBarArea area) {
        m_window.addToolBar(area, m_pBar);
        m_window.show();
        QApplication::processEvents();
    }
    std::vector<UINT> PopupCommands(CToolGroupPopup* popup) {
        std::vector<UINT> ids;
        for (int i = 0; i < popup->Bar().GetButtonCount(); ++i) ids.push_back(popup->Bar().ButtonCommand(i));
        return ids;
    }
    // The screen rectangle of a popup's button.
    static QRect ScreenRect(CToolGroupPopup* popup, int i) {
        const QRect r = popup->Bar().ButtonRect(i);
        return QRect(popup->pos() + popup->Bar().pos() + r.topLeft(), r.size());
    }

    QMainWindow m_window;
    CFlyoutToolBar* m_pBar;
    std::map<UINT, std::unique_ptr<QAction>> m_actions;
    std::vector<UINT> m_triggered;
};

// Every left-button release over the strip hands the keys back to the work
// area, whether or not a command ran; the right button does not.
TEST_F(FlyoutTest, EveryLeftReleaseOverTheStripGivesTheKeysBack) {
    int handed = 0;
    CToolGroupPopupBar::SetAfterCommandHandler([&handed] { ++handed; });
    Dock(Qt::TopToolBarArea);
    m_pBar->m_nCurCommand = 5;
    m_pBar->ShowFlyout();
    CToolGroupPopup* popup = m_pBar->GetPopup(2);
    ASSERT_TRUE(popup && popup->isVisible());
    Action(6)->setEnabled(false);
    CToolGroupPopupBar& bar = popup->Bar();
    const auto click = [&bar](QPoint at, Qt::MouseButton button) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(at), bar.mapToGlobal(QPointF(at)), button,
                              type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&bar, &event);
        }
    };
    click(bar.ButtonRect(1).center(), Qt::LeftButton);  // the disabled tool
    EXPECT_EQ(handed, 1);
    EXPECT_TRUE(m_triggered.empty());
    click(bar.ButtonRect(1).center(), Qt::RightButton);
    EXPECT_EQ(handed, 1);
    click(bar.ButtonRect(0).center(), Qt::LeftButton);  // a command runs: handed at least once
    EXPECT_GE(handed, 2);
    EXPECT_EQ(m_triggered, std::vector<UINT>({5}));
    CToolGroupPopupBar::SetAfterCommandHandler(nullptr);
}

// The pointer comes to rest on a group's button: the strip opens over it
// and no move follows. The tool under the pointer still shows hot and, after
// the wait a tip keeps, its tip, as after a move onto it.
TEST_F(FlyoutTest, AStripOpenedUnderTheRestingPointerShowsTheTipThere) {
    Dock(Qt::LeftToolBarArea);
    Action(5)->setToolTip(QStringLiteral("Slash"));
    Action(6)->setToolTip(QStringLiteral("Arc Spread"));
    QToolButton* button = m_pBar->ButtonAt(2);
    ASSERT_NE(button, nullptr);
    const QPoint rest = button->mapToGlobal(button->rect().center());
    QCursor::setPos(rest);
    QToolTip::hideText();
    QEnterEvent enter(QPointF(button->rect().center()), QPointF(button->rect().center()), QPointF(rest));
    QApplication::sendEvent(button, &enter);
    CToolGroupPopup* popup = m_pBar->GetPopup(2);
    ASSERT_TRUE(popup && popup->isVisible());
    ASSERT_TRUE(ScreenRect(popup, 0).contains(rest)) << "the first tool lies on the button";
    QElapsedTimer waited;
    waited.start();
    while (!QToolTip::isVisible() && waited.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Slash"));
    QToolTip::hideText();
    popup->hide();
}

TEST_F(FlyoutTest, GroupsCollapseToTheirFirstTool) {
    EXPECT_EQ(m_pBar->GetButtonCount(), 3);
    EXPECT_EQ(m_pBar->FindGroup(5), 2);
    EXPECT_EQ(m_pBar->FindGroup(9), -1);
    EXPECT_TRUE(m_pBar->IsGroupHead(24221));
    EXPECT_FALSE(m_pBar->IsGroupHead(2));
    EXPECT_FALSE(m_pBar->IsGroupHead(4));  // a group of one has no fly-out
    EXPECT_EQ(m_pBar->FindButton(6), 5);
    EXPECT_EQ(m_pBar->ButtonAt(2)->defaultAction(), Action(5));
}

TEST_F(FlyoutTest, DockedPopupsOpenAwayFromTheEdgeWithTheFirstToolOnThePressedButton) {
    const struct {
        Qt::ToolBarArea area;
        int side;
        std::vector<UINT> order;
        bool column;
        bool anchorLast;
    } cases[] = {
        {Qt::TopToolBarArea, kPopupColumnDown, {24221, 2, 3}, true, false},
        {Qt::BottomToolBarArea, kPopupColumnUp, {3, 2, 24221}, true, true},
        {Qt::LeftToolBarArea, kPopupRowRight, {24221, 2, 3}, false, false},
        {Qt::RightToolBarArea, kPopupRowLeft, {3, 2, 24221}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.area));
        Dock(c.area);
        EXPECT_EQ(m_pBar->OpeningSide(), c.side);
        m_pBar->m_nCurCommand = 24221;
        m_pBar->ShowFlyout();
        CToolGroupPopup* popup = m_pBar->GetPopup(0);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->GetSide(), c.side);
        EXPECT_EQ(PopupCommands(popup), c.order);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(popup->Bar().IsWrap(i), c.column);
        const QSize strip = popup->Bar().LayoutSize();
        EXPECT_EQ(strip, c.column ? QSize(35, 90) : QSize(105, 30));
        EXPECT_EQ(popup->size(), strip + (c.column ? QSize(12, 0) : QSize(6, 6)));
        QAbstractButton* pressed = m_pBar->ButtonAt(0);
        const QRect target(pressed->mapToGlobal(QPoint(0, 0)), pressed->size());
        const QRect anchor = ScreenRect(popup, c.anchorLast ? 2 : 0);
        if (c.anchorLast) EXPECT_EQ(anchor.bottomRight(), target.bottomRight());
        else EXPECT_EQ(anchor.topLeft(), target.topLeft());
        popup->hide();
    }
}

// The thin frame is two edges deep: shadow over light on the outside, light
// over shadow one pixel in, as a raised button's edge.
TEST_F(FlyoutTest, ThePopupsFrameHasItsOuterAndItsInnerEdge) {
    Dock(Qt::LeftToolBarArea);
    m_pBar->m_nCurCommand = 24221;
    m_pBar->ShowFlyout();
    CToolGroupPopup* popup = m_pBar->GetPopup(0);
    ASSERT_TRUE(popup && popup->isVisible());
    const QImage image = popup->grab().toImage();
    const QRgb dark = popup->palette().color(QPalette::Dark).rgb(), light = popup->palette().color(QPalette::Light).rgb();
    ASSERT_NE(dark, light);
    const int r = image.width() - 1, b = image.height() - 1;
    const struct {
        QPoint at;
        QRgb colour;
    } cases[] = {
        {{0, 0}, dark},         {{r / 2, 0}, dark},     {{0, b / 2}, dark},     {{r, b}, light},
        {{r / 2, b}, light},    {{r, b / 2}, light},    {{1, 1}, light},        {{r / 2, 1}, light},
        {{1, b / 2}, light},    {{r - 1, b - 1}, dark}, {{r / 2, b - 1}, dark}, {{r - 1, b / 2}, dark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(image.pixel(c.at) | 0xFF000000u, c.colour | 0xFF000000u);
    }
}

// In demonstration mode the pointer over the popup, its strip and its frame
// alike, is the demonstration cursor; out of it, the arrow.
TEST_F(FlyoutTest, DemonstrationModeShowsItsCursorOverThePopup) {
    Dock(Qt::TopToolBarArea);
    const auto move = [](QWidget* w, const QPoint& at) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    const QImage demo = DemoCursor().pixmap().toImage();
    ASSERT_FALSE(demo.isNull());
    const auto showsDemo = [&demo](const QWidget* w) {
        return w->cursor().shape() == Qt::BitmapCursor && w->cursor().pixmap().toImage() == demo;
    };
    g_DemoMode = 1;
    m_pBar->m_nCurCommand = 24221;
    m_pBar->ShowFlyout();
    CToolGroupPopup* popup = m_pBar->GetPopup(0);
    ASSERT_TRUE(popup && popup->isVisible());
    // Shown in the mode: the cursor is there before the pointer moves.
    EXPECT_TRUE(showsDemo(popup));
    EXPECT_TRUE(showsDemo(&popup->Bar()));
    // The mode switched off while the popup is open: the next move shows the arrow.
    g_DemoMode = 0;
    move(&popup->Bar(), popup->Bar().ButtonRect(1).center());
    move(popup, QPoint(1, 1));
    EXPECT_EQ(popup->Bar().cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(popup->cursor().shape(), Qt::ArrowCursor);
    // And on again: the demonstration cursor at the next move.
    g_DemoMode = 1;
    move(&popup->Bar(), popup->Bar().ButtonRect(0).center());
    move(popup, QPoint(1, 1));
    EXPECT_TRUE(showsDemo(&popup->Bar()));
    EXPECT_TRUE(showsDemo(popup));
    EXPECT_TRUE(m_triggered.empty());
}

TEST_F(FlyoutTest, FloatingBarsOpenByShapeAndHalf) {
    Dock(Qt::TopToolBarArea);
    const QPoint origin = m_window.mapToGlobal(QPoint(0, 0));
    const struct {
        Qt::Orientation orientation;
        QPoint at;  // in the window
        int side;
    } cases[] = {
        {Qt::Horizontal, {100, 50}, kPopupColumnDown},
        {Qt::Horizontal, {100, 450}, kPopupColumnUp},
        {Qt::Vertical, {600, 100}, kPopupRowLeft},
        {Qt::Vertical, {50, 100}, kPopupRowRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        m_pBar->setOrientation(c.orientation);
        m_pBar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        m_pBar->adjustSize();
        m_pBar->move(origin + c.at);
        m_pBar->show();
        QApplication::processEvents();
        ASSERT_TRUE(m_pBar->isFloating());
        EXPECT_EQ(m_pBar->OpeningSide(), c.side);
    }
}

TEST_F(FlyoutTest, OneToolOpensNothingAnotherGroupSwapsAPickRunsLeavingAndDeactivationHide) {
    Dock(Qt::TopToolBarArea);
    m_pBar->m_nCurCommand = 4;
    m_pBar->ShowFlyout();
    EXPECT_EQ(m_pBar->GetPopup(1), nullptr);

    m_pBar->m_nCurCommand = 24221;
    m_pBar->ShowFlyout();
    CToolGroupPopup* first = m_pBar->GetPopup(0);
    ASSERT_TRUE(first && first->isVisible());
    m_pBar->m_nCurCommand = 5;
    m_pBar->ShowFlyout();
    CToolGroupPopup* third = m_pBar->GetPopup(2);
    ASSERT_TRUE(third && third->isVisible());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(m_pBar->m_nOpenGroup, 2);

    // A pick runs the tool's command and hides the popup; a disabled tool
    // runs nothing.
    Action(6)->setEnabled(false);
    third->Bar().Pressed(third->Bar().ButtonRect(1).center(), Qt::LeftButton);
    EXPECT_TRUE(m_triggered.empty());
    third->Bar().Pressed(third->Bar().ButtonRect(0).center(), Qt::LeftButton);
    EXPECT_EQ(m_triggered, std::vector<UINT>({5}));
    EXPECT_FALSE(third->isVisible());

    // The pointer leaving the strip: the bar forgets its button and hides it.
    m_pBar->ShowFlyout();
    ASSERT_TRUE(third->isVisible());
    third->Bar().PointerMoved(QPoint(-5, 10));
    EXPECT_FALSE(third->isVisible());
    EXPECT_EQ(m_pBar->m_nCurCommand, 0u);

    // Another window activated: hidden, and kept for the next time.
    m_pBar->m_nCurCommand = 24221;
    m_pBar->ShowFlyout();
    ASSERT_TRUE(first->isVisible());
    first->OnActivate(true);
    first->OnActivate(false);
    EXPECT_FALSE(first->isVisible());
    m_pBar->ShowFlyout();
    EXPECT_EQ(m_pBar->GetPopup(0), first);
}

// "Video/24221.exe" below the program folder, a script that leaves a mark.
class DemoModeTest : public FlyoutTest {
protected:
    DemoModeTest() {
        QDir(m_dir.path()).mkpath(QStringLiteral("Video"));
        m_strMark = m_dir.filePath(QStringLiteral("played"));
        QFile script(m_dir.filePath(QStringLiteral("Video/24221.exe")));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$#\" >> '%1'\n").arg(m_strMark).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetHelpVideoFolder(m_dir.path().toStdString() + "/");
    }
    ~DemoModeTest() override { SetHelpVideoFolder(std::string()); }
    // The lines the script wrote (each the number of its arguments), waiting
    // for the expected count; the test's timeout bounds a hang.
    QStringList Plays(int expected) {
        QStringList lines;
        while (true) {
            QFile mark(m_strMark);
            if (mark.open(QIODevice::ReadOnly)) lines = QString::fromUtf8(mark.readAll()).split('\n', Qt::SkipEmptyParts);
            if (lines.size() >= expected) return lines;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    QTemporaryDir m_dir;
    QString m_strMark;
};

TEST_F(DemoModeTest, APressStartsTheVideoFromABarAPopupAndADisabledButton) {
    Dock(Qt::TopToolBarArea);
    const auto press = [](QWidget* w) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    // Only a video that does not start is handed on.
    std::vector<std::pair<UINT, std::string>> missing;
    auto previous = SetMissingVideoHandler([&missing](UINT id, const std::string& path) { missing.emplace_back(id, path); });
    // From the bar: the mode ends, the command does not run.
    g_DemoMode = 1;
    press(m_pBar->ButtonAt(0));
    EXPECT_EQ(g_DemoMode, 0);
    EXPECT_EQ(Plays(1), QStringList({"0"}));
    // From a popup.
    m_pBar->m_nCurCommand = 24221;
    m_pBar->ShowFlyout();
    CToolGroupPopup* popup = m_pBar->GetPopup(0);
    g_DemoMode = 1;
    popup->Bar().Pressed(popup->Bar().ButtonRect(0).center(), Qt::LeftButton);
    EXPECT_EQ(g_DemoMode, 0);
    EXPECT_EQ(Plays(2).size(), 2);
    // A disabled button plays too.
    Action(24221)->setEnabled(false);
    ASSERT_FALSE(m_pBar->ButtonAt(0)->isEnabled());
    g_DemoMode = 1;
    press(m_pBar->ButtonAt(0));
    EXPECT_EQ(g_DemoMode, 0);
    EXPECT_EQ(Plays(3).size(), 3);
    EXPECT_TRUE(m_triggered.empty());
    EXPECT_TRUE(missing.empty());
    // A command without a video: the mode ends, nothing starts, the handler
    // hears which video is missing.
    g_DemoMode = 1;
    press(m_pBar->ButtonAt(2));
    EXPECT_EQ(g_DemoMode, 0);
    EXPECT_TRUE(m_triggered.empty());
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].first, m_pBar->GetGroup(2).front());
    EXPECT_EQ(missing[0].second, m_dir.path().toStdString() + "/Video/" + std::to_string(missing[0].first) + ".exe");
    SetMissingVideoHandler(std::move(previous));
}

}  // namespace
