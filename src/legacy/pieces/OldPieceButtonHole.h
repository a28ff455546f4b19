// COldPieceButtonHole: a buttonhole symbol of an old-format piece (kind
// 1024) standing at an anchor point, turned by an angle and sized by two to
// five parameters; its sub-kind (1, 2, 4, ... 256) names the symbol and how
// many parameters its record holds (20 to 32 bytes).
//
// This version reads, keeps, copies and stores the record and answers the
// anchor's references; the symbol's shape per size is not worked out yet, so
// a buttonhole bounds (empty), draws and hits nothing but its anchor.
#pragma once

#include "legacy/pieces/OldPieceItem.h"

#include <vector>

class COldPoint;

class COldPieceButtonHole : public COldPieceItem {
public:
    COldPieceButtonHole(COldPiece* piece, int subKind, COldPoint* anchor = nullptr);

    // The number of parameters a sub-kind stores; 0 for none of the nine.
    static int ParamCount(int subKind);

    int GetSubKind() const override { return m_nSubKind; }
    double GetAngle() const { return m_dAngle; }
    void SetAngle(double degrees);
    void GetAnchor(COldPoint*& anchor) const { anchor = m_pAnchor; }
    // p1 ... pk in stored order; every size marked dirty.
    int SetParams(const std::vector<int>& params, double angle);
    void GetParams(COldPoint*& anchor, std::vector<int>& params, double& angle) const;

    int HitTestElement(CPoint p, double tolerance, COldElement** element, double* distance) override;
    void GetElements(std::vector<COldElement*>& out) const override;
    int UsesElement(const COldElement* e) const override;
    void ReplaceElement(COldElement* oldElement, COldElement* newElement) override;
    CRect GetBounds(int) override { return CRect(); }
    CRect GetRotatedBounds(int, CPoint, double, double) override { return CRect(); }
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const COldPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    int m_nSubKind;
    double m_dAngle = 0.0;
    COldPoint* m_pAnchor = nullptr;
    std::vector<int> m_aParams;
};
