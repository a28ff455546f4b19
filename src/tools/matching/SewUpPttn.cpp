// The walk-and-compare tool's step machine: picks, a walk by typed distances and clicks, assistant lines, events.
#include "tools/matching/SewUpPttn.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPointMark.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "platform/Ticks.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"
#include "tools/matching/SewUpParts.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

using namespace sewup;

namespace {

// The zoom tool's Space pick would pick up a piece the walk is moving.
void PieceGrab(bool on) {
    if (g_ToolHost) g_ToolHost->EnablePieceGrab(on);
}

}  // namespace

// Holds the tool constructed last. The destructor clears it only while it still names the dying
// object, so a newer tool that has registered itself stays reachable.
CTSewUpPttn* g_SewUpTool = nullptr;
int g_SewUpTimerBusy = 0;

// The clock is kept as a member and called as m_Ticks(), so the timing of the Ctrl delay can run
// on another time source than GetTickCount32.
CTSewUpPttn::CTSewUpPttn() : m_Ticks(GetTickCount32) { g_SewUpTool = this; }

// The dialog's back pointer goes first, so that the dialog cannot call into a dead tool. The
// animation is stopped only by the registered tool; one that has been replaced leaves the newer
// tool's alone.
CTSewUpPttn::~CTSewUpPttn() {
    if (m_pDlg) m_pDlg->m_pTool = nullptr;
    if (g_SewUpTool == this) {
        StopAnimation();
        g_SewUpTool = nullptr;
    }
}

// ---------------------------------------------------------------- picks

double CTSewUpPttn::PickTolerance() const {
    // The radius grows with the view scale, which turns a fixed reach on the screen into the units
    // of the positions it is compared with. Without a style the radius is used as it is.
    const CGStyle* style = GetStyle();
    return g_PickRadius * (style ? style->GetViewScale() : 1.0);
}

// Takes the notch whose drawn record has its base nearest to the cursor, and reports that base as
// the walk point. Only a strictly smaller distance replaces the best, so of two equal ones the
// first stays. When nothing is in reach, out is left untouched and 0 comes back.
int CTSewUpPttn::PickNotch(CGPattern* piece, int size, CPoint at, double radius, CWalkPoint& out) {
    double best = DBL_MAX;
    for (POSITION ip = piece->GetFirstInSize(size); ip;) {
        auto* notch = dynamic_cast<CGNotchBase*>(piece->GetNextInSize(size, ip));
        if (!notch || notch->GetKind() != PK_NOTCH) continue;
        CNotchPlacement placement;
        notch->GetPlacement(&placement);
        // The pick must carry a curve, since WalkToPick refuses one without it; a notch that sits
        // on no curve is therefore passed over.
        if (!placement.curve) continue;
        CGNotchGeometryList records;
        notch->GetGeometry(size, &records);
        for (POSITION r = records.GetHeadPosition(); r;) {
            const CPoint base = records.GetNext(r).m_Base;
            double d = 0.0;
            PointDistanceEx(base, at, d);
            if (d <= radius && d < best) {
                best = d;
                out = {piece, placement.curve, nullptr, notch, size, base};
            }
        }
    }
    return best != DBL_MAX;
}

// Finds a spot on a seam between the walk points. The seams of the chain are tried first, and a
// hit there ends the search even if another piece's border is nearer. The result has neither point
// nor notch set, which is how the walk steps tell a line pick from a point pick.
int CTSewUpPttn::PickSeamLine(CPoint pt, CWalkPoint& out) const {
    const double radius = PickTolerance();
    double best = DBL_MAX;
    // Keeps the nearest hit over all calls, as best is shared by the chain's segments and the
    // borders below. The cursor must already be in the coordinates of the given piece, because
    // each piece has its own placement.
    auto offer = [&](CGPattern* piece, CGPCurve* curve, const CPointList& line, CPoint at) {
        CPoint snapped;
        double d = 0.0;
        POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
        if (LocateOnPolyline(line, radius, at.x, at.y, snapped, d, segStart, vertex, segEnd) && d < best) {
            best = d;
            out = {piece, curve, nullptr, nullptr, m_nWalkSize, snapped};
        }
    };
    for (const CWalkSeam& r : m_Chain) {
        const CPoint at = r.m_pPiece->ScreenToPattern(pt.x, pt.y);
        for (const CPointList& seg : r.m_Segments) offer(r.m_pPiece, dynamic_cast<CGPCurve*>(r.m_pCurve), seg, at);
    }
    if (best != DBL_MAX) return 1;
    // Then the borders of every other piece: a piece touching the last fixed
    // one joins the walk where its line is clicked.
    const CGStyle* style = GetStyle();
    if (!style || m_nWalkSize < 0) return 0;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        const bool walked = std::any_of(m_Chain.begin(), m_Chain.end(),
                                        [&](const CWalkSeam& r) { return r.m_pPiece == piece; });
        if (walked || !piece->IsShown() || m_nWalkSize >= piece->GetSizeListCount()) continue;
        const CPoint at = piece->ScreenToPattern(pt.x, pt.y);
        for (POSITION ip = piece->GetFirstInSize(m_nWalkSize); ip;) {
            auto* curve = dynamic_cast<CGPCurve*>(piece->GetNextInSize(m_nWalkSize, ip));
            if (!curve || !(curve->GetKind() & (PK_BORDER | PK_INNER_BORDER))) continue;
            CPointList line;
            curve->GetPolyline(m_nWalkSize, &line);
            // The first point is added again so that the edge from the last point back to the
            // first can be hit too. An inner border stays open here; a click on it is turned down
            // later by WalkToPick, which accepts PK_BORDER alone.
            if (curve->GetKind() == PK_BORDER && line.GetCount() > 2) line.AddTail(line.GetHead());
            offer(piece, curve, line, at);
        }
    }
    return best != DBL_MAX;
}

// Searches piece by piece, each in its own coordinates. A notch ends the search at once, even if
// an earlier piece has already offered a nearer control point; control points compete by distance.
// Once the last piece of the chain has been searched, a point found so far is returned without
// looking at the other pieces.
int CTSewUpPttn::PickWalkPoint(CPoint pt, CWalkPoint& out) const {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    // Before a walk no size is chosen and the base size is searched. The pick carries the size it
    // was found in, and the first click makes that the size of the walk.
    const int size = m_nWalkSize >= 0 ? m_nWalkSize : style->GetBaseSizeIndex();
    const double radius = PickTolerance();
    double best = DBL_MAX;
    int found = 0;
    // The pieces of a walk come first, so that a point of the walk wins over one of a piece beneath.
    std::vector<CGPattern*> pieces;
    for (const CWalkSeam& r : m_Chain) pieces.push_back(r.m_pPiece);
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) pieces.push_back(piece);
    }
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        CGPattern* piece = pieces[k];
        int shown = 0;
        CPoint offset, centre;
        double angle = 0.0;
        piece->GetPlacement(&shown, &offset, &centre, &angle);
        if (!shown || size >= piece->GetSizeListCount()) continue;
        const CPoint at = piece->ScreenToPattern(pt.x, pt.y);
        // A notch wins over the control points beside it.
        if (PickNotch(piece, size, at, radius, out)) return 1;
        for (POSITION ip = piece->GetFirstInSize(size); ip;) {
            auto* curve = dynamic_cast<CGPCurve*>(piece->GetNextInSize(size, ip));
            if (!curve || !(curve->GetKind() & (PK_BORDER | PK_INNER_BORDER))) continue;
            for (POSITION c = curve->GetFirstCtrlPointPosition(); c;) {
                CGDPPoint* p = curve->GetNextCtrlPoint(c)->m_pPoint;
                // A point may hold fewer positions than the piece has sizes, so the index is
                // checked before GetPos reads it.
                if (!p || size >= p->GetPosCount()) continue;
                double d = 0.0;
                PointDistanceEx(p->GetPos(size), at, d);
                if (d <= radius && d < best) {
                    best = d;
                    out = {piece, curve, p, nullptr, size, p->GetPos(size)};
                    found = 1;
                }
            }
        }
        // A point of the walk's own pieces is taken before any other piece's.
        if (found && k + 1 == m_Chain.size()) return 1;
    }
    return found;
}

