#include "sizes/ui/GradeBarWindow.h"

#include "platform/QtResourceStrings.h"
#include "settings/ToolSettings.h"
#include "sizes/ui/GradeAxisBitmaps.h"
#include "sizes/ui/GradeBar.h"
#include "sizes/ui/GradeBarPictures.h"
#include "widgets/GridWidget.h"
#include "widgets/grid/GridWnd.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace {

// The two rows of eleven buttons, as the bar's toolbar lays them out.
const std::vector<std::vector<UINT>> kGradeBarRows = {
    {ID_GRADE_COPY, ID_GRADE_PASTE_XY, ID_GRADE_PASTE_X, ID_GRADE_PASTE_Y, ID_GRADE_NEGATE_X, ID_GRADE_NEGATE_Y,
     ID_GRADE_NEGATE_XY, ID_GRADE_LABELS_BY_TYPE, ID_GRADE_ALL_GROUPS, ID_GRADE_BASES_ONLY, ID_GRADE_ANGLE},
    {ID_GRADE_PREV_POINT, ID_GRADE_NEXT_POINT, ID_GRADE_EQUAL_X, ID_GRADE_EQUAL_Y, ID_GRADE_EQUAL_XY, ID_GRADE_TYPED_X,
     ID_GRADE_TYPED_Y, ID_GRADE_TYPED_XY, ID_GRADE_ZERO_X, ID_GRADE_ZERO_Y, ID_GRADE_AUTO_SIGN}};
constexpr int kGradeModeCombo = 2943;
constexpr int kGradeAngleEdit = 2221;
constexpr int kGradeAngleSpin = 2281;
constexpr UINT IDS_AXIS_BUTTON = 46870;  // ">>"
constexpr int kGradeGridId = 201;
// The bar's width and the least height of its grid.
constexpr int kGradeBarWidth = 460;
constexpr int kGradeBarHeight = 420;
constexpr int kGradeGridMinHeight = 150;
constexpr int kGradeBarBandMargin = 6;

// A command's button text: the tooltip part after the prompt's line break.
QString ButtonText(UINT id) {
    const QString text = LoadResQString(id);
    const qsizetype tip = text.indexOf(QLatin1Char('\n'));
    return tip < 0 ? text : text.mid(tip + 1);
}

}  // namespace

