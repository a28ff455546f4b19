// The finishing work of the AAMA/ASTM import: grading points, grade rules,
// followers, the base-size copy, the assembly of per-size blocks, notch
// angles, grain-line squaring and the rebuild.
#include "exchange/ASTMReader.h"
#include "exchange/ASTMReaderLists.h"
#include "exchange/ImportRefusal.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace astm;

namespace {

// Both types count as a turn below, but a grading point of a border ends up as CPT_CORNER, so
// CPT_STRAIGHT stays only on points that do not grade.
bool IsTurnType(int type) { return type == CPT_STRAIGHT || type == CPT_CORNER; }

}  // namespace

// Settles which points grade and which follow. GradePiece reads those flags and the rules in
// m_RuleOf, so it has to come after this.
void CASTMReader::ClassifyPiecePoints(CGPattern* piece) {
    for (CGPPrimitive* primitive : PrimitivesOf(piece)) ClassifyPrimitivePoints(primitive);
}

// Grading flags already present on a line are kept as its grading points. Without them the turns
// take that part, unless a line of five or more points consists of turns alone: such a line tells
// nothing about which of them matter.
void CASTMReader::ClassifyPrimitivePoints(CGPPrimitive* primitive) {
    if (primitive->GetKind() & PK_MASK_BORDERS) {
        const std::vector<CGPCtrlPoint*> points = CtrlPointsOf(static_cast<CGPCurve*>(primitive));
        int g = 0, t = 0;
        const int n = static_cast<int>(points.size());
        for (int i = 0; i < n; ++i) {
            // The first point is left out of the count, so a border whose sole grading flag sits
            // on point 0 is treated as having none.
            if (i > 0 && points[static_cast<std::size_t>(i)]->m_bGrading) ++g;
            if (IsTurnType(points[static_cast<std::size_t>(i)]->m_nType)) ++t;
        }
        if (g > 0) {
            for (CGPCtrlPoint* p : points)
                if (p->m_bGrading && p->m_nType == CPT_STRAIGHT) p->m_nType = CPT_CORNER;
        } else if (t < n || (t == n && n <= 4)) {
            // Four straight points without flags (t = n = 4) all become grading corners. With five
            // (t = n = 5) this branch is not reached and they stay as they are.
            for (CGPCtrlPoint* p : points)
                if (IsTurnType(p->m_nType)) {
                    p->m_bGrading = 1;
                    p->m_nType = CPT_CORNER;
                }
        }
    } else if (primitive->GetKind() == PK_ASSISTANT_CURVE) {
        auto* curve = static_cast<CGAssistantCurve*>(primitive);
        std::vector<CGDCtrlPoint*> nodes = NodesOf(curve);
        if (nodes.empty()) return;
        CGDCtrlPoint* first = nodes.front();
        CGDCtrlPoint* last = nodes.back();
        // When just one end carries a rule, the other end takes the same one, so the line's two
        // ends move alike. Two rules, or none, are left as they are.
        const auto rf = m_RuleOf.find(first), rl = m_RuleOf.find(last);
        if (rf != m_RuleOf.end() && rl == m_RuleOf.end()) m_RuleOf[last] = rf->second;
        else if (rl != m_RuleOf.end() && rf == m_RuleOf.end()) m_RuleOf[first] = rl->second;
        // A two-node line has no inner node to judge by, so both ends grade.
        if (nodes.size() == 2) {
            first->m_nGrading = last->m_nGrading = 1;
            return;
        }
        // The ends' flags are set aside and cleared so that g counts inner nodes alone. They are
        // put back, or replaced, at the end of this branch.
        int f = first->m_nGrading, l = last->m_nGrading;
        first->m_nGrading = last->m_nGrading = 0;
        int g = 0, t = 0;
        const int n = static_cast<int>(nodes.size());
        for (CGDCtrlPoint* node : nodes) {
            if (node->m_nGrading) ++g;
            if (node->m_nType == NODE_CORNER) ++t;
        }
        const bool closed = curve->GetLine()->IsClosed() != 0;
        // A closed line without a single corner gets corners everywhere, and t must follow or the
        // test below would still see a smooth line. With n = 4 the nodes then all grade; with n =
        // 6 and no inner flags, just the flags the two ends came with remain.
        if (closed && t == 0) {
            for (CGDCtrlPoint* node : nodes) node->m_nType = NODE_CORNER;
            t = n;
        }
        if ((g == 0 && (t < n || (t == n && n < 5))) || (g > 0 && closed && t == n && n < 5)) {
            for (CGDCtrlPoint* node : nodes)
                if (node->m_nType == NODE_CORNER) node->m_nGrading = 1;
            // The loop above may have flagged the ends too, but f and l overwrite them below, so
            // the new state has to be carried over here.
            if (first->m_nType == NODE_CORNER) f = 1;
            if (last->m_nType == NODE_CORNER) l = 1;
        }
        if (closed) {
            first->m_nGrading = f;
            last->m_nGrading = l;
        } else {
            // An open line grades at both ends whatever was found, so each inner follower has a
            // grading node on either side and GradePointRing never wraps across the gap.
            first->m_nType = last->m_nType = NODE_CORNER;
            first->m_nGrading = last->m_nGrading = 1;
        }
    }
}

