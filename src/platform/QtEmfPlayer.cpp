// The enhanced-metafile player: the drawing records a pattern maker's style
// pictures hold (lines, polygons and beziers in both point sizes, polydraws,
// rectangles, ellipses and arcs, pens, brushes (DIB patterns too) and fonts,
// text, pixels, paths with their fills and strokes, clip rectangles, regions
// and paths (moved too), filled, painted, framed and inverted regions, flood fills,
// gradients, bitmaps blitted, stretched, set (in bands too), blended, masked, made
// transparent or set on a parallelogram, shapes' mix modes, arc direction, text
// justification, the mapping and world transforms, saved states) are drawn onto a QPainter
// over a white picture of the header's bounds. Every count is checked against
// the record's own bytes, every object handle against the table; records it
// does not know are passed over and counted. What the records paint is
// counted too (kMaxDrawingWork): past it the picture is refused, and pens are
// never drawn wider than twice the picture's diagonal.
#include "platform/QtEmfRecordPlayer.h"
#include "platform/QtPictureDrawings.h"
#include "platform/Text.h"

#include <QBuffer>
#include <QByteArray>
#include <QGlyphRun>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QLinearGradient>
#include <QPolygonF>
#include <QRawFont>
#include <QRegion>
#include <QString>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
// What a glyph drawn costs beside the pixels it covers (its outline taken
// and set up).
constexpr double kGlyphWork = 64;
// What a character of a text costs to lay out.
constexpr double kCharWork = 256;
// The reach of a shape counted by its box and its edges alone (Shape).
constexpr double kSmallShape = 32;
constexpr std::size_t kEmfHeaderBytes = 88;
// The states a picture may save and not yet restore.
constexpr std::size_t kMaxEmfSavedStates = 1024;
// The pixels all of a picture's bitmaps may decode to together.
constexpr long long kMaxEmfBitmapPixels = 2 * kMaxDrawnPicturePixels;
// The elements a clip may hold (and the rectangles of one region,
// kMaxEmfRegionRects): the boolean operations that combine clips cost the
// square of them.
constexpr int kMaxEmfClipElements = 1024;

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

// A stored object: a pen, a brush or a font (with the character set its
// one-byte texts are in: 1, the default).
struct SEmfObject {
    enum Kind { kPen, kBrush, kFont } kind = kPen;
    QPen pen;
    QBrush brush;
    QFont font;
    unsigned charset = 1;
};

struct SEmfState {
    QPen pen = QPen(Qt::black, 0);
    QBrush brush = QBrush(Qt::white);
    QFont font;
    unsigned charset = 1;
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
    // The clip in the picture's pixels; none when not clipped.
    bool clipped = false;
    QPainterPath clip;
    // How shapes combine with what lies under them (13: plain ink), the
    // direction arcs run, and the space justified text adds over its breaks.
    std::uint32_t mix = 13;
    bool clockwise = false;
    int breakExtra = 0, breakCount = 0;
};

class CEmfPlayer {
public:
    PictureRead Begin(long long left, long long top, long long width, long long height, std::uint32_t handles);
    // One record: its type, its bytes after type and size.
    bool Record(std::uint32_t type, const BYTE* p, std::size_t n);
    bool Over() const { return m_spent.over; }
    void Skip() { ++m_skipped; }
    QPointF WindowOrigin() const { return m_state.windowOrg; }
    bool ToPicture(QTransform* transform) const {
        *transform = m_painter.transform();
        return m_drawable;
    }
    PictureRead End(bool whole, CPixelImage* out, int* skipped, long long* work);

private:
    void Apply();
    void ApplyClip();
    bool Points(const BYTE* p, std::size_t n, std::size_t at, std::size_t count, bool small, QPolygonF* points) const;
    bool Poly(std::uint32_t type, const BYTE* p, std::size_t n, bool small);
    bool PolyPoly(bool polygon, const BYTE* p, std::size_t n, bool small);
    bool PolyDraw(const BYTE* p, std::size_t n, bool small);
    bool ArcRecord(std::uint32_t type, const BYTE* p, std::size_t n);
    bool AngleArc(const BYTE* p, std::size_t n);
    bool Text(bool wide, const BYTE* p, std::size_t n);
    bool SmallText(const BYTE* p, std::size_t n);
    void DrawText(QPointF origin, const QString& text, const std::vector<QPointF>& advances = {});
    bool PathRecord(std::uint32_t type, const BYTE* p, std::size_t n);
    bool ClipRect(bool exclude, const BYTE* p, std::size_t n);
    bool Regions(std::uint32_t type, const BYTE* p, std::size_t n);
    bool Blit(std::uint32_t type, const BYTE* record, std::size_t recordSize);
    bool StretchDib(const BYTE* record, std::size_t recordSize);
    bool SetDibits(const BYTE* record, std::size_t recordSize);
    bool DibBrush(const BYTE* record, std::size_t recordSize);
    QImage Dib(const BYTE* record, std::size_t recordSize, std::uint32_t offBmi, std::uint32_t cbBmi,
               std::uint32_t offBits, std::uint32_t cbBits);
    void DrawBitmap(const QRectF& dest, const QImage& image, const QRectF& source, std::uint32_t rop);
    // A shape in the page's coordinates: into the path while a path is
    // begun, else filled with the brush and outlined with the pen. A shape
    // that goes on from the current position joins the path's last figure.
    void Shape(const QPainterPath& shape, bool fill, bool joins = false);
    void FillArea(const QPainterPath& area, const QBrush& brush);
    // Counts painting of so many pixels; false once the picture has asked more than its bound.
    bool Spend(double pixels) { return m_spent.Spend(pixels); }
    double Covered(const QRectF& box) const;
    double FillWork(const QPainterPath& onPicture) const;
    double StrokeWork(const QPainterPath& onPicture, const QPen& pen, double width) const;
    double LengthOnPicture(const QPainterPath& onPicture) const;
    bool Combine(std::uint32_t mode, const QPainterPath& region);
    bool BrushOfHandle(std::uint32_t handle, QBrush* brush) const;
    void Select(std::uint32_t handle);
    // Bitmaps blended, transparent, masked, on a parallelogram or set in
    // bands; gradients, flood fills, framed and inverted regions, several
    // texts in one record.
    bool TextAt(bool wide, const BYTE* p, std::size_t n, std::size_t at);
    QString OneByteText(const BYTE* s, std::size_t bytes, std::vector<QPointF>* advances) const;
    bool PolyText(bool wide, const BYTE* p, std::size_t n);
    bool GradientFill(const BYTE* p, std::size_t n);
    bool AlphaBlend(const BYTE* record, std::size_t recordSize);
    bool TransparentBlit(const BYTE* record, std::size_t recordSize);
    bool MaskBlit(const BYTE* record, std::size_t recordSize);
    bool ParallelogramBlit(const BYTE* record, std::size_t recordSize);
    bool SetDibitsBand(const BYTE* record, std::size_t recordSize);
    bool FloodFill(const BYTE* p, std::size_t n);
    bool FrameOrInvertRegion(std::uint32_t type, const BYTE* p, std::size_t n);
    QImage Premultiplied32(const BYTE* record, std::size_t recordSize, std::uint32_t offBmi, std::uint32_t cbBmi,
                           std::uint32_t offBits, std::uint32_t cbBits);
    void PaintPixels(const QRect& box, const std::vector<std::uint8_t>& inside, const QBrush& brush);
    QRectF Box(const BYTE* p) const {
        return QRectF(QPointF(I32(p), I32(p + 4)), QPointF(I32(p + 8), I32(p + 12))).normalized();
    }

    QImage m_picture;
    QPainter m_painter;
    QImage* m_image = nullptr;  // what the painter paints on, read by flood fills
    QImage m_shade;             // the shading of gradient triangles, the largest so far
    // The pixels a flood fill reached, one byte a pixel of the picture; made
    // once and cleared over each fill's box only, so that a fill costs what it covers.
    std::vector<std::uint8_t> m_flooded;
    QTransform m_toPicture;
    QRectF m_frame;
    SEmfState m_state;
    std::vector<SEmfState> m_saved;
    std::map<std::uint32_t, SEmfObject> m_objects;
    std::uint32_t m_handles = 0;
    long long m_bitmapPixels = 0;
    bool m_drawable = true;
    int m_skipped = 0;
    // The path being built (in the picture's pixels) and whether a bracket is open.
    bool m_inPath = false;
    QPainterPath m_path;
    // The clip last handed to the painter.
    bool m_appliedClip = false;
    QPainterPath m_applied;
    SDrawingWork m_spent;
};

// A shape's mix mode (the binary raster operations, 1 to 16) as the
// painter's composition while it is drawn; plain ink for any other value.
struct SMixMode {
    SMixMode(QPainter& painter, std::uint32_t mix) : m_painter(painter) {
        static const QPainter::CompositionMode kModes[] = {
            QPainter::RasterOp_ClearDestination,              // 1 black
            QPainter::RasterOp_NotSourceAndNotDestination,    // 2 not (pen or ground)
            QPainter::RasterOp_NotSourceAndDestination,       // 3 ground and not pen
            QPainter::RasterOp_NotSource,                     // 4 not pen
            QPainter::RasterOp_SourceAndNotDestination,       // 5 pen and not ground
            QPainter::RasterOp_NotDestination,                // 6 not ground
            QPainter::RasterOp_SourceXorDestination,          // 7 pen xor ground
            QPainter::RasterOp_NotSourceOrNotDestination,     // 8 not (pen and ground)
            QPainter::RasterOp_SourceAndDestination,          // 9 pen and ground
            QPainter::RasterOp_NotSourceXorDestination,       // 10 not (pen xor ground)
            QPainter::CompositionMode_Destination,            // 11 nothing
            QPainter::RasterOp_NotSourceOrDestination,        // 12 ground or not pen
            QPainter::CompositionMode_SourceOver,             // 13 the pen
            QPainter::RasterOp_SourceOrNotDestination,        // 14 pen or not ground
            QPainter::RasterOp_SourceOrDestination,           // 15 pen or ground
            QPainter::RasterOp_SetDestination,                // 16 white
        };
        if (mix >= 1 && mix <= 16) m_painter.setCompositionMode(kModes[mix - 1]);
    }
    ~SMixMode() { m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver); }
    SMixMode(const SMixMode&) = delete;
    SMixMode& operator=(const SMixMode&) = delete;
    QPainter& m_painter;
};

