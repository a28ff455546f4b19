// The piece variant of the horizontal and vertical correction tool: border
// segments joined through shared control points, assistant curves chained
// like drafting lines, or the border stretch between two control points.
#include "tools/editing/VHAdjust.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/SeamLineFollow.h"

#include <algorithm>

namespace {

// Gathers a choice of border segments, assistant curves or two control points, and turns it into
// one ordered list of design points for the correction. Whichever of m_Segments, m_Curves and
// m_pFirstPoint is filled acts as the mode: it narrows what the mouse can pick and decides what a
// click, a box or an undo changes. The first pick also fixes m_pPiece and m_nSize, which later
// steps and drawing rely on. Finish builds the list, asks for the options, corrects the points and
// refreshes the piece. It then resets the choice, whether or not the dialog was accepted.
bool IsBorder(const CGPPrimitive* p) { return p && p->GetKind() == PK_BORDER; }
bool IsAssistant(const CGPPrimitive* p) { return p && p->GetKind() == PK_ASSISTANT_CURVE; }

// Without a style there is no base size to ask for, so index 0 stands in.
int BaseSizeOf() {
    CGStyle* style = CTKSTool::GetStyle();
    return style ? style->GetBaseSizeIndex() : 0;
}

// Keeps the order of first appearance and skips null. Neighbouring segments share their joint, so
// A-B-C followed by C-D must give A, B, C, D and not C twice.
void AddPointOnce(CDesignPointList* list, CGDPPoint* p) {
    if (p && std::find(list->begin(), list->end(), p) == list->end()) list->push_back(p);
}

}  // namespace

// The qualified name states that this class's own Reset runs, which is all a virtual call could
// reach from a constructor.
CTVHAdjust_P::CTVHAdjust_P() {
    CTVHAdjust_P::Reset();
}

void CTVHAdjust_P::Reset() {
    m_Segments.clear();
    m_Curves.clear();
    m_pSecondPoint = nullptr;
    m_pFirstPoint = nullptr;
    CTVHAdjust::Reset();
}

// The result points into the list itself, so it holds only until that list changes. OnLButtonDown
// depends on this to turn it into an index.
const CLineRef* CTVHAdjust_P::FindLineRef(const CLineRef& ref, const std::vector<CLineRef>& list) {
    // A reference with neither curve nor line identifies nothing and must not match another empty
    // one.
    if (list.empty() || (!ref.m_pCurve && !ref.m_pLine)) return nullptr;
    for (const CLineRef& entry : list) {
        if (entry.m_pCurve != ref.m_pCurve || entry.m_pLine != ref.m_pLine) continue;
        // One border curve carries many segments, so there the control points must agree too. An
        // assistant curve is chosen whole, and the same curve is enough.
        if (IsAssistant(ref.m_pCurve) || entry.m_CtrlPoints == ref.m_CtrlPoints) return &entry;
    }
    return nullptr;
}

// Sets up the pick for the current mode before the base class searches, so a choice begun with
// segments is offered only border parts, one begun with curves only curves, and so on. The button
// handlers call this first to get a pick that belongs to their own position.
int CTVHAdjust_P::OnMouseMove(UINT flags, CPoint pt) {
    SetPrompt(kPromptVHAdjust);
    SetCursorByMode();
    m_ptLast = pt;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nSizeFilter = m_nSize;
    // A box needs one definite size to collect from; while none is chosen yet (negative), the base
    // size serves.
    if (m_bBoxPick && state.m_nSizeFilter < 0) state.m_nSizeFilter = BaseSizeOf();
    state.m_pPieceFilter = m_pPiece;
    if (!m_Segments.empty()) {
        state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
        state.m_nPieceKinds = PK_MASK_BORDERS;
    } else if (!m_Curves.empty()) {
        state.m_nDetailMask = PD_PIECE_ELEMENT;
        state.m_nPieceKinds = PK_ASSISTANT_CURVE;
    } else if (m_pFirstPoint) {
        state.m_nDetailMask = PD_BORDER_GRADING | PD_BORDER_OTHER;
        state.m_nPieceKinds = PK_MASK_BORDERS;
    } else {
        state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS | PD_BORDER_GRADING | PD_BORDER_OTHER;
        state.m_nPieceKinds = int(PK_MASK_BORDERS) | int(PK_ASSISTANT_CURVE);
    }
    const int found = CTKSTool::OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return found;
}