// Drops the turning of grade rules for files whose author text contains one of the listed names,
// compared without regard to ASCII case. Returns 1 when it did. It affects just the ApplyRule
// calls made afterwards.
int CASTMReader::IgnoreGradeReferenceLines() {
    std::string author = m_strAuthor;
    for (char& c : author)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // An empty name ends the table.
    for (int i = 0; g_ASTMProducerNames[i][0]; ++i) {
        std::string name = g_ASTMProducerNames[i];
        for (char& c : name)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (author.find(name) == std::string::npos) continue;
        for (std::size_t b = 0; b < m_BlockCos.size(); ++b) {
            // Sine 0 and cosine 1 make ApplyRule use the deltas unturned. Both arrays are indexed
            // by the one count, so they must have equal length.
            m_BlockSin[b] = 0.0;
            m_BlockCos[b] = 1.0;
        }
        return 1;
    }
    return 0;
}

// Places a point in the other sizes at its sample position plus the rule's delta for that size,
// turned by the block's angle. The sign of the rule number is ignored, and sizes beyond the rule's
// own list are left untouched.
void CASTMReader::ApplyRule(CGDPPoint* point, int rule, int block) {
    const auto found = m_Rules.find(std::abs(rule));
    // A point whose rule the file does not give keeps its created positions.
    if (found == m_Rules.end()) {
        // Rule 0 stands for a grading point without a rule number, so it is not counted as
        // missing.
        if (rule != 0) ++m_nPointsWithoutRule;
        return;
    }
    const std::size_t b = static_cast<std::size_t>(block);
    // A block without an entry grades with its deltas unturned.
    const double sn = b < m_BlockSin.size() ? m_BlockSin[b] : 0.0;
    const double cs = b < m_BlockCos.size() ? m_BlockCos[b] : 1.0;
    const CPoint base = point->GetPos(m_nSampleSize);
    const int sizes = m_pStyle->GetSizeCount();
    for (int s = 0; s < sizes && s < static_cast<int>(found->second.size()); ++s) {
        if (s == m_nSampleSize) continue;
        const CPoint d = found->second[static_cast<std::size_t>(s)];
        // With sine 1 and cosine 0 a delta of (10, 0) becomes (0, 10). Fractions are cut toward
        // zero, so a delta and its opposite give steps of equal length.
        const double rx = std::trunc(d.x * cs - d.y * sn), ry = std::trunc(d.x * sn + d.y * cs);
        SetGradedPos(point, s, base.x + rx, base.y + ry);
    }
}

