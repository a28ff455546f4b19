/*
 * Each toolbar command gets its picture painted in code: the id chooses the shapes and, where a
 * button works on X, Y or both, the letters on it. The helpers paint at fixed positions with one
 * shared painter, later shapes covering earlier ones. They set the pen they need and leave it
 * changed, so code that draws after a helper must set its own.
 */
#include "sizes/ui/GradeBarPictures.h"

#include "sizes/ui/GradeBar.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The helpers' coordinates are written for this 24 by 22 area, x 0 to 23 and y 0 to 21, and do not
// follow a change of these two values.
constexpr int kPictureWidth = 24;
constexpr int kPictureHeight = 22;

// X values are blue and Y values red on every button, so the pairs of
// buttons read apart at a glance.
const QColor kXColour(0, 0, 170);
const QColor kYColour(180, 0, 0);
const QColor kInk(32, 32, 32);

struct CPictureLetters {
    bool x = false;
    bool y = false;
};

// An id that works on one axis must be listed here, or its button shows both letters. Ids without
// letters get both as well, but their pictures do not use them.
CPictureLetters LettersOf(UINT id) {
    switch (id) {
    case ID_GRADE_PASTE_X:
    case ID_GRADE_NEGATE_X:
    case ID_GRADE_EQUAL_X:
    case ID_GRADE_TYPED_X:
    case ID_GRADE_ZERO_X:
        return {true, false};
    case ID_GRADE_PASTE_Y:
    case ID_GRADE_NEGATE_Y:
    case ID_GRADE_EQUAL_Y:
    case ID_GRADE_TYPED_Y:
    case ID_GRADE_ZERO_Y:
        return {false, true};
    default:
        return {true, true};
    }
}

void SetPixelFont(QPainter& painter, int size) {
    QFont font = painter.font();
    // A size in pixels does not grow with the screen's resolution, as one in points would, so the
    // letters keep to their fixed boxes.
    font.setPixelSize(size);
    font.setBold(true);
    painter.setFont(font);
}

// "X", "Y" or "XY" in their colours, left-aligned in `box`; returns the
// x just right of the letters.
int DrawAxisLetters(QPainter& painter, const QRect& box, CPictureLetters letters) {
    SetPixelFont(painter, 10);
    QRect rest = box;
    const QFontMetrics metrics(painter.font());
    if (letters.x) {
        painter.setPen(kXColour);
        painter.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("X"));
        // Only the left edge moves: with a box starting at 1 and an X 7 wide, Y starts at 8.
        rest.setLeft(rest.left() + metrics.horizontalAdvance(QLatin1Char('X')));
    }
    if (letters.y) {
        painter.setPen(kYColour);
        painter.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Y"));
        rest.setLeft(rest.left() + metrics.horizontalAdvance(QLatin1Char('Y')));
    }
    return rest.left();
}

void DrawPage(QPainter& painter, const QRect& page) {
    painter.setPen(kInk);
    painter.setBrush(Qt::white);
    painter.drawRect(page);
    // The text lines stay inside the outline: a page at y 1 with height 15 has its bottom at 15,
    // so lines fall at 4, 6, 8, 10 and 12.
    for (int y = page.top() + 3; y < page.bottom() - 1; y += 2)
        painter.drawLine(page.left() + 2, y, page.right() - 2, y);
}

void DrawClipboard(QPainter& painter) {
    painter.setPen(kInk);
    painter.setBrush(QColor(196, 150, 90));
    painter.drawRect(QRect(1, 2, 21, 18));
    painter.setBrush(QColor(160, 160, 160));
    painter.drawRect(QRect(7, 0, 8, 4));
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(3, 5, 17, 13));
}

// Two short horizontal arrows pointing away from each other: the value
// turned to the other side.
void DrawFlipArrows(QPainter& painter, int y) {
    painter.setPen(QPen(kInk, 1));
    painter.drawLine(3, y, 20, y);
    painter.drawLine(3, y, 6, y - 2);
    painter.drawLine(3, y, 6, y + 2);
    painter.drawLine(20, y, 17, y - 2);
    painter.drawLine(20, y, 17, y + 2);
}

void DrawEquals(QPainter& painter, int left, bool crossed) {
    painter.setPen(QPen(kInk, 1));
    painter.drawLine(left, 8, left + 6, 8);
    painter.drawLine(left, 12, left + 6, 12);
    if (crossed) painter.drawLine(left + 5, 5, left + 1, 15);
}

// A line of grade points with the current one hollow and an arrow showing
// the way to the next.
void DrawPointStep(QPainter& painter, bool forward) {
    painter.setPen(QPen(kInk, 1));
    painter.drawLine(2, 16, 21, 16);
    painter.setBrush(kInk);
    for (int x : {4, 11, 18}) painter.drawEllipse(QPoint(x, 16), 2, 2);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPoint(11, 16), 2, 2);
    QPainterPath arrow;
    // The backward arrow is the forward one mirrored, each x becoming 23 - x: the tip 20 becomes
    // 3, the back 14 becomes 9 and the shaft's start 4 becomes 19.
    const int tip = forward ? 20 : 3;
    const int back = forward ? 14 : 9;
    arrow.moveTo(tip, 6);
    arrow.lineTo(back, 2);
    arrow.lineTo(back, 10);
    arrow.closeSubpath();
    painter.setBrush(QColor(0, 128, 0));
    painter.setPen(Qt::NoPen);
    painter.drawPath(arrow);
    painter.setPen(QPen(QColor(0, 128, 0), 2));
    painter.drawLine(forward ? 4 : 19, 6, back, 6);
}

