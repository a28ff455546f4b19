// The Qt view of the plot-queue program's main window with its menu and queue list,
// and the CSpindrelUi that shows message boxes and runs the dialogs. The view holds
// no state beyond its widgets; CSpindrelDlg decides.
#pragma once

#include "plotqueue/SpindrelUi.h"

#include <QDialog>
#include <QTreeWidget>

#include <functional>
#include <vector>

class CHandOverServer;
class CSpindrelDlg;
class QAction;
class QLabel;
class QSocketNotifier;
class QTimer;

// The queue list (control 1000): the Delete key sends the Delete command.
class CQueueListCtrl : public QTreeWidget {
public:
    explicit CQueueListCtrl(QWidget* parent);
    std::function<void()> m_fnDeletePressed;
    // After the default key handling: Delete sends the Delete command.
    void OnKeyDown(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CQtSpindrelDlg : public QDialog {
public:
    // server may be null: hand-overs are then not received.
    CQtSpindrelDlg(CSpindrelDlg& dlg, CHandOverServer* server, QWidget* parent = nullptr);
    // Shows the rows of the queue as the plain class holds them.
    void RefreshRows();
    QAction* Command(int id) const;
    CQueueListCtrl* List() const { return m_pList; }

    void reject() override;  // Escape and the dialog's cancel action
    void accept() override;  // Enter: ends without the question

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The list fills the client area; its two columns share the width 2:1.
    void OnSize();
    void SyncSelection();
    void UpdateCommands();

    CSpindrelDlg& m_dlg;
    CQueueListCtrl* m_pList = nullptr;
    QLabel* m_pStatus = nullptr;  // the status line under the list
    QTimer* m_pTimer = nullptr;
    QSocketNotifier* m_pHandOver = nullptr;
    std::vector<std::pair<int, QAction*>> m_commands;
    int m_nShownGeneration = -1;
};

// Message boxes with the caption "Spindrel", the modal dialogs and the main window.
class CQtSpindrelUi : public CSpindrelUi {
public:
    void SetWindow(CQtSpindrelDlg* window) { m_pWindow = window; }

    int MessageBox(const std::string& text, EIcon icon, EButtons buttons) override;
    bool RunCommSetup(CCommSetupDlg& dlg) override;
    bool RunDataDir(CDataDirDlg& dlg) override;
    void RunAbout() override;
    std::vector<std::string> ChooseFilesToOpen(const std::string& folder) override;
    void ListChanged() override;
    void Activate() override;
    void EndDialog(int result) override;

private:
    CQtSpindrelDlg* m_pWindow = nullptr;
};

// Command numbers of the main window's menu.
enum : int {
    ID_FILE_OPEN = 32771,
    ID_APP_ABOUT = 32772,
    ID_FILE_DELETE = 32773,
    ID_COMM_SETUP = 32776,
    ID_APP_EXIT = 32778,
    ID_DATA_DIR = 32781,
    ID_SEND_AGAIN = 32782,
};
