/*
 * Computes points from other elements of a drawing: where a constructed line or tangent crosses a
 * curve's polyline or a line, or where a length given by a formula ends along a circle or tangent.
 * Constructors taking references store them and end in RecomputeAll, whereas Load reads indices
 * that References() pairs with the pointers. ConstructPosition works for one size: it reads the
 * referenced elements there, forms line coefficients a, b, c and picks a result. A result of 0
 * means failure, yet x and y may still carry a substitute, often the base size's place. The linked
 * points are the exception: they are stored and copied but get no position.
 */
#include "template/points/TplPointOnCurves.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/elements/TplLine.h"
#include "template/points/TplPointLines.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <cmath>

namespace {

// One full turn in radians; times a radius it gives the circumference, about 628.3 for a radius of
// 100.
constexpr double kCurvePointFullTurn = 6.28318530718;

// The curve's full polyline at a size, closed by its first point when asked
// and the curve is closed.
CPointList CurvePolyline(CTplCurve* curve, int size, int closeIt) {
    CPointList polyline;
    curve->BuildPolyline(size, polyline);
    // An open curve keeps its gap whatever closeIt says. With closeIt 0 a closed curve gets no
    // extra side here, so a line passing only between its last and first points may find nothing.
    // The head is copied into a temporary, so the list is not handed a reference to its own
    // element while it grows.
    if (closeIt && curve->IsClosed() && !polyline.IsEmpty()) polyline.AddTail(CPoint(polyline.GetHead()));
    return polyline;
}

// The occurrence-th crossing of a x + b y + c = 0 with the polyline, counted along it.
int CrossingOnPolyline(double a, double b, double c, const CPointList& polyline, int occurrence, int& x, int& y) {
    CPointList hits;
    // The crossings are gathered first and then numbered. A closing side comes last in the
    // polyline, so adding it can add a crossing at the end without renumbering the earlier ones.
    IntersectLinePolyline(a, b, c, polyline, hits);
    return NthCrossing(hits, occurrence, x, y);
}

// The line through p at the angle (degrees): sin a x - cos a y + ... = 0.
void LineAtAngle(const CPoint& p, double degrees, double& a, double& b, double& c) {
    // At 90 degrees through (30, 50) this gives a = 1, b = 0 (within rounding), c = -30, the
    // vertical x = 30. At 0 degrees it gives a = 0, b = -1, c = 50, the horizontal y = 50.
    const double t = TplRadians(degrees);
    a = std::sin(t);
    b = -std::cos(t);
    c = -a * p.x - b * p.y;
}

// The line through p parallel to from -> to turned about from by the angle.
void LineAlongTurned(const CPoint& p, const CPoint& from, const CPoint& to, double degrees, double& a, double& b,
                     double& c) {
    const double t = TplRadians(degrees);
    CPoint turned = to;
    // The turned end is a CPoint again and so falls on whole units: the further from and to lie
    // apart, the closer the line's direction comes to the exact angle.
    RotatePointInPlace(turned, from, std::sin(t), std::cos(t));
    double unused = 0;
    GetLineCoefficients(from, turned, a, b, unused);
    // Only the direction is taken from the turned pair. The constant is worked out anew from p,
    // because the one just returned belongs to the line through from.
    c = -a * p.x - b * p.y;
}

}  // namespace

// ---- Sub-kind 39 ----------------------------------------------------------

CTplPointPerpCurve::CTplPointPerpCurve(CTplStyle* style, WORD color, CTplPoint* through, CTplPoint* dirFrom,
                                       CTplPoint* dirTo, CTplCurve* curve, int occurrence)
    : CTplPointConstruction(39, style, color), m_pThrough(through), m_pDirFrom(dirFrom), m_pDirTo(dirTo),
      m_pCurve(curve), m_nOccurrence(occurrence) {
    // This runs in the constructor's body, after the members are initialised, so virtual calls
    // made from here already reach this class's own overrides.
    RecomputeAll();
}

// The null test matters: a point whose curve reference is still null would otherwise claim to lie
// on a null curve.
int CTplPointPerpCurve::IsOnCurve(const CTplElement* curve) const { return curve && curve == m_pCurve ? 1 : 0; }

int CTplPointPerpCurve::IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) {
    int px = 0, py = 0;
    // The test is made in the base size, and the given place must match to the unit. The result of
    // ComputePosition is ignored, so px and py are compared even after a failure.
    ComputePosition(GetStyle()->GetBaseSizeIndex(), px, py);
    if (px != x || py != y || !a || !b) return 0;
    const CTplElement* line = a->GetKind() == kLine && b->GetKind() == kCurve   ? a
                              : b->GetKind() == kLine && a->GetKind() == kCurve ? b
                                                                                : nullptr;
    // The pair may come in either order. If it is not one line and one curve, line is null and
    // curve means nothing, which is why the return tests line first.
    const CTplElement* curve = line == a ? b : a;
    return line && curve == m_pCurve && IsLineBetween(line, this, m_pThrough) ? 1 : 0;
}