// Enters one of the three modes. Any other pick leaves the members untouched, so the tool stays
// without a choice.
void CTVHAdjust_P::ChooseFirst(const CPickInfo& pick) {
    if (pick.m_nKind == PICK_PIECE_ELEMENT && IsBorder(pick.m_pHost)) {
        m_Segments.push_back(pick.m_Line1);
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT && IsAssistant(pick.m_pHost)) {
        m_Curves.push_back(pick.m_pHost);
    } else if (pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.m_pCtrlPoint) {
        m_pFirstPoint = pick.m_Elem.m_pCtrlPoint;
        // The point's own curve names the piece; the pick's piece is used only when the point has
        // no curve.
        m_pPiece = m_pFirstPoint->GetCurve() ? m_pFirstPoint->GetCurve()->GetPattern() : pick.m_pPiece;
        m_nSize = pick.m_nSize;
        return;
    } else {
        return;
    }
    m_pPiece = pick.m_pPiece;
    m_nSize = pick.m_nSize;
}

int CTVHAdjust_P::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // Taken by value, because Finish and Reset run further down while the pick is still the
    // handler's input.
    const CPickInfo pick = m_PickState.m_Pick;
    // A press while a box is already open keeps the box's first corner.
    auto startBox = [&] {
        if (m_bBoxPick) return;
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    };
    if (!m_Segments.empty()) {
        if (pick.m_nKind == PICK_PIECE_ELEMENT && IsBorder(pick.m_pHost)) {
            // A second click on a chosen segment takes it out again. Subtracting data() gives its
            // index, which works because the pointer refers to m_Segments itself.
            if (const CLineRef* found = FindLineRef(pick.m_Line1, m_Segments))
                m_Segments.erase(m_Segments.begin() + (found - m_Segments.data()));
            else m_Segments.push_back(pick.m_Line1);
            if (!m_pPiece) {
                m_pPiece = pick.m_pPiece;
                m_nSize = pick.m_nSize;
            }
        } else {
            startBox();
        }
    } else if (!m_Curves.empty()) {
        if (pick.m_nKind == PICK_PIECE_ELEMENT && IsAssistant(pick.m_pHost)) {
            // The same toggle for curves, where comparing pointers is enough.
            auto it = std::find(m_Curves.begin(), m_Curves.end(), pick.m_pHost);
            if (it != m_Curves.end()) m_Curves.erase(it);
            else m_Curves.push_back(pick.m_pHost);
            if (!m_pPiece) {
                m_pPiece = pick.m_pPiece;
                m_nSize = pick.m_nSize;
            }
        } else {
            startBox();
        }
    } else if (m_pFirstPoint) {
        // Clicking the first point again, or anything that is no control point, is ignored and the
        // first point stays chosen. A different point completes the pair and goes straight to the
        // correction.
        if (pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.m_pCtrlPoint && pick.m_Elem.m_pCtrlPoint != m_pFirstPoint) {
            m_pSecondPoint = pick.m_Elem.m_pCtrlPoint;
            Finish();
            return 1;
        }
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT || pick.m_nKind == PICK_CTRL_POINT) {
        ChooseFirst(pick);
    } else {
        startBox();
    }
    // Taking out the last segment or curve ends the mode, so the next click may start with another
    // kind.
    if (NothingChosen()) Reset();
    Redraw();
    return 1;
}

