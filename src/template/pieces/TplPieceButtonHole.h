// CTplPieceButtonHole: a buttonhole of a template piece on a drafting point
// (its anchor), turned by a fixed angle. Each of the nine sub-kinds is a
// class of its own with its own length parameters and its own shape record,
// worked out per size from the anchor's place and cached until the size is
// marked dirty. The base holds what the nine share: the anchor, the angle,
// the parameters, the per-size records, reading and writing, and the drawing,
// hit and bounds protocols each sub-kind describes by its form. An item
// without an anchor refers to nothing and computes, draws and hits nothing.
#pragma once

#include "template/pieces/TplPieceItem.h"

#include "model/draw/ButtonHoleForms.h"

#include <array>
#include <cstdint>
#include <vector>

class CTplPoint;

// A shape record: the sub-kind's points (model units) in record order.
template <int N>
using CTplButtonHoleShapeOf = std::array<CPoint, N>;
using CTplButtonHoleShape1 = CTplButtonHoleShapeOf<6>;
using CTplButtonHoleShape2 = CTplButtonHoleShapeOf<5>;
using CTplButtonHoleShape4 = CTplButtonHoleShapeOf<9>;
using CTplButtonHoleShape8 = CTplButtonHoleShapeOf<7>;
using CTplButtonHoleShape16 = CTplButtonHoleShapeOf<9>;
using CTplButtonHoleShape32 = CTplButtonHoleShapeOf<8>;
using CTplButtonHoleShape64 = CTplButtonHoleShapeOf<2>;
using CTplButtonHoleShape128 = CTplButtonHoleShapeOf<6>;
using CTplButtonHoleShape256 = CTplButtonHoleShapeOf<3>;

class CTplPieceButtonHole : public CTplPieceItem {
public:
    // The sub-kind's class for reading; none outside the nine.
    static CTplPieceButtonHole* Make(CTplPiece* piece, int subKind);

    int GetSubKind() const { return m_nSubKind; }
    double GetAngle() const { return m_dAngle; }
    void SetAngle(double degrees);
    CTplPoint* GetAnchor() const { return m_pAnchor; }
    // The stored parameters in their stored order.
    const std::vector<int>& GetValues() const { return m_aParams; }
    int GetPointCount() const { return m_nPoints; }
    // The record of the size, worked out first when it is dirty; 0 for a
    // size past the array (out untouched).
    int GetShapePoints(int size, CPoint* out);

    BOOL HitTestElement(int x, int y, double tolerance, CTplElement** element, double* distance) override;
    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    void GetElements(std::vector<CTplElement*>& out) const override;
    BOOL RefersTo(const CTplElement* e) const override;
    void ReplaceElement(CTplElement* oldElement, CTplElement* newElement) override;
    BOOL Recompute(int size) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override;
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    BOOL Load(CArchive& ar) override;
    BOOL StoreShape(int size, CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

protected:
    static constexpr int kMaxPoints = kButtonHoleMaxPoints;
    CTplPieceButtonHole(CTplPiece* piece, int subKind, int params, int points, CTplPoint* anchor = nullptr);

    // Stores the parameters and the angle, sizes the records afresh and
    // marks every size dirty.
    void SetValues(const std::vector<int>& values, double angle);
    int Param(int i) const { return m_aParams[static_cast<std::size_t>(i)]; }

private:
    using CRecord = CButtonHoleRecord;
    template <class Device>
    void Emit(int size, Device* device, const CViewTransform& view, const CPlacement* placement);

    int m_nSubKind;
    CTplPoint* m_pAnchor = nullptr;
    double m_dAngle = 0.0;
    std::vector<int> m_aParams;
    int m_nPoints;
    std::vector<CRecord> m_aShapes;
};

// The nine sub-kinds: construction for reading and with values, the typed
// parameters the conversion reads and the typed record of a size.
template <int Sub, int Params, int Points>
class CTplButtonHoleKind : public CTplPieceButtonHole {
public:
    using Record = CTplButtonHoleShapeOf<Points>;
    static constexpr int kSubKind = Sub;
    explicit CTplButtonHoleKind(CTplPiece* piece) : CTplPieceButtonHole(piece, Sub, Params, Points) {}
    CTplButtonHoleKind(CTplPiece* piece, CTplPoint* anchor, const std::array<int, Params>& values, double angle)
        : CTplPieceButtonHole(piece, Sub, Params, Points, anchor) {
        SetParams(values, angle);
    }
    int SetParams(const std::array<int, Params>& values, double angle) {
        SetValues(std::vector<int>(values.begin(), values.end()), angle);
        return 1;
    }
    void GetParams(CTplPoint*& anchor, std::array<int, Params>& values, double& angle) const {
        anchor = GetAnchor();
        for (int i = 0; i < Params; ++i) values[static_cast<std::size_t>(i)] = Param(i);
        angle = GetAngle();
    }
    int GetShape(int size, Record& shape) {
        CPoint p[kMaxPoints];
        if (!GetShapePoints(size, p)) return 0;
        for (int i = 0; i < Points; ++i) shape[static_cast<std::size_t>(i)] = p[i];
        return 1;
    }
};

// 1: a straight cut line with a bar across each end (L, W, O).
class CTplPieceButtonHole1 : public CTplButtonHoleKind<1, 3, 6> {
public:
    using CTplButtonHoleKind::CTplButtonHoleKind;
};

// 2: a keyhole tapering to a tip (hole radius a, eyelet radius b, length c).
class CTplPieceButtonHole2 : public CTplButtonHoleKind<2, 3, 5> {
public:
    using CTplButtonHoleKind::CTplButtonHoleKind;
};

// 4: a keyhole with a straight neck (a, b, c, neck length d, neck width e).
class CTplPieceButtonHole4 : public CTplButtonHoleKind<4, 5, 9> {
public:
    using CTplButtonHoleKind::CTplButtonHoleKind;
};

// 8: a keyhole tapering to a tip with a cross bar (a, b, c, bar length d, bar back e).
class CTplPieceButtonHole8 : public CTplButtonHoleKind<8, 5, 7> {
public:
    using CTplButtonHoleKind::CTplButtonHoleKind;
};

// 16: a keyhole with parallel sides to a bar (a, b, c, slit width d, bar length e).
class CTplPieceButtonHole16 : public CTplButtonHoleKind<16, 5, 9> {
public:
    using CTplButtonHoleKind::CTplButtonHoleKind;
};

// 32: an eyelet at each end (a, b, c, slit width d).
class CTplPieceButtonHole32 : public CTplButtonHoleKind<32, 4, 8> {
public:
    using CTplButtonHoleKind::CTplButtonHoleKind;
};

// 64: a plain slit (L, O).
class CTplPieceButtonHole64 : public CTplButtonHoleKind<64, 2, 2> {
public:
    using CTplButtonHoleKind::CTplButtonHoleKind;
};

// 128: a slit inside a rectangle (L, W, O).
class CTplPieceButtonHole128 : public CTplButtonHoleKind<128, 3, 6> {
public:
    using CTplButtonHoleKind::CTplButtonHoleKind;
};

// 256: two circles about the anchor (inner radius a, outer radius b).
class CTplPieceButtonHole256 : public CTplButtonHoleKind<256, 2, 3> {
public:
    using CTplButtonHoleKind::CTplButtonHoleKind;
};
