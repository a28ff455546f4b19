// Qt views of the point-entry dialogs.
#include "tooldialogs/ui/ToolDialogViews.h"

#include "model/ModelDocument.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtPlaceBeside.h"
#include "platform/QtResourceStrings.h"
#include "tooldialogs/curves/AngleLineDlg.h"
#include "tooldialogs/drafting/AngleMeasureDlg.h"
#include "tooldialogs/CalculatorDlg.h"
#include "tooldialogs/curves/CompassDlg.h"
#include "tooldialogs/grading/CopyGradeValueDlg.h"
#include "tooldialogs/drafting/EllipseDlg.h"
#include "tooldialogs/cutting/ErrorInfoDlg.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/curves/LineAdjustDlg.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tooldialogs/NotchDlg.h"
#include "tooldialogs/spread/OneWaySpreadDlg.h"
#include "tooldialogs/darts/InsertDartDlg.h"
#include "tooldialogs/PointAttrDlg.h"
#include "tooldialogs/drafting/ParallelLineDlg.h"
#include "tooldialogs/ParallelMoveDlg.h"
#include "tooldialogs/PatternDataDlg.h"
#include "tooldialogs/PieceInfoDlg.h"
#include "tooldialogs/RectSizeDlg.h"
#include "tooldialogs/transform/ScaleRulerDlg.h"
#include "tooldialogs/ScaleDlg.h"
#include "tooldialogs/details/LaserTemplateDlg.h"
#include "tooldialogs/transform/LocalShrinkDlg.h"
#include "tooldialogs/transform/ShrinkageDlg.h"
#include "tooldialogs/drafting/RefLineDlg.h"
#include "tooldialogs/drafting/ReverseDivisionDlg.h"
#include "tooldialogs/cutting/SeamDialogs.h"
#include "tooldialogs/SelectPatternDlg.h"
#include "tooldialogs/curves/SmoothCornerDlg.h"
#include "tooldialogs/curves/ArcCutDlg.h"
#include "tooldialogs/transform/RotateDlg.h"
#include "tooldialogs/grading/ArcGradeDlg.h"
#include "tooldialogs/curves/ArcLengthDlg.h"
#include "tooldialogs/grading/AssistPointGradeDlg.h"
#include "tooldialogs/details/NotchPositionDlg.h"
#include "tooldialogs/PleatDlg.h"
#include "tooldialogs/PleatLengthsDlg.h"
#include "tooldialogs/pleats/PleatSpreadDlg.h"
#include "tooldialogs/pleats/FlounceLengthDlg.h"
#include "tooldialogs/pleats/SpiralFlounceDlg.h"
#include "tooldialogs/TaperedDartDlg.h"
#include "tooldialogs/DrillHoleAttrDlg.h"
#include "widgets/GridWidget.h"
#include "tooldialogs/StretchCurveDlg.h"
#include "tooldialogs/spread/ArcSpreadDlgs.h"
#include "tooldialogs/grading/UnParallelDlg.h"
#include "tooldialogs/matching/AssemblingModifyDlg.h"
#include "tooldialogs/matching/SewUpDlg.h"
#include "tooldialogs/darts/RotateDartDlg.h"
#include "tooldialogs/VDartDlg.h"
#include "tooldialogs/DrillHoleAttrDlg.h"
#include "tooldialogs/ui/DetailDialogViews.h"
#include "tooldialogs/ui/DictComboView.h"
#include "tooldialogs/ui/LinePatternViews.h"
#include "tooldialogs/ui/TextDialogViews.h"
#include "widgets/CornerPictures.h"
#include "widgets/LengthEdit.h"
#include "widgets/OwnerDrawListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <utility>
#include <QHeaderView>
#include <QTableWidget>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <vector>

namespace {

std::function<CRect()> s_cursorDialogBounds;

// The views' texts.
constexpr UINT IDS_TOOL_DLG_OK = 46600;
constexpr UINT IDS_TOOL_DLG_CANCEL = 46601;
constexpr UINT IDS_SPREAD_CAPTION = 50700;
constexpr UINT IDS_SPREAD_COUNT = 50701;
constexpr UINT IDS_SPREAD_AVERAGE = 50702;
constexpr UINT IDS_SPREAD_TOTAL = 50703;
constexpr UINT IDS_SPREAD_JOINING = 50704;
constexpr UINT IDS_SPREAD_SPLIT = 50705;
constexpr UINT IDS_SPREAD_SMOOTH = 50706;
constexpr UINT IDS_SPREAD_SHAPE = 50707;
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
constexpr UINT IDS_INSERT_LINES_LENGTH = 20250;
constexpr UINT IDS_INSERT_LINES_ANGLE = 20286;
constexpr UINT IDS_INSERT_LINES_DIRECTION = 53325;
constexpr UINT IDS_INSERT_LINES_CLOCKWISE = 53326;
constexpr UINT IDS_INSERT_LINES_COUNTER = 53327;
constexpr UINT IDS_INSERT_LINES_MOVE = 53328;
constexpr UINT IDS_INSERT_LINES_JOIN = 53329;
constexpr UINT IDS_INSERT_LINES_AMOUNTS = 53330;
constexpr UINT IDS_TOOL_DLG_DEGREES = 46602;
constexpr UINT IDS_TOOL_DLG_MOVE_INNER = 46603;
constexpr UINT IDS_TOOL_DLG_LENGTH = 46604;
constexpr UINT IDS_TOOL_DLG_LENGTH_IS = 46605;
constexpr UINT IDS_DART_WIDTH_CAPTION = 53201;
constexpr UINT IDS_DART_WIDTH_IS = 53202;
constexpr UINT IDS_ARC_CUT_CAPTION = 48110;
constexpr UINT IDS_ROTATE_CAPTION = 43100;
constexpr UINT IDS_ROTATE_BY_ANGLE = 43101;
constexpr UINT IDS_ROTATE_BY_WIDTH = 43102;
constexpr UINT IDS_ARC_CUT_RADIUS = 48111;
constexpr UINT IDS_ARC_CUT_KEEP_CORNER = 48112;
constexpr UINT IDS_TOOL_DLG_POINT_POSITION = 46606;
constexpr UINT IDS_TOOL_DLG_RATIO = 46607;
constexpr UINT IDS_TOOL_DLG_OTHER_END = 46608;
constexpr UINT IDS_TOOL_DLG_MOVE_AMOUNT = 46609;
constexpr UINT IDS_TOOL_DLG_OFFSET = 46610;
constexpr UINT IDS_TOOL_DLG_LENGTH_ANGLE = 46611;
constexpr UINT IDS_TOOL_DLG_RECTANGLE = 46612;
constexpr UINT IDS_TOOL_DLG_HV_LINE = 46613;
constexpr UINT IDS_SCALE_CAPTION = 52100;
constexpr UINT IDS_SCALE_OLD_LENGTH = 52101;
constexpr UINT IDS_SCALE_NEW_LENGTH = 52102;
constexpr UINT IDS_SCALE_RATIO = 52103;
constexpr UINT IDS_SCALE_PERCENT = 52104;
constexpr UINT IDS_SCALE_SCOPE_PIECE = 52105;
constexpr UINT IDS_SCALE_SCOPE_SHOWN = 52106;
constexpr UINT IDS_SCALE_SCOPE_ALL = 52107;
constexpr UINT IDS_SHRINKAGE_SCOPE_PICKED = 52111;
constexpr UINT IDS_SHRINKAGE_SCOPE_SHOWN = 52112;
constexpr UINT IDS_SHRINKAGE_SCOPE_ALL = 52113;
constexpr UINT IDS_SHRINKAGE_FABRIC = 52114;
constexpr UINT IDS_SHRINKAGE_WEFT = 52115;
constexpr UINT IDS_SHRINKAGE_WARP = 52116;
constexpr UINT IDS_SHRINKAGE_WEFT_SCALE = 52117;
constexpr UINT IDS_SHRINKAGE_WARP_SCALE = 52118;
constexpr UINT IDS_LOCAL_SHRINK_CAPTION = 52120;
constexpr UINT IDS_LOCAL_ONE_END = 52121;
constexpr UINT IDS_LOCAL_BOTH_ENDS = 52122;
constexpr UINT IDS_LOCAL_OTHER_END = 52123;
constexpr UINT IDS_TOOL_DLG_WIDTH = 46614;
constexpr UINT IDS_TOOL_DLG_HEIGHT = 46615;
constexpr UINT IDS_TOOL_DLG_PARALLEL = 46616;
constexpr UINT IDS_TOOL_DLG_PARALLEL_DISTANCE = 46617;
constexpr UINT IDS_TOOL_DLG_PARALLEL_NUMBER = 46618;
constexpr UINT IDS_TOOL_DLG_PARALLEL_SPACING = 46619;
constexpr UINT IDS_SINGLE_COMPASS = 46881;
constexpr UINT IDS_DOUBLE_COMPASS = 46882;
constexpr UINT IDS_COMPASS_SIDE1 = 46883;
constexpr UINT IDS_COMPASS_SIDE2 = 46884;
constexpr UINT IDS_ANGLE_LINE = 46885;
constexpr UINT IDS_ANGLE_LINE_ANGLE = 46886;
constexpr UINT IDS_ANGLE_LINE_REVERSE = 46887;
constexpr UINT IDS_POINT_ATTR_CAPTION = 46640;
constexpr UINT IDS_COPY_GRADE_CAPTION = 49400;
constexpr UINT IDS_SEW_UP_CAPTION = 53900;
constexpr UINT IDS_SEW_UP_FIXED = 53901;
constexpr UINT IDS_SEW_UP_WALKING = 53902;
constexpr UINT IDS_SEW_UP_ADD_NOTCHES = 53903;
constexpr UINT IDS_SEW_UP_DOUBLE_NOTCH = 53904;
constexpr UINT IDS_SEW_UP_FLIP = 53905;
constexpr UINT IDS_SEW_UP_AUTO_SKIP = 53906;
constexpr UINT IDS_SEW_UP_RETURN = 53907;
constexpr UINT IDS_ASSEMBLING_CAPTION = 52300;
constexpr UINT IDS_ASSEMBLING_FLIP = 52301;
constexpr UINT IDS_ASSEMBLING_FIXED_LENGTH = 52302;
constexpr UINT IDS_ASSEMBLING_SHAPE = 52303;
constexpr UINT IDS_ASSEMBLING_MANUAL = 52304;
constexpr UINT IDS_ASSEMBLING_SMOOTH = 52305;
constexpr UINT IDS_PARALLEL_ADJUST_DX = 43300;
constexpr UINT IDS_PARALLEL_ADJUST_DY = 43301;
constexpr UINT IDS_UNPARALLEL_CAPTION = 42000;
constexpr UINT IDS_UNPARALLEL_MODE = 42001;
constexpr UINT IDS_UNPARALLEL_ADD = 42002;
constexpr UINT IDS_UNPARALLEL_REPLACE = 42003;
constexpr UINT IDS_UNPARALLEL_DISTANCE = 42004;
constexpr UINT IDS_UNPARALLEL_APPLY = 42005;
constexpr UINT IDS_UNPARALLEL_REDO = 42006;
constexpr UINT IDS_POINT_ATTR_GRADING = 46641;
constexpr UINT IDS_POINT_ATTR_SEGMENT_END = 46642;
constexpr UINT IDS_POINT_ATTR_CORNER = 46643;
constexpr UINT IDS_POINT_ATTR_CURVE = 46644;
constexpr UINT IDS_POINT_ATTR_ARC = 46645;
constexpr UINT IDS_POINT_ATTR_CLOSE = 46646;
constexpr UINT IDS_POINT_ATTR_APPLY = 46647;
constexpr UINT IDS_PIECE_SEAM_CAPTION = 46648;
constexpr UINT IDS_SEAM_WIDTH = 46649;
constexpr UINT IDS_SEAM_SCOPE_PIECE = 46650;
constexpr UINT IDS_SEAM_SCOPE_WORK_AREA = 46651;
constexpr UINT IDS_SEAM_SCOPE_STYLE = 46652;
constexpr UINT IDS_SEAM_RANGE_CAPTION = 46653;
constexpr UINT IDS_SEAM_START = 46654;
constexpr UINT IDS_SEAM_END = 46655;
constexpr UINT IDS_SEAM_START_WIDTH = 46656;
constexpr UINT IDS_SEAM_EXTENSION = 46657;
constexpr UINT IDS_SEAM_DIFFERENT_END = 46658;
constexpr UINT IDS_CORNER_SEAM_CAPTION = 46659;
constexpr UINT IDS_REVERSE_CAPTION = 46680;
constexpr UINT IDS_REVERSE_ONE_WAY = 46681;
constexpr UINT IDS_REVERSE_TWO_WAY = 46682;
constexpr UINT IDS_ELLIPSE_CAPTION = 46683;
constexpr UINT IDS_REF_LINE_CAPTION = 46684;
constexpr UINT IDS_REF_LINE_HORIZONTAL = 46685;
constexpr UINT IDS_REF_LINE_VERTICAL = 46686;
constexpr UINT IDS_REF_LINE_ANGLED = 46687;
constexpr UINT IDS_REF_LINE_KIND = 46688;
constexpr UINT IDS_ANGLE_MEASURE_CAPTION = 47700;
constexpr UINT IDS_ANGLE_MEASURE_SIZE = 47701;
constexpr UINT IDS_ANGLE_MEASURE_BETWEEN = 47702;
constexpr UINT IDS_ANGLE_MEASURE_HORIZONTAL = 47703;
constexpr UINT IDS_ANGLE_MEASURE_VERTICAL = 47704;
constexpr UINT IDS_ERROR_INFO_CAPTION = 46510;
constexpr UINT IDS_CALCULATOR = 46920;
constexpr int IDC_CALCULATOR_BUTTON = 24521;
constexpr UINT IDS_SMOOTH_CORNER = 46921;
constexpr UINT IDS_SMOOTH_LINE1 = 46922;
constexpr UINT IDS_SMOOTH_LINE2 = 46923;
constexpr UINT IDS_SMOOTH_BY_RATIO = 46924;
constexpr UINT IDS_SMOOTH_BY_DISTANCE = 46925;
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
constexpr QSize kFabricGridPlaceSize{190, 132};

// A tool window in the design view's top right corner, once it has its size.
void MoveToViewTopRight(QWidget& view) {
    if (!s_cursorDialogBounds) return;
    const CRect bounds = s_cursorDialogBounds();
    const QSize size = view.frameGeometry().size();
    view.move(bounds.right - size.width() - 8, bounds.top + 8);
}

// A tool window at the design view's top right corner, once it has its size.
void PlaceAtViewTopRight(QDialog& view) {
    QTimer::singleShot(0, &view, [&view] { MoveToViewTopRight(view); });
}

QString Name(int id) {
    return QStringLiteral("c%1").arg(id);
}

template <class Edit>
Edit* AddEdit(QFormLayout* form, QDialog& view, int id, const QString& label) {
    auto* edit = new Edit(&view);
    edit->setObjectName(Name(id));
    form->addRow(label, edit);
    return edit;
}

// Typing in an edit is its change notification; texts the dialog writes
// back raise none, which ends the chain of recomputations.
void OnEdited(QLineEdit* edit, std::function<void()> handler) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [handler](const QString&) { handler(); });
}

// The id of a control's object name "c<id>"; 0 for none.
int ControlId(const QWidget* widget) {
    const QString name = widget ? widget->objectName() : QString();
    return name.startsWith(QLatin1Char('c')) ? name.mid(1).toInt() : 0;
}

