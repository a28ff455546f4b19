// The eraser: what lies under the cursor or in a box, end notches and seam
// stretches, and the deletion itself.
#include "tools/drafting/Eraser.h"

#include "model/elements/GDPPrimitive.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "settings/ViewSettings.h"
#include "tools/LengthComparisonRefresh.h"

#include <algorithm>

namespace {
// Finds what the cursor is over, highlights it and erases it on a click, or gathers elements in a
// dragged box and erases them on release. OnMouseMove does the finding and sets one kind of hit,
// and both button handlers call it first so that they act on the current position. Finish then
// takes one route: an end notch, a seam stretch, or the listed elements. Assistant curves picked
// singly are deleted straight from the click. Reset ends each route, dropping the pointers to what
// was erased.
constexpr int kCursorEraser = 588;
}  // namespace

CTEraser::CTEraser() {
    CTEraser::Reset();
}

// The lists and pointers here only refer to elements that the style and its pieces hold, so
// clearing them deletes nothing.
void CTEraser::Reset() {
    CTKSTool::Reset();
    m_Elements.clear();
    m_Primitives.clear();
    m_Sizes.clear();
    m_bSeamHit = 0;
    m_SeamParts.RemoveAll();
    m_pSeamPiece = nullptr;
    m_bNotchHit = 0;
    m_pNotchCurve = nullptr;
    m_bNotchAtStart = 0;
    m_bFound = 0;
}

void CTEraser::Cancel() {
    Reset();
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

int CTEraser::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorEraser);
    // Hits from the last move are dropped before searching, or a click could erase a notch or seam
    // the cursor has already left.
    m_bSeamHit = 0;
    m_bNotchHit = 0;
    m_SeamParts.RemoveAll();
    m_pSeamPiece = nullptr;
    m_PickState.Reset();
    m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT;
    m_PickState.m_nElementKinds = 15;
    m_PickState.m_nPieceKinds = 0xFFA;
    // The searches run in order of priority: ordinary elements, end notches, quilting lines, then
    // seams. Each later one runs only if nothing was found and no box is being dragged.
    int found = CTKSTool::OnMouseMove(flags, pt);
    CGStyle* style = GetStyle();
    if (!found && m_nStep == 0 && style) {
        CNotchPick notch;
        if (PickAssistantNotch(pt.x, pt.y, &notch)) {
            m_bNotchHit = 1;
            m_pNotchCurve = dynamic_cast<CGAssistantCurve*>(notch.m_pCurve);
            m_bNotchAtStart = notch.m_bAtStart;
            m_Notch = notch.m_Notch;
            // A notch counts as found only when its curve is an assistant curve; otherwise the
            // search goes on.
            found = m_pNotchCurve != nullptr;
        }
    }
    if (!found && m_nStep == 0) {
        // Quilting lines are their own pick.
        m_PickState.Reset();
        m_PickState.m_nKindMask = PICK_AREA_PIECES;
        m_PickState.m_nDetailMask = PD_PIECE_ELEMENT;
        m_PickState.m_nPieceKinds = PK_QUILT_LINES;
        found = CTKSTool::OnMouseMove(flags, pt);
    }
    if (!found && m_nStep == 0 && style) {
        // The pick radius is scaled by the view, so the reach on screen stays the same at any
        // zoom.
        const double tol = style->GetViewScale() * g_PickRadius;
        const int base = style->GetBaseSizeIndex();
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = style->GetNextPattern(pos);
            if (!piece->IsShown() || piece->IsShadow()) continue;
            const CPoint p = piece->ScreenToPattern(pt.x, pt.y);
            CGPPrimitive* first = nullptr;
            auto* curve = piece->FindInSize(base, PK_MASK_BORDERS, &first) ? dynamic_cast<CGPCurve*>(first) : nullptr;
            CGPolyPartList parts;
            double best = 0.0;
            if (!curve || !curve->PickSeamParts(base, p, tol, &best, &parts)) continue;
            m_bSeamHit = 1;
            // The nearest of the piece's borders and inner borders gives the stretch.
            CGPPrimitive* other = first;
            while (piece->FindNextInSize(base, PK_MASK_BORDERS, &other)) {
                auto* next = dynamic_cast<CGPCurve*>(other);
                CGPolyPartList nextParts;
                double d = 0.0;
                // A border replaces the current one only when strictly nearer: with best at 4.0, a
                // distance of 2.5 takes over, while another 4.0 leaves the first in place.
                if (next && next->PickSeamParts(base, p, tol, &d, &nextParts) && d < best) {
                    best = d;
                    parts = nextParts;
                }
            }
            m_SeamParts = parts;
            m_pSeamPiece = piece;
        }
        found = m_bSeamHit;
    }
    m_bFound = found;
    // A pick and its highlight: only the tool's graphics change.
    RedrawToolGraphics();
    return found;
}

