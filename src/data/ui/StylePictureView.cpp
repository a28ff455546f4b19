/*
 * Connects a picture window's logic to a Qt widget: size and mouse go in, and its repaint requests
 * come back as update(). Painting goes through an image that covers the whole widget.
 */
#include "data/ui/StylePictureView.h"

#include "platform/QtPainterDC.h"

#include <QMouseEvent>
#include <QPainter>

CStylePictureView::CStylePictureView(CStylePictureWnd* shown, QWidget* parent)
    : QWidget(parent), m_pPicture(shown ? shown : &m_own) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    // Replaces whatever hook the picture had, so a picture repaints one view at a time.
    m_pPicture->m_fnInvalidate = [this] { update(); };
}

// The hook captures this view, and a picture owned elsewhere lives on after it.
CStylePictureView::~CStylePictureView() { m_pPicture->m_fnInvalidate = nullptr; }

QImage CStylePictureView::PaintImage() {
    m_pPicture->SetClientSize(width(), height());
    // An image without width or height could not be painted on, hence at least 1 x 1.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    CQtPainterDC dc(&image);
    m_pPicture->Paint(dc);
    dc.End();
    return image;
}

void CStylePictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, PaintImage());
}

void CStylePictureView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_pPicture->SetClientSize(width(), height());
}

void CStylePictureView::mousePressEvent(QMouseEvent* event) {
    const CPoint p(event->position().toPoint().x(), event->position().toPoint().y());
    if (event->button() == Qt::LeftButton) m_pPicture->OnLButtonDown(p);
    else if (event->button() == Qt::RightButton) m_pPicture->OnRButtonDown(p);
}

void CStylePictureView::mouseMoveEvent(QMouseEvent* event) {
    // Sent without a button check; the picture ignores moves while no drag is running.
    m_pPicture->OnMouseMove(CPoint(event->position().toPoint().x(), event->position().toPoint().y()));
}

void CStylePictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pPicture->OnLButtonUp(CPoint(event->position().toPoint().x(), event->position().toPoint().y()));
}