// The calculator button works on the length edit that has the focus; it
// takes no focus itself, so that the edit keeps it.
void AddCalculatorButton(QHBoxLayout* row, QDialog& view, CCalcCursorDlg& dlg) {
    auto* button = new QPushButton(LoadResQString(IDS_CALCULATOR), &view);
    button->setObjectName(Name(IDC_CALCULATOR_BUTTON));
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(CCalcCursorDlg::IsCalculatorAvailable());
    QObject::connect(button, &QPushButton::clicked, &view, [&view, &dlg] {
        // The view's focus child: the edit that has the focus while the view is active.
        auto* edit = qobject_cast<QLineEdit*>(view.focusWidget());
        const int id = edit ? ControlId(edit) : 0;
        // The edit's own change notification passes the new length on.
        if (dlg.RunCalculator(id) && edit) emit edit->textEdited(edit->text());
    });
    row->addWidget(button);
}

// A row with only the OK button: centred, or at the right.
void AddOkButton(QVBoxLayout* layout, QDialog& view, bool centred) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(LoadResQString(IDS_TOOL_DLG_OK), &view);
    ok->setObjectName(Name(1));
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    if (centred) row->addStretch();
    layout->addLayout(row);
}

void AddButtons(QVBoxLayout* layout, QDialog& view, CDialog& dialog) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(LoadResQString(IDS_TOOL_DLG_OK), &view);
    ok->setObjectName(Name(1));
    ok->setDefault(true);
    auto* cancel = new QPushButton(LoadResQString(IDS_TOOL_DLG_CANCEL), &view);
    cancel->setObjectName(Name(2));
    if (auto* calc = dynamic_cast<CCalcCursorDlg*>(&dialog)) AddCalculatorButton(row, view, *calc);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
}

// The caption, a column and a form at its top: how most of the views start.
struct FormColumn {
    QVBoxLayout* layout;
    QFormLayout* form;
};
FormColumn AddFormColumn(QDialog& view, const QString& caption) {
    view.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&view);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    return {layout, form};
}

// Byte offsets of the expression for the dialog, and back for the caret.
int Utf8Offset(const QString& text, int position) { return static_cast<int>(text.left(position).toUtf8().size()); }
int QtOffset(const std::string& text, int bytes) {
    return static_cast<int>(QString::fromUtf8(text.substr(0, static_cast<std::size_t>(bytes))).size());
}

void BuildCalculatorView(QDialog& view, CDialog& dialog) {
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
        const QString text = expression->text();
        int start = expression->cursorPosition(), end = start;
        if (expression->hasSelectedText()) {
            start = expression->selectionStart();
            end = start + static_cast<int>(expression->selectedText().size());
        }
        const int caret = change(Utf8Offset(text, start), Utf8Offset(text, end));
        expression->setCursorPosition(QtOffset(dlg.m_strExpression, caret));
        expression->setFocus();
    };
    auto key = [&](int id, const QString& label, int r, int c) {
        auto* button = new QPushButton(label, &view);
        button->setObjectName(Name(id));
        button->setFocusPolicy(Qt::NoFocus);
        keys->addWidget(button, r, c);
        return button;
    };
    static const int kLayout[][4] = {{IDC_CALC_DIGIT0 + 7, IDC_CALC_DIGIT0 + 8, IDC_CALC_DIGIT0 + 9, IDC_CALC_PLUS + 3},
                                     {IDC_CALC_DIGIT0 + 4, IDC_CALC_DIGIT0 + 5, IDC_CALC_DIGIT0 + 6, IDC_CALC_PLUS + 2},
                                     {IDC_CALC_DIGIT0 + 1, IDC_CALC_DIGIT0 + 2, IDC_CALC_DIGIT0 + 3, IDC_CALC_PLUS + 1},
                                     {IDC_CALC_DIGIT0, IDC_CALC_POINT, IDC_CALC_INCH_MARK, IDC_CALC_PLUS},
                                     {IDC_CALC_PLUS + 4, IDC_CALC_PLUS + 5, IDC_CALC_BACK, IDC_CALC_CLEAR}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            const int id = kLayout[r][c];
            const std::string text = CCalculatorDlg::KeyText(id);
            QPushButton* button = key(id, id == IDC_CALC_BACK ? QStringLiteral("B") : id == IDC_CALC_CLEAR ? QStringLiteral("C")
                                                                                                        : QString::fromStdString(text),
                                      r, c);
            QObject::connect(button, &QPushButton::clicked, &view, [&dlg, edit, id, text] {
                if (id == IDC_CALC_BACK) edit([&dlg](int a, int b) { return dlg.OnBack(a, b); });
                else if (id == IDC_CALC_CLEAR) edit([&dlg](int, int) { return dlg.OnClear(); });
                else edit([&dlg, text](int a, int b) { return dlg.InsertText(text, a, b); });
            });
        }
    QObject::connect(names, &QListWidget::itemDoubleClicked, &view, [&dlg, edit](QListWidgetItem* item) {
        const std::string name = item->text().toStdString();
        edit([&dlg, name](int a, int b) { return dlg.InsertText(name, a, b); });
    });
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(LoadResQString(IDS_TOOL_DLG_OK), &view);
    ok->setObjectName(Name(IDOK));
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

// Beside the cursor, once the view has its size.
void PlaceBesideCursor(QDialog& view, const CCursorDlg& dlg) {
    QTimer::singleShot(0, &view, [&view, offset = dlg.m_nCursorOffset] {
        CRect bounds;
        if (s_cursorDialogBounds) {
            bounds = s_cursorDialogBounds();
        } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect r = screen->availableGeometry();
            bounds = CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        }
        const QPoint cursor = QCursor::pos();
        PlaceWindowBeside(&view, CPoint(cursor.x(), cursor.y()), bounds, offset);
    });
}

void BuildMoveAmountView(QDialog& view, CDialog& dialog, const QString& caption) {
    auto& dlg = static_cast<CMoveAmountDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, caption);
    const UINT id = dlg.GetDialogId();
    if (id != IDD_LENGTH_ANGLE) {
        OnEdited(AddEdit<CLengthEdit>(form, view, IDC_MOVE_X, QStringLiteral("X")), [&dlg] { dlg.OnChangeXY(); });
        OnEdited(AddEdit<CLengthEdit>(form, view, IDC_MOVE_Y, QStringLiteral("Y")), [&dlg] { dlg.OnChangeXY(); });
    }
    if (id != IDD_OFFSET && id != IDD_OFFSET_POINT) {
        OnEdited(AddEdit<CLengthEdit>(form, view, IDC_MOVE_DISTANCE, QStringLiteral("L")),
                 [&dlg] { dlg.OnChangeDistanceAngle(); });
        OnEdited(AddEdit<QLineEdit>(form, view, IDC_MOVE_ANGLE, LoadResQString(IDS_TOOL_DLG_DEGREES)),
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
    const auto [layout, form] = AddFormColumn(view, LoadResQString(dlg.CaptionId()));
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_ADJUST_DX, LoadResQString(IDS_PARALLEL_ADJUST_DX)),
             [&dlg] { dlg.OnChangeDelta(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_ADJUST_DY, LoadResQString(IDS_PARALLEL_ADJUST_DY)),
             [&dlg] { dlg.OnChangeDelta(); });
    auto* inner = new QCheckBox(LoadResQString(IDS_TOOL_DLG_MOVE_INNER), &view);
    inner->setObjectName(Name(IDC_ADJUST_INNER));
    layout->addWidget(inner);
    QObject::connect(inner, &QCheckBox::clicked, &view, [&dlg] { dlg.OnInnerClicked(); });
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// The parallel move's distance (or the piece scaling's amount) beside the
// cursor: every change of the edit goes to the tool at once.
void BuildParallelMoveView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CParallelMoveDlg&>(dialog);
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
    auto& dlg = static_cast<CDartWidthPreviewDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_DART_WIDTH_CAPTION));
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_LENGTH_VALUE, LoadResQString(IDS_DART_WIDTH_IS)),
             [&dlg] { dlg.OnChangeLength(); });
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// The arc corner cut dialog: the radius beside the cursor, the kept corner.
void BuildArcCutView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CArcCutDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_ARC_CUT_CAPTION));
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_ARC_CUT_RADIUS, LoadResQString(IDS_ARC_CUT_RADIUS)),
             [&dlg] { dlg.OnChangeLength(); });
    auto* keep = new QCheckBox(LoadResQString(IDS_ARC_CUT_KEEP_CORNER), &view);
    keep->setObjectName(Name(IDC_ARC_CUT_KEEP_CORNER));
    layout->addWidget(keep);
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

void BuildPointPositionView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CPointPositionDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_TOOL_DLG_POINT_POSITION));
    auto* byLength = new QRadioButton(LoadResQString(IDS_TOOL_DLG_LENGTH), &view);
    byLength->setObjectName(Name(IDC_POSITION_BY_LENGTH));
    auto* length = new CLengthEdit(&view);
    length->setObjectName(Name(IDC_LENGTH_VALUE));
    form->addRow(byLength, length);
    auto* byRatio = new QRadioButton(LoadResQString(IDS_TOOL_DLG_RATIO), &view);
    byRatio->setObjectName(Name(IDC_POSITION_BY_RATIO));
    auto* ratio = new QLineEdit(&view);
    ratio->setObjectName(Name(IDC_POSITION_RATIO));
    form->addRow(byRatio, ratio);
    auto* otherEnd = new QCheckBox(LoadResQString(IDS_TOOL_DLG_OTHER_END), &view);
    otherEnd->setObjectName(Name(IDC_POSITION_OTHER_END));
    layout->addWidget(otherEnd);
    (dlg.m_nMode == 0 ? byLength : byRatio)->setChecked(true);
    OnEdited(length, [&dlg] { dlg.OnChangeLength(); });
    OnEdited(ratio, [&dlg] { dlg.OnRatioChanged(); });
    // A mode button enables its edit and puts the focus there, all selected.
    auto wireMode = [&view](QRadioButton* button, QLineEdit* edit, std::function<void()> handler) {
        QObject::connect(button, &QRadioButton::clicked, &view, [edit, handler] {
            handler();
            edit->setFocus();
            edit->selectAll();
        });
    };
    wireMode(byLength, length, [&dlg] { dlg.OnByLength(); });
    wireMode(byRatio, ratio, [&dlg] { dlg.OnByRatio(); });
    QObject::connect(otherEnd, &QCheckBox::clicked, &view, [&dlg] { dlg.OnOtherEnd(); });
    AddButtons(layout, view, dlg);
    (dlg.m_nMode == 0 ? static_cast<QLineEdit*>(length) : ratio)->setFocus();
    PlaceBesideCursor(view, dlg);
}

// The rotation dialog: the angle or the width, each behind its radio.
void BuildRotateView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CRotateDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_ROTATE_CAPTION));
    auto* byAngle = new QRadioButton(LoadResQString(IDS_ROTATE_BY_ANGLE), &view);
    byAngle->setObjectName(Name(IDC_ROTATE_BY_ANGLE));
    auto* angle = new QLineEdit(&view);
    angle->setObjectName(Name(IDC_ROTATE_ANGLE));
    form->addRow(byAngle, angle);
    auto* byWidth = new QRadioButton(LoadResQString(IDS_ROTATE_BY_WIDTH), &view);
    byWidth->setObjectName(Name(IDC_ROTATE_BY_WIDTH));
    auto* width = new CLengthEdit(&view);
    width->setObjectName(Name(IDC_ROTATE_WIDTH));
    form->addRow(byWidth, width);
    OnEdited(angle, [&dlg] { dlg.OnChangeAngle(); });
    OnEdited(width, [&dlg] { dlg.OnChangeWidth(); });
    QObject::connect(byAngle, &QRadioButton::clicked, &view, [&dlg] { dlg.OnModeChanged(); });
    QObject::connect(byWidth, &QRadioButton::clicked, &view, [&dlg] { dlg.OnModeChanged(); });
    AddButtons(layout, view, dlg);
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
    byDistance->setChecked(true);
    auto* modes = new QHBoxLayout;
    modes->addWidget(byRatio);
    modes->addWidget(byDistance);
    layout->addLayout(modes);
    QObject::connect(byRatio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnMode(0); });
    QObject::connect(byDistance, &QRadioButton::clicked, &view, [&dlg] { dlg.OnMode(1); });
    auto* otherEnd = new QCheckBox(LoadResQString(IDS_TOOL_DLG_OTHER_END), &view);
    otherEnd->setObjectName(Name(IDC_SMOOTH_OTHER_END));
    layout->addWidget(otherEnd);
    QObject::connect(otherEnd, &QCheckBox::clicked, &view, [&dlg] { dlg.OnOtherEnd(); });
    AddButtons(layout, view, dlg);
}

// The curve-length dialog: the old length (read only), the new length and
// the change; typing in either recomputes the other and the preview.
constexpr UINT IDS_STRETCH_CAPTION = 48209;
constexpr UINT IDS_STRETCH_OLD = 48210;
constexpr UINT IDS_STRETCH_NEW = 48211;
constexpr UINT IDS_STRETCH_CHANGE = 48212;

void BuildStretchCurveView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CStretchCurveDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_STRETCH_CAPTION));
    AddEdit<CLengthEdit>(form, view, IDC_STRETCH_OLD, LoadResQString(IDS_STRETCH_OLD))->setEnabled(false);
    auto* length = AddEdit<CLengthEdit>(form, view, IDC_STRETCH_NEW, LoadResQString(IDS_STRETCH_NEW));
    OnEdited(length, [&dlg] { dlg.OnNewLengthChanged(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_STRETCH_CHANGE, LoadResQString(IDS_STRETCH_CHANGE)),
             [&dlg] { dlg.OnChangeChanged(); });
    AddButtons(layout, view, dlg);
    length->setFocus();
    length->selectAll();
    PlaceBesideCursor(view, dlg);
}

// The arc spread's length dialog: the three boxes of the curve-length
// dialog, the change box under its own id.
constexpr UINT IDS_ARC_SPREAD_CAPTION = 54900;
constexpr UINT IDS_ARC_BAND_INSIDE = 54901;
constexpr UINT IDS_ARC_BAND_OUTSIDE = 54902;
constexpr UINT IDS_ARC_BAND_WIDTH = 43102;
constexpr UINT IDS_ARC_BAND_MAKE_PIECE = 54903;

void BuildArcSpreadLengthView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CArcSpreadLengthDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_ARC_SPREAD_CAPTION));
    AddEdit<CLengthEdit>(form, view, IDC_STRETCH_OLD, LoadResQString(IDS_STRETCH_OLD))->setEnabled(false);
    auto* length = AddEdit<QLineEdit>(form, view, IDC_STRETCH_NEW, LoadResQString(IDS_STRETCH_NEW));
    OnEdited(length, [&dlg] { dlg.OnNewLengthChanged(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_ARC_SPREAD_CHANGE, LoadResQString(IDS_STRETCH_CHANGE)),
             [&dlg] { dlg.OnChangeChanged(); });
    AddButtons(layout, view, dlg);
    length->setFocus();
    length->selectAll();
    PlaceBesideCursor(view, dlg);
}

// The arc band dialog: inside and outside length, width, and the piece box.
void BuildArcBandView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CArcSpreadDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_ARC_SPREAD_CAPTION));
    const std::pair<int, UINT> boxes[] = {{IDC_ARC_BAND_INSIDE, IDS_ARC_BAND_INSIDE},
                                          {IDC_ARC_BAND_OUTSIDE, IDS_ARC_BAND_OUTSIDE},
                                          {IDC_ARC_BAND_WIDTH, IDS_ARC_BAND_WIDTH}};
    QLineEdit* first = nullptr;
    for (const auto& [id, text] : boxes) {
        auto* edit = AddEdit<CLengthEdit>(form, view, id, LoadResQString(text));
        OnEdited(edit, [&dlg, id = id] { dlg.OnLengthChanged(id); });
        if (!first) first = edit;
    }
    auto* makePiece = new QCheckBox(LoadResQString(IDS_ARC_BAND_MAKE_PIECE), &view);
    makePiece->setObjectName(Name(IDC_ARC_BAND_MAKE_PIECE));
    layout->addWidget(makePiece);
    AddButtons(layout, view, dlg);
    first->setFocus();
    first->selectAll();
    PlaceBesideCursor(view, dlg);
}