int CTEraser::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A box is already being dragged, so a further press must not move its start.
    if (m_nStep == 1) return 1;
    const CPickInfo& pick = m_PickState.m_Pick;
    if (!m_bFound) {
        // Pressing on nothing starts a box with no extent at the cursor; OnLButtonUp completes it.
        m_ptBoxStart = m_ptBoxEnd = pt;
        m_bBoxPick = 1;
        m_nStep = 1;
    } else if (m_bSeamHit || m_bNotchHit) {
        Finish();
    } else if (pick.m_nKind == PICK_ELEMENT || pick.m_nKind == PICK_PIECE_ELEMENT) {
        m_Elements.clear();
        m_Primitives.clear();
        m_Sizes.clear();
        if (pick.m_pElement) m_Elements.push_back(pick.m_pElement);
        if (pick.m_pHost) {
            m_Primitives.push_back(pick.m_pHost);
            // Sizes run parallel to the primitives, so the two lists must be filled together.
            m_Sizes.push_back(pick.m_nSize);
        }
        CGPattern* piece = pick.m_pHost ? pick.m_pHost->GetPattern() : nullptr;
        if (piece && pick.m_pHost->GetKind() == PK_ASSISTANT_CURVE) {
            // A curve goes at once: from the picked size alone while one size is matched.
            SaveUndo();
            // With one size matched and size 3 picked, only size 3 is passed; otherwise -1 is. The
            // pick is a reference into the tool's state, so Reset has to wait until after this
            // call.
            piece->DeletePrimitive(g_MatchOneSize ? pick.m_nSize : -1, pick.m_pHost);
            Reset();
            Redraw();
        } else {
            Finish();
        }
    }
    return 1;
}

int CTEraser::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A press that erased at once has already returned the step to 0, so its release does nothing
    // more.
    if (m_nStep != 1) return 1;
    if (m_BoxElements.empty() && m_BoxPrimitives.empty()) {
        Reset();
        Redraw();
        return 1;
    }
    // Finish reads the same lists as for a single pick, so the box contents are copied there
    // first.
    m_Elements = m_BoxElements;
    m_Primitives = m_BoxPrimitives;
    m_Sizes = m_BoxPrimitiveSizes;
    Finish();
    return 1;
}

// A stretch's width is held at both its ends: after the first point and before the second. Only
// the first part in the list is erased, and the list must not be empty; Finish checks that.
void CTEraser::EraseSeamStretch() {
    const CGPolyPart& part = m_SeamParts.GetHead();
    auto* q = static_cast<CGPCtrlPoint*>(part.m_pElement1);
    auto* r = static_cast<CGPCtrlPoint*>(part.m_pElement2);
    auto takeOff = [](CGPCtrlPoint* point) {
        delete point->m_pSeam;
        point->m_pSeam = nullptr;
    };
    if (q && q->m_pSeam) {
        // The record also serves the neighbouring stretch. With 10 before and 15 after, only the
        // 15 becomes 0; with 0 before, nothing else needs the record and it is deleted. The second
        // point mirrors this.
        if (q->m_pSeam->m_nWidthBefore != 0) q->m_pSeam->m_nWidthAfter = 0;
        else takeOff(q);
    }
    if (r && r->m_pSeam) {
        if (r->m_pSeam->m_nWidthAfter != 0) r->m_pSeam->m_nWidthBefore = 0;
        else takeOff(r);
    }
    CGPCurve* curve = q ? q->GetCurve() : nullptr;
    // The update follows the changes at both ends, so the curve is rebuilt once from the final
    // widths.
    if (curve && curve->GetPattern()) curve->GetPattern()->UpdatePrimitive(curve, 1);
}

