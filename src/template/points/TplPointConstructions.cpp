/*
 * Computes the positions of four kinds of drafting point: one placed freely, one offset from
 * another by two formulas, one where two lines cross, and one that follows two others from size to
 * size. Load and CopyFrom set references only as indices; LinkReferences must turn these into
 * pointers before positions are asked for. Edits change the inputs and mark the sizes dirty, and
 * the base class then calls ConstructPosition for each size as needed. The offset point also owns
 * two labels that show its formulas at the base size.
 */
#include "template/points/TplPointConstructions.h"
#include "template/points/TplPointRefs.h"

#include "template/TplSettings.h"
#include "template/TplSizes.h"
#include "template/TplStyle.h"
#include "template/elements/TplLine.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

// ---- Sub-kind 1 ---------------------------------------------------------

void CTplPointFree::SetDraftedPosition(int x, int y) {
    // A point that is not parametric moves in its base size only; its other sizes keep their
    // stored positions.
    m_ptDrafted = {x, y};
    MarkDirty(-1);
}

int CTplPointFree::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    LoadDraftedAndSizes(ar, m_ptDrafted);
    return 1;
}

int CTplPointFree::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    StoreDraftedAndSizes(ar, m_ptDrafted);
    return 1;
}

void CTplPointFree::CopyFrom(const CTplElement* source) {
    // The cast turns a null source or another kind of element into null, which leaves this point
    // unchanged.
    const auto* from = dynamic_cast<const CTplPointFree*>(source);
    if (!from) return;
    CopyPointHead(*from);
    m_ptDrafted = from->m_ptDrafted;
    CopyStoredPositions(*from);
    // Marking dirty does not undo the copied positions: a point that keeps its own takes them from
    // the slots again, all but the base size, which comes from the drafted position.
    MarkDirty(-1);
}

CTplElement* CTplPointFree::Clone() const {
    auto* copy = new CTplPointFree(GetStyle(), GetColor(), m_ptDrafted);
    // A new point starts hidden, so the flag has to be carried over separately.
    copy->SetVisible(IsVisible());
    return copy;
}

// The size is ignored: the drafted place holds for each size constructed.
int CTplPointFree::ConstructPosition(int, int& x, int& y) {
    x = m_ptDrafted.x;
    y = m_ptDrafted.y;
    return 1;
}

// ---- Sub-kind 2 ---------------------------------------------------------

CTplPointOffset::CTplPointOffset(CTplStyle* style, WORD color)
    : CTplPoint(2, style, color), m_fx(style), m_fy(style) {
    m_labelX.InitKind0(style, this);
    m_labelY.InitKind0(style, this);
    m_labelX.SetOffset(0);
    m_labelY.SetOffset(0);
}

CTplPointOffset::CTplPointOffset(CTplStyle* style, WORD color, CTplPoint* reference, const CTplFormula& fx,
                                 const CTplFormula& fy)
    : CTplPointOffset(style, color) {
    // Reaches ConstructPosition while the constructor runs. That works because the call resolves
    // to this class, whose members are already built; from the CTplPoint constructor it would hit
    // a pure virtual function.
    SetConstruction(reference, fx, fy);
}

void CTplPointOffset::SetConstruction(CTplPoint* reference, const CTplFormula& fx, const CTplFormula& fy) {
    m_pReference = reference;
    m_fx = fx;
    m_fy = fy;
    // Positions are computed at once here, whereas SetFormulas only marks them dirty and leaves
    // the work to the next request.
    RecomputeAll();
}

void CTplPointOffset::GetConstruction(CTplPoint*& reference, CTplFormula& fx, CTplFormula& fy) const {
    reference = m_pReference;
    fx = m_fx;
    fy = m_fy;
}

void CTplPointOffset::SetFormulas(const CTplFormula& fx, const CTplFormula& fy) {
    m_fx = fx;
    m_fy = fy;
    MarkDirty(-1);
}

