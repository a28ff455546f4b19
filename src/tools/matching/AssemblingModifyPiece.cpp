// The merge-adjust tool on piece borders: the parts to modify (step 0), the
// seams sewn at each junction (step 1), hidden working lines of the pieces
// carried into the work area and laid together in every size, and at the
// right click the parts of the borders rebuilt from them.
//
// A working line leaves its piece with the placement the piece had when the
// groups were built and comes back with that same placement, so a piece moved
// or turned meanwhile still takes the result where it belongs.
#include "tools/matching/AssemblingModify.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A part is told by the control points at its two ends, so First and Last give null for an empty
// part and every caller compares or checks before use.
CGPCtrlPoint* First(const CLineRef& part) { return part.m_CtrlPoints.empty() ? nullptr : part.m_CtrlPoints.front(); }
CGPCtrlPoint* Last(const CLineRef& part) { return part.m_CtrlPoints.empty() ? nullptr : part.m_CtrlPoints.back(); }

CGPattern* PieceOf(const CLineRef& part) { return part.m_pCurve ? part.m_pCurve->GetPattern() : nullptr; }

bool Holds(const std::vector<CLineRef>& parts, const CLineRef& part) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const CLineRef& p) { return CTAssemblingModify_P::SamePart(p, part); });
}

// The seam leaves the part at its end, or arrives at its start.
bool Fits(const CLineRef& part, const CLineRef& seam) {
    // Ends are compared as control point objects, not as positions. A seam that meets the part
    // start to start or end to end does not fit, even where the two touch.
    return (Last(seam) && Last(seam) == First(part)) || (First(seam) && First(seam) == Last(part));
}

CGDCtrlPoint* FirstNode(const CGDPLine* line) { return line->GetNodeAt(line->GetFirstNodePosition()); }

CGDCtrlPoint* LastNode(const CGDPLine* line) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return nodes.GetTail();
}

// The work area of a group's piece: the piece turned by its placement, then
// laid from the view origin at one unit a unit.
CPoint ToWork(const CAssemblingGroup& g, CPoint p) { return g.m_View.ScreenToModel(g.m_Placement.Apply(p)); }
// The exact reverse order of ToWork: view first, then the inverse placement. Both read the
// placement and view stored in the group, so the two must not be changed between the way out and
// the way back.
CPoint ToPiece(const CAssemblingGroup& g, CPoint p) { return g.m_Placement.Invert(g.m_View.ModelToScreen(p)); }

}  // namespace

// Identity rests on the two end control points in order, not on the polyline, so the same part
// picked in another size still matches. An empty part equals nothing, not even another empty one,
// and a part listed from its other end counts as different.
bool CTAssemblingModify_P::SamePart(const CLineRef& a, const CLineRef& b) {
    return First(a) && First(a) == First(b) && Last(a) == Last(b);
}

void CTAssemblingModify_P::Reset() {
    // The flag is up from SaveUndo in EnterAdjusting until Finish lowers it, so only an adjustment
    // that was entered and not completed is abandoned. This comes before the work and the picks
    // are forgotten.
    if (m_bUndoPushed) AbandonAdjusting();
    ForgetWork();
    ForgetPicks();
    CTAssemblingModify::Reset();
}

void CTAssemblingModify_P::SetPickFilter() {
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
    state.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER;
    // While no size is fixed, a box drawn for the parts looks at the base size alone. OnLButtonUp
    // then fixes that same size as the work size, so the segments found and the size recorded
    // agree.
    state.m_nSizeFilter = m_nWorkSize == -1 && m_bBoxPick && m_nStep == 0 ? StyleBaseSize() : m_nWorkSize;
    state.m_pPieceFilter = nullptr;
}

int CTAssemblingModify_P::OnMouseMove(UINT flags, CPoint pt) {
    if (m_nStep >= 2) return AdjustMouseMove(flags, pt);
    SetCursorId(kCursorAssemblingModify);
    m_ptLastMouse = pt;
    // The filter is set again on each move because the step, the box and the work size may have
    // changed since the last one, and PickExtra writes its own filter into the same state.
    SetPickFilter();
    const int found = CTKSTool::OnMouseMove(flags, pt);
    // A box gives at most one part to modify, but up to two seams, which is what one junction
    // takes. The segments and their sizes are parallel lists and are cut to the same length.
    const std::size_t keep = m_nStep == 0 ? 1 : 2;
    if (m_BoxSegments.size() > keep) {
        m_BoxSegments.resize(keep);
        m_BoxSegmentSizes.resize(keep);
    }
    SetPrompt(m_nStep == 0 ? kPromptAssemblingLines : kPromptAssemblingSeams);
    RedrawToolGraphics();
    return found;
}

