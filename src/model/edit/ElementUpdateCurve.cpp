// The update of piece curves after an edit: sections between grading control
// points are refitted once the curve has its own copies of points it shares
// with lines, the ends of assistant lines that follow the curve slide along it,
// and the walks from a control point to its neighbouring grading points.
#include "model/edit/ElementUpdate.h"

#include "model/elements/GElementList.h"
#include "geometry/PolylineParts.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/edit/PatternGeometry.h"

#include <unordered_set>
#include <utility>

namespace {

constexpr double kFollowTolMM = 5.0;

template <class T>
bool Has(const std::vector<T>& v, const T& x) {
    const auto at = std::find(v.begin(), v.end(), x);
    CGElementList::CountSearchSteps(at - v.begin());
    return at != v.end();
}

int SectionBits(const CGPCtrlPoint* c) { return c->m_nFlagB; }

CCtrlPointRun RingOf(const CGPCurve* curve) {
    CCtrlPointList list;
    curve->CopyCtrlPoints(&list);
    CCtrlPointRun run;
    for (auto* e : list) run.push_back(e);
    return run;
}

// Steps round cp's ring from cp (forwards for step 1, backwards for -1) and
// visits each control point up to and including the first grading one, which
// is returned; null when the walk comes back to cp or cp is not on the curve.
template <class Visit>
CGPCtrlPoint* WalkToGrading(const CGPCurve* curve, const CGPCtrlPoint* cp, int step, Visit visit) {
    if (!curve || !cp) return nullptr;
    const CCtrlPointRun ring = RingOf(curve);
    const auto at = std::find(ring.begin(), ring.end(), cp);
    if (at == ring.end()) return nullptr;
    const std::size_t n = ring.size(), start = static_cast<std::size_t>(at - ring.begin());
    for (std::size_t k = 1; k < n; ++k) {
        CGPCtrlPoint* c = ring[(step > 0 ? start + k : start + n - k) % n];
        visit(c);
        if (c->m_bGrading) return c;
    }
    return nullptr;
}

CGPCtrlPoint* CollectSection(const CGPCurve* curve, const CGPCtrlPoint* cp, int step, CDesignPointRun* out) {
    out->clear();
    if (!cp) return nullptr;
    out->push_back(cp->m_pPoint);
    CGPCtrlPoint* other = WalkToGrading(curve, cp, step, [&](const CGPCtrlPoint* c) {
        if (step > 0) out->push_back(c->m_pPoint);
        else out->insert(out->begin(), c->m_pPoint);
    });
    if (!other) out->clear();
    return other;
}

// What moves with a curve onto the copy of one of its points: the other
// primitives resting on the curve and the length records measuring it.
struct CCurveUsers {
    std::vector<CGPPrimitive*> primitives;
    std::vector<CGLengthRecord*> records;
};

CCurveUsers UsersOf(CGPCurve* curve) {
    CCurveUsers users;
    CGPattern* pattern = curve->GetPattern();
    for (POSITION pos = pattern->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = pattern->GetNextPrimitive(pos);
        if (p != curve && p->UsesPrimitive(curve)) users.primitives.push_back(p);
    }
    if (CGStyle* style = pattern->GetStyle())
        for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;) {
            CGLengthRecord* r = style->GetNextLengthRecord(pos);
            if (r->RefersToPrimitive(curve)) users.records.push_back(r);
        }
    return users;
}

// The curve (with its users) takes a copy of every listed point for which
// shared says so; the line that shares it keeps the original, so a refit of
// the curve no longer pulls the line and the other way round.
template <class Shared>
void DetachWhere(CGPCurve* curve, const CDesignPointRun& points, Shared shared) {
    if (!curve || points.empty() || !curve->GetPattern()) return;
    const CCurveUsers users = UsersOf(curve);
    // The curve's points, found by hash rather than by a walk of its control
    // points for each listed point (quadratic in a long border's points).
    std::unordered_set<const CGDPPoint*> onCurve;
    CCtrlPointList controls;
    curve->CopyCtrlPoints(&controls);
    for (const CGPCtrlPoint* c : controls) onCurve.insert(c->m_pPoint);
    for (CGDPPoint* p : points) {
        // A point listed twice was moved to its copy the first time.
        if (!p || !onCurve.count(p) || !shared(p)) continue;
        CGDPPoint* copy = CloneDesignPoint(curve->GetPattern(), p);
        if (!copy) continue;
        for (CGPPrimitive* prim : users.primitives) prim->ReplaceElement(p, copy);
        for (CGLengthRecord* r : users.records) r->ReplaceElement(p, copy);
        curve->ReplaceElement(p, copy);
        onCurve.erase(p);
    }
}

