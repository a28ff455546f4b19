// The walk-and-compare tool's placing of the walking piece: aligned, flipped, stepped with the fixed chain, animated.
#include "tools/matching/SewUpPttn.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "model/edit/PieceMirror.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "tools/matching/SewUpParts.h"

#include <cstdlib>

using namespace sewup;

// ---------------------------------------------------------------- piece and work area

CPoint CTSewUpPttn::PieceToWorkArea(const CGPattern* piece, CPoint p) {
    // Without a piece the point passes through unchanged, as it does in the inverse below.
    return piece ? piece->GetPlacement().Apply(p) : p;
}

CPoint CTSewUpPttn::WorkAreaToPiece(const CGPattern* piece, CPoint p) {
    return piece ? piece->GetPlacement().Invert(p) : p;
}

// Lays a on c and turns the walking piece so that the direction from a to b matches that from c to
// d. The first pair is in the walking piece's coordinates, the second in the fixed piece's; only
// the walking piece moves.
void CTSewUpPttn::AlignWalkingPiece(CWalkSeam& walking, CWalkSeam& fixed, CPoint a, CPoint b, CPoint c, CPoint d) {
    // Two equal points give no direction to turn to; the placement and both records then stay as
    // they were.
    if (SamePoint(a, b) || SamePoint(c, d) || !walking.m_pPiece) return;
    // Only the fixed pair is carried to the work area. With a at (100,50) and cw at (400,250), the
    // offset below is (-300,-200).
    const CPoint cw = PieceToWorkArea(fixed.m_pPiece, c), dw = PieceToWorkArea(fixed.m_pPiece, d);
    const double angle = LineAngleDiff(a, b, cw, dw);
    // Turned about a itself, a stays put: the offset that shows it at cw is a - cw.
    walking.m_pPiece->SetPlacement(1, CPoint(a.x - cw.x, a.y - cw.y), a, angle);
    walking.m_ptCurrent = a;
    walking.m_ptAhead = b;
    fixed.m_ptCurrent = c;
    fixed.m_ptAhead = d;
}

void CTSewUpPttn::SavePlacements() {
    // Cleared first, so a second call replaces the saved set; every piece of the style is
    // recorded, not just those in the walk.
    m_Saved.clear();
    CGStyle* style = GetStyle();
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CSavedPlacement s;
        s.m_pPiece = style->GetNextPattern(pos);
        s.m_pPiece->GetPlacement(&s.m_bShown, &s.m_ptOffset, &s.m_ptCentre, &s.m_dAngle);
        m_Saved.push_back(s);
    }
    m_SavedView = style->GetViewport();
}

void CTSewUpPttn::FlipWalkingPiece() {
    if (!HasWalk()) return;
    CWalkSeam& w = m_Chain.front();
    if (SamePoint(w.m_ptCurrent, w.m_ptAhead)) return;
    m_nCornerSide = 0;
    // The axis is taken only when going from unflipped to flipped. The next flip and FlipBack
    // mirror about the same line, which brings the piece back to its first shape.
    if (!m_bFlipped) {
        m_ptFlipStart = w.m_ptCurrent;
        m_ptFlipEnd = w.m_ptAhead;
    }
    if (!SamePoint(m_ptFlipStart, m_ptFlipEnd)) {
        CPieceMirror().MirrorPattern(w.m_pPiece, m_ptFlipStart, m_ptFlipEnd);
        m_bFlipped = !m_bFlipped;
        // The point is copied for the input because the result is written over the same variable.
        for (CPoint* p : {&w.m_ptStart, &w.m_ptCurrent, &w.m_ptAhead}) MirrorPoint2P(CPoint(*p), m_ptFlipStart, m_ptFlipEnd, *p);
        // The mirror turned the curve's order round: the walk keeps its way by the other sense.
        w.m_bForward = !w.m_bForward;
        // The segments and corners still describe the shape before mirroring, so they are read
        // again from the mirrored curve. The corners must be known before the segments can be
        // split at them.
        auto* curve = dynamic_cast<CGPCurve*>(w.m_pCurve);
        CKindPointList outline;
        curve->GetTypedPoints(m_nWalkSize, &outline);
        BuildSeamSegments(outline, w.m_Segments);
        GetCornerPoints(m_nWalkSize, curve, w.m_Corners);
        SplitAtCorners(w.m_Segments, w.m_Corners);
        // m_ChainList holds its own copies of the records and would otherwise keep the old
        // segments and sense.
        m_ChainList = m_Chain;
    }
    // Mirroring changed the piece's own points, so the placement is worked out again for the same
    // distance.
    SetWalkDistance(m_nWalkDistance);
    if (m_pDlg) m_pDlg->m_bFlip = m_bFlipped;
    OnMouseMove(0, m_ptLastMouse);
}

