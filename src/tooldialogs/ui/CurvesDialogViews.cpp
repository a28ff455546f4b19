// Qt views of the curve tools' dialogs.
#include "tooldialogs/ui/CurvesDialogViews.h"

#include "model/ModelDocument.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "tooldialogs/curves/AngleLineDlg.h"
#include "tooldialogs/curves/ArcCutDlg.h"
#include "tooldialogs/curves/ArcLengthDlg.h"
#include "tooldialogs/curves/CompassDlg.h"
#include "tooldialogs/curves/LineAdjustDlg.h"
#include "tooldialogs/curves/SmoothCornerDlg.h"
#include "tooldialogs/ui/DialogViewParts.h"
#include "widgets/GridWidget.h"
#include "widgets/LengthEdit.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace dialogviews {
namespace {

// Builds the Qt windows of the curve dialogs and registers a builder for each dialog ID. A builder
// receives the window and the dialog object, casts the latter to its own class, creates the
// controls and connects their signals to the dialog's handlers, so calculation stays in the
// dialog. Controls are named after their control IDs, and code that needs one later finds it by
// that name. The line-adjust and arc length windows also hold a grid: the dialog reports a change
// through m_fnGridChanged, and the window redraws from the grid's model.
constexpr UINT IDS_ARC_CUT_CAPTION = 48110;

constexpr UINT IDS_ARC_CUT_RADIUS = 48111;
constexpr UINT IDS_ARC_CUT_KEEP_CORNER = 48112;

constexpr UINT IDS_SINGLE_COMPASS = 46881;
constexpr UINT IDS_DOUBLE_COMPASS = 46882;
constexpr UINT IDS_COMPASS_SIDE1 = 46883;
constexpr UINT IDS_COMPASS_SIDE2 = 46884;
constexpr UINT IDS_ANGLE_LINE = 46885;
constexpr UINT IDS_ANGLE_LINE_ANGLE = 46886;
constexpr UINT IDS_ANGLE_LINE_REVERSE = 46887;

constexpr UINT IDS_SMOOTH_CORNER = 46921;
constexpr UINT IDS_SMOOTH_LINE1 = 46922;
constexpr UINT IDS_SMOOTH_LINE2 = 46923;
constexpr UINT IDS_SMOOTH_BY_RATIO = 46924;
constexpr UINT IDS_SMOOTH_BY_DISTANCE = 46925;

// The arc corner cut dialog: the radius beside the cursor, the kept corner.
void BuildArcCutView(QDialog& view, CDialog& dialog) {
    // The cast is unchecked, here and in the other builders; it relies on the builder being
    // registered under the ID of this dialog class.
    auto& dlg = static_cast<CArcCutDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_ARC_CUT_CAPTION));
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_ARC_CUT_RADIUS, LoadResQString(IDS_ARC_CUT_RADIUS)),
             [&dlg] { dlg.OnChangeLength(); });
    // No handler is connected, so a click on this box calls nothing in the dialog.
    auto* keep = new QCheckBox(LoadResQString(IDS_ARC_CUT_KEEP_CORNER), &view);
    keep->setObjectName(Name(IDC_ARC_CUT_KEEP_CORNER));
    layout->addWidget(keep);
    AddButtons(layout, view, dlg);
    // Placed last, once the layout holds all of its controls.
    PlaceBesideCursor(view, dlg);
}

