#include "legacy/entities/OldMovedPoints.h"

#include "legacy/entities/OldHelpers.h"
#include "legacy/entities/OldStoredPoints.h"
#include "legacy/style/OldStyle.h"

#include "geometry/PointConstructions.h"
#include "geometry/PointsLines.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kMovedFullTurn = 6.28318530718;

int MovedSum(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -2147483647LL, 2147483647LL)); }

CPoint MovedTurned(const CPoint& p, const CPoint& centre, double angle) {
    int x = 0, y = 0;
    OldRotatePoint(p.x, p.y, centre.x, centre.y, std::sin(angle), std::cos(angle), &x, &y);
    return {x, y};
}

}  // namespace

COldPointMoved::COldPointMoved(COldStyle* style, WORD color, int subKind, int refs, int honoursFlag)
    : COldPointBuilt(style, color, subKind,
                     refs == 2   ? std::initializer_list<int>{kPoint, kPoint}
                     : refs == 3 ? std::initializer_list<int>{kPoint, kPoint, kPoint}
                     : refs == 4 ? std::initializer_list<int>{kPoint, kPoint, kPoint, kPoint}
                                 : std::initializer_list<int>{kPoint, kPoint, kPoint, kPoint, kPoint},
                     0, {}),
      m_bHonoursFlag(honoursFlag) {}

int COldPointMoved::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    const int base = BaseSize();
    if (m_bHonoursFlag && !IsParametric() && size != base) {
        StoreComputed(size, x, y);
        return 1;
    }
    CPoint at[5];
    const int n = GetReferenceCount();
    int ok = !AsksNoneWhenOneIsMissing() || HasAllRefs();
    for (int i = 0; ok && i < n; ++i) ok = OldPositionOf(Ref(i), size, at[i]) == 1;
    if (ok) {
        const CPoint p = Place(at);
        x = p.x, y = p.y;
    } else if (FallsBackToBase() && size != base) {
        BasePlace(x, y);
    }
    if (ok || ClearsOnFailure()) StoreComputed(size, x, y);
    return ok;
}

int COldPointMoved::CarryBack(int& x, int& y) const {
    CPoint at[5];
    const int n = GetReferenceCount();
    const int base = BaseSize();
    for (int i = 0; i < n; ++i)
        if (i != SourceIndex() && OldPositionOf(Ref(i), base, at[i]) != 1) return 0;
    CPoint back;
    if (!Unplace(CPoint(x, y), at, back)) return 0;
    x = back.x, y = back.y;
    return 1;
}

void COldPointMoved::SetBasePoint(COldElement* e) {
    if (e && e->GetKind() != kPoint) return;
    SetReference(SourceIndex(), e);
    DefinitionChanged();
}

// ---- Mirrored.

void COldPointMirrorLine::Record(COldRecordWalk& walk) {
    for (int i = 0; i < 3; ++i) walk.Ref(*this, i);
}

CPoint COldPointMirrorLine::Place(const CPoint* at) const { return ReflectAboutLine(at[0], at[1], at[2]); }

int COldPointMirrorLine::Unplace(const CPoint& p, const CPoint* at, CPoint& out) const {
    out = ReflectAboutLine(p, at[1], at[2]);
    return 1;
}

void COldPointMirrorPoint::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 0);
    walk.Ref(*this, 1);
}

CPoint COldPointMirrorPoint::Place(const CPoint* at) const {
    return {MovedSum(2LL * at[1].x - at[0].x), MovedSum(2LL * at[1].y - at[0].y)};
}

int COldPointMirrorPoint::Unplace(const CPoint& p, const CPoint* at, CPoint& out) const {
    out = CPoint(MovedSum(2LL * at[1].x - p.x), MovedSum(2LL * at[1].y - p.y));
    return 1;
}

// ---- Turned by a stored angle.

void COldPointRotate::Record(COldRecordWalk& walk) {
    walk.Double(m_dAngle);
    walk.Ref(*this, 1);
    walk.Ref(*this, 0);
}

CPoint COldPointRotate::Place(const CPoint* at) const { return MovedTurned(at[0], at[1], OldRadians(m_dAngle)); }

int COldPointRotate::Unplace(const CPoint& p, const CPoint* at, CPoint& out) const {
    out = MovedTurned(p, at[1], -OldRadians(m_dAngle));
    return 1;
}

void COldPointRotate::CopyValues(const COldPointBuilt& other) {
    m_dAngle = static_cast<const COldPointRotate&>(other).m_dAngle;
}

// ---- Flipped and moved.

void COldPointFlipMove::Record(COldRecordWalk& walk) {
    walk.Int(m_nMode);
    for (int i = 0; i < 4; ++i) walk.Ref(*this, i);
}

