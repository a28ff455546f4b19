// The detail columns of the programs' file dialogs (Qt's own dialog, not the
// desktop's): size, type and date as wide as their titles and the entries of
// the folder shown, the name taking the rest, and a dialog wide enough that
// the name keeps room beside them. Header only: the plot queue, which links
// no library of the design program, shows its file dialog the same way.
#pragma once

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace file_dialog_columns {

// The name column keeps at least this much room (pixels) beside the others.
inline constexpr int kNameRoom = 200;

inline void FitColumns(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree || !tree->model()) return;
    QHeaderView* header = tree->header();
    int others = 0;
    for (int column = 1; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const int needed = std::max(static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(column), header->sectionSizeHint(column));
        if (header->sectionSize(column) < needed) header->resizeSection(column, needed);
        others += header->sectionSize(column);
    }
    // The dialog grows by what the name would otherwise lack.
    const int lacking = kNameRoom + others - tree->viewport()->width();
    if (lacking > 0 && dialog.isVisible()) dialog.resize(dialog.width() + lacking, dialog.height());
}

}  // namespace file_dialog_columns

// Called before the dialog runs; it follows every folder the dialog shows.
inline void ShowFileDialogColumnsWhole(QFileDialog& dialog) {
    // Once the dialog runs: its widgets are made as it is set up or shown.
    QTimer::singleShot(0, &dialog, [&dialog] {
        auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree) return;
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        // Entries arrive from the file system model's thread, a folder at a time.
        if (auto* files = dialog.findChild<QFileSystemModel*>())
            QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog, [&dialog] {
                QTimer::singleShot(0, &dialog, [&dialog] { file_dialog_columns::FitColumns(dialog); });
            });
        file_dialog_columns::FitColumns(dialog);
    });
}
