// The merge-adjust tool on drafting lines: the lines to modify (step 0), the
// seams junction by junction (step 1), the groups on hidden working copies,
// and the write-back at the right click into the picked lines themselves.
//
// The one undo entry is pushed as step 2 is entered, before the seam check
// snaps ends and turns lines and before any working copy exists: every way
// out short of the right click takes it back, so neither the check's changes
// nor a working copy outlive a dropped adjustment.
#include "tools/matching/AssemblingModify.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool Contains(const std::vector<CGDPLine*>& lines, const CGDPLine* line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

double Gap(CPoint a, CPoint b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

// FirstPoint and LastPoint follow the line's present direction, so what they return swaps once the
// line is reversed. Both need a line with at least one node; MatchSeamEnd checks the node count
// before it uses them.
CGDPPoint* FirstPoint(const CGDPLine* line) { return line->GetNodeAt(line->GetFirstNodePosition())->m_pPoint; }

CGDPPoint* LastPoint(const CGDPLine* line) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return nodes.GetTail()->m_pPoint;
}

// A copy of the node standing on the points `onto` gives for its own.
template <class F>
CGDCtrlPoint* CopyNodeOnto(const CGDCtrlPoint* from, F&& onto) {
    // The caller owns the new node and hands it to a line's node list. The handles may be null, so
    // `onto` has to accept null and give null back, as copyOf in MakeWorkLine and home in
    // WriteBack do.
    auto* node = new CGDCtrlPoint();
    node->m_nType = from->m_nType;
    node->m_nGrading = from->m_nGrading;
    node->m_nSectionMode = from->m_nSectionMode;
    node->m_pPoint = onto(from->m_pPoint);
    node->m_pStartTangent = onto(from->m_pStartTangent);
    node->m_pEndTangent = onto(from->m_pEndTangent);
    return node;
}

}  // namespace

// The rollback goes first, while m_bUndoPushed still tells that an adjustment is open; the picks
// are cleared after it. When Finish has already cleared the flag, the undo entry stays and only
// the tool's own state is dropped.
void CTAssemblingModify_D::Reset() {
    if (m_bUndoPushed) AbandonAdjusting();
    ForgetWork();
    m_modLines.clear();
    m_seamLines.clear();
    CTAssemblingModify::Reset();
}

int CTAssemblingModify_D::OnMouseMove(UINT flags, CPoint pt) {
    if (m_nStep >= 2) return AdjustMouseMove(flags, pt);
    SetCursorId(kCursorAssemblingModify);
    m_ptLastMouse = pt;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nDetailMask = PD_ELEMENT;
    state.m_nElementKinds = 2;
    state.m_nSizeFilter = StyleBaseSize();
    state.m_pPieceFilter = nullptr;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    // One box catches at most one line in step 0 and two seams in step 1. OnLButtonUp runs this
    // method before it reads m_BoxElements, so the trimmed list is what gets picked.
    const std::size_t keep = m_nStep == 0 ? 1 : 2;
    if (m_BoxElements.size() > keep) m_BoxElements.resize(keep);
    SetPrompt(m_nStep == 0 ? kPromptAssemblingLines : kPromptAssemblingSeams);
    RedrawToolGraphics();
    return found;
}

