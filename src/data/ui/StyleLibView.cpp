// The Qt view of the template library chooser: the template pictures on the
// left, the library's folder tree on the right with OK and Cancel below it.
// Qt's layout takes over what the dialog's own resizing did.
#include "data/ui/DataDialogViews.h"
#include "data/ui/StyleLibDlg.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "widgets/OwnerDrawListView.h"
#include "widgets/TreeView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr UINT IDS_STYLE_LIB_OK = 46600;      // "确定(&O)"
constexpr UINT IDS_STYLE_LIB_CANCEL = 46601;  // "取消(&C)"

void BuildStyleLibView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CStyleLibDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_STYLE_LIB_CAPTION));
    view.setSizeGripEnabled(true);
    auto* layout = new QHBoxLayout(&view);
    auto* list = new CQtOwnerDrawList(dlg.m_list, &view);
    list->setObjectName(DialogControlName(CStyleLibDlg::IDC_LIST));
    list->setMinimumSize(440, 300);
    layout->addWidget(list, 1);
    auto* right = new QVBoxLayout;
    layout->addLayout(right);
    auto* tree = new CQtTreeView(dlg.m_tree, &view);
    tree->setObjectName(DialogControlName(CStyleLibDlg::IDC_TREE));
    tree->SetImages(DriveTreeImages());
    tree->setMinimumSize(180, 260);
    right->addWidget(tree, 1);
    auto* row = new QHBoxLayout;
    right->addLayout(row);
    AddOkCancelButtons(row, view, IDS_STYLE_LIB_OK, IDS_STYLE_LIB_CANCEL);
    // A double click chooses, as OK does.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &view, [&dlg] { dlg.OnOK(); });
}

}  // namespace

void RegisterStyleLibView() { CQtDialogRunner::RegisterView(IDD_STYLE_LIB, BuildStyleLibView); }