// ---------------------------------------------------------------- the walk

void CTSewUpPttn::SetWalkedLength(int length) {
    // Records a length as walked without moving a piece. The typed text has to go as well, or the
    // next mouse move could hand it to ApplyTypedDistance and overwrite this length. Both
    // distances are set alike, so the next step is measured from here.
    m_strTyped.clear();
    m_strAppliedTyped.clear();
    m_nPrevDistance = m_nWalkDistance = length;
}

// Creates the dialog at first use and afterwards only resets it. The flip state is written after
// Reset and reaches the controls through UpdateData(FALSE), so the box shown agrees with the tool.
void CTSewUpPttn::RelinkDialog() {
    if (!m_pDlg) m_pDlg = std::make_unique<CSewUpDlg>();
    m_pDlg->Reset();
    m_pDlg->m_bFlip = m_bFlipped;
    m_pDlg->Show();
    m_pDlg->m_pTool = this;
    m_pDlg->UpdateData(FALSE);
}

// Marks the walking piece as third and the last fixed piece as second selection. It runs on every
// mouse move of the walk, so a chain that has grown or shrunk is shown correctly without further
// calls.
void CTSewUpPttn::ShowWalkState() {
    if (!HasWalk()) {
        g_PatternSelection.ClearPatterns();
        return;
    }
    g_PatternSelection.SetThirdOnly(m_Chain.front().m_pPiece);
    g_PatternSelection.SetSecondOnly(m_Chain.back().m_pPiece);
    PieceGrab(false);
    // Linked to this walk once; a reset lets go of it again. Hidden while an
    // assistant line is edited, it comes back at the walk's next mouse move.
    if (!m_pDlg || m_pDlg->m_pTool != this) RelinkDialog();
    else if (!m_pDlg->IsShown()) m_pDlg->Show();
}

// Called on every mouse move of the walk, but acts once per text, as the applied text is
// remembered. The length counts from the start of the walk and is not added up: typing 1 and then
// 2 walks first to 1, then to 12.
void CTSewUpPttn::ApplyTypedDistance() {
    if (m_strTyped.empty() || m_strTyped == m_strAppliedTyped) return;
    // The sign is dropped, so -5 walks to the same place as 5; the sense of the walk comes from
    // the records alone.
    m_nWalkDistance = std::abs(TextToLengthCurrent(m_strTyped));
    m_nPrevDistance = m_nWalkDistance;
    if (m_pDlg) {
        m_pDlg->ShowWalkLength(m_nWalkDistance);
        m_pDlg->RefreshMarkers();
    }
    m_strAppliedTyped = m_strTyped;
    // Walking back may have left later fixed pieces only in m_ChainList. They are put back before
    // UpdateFixedChain, so that the new length can reach them again.
    if (m_ChainList.size() > m_Chain.size()) m_Chain = m_ChainList;
    UpdateFixedChain();
    SetWalkDistance(m_nWalkDistance);
}

// Turns the sense of the walking piece alone and starts a new count from where both pieces stand
// now. The caller must have made sure that a walk is on, since the first and last records are used
// unchecked.
void CTSewUpPttn::ToggleOverlap() {
    m_nOverlapMode = 1 - m_nOverlapMode;
    CWalkSeam& w = m_Chain.front();
    w.m_bForward = !w.m_bForward;
    // Only the walking piece and the piece it stands at are kept. The sense is inverted before
    // this copy, so both lists carry the new one.
    m_Chain = {m_Chain.front(), m_Chain.back()};
    m_ChainList = m_Chain;
    for (CWalkSeam* r : {&m_Chain.front(), &m_Chain.back()}) {
        const int i = FindSegment(m_nUnitsPerMM, r->m_ptCurrent, r->m_Segments);
        // With the start moved to the current point, later distances count from here. The point
        // ahead must be found anew because it depends on the sense, and AlignWalkingPiece turns
        // the piece by it.
        r->m_ptStart = r->m_ptCurrent;
        AheadPoint(*r, r->m_ptCurrent, i, 1, r->m_ptAhead);
    }
    CWalkSeam& f = m_Chain.back();
    AlignWalkingPiece(w, f, w.m_ptCurrent, w.m_ptAhead, f.m_ptCurrent, f.m_ptAhead);
    m_nPrevDistance = m_nWalkDistance = 0;
    if (m_pDlg) m_pDlg->ShowWalkLength(0);
    OnMouseMove(0, m_ptLastMouse);
}

// The walk turns about: both senses inverted, later fixed pieces dropped.
static void TurnAbout(std::vector<CWalkSeam>& chain) {
    // Expects at least two records: the walking piece and the first fixed one. Both must turn
    // together, or the pieces would run along their seams in opposite senses.
    chain.resize(2);
    for (CWalkSeam& r : chain) r.m_bForward = !r.m_bForward;
}

// The clicked point on the record's seam (a line pick moved onto it).
static bool ClickedSeamPoint(int scale, const CWalkSeam& r, CPoint& p) {
    // A point already on the seam is left alone. Otherwise it is moved to the nearest spot within
    // scale units; the callers pass the units per millimetre, so the reach is one millimetre. With
    // 100 units per millimetre, a click 80 units off is moved and one 130 off is refused, with p
    // unchanged.
    if (CTSewUpPttn::FindSegment(scale, p, r.m_Segments) >= 0) return true;
    double best = DBL_MAX;
    CPoint found;
    for (const CPointList& seg : r.m_Segments) {
        CPoint snapped;
        double d = 0.0;
        POSITION a = nullptr, b = nullptr, c = nullptr;
        if (LocateOnPolyline(seg, scale, p.x, p.y, snapped, d, a, b, c) && d < best) {
            best = d;
            found = snapped;
        }
    }
    if (best == DBL_MAX) return false;
    p = found;
    return true;
}

// Moves the walk to a point on the walking piece's seam: the length is measured there, and the
// fixed chain then follows it. The step is dropped when the point is not on the seam or has no
// point ahead.
void CTSewUpPttn::WalkToWalkingPoint(const CWalkPoint& pick, int turns) {
    if (!HasWalk() || m_ChainList.size() < 2) return;
    const std::size_t countBefore = m_Chain.size();
    const int u = m_nUnitsPerMM;
    CWalkSeam& w = m_Chain.front();
    CPoint p = pick.m_pt;
    if (!ClickedSeamPoint(u, w, p)) return;
    const int i = FindSegment(u, p, w.m_Segments);
    CPoint ahead;
    if (i < 0 || !AheadPoint(w, p, i, 1, ahead)) return;
    w.m_ptCurrent = p;
    w.m_ptAhead = ahead;
    // The length to the clicked point is measured from the start both ways, once in the current
    // sense and once against it.
    m_nWalkDistance = SeamDistance(u, w.m_Segments, w.m_ptStart, p, w.m_bForward);
    const int other = SeamDistance(u, w.m_Segments, w.m_ptStart, p, !w.m_bForward);
    // The walk turns about when the way against the sense is shorter than the step from the last
    // length. Say 100 is walked and the two ways measure 950 and 50: 50 is less than 850, so the
    // sense turns, the last length becomes 0 and the call repeats. Now the ways are 50 and 950,
    // and 950 is not less than 50, so the step is taken. The turns counter ends the recursion
    // after two turns at the latest.
    if (turns < 2 && other < std::abs(m_nPrevDistance - m_nWalkDistance)) {
        // Taken from the list, so the current and ahead points just written into m_Chain are
        // dropped before the senses turn.
        m_Chain.assign(m_ChainList.begin(), m_ChainList.begin() + 2);
        TurnAbout(m_Chain);
        m_ChainList = m_Chain;
        m_nPrevDistance = 0;
        m_nWalkDistance = other;
        WalkToWalkingPoint(pick, turns + 1);
        return;
    }
    if (m_ChainList.size() > m_Chain.size()) {
        // The copy overwrites the point set above and may move the records in memory. That is why
        // the point is written again, and through front() instead of the earlier reference.
        m_Chain = m_ChainList;
        AheadPoint(m_Chain.front(), p, i, 1, ahead);
        m_Chain.front().m_ptCurrent = p;
        m_Chain.front().m_ptAhead = ahead;
    }
    UpdateFixedChain();
    if (pick.m_pNotch) {
        // A notch of the walking piece is a walk step as every other: its
        // walk is shown moving, even where the chain of fixed pieces took on
        // or dropped a piece on the way.
        if (!SkipEase(true, p)) AnimateWalk();
        return;
    }
    FinishWalkStep(countBefore);
}

