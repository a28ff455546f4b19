// Qt views of the dart tools' dialogs.
#include "tooldialogs/ui/DartsDialogViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "tooldialogs/darts/InsertDartDlg.h"
#include "tooldialogs/darts/RotateDartDlg.h"
#include "tooldialogs/ui/DialogViewParts.h"
#include "widgets/GridWidget.h"
#include "widgets/LengthEdit.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <initializer_list>
#include <utility>

namespace dialogviews {
namespace {

// Builds the Qt widgets of four dart dialogs and ties them to the dialog objects that hold the
// logic. RegisterDartsDialogViews gives CQtDialogRunner one build function per dialog id; a
// builder receives the window and its CDialog, casts the latter to the concrete class and adds
// controls named after their control ids. User actions then travel back through lambdas that call
// the dialog's handlers. These lambdas hold the dialog by reference, so it has to live as long as
// the view can still send signals.
constexpr UINT IDS_INSERT_DART_SEGMENT = 53300;
constexpr UINT IDS_INSERT_DART_COUNT = 53301;
constexpr UINT IDS_INSERT_DART_AVERAGE = 53302;
constexpr UINT IDS_INSERT_DART_TOTAL = 53303;
constexpr UINT IDS_INSERT_DART_LENGTH = 53304;
constexpr UINT IDS_INSERT_DART_HEAD = 53305;
constexpr UINT IDS_INSERT_DART_TAIL = 53306;
constexpr UINT IDS_INSERT_DART_HANDLING = 53307;
constexpr UINT IDS_INSERT_DART_DART = 53308;
constexpr UINT IDS_INSERT_DART_PLEAT = 53309;
constexpr UINT IDS_INSERT_DART_SMOOTH = 53310;
constexpr UINT IDS_INSERT_LINES_CAPTION = 53320;
constexpr UINT IDS_INSERT_LINES_COUNT = 53321;
constexpr UINT IDS_INSERT_LINES_MODE = 53322;
// This id and the angle's lie outside the 533xx run used by the other texts here, so renumbering
// that run must leave these two alone.
constexpr UINT IDS_INSERT_LINES_LENGTH = 20250;
constexpr UINT IDS_INSERT_LINES_ANGLE = 20286;
constexpr UINT IDS_INSERT_LINES_DIRECTION = 53325;
constexpr UINT IDS_INSERT_LINES_CLOCKWISE = 53326;
constexpr UINT IDS_INSERT_LINES_COUNTER = 53327;
constexpr UINT IDS_INSERT_LINES_MOVE = 53328;
constexpr UINT IDS_INSERT_LINES_JOIN = 53329;
constexpr UINT IDS_INSERT_LINES_AMOUNTS = 53330;

// Darts or pleats evenly along a segment: count, amounts, line length, the
// distances from the ends, and how the openings are finished.
void BuildInsertDartSegmentView(QDialog& view, CDialog& dialog) {
    // The cast is unchecked: it holds only because RegisterDartsDialogViews pairs this builder
    // with IDD_INSERT_DART_SEGMENT. Under an id of another dialog class every handler call below
    // would be undefined behaviour.
    auto& dlg = static_cast<CInsertDartSegmentDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_INSERT_DART_SEGMENT));
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_INSERT_DART_COUNT, LoadResQString(IDS_INSERT_DART_COUNT)),
             [&dlg] { dlg.OnChangeCount(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_INSERT_DART_AVERAGE, LoadResQString(IDS_INSERT_DART_AVERAGE)),
             [&dlg] { dlg.OnChangeAverage(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_INSERT_DART_TOTAL, LoadResQString(IDS_INSERT_DART_TOTAL)),
             [&dlg] { dlg.OnChangeTotal(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_INSERT_DART_LENGTH, LoadResQString(IDS_INSERT_DART_LENGTH)),
             [&dlg] { dlg.OnChangeLength(); });
    // Both end distances report to the same OnChangeDistance, which is not told which of the two
    // edits changed.
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_INSERT_DART_HEAD, LoadResQString(IDS_INSERT_DART_HEAD)),
             [&dlg] { dlg.OnChangeDistance(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_INSERT_DART_TAIL, LoadResQString(IDS_INSERT_DART_TAIL)),
             [&dlg] { dlg.OnChangeDistance(); });
    AddRadioGroup(layout, view, IDS_INSERT_DART_HANDLING,
                  {{IDC_INSERT_DART_DART, IDS_INSERT_DART_DART}, {IDC_INSERT_DART_PLEAT, IDS_INSERT_DART_PLEAT},
                   {IDC_INSERT_DART_SMOOTH, IDS_INSERT_DART_SMOOTH}},
                  [&dlg] { dlg.OnMode(); });
    AddButtons(layout, view, dlg);
}