std::vector<CGDPLine*> LinesOf(CGPattern* pattern) {
    std::vector<CGDPLine*> lines;
    for (POSITION pos = pattern->GetFirstCtrlPointPosition(); pos;)
        if (auto* l = dynamic_cast<CGDPLine*>(pattern->GetNextCtrlPoint(pos))) lines.push_back(l);
    return lines;
}

std::vector<CGAssistantCurve*> AssistantsOf(CGPattern* pattern) {
    std::vector<CGAssistantCurve*> found;
    for (POSITION pos = pattern->GetFirstPrimitivePosition(); pos;)
        if (auto* a = dynamic_cast<CGAssistantCurve*>(pattern->GetNextPrimitive(pos))) found.push_back(a);
    return found;
}

// The curve's segments in the base size as polylines: the whole ring for a
// curve of one segment, else one polyline per segment.
std::vector<CPointList> SegmentPolylines(CGPCurve* curve, int b) {
    std::vector<CPointList> polylines;
    int type = 0;
    if (curve->GetSingleSegmentType(&type)) {
        CPointList poly;
        curve->GetPolyline(b, &poly);
        if (!poly.IsEmpty() && poly.GetHead() != poly.GetTail()) poly.AddTail(poly.GetHead());
        polylines.push_back(poly);
        return polylines;
    }
    POSITION stop = nullptr;
    POSITION pos = curve->FindFirstCorner(&stop);
    CCtrlPointList segment;
    for (int t; (t = curve->GetNextSegment(stop, &pos, &segment)) != 0;) {
        CPointList poly;
        curve->BuildSegmentPolyline(t, b, segment, &poly);
        polylines.push_back(poly);
    }
    return polylines;
}

bool LiesOn(int u, const CPointList& poly, CPoint p) {
    CPointList head;
    return PolylineStartToPoint(u, poly, p.x, p.y, head) != 0;
}

// The ends of assistant lines that follow the curve and lie within 5 mm of a
// moved segment in the base size slide along the curve in the other sizes; the
// line is then refitted about them.
void FollowWithAssistantLines(int s, CGPCurve* curve, const CSelItemList& items) {
    CGPattern* pattern = curve->GetPattern();
    const CGStyle* style = curve->GetStyle();
    const int b = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    std::vector<CPointList> kept = SegmentPolylines(curve, b);
    for (CPointList& poly : kept) {
        const bool moved = std::any_of(items.begin(), items.end(), [&](const CSelItem& item) {
            return item.m_pPoint && b < item.m_pPoint->GetPosCount() && LiesOn(u, poly, item.m_pPoint->GetPos(b));
        });
        if (!moved) poly.RemoveAll();
    }
    std::erase_if(kept, [](const CPointList& poly) { return poly.GetCount() < 2; });
    if (kept.empty()) return;
    for (CGAssistantCurve* assistant : AssistantsOf(pattern)) {
        CGDPLine* line = assistant->GetLine();
        if (!line || !assistant->UsesPrimitive(curve)) continue;
        const CNodeRun nodes = NodesOf(line);
        if (nodes.empty()) continue;
        CAssistantEnd start, end;
        assistant->GetParams(&start, &end);
        CSelItemList moved;
        auto follow = [&](const CAssistantEnd& tie, CGDCtrlPoint* node) {
            if (tie.m_nType != TIE_FOLLOWS || tie.m_pPrimitive != curve || !node->m_pPoint) return;
            CGDPPoint* f = node->m_pPoint;
            const CPoint q = f->GetPos(b);
            CPoint h;
            double d = 0.0;
            CGPCtrlPoint *from = nullptr, *atEnd = nullptr, *to = nullptr;
            if (!curve->PickSegmentEx(b, u * kFollowTolMM, q.x, q.y, &h, &d, &from, &atEnd, &to)) return;
            if (std::none_of(kept.begin(), kept.end(), [&](const CPointList& poly) { return LiesOn(u, poly, h); }))
                return;
            // Graded from the foot on the curve; the base position stays.
            f->SetPos(b, h.x, h.y);
            curve->GradePointAlongCurve(b, f);
            f->SetPos(b, q.x, q.y);
            moved.push_back(CSelItem{f, assistant, nullptr, node, line, b});
        };
        follow(start, nodes.front());
        follow(end, nodes.back());
        if (!moved.empty()) UpdateLineInSize(s, line, moved);
    }
}

}  // namespace