int CTAssemblingModify_D::OnLButtonDown(UINT flags, CPoint pt) {
    // Refreshes the pick at the click position, so the branches below never act on what an earlier
    // mouse move found.
    OnMouseMove(flags, pt);
    int result = 0;
    if (m_nStep >= 2) {
        result = AdjustButtonDown(flags, pt);
    } else {
        const CPickInfo& pick = m_PickState.m_Pick;
        auto* line = pick.m_nKind == PICK_ELEMENT ? dynamic_cast<CGDPLine*>(pick.m_pElement) : nullptr;
        if (line && m_nStep == 0) {
            auto at = std::find(m_modLines.begin(), m_modLines.end(), line);
            if (at != m_modLines.end()) {
                m_modLines.erase(at);
                if (m_modLines.empty()) {
                    // Taking back the last line lets the whole tool go, so the method returns at
                    // once instead of going on to the shared redraw.
                    ResetAll();
                    return 1;
                }
            } else {
                m_modLines.push_back(line);
            }
            result = 1;
        } else if (line && m_nStep == 1) {
            auto at = std::find(m_seamLines.begin(), m_seamLines.end(), line);
            if (at != m_seamLines.end()) {
                // A second click on a chosen seam takes it back. A click on one of the lines to
                // modify changes nothing in step 1 but still counts as handled, so it opens no
                // box.
                m_seamLines.erase(at);
            } else if (!Contains(m_modLines, line)) {
                m_seamLines.push_back(line);
                // The reference point is set whenever the list grows from empty to one seam.
                // EnterAdjusting compares it with the seam ends to decide which side of the seams
                // the groups are laid together at.
                if (m_seamLines.size() == 1) m_ptRef = SeamEndNearPick(StyleBaseSize(), line, pick.m_pt);
            }
            // Reached only when no drafting line is under the cursor: the first corner of a box is
            // set here and the button release collects what it caught.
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

int CTAssemblingModify_D::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // Unlike a click, a box only adds: lines already chosen stay chosen, and a line to modify is
    // not taken as a seam as well.
    if (m_bBoxPick && m_nStep < 2) {
        for (CGDPPrimitive* element : m_BoxElements) {
            auto* line = dynamic_cast<CGDPLine*>(element);
            if (!line) continue;
            if (m_nStep == 0 && !Contains(m_modLines, line)) m_modLines.push_back(line);
            if (m_nStep == 1 && !Contains(m_modLines, line) && !Contains(m_seamLines, line)) {
                m_seamLines.push_back(line);
                // A boxed first seam counts as picked where it crosses the box.
                if (m_seamLines.size() == 1) m_ptRef = SeamEndNearBox(StyleBaseSize(), line, m_ptBoxStart, m_ptBoxEnd);
            }
        }
    }
    ClearBoxPick();
    Redraw();
    return 1;
}

int CTAssemblingModify_D::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep >= 2) {
        Finish();
        return 1;
    }
    // A right click while a box is open is swallowed, so the step cannot change under a half-drawn
    // box.
    if (m_bBoxPick) return 1;
    if (m_nStep == 0) {
        // A junction needs two lines, so with a single one the step stays and 0 is returned; with
        // none the click goes to the base tool.
        if (m_modLines.size() >= 2) {
            m_nStep = 1;
            // Runs the move again under step 1, so the prompt and the pick change without waiting
            // for the mouse.
            OnMouseMove(flags, pt);
            return 1;
        }
        if (m_modLines.empty()) return CTKSTool::OnRButtonDown(flags, pt);
        return 0;
    }
    return EnterAdjusting();
}

int CTAssemblingModify_D::PickExtra(UINT flags, CPoint pt) {
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nDetailMask = PD_ELEMENT;
    state.m_nElementKinds = 2;
    state.m_nSizeFilter = m_nWorkSize;
    state.m_pPieceFilter = nullptr;
    CTKSTool::OnMouseMove(flags, pt);
    CPickInfo& pick = state.m_Pick;
    auto* line = pick.m_nKind == PICK_ELEMENT ? dynamic_cast<CGDPLine*>(pick.m_pElement) : nullptr;
    // The working copies lie in the style next to the real lines and could be picked like them, so
    // they are ruled out together with the chosen lines and seams.
    const bool own = line && (Contains(m_modLines, line) || Contains(m_seamLines, line) || Contains(m_WorkLines, line));
    // The end positions are compared in one size, so nothing is attachable while m_nWorkSize is
    // -1.
    if (line && !own && m_nWorkSize >= 0) {
        const double reach = 5.0 * StyleUnitsPerMM();
        const CPoint ends[] = {FirstPoint(line)->GetPos(m_nWorkSize), LastPoint(line)->GetPos(m_nWorkSize)};
        for (const CGDPLine* mod : m_modLines)
            for (const CGDPPoint* end : {FirstPoint(mod), LastPoint(mod)})
                for (const CPoint& e : ends)
                    if (PointDistance(e, end->GetPos(m_nWorkSize)) < reach) return 1;
    }
    // A refused line must not stay behind as the current pick, or later code would take it for
    // attachable.
    pick.Clear();
    return 0;
}

