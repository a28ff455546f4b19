// The four concrete curve kinds: the border (kind 1), an inner border (2), and
// the seam-line copies kept beside them after a seam-line/cut-line exchange
// (8192, 0x4000), with the link between a border and its copy, the outlines
// other primitives build on and the single-size bodies.
#pragma once

#include "model/GPCurve.h"

class CGSeamLine;
class CGInnerSeamLine;

// The partner is a primitive of the same piece; neither side owns the other.
class CGBorder : public CGPCurve {
public:
    explicit CGBorder(CGPattern* piece) : CGPCurve(PK_BORDER, piece) {}
    void SetSeamLinePartner(CGSeamLine* partner) { m_pSeamLinePartner = partner; }
    CGSeamLine* GetSeamLinePartner() const { return m_pSeamLinePartner; }
    // The two outlines of a size (cut line first when the seam lies on its usual
    // side), unfolded for a symmetric piece.
    void GetOutlines(int size, CPointList* first, CPointList* second);

    CGPCurve* GetPairedCurve() const override;
    int ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) override;
    int Load(CArchive& ar) override;
    int StoreSize(int size, CArchive& ar, int mirrored) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    void ResolveRefs() override;

private:
    CGSeamLine* m_pSeamLinePartner = nullptr;
    int m_nPartnerIndex = -1;
};

class CGInnerBorder : public CGPCurve {
public:
    explicit CGInnerBorder(CGPattern* piece) : CGPCurve(PK_INNER_BORDER, piece) {}
    void SetSeamLinePartner(CGInnerSeamLine* partner) { m_pSeamLinePartner = partner; }
    CGInnerSeamLine* GetSeamLinePartner() const { return m_pSeamLinePartner; }
    void GetOutlines(int size, CPointList* first, CPointList* second, int unfolded);

    CGPCurve* GetPairedCurve() const override;
    int ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) override;
    int Load(CArchive& ar) override;
    int StoreSize(int size, CArchive& ar, int mirrored) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    void ResolveRefs() override;

private:
    CGInnerSeamLine* m_pSeamLinePartner = nullptr;
    int m_nPartnerIndex = -1;
};

// m_bHoldsCutLine set: the copy runs along the pair's cut line and the border
// keeps the net line; clear: the copy keeps the net line.
class CGSeamLineBase : public CGPCurve {
public:
    int GetFlag() const { return m_bHoldsCutLine; }
    CGPCurve* GetPairedCurve() const override { return m_pBorder; }
    int GetPairFlag() const override { return m_bHoldsCutLine; }
    int ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) override;
    void GetPrimitives(CGPPrimitiveList* list) override;
    int UsesPrimitive(const CGPPrimitive* primitive) override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    void ResolveRefs() override;

protected:
    CGSeamLineBase(int kind, CGPattern* piece) : CGPCurve(kind, piece) {}
    void SetBorderCurve(CGPCurve* border, int flag);
    virtual bool IsBorderKind(const CGPPrimitive* p) const = 0;

    CGPCurve* m_pBorder = nullptr;
    int m_bHoldsCutLine = 0;
    int m_nBorderIndex = -1;
};

class CGSeamLine : public CGSeamLineBase {
public:
    explicit CGSeamLine(CGPattern* piece) : CGSeamLineBase(PK_SEAM_LINE, piece) {}
    void SetBorder(CGBorder* border, int flag) { SetBorderCurve(border, flag); }
    CGBorder* GetBorder() const;

protected:
    bool IsBorderKind(const CGPPrimitive* p) const override;
};

class CGInnerSeamLine : public CGSeamLineBase {
public:
    explicit CGInnerSeamLine(CGPattern* piece) : CGSeamLineBase(PK_INNER_SEAM_LINE, piece) {}
    void SetBorder(CGInnerBorder* border, int flag) { SetBorderCurve(border, flag); }
    CGInnerBorder* GetBorder() const;

protected:
    bool IsBorderKind(const CGPPrimitive* p) const override;
};

// Enters the four kinds in the primitive factory (idempotent).
void RegisterCurveKinds();
