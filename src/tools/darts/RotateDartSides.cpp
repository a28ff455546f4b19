// The rotate-dart tool's preparation of the curve it turns part of: the
// re-split copy, its side segments with their temporary lines, and the dart
// snapshots the finish carries along.
#include "tools/darts/RotateDartSides.h"

#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/RectMapping.h"
#include "geometry/PolylineIntersect.h"
#include "model/edit/NodeEditing.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/BorderRefit.h"
#include "tools/SegmentKeyPoints.h"
#include "tools/darts/VDart.h"

#include <algorithm>
#include <cmath>

// The self-assignment test has to come first, because Clear would otherwise empty the very arrays
// about to be copied. The dart pointer is copied as it is, so two snapshots can refer to the same
// dart.
CDartSnapshot& CDartSnapshot::operator=(const CDartSnapshot& other) {
    if (this == &other) return *this;
    Clear();
    m_pDart = other.m_pDart;
    m_Point1 = other.m_Point1;
    m_Point2 = other.m_Point2;
    m_Point3 = other.m_Point3;
    m_Point4 = other.m_Point4;
    return *this;
}

// Clear drops the reference without deleting the dart, since a snapshot does not own it.
void CDartSnapshot::Clear() {
    m_pDart = nullptr;
    for (CArray<CPoint>* a : {&m_Point1, &m_Point2, &m_Point3, &m_Point4}) *a = CArray<CPoint>();
}

namespace rotdart {
namespace {

using CSegment = CBorderSegmentAt;

// Accepts a null curve and falls back to the default scale when there is no piece or style.
// Callers multiply the result by 0.1 to get a tolerance of a tenth of a millimetre in drawing
// units.
int UnitsOf(const CGPCurve* curve) {
    const CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    return piece && piece->GetStyle() ? piece->GetStyle()->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

// The first operand is widened to double before the subtraction, so coordinates far apart cannot
// overflow the integer type.
double Dist(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// The curve's segments from its first corner; a curve of one segment gives
// it whole, its polyline closed.
std::vector<CSegment> Segments(CGPCurve* curve, int size) {
    int single = 0;
    if (!curve->GetSingleSegmentType(&single)) return BorderSegmentsAt(curve, size);
    CSegment whole;
    whole.type = single;
    curve->CopyCtrlPoints(&whole.points);
    curve->BuildSegmentPolyline(single, size, whole.points, &whole.polyline);
    CPointList& p = whole.polyline;
    // The head is appended only when the ends differ, so a polyline that is already closed does
    // not get a doubled last point.
    if (p.GetCount() > 0 && !(p.GetHead() == p.GetTail())) p.AddTail(p.GetHead());
    return {whole};
}

CGPCurve* NewCurveLike(const CGPCurve* curve) {
    CGPattern* piece = curve->GetPattern();
    switch (curve->GetKind()) {
    case PK_BORDER: return new CGBorder(piece);
    case PK_INNER_BORDER: return new CGInnerBorder(piece);
    case PK_SEAM_LINE: return new CGSeamLine(piece);
    case PK_INNER_SEAM_LINE: return new CGInnerSeamLine(piece);
    // A curve of another kind gives null, which makes ResplitCurve stop before it has added
    // anything to the piece.
    default: return nullptr;
    }
}

CPointList Deduplicated(const CPointList& list) {
    CPointList out = list;
    RemoveDuplicatePointsOpen(out);
    return out;
}

// The copy belongs to the curve passed in, which may differ from the source's own:
// MergeCtrlPointsIntoBorder uses this to carry points of the re-split over to the border. Position
// and tangents are cloned, so moving the copy leaves the source in place.
CGPCtrlPoint* CopyCtrlPoint(CGPattern* piece, const CGPCtrlPoint* from, CGPCurve* curve) {
    auto* copy = new CGPCtrlPoint(curve);
    copy->m_nType = from->m_nType;
    copy->m_pPoint = CloneDesignPoint(piece, from->m_pPoint);
    copy->m_pStartTangent = CloneDesignPoint(piece, from->m_pStartTangent);
    copy->m_pEndTangent = CloneDesignPoint(piece, from->m_pEndTangent);
    copy->m_bGrading = from->m_bGrading;
    copy->m_nFlagA = from->m_nFlagA;
    copy->m_nFlagB = from->m_nFlagB;
    return copy;
}

}  // namespace

// Cuts the closed outline into one part between each pair of neighbouring split points, cuts the
// parts again at the old segment joints, and rebuilds control points for every piece from the
// segment it came from. The split points must be distinct objects that have a position in this
// size. Each failing check returns before the new curve is added, so a null result leaves the
// piece as it was.
CGPCurve* ResplitCurve(int size, CGPCurve* curve, const std::vector<CGDPPoint*>& points) {
    if (!curve || !curve->GetPattern() || points.size() < 2) return nullptr;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i] || size < 0 || size >= points[i]->GetPosCount()) return nullptr;
        for (std::size_t j = 0; j < i; ++j)
            if (points[i] == points[j]) return nullptr;
    }
    CGPattern* piece = curve->GetPattern();
    const int u = UnitsOf(curve);
    const std::vector<CSegment> segments = Segments(curve, size);
    if (segments.empty()) return nullptr;
    // Neighbouring segments share their joint, so a point equal to the current tail is skipped and
    // the joint enters the outline once.
    CPointList outline;
    for (const CSegment& s : segments)
        for (CPoint p : s.polyline)
            if (outline.IsEmpty() || !(outline.GetTail() == p)) outline.AddTail(p);
    // The parts between consecutive split points, each of two points at least.
    std::vector<CPointList> parts;
    // The index wraps, so n split points give n parts that together go round the outline: three
    // points give 0 to 1, 1 to 2 and 2 to 0.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CPoint a = points[i]->GetPos(size), b = points[(i + 1) % points.size()]->GetPos(size);
        // Two split points at one place leave a part of a single point
        // between them (the walk would go the whole way round).
        if (a == b) return nullptr;
        CPointList part;
        if (!ExtractClosedPartCCW(u, outline, a.x, a.y, b.x, b.y, part)) return nullptr;
        if (Deduplicated(part).GetCount() < 2) return nullptr;
        parts.push_back(std::move(part));
    }
    CPointList breaks;
    CPointListArray polylines;
    for (const CSegment& s : segments) {
        // Empty polylines are added too, so that an index into this array is also the index of the
        // segment. The lookup by nearest piece further down depends on that.
        polylines.Add(s.polyline);
        if (s.polyline.IsEmpty()) continue;
        if (breaks.IsEmpty()) breaks.AddTail(s.polyline.GetHead());
        breaks.AddTail(s.polyline.GetTail());
    }
    CGPCurve* made = NewCurveLike(curve);
    if (!made) return nullptr;
    piece->AddPrimitive(made);
    std::vector<CGPCtrlPoint*> collected;
    for (const CPointList& part : parts) {
        CPointListArray pieces;
        SplitPolylineAtPoints(part, breaks, pieces);
        for (int k = 0; k < pieces.GetSize(); ++k) {
            if (pieces[k].GetCount() < 2) continue;
            // A piece no longer knows its source, so the old segment nearest its midpoint is
            // looked up. That segment supplies the type and the control points to copy.
            const int at = NearestPieceToMidpoint(pieces[k], polylines);
            if (at < 0) continue;
            const CSegment& s = segments[static_cast<std::size_t>(at)];
            std::vector<CGPCtrlPoint*> run;
            MakeSegmentCtrlPoints(size, pieces[k], s.type, s.points, made, &run);
            collected.insert(collected.end(), run.begin(), run.end());
        }
    }
    // Each piece makes control points at both of its ends, so two pieces that meet leave two
    // points at their joint. Merging brings the joint back to one.
    MergeCoincidentCtrlPoints(size, &collected);
    // Each split point's nearest control point takes its positions exactly.
    for (CGDPPoint* split : points) {
        CGPCtrlPoint* nearest = nullptr;
        double best = 0.0;
        for (CGPCtrlPoint* cp : collected) {
            const double d = Dist(cp->m_pPoint->GetPos(size), split->GetPos(size));
            if (!nearest || d < best) nearest = cp, best = d;
        }
        if (!nearest) continue;
        // Positions are copied for every size both points have, not just the working one, so the
        // new corner follows the split point through the grading.
        for (int s = 0; s < split->GetPosCount() && s < nearest->m_pPoint->GetPosCount(); ++s) {
            const CPoint p = split->GetPos(s);
            nearest->m_pPoint->SetPos(s, p.x, p.y);
        }
    }
    CCtrlPointList list;
    for (CGPCtrlPoint* cp : collected) list.AddTail(cp);
    made->SetCtrlPoints(list, 1);
    made->SetModified(-1);
    return made;
}