// Mirrors the piece only: the walking record's points, segments and sense are not turned back
// here, as they are in FlipWalkingPiece.
void CTSewUpPttn::FlipBack() {
    if (!m_bFlipped || !HasWalk() || SamePoint(m_ptFlipStart, m_ptFlipEnd)) return;
    CPieceMirror().MirrorPattern(m_Chain.front().m_pPiece, m_ptFlipStart, m_ptFlipEnd);
    m_bFlipped = 0;
}

// ---------------------------------------------------------------- at a walked distance

int CTSewUpPttn::SetWalkDistance(int distance) {
    if (!HasWalk()) return 0;
    // Frames still queued would move the piece away again at the next tick; with both lists empty
    // the timer stops itself.
    m_WalkingFrames.RemoveAll();
    m_FixedFrames.RemoveAll();
    CWalkSeam& w = m_Chain.front();
    CWalkSeam& f = m_Chain.back();
    CPoint a, b, c, d;
    int sa = -1, sc = -1;
    // Both pairs are worked out before anything moves, so a failure on either seam leaves the
    // placement and the records alone.
    if (!PointAtSeamDistance(m_nUnitsPerMM, w, distance, a, sa) || !AheadPoint(w, a, sa, 1, b)) return 0;
    if (!PointAtSeamDistance(m_nUnitsPerMM, f, FixedChainDistance(distance), c, sc) || !AheadPoint(f, c, sc, 1, d))
        return 0;
    AlignWalkingPiece(w, f, a, b, c, d);
    return 1;
}

// Takes the first control point nearer than the tolerance, not the nearest one, and changes point
// only when it returns 1. A null curve, as from a failed cast, simply gives 0.
int CTSewUpPttn::SnapToCtrlPoint(int size, CGPCurve* curve, CPoint& point, double tolerance) {
    if (!curve || size < 0) return 0;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        const CGDPPoint* p = curve->GetNextCtrlPoint(pos)->m_pPoint;
        // A point without a position for this size cannot be compared.
        if (!p || size >= p->GetPosCount()) continue;
        double d = 0.0;
        PointDistanceEx(p->GetPos(size), point, d);
        if (d < tolerance) {
            point = p->GetPos(size);
            return 1;
        }
    }
    return 0;
}

int CTSewUpPttn::PlaceSeamAt(CWalkSeam& record, int distance) {
    CPoint p, ahead;
    int segment = -1;
    if (!PointAtSeamDistance(m_nUnitsPerMM, record, distance, p, segment)) return 0;
    AheadPoint(record, p, segment, 1, ahead);
    // The measured position is stored first and stands if no control point is near, or if the
    // snapped point gives no direction.
    record.m_ptCurrent = p;
    record.m_ptAhead = ahead;
    // The tolerance is a tenth of a millimetre: at 100 units per millimetre, less than 10 units.
    if (SnapToCtrlPoint(m_nWalkSize, dynamic_cast<CGPCurve*>(record.m_pCurve), p, m_nUnitsPerMM * 0.1)) {
        // Snapping may carry the point over a joint, so its segment is looked up again.
        const int i = FindSegment(m_nUnitsPerMM, p, record.m_Segments);
        if (i >= 0 && AheadPoint(record, p, i, 1, ahead)) {
            record.m_ptCurrent = p;
            record.m_ptAhead = ahead;
        }
    }
    // Equal points mean that no direction was found and the piece cannot be aligned here.
    return !SamePoint(record.m_ptCurrent, record.m_ptAhead);
}

