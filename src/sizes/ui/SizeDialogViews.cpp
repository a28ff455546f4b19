// Qt views of the size dialogs.
#include "sizes/ui/SizeDialogViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "sizes/ui/DictionaryDlgs.h"
#include "sizes/ui/ShoulderSlopeGradeDlg.h"
#include "sizes/ui/SizeLibraryDlg.h"
#include "sizes/ui/SizeTableDlg.h"
#include "sizes/ui/SizeTableGrid.h"
#include "sizes/ui/SizeVariablesDlg.h"
#include "sizes/ui/SizeWindowStrings.h"
#include "widgets/GridWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Builders name each control with this and look it up the same way, so id 1 becomes the object
// name "c1". A control added without such a name is not found by its id.
QString SizeControlName(int id) { return QStringLiteral("c%1").arg(id); }

// The button is a child of the dialog view, which deletes it, while the layout only places it. The
// caller connects the click itself.
QPushButton* AddSizeButton(QBoxLayout* layout, QDialog& view, int id, const QString& text) {
    auto* button = new QPushButton(text, &view);
    button->setObjectName(SizeControlName(id));
    // QDialog picks the button that Enter presses from its auto-default buttons. Turning the flag
    // off here and on again for OK alone keeps Enter on OK, whichever button was added first.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

// A dictionary button: its picture, and the pressed one while held down,
// beside the kind's name (the button sizes itself to the whole name).
QPushButton* AddDictionaryButton(QBoxLayout* layout, QDialog& view, int id, UINT normal, UINT pressed) {
    // The up picture's id alone decides the text: 237 and 238 belong to the size names, and other
    // ids get the measurement text.
    const bool sizes = normal == 237 || normal == 238;
    auto* button =
        AddSizeButton(layout, view, id, LoadResQString(sizes ? IDS_SIZE_DICT_PICTURE : IDS_MEASURE_DICT_PICTURE));
    // Both pictures are drawn once and then held by value in the two lambdas below, which outlive
    // this call. Copying a QPixmap is cheap because its data is shared.
    const QPixmap up = SizeDictionaryBitmap(normal), down = SizeDictionaryBitmap(pressed);
    button->setIcon(up);
    button->setIconSize(up.size());
    QObject::connect(button, &QPushButton::pressed, button, [button, down] { button->setIcon(down); });
    // Qt also emits released when the held mouse leaves the button, so the up picture comes back
    // even if no click follows.
    QObject::connect(button, &QPushButton::released, button, [button, up] { button->setIcon(up); });
    return button;
}

// The placeholder the dialog's grid goes into once the dialog made it.
QWidget* AddGridPlace(QDialog& view, CSizeGridDialog& dlg, int placeId) {
    // The place holds no grid yet. MakeGridPlace gets the address of the dialog's m_fnHostGrid and
    // a callback that takes the finished grid widget. The callback keeps a reference to the
    // dialog, so the dialog must still exist when it runs.
    QWidget* place = MakeGridPlace(&view, SizeControlName(placeId), SizeControlName(IDC_SIZE_GRID), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) {
                                       // The dialog reaches its view only through such hooks.
                                       // After changing cells it calls m_fnGridChanged, and the
                                       // widget then synchronises with the grid model.
                                       dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); };
                                       // The pointer-moving hook exists only in CSizeTableGrid.
                                       // For a grid of another class the cast gives null and the
                                       // hook is skipped.
                                       if (auto* table = dynamic_cast<CSizeTableGrid*>(widget->GetGrid()))
                                           table->m_fnMovePointer = [window = QPointer<CGridWidget>(widget)](CPoint p) {
                                               // The point is relative to the grid widget, while
                                               // QCursor::setPos wants screen coordinates. The
                                               // QPointer turns null once the widget is destroyed,
                                               // and a late call then does nothing.
                                               if (window) QCursor::setPos(window->mapToGlobal(QPoint(p.x, p.y)));
                                           };
                                       // Size names feed the combo box and measurement names the
                                       // list. Each is reset before it is refilled, so calling the
                                       // hook again after the choices change replaces the old
                                       // entries instead of adding to them.
                                       dlg.m_fnChoicesChanged = [widget, &dlg] {
                                           widget->ResetComboItems();
                                           for (const std::string& name : dlg.m_sizeNameChoices)
                                               widget->AddComboString(name);
                                           widget->ResetListItems();
                                           for (const std::string& name : dlg.m_measureNameChoices)
                                               widget->AddListString(name);
                                       };
                                   });
    // The layouts take this least size into account, so it also sets a lower bound for the whole
    // dialog. The shoulder slope view replaces it with a smaller one.
    place->setMinimumSize(560, 300);
    return place;
}

