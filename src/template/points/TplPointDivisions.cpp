/*
 * Computes points at a ratio of a span or at a formula distance along it. ConstructPosition does
 * the work for one size: the kinds between two points calculate it here through Along, the others
 * pass the ratio or formula on to their line or curve. Load reads indices, not pointers, so the
 * references have to be linked before a position can be built. Each Clone copies the ratio or
 * formula before it sets the references, because setting them recomputes the point. Files too old
 * to hold a direction get it from ConvertOldDirection, which reads the loaded indices.
 */
#include "template/points/TplPointDivisions.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/curves/TplCurveSpline.h"
#include "template/elements/TplLine.h"

#include "geometry/PolylineIntersect.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <cfloat>
#include <cmath>

namespace {

// Depth of the BothOnLine calls now open on this thread, not a running total: each call that
// raises it lowers it again.
thread_local int t_nLineTests = 0;

// Whether a line holds both points. A damaged file may let two points each
// ask about the other; such a chain ends as not on the line.
int BothOnLine(const CTplElement* line, const CTplPoint* a, const CTplPoint* b) {
    const auto* l = dynamic_cast<const CTplLine*>(line);
    // The depth is tested before it is raised, so a refused call returns without having to restore
    // it.
    if (!l || !a || !b || t_nLineTests >= kMaxTplNesting) return 0;
    ++t_nLineTests;
    const int on = l->HasPointOnLine(a) && l->HasPointOnLine(b) ? 1 : 0;
    --t_nLineTests;
    return on;
}

// from + (to - from) x ratio, rounded and held within an int.
void Along(const CPoint& from, const CPoint& to, double ratio, int& x, int& y) {
    // The difference is taken in double and the sum in 64 bits, since either could overflow an int
    // for far-apart points. From 100 to 300 at ratio 0.25 gives 100 + 50 = 150; ratio 1.5 gives
    // 400, beyond the far end.
    x = TplClampSum(static_cast<std::int64_t>(from.x) + RoundClamp((static_cast<double>(to.x) - from.x) * ratio));
    y = TplClampSum(static_cast<std::int64_t>(from.y) + RoundClamp((static_cast<double>(to.y) - from.y) * ratio));
}

// Both positions at the size; 1 only when both were computed.
int BothPositions(CTplPoint* a, CTplPoint* b, int size, CPoint& pa, CPoint& pb) {
    // Both points are asked before the results are combined, so a failure of the first does not
    // keep the second from being computed.
    const int okA = a->GetPosition(size, pa);
    const int okB = b->GetPosition(size, pb);
    return okA && okB ? 1 : 0;
}

// Gives null for a null curve and for a curve of another type; the direction conversions then
// leave the direction as it is.
const CTplCurveSpline* OldSpline(const CTplCurve* curve) { return dynamic_cast<const CTplCurveSpline*>(curve); }

}  // namespace

// ---- The ratio --------------------------------------------------------------

double CTplPointRatioBase::GetRatio() const {
    if (!m_bUseParts) return m_dFraction;
    // The cast keeps the division from being done in ints: 3 of 4 parts gives 0.75, not 0. A part
    // outside the range, such as 5 of 4, falls through to 0.0, which is the start of the span.
    if (m_nParts > 0 && m_nPart >= 0 && m_nPart <= m_nParts) return static_cast<double>(m_nPart) / m_nParts;
    return 0.0;
}

// Takes the numbers unchecked; GetRatio applies the range. The earlier fraction is kept but
// ignored while the flag is set.
void CTplPointRatioBase::SetParts(int parts, int part) {
    m_nParts = parts;
    m_nPart = part;
    m_bUseParts = 1;
    MarkDirty(-1);
}

void CTplPointRatioBase::SetFraction(double fraction) {
    m_dFraction = fraction;
    m_bUseParts = 0;
    // Goes through Labels() because this class has no label of its own; the labelled kinds supply
    // theirs there.
    for (CTplLabel* l : Labels()) l->SetShown(0);
    MarkDirty(-1);
}

// Parts, fraction and flag are all in the file whichever form is in use, in the same order as
// StoreRatio writes them.
void CTplPointRatioBase::LoadRatio(CArchive& ar) { ar >> m_nParts >> m_nPart >> m_dFraction >> m_bUseParts; }
void CTplPointRatioBase::StoreRatio(CArchive& ar) const { ar << m_nParts << m_nPart << m_dFraction << m_bUseParts; }

