/*
 * Computes where a line through one point crosses the carrier of a drafting line, the first line's
 * direction being given by two points, a stored angle or both. Each ConstructPosition reads its
 * points at the asked size, writes the first line as a x + b y + c = 0 and leaves the crossing to
 * CrossCarrier. The sub-kinds with a label supply its text and three base-size points through the
 * two AngleLabel functions. Load fills the index fields and not the pointers, so the references
 * must be resolved before a loaded point can be constructed.
 */
#include "template/points/TplPointLines.h"

#include "template/TplStyle.h"
#include "template/elements/TplLine.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "platform/Archive.h"

#include <cmath>

namespace {

// Where a x + b y + c = 0 crosses the carrier of the line at a size; 0 for
// none (parallel, or the same line), the position then untouched. A caller
// that asks whether the ends were found gets no crossing through ends that
// failed: their places are made up, and so would the crossing be.
int CrossCarrier(double a, double b, double c, CTplLine* line, int size, int& x, int& y, int* endsFound = nullptr) {
    CPoint e1, e2;
    const int ends = line->GetEndPositions(size, e1, e2);
    if (endsFound) {
        *endsFound = ends;
        // Leaves before x and y are written, so the caller keeps the position it passed in.
        if (!ends) return 0;
    }
    double la = 0, lb = 0, lc = 0;
    LineCoefficients(e1, e2, la, lb, lc);
    int cx = 0, cy = 0;
    // The crossing goes to locals first, so x and y change only when there is exactly the one
    // result accepted here.
    if (IntersectLines(a, b, c, la, lb, lc, cx, cy) != 1) return 0;
    x = cx;
    y = cy;
    return 1;
}

// A null element gives 0 even when the point has no line yet, so null does not match null.
int LineIs(const CTplElement* e, const CTplLine* line) { return e && e == line ? 1 : 0; }

}  // namespace

void AngleLabelAlongX(CTplPoint* self, CTplPoint* vertex, double angle, std::string& text, CPoint& a, CPoint& b,
                      CPoint& c, int& flag) {
    // The text and the flag are set before the null checks, so they hold even when the three
    // points are left untouched. The signed zero makes an angle of 0 read "-0".
    text = NegatedAngleText(angle, 1);
    // Zero counts with the negative angles: the flag is 1 for 30, and 0 for both 0 and -30.
    flag = angle > 0.0 ? 1 : 0;
    if (!vertex || !self->GetStyle()) return;
    const int base = self->GetStyle()->GetBaseSizeIndex();
    vertex->GetPosition(base, a);
    self->GetPosition(base, c);
    // The zero ray ends as far from the vertex as the point itself: with a = (100, 200) and c =
    // (130, 240) the distance is 50 and b = (150, 200). The x is widened to 64 bits so that the
    // sum cannot wrap before TplClampSum gets it.
    b = CPoint(TplClampSum(static_cast<std::int64_t>(a.x) + PointDistance(a, c)), a.y);
}

void AngleLabelAlongDirection(CTplPoint* self, CTplPoint* vertex, CTplPoint* from, CTplPoint* to, double angle,
                              std::string& text, CPoint& a, CPoint& b, CPoint& c, int& flag) {
    text = NegatedAngleText(angle, 1);
    flag = angle > 0.0 ? 1 : 0;
    if (!vertex || !from || !to || !self->GetStyle()) return;
    const int base = self->GetStyle()->GetBaseSizeIndex();
    CPoint f, t;
    vertex->GetPosition(base, a);
    from->GetPosition(base, f);
    to->GetPosition(base, t);
    self->GetPosition(base, c);
    // The direction is moved to start at the vertex and keeps its own length, not the point's
    // distance: from (0, 0) to (40, 30) with the vertex at (10, 10) gives b = (50, 40).
    b = CPoint(TplClampSum(static_cast<std::int64_t>(a.x) + t.x - f.x),
               TplClampSum(static_cast<std::int64_t>(a.y) + t.y - f.y));
}

