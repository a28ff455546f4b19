// Qt views of the dialogs several tool families, or the program, share: the
// point-entry and value dialogs, the calculator, the pleat and dart dialogs,
// the piece dialogs; and the registration of every family's views.
#include "tooldialogs/ui/ToolDialogViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "tooldialogs/CalculatorDlg.h"
#include "tooldialogs/DrillHoleAttrDlg.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tooldialogs/NotchDlg.h"
#include "tooldialogs/ParallelMoveDlg.h"
#include "tooldialogs/PatternDataDlg.h"
#include "tooldialogs/PieceInfoDlg.h"
#include "tooldialogs/PleatDlg.h"
#include "tooldialogs/PleatLengthsDlg.h"
#include "tooldialogs/PointAttrDlg.h"
#include "tooldialogs/drafting/AddPointOnLineDlg.h"
#include "tooldialogs/RectSizeDlg.h"
#include "tooldialogs/ScaleDlg.h"
#include "tooldialogs/SelectPatternDlg.h"
#include "tooldialogs/StretchCurveDlg.h"
#include "tooldialogs/TaperedDartDlg.h"
#include "tooldialogs/VDartDlg.h"
#include "tooldialogs/details/NotchPositionDlg.h"
#include "tooldialogs/ui/CurvesDialogViews.h"
#include "tooldialogs/ui/CuttingDialogViews.h"
#include "tooldialogs/ui/DartsDialogViews.h"
#include "tooldialogs/ui/DetailDialogViews.h"
#include "tooldialogs/ui/DialogViewParts.h"
#include "tooldialogs/ui/DictComboView.h"
#include "tooldialogs/ui/DraftingDialogViews.h"
#include "tooldialogs/ui/EditingDialogViews.h"
#include "tooldialogs/ui/GradingDialogViews.h"
#include "tooldialogs/ui/MatchingDialogViews.h"
#include "tooldialogs/ui/PleatsDialogViews.h"
#include "tooldialogs/ui/SpreadDialogViews.h"
#include "tooldialogs/ui/TransformDialogViews.h"
#include "widgets/GridWidget.h"
#include "widgets/LengthEdit.h"
#include "widgets/OwnerDrawListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace dialogviews {
namespace {

constexpr UINT IDS_TOOL_DLG_MOVE_INNER = 46603;

constexpr UINT IDS_DART_WIDTH_CAPTION = 53201;
constexpr UINT IDS_DART_WIDTH_IS = 53202;

constexpr UINT IDS_TOOL_DLG_POINT_POSITION = 46606;
constexpr UINT IDS_ADD_POINT_ON_LINE_CAPTION = 63700;  // "线上加点"
constexpr UINT IDS_TOOL_DLG_RATIO = 46607;

constexpr UINT IDS_TOOL_DLG_MOVE_AMOUNT = 46609;

constexpr UINT IDS_TOOL_DLG_LENGTH_ANGLE = 46611;
constexpr UINT IDS_TOOL_DLG_RECTANGLE = 46612;
constexpr UINT IDS_TOOL_DLG_HV_LINE = 46613;

constexpr UINT IDS_POINT_ATTR_CAPTION = 46640;

constexpr UINT IDS_PARALLEL_ADJUST_DX = 43300;
constexpr UINT IDS_PARALLEL_ADJUST_DY = 43301;

constexpr UINT IDS_POINT_ATTR_GRADING = 46641;
constexpr UINT IDS_POINT_ATTR_SEGMENT_END = 46642;
constexpr UINT IDS_POINT_ATTR_CORNER = 46643;
constexpr UINT IDS_POINT_ATTR_CURVE = 46644;
constexpr UINT IDS_POINT_ATTR_ARC = 46645;
constexpr UINT IDS_POINT_ATTR_CLOSE = 46646;
constexpr UINT IDS_POINT_ATTR_APPLY = 46647;

constexpr UINT IDS_PIECE_INFO_CAPTION = 47200;
constexpr UINT IDS_PIECE_INFO_NAME = 47201;
constexpr UINT IDS_PIECE_INFO_DESCRIPTION = 47202;
constexpr UINT IDS_PIECE_INFO_CODE = 47203;
constexpr UINT IDS_PIECE_INFO_CUT_LOSS = 47204;
constexpr UINT IDS_PIECE_INFO_TILT = 47205;
constexpr UINT IDS_PIECE_INFO_GRAIN = 47206;
constexpr UINT IDS_PIECE_INFO_ONE_WAY = 47207;
constexpr UINT IDS_PIECE_INFO_TWO_WAY = 47208;
constexpr UINT IDS_PIECE_INFO_FOUR_WAY = 47209;
constexpr UINT IDS_PIECE_INFO_ANY = 47210;
constexpr UINT IDS_PIECE_INFO_FOLD = 47211;
constexpr UINT IDS_PIECE_INFO_UP_DOWN = 47212;
constexpr UINT IDS_PIECE_INFO_LEFT_RIGHT = 47213;
constexpr UINT IDS_PIECE_INFO_POSITIONING = 47214;
constexpr UINT IDS_PIECE_INFO_UNDEFINED = 47215;
constexpr UINT IDS_PIECE_INFO_LEFT = 47216;
constexpr UINT IDS_PIECE_INFO_RIGHT = 47217;
constexpr UINT IDS_PIECE_INFO_FLIP = 47218;
constexpr UINT IDS_PIECE_INFO_COPIES_OF_PIECE = 47219;
// The fabric grid's window and the size of its place: the name and copies
// columns side by side with room for a scroll bar, a few lines high.
constexpr int IDC_PIECE_FABRIC_GRID = 201;
// The width is the least the place may have, as FitPlaceToGridWidth widens it for broader columns.
// The height stays as given here.
constexpr QSize kFabricGridPlaceSize{190, 132};

// Byte offsets of the expression for the dialog, and back for the caret.
int Utf8Offset(const QString& text, int position) { return static_cast<int>(text.left(position).toUtf8().size()); }

// The dialog counts in UTF-8 bytes and Qt in UTF-16 units, and the two part at the first character
// outside ASCII. In "a×2" the caret after the × is Qt position 2 but byte 3, and byte 3 leads back
// to position 2. The count must not fall inside a character. One past the end is cut to the end of
// the text, and a negative one becomes a huge size and also gives the end.
int QtOffset(const std::string& text, int bytes) {
    return static_cast<int>(QString::fromUtf8(text.substr(0, static_cast<std::size_t>(bytes))).size());
}

void BuildCalculatorView(QDialog& view, CDialog& dialog) {
    // The expression lives twice, in the line edit and in the dialog's m_strExpression. Typing
    // goes through OnChangeExpression; the keys and the name list go through the edit helper
    // below, which lets the dialog change the text and then puts the caret where the dialog says.
    auto& dlg = static_cast<CCalculatorDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_CALCULATOR));
    auto* layout = new QVBoxLayout(&view);
    auto* expression = new QLineEdit(&view);
    expression->setObjectName(Name(IDC_CALC_EXPRESSION));
    layout->addWidget(expression);
    auto* result = new QLabel(&view);
    result->setObjectName(Name(IDC_CALC_RESULT));
    layout->addWidget(result);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    auto* names = new QListWidget(&view);
    names->setObjectName(Name(IDC_CALC_NAMES));
    names->setSortingEnabled(true);
    row->addWidget(names);
    auto* keys = new QGridLayout;
    row->addLayout(keys);
    OnEdited(expression, [&dlg] { dlg.OnChangeExpression(); });
    // Every key edits at the expression's selection and gives the focus back.
    auto edit = [&dlg, expression](const std::function<int(int, int)>& change) {
        // Works out the range a key replaces. Without a selection start and end are equal, which
        // makes the change a plain insertion. With one, selectionStart is used because the cursor
        // may stand at either end: in "12+3" with "2+" selected the range is 1 to 3 whichever way
        // it was selected.
        const QString text = expression->text();
        int start = expression->cursorPosition(), end = start;
        if (expression->hasSelectedText()) {
            start = expression->selectionStart();
            end = start + static_cast<int>(expression->selectedText().size());
        }
        // The change runs in the dialog and returns the new caret in bytes. The next line converts
        // it against m_strExpression, read after the change; the text taken above is the old one
        // and would give a wrong position.
        const int caret = change(Utf8Offset(text, start), Utf8Offset(text, end));
        expression->setCursorPosition(QtOffset(dlg.m_strExpression, caret));
        expression->setFocus();
    };
    auto key = [&](int id, const QString& label, int r, int c) {
        auto* button = new QPushButton(label, &view);
        button->setObjectName(Name(id));
        // The keys never take the focus, so the expression keeps its cursor and selection while
        // they are clicked. The name list does take it, which is why the edit helper sets the
        // focus back.
        button->setFocusPolicy(Qt::NoFocus);
        keys->addWidget(button, r, c);
        return button;
    };
    // Most ids are worked out from a base, so the ten digit ids must stay consecutive from
    // IDC_CALC_DIGIT0 and the six ids from IDC_CALC_PLUS likewise. Each row lists the keys from
    // left to right, with the digits as on a number pad, 7 8 9 on top.
    static const int kLayout[][4] = {{IDC_CALC_DIGIT0 + 7, IDC_CALC_DIGIT0 + 8, IDC_CALC_DIGIT0 + 9, IDC_CALC_PLUS + 3},
                                     {IDC_CALC_DIGIT0 + 4, IDC_CALC_DIGIT0 + 5, IDC_CALC_DIGIT0 + 6, IDC_CALC_PLUS + 2},
                                     {IDC_CALC_DIGIT0 + 1, IDC_CALC_DIGIT0 + 2, IDC_CALC_DIGIT0 + 3, IDC_CALC_PLUS + 1},
                                     {IDC_CALC_DIGIT0, IDC_CALC_POINT, IDC_CALC_INCH_MARK, IDC_CALC_PLUS},
                                     {IDC_CALC_PLUS + 4, IDC_CALC_PLUS + 5, IDC_CALC_BACK, IDC_CALC_CLEAR}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            const int id = kLayout[r][c];
            // One string is both the key's label and what it inserts. Back and clear insert
            // nothing, so they get their own labels and are told apart by id in the handler.
            const std::string text = CCalculatorDlg::KeyText(id);
            QPushButton* button = key(id, id == IDC_CALC_BACK ? QStringLiteral("B") : id == IDC_CALC_CLEAR ? QStringLiteral("C")
                                                                                                        : QString::fromStdString(text),
                                      r, c);
            // edit is copied into the closure because it is a local of this builder; the copy
            // holds just the dialog reference and the expression pointer. The key helper needs no
            // such care, as it is called only while the view is being built.
            QObject::connect(button, &QPushButton::clicked, &view, [&dlg, edit, id, text] {
                // Back receives the selection, so it can remove a selected stretch as well as a
                // single character. Clear ignores both offsets.
                if (id == IDC_CALC_BACK) edit([&dlg](int a, int b) { return dlg.OnBack(a, b); });
                else if (id == IDC_CALC_CLEAR) edit([&dlg](int, int) { return dlg.OnClear(); });
                else edit([&dlg, text](int a, int b) { return dlg.InsertText(text, a, b); });
            });
        }
    // The name replaces the selection just as a key's text does. toStdString gives UTF-8, the
    // encoding in which the dialog counts its offsets.
    QObject::connect(names, &QListWidget::itemDoubleClicked, &view, [&dlg, edit](QListWidgetItem* item) {
        const std::string name = item->text().toStdString();
        edit([&dlg, name](int a, int b) { return dlg.InsertText(name, a, b); });
    });
    auto* buttons = new QHBoxLayout;
    // OK is a picture key (Enter presses it too).
    auto* ok = new QPushButton(&view);
    ok->setObjectName(Name(IDOK));
    // The button shows a picture and no words, so the tool tip is where its meaning can be read.
    ok->setToolTip(LoadResQString(IDS_TOOL_DLG_OK));
    SetPictureButton(ok, IDB_CALC_OK_UP, IDB_CALC_OK_DOWN);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