void CTplPointOffset::GetFormulas(CTplFormula& fx, CTplFormula& fy) const {
    fx = m_fx;
    fy = m_fy;
}

void CTplPointOffset::SetXLabel(const CTplLabel& label) {
    m_labelX.CopyFrom(label);
    // Set after the copy, so that the label belongs to this point whatever owner the copy brought
    // along.
    m_labelX.SetOwner(this);
}

void CTplPointOffset::SetYLabel(const CTplLabel& label) {
    m_labelY.CopyFrom(label);
    m_labelY.SetOwner(this);
}

int CTplPointOffset::GetReferences(std::vector<CTplElement*>& out) const { return ListReferences(out, {m_pReference}); }
int CTplPointOffset::RefersTo(const CTplElement* e) const { return AnyReferenceIs(e, {m_pReference}); }

void CTplPointOffset::ReplaceReference(CTplElement* oldElement, CTplElement* newElement) {
    // Nothing is marked dirty here; the style is told of the change, and only if the reference was
    // really exchanged.
    if (ReplaceTyped(m_pReference, oldElement, newElement) && GetStyle()) GetStyle()->PropagateChange(this, 1);
}

void CTplPointOffset::ReplaceDimension(CTplDimension* oldDimension, CTplDimension* newDimension) {
    // Both results are fetched before the test, because || would skip the second formula once the
    // first had changed.
    const int x = m_fx.ReplaceDimension(oldDimension, newDimension);
    const int y = m_fy.ReplaceDimension(oldDimension, newDimension);
    if (x || y) MarkDirty(-1);
}

void CTplPointOffset::ReplaceMeasure(CTplMeasure* oldMeasure, CTplMeasure* newMeasure) {
    const int x = m_fx.ReplaceMeasure(oldMeasure, newMeasure);
    const int y = m_fy.ReplaceMeasure(oldMeasure, newMeasure);
    if (x || y) MarkDirty(-1);
}

// The formulas and labels hold a style of their own, so each must be moved along with the point.
void CTplPointOffset::SetStyle(CTplStyle* style) {
    CTplPoint::SetStyle(style);
    m_fx.SetStyle(style);
    m_fy.SetStyle(style);
    m_labelX.SetStyle(style);
    m_labelY.SetStyle(style);
}

// Freezes only the formulas that use the measure and returns 1 if there was one. Unlike
// MeasureChanged it does not mark the point dirty. The propagate value is handed on unchanged, and
// 0 keeps the style from being told.
int CTplPointOffset::FreezeMeasure(CTplMeasure* m, int propagate) {
    if (!m_fx.UsesMeasure(m) && !m_fy.UsesMeasure(m)) return 0;
    if (m_fx.UsesMeasure(m)) m_fx.Freeze();
    if (m_fy.UsesMeasure(m)) m_fy.Freeze();
    if (propagate && GetStyle()) GetStyle()->PropagateChange(this, propagate);
    return 1;
}

int CTplPointOffset::MeasureChanged(CTplMeasure* m, int propagate) {
    if (!m_fx.UsesMeasure(m) && !m_fy.UsesMeasure(m)) return 0;
    MarkDirty(-1);
    if (propagate && GetStyle()) GetStyle()->PropagateChange(this, propagate);
    return 1;
}

// The counterpart of FreezeMeasure for dimensions, with the same results and the same handling of
// propagate.
int CTplPointOffset::FreezeDimension(CTplDimension* d, int propagate) {
    if (!m_fx.UsesDimension(d) && !m_fy.UsesDimension(d)) return 0;
    if (m_fx.UsesDimension(d)) m_fx.Freeze();
    if (m_fy.UsesDimension(d)) m_fy.Freeze();
    if (propagate && GetStyle()) GetStyle()->PropagateChange(this, propagate);
    return 1;
}

