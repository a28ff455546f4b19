/*
 * Computes the cut-line vertices around one outline vertex from two offset lines, l1 beside the
 * arriving edge P-V and l2 beside the leaving edge V-N, and writes them into a window on a ring of
 * slots. Lines are held as a*x + b*y = c, and two lines that do not cross give an empty optional,
 * for which the constructions choose a substitute point, often the foot of V on l1 or l2. Plain
 * and typed corners both write through CSlots, which drops writes outside its window, so the
 * caller has to reserve a type's extra slots beforehand.
 */
#include "legacy/early/EarlyCorner.h"

#include "legacy/early/EarlyCurve.h"
#include "legacy/entities/OldHelpers.h"

#include <cmath>
#include <optional>

namespace {

constexpr double kCornerPi = 3.14159265359;
constexpr int kRemoved = -1;

struct CLine {
    double a = 0, b = 0, c = 0;
    bool ok = false;
};

// When no parallel line can be made, ok stays false. Cross and Foot check it, but CrossKind does
// not, so its caller has to.
CLine Offset(CPoint from, CPoint to, int width) {
    CLine l;
    l.ok = OldParallelLine(from.x, from.y, to.x, to.y, width, &l.a, &l.b, &l.c) != 0;
    return l;
}
// The line through u and q (degenerate when they are equal: it meets nothing).
CLine Through(CPoint u, CPoint q) {
    CLine l;
    l.a = double(q.y) - u.y;
    l.b = double(u.x) - q.x;
    l.c = u.x * l.a + u.y * l.b;
    l.ok = true;
    return l;
}
// The line through u with the direction (dx, dy).
CLine Along(CPoint u, double dx, double dy) {
    CLine l;
    // The normal is the direction after a quarter turn: direction (1, 0) through (5, 7) gives a =
    // 0, b = -1, c = -7, the line y = 7.
    l.a = dy;
    l.b = -dx;
    l.c = u.x * l.a + u.y * l.b;
    l.ok = true;
    return l;
}
// Only the answer 1 is a crossing. Parallel and identical lines both come back empty; CrossKind
// tells them apart.
std::optional<CPoint> Cross(const CLine& l1, const CLine& l2) {
    if (!l1.ok || !l2.ok) return std::nullopt;
    int x = 0, y = 0;
    if (OldIntersectLines(l1.a, l1.b, l1.c, l2.a, l2.b, l2.c, &x, &y) != 1) return std::nullopt;
    return CPoint(x, y);
}
// Lines that do not cross: 0 parallel, 2 the same line.
int CrossKind(const CLine& l1, const CLine& l2) {
    int x = 0, y = 0;
    return OldIntersectLines(l1.a, l1.b, l1.c, l2.a, l2.b, l2.c, &x, &y);
}
// Without a line the point itself comes back, so F1 or F2 is simply V when its edge is too short
// for an offset line.
CPoint Foot(CPoint p, const CLine& l) {
    if (!l.ok) return p;
    int x = 0, y = 0;
    OldFootOnLine(p.x, p.y, l.a, l.b, l.c, &x, &y);
    return CPoint(x, y);
}
double Len(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }
// from + (dir / |dir|) * length, each coordinate of the whole sum truncated.
CPoint Beyond(CPoint from, double dx, double dy, double length) {
    const double d = std::hypot(dx, dy);
    // A zero direction has no unit vector, so the start is returned instead of dividing by zero.
    if (d == 0) return from;
    return CPoint(EarlyTrunc(from.x + dx / d * length), EarlyTrunc(from.y + dy / d * length));
}

// The slots c … f-1 as offsets 0 … s-1 round the ring.
class CSlots {
public:
    // Both indices are wrapped, negative ones too, and the window may run over the end of the
    // ring: with 10 slots, c = 8 and f = 2 give a span of 4, the slots 8, 9, 0, 1. Equal c and f
    // mean the whole ring, not an empty window. The ring must not be empty, since its size is the
    // divisor; the builders return before this point if it is.
    CSlots(std::vector<CEarlySlot>& slots, int c, int f) : m_slots(slots), m_n(static_cast<int>(slots.size())) {
        m_c = ((c % m_n) + m_n) % m_n;
        const int fm = ((f % m_n) + m_n) % m_n;
        m_s = fm == m_c ? m_n : (fm - m_c + m_n) % m_n;
    }
    int Span() const { return m_s; }
    CEarlySlot& At(int offset) { return m_slots[static_cast<std::size_t>((m_c + offset) % m_n)]; }
    // Position and the given code; position only when code is none.
    void Put(int offset, CPoint p, std::optional<int> code) {
        // Offsets count from c and never wrap into a neighbouring vertex's slots; a write outside
        // the window is ignored.
        if (offset < 0 || offset >= m_s) return;
        CEarlySlot& s = At(offset);
        s.x = p.x;
        s.y = p.y;
        if (code) s.code = *code;
    }
    void Range(int from, int to, CPoint p, std::optional<int> code) {
        // A range with from above to writes nothing: Range(2, last - 1) does nothing when last is
        // 2.
        for (int o = std::max(from, 0); o <= to && o < m_s; ++o) Put(o, p, code);
    }
    void Remove(int offset) {
        if (offset >= 0 && offset < m_s) At(offset).code = kRemoved;
    }

private:
    std::vector<CEarlySlot>& m_slots;
    int m_n;
    int m_c = 0;
    int m_s = 0;
};

// A typed corner's code: smooth codes become corners.
int CornerCode(int code) {
    if (code == 1) return 2;
    if (code == 3) return 0;
    return code;
}

}  // namespace