// The state's font, its spaces widened by the justification's extra space
// shared over its breaks.
QFont JustifiedFont(const SEmfState& s, const QString& text) {
    QFont font = s.font;
    if (s.breakCount > 0 && s.breakExtra != 0 && text.contains(QLatin1Char(' ')))
        font.setWordSpacing(static_cast<double>(s.breakExtra) / s.breakCount);
    return font;
}

bool SaneTransform(const QTransform& t) {
    const double parts[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    for (double v : parts)
        if (!std::isfinite(v) || std::fabs(v) > 1e7) return false;
    return t.type() <= QTransform::TxShear && std::fabs(t.determinant()) > 1e-12;
}

// The page transform (window to viewport) then the world transform, then
// the header's bounds to the picture's origin. A transform that is not
// finite, folds the page flat or blows it up beyond use draws nothing.
// A pen wider than twice the picture's diagonal covers all it can already:
// it is drawn that wide.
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
    const double scale = std::sqrt(std::fabs(all.determinant()));
    const double widest = 2 * std::hypot(m_frame.width(), m_frame.height());
    if (m_drawable && scale > 0 && pen.widthF() * scale > widest) pen.setWidthF(widest / scale);
    m_painter.setPen(pen);
    m_painter.setBrush(s.brush);
    m_painter.setBackgroundMode(s.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter.setBackground(QBrush(s.backColour));
}

// The clip is kept in the picture's pixels; QPainter takes it in the
// current coordinates, so it is set under no transform.
// Setting it costs about its edges times the picture's rows, and its scan
// as a fill's (FillWork): counted, and left out when the clip did not
// change (a restored state often keeps it).
void CEmfPlayer::ApplyClip() {
    if (!m_state.clipped) {
        m_painter.setClipping(false);
        m_applied = QPainterPath();
        m_appliedClip = false;
        return;
    }
    if (m_appliedClip && m_applied == m_state.clip) return;
    if (!Spend(static_cast<double>(m_state.clip.elementCount()) * m_frame.height() + FillWork(m_state.clip))) return;
    m_applied = m_state.clip;
    m_appliedClip = true;
    const QTransform t = m_painter.transform();
    m_painter.resetTransform();
    m_painter.setClipPath(m_state.clip);
    m_painter.setTransform(t);
}

double CEmfPlayer::Covered(const QRectF& box) const {
    const QRectF on = box.intersected(m_frame);
    return on.isEmpty() ? 0.0 : on.width() * on.height();
}

// Qt's scan converter keeps, on each row a fill crosses, the edges that
// cross it, each set in order among those already there (edges on one
// pixel share a place): a row costs its edges times as many of them as fit
// in the shape's width. A shape of many edges zigzagging over the picture
// costs far more that way than the pixels it covers, so it is counted row
// by row from the edges' spans on the picture. Measured, a pair of edges on
// a row costs about half a pixel's count (a zigzag of 250 points over 4000
// rows 0.3 s, 25,000 small triangles 0.24 s): it counts half.
double CEmfPlayer::FillWork(const QPainterPath& onPicture) const {
    const QRectF box = onPicture.controlPointRect();
    const double width = std::clamp(std::min(box.right(), m_frame.right()) - std::max(box.left(), 0.0), 1.0,
                                    std::max(1.0, m_frame.width()));
    const double rows = m_frame.height();
    std::vector<std::pair<double, int>> ends;  // a row, +1 where an edge starts crossing, -1 where it stops
    const QList<QPolygonF> figures = onPicture.toSubpathPolygons();
    for (const QPolygonF& figure : figures)
        for (qsizetype i = 0; i < figure.size(); ++i) {
            const QPointF a = figure[i], b = figure[(i + 1) % figure.size()];
            const double from = std::clamp(std::ceil(std::min(a.y(), b.y()) - 0.5), 0.0, rows);
            const double to = std::clamp(std::ceil(std::max(a.y(), b.y()) - 0.5), 0.0, rows);
            if (!(to > from)) continue;
            ends.emplace_back(from, 1);
            ends.emplace_back(to, -1);
        }
    std::sort(ends.begin(), ends.end());
    double work = 0, crossing = 0, row = 0;
    for (const auto& [at, change] : ends) {
        work += (at - row) * crossing * std::min(crossing, width) / 2;
        row = at;
        crossing += change;
    }
    return work;
}

// The length of the outline's lines on the picture (each line cut to it).
double CEmfPlayer::LengthOnPicture(const QPainterPath& onPicture) const {
    double length = 0;
    const double left = m_frame.left(), right = m_frame.right(), top = m_frame.top(), bottom = m_frame.bottom();
    for (const QPolygonF& figure : onPicture.toSubpathPolygons())
        for (qsizetype i = 1; i < figure.size(); ++i) {
            // The part of the line within the frame, by its parameter's range.
            const QPointF a = figure[i - 1], d = figure[i] - a;
            double from = 0, to = 1;
            auto cut = [&](double p, double q) {  // keeps p * t <= q
                if (p == 0) return q >= 0;
                const double t = q / p;
                if (p < 0) from = std::max(from, t);
                else to = std::min(to, t);
                return from <= to;
            };
            if (cut(-d.x(), a.x() - left) && cut(d.x(), right - a.x()) && cut(-d.y(), a.y() - top) &&
                cut(d.y(), bottom - a.y()))
                length += (to - from) * std::hypot(d.x(), d.y());
        }
    return length;
}

// A pen of a pixel or less is drawn along the outline, each pixel of it on
// the picture several times a filled one's cost (measured: 5.7 ns a pixel
// solid, 11.8 dashed; along curves, which Qt cuts into lines as it draws,
// 8.2 and 16); a wider one fills the outline of the stroke, counted as a
// fill.
double CEmfPlayer::StrokeWork(const QPainterPath& onPicture, const QPen& pen, double width) const {
    if (width <= 1) {
        bool curved = false;
        for (int i = 0; i < onPicture.elementCount() && !curved; ++i) curved = onPicture.elementAt(i).isCurveTo();
        return LengthOnPicture(onPicture) * (curved ? 5 : 3) * (pen.style() == Qt::SolidLine ? 1 : 2);
    }
    const QRectF box = onPicture.controlPointRect().adjusted(-width, -width, width, width);
    const double along = std::min(Covered(box), onPicture.length() * width);
    QPainterPathStroker stroker(pen);
    stroker.setWidth(width);
    stroker.setDashPattern(Qt::SolidLine);
    return along + FillWork(stroker.createStroke(onPicture));
}

// The outer side of a pen's stroke along a figure: of the figures the
// stroke's outline is made of, the one whose box is largest.
QPainterPath OuterSide(const QPainterPath& shape, const QPen& pen) {
    QPainterPathStroker stroker(pen);
    stroker.setDashPattern(Qt::SolidLine);
    QPolygonF outer;
    double largest = -1;
    for (const QPolygonF& figure : stroker.createStroke(shape).toSubpathPolygons()) {
        const QRectF box = figure.boundingRect();
        if (box.width() * box.height() > largest) largest = box.width() * box.height(), outer = figure;
    }
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(outer);
    path.closeSubpath();
    return path;
}

void CEmfPlayer::Shape(const QPainterPath& shape, bool fill, bool joins) {
    if (!m_drawable) return;
    const QTransform& t = m_painter.transform();
    if (m_inPath) {
        // Building the path costs its elements; drawing it later, what it covers.
        if (!Spend(shape.elementCount())) return;
        const QPainterPath mapped = t.map(shape);
        if (joins && !m_path.isEmpty() && mapped.elementCount() > 0 &&
            QLineF(m_path.currentPosition(), mapped.elementAt(0)).length() < 1e-6)
            m_path.connectPath(mapped);
        else
            m_path.addPath(mapped);
        return;
    }
    const QPen& pen = m_painter.pen();
    const bool stroke = pen.style() != Qt::NoPen;
    const bool figure = fill;
    fill = fill && m_painter.brush().style() != Qt::NoBrush;
    if (!fill && !stroke) return;
    // A fill costs what it covers; an outline its length times the pen's
    // width, at most what its box covers; both what their edges cost Qt.
    // A small shape, its outline's reach within kSmallShape pixels each
    // way, is counted at once by its edges on each of its rows and its box
    // twice: taking its outline apart to count it cost more than drawing it
    // (5,000 small ellipses under a pen of two pixels took 100 ms, mostly
    // counting).
    const QPainterPath onPicture = t.map(shape);
    const double penWidth = stroke ? std::max(1.0, pen.widthF() * std::sqrt(std::fabs(t.determinant()))) : 0.0;
    const QRectF reach = onPicture.controlPointRect().adjusted(-penWidth, -penWidth, penWidth, penWidth);
    // A pen as wide as the figure's narrower side reaches every point
    // inside it and all round it as far as half its width, where Qt's
    // outline of the stroke leaves a hole (its inner side turned over past
    // the middle cancels the outer): the figure is filled in the pen's
    // colour out to the stroke's outer side.
    const QRectF box = onPicture.controlPointRect();
    const bool inside = stroke && figure && pen.widthF() > 0 && penWidth >= std::min(box.width(), box.height());
    double cost = shape.elementCount();
    if (reach.width() <= kSmallShape && reach.height() <= kSmallShape) {
        cost += shape.elementCount() * (reach.height() + 1) + 2 * Covered(reach);
    } else {
        if (fill || inside) cost += (fill && inside ? 2 : 1) * (Covered(box) + FillWork(onPicture));
        if (stroke) cost += StrokeWork(onPicture, pen, penWidth);
    }
    if (!Spend(cost)) return;
    const SMixMode mix(m_painter, m_state.mix);
    if (inside) {
        if (fill) m_painter.fillPath(shape, m_painter.brush());
        m_painter.fillPath(shape, pen.brush());
        m_painter.fillPath(OuterSide(shape, pen), pen.brush());
    } else if (fill && stroke) m_painter.drawPath(shape);
    else if (fill) m_painter.fillPath(shape, m_painter.brush());
    else m_painter.strokePath(shape, pen);
}

void CEmfPlayer::FillArea(const QPainterPath& area, const QBrush& brush) {
    if (!m_drawable || brush.style() == Qt::NoBrush) return;
    const QPainterPath onPicture = m_painter.transform().map(area);
    if (!Spend(area.elementCount() + Covered(onPicture.controlPointRect()) + FillWork(onPicture))) return;
    m_painter.fillPath(area, brush);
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
    QPainterPath path;
    path.setFillRule(m_state.fill);
    if (polygon) {
        path.addPolygon(points);
        path.closeSubpath();
    } else if (bezier) {
        // A start point, then three points a segment; a short tail is left out.
        path.moveTo(points[0]);
        for (int i = 1; i + 2 < points.size(); i += 3) path.cubicTo(points[i], points[i + 1], points[i + 2]);
    } else {
        path.addPolygon(points);
    }
    Shape(path, polygon, to);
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
        if (figure.isEmpty()) continue;
        path.addPolygon(figure);
        if (polygon) path.closeSubpath();
    }
    Shape(path, polygon);
    return true;
}

