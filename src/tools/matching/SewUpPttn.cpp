// The walk-and-compare tool: seam records, measures along them, the placing
// of the walking piece and the step machine of a walk by typed distances and clicks.
#include "tools/matching/SewUpPttn.h"

#include "geometry/Distances.h"
#include "geometry/LengthUnits.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/edit/PieceMirror.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/pick/PatternSelection.h"
#include "platform/Ticks.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

bool SamePoint(CPoint a, CPoint b) { return a.x == b.x && a.y == b.y; }

bool Holds(const CPointList& list, CPoint p) {
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (SamePoint(list.GetNext(pos), p)) return true;
    return false;
}

POSITION FindPoint(const CPointList& list, CPoint p) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (SamePoint(list.GetNext(pos), p)) return at;
    }
    return nullptr;
}

CPoint Head(const CPointList& list) { return list.GetHead(); }
CPoint Tail(const CPointList& list) { return list.GetTail(); }

// Both lists joined where the first ends and the second begins.
CPointList Joined(const CPointList& a, const CPointList& b) {
    CPointList out(a);
    out.AddTail(b);
    RemoveDuplicatePointsOpen(out);
    return out;
}

// The straight continuation, dist past the end of the part (a part of at least 2 points).
int StraightPast(int u, const CPointList& part, double dist, CPoint& out) {
    return PointAtDistanceFromPosExtend(u, part, part.GetHeadPosition(), ExactPolylineLength(part) + dist, out);
}

CPointList Reversed(const CPointList& list) {
    CPointList out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.AddHead(list.GetNext(pos));
    return out;
}

}  // namespace

namespace {

// The zoom tool's Space pick would pick up a piece the walk is moving.
void PieceGrab(bool on) {
    if (g_ToolHost) g_ToolHost->EnablePieceGrab(on);
}

}  // namespace

CTSewUpPttn* g_SewUpTool = nullptr;
int g_SewUpTimerBusy = 0;

CTSewUpPttn::CTSewUpPttn() : m_Ticks(GetTickCount32) { g_SewUpTool = this; }

CTSewUpPttn::~CTSewUpPttn() {
    if (m_pDlg) m_pDlg->m_pTool = nullptr;
    if (g_SewUpTool == this) {
        StopAnimation();
        g_SewUpTool = nullptr;
    }
}

// ---------------------------------------------------------------- geometry

void CTSewUpPttn::BuildSeamSegments(const CKindPointList& outline, std::vector<CPointList>& segments) {
    segments.clear();
    if (outline.GetCount() < 2) return;
    CKindPointList points(outline);
    const CKindPoint first = points.GetHead();
    const CKindPoint last = points.GetTail();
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
            if (!segments.back().IsEmpty()) segments.back().AddTail(p);
        } else if (k.kind == 2) {
            skipping = false;
            segments.emplace_back();
            segments.back().AddTail(p);
        }
    }
    for (CPointList& s : segments) RemoveDuplicatePointsOpen(s);
    std::erase_if(segments, [](const CPointList& s) { return s.GetCount() < 2; });
}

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
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
        CPoint p;
        if (!(cp->m_nType & (CPT_OPENING_FIRST | CPT_OPENING_SECOND)) || !posOf(cp, p)) continue;
        if (POSITION at = FindPoint(corners, p)) corners.RemoveAt(at);
    }
}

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

int CTSewUpPttn::FindSegment(int scale, CPoint p, const std::vector<CPointList>& segments) {
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (segments[i].GetCount() >= 2 && Holds(segments[i], p)) return static_cast<int>(i);
    CPointList part;
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (segments[i].GetCount() >= 2 && PolylineStartToPoint(scale, segments[i], p.x, p.y, part))
            return static_cast<int>(i);
    return -1;
}

int CTSewUpPttn::SeamLength(const std::vector<CPointList>& segments) {
    int total = 0;
    for (const CPointList& s : segments) total += PolylineLength(s);
    return total;
}

int CTSewUpPttn::SeamDistance(int scale, const std::vector<CPointList>& segments, CPoint a, CPoint b, int forward) {
    if (segments.empty()) return 0;
    const int total = SeamLength(segments);
    if (SamePoint(a, b)) return forward ? 0 : total;
    const int ia = FindSegment(scale, a, segments), ib = FindSegment(scale, b, segments);
    if (ia < 0 || ib < 0) return 0;
    const int n = static_cast<int>(segments.size());
    auto exactTo = [scale](const CPointList& seg, CPoint p) {
        CPointList part;
        return PolylineStartToPoint(scale, seg, p.x, p.y, part) ? ExactPolylineLength(part) : 0.0;
    };
    auto between = [scale](const CPointList& seg, CPoint p, CPoint q) {
        return PolylineLengthBetween(scale, p.x, p.y, q.x, q.y, seg);
    };
    auto toPoint = [scale](const CPointList& seg, CPoint p) {
        CPointList part;
        return PolylineStartToPoint(scale, seg, p.x, p.y, part) ? PolylineLength(part) : 0;
    };
    auto fromPoint = [scale](const CPointList& seg, CPoint p) {
        CPointList part;
        return PolylinePointToEnd(scale, seg, p.x, p.y, part) ? PolylineLength(part) : 0;
    };
    const CPointList& sa = segments[static_cast<std::size_t>(ia)];
    const CPointList& sb = segments[static_cast<std::size_t>(ib)];
    if (ia == ib) {
        const double toA = exactTo(sa, a), toB = exactTo(sa, b);
        if (forward) return toB > toA ? between(sa, a, b) : total - between(sa, b, a);
        return toA <= toB ? total - between(sa, a, b) : between(sa, b, a);
    }
    int d = 0;
    if (forward) {
        d = fromPoint(sa, a) + toPoint(sb, b);
        for (int k = (ia + 1) % n; k != ib; k = (k + 1) % n) d += PolylineLength(segments[static_cast<std::size_t>(k)]);
    } else {
        d = toPoint(sa, a) + fromPoint(sb, b);
        for (int k = (ia - 1 + n) % n; k != ib; k = (k - 1 + n) % n)
            d += PolylineLength(segments[static_cast<std::size_t>(k)]);
    }
    return d;
}

