// The grid's window on the offscreen platform, driven by mouse, wheel and key
// events: the edit opens on release over the same cell and follows typing,
// a drag opens nothing, the wheel counts notches, typed range input reaches
// the owner only after the key's handling, and the picture is painted once
// per paint over a light grey ground; rows laid across scroll their columns
// on the vertical bar and their lines on the horizontal one, and an open edit
// follows its cell or hides when it scrolls away.

#include "GridFixtures.h"
#include "widgets/grid/GridOwner.h"
#include "widgets/GridWidget.h"
#include "widgets/HeaderGridWidget.h"
#include "platform/SysColors.h"
#include "settings/ViewSettings.h"

#include "common/QtTestApp.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>
#include <string>
#include <vector>

namespace {

class CCountingOwner : public IGridOwner {
public:
    void OnGridTextChanged(CGridWnd*) override { ++texts; }
    void OnGridCellChosen(CGridWnd*) override { ++chosen; }
    void OnGridRangeInput(CGridWnd*, int, int, int) override { ++ranges; }
    int texts = 0, chosen = 0, ranges = 0;
};

void Mouse(QWidget* w, QEvent::Type type, CPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF local(at.x, at.y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void Click(QWidget* w, CPoint at) {
    Mouse(w, QEvent::MouseButtonPress, at);
    Mouse(w, QEvent::MouseButtonRelease, at);
}

void Key(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &event);
}

void Wheel(QWidget* w, int delta) {
    QWheelEvent event(QPointF(50, 50), w->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

struct GridWidgetFixture : ::testing::Test {
    void SetUp() override {
        EnsureQtApplication();
        widget = std::make_unique<CGridWidget>(std::make_unique<CGridWnd>());
        grid = widget->GetGrid();
        BuildTable(grid);
        grid->SetOwner(&owner);
        widget->resize(600, 400);
        widget->show();
        widget->SyncWithModel();
        QApplication::processEvents();
    }
    std::unique_ptr<CGridWidget> widget;
    CGridWnd* grid = nullptr;
    CCountingOwner owner;
};

TEST_F(GridWidgetFixture, EditOpensOnReleaseAndCarriesTypingToTheCell) {
    const CPoint at = CentreOf(*grid, 2, 3, 1);
    Mouse(widget.get(), QEvent::MouseButtonPress, at);
    EXPECT_FALSE(widget->GetEdit()->isVisible());
    Mouse(widget.get(), QEvent::MouseButtonRelease, at);
    ASSERT_TRUE(widget->GetEdit()->isVisible());
    const CRect cell = grid->GetRow(2)->GetCell(4, 2)->GetRect();
    EXPECT_EQ(widget->GetEdit()->geometry(), QRect(cell.left, cell.top, cell.Width(), cell.Height()));
    EXPECT_EQ(widget->GetEdit()->text().toStdString(), "2.3.1");
    EXPECT_EQ(widget->GetEdit()->selectedText().toStdString(), "2.3.1");
    Key(widget->GetEdit(), Qt::Key_7, "7");
    EXPECT_EQ(grid->GetCellText(2, 3, 1), "7");
    EXPECT_EQ(owner.texts, 1);

    // A drag to another cell opens nothing and ends the edit's showing.
    const CPoint from = CentreOf(*grid, 1, 2, 0), to = CentreOf(*grid, 1, 2, 2);
    Mouse(widget.get(), QEvent::MouseButtonPress, from);
    Mouse(widget.get(), QEvent::MouseMove, to);
    EXPECT_EQ(grid->GetDragCells().size(), 3u);
    Mouse(widget.get(), QEvent::MouseButtonRelease, to);
    EXPECT_FALSE(widget->GetEdit()->isVisible());
}

TEST_F(GridWidgetFixture, DragSelectionStartsInsideTheOpenEdit) {
    grid->OnParentNotify(CPoint(7, 7));  // no edit shows: not recorded
    EXPECT_EQ(grid->GetChildClickPoint(), CPoint(0, 0));
    Click(widget.get(), CentreOf(*grid, 2, 3, 1));
    QLineEdit* edit = widget->GetEdit();
    ASSERT_TRUE(edit->isVisible());
    // Press in the edit, move within it, then out over another cell.
    const CPoint press(5, edit->height() / 2);
    Mouse(edit, QEvent::MouseButtonPress, press);
    EXPECT_EQ(grid->GetChildClickPoint(), CPoint(edit->x() + press.x, edit->y() + press.y));
    EXPECT_TRUE(grid->IsSelecting());
    Mouse(edit, QEvent::MouseMove, CPoint(10, press.y));
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(grid->GetDragCells().empty());
    // The edit's own coordinates of the target cell: the grid takes the press
    // point moved by as much as the mouse moved in the edit.
    const CPoint target = CentreOf(*grid, 1, 2, 1);
    const CPoint inEdit(target.x - edit->x(), target.y - edit->y());
    Mouse(edit, QEvent::MouseMove, inEdit);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_FALSE(grid->GetDragCells().empty());
    std::vector<CGridCellAddr> range;
    ASSERT_EQ(grid->GetSelection(&range), 1);
    EXPECT_EQ(range[0].row * 100 + range[0].col * 10 + range[0].line, 121);  // the range's corners
    EXPECT_EQ(range[1].row * 100 + range[1].col * 10 + range[1].line, 231);
    Mouse(edit, QEvent::MouseButtonRelease, inEdit);
    EXPECT_FALSE(grid->IsSelecting());
    EXPECT_FALSE(edit->isVisible());
}

TEST_F(GridWidgetFixture, LeftAndRightLeaveTheEditOnlyFromTheTextEnds) {
    Click(widget.get(), CentreOf(*grid, 1, 3, 0));
    QLineEdit* edit = widget->GetEdit();
    ASSERT_TRUE(edit->isVisible());
    Key(edit, Qt::Key_Right, QString());  // the selection goes, the caret stays
    EXPECT_EQ(grid->GetEditCell().col, 3);
    ASSERT_EQ(edit->cursorPosition(), static_cast<int>(edit->text().size()));
    Key(edit, Qt::Key_Left, QString());  // the caret moves inside the text
    EXPECT_EQ(grid->GetEditCell().col, 3);
    Key(edit, Qt::Key_End, QString());
    Key(edit, Qt::Key_Right, QString());  // from the end: the next cell
    int row = 0, col = 0, line = 0;
    grid->GetCurrentCell(&row, &col, &line);
    EXPECT_EQ(col, 2);  // the last value column wraps to the next line's first
    EXPECT_EQ(line, 1);
    edit->setCursorPosition(1);
    Key(edit, Qt::Key_Left, QString());  // inside the text: the caret moves
    grid->GetCurrentCell(&row, &col, &line);
    EXPECT_EQ(col * 10 + line, 21);
    Key(edit, Qt::Key_Left, QString());  // from the start: Left in the first value column moves right
    grid->GetCurrentCell(&row, &col, &line);
    EXPECT_EQ(col * 10 + line, 31);
}

TEST_F(GridWidgetFixture, HeadAndTitleCellsOpenTheirComboBoxes) {
    widget->AddListString("b");
    widget->AddListString("a");
    widget->AddListString("c");
    EXPECT_EQ(widget->GetComboList()->itemText(0).toStdString(), "a");
    EXPECT_EQ(widget->GetComboList()->itemText(2).toStdString(), "c");
    // Column 1 of a data row (kind 1): the combo box right of the check box.
    const CRect cell = grid->GetRow(1)->GetCell(2, 2)->GetRect();
    Click(widget.get(), CPoint(cell.left + 40, (cell.top + cell.bottom) / 2));
    ASSERT_TRUE(widget->GetCombo()->isVisible());
    EXPECT_EQ(widget->GetCombo()->x(), cell.left + 18);
    widget->GetCombo()->setEditText("XL");
    EXPECT_EQ(grid->GetCellText(1, 1, 1), "XL");
    EXPECT_GE(owner.texts, 1);
}

TEST_F(GridWidgetFixture, ThreeWheelEventsOfFortyScrollOneLine) {
    widget->resize(600, 90);
    QApplication::processEvents();
    ASSERT_TRUE(widget->GetVerticalBar()->isVisible());
    EXPECT_EQ(widget->GetVerticalBar()->value(), 0);
    for (int i = 0; i < 3; ++i) Wheel(widget.get(), -40);
    EXPECT_EQ(grid->GetFirstLine(), 2);
    EXPECT_EQ(widget->GetVerticalBar()->value(), 1);
    widget->GetVerticalBar()->setValue(0);
    EXPECT_EQ(grid->GetFirstLine(), 1);
}

TEST_F(GridWidgetFixture, TypedRangeInputNotifiesAfterTheKey) {
    grid->EnableRangeSelect(1);
    grid->SetRowCurrentLinesEditable(1);
    grid->SelectRange(2, 2, 0, 2, 3, 1);  // 2 x 2, row 2 is not highlighted
    widget->setFocus();
    Key(widget.get(), Qt::Key_1, "1");
    Key(widget.get(), Qt::Key_2, "2");
    Key(widget.get(), Qt::Key_Backspace, "\b");
    Key(widget.get(), Qt::Key_5, "5");
    EXPECT_EQ(grid->GetCellText(2, 3, 1), "15");
    EXPECT_EQ(owner.ranges, 0);
    QApplication::processEvents();
    EXPECT_EQ(owner.ranges, 16);
    // Ctrl+C, Ctrl+V through keys.
    Key(widget.get(), Qt::Key_C, "\x03", Qt::ControlModifier);
    grid->SelectRange(1, 2, 1, 1, 2, 1);
    Key(widget.get(), Qt::Key_V, "\x16", Qt::ControlModifier);
    EXPECT_EQ(grid->GetCellText(1, 2, 1), "15");
}

// The mouse over a row takes the keys from a text field beside the grid, so
// that typing reaches the grid without a click; with a cell's edit open the
// edit keeps them, and over no row nothing changes.
TEST(GridWidgetHover, TheGridTakesTheFocusUnderTheMouseUnlessACellIsOpen) {
    EnsureQtApplication();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    auto* widget = new CGridWidget(std::make_unique<CGridWnd>(), &window);
    layout->addWidget(widget, 1);
    BuildTable(widget->GetGrid());
    window.resize(600, 500);
    window.show();
    window.activateWindow();
    widget->SyncWithModel();
    QApplication::processEvents();
    CGridWnd* grid = widget->GetGrid();
    const CRect last = grid->GetRow(grid->GetRowCount() - 1)->GetRect();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    Mouse(widget, QEvent::MouseMove, CPoint(last.left + 5, last.bottom + 20), Qt::NoButton);
    EXPECT_TRUE(field->hasFocus()) << "below the last row";
    Mouse(widget, QEvent::MouseMove, CentreOf(*grid, 1, 2, 0), Qt::NoButton);
    EXPECT_TRUE(widget->hasFocus());
    Click(widget, CentreOf(*grid, 2, 3, 1));
    ASSERT_TRUE(widget->GetEdit()->isVisible());
    ASSERT_TRUE(widget->GetEdit()->hasFocus());
    Mouse(widget, QEvent::MouseMove, CentreOf(*grid, 1, 2, 0), Qt::NoButton);
    EXPECT_TRUE(widget->GetEdit()->hasFocus()) << "the open edit keeps the keys";
}

// Typed range input takes a key's character with no modifier held: the digit
// row types digits with Shift held and on an AZERTY layout (the keys by their
// key codes), and Ctrl+5 types 5 while Ctrl+C copies and types nothing.
TEST_F(GridWidgetFixture, TypedKeysIgnoreShiftAndCtrlAndTheDigitRowTypesDigits) {
    grid->EnableRangeSelect(1);
    grid->SetRowCurrentLinesEditable(1);
    grid->SelectRange(2, 2, 0, 2, 3, 1);
    widget->setFocus();
    struct Press {
        int key;
        Qt::KeyboardModifiers held;
        quint32 code;  // the window system's key code, 0 for none
        QString text;
    };
    const Press presses[] = {
        {Qt::Key_Asterisk, Qt::ShiftModifier, 17, QStringLiteral("*")},  // Shift+8 on a US layout
        {Qt::Key_Ampersand, Qt::NoModifier, 10, QStringLiteral("&")},   // AZERTY's 1 key
        {Qt::Key_Eacute, Qt::NoModifier, 11, QStringLiteral("é")},      // AZERTY's 2 key
        {Qt::Key_5, Qt::ControlModifier, 14, QString()},
        {Qt::Key_Period, Qt::NoModifier, 0, QStringLiteral(".")},
        {Qt::Key_C, Qt::ControlModifier, 54, QString(QChar(3))},
        {Qt::Key_0, Qt::KeypadModifier, 90, QStringLiteral("0")},
    };
    for (const Press& p : presses) {
        QKeyEvent event(QEvent::KeyPress, p.key, p.held, p.code, 0, 0, p.text);
        QApplication::sendEvent(widget.get(), &event);
    }
    EXPECT_EQ(grid->GetCellText(2, 3, 1), "8125.0");
}

// A drag selection dragged past the grid's edge puts the pointer back over
// the grid, at the point the grid takes, whether it began on a cell or
// inside a cell's open edit (whose events carry the edit's coordinates).
TEST_F(GridWidgetFixture, ADragSelectionKeepsThePointerOverTheGrid) {
    const CSize client = grid->GetClientSize();
    const QPoint inside = widget->mapToGlobal(QPoint(client.cx - 1, client.cy - 1));
    for (const bool fromEdit : {false, true}) {
        SCOPED_TRACE(fromEdit ? "begun in the open edit" : "begun on a cell");
        QWidget* target = widget.get();
        CPoint press = CentreOf(*grid, 1, 2, 0);
        if (fromEdit) {
            Click(widget.get(), CentreOf(*grid, 2, 3, 1));
            ASSERT_TRUE(widget->GetEdit()->isVisible());
            target = widget->GetEdit();
            press = CPoint(5, target->height() / 2);
        }
        QCursor::setPos(widget->mapToGlobal(QPoint(5, 5)));
        Mouse(target, QEvent::MouseButtonPress, press);
        ASSERT_TRUE(grid->IsSelecting());
        // A move inside the grid leaves the pointer where it is.
        Mouse(target, QEvent::MouseMove, CPoint(press.x + 3, press.y));
        EXPECT_EQ(QCursor::pos(), widget->mapToGlobal(QPoint(5, 5)));
        const QPoint past = target->mapFrom(widget.get(), QPoint(client.cx + 300, client.cy + 200));
        Mouse(target, QEvent::MouseMove, CPoint(past.x(), past.y()));
        EXPECT_EQ(QCursor::pos(), inside);
        const QPoint release = target->mapFromGlobal(inside);
        Mouse(target, QEvent::MouseButtonRelease, CPoint(release.x(), release.y()));
        EXPECT_FALSE(grid->IsSelecting());
    }
    // Without a drag the pointer goes where it is moved.
    QCursor::setPos(widget->mapToGlobal(QPoint(5, 5)));
    Mouse(widget.get(), QEvent::MouseMove, CPoint(client.cx + 300, client.cy + 200), Qt::NoButton);
    EXPECT_EQ(QCursor::pos(), widget->mapToGlobal(QPoint(5, 5)));
}

TEST_F(GridWidgetFixture, PaintsTheGridOverLightGrey) {
    widget->resize(700, 300);
    QApplication::processEvents();
    const QImage image = widget->grab().toImage();
    if (const char* folder = std::getenv("VL_GRID_PICTURES")) image.save(QString::fromUtf8(folder) + "/widget.png");
    const CRect paint = grid->GetPaintRect();
    ASSERT_LT(paint.right, 690);
    EXPECT_EQ(image.pixelColor(695, 5), QColor(192, 192, 192));
    // A value cell's inside is white.
    const CPoint inside = CentreOf(*grid, 2, 3, 1);
    EXPECT_EQ(image.pixelColor(inside.x - 25, inside.y - 6), QColor(255, 255, 255));
}

// A grid that acts on right presses: each reaches it at the grid's point,
// from the grid itself and from its open in-place edit.
class CRightPressGrid : public CHeaderGridWnd {
public:
    int OnRButtonDown(int x, int y) override {
        presses.push_back({x, y});
        return 1;
    }
    std::vector<CPoint> presses;
};

// Three rows and columns of editable cells, 22 by 70 pixels, shown.
void ShowThreeByThree(CHeaderGridWidget* widget, CHeaderGridWnd* grid) {
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) grid->SetCell(row, col, std::to_string(row * 10 + col), 0);
    for (int i = 0; i < 3; ++i) {
        grid->SetRowFormat(i, 22, 1);
        grid->SetColumnFormat(i, 70, 1);
    }
    widget->resize(300, 100);
    widget->show();
    QApplication::processEvents();
}

TEST(HeaderGridWidgetTest, RightPressesReachTheGridFromItAndFromItsEdit) {
    EnsureQtApplication();
    auto owned = std::make_unique<CRightPressGrid>();
    CRightPressGrid* grid = owned.get();
    CHeaderGridWidget widget(std::move(owned));
    ShowThreeByThree(&widget, grid);
    Mouse(&widget, QEvent::MouseButtonPress, CPoint(150, 30), Qt::RightButton);
    ASSERT_EQ(grid->presses.size(), 1u);
    EXPECT_EQ(grid->presses[0], CPoint(150, 30));
    // The base grid opens nothing on a right press; a left click opens (1, 1).
    EXPECT_FALSE(widget.GetEdit()->isVisible());
    Click(&widget, CPoint(100, 30));
    ASSERT_TRUE(widget.GetEdit()->isVisible());
    const QPoint inEdit(5, 5);
    const QPoint expected = widget.GetEdit()->mapTo(&widget, inEdit);
    Mouse(widget.GetEdit(), QEvent::MouseButtonPress, CPoint(inEdit.x(), inEdit.y()), Qt::RightButton);
    ASSERT_EQ(grid->presses.size(), 2u);
    EXPECT_EQ(grid->presses[1], CPoint(expected.x(), expected.y()));
    // The plain grid leaves right presses alone.
    CHeaderGridWnd plain;
    EXPECT_EQ(plain.OnRButtonDown(10, 10), 0);
}

// A border dragged past the smallest size stops there, and so does the
// pointer: it is put back on the border, for rows and for columns.
TEST(HeaderGridWidgetTest, ABorderDraggedPastTheSmallestSizeTakesThePointerBack) {
    EnsureQtApplication();
    CHeaderGridWidget widget;
    CHeaderGridWnd* grid = widget.GetGrid();
    ShowThreeByThree(&widget, grid);
    const struct {
        const char* what;
        CPoint border, dragTo, pointerAt;
        bool row;
    } cases[] = {{"row 1's bottom border", {10, 44}, {12, 20}, {12, 32}, true},
                 {"column 1's right border", {139, 10}, {60, 14}, {79, 14}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint away = widget.mapToGlobal(QPoint(250, 90));
        QCursor::setPos(away);
        Mouse(&widget, QEvent::MouseButtonPress, c.border);
        ASSERT_TRUE(grid->IsResizing());
        Mouse(&widget, QEvent::MouseMove, c.dragTo);
        EXPECT_EQ(c.row ? grid->GetRowHeight(1) : grid->GetColumnWidth(1), 10);
        EXPECT_EQ(QCursor::pos(), widget.mapToGlobal(QPoint(c.pointerAt.x, c.pointerAt.y)));
        Mouse(&widget, QEvent::MouseButtonRelease, c.pointerAt);
    }
}

// Both scroll bars of the table stand at its right and bottom edges, an
// unneeded one greyed: an empty table, a table that fits, and one of more
// rows than the window shows (only its vertical bar works).
TEST(HeaderGridWidgetTest, ScrollBarsStandGreyedWhileNotNeeded) {
    EnsureQtApplication();
    CHeaderGridWidget widget;
    CHeaderGridWnd* grid = widget.GetGrid();
    widget.resize(320, 120);
    widget.show();
    const auto bars = [&] {
        QApplication::processEvents();
        std::vector<std::pair<bool, bool>> out(2);  // shown, enabled; vertical first
        for (QScrollBar* bar : widget.findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
            out[bar->orientation() == Qt::Vertical ? 0 : 1] = {bar->isVisible(), bar->isEnabled()};
        return out;
    };
    using B = std::vector<std::pair<bool, bool>>;
    EXPECT_EQ(bars(), (B{{true, false}, {true, false}})) << "empty";
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) grid->SetCell(row, col, "x", 0);
    widget.SyncWithModel();
    EXPECT_EQ(bars(), (B{{true, false}, {true, false}})) << "fits";
    for (int row = 3; row < 20; ++row) grid->SetCell(row, 0, "x", 0);
    widget.SyncWithModel();
    EXPECT_EQ(bars(), (B{{true, true}, {true, false}})) << "more rows than shown";
}

TEST(HeaderGridWidgetTest, BodyEditTakesEveryCharacterAndHeadersListTheirTexts) {
    EnsureQtApplication();
    CHeaderGridWidget widget;
    CHeaderGridWnd* grid = widget.GetGrid();
    const char* fabrics[] = {"", "面料", "里料", "衬"};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            grid->SetCell(row, col, row == 0 ? std::string(col ? "颜色 " + std::to_string(col) : "")
                                             : col == 0 ? fabrics[row] : std::to_string(row * 10 + col),
                          RGB(row * 60, col * 60, 100));
    for (int i = 1; i < 4; ++i) {
        grid->SetRowFormat(i, 22, 1);
        grid->SetColumnFormat(i, 70, 1);
    }
    grid->SetRowFormat(0, 22, 1);
    grid->SetColumnFormat(0, 70, 1);
    widget.AddHeaderColumnListString("面料");
    widget.AddHeaderColumnListString("衬");
    EXPECT_EQ(widget.GetHeaderColumnList()->itemText(1).toStdString(), "面料");  // sorted
    widget.resize(320, 120);
    widget.show();
    QApplication::processEvents();

    Click(&widget, CPoint(100, 55));  // body (2, 1)
    ASSERT_TRUE(widget.GetEdit()->isVisible());
    EXPECT_EQ(widget.GetEdit()->text().toStdString(), "21");
    Key(widget.GetEdit(), Qt::Key_Ampersand, "&");
    Key(widget.GetEdit(), Qt::Key_ParenLeft, "(");
    EXPECT_EQ(grid->GetEditText(), "&(");
    Key(widget.GetEdit(), Qt::Key_Return, "\r");  // Enter moves right
    int row, col;
    grid->GetCurrentCell(&row, &col);
    EXPECT_EQ(col, 2);
    Click(&widget, CPoint(20, 55));  // header column (2, 0): its drop-down
    EXPECT_TRUE(widget.GetHeaderColumnList()->isVisible());
    EXPECT_FALSE(widget.GetEdit()->isVisible());

    const QImage image = widget.grab().toImage();
    if (const char* folder = std::getenv("VL_GRID_PICTURES")) image.save(QString::fromUtf8(folder) + "/header.png");
    EXPECT_EQ(image.pixelColor(230, 80), QColor(255, 255, 255));  // body cell (3, 3)
    EXPECT_EQ(image.pixelColor(300, 5), QColor(192, 192, 192));    // right of the last column
}

// A header cell as the window paints it: its raised edge in the window colour
// above and left (down to two pixels over the bottom), in the grey text colour
// below and right (its corner included), the black grid line under it all;
// the header drop-downs keep the arrow over their typing field.
TEST(HeaderGridWidgetTest, HeaderCellsStandRaisedAndTheDropDownsShowTheArrow) {
    EnsureQtApplication();
    CHeaderGridWidget widget;
    CHeaderGridWnd* grid = widget.GetGrid();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) grid->SetCell(row, col, "", 0);
    for (int i = 0; i < 3; ++i) {
        grid->SetRowFormat(i, 22, 1);
        grid->SetColumnFormat(i, 70, 1);
    }
    widget.resize(320, 120);
    widget.show();
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    const auto colour = [](int index) {
        const COLORREF c = GetSysColor(index);
        return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
    };
    // Header cell (0, 1): left 70, top 0, right 140, bottom 22.
    struct SPixel {
        int x, y, colour;
    };
    const SPixel pixels[] = {
        {70, 1, COLOR_WINDOW},     {70, 20, COLOR_WINDOW},     {137, 0, COLOR_WINDOW},
        {71, 20, COLOR_GRAYTEXT},  {138, 20, COLOR_GRAYTEXT},  {138, 0, COLOR_GRAYTEXT},
        {70, 21, COLOR_WINDOWTEXT}, {139, 21, COLOR_WINDOWTEXT}, {139, 0, COLOR_WINDOWTEXT},
        {100, 10, COLOR_MENU},     {137, 19, COLOR_MENU},
    };
    for (const SPixel& p : pixels)
        EXPECT_EQ(image.pixelColor(p.x, p.y), colour(p.colour)) << p.x << "," << p.y;
    // A body cell (1, 1) has the grid line only.
    EXPECT_EQ(image.pixelColor(70, 40), colour(COLOR_WINDOW));
    EXPECT_EQ(image.pixelColor(138, 42), colour(COLOR_WINDOW));
    EXPECT_EQ(image.pixelColor(139, 30), colour(COLOR_WINDOWTEXT));

    for (QComboBox* combo : {widget.GetHeaderRowList(), widget.GetHeaderColumnList()}) {
        ASSERT_NE(combo->lineEdit(), nullptr);
        EXPECT_EQ(combo->lineEdit()->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(combo->cursor().shape(), Qt::ArrowCursor);
    }
    EXPECT_EQ(widget.GetEdit()->cursor().shape(), Qt::IBeamCursor);
}

// The owner of a size table as the automatic pattern making dialog is: the
// text of the cell being left is stored back into it.
class CStoringOwner : public IHeaderGridOwner {
public:
    void OnHeaderCellLeaving(CHeaderGridWnd* grid) override {
        int row = -1, col = -1;
        if (grid->GetCurrentCell(&row, &col)) grid->SetCell(row, col, grid->GetEditText(), 0);
    }
    void OnHeaderTextChanged(CHeaderGridWnd*) override { ++texts; }
    int texts = 0;
};

// Choices the owner gives the grid, also while the window is open, show in
// the header drop-downs sorted; a chosen one goes into the cell; the lists'
// items are drawn by the grid, the chosen one on the caption colour.
TEST(HeaderGridWidgetTest, HeaderDropDownsOfferTheGridsChoicesAndDrawTheirItems) {
    EnsureQtApplication();
    CHeaderGridWidget widget;
    CHeaderGridWnd* grid = widget.GetGrid();
    CStoringOwner owner;
    grid->SetOwner(&owner);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) grid->SetCell(row, col, row && col ? "10" : "", 0);
    for (int i = 0; i < 3; ++i) grid->SetRowFormat(i, 22, 1);
    for (int i = 0; i < 4; ++i) grid->SetColumnFormat(i, 70, 1);
    widget.resize(320, 120);
    widget.show();
    QApplication::processEvents();
    for (const char* size : {"M", "XL", "L", "S"}) grid->AddColumnHeaderChoice(size);
    for (const char* measure : {"臀围", "胸围", "腰围"}) grid->AddRowHeaderChoice(measure);
    QComboBox* sizes = widget.GetHeaderRowList();
    QComboBox* measures = widget.GetHeaderColumnList();
    const auto items = [](QComboBox* combo) {
        std::vector<std::string> out;
        for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
        return out;
    };
    EXPECT_EQ(items(sizes), (std::vector<std::string>{"L", "M", "S", "XL"}));
    EXPECT_EQ(items(measures), (std::vector<std::string>{"胸围", "腰围", "臀围"}));

    Click(&widget, CPoint(175, 10));  // header row, column 2
    ASSERT_TRUE(sizes->isVisible());
    sizes->setCurrentIndex(2);  // the user picks "S"
    EXPECT_EQ(grid->GetEditText(), "S");
    EXPECT_GT(owner.texts, 0);
    Click(&widget, CPoint(20, 55));  // header column, row 2: the size is stored
    std::string text;
    UINT value = 0;
    grid->GetCell(0, 2, &text, &value);
    EXPECT_EQ(text, "S");
    ASSERT_TRUE(measures->isVisible());
    measures->setCurrentIndex(0);
    Click(&widget, CPoint(100, 55));
    grid->GetCell(2, 0, &text, &value);
    EXPECT_EQ(text, "胸围");

    // The items as the list draws them, 18 pixels high.
    QAbstractItemDelegate* delegate = sizes->itemDelegate();
    const QModelIndex index = sizes->model()->index(1, 0);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 60, 18);
    EXPECT_EQ(delegate->sizeHint(option, index).height(), kHeaderChoiceHeight);
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen" : "not chosen");
        QImage image(60, 18, QImage::Format_RGB32);
        image.fill(Qt::green);
        option.state = chosen ? QStyle::State_Selected : QStyle::State_None;
        {
            QPainter painter(&image);
            delegate->paint(&painter, option, index);
        }
        const COLORREF ground = GetSysColor(chosen ? COLOR_ACTIVECAPTION : COLOR_WINDOW);
        const COLORREF ink = GetSysColor(chosen ? COLOR_WINDOW : COLOR_WINDOWTEXT);
        EXPECT_EQ(image.pixelColor(58, 1), QColor(GetRValue(ground), GetGValue(ground), GetBValue(ground)));
        int inked = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 30; ++x)
                if (image.pixelColor(x, y) == QColor(GetRValue(ink), GetGValue(ink), GetBValue(ink))) ++inked;
        EXPECT_GT(inked, 5) << "the text \"M\" in the item's ink";
    }

