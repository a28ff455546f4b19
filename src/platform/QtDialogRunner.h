// The program's dialog runner: DoModal shows the dialog's thin Qt view, built
// by the view factory registered for the dialog's id, and routes its OK and
// Cancel to the dialog's handlers. Controls carry the object name "c<id>";
// buttons named "c1" (IDOK) and "c2" (IDCANCEL) are wired by the runner.
#pragma once

#include "platform/Dialog.h"

#include <QEvent>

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
    // A window that stays open beside the others, owned by its parent
    // dialog's window or else by the main window (so it stays in front of
    // it); its close box, OK and Cancel go to the dialog's handlers, which
    // close it.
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

// The window a dialog opens over: the active window, else the program's
// main window (the first shown top-level main window), else none. A dialog
// without an owner is a window of its own, which a window manager may stack
// behind the one the user works in.
QWidget* DialogOwnerWindow();
QWidget* ProgramMainWindow();
// Raises a shown window over its owner and gives it the focus (a window
// shown without activating only rises). Every view the runner shows does
// this once it is mapped, whatever the window manager's focus rule.
void BringWindowToFront(QWidget& window);
// A dialog opens with the text of the control that takes the focus all
// selected, so typed digits replace the value shown instead of being added
// to it ("24" over "20" is 24, not 2024): line edits, spin boxes and
// editable combo boxes. A control the dialog focused with its caret kept
// (CDialogSite::SetFocus without selectAll) stays as it is. A control that
// shows its value through an editor of its own (a grid's current cell) is
// sent an OpeningValueEventType() event first: it opens that editor with
// its text selected and gives it the focus, so typed digits go there too.
// The runner does this when a view first shows.
void SelectOpeningEntry(QWidget& window);
// The event a view's focused control gets when the view opens on it.
QEvent::Type OpeningValueEventType();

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