CGPCtrlPoint* CollectSectionBefore(const CGPCurve* curve, const CGPCtrlPoint* cp, CDesignPointRun* out) {
    return CollectSection(curve, cp, -1, out);
}

CGPCtrlPoint* CollectSectionAfter(const CGPCurve* curve, const CGPCtrlPoint* cp, CDesignPointRun* out) {
    return CollectSection(curve, cp, 1, out);
}

CGPCtrlPoint* PrevGradingCtrlPoint(const CGPCtrlPoint* cp) {
    return cp ? WalkToGrading(cp->m_pCurve, cp, -1, [](const CGPCtrlPoint*) {}) : nullptr;
}

CGPCtrlPoint* NextGradingCtrlPoint(const CGPCtrlPoint* cp) {
    return cp ? WalkToGrading(cp->m_pCurve, cp, 1, [](const CGPCtrlPoint*) {}) : nullptr;
}

void CollectPointsBetween(const CGPCtrlPoint* a, const CGPCtrlPoint* b, CDesignPointRun* out) {
    out->clear();
    if (!a || !b || !a->m_pCurve || a->m_pCurve != b->m_pCurve) return;
    const CCtrlPointRun ring = RingOf(a->m_pCurve);
    const auto at = std::find(ring.begin(), ring.end(), a);
    CGElementList::CountSearchSteps(at - ring.begin());
    if (at == ring.end() || !Has(ring, const_cast<CGPCtrlPoint*>(b))) return;
    const std::size_t n = ring.size(), start = static_cast<std::size_t>(at - ring.begin());
    out->push_back(a->m_pPoint);
    for (std::size_t k = 1; k <= n; ++k) {
        const CGPCtrlPoint* c = ring[(start + k) % n];
        if (!Has(*out, c->m_pPoint)) out->push_back(c->m_pPoint);
        if (c == b) break;
    }
}

// The points are looked up in a set gathered once: a detach gives the curve
// and its users a new point and leaves every node's point as it was, so no
// point's answer changes on the way.
void DetachPointsSharedWithLines(CGPCurve* curve, const CDesignPointRun& points) {
    if (!curve || !curve->GetPattern() || points.empty()) return;
    std::unordered_set<const CGDPPoint*> shared;
    for (const CGDPLine* line : LinesOf(curve->GetPattern()))
        for (const CGDCtrlPoint* node : NodesOf(line))
            if (node->m_nGrading == 0) shared.insert(node->m_pPoint);
    DetachWhere(curve, points, [&](const CGDPPoint* p) { return shared.count(p) != 0; });
}