// The line-adjust dialog: the per-size table on the left (one line per size,
// the group's name on its first line), the modes, the four directions with
// their pictures and the buttons on the right. The table's value cells hand
// each typed text to the dialog, which answers by refilling the table.
constexpr UINT IDS_LINE_ADJUST = 48201;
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
    const QPointF tail(6, 22), head(30, 10);
    auto arrow = [&p](QPointF from, QPointF to) {
        p.drawLine(from, to);
        const QPointF d = (to - from) / std::hypot((to - from).x(), (to - from).y()) * 4.0;
        p.drawLine(to, to - d + QPointF(-d.y(), d.x()) * 0.7);
        p.drawLine(to, to - d - QPointF(-d.y(), d.x()) * 0.7);
    };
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
    case 1: arrow(head, head + QPointF(0, -8)); break;
    case 2: arrow(head, head + (head - tail) / 3.0); break;
    default:
        if (mode == 0) {
            arrow(QPointF(12, 13), QPointF(8, 8));
        } else {
            arrow(head, head + (head - tail) / 4.0);
            arrow(tail, tail - (head - tail) / 4.0);
        }
        break;
    }
    p.setBrush(Qt::black);
    p.setPen(Qt::black);
    p.drawEllipse(tail, 2, 2);
    return picture;
}

void BuildLineAdjustView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CLineAdjustDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_LINE_ADJUST));
    view.setSizeGripEnabled(true);
    auto* top = new QHBoxLayout(&view);
    auto* table = new QTableWidget(&view);
    table->setObjectName(Name(IDC_ADJUST_GRID_PLACE));
    table->setColumnCount(4);
    table->verticalHeader()->hide();
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    top->addWidget(table, 1);
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    for (int m = 0; m < 3; ++m) {
        auto* radio = new QRadioButton(LoadResQString(IDS_ADJUST_MODE_LENGTH + static_cast<UINT>(m)), &view);
        radio->setObjectName(Name(IDC_ADJUST_MODE_LENGTH + m));
        radio->setAutoExclusive(false);
        right->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&view, &dlg, m] {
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
        radio->setAutoExclusive(false);
        auto* picture = new QLabel(box);
        picture->setObjectName(Name(IDC_ADJUST_PICTURE0 + d));
        directions->addWidget(radio, d / 2, (d % 2) * 2);
        directions->addWidget(picture, d / 2, (d % 2) * 2 + 1);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&view, &dlg, d] {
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
        button->setAutoDefault(false);
        right->addWidget(button);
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
        if (id == IDC_ADJUST_GRADE_STEPS) QObject::connect(check, &QCheckBox::clicked, &view, [&dlg] { dlg.OnGradeSteps(); });
    }
    right->addStretch();
    auto* column = new QVBoxLayout;
    right->addLayout(column);
    AddButtons(column, view, dlg);

    // The table follows the dialog: rows, titles, texts, the read-only cells.
    auto refill = [&dlg, &view, table] {
        const QSignalBlocker block(table);
        int lines = 0;
        for (const CLineAdjustDlg::CRow& row : dlg.Rows()) lines += static_cast<int>(row.m_Sizes.size());
        table->setRowCount(lines);
        table->setHorizontalHeaderLabels({QString(), LoadResQString(IDS_ADJUST_SIZE),
                                          QString::fromStdString(dlg.ColumnTitle(2)),
                                          QString::fromStdString(dlg.ColumnTitle(3))});
        CGStyle* style = GetCurrentStyle();
        int at = 0;
        for (const CLineAdjustDlg::CRow& row : dlg.Rows()) {
            for (std::size_t line = 0; line < row.m_Sizes.size(); ++line, ++at) {
                const int size = row.m_Sizes[line];
                const CGSize* entry = style && size < style->GetSizeCount() ? style->GetSize(size) : nullptr;
                auto* group = new QTableWidgetItem(line == 0 && entry ? QString::fromStdString(entry->GetGroupName()) : QString());
                auto* name = new QTableWidgetItem(entry ? QString::fromStdString(entry->GetName()) : QString());
                for (auto* item : {group, name}) item->setFlags(Qt::ItemIsEnabled);
                if (entry) name->setBackground(QColor(GetRValue(entry->GetColor()), GetGValue(entry->GetColor()),
                                                      GetBValue(entry->GetColor())));
                table->setItem(at, 0, group);
                table->setItem(at, 1, name);
                const bool baseLine = style && size == style->GetBaseSizeIndex();
                for (int col : {2, 3}) {
                    auto* item = new QTableWidgetItem(QString::fromStdString(dlg.CellText(size, col)));
                    item->setData(Qt::UserRole, size);
                    const bool locked = dlg.IsColumnReadOnly(col) || (baseLine && !dlg.IsBaseLineEditable());
                    item->setFlags(locked ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
                    if (baseLine && !dlg.IsBaseLineEditable()) item->setBackground(QColor(0xC0, 0xC0, 0xC0));
                    table->setItem(at, col, item);
                }
            }
        }
        for (int d = 0; d < 4; ++d)
            if (auto* picture = view.findChild<QLabel*>(Name(IDC_ADJUST_PICTURE0 + d)))
                picture->setPixmap(LineAdjustPicture(d, dlg.m_nMode));
        // Every column shows whole: the table is at least as wide as they are,
        // and the window at least as wide as its content then.
        table->resizeColumnsToContents();
        int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
        for (int col = 0; col < table->columnCount(); ++col) width += table->columnWidth(col);
        table->setMinimumWidth(width);
        const int least = view.minimumSizeHint().width();
        if (view.minimumWidth() < least) view.setMinimumWidth(least);
        if (view.width() < least) view.resize(least, view.height());
    };
    dlg.m_fnGridChanged = refill;
    QObject::connect(table, &QTableWidget::itemChanged, &view, [&dlg, refill](QTableWidgetItem* item) {
        dlg.OnCellEdited(item->data(Qt::UserRole).toInt(), item->column(), item->text().toStdString());
        QTimer::singleShot(0, refill);
    });
    QObject::connect(table, &QTableWidget::currentCellChanged, &view, [&dlg, table](int row, int col, int, int) {
        if (QTableWidgetItem* item = table->item(row, col); item && (col == 2 || col == 3)) {
            dlg.m_nCurSize = item->data(Qt::UserRole).toInt();
            dlg.m_nCurColumn = col;
        }
    });
    QObject::connect(&view, &QDialog::finished, &view, [&dlg] { dlg.m_fnGridChanged = nullptr; });
    view.setMinimumSize(QSize(460, 300));
    view.resize(QSize(460, 300));
    PlaceBesideCursor(view, dlg);
}

// The arc length dialog: the grid beside the grading buttons and checks; the
// window grows but never shrinks below its first size.
void BuildArcLengthView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CArcLengthDlg&>(dialog);
    view.setWindowTitle(QString::fromStdString(dlg.GetCaption()));
    view.setSizeGripEnabled(true);
    auto* top = new QHBoxLayout(&view);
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
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, id = id] {
            if (id == IDC_ARC_EQUAL_SIZES) dlg.OnEqualSizes();
            else dlg.OnEvenGrade();
        });
    }
    const std::pair<int, UINT> checks[] = {{IDC_CIRCLE_GRADE_STEPS, IDS_CIRCLE_GRADE_STEPS}, {IDC_ARC_ALL_GROUPS, IDS_ARC_ALL_GROUPS}};
    for (const auto& [id, text] : checks) {
        auto* check = new QCheckBox(LoadResQString(text), &view);
        check->setObjectName(Name(id));
        right->addWidget(check);
        if (id == IDC_CIRCLE_GRADE_STEPS) QObject::connect(check, &QCheckBox::clicked, &view, [&dlg] { dlg.OnGradeSteps(); });
    }
    right->addStretch();
    AddButtons(right, view, dlg);
    const QSize first = top->minimumSize().expandedTo(QSize(320, 200));
    view.setMinimumSize(first);
    view.resize(first);
}

// The pleat lengths dialog: the grid above OK and Cancel.
void BuildPleatLengthsView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CPleatLengthsDlg&>(dialog);
    view.setWindowTitle(QString::fromStdString(dlg.GetCaption()));
    view.setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(&view);
    QWidget* place = MakeGridPlace(&view, Name(IDC_PLEAT_LENGTHS_PLACE), Name(IDC_PLEAT_LENGTHS_GRID), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(200, 160);
    layout->addWidget(place, 1);
    AddButtons(layout, view, dlg);
}

// Radios of one group that may also show none checked: a click checks the
// clicked one and clears the others.
std::vector<QRadioButton*> AddKindRadios(QVBoxLayout* layout, QDialog& view,
                                         std::initializer_list<std::pair<int, UINT>> radios) {
    std::vector<QRadioButton*> group;
    for (auto [id, text] : radios) {
        auto* radio = new QRadioButton(LoadResQString(text), &view);
        radio->setObjectName(Name(id));
        radio->setAutoExclusive(false);
        layout->addWidget(radio);
        group.push_back(radio);
    }
    for (QRadioButton* radio : group)
        QObject::connect(radio, &QRadioButton::clicked, &view, [radio, group] {
            for (QRadioButton* other : group) other->setChecked(other == radio);
        });
    return group;
}

// A group box of radios and checks in a column.
QVBoxLayout* AddGroup(QBoxLayout* into, QDialog& view, UINT caption) {
    auto* group = new QGroupBox(LoadResQString(caption), &view);
    auto* column = new QVBoxLayout(group);
    into->addWidget(group);
    return column;
}

QCheckBox* AddCheck(QBoxLayout* column, QDialog& view, int id, UINT text) {
    auto* check = new QCheckBox(LoadResQString(text), &view);
    check->setObjectName(Name(id));
    column->addWidget(check);
    return check;
}

// A group box of radios, one checked at a time (the dialog may check none);
// a click tells the dialog.
QVBoxLayout* AddRadioGroup(QBoxLayout* into, QDialog& view, UINT caption,
                           std::initializer_list<std::pair<int, UINT>> items, std::function<void()> changed) {
    QVBoxLayout* column = AddGroup(into, view, caption);
    for (QRadioButton* radio : AddKindRadios(column, view, items))
        if (changed) QObject::connect(radio, &QRadioButton::clicked, &view, changed);
    return column;
}

// The shrinkage dialog: the grid over the scope radios, the fabric and the
// four value edits; resizable, the grid taking what the window gains.
void BuildShrinkageView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CShrinkageDlg&>(dialog);
    view.setWindowTitle(QString::fromStdString(dlg.GetCaption()));
    view.setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(&view);
    QWidget* place = MakeGridPlace(&view, Name(IDC_SHRINKAGE_GRID_PLACE), Name(IDC_SHRINKAGE_GRID), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(520, 200);
    layout->addWidget(place, 1);
    QObject::connect(&view, &QDialog::finished, &view, [&dlg] { dlg.m_fnGridChanged = nullptr; });
    auto* row = new QHBoxLayout;
    auto* scopes = new QVBoxLayout;
    for (QRadioButton* radio : AddKindRadios(scopes, view,
                                             {{IDC_SHRINKAGE_SCOPE_PICKED, IDS_SHRINKAGE_SCOPE_PICKED},
                                              {IDC_SHRINKAGE_SCOPE_SHOWN, IDS_SHRINKAGE_SCOPE_SHOWN},
                                              {IDC_SHRINKAGE_SCOPE_ALL, IDS_SHRINKAGE_SCOPE_ALL}}))
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnScopeClicked(); });
    row->addLayout(scopes);
    auto* values = new QFormLayout;
    auto* fabric = AddEdit<QComboBox>(values, view, IDC_SHRINKAGE_FABRIC, LoadResQString(IDS_SHRINKAGE_FABRIC));
    QObject::connect(fabric, &QComboBox::activated, &view, [&dlg] { dlg.OnFabricChanged(); });
    OnEdited(AddEdit<QLineEdit>(values, view, IDC_SHRINKAGE_WEFT, LoadResQString(IDS_SHRINKAGE_WEFT)),
             [&dlg] { dlg.OnShrinkChanged(SHRINK_WEFT); });
    OnEdited(AddEdit<QLineEdit>(values, view, IDC_SHRINKAGE_WARP, LoadResQString(IDS_SHRINKAGE_WARP)),
             [&dlg] { dlg.OnShrinkChanged(SHRINK_WARP); });
    OnEdited(AddEdit<CLengthEdit>(values, view, IDC_SHRINKAGE_WEFT_SCALE, LoadResQString(IDS_SHRINKAGE_WEFT_SCALE)),
             [&dlg] { dlg.OnScaleChanged(SHRINK_WEFT); });
    OnEdited(AddEdit<CLengthEdit>(values, view, IDC_SHRINKAGE_WARP_SCALE, LoadResQString(IDS_SHRINKAGE_WARP_SCALE)),
             [&dlg] { dlg.OnScaleChanged(SHRINK_WARP); });
    row->addLayout(values);
    layout->addLayout(row);
    AddButtons(layout, view, dlg);
}

// The local shrinkage dialog: the four value edits, one end or both, and
// the button that moves the other end.
void BuildLocalShrinkView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CLocalShrinkDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_LOCAL_SHRINK_CAPTION));
    OnEdited(AddEdit<QLineEdit>(form, view, IDC_LOCAL_WEFT, LoadResQString(IDS_SHRINKAGE_WEFT)),
             [&dlg] { dlg.OnShrinkChanged(SHRINK_WEFT); });
    OnEdited(AddEdit<QLineEdit>(form, view, IDC_LOCAL_WARP, LoadResQString(IDS_SHRINKAGE_WARP)),
             [&dlg] { dlg.OnShrinkChanged(SHRINK_WARP); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_LOCAL_WEFT_SCALE, LoadResQString(IDS_SHRINKAGE_WEFT_SCALE)),
             [&dlg] { dlg.OnScaleChanged(SHRINK_WEFT); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_LOCAL_WARP_SCALE, LoadResQString(IDS_SHRINKAGE_WARP_SCALE)),
             [&dlg] { dlg.OnScaleChanged(SHRINK_WARP); });
    for (QRadioButton* radio : AddKindRadios(layout, view,
                                             {{IDC_LOCAL_ONE_END, IDS_LOCAL_ONE_END},
                                              {IDC_LOCAL_BOTH_ENDS, IDS_LOCAL_BOTH_ENDS}}))
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnEndsClicked(); });
    auto* other = new QPushButton(LoadResQString(IDS_LOCAL_OTHER_END), &view);
    other->setObjectName(Name(IDC_LOCAL_OTHER_END));
    QObject::connect(other, &QPushButton::clicked, &view, [&dlg] { dlg.OnOtherEnd(); });
    layout->addWidget(other);
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

void BuildPointAttrView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CPointAttrDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_POINT_ATTR_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* grading = new QCheckBox(LoadResQString(IDS_POINT_ATTR_GRADING), &view);
    grading->setObjectName(Name(IDC_POINT_ATTR_GRADING));
    layout->addWidget(grading);
    QObject::connect(grading, &QCheckBox::clicked, &view, [&dlg] { dlg.OnGradingClicked(); });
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
    apply->setDefault(true);
    row->addStretch();
    row->addWidget(apply);
    row->addWidget(close);
    layout->addLayout(row);
    QObject::connect(apply, &QPushButton::clicked, &view, [&dlg] { dlg.OnApply(); });
    QObject::connect(close, &QPushButton::clicked, &view, [&dlg] { dlg.Close(); });
    PlaceBesideCursor(view, dlg);
}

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

