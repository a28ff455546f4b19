/*
 * Shows a CHeaderGridWnd in a Qt window. Mouse positions and key commands go to the grid, and
 * SyncWithModel then brings the scroll bars, the drop-down lists, the in-place control and the
 * cursor in line with the grid's new state. In the other direction the grid calls back through the
 * hooks that Attach installs, for repaints, screen positions and pointer moves. Two serial numbers
 * remember which choices and which in-place state were shown last. Code that changes the grid
 * directly should call SyncWithModel afterwards, since the repaint hooks touch neither the scroll
 * bars nor the in-place control.
 */
#include "widgets/HeaderGridWidget.h"

#include "platform/QtPainterDC.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace {

// The resize cursors are the program's own pictures of cursors 579 and 580;
// the system's split cursors show the same thing.
Qt::CursorShape HeaderCursorShape(UINT id) {
    if (id == IDC_HEADER_COLUMN_RESIZE) return Qt::SplitHCursor;
    if (id == IDC_HEADER_ROW_RESIZE) return Qt::SplitVCursor;
    return Qt::ArrowCursor;
}

// A header drop-down's list items, drawn by the grid through a device context.
class CHeaderChoiceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The item is painted into an image of its own with its corner at (0, 0) and then copied to
    // its place in the list. The inner scope ends the device context before the image is read.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!index.isValid()) return;
        const QRect r = option.rect;
        // A QImage with a zero side is null and cannot be painted on, hence at least one pixel
        // each way.
        QImage image(std::max(1, r.width()), std::max(1, r.height()), QImage::Format_RGB32);
        {
            CQtPainterDC dc(&image);
            CHeaderGridWnd::DrawChoice(&dc, CRect(0, 0, r.width(), r.height()), index.data().toString().toStdString(),
                                       (option.state & QStyle::State_Selected) != 0,
                                       (option.state & QStyle::State_HasFocus) != 0);
        }
        painter->drawImage(r.topLeft(), image);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kHeaderChoiceHeight};
    }
};

}  // namespace

// The delegated constructor runs first with the raw pointer, while the unique_ptr still holds the
// grid; m_owned takes it over afterwards. With no grid given, that constructor leaves m_grid null
// and skips Attach, so the body makes a grid and attaches it.
CHeaderGridWidget::CHeaderGridWidget(std::unique_ptr<CHeaderGridWnd> grid, QWidget* parent)
    : CHeaderGridWidget(grid ? grid.get() : nullptr, parent) {
    m_owned = grid ? std::move(grid) : std::make_unique<CHeaderGridWnd>();
    if (!m_grid) {
        m_grid = m_owned.get();
        Attach();
    }
}

void CHeaderGridWidget::Attach() {
    // A repaint also follows a change of the header choices.
    m_grid->SetRepaintHook([this] {
        SyncChoices();
        update();
    });
    // A partial repaint marks its rectangle only and leaves the drop-down lists alone.
    m_grid->SetRectRepaintHook([this](const CRect& r) { update(QRect(r.left, r.top, r.Width(), r.Height())); });
    m_grid->SetScreenMapper([this](CPoint p) {
        const QPoint g = mapToGlobal(QPoint(p.x, p.y));
        return CPoint(g.x(), g.y());
    });
    // QCursor::setPos wants screen coordinates, while the grid gives a point in this widget.
    m_grid->SetPointerMover([this](CPoint p) { QCursor::setPos(mapToGlobal(QPoint(p.x, p.y))); });
}