// Picks the key positions of one piece of curve and makes a control point for each. The output
// stays empty without a piece or with fewer than two distinct samples. The new points are only
// handed back in the list; setting them on the curve is left to the caller.
void MakeSegmentCtrlPoints(int size, const CPointList& q, int segmentType, const CCtrlPointList& segmentPoints,
                           CGPCurve* curve, std::vector<CGPCtrlPoint*>* out) {
    out->clear();
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    const CPointList samples = Deduplicated(q);
    if (!piece || samples.GetCount() < 2) return;
    const int u = UnitsOf(curve);
    CPointList positions, keys;
    for (const CGPCtrlPoint* cp : segmentPoints)
        if (cp->m_pPoint && size < cp->m_pPoint->GetPosCount()) positions.AddTail(cp->m_pPoint->GetPos(size));
    int type = CPT_STRAIGHT;
    // Two samples can only be a straight run, so both become keys and the type stays straight
    // whatever the source segment was.
    if (samples.GetCount() == 2) {
        keys = samples;
    } else {
        KeyPointsByType(u, samples, positions, segmentType, &keys);
        if (segmentType == SEG_SPLINE || segmentType == SEG_SPLINE_NATURAL || segmentType == SEG_CLOSED_SPLINE)
            type = CPT_CURVE;
        else if (segmentType == SEG_ARC || segmentType == SEG_CIRCLE) type = CPT_ARC;
    }
    for (CPoint key : keys) {
        const CGPCtrlPoint* own = nullptr;
        for (const CGPCtrlPoint* cp : segmentPoints)
            if (cp->m_pPoint && size < cp->m_pPoint->GetPosCount() && cp->m_pPoint->GetPos(size) == key) {
                own = cp;
                break;
            }
        // A key lying exactly on an old control point takes a copy of it, which keeps its type,
        // tangents and positions in the other sizes. A key elsewhere has just the one position
        // known in this size and gets a new point.
        if (own) {
            out->push_back(CopyCtrlPoint(piece, own, curve));
            continue;
        }
        auto* point = new CGDPPoint(piece, g_LineColor, 0);
        point->SetPos(-1, key.x, key.y);
        piece->AddCtrlPoint(point);
        auto* cp = new CGPCtrlPoint(curve);
        cp->m_nType = type;
        cp->m_pPoint = point;
        cp->m_nFlagA = 1;
        cp->m_nFlagB = 0;
        out->push_back(cp);
    }
    // The ends are where pieces join, so they become graded corners. The two opening types are
    // left alone, because they mark the pair of points at the mouth of a dart, as CommitDart sets
    // them.
    for (CGPCtrlPoint* end : {out->front(), out->back()}) {
        if (end->m_nType != CPT_CORNER && end->m_nType != CPT_OPENING_FIRST && end->m_nType != CPT_OPENING_SECOND)
            end->m_nType = CPT_CORNER;
        end->m_bGrading = 1;
    }
}

// Thins out control points closer than a tenth of a millimetre in the given size. The dropped ones
// are gathered and deleted at the end, so no comparison touches a freed point.
void MergeCoincidentCtrlPoints(int size, std::vector<CGPCtrlPoint*>* points) {
    const CGPCurve* curve = points->empty() ? nullptr : points->front()->m_pCurve;
    const double t = 0.1 * UnitsOf(curve);
    std::vector<CGPCtrlPoint*> dropped;
    const auto drop = [&dropped](CGPCtrlPoint* a, CGPCtrlPoint* b) {
        CGPCtrlPoint* d = CtrlPointToDrop(a, b);
        dropped.push_back(d);
        return d;
    };
    MergeCloseRun(*points, size, t, drop, [](CGDPPoint*, CGDPPoint*) {});
    // The curve is closed, so the last point can also coincide with the first, which a run from
    // front to back does not compare. The size test keeps a lone point from being measured against
    // itself and dropped.
    if (points->size() >= 2) {
        CGPCtrlPoint *first = points->front(), *last = points->back();
        if (first->m_pPoint && last->m_pPoint && size < first->m_pPoint->GetPosCount() &&
            size < last->m_pPoint->GetPosCount() &&
            Dist(first->m_pPoint->GetPos(size), last->m_pPoint->GetPos(size)) < t) {
            dropped.push_back(last);
            points->pop_back();
        }
    }
    for (CGPCtrlPoint* d : dropped) delete d;
}

// Collects the segments that lead from one position to the other in curve order and gives each a
// temporary line to turn. The list stays empty if the curve is a single segment, the two positions
// are equal, or no segment starts at the one or ends at the other within the tolerance.
void CollectSideSegments(int size, CGPCurve* curve, CPoint from, CPoint to, CSideList* out) {
    out->clear();
    int single = 0;
    if (!curve || !curve->GetPattern() || curve->GetSingleSegmentType(&single) || from == to) return;
    const double t = 0.1 * UnitsOf(curve);
    const std::vector<CSegment> segments = Segments(curve, size);
    const int n = static_cast<int>(segments.size());
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i) {
        const CPointList& p = segments[static_cast<std::size_t>(i)].polyline;
        if (p.GetCount() < 2) continue;
        if (first < 0 && Dist(p.GetHead(), from) < t) first = i;
        if (last < 0 && Dist(p.GetTail(), to) < t) last = i;
    }
    if (first < 0 || last < 0) return;
    // The walk wraps past the end of the curve: with five segments, first 3 and last 1, it takes
    // 3, 4, 0 and 1. It must end, because last is a valid index and each step moves on by one.
    for (int i = first;; i = (i + 1) % n) {
        const CSegment& s = segments[static_cast<std::size_t>(i)];
        CLineRef entry;
        entry.m_pCurve = curve;
        entry.m_nSegmentKind = s.type;
        for (CGPCtrlPoint* cp : s.points) entry.m_CtrlPoints.push_back(cp);
        entry.m_pLine = MakeSegmentLine(curve->GetPattern(), entry.m_CtrlPoints);
        if (entry.m_pLine) {
            CGDCtrlPointList nodes;
            entry.m_pLine->GetNodes(&nodes);
            // The stored polyline holds one position per node, not the sampled curve. RotateSide
            // hands its points to the nodes in order, so the two counts have to agree.
            for (const CGDCtrlPoint* node : nodes) entry.m_Polyline.AddTail(node->m_pPoint->GetPos(size));
        }
        out->push_back(std::move(entry));
        if (i == last) break;
    }
}