// Compares the length along the part from its head to the point with the length from the point to
// its tail. On a part 100 long, a point 30 from the head gives 30 against 70 and the first control
// point; at exactly 50 the lengths tie and the last one is returned. Without a polyline the answer
// is the first.
CGPCtrlPoint* CTAssemblingModify_P::PartEndNear(const CLineRef& part, CPoint point) {
    const CPointList& polyline = part.m_Polyline;
    if (polyline.IsEmpty()) return First(part);
    const int before =
        PolylineLengthBetween(1, polyline.GetHead().x, polyline.GetHead().y, point.x, point.y, polyline);
    const int after = PolylineLengthBetween(1, point.x, point.y, polyline.GetTail().x, polyline.GetTail().y, polyline);
    return before < after ? First(part) : Last(part);
}

int CTAssemblingModify_P::OnLButtonDown(UINT flags, CPoint pt) {
    // Runs the move first so that the pick read below belongs to this click's position and not to
    // the last mouse move.
    OnMouseMove(flags, pt);
    int result = 0;
    if (m_nStep >= 2) {
        result = AdjustButtonDown(flags, pt);
    } else {
        const CPickInfo& pick = m_PickState.m_Pick;
        const CLineRef& part = pick.m_Line1;
        // Two control points are the least that give a part distinct ends to be found by;
        // MakeWorkLine turns down anything shorter.
        const bool onPart = pick.m_nKind == PICK_PIECE_ELEMENT && part.m_pCurve && part.m_CtrlPoints.size() >= 2;
        if (onPart && m_nStep == 0) {
            auto at = std::find_if(m_modLines.begin(), m_modLines.end(),
                                   [&](const CLineRef& p) { return SamePart(p, part); });
            // A click on a part already chosen takes it out again. When that was the last one, the
            // whole tool starts over instead of staying with an empty list.
            if (at != m_modLines.end()) {
                m_modLines.erase(at);
                if (m_modLines.empty()) {
                    ResetAll();
                    return 1;
                }
            } else {
                m_modLines.push_back(part);
                // The first part fixes the size for the picks that follow, since SetPickFilter
                // passes it on as the size filter.
                if (m_nWorkSize == -1) m_nWorkSize = pick.m_nSize;
            }
            result = 1;
        } else if (onPart && m_nStep == 1) {
            auto at = std::find_if(m_seamLines.begin(), m_seamLines.end(),
                                   [&](const CLineRef& p) { return SamePart(p, part); });
            if (at != m_seamLines.end()) {
                m_seamLines.erase(at);
            } else if (!Holds(m_modLines, part)) {
                // A part to be modified cannot also serve as a seam. Such a click is still
                // consumed, so it does not open a box.
                m_seamLines.push_back(part);
                // Only the first seam records which end was clicked; EnterAdjusting derives the
                // matching end for all junctions from it.
                if (m_seamLines.size() == 1) m_pRefEnd = PartEndNear(part, pick.m_pt);
            }
            result = 1;
        } else if (!m_bBoxPick) {
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
            result = 1;
        }
    }
    Redraw();
    return result;
}

int CTAssemblingModify_P::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // The box segments are those left by the OnMouseMove just above, already trimmed for the step.
    // Unlike a click, a box only adds: parts already held are passed over, not removed.
    if (m_bBoxPick && m_nStep < 2) {
        for (const CLineRef& part : m_BoxSegments) {
            if (part.m_CtrlPoints.size() < 2) continue;
            if (m_nStep == 0 && !Holds(m_modLines, part)) {
                m_modLines.push_back(part);
                if (m_nWorkSize == -1) m_nWorkSize = StyleBaseSize();
            }
            if (m_nStep == 1 && !Holds(m_modLines, part) && !Holds(m_seamLines, part)) {
                m_seamLines.push_back(part);
                // A boxed first seam counts as picked where it crosses the box.
                if (m_seamLines.size() == 1) m_pRefEnd = SeamEndNearBox(part, m_ptBoxStart, m_ptBoxEnd);
            }
        }
    }
    ClearBoxPick();
    Redraw();
    return 1;
}