int CTVHAdjust_P::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (m_bBoxPick) {
        // The correction works on one piece, so box contents from other pieces are dropped.
        auto ownPiece = [this](const CGPPrimitive* p) { return p && p->GetPattern() == m_pPiece; };
        if (!m_Segments.empty()) {
            for (const CLineRef& ref : m_BoxSegments)
                if (ownPiece(ref.m_pCurve) && !FindLineRef(ref, m_Segments)) m_Segments.push_back(ref);
        } else if (!m_Curves.empty()) {
            for (CGPPrimitive* p : m_BoxPrimitives)
                if (ownPiece(p) && IsAssistant(p) && std::find(m_Curves.begin(), m_Curves.end(), p) == m_Curves.end())
                    m_Curves.push_back(p);
        } else if (!m_BoxSegments.empty()) {
            // Nothing was chosen before the box: border segments win over curves when it holds
            // both, and the first segment with a curve decides the piece. Segments of other pieces
            // further down the list are then passed over.
            for (std::size_t i = 0; i < m_BoxSegments.size(); ++i) {
                const CLineRef& ref = m_BoxSegments[i];
                if (!m_pPiece && ref.m_pCurve) {
                    m_pPiece = ref.m_pCurve->GetPattern();
                    // The sizes run parallel to the segments by index; an entry without a size
                    // falls back to the base size.
                    m_nSize = i < m_BoxSegmentSizes.size() ? m_BoxSegmentSizes[i] : BaseSizeOf();
                }
                if (ownPiece(ref.m_pCurve) && !FindLineRef(ref, m_Segments))
                    m_Segments.push_back(ref);
            }
        } else {
            for (std::size_t i = 0; i < m_BoxPrimitives.size(); ++i) {
                CGPPrimitive* p = m_BoxPrimitives[i];
                if (!IsAssistant(p)) continue;
                // The first assistant curve found settles piece and size for the rest, as with
                // segments.
                if (!m_pPiece) {
                    m_pPiece = p->GetPattern();
                    m_nSize = i < m_BoxPrimitiveSizes.size() ? m_BoxPrimitiveSizes[i] : BaseSizeOf();
                }
                if (ownPiece(p) && std::find(m_Curves.begin(), m_Curves.end(), p) == m_Curves.end())
                    m_Curves.push_back(p);
            }
        }
        m_bBoxPick = 0;
        if (NothingChosen()) Reset();
    } else if (m_pFirstPoint && !m_pSecondPoint && m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT &&
               m_PickState.m_Pick.m_Elem.m_pCtrlPoint != m_pFirstPoint) {
        // Pressing on one point and letting go on another picks both.
        return OnLButtonDown(flags, pt);
    }
    m_bBoxPick = 0;
    Redraw();
    return 1;
}

// A right click confirms segments or curves, since their number is open. A lone first point cannot
// be corrected, so that case goes to the base class.
int CTVHAdjust_P::OnRButtonDown(UINT flags, CPoint pt) {
    int result = 1;
    if (!m_Segments.empty() || !m_Curves.empty()) {
        // Finish hands this position to the dialog, so it must be the click's and not that of the
        // last move.
        m_ptLast = pt;
        Finish();
    } else {
        result = CTKSTool::OnRButtonDown(flags, pt);
    }
    Redraw();
    return result;
}

void CTVHAdjust_P::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

// Takes back one thing per call: an open box first, then the latest segment or curve, then the
// first point. Popping the back gives the latest pick because the segments are sorted only in
// Finish.
int CTVHAdjust_P::UndoStep() {
    if (m_bBoxPick) {
        m_bBoxPick = 0;
        // Replays the last move so that the pick is worked out again without the box.
        OnMouseMove(0, m_ptLast);
    } else if (!m_Segments.empty()) {
        m_Segments.pop_back();
    } else if (!m_Curves.empty()) {
        m_Curves.pop_back();
    } else {
        m_pFirstPoint = nullptr;
    }
    if (NothingChosen() && !m_bBoxPick) Cancel();
    return 1;
}

int CTVHAdjust_P::CanUndoStep() {
    // The conditional applies to the whole chain of ||, so any one of the three gives 1.
    return m_nStep > 0 || m_bBoxPick || !NothingChosen() ? 1 : 0;
}

// Grows a chain from the first picked segment by matching shared end points. Picks C-D, A-B, B-C
// begin with C-D; B-C goes in front, then A-B, giving A-B, B-C, C-D. Segments are not turned
// round, and one that meets neither end is left out of the result.
void CTVHAdjust_P::OrderSegments() {
    if (m_Segments.empty()) return;
    std::vector<CLineRef> rest(m_Segments.begin() + 1, m_Segments.end());
    std::vector<CLineRef> ordered{m_Segments.front()};
    bool attached = true;
    while (attached) {
        attached = false;
        for (auto it = rest.begin(); it != rest.end(); ++it) {
            if (it->m_CtrlPoints.empty()) continue;
            // The tail is tried first, so a segment that would close the ring at both ends goes to
            // the back.
            if (!ordered.back().m_CtrlPoints.empty() &&
                it->m_CtrlPoints.front() == ordered.back().m_CtrlPoints.back()) {
                ordered.push_back(*it);
            } else if (!ordered.front().m_CtrlPoints.empty() &&
                       it->m_CtrlPoints.back() == ordered.front().m_CtrlPoints.front()) {
                ordered.insert(ordered.begin(), *it);
            } else {
                continue;
            }
            // The erase invalidates the iterator, hence the break and a fresh pass. A segment
            // skipped earlier may fit the new end, and the loop ends because each further pass
            // needs one fewer in rest.
            rest.erase(it);
            attached = true;
            break;
        }
    }
    m_Segments = ordered;
}

