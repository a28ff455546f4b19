/*
 * Mirrors a tree model in a QTreeWidget and passes the user's actions back to the model. Nothing
 * is patched in place: a change in the model queues one rebuild, which throws the shown items away
 * and creates them again. Each shown item carries the pointer of its model item, which is how a
 * signal finds its way back. The m_bRebuilding flag separates signals caused by the rebuild from
 * those of the user.
 */
#include "widgets/TreeView.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {
// The data role under which a shown item keeps its model pointer, stored as an integer because
// QVariant has no type for it.
constexpr int kItemRole = Qt::UserRole + 1;

HTREEITEM ItemOf(QTreeWidgetItem* item) {
    return item ? reinterpret_cast<HTREEITEM>(item->data(0, kItemRole).value<quintptr>()) : nullptr;
}
}  // namespace

CQtTreeView::CQtTreeView(CTreeCtrl& tree, QWidget* parent) : QTreeWidget(parent), m_tree(tree) {
    setHeaderHidden(true);
    setColumnCount(1);
    // Several changes of one handler show as one rebuild, made after the
    // signal that caused them has returned.
    auto queue = [this] {
        // One pending timer is enough for any number of changes. Changes reported during a rebuild
        // are not queued.
        if (m_bQueued || m_bRebuilding) return;
        m_bQueued = true;
        // With this as context object, Qt drops the call if the view is destroyed before the timer
        // fires.
        QTimer::singleShot(0, this, [this] {
            m_bQueued = false;
            Rebuild();
        });
    };
    // The hook stays in the tree after the view is gone; the QPointer is null by then and the call
    // does nothing.
    m_tree.m_fnChanged = [view = QPointer<CQtTreeView>(this), queue] {
        if (view) queue();
    };
    connect(this, &QTreeWidget::itemExpanded, this, [this, queue](QTreeWidgetItem* item) {
        // Fill calls setExpanded, which emits this signal; without the test, a rebuild would feed
        // its own changes back into the model.
        if (m_bRebuilding) return;
        // Opening reads folders or files, which on a slow drive takes a while.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_tree.Expand(ItemOf(item), CTreeCtrl::TVE_EXPAND);
        QApplication::restoreOverrideCursor();
        queue();  // a refused opening shows closed again
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this, queue](QTreeWidgetItem* item) {
        if (m_bRebuilding) return;
        m_tree.Expand(ItemOf(item), CTreeCtrl::TVE_COLLAPSE);
        queue();
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        // The current item turns null when the list is emptied; the model's selection is kept in
        // that case.
        if (!m_bRebuilding && current) m_tree.SelectItem(ItemOf(current));
    });
    Rebuild();
}

void CQtTreeView::SetImages(std::vector<QPixmap> images) {
    m_images = std::move(images);
    Rebuild();
}

void CQtTreeView::Fill(QTreeWidgetItem* parent, const std::vector<std::unique_ptr<STreeItem>>& items) {
    for (const auto& item : items) {
        auto* shown = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        shown->setText(0, QString::fromStdString(item->text));
        shown->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item.get())));
        const bool selected = m_tree.GetSelectedItem() == item.get();
        const int image = selected ? item->selectedImage : item->image;
        // An index outside the image list leaves the item without an icon, so the view works
        // before SetImages is called.
        if (image >= 0 && image < static_cast<int>(m_images.size())) shown->setIcon(0, QIcon(m_images[image]));
        shown->setChildIndicatorPolicy(m_tree.ItemHasChildren(item.get())
                                           ? QTreeWidgetItem::ShowIndicator
                                           : QTreeWidgetItem::DontShowIndicatorWhenChildless);
        // Children are created before the item is opened, so there is something to expand.
        Fill(shown, item->children);
        if (item->expanded) shown->setExpanded(true);
        if (selected) setCurrentItem(shown);
    }
}

void CQtTreeView::Rebuild() {
    // Set before clear(), because removing the items can already change the current one.
    m_bRebuilding = true;
    clear();
    Fill(nullptr, m_tree.Children(TVI_ROOT));
    m_bRebuilding = false;
}

std::vector<QPixmap> DriveTreeImages() {
    std::vector<QPixmap> images;
    // The loop index is the image number used by the folder trees, for example 3 for IMG_FOLDER
    // and 5 for IMG_NETWORK, so the order of the cases must not change.
    for (int i = 0; i < 6; ++i) {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setPen(QColor(64, 64, 64));
        switch (i) {
        case 0:  // fixed disk
        case 1:  // removable disk
            g.setBrush(i == 0 ? QColor(192, 192, 192) : QColor(220, 220, 160));
            // drawRect's outline adds one pixel each way: x runs from 1 to 14 and y from 5 to 11,
            // inside the 16 x 16 picture.
            g.drawRect(1, 5, 13, 6);
            g.setBrush(QColor(0, 160, 0));
            g.drawRect(11, 8, 1, 1);
            if (i == 1) g.drawLine(3, 3, 12, 3);
            break;
        case 2:  // CD-ROM
            g.setBrush(QColor(200, 200, 230));
            g.drawEllipse(1, 1, 13, 13);
            g.setBrush(Qt::white);
            g.drawEllipse(6, 6, 3, 3);
            break;
        case 3:  // folder
        case 4:  // open folder
            g.setBrush(QColor(240, 210, 80));
            g.drawRect(1, 4, 13, 9);
            g.drawRect(1, 2, 5, 2);
            if (i == 4) {
                g.setBrush(QColor(255, 235, 140));
                g.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
            }
            break;
        default:  // network drive
            g.setBrush(QColor(192, 192, 192));
            g.drawRect(1, 3, 13, 5);
            g.drawLine(7, 8, 7, 12);
            g.drawLine(2, 12, 13, 12);
            break;
        }
        images.push_back(p);
    }
    return images;
}
