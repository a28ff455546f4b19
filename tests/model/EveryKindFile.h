// The every-kind file: a design file of version 112 built field by field
// (CByteBuilder, never the writer) holding every kind the reader takes, with a
// trailing block whose reduced records are worked out by hand. The pieces are
// straight-edged and the same in both sizes, so every outline, notch and end
// notch of the reduced records can be read off the drawing below.
//
// Every kind that joins the reader adds its records here in a block of its
// own: its elements or primitives, its size-list entries and its reduced
// records, with the working in a comment.
//
// Sizes "S" and "M" (base M). Style elements: 0 and 1 two points, 2 a line
// between them, 3 a reference line, 4 and 5 texts. Three pieces, each with
// the rectangle R = (0, 0) (10000, 0) (10000, 5000) (0, 5000) as its border
// (counter-clockwise: a default notch stands into the piece):
//  - "Front": border, grain line, inner border, notches of the three modes,
//    a notch on the inner border, a one-way notch group in size S only,
//    three assistant curves (end notches at both ends, one end met from
//    outside, notch values without notches);
//  - "Back": border and inner border with seam-line copies (the border's copy
//    holds the cut line), a notch with its copy (partner and source) and a
//    corner notch on the copy without a source;
//  - "Yoke": border with a 10 mm seam allowance and a notch with its cut-line
//    copy; piece texts and point marks, some in one size only, and reserved
//    counts 3 and 2.
//  - "Darts": border and the three inner darts (inner V, diamond, inner
//    tapered), their lines stored from either end;
//  - "Border darts": a wider rectangle whose border, paired with a seam-line
//    copy, carries a V dart and a tapered dart folding it (fold directions 0
//    and 1), and their seam-line copies;
//  - "Pleats": R paired with a seam-line copy, a knife pleat ending inside
//    and a visible box pleat through the piece folding its border at both
//    ends, and their seam-line copies;
//  - "Holes": drill holes on a point and in rows of both modes, a buttonhole
//    of every type, one outside the geometry's domain and a row turning with
//    its line, and a craft picture of every part kind;
//  - "Quilt": border, quilting lines and laser templates on ranges of plain
//    segments, of the border and of a design line.
#pragma once

#include "HandBuiltFile.h"
#include "model/kinds/GDartPleat.h"

#include <array>

namespace every_kind {

constexpr int kVersion = 112;
constexpr int kSizes = 2;
// Where the work area shows the pieces: side by side below the drafting, the
// darts piece below the first.
constexpr CPoint kFrontOffset(-4000, -8000);
constexpr CPoint kBackOffset(-18000, -8000);
constexpr CPoint kYokeOffset(-32000, -8000);
constexpr CPoint kDartsOffset(-4000, -16000);
constexpr CPoint kBorderDartsOffset(-18000, -16000);
constexpr CPoint kPleatsOffset(-42000, -16000);
constexpr CPoint kHolesOffset(-18000, -30000);
constexpr CPoint kQuiltOffset(-4000, -30000);

// A record the same in both sizes, written once per size with its flag.
template <class Write>
void InEverySize(CByteBuilder& b, Write write) {
    for (int s = 0; s < kSizes; ++s) {
        b.Int(1);
        write(s);
    }
}

inline std::vector<CPoint> Same(CPoint p) { return std::vector<CPoint>(kSizes, p); }

inline void AddPoints(CByteBuilder& b, std::initializer_list<CPoint> points) {
    for (CPoint p : points) AddPoint(b, 0, 1, Same(p));
}

inline void AddList(CByteBuilder& b, std::initializer_list<CPoint> points) {
    b.Int(static_cast<int>(points.size()));
    for (CPoint p : points) b.Point(p.x, p.y);
}

// The border of the pieces' rectangle as a reduced record without seam
// allowance: kind, no fold, one outline, no stitch lines.
inline void AddPlainOutlineRecord(CByteBuilder& b, int kind, std::initializer_list<CPoint> outline) {
    b.Int(kind);
    if (kind == PK_BORDER) b.Int(0);
    b.Int(0);
    AddList(b, outline);
    b.Int(0);
}

// The head of a notch's reduced record: kind, reserved, type, width, output,
// plaid matching.
inline void AddNotchRecordHead(CByteBuilder& b, int type, int width, int output = 0) {
    b.Int(PK_NOTCH).Int(0).Int(type).Int(width).Int(output).Int(0).Int(0).Int(0);
}

// A line slot of a notch's reduced record: base and tip of each notch.
inline void AddNotchSlot(CByteBuilder& b, std::initializer_list<std::pair<CPoint, CPoint>> notches) {
    b.Int(static_cast<int>(notches.size()));
    for (const auto& [base, tip] : notches) b.Point(base.x, base.y).Point(tip.x, tip.y);
}

// An end notch's six points from its base, tip and half width h, for a tip
// straight above or below the base (n turns base - tip a quarter).
inline void AddEndNotchPoints(CByteBuilder& b, CPoint base, CPoint tip, int h) {
    const int s = tip.y > base.y ? 1 : -1;  // n = (s h, 0)
    b.Int(1);
    b.Point(base.x, base.y).Point(tip.x, tip.y);
    b.Point(base.x - s * h, base.y).Point(base.x + s * h, base.y);
    b.Point(tip.x + s * h, tip.y).Point(tip.x - s * h, tip.y);
}

// ---- texts and point marks ---------------------------------------------------------------
// Design elements 4 and 5: a text of two lines in the default font above the
// line, and a text of a space at a quarter turn in a font with every field
// set (a text of a space stays after reading; one of line breaks would go).
inline void AddDesignTexts(CByteBuilder& b) {
    AddDesignTextHead(b, 0x203040, CPoint(2000, -3000), "Every kind\r\nof text");
    AddFont(b);
    AddDesignTextHead(b, 0x506070, CPoint(20000, -3000), " ");
    AddStoredFont(b, 420, 77, 900, 700, {1, 2, 3, 134, 5, 6, 7, 49}, "Serif");
}

// The Yoke's texts and marks. Elements 6 (2000, 2000) and 7 (8000, 1000).
// Primitives 2: a text with its own wording in each size; 3: a text in size S
// only, in a turned font; 4: a mark on element 7 in both sizes; 5: a mark on
// element 6 in size M only. Reserved counts 3 and 2.
inline void AddYokeTextsAndMarks(CByteBuilder& b) {
    AddPieceTextHead(b, 6, {"Yoke S", "Yoke M"});
    AddFont(b);
    AddPieceTextHead(b, 6, {"cut 2", ""});
    AddStoredFont(b, 300, 0, 450, 400, {0, 0, 0, 0, 0, 0, 0, 0}, "Sans");
    b.Int(PK_POINT_MARK).Int(7);
    b.Int(PK_POINT_MARK).Int(6);
}

// Their reduced records: a text's anchor position, its text in the size and
// the font; a mark's point and the mirrored flag 0.
inline void AddYokeTextsAndMarksReduced(CByteBuilder& b) {
    InEverySize(b, [&](int s) {
        b.Int(16).Point(2000, 2000).Text(s == 0 ? "Yoke S" : "Yoke M");
        AddFont(b);
    });
    b.Int(1).Int(16).Point(2000, 2000).Text("cut 2");
    AddStoredFont(b, 300, 0, 450, 400, {0, 0, 0, 0, 0, 0, 0, 0}, "Sans");
    b.Int(0);
    InEverySize(b, [&](int) { b.Int(PK_POINT_MARK).Point(8000, 1000).Int(0); });
    b.Int(0);
    b.Int(1).Int(PK_POINT_MARK).Point(2000, 2000).Int(0);
}

// ---- the style up to its pieces -----------------------------------------------------------

inline void AddStyleHead(CByteBuilder& b) {
    AddHead(b, kVersion, {"EK-1", "Every kind", "Customer", "Every kind the reader takes", ""});
    b.Dword(0xFFFFFF).Int(1).Dword(0x0000FF).Int(1).Int(0).Int(2).Point(1, 2).Point(30, 40);
    b.Int(1).Text("Cloth").Dword(0x102030);
    b.Int(2).Text("S").Dword(0x0000FF).Int(1).Text("A").Int(0);
    b.Text("M").Dword(0x00FF00).Int(1).Text("A").Int(1);
    b.Int(1).Dword(0xA95491EA);
    b.Int(1).Text("Waist").Int(700000).Int(720000);
    // A length record measuring straight from style point 0 to point 1.
    b.Int(1).Text("Top").Int(1).Int(1);
    b.Int(1).Int(1).Int(-1).Int(0).Int(1).Int(-1).Int(-1).Int(0).Double(0.0).Point(0, 0);
    AddFont(b);
    b.Dword(0xA8585AA5);
    b.Int(6);
    AddPoint(b, 0x010203, 1, {CPoint(0, 0), CPoint(0, 0)});
    AddPoint(b, 0x010203, 1, {CPoint(29000, 0), CPoint(30000, 0)});
    AddCornerLine(b, kVersion, 0x070809, 0, 0, 1, {1, 0, 0, 0}, {0, 1});
    b.Int(8).Dword(0x090909).Int(1).Int(3).Int(100).Int(200).Double(0.5);
    AddDesignTexts(b);
    b.Dword(0xA55A5AA5);
}

// ---- Front ---------------------------------------------------------------------------------
// Elements: 0, 1 reference points; 2-5 R's corners; 6, 7 grain line; 8-11 the
// inner border (2000, 1000) (4000, 1000) (4000, 2000) (2000, 2000); 12-17 the
// ends of three assistant lines, 18-20 the lines.
// Primitives: 0 border, 1 grain line, 2 inner border, 3-7 notches, 8-10
// assistant curves.
inline void AddFrontRecord(CByteBuilder& b) {
    AddPieceHead(b, "Front", kSizes);
    b.Int(21);
    AddReferencePoints(b, kSizes);
    AddPoints(b, {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}});
    AddPoints(b, {{5000, 1000}, {5000, 4000}});
    AddPoints(b, {{2000, 1000}, {4000, 1000}, {4000, 2000}, {2000, 2000}});
    AddPoints(b, {{6000, 2000}, {6000, 4500}, {7000, -2000}, {7000, 3000}, {8000, 1000}, {9000, 4000}});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, {12, 13});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 1, 2, {1, 0, 0, 0}, {14, 15});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 2, 1, {1, 0, 0, 0}, {16, 17});

    b.Int(11);
    AddBorderCurve(b, kVersion, PK_BORDER, {2, 3, 4, 5}, nullptr, -1);
    AddGrainLine(b, 6, 7, 1);
    AddBorderCurve(b, kVersion, PK_INNER_BORDER, {8, 9, 10, 11}, nullptr, -1);
    // 3: by distance from (0, 0), a centred group of three 4 mm apart.
    CNotchBody byDistance = NotchBody(0, 2, 0, {3000, 3500}, {0.0, 0.0}, NOTCH_T);
    byDistance.count = 3;
    byDistance.spacing = 400;
    AddNotch(b, kVersion, byDistance, -1);
    // 4: by ratio from (10000, 0) to (10000, 5000).
    CNotchBody byRatio = NotchBody(0, 3, 1, {0, 0}, {0.5, 0.25}, NOTCH_V);
    byRatio.pointB = 4;
    byRatio.match = 2;
    byRatio.matchX = 1;
    AddNotch(b, kVersion, byRatio, -1);
    // 5: at the corner (10000, 5000) along the arriving edge.
    CNotchBody atCorner = NotchBody(0, 4, 2, {0, 0}, {0.0, 0.0}, NOTCH_BOX);
    atCorner.backEdge = 1;
    atCorner.output = 1;
    AddNotch(b, kVersion, atCorner, -1);
    // 6: on the inner border, 5 mm from its first corner.
    AddNotch(b, kVersion, NotchBody(2, 8, 0, {500, 500}, {0.0, 0.0}, NOTCH_I), -1);
    // 7: a one-way pair backwards from (0, 5000) on the plain polyline, at
    // an angle that brings it back to the default direction.
    CNotchBody oneWay = NotchBody(0, 5, 0, {-1000, -1000}, {0.0, 0.0}, NOTCH_U);
    oneWay.count = 2;
    oneWay.spacing = 500;
    oneWay.oneWay = 1;
    oneWay.angle = 360.0;
    oneWay.onPolyline = 1;
    AddNotch(b, kVersion, oneWay, -1);
    // 8: free ends, notches at both ends; 9: temporary knife line from
    // outside, tied by type 2 and 4, a notch at its start; 10: the second
    // cutter, tied by type 8, notch values but no notch.
    const std::array<int, 4> freeEnd = {1, -1, -1, -1};
    AddAssistant(b, kVersion, AssistantBody(18, 0, 0, freeEnd, freeEnd, {1, 1, 1, NOTCH_T, 500, 300}));
    AddAssistant(b, kVersion, AssistantBody(19, 1, 1, {2, 0, -1, -1}, {4, 0, 2, 3}, {1, 0, 0, NOTCH_U, 500, 600}));
    AddAssistant(b, kVersion, AssistantBody(20, 2, 0, {8, 0, 4, 5}, freeEnd, {0, 0, 2, NOTCH_V, 300, 200}));

    AddPieceTail(b, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1, 2, 3, 4, 5, 6, 8, 9, 10}}, 0, 1, -1, -1,
                 kFrontOffset);
}

