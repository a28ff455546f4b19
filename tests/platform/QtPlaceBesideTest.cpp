// The Qt mover of a window beside a point: the window's frame goes where the
// placement says, its size stays.
#include "platform/QtPlaceBeside.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace {

TEST(QtPlaceBesideTest, MovesTheWindowAndKeepsItsSize) {
    QWidget window;
    window.resize(200, 100);
    window.show();
    const QSize frame = window.frameGeometry().size();
    const CRect bounds(0, 0, 1000, 800);
    PlaceWindowBeside(&window, CPoint(900, 700), bounds, 10);
    const CPoint expected = PlaceWindowBeside(CSize(frame.width(), frame.height()), CPoint(900, 700), bounds, 10);
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(expected.x, expected.y));
    EXPECT_EQ(window.size(), QSize(200, 100));

    PlaceWindowBeside(&window, CPoint(100, 100), bounds, 10);
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(110, 110));
    PlaceWindowBeside(nullptr, CPoint(100, 100), bounds, 10);  // nothing to move
}

}  // namespace