// ---- Sub-kind 28 ----------------------------------------------------------

CTplPointPerpLine::CTplPointPerpLine(CTplStyle* style, WORD color, CTplPoint* through, CTplPoint* dirFrom,
                                     CTplPoint* dirTo, CTplLine* line)
    : CTplPointConstruction(28, style, color), m_pThrough(through), m_pDirFrom(dirFrom), m_pDirTo(dirTo),
      m_pLine(line) {
    // All four references are set by now; ConstructPosition gives no position while one of them is
    // null.
    RecomputeAll();
}

int CTplPointPerpLine::IsOnLine(const CTplElement* line) const { return LineIs(line, m_pLine); }

CTplElement* CTplPointPerpLine::Clone() const {
    // The clone refers to the same points and line as this one; visibility is no constructor
    // argument and is copied separately.
    auto* copy = new CTplPointPerpLine(GetStyle(), GetColor(), m_pThrough, m_pDirFrom, m_pDirTo, m_pLine);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointPerpLine::Load(CArchive& ar) {
    LoadHead(ar);
    // The order must match Store. The pointers stay as they were until the indices are resolved.
    ar >> m_nIdxThrough >> m_nIdxDirFrom >> m_nIdxDirTo >> m_nIdxLine;
    return 1;
}

int CTplPointPerpLine::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    // The indices are worked out from the pointers at the time of storing, so the m_nIdx fields
    // need not be current.
    ar << IndexOf(m_pThrough) << IndexOf(m_pDirFrom) << IndexOf(m_pDirTo) << IndexOf(m_pLine);
    return 1;
}

void CTplPointPerpLine::CopyFrom(const CTplElement* source) {
    // A source of another class is ignored and leaves this point unchanged.
    if (const auto* from = dynamic_cast<const CTplPointPerpLine*>(source)) CopyHeadAndReferences(*from);
}

int CTplPointPerpLine::CrossingAt(int size, int& x, int& y) {
    // The positions are taken as reported, successful or not.
    CPoint from, to, p;
    m_pDirFrom->GetPosition(size, from);
    m_pDirTo->GetPosition(size, to);
    m_pThrough->GetPosition(size, p);
    // Converted before subtracting, so that coordinates far apart cannot overflow the integer
    // difference.
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    // The direction (dx, dy) serves as the normal, which makes the line perpendicular to it, and c
    // puts it through p. From (0, 0) to (10, 0) with p = (4, 7) gives 10 x - 40 = 0, the vertical
    // at x = 4.
    return CrossCarrier(dx, dy, -(dx * p.x + dy * p.y), m_pLine, size, x, y);
}

int CTplPointPerpLine::ConstructPosition(int size, int& x, int& y) {
    if (!m_pThrough || !m_pDirFrom || !m_pDirTo || !m_pLine) return 0;
    if (CrossingAt(size, x, y)) return 1;
    // No crossing in this size: the base size's crossing, if there is one.
    const int base = GetStyle()->GetBaseSizeIndex();
    // The result is dropped on purpose of the return below: x and y may now hold the base
    // crossing, but this size still answers 0. In the base size itself a second try would only
    // repeat the first.
    if (size != base) CrossingAt(base, x, y);
    return 0;
}

// ---- Sub-kinds 29, 30, 31 -------------------------------------------------

void CTplPointAngleLine::SetConstruction(CTplPoint* through, double angle, CTplLine* line) {
    m_pThrough = through;
    m_dAngle = angle;
    m_pLine = line;
    RecomputeAll();
}

int CTplPointAngleLine::IsOnLine(const CTplElement* line) const { return LineIs(line, m_pLine); }

void CTplPointAngleLine::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointAngleLine*>(source);
    // The three sub-kinds share this class, so the cast alone is not enough: a vertical point
    // copying from a horizontal one would take over its angle of 0.
    if (!from || from->GetSubKind() != GetSubKind()) return;
    CopyHeadAndReferences(*from);
    m_dAngle = from->m_dAngle;
}