// Points with a type byte each: move to, line to, three for a bezier to,
// each possibly closing its figure. Drawn as lines from the current position.
bool CEmfPlayer::PolyDraw(const BYTE* p, std::size_t n, bool small) {
    if (n < 20) return false;
    const std::size_t count = U32(p + 16), each = small ? 4 : 8;
    if (count > (n - 20) / (each + 1)) return false;
    QPolygonF points;
    if (!Points(p, n, 20, count, small, &points)) return false;
    const BYTE* types = p + 20 + count * each;
    QPainterPath path(m_state.current);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned kind = types[i] & 6u;
        const int at = static_cast<int>(i);
        if (kind == 6u) {
            path.moveTo(points[at]);
        } else if (kind == 2u) {
            path.lineTo(points[at]);
        } else if (kind == 4u && i + 2 < count && (types[i + 1] & 6u) == 4u && (types[i + 2] & 6u) == 4u) {
            path.cubicTo(points[at], points[at + 1], points[at + 2]);
            i += 2;
        } else {
            return false;  // a bezier without its three points, or no type at all
        }
        if (types[i] & 1u) path.closeSubpath();
    }
    Shape(path, false, true);
    m_state.current = path.currentPosition();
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
    if (m_state.clockwise) span -= 360;  // start and end alike give the whole turn either way
    if (span == 0) span = -360;
    QPainterPath probe;
    probe.arcMoveTo(box, from);
    // A pie starts at the centre, an arc-to at the current position; arcTo
    // joins either to the arc's start with a line.
    QPainterPath path(type == EMR_PIE ? centre : type == EMR_ARCTO ? m_state.current : probe.currentPosition());
    path.arcTo(box, from, span);
    if (type == EMR_ARCTO) m_state.current = path.currentPosition();
    if (box.isEmpty()) return true;
    const bool closed = type == EMR_CHORD || type == EMR_PIE;
    if (closed) path.closeSubpath();
    Shape(path, closed, type == EMR_ARCTO);
    return true;
}

// A line from the current position to the start of an arc of the circle
// round the centre, then the arc, counter-clockwise by the sweep (degrees).
bool CEmfPlayer::AngleArc(const BYTE* p, std::size_t n) {
    if (n < 20) return false;
    const QPointF centre(I32(p), I32(p + 4));
    const double radius = std::min<double>(U32(p + 8), 1e8);
    const double start = F32(p + 12), sweep = F32(p + 16);
    if (!std::isfinite(start) || !std::isfinite(sweep)) return true;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path(m_state.current);
    path.arcTo(box, std::fmod(start, 360.0), std::clamp(sweep, -360.0, 360.0));
    m_state.current = path.currentPosition();
    Shape(path, false, true);
    return true;
}

// The text at the origin by the alignment (the current position when it
// says so). With the advances the picture stores (one a character, from one
// character's place to the next) every character is set where they put it;
// without them, by the font's own advances.
void CEmfPlayer::DrawText(QPointF at, const QString& text, const std::vector<QPointF>& advances) {
    const std::uint32_t align = m_state.textAlign;
    const bool fromCurrent = align & 1u;
    const QPointF origin = fromCurrent ? m_state.current : at;
    if (!m_drawable || text.isEmpty()) return;
    const QFont font = JustifiedFont(m_state, text);
    const QFontMetricsF metrics(font);
    // Each character (a surrogate pair as one) with its place from the start.
    std::vector<std::pair<QString, QPointF>> glyphs;
    double width = 0;
    if (advances.size() == static_cast<std::size_t>(text.size())) {
        QPointF place;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            glyphs.push_back({text.mid(i, units), place});
            for (qsizetype k = 0; k < units; ++k) place += advances[static_cast<std::size_t>(i + k)];
            i += units - 1;
        }
        width = place.x();
    } else {
        glyphs.push_back({text, QPointF()});
        width = metrics.horizontalAdvance(text);
    }
    double x = origin.x(), y = origin.y();
    if ((align & 6u) == 6u) x -= width / 2;      // centred
    else if (align & 2u) x -= width;             // right
    const std::uint32_t vertical = align & 24u;  // 24 the baseline, 8 the bottom, 0 the top
    if (vertical == 8u) y -= metrics.descent();
    else if (vertical == 0u) y += metrics.ascent();
    if (fromCurrent) m_state.current.setX(origin.x() + width);
    const QPointF start(x, y);
    if (m_inPath) {
        QPainterPath outline;
        for (const auto& [glyph, place] : glyphs) outline.addText(start + place, font, glyph);
        Shape(outline, true);
        return;
    }
    // Each glyph costs what its box covers on the picture and a little, and
    // only those on the picture are drawn: a large one is rasterized over
    // its whole height wherever it stands, so a line of them reaching far
    // past the picture cost all of theirs (200 lines of 40 "W" at 2000
    // pixels, seconds). Characters set at stored places are glyphs one by
    // one; other text is laid out by Qt and its glyphs taken from the
    // layout.
    // Glyphs past the size Qt keeps drawn are filled as outlines, each
    // pixel of their box twice a filled one's cost (measured, 2.2 ns).
    const QTransform& t = m_painter.transform();
    const double perPixel = metrics.height() * std::sqrt(std::fabs(t.determinant())) > 64 ? 2 : 1;
    auto onPicture = [&](const QRectF& box) { return perPixel * Covered(t.mapRect(box)); };
    // Laying the characters out costs a share of its own, before any glyph
    // is placed (measured: 500,000 characters in 0.3 s).
    if (!Spend(kCharWork * static_cast<double>(text.size()))) return;
    double cost = 0;
    std::vector<std::pair<QString, QPointF>> shown;
    QList<QGlyphRun> runs;
    QPointF runsAt;
    if (glyphs.size() > 1 || !glyphs.front().second.isNull()) {
        for (const auto& [glyph, place] : glyphs) {
            const double on = onPicture(QRectF(x + place.x(), y + place.y() - metrics.ascent(),
                                               metrics.horizontalAdvance(glyph), metrics.height()));
            if (on <= 0) continue;
            cost += kGlyphWork + on;
            shown.emplace_back(glyph, start + place);
        }
    } else {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid()) {
            runsAt = start - QPointF(0, line.ascent());
            for (QGlyphRun run : line.glyphRuns()) {
                const QList<quint32> indexes = run.glyphIndexes();
                const QList<QPointF> places = run.positions();
                QList<quint32> keptIndexes;
                QList<QPointF> keptPlaces;
                // A glyph's box from its place to the next one's, with room for what
                // leans past it (its own box would be asked of the font engine
                // glyph by glyph, which at large sizes costs as much as drawing it).
                const double lean = metrics.height() / 4;
                for (qsizetype i = 0; i < indexes.size() && i < places.size(); ++i) {
                    const double next = i + 1 < places.size() ? places[i + 1].x() : places[i].x() + metrics.maxWidth();
                    const QRectF box(places[i].x() - lean, places[i].y() - metrics.ascent(),
                                     std::fabs(next - places[i].x()) + 2 * lean, metrics.height());
                    const double on = onPicture(box.translated(runsAt));
                    if (on <= 0) continue;
                    cost += kGlyphWork + on;
                    keptIndexes.push_back(indexes[i]);
                    keptPlaces.push_back(places[i]);
                }
                if (keptIndexes.isEmpty()) continue;
                run.setGlyphIndexes(keptIndexes);
                run.setPositions(keptPlaces);
                runs.push_back(run);
            }
        }
    }
    // An opaque background fills the text's box.
    const QRectF whole(x, y - metrics.ascent(), width, metrics.height());
    const bool ground = m_state.opaque;
    if (ground) cost += Covered(t.mapRect(whole));
    if (!Spend(cost)) return;
    m_painter.save();
    if (ground) m_painter.fillRect(whole, m_state.backColour);
    m_painter.setFont(font);
    m_painter.setPen(m_state.textColour);
    for (const auto& [glyph, place] : shown) m_painter.drawText(place, glyph);
    for (const QGlyphRun& run : runs) m_painter.drawGlyphRun(runsAt, run);
    m_painter.restore();
}

// Text of one byte a character (in a double-byte code page, one or two) in
// the code page of the font's character set (GBK for Chinese), each
// character's advance the sum of its bytes' (a character beyond 16 bits,
// two units, has it on the first).
QString CEmfPlayer::OneByteText(const BYTE* s, std::size_t bytes, std::vector<QPointF>* advances) const {
    const std::vector<SCodePageChar> chars =
        DecodeCodePage(std::string_view(reinterpret_cast<const char*>(s), bytes), FontCharsetCodePage(m_state.charset));
    QString text;
    text.reserve(static_cast<qsizetype>(chars.size()));
    std::vector<QPointF> joined;
    std::size_t at = 0;
    for (const SCodePageChar& c : chars) {
        const char32_t code = c.ch;
        text += QString::fromUcs4(&code, 1);
        if (advances && !advances->empty()) {
            QPointF sum;
            for (std::size_t k = 0; k < c.bytes; ++k) sum += (*advances)[at + k];
            joined.push_back(sum);
            if (code > 0xFFFF) joined.emplace_back();
        }
        at += c.bytes;
    }
    if (advances && !advances->empty()) *advances = std::move(joined);
    return text;
}

bool CEmfPlayer::Text(bool wide, const BYTE* p, std::size_t n) {
    // Bounds, graphics mode, two scales, then the text record.
    return TextAt(wide, p, n, 28);
}

