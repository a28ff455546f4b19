// TOldShapedDart: what the darts of an old-format piece do alike: the frame
// of points and formulas they are placed by, one shape per size (a V-dart's
// five points or a tapered dart's eight) cached under the item's dirty
// flags, the bounds of that shape, and the record's references and formulas.
// COldShapedDart is the V-darts' (inside the piece and on its outline), with
// their hit test.
#pragma once

#include "legacy/items/OldDartFrame.h"
#include "legacy/items/OldPieceDart.h"

#include "platform/Archive.h"

template <class Shape>
class TOldShapedDart : public COldPieceDart {
public:
    TOldShapedDart(COldPiece* piece, int subKind, int points, int formulas)
        : COldPieceDart(piece, subKind),
          m_frame(points, formulas, GetStyle()),
          m_aShapes(static_cast<std::size_t>(GetSizeSlots())) {}

    const COldDartFrame& Frame() const { return m_frame; }
    // The references in record order (nothing in the program asks yet).
    void GetPoints(std::vector<COldPoint*>& out) const { out = m_frame.points; }
    // The shape of a size, recomputed first when dirty; 1 also when the
    // recomputation failed, 0 only for a size outside the cache.
    int GetShape(int size, Shape& out) {
        if (size < 0 || static_cast<std::size_t>(size) >= m_aShapes.size()) return 0;
        if (IsDirty(size)) Recompute(size);
        out = m_aShapes[static_cast<std::size_t>(size)];
        return 1;
    }

    void GetElements(std::vector<COldElement*>& out) const override { m_frame.GetElements(out); }
    int UsesElement(const COldElement* e) const override { return m_frame.Uses(e); }
    void ReplaceElement(COldElement* oldElement, COldElement* newElement) override {
        if (m_frame.Replace(oldElement, newElement)) MarkDirty(-1);
    }
    int FreezeMeasure(int row) override { return m_frame.FreezeMeasure(GetStyle(), row); }
    int OnMeasureChanged(int row) override { return Changed(m_frame.UsesMeasure(GetStyle(), row)); }
    int FreezeDimension(int index) override { return m_frame.FreezeDimension(GetStyle(), index); }
    int OnDimensionChanged(int index) override { return Changed(m_frame.UsesDimension(GetStyle(), index)); }
    void InsertSize(int index) override {
        OldInsertAt(m_aShapes, index, Shape());
        COldPieceItem::InsertSize(index);
    }
    void RemoveSize(int index) override {
        OldRemoveAt(m_aShapes, index);
        COldPieceItem::RemoveSize(index);
    }
    CRect GetBounds(int size) override {
        Shape s;
        return GetShape(size, s) ? s.GetBounds() : CRect(0, 0, 0, 0);
    }
    CRect GetRotatedBounds(int size, CPoint centre, double sine, double cosine) override {
        Shape s;
        return GetShape(size, s) ? s.GetRotatedBounds(centre.x, centre.y, sine, cosine) : CRect(0, 0, 0, 0);
    }
    void MarkElementsUsed() override { m_frame.MarkUsed(); }
    void RegisterWithElements() override { m_frame.Register(GetPiece()); }
    void GetHiddenPoints(std::vector<COldPoint*>& out) const override { m_frame.GetHiddenPoints(out); }

protected:
    int Changed(int uses) {
        if (!uses) return 0;
        MarkDirty(-1);
        return 1;
    }
    // The references and formulas of the record; every size dirty.
    void LoadFrame(CArchive& ar) {
        m_frame.LoadPoints(ar, GetStyle());
        m_frame.LoadFormulas(ar, GetStyle());
        MarkDirty(-1);
    }
    // The kind, the sub-kind, the references by index and the formulas.
    void StoreFrame(CArchive& ar) const {
        ar << GetKind() << GetSubKind();
        m_frame.StorePoints(ar, GetStyle());
        m_frame.StoreFormulas(ar);
    }
    // The frame of a dart of the same class, possibly of another style.
    void CopyFrameFrom(const TOldShapedDart& other) { m_frame.CopyFrom(other.m_frame, other.GetStyle(), GetStyle()); }
    // References and formulas set at once; the shapes sized to the style;
    // every size dirty.
    void SetFrame(const std::vector<COldPoint*>& points, const std::vector<COldFormula>& formulas) {
        for (std::size_t i = 0; i < m_frame.points.size(); ++i)
            m_frame.points[i] = i < points.size() ? points[i] : nullptr;
        for (std::size_t i = 0; i < m_frame.formulas.size() && i < formulas.size(); ++i)
            m_frame.formulas[i] = formulas[i];
        m_aShapes.resize(static_cast<std::size_t>(GetSizeSlots()));
        MarkDirty(-1);
    }
    // The formulas replaced (as many as the dart has); every size dirty.
    void SetFormulas(const std::vector<COldFormula>& formulas) {
        for (std::size_t i = 0; i < m_frame.formulas.size() && i < formulas.size(); ++i)
            m_frame.formulas[i] = formulas[i];
        MarkDirty(-1);
    }
    // The positions at the size, as COldDartFrame::Positions; a missing
    // reference ends the recomputation here (the shape stays, the flag
    // clears).
    int BeginRecompute(int size, std::vector<CPoint>& at) {
        const int ok = m_frame.Positions(size, at);
        if (ok < 0) COldPieceItem::Recompute(size);
        return ok;
    }
    // The size's shape stored, its flag cleared; the result passed on.
    int EndRecompute(int size, const Shape& s, int result) {
        if (size >= 0 && static_cast<std::size_t>(size) < m_aShapes.size()) m_aShapes[static_cast<std::size_t>(size)] = s;
        COldPieceItem::Recompute(size);
        return result;
    }

    COldDartFrame m_frame;
    std::vector<Shape> m_aShapes;
};

class COldShapedDart : public TOldShapedDart<COldDartShape> {
public:
    using TOldShapedDart::TOldShapedDart;
    // The shape at the base size: a key point within the tolerance, else the
    // inside of leg end 1, fold point, leg end 2, apex.
    int HitTest(CPoint p, double tolerance, double* distance) override;
};