// Does not mark the point dirty. Callers follow it with SetReferences or MarkDirty, without which
// the old position could stay in use.
void CTplPointRatioBase::CopyRatio(const CTplPointRatioBase& from) {
    m_nParts = from.m_nParts;
    m_nPart = from.m_nPart;
    m_dFraction = from.m_dFraction;
    m_bUseParts = from.m_bUseParts;
}

CTplPointRatioLabelled::CTplPointRatioLabelled(int subKind, CTplStyle* style, WORD color)
    : CTplPointRatioBase(subKind, style, color) {
    m_label.InitKind3(style, this);
}

void CTplPointRatioLabelled::SetLabel(const CTplLabel& label) {
    m_label = label;
    // Set after the assignment, so that this point ends up as the owner whichever point the given
    // label belonged to.
    m_label.SetOwner(this);
}

void CTplPointRatioLabelled::ShowLabels(int show) {
    // With a plain fraction there are no equal parts to show, so the label goes off whatever is
    // asked for.
    m_label.SetShown(m_bUseParts ? LabelsMayShow(show, SpanStart()) : 0);
}

// When a reference is missing, SpanEnds returns early and from and to keep the values the caller
// gave them.
void CTplPointRatioLabelled::GetLabelSpan(const CTplLabel*, int& parts, CPoint& from, CPoint& to) {
    parts = m_nParts;
    SpanEnds(from, to);
}

// ---- Sub-kind 3 ---------------------------------------------------------------

void CTplPointRatio::SetReferences(CTplPoint* from, CTplPoint* to) {
    m_pFrom = from;
    m_pTo = to;
    // Runs once both pointers are in place, so no position is built from one new and one old
    // reference.
    RecomputeAll();
}

CTplElement* CTplPointRatio::Clone() const {
    auto* copy = new CTplPointRatio(GetStyle(), GetColor());
    copy->CopyRatio(*this);
    copy->SetLabel(m_label);
    copy->SetReferences(m_pFrom, m_pTo);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointRatio::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    // The order is fixed by Store: the two indices as References() lists them, then the ratio,
    // then the label.
    ar >> m_nIdxFrom >> m_nIdxTo;
    LoadRatio(ar);
    m_label.Load(ar);
    return 1;
}

int CTplPointRatio::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    StoreReferenceIndices(ar);
    StoreRatio(ar);
    m_label.Store(ar);
    return 1;
}

void CTplPointRatio::CopyFrom(const CTplElement* source) {
    // A source of another type gives null here, and the point is left untouched.
    const auto* from = dynamic_cast<const CTplPointRatio*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    CopyRatio(*from);
    m_label.Assign(from->m_label);
    MarkDirty(-1);
}

// A line that holds both ends of the segment also holds each point at a ratio between or beyond
// them, so testing the two ends is enough.
int CTplPointRatio::IsOnLine(const CTplElement* line) const { return BothOnLine(line, m_pFrom, m_pTo); }

int CTplPointRatio::ConstructPosition(int size, int& x, int& y) {
    if (!m_pFrom || !m_pTo) return 0;
    CPoint p1, p2;
    const int ok = BothPositions(m_pFrom, m_pTo, size, p1, p2);
    // x and y are written even if an end could not be computed; the returned value is what tells
    // the caller of the failure.
    Along(p1, p2, GetRatio(), x, y);
    return ok;
}

void CTplPointRatio::SpanEnds(CPoint& from, CPoint& to) {
    if (!m_pFrom || !m_pTo || !GetStyle()) return;
    // The span is measured at the base size whatever size is being worked on.
    BothPositions(m_pFrom, m_pTo, GetStyle()->GetBaseSizeIndex(), from, to);
}

// ---- Sub-kind 4 ---------------------------------------------------------------

void CTplPointLineRatio::SetReferences(CTplLine* line, CTplPoint* fromEnd) {
    m_pLine = line;
    m_pFromEnd = fromEnd;
    RecomputeAll();
}

CTplElement* CTplPointLineRatio::Clone() const {
    auto* copy = new CTplPointLineRatio(GetStyle(), GetColor());
    copy->CopyRatio(*this);
    copy->SetLabel(m_label);
    copy->SetReferences(m_pLine, m_pFromEnd);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointLineRatio::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxLine >> m_nIdxFromEnd;
    LoadRatio(ar);
    m_label.Load(ar);
    return 1;
}

int CTplPointLineRatio::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    StoreReferenceIndices(ar);
    StoreRatio(ar);
    m_label.Store(ar);
    return 1;
}