// Texts the dialog writes back into its boxes raise no change notification
// here, so the handlers themselves carry a change of line 1 over to line 2.
void BuildSmoothCornerView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSmoothCornerDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_SMOOTH_CORNER));
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_SMOOTH_LINE1, LoadResQString(IDS_SMOOTH_LINE1)),
             [&dlg] { dlg.OnLine1Change(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_SMOOTH_LINE2, LoadResQString(IDS_SMOOTH_LINE2)),
             [&dlg] { dlg.OnLine2Change(); });
    auto* byRatio = new QRadioButton(LoadResQString(IDS_SMOOTH_BY_RATIO), &view);
    byRatio->setObjectName(Name(IDC_SMOOTH_BY_RATIO));
    auto* byDistance = new QRadioButton(LoadResQString(IDS_SMOOTH_BY_DISTANCE), &view);
    byDistance->setObjectName(Name(IDC_SMOOTH_BY_DISTANCE));
    // Checked before the signals are connected, and setChecked does not emit clicked in any case,
    // so OnMode is not called for this initial state.
    byDistance->setChecked(true);
    auto* modes = new QHBoxLayout;
    modes->addWidget(byRatio);
    modes->addWidget(byDistance);
    layout->addLayout(modes);
    // The two buttons share a parent, so Qt itself keeps them exclusive; the handler only needs
    // the mode, 0 for ratio and 1 for distance.
    QObject::connect(byRatio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnMode(0); });
    QObject::connect(byDistance, &QRadioButton::clicked, &view, [&dlg] { dlg.OnMode(1); });
    auto* otherEnd = new QCheckBox(LoadResQString(IDS_TOOL_DLG_OTHER_END), &view);
    otherEnd->setObjectName(Name(IDC_SMOOTH_OTHER_END));
    layout->addWidget(otherEnd);
    QObject::connect(otherEnd, &QCheckBox::clicked, &view, [&dlg] { dlg.OnOtherEnd(); });
    AddButtons(layout, view, dlg);
}

// The line-adjust dialog: the per-size table on the left (one line per size,
// the group's name on its first line), the modes, the four directions with
// their pictures and the buttons on the right. The table's value cells hand
// each typed text to the dialog, which answers by refilling the table.
constexpr UINT IDS_LINE_ADJUST = 48201;
// The first of three consecutive texts: the builder adds 0 to 2 for the mode buttons, so 48203 and
// 48204 are in use as well and the three must stay together.
constexpr UINT IDS_ADJUST_MODE_LENGTH = 48202;
constexpr UINT IDS_ADJUST_COPY = 48205;
constexpr UINT IDS_ADJUST_EQUAL = 48206;
constexpr UINT IDS_ADJUST_EVEN = 48207;
constexpr UINT IDS_ADJUST_ALL_GROUPS = 48208;
constexpr UINT IDS_ADJUST_STEPS_BOX = 20252;
constexpr UINT IDS_ADJUST_SIZE = 20148;

// Direction pictures: the run from its fixed end (a dot) to its head, the
// head's way shown by an arrow; 3 shows both ends moving apart (straightness)
// or the bulge between fixed ends (length).
QPixmap LineAdjustPicture(int direction, int mode) {
    QPixmap picture(40, 28);
    picture.fill(QColor(212, 208, 200));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    // y grows downwards in a pixmap, so the run rises from the lower left to the upper right.
    const QPointF tail(6, 22), head(30, 10);
    // Draws a line with two barbs at its end. The two points must differ, because the direction is
    // divided by its length.
    auto arrow = [&p](QPointF from, QPointF to) {
        p.drawLine(from, to);
        // The direction is scaled to 4 pixels. For an arrow from (30, 10) to (38, 10), d is (4, 0)
        // and the barbs end at (34, 12.8) and (34, 7.2).
        const QPointF d = (to - from) / std::hypot((to - from).x(), (to - from).y()) * 4.0;
        p.drawLine(to, to - d + QPointF(-d.y(), d.x()) * 0.7);
        p.drawLine(to, to - d - QPointF(-d.y(), d.x()) * 0.7);
    };
    // Mode 0 changes the length, so the run is drawn as a curve; the other modes show a straight
    // line.
    if (mode == 0) {
        QPainterPath path(tail);
        path.quadTo(QPointF(10, 6), head);
        p.drawPath(path);
    } else {
        p.drawLine(tail, head);
    }
    p.setPen(QPen(Qt::red, 1.5));
    switch (direction) {
    case 0: arrow(head, head + QPointF(8, 0)); break;
    // Minus 8 points up on the screen.
    case 1: arrow(head, head + QPointF(0, -8)); break;
    // Continues the run past its head by a third of its length: (24, -12) / 3 moves the tip from
    // (30, 10) to (38, 6).
    case 2: arrow(head, head + (head - tail) / 3.0); break;
    default:
        if (mode == 0) {
            arrow(QPointF(12, 13), QPointF(8, 8));
        } else {
            // A quarter of the run at each end, (6, -3), puts the tips at (36, 7) and (0, 25),
            // both still inside the 40 by 28 picture.
            arrow(head, head + (head - tail) / 4.0);
            arrow(tail, tail - (head - tail) / 4.0);
        }
        break;
    }
    // The brush is set only now; set earlier, it would make drawPath fill the area under the
    // curve. Drawing the dot last also keeps it on top of the lines that start there.
    p.setBrush(Qt::black);
    p.setPen(Qt::black);
    p.drawEllipse(tail, 2, 2);
    return picture;
}