// A text record at a place of the record: reference point, character
// count, string offset (from the record's start), options, clip rectangle,
// offset of the advances.
bool CEmfPlayer::TextAt(bool wide, const BYTE* p, std::size_t n, std::size_t item) {
    if (item > n || n - item < 40) return false;
    const QPointF at(I32(p + item), I32(p + item + 4));
    const std::uint32_t chars = U32(p + item + 8), offset = U32(p + item + 12);
    const std::size_t unit = wide ? 2 : 1;
    // Offsets count from the record's start, which lies 8 bytes before p.
    if (offset < 8 || offset - 8 > n || chars > (n - (offset - 8)) / unit) return false;
    const BYTE* s = p + (offset - 8);
    // The advances, one a character (of one-byte text, one a byte), or with
    // ETO_PDY a pair each, its vertical part counted upwards as the
    // picture's logical space does.
    const std::uint32_t options = U32(p + item + 16), offDx = U32(p + item + 36);
    std::vector<QPointF> advances;
    if (offDx != 0) {
        const std::size_t step = options & 0x2000u ? 8 : 4;
        if (offDx < 8 || offDx - 8 > n || chars > (n - (offDx - 8)) / step) return false;
        const BYTE* d = p + (offDx - 8);
        advances.reserve(chars);
        for (std::uint32_t i = 0; i < chars; ++i)
            advances.emplace_back(static_cast<double>(I32(d + step * i)),
                                  step == 8 ? -static_cast<double>(I32(d + step * i + 4)) : 0.0);
    }
    QString text;
    if (wide) {
        std::vector<char16_t> units(chars);
        for (std::uint32_t i = 0; i < chars; ++i) units[i] = static_cast<char16_t>(s[2 * i] | (s[2 * i + 1] << 8));
        text = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
    } else {
        text = OneByteText(s, chars, &advances);
    }
    DrawText(at, text, advances);
    return true;
}

// The short text record: reference point, count, options, graphics mode,
// two scales, a clip rectangle unless the options leave it out, then the
// characters, of one byte each when the options say so, else UTF-16.
bool CEmfPlayer::SmallText(const BYTE* p, std::size_t n) {
    if (n < 28) return false;
    const QPointF at(I32(p), I32(p + 4));
    const std::uint32_t chars = U32(p + 8), options = U32(p + 12);
    const std::size_t start = 28 + (options & 0x100u ? 0 : 16), unit = options & 0x200u ? 1 : 2;
    if (start > n || chars > (n - start) / unit) return false;
    const BYTE* s = p + start;
    QString text;
    if (unit == 1) {
        text = OneByteText(s, chars, nullptr);
    } else {
        std::vector<char16_t> units(chars);
        for (std::uint32_t i = 0; i < chars; ++i) units[i] = static_cast<char16_t>(s[2 * i] | (s[2 * i + 1] << 8));
        text = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
    }
    DrawText(at, text);
    return true;
}

// Combines a region (in the picture's pixels) with the clip: 1 and, 2 or,
// 3 exclusive or, 4 the clip less the region, 5 the region alone. A clip
// grown past kMaxEmfClipElements is left as it was.
bool CEmfPlayer::Combine(std::uint32_t mode, const QPainterPath& region) {
    QPainterPath frame;
    frame.addRect(m_frame);
    const QPainterPath clip = m_state.clipped ? m_state.clip : frame;
    const double elements = static_cast<double>(clip.elementCount()) + region.elementCount();
    if (region.elementCount() > kMaxEmfClipElements || !Spend(elements * elements)) return false;
    QPainterPath result;
    switch (mode) {
    case 1: result = clip.intersected(region); break;
    case 2: result = clip.united(region); break;
    case 3: result = clip.subtracted(region).united(region.subtracted(clip)); break;
    case 4: result = clip.subtracted(region); break;
    case 5: result = region; break;
    default: return false;
    }
    if (result.elementCount() > kMaxEmfClipElements) return false;
    m_state.clipped = true;
    m_state.clip = result;
    ApplyClip();
    return true;
}

bool CEmfPlayer::ClipRect(bool exclude, const BYTE* p, std::size_t n) {
    if (n < 16) return false;
    if (!m_drawable) return true;
    QPainterPath box;
    box.addRect(Box(p));
    if (!Combine(exclude ? 4 : 1, m_painter.transform().map(box))) ++m_skipped;
    return true;
}

// Fills, strokes or clips by the path, or ends, closes, widens or drops it.
bool CEmfPlayer::PathRecord(std::uint32_t type, const BYTE* p, std::size_t n) {
    switch (type) {
    case EMR_BEGINPATH:
        m_inPath = true;
        m_path = QPainterPath();
        return true;
    case EMR_ENDPATH: m_inPath = false; return true;
    case EMR_ABORTPATH:
        m_inPath = false;
        m_path = QPainterPath();
        return true;
    case EMR_CLOSEFIGURE:
        if (m_inPath) m_path.closeSubpath();
        return true;
    case EMR_FLATTENPATH: return true;  // beziers are drawn as smoothly either way
    case EMR_WIDENPATH:
        if (!m_inPath && m_drawable && m_path.elementCount() <= kMaxEmfClipElements) {
            QPainterPathStroker stroker(m_painter.pen());
            stroker.setWidth(std::max(1.0, m_painter.pen().widthF() *
                                               std::sqrt(std::fabs(m_painter.transform().determinant()))));
            m_path = stroker.createStroke(m_path);
        }
        return true;
    case EMR_SELECTCLIPPATH: {
        if (n < 4) return false;
        if (!m_inPath) {
            QPainterPath region = m_path;
            region.setFillRule(m_state.fill);
            if (!Combine(U32(p), region)) ++m_skipped;
            m_path = QPainterPath();
        }
        return true;
    }
    default: break;
    }
    // Fill, stroke, or both: bounds (16 bytes), then the path is used up.
    if (n < 16) return false;
    if (m_inPath || !m_drawable || m_path.isEmpty()) return true;
    const QTransform t = m_painter.transform();
    bool invertible = false;
    const QTransform back = t.inverted(&invertible);
    QPainterPath path = invertible ? back.map(m_path) : QPainterPath();
    m_path = QPainterPath();
    path.setFillRule(m_state.fill);
    const QPen pen = m_painter.pen();
    if (type == EMR_FILLPATH) m_painter.setPen(Qt::NoPen);
    if (type == EMR_STROKEPATH) m_painter.setBrush(Qt::NoBrush);
    Shape(path, type != EMR_STROKEPATH);
    m_painter.setPen(pen);
    m_painter.setBrush(m_state.brush);
    return true;
}

// A brush by its handle: a stock one or one of the table.
bool CEmfPlayer::BrushOfHandle(std::uint32_t handle, QBrush* brush) const {
    if (handle & 0x80000000u) {
        static const QColor kStock[] = {Qt::white, QColor(192, 192, 192), QColor(128, 128, 128), QColor(64, 64, 64),
                                        Qt::black};
        const std::uint32_t index = handle & 0x7FFFFFFFu;
        if (index < 5) *brush = QBrush(kStock[index]);
        else if (index == 5) *brush = QBrush(Qt::NoBrush);
        else return false;
        return true;
    }
    const auto it = m_objects.find(handle);
    if (it == m_objects.end() || it->second.kind != SEmfObject::kBrush) return false;
    *brush = it->second.brush;
    return true;
}

// A region's data: its header (size, type, rectangle count, bytes, bounds),
// then its rectangles.
bool RegionPath(const BYTE* p, std::size_t n, QPainterPath* path, bool* tooMany) {
    *tooMany = false;
    if (n < 32 || U32(p) != 32) return false;
    const std::size_t count = U32(p + 8);
    if (count > (n - 32) / 16) return false;
    if (count > kMaxEmfRegionRects) {
        *tooMany = true;
        return true;
    }
    path->setFillRule(Qt::WindingFill);
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* r = p + 32 + i * 16;
        const QRectF box = QRectF(QPointF(I32(r), I32(r + 4)), QPointF(I32(r + 8), I32(r + 12))).normalized();
        if (!box.isEmpty()) path->addRect(box);
    }
    return true;
}

// A region filled with a brush of the table, painted with the current
// brush, or made the clip (its rectangles in device pixels; no data and
// mode 5 take the clip away).
bool CEmfPlayer::Regions(std::uint32_t type, const BYTE* p, std::size_t n) {
    bool tooMany = false;
    QPainterPath region;
    if (type == EMR_EXTSELECTCLIPRGN) {
        if (n < 8) return false;
        const std::uint32_t bytes = U32(p), mode = U32(p + 4);
        if (bytes > n - 8) return false;
        if (bytes == 0) {
            if (mode != 5) return false;
            m_state.clipped = false;
            m_state.clip = QPainterPath();
            ApplyClip();
            return true;
        }
        if (!RegionPath(p + 8, bytes, &region, &tooMany)) return false;
        if (tooMany || !Combine(mode, m_toPicture.map(region))) ++m_skipped;
        return true;
    }
    // Bounds, the data's size, for a fill the brush, then the data.
    const std::size_t at = type == EMR_FILLRGN ? 24 : 20;
    if (n < at) return false;
    const std::uint32_t bytes = U32(p + 16);
    if (bytes > n - at || !RegionPath(p + at, bytes, &region, &tooMany)) return false;
    QBrush brush = m_state.brush;
    if (type == EMR_FILLRGN && !BrushOfHandle(U32(p + 20), &brush)) {
        ++m_skipped;
        return true;
    }
    if (tooMany) ++m_skipped;
    else FillArea(region, brush);
    return true;
}

// A device-independent bitmap of a record: its header and bits are handed to
// Qt's bmp reader behind a file header of its own. Null when it does not
// decode or the picture's bitmaps would hold more than their bound.
QImage CEmfPlayer::Dib(const BYTE* r, std::size_t n, std::uint32_t offBmi, std::uint32_t cbBmi, std::uint32_t offBits,
                       std::uint32_t cbBits) {
    if (offBmi > n || cbBmi > n - offBmi || offBits > n || cbBits > n - offBits || cbBmi < 40) return QImage();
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
        return QImage();
    m_bitmapPixels += static_cast<long long>(size.width()) * size.height();
    return reader.read();
}