int CTSewUpPttn::PointAtSeamDistance(int scale, const CWalkSeam& record, int distance, CPoint& out, int& segment) {
    segment = -1;
    if (record.m_Segments.empty()) return 0;
    const int d = std::abs(distance);
    const int total = SeamLength(record.m_Segments);
    if (total <= 0) return 0;
    int s = -1, before = 0;
    for (const CPointList& seg : record.m_Segments) {
        CPointList head, tail;
        if (PolylineStartToPoint(scale, seg, record.m_ptStart.x, record.m_ptStart.y, head) &&
            PolylinePointToEnd(scale, seg, record.m_ptStart.x, record.m_ptStart.y, tail)) {
            s = before + PolylineLength(head);
            break;
        }
        before += PolylineLength(seg);
    }
    if (s < 0) return 0;
    long long t = record.m_bForward ? static_cast<long long>(s) + d : static_cast<long long>(s) - d;
    while (t < 0) t += total;
    t %= total;
    for (std::size_t i = 0; i < record.m_Segments.size(); ++i) {
        const CPointList& seg = record.m_Segments[i];
        CPoint p;
        if (PointAtDistanceFromPos(seg, seg.GetHeadPosition(), static_cast<double>(t), p)) {
            out = p;
            segment = static_cast<int>(i);
            return 1;
        }
        t -= PolylineLength(seg);
        if (t < 0) {
            out = Tail(record.m_Segments.back());
            segment = static_cast<int>(record.m_Segments.size()) - 1;
            return 1;
        }
    }
    out = Tail(record.m_Segments.back());
    segment = static_cast<int>(record.m_Segments.size()) - 1;
    return 1;
}

int CTSewUpPttn::AheadPoint(const CWalkSeam& record, CPoint p, int i, int followArrival, CPoint& out) const {
    out = p;
    const int n = static_cast<int>(record.m_Segments.size());
    if (n == 0 || i < 0 || i >= n) return 0;
    const int u = m_nUnitsPerMM > 0 ? m_nUnitsPerMM : 1;
    const CPointList& seg = record.m_Segments[static_cast<std::size_t>(i)];
    const CPointList& prev = record.m_Segments[static_cast<std::size_t>((i - 1 + n) % n)];
    const CPointList& next = record.m_Segments[static_cast<std::size_t>((i + 1) % n)];
    CPointList work;
    const bool atFirst = SamePoint(p, Head(seg)), atLast = SamePoint(p, Tail(seg));
    if (atFirst) {
        if (SamePoint(Tail(prev), p)) work = Joined(prev, seg);
    } else if (atLast) {
        if (SamePoint(Head(next), p)) work = Joined(seg, next);
    } else {
        work = seg;
    }
    if (SamePoint(p, record.m_ptStart) && m_nCornerSide == 0) followArrival = 0;
    const double mm = u;
    CPoint r = p;
    int ok = 0;
    if (work.GetCount() < 2) {
        if (atLast) {
            const CPointList back = Reversed(seg);
            ok = record.m_bForward ? StraightPast(u, seg, mm, r) : PointAtDistanceFromPos(back, back.GetHeadPosition(), mm, r);
        } else {
            ok = record.m_bForward ? PointAtDistanceFromPos(seg, seg.GetHeadPosition(), mm, r)
                                   : StraightPast(u, Reversed(seg), mm, r);
        }
    } else {
        CPointList before, after;
        if (PolylineSplitAtPoint(u, work, p.x, p.y, before, after) && before.GetCount() >= 2 &&
            after.GetCount() >= 2) {
            if (record.m_bForward) {
                ok = followArrival ? StraightPast(u, before, mm, r)
                                   : PointAtDistanceFromPos(after, after.GetHeadPosition(), mm, r);
            } else {
                const CPointList back = Reversed(before);
                ok = followArrival ? StraightPast(u, Reversed(after), mm, r)
                                   : PointAtDistanceFromPos(back, back.GetHeadPosition(), mm, r);
            }
        }
    }
    if (!ok) return 0;
    out = r;
    return 1;
}

int CTSewUpPttn::PointBeside(int scale, CPoint p, const std::vector<CPointList>& segments, int forward,
                             int distance, CPoint& out) {
    out = p;
    const int i = FindSegment(scale, p, segments);
    if (i < 0) return 0;
    const int n = static_cast<int>(segments.size());
    const double d = std::abs(distance);
    const CPointList& seg = segments[static_cast<std::size_t>(i)];
    CPointList path;
    if (forward) {
        if (SamePoint(p, Head(seg))) path = seg;
        else if (SamePoint(p, Tail(seg))) path = segments[static_cast<std::size_t>((i + 1) % n)];
        else if (!PolylinePointToEnd(scale, seg, p.x, p.y, path)) return 0;
    } else {
        CPointList part;
        if (SamePoint(p, Head(seg))) part = segments[static_cast<std::size_t>((i - 1 + n) % n)];
        else if (SamePoint(p, Tail(seg))) part = seg;
        else if (!PolylineStartToPoint(scale, seg, p.x, p.y, part)) return 0;
        path = Reversed(part);
    }
    CPoint r;
    if (path.GetCount() < 2 || !PointAtDistanceFromPos(path, path.GetHeadPosition(), d, r)) return 0;
    out = r;
    return 1;
}

CPoint CTSewUpPttn::PieceToWorkArea(const CGPattern* piece, CPoint p) {
    return piece ? piece->GetPlacement().Apply(p) : p;
}

CPoint CTSewUpPttn::WorkAreaToPiece(const CGPattern* piece, CPoint p) {
    return piece ? piece->GetPlacement().Invert(p) : p;
}

void CTSewUpPttn::AlignWalkingPiece(CWalkSeam& walking, CWalkSeam& fixed, CPoint a, CPoint b, CPoint c, CPoint d) {
    if (SamePoint(a, b) || SamePoint(c, d) || !walking.m_pPiece) return;
    const CPoint cw = PieceToWorkArea(fixed.m_pPiece, c), dw = PieceToWorkArea(fixed.m_pPiece, d);
    const double angle = LineAngleDiff(a, b, cw, dw);
    // Turned about a itself, a stays put: the offset that shows it at cw is a - cw.
    walking.m_pPiece->SetPlacement(1, CPoint(a.x - cw.x, a.y - cw.y), a, angle);
    walking.m_ptCurrent = a;
    walking.m_ptAhead = b;
    fixed.m_ptCurrent = c;
    fixed.m_ptAhead = d;
}

// ---------------------------------------------------------------- the walk

double CTSewUpPttn::PickTolerance() const {
    const CGStyle* style = GetStyle();
    return g_PickRadius * (style ? style->GetViewScale() : 1.0);
}