// Finds the fixed record the walked distance falls on and sets its contact pair. Reaching a
// control point on the last record may extend the chain; falling short of the last record shortens
// it.
void CTSewUpPttn::UpdateFixedChain() {
    if (!HasWalk()) return;
    const std::size_t n = m_Chain.size();
    std::size_t k = 1;
    long long d = std::abs(static_cast<long long>(m_nWalkDistance));
    while (n > 2 && k < n - 1 && m_Chain[k].m_nStretchLength < d) d -= m_Chain[k++].m_nStretchLength;
    CWalkSeam& r = m_Chain[k];
    CPoint p, ahead;
    int segment = -1;
    if (!PointAtSeamDistance(m_nUnitsPerMM, r, static_cast<int>(d), p, segment)) return;
    AheadPoint(r, p, segment, 1, ahead);
    r.m_ptCurrent = p;
    r.m_ptAhead = ahead;
    const bool last = k + 1 == n;
    if (SnapToCtrlPoint(m_nWalkSize, dynamic_cast<CGPCurve*>(r.m_pCurve), p, m_nUnitsPerMM * 0.1)) {
        const int i = FindSegment(m_nUnitsPerMM, p, r.m_Segments);
        if (i >= 0 && AheadPoint(r, p, i, 1, ahead)) {
            r.m_ptCurrent = p;
            r.m_ptAhead = ahead;
        }
        if (last) {
            // Only the last record can be extended, and only from a control point.
            if (ExtendChainAt(m_nWalkSize, m_Chain, DesignPointAt(m_nWalkSize, r.m_pCurve, p), m_nUnitsPerMM * 0.1))
                WaitAtJunction();
            return;
        }
    }
    // The walk has come back onto an earlier piece, so the later records go and this one becomes
    // the last. With stretches of 300 and 200 and a distance of 250, only the walking record and
    // record 1 remain.
    if (!last) m_Chain.resize(k + 1);
}

// Changes which stretch the pieces are aligned by while the contact stays at the corner. The chain
// must not be empty.
void CTSewUpPttn::ToggleCornerSide() {
    CWalkSeam& w = m_Chain.front();
    CWalkSeam& f = m_Chain.back();
    const bool wCorner = Holds(w.m_Corners, w.m_ptCurrent), fCorner = Holds(f.m_Corners, f.m_ptCurrent);
    if (!wCorner && !fCorner) return;
    const int u = m_nUnitsPerMM;
    // Side 0 -> 1: a record at a corner takes the stretch ahead; side 1 -> 0:
    // both take the stretch they arrived by again.
    const int follow = m_nCornerSide == 0 ? 0 : 1;
    auto aheadOf = [&](const CWalkSeam& r, bool atCorner) {
        CPoint ahead = r.m_ptAhead;
        // When no point ahead is found, AheadPoint hands back the contact itself, which the
        // SamePoint tests below turn away.
        if (follow == 1 || atCorner) AheadPoint(r, r.m_ptCurrent, FindSegment(u, r.m_ptCurrent, r.m_Segments), follow, ahead);
        return ahead;
    };
    const CPoint wa = aheadOf(w, wCorner);
    if (SamePoint(wa, w.m_ptCurrent)) return;
    CPoint fa = f.m_ptAhead;
    // At a junction with a piece waiting beyond it, the stretch ahead is that
    // piece's first one, carried into this piece's coordinates.
    const bool waiting = follow == 0 && m_ChainList.size() == m_Chain.size() + 1 &&
                         SamePoint(f.m_ptCurrent, f.m_ptEnd) && !SamePoint(f.m_ptEnd, CPoint(0, 0));
    bool carried = false;
    if (waiting) {
        const CWalkSeam& next = m_ChainList.back();
        CPoint ahead;
        // The 1 has no effect here: at m_ptStart with corner side 0, AheadPoint takes the stretch
        // ahead.
        if (AheadPoint(next, next.m_ptStart, FindSegment(u, next.m_ptStart, next.m_Segments), 1, ahead)) {
            // Passes through the work area because AlignWalkingPiece reads the point in the
            // coordinates of f's piece.
            fa = WorkAreaToPiece(f.m_pPiece, PieceToWorkArea(next.m_pPiece, ahead));
            carried = !SamePoint(fa, f.m_ptCurrent);
        }
    }
    if (!carried) fa = aheadOf(f, fCorner);
    if (SamePoint(fa, f.m_ptCurrent)) return;
    AlignWalkingPiece(w, f, w.m_ptCurrent, wa, f.m_ptCurrent, fa);
    // Changed only after both points are found, since AheadPoint reads the side while finding
    // them.
    m_nCornerSide = 1 - m_nCornerSide;
    Redraw();
}