// Nearness is measured along the seam, not straight across. On a seam 100 units long picked 30
// units from its head, before is 30 and after 70, so the head is returned; a tie gives the tail.
// Without a polyline the pick itself comes back.
CPoint CTAssemblingModify_D::SeamEndNearPick(int size, CGDPLine* line, CPoint pick) {
    CPointList polyline;
    line->BuildSizePolyline(size, &polyline);
    if (polyline.IsEmpty()) return pick;
    const int before = PolylineLengthBetween(1, polyline.GetHead().x, polyline.GetHead().y, pick.x, pick.y, polyline);
    const int after = PolylineLengthBetween(1, pick.x, pick.y, polyline.GetTail().x, polyline.GetTail().y, polyline);
    return before < after ? polyline.GetHead() : polyline.GetTail();
}

// Tests the four end pairings in a fixed order and takes the first within tol, not the closest. On
// success the seam starts at the junction, and the line ends there for end 0 or starts there for
// end 1. This changes the picked lines themselves, also when a later junction fails, so it must
// run after the undo entry is pushed.
int CTAssemblingModify_D::MatchSeamEnd(int size, CGDPLine* line, CGDPLine* seam, int end, double tol) {
    if (!line || !seam || line == seam || !line->GetNodeCount() || !seam->GetNodeCount()) return 0;
    CPointList a, b;
    line->BuildSizePolyline(size, &a);
    seam->BuildSizePolyline(size, &b);
    if (a.IsEmpty() || b.IsEmpty()) return 0;
    const bool outgoing = end == 0;
    // Decided: a snapped seam end follows the line's end in every size, so a
    // graded end stays graded.
    auto snap = [](CGDPPoint* seamEnd, const CGDPPoint* lineEnd) {
        // Ends already standing on one shared point need no snap.
        if (seamEnd == lineEnd) return;
        for (int s = 0; s < seamEnd->GetPosCount() && s < lineEnd->GetPosCount(); ++s)
            seamEnd->SetPos(s, lineEnd->GetPos(s).x, lineEnd->GetPos(s).y);
    };
    if (Gap(a.GetHead(), b.GetHead()) < tol) {
        snap(FirstPoint(seam), FirstPoint(line));
        seam->MarkChanged(-1);
        if (outgoing) ReverseLine(line);
    } else if (Gap(a.GetTail(), b.GetHead()) < tol) {
        snap(FirstPoint(seam), LastPoint(line));
        seam->MarkChanged(-1);
        if (!outgoing) ReverseLine(line);
    } else if (Gap(a.GetHead(), b.GetTail()) < tol) {
        // Snap before reversing, because LastPoint and FirstPoint change meaning with the
        // direction. Example with end 0: the line's head lies at the seam's tail, the tail is
        // moved onto the head, then both are reversed, and the line now ends where the seam
        // starts.
        snap(LastPoint(seam), FirstPoint(line));
        ReverseLine(seam);
        if (outgoing) ReverseLine(line);
    } else if (Gap(a.GetTail(), b.GetTail()) < tol) {
        snap(LastPoint(seam), LastPoint(line));
        ReverseLine(seam);
        if (!outgoing) ReverseLine(line);
    } else {
        return 0;
    }
    return 1;
}