int CTplPointAngleLine::LoadReferences(CArchive& ar) {
    LoadHead(ar);
    // No angle is read here: sub-kinds 30 and 31 keep the one their constructors set.
    ar >> m_nIdxThrough >> m_nIdxLine;
    return 1;
}

int CTplPointAngleLine::StoreReferences(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pThrough) << IndexOf(m_pLine);
    return 1;
}

int CTplPointAngleLine::ConstructPosition(int size, int& x, int& y) {
    if (!m_pThrough || !m_pLine) return 0;
    CPoint p;
    // Unlike sub-kind 28, a through point without a position in this size ends the construction.
    if (!m_pThrough->GetPosition(size, p)) return 0;
    const double a = TplRadians(m_dAngle);
    const double s = std::sin(a);
    const double c = std::cos(a);
    int ends = 0;
    // The line runs along (c, s), so its normal is (s, -c). With p = (4, 7), an angle of 0 gives
    // -y + 7 = 0, the horizontal at y = 7, and 90 gives x = 4 up to rounding.
    const int crossed = CrossCarrier(s, -c, -s * p.x + c * p.y, m_pLine, size, x, y, &ends);
    return ends && crossed ? 1 : 0;
}

CTplPointAngleLine29::CTplPointAngleLine29(CTplStyle* style, WORD color) : CTplPointAngleLine(29, style, color, 0.0) {
    m_label.InitKind2(style, this);
}

CTplPointAngleLine29::CTplPointAngleLine29(CTplStyle* style, WORD color, CTplPoint* through, double angle,
                                           CTplLine* line)
    : CTplPointAngleLine29(style, color) {
    // The delegated constructor has already initialised the label, so the recomputation started
    // here meets a complete object.
    SetConstruction(through, angle, line);
}

CTplElement* CTplPointAngleLine29::Clone() const {
    auto* copy = new CTplPointAngleLine29(GetStyle(), GetColor(), m_pThrough, m_dAngle, m_pLine);
    copy->m_label.Assign(m_label);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointAngleLine29::Load(CArchive& ar) {
    LoadHead(ar);
    // The angle stands between the head and the indices, which is why LoadReferences cannot be
    // used for this record.
    ar >> m_dAngle >> m_nIdxThrough >> m_nIdxLine;
    m_label.Load(ar);
    return 1;
}

int CTplPointAngleLine29::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << m_dAngle << IndexOf(m_pThrough) << IndexOf(m_pLine);
    m_label.Store(ar);
    return 1;
}

void CTplPointAngleLine29::CopyFrom(const CTplElement* source) {
    CTplPointAngleLine::CopyFrom(source);
    // The base call has copied the angle and the references; the label belongs to this class and
    // follows here.
    if (const auto* from = dynamic_cast<const CTplPointAngleLine29*>(source)) m_label.Assign(from->m_label);
}

void CTplPointAngleLine29::ShowLabels(int show) { m_label.SetShown(LabelsMayShow(show, m_pThrough)); }

void CTplPointAngleLine29::SetLabelValue(const CTplLabel* label, double value) {
    // Stores the angle and recomputes nothing itself. A label other than this point's own is
    // ignored.
    if (label == &m_label) m_dAngle = value;
}

void CTplPointAngleLine29::GetLabelAngle(const CTplLabel*, std::string& text, CPoint& a, CPoint& b, CPoint& c,
                                         int& flag) {
    AngleLabelAlongX(this, m_pThrough, m_dAngle, text, a, b, c, flag);
}

CTplElement* CTplPointAngleLine30::Clone() const {
    auto* copy = new CTplPointAngleLine30(GetStyle(), GetColor());
    // The fixed angle is passed again because SetConstruction overwrites the one set by the
    // constructor.
    copy->SetConstruction(m_pThrough, 90.0, m_pLine);
    copy->SetVisible(IsVisible());
    return copy;
}

