// The Qt views of the editing tools' dialogs: the correction options (632),
// the text dialogs (117, 156), the per-size texts (963) and the text font
// dialog: controls named c<id>, every edit and click handed to the dialog's
// handler at once.
#include "tooldialogs/ui/EditingDialogViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtFontDialog.h"
#include "platform/QtResourceStrings.h"
#include "tooldialogs/editing/HVCorrectDlg.h"
#include "tooldialogs/editing/TextDialogs.h"
#include "tooldialogs/ui/DialogViewParts.h"
#include "widgets/GridWidget.h"
#include "widgets/LengthEdit.h"
#include "widgets/grid/GridWnd.h"
#include "widgets/grid/SizeValueGrid.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Fills the Qt windows of five editing dialogs and passes clicks and typing on to the dialog
// objects. RegisterEditingDialogViews ties each dialog id to a builder, which casts the CDialog to
// its concrete class and connects the widgets it creates. The two text dialogs share one template
// and differ in the ids and callbacks they hand to it. The per-size text window hosts a grid and
// puts an event filter on it, so that typing over several selected cells reaches the dialog
// instead of the grid. The dialog is held by reference throughout and must outlive these
// connections.
constexpr UINT IDS_HV_CAPTION = 49701;
constexpr UINT IDS_HV_ONE_END = 49702;
constexpr UINT IDS_HV_BOTH_ENDS = 49703;
constexpr UINT IDS_HV_ENDS_ONLY = 49704;
constexpr UINT IDS_HV_ALL_POINTS = 49705;
constexpr UINT IDS_HV_OTHER_END = 49706;
constexpr UINT IDS_HV_COLLINEAR = 49707;
constexpr UINT IDS_TEXT_CAPTION = 49708;
constexpr UINT IDS_TEXT_TEXT = 49709;
constexpr UINT IDS_TEXT_HEIGHT = 49710;
constexpr UINT IDS_TEXT_ANGLE = 49711;
constexpr UINT IDS_TEXT_DEGREES = 49712;
constexpr UINT IDS_TEXT_FONT = 49713;
constexpr UINT IDS_TEXT_PER_SIZE = 49714;
constexpr UINT IDS_TEXT_PHRASES = 49715;
constexpr UINT IDS_TEXT_COLOUR = 49716;
constexpr UINT IDS_TEXT_OK = 49717;
constexpr UINT IDS_TEXT_CANCEL = 49718;
constexpr int IDC_FONT_COLOUR = 49719;
constexpr int IDC_SIZE_TEXT_GRID = 201;

QString TextControlName(int id) { return DialogControlName(id); }

// Returns the widget in its own type, so that it can be created, named and stored or added in a
// single expression.
template <class W>
W* Named(W* widget, int id) {
    widget->setObjectName(DialogControlName(id));
    return widget;
}

void AddButtonsRow(QVBoxLayout* layout, QDialog& view) {
    auto* row = new QHBoxLayout;
    // The stretch in front takes up the spare width and keeps the buttons at the right.
    row->addStretch();
    AddOkCancelButtons(row, view, IDS_TEXT_OK, IDS_TEXT_CANCEL);
    layout->addLayout(row);
}

// The callback is copied into the connection, so the caller's object may go away. It must hold
// something callable, as every click calls it and an empty std::function would throw.
QPushButton* AddButton(QBoxLayout* layout, QDialog& view, int id, UINT text, std::function<void()> clicked) {
    auto* button = Named(new QPushButton(LoadResQString(text), &view), id);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // this one instead of OK.
    button->setAutoDefault(false);
    layout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, &view, [clicked] { clicked(); });
    return button;
}

