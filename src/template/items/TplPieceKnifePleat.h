// The pleats a template lays across a piece between two drafting points, as
// wide at each as their two width formulas give, their lines carried onto
// the seam and cut lines and folded: CTplPieceKnifePleat1 to the side its
// fold side names (CTplPieceKnifePleat2 the same, ending inside the piece),
// CTplPieceBoxPleat16 both ways about its centre line (CTplPieceBoxPleat32
// the same, ending inside the piece).
#pragma once

#include "template/items/TplItemFrame.h"
#include "template/items/TplPiecePleat.h"

#include "geometry/OutlineVertex.h"

#include <initializer_list>
#include <utility>
#include <vector>

class CTplPoint;

// What the pleats laid between two points with a width at each share: the
// record, the parameters the conversion reads, the two per-size caches,
// sizes, bounds and copies.
template <class Shape>
class CTplPleatBetweenPoints : public CTplFramedItem<CTplPiecePleat> {
public:
    CTplPleatBetweenPoints(CTplPiece* piece, int subKind);

    // What the conversion reads, in its order.
    struct CParams {
        CTplPoint* pointA = nullptr;
        CTplPoint* pointB = nullptr;
        CTplFormula widthA;
        CTplFormula widthB;
        int foldSide = 0, notchCode = 0, spareValue = 0, notchType = 0, notchDepth = 0, notchWidth = 0;
    };
    void GetParams(CParams& out) const;
    // Every size dirty afterwards.
    void SetParams(const CParams& in);

    // The shape of a size, recomputed first when the size is dirty.
    BOOL GetShape(int size, Shape& out);
    // 0 without touching out when the piece has no outer outline.
    BOOL GetOuterShape(int size, Shape& out);

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override;
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override {
        PlotPlacedPleat(size, job, view, placement);
    }
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    BOOL Load(CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;

    // Fields in record order.
    int m_nFoldSide = 0;
    int m_nNotchCode = 0;
    int m_nSpareValue = 0;
    int m_nNotchType = 0;
    int m_nNotchDepth = 0;
    int m_nNotchWidth = 0;

protected:
    // The shape of a size, the drafted one or with `outer` the cut line's,
    // spliced into the outline by `splice`, which gets the style's scale and
    // whether the pleat opens at B too.
    using CSplice = void (*)(const Shape& shape, int scale, bool opensAtB, CPointList& outline);
    void FoldShapeInto(int size, bool outer, bool opensAtB, CPointList& outline, CSplice splice);
    // The base size's shape points as outline vertices of type 7, each
    // (point index, tag) in order.
    int ShapeVertices(std::initializer_list<std::pair<int, int>> entries, int& typeCode, CVertexList& out);

    std::vector<Shape> m_aShapes;
    std::vector<Shape> m_aOuterShapes;
};

// What the knife pleats share, whether they open at both ends or end inside
// the piece at B: shape points A, B, A1, B1, A2, B2, MA, MB, the hits, the
// vertices, the lines, notches and marks, the splices and the flat record.
class CTplKnifePleat : public CTplPleatBetweenPoints<CTplPleatShape> {
public:
    CTplKnifePleat(CTplPiece* piece, int subKind) : CTplPleatBetweenPoints(piece, subKind) {}

    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override;
    // Code 1 for a pleat open at both ends, 2 for one ending inside.
    BOOL StoreShape(int size, CArchive& ar) override;
    void FoldIntoBorder(int size, CPointList& outline) override;
    void FoldIntoOuterBorder(int size, CPointList& outline) override;
    void PlotPlacedPleat(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    // Type 7: the pleat lines' ends and the fold points, tagged.
    int GetOutlineVertices(double, double, int& typeCode, CVertexList& out);

protected:
    // False for a pleat whose inner ends B1, B2 stay inside the piece: no
    // opening, notches or line across there.
    virtual bool OpensAtB() const { return true; }
    // A, B and the two pleat lines from the points' positions: the lines
    // half the widths either side of A-B; 0 when they cannot be laid.
    virtual int LayLines(CPoint (&p)[8], int wa, int wb) const;
    // The outline of a size (closed when the lines were laid) and the laid
    // lines; 0 when a point is missing, the lines cannot be laid or there is
    // no outline.
    int LaidLines(int size, CPointList& outline, CPoint (&p)[8]) const;
    // Open at both ends: every line end onto the outline, folded at both.
    BOOL RecomputeOpenAtBothEnds(int size);
    // Open at A only: the A ends onto the outline from the inner ends, which
    // stay; one fold, MB on B.
    BOOL RecomputeOpenAtA(int size);

private:
    template <class Device>
    void Output(int size, Device* device, const CViewTransform& view);
    template <class Device>
    void OutputPlaced(int size, Device* device, const CViewTransform& view, const CPlacement& placement);
};

// Open at both ends: the lines half a width either side of A-B, carried onto
// the outline at both ends and folded there.
class CTplPieceKnifePleat1 : public CTplKnifePleat {
public:
    explicit CTplPieceKnifePleat1(CTplPiece* piece);

