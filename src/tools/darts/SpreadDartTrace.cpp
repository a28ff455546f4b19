// Turning the user's picks on drafting lines into one continuous cap: the
// path traced from the cap's end to a point on a line (a best-first search
// over lines meeting end to end within 0.05 mm) and whole lines put head to tail.
#include "tools/darts/SpreadDartDesign.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "platform/Rounding.h"
#include "model/edit/NodeEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "settings/ViewSettings.h"

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <queue>

namespace {

// The base-size position of a line's first or last node point.
bool EndNodePos(const CGDPLine* line, bool last, int size, CPoint* out) {
    if (!line || line->GetNodeCount() == 0) return false;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    const CGDCtrlPoint* node = last ? nodes.GetTail() : nodes.GetHead();
    if (!node || !node->m_pPoint || size >= node->m_pPoint->GetPosCount()) return false;
    *out = node->m_pPoint->GetPos(size);
    return true;
}

CPointList Reversed(const CPointList& list) {
    CPointList out;
    ReversePointList(list, out);
    return out;
}

CLineRef PartOn(CGDPLine* line, CPointList points) {
    CLineRef ref;
    ref.m_pLine = line;
    ref.m_Polyline = std::move(points);
    return ref;
}

// A line the search may run along: its ends, and its closed-up polyline when reached.
struct CTraceLine {
    CGDPLine* line = nullptr;
    CPoint first, last;
    bool hasPolyline = false;
    CPointList polyline;
    double length = 0.0;
};

// A search state: the path so far ends at the far end of the last part. The
// choices say which start part and which lines were taken, so that of two
// equally long paths the one the element list meets first wins.
struct CTraceState {
    double length = 0.0;
    std::vector<int> choices;
    std::vector<CLineRef> path;
    bool finished = false;
};

struct CLaterState {
    bool operator()(const CTraceState* a, const CTraceState* b) const {
        if (a->length != b->length) return a->length > b->length;
        return a->choices > b->choices;
    }
};

double PartLength(const CPointList& points) {
    double exact = 0.0;
    PolylineLengthEx(points, exact);
    return exact;
}

}  // namespace

int CTDesignSpreadDart::FindLine(const CGDPLine* line, const std::vector<CLineRef>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].m_pLine == line) return static_cast<int>(i);
    return -1;
}

int CTDesignSpreadDart::TracePath(CPoint a, CPoint b, CGDPLine* target, std::vector<CLineRef>& path) const {
    path.clear();
    CGStyle* style = GetStyle();
    if (a == b || !target || !g_ShowDrafting || !style) return 0;
    const int size = style->GetBaseSizeIndex();
    const int u = StyleUnitsPerMM();
    const double tol = u * 0.05;

    // The target alone.
    {
        const CPointList p = spread::LinePolylineAtSize(target, size);
        CPointList part;
        const int ok = target->IsClosed() ? ExtractClosedPartCCW(u, p, a.x, a.y, b.x, b.y, part)
                                          : ExtractOpenPart(u, p, a.x, a.y, b.x, b.y, part);
        if (ok && part.GetCount() >= 1) {
            path.push_back(PartOn(target, part));
            return 1;
        }
    }

    // The lines the path may use, in element-list order.
    std::vector<CTraceLine> lines;
    int targetIndex = -1;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos));
        if (!line || !line->IsVisible() || FindLine(line, m_CapParts) >= 0) continue;
        CTraceLine t;
        t.line = line;
        if (!EndNodePos(line, false, size, &t.first) || !EndNodePos(line, true, size, &t.last)) continue;
        if (line == target) targetIndex = static_cast<int>(lines.size());
        lines.push_back(std::move(t));
    }
    if (targetIndex < 0) return 0;
    auto polylineOf = [&](CTraceLine& t) -> const CPointList& {
        if (!t.hasPolyline) {
            t.polyline = spread::LinePolylineAtSize(t.line, size);
            t.length = PartLength(t.polyline);
            t.hasPolyline = true;
        }
        return t.polyline;
    };
    auto joins = [&](const CTraceLine& t, CPoint e) { return ExactDistance(t.first, e) < tol || ExactDistance(t.last, e) < tol; };

    std::vector<std::unique_ptr<CTraceState>> states;
    std::priority_queue<CTraceState*, std::vector<CTraceState*>, CLaterState> open;
    auto push = [&](CTraceState s) {
        states.push_back(std::make_unique<CTraceState>(std::move(s)));
        open.push(states.back().get());
    };
    // The path's first part must start at a and its last end at b.
    auto startsAtA = [&](const CPointList& part) {
        return part.GetCount() >= 2 && PointDistance(part.GetHead(), a) <= tol;
    };

    // Start parts: from a back to a line's start, and from a on to its end.
    const int grow = RoundClamp(tol);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CTraceLine& t = lines[i];
        if (static_cast<int>(i) == targetIndex) continue;  // the target alone was tried first
        const CRect r = t.line->GetBounds(size);
        if (a.x < r.left - grow || a.x > r.right + grow || a.y < r.top - grow || a.y > r.bottom + grow) continue;
        const CPointList& q = polylineOf(t);
        CPointList q1, q2;
        PolylineStartToPoint(u, q, a.x, a.y, q1);
        PolylinePointToEnd(u, q, a.x, a.y, q2);
        RemoveDuplicatePointsOpen(q1);
        RemoveDuplicatePointsOpen(q2);
        const CPointList parts[2] = {Reversed(q1), q2};
        for (int k = 0; k < 2; ++k) {
            if (parts[k].GetCount() < 2 || !startsAtA(parts[k])) continue;
            CTraceState s;
            s.length = PartLength(parts[k]);
            s.choices = {static_cast<int>(i) * 2 + k};
            s.path = {PartOn(t.line, parts[k])};
            push(std::move(s));
        }
    }

    // Pairs (line, end it was left by) already settled.
    std::vector<char> settled(lines.size() * 2, 0);
    while (!open.empty()) {
        CTraceState* s = open.top();
        open.pop();
        if (s->finished) {
            path = s->path;
            return 1;
        }
        const CLineRef& lastPart = s->path.back();
        const CPoint e = lastPart.m_Polyline.GetTail();
        const int lastIndex = s->choices.size() == 1 ? s->choices.front() / 2 : s->choices.back();
        const CTraceLine& lastLine = lines[static_cast<std::size_t>(lastIndex)];
        const int leftBy = ExactDistance(lastLine.last, e) <= ExactDistance(lastLine.first, e) ? 1 : 0;
        char& seen = settled[static_cast<std::size_t>(lastIndex) * 2 + static_cast<std::size_t>(leftBy)];
        if (seen) continue;
        seen = 1;
        auto inPath = [&](const CGDPLine* line) {
            for (const CLineRef& ref : s->path)
                if (ref.m_pLine == line) return true;
            return false;
        };
        CTraceLine& target_ = lines[static_cast<std::size_t>(targetIndex)];
        if (joins(target_, e)) {
            // The target meets the path here: the path can only end on it.
            const CPointList& p = polylineOf(target_);
            CPointList part;
            if (ExactDistance(e, target_.last) >= ExactDistance(e, target_.first)) {
                PolylineStartToPoint(u, p, b.x, b.y, part);
            } else {
                CPointList rest;
                PolylinePointToEnd(u, p, b.x, b.y, rest);
                part = Reversed(rest);
            }
            if (part.GetCount() < 2 || PointDistance(part.GetTail(), b) > tol) continue;
            CTraceState done;
            done.length = s->length + PartLength(part);
            done.choices = s->choices;
            done.choices.push_back(targetIndex);
            done.path = s->path;
            done.path.push_back(PartOn(target_.line, part));
            done.finished = true;
            push(std::move(done));
            continue;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            CTraceLine& t = lines[i];
            if (static_cast<int>(i) == targetIndex || !joins(t, e) || inPath(t.line)) continue;
            const CPointList& whole = polylineOf(t);
            if (whole.GetCount() < 2) continue;
            const bool reverse = ExactDistance(e, t.last) < ExactDistance(e, t.first);
            CTraceState next;
            next.length = s->length + t.length;
            next.choices = s->choices;
            next.choices.push_back(static_cast<int>(i));
            next.path = s->path;
            next.path.push_back(PartOn(t.line, reverse ? Reversed(whole) : whole));
            push(std::move(next));
        }
    }
    return 0;
}