// Builds a line over clones of the control points, so turning it leaves the curve untouched until
// the finish. The line is registered with the piece, and CommitDart later takes it out again.
CGDPLine* MakeSegmentLine(CGPattern* piece, const std::vector<CGPCtrlPoint*>& points) {
    if (!piece || points.size() < 2) return nullptr;
    auto* line = new CGDPLine(piece, g_LineColor, 0);
    CGDCtrlPointList nodes;
    for (const CGPCtrlPoint* cp : points) {
        auto* node = new CGDCtrlPoint();
        // Only the two curve types and the arc carry over. Every other type, the dart openings
        // included, becomes a plain corner on the line.
        node->m_nType = cp->m_nType == CPT_CURVE || cp->m_nType == CPT_FREE_CURVE || cp->m_nType == CPT_ARC
                            ? cp->m_nType
                            : NODE_CORNER;
        node->m_pPoint = CloneDesignPoint(piece, cp->m_pPoint);
        node->m_pStartTangent = CloneDesignPoint(piece, cp->m_pStartTangent);
        node->m_pEndTangent = CloneDesignPoint(piece, cp->m_pEndTangent);
        node->m_nGrading = cp->m_bGrading;
        node->m_nSectionMode = cp->m_nFlagB;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    line->SetLineType(0);
    line->SetDecoration(1, 1, 0, 0);
    line->SetLineWidth(g_LineKind);
    line->SetClosed(0);
    line->MarkChanged(-1);
    return line;
}

// Records where the darts on a stretch of border stand before that stretch moves, because
// RefitDart needs the old positions to work out the motion. A dart counts only when both ends of
// its mouth are among the given points, so one that reaches past the stretch is left out.
void SnapshotDarts(CGPCurve* border, const std::vector<CGDPPoint*>& points, std::vector<CDartSnapshot>* out) {
    out->clear();
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    if (!piece || points.size() < 2) return;
    // Points are matched by identity, not by position. The list must therefore hold the border's
    // own points, which is why CommitDart maps the sides to the border before it takes snapshots.
    const auto listed = [&points](const CGDPPoint* p) {
        return p && std::find(points.begin(), points.end(), p) != points.end();
    };
    const int sizes = piece->GetStyle() ? piece->GetStyle()->GetSizeCount() : 0;
    // The array gets its full length even for a missing point, so the arrays of one snapshot can
    // be indexed by the same size.
    const auto fill = [sizes](CArray<CPoint>& a, const CGDPPoint* p) {
        a.SetSize(sizes);
        if (!p) return;
        for (int s = 0; s < sizes && s < p->GetPosCount(); ++s) a[s] = p->GetPos(s);
    };
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* item = piece->GetNextPrimitive(pos);
        if (item->GetKind() != PK_DART && item->GetKind() != PK_SEAM_LINE_DART) continue;
        CDartSnapshot shot;
        if (auto* v = dynamic_cast<CGVDartBase*>(item); v && v->GetSubKind() == 1) {
            CVDartParams p;
            v->GetParams(&p);
            if (p.border != border || !listed(p.legStart) || !listed(p.legEnd)) continue;
            shot.m_pDart = v;
            fill(shot.m_Point1, p.legStart);
            fill(shot.m_Point2, p.legEnd);
            fill(shot.m_Point3, nullptr);
            fill(shot.m_Point4, p.apex);
        } else if (auto* d = dynamic_cast<CGTaperedDartBase*>(item); d && d->GetSubKind() == 4) {
            CTaperedDartParams p;
            d->GetParams(&p);
            if (p.border != border || !listed(p.mouthStart) || !listed(p.mouthEnd)) continue;
            shot.m_pDart = d;
            fill(shot.m_Point1, p.mouthStart);
            fill(shot.m_Point2, p.mouthEnd);
            fill(shot.m_Point3, p.waistPoint);
            fill(shot.m_Point4, p.tipPoint);
        } else {
            continue;
        }
        out->push_back(shot);
    }
}

// ---- the turn.

CPoint CRotation::PosOf(const CGDCtrlPoint* node, int size) const {
    // Whatever is missing, be it node, point or size, reads as (0, 0). The result does not tell a
    // caller whether the position was really there.
    return node && node->m_pPoint && size >= 0 && size < node->m_pPoint->GetPosCount() ? node->m_pPoint->GetPos(size)
                                                                                       : CPoint(0, 0);
}

CPoint CRotation::LineEnd(bool last, int size) const {
    if (!m_pLine || m_pLine->GetNodeCount() == 0) return CPoint(0, 0);
    CGDCtrlPointList nodes;
    m_pLine->GetNodes(&nodes);
    return PosOf(last ? nodes.GetTail() : nodes.GetHead(), size);
}

// Tells whether the side runs from the mouth to the pivot or the other way. It measures on the
// stored polylines, which turning does not change, so the answer stays the same during a drag. A
// tie counts as mouth first.
bool CRotation::MouthFirst(const CSideList& side) const {
    if (side.empty() || side.front().m_Polyline.IsEmpty() || side.back().m_Polyline.IsEmpty()) return true;
    return Dist(side.front().m_Polyline.GetHead(), m_M) <= Dist(side.back().m_Polyline.GetTail(), m_M);
}

// The pivot is the end farther from the unturned mouth. On a tie the last point wins, which agrees
// with MouthFirst calling the first one the mouth.
CPoint CRotation::StoredPivot(const CSideList& side) const {
    if (side.empty() || side.front().m_Polyline.IsEmpty() || side.back().m_Polyline.IsEmpty()) return m_F;
    const CPoint first = side.front().m_Polyline.GetHead(), last = side.back().m_Polyline.GetTail();
    return Dist(first, m_M) > Dist(last, m_M) ? first : last;
}

// Direction comes from the stored polyline but the node comes from the live line, so its position
// is the turned one. The mouth is on the first or the last line of the side, depending on the
// direction.
CGDCtrlPoint* CRotation::MouthNode(const CSideList& side) const {
    if (side.empty()) return nullptr;
    const CGDPLine* line = MouthFirst(side) ? side.front().m_pLine : side.back().m_pLine;
    if (!line || line->GetNodeCount() == 0) return nullptr;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return MouthFirst(side) ? nodes.GetHead() : nodes.GetTail();
}

// The mirror image of MouthNode: the opposite end of the opposite line.
CGDCtrlPoint* CRotation::PivotNode(const CSideList& side) const {
    if (side.empty()) return nullptr;
    const CGDPLine* line = MouthFirst(side) ? side.back().m_pLine : side.front().m_pLine;
    if (!line || line->GetNodeCount() == 0) return nullptr;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return MouthFirst(side) ? nodes.GetTail() : nodes.GetHead();
}

