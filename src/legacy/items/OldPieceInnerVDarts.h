// The V-darts inside an old-format piece, away from its outline: two legs
// meeting at an apex, the mouth between the leg ends. Three sub-kinds place
// the dart differently:
//   2  by the mouth centre and the apex, the mouth's width a formula;
//   8  by the two leg ends, the depth (mouth centre to apex) a formula;
//   32 by the two leg ends and the apex, the mouth point on the bisector.
// COldPieceInnerVDart holds the marks and draws and plots the dart from its
// shape (COldShapedDart: one per size, bounds, hits, the frame of points and
// formulas); the sub-kinds fill the shape of a size in Recompute. Shapes are computed on first request per
// size and cached until a reference, row or dimension changes.
#pragma once

#include "legacy/items/OldShapedDart.h"

// The nine mark values in record order: mode 0 the three drill marks, 2 the
// centre line (a loaded 2 reads 1), other modes the legs alone; then the
// apex mark's kind, second value, distance from the apex towards the mouth
// point and size; the leg marks' kind, second value, distance from each leg
// end towards the mouth point and size.
struct COldInnerMarks {
    int mode = 1;
    int apexKind = 0, apexValue = 0, apexDistance = 0, apexSize = 0;
    int legKind = 0, legValue = 0, legDistance = 0, legSize = 0;
    bool operator==(const COldInnerMarks&) const = default;
};

class COldPieceInnerVDart : public COldShapedDart {
public:
    COldPieceInnerVDart(COldPiece* piece, int subKind, int points, int formulas)
        : COldShapedDart(piece, subKind, points, formulas) {}

    const COldInnerMarks& GetMarks() const { return m_marks; }
    // Without marking sizes dirty: nothing cached depends on the marks.
    void SetMarkValues(const COldInnerMarks& marks) { m_marks = marks; }

    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    // Turned as the piece is placed in the work area.
    void DrawRotated(int size, CDC* dc, const CViewTransform& view) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawHighlighted(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    // References, formulas, then the mark values.
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    // Kind 9: leg end 1, apex, leg end 2, each with the item's id.
    int GetOutline(int size, double, int& typeCode, CVertexList& out) override;
    // From a dart of the same class: references by index, formulas reset to
    // this style and copied, the marks as they are; no size dirtied.
    void CopyFrom(const COldPieceItem& other) override;

    // What the conversion reads: the references in record order, the
    // formula (none for sub-kind 32), the nine mark values.
    struct CParams {
        std::vector<COldPoint*> points;
        std::vector<COldFormula> formulas;
        COldInnerMarks marks;
    };
    void GetParams(CParams& out) const;
    // Every size dirty afterwards.
    void SetParams(const CParams& in);
    // The formula (none for sub-kind 32) and the marks; every size dirty.
    // Nothing in the program calls these two yet.
    void SetValues(const std::vector<COldFormula>& formulas, const COldInnerMarks& marks) {
        m_marks = marks;
        SetFormulas(formulas);
    }
    void GetValues(std::vector<COldFormula>& formulas, COldInnerMarks& marks) const {
        formulas = m_frame.formulas;
        marks = m_marks;
    }

protected:
    COldInnerMarks m_marks;
};

class COldPieceInnerVDart2 : public COldPieceInnerVDart {
public:
    explicit COldPieceInnerVDart2(COldPiece* piece) : COldPieceInnerVDart(piece, kInnerVDart2, 2, 1) {}
    int Recompute(int size) override;
};

class COldPieceInnerVDart8 : public COldPieceInnerVDart {
public:
    explicit COldPieceInnerVDart8(COldPiece* piece) : COldPieceInnerVDart(piece, kInnerVDart8, 2, 1) {}
    int Recompute(int size) override;
};

class COldPieceInnerVDart32 : public COldPieceInnerVDart {
public:
    explicit COldPieceInnerVDart32(COldPiece* piece) : COldPieceInnerVDart(piece, kInnerVDart32, 3, 0) {}
    int Recompute(int size) override;
};