void DetachPointsSharedWithAssistantLines(CGPCurve* curve, const CDesignPointRun& points) {
    if (!curve || !curve->GetPattern() || points.empty()) return;
    // An end that follows this curve slides along it anyway; any other graded
    // node of an assistant line must not be pulled by the curve's refit.
    auto follows = [curve](const CAssistantEnd& tie) { return tie.m_nType != TIE_FREE && tie.m_pPrimitive == curve; };
    std::unordered_set<const CGDPPoint*> pulled;
    for (const CGAssistantCurve* a : AssistantsOf(curve->GetPattern())) {
        const CNodeRun nodes = NodesOf(a->GetLine());
        CAssistantEnd start, end;
        a->GetParams(&start, &end);
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            if (!nodes[k]->m_nGrading) continue;
            const bool first = k == 0, last = k + 1 == nodes.size();
            if ((!first && !last) || (first && !follows(start)) || (last && !follows(end)))
                pulled.insert(nodes[k]->m_pPoint);
        }
    }
    DetachWhere(curve, points, [&](const CGDPPoint* p) { return pulled.count(p) != 0; });
}

void RefitAroundGradingPoints(CGPCurve* curve, const CDesignPointRun& points) {
    if (!curve || points.empty()) return;
    const CCtrlPointRun ring = RingOf(curve);
    CCtrlPointRun grading;
    for (const CGDPPoint* p : points) {
        CGElementList::CountSearchSteps(static_cast<long long>(ring.size()));
        for (CGPCtrlPoint* c : ring)
            if (c->m_pPoint == p && c->m_bGrading && !Has(grading, c)) grading.push_back(c);
    }
    // Each section once, known by its two ends in order: a section is not
    // skipped because both its ends were met with other sections.
    std::vector<std::pair<CGPCtrlPoint*, CGPCtrlPoint*>> done;
    auto refit = [&](CGPCtrlPoint* from, CGPCtrlPoint* to, const CDesignPointRun& run) {
        if (!from || Has(done, std::make_pair(from, to))) return;
        done.emplace_back(from, to);
        RefitSectionPoints(-1, run, SectionBits(from), SectionBits(to));
    };
    for (CGPCtrlPoint* g : grading) {
        CDesignPointRun run;
        CGPCtrlPoint* before = CollectSectionBefore(curve, g, &run);
        refit(before, g, run);
        CGPCtrlPoint* after = CollectSectionAfter(curve, g, &run);
        if (after) refit(g, after, run);
    }
}

void UpdateCurveInSize(int s, CGPCurve* curve, CSelItemList& items, bool rebuildNow) {
    if (!curve) return;
    CGPattern* pattern = curve->GetPattern();
    const CGStyle* style = curve->GetStyle();
    if (!pattern || !style) return;
    const int n = style->GetSizeCount();
    if (n < 2 || s < -1 || s >= n) return;
    for (CSelItem& item : items)
        if (item.m_pCtrlPoint) item.m_pPoint = item.m_pCtrlPoint->m_pPoint;

    std::vector<CCtrlPointRun> sections;
    if (!SplitCurveSections(curve, &sections)) return;
    CDesignPointRun moved;
    for (const CSelItem& item : items) moved.push_back(item.m_pPoint);
    KeepTouchedSections(&sections, moved, [](const CGPCtrlPoint* c) { return c->m_pPoint; });
    if (!sections.empty()) {
        CDesignPointRun inner;
        for (const CCtrlPointRun& run : sections)
            for (std::size_t k = 1; k + 1 < run.size(); ++k) inner.push_back(run[k]->m_pPoint);
        DetachPointsSharedWithLines(curve, inner);
        DetachPointsSharedWithAssistantLines(curve, inner);
    }
    for (const CCtrlPointRun& run : sections) {
        CDesignPointRun points;
        for (const CGPCtrlPoint* c : run) points.push_back(c->m_pPoint);
        RefitSectionPoints(s, points, SectionBits(run.front()), SectionBits(run.back()));
    }
    curve->SetModified(s);
    if (rebuildNow)
        for (int j = 0; j < n; ++j)
            if (s == -1 || j == s) curve->Rebuild(j);

    FollowWithAssistantLines(s, curve, items);

    CGDPPrimitiveList changed;
    std::unordered_set<const CGDPPoint*> seen;
    for (const CCtrlPointRun& run : sections)
        for (const CGPCtrlPoint* c : run)
            if (c->m_pPoint && seen.insert(c->m_pPoint).second) changed.AddTail(c->m_pPoint);
    pattern->UpdateCtrlPoints(s, changed);
}