// Uses up the seams in picking order. Three lines need four seams: the first line takes one of the
// first two, the second line the other as its incoming seam and then one of the remaining two, the
// last line what is left. So the two seams of a junction may be picked in either order, but the
// junctions must follow the order of the lines.
int CTAssemblingModify_D::OrderSeams() {
    const int size = StyleBaseSize();
    const double mm = StyleUnitsPerMM();
    std::vector<CGDPLine*> pool = m_seamLines, ordered;
    // The tight tolerance of 0.1 mm is tried before 5 mm, since MatchSeamEnd accepts the first
    // pairing in reach: on a short seam a loose match could otherwise win over the ends that
    // really meet.
    auto match = [&](CGDPLine* line, CGDPLine* seam, int end) {
        return MatchSeamEnd(size, line, seam, end, mm * 0.1) || MatchSeamEnd(size, line, seam, end, mm * 5);
    };
    // Of the next two seams the one that leaves the line at its end.
    auto takeOutgoing = [&](CGDPLine* line) {
        if (pool.size() < 2) return false;
        // Both candidates are tried at 0.1 mm before either is tried at 5 mm, so a second seam
        // that meets the line exactly beats a first one that merely comes near.
        for (int tol : {0, 1})
            for (std::size_t k = 0; k < 2; ++k)
                if (MatchSeamEnd(size, line, pool[k], 0, tol ? mm * 5 : mm * 0.1)) {
                    ordered.push_back(pool[k]);
                    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
                    return true;
                }
        return false;
    };
    auto takeIncoming = [&](CGDPLine* line) {
        if (pool.empty() || !match(line, pool.front(), 1)) return false;
        ordered.push_back(pool.front());
        pool.erase(pool.begin());
        return true;
    };
    for (std::size_t i = 0; i < m_modLines.size(); ++i) {
        CGDPLine* line = m_modLines[i];
        const bool ok = i == 0 ? takeOutgoing(line)
                        : i + 1 == m_modLines.size() ? takeIncoming(line)
                                                      : takeIncoming(line) && takeOutgoing(line);
        if (!ok) return 0;
    }
    m_seamLines = ordered;
    return 1;
}

// Copies the line node by node onto new points added to the style. The copies map lives for one
// call: a point used twice within the line stays one point in the copy, while a point shared by
// two picked lines gets a separate copy for each. m_CopiedFrom then leads both copies to the same
// original, and m_WorkLines lets Finish find the line to delete it.
CGDPLine* CTAssemblingModify_D::MakeWorkLine(CGDPLine* line) {
    CGStyle* style = GetStyle();
    if (!line || !style) return nullptr;
    std::map<CGDPPoint*, CGDPPoint*> copies;
    auto copyOf = [&](CGDPPoint* p) -> CGDPPoint* {
        if (!p) return nullptr;
        auto found = copies.find(p);
        if (found != copies.end()) return found->second;
        auto* copy = new CGDPPoint(style, p->GetColor(), 0);
        style->AddCtrlPoint(copy);
        for (int s = 0; s < p->GetPosCount() && s < copy->GetPosCount(); ++s)
            copy->SetPos(s, p->GetPos(s).x, p->GetPos(s).y);
        copies[p] = copy;
        m_CopiedFrom[copy] = p;
        return copy;
    };
    auto* work = new CGDPLine(style, line->GetColor(), 0);
    CGDCtrlPointList nodes;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        nodes.AddTail(CopyNodeOnto(line->GetNextNode(pos), copyOf));
    }
    work->SetNodes(nodes);
    work->SetClosed(line->IsClosed());
    style->AddCtrlPoint(work);
    work->MarkChanged(-1);
    m_WorkLines.push_back(work);
    return work;
}

int CTAssemblingModify_D::BuildGroups() {
    CGStyle* style = GetStyle();
    // Every junction has two seams, so n lines need 2n - 2 of them: two lines take two seams,
    // three lines take four.
    if (!style || m_seamLines.size() + 2 != 2 * m_modLines.size()) return 0;
    const int sizes = style->GetSizeCount();
    const int base = style->GetBaseSizeIndex();
    // One slot per size, but only the base size is filled, the size the drafting adjustment works
    // in; the other slots stay empty.
    auto seamPolylines = [&](CGDPLine* seam) {
        std::vector<CPointList> out(static_cast<std::size_t>(sizes));
        seam->BuildSizePolyline(base, &out[static_cast<std::size_t>(base)]);
        return out;
    };
    m_Groups.clear();
    m_Groups.reserve(m_modLines.size());
    // Runs through the seams in the order OrderSeams left them: outgoing of the first line,
    // incoming then outgoing of each middle line, incoming of the last. With three lines, group 0
    // gets seam 0, group 1 seams 1 and 2, group 2 seam 3. The first group has no incoming seam and
    // the last no outgoing one. Finish counts the same way.
    std::size_t seam = 0;
    for (std::size_t i = 0; i < m_modLines.size(); ++i) {
        CAssemblingGroup g;
        g.m_pLine = MakeWorkLine(m_modLines[i]);
        // The forward flags can be fixed at 1 because OrderSeams has already turned the lines and
        // seams themselves.
        g.m_bLineForward = 1;
        if (i > 0) {
            g.m_pInSeam = MakeWorkLine(m_seamLines[seam++]);
            g.m_InSeamPolylines = seamPolylines(g.m_pInSeam);
            g.m_bInSeamForward = 1;
        }
        if (i + 1 < m_modLines.size()) {
            g.m_pOutSeam = MakeWorkLine(m_seamLines[seam++]);
            g.m_OutSeamPolylines = seamPolylines(g.m_pOutSeam);
            g.m_bOutSeamForward = 1;
        }
        m_Groups.push_back(std::move(g));
    }
    return m_Groups.size() >= 2;
}