int CTAssemblingModify_P::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep >= 2) {
        Finish();
        return 1;
    }
    // A right click during an open box is swallowed, so the step cannot change before the button
    // release has dealt with the box.
    if (m_bBoxPick) return 1;
    if (m_nStep == 0) {
        if (m_modLines.size() >= 2) {
            m_nStep = 1;
            // The move is run again at the same place so that filter, prompt and highlighted part
            // already belong to the seam step.
            OnMouseMove(flags, pt);
            return 1;
        }
        // With no part chosen the click goes to the base tool; with exactly one it is left
        // unhandled, as a single part has no junction.
        if (m_modLines.empty()) return CTKSTool::OnRButtonDown(flags, pt);
        return 0;
    }
    return EnterAdjusting();
}

// Sorts the seams into the order BuildGroups consumes: the first part's outgoing seam, then
// incoming and outgoing for each part between, then the last part's incoming one. Three parts thus
// need four seams: out 0, in 1, out 1, in 2. Works on a copy, so m_seamLines is untouched when a
// seam does not fit.
int CTAssemblingModify_P::OrderSeams() {
    std::vector<CLineRef> pool = m_seamLines, ordered;
    // Of the next two seams the first that fits the part goes; the other stays at the head.
    auto takeOutgoing = [&](const CLineRef& part) {
        // Looking two deep lets the two seams of a junction be picked in either order. With in 1
        // picked before out 0, the first part takes the second entry and in 1 stays at the head
        // for the next part. Seams of a later junction picked too early are not reached.
        for (std::size_t k = 0; k < 2 && k < pool.size(); ++k)
            if (Fits(part, pool[k])) {
                ordered.push_back(pool[k]);
                pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
                return true;
            }
        return false;
    };
    auto takeIncoming = [&](const CLineRef& part) {
        // No choice here: the junction's other seam must be at the head once the outgoing one has
        // been taken.
        if (pool.empty() || !Fits(part, pool.front())) return false;
        ordered.push_back(pool.front());
        pool.erase(pool.begin());
        return true;
    };
    for (std::size_t i = 0; i < m_modLines.size(); ++i) {
        const CLineRef& part = m_modLines[i];
        const bool ok = i == 0                        ? takeOutgoing(part)
                        : i + 1 == m_modLines.size() ? takeIncoming(part)
                                                      : takeIncoming(part) && takeOutgoing(part);
        if (!ok) return 0;
    }
    m_seamLines = ordered;
    return 1;
}

// Builds a line of the part's shape on points of its own, so the adjustment can move them without
// touching the border. The line and its points are added to the piece, and the line is noted in
// m_WorkLines for Finish to delete. Returns null for a part without a piece or with fewer than two
// control points.
CGDPLine* CTAssemblingModify_P::MakeWorkLine(const CLineRef& part) {
    CGPattern* piece = PieceOf(part);
    if (!piece || part.m_CtrlPoints.size() < 2) return nullptr;
    // The map lives for one call. A point used twice within the part gets one copy and stays
    // shared, while a line and a seam meeting at a junction each get their own copy of the
    // junction point, which is why Finish sets both.
    std::map<CGDPPoint*, CGDPPoint*> copies;
    auto copyOf = [&](CGDPPoint* p) -> CGDPPoint* {
        if (!p) return nullptr;
        auto found = copies.find(p);
        if (found != copies.end()) return found->second;
        auto* copy = new CGDPPoint(piece, p->GetColor(), 0);
        piece->AddCtrlPoint(copy);
        for (int s = 0; s < p->GetPosCount() && s < copy->GetPosCount(); ++s)
            copy->SetPos(s, p->GetPos(s).x, p->GetPos(s).y);
        copies[p] = copy;
        // Kept beyond this call so that WriteBackPosition can go back to the source point.
        m_CopiedFrom[copy] = p;
        return copy;
    };
    CGDCtrlPointList nodes;
    for (const CGPCtrlPoint* cp : part.m_CtrlPoints) {
        auto* node = new CGDCtrlPoint();
        const bool curved = cp->m_nType == CPT_CURVE || cp->m_nType == CPT_FREE_CURVE || cp->m_nType == CPT_ARC;
        // Only the three curve types are carried over; any other control point type becomes a
        // corner in the working line.
        node->m_nType = curved ? cp->m_nType : NODE_CORNER;
        node->m_nGrading = curved ? 0 : 1;
        node->m_pPoint = copyOf(cp->m_pPoint);
        node->m_pStartTangent = copyOf(cp->m_pStartTangent);
        node->m_pEndTangent = copyOf(cp->m_pEndTangent);
        nodes.AddTail(node);
    }
    auto* work = new CGDPLine(piece, g_LineColor, 0);
    piece->AddCtrlPoint(work);
    work->SetNodes(nodes);
    work->MarkChanged(-1);
    m_WorkLines.push_back(work);
    return work;
}

