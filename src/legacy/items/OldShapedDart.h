// COldShapedDart: what the V-darts of an old-format piece (inside it and on
// its outline) do alike: the frame of points and formulas they are placed
// by, one shape per size cached under the item's dirty flags, the bounds and
// hits of that shape, and the record's references and formulas.
#pragma once

#include "legacy/items/OldDartFrame.h"
#include "legacy/items/OldPieceDart.h"

class COldShapedDart : public COldPieceDart {
public:
    COldShapedDart(COldPiece* piece, int subKind, int points, int formulas);

    const COldDartFrame& Frame() const { return m_frame; }
    // The shape of a size, recomputed first when dirty; 1 also when the
    // recomputation failed, 0 only for a size outside the cache.
    int GetShape(int size, COldDartShape& out) { return OldShapeOfSize(*this, m_aShapes, size, out); }

    // The shape at the base size: a key point within the tolerance, else the
    // inside of leg end 1, fold point, leg end 2, apex.
    int HitTest(CPoint p, double tolerance, double* distance) override;
    void GetElements(std::vector<COldElement*>& out) const override { m_frame.GetElements(out); }
    int UsesElement(const COldElement* e) const override { return m_frame.Uses(e); }
    void ReplaceElement(COldElement* oldElement, COldElement* newElement) override;
    int FreezeMeasure(int row) override { return m_frame.FreezeMeasure(GetStyle(), row); }
    int OnMeasureChanged(int row) override { return Changed(m_frame.UsesMeasure(GetStyle(), row)); }
    int FreezeDimension(int index) override { return m_frame.FreezeDimension(GetStyle(), index); }
    int OnDimensionChanged(int index) override { return Changed(m_frame.UsesDimension(GetStyle(), index)); }
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, CPoint centre, double sine, double cosine) override;
    void MarkElementsUsed() override { m_frame.MarkUsed(); }
    void RegisterWithElements() override { m_frame.Register(GetPiece()); }
    void GetHiddenPoints(std::vector<COldPoint*>& out) const override { m_frame.GetHiddenPoints(out); }

protected:
    int Changed(int uses);
    // The references and formulas of the record; every size dirty.
    void LoadFrame(CArchive& ar);
    // The kind, the sub-kind, the references by index and the formulas.
    void StoreFrame(CArchive& ar) const;
    // The frame of a dart of the same class, possibly of another style.
    void CopyFrameFrom(const COldShapedDart& other);
    // References and formulas set at once; the shapes sized to the style;
    // every size dirty.
    void SetFrame(const std::vector<COldPoint*>& points, const std::vector<COldFormula>& formulas);
    // The positions at the size, as COldDartFrame::Positions; a missing
    // reference ends the recomputation here (the shape stays, the flag
    // clears).
    int BeginRecompute(int size, std::vector<CPoint>& at);
    // The size's shape stored, its flag cleared; the result passed on.
    int EndRecompute(int size, const COldDartShape& s, int result);

    COldDartFrame m_frame;
    COldDartShapeArray m_aShapes;
};
