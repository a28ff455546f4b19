// The early piece's look-ups over its curves and its geometric operations.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyClone.h"
#include "legacy/early/EarlyGrading.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyMath.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/entities/OldHelpers.h"
#include "platform/Rounding.h"

#include <cmath>
#include <functional>

namespace {

// Finds nodes by position, moves or mirrors a piece in place, and measures its outline. The
// geometric operations share one node mover, which picks nodes by curve kind and size and applies
// a function to their coordinates. Turning and mirroring then rebuild the curve caches and the
// bounds, and mirroring first reverses the closed curves. Area and perimeter read those caches
// rather than the nodes, so they are right only once the caches have been rebuilt after a change.
constexpr double kTwoPi = 6.28318530718;
constexpr double kPi = 3.14159265359;

bool IsDerivedOrText(int k) { return k == 11 || k == 12 || (k >= 17 && k <= 20); }

// Into 0..3600: below 0 gains 3600 until it is not, above 3600 loses it.
int NormaliseTextAngle(long long v) {
    // Both ends of the range stay as they are. From below, -900 gives 2700 and -3600 gives 0; from
    // above, 3700 gives 100 and 7200 gives 3600, because a zero remainder is put back to 3600.
    if (v < 0) {
        v %= 3600;
        if (v < 0) v += 3600;
    } else if (v > 3600) {
        v %= 3600;
        if (v == 0) v = 3600;
    }
    return static_cast<int>(v);
}

void SetTextAngle(COldEarlyCurve11& t, long long angle) {
    const int a = NormaliseTextAngle(angle);
    t.font.lfEscapement = a;
    t.font.lfOrientation = a;
}

using CNodeFn = std::function<void(int& x, int& y)>;

// The defaults move everything in every size. A sizeIndex of 0 or more picks one position in each
// run of size nodes, and -1 picks them all.
struct CMoveRules {
    bool points = true;       // kinds other than 1, 11, 26, 27, 28
    bool grainAndMeasure = true;  // kinds 1 and 28
    bool texts = true;
    int sizeIndex = -1;
};

// Applies fn to the nodes the piece's geometric operations move.
void MoveNodes(COldEarlyPiece& piece, const CMoveRules& rules, const std::function<bool(int)>& kindFilter,
               const CNodeFn& fn, const std::function<void(COldEarlyCurve11&)>& text) {
    const int n = EarlySizeCount();
    // Curves and nodes without a run per size move only for all sizes or for size 0. A caller
    // going through the sizes one by one thus moves them once, not once per size.
    const bool firstSize = rules.sizeIndex == -1 || rules.sizeIndex == 0;
    COldEarlyCurve* c = piece.GetFirstCurve();
    for (int i = 0; i < piece.GetCurveCount() && c; ++i, c = c->next) {
        const int k = c->GetKind();
        if (k < 0 || k > 29 || !kindFilter(k)) continue;
        if (k == 1 || k == 28) {
            if (!rules.grainAndMeasure || !firstSize) continue;
            COldCurveNode* p = c->GetHead();
            for (int j = 0; j < c->GetNodeCount() && p; ++j, p = p->next) fn(p->x, p->y);
        } else if (k == 11) {
            if (!rules.texts || !firstSize) continue;
            auto* t = static_cast<COldEarlyCurve11*>(c);
            fn(t->x, t->y);
            if (text) text(*t);
        } else if (k == 26) {
            // Kinds 26 and 27 heed only the size choice, not the three flags of the rules.
            if (!firstSize) continue;
            COldCurveNode* p = c->GetHead();
            for (int j = 0; j < c->GetNodeCount() && p; ++j, p = p->next) fn(p->x, p->y);
            auto* s = static_cast<COldEarlyCurve26*>(c);
            // The extra node is held outside the node list, so the loop above does not reach it.
            if (s->extraNode) fn(s->extraNode->x, s->extraNode->y);
        } else if (k == 27) {
            if (firstSize && c->GetHead()) fn(c->GetHead()->x, c->GetHead()->y);
        } else {
            if (!rules.points) continue;
            COldCurveNode* p = c->GetHead();
            for (int j = 0; j < c->GetNodeCount() && p;) {
                const int code = p->Code();
                // Such a node opens a run of n nodes, one per size with the base size first. With
                // three sizes and sizeIndex 1, the first stays, the second moves, the third stays,
                // and p then stands on the next run. Value nodes are stepped over as a run with
                // their x and y untouched.
                if ((code >= 0 && code <= 5) || code == kOldIntermediate || code == kOldValueNode) {
                    const bool moves = code != kOldValueNode;
                    for (int s = 0; s < n && j < c->GetNodeCount(); ++s, ++j, p = p->next)
                        if (moves && (rules.sizeIndex == -1 || rules.sizeIndex == s)) fn(p->x, p->y);
                    // With no sizes the loop above takes no step, so without this one the outer
                    // loop would never end.
                    if (n < 1) {
                        ++j;
                        p = p->next;
                    }
                    continue;
                }
                // A node of code 104 stands alone, with no run of sizes behind it.
                if (code == 104 && firstSize) fn(p->x, p->y);
                ++j;
                p = p->next;
            }
        }
    }
}

bool AllKinds(int) { return true; }

// Kind 12 is looked for when derived is set, kind 21 otherwise, and the outline serves when that
// kind is absent. The result is null if the curve found is not a smooth one.
COldEarlySmoothCurve* AreaCurve(const COldEarlyPiece& piece, int derived) {
    COldEarlyCurve* c = nullptr;
    if (!piece.FindCurve(derived ? 12 : 21, &c) && !piece.FindCurve(0, &c)) return nullptr;
    return dynamic_cast<COldEarlySmoothCurve*>(c);
}

}  // namespace