int CTAssemblingModify_P::BuildGroups() {
    CGStyle* style = GetStyle();
    const std::size_t n = m_modLines.size();
    // Two seams for each of the n - 1 junctions: three parts need four seams, and 4 + 2 equals 2 *
    // 3.
    if (!style || n < 2 || m_seamLines.size() + 2 != 2 * n) return 0;
    m_Groups.clear();
    m_Groups.reserve(n);
    std::size_t seam = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const CLineRef& part = m_modLines[i];
        CGPattern* piece = PieceOf(part);
        if (!piece) return 0;
        CAssemblingGroup g;
        g.m_pLine = MakeWorkLine(part);
        // The running index relies on the order OrderSeams left: with three parts, group 0 takes
        // seam 0, group 1 takes seams 1 and 2, and group 2 takes seam 3.
        const CLineRef* in = i > 0 ? &m_seamLines[seam++] : nullptr;
        const CLineRef* out = i + 1 < n ? &m_seamLines[seam++] : nullptr;
        if (in) g.m_pInSeam = MakeWorkLine(*in);
        if (out) g.m_pOutSeam = MakeWorkLine(*out);
        if (!g.m_pLine || (in && !g.m_pInSeam) || (out && !g.m_pOutSeam)) return 0;
        // Every working seam starts at its junction and every working line
        // runs from its incoming junction to its outgoing one.
        const bool forward = in ? First(part) == Last(*in) : Last(part) == First(*out);
        g.m_bLineForward = forward ? 1 : 0;
        if (in) g.m_bInSeamForward = forward ? 0 : 1;
        if (out) g.m_bOutSeamForward = forward ? 1 : 0;
        for (auto [line, keep] : {std::pair{g.m_pLine, g.m_bLineForward}, std::pair{g.m_pInSeam, g.m_bInSeamForward},
                                  std::pair{g.m_pOutSeam, g.m_bOutSeamForward}})
            if (line && !keep) ReverseLine(line);
        g.m_dViewScale = style->GetViewScale();
        g.m_Placement = piece->GetPlacement();
        g.m_View = CViewTransform(1.0, style->GetViewOrigin());
        m_Groups.push_back(std::move(g));
    }
    return 1;
}

void CTAssemblingModify_P::ToWorkArea() {
    CGStyle* style = GetStyle();
    const int sizes = style->GetSizeCount();
    for (CAssemblingGroup& g : m_Groups) {
        // Positions are overwritten in place, so CollectGroupPoints has to yield each point once;
        // a point met twice would be transformed twice.
        for (CGDPPoint* p : g.CollectGroupPoints())
            for (int s = 0; s < p->GetPosCount(); ++s) {
                const CPoint at = ToWork(g, p->GetPos(s));
                p->SetPos(s, at.x, at.y);
            }
        // The lines are updated from the moved points before the seam polylines are built, so
        // those polylines are in work area coordinates. They are indexed by size, and a missing
        // seam leaves an empty list.
        g.UpdateLines();
        for (auto [seam, polylines] : {std::pair{g.m_pInSeam, &g.m_InSeamPolylines},
                                       std::pair{g.m_pOutSeam, &g.m_OutSeamPolylines}}) {
            polylines->assign(static_cast<std::size_t>(seam ? sizes : 0), CPointList());
            for (int s = 0; seam && s < sizes; ++s) seam->BuildSizePolyline(s, &(*polylines)[static_cast<std::size_t>(s)]);
        }
    }
}

