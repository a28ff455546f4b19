// What the plot-queue program asks of its windowing: message boxes (caption
// "Spindrel"), its modal dialogs, the file chooser and the main window's own actions.
// The program implements it with Qt; tests answer it from a script.
#pragma once

#include <string>
#include <vector>

class CCommSetupDlg;
class CDataDirDlg;

class CSpindrelUi {
public:
    enum EIcon { IconWarning, IconError, IconQuestion, IconInformation };
    enum EButtons { ButtonsOk, ButtonsYesNo, ButtonsYesNoCancel };
    enum EAnswer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

    virtual ~CSpindrelUi() = default;

    virtual int MessageBox(const std::string& text, EIcon icon, EButtons buttons) = 0;
    // Each runs the dialog modally; true when it ended with OK.
    virtual bool RunCommSetup(CCommSetupDlg& dlg) = 0;
    virtual bool RunDataDir(CDataDirDlg& dlg) = 0;
    virtual void RunAbout() = 0;
    // Files chosen to be queued, in the order the chooser returns them; empty on Cancel.
    virtual std::vector<std::string> ChooseFilesToOpen(const std::string& folder) = 0;

    // The rows of the queue list, or their texts, changed.
    virtual void ListChanged() = 0;
    // Restore the main window if minimised and bring it to the front.
    virtual void Activate() = 0;
    // End the main dialog (1 OK, 2 Cancel).
    virtual void EndDialog(int result) = 0;
};
