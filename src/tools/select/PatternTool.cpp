// The border-range tool base: a range of points along one piece curve, or the
// points in a box.
#include "tools/select/PatternTool.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>

namespace {

// One of these bits in the detail mask is enough to turn on range picking, and CollectBoxPoints
// gathers nothing when none is set.
constexpr int kPointBits = 0xFF000;

bool PointShownByGrading(int grading) { return grading ? g_ShowGradePoints != 0 : g_ShowNonGradePoints != 0; }

// The walk of a range: from index i forward to j, wrapping when closed, at
// most n steps; a missing end stops after the start.
template <class Visit>
void WalkRange(std::size_t n, std::size_t i, std::size_t j, bool closed, Visit visit) {
    // For n = 5, i = 3 and j = 1 a closed curve visits 3, 4, 0, 1, while an open one visits 3, 4
    // and stops at the end. Equal ends give one visit. The limit of n steps keeps a closed walk
    // from going round twice.
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t at = closed ? (i + k) % n : i + k;
        if (at >= n) break;
        visit(at);
        if (at == j) break;
    }
}

}  // namespace

bool CPatternTool::IsRangeFilter() const {
    return (m_PickState.m_nKindMask & PICK_AREA_PIECES) && (m_PickState.m_nDetailMask & kPointBits);
}

void CPatternTool::Reset() {
    CTKSTool::Reset();
    m_bNoStart = 1;
    m_StartPick.Clear();
    m_Points.clear();
}

// A range or box in progress counts as a step that can be undone, and otherwise the base tool
// decides.
int CPatternTool::CanUndoStep() { return !m_bNoStart || m_bBoxPick ? 1 : CTKSTool::CanUndoStep(); }

int CPatternTool::OnMouseMove(UINT flags, CPoint pt) {
    if (!g_ShowPieces) return 0;
    if (m_bBoxPick) {
        m_ptBoxEnd = pt;
        // The list is gathered afresh from the whole box on each move, so points drop out again
        // when the box shrinks.
        CollectBoxPoints(m_ptBoxStart, m_ptBoxEnd, &m_Points);
        RedrawToolGraphics();
        return m_Points.empty() ? 0 : 1;
    }
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    const CPickElemRef& start = m_StartPick.m_Elem;
    if (!m_bNoStart && start.m_pCurve) {
        // Only the start curve is searched, for its points as candidates.
        state.m_pPieceFilter = m_StartPick.m_pPiece;
        state.m_nSizeFilter = m_StartPick.m_nSize;
        state.m_nPieceKinds = start.m_pCurve->GetKind();
        state.m_Candidate.m_pCurve = start.m_pCurve;
        // Trades a general detail bit for its candidate counterpart, and only where the general
        // bit is set, so kinds the tool did not ask for stay off. Repeating it on the next move
        // changes nothing, as the general bit is gone by then.
        auto move = [&](int from, int to) {
            if (state.m_nDetailMask & from) state.m_nDetailMask = (state.m_nDetailMask & ~from) | to;
        };
        if (start.m_pNode) {
            move(PD_ASSIST_GRADING, PD_CAND_ASSIST_GRADING);
            move(PD_ASSIST_OTHER, PD_CAND_ASSIST_OTHER);
        } else {
            move(PD_BORDER_GRADING, PD_CAND_BORDER_GRADING);
            move(PD_BORDER_OTHER, PD_CAND_BORDER_OTHER);
        }
    }
    // The base handler gets the flags without Ctrl, whatever the caller passed in.
    const int found = CTKSTool::OnMouseMove(flags & ~MK_CONTROL, pt);
    // With no control point under the cursor, the picked position is set to the cursor itself in
    // the start piece's coordinates. Draw uses it as the free end of the line from the start
    // point.
    if (!m_bNoStart && m_StartPick.m_pPiece && state.m_Pick.m_nKind != PICK_CTRL_POINT)
        state.m_Pick.m_pt = m_StartPick.m_pPiece->ScreenToPattern(pt.x, pt.y);
    RedrawToolGraphics();
    return found;
}

// A press on a control point starts a range along its curve, and a press elsewhere starts a box.
// The move handler runs first so that the pick belongs to this very position. While a range or box
// is under way, further presses are ignored.
int CPatternTool::OnLButtonDown(UINT flags, CPoint pt) {
    if (!IsRangeFilter()) return CTKSTool::OnLButtonDown(flags, pt);
    if (!m_bNoStart || m_bBoxPick) return 0;
    if (OnMouseMove(flags, pt) && m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT) {
        m_StartPick = m_PickState.m_Pick;
        m_bNoStart = 0;
    } else {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    }
    return 1;
}

