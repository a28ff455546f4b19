/*
 * Connects the windowless piece list box to Qt. The view turns mouse, key and scroll events into
 * calls on the box, and the bar wraps the view and keeps its own thickness in step with the rows.
 * Calls the box makes back arrive at the bar, which updates the view where needed and passes them
 * to the outer host. The top row lives in the box and the scroll bar mirrors it, so SyncScrollBar
 * has to follow a change of the rows, the top row or the client size.
 */
#include "data/ui/PttnListBar.h"

#include "platform/QtPainterDC.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {
int ScrollExtent(const QWidget* widget) { return widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
}  // namespace

// ---------------------------------------------------------------- view

CPttnListView::CPttnListView(CPttnListBox& box, CPttnListBar* bar) : QAbstractScrollArea(bar), m_box(box), m_pBar(bar) {
    // The sunken client edge: two pixels a side.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Two pixels on each of two sides make the 4 that kEdge adds in the list box, so the two
    // values must change together.
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("PieceListBox"));
    // Which window was active before the frame, for a click that should not
    // have moved the activation (the window manager moves it with the click).
    m_pFocusNow = QGuiApplication::focusWindow();
    // Focus going from a window D to this frame stores D as m_pFocusBefore and marks the
    // activation fresh. If no window of the application had the focus just before, the stored
    // pointer is null and nothing is given back later.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        if (now && now == window()->windowHandle() && m_pFocusNow != now) {
            m_pFocusBefore = m_pFocusNow;
            m_bFreshActivation = true;
        }
        m_pFocusNow = now;
    });
    qGuiApp->installEventFilter(this);
}

bool CPttnListView::eventFilter(QObject* watched, QEvent* event) {
    // A press or key elsewhere in the frame, the view's own scroll bars included, ends the fresh
    // state, so a later click in the list leaves the activation alone. The view and its viewport
    // are left out because mousePressEvent still has to read the flag.
    if (m_bFreshActivation && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == window() && widget != this && widget != viewport()) m_bFreshActivation = false;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}


void CPttnListView::SyncScrollBar() {
    // Changing the range or the value makes Qt call scrollContentsBy, which would write the bar's
    // value back into the box; the flag stops that. With 10 rows of 62 pixels in a client 310
    // long, 5 rows fit, so the range is 0 to 5 and the page step 5.
    m_bSyncing = true;
    const bool horizontal = m_box.IsHorizontal();
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    bar->setRange(0, m_box.MaxTopIndex());
    bar->setPageStep(m_box.VisibleRows());
    bar->setSingleStep(1);
    bar->setValue(m_box.GetTopIndex());
    m_bSyncing = false;
}

QImage CPttnListView::PaintImage() const {
    const CSize size = m_box.GetClientSize();
    QImage image(std::max<int>(1, size.cx), std::max<int>(1, size.cy), QImage::Format_RGB32);
    image.fill(Qt::white);
    CQtPainterDC dc(&image);
    m_box.Paint(dc);
    dc.End();
    return image;
}

void CPttnListView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.drawImage(0, 0, PaintImage());
}

void CPttnListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The box needs the new viewport size first: the scroll range and the thickness are both
    // worked out from it.
    m_box.SetClientSize(viewport()->width(), viewport()->height());
    SyncScrollBar();
    m_pBar->UpdateThickness();
}

void CPttnListView::AfterInput() {
    SyncScrollBar();
    viewport()->update();
}

void CPttnListView::mousePressEvent(QMouseEvent* event) {
    // The press that activated the frame gives the activation back, so a
    // modeless piece data window stays active while pieces are chosen.
    QPointer<QWindow> giveBack;
    if (m_bFreshActivation && m_pFocusBefore && m_pFocusBefore->isVisible() &&
        m_pFocusBefore != window()->windowHandle() && m_pFocusBefore->type() != Qt::Popup &&
        m_pFocusBefore->type() != Qt::ToolTip)
        giveBack = m_pFocusBefore;
    m_bFreshActivation = false;
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        m_box.OnLButtonDown(CPoint(p.x(), p.y()));
        AfterInput();
    }
    // Runs last, after the host has reacted to the choice. The QPointer reads null if that window
    // was destroyed meanwhile.
    if (giveBack) giveBack->requestActivate();
}

