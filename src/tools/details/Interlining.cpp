// The interlining tool's picks, chains and confirmation; the pieces it makes
// are in InterliningPiece.cpp.
#include "tools/details/Interlining.h"

#include "geometry/PointListOps.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/SegmentRefs.h"
#include "tools/ToolCatalog.h"

#include <algorithm>

namespace {

constexpr int kCursorInterlining = 741;
constexpr UINT kPromptInterlining = 40064;

}  // namespace

CTInterlining::CTInterlining() { CTInterlining::Reset(); }

// The size goes back to -1, meaning not chosen yet, and the next mouse move fills it in. The grain
// direction, the name suffix and the dialog object are left as they are, so they outlive a reset.
void CTInterlining::Reset() {
    CTKSTool::Reset();
    m_nWorkSize = -1;
    m_nFoldDistance = 0;
    m_nSeamReduction = 0;
    m_Picked.clear();
    m_bKeepSeam = 0;
}

// At least 1, so that tolerances such as 0.1 * UnitsPerMM() never shrink to zero.
int CTInterlining::UnitsPerMM() const { return std::max(1, StyleUnitsPerMM()); }

void CTInterlining::Cancel() {
    Reset();
    Redraw();
}

int CTInterlining::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorInterlining);
    m_ptCursor = pt;
    // Only an unset size is replaced, so the picks of one round all refer to the same size until
    // the next Reset.
    if (m_nWorkSize < 0) m_nWorkSize = StyleBaseSize();
    CPickState& state = m_PickState;
    state.m_pPieceFilter = nullptr;
    state.m_nSizeFilter = m_nWorkSize;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
    state.m_nPieceKinds = PK_MASK_BORDERS;
    int found = CTKSTool::OnMouseMove(flags, pt);
    // The second search reports the piece under the cursor; a box keeps what the first collected.
    if (!found && !m_bBoxPick) {
        state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        state.m_nDetailMask = PD_FREE;
        found = CTKSTool::OnMouseMove(flags, pt);
    }
    SetPrompt(kPromptInterlining);
    RedrawToolGraphics();
    return found;
}

namespace {

// Two control points are the minimum because the chain code reads a segment's first and last point
// as its two ends.
bool IsBorderSegment(const CLineRef& ref) {
    return ref.m_pCurve && ref.m_pCurve->GetKind() == PK_BORDER && ref.m_CtrlPoints.size() >= 2;
}

}  // namespace

// With nothing picked, a click on a segment goes straight to the dialog, and Confirm leaves the
// list empty again either way. The toggling branch therefore works on picks that a box has left
// behind: clicking a picked segment removes it, another one is added.
int CTInterlining::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    int result = 0;
    if (!m_bBoxPick && pick.m_nKind == PICK_PIECE_ELEMENT && IsBorderSegment(pick.m_Line1)) {
        if (m_Picked.empty()) {
            m_Picked.push_back(pick.m_Line1);
            Confirm();
        } else {
            const auto it = std::find(m_Picked.begin(), m_Picked.end(), pick.m_Line1);
            if (it != m_Picked.end()) m_Picked.erase(it);
            else m_Picked.push_back(pick.m_Line1);
        }
    } else if (!m_bBoxPick && pick.m_nKind == PICK_FREE) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
        SetBoxAnchor(pt, this);
        result = 1;
    }
    RedrawToolGraphics();
    return result;
}

int CTInterlining::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_bBoxPick) {
        // Brings the box and its collected segments up to the release point before they are read
        // below.
        OnMouseMove(flags, pt);
        for (const CLineRef& ref : m_BoxSegments)
            if (IsBorderSegment(ref) && std::find(m_Picked.begin(), m_Picked.end(), ref) == m_Picked.end())
                m_Picked.push_back(ref);
        // The box must be closed before the whole-piece test, which needs its own search. That
        // test looks at all picks, so an empty box drawn while earlier picks exist leaves them
        // untouched.
        ClearBoxPick();
        if (m_Picked.empty()) {
            // Released without a segment inside: the piece under the cursor as a whole.
            m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
            m_PickState.m_nDetailMask = PD_FREE;
            CTKSTool::OnMouseMove(flags, pt);
            if (CGPattern* piece = m_PickState.m_Pick.m_pPiece) {
                AddWholePiece(piece);
                if (!m_Picked.empty()) Confirm();
            }
        }
    }
    m_bBoxPick = 0;
    RedrawToolGraphics();
    return 0;
}

int CTInterlining::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_Picked.empty()) {
        Reset();
        return CTKSTool::OnRButtonDown(flags, pt);
    }
    Confirm();
    return 1;
}

// Undoes the smallest thing first: an open box, then the latest pick, then the tool's state. The
// repeated mouse move refreshes the hover and, after a Reset, sets the size again.
int CTInterlining::UndoStep() {
    if (m_bBoxPick) ClearBoxPick();
    else if (!m_Picked.empty()) m_Picked.pop_back();
    else Reset();
    OnMouseMove(0, m_ptCursor);
    return 1;
}

void CTInterlining::AddWholePiece(CGPattern* piece) {
    CGPPrimitive* found = nullptr;
    if (!piece->FindInSize(m_nWorkSize, PK_BORDER, &found)) return;
    for (CLineRef& ref : CurveSegmentRefs(dynamic_cast<CGPCurve*>(found), m_nWorkSize))
        if (ref.m_CtrlPoints.size() >= 2) m_Picked.push_back(std::move(ref));
}

