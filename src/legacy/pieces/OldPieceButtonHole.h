// COldPieceButtonHole: a buttonhole symbol of an old-format piece (kind
// 1024) standing at an anchor point, turned by an angle and sized by two to
// five parameters; its sub-kind (1, 2, 4, ... 256) names the symbol and how
// many parameters its record holds (20 to 32 bytes).
//
// Its shape per size (model/draw/ButtonHoleForms.h, the rule the template
// model's buttonholes share) is cached until the size is dirty and bounds,
// draws, plots and hits the symbol. Without an anchor point it has no shape:
// empty bounds, nothing drawn or hit.
#pragma once

#include "legacy/pieces/OldPieceItem.h"

#include "model/draw/ButtonHoleForms.h"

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

    int GetPointCount() const { return ButtonHolePointCount(m_nSubKind); }
    // The record of the size (its first GetPointCount points), worked out
    // first when the size is dirty; 0 without an anchor or for a size past
    // the array (out untouched).
    int GetShape(int size, CButtonHoleRecord& out);

    int HitTestElement(CPoint p, double tolerance, COldElement** element, double* distance) override;
    // The symbol at the base size.
    int HitTest(CPoint p, double tolerance, double* distance) override;
    void GetElements(std::vector<COldElement*>& out) const override;
    int UsesElement(const COldElement* e) const override;
    void ReplaceElement(COldElement* oldElement, COldElement* newElement) override;
    int Recompute(int size) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, CPoint centre, double sine, double cosine) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    // As Draw in the piece turned by minus its rotation.
    void DrawRotated(int size, CDC* dc, const CViewTransform& view) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawHighlighted(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const COldPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    template <class Device>
    void Emit(int size, Device* device, const CViewTransform& view, const CPlacement* turn);

    int m_nSubKind;
    double m_dAngle = 0.0;
    COldPoint* m_pAnchor = nullptr;
    std::vector<int> m_aParams;
    std::vector<CButtonHoleRecord> m_aShapes;
};
