// The zoom tool's rectangle, fit, Space tap and piece drag; the point tool.
#include "tools/editing/Zoom.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "platform/Ticks.h"
#include "settings/ViewSettings.h"

#include <algorithm>

// Runs two gestures on one set of members: a rectangle built by two clicks and tracked by m_nStep,
// and a piece drag begun by a Space tap and tracked by m_bDragging. OnSpaceDown notes time and
// place, OnSpaceUp decides whether that was a tap and takes hold of a piece, and OnMouseMove then
// shifts its placement until EndDrag. m_ptFirst is the first corner in one gesture and the start
// of the travel in the other, so neither may overwrite it for the other. The point tool keeps no
// state of its own and acts on a fresh pick per click. The view is reached through this pointer,
// which is tested for null before use.
CZoomHost* g_ZoomHost = nullptr;

namespace {
constexpr int kCursorZoomTool = 616;
constexpr int kCursorDragPiece = 585;
constexpr int kCursorPickPoint = 584;
// A Space tap: shorter than this, or a cursor that stayed within the pixels.
constexpr double kTapSeconds = 0.2;
constexpr int kTapPixels = 5;

CTZoom::TickSource s_tickSource = &GetTickCount32;

// Right and bottom edges are outside: in a client area 800 wide, x 799 counts and 800 does not.
// Without a host nothing is inside, so no tap can grab.
bool InClient(CPoint p) {
    if (!g_ZoomHost) return false;
    const CRect r = g_ZoomHost->GetZoomClientRect();
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
}  // namespace

// Null brings back the system clock, so s_tickSource can be called without a test.
void CTZoom::SetTickSource(TickSource source) {
    s_tickSource = source ? source : &GetTickCount32;
}

CTZoom::CTZoom() {
    CTZoom::Reset();
}

void CTZoom::Reset() {
    // The tools' piece highlights stay: a zoom or a piece move interrupts
    // their work, it does not end it.
    const auto& second = g_PatternSelection.GetSecond();
    // The pieces are read out before the base Reset, since these are references to the live
    // selection and not copies. Only the front piece of each is put back.
    const auto& third = g_PatternSelection.GetThird();
    CGPattern* keptSecond = second.empty() ? nullptr : second.front();
    CGPattern* keptThird = third.empty() ? nullptr : third.front();
    CTKSTool::Reset();
    g_PatternSelection.SetSecondOnly(keptSecond);
    g_PatternSelection.SetThirdOnly(keptThird);
    // m_bGrabEnabled is left alone on purpose: it is a setting that outlasts a single gesture.
    m_pGrabPiece = nullptr;
    m_bTapInView = 0;
    m_bDragging = 0;
    m_bSpaceLatch = 0;
}

void CTZoom::Cancel() {
    Reset();
    CTKSTool::Cancel();
    // A dragged piece stays where it was dragged (its placement is drawn
    // already); the band goes.
    RedrawToolGraphics();
}

int CTZoom::UndoStep() {
    if (m_nStep <= 0) return 0;
    Cancel();
    return 1;
}

// ---- the zoom rectangle and fit.

int CTZoom::OnLButtonDown(UINT, CPoint pt) {
    // While a piece is dragged a press must not start a rectangle, which would overwrite
    // m_ptFirst, the start of the travel.
    if (m_bDragging) return 1;
    // A click made while Space is down turns the press into a zoom, so releasing Space grabs
    // nothing.
    m_bTapInView = 0;
    if (m_nStep == 0) {
        m_ptFirst = m_ptSecond = pt;
        m_nStep = 1;
    } else {
        m_nStep = 0;
        CGStyle* style = GetStyle();
        // Sorts the corners so that any drawing direction works: (300,200) and (100,350) give
        // (100,200) and (300,350). The second corner is the one the mouse moves keep in
        // m_ptSecond.
        const CPoint lt(std::min(m_ptFirst.x, m_ptSecond.x), std::min(m_ptFirst.y, m_ptSecond.y));
        const CPoint rb(std::max(m_ptFirst.x, m_ptSecond.x), std::max(m_ptFirst.y, m_ptSecond.y));
        if (style && g_ZoomHost) {
            const CPoint a = style->ScreenToModel(lt), b = style->ScreenToModel(rb);
            g_ZoomHost->ZoomToRect(a.x, a.y, b.x, b.y);
        }
    }
    Redraw();
    return 1;
}

int CTZoom::OnRButtonDown(UINT, CPoint) {
    bool engaged = false, spaceHeld = false;
    // The routing flags are read before Cancel and written back after the fit, so a Space still
    // held keeps its routing through both.
    if (g_ZoomHost) g_ZoomHost->GetZoomRouting(&engaged, &spaceHeld);
    // Its Reset clears m_bSpaceLatch, which is why the latch is set again only at the end.
    Cancel();
    if (g_ZoomHost) {
        g_ZoomHost->ZoomToFit();
        g_ZoomHost->SetZoomRouting(engaged, spaceHeld);
    }
    Redraw();
    // Key repeats of a Space still held start nothing new.
    m_bSpaceLatch = spaceHeld ? 1 : 0;
    return 1;
}

int CTZoom::OnMouseMove(UINT, CPoint pt) {
    if (!m_bDragging || !m_pGrabPiece) {
        SetCursorId(kCursorZoomTool);
        m_ptSecond = pt;
        if (m_nStep == 1) RedrawToolGraphics();
        return 1;
    }
    SetCursorId(kCursorDragPiece);
    CGStyle* style = GetStyle();
    const double scale = style ? style->GetViewScale() : 1.0;
    // Travel is measured from the start of the drag and applied to the offset saved there, so
    // rounding does not build up from move to move. Ten pixels at scale 2.5 make 25 units, and a
    // saved offset of 100 becomes 75.
    const CPoint travel(RoundClamp((pt.x - m_ptFirst.x) * scale), RoundClamp((pt.y - m_ptFirst.y) * scale));
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    // Read back only to keep the visibility value, centre and angle as they are; the offset is
    // replaced.
    m_pGrabPiece->GetPlacement(&shown, &offset, &centre, &angle);
    // An offset is the piece point shown at the window origin: subtracting
    // the travel moves the piece with the cursor.
    m_pGrabPiece->SetPlacement(shown, CPoint(m_ptGrabOffset.x - travel.x, m_ptGrabOffset.y - travel.y), centre,
                               angle);
    Redraw();
    return 1;
}

void CTZoom::KeepGrabUnderCursor(CPoint cursor) {
    if (!m_bDragging || !m_pGrabPiece) return;
    // Where the grabbed piece point shows now, and the offset that brings it
    // back under the cursor.
    const CPoint shownAt = m_pGrabPiece->PatternToScreen(m_ptGrabInPiece.x, m_ptGrabInPiece.y);
    CGStyle* style = GetStyle();
    const double scale = style ? style->GetViewScale() : 1.0;
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    m_pGrabPiece->GetPlacement(&shown, &offset, &centre, &angle);
    // Example in x: the point shows at 120, the cursor is at 100 and the scale is 2, so an offset
    // of 50 becomes 50 + 40 = 90.
    const CPoint moved(offset.x - RoundClamp((cursor.x - shownAt.x) * scale),
                       offset.y - RoundClamp((cursor.y - shownAt.y) * scale));
    m_pGrabPiece->SetPlacement(shown, moved, centre, angle);
    // Start and saved offset must change together. The next move then measures from here, and an
    // unmoved cursor gives no jump.
    m_ptFirst = cursor;
    m_ptGrabOffset = moved;
}

// The routing is fetched before Reset and settled after it. With keepRouting the flags go back
// unchanged and the saved cursor is not restored yet, since Space still governs the view;
// otherwise both flags are cleared.
void CTZoom::EndDrag(bool keepRouting) {
    bool engaged = false, spaceHeld = false;
    if (g_ZoomHost) {
        g_ZoomHost->GetZoomRouting(&engaged, &spaceHeld);
        if (!keepRouting) g_ZoomHost->RestoreSavedCursor();
        g_ZoomHost->UpdateScrollBars();
    }
    Reset();
    if (g_ZoomHost) {
        if (keepRouting) g_ZoomHost->SetZoomRouting(engaged, spaceHeld);
        else g_ZoomHost->SetZoomRouting(false, false);
    }
}

int CTZoom::OnLButtonUp(UINT, CPoint) {
    // The rectangle is made of presses, so a release matters only to a drag.
    if (!m_bDragging) return 1;
    m_bDragging = 0;
    // With Space still held the zoom routing stays for it.
    EndDrag(g_ZoomHost && g_ZoomHost->IsSpaceKeyDown());
    Redraw();
    return 1;
}

// ---- the Space tap.

int CTZoom::OnSpaceDown() {
    // Key repeats arrive while the key is held. Without the latch each one would restart the clock
    // and make a long press look short.
    if (m_bSpaceLatch) return 1;
    m_dwSpaceDownTick = s_tickSource();
    m_bSpaceLatch = 1;
    // During a drag m_ptFirst is the start of the travel and must not be moved by the press that
    // will end it.
    if (!m_bGrabEnabled || m_bDragging) return 1;
    m_ptFirst = g_ToolHost ? g_ToolHost->GetCursorPos() : CPoint(0, 0);
    m_bTapInView = InClient(m_ptFirst) ? 1 : 0;
    return 1;
}

// Tries the selected pieces first, by their base size border, and falls back on an ordinary pick.
// A hit on a selected piece leaves the selection whole; a piece found by the pick becomes the only
// one selected.
CGPattern* CTZoom::FindGrabPiece(CPoint release) {
    CGStyle* style = GetStyle();
    if (!style) return nullptr;
    const int base = style->GetBaseSizeIndex();
    for (CGPattern* piece : g_PatternSelection.GetSelected()) {
        CGPPrimitive* border = nullptr;
        if (!piece || !piece->FindInSize(base, PK_BORDER, &border)) continue;
        auto* curve = dynamic_cast<CGPCurve*>(border);
        if (!curve) continue;
        CPointList outline;
        curve->GetPolyline(base, &outline);
        const CPoint p = piece->ScreenToPattern(release.x, release.y);
        // Fewer than three points enclose no area, so such an outline is passed over.
        if (outline.GetCount() > 2 && IsPointInPolygonOrOn(p.x, p.y, outline)) return piece;
    }
    m_PickState.Reset();
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_FREE;
    // This search uses the place where Space went down, while the outline test above uses the
    // release.
    CTKSTool::OnMouseMove(0, m_ptFirst);
    CGPattern* piece = m_PickState.m_Pick.m_pPiece;
    if (piece) g_PatternSelection.SelectOnly(piece);
    return piece;
}

int CTZoom::OnSpaceUp() {
    if (m_bDragging) {
        // The second tap ends the drag.
        EndDrag(false);
        return 1;
    }
    m_dwSpaceUpTick = s_tickSource();
    m_ptSecond = g_ToolHost ? g_ToolHost->GetCursorPos() : m_ptFirst;
    // Either limit is enough: 0.5 s with 3 pixels of movement is a tap, and so is 0.1 s with 40. A
    // slow press that also wandered is not.
    const bool tap = m_bGrabEnabled && m_bTapInView && InClient(m_ptFirst) &&
                     (ElapsedSeconds(m_dwSpaceDownTick, m_dwSpaceUpTick) < kTapSeconds ||
                      PointDistance(m_ptFirst, m_ptSecond) <= kTapPixels);
    // Searched only for a real tap, because the search itself can change the selection.
    CGPattern* piece = tap ? FindGrabPiece(m_ptSecond) : nullptr;
    if (piece) {
        m_pGrabPiece = piece;
        // Piece, flag and both grab points must be set before the OnMouseMove call below, which
        // otherwise takes the rectangle branch. That call makes up at once for movement between
        // press and release.
        m_bDragging = 1;
        m_ptGrabInPiece = piece->ScreenToPattern(m_ptFirst.x, m_ptFirst.y);
        m_ptGrabOffset = piece->GetPlacementOffset();
        OnMouseMove(0, m_ptSecond);
        if (g_ToolHost) g_ToolHost->RefreshPieceData();
    } else {
        Reset();
    }
    // Frees the latch so that the next press is timed afresh.
    m_bSpaceLatch = 0;
    return 1;
}

void CTZoom::Draw(CDC* dc) {
    if (m_nStep != 1) return;
    const CPoint a = m_ptFirst, b = m_ptSecond;
    // In view pixels: the outline goes through the drafting area's frame at scale 1.
    CGStyle* style = GetStyle();
    if (!style) return;
    // Each corner is converted by itself, and the first is repeated to close the outline.
    CPointList outline{style->ScreenToModel(a), style->ScreenToModel(CPoint(b.x, a.y)), style->ScreenToModel(b),
                       style->ScreenToModel(CPoint(a.x, b.y)), style->ScreenToModel(a)};
    DrawPointList(nullptr, dc, outline, 0, ToolLineWidth(), g_MarkColor1);
}

// ---- the point tool.

int CTPickPoint::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorPickPoint);
    m_PickState.Reset();
    m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = 0xC3;
    const int result = CTKSTool::OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return result;
}

int CTPickPoint::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    // Copied out, because pick refers to m_PickState and Reset comes before the handler ends.
    CPoint zero = pick.m_pt;
    CGStyle* style = GetStyle();
    // A piece point becomes the model point where it is shown.
    if (pick.m_pPiece && style) zero = style->ScreenToModel(pick.m_pPiece->PatternToScreen(zero.x, zero.y));
    // A click on empty space leaves the zero point where it was.
    if (g_ZoomHost && pick.m_nKind != PICK_NONE) g_ZoomHost->SetOrigin(zero.x, zero.y);
    Reset();
    Redraw();
    return 1;
}

int CTPickPoint::OnRButtonDown(UINT, CPoint) {
    if (g_ZoomHost) g_ZoomHost->ZoomActualSize();
    Redraw();
    return 1;
}