// The bitmap's part stretched into the destination, combined by the raster
// operations that take the source as it is, with the destination's ink or
// against it; every other operation copies.
void CEmfPlayer::DrawBitmap(const QRectF& dest, const QImage& image, const QRectF& source, std::uint32_t rop) {
    if (!m_drawable || !Spend(Covered(m_painter.transform().mapRect(dest.normalized())))) return;
    const QPainter::CompositionMode mode = rop == 0x008800C6u   ? QPainter::RasterOp_SourceAndDestination
                                           : rop == 0x00EE0086u ? QPainter::RasterOp_SourceOrDestination
                                           : rop == 0x00660046u ? QPainter::RasterOp_SourceXorDestination
                                                                : QPainter::CompositionMode_SourceOver;
    m_painter.setCompositionMode(mode);
    m_painter.drawImage(dest, image, source);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

bool CEmfPlayer::StretchDib(const BYTE* r, std::size_t n) {
    if (n < 80) return false;
    const double xDest = I32(r + 24), yDest = I32(r + 28);
    const double xSrc = I32(r + 32), ySrc = I32(r + 36), cxSrc = I32(r + 40), cySrc = I32(r + 44);
    const std::uint32_t rop = U32(r + 68);
    const double cxDest = I32(r + 72), cyDest = I32(r + 76);
    const QImage image = Dib(r, n, U32(r + 48), U32(r + 52), U32(r + 56), U32(r + 60));
    if (image.isNull()) return false;
    // Bottom-up bitmaps count their source rows from the bottom.
    const bool bottomUp = I32(r + U32(r + 48) + 8) > 0;
    const double top = bottomUp ? image.height() - ySrc - cySrc : ySrc;
    DrawBitmap(QRectF(xDest, yDest, cxDest, cyDest), image, QRectF(xSrc, top, cxSrc, cySrc), rop);
    return true;
}

// Bits set at their own size: the destination, the source's part, the
// bitmap, then the first scan line and the number of lines the bits hold
// (all of the bitmap's here; a part of it is passed over).
bool CEmfPlayer::SetDibits(const BYTE* r, std::size_t n) {
    if (n < 76) return false;
    // Bits of only some of the bitmap's lines are a band of it.
    const std::uint32_t offBmi = U32(r + 48), cbBmi = U32(r + 52);
    if (cbBmi < 40 || offBmi > n || cbBmi > n - offBmi) return false;
    const std::int64_t lines = std::llabs(static_cast<std::int64_t>(I32(r + offBmi + 8)));
    if (U32(r + 68) != 0 || U32(r + 72) != lines) return SetDibitsBand(r, n);
    const double xDest = I32(r + 24), yDest = I32(r + 28), xSrc = I32(r + 32), ySrc = I32(r + 36);
    const double cx = I32(r + 40), cy = I32(r + 44);
    const QImage image = Dib(r, n, offBmi, cbBmi, U32(r + 56), U32(r + 60));
    if (image.isNull()) return false;
    const bool bottomUp = I32(r + offBmi + 8) > 0;
    const double top = bottomUp ? image.height() - ySrc - cy : ySrc;
    DrawBitmap(QRectF(xDest, yDest, cx, cy), image, QRectF(xSrc, top, cx, cy), 0x00CC0020u);
    return true;
}

// A block transfer: bounds, the destination, the raster operation, the
// source's origin, its transform, background colour and usage, its bitmap
// (none: the brush or black or white paints the destination), and for a
// stretched one the source's size.
bool CEmfPlayer::Blit(std::uint32_t type, const BYTE* r, std::size_t n) {
    const std::size_t least = type == EMR_STRETCHBLT ? 108 : 100;
    if (n < least) return false;
    const QRectF dest(I32(r + 24), I32(r + 28), I32(r + 32), I32(r + 36));
    const std::uint32_t rop = U32(r + 40);
    const double xSrc = I32(r + 44), ySrc = I32(r + 48);
    const std::uint32_t offBmi = U32(r + 84), cbBmi = U32(r + 88), offBits = U32(r + 92), cbBits = U32(r + 96);
    const double cxSrc = type == EMR_STRETCHBLT ? I32(r + 100) : dest.width();
    const double cySrc = type == EMR_STRETCHBLT ? I32(r + 104) : dest.height();
    if (cbBmi == 0) {
        QBrush brush = rop == 0x00000042u ? QBrush(Qt::black) : rop == 0x00FF0062u ? QBrush(Qt::white) : m_state.brush;
        if (rop != 0x00000042u && rop != 0x00FF0062u && rop != 0x00F00021u) return false;  // not painted here
        QPainterPath area;
        area.addRect(dest.normalized());
        FillArea(area, brush);
        return true;
    }
    const QImage image = Dib(r, n, offBmi, cbBmi, offBits, cbBits);
    if (image.isNull()) return false;
    DrawBitmap(dest, image, QRectF(xSrc, ySrc, cxSrc, cySrc), rop);
    return true;
}

// A brush of a bitmap's pattern: handle, usage, then the bitmap's header
// and bits. A monochrome brush takes the same layout.
bool CEmfPlayer::DibBrush(const BYTE* r, std::size_t n) {
    if (n < 32) return false;
    const std::uint32_t handle = U32(r + 8);
    if (handle == 0 || handle >= m_handles) return false;
    const QImage image = Dib(r, n, U32(r + 16), U32(r + 20), U32(r + 24), U32(r + 28));
    m_objects[handle] =
        SEmfObject{SEmfObject::kBrush, {}, image.isNull() ? QBrush(Qt::black) : QBrush(image), {}};
    if (image.isNull()) ++m_skipped;
    return true;
}

// Several text records in one: bounds, graphics mode, two scales, the
// count, then the text records of 40 bytes each.
bool CEmfPlayer::PolyText(bool wide, const BYTE* p, std::size_t n) {
    if (n < 32) return false;
    const std::size_t count = U32(p + 28);
    if (count > (n - 32) / 40) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!TextAt(wide, p, n, 32 + 40 * i)) return false;
    return true;
}

// Gradients: bounds, the vertex count, the count of rectangles or
// triangles, the mode (0 rectangles shaded across, 1 down, 2 triangles),
// the vertices (a point and four 16-bit channels), then two vertex indices a
// rectangle (its corners) or three a triangle. An index past the vertices
// passes its shape over.
bool CEmfPlayer::GradientFill(const BYTE* p, std::size_t n) {
    if (n < 28) return false;
    const std::size_t vertices = U32(p + 16), shapes = U32(p + 20);
    const std::uint32_t mode = U32(p + 24);
    if (vertices > (n - 28) / 16) return false;
    const std::size_t at = 28 + vertices * 16, each = mode == 2 ? 12 : 8;
    if (shapes > (n - at) / each) return false;
    if (mode > 2) {
        ++m_skipped;
        return true;
    }
    auto point = [p](std::uint32_t v) { return QPointF(I32(p + 28 + v * 16), I32(p + 32 + v * 16)); };
    // Each channel's high byte.
    auto colour = [p](std::uint32_t v) {
        const BYTE* c = p + 36 + v * 16;
        return QColor(c[1], c[3], c[5]);
    };
    for (std::size_t i = 0; i < shapes && m_drawable; ++i) {
        const BYTE* g = p + at + i * each;
        const std::uint32_t a = U32(g), b = U32(g + 4), c = mode == 2 ? U32(g + 8) : 0;
        if (a >= vertices || b >= vertices || c >= vertices) {
            ++m_skipped;
            continue;
        }
        if (mode != 2) {
            const QPointF from = point(a), to = point(b);
            QLinearGradient shade(from, mode == 0 ? QPointF(to.x(), from.y()) : QPointF(from.x(), to.y()));
            shade.setColorAt(0, colour(a));
            shade.setColorAt(1, colour(b));
            QPainterPath box;
            box.addRect(QRectF(from, to).normalized());
            FillArea(box, QBrush(shade));
            continue;
        }
        // A triangle shaded from its corners' colours, pixel by pixel of the picture.
        const QTransform& t = m_painter.transform();
        const QPointF v[3] = {t.map(point(a)), t.map(point(b)), t.map(point(c))};
        const QColor k[3] = {colour(a), colour(b), colour(c)};
        const double area = (v[1].x() - v[0].x()) * (v[2].y() - v[0].y()) - (v[2].x() - v[0].x()) * (v[1].y() - v[0].y());
        const QRect box = QPolygonF({v[0], v[1], v[2]}).boundingRect().intersected(m_frame).toAlignedRect();
        // The box's pixels cleared, the shading of those inside (each row
        // only over the span the three edges leave it, a pixel either side
        // for rounding, each pixel still tested), the box laid over the
        // picture: measured, 2.5-3 ns a pixel of the box, two of the count.
        if (std::fabs(area) < 1e-9 || box.isEmpty() || !Spend(2.0 * box.width() * box.height())) continue;
        // One image of the largest box so far serves every shape: a new one
        // each time cost as much again in its pages.
        if (m_shade.width() < box.width() || m_shade.height() < box.height())
            m_shade = QImage(std::max(m_shade.width(), box.width()), std::max(m_shade.height(), box.height()),
                             QImage::Format_ARGB32_Premultiplied);
        if (m_shade.isNull()) continue;
        QImage& shaded = m_shade;
        for (int y = 0; y < box.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(shaded.scanLine(y)), box.width(), QRgb{0});
        const double channels[3][3] = {{double(k[0].red()), double(k[1].red()), double(k[2].red())},
                                       {double(k[0].green()), double(k[1].green()), double(k[2].green())},
                                       {double(k[0].blue()), double(k[1].blue()), double(k[2].blue())}};
        // A channel rounded (what rounds below zero is zero either way).
        auto channel = [](double value) { return std::clamp(static_cast<int>(value + 0.5), 0, 255); };
        for (int y = 0; y < box.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(shaded.scanLine(y));
            const double qy = box.y() + y + 0.5;
            // Each weight along the row: slope[j] * qx + at[j].
            double slope[3], at[3];
            double from = 0, to = box.width() - 1;
            for (int j = 0; j < 3; ++j) {
                const QPointF& e0 = v[(j + 1) % 3];
                const QPointF& e1 = v[(j + 2) % 3];
                slope[j] = -(e1.y() - e0.y()) / area;
                at[j] = ((e1.x() - e0.x()) * (qy - e0.y()) + e0.x() * (e1.y() - e0.y())) / area;
                // Where the weight is not below zero, as a pixel index along the row.
                if (slope[j] == 0) {
                    if (at[j] < -1e-9) from = 1, to = 0;
                    continue;
                }
                const double edge = -at[j] / slope[j] - box.x() - 0.5;
                if (slope[j] > 0) from = std::max(from, std::floor(edge) - 1);
                else to = std::min(to, std::ceil(edge) + 1);
            }
            // Each channel along the row likewise.
            double colourSlope[3], colourAt[3];
            for (int c = 0; c < 3; ++c) {
                colourSlope[c] = slope[0] * channels[c][0] + slope[1] * channels[c][1] + slope[2] * channels[c][2];
                colourAt[c] = at[0] * channels[c][0] + at[1] * channels[c][1] + at[2] * channels[c][2];
            }
            const int first = static_cast<int>(std::clamp(from, 0.0, double(box.width())));
            const int last = static_cast<int>(std::clamp(to, -1.0, double(box.width() - 1)));
            // Stepped along the row from its first pixel's values.
            const double qx = box.x() + first + 0.5;
            double w0 = slope[0] * qx + at[0], w1 = slope[1] * qx + at[1], w2 = slope[2] * qx + at[2];
            double red = colourSlope[0] * qx + colourAt[0], green = colourSlope[1] * qx + colourAt[1],
                   blue = colourSlope[2] * qx + colourAt[2];
            for (int x = first; x <= last; ++x) {
                if (w0 >= -1e-9 && w1 >= -1e-9 && w2 >= -1e-9) line[x] = qRgb(channel(red), channel(green), channel(blue));
                w0 += slope[0], w1 += slope[1], w2 += slope[2];
                red += colourSlope[0], green += colourSlope[1], blue += colourSlope[2];
            }
        }
        m_painter.save();
        m_painter.resetTransform();
        m_painter.drawImage(box.topLeft(), shaded, QRect(QPoint(0, 0), box.size()));
        m_painter.restore();
    }
    return true;
}

