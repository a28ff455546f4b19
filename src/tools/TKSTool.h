// The base of every interactive tool: the operations through which the design
// view hands a tool its mouse and key input and switches tools, and the narrow
// host interface through which a tool reaches the view and the prompt line.
// The base does nothing with input; tools override what they use.
#pragma once

#include "platform/Types.h"

class CDC;

// Key flags of mouse messages.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

// What tools need of the design view, implemented by the view. Tools are built
// below the application, so they reach it only through this.
class CToolHost {
public:
    virtual ~CToolHost() = default;
    // Mouse input stops going to the zoom tool that the Space key engaged.
    virtual void DisengageZoom() = 0;
    // Shows a string-table text on the main frame's prompt line.
    virtual void ShowPrompt(UINT id) = 0;
};
// The one view, set while it exists; null in tests that drive a tool alone.
extern CToolHost* g_ToolHost;

class CTKSTool {
public:
    CTKSTool() = default;
    virtual ~CTKSTool() = default;
    CTKSTool(const CTKSTool&) = delete;
    CTKSTool& operator=(const CTKSTool&) = delete;

    // Back to the first state; also releases the view's zoom routing.
    virtual void Reset();
    // The tool becomes current (base: Reset), stops being current (base:
    // Reset and the idle prompt).
    virtual void Activate();
    virtual void Deactivate();
    // Esc (base: Reset).
    virtual void Cancel();
    // Whether the tool has an inner step to take back, and taking it back.
    virtual int CanUndoStep() { return 0; }
    virtual int UndoStep() { return 0; }

    // Mouse input: key flags (MK_...) and the client point in pixels.
    virtual int OnLButtonDown(UINT, CPoint) { return 0; }
    virtual int OnLButtonUp(UINT, CPoint) { return 0; }
    virtual int OnLButtonDblClk(UINT, CPoint) { return 0; }
    virtual int OnRButtonDown(UINT, CPoint) { return 0; }
    virtual int OnRButtonUp(UINT, CPoint) { return 0; }
    virtual int OnRButtonDblClk(UINT, CPoint) { return 0; }
    virtual int OnMouseMove(UINT, CPoint) { return 0; }

    // Keys. OnSpaceDown returns non-zero when the tool keeps Space for itself
    // (the view then does not engage the zoom tool).
    virtual int OnShiftDown() { return 0; }
    virtual int OnShiftUp() { return 0; }
    virtual int OnCtrlDown() { return 0; }
    virtual int OnCtrlUp() { return 0; }
    virtual int OnSpaceDown() { return 0; }
    virtual int OnSpaceUp() { return 0; }
    virtual int OnEnterDown() { return 0; }
    virtual int OnEnterUp() { return 0; }
    virtual int OnDeleteDown() { return 0; }
    virtual int OnDeleteUp() { return 0; }
    virtual int OnInsertDown() { return 0; }
    virtual int OnInsertUp() { return 0; }
    virtual int OnEndDown() { return 0; }
    virtual int OnEndUp() { return 0; }
    virtual int OnBackspaceDown() { return 0; }
    virtual int OnBackspaceUp() { return 0; }
    virtual int OnDigitDown(char) { return 0; }
    virtual int OnDigitUp(char) { return 0; }
    virtual int OnCharDown(char) { return 0; }
    virtual int OnCharUp(char) { return 0; }

    // Draws the tool's rubber bands and marks; a null DC means the view's
    // OpenGL context.
    virtual void Draw(CDC*) {}

    // The tool's last cursor point in view pixels, kept in place across a zoom.
    virtual CPoint GetCursorPoint() const { return m_ptCursor; }
    virtual void SetCursorPoint(CPoint pt) { m_ptCursor = pt; }

protected:
    CPoint m_ptCursor{0, 0};
};