void BuildHVCorrectView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CHVCorrectDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_HV_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    // Each call makes its own box as the radios' parent, so the two pairs are exclusive
    // independently of each other. The box's layout is returned to let the caller put more
    // controls into the same frame.
    auto addGroup = [&](std::initializer_list<std::pair<int, UINT>> radios, std::function<void()> clicked) {
        auto* box = new QGroupBox(&view);
        auto* column = new QVBoxLayout(box);
        for (const auto& [id, text] : radios) {
            auto* radio = Named(new QRadioButton(LoadResQString(text), box), id);
            column->addWidget(radio);
            QObject::connect(radio, &QRadioButton::clicked, &view, [clicked] { clicked(); });
        }
        layout->addWidget(box);
        return column;
    };
    // Both radios of a group call the same handler without an id, so the dialog has to find out
    // for itself which one is checked.
    QVBoxLayout* ends = addGroup({{IDC_HV_ONE_END, IDS_HV_ONE_END}, {IDC_HV_BOTH_ENDS, IDS_HV_BOTH_ENDS}},
                                 [&dlg] { dlg.OnEndsChoice(); });
    AddButton(ends, view, IDC_HV_OTHER_END, IDS_HV_OTHER_END, [&dlg] { dlg.OnOtherEnd(); });
    QVBoxLayout* points = addGroup({{IDC_HV_ENDS_ONLY, IDS_HV_ENDS_ONLY}, {IDC_HV_ALL_POINTS, IDS_HV_ALL_POINTS}},
                                   [&dlg] { dlg.OnPointsChoice(); });
    // Created as a child of the view, but adding it to the group's layout makes the group box its
    // parent.
    auto* collinear = Named(new QCheckBox(LoadResQString(IDS_HV_COLLINEAR), &view), IDC_HV_COLLINEAR);
    points->addWidget(collinear);
    QObject::connect(collinear, &QCheckBox::clicked, &view, [&dlg] { dlg.OnCollinear(); });
    AddButtonsRow(layout, view);
}