CHeaderGridWidget::CHeaderGridWidget(CHeaderGridWnd* shown, QWidget* parent) : QWidget(parent), m_grid(shown) {
    // paintEvent covers the whole widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held, and the resize cursors would not
    // follow a pointer that merely passes over a border.
    setMouseTracking(true);
    // Both bars always stand, an unneeded one greyed.
    m_bars = std::make_unique<CGridScrollBars>(
        this,
        [this](bool vertical, int v) {
            // The bar reports an absolute position, so the grid gets it as a thumb position
            // whatever part of the bar was used.
            m_grid->OnScroll(vertical, SB_THUMBPOSITION, v);
            SyncWithModel();
        },
        true);
    m_controls = std::make_unique<CInPlaceControls>(this, this, [this](const QString& text) {
        m_grid->OnInPlaceText(text.toStdString());
    });
    // The header drop-downs show the arrow, also over their typing field;
    // only the body's edit shows the text cursor.
    for (QComboBox* combo : {GetHeaderRowList(), GetHeaderColumnList()}) {
        combo->setItemDelegate(new CHeaderChoiceDelegate(combo));
        combo->setCursor(Qt::ArrowCursor);
        if (combo->lineEdit()) combo->lineEdit()->setCursor(Qt::ArrowCursor);
    }
    // A null grid comes from the owning constructor, which attaches once it has made one.
    if (m_grid) Attach();
}

CHeaderGridWidget::~CHeaderGridWidget() {
    // A grid owned by a dialog lives on, and a repaint after this point would otherwise call into
    // a destroyed widget. An owned grid is still valid here too, because members are destroyed
    // after the destructor's body.
    m_grid->SetRepaintHook(nullptr);
    m_grid->SetRectRepaintHook(nullptr);
    m_grid->SetScreenMapper(nullptr);
}

// The header row's drop-down takes the grid's column header choices, and the header column's takes
// the row header choices, so the words "row" and "column" cross in these four methods and in
// SyncChoices.
void CHeaderGridWidget::ResetHeaderRowList() {
    m_grid->ClearColumnHeaderChoices();
    SyncChoices();
}

void CHeaderGridWidget::ResetHeaderColumnList() {
    m_grid->ClearRowHeaderChoices();
    SyncChoices();
}

void CHeaderGridWidget::AddHeaderRowListString(const std::string& text) {
    m_grid->AddColumnHeaderChoice(text);
    SyncChoices();
}

void CHeaderGridWidget::AddHeaderColumnListString(const std::string& text) {
    m_grid->AddRowHeaderChoice(text);
    SyncChoices();
}

void CHeaderGridWidget::SyncChoices() {
    // Every sync comes through here, mouse moves included, so an unchanged serial returns at once
    // and the lists are not rebuilt.
    if (m_nChoiceSerial == m_grid->GetChoiceSerial()) return;
    m_nChoiceSerial = m_grid->GetChoiceSerial();
    const auto fill = [](QComboBox* combo, const std::vector<std::string>& choices) {
        // Blocked signals keep the refill from passing for user input. clear() also empties the
        // typing field, so its text is saved before and put back after, even when no item matches
        // it.
        const QSignalBlocker quiet(combo);
        const QString typed = combo->currentText();
        combo->clear();
        for (const std::string& text : choices) combo->addItem(QString::fromStdString(text));
        combo->setEditText(typed);
    };
    fill(GetHeaderRowList(), m_grid->GetColumnHeaderChoices());
    fill(GetHeaderColumnList(), m_grid->GetRowHeaderChoices());
}

void CHeaderGridWidget::UpdateScrollBars() {
    // The client size decides the ranges of the bars, and the placed bars decide the client size,
    // so the two are worked out in turn. The fixed number of passes makes sure the loop ends, and
    // the call after it gives the grid the size left by the last placing.
    for (int pass = 0; pass < 3; ++pass) {
        m_grid->SetClientSize(m_bars->ClientBeside(this));
        const CHeaderGridWnd::SScrollBar v = m_grid->GetScrollBar(true), h = m_grid->GetScrollBar(false);
        m_bars->Place(this, v.shown, v.max, v.pos, h.shown, h.max, h.pos);
    }
    m_grid->SetClientSize(m_bars->ClientBeside(this));
}

