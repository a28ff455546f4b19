// The darts of an old-format piece built on three drafting points and two
// widths, one eight-point shape per size (geometry's CQuadDartShape):
//   256 COldPieceTaperedDart: its mouth on the border (mouth centre, waist
//       point, tip; mouth and waist widths); folded into the border through
//       its fold point; draws nothing of its own;
//   512 COldPieceDiamondDart: inside the piece (first end, waist point, tip;
//       end and waist widths), drawn with its marks.
#pragma once

#include "legacy/items/OldShapedDart.h"

using COldQuadDartShape = CQuadDartShape;

class COldQuadDart : public TOldShapedDart<COldQuadDartShape> {
public:
    COldQuadDart(COldPiece* piece, int subKind, int valueCount);

    const std::vector<int>& GetValues() const { return m_values; }
    // Kind 9: first corner, first waist corner, tip, second waist corner,
    // second corner, each with the item's id.
    int GetOutline(int size, double, int& typeCode, CVertexList& out) override;
    // References, both formulas, then the values (a stored mark mode 2 reads 1).
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const COldPieceItem& other) override;

    // What the conversion reads: the three references, the two formulas and
    // the values in record order.
    struct CParams {
        std::vector<COldPoint*> points;
        std::vector<COldFormula> formulas;
        std::vector<int> values;
    };
    void GetParams(CParams& out) const;
    // Every size dirty afterwards.
    void SetParams(const CParams& in);

protected:
    // The record position of the mark mode among the values.
    virtual int MarkModeAt() const = 0;

    std::vector<int> m_values;
};

class COldPieceTaperedDart : public COldQuadDart {
public:
    explicit COldPieceTaperedDart(COldPiece* piece);

    int GetFoldSide() const { return m_values[0]; }
    // An old-format piece has no outer line: 0, nothing written.
    int GetOuterShape(int, COldQuadDartShape&) const { return 0; }

    int Recompute(int size) override;
    int HitTest(CPoint p, double tolerance, double* distance) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    // First mouth corner, fold point, second mouth corner, second waist
    // corner, tip, first waist corner.
    void GetDartPoints(int size, CPointList& out) override;
    // The mouth replaced by first mouth corner, fold point, second corner.
    void FoldIntoBorder(int size, CPointList& border) override;

protected:
    int MarkModeAt() const override { return 1; }

private:
    std::vector<COldQuadDartShape> m_aOuterShapes;  // in step with the sizes, never computed
};

class COldPieceDiamondDart : public COldQuadDart {
public:
    explicit COldPieceDiamondDart(COldPiece* piece) : COldQuadDart(piece, kDiamond, 13) {}

    int Recompute(int size) override;
    int HitTest(CPoint p, double tolerance, double* distance) override;
    // The outline open at the first end, and in mark mode 0 the tip mark and
    // the pairs at the waist and end corners, set in towards each other.
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawRotated(int size, CDC* dc, const CViewTransform& view) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawHighlighted(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }

protected:
    int MarkModeAt() const override { return 0; }
};