void CASTMReader::SetGradedPos(CGDPPoint* point, int size, double x, double y) {
    // A sample position is taken up to twice the range and a delta up to the
    // range: only a piece already past the range is graded past twice it.
    constexpr double bound = kImportedCoordinateBound;
    // The clamp has to come before the cast: converting a double outside the int range is
    // undefined.
    point->SetPos(size, static_cast<int>(std::clamp(x, -bound, bound)), static_cast<int>(std::clamp(y, -bound, bound)));
}

namespace {
// The sine and cosine of the counter-clockwise angle from direction u to
// direction v (both non-zero), without an angle in between.
void TurnBetween(double ux, double uy, double vx, double vy, double* sn, double* cs) {
    // Cross and dot product over the product of both lengths. For u = (2, 0) and v = (0, 3), n is
    // 6, the sine 6 / 6 = 1 and the cosine 0.
    const double n = std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
    *sn = (ux * vy - uy * vx) / n;
    *cs = (ux * vx + uy * vy) / n;
}
}  // namespace

// Moves p as the segment from a to b moves between the sample size and the given size, keeping its
// relative place. Take a from (0, 0) to (-100, 0), b from (100, 0) to (200, 0) and p at (50, 10):
// the first step gives q = (100, 20), the second, scaled by 300 / 200 about (200, 0), gives (50,
// 30). The positions of a and b in that size must be final before the call.
CPoint CASTMReader::FollowGradePoints(CGDPPoint* a, CGDPPoint* b, CGDPPoint* p, int size) const {
    const int base = m_nSampleSize;
    const CPoint ab = a->GetPos(base), bb = b->GetPos(base), bs = b->GetPos(size), as = a->GetPos(size);
    const CPoint pb = p->GetPos(base);
    const double d1 = ExactDistance(ab, bs), d2 = ExactDistance(ab, bb);
    const double d3 = ExactDistance(bs, as), d4 = ExactDistance(bs, ab);
    // A distance to divide by that is zero leaves the point where the sample has it.
    if (d2 == 0.0 || d4 == 0.0) return pb;
    // Every difference is taken in doubles: a piece held at twice the range
    // has points (and the scaled q below) as far from each other as the int
    // limit allows.
    auto dx = [](const CPoint& u, const CPoint& v) { return static_cast<double>(u.x) - v.x; };
    auto dy = [](const CPoint& u, const CPoint& v) { return static_cast<double>(u.y) - v.y; };
    // About A(b): the similarity that carries B(b) to B(s).
    CPoint q(RoundClamp(ab.x + d1 / d2 * dx(pb, ab)), RoundClamp(ab.y + d1 / d2 * dy(pb, ab)));
    if (d1 > 0.0) {
        double sn = 0.0, cs = 1.0;
        TurnBetween(dx(bb, ab), dy(bb, ab), dx(bs, ab), dy(bs, ab), &sn, &cs);
        RotatePointInPlace(q, ab, sn, cs);
    }
    // About B(s): the similarity that carries A(b) to A(s).
    CPoint r(RoundClamp(bs.x + d3 / d4 * dx(q, bs)), RoundClamp(bs.y + d3 / d4 * dy(q, bs)));
    // When both ends meet in this size the scale is 0 and r is already on them; there is no
    // direction to turn to.
    if (d3 > 0.0) {
        double sn = 0.0, cs = 1.0;
        TurnBetween(dx(ab, bs), dy(ab, bs), dx(as, bs), dy(as, bs), &sn, &cs);
        RotatePointInPlace(r, bs, sn, cs);
    }
    return r;
}

