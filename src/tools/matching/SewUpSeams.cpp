// The walk-and-compare tool's seam records: stretches, the records a walk begins with, chains of them, notch pairs.
#include "tools/matching/SewUpPttn.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/matching/SewUpParts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>

using namespace sewup;

namespace {

// The position is kept before GetNext moves on, so the result names the matching node itself and
// can go straight to RemoveAt. Null when the point is not in the list.
POSITION FindPoint(const CPointList& list, CPoint p) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (SamePoint(list.GetNext(pos), p)) return at;
    }
    return nullptr;
}

// The notches on the piece's seams, in its list order.
template <class F>
void ForEachNotch(CGPattern* piece, F f) {
    // The callback steers the loop: returning true stops at that notch, returning false goes on to
    // the next. Primitives that are not notches, or not of kind PK_NOTCH, are passed over.
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        auto* notch = dynamic_cast<CGNotchBase*>(piece->GetNextPrimitive(pos));
        if (notch && notch->GetKind() == PK_NOTCH && f(notch)) return;
    }
}

double ExactGap(CPoint a, CPoint b) {
    double d = 0.0;
    PointDistanceEx(a, b, d);
    return d;
}

}  // namespace

// ---------------------------------------------------------------- stretches

void CTSewUpPttn::BuildSeamSegments(const CKindPointList& outline, std::vector<CPointList>& segments) {
    // A border A(0) B(1) C(0) D(2) E(0) gives the stretches A-B and D-E-A: C lies within the
    // opening and is muted, and A is repeated at the end to close the outline. The first and last
    // stretch are not joined, so the outline's first point is also a break. Fewer than two points
    // give no stretches.
    segments.clear();
    if (outline.GetCount() < 2) return;
    CKindPointList points(outline);
    const CKindPoint first = points.GetHead();
    const CKindPoint last = points.GetTail();
    // Only an outline that begins with an ordinary point is closed here; one that begins at a dart
    // opening point is taken as it stands.
    if (first.kind == 0 && (first.x != last.x || first.y != last.y)) points.AddTail(first);
    segments.emplace_back();
    bool skipping = false;
    for (POSITION pos = points.GetHeadPosition(); pos;) {
        const CKindPoint& k = points.GetNext(pos);
        const CPoint p(k.x, k.y);
        if (k.kind == 0) {
            if (!skipping) segments.back().AddTail(p);
        } else if (k.kind == 1) {
            skipping = true;
            // The opening's first point still belongs to the stretch it ends. When the stretch is
            // empty, as with an outline that begins here, there is nothing to end and the point is
            // left out.
            if (!segments.back().IsEmpty()) segments.back().AddTail(p);
        } else if (k.kind == 2) {
            skipping = false;
            segments.emplace_back();
            segments.back().AddTail(p);
        }
    }
    // Duplicates go first, so that a stretch whose points all coincide shrinks to one point and is
    // dropped by the next line. Later code can then count on two points or more in each stretch.
    for (CPointList& s : segments) RemoveDuplicatePointsOpen(s);
    std::erase_if(segments, [](const CPointList& s) { return s.GetCount() < 2; });
}

// A position outside the control point's size range is skipped, so a curve without positions in
// this size gives an empty list.
void CTSewUpPttn::GetCornerPoints(int size, CGPCurve* curve, CPointList& corners) {
    corners.RemoveAll();
    if (!curve) return;
    auto posOf = [size](const CGPCtrlPoint* cp, CPoint& p) {
        if (!cp->m_pPoint || size < 0 || size >= cp->m_pPoint->GetPosCount()) return false;
        p = cp->m_pPoint->GetPos(size);
        return true;
    };
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
        CPoint p;
        if (!(cp->m_nType & (CPT_STRAIGHT | CPT_CORNER)) || !posOf(cp, p)) continue;
        if (!Holds(corners, p)) corners.AddTail(p);
    }
    // A second pass, because an opening point can share its position with a corner collected from
    // another control point. Removing while collecting would depend on the order of the control
    // points. One removal is enough, since each position was added once.
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
        CPoint p;
        if (!(cp->m_nType & (CPT_OPENING_FIRST | CPT_OPENING_SECOND)) || !posOf(cp, p)) continue;
        if (POSITION at = FindPoint(corners, p)) corners.RemoveAt(at);
    }
}