int CTAssemblingModify_D::EnterAdjusting() {
    if (m_modLines.size() < 2 || m_seamLines.size() + 2 != 2 * m_modLines.size()) return 0;
    // Before the check's snaps and turns: a failed check leaves the bytes of before.
    SaveUndo();
    // Set before the check, because ResetAll takes the entry back only when this flag is on. That
    // is how a failed check undoes the snaps and turns already made.
    m_bUndoPushed = 1;
    if (!OrderSeams() || !BuildGroups()) {
        ResetAll();
        return 0;
    }
    const int base = StyleBaseSize();
    // The end of the first two seams nearest where the first seam was picked.
    const CGDPLine* s0 = m_seamLines[0];
    // m_ptRef is kept as a position and not as an end, since OrderSeams may have reversed the seam
    // after it was picked.
    const CGDPLine* s1 = m_seamLines.size() > 1 ? m_seamLines[1] : s0;
    const CPoint ends[] = {FirstPoint(s0)->GetPos(base), LastPoint(s0)->GetPos(base), FirstPoint(s1)->GetPos(base),
                           LastPoint(s1)->GetPos(base)};
    int nearest = 0;
    for (int k = 1; k < 4; ++k)
        if (Gap(ends[k], m_ptRef) < Gap(ends[nearest], m_ptRef)) nearest = k;
    // Even entries of ends are seam heads, odd ones far ends. If entry 2, the head of the second
    // seam, is nearest, the groups are matched at the heads (1); entry 3 would give 0.
    m_nMatchEnd = nearest % 2 == 0 ? 1 : 0;
    // The order matters: AlignGroups moves the working points, so their home positions are
    // recorded before it and the laid-out ones after it. Finish tells the moved points from the
    // others by these two records.
    RememberHome();
    AlignGroups(base, m_nMatchEnd, m_Groups);
    m_nWorkSize = base;
    RememberLaidOut();
    m_nStep = 2;
    ShowOptions();
    Redraw();
    return 1;
}

// Carries the working line's nodes over to the picked line, which stays the same object, so
// whatever refers to it remains valid. The points it stood on are collected before SetNodes, since
// afterwards they could no longer be told from the line.
void CTAssemblingModify_D::WriteBack(CGDPLine* work, CGDPLine* picked, CGDPPoint* join) {
    CGStyle* style = GetStyle();
    if (!work || !picked || !style) return;
    std::vector<CGDPPoint*> before;
    CAssemblingGroup::CollectLinePoints(picked, &before);
    // Turns a working point into the one the picked line shall stand on: a copy writes its moved
    // positions into its original and gives that back, while a point added during the adjustment
    // goes into the picked line itself.
    auto home = [&](CGDPPoint* p) -> CGDPPoint* {
        if (!p) return nullptr;
        auto from = m_CopiedFrom.find(p);
        if (from == m_CopiedFrom.end()) return p;  // a point the adjustment added
        CGDPPoint* original = from->second;
        for (int s = 0; s < p->GetPosCount() && s < original->GetPosCount(); ++s) {
            // A point not adjusted in a size keeps its own position there,
            // free of the rounding of the way out and back.
            if (!MovedIn(p, s)) continue;
            original->SetPos(s, p->GetPos(s).x, p->GetPos(s).y);
        }
        return original;
    };
    CGDCtrlPointList nodes;
    for (POSITION pos = work->GetFirstNodePosition(); pos;) {
        nodes.AddTail(CopyNodeOnto(work->GetNextNode(pos), home));
    }
    // A seam snapped onto the line's end stands on that end's own point:
    // moving the line's end later moves the seam with it.
    if (join && !nodes.IsEmpty()) nodes.GetHead()->m_pPoint = join;
    picked->SetNodes(nodes);
    picked->MarkChanged(-1);
    std::vector<CGDPPoint*> after;
    CAssemblingGroup::CollectLinePoints(picked, &after);
    for (CGDPPoint* p : after) style->UpdateCtrlPoint(p);
    // Points the line no longer stands on go when nothing else uses them.
    for (CGDPPoint* p : before)
        if (std::find(after.begin(), after.end(), p) == after.end()) style->DeleteCtrlPointIfUnused(nullptr, p);
}

