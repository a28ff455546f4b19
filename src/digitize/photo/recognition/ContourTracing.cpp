/*
 * Turns the set cells of a mask into ordered contours by scanning row by row for a seed cell and
 * following set cells from there. The mask is working state shared by all steps: a cell is cleared
 * when it is taken, so the caller's mask is used up and a failed trace does not give its cells
 * back. Ring searches supply candidates, a turn angle chooses among them, and the tracers repeat
 * this until no step is found or the ends meet. Since a tracer only adds at the back of a trace,
 * the whole-mask functions turn the trace round, or seed a second one, to extend the front.
 */
#include "digitize/photo/recognition/ContourTracing.h"

#include "geometry/PolylineIntersect.h"

#include <algorithm>
#include <cstdlib>

// A ring of a radius below this value lies wholly in the mask: at x 7 in a width of 10 the
// distance is at most 3, and a ring of radius 2 reaches column 9, the last one.
int BorderDistance(int x, int y, int width, int height) { return std::min({x, y, width - x, height - y}); }

namespace {

bool CellSet(const COPRMask& mask, int x, int y) {
    return x >= 0 && y >= 0 && x < mask.GetWidth() && y < mask.GetHeight() && mask.Get(x, y) != 0;
}

void Clear(COPRMask& mask, const CPoint& p) {
    if (p.x >= 0 && p.y >= 0 && p.x < mask.GetWidth() && p.y < mask.GetHeight()) mask.Set(p.x, p.y, 0);
}

// Calls f on every cell of the ring in ring order until f answers true.
template <class F>
bool EachRingCell(int x, int y, int r, F f) {
    // The right side is walked in two parts, from the middle down and at the end from the top back
    // to y - 1, so each of the 8r cells comes once. For r 1 the last loop is empty.
    for (int k = 0; k <= r; ++k)
        if (f(x + r, y + k)) return true;
    for (int k = x + r - 1; k >= x - r; --k)
        if (f(k, y + r)) return true;
    for (int k = y + r - 1; k >= y - r; --k)
        if (f(x - r, k)) return true;
    for (int k = x - r + 1; k <= x + r; ++k)
        if (f(k, y - r)) return true;
    for (int k = y - r + 1; k <= y - 1; ++k)
        if (f(x + r, k)) return true;
    return false;
}

// The distance is measured per axis, not along the diagonal. A trace of one point passes too, so
// callers also ask for a least size.
bool EndsWithin(const COPRTrace& t, int d) {
    return !t.empty() && std::abs(static_cast<long long>(t.front().x) - t.back().x) <= d &&
           std::abs(static_cast<long long>(t.front().y) - t.back().y) <= d;
}

bool Within(const CPoint& a, const CPoint& b, int d) {
    return std::abs(static_cast<long long>(a.x) - b.x) <= d && std::abs(static_cast<long long>(a.y) - b.y) <= d;
}

// The best accepted candidate by turn angle at c from p; ties keep the first.
int BestByTurn(const COPRTrace& trace, const std::vector<CPoint>& candidates, const CPoint& p, const CPoint& c,
               CPoint& next) {
    // Starting below zero lets a candidate with angle 0 still be chosen.
    double best = -1.0;
    int found = 0;
    next = c;
    for (const CPoint& q : candidates) {
        if (!AcceptTraceStep(trace, q)) continue;
        const double a = TurnAngle(p, c, q);
        if (a > best) {
            best = a;
            next = q;
            found = 1;
        }
    }
    return found;
}

// Nearer rings come first in the list, and as BestByTurn keeps the first of equal angles, the
// nearer cell wins a tie.
void CollectRings(const COPRMask& mask, int x, int y, int n, std::vector<CPoint>& candidates) {
    candidates.clear();
    std::vector<CPoint> ring;
    for (int r = 1; r <= n; ++r) {
        CollectRing(mask, x, y, r, ring);
        candidates.insert(candidates.end(), ring.begin(), ring.end());
    }
}

int NextContourPoint(const COPRMask& mask, const COPRTrace& trace, int x, int y, bool pattern, CPoint& next) {
    const int g = BorderDistance(x, y, mask.GetWidth(), mask.GetHeight()) - 1;
    // A pattern drawing weighs all rings up to 4 together, so a straighter cell further out can
    // beat a nearer one. Near the border the reach shrinks: with g 3 only rings 1 and 2 are
    // searched, and below 2 the trace ends. Only when nothing is accepted, and g is above 10, does
    // the search widen to 10 to cross a gap.
    if (pattern) {
        int found = 0;
        if (g > 4)
            found = PickRingCandidate(mask, trace, x, y, 4, next);
        else if (g >= 2)
            found = PickRingCandidate(mask, trace, x, y, g - 1, next);
        if (!found && g > 10) found = PickRingCandidate(mask, trace, x, y, 10, next);
        return found;
    }
    // Here the reach grows one ring at a time and stops at the first that yields an accepted cell,
    // so distance goes before straightness. With g 3, radii 1 and 2 are tried.
    for (int n = 1; n <= 4; ++n) {
        if (!(n == 1 ? g >= 2 : g > n)) break;
        if (PickRingCandidate(mask, trace, x, y, n, next)) return 1;
    }
    return 0;
}

int NextContourPointCamera(const COPRMask& mask, const COPRTrace& trace, int x, int y, CPoint& next) {
    const int b = BorderDistance(x, y, mask.GetWidth(), mask.GetHeight()) - 1;
    const int top = b > 4 ? 4 : b - 1;
    for (int n = 1; n <= top; ++n)
        if (PickRingCandidateCamera(mask, trace, n, next)) return 1;
    if (b > 20) {
        // This answers a trace that was handed in with its ends already together. Repeating its
        // last point makes TraceContourCamera add it and then stop on its own closing test, where
        // the search of 20 rings could lead the contour off to another line.
        if (trace.size() > 20 && EndsWithin(trace, 5)) {
            next = trace.back();
            return 1;
        }
        return PickRingCandidateCamera(mask, trace, 20, next);
    }
    return 0;
}

COPRTrace Reversed(const COPRTrace& t) { return COPRTrace(t.rbegin(), t.rend()); }

}  // namespace