// Carries the side by the turn and scaling about o that takes r to t. It starts each time from the
// stored polyline, or in other sizes from the curve's control points, and never from the line's
// present state. Repeated calls therefore do not add up, and a later call replaces an earlier one.
void CRotation::RotateSide(int s, CSideList& side, CPoint o, CPoint r, CPoint t) {
    // If two of the three points coincide, no turn is defined, and the unturned positions are
    // written back. Passing the same point three times is how callers reset or close a side.
    const bool turn = !(o == r) && !(r == t) && !(o == t);
    for (CLineRef& entry : side) {
        if (!entry.m_pLine || entry.m_Polyline.GetCount() < 2) continue;
        CPointList points;
        if (s == m_nWorkSize) {
            points = entry.m_Polyline;
        } else {
            for (const CGPCtrlPoint* cp : entry.m_CtrlPoints)
                if (cp->m_pPoint && s < cp->m_pPoint->GetPosCount()) points.AddTail(cp->m_pPoint->GetPos(s));
        }
        if (points.GetCount() < 2) continue;
        if (turn) {
            // Only the ends are mapped about o; the run is then moved onto its new head and swung
            // about it to meet its new tail. With o (0,0), r (10,0) and t (0,10), a run from
            // (10,0) to (20,0) has its ends mapped to (0,10) and (0,20), is shifted to
            // (0,10)-(10,10), and then swings onto (0,20).
            CPointList ends, mapped;
            ends.AddTail(points.GetHead());
            ends.AddTail(points.GetTail());
            MapPolylineSimilar(o, r, t, ends, mapped);
            const CPoint first = mapped.GetHead(), last = mapped.GetTail();
            const CSize shift(first.x - points.GetHead().x, first.y - points.GetHead().y);
            for (POSITION pos = points.GetHeadPosition(); pos;) points.GetNext(pos) += shift;
            MapPolylineSimilar(first, points.GetTail(), last, points, points);
        }
        CGDCtrlPointList nodes;
        entry.m_pLine->GetNodes(&nodes);
        // Positions and nodes are paired in order, and the loop stops when the positions run out.
        POSITION at = points.GetHeadPosition();
        for (CGDCtrlPoint* node : nodes) {
            if (!at) break;
            const CPoint p = points.GetNext(at);
            if (node->m_pPoint && s < node->m_pPoint->GetPosCount()) node->m_pPoint->SetPos(s, p.x, p.y);
        }
        entry.m_pLine->MarkChanged(s);
    }
}

// Both sides are first put back unturned, so each cursor position is handled on its own. A cursor
// exactly on m_F gives no direction and leaves them that way.
void CRotation::PreviewRotation(CPoint c) {
    for (CSideList* side : {&m_SideA, &m_SideB}) RotateSide(m_nWorkSize, *side, m_F, m_F, m_F);
    if (c == m_F) return;
    // The opening never closes over the fixed side.
    if (SameSideOfLine(c.x, c.y, m_FixedProbe.x, m_FixedProbe.y, m_S.x, m_S.y, m_E.x, m_E.y))
        MirrorPoint2P(CPoint(c), m_S, m_E, c);
    const CPoint pivot = m_nMode == 1 ? m_F : StoredPivot(TurningSide());
    // The cursor gives only the direction; the distance is that of the unturned mouth, so the side
    // keeps its length. With the pivot at (0,0), m_M at (100,0) and the cursor at (0,37), the
    // mouth goes to (0,100).
    const CPoint t = PointTowards(pivot, c, Dist(pivot, m_M));
    // SetDartWidth falls back on this point to know which way to open a side that is shut in some
    // size.
    m_Pick = t;
    RotateSide(m_nWorkSize, TurningSide(), pivot, m_M, t);
    // In mode 3 the other side opens as well, to the mirror image across the line from m_S to m_E,
    // but about its own pivot.
    if (m_nMode != 3) return;
    CPoint mirrored;
    MirrorPoint2P(t, m_S, m_E, mirrored);
    RotateSide(m_nWorkSize, OtherSide(), StoredPivot(OtherSide()), m_M, mirrored);
}

// Reads the turning side's mouth from its live line, so that side must already be placed in this
// size. The axis is the dart line as it lies in the same size.
void CRotation::MirrorOtherSide(int size) {
    CPoint mirrored;
    MirrorPoint2P(MouthPos(TurningSide(), size), LineEnd(false, size), LineEnd(true, size), mirrored);
    RotateSide(size, OtherSide(), PivotPos(OtherSide(), size), PosOf(m_pClickedEnd, size), mirrored);
}

// Measures the angle turned in the working size and applies it in every other size about that
// size's own pivot, so the sizes share an angle and not an opening width. Nothing happens with a
// single size or when no angle can be formed.
void CRotation::GradeRotation() {
    if (m_nSizes <= 1) return;
    CSideList& side = TurningSide();
    if (side.empty()) return;
    const CPoint t = MouthPos(side, m_nWorkSize), g = PivotPos(side, m_nWorkSize);
    double cosA = 1.0, sinA = 0.0;
    if (!AngleCosSin(g, m_M, g, t, cosA, sinA)) return;
    // The pivot's control point: the far end of the side.
    const CGPCtrlPoint* pivotPoint =
        MouthFirst(side) ? side.back().m_CtrlPoints.back() : side.front().m_CtrlPoints.front();
    for (int i = 0; i < m_nSizes; ++i) {
        // The working size is skipped because the preview has already placed it, and so is a size
        // in which the pivot has no position.
        if (i == m_nWorkSize || !pivotPoint->m_pPoint || i >= pivotPoint->m_pPoint->GetPosCount()) continue;
        const CPoint pivot = pivotPoint->m_pPoint->GetPos(i), r = PosOf(m_pClickedEnd, i);
        CPoint turned = r;
        RotatePointInPlace(turned, pivot, sinA, cosA);
        RotateSide(i, side, pivot, r, turned);
    }
    // Mirroring runs as a second loop because it needs the turned mouth of each size.
    if (m_nMode != 3) return;
    for (int i = 0; i < m_nSizes; ++i)
        if (i != m_nWorkSize) MirrorOtherSide(i);
}

int CRotation::GetDartDepth(int size) const {
    if (m_nMode == 1 || m_nMode == 2) {
        // The mouth points and the tip form a triangle with two equal legs as long as the dart
        // line. Circles of that radius about the mouth points cross at the tip and its mirror
        // image, so half the distance between them is the height: legs of 50 over a mouth of 60
        // cross 80 apart and give 40. Without two crossings the leg length is returned.
        const int x = static_cast<int>(std::lround(Dist(LineEnd(false, size), LineEnd(true, size))));
        const CPoint a = MouthPos(m_SideA, size), b = MouthPos(m_SideB, size);
        CPoint p, q;
        if (IntersectCirclesPt(a.x, a.y, x, b.x, b.y, x, p, q) == 2)
            return static_cast<int>(std::lround(Dist(p, q) / 2.0));
        return x;
    }
    // Here the tip is an end of the dart line, chosen in the working size as the one nearer m_F.
    // Depth runs from it to the middle of the mouth.
    if (m_nMode == 3) {
        const CPoint apex = Dist(m_F, m_S) < Dist(m_F, m_E) ? LineEnd(false, size) : LineEnd(true, size);
        const CPoint a = MouthPos(m_SideA, size), b = MouthPos(m_SideB, size);
        return static_cast<int>(std::lround(Dist(apex, CPoint((a.x + b.x) / 2, (a.y + b.y) / 2))));
    }
    return 0;
}

// Both lists get one entry per size and hold zeros if a side is missing. That length is what
// ApplyDartWidths checks for when the lists come back.
void CRotation::GetDartSizes(std::vector<int>* widths, std::vector<int>* depths) const {
    widths->assign(static_cast<std::size_t>(std::max(0, m_nSizes)), 0);
    depths->assign(widths->size(), 0);
    if (m_SideA.empty() || m_SideB.empty()) return;
    for (int i = 0; i < m_nSizes; ++i) {
        (*widths)[static_cast<std::size_t>(i)] =
            static_cast<int>(std::lround(Dist(MouthPos(m_SideA, i), MouthPos(m_SideB, i))));
        (*depths)[static_cast<std::size_t>(i)] = GetDartDepth(i);
    }
}

