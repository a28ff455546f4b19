/*
 * Hosts a CRulerBar in a Qt widget. Size, screen and palette changes go into the ruler, its
 * repaint requests come back through m_fnInvalidate as update calls, and painting copies an image
 * the ruler has drawn. The constructor sets a first resolution, which showEvent checks again.
 */
#include "data/ui/RulerView.h"

#include "platform/QtPainterDC.h"
#include "settings/ViewSettings.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

CRulerView::CRulerView(bool horizontal, QWidget* parent) : QWidget(parent), m_ruler(horizontal) {
    setObjectName(horizontal ? QStringLiteral("HorizontalRuler") : QStringLiteral("VerticalRuler"));
    // Tells Qt that paintEvent covers every pixel, so the image must keep the widget's size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    if (horizontal) setFixedHeight(CRulerBar::kThickness);
    else setFixedWidth(CRulerBar::kThickness);
    m_ruler.m_fnInvalidate = [this](const CRect* rect) {
        if (rect) update(rect->left, rect->top, rect->Width(), rect->Height());
        else update();
    };
    m_ruler.SetPixelsPerCm(ScreenPixelsPerCm());
}

double CRulerView::ScreenPixelsPerCm() const {
    const QScreen* where = screen();
    if (!where) return 0;
    const double pixels = where->geometry().width();
    const double mm = g_ScreenWidthMM > 0 ? g_ScreenWidthMM : where->physicalSize().width();
    // A screen of 1920 pixels on 480 mm has 4 pixels a millimetre, so 40 a centimetre.
    return mm > 0 ? pixels / mm * 10 : 0;
}

void CRulerView::Recompute() {
    const double pixels = ScreenPixelsPerCm();
    // An unknown resolution keeps the last one, but the spacing is still recomputed, as the unit
    // may have changed.
    if (pixels > 0) m_ruler.SetPixelsPerCm(pixels);
    m_ruler.ComputeTickSpacing();
    update();
}

QImage CRulerView::PaintImage() const {
    const CSize size = m_ruler.GetClientSize();
    // The client size is 0 by 0 until the first resize, and an image without area could not be
    // painted on.
    QImage image(std::max<int>(1, size.cx), std::max<int>(1, size.cy), QImage::Format_RGB32);
    CQtPainterDC dc(&image);
    m_ruler.Paint(dc);
    dc.End();
    return image;
}

void CRulerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, PaintImage());
}

void CRulerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_ruler.SetClientSize(width(), height());
}

void CRulerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The screen is known once the window is shown.
    const double pixels = ScreenPixelsPerCm();
    if (pixels > 0 && pixels != m_ruler.GetPixelsPerCm()) Recompute();
}

void CRulerView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_fnPress) m_fnPress();
}

void CRulerView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The system colours changed: the pen is made again from the setting.
    if (event->type() == QEvent::PaletteChange) {
        m_ruler.ResetRulerTickPen();
        update();
    }
}
