// The view's own tools: the zoom tool (a rectangle of two clicks, fit on a
// right click, and a Space tap over a piece that grabs it until the left
// button comes up or Space is tapped again) and the point tool (a click sets
// the rulers' zero point, a right click shows the real size). The view hands
// the zoom tool its mouse while Space is held or a piece is dragged, so any
// tool can be interrupted by a zoom or a piece move.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <cstdint>

// What the zoom and point tools need of the view, which implements it.
class CZoomHost {
public:
    virtual ~CZoomHost() = default;
    virtual void ZoomToRect(int left, int top, int right, int bottom) = 0;
    virtual void ZoomToFit() = 0;
    virtual void ZoomActualSize() = 0;
    virtual void UpdateScrollBars() = 0;
    virtual void SetOrigin(int x, int y) = 0;
    // The client rectangle in view pixels.
    virtual CRect GetZoomClientRect() const = 0;
    // The cursor saved when Space went down comes back.
    virtual void RestoreSavedCursor() = 0;
    // Whether the system reports the Space key down now.
    virtual bool IsSpaceKeyDown() const = 0;
    // The two routing flags: zoom engaged, Space held.
    virtual void GetZoomRouting(bool* engaged, bool* spaceHeld) const = 0;
    virtual void SetZoomRouting(bool engaged, bool spaceHeld) = 0;
};
// Set while the view exists; null in tests that drive the tools alone.
extern CZoomHost* g_ZoomHost;

class CTZoom : public CTKSTool {
public:
    CTZoom();

    void Reset() override;
    int OnSpaceDown() override;
    int OnSpaceUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override {}
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 || m_bDragging ? 1 : 0; }

    int IsDraggingPiece() const { return m_bDragging; }
    // A wheel or keypad zoom came with the Space press: its release grabs nothing.
    void CancelSpaceTap() { m_bTapInView = 0; }
    void EnablePieceGrab(int enable) { m_bGrabEnabled = enable; }
    // After a zoom during a drag: the grabbed piece point comes back under the
    // cursor (view pixels), and the drag goes on from there.
    void KeepGrabUnderCursor(CPoint cursor);

    // The clock of the Space tap; tests hand in their own.
    using TickSource = std::uint32_t (*)();
    static void SetTickSource(TickSource source);

    CGPattern* m_pGrabPiece = nullptr;
    int m_bGrabEnabled = 1;
    int m_bTapInView = 0;
    int m_bDragging = 0;
    int m_bSpaceLatch = 0;
    CPoint m_ptFirst{0, 0};
    CPoint m_ptSecond{0, 0};
    CPoint m_ptGrabOffset{0, 0};
    CPoint m_ptGrabInPiece{0, 0};
    std::uint32_t m_dwSpaceDownTick = 0;
    std::uint32_t m_dwSpaceUpTick = 0;

private:
    // The piece under the release position, selected ones first.
    CGPattern* FindGrabPiece(CPoint release);
    void EndDrag(bool keepRouting);
};

class CTPickPoint : public CTKSTool {
public:
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
};
