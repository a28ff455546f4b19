// The inner items of an early piece clipped to its outline: what lies outside
// the base size's outline polygon goes (a point within 1.5 units of an edge
// counts as inside). Assistant lines are cut where they leave the outline:
// each inside stretch becomes an open line of its own.
#include "geometry/PointInPolygon.h"
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyGrading.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyMath.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/entities/OldHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kGrainHoleMark = 0x800;

// The outline's base-size polygon and the inside test on it.
class COutlineClip {
public:
    explicit COutlineClip(const COldEarlyPiece& piece) {
        COldEarlyCurve* c = nullptr;
        if (!piece.FindCurve(0, &c)) return;
        m_outline = dynamic_cast<COldEarlyClosedCurve*>(c);
        if (m_outline) m_outline->GetCachePolyline(g_EarlyBlock.GetFirstSize(), m_polygon);
    }
    bool Valid() const { return m_outline != nullptr; }
    COldEarlyClosedCurve* Outline() const { return m_outline; }
    const std::vector<CPoint>& Polygon() const { return m_polygon; }
    bool Inside(int x, int y) const {
        return PointInPolygonByRay(x, y, m_polygon.data(), static_cast<int>(m_polygon.size())) != 0;
    }

private:
    COldEarlyClosedCurve* m_outline = nullptr;
    std::vector<CPoint> m_polygon;
};

// The piece's curves of the kinds, in chain order, gathered before any goes.
std::vector<COldEarlyCurve*> CurvesOf(const COldEarlyPiece& piece, std::initializer_list<int> kinds) {
    std::vector<COldEarlyCurve*> out;
    COldEarlyCurve* c = piece.GetFirstCurve();
    for (int i = 0; i < piece.GetCurveCount() && c; ++i, c = c->next)
        if (std::find(kinds.begin(), kinds.end(), c->GetKind()) != kinds.end()) out.push_back(c);
    return out;
}

std::vector<COldCurveNode*> PointsOf(const COldEarlyCurve& curve) {
    std::vector<COldCurveNode*> out;
    COldCurveNode* p = curve.GetHead();
    for (int i = 0; i < curve.GetNodeCount() && p; ++i, p = p->next)
        if (p->IsPoint()) out.push_back(p);
    return out;
}

void RemoveIfEmpty(COldEarlyPiece& piece, COldEarlyCurve* curve) {
    if (curve->GetNodeCount() <= 0) piece.RemoveCurve(curve);
}

// Holes and drill holes: a centre outside goes with up to two size nodes after it.
void ClipHoleKind(COldEarlyPiece& piece, int kind) {
    const COutlineClip clip(piece);
    if (!clip.Valid()) return;
    for (COldEarlyCurve* c : CurvesOf(piece, {kind})) {
        for (COldCurveNode* p : PointsOf(*c)) {
            if ((kind == 2 && (p->kindWord & kGrainHoleMark)) || clip.Inside(p->x, p->y)) continue;
            COldCurveNode* n = c->RemovePoint(p);
            for (int i = 0; i < 2 && n && c->GetNodeCount() > 0 && n->Code() == kOldFixedPaired; ++i) n = c->RemoveNode(n);
        }
        RemoveIfEmpty(piece, c);
    }
}

// The last node of a point's run (the point and its size copies).
COldCurveNode* RunEnd(const COldEarlyCurve& curve, COldCurveNode* point) {
    COldCurveNode* p = point;
    for (int i = 1; i < curve.GetNodeCount() && p->next != point && p->next->Code() == kOldSizeCopy; ++i) p = p->next;
    return p;
}

// A following corner and its N-1 copies at (x, y): after the run of `after`,
// or before `before`.
COldCurveNode* NewCrossingAfter(COldEarlyCurve& curve, COldCurveNode* after, CPoint at) {
    COldCurveNode* p = curve.NewAfter(RunEnd(curve, after), at.x, at.y, kOldFollowingCorner, 0);
    COldCurveNode* last = p;
    for (int i = 1; i < EarlySizeCount() && last; ++i) last = curve.NewAfter(last, at.x, at.y, kOldSizeCopy, 0);
    return p;
}
COldCurveNode* NewCrossingBefore(COldEarlyCurve& curve, COldCurveNode* before, CPoint at) {
    COldCurveNode* p = curve.NewBefore(before, at.x, at.y, kOldFollowingCorner, 0);
    for (int i = 1; i < EarlySizeCount(); ++i) curve.NewBefore(before, at.x, at.y, kOldSizeCopy, 0);
    return p;
}