// Lays out the grid with a column of buttons on its right and a row of grading controls below.
// Except for the step field, the controls wired here report through CSizeTableDlg::OnCommand.
void BuildSizeTableView(QDialog& view, CDialog& dialog) {
    // The cast is unchecked. It holds because RegisterSizeDialogViews pairs this builder with
    // IDD_SIZE_TABLE; registering it under another dialog's id would make it treat a foreign
    // object as a CSizeTableDlg.
    auto& dlg = static_cast<CSizeTableDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_SIZE_TABLE_CAPTION));
    view.setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(&view);
    auto* top = new QHBoxLayout;
    // Stretch 1 here and on the grid place below sends the spare height and width to the grid,
    // while the button column and the bottom row keep their own size.
    outer->addLayout(top, 1);
    top->addWidget(AddGridPlace(view, dlg, IDC_SIZE_GRID_PLACE), 1);
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    // The up picture comes first, then the pressed one. For size names the pressed id is the lower
    // (238, 237); for measurement names it is the higher (239, 240).
    AddDictionaryButton(right, view, IDC_SIZE_NAME_DICT, 238, 237);
    AddDictionaryButton(right, view, IDC_SIZE_MEASURE_DICT, 239, 240);
    AddSizeButton(right, view, IDC_SIZE_OPEN, LoadResQString(IDS_SIZE_BTN_OPEN));
    AddSizeButton(right, view, IDC_SIZE_SAVE, LoadResQString(IDS_SIZE_BTN_SAVE));
    AddSizeButton(right, view, IDC_SIZE_DELETE, LoadResQString(IDS_SIZE_MENU_DELETE));
    AddSizeButton(right, view, IDC_SIZE_INSERT, LoadResQString(IDS_SIZE_MENU_INSERT));
    // The stretch takes the spare height of the column, which holds OK and Cancel at its lower
    // end.
    right->addStretch();
    auto* ok = AddSizeButton(right, view, 1, LoadResQString(IDS_SIZE_BTN_OK));
    ok->setAutoDefault(true);
    AddSizeButton(right, view, 2, LoadResQString(IDS_SIZE_BTN_CANCEL));

    auto* bottom = new QHBoxLayout;
    outer->addLayout(bottom);
    bottom->addWidget(new QLabel(LoadResQString(IDS_SIZE_STEP_LABEL), &view));
    auto* step = new QLineEdit(&view);
    step->setObjectName(SizeControlName(IDC_SIZE_STEP));
    step->setMaximumWidth(80);
    bottom->addWidget(step);
    // textEdited fires only for the user's typing and not for setText, so a step written into the
    // field by code does not come back here. The text is stored first, so that UpdateButtons runs
    // with the new step already in place.
    QObject::connect(step, &QLineEdit::textEdited, &view, [&dlg](const QString& text) {
        dlg.m_strStep = text.toStdString();
        dlg.UpdateButtons();
    });
    AddSizeButton(bottom, view, IDC_SIZE_UNIT, QString());  // the unit's name comes from the dialog
    AddSizeButton(bottom, view, IDC_SIZE_GRADE_GROUPS, LoadResQString(IDS_SIZE_BTN_GRADE_GROUPS));
    AddSizeButton(bottom, view, IDC_SIZE_GRADE_IN_GROUP, LoadResQString(IDS_SIZE_BTN_GRADE_IN_GROUP));
    AddSizeButton(bottom, view, IDC_SIZE_SET_BASE, LoadResQString(IDS_SIZE_BTN_SET_BASE));
    AddSizeButton(bottom, view, IDC_SIZE_COMPUTE_COLUMN, LoadResQString(IDS_SIZE_BTN_COMPUTE_COLUMN));
    AddSizeButton(bottom, view, IDC_SIZE_IMPORT_SML, LoadResQString(IDS_SIZE_BTN_IMPORT_SML));
    AddSizeButton(bottom, view, IDC_SIZE_CLEAR_EMPTY, LoadResQString(IDS_SIZE_BTN_CLEAR));
    AddSizeButton(bottom, view, IDC_SIZE_LAYOUT, LoadResQString(IDS_SIZE_LAYOUT_GROUPED));
    // The buttons are found again by name, so an id in this list needs its button added above:
    // findChild returns null for an unknown name. OK and Cancel, ids 1 and 2, are not in the list.
    for (int id : {IDC_SIZE_OPEN, IDC_SIZE_SAVE, IDC_SIZE_DELETE, IDC_SIZE_INSERT, IDC_SIZE_UNIT, IDC_SIZE_GRADE_GROUPS,
                   IDC_SIZE_GRADE_IN_GROUP, IDC_SIZE_SET_BASE, IDC_SIZE_COMPUTE_COLUMN, IDC_SIZE_IMPORT_SML,
                   IDC_SIZE_CLEAR_EMPTY, IDC_SIZE_LAYOUT, IDC_SIZE_NAME_DICT, IDC_SIZE_MEASURE_DICT}) {
        auto* button = view.findChild<QPushButton*>(SizeControlName(id));
        // The id is captured by value, because the loop variable is gone by the time of a click.
        // The dialog is captured by reference and must outlive the view's connections.
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, id] { dlg.OnCommand(static_cast<UINT>(id)); });
    }
    // The dialog grows but never shrinks below the size it opened at.
    const QSize first = outer->minimumSize().expandedTo(QSize(900, 520));
    // expandedTo takes the larger value in each direction: a layout needing 940 by 400 would open
    // at 940 by 520.
    view.setMinimumSize(first);
    view.resize(first);
}