CTplElement* CTplPointPerpCurve::Clone() const {
    // The copy refers to the same points and curve as this one; only the point itself is new. The
    // constructor does not take the visibility, so it is set separately, and the caller receives
    // the new object.
    auto* copy = new CTplPointPerpCurve(GetStyle(), GetColor(), m_pThrough, m_pDirFrom, m_pDirTo, m_pCurve, m_nOccurrence);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointPerpCurve::Load(CArchive& ar) {
    LoadHeadWithColour(ar);
    // The order must mirror Store exactly. Here the occurrence comes before the indices, while the
    // other kinds with an occurrence write it after them.
    ar >> m_nOccurrence >> m_nIdxThrough >> m_nIdxDirFrom >> m_nIdxDirTo >> m_nIdxCurve;
    return 1;
}

int CTplPointPerpCurve::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    // References go out as indices, since pointers mean nothing in a file.
    ar << m_nOccurrence << IndexOf(m_pThrough) << IndexOf(m_pDirFrom) << IndexOf(m_pDirTo) << IndexOf(m_pCurve);
    return 1;
}

void CTplPointPerpCurve::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointPerpCurve*>(source);
    // A null source or one of another class gives a null cast, and this point then stays as it
    // was.
    if (!from) return;
    CopyHeadAndReferences(*from);
    // The occurrence is not part of References(), so it has to be copied by hand, as does any
    // other plain value added to the class.
    m_nOccurrence = from->m_nOccurrence;
}

int CTplPointPerpCurve::ConstructPosition(int size, int& x, int& y) {
    // A missing reference leaves x and y untouched.
    if (!m_pThrough || !m_pDirFrom || !m_pDirTo || !m_pCurve) return 0;
    // The positions as reported, successful or not.
    CPoint d1, d2, p;
    m_pDirFrom->GetPosition(size, d1);
    m_pDirTo->GetPosition(size, d2);
    m_pThrough->GetPosition(size, p);
    const double dx = static_cast<double>(d2.x) - d1.x;
    const double dy = static_cast<double>(d2.y) - d1.y;
    // The direction is the normal of the wanted line, which makes the line perpendicular to it.
    // With d1 (0, 0), d2 (10, 0) and p (4, 7): a = -10, b = 0, c = 40, so the line is x = 4 and
    // passes through p.
    const double a = -dx;
    const double b = -dy;
    const double c = dx * p.x + dy * p.y;
    // The polyline is closed here, so a crossing on a closed curve's last side counts as well.
    const CPointList polyline = CurvePolyline(m_pCurve, size, 1);
    if (polyline.IsEmpty()) return 0;
    if (CrossingOnPolyline(a, b, c, polyline, m_nOccurrence, x, y)) return 1;
    // A miss: where the curve's nearer end, carried straight on, meets the line.
    const CPoint& first = polyline.GetHead();
    const CPoint& last = polyline.GetTail();
    CPoint at;
    // A tie goes to the start. On a closed curve the first and last points are the same, so the
    // start is the end that gets extended there.
    if (DistanceToLine(first.x, first.y, a, b, c) <= DistanceToLine(last.x, last.y, a, b, c)) {
        // If the extension does not reach the line either, the point settles on the curve's end
        // itself.
        if (!ExtendStartToLine(a, b, c, polyline, 100.0, at)) at = first;
    } else if (!ExtendEndToLine(a, b, c, polyline, 100.0, at)) {
        at = last;
    }
    x = at.x;
    y = at.y;
    // A miss still reports success, unlike the angle kinds below, which return 0 when the line
    // does not cross the curve.
    return 1;
}

// ---- Sub-kinds 40, 41, 42 -------------------------------------------------

void CTplPointAngleCurve::SetConstruction(CTplPoint* through, double angle, CTplCurve* curve, int occurrence) {
    m_pThrough = through;
    m_dAngle = angle;
    m_pCurve = curve;
    m_nOccurrence = occurrence;
    // This has to come last, so that the recomputation sees the new references, angle and
    // occurrence together.
    RecomputeAll();
}

int CTplPointAngleCurve::IsOnCurve(const CTplElement* curve) const { return curve && curve == m_pCurve ? 1 : 0; }

void CTplPointAngleCurve::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointAngleCurve*>(source);
    // The cast alone is not enough, because kinds 40, 41 and 42 share this class. Without the kind
    // test, copying a 41 into a 42 would turn its 0 degrees into 90.
    if (!from || from->GetSubKind() != GetSubKind()) return;
    CopyHeadAndReferences(*from);
    m_dAngle = from->m_dAngle;
    m_nOccurrence = from->m_nOccurrence;
}