CGradeBarWindow::CGradeBarWindow(CGradeBar* bar, std::function<void(UINT)> command, QWidget* parent)
    : CSizableBar(parent, Qt::Tool), m_pBar(bar), m_fnCommand(command) {
    RegisterGradeAxisBitmaps();
    setObjectName(QStringLiteral("GradeBar"));
    setWindowTitle(LoadResQString(IDS_GRADE_BAR_CAPTION));
    auto* layout = new QVBoxLayout(this);
    // The right and bottom margins leave the resize bands free of children.
    layout->setContentsMargins(2, 2, kGradeBarBandMargin, kGradeBarBandMargin);
    for (const auto& row : kGradeBarRows) {
        auto* tools = new QToolBar(this);
        tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
        tools->setIconSize(QSize(24, 22));
        for (UINT id : row) {
            QAction* action = tools->addAction(QIcon(GradeBarButtonPicture(id)), ButtonText(id));
            action->setObjectName(QStringLiteral("c%1").arg(id));
            action->setStatusTip(LoadResQString(id).section(QLatin1Char('\n'), 0, 0));
            connect(action, &QAction::triggered, this, [command, id] { command(id); });
        }
        layout->addWidget(tools);
    }
    auto* controls = new QHBoxLayout;
    layout->addLayout(controls);
    m_pMode = new QComboBox(this);
    m_pMode->setObjectName(QStringLiteral("c%1").arg(kGradeModeCombo));
    for (UINT i = 0; i < 3; ++i) m_pMode->addItem(LoadResQString(IDS_GRADE_MODE_FIRST + i));
    m_pMode->setCurrentIndex(GradeBarMode());
    connect(m_pMode, &QComboBox::activated, this, [this](int index) { m_pBar->SetMode(index); });
    controls->addWidget(m_pMode);
    m_pAngle = new QLineEdit(this);
    m_pAngle->setObjectName(QStringLiteral("c%1").arg(kGradeAngleEdit));
    m_pAngle->setMaximumWidth(60);
    connect(m_pAngle, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_pBar->SetAngleText(text.toStdString());
        m_pBar->ApplyAngle();
    });
    controls->addWidget(m_pAngle);
    // The spin: up adds a degree (the control's delta is -1), down takes one off.
    auto spin = [this, controls](Qt::ArrowType arrow, const QString& name, int delta) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        connect(button, &QToolButton::clicked, this, [this, delta] { m_pBar->OnSpinDelta(delta); });
        controls->addWidget(button);
        return button;
    };
    m_pSpinUp = spin(Qt::UpArrow, QStringLiteral("c%1u").arg(kGradeAngleSpin), -1);
    m_pSpinDown = spin(Qt::DownArrow, QStringLiteral("c%1d").arg(kGradeAngleSpin), 1);
    m_pAxisButton = new QToolButton(this);
    m_pAxisButton->setObjectName(QStringLiteral("c%1").arg(ID_GRADE_AXIS_MENU));
    m_pAxisButton->setText(LoadResQString(IDS_AXIS_BUTTON));
    connect(m_pAxisButton, &QToolButton::clicked, this, [command] { command(ID_GRADE_AXIS_MENU); });
    controls->addWidget(m_pAxisButton);
    bar->m_fnShowAngleControls = [this](bool shown) { ShowAngleControls(shown); };
    bar->m_fnAxisMenuPoint = [this] {
        const QPoint at = m_pAxisButton->mapToGlobal(QPoint(m_pAxisButton->width() + 1, 0));
        return CPoint(at.x(), at.y());
    };
    bar->m_pAxisMenuOwner = this;
    controls->addStretch();
    m_pGrid = new CGridWidget(bar->TakeGrid(), this);
    m_pGrid->setObjectName(QStringLiteral("c%1").arg(kGradeGridId));
    m_pGrid->setMinimumHeight(kGradeGridMinHeight);
    layout->addWidget(m_pGrid, 1);
    // Filters run newest first: this one sees Enter before the grid's own.
    m_pGrid->GetEdit()->installEventFilter(this);
    m_pGrid->installEventFilter(this);
    m_pAngle->installEventFilter(this);
    // The mode box would take the letters for its own item search.
    m_pMode->installEventFilter(this);
    bar->m_fnChanged = [this] {
        m_pGrid->SyncWithModel();
        ShowAngleControls(m_pBar->m_bAngleGrading != 0);
        if (m_pAngle->text().toStdString() != m_pBar->GetAxisAngleText())
            m_pAngle->setText(QString::fromStdString(m_pBar->GetAxisAngleText()));
        m_pMode->setCurrentIndex(GradeBarMode());
    };
    ShowAngleControls(false);
    const CSize size = CalcDynamicLayout(CSize(kGradeBarWidth, kGradeBarHeight));
    resize(size.cx, size.cy);
}

void CGradeBarWindow::ShowAngleControls(bool shown) {
    for (QWidget* control : {static_cast<QWidget*>(m_pAngle), static_cast<QWidget*>(m_pSpinUp),
                             static_cast<QWidget*>(m_pSpinDown), static_cast<QWidget*>(m_pAxisButton)}) {
        control->setVisible(shown);
    }
}

UINT BarKeyCommand(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    static const struct {
        Qt::KeyboardModifiers held;
        int key;
        UINT command;
    } kKeys[] = {
        {Qt::NoModifier, Qt::Key_X, ID_GRADE_PASTE_X},         {Qt::NoModifier, Qt::Key_Y, ID_GRADE_PASTE_Y},
        // Ctrl does not change what X and Y do (in the bar Ctrl+X cuts
        // nothing and Ctrl+Y redoes nothing).
        {Qt::ControlModifier, Qt::Key_X, ID_GRADE_PASTE_X},    {Qt::ControlModifier, Qt::Key_Y, ID_GRADE_PASTE_Y},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_X, ID_GRADE_PASTE_X},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Y, ID_GRADE_PASTE_Y},
        {Qt::ControlModifier, Qt::Key_C, ID_GRADE_COPY},       {Qt::ControlModifier, Qt::Key_V, ID_GRADE_PASTE_XY},
        {Qt::ShiftModifier, Qt::Key_X, ID_GRADE_EQUAL_X},      {Qt::ShiftModifier, Qt::Key_Y, ID_GRADE_EQUAL_Y},
        {Qt::ShiftModifier, Qt::Key_Q, ID_GRADE_EQUAL_XY},     {Qt::ShiftModifier, Qt::Key_B, ID_GRADE_TYPED_XY},
    };
    for (const auto& k : kKeys)
        if (k.key == key && k.held == held) return k.command;
    return 0;
}