int CTSewUpPttn::PickNotch(CGPattern* piece, int size, CPoint at, double radius, CWalkPoint& out) {
    double best = DBL_MAX;
    for (POSITION ip = piece->GetFirstInSize(size); ip;) {
        auto* notch = dynamic_cast<CGNotchBase*>(piece->GetNextInSize(size, ip));
        if (!notch || notch->GetKind() != PK_NOTCH) continue;
        CNotchPlacement placement;
        notch->GetPlacement(&placement);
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

int CTSewUpPttn::PickSeamLine(CPoint pt, CWalkPoint& out) const {
    double best = DBL_MAX;
    for (const CWalkSeam& r : m_Chain) {
        const CPoint at = r.m_pPiece->ScreenToPattern(pt.x, pt.y);
        for (const CPointList& seg : r.m_Segments) {
            CPoint snapped;
            double d = 0.0;
            POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
            if (LocateOnPolyline(seg, PickTolerance(), at.x, at.y, snapped, d, segStart, vertex, segEnd) && d < best) {
                best = d;
                out = {r.m_pPiece, dynamic_cast<CGPCurve*>(r.m_pCurve), nullptr, nullptr, m_nWalkSize, snapped};
            }
        }
    }
    return best != DBL_MAX;
}

int CTSewUpPttn::PickWalkPoint(CPoint pt, CWalkPoint& out) const {
    CGStyle* style = GetStyle();
    if (!style) return 0;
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

int CTSewUpPttn::BuildRecord(const CWalkPoint& pick, CWalkSeam& record) const {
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
    return !record.m_Segments.empty() && FindSegment(m_nUnitsPerMM, record.m_ptStart, record.m_Segments) >= 0;
}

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
        if (dist(wb, ff) >= dist(wf, fb)) {
            walkingForward = 1;
            fixedForward = 0;
        }
    } else {
        const int both = dist(wb, fb) >= dist(wf, ff) ? 1 : 0;
        walkingForward = fixedForward = both;
    }
}

int CTSewUpPttn::BeginWalk(std::vector<CWalkSeam>& records) const {
    records.clear();
    CWalkSeam walking, fixed;
    if (!BuildRecord(m_Start, walking) || !BuildRecord(m_Hover, fixed) || walking.m_pPiece == fixed.m_pPiece) return 0;
    records = {walking, fixed};
    DecideDirections(records, records[0].m_bForward, records[1].m_bForward);
    return 1;
}

void CTSewUpPttn::SavePlacements() {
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

int CTSewUpPttn::GetSeamPointAt(const CWalkSeam* record, int distance, CPoint& out) const {
    int segment = -1;
    return record ? PointAtSeamDistance(m_nUnitsPerMM, *record, distance, out, segment) : 0;
}

int CTSewUpPttn::GetChainPointAt(int distance, CPoint* point) const {
    *point = CPoint(0, 0);
    if (!HasWalk()) return 0;
    const std::vector<CWalkSeam>& chain = m_ChainList.size() > m_Chain.size() ? m_ChainList : m_Chain;
    std::size_t k = 1;
    int d = distance;
    while (k + 1 < chain.size() && chain[k].m_nStretchLength < std::abs(d)) {
        d = std::abs(d) - chain[k].m_nStretchLength;
        ++k;
    }
    CPoint p;
    if (!GetSeamPointAt(&chain[k], d, p)) return 0;
    *point = p;
    return 1;
}

CGPattern* CTSewUpPttn::FindChainPiece(CPoint p) const {
    const std::vector<CWalkSeam>& chain = m_ChainList.size() > m_Chain.size() ? m_ChainList : m_Chain;
    for (std::size_t k = chain.size(); k-- > 1;) {
        CPointList part;
        for (const CPointList& seg : chain[k].m_Segments)
            if (PolylineStartToPoint(m_nUnitsPerMM, seg, p.x, p.y, part)) return chain[k].m_pPiece;
    }
    return nullptr;
}

void CTSewUpPttn::SetWalkedLength(int length) {
    m_strTyped.clear();
    m_strAppliedTyped.clear();
    m_nPrevDistance = m_nWalkDistance = length;
}

int CTSewUpPttn::WalkingSeamLength() const { return HasWalk() ? SeamLength(m_Chain.front().m_Segments) : 0; }

int CTSewUpPttn::GetWalkingPointAt(int distance, CPoint* point) const {
    CPoint p;
    if (!HasWalk() || !GetSeamPointAt(&m_Chain.front(), distance, p)) return 0;
    *point = p;
    return 1;
}

CPoint CTSewUpPttn::WalkingContactPoint() const { return HasWalk() ? m_Chain.front().m_ptCurrent : CPoint(0, 0); }

CPoint CTSewUpPttn::FixedContactPoint() const { return HasWalk() ? m_Chain.back().m_ptCurrent : CPoint(0, 0); }

void CTSewUpPttn::FlipWalkingPiece() {
    if (!HasWalk()) return;
    CWalkSeam& w = m_Chain.front();
    if (SamePoint(w.m_ptCurrent, w.m_ptAhead)) return;
    m_nCornerSide = 0;
    if (!m_bFlipped) {
        m_ptFlipStart = w.m_ptCurrent;
        m_ptFlipEnd = w.m_ptAhead;
    }
    if (!SamePoint(m_ptFlipStart, m_ptFlipEnd)) {
        CPieceMirror().MirrorPattern(w.m_pPiece, m_ptFlipStart, m_ptFlipEnd);
        m_bFlipped = !m_bFlipped;
        for (CPoint* p : {&w.m_ptStart, &w.m_ptCurrent, &w.m_ptAhead}) MirrorPoint2P(CPoint(*p), m_ptFlipStart, m_ptFlipEnd, *p);
        // The mirror turned the curve's order round: the walk keeps its way by the other sense.
        w.m_bForward = !w.m_bForward;
        auto* curve = dynamic_cast<CGPCurve*>(w.m_pCurve);
        CKindPointList outline;
        curve->GetTypedPoints(m_nWalkSize, &outline);
        BuildSeamSegments(outline, w.m_Segments);
        GetCornerPoints(m_nWalkSize, curve, w.m_Corners);
        SplitAtCorners(w.m_Segments, w.m_Corners);
        m_ChainList = m_Chain;
    }
    SetWalkDistance(m_nWalkDistance);
    if (m_pDlg) m_pDlg->m_bFlip = m_bFlipped;
    OnMouseMove(0, m_ptLastMouse);
}

void CTSewUpPttn::FlipBack() {
    if (!m_bFlipped || !HasWalk() || SamePoint(m_ptFlipStart, m_ptFlipEnd)) return;
    CPieceMirror().MirrorPattern(m_Chain.front().m_pPiece, m_ptFlipStart, m_ptFlipEnd);
    m_bFlipped = 0;
}

void CTSewUpPttn::RelinkDialog() {
    if (!m_pDlg) m_pDlg = std::make_unique<CSewUpDlg>();
    m_pDlg->Reset();
    m_pDlg->m_bFlip = m_bFlipped;
    m_pDlg->Show();
    m_pDlg->m_pTool = this;
    m_pDlg->UpdateData(FALSE);
}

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

int CTSewUpPttn::SetWalkDistance(int distance) {
    if (!HasWalk()) return 0;
    m_WalkingFrames.RemoveAll();
    m_FixedFrames.RemoveAll();
    CWalkSeam& w = m_Chain.front();
    CWalkSeam& f = m_Chain.back();
    CPoint a, b, c, d;
    int sa = -1, sc = -1;
    if (!PointAtSeamDistance(m_nUnitsPerMM, w, distance, a, sa) || !AheadPoint(w, a, sa, 1, b)) return 0;
    if (!PointAtSeamDistance(m_nUnitsPerMM, f, FixedChainDistance(distance), c, sc) || !AheadPoint(f, c, sc, 1, d))
        return 0;
    AlignWalkingPiece(w, f, a, b, c, d);
    return 1;
}

void CTSewUpPttn::ApplyTypedDistance() {
    if (m_strTyped.empty() || m_strTyped == m_strAppliedTyped) return;
    m_nWalkDistance = std::abs(TextToLengthCurrent(m_strTyped));
    m_nPrevDistance = m_nWalkDistance;
    if (m_pDlg) {
        m_pDlg->ShowWalkLength(m_nWalkDistance);
        m_pDlg->RefreshMarkers();
    }
    m_strAppliedTyped = m_strTyped;
    if (m_ChainList.size() > m_Chain.size()) m_Chain = m_ChainList;
    UpdateFixedChain();
    SetWalkDistance(m_nWalkDistance);
}

void CTSewUpPttn::ToggleOverlap() {
    m_nOverlapMode = 1 - m_nOverlapMode;
    CWalkSeam& w = m_Chain.front();
    w.m_bForward = !w.m_bForward;
    m_Chain = {m_Chain.front(), m_Chain.back()};
    m_ChainList = m_Chain;
    for (CWalkSeam* r : {&m_Chain.front(), &m_Chain.back()}) {
        const int i = FindSegment(m_nUnitsPerMM, r->m_ptCurrent, r->m_Segments);
        r->m_ptStart = r->m_ptCurrent;
        AheadPoint(*r, r->m_ptCurrent, i, 1, r->m_ptAhead);
    }
    CWalkSeam& f = m_Chain.back();
    AlignWalkingPiece(w, f, w.m_ptCurrent, w.m_ptAhead, f.m_ptCurrent, f.m_ptAhead);
    m_nPrevDistance = m_nWalkDistance = 0;
    if (m_pDlg) m_pDlg->ShowWalkLength(0);
    OnMouseMove(0, m_ptLastMouse);
}

int CTSewUpPttn::SnapToCtrlPoint(int size, CGPCurve* curve, CPoint& point, double tolerance) {
    if (!curve || size < 0) return 0;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        const CGDPPoint* p = curve->GetNextCtrlPoint(pos)->m_pPoint;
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
    record.m_ptCurrent = p;
    record.m_ptAhead = ahead;
    if (SnapToCtrlPoint(m_nWalkSize, dynamic_cast<CGPCurve*>(record.m_pCurve), p, m_nUnitsPerMM * 0.1)) {
        const int i = FindSegment(m_nUnitsPerMM, p, record.m_Segments);
        if (i >= 0 && AheadPoint(record, p, i, 1, ahead)) {
            record.m_ptCurrent = p;
            record.m_ptAhead = ahead;
        }
    }
    return !SamePoint(record.m_ptCurrent, record.m_ptAhead);
}

int CTSewUpPttn::PiecesStillExist() const {
    if (m_Chain.empty()) return 0;
    const CGStyle* style = GetStyle();
    for (const auto* list : {&m_Chain, &m_ChainList})
        for (const CWalkSeam& r : *list)
            if (!style || style->GetPatternListIndex(r.m_pPiece) < 0) return 0;
    return 1;
}

void CTSewUpPttn::SyncChains() {
    if (m_ChainList.size() < m_Chain.size()) m_ChainList = m_Chain;
    else if (m_ChainList.size() > m_Chain.size()) m_Chain = m_ChainList;
}

int CTSewUpPttn::FixedChainDistance(int d) const {
    if (!HasWalk()) return d;
    if (m_Chain.size() == 2) return std::abs(d);
    long long rest = std::abs(static_cast<long long>(d));
    for (std::size_t k = 1; k + 1 < m_Chain.size(); ++k) rest -= m_Chain[k].m_nStretchLength;
    return static_cast<int>(std::min<long long>(std::llabs(rest), INT_MAX));
}

CGDPPoint* CTSewUpPttn::DesignPointAt(int size, CGPPrimitive* primitive, CPoint p) {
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
    for (POSITION ip = piece->GetFirstInSize(size); ip && !border;) {
        CGPPrimitive* primitive = piece->GetNextInSize(size, ip);
        if (primitive->GetKind() == PK_BORDER) border = dynamic_cast<CGPCurve*>(primitive);
    }
    if (!border) return 0;
    // Placements only turn and move: the distance is measured in the piece,
    // and a piece whose bounds are away from the point has no such point.
    const CPoint near = WorkAreaToPiece(piece, workArea);
    const CRect bounds = piece->GetSizeBounds(size);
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
        if (d >= tolerance) continue;
        const CWalkPoint at{piece, border, point, nullptr, size, point->GetPos(size)};
        return BuildRecord(at, out);
    }
    return 0;
}

// The last record ends at its point of the junction; the new one takes its walking sense.
static void JoinAt(std::vector<CWalkSeam>& chain, CPoint end, CWalkSeam next, int scale) {
    CWalkSeam& last = chain.back();
    last.m_ptEnd = end;
    last.m_nStretchLength = CTSewUpPttn::SeamDistance(scale, last.m_Segments, last.m_ptStart, end, last.m_bForward);
    next.m_bForward = last.m_bForward;
    chain.push_back(next);
}

int CTSewUpPttn::ExtendChainAt(int size, std::vector<CWalkSeam>& chain, CGDPPoint* point, double tolerance) {
    if (size < 0 || chain.size() < 2 || !point || tolerance < 0 || size >= point->GetPosCount()) return 0;
    CGPattern* lastPiece = chain.back().m_pPiece;
    if (point->GetOwnerPattern() != lastPiece) return 0;
    const CPoint at = point->GetPos(size);
    const CPoint workArea = PieceToWorkArea(lastPiece, at);
    CGStyle* style = GetStyle();
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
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
    if (tryOn(m_Chain)) return 1;
    return m_ChainList.size() > m_Chain.size() && tryOn(m_ChainList) ? 1 : 0;
}

void CTSewUpPttn::WaitAtJunction() {
    // The piece just joined waits at the end of the list until a click walks on it.
    m_Chain.assign(m_ChainList.begin(), m_ChainList.end() - 1);
    CWalkSeam& last = m_Chain.back();
    last.m_ptCurrent = last.m_ptEnd;
    AheadPoint(last, last.m_ptCurrent, FindSegment(m_nUnitsPerMM, last.m_ptCurrent, last.m_Segments), 1,
               last.m_ptAhead);
}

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
            if (ExtendChainAt(m_nWalkSize, m_Chain, DesignPointAt(m_nWalkSize, r.m_pCurve, p), m_nUnitsPerMM * 0.1))
                WaitAtJunction();
            return;
        }
    }
    if (!last) m_Chain.resize(k + 1);
}