// The reduced record: the border and inner border first, then the others in
// list order, each once per size.
inline void AddFrontReduced(CByteBuilder& b) {
    AddPieceHead(b, "Front", kSizes);
    b.Int(11);
    InEverySize(b, [&](int) { AddPlainOutlineRecord(b, PK_BORDER, {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}}); });
    InEverySize(b, [&](int) {
        AddPlainOutlineRecord(b, PK_INNER_BORDER, {{2000, 1000}, {4000, 1000}, {4000, 2000}, {2000, 2000}});
    });
    InEverySize(b, [&](int) { b.Int(PK_GRAIN_LINE).Int(2).Point(5000, 1000).Point(5000, 4000).Int(1); });
    // 3: d = distance - 4 mm, then every 4 mm along the bottom edge; tips 5 mm
    // into the piece. No seam allowance: the net records fill the first slot.
    InEverySize(b, [&](int s) {
        AddNotchRecordHead(b, NOTCH_T, 300);
        const int x = s == 0 ? 2600 : 3100;
        AddNotchSlot(b, {{{x, 0}, {x, 500}}, {{x + 400, 0}, {x + 400, 500}}, {{x + 800, 0}, {x + 800, 500}}});
        b.Int(0);
    });
    // 4: half, then a quarter, of the right edge; the tip points left.
    InEverySize(b, [&](int s) {
        b.Int(PK_NOTCH).Int(0).Int(NOTCH_V).Int(300).Int(0).Int(2).Int(1).Int(0);
        const int y = s == 0 ? 2500 : 1250;
        AddNotchSlot(b, {{{10000, y}, {9500, y}}});
        b.Int(0);
    });
    // 5: 5 mm back along the right edge from the corner.
    InEverySize(b, [&](int) {
        AddNotchRecordHead(b, NOTCH_BOX, 300, 1);
        AddNotchSlot(b, {{{10000, 5000}, {10000, 4500}}});
        b.Int(0);
    });
    // 6: 5 mm along the inner border's first edge; its tip up.
    InEverySize(b, [&](int) {
        AddNotchRecordHead(b, NOTCH_I, 300);
        AddNotchSlot(b, {{{2500, 1000}, {2500, 1500}}});
        b.Int(0);
    });
    // 7: backwards from (0, 5000) is along the top edge towards +x: 10 and
    // 15 mm; in size S only.
    b.Int(1);
    AddNotchRecordHead(b, NOTCH_U, 300);
    AddNotchSlot(b, {{{1000, 5000}, {1000, 4500}}, {{1500, 5000}, {1500, 4500}}});
    b.Int(0);
    b.Int(0);
    // 8: both ends inside: the first and last millimetre carried on straight
    // to the outline at (6000, 0) and (6000, 5000).
    InEverySize(b, [&](int) {
        b.Int(PK_ASSISTANT_CURVE).Int(0).Int(1).Int(0).Int(0);
        AddList(b, {{6000, 2000}, {6000, 4500}});
        b.Int(0).Int(1).Int(NOTCH_T).Int(500).Int(300);
        AddEndNotchPoints(b, {6000, 0}, {6000, 500}, 150);
        AddEndNotchPoints(b, {6000, 5000}, {6000, 4500}, 150);
    });
    // 9: from outside: the first crossing at (7000, 0).
    InEverySize(b, [&](int) {
        b.Int(PK_ASSISTANT_CURVE).Int(1).Int(2).Int(1).Int(1);
        AddList(b, {{7000, -2000}, {7000, 3000}});
        b.Int(0).Int(0).Int(NOTCH_U).Int(500).Int(600);
        AddEndNotchPoints(b, {7000, 0}, {7000, 500}, 300);
        b.Int(0);
    });
    // 10: no notch flags: nothing present.
    InEverySize(b, [&](int) {
        b.Int(PK_ASSISTANT_CURVE).Int(2).Int(1).Int(2).Int(0);
        AddList(b, {{8000, 1000}, {9000, 4000}});
        b.Int(0).Int(2).Int(NOTCH_V).Int(300).Int(200);
        b.Int(0).Int(0);
    });
}

