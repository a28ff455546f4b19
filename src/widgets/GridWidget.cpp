#include "widgets/GridWidget.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtPainterDC.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr COLORREF kGridBackground = RGB(192, 192, 192);

// The window system's key codes of the digit row (1 to 9, then 0): the
// keys' places on the keyboard, the same on every layout.
constexpr quint32 kDigitRowFirstKeyCode = 10;
constexpr quint32 kDigitRowLastKeyCode = 19;

// The character a key gives with no modifier held, 0 for none. The digit
// row types its digits whatever Shift or the layout makes of the keys (an
// AZERTY keyboard's unshifted "&", "é" ...); other keys give the character
// the window system reports, as their key codes alone cannot be read back
// into the layout's unshifted character.
char UnmodifiedKeyChar(const QKeyEvent* event) {
    const quint32 code = event->nativeScanCode();
    if (code >= kDigitRowFirstKeyCode && code <= kDigitRowLastKeyCode)
        return code == kDigitRowLastKeyCode ? '0' : static_cast<char>('1' + (code - kDigitRowFirstKeyCode));
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<char>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char>('a' + (key - Qt::Key_A));
    switch (key) {
    case Qt::Key_Period: return '.';
    case Qt::Key_Minus: return '-';
    case Qt::Key_Slash: return '/';
    case Qt::Key_Apostrophe: return '\'';
    case Qt::Key_QuoteDbl: return '"';
    default: break;
    }
    const QString text = event->text();
    if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x7F) return static_cast<char>(text[0].unicode());
    return 0;
}

bool IsEnterKey(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

}  // namespace

CGridWidget::CGridWidget(std::shared_ptr<CGridWnd> grid, QWidget* parent)
    : QWidget(parent), m_grid(grid ? std::move(grid) : std::make_shared<CGridWnd>()) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_bars = std::make_unique<CGridScrollBars>(this, [this](bool vertical, int v) { OnBarMoved(vertical, v); });

    m_controls = std::make_unique<CInPlaceControls>(this, this, [this](const QString& text) {
        m_grid->OnInPlaceText(text.toStdString());
        SyncWithModel();
    });

    m_grid->SetWindow(this);
    m_grid->SetRepaintHook([this] { update(); });
    m_grid->SetTakeFocusHook([this] {
        if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    });
    m_grid->SetPostedHook([this] {
        if (m_bDeliveryQueued) return;
        m_bDeliveryQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_bDeliveryQueued = false;
                m_grid->DeliverPosted();
                SyncWithModel();
            },
            Qt::QueuedConnection);
    });
}

CGridWidget::~CGridWidget() {
    m_grid->SetRepaintHook(nullptr);
    m_grid->SetTakeFocusHook(nullptr);
    m_grid->SetPostedHook(nullptr);
    m_grid->SetWindow(nullptr);
}

CPoint CGridWidget::ClientPoint(const QPointF& p) const {
    CPoint pt(static_cast<int>(p.x()), static_cast<int>(p.y()));
    // While a drag holds the mouse the points stay inside the grid.
    if (m_grid->IsResizing() || m_grid->IsSelecting()) {
        const CSize client = m_grid->GetClientSize();
        pt.x = std::clamp(pt.x, 0, std::max(0, static_cast<int>(client.cx) - 1));
        pt.y = std::clamp(pt.y, 0, std::max(0, static_cast<int>(client.cy) - 1));
    }
    return pt;
}

void CGridWidget::UpdateClientSize() { m_grid->SetClientSize(m_bars->ClientBeside(this)); }

void CGridWidget::UpdateScrollBars() {
    // Showing one bar narrows the client, which may call for the other.
    for (int pass = 0; pass < 3; ++pass) {
        UpdateClientSize();
        const CGridWnd::SScrollBar v = m_grid->GetScrollBar(true), h = m_grid->GetScrollBar(false);
        m_bars->Place(this, v.shown, v.max, v.pos, h.shown, h.max, h.pos);
    }
    UpdateClientSize();
}