void CTSewUpPttn::ApplyCurrentWalk() {
    CWalkSeam& w = m_Chain.front();
    CWalkSeam& f = m_Chain.back();
    AlignWalkingPiece(w, f, w.m_ptCurrent, w.m_ptAhead, f.m_ptCurrent, f.m_ptAhead);
    m_nPrevDistance = m_nWalkDistance;
    if (m_pDlg) m_pDlg->ShowWalkLength(m_nWalkDistance);
    Redraw();
}

void CTSewUpPttn::QueueFrames(const CWalkSeam& record, int from, int to, CPointList& frames) const {
    frames.RemoveAll();
    const long long a = std::abs(static_cast<long long>(from)), b = std::abs(static_cast<long long>(to));
    std::vector<long long> at;
    if (a == b) {
        at.push_back(b);
    } else {
        for (int k = 0; k < kSewUpAnimationSteps; ++k) at.push_back(a + k * ((b - a) / kSewUpAnimationSteps));
        at.push_back(b);
    }
    for (long long d : at) {
        CPoint p, ahead;
        int segment = -1;
        if (!PointAtSeamDistance(m_nUnitsPerMM, record, static_cast<int>(d), p, segment) ||
            !AheadPoint(record, p, segment, 1, ahead))
            continue;
        frames.AddTail(p);
        frames.AddTail(ahead);
    }
}