// Works on the seam's copy after it went home. The polyline is passed by value because repeated
// points are removed from it. The target length l1 is first compared with what moving the start
// alone gives, and the node structure changes only when that does not fit.
void CTAssemblingModify_D::FitSeamToPolyline(int size, CPointList polyline, CGDPLine* seam) {
    CGStyle* style = GetStyle();
    RemoveDuplicatePointsOpen(polyline);
    if (!style || !seam || polyline.GetCount() < 2 || seam->GetNodeCount() < 2) return;
    const int mm = style->GetUnitsPerMM();
    CGDCtrlPointList nodes;
    seam->GetNodes(&nodes);
    CGDCtrlPoint* first = nodes.GetHead();
    const CPoint q = first->m_pPoint->GetPos(size), h = polyline.GetHead();
    double l1 = 0, l2 = 0;
    PolylineLengthEx(polyline, l1);
    auto seamLength = [&] {
        seam->MarkChanged(-1);
        CPointList now;
        seam->BuildSizePolyline(size, &now);
        double length = 0;
        PolylineLengthEx(now, length);
        return length;
    };
    // Only the adjusted size moves: the other sizes keep their own positions.
    first->m_pPoint->SetPos(size, h.x, h.y);
    // A trial move: when the lengths agree within 0.5 mm it stays, which also covers a seam that
    // was never dragged, where h equals q. A straight seam cut or lengthened along its own
    // direction ends here too. Otherwise the start goes back to q and the old length is measured.
    l2 = seamLength();
    if (std::fabs(l1 - l2) < 0.5 * mm) return;
    first->m_pPoint->SetPos(size, q.x, q.y);
    l2 = seamLength();
    // With a point to follow, the new one takes its positions in the sizes not adjusted. For the
    // corner added below this means that it coincides with the start there, so the extra piece has
    // no length in those sizes.
    auto newPoint = [&](const CGDPPoint* like, CPoint at) {
        auto* p = new CGDPPoint(style, g_LineColor, 0);
        style->AddCtrlPoint(p);
        for (int s = 0; s < p->GetPosCount(); ++s) {
            const CPoint here = s == size || !like ? at : like->GetPos(s);
            p->SetPos(s, here.x, here.y);
        }
        return p;
    };
    if (l1 > l2) {
        // Lengthened: the first node (whose point the line end may share)
        // goes to the new start and a corner stays at the old one, so the
        // seam gains a straight piece at its start.
        auto* corner = new CGDCtrlPoint();
        corner->m_nType = NODE_CORNER;
        corner->m_nGrading = 1;
        corner->m_pPoint = newPoint(first->m_pPoint, q);
        first->m_pPoint->SetPos(size, h.x, h.y);
        first->m_nType = NODE_CORNER;
        nodes.InsertAfter(nodes.GetHeadPosition(), corner);
        seam->SetNodes(nodes);
    } else {
        // Shortened: the leading curve up to the first corner after the
        // start refitted from the new start; its nodes stay where a key
        // keeps their place.
        std::vector<CGDCtrlPoint*> leading;
        POSITION rest = nodes.GetHeadPosition();
        while (rest) {
            // The start may be a corner itself, so the search ends at a corner only from the
            // second node on, or else at the seam's last node. Afterwards rest stands at the first
            // node behind the leading curve, and those nodes are appended unchanged.
            CGDCtrlPoint* n = nodes.GetNext(rest);
            leading.push_back(n);
            if (leading.size() > 1 && n->m_nType == NODE_CORNER) break;
        }
        CPointList keys, samples, ahead;
        keys.AddTail(h);
        // Nodes the cut passed are no keys of what is left.
        for (std::size_t k = 1; k < leading.size(); ++k) {
            const CPoint at = leading[k]->m_pPoint->GetPos(size);
            // The end of the leading curve is always a key; a node between is one only if it still
            // lies on the shortened polyline. On a seam cut by 20 mm, a node 15 mm from the old
            // start drops out and one at 40 mm stays.
            if (k + 1 == leading.size() || PolylinePointToEnd(mm, polyline, at.x, at.y, ahead)) keys.AddTail(at);
        }
        const CPoint end = leading.back()->m_pPoint->GetPos(size);
        first->m_pPoint->SetPos(size, h.x, h.y);
        // A leading curve of just two nodes has nothing between to refit, so only its start moves.
        // The same holds when the samples cannot be cut out or the fit fails.
        if (leading.size() > 2 && PolylineStartToPoint(mm, polyline, end.x, end.y, samples) &&
            FitSplineKeyPointsEx(mm, samples, keys, mm * 0.05, mm * 0.1, 0, CPoint(), 0, CPoint(), 0, 0)) {
            CGDCtrlPointList rebuilt;
            rebuilt.AddTail(first);
            POSITION key = keys.GetHeadPosition();
            // Skips the first key, the new start, which the first node already stands for.
            keys.GetNext(key);
            while (key) {
                const CPoint at = keys.GetNext(key);
                // A node standing exactly on a key is reused, and its entry is then cleared so
                // that no node enters the rebuilt list twice.
                auto same = std::find_if(leading.begin() + 1, leading.end(),
                                         [&](CGDCtrlPoint* n) { return n && n->m_pPoint->GetPos(size) == at; });
                if (same != leading.end()) {
                    rebuilt.AddTail(*same);
                    *same = nullptr;
                    continue;
                }
                auto* n = new CGDCtrlPoint();
                n->m_nType = NODE_CURVE;
                n->m_pPoint = newPoint(nullptr, at);
                rebuilt.AddTail(n);
            }
            while (rest) rebuilt.AddTail(nodes.GetNext(rest));
            seam->SetNodes(rebuilt);
        }
    }
    seam->MarkChanged(-1);
}

