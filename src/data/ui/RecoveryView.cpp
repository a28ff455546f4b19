// The Qt view of the safe recovery dialog.
#include "data/ui/DataDialogViews.h"
#include "data/ui/SafeRecoveryDlg.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtOkCancel.h"
#include "platform/QtResourceStrings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr UINT IDS_RECOVERY_CAPTION = 49633;
constexpr UINT IDS_RECOVERY_GROUP = 49634;
constexpr UINT IDS_RECOVERY_DATE = 49635;
constexpr UINT IDS_RECOVERY_FILE = 49636;

void BuildSafeRecoveryView(QDialog& view, CDialog& dialog) {
    // The cast is unchecked and valid only for a CSafeRecoveryDlg, so this function must not be
    // registered under the id of another kind of dialog.
    auto& dlg = static_cast<CSafeRecoveryDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_RECOVERY_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* group = new QGroupBox(LoadResQString(IDS_RECOVERY_GROUP), &view);
    auto* inner = new QVBoxLayout(group);
    auto* list = new QListWidget(group);
    // The name is the letter c followed by the control id, so an id of 7 would give c7. The date
    // label and the path field follow the same pattern.
    list->setObjectName(QStringLiteral("c%1").arg(CSafeRecoveryDlg::IDC_LIST));
    list->setMinimumSize(260, 160);
    inner->addWidget(list);
    layout->addWidget(group);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(LoadResQString(IDS_RECOVERY_DATE), &view), 0, 0);
    auto* date = new QLabel(&view);
    date->setObjectName(QStringLiteral("c%1").arg(CSafeRecoveryDlg::IDC_DATE));
    grid->addWidget(date, 0, 1);
    grid->addWidget(new QLabel(LoadResQString(IDS_RECOVERY_FILE), &view), 1, 0);
    auto* path = new QLineEdit(&view);
    path->setReadOnly(true);
    path->setObjectName(QStringLiteral("c%1").arg(CSafeRecoveryDlg::IDC_PATH));
    grid->addWidget(path, 1, 1);
    // The signal comes when the current row changes by mouse, keys or code, so OnSelChange can run
    // before the user touches the list. The lambda keeps a reference to the dialog, which must
    // therefore stay alive as long as the list can send the signal.
    QObject::connect(list, &QListWidget::currentRowChanged, &view, [&dlg] { dlg.OnSelChange(); });
    AddOkCancelBox(layout, view);
}

}  // namespace

void RegisterSafeRecoveryView() { CQtDialogRunner::RegisterView(IDD_SAFE_RECOVERY, BuildSafeRecoveryView); }