void BuildRectSizeView(QDialog& view, CDialog& dialog, const QString& caption) {
    auto& dlg = static_cast<CRectSizeDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, caption);
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_RECT_WIDTH, LoadResQString(IDS_TOOL_DLG_WIDTH)),
             [&dlg] { dlg.OnChangeSize(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_RECT_HEIGHT, LoadResQString(IDS_TOOL_DLG_HEIGHT)),
             [&dlg] { dlg.OnChangeSize(); });
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// The mark of a row of 176: a double arrow across (the width) or up and down
// (the height).
class CScaleArrowView : public QWidget {
public:
    CScaleArrowView(bool vertical, int picture, QWidget* parent) : QWidget(parent), m_bVertical(vertical) {
        setObjectName(QStringLiteral("p%1").arg(picture));
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
        // Drawn across; the height's mark is the same turned a quarter.
        painter.translate(width() / 2.0, height() / 2.0);
        if (m_bVertical) painter.rotate(90);
        painter.drawLine(QPointF(-9, 0), QPointF(9, 0));
        for (double end : {-9.0, 9.0}) {
            const double back = end < 0 ? 4.0 : -4.0;
            painter.drawLine(QPointF(end, 0), QPointF(end + back, -3.5));
            painter.drawLine(QPointF(end, 0), QPointF(end + back, 3.5));
        }
    }

private:
    bool m_bVertical;
};

// 176: a row per extent (old length read-only, new length with its unit,
// percentage), each edit recomputing the other of its row.
void BuildScaleView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CScaleDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_SCALE_DLG_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(LoadResQString(IDS_SCALE_OLD_LENGTH), &view), 0, 1);
    grid->addWidget(new QLabel(LoadResQString(IDS_SCALE_NEW_LENGTH), &view), 0, 2);
    grid->addWidget(new QLabel(LoadResQString(IDS_TOOL_DLG_RATIO), &view), 0, 4);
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
    int line = 1;
    for (const Row& r : rows) {
        grid->addWidget(new CScaleArrowView(r.picture == IDB_SCALE_HEIGHT, static_cast<int>(r.picture), &view), line, 0);
        auto* old = new QLineEdit(&view);
        old->setObjectName(Name(r.old));
        old->setEnabled(false);
        grid->addWidget(old, line, 1);
        auto* length = new CLengthEdit(&view);
        length->setObjectName(Name(r.length));
        grid->addWidget(length, line, 2);
        auto* unit = new QLabel(&view);
        unit->setObjectName(Name(r.unit));
        grid->addWidget(unit, line, 3);
        auto* percent = new QLineEdit(&view);
        percent->setObjectName(Name(r.percent));
        grid->addWidget(percent, line, 4);
        grid->addWidget(new QLabel(LoadResQString(IDS_SCALE_PERCENT), &view), line, 5);
        OnEdited(length, [&dlg, f = r.onLength] { (dlg.*f)(); });
        OnEdited(percent, [&dlg, f = r.onPercent] { (dlg.*f)(); });
        ++line;
    }
    AddButtons(layout, view, dlg);
}

// 999: the template strip's width and its start and end lengths beside the cursor.
void BuildLaserTemplateView(QDialog& view, CDialog& dialog) {
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_LASER_CAPTION));
    AddEdit<CLengthEdit>(form, view, IDC_LASER_WIDTH, LoadResQString(IDS_LASER_WIDTH));
    AddEdit<CLengthEdit>(form, view, IDC_LASER_START_LENGTH, LoadResQString(IDS_LASER_START_LENGTH));
    AddEdit<CLengthEdit>(form, view, IDC_LASER_END_LENGTH, LoadResQString(IDS_LASER_END_LENGTH));
    AddButtons(layout, view, dialog);
    PlaceBesideCursor(view, static_cast<CLaserTemplateDlg&>(dialog));
}

// The scale dialogs: the old length read-only, the new length and the ratio
// following each other, and in 974 the pieces to scale.
void BuildScaleRulerView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CScaleRulerDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_SCALE_CAPTION));
    AddEdit<QLineEdit>(form, view, IDC_SCALE_OLD_LENGTH, LoadResQString(IDS_SCALE_OLD_LENGTH))->setEnabled(false);
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_SCALE_NEW_LENGTH, LoadResQString(IDS_SCALE_NEW_LENGTH)),
             [&dlg] { dlg.OnChangeNewLength(); });
    auto* ratioRow = new QHBoxLayout;
    auto* ratio = new QLineEdit(&view);
    ratio->setObjectName(Name(IDC_SCALE_RATIO));
    ratioRow->addWidget(ratio);
    ratioRow->addWidget(new QLabel(LoadResQString(IDS_SCALE_PERCENT), &view));
    form->addRow(LoadResQString(IDS_SCALE_RATIO), ratioRow);
    OnEdited(ratio, [&dlg] { dlg.OnChangeRatio(); });
    if (dialog.GetDialogId() == IDD_SCALE_RULER_SCOPE)
        AddKindRadios(layout, view,
                      {{IDC_SCALE_SCOPE_PIECE, IDS_SCALE_SCOPE_PIECE},
                       {IDC_SCALE_SCOPE_SHOWN, IDS_SCALE_SCOPE_SHOWN},
                       {IDC_SCALE_SCOPE_ALL, IDS_SCALE_SCOPE_ALL}});
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

void BuildParallelLineView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CParallelLineDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_TOOL_DLG_PARALLEL));
    auto changed = [&dlg] { dlg.OnChangeValues(); };
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_PARALLEL_DISTANCE, LoadResQString(IDS_TOOL_DLG_PARALLEL_DISTANCE)),
             changed);
    OnEdited(AddEdit<QLineEdit>(form, view, IDC_PARALLEL_NUMBER, LoadResQString(IDS_TOOL_DLG_PARALLEL_NUMBER)),
             changed);
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_PARALLEL_SPACING, LoadResQString(IDS_TOOL_DLG_PARALLEL_SPACING)),
             changed);
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// A list of corner types: one row each, the selection a notification.
// A corner list: the thirteen corner pictures in a grid of 35-pixel cells,
// in the list's order of types (the dialog fills the rows, the pictures
// follow them). The pictures' list box lives as long as the view's list.
enum class CornerListKind { Start, End };
QListWidget* AddCornerList(QFormLayout* form, QDialog& view, int id, const QString& label, CornerListKind kind,
                           std::function<void()> changed) {
    constexpr int kCell = 35;
    auto* pictures = new CSysColorListBox;
    pictures->SetMultiColumn(true);
    pictures->SetItemHeight(0, kCell);
    pictures->SetColumnWidth(kCell);
    for (int index = 0; index < seamcorner::kCount; ++index) {
        const UINT id0 = kind == CornerListKind::Start ? IDB_CORNER_FIRST : IDB_CORNER_FIRST + kCornerTypeCount;
        const int type = kind == CornerListKind::Start ? seamcorner::StartCode(index) : seamcorner::EndCode(index);
        pictures->AddItem(&CornerPicture(id0 + UINT(type - 1)));
    }
    auto* list = new CQtOwnerDrawList(*pictures, &view);
    QObject::connect(list, &QObject::destroyed, [pictures] { delete pictures; });
    list->setObjectName(Name(id));
    list->setFixedSize(5 * kCell + 4, 3 * kCell + 4);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form->addRow(label, list);
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [changed] { changed(); });
    return list;
}

void BuildPieceSeamView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CPieceSeamDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_PIECE_SEAM_CAPTION));
    AddEdit<CLengthEdit>(form, view, IDC_PIECE_SEAM_WIDTH, LoadResQString(IDS_SEAM_WIDTH));
    for (QRadioButton* radio : AddKindRadios(layout, view,
                                             {{IDC_PIECE_SEAM_SCOPE, IDS_SEAM_SCOPE_PIECE},
                                              {IDC_PIECE_SEAM_SCOPE + 1, IDS_SEAM_SCOPE_WORK_AREA},
                                              {IDC_PIECE_SEAM_SCOPE + 2, IDS_SEAM_SCOPE_STYLE}}))
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnScope(); });
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// The piece scope dialog: the caller's caption over three radios.
void BuildSelectPatternView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSelectPatternDlg&>(dialog);
    view.setWindowTitle(dlg.m_strCaption.empty() ? LoadResQString(IDS_SCOPE_CAPTION)
                                                 : QString::fromStdString(dlg.m_strCaption));
    auto* layout = new QVBoxLayout(&view);
    for (const auto& [id, text] : {std::pair{IDC_SCOPE_SELECTED, IDS_SCOPE_SELECTED},
                                   std::pair{IDC_SCOPE_WORK_AREA, IDS_SCOPE_WORK_AREA},
                                   std::pair{IDC_SCOPE_ALL, IDS_SCOPE_ALL}}) {
        auto* radio = new QRadioButton(LoadResQString(text), &view);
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
    AddEdit<QComboBox>(form, view, IDC_NOTCH_TYPE, LoadResQString(IDS_NOTCH_TYPE));
    AddEdit<QComboBox>(form, view, IDC_NOTCH_COMMAND, LoadResQString(IDS_NOTCH_COMMAND));
    AddButtons(layout, view, dialog);
}

void BuildSeamAllowanceView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSeamAllowanceDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_SEAM_RANGE_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);
    auto* start = new QFormLayout;
    auto* end = new QFormLayout;
    columns->addLayout(start);
    columns->addLayout(end);
    AddCornerList(start, view, IDC_SEAM_START_LIST, LoadResQString(IDS_SEAM_START), CornerListKind::Start, [&dlg] { dlg.OnStartCorner(); });
    OnEdited(AddEdit<CLengthEdit>(start, view, IDC_SEAM_START_WIDTH, LoadResQString(IDS_SEAM_START_WIDTH)),
             [&dlg] { dlg.OnStartWidthChange(); });
    AddEdit<CLengthEdit>(start, view, IDC_SEAM_START_EXTENSION, LoadResQString(IDS_SEAM_EXTENSION));
    AddCornerList(end, view, IDC_SEAM_END_LIST, LoadResQString(IDS_SEAM_END), CornerListKind::End, [&dlg] { dlg.OnEndCorner(); });
    auto* different = new QCheckBox(LoadResQString(IDS_SEAM_DIFFERENT_END), &view);
    different->setObjectName(Name(IDC_SEAM_DIFFERENT_END));
    QObject::connect(different, &QCheckBox::clicked, &view, [&dlg] { dlg.OnDifferentEnd(); });
    auto* endWidth = new CLengthEdit(&view);
    endWidth->setObjectName(Name(IDC_SEAM_END_WIDTH));
    end->addRow(different, endWidth);
    AddEdit<CLengthEdit>(end, view, IDC_SEAM_END_EXTENSION, LoadResQString(IDS_SEAM_EXTENSION));
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

void BuildCornerSeamTypeView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CCornerSeamTypeDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_CORNER_SEAM_CAPTION));
    AddCornerList(form, view, IDC_CORNER_LIST, QString(), CornerListKind::Start, [&dlg] { dlg.OnSelChange(); });
    AddEdit<CLengthEdit>(form, view, IDC_CORNER_EXTENSION, LoadResQString(IDS_SEAM_EXTENSION));
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// The one-way spread: the number of cut lines, the amounts, the joining.
void BuildOneWaySpreadView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<COneWaySpreadDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_SPREAD_CAPTION));
    OnEdited(AddEdit<QLineEdit>(form, view, IDC_SPREAD_COUNT, LoadResQString(IDS_SPREAD_COUNT)),
             [&dlg] { dlg.OnChangeCount(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_SPREAD_AVERAGE, LoadResQString(IDS_SPREAD_AVERAGE)),
             [&dlg] { dlg.OnChangeAverage(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_SPREAD_TOTAL, LoadResQString(IDS_SPREAD_TOTAL)),
             [&dlg] { dlg.OnChangeTotal(); });
    AddRadioGroup(layout, view, IDS_SPREAD_JOINING,
                  {{IDC_SPREAD_SPLIT, IDS_SPREAD_SPLIT}, {IDC_SPREAD_SMOOTH, IDS_SPREAD_SMOOTH}, {IDC_SPREAD_SHAPE, IDS_SPREAD_SHAPE}},
                  [&dlg] { dlg.OnMode(); });
    AddButtons(layout, view, dlg);
}

// Darts or pleats evenly along a segment: count, amounts, line length, the
// distances from the ends, and how the openings are finished.
void BuildInsertDartSegmentView(QDialog& view, CDialog& dialog) {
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
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_INSERT_LINES_CAPTION));
    AddEdit<QLineEdit>(form, view, IDC_INSERT_LINES_COUNT, LoadResQString(IDS_INSERT_LINES_COUNT));
    const auto group = [&](UINT title, std::initializer_list<std::pair<int, UINT>> radios, std::function<void()> changed) {
        AddRadioGroup(layout, view, title, radios, std::move(changed));
    };
    group(IDS_INSERT_DART_HANDLING, {{IDC_INSERT_LINES_DART, IDS_INSERT_DART_DART}, {IDC_INSERT_LINES_PLEAT, IDS_INSERT_DART_PLEAT}},
          [&dlg] { dlg.OnKindChange(); });
    group(IDS_INSERT_LINES_MODE,
          {{IDC_INSERT_LINES_BY_LENGTH, IDS_INSERT_LINES_LENGTH}, {IDC_INSERT_LINES_BY_ANGLE, IDS_INSERT_LINES_ANGLE}},
          [&dlg] { dlg.OnModeChange(); });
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
    QWidget* place = MakeGridPlace(&view, Name(IDC_DART_AMOUNTS_PLACE), Name(IDC_DART_AMOUNTS_GRID), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(160, 160);
    layout->addWidget(place, 1);
    AddButtons(layout, view, dlg);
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
    auto changed = [&dlg] { dlg.OnChangeSides(); };
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_COMPASS_FIRST, LoadResQString(IDS_COMPASS_SIDE1)), changed);
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_COMPASS_SECOND, LoadResQString(IDS_COMPASS_SIDE2)), changed);
    AddButtons(layout, view, dlg);
}

void BuildAngleLineView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CAngleLineDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_ANGLE_LINE));
    auto changed = [&dlg] { dlg.Recalculate(); };
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_ANGLE_LINE_LENGTH, LoadResQString(IDS_TOOL_DLG_LENGTH_IS)), changed);
    OnEdited(AddEdit<QLineEdit>(form, view, IDC_ANGLE_LINE_ANGLE, LoadResQString(IDS_ANGLE_LINE_ANGLE)), changed);
    auto* reverse = new QCheckBox(LoadResQString(IDS_ANGLE_LINE_REVERSE), &view);
    reverse->setObjectName(Name(IDC_ANGLE_LINE_REVERSE));
    QObject::connect(reverse, &QCheckBox::clicked, reverse, [&dlg](bool) { dlg.OnReverse(); });
    layout->addWidget(reverse);
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// The first field is the box's width, or the first axis (not editable).
void BuildEllipseView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CEllipseDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_ELLIPSE_CAPTION));
    auto changed = [&dlg] { dlg.ApplyValues(); };
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_ELLIPSE_FIRST, LoadResQString(IDS_TOOL_DLG_WIDTH)), changed);
    auto* second = AddEdit<CLengthEdit>(form, view, IDC_ELLIPSE_SECOND, LoadResQString(IDS_TOOL_DLG_HEIGHT));
    OnEdited(second, changed);
    AddButtons(layout, view, dlg);
    if (!dlg.m_bBoxMode) second->setFocus();
    PlaceBesideCursor(view, dlg);
}

