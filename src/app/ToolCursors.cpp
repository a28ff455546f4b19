// The tools' cursor pictures.
#include "app/ToolCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>

namespace {
constexpr int kSide = 32;
constexpr int kHot = 8;  // the cross's centre, top left so the picture sits beside it

// The copy mark of a tool's copying mode: a small plus about the centre.
void DrawCopyPlus(QPainter& p, QPointF c) {
    p.drawLine(c - QPointF(2, 0), c + QPointF(2, 0));
    p.drawLine(c - QPointF(0, 2), c + QPointF(0, 2));
}

// The glyph beside the cross, in the lower right quarter.
void DrawGlyph(QPainter& p, int id) {
    switch (id) {
    case 581: p.drawRect(QRectF(15, 17, 14, 10)); break;  // rectangle
    case 584: p.drawEllipse(QPointF(22, 22), 5, 5); p.drawPoint(QPointF(22, 22)); break;  // point
    case 585: {  // a piece moved: four arrows
        p.drawLine(QPointF(22, 14), QPointF(22, 30));
        p.drawLine(QPointF(14, 22), QPointF(30, 22));
        for (QPointF tip : {QPointF(22, 14), QPointF(22, 30), QPointF(14, 22), QPointF(30, 22)}) {
            const QPointF d = (QPointF(22, 22) - tip) / 4.0;
            p.drawLine(tip, tip + d + QPointF(d.y(), d.x()));
            p.drawLine(tip, tip + d - QPointF(d.y(), d.x()));
        }
        break;
    }
    case 586: {  // a smooth curve
        QPainterPath path(QPointF(15, 28));
        path.cubicTo(QPointF(18, 12), QPointF(26, 32), QPointF(29, 16));
        p.drawPath(path);
        break;
    }
    case 587: p.drawPolyline(QPolygonF({{15, 28}, {19, 16}, {23, 28}, {27, 16}})); break;  // corners
    case 588: p.drawPolygon(QPolygonF({{16, 24}, {24, 16}, {30, 22}, {22, 30}})); break;  // eraser
    case 597:
    case 715: {  // seam allowance: an edge and its cut line beside it; the second kind marks a corner
        p.drawLine(QPointF(14, 18), QPointF(30, 18));
        p.setPen(QPen(p.pen().color(), p.pen().widthF(), Qt::DashLine));
        p.drawLine(QPointF(14, 24), QPointF(30, 24));
        p.setPen(QPen(p.pen().color(), p.pen().widthF(), Qt::SolidLine));
        if (id == 715) p.drawPolyline(QPolygonF({{26, 14}, {30, 18}, {26, 22}}));
        break;
    }
    case 603:
    case 606: {  // scissors: two rings and crossed blades; completion adds a plus
        p.drawEllipse(QPointF(17, 27), 2.5, 2.5);
        p.drawEllipse(QPointF(25, 27), 2.5, 2.5);
        p.drawLine(QPointF(18, 25), QPointF(26, 13));
        p.drawLine(QPointF(24, 25), QPointF(16, 13));
        if (id == 606) {
            p.drawLine(QPointF(27, 19), QPointF(31, 19));
            p.drawLine(QPointF(29, 17), QPointF(29, 21));
        }
        break;
    }
    case 616: p.drawEllipse(QPointF(20, 20), 5, 5); p.drawLine(QPointF(24, 24), QPointF(30, 30)); break;  // lens
    case 624: {  // ruler
        p.drawRect(QRectF(14, 20, 16, 6));
        for (int x = 16; x < 30; x += 3) p.drawLine(QPointF(x, 20), QPointF(x, 23));
        break;
    }
    case 625:
    case 996: {  // pen nib; the grading pen carries a tick
        p.drawPolygon(QPolygonF({{15, 15}, {27, 23}, {29, 29}, {23, 27}}));
        if (id == 996) p.drawPolyline(QPolygonF({{16, 26}, {18, 29}, {22, 24}}));
        break;
    }
    case 644:  // snipping: a line broken at a gap, with a tick at each cut end
        p.drawLine(QPointF(14, 22), QPointF(20, 22));
        p.drawLine(QPointF(24, 22), QPointF(30, 22));
        p.drawLine(QPointF(20, 19), QPointF(20, 25));
        p.drawLine(QPointF(24, 19), QPointF(24, 25));
        break;
    case 645: {  // line adjust: a curve drawn out to a longer one, its end arrowed
        QPainterPath path(QPointF(14, 29));
        path.quadTo(QPointF(18, 16), QPointF(25, 19));
        p.drawPath(path);
        p.drawLine(QPointF(25, 19), QPointF(31, 19));
        p.drawPolyline(QPolygonF({{28, 16}, {31, 19}, {28, 22}}));
        break;
    }
    case 778:  // a line's end moved: the line from its fixed end, the end ringed and swung
        p.drawLine(QPointF(14, 30), QPointF(27, 18));
        p.drawEllipse(QPointF(27, 18), 2, 2);
        p.drawArc(QRectF(17, 14, 16, 16), 10 * 16, 70 * 16);
        break;
    case 671:  // distance point: a reference line, a point above it and the distance between them
        p.drawLine(QPointF(13, 30), QPointF(31, 24));
        p.drawEllipse(QPointF(20, 15), 2, 2);
        p.drawLine(QPointF(20, 17), QPointF(22, 27));
        break;
    case 663: {  // re-smoothing: a jagged run under the smooth curve through its key points
        p.drawPolyline(QPolygonF({{14, 29}, {18, 24}, {21, 28}, {25, 22}, {30, 27}}));
        QPainterPath path(QPointF(14, 25));
        path.quadTo(QPointF(22, 12), QPointF(30, 23));
        p.drawPath(path);
        break;
    }
    case 700: {  // compasses: two legs from a hinge
        p.drawEllipse(QPointF(22, 14), 2, 2);
        p.drawLine(QPointF(21, 16), QPointF(16, 30));
        p.drawLine(QPointF(23, 16), QPointF(28, 30));
        break;
    }
    case 727:  // angle line: two rays and the arc between them
        p.drawPolyline(QPolygonF({{30, 16}, {15, 29}, {30, 29}}));
        p.drawArc(QRectF(9, 23, 12, 12), 0, 40 * 16);
        break;
    case 728: {  // tangent: a curve touched by a straight line
        QPainterPath path(QPointF(15, 30));
        path.quadTo(QPointF(22, 14), QPointF(29, 30));
        p.drawPath(path);
        p.drawLine(QPointF(14, 22), QPointF(30, 22));
        break;
    }
    case 729:
    case 734: {  // dividers: two legs, with arcs stepping along the line or dots on it
        p.drawPolyline(QPolygonF({{16, 30}, {22, 14}, {28, 30}}));
        if (id == 729) {
            p.drawArc(QRectF(12, 24, 8, 8), 0, 180 * 16);
            p.drawArc(QRectF(20, 24, 8, 8), 0, 180 * 16);
        } else {
            for (qreal x : {14.0, 22.0, 30.0}) p.drawEllipse(QPointF(x, 30), 1, 1);
        }
        break;
    }
    case 847: {  // a point set into a line
        p.drawLine(QPointF(13, 27), QPointF(31, 19));
        p.drawEllipse(QPointF(22, 23), 2.5, 2.5);
        break;
    }
    case 928: p.drawEllipse(QPointF(22, 23), 8, 5); break;  // ellipse
    case 751: {  // a protractor: a half disc with its centre mark
        p.drawArc(QRectF(13, 17, 18, 18), 0, 180 * 16);
        p.drawLine(QPointF(13, 26), QPointF(31, 26));
        p.drawLine(QPointF(22, 26), QPointF(27, 20));
        break;
    }
    case 730: {  // the same distance both ways from a point
        p.drawLine(QPointF(13, 24), QPointF(31, 24));
        p.drawEllipse(QPointF(22, 24), 1.5, 1.5);
        p.drawPolyline(QPolygonF({{16, 21}, {13, 24}, {16, 27}}));
        p.drawPolyline(QPolygonF({{28, 21}, {31, 24}, {28, 27}}));
        break;
    }
    case 646:  // three-point arc: an arc through three dots
    case 829:  // three-point circle: a circle through three dots
        if (id == 646) p.drawArc(QRectF(14, 16, 16, 16), 0, 180 * 16);
        else p.drawEllipse(QPointF(22, 24), 8, 8);
        for (QPointF dot : {QPointF(14, 24), QPointF(22, 16), QPointF(30, 24)}) p.drawEllipse(dot, 1.2, 1.2);
        break;
    case 661:  // dart transfer: a dart's two legs and a curved arrow turning one to a new place
        p.drawPolyline(QPolygonF({{15, 30}, {20, 16}, {25, 30}}));
        p.drawArc(QRectF(18, 10, 12, 12), 0, 90 * 16);
        p.drawPolyline(QPolygonF({{30, 13}, {30, 16}, {27, 16}}));
        break;
    case 602:  // V-dart: an edge opened by a V
        p.drawPolyline(QPolygonF({{13, 16}, {18, 16}, {22, 30}, {26, 16}, {31, 16}}));
        break;
    case 737:  // darts and pleats spread into a curved edge: the arc opened by two slashes
        p.drawArc(QRectF(12, 14, 20, 16), 0, 180 * 16);
        p.drawLine(QPointF(18, 16), QPointF(19, 26));
        p.drawLine(QPointF(26, 16), QPointF(25, 26));
        break;
    case 998:  // laser template: a slot along a curved edge
        p.drawArc(QRectF(12, 16, 20, 16), 0, 180 * 16);
        p.drawArc(QRectF(15, 19, 14, 10), 0, 180 * 16);
        break;
    case 2790:  // closing a dart: an edge turned down onto the dart's other leg
        p.drawPolyline(QPolygonF({{12, 16}, {20, 16}, {22, 30}}));
        p.drawArc(QRectF(18, 12, 12, 12), 0, 90 * 16);
        p.drawLine(QPointF(22, 30), QPointF(32, 18));
        break;
    case 850:  // smoothing with darts closed: a closed dart's legs under one smooth edge
        p.drawPolyline(QPolygonF({{16, 30}, {22, 20}, {28, 30}}));
        p.drawArc(QRectF(12, 14, 20, 12), 0, 180 * 16);
        break;
    case 869:  // join pieces: two pieces meeting along an edge
    case 888:  // join pieces keeping the join line: the edge drawn across
        p.drawRect(QRectF(12, 16, 10, 14));
        p.drawRect(QRectF(22, 16, 10, 14));
        if (id == 888) p.drawLine(QPointF(22, 12), QPointF(22, 34));
        break;
    case 903:  // join along a seam: a piece bent onto another's curved edge
    case 904:  // the same keeping the join line: the seam drawn across
        p.drawArc(QRectF(14, 16, 16, 14), 90 * 16, 180 * 16);
        p.drawArc(QRectF(18, 16, 16, 14), 90 * 16, 180 * 16);
        p.drawLine(QPointF(22, 16), QPointF(26, 16));
        p.drawLine(QPointF(22, 30), QPointF(26, 30));
        if (id == 904) p.drawLine(QPointF(20, 12), QPointF(20, 34));
        break;
    case 604:  // divide a piece: a piece cut in two by a line across it
        p.drawRect(QRectF(12, 14, 20, 18));
        p.drawLine(QPointF(20, 12), QPointF(25, 34));
        break;
    case 938:  // fold out: a piece with a part mirrored out over a dashed stretch
        p.drawPolyline(QPolygonF({{22, 14}, {13, 18}, {13, 30}, {22, 32}}));
        p.drawPolyline(QPolygonF({{22, 18}, {29, 21}, {29, 27}, {22, 28}}));
        for (int y = 14; y < 32; y += 4) p.drawLine(QPointF(22, y), QPointF(22, y + 2));
        break;
    case 961:  // rotate a dart: a border corner turned open about the dart's tip
        p.drawPolyline(QPolygonF({{11, 30}, {22, 30}, {22, 14}}));
        p.drawPolyline(QPolygonF({{22, 14}, {27, 31}, {34, 29}}));
        p.drawArc(QRectF(16, 24, 12, 12), 0 * 16, 75 * 16);
        break;
    case 655:  // take in a dart: a line with a dart's two legs meeting below it
        p.drawLine(QPointF(11, 16), QPointF(19, 16));
        p.drawLine(QPointF(25, 16), QPointF(33, 16));
        p.drawPolyline(QPolygonF({{19, 16}, {22, 32}, {25, 16}}));
        break;
    case 867:  // linked symmetry: a half piece beside its dashed fold line
    case 868:  // unlinked symmetry: both halves drawn about the fold
        p.drawPolyline(QPolygonF({{22, 14}, {13, 18}, {13, 30}, {22, 32}}));
        if (id == 868) p.drawPolyline(QPolygonF({{22, 14}, {31, 18}, {31, 30}, {22, 32}}));
        for (int y = 12; y < 34; y += 4) p.drawLine(QPointF(22, y), QPointF(22, y + 2));
        break;
    case 884:  // flip left to right: a piece and its mirror image across an upright axis
        p.drawPolygon(QPolygonF({{21, 15}, {14, 19}, {14, 29}, {21, 29}}));
        p.drawPolygon(QPolygonF({{23, 15}, {30, 19}, {30, 29}, {23, 29}}));
        for (int y = 12; y < 32; y += 4) p.drawLine(QPointF(22, y), QPointF(22, y + 2));
        break;
    case 894:  // sleeve notches: an armhole's curve over a sleeve cap, one notch across both
        p.drawArc(QRectF(12, 14, 20, 16), 0, 180 * 16);
        p.drawArc(QRectF(12, 20, 20, 16), 0, 180 * 16);
        p.drawLine(QPointF(22, 11), QPointF(22, 23));
        break;
    case 605:  // inner contour: a loop of lines inside a piece's outline
        p.drawRect(QRectF(11, 14, 22, 18));
        p.drawPolygon(QPolygonF({{16, 19}, {27, 18}, {28, 27}, {17, 28}}));
        break;
    case 968:  // enlarge or reduce whole pieces: an outline inside its dashed offset
        p.drawRect(QRectF(16, 18, 10, 10));
        for (int x = 12; x < 30; x += 4) {
            p.drawLine(QPointF(x, 14), QPointF(x + 2, 14));
            p.drawLine(QPointF(x, 32), QPointF(x + 2, 32));
        }
        for (int y = 14; y < 32; y += 4) {
            p.drawLine(QPointF(12, y), QPointF(12, y + 2));
            p.drawLine(QPointF(30, y), QPointF(30, y + 2));
        }
        break;
    case 882:  // flip top to bottom: the same across a level axis
        p.drawPolygon(QPolygonF({{13, 21}, {17, 14}, {29, 14}, {29, 21}}));
        p.drawPolygon(QPolygonF({{13, 23}, {17, 30}, {29, 30}, {29, 23}}));
        for (int x = 11; x < 32; x += 4) p.drawLine(QPointF(x, 22), QPointF(x + 2, 22));
        break;
    case 636:  // align to edge: a line stopped at an upright edge
        p.drawLine(QPointF(26, 14), QPointF(26, 31));
        p.drawLine(QPointF(13, 22), QPointF(26, 22));
        p.drawPolyline(QPolygonF({{22, 19}, {25, 22}, {22, 25}}));
        break;
    case 731:  // arc by centre: a radius from the centre dot and the arc it sweeps
    case 826:  // circle by centre: the whole circle
        p.drawEllipse(QPointF(20, 26), 1.2, 1.2);
        p.drawLine(QPointF(20, 26), QPointF(30, 26));
        if (id == 731) p.drawArc(QRectF(10, 16, 20, 20), 0, 120 * 16);
        else p.drawEllipse(QPointF(20, 26), 10, 10);
        break;
    case 692:  // tangent to an arc: a circle touched by a straight line from a dot
        p.drawEllipse(QPointF(24, 24), 5, 5);
        p.drawLine(QPointF(13, 19), QPointF(30, 19));
        p.drawEllipse(QPointF(13, 19), 1.2, 1.2);
        break;
    case 905:
    case 906: {  // copy grading: a point with its grade arrow; the target a second point receiving it
        p.drawRect(QRectF(14, 24, 4, 4));
        p.drawLine(QPointF(16, 26), QPointF(24, 18));
        p.drawPolyline(QPolygonF({{20, 18}, {24, 18}, {24, 22}}));
        if (id == 906) p.drawRect(QRectF(26, 14, 4, 4));
        break;
    }
    case 964:
    case 965:  // corresponding length: a line and its end's move, across (X) or up (Y)
        p.drawLine(QPointF(14, 28), QPointF(24, 20));
        if (id == 964) p.drawPolyline(QPolygonF({{24, 20}, {31, 20}, {28, 17}}));
        else p.drawPolyline(QPolygonF({{24, 20}, {24, 13}, {21, 16}}));
        break;
    case 940:
    case 941:  // junction: a line meeting a target line, the kept axis marked
        p.drawLine(QPointF(28, 13), QPointF(28, 31));
        p.drawLine(QPointF(14, 22), QPointF(28, 22));
        if (id == 941) p.drawLine(QPointF(22, 26), QPointF(22, 30));
        else p.drawLine(QPointF(18, 18), QPointF(22, 18));
        break;
    case 722:
    case 978:
    case 979:  // border follow: an assistant line's end on a border; released, the end apart
        p.drawLine(QPointF(13, 28), QPointF(31, 28));
        p.drawLine(QPointF(20, 14), QPointF(22, id == 979 ? 24 : 28));
        if (id != 979) p.drawEllipse(QPointF(22, 28), 1.5, 1.5);
        break;
    case 857:  // assistant-line point grading: a border corner and a line ending on the border
        p.drawPolyline(QPolygonF({{13, 30}, {13, 16}, {31, 16}}));
        p.drawLine(QPointF(22, 16), QPointF(26, 28));
        p.drawEllipse(QPointF(22, 16), 1.5, 1.5);
        break;
    case 848:  // arc grading: an arc, its radius from the centre and the centre's dot
        p.drawArc(QRectF(12, 14, 20, 20), 0, 180 * 16);
        p.drawLine(QPointF(22, 24), QPointF(29, 17));
        p.drawEllipse(QPointF(22, 24), 1.5, 1.5);
        break;
    case 946:  // non-parallel edge: a line and its offset drawing away from it, a mark on the line
        p.drawLine(QPointF(13, 28), QPointF(31, 28));
        p.drawLine(QPointF(13, 25), QPointF(31, 15));
        p.drawEllipse(QPointF(22, 28), 1.5, 1.5);
        break;
    case 988:
    case 989:
    case 990:
    case 991: {  // equal-angle grading: an angle kept, its point extended or moved along X or Y
        p.drawPolyline(QPolygonF({{14, 30}, {22, 16}, {31, 30}}));
        p.drawArc(QRectF(17, 14, 10, 10), -60 * 16, -60 * 16);
        if (id == 989) p.drawLine(QPointF(31, 30), QPointF(34, 35));
        if (id == 990) p.drawLine(QPointF(26, 33), QPointF(34, 33));
        if (id == 991) p.drawLine(QPointF(34, 25), QPointF(34, 33));
        break;
    }
    case 911:  // grading a point along a segment: two grade points joined, a point beside the segment
        p.drawRect(QRectF(12, 28, 4, 4));
        p.drawRect(QRectF(28, 14, 4, 4));
        p.drawLine(QPointF(16, 28), QPointF(28, 18));
        p.drawEllipse(QPointF(25, 27), 1.5, 1.5);
        break;
    case 985:  // parallel grading of border segments: a line, its parallel copy and an arrow between
        p.drawLine(QPointF(13, 28), QPointF(31, 28));
        p.drawLine(QPointF(13, 19), QPointF(31, 19));
        p.drawLine(QPointF(22, 27), QPointF(22, 21));
        p.drawPolyline(QPolygonF({{20, 23}, {22, 21}, {24, 23}}));
        break;
    case 2175:  // parallel grading: two parallel lines reaching a border
        p.drawLine(QPointF(14, 18), QPointF(28, 18));
        p.drawLine(QPointF(14, 24), QPointF(28, 24));
        p.drawLine(QPointF(29, 13), QPointF(29, 30));
        break;
    case 697:  // round corner, trimming: two sides joined by a curve, their corner cut away
    case 698: {  // round corner without trimming: the corner's sides stay, dashed
        QPainterPath path(QPointF(14, 29));
        path.quadTo(QPointF(29, 29), QPointF(29, 14));
        p.drawPath(path);
        if (id == 698) {
            p.setPen(QPen(p.pen().color(), p.pen().widthF(), Qt::DashLine));
            p.drawPolyline(QPolygonF({{20, 29}, {29, 29}, {29, 20}}));
            p.setPen(QPen(p.pen().color(), p.pen().widthF(), Qt::SolidLine));
        }
        break;
    }
    case 955:  // arc corner cut: a corner with an arc of a radius across it
        p.drawPolyline(QPolygonF(QList<QPointF>{{14, 30}, {14, 22}}));
        p.drawPolyline(QPolygonF(QList<QPointF>{{22, 14}, {30, 14}}));
        p.drawArc(QRectF(14, 14, 16, 16), 90 * 16, 90 * 16);
        p.drawLine(QPointF(22, 22), QPointF(16, 16));
        break;
    case 666:  // parallel to two sides: a corner and its copy moved inside it
        p.drawPolyline(QPolygonF({{14, 30}, {14, 14}, {30, 14}}));
        p.drawPolyline(QPolygonF({{19, 30}, {19, 19}, {30, 19}}));
        break;
    case 2788:  // horizontal correction: a level double arrow
        p.drawLine(QPointF(14, 22), QPointF(30, 22));
        p.drawPolyline(QPolygonF({{17, 19}, {14, 22}, {17, 25}}));
        p.drawPolyline(QPolygonF({{27, 19}, {30, 22}, {27, 25}}));
        break;
    case 2789:  // vertical correction: an upright double arrow
        p.drawLine(QPointF(22, 14), QPointF(22, 30));
        p.drawPolyline(QPolygonF({{19, 17}, {22, 14}, {25, 17}}));
        p.drawPolyline(QPolygonF({{19, 27}, {22, 30}, {25, 27}}));
        break;
    case 2269:  // text: a letter T
        p.drawLine(QPointF(15, 15), QPointF(29, 15));
        p.drawLine(QPointF(22, 15), QPointF(22, 30));
        break;
    case 611:  // line colour and type: a dashed line over a solid one
        p.drawLine(QPointF(14, 27), QPointF(30, 27));
        for (int x = 14; x < 30; x += 6) p.drawLine(QPointF(x, 19), QPointF(x + 3, 19));
        break;
    case 871:  // association: two lines meeting in one dot
    case 872:  // dissociation: the two lines apart
        p.drawLine(QPointF(14, 29), QPointF(id == 871 ? 22 : 20, 21));
        p.drawLine(QPointF(30, 29), QPointF(id == 871 ? 22 : 24, 21));
        p.drawEllipse(QPointF(22, 19), 1.5, 1.5);
        break;
    case 976:  // temporary assistant line: a dotted line
        for (int x = 14; x < 30; x += 4) p.drawPoint(QPointF(x, 24));
        break;
    case 598:   // notch: an edge with a notch cut into it
    case 870:   // corner notch: a corner with a notch beside it
    case 2787: {  // notch reference: the notch and the new reference point
        if (id == 870) p.drawPolyline(QPolygonF({{14, 30}, {14, 18}, {30, 18}}));
        else p.drawLine(QPointF(14, 18), QPointF(30, 18));
        p.drawPolyline(QPolygonF({{19, 18}, {22, 25}, {25, 18}}));
        if (id == 2787) p.drawEllipse(QPointF(28, 27), 2, 2);
        break;
    }
    case 594:  // drill hole: a ring with a cross
        p.drawEllipse(QPointF(22, 22), 5, 5);
        p.drawLine(QPointF(18, 22), QPointF(26, 22));
        p.drawLine(QPointF(22, 18), QPointF(22, 26));
        break;
    case 590:  // buttonhole: a slot with bar tacks
        p.drawRoundedRect(QRectF(14, 19, 16, 6), 3, 3);
        p.drawLine(QPointF(17, 22), QPointF(27, 22));
        break;
    case 824:  // grain line: a line with an arrowhead at each end
        p.drawLine(QPointF(15, 29), QPointF(29, 15));
        p.drawPolyline(QPolygonF({{15, 24}, {15, 29}, {20, 29}}));
        p.drawPolyline(QPolygonF({{24, 15}, {29, 15}, {29, 20}}));
        break;
    case 738:
    case 832: {  // symmetric adjustment: a dashed axis between a curve and its image; copying adds a plus
        p.setPen(QPen(p.pen().color(), p.pen().widthF(), Qt::DashLine));
        p.drawLine(QPointF(22, 13), QPointF(22, 31));
        p.setPen(QPen(p.pen().color(), p.pen().widthF(), Qt::SolidLine));
        QPainterPath right(QPointF(22, 15));
        right.quadTo(QPointF(30, 18), QPointF(22, 29));
        QPainterPath left(QPointF(22, 15));
        left.quadTo(QPointF(14, 18), QPointF(22, 29));
        p.drawPath(right);
        p.drawPath(left);
        if (id == 832) {
            p.drawLine(QPointF(27, 27), QPointF(31, 27));
            p.drawLine(QPointF(29, 25), QPointF(29, 29));
        }
        break;
    }
    case 836: {  // fixed-length adjust: a curve between fixed ends, its middle ringed
        QPainterPath path(QPointF(14, 28));
        path.quadTo(QPointF(22, 12), QPointF(30, 28));
        p.drawPath(path);
        p.drawEllipse(QPointF(22, 20), 2.0, 2.0);
        p.drawLine(QPointF(14, 30), QPointF(30, 30));
        break;
    }
    case 889: {  // curve replacement: a curve put in the place of a straight stretch
        p.setPen(QPen(p.pen().color(), p.pen().widthF(), Qt::DashLine));
        p.drawLine(QPointF(14, 28), QPointF(30, 28));
        p.setPen(QPen(p.pen().color(), p.pen().widthF(), Qt::SolidLine));
        QPainterPath path(QPointF(14, 28));
        path.cubicTo(QPointF(18, 14), QPointF(26, 14), QPointF(30, 28));
        p.drawPath(path);
        break;
    }
    case 633:
    case 825: {  // move, or copy with a plus: an arrow across
        p.drawLine(QPointF(14, 28), QPointF(28, 14));
        p.drawPolyline(QPolygonF({{22, 14}, {28, 14}, {28, 20}}));
        if (id == 825) DrawCopyPlus(p, QPointF(18, 18));
        break;
    }
    case 721:
    case 833: {  // mirror, or copy and mirror with a plus: two halves about a dashed axis
        p.setPen(QPen(p.pen().color(), p.pen().widthF(), Qt::DashLine));
        p.drawLine(QPointF(22, 13), QPointF(22, 31));
        p.setPen(QPen(p.pen().color(), p.pen().widthF(), Qt::SolidLine));
        p.drawPolygon(QPolygonF({{20, 17}, {20, 29}, {14, 29}}));
        p.drawPolygon(QPolygonF({{24, 17}, {24, 29}, {30, 29}}));
        if (id == 833) DrawCopyPlus(p, QPointF(28, 14));
        break;
    }
    case 830:
    case 831: {  // rotate, or copy and rotate with a plus: a turning arrow round a centre
        QPainterPath arc(QPointF(30, 22));
        arc.arcTo(QRectF(14, 14, 16, 16), 0, 270);
        p.drawPath(arc);
        p.drawPolyline(QPolygonF({{19, 27}, {22, 30}, {19, 33}}));
        p.drawPoint(QPointF(22, 22));
        if (id == 831) DrawCopyPlus(p, QPointF(28, 28));
        break;
    }
    case 834:
    case 835: {  // butt join, or copy butt join with a plus: two bars meeting end to end
        p.drawLine(QPointF(13, 30), QPointF(21, 22));
        p.drawLine(QPointF(21, 22), QPointF(31, 22));
        p.drawPolyline(QPolygonF({{17, 22}, {21, 22}, {21, 26}}));
        if (id == 835) DrawCopyPlus(p, QPointF(27, 28));
        break;
    }
    case 589:  // adjust: a node pulled by its handle
    case 842:  // a run adjusted in proportion: the node and a scale mark
    case 843:  // a run moved in parallel: the node and a second line beside it
    case 880:  // a run adjusted along its chord: the node and the chord below it
        p.drawRect(QRectF(19, 19, 5, 5));
        p.drawLine(QPointF(24, 24), QPointF(30, 30));
        if (id == 842) p.drawPolyline(QPolygonF({{14, 30}, {14, 27}, {17, 27}}));
        if (id == 880) p.drawLine(QPointF(12, 32), QPointF(32, 32));
        if (id == 843) p.drawLine(QPointF(14, 25), QPointF(20, 31));
        break;
    default: break;
    }
}

QCursor MakeCursor(int id) {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // A white halo under black lines shows on every background.
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3.0}, std::pair{QColor(Qt::black), 1.0}}) {
        p.setPen(QPen(colour, width));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(kHot, 0), QPointF(kHot, 2 * kHot));
        p.drawLine(QPointF(0, kHot), QPointF(2 * kHot, kHot));
        DrawGlyph(p, id);
    }
    p.end();
    return QCursor(pixmap, kHot, kHot);
}
}  // namespace

QCursor ToolCursor(int id) {
    static std::map<int, QCursor> made;
    auto it = made.find(id);
    if (it == made.end()) it = made.emplace(id, MakeCursor(id)).first;
    return it->second;
}