void CTplPointLineRatio::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointLineRatio*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    CopyRatio(*from);
    m_label.Assign(from->m_label);
    MarkDirty(-1);
}

// Compares with the one line it refers to. Another line through the same points answers 0, unlike
// sub-kind 3, which tests its end points.
int CTplPointLineRatio::IsOnLine(const CTplElement* line) const { return line && line == m_pLine ? 1 : 0; }

int CTplPointLineRatio::ConstructPosition(int size, int& x, int& y) {
    if (!m_pLine || !m_pFromEnd) return 0;
    return m_pLine->PointAtRatio(size, m_pFromEnd, GetRatio(), x, y);
}

void CTplPointLineRatio::SpanEnds(CPoint& from, CPoint& to) {
    if (!m_pLine || !GetStyle()) return;
    CTplPoint* first = nullptr;
    CTplPoint* second = nullptr;
    m_pLine->GetEndElements(first, second);
    if (!first || !second) return;
    // The line gives its ends in its own order. If the ratio is measured from the second end, they
    // are swapped so that from is the end where the parts start counting.
    if (m_pFromEnd != first) std::swap(first, second);
    BothPositions(first, second, GetStyle()->GetBaseSizeIndex(), from, to);
}

// ---- Sub-kinds 5 and 35 -------------------------------------------------------

void CTplPointCurveRatio::SetReferences(CTplCurve* curve, CTplPoint* from, int direction) {
    m_pCurve = curve;
    m_pFrom = from;
    // Has to be set before RecomputeAll, because ConstructPosition hands the direction to the
    // curve.
    m_nDirection = direction;
    RecomputeAll();
}

CTplElement* CTplPointCurveRatio::Clone() const {
    auto* copy = new CTplPointCurveRatio(GetStyle(), GetColor());
    copy->CopyRatio(*this);
    copy->SetReferences(m_pCurve, m_pFrom, m_nDirection);
    copy->SetVisible(IsVisible());
    return copy;
}

void CTplPointCurveRatio::LoadReferences(CArchive& ar) {
    CTplPoint::Load(ar);
    // Version 109 is the first whose files hold a direction, placed ahead of the indices. For 108
    // and below nothing may be read here, or the indices after it would be read from the wrong
    // place.
    if (GetStyle()->GetVersion() > 108) ar >> m_nDirection;
    ar >> m_nIdxCurve >> m_nIdxFrom;
}

int CTplPointCurveRatio::Load(CArchive& ar) {
    LoadReferences(ar);
    LoadRatio(ar);
    return 1;
}

int CTplPointCurveRatio::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << m_nDirection;
    StoreReferenceIndices(ar);
    StoreRatio(ar);
    return 1;
}

void CTplPointCurveRatio::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointCurveRatio*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_nDirection = from->m_nDirection;
    CopyRatio(*from);
    MarkDirty(-1);
}

int CTplPointCurveRatio::IsOnCurve(const CTplElement* curve) const { return curve && curve == m_pCurve ? 1 : 0; }

// Works from the index read from the file, not from the pointer m_pFrom. A curve that is not a
// spline keeps the direction it has.
void CTplPointCurveRatio::ConvertOldDirection() {
    if (const CTplCurveSpline* spline = OldSpline(m_pCurve)) m_nDirection = spline->IsFirstStoredPoint(m_nIdxFrom);
}

int CTplPointCurveRatio::ConstructPosition(int size, int& x, int& y) {
    if (!m_pCurve || !m_pFrom) return 0;
    // The ratio is taken along the curve itself, starting at the from point and going the way the
    // direction says.
    return m_pCurve->PointAtRatio(size, m_pFrom, m_nDirection, GetRatio(), x, y);
}

void CTplPointCurveRatioEx::SetTo(CTplPoint* to) {
    m_pTo = to;
    RecomputeAll();
}

CTplElement* CTplPointCurveRatioEx::Clone() const {
    auto* copy = new CTplPointCurveRatioEx(GetStyle(), GetColor());
    copy->CopyRatio(*this);
    copy->SetReferences(m_pCurve, m_pFrom, m_nDirection);
    // SetReferences has already asked for a recompute, but without the to point ConstructPosition
    // returns 0. SetTo asks again once all three references are there.
    copy->SetTo(m_pTo);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointCurveRatioEx::Load(CArchive& ar) {
    LoadReferences(ar);
    // Follows the two shared indices and comes before the ratio, matching its third place in
    // References().
    ar >> m_nIdxTo;
    LoadRatio(ar);
    return 1;
}

int CTplPointCurveRatioEx::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << m_nDirection;
    StoreReferenceIndices(ar);
    StoreRatio(ar);
    return 1;
}