void CTSewUpPttn::StopAnimation() {
    m_WalkingFrames.RemoveAll();
    m_FixedFrames.RemoveAll();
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
    QueueFrames(f, FixedChainDistance(m_nPrevDistance), FixedChainDistance(m_nWalkDistance), m_FixedFrames);
    // The computed end is replaced by the records' own points, and the start
    // is where the piece already lies.
    for (int pass = 0; pass < 2; ++pass) {
        if (m_WalkingFrames.GetCount() <= 2 || m_FixedFrames.GetCount() <= 2) break;
        for (CPointList* frames : {&m_WalkingFrames, &m_FixedFrames}) {
            if (pass == 0) frames->RemoveTail(), frames->RemoveTail();
            else frames->RemoveHead(), frames->RemoveHead();
        }
    }
    m_WalkingFrames.AddTail(w.m_ptCurrent);
    m_WalkingFrames.AddTail(w.m_ptAhead);
    m_FixedFrames.AddTail(f.m_ptCurrent);
    m_FixedFrames.AddTail(f.m_ptAhead);
    m_pDlg->ShowWalkLength(m_nWalkDistance);
    g_ToolHost->StartToolTimer(kSewUpTimerId, kSewUpFrameMs, &CTSewUpPttn::SewUpTimerProc);
    m_nPrevDistance = m_nWalkDistance;
}

void CTSewUpPttn::SewUpTimerProc(UINT id) {
    CTSewUpPttn* tool = g_SewUpTool;
    auto kill = [id] {
        if (g_ToolHost) g_ToolHost->KillToolTimer(id);
    };
    if (!tool || id != kSewUpTimerId || !tool->HasWalk()) return kill();
    CPointList& wf = tool->m_WalkingFrames;
    CPointList& ff = tool->m_FixedFrames;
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
    g_SewUpTimerBusy = 1;
    const CPoint a = wf.RemoveHead(), b = wf.RemoveHead();
    const CPoint c = ff.RemoveHead(), d = ff.RemoveHead();
    tool->AlignWalkingPiece(tool->m_Chain.front(), tool->m_Chain.back(), a, b, c, d);
    Redraw();
    g_SewUpTimerBusy = 0;
}

void CTSewUpPttn::FinishWalkStep(std::size_t countBefore) {
    if (m_Chain.size() == countBefore) AnimateWalk();
    else ApplyCurrentWalk();
}

// The walk turns about: both senses inverted, later fixed pieces dropped.
static void TurnAbout(std::vector<CWalkSeam>& chain) {
    chain.resize(2);
    for (CWalkSeam& r : chain) r.m_bForward = !r.m_bForward;
}

// The clicked point on the record's seam (a line pick moved onto it).
static bool ClickedSeamPoint(int scale, const CWalkSeam& r, CPoint& p) {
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
    m_nWalkDistance = SeamDistance(u, w.m_Segments, w.m_ptStart, p, w.m_bForward);
    const int other = SeamDistance(u, w.m_Segments, w.m_ptStart, p, !w.m_bForward);
    if (turns < 2 && other < std::abs(m_nPrevDistance - m_nWalkDistance)) {
        m_Chain.assign(m_ChainList.begin(), m_ChainList.begin() + 2);
        TurnAbout(m_Chain);
        m_ChainList = m_Chain;
        m_nPrevDistance = 0;
        m_nWalkDistance = other;
        WalkToWalkingPoint(pick, turns + 1);
        return;
    }
    if (m_ChainList.size() > m_Chain.size()) {
        m_Chain = m_ChainList;
        AheadPoint(m_Chain.front(), p, i, 1, ahead);
        m_Chain.front().m_ptCurrent = p;
        m_Chain.front().m_ptAhead = ahead;
    }
    UpdateFixedChain();
    if (pick.m_pNotch && SkipEase(true, p)) return;
    FinishWalkStep(countBefore);
}