int CTplPointOffset::DimensionChanged(CTplDimension* d, int propagate) {
    if (!m_fx.UsesDimension(d) && !m_fy.UsesDimension(d)) return 0;
    MarkDirty(-1);
    if (propagate && GetStyle()) GetStyle()->PropagateChange(this, propagate);
    return 1;
}

CTplElement* CTplPointOffset::Clone() const {
    // The copy stays in the same style, so it can share the reference pointer. The labels are not
    // copied and start as the constructor sets them.
    auto* copy = new CTplPointOffset(GetStyle(), GetColor(), m_pReference, m_fx, m_fy);
    copy->SetVisible(IsVisible());
    return copy;
}

CRect CTplPointOffset::GetLabelBounds() {
    CRect bounds;
    bounds.UnionRect(m_labelX.GetBounds(), m_labelY.GetBounds());
    return bounds;
}

void CTplPointOffset::ShowLabels(int show) {
    int shown = 0;
    // A label spans the gap between the reference and this point, so it shows only while both are
    // displayed.
    if (show && m_pReference && GetStyle())
        shown = GetStyle()->IsPointDisplayed(this) && GetStyle()->IsPointDisplayed(m_pReference) ? 1 : 0;
    m_labelX.SetShown(shown);
    m_labelY.SetShown(shown);
}

// Labels are told apart by address: the caller must pass this point's own label, as a copy of it
// matches neither and changes nothing.
void CTplPointOffset::SetLabelFormula(const CTplLabel* label, CTplFormula formula) {
    if (label == &m_labelX) m_fx = formula;
    if (label == &m_labelY) m_fy = formula;
}

// Any label other than the X one is answered with the y formula.
CTplFormula CTplPointOffset::GetLabelFormula(const CTplLabel* label) const { return label == &m_labelX ? m_fx : m_fy; }

int CTplPointOffset::HitTestAtBase(int x, int y, double tolerance, double* distance) {
    return GetStyle() ? HitTest(x, y, tolerance, GetStyle()->GetBaseSizeIndex(), nullptr, distance) : 0;
}

void CTplPointOffset::OnBaseChanged() {
    // GetLabelLine works from base-size positions, so what the labels hold is out of date once the
    // base changes.
    m_labelX.MarkDirty();
    m_labelY.MarkDirty();
}

void CTplPointOffset::GetLabelLine(const CTplLabel* label, std::string& text, CPoint& from, CPoint& to) {
    // Without a reference or a style the caller's text and ends stay as they were.
    if (!m_pReference || !GetStyle()) return;
    const int base = GetStyle()->GetBaseSizeIndex();
    CPoint reference;
    CPoint own;
    m_pReference->GetPosition(base, reference);
    GetPosition(base, own);
    const bool x = label == &m_labelX;
    // Each line runs along one axis and ends at this point. With the reference at (10, 20) and the
    // point at (50, 80), X starts at (10, 80) and Y at (50, 20).
    from = x ? CPoint(reference.x, own.y) : CPoint(own.x, reference.y);
    to = own;
    text = (x ? m_fx : m_fy).GetText(g_TplSettings.lengthUnit, g_TplSettings.lengthPrecision);
}

// Needs a style; the index is the one left by Load or CopyFrom.
void CTplPointOffset::LinkReferences() { m_pReference = GetStyle()->GetPointAt(m_nIdxReference); }

int CTplPointOffset::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxReference;
    if (GetStyle()->GetVersion() <= 100) {
        int dx = 0;
        int dy = 0;
        ar >> dx >> dy;
        // The y offset was stored pointing up; the formula and its evaluation
        // each turn it round.
        m_fx.SetAll(GetStyle(), {}, dx, 1.0, 1.0, 0);
        // A stored 30 enters the formula as -30, and the negation in ConstructPosition makes it
        // +30 again. The 64-bit step keeps the lowest int from overflowing when its sign is
        // turned.
        m_fy.SetAll(GetStyle(), {}, TplClampSum(-static_cast<std::int64_t>(dy)), 1.0, 1.0, 0);
        // Records this old hold no labels, so those keep their state from the constructor.
        return 1;
    }
    m_fx.Reset(GetStyle());
    m_fy.Reset(GetStyle());
    m_fx.Load(ar);
    m_fy.Load(ar);
    m_labelX.Load(ar);
    m_labelY.Load(ar);
    return 1;
}

