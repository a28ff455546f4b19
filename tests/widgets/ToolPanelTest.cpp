// The floating tool panel: rows of about the square root of the list's
// length, commands without a button skipped, a click closing the panel and
// running its command, Esc closing it.
#include "widgets/ToolPanel.h"

#include "common/QtTestApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds real panels from command lists and compares their geometry, then drives one through
// showing, clicking, rebuilding and Esc. A panel takes three callbacks: one accepts or refuses an
// id, one supplies its tooltip text and one receives the clicked id. Build must succeed before
// ShowAt can put the panel on screen. Both tests need the Qt application to exist before they
// create a widget.
TEST(ToolPanelTest, LaysOutRowsOfTheSquareRootAndSkipsOtherCommands) {
    EnsureQtApplication();
    struct Case {
        const char* name;
        std::vector<UINT> commands;
        int columns, width, height;
        std::vector<QPoint> buttons;  // top-left corners
    };
    // Sizes are 12 + 35 * columns by 12 + 30 * rows. Ten commands give 3 columns and 4 rows, so
    // 117 x 132. Refused ids still count towards the size: {1, 99, 2, 99} gives 2 x 2, hence 82 x
    // 72, though its two buttons fill only the first row.
    const Case cases[] = {
        {"five: 2 x 3", {1, 2, 3, 4, 5}, 2, 82, 102, {{6, 6}, {41, 6}, {6, 36}, {41, 36}, {6, 66}}},
        {"ten: 3 x 4", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3, 117, 132,
         {{6, 6}, {41, 6}, {76, 6}, {6, 36}, {41, 36}, {76, 36}, {6, 66}, {41, 66}, {76, 66}, {6, 96}}},
        {"one", {7}, 1, 47, 42, {{6, 6}}},
        {"refused commands take no place", {1, 99, 2, 99}, 2, 82, 72, {{6, 6}, {41, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CToolPanel panel([](UINT id) { return id != 99; }, [](UINT id) { return "t" + std::to_string(id); }, nullptr);
        ASSERT_TRUE(panel.Build(c.commands));
        EXPECT_EQ(panel.GetColumns(), c.columns);
        EXPECT_EQ(panel.size(), QSize(c.width, c.height));
        // Stops here on a count mismatch, since the loop below indexes both lists.
        ASSERT_EQ(panel.GetButtons().size(), c.buttons.size());
        for (std::size_t k = 0; k < c.buttons.size(); ++k) {
            EXPECT_EQ(panel.GetButtons()[k]->geometry(), QRect(c.buttons[k], QSize(35, 30))) << k;
        }
        // Works because each case starts with an accepted id.
        EXPECT_EQ(panel.GetButtons()[0]->toolTip().toStdString(), "t" + std::to_string(c.commands[0]));
    }
    CToolPanel empty([](UINT) { return true; }, [](UINT) { return std::string(); }, nullptr);
    // With no commands Build returns false, and a later ShowAt must leave the panel hidden.
    EXPECT_FALSE(empty.Build({}));
    empty.ShowAt(QPoint(10, 10));
    EXPECT_FALSE(empty.isVisible());
}

TEST(ToolPanelTest, AClickRunsTheCommandAndEscCloses) {
    EnsureQtApplication();
    // Declared before the panel, so the captured reference outlives the callback.
    std::vector<UINT> ran;
    CToolPanel panel([](UINT) { return true; }, [](UINT) { return std::string("x"); },
                     [&ran](UINT id) { ran.push_back(id); });
    ASSERT_TRUE(panel.Build({24220, 24221, 24192, 24217}));
    panel.ShowAt(QPoint(200, 150));
    EXPECT_TRUE(panel.isVisible());
    // The offscreen platform gives every window a 2-pixel frame margin.
    EXPECT_LE((panel.pos() - QPoint(200, 150)).manhattanLength(), 4);
    // click() emits synchronously, so both results can be checked at once; index 2 is 24192.
    panel.GetButtons()[2]->click();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(ran, std::vector<UINT>{24192});
    // A rebuild replaces the buttons.
    ASSERT_TRUE(panel.Build({24220}));
    EXPECT_EQ(panel.GetButtons().size(), 1u);
    panel.ShowAt(QPoint(0, 0));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the panel, so the test doesn't depend on keyboard focus.
    QApplication::sendEvent(&panel, &esc);
    EXPECT_FALSE(panel.isVisible());
    // Still the one earlier click: Esc closes without running a command.
    EXPECT_EQ(ran.size(), 1u);
}

}  // namespace
