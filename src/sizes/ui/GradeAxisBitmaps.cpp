#include "sizes/ui/GradeAxisBitmaps.h"

#include "platform/QtPopupMenu.h"
#include "sizes/ui/GradeBar.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// An arrow head at `tip` pointing from `from`.
void DrawArrowHead(QPainter& painter, QPointF from, QPointF tip) {
    const QPointF d = tip - from;
    const double length = std::max(1e-9, std::hypot(d.x(), d.y()));
    const QPointF u = d / length, n(-u.y(), u.x());
    const QPolygonF head({tip, tip - u * 4 + n * 2.5, tip - u * 4 - n * 2.5});
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(head);
    painter.setBrush(Qt::NoBrush);
}

// A quarter-turn arrow round the centre, its head at the end of the turn.
void DrawTurn(QPainter& painter, bool clockwise) {
    painter.setPen(QPen(QColor(0, 0, 160), 1.5));
    const QRectF ring(3, 3, 10, 10);
    // Qt counts angles anticlockwise in 1/16 degree, from three o'clock.
    const int start = clockwise ? 90 * 16 : 0, span = clockwise ? -90 * 16 : 90 * 16;
    painter.drawArc(ring, start, span);
    const QPointF tip = clockwise ? QPointF(13, 8) : QPointF(8, 3);
    const QPointF from = clockwise ? QPointF(13, 6) : QPointF(10, 3);
    DrawArrowHead(painter, from, tip);
    // The X axis the turn ends on.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(8, 8), clockwise ? QPointF(8, 15) : QPointF(15, 8));
}

// A curve with its point and the X axis along the tangent there, pointing
// back along the curve or forward.
void DrawTangent(QPainter& painter, bool back) {
    QPainterPath curve(QPointF(1, 14));
    curve.quadTo(QPointF(8, 0), QPointF(15, 14));
    painter.setPen(QPen(QColor(96, 96, 96), 1));
    painter.drawPath(curve);
    const QPointF point(8, 7);
    painter.setBrush(Qt::red);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(point, 1.5, 1.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 160), 1.5));
    const QPointF tip = back ? QPointF(1, 7) : QPointF(15, 7);
    painter.drawLine(point, tip);
    DrawArrowHead(painter, point, tip);
}

}  // namespace

QPixmap GradeAxisBitmap(UINT id) {
    if (id < IDB_AXIS_ANTICLOCKWISE || id > IDB_AXIS_CLOCKWISE) return QPixmap();
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (id) {
    case IDB_AXIS_ANTICLOCKWISE: DrawTurn(painter, false); break;
    case IDB_AXIS_CLOCKWISE: DrawTurn(painter, true); break;
    case IDB_AXIS_BACK_TANGENT: DrawTangent(painter, true); break;
    default: DrawTangent(painter, false); break;
    }
    return picture;
}

void RegisterGradeAxisBitmaps() {
    for (UINT id = IDB_AXIS_ANTICLOCKWISE; id <= IDB_AXIS_CLOCKWISE; ++id) RegisterMenuBitmap(id, GradeAxisBitmap(id));
}