// ---- look-ups ---------------------------------------------------------------------------

COldCurveNode* COldEarlyPiece::FindNodeAt(int x, int y, COldEarlyCurve** out) const {
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        // The first hit in list order wins, so where curves share a position the earlier curve is
        // reported. On a miss, out keeps its former value.
        if (IsDerivedOrText(c->GetKind())) continue;
        if (COldCurveNode* p = c->FindPointAt(x, y)) {
            if (out) *out = c;
            return p;
        }
    }
    return nullptr;
}

namespace {
// A negative code accepts any node that counts as a point; otherwise the code must match exactly.
COldCurveNode* FindInCurve(const COldEarlyCurve& c, int x, int y, int code) {
    COldCurveNode* p = c.GetHead();
    for (int j = 0; j < c.GetNodeCount() && p; ++j, p = p->next)
        if (EarlyNodeAt(p, x, y) && (code < 0 ? p->IsPoint() : p->Code() == code)) return p;
    return nullptr;
}
}  // namespace

COldCurveNode* COldEarlyPiece::FindPointOfKind(int x, int y, int kind, COldEarlyCurve** out) const {
    return FindNodeOfKind(x, y, -1, kind, out);
}
COldCurveNode* COldEarlyPiece::FindNodeOfKind(int x, int y, int code, int kind, COldEarlyCurve** out) const {
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        if (c->GetKind() != kind) continue;
        if (COldCurveNode* p = FindInCurve(*c, x, y, code)) {
            if (out) *out = c;
            return p;
        }
    }
    return nullptr;
}
COldCurveNode* COldEarlyPiece::FindNodeOfKindAfter(int x, int y, int code, int kind, COldEarlyCurve* start,
                                                   COldEarlyCurve** out) const {
    // The search begins behind start and never looks at start itself, so passing in the curve
    // found last steps through further curves with a node at the same place. Unlike the plain
    // search, this one clears out on a miss.
    if (out) *out = nullptr;
    if (!start) return nullptr;
    COldEarlyCurve* c = start->next;
    for (int i = 0; i < m_curves.count && c && c != start; ++i, c = c->next) {
        if (c->GetKind() != kind) continue;
        if (COldCurveNode* p = FindInCurve(*c, x, y, code)) {
            if (out) *out = c;
            return p;
        }
    }
    return nullptr;
}
COldCurveNode* COldEarlyPiece::FindPointOfKindAfter(int x, int y, int kind, COldEarlyCurve* start,
                                                    COldEarlyCurve** out) const {
    return FindNodeOfKindAfter(x, y, -1, kind, start, out);
}
COldCurveNode* COldEarlyPiece::FindDartPoint(int x, int y, int sx, int sy, COldEarlyCurve** out) const {
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        if (c->GetKind() != 6 || !c->GetHead()) continue;
        // Several kind 6 curves may share an end position, so the curve is first picked by its
        // second point at (sx, sy); only then is (x, y) looked for among its points.
        const COldCurveNode* second = c->NextPoint(c->GetHead());
        if (!second || !EarlyNodeAt(second, sx, sy)) continue;
        if (COldCurveNode* p = FindInCurve(*c, x, y, -1)) {
            if (out) *out = c;
            return p;
        }
    }
    return nullptr;
}