// Counterpart of WalkToWalkingPoint for a click on a fixed piece. That piece becomes the end of
// the chain, the length up to the click is added up over the fixed pieces, and the walking piece
// is then placed at the same length on its own seam.
void CTSewUpPttn::WalkToFixedPoint(const CWalkPoint& pick, int turns) {
    if (!pick.m_pPiece || !pick.m_pCurve || !HasWalk() || !m_pDlg) return;
    SyncChains();
    const std::size_t countBefore = m_Chain.size();
    // Record 0 is the walking piece, so the search for a fixed piece starts at 1.
    std::size_t k = 1;
    while (k < m_Chain.size() && m_Chain[k].m_pPiece != pick.m_pPiece) ++k;
    if (k >= m_Chain.size()) return;
    // Back before a junction: the later pieces wait in the list.
    if (k + 1 < m_Chain.size()) m_Chain.resize(k + 1);
    const int u = m_nUnitsPerMM;
    CWalkSeam& f = m_Chain.back();
    CPoint p = pick.m_pt;
    if (!ClickedSeamPoint(u, f, p)) return;
    const int i = FindSegment(u, p, f.m_Segments);
    CPoint ahead;
    if (i < 0 || !AheadPoint(f, p, i, 1, ahead)) return;
    f.m_ptCurrent = p;
    f.m_ptAhead = ahead;
    int before = 0;
    // Sums the stretches of the fixed pieces between the walking piece and the last one. With
    // stretches of 300 and 200 before the clicked piece and 50 walked on it, the whole length is
    // 550.
    for (std::size_t r = 1; r + 1 < m_Chain.size(); ++r) before += m_Chain[r].m_nStretchLength;
    m_nWalkDistance = before + SeamDistance(u, f.m_Segments, f.m_ptStart, p, f.m_bForward);
    const int other = SeamDistance(u, f.m_Segments, f.m_ptStart, p, !f.m_bForward);
    // The same test for turning about as on the walking piece, here with the whole length over the
    // chain. The new chain is the walking piece and the clicked piece, not the first fixed one,
    // and both lengths begin again at 0.
    if (turns < 2 && other < std::abs(m_nWalkDistance - m_nPrevDistance)) {
        m_ChainList = {m_Chain.front(), m_Chain.back()};
        for (CWalkSeam& r : m_ChainList) r.m_bForward = !r.m_bForward;
        m_Chain = m_ChainList;
        m_nPrevDistance = m_nWalkDistance = 0;
        WalkToFixedPoint(pick, turns + 1);
        return;
    }
    // Both sides must have covered the same length. If the walking piece cannot be placed there,
    // the step ends here and FinishWalkStep is not called.
    if (!PlaceSeamAt(m_Chain.front(), m_nWalkDistance)) return;
    if (!pick.m_pNotch) {
        // A control point may be a junction where another fixed piece goes on. This is tried only
        // when no later pieces are waiting in the list, and with a tolerance of a tenth of a
        // millimetre.
        if (pick.m_pPoint && m_ChainList.size() == m_Chain.size() &&
            ExtendChainAt(m_nWalkSize, m_Chain, DesignPointAt(m_nWalkSize, m_Chain.back().m_pCurve, p), u * 0.1))
            WaitAtJunction();
        // Fetched again because ExtendChainAt may have added a record, after which the earlier
        // reference no longer needs to name the last one.
        CWalkSeam& last = m_Chain.back();
        if (m_Chain.size() > 2 && SamePoint(last.m_ptCurrent, last.m_ptStart)) {
            // Back at the junction where this piece begins: the walk stands on the one before.
            m_Chain.pop_back();
            CWalkSeam& prev = m_Chain.back();
            prev.m_ptCurrent = prev.m_ptEnd;
            // If there is no point ahead at the end of the seam, both points are set to the
            // origin. Being equal, they give no direction.
            if (!AheadPoint(prev, prev.m_ptCurrent, FindSegment(u, prev.m_ptCurrent, prev.m_Segments), 1,
                            prev.m_ptAhead))
                prev.m_ptCurrent = prev.m_ptAhead = CPoint(0, 0);
        }
    } else if (SkipEase(false, p)) {
        // A notch step that SkipEase has dealt with ends here, without FinishWalkStep.
        return;
    }
    FinishWalkStep(countBefore);
}

// The records hold plain pointers to pieces that other commands can delete, so this must run
// before a record's piece is used. After a true result the chains are empty and the caller must
// not go on with the walk.
bool CTSewUpPttn::EndWalkOnLostPiece() {
    if (PiecesStillExist()) return false;
    Reset();
    PieceGrab(true);
    return true;
}

// Common entry for clicks on points, notches and seam lines. It decides which side was clicked and
// lets that side set the new length, while the other side follows.
void CTSewUpPttn::WalkToPick(const CWalkPoint& pick) {
    if (!pick.m_pPiece || !pick.m_pCurve || !HasWalk() || !m_pDlg) return;
    if (EndWalkOnLostPiece()) return;
    // Typed digits give way to a click; left in place, they could pull the walk back to the typed
    // length on a later mouse move.
    m_strTyped.clear();
    m_strAppliedTyped.clear();
    if (m_ChainList.size() < m_Chain.size()) m_ChainList = m_Chain;
    m_nCornerSide = 0;
    // Only a seam's own points walk: an inner border is no seam to match.
    if (pick.m_pCurve->GetKind() != PK_BORDER || pick.m_nSize != m_nWalkSize) return;
    if (pick.m_pPiece == m_Chain.front().m_pPiece) {
        WalkToWalkingPoint(pick, 0);
    } else {
        // The waiting pieces come back before the search, so a piece the walk has backed out of is
        // found as a member of the chain and not appended a second time.
        if (m_ChainList.size() > m_Chain.size()) m_Chain = m_ChainList;
        const bool inChain = std::any_of(m_Chain.begin() + 1, m_Chain.end(),
                                         [&](const CWalkSeam& r) { return r.m_pPiece == pick.m_pPiece; });
        // A piece outside the chain walks only if AppendFixedPiece accepts it; otherwise the click
        // changes no length.
        if (inChain || AppendFixedPiece(pick.m_pPiece)) WalkToFixedPoint(pick, 0);
    }
    m_pDlg->RefreshMarkers();
}

// ---------------------------------------------------------------- assistant lines