void CGridWidget::SyncInPlace() {
    const CGridWnd::SInPlace& open = m_grid->GetInPlace();
    const CInPlaceControls::EControl which = open.control == CGridWnd::INPLACE_EDIT    ? CInPlaceControls::EDIT
                                             : open.control == CGridWnd::INPLACE_COMBO ? CInPlaceControls::COMBO
                                             : open.control == CGridWnd::INPLACE_LIST  ? CInPlaceControls::LIST
                                                                                       : CInPlaceControls::NONE;
    CRect r = open.rect;
    if (which == CInPlaceControls::COMBO || which == CInPlaceControls::LIST) {
        // The selection field keeps the cell's height; the list drops below.
        const CGridCellAddr at = m_grid->GetEditCell();
        const CGridRow* row = m_grid->GetRow(at.row);
        const CGridCell* cell = row ? row->GetCell(at.col + 1, at.line + 1) : nullptr;
        r.bottom = r.top + std::max(cell ? cell->GetHeight() : kGridLineHeight, 18);
    }
    const bool fresh = m_nShownSerial != m_grid->GetInPlaceSerial();
    m_nShownSerial = m_grid->GetInPlaceSerial();
    m_controls->Show(which, QRect(r.left, r.top, r.Width(), r.Height()), QString::fromStdString(open.text), fresh);
}

void CGridWidget::SyncWithModel() {
    UpdateScrollBars();
    SyncInPlace();
    setCursor(m_grid->GetCursorKind() == GRID_CURSOR_SIZE_WE ? Qt::SizeHorCursor : Qt::ArrowCursor);
    update();
}

