// The point-grading bar's window driven from the keyboard as a user does: a
// click on a value cell, digits typed, then Enter. The typed value is written
// into the point on Enter (one undo entry), the click's edit replaces the
// cell's text, and Enter moves down to the next line that takes input but
// never wraps round from the last one; Escape drops what was typed.
#include "GradeBarFixture.h"

#include "common/GridKeyDrive.h"
#include "common/QtTestApp.h"
#include "sizes/GradeClipText.h"
#include "sizes/ui/GradeBar.h"
#include "sizes/ui/GradeBarWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class GradeBarWindowTest : public GradeBarTest {
protected:
    void SetUp() override {
        GradeBarTest::SetUp();
        EnsureQtApplication();
        // The typed signs as they stand.
        g_AutoGradeSign = 0;
        m_window = std::make_unique<CGradeBarWindow>(
            &m_bar,
            [this](UINT id) {
                m_commands.push_back(id);
                m_bar.OnCommand(id);
            },
            nullptr);
        m_window->show();
        m_tool.AddItem(ItemOf(m_piece, 3));
        m_bar.RefreshFromSelection(1);
        QApplication::processEvents();
    }
    void TearDown() override {
        m_window.reset();
        GradeBarTest::TearDown();
    }
    CGridWidget* Widget() const { return m_window->GetGridWidget(); }
    // Keys as the keyboard sends them: the edit's text as the click left it.
    static void Keys(QWidget* to, const std::vector<std::pair<Qt::Key, QString>>& keys) {
        for (const auto& [key, text] : keys) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(to, &press);
            QApplication::processEvents();
        }
    }
    CGridCellAddr Current() const {
        CGridCellAddr at;
        m_bar.GetGrid()->GetCurrentCell(&at.row, &at.col, &at.line);
        return at;
    }

    std::unique_ptr<CGradeBarWindow> m_window;
    std::vector<UINT> m_commands;  // what the window ran, in order
};