int COldEarlyPiece::FindNodeNear(int x, int y, int kind, double t, COldEarlyCurve** outCurve,
                                 COldCurveNode** outNode) const {
    COldEarlyCurve* outline = nullptr;
    // An outline is required even when another kind is asked for, as the walk starts from it and
    // not from the list head.
    if (!FindCurve(0, &outline)) return 0;
    const double u = EarlyUnits();
    // The tolerance t counts in units. With a unit of 100 and t = 5 the search starts at 600 while
    // the limit is 500, so a node exactly at the limit can still become the best; the test after
    // the loop drops what lies beyond.
    double best = u * (t + 1);
    COldEarlyCurve* bestCurve = nullptr;
    COldCurveNode* bestNode = nullptr;
    COldEarlyCurve* c = outline;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        const int k = c->GetKind();
        const bool considered = kind == k || (kind == -1 && k != 11 && k != 12 && !(k >= 17 && k <= 25));
        if (!considered) continue;
        COldCurveNode* node = nullptr;
        if (!c->FindNearNode(x, y, t, &node, 0)) continue;
        // Each curve offers one near node. If that is one of the first two of a kind 28 curve, the
        // whole curve is passed over, with no second try for another node.
        if (k == 28 && (node == c->GetHead() || (c->GetHead() && node == c->GetHead()->next))) continue;
        if (k == 2 && (node->kindWord & 0x800)) continue;
        const double d = std::sqrt(EarlyDist2(node->x, node->y, x, y));
        if (d < best) {
            best = d;
            bestCurve = c;
            bestNode = node;
            // An outline node within tolerance ends the search at once, so it wins over a nearer
            // node on a curve visited later.
            if (k == 0 && d <= u * t) break;
        }
    }
    if (!bestNode || best > u * t) return 0;
    if (outCurve) *outCurve = bestCurve;
    if (outNode) *outNode = bestNode;
    return 1;
}

int COldEarlyPiece::FindNearestOnLines(int x, int y, double t, COldEarlyCurve** outCurve, COldCurveNode** outNode,
                                       int* outX, int* outY) const {
    if (m_curves.count == 0) return 0;
    const double u = EarlyUnits();
    double best = t + 1;
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        const int k = c->GetKind();
        COldCurveNode* node = nullptr;
        int hx = 0, hy = 0, hit = 0;
        if (k == 0 || k == 8 || k == 14) {
            if (auto* closed = dynamic_cast<COldEarlyClosedCurve*>(c)) hit = closed->HitPoint(x, y, t, &node, &hx, &hy);
        } else if (k == 9 || k == 15) {
            if (auto* open = dynamic_cast<COldEarlyOpenCurve*>(c)) hit = open->HitPoint(x, y, t, &node, &hx, &hy);
        }
        if (!hit) continue;
        // The distance is divided by the unit so that it compares with t directly, where
        // FindNodeNear scales t up instead.
        const double d = std::sqrt(EarlyDist2(hx, hy, x, y)) / u;
        if (d < best) {
            best = d;
            if (outCurve) *outCurve = c;
            if (outNode) *outNode = node;
            if (outX) *outX = hx;
            if (outY) *outY = hy;
        }
    }
    // Outputs are written whenever a closer hit turns up, including one between t and t + 1 that
    // still ends in 0 here. They may be used only when 1 is returned.
    return t > best ? 1 : 0;
}

// ---- geometry -----------------------------------------------------------------------------

void COldEarlyPiece::RefreshCurves() {
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        const int k = c->GetKind();
        if (k == 26) {
            static_cast<COldEarlyCurve26*>(c)->RebuildDisplayList();
        } else if (k == 0 || k == 8 || k == 9 || k == 12 || k == 14 || k == 15 || k == 21) {
            if (auto* s = dynamic_cast<COldEarlySmoothCurve*>(c)) s->RebuildCache();
        }
    }
}

void COldEarlyPiece::SwapDartEnds() {
    const int n = EarlySizeCount();
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        const int k = c->GetKind();
        if ((k != 6 && k != 19 && k != 24) || !c->GetHead()) continue;
        COldCurveNode* a = c->GetHead();
        // Two steps from the head lead to the third point. Both nodes open a run of sizes, so the
        // loop exchanges positions and kind words size by size. Coming back to the head means
        // there is no third point to swap with.
        COldCurveNode* b = c->NextPoint(c->NextPoint(a));
        if (!b || b == a) continue;
        for (int s = 0; s < n; ++s, a = a->next, b = b->next) {
            std::swap(a->x, b->x);
            std::swap(a->y, b->y);
            std::swap(a->kindWord, b->kindWord);
        }
    }
}

