#include "sizes/ui/SizableBar.h"

#include <algorithm>
#include <climits>

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace {

bool Within(int v, int low, int high) { return v >= low && v <= high; }

Qt::CursorShape BandCursor(int band) {
    switch (band) {
    case SIZABLE_RIGHT: return Qt::SizeHorCursor;
    case SIZABLE_BOTTOM: return Qt::SizeVerCursor;
    case SIZABLE_CORNER: return Qt::SizeFDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

CPoint ClientPointOf(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return CPoint(p.x(), p.y());
}

// The tracking frame: four focus rectangles, each a pixel inside the one
// before, a frame four pixels thick. A program cannot invert what other
// windows show, so the frame is the focus rectangle's pattern of pixels in
// black and white, which shows on any background; the window is shaped to
// the frame and lets every mouse event through.
class CTrackFrame : public QWidget {
public:
    CTrackFrame()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowTransparentForInput) {
        setObjectName(QStringLiteral("sizable-bar-track"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    void Place(const CRect& r) {
        const QRect outer(0, 0, r.right - r.left, r.bottom - r.top);
        setGeometry(r.left, r.top, outer.width(), outer.height());
        const int t = std::min(kSizableTrackThickness, std::min(outer.width(), outer.height()) / 2);
        setMask(QRegion(outer).subtracted(QRegion(outer.adjusted(t, t, -t, -t))));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

}  // namespace

int SizableBarBand(const CRect& c, CPoint p) {
    int band = SIZABLE_NONE;
    if (Within(p.x, c.right - 5, c.right) && p.y > c.top && p.y < c.bottom - 10) band = SIZABLE_RIGHT;
    if (Within(p.x, c.left + 10, c.right - 10) && p.y >= c.bottom - 5 && p.y < c.bottom) band = SIZABLE_BOTTOM;
    if ((Within(p.x, c.right - 5, c.right) && p.y >= c.bottom - 10 && p.y < c.bottom) ||
        (Within(p.x, c.right - 10, c.right) && p.y >= c.bottom - 5 && p.y < c.bottom))
        band = SIZABLE_CORNER;
    return band;
}

bool SizableDragStep(int band, CPoint point, CRect* track, CPoint* last) {
    if (band == SIZABLE_RIGHT || band == SIZABLE_CORNER) {
        const long long right = static_cast<long long>(point.x) + track->right - last->x;
        if (right > static_cast<long long>(track->left) + kSizableBarMinExtent && right <= INT_MAX) {
            track->right = static_cast<int>(right);
            last->x = point.x;
        }
    }
    if (band == SIZABLE_BOTTOM || band == SIZABLE_CORNER) {
        const long long bottom = static_cast<long long>(point.y) + track->bottom - last->y;
        if (bottom > static_cast<long long>(track->top) + kSizableBarMinExtent && bottom <= INT_MAX) {
            track->bottom = static_cast<int>(bottom);
            last->y = point.y;
        }
    }
    return point == *last;
}

CSizableBar::CSizableBar(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setMouseTracking(true);
}

CSizableBar::~CSizableBar() { delete m_pTrack; }

CSize CSizableBar::CalcDynamicLayout(CSize fixed) {
    if (m_sizeKept.cx == 0 || m_sizeKept.cy == 0) m_sizeKept = fixed;
    return m_sizeKept;
}

QSize CSizableBar::sizeHint() const {
    if (m_sizeKept.cx == 0 || m_sizeKept.cy == 0) return QWidget::sizeHint();
    return QSize(m_sizeKept.cx, m_sizeKept.cy);
}

void CSizableBar::ShowTrack() {
    // A window of its own (no parent) so that it can stand beyond the bar.
    if (!m_pTrack) m_pTrack = new CTrackFrame;
    static_cast<CTrackFrame*>(m_pTrack)->Place(m_rcTrack);
    m_pTrack->show();
}

void CSizableBar::mousePressEvent(QMouseEvent* event) {
    m_nSizeMode = SIZABLE_NONE;
    const CPoint p = ClientPointOf(event);
    if (event->button() == Qt::LeftButton && IsFloating())
        m_nSizeMode = SizableBarBand(CRect(0, 0, width(), height()), p);
    if (m_nSizeMode == SIZABLE_NONE) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QRect frame = frameGeometry();
    m_rcTrack = CRect(frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height());
    ShowTrack();
    m_ptLast = p;
    grabMouse();
    event->accept();
}

void CSizableBar::mouseMoveEvent(QMouseEvent* event) {
    const CPoint p = ClientPointOf(event);
    if (m_nSizeMode == SIZABLE_NONE) {
        const int band = IsFloating() ? SizableBarBand(CRect(0, 0, width(), height()), p) : SIZABLE_NONE;
        setCursor(BandCursor(band));
        QWidget::mouseMoveEvent(event);
        return;
    }
    // A limit that held the point back puts the mouse back on the limit.
    if (!SizableDragStep(m_nSizeMode, p, &m_rcTrack, &m_ptLast))
        QCursor::setPos(mapToGlobal(QPoint(m_ptLast.x, m_ptLast.y)));
    ShowTrack();
    event->accept();
}

void CSizableBar::mouseReleaseEvent(QMouseEvent* event) {
    if (m_nSizeMode == SIZABLE_NONE) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (m_pTrack) m_pTrack->hide();
    m_nSizeMode = SIZABLE_NONE;
    releaseMouse();
    setCursor(Qt::ArrowCursor);
    // The tracked frame less the window's own edges is the bar's new size, so
    // that the frame ends where the drag left it.
    const QRect frame = frameGeometry();
    m_sizeKept = CSize(m_rcTrack.right - m_rcTrack.left - (frame.width() - width()),
                       m_rcTrack.bottom - m_rcTrack.top - (frame.height() - height()));
    resize(m_sizeKept.cx, m_sizeKept.cy);
    event->accept();
}