// Only the points go back. The seam polylines stay in work area coordinates, so whatever is read
// from them must be read before this call.
void CTAssemblingModify_P::ToPieces() {
    for (CAssemblingGroup& g : m_Groups) {
        for (CGDPPoint* p : g.CollectGroupPoints())
            for (int s = 0; s < p->GetPosCount(); ++s) {
                const CPoint at = ToPiece(g, p->GetPos(s));
                p->SetPos(s, at.x, at.y);
            }
        g.UpdateLines();
    }
}

int CTAssemblingModify_P::EnterAdjusting() {
    const std::size_t n = m_modLines.size();
    if (n < 2 || m_seamLines.size() + 2 != 2 * n) return 0;
    // The check changes nothing in the model: a misfit only drops the pick.
    if (!OrderSeams()) {
        ResetAll();
        return 0;
    }
    // Before the first working line: every way out takes the entry back.
    SaveUndo();
    m_bUndoPushed = 1;
    if (!BuildGroups()) {
        ResetAll();
        return 0;
    }
    // The first seam picked near its junction matches the seams there, near
    // its far end at their far ends.
    m_nMatchEnd = 1;
    for (const CLineRef& seam : m_seamLines)
        if (m_pRefEnd && (m_pRefEnd == First(seam) || m_pRefEnd == Last(seam))) {
            const bool junction = std::any_of(m_modLines.begin(), m_modLines.end(), [&](const CLineRef& part) {
                return m_pRefEnd == First(part) || m_pRefEnd == Last(part);
            });
            m_nMatchEnd = junction ? 1 : 0;
            break;
        }
    // The size fixed while picking is released, as the adjustment handles all sizes.
    m_nWorkSize = -1;
    ToWorkArea();
    // The order matters: RememberHome sees the groups as they came from their pieces,
    // RememberLaidOut as AlignGroups has laid them together.
    RememberHome();
    AlignGroups(-1, m_nMatchEnd, m_Groups);
    RememberLaidOut();
    m_nStep = 2;
    ShowOptions();
    Redraw();
    return 1;
}

void CTAssemblingModify_P::ApplySmoothingLine() {
    // Cut group by group in every size: the groups before a junction it
    // cannot be cut at in some size take their resampled lines, the others
    // keep their adjusted ones.
    const int count = GetStyle()->GetSizeCount();
    std::vector<std::vector<CPointList>> pieces;
    std::size_t cut = m_Groups.size();
    for (int s = 0; s < count; ++s) {
        pieces.push_back(CutSmoothLine(s));
        // The size with the fewest pieces decides for all. If three sizes yield 3, 2 and 3 pieces,
        // cut is 2 and the third group is left alone in every size; it also keeps the index k
        // below valid in each size's list.
        cut = std::min(cut, pieces.back().size());
    }
    for (std::size_t k = 0; k < cut; ++k) {
        std::vector<CPointList> perSize;
        for (int s = 0; s < count; ++s) perSize.push_back(pieces[static_cast<std::size_t>(s)][k]);
        const int nodes = m_Groups[k].m_pLine->GetNodeCount();
        // The count passed never falls under 5: a line of 4 nodes gives 5, one of 8 nodes gives 7.
        ResampleLine(m_Groups[k], std::move(perSize), (nodes > 5 ? nodes : 6) - 1, false, true);
    }
}

CGPCtrlPoint* CTAssemblingModify_P::SeamEndNearBox(const CLineRef& part, CPoint c1, CPoint c2) {
    CGPattern* piece = PieceOf(part);
    if (!piece) return First(part);
    CPointList outline, crossings;
    // Each corner is converted on its own because a turned piece sees the box tilted, so two
    // corners would not describe it. The first corner is repeated to close the outline.
    for (const CPoint& c : {c1, CPoint(c2.x, c1.y), c2, CPoint(c1.x, c2.y), c1})
        outline.AddTail(piece->ScreenToPattern(c.x, c.y));
    IntersectPolylines(part.m_Polyline, outline, crossings);
    // A seam lying wholly inside the box crosses nothing and counts as picked at its first point.
    if (crossings.IsEmpty()) return First(part);
    return PartEndNear(part, crossings.GetHead());
}