// Swings the side about its pivot until the mouth has the wanted width; the sign of the width is
// ignored. A width below the tolerance puts the side back on its unturned place. If the width
// cannot be reached, the side stays as it is.
void CRotation::SetDartWidth(int size, CSideList& side, int width) {
    const double w = std::abs(width), t = Tolerance();
    const CPoint k = PosOf(m_pClickedEnd, size), pivot = PivotPos(side, size);
    if (w < t) {
        RotateSide(size, side, k, k, k);
        return;
    }
    CPoint h = MouthPos(side, size);
    if (Dist(h, k) < t) {
        // A side shut in this size opens toward the cursor's side.
        h = m_Pick;
        if (SameSideOfLine(h.x, h.y, m_FixedProbe.x, m_FixedProbe.y, m_S.x, m_S.y, m_E.x, m_E.y))
            MirrorPoint2P(CPoint(h), m_S, m_E, h);
    }
    const int radius = static_cast<int>(std::lround(Dist(pivot, k)));
    CPoint p, q, target;
    if (m_nMode == 1 || m_nMode == 2) {
        // The mouth must lie at its own radius from the pivot and at the width from its unturned
        // place k. With the pivot at (0,0), k at (50,0) and width 60, the circles cross at (14,48)
        // and (14,-48). A width over twice the radius has no crossing.
        const int n = IntersectCirclesPt(pivot.x, pivot.y, radius, k.x, k.y, static_cast<int>(std::lround(w)), p, q);
        if (n == 0) return;
        if (n == 1 || p == q) {
            target = p;
        } else if (!(pivot == h)) {
            // Of the two crossings, the one closer to the line from the pivot through the present
            // mouth is taken, so the side keeps opening the way it already does.
            CPoint fp, fq;
            FootOnLinePts(pivot, h, p, fp);
            FootOnLinePts(pivot, h, q, fq);
            target = Dist(p, fp) < Dist(q, fq) ? p : q;
        } else {
            target = Dist(p, h) < Dist(q, h) ? p : q;
        }
    } else {
        // With both sides opening evenly, each mouth point lies half the width from the dart line:
        // 30 for a width of 60. The target is where a parallel at that distance, on the present
        // mouth's side, cuts the circle the mouth travels on. The caller then mirrors the other
        // side to complete the width.
        const CPoint a = LineEnd(false, size), b = LineEnd(true, size);
        CPoint g;
        FootOnLinePts(a, b, h, g);
        // A mouth point on the dart line itself gives no side to open to.
        if (g == h) return;
        const CPoint onParallel = PointTowards(g, h, w / 2.0);
        const CSize along(b.x - a.x, b.y - a.y);
        const int n = IntersectLine2PCirclePt(onParallel, onParallel + along, pivot.x, pivot.y, radius, p, q);
        if (n == 0) return;
        target = n == 1 || Dist(q, h) >= Dist(p, h) ? p : q;
    }
    RotateSide(size, side, pivot, k, target);
}

// Takes the wanted width and depth of each size and turns the sides to fit; lists of another
// length are ignored. Depths are updated in place, so the caller reads back the values in force.
void CRotation::ApplyDartWidths(std::vector<int>& widths, std::vector<int>& depths) {
    if (static_cast<int>(widths.size()) != m_nSizes || static_cast<int>(depths.size()) != m_nSizes) return;
    const double t = Tolerance();
    for (int i = 0; i < m_nSizes; ++i) {
        const auto k = static_cast<std::size_t>(i);
        depths[k] = std::abs(depths[k]);
        const double open = Dist(MouthPos(m_SideA, i), MouthPos(m_SideB, i));
        // Only a size whose width really changed is turned, and its given depth is then replaced
        // by the measured one. Mirroring comes before that measurement, since the depth depends on
        // both mouth points.
        if (std::abs(open - widths[k]) >= t) {
            SetDartWidth(i, TurningSide(), widths[k]);
            if (m_nMode == 3) MirrorOtherSide(i);
            depths[k] = GetDartDepth(i);
        } else if (depths[k] < t) {
            // A size given no depth closes; with two centres both sides close.
            SetDartWidth(i, TurningSide(), 0);
            if (m_nMode == 3) SetDartWidth(i, OtherSide(), 0);
        }
    }
}

// Works out the width every other size would have if it opened by the same angle as the base size.
// Only the list is changed, no side is moved; the base entry and the sizes that cannot be computed
// keep their values.
void CRotation::PropagateBaseWidth(int base, std::vector<int>& widths) const {
    if (m_nSizes <= 1 || static_cast<int>(widths.size()) != m_nSizes || base < 0 || base >= m_nSizes) return;
    const double t = Tolerance();
    // The mouth is at the end of the dart line farther from m_F, and this choice is then used for
    // all sizes.
    const bool mouthAtHead = Dist(m_F, m_E) < Dist(m_F, m_S);
    const CSideList& side = m_nRotating == 1 ? m_SideA : m_SideB;
    const CPoint pa = PivotPos(side, base), ta = MouthPos(side, base);
    double cosA = 1.0, sinA = 0.0;
    if (m_nMode == 1 || m_nMode == 2) {
        // The width is the chord of the turned mouth, so it grows with the side: at 60 degrees a
        // side of 100 opens by 100 and one of 200 by 200.
        if (Dist(pa, m_M) < t || !AngleCosSin(pa, m_M, pa, ta, cosA, sinA)) return;
        for (int j = 0; j < m_nSizes; ++j) {
            if (j == base) continue;
            const CPoint kj = LineEnd(!mouthAtHead, j), pj = PivotPos(side, j);
            if (Dist(pj, kj) < t) continue;
            CPoint turned = kj;
            RotatePointInPlace(turned, pj, sinA, cosA);
            widths[static_cast<std::size_t>(j)] = static_cast<int>(std::lround(Dist(kj, turned)));
        }
        return;
    }
    if (m_nMode != 3) return;
    // In mode 3 the angle is taken at the tip of the dart, not at the side's pivot. In each size a
    // line through the tip at that angle is cut with the circle the mouth travels on, and the
    // distance of the crossing from the dart line is doubled for the two halves.
    const CPoint apexA = LineEnd(mouthAtHead, base);
    if (!AngleCosSin(apexA, m_M, apexA, ta, cosA, sinA)) return;
    // Of two crossings, the one nearer the previous size's choice wins, starting from the base
    // mouth, so neighbouring sizes do not jump to the far crossing. Results therefore depend on
    // the order of the sizes.
    CPoint before = ta;
    for (int j = 0; j < m_nSizes; ++j) {
        if (j == base) continue;
        const CPoint sj = LineEnd(false, j), ej = LineEnd(true, j);
        if (Dist(sj, ej) < t) continue;
        const CPoint kj = mouthAtHead ? sj : ej, apex = mouthAtHead ? ej : sj, pj = PivotPos(side, j);
        CPoint turned = kj;
        RotatePointInPlace(turned, apex, sinA, cosA);
        if (Dist(pj, kj) < t) continue;
        CPoint p, q;
        const int n = IntersectLine2PCirclePt(apex, turned, pj.x, pj.y, static_cast<int>(std::lround(Dist(pj, kj))), p, q);
        if (n == 0) continue;
        const CPoint chosen = n == 1 || Dist(p, before) <= Dist(q, before) ? p : q;
        before = chosen;
        CPoint foot;
        FootOnLinePts(sj, ej, chosen, foot);
        widths[static_cast<std::size_t>(j)] = static_cast<int>(std::lround(2.0 * Dist(chosen, foot)));
    }
}

// ---- the finish.

