/*
 * Computes points that follow another point by a turn, a flip, a move or a mix of these.
 * ConstructPosition first collects the positions of all references for one size, then applies the
 * motion; MapToSource applies the opposite motion at the base size, so the two must be changed
 * together. Clone builds a copy with the same pointers, while Load and CopyFrom bring indices that
 * LinkReferences has to resolve. Angles passed to Rotated are in radians, and sums of coordinates
 * go through 64 bits before they are clamped.
 */
#include "template/points/TplPointTransforms.h"

#include "template/TplStyle.h"

#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "platform/Archive.h"

#include <cmath>

namespace {

constexpr double kFullTurn = 6.28318530718;

// Works on a copy of p, so a caller may pass p's own coordinates as x and y, as the MapToSource
// methods do.
void Rotated(const CPoint& p, const CPoint& centre, double angle, int& x, int& y) {
    CPoint r = p;
    RotatePointInPlace(r, centre, std::sin(angle), std::cos(angle));
    x = r.x;
    y = r.y;
}

// Finishes a Clone: the constructors take style and colour but not visibility, so that is carried
// over here. The caller owns the returned element.
template <class T>
T* Copied(const T& from, T* copy) {
    copy->SetVisible(from.IsVisible());
    return copy;
}

}  // namespace

// ---- Sub-kind 26 ----------------------------------------------------------

CTplPointRotate::CTplPointRotate(CTplStyle* style, WORD color, CTplPoint* source, CTplPoint* centre, double angle)
    : CTplPointFromSource(26, style, color), m_pCentre(centre), m_dAngle(angle) {
    // The source belongs to the base class and cannot stand in the initialiser list. It has to be
    // set before RecomputeAll, which needs it for the position.
    m_pSource = source;
    RecomputeAll();
}

CTplElement* CTplPointRotate::Clone() const {
    return Copied(*this, new CTplPointRotate(GetStyle(), GetColor(), m_pSource, m_pCentre, m_dAngle));
}

int CTplPointRotate::Load(CArchive& ar) {
    LoadHead(ar);
    // The record holds the centre before the source, the reverse of References(). Store therefore
    // writes the indices by hand instead of calling StoreReferenceIndices.
    ar >> m_dAngle >> m_nIdxCentre >> m_nIdxSource;
    return 1;
}

int CTplPointRotate::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << m_dAngle << IndexOf(m_pCentre) << IndexOf(m_pSource);
    return 1;
}

void CTplPointRotate::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointRotate*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_dAngle = from->m_dAngle;
}

int CTplPointRotate::ConstructPosition(int size, int& x, int& y) {
    CPoint p, c;
    // If the source or the centre has no position, x and y are left as they came in.
    if (!PositionsInOrder(size, {{m_pSource, &p}, {m_pCentre, &c}})) return 0;
    Rotated(p, c, TplRadians(m_dAngle), x, y);
    return 1;
}

// ---- Sub-kind 33 ----------------------------------------------------------

CTplPointRotateByAngle::CTplPointRotateByAngle(CTplStyle* style, WORD color, CTplPoint* source, CTplPoint* centre,
                                               CTplPoint* from, CTplPoint* to)
    : CTplPointFromSource(33, style, color), m_pCentre(centre), m_pFrom(from), m_pTo(to) {
    m_pSource = source;
    RecomputeAll();
}

CTplElement* CTplPointRotateByAngle::Clone() const {
    return Copied(*this, new CTplPointRotateByAngle(GetStyle(), GetColor(), m_pSource, m_pCentre, m_pFrom, m_pTo));
}

int CTplPointRotateByAngle::Load(CArchive& ar) {
    LoadHead(ar);
    // Here too the centre comes before the source in the record, unlike in References(); Load and
    // Store must keep the same order.
    ar >> m_nIdxCentre >> m_nIdxSource >> m_nIdxFrom >> m_nIdxTo;
    return 1;
}

int CTplPointRotateByAngle::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pCentre) << IndexOf(m_pSource) << IndexOf(m_pFrom) << IndexOf(m_pTo);
    return 1;
}

void CTplPointRotateByAngle::CopyFrom(const CTplElement* source) {
    if (const auto* from = dynamic_cast<const CTplPointRotateByAngle*>(source)) CopyHeadAndReferences(*from);
}

