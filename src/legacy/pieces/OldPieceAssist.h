// The assistant items of an old-format piece: drafting geometry shown on the
// piece, drawn with their own colour and pen style, left out of the piece's
// bounds.
//
// COldPieceAssistLine: the segment between two drafting points.
// COldPieceAssistCurve: the part of one drafting curve between two of its
// points (geometry/CurvePart.h). Only DrawRotated clears its dirty flags: it
// alone caches the part turned into the piece's placement.
//
// An item missing a reference computes nothing (an empty part), bounds
// (empty), draws and hits nothing.
#pragma once

#include "legacy/pieces/OldPieceItem.h"

#include "platform/Lists.h"

class COldCurve;
class COldPoint;

class COldPieceAssistLine : public COldPieceItem {
public:
    COldPieceAssistLine(COldPiece* piece, WORD color, int penStyle)
        : COldPieceItem(piece, kAssistLine), m_nColor(color), m_nPenStyle(penStyle) {}
    COldPieceAssistLine(COldPiece* piece, WORD color, int penStyle, COldPoint* first, COldPoint* second)
        : COldPieceAssistLine(piece, color, penStyle) {
        SetRefs(first, second);
    }

    void SetRefs(COldPoint* first, COldPoint* second) {
        m_pFirst = first;
        m_pSecond = second;
    }
    void GetParams(COldPoint*& first, COldPoint*& second) const {
        first = m_pFirst;
        second = m_pSecond;
    }
    void SetColor(WORD color) { m_nColor = color; }
    WORD GetColor() const { return m_nColor; }
    void SetPenStyle(int style) { m_nPenStyle = style; }
    int GetPenStyle() const { return m_nPenStyle; }

    // The drafting line joining the two points learns the span.
    void MarkUsedSpans() override;
    int HitTest(CPoint p, double tolerance, double* distance) override;
    void GetElements(std::vector<COldElement*>& out) const override;
    int UsesElement(const COldElement* e) const override;
    void ReplaceElement(COldElement* oldElement, COldElement* newElement) override;
    int Recompute(int) override { return 1; }
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, CPoint centre, double sine, double cosine) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void DrawRotated(int size, CDC* dc, const CViewTransform& view) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { DrawHighlighted(size, dc, view); }
    void DrawHighlighted(int size, CDC* dc, const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    int GetOutline(int size, double, int& typeCode, CVertexList& out) override;
    void CopyFrom(const COldPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    int Ends(int size, CPoint& a, CPoint& b) const;
    void Stroke(int size, CDC* dc, const CViewTransform& view, int rotated) const;

    COldPoint* m_pFirst = nullptr;
    COldPoint* m_pSecond = nullptr;
    WORD m_nColor = 0;
    int m_nPenStyle = 0;
};

class COldPieceAssistCurve : public COldPieceItem {
public:
    COldPieceAssistCurve(COldPiece* piece, WORD color, int penStyle);
    COldPieceAssistCurve(COldPiece* piece, WORD color, int penStyle, COldCurve* curve, COldPoint* first,
                         COldPoint* second);

    // Marks every size dirty and empties the placed parts.
    void SetRefs(COldCurve* curve, COldPoint* first, COldPoint* second);
    void GetRefs(COldCurve*& curve, COldPoint*& first, COldPoint*& second) const {
        curve = m_pCurve;
        first = m_pFirst;
        second = m_pSecond;
    }
    // The part of the curve between the two points in the size.
    int GetPolyline(int size, CPointList& out) const;
    void SetColor(WORD color) { m_nColor = color; }
    WORD GetColor() const { return m_nColor; }
    void SetPenStyle(int style) { m_nPenStyle = style; }
    int GetPenStyle() const { return m_nPenStyle; }

    // The curve learns the span between the two points.
    void MarkUsedSpans() override;
    int HitTest(CPoint p, double tolerance, double* distance) override;
    void GetElements(std::vector<COldElement*>& out) const override;
    int UsesElement(const COldElement* e) const override;
    void ReplaceElement(COldElement* oldElement, COldElement* newElement) override;
    int Recompute(int) override { return 1; }
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, CPoint centre, double sine, double cosine) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void DrawRotated(int size, CDC* dc, const CViewTransform& view) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { DrawHighlighted(size, dc, view); }
    void DrawHighlighted(int size, CDC* dc, const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    int GetOutline(int size, double, int& typeCode, CVertexList& out) override;
    void CopyFrom(const COldPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    void ResetPlaced();
    // The part for the bounds: the polyline cut between the two places.
    void BoundsPart(int size, CPointList& out) const;

    COldCurve* m_pCurve = nullptr;
    COldPoint* m_pFirst = nullptr;
    COldPoint* m_pSecond = nullptr;
    WORD m_nColor = 0;
    int m_nPenStyle = 0;
    std::vector<CPointList> m_aPlaced;
};