// ---- Back ------------------------------------------------------------------------------------
// Elements: 0, 1 reference points; 2-5 R's corners; 6-9 the seam-line copy
// (-1000, -1000) (11000, -1000) (11000, 6000) (-1000, 6000); 10-13 the inner
// border (2000, 1000) (4000, 1000) (4000, 3000) (2000, 3000); 14-17 its copy
// (2500, 1500) (3500, 1500) (3500, 2500) (2500, 2500).
// Primitives: 0 border, 1 its copy (holding the cut line), 2 inner border,
// 3 its copy (holding the net line), 4 a notch, 5 its copy on the seam line,
// 6 a corner notch on the seam line without a source.
inline void AddBackRecord(CByteBuilder& b) {
    AddPieceHead(b, "Back", kSizes);
    b.Int(18);
    AddReferencePoints(b, kSizes);
    AddPoints(b, {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}});
    AddPoints(b, {{-1000, -1000}, {11000, -1000}, {11000, 6000}, {-1000, 6000}});
    AddPoints(b, {{2000, 1000}, {4000, 1000}, {4000, 3000}, {2000, 3000}});
    AddPoints(b, {{2500, 1500}, {3500, 1500}, {3500, 2500}, {2500, 2500}});
    b.Int(7);
    AddBorderCurve(b, kVersion, PK_BORDER, {2, 3, 4, 5}, nullptr, 1);
    AddSeamLineCurve(b, kVersion, PK_SEAM_LINE, {6, 7, 8, 9}, 1, 0);
    AddBorderCurve(b, kVersion, PK_INNER_BORDER, {10, 11, 12, 13}, nullptr, 3);
    AddSeamLineCurve(b, kVersion, PK_INNER_SEAM_LINE, {14, 15, 16, 17}, 0, 2);
    AddNotch(b, kVersion, NotchBody(0, 2, 0, {3000, 3000}, {0.0, 0.0}, NOTCH_T), 5);
    AddSeamLineNotch(b, kVersion, NotchBody(1, 6, 0, {4000, 4000}, {0.0, 0.0}, NOTCH_T), 0, 4);
    AddSeamLineNotch(b, kVersion, NotchBody(1, 7, 2, {0, 0}, {0.0, 0.0}, NOTCH_I), 0, -1);
    AddPieceTail(b, {{0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}}, 0, 1, -1, -1, kBackOffset);
}

// The copies are not written: their lines go out through their borders.
// The border's copy holds the cut line, which lies outside: the copy's outline
// first. The inner border's copy holds the net line; the inner border's own
// outline (its cut line) is the larger, so it does not lie outward: the net
// line first.
inline void AddBackReduced(CByteBuilder& b) {
    AddPieceHead(b, "Back", kSizes);
    b.Int(5);
    InEverySize(b, [&](int) {
        b.Int(PK_BORDER).Int(0).Int(1);
        AddList(b, {{-1000, -1000}, {11000, -1000}, {11000, 6000}, {-1000, 6000}});
        AddList(b, {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}});
        b.Int(0);
    });
    InEverySize(b, [&](int) {
        b.Int(PK_INNER_BORDER).Int(1);
        AddList(b, {{2500, 1500}, {3500, 1500}, {3500, 2500}, {2500, 2500}});
        AddList(b, {{2000, 1000}, {4000, 1000}, {4000, 3000}, {2000, 3000}});
        b.Int(0);
    });
    // 4: on the border of a pair whose cut line lies outward while the border
    // is not the pair's cut line: the second slot.
    InEverySize(b, [&](int) {
        AddNotchRecordHead(b, NOTCH_T, 300);
        b.Int(0);
        AddNotchSlot(b, {{{3000, 0}, {3000, 500}}});
    });
    // 5: on the copy, which is the pair's cut line and lies outward: first.
    InEverySize(b, [&](int) {
        AddNotchRecordHead(b, NOTCH_T, 300);
        AddNotchSlot(b, {{{3000, -1000}, {3000, -500}}});
        b.Int(0);
    });
    // 6: 5 mm along the leaving edge from (11000, -1000).
    InEverySize(b, [&](int) {
        AddNotchRecordHead(b, NOTCH_I, 300);
        AddNotchSlot(b, {{{11000, -1000}, {11000, -500}}});
        b.Int(0);
    });
}

// ---- Yoke ------------------------------------------------------------------------------------
// Elements: 0, 1 reference points; 2-5 R's corners, each with a 10 mm seam
// record (plain corner); 6, 7 the points of the texts and marks.
// Primitives: 0 border, 1 a notch at 30 mm, 2-5 texts and marks.
inline void AddYokeRecord(CByteBuilder& b) {
    AddPieceHead(b, "Yoke", kSizes);
    b.Int(8);
    AddReferencePoints(b, kSizes);
    AddPoints(b, {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}});
    AddPoints(b, {{2000, 2000}, {8000, 1000}});
    b.Int(6);
    const CSeamValues seam{1000, 1000, 1, 0};
    AddBorderCurve(b, kVersion, PK_BORDER, {2, 3, 4, 5}, &seam, -1);
    AddNotch(b, kVersion, NotchBody(0, 2, 0, {3000, 3000}, {0.0, 0.0}, NOTCH_I), -1);
    AddYokeTextsAndMarks(b);
    AddPieceTail(b, {{0, 1, 2, 3, 4}, {0, 1, 2, 4, 5}}, 0, 1, -1, -1, kYokeOffset, 3, 2);
}

// The cut line lies outward: it comes first, in the border's record and in
// the notch's, whose copy on it stands 10 mm further out.
inline void AddYokeReduced(CByteBuilder& b) {
    AddPieceHead(b, "Yoke", kSizes);
    b.Int(6);
    InEverySize(b, [&](int) {
        b.Int(PK_BORDER).Int(0).Int(1);
        AddList(b, {{-1000, -1000}, {11000, -1000}, {11000, 6000}, {-1000, 6000}});
        AddList(b, {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}});
        b.Int(0);
    });
    InEverySize(b, [&](int) {
        AddNotchRecordHead(b, NOTCH_I, 300);
        AddNotchSlot(b, {{{3000, -1000}, {3000, -500}}});
        AddNotchSlot(b, {{{3000, 0}, {3000, 500}}});
    });
    AddYokeTextsAndMarksReduced(b);
}

// ---- Darts -----------------------------------------------------------------------------------
// Elements: 0, 1 reference points; 2-5 R's corners; 6-8 the inner V dart's
// mouth ends and apex, 9 its line from the apex; 10-13 the diamond dart's
// mouth ends, waist and tip, 14 its upper line, 15 its lower line from the
// tip; 16-18 the inner tapered dart's tips and waist, 19 its first side from
// the waist, 20 its second side from the tip.
// Primitives: 0 border, 1 inner V dart, 2 diamond dart, 3 inner tapered dart.
inline void AddDartsRecord(CByteBuilder& b) {
    AddPieceHead(b, "Darts", kSizes);
    b.Int(21);
    AddReferencePoints(b, kSizes);
    AddPoints(b, {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}});
    AddPoints(b, {{2000, 1000}, {3000, 1000}, {2500, 4000}});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, {8, 6});
    AddPoints(b, {{5000, 1000}, {6000, 1000}, {5200, 2000}, {5500, 4000}});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, {10, 12});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, {13, 12});
    AddPoints(b, {{8000, 1000}, {8000, 4000}, {8500, 2500}});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, {18, 16});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, {17, 18});

    b.Int(4);
    AddBorderCurve(b, kVersion, PK_BORDER, {2, 3, 4, 5}, nullptr, -1);
    // Kind, sub-kind, processing mode, drill command and radius, the elements
    // in parameter order, the drill distances.
    b.Int(PK_DART).Int(DART_INNER_V).Int(0).Int(DRILL_MAKE).Int(300).Int(6).Int(7).Int(8).Int(9).Int(500).Int(200);
    b.Int(PK_DART).Int(DART_DIAMOND).Int(DART_PROCESS_NONE).Int(DRILL_M43).Int(250);
    b.Int(10).Int(11).Int(12).Int(13).Int(14).Int(15).Int(400).Int(300).Int(100);
    b.Int(PK_DART).Int(DART_INNER_TAPERED).Int(DART_CUT).Int(DRILL_M44).Int(200);
    b.Int(16).Int(17).Int(18).Int(19).Int(20).Int(600).Int(150);
    AddPieceTail(b, {{0, 1, 2, 3}, {0, 1, 2, 3}}, 0, 1, -1, -1, kDartsOffset);
}

