/*
 * Places points at the meeting of two straight constructions, one class per sub-kind on the
 * COldPointBuilt frame. Each plain constructor tells the frame which reference kinds, formulas and
 * labels it holds. The definition constructor delegates to it, sets the class's own values and
 * calls Define last, because Define already works the positions out. Record walks the fields in
 * file order for both reading and writing. ComputePosition answers from the size's cache while it
 * is clean; otherwise it takes the references' positions at that size, intersects them as segments
 * or line coefficients, and stores what it got, even after a failure.
 */
#include "legacy/entities/OldCrossingPoints.h"

#include "legacy/entities/OldLine.h"
#include "legacy/entities/OldStoredPoints.h"
#include "legacy/style/OldDimension.h"
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "platform/Archive.h"
#include "platform/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <utility>

// A zero angle reads "0", not "-0".
std::string OldAngleText(double angle) { return TrimmedFixedText(-angle + 0.0); }

namespace {

// Sorts the codes of IntersectSegmentsPt: these four count as a usable crossing, any other as
// none.
int Meets(int code) { return code == 1 || code == 2 || code == 4 || code == 5; }

// Both lines' end positions at a size crossed as segments.
int CrossLines(const COldLine* a, const COldLine* b, int size, CPoint& out) {
    CPoint e1, e2, f1, f2;
    a->GetEndPositions(size, &e1, &e2);
    b->GetEndPositions(size, &f1, &f2);
    CPoint p;
    // out is written after this test, so a failed crossing leaves the caller's point untouched.
    if (!Meets(IntersectSegmentsPt(e1, e2, f1, f2, p))) return 0;
    out = p;
    return 1;
}

// Gives the line in the form a*x + b*y + c = 0, which the IntersectLines callers rely on when they
// build their second line. result is optional and hands on what GetEndPositions returned.
void LineOf(const COldLine* l, int size, double& a, double& b, double& c, int* result = nullptr) {
    CPoint e1, e2;
    const int r = l->GetEndPositions(size, &e1, &e2);
    if (result) *result = r;
    GetLineCoefficients(e1, e2, a, b, c);
}

}  // namespace

// ---- Two lines.

COldPointLineLine::COldPointLineLine(COldStyle* style, WORD color)
    : COldPointBuilt(style, color, 9, {kLine, kLine}, 0, {}) {}

COldPointLineLine::COldPointLineLine(COldStyle* style, WORD color, COldLine* a, COldLine* b)
    : COldPointLineLine(style, color) {
    Define({a, b});
}

void COldPointLineLine::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 0);
    walk.Ref(*this, 1);
}

int COldPointLineLine::ComputePosition(int size, int& x, int& y) const {
    // A cached position is reported with 1. The result worked out below is not handed to
    // StoreComputed, so the 0 of a fall-back reaches the caller whose request caused the
    // computation.
    if (CachedIfClean(size, x, y)) return 1;
    int result = 0;
    if (HasAllRefs()) {
        CPoint p;
        if (CrossLines(Ref<COldLine>(0), Ref<COldLine>(1), size, p)) {
            x = p.x, y = p.y;
            // The base size is tried for a graded size alone; at the base size it would repeat the
            // crossing that has just failed.
            result = 1;
        } else if (size != BaseSize() && CrossLines(Ref<COldLine>(0), Ref<COldLine>(1), BaseSize(), p)) {
            x = p.x, y = p.y;
        }
    }
    StoreComputed(size, x, y);
    return result;
}

// Goes by identity, not geometry: a third line that happens to run through the crossing is not
// reported. The null test keeps a null line from matching a missing reference.
int COldPointLineLine::LiesOnLine(const COldLine* line) const {
    return line && (line == GetReference(0) || line == GetReference(1));
}

int COldPointLineLine::IsIntersectionOf(const COldElement* a, const COldElement* b, int x, int y) const {
    const COldElement* l1 = GetReference(0);
    const COldElement* l2 = GetReference(1);
    // The two lines are accepted in either order.
    if (!((a == l1 && b == l2) || (a == l2 && b == l1))) return 0;
    CPoint p;
    ComputeUnchecked(BaseSize(), p);
    // Compared exactly at the base size, without a tolerance, so the caller must pass the position
    // as stored.
    return p == CPoint(x, y);
}