// 958: the message over its OK button, centred on the parent.
void BuildErrorInfoView(QDialog& view, CDialog&) {
    view.setWindowTitle(LoadResQString(IDS_ERROR_INFO_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* text = new QLabel(&view);
    text->setObjectName(Name(IDC_ERROR_INFO_TEXT));
    text->setWordWrap(true);
    text->setMinimumWidth(240);
    layout->addWidget(text);
    AddOkButton(layout, view, true);
}

// The direction radios in their group, the angle (degrees) and the distance.
void BuildRefLineView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CRefLineDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_REF_LINE_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* group = new QGroupBox(LoadResQString(IDS_REF_LINE_KIND), &view);
    auto* radios = new QVBoxLayout(group);
    for (auto [id, text] : {std::pair{IDC_REF_LINE_HORIZONTAL, IDS_REF_LINE_HORIZONTAL},
                            std::pair{IDC_REF_LINE_VERTICAL, IDS_REF_LINE_VERTICAL},
                            std::pair{IDC_REF_LINE_ANGLED, IDS_REF_LINE_ANGLED}}) {
        auto* radio = new QRadioButton(LoadResQString(text), group);
        radio->setObjectName(Name(id));
        radios->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnDirection(); });
    }
    layout->addWidget(group);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    AddEdit<QLineEdit>(form, view, IDC_REF_LINE_ANGLE, LoadResQString(IDS_TOOL_DLG_DEGREES));
    AddEdit<CLengthEdit>(form, view, IDC_REF_LINE_DISTANCE, LoadResQString(IDS_TOOL_DLG_PARALLEL_DISTANCE));
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// 752: the sizes group by group, one line each, with the angle between two
// lines or a line's angles to the horizontal and the vertical; OK only.
void BuildAngleMeasureView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CAngleMeasureDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_ANGLE_MEASURE_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* table = new QTableWidget(&view);
    table->setObjectName(Name(IDC_ANGLE_MEASURE_GRID));
    QStringList titles{LoadResQString(IDS_ANGLE_MEASURE_SIZE)};
    if (dlg.m_bTwoLines) {
        titles << LoadResQString(IDS_ANGLE_MEASURE_BETWEEN);
    } else {
        titles << LoadResQString(IDS_ANGLE_MEASURE_HORIZONTAL) << LoadResQString(IDS_ANGLE_MEASURE_VERTICAL);
    }
    table->setColumnCount(static_cast<int>(titles.size()));
    table->setHorizontalHeaderLabels(titles);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList groupLabels;
    for (std::size_t g = 0; g < dlg.m_groups.size(); ++g) {
        for (int size : dlg.m_groups[g].m_sizes) {
            const int row = table->rowCount();
            table->insertRow(row);
            const std::vector<std::string> texts = dlg.RowTexts(size);
            for (std::size_t c = 0; c < texts.size(); ++c)
                table->setItem(row, static_cast<int>(c), new QTableWidgetItem(QString::fromStdString(texts[c])));
            groupLabels << QString::number(g + 1);
        }
    }
    table->setVerticalHeaderLabels(groupLabels);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(table);
    AddOkButton(layout, view, false);
}

// Each radio enables its own edit and puts the focus there, all selected.
void BuildReverseDivisionView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CReverseDivisionDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_REVERSE_CAPTION));
    auto addRow = [&](int radioId, UINT text, int editId, std::function<void()> mode, std::function<void()> changed) {
        auto* radio = new QRadioButton(LoadResQString(text), &view);
        radio->setObjectName(Name(radioId));
        auto* edit = new CLengthEdit(&view);
        edit->setObjectName(Name(editId));
        form->addRow(radio, edit);
        OnEdited(edit, changed);
        QObject::connect(radio, &QRadioButton::clicked, &view, [edit, mode] {
            mode();
            edit->setFocus();
            edit->selectAll();
        });
        return radio;
    };
    QRadioButton* oneWay = addRow(IDC_REVERSE_ONE_WAY_MODE, IDS_REVERSE_ONE_WAY, IDC_REVERSE_ONE_WAY,
                                  [&dlg] { dlg.OnOneWayMode(); }, [&dlg] { dlg.OnChangeOneWay(); });
    QRadioButton* twoWay = addRow(IDC_REVERSE_TWO_WAY_MODE, IDS_REVERSE_TWO_WAY, IDC_REVERSE_TWO_WAY,
                                  [&dlg] { dlg.OnTwoWayMode(); }, [&dlg] { dlg.OnChangeTwoWay(); });
    (dlg.m_nMode == 0 ? oneWay : twoWay)->setChecked(true);
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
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
    auto radios = [&](UINT caption, std::initializer_list<std::pair<int, UINT>> items, std::function<void()> changed) {
        return AddRadioGroup(left, view, caption, items, std::move(changed));
    };
    QVBoxLayout* type = radios(IDS_PLEAT_VIEW_TYPE, {{IDC_PLEAT_KNIFE, IDS_PLEAT_VIEW_KNIFE}, {IDC_PLEAT_BOX, IDS_PLEAT_VIEW_BOX}},
                               [&dlg] { dlg.OnTypeChanged(); });
    QObject::connect(AddCheck(type, view, IDC_PLEAT_FOLD_OVER, IDS_PLEAT_VIEW_FOLD_OVER), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnOptionChanged(); });
    radios(IDS_PLEAT_VIEW_EFFECT, {{IDC_PLEAT_HIDDEN, IDS_PLEAT_VIEW_HIDDEN}, {IDC_PLEAT_VISIBLE, IDS_PLEAT_VIEW_VISIBLE}},
           [] {});
    QVBoxLayout* lines = radios(IDS_PLEAT_VIEW_LINES,
                                {{IDC_PLEAT_LINE_CENTRE, IDS_PLEAT_VIEW_CENTRE}, {IDC_PLEAT_LINE_BOTH, IDS_PLEAT_VIEW_BOTH},
                                 {IDC_PLEAT_LINE_RIGHT, IDS_PLEAT_VIEW_RIGHT}},
                                [&dlg] { dlg.OnOptionChanged(); });
    lines->parentWidget()->setObjectName(Name(IDC_PLEAT_LINE_GROUP));
    auto* form = new QFormLayout;
    left->addLayout(form);
    // Each edit with a label of its own id, so that the dialog hides both.
    for (auto [labelId, editId, text] : {std::tuple{IDC_PLEAT_COUNT_LABEL, IDC_PLEAT_COUNT, IDS_PLEAT_VIEW_COUNT},
                                         std::tuple{IDC_PLEAT_LENGTH_LABEL, IDC_PLEAT_LENGTH, IDS_PLEAT_LENGTH}}) {
        auto* label = new QLabel(LoadResQString(text), &view);
        label->setObjectName(Name(labelId));
        auto* edit = new QLineEdit(&view);
        edit->setObjectName(Name(editId));
        form->addRow(label, edit);
        OnEdited(edit, [&dlg] { dlg.OnOptionChanged(); });
    }
    auto* perSize = new QPushButton(LoadResQString(IDS_PLEAT_VIEW_LENGTHS), &view);
    perSize->setObjectName(Name(IDC_PLEAT_LENGTHS));
    form->addRow(perSize);
    QObject::connect(perSize, &QPushButton::clicked, &view, [&dlg] { dlg.OnLengthsPerSize(); });
    AddCheck(left, view, IDC_PLEAT_ALL_GROUPS, IDS_PLEAT_VIEW_ALL_GROUPS);
    for (auto [id, text, handler] : {std::tuple{IDC_PLEAT_NOTCH, IDS_PLEAT_VIEW_NOTCH, &CPleatDlg::OnNotchAttr},
                                     std::tuple{IDC_PLEAT_SLASH, IDS_PLEAT_VIEW_SLASH, &CPleatDlg::OnSlashAttr}}) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
        left->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, handler = handler] { (dlg.*handler)(); });
    }
    left->addStretch();
    QWidget* place = MakeGridPlace(&view, Name(IDC_PLEAT_GRID_PLACE), Name(IDC_PLEAT_GRID), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(260, 200);
    auto* right = new QVBoxLayout;
    row->addLayout(right, 1);
    right->addWidget(place, 1);
    // The grading of the grid's current column, and its grade-step view.
    auto* grading = new QHBoxLayout;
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
}

// The designed-pleat dialog: the count and the two spreads, the type, effect
// and pleat line groups with the fold-over check, the pleat line length, the
// slant strokes and the joining check; every typed value and choice goes to
// the dialog at once, which has its tool preview the spread.
void BuildPleatSpreadView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CPleatSpreadDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_PSPREAD_CAPTION));
    OnEdited(AddEdit<QLineEdit>(form, view, IDC_PSPREAD_COUNT, LoadResQString(IDS_PSPREAD_COUNT)),
             [&dlg] { dlg.OnChangeCount(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_PSPREAD_UPPER, LoadResQString(IDS_PSPREAD_UPPER)),
             [&dlg] { dlg.OnChangeUpper(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_PSPREAD_LOWER, LoadResQString(IDS_PSPREAD_LOWER)),
             [&dlg] { dlg.OnChangeLower(); });
    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);
    QVBoxLayout* type = AddRadioGroup(groups, view, IDS_PSPREAD_TYPE,
                                      {{IDC_PSPREAD_KNIFE, IDS_PSPREAD_KNIFE}, {IDC_PSPREAD_BOX, IDS_PSPREAD_BOX}},
                                      [&dlg] { dlg.OnType(); });
    QObject::connect(AddCheck(type, view, IDC_PSPREAD_OTHER_SIDE, IDS_PSPREAD_OTHER_SIDE), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnLineChoice(); });
    AddRadioGroup(groups, view, IDS_PSPREAD_EFFECT, {{IDC_PSPREAD_HIDDEN, IDS_PSPREAD_HIDDEN}, {IDC_PSPREAD_OPEN, IDS_PSPREAD_OPEN}},
                  [&dlg] { dlg.OnEffect(); });
    // The dialog writes the pleat line counts on these by type and effect.
    QVBoxLayout* lines = AddGroup(groups, view, IDS_PSPREAD_LINES);
    for (QRadioButton* radio : AddKindRadios(lines, view, {{IDC_PSPREAD_FEWER_LINES, 0}, {IDC_PSPREAD_MORE_LINES, 0}}))
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnLineChoice(); });
    auto* lengths = new QFormLayout;
    layout->addLayout(lengths);
    OnEdited(AddEdit<CLengthEdit>(lengths, view, IDC_PSPREAD_LINE_LENGTH, LoadResQString(IDS_PSPREAD_LINE_LENGTH)),
             [&dlg] { dlg.OnChangeLineLength(); });
    auto* slants = new QVBoxLayout;
    layout->addLayout(slants);
    QObject::connect(AddCheck(slants, view, IDC_PSPREAD_USE_SLANT, IDS_PSPREAD_USE_SLANT), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnUseSlant(); });
    auto* slantForm = new QFormLayout;
    slants->addLayout(slantForm);
    OnEdited(AddEdit<QLineEdit>(slantForm, view, IDC_PSPREAD_SLANT_COUNT, LoadResQString(IDS_PSPREAD_SLANT_COUNT)),
             [&dlg] { dlg.OnChangeSlant(); });
    OnEdited(AddEdit<CLengthEdit>(slantForm, view, IDC_PSPREAD_SLANT_START, LoadResQString(IDS_PSPREAD_SLANT_START)),
             [&dlg] { dlg.OnChangeSlant(); });
    OnEdited(AddEdit<CLengthEdit>(slantForm, view, IDC_PSPREAD_SLANT_SPACING, LoadResQString(IDS_PSPREAD_SLANT_SPACING)),
             [&dlg] { dlg.OnChangeSlant(); });
    AddCheck(layout, view, IDC_PSPREAD_JOIN, IDS_PSPREAD_JOIN);
    AddButtons(layout, view, dlg);
}

// Rows of an edit, two arrow buttons (the up arrow reporting -1, the down
// arrow +1, as one control) and a slider, for dialogs that keep their
// sliders' ranges and positions themselves: after every handler the sliders
// take them again.
class CSliderRows {
public:
    struct CHooks {
        std::function<int(int)> min, max, pos;
        std::function<void(int, int)> slider, released, spin;
    };
    CSliderRows(QDialog& view, CHooks hooks)
        : m_view(view), m_hooks(std::make_shared<CHooks>(std::move(hooks))),
          m_sliders(std::make_shared<std::vector<QSlider*>>()) {}

    std::function<void()> Sync() const {
        return [hooks = m_hooks, sliders = m_sliders] {
            for (QSlider* slider : *sliders) {
                const QSignalBlocker quiet(slider);
                const int id = ControlId(slider);
                slider->setMinimum(hooks->min(id));
                slider->setMaximum(hooks->max(id));
                slider->setValue(hooks->pos(id));
            }
        };
    }
    // A handler followed by the sliders' update.
    std::function<void()> Then(std::function<void()> handler) const {
        return [handler = std::move(handler), sync = Sync()] {
            handler();
            sync();
        };
    }
    void AddSlider(QBoxLayout* row, int id) {
        auto* slider = new QSlider(Qt::Horizontal, &m_view);
        slider->setObjectName(Name(id));
        slider->setMinimumWidth(160);
        row->addWidget(slider, 1);
        m_sliders->push_back(slider);
        // A drag reports every move and, apart, the handle let go: the dialog
        // grows a range only when the handle is let go at its end.
        auto moved = Then([hooks = m_hooks, slider, id] { hooks->slider(id, slider->sliderPosition()); });
        QObject::connect(slider, &QSlider::sliderMoved, &m_view, moved);
        QObject::connect(slider, &QSlider::sliderReleased, &m_view,
                         Then([hooks = m_hooks, slider, id] { hooks->released(id, slider->sliderPosition()); }));
        QObject::connect(slider, &QSlider::actionTriggered, &m_view, [moved](int action) {
            if (action != QAbstractSlider::SliderMove) moved();
        });
    }
    void AddRow(QFormLayout* form, QLineEdit* edit, int editId, int spinId, int sliderId, UINT label,
                std::function<void()> changed) {
        auto* row = new QHBoxLayout;
        edit->setObjectName(Name(editId));
        row->addWidget(edit);
        OnEdited(edit, Then(std::move(changed)));
        auto* spin = new QWidget(&m_view);
        spin->setObjectName(Name(spinId));
        auto* arrows = new QVBoxLayout(spin);
        arrows->setContentsMargins(0, 0, 0, 0);
        arrows->setSpacing(0);
        for (auto [arrow, delta] : {std::pair{Qt::UpArrow, -1}, std::pair{Qt::DownArrow, 1}}) {
            auto* button = new QToolButton(spin);
            button->setArrowType(arrow);
            button->setAutoRepeat(true);
            arrows->addWidget(button);
            QObject::connect(button, &QToolButton::clicked, &m_view,
                             Then([hooks = m_hooks, spinId, delta = delta] { hooks->spin(spinId, delta); }));
        }
        row->addWidget(spin);
        AddSlider(row, sliderId);
        form->addRow(LoadResQString(label), row);
    }

private:
    QDialog& m_view;
    std::shared_ptr<CHooks> m_hooks;
    std::shared_ptr<std::vector<QSlider*>> m_sliders;
};

template <class D>
CSliderRows::CHooks SliderHooks(D& dlg, int countSlider) {
    return {[countSlider](int id) { return id == countSlider ? 1 : 0; }, [&dlg](int id) { return dlg.SliderMax(id); },
            [&dlg](int id) { return dlg.SliderPos(id); }, [&dlg](int id, int pos) { dlg.OnSlider(id, pos); },
            [&dlg](int id, int pos) { dlg.OnSliderReleased(id, pos); },
            [&dlg](int id, int delta) { dlg.OnSpin(id, delta); }};
}