// Writes formulas and labels whatever the version of the style, and Load expects them only above
// version 100.
int CTplPointOffset::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pReference);
    m_fx.Store(ar);
    m_fy.Store(ar);
    m_labelX.Store(ar);
    m_labelY.Store(ar);
    return 1;
}

void CTplPointOffset::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointOffset*>(source);
    if (!from) return;
    CopyPointHead(*from);
    // The index is looked up in the source's own style, since its pointer means nothing in this
    // one. LinkReferences must follow to find the matching point here.
    m_nIdxReference = from->IndexOf(from->m_pReference);
    // Passing the style binds the copied formula to this style rather than to the source's.
    m_fx.CopyFrom(from->m_fx, GetStyle());
    m_fy.CopyFrom(from->m_fy, GetStyle());
    m_labelX.Assign(from->m_labelX);
    m_labelY.Assign(from->m_labelY);
    MarkDirty(-1);
}

void CTplPointOffset::MarkReferencesUsed() { MarkUsed({m_pReference}); }
void CTplPointOffset::RegisterWithReferences() { RegisterWith(this, {m_pReference}); }

void CTplPointOffset::RegisterWithDimensions() {
    // Registers once per term, so a dimension used in two terms is told twice.
    for (const CTplFormula* f : {&m_fx, &m_fy})
        for (const CTplFormulaTerm& t : f->Terms())
            if (t.m_pDimension) t.m_pDimension->AddUser(this);
}

int CTplPointOffset::DirectlyDependsOn(const CTplElement* e) const {
    // Wider than RefersTo: elements reached through the formulas count too.
    return RefersTo(e) || m_fx.DependsOnElement(e) || m_fy.DependsOnElement(e) ? 1 : 0;
}

int CTplPointOffset::ConstructPosition(int size, int& x, int& y) {
    const int dx = m_fx.Evaluate(size);
    // Formula y points up and model y points down. Negating in 64 bits matters for -2147483648,
    // whose opposite does not fit an int and is clamped.
    const int dy = TplClampSum(-static_cast<std::int64_t>(m_fy.Evaluate(size)));
    // Without a reference the offset counts from the origin.
    if (!m_pReference) {
        x = dx;
        y = dy;
        return 1;
    }
    // The reference's own frame: its cache and guard apply, not the bound of GetPosition.
    const int result = m_pReference->ComputePosition(size, x, y);
    // x and y hold the reference's position at this stage. With the reference at (100, 200), fx 30
    // and fy 50, the point lands at (130, 150).
    x = TplClampSum(static_cast<std::int64_t>(x) + dx);
    y = TplClampSum(static_cast<std::int64_t>(y) + dy);
    return result;
}

// ---- Sub-kind 9 ---------------------------------------------------------

CTplPointLineLine::CTplPointLineLine(CTplStyle* style, WORD color, CTplLine* first, CTplLine* second)
    : CTplPoint(9, style, color) {
    // Computes the positions during construction, as the offset point's constructor does.
    SetLines(first, second);
}

void CTplPointLineLine::SetLines(CTplLine* first, CTplLine* second) {
    m_pLine1 = first;
    m_pLine2 = second;
    RecomputeAll();
}

void CTplPointLineLine::GetLines(CTplLine*& first, CTplLine*& second) const {
    first = m_pLine1;
    second = m_pLine2;
}

int CTplPointLineLine::GetReferences(std::vector<CTplElement*>& out) const {
    return ListReferences(out, {m_pLine1, m_pLine2});
}

int CTplPointLineLine::RefersTo(const CTplElement* e) const { return AnyReferenceIs(e, {m_pLine1, m_pLine2}); }