void CTSewUpPttn::WalkToFixedPoint(const CWalkPoint& pick, int turns) {
    if (!pick.m_pPiece || !pick.m_pCurve || !HasWalk() || !m_pDlg) return;
    SyncChains();
    const std::size_t countBefore = m_Chain.size();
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
    for (std::size_t r = 1; r + 1 < m_Chain.size(); ++r) before += m_Chain[r].m_nStretchLength;
    m_nWalkDistance = before + SeamDistance(u, f.m_Segments, f.m_ptStart, p, f.m_bForward);
    const int other = SeamDistance(u, f.m_Segments, f.m_ptStart, p, !f.m_bForward);
    if (turns < 2 && other < std::abs(m_nWalkDistance - m_nPrevDistance)) {
        m_ChainList = {m_Chain.front(), m_Chain.back()};
        for (CWalkSeam& r : m_ChainList) r.m_bForward = !r.m_bForward;
        m_Chain = m_ChainList;
        m_nPrevDistance = m_nWalkDistance = 0;
        WalkToFixedPoint(pick, turns + 1);
        return;
    }
    if (!PlaceSeamAt(m_Chain.front(), m_nWalkDistance)) return;
    if (!pick.m_pNotch) {
        if (pick.m_pPoint && m_ChainList.size() == m_Chain.size() &&
            ExtendChainAt(m_nWalkSize, m_Chain, DesignPointAt(m_nWalkSize, m_Chain.back().m_pCurve, p), u * 0.1))
            WaitAtJunction();
        CWalkSeam& last = m_Chain.back();
        if (m_Chain.size() > 2 && SamePoint(last.m_ptCurrent, last.m_ptStart)) {
            // Back at the junction where this piece begins: the walk stands on the one before.
            m_Chain.pop_back();
            CWalkSeam& prev = m_Chain.back();
            prev.m_ptCurrent = prev.m_ptEnd;
            if (!AheadPoint(prev, prev.m_ptCurrent, FindSegment(u, prev.m_ptCurrent, prev.m_Segments), 1,
                            prev.m_ptAhead))
                prev.m_ptCurrent = prev.m_ptAhead = CPoint(0, 0);
        }
    } else if (SkipEase(false, p)) {
        return;
    }
    FinishWalkStep(countBefore);
}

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
        if (AheadPoint(next, next.m_ptStart, FindSegment(u, next.m_ptStart, next.m_Segments), 1, ahead)) {
            fa = WorkAreaToPiece(f.m_pPiece, PieceToWorkArea(next.m_pPiece, ahead));
            carried = !SamePoint(fa, f.m_ptCurrent);
        }
    }
    if (!carried) fa = aheadOf(f, fCorner);
    if (SamePoint(fa, f.m_ptCurrent)) return;
    AlignWalkingPiece(w, f, w.m_ptCurrent, wa, f.m_ptCurrent, fa);
    m_nCornerSide = 1 - m_nCornerSide;
    Redraw();
}

void CTSewUpPttn::WalkToPick(const CWalkPoint& pick) {
    if (!pick.m_pPiece || !pick.m_pCurve || !HasWalk() || !m_pDlg) return;
    if (!PiecesStillExist()) {
        Reset();
        PieceGrab(true);
        return;
    }
    m_strTyped.clear();
    m_strAppliedTyped.clear();
    if (m_ChainList.size() < m_Chain.size()) m_ChainList = m_Chain;
    m_nCornerSide = 0;
    // Only a seam's own points walk: an inner border is no seam to match.
    if (pick.m_pCurve->GetKind() != PK_BORDER || pick.m_nSize != m_nWalkSize) return;
    if (pick.m_pPiece == m_Chain.front().m_pPiece) {
        WalkToWalkingPoint(pick, 0);
    } else {
        if (m_ChainList.size() > m_Chain.size()) m_Chain = m_ChainList;
        const bool inChain = std::any_of(m_Chain.begin() + 1, m_Chain.end(),
                                         [&](const CWalkSeam& r) { return r.m_pPiece == pick.m_pPiece; });
        if (inChain || AppendFixedPiece(pick.m_pPiece)) WalkToFixedPoint(pick, 0);
    }
    m_pDlg->RefreshMarkers();
}

// ---------------------------------------------------------------- notch pairs

namespace {

// The notches on the piece's seams, in its list order.
template <class F>
void ForEachNotch(CGPattern* piece, F f) {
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
    CGPCtrlPoint* end = CtrlPointAt(record.m_pCurve, record.m_bForward ? Head(seg) : Tail(seg));
    if (!end || !(record.m_bForward ? PolylineStartToPoint(u, seg, p.x, p.y, part)
                                    : PolylinePointToEnd(u, seg, p.x, p.y, part)))
        return 0;
    reference = end->m_pPoint;
    distance = sign * PolylineLength(part);
    return 1;
}

int CTSewUpPttn::PlanWalkNotch(CWalkSeam& record, CPoint p, CNotchPlan& plan) const {
    plan = CNotchPlan();
    plan.m_pRecord = &record;
    plan.m_pt = p;
    if (!record.m_pPiece) return 0;
    ForEachNotch(record.m_pPiece, [&](CGNotchBase* notch) {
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
        if (!piece->IsInSize(s, curve)) continue;
        piece->AddToSize(s, notch);
        notch->Rebuild(s);
    }
    return notch;
}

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
    if (k < 1 || k >= m_Chain.size()) return;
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
    const CPoint pw = m_pDlg->m_nWalkingOffset ? m_pDlg->m_ptWalkingMarker : m_Chain.front().m_ptCurrent;
    const CPoint pf = m_pDlg->m_nFixedOffset ? m_pDlg->m_ptFixedMarker : m_Chain.back().m_ptCurrent;
    CGPattern* piece = FindChainPiece(pf);
    if (!piece) {
        Reset();
        Redraw();
        return;
    }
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
    // A new notch follows its partner's control point through the other sizes.
    CWalkSeam& w = m_Chain.front();
    CWalkSeam& f = m_Chain[k];
    CGPCtrlPoint* gw = CtrlPointAt(w.m_pCurve, walking.m_pt);
    CGPCtrlPoint* gf = CtrlPointAt(f.m_pCurve, fixed.m_pt);
    auto grade = [this](CGNotchBase* notch, const CWalkSeam& from, CGPCtrlPoint* ctrl, const CWalkSeam& onto) {
        CNotchPlacement placement;
        notch->GetPlacement(&placement);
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
    if (gw && !gf && !fixed.m_pReuse) grade(nf, w, gw, f);
    else if (gf && !gw && !walking.m_pReuse) grade(nw, f, gf, w);
    if (m_pDlg->m_nWalkingOffset) AddWalkPointMark(w, w.m_ptCurrent);
    if (m_pDlg->m_nFixedOffset) AddWalkPointMark(m_Chain.back(), m_Chain.back().m_ptCurrent);
    m_strTyped.clear();
    m_strAppliedTyped.clear();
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
        const int d1 = SeamDistance(u, segs, point, r, 1), d2 = whole - d1;
        // The way taken never passes the record's start.
        int d = 0;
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
        return false;
    });
    if (!notch || best >= range) {
        notch = nullptr;
        return 0;
    }
    return 1;
}

