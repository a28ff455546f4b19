// The cut line of an early piece, derived from its outline: the outline's
// per-size polylines aligned position by position, seam widths read from the
// parameter nodes and interpolated by length, every vertex offset with its
// corner construction in every size, then coincident positions merged,
// inward artefacts and loops removed and spikes cut. The working arrays grow
// as slots are reserved and inserted; nothing is written past them.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyClone.h"
#include "legacy/early/EarlyCorner.h"
#include "legacy/early/EarlyCutLine.h"
#include "legacy/early/EarlyGrading.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyMath.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/entities/OldHelpers.h"
#include "geometry/SegmentBoxTree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kNoWidth = 8888;
constexpr int kReservedType = -1;
constexpr int kRemovedCode = -1;
constexpr double kCutPi = 3.14159265359;

struct CSeamRecord {
    int a = kNoWidth;
    int b = kNoWidth;
    int type = 6;
    int reservedSlots = 0;  // the extra slots the first size reserved after this position
};

bool WholeWordType(int type) { return type == 13 || type == 14 || (type >= 18 && type <= 21); }

// The seam record a parameter node holds: the leaving and arriving widths as
// the two signed halves of x, the corner type in the low half of y (the whole
// y for the types with an extension).
CSeamRecord SeamOf(const COldCurveNode* param) {
    CSeamRecord r;
    r.a = static_cast<short>(param->x & 0xFFFF);
    r.b = static_cast<short>((param->x >> 16) & 0xFFFF);
    const int low = param->y & 0xFFFF;
    r.type = WholeWordType(low) ? param->y : low;
    return r;
}

double Dist(const CEarlySlot& a, const CEarlySlot& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }
CPoint Pt(const CEarlySlot& s) { return CPoint(s.x, s.y); }

// The margin of the loop removal's box tests: OldIntersectSegments accepts a
// crossing up to a unit beyond either segment's box.
constexpr int kLoopBoxMargin = 1;
bool SegmentsMayMeet(CPoint p0, CPoint p1, CPoint q0, CPoint q1) {
    return CSegBox::Of(p0, p1, kLoopBoxMargin).Meets(CSegBox::Of(q0, q1, kLoopBoxMargin));
}

// Loop removal over one size's working polygon E (n entries, a ring). The
// plain scan and the indexed one share the test of one pair and the collapse.
class CLoopRemoval {
public:
    CLoopRemoval(std::vector<CEarlySlot>& poly, int n) : m_e(poly), m_n(n) {}

    int Count() const { return m_n; }
    CEarlySlot& E(int i) { return m_e[static_cast<std::size_t>(Mod(i))]; }
    int Mod(int i) const { return ((i % m_n) + m_n) % m_n; }
    // The last j the scan of segment i tests: the segments after the next one,
    // round to E[0]-E[1] from i = 2 on; never a neighbour of segment i.
    int LastJ(int i) const { return i == 0 ? m_n - 2 : i == 1 ? m_n - 1 : m_n; }