void BuildMoveAmountView(QDialog& view, CDialog& dialog, const QString& caption) {
    // One builder serves five dialog ids, and the id decides which fields appear. IDD_MOVE_AMOUNT
    // has X, Y, distance and angle; IDD_MOVE_AMOUNT_EX adds the inner check; IDD_OFFSET and
    // IDD_OFFSET_POINT have only X and Y; IDD_LENGTH_ANGLE has only distance and angle. A new id
    // that matches none of the tests gets all four values and no check.
    auto& dlg = static_cast<CMoveAmountDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, caption);
    const UINT id = dlg.GetDialogId();
    // Each value after the arrow of what it moves by (an offset point's own arrows).
    if (id != IDD_LENGTH_ANGLE) {
        // The offset point differs from the other dialogs with X and Y only in its pictures; the
        // control ids and the handler are the same.
        const bool point = id == IDD_OFFSET_POINT;
        OnEdited(AddPictureEdit<CLengthEdit>(form, view, IDC_MOVE_X, QStringLiteral("X"), point ? IDB_OFFSET_X : IDB_HOLE_X),
                 [&dlg] { dlg.OnChangeXY(); });
        OnEdited(AddPictureEdit<CLengthEdit>(form, view, IDC_MOVE_Y, QStringLiteral("Y"), point ? IDB_OFFSET_Y : IDB_HOLE_Y),
                 [&dlg] { dlg.OnChangeXY(); });
    }
    // X and Y report through OnChangeXY and this pair through OnChangeDistanceAngle. Where both
    // pairs are shown, the dialog can tell from the handler which pair was typed and which has to
    // follow. The angle is a plain line edit with the degree text after it, as it isn't a length.
    if (id != IDD_OFFSET && id != IDD_OFFSET_POINT) {
        OnEdited(AddPictureEdit<CLengthEdit>(form, view, IDC_MOVE_DISTANCE, QStringLiteral("L"), IDB_MOVE_DISTANCE),
                 [&dlg] { dlg.OnChangeDistanceAngle(); });
        OnEdited(AddPictureEdit<QLineEdit>(form, view, IDC_MOVE_ANGLE, QString(), IDB_ANGLE,
                                           LoadResQString(IDS_TOOL_DLG_DEGREES)),
                 [&dlg] { dlg.OnChangeDistanceAngle(); });
    }
    if (id == IDD_MOVE_AMOUNT_EX) {
        auto* inner = new QCheckBox(LoadResQString(IDS_TOOL_DLG_MOVE_INNER), &view);
        inner->setObjectName(Name(IDC_MOVE_INNER));
        layout->addWidget(inner);
    }
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// The parallel (or proportional) adjustment's Dx and Dy beside the cursor,
// with the check box that lets the inner elements move along.
void BuildParallelAdjustView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CParallelAdjustDlg&>(dialog);
    // The dialog supplies the caption id, so the same view serves the parallel and the
    // proportional adjustment.
    const auto [layout, form] = AddFormColumn(view, LoadResQString(dlg.CaptionId()));
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_ADJUST_DX, LoadResQString(IDS_PARALLEL_ADJUST_DX)),
             [&dlg] { dlg.OnChangeDelta(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_ADJUST_DY, LoadResQString(IDS_PARALLEL_ADJUST_DY)),
             [&dlg] { dlg.OnChangeDelta(); });
    auto* inner = new QCheckBox(LoadResQString(IDS_TOOL_DLG_MOVE_INNER), &view);
    inner->setObjectName(Name(IDC_ADJUST_INNER));
    layout->addWidget(inner);
    // The click is passed on at once, unlike the inner check of the move amount view, which has no
    // handler there: here the check takes effect while the dialog is still open.
    QObject::connect(inner, &QCheckBox::clicked, &view, [&dlg] { dlg.OnInnerClicked(); });
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// The parallel move's distance (or the piece scaling's amount) beside the
// cursor: every change of the edit goes to the tool at once.
void BuildParallelMoveView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CParallelMoveDlg&>(dialog);
    // Caption and field label both come from the dialog, which knows whether it asks for a
    // distance or for a scaling amount. The control id stays the same for both uses.
    const auto [layout, form] = AddFormColumn(view, LoadResQString(dlg.CaptionId()));
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_MOVE_AMOUNT_VALUE, LoadResQString(dlg.LabelId())),
             [&dlg] { dlg.OnChangeValue(); });
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

void BuildLengthView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CLengthValueDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_TOOL_DLG_LENGTH));
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_LENGTH_VALUE, LoadResQString(IDS_TOOL_DLG_LENGTH_IS)),
             [&dlg] { dlg.OnChangeLength(); });
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// The dart width beside the cursor; every keystroke repaints the tool's preview.
void BuildDartWidthView(QDialog& view, CDialog& dialog) {
    // The control id and the handler name are those of the plain length dialog, but the class is
    // another one. The two builders can't be exchanged, since each casts to its own dialog type.
    auto& dlg = static_cast<CDartWidthPreviewDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_DART_WIDTH_CAPTION));
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_LENGTH_VALUE, LoadResQString(IDS_DART_WIDTH_IS)),
             [&dlg] { dlg.OnChangeLength(); });
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// The length or ratio from one end; a dialog that also asks for the new
// point's kind and grading ("线上加点") shows them above its buttons.
void BuildPointPositionForm(QDialog& view, CDialog& dialog, const QString& caption, bool asksKind) {
    // Two dialog ids lead here, IDD_POINT_POSITION and IDD_ADD_POINT_ON_LINE, so the dialogs of
    // both must be a CPointPositionDlg for this cast to hold. The mode the dialog opens with
    // decides the first focus: 0 puts it on the length, another value on the ratio.
    auto& dlg = static_cast<CPointPositionDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, caption);
    auto* byLength = new QRadioButton(LoadResQString(IDS_TOOL_DLG_LENGTH), &view);
    byLength->setObjectName(Name(IDC_POSITION_BY_LENGTH));
    auto* length = new CLengthEdit(&view);
    length->setObjectName(Name(IDC_LENGTH_VALUE));
    // The radio itself stands in the label column, so each choice sits directly before the edit it
    // belongs to.
    form->addRow(byLength, length);
    auto* byRatio = new QRadioButton(LoadResQString(IDS_TOOL_DLG_RATIO), &view);
    byRatio->setObjectName(Name(IDC_POSITION_BY_RATIO));
    auto* ratio = new QLineEdit(&view);
    ratio->setObjectName(Name(IDC_POSITION_RATIO));
    form->addRow(byRatio, ratio);
    auto* otherEnd = new QCheckBox(LoadResQString(IDS_TOOL_DLG_OTHER_END), &view);
    otherEnd->setObjectName(Name(IDC_POSITION_OTHER_END));
    layout->addWidget(otherEnd);
    OnEdited(length, [&dlg] { dlg.OnChangeLength(); });
    OnEdited(ratio, [&dlg] { dlg.OnRatioChanged(); });
    // A mode button enables its edit and puts the focus there, all selected.
    auto wireMode = [&view](QRadioButton* button, QLineEdit* edit, std::function<void()> handler) {
        // The handler has to run before setFocus: it enables the edit, and Qt ignores a focus
        // request for a disabled widget. Edit and handler are captured by value because both are
        // parameters that end with the wireMode call.
        QObject::connect(button, &QRadioButton::clicked, &view, [edit, handler] {
            handler();
            edit->setFocus();
            edit->selectAll();
        });
    };
    wireMode(byLength, length, [&dlg] { dlg.OnByLength(); });
    wireMode(byRatio, ratio, [&dlg] { dlg.OnByRatio(); });
    // The check is reported at once because the same length or ratio means another point when it
    // is measured from the other end.
    QObject::connect(otherEnd, &QCheckBox::clicked, &view, [&dlg] { dlg.OnOtherEnd(); });
    if (asksKind) {
        // These radios and the grading check carry the same control ids as in BuildPointKindView.
        // They get no click handler in either view.
        AddKindRadios(layout, view,
                      {{IDC_POINT_KIND_CORNER, IDS_POINT_ATTR_CORNER},
                       {IDC_POINT_KIND_CURVE, IDS_POINT_ATTR_CURVE},
                       {IDC_POINT_KIND_ARC, IDS_POINT_ATTR_ARC}});
        auto* grading = new QCheckBox(LoadResQString(IDS_POINT_ATTR_GRADING), &view);
        grading->setObjectName(Name(IDC_POINT_KIND_GRADING));
        layout->addWidget(grading);
    }
    AddButtons(layout, view, dlg);
    (dlg.m_nMode == 0 ? static_cast<QLineEdit*>(length) : ratio)->setFocus();
    PlaceBesideCursor(view, dlg);
}

