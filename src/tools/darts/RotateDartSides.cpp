// The rotate-dart tool's preparation of the curve it turns part of: the
// re-split copy, its side segments with their temporary lines, and the dart
// snapshots the finish carries along.
#include "tools/darts/RotateDartSides.h"

#include "geometry/Offsets.h"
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

#include <algorithm>
#include <cmath>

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

void CDartSnapshot::Clear() {
    m_pDart = nullptr;
    for (CArray<CPoint>* a : {&m_Point1, &m_Point2, &m_Point3, &m_Point4}) *a = CArray<CPoint>();
}

namespace rotdart {
namespace {

using CSegment = CBorderSegmentAt;

int UnitsOf(const CGPCurve* curve) {
    const CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    return piece && piece->GetStyle() ? piece->GetStyle()->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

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
    default: return nullptr;
    }
}

CPointList Deduplicated(const CPointList& list) {
    CPointList out = list;
    RemoveDuplicatePointsOpen(out);
    return out;
}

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
    CPointList outline;
    for (const CSegment& s : segments)
        for (CPoint p : s.polyline)
            if (outline.IsEmpty() || !(outline.GetTail() == p)) outline.AddTail(p);
    // The parts between consecutive split points, each of two points at least.
    std::vector<CPointList> parts;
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
            const int at = NearestPieceToMidpoint(pieces[k], polylines);
            if (at < 0) continue;
            const CSegment& s = segments[static_cast<std::size_t>(at)];
            std::vector<CGPCtrlPoint*> run;
            MakeSegmentCtrlPoints(size, pieces[k], s.type, s.points, made, &run);
            collected.insert(collected.end(), run.begin(), run.end());
        }
    }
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
    for (CGPCtrlPoint* end : {out->front(), out->back()}) {
        if (end->m_nType != CPT_CORNER && end->m_nType != CPT_OPENING_FIRST && end->m_nType != CPT_OPENING_SECOND)
            end->m_nType = CPT_CORNER;
        end->m_bGrading = 1;
    }
}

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
            for (const CGDCtrlPoint* node : nodes) entry.m_Polyline.AddTail(node->m_pPoint->GetPos(size));
        }
        out->push_back(std::move(entry));
        if (i == last) break;
    }
}

CGDPLine* MakeSegmentLine(CGPattern* piece, const std::vector<CGPCtrlPoint*>& points) {
    if (!piece || points.size() < 2) return nullptr;
    auto* line = new CGDPLine(piece, g_LineColor, 0);
    CGDCtrlPointList nodes;
    for (const CGPCtrlPoint* cp : points) {
        auto* node = new CGDCtrlPoint();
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

void SnapshotDarts(CGPCurve* border, const std::vector<CGDPPoint*>& points, std::vector<CDartSnapshot>* out) {
    out->clear();
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    if (!piece || points.size() < 2) return;
    const auto listed = [&points](const CGDPPoint* p) {
        return p && std::find(points.begin(), points.end(), p) != points.end();
    };
    const int sizes = piece->GetStyle() ? piece->GetStyle()->GetSizeCount() : 0;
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

}  // namespace rotdart