bool Near2(CPoint a, const COldCurveNode* b) {
    return std::abs(static_cast<long long>(a.x) - b->x) <= 2 && std::abs(static_cast<long long>(a.y) - b->y) <= 2;
}

// Points where the line's segments cross the outline's edges go into it.
void InsertCrossings(COldEarlyCurve& line, const COutlineClip& clip) {
    const std::vector<CPoint>& poly = clip.Polygon();
    const std::size_t edges = poly.size();
    const bool closed = line.GetKind() == 8;
    COldCurveNode* head = line.GetHead();
    while (head && !head->IsPoint() && head->next != line.GetHead()) head = head->next;
    if (!head || !head->IsPoint() || edges < 2) return;
    COldCurveNode* a = head;
    std::unordered_set<const COldCurveNode*> inserted;
    // Each turn moves on by at least one point, inserted ones included.
    const long long guard = static_cast<long long>(line.GetNodeCount() + 1) * static_cast<long long>(edges + 1);
    for (long long turn = 0; turn < guard; ++turn) {
        COldCurveNode* b = line.NextPoint(a);
        if (b == a || (!closed && b == head)) break;
        std::vector<CPoint> found;
        for (std::size_t i = 0; i < edges; ++i) {
            const CPoint e1 = poly[i], e2 = poly[(i + 1) % edges];
            int x = 0, y = 0;
            if (OldIntersectSegments(a->x, a->y, b->x, b->y, e1.x, e1.y, e2.x, e2.y, &x, &y) != 1) continue;
            if (!clip.Inside(x, y)) {
                const int d = clip.Inside(x + 1, y + 1) ? 1 : -1;
                x += d;
                y += d;
            }
            found.emplace_back(x, y);
        }
        // In order along the segment, so the points keep the line's course.
        std::sort(found.begin(), found.end(), [a](CPoint p, CPoint q) {
            return EarlyDist2(a->x, a->y, p.x, p.y) < EarlyDist2(a->x, a->y, q.x, q.y);
        });
        COldCurveNode* next = b;
        COldCurveNode* lastAfterEnd = nullptr;
        for (const CPoint& c : found) {
            // A segment that starts at a crossing put in just before touches the edge there again.
            if (inserted.count(a) && Near2(c, a)) continue;
            // At the end: after the end's run, and the walk goes on from there; else before the end.
            COldCurveNode* made = Near2(c, b) ? NewCrossingAfter(line, lastAfterEnd ? lastAfterEnd : b, c)
                                              : NewCrossingBefore(line, b, c);
            inserted.insert(made);
            if (Near2(c, b)) lastAfterEnd = made;
        }
        if (lastAfterEnd) next = lastAfterEnd;
        if (b == head) break;
        a = next;
    }
    GradeFollowingPoints(line);
    if (auto* smooth = dynamic_cast<COldEarlySmoothCurve*>(&line)) smooth->RebuildCache();
}

// Each stretch of the line's points that lie inside the outline or within
// a millimetre of it becomes an open line of its own; the line goes when any
// point lies outside.
void SplitAtOutline(COldEarlyPiece& piece, COldEarlyCurve* line, const COutlineClip& clip) {
    const int u = EarlyUnits();
    auto distance = [&](const COldCurveNode* p) { return clip.Outline()->NearestOutlinePoint(p->x, p->y, 0, nullptr); };
    auto keep = [&](const COldCurveNode* p) { return distance(p) < u || clip.Inside(p->x, p->y); };
    const std::vector<COldCurveNode*> points = PointsOf(*line);
    if (points.empty()) return;
    const int n = static_cast<int>(points.size());
    int start = -1;
    if (line->GetKind() == 8) {
        for (int i = 0; i < n && start < 0; ++i) {
            const COldCurveNode* p = points[static_cast<std::size_t>(i)];
            if (distance(p) > u && !clip.Inside(p->x, p->y)) start = i;
        }
    } else {
        for (const COldCurveNode* p : points)
            if (!clip.Inside(p->x, p->y)) start = 0;
    }
    if (start < 0) return;
    const int sizes = std::max(1, EarlySizeCount());
    const int stored = line->storedKind == 14 || line->storedKind == 15 ? 15 : 9;
    std::vector<COldCurveNode*> run;
    auto flush = [&] {
        if (run.size() > 1) {
            auto* part = new COldEarlyCurve9();
            part->styleWord = line->styleWord;
            part->storedKind = stored;
            for (std::size_t k = 0; k < run.size(); ++k) {
                const COldCurveNode* q = run[k];
                for (int s = 0; s < sizes && q; ++s, q = q->next) {
                    if (s > 0 && q->Code() != kOldSizeCopy) break;
                    const bool end = s == 0 && (k == 0 || k + 1 == run.size());
                    part->NewTail(q->x, q->y, end ? 0 : q->kindWord, q->pointId);
                }
            }
            GradeFollowingPoints(*part);
            part->RebuildCache();
            COldEarlyCurve* added = part;
            piece.AddCurve(added);
        }
        run.clear();
    };
    // From the first outside point (the head for open lines) once round to it.
    for (int k = 0; k < n; ++k) {
        COldCurveNode* p = points[static_cast<std::size_t>((start + k) % n)];
        if (keep(p)) {
            run.push_back(p);
        } else {
            flush();
        }
    }
    flush();
    piece.RemoveCurve(line);
}

}  // namespace