void BuildPointPositionView(QDialog& view, CDialog& dialog) {
    // The last argument leaves out the kind radios and the grading check.
    BuildPointPositionForm(view, dialog, LoadResQString(IDS_TOOL_DLG_POINT_POSITION), false);
}

// The curve-length dialog: the old length (read only), the new length and
// the change; typing in either recomputes the other and the preview.
constexpr UINT IDS_STRETCH_CAPTION = 48209;

void BuildStretchCurveView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CStretchCurveDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_STRETCH_CAPTION));
    // The old length is a measured value: it is shown disabled and without a handler, and the
    // other two fields are read against it.
    AddEdit<CLengthEdit>(form, view, IDC_STRETCH_OLD, LoadResQString(IDS_STRETCH_OLD))->setEnabled(false);
    auto* length = AddEdit<CLengthEdit>(form, view, IDC_STRETCH_NEW, LoadResQString(IDS_STRETCH_NEW));
    // The two fields depend on each other, the change being the new length less the old one, so
    // each has its own handler and the dialog recomputes the field that was not typed in.
    OnEdited(length, [&dlg] { dlg.OnNewLengthChanged(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_STRETCH_CHANGE, LoadResQString(IDS_STRETCH_CHANGE)),
             [&dlg] { dlg.OnChangeChanged(); });
    AddButtons(layout, view, dlg);
    length->setFocus();
    PlaceBesideCursor(view, dlg);
}

// The pleat lengths dialog: the grid above OK and Cancel.
void BuildPleatLengthsView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CPleatLengthsDlg&>(dialog);
    // The caption is asked from the dialog as UTF-8 text and not loaded by a fixed string id, so
    // it is settled before the view is built.
    view.setWindowTitle(QString::fromStdString(dlg.GetCaption()));
    view.setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(&view);
    // The grid doesn't exist yet; only its place is made. MakeGridPlace gets the address of the
    // dialog's m_fnHostGrid, and the callback runs with the widget of a hosted grid. It points
    // m_fnGridChanged at that widget, so that a change the dialog makes in its grid shows on
    // screen. The hook holds a bare widget pointer and mustn't be called once that widget is gone.
    QWidget* place = MakeGridPlace(&view, Name(IDC_PLEAT_LENGTHS_PLACE), Name(IDC_PLEAT_LENGTHS_GRID), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(200, 160);
    // The stretch gives the height won by dragging the size grip to the grid and leaves the
    // buttons at the bottom.
    layout->addWidget(place, 1);
    AddButtons(layout, view, dlg);
}

void BuildPointAttrView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CPointAttrDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_POINT_ATTR_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* grading = new QCheckBox(LoadResQString(IDS_POINT_ATTR_GRADING), &view);
    grading->setObjectName(Name(IDC_POINT_ATTR_GRADING));
    layout->addWidget(grading);
    QObject::connect(grading, &QCheckBox::clicked, &view, [&dlg] { dlg.OnGradingClicked(); });
    // AddKindRadios returns the buttons it made, and they all get the same handler. OnKindClicked
    // has no argument, so the dialog must look up which radio is set.
    for (QRadioButton* radio : AddKindRadios(layout, view,
                                             {{IDC_POINT_ATTR_SEGMENT_END, IDS_POINT_ATTR_SEGMENT_END},
                                              {IDC_POINT_ATTR_CORNER, IDS_POINT_ATTR_CORNER},
                                              {IDC_POINT_ATTR_CURVE, IDS_POINT_ATTR_CURVE},
                                              {IDC_POINT_ATTR_ARC, IDS_POINT_ATTR_ARC}}))
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnKindClicked(); });
    auto* row = new QHBoxLayout;
    auto* close = new QPushButton(LoadResQString(IDS_POINT_ATTR_CLOSE), &view);
    close->setObjectName(Name(IDC_POINT_ATTR_CLOSE));
    auto* apply = new QPushButton(LoadResQString(IDS_POINT_ATTR_APPLY), &view);
    apply->setObjectName(Name(IDC_POINT_ATTR_APPLY));
    // Enter applies the attributes. This window has Apply and Close of its own where the other
    // views call AddButtons.
    apply->setDefault(true);
    row->addStretch();
    row->addWidget(apply);
    row->addWidget(close);
    layout->addLayout(row);
    QObject::connect(apply, &QPushButton::clicked, &view, [&dlg] { dlg.OnApply(); });
    // Close goes through the dialog, not through the view, so that the dialog takes part in ending
    // its own window.
    QObject::connect(close, &QPushButton::clicked, &view, [&dlg] { dlg.Close(); });
    PlaceBesideCursor(view, dlg);
}

// The dialog is taken as a plain CDialog and never cast, because no control here has a handler.
// The object names alone tie the controls to their ids.
void BuildPointKindView(QDialog& view, CDialog& dlg) {
    view.setWindowTitle(LoadResQString(IDS_POINT_ATTR_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* grading = new QCheckBox(LoadResQString(IDS_POINT_ATTR_GRADING), &view);
    grading->setObjectName(Name(IDC_POINT_KIND_GRADING));
    layout->addWidget(grading);
    AddKindRadios(layout, view,
                  {{IDC_POINT_KIND_CORNER, IDS_POINT_ATTR_CORNER},
                   {IDC_POINT_KIND_CURVE, IDS_POINT_ATTR_CURVE},
                   {IDC_POINT_KIND_ARC, IDS_POINT_ATTR_ARC}});
    AddButtons(layout, view, dlg);
}

// Each length beside its dimension's picture (194 and 195 in the rectangle
// dialog, 817 and 818 in the horizontal and vertical line's).
void BuildRectSizeView(QDialog& view, CDialog& dialog, const QString& caption) {
    auto& dlg = static_cast<CRectSizeDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, caption);
    // The id changes only the pictures. Both dialogs use the same labels, control ids and handler,
    // so the rectangle and the horizontal or vertical line share one dialog class.
    const bool line = dlg.GetDialogId() == IDD_HV_LINE_SIZE;
    OnEdited(AddPictureEdit<CLengthEdit>(form, view, IDC_RECT_WIDTH, LoadResQString(IDS_TOOL_DLG_WIDTH),
                                         line ? IDB_HV_ACROSS : IDB_DIM_ACROSS),
             [&dlg] { dlg.OnChangeSize(); });
    OnEdited(AddPictureEdit<CLengthEdit>(form, view, IDC_RECT_HEIGHT, LoadResQString(IDS_TOOL_DLG_HEIGHT),
                                         line ? IDB_HV_DOWN : IDB_DIM_DOWN),
             [&dlg] { dlg.OnChangeSize(); });
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// 176: a row per extent (old length read-only, new length with its unit,
// percentage), each edit recomputing the other of its row.
void BuildScaleView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CScaleDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_SCALE_DLG_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // The titles are in row 0 over columns 1, 2 and 4. Column 0 holds the picture, column 3 the
    // unit and column 5 the percent sign's text, none of which has a title.
    grid->addWidget(new QLabel(LoadResQString(IDS_SCALE_OLD_LENGTH), &view), 0, 1);
    grid->addWidget(new QLabel(LoadResQString(IDS_SCALE_NEW_LENGTH), &view), 0, 2);
    grid->addWidget(new QLabel(LoadResQString(IDS_TOOL_DLG_RATIO), &view), 0, 4);
    // A row is described by its control ids and by two member function pointers, so the loop can
    // build both rows although the dialog has a separate handler for each row and field.
    struct Row {
        int old, length, unit, percent;
        UINT picture;
        void (CScaleDlg::*onLength)();
        void (CScaleDlg::*onPercent)();
    };
    const Row rows[] = {
        {IDC_SCALE_OLD_1, IDC_SCALE_NEW_1, IDC_SCALE_UNIT_1, IDC_SCALE_PERCENT_1, IDB_SCALE_WIDTH,
         &CScaleDlg::OnChangeNewLength1, &CScaleDlg::OnChangePercent1},
        {IDC_SCALE_OLD_2, IDC_SCALE_NEW_2, IDC_SCALE_UNIT_2, IDC_SCALE_PERCENT_2, IDB_SCALE_HEIGHT,
         &CScaleDlg::OnChangeNewLength2, &CScaleDlg::OnChangePercent2},
    };
    // The rows start at 1 because row 0 holds the titles.
    int line = 1;
    for (const Row& r : rows) {
        // The row's mark: a dimension across (the width) or up and down (the height).
        grid->addWidget(PictureLabel(view, r.picture), line, 0);
        auto* old = new QLineEdit(&view);
        old->setObjectName(Name(r.old));
        old->setEnabled(false);
        grid->addWidget(old, line, 1);
        auto* length = new CLengthEdit(&view);
        length->setObjectName(Name(r.length));
        grid->addWidget(length, line, 2);
        auto* unit = new QLabel(&view);
        // The unit label is left without text here but gets a control id, so the dialog can fill
        // it in with the unit in use.
        unit->setObjectName(Name(r.unit));
        grid->addWidget(unit, line, 3);
        auto* percent = new QLineEdit(&view);
        percent->setObjectName(Name(r.percent));
        grid->addWidget(percent, line, 4);
        grid->addWidget(new QLabel(LoadResQString(IDS_SCALE_PERCENT), &view), line, 5);
        // The member pointer is copied into the closure. r refers to the local table, which no
        // longer exists by the time someone types.
        OnEdited(length, [&dlg, f = r.onLength] { (dlg.*f)(); });
        OnEdited(percent, [&dlg, f = r.onPercent] { (dlg.*f)(); });
        ++line;
    }
    AddButtons(layout, view, dlg);
}

// The piece scope dialog: the caller's caption over three radios.
void BuildSelectPatternView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSelectPatternDlg&>(dialog);
    // An empty caption means the caller gave none, and the general one from the resources is used.
    view.setWindowTitle(dlg.m_strCaption.empty() ? LoadResQString(IDS_SCOPE_CAPTION)
                                                 : QString::fromStdString(dlg.m_strCaption));
    auto* layout = new QVBoxLayout(&view);
    for (const auto& [id, text] : {std::pair{IDC_SCOPE_SELECTED, IDS_SCOPE_SELECTED},
                                   std::pair{IDC_SCOPE_WORK_AREA, IDS_SCOPE_WORK_AREA},
                                   std::pair{IDC_SCOPE_ALL, IDS_SCOPE_ALL}}) {
        auto* radio = new QRadioButton(LoadResQString(text), &view);
        // No handler is connected to the radios: the choice is left in the control and picked up
        // by its id.
        radio->setObjectName(Name(id));
        layout->addWidget(radio);
    }
    AddButtons(layout, view, dlg);
}

