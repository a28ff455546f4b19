// The V-darts a template places by two drafting points (the middle of the
// mouth and the apex) and a width formula: CTplPieceVDart1 on the outline,
// its mouth ends carried onto the seam and cut lines, and CTplPieceInnerVDart2
// inside the piece.
#pragma once

#include "template/TplFormula.h"
#include "template/items/TplPieceVDart.h"

#include "geometry/OutlineVertex.h"

class CTplLineCrossings;
class CTplPoint;

// The two points and the width both V-darts are placed by, with what they do
// for the dart: references by kind, measures, records, copies and the hidden
// points' clean-up.
class CTplDartPlacing {
public:
    explicit CTplDartPlacing(CTplStyle* style) : width(style) {}

    void GetElements(std::vector<CTplElement*>& out) const;
    BOOL RefersTo(const CTplElement* e) const;
    // 1 when either point changed.
    int ReplaceElement(CTplElement* oldElement, CTplElement* newElement);
    void Load(CArchive& ar, CTplStyle* style);
    void Store(CArchive& ar, const CTplStyle* style) const;
    void CopyFrom(const CTplDartPlacing& other, const CTplStyle* from, CTplStyle* to);
    void MarkElementsUsed() const;
    void RegisterWithElements(CTplPiece* piece) const;
    // The positions of a size: 0 when a point is missing or fails (the apex is
    // asked only after the base answered).
    int Positions(int size, CPoint& a, CPoint& b) const;
    // Hidden points exist only for their dart: they go with it, unless the
    // style is being torn down or something else still uses them.
    void DropHiddenPoints(CTplPiece* piece, CTplStyle* style);

    CTplPoint* base = nullptr;
    CTplPoint* apex = nullptr;
    CTplFormula width;
};

// The point moves along the line from `from` through it onto the piece's
// closed outline, to the crossing nearest to it ahead of `from`; nothing
// moves once ok is 0, and ok stays when the line misses.
void MoveOntoOutline(CPoint from, CPoint& point, const CTplLineCrossings& outline, int& ok);
// The piece's outline of the size to meet lines with; nothing to meet
// without a piece.
const CTplLineCrossings& SeamCrossingsOf(const CTplPiece* piece, int size);
// What both V-darts do alike through their placing.
template <class Base>
class CTplPlacedDart : public Base {
public:
    CTplPlacedDart(CTplPiece* piece, int subKind) : Base(piece, subKind), m_placing(this->GetStyle()) {}
    ~CTplPlacedDart() override { m_placing.DropHiddenPoints(this->GetPiece(), this->GetStyle()); }

    CTplDartPlacing& Placing() { return m_placing; }
    const CTplDartPlacing& Placing() const { return m_placing; }

    void GetElements(std::vector<CTplElement*>& out) const override { m_placing.GetElements(out); }
    BOOL RefersTo(const CTplElement* e) const override { return m_placing.RefersTo(e); }
    void ReplaceElement(CTplElement* oldElement, CTplElement* newElement) override {
        if (m_placing.ReplaceElement(oldElement, newElement)) this->MarkDirty(-1);
    }
    // A removed measure or dimension freezes the width at its base-size value.
    BOOL OnMeasureRemoved(CTplMeasure* m) override {
        if (!m_placing.width.UsesMeasure(m)) return 0;
        m_placing.width.Freeze();
        return 1;
    }
    BOOL OnMeasureChanged(CTplMeasure* m) override { return Changed(m_placing.width.UsesMeasure(m)); }
    BOOL OnDimensionRemoved(CTplDimension* d) override {
        if (!m_placing.width.UsesDimension(d)) return 0;
        m_placing.width.Freeze();
        return 1;
    }
    BOOL OnDimensionChanged(CTplDimension* d) override { return Changed(m_placing.width.UsesDimension(d)); }
    void MarkElementsUsed() override { m_placing.MarkElementsUsed(); }
    void RegisterWithElements() override { m_placing.RegisterWithElements(this->GetPiece()); }

protected:
    CTplDartPlacing m_placing;

private:
    BOOL Changed(int uses) {
        if (!uses) return 0;
        this->MarkDirty(-1);
        return 1;
    }
};

class CTplPieceVDart1 : public CTplPlacedDart<CTplPieceBorderVDart> {
public:
    explicit CTplPieceVDart1(CTplPiece* piece);

    // What the conversion reads, in its order.
    struct CParams {
        CTplPoint* base = nullptr;
        CTplPoint* apex = nullptr;
        CTplFormula width;
        int foldSide = 0, endMark = 0, drillSymbol = 0, reserved1 = 0, endMarkDistance = 0, drillRadius = 0,
            notchOption = 0, reserved2 = 0, notchType = 0, notchDepth = 0, notchWidth = 0;
        std::vector<CTplPoint**> Points() { return {&base, &apex}; }
    };
    // With every parameter, as SetParams takes them.
    CTplPieceVDart1(CTplPiece* piece, const CParams& params) : CTplPieceVDart1(piece) { SetParams(params); }
    void GetParams(CParams& out) const;
    // Every size dirty afterwards, the shapes as many as the sizes.
    void SetParams(const CParams& in);
    // The width and the fields of in, the points kept; every size dirty.
    void SetValues(const CParams& in);
    // The marks and notches (every field but the fold side): no shape depends on them, none is dirty.
    void SetMarks(const CParams& in);
    // The width and the fields; out names no points.
    void GetValues(CParams& out) const;
    void GetPoints(CTplPoint*& base, CTplPoint*& apex) const {
        base = m_placing.base;
        apex = m_placing.apex;
    }

    BOOL Recompute(int size) override;
    BOOL Load(CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;

private:
    // The fold point of the mouth L1-L2 on the closed outline O.
    CPoint FoldPoint(const CPointList& outline, CPoint a, CPoint b, CPoint l1, CPoint l2, bool outer) const;
};

class CTplPieceInnerVDart2 : public CTplPlacedDart<CTplPieceInnerVDart> {
public:
    explicit CTplPieceInnerVDart2(CTplPiece* piece);

    struct CParams {
        CTplPoint* base = nullptr;
        CTplPoint* apex = nullptr;
        CTplFormula width;
        int endMark = 0, apexDrillSymbol = 0, reserved1 = 0, apexDrillDistance = 0, apexDrillRadius = 0,
            legDrillSymbol = 0, reserved2 = 0, legDrillDistance = 0, legDrillRadius = 0;
        std::vector<CTplPoint**> Points() { return {&base, &apex}; }
    };
    // With every parameter, as SetParams takes them.
    CTplPieceInnerVDart2(CTplPiece* piece, const CParams& params) : CTplPieceInnerVDart2(piece) { SetParams(params); }
    void GetParams(CParams& out) const;
    void SetParams(const CParams& in);
    // The width and the fields of in, the points kept; every size dirty.
    void SetValues(const CParams& in);
    // The marks and notches (all nine fields): no shape depends on them, none is dirty.
    void SetMarks(const CParams& in);
    // The width and the fields; out names no points.
    void GetValues(CParams& out) const;
    void GetPoints(CTplPoint*& base, CTplPoint*& apex) const {
        base = m_placing.base;
        apex = m_placing.apex;
    }

    BOOL Recompute(int size) override;
    BOOL Load(CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
};