CGDPLine* CTSewUpPttn::EditedLine() const {
    // Null both when no curve is being edited and when the curve has no line, as dynamic_cast
    // passes null through. The callers use it as their test for a running line edit.
    auto* curve = dynamic_cast<CGAssistantCurve*>(m_pEditedCurve);
    return curve ? curve->GetLine() : nullptr;
}

// Returns the first line in reach, in chain order, not the nearest. It looks in the size of the
// walk, whereas the editing that follows works in the base size.
CGPPrimitive* CTSewUpPttn::PickAssistantCurve(CPoint pt) const {
    const double radius = PickTolerance();
    for (const CWalkSeam& r : m_Chain) {
        CGPattern* piece = r.m_pPiece;
        if (m_nWalkSize < 0 || m_nWalkSize >= piece->GetSizeListCount()) continue;
        const CPoint at = piece->ScreenToPattern(pt.x, pt.y);
        for (POSITION ip = piece->GetFirstInSize(m_nWalkSize); ip;) {
            auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetNextInSize(m_nWalkSize, ip));
            if (!curve || !curve->GetLine()) continue;
            CPoint hit;
            double d = 0.0;
            POSITION a = nullptr, b = nullptr, c = nullptr;
            if (curve->GetLine()->HitSegmentNodes(m_nWalkSize, radius, at.x, at.y, &hit, &d, &a, &b, &c)) return curve;
        }
    }
    return nullptr;
}

void CTSewUpPttn::PickEditedLine(CPoint pt) {
    // Both results are cleared first and at most one is set: a node in reach wins, and the line
    // itself counts only without one. The next click depends on this, as it inserts a point on the
    // line, takes up the node, or leaves the edit when neither is set.
    m_pLineNode = nullptr;
    m_bOnLine = 0;
    CGDPLine* line = EditedLine();
    const CGStyle* style = GetStyle();
    if (!line || !style || !g_ShowPieces) return;
    const int base = style->GetBaseSizeIndex();
    const CPoint at = m_pEditedCurve->GetPattern()->ScreenToPattern(pt.x, pt.y);
    const double radius = PickTolerance();
    CGDCtrlPoint* node = nullptr;
    double d = 0.0;
    if (line->FindNearestNode(at.x, at.y, radius, base, &node, &d) && node) {
        m_pLineNode = node;
        return;
    }
    POSITION a = nullptr, b = nullptr, c = nullptr;
    if (line->HitSegmentNodes(base, radius, at.x, at.y, &m_ptOnLine, &d, &a, &b, &c)) m_bOnLine = 1;
}

// Looks for a target on the pieces whose placements were saved at the start of the walk, and gives
// it back in the coordinates of the edited line's own piece. Style and edited curve must exist;
// DragEditedNode checks both.
bool CTSewUpPttn::SnapEditedNode(CPoint pt, CPoint& out) const {
    const CGStyle* style = GetStyle();
    const int base = style->GetBaseSizeIndex();
    const double radius = PickTolerance();
    CGPattern* own = m_pEditedCurve->GetPattern();
    // Points first (point marks, border control points, other lines' nodes),
    // then the lines between them; within a pass the nearest target wins.
    double best = radius;
    CGPattern* bestPiece = nullptr;
    CPoint bestAt{0, 0};
    auto offer = [&](CGPattern* piece, CPoint at, double d) {
        if (d >= best) return;
        best = d;
        bestPiece = piece;
        bestAt = at;
    };
    for (int pass = 0; pass < 2 && !bestPiece; ++pass) {
        for (const CSavedPlacement& saved : m_Saved) {
            CGPattern* piece = saved.m_pPiece;
            // A saved piece may have been deleted since. The list lookup comes first, so the
            // pointer is only compared and not followed when the piece is gone.
            if (style->GetPatternListIndex(piece) < 0 || base >= piece->GetSizeListCount()) continue;
            const CPoint at = piece->ScreenToPattern(pt.x, pt.y);
            auto point = [&](const CGDPPoint* p) {
                if (!p || base >= p->GetPosCount()) return;
                double d = 0.0;
                PointDistanceEx(p->GetPos(base), at, d);
                offer(piece, p->GetPos(base), d);
            };
            for (POSITION ip = piece->GetFirstInSize(base); ip;) {
                CGPPrimitive* primitive = piece->GetNextInSize(base, ip);
                // The edited line is left out, or its node would snap to itself and stick.
                if (primitive == m_pEditedCurve) continue;
                auto* curve = dynamic_cast<CGPCurve*>(primitive);
                const bool border = curve && (curve->GetKind() & (PK_BORDER | PK_INNER_BORDER));
                auto* other = dynamic_cast<CGAssistantCurve*>(primitive);
                CGDPLine* line = other ? other->GetLine() : nullptr;
                if (pass == 0) {
                    if (auto* mark = dynamic_cast<CGPointMark*>(primitive)) {
                        point(mark->GetPoint());
                    } else if (border) {
                        for (POSITION c = curve->GetFirstCtrlPointPosition(); c;) point(curve->GetNextCtrlPoint(c)->m_pPoint);
                    } else if (line) {
                        CGDCtrlPointList nodes;
                        line->GetNodes(&nodes);
                        for (POSITION n = nodes.GetHeadPosition(); n;) point(nodes.GetNext(n)->m_pPoint);
                    }
                    continue;
                }
                CPoint hit;
                double d = 0.0;
                if (border) {
                    CGPCtrlPoint *a = nullptr, *onEnd = nullptr, *b = nullptr;
                    // The best distance so far serves as the reach, so each hit narrows the search
                    // for those after it.
                    if (curve->PickSegmentEx(base, best, at.x, at.y, &hit, &d, &a, &onEnd, &b)) offer(piece, hit, d);
                } else if (line) {
                    CGDCtrlPoint *a = nullptr, *onNode = nullptr, *b = nullptr;
                    if (line->HitTestNodes(base, best, at.x, at.y, &hit, &d, &a, &onNode, &b)) offer(piece, hit, d);
                }
            }
        }
    }
    if (!bestPiece) return false;
    // Through the work area only from another piece (the round trip rounds).
    out = bestPiece == own ? bestAt : WorkAreaToPiece(own, PieceToWorkArea(bestPiece, bestAt));
    return true;
}

void CTSewUpPttn::DragEditedNode(UINT flags, CPoint pt) {
    const CGStyle* style = GetStyle();
    if (!m_pEditedNode || !m_pEditedNode->m_pPoint || !EditedLine() || !style || !g_ShowPieces) return;
    CGPattern* piece = m_pEditedCurve->GetPattern();
    CPoint at = piece->ScreenToPattern(pt.x, pt.y);
    // Ctrl places the node freely.
    CPoint snapped;
    if (!(flags & MK_CONTROL) && SnapEditedNode(pt, snapped)) at = snapped;
    // Only the position in the base size is moved here. No undo entry is made, since the click
    // that took the node up has already saved one; the whole drag thus goes back in one undo.
    MovePoint(m_pEditedNode->m_pPoint, style->GetBaseSizeIndex(), at.x, at.y);
    piece->UpdateCtrlPointInSize(-1, EditedLine());
}

// What PickEditedLine last found is left standing. Step 4 alone acts on it, and the mouse move
// that follows entry into that step replaces it.
void CTSewUpPttn::LeaveLineEdit() {
    m_pEditedCurve = nullptr;
    m_pEditedNode = nullptr;
    m_nStep = 2;
}

// The node stays where the last move put it, and the same line remains in edit, so another node
// can be taken at once.
void CTSewUpPttn::PutNodeDown() {
    m_pEditedNode = nullptr;
    m_nStep = 4;
}