// A typed corner's window is V's own slot plus these. Type 13, with 4 extra, runs over offsets 0
// to 4, and the fixed offsets used in BuildEarlyCorner rely on that.
int EarlyCornerExtraSlots(int type) {
    switch (type) {
        case 0: case 3: case 11: return 1;
        case 1: case 2: case 4: case 5: case 19: return 2;
        case 7: case 8: case 9: case 10: case 12: case 15: case 16: case 17: case 18: case 20: case 21: return 3;
        case 13: case 14: return 4;
        default: return 0;
    }
}

int BuildEarlyPlainVertex(const CEarlyCorner& k, std::vector<CEarlySlot>& slots, int c, int f) {
    if (slots.empty()) return 1;
    const CLine l1 = Offset(k.p, k.v, k.b), l2 = Offset(k.v, k.n, k.a);
    // Without an offset line (an edge below a millimetre) the slots stay.
    if (!l1.ok || !l2.ok) return 1;
    CSlots s(slots, c, f);
    const int last = s.Span() - 1;
    if (const auto x = Cross(l1, l2)) {
        // All slots of the window take the one point, so a slot inserted because another size
        // needed a step merely doubles the vertex here.
        s.Range(0, last, *x, std::nullopt);
        return 1;
    }
    if (CrossKind(l1, l2) == 2) {
        s.Range(0, last, Foot(k.v, l1), std::nullopt);
        return 1;
    }
    // A width change along a straight run: a perpendicular step through one slot more.
    if (s.Span() < 2 || !s.At(1).reserved) return 2;
    s.Put(0, Foot(k.v, l1), std::nullopt);
    s.Range(1, last, Foot(k.v, l2), std::nullopt);
    return 1;
}