// S0 (line 0) and S2 (line 2) take input; the base size S1 (line 1) does not.
TEST_F(GradeBarWindowTest, EnterWritesTheTypedValueAndMovesDownWithoutWrapping) {
    CGDPPoint* p3 = P(m_piece, 3)->m_pPoint;
    struct Case {
        int col, line;
        const char* typed;
        Qt::Key key;
        CPoint s0, s2;        // the point's offsets after the key
        int pushes;           // undo entries so far
        CGridCellAddr then;   // the current cell after the key
        bool editing;         // an edit is open there
    };
    const std::vector<Case> cases = {
        // dX of S0: written on Enter, the edit goes on in S2's dX.
        {2, 0, "4", Qt::Key_Return, {400, -200}, {100, 200}, 1, {1, 2, 2}, true},
        // dX of S2, the last line: written, the edit ends there (no wrap to S0).
        {2, 2, "35", Qt::Key_Enter, {400, -200}, {3500, 200}, 2, {1, 2, 2}, false},
        // dY of S0 (shown Y points down): written in Y only.
        {3, 0, "5", Qt::Key_Return, {400, -500}, {3500, 200}, 3, {1, 3, 2}, true},
        // Escape drops what was typed: nothing written.
        {3, 2, "9", Qt::Key_Escape, {400, -500}, {3500, 200}, 3, {1, 3, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "/" << c.line << " " << c.typed);
        QLineEdit* edit = OpenCell(Widget(), 1, c.col, c.line);
        ASSERT_NE(edit, nullptr);
        // Typing replaces the cell's text, also where the window's
        // activation left the caret at the end of the text unselected.
        edit->deselect();
        edit->end(false);
        for (const char ch : std::string(c.typed)) Keys(edit, {{Qt::Key_unknown, QString(QChar(ch))}});
        EXPECT_EQ(m_bar.GetCellText(1, c.col, c.line), c.typed);
        Keys(edit, {{c.key, c.key == Qt::Key_Escape ? QString() : QStringLiteral("\r")}});
        EXPECT_EQ(Offset(p3, 0), c.s0);
        EXPECT_EQ(Offset(p3, 2), c.s2);
        EXPECT_EQ(m_doc.m_nPushes, c.pushes);
        if (c.key == Qt::Key_Escape) continue;
        EXPECT_EQ(Current(), c.then);
        EXPECT_EQ(m_bar.GetGrid()->IsEditing() != 0, c.editing);
    }
}

// The bar's keys run its commands wherever the focus is in the bar: in a
// value cell's open edit (which types none of them, nor cuts on Ctrl+X), in
// the grid, the angle box and the mode box. X with nothing copied pastes nothing, and Enter then writes
// nothing either: the cell still holds the point's value.
TEST_F(GradeBarWindowTest, TheBarsKeysRunItsCommandsAlsoFromAnOpenValueCell) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        QString text;
        UINT command;  // 0: not the bar's key
    };
    const std::vector<Case> cases = {
        {Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), ID_GRADE_PASTE_X},
        {Qt::Key_Y, Qt::KeypadModifier, QStringLiteral("y"), ID_GRADE_PASTE_Y},
        {Qt::Key_C, Qt::ControlModifier, QString(QChar(3)), ID_GRADE_COPY},
        {Qt::Key_V, Qt::ControlModifier, QString(QChar(22)), ID_GRADE_PASTE_XY},
        {Qt::Key_X, Qt::ShiftModifier, QStringLiteral("X"), ID_GRADE_EQUAL_X},
        {Qt::Key_Y, Qt::ShiftModifier, QStringLiteral("Y"), ID_GRADE_EQUAL_Y},
        {Qt::Key_Q, Qt::ShiftModifier, QStringLiteral("Q"), ID_GRADE_EQUAL_XY},
        {Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B"), ID_GRADE_TYPED_XY},
        // Ctrl leaves X and Y what they are: no cut, no redo.
        {Qt::Key_X, Qt::ControlModifier, QString(QChar(24)), ID_GRADE_PASTE_X},
        {Qt::Key_Y, Qt::ControlModifier, QString(QChar(25)), ID_GRADE_PASTE_Y},
        {Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier, QString(), ID_GRADE_PASTE_X},
        {Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier, QString(), ID_GRADE_PASTE_Y},
        {Qt::Key_B, Qt::NoModifier, QStringLiteral("b"), 0},
    };
    const auto send = [](QWidget* to, const Case& c) {
        QKeyEvent press(QEvent::KeyPress, c.key, c.held, c.text);
        QApplication::sendEvent(to, &press);
        QApplication::processEvents();
    };
    QLineEdit* angle = m_window->findChild<QLineEdit*>(QStringLiteral("c2221"));
    ASSERT_NE(angle, nullptr);
    QComboBox* mode = m_window->findChild<QComboBox*>(QStringLiteral("c2943"));
    ASSERT_NE(mode, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.held);
        for (int place = 0; place < 4; ++place) {
            SCOPED_TRACE(place == 0 ? "open edit" : place == 1 ? "grid" : place == 2 ? "angle box" : "mode box");
            m_commands.clear();
            QWidget* to = place == 3 ? static_cast<QWidget*>(mode) : angle;
            if (place == 0) {
                QLineEdit* edit = OpenCell(Widget(), 1, 2, 0);
                ASSERT_NE(edit, nullptr);
                to = edit;
            } else if (place == 1) {
                m_bar.GetGrid()->HideInPlace();
                to = Widget();
            }
            send(to, c);
            EXPECT_EQ(m_commands, c.command ? std::vector<UINT>{c.command} : std::vector<UINT>{});
            // Before the commands that change the point, the cell shows its value still.
            const bool changes = c.command == ID_GRADE_EQUAL_X || c.command == ID_GRADE_EQUAL_Y ||
                                 c.command == ID_GRADE_EQUAL_XY || c.command == ID_GRADE_TYPED_XY;
            if (place == 0 && c.command && !changes) {
                EXPECT_EQ(m_bar.GetCellText(1, 2, 0), "-1") << "nothing typed into the cell";
            }
        }
    }
    EXPECT_EQ(m_host.m_strMime, kGradeClipFormatName) << "Ctrl+C copied the point's values";

    // X in an open cell with nothing to paste: nothing typed, Enter writes nothing.
    m_host.m_strMime.clear();
    m_host.m_strClip.clear();
    m_bar.ClearCopyBuffer();
    m_bar.RefreshFromSelection(0);  // the "b" typed above goes
    const int pushes = m_doc.m_nPushes;
    CGDPPoint* p3 = P(m_piece, 3)->m_pPoint;
    const CPoint s0 = Offset(p3, 0);
    QLineEdit* edit = OpenCell(Widget(), 1, 2, 0);
    ASSERT_NE(edit, nullptr);
    Keys(edit, {{Qt::Key_X, QStringLiteral("x")}});
    EXPECT_NE(edit->text(), QStringLiteral("x"));
    if (m_bar.GetGrid()->IsEditing()) Keys(edit, {{Qt::Key_Return, QStringLiteral("\r")}});
    EXPECT_EQ(Offset(p3, 0), s0);
    EXPECT_EQ(m_doc.m_nPushes, pushes);
}