// Lists the design points along the shorter way round the border. It may swap m_pFirstPoint and
// m_pSecondPoint, and Draw and Finish then work with the swapped pair. An empty result means no
// dialog is shown.
CDesignPointList CTVHAdjust_P::StretchChain() {
    CDesignPointList chain;
    auto* border = m_pFirstPoint ? m_pFirstPoint->GetCurve() : nullptr;
    CGStyle* style = GetStyle();
    if (!border || !style || !m_pSecondPoint || !m_pFirstPoint->m_pPoint || !m_pSecondPoint->m_pPoint) return chain;
    const int base = style->GetBaseSizeIndex();
    CPointList outline;
    border->GetPolyline(base, &outline);
    const CPoint a = m_pFirstPoint->m_pPoint->GetPos(base), b = m_pSecondPoint->m_pPoint->GetPos(base);
    // Both ways round are measured in the base size. If ab is 300 long and ba 120, the points are
    // swapped and the stretch runs from the second pick to the first. Equal lengths, or a failed
    // extraction, keep the order of picking. The swap picks the right side only if the control
    // point list runs the same way round as the extraction.
    CPointList ab, ba;
    const int u = style->GetUnitsPerMM();
    if (ExtractClosedPartCCW(u, outline, a.x, a.y, b.x, b.y, ab) &&
        ExtractClosedPartCCW(u, outline, b.x, b.y, a.x, a.y, ba) && PolylineLength(ba) < PolylineLength(ab))
        std::swap(m_pFirstPoint, m_pSecondPoint);
    for (CGPCtrlPoint* cp : StretchCtrlPoints()) AddPointOnce(&chain, cp->m_pPoint);
    return chain;
}

// Walks the border's control points from first to second, both included, wrapping past the end of
// the list. With five points, first at index 3 and second at 1, it visits 3, 4, 0, 1.
std::vector<CGPCtrlPoint*> CTVHAdjust_P::StretchCtrlPoints() const {
    std::vector<CGPCtrlPoint*> run;
    auto* border = m_pFirstPoint ? m_pFirstPoint->GetCurve() : nullptr;
    if (!border || !m_pSecondPoint) return run;
    CCtrlPointList points;
    border->CopyCtrlPoints(&points);
    std::vector<CGPCtrlPoint*> list;
    for (CGPCtrlPoint* cp : points) list.push_back(cp);
    auto from = std::find(list.begin(), list.end(), m_pFirstPoint);
    auto to = std::find(list.begin(), list.end(), m_pSecondPoint);
    // A point that is not on the first point's border yields an empty run instead of a walk round
    // the whole border.
    if (from == list.end() || to == list.end()) return run;
    for (std::size_t i = static_cast<std::size_t>(from - list.begin()), n = 0; n < list.size();
         i = (i + 1) % list.size(), ++n) {
        run.push_back(list[i]);
        if (list[i] == m_pSecondPoint) break;
    }
    return run;
}

