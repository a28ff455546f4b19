// The V-darts on an old-format piece's outline: the mouth's two leg ends lie
// on the border, the legs meet at an apex inside, and the folded border
// crosses the mouth through the fold point. Four sub-kinds place the dart:
//   1  by the mouth centre and the apex, the mouth's width a formula (the
//      leg ends where the lines from the apex meet the border);
//   4  by the two leg ends, the depth from the middle of the mouth a formula;
//   16 by the two leg ends and the apex;
//   64 by one leg end and the apex, the mouth's width along the border a
//      signed formula.
// The shape of a size is worked out on a working copy of the piece's border
// of that size (the border itself never changes); the piece folds each dart
// into its border for its area, perimeter and folded outline. Nothing draws
// or plots these darts; the conversion reads their parameters and shapes.
#pragma once

#include "legacy/items/OldShapedDart.h"

// The eleven dart values after the references, in record order (a loaded
// mark mode 2 reads 1).
struct COldBorderDartValues {
    int foldSide = 0;  // 0 unfolded, 1 towards the second leg end, 2 towards the first
    int markMode = 0;
    int punch1 = 0, extra1 = 0, length = 0, punchDistance1 = 0, punch2 = 0, extra2 = 0, punch3 = 0,
        punchDistance2 = 0, punchDistance3 = 0;
    bool operator==(const COldBorderDartValues&) const = default;
};

class COldPieceBorderVDart : public COldShapedDart {
public:
    COldPieceBorderVDart(COldPiece* piece, int subKind, int points, int formulas);

    const COldBorderDartValues& GetValues() const { return m_values; }
    // An old-format piece has no outer line: 0, nothing written.
    int GetOuterShape(int, COldDartShape&) const { return 0; }

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    // Kind 6: leg end 1, apex, leg end 2 and one record of the values.
    int GetOutline(int size, double, int& typeCode, CVertexList& out) override;
    void CopyFrom(const COldPieceItem& other) override;
    // Leg end 1, fold point, leg end 2, apex.
    void GetDartPoints(int size, CPointList& out) override;
    // The mouth replaced by leg end 1, fold point, leg end 2.
    void FoldIntoBorder(int size, CPointList& border) override;

    // What the conversion reads: the references in record order, the
    // formula (none for sub-kind 16), the eleven values.
    struct CParams {
        std::vector<COldPoint*> points;
        std::vector<COldFormula> formulas;
        COldBorderDartValues values;
    };
    void GetParams(CParams& out) const;
    // Every size dirty afterwards.
    void SetParams(const CParams& in);
    // The formula (none for sub-kind 16) and the eleven values; every size
    // dirty. Nothing in the program calls these three yet.
    void SetValues(const std::vector<COldFormula>& formulas, const COldBorderDartValues& values) {
        m_values = values;
        SetFormulas(formulas);
    }
    void GetValues(std::vector<COldFormula>& formulas, COldBorderDartValues& values) const {
        formulas = m_frame.formulas;
        values = m_values;
    }
    // The ten values after the fold side, no size dirtied: the shape does
    // not depend on them.
    void SetMarkValues(const COldBorderDartValues& values) {
        const int foldSide = m_values.foldSide;
        m_values = values;
        m_values.foldSide = foldSide;
    }

protected:
    int Scale() const;
    // A working copy of the piece's border of the size.
    void WorkingBorder(int size, CPointList& out) const;
    // Leg ends placed on the border and ordered: walking anticlockwise from
    // the first to the second is the shorter way round.
    void PlaceAndOrient(CPointList& border, CPoint& p, CPoint& q) const;
    // The positions, the working border, and the first two positions as leg
    // ends placed and oriented on it (unplaced when a position failed or
    // there is no border, then 0); -1 when a reference is missing.
    int BeginOnBorder(int size, std::vector<CPoint>& at, CPointList& border, CPoint& e1, CPoint& e2);
    // The fold point on a centre line given by two points (sub-kinds 1, 4).
    CPoint FoldOnCentreLine(const CPointList& border, CPoint c, CPoint apex, CPoint e1, CPoint e2, CPoint atZero,
                            CPoint fallback1, CPoint fallback2) const;

    COldBorderDartValues m_values;
    COldDartShapeArray m_aOuterShapes;  // in step with the sizes, never computed
};

class COldPieceVDart1 : public COldPieceBorderVDart {
public:
    explicit COldPieceVDart1(COldPiece* piece) : COldPieceBorderVDart(piece, kVDart1, 2, 1) {}
    int Recompute(int size) override;
};

class COldPieceVDart4 : public COldPieceBorderVDart {
public:
    explicit COldPieceVDart4(COldPiece* piece) : COldPieceBorderVDart(piece, kVDart4, 2, 1) {}
    int Recompute(int size) override;
};

class COldPieceVDart16 : public COldPieceBorderVDart {
public:
    explicit COldPieceVDart16(COldPiece* piece) : COldPieceBorderVDart(piece, kVDart16, 3, 0) {}
    // With every value at once (the early pieces' upgrade).
    COldPieceVDart16(COldPiece* piece, const CParams& params) : COldPieceVDart16(piece) { SetParams(params); }
    int Recompute(int size) override;
};

class COldPieceVDart64 : public COldPieceBorderVDart {
public:
    explicit COldPieceVDart64(COldPiece* piece) : COldPieceBorderVDart(piece, kVDart64, 2, 1) {}
    int Recompute(int size) override;
};