// The notch attributes: width and depth as length edits, type and command lists.
void BuildNotchView(QDialog& view, CDialog& dialog) {
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_NOTCH_CAPTION));
    AddEdit<CLengthEdit>(form, view, IDC_NOTCH_WIDTH, LoadResQString(IDS_NOTCH_WIDTH));
    AddEdit<CLengthEdit>(form, view, IDC_NOTCH_DEPTH, LoadResQString(IDS_NOTCH_DEPTH));
    // The type and command lists get no items here. The view provides named boxes, and their
    // contents come from elsewhere.
    AddEdit<QComboBox>(form, view, IDC_NOTCH_TYPE, LoadResQString(IDS_NOTCH_TYPE));
    AddEdit<QComboBox>(form, view, IDC_NOTCH_COMMAND, LoadResQString(IDS_NOTCH_COMMAND));
    // The dialog is used without a cast, since none of the four fields reports its changes.
    AddButtons(layout, view, dialog);
}

// The pleat dialog: the type, effect and line choices with the fold-over
// check and the number of pleats on the left, the grid of widths per size on
// the right with the grading buttons and the grade-step check below it; every choice and typed count goes to the dialog at once, which
// previews a new pleat.
void BuildPleatView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CPleatDlg&>(dialog);
    view.setWindowTitle(QString::fromStdString(dlg.GetCaption()));
    view.setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(&view);
    auto* row = new QHBoxLayout;
    layout->addLayout(row, 1);
    auto* left = new QVBoxLayout;
    row->addLayout(left);
    // A short form of AddRadioGroup with the column and the view filled in. It returns the layout
    // inside the new box, which the calls below use to put more into the box or to reach the box
    // itself.
    auto radios = [&](UINT caption, std::initializer_list<std::pair<int, UINT>> items, std::function<void()> changed) {
        return AddRadioGroup(left, view, caption, items, std::move(changed));
    };
    QVBoxLayout* type = radios(IDS_PLEAT_VIEW_TYPE, {{IDC_PLEAT_KNIFE, IDS_PLEAT_VIEW_KNIFE}, {IDC_PLEAT_BOX, IDS_PLEAT_VIEW_BOX}},
                               [&dlg] { dlg.OnTypeChanged(); });
    // Put into the layout of the type box, so the fold-over check stands under the knife and box
    // radios. It reports as an option, not as a change of type.
    QObject::connect(AddCheck(type, view, IDC_PLEAT_FOLD_OVER, IDS_PLEAT_VIEW_FOLD_OVER), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnOptionChanged(); });
    // AddRadioGroup wants a handler, so the effect radios get an empty one: choosing an effect
    // calls nothing in the dialog at that moment.
    radios(IDS_PLEAT_VIEW_EFFECT, {{IDC_PLEAT_HIDDEN, IDS_PLEAT_VIEW_HIDDEN}, {IDC_PLEAT_VISIBLE, IDS_PLEAT_VIEW_VISIBLE}},
           [] {});
    QVBoxLayout* lines = radios(IDS_PLEAT_VIEW_LINES,
                                {{IDC_PLEAT_LINE_CENTRE, IDS_PLEAT_VIEW_CENTRE}, {IDC_PLEAT_LINE_BOTH, IDS_PLEAT_VIEW_BOTH},
                                 {IDC_PLEAT_LINE_RIGHT, IDS_PLEAT_VIEW_RIGHT}},
                                [&dlg] { dlg.OnOptionChanged(); });
    // The layout's parent widget is the group box itself. Naming the box gives the whole group one
    // control id, so the dialog can address it as a unit.
    lines->parentWidget()->setObjectName(Name(IDC_PLEAT_LINE_GROUP));
    // Each choice after the picture of the pleat's lines it marks.
    for (auto [radioId, picture] : {std::pair{IDC_PLEAT_LINE_CENTRE, IDB_PLEAT_CENTRE},
                                    std::pair{IDC_PLEAT_LINE_BOTH, IDB_PLEAT_BOTH},
                                    std::pair{IDC_PLEAT_LINE_RIGHT, IDB_PLEAT_RIGHT}}) {
        // The radios were already placed by AddRadioGroup, so each is found again by its name and
        // moved into a row with its picture. It stays a child of the same box, which leaves its
        // connection and its place in the group untouched.
        auto* radio = lines->parentWidget()->findChild<QRadioButton*>(Name(radioId));
        // indexOf gives -1 for a widget the layout doesn't hold directly, and such a radio is
        // passed over by the next test.
        const int at = radio ? lines->indexOf(radio) : -1;
        if (at < 0) continue;
        // The index is taken before the removal and used again for the insertion, which keeps the
        // order. A radio at index 1 is taken out, the later items move up, and the new row goes in
        // at 1 and pushes them back. removeWidget only detaches the radio from the layout; it
        // doesn't delete it.
        lines->removeWidget(radio);
        auto* choice = new QHBoxLayout;
        choice->addWidget(PictureLabel(*lines->parentWidget(), picture));
        choice->addWidget(radio, 1);
        lines->insertLayout(at, choice);
    }
    auto* form = new QFormLayout;
    left->addLayout(form);
    // The count with a label of its own id, so that the dialog hides both.
    auto* countLabel = new QLabel(LoadResQString(IDS_PLEAT_VIEW_COUNT), &view);
    countLabel->setObjectName(Name(IDC_PLEAT_COUNT_LABEL));
    auto* count = new QLineEdit(&view);
    count->setObjectName(Name(IDC_PLEAT_COUNT));
    form->addRow(countLabel, count);
    // The count, the one length, the fold-over check and the line choice all report through
    // OnOptionChanged, which isn't told what changed. The dialog therefore has to read the
    // controls again on each call.
    OnEdited(count, [&dlg] { dlg.OnOptionChanged(); });
    // The one length and its per-size button in the box "褶长", which the
    // dialog hides with them.
    QVBoxLayout* lengthBox = AddGroup(left, view, IDS_PLEAT_LENGTH);
    // The box carries the label's id, so hiding that control takes the caption, the length and the
    // button inside it along.
    lengthBox->parentWidget()->setObjectName(Name(IDC_PLEAT_LENGTH_LABEL));
    auto* length = new CLengthEdit(&view);
    length->setObjectName(Name(IDC_PLEAT_LENGTH));
    lengthBox->addWidget(length);
    OnEdited(length, [&dlg] { dlg.OnOptionChanged(); });
    auto* perSize = new QPushButton(LoadResQString(IDS_PLEAT_VIEW_LENGTHS), &view);
    perSize->setObjectName(Name(IDC_PLEAT_LENGTHS));
    lengthBox->addWidget(perSize);
    QObject::connect(perSize, &QPushButton::clicked, &view, [&dlg] { dlg.OnLengthsPerSize(); });
    AddCheck(left, view, IDC_PLEAT_ALL_GROUPS, IDS_PLEAT_VIEW_ALL_GROUPS);
    // Each tuple pairs a button's id and text with its handler. The entries must have the same
    // types for the list to compile, so both handlers need the same signature and class.
    for (auto [id, text, handler] : {std::tuple{IDC_PLEAT_NOTCH, IDS_PLEAT_VIEW_NOTCH, &CPleatDlg::OnNotchAttr},
                                     std::tuple{IDC_PLEAT_SLASH, IDS_PLEAT_VIEW_SLASH, &CPleatDlg::OnSlashAttr}}) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
        left->addWidget(button);
        // The stored member pointer is called on the dialog when the button is pressed. It is
        // copied by an init-capture, as a structured binding can't be captured by name before
        // C++20.
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, handler = handler] { (dlg.*handler)(); });
    }
    left->addStretch();
    // Works as in BuildPleatLengthsView: the dialog's grid is hosted later, and from then on
    // m_fnGridChanged brings its widget up to date.
    QWidget* place = MakeGridPlace(&view, Name(IDC_PLEAT_GRID_PLACE), Name(IDC_PLEAT_GRID), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(260, 200);
    auto* right = new QVBoxLayout;
    // Only the right column and the grid in it have a stretch, so the grid takes the width and
    // height won by enlarging the window while the choices on the left keep theirs.
    row->addLayout(right, 1);
    right->addWidget(place, 1);
    // The grading of the grid's current column, and its grade-step view.
    auto* grading = new QHBoxLayout;
    // The buttons' work is the dialog's: they pass on the click, and the changed grid comes back
    // on screen through m_fnGridChanged.
    right->addLayout(grading);
    for (auto [id, text, handler] : {std::tuple{IDC_PLEAT_EQUAL_SIZES, IDS_NPOS_EQUAL_SIZES, &CPleatDlg::OnEqualSizes},
                                     std::tuple{IDC_PLEAT_EVEN_GRADE, IDS_NPOS_EVEN_GRADE, &CPleatDlg::OnEvenGrade}}) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
        grading->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, handler = handler] { (dlg.*handler)(); });
    }
    QObject::connect(AddCheck(grading, view, IDC_PLEAT_GRADE_STEPS, IDS_NPOS_GRADE_STEPS), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnGradeSteps(); });
    grading->addStretch();
    AddButtons(layout, view, dlg);
    // Its first size, its top-left corner at the cursor.
    PlaceDialog(view, {CDialogPlacement::CornerAtCursor});
}