// Part 0 turns everything, part 1 the points and texts, and part 2 only the curves of kinds 1 and
// 28. The stored rotation changes only when the points turn and size 0 is included, so turning the
// sizes singly adds the angle once.
void COldEarlyPiece::Rotate(int cx, int cy, double a, int part, int sizeIndex) {
    if ((part == 0 || part == 1) && (sizeIndex == -1 || sizeIndex == 0)) {
        double r = static_cast<double>(rotation) + a;
        // A single correction is enough while a is at most one full turn: 6.0 + 1.0 = 7.0 becomes
        // about 0.717.
        if (r >= kTwoPi) r -= kTwoPi;
        if (r <= -kTwoPi) r += kTwoPi;
        rotation = static_cast<float>(r);
    }
    const double s = std::sin(a), c = std::cos(a);
    CMoveRules rules;
    rules.points = part == 0 || part == 1;
    rules.texts = rules.points;
    rules.grainAndMeasure = part == 0 || part == 2;
    rules.sizeIndex = sizeIndex;
    // Radians become tenths of a degree: a quarter turn is 900, and a text at 0 then goes to -900,
    // stored as 2700.
    const long long turn = RoundClamp(a / kPi * 1800);
    MoveNodes(
        *this, rules, AllKinds,
        [&](int& x, int& y) { OldRotatePoint(x, y, cx, cy, s, c, &x, &y); },
        [&](COldEarlyCurve11& t) { SetTextAngle(t, static_cast<long long>(t.font.lfEscapement) - turn); });
    RefreshCurves();
    ComputeBounds(1);
}

void COldEarlyPiece::FlipHorizontal(int axisX) {
    flipHorizontal = !flipHorizontal;
    // A mirror reverses the sense of turning, so the stored angle changes sign.
    rotation = -rotation;
    // With the axis at 100, x = 130 becomes 70; the double arithmetic keeps twice the axis from
    // overflowing an int. A text at 300 goes to 1500.
    MoveNodes(
        *this, CMoveRules(), AllKinds, [&](int& x, int&) { x = RoundClamp(2.0 * axisX - x); },
        [](COldEarlyCurve11& t) { SetTextAngle(t, 1800LL - t.font.lfEscapement); });
    // Mirroring turns every closed curve round, so with flag 0 the reversal is made without a
    // test. It has to come before RefreshCurves, which builds the caches from the node order.
    NormaliseDirection(0);
    RefreshCurves();
    ComputeBounds(1);
}

void COldEarlyPiece::FlipVertical(int axisY) {
    flipVertical = !flipVertical;
    rotation = -rotation;
    // Here a text at 300 goes to -300, stored as 3300.
    MoveNodes(
        *this, CMoveRules(), AllKinds, [&](int&, int& y) { y = RoundClamp(2.0 * axisY - y); },
        [](COldEarlyCurve11& t) { SetTextAngle(t, -static_cast<long long>(t.font.lfEscapement)); });
    NormaliseDirection(0);
    RefreshCurves();
    ComputeBounds(1);
}

void COldEarlyPiece::MirrorAboutLine(int x1, int y1, int x2, int y2) {
    // Two equal points define no line, so the piece is left as it is.
    if (x1 == x2 && y1 == y2) return;
    // The line is held as A*x + B*y = C. For (0,0) to (10,0) this gives A = 0, B = -10, C = 0; the
    // point (3,4) has its foot at (3,0) and lands on (3,-4). The flip flags and the stored
    // rotation are not changed, unlike in the two flips.
    const double A = double(y2) - y1, B = double(x1) - x2, C = x1 * A + y1 * B;
    MoveNodes(
        *this, CMoveRules(), AllKinds,
        [&](int& x, int& y) {
            int fx = 0, fy = 0;
            OldFootOnLine(x, y, A, B, C, &fx, &fy);
            x = RoundClamp(2.0 * fx - x);
            y = RoundClamp(2.0 * fy - y);
        },
        [](COldEarlyCurve11& t) { SetTextAngle(t, -static_cast<long long>(t.font.lfEscapement)); });
    NormaliseDirection(0);
    RefreshCurves();
    ComputeBounds(-1);
}