int CPatternTool::OnLButtonUp(UINT flags, CPoint pt) {
    if (!IsRangeFilter()) return CTKSTool::OnLButtonUp(flags, pt);
    if (m_bBoxPick) {
        // The last move must run while m_bBoxPick is still set, because that flag is what makes
        // OnMouseMove collect the points for the final corner. The range branch likewise clears
        // its state after the move, so the search stays on the start curve.
        OnMouseMove(flags, pt);
        m_bBoxPick = 0;
    } else if (!m_bNoStart) {
        const int hit = OnMouseMove(flags, pt) && m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT;
        // Letting go away from a point, or on the start point itself, selects just the start
        // point.
        if (!hit || m_PickState.m_Pick == m_StartPick) m_Points.assign(1, m_StartPick.m_Elem);
        else CollectRangePoints(m_StartPick.m_Elem, m_PickState.m_Pick.m_Elem, &m_Points);
        m_bNoStart = 1;
    } else {
        return 0;
    }
    return m_Points.empty() ? 0 : 1;
}

void CPatternTool::CollectRangePoints(CPickElemRef start, CPickElemRef end, std::vector<CPickElemRef>* list) {
    list->clear();
    // A range exists only along one curve. With ends on different curves, or with no curve, the
    // result is the start point alone.
    if (start.m_pCurve != end.m_pCurve || !start.m_pCurve) {
        list->push_back(start);
        return;
    }
    CGPPrimitive* curve = start.m_pCurve;
    const int kind = curve->GetKind();
    if (kind & PK_MASK_BORDERS) {
        CCtrlPointList points;
        static_cast<CGPCurve*>(curve)->CopyCtrlPoints(&points);
        const std::vector<CGPCtrlPoint*> ring = ListToVector(points);
        const auto i = std::find(ring.begin(), ring.end(), start.m_pCtrlPoint);
        const auto j = std::find(ring.begin(), ring.end(), end.m_pCtrlPoint);
        if (i == ring.end() || j == ring.end()) {
            list->push_back(start);
            return;
        }
        // A border is walked as a closed ring, so the order of the picks matters: among six
        // points, 4 to 1 gives 4, 5, 0, 1, while 1 to 4 gives 1, 2, 3, 4. Points hidden by the
        // grading display switches are left out, and that includes the two ends.
        WalkRange(ring.size(), i - ring.begin(), j - ring.begin(), true, [&](std::size_t at) {
            CGPCtrlPoint* cp = ring[at];
            if (PointShownByGrading(cp->m_bGrading)) list->push_back(CPickElemRef{cp, nullptr, curve, start.m_nSize});
        });
    } else if (kind == PK_ASSISTANT_CURVE) {
        CGDPLine* line = static_cast<CGAssistantCurve*>(curve)->GetLine();
        if (!line) return;
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        const std::vector<CGDCtrlPoint*> ring = ListToVector(nodes);
        auto i = std::find(ring.begin(), ring.end(), start.m_pNode);
        auto j = std::find(ring.begin(), ring.end(), end.m_pNode);
        if (i == ring.end() || j == ring.end()) {
            list->push_back(start);
            return;
        }
        // An open line runs from its earlier node to its later one.
        if (!line->IsClosed() && j < i) std::swap(i, j);
        WalkRange(ring.size(), i - ring.begin(), j - ring.begin(), line->IsClosed() != 0, [&](std::size_t at) {
            CGDCtrlPoint* node = ring[at];
            if (PointShownByGrading(node->m_nGrading))
                list->push_back(CPickElemRef{nullptr, node, curve, start.m_nSize});
        });
    }
}