// Deletes the node under the cursor, not one being dragged, as it acts in step 4 only. A line with
// two nodes answers 1 without a change: the key counts as used, but the line stays.
int CTSewUpPttn::OnDeleteDown() {
    if (CTKSTool* helper = GetHelper()) return helper->OnDeleteDown();
    CGDPLine* line = EditedLine();
    if (m_nStep != 4 || !line || !m_pLineNode) return 0;
    // A line keeps two nodes at least; its change is an entry of its own.
    if (line->GetNodeCount() <= 2) return 1;
    SaveUndo();
    DeleteLinePoint(m_pLineNode->m_pPoint, line);
    m_pEditedCurve->GetPattern()->UpdateCtrlPointInSize(-1, line);
    // The pointer names a node that has just been deleted, so it is cleared before the mouse move
    // picks again.
    m_pLineNode = nullptr;
    OnMouseMove(0, m_ptLastMouse);
    return 1;
}

// ---------------------------------------------------------------- the steps

bool CTSewUpPttn::PickDrafting(CPoint pt, CDraftHover& out) const {
    out = CDraftHover();
    const CGStyle* style = GetStyle();
    if (!style || !g_ShowDrafting) return false;
    const CPoint m = style->ScreenToModel(pt);
    const double radius = PickTolerance();
    const int base = style->GetBaseSizeIndex();
    // Nodes come before all else, and the first visible line with a node in reach wins in list
    // order, even if a later line has a nearer one.
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos));
        CGDCtrlPoint* node = nullptr;
        double d = 0.0;
        if (line && line->IsVisible() && line->FindNearestNode(m.x, m.y, radius, base, &node, &d) && node) {
            out.m_pLine = line;
            out.m_pNode = node;
            out.m_pt = node->m_pPoint ? node->m_pPoint->GetPos(base) : m;
            return true;
        }
    }
    // Without a node, points and line bodies compete by distance. An equal distance replaces the
    // earlier hit, so of two elements at the same spot the later in the list is taken.
    double best = radius;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* e = style->GetNextCtrlPoint(pos);
        if (!e->IsVisible()) continue;
        CPoint hit;
        double d = 0.0;
        if (auto* point = dynamic_cast<CGDPPoint*>(e)) {
            if (base >= point->GetPosCount()) continue;
            PointDistanceEx(point->GetPos(base), m, d);
            if (d > best) continue;
            best = d;
            out = CDraftHover();
            out.m_pPoint = point;
            out.m_pt = point->GetPos(base);
        } else if (auto* line = dynamic_cast<CGDPLine*>(e)) {
            CGDCtrlPoint *a = nullptr, *onNode = nullptr, *b = nullptr;
            if (!line->HitTestNodes(base, best, m.x, m.y, &hit, &d, &a, &onNode, &b) || d > best) continue;
            best = d;
            // Cleared before it is filled, so a point found earlier does not stay beside the line.
            // DrawDraftHover looks at the point first and would otherwise draw the wrong element.
            out = CDraftHover();
            out.m_pLine = line;
            out.m_pt = hit;
        }
    }
    return out.m_pLine || out.m_pPoint;
}

namespace {

// The drawn record of the notch in the size whose first point is nearest the point.
CGNotchGeometry NotchRecordNear(int size, CGNotchBase* notch, CPoint p) {
    // Returned unfilled when there is no notch, no valid size or no record; the callers get no
    // sign of failure.
    CGNotchGeometry nearest;
    if (!notch || size < 0) return nearest;
    CGNotchGeometryList records;
    notch->GetGeometry(size, &records);
    double best = DBL_MAX;
    for (POSITION r = records.GetHeadPosition(); r;) {
        const CGNotchGeometry& record = records.GetNext(r);
        double d = 0.0;
        PointDistanceEx(record.m_Base, p, d);
        if (d < best) {
            best = d;
            nearest = record;
        }
    }
    return nearest;
}

}  // namespace

void CTSewUpPttn::DrawWalkPointMark(CDC* dc, const CWalkPoint& at, bool start) const {
    // A notch shows its outline (points 2 to 5 of its drawn record nearest
    // the point); a control point a point mark, or a dot at the walk's start.
    if (auto* notch = dynamic_cast<CGNotchBase*>(at.m_pNotch)) {
        const CGNotchGeometry record = NotchRecordNear(at.m_nSize, notch, at.m_pt);
        CPointList outline;
        for (const CPoint p : {record.m_Tip, record.m_BaseMinus, record.m_BasePlus, record.m_TipPlus}) outline.AddTail(p);
        DrawClosedPointList(at.m_pPiece, dc, outline, 0, ToolLineWidth(), g_MarkColor1);
    } else if (start) {
        DrawDotMark(at.m_pPiece, dc, at.m_pt.x, at.m_pt.y, g_MarkColor1, 3);
    } else {
        DrawPointMark(at.m_pPiece, dc, at.m_pt.x, at.m_pt.y, g_MarkColor1, 2, g_PointMarkSize2);
    }
}

void CTSewUpPttn::DrawDraftHover(CDC* dc) const {
    const CGStyle* style = GetStyle();
    const int base = style->GetBaseSizeIndex();
    if (m_Draft.m_pPoint) {
        DrawPointMark(nullptr, dc, m_Draft.m_pt.x, m_Draft.m_pt.y, g_MarkColor1, 2, g_PointMarkSize2);
        // Drafting elements belong to no piece, so they are drawn with a null piece, and lines
        // with an empty placement.
        return;
    }
    CGDPLine* line = m_Draft.m_pLine;
    if (!line) return;
    line->DrawPlacedWithNodes(base, dc, CPlacement(), g_MarkColor1, style->GetViewport());
    CGDCtrlPoint* mark = m_Draft.m_pNode;
    if (!mark && line->GetNodeCount() > 0) {
        // The end nearer along the line to where it was hit: the way there
        // from the start against the rest (a closed line comes round to its start).
        CPointList poly;
        line->BuildSizePolyline(base, &poly);
        if (line->IsClosed() && poly.GetCount() > 2) poly.AddTail(poly.GetHead());
        CPointList part;
        // Compares twice the way from the start with the whole length. On a line of 100, a hit at
        // 40 gives 80 and marks the first node, while one at 60 gives 120 and marks the last.
        const bool nearStart = PolylineStartToPoint(m_nUnitsPerMM, poly, m_Draft.m_pt.x, m_Draft.m_pt.y, part) &&
                               2 * PolylineLength(part) <= PolylineLength(poly);
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        mark = nearStart ? nodes.GetHead() : nodes.GetTail();
    }
    if (mark && mark->m_pPoint) {
        const CPoint at = mark->m_pPoint->GetPos(base);
        DrawPointMark(nullptr, dc, at.x, at.y, g_MarkColor1, 2, g_PointMarkSize2);
    }
}

// Makes the move and rotate tool the helper of this one. From then on the mouse and key handlers
// pass their events to it first. Null means that no such tool could be had; the prompt then says
// so and this tool carries on itself.
CTKSTool* CTSewUpPttn::TakeOverTool() {
    CTKSTool* tool = g_ToolHost ? g_ToolHost->GetToolByClass(kMoveRotateModifyClass) : nullptr;
    if (!tool || tool == this) {
        SetPrompt(kPromptNotAvailable);
        RedrawToolGraphics();
        return nullptr;
    }
    // Unlinked while it resets, so that its reset does not reset this tool midway.
    tool->SetOwner(nullptr);
    tool->Deactivate();
    tool->Activate();
    tool->SetOwner(this);
    SetHelper(tool);
    g_PatternSelection.ClearPatterns();
    g_PatternSelection.ClearSecond();
    g_PatternSelection.ClearThird();
    return tool;
}

// The click that chose the drafting element is passed on, so the other tool starts with it and
// needs no second click.
int CTSewUpPttn::HandOverDrafting(UINT flags, CPoint pt) {
    CTKSTool* tool = TakeOverTool();
    return tool ? tool->OnLButtonDown(flags, pt) : 1;
}