// The round flounce dialog: the width, the length group with the inner and
// outer lengths, the spiral group with the inner diameter and the start
// angle's slider, the piece check.
void BuildFlounceLengthView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CFlounceLengthDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_FLEN_CAPTION));
    CSliderRows rows(view, SliderHooks(dlg, 0));
    rows.AddRow(form, new CLengthEdit(&view), IDC_FLEN_WIDTH, IDC_FLEN_WIDTH_SPIN, IDC_FLEN_WIDTH_SLIDER, IDS_FLEN_WIDTH,
                [&dlg] { dlg.OnChangeWidth(); });
    QVBoxLayout* lengths = AddRadioGroup(layout, view, IDS_FLEN_LENGTH,
                                         {{IDC_FLEN_INNER_MODE, IDS_FLEN_INNER_MODE}, {IDC_FLEN_OUTER_MODE, IDS_FLEN_OUTER_MODE}},
                                         [&dlg] { dlg.OnLengthMode(); });
    auto* lengthForm = new QFormLayout;
    lengths->addLayout(lengthForm);
    rows.AddRow(lengthForm, new CLengthEdit(&view), IDC_FLEN_INNER, IDC_FLEN_INNER_SPIN, IDC_FLEN_INNER_SLIDER,
                IDS_FLEN_INNER_MODE, [&dlg] { dlg.OnChangeInner(); });
    rows.AddRow(lengthForm, new CLengthEdit(&view), IDC_FLEN_OUTER, IDC_FLEN_OUTER_SPIN, IDC_FLEN_OUTER_SLIDER,
                IDS_FLEN_OUTER_MODE, [&dlg] { dlg.OnChangeOuter(); });
    QVBoxLayout* spirals = AddRadioGroup(layout, view, IDS_FLEN_SPIRAL,
                                         {{IDC_FLEN_SPIRAL1, IDS_FLEN_SPIRAL1}, {IDC_FLEN_SPIRAL2, IDS_FLEN_SPIRAL2}},
                                         rows.Then([&dlg] { dlg.OnSpiral(); }));
    auto* spiralForm = new QFormLayout;
    spirals->addLayout(spiralForm);
    rows.AddRow(spiralForm, new CLengthEdit(&view), IDC_FLEN_DIAMETER, IDC_FLEN_DIAMETER_SPIN,
                IDC_FLEN_DIAMETER_SLIDER, IDS_FLEN_DIAMETER, [&dlg] { dlg.OnChangeDiameter(); });
    auto* angleRow = new QHBoxLayout;
    rows.AddSlider(angleRow, IDC_FLEN_START_ANGLE);
    spiralForm->addRow(LoadResQString(IDS_FLEN_START_ANGLE), angleRow);
    QObject::connect(AddCheck(layout, view, IDC_FLEN_MAKE_PIECE, IDS_FLEN_MAKE_PIECE), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnMakePiece(); });
    AddButtons(layout, view, dlg);
    // The dialog sets its ranges while it opens, after the view is built.
    QTimer::singleShot(0, &view, rows.Sync());
}

// The flounce dialog: the spiral forms, the count and the two amounts, the
// tightness slider and the two checks.
void BuildSpiralFlounceView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSpiralFlounceDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_FLEN_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    CSliderRows rows(view, SliderHooks(dlg, IDC_SFL_COUNT_SLIDER));
    AddRadioGroup(layout, view, IDS_FLEN_SPIRAL,
                  {{IDC_SFL_SPIRAL1, IDS_FLEN_SPIRAL1}, {IDC_SFL_SPIRAL2, IDS_FLEN_SPIRAL2}, {IDC_SFL_SPIRAL3, IDS_SFL_SPIRAL3}},
                  rows.Then([&dlg] { dlg.OnSpiral(); }));
    auto* form = new QFormLayout;
    layout->addLayout(form);
    rows.AddRow(form, new QLineEdit(&view), IDC_SFL_COUNT, IDC_SFL_COUNT_SPIN, IDC_SFL_COUNT_SLIDER, IDS_SFL_COUNT,
                [&dlg] { dlg.OnChangeCount(); });
    rows.AddRow(form, new CLengthEdit(&view), IDC_SFL_UPPER, IDC_SFL_UPPER_SPIN, IDC_SFL_UPPER_SLIDER, IDS_SFL_UPPER,
                [&dlg] { dlg.OnChangeUpper(); });
    rows.AddRow(form, new CLengthEdit(&view), IDC_SFL_LOWER, IDC_SFL_LOWER_SPIN, IDC_SFL_LOWER_SLIDER, IDS_SFL_LOWER,
                [&dlg] { dlg.OnChangeLower(); });
    auto* tightRow = new QHBoxLayout;
    rows.AddSlider(tightRow, IDC_SFL_TIGHTNESS);
    form->addRow(LoadResQString(IDS_SFL_TIGHTNESS), tightRow);
    QObject::connect(AddCheck(layout, view, IDC_SFL_SMOOTH, IDS_SFL_SMOOTH), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnSmooth(); });
    AddCheck(layout, view, IDC_SFL_MAKE_PIECE, IDS_FLEN_MAKE_PIECE);
    AddButtons(layout, view, dlg);
    QTimer::singleShot(0, &view, rows.Sync());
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
    auto* left = new QVBoxLayout;
    row->addLayout(left, 1);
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
    QObject::connect(AddCheck(grading, view, IDC_TDART_ALL_GROUPS, IDS_NPOS_ALL_GROUPS), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.UpdateData(TRUE); });
    grading->addStretch();
    auto* right = new QVBoxLayout;
    row->addLayout(right);
    auto exchange = [&dlg] { dlg.UpdateData(TRUE); };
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
    for (auto [id, text, handler] : {std::tuple{IDC_TDART_DRILL, IDS_VDART_DRILL_ATTR, &D::OnDrillAttributes},
                                     std::tuple{IDC_TDART_NOTCH, IDS_TDART_NOTCH_ATTR, &D::OnNotchAttributes}}) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
        right->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, handler = handler] { (dlg.*handler)(); });
    }
    right->addStretch();
    AddButtons(layout, view, dlg);
}

// The slash lines dialog: the check above the count and the two lengths;
// the check enables them.
void BuildSlashAttrView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSlashAttrDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_SLASH_CAPTION));
    auto* use = new QCheckBox(LoadResQString(IDS_SLASH_USE), &view);
    use->setObjectName(Name(IDC_SLASH_USE));
    form->addRow(use);
    QObject::connect(use, &QCheckBox::clicked, &view, [&dlg] { dlg.OnUseChanged(); });
    AddEdit<QLineEdit>(form, view, IDC_SLASH_COUNT, LoadResQString(IDS_SLASH_COUNT));
    AddEdit<CLengthEdit>(form, view, IDC_SLASH_START, LoadResQString(IDS_SLASH_START));
    AddEdit<CLengthEdit>(form, view, IDC_SLASH_INTERVAL, LoadResQString(IDS_SLASH_INTERVAL));
    AddButtons(layout, view, dialog);
}

// The fabric grid's place (2063): every grid the dialog makes comes into it
// as window 201, its drop-down list offering the dialog's names.
QWidget* AddFabricGridPlace(QVBoxLayout* layout, QDialog& view, CPatternInfoDlg& dlg) {
    layout->addWidget(new QLabel(LoadResQString(IDS_PIECE_INFO_COPIES_OF_PIECE), &view));
    QWidget* place = MakeGridPlace(&view, Name(IDC_PIECE_FABRICS), Name(IDC_PIECE_FABRIC_GRID), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) {
                                       widget->ResetListItems();
                                       for (const std::string& name : dlg.m_OfferedNames) widget->AddListString(name);
                                   });
    place->setFixedSize(kFabricGridPlaceSize);
    layout->addWidget(place);
    return place;
}

// After a refused OK or Apply the grid shows the fabric line named twice
// with its name open for editing.
// It runs once the dialog has handled the click.
void SyncFabricGrid(QWidget& view) {
    QTimer::singleShot(0, &view, [&view] {
        if (auto* grid = view.findChild<CGridWidget*>(Name(IDC_PIECE_FABRIC_GRID))) grid->SyncWithModel();
    });
}

// Bitmaps 236 and 235 (pressed) of the dictionary buttons: a closed book.
QPixmap DictionaryBookPicture(bool pressed) {
    QPixmap picture(24, 22);
    picture.fill(pressed ? QColor(160, 160, 160) : QColor(212, 208, 200));
    QPainter painter(&picture);
    const int shift = pressed ? 1 : 0;
    painter.setPen(Qt::black);
    painter.setBrush(QColor(0, 70, 140));
    painter.drawRect(QRect(5 + shift, 3 + shift, 13, 15));
    painter.setPen(QColor(240, 240, 240));
    painter.drawLine(8 + shift, 4 + shift, 8 + shift, 17 + shift);
    painter.drawLine(10 + shift, 8 + shift, 16 + shift, 8 + shift);
    return picture;
}

// A dictionary button that hands its click to the dialog.
QPushButton* AddPieceDictionaryButton(QBoxLayout* row, QDialog& view, CPatternInfoDlg& dlg, int id) {
    auto* button = new QPushButton(&view);
    button->setObjectName(Name(id));
    const QPixmap up = DictionaryBookPicture(false), down = DictionaryBookPicture(true);
    button->setIcon(up);
    button->setIconSize(up.size());
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::pressed, button, [button, down] { button->setIcon(down); });
    QObject::connect(button, &QPushButton::released, button, [button, up] { button->setIcon(up); });
    QObject::connect(button, &QPushButton::clicked, &view, [&dlg, id] { dlg.OnCommand(static_cast<UINT>(id)); });
    row->addWidget(button);
    return button;
}

void BuildPieceInfoView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CPatternInfoDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_PIECE_INFO_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    BuildPieceFieldsView(view, dlg, layout);
    AddButtons(layout, view, dlg);
    QObject::connect(view.findChild<QPushButton*>(Name(IDOK)), &QPushButton::clicked, &view,
                     [&view] { SyncFabricGrid(view); });
}

// Calls back on a mouse press in a window or any of its controls.
class CPressWatcher : public QObject {
public:
    CPressWatcher(QWidget* window, std::function<void()> pressed)
        : QObject(window), m_pWindow(window), m_fnPressed(std::move(pressed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == m_pWindow || m_pWindow->isAncestorOf(widget)) m_fnPressed();
        }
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
    auto& dlg = static_cast<CPatternDataDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_PIECE_DATA_CAPTION));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != &view && top->inherits("QMainWindow")) {
            view.setParent(top, view.windowFlags() | Qt::Tool);
            break;
        }
    }
    // A press anywhere in the window, whichever control takes it.
    auto* presses = new CPressWatcher(&view, [&dlg] { dlg.OnWindowPressed(); });
    qApp->installEventFilter(presses);
    auto* page = new QWidget(&view);
    auto* layout = new QVBoxLayout(page);
    BuildPieceFieldsView(view, dlg, layout);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* more = new QPushButton(QStringLiteral("..."), &view);
    more->setObjectName(Name(IDC_PIECE_DATA_MORE));
    more->setAutoDefault(false);
    QObject::connect(more, &QPushButton::clicked, &view, [&dlg] { dlg.OnMoreOrLess(); });
    buttons->addWidget(more);
    buttons->addStretch(1);
    auto* apply = new QPushButton(LoadResQString(IDS_PIECE_DATA_APPLY), &view);
    apply->setObjectName(Name(IDC_PIECE_DATA_APPLY));
    apply->setDefault(true);
    QObject::connect(apply, &QPushButton::clicked, &view, [&view, &dlg] {
        dlg.OnApply();
        SyncFabricGrid(view);
    });
    buttons->addWidget(apply);
    auto* close = new QPushButton(LoadResQString(IDS_PIECE_DATA_CLOSE), &view);
    close->setObjectName(Name(IDCANCEL));
    close->setAutoDefault(false);
    buttons->addWidget(close);
    const auto addMark = [&view, layout](int id) {
        auto* mark = new QWidget(&view);
        mark->setObjectName(Name(id));
        mark->setFixedHeight(0);
        layout->addWidget(mark);
    };
    addMark(IDC_PIECE_DATA_COMPACT_END);
    // The compact window ends clear of the size data's frame.
    layout->addSpacing(2 * kPieceDataMarkGap);

    auto* sizeData = new QGroupBox(LoadResQString(IDS_PIECE_DATA_SIZES), &view);
    auto* grid = new QGridLayout(sizeData);
    grid->addWidget(new QLabel(LoadResQString(IDS_PIECE_DATA_SIZE), sizeData), 0, 0);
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
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(new QLabel(LoadResQString(values[i].text), sizeData), i + 1, 0);
        auto* edit = new QLineEdit(sizeData);
        edit->setObjectName(Name(values[i].edit));
        edit->setMaxLength(30);
        edit->setReadOnly(true);
        grid->addWidget(edit, i + 1, 1, 1, 2);
        auto* unit = new QLabel(sizeData);
        unit->setObjectName(Name(values[i].unit));
        grid->addWidget(unit, i + 1, 3);
    }
    layout->addWidget(sizeData);
    addMark(IDC_PIECE_DATA_FULL_END);
    QObject::connect(size, &QComboBox::activated, &view, [&dlg] { dlg.OnSizeOrGrossChange(); });
    QObject::connect(gross, &QCheckBox::clicked, &view, [&dlg] { dlg.OnSizeOrGrossChange(); });

    // The page keeps its full size; the window, without a layout of its own,
    // shows as much of it as the dialog makes room for.
    page->setFixedSize(page->sizeHint());
    layout->activate();
    view.resize(page->size());
}

}  // namespace

void BuildPieceFieldsView(QDialog& view, CPatternInfoDlg& dlg, QVBoxLayout* layout) {
    auto* form = new QFormLayout;
    layout->addLayout(form);
    for (auto [id, text, dictionary] :
         {std::tuple{IDC_PIECE_NAME, IDS_PIECE_INFO_NAME, IDC_PIECE_NAME_DICT},
          std::tuple{IDC_PIECE_DESCRIPTION, IDS_PIECE_INFO_DESCRIPTION, IDC_PIECE_DESCRIPTION_DICT}}) {
        // The name box helps typing a name its dictionary holds.
        QComboBox* combo = id == IDC_PIECE_NAME ? new CQtDictComboBox(&view) : new QComboBox(&view);
        combo->setObjectName(Name(id));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        auto* row = new QHBoxLayout;
        row->addWidget(combo, 1);
        AddPieceDictionaryButton(row, view, dlg, dictionary);
        form->addRow(LoadResQString(text), row);
    }
    AddEdit<QLineEdit>(form, view, IDC_PIECE_CODE, LoadResQString(IDS_PIECE_INFO_CODE))->setMaxLength(kPieceCodeChars);
    AddEdit<CLengthEdit>(form, view, IDC_PIECE_CUT_LOSS, LoadResQString(IDS_PIECE_INFO_CUT_LOSS))
        ->setMaxLength(kPieceCutLossChars);
    auto* tilt = new QLineEdit(&view);
    tilt->setObjectName(Name(IDC_PIECE_TILT));
    tilt->setMaxLength(kPieceTiltChars);
    auto* tiltRow = new QHBoxLayout;
    tiltRow->addWidget(tilt);
    tiltRow->addWidget(new QLabel(LoadResQString(IDS_TOOL_DLG_DEGREES), &view));
    form->addRow(LoadResQString(IDS_PIECE_INFO_TILT), tiltRow);

    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);
    AddKindRadios(AddGroup(groups, view, IDS_PIECE_INFO_GRAIN), view,
                  {{IDC_PIECE_GRAIN_ONE_WAY, IDS_PIECE_INFO_ONE_WAY},
                   {IDC_PIECE_GRAIN_TWO_WAY, IDS_PIECE_INFO_TWO_WAY},
                   {IDC_PIECE_GRAIN_FOUR_WAY, IDS_PIECE_INFO_FOUR_WAY},
                   {IDC_PIECE_GRAIN_ANY, IDS_PIECE_INFO_ANY}});
    QVBoxLayout* fold = AddGroup(groups, view, IDS_PIECE_INFO_FOLD);
    AddCheck(fold, view, IDC_PIECE_FOLD_UP_DOWN, IDS_PIECE_INFO_UP_DOWN);
    AddCheck(fold, view, IDC_PIECE_FOLD_LEFT_RIGHT, IDS_PIECE_INFO_LEFT_RIGHT);
    QVBoxLayout* positioning = AddGroup(groups, view, IDS_PIECE_INFO_POSITIONING);
    AddKindRadios(positioning, view,
                  {{IDC_PIECE_POSITION_NONE, IDS_PIECE_INFO_UNDEFINED},
                   {IDC_PIECE_POSITION_LEFT, IDS_PIECE_INFO_LEFT},
                   {IDC_PIECE_POSITION_RIGHT, IDS_PIECE_INFO_RIGHT}});
    AddCheck(positioning, view, IDC_PIECE_POSITION_PAIR, IDS_PIECE_INFO_LEFT_RIGHT);
    auto* flipRow = new QVBoxLayout;
    layout->addLayout(flipRow);
    AddCheck(flipRow, view, IDC_PIECE_ALLOW_FLIP, IDS_PIECE_INFO_FLIP);
    AddFabricGridPlace(layout, view, dlg);
}