// The order of construction matters little to the pictures: they are looked up by name each time
// the grid changes, so the callback can be made before the labels exist.
void BuildLineAdjustView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CLineAdjustDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_LINE_ADJUST));
    view.setSizeGripEnabled(true);
    auto* top = new QHBoxLayout(&view);
    // The pictures follow the mode whenever the dialog changed the grid.
    auto pictures = [&view, &dlg] {
        // The mode is read at the time of the call, so one callback serves all modes. A label that
        // is not found is skipped.
        for (int d = 0; d < 4; ++d)
            if (auto* picture = view.findChild<QLabel*>(Name(IDC_ADJUST_PICTURE0 + d)))
                picture->setPixmap(LineAdjustPicture(d, dlg.m_nMode));
    };
    QWidget* place =
        MakeGridPlace(&view, Name(IDC_ADJUST_GRID_PLACE), Name(IDC_ADJUST_GRID), &dlg.m_fnHostGrid,
                      [&dlg, pictures](CGridWidget* widget) {
                          dlg.m_fnGridChanged = [widget, pictures] {
                              // The widget is brought up to date first, so that the minimum width
                              // below is worked out for the grid's new contents.
                              widget->SyncWithModel();
                              // Every column shows whole, with room for the
                              // vertical bar beside them.
                              widget->parentWidget()->setMinimumWidth(widget->GetGrid()->GetColumnsWidth() + 4 +
                                                                      widget->GetVerticalBar()->sizeHint().width());
                              pictures();
                          };
                      });
    place->setMinimumHeight(160);
    top->addWidget(place, 1);
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    for (int m = 0; m < 3; ++m) {
        auto* radio = new QRadioButton(LoadResQString(IDS_ADJUST_MODE_LENGTH + static_cast<UINT>(m)), &view);
        radio->setObjectName(Name(IDC_ADJUST_MODE_LENGTH + m));
        // Qt does not let the checked button of an exclusive group be unchecked by code. With
        // exclusion off, the buttons can all be cleared, and the click handler keeps a single
        // choice itself.
        radio->setAutoExclusive(false);
        right->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&view, &dlg, m] {
            // Without Qt's exclusion a click on the checked button would switch it off, so the
            // clicked one is set again along with clearing the others. This comes before OnMode,
            // which is given no index. setChecked emits no clicked signal, so the handler does not
            // call itself.
            for (int other = 0; other < 3; ++other)
                if (auto* r = view.findChild<QRadioButton*>(Name(IDC_ADJUST_MODE_LENGTH + other))) r->setChecked(other == m);
            dlg.OnMode();
        });
    }
    auto* box = new QGroupBox(&view);
    box->setObjectName(Name(IDC_ADJUST_DIRECTION_BOX));
    auto* directions = new QGridLayout(box);
    for (int d = 0; d < 4; ++d) {
        auto* radio = new QRadioButton(box);
        radio->setObjectName(Name(IDC_ADJUST_DIRECTION0 + d));
        // Handled like the mode buttons: exclusion is off and the click handler sets all four.
        radio->setAutoExclusive(false);
        auto* picture = new QLabel(box);
        picture->setObjectName(Name(IDC_ADJUST_PICTURE0 + d));
        // Two directions to a row, each a button with its picture to the right: direction 3 lands
        // in row 1, with the button in column 2 and the picture in column 3.
        directions->addWidget(radio, d / 2, (d % 2) * 2);
        directions->addWidget(picture, d / 2, (d % 2) * 2 + 1);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&view, &dlg, d] {
            // The buttons are settled before OnDirection, which is not told which one was clicked.
            for (int other = 0; other < 4; ++other)
                if (auto* r = view.findChild<QRadioButton*>(Name(IDC_ADJUST_DIRECTION0 + other))) r->setChecked(other == d);
            dlg.OnDirection();
        });
    }
    right->addWidget(box);
    const std::pair<int, UINT> buttons[] = {{IDC_ADJUST_COPY, IDS_ADJUST_COPY},
                                            {IDC_ADJUST_PASTE, IDS_ADJUST_COPY},
                                            {IDC_ADJUST_EQUAL, IDS_ADJUST_EQUAL},
                                            {IDC_ADJUST_EVEN, IDS_ADJUST_EVEN}};
    for (const auto& [id, text] : buttons) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
        // Buttons in a QDialog are auto-default unless told otherwise; switching that off keeps
        // Enter from triggering a grading command after one of them had the focus.
        button->setAutoDefault(false);
        right->addWidget(button);
        // The ID is copied into the lambda under its own name, because a structured binding cannot
        // be captured directly before C++20 and the loop variable is gone by the time of a click.
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, id = id] {
            if (id == IDC_ADJUST_COPY) dlg.OnCopy();
            else if (id == IDC_ADJUST_PASTE) dlg.OnPaste();
            else if (id == IDC_ADJUST_EQUAL) dlg.OnEqualSizes();
            else dlg.OnEvenGrade();
        });
    }
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_ADJUST_GRADE_STEPS, IDS_ADJUST_STEPS_BOX},
                                   std::pair<int, UINT>{IDC_ADJUST_ALL_GROUPS, IDS_ADJUST_ALL_GROUPS}}) {
        auto* check = new QCheckBox(LoadResQString(text), &view);
        check->setObjectName(Name(id));
        right->addWidget(check);
        // Only the grade-steps box reports its click; the all-groups box has no handler.
        if (id == IDC_ADJUST_GRADE_STEPS) QObject::connect(check, &QCheckBox::clicked, &view, [&dlg] { dlg.OnGradeSteps(); });
    }
    right->addStretch();
    auto* column = new QVBoxLayout;
    right->addLayout(column);
    AddButtons(column, view, dlg);

    // The callback holds raw pointers to the grid widget and the window. Clearing it when the
    // window finishes keeps a later grid change in the dialog from reaching widgets that no longer
    // exist.
    QObject::connect(&view, &QDialog::finished, &view, [&dlg] { dlg.m_fnGridChanged = nullptr; });
    // Taken after all the controls are in, and per dimension: a layout that needs 380 by 340 gives
    // 460 by 340. The same size is both the minimum and the starting size.
    const QSize first = top->minimumSize().expandedTo(QSize(460, 300));
    view.setMinimumSize(first);
    view.resize(first);
    PlaceBesideCursor(view, dlg);
}