int CTAssemblingModify_P::PickExtra(UINT flags, CPoint pt) {
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
    state.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER | PK_ASSISTANT_CURVE;
    state.m_nSizeFilter = m_nWorkSize;
    state.m_pPieceFilter = nullptr;
    // The base class is called directly, since this class's own OnMouseMove passes on to
    // AdjustMouseMove from step 2 up.
    CTKSTool::OnMouseMove(flags, pt);
    CPickInfo& pick = state.m_Pick;
    const bool ours = pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pPiece &&
                      std::any_of(m_modLines.begin(), m_modLines.end(),
                                  [&](const CLineRef& part) { return PieceOf(part) == pick.m_pPiece; });
    if (ours) return 1;
    // A hit on a piece that has no part to modify is wiped, so later readers of the pick state do
    // not act on it.
    pick.Clear();
    return 0;
}

// In a size where the point has not moved, the source point's own position is returned, so the
// trip through the work area and back cannot shift it by rounding. Points without a source, and
// sizes the source lacks, give the working position; that is in piece coordinates only after
// ToPieces.
CPoint CTAssemblingModify_P::WriteBackPosition(const CGDPPoint* work, int size) const {
    if (!MovedIn(work, size)) {
        auto from = m_CopiedFrom.find(const_cast<CGDPPoint*>(work));
        if (from != m_CopiedFrom.end() && size < from->second->GetPosCount()) return from->second->GetPos(size);
    }
    return work->GetPos(size);
}

// Rebuilds the segment with one control point per working node, reusing what is there. The work
// line needs at least two nodes and must run in the segment's direction. Points no longer
// referenced are only collected in dropped; the caller deletes them once the curve has its new
// list.
void CTAssemblingModify_P::ReplaceSegmentPoints(CGPCurve* curve, CCtrlPointList& segment, const CGDPLine* work,
                                                std::vector<CGDPPoint*>* dropped) {
    CGPattern* piece = curve->GetPattern();
    const int base = StyleBaseSize();
    std::vector<CGDCtrlPoint*> nodes;
    for (POSITION pos = work->GetFirstNodePosition(); pos;) nodes.push_back(work->GetNextNode(pos));
    // The interior control points are reused nearest first; the ends stay.
    std::vector<CGPCtrlPoint*> pool;
    for (POSITION pos = segment.GetHeadPosition(); pos;) pool.push_back(segment.GetNext(pos));
    // The end control points are kept as objects because the neighbouring segments hold them too
    // and the parts are identified by them.
    CGPCtrlPoint* head = pool.front();
    CGPCtrlPoint* tail = pool.back();
    pool.erase(pool.begin());
    pool.pop_back();
    std::vector<CGPCtrlPoint*> rebuilt{head};
    for (std::size_t k = 1; k + 1 < nodes.size(); ++k) {
        // Null marks a control point still to be created. A segment of 5 points has 3 to reuse: a
        // work line of 7 nodes reuses them and creates 2, one of 4 nodes reuses 2 and leaves 1
        // over.
        CGPCtrlPoint* reuse = nullptr;
        if (!pool.empty()) {
            const CPoint at = WriteBackPosition(nodes[k]->m_pPoint, base);
            auto nearest = std::min_element(pool.begin(), pool.end(), [&](CGPCtrlPoint* a, CGPCtrlPoint* b) {
                return PointDistance(a->m_pPoint->GetPos(base), at) < PointDistance(b->m_pPoint->GetPos(base), at);
            });
            reuse = *nearest;
            pool.erase(nearest);
        }
        rebuilt.push_back(reuse);
    }
    rebuilt.push_back(tail);

    for (CGPCtrlPoint* left : pool)
        for (CGDPPoint* p : {left->m_pPoint, left->m_pStartTangent, left->m_pEndTangent})
            if (p) dropped->push_back(p);
    auto newPoint = [&]() {
        auto* p = new CGDPPoint(piece, g_LineColor, 0);
        piece->AddCtrlPoint(p);
        return p;
    };
    auto place = [&](CGDPPoint* into, const CGDPPoint* from) {
        for (int s = 0; s < into->GetPosCount() && s < from->GetPosCount(); ++s) {
            const CPoint at = WriteBackPosition(from, s);
            into->SetPos(s, at.x, at.y);
        }
    };
    for (std::size_t k = 0; k < rebuilt.size(); ++k) {
        const CGDCtrlPoint* node = nodes[k];
        // A reference, so that a control point created here lands in the rebuilt list.
        CGPCtrlPoint*& cp = rebuilt[k];
        if (!cp) {
            cp = new CGPCtrlPoint(curve);
            cp->m_pPoint = newPoint();
        }
        for (auto [tangent, from] : {std::pair{&cp->m_pStartTangent, node->m_pStartTangent},
                                     std::pair{&cp->m_pEndTangent, node->m_pEndTangent}}) {
            if (!from && *tangent) {
                dropped->push_back(*tangent);
                *tangent = nullptr;
            } else if (from && !*tangent) {
                *tangent = newPoint();
            }
            if (from) place(*tangent, from);
        }
        // The ends are placed as well, so a neighbouring segment that shares the end control point
        // follows it.
        place(cp->m_pPoint, node->m_pPoint);
        const int type = node->m_nType;
        const bool inner = k > 0 && k + 1 < rebuilt.size();
        // Only inner points take the node's type. The ends keep theirs, since it also describes
        // the joint to the next segment; a type still zero becomes a curve point.
        if (inner && (type == NODE_CORNER || type == NODE_CURVE || type == NODE_CURVE_NATURAL || type == NODE_ARC))
            cp->m_nType = type;
        else if (!cp->m_nType)
            cp->m_nType = CPT_CURVE;
    }
    segment = CCtrlPointList();
    for (CGPCtrlPoint* cp : rebuilt) segment.AddTail(cp);
}