void CGridWidget::paintEvent(QPaintEvent*) {
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    image.fill(QColor(GetRValue(kGridBackground), GetGValue(kGridBackground), GetBValue(kGridBackground)));
    {
        CQtPainterDC dc(&image);
        m_grid->Paint(&dc);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void CGridWidget::resizeEvent(QResizeEvent*) {
    UpdateScrollBars();
    m_grid->RecalcLayout();
    m_grid->PlaceOpenEditor();
    SyncWithModel();
}

void CGridWidget::mousePressEvent(QMouseEvent* event) {
    const CPoint pt = ClientPoint(event->position());
    if (event->button() == Qt::LeftButton) {
        m_grid->OnLButtonDown(pt.x, pt.y);
    } else if (event->button() == Qt::RightButton) {
        const QPoint screen = event->globalPosition().toPoint();
        m_grid->OnCellClick(pt.x, pt.y, CPoint(screen.x(), screen.y()));
    } else if (event->button() == Qt::MiddleButton) {
        m_grid->OnMButtonDown();
    }
    if (!m_grid->IsEditing()) setFocus();
    SyncWithModel();
}

void CGridWidget::KeepSelectPointerInside(const QPointF& at, Qt::MouseButtons buttons) {
    // Qt confines no pointer, so it is put back where the grid takes the
    // point (a display server that lets no program move the pointer leaves
    // it; the point is still taken inside).
    if (!m_grid->IsSelecting() || m_grid->IsResizing() || !(buttons & Qt::LeftButton)) return;
    const CPoint kept = ClientPoint(at);
    if (kept.x != static_cast<int>(at.x()) || kept.y != static_cast<int>(at.y()))
        QCursor::setPos(mapToGlobal(QPoint(kept.x, kept.y)));
}

void CGridWidget::mouseMoveEvent(QMouseEvent* event) {
    const CPoint pt = ClientPoint(event->position());
    KeepSelectPointerInside(event->position(), event->buttons());
    m_grid->OnMouseMove(pt.x, pt.y);
    SyncWithModel();
}

void CGridWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const CPoint pt = ClientPoint(event->position());
    m_grid->OnLButtonUp(pt.x, pt.y);
    SyncWithModel();
}

void CGridWidget::wheelEvent(QWheelEvent* event) {
    m_grid->OnMouseWheel(event->angleDelta().y());
    SyncWithModel();
    event->accept();
}

void CGridWidget::keyPressEvent(QKeyEvent* event) {
    // Enter is the grid's: it moves on as it does from a cell being edited,
    // and never reaches the dialog's default button.
    if (IsEnterKey(event)) {
        m_grid->MoveDown();
        SyncWithModel();
        event->accept();
        return;
    }
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    int key = GRID_KEY_OTHER;
    if (event->key() == Qt::Key_Backspace) key = GRID_KEY_BACK;
    else if (event->key() == Qt::Key_Delete) key = GRID_KEY_DELETE;
    const char ch = key == GRID_KEY_OTHER ? UnmodifiedKeyChar(event) : 0;
    m_grid->OnKeyDown(key, ch, ctrl);
    SyncWithModel();
    QWidget::keyPressEvent(event);
}

bool CGridWidget::event(QEvent* event) {
    if (event->type() != OpeningValueEventType()) return QWidget::event(event);
    // The value the dialog opens on is the current cell's: typed digits
    // replace it at once, as in a dialog whose first field is an entry.
    // The cell opens as a click on it opens it (locked cells stay shut):
    // the current one, else the first typed value of the highlighted row's
    // current line (the base size's), the one shown first.
    const auto openByClick = [this](int row, int col, int line) {
        const CGridRow* cells = m_grid->GetRow(row);
        const CGridCell* cell = cells && m_grid->IsValidCell(row, col, line) ? cells->GetCell(col + 1, line + 1) : nullptr;
        if (!cell) return false;
        const CRect r = cell->GetRect();
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        // A grid whose first click only makes the cell current opens it on the second.
        for (int click = 0; click < 2 && !m_grid->IsEditing(); ++click) {
            m_grid->OnLButtonDown(x, y);
            m_grid->OnLButtonUp(x, y);
        }
        return m_grid->GetInPlace().control == CGridWnd::INPLACE_EDIT;
    };
    if (!m_grid->IsEditing()) {
        int row = -1, col = -1, line = -1;
        if (m_grid->GetCurrentCell(&row, &col, &line)) {
            openByClick(row, col, line);
        } else {
            row = m_grid->GetHighlightRow() > 0 ? m_grid->GetHighlightRow() : 1;
            line = std::max(0, m_grid->GetRowCurrentLine(row));
            const CGridRow* cells = m_grid->GetRow(row);
            for (col = 2; cells && col < cells->GetBandCount() && !openByClick(row, col, line); ++col) {
            }
        }
        SyncWithModel();
    }
    event->accept();
    return true;
}

bool CGridWidget::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control) return false;
    if (event->type() == QEvent::ContextMenu) {
        ForwardRightClick(control, static_cast<QContextMenuEvent*>(event)->pos());
        return true;
    }
    if (watched == GetEdit() && event->type() == QEvent::FocusOut) {
        m_grid->OnEditKillFocus();
        update();
    }
    if (watched == GetEdit() && EditMouseEvent(event)) return false;
    // Esc in a cell's control ends that cell's edit (OnEscape); the dialog
    // around the grid closes on its own Cancel, or on Esc with no edit open.
    // An open list closes on it first.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_grid->IsEditing()) {
        for (QWidget* w = control; w && w != this; w = w->parentWidget())
            if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view() && combo->view()->isVisible())
                return false;
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            m_grid->OnEscape();
            setFocus(Qt::OtherFocusReason);
            SyncWithModel();
        }
        return true;
    }
    // Tab and Shift+Tab in a name or list control go to the grid's next or
    // previous cell when the grid moves on them; else the dialog's focus moves.
    if (watched != GetEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            const int moved = key == Qt::Key_Backtab ? m_grid->OnBackTab() : m_grid->OnTab();
            if (!moved) return false;
            SyncWithModel();
            return true;
        }
    }
    // Enter in a list control confirms the cell as in the text control; a
    // control left to itself would pass it on to the dialog's default button.
    if (watched != GetEdit() && event->type() == QEvent::KeyPress && IsEnterKey(static_cast<QKeyEvent*>(event))) {
        auto* combo = qobject_cast<QComboBox*>(control);
        if (combo && combo->view() && combo->view()->isVisible()) return false;  // the open list takes it
        m_grid->MoveDown();
        SyncWithModel();
        return true;
    }
    if (watched == GetEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QLineEdit* edit = GetEdit();
        // Left and Right move to the next cell only from the text's ends.
        const bool caretOnly = !edit->hasSelectedText();
        const int caret = edit->cursorPosition(), length = static_cast<int>(edit->text().size());
        int moved = -1;
        switch (key->key()) {
        case Qt::Key_Down: moved = m_grid->MoveDown(); break;
        case Qt::Key_Up: moved = m_grid->MoveUp(); break;
        case Qt::Key_Left:
            if (caretOnly && (caret == 0 || length == 0)) moved = m_grid->MoveLeft();
            break;
        case Qt::Key_Right:
            if (caretOnly && (caret >= length || length == 0)) moved = m_grid->MoveRight();
            break;
        case Qt::Key_Tab: moved = m_grid->OnTab(); break;
        case Qt::Key_Backtab: moved = m_grid->OnBackTab(); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: moved = EnterInEdit(); break;
        default: break;
        }
        if (moved >= 0 || IsEnterKey(key)) {
            SyncWithModel();
            return true;
        }
    }
    return false;
}

