// The Qt list of an owner-drawn list box: a QListWidget whose delegate lets
// the list box draw each item into an image (AND and XOR need a raster
// image) through the platform CDC. Qt repaints whole items, so an item is
// always drawn entire; a focused item is marked ODS_NOFOCUSRECT until the
// keyboard has been used in its window (Tab, or a key in the list), and the
// list boxes draw the dotted focus frame only without that mark.
// Single or multiple selection; several columns fill top to bottom.
#pragma once

#include "widgets/OwnerDrawLists.h"

#include <QComboBox>
#include <QListWidget>

class CQtOwnerDrawList : public QListWidget {
public:
    // The list box outlives the view while it is shown; a closed modeless
    // view is deleted later and may outlive it, so neither its destructor
    // nor the list box's repaint hook touches the other once one is gone.
    CQtOwnerDrawList(COwnerDrawListBox& list, QWidget* parent);
    // Sizes and layout from the list box (after SetItemHeight / SetColumnWidth).
    void ApplyLayout();
    COwnerDrawListBox& List() const { return m_list; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    COwnerDrawListBox& m_list;
};

// The Qt drop-down list of an owner-drawn list box (a size combo): the list
// box draws the open list's items and the closed box's current item. The
// dialog fills it through its site (one empty text per item).
class CQtOwnerDrawCombo : public QComboBox {
public:
    CQtOwnerDrawCombo(COwnerDrawListBox& list, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COwnerDrawListBox& m_list;
};

// What DrawItem gets for one item painted into an image of its size.
QImage PaintOwnerDrawItem(const COwnerDrawListBox& list, int index, QSize size, UINT state);

// The delegate that lets the list box draw each item of a Qt item view.
class QAbstractItemDelegate;
class QObject;
QAbstractItemDelegate* MakeOwnerDrawDelegate(COwnerDrawListBox& list, QObject* parent);
