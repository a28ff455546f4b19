// Driving a dialog's size grids from the keyboard as a user does, for the
// key tables of the dialogs that hold the grid control: a click on a value
// cell, a digit typed, then Enter, Tab or an arrow; the run records what went
// wrong (the dialog closed, the value lost, no current cell).
#pragma once

#include "common/QtModal.h"
#include "widgets/GridWidget.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridWnd.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A click on a grid's window at the centre of a cell (the left button unless told).
inline void ClickCell(CGridWidget* widget, int row, int col, int line, Qt::MouseButton button = Qt::LeftButton) {
    const CRect r = widget->GetGrid()->GetRow(row)->GetCell(col + 1, line + 1)->GetRect();
    const QPointF at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// Where the keys of a cell being edited go: the in-place edit, or the typed
// text of an in-place drop-down list; null while no typed value is open.
inline QLineEdit* TypingEdit(CGridWidget* widget) {
    switch (widget->GetGrid()->GetInPlace().control) {
    case CGridWnd::INPLACE_EDIT: return widget->GetEdit();
    case CGridWnd::INPLACE_LIST: {
        QComboBox* list = widget->GetComboList();
        return list && list->isEditable() ? list->lineEdit() : nullptr;
    }
    default: return nullptr;
    }
}

// Opens a cell's typed value as a user does: a click, and a second one on a
// grid whose first click only makes the cell current.
// An edit left open on another cell (a click on a locked cell keeps it, and
// a dialog opens with its first value's edit open) is not this cell's.
inline QLineEdit* OpenCell(CGridWidget* widget, int row, int col, int line) {
    const auto onCell = [&] {
        int r = -1, c = -1, l = -1;
        return widget->GetGrid()->GetCurrentCell(&r, &c, &l) && r == row && c == col && l == line;
    };
    ClickCell(widget, row, col, line);
    if (QLineEdit* edit = TypingEdit(widget); edit && onCell()) return edit;
    ClickCell(widget, row, col, line);
    QLineEdit* edit = TypingEdit(widget);
    return edit && onCell() ? edit : nullptr;
}

// The keys each grid is driven with, after a cell is opened or made current.
inline constexpr std::pair<Qt::Key, const char*> kGridKeys[] = {
    {Qt::Key_Return, "Return"}, {Qt::Key_Enter, "Enter"}, {Qt::Key_Tab, "Tab"},  {Qt::Key_Down, "Down"},
    {Qt::Key_Up, "Up"},         {Qt::Key_Right, "Right"}, {Qt::Key_Left, "Left"}};

// What the keys did in one dialog: grids driven, keys sent, and what went wrong.
struct SGridKeyRun {
    int grids = 0, keys = 0;
    int singleCellGrids = 0;  // grids of one value cell (Enter closes the dialog from them)
    bool closedByEnter = false;
    std::vector<std::string> faults;
};

// Drives every grid window of an open dialog as a user does: a value cell
// clicked, a digit typed, then one key, for Enter (both keys), Tab and the four
// arrows. Each key must leave the dialog open with the digit in its cell and
// a cell of the grid current (a drop-down list's typed text counts as the
// cell's edit). A grid of one value cell has nowhere to move:
// Enter there ends the edit and presses the dialog's default button, so it is
// the last key; otherwise Esc from the cell's edit ends that edit, the value
// back as it opened, and Esc on the grid closes the dialog.
// firstRow 0 drives the title row too, for a grid whose only typed cells are
// its column titles.
inline void DriveGridKeys(QWidget* view, SGridKeyRun* run, int firstRow = 1) {
    const auto isEnter = [](Qt::Key key) { return key == Qt::Key_Return || key == Qt::Key_Enter; };
    CGridWidget* last = nullptr;
    CGridCellAddr lastCell;
    CGridWidget* single = nullptr;
    CGridCellAddr singleCell;
    // The grid window has no meta-object of its own: found by its type.
    for (QWidget* child : view->findChildren<QWidget*>()) {
        auto* widget = dynamic_cast<CGridWidget*>(child);
        if (!widget || !widget->isVisible() || !widget->isEnabled()) continue;
        CGridWnd* grid = widget->GetGrid();
        // The first value cell that opens its edit on a click, and how many do.
        CGridCellAddr cell{-1, -1, -1};
        int valueCells = 0;
        for (int row = firstRow; row < grid->GetRowCount(); ++row)
            for (int line = 0; line < grid->GetRowLineCount(row); ++line)
                for (int col = 2; col < grid->GetColumnCount(); ++col) {
                    if (!OpenCell(widget, row, col, line)) continue;
                    if (cell.row < 0) cell = {row, col, line};
                    ++valueCells;
                }
        if (cell.row < 0) continue;
        ++run->grids;
        const bool oneCell = valueCells == 1;
        if (oneCell) ++run->singleCellGrids;
        for (const auto& [key, name] : kGridKeys) {
            if (oneCell && isEnter(key)) continue;
            QLineEdit* edit = OpenCell(widget, cell.row, cell.col, cell.line);
            if (!edit) {
                run->faults.push_back(std::string("before ") + name + ": the cell's edit did not open again");
                continue;
            }
            TypeInto(edit, QStringLiteral("7"));
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(edit, &press);
            QApplication::processEvents();
            ++run->keys;
            int row = -1, col = -1, line = -1;
            if (!view->isVisible()) run->faults.push_back(std::string(name) + " closed the dialog");
            else if (!grid->GetCurrentCell(&row, &col, &line)) run->faults.push_back(std::string(name) + " left no cell");
            const std::string text = grid->GetCellText(cell.row, cell.col, cell.line);
            if (text.find('7') == std::string::npos) run->faults.push_back(std::string(name) + " lost the value: " + text);
        }
        if (oneCell && !single) {
            single = widget;
            singleCell = cell;
        }
        last = widget;
        lastCell = cell;
    }
    if (single) {
        // Both Enter keys, each in a dialog of its own run, would be the same
        // path: Return stands for them.
        QLineEdit* edit = OpenCell(single, singleCell.row, singleCell.col, singleCell.line);
        TypeInto(edit, QStringLiteral("7"));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
        ++run->keys;
        const std::string text = single->GetGrid()->GetCellText(singleCell.row, singleCell.col, singleCell.line);
        if (text.find('7') == std::string::npos) run->faults.push_back("Return lost the value: " + text);
        QApplication::processEvents();
        run->closedByEnter = !view->isVisible();
        if (run->closedByEnter) return;
        run->faults.push_back("Return in the only value cell left the dialog open");
        last = single;
        lastCell = singleCell;
    }
    if (!last) {
        // Nothing to type into (a one-size grid whose base cell is locked):
        // Esc on the dialog closes it.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(view, &escape);
        return;
    }
    // Esc in the cell's edit ends that edit only, the cell's value back to
    // what it was when the edit opened; Esc on the grid then closes the dialog.
    QLineEdit* edit = OpenCell(last, lastCell.row, lastCell.col, lastCell.line);
    if (edit) {
        TypeInto(edit, QStringLiteral("8"));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(edit, &escape);
        QApplication::processEvents();
        CGridWnd* grid = last->GetGrid();
        if (!view->isVisible()) return run->faults.push_back("Esc in a cell's edit closed the dialog");
        if (grid->IsEditing()) run->faults.push_back("Esc left the cell's edit open");
        const std::string text = grid->GetCellText(lastCell.row, lastCell.col, lastCell.line);
        if (text.find('8') != std::string::npos || text.find('7') == std::string::npos)
            run->faults.push_back("Esc in a cell's edit left " + text);
    }
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(edit ? static_cast<QWidget*>(last) : view, &escape);
}

// Drives the read-only grid of a modeless tool window as a user does: a value
// cell clicked, then one key sent to the grid, for Enter (both keys), Tab and
// the four arrows. Each key must leave the window open, a cell of the grid
// current and every cell's text as it was (the window's values are the tool's,
// never typed). Esc then closes the window; view() gives the window's view
// at each step (null once closed: a tool window drops its view on hiding).
inline void DriveToolWindowKeys(const std::function<QWidget*()>& view, SGridKeyRun* run) {
    QWidget* window = view();
    if (!window) return;
    CGridWidget* widget = nullptr;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (auto* grid = dynamic_cast<CGridWidget*>(child); grid && grid->isVisible()) widget = grid;
    if (!widget) return;
    ++run->grids;
    CGridWnd* grid = widget->GetGrid();
    const auto texts = [grid] {
        std::vector<std::string> out;
        for (int row = 0; row < grid->GetRowCount(); ++row)
            for (int line = 0; line < grid->GetRowLineCount(row); ++line)
                for (int col = 0; col < grid->GetColumnCount(); ++col) out.push_back(grid->GetCellText(row, col, line));
        return out;
    };
    const std::vector<std::string> before = texts();
    for (const auto& [key, name] : kGridKeys) {
        ClickCell(widget, 1, 2, 0);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QApplication::processEvents();
        ++run->keys;
        int row = -1, col = -1, line = -1;
        if (view() != window || !window->isVisible()) {
            run->faults.push_back(std::string(name) + " closed the window");
            return;
        }
        if (!grid->GetCurrentCell(&row, &col, &line)) run->faults.push_back(std::string(name) + " left no cell");
        if (texts() != before) run->faults.push_back(std::string(name) + " changed the window's values");
    }
    ClickCell(widget, 1, 2, 0);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(widget, &escape);
    QApplication::processEvents();
    ++run->keys;
    if (view() && view()->isVisible()) run->faults.push_back("Esc left the window open");
}