int CGridWidget::EnterInEdit() {
    const auto current = [this] {
        CGridCellAddr cell;
        m_grid->GetCurrentCell(&cell.row, &cell.col, &cell.line);
        return cell;
    };
    // Moved on: another cell is current and takes typing (a read-only cell
    // would leave Enter with nothing to do next).
    const CGridCellAddr before = current();
    const auto movedOn = [&] { return current() != before && m_grid->IsEditing(); };
    int moved = m_grid->MoveDown();
    if (movedOn()) return moved;
    // One row (a style of only its base size): Enter moves on along it.
    m_grid->SetCurrentCell(before.row, before.col, before.line);
    moved = m_grid->MoveRight();
    if (movedOn()) return moved;
    m_grid->SetCurrentCell(before.row, before.col, before.line);
    // Nowhere to move: the value is kept (the moves ended the edit) and Enter
    // does what it does in a dialog's plain text field. After this key is
    // done, so the dialog never closes under the grid's own handling.
    for (QPushButton* button : window()->findChildren<QPushButton*>()) {
        if (!button->isDefault() || !button->isVisible() || !button->isEnabled()) continue;
        QMetaObject::invokeMethod(
            button, [button] { if (button->isEnabled()) button->click(); }, Qt::QueuedConnection);
        break;
    }
    return moved;
}

bool CGridWidget::EditMouseEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    QLineEdit* edit = GetEdit();
    const QPoint pos = mouse->position().toPoint();
    const CPoint at(pos.x(), pos.y());
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton) return false;
        const QPoint inGrid = edit->mapTo(this, pos);
        m_grid->OnParentNotify(CPoint(inGrid.x(), inGrid.y()));
        m_grid->OnEditLButtonDown(at);
        return true;
    }
    if (type == QEvent::MouseButtonRelease && mouse->button() != Qt::LeftButton) return false;
    if (type == QEvent::MouseMove && !(mouse->buttons() & Qt::LeftButton)) return false;
    const bool inside = edit->rect().contains(pos);
    if (type == QEvent::MouseMove) {
        // A drag begun in the edit keeps the pointer over the grid as any drag selection does.
        const CPoint inGrid = m_grid->EditDragPoint(at);
        KeepSelectPointerInside(QPointF(inGrid.x, inGrid.y), mouse->buttons());
        m_grid->OnEditMouseMove(at, inside);
    } else {
        m_grid->OnEditLButtonUp(at, inside);
    }
    if (!inside) SyncWithModel();
    return true;
}

void CGridWidget::ForwardRightClick(QWidget* from, const QPoint& pos) {
    // The click reaches the grid after the control's own handling.
    const QPoint at = from->mapTo(this, pos);
    const QPoint screen = from->mapToGlobal(pos);
    QMetaObject::invokeMethod(
        this,
        [this, at, screen] {
            m_grid->OnCellClick(at.x(), at.y(), CPoint(screen.x(), screen.y()));
            SyncWithModel();
        },
        Qt::QueuedConnection);
}

void CGridWidget::OnBarMoved(bool vertical, int value) {
    m_grid->OnScroll(vertical, SB_THUMBPOSITION, value);
    SyncWithModel();
}

void CGridWidget::ResetComboItems() { CInPlaceControls::Reset(GetCombo()); }
void CGridWidget::ResetListItems() { CInPlaceControls::Reset(GetComboList()); }
void CGridWidget::AddComboString(const std::string& text) { CInPlaceControls::AddSorted(GetCombo(), text); }
void CGridWidget::AddListString(const std::string& text) { CInPlaceControls::AddSorted(GetComboList(), text); }

// ---- In-place controls ----

CInPlaceControls::CInPlaceControls(QWidget* parent, QObject* filter, std::function<void(const QString&)> onText) {
    m_edit = new QLineEdit(parent);
    m_edit->setObjectName("gridEdit");
    m_edit->hide();
    m_edit->installEventFilter(filter);
    QObject::connect(m_edit, &QLineEdit::textEdited, parent, [onText](const QString& text) { onText(text); });
    for (QComboBox** combo : {&m_combo, &m_list}) {
        *combo = new QComboBox(parent);
        (*combo)->setEditable(true);
        (*combo)->setInsertPolicy(QComboBox::NoInsert);
        (*combo)->hide();
        (*combo)->installEventFilter(filter);
        // The typed text lives in the combo's own line edit, which gets the
        // keys and the right button first.
        (*combo)->lineEdit()->installEventFilter(filter);
        QObject::connect(*combo, &QComboBox::editTextChanged, parent, [this, onText](const QString& text) {
            if (!m_bFilling) onText(text);
        });
    }
    m_combo->setObjectName("gridCombo");
    m_list->setObjectName("gridComboList");
}

QWidget* CInPlaceControls::Control(EControl which) const {
    switch (which) {
    case EDIT: return m_edit;
    case COMBO: return m_combo;
    case LIST: return m_list;
    default: return nullptr;
    }
}