    // Segment i (from p0 to p1, p1 moved by earlier collapses) against segment
    // j: when they cross or overlap, the smaller loop collapses onto the
    // crossing, p1 becomes it and the answer is true.
    bool TryPair(int i, int j, CPoint p0, CPoint& p1) {
        const int jj = j < m_n ? j : j - m_n;
        const CEarlySlot& a = m_e[static_cast<std::size_t>(jj)];
        const CEarlySlot& b = m_e[static_cast<std::size_t>(jj + 1 < m_n ? jj + 1 : 0)];
        const CPoint q0(a.x, a.y), q1(b.x, b.y);
        // Zero-length segments (a collapsed loop's entries) bound no loop;
        // testing them made the removal cubic.
        if ((p0.x == p1.x && p0.y == p1.y) || (q0.x == q1.x && q0.y == q1.y)) return false;
        // Segments whose boxes, each widened by a unit, are apart neither
        // cross nor overlap (the crossing test allows a unit beyond the ends).
        if (!SegmentsMayMeet(p0, p1, q0, q1)) return false;
        int x = 0, y = 0;
        const int r = OldIntersectSegments(p0.x, p0.y, p1.x, p1.y, q0.x, q0.y, q1.x, q1.y, &x, &y);
        if (r != 1 && r != 3) return false;
        const CPoint X(x, y);
        const int m = Mod(j + 1);
        std::vector<CPoint> loopA{X}, loopB{X};
        for (int t = m;; t = Mod(t + 1)) {
            loopA.push_back(Pt(E(t)));
            if (t == i || static_cast<int>(loopA.size()) > m_n + 1) break;
        }
        loopA.push_back(X);
        for (int t = Mod(i + 1); t != m && static_cast<int>(loopB.size()) <= m_n + 1; t = Mod(t + 1))
            loopB.push_back(Pt(E(t)));
        loopB.push_back(X);
        // Loop A is mostly the whole rest: its sum stops once it reaches B's.
        const double areaB = OldPolygonArea(loopB.data(), static_cast<int>(loopB.size()));
        const double areaA = OldPolygonArea(loopA.data(), static_cast<int>(loopA.size()), areaB);
        if (areaA < areaB) {
            for (int t = m;; t = Mod(t + 1)) {
                E(t).x = x;
                E(t).y = y;
                if (t == i) break;
            }
        } else {
            for (int t = Mod(i + 1); t != m; t = Mod(t + 1)) {
                E(t).x = x;
                E(t).y = y;
            }
        }
        p1 = X;
        return true;
    }

private:
    std::vector<CEarlySlot>& m_e;
    int m_n;
};

class CCutLineBuilder {
public:
    CCutLineBuilder(COldEarlySmoothCurve& copy, int sign) : m_c(copy), m_s(sign), m_sizes(EarlySizeCount()) {}

    // Steps 9-18: 0 when nothing is left to store.
    bool Build() {
        if (m_sizes < 1 || !Align() || !StartAndInterpolate()) return false;
        for (int k = 0; k < m_sizes; ++k)
            if (!WalkSize(k)) break;  // this size and the later ones keep the outline
        Merge();
        if (m_s == 0) InwardCleanUp();
        RemoveMarked();
        if (m_n == 0) return false;
        RemoveAllLoops();
        Merge();
        RemoveMarked();
        return m_n >= 3;
    }