void CTVHAdjust_P::Finish() {
    CGStyle* style = GetStyle();
    CDesignPointList chain, others;
    CGPCurve* carrier = nullptr;
    // Without a style or a piece the chain stays empty, so everything below is skipped except the
    // reset.
    if (style && m_pPiece) {
        if (!m_Segments.empty()) {
            // The chain takes its order from the segments, so they must be joined end to end
            // before their points are read.
            OrderSegments();
            carrier = dynamic_cast<CGPCurve*>(m_Segments.front().m_pCurve);
            for (const CLineRef& segment : m_Segments)
                for (CGPCtrlPoint* cp : segment.m_CtrlPoints) AddPointOnce(&chain, cp->m_pPoint);
        } else if (m_Curves.empty() && m_pFirstPoint && m_pSecondPoint && m_pFirstPoint != m_pSecondPoint) {
            chain = StretchChain();
            carrier = m_pFirstPoint->GetCurve();
        } else if (!m_Curves.empty()) {
            // Each curve gives its own list, and ChainPoints divides them between chain and others
            // at one size.
            std::vector<CDesignPointList> lists;
            for (CGPPrimitive* p : m_Curves)
                if (auto* assist = dynamic_cast<CGAssistantCurve*>(p)) lists.push_back(LinePoints(assist->GetLine()));
            ChainPoints(m_nSize >= 0 ? m_nSize : style->GetBaseSizeIndex(), &lists, &chain, &others);
        }
    }
    // A non-empty chain implies m_pPiece is set, which is why the call below may use it unchecked.
    CHVCorrectDlg dlg(this);
    if (!chain.empty() &&
        RunCorrectDialog(chain, m_pPiece->ScreenToPattern(m_ptLast.x, m_ptLast.y), &dlg) == IDOK) {
        // Must come before the first change, so that undo returns to the uncorrected points.
        SaveUndo();
        // The carrier's seam-line copy follows its corrected points in every size.
        CSeamLineFollower seamLine;
        // Capture has to see the curve before CorrectChain moves its points, and Follow runs only
        // afterwards.
        if (carrier && seamLine.Capture(carrier)) carrier->SetModified(-1);
        CorrectChain(m_bVertical, dlg.m_nPoints, dlg.m_nEnds == 0 ? static_cast<CGDPPoint*>(dlg.m_pFixedEnd) : nullptr,
                     chain, others);
        seamLine.Follow();
        // Border points are refreshed through their curve. Assistant curves have no carrier, so
        // each line and each point in others is updated singly.
        if (carrier) {
            m_pPiece->UpdatePrimitive(carrier, 1);
        } else {
            for (CGPPrimitive* p : m_Curves)
                if (auto* assist = dynamic_cast<CGAssistantCurve*>(p); assist && assist->GetLine())
                    m_pPiece->UpdateCtrlPoint(assist->GetLine());
            for (CGDPPoint* p : others) m_pPiece->UpdateCtrlPoint(p);
        }
    }
    // Reached after a cancelled dialog as well, so the choice is dropped in either case.
    CTKSTool::Finish();
    Reset();
    Redraw();
    g_PatternSelection.SyncListBox();
}

void CTVHAdjust_P::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    const int size = m_nSize >= 0 ? m_nSize : BaseSizeOf();
    for (const CLineRef& segment : m_Segments) DrawPointList(m_pPiece, dc, segment.m_Polyline, 0, width, g_MarkColor1);
    for (CGPPrimitive* curve : m_Curves) HighlightPrimitive(dc, curve, size, false);
    // A chosen control point shows by its own mark, placed as its piece is.
    auto drawOwnMark = [&](CGPCtrlPoint* cp) {
        if (const CGStyle* style = GetStyle(); style && m_pPiece)
            cp->Draw(dc, size, m_pPiece->GetPlacement(), g_MarkColor1, m_pPiece->GetPlacedView(style->GetViewScale()));
    };
    // The size is checked against the point's position count before GetPos reads it.
    if (m_pFirstPoint && !m_pSecondPoint && m_pFirstPoint->m_pPoint && size < m_pFirstPoint->m_pPoint->GetPosCount()) {
        const CPoint at = m_pFirstPoint->m_pPoint->GetPos(size);
        drawOwnMark(m_pFirstPoint);
        // The rubber line shows only over a control point, where a click could complete the pair.
        if (m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT && m_pPiece) {
            CPointList rubber;
            rubber.AddTail(at);
            rubber.AddTail(m_pPiece->ScreenToPattern(m_ptLast.x, m_ptLast.y));
            DrawPointList(m_pPiece, dc, rubber, 0, width, g_MarkColor1);
        }
    }
    // The hovered border segment is what a click would choose: the base
    // would light the whole border over it, so it draws without that and
    // the segment goes on top.
    if (m_bBoxPick || !DrawPickedBorderSegment(dc, PK_BORDER, width)) CTKSTool::Draw(dc);
    // While the options are asked, the stretch being corrected shows its points.
    if (m_pDialog && m_pFirstPoint && m_pSecondPoint)
        for (CGPCtrlPoint* cp : StretchCtrlPoints())
            if (cp->m_pPoint && size < cp->m_pPoint->GetPosCount()) drawOwnMark(cp);
    // Comes last so that nothing drawn above covers it.
    DrawMovingEnds(dc);
}
