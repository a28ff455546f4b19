// Old design files for tests, written field by field as the file format lists
// them (never through a Store): the head, the full content's header, sizes,
// measurements, dimensions, element record framing, pieces and the
// early-piece block. COldFile::Write also reports where each record starts
// and how long its head is, for the damage sweep (tests/common/DamageSweep.h).
//
// Later readers extend it: element bodies go into COldElementRecord::body
// (written after the framing as given), piece bodies into COldFile::pieceBytes.
#pragma once

#include "platform/Types.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <array>
#include <optional>
#include <utility>
#include <string>
#include <vector>

class COldBytes {
public:
    std::vector<BYTE> bytes;

    COldBytes& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
        return *this;
    }
    COldBytes& I32(long long v) { return U32(static_cast<std::uint32_t>(v)); }
    COldBytes& U16(int v) {
        bytes.push_back(static_cast<BYTE>(v));
        bytes.push_back(static_cast<BYTE>(v >> 8));
        return *this;
    }
    COldBytes& U8(int v) {
        bytes.push_back(static_cast<BYTE>(v));
        return *this;
    }
    COldBytes& F64(double v) {
        std::uint64_t u = 0;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<BYTE>(u >> (8 * i)));
        return *this;
    }
    // The class library's string: a one-byte length below 255, else 0xFF and
    // a 16-bit length (ASCII here).
    COldBytes& Str(const std::string& s) {
        if (s.size() < 255) U8(static_cast<int>(s.size()));
        else U8(0xFF).U16(static_cast<int>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    COldBytes& Raw(const std::vector<BYTE>& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    std::size_t Size() const { return bytes.size(); }
};

// Five ints, eight bytes, the face name.
struct COldFontRecord {
    int height = -120;
    int width = 0;
    int weight = 400;
    int charSet = 134;
    std::string face = "Song";
    int escapement = 0;

    void Write(COldBytes& b) const {
        b.I32(height).I32(width).I32(escapement).I32(0).I32(weight);
        for (int i = 0; i < 8; ++i) b.U8(i == 3 ? charSet : 0);
        b.Str(face);
    }
};

struct COldSizeRecord {
    std::string name;
    int color = 0;
};

struct COldMeasureRecord {
    std::string name;
    std::vector<int> values;  // one per size
};

// Name, type, three element indices; above version 101 also valid flag,
// orientation, offset and the label offset.
struct COldDimensionRecord {
    std::string name = "D";
    int type = 1;
    int a = -1, b = -1, curve = -1;
    int valid = 1, orientation = 4, offset = 1000;
    int dx = 0, dy = 0;
};

// The framing of one element record: id and tag from version 150, kind, and
// the sub-kind where the version stores one; the body as given.
struct COldElementRecord {
    std::uint32_t id = 0;
    int tag = 0;
    int kind = 1;
    int subKind = 1;
    std::vector<BYTE> body;
};

// ---- Element bodies, field by field as the records list them (after the
// framing). v is the file's version, mode its mode.

// A point's head: visible flag, colour above version 103.
inline COldBytes& OldPointHead(COldBytes& b, int v, int visible, int color) {
    b.I32(visible);
    if (v > 103) b.U16(color);
    return b;
}

// A free (sub-kind 1) or relative (20) point: drafted x, y; in mode 2 from
// version 110 the parametric flag and, when it is 0, the per-size pairs as
// they lie in the file (the reader decides which is x).
struct COldDraftedPointBody {
    int visible = 1;
    int color = 7;
    int x = 0, y = 0;
    int parametric = 1;
    std::vector<std::pair<int, int>> stored;  // per size, in file order
    std::vector<BYTE> Write(int v, int mode) const {
        COldBytes b;
        OldPointHead(b, v, visible, color).I32(x).I32(y);
        if (v >= 110 && mode == 2) {
            b.I32(parametric);
            if (!parametric)
                for (const auto& [first, second] : stored) b.I32(first).I32(second);
        }
        return b.bytes;
    }
};

// Linked points (23-25): indices of A and B, the link value.
inline std::vector<BYTE> OldLinkedPointBody(int v, int visible, int a, int b, int value) {
    COldBytes w;
    OldPointHead(w, v, visible, 0).I32(a).I32(b).I32(value);
    return w.bytes;
}

// The curve-vertex point (38): drafted position (y then x from 164), curve index.
inline std::vector<BYTE> OldVertexPointBody(int v, int visible, int x, int y, int curve) {
    COldBytes b;
    OldPointHead(b, v, visible, 0);
    if (v >= 164) b.I32(y).I32(x);
    else b.I32(x).I32(y);
    b.I32(curve);
    return b.bytes;
}

// A straight line: visible, colour above 103, type above 108, width above
// 113, end indices, trim indices above 102, the source line.
struct COldLineBody {
    int visible = 1;
    int color = 9;
    int type = 2;
    int width = 3;
    int end1 = 0, end2 = 1;
    int trim1 = 0, trim2 = 1;
    int source = -1;
    std::vector<BYTE> Write(int v) const {
        COldBytes b;
        b.I32(visible);
        if (v > 103) b.U16(color);
        if (v > 108) b.I32(type);
        if (v > 113) b.I32(width);
        b.I32(end1).I32(end2);
        if (v > 102) b.I32(trim1).I32(trim2);
        b.I32(source);
        return b.bytes;
    }
};

// A curve through control points: visible, colour, pen style, width from
// 114, the count and indices, the associated index, the two end indices.
// Polylines and polygons store colour and pen style always, splines colour
// from 104 and pen style from 109.
struct COldCurveBody {
    int visible = 1;
    int color = 20;
    int pen = 1;
    int width = 2;
    std::vector<int> indices;
    std::optional<int> count;  // overrides indices.size()
    int associated = -1;
    int first = -1, last = -1;
    std::vector<BYTE> Write(int v, int spline) const {
        COldBytes b;
        b.I32(visible);
        if (!spline || v >= 104) b.U16(color);
        if (!spline || v >= 109) b.I32(pen);
        if (v >= 114) b.I32(width);
        b.I32(count.value_or(static_cast<int>(indices.size())));
        for (int i : indices) b.I32(i);
        b.I32(associated).I32(first).I32(last);
        return b.bytes;
    }
};

// A label's 60 bytes: kind, placement, distance, text offset, division
// count, the four leader coefficients, the shown flag.
struct COldLabelRecord {
    int kind = 0;
    int placement = 0;
    int distance = 1000;
    int dx = 0, dy = 0;
    int divisions = 0;
    double a1 = 0.0, b1 = 0.0, a2 = 0.0, b2 = 0.0;
    int shown = 0;
    void Write(COldBytes& b) const {
        b.I32(kind).I32(placement).I32(distance).I32(dx).I32(dy).I32(divisions);
        b.F64(a1).F64(b1).F64(a2).F64(b2).I32(shown);
    }
};

// A formula: the term count and terms (add, measurement row, dimension,
// multiply, numerator, denominator), constant, divisor, factor, offset.
struct COldTermRecord {
    int add = 1, measure = -1, dimension = -1, multiply = 1;
    double numerator = 1.0, denominator = 1.0;
};
struct COldFormulaRecord {
    std::vector<COldTermRecord> terms;
    int constant = 0;
    double divisor = 1.0, factor = 1.0;
    int offset = 0;
    std::optional<int> count;  // overrides terms.size()
    void Write(COldBytes& b) const {
        b.I32(count.value_or(static_cast<int>(terms.size())));
        for (const COldTermRecord& t : terms)
            b.I32(t.add).I32(t.measure).I32(t.dimension).I32(t.multiply).F64(t.numerator).F64(t.denominator);
        b.I32(constant).F64(divisor).F64(factor).I32(offset);
    }
};
inline COldFormulaRecord OldConstant(int value) {
    COldFormulaRecord f;
    f.constant = value;
    return f;
}

// ---- The constructed points' bodies (after the framing), field by field.

// Offset point (2): above version 100 the reference, both formulas, the
// horizontal and vertical labels; up to 100 the reference and dx, dy as
// integers, no colour, no labels.
inline std::vector<BYTE> OldOffsetPointBody(int v, int visible, int ref, const COldFormulaRecord& dx,
                                            const COldFormulaRecord& dy, const COldLabelRecord& h = {},
                                            const COldLabelRecord& vl = {}) {
    COldBytes b;
    if (v <= 100) {
        b.I32(visible).I32(ref).I32(dx.constant).I32(dy.constant);
        return b.bytes;
    }
    OldPointHead(b, v, visible, 5).I32(ref);
    dx.Write(b);
    dy.Write(b);
    h.Write(b);
    vl.Write(b);
    return b.bytes;
}

// The ratio's four values, always all present.
struct COldRatioRecord {
    int m = 0, n = 0;
    double fraction = 0.0;
    int mode = 0;
    void Write(COldBytes& b) const { b.I32(m).I32(n).F64(fraction).I32(mode); }
};
inline COldRatioRecord OldParts(int m, int n) { return {m, n, 0.0, 1}; }
inline COldRatioRecord OldFraction(double f) { return {0, 0, f, 0}; }

// Ratio between two points (3) or on a line from its measuring end (4).
inline std::vector<BYTE> OldRatioPointBody(int v, int visible, int a, int b, const COldRatioRecord& r,
                                           const COldLabelRecord& label = {3}) {
    COldBytes w;
    OldPointHead(w, v, visible, 5).I32(a).I32(b);
    r.Write(w);
    label.Write(w);
    return w.bytes;
}

// Ratio on a curve from a start point (5: refs {start}) or between two of its
// points (35: refs {p1, p2}); the direction flag from version 109.
inline std::vector<BYTE> OldCurveRatioPointBody(int v, int visible, int direction, int curve, std::vector<int> refs,
                                                const COldRatioRecord& r) {
    COldBytes w;
    OldPointHead(w, v, visible, 5);
    if (v >= 109) w.I32(direction);
    w.I32(curve);
    for (int i : refs) w.I32(i);
    r.Write(w);
    return w.bytes;
}

// Distance towards a point (6) or along a line from its measuring end (7).
inline std::vector<BYTE> OldDistancePointBody(int v, int visible, int a, int b, const COldFormulaRecord& d,
                                              const COldLabelRecord& label = {}) {
    COldBytes w;
    OldPointHead(w, v, visible, 5).I32(a).I32(b);
    d.Write(w);
    label.Write(w);
    return w.bytes;
}

// Distance along a curve (8: refs {start}; 36: {start, toward}): the flag
// from 109, the label above 101.
inline std::vector<BYTE> OldCurveDistancePointBody(int v, int visible, int direction, int curve, std::vector<int> refs,
                                                   const COldFormulaRecord& d, const COldLabelRecord& label = {4}) {
    COldBytes w;
    OldPointHead(w, v, visible, 5);
    if (v >= 109) w.I32(direction);
    w.I32(curve);
    for (int i : refs) w.I32(i);
    d.Write(w);
    if (v > 101) label.Write(w);
    return w.bytes;
}

// Points whose record is their references alone: 9 (two lines), 19 (P, A,
// B), 28 (P, D1, D2, L), 30 and 31 (P, L).
inline std::vector<BYTE> OldRefsPointBody(int v, int visible, std::vector<int> refs) {
    COldBytes w;
    OldPointHead(w, v, visible, 5);
    for (int i : refs) w.I32(i);
    return w.bytes;
}

// A line and a circle (21): centre, line, radius, choice, label.
inline std::vector<BYTE> OldLineCirclePointBody(int v, int visible, int centre, int line, const COldFormulaRecord& r,
                                                int choice, const COldLabelRecord& label = {}) {
    COldBytes w;
    OldPointHead(w, v, visible, 5).I32(centre).I32(line);
    r.Write(w);
    w.I32(choice);
    label.Write(w);
    return w.bytes;
}

// Horizontal and vertical (22): A, flag A, B, flag B.
inline std::vector<BYTE> OldCornerPointBody(int v, int visible, int a, int flagA, int b, int flagB) {
    COldBytes w;
    OldPointHead(w, v, visible, 5).I32(a).I32(flagA).I32(b).I32(flagB);
    return w.bytes;
}

// At an angle (29: P, L; 32: P, D1, D2, L): the angle first, the label last.
inline std::vector<BYTE> OldAnglePointBody(int v, int visible, double angle, std::vector<int> refs,
                                           const COldLabelRecord& label = {2}) {
    COldBytes w;
    OldPointHead(w, v, visible, 5).F64(angle);
    for (int i : refs) w.I32(i);
    label.Write(w);
    return w.bytes;
}

// Arcs and circles (curve sub-kinds 3, 4, 7, 8): visible, colour and pen
// style always, width from 114, the defining indices (8: centre, circle
// point; 7: centre, start, end, then the direction flag; 3 and 4: three
// points), the associated index and the two end indices.
struct COldArcBody {
    int visible = 1;
    int color = 30;
    int pen = 2;
    int width = 3;
    std::vector<int> points;
    int direction = 1;  // sub-kind 7 only
    int associated = -1;
    int first = -1, last = -1;
    std::vector<BYTE> Write(int v, int subKind) const {
        COldBytes b;
        b.I32(visible).U16(color).I32(pen);
        if (v >= 114) b.I32(width);
        for (int i : points) b.I32(i);
        if (subKind == 7) b.I32(direction);
        b.I32(associated).I32(first).I32(last);
        return b.bytes;
    }
};

// ---- Points on curves, rays, moved and polar points, texts.

// The head of the records whose colour word is stored in every version.
inline COldBytes& OldPointHeadWithColour(COldBytes& b, int visible, int color) {
    b.I32(visible).U16(color);
    return b;
}

// Two circles (10): centre 1, radius 1, centre 2, radius 2, choice.
inline std::vector<BYTE> OldCircleCirclePointBody(int v, int visible, int c1, const COldFormulaRecord& r1, int c2,
                                                  const COldFormulaRecord& r2, int choice) {
    COldBytes w;
    OldPointHead(w, v, visible, 5).I32(c1);
    r1.Write(w);
    w.I32(c2);
    r2.Write(w);
    w.I32(choice);
    return w.bytes;
}

// A line and a curve (11) or two curves (12): both indices, the crossing number.
inline std::vector<BYTE> OldCrossingNumberPointBody(int v, int visible, int a, int b, int n) {
    COldBytes w;
    OldPointHead(w, v, visible, 5).I32(a).I32(b).I32(n);
    return w.bytes;
}

// Along a curve's tangent (37): curve, tangent point, side, distance, label.
inline std::vector<BYTE> OldCurveChordPointBody(int v, int visible, int curve, int point, int side,
                                                const COldFormulaRecord& d, const COldLabelRecord& label = {}) {
    COldBytes w;
    OldPointHead(w, v, visible, 5).I32(curve).I32(point).I32(side);
    d.Write(w);
    label.Write(w);
    return w.bytes;
}

// Records of indices and integers after a colour word stored in every version:
// 48 (circle 1, circle 2, side 1, side 2), 39 (crossing number, origin,
// direction points, curve), 44 (curve, tangent point, target curve, crossing
// number), 45 (curve, tangent point, line), 47 (centre, source, target, sweep).
inline std::vector<BYTE> OldColouredIntsPointBody(int visible, int color, std::vector<int> ints) {
    COldBytes w;
    OldPointHeadWithColour(w, visible, color);
    for (int i : ints) w.I32(i);
    return w.bytes;
}

// At an angle to a curve (40: angle, origin, curve, crossing number, label;
// 41 and 42: no angle, no label) and parallel to a turned direction (43:
// angle, origin, pivot, direction point, curve, crossing number, label).
inline std::vector<BYTE> OldAngleCurvePointBody(int v, int visible, int sub, double angle, std::vector<int> ints,
                                                const COldLabelRecord& label = {2}) {
    COldBytes w;
    OldPointHead(w, v, visible, 5);
    if (sub == 40 || sub == 43) w.F64(angle);
    for (int i : ints) w.I32(i);
    if (sub == 40 || sub == 43) label.Write(w);
    return w.bytes;
}

// Turned by a stored angle (26): angle, centre, source.
inline std::vector<BYTE> OldRotatePointBody(int v, int visible, double angle, int centre, int source) {
    COldBytes w;
    OldPointHead(w, v, visible, 5).F64(angle).I32(centre).I32(source);
    return w.bytes;
}

// Flipped and moved (27): mode, source, centre, move start, move end.
inline std::vector<BYTE> OldFlipMovePointBody(int v, int visible, int mode, std::vector<int> refs) {
    COldBytes w;
    OldPointHead(w, v, visible, 5).I32(mode);
    for (int i : refs) w.I32(i);
    return w.bytes;
}

// Polar (15-17: origin, distance, angle, labels; 18: origin, distance, A, B,
// angle, labels).
inline std::vector<BYTE> OldPolarPointBody(int v, int visible, int origin, const COldFormulaRecord& d,
                                           std::vector<int> direction, double angle, const COldLabelRecord& length = {},
                                           const COldLabelRecord& angleLabel = {2}) {
    COldBytes w;
    OldPointHead(w, v, visible, 5).I32(origin);
    d.Write(w);
    for (int i : direction) w.I32(i);
    w.F64(angle);
    length.Write(w);
    angleLabel.Write(w);
    return w.bytes;
}

// Along an arc (46): colour always, centre, start, direction flag, length, label.
inline std::vector<BYTE> OldArcDistancePointBody(int visible, int centre, int start, int flag,
                                                 const COldFormulaRecord& length, const COldLabelRecord& label = {}) {
    COldBytes w;
    OldPointHeadWithColour(w, visible, 9).I32(centre).I32(start).I32(flag);
    length.Write(w);
    label.Write(w);
    return w.bytes;
}

// A text (kind 8; 5 before 119): visible, colour, x, y, the text's bytes
// (GB18030 as stored), the font record.
inline std::vector<BYTE> OldTextBody(int visible, int color, int x, int y, const std::string& stored,
                                     const COldFontRecord& font) {
    COldBytes w;
    w.I32(visible).U16(color).I32(x).I32(y).Str(stored);
    font.Write(w);
    return w.bytes;
}

struct COldEarlySizeRecord {
    std::string name;
    double first = 0.0, second = 0.0;
    std::uint32_t color = 0;
};

// The early-piece block behind the full content (version 150 on).
struct COldEarlyBlockRecord {
    int unitsPerMM = 100;
    std::string texts[5] = {"B1", "B2", "B3", "B4", "B5"};
    int pieceCount = 0;
    std::vector<COldEarlySizeRecord> sizes = {{"S", 0, 0, 1}, {"M", 0, 0, 2}, {"L", 0, 0, 3}};
    std::vector<BYTE> pieceBytes;
};

struct COldFile {
    std::uint32_t magic = 0xB5686E9D;
    int version = 164;
    std::uint32_t reservedWord = 0;  // from 158
    int mode = 1;
    int spare = 777;                 // from 150, never the scale
    int legacyWord = 5;
    std::vector<BYTE> legacyBytes = {1, 2, 3};
    std::optional<int> legacyCount;  // overrides legacyBytes.size()
    std::uint32_t idCounter = 40;    // from 150
    std::uint32_t secondId = 7;      // from 155
    int reserved1 = 11, reserved2 = 12;  // from 150
    int scale = 250;
    std::string texts[5] = {"Order 7", "Blouse", "Firm", "Summer", "pic.bmp"};
    COldFontRecord font1;
    COldFontRecord font2{-90, 0, 700, 0, "Hei"};
    std::vector<COldSizeRecord> sizes = {{"S", 1}, {"M", 2}, {"L", 3}};
    std::optional<int> sizeCount;    // overrides sizes.size()
    int base = 1;
    std::vector<COldMeasureRecord> measures = {{"Bust", {880, 920, 960}}, {"Waist", {700, 740, 780}}};
    std::optional<int> measureCount;
    std::vector<COldDimensionRecord> dimensions = {{"Len", 1, -1, -1, -1}, {"Arc", 2, -1, -1, -1, 1, 3, -500, 10, 20}};
    std::optional<int> dimensionCount;
    std::vector<COldElementRecord> elements;
    std::optional<int> objectCount;  // overrides the stored object count
    int pieceCount = 0;
    std::vector<BYTE> pieceBytes;
    COldEarlyBlockRecord block;
    std::vector<BYTE> trailing;      // bytes after the file's content

    // The file; starts and heads (when given) receive each record's offset
    // and head length.
    std::vector<BYTE> Write(std::vector<std::size_t>* starts = nullptr, std::vector<std::size_t>* heads = nullptr) const {
        COldBytes b;
        auto mark = [&](std::size_t head) {
            if (starts) starts->push_back(b.Size());
            if (heads) heads->push_back(head);
        };
        const int v = version;
        mark(8);
        b.U32(magic).I32(v);
        if (v >= 158) b.U32(reservedWord);
        const bool early = (magic == 0x55555555 || magic == 0xAAAAAAAA) && v < 150;
        if (magic == 0x99999999 || magic == 0xB5686E99 || early) {
            b.Raw(trailing);
            return b.bytes;
        }
        mark(8);
        b.I32(mode);
        if (v >= 150) b.I32(spare);
        b.U16(legacyWord);
        for (int i = 0; i < 17; ++i) b.I32(i);
        b.I32(legacyCount.value_or(static_cast<int>(legacyBytes.size()))).Raw(legacyBytes);
        if (v >= 150) b.U32(idCounter);
        if (v >= 155) b.U32(secondId);
        if (v >= 150) b.I32(reserved1).I32(reserved2);
        mark(4);
        b.I32(scale);
        for (int i = 0; i < 4; ++i) b.Str(texts[i]);
        if (v >= 109) b.Str(texts[4]);
        font1.Write(b);
        if (v >= 105) font2.Write(b);
        mark(v >= 164 ? 8 : 4);
        b.I32(sizeCount.value_or(static_cast<int>(sizes.size())));
        if (v >= 164) b.I32(base);
        for (const COldSizeRecord& s : sizes) {
            mark(1);
            b.Str(s.name).U16(s.color);
            if (v == 163) b.I32(99);
        }
        mark(4);
        if (v < 164) b.I32(base);
        b.I32(measureCount.value_or(static_cast<int>(measures.size())));
        for (const COldMeasureRecord& m : measures) {
            mark(1);
            b.Str(m.name);
            for (int value : m.values) b.I32(value);
        }
        const int objects = objectCount.value_or(static_cast<int>(elements.size()) + (v >= 164 ? 14 : 0));
        if (v >= 164) {
            mark(24);
            for (int i = 0; i < 6; ++i) b.I32(100 + i);
            b.I32(objects);
            for (int i = 0; i < 15; ++i) b.I32(200 + i);
        }
        mark(4);
        b.I32(dimensionCount.value_or(static_cast<int>(dimensions.size())));
        for (const COldDimensionRecord& d : dimensions) {
            mark(1 + d.name.size() + 16);
            b.Str(d.name).I32(d.type).I32(d.a).I32(d.b).I32(d.curve);
            if (v > 101) b.I32(d.valid).I32(d.orientation).I32(d.offset).I32(d.dx).I32(d.dy);
        }
        if (v < 164) {
            mark(4);
            b.I32(objects);
        }
        for (const COldElementRecord& e : elements) {
            mark(v >= 150 ? 16 : 8);
            if (v >= 150) b.U32(e.id).I32(e.tag);
            b.I32(e.kind);
            if (e.kind == 1 || (e.kind == 4 && v >= 109)) b.I32(e.subKind);
            b.Raw(e.body);
        }
        mark(4);
        b.I32(pieceCount).Raw(pieceBytes);
        if (v >= 150) {
            mark(4);
            b.I32(block.unitsPerMM);
            for (const std::string& t : block.texts) b.Str(t);
            b.I32(block.pieceCount).I32(static_cast<int>(block.sizes.size()));
            for (const COldEarlySizeRecord& s : block.sizes) b.Str(s.name).F64(s.first).F64(s.second).U32(s.color);
            b.Raw(block.pieceBytes);
        }
        b.Raw(trailing);
        return b.bytes;
    }

    std::string Text() const {
        const std::vector<BYTE> bytes = Write();
        return std::string(bytes.begin(), bytes.end());
    }
};

// ---- Pieces, field by field as the records list them. v is the version.

// An item: id and aux from 150, the kind, the sub-kind of darts, pleats and
// buttonholes, then the body as given.
struct COldItemRecord {
    int id = 0;
    int aux = 0;
    int kind = 0;
    int subKind = 0;
    std::vector<BYTE> body;
    void Write(COldBytes& b, int v) const {
        if (v >= 150) b.I32(id).I32(aux);
        b.I32(kind);
        if (kind == 32 || kind == 64 || kind == 1024) b.I32(subKind);
        b.Raw(body);
    }
};

// A grain line: fixed ends, point indices from 122, per-size ends from 121.
struct COldGrainLineBody {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 1000;
    int first = -1, second = -1;
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> perSize = {};
    std::vector<BYTE> Write(int v) const {
        COldBytes b;
        b.I32(x1).I32(y1).I32(x2).I32(y2);
        if (v >= 122) b.I32(first).I32(second);
        if (v >= 121)
            for (const auto& [a, c] : perSize) b.I32(a.first).I32(a.second).I32(c.first).I32(c.second);
        return b.bytes;
    }
};

// A drill: point index, type, attributes 1-2, flags 1-2, radius; width and
// height from 111, the angle from 112.
struct COldDrillBody {
    int point = -1;
    int type = 0, attr1 = 0, attr2 = 0, flag1 = 0, flag2 = 0, radius = 50;
    int width = 300, height = 200;
    double angle = 0.0;
    std::vector<BYTE> Write(int v) const {
        COldBytes b;
        b.I32(point).I32(type).I32(attr1).I32(attr2).I32(flag1).I32(flag2).I32(radius);
        if (v >= 111) b.I32(width).I32(height);
        if (v >= 112) b.F64(angle);
        return b.bytes;
    }
};

// An outline: the segments (element, start and end point indices), then the
// seam-allowance marks: point index, the arriving width from 106, the
// leaving width, corner type, its length from 117 (and for corners 10 and
// 11 in any version).
struct COldBorderMark {
    int point = -1;
    int arriving = 0, leaving = 0, corner = 1, length = 0;
};
struct COldBorderBody {
    std::vector<std::array<int, 3>> segments;
    std::vector<COldBorderMark> marks;
    std::optional<int> segmentCount, markCount;  // override the sizes
    std::vector<BYTE> Write(int v) const {
        COldBytes b;
        b.I32(segmentCount.value_or(static_cast<int>(segments.size())));
        for (const auto& s : segments) b.I32(s[0]).I32(s[1]).I32(s[2]);
        b.I32(markCount.value_or(static_cast<int>(marks.size())));
        for (const COldBorderMark& m : marks) {
            b.I32(m.point);
            if (v >= 106) b.I32(m.arriving);
            b.I32(m.leaving).I32(m.corner);
            if (v >= 117 || m.corner == 10 || m.corner == 11) b.I32(m.length);
        }
        return b.bytes;
    }
};

struct COldPieceRecord {
    int id = 40;
    int number1 = 5, number2 = 6;
    double area = 12.5, perimeter = 7.25;
    int cachedItems = 3;
    int number3 = 0, number4 = 0;
    std::string texts[3] = {"Front", "Body", "Note"};
    int count = 2;                  // before 162
    std::string countText = "2";    // from 162
    std::string materials = "Shell";
    double shrinkX = 1.5, shrinkY = 2.5;
    int attr1 = 11, attr2 = 3, attr3 = 13, attr4 = 14;
    double attr5 = 0.75;
    int attr6 = 16;
    int reserved = 0;
    int anchor = -1;
    std::optional<int> itemCount;  // overrides items.size()
    std::vector<COldItemRecord> items;
    void Write(COldBytes& b, int v) const {
        if (v >= 150) b.I32(id);
        if (v >= 152) b.I32(number1).I32(number2);
        if (v >= 153) b.F64(area).F64(perimeter).I32(cachedItems);
        if (v >= 159) b.I32(number3);
        if (v >= 161) b.I32(number4);
        for (const std::string& t : texts) b.Str(t);
        if (v >= 162) b.Str(countText);
        else b.I32(count);
        b.Str(materials).F64(shrinkX).F64(shrinkY).I32(attr1).I32(attr2).I32(attr3).I32(attr4).F64(attr5).I32(attr6);
        b.I32(reserved).I32(anchor).I32(itemCount.value_or(static_cast<int>(items.size())));
        for (const COldItemRecord& item : items) item.Write(b, v);
    }
};

// The file's pieces: their count and bytes in the file's version.
inline void SetOldPieces(COldFile& f, const std::vector<COldPieceRecord>& pieces) {
    COldBytes b;
    for (const COldPieceRecord& p : pieces) p.Write(b, f.version);
    f.pieceCount = static_cast<int>(pieces.size());
    f.pieceBytes = b.bytes;
}

// ---- Early pieces, field by field as the block lists them. v is the file's
// version, magic its first word (the extra value of nodes only with
// 0xAAAAAAAA from 107).

inline COldBytes& OldCountedText(COldBytes& b, const std::string& s) {
    b.I32(static_cast<long long>(s.size()));
    b.bytes.insert(b.bytes.end(), s.begin(), s.end());
    return b;
}

struct COldEarlyNodeRecord {
    int kindWord = 0;
    int x = 0, y = 0;
    int extra = 0;
    std::uint32_t id = 0;
    void Write(COldBytes& b, int v, std::uint32_t magic) const {
        b.I32(kindWord).I32(x).I32(y);
        if (magic == 0xAAAAAAAA && v >= 107) b.I32(extra);
        if (v >= 150) b.U32(id);
    }
};

struct COldEarlyCurveRecord {
    int kind = 0;
    int styleWord = 0;   // stored kinds 8 and 9 (as the version carries it)
    int extraWord = 0;   // stored kind 9 from 159
    int curveWord = 0;   // from 150
    std::vector<COldEarlyNodeRecord> nodes;
    std::optional<int> nodeCount;  // overrides nodes.size()
    // Kind 11's body.
    int x = 0, y = 0;
    std::string text;
    COldFontRecord font;
    std::string face = "Kai";
    // Tails: kind 3's seven lengths, kind 26's per-size triples, flag, extra node and word, kind 28's fields.
    std::vector<int> tail3 = {16, 500, 300, 0, 250, 100, 600};
    std::vector<std::uint32_t> tail26;  // 3 per size
    std::optional<COldEarlyNodeRecord> extra26;
    int word26 = 9;
    int type28 = 3, first28 = 0, second28 = 0;
    std::string name28 = "Hip";

    void Write(COldBytes& b, int v, std::uint32_t magic) const {
        b.I32(kind);
        if ((kind == 8 || kind == 9) && ((magic == 0x55555555 && v >= 115) || v >= 151)) b.I32(styleWord);
        if (kind == 9 && v >= 159) b.I32(extraWord);
        if (v >= 150) b.I32(curveWord);
        if (kind == 11) {
            b.I32(x).I32(y);
            OldCountedText(b, text);
            b.I32(font.height).I32(font.width).I32(0).I32(0).I32(font.weight);
            for (int i = 0; i < 8; ++i) b.U8(i == 3 ? font.charSet : 0);
            if (v >= 150) {
                b.Str(face);
            } else {
                std::vector<BYTE> raw(32, 0);
                std::copy(face.begin(), face.end(), raw.begin());
                b.Raw(raw);
            }
            return;
        }
        b.I32(nodeCount.value_or(static_cast<int>(nodes.size())));
        for (const COldEarlyNodeRecord& n : nodes) n.Write(b, v, magic);
        if (kind == 3 && v >= 118)
            for (int t : tail3) b.I32(t);
        if (kind == 26) {
            for (std::uint32_t t : tail26) b.U32(t);
            b.I32(extra26 ? 1 : 0);
            if (extra26) b.I32(extra26->kindWord).I32(extra26->x).I32(extra26->y);
            b.I32(word26);
        }
        if (kind == 28) {
            b.I32(type28).I32(first28).I32(second28);
            OldCountedText(b, name28);
        }
    }
};

struct COldEarlyPieceRecord {
    std::uint32_t id = 31;
    int state = 1, changed = 1, upgraded = 0;
    float rotation = 0.5f;
    int flipH = 1, flipV = 0;
    std::uint32_t reserved3 = 33, reserved4 = 34;  // from 154
    std::uint32_t stored1 = 41, stored2 = 42;      // from 160
    std::string texts[3] = {"Front", "Left", "Cotton"};
    std::string countText = "2";  // from 162; before, an int
    int count = 2;
    std::string material = "Denim";
    double shrink1 = 1.5, shrink2 = 2.5;
    int first = 3, arrow = 1, second = 4, third = 5;
    double fourth = 6.5;
    std::uint32_t fifth = 7;
    std::vector<COldEarlyCurveRecord> curves;
    std::optional<int> curveCount;

    void Write(COldBytes& b, int v, std::uint32_t magic) const {
        if (v >= 150) {
            b.U32(id).I32(state).I32(changed).I32(upgraded);
            std::uint32_t r = 0;
            std::memcpy(&r, &rotation, 4);
            b.U32(r);
            if (v >= 164)
                for (int i = 0; i < 5; ++i) b.I32(90 + i);
            b.I32(flipH).I32(flipV);
        }
        if (v >= 154) b.U32(reserved3).U32(reserved4);
        if (v >= 160) b.U32(stored1).U32(stored2);
        for (const std::string& t : texts) OldCountedText(b, t);
        if (v >= 162) OldCountedText(b, countText);
        else b.I32(count);
        OldCountedText(b, material);
        b.F64(shrink1).F64(shrink2).I32(first).I32(arrow).I32(second).I32(third).F64(fourth).U32(fifth);
        b.I32(curveCount.value_or(static_cast<int>(curves.size())));
        for (const COldEarlyCurveRecord& c : curves) c.Write(b, v, magic);
    }
};

// A curve record of the given kind holding the points' nodes in order.
inline COldEarlyCurveRecord EarlyCurveOf(int kind, const std::vector<std::vector<COldEarlyNodeRecord>>& points) {
    COldEarlyCurveRecord c;
    c.kind = kind;
    for (const auto& p : points) c.nodes.insert(c.nodes.end(), p.begin(), p.end());
    return c;
}

// The block's piece records for a file (sets its piece count and bytes).
inline void SetEarlyPieces(COldFile& f, const std::vector<COldEarlyPieceRecord>& pieces) {
    COldBytes b;
    for (const COldEarlyPieceRecord& p : pieces) p.Write(b, f.version, f.magic);
    f.block.pieceCount = static_cast<int>(pieces.size());
    f.block.pieceBytes = b.bytes;
}

// The body of an early file (versions below 150 of 0x55555555 and
// 0xAAAAAAAA), field by field behind magic and version: spare word, units
// per millimetre, marker word, 17 legacy values, legacy length and its bytes
// above 90, counted texts (the fifth from 116), the display texts and switch
// of 0x55555555 from 108, piece and size counts, sizes with counted names,
// pieces.
struct COldEarlyFileRecord {
    std::uint32_t magic = 0x55555555;
    int version = 121;
    int spare = 4242;
    int unitsPerMM = 10;
    int marker = 0;
    int legacyLength = 90;
    std::optional<int> legacyCount;  // overrides the stored length, not the bytes
    std::string texts[5] = {"E-Order", "E-Style", "E-Firm", "E-Note", "E-pic.bmp"};
    std::string display[2] = {"Disp1", "Disp2"};
    int displaySwitch = 1;
    // The base first in the list, as the early files keep it; sorted S, M, L.
    std::vector<COldEarlySizeRecord> sizes = {{"M", 0, 0, 0x00FF00}, {"S", -1, -1, 0x0000FF}, {"L", 1, 1, 0xFF0000}};
    std::optional<int> sizeCount;
    std::vector<COldEarlyPieceRecord> pieces;
    std::optional<int> pieceCount;

    std::vector<BYTE> Write() const {
        const int v = version;
        COldBytes b;
        b.U32(magic).I32(v).I32(spare).I32(unitsPerMM).U16(static_cast<std::uint16_t>(marker));
        for (int i = 0; i < 17; ++i) b.I32(1000 + i);
        b.I32(legacyCount.value_or(legacyLength));
        for (int i = 90; i < legacyLength; ++i) b.U8(static_cast<std::uint8_t>(i));
        for (int i = 0; i < (v >= 116 ? 5 : 4); ++i) OldCountedText(b, texts[i]);
        if (magic == 0x55555555 && v >= 108) {
            OldCountedText(b, display[0]);
            OldCountedText(b, display[1]);
            b.I32(displaySwitch);
        }
        b.I32(pieceCount.value_or(static_cast<int>(pieces.size())));
        b.I32(sizeCount.value_or(static_cast<int>(sizes.size())));
        for (const COldEarlySizeRecord& s : sizes) {
            OldCountedText(b, s.name);
            b.F64(s.first).F64(s.second).U32(s.color);
        }
        for (const COldEarlyPieceRecord& p : pieces) p.Write(b, v, magic);
        return b.bytes;
    }
};

// A pleat (every sub-kind, every version): start and end point indices, the
// start and end width formulas, fold direction, leg-mark code, reserved
// value, leg-mark type, length and width.
struct COldPleatBody {
    int start = -1, end = -1;
    COldFormulaRecord startWidth, endWidth;
    int fold = 0, legCode = 0, reserved = 0, legType = 0, legLength = 0, legWidth = 0;
    std::vector<BYTE> Write() const {
        COldBytes b;
        b.I32(start).I32(end);
        startWidth.Write(b);
        endWidth.Write(b);
        b.I32(fold).I32(legCode).I32(reserved).I32(legType).I32(legLength).I32(legWidth);
        return b.bytes;
    }
};

// A notch: two point indices, ratio, distance, placement mode, type, depth,
// width, the angle (radians before 106), attributes a-e, f from 155.
struct COldNotchBody {
    int first = -1, second = -1;
    double ratio = 0.0;
    int distance = 0, mode = 0, type = 0, depth = 0, width = 0;
    double angle = 0.0;
    int attr[5] = {0, 0, 0, 0, 0};
    int attrF = 0;
    std::vector<BYTE> Write(int v) const {
        COldBytes b;
        b.I32(first).I32(second).F64(ratio).I32(distance).I32(mode).I32(type).I32(depth).I32(width).F64(angle);
        for (int a : attr) b.I32(a);
        if (v >= 155) b.I32(attrF);
        return b.bytes;
    }
};