// ---------------------------------------------------------------- the animation of a step

void CTSewUpPttn::ApplyCurrentWalk() {
    CWalkSeam& w = m_Chain.front();
    CWalkSeam& f = m_Chain.back();
    AlignWalkingPiece(w, f, w.m_ptCurrent, w.m_ptAhead, f.m_ptCurrent, f.m_ptAhead);
    m_nPrevDistance = m_nWalkDistance;
    if (m_pDlg) m_pDlg->ShowWalkLength(m_nWalkDistance);
    Redraw();
}

// Fills frames with pairs of contact and ahead point, the form the timer takes them off in.
void CTSewUpPttn::QueueFrames(const CWalkSeam& record, int from, int to, CPointList& frames) const {
    frames.RemoveAll();
    const long long a = std::abs(static_cast<long long>(from)), b = std::abs(static_cast<long long>(to));
    std::vector<long long> at;
    if (a == b) {
        at.push_back(b);
    } else {
        // The whole-number division drops the remainder, so the end is added separately: with 10
        // steps, 0 to 105 gives 0, 10, up to 90, then 105.
        for (int k = 0; k < kSewUpAnimationSteps; ++k) at.push_back(a + k * ((b - a) / kSewUpAnimationSteps));
        at.push_back(b);
    }
    for (long long d : at) {
        CPoint p, ahead;
        int segment = -1;
        if (!PointAtSeamDistance(m_nUnitsPerMM, record, static_cast<int>(d), p, segment) ||
            !AheadPoint(record, p, segment, 1, ahead))
            continue;
        // A position that cannot be measured is left out with both its points, so the list keeps
        // to whole pairs.
        frames.AddTail(p);
        frames.AddTail(ahead);
    }
}

void CTSewUpPttn::StopAnimation() {
    m_WalkingFrames.RemoveAll();
    m_FixedFrames.RemoveAll();
    // The timer serves whichever tool g_SewUpTool names, so another tool's timer is left running.
    if (g_ToolHost && g_SewUpTool == this) g_ToolHost->KillToolTimer(kSewUpTimerId);
}

