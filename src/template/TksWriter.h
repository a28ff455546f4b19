// Template files for tests, written field by field as the file format lists
// them (not through the model's Store): a header, sizes, measurements,
// dimensions, element records of the versions' shapes, and piece records with
// their items.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

class CTksBytes {
public:
    std::vector<BYTE> bytes;

    CTksBytes& I32(long long v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(u >> (8 * i)));
        return *this;
    }
    CTksBytes& I16(int v) {
        bytes.push_back(static_cast<BYTE>(v));
        bytes.push_back(static_cast<BYTE>(v >> 8));
        return *this;
    }
    CTksBytes& U8(int v) {
        bytes.push_back(static_cast<BYTE>(v));
        return *this;
    }
    CTksBytes& F64(double v) {
        std::uint64_t u = 0;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<BYTE>(u >> (8 * i)));
        return *this;
    }
    CTksBytes& Pt(int x, int y) { return I32(x).I32(y); }
    // The class library's string: a one-byte length below 255 (ASCII here).
    CTksBytes& Str(const std::string& s) {
        if (s.size() < 255) {
            U8(static_cast<int>(s.size()));
        } else {
            U8(0xFF).I16(static_cast<int>(s.size()));
        }
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    CTksBytes& Font(int height, const std::string& face) {
        I32(height).I32(0).I32(0).I32(0).I32(400);
        for (int i = 0; i < 8; ++i) U8(i == 3 ? 134 : 0);
        return Str(face);
    }
    CTksBytes& Raw(const std::vector<BYTE>& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
};

struct CTksTerm {
    int add = 1;
    int measure = -1;
    int dimension = -1;
    int multiply = 1;
    double numerator = 1.0;
    double denominator = 1.0;
};

struct CTksFormula {
    std::vector<CTksTerm> terms;
    int constant = 0;
    double divisor = 1.0;
    double factor = 1.0;
    int offset = 0;
};

// An open spline's end conditions.
struct CTksSplineEnds {
    int natural = 1;
    int startFlag = 0;
    int start = -1;
    int endFlag = 0;
    int end = -1;
};

class CTksFile {
public:
    DWORD magic = 0xE5686E9D;
    int version = 123;
    int mode = 1;
    int scale = 100;
    std::string texts[5] = {"A-100", "Shirt", "Client", "Notes", "shirt.bmp"};
    std::string face1 = "Arial";
    int fontHeight = -12;
    std::string face2 = "SimSun";
    std::vector<std::pair<std::string, int>> sizes = {{"S", 1}, {"M", 2}, {"L", 3}};
    int base = 1;
    std::vector<std::pair<std::string, std::vector<int>>> measures;
    int dimensionCount = 0;
    CTksBytes dimensions;
    int elementCount = 0;
    CTksBytes elements;
    int pieceCount = 0;
    CTksBytes pieces;
    std::vector<BYTE> trailing;

    std::vector<BYTE> Bytes() const {
        CTksBytes b;
        b.I32(magic).I32(version);
        if (version == 122 || version == 123) b.I32(0);
        b.I32(mode);
        if (version < 122) {
            b.I16(7);
            for (int i = 0; i < 17; ++i) b.I32(i);
            b.I32(5).U8(1).U8(2).U8(3).U8(4).U8(5);
        }
        b.I32(scale);
        for (int i = 0; i < 4; ++i) b.Str(texts[i]);
        if (version >= 109) b.Str(texts[4]);
        b.Font(fontHeight, face1);
        if (version >= 105) b.Font(-14, face2);
        b.I32(static_cast<long long>(sizes.size()));
        for (const auto& [name, colour] : sizes) b.Str(name).I16(colour);
        b.I32(base);
        b.I32(static_cast<long long>(measures.size()));
        for (const auto& [name, values] : measures) {
            b.Str(name);
            for (int v : values) b.I32(v);
        }
        b.I32(dimensionCount).Raw(dimensions.bytes);
        b.I32(elementCount).Raw(elements.bytes);
        b.I32(pieceCount).Raw(pieces.bytes);
        b.Raw(trailing);
        return b.bytes;
    }

    // Element records; each returns the element's index in the file.
    int Head(int kind, int subKind, int visible, int colour) {
        elements.I32(kind);
        if (kind == 1) elements.I32(subKind);
        elements.I32(visible);
        if (version > 103) elements.I16(colour);
        return elementCount++;
    }
    // Sub-kinds 1 and 20 share the drafted position and the per-size block:
    // perSize empty writes the parametric flag 1.
    void Drafted(int x, int y, const std::vector<std::pair<int, int>>& perSize) {
        elements.Pt(x, y);
        if (version < 110 || mode != 2) return;
        elements.I32(perSize.empty() ? 1 : 0);
        for (const auto& [px, py] : perSize) elements.Pt(px, py);
    }
    // A piece record up to its item count; the items follow through the item
    // writers below. Returns the piece's index.
    struct CPieceHead {
        std::string text1 = "Front";
        std::string text2 = "Front piece";
        std::string text3 = "F1";
        int count = 2;
        std::string material = "Cotton";
        double shrinkX = 0.01;
        double shrinkY = 0.02;
        int placeFlags = 3;
        int grainDirection = 1;
        int flipAllowed = 1;
        int foldMode = 5;
        double maxTilt = 2.5;
        int cutLoss = 7;
        int reserved = 0;
        int anchor = -1;
    };
    int Piece(const CPieceHead& h, int items) {
        pieces.Str(h.text1).Str(h.text2).Str(h.text3).I32(h.count).Str(h.material);
        pieces.F64(h.shrinkX).F64(h.shrinkY).I32(h.placeFlags).I32(h.grainDirection).I32(h.flipAllowed);
        pieces.I32(h.foldMode).F64(h.maxTilt).I32(h.cutLoss).I32(h.reserved).I32(h.anchor).I32(items);
        return pieceCount++;
    }
    // Kind 2: the base pair, then from version 121 one pair per size.
    void GrainLineItem(std::pair<int, int> start, std::pair<int, int> end,
                       const std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>>& perSize = {}) {
        pieces.I32(2).Pt(start.first, start.second).Pt(end.first, end.second);
        if (version < 121) return;
        for (std::size_t s = 0; s < sizes.size(); ++s) {
            const auto& pair = s < perSize.size() ? perSize[s] : std::make_pair(start, end);
            pieces.Pt(pair.first.first, pair.first.second).Pt(pair.second.first, pair.second.second);
        }
    }
    // Kind 4: point, symbol, cutter value, number, match flags, radius; the
    // rectangle from version 111, its angle from 112.
    struct CDrillRec {
        int point = 0, symbol = 0, markParam = 0, number = 0, matchX = 0, matchY = 0, radius = 100;
        int width = 600, height = 300;
        double angle = 0.0;
    };
    void DrillItem(const CDrillRec& d) {
        pieces.I32(4).I32(d.point).I32(d.symbol).I32(d.markParam).I32(d.number).I32(d.matchX).I32(d.matchY);
        pieces.I32(d.radius);
        if (version >= 111) pieces.I32(d.width).I32(d.height);
        if (version >= 112) pieces.F64(d.angle);
    }
    // Kinds 128, 256 and 512: a 16-bit colour, the line type (not 128), then element indices.
    void PointMarkItem(int colour, int point) { pieces.I32(128).I16(colour).I32(point); }
    void AssistLineItem(int colour, int lineType, int start, int end) {
        pieces.I32(256).I16(colour).I32(lineType).I32(start).I32(end);
    }
    void AssistCurveItem(int colour, int lineType, int curve, int start, int end) {
        pieces.I32(512).I16(colour).I32(lineType).I32(curve).I32(start).I32(end);
    }
    // Kind 1024: the sub-kind, the anchor, the sub-kind's ints, the angle.
    void ButtonHoleItem(int subKind, int anchor, const std::vector<int>& values, double angle) {
        pieces.I32(1024).I32(subKind).I32(anchor);
        for (int v : values) pieces.I32(v);
        pieces.F64(angle);
    }
    // Kind 1: the segments (element, start, end), then the outer entries: the
    // point, the start width from version 106, end width, corner type, and the
    // extension from version 117 or for corner types 10 and 11.
    struct CSegmentRec {
        int element, start, end;
    };
    struct COuterRec {
        int point, startWidth, endWidth, corner, extension;
    };
    void BorderItem(const std::vector<CSegmentRec>& segments, const std::vector<COuterRec>& outer) {
        pieces.I32(1).I32(static_cast<long long>(segments.size()));
        for (const CSegmentRec& s : segments) pieces.I32(s.element).I32(s.start).I32(s.end);
        pieces.I32(static_cast<long long>(outer.size()));
        for (const COuterRec& o : outer) {
            pieces.I32(o.point);
            if (version >= 106) pieces.I32(o.startWidth);
            pieces.I32(o.endWidth).I32(o.corner);
            if (version >= 117 || o.corner == 10 || o.corner == 11) pieces.I32(o.extension);
        }
    }
    // Kind 8: position, text, the font's five LONG and eight BYTE fields, face.
    void TextItem(int x, int y, const std::string& text, int height, int escapement, const std::string& face = "Arial",
                  int width = 0) {
        pieces.I32(8).Pt(x, y).Str(text).I32(height).I32(width).I32(escapement).I32(escapement).I32(700);
        for (int i = 1; i <= 8; ++i) pieces.U8(i);
        pieces.Str(face);
    }
    // The head of an item of any kind (a sub-kind for 32, 64 and 1024) and
    // bytes standing for its record.
    void ItemHead(int kind, int subKind, int filler = 64) {
        pieces.I32(kind);
        if (kind == 32 || kind == 64 || kind == 1024) pieces.I32(subKind);
        for (int i = 0; i < filler; ++i) pieces.U8(0);
    }
    int FreePoint(int x, int y, int visible = 1, int colour = 5, const std::vector<std::pair<int, int>>& perSize = {}) {
        const int index = Head(1, 1, visible, colour);
        Drafted(x, y, perSize);
        return index;
    }
    int RelativePoint(int x, int y, int relMode, int first, int second, int visible = 1,
                      const std::vector<std::pair<int, int>>& perSize = {}) {
        const int index = Head(1, 20, visible, 6);
        Drafted(x, y, perSize);
        if (version > 122) elements.I32(relMode).I32(first).I32(second);
        return index;
    }
    static void FormulaInto(CTksBytes& b, const CTksFormula& f) {
        b.I32(static_cast<long long>(f.terms.size()));
        for (const CTksTerm& t : f.terms)
            b.I32(t.add).I32(t.measure).I32(t.dimension).I32(t.multiply).F64(t.numerator).F64(t.denominator);
        b.I32(f.constant).F64(f.divisor).F64(f.factor).I32(f.offset);
    }
    void Formula(const CTksFormula& f) { FormulaInto(elements, f); }
    // Kind 16: the anchors, ratio, distance, placement mode, type, depth,
    // width, angle and the five options.
    void NotchItem(int a, int b, double ratio, int distance, int mode, double angle, int type = 2, int depth = 500,
                   int width = 200, std::vector<int> options = {3, 5, 7, 1, 0}) {
        pieces.I32(16).I32(a).I32(b).F64(ratio).I32(distance).I32(mode).I32(type).I32(depth).I32(width).F64(angle);
        for (int v : options) pieces.I32(v);
    }
    // Kind 32 with sub-kind 1 or 2: the two points, the width formula, then
    // the fields (eleven for 1, nine for 2).
    void VDartItem(int subKind, int base, int apex, const CTksFormula& width, const std::vector<int>& fields) {
        pieces.I32(32).I32(subKind).I32(base).I32(apex);
        FormulaInto(pieces, width);
        for (int v : fields) pieces.I32(v);
    }
    void Label(int kind, int shown) {
        elements.I32(kind).I32(0).I32(1000).Pt(0, 0).I32(0);
        elements.F64(1.0).F64(-1.0).F64(0.5).F64(-0.5).I32(shown);
    }
    // Version 100 or less: two integers; later two formulas and two labels.
    int OffsetPoint(int reference, const CTksFormula& fx, const CTksFormula& fy, int visible = 1) {
        const int index = Head(1, 2, visible, 7);
        elements.I32(reference);
        if (version <= 100) {
            elements.I32(fx.constant).I32(fy.constant);
            return index;
        }
        Formula(fx);
        Formula(fy);
        Label(0, 0);
        Label(0, 0);
        return index;
    }
    int LineLinePoint(int first, int second, int visible = 1) {
        const int index = Head(1, 9, visible, 8);
        elements.I32(first).I32(second);
        return index;
    }
    int Line(int p1, int p2, int visible = 1, int colour = 2, int lineType = 0, int penWidth = 1, int trim1 = -2,
             int trim2 = -2, int source = -1) {
        const int index = Head(2, 0, visible, colour);
        if (version > 108) elements.I32(lineType);
        if (version > 113) elements.I32(penWidth);
        elements.I32(p1).I32(p2);
        if (version > 102) elements.I32(trim1 == -2 ? p1 : trim1).I32(trim2 == -2 ? p2 : trim2);
        elements.I32(source);
        return index;
    }
    // The curve head of the splines: colour from version 104, line type from
    // 109, pen width from 114; the sub-kind from version 109.
    int CurveHead(int subKind, int visible, int colour, int lineType, int penWidth) {
        elements.I32(4);
        if (version >= 109) elements.I32(subKind);
        elements.I32(visible);
        if (version > 103) elements.I16(colour);
        if (version > 108) elements.I32(lineType);
        if (version > 113) elements.I32(penWidth);
        return elementCount++;
    }
    // Trims -2: the first and the last point.
    int Spline(const std::vector<int>& points, int visible = 1, CTksSplineEnds ends = {}, int trim1 = -2, int trim2 = -2,
               int lineType = 0, int penWidth = 1, int source = -1) {
        const int index = CurveHead(1, visible, 3, lineType, penWidth);
        elements.I32(static_cast<long long>(points.size()));
        for (int p : points) elements.I32(p);
        if (version >= 122) elements.I32(ends.natural).I32(ends.startFlag).I32(ends.start).I32(ends.endFlag).I32(ends.end);
        elements.I32(source);
        const int first = points.empty() ? -1 : points.front();
        const int last = points.empty() ? -1 : points.back();
        elements.I32(trim1 == -2 ? first : trim1).I32(trim2 == -2 ? last : trim2);
        return index;
    }
    // Sub-kind 5 (polyline) or 6 (polygon): the points, the source, the trims as given.
    int Polyline(int subKind, const std::vector<int>& points, int trim1, int trim2, int visible = 1) {
        const int index = CurveHead(subKind, visible, 6, 0, 1);
        elements.I32(static_cast<long long>(points.size()));
        for (int p : points) elements.I32(p);
        elements.I32(-1).I32(trim1).I32(trim2);
        return index;
    }
    // Trims -2: both at the first point.
    int ClosedSpline(const std::vector<int>& points, int visible = 1, int trim1 = -2, int trim2 = -2) {
        const int index = CurveHead(2, visible, 4, 0, 1);
        elements.I32(static_cast<long long>(points.size()));
        for (int p : points) elements.I32(p);
        const int first = points.empty() ? -1 : points.front();
        elements.I32(-1).I32(trim1 == -2 ? first : trim1).I32(trim2 == -2 ? first : trim2);
        return index;
    }
    // Curve sub-kinds 3 and 4 (first, middle, last) and 7 (centre, start, end,
    // direction) and 8 (centre, point): the points, then source and trims
    // (-2: the whole curve's).
    int RoundCurve(int subKind, const std::vector<int>& points, int direction = 1, int visible = 1, int trim1 = -2,
                   int trim2 = -2, int penWidth = 1) {
        const int index = CurveHead(subKind, visible, 4, 0, penWidth);
        for (int p : points) elements.I32(p);
        if (subKind == 7) elements.I32(direction);
        const std::size_t a = subKind >= 7 ? 1 : 0;
        const std::size_t b = subKind == 3 || subKind == 7 ? 2 : a;
        elements.I32(-1).I32(trim1 == -2 ? points[a] : trim1).I32(trim2 == -2 ? points[b] : trim2);
        return index;
    }
    // Point sub-kind 48: two circles and two sides.
    int TangentPoint(int circle1, int circle2, int side1, int side2) {
        // The colour whatever the version.
        const int index = Head(1, 48, 1, 16);
        if (version <= 103) elements.I16(16);
        elements.I32(circle1).I32(circle2).I32(side1).I32(side2);
        return index;
    }
    int CurveVertex(int x, int y, int curve, int visible = 1) {
        const int index = Head(1, 38, visible, 9);
        elements.Pt(x, y).I32(curve);
        return index;
    }
    // Point sub-kinds 10-19, 21, 22: the head, then the record's fields.
    int CircleCircle(int c1, const CTksFormula& r1, int c2, const CTksFormula& r2, int choice) {
        const int index = Head(1, 10, 1, 10);
        elements.I32(c1);
        Formula(r1);
        elements.I32(c2);
        Formula(r2);
        elements.I32(choice);
        return index;
    }
    // 11: line and curve; 12: two curves; 13: point and two line points;
    // 14: point and centre; 19: point and two line points; 22: point, flag,
    // point, flag.
    int IndexPoint(int subKind, const std::vector<int>& values) {
        const int index = Head(1, subKind, 1, 11);
        for (int v : values) elements.I32(v);
        return index;
    }
    int Polar(int subKind, int reference, const CTksFormula& distance, double angle) {
        const int index = Head(1, subKind, 1, 12);
        elements.I32(reference);
        Formula(distance);
        elements.F64(angle);
        Label(0, 0);
        Label(2, 0);
        return index;
    }
    // 26: turned about a centre by a stored angle.
    int RotatePoint(double angle, int centre, int source) {
        const int index = Head(1, 26, 1, 11);
        elements.F64(angle).I32(centre).I32(source);
        return index;
    }
    // 37: along a curve's tangent at a touch point, ahead or behind.
    int TangentDistance(int curve, int touch, int forward, const CTksFormula& distance) {
        const int index = Head(1, 37, 1, 11);
        elements.I32(curve).I32(touch).I32(forward);
        Formula(distance);
        Label(0, 0);
        return index;
    }
    // 40: from a point at an angle to the x axis onto a curve; 43: at an
    // angle to a direction (from, to) onto a curve; the angle label after.
    int AngleCurve(int subKind, double angle, const std::vector<int>& refs, int curve, int occurrence) {
        const int index = Head(1, subKind, 1, 11);
        elements.F64(angle);
        for (int r : refs) elements.I32(r);
        elements.I32(curve).I32(occurrence);
        Label(2, 0);
        return index;
    }
    // 46: along an arc about a centre from its start; the colour whatever the version.
    int ArcDistance(int centre, int start, int sweep, const CTksFormula& length) {
        elements.I32(1).I32(46).I32(1).I16(12);
        elements.I32(centre).I32(start).I32(sweep);
        Formula(length);
        Label(0, 0);
        return elementCount++;
    }
    int PolarDir(int reference, const CTksFormula& distance, int d1, int d2, double angle) {
        const int index = Head(1, 18, 1, 12);
        elements.I32(reference);
        Formula(distance);
        elements.I32(d1).I32(d2).F64(angle);
        Label(0, 0);
        Label(2, 0);
        return index;
    }
    int LineCircle(int centre, int line, const CTksFormula& radius, int choice) {
        const int index = Head(1, 21, 1, 13);
        elements.I32(centre).I32(line);
        Formula(radius);
        elements.I32(choice);
        Label(0, 0);
        return index;
    }
    // Sub-kinds 3 (from, to) and 4 (line, end point): n of m parts or a fraction, and the parts' label.
    int RatioPoint(int subKind, int first, int second, int parts, int part, double fraction, int useParts) {
        const int index = Head(1, subKind, 1, 14);
        elements.I32(first).I32(second).I32(parts).I32(part).F64(fraction).I32(useParts);
        Label(3, 0);
        return index;
    }
    // Sub-kinds 5 (curve, from) and 35 (curve, from, to); the direction from version 109.
    int CurveRatio(int subKind, const std::vector<int>& refs, int direction, int parts, int part, double fraction,
                   int useParts) {
        const int index = Head(1, subKind, 1, 14);
        if (version > 108) elements.I32(direction);
        for (int r : refs) elements.I32(r);
        elements.I32(parts).I32(part).F64(fraction).I32(useParts);
        return index;
    }
    // Sub-kinds 6 (from, toward) and 7 (line, end point): the formula and a distance label.
    int DistancePoint(int subKind, int first, int second, const CTksFormula& distance) {
        const int index = Head(1, subKind, 1, 15);
        elements.I32(first).I32(second);
        Formula(distance);
        Label(0, 0);
        return index;
    }
    // Sub-kinds 8 (curve, from) and 36 (curve, from, toward): the direction from
    // version 109, the label along the curve from version 102.
    int CurveDistance(int subKind, const std::vector<int>& refs, int direction, const CTksFormula& distance) {
        const int index = Head(1, subKind, 1, 15);
        if (version > 108) elements.I32(direction);
        for (int r : refs) elements.I32(r);
        Formula(distance);
        if (version > 101) Label(4, 0);
        return index;
    }
    // Kind 8 (5 before version 119): no field depends on the version.
    int Text(int x, int y, const std::string& text, int height, int escapement = 0, int visible = 1) {
        elements.I32(version < 119 ? 5 : 8).I32(visible).I16(6).Pt(x, y).Str(text);
        elements.I32(height).I32(0).I32(escapement).I32(escapement).I32(400);
        for (int i = 0; i < 8; ++i) elements.U8(0);
        elements.Str("Arial");
        return elementCount++;
    }
    // Any kind and sub-kind with a few bytes after it.
    int Unknown(int kind, int subKind) {
        elements.I32(kind);
        if (kind == 1 || (kind == 4 && version >= 109)) elements.I32(subKind);
        elements.I32(1).I32(0).I32(0);
        return elementCount++;
    }
    int Dimension(const std::string& name, int type, int first, int second, int curve = -1) {
        dimensions.Str(name).I32(type).I32(first).I32(second).I32(curve);
        if (version > 101) dimensions.I32(1).I32(2).I32(-700).Pt(5, 6);
        return dimensionCount++;
    }
    // The summary block the template editor appends, which no reader reads.
    void AddTrailingBlock() {
        CTksBytes b;
        b.I32(scale);
        for (const std::string& t : texts) b.I32(static_cast<long long>(t.size())).Raw({t.begin(), t.end()});
        b.I32(static_cast<long long>(sizes.size()));
        for (const auto& [name, colour] : sizes) b.I32(static_cast<long long>(name.size())).Raw({name.begin(), name.end()}).I32(colour);
        b.I32(base).I32(0).I32(12345);
        trailing = b.bytes;
    }
};

// A point's positions in the three sizes of the graded files: on a top edge
// at y = 500 - 500 s, or fixed.
inline std::vector<std::pair<int, int>> OnGradedTop(int x) { return {{x, 500}, {x, 0}, {x, -500}}; }
inline std::vector<std::pair<int, int>> FixedInThreeSizes(int x, int y) { return {{x, y}, {x, y}, {x, y}}; }

// The square with that top edge, 10000 wide and down to y = 10000: its
// corners are the next four points, then (after the caller's other points)
// its four sides the next four lines from the corners at `first`.
inline void GradedSquareCorners(CTksFile& f) {
    f.FreePoint(0, 0, 1, 5, OnGradedTop(0));
    f.FreePoint(10000, 0, 1, 5, OnGradedTop(10000));
    f.FreePoint(10000, 10000, 1, 5, FixedInThreeSizes(10000, 10000));
    f.FreePoint(0, 10000, 1, 5, FixedInThreeSizes(0, 10000));
}
inline void GradedSquareSides(CTksFile& f, int first = 0) {
    for (int i = 0; i < 4; ++i) f.Line(first + i, first + (i + 1) % 4);
}
