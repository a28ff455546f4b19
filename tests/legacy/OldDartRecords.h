// The dart items' bodies of an old design file (after the item header, the
// kind 32 and the sub-kind), field by field as the format lays them out:
// the same in every version the format has.
#pragma once

#include "OldRecordWriter.h"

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