// Inner darts leave the border as it is. Their shapes, the same in both sizes:
// - inner V dart: the line runs from the mouth start to the apex; the second
//   leg is it mirrored about the line from the mouth's middle (2500, 1000) to
//   the apex, x = 2500;
// - diamond dart: the upper line from the mouth start to the waist, the lower
//   one from the waist to the tip (stored the other way); both mirrored about
//   x = 5500, the line from the mouth's middle to the tip, and so the waist;
// - inner tapered dart: each side from the waist to its tip, both and the
//   waist mirrored about the line through the tips, x = 8000.
inline void AddDartsReduced(CByteBuilder& b) {
    AddPieceHead(b, "Darts", kSizes);
    b.Int(4);
    InEverySize(b, [&](int) { AddPlainOutlineRecord(b, PK_BORDER, {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}}); });
    InEverySize(b, [&](int) {
        b.Int(PK_DART).Int(DART_INNER_V).Int(0).Int(DRILL_MAKE).Int(300);
        b.Point(2000, 1000).Point(3000, 1000).Point(2500, 4000);
        AddList(b, {{2000, 1000}, {2500, 4000}});
        AddList(b, {{3000, 1000}, {2500, 4000}});
        b.Int(500).Int(200);
    });
    InEverySize(b, [&](int) {
        b.Int(PK_DART).Int(DART_DIAMOND).Int(DART_PROCESS_NONE).Int(DRILL_M43).Int(250);
        b.Point(5000, 1000).Point(6000, 1000).Point(5200, 2000).Point(5800, 2000).Point(5500, 4000);
        AddList(b, {{5000, 1000}, {5200, 2000}});
        AddList(b, {{5200, 2000}, {5500, 4000}});
        AddList(b, {{6000, 1000}, {5800, 2000}});
        AddList(b, {{5800, 2000}, {5500, 4000}});
        b.Int(400).Int(300).Int(100);
    });
    InEverySize(b, [&](int) {
        b.Int(PK_DART).Int(DART_INNER_TAPERED).Int(DART_CUT).Int(DRILL_M44).Int(200);
        b.Point(8000, 1000).Point(8000, 4000).Point(8500, 2500).Point(7500, 2500);
        AddList(b, {{8500, 2500}, {8000, 1000}});
        AddList(b, {{7500, 2500}, {8000, 1000}});
        AddList(b, {{8500, 2500}, {8000, 4000}});
        AddList(b, {{7500, 2500}, {8000, 4000}});
        b.Int(600).Int(150);
    });
}

// ---- Border darts ----------------------------------------------------------------------------
// A wider rectangle W = (0, 0) (20000, 0) (20000, 10000) (0, 10000), so that
// the edge part a dart folds over stays on one edge, with its seam-line copy
// (-1000, -1000) (21000, -1000) (21000, 11000) (-1000, 11000) holding the cut
// line, as on the Back. The darts' legs run in the direction (3, 4), so that
// the point 1 mm along a leg, which fixes the fold line, is a whole point.
// Elements: 0, 1 reference points; 2-5 W's corners; 6-9 the copy's; 10-12 the
// V dart's legs (10000, 0) (14200, 0) and apex (12100, 2800), 13 its line
// stored from the apex; 14-16 the tapered dart's mouth (14200, 10000)
// (10000, 10000) and waist (13600, 9200), 17 its tip (12100, 4000), 18 its
// upper line stored from the waist, 19 its lower line.
// Primitives: 0 border, 1 its copy, 2 V dart, 3 tapered dart, 4 and 5 their
// seam-line copies on the copy (the same points and lines, as the exchange
// makes them).
inline void AddBorderDartsRecord(CByteBuilder& b) {
    AddPieceHead(b, "Border darts", kSizes);
    b.Int(20);
    AddReferencePoints(b, kSizes);
    AddPoints(b, {{0, 0}, {20000, 0}, {20000, 10000}, {0, 10000}});
    AddPoints(b, {{-1000, -1000}, {21000, -1000}, {21000, 11000}, {-1000, 11000}});
    AddPoints(b, {{10000, 0}, {14200, 0}, {12100, 2800}});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, {12, 10});
    AddPoints(b, {{14200, 10000}, {10000, 10000}, {13600, 9200}, {12100, 4000}});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, {16, 14});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, {16, 17});

    b.Int(6);
    AddBorderCurve(b, kVersion, PK_BORDER, {2, 3, 4, 5}, nullptr, 1);
    AddSeamLineCurve(b, kVersion, PK_SEAM_LINE, {6, 7, 8, 9}, 1, 0);
    // Kind, sub-kind, fold direction, processing mode, drill command and
    // radius, notch command, type, depth and width, then the class's body:
    // border, elements, distances, partner (or exchange flag and source).
    const auto vDart = [&](int kind, int border) {
        b.Int(kind).Int(DART_V).Int(DART_FOLD_NONE).Int(DART_DRILL_AND_NOTCHES).Int(DRILL_MAKE).Int(300);
        b.Int(LEG_NOTCH_CUT).Int(LEG_NOTCH_T).Int(500).Int(200);
        b.Int(border).Int(10).Int(11).Int(12).Int(13).Int(1500);
    };
    const auto tapered = [&](int kind, int border) {
        b.Int(kind).Int(DART_TAPERED).Int(DART_FOLD_CLOCKWISE).Int(DART_CUT).Int(DRILL_M45).Int(250);
        b.Int(LEG_NOTCH_M68).Int(LEG_NOTCH_U).Int(400).Int(300);
        b.Int(border).Int(14).Int(15).Int(16).Int(17).Int(18).Int(19).Int(1000).Int(500);
    };
    vDart(PK_DART, 0);
    b.Int(4);
    tapered(PK_DART, 0);
    b.Int(5);
    vDart(PK_SEAM_LINE_DART, 1);
    b.Int(1).Int(2);
    tapered(PK_SEAM_LINE_DART, 1);
    b.Int(0).Int(3);
    AddPieceTail(b, {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}}, 0, 1, -1, -1, kBorderDartsOffset);
}