void CTplPointLineLine::ReplaceReference(CTplElement* oldElement, CTplElement* newElement) {
    // Both references are exchanged before the test, so a line used twice is replaced in both
    // places and the style is told once.
    const int first = ReplaceTyped(m_pLine1, oldElement, newElement);
    const int second = ReplaceTyped(m_pLine2, oldElement, newElement);
    if ((first || second) && GetStyle()) GetStyle()->PropagateChange(this, 1);
}

CTplElement* CTplPointLineLine::Clone() const {
    auto* copy = new CTplPointLineLine(GetStyle(), GetColor(), m_pLine1, m_pLine2);
    copy->SetVisible(IsVisible());
    return copy;
}

void CTplPointLineLine::LinkReferences() {
    m_pLine1 = GetStyle()->GetLineAt(m_nIdxLine1);
    m_pLine2 = GetStyle()->GetLineAt(m_nIdxLine2);
}

int CTplPointLineLine::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    ar >> m_nIdxLine1 >> m_nIdxLine2;
    return 1;
}

int CTplPointLineLine::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    ar << IndexOf(m_pLine1) << IndexOf(m_pLine2);
    return 1;
}

void CTplPointLineLine::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointLineLine*>(source);
    if (!from) return;
    CopyPointHead(*from);
    m_nIdxLine1 = from->IndexOf(from->m_pLine1);
    // As with the offset point, these are indices in the source's style; the line pointers change
    // only in LinkReferences.
    m_nIdxLine2 = from->IndexOf(from->m_pLine2);
    MarkDirty(-1);
}

void CTplPointLineLine::MarkReferencesUsed() { MarkUsed({m_pLine1, m_pLine2}); }
void CTplPointLineLine::RegisterWithReferences() { RegisterWith(this, {m_pLine1, m_pLine2}); }

// The point lies on both of its lines by construction, so no geometry is needed.
int CTplPointLineLine::IsOnLine(const CTplElement* line) const { return AnyReferenceIs(line, {m_pLine1, m_pLine2}); }

int CTplPointLineLine::IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) {
    if (!GetStyle()) return 0;
    int px = 0;
    int py = 0;
    ComputePosition(GetStyle()->GetBaseSizeIndex(), px, py);
    // The order counts: the same two lines given the other way round return 0. The position is
    // compared exactly, at the base size.
    return px == x && py == y && m_pLine1 == a && m_pLine2 == b ? 1 : 0;
}

int CTplPointLineLine::IsShown() const {
    // A hidden point still counts as shown while both of its lines are visible.
    return IsVisible() || (m_pLine1 && m_pLine2 && m_pLine1->IsVisible() && m_pLine2->IsVisible()) ? 1 : 0;
}

int CTplPointLineLine::ConstructPosition(int size, int& x, int& y) {
    if (!m_pLine1 || !m_pLine2) {
        // With a line missing, the point stays at its last cached place and reports failure.
        const CPoint cached = GetStoredPosition(size);
        x = cached.x;
        y = cached.y;
        return 0;
    }
    const auto crossing = [this](int at, CPoint& out) {
        CPoint a1, b1, a2, b2;
        // A line without end positions in the size counts as no crossing, just like a result code
        // outside the four accepted below.
        if (!m_pLine1->GetEndPositions(at, a1, b1) || !m_pLine2->GetEndPositions(at, a2, b2)) return false;
        const int code = IntersectSegmentsPt(a1, b1, a2, b2, out);
        return code == 1 || code == 2 || code == 4 || code == 5;
    };
    CPoint p;
    if (crossing(size, p)) {
        x = p.x;
        y = p.y;
        return 1;
    }
    const int base = GetStyle()->GetBaseSizeIndex();
    // When the lines do not cross in this size, the base-size crossing lends its place, but the
    // result stays 0. At the base itself the test has just failed and is not repeated. If both
    // fail, x and y keep what the caller passed in.
    if (size != base && crossing(base, p)) {
        x = p.x;
        y = p.y;
    }
    return 0;
}