// Grades one line's points. A rule of 0 or more marks a grading point, a negative one a follower,
// which is placed between its neighbouring grading points or, when it may not follow, stays at its
// sample position in each size.
void CASTMReader::GradePointRing(const std::vector<CGDPPoint*>& points, const std::vector<int>& rules, int block,
                                 bool mayFollow) {
    const int n = static_cast<int>(points.size());
    const int sizes = m_pStyle->GetSizeCount();
    const int base = m_nSampleSize;
    std::vector<int> grading;
    for (int i = 0; i < n; ++i)
        if (rules[static_cast<std::size_t>(i)] >= 0) {
            // All rules are applied before any follower is placed, because followers read the
            // graded positions of their neighbours.
            ApplyRule(points[static_cast<std::size_t>(i)], rules[static_cast<std::size_t>(i)], block);
            grading.push_back(i);
        }
    if (grading.size() < 2 || !mayFollow) {
        for (int i = 0; i < n; ++i) {
            if (rules[static_cast<std::size_t>(i)] >= 0) continue;
            CGDPPoint* p = points[static_cast<std::size_t>(i)];
            const CPoint at = p->GetPos(base);
            for (int s = 0; s < sizes; ++s)
                if (s != base) p->SetPos(s, at.x, at.y);
        }
        return;
    }
    // For each point the nearest grading points before and after it, wrapping.
    std::vector<int> before(static_cast<std::size_t>(n)), after(static_cast<std::size_t>(n));
    // Starting from the last grading point makes the points ahead of the first one wrap round.
    // With five points grading at 1 and 3, before is 3, 1, 1, 3, 3 and after is 1, 1, 3, 3, 1, so
    // points 4 and 0 both follow 3 and 1.
    int last = grading.back();
    for (int i = 0; i < n; ++i) {
        if (rules[static_cast<std::size_t>(i)] >= 0) last = i;
        before[static_cast<std::size_t>(i)] = last;
    }
    int next = grading.front();
    for (int i = n - 1; i >= 0; --i) {
        if (rules[static_cast<std::size_t>(i)] >= 0) next = i;
        after[static_cast<std::size_t>(i)] = next;
    }
    for (int i = 0; i < n; ++i) {
        if (rules[static_cast<std::size_t>(i)] >= 0) continue;
        CGDPPoint* p = points[static_cast<std::size_t>(i)];
        const int ia = before[static_cast<std::size_t>(i)], ib = after[static_cast<std::size_t>(i)];
        CGDPPoint* a = points[static_cast<std::size_t>(ia)];
        CGDPPoint* b = points[static_cast<std::size_t>(ib)];
        for (int s = 0; s < sizes; ++s) {
            if (s == base) continue;
            const CPoint at = FollowGradePoints(a, b, p, s);
            SetGradedPos(p, s, at.x, at.y);
        }
    }
}