    grid->ClearColumnHeaderChoices();
    EXPECT_EQ(sizes->count(), 0);
    EXPECT_EQ(measures->count(), 3);
}

// The cells' text takes the face of the program's text font (a serif face
// for Times New Roman, a sans face for Arial).
TEST(HeaderGridWidgetTest, CellTextsFollowTheProgramsTextFace) {
    EnsureQtApplication();
    const LOGFONT saved = g_TextToolFont;
    CHeaderGridWidget widget;
    widget.GetGrid()->SetCell(1, 1, "Wg", 0);
    widget.resize(200, 80);
    widget.show();
    QApplication::processEvents();
    std::vector<QImage> shots;
    for (const char* face : {"Arial", "Times New Roman", "Arial"}) {
        g_TextToolFont.SetFaceName(face);
        shots.push_back(widget.grab().toImage().copy(QRect(71, 23, 68, 20)));
    }
    g_TextToolFont = saved;
    EXPECT_NE(shots[0], shots[1]);
    EXPECT_EQ(shots[0], shots[2]);
}

}  // namespace

// Enter belongs to the grid wherever the focus is in it (the grid itself, its
// text control, its list control): the cell moves on and the dialog's default
// button is not pressed.
TEST(GridWidgetInDialog, EnterMovesInTheGridAndLeavesTheDefaultButton) {
    EnsureQtApplication();
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* widget = new CGridWidget(std::make_unique<CGridWnd>(), &dialog);
    CGridWnd* grid = widget->GetGrid();
    BuildTable(grid);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(widget);
    layout->addWidget(ok);
    dialog.resize(600, 400);
    dialog.show();
    widget->SyncWithModel();
    QApplication::processEvents();
    const struct {
        const char* name;
        int key;
        std::function<QWidget*()> target;  // where the focus is when Enter comes
        bool moves = true;  // a title cell's list stays where it is
    } cases[] = {
        {"the grid", Qt::Key_Return, [&] {
             grid->SetCurrentCellFields({2, 3, 0});
             widget->SyncWithModel();
             return static_cast<QWidget*>(widget);
         }},
        {"the grid, keypad", Qt::Key_Enter, [&] {
             grid->SetCurrentCellFields({2, 3, 0});
             widget->SyncWithModel();
             return static_cast<QWidget*>(widget);
         }},
        {"the text control", Qt::Key_Return, [&] {
             Click(widget, CentreOf(*grid, 2, 3, 0));
             return static_cast<QWidget*>(widget->GetEdit());
         }},
        {"the list control", Qt::Key_Return, [&] {
             const CRect cell = grid->GetRow(1)->GetCell(2, 2)->GetRect();
             Click(widget, CPoint(cell.left + 40, (cell.top + cell.bottom) / 2));
             return static_cast<QWidget*>(widget->GetCombo());
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* target = c.target();
        ASSERT_TRUE(target->isVisible());
        CGridCellAddr before, after;
        grid->GetCurrentCell(&before.row, &before.col, &before.line);
        Key(target, c.key, QStringLiteral("\r"));
        grid->GetCurrentCell(&after.row, &after.col, &after.line);
        EXPECT_EQ(std::tie(after.row, after.col, after.line) != std::tie(before.row, before.col, before.line), c.moves);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 0);
    }
}

namespace {

// Enter moves the editor down, and round from the last cell to the first:
// each time it shows the text of the cell it moved to, and a cell it leaves
// keeps what was typed there.
TEST_F(GridWidgetFixture, EnterShowsTheTextOfTheCellItMovesTo) {
    const int lastRow = grid->GetRowCount() - 1;
    const struct {
        const char* name;
        int row, col, line;
    } rows[] = {{"a middle cell", 1, 2, 0}, {"the last cell", lastRow, 3, grid->GetRowLineCount(lastRow) - 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Click(widget.get(), CentreOf(*grid, r.row, r.col, r.line));
        ASSERT_TRUE(widget->GetEdit()->isVisible());
        Key(widget->GetEdit(), Qt::Key_9, "9");
        Key(widget->GetEdit(), Qt::Key_Return, "\r");
        int row = 0, col = 0, line = 0;
        grid->GetCurrentCell(&row, &col, &line);
        EXPECT_EQ(grid->GetCellText(r.row, r.col, r.line), "9");
        EXPECT_NE(std::tie(row, col, line), std::tie(r.row, r.col, r.line));
        EXPECT_TRUE(widget->GetEdit()->isVisible());
        EXPECT_EQ(widget->GetEdit()->text().toStdString(), grid->GetCellText(row, col, line));
    }
}

}  // namespace

namespace {

// Rows across (style 101): rows laid out side by side, the columns stacked
// under each other. The vertical bar scrolls columns (its value the first
// shown column - 2), the horizontal bar lines (the first shown line - 1).
// At 200 x 70 the columns' 88 pixels and the lines' 480 overflow the client;
// the ranges are the first column and the first line whose cells cover the
// overflow, whatever the bars' own thickness.
struct RowsAcrossGridFixture : ::testing::Test {
    void SetUp() override {
        EnsureQtApplication();
        widget = std::make_unique<CGridWidget>(std::make_unique<CGridWnd>());
        grid = widget->GetGrid();
        BuildTable(grid, 101);
        ASSERT_EQ(grid->GetRowsAcross(), 1);
        widget->resize(200, 70);
        widget->show();
        widget->SyncWithModel();
        QApplication::processEvents();
    }
    QScrollBar* V() const { return widget->GetVerticalBar(); }
    QScrollBar* H() const { return widget->GetHorizontalBar(); }
    CRect Rect(int row, int col, int line) const { return grid->GetRow(row)->GetCell(col + 1, line + 1)->GetRect(); }
    std::unique_ptr<CGridWidget> widget;
    CGridWnd* grid = nullptr;
};

TEST_F(RowsAcrossGridFixture, TheVerticalBarScrollsColumnsAndTheHorizontalBarLines) {
    ASSERT_TRUE(V()->isVisible());
    ASSERT_TRUE(H()->isVisible());
    EXPECT_EQ(V()->maximum(), 2);
    EXPECT_EQ(H()->maximum(), 4);
    EXPECT_EQ(Rect(1, 2, 0), CRect(80, 44, 160, 66));
    // One column down: column 2 hidden, column 3 takes its place.
    V()->setValue(1);
    EXPECT_EQ(grid->GetFirstColumn(), 3);
    EXPECT_EQ(grid->GetFirstLine(), 1);
    EXPECT_LE(Rect(1, 2, 0).bottom, 0);
    EXPECT_EQ(Rect(1, 3, 0), CRect(80, 44, 160, 66));
    EXPECT_EQ(Rect(1, 1, 0), CRect(80, 22, 160, 44)) << "the line titles stay";
    // Two lines across: row 1's first two lines scroll away, the title
    // strip on the left stays.
    H()->setValue(2);
    EXPECT_EQ(grid->GetFirstLine(), 3);
    EXPECT_EQ(grid->GetFirstColumn(), 3);
    EXPECT_LE(Rect(1, 3, 0).right, 0);
    EXPECT_LE(Rect(1, 3, 1).right, 0);
    EXPECT_EQ(Rect(0, 3, 0), CRect(0, 44, 80, 66));
    EXPECT_EQ(Rect(1, 3, 2), CRect(80, 44, 160, 66));
    EXPECT_EQ(Rect(2, 3, 0), CRect(160, 44, 240, 66));
    // Back to the start.
    V()->setValue(0);
    H()->setValue(0);
    EXPECT_EQ(grid->GetFirstColumn(), 2);
    EXPECT_EQ(grid->GetFirstLine(), 1);
    EXPECT_EQ(Rect(1, 2, 0), CRect(80, 44, 160, 66));
    // Codes: a line or page a step, the ends, the range's clamp; ENDSCROLL nothing.
    const struct { int code, thumb, firstCol; } codes[] = {
        {SB_LINEDOWN, 0, 3}, {SB_PAGEDOWN, 0, 4}, {SB_LINEDOWN, 0, 4}, {SB_LINEUP, 0, 3}, {SB_ENDSCROLL, 0, 3},
        {SB_TOP, 0, 2},      {SB_BOTTOM, 0, 4},   {SB_PAGEUP, 0, 3},   {SB_THUMBTRACK, 9, 4}, {SB_THUMBPOSITION, 0, 2},
    };
    for (const auto& c : codes) {
        SCOPED_TRACE(c.code);
        grid->OnScroll(true, c.code, c.thumb);
        EXPECT_EQ(grid->GetFirstColumn(), c.firstCol);
        EXPECT_EQ(grid->GetFirstLine(), 1);
    }
}

// Scrolled past the first columns, the column bar stays while the window
// grows to show everything, until it is scrolled back; the line bar goes
// as soon as the lines fit.
TEST_F(RowsAcrossGridFixture, TheColumnBarStaysActivePastTheFirstColumns) {
    V()->setValue(1);
    ASSERT_EQ(grid->GetFirstColumn(), 3);
    widget->resize(700, 400);
    QApplication::processEvents();
    EXPECT_FALSE(H()->isVisible());
    ASSERT_TRUE(V()->isVisible());
    EXPECT_EQ(V()->value(), 1);
    EXPECT_GE(V()->maximum(), 1);
    EXPECT_EQ(grid->GetFirstColumn(), 3);
    V()->setValue(0);
    widget->SyncWithModel();
    EXPECT_EQ(grid->GetFirstColumn(), 2);
    EXPECT_FALSE(V()->isVisible());
}

// An open edit follows its cell while the grid scrolls; scrolled out of
// view it is hidden, and scrolling back does not show it again.
TEST_F(RowsAcrossGridFixture, AnOpenEditFollowsItsCellAndHidesWhenScrolledAway) {
    widget->resize(400, 80);  // every cell clear of the bars
    QApplication::processEvents();
    ASSERT_TRUE(V()->isVisible());
    ASSERT_TRUE(H()->isVisible());
    const auto editRect = [this] { return widget->GetEdit()->geometry(); };
    const auto qrect = [](const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); };
    // The click scrolls the whole cell into view; one line further across
    // the cell moves left by a line's width, and the edit with it.
    Click(widget.get(), CentreOf(*grid, 2, 2, 0));
    ASSERT_TRUE(widget->GetEdit()->isVisible());
    EXPECT_EQ(widget->GetEdit()->text().toStdString(), "2.2.0");
    EXPECT_EQ(editRect(), qrect(Rect(2, 2, 0)));
    const CRect before = Rect(2, 2, 0);
    H()->setValue(H()->value() + 1);
    ASSERT_TRUE(widget->GetEdit()->isVisible());
    EXPECT_EQ(Rect(2, 2, 0), CRect(before.left - 80, 44, before.right - 80, 66));
    EXPECT_EQ(editRect(), qrect(Rect(2, 2, 0)));
    // Its column scrolls away: the edit hides and stays hidden.
    V()->setValue(1);
    EXPECT_FALSE(widget->GetEdit()->isVisible());
    V()->setValue(0);
    EXPECT_FALSE(widget->GetEdit()->isVisible());
    EXPECT_EQ(Rect(2, 2, 0).top, 44);
    // So does an edit whose line scrolls away across.
    H()->setValue(0);
    Click(widget.get(), CentreOf(*grid, 1, 2, 0));
    ASSERT_TRUE(widget->GetEdit()->isVisible());
    EXPECT_EQ(widget->GetEdit()->text().toStdString(), "1.2.0");
    H()->setValue(1);
    EXPECT_LE(Rect(1, 2, 0).right, 0);
    EXPECT_FALSE(widget->GetEdit()->isVisible());
    H()->setValue(0);
    EXPECT_FALSE(widget->GetEdit()->isVisible());
}

}  // namespace