// The tapered dart dialog: the per-size grid with its grading buttons on the
// left, the processing and overlap choices and the attribute buttons on the
// right; every grid edit goes to the dialog at once, which repaints the dart.
void BuildTaperedDartView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CTaperedDartDlg&>(dialog);
    using D = CTaperedDartDlg;
    view.setWindowTitle(LoadResQString(IDS_TDART_CAPTION));
    view.setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(&view);
    auto* row = new QHBoxLayout;
    layout->addLayout(row, 1);
    // At the left the dart with the measures the grid's columns name.
    auto* legend = new QVBoxLayout;
    row->addLayout(legend);
    legend->addWidget(PictureLabel(view, IDB_TAPERED_DART));
    // The stretch keeps the picture at the top when the window grows taller than it.
    legend->addStretch();
    auto* left = new QVBoxLayout;
    row->addLayout(left, 1);
    // The place is filled when the dialog hosts its grid. The callback then sets the dialog's
    // change hook to that grid's widget, which makes values written by the grading buttons below
    // visible.
    QWidget* place = MakeGridPlace(&view, Name(IDC_TDART_GRID_PLACE), Name(IDC_TDART_GRID), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(300, 160);
    left->addWidget(place, 1);
    auto* grading = new QHBoxLayout;
    left->addLayout(grading);
    for (auto [id, text, handler] : {std::tuple{IDC_TDART_EQUAL_SIZES, IDS_NPOS_EQUAL_SIZES, &D::OnEqualSizes},
                                     std::tuple{IDC_TDART_EVEN_GRADE, IDS_NPOS_EVEN_GRADE, &D::OnEvenGrade}}) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
        grading->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, handler = handler] { (dlg.*handler)(); });
    }
    QObject::connect(AddCheck(grading, view, IDC_TDART_GRADE_STEPS, IDS_NPOS_GRADE_STEPS), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnGradeSteps(); });
    // This check has no handler of its own in the dialog. UpdateData(TRUE) copies the state of the
    // controls into the dialog's members, so the new choice is there for whatever the dialog does
    // next.
    QObject::connect(AddCheck(grading, view, IDC_TDART_ALL_GROUPS, IDS_NPOS_ALL_GROUPS), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.UpdateData(TRUE); });
    grading->addStretch();
    auto* right = new QVBoxLayout;
    row->addLayout(right);
    // Shared by the two radio groups below, whose choices likewise need no more than to be read
    // into the dialog. The groups receive copies, each holding the reference to the dialog.
    auto exchange = [&dlg] { dlg.UpdateData(TRUE); };
    // AddRadioGroup returns the inner layout, so the way to the group box is its parent widget.
    // The name on the box lets the dialog reach the whole group under one id; the overlap group is
    // treated the same way.
    AddRadioGroup(right, view, IDS_TDART_PROCESS,
                  {{IDC_TDART_PROCESS_DRILL, IDS_TDART_DRILL_NOTCH}, {IDC_TDART_PROCESS_NONE, IDS_TDART_NONE},
                   {IDC_TDART_PROCESS_CUT, IDS_TDART_CUT}},
                  exchange)
        ->parentWidget()
        ->setObjectName(Name(IDC_TDART_PROCESS_GROUP));
    AddRadioGroup(right, view, IDS_TDART_OVERLAP,
                  {{IDC_TDART_OVERLAP_NONE, IDS_TDART_NONE}, {IDC_TDART_OVERLAP_CW, IDS_TDART_CLOCKWISE},
                   {IDC_TDART_OVERLAP_CCW, IDS_TDART_ANTICLOCKWISE}},
                  exchange)
        ->parentWidget()
        ->setObjectName(Name(IDC_TDART_OVERLAP_GROUP));
    // The drill and notch buttons differ only in id, text and handler. They sit in the right
    // column under the choices they belong to, and the stretch after them keeps the column at the
    // top.
    for (auto [id, text, handler] : {std::tuple{IDC_TDART_DRILL, IDS_VDART_DRILL_ATTR, &D::OnDrillAttributes},
                                     std::tuple{IDC_TDART_NOTCH, IDS_TDART_NOTCH_ATTR, &D::OnNotchAttributes}}) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
        right->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, handler = handler] { (dlg.*handler)(); });
    }
    right->addStretch();
    AddButtons(layout, view, dlg);
    // Grown to show the whole grid with a margin, centred on the cursor; it
    // never shrinks below the size it had before it grew.
    view.installEventFilter(new CFirstSizeKeeper(&view));
    PlaceDialog(view, {CDialogPlacement::CentredOnCursor, true, true, 25});
}

// The slash lines dialog: the check above the count and the two lengths;
// the check enables them.
void BuildSlashAttrView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSlashAttrDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_SLASH_CAPTION));
    auto* use = new QCheckBox(LoadResQString(IDS_SLASH_USE), &view);
    use->setObjectName(Name(IDC_SLASH_USE));
    // Added without a label, the check takes the full width of the form and stands above the three
    // fields it governs.
    form->addRow(use);
    // OnUseChanged is the one handler in this view. The count, start and interval report nothing
    // while they are typed.
    QObject::connect(use, &QCheckBox::clicked, &view, [&dlg] { dlg.OnUseChanged(); });
    AddEdit<QLineEdit>(form, view, IDC_SLASH_COUNT, LoadResQString(IDS_SLASH_COUNT));
    AddEdit<CLengthEdit>(form, view, IDC_SLASH_START, LoadResQString(IDS_SLASH_START));
    AddEdit<CLengthEdit>(form, view, IDC_SLASH_INTERVAL, LoadResQString(IDS_SLASH_INTERVAL));
    AddButtons(layout, view, dialog);
}

// A grid's place as wide as the grid's columns (titles as long as the
// language makes them), with room for the bar more lines bring; never
// narrower than `least`.
void FitPlaceToGridWidth(CGridWidget* widget, int least) {
    // The place is the widget's parent, so this can only work once the grid has been hosted.
    // Without a parent there is nothing to size and the call does nothing.
    QWidget* place = widget->parentWidget();
    if (!place) return;
    // The bar's width is added even while no bar shows, so lines added later don't cover the last
    // column. With least at 190, columns ending at 150 and a bar of 17 need 167 and the place
    // stays at 190; columns ending at 240 need 257 and widen it.
    const int columns = widget->GetGrid()->GetContentRight() + widget->GetVerticalBar()->sizeHint().width();
    // setFixedWidth sets the least and the greatest width together and leaves the height alone, so
    // the place keeps the height it was given before.
    place->setFixedWidth(std::max(least, columns));
}

// The fabric grid's place (2063): every grid the dialog makes comes into it
// as window 201, its drop-down list offering the dialog's names.
QWidget* AddFabricGridPlace(QVBoxLayout* layout, QDialog& view, CPatternInfoDlg& dlg) {
    layout->addWidget(new QLabel(LoadResQString(IDS_PIECE_INFO_COPIES_OF_PIECE), &view));
    QWidget* place = MakeGridPlace(&view, Name(IDC_PIECE_FABRICS), Name(IDC_PIECE_FABRIC_GRID), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) {
                                       // Runs for each grid that is hosted. The list is emptied
                                       // and filled again from what m_OfferedNames holds at that
                                       // moment, then the width is fitted, as a new grid may have
                                       // other columns.
                                       widget->ResetListItems();
                                       for (const std::string& name : dlg.m_OfferedNames) widget->AddListString(name);
                                       FitPlaceToGridWidth(widget, kFabricGridPlaceSize.width());
                                   });
    // The size before a grid arrives. It has to be set before hosting, because setting it
    // afterwards would undo the width that the callback has fitted.
    place->setFixedSize(kFabricGridPlaceSize);
    layout->addWidget(place);
    return place;
}

// After a refused OK or Apply the grid shows the fabric line named twice
// with its name open for editing.
// It runs once the dialog has handled the click.
void SyncFabricGrid(QWidget& view) {
    // A zero timer queues the work behind the click now being handled. The grid is looked up only
    // when the timer fires, since the dialog may have replaced it by then; without a grid nothing
    // happens. With the view as context the call is dropped if an accepted OK has already
    // destroyed the window.
    QTimer::singleShot(0, &view, [&view] {
        if (auto* grid = view.findChild<CGridWidget*>(Name(IDC_PIECE_FABRIC_GRID))) grid->SyncWithModel();
    });
}