int CTplPointAngleCurve::LoadFixedAngle(CArchive& ar) {
    LoadHead(ar);
    // No angle is read: m_dAngle keeps what the constructor of 41 or 42 gave it.
    ar >> m_nIdxThrough >> m_nIdxCurve >> m_nOccurrence;
    return 1;
}

int CTplPointAngleCurve::StoreFixedAngle(CArchive& ar) const {
    StoreRecordHead(ar);
    // The angle is left out of the record, so a value other than the kind's own would be lost on
    // saving.
    ar << IndexOf(m_pThrough) << IndexOf(m_pCurve) << m_nOccurrence;
    return 1;
}

CTplElement* CTplPointAngleCurve::CloneInto(CTplPointAngleCurve* copy) const {
    // SetConstruction also recomputes the copy, so the derived classes only need to make an object
    // of their own kind and pass it in.
    copy->SetConstruction(m_pThrough, m_dAngle, m_pCurve, m_nOccurrence);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointAngleCurve::ConstructPosition(int size, int& x, int& y) {
    if (!m_pThrough || !m_pCurve) return 0;
    // The search is a function of the size because it may run twice. Everything in it, point and
    // curve alike, is read at that same size, so the two sizes never mix.
    const auto crossingAt = [this](int at, int& cx, int& cy) {
        CPoint p;
        m_pThrough->GetPosition(at, p);
        double a = 0, b = 0, c = 0;
        LineAtAngle(p, m_dAngle, a, b, c);
        // The polyline is not closed here, unlike in kinds 39, 43 and 44: a line that crosses a
        // closed curve only on its closing side counts as a miss unless BuildPolyline supplies
        // that side.
        return CrossingOnPolyline(a, b, c, CurvePolyline(m_pCurve, at, 0), m_nOccurrence, cx, cy);
    };
    if (crossingAt(size, x, y)) return 1;
    // No crossing in this size: the base size's, if there is one.
    const int base = GetStyle()->GetBaseSizeIndex();
    // The result of this second search is dropped on purpose of the return below: x and y may now
    // hold the base size's crossing, but the size itself still counts as failed.
    if (size != base) crossingAt(base, x, y);
    return 0;
}

CTplPointAngleCurve40::CTplPointAngleCurve40(CTplStyle* style, WORD color) : CTplPointAngleCurve(40, style, color, 0.0) {
    // The label belongs to this object and is given its address, so each new point sets up its own
    // label before anything is assigned to it.
    m_label.InitKind2(style, this);
}

CTplPointAngleCurve40::CTplPointAngleCurve40(CTplStyle* style, WORD color, CTplPoint* through, double angle,
                                             CTplCurve* curve, int occurrence)
    : CTplPointAngleCurve40(style, color) {
    SetConstruction(through, angle, curve, occurrence);
}

CTplElement* CTplPointAngleCurve40::Clone() const {
    auto* copy = new CTplPointAngleCurve40(GetStyle(), GetColor());
    // Assign copies the label's content into the label the new point has already set up for
    // itself. CloneInto then fills in the construction.
    copy->m_label.Assign(m_label);
    return CloneInto(copy);
}

int CTplPointAngleCurve40::Load(CArchive& ar) {
    LoadHead(ar);
    // This kind's angle is free, so unlike 41 and 42 it is in the record, ahead of the indices.
    // The label's record closes it, and Store keeps the same order.
    ar >> m_dAngle >> m_nIdxThrough >> m_nIdxCurve >> m_nOccurrence;
    m_label.Load(ar);
    return 1;
}

int CTplPointAngleCurve40::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << m_dAngle << IndexOf(m_pThrough) << IndexOf(m_pCurve) << m_nOccurrence;
    m_label.Store(ar);
    return 1;
}

void CTplPointAngleCurve40::CopyFrom(const CTplElement* source) {
    // The shared part is copied first, with its own test of the kind. A source of another class
    // fails the cast as well, so the label is not changed without the rest.
    CTplPointAngleCurve::CopyFrom(source);
    if (const auto* from = dynamic_cast<const CTplPointAngleCurve40*>(source)) m_label.Assign(from->m_label);
}

void CTplPointAngleCurve40::ShowLabels(int show) { m_label.SetShown(LabelsMayShow(show, m_pThrough)); }

void CTplPointAngleCurve40::SetLabelValue(const CTplLabel* label, double value) {
    // A label that is not this point's own changes nothing. Only the angle is set; no
    // recomputation is started here.
    if (label == &m_label) m_dAngle = value;
}

void CTplPointAngleCurve40::GetLabelAngle(const CTplLabel*, std::string& text, CPoint& a, CPoint& b, CPoint& c,
                                          int& flag) {
    AngleLabelAlongX(this, m_pThrough, m_dAngle, text, a, b, c, flag);
}

// ---- Sub-kind 43 ----------------------------------------------------------

