// The enhanced-metafile player: the drawing records a pattern maker's style
// pictures hold (lines, polygons and beziers in both point sizes, rectangles,
// ellipses and arcs, pens, brushes and fonts, text, device-independent
// bitmaps, the mapping and world transforms, saved states) are drawn onto a
// QPainter over a white picture of the header's bounds. Every count is checked
// against the record's own bytes, every object handle against the table;
// records it does not know are passed over and counted.
#include "platform/QtPictureDrawings.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Record types (the metafile's own numbers).
enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_SETBRUSHORGEX = 13,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_LINETO = 54,
    EMR_ARCTO = 55,
    EMR_SETMITERLIMIT = 58,
    EMR_GDICOMMENT = 70,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_EXTCREATEPEN = 95,
};

constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kEmfHeaderBytes = 88;
// The states a picture may save and not yet restore.
constexpr std::size_t kMaxEmfSavedStates = 1024;
// The pixels all of a picture's bitmaps may decode to together.
constexpr long long kMaxEmfBitmapPixels = 2 * kMaxDrawnPicturePixels;

std::uint32_t U32(const BYTE* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
std::int32_t I32(const BYTE* p) { return static_cast<std::int32_t>(U32(p)); }
std::int16_t I16(const BYTE* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }
float F32(const BYTE* p) {
    const std::uint32_t bits = U32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
QColor ColourRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A stored object: a pen, a brush or a font.
struct SEmfObject {
    enum Kind { kPen, kBrush, kFont } kind = kPen;
    QPen pen;
    QBrush brush;
    QFont font;
};

struct SEmfState {
    QPen pen = QPen(Qt::black, 0);
    QBrush brush = QBrush(Qt::white);
    QFont font;
    QColor textColour = Qt::black;
    QColor backColour = Qt::white;
    bool opaque = true;
    Qt::FillRule fill = Qt::OddEvenFill;
    std::uint32_t textAlign = 0;
    std::uint32_t mapMode = 1;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt = QSizeF(1, 1), viewportExt = QSizeF(1, 1);
    QTransform world;
    QPointF current;
};

class CEmfPlayer {
public:
    CEmfPlayer(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}
    PictureRead Play(CPixelImage* out, int* skipped);

private:
    // One record: its type, its bytes after type and size.
    bool Record(std::uint32_t type, const BYTE* p, std::size_t n);
    void Apply();
    bool Points(const BYTE* p, std::size_t n, std::size_t at, std::size_t count, bool small, QPolygonF* points) const;
    bool Poly(std::uint32_t type, const BYTE* p, std::size_t n, bool small);
    bool PolyPoly(bool polygon, const BYTE* p, std::size_t n, bool small);
    bool ArcRecord(std::uint32_t type, const BYTE* p, std::size_t n);
    bool Text(bool wide, const BYTE* p, std::size_t n);
    bool StretchDib(const BYTE* record, std::size_t recordSize);
    void Select(std::uint32_t handle);
    QRectF Box(const BYTE* p) const {
        return QRectF(QPointF(I32(p), I32(p + 4)), QPointF(I32(p + 8), I32(p + 12))).normalized();
    }

    const BYTE* m_data;
    std::size_t m_size;
    QPainter m_painter;
    QTransform m_toPicture;
    SEmfState m_state;
    std::vector<SEmfState> m_saved;
    std::map<std::uint32_t, SEmfObject> m_objects;
    std::uint32_t m_handles = 0;
    long long m_bitmapPixels = 0;
    bool m_drawable = true;
    int m_skipped = 0;
};

bool SaneTransform(const QTransform& t) {
    const double parts[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    for (double v : parts)
        if (!std::isfinite(v) || std::fabs(v) > 1e7) return false;
    return t.type() <= QTransform::TxShear && std::fabs(t.determinant()) > 1e-12;
}

// The page transform (window to viewport) then the world transform, then
// the header's bounds to the picture's origin. A transform that is not
// finite, folds the page flat or blows it up beyond use draws nothing.
void CEmfPlayer::Apply() {
    QTransform page;
    const SEmfState& s = m_state;
    double sx = 1, sy = 1;
    if ((s.mapMode == 7 || s.mapMode == 8) && s.windowExt.width() != 0 && s.windowExt.height() != 0) {
        sx = s.viewportExt.width() / s.windowExt.width();
        sy = s.viewportExt.height() / s.windowExt.height();
        if (s.mapMode == 7) {  // isotropic: the smaller scale both ways, signs kept
            const double m = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    }
    page.translate(s.viewportOrg.x(), s.viewportOrg.y());
    page.scale(sx, sy);
    page.translate(-s.windowOrg.x(), -s.windowOrg.y());
    const QTransform all = s.world * page * m_toPicture;
    m_drawable = SaneTransform(all);
    if (m_drawable) m_painter.setTransform(all);
    QPen pen = s.pen;
    m_painter.setPen(pen);
    m_painter.setBrush(s.brush);
    m_painter.setBackgroundMode(s.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter.setBackground(QBrush(s.backColour));
}

bool CEmfPlayer::Points(const BYTE* p, std::size_t n, std::size_t at, std::size_t count, bool small,
                        QPolygonF* points) const {
    const std::size_t each = small ? 4 : 8;
    if (at > n || count > (n - at) / each) return false;
    points->reserve(static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* q = p + at + i * each;
        *points << (small ? QPointF(I16(q), I16(q + 2)) : QPointF(I32(q), I32(q + 4)));
    }
    return true;
}

bool CEmfPlayer::Poly(std::uint32_t type, const BYTE* p, std::size_t n, bool small) {
    // Bounds (16 bytes), the count, the points.
    if (n < 20) return false;
    QPolygonF points;
    if (!Points(p, n, 20, U32(p + 16), small, &points)) return false;
    const bool to =
        type == EMR_POLYBEZIERTO || type == EMR_POLYLINETO || type == EMR_POLYBEZIERTO16 || type == EMR_POLYLINETO16;
    const bool bezier =
        type == EMR_POLYBEZIER || type == EMR_POLYBEZIERTO || type == EMR_POLYBEZIER16 || type == EMR_POLYBEZIERTO16;
    const bool polygon = type == EMR_POLYGON || type == EMR_POLYGON16;
    if (to) points.prepend(m_state.current);
    if (points.isEmpty()) return true;
    if (m_drawable) {
        if (polygon) {
            m_painter.drawPolygon(points, m_state.fill);
        } else if (bezier) {
            // A start point, then three points a segment; a short tail is left out.
            QPainterPath path(points[0]);
            for (int i = 1; i + 2 < points.size(); i += 3) path.cubicTo(points[i], points[i + 1], points[i + 2]);
            m_painter.strokePath(path, m_painter.pen());
        } else {
            m_painter.drawPolyline(points);
        }
    }
    if (to) m_state.current = points.back();
    return true;
}

bool CEmfPlayer::PolyPoly(bool polygon, const BYTE* p, std::size_t n, bool small) {
    // Bounds, the figure count, the point count, each figure's count, the points.
    if (n < 24) return false;
    const std::uint32_t figures = U32(p + 16), total = U32(p + 20);
    if (figures > (n - 24) / 4) return false;
    QPolygonF points;
    if (!Points(p, n, 24 + std::size_t{figures} * 4, total, small, &points)) return false;
    std::size_t at = 0;
    QPainterPath path;
    path.setFillRule(m_state.fill);
    for (std::uint32_t f = 0; f < figures; ++f) {
        const std::size_t count = U32(p + 24 + std::size_t{f} * 4);
        if (count > static_cast<std::size_t>(points.size()) - at) return false;
        const QPolygonF figure(points.mid(static_cast<int>(at), static_cast<int>(count)));
        at += count;
        if (!m_drawable || figure.isEmpty()) continue;
        if (polygon) {
            path.addPolygon(figure);
            path.closeSubpath();
        } else {
            m_painter.drawPolyline(figure);
        }
    }
    if (polygon && m_drawable) m_painter.drawPath(path);
    return true;
}

// Arcs run counter-clockwise from the radial through the start point to the
// radial through the end point.
bool CEmfPlayer::ArcRecord(std::uint32_t type, const BYTE* p, std::size_t n) {
    if (n < 32) return false;
    const QRectF box = Box(p);
    const QPointF centre = box.center();
    const QPointF start(I32(p + 16), I32(p + 20)), end(I32(p + 24), I32(p + 28));
    auto angle = [&](QPointF q) { return std::atan2(centre.y() - q.y(), q.x() - centre.x()) * 180.0 / M_PI; };
    const double from = angle(start);
    double span = angle(end) - from;
    if (span <= 0) span += 360;
    QPainterPath probe;
    probe.arcMoveTo(box, from);
    // A pie starts at the centre, an arc-to at the current position; arcTo
    // joins either to the arc's start with a line.
    QPainterPath path(type == EMR_PIE ? centre : type == EMR_ARCTO ? m_state.current : probe.currentPosition());
    path.arcTo(box, from, span);
    if (type == EMR_ARCTO) m_state.current = path.currentPosition();
    if (!m_drawable || box.isEmpty()) return true;
    if (type == EMR_CHORD || type == EMR_PIE) {
        path.closeSubpath();
        m_painter.drawPath(path);
    } else {
        m_painter.strokePath(path, m_painter.pen());
    }
    return true;
}

bool CEmfPlayer::Text(bool wide, const BYTE* p, std::size_t n) {
    // Bounds, graphics mode, two scales, then the text record: reference
    // point, character count, string offset (from the record's start),
    // options, clip rectangle, offset of the advances.
    if (n < 68) return false;
    const QPointF at(I32(p + 28), I32(p + 32));
    const std::uint32_t chars = U32(p + 36), offset = U32(p + 40);
    const std::size_t unit = wide ? 2 : 1;
    // Offsets count from the record's start, which lies 8 bytes before p.
    if (offset < 8 || offset - 8 > n || chars > (n - (offset - 8)) / unit) return false;
    const BYTE* s = p + (offset - 8);
    QString text;
    if (wide) {
        std::vector<char16_t> units(chars);
        for (std::uint32_t i = 0; i < chars; ++i) units[i] = static_cast<char16_t>(s[2 * i] | (s[2 * i + 1] << 8));
        text = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
    } else {
        text = QString::fromLatin1(reinterpret_cast<const char*>(s), static_cast<qsizetype>(chars));
    }
    const std::uint32_t align = m_state.textAlign;
    const bool fromCurrent = align & 1u;
    const QPointF origin = fromCurrent ? m_state.current : at;
    if (m_drawable && !text.isEmpty()) {
        m_painter.save();
        m_painter.setFont(m_state.font);
        m_painter.setPen(m_state.textColour);
        const QFontMetricsF metrics(m_state.font);
        const double width = metrics.horizontalAdvance(text);
        double x = origin.x(), y = origin.y();
        if ((align & 6u) == 6u) x -= width / 2;      // centred
        else if (align & 2u) x -= width;             // right
        const std::uint32_t vertical = align & 24u;  // 24 the baseline, 8 the bottom, 0 the top
        if (vertical == 8u) y -= metrics.descent();
        else if (vertical == 0u) y += metrics.ascent();
        m_painter.drawText(QPointF(x, y), text);
        m_painter.restore();
        if (fromCurrent) m_state.current.setX(origin.x() + width);
    }
    return true;
}

// A device-independent bitmap stretched into the destination: its header and
// bits are handed to Qt's bmp reader behind a file header of its own.
bool CEmfPlayer::StretchDib(const BYTE* r, std::size_t n) {
    if (n < 80) return false;
    const double xDest = I32(r + 24), yDest = I32(r + 28);
    const double xSrc = I32(r + 32), ySrc = I32(r + 36), cxSrc = I32(r + 40), cySrc = I32(r + 44);
    const std::uint32_t offBmi = U32(r + 48), cbBmi = U32(r + 52), offBits = U32(r + 56), cbBits = U32(r + 60);
    const double cxDest = I32(r + 72), cyDest = I32(r + 76);
    if (offBmi > n || cbBmi > n - offBmi || offBits > n || cbBits > n - offBits || cbBmi < 40) return false;
    QByteArray file;
    file.reserve(static_cast<qsizetype>(14 + cbBmi + cbBits));
    const std::uint32_t fileSize = 14 + cbBmi + cbBits, bitsAt = 14 + cbBmi;
    const BYTE head[14] = {
        'B', 'M', BYTE(fileSize), BYTE(fileSize >> 8), BYTE(fileSize >> 16), BYTE(fileSize >> 24), 0, 0,
        0,   0,   BYTE(bitsAt),   BYTE(bitsAt >> 8),   BYTE(bitsAt >> 16),   BYTE(bitsAt >> 24)};
    file.append(reinterpret_cast<const char*>(head), 14);
    file.append(reinterpret_cast<const char*>(r + offBmi), cbBmi);
    file.append(reinterpret_cast<const char*>(r + offBits), cbBits);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    const QSize size = reader.size();
    if (!size.isValid() || !PictureSizeAllowed(size.width(), size.height(), kMaxDrawnPicturePixels) ||
        m_bitmapPixels + static_cast<long long>(size.width()) * size.height() > kMaxEmfBitmapPixels)
        return false;
    m_bitmapPixels += static_cast<long long>(size.width()) * size.height();
    const QImage image = reader.read();
    if (image.isNull()) return false;
    // Bottom-up bitmaps count their source rows from the bottom.
    const bool bottomUp = I32(r + offBmi + 8) > 0;
    const double top = bottomUp ? image.height() - ySrc - cySrc : ySrc;
    if (m_drawable) m_painter.drawImage(QRectF(xDest, yDest, cxDest, cyDest), image, QRectF(xSrc, top, cxSrc, cySrc));
    return true;
}

void CEmfPlayer::Select(std::uint32_t handle) {
    if (handle & 0x80000000u) {
        // The stock objects by index.
        switch (handle & 0x7FFFFFFFu) {
        case 0: m_state.brush = QBrush(Qt::white); break;
        case 1: m_state.brush = QBrush(QColor(192, 192, 192)); break;
        case 2: m_state.brush = QBrush(QColor(128, 128, 128)); break;
        case 3: m_state.brush = QBrush(QColor(64, 64, 64)); break;
        case 4: m_state.brush = QBrush(Qt::black); break;
        case 5: m_state.brush = QBrush(Qt::NoBrush); break;
        case 6: m_state.pen = QPen(Qt::white, 0); break;
        case 7: m_state.pen = QPen(Qt::black, 0); break;
        case 8: m_state.pen = QPen(Qt::NoPen); break;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
        case 17: m_state.font = QFont(); break;
        default: break;
        }
        return;
    }
    const auto it = m_objects.find(handle);
    if (it == m_objects.end()) return;
    const SEmfObject& o = it->second;
    if (o.kind == SEmfObject::kPen) m_state.pen = o.pen;
    else if (o.kind == SEmfObject::kBrush) m_state.brush = o.brush;
    else m_state.font = o.font;
}

QPen PenOf(std::uint32_t style, double width, std::uint32_t colour) {
    static const Qt::PenStyle kStyles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                           Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
    const std::uint32_t s = style & 0xF;
    QPen pen(ColourRef(colour), width < 1 ? 0 : width, s < 7 ? kStyles[s] : Qt::SolidLine);
    return pen;
}

QBrush BrushOf(std::uint32_t style, std::uint32_t colour, std::uint32_t hatch) {
    if (style == 1) return QBrush(Qt::NoBrush);
    if (style == 2) {
        static const Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(ColourRef(colour), hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
    }
    return QBrush(ColourRef(colour));
}

bool CEmfPlayer::Record(std::uint32_t type, const BYTE* p, std::size_t n) {
    auto point = [p](std::size_t at) { return QPointF(I32(p + at), I32(p + at + 4)); };
    auto handle = [&](std::uint32_t h) { return h != 0 && h < m_handles; };
    switch (type) {
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO: return Poly(type, p, n, false);
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16: return Poly(type, p, n, true);
    case EMR_POLYPOLYLINE: return PolyPoly(false, p, n, false);
    case EMR_POLYPOLYGON: return PolyPoly(true, p, n, false);
    case EMR_POLYPOLYLINE16: return PolyPoly(false, p, n, true);
    case EMR_POLYPOLYGON16: return PolyPoly(true, p, n, true);
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
        if (n < 8) return false;
        if (type == EMR_SETWINDOWEXTEX) m_state.windowExt = QSizeF(I32(p), I32(p + 4));
        else if (type == EMR_SETWINDOWORGEX) m_state.windowOrg = point(0);
        else if (type == EMR_SETVIEWPORTEXTEX) m_state.viewportExt = QSizeF(I32(p), I32(p + 4));
        else m_state.viewportOrg = point(0);
        Apply();
        return true;
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETTEXTALIGN:
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
        if (n < 4) return false;
        if (type == EMR_SETMAPMODE) m_state.mapMode = U32(p);
        else if (type == EMR_SETBKMODE) m_state.opaque = U32(p) == 2;
        else if (type == EMR_SETPOLYFILLMODE) m_state.fill = U32(p) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        else if (type == EMR_SETTEXTALIGN) m_state.textAlign = U32(p);
        else if (type == EMR_SETTEXTCOLOR) m_state.textColour = ColourRef(U32(p));
        else m_state.backColour = ColourRef(U32(p));
        Apply();
        return true;
    case EMR_SETBRUSHORGEX:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETMITERLIMIT:
    case EMR_GDICOMMENT: return true;  // no effect on how the picture looks here
    case EMR_MOVETOEX:
        if (n < 8) return false;
        m_state.current = point(0);
        return true;
    case EMR_LINETO:
        if (n < 8) return false;
        if (m_drawable) m_painter.drawLine(m_state.current, point(0));
        m_state.current = point(0);
        return true;
    case EMR_SAVEDC:
        // Deeper than any drawing nests its states: further saves are left out.
        if (m_saved.size() < kMaxEmfSavedStates) m_saved.push_back(m_state);
        return true;
    case EMR_RESTOREDC: {
        if (n < 4) return false;
        const std::int32_t relative = I32(p);
        // A negative count goes back that many saves; anything else is not a state this picture saved.
        if (relative >= 0 || static_cast<std::uint32_t>(-static_cast<std::int64_t>(relative)) > m_saved.size())
            return true;
        m_saved.resize(m_saved.size() - static_cast<std::size_t>(-static_cast<std::int64_t>(relative)) + 1);
        m_state = m_saved.back();
        m_saved.pop_back();
        Apply();
        return true;
    }
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: {
        if (n < (type == EMR_SETWORLDTRANSFORM ? 24u : 28u)) return false;
        const QTransform x(F32(p), F32(p + 4), F32(p + 8), F32(p + 12), F32(p + 16), F32(p + 20));
        const std::uint32_t mode = type == EMR_SETWORLDTRANSFORM ? 4 : U32(p + 24);
        if (mode == 1) m_state.world = QTransform();
        else if (mode == 2) m_state.world = x * m_state.world;
        else if (mode == 3) m_state.world = m_state.world * x;
        else if (mode == 4) m_state.world = x;
        Apply();
        return true;
    }
    case EMR_SELECTOBJECT:
        if (n < 4) return false;
        Select(U32(p));
        Apply();
        return true;
    case EMR_CREATEPEN:
        // Handle, style, width (a point: x counts), colour.
        if (n < 20 || !handle(U32(p))) return false;
        m_objects[U32(p)] = SEmfObject{SEmfObject::kPen, PenOf(U32(p + 4), I32(p + 8), U32(p + 16)), {}, {}};
        return true;
    case EMR_EXTCREATEPEN:
        // Handle, four bitmap fields, then style, width, brush style, colour.
        if (n < 36 || !handle(U32(p))) return false;
        m_objects[U32(p)] =
            SEmfObject{SEmfObject::kPen,
                       U32(p + 28) == 1 ? QPen(Qt::NoPen) : PenOf(U32(p + 20), U32(p + 24), U32(p + 32)),
                       {},
                       {}};
        return true;
    case EMR_CREATEBRUSHINDIRECT:
        if (n < 16 || !handle(U32(p))) return false;
        m_objects[U32(p)] = SEmfObject{SEmfObject::kBrush, {}, BrushOf(U32(p + 4), U32(p + 8), U32(p + 12)), {}};
        return true;
    case EMR_EXTCREATEFONTINDIRECTW: {
        // Handle, then the logical font: height, width, escapement,
        // orientation, weight, italic, underline, strike-out, four bytes of
        // precision and family, the face name in 32 UTF-16 units.
        if (n < 96 || !handle(U32(p))) return false;
        QFont font;
        char16_t face[33] = {};
        for (int i = 0; i < 32; ++i) face[i] = static_cast<char16_t>(p[32 + 2 * i] | (p[33 + 2 * i] << 8));
        const QString family = QString::fromUtf16(face);
        if (!family.isEmpty()) font.setFamily(family);
        const std::int64_t height = std::llabs(static_cast<std::int64_t>(I32(p + 4)));
        font.setPixelSize(static_cast<int>(std::clamp<std::int64_t>(height, 1, 2000)));
        font.setWeight(I32(p + 20) >= 600 ? QFont::Bold : QFont::Normal);
        font.setItalic(p[24] != 0);
        font.setUnderline(p[25] != 0);
        font.setStrikeOut(p[26] != 0);
        m_objects[U32(p)] = SEmfObject{SEmfObject::kFont, {}, {}, font};
        return true;
    }
    case EMR_DELETEOBJECT:
        if (n < 4) return false;
        m_objects.erase(U32(p));
        return true;
    case EMR_ELLIPSE:
    case EMR_RECTANGLE:
    case EMR_ROUNDRECT: {
        if (n < (type == EMR_ROUNDRECT ? 24u : 16u)) return false;
        const QRectF box = Box(p);
        if (!m_drawable) return true;
        if (type == EMR_ELLIPSE) m_painter.drawEllipse(box);
        else if (type == EMR_RECTANGLE) m_painter.drawRect(box);
        else m_painter.drawRoundedRect(box, std::abs(I32(p + 16)) / 2.0, std::abs(I32(p + 20)) / 2.0);
        return true;
    }
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
    case EMR_ARCTO: return ArcRecord(type, p, n);
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: return Text(type == EMR_EXTTEXTOUTW, p, n);
    case EMR_STRETCHDIBITS:
        // A bitmap that does not decode is passed over like an unknown record.
        if (!StretchDib(p - 8, n + 8)) ++m_skipped;
        return true;
    default: ++m_skipped; return true;
    }
}

}  // namespace

bool IsEmfData(const BYTE* data, std::size_t size) {
    return size >= kEmfHeaderBytes && U32(data) == EMR_HEADER && U32(data + 40) == kEmfSignature;
}

PictureRead CEmfPlayer::Play(CPixelImage* out, int* skipped) {
    if (!IsEmfData(m_data, m_size)) return PictureRead::kDamaged;
    const std::uint32_t headerSize = U32(m_data + 4);
    if (headerSize < kEmfHeaderBytes || headerSize > m_size || headerSize % 4) return PictureRead::kDamaged;
    // The bounds are inclusive device pixels.
    const long long left = I32(m_data + 8), top = I32(m_data + 12), right = I32(m_data + 16), bottom = I32(m_data + 20);
    const long long width = right - left + 1, height = bottom - top + 1;
    if (const PictureRead allowed = CheckPictureSize(width, height, kMaxDrawnPicturePixels);
        allowed != PictureRead::kRead)
        return allowed;
    m_handles = std::uint32_t{m_data[56]} | (std::uint32_t{m_data[57]} << 8);

    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull()) return PictureRead::kTooLarge;
    image.fill(Qt::white);
    m_painter.begin(&image);
    m_toPicture = QTransform::fromTranslate(static_cast<double>(-left), static_cast<double>(-top));
    Apply();
    bool ended = false, whole = true;
    for (std::size_t at = headerSize; !ended;) {
        if (m_size - at < 8) {
            whole = false;  // cut before its end-of-file record
            break;
        }
        const std::uint32_t type = U32(m_data + at), recordSize = U32(m_data + at + 4);
        if (recordSize < 8 || recordSize % 4 || recordSize > m_size - at) {
            whole = false;
            break;
        }
        if (type == EMR_EOF) {
            ended = true;
        } else if (type == EMR_HEADER || !Record(type, m_data + at + 8, recordSize - 8)) {
            whole = false;  // a second header, or a record too short for its own counts
            break;
        }
        at += recordSize;
    }
    m_painter.end();
    if (!whole) return PictureRead::kDamaged;
    CPixelImage pixels(image.width(), image.height());
    COLORREF* bits = pixels.Bits();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            bits[static_cast<std::size_t>(y) * image.width() + x] = RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    *out = std::move(pixels);
    *skipped = m_skipped;
    return PictureRead::kRead;
}

PictureRead PlayEmf(const BYTE* data, std::size_t size, CPixelImage* out, int* skipped) {
    CEmfPlayer player(data, size);
    return player.Play(out, skipped);
}