// Darts or pleats at the picked lines: the amounts by length or angle, the
// fold direction, the options and the per-line amounts' button.
void BuildInsertDartLinesView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CInsertDartLineDlg&>(dialog);
    // Named, not a structured binding: the lambdas below capture them.
    const FormColumn column = AddFormColumn(view, LoadResQString(IDS_INSERT_LINES_CAPTION));
    QVBoxLayout* layout = column.layout;
    QFormLayout* form = column.form;
    AddEdit<QLineEdit>(form, view, IDC_INSERT_LINES_COUNT, LoadResQString(IDS_INSERT_LINES_COUNT));
    // The radios parameter has a written type because a braced list cannot be deduced for an auto
    // parameter. Capturing locals by reference is fine here, as group is called only while the
    // view is being built; the changed callbacks outlive the build and so capture nothing but the
    // dialog.
    const auto group = [&](UINT title, std::initializer_list<std::pair<int, UINT>> radios, std::function<void()> changed) {
        AddRadioGroup(layout, view, title, radios, std::move(changed));
    };
    // The title and both radio texts are the segment dialog's strings, so a change to them shows
    // in both dialogs.
    group(IDS_INSERT_DART_HANDLING, {{IDC_INSERT_LINES_DART, IDS_INSERT_DART_DART}, {IDC_INSERT_LINES_PLEAT, IDS_INSERT_DART_PLEAT}},
          [&dlg] { dlg.OnKindChange(); });
    group(IDS_INSERT_LINES_MODE,
          {{IDC_INSERT_LINES_BY_LENGTH, IDS_INSERT_LINES_LENGTH}, {IDC_INSERT_LINES_BY_ANGLE, IDS_INSERT_LINES_ANGLE}},
          [&dlg] { dlg.OnModeChange(); });
    // A second form, because the column stacks its parts in the order they are added: this one
    // places the amounts below the two radio groups and above the direction.
    auto* amounts = new QFormLayout;
    layout->addLayout(amounts);
    OnEdited(AddEdit<CLengthEdit>(amounts, view, IDC_INSERT_LINES_EVEN, LoadResQString(IDS_INSERT_DART_AVERAGE)),
             [&dlg] { dlg.OnChangeEven(); });
    OnEdited(AddEdit<CLengthEdit>(amounts, view, IDC_INSERT_LINES_TOTAL, LoadResQString(IDS_INSERT_DART_TOTAL)),
             [&dlg] { dlg.OnChangeTotal(); });
    group(IDS_INSERT_LINES_DIRECTION,
          {{IDC_INSERT_LINES_CLOCKWISE, IDS_INSERT_LINES_CLOCKWISE}, {IDC_INSERT_LINES_COUNTER, IDS_INSERT_LINES_COUNTER}},
          [&dlg] { dlg.OnDirectionChange(); });
    for (const auto& [id, text] : {std::pair{IDC_INSERT_LINES_MOVE, IDS_INSERT_LINES_MOVE},
                                   std::pair{IDC_INSERT_LINES_JOIN, IDS_INSERT_LINES_JOIN}}) {
        auto* check = new QCheckBox(LoadResQString(text), &view);
        check->setObjectName(Name(id));
        layout->addWidget(check);
        // Only the move box acts at once; the join box has no handler here, so its state must be
        // read from the control. The clicked signal comes from the user and not from setChecked,
        // so ticking the box from code does not call OnMoveLines.
        if (id == IDC_INSERT_LINES_MOVE)
            QObject::connect(check, &QCheckBox::clicked, check, [&dlg](bool) { dlg.OnMoveLines(); });
    }
    auto* perLine = new QPushButton(LoadResQString(IDS_INSERT_LINES_AMOUNTS), &view);
    perLine->setObjectName(Name(IDC_INSERT_LINES_AMOUNTS));
    QObject::connect(perLine, &QPushButton::clicked, perLine, [&dlg] { dlg.OnAmounts(); });
    layout->addWidget(perLine);
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// The lines' own amounts: the grid filling the resizable dialog.
void BuildDartAmountsView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CDartAmountsDlg&>(dialog);
    view.setWindowTitle(QString::fromStdString(dlg.GetCaption()));
    view.setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(&view);
    // The last argument receives the grid widget and stores a callback in the dialog, through
    // which changes the dialog makes to the grid's model reach the screen by SyncWithModel. That
    // callback keeps a plain pointer, so it must not be called once the widget is gone.
    QWidget* place = MakeGridPlace(&view, Name(IDC_DART_AMOUNTS_PLACE), Name(IDC_DART_AMOUNTS_GRID), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(160, 160);
    layout->addWidget(place, 1);
    AddButtons(layout, view, dlg);
}

