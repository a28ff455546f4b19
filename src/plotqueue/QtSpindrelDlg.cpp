// Qt view of the main window and the Qt side of CSpindrelUi.
#include "plotqueue/QtSpindrelDlg.h"

#include "plotqueue/CommSetupDlg.h"
#include "plotqueue/DataDirDlg.h"
#include "plotqueue/HandOver.h"
#include "plotqueue/QtSettingsDlg.h"
#include "plotqueue/SpindrelDlg.h"
#include "plotqueue/SpindrelStrings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

// Shows the queue's main window and carries out what the queue logic asks of the user interface.
// Menu commands and the Delete key first copy the selected rows into CSpindrelDlg and then call
// its handler; closing, Escape and Enter are passed on to it as well. In the other direction
// CQtSpindrelUi runs message boxes and dialogs, refreshes the rows and ends the window. A timer,
// the hand-over socket and the channel's wake call also drive the same object from the window's
// event loop.
CQueueListCtrl::CQueueListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("c1000"));
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setColumnCount(2);
    setHeaderLabels({QString::fromStdString(LoadSpindrelString(IDS_COLUMN_FILE)),
                     QString::fromStdString(LoadSpindrelString(IDS_COLUMN_STATE))});
}

void CQueueListCtrl::keyPressEvent(QKeyEvent* event) {
    // The tree handles the key first, so moving and selecting rows works as usual.
    QTreeWidget::keyPressEvent(event);
    OnKeyDown(event->key());
}

void CQueueListCtrl::OnKeyDown(int key) {
    // The callback is empty until the window sets it.
    if (key == Qt::Key_Delete && m_fnDeletePressed) m_fnDeletePressed();
}

CQtSpindrelDlg::CQtSpindrelDlg(CSpindrelDlg& dlg, CHandOverServer* server, QWidget* parent)
    : QDialog(parent), m_dlg(dlg) {
    setWindowTitle(QString::fromStdString(LoadSpindrelString(IDS_CAPTION)));
    setWindowIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(480, 300);

    // Menu 129. The shortcut text of Open is shown but not bound: the window
    // translates no accelerator keys.
    auto* menuBar = new QMenuBar(this);
    const auto text = [](int id) { return QString::fromStdString(LoadSpindrelString(id)); };
    // Adds a menu entry whose handler always runs after SyncSelection, so it acts on the rows
    // highlighted at that moment. The entry is also filed under its number, which is how Command
    // finds it.
    const auto add = [this, text](QMenu* menu, int id, int textId, std::function<void()> handler) {
        QAction* action = menu->addAction(text(textId));
        action->setObjectName(QStringLiteral("c%1").arg(id));
        connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] {
            SyncSelection();
            handler();
        });
        m_commands.emplace_back(id, action);
    };
    QMenu* file = menuBar->addMenu(text(IDS_MENU_FILE));
    add(file, ID_FILE_OPEN, IDS_MENU_OPEN, [this] { m_dlg.OnOpen(); });
    add(file, ID_FILE_DELETE, IDS_MENU_DELETE, [this] { m_dlg.OnDelete(); });
    add(file, ID_SEND_AGAIN, IDS_MENU_SEND_AGAIN, [this] { m_dlg.OnSendAgain(); });
    file->addSeparator();
    add(file, ID_APP_EXIT, IDS_MENU_EXIT, [this] { m_dlg.OnExit(); });
    QMenu* option = menuBar->addMenu(text(IDS_MENU_OPTION));
    add(option, ID_COMM_SETUP, IDS_MENU_COMM_SETUP, [this] { m_dlg.OnCommSetup(); });
    add(option, ID_DATA_DIR, IDS_MENU_DATA_DIR, [this] { m_dlg.OnDataDir(); });
    QMenu* help = menuBar->addMenu(text(IDS_MENU_HELP));
    add(help, ID_APP_ABOUT, IDS_MENU_ABOUT, [this] { m_dlg.OnAbout(); });
    // Refreshes the enabled states just before a menu opens, since they may have changed without
    // any change of selection. The Help menu has no entry that UpdateCommands touches.
    for (QMenu* menu : {file, option}) connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });

    m_pList = new CQueueListCtrl(this);
    // The Delete key is bound to no menu entry, so this repeats the two steps of the Delete
    // command.
    m_pList->m_fnDeletePressed = [this] {
        SyncSelection();
        m_dlg.OnDelete();
    };
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] {
        SyncSelection();
        UpdateCommands();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(m_pList);
    m_pStatus = new QLabel(this);
    m_pStatus->setWordWrap(true);
    m_pStatus->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_pStatus);

    // The queued call posts the work to the window's thread, so PumpSender runs there whichever
    // thread wakes the channel. It is set before OnInitDialog so that a wake during the start is
    // not missed.
    m_dlg.Channel().SetWake([this] {
        QMetaObject::invokeMethod(this, [this] { m_dlg.PumpSender(0); }, Qt::QueuedConnection);
    });
    // Comes after the list, the status line and the commands are built, because RefreshRows uses
    // all of them if the list is reported as changed during this call.
    m_dlg.OnInitDialog();

    // Without a server, or when listening fails, the window works on without taking files from
    // other processes.
    if (server && server->Listen()) {
        m_pHandOver = new QSocketNotifier(server->ListenFd(), QSocketNotifier::Read, this);
        connect(m_pHandOver, &QSocketNotifier::activated, this, [this, server] {
            // Serves one connection for each activation; the notifier fires again while others
            // wait. The server is only borrowed and has to outlive this notifier.
            server->ServeOne([this](const std::string& path) { m_dlg.OnRemoteFile(path); });
        });
    }
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, [this] { m_dlg.OnTimer(CSpindrelDlg::IDT_SCAN); });
    // The first scan by timer comes after one full interval, not at once.
    m_pTimer->start(m_dlg.Timings().m_nTimerMs);
    UpdateCommands();
}

