// The program's dialog runner: DoModal shows the dialog's thin Qt view, built
// by the view factory registered for the dialog's id, and routes its OK and
// Cancel to the dialog's handlers. Controls carry the object name "c<id>";
// buttons named "c1" (IDOK) and "c2" (IDCANCEL) are wired by the runner.
#pragma once

#include "platform/Dialog.h"

#include <functional>
#include <vector>

class QDialog;
class QHBoxLayout;
class QString;
class QWidget;

class CQtDialogRunner : public CDialogRunner {
public:
    // Fills the empty view (layout, controls, title) for the dialog; it may
    // connect controls to the dialog's handlers for live previews.
    using ViewFactory = std::function<void(QDialog& view, CDialog& dlg)>;

    static void RegisterView(UINT id, ViewFactory factory);
    static bool HasView(UINT id);
    // The ids with a registered view, in ascending order.
    static std::vector<UINT> RegisteredViews();
    // Fills the view as every run does before the dialog initialises: the
    // factory, the labels' buddies and a width that shows the whole title.
    // False when no view is registered for the dialog's id.
    static bool BuildView(QDialog& view, CDialog& dlg);

    // Without a view for the id: an error on standard error and -1.
    int RunModal(CDialog& dlg) override;
    // A window without a parent that stays open beside the others; its close
    // box, OK and Cancel go to the dialog's handlers, which close it.
    int OpenModeless(CDialog& dlg) override;
    void CloseModeless(CDialog& dlg) override;
    // The open modeless window of a dialog, or null (tests look into it).
    static QDialog* ModelessView(const CDialog& dlg);
};

// The object name of control `id` in a view ("c<id>").
QString DialogControlName(int id);
// OK (IDOK, the default button) and Cancel (IDCANCEL) appended to a row of
// the view, with the texts of the string ids.
void AddOkCancelButtons(QHBoxLayout* row, QDialog& view, UINT okText, UINT cancelText);

// Qt shows a label's "&" as the underlined mnemonic (and answers Alt with the
// letter) only for a label with a buddy: each label of the view with a
// mnemonic and none takes the first control laid out after it that takes the
// focus (in a form, its own row's field), whatever order the controls were
// made in; a label outside every layout, the next one in the focus chain.
// The runner does this for every view it builds, and shows no title with a
// mnemonic's "&".
void AttachLabelBuddies(QWidget& view);

// The width a window's title bar needs to show the title whole: the text in
// the bold title font, the window's icon and its buttons.
int WindowTitleWidth(const QWidget& window, const QString& title);
// A window never narrower than its title bar needs (a window manager elides
// the title of a narrower one) nor than its layout needs, whatever its title
// and controls become later.
void KeepWindowTitleWhole(QWidget& window);