void MergeCtrlPointsIntoBorder(int size, CGPCurve* border, CGPCurve* resplit) {
    // Brings the points of the re-split curve into the border while keeping the border's own
    // objects where both have a point in the same place. No point of the border is dropped, and
    // new ones are copies, so the re-split can be deleted afterwards.
    if (!border || !resplit || border == resplit || !border->GetPattern()) return;
    CCtrlPointList own, theirs;
    border->CopyCtrlPoints(&own);
    resplit->CopyCtrlPoints(&theirs);
    if (own.IsEmpty() || theirs.IsEmpty()) return;
    const double t = 0.1 * UnitsOf(border);
    const auto pos = [size](const CGPCtrlPoint* cp) {
        return cp->m_pPoint && size < cp->m_pPoint->GetPosCount() ? cp->m_pPoint->GetPos(size) : CPoint(0, 0);
    };
    std::vector<CGPCtrlPoint*> r, b;
    for (CGPCtrlPoint* cp : theirs) r.push_back(cp);
    for (CGPCtrlPoint* cp : own) b.push_back(cp);
    // The two curves may begin at different places, so the re-split is rotated to start nearest
    // the border's first point: C, D, A, B against a border starting at A becomes A, B, C, D.
    std::size_t start = 0;
    for (std::size_t i = 1; i < r.size(); ++i)
        if (Dist(pos(r[i]), pos(b.front())) < Dist(pos(r[start]), pos(b.front()))) start = i;
    std::rotate(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(start), r.end());
    std::vector<CGPCtrlPoint*> made;
    std::vector<bool> consumed(b.size(), false);
    std::size_t next = 0;
    // Only the next unused border point is compared, so both lists must run in the same direction.
    // For a border A, C and a re-split A, B, C, the walk keeps A, copies B and keeps C.
    for (const CGPCtrlPoint* cp : r) {
        if (next < b.size() && Dist(pos(b[next]), pos(cp)) < t) {
            consumed[next] = true;
            made.push_back(b[next++]);
        } else {
            made.push_back(CopyCtrlPoint(border->GetPattern(), cp, border));
        }
    }
    std::vector<CGPCtrlPoint*> result;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (!consumed[i]) result.push_back(b[i]);
    result.insert(result.end(), made.begin(), made.end());
    for (std::size_t i = 0; i < result.size() && i < r.size(); ++i) {
        const int type = result[i]->m_nType;
        if (type != CPT_CORNER && type != CPT_OPENING_FIRST && type != CPT_OPENING_SECOND)
            result[i]->m_nType = r[i]->m_nType;
    }
    CCtrlPointList list;
    for (CGPCtrlPoint* cp : result) list.AddTail(cp);
    border->SetCtrlPoints(list, 0);
    border->SetModified(-1);
}

// Translates a side from the re-split's control points to the border's, found by nearest position.
// The output has an entry for each input entry, left blank if it cannot be mapped. The temporary
// lines are shared, not copied, so a mapped side still shows the turned positions.
void MapSideToBorder(int size, const CSideList& side, CGPCurve* border, CSideList* out) {
    out->clear();
    std::vector<CGPCtrlPoint*> b;
    if (border)
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) b.push_back(border->GetNextCtrlPoint(pos));
    const auto nearest = [&](const CGPCtrlPoint* to) {
        // Starts at index 0 without a check, so it may be called only when the border has points,
        // which the loop below tests first.
        std::size_t best = 0;
        const CPoint at = to->m_pPoint->GetPos(size);
        for (std::size_t i = 1; i < b.size(); ++i)
            if (Dist(b[i]->m_pPoint->GetPos(size), at) < Dist(b[best]->m_pPoint->GetPos(size), at)) best = i;
        return best;
    };
    for (const CLineRef& entry : side) {
        CLineRef mapped;
        if (entry.m_CtrlPoints.size() >= 2 && !b.empty()) {
            mapped.m_pLine = entry.m_pLine;
            mapped.m_pCurve = border;
            mapped.m_nSegmentKind = entry.m_nSegmentKind;
            mapped.m_Polyline = entry.m_Polyline;
            const std::size_t from = nearest(entry.m_CtrlPoints.front()), to = nearest(entry.m_CtrlPoints.back());
            // Walks the border in its own order and wraps at the end. It also stops after a full
            // round, and gives a single point if both ends map to the same one.
            for (std::size_t i = from;; i = (i + 1) % b.size()) {
                mapped.m_CtrlPoints.push_back(b[i]);
                if (i == to || mapped.m_CtrlPoints.size() == b.size()) break;
            }
        }
        out->push_back(std::move(mapped));
    }
}

// Neighbouring segments share their joint, so a point already listed is skipped. The order is that
// of first appearance.
void CollectSidePoints(const CSideList& side, std::vector<CGDPPoint*>* out) {
    out->clear();
    for (const CLineRef& entry : side)
        for (const CGPCtrlPoint* cp : entry.m_CtrlPoints)
            if (cp->m_pPoint && std::find(out->begin(), out->end(), cp->m_pPoint) == out->end())
                out->push_back(cp->m_pPoint);
}

// Moves the border's own points by the same kind of turn the preview gave the temporary lines, one
// size at a time. Only sizes present in all three lists are handled, and a size that did not turn
// is left alone.
void MoveSidePoints(const std::vector<CGDPPoint*>& points, const std::vector<CPoint>& pivots,
                    const std::vector<CPoint>& unturned, const std::vector<CPoint>& present) {
    const std::size_t sizes = std::min({pivots.size(), unturned.size(), present.size()});
    for (std::size_t s = 0; s < sizes; ++s) {
        const CPoint o = pivots[s], r = unturned[s], t = present[s];
        if (o == r || r == t || o == t) continue;
        CPointList at;
        // A point without a position in this size still gets a placeholder, so the list stays in
        // step with the points when the results are handed back. The write below skips it.
        for (const CGDPPoint* p : points) at.AddTail(static_cast<int>(s) < p->GetPosCount() ? p->GetPos(static_cast<int>(s)) : CPoint(0, 0));
        MapPolylineSimilar(o, r, t, at, at);
        POSITION pos = at.GetHeadPosition();
        for (CGDPPoint* p : points) {
            const CPoint q = at.GetNext(pos);
            if (static_cast<int>(s) < p->GetPosCount()) p->SetPos(static_cast<int>(s), q.x, q.y);
        }
    }
}

// Takes the finished positions straight from the temporary lines, where the mirrored side already
// lies in place, so no motion has to be worked out again.
void CopySideFromLines(const CSideList& mapped) {
    for (const CLineRef& entry : mapped) {
        if (!entry.m_pLine || entry.m_CtrlPoints.size() < 2) continue;
        CGDCtrlPointList nodes;
        entry.m_pLine->GetNodes(&nodes);
        auto cp = entry.m_CtrlPoints.begin();
        for (const CGDCtrlPoint* node : nodes) {
            if (cp == entry.m_CtrlPoints.end()) break;
            // The iterator moves on before the null test, so a skipped pair does not shift the
            // pairing of the ones after it.
            CGDPPoint* to = (*cp++)->m_pPoint;
            if (!to || !node->m_pPoint) continue;
            for (int s = 0; s < to->GetPosCount() && s < node->m_pPoint->GetPosCount(); ++s) {
                const CPoint q = node->m_pPoint->GetPos(s);
                to->SetPos(s, q.x, q.y);
            }
        }
    }
}

CGDPLine* CopyDartLine(CGPattern* piece, CGDPLine* line) {
    // The V-dart tool's copy: the same attributes, every point cloned once.
    if (!piece || !line || line->GetOwnerPattern() != piece) return nullptr;
    CGDPLine* copy = CTVDart::CopyLine(line);
    if (copy) copy->MarkChanged(-1);
    return copy;
}