// Puts the variables grid beside one column of buttons. Here Delete and the dictionary button call
// their dialog methods directly, without going through OnCommand as in the size table view.
void BuildSizeVariablesView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSizeVariablesDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_SIZE_VARIABLES_CAPTION));
    view.setSizeGripEnabled(true);
    auto* top = new QHBoxLayout(&view);
    top->addWidget(AddGridPlace(view, dlg, IDC_VARIABLES_GRID_PLACE), 1);
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    auto* ok = AddSizeButton(right, view, 1, LoadResQString(IDS_SIZE_BTN_OK));
    ok->setAutoDefault(true);
    AddSizeButton(right, view, 2, LoadResQString(IDS_SIZE_BTN_CANCEL));
    auto* remove = AddSizeButton(right, view, IDC_VARIABLES_DELETE, LoadResQString(IDS_SIZE_MENU_DELETE));
    QObject::connect(remove, &QPushButton::clicked, &view, [&dlg] { dlg.OnDelete(); });
    auto* dict = AddDictionaryButton(right, view, IDC_VARIABLES_DICT, 239, 240);
    QObject::connect(dict, &QPushButton::clicked, &view, [&dlg] { dlg.OnDictionary(); });
    // The stretch comes after the last button, so the whole column, OK and Cancel included, stays
    // at the top when the dialog grows.
    right->addStretch();
    // This is only an opening size. No explicit minimum is set, so the user may shrink the dialog
    // down to what the layout needs.
    view.resize(760, 420);
}