int CTplPointRotateByAngle::ConstructPosition(int size, int& x, int& y) {
    CPoint p, c, from, to;
    if (!PositionsInOrder(size, {{m_pSource, &p}, {m_pCentre, &c}, {m_pFrom, &from}, {m_pTo, &to}})) return 0;
    // The turn is the direction to `to` less the direction to `from`, both seen from the centre.
    // With directions of 1.25 and 0.5 the source turns by 0.75 radians; the distances of the two
    // points from the centre play no part.
    Rotated(p, c, GetLineAngle(c, to) - GetLineAngle(c, from), x, y);
    return 1;
}

// ---- Sub-kind 34 ----------------------------------------------------------

CTplPointMoveRotate::CTplPointMoveRotate(CTplStyle* style, WORD color, CTplPoint* source, CTplPoint* from,
                                         CTplPoint* fromDir, CTplPoint* to, CTplPoint* toDir)
    : CTplPointFromSource(34, style, color), m_pFrom(from), m_pFromDir(fromDir), m_pTo(to), m_pToDir(toDir) {
    m_pSource = source;
    RecomputeAll();
}

CTplElement* CTplPointMoveRotate::Clone() const {
    return Copied(*this,
                  new CTplPointMoveRotate(GetStyle(), GetColor(), m_pSource, m_pFrom, m_pFromDir, m_pTo, m_pToDir));
}

int CTplPointMoveRotate::Load(CArchive& ar) {
    LoadHead(ar);
    ar >> m_nIdxSource >> m_nIdxFrom >> m_nIdxFromDir >> m_nIdxTo >> m_nIdxToDir;
    return 1;
}

int CTplPointMoveRotate::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pSource) << IndexOf(m_pFrom) << IndexOf(m_pFromDir) << IndexOf(m_pTo) << IndexOf(m_pToDir);
    return 1;
}

void CTplPointMoveRotate::CopyFrom(const CTplElement* source) {
    if (const auto* from = dynamic_cast<const CTplPointMoveRotate*>(source)) CopyHeadAndReferences(*from);
}

int CTplPointMoveRotate::ConstructPosition(int size, int& x, int& y) {
    CPoint p, from, fromDir, to, toDir;
    if (!PositionsInOrder(size,
                          {{m_pSource, &p}, {m_pFrom, &from}, {m_pFromDir, &fromDir}, {m_pTo, &to}, {m_pToDir, &toDir}}))
        return 0;
    // Widened to 64 bits before subtracting, as the difference of two ints can overflow an int.
    const std::int64_t dx = static_cast<std::int64_t>(to.x) - from.x;
    const std::int64_t dy = static_cast<std::int64_t>(to.y) - from.y;
    // The direction point is carried along with the source, so that its angle can be measured
    // about `to`. Take from (10,10), fromDir (10,60), to (110,10), toDir (160,10): the move is
    // (100,0) and carriedDir is (110,60).
    const CPoint carriedDir(TplClampSum(fromDir.x + dx), TplClampSum(fromDir.y + dy));
    const CPoint carried(TplClampSum(p.x + dx), TplClampSum(p.y + dy));
    // Continuing that example, a source at (10,30) is carried to (110,30), 20 units from `to`
    // towards carriedDir. Turning carriedDir's direction onto toDir's brings it to (130,10). The
    // segment lengths do not matter: the point is never scaled.
    Rotated(carried, to, GetLineAngle(to, toDir) - GetLineAngle(to, carriedDir), x, y);
    return 1;
}

// ---- Sub-kind 27 ----------------------------------------------------------

CTplPointFlipMove::CTplPointFlipMove(CTplStyle* style, WORD color, CTplPoint* source, CTplPoint* centre,
                                     CTplPoint* from, CTplPoint* to, int flip)
    : CTplPointFromSource(27, style, color), m_pCentre(centre), m_pFrom(from), m_pTo(to), m_nFlip(flip) {
    m_pSource = source;
    RecomputeAll();
}

int CTplPointFlipMove::ComputePosition(int size, int& x, int& y) {
    const int result = CTplPoint::ComputePosition(size, x, y);
    if (!result) MarkDirty(size);
    return result;
}