CTplPointRotDirCurve::CTplPointRotDirCurve(CTplStyle* style, WORD color) : CTplPointFormulas(43, style, color) {
    m_label.InitKind2(style, this);
}

CTplPointRotDirCurve::CTplPointRotDirCurve(CTplStyle* style, WORD color, CTplPoint* through, CTplPoint* dirFrom,
                                           CTplPoint* dirTo, double angle, CTplCurve* curve, int occurrence)
    : CTplPointRotDirCurve(style, color) {
    // The delegated constructor has already set up the label, so only the construction remains to
    // be filled in before the recomputation.
    m_pThrough = through;
    m_pDirFrom = dirFrom;
    m_pDirTo = dirTo;
    m_dAngle = angle;
    m_pCurve = curve;
    m_nOccurrence = occurrence;
    RecomputeAll();
}

int CTplPointRotDirCurve::IsOnCurve(const CTplElement* curve) const { return curve && curve == m_pCurve ? 1 : 0; }

CTplElement* CTplPointRotDirCurve::Clone() const {
    auto* copy = new CTplPointRotDirCurve(GetStyle(), GetColor(), m_pThrough, m_pDirFrom, m_pDirTo, m_dAngle, m_pCurve,
                                          m_nOccurrence);
    copy->m_label.Assign(m_label);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointRotDirCurve::Load(CArchive& ar) {
    LoadHead(ar);
    // The angle leads, then the four indices, the occurrence and finally the label. Store writes
    // the same sequence, and a change to one has to be made in both.
    ar >> m_dAngle >> m_nIdxThrough >> m_nIdxDirFrom >> m_nIdxDirTo >> m_nIdxCurve >> m_nOccurrence;
    m_label.Load(ar);
    return 1;
}

int CTplPointRotDirCurve::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << m_dAngle << IndexOf(m_pThrough) << IndexOf(m_pDirFrom) << IndexOf(m_pDirTo) << IndexOf(m_pCurve)
       << m_nOccurrence;
    m_label.Store(ar);
    return 1;
}

void CTplPointRotDirCurve::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointRotDirCurve*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_dAngle = from->m_dAngle;
    m_nOccurrence = from->m_nOccurrence;
    // The label is assigned rather than replaced, so it remains the member that was set up for
    // this point.
    m_label.Assign(from->m_label);
}

void CTplPointRotDirCurve::ShowLabels(int show) { m_label.SetShown(LabelsMayShow(show, m_pThrough)); }

void CTplPointRotDirCurve::SetLabelValue(const CTplLabel* label, double value) {
    if (label == &m_label) m_dAngle = value;
}

void CTplPointRotDirCurve::GetLabelAngle(const CTplLabel*, std::string& text, CPoint& a, CPoint& b, CPoint& c,
                                         int& flag) {
    // The angle is measured from the direction between the two points, whereas kind 40 measures it
    // from the x axis.
    AngleLabelAlongDirection(this, m_pThrough, m_pDirFrom, m_pDirTo, m_dAngle, text, a, b, c, flag);
}

int CTplPointRotDirCurve::ConstructPosition(int size, int& x, int& y) {
    if (!m_pThrough || !m_pDirFrom || !m_pDirTo || !m_pCurve) return 0;
    const auto crossingAt = [this](int at, int& cx, int& cy) {
        CPoint from, to, p;
        m_pDirFrom->GetPosition(at, from);
        m_pDirTo->GetPosition(at, to);
        m_pThrough->GetPosition(at, p);
        double a = 0, b = 0, c = 0;
        // The direction is read at the size being computed, so the line may slope differently from
        // one size to another even though the angle stays the same.
        LineAlongTurned(p, from, to, m_dAngle, a, b, c);
        // The closing side of a closed curve is searched too.
        return CrossingOnPolyline(a, b, c, CurvePolyline(m_pCurve, at, 1), m_nOccurrence, cx, cy);
    };
    if (crossingAt(size, x, y)) return 1;
    const int base = GetStyle()->GetBaseSizeIndex();
    // As in the angle kinds, the base size's crossing may fill x and y, but the size still reports
    // failure.
    if (size != base) crossingAt(base, x, y);
    return 0;
}

// ---- Sub-kind 46 ----------------------------------------------------------

CTplPointFormulaDistance::CTplPointFormulaDistance(int subKind, CTplStyle* style, WORD color)
    : CTplPointFormulas(subKind, style, color), m_formula(style) {
    m_formula.Reset(style);
    // Labels set up with InitKind0 go with GetLabelLine and a formula; the angle labels above use
    // InitKind2 with GetLabelAngle and a number.
    m_label.InitKind0(style, this);
}

// LabelFrom is pure virtual here and answered by the derived class, so this must not be called
// from this class's constructor.
void CTplPointFormulaDistance::ShowLabels(int show) { m_label.SetShown(LabelsMayShow(show, LabelFrom())); }