// A 32-bit bitmap whose pixels carry their own premultiplied opacity, read as
// it stands (the bmp reader drops the fourth byte). Null for any other
// bitmap, or past the bitmaps' bound.
QImage CEmfPlayer::Premultiplied32(const BYTE* r, std::size_t n, std::uint32_t offBmi, std::uint32_t cbBmi,
                                   std::uint32_t offBits, std::uint32_t cbBits) {
    if (offBmi > n || cbBmi > n - offBmi || offBits > n || cbBits > n - offBits || cbBmi < 40) return QImage();
    const BYTE* head = r + offBmi;
    const long long width = I32(head + 4), height = I32(head + 8);
    const long long rows = std::llabs(height);
    if ((head[14] | (head[15] << 8)) != 32 || U32(head + 16) != 0 || width <= 0 || rows == 0 ||
        !PictureSizeAllowed(width, rows, kMaxDrawnPicturePixels) || m_bitmapPixels + width * rows > kMaxEmfBitmapPixels ||
        static_cast<unsigned long long>(width) * 4 * static_cast<unsigned long long>(rows) > cbBits)
        return QImage();
    QImage image(static_cast<int>(width), static_cast<int>(rows), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    m_bitmapPixels += width * rows;
    for (long long y = 0; y < rows; ++y) {
        const BYTE* in = r + offBits + static_cast<std::size_t>(height > 0 ? rows - 1 - y : y) * width * 4;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (long long x = 0; x < width; ++x, in += 4)
            out[x] = qRgba(std::min(in[2], in[3]), std::min(in[1], in[3]), std::min(in[0], in[3]), in[3]);
    }
    return image;
}

// A blend: the block transfer's layout with the blend's operation, flags,
// constant opacity and format in place of the raster operation. Format 1:
// the bitmap's own opacity counts too.
bool CEmfPlayer::AlphaBlend(const BYTE* r, std::size_t n) {
    if (n < 108) return false;
    const QRectF dest(I32(r + 24), I32(r + 28), I32(r + 32), I32(r + 36));
    const std::uint32_t offBmi = U32(r + 84), cbBmi = U32(r + 88), offBits = U32(r + 92), cbBits = U32(r + 96);
    QImage image = r[43] & 1u ? Premultiplied32(r, n, offBmi, cbBmi, offBits, cbBits) : QImage();
    if (image.isNull()) image = Dib(r, n, offBmi, cbBmi, offBits, cbBits);
    if (image.isNull()) return false;
    m_painter.setOpacity(r[42] / 255.0);
    DrawBitmap(dest, image, QRectF(I32(r + 44), I32(r + 48), I32(r + 100), I32(r + 104)), 0x00CC0020u);
    m_painter.setOpacity(1.0);
    return true;
}

// The same layout with a colour in place of the operation: the bitmap's
// pixels of that colour leave the picture as it was.
bool CEmfPlayer::TransparentBlit(const BYTE* r, std::size_t n) {
    if (n < 108) return false;
    const QRectF dest(I32(r + 24), I32(r + 28), I32(r + 32), I32(r + 36));
    const QRgb clear = ColourRef(U32(r + 40)).rgb() & 0xFFFFFFu;
    QImage image = Dib(r, n, U32(r + 84), U32(r + 88), U32(r + 92), U32(r + 96));
    if (image.isNull()) return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == clear) line[x] = 0;
    }
    DrawBitmap(dest, image, QRectF(I32(r + 44), I32(r + 48), I32(r + 100), I32(r + 104)), 0x00CC0020u);
    return true;
}

// The bitmap with the pixels whose mask bit is clear (the mask laid with its
// origin on the source's) made the colour that leaves the picture as it is
// under the operation drawing it: none for a copy. Masks are black and
// white, a set bit white; the bits are read by their colour, as the bmp
// reader orders a two-colour palette its own way.
QImage Masked(const QImage& source, QPoint sourceOrigin, const QImage& mask, QPoint maskOrigin, QRgb keep) {
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const long long my = static_cast<long long>(maskOrigin.y()) + y - sourceOrigin.y();
        for (int x = 0; x < out.width(); ++x) {
            const long long mx = static_cast<long long>(maskOrigin.x()) + x - sourceOrigin.x();
            const bool on = mx >= 0 && my >= 0 && mx < mask.width() && my < mask.height() &&
                            (mask.pixel(static_cast<int>(mx), static_cast<int>(my)) & 0xFFFFFFu) != 0;
            if (!on) line[x] = keep;
        }
    }
    return out;
}

// A masked transfer: the block transfer's fields, then the mask's origin,
// usage and bitmap. Where the mask is set the foreground operation (the low
// three bytes) paints, elsewhere the background one (the high byte); the
// ground kept there, or the same operation as the foreground, is painted
// here, with copy, and, or and exclusive or in front.
bool CEmfPlayer::MaskBlit(const BYTE* r, std::size_t n) {
    if (n < 128) return false;
    const QRectF dest(I32(r + 24), I32(r + 28), I32(r + 32), I32(r + 36));
    const std::uint32_t rop = U32(r + 40), fore = rop & 0x00FFFFFFu, foreCode = (rop >> 16) & 0xFFu, back = rop >> 24;
    const QPoint origin(I32(r + 44), I32(r + 48));
    QRgb keep = 0;
    if (foreCode == 0x88) keep = 0xFFFFFFFFu;
    else if (foreCode == 0xEE || foreCode == 0x66) keep = 0xFF000000u;
    else if (foreCode != 0xCC) return false;
    if (back != foreCode && back != 0xAA) return false;
    const QImage image = Dib(r, n, U32(r + 84), U32(r + 88), U32(r + 92), U32(r + 96));
    if (image.isNull()) return false;
    const QRectF source(origin, dest.size());
    if (back == foreCode || U32(r + 116) == 0) {
        DrawBitmap(dest, image, source, fore);  // the mask changes nothing, or there is none
        return true;
    }
    const QImage mask = Dib(r, n, U32(r + 112), U32(r + 116), U32(r + 120), U32(r + 124));
    if (mask.isNull()) return false;
    DrawBitmap(dest, Masked(image, origin, mask, QPoint(I32(r + 100), I32(r + 104)), keep), source, fore);
    return true;
}

// A transfer onto a parallelogram: bounds, three points (where the source's
// top left, top right and bottom left go), the source's rectangle, its
// transform, background and usage, its bitmap, then an optional mask that
// keeps the picture where its bit is clear.
bool CEmfPlayer::ParallelogramBlit(const BYTE* r, std::size_t n) {
    if (n < 140) return false;
    const QPointF a(I32(r + 24), I32(r + 28)), b(I32(r + 32), I32(r + 36)), c(I32(r + 40), I32(r + 44));
    const QRectF source(I32(r + 48), I32(r + 52), I32(r + 56), I32(r + 60));
    QImage image = Dib(r, n, U32(r + 96), U32(r + 100), U32(r + 104), U32(r + 108));
    if (image.isNull() || source.width() == 0 || source.height() == 0) return false;
    if (U32(r + 128) != 0) {
        const QImage mask = Dib(r, n, U32(r + 124), U32(r + 128), U32(r + 132), U32(r + 136));
        if (mask.isNull()) return false;
        image = Masked(image, source.topLeft().toPoint(), mask, QPoint(I32(r + 112), I32(r + 116)), 0);
    }
    const QTransform onto((b.x() - a.x()) / source.width(), (b.y() - a.y()) / source.width(),
                          (c.x() - a.x()) / source.height(), (c.y() - a.y()) / source.height(), 0, 0);
    const QTransform all = QTransform::fromTranslate(-source.x(), -source.y()) * onto *
                           QTransform::fromTranslate(a.x(), a.y()) * m_painter.transform();
    if (!m_drawable || !SaneTransform(all) || !Spend(Covered(all.mapRect(source)))) return true;
    m_painter.save();
    m_painter.setTransform(all);
    m_painter.drawImage(source.topLeft(), image, source);
    m_painter.restore();
    return true;
}

// Bits set in bands: the header gives the whole bitmap, the bits so many of
// its lines from a first one (counted from the bottom of a bottom-up bitmap,
// from the top of a top-down one). The part of the source in the band is
// drawn where it falls; the header and bounds are checked by SetDibits.
bool CEmfPlayer::SetDibitsBand(const BYTE* r, std::size_t n) {
    const std::uint32_t offBmi = U32(r + 48), cbBmi = U32(r + 52), offBits = U32(r + 56), cbBits = U32(r + 60);
    const std::int32_t height = I32(r + offBmi + 8);
    const long long lines = std::llabs(static_cast<long long>(height)), first = U32(r + 68), count = U32(r + 72);
    if (offBits > n || cbBits > n - offBits || count == 0 || first >= lines || count > lines - first) return false;
    // The band as a bitmap of its own: the header with the band's height.
    std::vector<BYTE> band(r + offBmi, r + offBmi + cbBmi);
    band.insert(band.end(), r + offBits, r + offBits + cbBits);
    const std::uint32_t bandHeight = static_cast<std::uint32_t>(height > 0 ? count : -count);
    for (int i = 0; i < 4; ++i) band[8 + i] = static_cast<BYTE>(bandHeight >> (8 * i));
    if (U32(band.data() + 16) == 0) std::fill(band.begin() + 20, band.begin() + 24, BYTE{0});  // its old image size
    const QImage image = Dib(band.data(), band.size(), 0, cbBmi, cbBmi, cbBits);
    if (image.isNull()) return false;
    const double xDest = I32(r + 24), yDest = I32(r + 28), xSrc = I32(r + 32), ySrc = I32(r + 36);
    const double cx = I32(r + 40), cy = I32(r + 44);
    // Rows of the whole bitmap from its top: the band's and the source's.
    const double bandTop = static_cast<double>(height > 0 ? lines - first - count : first);
    const double sourceTop = height > 0 ? static_cast<double>(lines) - ySrc - cy : ySrc;
    const double top = std::max(sourceTop, bandTop), bottom = std::min(sourceTop + cy, bandTop + count);
    if (bottom <= top) return true;  // a band outside the source's part
    DrawBitmap(QRectF(xDest, yDest + (top - sourceTop), cx, bottom - top), image,
               QRectF(xSrc, top - bandTop, cx, bottom - top), 0x00CC0020u);
    return true;
}