// The text dialogs: the text with its phrase list beside it, height and
// angle, the font and per-size buttons.
template <class Dlg>
void BuildTextView(QDialog& view, Dlg& dlg, int phrasesId, int phraseButtonId, int unitId,
                   std::function<void()> onText, std::function<void()> onHeight, std::function<void()> onAngle,
                   std::function<void()> onEditPhrases) {
    // Dlg needs no common base class, only OnFontButton, OnSizeTextsButton and OnPhraseDblClk.
    // Whatever differs between the two dialogs comes in as ids and callbacks, while the text,
    // height and angle controls have the same ids in both.
    view.setWindowTitle(LoadResQString(IDS_TEXT_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* left = new QVBoxLayout;
    top->addLayout(left, 2);
    left->addWidget(new QLabel(LoadResQString(IDS_TEXT_TEXT), &view));
    auto* text = Named(new QPlainTextEdit(&view), IDC_TEXT_TEXT);
    left->addWidget(text);
    auto* form = new QFormLayout;
    left->addLayout(form);
    auto* heightRow = new QHBoxLayout;
    auto* height = Named(new CLengthEdit(&view), IDC_TEXT_HEIGHT);
    // Caps the characters typed or pasted, not the value; the angle below is capped at 10 in the
    // same way.
    height->setMaxLength(30);
    heightRow->addWidget(height);
    // Has no text yet; the id passed in gives it a name by which it can be found and filled.
    heightRow->addWidget(Named(new QLabel(&view), unitId));
    form->addRow(LoadResQString(IDS_TEXT_HEIGHT), heightRow);
    auto* angleRow = new QHBoxLayout;
    auto* angle = Named(new QLineEdit(&view), IDC_TEXT_ANGLE);
    angle->setMaxLength(10);
    angleRow->addWidget(angle);
    angleRow->addWidget(new QLabel(LoadResQString(IDS_TEXT_DEGREES), &view));
    form->addRow(LoadResQString(IDS_TEXT_ANGLE), angleRow);
    auto* buttons = new QHBoxLayout;
    left->addLayout(buttons);
    AddButton(buttons, view, IDC_TEXT_FONT, IDS_TEXT_FONT, [&dlg] { dlg.OnFontButton(); });
    AddButton(buttons, view, IDC_TEXT_PER_SIZE, IDS_TEXT_PER_SIZE, [&dlg] { dlg.OnSizeTextsButton(); });
    auto* right = new QVBoxLayout;
    // With factors 2 and 1 the text side gets about twice the width of the phrase list.
    top->addLayout(right, 1);
    auto* phraseRow = new QHBoxLayout;
    phraseRow->addWidget(new QLabel(LoadResQString(IDS_TEXT_PHRASES), &view));
    // The phrases' dictionary opens through its picture button.
    QPushButton* editPhrases = AddButton(phraseRow, view, phraseButtonId, IDS_TEXT_FONT, onEditPhrases);
    // AddButton wants a caption id, so the button is made with the font caption, which is cleared
    // again here. The picture replaces it and the tooltip says what the button opens.
    editPhrases->setText(QString());
    editPhrases->setToolTip(LoadResQString(IDS_TEXT_PHRASES));
    dialogviews::SetPictureButton(editPhrases, IDB_DICTIONARY_UP, IDB_DICTIONARY_DOWN);
    right->addLayout(phraseRow);
    auto* phrases = Named(new QListWidget(&view), phrasesId);
    right->addWidget(phrases);
    // The dialog gets the row number and not the phrase, so the list must stay in the same order
    // as the phrases the dialog keeps.
    QObject::connect(phrases, &QListWidget::itemDoubleClicked, &view,
                     [&dlg, phrases](QListWidgetItem* item) { dlg.OnPhraseDblClk(phrases->row(item)); });
    // What the dialog writes back reads unchanged, which the handler passes over.
    QObject::connect(text, &QPlainTextEdit::textChanged, &view, [onText] { onText(); });
    // textEdited reports only the user's changes, so a setText on these two fields does not call
    // back into the dialog. QPlainTextEdit has no such signal, which is why the text above uses
    // textChanged and its handler must cope with its own writes.
    QObject::connect(height, &QLineEdit::textEdited, &view, [onHeight](const QString&) { onHeight(); });
    QObject::connect(angle, &QLineEdit::textEdited, &view, [onAngle](const QString&) { onAngle(); });
    AddButtonsRow(layout, view);
    text->setFocus();
}

void BuildStringView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CStringDlg&>(dialog);
    BuildTextView(view, dlg, IDC_STRING_PHRASES, IDC_STRING_EDIT_PHRASES, IDC_STRING_UNIT, [&dlg] { dlg.OnTextChange(); },
                  [&dlg] { dlg.OnHeightChange(); }, [&dlg] { dlg.OnAngleChange(); }, [&dlg] { dlg.OnEditPhrases(); });
}

void BuildTextEditView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CTextEditDlg&>(dialog);
    // Height and angle share one handler in this dialog, so it is passed for both callbacks;
    // CStringDlg has one for each.
    BuildTextView(view, dlg, IDC_TEXT_EDIT_PHRASES, IDC_TEXT_EDIT_DICTIONARY, IDC_TEXT_EDIT_UNIT,
                  [&dlg] { dlg.OnTextChange(); }, [&dlg] { dlg.OnHeightAngleChange(); },
                  [&dlg] { dlg.OnHeightAngleChange(); }, [&dlg] { dlg.OnEditDictionary(); });
}

// Keys typed while several cells are selected go to the dialog.
class CRangeKeys : public QObject {
public:
    // Creating the object does not activate it: the caller still has to install it on the grid.
    // The parent only settles when it is deleted.
    CRangeKeys(CSizeTextDlg& dlg, QWidget* grid, QObject* parent) : QObject(parent), m_dlg(dlg) {
        // Chinese and other input methods commit their text to the grid.
        grid->setAttribute(Qt::WA_InputMethodEnabled);
    }
    // Returning true keeps the event from the grid, so a key handled here is not typed into a cell
    // as well. Key presses and input method events are looked at, and only while the dialog has a
    // grid; the rest passes through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool key = event->type() == QEvent::KeyPress;
        if ((!key && event->type() != QEvent::InputMethod) || !m_dlg.GetGrid())
            return QObject::eventFilter(watched, event);
        std::vector<CGridCellAddr> cells;
        m_dlg.GetGrid()->GetSelection(&cells);
        // One cell or none is left to the grid's own editing. The text gathered for a range is
        // dropped at this point, so typing over a later range starts afresh.
        if (cells.size() < 2) {
            m_dlg.m_strTyped.clear();
            return QObject::eventFilter(watched, event);
        }
        // An input method sends events with an empty commit string while the user is still
        // composing, and the finished text at the end. The empty ones are swallowed too, otherwise
        // the grid would react to a half-composed word.
        if (!key) {
            const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
            if (!text.isEmpty()) m_dlg.OnRangeText(text.toStdString());
            return true;
        }
        auto* press = static_cast<QKeyEvent*>(event);
        // Tested before the text, because Backspace yields a control character that the printable
        // test below would turn away.
        if (press->key() == Qt::Key_Backspace) {
            m_dlg.OnRangeChar('\b');
            return true;
        }
        // Any printable text the keyboard gives, not only ASCII.
        const QString text = press->text();
        // Arrows and modifier keys give no text, and all_of is true for an empty range, hence the
        // separate test. A character outside the basic plane arrives as two surrogates, which
        // isPrint refuses one by one, so they are let in explicitly. Enter, Tab and control
        // characters fail the test and go on to the grid.
        if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c.isSurrogate(); })) {
            m_dlg.OnRangeText(text.toStdString());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CSizeTextDlg& m_dlg;
};