// A hidden crossing still counts as displayed while both of its lines are visible.
int COldPointLineLine::IsDisplayed() const {
    if (IsVisible()) return 1;
    return GetReference(0) && GetReference(1) && GetReference(0)->IsVisible() && GetReference(1)->IsVisible();
}

// ---- Foot of a perpendicular.

COldPointFoot::COldPointFoot(COldStyle* style, WORD color)
    : COldPointBuilt(style, color, 19, {kPoint, kPoint, kPoint}, 0, {}) {}

COldPointFoot::COldPointFoot(COldStyle* style, WORD color, COldPoint* p, COldPoint* a, COldPoint* b)
    : COldPointFoot(style, color) {
    Define({p, a, b});
}

void COldPointFoot::Record(COldRecordWalk& walk) {
    for (int i = 0; i < 3; ++i) walk.Ref(*this, i);
}

int COldPointFoot::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    int result = 0;
    if (HasAllRefs()) {
        CPoint p, a, b, foot;
        const int rp = Ref(0)->GetPosition(size, p);
        const int ra = Ref(1)->GetPosition(size, a);
        const int rb = Ref(2)->GetPosition(size, b);
        // Each of the three positions must report exactly 1 for a result of 1, yet the foot is
        // worked out and stored either way. For p (3,5) and a line from (0,0) to (10,0) it is
        // (3,0).
        result = rp == 1 && ra == 1 && rb == 1;
        FootOnLine2P(p, a, b, foot);
        x = foot.x, y = foot.y;
    }
    StoreComputed(size, x, y);
    return result;
}

// The foot lies by construction on the line through references 1 and 2, so a line that has both of
// these points carries it. Reference 0, the point dropped onto the line, plays no part.
int COldPointFoot::LiesOnLine(const COldLine* line) const {
    return line && HasAllRefs() && line->HasPoint(Ref(1)) && line->HasPoint(Ref(2));
}

// ---- A line and a circle.

COldPointLineCircle::COldPointLineCircle(COldStyle* style, WORD color)
    : COldPointBuilt(style, color, 21, {kPoint, kLine}, 1, {COldLabel::kLength}) {}

COldPointLineCircle::COldPointLineCircle(COldStyle* style, WORD color, COldPoint* centre, COldLine* line,
                                         COldFormula radius, int choice)
    : COldPointLineCircle(style, color) {
    // Radius and choice must be in place before Define, whose computation evaluates the formula
    // and reads the choice.
    Formula(0) = std::move(radius);
    m_nChoice = choice;
    Define({centre, line});
}

void COldPointLineCircle::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 0);
    walk.Ref(*this, 1);
    walk.Formula(*this, 0);
    walk.Int(m_nChoice);
    walk.Label(*this, 0);
}

int COldPointLineCircle::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    int result = 0;
    const int base = BaseSize();
    if (HasAllRefs()) {
        CPoint c, e1, e2;
        const int rc = Ref(0)->GetPosition(size, c);
        const int rl = Ref<COldLine>(1)->GetEndPositions(size, &e1, &e2);
        result = rc == 1 && rl == 1;
        // Evaluated for the size asked, so the radius can differ from size to size.
        const int r = GetFormula(0).Evaluate(size);
        CPoint s1, s2;
        const int n = IntersectLine2PCirclePt(e1, e2, c.x, c.y, r, s1, s2);
        if (n >= 1) {
            // The first solution: the larger x on a line at most 45 degrees
            // from the x axis, else the larger y.
            const bool flat = std::llabs(static_cast<long long>(e2.x) - e1.x) >=
                              std::llabs(static_cast<long long>(e2.y) - e1.y);
            // Example: a line from (0,0) to (100,0) and a circle round (50,0) of radius 10 meet at
            // (40,0) and (60,0). The line is flat, so (60,0) becomes s1. Widening to long long
            // keeps the differences of far apart ends from overflowing.
            if (n == 2 && (flat ? s2.x > s1.x : s2.y > s1.y)) std::swap(s1, s2);
            // Choice 2 on a line that just touches the circle takes the single solution. Any other
            // choice than 1 or 2 leaves x and y as they were.
            if (m_nChoice == 1 || (m_nChoice == 2 && n == 1)) x = s1.x, y = s1.y;
            else if (m_nChoice == 2) x = s2.x, y = s2.y;
        } else if (size == base) {
            x = e1.x, y = e1.y;
            result = 1;
        } else {
            result = 0;
        }
        // This also runs when a meeting was found but a reference did not report 1; the base
        // position then replaces it. The base size is left out because it is what the fall-back
        // itself asks for.
        if (!result && size != base) {
            CPoint p;
            ComputeUnchecked(base, p);
            x = p.x, y = p.y;
        }
    }
    StoreComputed(size, x, y);
    return result;
}

