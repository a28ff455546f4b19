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
    const QPolygonF head({tip, tip - u * 3 + n * 1.6, tip - u * 3 - n * 1.6});
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(head);
    painter.setBrush(Qt::NoBrush);
}

// The X axis's old place (grey, right or up) and its new one (black, up or
// right), with a quarter-turn arrow between them.
void DrawTurn(QPainter& painter, bool clockwise) {
    const QPointF centre(3, 13), right(15, 13), up(3, 1);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawLine(centre, clockwise ? up : right);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawLine(centre, clockwise ? right : up);
    // Qt counts angles anticlockwise in degrees from three o'clock.
    const QRectF ring(centre.x() - 9, centre.y() - 9, 18, 18);
    const double start = clockwise ? 80 : 10, span = clockwise ? -60 : 60;
    QPainterPath arc;
    arc.arcMoveTo(ring, start);
    arc.arcTo(ring, start, span);
    painter.setPen(QPen(QColor(0, 0, 200), 1.2));
    painter.drawPath(arc);
    QPainterPath before;
    before.arcMoveTo(ring, start + span * 0.8);
    DrawArrowHead(painter, before.currentPosition(), arc.currentPosition());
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