// Ctrl+C and Ctrl+V in the grid copy and paste the point's values only while
// no range of cells is selected: over a range (here a value column, by its
// title) they copy and paste the cells' texts as every grid does, and no
// frame key takes them either way.
TEST_F(GradeBarWindowTest, CtrlCAndCtrlVOverARangeCopyAndPasteTheCells) {
    CGridWidget* widget = Widget();
    CGridWnd* grid = m_bar.GetGrid();
    // A key as the window system sends it; true when the grid's side took it.
    const auto ctrl = [widget](Qt::Key key, QEvent::Type type = QEvent::KeyPress) {
        QKeyEvent press(type, key, Qt::ControlModifier, QString(QChar(key == Qt::Key_C ? 3 : 22)));
        press.ignore();
        QApplication::sendEvent(widget, &press);
        QApplication::processEvents();
        return press.isAccepted();
    };
    const auto column = [this](int col) {
        std::vector<std::string> texts;
        for (int line = 0; line < 3; ++line) texts.push_back(m_bar.GetCellText(1, col, line));
        return texts;
    };
    const std::vector<std::string> dx = column(2);
    ASSERT_NE(dx, column(3));
    ClickCell(widget, 0, 2, 0);
    ASSERT_TRUE(grid->HasRangeFrame());
    EXPECT_TRUE(ctrl(Qt::Key_C, QEvent::ShortcutOverride));
    ctrl(Qt::Key_C);
    ClickCell(widget, 0, 3, 0);
    ASSERT_TRUE(grid->HasRangeFrame());
    EXPECT_TRUE(ctrl(Qt::Key_V, QEvent::ShortcutOverride));
    ctrl(Qt::Key_V);
    EXPECT_EQ(column(3), dx) << "dX's texts pasted into dY";
    EXPECT_TRUE(m_commands.empty());
    EXPECT_TRUE(m_host.m_strMime.empty()) << "the point's values were not copied";

    // A click on a value cell ends the range: the keys are the bar's again.
    ClickCell(widget, 1, 2, 0);
    grid->HideInPlace();
    widget->SyncWithModel();
    ASSERT_FALSE(grid->HasRangeFrame());
    EXPECT_TRUE(ctrl(Qt::Key_C, QEvent::ShortcutOverride));
    ctrl(Qt::Key_C);
    ctrl(Qt::Key_V);
    EXPECT_EQ(m_commands, (std::vector<UINT>{ID_GRADE_COPY, ID_GRADE_PASTE_XY}));
    EXPECT_EQ(m_host.m_strMime, kGradeClipFormatName);
}

// Enter with nothing typed moves on and writes nothing.
TEST_F(GradeBarWindowTest, EnterWithNothingTypedWritesNothing) {
    QLineEdit* edit = OpenCell(Widget(), 1, 2, 0);
    ASSERT_NE(edit, nullptr);
    Keys(edit, {{Qt::Key_Return, QStringLiteral("\r")}});
    EXPECT_EQ(m_doc.m_nPushes, 0);
    EXPECT_EQ(Current(), (CGridCellAddr{1, 2, 2}));
    Keys(edit, {{Qt::Key_Return, QStringLiteral("\r")}});
    EXPECT_EQ(m_doc.m_nPushes, 0);
    EXPECT_EQ(Current(), (CGridCellAddr{1, 2, 2}));
    EXPECT_FALSE(m_bar.GetGrid()->IsEditing());
}