void COldEarlyPiece::Translate(int dx, int dy, int sizeIndex, int allKinds) {
    // Neither caches nor bounds are renewed here, so the caller has to do so before measuring or
    // drawing from them.
    CMoveRules rules;
    rules.sizeIndex = sizeIndex;
    // Without allKinds only the listed kinds move; the outline (kind 0) and the kinds 12 and 21
    // stay in place.
    auto inner = [allKinds](int k) {
        if (allKinds) return true;
        return (k >= 2 && k <= 4) || (k >= 8 && k <= 11) || (k >= 14 && k <= 16) || k == 29;
    };
    MoveNodes(
        *this, rules, inner,
        [&](int& x, int& y) {
            x = RoundClamp(double(x) + dx);
            y = RoundClamp(double(y) + dy);
        },
        nullptr);
}

void COldEarlyPiece::NormaliseDirection(int testFlag) {
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        const int k = c->GetKind();
        if ((k != 0 && k != 8 && k != 12 && k != 14 && k != 21) || !c->GetHead()) continue;
        // With the flag set a curve is reversed only if it runs the wrong way, judged at its point
        // of smallest y. All other points then lie at angles from 0 to pi as seen from there, so
        // the two neighbours can be compared by angle alone.
        if (testFlag) {
            COldCurveNode* start = c->GetHead()->IsPoint() ? c->GetHead() : c->NextPoint(c->GetHead());
            if (!start || !start->IsPoint()) continue;
            COldCurveNode* r = start;
            for (COldCurveNode* p = c->NextPoint(start); p && p != start; p = c->NextPoint(p))
                if (p->y < r->y) r = p;
            // Neighbours at the same position give no direction and are skipped. If all points
            // coincide, both walks stop at r, the angles are equal and the curve is kept.
            COldCurveNode* p = c->PrevPoint(r);
            while (p != r && EarlyNodeAt(p, r->x, r->y)) p = c->PrevPoint(p);
            COldCurveNode* q = c->NextPoint(r);
            while (q != r && EarlyNodeAt(q, r->x, r->y)) q = c->NextPoint(q);
            const double ap = std::fabs(std::atan2(double(p->y) - r->y, double(p->x) - r->x));
            const double aq = std::fabs(std::atan2(double(q->y) - r->y, double(q->x) - r->x));
            // With the previous point at 135 degrees and the next at 45 the order is kept; the
            // other way round it is reversed.
            if (ap >= aq) continue;
        }
        // The reversed outline meets dart ends in the opposite order, so the first and third
        // points of the dart curves are exchanged along with it.
        if (k == 0) SwapDartEnds();
        c->ReversePoints(true);
        if (k != 0 && k != 21) continue;
        // Each parameter node takes the x of the one after it in list order;
        // corner codes swap sides.
        std::vector<COldCurveNode*> params;
        COldCurveNode* p = c->GetHead();
        for (int j = 0; j < c->GetNodeCount() && p; ++j, p = p->next)
            if (p->Code() == kOldParameterNode) params.push_back(p);
        if (params.empty()) continue;
        // The first x is saved because the shift overwrites it: 10, 20, 30 becomes 20, 30, 10. The
        // list order after ReversePoints counts, so this cannot be done earlier. A single node
        // keeps its x.
        const int firstX = params[0]->x;
        for (std::size_t j = 0; j + 1 < params.size(); ++j) params[j]->x = params[j + 1]->x;
        params.back()->x = firstX;
        for (COldCurveNode* q : params) {
            // The corner code is the low half of y. The pairs are mutual, such as 1 with 4 and 7
            // with 8, so a second reversal brings the code back. The high half is kept: 0x00050001
            // becomes 0x00050004.
            int code = q->y & 0xFFFF;
            switch (code) {
                case 0: case 1: case 2: code += 3; break;
                case 3: case 4: case 5: code -= 3; break;
                case 7: case 9: case 13: case 16: case 20: code += 1; break;
                case 8: case 10: case 14: case 17: case 21: code -= 1; break;
                default: break;
            }
            q->y = static_cast<int>((static_cast<unsigned>(q->y) & 0xFFFF0000u) | static_cast<unsigned>(code));
        }
    }
}