CPoint COldPointFlipMove::Place(const CPoint* at) const {
    std::int64_t x = at[0].x, y = at[0].y;
    if (m_nMode == 1 || m_nMode == 3) x = 2LL * at[1].x - x;
    if (m_nMode == 2 || m_nMode == 3) y = 2LL * at[1].y - y;
    return {MovedSum(x + at[3].x - at[2].x), MovedSum(y + at[3].y - at[2].y)};
}

int COldPointFlipMove::Unplace(const CPoint& p, const CPoint* at, CPoint& out) const {
    // The move taken back, then the flip again (a flip is its own inverse).
    std::int64_t x = static_cast<std::int64_t>(p.x) - at[3].x + at[2].x;
    std::int64_t y = static_cast<std::int64_t>(p.y) - at[3].y + at[2].y;
    if (m_nMode == 1 || m_nMode == 3) x = 2LL * at[1].x - x;
    if (m_nMode == 2 || m_nMode == 3) y = 2LL * at[1].y - y;
    out = CPoint(MovedSum(x), MovedSum(y));
    return 1;
}

void COldPointFlipMove::CopyValues(const COldPointBuilt& other) {
    m_nMode = static_cast<const COldPointFlipMove&>(other).m_nMode;
}

// ---- Turned by the angle between two directions.

void COldPointRotateByAngle::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 1);
    walk.Ref(*this, 0);
    walk.Ref(*this, 2);
    walk.Ref(*this, 3);
}

CPoint COldPointRotateByAngle::Place(const CPoint* at) const {
    return MovedTurned(at[0], at[1], GetLineAngle(at[1], at[3]) - GetLineAngle(at[1], at[2]));
}

int COldPointRotateByAngle::Unplace(const CPoint& p, const CPoint* at, CPoint& out) const {
    out = MovedTurned(p, at[1], -(GetLineAngle(at[1], at[3]) - GetLineAngle(at[1], at[2])));
    return 1;
}

// ---- Carried along with a direction.

void COldPointMoveRotate::Record(COldRecordWalk& walk) {
    for (int i = 0; i < 5; ++i) walk.Ref(*this, i);
}

CPoint COldPointMoveRotate::Place(const CPoint* at) const {
    // P, F, X, C, D: the move F -> C carries P and X; then a turn about C takes X' onto C -> D.
    const std::int64_t dx = static_cast<std::int64_t>(at[3].x) - at[1].x;
    const std::int64_t dy = static_cast<std::int64_t>(at[3].y) - at[1].y;
    const CPoint p(MovedSum(at[0].x + dx), MovedSum(at[0].y + dy));
    const CPoint xx(MovedSum(at[2].x + dx), MovedSum(at[2].y + dy));
    return MovedTurned(p, at[3], GetLineAngle(at[3], at[4]) - GetLineAngle(at[3], xx));
}

int COldPointMoveRotate::Unplace(const CPoint& p, const CPoint* at, CPoint& out) const {
    // The turn about C comes off first, then the move F -> C: the other order
    // would not land back where the point was placed.
    const std::int64_t dx = static_cast<std::int64_t>(at[3].x) - at[1].x;
    const std::int64_t dy = static_cast<std::int64_t>(at[3].y) - at[1].y;
    const CPoint xx(MovedSum(at[2].x + dx), MovedSum(at[2].y + dy));
    const CPoint turned = MovedTurned(p, at[3], -(GetLineAngle(at[3], at[4]) - GetLineAngle(at[3], xx)));
    out = CPoint(MovedSum(turned.x - dx), MovedSum(turned.y - dy));
    return 1;
}

// ---- Turned onto a ray.

void COldPointRotateOnto::Record(COldRecordWalk& walk) {
    for (int i = 0; i < 3; ++i) walk.Ref(*this, i);
    walk.Int(m_nSweep);
}

CPoint COldPointRotateOnto::Place(const CPoint* at) const {
    const double a0 = GetLineAngle(at[0], at[1]);
    double a1 = GetLineAngle(at[0], at[2]);
    // Both angles lie in one turn: each loop runs at most once.
    if (m_nSweep) {
        while (a1 > a0) a1 -= kMovedFullTurn;
    } else {
        while (a1 < a0) a1 += kMovedFullTurn;
    }
    return MovedTurned(at[1], at[0], a1 - a0);
}

int COldPointRotateOnto::Unplace(const CPoint&, const CPoint*, CPoint&) const { return 0; }

void COldPointRotateOnto::CopyValues(const COldPointBuilt& other) {
    m_nSweep = static_cast<const COldPointRotateOnto&>(other).m_nSweep;
}