// Shows a category list above a plain text editor, with the dictionary commands below. The view
// fills in neither categories nor entries; it names the controls and forwards the user's actions.
void BuildEditDictView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CEditDictDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_DICT_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    top->addWidget(new QLabel(LoadResQString(IDS_DICT_CATEGORY), &view));
    auto* categories = new QComboBox(&view);
    categories->setObjectName(SizeControlName(IDC_DICT_CATEGORY));
    top->addWidget(categories, 1);
    // activated fires when the user picks an item, even the current one again, but not when code
    // sets the index. Filling or switching the list from code therefore does not call
    // OnSelectCategory.
    QObject::connect(categories, &QComboBox::activated, &view, [&dlg](int index) { dlg.OnSelectCategory(index); });
    auto* entries = new QPlainTextEdit(&view);
    entries->setObjectName(SizeControlName(IDC_DICT_ENTRIES));
    layout->addWidget(entries, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    // Each pair is a control id and the string id of its text. A new command needs a pair here and
    // also a case in the switch below, or its click runs OnDelete.
    const std::pair<int, UINT> commands[] = {{IDC_DICT_NEW, IDS_DICT_NEW},
                                             {IDC_DICT_SAVE, IDS_SIZE_BTN_SAVE},
                                             {IDC_DICT_SAVE_AS, IDS_DICT_SAVE_AS},
                                             {IDC_DICT_DELETE, IDS_SIZE_MENU_DELETE}};
    for (const auto& [id, text] : commands) {
        auto* button = AddSizeButton(buttons, view, id, LoadResQString(text));
        // The id is copied with an initialiser because a structured binding cannot be captured by
        // its plain name before C++20, and the copy stays valid after the loop.
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, id = id] {
            switch (id) {
            case IDC_DICT_NEW: dlg.OnNew(); break;
            case IDC_DICT_SAVE: dlg.OnSave(); break;
            case IDC_DICT_SAVE_AS: dlg.OnSaveAs(); break;
            // Of the four ids in the table only IDC_DICT_DELETE gets here.
            default: dlg.OnDelete(); break;
            }
        });
    }
    // The stretch keeps the commands at the left and pushes OK and Cancel to the right.
    buttons->addStretch();
    AddSizeButton(buttons, view, 1, LoadResQString(IDS_SIZE_BTN_OK))->setAutoDefault(true);
    AddSizeButton(buttons, view, 2, LoadResQString(IDS_SIZE_BTN_CANCEL));
    view.resize(420, 460);
}