void CTplPointFormulaDistance::SetLabelFormula(const CTplLabel* label, CTplFormula formula) {
    if (label == &m_label) m_formula = formula;
}

CTplFormula CTplPointFormulaDistance::GetLabelFormula(const CTplLabel* label) const {
    // For a foreign label the answer is an empty formula, not this point's own.
    return label == &m_label ? m_formula : CTplFormula();
}

void CTplPointFormulaDistance::GetLabelLine(const CTplLabel*, std::string& text, CPoint& from, CPoint& to) {
    // The text is set before the references are tested, so it is filled in even when the line's
    // ends are left as the caller passed them.
    text = m_formula.GetText(g_TplSettings.lengthUnit, g_TplSettings.lengthPrecision);
    CTplPoint* start = LabelFrom();
    if (!start || !GetStyle()) return;
    // The line is given in the base size, whichever size the caller is working with.
    const int base = GetStyle()->GetBaseSizeIndex();
    start->GetPosition(base, from);
    GetPosition(base, to);
}

void CTplPointFormulaDistance::LoadFormulaAndLabel(CArchive& ar) {
    // The formula is tied to this point's style again before its record is read into it.
    m_formula.Reset(GetStyle());
    m_formula.Load(ar);
    m_label.Load(ar);
}

void CTplPointFormulaDistance::StoreFormulaAndLabel(CArchive& ar) const {
    StoreFormulaWithLabel(ar, m_formula, m_label);
}

void CTplPointFormulaDistance::CopyFormulaAndLabel(const CTplPointFormulaDistance& from) {
    // This point's own style is handed over, because the source may belong to another one.
    CopyFormulaWithLabel(GetStyle(), m_formula, m_label, from.m_formula, from.m_label);
}

CTplPointArcDistance::CTplPointArcDistance(CTplStyle* style, WORD color) : CTplPointFormulaDistance(46, style, color) {}

CTplPointArcDistance::CTplPointArcDistance(CTplStyle* style, WORD color, CTplPoint* centre, CTplPoint* start,
                                           const CTplFormula& length, int sweep)
    : CTplPointArcDistance(style, color) {
    m_pCentre = centre;
    m_pArcStart = start;
    m_formula = length;
    m_nSweep = sweep;
    // Until here the formula was the empty one from the base constructor; recomputing sooner would
    // place the point with the wrong length.
    RecomputeAll();
}

CTplElement* CTplPointArcDistance::Clone() const {
    auto* copy = new CTplPointArcDistance(GetStyle(), GetColor(), m_pCentre, m_pArcStart, m_formula, m_nSweep);
    copy->m_label.Assign(m_label);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointArcDistance::Load(CArchive& ar) {
    LoadHeadWithColour(ar);
    // The centre, the start and the sweep come before the formula and the label, whose records
    // follow in the shared helper.
    ar >> m_nIdxCentre >> m_nIdxArcStart >> m_nSweep;
    LoadFormulaAndLabel(ar);
    return 1;
}

int CTplPointArcDistance::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pCentre) << IndexOf(m_pArcStart) << m_nSweep;
    StoreFormulaAndLabel(ar);
    return 1;
}

void CTplPointArcDistance::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointArcDistance*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_nSweep = from->m_nSweep;
    CopyFormulaAndLabel(*from);
}

int CTplPointArcDistance::ConstructPosition(int size, int& x, int& y) {
    const int base = GetStyle()->GetBaseSizeIndex();
    if (!m_pCentre || !m_pArcStart) {
        // A reference the file did not name fails as a failing one does.
        if (size != base) {
            CPoint at;
            GetPosition(base, at);
            x = at.x;
            y = at.y;
        }
        return 0;
    }
    CPoint c, s;
    int ok = m_pCentre->GetPosition(size, c);
    // At the base size both are asked even after a failure.
    if (ok || size == base) ok = m_pArcStart->GetPosition(size, s) && ok;
    // In another size a failed reference takes over the base place. The base size cannot do so, as
    // it would be asking for the very place it is computing, and goes on with the positions it
    // got.
    if (!ok && size != base) {
        CPoint at;
        GetPosition(base, at);
        x = at.x;
        y = at.y;
        return 0;
    }
    const double dx = static_cast<double>(s.x) - c.x;
    const double dy = static_cast<double>(s.y) - c.y;
    // The start point sets the radius, so the arc follows whatever circle the centre and start
    // form in this size.
    const double r = std::sqrt(dx * dx + dy * dy);
    if (!(r > 0)) {
        // A start on the centre turns no length into an angle: the start stays.
        x = s.x;
        y = s.y;
        return 0;
    }
    double length = static_cast<double>(m_formula.Evaluate(size));
    // For a radius of 100 a lap is about 628.3. A length of 1500 spans 2.39 laps, so ceil gives 3,
    // two laps go, and about 243.4 remains. The loop afterwards takes off what rounding may leave
    // over. Negative lengths are not reduced.
    const double lap = kCurvePointFullTurn * r;
    // Whole laps beyond the first go in one step; a length of exactly one lap stays.
    if (lap < length) length -= std::max(0.0, std::ceil(length / lap) - 1.0) * lap;
    while (lap < length) length -= lap;
    // Arc length over radius is the angle in radians: 243.4 on a radius of 100 turns by about
    // 2.43. A negative length turns the other way.
    const double g = length / r;
    const double angle = m_nSweep ? -g : g;
    CPoint turned = s;
    // The start point is turned about the centre, so the radius is kept apart from rounding to
    // whole units.
    RotatePointInPlace(turned, c, std::sin(angle), std::cos(angle));
    x = turned.x;
    y = turned.y;
    // Only the base size can arrive here with ok at 0: x and y then hold a computed place, but the
    // failure is still reported.
    return ok;
}