// Splits the curve at its corners, replaces the one segment whose ends are the part's, and sets
// the joined list back. Returns 0 with the curve unchanged if it is of a single segment type or no
// segment has these ends in this order.
int CTAssemblingModify_P::WriteBackGroup(const CLineRef& part, const CAssemblingGroup& group) {
    auto* curve = dynamic_cast<CGPCurve*>(part.m_pCurve);
    CGPattern* piece = PieceOf(part);
    const CGDPLine* work = group.m_pLine;
    int single = 0;
    if (!curve || !piece || !work || work->GetNodeCount() < 2 || curve->GetSingleSegmentType(&single)) return 0;
    std::vector<CCtrlPointList> segments;
    POSITION stop = nullptr;
    POSITION walk = curve->FindFirstCorner(&stop);
    for (CCtrlPointList segment; curve->GetNextSegment(stop, &walk, &segment);) segments.push_back(segment);
    auto target = std::find_if(segments.begin(), segments.end(), [&](const CCtrlPointList& seg) {
        return !seg.IsEmpty() && seg.GetHead() == First(part) && seg.GetTail() == Last(part);
    });
    if (target == segments.end()) return 0;

    std::vector<CGDPPoint*> dropped;
    ReplaceSegmentPoints(curve, *target, work, &dropped);

    // The list together again: every segment after the first without its
    // first point (the one before ended on it); a closed ring loses its repeat.
    CCtrlPointList all;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        POSITION pos = segments[i].GetHeadPosition();
        if (i > 0 && pos) segments[i].GetNext(pos);
        while (pos) all.AddTail(segments[i].GetNext(pos));
    }
    // Segments A b C, C d E and E f A join to A b C d E f A, and the last A is taken off.
    if (all.GetCount() > 1 && all.GetTail() == all.GetHead()) all.RemoveTail();
    curve->SetCtrlPoints(all, 0);
    curve->SetModified(-1);
    // One point may have been dropped by two control points; without duplicates removed, the
    // second deletion would use a pointer already gone. The deletion follows SetCtrlPoints so that
    // the use check sees the new list.
    std::sort(dropped.begin(), dropped.end());
    dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
    for (CGDPPoint* p : dropped) piece->DeleteCtrlPointIfUnused(nullptr, p);
    return 1;
}

