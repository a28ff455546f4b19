/*
 * Bridges owner-drawn list boxes to Qt's item views. A delegate turns Qt's style flags into ODS_
 * bits, and PaintOwnerDrawItem lets the list box draw the item into an off-screen image, which the
 * delegate then copies to the widget. The list view and the combo both install this delegate and
 * hook the list box's repaint call; the combo also paints its closed field through the same
 * function.
 */
#include "widgets/OwnerDrawListView.h"

#include "platform/QtPainterDC.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

namespace {

class COwnerDrawDelegate : public QStyledItemDelegate {
public:
    COwnerDrawDelegate(COwnerDrawListBox& list, QObject* parent) : QStyledItemDelegate(parent), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // A selected, enabled, focused row in a window worked only by mouse gets ODS_SELECTED,
        // ODS_FOCUS and ODS_NOFOCUSRECT together.
        UINT state = 0;
        if (option.state & QStyle::State_Selected) state |= ODS_SELECTED;
        if (!(option.state & QStyle::State_Enabled)) state |= ODS_DISABLED;
        if (option.state & QStyle::State_HasFocus) {
            state |= ODS_FOCUS;
            // Until the keyboard is used in the window, no focus frame: a list
            // opened and worked by mouse shows its chosen item by the selection
            // alone, whose frame the dotted one would break up.
            if (!(option.state & QStyle::State_KeyboardFocusChange)) state |= ODS_NOFOCUSRECT;
        }
        painter->drawImage(option.rect.topLeft(), PaintOwnerDrawItem(m_list, index.row(), option.rect.size(), state));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        MEASUREITEMSTRUCT mis;
        mis.itemID = index.row();
        m_list.MeasureItem(mis);
        // A measured height of zero falls back to Qt's own hint. The measured width counts only in
        // multi-column lists; otherwise the row takes the width offered by the view.
        const int height = mis.itemHeight > 0 ? int(mis.itemHeight) : QStyledItemDelegate::sizeHint(option, index).height();
        const int width = m_list.IsMultiColumn() && mis.itemWidth > 0 ? int(mis.itemWidth) : option.rect.width();
        return QSize(width, height);
    }

private:
    COwnerDrawListBox& m_list;
};

}  // namespace

QImage PaintOwnerDrawItem(const COwnerDrawListBox& list, int index, QSize size, UINT state) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    CQtPainterDC dc(&image);
    DRAWITEMSTRUCT dis;
    // The index may be -1, when a combo without a current entry paints its closed box; it is
    // passed on unchanged.
    dis.itemID = index;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.pDC = &dc;
    dis.rcItem = CRect(0, 0, size.width(), size.height());
    dis.itemData = list.GetItemData(index);
    list.DrawItem(dis);
    // Drawing has to end before the image is handed back, since a painter must not outlive its
    // paint device.
    dc.End();
    return image;
}

QAbstractItemDelegate* MakeOwnerDrawDelegate(COwnerDrawListBox& list, QObject* parent) {
    return new COwnerDrawDelegate(list, parent);
}

CQtOwnerDrawList::CQtOwnerDrawList(COwnerDrawListBox& list, QWidget* parent) : QListWidget(parent), m_list(list) {
    setItemDelegate(MakeOwnerDrawDelegate(list, this));
    // Sizes may change after the view is made (the owner sets them as it fills).
    list.SetRepaint([view = QPointer<CQtOwnerDrawList>(this)] {
        if (!view) return;
        view->ApplyLayout();
        view->viewport()->update();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { m_list.OnDblClk(); });
    ApplyLayout();
}

void CQtOwnerDrawList::keyPressEvent(QKeyEvent* event) {
    // Keys walk the list: from now on the window shows where the focus is.
    if (!window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        // Set before the base class handles the key, so the repaint it causes already carries the
        // keyboard flag the delegate tests.
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        viewport()->update();
    }
    QListWidget::keyPressEvent(event);
}

void CQtOwnerDrawList::ApplyLayout() {
    setSelectionMode(m_list.IsMultipleSel() ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    // Qt measures one item and uses that size for all, so heights that differ by item would not
    // show.
    setUniformItemSizes(true);
    if (m_list.IsMultiColumn()) {
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        if (m_list.GetColumnWidth() > 0 && m_list.GetItemHeight() > 0)
            setGridSize(QSize(m_list.GetColumnWidth(), m_list.GetItemHeight()));
    } else {
        setFlow(QListView::TopToBottom);
        setWrapping(false);
    }
    setSpacing(0);
    // Forces a new layout, so that changed item sizes are measured again.
    doItemsLayout();
}

CQtOwnerDrawCombo::CQtOwnerDrawCombo(COwnerDrawListBox& list, QWidget* parent) : QComboBox(parent), m_list(list) {
    setItemDelegate(new COwnerDrawDelegate(list, this));
    list.SetRepaint([view = QPointer<CQtOwnerDrawCombo>(this)] {
        if (view) view->update();
    });
    // Measured once here; the repaint hook above only redraws and leaves this minimum as it is. An
    // item height of 20 gives a box at least 24 high.
    MEASUREITEMSTRUCT mis;
    list.MeasureItem(mis);
    if (mis.itemHeight > 0) setMinimumHeight(int(mis.itemHeight) + 4);
}

void CQtOwnerDrawCombo::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    // The current item over the box's text field, the arrow left as it is.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (field.isEmpty()) return;
    QPainter painter(this);
    // State 0 draws the closed box's item as neither selected, focused nor disabled, whatever the
    // combo's own state.
    painter.drawImage(field.topLeft(), PaintOwnerDrawItem(m_list, currentIndex(), field.size(), 0));
}
