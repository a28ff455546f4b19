// The parts the tools' dialog views share (namespace dialogviews): controls
// named c<id>, edits whose typing reaches the dialog, the rows of buttons,
// groups of radios and checks, the places beside the cursor and at the design
// view's top right, and the pictures and choices of the dart dialogs. Each
// views file builds its views from these.
#pragma once

#include "platform/Types.h"
#include "widgets/DialogPictures.h"

#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class CCalcCursorDlg;
class CCursorDlg;
class CDialog;
class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace dialogviews {

// The texts several views show.
constexpr UINT IDS_TOOL_DLG_OK = 46600;
constexpr UINT IDS_TOOL_DLG_DEGREES = 46602;
constexpr UINT IDS_TOOL_DLG_LENGTH = 46604;
constexpr UINT IDS_TOOL_DLG_LENGTH_IS = 46605;
constexpr UINT IDS_TOOL_DLG_OTHER_END = 46608;
constexpr UINT IDS_TOOL_DLG_OFFSET = 46610;
constexpr UINT IDS_SCALE_OLD_LENGTH = 52101;
constexpr UINT IDS_SCALE_NEW_LENGTH = 52102;
constexpr UINT IDS_SCALE_PERCENT = 52104;
constexpr UINT IDS_TOOL_DLG_WIDTH = 46614;
constexpr UINT IDS_TOOL_DLG_HEIGHT = 46615;
constexpr UINT IDS_CALCULATOR = 46920;
constexpr UINT IDS_STRETCH_OLD = 48210;
constexpr UINT IDS_STRETCH_NEW = 48211;
constexpr UINT IDS_STRETCH_CHANGE = 48212;

// A tool window in the design view's top right corner, once it has its size.
void MoveToViewTopRight(QWidget& view);

// A tool window at the design view's top right corner, once it has its size.
void PlaceAtViewTopRight(QDialog& view);

// A control's object name: "c<id>".
QString Name(int id);

template <class Edit>
Edit* AddEdit(QFormLayout* form, QDialog& view, int id, const QString& label) {
    auto* edit = new Edit(&view);
    edit->setObjectName(Name(id));
    form->addRow(label, edit);
    return edit;
}

// A picture the program draws (DialogPictures.h), named "p<id>".
QLabel* PictureLabel(QWidget& parent, UINT id, const QPixmap& pixmap);
inline QLabel* PictureLabel(QWidget& parent, UINT id) { return PictureLabel(parent, id, DialogPicture(id)); }

// A button that shows its picture, and the pressed picture while it is held.
void SetPictureButton(QAbstractButton* button, UINT up, UINT down);

// An edit of a form row with the picture of what it sets before it, and
// a unit after it when one is given.
template <class Edit>
Edit* AddPictureEdit(QFormLayout* form, QDialog& view, int id, const QString& label, UINT picture,
                     const QString& after = QString()) {
    auto* edit = new Edit(&view);
    edit->setObjectName(Name(id));
    auto* row = new QHBoxLayout;
    row->addWidget(PictureLabel(view, picture));
    row->addWidget(edit, 1);
    if (!after.isEmpty()) row->addWidget(new QLabel(after, &view));
    form->addRow(label, row);
    return edit;
}

// Typing in an edit is its change notification; texts the dialog writes
// back raise none, which ends the chain of recomputations.
void OnEdited(QLineEdit* edit, std::function<void()> handler);

// The id of a control's object name "c<id>"; 0 for none.
int ControlId(const QWidget* widget);

// The calculator button works on the length edit that has the focus; it
// takes no focus itself, so that the edit keeps it.
void AddCalculatorButton(QHBoxLayout* row, QDialog& view, CCalcCursorDlg& dlg);

// A row with only the OK button: centred, or at the right.
void AddOkButton(QVBoxLayout* layout, QDialog& view, bool centred);

// OK, Cancel (and the calculator for a dialog that has one) in a row at the
// bottom.
void AddButtons(QVBoxLayout* layout, QDialog& view, CDialog& dialog);

// The caption, a column and a form at its top: how most of the views start.
struct FormColumn {
    QVBoxLayout* layout;
    QFormLayout* form;
};
FormColumn AddFormColumn(QDialog& view, const QString& caption);

// Beside the cursor, once the view has its size: the gap between the cursor
// and the nearest edge is the cursor dialog's, or the one given.
void PlaceBesideCursor(QDialog& view, const CCursorDlg& dlg);
void PlaceBesideCursor(QDialog& view, int gap);

// Where a dialog opens once it has its size, and how it grows first for the
// size grid it hosts: across (down) by what the grid's content needs beyond
// the grid's place, at least 0, plus the margin, never beyond the design
// view's size. The window stays within the design view.
struct CDialogPlacement {
    enum EAt {
        CentredOnCursor,  // its centre at the mouse cursor
        CornerAtCursor,   // its top-left corner at the mouse cursor
        CentredOverView,  // centred over the design view, its top at most 100 pixels below the view's top
    } at = CentredOnCursor;
    bool fitWidth = false, fitHeight = false;
    int margin = 0;
    // How the user may size the window once it is open.
    enum ESizing {
        Resizable,       // as its layout allows
        FixedAtOpening,  // not at all once placed: no sizing frame
    } sizing = Resizable;
};
void PlaceDialog(QDialog& view, CDialogPlacement placement);
// The frame's top-left corner for a frame of that size (the calculation of
// PlaceDialog, for its callers' tests).
QPoint DialogPlace(CDialogPlacement::EAt at, QSize frame, QPoint cursor, const QRect& bounds);

// Radios of one group that may also show none checked: a click checks the
// clicked one and clears the others.
std::vector<QRadioButton*> AddKindRadios(QVBoxLayout* layout, QDialog& view,
                                         std::initializer_list<std::pair<int, UINT>> radios);

// A group box of radios and checks in a column.
QVBoxLayout* AddGroup(QBoxLayout* into, QDialog& view, UINT caption);

// A check box named for its id at the end of a column.
QCheckBox* AddCheck(QBoxLayout* column, QDialog& view, int id, UINT text);

// A group box of radios, one checked at a time (the dialog may check none);
// a click tells the dialog.
QVBoxLayout* AddRadioGroup(QBoxLayout* into, QDialog& view, UINT caption,
                           std::initializer_list<std::pair<int, UINT>> items, std::function<void()> changed);

// Keeps a window from getting smaller than it first shows: the size its
// contents ask for once shown (texts and states are final only then).
class CFirstSizeKeeper : public QObject {
public:
    explicit CFirstSizeKeeper(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            const QSize first = window->sizeHint().expandedTo(window->minimumSize());
            window->setMinimumSize(first);
            window->resize(first.expandedTo(window->size()));
            watched->removeEventFilter(this);
        }
        return false;
    }
};

// The V-dart dialog's pictures: 810 a V with its opening W across the top and
// its depth D down the side; 807, 806 and 808 a V with the line it is placed
// along in red (the centre line, the first leg, the second leg).
QPixmap VDartPicture(int picture);

// The handling ("处理方式") and overlap ("重叠方式") radio groups of the dart
// dialogs side by side, each radio click reported.
void AddDartHandlingGroups(QVBoxLayout* into, QDialog& view, const std::function<void()>& clicked);

// The dart dialogs' drill-hole and notch attribute buttons in a row.
void AddDartAttributeButtons(QVBoxLayout* into, QDialog& view, const std::function<void()>& drill,
                             const std::function<void()>& notch);

}  // namespace dialogviews
