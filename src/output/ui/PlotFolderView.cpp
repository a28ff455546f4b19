// The Qt view of the plot work folder dialog.
#include "output/ui/PlotFolderDlg.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtOkCancel.h"
#include "platform/QtResourceStrings.h"
#include "widgets/TreeView.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr UINT IDS_PLOT_FOLDER_CAPTION = 49641;  // "选择绘图工作目录"
constexpr UINT IDS_PLOT_FOLDER_PATH = 49642;     // "当前路径"

// Bitmap 953: 17-pixel images; 0 open folder, 1 folder, 2 drive, 7 the
// network neighbourhood (the others stand for kinds of network entries).
std::vector<QPixmap> PlotFolderImages() {
    // The position in this list is the image number the tree items carry. IMG_NETWORK is 7, so
    // eight images are needed although the dialog names only four.
    std::vector<QPixmap> images;
    for (int i = 0; i < 8; ++i) {
        QPixmap p(17, 17);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setPen(QColor(64, 64, 64));
        if (i <= 1) {
            g.setBrush(QColor(240, 210, 80));
            g.drawRect(1, 5, 14, 9);
            g.drawRect(1, 3, 5, 2);
            if (i == 0) g.drawLine(3, 8, 15, 8);
        } else if (i == 2) {
            g.setBrush(QColor(192, 192, 192));
            g.drawRect(1, 6, 14, 6);
            g.setBrush(QColor(0, 160, 0));
            g.drawRect(12, 9, 1, 1);
        } else {
            g.setBrush(QColor(150, 190, 230));
            g.drawEllipse(2, 2, 12, 12);
            g.drawLine(8, 2, 8, 14);
            g.drawLine(2, 8, 14, 8);
        }
        images.push_back(p);
    }
    return images;
}

// The cast holds because this builder is registered for IDD_PLOT_FOLDER alone; the tree view works
// on the dialog's own m_tree, so the dialog must outlive the view.
void BuildPlotFolderView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CPlotFolderDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_PLOT_FOLDER_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* tree = new CQtTreeView(dlg.m_tree, &view);
    // The control names carry the dialog's ids, here "c2910" and below "c2909"; IDC_PATH is also
    // the id DoDataExchange uses, so a changed id has to stay the same in both places.
    tree->setObjectName(QStringLiteral("c%1").arg(CPlotFolderDlg::IDC_TREE));
    tree->SetImages(PlotFolderImages());
    tree->setMinimumSize(300, 320);
    layout->addWidget(tree, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(LoadResQString(IDS_PLOT_FOLDER_PATH), &view));
    auto* path = new QLineEdit(&view);
    // The path is derived from the tree: OnSelChanged overwrites it at each change of selection,
    // so typed text would not last.
    path->setReadOnly(true);
    path->setObjectName(QStringLiteral("c%1").arg(CPlotFolderDlg::IDC_PATH));
    row->addWidget(path, 1);
    layout->addLayout(row);
    AddOkCancelBox(layout, view);
}

}  // namespace

void RegisterPlotFolderView() { CQtDialogRunner::RegisterView(IDD_PLOT_FOLDER, BuildPlotFolderView); }
