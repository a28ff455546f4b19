// The grain line and the drill hole of an old-format piece.
//
// COldPieceGrainLine: a straight segment with one pair of ends per size,
// fixed or bound to two drafting points (bound when both resolve; a record
// naming one point only reads unbound). The piece aims it and places its
// reference drill at its base-size midpoint.
//
// COldPieceDrill: a hole figure on one drafting point (0 circle, 1 cross,
// 2 circle with a cross, 3 that with arms past the circle, 4 a turned
// rectangle; 8 the piece's reference drill: square bounds, never drawn or
// picked). A drill without a point computes, bounds (empty), draws and hits
// nothing.
#pragma once

#include "legacy/pieces/OldPieceItem.h"

class COldPoint;

class COldPieceGrainLine : public COldPieceItem {
public:
    explicit COldPieceGrainLine(COldPiece* piece);
    COldPieceGrainLine(COldPiece* piece, int x1, int y1, int x2, int y2);
    COldPieceGrainLine(COldPiece* piece, int x1, int y1, int x2, int y2, COldPoint* first, COldPoint* second);

    void SetEnds(int x1, int y1, int x2, int y2);
    void SetRefs(COldPoint* first, COldPoint* second);
    void GetRefs(COldPoint*& first, COldPoint*& second) const {
        first = m_pFirst;
        second = m_pSecond;
    }
    int IsBound() const { return m_pFirst && m_pSecond ? 1 : 0; }
    // The points' base-size places when bound, else the fixed ends.
    void GetBaseEnds(CPoint& first, CPoint& second) const;
    // The ends of one size, recomputed first when it is dirty.
    void GetEnds(int size, CPoint& first, CPoint& second);
    // Unbinds (the base size's cache becomes the fixed ends), then writes the
    // ends of the size; at the base size they become the fixed ends.
    void SetEndsAtSize(int size, int x1, int y1, int x2, int y2);

    int HitTest(CPoint p, double tolerance, double* distance) override;
    void GetElements(std::vector<COldElement*>& out) const override;
    int UsesElement(const COldElement* e) const override;
    void ReplaceElement(COldElement* oldElement, COldElement* newElement) override;
    int Recompute(int size) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, CPoint centre, double sine, double cosine) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawHighlighted(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    int GetOutline(int size, double, int& typeCode, CVertexList& out) override;
    void CopyFrom(const COldPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    CPoint m_ptFirst;
    CPoint m_ptSecond;
    COldPoint* m_pFirst = nullptr;
    COldPoint* m_pSecond = nullptr;
    std::vector<CPoint> m_aFirst;
    std::vector<CPoint> m_aSecond;
};

// A drill's values beside its point, in record order.
struct COldDrillValues {
    int type = 0;
    int attr1 = 0;
    int attr2 = 0;
    int flag1 = 0;
    int flag2 = 0;
    int radius = 0;
    int width = 100;
    int height = 100;
    double angle = 0.0;  // degrees

    bool operator==(const COldDrillValues&) const = default;
};

class COldPieceDrill : public COldPieceItem {
public:
    explicit COldPieceDrill(COldPiece* piece);
    COldPieceDrill(COldPiece* piece, COldPoint* point, const COldDrillValues& values);

    void SetParams(COldPoint* point, const COldDrillValues& values) {
        m_pPoint = point;
        m_values = values;
    }
    void SetValues(const COldDrillValues& values) { m_values = values; }
    void GetParams(COldPoint*& point, COldDrillValues& values) const {
        point = m_pPoint;
        values = m_values;
    }
    // 0 when the point has no place in the size.
    int GetParamsAtSize(int size, CPoint& position, COldDrillValues& values) const;
    void GetPoint(COldPoint*& point) const { point = m_pPoint; }
    int GetType() const { return m_values.type; }
    // The early-piece record's tag: type, attribute 1, the flags, attribute 2.
    int PackedWord() const;

    int HitTestSegment(CPoint, double, COldElement**, COldElement**, CPoint*, double*) override { return 0; }
    int HitTestElement(CPoint p, double tolerance, COldElement** element, double* distance) override;
    int HitTest(CPoint p, double tolerance, double* distance) override;
    void GetElements(std::vector<COldElement*>& out) const override;
    int UsesElement(const COldElement* e) const override;
    void ReplaceElement(COldElement* oldElement, COldElement* newElement) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, CPoint centre, double sine, double cosine) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    // As Draw in the piece turned by minus its rotation (the rectangle
    // formed in model units, then turned).
    void DrawRotated(int size, CDC* dc, const CViewTransform& view) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawHighlighted(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    int GetOutline(int size, double, int& typeCode, CVertexList& out) override;
    void CopyFrom(const COldPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    template <class Device>
    void Emit(int size, Device* device, const CViewTransform& view, const CPlacement* turn = nullptr) const;

    COldPoint* m_pPoint = nullptr;
    COldDrillValues m_values;
};