// The rotate-dart dialog: the picture above the grid of W and D per size on
// the left, the handling and overlap choices with the attribute buttons, OK
// and Cancel on the right. The window may grow with the grid.
void BuildRotateDartView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CRotateDartDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_ROTATE_DART_CAPTION));
    view.setSizeGripEnabled(true);
    auto* row = new QHBoxLayout(&view);
    auto* left = new QVBoxLayout;
    // Stretch 1 here against none for the right column gives the grid's side the extra width as
    // the window grows.
    row->addLayout(left, 1);
    auto* legend = new QLabel(&view);
    legend->setPixmap(VDartPicture(810));
    left->addWidget(legend);
    QWidget* place = MakeGridPlace(&view, Name(IDC_ROTATE_DART_GRID_PLACE), Name(IDC_ROTATE_DART_GRID),
                                   &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(200, 150);
    // The grid takes the spare height too, while the picture above keeps its own.
    left->addWidget(place, 1);
    auto* right = new QVBoxLayout;
    row->addLayout(right);
    // The empty callback means that picking a handling or overlap choice notifies nobody; the
    // choice stays in the controls until it is read.
    AddDartHandlingGroups(right, view, [] {});
    AddDartAttributeButtons(right, view, [&dlg] { dlg.OnDrillAttributes(); }, [&dlg] { dlg.OnNotchAttributes(); });
    right->addStretch();
    AddButtons(right, view, dlg);
    // Taken after all controls are added, so that the hint covers them. expandedTo picks the
    // larger value per dimension: a hint of 430 x 300 gives 480 x 300, which becomes both the
    // opening size and the minimum.
    const QSize first = row->sizeHint().expandedTo(QSize(480, 260));
    view.setMinimumSize(first);
    view.resize(first);
    view.installEventFilter(new CFirstSizeKeeper(&view));
}

}  // namespace
}  // namespace dialogviews

// Has to run before any of these dialogs is opened through the runner. Each id must stay with its
// builder, since the builders cast the dialog without checking its class.
void RegisterDartsDialogViews() {
    using namespace dialogviews;
    CQtDialogRunner::RegisterView(IDD_ROTATE_DART, BuildRotateDartView);
    CQtDialogRunner::RegisterView(IDD_INSERT_DART_SEGMENT, BuildInsertDartSegmentView);
    CQtDialogRunner::RegisterView(IDD_INSERT_DART_LINES, BuildInsertDartLinesView);
    CQtDialogRunner::RegisterView(IDD_DART_AMOUNTS, BuildDartAmountsView);
}