void CPatternTool::CollectBoxPoints(CPoint a, CPoint b, std::vector<CPickElemRef>* list) {
    const int mask = m_PickState.m_nDetailMask;
    CGStyle* style = GetStyle();
    if (!style || !g_ShowPieces || !(mask & kPointBits)) return;
    list->clear();
    // The corners may come in any order, and the extra 1 is there because PtInRect leaves out the
    // right and bottom sides. Corners (50,80) and (20,30) give the box 20, 30, 51, 81, and a click
    // without a drag still covers one pixel.
    const CRect box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
    CGPPrimitive* candidate = m_PickState.m_Candidate.m_pCurve;
    const int base = style->GetBaseSizeIndex();
    // The base size goes first: with base 2 of four sizes the order is 2, 0, 1, 3. As `listed`
    // admits a point once, one that lies in the box in several sizes is recorded with the base
    // size if that is among them.
    std::vector<int> sizes{base};
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (s != base) sizes.push_back(s);
    auto listed = [&](const CGPCtrlPoint* cp, const CGDCtrlPoint* node) {
        return std::any_of(list->begin(), list->end(), [&](const CPickElemRef& r) {
            return (cp && r.m_pCtrlPoint == cp) || (node && r.m_pNode == node);
        });
    };
    // A point must pass twice: its kind has to be asked for in the detail mask, and points of that
    // grading must be shown at present.
    auto wanted = [&](int grading, int gradingBit, int otherBit) {
        return (grading && (mask & gradingBit) && g_ShowGradePoints) || (!grading && (mask & otherBit) && g_ShowNonGradePoints);
    };
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!piece->IsShown() || piece->IsShadow()) continue;
        if (m_PickState.m_pPieceFilter && piece != m_PickState.m_pPieceFilter) continue;
        for (int s : sizes) {
            if (s >= piece->GetSizeListCount()) continue;
            // The box is in screen pixels, so the point's position in this size is converted
            // before the test. A missing point, or one without a position for the size, counts as
            // outside.
            auto inBox = [&](const CGDPPoint* p) {
                if (!p || s >= p->GetPosCount()) return false;
                const CPoint q = p->GetPos(s);
                return box.PtInRect(piece->PatternToScreen(q.x, q.y)) != 0;
            };
            for (POSITION e = piece->GetFirstInSize(s); e;) {
                CGPPrimitive* primitive = piece->GetNextInSize(s, e);
                const int kind = primitive->GetKind();
                const bool border = (kind & PK_MASK_BORDERS) != 0, assist = kind == PK_ASSISTANT_CURVE;
                const int borderBits = candidate ? PD_CAND_BORDER_GRADING | PD_CAND_BORDER_OTHER
                                                 : PD_BORDER_GRADING | PD_BORDER_OTHER;
                const int assistBits = candidate ? PD_CAND_ASSIST_GRADING | PD_CAND_ASSIST_OTHER
                                                 : PD_ASSIST_GRADING | PD_ASSIST_OTHER;
                if (candidate && primitive != candidate) continue;
                if (border && (mask & borderBits)) {
                    auto* curve = static_cast<CGPCurve*>(primitive);
                    for (POSITION c = curve->GetFirstCtrlPointPosition(); c;) {
                        CGPCtrlPoint* cp = curve->GetNextCtrlPoint(c);
                        if (wanted(cp->m_bGrading, PD_BORDER_GRADING, PD_BORDER_OTHER) && inBox(cp->m_pPoint) &&
                            !listed(cp, nullptr))
                            list->push_back(CPickElemRef{cp, nullptr, curve, s});
                    }
                } else if (assist && (mask & assistBits)) {
                    CGDPLine* line = static_cast<CGAssistantCurve*>(primitive)->GetLine();
                    // An assistant curve without a line starts with a null position, so the loop
                    // body is skipped.
                    for (POSITION n = line ? line->GetFirstNodePosition() : nullptr; n;) {
                        CGDCtrlPoint* node = line->GetNextNode(n);
                        if (wanted(node->m_nGrading, PD_ASSIST_GRADING, PD_ASSIST_OTHER) && inBox(node->m_pPoint) &&
                            !listed(nullptr, node))
                            list->push_back(CPickElemRef{nullptr, node, primitive, s});
                    }
                }
            }
        }
    }
}

void CPatternTool::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (style) {
        // Marks an element in its own size, placed where its piece lies. An element whose curve
        // has no piece is passed over, since the placement and view come from the piece.
        auto mark = [&](const CPickElemRef& ref) {
            CGPattern* piece = ref.m_pCurve ? ref.m_pCurve->GetPattern() : nullptr;
            if (!piece) return;
            const CViewTransform view = piece->GetPlacedView(style->GetViewScale());
            if (ref.m_pNode) ref.m_pNode->Draw(dc, ref.m_nSize, piece->GetPlacement(), g_MarkColor1, view);
            else if (ref.m_pCtrlPoint) ref.m_pCtrlPoint->Draw(dc, ref.m_nSize, piece->GetPlacement(), g_MarkColor1, view);
        };
        if (m_bBoxPick) {
            // A box shows the points gathered so far. A range under way shows its start point and
            // a line to the current pick instead, as its points are not collected until the button
            // is released.
            for (const CPickElemRef& ref : m_Points) mark(ref);
        } else if (!m_bNoStart && m_StartPick.m_pPiece) {
            mark(m_StartPick.m_Elem);
            CPointList line;
            line.AddTail(m_StartPick.m_pt);
            line.AddTail(m_PickState.m_Pick.m_pt);
            DrawPointList(m_StartPick.m_pPiece, dc, line, 2, g_LineThickness + 1.0f, g_MarkColor1);
        }
    }
    CTKSTool::Draw(dc);
}
