// The Qt views of the craft picture library chooser and of the file-name
// dialog its list opens on a right click. The chooser: the thumbnails on the
// left; the drive tree, the filter and OK / Cancel on the right.
#include "tooldialogs/details/CraftPictureLibDlg.h"
#include "tooldialogs/ui/DetailDialogViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "widgets/OwnerDrawListView.h"
#include "widgets/TreeView.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr UINT IDS_LIB_OK = 46600;      // "确定(&O)"
constexpr UINT IDS_LIB_CANCEL = 46601;  // "取消(&C)"

// The right button released over the list's items renames the selected file
// (Qt has already selected the item under the pointer on the press). The
// file-name dialog opens once the release has been handled, so that its
// window does not come up inside the list's mouse grab.
class CRightButtonUpFilter : public QObject {
public:
    CRightButtonUpFilter(CPicLibListBox& list, QObject* parent) : QObject(parent), m_list(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            CPicLibListBox& list = m_list;
            QTimer::singleShot(0, this, [&list] { list.OnRButtonUp(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CPicLibListBox& m_list;
};

void BuildCraftPictureLibView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CCraftPictureLibDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_CRAFT_PICTURE_LIB_CAPTION));
    view.setSizeGripEnabled(true);
    auto* layout = new QHBoxLayout(&view);
    auto* list = new CQtOwnerDrawList(dlg.m_list, &view);
    list->setObjectName(DialogControlName(CCraftPictureLibDlg::IDC_LIST));
    list->setMinimumSize(420, 320);
    list->viewport()->installEventFilter(new CRightButtonUpFilter(dlg.m_list, list));
    layout->addWidget(list, 1);
    auto* right = new QVBoxLayout;
    layout->addLayout(right);
    auto* tree = new CQtTreeView(dlg.m_tree, &view);
    tree->setObjectName(DialogControlName(CCraftPictureLibDlg::IDC_TREE));
    tree->SetImages(DriveTreeImages());
    tree->setMinimumSize(200, 260);
    right->addWidget(tree, 1);
    auto* filter = new QComboBox(&view);
    filter->setObjectName(DialogControlName(CCraftPictureLibDlg::IDC_FILTER));
    right->addWidget(filter);
    QObject::connect(filter, &QComboBox::activated, &view, [&dlg] { dlg.OnFilterChanged(); });
    auto* row = new QHBoxLayout;
    right->addLayout(row);
    AddOkCancelButtons(row, view, IDS_LIB_OK, IDS_LIB_CANCEL);
}

void BuildFileNameView(QDialog& view, CDialog&) {
    view.setWindowTitle(LoadResQString(IDS_FILE_NAME_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* line = new QHBoxLayout;
    layout->addLayout(line);
    line->addWidget(new QLabel(LoadResQString(IDS_FILE_NAME_CAPTION), &view));
    auto* name = new QLineEdit(&view);
    name->setObjectName(DialogControlName(IDC_FILE_NAME));
    name->setMinimumWidth(220);
    line->addWidget(name, 1);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    AddOkCancelButtons(row, view, IDS_FILE_NAME_OK, IDS_FILE_NAME_CANCEL);
}

}  // namespace

void RegisterCraftPictureLibViews() {
    CQtDialogRunner::RegisterView(IDD_CRAFT_PICTURE_LIB, BuildCraftPictureLibView);
    CQtDialogRunner::RegisterView(IDD_FILE_NAME, BuildFileNameView);
}