// The dialog parameter has no name because nothing here uses it; it stays so that the signature
// matches the other registered builders. The text field has the same control id as the one in the
// dictionary editor.
void BuildDictTextView(QDialog& view, CDialog&) {
    view.setWindowTitle(LoadResQString(IDS_DICT_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* entries = new QPlainTextEdit(&view);
    entries->setObjectName(SizeControlName(IDC_DICT_ENTRIES));
    layout->addWidget(entries, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    AddSizeButton(buttons, view, 1, LoadResQString(IDS_SIZE_BTN_OK))->setAutoDefault(true);
    AddSizeButton(buttons, view, 2, LoadResQString(IDS_SIZE_BTN_CANCEL));
    view.resize(360, 420);
}

// Asks for one name. No size is set, so the dialog opens at the size its layout suggests.
void BuildDictNameView(QDialog& view, CDialog&) {
    view.setWindowTitle(LoadResQString(IDS_DICT_NAME_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addWidget(new QLabel(LoadResQString(IDS_DICT_NAME_LABEL), &view));
    auto* name = new QLineEdit(&view);
    name->setObjectName(SizeControlName(IDC_DICT_NAME));
    row->addWidget(name, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    AddSizeButton(buttons, view, 1, LoadResQString(IDS_SIZE_BTN_OK))->setAutoDefault(true);
    AddSizeButton(buttons, view, 2, LoadResQString(IDS_SIZE_BTN_CANCEL));
}

// The grid on the left; the parallel radios, the two boxes, equal grading, OK
// and Cancel on the right (the layout moves them right as the dialog widens).
void BuildShoulderSlopeView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CShoulderSlopeGradeDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_SLOPE_CAPTION));
    view.setSizeGripEnabled(true);
    auto* top = new QHBoxLayout(&view);
    QWidget* place = AddGridPlace(view, dlg, IDC_SLOPE_GRID_PLACE);
    // This replaces the 560 by 300 minimum from AddGridPlace. With the larger one the layout could
    // never give the first size of 420 by 300 set below.
    place->setMinimumSize(200, 160);
    top->addWidget(place, 1);
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    // The radios are children of this box, and Qt makes radio buttons with the same parent exclude
    // each other. Moving one to another parent would take it out of the group.
    auto* box = new QGroupBox(&view);
    box->setObjectName(SizeControlName(IDC_SLOPE_PARALLEL_BOX));
    auto* radios = new QVBoxLayout(box);
    const std::pair<int, UINT> modes[] = {{IDC_SLOPE_PARALLEL_PREVIOUS, IDS_SLOPE_PARALLEL_PREVIOUS},
                                          {IDC_SLOPE_PARALLEL_NEXT, IDS_SLOPE_PARALLEL_NEXT},
                                          {IDC_SLOPE_PARALLEL_NONE, IDS_SLOPE_PARALLEL_NONE}};
    for (const auto& [id, text] : modes) {
        auto* radio = new QRadioButton(LoadResQString(text), box);
        radio->setObjectName(SizeControlName(id));
        radios->addWidget(radio);
        // clicked comes once for a user's choice and not when code checks a radio. toggled would
        // also fire for the radio being switched off. The handler gets no argument, so it is not
        // told which radio was clicked.
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnParallelMode(); });
    }
    right->addWidget(box);
    const std::pair<int, UINT> checks[] = {{IDC_SLOPE_GRADE_STEPS, IDS_SLOPE_GRADE_STEPS},
                                           {IDC_SLOPE_ALL_GROUPS, IDS_SLOPE_ALL_GROUPS}};
    for (const auto& [id, text] : checks) {
        auto* check = new QCheckBox(LoadResQString(text), &view);
        check->setObjectName(SizeControlName(id));
        right->addWidget(check);
        // One lambda serves both boxes and tells them apart by the copied id. A third box added to
        // the table would fall into the OnAllGroups branch.
        QObject::connect(check, &QCheckBox::clicked, &view, [&dlg, id = id] {
            if (id == IDC_SLOPE_GRADE_STEPS)
                dlg.OnGradeSteps();
            else
                dlg.OnAllGroups();
        });
    }
    // This button acts on the open dialog through OnEqualGrading; its click does not close the
    // view here.
    auto* equal = AddSizeButton(right, view, IDC_SLOPE_EQUAL, LoadResQString(IDS_SLOPE_EQUAL));
    QObject::connect(equal, &QPushButton::clicked, &view, [&dlg] { dlg.OnEqualGrading(); });
    AddSizeButton(right, view, 1, LoadResQString(IDS_SIZE_BTN_OK))->setAutoDefault(true);
    AddSizeButton(right, view, 2, LoadResQString(IDS_SIZE_BTN_CANCEL));
    // The right-hand column moves sideways only: a taller dialog leaves OK and
    // Cancel where they were, the spare height below them.
    right->addStretch();
    // The dialog grows but never shrinks below its first size.
    const QSize first = top->minimumSize().expandedTo(QSize(420, 300));
    // The minimum follows from the layout, so longer translated texts may raise it above 420 by
    // 300 but never lower it.
    view.setMinimumSize(first);
    view.resize(first);
}

// Captions of the library view below. In English they read size library, select all, all rows and
// all columns.
constexpr UINT IDS_SIZE_LIBRARY_CAPTION = 49637;  // "号型规格库"
constexpr UINT IDS_SIZE_LIBRARY_ALL = 49638;      // "全选"
constexpr UINT IDS_SIZE_LIBRARY_ROWS = 49639;     // "所有行"
constexpr UINT IDS_SIZE_LIBRARY_COLUMNS = 49640;  // "所有列"

// The library's mark buttons: the up picture (226, 228, 230) and the pressed
// one (227, 229, 231): a small table with its whole grid, its rows or its
// columns filled.
QPixmap SizeLibraryBitmap(UINT id) {
    // Expects an id from 226 to 231. Up pictures have even ids and pressed ones odd ids, so the
    // parity below gives the state.
    QPixmap picture(20, 16);
    const bool pressed = id % 2 == 1;
    picture.fill(pressed ? QColor(160, 160, 160) : QColor(212, 208, 200));
    QPainter painter(&picture);
    // Integer division puts both states of a button on one kind: 228 and 229 give 2 / 2 and 3 / 2,
    // both 1, the rows picture.
    const int kind = static_cast<int>(id - 226) / 2;  // 0 all, 1 rows, 2 columns
    painter.setPen(Qt::black);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // For rows and columns only the middle one of the three is filled, so the empty
            // neighbours show the direction.
            const bool filled = kind == 0 || (kind == 1 && r == 1) || (kind == 2 && c == 1);
            painter.setBrush(filled ? QColor(120, 120, 255) : QColor(Qt::white));
            // An outline drawn by drawRect covers one pixel more than its width and height, so
            // neighbouring cells share their border lines. The last cell spans 13 to 18 across and
            // 10 to 14 down, inside the 20 by 16 picture.
            painter.drawRect(3 + c * 5, 2 + r * 4, 5, 4);
        }
    return picture;
}

