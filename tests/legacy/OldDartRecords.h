// The dart items' bodies of an old design file (after the item header, the
// kind 32 and the sub-kind), field by field as the format lays them out:
// the same in every version the format has.
#pragma once

#include "OldPieceFixture.h"
#include "OldRecordWriter.h"

#include <string>
#include <utility>
#include <vector>

// Inner V-darts: sub-kinds 2 and 8 two point indices and a formula, 32
// three indices; then the mark mode and the eight mark values.
struct COldInnerVDartBody {
    std::vector<int> points = {-1, -1};
    std::vector<COldFormulaRecord> formulas = {COldFormulaRecord{}};
    int mode = 0;
    int apexKind = 0, apexValue = 0, apexDistance = 0, apexSize = 0;
    int legKind = 0, legValue = 0, legDistance = 0, legSize = 0;
    std::vector<BYTE> Write() const {
        COldBytes b;
        for (int p : points) b.I32(p);
        for (const COldFormulaRecord& f : formulas) f.Write(b);
        b.I32(mode).I32(apexKind).I32(apexValue).I32(apexDistance).I32(apexSize);
        b.I32(legKind).I32(legValue).I32(legDistance).I32(legSize);
        return b.bytes;
    }
};

inline COldItemRecord DartItem(int subKind, std::vector<BYTE> body, int id = 0) {
    return COldItemRecord{id, 0, 32, subKind, std::move(body)};
}

// Bust times the factor, as a formula of one term (row 0).
inline COldFormulaRecord BustTimes(double factor) {
    COldFormulaRecord f;
    f.terms = {COldTermRecord{1, 0, -1, 1, factor, 1.0}};
    return f;
}

// Border V-darts: sub-kinds 1, 4 and 64 two point indices and a formula, 16
// three indices; then the fold side, the mark mode and nine further values.
struct COldBorderVDartBody {
    std::vector<int> points = {-1, -1};
    std::vector<COldFormulaRecord> formulas = {COldFormulaRecord{}};
    int foldSide = 0, markMode = 0;
    int punch1 = 0, extra1 = 0, length = 0, punchDistance1 = 0, punch2 = 0, extra2 = 0, punch3 = 0,
        punchDistance2 = 0, punchDistance3 = 0;
    std::vector<BYTE> Write() const {
        COldBytes b;
        for (int p : points) b.I32(p);
        for (const COldFormulaRecord& f : formulas) f.Write(b);
        b.I32(foldSide).I32(markMode).I32(punch1).I32(extra1).I32(length).I32(punchDistance1);
        b.I32(punch2).I32(extra2).I32(punch3).I32(punchDistance2).I32(punchDistance3);
        return b.bytes;
    }
};

// Tapered (256) and diamond (512) darts: three point indices, two formulas,
// then fifteen (tapered: fold side, mark mode, values 3-15) or thirteen
// values (diamond: mark mode, then kind, second value, distance and size of
// the tip, waist and end marks).
struct COldQuadDartBody {
    std::vector<int> points = {-1, -1, -1};
    std::vector<COldFormulaRecord> formulas = {COldFormulaRecord{}, COldFormulaRecord{}};
    std::vector<int> values;
    std::vector<BYTE> Write() const {
        COldBytes b;
        for (int p : points) b.I32(p);
        for (const COldFormulaRecord& f : formulas) f.Write(b);
        for (int v : values) b.I32(v);
        return b.bytes;
    }
};

inline COldInnerVDartBody InnerBody(std::vector<int> points, std::vector<COldFormulaRecord> formulas, int mode = 1) {
    COldInnerVDartBody b;
    b.points = std::move(points);
    b.formulas = std::move(formulas);
    b.mode = mode;
    return b;
}

inline COldBorderVDartBody BorderBody(std::vector<int> points, std::vector<COldFormulaRecord> formulas, int foldSide) {
    COldBorderVDartBody b;
    b.points = std::move(points);
    b.formulas = std::move(formulas);
    b.foldSide = foldSide;
    return b;
}