// ---- Pleats ----------------------------------------------------------------------------------
// R with a seam-line copy holding the cut line, as on the Back.
// Elements: 0, 1 reference points; 2-5 R's corners; 6-9 the copy's; 10-13
// the knife pleat's lines (2000, 0)-(2000, 3000) and (3000, 0)-(3000, 3000),
// 14 its pleat line; 15-18 the box pleat's lines (6000, 0)-(6000, 5000) and
// (8000, 0)-(8000, 5000), 19 its pleat line stored from the far end.
// Primitives: 0 border, 1 its copy, 2 a knife pleat ending inside, 3 a
// visible box pleat through the piece, folded at both ends of the one
// border, 20 mm long in size M only; 4 and 5 their seam-line copies.
inline void AddPleatsRecord(CByteBuilder& b) {
    AddPieceHead(b, "Pleats", kSizes);
    b.Int(20);
    AddReferencePoints(b, kSizes);
    AddPoints(b, {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}});
    AddPoints(b, {{-1000, -1000}, {11000, -1000}, {11000, 6000}, {-1000, 6000}});
    AddPoints(b, {{2000, 0}, {2000, 3000}, {3000, 0}, {3000, 3000}});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, {10, 11});
    AddPoints(b, {{6000, 0}, {6000, 5000}, {8000, 0}, {8000, 5000}});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, {16, 15});

    b.Int(6);
    AddBorderCurve(b, kVersion, PK_BORDER, {2, 3, 4, 5}, nullptr, 1);
    AddSeamLineCurve(b, kVersion, PK_SEAM_LINE, {6, 7, 8, 9}, 1, 0);
    // Kind, sub-kind, ends inside, notch command, type, depth and width,
    // slash interval, count and start; the family's flags, the borders, the
    // elements, the lengths, then partner (or exchange flag and source).
    const auto knife = [&](int kind, int border) {
        b.Int(kind).Int(PLEAT_KNIFE).Int(1).Int(LEG_NOTCH_CUT).Int(LEG_NOTCH_T).Int(500).Int(200);
        b.Int(600).Int(0).Int(1000);
        b.Int(0).Int(1).Int(border).Int(-1).Int(10).Int(11).Int(12).Int(13).Int(14).Int(2).Int(3000).Int(3000);
    };
    const auto box = [&](int kind, int border) {
        b.Int(kind).Int(PLEAT_BOX).Int(0).Int(LEG_NOTCH_M68).Int(LEG_NOTCH_V).Int(400).Int(300);
        b.Int(500).Int(0).Int(800);
        b.Int(0).Int(border).Int(border).Int(15).Int(16).Int(17).Int(18).Int(19).Int(2).Int(0).Int(2000);
    };
    knife(PK_PLEAT, 0);
    b.Int(4);
    box(PK_PLEAT, 0);
    b.Int(5);
    knife(PK_SEAM_LINE_PLEAT, 1);
    b.Int(1).Int(2);
    box(PK_SEAM_LINE_PLEAT, 1);
    b.Int(0).Int(3);
    AddPieceTail(b, {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}}, 0, 1, -1, -1, kPleatsOffset);
}

// The folds, the same in both sizes. Each dart folds the edge part beyond one
// leg over that leg (the line through the leg point and the point 1 mm along
// the leg): the part runs from the leg point to where the fold's image of
// the centre line meets the outline, H, and its mirror image, which ends on
// the centre line, becomes the cap from P1 to P2.
// - V dart, fold direction 0, on the bottom edge: P1 (10000, 0), P2
//   (14200, 0), apex A (12100, 2800), M (12100, 0). The fold line runs
//   through P1 along (3, 4); M mirrored about it is (9412, 2016), A stays.
//   The line through them, along (24, 7), meets the bottom edge at
//   H = (9412 - 2016 x 24 / 7, 0) = (2500, 0), 75 mm back from P1 (its other
//   crossing, on the right edge, lies much farther round). H mirrored:
//   P1 + 300 x (7, -24) = (12100, -7200), the cap point.
// - Tapered dart, fold direction 1, on the top edge (which runs towards -x):
//   P1 (14200, 10000), P2 (10000, 10000), tip (12100, 4000). Clockwise, the
//   fold is over the second leg: the point 1 mm along the upper line,
//   (14140, 9920), mirrored about the centre line x = 12100 gives (10060,
//   9920), and the fold line runs through P2 along (3, -4). Everything is
//   the V dart's case turned half round: H = (2500, 10000), 75 mm on from
//   P2, and the cap point (12100, 17200).
// The copies' legs do not lie on the copy: it stays as it is. The outline
// keeps no point twice: P1, the cap point, P2.
inline void AddBorderDartsReduced(CByteBuilder& b) {
    AddPieceHead(b, "Border darts", kSizes);
    b.Int(5);
    InEverySize(b, [&](int) {
        b.Int(PK_BORDER).Int(0).Int(1);
        AddList(b, {{-1000, -1000}, {21000, -1000}, {21000, 11000}, {-1000, 11000}});
        AddList(b, {{0, 0}, {10000, 0}, {12100, -7200}, {14200, 0}, {20000, 0}, {20000, 10000}, {14200, 10000},
                    {12100, 17200}, {10000, 10000}, {0, 10000}});
        b.Int(0);
    });
    // A dart's shape slots: the first for the net line, the second for the
    // cut line. The border is the net line of a pair whose cut line lies
    // outward: a dart on it fills the first slot, a copy on the copy (the cut
    // line) the second. Both copies write kind 64 and the border's number 0.
    // V dart shape: P1, P2, A; leg 1 from P1 to A (the line is stored from
    // the apex); leg 2 its mirror about x = 12100.
    const auto vDart = [&](bool copy) {
        InEverySize(b, [&](int) {
            b.Int(PK_DART).Int(DART_V).Int(DART_FOLD_NONE).Int(DART_DRILL_AND_NOTCHES).Int(DRILL_MAKE).Int(300);
            b.Int(LEG_NOTCH_CUT).Int(LEG_NOTCH_T).Int(500).Int(200).Int(0);
            if (copy) b.Int(0);
            b.Int(1).Point(10000, 0).Point(14200, 0).Point(12100, 2800);
            AddList(b, {{10000, 0}, {12100, 2800}});
            AddList(b, {{14200, 0}, {12100, 2800}});
            if (!copy) b.Int(0);
            b.Int(1500);
        });
    };
    // Tapered dart shape: P1, P2, the waist P3 (13600, 9200) and its mirror
    // about x = 12100, P3' (10600, 9200), the tip; the upper segment from P1
    // (stored from the waist), the lower one, and their mirrors.
    const auto tapered = [&](bool copy) {
        InEverySize(b, [&](int) {
            b.Int(PK_DART).Int(DART_TAPERED).Int(DART_FOLD_CLOCKWISE).Int(DART_CUT).Int(DRILL_M45).Int(250);
            b.Int(LEG_NOTCH_M68).Int(LEG_NOTCH_U).Int(400).Int(300).Int(0);
            if (copy) b.Int(0);
            b.Int(1).Point(14200, 10000).Point(10000, 10000).Point(13600, 9200).Point(10600, 9200).Point(12100, 4000);
            AddList(b, {{14200, 10000}, {13600, 9200}});
            AddList(b, {{13600, 9200}, {12100, 4000}});
            AddList(b, {{10000, 10000}, {10600, 9200}});
            AddList(b, {{10600, 9200}, {12100, 4000}});
            if (!copy) b.Int(0);
            b.Int(1000).Int(500);
        });
    };
    vDart(false);
    tapered(false);
    vDart(true);
    tapered(true);
}

