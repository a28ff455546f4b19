// The pleats of an old-format piece (items of kind 64): COldPiecePleat is
// what all six share (the sub-kind, the hatch at the format's fixed
// parameters, the fold operations the piece calls); TOldPleatFrame adds the
// record every sub-kind stores (two points, two width formulas, the fold
// direction and four leg-mark values the conversion reads) with one shape per
// size, recomputed when its size is dirty. Knife pleats (sub-kinds 1, 2, 4,
// 8) are laid centred on the line between the points (1, 2) or from it as
// one of their lines (4, 8), and open at both ends (1, 4) or at the start
// only (2, 8); box pleats (16, 32) fold both ways about the centre line, 32
// opening at the start only.
//
// A shape that cannot be computed collapses onto the points: every start-side
// point on the start, every end-side point on the end; GetShape still hands
// it out. A missing point stands at the other one's place ((0, 0) with both
// missing), and an end point that was not asked (the start could not be
// placed) at the start.
#pragma once

#include "legacy/entities/OldFormula.h"
#include "legacy/pieces/OldPieceItem.h"
#include "legacy/pieces/OldPleatShape.h"

#include "platform/Lists.h"

#include <initializer_list>
#include <utility>
#include <vector>

// The style's scale (model units per millimetre), 100 without a style.
int OldItemScale(const COldPieceItem& item);
int OldItemBaseSize(const COldPieceItem& item);
int OldItemSizeCount(const COldPieceItem& item);
// The hidden ones of the points, appended (an item's GetHiddenPoints).
void OldHiddenOf(std::initializer_list<COldPoint*> points, std::vector<COldPoint*>& out);

class COutlineIndex;
class COldPiecePleat : public COldPieceItem {
public:
    COldPiecePleat(COldPiece* piece, int subKind);

    int GetSubKind() const override { return m_nSubKind; }
    // The hatch at three strokes, 3 mm apart, the first 6 mm in, into the
    // given record itself (so the strokes stay cached there).
    void GetKnifeHatch(COldPleatShape& shape, int side, CPointList& starts, CPointList& ends) const;
    void GetBoxHatch(COldBoxPleatShape& shape, int side, CPointList& firstStarts, CPointList& firstEnds,
                     CPointList& secondStarts, CPointList& secondEnds) const;
    void FoldBorder(int size, CPointList& border) { FoldIntoBorder(size, border); }
    // The mark at a pleat line's end F towards S along it (the notch band):
    // corners right and left at F, left and right at S.
    static int GetBandCorners(CPoint f, CPoint s, int width, CPoint corners[4]);
    static void DrawBand(CDC* dc, const CViewTransform& view, CPoint f, CPoint s, int style, int width);
    static void PlotBand(CPlotJob* job, const CViewTransform& view, CPoint f, CPoint s, int style, int width);

    CRect GetBounds(int) override { return CRect(0, 0, 0, 0); }
    CRect GetRotatedBounds(int, CPoint, double, double) override { return CRect(0, 0, 0, 0); }
    // The pleat's profiles spliced into the piece's border polyline.
    virtual void FoldIntoBorder(int, CPointList&) {}
    // An old-format piece has no outer outline: nothing to fold into.
    virtual void FoldIntoOuterLine(int, CPointList&) {}
    void PlotPlaced(int, CPlotJob*, const CViewTransform&) override {}
    virtual void DrawAtPlacement(int, CDC*, const CViewTransform&) {}

private:
    int m_nSubKind;
};

// What the conversion reads, in its order: the fold direction ahead of the
// five mark values.
struct COldPleatParams {
    COldPoint* start = nullptr;
    COldPoint* end = nullptr;
    COldFormula startWidth;
    COldFormula endWidth;
    int foldDirection = 0;
    int legCode = 0;
    int reserved = 0;
    int legType = 0;
    int legLength = 0;
    int legWidth = 0;
};

template <class Shape>
class TOldPleatFrame : public COldPiecePleat {
public:
    TOldPleatFrame(COldPiece* piece, int subKind);

    void GetParams(COldPleatParams& out) const;
    // Every size dirty, the caches sized to the style's sizes.
    void SetParams(const COldPleatParams& in);
    // The eight values without the points; every size dirty, the caches as
    // they are.
    void SetValues(const COldPleatParams& in);
    void GetValues(COldPleatParams& out) const { GetParams(out); }
    int GetFoldDirection() const { return m_nFold; }
    // The shape of a size, recomputed first when it is dirty: 1, also after a
    // failed computation (the collapsed shape); 0 for a size outside.
    int GetShape(int size, Shape& out);
    // An old-format piece has no outer outline.
    int GetOuterShape(int, Shape&) const { return 0; }
    // The cache entry of a size (recomputed first), for its cached hatch.
    Shape* ShapeEntry(int size);

    void GetElements(std::vector<COldElement*>& out) const override;
    int UsesElement(const COldElement* e) const override;
    void ReplaceElement(COldElement* oldElement, COldElement* newElement) override;
    int FreezeMeasure(int index) override;
    int OnMeasureChanged(int index) override;
    int FreezeDimension(int index) override;
    int OnDimensionChanged(int index) override;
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
    void GetHiddenPoints(std::vector<COldPoint*>& out) const override;
    void FoldIntoBorder(int size, CPointList& border) override;