CPointList TraceToList(const COPRTrace& trace) {
    CPointList list;
    for (const CPoint& p : trace) list.AddTail(p);
    return list;
}

int FindInRing(const COPRMask& mask, int x, int y, int r, CPoint& next) {
    return EachRingCell(x, y, r, [&](int cx, int cy) {
               if (!CellSet(mask, cx, cy)) return false;
               next = CPoint(cx, cy);
               return true;
           })
               ? 1
               : 0;
}

int CollectRing(const COPRMask& mask, int x, int y, int r, std::vector<CPoint>& points) {
    points.clear();
    EachRingCell(x, y, r, [&](int cx, int cy) {
        if (CellSet(mask, cx, cy)) points.emplace_back(cx, cy);
        return false;
    });
    return static_cast<int>(points.size());
}

int FirstRingNeighbour(const COPRMask& mask, int x, int y, CPoint& next) {
    const int m = BorderDistance(x, y, mask.GetWidth(), mask.GetHeight());
    // The first step has no direction yet, so the nearest ring wins and ring order decides within
    // it. The test on m keeps the ring inside the mask.
    for (int r = 1; r <= 5; ++r)
        if (m > r && FindInRing(mask, x, y, r, next)) return 1;
    return 0;
}

int PickRingCandidate(const COPRMask& mask, const COPRTrace& trace, int x, int y, int n, CPoint& next) {
    // The direction comes from the last point off both of C's lines; along
    // a line parallel to an axis there is none, and the last point other
    // than C gives it (C itself would give no direction, and the trace
    // would turn into any side branch).
    const CPoint c(x, y);
    // For a trace ending (8,4), (9,5), (10,5) with C at (10,5), the point (9,5) shares C's row and
    // is passed over, so (8,4) gives the direction.
    CPoint p = c;
    bool found = false;
    for (auto it = trace.rbegin(); it != trace.rend() && !found; ++it)
        if (it->x != c.x && it->y != c.y) p = *it, found = true;
    for (auto it = trace.rbegin(); it != trace.rend() && !found; ++it)
        if (*it != c) p = *it, found = true;
    std::vector<CPoint> candidates;
    CollectRings(mask, x, y, n, candidates);
    return BestByTurn(trace, candidates, p, c, next);
}

int PickRingCandidateCamera(const COPRMask& mask, const COPRTrace& trace, int n, CPoint& next) {
    if (trace.empty()) return 0;
    const CPoint c = trace.back();
    const CPoint p = trace.size() >= 2 ? trace[trace.size() - 2] : c;
    std::vector<CPoint> candidates;
    CollectRings(mask, c.x, c.y, n, candidates);
    if (candidates.empty()) return 0;
    if (candidates.size() == 1) {
        next = candidates.front();
        return AcceptTraceStep(trace, next);
    }
    // With no direction to go by, the first cell not left of or above C is taken, without asking
    // AcceptTraceStep. If all candidates lie left or above, the trace ends.
    if (p == c) {
        for (const CPoint& q : candidates)
            if (q.x >= c.x && q.y >= c.y) {
                next = q;
                return 1;
            }
        return 0;
    }
    return BestByTurn(trace, candidates, p, c, next);
}