// ---- The tangent at a touch point -----------------------------------------

int TangentAt(CTplCurve* curve, CTplPoint* touch, int size, CTplTangent& out) {
    CPointList polyline;
    // The curve is used without a test, so the caller has to check both references first. The
    // polyline is built without an added closing side.
    curve->BuildPolyline(size, polyline);
    CPoint r;
    touch->GetPosition(size, r);
    // The scale comes from the curve's style. When this returns 0, the callers still read
    // out.touch and place their point there.
    return TangentOnPolyline(polyline, r, curve->GetStyle()->GetScale(), out);
}

// ---- Sub-kind 44 ----------------------------------------------------------

CTplPointCurvePoint44::CTplPointCurvePoint44(CTplStyle* style, WORD color, CTplCurve* tangentCurve, CTplPoint* touch,
                                             CTplCurve* curve, int occurrence)
    : CTplPointConstruction(44, style, color), m_pTangentCurve(tangentCurve), m_pTouchPoint(touch), m_pCurve(curve),
      m_nOccurrence(occurrence) {
    RecomputeAll();
}

int CTplPointCurvePoint44::IsOnCurve(const CTplElement* curve) const { return curve && curve == m_pCurve ? 1 : 0; }

int CTplPointCurvePoint44::IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) {
    int px = 0, py = 0;
    ComputePosition(GetStyle()->GetBaseSizeIndex(), px, py);
    if (px != x || py != y || !a || !b) return 0;
    // One line and one curve are needed, in either order. The line must run between this point and
    // the touch point, that is, lie along the tangent.
    const CTplElement* line = a->GetKind() == kLine && b->GetKind() == kCurve   ? a
                              : b->GetKind() == kLine && a->GetKind() == kCurve ? b
                                                                                : nullptr;
    const CTplElement* curve = line == a ? b : a;
    return line && curve == m_pCurve && IsLineBetween(line, this, m_pTouchPoint) ? 1 : 0;
}

CTplElement* CTplPointCurvePoint44::Clone() const {
    // Both curves are shared with the original: the one that gives the tangent and the one it is
    // cut with.
    auto* copy = new CTplPointCurvePoint44(GetStyle(), GetColor(), m_pTangentCurve, m_pTouchPoint, m_pCurve,
                                           m_nOccurrence);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointCurvePoint44::Load(CArchive& ar) {
    LoadHeadWithColour(ar);
    // Two curve indices are stored, the tangent's first and the crossed curve's last. Swapping
    // them would still load but build a different construction.
    ar >> m_nIdxTangentCurve >> m_nIdxTouchPoint >> m_nIdxCurve >> m_nOccurrence;
    return 1;
}

int CTplPointCurvePoint44::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pTangentCurve) << IndexOf(m_pTouchPoint) << IndexOf(m_pCurve) << m_nOccurrence;
    return 1;
}

void CTplPointCurvePoint44::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointCurvePoint44*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_nOccurrence = from->m_nOccurrence;
}

int CTplPointCurvePoint44::ConstructPosition(int size, int& x, int& y) {
    if (!m_pTangentCurve || !m_pTouchPoint || !m_pCurve) return 0;
    CTplTangent tangent;
    // Without a tangent the point sits on the touch point and the size counts as failed; kind 37
    // treats the same case as a success.
    if (!TangentAt(m_pTangentCurve, m_pTouchPoint, size, tangent)) {
        x = tangent.touch.x;
        y = tangent.touch.y;
        return 0;
    }
    // The crossed curve is closed for the search, although the tangent was taken from a polyline
    // without an added closing side.
    if (CrossingOnPolyline(tangent.a, tangent.b, tangent.c, CurvePolyline(m_pCurve, size, 1), m_nOccurrence, x, y))
        return 1;
    const int base = GetStyle()->GetBaseSizeIndex();
    // In another size the point falls back on its own base place. In the base size there is
    // nothing to fall back on, so x and y are not replaced here.
    if (size != base) {
        CPoint at;
        GetPosition(base, at);
        x = at.x;
        y = at.y;
    }
    return 0;
}

