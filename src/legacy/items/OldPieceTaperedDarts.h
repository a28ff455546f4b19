// The darts of an old-format piece built on three drafting points and two
// widths, one eight-point shape per size (geometry's CQuadDartShape):
//   256 COldPieceTaperedDart: its mouth on the border (mouth centre, waist
//       point, tip; mouth and waist widths); folded into the border through
//       its fold point; draws nothing of its own;
//   512 COldPieceDiamondDart: inside the piece (first end, waist point, tip;
//       end and waist widths), drawn with its marks;
//   128 COldPieceInnerTaperedDart: inside, between two tips, five points.
#pragma once

#include "legacy/items/OldShapedDart.h"

#include <typeinfo>

using COldQuadDartShape = CQuadDartShape;
using COldQuadDartShapeArray = std::vector<COldQuadDartShape>;

using COldInnerTaperedDartShape = CInnerTaperedDartShape;

// A dart of three points, their formulas and a row of plain values in record
// order (one of them its mark mode).
template <class Shape>
class TOldValuedDart : public TOldShapedDart<Shape> {
public:
    TOldValuedDart(COldPiece* piece, int subKind, int formulaCount, int valueCount, int markModeAt)
        : TOldShapedDart<Shape>(piece, subKind, 3, formulaCount),
          m_values(static_cast<std::size_t>(valueCount), 0),
          m_nMarkModeAt(markModeAt) {}

    const std::vector<int>& GetValues() const { return m_values; }
    // References, the formulas, then the values (a stored mark mode 2 reads 1).
    int Load(CArchive& ar) override {
        this->LoadFrame(ar);
        for (int& v : m_values) ar >> v;
        int& mode = m_values[static_cast<std::size_t>(m_nMarkModeAt)];
        if (mode == 2) mode = 1;
        return 1;
    }
    int Store(CArchive& ar) override {
        this->StoreFrame(ar);
        for (int v : m_values) ar << v;
        return 1;
    }
    void CopyFrom(const COldPieceItem& other) override {
        if (typeid(other) != typeid(*this)) return;
        const auto& src = static_cast<const TOldValuedDart&>(other);
        this->CopyFrameFrom(src);
        m_values = src.m_values;
    }

    // What the conversion reads: the three references, the formulas and the
    // values in record order.
    struct CParams {
        std::vector<COldPoint*> points;
        std::vector<COldFormula> formulas;
        std::vector<int> values;
    };
    void GetParams(CParams& out) const {
        out.points = this->m_frame.points;
        out.formulas = this->m_frame.formulas;
        out.values = m_values;
    }
    // Every size dirty afterwards.
    void SetParams(const CParams& in) {
        SetRow(in.values);
        this->SetFrame(in.points, in.formulas);
    }
    // The formulas and the values; every size dirty. Nothing in the program
    // calls these three yet.
    void SetValues(const std::vector<COldFormula>& formulas, const std::vector<int>& values) {
        SetRow(values);
        this->SetFormulas(formulas);
    }
    void GetValues(std::vector<COldFormula>& formulas, std::vector<int>& values) const {
        formulas = this->m_frame.formulas;
        values = m_values;
    }
    // The values alone: the tapered dart's fold side is among them (every
    // size dirty), the others' shapes do not depend on them.
    void SetMarkValues(const std::vector<int>& values) {
        SetRow(values);
        if (this->GetSubKind() == COldPieceDart::kTapered) this->MarkDirty(-1);
    }

protected:
    // As many values as the record has, missing ones 0.
    void SetRow(const std::vector<int>& values) {
        for (std::size_t i = 0; i < m_values.size(); ++i) m_values[i] = i < values.size() ? values[i] : 0;
    }

    std::vector<int> m_values;
    int m_nMarkModeAt;
};

class COldQuadDart : public TOldValuedDart<COldQuadDartShape> {
public:
    COldQuadDart(COldPiece* piece, int subKind, int valueCount, int markModeAt)
        : TOldValuedDart(piece, subKind, 2, valueCount, markModeAt) {}
    // Kind 9: first corner, first waist corner, tip, second waist corner,
    // second corner, each with the item's id.
    int GetOutline(int size, double, int& typeCode, CVertexList& out) override;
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

private:
    COldQuadDartShapeArray m_aOuterShapes;  // in step with the sizes, never computed
};

class COldPieceDiamondDart : public COldQuadDart {
public:
    explicit COldPieceDiamondDart(COldPiece* piece) : COldQuadDart(piece, kDiamond, 13, 0) {}

    int Recompute(int size) override;
    int HitTest(CPoint p, double tolerance, double* distance) override;
    // The outline open at the first end, and in mark mode 0 the tip mark and
    // the pairs at the waist and end corners, set in towards each other.
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawRotated(int size, CDC* dc, const CViewTransform& view) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawHighlighted(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
};

// 128: inside the piece, narrowing to both tips, widest at the waist the
// bisector at the guide point puts on the centre line; drawn with its
// outline, centre line and marks.
class COldPieceInnerTaperedDart : public TOldValuedDart<COldInnerTaperedDartShape> {
public:
    explicit COldPieceInnerTaperedDart(COldPiece* piece) : TOldValuedDart(piece, kInnerTapered, 1, 9, 0) {}

    int Recompute(int size) override;
    int HitTest(CPoint p, double tolerance, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawRotated(int size, CDC* dc, const CViewTransform& view) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawHighlighted(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    // Kind 29: the tips, side points and guide point tagged, then the tip and
    // side marks' distances and sizes.
    int GetOutline(int size, double, int& typeCode, CVertexList& out) override;
};
