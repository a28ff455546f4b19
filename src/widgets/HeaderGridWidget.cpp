#include "widgets/HeaderGridWidget.h"

#include "platform/QtPainterDC.h"

#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The resize cursors are the program's own pictures of cursors 579 and 580;
// the system's split cursors show the same thing.
Qt::CursorShape HeaderCursorShape(UINT id) {
    if (id == IDC_HEADER_COLUMN_RESIZE) return Qt::SplitHCursor;
    if (id == IDC_HEADER_ROW_RESIZE) return Qt::SplitVCursor;
    return Qt::ArrowCursor;
}

}  // namespace

CHeaderGridWidget::CHeaderGridWidget(std::unique_ptr<CHeaderGridWnd> grid, QWidget* parent)
    : QWidget(parent), m_grid(grid ? std::move(grid) : std::make_unique<CHeaderGridWnd>()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_vbar->hide();
    m_hbar->hide();
    connect(m_vbar, &QScrollBar::valueChanged, this, [this](int v) {
        m_grid->OnScroll(true, SB_THUMBPOSITION, v);
        SyncWithModel();
    });
    connect(m_hbar, &QScrollBar::valueChanged, this, [this](int v) {
        m_grid->OnScroll(false, SB_THUMBPOSITION, v);
        SyncWithModel();
    });
    m_controls = std::make_unique<CInPlaceControls>(this, this, [this](const QString& text) {
        m_grid->OnInPlaceText(text.toStdString());
    });
    m_grid->SetRepaintHook([this] { update(); });
}

CHeaderGridWidget::~CHeaderGridWidget() { m_grid->SetRepaintHook(nullptr); }

void CHeaderGridWidget::ResetHeaderRowList() { CInPlaceControls::Reset(GetHeaderRowList()); }
void CHeaderGridWidget::ResetHeaderColumnList() { CInPlaceControls::Reset(GetHeaderColumnList()); }

void CHeaderGridWidget::AddHeaderRowListString(const std::string& text) {
    const QSignalBlocker quiet(GetHeaderRowList());
    GetHeaderRowList()->addItem(QString::fromStdString(text));
}

void CHeaderGridWidget::AddHeaderColumnListString(const std::string& text) {
    const QSignalBlocker quiet(GetHeaderColumnList());
    GetHeaderColumnList()->addItem(QString::fromStdString(text));
}

void CHeaderGridWidget::UpdateScrollBars() {
    for (int pass = 0; pass < 2; ++pass) {
        const int w = width() - (m_vbar->isVisible() ? m_vbar->sizeHint().width() : 0);
        const int h = height() - (m_hbar->isVisible() ? m_hbar->sizeHint().height() : 0);
        m_grid->SetClientSize(CSize(std::max(0, w), std::max(0, h)));
        m_vbar->setVisible(m_grid->GetScrollBar(true).shown);
        m_hbar->setVisible(m_grid->GetScrollBar(false).shown);
    }
    const QSignalBlocker vb(m_vbar), hb(m_hbar);
    const CHeaderGridWnd::SScrollBar v = m_grid->GetScrollBar(true), h = m_grid->GetScrollBar(false);
    const int vw = m_vbar->sizeHint().width(), hh = m_hbar->sizeHint().height();
    m_vbar->setRange(0, v.max);
    m_vbar->setValue(v.pos);
    m_vbar->setGeometry(width() - vw, 0, vw, height() - (h.shown ? hh : 0));
    m_hbar->setRange(0, h.max);
    m_hbar->setValue(h.pos);
    m_hbar->setGeometry(0, height() - hh, width() - (v.shown ? vw : 0), hh);
}

void CHeaderGridWidget::SyncWithModel() {
    UpdateScrollBars();
    const CHeaderGridWnd::SInPlace& open = m_grid->GetInPlace();
    const CInPlaceControls::EControl which = open.region == CHeaderGridWnd::REGION_BODY         ? CInPlaceControls::EDIT
                                             : open.region == CHeaderGridWnd::REGION_HEADER_ROW ? CInPlaceControls::COMBO
                                             : open.region == CHeaderGridWnd::REGION_HEADER_COLUMN
                                                 ? CInPlaceControls::LIST
                                                 : CInPlaceControls::NONE;
    CRect r = open.rect;
    int row = -1, col = -1;
    if (which != CInPlaceControls::EDIT && m_grid->GetCurrentCell(&row, &col))
        r.bottom = r.top + std::max(18, m_grid->GetRowHeight(row) - 1);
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
    if (event->button() != Qt::LeftButton) return;
    m_grid->OnLButtonDown(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
    SyncWithModel();
}

void CHeaderGridWidget::mouseMoveEvent(QMouseEvent* event) {
    m_grid->OnMouseMove(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
    SyncWithModel();
}

void CHeaderGridWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_grid->OnLButtonUp(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
    SyncWithModel();
}

bool CHeaderGridWidget::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    int handled = -1;
    switch (key->key()) {
    case Qt::Key_Tab: handled = m_grid->OnTab(false); break;
    case Qt::Key_Backtab: handled = m_grid->OnTab(true); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: handled = m_grid->MoveRight(); break;
    case Qt::Key_Up: handled = m_grid->MoveUp(); break;
    case Qt::Key_Down: handled = m_grid->MoveDown(); break;
    default: return false;  // every other key, '&' and '(' too, goes to the control
    }
    (void)handled;
    SyncWithModel();
    return true;
}
