/*
 * Sizes a floating picture window by its right and bottom edges and enlarges it when a refused
 * picture has a reason to show. A press in an edge zone starts a drag, moves change just a
 * tracking frame, and the release gives the window its new size. The drag is kept in screen
 * coordinates by the Qt-free class, while the zones are tested in client coordinates. The
 * picture's repaint hook also leads here, so a picture that arrives late can still make the window
 * grow.
 */
#include "data/ui/StylePictureBar.h"

#include "platform/Picture.h"
#include "platform/QtPainterDC.h"
#include "platform/QtResourceStrings.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScreen>

#include <algorithm>
#include <string>
#include <utility>

namespace {
constexpr UINT IDS_STYLE_PICTURE_CAPTION = 20021;  // "款式图"
// These limits equal the borders PictureRect leaves, 6 + 6 across and 8 + 8 down, so a bar beyond
// them has room for a picture. FitReason adds them to the text size as those borders.
constexpr int kBarMinWidth = 12;
constexpr int kBarMinHeight = 16;
// The reason's lines are wrapped to at least this width (pixels), and it
// stands this far in from the picture window's edges.
constexpr int kReasonMinWidth = 200;
// Matches the 4 pixels by which CStylePictureWnd::Paint insets the reason; with a different value
// there the measured text would not fit its place.
constexpr int kReasonMargin = 4;
}  // namespace

// In a client of 86 x 108 the right zone is x 81 to 86 with y 1 to 97, and the bottom zone is y
// 103 to 108 from x 10. The corner reaches 10 pixels along both edges and is tested first, so x 76
// at the bottom edge belongs to it.
int CStylePictureBar::HitZone(const CRect& c, CPoint p) {
    const bool rightEdge = p.x >= c.right - 5 && p.x <= c.right;
    if ((rightEdge && p.y >= c.bottom - 10 && p.y <= c.bottom) ||
        (p.x >= c.right - 10 && p.x <= c.right && p.y >= c.bottom - 5 && p.y <= c.bottom))
        return MODE_CORNER;
    if (rightEdge && p.y > c.top && p.y < c.bottom - 10) return MODE_RIGHT;
    if (p.x >= c.left + 10 && p.x <= c.right - 10 && p.y >= c.bottom - 5 && p.y <= c.bottom) return MODE_BOTTOM;
    return MODE_NONE;
}

void CStylePictureBar::BeginResize(int mode, const CRect& frame, CPoint point) {
    m_nMode = mode;
    m_rcFrame = frame;
    m_ptLast = point;
}

bool CStylePictureBar::MoveResize(CPoint point) {
    if (m_nMode == MODE_NONE) return false;
    if (m_nMode == MODE_RIGHT || m_nMode == MODE_CORNER) {
        // With the frame from 100 to 186 and the last point at 180, a move to 110 gives 116, which
        // is above 112 and taken. A move to 100 would give 106: the edge and the remembered point
        // both stay, so their distance is kept.
        const int right = m_rcFrame.right + point.x - m_ptLast.x;
        if (right > m_rcFrame.left + kBarMinWidth) {
            m_rcFrame.right = right;
            m_ptLast.x = point.x;
        }
    }
    if (m_nMode == MODE_BOTTOM || m_nMode == MODE_CORNER) {
        const int bottom = m_rcFrame.bottom + point.y - m_ptLast.y;
        if (bottom > m_rcFrame.top + kBarMinHeight) {
            m_rcFrame.bottom = bottom;
            m_ptLast.y = point.y;
        }
    }
    // True means a drag is running, even if this step was refused at a limit.
    return true;
}

void CStylePictureBar::EndResize() {
    if (m_nMode == MODE_NONE) return;
    m_nMode = MODE_NONE;
    // Both sizes are stored even when one edge was dragged, because CalcFixedLayout uses them just
    // as a pair.
    m_nFixedWidth = m_rcFrame.Width();
    m_nFixedHeight = m_rcFrame.Height();
}

CSize CStylePictureBar::CalcFixedLayout(CSize natural) {
    if (m_nFixedWidth > 0 && m_nFixedHeight > 0) return CSize(m_nFixedWidth, m_nFixedHeight);
    m_nFixedWidth = natural.cx;
    m_nFixedHeight = natural.cy;
    return natural;
}

// ---- The window --------------------------------------------------------------

CStylePictureBarWnd::CStylePictureBarWnd(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("StylePictureBar"));
    setWindowTitle(LoadResQString(IDS_STYLE_PICTURE_CAPTION));
    setMouseTracking(true);
    m_pView = new CStylePictureView(this);
    m_pView->setObjectName(QStringLiteral("c200"));
    const CSize size = m_bar.CalcFixedLayout(CSize(86, 108));
    resize(size.cx, size.cy);
    CStylePictureWnd& picture = m_pView->Picture();
    // The view's constructor has already put its own repaint into this hook, so it is taken over
    // and called first. FitReason may resize the window from here; that does not loop, since
    // SetClientSize does not invalidate.
    picture.m_fnInvalidate = [this, repaint = std::move(picture.m_fnInvalidate)] {
        if (repaint) repaint();
        FitReason();
    };
}