void CTSewUpPttn::AnimateWalk() {
    if (!HasWalk() || !m_pDlg) return;
    CWalkSeam& w = m_Chain.front();
    CWalkSeam& f = m_Chain.back();
    if (SamePoint(w.m_ptCurrent, w.m_ptAhead) || SamePoint(f.m_ptCurrent, f.m_ptAhead)) return;
    // Without a view to run the frames the step is shown at once.
    if (m_nPrevDistance == m_nWalkDistance || !g_ToolHost) {
        ApplyCurrentWalk();
        return;
    }
    QueueFrames(w, m_nPrevDistance, m_nWalkDistance, m_WalkingFrames);
    // The fixed frames are measured on the last record, so both distances are first reduced to its
    // share.
    QueueFrames(f, FixedChainDistance(m_nPrevDistance), FixedChainDistance(m_nWalkDistance), m_FixedFrames);
    // The computed end is replaced by the records' own points, and the start
    // is where the piece already lies.
    for (int pass = 0; pass < 2; ++pass) {
        // Stops before either list would lose its last pair. With 10 steps, 11 pairs shrink to 9
        // and the records' own pair makes 10.
        if (m_WalkingFrames.GetCount() <= 2 || m_FixedFrames.GetCount() <= 2) break;
        for (CPointList* frames : {&m_WalkingFrames, &m_FixedFrames}) {
            if (pass == 0) frames->RemoveTail(), frames->RemoveTail();
            else frames->RemoveHead(), frames->RemoveHead();
        }
    }
    // The timer writes each pair it shows into the records, so the last pair must be their own
    // points; a computed one would undo a snap to a control point.
    m_WalkingFrames.AddTail(w.m_ptCurrent);
    m_WalkingFrames.AddTail(w.m_ptAhead);
    m_FixedFrames.AddTail(f.m_ptCurrent);
    m_FixedFrames.AddTail(f.m_ptAhead);
    m_pDlg->ShowWalkLength(m_nWalkDistance);
    g_ToolHost->StartToolTimer(kSewUpTimerId, kSewUpFrameMs, &CTSewUpPttn::SewUpTimerProc);
    // Set when the animation starts, not when it ends, and after QueueFrames has used the old
    // value.
    m_nPrevDistance = m_nWalkDistance;
}

void CTSewUpPttn::SewUpTimerProc(UINT id) {
    CTSewUpPttn* tool = g_SewUpTool;
    auto kill = [id] {
        if (g_ToolHost) g_ToolHost->KillToolTimer(id);
    };
    // The callback has no tool argument, so the tool and its pieces are checked anew at every
    // tick.
    if (!tool || id != kSewUpTimerId || !tool->HasWalk() || !tool->PiecesStillExist()) return kill();
    CPointList& wf = tool->m_WalkingFrames;
    CPointList& ff = tool->m_FixedFrames;
    // Also the normal end: the tick after the last pair finds empty lists and stops the timer.
    // Lists of unequal length no longer match pair for pair and are dropped.
    if (wf.GetCount() < 2 || wf.GetCount() % 2 || wf.GetCount() != ff.GetCount()) {
        wf.RemoveAll();
        ff.RemoveAll();
        return kill();
    }
    if (g_SewUpTimerBusy) {
        // Still painting the last frame: this one is skipped to keep the pace.
        if (wf.GetCount() > 2 && ff.GetCount() > 2)
            for (CPointList* frames : {&wf, &ff}) frames->RemoveHead(), frames->RemoveHead();
        return;
    }
    // Held until the redraw is done, so a tick arriving meanwhile drops one pair from each list
    // but keeps the last, and the final position is still shown.
    g_SewUpTimerBusy = 1;
    const CPoint a = wf.RemoveHead(), b = wf.RemoveHead();
    const CPoint c = ff.RemoveHead(), d = ff.RemoveHead();
    tool->AlignWalkingPiece(tool->m_Chain.front(), tool->m_Chain.back(), a, b, c, d);
    Redraw();
    g_SewUpTimerBusy = 0;
}

// countBefore is the chain's size before the step. If it changed, the last record is another one
// and the previous distance cannot be animated along it, so the step is shown at once.
void CTSewUpPttn::FinishWalkStep(std::size_t countBefore) {
    if (m_Chain.size() == countBefore) AnimateWalk();
    else ApplyCurrentWalk();
}