void CTEraser::EraseListed() {
    CGStyle* style = GetStyle();
    // Design elements go through their owner: the style, or the piece they belong to.
    CGDPPrimitiveList styleOwned;
    // Elements are grouped by piece so that each piece gets a single call with its whole list.
    std::vector<std::pair<CGPattern*, CGDPPrimitiveList>> pieceOwned;
    for (CGDPPrimitive* element : m_Elements) {
        element->SetVisible(0);
        CGPattern* piece = element->GetOwnerPattern();
        if (!piece) {
            styleOwned.AddTail(element);
            continue;
        }
        auto it = std::find_if(pieceOwned.begin(), pieceOwned.end(), [piece](auto& e) { return e.first == piece; });
        if (it == pieceOwned.end()) it = pieceOwned.insert(pieceOwned.end(), {piece, CGDPPrimitiveList()});
        it->second.AddTail(element);
    }
    if (style && !styleOwned.IsEmpty()) style->DeleteCtrlPoints(&styleOwned);
    for (auto& [piece, list] : pieceOwned) piece->DeleteUnusedCtrlPoints(&list);
    for (CGPPrimitive* primitive : m_Primitives) {
        // Deleting one element may take later ones of the list with it
        // (a border takes its notches): only those still in a piece are deleted.
        CGPattern* owner = nullptr;
        for (POSITION pos = style ? style->GetFirstPatternPosition() : nullptr; pos && !owner;) {
            CGPattern* piece = style->GetNextPattern(pos);
            // The lookup goes by pointer before the primitive itself is used, because it may
            // already have been deleted along with an earlier one. Without a style no owner is
            // found and the primitive is skipped.
            if (piece->FindPrimitive(primitive)) owner = piece;
        }
        if (!owner) continue;
        // The marking needs the primitive, so it has to come before the deletion.
        MarkDartPleatPoints(primitive);
        owner->DeletePrimitive(-1, primitive);
    }
}

void CTEraser::Finish() {
    if (m_bNotchHit && m_pNotchCurve) {
        // SaveUndo is called inside each branch, ahead of the first change, so a Finish with
        // nothing to erase leaves no undo step.
        SaveUndo();
        // The parameters are changed in a copy and set back, which leaves the notch at the curve's
        // other end as it was.
        CAssistantNotchParams params = m_pNotchCurve->GetNotchParams();
        if (m_bNotchAtStart) params.atStart = 0;
        else params.atEnd = 0;
        m_pNotchCurve->SetNotchParams(params);
        if (CGPattern* piece = m_pNotchCurve->GetPattern()) piece->UpdatePrimitive(m_pNotchCurve, 1);
    } else if (m_bSeamHit && !m_SeamParts.IsEmpty()) {
        SaveUndo();
        EraseSeamStretch();
    } else if (!m_Elements.empty() || !m_Primitives.empty()) {
        SaveUndo();
        EraseListed();
    }
    CTKSTool::Finish();
    // The reset precedes the redraw because Draw follows the seam and notch pointers, which must
    // not outlive the erasure.
    Reset();
    // The comparison window shows what is left (or empties when it measured
    // an erased line).
    RefreshLengthComparison(GetStyle());
    Redraw();
}

void CTEraser::Draw(CDC* dc) {
    CTKSTool::Draw(dc);
    if (m_bSeamHit && m_pSeamPiece) {
        // Every part of the hit stretch is highlighted, in the coordinates of the piece it was
        // found on.
        for (const CGPolyPart& part : m_SeamParts)
            DrawPointList(m_pSeamPiece, dc, part.m_points, 0, ToolLineWidth(), g_MarkColor1);
    }
    CGStyle* style = GetStyle();
    if (m_bNotchHit && m_pNotchCurve && m_pNotchCurve->GetPattern() && style) {
        CGPattern* piece = m_pNotchCurve->GetPattern();
        // The notch is drawn for the base size at the piece's placement, in the same mark colour
        // as a seam hit.
        m_pNotchCurve->DrawEndNotch(dc, m_Notch, piece->GetPlacement(), style->GetBaseSizeIndex(), g_MarkColor1,
                                    style->GetViewport());
    }
}