void CTplPointCurveRatioEx::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointCurveRatioEx*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_nDirection = from->m_nDirection;
    CopyRatio(*from);
    MarkDirty(-1);
}

void CTplPointCurveRatioEx::ConvertOldDirection() {
    // The from point met first along the stored points keeps the way forward,
    // as for the distance points: the part between the two is then the one
    // from the from point on towards the to point.
    if (const CTplCurveSpline* spline = OldSpline(m_pCurve))
        m_nDirection = spline->StoredPointComesFirst(m_nIdxFrom, m_nIdxTo);
}

int CTplPointCurveRatioEx::ConstructPosition(int size, int& x, int& y) {
    if (!m_pCurve || !m_pFrom || !m_pTo) return 0;
    // The to point closes the span, so the ratio applies to the part of the curve between the two
    // points.
    return m_pCurve->PointAtRatioBetween(size, m_pFrom, m_pTo, m_nDirection, GetRatio(), x, y);
}

// ---- The distances --------------------------------------------------------

CTplPointDistanceBase::CTplPointDistanceBase(int subKind, CTplStyle* style, WORD color)
    : CTplPointFormulas(subKind, style, color), m_formula(style) {
    // The curve kinds replace this setting with InitKind4 in their own constructor, which runs
    // after this one.
    m_label.InitKind0(style, this);
}

void CTplPointDistanceBase::SetFormula(const CTplFormula& formula) {
    m_formula = formula;
    MarkDirty(-1);
}

void CTplPointDistanceBase::SetLabel(const CTplLabel& label) {
    m_label = label;
    m_label.SetOwner(this);
}

// Two conditions must hold: the label may show for its start point, and the curve is shown. The
// straight kinds have no curve and CurveShown answers 1 for them.
void CTplPointDistanceBase::ShowLabels(int show) { m_label.SetShown(LabelsMayShow(show, DistanceStart()) && CurveShown()); }

// The label has no formula of its own. It edits the point's m_formula, so a new label value is
// also a new distance.
void CTplPointDistanceBase::SetLabelFormula(const CTplLabel* label, CTplFormula formula) {
    if (label == &m_label) m_formula = formula;
}

CTplFormula CTplPointDistanceBase::GetLabelFormula(const CTplLabel* label) const {
    // A label that is not this point's gets a new formula of the same style rather than the
    // point's distance.
    return label == &m_label ? m_formula : CTplFormula(GetStyle());
}

std::string CTplPointDistanceBase::LabelText() const {
    // Built from the formula with the unit and precision of the global settings at each call, so a
    // change of settings shows in the next text.
    return m_formula.GetText(g_TplSettings.lengthUnit, g_TplSettings.lengthPrecision);
}

void CTplPointDistanceBase::LoadFormulaAndLabel(CArchive& ar, int withLabel) {
    // Ties the formula to this point's style before its contents are read.
    m_formula.Reset(GetStyle());
    m_formula.Load(ar);
    // Files without a label leave m_label as the constructor set it up.
    if (withLabel) m_label.Load(ar);
}

void CTplPointDistanceBase::StoreFormulaAndLabel(CArchive& ar) const { StoreFormulaWithLabel(ar, m_formula, m_label); }

void CTplPointDistanceBase::CopyFormulaAndLabel(const CTplPointDistanceBase& from) {
    CopyFormulaWithLabel(GetStyle(), m_formula, m_label, from.m_formula, from.m_label);
    // The mark is made here, so the CopyFrom methods of the distance kinds need none of their own
    // but must call this after their references and direction are copied.
    MarkDirty(-1);
}

// The form Clone uses, where both points share one style and plain assignment will do. It leaves
// the point unmarked, as SetReferences recomputes it next.
void CTplPointDistanceBase::CopyDistance(const CTplPointDistanceBase& from) {
    m_formula = from.m_formula;
    SetLabel(from.m_label);
}

// ---- Sub-kind 6 ---------------------------------------------------------------

void CTplPointDistance::SetReferences(CTplPoint* from, CTplPoint* toward) {
    m_pFrom = from;
    m_pToward = toward;
    RecomputeAll();
}

CTplElement* CTplPointDistance::Clone() const {
    auto* copy = new CTplPointDistance(GetStyle(), GetColor());
    copy->CopyDistance(*this);
    copy->SetReferences(m_pFrom, m_pToward);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointDistance::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxFrom >> m_nIdxToward;
    // Sub-kinds 6 and 7 read a label whatever the version, while 8 and 36 look at the version
    // first.
    LoadFormulaAndLabel(ar, 1);
    return 1;
}