// The label runs from the centre to this point at the base size. Without a centre the text and
// both ends stay untouched.
void COldPointLineCircle::GetLabelLengthText(const COldLabel*, std::string& text, CPoint& e, CPoint& f) const {
    if (!Ref(0)) return;
    text = GetFormula(0).GetText(kOldLabelUnit, kOldLabelPrecision);
    Ref(0)->GetPosition(BaseSize(), e);
    GetPosition(BaseSize(), f);
}

void COldPointLineCircle::CopyValues(const COldPointBuilt& other) {
    // The cast relies on other being the same kind of point.
    m_nChoice = static_cast<const COldPointLineCircle&>(other).m_nChoice;
}

// ---- Horizontal and vertical.

COldPointCorner::COldPointCorner(COldStyle* style, WORD color)
    : COldPointBuilt(style, color, 22, {kPoint, kPoint}, 0, {}) {}

COldPointCorner::COldPointCorner(COldStyle* style, WORD color, COldPoint* a, int horizontalA, COldPoint* b,
                                 int horizontalB)
    : COldPointCorner(style, color) {
    m_bHorizontalA = horizontalA;
    m_bHorizontalB = horizontalB;
    Define({a, b});
}

// Each point is followed by its own direction flag, so the order is point, flag, point, flag.
void COldPointCorner::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 0);
    walk.Int(m_bHorizontalA);
    walk.Ref(*this, 1);
    walk.Int(m_bHorizontalB);
}

int COldPointCorner::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    int result = 0;
    if (HasAllRefs()) {
        CPoint a, b;
        const int ra = Ref(0)->GetPosition(size, a);
        const int rb = Ref(1)->GetPosition(size, b);
        // One line must be horizontal and the other vertical, since two alike have no single
        // crossing. Comparing against 0 lets any non-zero flag mean horizontal. Example:
        // horizontal through (10,20) and vertical through (70,90) meet at (70,20).
        if ((ra || rb) && (m_bHorizontalA != 0) != (m_bHorizontalB != 0)) {
            if (m_bHorizontalA) x = b.x, y = a.y;
            else x = a.x, y = b.y;
            result = 1;
        }
    }
    StoreComputed(size, x, y);
    return result;
}

void COldPointCorner::CopyValues(const COldPointBuilt& other) {
    const auto& o = static_cast<const COldPointCorner&>(other);
    m_bHorizontalA = o.m_bHorizontalA;
    m_bHorizontalB = o.m_bHorizontalB;
}

// ---- The perpendicular through a point to a direction.

COldPointParallelLine::COldPointParallelLine(COldStyle* style, WORD color)
    : COldPointBuilt(style, color, 28, {kPoint, kPoint, kPoint, kLine}, 0, {}) {}

COldPointParallelLine::COldPointParallelLine(COldStyle* style, WORD color, COldPoint* p, COldPoint* d1, COldPoint* d2,
                                             COldLine* line)
    : COldPointParallelLine(style, color) {
    Define({p, d1, d2, line});
}

void COldPointParallelLine::Record(COldRecordWalk& walk) {
    for (int i = 0; i < 4; ++i) walk.Ref(*this, i);
}