// Corners are matched to the vertices by exact coordinates; one that is no vertex of a stretch
// splits nothing. The stretches keep their order, and the corner goes into both parts: P0 P1 P2 P3
// with a corner at P2 becomes P0 P1 P2 and P2 P3, so the total length stays the same.
void CTSewUpPttn::SplitAtCorners(std::vector<CPointList>& segments, const CPointList& corners) {
    std::set<std::pair<int, int>> at;
    for (POSITION c = corners.GetHeadPosition(); c;) {
        const CPoint p = corners.GetNext(c);
        at.emplace(p.x, p.y);
    }
    // One pass: a corner inside a stretch ends it and begins the next.
    std::vector<CPointList> out;
    for (const CPointList& seg : segments) {
        const int n = seg.GetCount();
        CPointList part;
        int index = 0;
        for (POSITION pos = seg.GetHeadPosition(); pos; ++index) {
            const CPoint p = seg.GetNext(pos);
            part.AddTail(p);
            // A corner at either end of a stretch is already a break. Splitting there would leave
            // a part of a single point.
            if (index > 0 && index < n - 1 && at.count({p.x, p.y})) {
                out.push_back(part);
                part.RemoveAll();
                part.AddTail(p);
            }
        }
        out.push_back(part);
    }
    segments = std::move(out);
}

// Vertices are tried on all stretches before any line is, so a point that is a vertex of a later
// stretch is not claimed by an earlier one it merely lies on. At a corner shared by two stretches
// the earlier index is returned; -1 means no stretch holds the point.
int CTSewUpPttn::FindSegment(int scale, CPoint p, const std::vector<CPointList>& segments) {
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (segments[i].GetCount() >= 2 && Holds(segments[i], p)) return static_cast<int>(i);
    CPointList part;
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (segments[i].GetCount() >= 2 && PolylineStartToPoint(scale, segments[i], p.x, p.y, part))
            return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- the records of a walk

int CTSewUpPttn::BuildRecord(const CWalkPoint& pick, CWalkSeam& record) const {
    // The record is filled before the last test, so on a result of 0 it may hold a piece and
    // stretches and must not be used. The segments are in the pick's size, and every later
    // measurement on the record relies on that.
    record.Clear();
    if (!pick.m_pPiece || !pick.m_pCurve || (!pick.m_pPoint && !pick.m_pNotch)) return 0;
    record.m_pPiece = pick.m_pPiece;
    record.m_pCurve = pick.m_pCurve;
    record.m_ptStart = pick.m_pt;
    CKindPointList outline;
    pick.m_pCurve->GetTypedPoints(pick.m_nSize, &outline);
    BuildSeamSegments(outline, record.m_Segments);
    GetCornerPoints(pick.m_nSize, pick.m_pCurve, record.m_Corners);
    SplitAtCorners(record.m_Segments, record.m_Corners);
    record.m_ptCurrent = record.m_ptAhead = record.m_ptStart;
    // The start has to lie on a stretch, because the walk's distances are counted from it.
    return !record.m_Segments.empty() && FindSegment(m_nUnitsPerMM, record.m_ptStart, record.m_Segments) >= 0;
}

// Looks 1 mm to both sides of each start, with the walking piece shifted so that the starts
// coincide, and pairs the neighbours that lie closer together. Without overlap the two seams run
// in opposite orders, with overlap in the same order.
void CTSewUpPttn::DecideDirections(const std::vector<CWalkSeam>& records, int& walkingForward,
                                   int& fixedForward) const {
    walkingForward = 0;
    fixedForward = 1;
    const CWalkSeam& w = records[0];
    const CWalkSeam& f = records[1];
    const int u = m_nUnitsPerMM;
    CPoint wf, wb, ff, fb;
    PointBeside(u, w.m_ptStart, w.m_Segments, 1, u, wf);
    PointBeside(u, w.m_ptStart, w.m_Segments, 0, u, wb);
    PointBeside(u, f.m_ptStart, f.m_Segments, 1, u, ff);
    PointBeside(u, f.m_ptStart, f.m_Segments, 0, u, fb);
    const CPoint ws = PieceToWorkArea(w.m_pPiece, w.m_ptStart), fs = PieceToWorkArea(f.m_pPiece, f.m_ptStart);
    // The shift exists only in this calculation; the walking piece's placement is not touched.
    const CSize shift(fs.x - ws.x, fs.y - ws.y);
    auto walkingAt = [&](CPoint p) {
        const CPoint q = PieceToWorkArea(w.m_pPiece, p);
        return CPoint(q.x + shift.cx, q.y + shift.cy);
    };
    wf = walkingAt(wf);
    wb = walkingAt(wb);
    ff = PieceToWorkArea(f.m_pPiece, ff);
    fb = PieceToWorkArea(f.m_pPiece, fb);
    auto dist = [](CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); };
    if (m_nOverlapMode == 0) {
        // If the walking backward and fixed forward neighbours are 20 units apart and the other
        // pair 0, the other pair wins: walking forward, fixed backward. A tie gives the same
        // result.
        if (dist(wb, ff) >= dist(wf, fb)) {
            walkingForward = 1;
            fixedForward = 0;
        }
    } else {
        const int both = dist(wb, fb) >= dist(wf, ff) ? 1 : 0;
        walkingForward = fixedForward = both;
    }
}