// The folds on the bottom edge, then on the top edge; each leg point is
// inserted into the edge it lies on and the outline keeps no point twice.
// - Knife pleat, folded over its first line x = 2000: the middle line
//   x = 2500 mirrored is x = 1500, which meets the edge 5 mm back from P1;
//   that piece of edge mirrored, (2000, 0)-(2500, 0), and carried on to P3:
//   (2000, 0) (2500, 0) (3000, 0).
// - Box pleat, first end: the outer lines x = 5500 and x = 8500 (the quarter
//   lines 6500 and 7500 mirrored about the pleat lines) meet the edge 5 mm
//   beyond each leg; each piece mirrored back and carried to the middle:
//   (6000, 0) (6500, 0) (7000, 0) (7500, 0) (8000, 0). Second end, on the top
//   edge from P4 to P2: (8000, 5000) (7500, 5000) (7000, 5000) (6500, 5000)
//   (6000, 5000).
// The copies' legs do not lie on the copy: it stays as it is.
inline void AddPleatsReduced(CByteBuilder& b) {
    AddPieceHead(b, "Pleats", kSizes);
    b.Int(5);
    InEverySize(b, [&](int) {
        b.Int(PK_BORDER).Int(0).Int(1);
        AddList(b, {{-1000, -1000}, {11000, -1000}, {11000, 6000}, {-1000, 6000}});
        AddList(b, {{0, 0}, {2000, 0}, {2500, 0}, {3000, 0}, {6000, 0}, {6500, 0}, {7000, 0}, {7500, 0}, {8000, 0},
                    {10000, 0}, {10000, 5000}, {8000, 5000}, {7500, 5000}, {7000, 5000}, {6500, 5000}, {6000, 5000},
                    {0, 5000}});
        b.Int(0);
    });
    // The slots as for the darts: the pleats on the border (the net line)
    // fill the first, their copies the second. Kind 128 and the border's
    // number 0 for all.
    // Knife pleat: ends inside, so field 3 is 1 and no second border; fold
    // 0, hidden 1; P1..P4, the middle line's ends M1 (2500, 0) and M2 (2500,
    // 3000), lines A, B, C, no slashes. The copy's M1 is snapped onto the
    // copy along the middle line: (2500, -1000).
    const auto knife = [&](bool copy) {
        const int m1 = copy ? -1000 : 0;
        InEverySize(b, [&](int) {
            b.Int(PK_PLEAT).Int(PLEAT_KNIFE).Int(1).Int(LEG_NOTCH_CUT).Int(LEG_NOTCH_T).Int(500).Int(200);
            b.Int(600).Int(0).Int(1000).Int(0).Int(0).Int(1);
            if (copy) b.Int(0);
            b.Int(1).Point(2000, 0).Point(2000, 3000).Point(3000, 0).Point(3000, 3000).Point(2500, m1).Point(2500, 3000);
            AddList(b, {{2000, 0}, {2000, 3000}});
            AddList(b, {{3000, 0}, {3000, 3000}});
            AddList(b, {{2500, m1}, {2500, 3000}});
            b.Int(0);
            if (!copy) b.Int(0);
        });
    };
    // Box pleat, visible, through: in size S (length 0) field 3 is its own
    // 0 and the second border's number follows; in size M (20 mm) it is 1.
    // Points M, P, Q, R (Q halfway between P and M, R = Q mirrored about its
    // pleat line): the ends of the middle, quarter and outer lines are
    // snapped onto the first and second border, which for the copy is the
    // copy (y = -1000 and 6000); P stays. Lines C, A, B, D, E, F, G from
    // their start points to their ends; with 20 mm, F, D, E and G end 20 mm
    // along, and A, B and C where the joining segments cross them, at the
    // same height. The pleat line is stored from its far end: it is turned
    // to run from P1.
    const auto box = [&](bool copy) {
        const int y1 = copy ? -1000 : 0, y2 = copy ? 6000 : 5000;
        InEverySize(b, [&](int s) {
            const int field3 = s == 0 ? 0 : 1;
            b.Int(PK_PLEAT).Int(PLEAT_BOX).Int(field3).Int(LEG_NOTCH_M68).Int(LEG_NOTCH_V).Int(400).Int(300);
            b.Int(500).Int(0).Int(800).Int(0);
            if (field3 == 0) b.Int(0);
            b.Int(0);
            if (copy) b.Int(0);
            b.Int(1).Point(7000, y1).Point(7000, y2).Point(6000, 0).Point(6000, 5000).Point(8000, 0).Point(8000, 5000);
            b.Point(6500, y1).Point(6500, y2).Point(7500, y1).Point(7500, y2);
            b.Point(5500, y1).Point(5500, y2).Point(8500, y1).Point(8500, y2);
            // Where a line ends: its end point, or 20 mm along the outer and
            // quarter lines in size M (y1 + 2000) and as high on the others.
            const int cut = y1 + 2000;
            const auto line = [&](int x, int from, int to) { AddList(b, {{x, from}, {x, s == 0 ? to : cut}}); };
            line(7000, y1, y2);
            line(6000, 0, 5000);
            line(8000, 0, 5000);
            line(6500, y1, y2);
            line(7500, y1, y2);
            line(5500, y1, y2);
            line(8500, y1, y2);
            b.Int(0).Int(0);
            if (!copy) b.Int(0);
        });
    };
    knife(false);
    box(false);
    knife(true);
    box(true);
}

// ---- Holes ---------------------------------------------------------------------------------
// R with drill holes, buttonholes and a craft picture; none of them touches
// the border.
// Elements: 0, 1 reference points; 2-5 R's corners; 6 (1000, 1000); 7, 8
// (1000, 2000) and (9000, 2000), 9 the line between them; 10-18 (1000,
// 3500) to (9000, 3500) 10 mm apart, one per buttonhole type 0 to 8; 19
// (9500, 1000); 20, 21 (500, 4500) and (500, 500), 22 the line between them,
// running down.
// Primitives: 0 border; 1-3 drill holes: on point 6, a row 10 mm apart with
// gaps along line 9 (spacing mode), groups spread evenly along it (even
// mode); 4-12 a buttonhole of each type on points 10-18; 13 a buttonhole
// whose values leave the geometry's domain; 14 a row of buttonholes along
// line 22 whose angle follows the line; 15 a craft picture of every part
// kind.
struct CButtonValues {
    int type;
    double angle;
    int d[5];
};
inline constexpr CButtonValues kButtons[] = {
    {0, 0.0, {1000, 600, 200, 0, 0}},   {1, 0.0, {800, 300, 100, 0, 0}},    {2, 0.0, {900, 300, 200, 600, 100}},
    {3, 0.0, {800, 300, 100, 400, 100}}, {4, 0.0, {900, 250, 400, 100, 300}}, {5, 0.0, {900, 200, 500, 100, 0}},
    {6, 90.0, {800, 200, 0, 0, 0}},     {7, 0.0, {800, 400, 200, 0, 0}},    {8, 0.0, {400, 200, 0, 0, 0}},
    {2, 0.0, {900, 600, 200, 200, 0}},  {6, 0.0, {600, 100, 0, 0, 0}},
};
inline void AddButtonValues(CByteBuilder& b, const CButtonValues& v) {
    b.Int(v.type).Double(v.angle);
    for (int d : v.d) b.Int(d);
}
// A row's references and its one-off values: placement mode, direction, show
// first and last, group size.
inline void AddRowHead(CByteBuilder& b, int kind, std::array<int, 3> refs, std::array<int, 5> values) {
    b.Int(kind);
    for (int r : refs) b.Int(r);
    for (int v : values) b.Int(v);
}
// A size's row values: count, first and last distance, group spacing, gaps.
inline void AddRowSize(CByteBuilder& b, int count, int first, int last, int spacing, std::initializer_list<int> gaps) {
    b.Int(count).Int(first).Int(last).Int(spacing).Int(static_cast<int>(gaps.size()));
    for (int g : gaps) b.Int(g);
}
// The picture's parts: kind, line type, width, points, the tangent flags.
struct CPictureValues {
    int kind, lineType, width;
    std::vector<CPoint> points;
    int startTangent, endTangent;
};
inline const std::vector<CPictureValues>& PictureParts() {
    static const std::vector<CPictureValues> parts = {
        {0, 0, 1, {{2000, 4500}}, 0, 0},
        {3, 1, 2, {{3000, 4200}, {4000, 4800}, {5000, 4200}}, 0, 0},
        {4, 0, 1, {{6000, 4200}, {7000, 4200}, {7000, 4800}}, 0, 0},
        {1, 2, 1, {{7500, 4500}, {8000, 4500}, {9000, 4500}, {9500, 4500}}, 1, 1},
        {2, 0, 1, {{1000, 4200}, {1500, 4200}}, 0, 0},
        {6, 0, 1, {{1000, 4800}}, 0, 0},
    };
    return parts;
}