int CTplPointDistance::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    StoreReferenceIndices(ar);
    StoreFormulaAndLabel(ar);
    return 1;
}

void CTplPointDistance::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointDistance*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    CopyFormulaAndLabel(*from);
}

int CTplPointDistance::IsOnLine(const CTplElement* line) const { return BothOnLine(line, m_pFrom, m_pToward); }

void CTplPointDistance::GetLabelLine(const CTplLabel*, std::string& text, CPoint& from, CPoint& to) {
    text = LabelText();
    if (!m_pFrom || !GetStyle()) return;
    const int base = GetStyle()->GetBaseSizeIndex();
    m_pFrom->GetPosition(base, from);
    // The label ends at this point's own position, not at the toward point, so it spans the
    // distance that the formula gives.
    GetPosition(base, to);
}

int CTplPointDistance::ConstructPosition(int size, int& x, int& y) {
    if (!m_pFrom || !m_pToward) return 0;
    // Evaluated for the size being built, so the distance can differ between sizes even where the
    // two points do not move.
    const int d = m_formula.Evaluate(size);
    CPoint p1, p2;
    const int ok = BothPositions(m_pFrom, m_pToward, size, p1, p2);
    const double dx = static_cast<double>(p2.x) - p1.x;
    const double dy = static_cast<double>(p2.y) - p1.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (std::fabs(length) > DBL_MIN) {
        // Turns the distance into a ratio of the segment. From (0, 0) toward (300, 400) the length
        // is 500; a distance of 100 gives 0.2 and the point (60, 80). A negative distance goes the
        // other way, one over 500 passes the toward point.
        Along(p1, p2, d / length, x, y);
    } else {
        // The two points coincide, so there is no way to go and no length to divide by; the point
        // stays at the start.
        x = p1.x;
        y = p1.y;
    }
    return ok;
}

// ---- Sub-kind 7 ---------------------------------------------------------------

void CTplPointLineDistance::SetReferences(CTplLine* line, CTplPoint* fromEnd) {
    m_pLine = line;
    m_pFromEnd = fromEnd;
    RecomputeAll();
}

CTplElement* CTplPointLineDistance::Clone() const {
    auto* copy = new CTplPointLineDistance(GetStyle(), GetColor());
    copy->CopyDistance(*this);
    copy->SetReferences(m_pLine, m_pFromEnd);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointLineDistance::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxLine >> m_nIdxFromEnd;
    LoadFormulaAndLabel(ar, 1);
    return 1;
}

int CTplPointLineDistance::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    StoreReferenceIndices(ar);
    StoreFormulaAndLabel(ar);
    return 1;
}

void CTplPointLineDistance::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointLineDistance*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    CopyFormulaAndLabel(*from);
}

int CTplPointLineDistance::IsOnLine(const CTplElement* line) const { return line && line == m_pLine ? 1 : 0; }

void CTplPointLineDistance::GetLabelLine(const CTplLabel*, std::string& text, CPoint& from, CPoint& to) {
    text = LabelText();
    if (!m_pFromEnd || !GetStyle()) return;
    const int base = GetStyle()->GetBaseSizeIndex();
    // Starts at the end the distance is measured from, which need not be the line's first end.
    m_pFromEnd->GetPosition(base, from);
    GetPosition(base, to);
}

int CTplPointLineDistance::ConstructPosition(int size, int& x, int& y) {
    if (!m_pLine || !m_pFromEnd) return 0;
    // The formula goes over unevaluated, together with the size, so working out its value is left
    // to the line.
    return m_pLine->PointAtFormulaDistance(size, m_pFromEnd, m_formula, x, y);
}

// ---- Sub-kinds 8 and 36 -------------------------------------------------------

void CTplPointCurveDistance::SetReferences(CTplCurve* curve, CTplPoint* from, int direction) {
    m_pCurve = curve;
    m_pFrom = from;
    m_nDirection = direction;
    RecomputeAll();
}

CTplElement* CTplPointCurveDistance::Clone() const {
    auto* copy = new CTplPointCurveDistance(GetStyle(), GetColor());
    copy->CopyDistance(*this);
    copy->SetReferences(m_pCurve, m_pFrom, m_nDirection);
    copy->SetVisible(IsVisible());
    return copy;
}