CTplElement* CTplPointFlipMove::Clone() const {
    return Copied(*this, new CTplPointFlipMove(GetStyle(), GetColor(), m_pSource, m_pCentre, m_pFrom, m_pTo, m_nFlip));
}

int CTplPointFlipMove::Load(CArchive& ar) {
    LoadHead(ar);
    // The flip mode leads the record, followed by the indices in the order of References().
    ar >> m_nFlip >> m_nIdxSource >> m_nIdxCentre >> m_nIdxFrom >> m_nIdxTo;
    return 1;
}

int CTplPointFlipMove::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << m_nFlip << IndexOf(m_pSource) << IndexOf(m_pCentre) << IndexOf(m_pFrom) << IndexOf(m_pTo);
    return 1;
}

void CTplPointFlipMove::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointFlipMove*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_nFlip = from->m_nFlip;
}

int CTplPointFlipMove::ConstructPosition(int size, int& x, int& y) {
    CPoint p, c, from, to;
    if (!PositionsInOrder(size, {{m_pSource, &p}, {m_pCentre, &c}, {m_pFrom, &from}, {m_pTo, &to}})) return 0;
    CPoint f = p;
    // Any mode other than 1, 2 or 3 mirrors nothing and leaves just the move. With mode 1, centre
    // (50,50) and source (30,20), the flipped point is (70,20).
    FlipPoint(f, c.x, m_nFlip == 1 || m_nFlip == 3 ? 1 : 0, c.y, m_nFlip == 2 || m_nFlip == 3 ? 1 : 0);
    // The cast on the first term makes the whole sum 64-bit, since it is evaluated from left to
    // right. A move from (0,0) to (10,5) takes the flipped (70,20) to (80,25).
    x = TplClampSum(static_cast<std::int64_t>(f.x) + to.x - from.x);
    y = TplClampSum(static_cast<std::int64_t>(f.y) + to.y - from.y);
    return 1;
}

// ---- Sub-kind 47 ----------------------------------------------------------

CTplPointRotateOnto::CTplPointRotateOnto(CTplStyle* style, WORD color, CTplPoint* centre, CTplPoint* rotated,
                                         CTplPoint* target, int sweep)
    : CTplPointConstruction(47, style, color), m_pCentre(centre), m_pSource(rotated), m_pTarget(target),
      m_nSweep(sweep) {
    RecomputeAll();
}

CTplElement* CTplPointRotateOnto::Clone() const {
    return Copied(*this, new CTplPointRotateOnto(GetStyle(), GetColor(), m_pCentre, m_pSource, m_pTarget, m_nSweep));
}

int CTplPointRotateOnto::Load(CArchive& ar) {
    LoadHeadWithColour(ar);
    // The sweep follows the three indices, and the head is read with LoadHeadWithColour, unlike
    // the other points in this file.
    ar >> m_nIdxCentre >> m_nIdxSource >> m_nIdxTarget >> m_nSweep;
    return 1;
}

int CTplPointRotateOnto::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pCentre) << IndexOf(m_pSource) << IndexOf(m_pTarget) << m_nSweep;
    return 1;
}

void CTplPointRotateOnto::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointRotateOnto*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_nSweep = from->m_nSweep;
}

