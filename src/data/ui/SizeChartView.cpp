// The Qt view of the size chart dialog.
#include "data/ui/DataDialogViews.h"
#include "data/ui/SizeChartDlg.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtOkCancel.h"
#include "platform/QtResourceStrings.h"
#include "widgets/TreeView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr UINT IDS_SIZE_CHART_CAPTION = 42500;  // "尺码表"

void BuildSizeChartView(QDialog& view, CDialog& dialog) {
    // The cast holds because this builder is registered for the size chart dialog only.
    auto& dlg = static_cast<CSizeChartDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_SIZE_CHART_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* row = new QHBoxLayout;
    layout->addLayout(row, 1);
    auto* tree = new CQtTreeView(dlg.m_tree, &view);
    // The object name is "c" and the control number, here c2287; the list below is named c2559 in
    // the same way.
    tree->setObjectName(QStringLiteral("c%1").arg(CSizeChartDlg::IDC_TREE));
    tree->SetImages(DriveTreeImages());
    tree->setMinimumSize(220, 280);
    row->addWidget(tree, 1);
    auto* list = new QListWidget(&view);
    list->setObjectName(QStringLiteral("c%1").arg(CSizeChartDlg::IDC_LIST));
    list->setMinimumSize(200, 280);
    row->addWidget(list, 1);
    // A double click takes the same path as OK, including the second look into the folder. With
    // the view as context object the connection ends when the view is destroyed.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &view, [&dlg] { dlg.OnOK(); });
    AddOkCancelBox(layout, view);
}

}  // namespace

// Has to run before the dialog is opened, so that the runner knows its builder.
void RegisterSizeChartView() { CQtDialogRunner::RegisterView(IDD_SIZE_CHART, BuildSizeChartView); }