void CTSewUpPttn::BoxPickDrafting() {
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nElementKinds = DP_LINE;
    state.m_nSizeFilter = GetStyle() ? GetStyle()->GetBaseSizeIndex() : -1;
    // Emptied before each pick, since this runs on every mouse move of the box: lines drop out
    // again when the box shrinks.
    m_BoxElements.clear();
    BoxPickDraftElements();
}

int CTSewUpPttn::OnLButtonUp(UINT flags, CPoint pt) {
    if (CTKSTool* helper = GetHelper()) return helper->OnLButtonUp(flags, pt);
    if (!m_bBoxPick) return 1;
    m_ptBoxEnd = pt;
    BoxPickDrafting();
    const bool lines = !m_BoxElements.empty();
    // The start and the result are copied before ClearBoxPick, because both are needed after the
    // box has ended here.
    const CPoint start = m_ptBoxStart;
    ClearBoxPick();
    if (lines) {
        if (CTKSTool* tool = TakeOverTool()) {
            // The box goes on in the tool that takes the lines.
            tool->m_bBoxPick = 1;
            tool->m_ptBoxStart = start;
            tool->m_ptBoxEnd = pt;
            // The box is set up in the other tool as if it had been drawn there, and the release
            // then closes it with the same corners.
            return tool->OnLButtonUp(flags, pt);
        }
    }
    RedrawToolGraphics();
    return 1;
}

void CTSewUpPttn::Reset() {
    CTKSTool::Reset();
    // The helper takes back what it has not finished.
    ReleaseHelper();
    StopAnimation();
    // Hidden, not freed: the reset may run inside the dialog's own close.
    if (m_pDlg) {
        m_pDlg->m_pTool = nullptr;
        m_pDlg->Hide();
    }
    const CGStyle* style = GetStyle();
    // Cached for the tolerances and lengths of the walk; -1 stands for no style.
    m_nUnitsPerMM = style ? style->GetUnitsPerMM() : -1;
    m_Hover = m_Start = CWalkPoint();
    m_bHoverFound = 0;
    m_bOverSeam = 0;
    m_SeamPick = CWalkPoint();
    m_bOverDraft = 0;
    m_Draft = CDraftHover();
    m_nCornerSide = 0;
    m_Chain.clear();
    m_ChainList.clear();
    m_bReWalk = 0;
    m_pOverCurve = m_pEditedCurve = nullptr;
    m_pEditedNode = m_pLineNode = nullptr;
    m_bOnLine = 0;
    m_bFlipped = 0;
    m_ptFlipStart = m_ptFlipEnd = CPoint(0, 0);
    m_nPrevDistance = m_nWalkDistance = 0;
    // Marks that no size is chosen: PickWalkPoint then searches the base size, and PickSeamLine
    // leaves the pieces outside the chain alone.
    m_nWalkSize = -1;
    m_nOverlapMode = 0;
    // The saved placements are forgotten here, not applied. Whoever wants the pieces back must
    // restore them before the reset, as Finish does.
    m_Saved.clear();
    m_SavedView = CViewTransform();
    m_strAppliedTyped.clear();
    m_bCtrlArmed = 1;
    m_nWalkStartTime = 0;
}

void CTSewUpPttn::Deactivate() {
    CTKSTool::Deactivate();
    // Both lists are emptied, so no record keeps pointing at a piece while another tool works on
    // the pattern.
    m_Chain.clear();
    m_ChainList.clear();
    PieceGrab(true);
}

// Switches the overlap during the walk. It returns 0 whenever the key is not used, so a caller can
// tell that from a switch.
int CTSewUpPttn::OnCtrlDown() {
    if (GetHelper()) return 0;
    if (m_nStep != 2 || !HasWalk()) return 0;
    if (!m_bCtrlArmed) {
        // Ctrl held during the second click already chose the overlap. Until the delay has passed,
        // the same key still being down must not switch it back. Once armed, the key stays so
        // until the next walk begins.
        if (ElapsedSeconds(m_nWalkStartTime, m_Ticks()) * 1000.0 < kSewUpCtrlArmMs) return 0;
        m_bCtrlArmed = 1;
    }
    ToggleOverlap();
    return 1;
}

// The length itself is walked by ApplyTypedDistance on mouse moves. Confirming only drops the
// digits, so the next ones begin a new length and the cursor shows the distance walked again.
int CTSewUpPttn::OnConfirm() {
    if (!m_strTyped.empty()) {
        m_strTyped.clear();
        m_strAppliedTyped.clear();
        OnMouseMove(0, m_ptLastMouse);
    }
    return 1;
}

// Works out afresh what is under the cursor; the other handlers call it with the last position
// after a change. The steps are 0 for the first pick, 1 for the piece to walk along, 2 for the
// walk, 3 for the second pick of a new start, 4 for editing a line and 5 for dragging its node. In
// steps 0 to 3 the result tells whether a walk point was found.
int CTSewUpPttn::OnMouseMove(UINT flags, CPoint pt) {
    if (CTKSTool* helper = GetHelper()) {
        helper->OnMouseMove(flags, pt);
        return 1;
    }
    m_ptLastMouse = pt;
    // Then on as the first step.
    if (!m_Chain.empty()) EndWalkOnLostPiece();
    if (m_nStep == 4 || m_nStep == 5) {
        SetCursorId(kCursorSewUpEditLine);
        m_bHoverFound = m_bOverSeam = 0;
        m_Hover = CWalkPoint();
        m_pOverCurve = nullptr;
        if (m_nStep == 4) PickEditedLine(pt);
        else DragEditedNode(flags, pt);
        ShowWalkedDistance(pt);
        Redraw();
        return 1;
    }
    SetCursorId(kCursorSewUp);
    if (m_nStep == 0 && HasWalk()) m_nStep = 2;
    // While a box is drawn, only its lines are gathered; the hover search below is skipped.
    if (m_nStep == 0 && m_bBoxPick) {
        m_ptBoxEnd = pt;
        BoxPickDrafting();
        SetPrompt(kPromptSewUpStart);
        RedrawToolGraphics();
        return 1;
    }
    if (m_nStep == 2) ShowWalkState();
    static constexpr UINT kPrompts[] = {kPromptSewUpStart, kPromptSewUpFixed, kPromptSewUpWalk, kPromptSewUpFixed};
    if (m_nStep >= 0 && m_nStep <= 3) SetPrompt(kPrompts[m_nStep]);
    // Comes after ShowWalkState, which links the dialog this writes to, and before the hover
    // search, because it moves pieces and the hover must fit their new places.
    if (m_nStep == 2) ApplyTypedDistance();
    CWalkPoint hover;
    m_bHoverFound = PickWalkPoint(pt, hover);
    m_Hover = m_bHoverFound ? hover : CWalkPoint();
    // Off every walk point, the cursor on a shown piece is kept as a free
    // point: no walk point, but marked where the cursor stands on it.
    m_PickState.m_Pick.Clear();
    if (!m_bHoverFound) {
        m_PickState.m_nKindMask = PICK_AREA_PIECES;
        m_PickState.m_pPieceFilter = nullptr;
        PickFreePoint(flags, pt.x, pt.y);
    }
    // A piece's walk point comes before the drafting under it: pieces taken
    // from drafting lie on their lines.
    m_bOverDraft = !m_bHoverFound && m_nStep == 0 && PickDrafting(pt, m_Draft);
    // PickDrafting is not called when a walk point is hovered or in a later step, so the element
    // of an earlier move would remain without this.
    if (!m_bOverDraft) m_Draft = CDraftHover();
    // An assistant line counts only where there is no walk point, and a seam only where there is
    // neither. A click and the drawing follow the same order.
    m_pOverCurve = !m_bHoverFound && m_nStep == 2 && HasWalk() ? PickAssistantCurve(pt) : nullptr;
    if (m_pOverCurve) SetCursorId(kCursorSewUpOverLine);
    m_bOverSeam = !m_bHoverFound && !m_pOverCurve && m_nStep == 2 && HasWalk() && PickSeamLine(pt, m_SeamPick);
    ShowWalkedDistance(pt);
    Redraw();
    return m_bHoverFound;
}