// Record 0 is the walking piece, from the start pick, and record 1 the fixed one, from the point
// under the cursor; the chain code relies on this order. A piece cannot be walked against itself.
// On failure the list stays empty.
int CTSewUpPttn::BeginWalk(std::vector<CWalkSeam>& records) const {
    records.clear();
    CWalkSeam walking, fixed;
    if (!BuildRecord(m_Start, walking) || !BuildRecord(m_Hover, fixed) || walking.m_pPiece == fixed.m_pPiece) return 0;
    records = {walking, fixed};
    // The results are written into the very records being read. That works because
    // DecideDirections never reads the direction flags; it passes the sense to PointBeside
    // explicitly.
    DecideDirections(records, records[0].m_bForward, records[1].m_bForward);
    return 1;
}

int CTSewUpPttn::PiecesStillExist() const {
    if (m_Chain.empty()) return 0;
    const CGStyle* style = GetStyle();
    // Both lists are checked, since the chain list can hold pieces that the active chain does not.
    // Without a style every piece counts as gone.
    for (const auto* list : {&m_Chain, &m_ChainList})
        for (const CWalkSeam& r : *list)
            if (!style || style->GetPatternListIndex(r.m_pPiece) < 0) return 0;
    return 1;
}

// Only the lengths are compared: two lists of equal length are left alone even when their records
// differ.
void CTSewUpPttn::SyncChains() {
    if (m_ChainList.size() < m_Chain.size()) m_ChainList = m_Chain;
    else if (m_ChainList.size() > m_Chain.size()) m_Chain = m_ChainList;
}

// ---------------------------------------------------------------- chains of fixed pieces

CGDPPoint* CTSewUpPttn::DesignPointAt(int size, CGPPrimitive* primitive, CPoint p) {
    // The match is exact. A primitive that is not a curve, a negative size, or a control point
    // without a position in this size gives no match.
    auto* curve = dynamic_cast<CGPCurve*>(primitive);
    if (!curve || size < 0) return nullptr;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        CGDPPoint* point = curve->GetNextCtrlPoint(pos)->m_pPoint;
        if (point && size < point->GetPosCount() && SamePoint(point->GetPos(size), p)) return point;
    }
    return nullptr;
}

int CTSewUpPttn::MakeSeamAtPoint(int size, CPoint workArea, CGPattern* piece, double tolerance, CWalkSeam& out) const {
    if (size < 0 || !piece || tolerance < 0 || size >= piece->GetSizeListCount()) return 0;
    CGPCurve* border = nullptr;
    // The first border found in the size is the one used; inner borders are not considered for
    // joining.
    for (POSITION ip = piece->GetFirstInSize(size); ip && !border;) {
        CGPPrimitive* primitive = piece->GetNextInSize(size, ip);
        if (primitive->GetKind() == PK_BORDER) border = dynamic_cast<CGPCurve*>(primitive);
    }
    if (!border) return 0;
    // Placements only turn and move: the distance is measured in the piece,
    // and a piece whose bounds are away from the point has no such point.
    const CPoint near = WorkAreaToPiece(piece, workArea);
    const CRect bounds = piece->GetSizeBounds(size);
    // With a tolerance of 3.5 the bounds grow by 5 units, the box test below allows 4.5 on each
    // axis, and only a gap under 3.5 is accepted. The two coarse tests are wider because the point
    // converted into piece coordinates is held in whole units.
    const int margin = static_cast<int>(tolerance) + 2;
    if (near.x < bounds.left - margin || near.x > bounds.right + margin || near.y < bounds.top - margin ||
        near.y > bounds.bottom + margin)
        return 0;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        CGDPPoint* point = border->GetNextCtrlPoint(pos)->m_pPoint;
        if (!point || size >= point->GetPosCount()) continue;
        const CPoint q = point->GetPos(size);
        if (std::abs(q.x - near.x) > tolerance + 1 || std::abs(q.y - near.y) > tolerance + 1) continue;
        double d = 0.0;
        PointDistanceEx(PieceToWorkArea(piece, q), workArea, d);
        // The comparison is strict, so a tolerance of 0 finds nothing, not even a coinciding
        // point.
        if (d >= tolerance) continue;
        const CWalkPoint at{piece, border, point, nullptr, size, point->GetPos(size)};
        // The first control point within the tolerance decides. If no record can be built there,
        // the later points are not tried.
        return BuildRecord(at, out);
    }
    return 0;
}

