// The eraser: deletes the design elements and piece elements pointed at, one
// at a click or all of those in a box drawn from empty space; an assistant
// curve's end notch and one seam-allowance stretch of a border can be erased
// too. Borders and grain lines never are. The pen fills its lists with its
// selection and calls Finish for its Delete key.
#pragma once

#include "model/piece/GPolyPart.h"
#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGAssistantCurve;

class CTEraser : public CTKSTool {
public:
    CTEraser();

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override {
        Cancel();
        return 1;
    }
    void Draw(CDC* dc) override;
    // The box being drawn is a thin band, one pixel wide.
    float BoxOutlineWidth() const override { return 1.0f; }
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }

    std::vector<CGDPPrimitive*> m_Elements;
    std::vector<CGPPrimitive*> m_Primitives;
    std::vector<int> m_Sizes;
    int m_bSeamHit = 0;
    CGPolyPartList m_SeamParts;
    CGPattern* m_pSeamPiece = nullptr;
    int m_bNotchHit = 0;
    CGAssistantCurve* m_pNotchCurve = nullptr;
    int m_bNotchAtStart = 0;
    CGNotchGeometry m_Notch;

private:
    int m_bFound = 0;
    void EraseSeamStretch();
    void EraseListed();
};