void CTSewUpPttn::ShowWalkedDistance(CPoint pt) {
    ClearCursorTexts();
    if (m_nStep != 2) {
        // Digits count only during the walk; in other steps they are thrown away, so they cannot
        // take effect on return.
        m_strTyped.clear();
        return;
    }
    // Beside the cursor: the digits being typed, or the distance walked.
    const CGStyle* style = GetStyle();
    const CPoint at = style ? style->ScreenToModel(pt) : pt;
    CCursorText text(at, m_strTyped);
    if (!m_strTyped.empty()) text.m_bHighlight = 1;
    else text.SetLengthText("", m_nWalkDistance, style ? style->GetUnitsPerMM() : 1);
    AddCursorText(at.x, at.y, text);
}

// The first mouse move brings the hover up to date with the click, and may also end a walk whose
// piece has gone, so the step is read after it. The last one shows the state the click has led to.
int CTSewUpPttn::OnLButtonDown(UINT flags, CPoint pt) {
    if (CTKSTool* helper = GetHelper()) return helper->OnLButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    if (m_nStep == 0) {
        PieceGrab(true);
        if (!m_bHoverFound && m_bOverDraft) return HandOverDrafting(flags, pt);
        if (!m_bHoverFound) {
            if (!m_bBoxPick) {
                m_bBoxPick = 1;
                m_ptBoxStart = m_ptBoxEnd = pt;
            }
            return 1;
        }
        m_Start = m_Hover;
        m_nWalkSize = m_Start.m_nSize;
        m_nStep = 1;
    } else if (m_nStep == 1) {
        // A click beside every walk point, or on the piece already chosen, is used up without
        // effect; two different pieces are needed.
        if (!m_bHoverFound || m_Hover.m_pPiece == m_Start.m_pPiece) return 1;
        m_nOverlapMode = (flags & MK_CONTROL) ? 1 : 0;
        std::vector<CWalkSeam> records;
        if (!BeginWalk(records)) {
            Reset();
            return 1;
        }
        // Both lists start out equal. Later m_Chain may grow shorter when walking back, while
        // m_ChainList keeps the pieces to come.
        m_Chain = m_ChainList = records;
        // The walk's one entry, before the first placement changes.
        SaveUndo();
        // Must come before SetWalkDistance moves the first piece, as these are the places Finish
        // returns the pieces to.
        SavePlacements();
        m_nWalkDistance = m_nPrevDistance = 0;
        m_nWalkStartTime = m_Ticks();
        m_bCtrlArmed = 0;
        m_nStep = 2;
        ShowWalkState();
        if (m_pDlg) m_pDlg->ShowWalkLength(0);
        SetWalkDistance(0);
    } else if (m_nStep == 2 && HasWalk()) {
        // Shift on a walk point chooses a new start. The running walk is kept until the second
        // point is clicked, so Cancel can return to it.
        if (m_bHoverFound && (flags & MK_SHIFT)) {
            m_bReWalk = 1;
            m_Start = m_Hover;
            m_nStep = 3;
        } else if (m_bHoverFound) {
            WalkToPick(m_Hover);
        } else if (m_bOverSeam) {
            WalkToPick(m_SeamPick);
        } else if (m_pOverCurve) {
            if (m_pDlg) m_pDlg->Hide();
            m_pEditedCurve = m_pOverCurve;
            m_pEditedNode = nullptr;
            m_nStep = 4;
        } else {
            // A click on nothing has a meaning of its own in the walk: it changes the side at a
            // corner.
            ToggleCornerSide();
        }
        PieceGrab(false);
    } else if (m_nStep == 3 && m_bReWalk && HasWalk()) {
        if (m_bHoverFound && m_Hover.m_pPiece != m_Start.m_pPiece) ReWalk();
    } else if (m_nStep == 4) {
        CGDCtrlPoint* node = nullptr;
        const int base = GetStyle()->GetBaseSizeIndex();
        if (m_bOnLine) {
            // The entry first; a node that does not go in takes it back.
            SaveUndo();
            if (InsertPointOnLine(base, EditedLine(), m_ptOnLine.x, m_ptOnLine.y, &node) && node) {
                // The new node goes straight into dragging. As the entry was saved before the
                // insertion, one undo takes back both the node and its drag.
                m_pEditedNode = node;
                m_nStep = 5;
            } else {
                RollBack();
            }
        } else if (m_pLineNode) {
            SaveUndo();
            m_pEditedNode = m_pLineNode;
            m_nStep = 5;
        } else {
            LeaveLineEdit();
        }
    } else if (m_nStep == 5) {
        PutNodeDown();
    }
    OnMouseMove(flags, pt);
    return 1;
}

int CTSewUpPttn::OnRButtonDown(UINT flags, CPoint pt) {
    if (CTKSTool* helper = GetHelper()) {
        helper->OnRButtonDown(flags, pt);
        // The right click may have ended the hand-over.
        return OnMouseMove(flags, pt);
    }
    int result = 1;
    // A right click ends the walk in step 2 and opens nothing; in steps 1, 3, 4 and 5 it is used
    // up without effect.
    if (m_nStep == 0) result = CTKSTool::OnRButtonDown(flags, pt);
    else if (m_nStep == 2) Finish();
    Redraw();
    return result;
}

// Goes back one stage at a time. With digits typed in the walk, the first call drops the digits
// and the next ends the walk; a dragged node is put down first, then the line is left, then the
// walk ends.
void CTSewUpPttn::Cancel() {
    if (CTKSTool* helper = GetHelper()) {
        helper->Cancel();
        return;
    }
    if (m_nStep <= 1) {
        Reset();
    } else if (m_bReWalk || !m_strTyped.empty()) {
        m_bReWalk = 0;
        m_nStep = 2;
        m_strTyped.clear();
        m_strAppliedTyped.clear();
    } else if (m_nStep == 4) {
        LeaveLineEdit();
    } else if (m_nStep == 5) {
        PutNodeDown();
    } else {
        Reset();
    }
    // Grabbing pieces stays off only if the walk goes on.
    PieceGrab(m_nStep != 2);
    OnMouseMove(0, m_ptLastMouse);
}

// Starts the walk anew from the two points just picked, with the pieces already chosen for it
// still lying where the last walk left them.
void CTSewUpPttn::ReWalk() {
    // The fixed pieces keep the sense they walked in; no new entry, and the
    // placements to go back to stay those of the first walk.
    const int forward = m_Chain[1].m_bForward;
    std::vector<CWalkSeam> records;
    // The records are built apart from the chain, so a failed start leaves the old walk as it was
    // and returns to it.
    if (!BeginWalk(records)) {
        m_bReWalk = 0;
        m_nStep = 2;
        PieceGrab(false);
        return;
    }
    // Record 0 is left out: the walking piece keeps the sense BeginWalk gave it.
    for (std::size_t k = 1; k < records.size(); ++k) records[k].m_bForward = forward;
    m_Chain = m_ChainList = records;
    m_bReWalk = 0;
    m_nStep = 2;
    m_nCornerSide = 0;
    RelinkDialog();
    ShowWalkState();
    m_nPrevDistance = m_nWalkDistance = 0;
    SetWalkDistance(0);
}