void BuildSizeTextView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSizeTextDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_TEXT_PER_SIZE));
    view.setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(&view);
    // The wiring that needs the grid widget itself sits in the callback, which is handed that
    // widget.
    QWidget* place = MakeGridPlace(&view, TextControlName(IDC_SIZE_TEXT_PLACE), TextControlName(IDC_SIZE_TEXT_GRID), &dlg.m_fnHostGrid,
                                   [&dlg, &view](CGridWidget* widget) {
                                       // Holds a plain pointer to the widget, so the dialog must
                                       // not call this once the widget is gone.
                                       dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); };
                                       // The view owns the filter and deletes it with itself; Qt
                                       // then takes it off the grid.
                                       widget->installEventFilter(new CRangeKeys(dlg, widget, &view));
                                   });
    place->setMinimumSize(281, 170);
    // The stretch gives the grid the extra height when the window is enlarged by its size grip.
    layout->addWidget(place, 1);
    AddButtonsRow(layout, view);
}

// The font chooser with the two "every text" boxes and, for a design text,
// a colour button.
void BuildStringFontView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CStringFontDialog&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_TEXT_FONT));
    auto* layout = new QVBoxLayout(&view);
    AddFontChooser(view, layout, dlg);
    auto* checks = new QHBoxLayout;
    layout->addLayout(checks);
    checks->addWidget(Named(new QCheckBox(LoadResQString(IDS_FONT_ALL_FONT), &view), IDC_FONT_ALL_FONT));
    checks->addWidget(Named(new QCheckBox(LoadResQString(IDS_FONT_ALL_HEIGHT), &view), IDC_FONT_ALL_HEIGHT));
    if (dlg.m_bShowColour) {
        // The empty callback only satisfies AddButton. The real work is in the connection below,
        // which also needs the view as parent of the colour chooser.
        auto* colour = AddButton(checks, view, IDC_FONT_COLOUR, IDS_TEXT_COLOUR, [] {});
        QObject::connect(colour, &QPushButton::clicked, &view, [&dlg, &view] {
            // Split and rebuilt channel by channel, because COLORREF and QColor order red and blue
            // differently.
            const QColor was(GetRValue(dlg.m_crColour), GetGValue(dlg.m_crColour), GetBValue(dlg.m_crColour));
            const QColor chosen = QColorDialog::getColor(was, &view);
            // Cancelling the chooser returns an invalid colour, and the old one stays. A valid
            // choice is stored in the dialog at once, without waiting for OK.
            if (chosen.isValid()) dlg.m_crColour = RGB(chosen.red(), chosen.green(), chosen.blue());
        });
    }
    AddButtonsRow(layout, view);
}

}  // namespace

// Each id must be paired with the builder for its own dialog class, since the builders cast
// without checking.
void RegisterEditingDialogViews() {
    CQtDialogRunner::RegisterView(IDD_HV_CORRECT, BuildHVCorrectView);
    CQtDialogRunner::RegisterView(IDD_STRING, BuildStringView);
    CQtDialogRunner::RegisterView(IDD_TEXT_EDIT, BuildTextEditView);
    CQtDialogRunner::RegisterView(IDD_SIZE_TEXT, BuildSizeTextView);
    CQtDialogRunner::RegisterView(IDD_STRING_FONT, BuildStringFontView);
}
