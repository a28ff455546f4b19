// The sizable bar: its resize bands (the corner over both edges), the drag's
// 150-pixel limits with the point held back, and on the offscreen platform a
// floating bar dragged by its corner keeping the new size, a bar inside
// another window showing only the arrow and never resizing.
#include "sizes/ui/SizableBar.h"

#include "common/QtTestApp.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SizableBarRules, BandsByPointTheCornerWinning) {
    const CRect client(0, 0, 200, 100);
    struct Case {
        CPoint p;
        int band;
    };
    const std::vector<Case> cases = {
        {{100, 50}, SIZABLE_NONE},
        {{195, 50}, SIZABLE_RIGHT},  {{200, 1}, SIZABLE_RIGHT},   {{194, 50}, SIZABLE_NONE},
        {{197, 0}, SIZABLE_NONE},    {{197, 89}, SIZABLE_RIGHT},  {{197, 90}, SIZABLE_CORNER},
        {{100, 95}, SIZABLE_BOTTOM}, {{10, 99}, SIZABLE_BOTTOM},  {{9, 99}, SIZABLE_NONE},
        {{100, 100}, SIZABLE_NONE},  {{190, 95}, SIZABLE_CORNER}, {{189, 95}, SIZABLE_BOTTOM},
        {{199, 99}, SIZABLE_CORNER}, {{195, 94}, SIZABLE_CORNER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(SizableBarBand(client, c.p), c.band);
    }
}

TEST(SizableBarRules, DragsStopAtTheLeastExtentWithThePointHeldBack) {
    struct Case {
        int band;
        CPoint to;
        CRect track;
        CPoint last;
        bool accepted;
    };
    // The frame at (100, 50) 300 x 200; the press on its client point (290, 190).
    const CRect start(100, 50, 400, 250);
    const CPoint press(290, 190);
    const std::vector<Case> cases = {
        {SIZABLE_RIGHT, {340, 10}, {100, 50, 450, 250}, {340, 190}, false},  // Y is no part of it
        {SIZABLE_RIGHT, {250, 190}, {100, 50, 360, 250}, {250, 190}, true},
        {SIZABLE_RIGHT, {140, 190}, start, press, false},                     // 150 wide: refused
        {SIZABLE_RIGHT, {141, 190}, {100, 50, 251, 250}, {141, 190}, true},
        {SIZABLE_BOTTOM, {0, 141}, {100, 50, 400, 201}, {290, 141}, false},  // X is no part of it
        {SIZABLE_BOTTOM, {290, 140}, start, press, false},
        {SIZABLE_BOTTOM, {290, 90}, start, press, false},
        {SIZABLE_CORNER, {300, 200}, {100, 50, 410, 260}, {300, 200}, true},
        {SIZABLE_CORNER, {100, 200}, {100, 50, 400, 260}, {290, 200}, false},  // only the height moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.band << " to " << c.to.x << "," << c.to.y);
        CRect track = start;
        CPoint last = press;
        EXPECT_EQ(SizableDragStep(c.band, c.to, &track, &last), c.accepted);
        EXPECT_EQ(track, c.track);
        EXPECT_EQ(last, c.last);
    }
    // Far-off points do not overflow the edges.
    CRect track = start;
    CPoint last = press;
    SizableDragStep(SIZABLE_CORNER, CPoint(INT_MAX - 10, INT_MAX - 10), &track, &last);
    EXPECT_EQ(track, start);
}

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

TEST(SizableBarWidget, AFloatingBarKeepsTheDraggedSizeAndADockedOneNever) {
    EnsureQtApplication();
    CSizableBar bar(nullptr, Qt::Tool);
    bar.resize(bar.CalcDynamicLayout(CSize(300, 200)).cx, 200);
    bar.show();
    EXPECT_EQ(bar.GetKeptSize(), CSize(300, 200)) << "the template's size first";
    // Hovering the corner shows the diagonal cursor.
    Mouse(&bar, QEvent::MouseMove, QPoint(298, 198), Qt::NoButton);
    EXPECT_EQ(bar.cursor().shape(), Qt::SizeFDiagCursor);
    Mouse(&bar, QEvent::MouseButtonPress, QPoint(298, 198), Qt::LeftButton);
    EXPECT_EQ(bar.GetSizeMode(), SIZABLE_CORNER);
    Mouse(&bar, QEvent::MouseMove, QPoint(358, 248), Qt::LeftButton);
    // The tracking frame: the bar's window frame grown by the drag, four
    // pixels thick, in the focus rectangle's black and white pixels.
    QWidget* track = bar.GetTrackFrame();
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->isVisible());
    const QRect frame = bar.frameGeometry();
    EXPECT_EQ(track->geometry(), QRect(frame.topLeft(), frame.size() + QSize(60, 50)));
    const QRegion ring = track->mask();
    for (const QPoint& in : {QPoint(0, 0), QPoint(3, 3), QPoint(track->width() - 4, 10), QPoint(10, track->height() - 1)})
        EXPECT_TRUE(ring.contains(in)) << in.x() << "," << in.y();
    for (const QPoint& out : {QPoint(4, 4), QPoint(track->width() - 5, 10), QPoint(track->width() / 2, track->height() / 2)})
        EXPECT_FALSE(ring.contains(out)) << out.x() << "," << out.y();
    const QImage picture = track->grab().toImage();
    EXPECT_NE(picture.pixelColor(0, 0), picture.pixelColor(1, 0));
    EXPECT_EQ(picture.pixelColor(0, 0), picture.pixelColor(1, 1));
    for (const QPoint& p : {QPoint(0, 0), QPoint(1, 0)}) {
        const QColor c = picture.pixelColor(p);
        EXPECT_TRUE(c == QColor(Qt::black) || c == QColor(Qt::white)) << c.name().toStdString();
    }
    // Narrower than the limit: the width holds, the height follows.
    Mouse(&bar, QEvent::MouseMove, QPoint(100, 268), Qt::LeftButton);
    Mouse(&bar, QEvent::MouseButtonRelease, QPoint(100, 268), Qt::NoButton);
    EXPECT_EQ(bar.GetSizeMode(), SIZABLE_NONE);
    EXPECT_FALSE(track->isVisible());
    EXPECT_EQ(bar.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(bar.GetKeptSize(), CSize(360, 270));
    EXPECT_EQ(bar.size(), QSize(360, 270));
    EXPECT_EQ(bar.CalcDynamicLayout(CSize(300, 200)), CSize(360, 270)) << "later layouts keep the dragged size";

    // Inside another window the bar does not float: the arrow, no drag.
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* docked = new CSizableBar(&host, Qt::Widget);
    layout->addWidget(docked);
    host.resize(300, 200);
    host.show();
    const QPoint corner(docked->width() - 2, docked->height() - 2);
    Mouse(docked, QEvent::MouseMove, corner, Qt::NoButton);
    EXPECT_EQ(docked->cursor().shape(), Qt::ArrowCursor);
    Mouse(docked, QEvent::MouseButtonPress, corner, Qt::LeftButton);
    EXPECT_EQ(docked->GetSizeMode(), SIZABLE_NONE);
    EXPECT_EQ(docked->GetKeptSize(), CSize(0, 0));
}

}  // namespace