void CTAssemblingModify_P::Finish() {
    if (m_nStep < 2) {
        CTAssemblingModify::Finish();
        return;
    }
    if (m_pSmoothLine) ApplySmoothingLine();
    MarkUnmovedSizes();
    RestoreAllGroups(m_Groups);
    MarkBackHome();
    CGStyle* style = GetStyle();
    const int sizes = style->GetSizeCount();
    // The line ends stand where the seams' heads are left.
    for (CAssemblingGroup& g : m_Groups) {
        for (int s = 0; s < sizes; ++s) {
            const auto si = static_cast<std::size_t>(s);
            if (g.m_pInSeam && si < g.m_InSeamPolylines.size() && !g.m_InSeamPolylines[si].IsEmpty()) {
                const CPoint h = g.m_InSeamPolylines[si].GetHead();
                // Where neither copy of the junction point has moved in this size, both are left
                // alone, so that WriteBackPosition can still return the original position.
                if (MovedIn(FirstNode(g.m_pLine)->m_pPoint, s) || MovedIn(FirstNode(g.m_pInSeam)->m_pPoint, s)) {
                    FirstNode(g.m_pInSeam)->m_pPoint->SetPos(s, h.x, h.y);
                    FirstNode(g.m_pLine)->m_pPoint->SetPos(s, h.x, h.y);
                }
            }
            if (g.m_pOutSeam && si < g.m_OutSeamPolylines.size() && !g.m_OutSeamPolylines[si].IsEmpty()) {
                const CPoint h = g.m_OutSeamPolylines[si].GetHead();
                // The outgoing junction is at the working line's last node, which holds only until
                // the lines are turned back below.
                if (MovedIn(LastNode(g.m_pLine)->m_pPoint, s) || MovedIn(FirstNode(g.m_pOutSeam)->m_pPoint, s)) {
                    FirstNode(g.m_pOutSeam)->m_pPoint->SetPos(s, h.x, h.y);
                    LastNode(g.m_pLine)->m_pPoint->SetPos(s, h.x, h.y);
                }
            }
        }
        for (auto [line, forward] : {std::pair{g.m_pLine, g.m_bLineForward}, std::pair{g.m_pInSeam, g.m_bInSeamForward},
                                     std::pair{g.m_pOutSeam, g.m_bOutSeamForward}})
            if (line && !forward) ReverseLine(line);
    }
    // Comes after the junction ends are set from the work area polylines and before
    // WriteBackGroup, which reads the points in piece coordinates.
    ToPieces();
    // The entry pushed at step 2 is the adjustment's one entry.
    for (std::size_t i = 0; i < m_Groups.size() && i < m_modLines.size(); ++i) WriteBackGroup(m_modLines[i], m_Groups[i]);
    // The working lines go with the copies only they stood on.
    for (CGDPLine* work : m_WorkLines)
        for (const CLineRef& part : m_modLines)
            if (CGPattern* piece = PieceOf(part); piece && piece->FindCtrlPoint(work)) {
                // The piece that holds the line is searched among the parts' pieces; after the
                // deletion the pointer is dead, so the search stops.
                piece->DeleteCtrlPoint(work);
                break;
            }
    // Copied because the picks are dropped by the reset, while the curves still have to be updated
    // after it.
    const std::vector<CLineRef> parts = m_modLines;
    m_Groups.clear();
    // With the flag down, Reset does not call AbandonAdjusting and the written result stays.
    m_bUndoPushed = 0;
    ResetAll();
    for (const CLineRef& part : parts)
        if (auto* curve = dynamic_cast<CGPCurve*>(part.m_pCurve))
            if (CGPattern* piece = curve->GetPattern()) {
                piece->RemoveAttachedItems(curve);
                piece->UpdatePrimitive(curve, 1);
            }
    CTKSTool::Finish();
    Redraw();
}

void CTAssemblingModify_P::Cancel() {
    // During an adjustment one step is taken back if there is one; only otherwise is everything
    // dropped.
    if (m_nStep >= 2 && StepBackAdjusting()) return;
    ResetAll();
    Redraw();
}

int CTAssemblingModify_P::UndoStep() {
    if (m_nStep == 3 && StepBackAdjusting()) return 1;
    // An adjustment under way keeps its work: Esc drops it, the right click
    // writes it back.
    if (m_nStep >= 2) {
        Redraw();
        return 1;
    }
    const int result = TakeBackPick(m_modLines, m_seamLines);
    // Without seams the recorded end has no meaning, and the next first seam sets it anew.
    if (m_seamLines.empty()) m_pRefEnd = nullptr;
    return result;
}

void CTAssemblingModify_P::Draw(CDC* dc) {
    if (m_nStep >= 2) {
        DrawAdjusting(dc);
        return;
    }
    // One unit wider than the line width setting, as the tools' other lines.
    const float width = ToolLineWidth();
    for (const std::vector<CLineRef>* parts : {&m_modLines, &m_seamLines})
        for (const CLineRef& part : *parts)
            DrawPointList(PieceOf(part), dc, part.m_Polyline, 0, width, parts == &m_modLines ? g_MarkColor2 : g_MarkColor3);
    // Last, so that a chosen part under the cursor shows what a click does to it.
    DrawPicking(dc);
}