inline void AddHolesRecord(CByteBuilder& b) {
    AddPieceHead(b, "Holes", kSizes);
    b.Int(23);
    AddReferencePoints(b, kSizes);
    AddPoints(b, {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}});
    AddPoints(b, {{1000, 1000}, {1000, 2000}, {9000, 2000}});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, {7, 8});
    for (int x = 1000; x <= 9000; x += 1000) AddPoints(b, {{x, 3500}});
    AddPoints(b, {{9500, 1000}, {500, 4500}, {500, 500}});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, {20, 21});

    b.Int(16);
    AddBorderCurve(b, kVersion, PK_BORDER, {2, 3, 4, 5}, nullptr, -1);
    // Drill holes: the row head, the attributes (operation, radius, matching
    // number, x, y), the per-size values.
    AddRowHead(b, PK_DRILL_HOLE, {6, -1, -1}, {0, 1, 1, 1, 1});
    b.Int(0).Int(200).Int(0).Int(0).Int(0);
    for (int s = 0; s < kSizes; ++s) AddRowSize(b, 1, 0, 0, 0, {});
    AddRowHead(b, PK_DRILL_HOLE, {9, 7, -1}, {1, 1, 1, 1, 1});
    b.Int(1).Int(150).Int(2).Int(1).Int(0);
    AddRowSize(b, 3, 1000, 0, 0, {2000, 3000});
    AddRowSize(b, 3, 1000, 0, 0, {2000});
    AddRowHead(b, PK_DRILL_HOLE, {9, 7, 8}, {0, 1, 1, 0, 2});
    b.Int(3).Int(100).Int(0).Int(0).Int(1);
    AddRowSize(b, 4, 0, 0, 500, {});
    AddRowSize(b, 4, 500, 0, 500, {});
    // Buttonholes: the row head, the values, the per-size values, the
    // angle-follows-line flag.
    for (int i = 0; i < 10; ++i) {
        AddRowHead(b, PK_BUTTONHOLE, {i < 9 ? 10 + i : 19, -1, -1}, {0, 1, 1, 1, 1});
        AddButtonValues(b, kButtons[i]);
        for (int s = 0; s < kSizes; ++s) AddRowSize(b, 1, 0, 0, 0, {});
        b.Int(0);
    }
    AddRowHead(b, PK_BUTTONHOLE, {22, 20, -1}, {1, 1, 1, 1, 1});
    AddButtonValues(b, kButtons[10]);
    for (int s = 0; s < kSizes; ++s) AddRowSize(b, 2, 500, 0, 0, {3000});
    b.Int(1);
    // The picture: its parts.
    b.Int(PK_CRAFT_PICTURE).Int(static_cast<int>(PictureParts().size()));
    for (const CPictureValues& part : PictureParts()) {
        b.Int(part.kind).Int(part.lineType).Int(part.width).Int(static_cast<int>(part.points.size()));
        for (CPoint p : part.points) b.Point(p.x, p.y);
        b.Int(part.startTangent).Int(part.endTangent);
    }
    std::vector<int> all;
    for (int i = 0; i < 16; ++i) all.push_back(i);
    AddPieceTail(b, {all, all}, 0, 1, -1, -1, kHolesOffset);
}

// The rows in each size, then each item's record.
// - A drill hole's record: its holes' centres, each with the five attribute
//   words.
// - A buttonhole's: the count of positions, the type and the nine shape
//   points of each. The points are worked in the shape's own frame (x along
//   its axis), turned by minus the angle and moved to the position; a point
//   the type does not use stays at the position.
// - The picture's: each part's kind, line type, width and built outline,
//   then 0.
inline void AddHolesReduced(CByteBuilder& b) {
    AddPieceHead(b, "Holes", kSizes);
    b.Int(16);
    InEverySize(b, [&](int) { AddPlainOutlineRecord(b, PK_BORDER, {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}}); });
    const auto holes = [&](std::array<int, 5> attr, std::initializer_list<CPoint> centres) {
        b.Int(1).Int(PK_DRILL_HOLE).Int(static_cast<int>(centres.size()));
        for (CPoint c : centres) {
            b.Point(c.x, c.y);
            for (int v : attr) b.Int(v);
        }
    };
    // 1: the point.
    for (int s = 0; s < kSizes; ++s) holes({0, 200, 0, 0, 0}, {{1000, 1000}});
    // 2: from (1000, 2000), 10 mm, then the gaps 20 and 30 mm: 10, 30 and 60
    // mm. Size M has one gap: the third group starts where the second did.
    holes({1, 150, 2, 1, 0}, {{2000, 2000}, {4000, 2000}, {7000, 2000}});
    holes({1, 150, 2, 1, 0}, {{2000, 2000}, {4000, 2000}, {4000, 2000}});
    // 3: four groups of two 5 mm apart over the 80 mm from the start to the
    // end point, the last group left out. Size S: 80 mm, the gap between
    // groups (80 - 4 x 5) / 3 = 20 mm, so groups at 0, 25 and 50 mm. Size M
    // starts 5 mm in: 75 mm, gap 55 / 3 mm, groups at 0, 23.33 and 46.67 mm
    // from there, rounded to whole units.
    holes({3, 100, 0, 0, 1}, {{1000, 2000}, {1500, 2000}, {3500, 2000}, {4000, 2000}, {6000, 2000}, {6500, 2000}});
    holes({3, 100, 0, 0, 1}, {{1500, 2000}, {2000, 2000}, {3833, 2000}, {4333, 2000}, {6167, 2000}, {6667, 2000}});
    const auto button = [&](int type, std::initializer_list<std::array<CPoint, 9>> placed) {
        InEverySize(b, [&](int) {
            b.Int(PK_BUTTONHOLE).Int(static_cast<int>(placed.size())).Int(type);
            for (const auto& points : placed)
                for (CPoint p : points) b.Point(p.x, p.y);
        });
    };
    // 4, type 0 at (1000, 3500): the slit's bars at -d3 = -200 and d1 - d3 =
    // 800, each d2 / 2 = 300 to either side.
    button(0, {{{{800, 3200}, {800, 3500}, {800, 3800}, {1800, 3200}, {1800, 3500}, {1800, 3800},
                 {1000, 3500}, {1000, 3500}, {1000, 3500}}}});
    // 5, type 1 at (2000, 3500): the tip at d1 - d2 = 500; the eye's tangent
    // points at the angle whose cosine is d2 / 500 = 3 / 5: (180, -+240).
    button(1, {{{{2000, 3500}, {2100, 3500}, {2500, 3500}, {2180, 3260}, {2180, 3740}, {2000, 3500},
                 {2000, 3500}, {2000, 3500}, {2000, 3500}}}});
    // 6, type 2 at (3000, 3500): c = 900 - 300 - 200 = 400, b = 300, h = 500;
    // the angle is acos(4 / 5) + acos(3 / 5), a right angle: the tangent
    // points straight across the eye, (0, -+300); the rectangle from c to
    // c + d3 = 600, 300 to either side.
    button(2, {{{{3000, 3500}, {3100, 3500}, {3400, 3500}, {3000, 3200}, {3000, 3800}, {3400, 3200},
                 {3400, 3800}, {3600, 3200}, {3600, 3800}}}});
    // 7, type 3 at (4000, 3500): type 1's eye, and the cross bar of d4 = 400
    // at e = 800 - 300 - 100 = 400.
    button(3, {{{{4000, 3500}, {4100, 3500}, {4500, 3500}, {4180, 3260}, {4180, 3740}, {4400, 3300},
                 {4400, 3500}, {4400, 3700}, {4000, 3500}}}});
    // 8, type 4 at (5000, 3500): the slot of d5 = 300, narrower than the eye:
    // its edges meet the eye where the sine is 150 / 250, at (200, -+150);
    // the end bar of d3 = 400 at d1 - d2 = 650.
    button(4, {{{{5000, 3500}, {5100, 3500}, {5650, 3500}, {5200, 3350}, {5200, 3650}, {5650, 3300},
                 {5650, 3350}, {5650, 3650}, {5650, 3700}}}});
    // 9, type 5 at (6000, 3500): the slot of d3 = 500 is at least twice the
    // eye radius: the eyes' points straight across, (0, +-200) and (f, +-200)
    // with f = 900 - 400 = 500.
    button(5, {{{{6000, 3500}, {6100, 3500}, {6400, 3500}, {6500, 3500}, {6000, 3700}, {6000, 3300},
                 {6500, 3700}, {6500, 3300}, {6000, 3500}}}});
    // 10, type 6 at (7000, 3500) at 90 degrees: the slit from -200 to 600 on
    // its axis, turned a quarter clockwise: (0, 200) and (0, -600).
    button(6, {{{{7000, 3700}, {7000, 2900}, {7000, 3500}, {7000, 3500}, {7000, 3500}, {7000, 3500},
                 {7000, 3500}, {7000, 3500}, {7000, 3500}}}});
    // 11, type 7 at (8000, 3500): the rectangle from -200 to 600, 200 to
    // either side, with its centre slit.
    button(7, {{{{7800, 3500}, {8600, 3500}, {7800, 3300}, {8600, 3300}, {7800, 3700}, {8600, 3700},
                 {8000, 3500}, {8000, 3500}, {8000, 3500}}}});
    // 12, type 8 at (9000, 3500): the centre and the two radii.
    button(8, {{{{9000, 3500}, {9200, 3500}, {9400, 3500}, {9000, 3500}, {9000, 3500}, {9000, 3500},
                 {9000, 3500}, {9000, 3500}, {9000, 3500}}}});
    // 13, type 2 with h = |(100, 100)| below the eye radius 600: outside the
    // geometry's domain, every point at the position.
    const CPoint p13(9500, 1000);
    button(2, {{{p13, p13, p13, p13, p13, p13, p13, p13, p13}}});
    // 14, type 6 along the line running down from (500, 4500): 5 mm, then
    // the gap of 30 mm: (500, 4000) and (500, 1000). The line runs at 270
    // degrees; following it adds 90 to the angle of 0, so the slit, from
    // -100 to 500 on its axis, runs down the line.
    const CPoint q1(500, 4000), q2(500, 1000);
    button(6, {{{{500, 4100}, {500, 3500}, q1, q1, q1, q1, q1, q1, q1}},
               {{{500, 1100}, {500, 500}, q2, q2, q2, q2, q2, q2, q2}}});
    // 15: the point and the polyline as they are; the closed polyline closed
    // on its first point; the open spline between its tangent points, which
    // lie on its line, is that straight piece; the closed spline of two
    // points, too few for a spline, is the points closed; the unknown kind
    // has no outline.
    InEverySize(b, [&](int) {
        b.Int(PK_CRAFT_PICTURE).Int(static_cast<int>(PictureParts().size()));
        b.Int(0).Int(0).Int(1);
        AddList(b, {{2000, 4500}});
        b.Int(3).Int(1).Int(2);
        AddList(b, {{3000, 4200}, {4000, 4800}, {5000, 4200}});
        b.Int(4).Int(0).Int(1);
        AddList(b, {{6000, 4200}, {7000, 4200}, {7000, 4800}, {6000, 4200}});
        b.Int(1).Int(2).Int(1);
        AddList(b, {{8000, 4500}, {9000, 4500}});
        b.Int(2).Int(0).Int(1);
        AddList(b, {{1000, 4200}, {1500, 4200}, {1000, 4200}});
        b.Int(6).Int(0).Int(1).Int(0);
        b.Int(0);
    });
}