int CTplPointRotateOnto::ConstructPosition(int size, int& x, int& y) {
    // The base size is treated apart: there a failing reference still lets the turn be made, while
    // at any other size it makes the point fall back to its base-size place.
    const int base = GetStyle()->GetBaseSizeIndex();
    CPoint c, p, t;
    int ok = 1;
    if (size == base) {
        // At the base size every reference that exists is asked, and the turn
        // is made from what they reported.
        for (const auto& [point, out] : {std::pair{m_pCentre, &c}, std::pair{m_pSource, &p}, std::pair{m_pTarget, &t}}) {
            if (!point) return 0;
            // GetPosition stands before the &&, so an earlier failure does not keep the later
            // references from being asked. A failure is remembered in ok and returned at the end,
            // after x and y have been written.
            ok = point->GetPosition(size, *out) && ok;
        }
    } else if (!PositionsInOrder(size, {{m_pCentre, &c}, {m_pSource, &p}, {m_pTarget, &t}})) {
        // Away from the base size a missing reference leaves the base-size place.
        CPoint at;
        // This asks for another size than the one being computed, so it does not call itself for
        // the same size. The 0 returned below still reports the failure although x and y are
        // filled.
        GetPosition(base, at);
        x = at.x;
        y = at.y;
        return 0;
    }
    const double from = GetLineAngle(c, p);
    // The sweep picks the sense of the turn. With from at 1.0 and onto at 2.0, sweep 1 lowers onto
    // to about -4.283, a turn of -5.283; sweep 0 leaves a turn of 1.0. Any other sweep value uses
    // the plain difference.
    double onto = GetLineAngle(c, t);
    // Both senses end at the same place up to rounding; the loops run at most once.
    if (m_nSweep == 1) {
        while (from < onto) onto -= kFullTurn;
    } else if (m_nSweep == 0) {
        while (from > onto) onto += kFullTurn;
    }
    // The rotated point keeps its own distance from the centre, so it lands on the ray through the
    // target and not necessarily on the target.
    Rotated(p, c, onto - from, x, y);
    return ok;
}

// ---- Back to the source, at the base size.

int CTplPointRotate::MapToSource(CPoint& p) {
    if (!m_pCentre) return 0;
    CPoint c;
    m_pCentre->GetPosition(GetStyle()->GetBaseSizeIndex(), c);
    // The forward turn with its sign reversed. p is both input and output, and the source itself
    // is not asked, as its place is what is being sought.
    Rotated(p, c, -TplRadians(m_dAngle), p.x, p.y);
    return 1;
}

int CTplPointRotateByAngle::MapToSource(CPoint& p) {
    const int base = GetStyle()->GetBaseSizeIndex();
    CPoint c, from, to;
    if (!PositionsInOrder(base, {{m_pCentre, &c}, {m_pFrom, &from}, {m_pTo, &to}})) return 0;
    // The two angles are subtracted the other way round than in ConstructPosition, which gives the
    // opposite turn.
    Rotated(p, c, GetLineAngle(c, from) - GetLineAngle(c, to), p.x, p.y);
    return 1;
}

int CTplPointMoveRotate::MapToSource(CPoint& p) {
    const int base = GetStyle()->GetBaseSizeIndex();
    CPoint from, fromDir, to, toDir;
    if (!PositionsInOrder(base, {{m_pFrom, &from}, {m_pFromDir, &fromDir}, {m_pTo, &to}, {m_pToDir, &toDir}}))
        return 0;
    const std::int64_t dx = static_cast<std::int64_t>(to.x) - from.x;
    const std::int64_t dy = static_cast<std::int64_t>(to.y) - from.y;
    // Must be built exactly as in ConstructPosition, or the turn back would not cancel the forward
    // one.
    const CPoint carriedDir(TplClampSum(fromDir.x + dx), TplClampSum(fromDir.y + dy));
    // Turned back about the to point, then moved back.
    Rotated(p, to, GetLineAngle(to, carriedDir) - GetLineAngle(to, toDir), p.x, p.y);
    // The move is undone last because it came first on the way out: in the example there, (130,10)
    // turns back to (110,30) and then moves to (10,30). dx and dy are 64-bit, so the differences
    // are too.
    p = CPoint(TplClampSum(p.x - dx), TplClampSum(p.y - dy));
    return 1;
}

int CTplPointFlipMove::MapToSource(CPoint& p) {
    const int base = GetStyle()->GetBaseSizeIndex();
    CPoint c, from, to;
    if (!PositionsInOrder(base, {{m_pCentre, &c}, {m_pFrom, &from}, {m_pTo, &to}})) return 0;
    // The move is undone before the flip, the reverse of the forward order. A mirror is its own
    // inverse, so the same call to FlipPoint serves both ways: (80,25) moves back to (70,20),
    // which mirrors about x = 50 to (30,20).
    p = CPoint(TplClampSum(static_cast<std::int64_t>(p.x) - to.x + from.x),
               TplClampSum(static_cast<std::int64_t>(p.y) - to.y + from.y));
    FlipPoint(p, c.x, m_nFlip == 1 || m_nFlip == 3 ? 1 : 0, c.y, m_nFlip == 2 || m_nFlip == 3 ? 1 : 0);
    return 1;
}