// Turns the normal (a, b) of the direction d1-d2 into (-b, a) and picks the constant so that the
// line passes through p. For a direction along the x axis a is 0, which leaves x = p.x, the
// vertical through p. The answer rests on IntersectLines alone, and out is written when it returns
// 1.
int COldPointParallelLine::Meet(int size, CPoint& out) const {
    CPoint d1, d2, p;
    Ref(1)->GetPosition(size, d1);
    Ref(2)->GetPosition(size, d2);
    double a = 0, b = 0, c = 0;
    GetLineCoefficients(d1, d2, a, b, c);
    Ref(0)->GetPosition(size, p);
    double na = 0, nb = 0, nc = 0;
    LineOf(Ref<COldLine>(3), size, na, nb, nc);
    int x = 0, y = 0;
    if (IntersectLines(-b, a, b * p.x - a * p.y, na, nb, nc, x, y) != 1) return 0;
    out = {x, y};
    return 1;
}

int COldPointParallelLine::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    int result = 0;
    if (HasAllRefs()) {
        CPoint p;
        if (Meet(size, p)) {
            x = p.x, y = p.y;
            // 1 is given for a meeting at the size itself; the base size's answer below keeps 0.
            result = 1;
        } else if (size != BaseSize() && Meet(BaseSize(), p)) {
            x = p.x, y = p.y;
        }
    }
    StoreComputed(size, x, y);
    return result;
}

// ---- A line through a point at an angle.

COldPointAngleLine::COldPointAngleLine(COldStyle* style, WORD color, int subKind, double angle, int labelled)
    : COldPointBuilt(style, color, subKind, {kPoint, kLine}, 0, labelled ? std::initializer_list<int>{COldLabel::kAngle}
                                                                         : std::initializer_list<int>{}),
      m_dAngle(angle) {}

// A sub-kind other than these three reads nothing and returns 0; Store mirrors this.
int COldPointAngleLine::Load(CArchive& ar) {
    const int sub = GetSubKind();
    return sub == 29 || sub == 30 || sub == 31 ? COldPointBuilt::Load(ar) : 0;
}

int COldPointAngleLine::Store(CArchive& ar) const {
    const int sub = GetSubKind();
    return sub == 29 || sub == 30 || sub == 31 ? COldPointBuilt::Store(ar) : 0;
}

COldPointAngleLine29::COldPointAngleLine29(COldStyle* style, WORD color, double angle, COldPoint* p, COldLine* line)
    : COldPointAngleLine29(style, color) {
    // The delegated constructor starts with angle 0, so the real one must be set before Define
    // computes with it.
    m_dAngle = angle;
    Define({p, line});
}

COldPointAngleLine30::COldPointAngleLine30(COldStyle* style, WORD color, COldPoint* p, COldLine* line)
    : COldPointAngleLine30(style, color) {
    Define({p, line});
}

COldPointAngleLine31::COldPointAngleLine31(COldStyle* style, WORD color, COldPoint* p, COldLine* line)
    : COldPointAngleLine31(style, color) {
    Define({p, line});
}

void COldPointAngleLine::Record(COldRecordWalk& walk) {
    // 30 and 31 store no angle: theirs is fixed.
    if (GetSubKind() == 29) walk.Double(m_dAngle);
    else m_dAngle = GetSubKind() == 30 ? 90.0 : 0.0;
    walk.Ref(*this, 0);
    walk.Ref(*this, 1);
    // Label 0 exists in 29 alone. 30 and 31 are built without labels, so walking one there would
    // index an empty list.
    if (GetSubKind() == 29) walk.Label(*this, 0);
}

int COldPointAngleLine::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    int result = 0;
    CPoint p;
    if (HasAllRefs() && Ref(0)->GetPosition(size, p)) {
        const double t = OldRadians(m_dAngle);
        const double s = std::sin(t), c = std::cos(t);
        double na = 0, nb = 0, nc = 0;
        int ends = 0;
        LineOf(Ref<COldLine>(1), size, na, nb, nc, &ends);
        int ix = 0, iy = 0;
        // The line through p in direction (c, s) has the normal (s, -c). At 0 degrees this leaves
        // y = p.y, at 90 degrees x = p.x. A failed meeting has no base size fall-back here: x and
        // y stay as they were and the result is 0.
        if (ends && IntersectLines(s, -c, -s * p.x + c * p.y, na, nb, nc, ix, iy) == 1) {
            x = ix, y = iy;
            result = 1;
        }
    }
    StoreComputed(size, x, y);
    return result;
}