// The brush over the pixels of the box marked inside, under no transform
// (painted on the gradients' image, which is made no smaller than the box).
void CEmfPlayer::PaintPixels(const QRect& box, const std::vector<std::uint8_t>& inside, const QBrush& brush) {
    if (m_shade.width() < box.width() || m_shade.height() < box.height())
        m_shade = QImage(std::max(m_shade.width(), box.width()), std::max(m_shade.height(), box.height()),
                         QImage::Format_ARGB32_Premultiplied);
    if (m_shade.isNull()) return;
    {
        QPainter painter(&m_shade);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.translate(-box.topLeft());
        painter.fillRect(box, brush);
    }
    for (int y = 0; y < box.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_shade.scanLine(y));
        const std::uint8_t* in = inside.data() + static_cast<std::size_t>(y) * box.width();
        for (int x = 0; x < box.width(); ++x)
            if (!in[x]) line[x] = 0;
    }
    m_painter.save();
    m_painter.resetTransform();
    m_painter.drawImage(box.topLeft(), m_shade, QRect(QPoint(0, 0), box.size()));
    m_painter.restore();
}

// A flood fill from a point with the brush: the start point, a colour, and
// the kind (0: up to a border of that colour, 1: over the area of that
// colour), spreading to the four neighbours of each pixel. The pixels it
// reaches are counted run by run before the run is taken (its own tests and
// those of the rows beside it, two of the count a pixel), its box before it
// is painted (two a pixel): a flood that would pass the bound stops there.
bool CEmfPlayer::FloodFill(const BYTE* p, std::size_t n) {
    if (n < 16) return false;
    if (!m_drawable || !m_image || m_state.brush.style() == Qt::NoBrush) return true;
    const QPointF start = m_painter.transform().map(QPointF(I32(p), I32(p + 4)));
    const int width = m_image->width(), height = m_image->height();
    if (!(start.x() >= 0 && start.y() >= 0 && start.x() < width && start.y() < height)) return true;
    const QRgb colour = ColourRef(U32(p + 8)).rgb() & 0xFFFFFFu;
    const bool surface = U32(p + 12) == 1;
    // The picture's rows as painted so far, read in place.
    std::vector<const QRgb*> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = reinterpret_cast<const QRgb*>(m_image->constScanLine(y));
    auto fills = [&](int x, int y) { return ((rows[static_cast<std::size_t>(y)][x] & 0xFFFFFFu) == colour) == surface; };
    std::vector<std::uint8_t>& inside = m_flooded;
    inside.resize(static_cast<std::size_t>(width) * height, 0);
    auto taken = [&](int x, int y) { return inside[static_cast<std::size_t>(y) * width + x] != 0; };
    std::vector<QPoint> seeds = {QPoint(static_cast<int>(start.x()), static_cast<int>(start.y()))};
    QRect box;
    bool within = true;
    while (!seeds.empty() && within) {
        const QPoint s = seeds.back();
        seeds.pop_back();
        if (taken(s.x(), s.y()) || !fills(s.x(), s.y())) continue;
        // The run of the seed's row, then seeds above and below it.
        int left = s.x(), right = s.x();
        while (left > 0 && !taken(left - 1, s.y()) && fills(left - 1, s.y())) --left;
        while (right + 1 < width && !taken(right + 1, s.y()) && fills(right + 1, s.y())) ++right;
        if (!(within = Spend(2.0 * (right - left + 1)))) break;
        std::fill_n(inside.begin() + static_cast<std::ptrdiff_t>(s.y()) * width + left, right - left + 1, 1);
        box |= QRect(left, s.y(), right - left + 1, 1);
        for (int y : {s.y() - 1, s.y() + 1})
            if (y >= 0 && y < height)
                for (int x = left; x <= right; ++x)
                    if (!taken(x, y) && fills(x, y) && (x == left || !fills(x - 1, y))) seeds.emplace_back(x, y);
    }
    if (box.isEmpty()) return true;
    const bool paint = within && Spend(2.0 * box.width() * box.height());
    std::vector<std::uint8_t> part(paint ? static_cast<std::size_t>(box.width()) * box.height() : 0);
    for (int y = 0; y < box.height(); ++y) {
        const auto row = inside.begin() + static_cast<std::ptrdiff_t>(box.y() + y) * width + box.x();
        if (paint) std::copy_n(row, box.width(), part.begin() + static_cast<std::ptrdiff_t>(y) * box.width());
        std::fill_n(row, box.width(), std::uint8_t{0});
    }
    if (paint) PaintPixels(box, part, m_state.brush);
    return true;
}

// The union of the rectangles as Qt's regions keep it, built band by band
// between the rectangles' edges (sorted, each once): each band the
// rectangles crossing it merged where they meet, and a band that repeats
// the one above it joined to it. Adding the rectangles one by one costs
// the region so far each time.
QRegion BandedRegion(const std::vector<QRect>& boxes, const std::vector<int>& edges) {
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> spans, above;  // [left, right) of this band and of the one above
    std::size_t aboveAt = 0;                        // where the band above starts in rects
    int aboveBottom = 0;
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        const int top = edges[b], bottom = edges[b + 1];
        spans.clear();
        for (const QRect& box : boxes)
            if (box.top() <= top && box.bottom() + 1 >= bottom) spans.emplace_back(box.left(), box.right() + 1);
        std::sort(spans.begin(), spans.end());
        std::size_t merged = 0;
        for (const auto& span : spans) {
            if (merged > 0 && span.first <= spans[merged - 1].second)
                spans[merged - 1].second = std::max(spans[merged - 1].second, span.second);
            else
                spans[merged++] = span;
        }
        spans.resize(merged);
        if (spans.empty()) continue;
        if (aboveBottom == top && spans == above && aboveAt < rects.size()) {
            for (std::size_t i = aboveAt; i < rects.size(); ++i) rects[i].setBottom(bottom - 1);
        } else {
            aboveAt = rects.size();
            for (const auto& [left, right] : spans) rects.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
            above = spans;
        }
        aboveBottom = bottom;
    }
    QRegion region;
    if (!rects.empty()) region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