    COldEarlyCurve12* Store() const {
        auto* cut = new COldEarlyCurve12();
        for (int i = 0; i < m_n; ++i) {
            const CEarlySlot& first = m_e[0][static_cast<std::size_t>(i)];
            if (first.code == kRemovedCode || first.code >= kOldSizeCopy) continue;
            cut->NewTail(first.x, first.y, first.code, 0);
            for (int k = 1; k < m_sizes; ++k) {
                const CEarlySlot& e = m_e[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
                cut->NewTail(e.x, e.y, kOldSizeCopy, 0);
            }
        }
        return cut;
    }

private:
    CEarlySlot& E(int k, int i) { return m_e[static_cast<std::size_t>(k)][static_cast<std::size_t>(Mod(i))]; }
    CSeamRecord& R(int i) { return m_r[static_cast<std::size_t>(Mod(i))]; }
    int Mod(int i) const { return m_n == 0 ? 0 : ((i % m_n) + m_n) % m_n; }

    // Steps 9-11: the sizes' caches aligned into positions, their seam records.
    bool Align() {
        std::vector<const COldCurveNode*> cur(static_cast<std::size_t>(m_sizes));
        std::vector<const COldNodeList*> lists(static_cast<std::size_t>(m_sizes));
        long long total = 0;
        for (int k = 0; k < m_sizes; ++k) {
            lists[static_cast<std::size_t>(k)] = m_c.CacheList(k);
            if (!lists[static_cast<std::size_t>(k)] || lists[static_cast<std::size_t>(k)]->IsEmpty()) return false;
            total += lists[static_cast<std::size_t>(k)]->count;
        }
        m_e.assign(static_cast<std::size_t>(m_sizes), {});
        for (int k = 0; k < m_sizes; ++k) cur[static_cast<std::size_t>(k)] = lists[static_cast<std::size_t>(k)]->head;
        COldCurveNode* node = m_c.GetHead();
        m_r.assign(1, CSeamRecord{});
        for (long long guard = 0; guard <= total; ++guard) {
            bool anyIntermediate = false;
            for (const COldCurveNode* p : cur) anyIntermediate |= p->Code() == kOldIntermediate;
            for (int k = 0; k < m_sizes; ++k) {
                const COldCurveNode*& p = cur[static_cast<std::size_t>(k)];
                auto& poly = m_e[static_cast<std::size_t>(k)];
                if (!anyIntermediate || p->Code() == kOldIntermediate) {
                    poly.push_back({p->Code(), p->x, p->y, false});
                    p = p->next;
                } else {
                    poly.push_back(poly.empty() ? CEarlySlot{p->Code(), p->x, p->y, false} : poly.back());
                }
            }
            const std::size_t u = m_e[0].size();
            m_r[u - 1].a = m_r[u - 1].b = kNoWidth;
            m_r.push_back({kNoWidth, kNoWidth, 6, 0});
            if (!anyIntermediate && node) {
                // A point's parameters stand last before the next point.
                node = m_c.NextPoint(node);
                const COldCurveNode* before = node ? node->previous : nullptr;
                if (before && before->Code() == kOldParameterNode) {
                    m_r[u - 1] = SeamOf(before);
                    m_r[u].a = m_r[u].b = m_r[u - 1].a;
                }
            }
            bool home = true;
            for (int k = 0; k < m_sizes; ++k)
                home &= cur[static_cast<std::size_t>(k)] == lists[static_cast<std::size_t>(k)]->head;
            if (home) break;
        }
        m_n = static_cast<int>(m_e[0].size());
        m_r.resize(static_cast<std::size_t>(m_n) + 1);
        return m_n > 0;
    }

    // Steps 12-13: the start position, and widths by length between points with parameters.
    bool StartAndInterpolate() {
        int start = -1;
        for (int i = 0; i < m_n && start < 0; ++i)
            if (E(0, i).code < kOldSizeCopy && R(i).a != kNoWidth && R(i).b != kNoWidth) start = i;
        if (start < 0) return false;
        auto hasBoth = [&](int i) { return E(0, i).code < kOldSizeCopy && R(i).a != kNoWidth && R(i).b != kNoWidth; };
        double startW = 0, endW = 0, total = 0, walked = 0;
        for (int step = 0; step < m_n; ++step) {
            const int i = start + step;
            if (hasBoth(i)) {
                startW = R(i).a;
                total = 0;
                int k = i;
                for (int guard = 0; guard < m_n; ++guard) {
                    total += Dist(E(0, k), E(0, k + 1));
                    ++k;
                    if (hasBoth(k)) break;
                }
                endW = R(k).b;
                walked = 0;
            } else {
                walked += Dist(E(0, i - 1), E(0, i));
                const int w = total == 0 ? EarlyTrunc(startW) : EarlyTrunc(startW + (endW - startW) * walked / total);
                R(i).a = R(i).b = w;
            }
        }
        m_r[static_cast<std::size_t>(m_n)] = m_r[static_cast<std::size_t>(m_n) - 1];
        return true;
    }

    // Inserts count slots after position at, in every size and record (reserved, type -1).
    void InsertAfter(int at, int count) {
        const int pos = Mod(at) + 1;
        for (int k = 0; k < m_sizes; ++k) {
            auto& poly = m_e[static_cast<std::size_t>(k)];
            CEarlySlot copy = poly[static_cast<std::size_t>(pos - 1)];
            copy.reserved = true;
            poly.insert(poly.begin() + pos, static_cast<std::size_t>(count), copy);
        }
        CSeamRecord r = m_r[static_cast<std::size_t>(pos - 1)];
        r.type = kReservedType;
        r.reservedSlots = 0;
        m_r.insert(m_r.begin() + pos, static_cast<std::size_t>(count), r);
        m_n += count;
    }

    // Step 14 for one size: false when it has no usable edge.
    bool WalkSize(int k) {
        const bool first = k == 0;
        double la = 0, lb = 0, lc = 0;
        int cur = 0;
        CEarlySlot P = E(k, m_n - 1), V = E(k, 0);
        while (!OldParallelLine(P.x, P.y, V.x, V.y, R(0).b, &la, &lb, &lc)) {
            P = V;
            if (++cur >= m_n) return false;
            V = E(k, cur);
        }
        int start = cur;
        const CEarlySlot S = V;
        for (long long guard = 0; guard < 8LL * m_n + 64; ++guard) {
            CSeamRecord& rec = R(cur);
            if (first && rec.type >= 6) {
                CEarlySlot nd = V;
                for (int j = 1; j < m_n; ++j)
                    if (E(k, cur + j).x != V.x || E(k, cur + j).y != V.y) {
                        nd = E(k, cur + j);
                        break;
                    }
                double d = (OldLineAngle(V.x, V.y, P.x, P.y) - OldLineAngle(V.x, V.y, nd.x, nd.y)) * 180 / kCutPi;
                if (d < 0) d += 360;
                if (d >= 165 && d <= 195 && rec.a != rec.b) rec.type = 11;
                else if (d > 180) rec.type = 6;
            }
            const int type = rec.type & 0xFFFF;
            const int extra = EarlyCornerExtraSlots(type);
            // A vertex the first size stepped over has no slots: plain in the later sizes.
            const bool plain = E(k, cur).code == kOldIntermediate || type == 6 || extra == 0 ||
                               (!first && R(cur).reservedSlots != extra);
            int f = cur + 1;
            if (!plain) {
                if (first) {
                    InsertAfter(cur, extra);
                    R(cur).reservedSlots = extra;
                    if (start > cur) start += extra;
                }
                f = cur + extra + 1;
            }
            auto nAt = [&](int at) { return Mod(at) == start ? S : E(k, at); };
            CEarlySlot N = nAt(f);
            double a2 = 0, b2 = 0, c2 = 0;
            int tries = 0;
            while (!OldParallelLine(V.x, V.y, N.x, N.y, R(cur).a, &a2, &b2, &c2)) {
                if (++tries > m_n) return false;
                ++f;
                N = nAt(f);
            }
            CEarlyCorner corner;
            corner.v = Pt(V);
            corner.p = Pt(P);
            corner.n = Pt(N);
            corner.a = R(cur).a;
            corner.b = R(cur).b;
            auto& poly = m_e[static_cast<std::size_t>(k)];
            if (plain) {
                corner.type = 6;
                if (BuildEarlyPlainVertex(corner, poly, Mod(cur), Mod(f)) == 2) {
                    InsertAfter(cur, 1);
                    if (start > Mod(cur)) ++start;
                    ++f;
                    BuildEarlyPlainVertex(corner, poly, Mod(cur), Mod(f));
                }
            } else {
                CEarlySlot& at = E(k, cur);
                if (at.code == 1) at.code = 2;
                else if (at.code == 3) at.code = 0;
                corner.type = type;
                corner.extension = (R(cur).type >> 16) & 0xFFFF;
                BuildEarlyCorner(corner, poly, Mod(cur), Mod(f), first);
            }
            cur = Mod(f);
            P = V;
            V = N;
            if (cur == Mod(start)) return true;
        }
        return true;
    }

    // Steps 15 and 18: positions equal in every size are one.
    void Merge() {
        if (m_n == 0) return;
        int i = 0;
        for (int guard = 0; guard <= m_n; ++guard) {
            int j = i;
            for (int inner = 0; inner < m_n; ++inner) {
                j = Mod(j + 1);
                bool same = j != i;
                for (int k = 0; k < m_sizes && same; ++k) same = E(k, j).x == E(k, i).x && E(k, j).y == E(k, i).y;
                if (!same) break;
                int& ci = E(0, i).code;
                const int cj = E(0, j).code;
                if (ci == kOldIntermediate && cj != kOldIntermediate) ci = cj;
                else if (cj == 0) ci = 0;
                else if (cj == 2) ci = ci == 1 ? 2 : ci == 3 ? 0 : ci;
                E(0, j).code = kRemovedCode;
                if (j == 0) break;
            }
            i = j;
            if (i == 0) break;
        }
    }

    void RemoveMarked() {
        int w = 0;
        for (int i = 0; i < m_n; ++i) {
            if (m_e[0][static_cast<std::size_t>(i)].code == kRemovedCode) continue;
            for (int k = 0; k < m_sizes; ++k) m_e[static_cast<std::size_t>(k)][static_cast<std::size_t>(w)] = E(k, i);
            m_r[static_cast<std::size_t>(w)] = m_r[static_cast<std::size_t>(i)];
            ++w;
        }
        m_n = w;
        for (auto& poly : m_e) poly.resize(static_cast<std::size_t>(w));
        m_r.resize(static_cast<std::size_t>(w) + 1);
    }

    // Step 16: vertices closer to the outline than two thirds of the local width go.
    void InwardCleanUp() {
        const double u = EarlyUnits();
        const int count = m_c.GetNodeCount();
        for (int i = 0; i < m_n; ++i) {
            for (int k = 0; k < m_sizes; ++k) {
                const CEarlySlot& e = E(k, i);
                if (e.code == kRemovedCode || e.code == kOldIntermediate) break;
                COldCurveNode* q = nullptr;
                const int dist = m_c.NearestOutlinePoint(e.x, e.y, k, &q);
                if (!q) continue;
                double back = 0, fwd = 0;
                int wBack = -1, wFwd = -1;
                const COldCurveNode* last = q;
                const COldCurveNode* p = q->previous;
                for (int g = 0; g < count && p != q; ++g, p = p->previous) {
                    if (p->Code() == kOldParameterNode) {
                        wBack = std::abs(static_cast<short>(p->x & 0xFFFF));
                        break;
                    }
                    if (p->IsPoint()) {
                        back += std::hypot(double(p->x) - last->x, double(p->y) - last->y);
                        last = p;
                    }
                }
                last = q;
                p = q->next;
                for (int g = 0; g < count && p != q; ++g, p = p->next) {
                    if (p->Code() == kOldParameterNode) {
                        wFwd = std::abs(static_cast<short>((p->x >> 16) & 0xFFFF));
                        break;
                    }
                    if (p->IsPoint()) {
                        fwd += std::hypot(double(p->x) - last->x, double(p->y) - last->y);
                        last = p;
                    }
                }
                if (wBack < 0 || wFwd < 0 || back + fwd == 0) continue;  // no width formed here
                const CEarlySlot& f0 = E(0, i);
                const double d0 = std::hypot(double(f0.x) - q->x, double(f0.y) - q->y);
                const int w = EarlyTrunc(wBack + (wFwd - wBack) * (back - d0) / (back + fwd));
                if (!(w > 3 * u && dist < EarlyTrunc(2.0 * w / 3))) continue;
                if (f0.code == 0 || f0.code == 2) {
                    auto usable = [&](int j) {
                        return E(0, j).code != kRemovedCode && E(0, j).code != kOldIntermediate;
                    };
                    int before = -1, after = -1;
                    for (int j = 1; j < m_n && before < 0; ++j)
                        if (usable(i - j)) before = Mod(i - j);
                    for (int j = 1; j < m_n && after < 0; ++j)
                        if (usable(i + j)) after = Mod(i + j);
                    auto sq = [&](int j) { return EarlyDist2(E(0, j).x, E(0, j).y, f0.x, f0.y); };
                    const int take = before >= 0 && (after < 0 || sq(before) < sq(after)) ? before : after;
                    if (take >= 0) {
                        int& code = E(0, take).code;
                        code = code == 3 ? 0 : code == 1 ? 2 : code;
                    }
                }
                E(0, i).code = kRemovedCode;
                break;
            }
        }
    }

    // Step 18 in every size. The loops of a size depend on its own positions
    // alone, so a size laid out as the one before (the sizes of an ungraded
    // piece) takes that size's result rather than searching again.
    void RemoveAllLoops() {
        std::vector<CEarlySlot> before;
        for (int k = 0; k < m_sizes; ++k) {
            auto& poly = m_e[static_cast<std::size_t>(k)];
            if (k > 0 && poly.size() == before.size() &&
                std::equal(poly.begin(), poly.end(), before.begin(),
                           [](const CEarlySlot& a, const CEarlySlot& b) { return a.x == b.x && a.y == b.y; })) {
                const auto& done = m_e[static_cast<std::size_t>(k - 1)];
                for (std::size_t i = 0; i < poly.size(); ++i) {
                    poly[i].x = done[i].x;
                    poly[i].y = done[i].y;
                }
                continue;
            }
            before = poly;
            RemoveLoops(k);
        }
    }

    // Step 18 for one size: of two crossing segments the smaller loop collapses onto the crossing.
    void RemoveLoops(int k) { RemoveEarlyCutLoops(m_e[static_cast<std::size_t>(k)], m_n); }

    COldEarlySmoothCurve& m_c;
    int m_s;
    int m_sizes;
    int m_n = 0;
    std::vector<std::vector<CEarlySlot>> m_e;
    std::vector<CSeamRecord> m_r;
};

}  // namespace