double COldEarlyPiece::GetArea(const COldEarlySize* size, int derived) const {
    const COldEarlySmoothCurve* c = AreaCurve(*this, derived);
    if (!c) return 0.0;
    double sum = 0;
    const COldCurveNode* p = c->GetCacheHead(size);
    const int count = c->GetCacheCount(size);
    for (int i = 0; i < count && p; ++i, p = p->next) {
        const double x1 = p->x, y1 = p->y, x2 = p->next->x, y2 = p->next->y;
        // An upright segment covers no area, and its slope would divide by zero.
        if (x1 == x2) continue;
        const double e = (y2 - y1) / (x2 - x1), f = x1 * e;
        // Adds the signed area between the segment and the x axis. For the square (0,0), (10,0),
        // (10,10), (0,10) only the top side counts, with -100, and the negated sum is 100. The
        // direction that NormaliseDirection keeps thus gives a positive area, the opposite one a
        // negative area.
        sum += x2 * (y1 + x2 * e / 2 - f) - x1 * (y1 + x1 * e / 2 - f);
    }
    return -sum;
}

int COldEarlyPiece::GetPerimeter(const COldEarlySize* size, int derived) const {
    const COldEarlySmoothCurve* c = AreaCurve(*this, derived);
    if (!c) return 0;
    double sum = 0;
    const COldCurveNode* p = c->GetCacheHead(size);
    const int count = c->GetCacheCount(size);
    for (int i = 0; i < count && p; ++i, p = p->next)
        sum += std::sqrt(EarlyDist2(p->x, p->y, p->next->x, p->next->y));
    // The sum is capped at the largest int before rounding, so a huge length cannot overflow the
    // result.
    return OldRoundHalfAway(std::min(sum, 2147483647.0));
}

void COldEarlyPiece::GetPerimeters(int* perimeters, int net) const {
    const COldEarlySize* s = g_EarlyBlock.GetFirstSize();
    // The array needs room for EarlySizeCount() entries, filled in the order of the block's sizes.
    // The net argument goes on as derived, so a nonzero value measures kind 12 where there is one.
    for (int i = 0; i < EarlySizeCount() && s; ++i, s = s->next) perimeters[i] = GetPerimeter(s, net);
}

int COldEarlyPiece::CountCodedPoints(int code) const {
    int count = 0;
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        const int k = c->GetKind();
        if (!((k >= 2 && k <= 4) || k == 13) || !c->GetHead()) continue;
        COldCurveNode* head = c->GetHead();
        COldCurveNode* p = head;
        for (int j = 0; j <= c->GetNodeCount() && p; ++j) {
            // The code sits in the bits of kindWord from 18 upwards, so a word of 3 << 18 counts
            // for code 3 whatever its lower bits hold.
            if ((p->kindWord >> 18) == code) ++count;
            // Kind 13 advances two points at a time, so only every other point is tested there.
            p = k == 13 ? c->NextPoint(c->NextPoint(p)) : c->NextPoint(p);
            if (p == head) break;
        }
    }
    return count;
}

void COldEarlyPiece::SetOutlineNodeKind(COldCurveNode* node, int kindWord) {
    COldEarlyCurve* outlineCurve = nullptr;
    if (!node || !FindCurve(0, &outlineCurve)) return;
    auto* outline = dynamic_cast<COldEarlyClosedCurve*>(outlineCurve);
    if (!outline) return;
    // The copy must be made before the node changes, since relinking the kind 13 curve takes both
    // the former outline and the new one.
    COldEarlyCurve* copyCurve = CloneEarlyCurve(*outline);
    COldEarlyCurve* notches = nullptr;
    FindCurve(13, &notches);
    node->kindWord = kindWord;
    // The order matters from here: points between nodes are dropped and the following points
    // graded before the cache is rebuilt, and the derived curves and bounds come last because they
    // depend on the finished outline.
    outline->RemoveIntermediatePoints(node);
    GradeFollowingPoints(*outline);
    outline->RebuildCache();
    if (notches) {
        notches->RelinkToOutline(outline, dynamic_cast<COldEarlyClosedCurve*>(copyCurve), 0);
        // Relinking can leave the curve without nodes, and an empty one is taken out of the piece.
        if (notches->GetNodeCount() <= 0) RemoveCurve(notches);
    }
    RebuildDerivedCurves(1);
    ComputeBounds(1);
    // The copy's nodes are freed in a step of their own before the curve object is deleted.
    if (copyCurve) FreeEarlyCurveNodes(*copyCurve);
    delete copyCurve;
}