// Puts the library grid above a single row with three mark buttons, OK and Cancel. The mark
// buttons differ only in their data, so one table and one loop create them.
void BuildSizeLibraryView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSizeLibraryDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_SIZE_LIBRARY_CAPTION));
    view.setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(&view);
    outer->addWidget(AddGridPlace(view, dlg, CSizeLibraryDlg::IDC_GRID_PLACE), 1);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    // The bitmap field holds the up picture's id, and the loop takes the next id as the pressed
    // picture. The handler is a member function pointer, called on the dialog at the click.
    const struct {
        int id;
        UINT text;
        UINT bitmap;
        void (CSizeLibraryDlg::*handler)();
    } buttons[] = {{CSizeLibraryDlg::IDC_SELECT_ALL, IDS_SIZE_LIBRARY_ALL, 226, &CSizeLibraryDlg::OnSelectAll},
                   {CSizeLibraryDlg::IDC_ALL_ROWS, IDS_SIZE_LIBRARY_ROWS, 228, &CSizeLibraryDlg::OnAllRows},
                   {CSizeLibraryDlg::IDC_ALL_COLUMNS, IDS_SIZE_LIBRARY_COLUMNS, 230, &CSizeLibraryDlg::OnAllColumns}};
    for (const auto& b : buttons) {
        auto* button = AddSizeButton(row, view, b.id, LoadResQString(b.text));
        const QPixmap up = SizeLibraryBitmap(b.bitmap), down = SizeLibraryBitmap(b.bitmap + 1);
        button->setIcon(up);
        QObject::connect(button, &QPushButton::pressed, button, [button, down] { button->setIcon(down); });
        QObject::connect(button, &QPushButton::released, button, [button, up] { button->setIcon(up); });
        // The handler is copied out of the table because the table is local and gone before the
        // first click.
        const auto handler = b.handler;
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, handler] { (dlg.*handler)(); });
    }
    row->addStretch();
    AddSizeButton(row, view, 1, LoadResQString(IDS_SIZE_BTN_OK))->setAutoDefault(true);
    AddSizeButton(row, view, 2, LoadResQString(IDS_SIZE_BTN_CANCEL));
}

}  // namespace

// Draws the picture for one of the ids 237 to 240. Another id would give the unpressed measurement
// picture.
QPixmap SizeDictionaryBitmap(UINT id) {
    const bool sizes = id == 237 || id == 238;
    // Parity does not tell the state here as it does for the library pictures: 237 is odd and 240
    // even, yet both are pressed, so each id is named.
    const bool pressed = id == 237 || id == 240;
    QPixmap picture(28, 22);
    picture.fill(pressed ? QColor(160, 160, 160) : QColor(212, 208, 200));
    QPainter painter(&picture);
    // A book in the kind's colour: two pages bound in the middle.
    const int shift = pressed ? 1 : 0;
    painter.setPen(pressed ? Qt::white : Qt::black);
    painter.setBrush(sizes ? QColor(0, 0, 160) : QColor(0, 110, 0));
    // When pressed, the book moves one pixel right and down, which makes the button appear to
    // sink. It then reaches 25 across and 19 down, still inside 28 by 22.
    painter.drawRect(QRect(3 + shift, 3 + shift, 21, 15));
    painter.setPen(QPen(Qt::white, 1));
    // The spine uses the same shift as the cover, so it stays in the middle: x is 14 in a cover
    // from 3 to 24, or 15 in one from 4 to 25.
    painter.drawLine(14 + shift, 4 + shift, 14 + shift, 17 + shift);
    return picture;
}

// Ties each dialog id to the function that builds its view. The builders cast the dialog without a
// check, so an id must stay with the builder for its own dialog class.
void RegisterSizeDialogViews() {
    CQtDialogRunner::RegisterView(IDD_SIZE_TABLE, BuildSizeTableView);
    CQtDialogRunner::RegisterView(IDD_SIZE_VARIABLES, BuildSizeVariablesView);
    CQtDialogRunner::RegisterView(IDD_SIZE_LIBRARY, BuildSizeLibraryView);
    CQtDialogRunner::RegisterView(IDD_EDIT_DICT, BuildEditDictView);
    CQtDialogRunner::RegisterView(IDD_DICT_NAME, BuildDictNameView);
    CQtDialogRunner::RegisterView(IDD_DICT_TEXT, BuildDictTextView);
    CQtDialogRunner::RegisterView(IDD_SHOULDER_SLOPE_GRADE, BuildShoulderSlopeView);
    InstallSlopeDistanceDialog();
}