// ---- Sub-kind 45 ----------------------------------------------------------

CTplPointCurvePoint45::CTplPointCurvePoint45(CTplStyle* style, WORD color, CTplCurve* tangentCurve, CTplPoint* touch,
                                             CTplLine* line)
    : CTplPointConstruction(45, style, color), m_pTangentCurve(tangentCurve), m_pTouchPoint(touch), m_pLine(line) {
    RecomputeAll();
}

int CTplPointCurvePoint45::IsOnLine(const CTplElement* line) const { return line && line == m_pLine ? 1 : 0; }

int CTplPointCurvePoint45::IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) {
    int px = 0, py = 0;
    ComputePosition(GetStyle()->GetBaseSizeIndex(), px, py);
    // Both elements must be lines here, since the tangent is cut with a line and not with a curve.
    if (px != x || py != y || !a || !b || a->GetKind() != kLine || b->GetKind() != kLine) return 0;
    // Either one may be the stored line; the other must then be the one drawn along the tangent to
    // the touch point.
    const CTplElement* other = a == m_pLine ? b : b == m_pLine ? a : nullptr;
    return other && IsLineBetween(other, this, m_pTouchPoint) ? 1 : 0;
}

CTplElement* CTplPointCurvePoint45::Clone() const {
    auto* copy = new CTplPointCurvePoint45(GetStyle(), GetColor(), m_pTangentCurve, m_pTouchPoint, m_pLine);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointCurvePoint45::Load(CArchive& ar) {
    LoadHeadWithColour(ar);
    // There is no occurrence in this record, because two distinct straight lines meet once at
    // most.
    ar >> m_nIdxTangentCurve >> m_nIdxTouchPoint >> m_nIdxLine;
    return 1;
}

int CTplPointCurvePoint45::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pTangentCurve) << IndexOf(m_pTouchPoint) << IndexOf(m_pLine);
    return 1;
}

void CTplPointCurvePoint45::CopyFrom(const CTplElement* source) {
    if (const auto* from = dynamic_cast<const CTplPointCurvePoint45*>(source)) CopyHeadAndReferences(*from);
}

int CTplPointCurvePoint45::ConstructPosition(int size, int& x, int& y) {
    if (!m_pTangentCurve || !m_pTouchPoint || !m_pLine) return 0;
    CTplTangent tangent;
    if (!TangentAt(m_pTangentCurve, m_pTouchPoint, size, tangent)) {
        x = tangent.touch.x;
        y = tangent.touch.y;
        return 0;
    }
    CPoint e1, e2;
    m_pLine->GetEndPositions(size, e1, e2);
    CPoint at;
    // The line is taken as infinite: a crossing beyond its ends counts.
    const int code = IntersectLineSegmentPt(tangent.a, tangent.b, tangent.c, e1, e2, at);
    // Any other code is taken as no usable crossing and leads to the fallback below.
    if (code == 1 || code == 2) {
        x = at.x;
        y = at.y;
        return 1;
    }
    const int base = GetStyle()->GetBaseSizeIndex();
    if (size != base) {
        // The base size's place is borrowed for x and y, while the result stays 0.
        GetPosition(base, at);
        x = at.x;
        y = at.y;
    }
    return 0;
}

// ---- Sub-kind 37 ----------------------------------------------------------

CTplPointTangentDistance::CTplPointTangentDistance(CTplStyle* style, WORD color)
    : CTplPointFormulaDistance(37, style, color) {}

CTplPointTangentDistance::CTplPointTangentDistance(CTplStyle* style, WORD color, CTplCurve* tangentCurve,
                                                   CTplPoint* touch, int forward, const CTplFormula& distance)
    : CTplPointTangentDistance(style, color) {
    m_pTangentCurve = tangentCurve;
    m_pTouchPoint = touch;
    m_bForward = forward;
    m_formula = distance;
    RecomputeAll();
}

CTplElement* CTplPointTangentDistance::Clone() const {
    auto* copy = new CTplPointTangentDistance(GetStyle(), GetColor(), m_pTangentCurve, m_pTouchPoint, m_bForward,
                                              m_formula);
    copy->m_label.Assign(m_label);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointTangentDistance::Load(CArchive& ar) {
    LoadHead(ar);
    // The side is stored between the indices and the formula, and Store has to keep it there.
    ar >> m_nIdxTangentCurve >> m_nIdxTouchPoint >> m_bForward;
    LoadFormulaAndLabel(ar);
    return 1;
}

int CTplPointTangentDistance::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pTangentCurve) << IndexOf(m_pTouchPoint) << m_bForward;
    StoreFormulaAndLabel(ar);
    return 1;
}