// ---- Quilt -----------------------------------------------------------------------------------
// Elements: 0, 1 reference points; 2-5 R's corners; 6, 7 the quilting's
// reference points (0, 2500) and (5000, 2500); 8, 9 (2000, 1000) and
// (8000, 1000), 10 the open line between them.
// Primitives: 0 border; 1-3 quilting lines, 4-6 laser templates:
//  1: R by four plain segments, solid single lines (code 1) in one family
//     along the reference points, 10 mm apart;
//  2: the whole border (a range from a corner to itself), to the seam,
//     crossing waves, no reference points: an outline and no lines;
//  3: the bottom edge on the border, then the line and back by a plain
//     segment, battlements on two companions, crossing at 30 and 60 degrees,
//     no first reference point: no lines either;
//  4: a 2 mm slot along the plain segment from element 8 to 9;
//  5: the border from (0, 0) to (10000, 5000), lengthened by 1 and 2 mm, and
//  6: the line, both without width.
inline void AddQuiltRecord(CByteBuilder& b) {
    AddPieceHead(b, "Quilt", kSizes);
    b.Int(11);
    AddReferencePoints(b, kSizes);
    AddPoints(b, {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}});
    AddPoints(b, {{0, 2500}, {5000, 2500}, {2000, 1000}, {8000, 1000}});
    AddCornerLine(b, kVersion, 0x0000FF, 0, 0, 1, {1, 0, 0, 0}, {8, 9});

    b.Int(7);
    AddBorderCurve(b, kVersion, PK_BORDER, {2, 3, 4, 5}, nullptr, -1);
    // Straight and curve pattern, crossing, offsets A and B, period, height;
    // the reference points; direction and crossing angle; spacing, to the
    // seam; the ranges (curve index, line, start and end point).
    b.Int(PK_QUILT_LINES).Int(1).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0);
    b.Int(6).Int(7).Double(0.0).Double(0.0).Int(1000).Int(0);
    b.Int(4).Int(-1).Int(-1).Int(2).Int(3).Int(-1).Int(-1).Int(3).Int(4);
    b.Int(-1).Int(-1).Int(4).Int(5).Int(-1).Int(-1).Int(5).Int(2);
    b.Int(PK_QUILT_LINES).Int(0).Int(1).Int(1).Int(0).Int(0).Int(2000).Int(300);
    b.Int(-1).Int(-1).Double(15.0).Double(90.0).Int(500).Int(1);
    b.Int(1).Int(0).Int(-1).Int(2).Int(2);
    b.Int(PK_QUILT_LINES).Int(64).Int(4).Int(1).Int(100).Int(200).Int(1500).Int(400);
    b.Int(-1).Int(7).Double(30.0).Double(60.0).Int(800).Int(0);
    b.Int(3).Int(0).Int(-1).Int(2).Int(3).Int(-1).Int(10).Int(8).Int(9).Int(-1).Int(-1).Int(9).Int(8);
    // Width, start and end extension, the ranges.
    b.Int(PK_LASER_TEMPLATE).Int(200).Int(0).Int(0).Int(1).Int(-1).Int(-1).Int(8).Int(9);
    b.Int(PK_LASER_TEMPLATE).Int(0).Int(100).Int(-200).Int(1).Int(0).Int(-1).Int(2).Int(4);
    b.Int(PK_LASER_TEMPLATE).Int(0).Int(0).Int(0).Int(1).Int(-1).Int(10).Int(8).Int(9);
    AddPieceTail(b, {{0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}}, 0, 1, -1, -1, kQuiltOffset);
}

// 1: the family line runs through (0, 2500) and (5000, 2500); the spacing
// moves it by (0, -1000) and (0, 1000) in turn: y = 2500, 1500, 3500, 500,
// 4500 (-500 and 5500 lie outside). Each is cut at x = 0 and x = 10000 and
// keeps its direction (+x) and its pen (solid).
// 2, 3: no lines. 4: the 2 mm slot about y = 1000: the offset at y = 900
// along the path, the one at y = 1100 back, closed by the first point.
// 5, 6: no width, no outline: an assistant curve of no points.
inline void AddQuiltReduced(CByteBuilder& b) {
    AddPieceHead(b, "Quilt", kSizes);
    b.Int(7);
    InEverySize(b, [&](int) { AddPlainOutlineRecord(b, PK_BORDER, {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}}); });
    InEverySize(b, [&](int) {
        b.Int(PK_QUILT_LINES).Int(5);
        for (int y : {2500, 1500, 3500, 500, 4500}) b.Int(0).Int(2).Point(0, y).Point(10000, y);
    });
    InEverySize(b, [&](int) { b.Int(PK_QUILT_LINES).Int(0); });
    InEverySize(b, [&](int) { b.Int(PK_QUILT_LINES).Int(0); });
    const auto laserHead = [&](std::initializer_list<CPoint> outline) {
        b.Int(PK_ASSISTANT_CURVE).Int(0).Int(1).Int(1).Int(0);
        AddList(b, outline);
        b.Int(0).Int(2).Int(500).Int(300).Int(0).Int(0);
    };
    InEverySize(b, [&](int) { laserHead({{2000, 900}, {8000, 900}, {8000, 1100}, {2000, 1100}, {2000, 900}}); });
    InEverySize(b, [&](int) { laserHead({}); });
    InEverySize(b, [&](int) { laserHead({}); });
}

// ---- the whole file ----------------------------------------------------------------------------

inline std::vector<BYTE> EveryKindFileBytes() {
    CByteBuilder b;
    AddStyleHead(b);
    b.Int(8);
    AddFrontRecord(b);
    AddBackRecord(b);
    AddYokeRecord(b);
    AddDartsRecord(b);
    AddBorderDartsRecord(b);
    AddPleatsRecord(b);
    AddHolesRecord(b);
    AddQuiltRecord(b);
    AddViewAndTail(b, 1, 1, 50.0, CPoint(-6000, -8000));
    const int trailing = static_cast<int>(b.m_bytes.size());
    b.Dword(0xD395EBDC).Int(8);
    AddFrontReduced(b);
    AddBackReduced(b);
    AddYokeReduced(b);
    AddDartsReduced(b);
    AddBorderDartsReduced(b);
    AddPleatsReduced(b);
    AddHolesReduced(b);
    AddQuiltReduced(b);
    b.Int(trailing).Dword(0xAA456E64);
    return b.m_bytes;
}

}  // namespace every_kind
