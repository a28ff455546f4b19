// The V-darts inside an old-format piece, away from its outline: two legs
// meeting at an apex, the mouth between the leg ends. Three sub-kinds place
// the dart differently:
//   2  by the mouth centre and the apex, the mouth's width a formula;
//   8  by the two leg ends, the depth (mouth centre to apex) a formula;
//   32 by the two leg ends and the apex, the mouth point on the bisector.
// COldPieceInnerVDart holds the marks and one shape per size and draws,
// plots, bounds and hits the dart from its shape; the sub-kinds fill the
// shape of a size in Recompute. Shapes are computed on first request per
// size and cached until a reference, row or dimension changes.
#pragma once

#include "legacy/items/OldDartFrame.h"
#include "legacy/items/OldPieceDart.h"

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

class COldPieceInnerVDart : public COldPieceDart {
public:
    COldPieceInnerVDart(COldPiece* piece, int subKind);

    // The shape of a size, recomputed first when dirty; 1 also when the
    // recomputation failed, 0 only for a size outside the cache.
    virtual int GetShape(int size, COldDartShape& out) { return OldShapeOfSize(*this, m_aShapes, size, out); }
    const COldInnerMarks& GetMarks() const { return m_marks; }
    // Without marking sizes dirty: nothing cached depends on the marks.
    void SetMarkValues(const COldInnerMarks& marks) { m_marks = marks; }

    int Recompute(int) override { return 0; }
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, CPoint centre, double sine, double cosine) override;
    int HitTest(CPoint p, double tolerance, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    // Turned as the piece is placed in the work area.
    void DrawRotated(int size, CDC* dc, const CViewTransform& view) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawHighlighted(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    // Kind 9: leg end 1, apex, leg end 2, each with the item's id.
    int GetOutline(int size, double, int& typeCode, CVertexList& out) override;

protected:
    void LoadMarks(CArchive& ar);
    void StoreMarks(CArchive& ar) const;

    COldInnerMarks m_marks;
    COldDartShapeArray m_aShapes;
};

// What the three sub-kinds do alike through their frame of points and
// formulas.
class COldFramedInnerVDart : public COldPieceInnerVDart {
public:
    COldFramedInnerVDart(COldPiece* piece, int subKind, int points, int formulas);

    const COldDartFrame& Frame() const { return m_frame; }

    void GetElements(std::vector<COldElement*>& out) const override { m_frame.GetElements(out); }
    int UsesElement(const COldElement* e) const override { return m_frame.Uses(e); }
    void ReplaceElement(COldElement* oldElement, COldElement* newElement) override;
    int FreezeMeasure(int row) override { return m_frame.FreezeMeasure(GetStyle(), row); }
    int OnMeasureChanged(int row) override { return Changed(m_frame.UsesMeasure(GetStyle(), row)); }
    int FreezeDimension(int index) override { return m_frame.FreezeDimension(GetStyle(), index); }
    int OnDimensionChanged(int index) override { return Changed(m_frame.UsesDimension(GetStyle(), index)); }
    // References, formulas, then the mark values.
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    // From a dart of the same class: references by index, formulas reset to
    // this style and copied, the marks as they are; no size dirtied.
    void CopyFrom(const COldPieceItem& other) override;
    void MarkElementsUsed() override { m_frame.MarkUsed(); }
    void RegisterWithElements() override { m_frame.Register(GetPiece()); }
    void GetHiddenPoints(std::vector<COldPoint*>& out) const override;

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

protected:
    int Changed(int uses);

    COldDartFrame m_frame;
};

class COldPieceInnerVDart2 : public COldFramedInnerVDart {
public:
    explicit COldPieceInnerVDart2(COldPiece* piece) : COldFramedInnerVDart(piece, kInnerVDart2, 2, 1) {}
    int Recompute(int size) override;
};

class COldPieceInnerVDart8 : public COldFramedInnerVDart {
public:
    explicit COldPieceInnerVDart8(COldPiece* piece) : COldFramedInnerVDart(piece, kInnerVDart8, 2, 1) {}
    int Recompute(int size) override;
};

class COldPieceInnerVDart32 : public COldFramedInnerVDart {
public:
    explicit COldPieceInnerVDart32(COldPiece* piece) : COldFramedInnerVDart(piece, kInnerVDart32, 3, 0) {}
    int Recompute(int size) override;
};
