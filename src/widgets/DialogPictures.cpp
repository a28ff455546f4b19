// The dialogs' small pictures, drawn with a few lines each: black for what
// the picture shows, red for the line or length the field beside it sets.
#include "widgets/DialogPictures.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <cmath>
#include <functional>

namespace {

const QColor kShape(Qt::black);
const QColor kMeasure(200, 0, 0);

QPixmap Draw(QSize size, const std::function<void(QPainter&)>& draw, QColor background = Qt::transparent) {
    QPixmap pixmap(size);
    pixmap.fill(background);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

// An arrow head at `tip`, coming from `from`.
void Head(QPainter& p, QPointF from, QPointF tip) {
    const double dx = tip.x() - from.x(), dy = tip.y() - from.y();
    const double length = std::hypot(dx, dy);
    if (length <= 0) return;
    const double ux = dx / length, uy = dy / length, back = 4.0, side = 2.8;
    p.drawLine(tip, QPointF(tip.x() - back * ux - side * uy, tip.y() - back * uy + side * ux));
    p.drawLine(tip, QPointF(tip.x() - back * ux + side * uy, tip.y() - back * uy - side * ux));
}

// A dimension from a to b: the line with a head at each end.
void Dimension(QPainter& p, QPointF a, QPointF b) {
    p.drawLine(a, b);
    Head(p, b, a);
    Head(p, a, b);
}

// A dimension across (or up and down) with the short ticks of its ends.
QPixmap DimensionPicture(bool down) {
    return Draw(QSize(24, 24), [down](QPainter& p) {
        p.translate(12, 12);
        if (down) p.rotate(90);
        p.setPen(QPen(kShape, 1));
        p.drawLine(QPointF(-10, -6), QPointF(-10, 6));
        p.drawLine(QPointF(10, -6), QPointF(10, 6));
        p.setPen(QPen(kMeasure, 1.4));
        Dimension(p, QPointF(-9, 0), QPointF(9, 0));
    });
}

QPixmap EllipsePicture(bool height) {
    return Draw(QSize(32, 24), [height](QPainter& p) {
        p.setPen(QPen(kShape, 1));
        p.drawEllipse(QRectF(3, 5, 26, 14));
        p.setPen(QPen(kMeasure, 1.4));
        if (height) Dimension(p, QPointF(16, 2), QPointF(16, 22));
        else Dimension(p, QPointF(2, 12), QPointF(30, 12));
    });
}

// The original line on the left, parallels to its right.
QPixmap ParallelPicture(UINT id) {
    return Draw(QSize(32, 24), [id](QPainter& p) {
        p.setPen(QPen(kShape, 1.2));
        p.drawLine(QPointF(4, 2), QPointF(4, 22));
        if (id == IDB_PARALLEL_COUNT) {
            p.setPen(QPen(kMeasure, 1.2));
            for (double x : {11.0, 18.0, 25.0}) p.drawLine(QPointF(x, 2), QPointF(x, 22));
            return;
        }
        p.setPen(QPen(kShape, 1, Qt::DashLine));
        for (double x : {14.0, 26.0}) p.drawLine(QPointF(x, 2), QPointF(x, 22));
        p.setPen(QPen(kMeasure, 1.4));
        if (id == IDB_PARALLEL_DISTANCE) Dimension(p, QPointF(5, 12), QPointF(13, 12));
        else Dimension(p, QPointF(15, 12), QPointF(25, 12));
    });
}

QPixmap HolePicture(UINT id) {
    return Draw(QSize(24, 24), [id](QPainter& p) {
        if (id == IDB_MOVE_DISTANCE) {
            p.setPen(QPen(kShape, 1));
            p.drawEllipse(QPointF(4, 20), 1.5, 1.5);
            p.setPen(QPen(kMeasure, 1.4));
            p.drawLine(QPointF(4, 20), QPointF(20, 4));
            Head(p, QPointF(4, 20), QPointF(20, 4));
            return;
        }
        if (id == IDB_OFFSET_X || id == IDB_OFFSET_Y) {
            // The offset from the picked point (a square mark) to the new one.
            p.setPen(QPen(kShape, 1));
            p.drawRect(QRectF(2.5, 16.5, 5, 5));
            p.setPen(QPen(kMeasure, 1.4));
            const QPointF from(5, 19), to = id == IDB_OFFSET_X ? QPointF(21, 19) : QPointF(5, 3);
            p.drawLine(from, to);
            Head(p, from, to);
            p.drawEllipse(to, 1.5, 1.5);
            return;
        }
        if (id == IDB_HOLE_COUNT) {
            p.setPen(QPen(kShape, 1));
            for (double x : {5.0, 12.0, 19.0}) p.drawEllipse(QPointF(x, 12), 2.5, 2.5);
            return;
        }
        // The arrow from the point along one axis; the row's label names
        // the axis, so the picture writes no letter of its own.
        p.setPen(QPen(kShape, 1));
        p.drawEllipse(QPointF(5, 19), 1.5, 1.5);
        p.setPen(QPen(kMeasure, 1.4));
        const QPointF from(5, 19), to = id == IDB_HOLE_X ? QPointF(21, 19) : QPointF(5, 3);
        p.drawLine(from, to);
        Head(p, from, to);
    });
}

QPixmap AnglePicture() {
    return Draw(QSize(24, 24), [](QPainter& p) {
        p.setPen(QPen(kShape, 1.2));
        const QPointF vertex(3, 20);
        p.drawLine(vertex, QPointF(22, 20));
        p.drawLine(vertex, QPointF(18, 5));
        p.setPen(QPen(kMeasure, 1.2));
        // From the base line up to the second line (about 45 degrees).
        p.drawArc(QRectF(vertex.x() - 11, vertex.y() - 11, 22, 22), 0, 45 * 16);
    });
}

// The pleat's outer lines and its centre line, the ones the choice marks red.
QPixmap PleatLinesPicture(UINT id) {
    return Draw(QSize(32, 24), [id](QPainter& p) {
        const struct {
            double x;
            bool marked;
        } lines[] = {{6, id == IDB_PLEAT_BOTH}, {16, id == IDB_PLEAT_CENTRE}, {26, id == IDB_PLEAT_BOTH || id == IDB_PLEAT_RIGHT}};
        for (const auto& line : lines) {
            p.setPen(QPen(line.marked ? kMeasure : kShape, line.marked ? 2.0 : 1.0, line.x == 16 ? Qt::DashLine : Qt::SolidLine));
            p.drawLine(QPointF(line.x, 3), QPointF(line.x, 21));
        }
    });
}

// A dart pointed at both ends: W1 and W2 its halves' widths across the middle,
// D1 and D2 its depths up and down from there.
QPixmap TaperedDartPicture() {
    return Draw(QSize(112, 120), [](QPainter& p) {
        const QPointF top(52, 12), bottom(52, 108), left(30, 60), right(74, 60), middle(52, 60);
        p.setPen(QPen(kShape, 1.2));
        QPainterPath dart(top);
        dart.lineTo(left);
        dart.lineTo(bottom);
        dart.lineTo(right);
        dart.closeSubpath();
        p.drawPath(dart);
        p.setPen(QPen(kShape, 1, Qt::DashLine));
        p.drawLine(top, bottom);
        p.setPen(QPen(kMeasure, 1.2));
        // The widths along the widest line, the depths beside the dart.
        Dimension(p, QPointF(left.x() + 1, middle.y()), QPointF(middle.x() - 1, middle.y()));
        Dimension(p, QPointF(middle.x() + 1, middle.y()), QPointF(right.x() - 1, middle.y()));
        Dimension(p, QPointF(92, top.y()), QPointF(92, middle.y()));
        Dimension(p, QPointF(92, middle.y()), QPointF(92, bottom.y()));
        QFont font = p.font();
        font.setPixelSize(10);
        p.setFont(font);
        p.drawText(QRectF(0, 54, 28, 12), Qt::AlignCenter, QStringLiteral("W1"));
        p.drawText(QRectF(74, 44, 18, 12), Qt::AlignCenter, QStringLiteral("W2"));
        p.drawText(QRectF(94, 30, 18, 12), Qt::AlignCenter, QStringLiteral("D1"));
        p.drawText(QRectF(94, 78, 18, 12), Qt::AlignCenter, QStringLiteral("D2"));
    });
}

// A closed book on the button's face, one pixel lower when pressed.
QPixmap DictionaryPicture(bool pressed) {
    return Draw(
        QSize(24, 22),
        [pressed](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing, false);
            const int shift = pressed ? 1 : 0;
            p.setPen(Qt::black);
            p.setBrush(QColor(0, 70, 140));
            p.drawRect(QRect(5 + shift, 3 + shift, 13, 15));
            p.setPen(QColor(240, 240, 240));
            p.drawLine(8 + shift, 4 + shift, 8 + shift, 17 + shift);
            p.drawLine(10 + shift, 8 + shift, 16 + shift, 8 + shift);
        },
        pressed ? QColor(160, 160, 160) : QColor(212, 208, 200));
}

// The calculator's OK key: a green tick and "=", lower when pressed.
QPixmap CalculatorOkPicture(bool pressed) {
    return Draw(
        QSize(40, 24),
        [pressed](QPainter& p) {
            const double shift = pressed ? 1 : 0;
            p.setPen(QPen(QColor(0, 130, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick(QPointF(8 + shift, 12 + shift));
            tick.lineTo(QPointF(13 + shift, 18 + shift));
            tick.lineTo(QPointF(22 + shift, 5 + shift));
            p.drawPath(tick);
            p.setPen(QPen(kShape, 2));
            p.drawLine(QPointF(26 + shift, 10 + shift), QPointF(34 + shift, 10 + shift));
            p.drawLine(QPointF(26 + shift, 15 + shift), QPointF(34 + shift, 15 + shift));
        });
}

// A small calculator: its display and four rows of keys.
QPixmap CalculatorPicture(bool pressed) {
    return Draw(QSize(16, 14), [pressed](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        const int shift = pressed ? 1 : 0;
        p.setPen(kShape);
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRect(2 + shift, 0 + shift, 11, 13));
        p.setBrush(QColor(150, 200, 150));
        p.drawRect(QRect(4 + shift, 2 + shift, 7, 3));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) p.fillRect(QRect(4 + shift + 3 * c, 7 + shift + 2 * r, 2, 1), kShape);
    });
}

// A sheet of paper, portrait, in the picture's middle.
QRectF Sheet(QPainter& p) {
    const QRectF sheet(7, 2, 18, 24);
    p.setPen(QPen(kShape, 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setBrush(Qt::NoBrush);
    return sheet;
}

}  // namespace

QPixmap DialogPicture(UINT id) {
    switch (id) {
    case IDB_DIM_ACROSS:
    case IDB_HV_ACROSS: return DimensionPicture(false);
    case IDB_DIM_DOWN:
    case IDB_HV_DOWN: return DimensionPicture(true);
    case IDB_ELLIPSE_WIDTH: return EllipsePicture(false);
    case IDB_ELLIPSE_HEIGHT: return EllipsePicture(true);
    case IDB_PARALLEL_DISTANCE:
    case IDB_PARALLEL_COUNT:
    case IDB_PARALLEL_SPACING: return ParallelPicture(id);
    case IDB_HOLE_X:
    case IDB_HOLE_Y:
    case IDB_HOLE_COUNT:
    case IDB_MOVE_DISTANCE:
    case IDB_OFFSET_X:
    case IDB_OFFSET_Y: return HolePicture(id);
    case IDB_ANGLE: return AnglePicture();
    case IDB_PLEAT_CENTRE:
    case IDB_PLEAT_BOTH:
    case IDB_PLEAT_RIGHT: return PleatLinesPicture(id);
    case IDB_TAPERED_DART: return TaperedDartPicture();
    case IDB_DICTIONARY_UP: return DictionaryPicture(false);
    case IDB_DICTIONARY_DOWN: return DictionaryPicture(true);
    case IDB_CALC_OK_UP: return CalculatorOkPicture(false);
    case IDB_CALC_OK_DOWN: return CalculatorOkPicture(true);
    case IDB_CALCULATOR_UP: return CalculatorPicture(false);
    case IDB_CALCULATOR_DOWN: return CalculatorPicture(true);
    default: return {};
    }
}

QPixmap DrillSymbolPicture(int operation) {
    if (operation < 0 || operation > 4) return {};
    return Draw(QSize(24, 24), [operation](QPainter& p) {
        const QPointF c(12, 12);
        p.setPen(QPen(kShape, 1.2));
        if (operation != 1) p.drawEllipse(c, 7, 7);
        // The cross: small inside the circle, through it, or larger.
        const double arm = operation == 0 ? 3 : operation == 2 ? 10 : operation == 1 ? 7 : 6;
        p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
    });
}

QPixmap MarginPicture(int margin) {
    if (margin < 0 || margin > 3) return {};
    return Draw(QSize(32, 28), [margin](QPainter& p) {
        const QRectF sheet = Sheet(p);
        p.setPen(QPen(kMeasure, 1.2));
        switch (margin) {
        case 0:
            p.drawLine(QPointF(sheet.left() + 2, 8), QPointF(sheet.right() - 2, 8));
            Dimension(p, QPointF(28, sheet.top()), QPointF(28, 8));
            break;
        case 1:
            p.drawLine(QPointF(sheet.left() + 2, 20), QPointF(sheet.right() - 2, 20));
            Dimension(p, QPointF(28, 20), QPointF(28, sheet.bottom()));
            break;
        case 2:
            p.drawLine(QPointF(18, sheet.top() + 2), QPointF(18, sheet.bottom() - 2));
            Dimension(p, QPointF(18, 14), QPointF(sheet.right(), 14));
            break;
        default:
            // Two joining marks on the edge and the spacing between them.
            for (double y : {7.0, 21.0}) p.drawLine(QPointF(sheet.right() - 4, y), QPointF(sheet.right() + 3, y));
            Dimension(p, QPointF(29, 7), QPointF(29, 21));
            break;
        }
    });
}

QPixmap FeedPicture(bool along) {
    return Draw(QSize(32, 28), [along](QPainter& p) {
        const QRectF sheet = Sheet(p);
        p.setPen(QPen(kMeasure, 1.6));
        // The feed runs down the sheet; its width across it.
        if (along) Dimension(p, QPointF(16, sheet.top() + 2), QPointF(16, sheet.bottom() - 2));
        else Dimension(p, QPointF(sheet.left() + 2, 14), QPointF(sheet.right() - 2, 14));
    });
}
