// The four concrete curve kinds: the border (kind 1), an inner border (2), and
// the seam-line copies kept beside them after a seam-line/cut-line exchange
// (8192, 0x4000), with the link between a border and its copy, the outlines
// other primitives build on and the single-size bodies.
#pragma once

#include "model/piece/GPCurve.h"

class CGSeamLine;
class CGInnerSeamLine;
class CGSeamLineBase;

// The border kinds (1, 2) and their seam-line partner. The partner is a
// primitive of the same piece; neither side owns the other.
class CGBorderBase : public CGPCurve {
public:
    CGPCurve* GetPairedCurve() const override;
    int ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    void ResolveRefs() override;

protected:
    CGBorderBase(int kind, CGPattern* piece) : CGPCurve(kind, piece) {}
    // The partner's class for this kind (a wrong kind in a file counts as none).
    virtual bool IsPartnerKind(const CGPPrimitive* p) const = 0;
    // Both outlines of a size from the given (plain or unfolded) lists, as the
    // curves' own caches: valid until this curve or its partner is rebuilt.
    struct COutlines {
        const CPointList* first;
        const CPointList* second;
    };
    COutlines OutlineRefs(int size, bool unfolded);
    // The same, copied.
    void ChooseOutlines(int size, bool unfolded, CPointList* first, CPointList* second);
    void WriteOutlinesAndStitches(int size, CArchive& ar, const CPointList& first, const CPointList& second,
                                  bool mirroredLines, bool withMirrored);

    CGSeamLineBase* m_pPartner = nullptr;
    int m_nPartnerIndex = -1;
};

class CGBorder : public CGBorderBase {
public:
    explicit CGBorder(CGPattern* piece) : CGBorderBase(PK_BORDER, piece) {}
    void SetSeamLinePartner(CGSeamLine* partner);
    CGSeamLine* GetSeamLinePartner() const;
    // The two outlines of a size (cut line first when the seam lies on its usual
    // side), unfolded for a symmetric piece.
    void GetOutlines(int size, CPointList* first, CPointList* second);
    int StoreSize(int size, CArchive& ar, int mirrored) override;

protected:
    bool IsPartnerKind(const CGPPrimitive* p) const override;
};

class CGInnerBorder : public CGBorderBase {
public:
    explicit CGInnerBorder(CGPattern* piece) : CGBorderBase(PK_INNER_BORDER, piece) {}
    void SetSeamLinePartner(CGInnerSeamLine* partner);
    CGInnerSeamLine* GetSeamLinePartner() const;
    void GetOutlines(int size, CPointList* first, CPointList* second, int unfolded);
    int StoreSize(int size, CArchive& ar, int mirrored) override;

protected:
    bool IsPartnerKind(const CGPPrimitive* p) const override;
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