bool CGradeBarWindow::RunBarKey(const QKeyEvent* event) {
    const UINT command = BarKeyCommand(event->key(), event->modifiers());
    if (!command) return false;
    m_fnCommand(command);
    m_pGrid->SyncWithModel();
    return true;
}

void CGradeBarWindow::keyPressEvent(QKeyEvent* event) {
    if (RunBarKey(event)) {
        event->accept();
        return;
    }
    CSizableBar::keyPressEvent(event);
}

bool CGradeBarWindow::eventFilter(QObject* watched, QEvent* event) {
    QLineEdit* edit = m_pGrid->GetEdit();
    const bool inBar = watched == edit || watched == m_pGrid || watched == m_pAngle || watched == m_pMode;
    if (!inBar || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return CSizableBar::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    // The bar's keys go to the bar before a control types them or takes them
    // as its own copy and paste, and no frame key takes them.
    if (const UINT command = BarKeyCommand(press->key(), press->modifiers())) {
        event->accept();
        if (event->type() != QEvent::KeyPress) return true;
        CGridWnd* grid = m_pGrid->GetGrid();
        // Over a range of cells selected in the grid, Ctrl+C and Ctrl+V copy
        // and paste the cells' texts, as in every grid; the key goes no
        // further, where the bar would copy or paste the point's values.
        if (watched == m_pGrid && (command == ID_GRADE_COPY || command == ID_GRADE_PASTE_XY) && grid->HasRangeFrame()) {
            grid->OnKeyDown(GRID_KEY_OTHER, command == ID_GRADE_COPY ? 'c' : 'v', true);
            m_pGrid->SyncWithModel();
            return true;
        }
        RunBarKey(press);
        return true;
    }
    if (watched != edit || event->type() != QEvent::KeyPress) return false;
    // The first key in a cell just opened: a character replaces the cell's
    // text, as in the other grids, even where the window's activation took
    // the selection away from the freshly opened edit.
    const int serial = m_pGrid->GetGrid()->GetInPlaceSerial();
    if (serial != m_nKeySerial) {
        m_nKeySerial = serial;
        const QString text = press->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !(press->modifiers() & Qt::ControlModifier)) edit->selectAll();
    }
    const int key = press->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
    if (!(key == Qt::Key_Escape ? m_pBar->OnGridEscape() : m_pBar->OnGridEnter(m_fnCommand))) return false;
    m_pGrid->SyncWithModel();
    return true;
}

CGradeBarWindow::~CGradeBarWindow() {
    // The grid widget (and the grid with it) goes with this window.
    m_pBar->m_fnShowAngleControls = nullptr;
    m_pBar->m_fnAxisMenuPoint = nullptr;
    m_pBar->m_pAxisMenuOwner = nullptr;
    m_pGrid->GetGrid()->SetOwner(nullptr);
    m_pBar->GridWindowGone();
}

void CGradeBarWindow::UpdateControls(const std::function<bool(UINT)>& enabled,
                                     const std::function<bool(UINT)>& checked) {
    for (const auto& row : kGradeBarRows) {
        for (UINT id : row) {
            if (auto* action = findChild<QAction*>(QStringLiteral("c%1").arg(id))) {
                action->setEnabled(enabled(id));
                const bool on = checked(id);
                action->setCheckable(on);
                action->setChecked(on);
            }
        }
    }
    m_pAxisButton->setEnabled(enabled(ID_GRADE_AXIS_MENU));
}

void CGradeBarWindow::showEvent(QShowEvent* event) {
    m_pBar->SetShown(true);
    CSizableBar::showEvent(event);
}

void CGradeBarWindow::hideEvent(QHideEvent* event) {
    m_pBar->SetShown(false);
    CSizableBar::hideEvent(event);
}