void SetCursorDialogBounds(std::function<CRect()> bounds) {
    s_cursorDialogBounds = std::move(bounds);
}

void AddDialogButtons(QVBoxLayout* layout, QDialog& view, CDialog& dialog) { AddButtons(layout, view, dialog); }
// A small tool window in the design view's top right corner: one row of the
// three modes and the two negations, the arrow cursor over it whatever the
// tool shows over the view.
void BuildCopyGradeValueView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CCopyGradeValueDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_COPY_GRADE_CAPTION));
    view.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    view.setAttribute(Qt::WA_ShowWithoutActivating);
    view.setCursor(Qt::ArrowCursor);
    auto* row = new QHBoxLayout(&view);
    const std::pair<int, UINT> modes[] = {
        {IDC_COPY_GRADE_XY, 49401}, {IDC_COPY_GRADE_X, 49402}, {IDC_COPY_GRADE_Y, 49403}};
    std::vector<QRadioButton*> group;
    for (const auto& [id, text] : modes) {
        auto* radio = new QRadioButton(LoadResQString(text), &view);
        radio->setObjectName(Name(id));
        radio->setAutoExclusive(false);
        row->addWidget(radio);
        group.push_back(radio);
    }
    for (QRadioButton* radio : group)
        QObject::connect(radio, &QRadioButton::clicked, &view, [radio, group, &dlg] {
            for (QRadioButton* other : group) other->setChecked(other == radio);
            dlg.OnModeClicked();
        });
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_COPY_GRADE_FLIP_X, 49404}, {IDC_COPY_GRADE_FLIP_Y, 49405}}) {
        auto* check = new QCheckBox(LoadResQString(text), &view);
        check->setObjectName(Name(id));
        row->addWidget(check);
        QObject::connect(check, &QCheckBox::clicked, &view, [&dlg] { dlg.OnFlipClicked(); });
    }
    PlaceAtViewTopRight(view);
}

// The grading tool windows at the view's top right: the caption, a tool
// window over which the arrow shows, the size grid in its place at the left;
// the column at the right for the controls is returned.
QVBoxLayout* StartGradingToolWindow(QDialog& view, CSizeGridDialog& dlg, UINT caption, int placeId, int gridId,
                                    QSize gridMinimum) {
    view.setWindowTitle(LoadResQString(caption));
    view.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    view.setAttribute(Qt::WA_ShowWithoutActivating);
    view.setCursor(Qt::ArrowCursor);
    view.setSizeGripEnabled(true);
    auto* top = new QHBoxLayout(&view);
    QWidget* place = MakeGridPlace(&view, Name(placeId), Name(gridId), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(gridMinimum);
    top->addWidget(place, 1);
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    return right;
}

// "应用" (the default button; the window stays) and "关闭" at the column's foot.
void AddApplyCloseButtons(QVBoxLayout* column, QDialog& view) {
    column->addStretch();
    for (const auto& [id, text] : {std::pair<int, UINT>{IDOK, IDS_CIRCLE_GRADE_APPLY}, {IDCANCEL, IDS_CIRCLE_GRADE_CLOSE}}) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
        button->setDefault(id == IDOK);
        button->setAutoDefault(id == IDOK);
        column->addWidget(button);
    }
}

// The arc grading window: a tool window at the design view's top right, the
// size grid beside the two checks and the end switch, "应用" (the default
// button, the window stays) and "关闭".
void BuildArcGradeView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CArcGradeDlg&>(dialog);
    QVBoxLayout* right = StartGradingToolWindow(view, dlg, IDS_CIRCLE_GRADE_CAPTION, IDC_CIRCLE_GRADE_PLACE,
                                                IDC_CIRCLE_GRADE_GRID, QSize(300, 140));
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_CIRCLE_GRADE_EQUAL, IDS_CIRCLE_GRADE_EQUAL},
                                   {IDC_CIRCLE_GRADE_STEPS, IDS_CIRCLE_GRADE_STEPS}}) {
        auto* check = new QCheckBox(LoadResQString(text), &view);
        check->setObjectName(Name(id));
        right->addWidget(check);
        QObject::connect(check, &QCheckBox::clicked, &view, [&dlg, id = id] {
            if (id == IDC_CIRCLE_GRADE_EQUAL) dlg.OnAllEqual();
            else dlg.OnGradeSteps();
        });
    }
    auto* switchEnd = new QPushButton(LoadResQString(IDS_CIRCLE_GRADE_SWITCH_END), &view);
    switchEnd->setObjectName(Name(IDC_CIRCLE_GRADE_SWITCH_END));
    switchEnd->setAutoDefault(false);
    right->addWidget(switchEnd);
    QObject::connect(switchEnd, &QPushButton::clicked, &view, [&dlg] { dlg.OnSwitchEnd(); });
    AddApplyCloseButtons(right, view);
    PlaceAtViewTopRight(view);
}

// The assistant-line point grading window: a tool window at the design
// view's top right, the size grid beside the two positioning modes, the
// anchor switch, the grading checks and buttons, "应用" and "关闭".
void BuildAssistPointGradeView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CAssistPointGradeDlg&>(dialog);
    QVBoxLayout* right = StartGradingToolWindow(view, dlg, IDS_ASSIST_GRADE_CAPTION, IDC_ASSIST_GRADE_PLACE,
                                                IDC_ASSIST_GRADE_GRID, QSize(200, 140));
    QVBoxLayout* modes = AddGroup(right, view, IDS_ASSIST_GRADE_MODE);
    std::vector<QRadioButton*> group;
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_ASSIST_GRADE_DISTANCE, IDS_ASSIST_GRADE_DISTANCE},
                                   {IDC_ASSIST_GRADE_RATIO, IDS_ASSIST_GRADE_RATIO}}) {
        auto* radio = new QRadioButton(LoadResQString(text), &view);
        radio->setObjectName(Name(id));
        modes->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg, id = id] { dlg.OnMode(id == IDC_ASSIST_GRADE_RATIO); });
    }
    const std::pair<int, UINT> buttons[] = {{IDC_ASSIST_GRADE_CHANGE_ANCHOR, IDS_ASSIST_GRADE_CHANGE_ANCHOR},
                                            {IDC_ASSIST_GRADE_EQUAL, IDS_CIRCLE_GRADE_EQUAL},
                                            {IDC_ASSIST_GRADE_EVEN, IDS_ASSIST_GRADE_EVEN}};
    for (const auto& [id, text] : buttons) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);  // the grid keeps its editor open for equal sizes and even grade
        right->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, id = id] {
            if (id == IDC_ASSIST_GRADE_CHANGE_ANCHOR) dlg.OnChangeAnchor();
            else if (id == IDC_ASSIST_GRADE_EQUAL) dlg.OnEqualSizes();
            else dlg.OnEvenGrade();
        });
    }
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_ASSIST_GRADE_STEPS, IDS_CIRCLE_GRADE_STEPS},
                                   {IDC_ASSIST_GRADE_ALL_GROUPS, IDS_ASSIST_GRADE_ALL_GROUPS}}) {
        auto* check = new QCheckBox(LoadResQString(text), &view);
        check->setObjectName(Name(id));
        right->addWidget(check);
        QObject::connect(check, &QCheckBox::clicked, &view, [&dlg, id = id] {
            if (id == IDC_ASSIST_GRADE_STEPS) dlg.OnGradeSteps();
            else dlg.OnAllGroups();
        });
    }
    AddApplyCloseButtons(right, view);
    view.setMinimumSize(view.layout()->minimumSize().expandedTo(QSize(360, 220)));
    PlaceAtViewTopRight(view);
}

// The non-parallel edge window: a tool window beside the cursor with the two
// modes in a group, the distance (each typed change goes to the tool), "应用"
// the default button and "重做" (like Escape) starting the tool over.
void BuildUnParallelView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CUnParallelDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_UNPARALLEL_CAPTION));
    view.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(&view);
    QVBoxLayout* modes = AddGroup(layout, view, IDS_UNPARALLEL_MODE);
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_UNPARALLEL_ADD, IDS_UNPARALLEL_ADD},
                                   {IDC_UNPARALLEL_REPLACE, IDS_UNPARALLEL_REPLACE}}) {
        auto* radio = new QRadioButton(LoadResQString(text), &view);
        radio->setObjectName(Name(id));
        modes->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnMode(); });
    }
    auto* form = new QFormLayout;
    layout->addLayout(form);
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_UNPARALLEL_DISTANCE, LoadResQString(IDS_UNPARALLEL_DISTANCE)),
             [&dlg] { dlg.OnChangeDistance(); });
    auto* row = new QHBoxLayout;
    AddCalculatorButton(row, view, dlg);
    row->addStretch();
    for (const auto& [id, text] : {std::pair<int, UINT>{IDOK, IDS_UNPARALLEL_APPLY}, {IDCANCEL, IDS_UNPARALLEL_REDO}}) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
        button->setDefault(id == IDOK);
        button->setAutoDefault(id == IDOK);
        row->addWidget(button);
    }
    layout->addLayout(row);
    PlaceBesideCursor(view, dlg);
}

// The merge-adjust options: a tool window without OK or Cancel, first in the
// design view's top right corner, later where the user left it (the window
// goes with every reset and comes back at the next adjustment).
std::optional<QPoint> s_assemblingLeftAt;

// Notes where the user moves the window to.
class CMovedWindowWatcher : public QObject {
public:
    explicit CMovedWindowWatcher(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move)
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isVisible())
                s_assemblingLeftAt = window->pos();
        return false;
    }
};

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

void BuildAssemblingModifyView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CAssemblingModifyDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_ASSEMBLING_CAPTION));
    view.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    view.setAttribute(Qt::WA_ShowWithoutActivating);
    view.setCursor(Qt::ArrowCursor);
    auto* layout = new QVBoxLayout(&view);
    QObject::connect(AddCheck(layout, view, IDC_ASSEMBLING_FLIP, IDS_ASSEMBLING_FLIP), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnFlipGroup(); });
    QObject::connect(AddCheck(layout, view, IDC_ASSEMBLING_FIXED_LENGTH, IDS_ASSEMBLING_FIXED_LENGTH),
                     &QCheckBox::clicked, &view, [&dlg] { dlg.OnFixedLength(); });
    QVBoxLayout* modes = AddGroup(layout, view, IDS_ASSEMBLING_SHAPE);
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_ASSEMBLING_MANUAL, IDS_ASSEMBLING_MANUAL},
                                   {IDC_ASSEMBLING_SMOOTH, IDS_ASSEMBLING_SMOOTH}}) {
        auto* radio = new QRadioButton(LoadResQString(text), &view);
        radio->setObjectName(Name(id));
        modes->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnShapeMode(); });
    }
    QTimer::singleShot(0, &view, [&view] {
        if (s_assemblingLeftAt) {
            view.move(*s_assemblingLeftAt);
        } else {
            MoveToViewTopRight(view);
        }
        new CMovedWindowWatcher(&view);
    });
}

// Eats Enter before the window's own handling, so that it never closes it.
class CEnterSwallower : public QObject {
public:
    explicit CEnterSwallower(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
};

// The walk window: a tool window without a parent kept on top, the fixed piece's offset
// above the walked length and the walking piece's below it, then the notch
// button and the options; first at the design view's top right.
void BuildSewUpView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSewUpDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_SEW_UP_CAPTION));
    // Without a parent it would go behind the main window at the next click
    // in the view: it stays on top while the walk lasts.
    view.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                        Qt::WindowStaysOnTopHint);
    view.setAttribute(Qt::WA_ShowWithoutActivating);
    view.setCursor(Qt::ArrowCursor);
    auto* swallower = new CEnterSwallower(&view);
    view.installEventFilter(swallower);
    auto* layout = new QVBoxLayout(&view);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    auto edit = [&](int id) {
        auto* e = new CLengthEdit(&view);
        e->setObjectName(Name(id));
        e->installEventFilter(swallower);
        return e;
    };
    grid->addWidget(new QLabel(LoadResQString(IDS_SEW_UP_FIXED), &view), 0, 0);
    grid->addWidget(new QLabel(LoadResQString(IDS_TOOL_DLG_OFFSET), &view), 0, 1);
    CLengthEdit* fixed = edit(IDC_SEW_UP_FIXED_OFFSET);
    grid->addWidget(fixed, 0, 2);
    CLengthEdit* length = edit(IDC_SEW_UP_LENGTH);
    grid->addWidget(length, 1, 0, 1, 3);
    grid->addWidget(new QLabel(LoadResQString(IDS_SEW_UP_WALKING), &view), 2, 0);
    grid->addWidget(new QLabel(LoadResQString(IDS_TOOL_DLG_OFFSET), &view), 2, 1);
    CLengthEdit* walking = edit(IDC_SEW_UP_WALKING_OFFSET);
    grid->addWidget(walking, 2, 2);
    OnEdited(fixed, [&dlg] { dlg.OnChangeFixedOffset(); });
    OnEdited(length, [&dlg] { dlg.OnChangeLength(); });
    OnEdited(walking, [&dlg] { dlg.OnChangeWalkingOffset(); });
    auto* notches = new QHBoxLayout;
    auto* add = new QPushButton(LoadResQString(IDS_SEW_UP_ADD_NOTCHES), &view);
    add->setObjectName(Name(IDC_SEW_UP_ADD_NOTCHES));
    add->setAutoDefault(false);
    notches->addWidget(add);
    QObject::connect(add, &QPushButton::clicked, &view, [&dlg] { dlg.OnAddNotches(); });
    QObject::connect(AddCheck(notches, view, IDC_SEW_UP_DOUBLE_NOTCH, IDS_SEW_UP_DOUBLE_NOTCH), &QCheckBox::clicked,
                     &view, [&dlg] { dlg.OnDoubleNotch(); });
    layout->addLayout(notches);
    QObject::connect(AddCheck(layout, view, IDC_SEW_UP_FLIP, IDS_SEW_UP_FLIP), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnFlip(); });
    auto* skip = new QHBoxLayout;
    QObject::connect(AddCheck(skip, view, IDC_SEW_UP_AUTO_SKIP, IDS_SEW_UP_AUTO_SKIP), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnAutoSkip(); });
    CLengthEdit* range = edit(IDC_SEW_UP_SKIP_RANGE);
    skip->addWidget(range);
    OnEdited(range, [&dlg] { dlg.OnChangeSkipRange(); });
    layout->addLayout(skip);
    QObject::connect(AddCheck(layout, view, IDC_SEW_UP_RETURN, IDS_SEW_UP_RETURN), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnReturnToStart(); });
    auto* row = new QHBoxLayout;
    AddCalculatorButton(row, view, dlg);
    row->addStretch();
    layout->addLayout(row);
    PlaceAtViewTopRight(view);
}

// The V-dart dialog's pictures: 810 a V with its opening W across the top and
// its depth D down the side; 807, 806 and 808 a V with the line it is placed
// along in red (the centre line, the first leg, the second leg).
QPixmap VDartPicture(int picture) {
    const bool legend = picture == 810;
    QPixmap pixmap(legend ? QSize(70, 110) : QSize(28, 22));
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = pixmap.width(), h = pixmap.height();
    const qreal margin = legend ? 14 : 3;
    const QPointF left(margin, margin), right(w - margin, margin), tip(w / 2, h - margin);
    const QPen black(Qt::black, 1.2), red(Qt::red, 1.6);
    painter.setPen(black);
    painter.drawLine(QLineF(0, margin, left.x(), left.y()));
    painter.drawLine(QLineF(right.x(), right.y(), w, margin));
    painter.setPen(picture == 806 ? red : black);
    painter.drawLine(QLineF(left, tip));
    painter.setPen(picture == 808 ? red : black);
    painter.drawLine(QLineF(right, tip));
    if (picture == 807) {
        painter.setPen(red);
        painter.drawLine(QLineF(QPointF(w / 2, margin), tip));
    }
    if (legend) {
        painter.setPen(QPen(Qt::darkBlue, 1, Qt::DashLine));
        painter.drawLine(QLineF(left.x(), 4, right.x(), 4));
        painter.drawLine(QLineF(w - 5, margin, w - 5, tip.y()));
        painter.setPen(Qt::darkBlue);
        painter.drawText(QRectF(0, 0, w, margin), Qt::AlignCenter, LoadResQString(IDS_VDART_WIDTH));
        painter.drawText(QRectF(w - 14, h / 2 - 8, 10, 16), Qt::AlignCenter, LoadResQString(IDS_VDART_DEPTH));
    }
    return pixmap;
}