QAction* CQtSpindrelDlg::Command(int id) const {
    for (const auto& [number, action] : m_commands)
        if (number == id) return action;
    // UpdateCommands uses the result unchecked, so the numbers it asks for must have been added in
    // the constructor.
    return nullptr;
}

void CQtSpindrelDlg::SyncSelection() {
    std::vector<int> rows;
    for (QTreeWidgetItem* item : m_pList->selectedItems())
        rows.push_back(m_pList->indexOfTopLevelItem(item));
    // Qt promises no row order for selected items, so rows 5, 1, 3 are handed over as 1, 3, 5.
    std::sort(rows.begin(), rows.end());
    m_dlg.SetSelectedRows(std::move(rows));
}

void CQtSpindrelDlg::UpdateCommands() {
    Command(ID_FILE_DELETE)->setEnabled(m_dlg.OnUpdateDelete());
    Command(ID_SEND_AGAIN)->setEnabled(m_dlg.OnUpdateSendAgain());
    Command(ID_COMM_SETUP)->setEnabled(m_dlg.OnUpdateCommSetup());
}

void CQtSpindrelDlg::RefreshRows() {
    const auto& rows = m_dlg.Rows();
    // Clearing the list would otherwise signal a selection change and run SyncSelection in the
    // middle of the rebuild. With the signals blocked, the two calls at the end do that work once.
    const QSignalBlocker block(m_pList);
    // Same rows as before: only texts changed (progress), and the selection stays.
    if (m_nShownGeneration != m_dlg.ListGeneration() ||
        m_pList->topLevelItemCount() != static_cast<int>(rows.size())) {
        // The generation catches what the count cannot: one row removed and another added leaves
        // the same number of rows.
        m_nShownGeneration = m_dlg.ListGeneration();
        // Drops the selection together with the items; the new ones get their texts in the loop
        // below.
        m_pList->clear();
        for (std::size_t i = 0; i < rows.size(); ++i) m_pList->addTopLevelItem(new QTreeWidgetItem);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(static_cast<int>(i));
        item->setText(0, QString::fromStdString(rows[i].m_strName));
        item->setText(1, QString::fromStdString(rows[i].m_strState));
    }
    m_pStatus->setText(QString::fromStdString(m_dlg.StatusText()));
    // Tells m_dlg that the selection is gone after a rebuild, before the commands are judged by
    // it.
    SyncSelection();
    UpdateCommands();
}

void CQtSpindrelDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    OnSize();
}

void CQtSpindrelDlg::OnSize() {
    const int width = m_pList->width();
    // Two thirds for the name and one for the state: a width of 480 gives 320 and 160.
    m_pList->setColumnWidth(0, width * 2 / 3);
    m_pList->setColumnWidth(1, width / 3);
}

// Escape arrives here. The base method is not called, so the window stays open until the queue
// logic calls EndDialog.
void CQtSpindrelDlg::reject() { m_dlg.OnCancel(); }

void CQtSpindrelDlg::accept() { m_dlg.OnOK(); }

void CQtSpindrelDlg::keyPressEvent(QKeyEvent* event) {
    // Enter is the dialog's OK action even without an OK button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CQtSpindrelDlg::closeEvent(QCloseEvent* event) {
    // Keeps Qt from closing the window by itself; OnClose decides.
    event->ignore();
    m_dlg.OnClose();
}