// A dictionary button that hands its click to the dialog.
QPushButton* AddPieceDictionaryButton(QBoxLayout* row, QDialog& view, CPatternInfoDlg& dlg, int id) {
    auto* button = new QPushButton(&view);
    button->setObjectName(Name(id));
    SetPictureButton(button, IDB_DICTIONARY_UP, IDB_DICTIONARY_DOWN);
    // A push button in a dialog is an auto-default button unless told otherwise. Left so, it would
    // take Enter from the window's default button whenever it had the focus.
    button->setAutoDefault(false);
    // The click travels as a command with the button's id, so the dialog can serve both dictionary
    // buttons from one place and tell them apart by that id.
    QObject::connect(button, &QPushButton::clicked, &view, [&dlg, id] { dlg.OnCommand(static_cast<UINT>(id)); });
    row->addWidget(button);
    return button;
}

void BuildPieceInfoView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CPatternInfoDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_PIECE_INFO_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    // The fields are the part this dialog shares with the piece data window. The caller owns the
    // layout and adds its own buttons below them.
    BuildPieceFieldsView(view, dlg, layout);
    AddButtons(layout, view, dlg);
    // The OK button is made inside AddButtons, so it has to be looked up after that call. This is
    // a second reaction to the click, beside whatever handles OK itself; the grid update is
    // queued, so it doesn't matter which of them is called first.
    QObject::connect(view.findChild<QPushButton*>(Name(IDOK)), &QPushButton::clicked, &view,
                     [&view] { SyncFabricGrid(view); });
}

// Calls back on a mouse press in a window or any of its controls.
class CPressWatcher : public QObject {
public:
    // The watcher is a child of the window, so it is destroyed with it, and Qt then drops it from
    // the application's filters by itself.
    CPressWatcher(QWidget* window, std::function<void()> pressed)
        : QObject(window), m_pWindow(window), m_fnPressed(std::move(pressed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // When installed on the application, the filter also sees events sent to objects that
        // aren't widgets, such as the native window object that receives a press first. The test
        // skips those and makes the cast below valid.
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // isAncestorOf doesn't look past a window's border, so a press in a separate window,
            // such as the opened list of a combo box, isn't reported. A press that a control
            // ignores goes on to its parent and is seen again there, so the callback can run more
            // than once for one click.
            if (widget == m_pWindow || m_pWindow->isAncestorOf(widget)) m_fnPressed();
        }
        // The press is only noted and never held back, so the control under the mouse still gets
        // it.
        return false;
    }

private:
    QWidget* m_pWindow;
    std::function<void()> m_fnPressed;
};

constexpr UINT IDS_PIECE_DATA_CAPTION = 47200;  // "纸样资料"
constexpr UINT IDS_PIECE_DATA_SIZES = 48400;
constexpr UINT IDS_PIECE_DATA_SIZE = 20148;
constexpr UINT IDS_PIECE_DATA_GROSS = 48401;
constexpr UINT IDS_PIECE_DATA_PERIMETER = 48402;
constexpr UINT IDS_PIECE_DATA_AREA = 48403;
constexpr UINT IDS_PIECE_DATA_APPLY = 48404;
constexpr UINT IDS_PIECE_DATA_CLOSE = 48405;

// The piece data window: the piece fields and the fabric grid, the buttons
// "..." (2464), Apply (the default button) and Close, then the size data
// (size, gross, perimeter, area). The controls sit on a page of their full
// size; the window shows its upper part down to a mark (2066) or all of it
// down to the other (2067), as the dialog sizes it. A tool window of the
// frame, so a click in the piece list leaves it in front.
void BuildPieceDataView(QDialog& view, CDialog& dialog) {
    // The order in this builder matters. The window is first attached to the frame, then the page
    // is filled from top to bottom, with the marks laid between its parts, and only at the end is
    // the page measured and frozen at its full size.
    auto& dlg = static_cast<CPatternDataDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_PIECE_DATA_CAPTION));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // The main window is recognised by its class name. If no top-level widget qualifies, the
        // view keeps the parent and flags it came with. The search stops at the first match.
        if (top != &view && top->inherits("QMainWindow")) {
            // The flags have to go in together with the parent: the setParent without flags clears
            // the window type, and the view would become a plain child inside the main window.
            view.setParent(top, view.windowFlags() | Qt::Tool);
            break;
        }
    }
    // A press anywhere in the window, whichever control takes it.
    auto* presses = new CPressWatcher(&view, [&dlg] { dlg.OnWindowPressed(); });
    // The filter goes on the application because one on the view would see just the events sent to
    // the view itself, not those that its controls receive.
    qApp->installEventFilter(presses);
    auto* page = new QWidget(&view);
    // The layout belongs to the page and not to the view. Controls made below with the view as
    // parent are moved under the page as soon as they are added to this layout, while lookups by
    // name from the view still find them.
    auto* layout = new QVBoxLayout(page);
    BuildPieceFieldsView(view, dlg, layout);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* more = new QPushButton(QStringLiteral("..."), &view);
    more->setObjectName(Name(IDC_PIECE_DATA_MORE));
    more->setAutoDefault(false);
    // The dialog decides between the short and the full form; the button only asks for the switch.
    // Its auto-default is off so that Enter remains with Apply.
    QObject::connect(more, &QPushButton::clicked, &view, [&dlg] { dlg.OnMoreOrLess(); });
    buttons->addWidget(more);
    buttons->addStretch(1);
    auto* apply = new QPushButton(LoadResQString(IDS_PIECE_DATA_APPLY), &view);
    apply->setObjectName(Name(IDC_PIECE_DATA_APPLY));
    apply->setDefault(true);
    // OnApply runs first, and the grid update is queued after it, so a line the dialog refuses is
    // shown as the dialog left it.
    QObject::connect(apply, &QPushButton::clicked, &view, [&view, &dlg] {
        dlg.OnApply();
        SyncFabricGrid(view);
    });
    buttons->addWidget(apply);
    auto* close = new QPushButton(LoadResQString(IDS_PIECE_DATA_CLOSE), &view);
    // Close carries the standard cancel id. No click handler is connected to it in this builder.
    close->setObjectName(Name(IDCANCEL));
    close->setAutoDefault(false);
    buttons->addWidget(close);
    // A mark is an empty widget of no height whose only use is its position. The layout moves it
    // along with the controls above it, so the dialog can read from it where a part ends without
    // knowing the height of any control.
    const auto addMark = [&view, layout](int id) {
        auto* mark = new QWidget(&view);
        mark->setObjectName(Name(id));
        mark->setFixedHeight(0);
        layout->addWidget(mark);
    };
    // Set after the row of buttons and before the size data, so the short window still shows the
    // three buttons.
    addMark(IDC_PIECE_DATA_COMPACT_END);
    // The compact window ends clear of the size data's frame.
    layout->addSpacing(2 * kPieceDataMarkGap);

    auto* sizeData = new QGroupBox(LoadResQString(IDS_PIECE_DATA_SIZES), &view);
    auto* grid = new QGridLayout(sizeData);
    grid->addWidget(new QLabel(LoadResQString(IDS_PIECE_DATA_SIZE), sizeData), 0, 0);
    // The box displays the dialog's own m_SizeCombo, which therefore has to live as long as this
    // widget.
    auto* size = new CQtOwnerDrawCombo(dlg.m_SizeCombo, sizeData);
    size->setObjectName(Name(IDC_PIECE_DATA_SIZE));
    grid->addWidget(size, 0, 1);
    auto* gross = new QCheckBox(LoadResQString(IDS_PIECE_DATA_GROSS), sizeData);
    gross->setObjectName(Name(IDC_PIECE_DATA_GROSS));
    grid->addWidget(gross, 0, 2, 1, 2);
    const struct {
        UINT text;
        int edit, unit;
    } values[] = {{IDS_PIECE_DATA_PERIMETER, IDC_PIECE_DATA_PERIMETER, IDC_PIECE_DATA_LENGTH_UNIT},
                  {IDS_PIECE_DATA_AREA, IDC_PIECE_DATA_AREA, IDC_PIECE_DATA_AREA_UNIT}};
    // Perimeter and area go into rows 1 and 2, below the size. Each value spans columns 1 and 2
    // and leaves column 3 for its unit, which the dialog fills in through the label's id.
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(new QLabel(LoadResQString(values[i].text), sizeData), i + 1, 0);
        auto* edit = new QLineEdit(sizeData);
        edit->setObjectName(Name(values[i].edit));
        edit->setMaxLength(30);
        // Read-only and not disabled, so the user can still select and copy the figure. The length
        // limit set above also cuts text that the program puts in.
        edit->setReadOnly(true);
        grid->addWidget(edit, i + 1, 1, 1, 2);
        auto* unit = new QLabel(sizeData);
        unit->setObjectName(Name(values[i].unit));
        grid->addWidget(unit, i + 1, 3);
    }
    layout->addWidget(sizeData);
    addMark(IDC_PIECE_DATA_FULL_END);
    // activated is emitted only when the user picks an entry, so filling the list or setting its
    // index from code doesn't trigger a recalculation.
    QObject::connect(size, &QComboBox::activated, &view, [&dlg] { dlg.OnSizeOrGrossChange(); });
    QObject::connect(gross, &QCheckBox::clicked, &view, [&dlg] { dlg.OnSizeOrGrossChange(); });

    // The page keeps its full size; the window, without a layout of its own,
    // shows as much of it as the dialog makes room for.
    page->setFixedSize(page->sizeHint());
    // Places the controls at once. Otherwise the layout would wait until the window is shown, and
    // the marks would have no useful positions when the dialog first reads them.
    layout->activate();
    // The window starts at the full size of the page; the short form comes about when the dialog
    // reduces the height to the first mark.
    view.resize(page->size());
}