// Brings a dart back into line with its mouth after the border under it has moved. The mouth
// points moved with the border, so only the remaining points of its lines are carried along. The
// snapshot gives the old position and the live dart the new one.
void RefitDart(const CDartSnapshot& shot) {
    std::vector<CGDPLine*> lines;
    CGDPPoint *legA = nullptr, *legB = nullptr, *apex = nullptr;
    if (auto* v = dynamic_cast<CGVDartBase*>(shot.m_pDart); v && v->GetSubKind() == 1) {
        CVDartParams p;
        v->GetParams(&p);
        legA = p.legStart, legB = p.legEnd, apex = p.apex;
        lines = {p.dartLine};
    } else if (auto* d = dynamic_cast<CGTaperedDartBase*>(shot.m_pDart); d && d->GetSubKind() == 4) {
        CTaperedDartParams p;
        d->GetParams(&p);
        legA = p.mouthStart, legB = p.mouthEnd, apex = p.tipPoint;
        lines = {p.upperLine, p.lowerLine};
    } else {
        return;
    }
    if (!legA || !legB || !apex) return;
    // Every free point of the dart's lines once.
    std::vector<CGDPPoint*> free;
    for (const CGDPLine* line : lines) {
        if (!line) continue;
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        // A point used by two lines must be listed once, because each entry is shifted and written
        // back in turn and a second entry would move it twice.
        for (const CGDCtrlPoint* n : nodes)
            if (n->m_pPoint && n->m_pPoint != legA && n->m_pPoint != legB &&
                std::find(free.begin(), free.end(), n->m_pPoint) == free.end())
                free.push_back(n->m_pPoint);
    }
    const CGPattern* piece = shot.m_pDart->GetPattern();
    const double t =
        0.1 * (piece && piece->GetStyle() ? piece->GetStyle()->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM);
    const int sizes = std::min({shot.m_Point1.GetSize(), shot.m_Point2.GetSize(), shot.m_Point4.GetSize()});
    for (int s = 0; s < sizes && s < legA->GetPosCount() && s < legB->GetPosCount(); ++s) {
        const CPoint oa = shot.m_Point1[s], ob = shot.m_Point2[s], oapex = shot.m_Point4[s];
        const CPoint na = legA->GetPos(s), nb = legB->GetPos(s);
        const CPoint oldMid((oa.x + ob.x) / 2, (oa.y + ob.y) / 2), newMid((na.x + nb.x) / 2, (na.y + nb.y) / 2);
        const CSize shift(newMid.x - oldMid.x, newMid.y - oldMid.y);
        double cosA = 1.0, sinA = 0.0;
        bool turn = false;
        // The turn is only worked out when the mouth is open both before and after. With a shut
        // mouth the points are just shifted with its middle.
        if (Dist(oa, ob) >= t && Dist(na, nb) >= t) {
            const int r = static_cast<int>(std::lround(Dist(oldMid, oapex)));
            CPoint p, q;
            // Circles of the old depth about the new mouth points cross on the dart's new axis,
            // one on each side of the mouth. The crossing nearer the present tip keeps the dart
            // pointing the same way.
            if (IntersectCirclesPt(na.x, na.y, r, nb.x, nb.y, r, p, q) != 2) continue;
            const CPoint now = s < apex->GetPosCount() ? apex->GetPos(s) : oapex;
            const CPoint chosen = Dist(q, now) < Dist(p, now) ? q : p;
            // Only the direction to the crossing is used, so the depth does not change. For a
            // mouth of 60 and a depth of 50 the crossing is 40 from the middle, yet the tip stays
            // 50 away.
            turn = AngleCosSin(oldMid, oapex, newMid, chosen, cosA, sinA) != 0;
        }
        for (CGDPPoint* point : free) {
            if (s >= point->GetPosCount()) continue;
            // The shift must come first, since the turn is about the middle of the new mouth.
            CPoint q = point->GetPos(s) + shift;
            if (turn) RotatePointInPlace(q, newMid, sinA, cosA);
            point->SetPos(s, q.x, q.y);
        }
    }
    for (CGDPLine* line : lines)
        if (line) line->MarkChanged(-1);
}

void RefitDarts(const std::vector<CDartSnapshot>& snapshots) {
    for (const CDartSnapshot& shot : snapshots) RefitDart(shot);
}

// Gives per size the pivot, the mouth before the turn and the mouth now, which is what
// MoveSidePoints takes. It reads the temporary lines, so it has to run before they are deleted.
void CRotation::GetSideMotion(const CSideList& mapped, std::vector<CPoint>* pivots, std::vector<CPoint>* unturned,
                              std::vector<CPoint>* present) const {
    pivots->clear();
    unturned->clear();
    present->clear();
    for (int s = 0; s < m_nSizes; ++s) {
        unturned->push_back(PosOf(m_pClickedEnd, s));
        pivots->push_back(PivotPos(mapped, s));
        present->push_back(MouthPos(mapped, s));
    }
}

// Fits the line to the mouth in each size and builds the dart on it. The points v and c must be
// two different control points of one border curve, and the line becomes part of the dart. Depths
// of the wrong count are replaced by the line's own lengths.
CGVDartBase* CRotation::MakeDart(CGDPLine* line, CGPCtrlPoint* v, CGPCtrlPoint* c, std::vector<int> depths,
                                 int apexDistance) {
    if (!line || !v || !c || v == c || !v->m_pCurve || v->m_pCurve != c->m_pCurve || !v->m_pPoint || !c->m_pPoint)
        return nullptr;
    CGPCurve* curve = v->m_pCurve;
    CGPattern* piece = curve->GetPattern();
    if (!piece || (curve->GetKind() != PK_BORDER) || line->GetNodeCount() < 2) return nullptr;
    const double t = Tolerance();
    // The list is a fresh copy each time, but the nodes in it are the line's own, so changes made
    // through it reach the line.
    const auto nodesOf = [line] {
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        return nodes;
    };
    // Lengths are straight from end to end and are taken before any point moves, because the
    // fitting below needs the original ones.
    std::vector<int> lengths;
    for (int s = 0; s < m_nSizes; ++s) {
        const CGDCtrlPointList nodes = nodesOf();
        lengths.push_back(static_cast<int>(std::lround(Dist(PosOf(nodes.GetHead(), s), PosOf(nodes.GetTail(), s)))));
    }
    if (static_cast<int>(depths.size()) != m_nSizes) depths = lengths;
    {
        // The line has to run from the mouth to the tip, so it is reversed unless its tail is the
        // end nearer m_F. The later steps rely on the head being the mouth.
        const CGDCtrlPointList nodes = nodesOf();
        if (!(Dist(PosOf(nodes.GetTail(), m_nWorkSize), m_F) < Dist(PosOf(nodes.GetHead(), m_nWorkSize), m_F)))
            ReverseDesignLine(line);
    }
    const auto read = [&](int s) {
        CPointList out;
        for (const CGDCtrlPoint* n : nodesOf()) out.AddTail(PosOf(n, s));
        return out;
    };
    const auto write = [&](int s, const CPointList& at) {
        POSITION pos = at.GetHeadPosition();
        for (CGDCtrlPoint* n : nodesOf()) {
            if (!pos) break;
            const CPoint q = at.GetNext(pos);
            if (n->m_pPoint && s < n->m_pPoint->GetPosCount()) n->m_pPoint->SetPos(s, q.x, q.y);
        }
    };
    // The first pass puts the head on v and turns the line until its tail is equally far from v
    // and c. With v (0,0), c (60,0) and length 50, the candidates are (30,40) and (30,-40), and
    // the one nearer the shifted tail is taken. A size with a shut mouth is skipped.
    for (int s = 0; s < m_nSizes; ++s) {
        const CPoint vs = v->m_pPoint->GetPos(s), cs = c->m_pPoint->GetPos(s);
        const int n = lengths[static_cast<std::size_t>(s)];
        if (Dist(vs, cs) < t || n < t) continue;
        CPointList at = read(s);
        const CSize shift(vs.x - at.GetHead().x, vs.y - at.GetHead().y);
        for (POSITION pos = at.GetHeadPosition(); pos;) at.GetNext(pos) += shift;
        CPoint p, q;
        if (IntersectCirclesPt(vs.x, vs.y, n, cs.x, cs.y, n, p, q) != 2) continue;
        const CPoint tip = Dist(q, at.GetTail()) < Dist(p, at.GetTail()) ? q : p;
        double cosA = 1.0, sinA = 0.0;
        if (!AngleCosSin(vs, at.GetTail(), vs, tip, cosA, sinA)) continue;
        CPointList turned;
        RotatePointList(at, vs, sinA, cosA, turned);
        write(s, turned);
    }
    // The second pass sets the depth by moving the tip along the axis from the middle of the
    // mouth, with the head held on v. A tip at (30,40) over the middle (30,0) goes to (30,80) for
    // a depth of 80. A depth below the tolerance keeps the first pass.
    for (int s = 0; s < m_nSizes; ++s) {
        const int d = depths[static_cast<std::size_t>(s)];
        if (d < t) continue;
        const CPoint vs = v->m_pPoint->GetPos(s), cs = c->m_pPoint->GetPos(s);
        const CPoint mid((vs.x + cs.x) / 2, (vs.y + cs.y) / 2);
        CPointList at = read(s);
        if (mid == at.GetTail()) continue;
        const CPoint x = PointTowards(mid, at.GetTail(), d);
        MapPolylineSimilar(at.GetHead(), at.GetTail(), x, at, at);
        write(s, at);
    }
    // The line starts on the border point.
    nodesOf().GetHead()->m_pPoint = v->m_pPoint;
    line->MarkChanged(-1);
    auto* dart = new CGVDart(piece);
    piece->AddPrimitive(dart);
    // The dart is added to the sizes that contain the border, so it appears wherever its curve
    // does.
    for (int s = 0; s < piece->GetSizeListCount(); ++s)
        if (piece->IsInSize(s, curve)) piece->AddToSize(s, dart);
    dart->SetParams(CVDartParams{curve, v->m_pPoint, c->m_pPoint, nodesOf().GetTail()->m_pPoint, line, apexDistance});
    dart->SetModified(-1);
    return dart;
}