// Framed and inverted regions: bounds, the data's size, for a frame the
// brush and the frame's width and height, then the data. The frame is the
// region less what stays of it moved by the width each way across and by
// the height up and down; an inverted region turns its pixels over.
bool CEmfPlayer::FrameOrInvertRegion(std::uint32_t type, const BYTE* p, std::size_t n) {
    const std::size_t at = type == EMR_FRAMERGN ? 32 : 20;
    if (n < at) return false;
    const std::uint32_t bytes = U32(p + 16);
    bool tooMany = false;
    QPainterPath region;
    if (bytes > n - at || !RegionPath(p + at, bytes, &region, &tooMany)) return false;
    if (tooMany) {
        ++m_skipped;
        return true;
    }
    if (type == EMR_INVERTRGN) {
        const SMixMode invert(m_painter, 6);
        FillArea(region, QBrush(Qt::black));
        return true;
    }
    QBrush brush;
    if (!BrushOfHandle(U32(p + 20), &brush)) {
        ++m_skipped;
        return true;
    }
    // Integer rectangles, kept well inside the int range so that moving them cannot overflow.
    constexpr double kFar = 1 << 28;
    const int across = static_cast<int>(std::min<long long>(std::llabs(static_cast<long long>(I32(p + 24))), 1 << 20));
    const int down = static_cast<int>(std::min<long long>(std::llabs(static_cast<long long>(I32(p + 28))), 1 << 20));
    std::vector<QRect> boxes;
    for (const QPolygonF& rect : region.toSubpathPolygons()) {
        const QRectF box = rect.boundingRect().intersected(QRectF(-kFar, -kFar, 2 * kFar, 2 * kFar));
        if (!box.isEmpty()) boxes.push_back(box.toRect());
    }
    // The region's own rectangles number up to the bands between the
    // rectangles' edges times the rectangles crossing each (a staircase of
    // a thousand thin bars holds half a million): the frame's region
    // operations cost them, counted before they are made (measured, about
    // 180 ns a rectangle).
    std::vector<int> edges;
    for (const QRect& box : boxes) edges.push_back(box.top()), edges.push_back(box.bottom() + 1);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    double banded = 0;
    for (std::size_t b = 0; b + 1 < edges.size(); ++b)
        for (const QRect& box : boxes) banded += box.top() <= edges[b] && box.bottom() + 1 >= edges[b + 1];
    if (!Spend(128.0 * banded)) return true;
    const QRegion whole = BandedRegion(boxes, edges);
    const QRegion kept = whole & whole.translated(across, 0) & whole.translated(-across, 0) &
                         whole.translated(0, down) & whole.translated(0, -down);
    // Filled rectangle by rectangle: each what it covers and a little (a
    // path of them all would cost its scan over again).
    if (!m_drawable || brush.style() == Qt::NoBrush) return true;
    const QRegion frame = whole - kept;
    const QTransform& t = m_painter.transform();
    double cost = 0;
    for (const QRect& rect : frame) cost += 16 + Covered(t.mapRect(QRectF(rect)));
    if (!Spend(cost)) return true;
    for (const QRect& rect : frame) m_painter.fillRect(QRectF(rect), brush);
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
        // The stock fonts: OEM, two ANSI ones, then those of the system's own set.
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
        case 17:
            m_state.font = QFont();
            m_state.charset = (handle & 0x7FFFFFFFu) == 10 ? 255 : (handle & 0x7FFFFFFFu) <= 12 ? 0 : 1;
            break;
        default: break;
        }
        return;
    }
    const auto it = m_objects.find(handle);
    if (it == m_objects.end()) return;
    const SEmfObject& o = it->second;
    if (o.kind == SEmfObject::kPen) m_state.pen = o.pen;
    else if (o.kind == SEmfObject::kBrush) m_state.brush = o.brush;
    else m_state.font = o.font, m_state.charset = o.charset;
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
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
        // Each extent times its numerator over its denominator; a zero denominator leaves it.
        if (n < 16) return false;
        const double xNum = I32(p), xDenom = I32(p + 4), yNum = I32(p + 8), yDenom = I32(p + 12);
        if (xDenom == 0 || yDenom == 0) return true;
        QSizeF& ext = type == EMR_SCALEVIEWPORTEXTEX ? m_state.viewportExt : m_state.windowExt;
        ext = QSizeF(ext.width() * xNum / xDenom, ext.height() * yNum / yDenom);
        Apply();
        return true;
    }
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
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETMITERLIMIT:
    case EMR_SETMAPPERFLAGS:
    case EMR_SETCOLORADJUSTMENT:
    case EMR_SETMETARGN:
    case EMR_SELECTPALETTE:
    case EMR_CREATEPALETTE:
    case EMR_SETPALETTEENTRIES:
    case EMR_REALIZEPALETTE:
    case EMR_SETICMMODE:
    case EMR_SETLAYOUT:
    case EMR_GDICOMMENT: return true;  // no effect on how the picture looks here
    case EMR_MOVETOEX:
        if (n < 8) return false;
        m_state.current = point(0);
        return true;
    case EMR_LINETO: {
        if (n < 8) return false;
        QPainterPath line(m_state.current);
        line.lineTo(point(0));
        Shape(line, false, true);
        m_state.current = point(0);
        return true;
    }
    case EMR_SETPIXELV: {
        // One pixel of the picture, whatever the transforms' scale.
        if (n < 12 || !m_drawable || !Spend(1)) return n >= 12;
        const QPointF at = m_painter.transform().map(point(0));
        m_painter.save();
        m_painter.resetTransform();
        m_painter.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), ColourRef(U32(p + 8)));
        m_painter.restore();
        return true;
    }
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
        ApplyClip();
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
        m_objects[U32(p)] = SEmfObject{SEmfObject::kFont, {}, {}, font, p[27]};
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
        QPainterPath shape;
        if (type == EMR_ELLIPSE) shape.addEllipse(box);
        else if (type == EMR_RECTANGLE) shape.addRect(box);
        else shape.addRoundedRect(box, std::abs(I32(p + 16)) / 2.0, std::abs(I32(p + 20)) / 2.0);
        Shape(shape, true);
        return true;
    }
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
    case EMR_ARCTO: return ArcRecord(type, p, n);
    case EMR_ANGLEARC: return AngleArc(p, n);
    case EMR_POLYDRAW:
    case EMR_POLYDRAW16: return PolyDraw(p, n, type == EMR_POLYDRAW16);
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: return Text(type == EMR_EXTTEXTOUTW, p, n);
    case EMR_SMALLTEXTOUT: return SmallText(p, n);
    case EMR_BEGINPATH:
    case EMR_ENDPATH:
    case EMR_CLOSEFIGURE:
    case EMR_FILLPATH:
    case EMR_STROKEANDFILLPATH:
    case EMR_STROKEPATH:
    case EMR_FLATTENPATH:
    case EMR_WIDENPATH:
    case EMR_SELECTCLIPPATH:
    case EMR_ABORTPATH: return PathRecord(type, p, n);
    case EMR_EXCLUDECLIPRECT:
    case EMR_INTERSECTCLIPRECT: return ClipRect(type == EMR_EXCLUDECLIPRECT, p, n);
    case EMR_OFFSETCLIPRGN: {
        // The clip moved by a distance in the page's units; no clip stays none.
        if (n < 8) return false;
        if (!m_drawable || !m_state.clipped) return true;
        const QTransform& t = m_painter.transform();
        const QPointF by = t.map(point(0)) - t.map(QPointF(0, 0));
        if (!std::isfinite(by.x()) || !std::isfinite(by.y())) return true;
        m_state.clip.translate(by);
        ApplyClip();
        return true;
    }
    case EMR_FILLRGN:
    case EMR_PAINTRGN:
    case EMR_EXTSELECTCLIPRGN: return Regions(type, p, n);
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: return DibBrush(p - 8, n + 8);
    // A bitmap that does not decode, or a transfer not painted here, is
    // passed over like an unknown record.
    case EMR_STRETCHDIBITS:
        if (!StretchDib(p - 8, n + 8)) ++m_skipped;
        return true;
    case EMR_SETDIBITSTODEVICE:
        if (!SetDibits(p - 8, n + 8)) ++m_skipped;
        return true;
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
        if (!Blit(type, p - 8, n + 8)) ++m_skipped;
        return true;
    case EMR_SETROP2:
    case EMR_SETARCDIRECTION:
        if (n < 4) return false;
        if (type == EMR_SETROP2) m_state.mix = U32(p);
        else m_state.clockwise = U32(p) == 2;
        return true;
    case EMR_SETTEXTJUSTIFICATION:
        if (n < 8) return false;
        m_state.breakExtra = I32(p);
        m_state.breakCount = I32(p + 4);
        return true;
    case EMR_POLYTEXTOUTA:
    case EMR_POLYTEXTOUTW: return PolyText(type == EMR_POLYTEXTOUTW, p, n);
    case EMR_GRADIENTFILL: return GradientFill(p, n);
    case EMR_EXTFLOODFILL: return FloodFill(p, n);
    case EMR_FRAMERGN:
    case EMR_INVERTRGN: return FrameOrInvertRegion(type, p, n);
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT:
    case EMR_MASKBLT:
    case EMR_PLGBLT: {
        const bool drawn = type == EMR_ALPHABLEND       ? AlphaBlend(p - 8, n + 8)
                           : type == EMR_TRANSPARENTBLT ? TransparentBlit(p - 8, n + 8)
                           : type == EMR_MASKBLT        ? MaskBlit(p - 8, n + 8)
                                                        : ParallelogramBlit(p - 8, n + 8);
        if (!drawn) ++m_skipped;
        return true;
    }
    default: ++m_skipped; return true;
    }
}

}  // namespace

bool IsEmfData(const BYTE* data, std::size_t size) {
    return size >= kEmfHeaderBytes && U32(data) == EMR_HEADER && U32(data + 40) == kEmfSignature;
}

PictureRead CEmfPlayer::Begin(long long left, long long top, long long width, long long height,
                              std::uint32_t handles) {
    if (const PictureRead allowed = CheckPictureSize(width, height, kMaxDrawnPicturePixels);
        allowed != PictureRead::kRead)
        return allowed;
    m_handles = handles;
    m_picture = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (m_picture.isNull()) return PictureRead::kTooLarge;
    m_picture.fill(Qt::white);
    m_painter.begin(&m_picture);
    m_image = &m_picture;
    m_toPicture = QTransform::fromTranslate(static_cast<double>(-left), static_cast<double>(-top));
    m_frame = QRectF(0, 0, static_cast<double>(width), static_cast<double>(height));
    Apply();
    return PictureRead::kRead;
}

PictureRead CEmfPlayer::End(bool whole, CPixelImage* out, int* skipped, long long* work) {
    if (m_painter.isActive()) m_painter.end();
    *work = static_cast<long long>(std::min(m_spent.work, 9e18));
    *skipped = m_skipped;
    if (!whole) return PictureRead::kDamaged;
    if (m_spent.over) return PictureRead::kTooMuchDrawing;
    const QImage& image = m_picture;
    CPixelImage pixels(image.width(), image.height());
    COLORREF* bits = pixels.Bits();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            bits[static_cast<std::size_t>(y) * image.width() + x] = RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    *out = std::move(pixels);
    return PictureRead::kRead;
}

struct CEmfRecordPlayer::SImpl {
    CEmfPlayer player;
};

CEmfRecordPlayer::CEmfRecordPlayer() : m_impl(std::make_unique<SImpl>()) {}
CEmfRecordPlayer::~CEmfRecordPlayer() = default;

PictureRead CEmfRecordPlayer::Begin(long long left, long long top, long long width, long long height,
                                    std::uint32_t handles) {
    return m_impl->player.Begin(left, top, width, height, handles);
}

bool CEmfRecordPlayer::Play(const BYTE* record, std::size_t size) {
    if (size < 8) return false;
    const std::uint32_t type = U32(record);
    return type != EMR_HEADER && m_impl->player.Record(type, record + 8, size - 8);
}

bool CEmfRecordPlayer::Over() const { return m_impl->player.Over(); }
void CEmfRecordPlayer::Skip() { m_impl->player.Skip(); }
QPointF CEmfRecordPlayer::WindowOrigin() const { return m_impl->player.WindowOrigin(); }
bool CEmfRecordPlayer::ToPicture(QTransform* transform) const { return m_impl->player.ToPicture(transform); }

PictureRead CEmfRecordPlayer::End(bool whole, CPixelImage* out, int* skipped, long long* work) {
    return m_impl->player.End(whole, out, skipped, work);
}

PictureRead PlayEmf(const BYTE* data, std::size_t size, CPixelImage* out, int* skipped, long long* work) {
    *work = 0;
    if (!IsEmfData(data, size)) return PictureRead::kDamaged;
    const std::uint32_t headerSize = U32(data + 4);
    if (headerSize < kEmfHeaderBytes || headerSize > size || headerSize % 4) return PictureRead::kDamaged;
    // The bounds are inclusive device pixels.
    const long long left = I32(data + 8), top = I32(data + 12), right = I32(data + 16), bottom = I32(data + 20);
    CEmfRecordPlayer player;
    if (const PictureRead begun = player.Begin(left, top, right - left + 1, bottom - top + 1,
                                               std::uint32_t{data[56]} | (std::uint32_t{data[57]} << 8));
        begun != PictureRead::kRead)
        return begun;
    bool ended = false, whole = true;
    for (std::size_t at = headerSize; !ended && !player.Over();) {
        if (size - at < 8) {
            whole = false;  // cut before its end-of-file record
            break;
        }
        const std::uint32_t type = U32(data + at), recordSize = U32(data + at + 4);
        if (recordSize < 8 || recordSize % 4 || recordSize > size - at) {
            whole = false;
            break;
        }
        if (type == EMR_EOF) {
            ended = true;
        } else if (!player.Play(data + at, recordSize)) {
            whole = false;  // a second header, or a record too short for its own counts
            break;
        }
        at += recordSize;
    }
    return player.End(whole, out, skipped, work);
}