// A graded square (mode 2, 20 units a size) with a dart of every sub-kind
// on and in it (and one naming a line where a point belongs), at scale 10.
inline COldFile DartSeed(int version) {
    COldFile f = PieceFile(version, 2);
    f.scale = 10;
    const int sizes = 3;
    // The square's corners and points on and in it, graded 20 a size.
    const std::vector<std::pair<int, int>> at = {{0, 0},     {1000, 0}, {1000, 1000}, {0, 1000}, {400, 0},
                                                 {600, 0},   {500, 0},  {500, 500},   {300, 600}, {700, 650}};
    for (const auto& [x, y] : at) f.elements.push_back(FreePoint(version, 2, x, y, 20, sizes));
    for (const auto& [a, b] : {std::pair(0, 1), std::pair(1, 2), std::pair(2, 3), std::pair(3, 0)})
        f.elements.push_back(LineOf(version, a, b));
    COldBorderBody body;
    body.segments = {{10, 0, 1}, {11, 1, 2}, {12, 2, 3}, {13, 3, 0}};
    COldPieceRecord p;
    p.items = {Item(1, body.Write(version), 3)};
    COldBorderVDartBody b1 = BorderBody({6, 7}, {BustTimes(0.2)}, 1);
    b1.punch1 = 2;
    COldBorderVDartBody b4 = BorderBody({4, 5}, {OldConstant(400)}, 2);
    b4.markMode = 2;
    const COldBorderVDartBody b16 = BorderBody({4, 5, 7}, {}, 0);
    const COldBorderVDartBody b64 = BorderBody({4, 7}, {OldConstant(-150)}, 1);
    COldInnerVDartBody i2 = InnerBody({8, 9}, {BustTimes(0.1)}, 0);
    i2.apexKind = 3, i2.apexDistance = 40, i2.apexSize = 10, i2.legKind = 2, i2.legDistance = 20, i2.legSize = 5;
    const COldInnerVDartBody i8 = InnerBody({8, 9}, {OldConstant(300)}, 2);
    const COldInnerVDartBody i32 = InnerBody({8, 9, 7}, {}, 0);
    p.items.push_back(DartItem(1, b1.Write(), 20));
    p.items.push_back(DartItem(4, b4.Write(), 21));
    p.items.push_back(DartItem(16, b16.Write(), 22));
    p.items.push_back(DartItem(64, b64.Write(), 23));
    p.items.push_back(DartItem(2, i2.Write(), 24));
    p.items.push_back(DartItem(8, i8.Write(), 25));
    p.items.push_back(DartItem(32, i32.Write(), 26));
    COldQuadDartBody t;
    t.points = {6, 8, 7};
    t.formulas = {BustTimes(0.2), OldConstant(60)};
    t.values.assign(15, 3);
    t.values[0] = 1;
    COldQuadDartBody dm = t;
    dm.points = {8, 9, 7};
    dm.values.assign(13, 0);
    dm.values[1] = 3, dm.values[3] = 30, dm.values[4] = 10, dm.values[5] = 1, dm.values[7] = 20, dm.values[9] = 2;
    p.items.push_back(DartItem(256, t.Write(), 28));
    p.items.push_back(DartItem(512, dm.Write(), 29));
    COldQuadDartBody it;
    it.points = {8, 7, 9};
    it.formulas = {BustTimes(0.1)};
    it.values = {0, 2, 0, 30, 10, 3, 0, 15, 5};
    p.items.push_back(DartItem(128, it.Write(), 30));
    // A dart naming a line where a point belongs reads without it.
    p.items.push_back(DartItem(2, InnerBody({10, 7}, {OldConstant(100)}).Write(), 27));
    SetOldPieces(f, {p});
    return f;
}

// A square of side 1000 at scale 10: corners 0-3, its sides the lines 4-7.
inline COldFile SquareOldFile() {
    COldFile f = PieceFile(130);
    f.scale = 10;
    for (CPoint p : {CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000), CPoint(0, 1000)})
        f.elements.push_back(FreePoint(130, 1, p.x, p.y));
    for (int i = 0; i < 4; ++i) f.elements.push_back(LineOf(130, i, (i + 1) % 4));
    return f;
}

// A piece of the square old file, its outline the square's sides: the
// `index`th of the file.
inline COldPieceRecord SquarePiece(const std::string& name, int index) {
    COldBorderBody body;
    body.segments = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};
    COldPieceRecord p;
    p.id = 40 + index;
    p.texts[0] = name;
    p.items = {Item(1, body.Write(130), 3)};
    return p;
}

// The square (free points 8 at (500, 500) and 9 at (400, 300)) with one piece
// per entry: its name and its darts of sub-kind 16 by their legs and apex.
inline std::vector<BYTE> LeftOutFile(const std::vector<std::pair<std::string, std::vector<std::vector<int>>>>& pieces) {
    COldFile f = SquareOldFile();
    f.elements.push_back(FreePoint(130, 1, 500, 500));
    f.elements.push_back(FreePoint(130, 1, 400, 300));
    std::vector<COldPieceRecord> records;
    for (const auto& [name, darts] : pieces) {
        COldPieceRecord p = SquarePiece(name, static_cast<int>(records.size()));
        for (const std::vector<int>& points : darts)
            p.items.push_back(DartItem(16, BorderBody(points, {}, 0).Write(), 7 + static_cast<int>(p.items.size())));
        records.push_back(p);
    }
    SetOldPieces(f, records);
    return f.Write();
}
