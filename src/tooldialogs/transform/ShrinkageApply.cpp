// Applying new fabric shrinkage to one piece: grouping its fabric records by
// their values, splitting off a copy per further group, reshaping each piece
// and keeping its distance-placed notches at the corresponding place.
#include "tooldialogs/transform/ShrinkageDlg.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/edit/PatternGeometry.h"
#include "model/edit/PieceCopy.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Values this close count as equal.
constexpr double kSameShrink = 0.0001;

// Every element marked changed in every size: each is rebuilt when next used.
void MarkAllChanged(CGPattern* piece) { piece->MarkChanged(-1); }

void Reshape(CGPattern* piece, double weft, double warp) {
    CShrinkageDlg::ReplaceNotches(piece, weft, warp);
    ApplyShrinkage(piece, weft, warp);
    MarkAllChanged(piece);
}

// A copy of the piece appended to its style, with every reference resolved.
CGPattern* AppendCopy(CGPattern* piece) {
    CGPattern* copy = AppendPieceCopy(piece);
    MarkAllChanged(copy);
    // With one piece shown at a time the copy waits off the work area.
    if (g_ShowOnePiece) copy->SetShownInWorkArea(0);
    return copy;
}

double RingPerimeter(const std::vector<CPoint>& ring) {
    double length = ExactPolylineLength(ring);
    double closing = 0.0;
    PointDistanceEx(ring.back(), ring.front(), closing);
    return length + closing;
}

// The points from ring[from] walking `length` along the ring (forwards or
// backwards, wrapping), ending on the point that far; less than one lap.
std::vector<CPoint> RunAlongRing(const std::vector<CPoint>& ring, std::size_t from, double length, bool forward) {
    const std::size_t n = ring.size();
    std::vector<CPoint> run{ring[from]};
    double left = length;
    std::size_t j = from;
    for (std::size_t step = 0; step < n && left > 0.0; ++step) {
        const std::size_t k = forward ? (j + 1) % n : (j + n - 1) % n;
        const CPoint p = ring[j], q = ring[k];
        double segment = 0.0;
        PointDistanceEx(p, q, segment);
        if (segment >= left) {
            const double t = left / segment;
            run.emplace_back(RoundClamp(p.x + (static_cast<double>(q.x) - p.x) * t),
                             RoundClamp(p.y + (static_cast<double>(q.y) - p.y) * t));
            break;
        }
        run.push_back(q);
        left -= segment;
        j = k;
    }
    return run;
}

}  // namespace

void CShrinkageDlg::ApplyToPiece(CGPattern* piece, const std::vector<double>& weft, const std::vector<double>& warp) {
    if (!piece || !piece->GetStyle() || weft.empty() || weft.size() != warp.size()) return;
    CGPieceFabricList& fabrics = piece->GetFabrics();
    if (fabrics.IsEmpty()) {
        Reshape(piece, weft[0], warp[0]);
        return;
    }
    std::vector<CShrinkageGroup> groups;
    std::size_t i = 0;
    for (const CGPieceFabric& fabric : fabrics) {
        if (i >= weft.size()) break;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const CShrinkageGroup& g) { return g.IsNear(weft[i], warp[i], kSameShrink); });
        if (group == groups.end()) groups.push_back({weft[i], warp[i], {fabric.m_strName}});
        else group->m_Fabrics.push_back(fabric.m_strName);
        ++i;
    }
    std::vector<CGPattern*> pieces{piece};
    while (pieces.size() < groups.size()) pieces.push_back(AppendCopy(piece));
    for (std::size_t k = 0; k < groups.size(); ++k) {
        CGPattern* x = pieces[k];
        const CShrinkageGroup& g = groups[k];
        CGPieceFabricList& own = x->GetFabrics();
        for (POSITION pos = own.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            const CGPieceFabric& fabric = own.GetNext(pos);
            if (std::find(g.m_Fabrics.begin(), g.m_Fabrics.end(), fabric.m_strName) == g.m_Fabrics.end())
                own.RemoveAt(at);
        }
        if (g.IsNear(x->m_dShrinkageY, x->m_dShrinkageX, kSameShrink)) continue;
        Reshape(x, g.m_dWeftShrink, g.m_dWarpShrink);
    }
}