// The last record ends at its point of the junction; the new one takes its walking sense.
static void JoinAt(std::vector<CWalkSeam>& chain, CPoint end, CWalkSeam next, int scale) {
    // This is a reference into the vector, so everything read from or written to it must come
    // before push_back, which may move the records.
    CWalkSeam& last = chain.back();
    last.m_ptEnd = end;
    last.m_nStretchLength = CTSewUpPttn::SeamDistance(scale, last.m_Segments, last.m_ptStart, end, last.m_bForward);
    next.m_bForward = last.m_bForward;
    chain.push_back(next);
}

// Joins at most one piece per call, the first in style order that fits. The point has to belong to
// the last record's piece, as its position is taken into the work area through that piece's
// placement.
int CTSewUpPttn::ExtendChainAt(int size, std::vector<CWalkSeam>& chain, CGDPPoint* point, double tolerance) {
    if (size < 0 || chain.size() < 2 || !point || tolerance < 0 || size >= point->GetPosCount()) return 0;
    CGPattern* lastPiece = chain.back().m_pPiece;
    if (point->GetOwnerPattern() != lastPiece) return 0;
    const CPoint at = point->GetPos(size);
    const CPoint workArea = PieceToWorkArea(lastPiece, at);
    CGStyle* style = GetStyle();
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        // This covers the walking piece too, as it is the chain's first record. Without the test
        // the last piece would match itself at its own point.
        if (std::any_of(chain.begin(), chain.end(), [piece](const CWalkSeam& r) { return r.m_pPiece == piece; }))
            continue;
        CWalkSeam next;
        if (!MakeSeamAtPoint(size, workArea, piece, tolerance, next)) continue;
        JoinAt(chain, at, next, m_nUnitsPerMM);
        m_ChainList = chain;
        m_Chain = m_ChainList;
        return 1;
    }
    return 0;
}

int CTSewUpPttn::AppendFixedPiece(CGPattern* piece) {
    if (!piece || !HasWalk() || m_nWalkSize < 0) return 0;
    const double tolerance = m_nUnitsPerMM * 0.1;
    // The chain is taken by value, so an attempt that fails leaves both lists as they were. One
    // that succeeds replaces them both, and records the chain list held beyond the tried chain are
    // gone.
    auto tryOn = [&](std::vector<CWalkSeam> chain) {
        auto* curve = dynamic_cast<CGPCurve*>(chain.back().m_pCurve);
        if (!curve) return false;
        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
            CGDPPoint* point = curve->GetNextCtrlPoint(pos)->m_pPoint;
            if (!point || m_nWalkSize >= point->GetPosCount()) continue;
            const CPoint at = point->GetPos(m_nWalkSize);
            CWalkSeam next;
            if (!MakeSeamAtPoint(m_nWalkSize, PieceToWorkArea(chain.back().m_pPiece, at), piece, tolerance, next))
                continue;
            JoinAt(chain, at, next, m_nUnitsPerMM);
            m_ChainList = chain;
            m_Chain = m_ChainList;
            return true;
        }
        return false;
    };
    // The piece the walk stands on is tried first, and the last waiting piece only if that fails
    // and the chain list is the longer one.
    if (tryOn(m_Chain)) return 1;
    return m_ChainList.size() > m_Chain.size() && tryOn(m_ChainList) ? 1 : 0;
}

void CTSewUpPttn::WaitAtJunction() {
    // The piece just joined waits at the end of the list until a click walks on it.
    m_Chain.assign(m_ChainList.begin(), m_ChainList.end() - 1);
    // The walk now stands on the record before the joined one. JoinAt has set its end point, so
    // this may only run after a join.
    CWalkSeam& last = m_Chain.back();
    last.m_ptCurrent = last.m_ptEnd;
    // At a junction on a corner two stretches meet. Following the arrival keeps the direction of
    // the stretch just walked instead of turning into the next one.
    AheadPoint(last, last.m_ptCurrent, FindSegment(m_nUnitsPerMM, last.m_ptCurrent, last.m_Segments), 1,
               last.m_ptAhead);
}

