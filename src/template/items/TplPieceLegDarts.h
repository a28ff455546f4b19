// The V-darts a template places by their two leg ends: CTplPieceVDart4 on
// the outline and CTplPieceInnerVDart8 inside the piece, both with the apex
// a depth formula away from the middle of the mouth, and
// CTplPieceInnerVDart32 inside the piece with its apex a third point; and the
// V-darts on the outline whose apex is a point of its own, with the centre
// line on the bisector at the apex: CTplPieceVDart16 by both leg ends and
// CTplPieceVDart64 by one leg end and a width walked along the outline.
#pragma once

#include "template/items/TplItemFrame.h"
#include "template/items/TplPieceVDart.h"

class CTplPoint;

// The eleven fields of a V-dart on the outline and the nine of one inside,
// in record order, between the dart and the parameters of its class.
template <class P>
void FieldsOut(const CTplPieceBorderVDart& d, P& p) {
    p.foldSide = d.m_nFoldSide;
    p.endMark = d.m_nEndMark;
    p.drillSymbol = d.m_nDrillSymbol;
    p.reserved1 = d.m_nReserved1;
    p.endMarkDistance = d.m_nEndMarkDistance;
    p.drillRadius = d.m_nDrillRadius;
    p.notchOption = d.m_nNotchOption;
    p.reserved2 = d.m_nReserved2;
    p.notchType = d.m_nNotchType;
    p.notchDepth = d.m_nNotchDepth;
    p.notchWidth = d.m_nNotchWidth;
}
template <class P>
void FieldsIn(CTplPieceBorderVDart& d, const P& p) {
    d.m_nFoldSide = p.foldSide;
    d.m_nEndMark = p.endMark;
    d.m_nDrillSymbol = p.drillSymbol;
    d.m_nReserved1 = p.reserved1;
    d.m_nEndMarkDistance = p.endMarkDistance;
    d.m_nDrillRadius = p.drillRadius;
    d.m_nNotchOption = p.notchOption;
    d.m_nReserved2 = p.reserved2;
    d.m_nNotchType = p.notchType;
    d.m_nNotchDepth = p.notchDepth;
    d.m_nNotchWidth = p.notchWidth;
}
template <class P>
void FieldsOut(const CTplPieceInnerVDart& d, P& p) {
    p.endMark = d.m_nEndMark;
    p.apexDrillSymbol = d.m_nApexDrillSymbol;
    p.reserved1 = d.m_nReserved1;
    p.apexDrillDistance = d.m_nApexDrillDistance;
    p.apexDrillRadius = d.m_nApexDrillRadius;
    p.legDrillSymbol = d.m_nLegDrillSymbol;
    p.reserved2 = d.m_nReserved2;
    p.legDrillDistance = d.m_nLegDrillDistance;
    p.legDrillRadius = d.m_nLegDrillRadius;
}
template <class P>
void FieldsIn(CTplPieceInnerVDart& d, const P& p) {
    d.m_nEndMark = p.endMark;
    d.m_nApexDrillSymbol = p.apexDrillSymbol;
    d.m_nReserved1 = p.reserved1;
    d.m_nApexDrillDistance = p.apexDrillDistance;
    d.m_nApexDrillRadius = p.apexDrillRadius;
    d.m_nLegDrillSymbol = p.legDrillSymbol;
    d.m_nReserved2 = p.reserved2;
    d.m_nLegDrillDistance = p.legDrillDistance;
    d.m_nLegDrillRadius = p.legDrillRadius;
}
// The fields as stored (the end mark's stored 2 read as 1) and as held.
void LoadFields(CArchive& ar, CTplPieceBorderVDart& d);
void StoreFields(CArchive& ar, const CTplPieceBorderVDart& d);
void LoadFields(CArchive& ar, CTplPieceInnerVDart& d);
void StoreFields(CArchive& ar, const CTplPieceInnerVDart& d);

class CTplPieceVDart4 : public CTplFramedItem<CTplPieceBorderVDart> {
public:
    explicit CTplPieceVDart4(CTplPiece* piece);