void CShrinkageDlg::ReplaceNotches(CGPattern* piece, double weft, double warp) {
    if (std::fabs(piece->m_dShrinkageY - weft) < kSameShrink && std::fabs(piece->m_dShrinkageX - warp) < kSameShrink) return;
    const CGStyle* style = piece->GetStyle();
    if (!style) return;
    std::vector<CGNotchBase*> notches;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (p->GetKind() == PK_NOTCH)
            if (auto* notch = dynamic_cast<CGNotchBase*>(p)) notches.push_back(notch);
    }
    // Every new distance is found before any is written: a written notch is
    // marked changed with its curve, which the next one would rebuild.
    std::vector<CNotchPlacement> placements(notches.size());
    std::vector<char> changed(notches.size(), 0);
    for (std::size_t k = 0; k < notches.size(); ++k) notches[k]->GetPlacement(&placements[k]);
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        CPoint a, b;
        if (!PieceGrainEnds(piece, s, &a, &b)) continue;
        // Each curve's outline is reshaped once a size for all its notches.
        std::map<const CGPCurve*, CReshapedOutline> outlines;
        for (std::size_t k = 0; k < notches.size(); ++k)
            if (NewNotchDistance(s, notches[k], a, b, weft, warp, &placements[k], &outlines[placements[k].curve]))
                changed[k] = 1;
    }
    for (std::size_t k = 0; k < notches.size(); ++k) {
        if (!changed[k]) continue;
        const CNotchPlacement& placement = placements[k];
        notches[k]->SetByDistance(placement.curve, placement.pointA, placement.distances, placement.count,
                                  placement.spacing, placement.oneWay);
    }
}

void CShrinkageDlg::ReplaceNotchInSize(int size, CGNotchBase* notch, CPoint a, CPoint b, double weft, double warp) {
    CNotchPlacement placement;
    notch->GetPlacement(&placement);
    if (NewNotchDistance(size, notch, a, b, weft, warp, &placement))
        notch->SetByDistance(placement.curve, placement.pointA, placement.distances, placement.count,
                             placement.spacing, placement.oneWay);
}

bool CShrinkageDlg::NewNotchDistance(int size, const CGNotchBase* notch, CPoint a, CPoint b, double weft, double warp,
                                     CNotchPlacement* placed, CReshapedOutline* kept) {
    CNotchPlacement& placement = *placed;
    if (a == b) return false;
    if (placement.mode != NOTCH_BY_DISTANCE || !placement.curve || !placement.pointA) return false;
    if (size < 0 || size >= static_cast<int>(placement.distances.size()) || placement.distances[size] == 0) return false;
    if (size >= placement.pointA->GetPosCount()) return false;
    CGPattern* piece = notch->GetPattern();
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!style) return false;
    CReshapedOutline built;
    CReshapedOutline& o = kept ? *kept : built;
    if (o.m_pCurve != placement.curve || o.m_nSize != size || o.m_ptA != a || o.m_ptB != b) {
        o = CReshapedOutline();
        o.m_pCurve = placement.curve;
        o.m_nSize = size;
        o.m_ptA = a;
        o.m_ptB = b;
        // Only measured along: a stale size need not build its seams here.
        CPointList outline;
        placement.curve->GetDraftedPolyline(size, &outline);
        o.m_Ring.reserve(static_cast<std::size_t>(outline.GetCount()));
        for (const CPoint& v : outline) o.m_Ring.push_back(v);
        if (o.m_Ring.size() >= 2 && o.m_Ring.back() == o.m_Ring.front()) o.m_Ring.pop_back();
        if (o.m_Ring.size() >= 2) {
            o.m_dPerimeter = RingPerimeter(o.m_Ring);
            o.m_bUsable = o.m_dPerimeter > 0.0;
        }
    }
    if (!o.m_bUsable) return false;
    const CPoint r = placement.pointA->GetPos(size);
    const int d = placement.distances[size];
    const auto at = std::find(o.m_Ring.begin(), o.m_Ring.end(), r);
    if (at == o.m_Ring.end()) return false;
    // The reshaping stretches along the grain and across it, the old
    // shrinkage taken back and the new one put in (as ApplyShrinkage moves
    // the points): a straight piece keeps straight, so the run's length
    // after it is the sum of its stretched pieces.
    const double along = (1.0 - piece->m_dShrinkageX) / (1.0 - warp);
    const double across = (1.0 - piece->m_dShrinkageY) / (1.0 - weft);
    if (!std::isfinite(along) || !std::isfinite(across) || !(along > 0.0) || !(across > 0.0)) return false;
    double gx = static_cast<double>(b.x) - a.x, gy = static_cast<double>(b.y) - a.y;
    const double g = std::hypot(gx, gy);
    gx /= g;
    gy /= g;
    // The run the notch walks from its reference point: the outline's own
    // order, backwards for a negative distance.
    const std::vector<CPoint> run =
        RunAlongRing(o.m_Ring, static_cast<std::size_t>(at - o.m_Ring.begin()),
                     std::fmod(std::fabs(static_cast<double>(d)), o.m_dPerimeter), d >= 0);
    double stretched = 0.0;
    for (std::size_t k = 1; k < run.size(); ++k) {
        const double vx = static_cast<double>(run[k].x) - run[k - 1].x, vy = static_cast<double>(run[k].y) - run[k - 1].y;
        stretched += std::hypot(along * (vx * gx + vy * gy), across * (vy * gx - vx * gy));
    }
    const int length = RoundClamp(stretched);
    placement.distances[size] = d >= 0 ? length : -length;
    return true;
}