// For a trace that already holds points x and y are ignored, which is why callers pass 0, 0. Each
// step clears the set cell it takes, so the loop must end.
void TraceContour(COPRMask& mask, int x, int y, bool patternDrawing, COPRTrace& trace) {
    CPoint current(x, y);
    if (trace.empty()) {
        Clear(mask, current);
        trace.push_back(current);
        CPoint next;
        if (!FirstRingNeighbour(mask, x, y, next)) return;
        trace.push_back(next);
        Clear(mask, next);
        current = next;
    } else {
        current = trace.back();
    }
    for (CPoint next; NextContourPoint(mask, trace, current.x, current.y, patternDrawing, next);) {
        trace.push_back(next);
        Clear(mask, next);
        current = next;
        // Without this stop a closed outline would run on past its start into whatever cells
        // remain. The size test keeps a trace that has just begun, whose ends are still close,
        // from counting as closed.
        if (patternDrawing && trace.size() > 20 && EndsWithin(trace, 5)) break;
    }
}

void TraceContourCamera(COPRMask& mask, int x, int y, COPRTrace& trace) {
    CPoint current(x, y);
    if (trace.empty()) {
        Clear(mask, current);
        trace.push_back(current);
        CPoint next;
        if (!FirstRingNeighbour(mask, x, y, next)) return;
        trace.push_back(next);
        Clear(mask, next);
        current = next;
    } else {
        current = trace.back();
    }
    for (CPoint next; NextContourPointCamera(mask, trace, current.x, current.y, next);) {
        trace.push_back(next);
        Clear(mask, next);
        current = next;
        if (trace.size() > 20 && EndsWithin(trace, 5)) break;
    }
}

namespace {

// The scanner pattern tracer's repair of a contour that did not close:
// peel its tail, then its head, tracing on from each new end.
bool PeelClosed(COPRMask& mask, COPRTrace c, COPRTrace& best) {
    best = c;
    bool closed = false;
    const auto update = [&](const COPRTrace& t, bool reached) {
        if (reached || t.size() > best.size()) {
            best = t;
            if (best.size() > 200 && EndsWithin(best, 10)) closed = true;
        }
    };
    while (c.size() > 10 && !closed) {
        c.pop_back();
        Clear(mask, c.back());
        COPRTrace s;
        if (c.size() > 3) {
            s = {c[c.size() - 2], c.back()};
            TraceContour(mask, 0, 0, true, s);
        } else {
            TraceContour(mask, c.back().x, c.back().y, true, s);
        }
        bool reached = false;
        // Two of these points are the seeds, so fewer than four new cells are not joined on,
        // though they stay cleared in the mask.
        if (s.size() >= 6)
            for (const CPoint& p : s) {
                c.push_back(p);
                if (c.size() > 200 && Within(p, c.front(), 10)) {
                    reached = true;
                    break;
                }
            }
        update(c, reached);
    }
    // The head is peeled from the best trace found, not from what the tail peeling left of c.
    c = best;
    while (c.size() > 10 && !closed) {
        c.pop_front();
        Clear(mask, c.front());
        COPRTrace s;
        if (c.size() > 3) {
            s = {c[0], c[1]};
            TraceContour(mask, 0, 0, true, s);
        } else {
            TraceContour(mask, c.front().x, c.front().y, true, s);
        }
        bool reached = false;
        if (s.size() >= 6)
            for (const CPoint& p : s) {
                c.push_front(p);
                if (Within(p, c.back(), 10)) {
                    reached = true;
                    break;
                }
            }
        update(c, reached);
    }
    return closed || (best.size() > 200 && EndsWithin(best, 10));
}

}  // namespace

void TraceClosedContours(COPRMask& mask, CPointListArray& contours) {
    contours.RemoveAll();
    const int w = mask.GetWidth(), h = mask.GetHeight();
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            if (!mask.Get(x, y)) continue;
            COPRTrace c;
            TraceContour(mask, x, y, true, c);
            // A long contour may close more loosely than a short one: 300 points with ends 7 apart
            // are accepted here, while 150 points with the same gap must close to within 5 below
            // or go on to PeelClosed.
            if (c.size() > 200 && EndsWithin(c, 10)) {
                contours.Add(TraceToList(c));
                continue;
            }
            COPRTrace s;
            // The scan can meet an outline anywhere along it, so a second trace leaves the seed
            // the other way: the order c[1], c[0] points it away from what c already covers.
            if (c.size() > 10) {
                s = {c[1], c[0]};
                TraceContour(mask, 0, 0, true, s);
            } else {
                TraceContour(mask, c.front().x, c.front().y, true, s);
            }
            if (s.size() > 5) {
                s.pop_front();
                for (const CPoint& p : s) {
                    c.push_front(p);
                    if (Within(p, c.back(), 5)) break;
                }
            }
            if (c.size() > 20 && EndsWithin(c, 5)) {
                contours.Add(TraceToList(c));
                continue;
            }
            COPRTrace best;
            if (PeelClosed(mask, std::move(c), best)) contours.Add(TraceToList(best));
        }
}