// The arc length dialog: the grid beside the grading buttons and checks; the
// window grows but never shrinks below its first size.
void BuildArcLengthView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CArcLengthDlg&>(dialog);
    // The title comes from the dialog object and not from a fixed resource text as in the other
    // windows here.
    view.setWindowTitle(QString::fromStdString(dlg.GetCaption()));
    view.setSizeGripEnabled(true);
    auto* top = new QHBoxLayout(&view);
    // The callback is set when the widget is made; from then on each change the dialog reports is
    // copied from the grid's model into the widget.
    QWidget* place = MakeGridPlace(&view, Name(IDC_ARC_GRID_PLACE), Name(IDC_ARC_GRID), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(240, 120);
    top->addWidget(place, 1);
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    const std::pair<int, UINT> buttons[] = {{IDC_ARC_EQUAL_SIZES, IDS_ARC_EQUAL_SIZES}, {IDC_ARC_EVEN_GRADE, IDS_ARC_EVEN_GRADE}};
    for (const auto& [id, text] : buttons) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
        button->setAutoDefault(false);
        right->addWidget(button);
        // Both buttons share this handler, and the copied ID decides which command runs.
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, id = id] {
            if (id == IDC_ARC_EQUAL_SIZES) dlg.OnEqualSizes();
            else dlg.OnEvenGrade();
        });
    }
    const std::pair<int, UINT> checks[] = {{IDC_ARC_GRADE_STEPS, IDS_ARC_GRADE_STEPS}, {IDC_ARC_ALL_GROUPS, IDS_ARC_ALL_GROUPS}};
    for (const auto& [id, text] : checks) {
        auto* check = new QCheckBox(LoadResQString(text), &view);
        check->setObjectName(Name(id));
        right->addWidget(check);
        // As in the line-adjust window, a click on the all-groups box calls nothing.
        if (id == IDC_ARC_GRADE_STEPS) QObject::connect(check, &QCheckBox::clicked, &view, [&dlg] { dlg.OnGradeSteps(); });
    }
    right->addStretch();
    AddButtons(right, view, dlg);
    // The first size is fixed before PlaceDialog, which may then enlarge the window to fit the
    // grid but starts from this minimum.
    const QSize first = top->minimumSize().expandedTo(QSize(320, 200));
    view.setMinimumSize(first);
    view.resize(first);
    // Grown to show the whole grid, centred on the cursor.
    PlaceDialog(view, {CDialogPlacement::CentredOnCursor, true, true, 0});
}