// ---------------------------------------------------------------- notch pairs

CGPCtrlPoint* CTSewUpPttn::CtrlPointAt(CGPPrimitive* primitive, CPoint p) const {
    auto* curve = dynamic_cast<CGPCurve*>(primitive);
    if (!curve || m_nWalkSize < 0) return nullptr;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
        if (cp->m_pPoint && m_nWalkSize < cp->m_pPoint->GetPosCount() && SamePoint(cp->m_pPoint->GetPos(m_nWalkSize), p))
            return cp;
    }
    return nullptr;
}

// The point is both input and result, and is left alone when nothing is near. The first record
// within range is taken, not the nearest.
int CTSewUpPttn::FindNotchPointNear(CGNotchBase* notch, CPoint& point) const {
    if (!notch || m_nWalkSize < 0) return 0;
    CGNotchGeometryList records;
    notch->GetGeometry(m_nWalkSize, &records);
    for (POSITION r = records.GetHeadPosition(); r;) {
        const CPoint base = records.GetNext(r).m_Base;
        if (ExactGap(base, point) < m_nUnitsPerMM * 0.1) {
            point = base;
            return 1;
        }
    }
    return 0;
}

// A control point takes precedence over a notch, so on success exactly one of the two results is
// set. The notch must be less than 6 units from the start.
int CTSewUpPttn::SeamStartReference(const CWalkSeam& record, CGPCtrlPoint*& ctrl, CGNotchBase*& notch) const {
    ctrl = CtrlPointAt(record.m_pCurve, record.m_ptStart);
    notch = nullptr;
    if (ctrl) return 1;
    if (!record.m_pPiece || m_nWalkSize < 0) return 0;
    ForEachNotch(record.m_pPiece, [&](CGNotchBase* n) {
        CGNotchGeometryList records;
        n->GetGeometry(m_nWalkSize, &records);
        for (POSITION r = records.GetHeadPosition(); r;)
            if (ExactGap(records.GetNext(r).m_Base, record.m_ptStart) < 6.0) return (notch = n) != nullptr;
        return false;
    });
    return notch != nullptr;
}

// Tries the references in order: a control point at p itself, the record's start, then the end of
// p's stretch. The sign follows the walking sense: 250 units on is 250 walking forward and -250
// walking backward.
int CTSewUpPttn::NotchPlacementAt(const CWalkSeam& record, CPoint p, CGDPPoint*& reference, int& distance) const {
    reference = nullptr;
    distance = 0;
    const int u = m_nUnitsPerMM;
    if (CGPCtrlPoint* at = CtrlPointAt(record.m_pCurve, p)) {
        reference = at->m_pPoint;
        return 1;
    }
    const int sign = record.m_bForward ? 1 : -1;
    CGPCtrlPoint* ctrl = nullptr;
    CGNotchBase* notch = nullptr;
    if (SeamStartReference(record, ctrl, notch)) {
        CPoint from = record.m_ptStart;
        if (ctrl) {
            reference = ctrl->m_pPoint;
        } else {
            // A new notch hangs on a control point, not on another notch. The start notch
            // therefore lends its own reference point, and the distance is measured from there
            // rather than from the start.
            CNotchPlacement placement;
            notch->GetPlacement(&placement);
            reference = placement.pointA;
            if (!reference || m_nWalkSize >= reference->GetPosCount()) return 0;
            from = reference->GetPos(m_nWalkSize);
        }
        distance = sign * SeamDistance(u, record.m_Segments, from, p, record.m_bForward);
        return 1;
    }
    // From the stretch's own end control point.
    const int i = FindSegment(u, p, record.m_Segments);
    if (i < 0) return 0;
    const CPointList& seg = record.m_Segments[static_cast<std::size_t>(i)];
    CPointList part;
    // On a stretch 400 long, a point 150 from its head is placed at 150 from the head walking
    // forward, and at -250 from the tail walking backward.
    CGPCtrlPoint* end = CtrlPointAt(record.m_pCurve, record.m_bForward ? Head(seg) : Tail(seg));
    if (!end || !(record.m_bForward ? PolylineStartToPoint(u, seg, p.x, p.y, part)
                                    : PolylinePointToEnd(u, seg, p.x, p.y, part)))
        return 0;
    reference = end->m_pPoint;
    distance = sign * PolylineLength(part);
    return 1;
}