void TraceOpenLines(COPRMask& mask, CPointListArray& contours) {
    contours.RemoveAll();
    const int w = mask.GetWidth(), h = mask.GetHeight();
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            if (!mask.Get(x, y)) continue;
            COPRTrace c;
            TraceContour(mask, x, y, false, c);
            COPRTrace s;
            // The seed is often inside the line, such as the top of an arch with a leg down either
            // side. c follows one leg and s the other, and putting s in front point by point keeps
            // the order continuous.
            if (c.size() > 1) {
                s = {c[1], c[0]};
                TraceContour(mask, 0, 0, false, s);
            } else {
                TraceContour(mask, c.front().x, c.front().y, false, s);
            }
            for (const CPoint& p : s) c.push_front(p);
            if (c.size() > 10) contours.Add(TraceToList(c));
        }
}

// Both sides must exceed 2000 for the higher number: 3000 by 2000 gives 10, 3000 by 2001 gives 20.
std::size_t CameraContourLeastPoints(int width, int height) { return (width <= 2000 || height <= 2000) ? 10 : 20; }

void TraceContoursCamera(COPRMask& mask, CPointListArray& contours) {
    TraceContoursCamera(mask, contours, CameraContourLeastPoints(mask.GetWidth(), mask.GetHeight()));
}

void TraceContoursCamera(COPRMask& mask, CPointListArray& contours, std::size_t leastPoints) {
    contours.RemoveAll();
    const int w = mask.GetWidth(), h = mask.GetHeight();
    const std::size_t M = leastPoints;
    const auto closedEnough = [&](const COPRTrace& t) { return t.size() > M && EndsWithin(t, 6); };
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            if (!mask.Get(x, y)) continue;
            COPRTrace c;
            TraceContourCamera(mask, x, y, c);
            if (closedEnough(c)) {
                contours.Add(TraceToList(c));
                continue;
            }
            // The whole trace is turned round, not just two seed points, so the tracer's closing
            // test sees the far end and can stop when the front comes back to it.
            COPRTrace s = Reversed(c);
            TraceContourCamera(mask, 0, 0, s);
            c = Reversed(s);
            if (closedEnough(c)) {
                contours.Add(TraceToList(c));
                continue;
            }
            COPRTrace best = c;
            bool closed = false;
            // Each round traces on from a copy, so c itself shrinks by one point a round and the
            // loop ends. Cells taken by a copy that is then discarded stay cleared for later
            // rounds.
            while (c.size() > 10 && !closed) {
                c.pop_back();
                Clear(mask, c.back());
                COPRTrace t = c;
                TraceContourCamera(mask, 0, 0, t);
                if (closedEnough(t)) closed = true;
                if (closed || t.size() > best.size()) best = std::move(t);
            }
            c = best;
            while (c.size() > 10 && !closed) {
                c.pop_front();
                Clear(mask, c.front());
                COPRTrace t = Reversed(c);
                TraceContourCamera(mask, 0, 0, t);
                if (closedEnough(t)) closed = true;
                if (closed || t.size() > best.size()) best = Reversed(t);
            }
            if (closedEnough(best)) {
                contours.Add(TraceToList(best));
                continue;
            }
            if (best.size() <= M) continue;
            // A loop with a tail: cut the part from the first-half point the
            // shortened tail comes back to.
            c = best;
            // If a trace of 100 points has a lead-in of 15 and then a loop coming back beside
            // point 15, the part from there to the end is kept and the lead-in dropped. The first
            // match ends the search even if ExtractOpenPart yields nothing, and without a match
            // the seed gives no contour.
            while (c.size() > M) {
                c.pop_back();
                const CPoint t = c.back();
                CPoint q;
                if (FindPointNearInHalf(t.x, t.y, c, true, 6, q)) {
                    CPointList part;
                    if (ExtractOpenPart(1, TraceToList(c), q.x, q.y, t.x, t.y, part)) contours.Add(std::move(part));
                    break;
                }
            }
        }
}