void CTplPointCurveDistance::LoadDirection(CArchive& ar) {
    CTplPoint::Load(ar);
    // The same version limit as for the curve ratios; sub-kind 36 shares this method and reads its
    // extra index after it.
    if (GetStyle()->GetVersion() > 108) ar >> m_nDirection;
    ar >> m_nIdxCurve >> m_nIdxFrom;
}

int CTplPointCurveDistance::Load(CArchive& ar) {
    LoadDirection(ar);
    // Labels are read from version 102 on. Reading one from a 101 file would take bytes that
    // belong to what follows.
    LoadFormulaAndLabel(ar, GetStyle()->GetVersion() > 101);
    return 1;
}

int CTplPointCurveDistance::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << m_nDirection;
    StoreReferenceIndices(ar);
    StoreFormulaAndLabel(ar);
    return 1;
}

void CTplPointCurveDistance::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointCurveDistance*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_nDirection = from->m_nDirection;
    CopyFormulaAndLabel(*from);
}

int CTplPointCurveDistance::IsOnCurve(const CTplElement* curve) const { return curve && curve == m_pCurve ? 1 : 0; }

// A missing curve counts as hidden, which keeps the label off.
int CTplPointCurveDistance::CurveShown() const { return m_pCurve && m_pCurve->IsVisible() ? 1 : 0; }

void CTplPointCurveDistance::GetLabelPath(const CTplLabel*, std::string& text, CPointList& path) {
    text = LabelText();
    // Emptied before the checks, so a point without its references gives an empty path and not the
    // caller's old one.
    path.RemoveAll();
    if (!m_pCurve || !m_pFrom || !GetStyle()) return;
    const int base = GetStyle()->GetBaseSizeIndex();
    CPointList full;
    // Takes the whole curve as a polyline first; ExtractOpenPart then gets the start point and
    // this point as the ends of the wanted part.
    m_pCurve->BuildPolyline(base, full);
    CPoint from, to;
    m_pFrom->GetPosition(base, from);
    GetPosition(base, to);
    ExtractOpenPart(GetStyle()->GetScale(), full, from.x, from.y, to.x, to.y, path);
}

void CTplPointCurveDistance::ConvertOldDirection() {
    if (const CTplCurveSpline* spline = OldSpline(m_pCurve)) m_nDirection = spline->IsFirstStoredPoint(m_nIdxFrom);
}

int CTplPointCurveDistance::ConstructPosition(int size, int& x, int& y) {
    if (!m_pCurve || !m_pFrom) return 0;
    return m_pCurve->PointAtFormulaDistance(size, m_pFrom, m_nDirection, m_formula, x, y);
}

void CTplPointCurveDistanceEx::SetToward(CTplPoint* toward) {
    m_pToward = toward;
    // Recomputes a second time after SetReferences, since without the toward point no position can
    // be built.
    RecomputeAll();
}

CTplElement* CTplPointCurveDistanceEx::Clone() const {
    auto* copy = new CTplPointCurveDistanceEx(GetStyle(), GetColor());
    copy->CopyDistance(*this);
    copy->SetReferences(m_pCurve, m_pFrom, m_nDirection);
    copy->SetToward(m_pToward);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointCurveDistanceEx::Load(CArchive& ar) {
    LoadDirection(ar);
    // Must be read before the formula, where Store puts it as the third reference.
    ar >> m_nIdxToward;
    LoadFormulaAndLabel(ar, GetStyle()->GetVersion() > 101);
    return 1;
}

int CTplPointCurveDistanceEx::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << m_nDirection;
    StoreReferenceIndices(ar);
    StoreFormulaAndLabel(ar);
    return 1;
}

void CTplPointCurveDistanceEx::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointCurveDistanceEx*>(source);
    if (!from) return;
    CopyHeadAndReferences(*from);
    m_nDirection = from->m_nDirection;
    CopyFormulaAndLabel(*from);
}

void CTplPointCurveDistanceEx::ConvertOldDirection() {
    // The from point met first along the stored points keeps the way forward.
    if (const CTplCurveSpline* spline = OldSpline(m_pCurve))
        m_nDirection = spline->StoredPointComesFirst(m_nIdxFrom, m_nIdxToward);
}

int CTplPointCurveDistanceEx::ConstructPosition(int size, int& x, int& y) {
    // The toward point has to be there, yet it takes no part in the measuring below: the direction
    // alone decides which way the distance runs.
    if (!m_pCurve || !m_pFrom || !m_pToward) return 0;
    return m_pCurve->PointAtFormulaDistance(size, m_pFrom, m_nDirection, m_formula, x, y);
}