void CStylePictureBarWnd::FitReason() {
    const CPictureFile* shown = m_pView->Picture().GetPicture();
    const std::string reason = shown && !shown->IsValid() ? shown->GetPaintingRefusal() : std::string();
    if (reason.empty()) return;
    // Measured in the font the picture window writes it in.
    QImage scratch(1, 1, QImage::Format_RGB32);
    CQtPainterDC dc(&scratch);
    const CRect place = CStylePictureBar::PictureRect(width(), height());
    // A bar 86 wide has a picture place of 74, which leaves 66 for text, so 200 is used and the
    // needed width is 200 + 8 + 12 = 220. The fixed size in m_bar is not changed by this growth.
    const int textWidth = std::max(place.Width() - 2 * kReasonMargin, kReasonMinWidth);
    const CSize text = PictureReasonExtent(dc, reason, textWidth);
    dc.End();
    QSize needed(textWidth + 2 * kReasonMargin + kBarMinWidth, text.cy + 2 * kReasonMargin + kBarMinHeight);
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        needed = needed.boundedTo(screen->availableGeometry().size());
    const QSize grown = size().expandedTo(needed);
    if (grown != size()) resize(grown);
}

// The tracking frame is created without a parent, so Qt does not delete it with this window.
CStylePictureBarWnd::~CStylePictureBarWnd() { delete m_pTracking; }

void CStylePictureBarWnd::ShowPicture(const std::string& path) { m_pView->Picture().ShowPictureFile(path); }

void CStylePictureBarWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const CRect r = CStylePictureBar::PictureRect(width(), height());
    // The view ends 6 pixels before the right edge and 8 before the bottom, which leaves the
    // 5-pixel zones uncovered, so their mouse events reach this window.
    m_pView->setGeometry(r.left, r.top, std::max(1, r.Width()), std::max(1, r.Height()));
    update();
}

void CStylePictureBarWnd::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int mode = CStylePictureBar::HitZone(CRect(0, 0, width(), height()), CPoint(at.x(), at.y()));
    if (event->button() != Qt::LeftButton || mode == CStylePictureBar::MODE_NONE) return;
    const QRect frame = geometry();
    const QPoint global = event->globalPosition().toPoint();
    // The far edges are built from width and height because QRect::right() is left + width - 1,
    // which would make the frame one pixel too small.
    m_bar.BeginResize(mode, CRect(frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()),
                      CPoint(global.x(), global.y()));
    // The tracking frame is a window of its own over the screen: nothing is
    // drawn into other windows.
    if (!m_pTracking) m_pTracking = new QRubberBand(QRubberBand::Rectangle);
    m_pTracking->setGeometry(frame);
    m_pTracking->show();
    // Keeps the moves and the release coming here once the pointer has left the window.
    grabMouse();
}

void CStylePictureBarWnd::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    if (m_bar.MoveResize(CPoint(global.x(), global.y()))) {
        const CRect& f = m_bar.GetFrame();
        if (m_pTracking) m_pTracking->setGeometry(f.left, f.top, f.Width(), f.Height());
        // Past a limit the pointer stays on the frame's edge, so the edge
        // follows again as soon as the mouse turns back.
        const CPoint last = m_bar.GetLastPoint();
        // In a drag of one edge the other coordinate of the last point stays as pressed, so the
        // pointer is held on that line too.
        if (last.x != global.x() || last.y != global.y()) QCursor::setPos(last.x, last.y);
        return;
    }
    const QPoint at = event->position().toPoint();
    switch (CStylePictureBar::HitZone(CRect(0, 0, width(), height()), CPoint(at.x(), at.y()))) {
    case CStylePictureBar::MODE_RIGHT: setCursor(Qt::SizeHorCursor); break;
    case CStylePictureBar::MODE_BOTTOM: setCursor(Qt::SizeVerCursor); break;
    case CStylePictureBar::MODE_CORNER: setCursor(Qt::SizeFDiagCursor); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

void CStylePictureBarWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_bar.GetMode() == CStylePictureBar::MODE_NONE) return;
    releaseMouse();
    if (m_pTracking) m_pTracking->hide();
    m_bar.EndResize();
    setCursor(Qt::ArrowCursor);
    // Returns the size EndResize has just stored; the argument matters only while no fixed size is
    // known.
    const CSize size = m_bar.CalcFixedLayout(CSize(width(), height()));
    resize(size.cx, size.cy);
}