void COldEarlyPiece::DropRepeatedSeamNodes() {
    COldEarlyCurve* outline = nullptr;
    if (!FindCurve(0, &outline)) return;
    std::vector<COldCurveNode*> gone;
    COldCurveNode* p = outline->GetHead();
    for (int i = 0; i < outline->GetNodeCount() && p; ++i, p = p->next)
        if (p->Code() == kOldParameterNode && p->next != p && p->next->Code() == kOldParameterNode) gone.push_back(p);
    for (COldCurveNode* n : gone) outline->RemoveNode(n);
}

int COldEarlyPiece::RebuildDerivedCurves(int full) {
    COldEarlyCurve* found = nullptr;
    if (FindCurve(21, &found)) return 1;
    for (int kind : {12, 17, 18, 19, 20, 21, 22, 23, 24, 25}) {
        if (kind >= 21 && !full) break;
        while (FindCurve(kind, &found)) RemoveCurve(found);
    }
    COldEarlyCurve* outline = nullptr;
    if (!FindCurve(0, &outline) || !outline->GetHead()) return 1;
    // The sign of the allowance: the first parameter node with widths.
    int params = 0, sign = -1;
    COldCurveNode* p = outline->GetHead();
    for (int i = 0; i < outline->GetNodeCount() && p; ++i, p = p->next) {
        if (p->Code() != kOldParameterNode) continue;
        ++params;
        if (p->x != 0) {
            sign = static_cast<short>(p->x & 0xFFFF) >= 0 && static_cast<short>((p->x >> 16) & 0xFFFF) >= 0 ? 1 : 0;
            break;
        }
    }
    if (sign < 0) {
        // No widths: the parameter nodes go, no cut line.
        if (params > 0) {
            std::vector<COldCurveNode*> gone;
            p = outline->GetHead();
            for (int i = 0; i < outline->GetNodeCount() && p; ++i, p = p->next)
                if (p->Code() == kOldParameterNode) gone.push_back(p);
            for (COldCurveNode* n : gone) outline->RemoveNode(n);
        }
        return 1;
    }
    std::unique_ptr<COldEarlyCurve> copy(CloneEarlyCurve(*outline));
    auto* c = dynamic_cast<COldEarlySmoothCurve*>(copy.get());
    if (!c || !c->GetHead()) return 0;
    // Points closer than 20 units in both axes are one.
    COldCurveNode* a = c->GetHead();
    COldCurveNode* b = c->NextPoint(a);
    int points = c->GetPointCount();
    for (int guard = 0; guard < c->GetNodeCount() && a && b && b != a; ++guard) {
        if (std::abs(double(a->x) - b->x) < 20 && std::abs(double(a->y) - b->y) < 20 && points > 1) {
            if (a->Code() == 1) a->SetCode(2);
            else if (a->Code() == 3) a->SetCode(0);
            const bool wasHead = b == c->GetHead();
            c->RemovePoint(b);
            --points;
            b = c->NextPoint(a);
            if (wasHead) break;
        }
        a = b;
        b = c->NextPoint(b);
        if (a == c->GetHead()) break;
    }
    // The outline's cache is taken over where the copy's points are still its own.
    c->RebuildCacheLike(dynamic_cast<const COldEarlySmoothCurve*>(outline));
    DropRepeatedSeamNodes();
    CCutLineBuilder builder(*c, sign);
    if (!builder.Build()) return 0;
    COldEarlyCurve* cut = builder.Store();
    if (cut->GetPointCount() < 3) {
        delete cut;
        return 0;
    }
    AddCurve(cut);
    cut->RemoveCutLineSpikes(sign);
    // Each mark's crossing rebuilds the cut line's cache; only the run it
    // splits is sampled again.
    CEarlySplineMemo memo;
    static_cast<COldEarlyCurve12*>(cut)->RebuildCache();
    if (full) {
        BuildDartCutMarks(sign);
        BuildLineCutMarks(sign);
        BuildSegmentCutMarks(sign);
        BuildNotchCutMarks(sign);
    }
    return 1;
}