// The seam choice applies as soon as one picked curve has an allowance. Cancelling the dialog
// drops all picks, not just the last one.
void CTInterlining::Confirm() {
    m_Dlg.m_bSeamApplicable = 0;
    for (const CLineRef& ref : m_Picked)
        if (auto* curve = dynamic_cast<CGPCurve*>(ref.m_pCurve); curve && curve->HasSeamAllowance())
            m_Dlg.m_bSeamApplicable = 1;
    SetPrompt(kIdlePromptId);
    if (m_Dlg.DoModal() != IDOK) {
        Reset();
        Redraw();
        return;
    }
    m_bKeepSeam = m_Dlg.m_bKeepSeam;
    m_nFoldDistance = m_Dlg.m_nFoldDistance;
    m_nSeamReduction = m_Dlg.m_nSeamReduction;
    m_nGrainDirection = m_Dlg.m_nGrainDirection;
    m_strNameSuffix = m_Dlg.m_strName;
    Finish();
}

// The loop ends because each TakeChain call removes at least one pick, even when it returns an
// empty chain. Reset comes after the loop since it clears the distances and size the pieces are
// built from.
void CTInterlining::Finish() {
    SaveUndo();
    while (!m_Picked.empty()) {
        const std::vector<CLineRef> chain = TakeChain();
        if (!chain.empty()) MakeInterlining(chain);
    }
    CTKSTool::Finish();
    Reset();
    if (g_ToolHost) g_ToolHost->RedrawBars();
    Redraw();
}

// Ends are matched by control point identity, not by position. Picks A-B, C-D, B-C of one curve
// start the chain with A-B; C-D does not fit yet, B-C is appended, and the rescan then appends
// C-D, giving A-B-C-D.
std::vector<CLineRef> CTInterlining::TakeChain() {
    std::vector<CLineRef> chain;
    if (m_Picked.size() == 1) {
        chain.swap(m_Picked);
        return chain;
    }
    CLineRef first = m_Picked.front();
    m_Picked.erase(m_Picked.begin());
    std::vector<CLineRef> same;
    // All picks of this curve leave the list at once, so a run that fails to connect cannot come
    // back in a later call.
    std::erase_if(m_Picked, [&](const CLineRef& ref) {
        if (ref.m_pCurve != first.m_pCurve) return false;
        same.push_back(ref);
        return true;
    });
    chain.push_back(std::move(first));
    for (bool attached = true; attached && !same.empty();) {
        attached = false;
        for (auto it = same.begin(); it != same.end(); ++it) {
            if (it->m_CtrlPoints.back() == chain.front().m_CtrlPoints.front()) {
                chain.insert(chain.begin(), *it);
            } else if (it->m_CtrlPoints.front() == chain.back().m_CtrlPoints.back()) {
                chain.push_back(*it);
            } else {
                continue;
            }
            // Erasing invalidates the iterator, so the scan restarts; this also gives segments
            // passed over earlier another chance at the new ends.
            same.erase(it);
            attached = true;
            break;
        }
    }
    if (!same.empty()) chain.clear();
    return chain;
}

// All four sides of a border start and end at the same point, so the gap is 0 and an offset piece
// results. Three of the four leave a gap as wide as the missing side and give a strip.
void CTInterlining::MakeInterlining(const std::vector<CLineRef>& chain) {
    const CGDPPoint* a = chain.front().m_CtrlPoints.front()->m_pPoint;
    const CGDPPoint* b = chain.back().m_CtrlPoints.back()->m_pPoint;
    if (!a || !b) return;
    const int kind = chain.front().m_nSegmentKind;
    // A segment that is a whole closed line is closed by itself.
    const bool closedKind = chain.size() == 1 && (kind == SEG_CLOSED_SPLINE || kind == SEG_POLYGON || kind == SEG_CIRCLE);
    const double gap = ExactDistance(a->GetPos(m_nWorkSize), b->GetPos(m_nWorkSize));
    if (closedKind || gap <= 0.1 * UnitsPerMM()) MakeOffsetPiece(chain);
    else MakeStrip(chain);
}

void CTInterlining::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    auto drawRef = [&](const CLineRef& ref) {
        auto* curve = dynamic_cast<CGPCurve*>(ref.m_pCurve);
        if (!curve || ref.m_Polyline.GetCount() < 2) return;
        DrawPointList(curve->GetPattern(), dc, ref.m_Polyline, 0, width, g_MarkColor1);
    };
    for (const CLineRef& ref : m_Picked) drawRef(ref);
    if (m_bBoxPick) {
        DrawBoxOutline(dc, width, g_MarkColor1);
        for (const CLineRef& ref : m_BoxSegments) drawRef(ref);
        // Leaves before the hover marks, so an open box shows only the picks, its outline and the
        // segments collected so far.
        return;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_PIECE_ELEMENT && IsBorderSegment(pick.m_Line1)) drawRef(pick.m_Line1);
    else if (pick.m_nKind == PICK_FREE && GetStyle()) {
        // Nothing under the cursor: an X where a click starts a band or takes the whole piece.
        const CPoint at = GetStyle()->ScreenToModel(m_ptCursor);
        DrawXMark(nullptr, dc, at.x, at.y, g_MarkColor1, g_PointMarkSize2);
    }
}