// Grades each element of the sample size by its kind, then enters the same object in the lists of
// the other sizes. Sizes share elements; what differs is the position each point holds per size.
void CASTMReader::GradePiece(CGPattern* piece, int block) {
    const int sizes = m_pStyle->GetSizeCount();
    const int base = m_nSampleSize;
    // A graded piece was read from its sample-size block alone: the other
    // sizes' lists are empty until the elements join them here.
    auto joinOthers = [&](CGPPrimitive* p) {
        for (int s = 0; s < sizes; ++s)
            if (s != base) piece->AddToSize(s, p);
    };
    auto keepSample = [&](CGDPPoint* point) {
        const CPoint at = point->GetPos(base);
        for (int s = 0; s < sizes; ++s)
            if (s != base) point->SetPos(s, at.x, at.y);
    };
    for (CGPPrimitive* primitive : SizeElements(piece, base)) {
        switch (primitive->GetKind()) {
        case PK_BORDER: {
            std::vector<CGDPPoint*> points;
            std::vector<int> rules;
            for (CGPCtrlPoint* cp : CtrlPointsOf(static_cast<CGPCurve*>(primitive))) {
                points.push_back(cp->m_pPoint);
                const auto r = m_RuleOf.find(cp);
                // The sign is dropped because GradePointRing would take a negative rule for a
                // follower: -12 becomes 12, and -1 is left for points that do not grade.
                rules.push_back(!cp->m_bGrading ? -1 : r == m_RuleOf.end() ? 0 : std::abs(r->second));
            }
            GradePointRing(points, rules, block, true);
            joinOthers(primitive);
            break;
        }
        case PK_GRAIN_LINE: {
            CGDPPoint *a = nullptr, *b = nullptr;
            static_cast<CGGrainLine*>(primitive)->GetEnds(&a, &b);
            // The grain line does not grade: its ends keep the sample position in each size.
            if (a) keepSample(a);
            if (b) keepSample(b);
            joinOthers(primitive);
            break;
        }
        case PK_DRILL_HOLE: {
            auto* hole = static_cast<CGDrillHole*>(primitive);
            CGDrillAttr attributes = hole->GetAttributes();
            // The match number of a hole holds its grade rule up to this point. It is read and set
            // back to 0, so a second pass would find rule 0.
            const int rule = attributes.m_nMatchNumber;
            attributes.m_nMatchNumber = 0;
            hole->SetAttributes(attributes);
            if (auto* anchor = dynamic_cast<CGDPPoint*>(hole->GetAnchor())) ApplyRule(anchor, rule, block);
            joinOthers(primitive);
            break;
        }
        case PK_TEXT:
        case PK_NOTCH: joinOthers(primitive); break;
        case PK_ASSISTANT_CURVE: {
            std::vector<CGDCtrlPoint*> nodes = NodesOf(static_cast<CGAssistantCurve*>(primitive));
            auto ruleOf = [&](CGDCtrlPoint* node) {
                const auto r = m_RuleOf.find(node);
                return r == m_RuleOf.end() ? 0 : r->second;
            };
            const int n = static_cast<int>(nodes.size());
            if (n < 3 && n > 0) {
                CGDCtrlPoint* first = nodes.front();
                CGDCtrlPoint* last = nodes.back();
                // A two-node line with one graded end passes that end's rule to the other, so the
                // line shifts as a whole instead of stretching.
                if (first->m_nGrading != last->m_nGrading) {
                    CGDCtrlPoint* graded = first->m_nGrading ? first : last;
                    CGDCtrlPoint* other = graded == first ? last : first;
                    other->m_nGrading = 1;
                    m_RuleOf[other] = ruleOf(graded);
                }
            }
            std::vector<CGDPPoint*> points;
            std::vector<int> rules;
            for (CGDCtrlPoint* node : nodes) {
                points.push_back(node->m_pPoint);
                rules.push_back(node->m_nGrading ? std::abs(ruleOf(node)) : -1);
            }
            // Following needs at least three nodes; the ungraded nodes of a shorter line keep
            // their sample position.
            GradePointRing(points, rules, block, n >= 3);
            joinOthers(primitive);
            break;
        }
        default: break;
        }
    }
    // Every size's geometry is rebuilt on first use: the piece's rebuild at
    // the end marks it all changed.
}

// Makes each other size list exactly the sample's elements, in the same order. The objects are
// shared, not duplicated, and whatever else those sizes held is deleted.
void CASTMReader::CopySampleSizeOfPiece(CGPattern* piece) {
    const int sizes = m_pStyle->GetSizeCount();
    if (sizes < 2) return;
    const int base = m_nSampleSize;
    const std::vector<CGPPrimitive*> sample = SizeElements(piece, base);
    for (int s = 0; s < sizes; ++s) {
        if (s == base) continue;
        // The sample's own elements only leave s; the rest go one at a time
        // from the head (a deletion may take the items that sat on it too).
        for (CGPPrimitive* p : sample) piece->RemoveFromSize(s, p);
        while (CGPPrimitive* head = piece->GetHeadInSize(s)) {
            const int before = piece->GetSizeElementCount(s);
            piece->DeletePrimitive(s, head);
            // If the deletion did not shorten the list, the head is taken off it instead, so that
            // the loop moves on.
            if (piece->GetSizeElementCount(s) >= before) piece->RemoveFromSize(s, head);
        }
        for (CGPPrimitive* p : sample) piece->AddToSize(s, p);
    }
}
