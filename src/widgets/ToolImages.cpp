/*
 * Turns a bitmap id into a button icon in two stages. DrawToolBitmap and DrawToolStripBitmap paint
 * a picture, or a lettered tile when the tables have none, on a background of the mask colour.
 * MakeToolIcon then makes that background transparent, adds the corner mark if asked and derives
 * the disabled image from the result. The image helpers change converted copies, so the caller's
 * images stay as they were.
 */
#include "widgets/ToolImages.h"

#include "widgets/ToolPictures.h"

#include <QPainter>
#include <QPainterPath>

QRgb RgbOfColorRef(COLORREF color) {
    // Red and blue change places between the two formats: 0xDFEBEE gives red 0xEE, green 0xEB and
    // blue 0xDF, with alpha 0xFF.
    return qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QImage MarkGroupCorner(const QImage& image, QRgb value) {
    QImage marked = image.convertToFormat(QImage::Format_ARGB32);
    const int w = marked.width(), h = marked.height();
    // In a 28 x 24 image row 0 sets x 24 to 27 at y 23, and row 3 sets x 27 at y 20. The tests
    // against h and w keep smaller images in bounds.
    for (int row = 0; row < 4 && row < h; ++row) {
        const int y = h - 1 - row;
        for (int k = 0; k < 4 - row && k < w; ++k) marked.setPixel(w - 1 - k, y, 0xFF000000u | (value & 0xFFFFFFu));
    }
    return marked;
}

QImage MakeDisabledIcon(const QImage& icon, QRgb color) {
    QImage grey = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        const unsigned pattern = (y % 2 == 0) ? 0x55u : 0xAAu;
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            // Bit 7 stands for x 0, so in row 0 (0x55) x 0 is recoloured and x 1 kept; row 1 does
            // the reverse.
            const bool keep = (pattern >> (7 - x % 8)) & 1u;
            if (!keep) line[x] = 0xFF000000u | (color & 0xFFFFFFu);
        }
    }
    return grey;
}

QImage ApplyImageMask(const QImage& image, COLORREF mask) {
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = RgbOfColorRef(mask) & 0xFFFFFFu;
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == key) line[x] = 0;
    }
    return masked;
}

namespace {

// The picture on the mask colour drawn by draw, or the lettered tile.
template <class F>
QImage DrawPictureOrTile(UINT bitmapId, const QString& label, F draw) {
    QImage image(kToolImageWidth, kToolImageHeight, QImage::Format_RGB32);
    image.fill(RgbOfColorRef(kToolImageMask));
    QPainter painter(&image);
    // A draw that returns false must have painted nothing, since the tile goes on the same image.
    if (draw(painter)) return image;
    // Without a drawing of its own: a hue per picture, spread by the golden angle so neighbours differ.
    const int hue = int((bitmapId * 137u) % 360u);
    const QColor tile = QColor::fromHsv(hue, 110, 215);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(tile.darker(170));
    painter.setBrush(tile);
    // The outline adds a pixel to the 23 x 21 size, so the tile covers x 2 to 25 and y 1 to 22,
    // the box the glyph is centred in.
    painter.drawRect(2, 1, kToolImageWidth - 5, kToolImageHeight - 3);
    const QString glyph = label.isEmpty() ? QString() : label.left(1);
    if (!glyph.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(15);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(2, 1, kToolImageWidth - 4, kToolImageHeight - 2), Qt::AlignCenter, glyph);
    }
    return image;
}

}  // namespace

QImage DrawToolBitmap(UINT bitmapId, const QString& label) {
    return DrawPictureOrTile(bitmapId, label, [bitmapId](QPainter& p) { return DrawToolPicture(p, bitmapId); });
}

QImage DrawToolStripBitmap(UINT bitmapId, int index, const QString& label) {
    // Adding the index gives each place of a strip its own tile hue.
    return DrawPictureOrTile(bitmapId + static_cast<UINT>(index), label,
                             [bitmapId, index](QPainter& p) { return DrawToolStripPicture(p, bitmapId, index); });
}

QIcon MakeToolIcon(const QImage& bitmap, bool marked) {
    QImage normal = ApplyImageMask(bitmap, kToolImageMask);
    // Marking follows masking, so the mark cannot be masked away, and precedes the disabled image,
    // so the mark is greyed with the rest.
    if (marked) normal = MarkGroupCorner(normal, kGroupCornerMark);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(normal), QIcon::Active);
    icon.addPixmap(QPixmap::fromImage(MakeDisabledIcon(normal, RgbOfColorRef(kDisabledImageColor))), QIcon::Disabled);
    return icon;
}