void CTplPointTangentDistance::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointTangentDistance*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    // The side is a plain value outside References() and the formula, so it needs a copy of its
    // own.
    m_bForward = from->m_bForward;
    CopyFormulaAndLabel(*from);
}

int CTplPointTangentDistance::ConstructPosition(int size, int& x, int& y) {
    // A missing reference places nothing: the size keeps what it had.
    if (!m_pTangentCurve || !m_pTouchPoint) return 0;
    CTplTangent tangent;
    // No tangent still counts as placed: the point lies on the touch point and the result is 1.
    if (!TangentAt(m_pTangentCurve, m_pTouchPoint, size, tangent)) {
        x = tangent.touch.x;
        y = tangent.touch.y;
        return 1;
    }
    const CPoint r = tangent.touch;
    // The distance may be negative. Its size becomes the circle's radius, and its sign takes part
    // later in choosing the side.
    const int d = m_formula.Evaluate(size);
    // Both hits start out on the touch point, so they hold a defined place even if the
    // intersection does not write them.
    int x1 = r.x, y1 = r.y, x2 = r.x, y2 = r.y;
    // The places at the wanted distance are where the tangent cuts a circle about the touch point,
    // usually one on either side.
    const int code = IntersectLineCircle(tangent.a, tangent.b, tangent.c, r.x, r.y, std::abs(d), x1, y1, x2, y2);
    if (code == 0) {
        x = r.x;
        y = r.y;
        return 1;
    }
    if (code == 1) {
        x = x1;
        y = y1;
        return 1;
    }
    // The side: ahead along the curve's direction, or behind it.
    // Forward: R - before when the backward sample was reached, else after - R.
    const CPoint forward = tangent.beforeReached && tangent.before != r
                               ? CPoint(r.x - tangent.before.x, r.y - tangent.before.y)
                               : CPoint(tangent.after.x - r.x, tangent.after.y - r.y);
    // Backward: R - after when the forward sample was reached, else before - R.
    const CPoint backward = tangent.afterReached && tangent.after != r
                                ? CPoint(r.x - tangent.after.x, r.y - tangent.after.y)
                                : CPoint(tangent.before.x - r.x, tangent.before.y - r.y);
    // The two directions need not be opposite. With before (90, 100), R (100, 100) and after (100,
    // 120), both reached, forward is (10, 0) and backward is (0, -20).
    const CPoint u = m_bForward ? forward : backward;
    const double length = std::hypot(static_cast<double>(u.x), static_cast<double>(u.y));
    // The reference only decides between the hits. With R (100, 100), u (3, 4) and d 50 it is
    // (130, 140); with d -50 it is (70, 60), on the other side. The sum is made in 64 bits and
    // then clamped. If u has no length, it stays on R.
    CPoint ref = r;
    if (length > 0)
        ref = CPoint(TplClampSum(r.x + static_cast<std::int64_t>(RoundClamp(static_cast<double>(d) * u.x / length))),
                     TplClampSum(r.y + static_cast<std::int64_t>(RoundClamp(static_cast<double>(d) * u.y / length))));
    const CPoint h1(x1, y1);
    const CPoint h2(x2, y2);
    // The nearer hit wins, and on equal distances the first one does.
    const CPoint chosen = PointDistance(h2, ref) < PointDistance(h1, ref) ? h2 : h1;
    x = chosen.x;
    y = chosen.y;
    return 1;
}

// ---- Sub-kinds 23, 24, 25 -------------------------------------------------

CTplPointLinked::CTplPointLinked(int subKind, CTplStyle* style, WORD color, CTplElement* first, CTplElement* second,
                                 int occurrence)
    : CTplPointConstruction(subKind, style, color), m_pFirst(first), m_pSecond(second), m_nOccurrence(occurrence) {}

// x and y are not written, so a caller must look at the result before using them.
int CTplPointLinked::ComputePosition(int, int&, int&) { return 0; }

int CTplPointLinked::IsIntersectionOf(const CTplElement*, const CTplElement*, int, int) { return 0; }

CTplElement* CTplPointLinked::Clone() const {
    // One class serves several kinds, so the kind is passed on from this object.
    auto* copy = new CTplPointLinked(GetSubKind(), GetStyle(), GetColor(), m_pFirst, m_pSecond, m_nOccurrence);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointLinked::Load(CArchive& ar) {
    LoadHead(ar);
    ar >> m_nIdxFirst >> m_nIdxSecond >> m_nOccurrence;
    return 1;
}

int CTplPointLinked::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pFirst) << IndexOf(m_pSecond) << m_nOccurrence;
    return 1;
}

void CTplPointLinked::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointLinked*>(source);
    // The class does not tell the linked kinds apart, so the kind is compared too; a source of
    // another kind changes nothing.
    if (!from || from->GetSubKind() != GetSubKind()) return;
    CopyHeadAndReferences(*from);
    m_nOccurrence = from->m_nOccurrence;
}