// The compasses' dialogs stay where the platform puts them: the construction
// they change is beside the cursor.
void BuildCompassLengthView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CCompassLengthDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_SINGLE_COMPASS));
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_COMPASS_LENGTH, LoadResQString(IDS_TOOL_DLG_LENGTH)),
             [&dlg] { dlg.OnChangeLength(); });
    AddButtons(layout, view, dlg);
}

void BuildDoubleCompassView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CDoubleCompassDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_DOUBLE_COMPASS));
    // One handler serves both sides, so the dialog is not told which of them was edited.
    auto changed = [&dlg] { dlg.OnChangeSides(); };
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_COMPASS_FIRST, LoadResQString(IDS_COMPASS_SIDE1)), changed);
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_COMPASS_SECOND, LoadResQString(IDS_COMPASS_SIDE2)), changed);
    AddButtons(layout, view, dlg);
}

void BuildAngleLineView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CAngleLineDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_ANGLE_LINE));
    // Length and angle lead to the same recalculation, whichever of them changed.
    auto changed = [&dlg] { dlg.Recalculate(); };
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_ANGLE_LINE_LENGTH, LoadResQString(IDS_TOOL_DLG_LENGTH_IS)), changed);
    // The angle is not a length, so it gets a plain line edit and not a CLengthEdit like the field
    // above.
    OnEdited(AddPictureEdit<QLineEdit>(form, view, IDC_ANGLE_LINE_ANGLE, LoadResQString(IDS_ANGLE_LINE_ANGLE), IDB_ANGLE),
             changed);
    auto* reverse = new QCheckBox(LoadResQString(IDS_ANGLE_LINE_REVERSE), &view);
    reverse->setObjectName(Name(IDC_ANGLE_LINE_REVERSE));
    // The checked state that the signal carries is ignored; OnReverse takes no argument.
    QObject::connect(reverse, &QCheckBox::clicked, reverse, [&dlg](bool) { dlg.OnReverse(); });
    layout->addWidget(reverse);
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

}  // namespace
}  // namespace dialogviews

// Each ID must be paired with the builder that casts to the class opened under that ID, as nothing
// checks the match at run time. A new curve dialog needs its line here as well as its builder.
void RegisterCurvesDialogViews() {
    using namespace dialogviews;
    CQtDialogRunner::RegisterView(IDD_ARC_LENGTH, BuildArcLengthView);
    CQtDialogRunner::RegisterView(IDD_ARC_CUT, BuildArcCutView);
    CQtDialogRunner::RegisterView(IDD_COMPASS_LENGTH, BuildCompassLengthView);
    CQtDialogRunner::RegisterView(IDD_ANGLE_LINE, BuildAngleLineView);
    CQtDialogRunner::RegisterView(IDD_SMOOTH_CORNER, BuildSmoothCornerView);
    CQtDialogRunner::RegisterView(IDD_LINE_ADJUST, BuildLineAdjustView);
    CQtDialogRunner::RegisterView(IDD_DOUBLE_COMPASS, BuildDoubleCompassView);
}