// The V-dart dialog: the picture and the leg choice on the left, the grid of
// W and D per size with the grading buttons and checks below it in the
// middle, the handling, overlap, raise and attribute buttons on the right.
// The window may grow (the grid with it), never shrink below its first size.
void BuildVDartView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CVDartDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_VDART_CAPTION));
    view.setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(&view);
    auto* row = new QHBoxLayout;
    layout->addLayout(row, 1);
    auto* left = new QVBoxLayout;
    row->addLayout(left);
    auto* legend = new QLabel(&view);
    legend->setPixmap(VDartPicture(810));
    left->addWidget(legend);
    auto* legs = new QGroupBox(&view);
    // The box has no caption, but its id lets the dialog treat the leg choice as one control.
    legs->setObjectName(Name(IDC_VDART_LEG_GROUP));
    auto* legColumn = new QHBoxLayout(legs);
    // The radios carry no text: each picture beside its radio shows the leg.
    auto* radios = new QVBoxLayout;
    auto* pictures = new QVBoxLayout;
    legColumn->addLayout(radios);
    legColumn->addLayout(pictures);
    // Listed in the same order as the pictures below: centre, first, second. Radios and pictures
    // stand in two separate columns, so a change of order in one list must be made in the other
    // too or the pictures will explain the wrong legs.
    for (QRadioButton* radio :
         AddKindRadios(radios, view, {{IDC_VDART_LEG_CENTRE, 0}, {IDC_VDART_LEG_FIRST, 0}, {IDC_VDART_LEG_SECOND, 0}})) {
        radio->setText(QString());
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnLegMode(); });
    }
    for (auto [pictureId, picture] : {std::pair{IDC_VDART_LEG_CENTRE_PICTURE, 807},
                                      std::pair{IDC_VDART_LEG_FIRST_PICTURE, 806},
                                      std::pair{IDC_VDART_LEG_SECOND_PICTURE, 808}}) {
        auto* image = new QLabel(&view);
        // The pictures have ids of their own, apart from the radios', so the dialog can reach them
        // separately.
        image->setObjectName(Name(pictureId));
        image->setPixmap(VDartPicture(picture));
        pictures->addWidget(image);
    }
    left->addWidget(legs);
    left->addStretch();
    auto* middle = new QVBoxLayout;
    row->addLayout(middle, 1);
    QWidget* place = MakeGridPlace(
        &view, Name(IDC_VDART_GRID_PLACE), Name(IDC_VDART_GRID), &dlg.m_fnHostGrid, [&dlg, &view](CGridWidget* widget) {
            // The hook keeps its own state: it brings the widget up to date on each call but
            // enlarges the window only on the first. The flag belongs to this closure, so hosting
            // another grid installs a new hook that fits once more. It refers to the widget and to
            // the view and mustn't be called after either is gone.
            dlg.m_fnGridChanged = [widget, &view, fitted = false]() mutable {
                widget->SyncWithModel();
                if (fitted) return;
                fitted = true;
                // The dialog opens large enough for the whole grid, and never gets smaller.
                const CGridWnd* grid = widget->GetGrid();
                QWidget* into = widget->parentWidget();
                // expandedTo takes the larger of each side, so the least size can only rise. A
                // place of 200 by 150 with contents ending at 310 and 120 becomes 335 by 150,
                // since 120 plus 25 is still under 150.
                into->setMinimumSize(into->minimumSize().expandedTo(
                    QSize(grid->GetContentRight() + 25, grid->GetContentBottom() + 25)));
                // This has to follow the change to the place, because the layout's size hint
                // includes the place's new minimum. Raising the window's minimum also makes Qt
                // enlarge a window that is smaller.
                view.setMinimumSize(view.minimumSize().expandedTo(view.layout()->sizeHint()));
            };
        });
    place->setMinimumSize(200, 150);
    middle->addWidget(place, 1);
    auto* grading = new QGridLayout;
    middle->addLayout(grading);
    // The last value of each tuple is the grid row, which puts the two buttons one above the other
    // with the two checks beside them in column 1.
    for (auto [id, text, handler, line] :
         {std::tuple{IDC_VDART_EQUAL_SIZES, IDS_VDART_EQUAL_SIZES, &CVDartDlg::OnEqualSizes, 0},
          std::tuple{IDC_VDART_EVEN_GRADE, IDS_VDART_EVEN_GRADE, &CVDartDlg::OnEvenGrade, 1}}) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
        // Keeps Enter with the dialog's default button.
        button->setAutoDefault(false);
        // The grid's editor stays open while the button is pressed.
        button->setFocusPolicy(Qt::NoFocus);
        grading->addWidget(button, line, 0);
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, handler = handler] { (dlg.*handler)(); });
    }
    auto* steps = new QCheckBox(LoadResQString(IDS_VDART_GRADE_STEPS), &view);
    steps->setObjectName(Name(IDC_VDART_GRADE_STEPS));
    grading->addWidget(steps, 0, 1);
    QObject::connect(steps, &QCheckBox::clicked, &view, [&dlg] { dlg.OnGradeSteps(); });
    auto* allGroups = new QCheckBox(LoadResQString(IDS_VDART_ALL_GROUPS), &view);
    allGroups->setObjectName(Name(IDC_VDART_ALL_GROUPS));
    grading->addWidget(allGroups, 1, 1);
    QObject::connect(allGroups, &QCheckBox::clicked, &view, [&dlg] { dlg.OnOptionClicked(); });
    auto* right = new QVBoxLayout;
    row->addLayout(right);
    // The handling and overlap choices, the raise check and the all-groups check share
    // OnOptionClicked, so the dialog reads the options again as a whole and isn't told which one
    // was clicked.
    AddDartHandlingGroups(right, view, [&dlg] { dlg.OnOptionClicked(); });
    QObject::connect(AddCheck(right, view, IDC_VDART_RAISE, IDS_VDART_RAISE), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnOptionClicked(); });
    AddDartAttributeButtons(right, view, [&dlg] { dlg.OnDrillAttributes(); }, [&dlg] { dlg.OnNotchAttributes(); });
    right->addStretch();
    // The buttons go to the foot of the right column and not under the whole window, where the
    // other grid dialogs have them. The stretch before them pushes them down.
    AddButtons(right, view, dlg);
    // Never smaller than it opens; the dialog grows with the grid it shows.
    const QSize first = layout->sizeHint().expandedTo(QSize(520, 260));
    view.setMinimumSize(first);
    view.resize(first);
    view.installEventFilter(new CFirstSizeKeeper(&view));
    PlaceDialog(view, {CDialogPlacement::CentredOnCursor});
}

// The dart drill-hole dialog: the operation radios (none may be chosen), the
// three punch distances and the radius.
void BuildDartDrillView(QDialog& view, CDialog& dialog) {
    // The dialog isn't cast, as no control in this view reports to it; the fields are tied to the
    // dialog by their names alone.
    view.setWindowTitle(LoadResQString(IDS_VDART_DRILL_ATTR));
    auto* layout = new QVBoxLayout(&view);
    QVBoxLayout* operation = AddGroup(layout, view, IDS_DATTR_OPERATION);
    // The buttons come back in the order listed, and the loop below uses their index as the number
    // of the symbol. A radio inserted or moved in this list therefore shifts the pictures of those
    // after it.
    const std::vector<QRadioButton*> operations =
        AddKindRadios(operation, view,
                      {{IDC_DDRILL_DRILL, IDS_DATTR_DRILL}, {IDC_DDRILL_DRAW_ONLY, IDS_DATTR_DRAW_ONLY},
                       {IDC_DDRILL_M43, IDS_DATTR_M43}, {IDC_DDRILL_M44, IDS_DATTR_M44}, {IDC_DDRILL_M45, IDS_DATTR_M45}});
    // Each operation with the symbol it marks the hole with.
    for (std::size_t k = 0; k < operations.size(); ++k) {
        operations[k]->setIcon(DrillSymbolPicture(static_cast<int>(k)));
        operations[k]->setIconSize(QSize(24, 24));
    }
    auto* distances = new QGroupBox(LoadResQString(IDS_DDRILL_DISTANCES), &view);
    auto* form = new QFormLayout(distances);
    layout->addWidget(distances);
    // The target form is a parameter because the distances go into the form inside the box, while
    // the radius has a form of its own below it.
    auto add = [&](QFormLayout* into, int id, UINT label) {
        auto* edit = new CLengthEdit(&view);
        edit->setObjectName(Name(id));
        into->addRow(LoadResQString(label), edit);
    };
    add(form, IDC_DDRILL_TIP, IDS_DDRILL_TIP);
    add(form, IDC_DDRILL_SIDE, IDS_DDRILL_SIDE);
    add(form, IDC_DDRILL_BASE, IDS_DDRILL_BASE);
    auto* below = new QFormLayout;
    layout->addLayout(below);
    add(below, IDC_DDRILL_RADIUS, IDS_DATTR_RADIUS);
    AddButtons(layout, view, dialog);
}

}  // namespace
}  // namespace dialogviews