    // What the conversion reads, in its order.
    struct CParams {
        CTplPoint* legPoint1 = nullptr;
        CTplPoint* legPoint2 = nullptr;
        CTplFormula depth;
        int foldSide = 0, endMark = 0, drillSymbol = 0, reserved1 = 0, endMarkDistance = 0, drillRadius = 0,
            notchOption = 0, reserved2 = 0, notchType = 0, notchDepth = 0, notchWidth = 0;
        std::vector<CTplPoint**> Points() { return {&legPoint1, &legPoint2}; }
    };
    // With every parameter, as SetParams takes them.
    CTplPieceVDart4(CTplPiece* piece, const CParams& params) : CTplPieceVDart4(piece) { SetParams(params); }
    void GetParams(CParams& out) const;
    // Every size dirty afterwards.
    void SetParams(const CParams& in);
    // The formulas and fields of in, the points kept; every size dirty.
    void SetSettings(const CParams& in) { SetFramedSettings(*this, in); }
    // The formulas and fields; out names no points.
    void GetSettings(CParams& out) const { GetParamsWithoutPoints(*this, out); }
    void GetPointReferences(CTplPoint*& legPoint1, CTplPoint*& legPoint2) const {
        legPoint1 = m_frame.points[0];
        legPoint2 = m_frame.points[1];
    }

    BOOL Recompute(int size) override;
    BOOL Load(CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
};

class CTplPieceInnerVDart8 : public CTplFramedItem<CTplPieceInnerVDart> {
public:
    explicit CTplPieceInnerVDart8(CTplPiece* piece);

    struct CParams {
        CTplPoint* legPoint1 = nullptr;
        CTplPoint* legPoint2 = nullptr;
        CTplFormula depth;
        int endMark = 0, apexDrillSymbol = 0, reserved1 = 0, apexDrillDistance = 0, apexDrillRadius = 0,
            legDrillSymbol = 0, reserved2 = 0, legDrillDistance = 0, legDrillRadius = 0;
        std::vector<CTplPoint**> Points() { return {&legPoint1, &legPoint2}; }
    };
    // With every parameter, as SetParams takes them.
    CTplPieceInnerVDart8(CTplPiece* piece, const CParams& params) : CTplPieceInnerVDart8(piece) { SetParams(params); }
    void GetParams(CParams& out) const;
    void SetParams(const CParams& in);
    // The formulas and fields of in, the points kept; every size dirty.
    void SetSettings(const CParams& in) { SetFramedSettings(*this, in); }
    // The formulas and fields; out names no points.
    void GetSettings(CParams& out) const { GetParamsWithoutPoints(*this, out); }
    void GetPointReferences(CTplPoint*& legPoint1, CTplPoint*& legPoint2) const {
        legPoint1 = m_frame.points[0];
        legPoint2 = m_frame.points[1];
    }

    BOOL Recompute(int size) override;
    BOOL Load(CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
};

class CTplPieceInnerVDart32 : public CTplFramedItem<CTplPieceInnerVDart> {
public:
    explicit CTplPieceInnerVDart32(CTplPiece* piece);

    struct CParams {
        CTplPoint* legPoint1 = nullptr;
        CTplPoint* legPoint2 = nullptr;
        CTplPoint* apexPoint = nullptr;
        int endMark = 0, apexDrillSymbol = 0, reserved1 = 0, apexDrillDistance = 0, apexDrillRadius = 0,
            legDrillSymbol = 0, reserved2 = 0, legDrillDistance = 0, legDrillRadius = 0;
        std::vector<CTplPoint**> Points() { return {&legPoint1, &legPoint2, &apexPoint}; }
    };
    // With every parameter, as SetParams takes them.
    CTplPieceInnerVDart32(CTplPiece* piece, const CParams& params) : CTplPieceInnerVDart32(piece) { SetParams(params); }
    void GetParams(CParams& out) const;
    void SetParams(const CParams& in);
    // The formulas and fields of in, the points kept; every size dirty.
    void SetSettings(const CParams& in) { SetFramedSettings(*this, in); }
    // The formulas and fields; out names no points.
    void GetSettings(CParams& out) const { GetParamsWithoutPoints(*this, out); }
    void GetPointReferences(CTplPoint*& legPoint1, CTplPoint*& legPoint2, CTplPoint*& apexPoint) const {
        legPoint1 = m_frame.points[0];
        legPoint2 = m_frame.points[1];
        apexPoint = m_frame.points[2];
    }