CTplElement* CTplPointAngleLine31::Clone() const {
    auto* copy = new CTplPointAngleLine31(GetStyle(), GetColor());
    copy->SetConstruction(m_pThrough, 0.0, m_pLine);
    copy->SetVisible(IsVisible());
    return copy;
}

// ---- Sub-kind 32 ----------------------------------------------------------

CTplPointRotDirLine::CTplPointRotDirLine(CTplStyle* style, WORD color) : CTplPointFormulas(32, style, color) {
    m_label.InitKind2(style, this);
}

CTplPointRotDirLine::CTplPointRotDirLine(CTplStyle* style, WORD color, CTplPoint* through, CTplPoint* dirFrom,
                                         CTplPoint* dirTo, double angle, CTplLine* line)
    : CTplPointRotDirLine(style, color) {
    m_pThrough = through;
    m_pDirFrom = dirFrom;
    m_pDirTo = dirTo;
    m_dAngle = angle;
    m_pLine = line;
    // Runs last, once the points, the angle and the line are all in place.
    RecomputeAll();
}

int CTplPointRotDirLine::IsOnLine(const CTplElement* line) const { return LineIs(line, m_pLine); }

CTplElement* CTplPointRotDirLine::Clone() const {
    auto* copy = new CTplPointRotDirLine(GetStyle(), GetColor(), m_pThrough, m_pDirFrom, m_pDirTo, m_dAngle, m_pLine);
    copy->m_label.Assign(m_label);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointRotDirLine::Load(CArchive& ar) {
    LoadHead(ar);
    // The same order as in Store: the angle, the four indices, then the label after them.
    ar >> m_dAngle >> m_nIdxThrough >> m_nIdxDirFrom >> m_nIdxDirTo >> m_nIdxLine;
    m_label.Load(ar);
    return 1;
}

int CTplPointRotDirLine::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << m_dAngle << IndexOf(m_pThrough) << IndexOf(m_pDirFrom) << IndexOf(m_pDirTo) << IndexOf(m_pLine);
    m_label.Store(ar);
    return 1;
}

void CTplPointRotDirLine::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointRotDirLine*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_dAngle = from->m_dAngle;
    // The label is assigned into the existing member, which was initialised with this point,
    // rather than replaced.
    m_label.Assign(from->m_label);
}

void CTplPointRotDirLine::ShowLabels(int show) { m_label.SetShown(LabelsMayShow(show, m_pThrough)); }

void CTplPointRotDirLine::SetLabelValue(const CTplLabel* label, double value) {
    if (label == &m_label) m_dAngle = value;
}

void CTplPointRotDirLine::GetLabelAngle(const CTplLabel*, std::string& text, CPoint& a, CPoint& b, CPoint& c,
                                        int& flag) {
    AngleLabelAlongDirection(this, m_pThrough, m_pDirFrom, m_pDirTo, m_dAngle, text, a, b, c, flag);
}

int CTplPointRotDirLine::ConstructPosition(int size, int& x, int& y) {
    CPoint from, to, p;
    // The three positions are needed together: if they are not all obtained, or there is no line,
    // x and y stay untouched.
    if (!PositionsInOrder(size, {{m_pDirFrom, &from}, {m_pDirTo, &to}, {m_pThrough, &p}}) || !m_pLine) return 0;
    const double a = TplRadians(m_dAngle);
    CPoint turned = to;
    // Only a copy of the direction's end is turned, about its start. From (0, 0) to (10, 0) turned
    // by 90 degrees lies on the y axis.
    RotatePointInPlace(turned, from, std::sin(a), std::cos(a));
    double la = 0, lb = 0, lc = 0;
    LineCoefficients(from, turned, la, lb, lc);
    int ends = 0;
    // The normal of the turned direction is kept, but c is formed anew so that the line passes
    // through p; lc would put it through the direction's start. In the example above with p = (4,
    // 7) the line is the vertical at x = 4.
    const int crossed = CrossCarrier(la, lb, -la * p.x - lb * p.y, m_pLine, size, x, y, &ends);
    return ends && crossed ? 1 : 0;
}