void COldEarlyCurve::RemoveCutLineSpikes(int s) {
    int count = GetPointCount();
    if (count <= 3) return;
    const double u = EarlyUnits();
    const double t = u * u;
    const double T1 = s ? 0.08726646259972222 : 0.26179938779916667, T2 = s ? 6.195918844580278 : 6.021385919380834;
    const double U1 = s ? 0.17453292519944444 : 0.3490658503988889, U2 = s ? 6.108652381980556 : 5.934119456781111;
    auto angle = [](const COldCurveNode* at, const COldCurveNode* from, const COldCurveNode* to) {
        double a = std::atan2(double(to->y) - at->y, double(to->x) - at->x) -
                   std::atan2(double(from->y) - at->y, double(from->x) - at->x);
        if (a < 0) a += 6.28318530718;
        return a;
    };
    COldCurveNode* cur = GetHead();
    // Each removal takes one point: the count is kept rather than walked.
    int points = count;
    for (int step = 0; step < count && points >= 4; ++step) {
        COldCurveNode* prev = PrevPoint(cur);
        COldCurveNode* nxt = NextPoint(cur);
        COldCurveNode* nn = NextPoint(nxt);
        bool remove = false;
        if (!EarlyNodeAt(cur, nxt->x, nxt->y)) {
            if (EarlyDist2(cur->x, cur->y, nxt->x, nxt->y) < t) {
                remove = true;
            } else if (!EarlyNodeAt(nn, nxt->x, nxt->y)) {
                const double A = angle(cur, prev, nxt), B = angle(nxt, cur, nn);
                remove = B < T1 || B > T2 || ((A < U1 || A > U2) && (B < U1 || B > U2));
            }
        }
        if (remove) {
            if ((cur->Code() & 1) && !(nxt->Code() & 1)) cur->SetCode(nxt->Code());
            RemovePoint(nxt);
            --points;
            nxt = cur;
        }
        cur = nxt;
    }
}