    BOOL Recompute(int size) override;
    BOOL Load(CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
};

class CTplPieceVDart16 : public CTplFramedItem<CTplPieceBorderVDart> {
public:
    explicit CTplPieceVDart16(CTplPiece* piece);

    struct CParams {
        CTplPoint* legPoint1 = nullptr;
        CTplPoint* legPoint2 = nullptr;
        CTplPoint* apexPoint = nullptr;
        int foldSide = 0, endMark = 0, drillSymbol = 0, reserved1 = 0, endMarkDistance = 0, drillRadius = 0,
            notchOption = 0, reserved2 = 0, notchType = 0, notchDepth = 0, notchWidth = 0;
        std::vector<CTplPoint**> Points() { return {&legPoint1, &legPoint2, &apexPoint}; }
    };
    // With every parameter, as SetParams takes them.
    CTplPieceVDart16(CTplPiece* piece, const CParams& params) : CTplPieceVDart16(piece) { SetParams(params); }
    void GetParams(CParams& out) const;
    void SetParams(const CParams& in);
    // The formulas and fields of in, the points kept; every size dirty.
    void SetSettings(const CParams& in) { SetFramedSettings(*this, in); }
    // The formulas and fields; out names no points.
    void GetSettings(CParams& out) const { GetParamsWithoutPoints(*this, out); }
    void GetPointReferences(CTplPoint*& legPoint1, CTplPoint*& legPoint2, CTplPoint*& apexPoint) const {
        legPoint1 = m_frame.points[0];
        legPoint2 = m_frame.points[1];
        apexPoint = m_frame.points[2];
    }

    BOOL Recompute(int size) override;
    BOOL Load(CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
};

class CTplPieceVDart64 : public CTplFramedItem<CTplPieceBorderVDart> {
public:
    explicit CTplPieceVDart64(CTplPiece* piece);

    struct CParams {
        CTplPoint* legPoint = nullptr;
        CTplPoint* apexPoint = nullptr;
        CTplFormula width;  // signed, along the outline's own direction
        int foldSide = 0, endMark = 0, drillSymbol = 0, reserved1 = 0, endMarkDistance = 0, drillRadius = 0,
            notchOption = 0, reserved2 = 0, notchType = 0, notchDepth = 0, notchWidth = 0;
        std::vector<CTplPoint**> Points() { return {&legPoint, &apexPoint}; }
    };
    // With every parameter, as SetParams takes them.
    CTplPieceVDart64(CTplPiece* piece, const CParams& params) : CTplPieceVDart64(piece) { SetParams(params); }
    void GetParams(CParams& out) const;
    void SetParams(const CParams& in);
    // The formulas and fields of in, the points kept; every size dirty.
    void SetSettings(const CParams& in) { SetFramedSettings(*this, in); }
    // The formulas and fields; out names no points.
    void GetSettings(CParams& out) const { GetParamsWithoutPoints(*this, out); }
    void GetPointReferences(CTplPoint*& legPoint, CTplPoint*& apexPoint) const {
        legPoint = m_frame.points[0];
        apexPoint = m_frame.points[1];
    }
    // The marks and notches only (every field but the fold side): the cached
    // shapes stay, as nothing they hold depends on these.
    void SetMarkSettings(const CParams& in);

    BOOL Recompute(int size) override;
    BOOL Load(CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
};

// A new empty dart of these sub-kinds (4, 8, 16, 32, 64, the tapered 128
// and 256, the diamond 512); none for another.
CTplPieceItem* MakeLegDart(CTplPiece* piece, int subKind);
