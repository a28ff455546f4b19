// Whether a Qt file dialog shows its detail columns whole: the folder's
// entries listed in the detail view, every shown column past the name as
// wide as its title and its entries, and the name keeping room. why says
// what falls short.
#pragma once

#include <QAbstractItemView>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>
#include <string>

inline bool FileDialogColumnsWhole(QFileDialog* dialog, std::string* why) {
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree || !tree->isVisible() || !tree->model() || tree->model()->rowCount(tree->rootIndex()) < 3) {
        *why = "no detail view with the folder's entries";
        return false;
    }
    QHeaderView* header = tree->header();
    for (int column = 1; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const int needed = std::max(static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(column),
                                    header->sectionSizeHint(column));
        if (header->sectionSize(column) < needed) {
            *why = "column " + std::to_string(column) + " has " + std::to_string(header->sectionSize(column)) +
                   " px of " + std::to_string(needed);
            return false;
        }
    }
    if (header->sectionSize(0) < 150) {
        *why = "the name has " + std::to_string(header->sectionSize(0)) + " px";
        return false;
    }
    return true;
}