void CHeaderGridWidget::SyncWithModel() {
    UpdateScrollBars();
    SyncChoices();
    const CHeaderGridWnd::SInPlace& open = m_grid->GetInPlace();
    const CInPlaceControls::EControl which = open.region == CHeaderGridWnd::REGION_BODY         ? CInPlaceControls::EDIT
                                             : open.region == CHeaderGridWnd::REGION_HEADER_ROW ? CInPlaceControls::COMBO
                                             : open.region == CHeaderGridWnd::REGION_HEADER_COLUMN
                                                 ? CInPlaceControls::LIST
                                                 : CInPlaceControls::NONE;
    CRect r = open.rect;
    int row = -1, col = -1;
    // The drop-downs take their height from the current row instead of the open rectangle: a row
    // of 24 gives 23 pixels, a row of 15 gives the minimum of 18.
    if (which != CInPlaceControls::EDIT && m_grid->GetCurrentCell(&row, &col))
        r.bottom = r.top + std::max(18, m_grid->GetRowHeight(row) - 1);
    // True just when the grid's in-place serial has moved since the last sync. Repeated syncs with
    // the same control open, as on mouse moves, therefore pass false.
    const bool fresh = m_nShownSerial != m_grid->GetInPlaceSerial();
    m_nShownSerial = m_grid->GetInPlaceSerial();
    m_controls->Show(which, QRect(r.left, r.top, r.Width(), r.Height()), QString::fromStdString(open.text), fresh);
    setCursor(HeaderCursorShape(m_grid->GetCursorId()));
    update();
}

void CHeaderGridWidget::paintEvent(QPaintEvent*) {
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    {
        CQtPainterDC dc(&image);
        m_grid->Paint(&dc);
    }
    QPainter(this).drawImage(0, 0, image);
}

void CHeaderGridWidget::resizeEvent(QResizeEvent*) { SyncWithModel(); }

void CHeaderGridWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        m_grid->OnRButtonDown(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
        SyncWithModel();
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    m_grid->OnLButtonDown(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
    SyncWithModel();
}

// With tracking on, this also runs with no button held; each move syncs everything and asks for a
// full repaint.
void CHeaderGridWidget::mouseMoveEvent(QMouseEvent* event) {
    m_grid->OnMouseMove(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
    SyncWithModel();
}

void CHeaderGridWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_grid->OnLButtonUp(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
    SyncWithModel();
}

bool CHeaderGridWidget::eventFilter(QObject* watched, QEvent* event) {
    // A right press on an in-place control goes to the grid at the grid's
    // point; when the grid acted, the control's own menu stays shut.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::ContextMenu) {
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control) return false;
        // The menu event follows the press. exchange hands out the press's result once and clears
        // it, so a menu opened later from the keyboard is not held back by an old press.
        if (event->type() == QEvent::ContextMenu) return std::exchange(m_bRightHandled, false);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton) return false;
        // With a control at (100, 40), a press at (5, 3) inside it reaches the grid as (105, 43).
        const QPoint at = control->mapTo(this, mouse->position().toPoint());
        m_bRightHandled = m_grid->OnRButtonDown(at.x(), at.y()) != 0;
        SyncWithModel();
        return m_bRightHandled;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    int handled = -1;
    switch (key->key()) {
    // Tab, Enter, Up and Down are consumed whatever the grid answers, so Qt does not also move the
    // focus or step through a drop-down's items.
    case Qt::Key_Tab: handled = m_grid->OnTab(false); break;
    case Qt::Key_Backtab: handled = m_grid->OnTab(true); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: handled = m_grid->OnEnter(); break;
    case Qt::Key_Up: handled = m_grid->MoveUp(); break;
    case Qt::Key_Down: handled = m_grid->MoveDown(); break;
    // Esc ends the cell's edit, not the dialog; with no edit open it is the dialog's.
    case Qt::Key_Escape:
        if (!m_grid->OnEscape()) return false;
        break;
    default: return false;  // every other key, '&' and '(' too, goes to the control
    }
    (void)handled;
    SyncWithModel();
    return true;
}