// ---- Sub-kind 20 --------------------------------------------------------

CTplPointRelative::CTplPointRelative(CTplStyle* style, WORD color, int x, int y, int mode, CTplPoint* first,
                                     CTplPoint* second)
    : CTplPoint(20, style, color), m_ptDrafted(x, y), m_nMode(mode), m_pFirst(first), m_pSecond(second) {}

void CTplPointRelative::SetDraftedPosition(int x, int y) {
    m_ptDrafted = {x, y};
    MarkDirty(-1);
}

void CTplPointRelative::SetConstruction(int x, int y, int mode, CTplPoint* first, CTplPoint* second) {
    m_ptDrafted = {x, y};
    m_nMode = mode;
    m_pFirst = first;
    m_pSecond = second;
    // Nothing is computed here, unlike in the offset point's SetConstruction; the next request for
    // a size does it.
    MarkDirty(-1);
}

void CTplPointRelative::GetConstruction(CPoint& drafted, int& mode, CTplPoint*& first, CTplPoint*& second) const {
    drafted = m_ptDrafted;
    mode = m_nMode;
    first = m_pFirst;
    second = m_pSecond;
}

int CTplPointRelative::GetReferences(std::vector<CTplElement*>& out) const {
    return ListReferences(out, {m_pFirst, m_pSecond});
}

int CTplPointRelative::RefersTo(const CTplElement* e) const { return AnyReferenceIs(e, {m_pFirst, m_pSecond}); }

void CTplPointRelative::ReplaceReference(CTplElement* oldElement, CTplElement* newElement) {
    const int first = ReplaceTyped(m_pFirst, oldElement, newElement);
    const int second = ReplaceTyped(m_pSecond, oldElement, newElement);
    if ((first || second) && GetStyle()) GetStyle()->PropagateChange(this, 1);
}

CTplElement* CTplPointRelative::Clone() const {
    auto* copy = new CTplPointRelative(GetStyle(), GetColor(), m_ptDrafted.x, m_ptDrafted.y, m_nMode, m_pFirst, m_pSecond);
    copy->SetVisible(IsVisible());
    return copy;
}

void CTplPointRelative::LinkReferences() {
    m_pFirst = GetStyle()->GetPointAt(m_nIdxFirst);
    m_pSecond = GetStyle()->GetPointAt(m_nIdxSecond);
}

int CTplPointRelative::Load(CArchive& ar) {
    CTplPoint::Load(ar);
    LoadDraftedAndSizes(ar, m_ptDrafted);
    // In older files the mode and both indices keep the values they had before loading.
    if (GetStyle()->GetVersion() > 122) ar >> m_nMode >> m_nIdxFirst >> m_nIdxSecond;
    return 1;
}

int CTplPointRelative::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    StoreDraftedAndSizes(ar, m_ptDrafted);
    // Written for every version, while Load reads these three only above version 122.
    ar << m_nMode << IndexOf(m_pFirst) << IndexOf(m_pSecond);
    return 1;
}

void CTplPointRelative::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointRelative*>(source);
    if (!from) return;
    CopyPointHead(*from);
    m_ptDrafted = from->m_ptDrafted;
    // Copied before all sizes are marked dirty; the slots survive that and go on supplying the
    // sizes that are not constructed.
    CopyStoredPositions(*from);
    m_nMode = from->m_nMode;
    m_nIdxFirst = from->IndexOf(from->m_pFirst);
    m_nIdxSecond = from->IndexOf(from->m_pSecond);
    MarkDirty(-1);
}

void CTplPointRelative::MarkReferencesUsed() { MarkUsed({m_pFirst, m_pSecond}); }
void CTplPointRelative::RegisterWithReferences() { RegisterWith(this, {m_pFirst, m_pSecond}); }