int CQtSpindrelUi::MessageBox(const std::string& text, EIcon icon, EButtons buttons) {
    QMessageBox box(m_pWindow);
    box.setWindowTitle(QString::fromStdString(LoadSpindrelString(IDS_CAPTION)));
    box.setText(QString::fromStdString(text));
    // Indexed by EIcon, so the order here must follow the values of that enum.
    static const QMessageBox::Icon s_icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                                QMessageBox::Question, QMessageBox::Information};
    box.setIcon(s_icons[icon]);
    switch (buttons) {
    case ButtonsOk: box.setStandardButtons(QMessageBox::Ok); break;
    case ButtonsYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case ButtonsYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return AnswerYes;
    case QMessageBox::No: return AnswerNo;
    case QMessageBox::Cancel: return AnswerCancel;
    // The button of a box with only OK ends up here and gives AnswerOk. For the other sets, a
    // result that is none of the cases above counts as cancel.
    default: return buttons == ButtonsOk ? AnswerOk : AnswerCancel;
    }
}

bool CQtSpindrelUi::RunCommSetup(CCommSetupDlg& dlg) {
    CQtCommSetupDlg view(dlg, *this, m_pWindow);
    // exec runs its own event loop, so the timer and the sender's queued calls go on while the
    // dialog is open. The values outlive the view because they are kept in dlg.
    return view.exec() == QDialog::Accepted;
}

bool CQtSpindrelUi::RunDataDir(CDataDirDlg& dlg) {
    CQtDataDirDlg view(dlg, *this, m_pWindow);
    return view.exec() == QDialog::Accepted;
}

void CQtSpindrelUi::RunAbout() {
    QMessageBox about(m_pWindow);
    about.setWindowTitle(QStringLiteral("About Spindrel"));
    // Without a window there is no icon to borrow, and the box shows none.
    about.setIconPixmap(m_pWindow ? m_pWindow->windowIcon().pixmap(32) : QPixmap());
    about.setText(QStringLiteral("Spindrel 1.0"));
    about.setStandardButtons(QMessageBox::Ok);
    about.exec();
}

namespace {
// Qt's own file dialog with its size, type and date columns as wide as what
// they show and the name taking the rest. The plot queue keeps its own: it
// shares no code with the design program.
void FitDetailColumns(QFileDialog& dialog) {
    // Once the dialog runs: its views are made as it is shown, and it puts
    // back the column sizes of its last use.
    QTimer::singleShot(0, &dialog, [&dialog] {
        // Finds the view by the object name Qt gives it inside its dialog; if there is none, the
        // columns stay as they are.
        auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree) return;
        QHeaderView* header = tree->header();
        // Otherwise the last column would also take spare width, which is meant for the name in
        // column 0.
        header->setStretchLastSection(false);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    });
}
}  // namespace

std::vector<std::string> CQtSpindrelUi::ChooseFilesToOpen(const std::string& folder) {
    QFileDialog chooser(m_pWindow, QString(), QString::fromStdString(folder),
                        QStringLiteral("Plot Files (*.plt);;All Files (*)"));
    // Qt's own dialog, whose detail columns are shown whole as in the design program's.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    // Can be called before exec, because the zero timer fires only once the dialog's event loop
    // runs.
    FitDetailColumns(chooser);
    chooser.setFileMode(QFileDialog::ExistingFiles);
    chooser.setDefaultSuffix(QStringLiteral("plt"));
    // Keeps the user from renaming or deleting files and creating folders in the chooser.
    chooser.setOption(QFileDialog::ReadOnly, true);
    // Stays empty when the user cancels.
    std::vector<std::string> files;
    if (chooser.exec() == QDialog::Accepted)
        for (const QString& file : chooser.selectedFiles()) files.push_back(file.toStdString());
    return files;
}

void CQtSpindrelUi::ListChanged() {
    // Calls that come while no window is set are dropped.
    if (m_pWindow) m_pWindow->RefreshRows();
}

void CQtSpindrelUi::Activate() {
    if (!m_pWindow) return;
    // Raising alone would not bring back a minimised window.
    if (m_pWindow->isMinimized()) m_pWindow->showNormal();
    m_pWindow->raise();
    m_pWindow->activateWindow();
    // Then its last active pop-up (a box or dialog the queue has open), which
    // would otherwise stay behind the window it blocks.
    if (QWidget* popup = QApplication::activeModalWidget(); popup && popup != m_pWindow) {
        popup->raise();
        popup->activateWindow();
    }
}

void CQtSpindrelUi::EndDialog(int result) {
    // Calls done directly, because accept and reject are overridden to ask m_dlg and would lead
    // back into the queue logic instead of ending the window. Every result but AnswerOk counts as
    // rejected.
    if (m_pWindow) m_pWindow->done(result == AnswerOk ? QDialog::Accepted : QDialog::Rejected);
}