// Everything to be restored is read before Reset, which clears the saved placements, the saved
// view and the flip state.
void CTSewUpPttn::Finish() {
    // Without the dialog the pieces stay where the walk left them.
    if (m_pDlg && m_pDlg->m_bReturnToStart && HasWalk()) {
        // Flipping back needs all pieces of the walk, so it is skipped if one is gone; the
        // placements below are restored piece by piece for those that remain.
        if (PiecesStillExist()) FlipBack();
        GetStyle()->SetViewport(m_SavedView);
        // A piece another command deleted meanwhile has nothing to go back to.
        const CGStyle* style = GetStyle();
        for (const CSavedPlacement& s : m_Saved)
            if (style->GetPatternListIndex(s.m_pPiece) >= 0)
                s.m_pPiece->SetPlacement(s.m_bShown, s.m_ptOffset, s.m_ptCentre, s.m_dAngle);
    }
    Reset();
    PieceGrab(true);
    OnMouseMove(0, m_ptLastMouse);
}

// Only the state of the tool steps back here. The first two steps begin anew, while a new start or
// a line edit falls back to the walk.
int CTSewUpPttn::UndoStep() {
    if (CTKSTool* helper = GetHelper()) {
        helper->UndoStep();
        // The step may have ended the hand-over.
        OnMouseMove(0, m_ptLastMouse);
        return 1;
    }
    if (m_nStep <= 1) {
        Reset();
    } else {
        m_bReWalk = 0;
        m_nStep = 2;
    }
    OnMouseMove(0, m_ptLastMouse);
    return 1;
}

// The branches exclude one another: a helper draws alone, then come the box, the line edit, and
// last the hover marks with the walk.
void CTSewUpPttn::Draw(CDC* dc) {
    if (CTKSTool* helper = GetHelper()) {
        helper->Draw(dc);
        return;
    }
    // A walked piece another command deleted: nothing of the walk is drawn
    // until the next mouse move ends it.
    if (!m_Chain.empty() && !PiecesStillExist()) return;
    if (m_nStep == 0 && m_bBoxPick) {
        // A press that has moved by 4 or less and caught nothing shows no frame, so a plain click
        // does not flash a tiny box.
        if (PointDistance(m_ptBoxStart, m_ptBoxEnd) > 4 || !m_BoxElements.empty())
            DrawBoxOutline(dc, ToolLineWidth(), g_MarkColor1);
        // The drafting lines the box has caught so far.
        for (CGDPPrimitive* line : m_BoxElements) HighlightDraftElement(dc, line);
        return;
    }
    if ((m_nStep == 4 || m_nStep == 5) && EditedLine()) {
        CGPattern* piece = m_pEditedCurve->GetPattern();
        const int base = GetStyle()->GetBaseSizeIndex();
        EditedLine()->DrawPlacedWithNodes(base, dc, piece->GetPlacement(), g_MarkColor1, GetStyle()->GetViewport());
        // A cross marks the dragged node or the spot where a click would insert one; a dot marks a
        // node that a click would take up.
        if (m_nStep == 5 && m_pEditedNode && m_pEditedNode->m_pPoint) {
            const CPoint at = m_pEditedNode->m_pPoint->GetPos(base);
            DrawXMark(piece, dc, at.x, at.y, g_MarkColor1, 5);
        } else if (m_bOnLine) {
            DrawXMark(piece, dc, m_ptOnLine.x, m_ptOnLine.y, g_MarkColor1, 5);
        } else if (m_pLineNode && m_pLineNode->m_pPoint) {
            const CPoint at = m_pLineNode->m_pPoint->GetPos(base);
            DrawDotMark(piece, dc, at.x, at.y, g_MarkColor1, 3);
        }
        DrawCursorTexts(dc);
        return;
    }
    if (m_bHoverFound)
        DrawWalkPointMark(dc, m_Hover, false);
    else if (m_bOverDraft)
        DrawDraftHover(dc);
    else if (m_pOverCurve)
        HighlightPrimitive(dc, m_pOverCurve, m_nWalkSize, false);
    else if (m_bOverSeam)
        DrawXMark(m_SeamPick.m_pPiece, dc, m_SeamPick.m_pt.x, m_SeamPick.m_pt.y, g_MarkColor1, 5);
    else if (m_nStep != 2 && m_PickState.m_Pick.m_nKind == PICK_FREE)
        DrawWithoutCursorTexts(dc);
    // The start mark is left out while the cursor hovers over a walk point of the same piece, as
    // that piece cannot be the second pick.
    if ((m_nStep == 1 || m_nStep == 3) && m_Start.m_pPiece && (m_Start.m_pPoint || m_Start.m_pNotch) &&
        !(m_bHoverFound && m_Hover.m_pPiece == m_Start.m_pPiece)) {
        DrawWalkPointMark(dc, m_Start, true);
        // A rubber band from the start to the cursor, or to the other piece's point under it.
        CPointList band;
        // The two ends can lie on pieces with different placements, so both are brought into the
        // work area before the band is drawn.
        band.AddTail(PatternToWorkPoint(m_Start.m_pPiece, m_Start.m_pt.x, m_Start.m_pt.y));
        if (m_bHoverFound) band.AddTail(PatternToWorkPoint(m_Hover.m_pPiece, m_Hover.m_pt.x, m_Hover.m_pt.y));
        else if (const CGStyle* style = GetStyle()) band.AddTail(style->ScreenToModel(m_ptLastMouse));
        DrawPointList(nullptr, dc, band, 0, ToolLineWidth(), g_MarkColor1);
    }
    if ((m_nStep == 2 || m_nStep == 3) && HasWalk()) {
        const CWalkSeam& w = m_Chain.front();
        // Equal points give no direction, and the length of 0 would be divided by below.
        if (!SamePoint(w.m_ptCurrent, w.m_ptAhead)) {
            // The walking normal: across the walking seam at the walk point.
            const double half = g_PointMarkSize2 * GetStyle()->GetViewScale();
            const double dx = w.m_ptAhead.x - w.m_ptCurrent.x, dy = w.m_ptAhead.y - w.m_ptCurrent.y;
            const double len = std::hypot(dx, dy);
            CPointList normal;
            // The direction is turned by a right angle and cut to the half length. With an ahead
            // point 30 and 40 away, the length is 50; for a half length of 10 the ends lie at -8,
            // 6 and at 8, -6 from the walk point.
            normal.AddTail(CPoint(RoundClamp(w.m_ptCurrent.x - dy / len * half), RoundClamp(w.m_ptCurrent.y + dx / len * half)));
            normal.AddTail(CPoint(RoundClamp(w.m_ptCurrent.x + dy / len * half), RoundClamp(w.m_ptCurrent.y - dx / len * half)));
            DrawPointList(w.m_pPiece, dc, normal, 0, ToolLineWidth(), g_MarkColor1);
        }
        // Where the offsets of the dialog put the notches.
        if (m_pDlg && m_pDlg->m_nWalkingOffset != 0 && !SamePoint(w.m_ptCurrent, m_pDlg->m_ptWalkingMarker))
            DrawDotMark(w.m_pPiece, dc, m_pDlg->m_ptWalkingMarker.x, m_pDlg->m_ptWalkingMarker.y, g_MarkColor2, 3);
        // The offset may carry this marker past a junction onto another piece of the chain, so the
        // piece is looked up by the point; without one, nothing is drawn.
        if (m_pDlg && m_pDlg->m_nFixedOffset != 0 && !SamePoint(m_Chain.back().m_ptCurrent, m_pDlg->m_ptFixedMarker))
            if (CGPattern* piece = FindChainPiece(m_pDlg->m_ptFixedMarker))
                DrawDotMark(piece, dc, m_pDlg->m_ptFixedMarker.x, m_pDlg->m_ptFixedMarker.y, g_MarkColor3, 3);
    }
    DrawCursorTexts(dc);
}
