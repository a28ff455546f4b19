#include "platform/QtFileDialogColumns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

// The name column keeps at least this much room (pixels) beside the others.
constexpr int kNameRoom = 200;

void FitColumns(QFileDialog& dialog) {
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

}  // namespace

void ShowFileDialogColumnsWhole(QFileDialog& dialog) {
    // Once the dialog runs: its widgets are made as it is set up or shown.
    QTimer::singleShot(0, &dialog, [&dialog] {
        auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree) return;
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        // Entries arrive from the file system model's thread, a folder at a time.
        if (auto* files = dialog.findChild<QFileSystemModel*>())
            QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog,
                             [&dialog] { QTimer::singleShot(0, &dialog, [&dialog] { FitColumns(dialog); }); });
        FitColumns(dialog);
    });
}