// Each key after a digit typed into S0's dX: the window stays, a cell stays
// current, and the digit is written into the point by Enter at once or, after
// a move, by Enter in the cell moved to; Escape alone drops it.
TEST_F(GradeBarWindowTest, EveryKeyKeepsTheTypedDigitUntilEnterWritesIt) {
    CGDPPoint* p3 = P(m_piece, 3)->m_pPoint;
    const CPoint s0 = p3->GetPos(0);
    struct Case {
        Qt::Key key;
        QString text;
        bool written;
    };
    const std::vector<Case> cases = {
        {Qt::Key_Return, QStringLiteral("\r"), true}, {Qt::Key_Enter, QStringLiteral("\r"), true},
        {Qt::Key_Tab, QStringLiteral("\t"), true},    {Qt::Key_Down, QString(), true},
        {Qt::Key_Up, QString(), true},                 {Qt::Key_Right, QString(), true},
        {Qt::Key_Left, QString(), true},               {Qt::Key_Escape, QString(), false},
    };
    int pushes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        p3->SetPos(0, s0.x, s0.y);
        m_bar.RefreshFromSelection(0);
        QLineEdit* edit = OpenCell(Widget(), 1, 2, 0);
        ASSERT_NE(edit, nullptr);
        Keys(edit, {{Qt::Key_unknown, QStringLiteral("7")}, {c.key, c.text}});
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_GE(Current().row, 1);
        if (!c.written) {
            // The edit ends and the cell shows the point's value again.
            EXPECT_FALSE(m_bar.GetGrid()->IsEditing());
            EXPECT_EQ(m_bar.GetCellText(1, 2, 0), "-1");
        }
        if (m_bar.GetGrid()->IsEditing()) Keys(edit, {{Qt::Key_Return, QStringLiteral("\r")}});
        if (c.written) ++pushes;
        EXPECT_EQ(Offset(p3, 0).x, c.written ? 700 : -100);
        EXPECT_EQ(m_doc.m_nPushes, pushes);
    }
}

// The keys after a digit typed into S0's dX with one, two and three sizes:
// the window stays and a cell stays current; Enter writes the digit and
// moves down only where a line below takes input (two sizes: S0 is the only
// line, the edit ends there). With the base size alone no cell takes input
// and no key writes anything.
class GradeBarWindowSizes : public GradeBarWindowTest, public testing::WithParamInterface<int> {};

TEST_P(GradeBarWindowSizes, KeysAfterADigitInTheFirstCell) {
    const int sizes = GetParam();
    if (sizes < 3) m_style->RemoveSize(2);
    if (sizes < 2) {
        m_style->RemoveSize(0);
        m_style->SetBaseSize(0);
    }
    ASSERT_EQ(m_style->GetSizeCount(), sizes);
    m_bar.RefreshFromSelection(1);
    QApplication::processEvents();
    CGDPPoint* p3 = P(m_piece, 3)->m_pPoint;
    const CPoint s0 = p3->GetPos(0);
    const auto isEnter = [](Qt::Key key) { return key == Qt::Key_Return || key == Qt::Key_Enter; };
    int pushes = 0;
    std::vector<std::pair<Qt::Key, const char*>> keys(std::begin(kGridKeys), std::end(kGridKeys));
    keys.emplace_back(Qt::Key_Escape, "Escape");
    for (const auto& [key, name] : keys) {
        SCOPED_TRACE(name);
        QLineEdit* edit = OpenCell(Widget(), 1, 2, 0);
        if (sizes == 1) {
            EXPECT_EQ(edit, nullptr);
            Keys(Widget(), {{Qt::Key_7, QStringLiteral("7")}, {key, QString()}});
            EXPECT_TRUE(m_window->isVisible());
            EXPECT_EQ(m_doc.m_nPushes, 0);
            continue;
        }
        ASSERT_NE(edit, nullptr);
        Keys(edit, {{Qt::Key_unknown, QStringLiteral("7")}, {key, isEnter(key) ? QStringLiteral("\r") : QString()}});
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_GE(Current().row, 1);
        if (isEnter(key)) {
            EXPECT_EQ(Offset(p3, 0).x, 700);
            EXPECT_EQ(m_doc.m_nPushes, ++pushes);
            EXPECT_EQ(Current(), (CGridCellAddr{1, 2, sizes == 3 ? 2 : 0}));
            EXPECT_EQ(m_bar.GetGrid()->IsEditing() != 0, sizes == 3);
        } else {
            EXPECT_EQ(m_doc.m_nPushes, pushes);
        }
        p3->SetPos(0, s0.x, s0.y);
        m_bar.RefreshFromSelection(0);
        QApplication::processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(OneTwoThree, GradeBarWindowSizes, testing::Values(1, 2, 3));

}  // namespace