    BOOL Recompute(int size) override;
};

// Open at both ends, placed by one of its lines, A-B, which stays: the other
// line the widths away along one direction from both ends (square to A-B for
// equal widths), on the side the width's sign chooses; A and B of the shape
// are the middles between the lines.
class CTplPieceKnifePleat4 : public CTplKnifePleat {
public:
    explicit CTplPieceKnifePleat4(CTplPiece* piece);

    BOOL Recompute(int size) override;

protected:
    int LayLines(CPoint (&p)[8], int wa, int wb) const override;
};

// Open at A only, placed by a line that stays as sub-kind 4; the seam line
// and the cut line also take the chord between the inner ends where it
// meets them.
class CTplPieceKnifePleat8 : public CTplKnifePleat {
public:
    explicit CTplPieceKnifePleat8(CTplPiece* piece);

    BOOL Recompute(int size) override;
    void FoldIntoBorder(int size, CPointList& outline) override;
    void FoldIntoOuterBorder(int size, CPointList& outline) override;

protected:
    int LayLines(CPoint (&p)[8], int wa, int wb) const override;
    bool OpensAtB() const override { return false; }

private:
    void SpliceInnerChord(int size, bool outer, CPointList& outline);
};

// Open at A only: the lines half a width either side of A-B, carried onto
// the outline at A and folded there; B1 and B2 stay inside (MB is B).
class CTplPieceKnifePleat2 : public CTplKnifePleat {
public:
    explicit CTplPieceKnifePleat2(CTplPiece* piece);

    BOOL Recompute(int size) override;

protected:
    bool OpensAtB() const override { return false; }
};

// A box pleat: shape points CentreA, CentreB, FoldA1, FoldB1, FoldA2, FoldB2,
// PeakA1, PeakB1, PeakA2, PeakB2; the two fold lines lean by a quarter of the
// width difference, the peaks halve each side.
class CTplPieceBoxPleat16 : public CTplPleatBetweenPoints<CTplBoxPleatShape> {
public:
    explicit CTplPieceBoxPleat16(CTplPiece* piece) : CTplPieceBoxPleat16(piece, 16) {}
    CTplPieceBoxPleat16(CTplPiece* piece, int subKind);

    BOOL Recompute(int size) override;
    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override;
    BOOL StoreShape(int size, CArchive& ar) override;
    void FoldIntoBorder(int size, CPointList& outline) override;
    void FoldIntoOuterBorder(int size, CPointList& outline) override;
    void PlotPlacedPleat(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    // Type 7: each line from its A end to its B end, tagged.
    int GetOutlineVertices(double, double, int& typeCode, CVertexList& out);

protected:
    // False for a box pleat whose B ends stay inside the piece: no profile,
    // peaks or notches there.
    virtual bool OpensAtB() const { return true; }

private:
    template <class Device>
    void Output(int size, Device* device, const CViewTransform& view, const CPlacement* placement);
};

// The box pleat opening on the outline at A and ending inside at B.
class CTplPieceBoxPleat32 : public CTplPieceBoxPleat16 {
public:
    explicit CTplPieceBoxPleat32(CTplPiece* piece) : CTplPieceBoxPleat16(piece, 32) {}

protected:
    bool OpensAtB() const override { return false; }
};

// A new empty pleat of the built sub-kinds; none for another.
CTplPieceItem* MakePleat(CTplPiece* piece, int subKind);