void RemoveEarlyCutLoopsPlain(std::vector<CEarlySlot>& poly, int n) {
    if (n < 4 || static_cast<int>(poly.size()) < n) return;
    CLoopRemoval loops(poly, n);
    for (int i = 0; i <= n - 2; ++i) {
        const CPoint p0 = Pt(loops.E(i));
        CPoint p1 = Pt(loops.E(i + 1));
        for (int j = i + 2; j <= loops.LastJ(i); ++j) loops.TryPair(i, j, p0, p1);
    }
}

// The plain scan's pairs in its order, with the segments a box tree shows
// apart from segment i left out (they neither cross nor overlap it). A
// collapse only moves entries onto the crossing: the segments after j are
// then of zero length (loop A, which wraps round to i) or unchanged (loop B),
// so the tree stays good for the rest of segment i's scan and is built again
// before the next one.
void RemoveEarlyCutLoops(std::vector<CEarlySlot>& poly, int n) {
    if (n < 4 || static_cast<int>(poly.size()) < n) return;
    CLoopRemoval loops(poly, n);
    std::vector<CPoint> pts(static_cast<std::size_t>(n));
    auto load = [&] {
        for (int t = 0; t < n; ++t) pts[static_cast<std::size_t>(t)] = Pt(poly[static_cast<std::size_t>(t)]);
    };
    load();
    CSegmentBoxTree tree(pts.data(), n, kLoopBoxMargin, true);
    std::vector<int> hits;
    for (int i = 0; i <= n - 2; ++i) {
        const CPoint p0 = Pt(loops.E(i));
        CPoint p1 = Pt(loops.E(i + 1));
        const int last = loops.LastJ(i);
        hits.clear();
        tree.QueryAscending(CSegBox::Of(p0, p1, kLoopBoxMargin), i + 2, std::min(last, n - 1), hits);
        bool collapsed = false;
        for (int j : hits) collapsed |= loops.TryPair(i, j, p0, p1);
        // The closing pair E[0]-E[1], last in the plain order.
        if (last == n) collapsed |= loops.TryPair(i, n, p0, p1);
        if (collapsed) {
            load();
            tree.Rebuild(pts.data(), n, kLoopBoxMargin, true);
        }
    }
}