void CInPlaceControls::Show(EControl which, const QRect& rect, const QString& text, bool fresh) {
    QWidget* shown = Control(which);
    for (QWidget* control : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_combo), static_cast<QWidget*>(m_list)})
        if (control != shown && control->isVisible()) control->hide();
    if (!shown) return;
    shown->setGeometry(rect);
    if (!fresh) return;
    m_bFilling = true;
    if (shown == m_edit) {
        m_edit->setText(text);
        m_edit->selectAll();
    } else {
        auto* combo = static_cast<QComboBox*>(shown);
        combo->setEditText(text);
        if (combo->lineEdit()) combo->lineEdit()->selectAll();
    }
    m_bFilling = false;
    shown->show();
    shown->raise();
    shown->setFocus();
}

void CInPlaceControls::AddSorted(QComboBox* combo, const std::string& text) {
    const QSignalBlocker quiet(combo);
    int at = 0;
    while (at < combo->count() && combo->itemText(at).toStdString() <= text) ++at;
    combo->insertItem(at, QString::fromStdString(text));
}

void CInPlaceControls::Reset(QComboBox* combo) {
    const QSignalBlocker quiet(combo);
    combo->clear();
}

// ---- Scroll bars ----

CGridScrollBars::CGridScrollBars(QWidget* parent, std::function<void(bool, int)> moved, bool keepShown)
    : v(new QScrollBar(Qt::Vertical, parent)), h(new QScrollBar(Qt::Horizontal, parent)), keepShown(keepShown) {
    for (QScrollBar* bar : {v, h}) {
        bar->setVisible(keepShown);
        bar->setEnabled(!keepShown);
        bar->setPageStep(1);
        const bool vertical = bar == v;
        QObject::connect(bar, &QScrollBar::valueChanged, parent, [moved, vertical](int pos) { moved(vertical, pos); });
    }
}

void CGridScrollBars::Place(QWidget* parent, bool vShown, int vMax, int vPos, bool hShown, int hMax, int hPos) {
    const QSignalBlocker vb(v), hb(h);
    const int vw = v->sizeHint().width(), hh = h->sizeHint().height();
    if (keepShown) {
        // A bar with nothing to scroll stays, greyed.
        v->setEnabled(vShown);
        h->setEnabled(hShown);
        vShown = hShown = true;
    }
    v->setVisible(vShown);
    h->setVisible(hShown);
    v->setRange(0, vMax);
    v->setValue(vPos);
    v->setGeometry(parent->width() - vw, 0, vw, parent->height() - (hShown ? hh : 0));
    h->setRange(0, hMax);
    h->setValue(hPos);
    h->setGeometry(0, parent->height() - hh, parent->width() - (vShown ? vw : 0), hh);
}

CSize CGridScrollBars::ClientBeside(const QWidget* parent) const {
    const int w = parent->width() - (keepShown || v->isVisible() ? v->sizeHint().width() : 0);
    const int hgt = parent->height() - (keepShown || h->isVisible() ? h->sizeHint().height() : 0);
    return CSize(std::max(0, w), std::max(0, hgt));
}

QWidget* MakeGridPlace(QWidget* parent, const QString& placeName, const QString& gridName,
                       std::function<void(std::shared_ptr<CGridWnd>)>* hook,
                       std::function<void(CGridWidget*)> onHosted) {
    auto* place = new QWidget(parent);
    place->setObjectName(placeName);
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    *hook = [place, layout, gridName, onHosted = std::move(onHosted)](std::shared_ptr<CGridWnd> grid) {
        // The window of an earlier grid leaves the place (it still holds its
        // model, so it may finish an event it is handling).
        for (CGridWidget* old : place->findChildren<CGridWidget*>(Qt::FindDirectChildrenOnly)) {
            old->hide();
            layout->removeWidget(old);
            old->setObjectName(QString());
            old->deleteLater();
        }
        auto* widget = new CGridWidget(std::move(grid), place);
        widget->setObjectName(gridName);
        layout->addWidget(widget);
        // A grid whose place comes before every other control of its window
        // that Tab reaches is the value the dialog opens on, unless the
        // dialog put the focus elsewhere: hosted after the other controls
        // were made, it would otherwise come last in the focus chain.
        QWidget* window = place->window();
        if (!window->focusWidget()) {
            QWidget* next = window->nextInFocusChain();
            for (; next && next != window && next != place; next = next->nextInFocusChain())
                if (window->isAncestorOf(next) && next->isVisibleTo(window) && next->isEnabled() &&
                    (next->focusPolicy() & Qt::TabFocus))
                    break;
            if (next == place) widget->setFocus(Qt::OtherFocusReason);
        }
        // A grid hosted into a window already shown is shown and placed now,
        // not after the next turn of the event loop.
        if (place->isVisible()) {
            layout->activate();
            widget->show();
        }
        if (onHosted) onHosted(widget);
    };
    return place;
}