    // The shape of a size on the given outline: 1 when it could be computed,
    // else the collapsed shape.
    virtual int ComputeOn(int size, const COutlineIndex& outline, CPoint (&p)[Shape::kPoints]) = 0;
    // Recomputes the size on the given outline and stores it (what Recompute
    // does with the piece's border).
    int RecomputeOn(int size, const CPointList& outline);

protected:
    // The computed points into the size's entry, its dirty flag cleared.
    int Stored(int size, int ok, const CPoint (&p)[Shape::kPoints]);
    // The start and end places in the size: 1 when both could be had.
    int Places(int size, CPoint& a, CPoint& b) const;
    // The outline vertices (point, tag) and the profiles folded in.
    virtual std::vector<std::pair<int, int>> OutlineOrder() const = 0;
    virtual std::vector<std::vector<int>> Profiles() const = 0;

    COldPoint* m_pStart = nullptr;
    COldPoint* m_pEnd = nullptr;
    COldFormula m_startWidth;
    COldFormula m_endWidth;
    int m_nLegCode = 0;
    int m_nReserved = 0;
    int m_nLegType = 0;
    int m_nLegLength = 0;
    int m_nLegWidth = 0;
    std::vector<Shape> m_aShapes;
    std::vector<Shape> m_aOuterShapes;
    int m_nFold = 0;
};

// Knife pleats: sub-kinds 1 and 2 centred on the line between the points,
// 4 and 8 laid from it; 1 and 4 open at both ends, 2 and 8 at the start only.
class COldPieceKnifePleat : public TOldPleatFrame<COldPleatShape> {
public:
    COldPieceKnifePleat(COldPiece* piece, int subKind);

    int ComputeOn(int size, const COutlineIndex& outline, CPoint (&p)[8]) override;
    // At the base size: the nearest of P2, P3, P4, P5, P6, P7, P0, P1, else
    // inside the polygon P2, P6, P4, P5, P7, P3.
    int HitTest(CPoint p, double tolerance, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    int GetOutline(int size, double, int& typeCode, CVertexList& out) override;

protected:
    std::vector<std::pair<int, int>> OutlineOrder() const override {
        return {{2, 0}, {3, 4}, {6, 1}, {7, 4}, {4, 3}, {5, 4}};
    }
    std::vector<std::vector<int>> Profiles() const override;

private:
    bool Centred() const { return GetSubKind() == 1 || GetSubKind() == 2; }
    bool OpensAtEnd() const { return GetSubKind() == 1 || GetSubKind() == 4; }
    template <class Device>
    void Output(int size, Device* device, const CViewTransform& view, bool middle);
};

class COldPieceKnifePleat1 : public COldPieceKnifePleat {
public:
    explicit COldPieceKnifePleat1(COldPiece* piece) : COldPieceKnifePleat(piece, 1) {}
};
class COldPieceKnifePleat2 : public COldPieceKnifePleat {
public:
    explicit COldPieceKnifePleat2(COldPiece* piece) : COldPieceKnifePleat(piece, 2) {}
};
class COldPieceKnifePleat4 : public COldPieceKnifePleat {
public:
    explicit COldPieceKnifePleat4(COldPiece* piece) : COldPieceKnifePleat(piece, 4) {}
};
class COldPieceKnifePleat8 : public COldPieceKnifePleat {
public:
    explicit COldPieceKnifePleat8(COldPiece* piece) : COldPieceKnifePleat(piece, 8) {}
};

// Box pleats: points A, B, A1, B1, A2, B2, M1, N1, M2, N2 (P0-P9); the start
// profile A1, M1, A, M2, A2 and the end profile B2, N2, B, N1, B1; sub-kind
// 32 opens and draws its start profile only.
class COldPieceBoxPleat : public TOldPleatFrame<COldBoxPleatShape> {
public:
    COldPieceBoxPleat(COldPiece* piece, int subKind);

    int ComputeOn(int size, const COutlineIndex& outline, CPoint (&p)[10]) override;
    // At the base size: the nearest of A1, B1, A2, B2, M1, N1, M2, N2, A, B,
    // else inside the polygon of both profiles and the side lines.
    int HitTest(CPoint p, double tolerance, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;

protected:
    std::vector<std::pair<int, int>> OutlineOrder() const override {
        return {{2, 0}, {3, 4}, {6, 1}, {7, 4}, {0, 1}, {1, 4}, {8, 1}, {9, 4}, {4, 3}, {5, 4}};
    }
    std::vector<std::vector<int>> Profiles() const override;

private:
    bool OpensAtEnd() const { return GetSubKind() == 16; }
    template <class Device>
    void Output(int size, Device* device, const CViewTransform& view, bool middle);
};

class COldPieceBoxPleat16 : public COldPieceBoxPleat {
public:
    explicit COldPieceBoxPleat16(COldPiece* piece) : COldPieceBoxPleat(piece, 16) {}
};
class COldPieceBoxPleat32 : public COldPieceBoxPleat {
public:
    explicit COldPieceBoxPleat32(COldPiece* piece) : COldPieceBoxPleat(piece, 32) {}
};

// A new empty pleat of the sub-kind; null for one the format does not know.
COldPiecePleat* NewOldPiecePleat(COldPiece* piece, int subKind);