int BuildEarlyCorner(const CEarlyCorner& k, std::vector<CEarlySlot>& slots, int c, int f, bool firstSize) {
    if (k.type < 0 || k.type > 21 || k.type == 6) return BuildEarlyPlainVertex(k, slots, c, f);
    if (slots.empty()) return 1;
    CSlots s(slots, c, f);
    const int last = s.Span() - 1;  // f-1
    const CPoint V = k.v, P = k.p, N = k.n;
    // The code is taken before any slot is written. Added vertices get this corner form, while
    // slot 0 keeps its stored code wherever it is written with nullopt.
    const CEarlySlot vSlot{CornerCode(s.At(0).code), V.x, V.y, s.At(0).reserved};
    const int code = vSlot.code;
    const CLine l1 = Offset(P, V, k.b), l2 = Offset(V, N, k.a);
    const CPoint f1 = Foot(V, l1), f2 = Foot(V, l2);
    const std::optional<CPoint> x12 = Cross(l1, l2);
    const CLine e1 = Through(V, P), e2 = Through(V, N);
    // The turn at V from the leaving to the arriving edge. The raw difference may be negative,
    // which cos and sin do not mind; the comparison with 90 degrees needs d, shifted up by a full
    // turn.
    double phi = OldLineAngle(V.x, V.y, P.x, P.y) - OldLineAngle(V.x, V.y, N.x, N.y);
    double d = phi * 180 / kCornerPi;
    if (d < 0) d += 360;
    const bool obtuse = d > 90;
    const double cp = std::cos(phi), sp = std::sin(phi);
    const double ndx = double(N.x) - V.x, ndy = double(N.y) - V.y;
    const double pdx = double(P.x) - V.x, pdy = double(P.y) - V.y;
    // q1 is N turned about V by -phi, q2 is P turned by +phi, so each is an edge mirrored in the
    // other. With V = (0, 0), N = (100, 0), P = (0, 100) and phi a quarter turn, q1 is (0, -100)
    // and q2 is (-100, 0).
    const CPoint q1(EarlyTrunc(V.x + double(OldRoundHalfAway(ndx * cp + ndy * sp))),
                    EarlyTrunc(V.y + double(OldRoundHalfAway(-ndx * sp + ndy * cp))));
    const CPoint q2(EarlyTrunc(V.x + double(OldRoundHalfAway(pdx * cp - pdy * sp))),
                    EarlyTrunc(V.y + double(OldRoundHalfAway(pdx * sp + pdy * cp))));
    // The sign of the triangle P, V, N, worked in doubles so that large coordinates do not
    // overflow. For the same three points it is -10000, hence convex; a straight run gives 0 and
    // counts as concave.
    const bool convex = double(P.x) * (double(N.y) - V.y) + double(V.x) * (double(P.y) - N.y) +
                            double(N.x) * (double(V.y) - P.y) <
                        0;
    // The same 16 bits read two ways: 0xFFF6 is 65526 as an extension length (types 13, 14, 20,
    // 21) and -10 as a signed width (types 18, 19).
    const int eUnsigned = k.extension & 0xFFFF;
    const int eSigned = static_cast<short>(k.extension & 0xFFFF);
    auto putV = [&](int o) { s.Put(o, V, code); };
    auto endF2 = [&](bool removable) {
        s.Put(last, f2, code);
        if (removable && obtuse && firstSize) s.Remove(last);
    };
    // Types 13, 14, 20, 21: F1 and F2 at the ends, F2 between them at a concave vertex.
    auto ExtendedCorner = [&](bool normalise) {
        s.Put(0, f1, std::nullopt);
        // Only the quarter-turn tests of types 20 and 21 need this shift; cp and sp were already
        // taken.
        if (normalise && phi < 0) phi += 6.28318530718;
        endF2(false);
        if (!convex) s.Range(1, last - 1, f2, code);
        return convex;
    };
    // Types 7-10: one edge's allowance ends with a cut at X, where that edge's
    // line meets the other offset line; folded (7, 8) through Y along the
    // mirrored edge, else square to the allowance's own offset line.
    auto FoldCut = [&](bool incoming, bool folded) {
        s.Put(0, f1, std::nullopt);
        endF2(incoming);
        const CLine& own = incoming ? l1 : l2;
        const CPoint q = incoming ? q2 : q1;
        const auto x = Cross(incoming ? e1 : e2, incoming ? l2 : l1);
        if (!x) {
            s.Range(1, last - 1, f1, code);
            return;
        }
        // The order follows the cut line. With last = 3 an incoming cut reads F1, Y, X, F2 and an
        // outgoing one F1, X, Y, F2.
        s.Put(incoming ? last - 1 : 1, *x, code);
        std::optional<CPoint> y;
        if (folded) y = Cross(own, Along(*x, double(q.x) - V.x, double(q.y) - V.y));
        s.Range(incoming ? 1 : 2, incoming ? last - 2 : last - 1, y ? *y : Foot(*x, own), code);
    };
    switch (k.type) {
        // Types 0, 1 and 2 leave slot 0 as the walk filled it and build on the leaving side; types
        // 3, 4 and 5 build on the arriving side and put V in the last slot.
        case 0:
            s.Range(1, last, f2, code);
            break;
        case 1:
        case 2: {
            // Type 1 runs to the meeting of both offset lines, type 2 to where l2 meets the
            // arriving edge mirrored in the leaving one.
            const std::optional<CPoint> x = k.type == 1 ? x12 : Cross(l2, Through(V, q1));
            if (x) {
                s.Put(1, *x, code);
                s.Range(2, last, f2, code);
            } else {
                s.Range(1, last, f2, code);
            }
            break;
        }
        case 3:
            putV(last);
            s.Range(0, last - 1, f1, code);
            break;
        case 4:
            putV(last);
            if (x12) {
                s.Put(last - 1, *x12, code);
                s.Range(0, last - 2, f1, code);
            } else {
                s.Range(0, last - 1, f1, std::nullopt);
            }
            break;
        case 5:
            putV(last);
            if (const auto x = Cross(l1, Through(V, q2))) {
                s.Put(last - 2, *x, code);
                s.Range(1, last - 1, f2, code);
            } else {
                s.Range(0, last - 1, f1, std::nullopt);
            }
            break;
        case 7:
        case 9:
            FoldCut(true, k.type == 7);
            break;
        case 8:
        case 10:
            FoldCut(false, k.type == 8);
            break;
        case 11:
            s.Put(0, f1, std::nullopt);
            s.Range(1, last, f2, code);
            break;
        case 12: {
            s.Put(0, f1, std::nullopt);
            endF2(true);
            const int w = std::max(k.a, k.b);
            const double dist = x12 ? Len(*x12, V) : 0;
            if (x12 && 1 + dist != 1) {
                // u lies w from V towards the sharp corner, and kk crosses there at right angles
                // to cut the tip off. With V = (0, 0), both widths 100 and the lines meeting at
                // (100, 100), dist is 141.42 and u is (71, 71); kk is x + y = 142 and meets the
                // offset lines at (100, 42) and (42, 100).
                const CPoint u(EarlyTrunc(V.x + double(OldRoundHalfAway(w * (double(x12->x) - V.x) / dist))),
                               EarlyTrunc(V.y + double(OldRoundHalfAway(w * (double(x12->y) - V.y) / dist))));
                CLine kk;
                kk.a = double(V.x) - u.x;
                kk.b = double(V.y) - u.y;
                kk.c = u.x * kk.a + u.y * kk.b;
                kk.ok = true;
                if (const auto y1 = Cross(l1, kk)) {
                    s.Put(1, *y1, code);
                    const auto y2 = Cross(l2, kk);
                    s.Range(2, last - 1, y2 ? *y2 : Foot(*y1, l2), code);
                } else {
                    s.Put(1, Foot(u, l1), code);
                    s.Range(2, last - 1, Foot(u, l2), code);
                }
            } else {
                s.Range(1, last - 1, f1, code);
            }
            break;
        }
        case 13:
        case 20: {
            if (!ExtendedCorner(k.type == 20)) break;
            // The arriving edge is carried on past V by the extension. In type 13 the slots then
            // read F1, foot of r on l1, r, the edge's meeting with l2, F2.
            const CPoint r = Beyond(V, double(V.x) - P.x, double(V.y) - P.y, eUnsigned);
            if (k.type == 13) {
                const auto x = Cross(e1, l2);
                s.Range(3, last - 1, x ? *x : f2, code);
            } else if (phi > 1.570796326795) {
                // This type has one slot fewer, so offset 3 is also the last one: past a quarter
                // turn the meeting point replaces F2.
                if (const auto x = Cross(e1, l2)) s.Put(3, *x, code);
            }
            s.Put(2, r, code);
            s.Put(1, Foot(r, l1), code);
            break;
        }
        case 14:
        case 21: {
            if (!ExtendedCorner(k.type == 21)) break;
            // The mirror image of types 13 and 20: the leaving edge is carried back past V, so r
            // comes before its foot on l2.
            const CPoint r = Beyond(V, double(V.x) - N.x, double(V.y) - N.y, eUnsigned);
            if (k.type == 14) {
                const auto x = Cross(e2, l1);
                s.Put(1, x ? *x : f1, code);
                s.Put(2, r, code);
                s.Range(3, last - 1, Foot(r, l2), code);
            } else {
                s.Put(1, r, code);
                s.Range(2, last - 1, Foot(r, l2), code);
                // Here the meeting point replaces F1 in slot 0, for want of a slot of its own.
                if (phi > 1.570796326795)
                    if (const auto x = Cross(e2, l1)) s.Put(0, *x, code);
            }
            break;
        }
        case 15: {
            s.Put(0, f1, std::nullopt);
            endF2(true);
            const auto x2 = Cross(e2, l1);
            const CEarlySlot first = s.At(0);
            s.Put(1, x2 ? *x2 : CPoint(first.x, first.y), x2 ? code : first.code);
            const auto x1 = Cross(e1, l2);
            const CEarlySlot end = s.At(last);
            s.Range(2, last - 1, x1 ? *x1 : CPoint(end.x, end.y), x1 ? code : end.code);
            // Done last, because the fallback for slot 1 copies the code of slot 0 and would
            // otherwise copy the mark.
            if (obtuse && firstSize) s.Remove(0);
            break;
        }
        case 16:
        case 17:
        case 18: {
            s.Put(0, f1, std::nullopt);
            endF2(true);
            // t lies on the leaving edge as far from V as P is, so the midpoint m of t and P gives
            // the bisector. With V = (0, 0), P = (0, 100), N = (300, 0), t is (100, 0) and m is
            // (50, 50); a width of 10 then puts u on the far side at (-7, -7).
            const CPoint t = Beyond(V, ndx, ndy, Len(V, P));
            const CPoint m(static_cast<int>((static_cast<long long>(t.x) + P.x) / 2),
                           static_cast<int>((static_cast<long long>(t.y) + P.y) / 2));
            // A straight run: the bisector point falls on V, and F1 and F2 meet there.
            if (Len(V, m) < 1) {
                s.Put(1, f1, code);
                s.Range(2, last - 1, f2, code);
                break;
            }
            const int w = k.type == 16 ? k.b : k.type == 17 ? k.a : eSigned;
            const CPoint u = Beyond(V, double(V.x) - m.x, double(V.y) - m.y, w);
            CLine kk;
            kk.a = double(V.x) - u.x;
            kk.b = double(V.y) - u.y;
            kk.c = u.x * kk.a + u.y * kk.b;
            kk.ok = true;
            const CEarlySlot first = s.At(0);
            const auto y1 = Cross(l1, kk);
            s.Put(1, y1 ? *y1 : CPoint(first.x, first.y), y1 ? code : first.code);
            const CEarlySlot end = s.At(last);
            const auto y2 = Cross(l2, kk);
            s.Range(2, last - 1, y2 ? *y2 : CPoint(end.x, end.y), y2 ? code : end.code);
            break;
        }
        case 19: {
            // Negated widths give the offset lines on the other side of the edges. Their meeting z
            // is dropped square onto l1 and l2, and the lines from those feet to V, shifted by the
            // signed extension, form the sides that meet in slot 1.
            const CLine g1 = Offset(P, V, -k.b), g2 = Offset(V, N, -k.a);
            std::optional<CPoint> z = Cross(g1, g2);
            if (!z) {
                if (k.b != 0 && g1.ok) z = Foot(V, g1);
                else if (k.a != 0 && g2.ok) z = Foot(V, g2);
                else break;  // the slots keep V
            }
            const CPoint z1 = Foot(*z, l1), z2 = Foot(*z, l2);
            const CLine k1 = Offset(z1, V, eSigned), k2 = Offset(V, z2, eSigned);
            // A side that cannot be formed (its fold point within a millimetre of V) takes F1 or F2.
            std::optional<CPoint> w = Cross(k1, k2);
            if (!w) w = eSigned != 0 && k1.ok ? Foot(V, k1) : eSigned != 0 && k2.ok ? Foot(V, k2) : V;
            s.Put(1, *w, code);
            const auto c1 = Cross(k1, l1);
            s.Put(0, c1 ? *c1 : f1, std::nullopt);
            const auto c2 = Cross(k2, l2);
            s.Put(2, c2 ? *c2 : f2, code);
            break;
        }
        default: break;
    }
    return 1;
}