void BuildPieceFieldsView(QDialog& view, CPatternInfoDlg& dlg, QVBoxLayout* layout) {
    using namespace dialogviews;
    // Both the piece dialog and the piece data window call this with a layout of their own. In the
    // data window that layout belongs to an inner page, so the controls made with the view as
    // parent end up under that page. No default button is set here; that is left to the caller.
    auto* form = new QFormLayout;
    layout->addLayout(form);
    for (auto [id, text, dictionary] :
         {std::tuple{IDC_PIECE_NAME, IDS_PIECE_INFO_NAME, IDC_PIECE_NAME_DICT},
          std::tuple{IDC_PIECE_DESCRIPTION, IDS_PIECE_INFO_DESCRIPTION, IDC_PIECE_DESCRIPTION_DICT}}) {
        // The name box helps typing a name its dictionary holds.
        QComboBox* combo = id == IDC_PIECE_NAME ? new CQtDictComboBox(&view) : new QComboBox(&view);
        combo->setObjectName(Name(id));
        // The user may type a text that isn't in the list. The insert policy on the next line
        // keeps Qt from adding such a text to the list when Enter is pressed.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        auto* row = new QHBoxLayout;
        row->addWidget(combo, 1);
        // The dictionary button stands at the end of the row and sends its own id, so the dialog
        // knows whether the name or the description is to be filled.
        AddPieceDictionaryButton(row, view, dlg, dictionary);
        form->addRow(LoadResQString(text), row);
    }
    // The limits of the code, the cut loss and the tilt come from named constants. They bound the
    // number of characters, not the value: a text within the limit can still be out of range.
    AddEdit<QLineEdit>(form, view, IDC_PIECE_CODE, LoadResQString(IDS_PIECE_INFO_CODE))->setMaxLength(kPieceCodeChars);
    AddEdit<CLengthEdit>(form, view, IDC_PIECE_CUT_LOSS, LoadResQString(IDS_PIECE_INFO_CUT_LOSS))
        ->setMaxLength(kPieceCutLossChars);
    // Built by hand and not through AddEdit, because the degree text has to follow the edit in the
    // same row.
    auto* tilt = new QLineEdit(&view);
    tilt->setObjectName(Name(IDC_PIECE_TILT));
    tilt->setMaxLength(kPieceTiltChars);
    auto* tiltRow = new QHBoxLayout;
    tiltRow->addWidget(tilt);
    tiltRow->addWidget(new QLabel(LoadResQString(IDS_TOOL_DLG_DEGREES), &view));
    form->addRow(LoadResQString(IDS_PIECE_INFO_TILT), tiltRow);

    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);
    // The radios are put into the layout that AddGroup returns, so the four grain directions stand
    // in a box of their own beside the fold and the positioning.
    AddKindRadios(AddGroup(groups, view, IDS_PIECE_INFO_GRAIN), view,
                  {{IDC_PIECE_GRAIN_ONE_WAY, IDS_PIECE_INFO_ONE_WAY},
                   {IDC_PIECE_GRAIN_TWO_WAY, IDS_PIECE_INFO_TWO_WAY},
                   {IDC_PIECE_GRAIN_FOUR_WAY, IDS_PIECE_INFO_FOUR_WAY},
                   {IDC_PIECE_GRAIN_ANY, IDS_PIECE_INFO_ANY}});
    // The two fold directions are checks and not radios, so a piece can have neither, one or both.
    QVBoxLayout* fold = AddGroup(groups, view, IDS_PIECE_INFO_FOLD);
    AddCheck(fold, view, IDC_PIECE_FOLD_UP_DOWN, IDS_PIECE_INFO_UP_DOWN);
    AddCheck(fold, view, IDC_PIECE_FOLD_LEFT_RIGHT, IDS_PIECE_INFO_LEFT_RIGHT);
    QVBoxLayout* positioning = AddGroup(groups, view, IDS_PIECE_INFO_POSITIONING);
    AddKindRadios(positioning, view,
                  {{IDC_PIECE_POSITION_NONE, IDS_PIECE_INFO_UNDEFINED},
                   {IDC_PIECE_POSITION_LEFT, IDS_PIECE_INFO_LEFT},
                   {IDC_PIECE_POSITION_RIGHT, IDS_PIECE_INFO_RIGHT}});
    // The pair check shares the box with the positioning radios but is independent of them. Its
    // text is the one used for the left-right fold; the control ids keep the two apart.
    AddCheck(positioning, view, IDC_PIECE_POSITION_PAIR, IDS_PIECE_INFO_LEFT_RIGHT);
    auto* flipRow = new QVBoxLayout;
    layout->addLayout(flipRow);
    AddCheck(flipRow, view, IDC_PIECE_ALLOW_FLIP, IDS_PIECE_INFO_FLIP);
    // The fabric place comes last, so whatever the caller adds to the layout stands below it.
    AddFabricGridPlace(layout, view, dlg);
}

void RegisterToolDialogViews() {
    using namespace dialogviews;
    // Registers the views of this file and calls the registration of each tool family, so that one
    // call makes them all known.
    RegisterCuttingDialogViews();
    RegisterDetailDialogViews();
    // The builder needs a caption besides the view and the dialog, and the lambda supplies it. The
    // text is loaded each time the view is built, not at registration.
    CQtDialogRunner::RegisterView(IDD_MOVE_AMOUNT, [](QDialog& v, CDialog& d) {
        BuildMoveAmountView(v, d, LoadResQString(IDS_TOOL_DLG_MOVE_AMOUNT));
    });
    // Caption and builder are those of IDD_MOVE_AMOUNT; the inner check appears because the
    // builder asks the dialog for its id. For the same reason the two offset dialogs below can
    // share a caption and still get different pictures.
    CQtDialogRunner::RegisterView(IDD_MOVE_AMOUNT_EX, [](QDialog& v, CDialog& d) {
        BuildMoveAmountView(v, d, LoadResQString(IDS_TOOL_DLG_MOVE_AMOUNT));
    });
    CQtDialogRunner::RegisterView(IDD_OFFSET, [](QDialog& v, CDialog& d) {
        BuildMoveAmountView(v, d, LoadResQString(IDS_TOOL_DLG_OFFSET));
    });
    CQtDialogRunner::RegisterView(IDD_OFFSET_POINT, [](QDialog& v, CDialog& d) {
        BuildMoveAmountView(v, d, LoadResQString(IDS_TOOL_DLG_OFFSET));
    });
    // The length and angle dialog is the move amount builder once more, this time without the X
    // and Y fields.
    CQtDialogRunner::RegisterView(IDD_LENGTH_ANGLE, [](QDialog& v, CDialog& d) {
        BuildMoveAmountView(v, d, LoadResQString(IDS_TOOL_DLG_LENGTH_ANGLE));
    });
    CQtDialogRunner::RegisterView(IDD_LENGTH, BuildLengthView);
    // Each builder casts its dialog without a check, so an id has to stay with the builder written
    // for its class. The plain length and the dart width look alike on screen but expect different
    // classes.
    CQtDialogRunner::RegisterView(IDD_DART_WIDTH_PREVIEW, BuildDartWidthView);
    CQtDialogRunner::RegisterView(IDD_PARALLEL_ADJUST, BuildParallelAdjustView);
    CQtDialogRunner::RegisterView(IDD_PARALLEL_MOVE, BuildParallelMoveView);
    CQtDialogRunner::RegisterView(IDD_PLEAT_LENGTHS, BuildPleatLengthsView);
    CQtDialogRunner::RegisterView(IDD_PLEAT, BuildPleatView);
    CQtDialogRunner::RegisterView(IDD_TAPERED_DART, BuildTaperedDartView);
    CQtDialogRunner::RegisterView(IDD_VDART, BuildVDartView);
    CQtDialogRunner::RegisterView(IDD_DART_DRILL, BuildDartDrillView);
    CQtDialogRunner::RegisterView(IDD_SLASH_ATTR, BuildSlashAttrView);
    CQtDialogRunner::RegisterView(IDD_POINT_POSITION, BuildPointPositionView);
    // Passing true adds the kind radios and the grading check to the form that
    // BuildPointPositionView shows without them.
    CQtDialogRunner::RegisterView(IDD_ADD_POINT_ON_LINE, [](QDialog& v, CDialog& d) {
        BuildPointPositionForm(v, d, LoadResQString(IDS_ADD_POINT_ON_LINE_CAPTION), true);
    });
    CQtDialogRunner::RegisterView(IDD_POINT_ATTR, BuildPointAttrView);
    CQtDialogRunner::RegisterView(IDD_POINT_KIND, BuildPointKindView);
    CQtDialogRunner::RegisterView(IDD_SELECT_PATTERN, BuildSelectPatternView);
    CQtDialogRunner::RegisterView(IDD_NOTCH, BuildNotchView);
    CQtDialogRunner::RegisterView(IDD_RECT_SIZE, [](QDialog& v, CDialog& d) {
        BuildRectSizeView(v, d, LoadResQString(IDS_TOOL_DLG_RECTANGLE));
    });
    CQtDialogRunner::RegisterView(IDD_SCALE, BuildScaleView);
    CQtDialogRunner::RegisterView(IDD_PIECE_INFO, BuildPieceInfoView);
    CQtDialogRunner::RegisterView(IDD_PIECE_DATA, BuildPieceDataView);
    CQtDialogRunner::RegisterView(IDD_CALCULATOR, BuildCalculatorView);
    CQtDialogRunner::RegisterView(IDD_STRETCH_CURVE, BuildStretchCurveView);
    RegisterEditingDialogViews();
    // Same builder as for IDD_RECT_SIZE above; the caption is given here, and the pictures follow
    // from the dialog's id.
    CQtDialogRunner::RegisterView(IDD_HV_LINE_SIZE, [](QDialog& v, CDialog& d) {
        BuildRectSizeView(v, d, LoadResQString(IDS_TOOL_DLG_HV_LINE));
    });
    RegisterCurvesDialogViews();
    RegisterDartsDialogViews();
    RegisterDraftingDialogViews();
    RegisterGradingDialogViews();
    RegisterMatchingDialogViews();
    RegisterPleatsDialogViews();
    RegisterSpreadDialogViews();
    RegisterTransformDialogViews();
}