// Changes nothing in the piece. The plan keeps a pointer to the record, so the list holding the
// record must not be resized or reassigned before AddWalkNotch has used the plan.
int CTSewUpPttn::PlanWalkNotch(CWalkSeam& record, CPoint p, CNotchPlan& plan) const {
    plan = CNotchPlan();
    plan.m_pRecord = &record;
    plan.m_pt = p;
    if (!record.m_pPiece) return 0;
    ForEachNotch(record.m_pPiece, [&](CGNotchBase* notch) {
        // A copy is tried, so that notches out of range leave the wanted point unchanged for the
        // next one.
        CPoint q = p;
        if (!FindNotchPointNear(notch, q)) return false;
        plan.m_pReuse = notch;
        plan.m_pt = q;
        return true;
    });
    if (plan.m_pReuse) return 1;
    // A point off the seam measures 0 from the start and would put the notch
    // there: it has no place.
    if (FindSegment(m_nUnitsPerMM, p, record.m_Segments) < 0) return 0;
    return NotchPlacementAt(record, p, plan.m_pRef, plan.m_nDistance);
}

// A notch taken again is returned as it is, without the current notch settings. A new one gets its
// placement and attributes before it is added to the sizes and rebuilt there.
CGNotchBase* CTSewUpPttn::AddWalkNotch(const CNotchPlan& plan) {
    if (plan.m_pReuse) return plan.m_pReuse;
    CWalkSeam& record = *plan.m_pRecord;
    auto* curve = dynamic_cast<CGPCurve*>(record.m_pCurve);
    CGPattern* piece = record.m_pPiece;
    auto* notch = new CGNotch(piece);
    const int count = m_pDlg && m_pDlg->m_bDoubleNotch ? 2 : 1;
    notch->SetByUniformDistance(curve, plan.m_pRef, plan.m_nDistance, count, std::abs(SettingToUnits(g_DoubleNotchSpacing)),
                                g_MultiNotchOneWay);
    CNotchAttributes attributes;
    attributes.type = g_NotchType;
    attributes.depth = SettingToUnits(g_NotchDepth);
    attributes.width = SettingToUnits(g_NotchWidth);
    attributes.angle = g_NotchAngle;
    attributes.output = g_NotchCommand;
    notch->SetNotchAttributes(attributes);
    piece->AddPrimitive(notch);
    for (int s = 0; s < piece->GetSizeListCount(); ++s) {
        // The notch goes only into the sizes that contain its curve, as it has no seam to sit on
        // in the others.
        if (!piece->IsInSize(s, curve)) continue;
        piece->AddToSize(s, notch);
        notch->Rebuild(s);
    }
    return notch;
}

// The record's own stretches are in the walk size, so they are cut anew here for the asked size,
// and the target must be in that size too. The distance has no sign; the caller adds it. On a
// result of 0 the distance is not set.
int CTSewUpPttn::SeamDistanceInSize(int size, const CWalkSeam& record, CPoint target, int& distance) const {
    CGPCtrlPoint* ctrl = nullptr;
    CGNotchBase* notch = nullptr;
    auto* curve = dynamic_cast<CGPCurve*>(record.m_pCurve);
    if (!curve || size < 0 || !SeamStartReference(record, ctrl, notch) || !record.m_pPiece->IsInSize(size, curve))
        return 0;
    CGDPPoint* from = ctrl ? ctrl->m_pPoint : nullptr;
    if (notch) {
        if (!record.m_pPiece->IsInSize(size, notch)) return 0;
        CNotchPlacement placement;
        notch->GetPlacement(&placement);
        // As in NotchPlacementAt, a start marked by a notch is measured from the notch's control
        // point, so that both distances have the same origin.
        from = placement.pointA;
    }
    if (!from || size >= from->GetPosCount()) return 0;
    CKindPointList outline;
    curve->GetTypedPoints(size, &outline);
    std::vector<CPointList> segments;
    CPointList corners;
    BuildSeamSegments(outline, segments);
    GetCornerPoints(size, curve, corners);
    SplitAtCorners(segments, corners);
    if (segments.empty()) return 0;
    distance = SeamDistance(m_nUnitsPerMM, segments, from->GetPos(size), target, record.m_bForward);
    return 1;
}