int COldPointAngleLine::GetLabelAngleText(const COldLabel*, std::string& text, CPoint& centre, CPoint& arm1,
                                          CPoint& arm2) const {
    if (!Ref(0)) return 0;
    text = OldAngleText(m_dAngle);
    Ref(0)->GetPosition(BaseSize(), centre);
    GetPosition(BaseSize(), arm1);
    // The second arm runs along +x and is as long as the first. With the centre at (0,0) and this
    // point at (30,40) it ends at (50,0).
    arm2 = AddClamped(centre, PointDistance(centre, arm1), 0);
    return m_dAngle > 0.0;
}

void COldPointAngleLine::CopyValues(const COldPointBuilt& other) {
    m_dAngle = static_cast<const COldPointAngleLine&>(other).m_dAngle;
}

// ---- The parallel through a point to a turned direction.

COldPointRotDirLine::COldPointRotDirLine(COldStyle* style, WORD color)
    : COldPointBuilt(style, color, 32, {kPoint, kPoint, kPoint, kLine}, 0, {COldLabel::kAngle}) {}

COldPointRotDirLine::COldPointRotDirLine(COldStyle* style, WORD color, double angle, COldPoint* p, COldPoint* d1,
                                         COldPoint* d2, COldLine* line)
    : COldPointRotDirLine(style, color) {
    m_dAngle = angle;
    Define({p, d1, d2, line});
}

void COldPointRotDirLine::Record(COldRecordWalk& walk) {
    walk.Double(m_dAngle);
    for (int i = 0; i < 4; ++i) walk.Ref(*this, i);
    walk.Label(*this, 0);
}

int COldPointRotDirLine::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    int result = 0;
    if (HasAllRefs()) {
        CPoint d1, d2, p;
        const int r1 = Ref(1)->GetPosition(size, d1);
        const int r2 = Ref(2)->GetPosition(size, d2);
        const double t = OldRadians(m_dAngle);
        CPoint turned = d2;
        // Turns d2 about d1. The turned point is held in whole units, so a very short d1-d2 gives
        // a coarser direction.
        RotatePointInPlace(turned, d1, std::sin(t), std::cos(t));
        double a = 0, b = 0, c = 0;
        GetLineCoefficients(d1, turned, a, b, c);
        const int rp = Ref(0)->GetPosition(size, p);
        double na = 0, nb = 0, nc = 0;
        LineOf(Ref<COldLine>(3), size, na, nb, nc);
        int ix = 0, iy = 0;
        // Keeps the turned direction's a and b and changes the constant so that the parallel
        // passes through p. The meeting is taken even when a reference did not report 1; then just
        // the result is 0.
        if (IntersectLines(a, b, -(a * p.x + b * p.y), na, nb, nc, ix, iy) == 1) {
            x = ix, y = iy;
            result = r1 == 1 && r2 == 1 && rp == 1;
        }
    }
    StoreComputed(size, x, y);
    return result;
}

int COldPointRotDirLine::GetLabelAngleText(const COldLabel*, std::string& text, CPoint& centre, CPoint& arm1,
                                           CPoint& arm2) const {
    if (!Ref(0) || !Ref(1) || !Ref(2)) return 0;
    text = OldAngleText(m_dAngle);
    const int base = BaseSize();
    CPoint d1, d2;
    Ref(0)->GetPosition(base, centre);
    GetPosition(base, arm1);
    Ref(1)->GetPosition(base, d1);
    Ref(2)->GetPosition(base, d2);
    // The unturned direction laid at the centre: d1 (10,10), d2 (40,10) and centre (100,50) give
    // (130,50). The subtraction is done in double so that it cannot overflow an int.
    arm2 = AddClamped(centre, static_cast<double>(d2.x) - d1.x, static_cast<double>(d2.y) - d1.y);
    return m_dAngle > 0.0;
}

void COldPointRotDirLine::CopyValues(const COldPointBuilt& other) {
    m_dAngle = static_cast<const COldPointRotDirLine&>(other).m_dAngle;
}
