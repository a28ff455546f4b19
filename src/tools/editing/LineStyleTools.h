// Two tools that restyle existing lines. CTSetLineColorType gives drafting
// lines and assistant curves the current line type, width, decoration and
// output type (left button) or the current colour (right button), by a click
// or a box; with Shift a left click or box switches assistant curves between
// temporary and permanent. The decoration step and height are typed at the
// cursor. CTSetTempAssistantCurve marks assistant curves temporary, which
// hides them while it is current.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGAssistantCurve;

constexpr int kCursorLineColorType = 611;
constexpr UINT kPromptLineColorType = 39018;
constexpr int kCursorTempAssist = 976;

class CTSetLineColorType : public CTKSTool {
public:
    CTSetLineColorType();

    void Reset() override;
    void Activate() override;
    void Deactivate() override;
    int OnConfirm() override;
    int RefreshTypedInput() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }
    // The box is a thin outline, one pixel whatever the line width setting.
    float BoxOutlineWidth() const override { return 1.0f; }

    int m_bToggleTemporary = 0;
    std::vector<CGDPPrimitive*> m_Elements;
    std::vector<CGAssistantCurve*> m_AssistCurves;
    int m_bTypingStep = 1;
    int m_bColourMode = 0;
    CPoint m_ptLast{0, 0};

private:
    int ButtonDown(UINT flags, CPoint pt);
    int ButtonUp(UINT flags, CPoint pt);
    // |typed length| at 10000 units a millimetre, at least 0.1 mm.
    int TypedValue() const;
};

class CTSetTempAssistantCurve : public CTKSTool {
public:
    CTSetTempAssistantCurve();

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }
    float BoxOutlineWidth() const override { return 1.0f; }

    std::vector<CGAssistantCurve*> m_Curves;
};