void CTAssemblingModify_D::ApplySmoothingLine(int size) {
    const CGStyle* style = GetStyle();
    if (!style || size < 0 || size >= style->GetSizeCount()) return;
    const std::vector<CPointList> pieces = CutSmoothLine(size);
    // All or nothing: with fewer pieces than groups the pieces could not be assigned, so no group
    // is changed.
    if (pieces.size() != m_Groups.size()) return;
    for (std::size_t k = 0; k < m_Groups.size(); ++k) {
        std::vector<CPointList> perSize(static_cast<std::size_t>(style->GetSizeCount()));
        perSize[static_cast<std::size_t>(size)] = pieces[k];
        // Five inner nodes at sixths of the piece plus the two ends make the seven nodes. Only the
        // slot of this size holds a piece, hence everySize is false, and the seams' heads follow
        // the new ends.
        ResampleLine(m_Groups[k], std::move(perSize), 5, true, false);
    }
}

CPoint CTAssemblingModify_D::SeamEndNearBox(int size, CGDPLine* line, CPoint c1, CPoint c2) {
    const CGStyle* style = line ? line->GetStyle() : nullptr;
    CPointList polyline, outline, crossings;
    if (!style || !line->BuildSizePolyline(size, &polyline) || polyline.IsEmpty()) return CPoint(0, 0);
    CGPattern* piece = line->GetOwnerPattern();
    // The first corner is repeated to close the outline. The corners come in view coordinates and
    // must be brought into the frame the line's polyline is in: that of its piece when it has one,
    // else the style's.
    for (const CPoint& c : {c1, CPoint(c2.x, c1.y), c2, CPoint(c1.x, c2.y), c1})
        outline.AddTail(piece ? piece->ScreenToPattern(c.x, c.y) : style->ScreenToModel(c));
    IntersectPolylines(polyline, outline, crossings);
    if (crossings.IsEmpty()) return polyline.GetHead();
    return SeamEndNearPick(size, line, crossings.GetHead());
}