// Describes the drafted point by its foot on the base-size line through the two references, then
// rebuilds it on the line of the wanted size. Say the references lie at (0, 0) and (100, 0) with
// the point at (50, 20): t is 0.5 and k is 0.2. If the second moves to (200, 0), the foot is (100,
// 0). Mode 2 scales the distance to 40; other modes except 0 keep the offset (0, 20) and give
// (100, 20).
int CTplPointRelative::ConstructPosition(int size, int& x, int& y) {
    x = m_ptDrafted.x;
    y = m_ptDrafted.y;
    const int base = GetStyle()->GetBaseSizeIndex();
    // The base size is the drafted position by definition; mode 0 or a missing reference keeps
    // that position in the other sizes too.
    if (size == base || m_nMode == 0 || !m_pFirst || !m_pSecond) return 1;
    CPoint a0, b0;
    m_pFirst->GetPosition(base, a0);
    m_pSecond->GetPosition(base, b0);
    // Coinciding references give no direction, and l0 would be 0 in the division for k.
    if (a0 == b0) return 1;
    // The side is taken at the base size, where the drafted point and both references belong
    // together.
    const int side = IsOnClockwiseSide(m_ptDrafted.x, m_ptDrafted.y, a0.x, a0.y, b0.x, b0.y);
    CPoint f0;
    FootOnLine2P(m_ptDrafted, a0, b0, f0);
    double l0 = 0.0;
    double h0 = 0.0;
    PointDistanceEx(a0, b0, l0);
    PointDistanceEx(m_ptDrafted, f0, h0);
    const double k = h0 / l0;
    const double v0x = static_cast<double>(m_ptDrafted.x) - f0.x;
    const double v0y = static_cast<double>(m_ptDrafted.y) - f0.y;
    const double t = SegmentParameter(f0, a0, b0);
    CPoint a, b;
    m_pFirst->GetPosition(size, a);
    m_pSecond->GetPosition(size, b);
    // No line to rebuild on in this size, so the drafted position already in x and y stands.
    if (a == b) return 1;
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    // The step from the first reference is rounded before it is added, and the sum is formed in 64
    // bits so that far points are clamped, not wrapped.
    const CPoint foot(TplClampSum(static_cast<std::int64_t>(a.x) + RoundClamp(dx * t)),
                      TplClampSum(static_cast<std::int64_t>(a.y) + RoundClamp(dy * t)));
    double ox = v0x;
    double oy = v0y;
    // The new line's vector times k has the scaled distance as its length. A quarter turn sets it
    // square to the line, and side picks the direction of the turn, so the offset turns with the
    // line instead of keeping its base direction.
    if (m_nMode == 2) RotatePointD(dx * k, dy * k, 0.0, 0.0, side == 1 ? -1.0 : 1.0, 0.0, ox, oy);
    x = TplClampSum(static_cast<std::int64_t>(foot.x) + RoundClamp(ox));
    y = TplClampSum(static_cast<std::int64_t>(foot.y) + RoundClamp(oy));
    return 1;
}

// The label functions from here on each list both labels for a shared helper. A further label
// would have to join every one of these lists, and GetLabelBounds and ShowLabels as well.
int CTplPointOffset::HitTestLabel(int x, int y, CTplLabel** label) {
    return HitLabelsText({&m_labelX, &m_labelY}, x, y, label);
}

int CTplPointOffset::HitTestLabelNear(int x, int y, double tolerance, CTplLabel** label, double* distance) {
    return HitLabelsNear({&m_labelX, &m_labelY}, x, y, tolerance, label, distance);
}

void CTplPointOffset::DrawLabels(CDC* dc, const CViewTransform& view) { DrawLabelsOf({&m_labelX, &m_labelY}, dc, view); }

// No size is passed, as the labels describe the base size whichever size is plotted.
void CTplPointOffset::PlotLabels(CPlotJob* job, const CViewTransform& view) {
    PlotLabelsOf({&m_labelX, &m_labelY}, job, view);
}
