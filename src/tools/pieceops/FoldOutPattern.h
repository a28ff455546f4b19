// The fold-out tool: the part of a piece between a stretch of its border (the
// axis) and one of its assistant lines is mirrored out over the axis in every
// size, about that size's own axis, and joined on; the axis stays as an
// assistant line. Only the outline is mirrored.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <functional>

class CGStyle;
class CGPattern;
class CGPCurve;
class CGPCtrlPoint;
class CGAssistantCurve;

constexpr int kCursorFoldOut = 938;

// Whether both ends of the curve's line reach the border's outline in the
// size: on it, within `gap` along the line's straight extension, or past it
// by less than `gap` with more of the line on the inside than beyond.
bool CurveReachesBorder(int size, const CGAssistantCurve* curve, CGPCurve* border, double gap);
// Whether a control point lies between the legs of a dart or pleat opening.
bool InsideLegOpening(const CGPCtrlPoint* point);
// The fold itself, in the working size (see the tool). False on a refusal;
// beforeChange runs once right before the first change, and a refusal after
// it leaves the style half changed for the caller to take back.
bool FoldOutPiece(int size, CGPCtrlPoint* a, CGPCtrlPoint* b, CGAssistantCurve* curve,
                  const std::function<void()>& beforeChange);

class CTFoldOutPattern : public CTKSTool {
public:
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep > 0; }
    void Draw(CDC* dc) override;

    CGPCtrlPoint* m_pFirst = nullptr;
    CGPCtrlPoint* m_pSecond = nullptr;

private:
    int Fold(CGAssistantCurve* curve);

    CGAssistantCurve* m_pCurve = nullptr;
    int m_nSize = -1;
    CGPattern* m_pPiece = nullptr;
    int m_bUndoPending = 0;
    // The style the entry was pushed on: a replaced style forgets it.
    CGStyle* m_pUndoStyle = nullptr;
    CPoint m_ptMouse{0, 0};
};