void CTAssemblingModify_D::Finish() {
    if (m_nStep < 2) {
        CTAssemblingModify::Finish();
        return;
    }
    // The order of these steps is fixed. The smoothing line lies over the laid-out chain, so it is
    // applied before the groups go home. Unmoved points are found by comparing with the laid-out
    // positions, also before RestoreAllGroups, while MarkBackHome compares with home and needs the
    // groups back there.
    if (m_pSmoothLine) ApplySmoothingLine(m_nWorkSize);
    MarkUnmovedSizes();
    RestoreAllGroups(m_Groups);
    MarkBackHome();
    // Where the seam-end drags left the seams' heads.
    for (CAssemblingGroup& g : m_Groups)
        for (auto [seam, polylines] : {std::pair{g.m_pInSeam, &g.m_InSeamPolylines},
                                       std::pair{g.m_pOutSeam, &g.m_OutSeamPolylines}})
            if (seam && m_nWorkSize >= 0 && m_nWorkSize < static_cast<int>(polylines->size()))
                FitSeamToPolyline(m_nWorkSize, (*polylines)[static_cast<std::size_t>(m_nWorkSize)], seam);
    std::size_t seam = 0;
    for (std::size_t i = 0; i < m_Groups.size() && i < m_modLines.size(); ++i) {
        CAssemblingGroup& g = m_Groups[i];
        CGDPLine* line = m_modLines[i];
        // The line is written before its seams, because the seams are joined to its first and last
        // points, which must be read from the line's final nodes.
        WriteBack(g.m_pLine, line);
        if (g.m_pInSeam && seam < m_seamLines.size()) WriteBack(g.m_pInSeam, m_seamLines[seam++], FirstPoint(line));
        if (g.m_pOutSeam && seam < m_seamLines.size()) WriteBack(g.m_pOutSeam, m_seamLines[seam++], LastPoint(line));
    }
    // The working lines and the copies only they stood on go; the entry
    // pushed at step 2 is the adjustment's one entry.
    CGStyle* style = GetStyle();
    // The style is asked first whether it still holds the working line. The copied points follow
    // after all working lines, since a copy counts as unused only when no line stands on it any
    // more.
    for (CGDPLine* work : m_WorkLines)
        if (style->FindCtrlPoint(work)) style->DeleteCtrlPoint(work);
    for (const auto& [copy, from] : m_CopiedFrom) style->DeleteCtrlPointIfUnused(nullptr, copy);
    m_Groups.clear();
    // Cleared before ResetAll, which would otherwise find an open adjustment and roll back
    // everything just written.
    m_bUndoPushed = 0;
    ResetAll();
    CTKSTool::Finish();
    Redraw();
}

void CTAssemblingModify_D::Cancel() {
    // Esc first leaves a drag or switches an option off. Only when nothing of that applies does it
    // reset, which in step 2 and later takes the undo entry back and drops the adjustment.
    if (m_nStep >= 2 && StepBackAdjusting()) return;
    ResetAll();
    Redraw();
}

int CTAssemblingModify_D::UndoStep() {
    if (m_nStep == 3 && StepBackAdjusting()) return 1;
    // An adjustment under way keeps its work: Esc drops it, the right click
    // writes it back.
    if (m_nStep >= 2) {
        // Returns 1 although nothing was taken back, so the step counts as handled here.
        Redraw();
        return 1;
    }
    return TakeBackPick(m_modLines, m_seamLines);
}

void CTAssemblingModify_D::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    if (m_nStep >= 2) {
        DrawAdjusting(dc);
        return;
    }
    // The picking steps show the chosen lines in the base size, the same size the picking and the
    // seam check use.
    const float width = ToolLineWidth();
    const int base = style->GetBaseSizeIndex();
    for (const std::vector<CGDPLine*>* lines : {&m_modLines, &m_seamLines})
        for (CGDPLine* line : *lines) {
            CPointList polyline;
            if (line->BuildSizePolyline(base, &polyline))
                DrawPointList(nullptr, dc, polyline, 0, width, lines == &m_modLines ? g_MarkColor2 : g_MarkColor3);
        }
    // Last, so that a chosen line under the cursor shows what a click does to it.
    DrawPicking(dc);
}