bool CTSewUpPttn::SkipEase(bool onWalking, CPoint p) {
    if (!m_pDlg || !m_pDlg->m_bAutoSkip) return false;
    const CWalkSeam& other = onWalking ? m_Chain.back() : m_Chain.front();
    CGNotchBase* notch = nullptr;
    CPoint partner;
    if (!FindEaseNotch(m_nWalkSize, other, other.m_ptCurrent, notch, partner, std::abs(m_pDlg->m_nSkipRange)))
        return false;
    if (onWalking) ReanchorAt(m_Chain.size() - 1, p, partner, false);
    else ReanchorAt(m_Chain.size() - 1, partner, p, false);
    return true;
}

// ---------------------------------------------------------------- assistant lines

CGDPLine* CTSewUpPttn::EditedLine() const {
    auto* curve = dynamic_cast<CGAssistantCurve*>(m_pEditedCurve);
    return curve ? curve->GetLine() : nullptr;
}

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
    MovePoint(m_pEditedNode->m_pPoint, style->GetBaseSizeIndex(), at.x, at.y);
    piece->UpdateCtrlPointInSize(-1, EditedLine());
}

void CTSewUpPttn::LeaveLineEdit() {
    m_pEditedCurve = nullptr;
    m_pEditedNode = nullptr;
    m_nStep = 2;
}

void CTSewUpPttn::PutNodeDown() {
    m_pEditedNode = nullptr;
    m_nStep = 4;
}

int CTSewUpPttn::OnDeleteDown() {
    if (CTKSTool* helper = GetHelper()) return helper->OnDeleteDown();
    CGDPLine* line = EditedLine();
    if (m_nStep != 4 || !line || !m_pLineNode) return 0;
    // A line keeps two nodes at least; its change is an entry of its own.
    if (line->GetNodeCount() <= 2) return 1;
    SaveUndo();
    DeleteLinePoint(m_pLineNode->m_pPoint, line);
    m_pEditedCurve->GetPattern()->UpdateCtrlPointInSize(-1, line);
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
            out = CDraftHover();
            out.m_pLine = line;
            out.m_pt = hit;
        }
    }
    return out.m_pLine || out.m_pPoint;
}

