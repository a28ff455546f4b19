// COldPieceNotch: a notch of an old-format piece (items of kind 16), placed
// on the piece's border relative to one or two points (placement modes 0-4),
// with its depth, width, angle, type and six carried attribute words; its six
// points per size (COldNotchShape) are the base N0 on the outline, the inner
// end N1, the side points N2 (before) and N3 (after) and the inner corners
// N4 (N3's side) and N5 (N2's side).
//
// Side points lie along the base size's outline (type 9 and up 150 units
// either side, type 1 the rectangle across the cut, others half the width
// either side); when N0 is off that outline, along the size's own. A size
// whose base point cannot be found keeps its earlier shape and stays dirty.
// The notch draws nothing itself.
#pragma once

#include "legacy/pieces/OldPieceItem.h"

#include <vector>

struct COldNotchShape {
    CPoint points[6];
    COldNotchShape() = default;
    explicit COldNotchShape(const int (&xy)[12]) { SetPoints(xy); }
    void SetPoints(const int (&xy)[12]) {
        for (int i = 0; i < 6; ++i) points[i] = CPoint(xy[2 * i], xy[2 * i + 1]);
    }
    void GetPoints(CPoint (&out)[6]) const {
        for (int i = 0; i < 6; ++i) out[i] = points[i];
    }
    CRect GetBounds() const;
    void CopyFrom(const COldNotchShape& other) { *this = other; }
    bool operator==(const COldNotchShape& o) const {
        for (int i = 0; i < 6; ++i)
            if (points[i] != o.points[i]) return false;
        return true;
    }
};

// What the conversion and copies read, in their order.
struct COldNotchParams {
    COldPoint* first = nullptr;
    COldPoint* second = nullptr;
    double ratio = 0.0;
    int distance = 0;
    int mode = 0;
    int type = 0;
    int depth = 0;
    int width = 0;
    double angle = 0.0;
    int attr[5] = {0, 0, 0, 0, 0};
};

class COutlineIndex;
using COldNotchShapeArray = std::vector<COldNotchShape>;

class COldPieceNotch : public COldPieceItem {
public:
    explicit COldPieceNotch(COldPiece* piece);
    // The early-piece upgrade's forms: every size dirty, id and attribute f 0.
    COldPieceNotch(COldPiece* piece, const COldNotchParams& params);

    void GetParams(COldNotchParams& out) const;
    int GetAttrF() const { return m_nAttrF; }
    void SetAngle(double angle) {
        m_dAngle = angle;
        MarkDirty(-1);
    }
    double GetAngle() const { return m_dAngle; }
    void GetReferences(COldPoint*& first, COldPoint*& second) const {
        first = m_pFirst;
        second = m_pSecond;
    }
    // The shape of a size, recomputed first when dirty: 1 for a size inside
    // the array (whether or not the recomputation found a base), else 0.
    int GetShape(int size, COldNotchShape& out);
    int GetOuterShape(int, COldNotchShape&) const { return 0; }
    void PlotPlaced(int, CPlotJob*, const CViewTransform&) override {}
    // The notch as a symbol by its type (nothing in the program calls these;
    // the item's own drawing draws nothing): types 1 to 5 one band from N0
    // to N1 in that style (bar, V, rounded end, line, open box) and the
    // notch's width; types 8 and above two bands of the type less 8, along
    // N2 to N5 and N3 to N4; others nothing. Rotated: turned as the piece is
    // placed in the work area.
    void DrawSymbol(int size, CDC* dc, const CViewTransform& view);
    void PlotSymbol(int size, CPlotJob* job, const CViewTransform& view);
    void DrawSymbolRotated(int size, CDC* dc, const CViewTransform& view);
    // The shape on the given outlines of the size and the base size: 0 when
    // the base point cannot be found.
    int ComputeOn(const CPointList& outline, const CPointList& baseOutline, int size, COldNotchShape& out) const;
    // The same on the outlines' indexes.
    int ComputeOn(const COutlineIndex& outline, const COutlineIndex& baseOutline, int size, COldNotchShape& out) const;

    int HitTest(CPoint p, double tolerance, double* distance) override;
    void GetElements(std::vector<COldElement*>& out) const override;
    int UsesElement(const COldElement* e) const override;
    void ReplaceElement(COldElement* oldElement, COldElement* newElement) override;
    int Recompute(int size) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, CPoint centre, double sine, double cosine) override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    int GetOutline(int size, double, int& typeCode, CVertexList& out) override;
    void CopyFrom(const COldPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;
    void GetHiddenPoints(std::vector<COldPoint*>& out) const override;

private:
    void Set(const COldNotchParams& p);

    COldPoint* m_pFirst = nullptr;
    COldPoint* m_pSecond = nullptr;
    double m_dRatio = 0.0;
    int m_nDistance = 0;
    int m_nMode = 0;
    int m_nType = 0;
    int m_nDepth = 0;
    int m_nWidth = 0;
    double m_dAngle = 0.0;
    int m_aAttr[5] = {0, 0, 0, 0, 0};
    COldNotchShapeArray m_aShapes;
    COldNotchShapeArray m_aOuterShapes;
    int m_nAttrF = 0;
};
