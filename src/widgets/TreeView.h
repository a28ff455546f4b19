// The window of a CTreeCtrl: a QTreeWidget that shows the model's items and
// hands the user's expanding, collapsing and choosing to the model (which may
// refuse an expansion). The pictures come from an image list of the owner.
#pragma once

#include "widgets/TreeCtrl.h"

#include <QPixmap>
#include <QTreeWidget>

#include <vector>

class CQtTreeView : public QTreeWidget {
public:
    // The tree outlives the view while it is shown; a closed modeless view is
    // deleted later and may outlive it, so its destructor leaves the tree alone.
    CQtTreeView(CTreeCtrl& tree, QWidget* parent);
    // Images by index (image list order).
    void SetImages(std::vector<QPixmap> images);
    // Shows the model again (the items, their states, the selection).
    void Rebuild();

private:
    void Fill(QTreeWidgetItem* parent, const std::vector<std::unique_ptr<STreeItem>>& items);
    CTreeCtrl& m_tree;
    std::vector<QPixmap> m_images;
    bool m_bRebuilding = false;
    bool m_bQueued = false;
};

// The drive tree's pictures (bitmap 202): fixed disk, removable disk, CD-ROM,
// folder, open folder, network drive, 16 pixels each.
std::vector<QPixmap> DriveTreeImages();