// The mark is added in the walk size only. No undo step is saved here; AddNotchPair has saved one
// before it calls this.
void CTSewUpPttn::AddWalkPointMark(CWalkSeam& record, CPoint p) {
    CGPattern* piece = record.m_pPiece;
    auto* point = new CGDPPoint(piece, g_LineColor, 0);
    point->SetPos(-1, p.x, p.y);
    piece->AddCtrlPoint(point);
    CGPointMark* mark = CGPointMark::CGPointMarkWithPoint(piece, point);
    piece->AddPrimitive(mark);
    piece->AddToSize(m_nWalkSize, mark);
    mark->Rebuild(m_nWalkSize);
}

void CTSewUpPttn::ReanchorAt(std::size_t k, CPoint walkingStart, CPoint fixedStart, bool keepLater) {
    // Record 0 is the walking piece, so k starts at 1. The index counts in the active chain, not
    // in the chain list.
    if (k < 1 || k >= m_Chain.size()) return;
    // With W F1 F2 F3 and k = 2, the list becomes W F2 F3 when later pieces are kept and W F2
    // otherwise. The active chain is W F2 in both cases, so F1 leaves the walk.
    m_ChainList.assign(1, m_Chain.front());
    if (keepLater) m_ChainList.insert(m_ChainList.end(), m_Chain.begin() + static_cast<std::ptrdiff_t>(k), m_Chain.end());
    else m_ChainList.push_back(m_Chain[k]);
    m_Chain.assign(m_ChainList.begin(), m_ChainList.begin() + 2);
    m_Chain[0].m_ptStart = walkingStart;
    m_Chain[1].m_ptStart = fixedStart;
    m_nPrevDistance = m_nWalkDistance = 0;
    m_nCornerSide = 0;
    RelinkDialog();
    SetWalkDistance(0);
    Redraw();
}

void CTSewUpPttn::AddNotchPair() {
    if (!m_pDlg || !HasWalk()) return;
    // With an offset set in the dialog the notch goes to the dialog's marker, otherwise to the
    // contact point of that seam.
    const CPoint pw = m_pDlg->m_nWalkingOffset ? m_pDlg->m_ptWalkingMarker : m_Chain.front().m_ptCurrent;
    const CPoint pf = m_pDlg->m_nFixedOffset ? m_pDlg->m_ptFixedMarker : m_Chain.back().m_ptCurrent;
    CGPattern* piece = FindChainPiece(pf);
    if (!piece) {
        Reset();
        Redraw();
        return;
    }
    // Done before planning: the search for k then covers waiting pieces, and the plans can point
    // into a chain that no longer changes until the notches are made.
    if (m_ChainList.size() > m_Chain.size()) m_Chain = m_ChainList;
    std::size_t k = 1;
    while (k < m_Chain.size() && m_Chain[k].m_pPiece != piece) ++k;
    // Both sides found before anything changes: a pair that cannot be made
    // leaves the style and its undo list as they were.
    CNotchPlan walking, fixed;
    if (k >= m_Chain.size() || !PlanWalkNotch(m_Chain.front(), pw, walking) || !PlanWalkNotch(m_Chain[k], pf, fixed))
        return;
    SaveUndo();
    CGNotchBase* nw = AddWalkNotch(walking);
    CGNotchBase* nf = AddWalkNotch(fixed);
    // A notch of the pair, added or taken again, follows its partner's
    // control point through the other sizes.
    CWalkSeam& w = m_Chain.front();
    CWalkSeam& f = m_Chain[k];
    CGPCtrlPoint* gw = CtrlPointAt(w.m_pCurve, walking.m_pt);
    CGPCtrlPoint* gf = CtrlPointAt(f.m_pCurve, fixed.m_pt);
    auto grade = [this](CGNotchBase* notch, const CWalkSeam& from, CGPCtrlPoint* ctrl, const CWalkSeam& onto) {
        CNotchPlacement placement;
        notch->GetPlacement(&placement);
        // If the control point lies 300 along its seam in the walk size and 310 in another, the
        // partner notch gets 310 there, or -310 when its own seam is walked backward. The walk
        // size keeps the distance it was placed with.
        for (int s = 0; s < static_cast<int>(placement.distances.size()); ++s) {
            if (s == m_nWalkSize || !from.m_pPiece->IsInSize(s, from.m_pCurve) || s >= ctrl->m_pPoint->GetPosCount())
                continue;
            int d = 0;
            if (SeamDistanceInSize(s, from, ctrl->m_pPoint->GetPos(s), d))
                placement.distances[static_cast<std::size_t>(s)] = onto.m_bForward ? d : -d;
        }
        notch->SetByDistance(placement.curve, placement.pointA, placement.distances, placement.count, placement.spacing,
                             placement.oneWay);
        notch->SetModified(-1);
    };
    // Grading needs exactly one side on a control point. With both, each notch already sits on its
    // own point; with neither, there is no point to follow through the sizes.
    if (gw && !gf) grade(nf, w, gw, f);
    else if (gf && !gw) grade(nw, f, gf, w);
    if (m_pDlg->m_nWalkingOffset) AddWalkPointMark(w, w.m_ptCurrent);
    if (m_pDlg->m_nFixedOffset) AddWalkPointMark(m_Chain.back(), m_Chain.back().m_ptCurrent);
    // Typed digits belong to the old walk and would otherwise carry over into the new one, which
    // begins at 0.
    m_strTyped.clear();
    m_strAppliedTyped.clear();
    // This comes last because it reassigns the chain, after which the references w and f must not
    // be used.
    ReanchorAt(k, walking.m_pt, fixed.m_pt, true);
    OnMouseMove(0, m_ptLastMouse);
}