int CTDesignSpreadDart::OrderAndJoinLines(int size, std::vector<CGDPLine*>& lines, int* undoPushed) {
    if (lines.empty()) return 0;
    if (lines.size() == 1) return 1;
    auto pushOnce = [&] {
        if (undoPushed && *undoPushed) return;
        SaveUndo();
        if (undoPushed) *undoPushed = 1;
    };
    std::vector<CGDPLine*> chain{lines.front()};
    std::vector<CGDPLine*> pool(lines.rbegin(), lines.rend() - 1);
    auto pos = [&](CGDPLine* line, bool last) {
        CPoint p(0, 0);
        EndNodePos(line, last, size, &p);
        return p;
    };
    while (!pool.empty()) {
        const CPoint h = pos(chain.front(), false);
        const CPoint t = pos(chain.back(), true);
        std::size_t bestAt = 0;
        int bestCase = 0;
        int best = INT_MAX;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            const CPoint f = pos(pool[i], false);
            const CPoint l = pos(pool[i], true);
            const int d[4] = {PointDistance(h, f), PointDistance(t, l), PointDistance(h, l), PointDistance(t, f)};
            for (int c = 0; c < 4; ++c)
                if (d[c] < best) {
                    best = d[c];
                    bestAt = i;
                    bestCase = c;
                }
        }
        CGDPLine* line = pool[bestAt];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(bestAt));
        if (bestCase == 0 || bestCase == 1) {
            pushOnce();
            ReverseDesignLine(line);
        }
        if (bestCase == 0 || bestCase == 2) chain.insert(chain.begin(), line);
        else chain.push_back(line);
    }
    // Every junction exact: the later line's first point takes the earlier
    // line's end in every size. A point the two lines already share is left
    // alone, keeping its grading.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        CGDCtrlPointList before, after;
        chain[i - 1]->GetNodes(&before);
        chain[i]->GetNodes(&after);
        CGDPPoint* end = before.IsEmpty() ? nullptr : before.GetTail()->m_pPoint;
        CGDPPoint* start = after.IsEmpty() ? nullptr : after.GetHead()->m_pPoint;
        if (!end || !start || end == start || size >= end->GetPosCount()) continue;
        const CPoint to = end->GetPos(size);
        bool moves = false;
        for (int s = 0; s < start->GetPosCount(); ++s) moves = moves || start->GetPos(s) != to;
        if (!moves) continue;
        pushOnce();
        start->SetPos(-1, to.x, to.y);
        chain[i]->MarkChanged(-1);
    }
    lines = chain;
    return 1;
}