void CTSewUpPttn::DrawDraftHover(CDC* dc) const {
    const CGStyle* style = GetStyle();
    const int base = style->GetBaseSizeIndex();
    if (m_Draft.m_pPoint) {
        DrawPointMark(nullptr, dc, m_Draft.m_pt.x, m_Draft.m_pt.y, g_MarkColor1, 2, g_PointMarkSize2);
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

int CTSewUpPttn::HandOverDrafting(UINT flags, CPoint pt) {
    CTKSTool* tool = TakeOverTool();
    return tool ? tool->OnLButtonDown(flags, pt) : 1;
}

void CTSewUpPttn::BoxPickDrafting() {
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nElementKinds = DP_LINE;
    state.m_nSizeFilter = GetStyle() ? GetStyle()->GetBaseSizeIndex() : -1;
    m_BoxElements.clear();
    BoxPickDraftElements();
}

int CTSewUpPttn::OnLButtonUp(UINT flags, CPoint pt) {
    if (CTKSTool* helper = GetHelper()) return helper->OnLButtonUp(flags, pt);
    if (!m_bBoxPick) return 1;
    m_ptBoxEnd = pt;
    BoxPickDrafting();
    const bool lines = !m_BoxElements.empty();
    const CPoint start = m_ptBoxStart;
    ClearBoxPick();
    if (lines) {
        if (CTKSTool* tool = TakeOverTool()) {
            // The box goes on in the tool that takes the lines.
            tool->m_bBoxPick = 1;
            tool->m_ptBoxStart = start;
            tool->m_ptBoxEnd = pt;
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
    m_nWalkSize = -1;
    m_nOverlapMode = 0;
    m_Saved.clear();
    m_SavedView = CViewTransform();
    m_strAppliedTyped.clear();
    m_bCtrlArmed = 1;
    m_nWalkStartTime = 0;
}

void CTSewUpPttn::Deactivate() {
    CTKSTool::Deactivate();
    m_Chain.clear();
    m_ChainList.clear();
    PieceGrab(true);
}

int CTSewUpPttn::OnCtrlDown() {
    if (GetHelper()) return 0;
    if (m_nStep != 2 || !HasWalk()) return 0;
    if (!m_bCtrlArmed) {
        if (ElapsedSeconds(m_nWalkStartTime, m_Ticks()) * 1000.0 < kSewUpCtrlArmMs) return 0;
        m_bCtrlArmed = 1;
    }
    ToggleOverlap();
    return 1;
}

int CTSewUpPttn::OnConfirm() {
    if (!m_strTyped.empty()) {
        m_strTyped.clear();
        m_strAppliedTyped.clear();
        OnMouseMove(0, m_ptLastMouse);
    }
    return 1;
}

int CTSewUpPttn::OnMouseMove(UINT flags, CPoint pt) {
    if (CTKSTool* helper = GetHelper()) {
        helper->OnMouseMove(flags, pt);
        return 1;
    }
    m_ptLastMouse = pt;
    if (m_nStep == 4 || m_nStep == 5) {
        SetCursorId(kCursorSewUpEditLine);
        m_bHoverFound = m_bOverSeam = 0;
        m_Hover = CWalkPoint();
        m_pOverCurve = nullptr;
        if (m_nStep == 4) PickEditedLine(pt);
        else DragEditedNode(flags, pt);
        Redraw();
        return 1;
    }
    SetCursorId(kCursorSewUp);
    if (m_nStep == 0 && HasWalk()) m_nStep = 2;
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
    if (m_nStep == 2) ApplyTypedDistance();
    CWalkPoint hover;
    m_bHoverFound = PickWalkPoint(pt, hover);
    m_Hover = m_bHoverFound ? hover : CWalkPoint();
    // A piece's walk point comes before the drafting under it: pieces taken
    // from drafting lie on their lines.
    m_bOverDraft = !m_bHoverFound && m_nStep == 0 && PickDrafting(pt, m_Draft);
    if (!m_bOverDraft) m_Draft = CDraftHover();
    m_pOverCurve = !m_bHoverFound && m_nStep == 2 && HasWalk() ? PickAssistantCurve(pt) : nullptr;
    if (m_pOverCurve) SetCursorId(kCursorSewUpOverLine);
    m_bOverSeam = !m_bHoverFound && !m_pOverCurve && m_nStep == 2 && HasWalk() && PickSeamLine(pt, m_SeamPick);
    Redraw();
    return m_bHoverFound;
}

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
        if (!m_bHoverFound || m_Hover.m_pPiece == m_Start.m_pPiece) return 1;
        m_nOverlapMode = (flags & MK_CONTROL) ? 1 : 0;
        std::vector<CWalkSeam> records;
        if (!BeginWalk(records)) {
            Reset();
            return 1;
        }
        m_Chain = m_ChainList = records;
        // The walk's one entry, before the first placement changes.
        SaveUndo();
        SavePlacements();
        m_nWalkDistance = m_nPrevDistance = 0;
        m_nWalkStartTime = m_Ticks();
        m_bCtrlArmed = 0;
        m_nStep = 2;
        ShowWalkState();
        if (m_pDlg) m_pDlg->ShowWalkLength(0);
        SetWalkDistance(0);
    } else if (m_nStep == 2 && HasWalk()) {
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
    if (m_nStep == 0) result = CTKSTool::OnRButtonDown(flags, pt);
    else if (m_nStep == 2) Finish();
    Redraw();
    return result;
}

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
    PieceGrab(m_nStep != 2);
    OnMouseMove(0, m_ptLastMouse);
}

void CTSewUpPttn::ReWalk() {
    // The fixed pieces keep the sense they walked in; no new entry, and the
    // placements to go back to stay those of the first walk.
    const int forward = m_Chain[1].m_bForward;
    std::vector<CWalkSeam> records;
    if (!BeginWalk(records)) {
        m_bReWalk = 0;
        m_nStep = 2;
        PieceGrab(false);
        return;
    }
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

void CTSewUpPttn::Finish() {
    // Without the dialog the pieces stay where the walk left them.
    if (m_pDlg && m_pDlg->m_bReturnToStart && HasWalk()) {
        FlipBack();
        GetStyle()->SetViewport(m_SavedView);
        for (const CSavedPlacement& s : m_Saved)
            s.m_pPiece->SetPlacement(s.m_bShown, s.m_ptOffset, s.m_ptCentre, s.m_dAngle);
    }
    Reset();
    PieceGrab(true);
    OnMouseMove(0, m_ptLastMouse);
}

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

void CTSewUpPttn::Draw(CDC* dc) {
    if (CTKSTool* helper = GetHelper()) {
        helper->Draw(dc);
        return;
    }
    if (m_nStep == 0 && m_bBoxPick) {
        if (PointDistance(m_ptBoxStart, m_ptBoxEnd) > 4 || !m_BoxElements.empty())
            DrawBoxOutline(dc, 1.0f + g_LineThickness, g_MarkColor1);
        return;
    }
    if ((m_nStep == 4 || m_nStep == 5) && EditedLine()) {
        CGPattern* piece = m_pEditedCurve->GetPattern();
        const int base = GetStyle()->GetBaseSizeIndex();
        EditedLine()->DrawPlacedWithNodes(base, dc, piece->GetPlacement(), g_MarkColor1, GetStyle()->GetViewport());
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
        DrawPointMark(m_Hover.m_pPiece, dc, m_Hover.m_pt.x, m_Hover.m_pt.y, g_MarkColor1, 2, g_PointMarkSize2);
    else if (m_bOverDraft)
        DrawDraftHover(dc);
    else if (m_bOverSeam)
        DrawXMark(m_SeamPick.m_pPiece, dc, m_SeamPick.m_pt.x, m_SeamPick.m_pt.y, g_MarkColor1, 5);
    if ((m_nStep == 1 || m_nStep == 3) && m_Start.m_pPiece)
        DrawDotMark(m_Start.m_pPiece, dc, m_Start.m_pt.x, m_Start.m_pt.y, g_MarkColor1, 3);
    if ((m_nStep == 2 || m_nStep == 3) && HasWalk()) {
        const CWalkSeam& w = m_Chain.front();
        if (!SamePoint(w.m_ptCurrent, w.m_ptAhead)) {
            // The walking normal: across the walking seam at the walk point.
            const double half = g_PointMarkSize2 * GetStyle()->GetViewScale();
            const double dx = w.m_ptAhead.x - w.m_ptCurrent.x, dy = w.m_ptAhead.y - w.m_ptCurrent.y;
            const double len = std::hypot(dx, dy);
            CPointList normal;
            normal.AddTail(CPoint(RoundClamp(w.m_ptCurrent.x - dy / len * half), RoundClamp(w.m_ptCurrent.y + dx / len * half)));
            normal.AddTail(CPoint(RoundClamp(w.m_ptCurrent.x + dy / len * half), RoundClamp(w.m_ptCurrent.y - dx / len * half)));
            DrawPointList(w.m_pPiece, dc, normal, 0, 1.0f + g_LineThickness, g_MarkColor1);
        }
        // Where the offsets of the dialog put the notches.
        if (m_pDlg && m_pDlg->m_nWalkingOffset != 0 && !SamePoint(w.m_ptCurrent, m_pDlg->m_ptWalkingMarker))
            DrawDotMark(w.m_pPiece, dc, m_pDlg->m_ptWalkingMarker.x, m_pDlg->m_ptWalkingMarker.y, g_MarkColor2, 3);
        if (m_pDlg && m_pDlg->m_nFixedOffset != 0 && !SamePoint(m_Chain.back().m_ptCurrent, m_pDlg->m_ptFixedMarker))
            if (CGPattern* piece = FindChainPiece(m_pDlg->m_ptFixedMarker))
                DrawDotMark(piece, dc, m_pDlg->m_ptFixedMarker.x, m_pDlg->m_ptFixedMarker.y, g_MarkColor3, 3);
    }
    DrawCursorTexts(dc);
}