int CTSewUpPttn::NotchSeamDistance(int size, const CWalkSeam& record, CPoint point, CGNotchBase* notch, CPoint& nearest,
                                   int& distance) const {
    nearest = point;
    distance = INT_MAX;
    if (!notch || size < 0) return 0;
    const int u = m_nUnitsPerMM;
    const auto& segs = record.m_Segments;
    const int whole = SeamLength(segs);
    CGNotchGeometryList records;
    notch->GetGeometry(size, &records);
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const CPoint r = records.GetNext(pos).m_Base;
        // The outline is closed, so the way back is the whole length less the way forward.
        const int d1 = SeamDistance(u, segs, point, r, 1), d2 = whole - d1;
        // The way taken never passes the record's start.
        int d = 0;
        // With a length of 1000, a start 100 behind the point and a notch 200 behind it, the short
        // way back would cross the start, as 100 is less than 200. The way forward, 800, is taken
        // instead. A notch exactly on the start is still reached the short way.
        if (d2 < d1) d = SeamDistance(u, segs, point, record.m_ptStart, 0) < d2 ? d1 : d2;
        else d = SeamDistance(u, segs, point, record.m_ptStart, 1) < d1 ? d2 : d1;
        if (d < distance) {
            distance = d;
            nearest = r;
        }
    }
    return distance != INT_MAX;
}

int CTSewUpPttn::FindEaseNotch(int size, const CWalkSeam& record, CPoint point, CGNotchBase*& notch, CPoint& notchPoint,
                               double range) const {
    notch = nullptr;
    if (size < 0 || !record.m_pPiece || range < 0) return 0;
    int best = INT_MAX;
    ForEachNotch(record.m_pPiece, [&](CGNotchBase* n) {
        CPoint r;
        int d = INT_MAX;
        if (NotchSeamDistance(size, record, point, n, r, d) && d < best) {
            best = d;
            notch = n;
            notchPoint = r;
        }
        // Returning false makes the loop visit every notch; on equal distances the earlier one
        // stays.
        return false;
    });
    // The range itself is excluded, so a range of 0 finds nothing. The notch is cleared on
    // failure, but the notch point may have been written and must not be used.
    if (!notch || best >= range) {
        notch = nullptr;
        return 0;
    }
    return 1;
}

// The partner is sought around the other seam's current contact point, not around the clicked
// point. True means that the walk has already been restarted, so the caller has no step left to
// make.
bool CTSewUpPttn::SkipEase(bool onWalking, CPoint p) {
    if (!m_pDlg || !m_pDlg->m_bAutoSkip) return false;
    const CWalkSeam& other = onWalking ? m_Chain.back() : m_Chain.front();
    CGNotchBase* notch = nullptr;
    CPoint partner;
    if (!FindEaseNotch(m_nWalkSize, other, other.m_ptCurrent, notch, partner, std::abs(m_pDlg->m_nSkipRange)))
        return false;
    // The last fixed record is kept and the list cut to two records. The clicked point and its
    // partner become the new starts, so the ease between them drops out of the walked distance.
    if (onWalking) ReanchorAt(m_Chain.size() - 1, p, partner, false);
    else ReanchorAt(m_Chain.size() - 1, partner, p, false);
    return true;
}