// The handling ("处理方式") and overlap ("重叠方式") radio groups of the dart
// dialogs side by side, each radio click reported.
void AddDartHandlingGroups(QVBoxLayout* into, QDialog& view, const std::function<void()>& clicked) {
    auto* choices = new QHBoxLayout;
    into->addLayout(choices);
    for (auto [groupId, caption, items] :
         {std::tuple{IDC_VDART_HANDLING_GROUP, IDS_VDART_HANDLING,
                     std::vector<std::pair<int, UINT>>{{IDC_VDART_HANDLE_DRILL, IDS_VDART_HANDLE_DRILL},
                                                       {IDC_VDART_HANDLE_NONE, IDS_VDART_HANDLE_NONE},
                                                       {IDC_VDART_HANDLE_CUT, IDS_VDART_HANDLE_CUT}}},
          std::tuple{IDC_VDART_OVERLAP_GROUP, IDS_VDART_OVERLAP,
                     std::vector<std::pair<int, UINT>>{{IDC_VDART_OVERLAP_NONE, IDS_VDART_OVERLAP_NONE},
                                                       {IDC_VDART_OVERLAP_CW, IDS_VDART_OVERLAP_CW},
                                                       {IDC_VDART_OVERLAP_ACW, IDS_VDART_OVERLAP_ACW}}}}) {
        QVBoxLayout* column = AddGroup(choices, view, caption);
        column->parentWidget()->setObjectName(Name(groupId));
        for (QRadioButton* radio : AddKindRadios(column, view, {items[0], items[1], items[2]}))
            QObject::connect(radio, &QRadioButton::clicked, &view, clicked);
    }
}

// The dart dialogs' drill-hole and notch attribute buttons in a row.
void AddDartAttributeButtons(QVBoxLayout* into, QDialog& view, const std::function<void()>& drill,
                             const std::function<void()>& notch) {
    auto* attributes = new QHBoxLayout;
    into->addLayout(attributes);
    for (auto [id, text, handler] :
         {std::tuple{IDC_VDART_DRILL_ATTR, IDS_VDART_DRILL_ATTR, &drill},
          std::tuple{IDC_VDART_NOTCH_ATTR, IDS_VDART_NOTCH_ATTR, &notch}}) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
        button->setAutoDefault(false);
        attributes->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &view, *handler);
    }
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
    legs->setObjectName(Name(IDC_VDART_LEG_GROUP));
    auto* legColumn = new QHBoxLayout(legs);
    // The radios carry no text: each picture beside its radio shows the leg.
    auto* radios = new QVBoxLayout;
    auto* pictures = new QVBoxLayout;
    legColumn->addLayout(radios);
    legColumn->addLayout(pictures);
    for (QRadioButton* radio :
         AddKindRadios(radios, view, {{IDC_VDART_LEG_CENTRE, 0}, {IDC_VDART_LEG_FIRST, 0}, {IDC_VDART_LEG_SECOND, 0}})) {
        radio->setText(QString());
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnLegMode(); });
    }
    for (auto [pictureId, picture] : {std::pair{IDC_VDART_LEG_CENTRE_PICTURE, 807},
                                      std::pair{IDC_VDART_LEG_FIRST_PICTURE, 806},
                                      std::pair{IDC_VDART_LEG_SECOND_PICTURE, 808}}) {
        auto* image = new QLabel(&view);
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
            dlg.m_fnGridChanged = [widget, &view, fitted = false]() mutable {
                widget->SyncWithModel();
                if (fitted) return;
                fitted = true;
                // The dialog opens large enough for the whole grid, and never gets smaller.
                const CGridWnd* grid = widget->GetGrid();
                QWidget* into = widget->parentWidget();
                into->setMinimumSize(into->minimumSize().expandedTo(
                    QSize(grid->GetContentRight() + 25, grid->GetContentBottom() + 25)));
                view.setMinimumSize(view.minimumSize().expandedTo(view.layout()->sizeHint()));
            };
        });
    place->setMinimumSize(200, 150);
    middle->addWidget(place, 1);
    auto* grading = new QGridLayout;
    middle->addLayout(grading);
    for (auto [id, text, handler, line] :
         {std::tuple{IDC_VDART_EQUAL_SIZES, IDS_VDART_EQUAL_SIZES, &CVDartDlg::OnEqualSizes, 0},
          std::tuple{IDC_VDART_EVEN_GRADE, IDS_VDART_EVEN_GRADE, &CVDartDlg::OnEvenGrade, 1}}) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(Name(id));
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
    AddDartHandlingGroups(right, view, [&dlg] { dlg.OnOptionClicked(); });
    QObject::connect(AddCheck(right, view, IDC_VDART_RAISE, IDS_VDART_RAISE), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnOptionClicked(); });
    AddDartAttributeButtons(right, view, [&dlg] { dlg.OnDrillAttributes(); }, [&dlg] { dlg.OnNotchAttributes(); });
    right->addStretch();
    AddButtons(right, view, dlg);
    // Never smaller than it opens; the dialog grows with the grid it shows.
    const QSize first = layout->sizeHint().expandedTo(QSize(520, 260));
    view.setMinimumSize(first);
    view.resize(first);
    view.installEventFilter(new CFirstSizeKeeper(&view));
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
    row->addLayout(left, 1);
    auto* legend = new QLabel(&view);
    legend->setPixmap(VDartPicture(810));
    left->addWidget(legend);
    QWidget* place = MakeGridPlace(&view, Name(IDC_ROTATE_DART_GRID_PLACE), Name(IDC_ROTATE_DART_GRID),
                                   &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(200, 150);
    left->addWidget(place, 1);
    auto* right = new QVBoxLayout;
    row->addLayout(right);
    AddDartHandlingGroups(right, view, [] {});
    AddDartAttributeButtons(right, view, [&dlg] { dlg.OnDrillAttributes(); }, [&dlg] { dlg.OnNotchAttributes(); });
    right->addStretch();
    AddButtons(right, view, dlg);
    const QSize first = row->sizeHint().expandedTo(QSize(480, 260));
    view.setMinimumSize(first);
    view.resize(first);
    view.installEventFilter(new CFirstSizeKeeper(&view));
}

// The dart drill-hole dialog: the operation radios (none may be chosen), the
// three punch distances and the radius.
void BuildDartDrillView(QDialog& view, CDialog& dialog) {
    view.setWindowTitle(LoadResQString(IDS_VDART_DRILL_ATTR));
    auto* layout = new QVBoxLayout(&view);
    QVBoxLayout* operation = AddGroup(layout, view, IDS_DATTR_OPERATION);
    AddKindRadios(operation, view,
                  {{IDC_DDRILL_DRILL, IDS_DATTR_DRILL}, {IDC_DDRILL_DRAW_ONLY, IDS_DATTR_DRAW_ONLY},
                   {IDC_DDRILL_M43, IDS_DATTR_M43}, {IDC_DDRILL_M44, IDS_DATTR_M44}, {IDC_DDRILL_M45, IDS_DATTR_M45}});
    auto* distances = new QGroupBox(LoadResQString(IDS_DDRILL_DISTANCES), &view);
    auto* form = new QFormLayout(distances);
    layout->addWidget(distances);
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

void RegisterToolDialogViews() {
    RegisterLinePatternViews();
    RegisterDetailDialogViews();
    CQtDialogRunner::RegisterView(IDD_MOVE_AMOUNT, [](QDialog& v, CDialog& d) {
        BuildMoveAmountView(v, d, LoadResQString(IDS_TOOL_DLG_MOVE_AMOUNT));
    });
    CQtDialogRunner::RegisterView(IDD_MOVE_AMOUNT_EX, [](QDialog& v, CDialog& d) {
        BuildMoveAmountView(v, d, LoadResQString(IDS_TOOL_DLG_MOVE_AMOUNT));
    });
    CQtDialogRunner::RegisterView(IDD_OFFSET, [](QDialog& v, CDialog& d) {
        BuildMoveAmountView(v, d, LoadResQString(IDS_TOOL_DLG_OFFSET));
    });
    CQtDialogRunner::RegisterView(IDD_OFFSET_POINT, [](QDialog& v, CDialog& d) {
        BuildMoveAmountView(v, d, LoadResQString(IDS_TOOL_DLG_OFFSET));
    });
    CQtDialogRunner::RegisterView(IDD_LENGTH_ANGLE, [](QDialog& v, CDialog& d) {
        BuildMoveAmountView(v, d, LoadResQString(IDS_TOOL_DLG_LENGTH_ANGLE));
    });
    CQtDialogRunner::RegisterView(IDD_LENGTH, BuildLengthView);
    CQtDialogRunner::RegisterView(IDD_DART_WIDTH_PREVIEW, BuildDartWidthView);
    CQtDialogRunner::RegisterView(IDD_PARALLEL_ADJUST, BuildParallelAdjustView);
    CQtDialogRunner::RegisterView(IDD_PARALLEL_MOVE, BuildParallelMoveView);
    CQtDialogRunner::RegisterView(IDD_ARC_LENGTH, BuildArcLengthView);
    CQtDialogRunner::RegisterView(IDD_PLEAT_LENGTHS, BuildPleatLengthsView);
    CQtDialogRunner::RegisterView(IDD_PLEAT, BuildPleatView);
    CQtDialogRunner::RegisterView(IDD_TAPERED_DART, BuildTaperedDartView);
    CQtDialogRunner::RegisterView(IDD_PLEAT_SPREAD, BuildPleatSpreadView);
    CQtDialogRunner::RegisterView(IDD_FLOUNCE_LENGTH, BuildFlounceLengthView);
    CQtDialogRunner::RegisterView(IDD_SPIRAL_FLOUNCE, BuildSpiralFlounceView);
    CQtDialogRunner::RegisterView(IDD_VDART, BuildVDartView);
    CQtDialogRunner::RegisterView(IDD_ROTATE_DART, BuildRotateDartView);
    CQtDialogRunner::RegisterView(IDD_DART_DRILL, BuildDartDrillView);
    CQtDialogRunner::RegisterView(IDD_SLASH_ATTR, BuildSlashAttrView);
    CQtDialogRunner::RegisterView(IDD_ARC_CUT, BuildArcCutView);
    CQtDialogRunner::RegisterView(IDD_ROTATE, BuildRotateView);
    CQtDialogRunner::RegisterView(IDD_ERROR_INFO, BuildErrorInfoView);
    CQtDialogRunner::RegisterView(IDD_POINT_POSITION, BuildPointPositionView);
    CQtDialogRunner::RegisterView(IDD_POINT_ATTR, BuildPointAttrView);
    CQtDialogRunner::RegisterView(IDD_COPY_GRADE_VALUE, BuildCopyGradeValueView);
    CQtDialogRunner::RegisterView(IDD_UNPARALLEL, BuildUnParallelView);
    CQtDialogRunner::RegisterView(IDD_CIRCLE_GRADE, BuildArcGradeView);
    CQtDialogRunner::RegisterView(IDD_ASSIST_POINT_GRADE, BuildAssistPointGradeView);
    CQtDialogRunner::RegisterView(IDD_ASSEMBLING_MODIFY, BuildAssemblingModifyView);
    CQtDialogRunner::RegisterView(IDD_SEW_UP, BuildSewUpView);
    CQtDialogRunner::RegisterView(IDD_POINT_KIND, BuildPointKindView);
    CQtDialogRunner::RegisterView(IDD_SELECT_PATTERN, BuildSelectPatternView);
    CQtDialogRunner::RegisterView(IDD_NOTCH, BuildNotchView);
    CQtDialogRunner::RegisterView(IDD_RECT_SIZE, [](QDialog& v, CDialog& d) {
        BuildRectSizeView(v, d, LoadResQString(IDS_TOOL_DLG_RECTANGLE));
    });
    CQtDialogRunner::RegisterView(IDD_PARALLEL_LINE, BuildParallelLineView);
    CQtDialogRunner::RegisterView(IDD_SCALE_RULER, BuildScaleRulerView);
    CQtDialogRunner::RegisterView(IDD_SCALE, BuildScaleView);
    CQtDialogRunner::RegisterView(IDD_LASER_TEMPLATE, BuildLaserTemplateView);
    CQtDialogRunner::RegisterView(IDD_SCALE_RULER_SCOPE, BuildScaleRulerView);
    CQtDialogRunner::RegisterView(IDD_SHRINKAGE, BuildShrinkageView);
    CQtDialogRunner::RegisterView(IDD_LOCAL_SHRINK, BuildLocalShrinkView);
    CQtDialogRunner::RegisterView(IDD_REVERSE_DIVISION, BuildReverseDivisionView);
    CQtDialogRunner::RegisterView(IDD_ELLIPSE, BuildEllipseView);
    CQtDialogRunner::RegisterView(IDD_ONE_WAY_SPREAD, BuildOneWaySpreadView);
    CQtDialogRunner::RegisterView(IDD_INSERT_DART_SEGMENT, BuildInsertDartSegmentView);
    CQtDialogRunner::RegisterView(IDD_INSERT_DART_LINES, BuildInsertDartLinesView);
    CQtDialogRunner::RegisterView(IDD_DART_AMOUNTS, BuildDartAmountsView);
    CQtDialogRunner::RegisterView(IDD_REF_LINE, BuildRefLineView);
    CQtDialogRunner::RegisterView(IDD_ANGLE_MEASURE, BuildAngleMeasureView);
    CQtDialogRunner::RegisterView(IDD_PIECE_SEAM, BuildPieceSeamView);
    CQtDialogRunner::RegisterView(IDD_SEAM_ALLOWANCE, BuildSeamAllowanceView);
    CQtDialogRunner::RegisterView(IDD_CORNER_SEAM_TYPE, BuildCornerSeamTypeView);
    CQtDialogRunner::RegisterView(IDD_PIECE_INFO, BuildPieceInfoView);
    CQtDialogRunner::RegisterView(IDD_PIECE_DATA, BuildPieceDataView);
    CQtDialogRunner::RegisterView(IDD_COMPASS_LENGTH, BuildCompassLengthView);
    CQtDialogRunner::RegisterView(IDD_ANGLE_LINE, BuildAngleLineView);
    CQtDialogRunner::RegisterView(IDD_CALCULATOR, BuildCalculatorView);
    CQtDialogRunner::RegisterView(IDD_SMOOTH_CORNER, BuildSmoothCornerView);
    CQtDialogRunner::RegisterView(IDD_LINE_ADJUST, BuildLineAdjustView);
    CQtDialogRunner::RegisterView(IDD_STRETCH_CURVE, BuildStretchCurveView);
    CQtDialogRunner::RegisterView(IDD_ARC_SPREAD_LENGTH, BuildArcSpreadLengthView);
    CQtDialogRunner::RegisterView(IDD_ARC_BAND, BuildArcBandView);
    RegisterTextDialogViews();
    CQtDialogRunner::RegisterView(IDD_DOUBLE_COMPASS, BuildDoubleCompassView);
    CQtDialogRunner::RegisterView(IDD_HV_LINE_SIZE, [](QDialog& v, CDialog& d) {
        BuildRectSizeView(v, d, LoadResQString(IDS_TOOL_DLG_HV_LINE));
    });
}
