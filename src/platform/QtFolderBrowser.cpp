// The folder browser's view: a tree of the folders below "/", a button that
// jumps to the home folder, the status line, OK and Cancel.
#include "platform/QtFolderBrowser.h"

#include "platform/FolderBrowser.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"

#include <QDialog>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr UINT IDS_FOLDER_BROWSER_TITLE = 47603;  // "Current Selection"
constexpr UINT IDS_FOLDER_BROWSER_HOME = 47604;
constexpr UINT IDS_FOLDER_BROWSER_OK = 47601;
constexpr UINT IDS_FOLDER_BROWSER_CANCEL = 47602;

void BuildFolderBrowserView(QDialog& view, CDialog& dialog) {
    auto& browser = static_cast<CFolderBrowser&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_FOLDER_BROWSER_TITLE));
    auto* layout = new QVBoxLayout(&view);
    auto* status = new QLabel(&view);
    status->setObjectName(DialogControlName(CFolderBrowser::IDC_STATUS));
    layout->addWidget(status);
    auto* model = new QFileSystemModel(&view);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model->setRootPath(QStringLiteral("/"));
    auto* tree = new QTreeView(&view);
    tree->setObjectName(DialogControlName(CFolderBrowser::IDC_TREE));
    tree->setModel(model);
    for (int column = 1; column < model->columnCount(); ++column) tree->hideColumn(column);
    tree->header()->hide();
    tree->setMinimumSize(320, 360);
    layout->addWidget(tree, 1);
    const auto select = [tree, model](const QString& path) {
        const QModelIndex index = model->index(path);
        if (!index.isValid()) return;
        tree->setCurrentIndex(index);
        tree->scrollTo(index);
    };
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, &view,
                     [&browser, model](const QModelIndex& current) {
                         browser.OnSelChanged(current.isValid() ? model->filePath(current).toStdString() : "");
                     });
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* home = new QPushButton(LoadResQString(IDS_FOLDER_BROWSER_HOME), &view);
    home->setAutoDefault(false);
    buttons->addWidget(home);
    QObject::connect(home, &QPushButton::clicked, &view, [select] { select(QDir::homePath()); });
    buttons->addStretch();
    AddOkCancelButtons(buttons, view, IDS_FOLDER_BROWSER_OK, IDS_FOLDER_BROWSER_CANCEL);
    // The initial folder selected; the browser's OnInitDialog shows it on
    // the status line after the view is built.
    QString initial = QString::fromStdString(browser.GetInitialFolder());
    if (initial.size() > 1 && initial.endsWith(QLatin1Char('/'))) initial.chop(1);
    if (!initial.isEmpty()) {
        // The model loads folders lazily: select again as the path's folders
        // arrive, until the initial folder itself is selected.
        auto done = std::make_shared<bool>(false);
        const auto trySelect = [select, initial, tree, model, done] {
            if (*done) return;
            select(initial);
            *done = tree->currentIndex().isValid() && tree->currentIndex() == model->index(initial);
        };
        trySelect();
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &view, trySelect);
    }
}

}  // namespace

void RegisterFolderBrowserView() { CQtDialogRunner::RegisterView(CFolderBrowser::IDD, BuildFolderBrowserView); }