void COldEarlyPiece::ClipHoles() { ClipHoleKind(*this, 2); }
void COldEarlyPiece::ClipDrillHoles() { ClipHoleKind(*this, 4); }

void COldEarlyPiece::ClipButtonholes() {
    const COutlineClip clip(*this);
    if (!clip.Valid()) return;
    for (COldEarlyCurve* c : CurvesOf(*this, {3})) {
        const std::vector<COldCurveNode*> points = PointsOf(*c);
        for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
            if (clip.Inside(points[i]->x, points[i]->y)) continue;
            c->RemovePoint(points[i]);
            if (c->GetNodeCount() > 0) c->RemovePoint(points[i + 1]);
        }
        RemoveIfEmpty(*this, c);
    }
}

void COldEarlyPiece::ClipCircles() {
    const COutlineClip clip(*this);
    if (!clip.Valid()) return;
    for (COldEarlyCurve* c : CurvesOf(*this, {10, 16})) {
        for (COldCurveNode* centre : PointsOf(*c)) {
            if (clip.Inside(centre->x, centre->y)) continue;
            COldCurveNode* radius = c->RemovePoint(centre);
            // Only a radius run is taken with it: a damaged curve's next centre stays.
            if (radius && c->GetNodeCount() > 0 && radius->Code() == kOldValueNode) c->RemovePoint(radius);
        }
        RemoveIfEmpty(*this, c);
    }
}

void COldEarlyPiece::ClipTexts() {
    const COutlineClip clip(*this);
    if (!clip.Valid()) return;
    for (COldEarlyCurve* c : CurvesOf(*this, {11})) {
        const auto* text = dynamic_cast<const COldEarlyCurve11*>(c);
        if (text && !clip.Inside(text->x, text->y)) RemoveCurve(c);
    }
}

void COldEarlyPiece::ClipLines() {
    const COutlineClip clip(*this);
    if (!clip.Valid()) return;
    for (COldEarlyCurve* c : CurvesOf(*this, {8, 9, 14, 15, 26, 27, 28, 29})) {
        const int kind = c->GetKind();
        if (kind == 8 || kind == 9 || kind == 14 || kind == 15) {
            InsertCrossings(*c, clip);
            SplitAtOutline(*this, c, clip);
            continue;
        }
        bool remove = false;
        COldCurveNode* head = c->GetHead();
        if (kind == 26) {
            bool inside = false;
            COldCurveNode* p = head;
            for (int i = 0; i < c->GetNodeCount() && p && !inside; ++i, p = p->next)
                inside = clip.Outline()->ContainsPoint(p->x, p->y) != 0;
            COldCurveCrossing crossing;
            remove = !inside && crossing.FindCrossings(this, *clip.Outline(), *c) == 0;
        } else if (kind == 27) {
            remove = !head || !clip.Inside(head->x, head->y);
        } else if (kind == 28) {
            remove = !head || !clip.Outline()->FindPointAt(head->x, head->y) ||
                     !clip.Outline()->FindPointAt(head->next->x, head->next->y);
        } else {
            for (COldCurveNode* p : PointsOf(*c)) remove = remove || !clip.Inside(p->x, p->y);
        }
        if (remove) RemoveCurve(c);
        else RemoveIfEmpty(*this, c);
    }
}