void CPttnListView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_box.IsCapturing()) return;
    const QPoint p = event->position().toPoint();
    m_box.OnMouseMove(CPoint(p.x(), p.y()));
    AfterInput();
}

void CPttnListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    m_box.OnLButtonUp(CPoint(p.x(), p.y()));
    AfterInput();
}

void CPttnListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_box.OnDblClk();
}

void CPttnListView::keyPressEvent(QKeyEvent* event) {
    using M = CPttnListBox::EKeyMove;
    bool known = true;
    M move = M::kNext;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: move = M::kPrev; break;
    case Qt::Key_Down:
    case Qt::Key_Right: move = M::kNext; break;
    case Qt::Key_PageUp: move = M::kPageUp; break;
    case Qt::Key_PageDown: move = M::kPageDown; break;
    case Qt::Key_Home: move = M::kHome; break;
    case Qt::Key_End: move = M::kEnd; break;
    default: known = false; break;
    }
    // OnKeyMove also returns true at either end of the list, so the base class gets just unknown
    // keys and keys for an empty list.
    if (!known || !m_box.OnKeyMove(move)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    AfterInput();
}

void CPttnListView::scrollContentsBy(int, int) {
    if (m_bSyncing) return;
    QScrollBar* bar = m_box.IsHorizontal() ? horizontalScrollBar() : verticalScrollBar();
    // The bar counts rows, not pixels, so the deltas are of no use and the viewport is painted
    // whole.
    m_box.SetTopIndex(bar->value());
    viewport()->update();
}

// ---------------------------------------------------------------- bar

CPttnListBar::CPttnListBar(CPieceListHost* host, int side, QWidget* parent)
    : QWidget(parent), m_pHost(host), m_box(this) {
    setObjectName(QStringLiteral("PieceListBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pView = new CPttnListView(m_box, this);
    layout->addWidget(m_pView);
    // Needs m_pView: it reads the viewport size and ends in ResetRows, which syncs the scroll bar.
    SetSide(side);
    SetPieceListSync(this);
}

CPttnListBar::~CPttnListBar() { SetPieceListSync(nullptr); }

void CPttnListBar::SetSide(int side) {
    m_nSide = side;
    m_box.SetHorizontal(side >= 2);
    // UpdateThickness fixes one dimension, so the one fixed for the old side has to be released.
    // Going from side 1 to side 2, the old width would otherwise stay fixed on the top bar.
    if (m_box.IsHorizontal()) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
    m_box.SetClientSize(m_pView->viewport()->width(), m_pView->viewport()->height());
    ResetRows();
}

void CPttnListBar::ResetRows() {
    m_box.SyncRows();
    m_box.SetCurSel(CPatternSelection::RowOfFirst(g_PatternSelection.GetSelected(), GetListStyle()));
    UpdateThickness();
    m_pView->SyncScrollBar();
    m_pView->viewport()->update();
}

void CPttnListBar::Repaint() { m_pView->viewport()->update(); }

void CPttnListBar::Refresh() {
    if (m_box.SyncRows()) UpdateThickness();
    m_pView->SyncScrollBar();
    m_pView->viewport()->update();
}

void CPttnListBar::UpdateThickness() {
    const int across = m_box.CalcFixedAcross(ScrollExtent(this));
    if (m_box.IsHorizontal()) {
        // This also runs from resizeEvent; setting the size only when it differs keeps one resize
        // from causing the next without end.
        if (minimumHeight() != across || maximumHeight() != across) setFixedHeight(across);
    } else if (minimumWidth() != across || maximumWidth() != across) {
        setFixedWidth(across);
    }
}

void CPttnListBar::ShowCurrentRow(int row) {
    // Read before the rows change. Pieces are compared, not row numbers, and the old pointer is
    // not dereferenced.
    const CGPattern* before = m_box.GetSelectedPattern();
    m_box.SyncRows();
    m_box.SetCurSel(row);
    m_pView->SyncScrollBar();
    m_pView->viewport()->update();
    if (m_box.GetSelectedPattern() != before) m_pHost->CurrentRowChanged();
}

void CPttnListBar::AfterPieceChosen() {
    m_pView->SyncScrollBar();
    m_pView->viewport()->update();
    m_pHost->AfterPieceChosen();
    m_pHost->CurrentRowChanged();
}

void CPttnListBar::ListChanged() {
    Refresh();
    m_pHost->ListChanged();
}