// Rows of the grid: every size line (all groups) or the group bases only.
void DrawGroupRows(QPainter& painter, bool basesOnly) {
    painter.setPen(kInk);
    const int rows = basesOnly ? 2 : 4;
    for (int i = 0; i < rows; ++i) {
        // Four rows start at y 2, 7, 12 and 17, the last ending at 21, the picture's bottom row;
        // the two taller rows start at 2 and 11.
        const int y = 2 + i * (basesOnly ? 9 : 5);
        painter.setBrush(i % 2 ? QColor(255, 245, 245) : QColor(236, 233, 216));
        painter.drawRect(QRect(7, y, 15, basesOnly ? 7 : 4));
        painter.setBrush(Qt::white);
        painter.drawRect(QRect(1, y, 4, 4));
        if (basesOnly) painter.drawLine(2, y + 2, 4, y + 2);  // a collapsed row's "+" without its bar
        if (basesOnly) painter.drawLine(3, y + 1, 3, y + 3);
    }
}

void DrawAngle(QPainter& painter) {
    painter.setPen(QPen(kInk, 1));
    painter.drawLine(2, 19, 22, 19);
    painter.drawLine(2, 19, 18, 3);
    painter.setPen(QPen(kXColour, 1));
    // Qt measures arcs in sixteenths of a degree, anticlockwise from the right. The rectangle's
    // centre is (2, 19), where the two lines meet, and the slanted line rises 16 over a width of
    // 16, so an arc of 45 degrees ends on it.
    painter.drawArc(QRect(-6, 11, 16, 16), 0, 45 * 16);
    // A degree mark.
    painter.setPen(QPen(kYColour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(16, 10, 4, 4));
}

void DrawLabelTag(QPainter& painter) {
    painter.setPen(kInk);
    painter.setBrush(QColor(255, 255, 200));
    QPainterPath tag;
    tag.moveTo(1, 11);
    tag.lineTo(5, 4);
    tag.lineTo(22, 4);
    tag.lineTo(22, 18);
    tag.lineTo(5, 18);
    tag.closeSubpath();
    painter.drawPath(tag);
    SetPixelFont(painter, 8);
    painter.drawText(QRect(5, 4, 17, 14), Qt::AlignCenter, QStringLiteral("S-M"));
}

void DrawPlusMinus(QPainter& painter) {
    painter.setPen(QPen(kInk, 2));
    painter.drawLine(6, 7, 16, 7);
    painter.drawLine(11, 2, 11, 12);
    painter.drawLine(6, 17, 16, 17);
}

}  // namespace

QPixmap GradeBarButtonPicture(UINT id) {
    QPixmap picture(kPictureWidth, kPictureHeight);
    // A new QPixmap has undefined content, so it must be cleared before anything is painted on it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const CPictureLetters letters = LettersOf(id);
    switch (id) {
    case ID_GRADE_COPY:
        DrawPage(painter, QRect(1, 1, 12, 15));
        DrawPage(painter, QRect(9, 5, 12, 15));
        break;
    case ID_GRADE_PASTE_XY:
    case ID_GRADE_PASTE_X:
    case ID_GRADE_PASTE_Y:
        DrawClipboard(painter);
        DrawAxisLetters(painter, QRect(5, 5, 16, 13), letters);
        break;
    case ID_GRADE_NEGATE_X:
    case ID_GRADE_NEGATE_Y:
    case ID_GRADE_NEGATE_XY:
        painter.setPen(QPen(kInk, 2));
        painter.drawLine(2, 7, 6, 7);
        DrawAxisLetters(painter, QRect(8, 0, 16, 14), letters);
        DrawFlipArrows(painter, 17);
        break;
    case ID_GRADE_EQUAL_X:
    case ID_GRADE_EQUAL_Y:
    case ID_GRADE_EQUAL_XY:
    case ID_GRADE_TYPED_X:
    case ID_GRADE_TYPED_Y:
    case ID_GRADE_TYPED_XY:
        // The sign is 7 pixels wide, so it may start at 17 at most to end in column 23. If the
        // letters end at 20, its start is pulled back from 21 to 17 and it overlaps them. The
        // typed commands get the crossed sign, the equal steps the plain one.
        DrawEquals(painter, std::min(DrawAxisLetters(painter, QRect(1, 0, 16, 20), letters) + 1, kPictureWidth - 7), id == ID_GRADE_TYPED_X || id == ID_GRADE_TYPED_Y || id == ID_GRADE_TYPED_XY);
        break;
    case ID_GRADE_ZERO_X:
    case ID_GRADE_ZERO_Y:
        DrawAxisLetters(painter, QRect(2, 0, 12, 20), letters);
        SetPixelFont(painter, 10);
        // The letters leave the pen in their axis colour, so the ink is set again for the 0.
        painter.setPen(kInk);
        painter.drawText(QRect(12, 0, 12, 20), Qt::AlignCenter, QStringLiteral("0"));
        break;
    case ID_GRADE_PREV_POINT:
    case ID_GRADE_NEXT_POINT:
        DrawPointStep(painter, id == ID_GRADE_NEXT_POINT);
        break;
    case ID_GRADE_LABELS_BY_TYPE:
        DrawLabelTag(painter);
        break;
    case ID_GRADE_ALL_GROUPS:
    case ID_GRADE_BASES_ONLY:
        DrawGroupRows(painter, id == ID_GRADE_BASES_ONLY);
        break;
    case ID_GRADE_ANGLE:
        DrawAngle(painter);
        break;
    case ID_GRADE_AUTO_SIGN:
        DrawPlusMinus(painter);
        break;
    default:
        // An id with no picture gives a null pixmap, which isNull tells apart from an empty
        // transparent one.
        painter.end();
        return QPixmap();
    }
    return picture;
}
