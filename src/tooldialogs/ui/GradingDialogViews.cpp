// Qt views of the grading tools' dialogs: tool windows at the design view's
// top right, or beside the cursor.
#include "tooldialogs/ui/GradingDialogViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "tooldialogs/grading/ArcGradeDlg.h"
#include "tooldialogs/grading/AssistPointGradeDlg.h"
#include "tooldialogs/grading/CopyGradeValueDlg.h"
#include "tooldialogs/grading/UnParallelDlg.h"
#include "tooldialogs/ui/DialogViewParts.h"
#include "widgets/GridWidget.h"
#include "widgets/LengthEdit.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace dialogviews {
namespace {

constexpr UINT IDS_COPY_GRADE_CAPTION = 49400;

constexpr UINT IDS_UNPARALLEL_CAPTION = 42000;
constexpr UINT IDS_UNPARALLEL_MODE = 42001;
constexpr UINT IDS_UNPARALLEL_ADD = 42002;
constexpr UINT IDS_UNPARALLEL_REPLACE = 42003;
constexpr UINT IDS_UNPARALLEL_DISTANCE = 42004;
constexpr UINT IDS_UNPARALLEL_APPLY = 42005;
constexpr UINT IDS_UNPARALLEL_REDO = 42006;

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

// A window that grows no taller than its grid's rows need (their extent
// plus 50 pixels), nor ever below the height it first came up with; a grid
// of its title row alone leaves the height free.
class CGridHeightLimit : public QObject {
public:
    explicit CGridHeightLimit(QDialog& view) : QObject(&view), m_view(view) { view.installEventFilter(this); }
    void Follow(CGridWidget* widget) {
        m_pGrid = widget;
        Apply();
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && m_nFirstHeight < 0) {
            m_nFirstHeight = m_view.height();
            Apply();
        }
        return false;
    }

private:
    void Apply() {
        const CGridWnd* grid = m_pGrid ? m_pGrid->GetGrid() : nullptr;
        if (m_nFirstHeight < 0 || !grid) return;
        m_view.setMaximumHeight(grid->GetRowCount() > 1 ? std::max(grid->GetRowsHeight(1) + 50, m_nFirstHeight)
                                                        : QWIDGETSIZE_MAX);
    }
    QDialog& m_view;
    QPointer<CGridWidget> m_pGrid;
    int m_nFirstHeight = -1;
};

// The grading tool windows at the view's top right: the caption, a tool
// window over which the arrow shows, the size grid in its place at the left;
// the column at the right for the controls is returned. With limitHeight
// the window's height follows the grid's rows (CGridHeightLimit).
QVBoxLayout* StartGradingToolWindow(QDialog& view, CSizeGridDialog& dlg, UINT caption, int placeId, int gridId,
                                    QSize gridMinimum, bool limitHeight = false) {
    view.setWindowTitle(LoadResQString(caption));
    view.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    view.setAttribute(Qt::WA_ShowWithoutActivating);
    view.setCursor(Qt::ArrowCursor);
    view.setSizeGripEnabled(true);
    auto* top = new QHBoxLayout(&view);
    CGridHeightLimit* limit = limitHeight ? new CGridHeightLimit(view) : nullptr;
    QWidget* place = MakeGridPlace(&view, Name(placeId), Name(gridId), &dlg.m_fnHostGrid, [&dlg, limit](CGridWidget* widget) {
        dlg.m_fnGridChanged = [widget, limit] {
            widget->SyncWithModel();
            if (limit) limit->Follow(widget);
        };
    });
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
                                                IDC_ASSIST_GRADE_GRID, QSize(200, 140), true);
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

}  // namespace
}  // namespace dialogviews

void RegisterGradingDialogViews() {
    using namespace dialogviews;
    CQtDialogRunner::RegisterView(IDD_COPY_GRADE_VALUE, BuildCopyGradeValueView);
    CQtDialogRunner::RegisterView(IDD_UNPARALLEL, BuildUnParallelView);
    CQtDialogRunner::RegisterView(IDD_CIRCLE_GRADE, BuildArcGradeView);
    CQtDialogRunner::RegisterView(IDD_ASSIST_POINT_GRADE, BuildAssistPointGradeView);
}