// Turns the preview into a real dart. The re-split is merged into the border, the mouth point is
// doubled, the sides and the darts on them are moved, the new dart is built, and the temporary
// elements are removed. The order matters, since each step reads what the one before it left.
CGVDartBase* CRotation::CommitDart(const std::vector<int>& depths, int apexDistance) {
    if (m_SideA.empty() || m_SideB.empty() || m_SideA.front().m_CtrlPoints.empty()) return nullptr;
    CGPCurve* resplit = m_SideA.front().m_CtrlPoints.front()->m_pCurve;
    CGPattern* piece = resplit ? resplit->GetPattern() : nullptr;
    CGPPrimitive* found = nullptr;
    if (!piece || !piece->FindInSize(m_nWorkSize, PK_BORDER, &found) || !found) return nullptr;
    auto* border = static_cast<CGPCurve*>(found);
    // Merging comes before mapping, because the sides are looked up among the border's points and
    // need those the re-split added.
    MergeCtrlPointsIntoBorder(m_nWorkSize, border, resplit);
    CSideList mappedA, mappedB;
    MapSideToBorder(m_nWorkSize, m_SideA, border, &mappedA);
    MapSideToBorder(m_nWorkSize, m_SideB, border, &mappedB);
    const auto empty = [](const CSideList& side) {
        return side.empty() || std::all_of(side.begin(), side.end(), [](const CLineRef& e) { return e.m_CtrlPoints.empty(); });
    };
    if (empty(mappedA) || empty(mappedB)) return nullptr;
    // The mouth doubled: v stays where the dart opens, its copy c after it.
    CGPCtrlPoint* v = nullptr;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos);
        if (!v || Dist(cp->m_pPoint->GetPos(m_nWorkSize), m_M) < Dist(v->m_pPoint->GetPos(m_nWorkSize), m_M)) v = cp;
    }
    if (!v) return nullptr;
    CGPCtrlPoint* c = CopyCtrlPoint(piece, v, border);
    CCtrlPointList list;
    border->CopyCtrlPoints(&list);
    list.InsertAfter(list.Find(v), c);
    border->SetCtrlPoints(list, 0);
    v->m_nType = CPT_OPENING_FIRST;
    c->m_nType = CPT_OPENING_SECOND;
    v->m_bGrading = c->m_bGrading = 1;
    const auto beginsWithV = [v](const CSideList& side) {
        return side.front().m_CtrlPoints.size() >= 2 && side.front().m_CtrlPoints.front() == v;
    };
    // The side that starts at the mouth takes the copy c and the other keeps v. From here each
    // side has its own mouth point, so turning one opens a gap and does not drag the other along.
    if (beginsWithV(mappedA)) mappedA.front().m_CtrlPoints.front() = c;
    else if (beginsWithV(mappedB)) mappedB.front().m_CtrlPoints.front() = c;
    else return nullptr;
    std::vector<CGDPPoint*> p, q;
    CollectSidePoints(mappedA, &p);
    CollectSidePoints(mappedB, &q);
    // The snapshots must be taken before the points move, as they hold the old mouth positions.
    std::vector<CDartSnapshot> sp, sq;
    SnapshotDarts(border, p, &sp);
    SnapshotDarts(border, q, &sq);
    CGDPLine* dartLine = CopyDartLine(piece, m_pLine);
    if (!dartLine) return nullptr;
    const CSideList& turning = m_nRotating == 1 ? mappedA : mappedB;
    const CSideList& other = m_nRotating == 1 ? mappedB : mappedA;
    std::vector<CPoint> pivots, unturned, present;
    GetSideMotion(turning, &pivots, &unturned, &present);
    MoveSidePoints(m_nRotating == 1 ? p : q, pivots, unturned, present);
    // The mirrored side is copied from its lines, while the turning side was moved from its motion
    // in the line above.
    if (m_nMode == 3) CopySideFromLines(other);
    // Refitting reads the mouth points where they now are, so it waits until both sides have
    // moved.
    RefitDarts(sp);
    RefitDarts(sq);
    CGVDartBase* dart = MakeDart(dartLine, v, c, depths, apexDistance);
    if (!dart) return nullptr;
    // Everything temporary leaves the piece.
    if (m_pAssistant && piece->FindPrimitive(m_pAssistant)) piece->DeletePrimitive(-1, m_pAssistant);
    m_pAssistant = nullptr;
    for (CSideList* side : {&m_SideA, &m_SideB}) {
        for (CLineRef& entry : *side) {
            // The line may already be gone from the piece, so it is looked up before deletion. The
            // pointer is cleared either way, so the side keeps no stale reference.
            if (entry.m_pLine && piece->FindCtrlPoint(entry.m_pLine)) piece->DeleteCtrlPoint(entry.m_pLine);
            entry.m_pLine = nullptr;
        }
    }
    // The border holds its own copies of these points by now, so the re-split can go.
    if (piece->FindPrimitive(resplit)) piece->DeletePrimitive(-1, resplit);
    // The line and its nodes may have gone with the elements nothing uses.
    m_pLine = nullptr;
    m_pClickedEnd = nullptr;
    piece->UpdatePrimitive(border, 1);
    return dart;
}

}  // namespace rotdart
