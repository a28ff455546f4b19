/*
 * Holds the common body of points worked out from other elements: typed reference slots, formulas
 * and labels, all sized by the constructor, while the derived kinds supply the record and the
 * computation. A slot carries a pointer for work and an index for files. Load and CopyFrom fill
 * only the index, so LinkReferences has to run afterwards to turn it into the pointer. Edits store
 * the new definition, then recompute the point, spread the change through the style, or both.
 * Loading and storing run the same Record over a COldRecordWalk, which keeps the field order
 * identical in both directions.
 */
#include "legacy/entities/OldBuiltPoint.h"

#include "legacy/entities/OldCrossingPoints.h"
#include "legacy/entities/OldStoredPoints.h"
#include "legacy/style/OldDimension.h"
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "platform/Archive.h"

COldPointBuilt::COldPointBuilt(COldStyle* style, WORD color, int subKind, std::initializer_list<int> refKinds,
                               int formulas, std::initializer_list<int> labelKinds)
    : COldPoint(style, color, subKind) {
    // A slot starts empty, with index -1, and keeps its kind for good; the setters and
    // LinkReferences compare elements against it.
    for (int kind : refKinds) m_aRefs.push_back({nullptr, -1, kind});
    m_aFormulas.assign(static_cast<std::size_t>(formulas), COldFormula(style));
    // Sized once: the labels keep this point as their owner.
    m_aLabels.resize(labelKinds.size());
    std::size_t i = 0;
    for (int kind : labelKinds) {
        COldLabel& l = m_aLabels[i++];
        switch (kind) {
        case COldLabel::kLength: l.InitLength(style, this); break;
        case COldLabel::kLeader: l.InitLeader(style, this); break;
        case COldLabel::kAngle: l.InitAngle(style, this); break;
        case COldLabel::kRatio: l.InitRatio(style, this); break;
        default: l.InitCurveLength(style, this); break;
        }
    }
}

// Without a style the base size falls back to index 0, so the label code can still ask for
// positions.
int COldPointBuilt::BaseSize() const { return GetStyle() ? GetStyle()->GetBaseSizeIndex() : 0; }

// A null point counts as a failed position: the answer is 0 and out stays as the caller left it.
int OldPositionOf(const COldPoint* p, int size, CPoint& out) { return p ? p->GetPosition(size, out) : 0; }

// An element of the wrong kind leaves the slot as it was, while null empties it. The point is
// recomputed, but the change is not spread to dependants as SetDefinition does.
void COldPointBuilt::SetReference(int i, COldElement* e) {
    SRef& r = m_aRefs[static_cast<std::size_t>(i)];
    if (e && e->GetKind() != r.kind) return;
    r.element = e;
    Recompute();
}

void COldPointBuilt::SetFormula(int i, const COldFormula& f) {
    Formula(i) = f;
    DefinitionChanged();
}

// With a style the change goes through it, so that elements depending on this point hear of it; a
// point without one can only mark itself dirty.
void COldPointBuilt::DefinitionChanged() {
    if (COldStyle* s = GetStyle()) s->PropagateChange(this, 1);
    else MarkDirty(-1);
}

// Replaces every slot. Elements beyond the slots are ignored, and a slot with no element or one of
// the wrong kind is emptied, not kept: two elements given to a point of three slots leave the
// third null.
void COldPointBuilt::SetDefinition(const std::vector<COldElement*>& refs) {
    for (std::size_t i = 0; i < m_aRefs.size(); ++i) {
        SRef& r = m_aRefs[i];
        COldElement* e = i < refs.size() ? refs[i] : nullptr;
        r.element = e && e->GetKind() == r.kind ? e : nullptr;
    }
    Recompute();
    DefinitionChanged();
}

// Empty slots come out as null, so places in the list match slot numbers and the result can be
// handed back to SetDefinition.
std::vector<COldElement*> COldPointBuilt::GetDefinition() const {
    std::vector<COldElement*> out;
    for (const SRef& r : m_aRefs) out.push_back(r.element);
    return out;
}

void COldPointBuilt::SetLabelCopy(int i, const COldLabel& label) {
    GetLabel(i).Assign(label);
    GetLabel(i).ResetLayout();
}

// Unlike SetDefinition, slots past the end of the list keep what they hold, and nothing is spread
// to dependants.
void COldPointBuilt::Define(std::initializer_list<COldElement*> refs) {
    std::size_t i = 0;
    for (COldElement* e : refs) {
        if (i >= m_aRefs.size()) break;
        SRef& r = m_aRefs[i++];
        r.element = e && e->GetKind() == r.kind ? e : nullptr;
    }
    Recompute();
}

int COldPointBuilt::HasRefs(std::initializer_list<int> which) const {
    for (int i : which)
        if (!GetReference(i)) return 0;
    return 1;
}

int COldPointBuilt::HasAllRefs() const {
    for (const SRef& r : m_aRefs)
        if (!r.element) return 0;
    return 1;
}

// Only the index is read, because the element it names may come later in the file; the slot's
// pointer is unchanged until LinkReferences.
void COldPointBuilt::ReadRef(CArchive& ar, int i) { ar >> m_aRefs[static_cast<std::size_t>(i)].index; }

void COldPointBuilt::WriteRef(CArchive& ar, int i) const { ar << OldIndexOf(GetStyle(), GetReference(i)); }

void COldPointBuilt::ReadFormula(CArchive& ar, int i) {
    COldFormula& f = Formula(i);
    // The formula is emptied and tied to the current style first, so nothing of its former content
    // mixes with the record.
    f.Reset(GetStyle());
    f.Load(ar);
}

void COldRecordWalk::Int(int& v) {
    if (m_bLoading) m_ar >> v;
    else m_ar << v;
}

void COldRecordWalk::Double(double& v) {
    if (m_bLoading) m_ar >> v;
    else m_ar << v;
}

void COldRecordWalk::Ref(COldPointBuilt& p, int i) {
    if (m_bLoading) p.ReadRef(m_ar, i);
    else p.WriteRef(m_ar, i);
}

void COldRecordWalk::Formula(COldPointBuilt& p, int i) {
    if (m_bLoading) p.ReadFormula(m_ar, i);
    else p.GetFormula(i).Store(m_ar);
}

void COldRecordWalk::Label(COldPointBuilt& p, int i) {
    if (m_bLoading) p.GetLabel(i).Load(m_ar);
    else p.GetLabel(i).Store(m_ar);
}

// The head must be read before the walk, since Record continues at the archive position where the
// head ends. A point without a style reads its record as version 0.
int COldPointBuilt::Load(CArchive& ar) {
    LoadOldPointHead(*this, ar);
    COldRecordWalk walk(ar, 1, GetStyle() ? GetStyle()->GetVersion() : 0);
    Record(walk);
    return 1;
}

int COldPointBuilt::Store(CArchive& ar) const {
    // These four values are the head; their order is part of the file format and must stay in step
    // with the loading side.
    ar << static_cast<int>(kPoint) << GetSubKind() << IsVisible() << GetColor();
    COldRecordWalk walk(ar, 0, GetStyle() ? GetStyle()->GetVersion() : 0);
    // Writing reads nothing into the point: the walk only takes its fields.
    const_cast<COldPointBuilt*>(this)->Record(walk);
    return 1;
}

// The list is cleared first and skips empty slots, so its places need not match slot numbers. An
// element held by two slots is listed twice.
int COldPointBuilt::GetReferences(COldElementList& out) const {
    out.RemoveAll();
    for (const SRef& r : m_aRefs)
        if (r.element) out.AddTail(r.element);
    return 1;
}

int COldPointBuilt::RefersTo(const COldElement* e) const {
    if (!e) return 0;
    for (const SRef& r : m_aRefs)
        if (r.element == e) return 1;
    return 0;
}

void COldPointBuilt::ReplaceReference(COldElement* oldElement, COldElement* newElement) {
    int changed = 0;
    for (SRef& r : m_aRefs)
        if (r.element == oldElement) r.element = newElement, changed = 1;
    // One notice after the loop covers all replaced slots; when no slot held the old element,
    // dependants are left alone.
    if (changed && GetStyle()) GetStyle()->PropagateChange(this, 1);
}

void COldPointBuilt::ReplaceDimension(int oldIndex, int newIndex) {
    const COldStyle* s = GetStyle();
    if (!s) return;
    // The indices are turned into dimensions of the present style, so both must be in place there
    // when this is called.
    for (COldFormula& f : m_aFormulas)
        if (f.ReplaceDimension(s->GetDimensionAt(oldIndex), s->GetDimensionAt(newIndex))) FormulasChanged();
}

void COldPointBuilt::ReplaceMeasure(int oldIndex, int newIndex) {
    const COldStyle* s = GetStyle();
    if (!s) return;
    for (COldFormula& f : m_aFormulas)
        if (f.ReplaceMeasure(s->GetMeasureAt(oldIndex), s->GetMeasureAt(newIndex))) FormulasChanged();
}

void COldPointBuilt::SetStyle(COldStyle* style) {
    COldPoint::SetStyle(style);
    // Formulas and labels hold the style themselves and have to move along with the point.
    for (COldFormula& f : m_aFormulas) f.SetStyle(style);
    for (COldLabel& l : m_aLabels) l.SetStyle(style);
}

namespace {
// The two overloads let FreezeOrChange serve measurement rows and dimensions with one body.
int UsesRow(const COldFormula& f, const COldMeasure* m) { return f.UsesMeasure(m); }
int UsesRow(const COldFormula& f, const COldDimension* d) { return f.UsesDimension(d); }
}  // namespace

// Formulas that use a measurement row or dimension: frozen, or the point
// made dirty; then the change spreads when asked to.
template <class Row>
int COldPointBuilt::FreezeOrChange(const Row* row, int freeze, int propagate) {
    // The callers pass null when there is no style, which counts as not used.
    if (!row) return 0;
    int used = 0;
    for (COldFormula& f : m_aFormulas) {
        if (!UsesRow(f, row)) continue;
        used = 1;
        if (freeze) f.Freeze();
    }
    if (!used) return 0;
    if (!freeze) MarkDirty(-1);
    // A propagate of 0 leaves the spreading to the caller; another value is handed on to the
    // style. The answer 1 only says that some formula uses the row.
    if (propagate && GetStyle()) GetStyle()->PropagateChange(this, propagate);
    return 1;
}

int COldPointBuilt::FreezeMeasure(int index, int propagate) {
    return FreezeOrChange(GetStyle() ? GetStyle()->GetMeasureAt(index) : nullptr, 1, propagate);
}

int COldPointBuilt::MeasureChanged(int index, int propagate) {
    return FreezeOrChange(GetStyle() ? GetStyle()->GetMeasureAt(index) : nullptr, 0, propagate);
}

int COldPointBuilt::FreezeDimension(int index, int propagate) {
    return FreezeOrChange(GetStyle() ? GetStyle()->GetDimensionAt(index) : nullptr, 1, propagate);
}

int COldPointBuilt::DimensionChanged(int index, int propagate) {
    return FreezeOrChange(GetStyle() ? GetStyle()->GetDimensionAt(index) : nullptr, 0, propagate);
}

COldElement* COldPointBuilt::Clone() const {
    // The cast relies on NewOldElement giving a built point with the same slots, formulas and
    // labels for this sub kind.
    auto* c = static_cast<COldPointBuilt*>(NewOldElement(GetStyle(), kPoint, GetSubKind()));
    if (!c) return nullptr;
    c->SetColor(GetColor());
    // The clone lives in the same style, so pointers can be copied directly, where CopyFrom has to
    // go through indices.
    for (std::size_t i = 0; i < m_aRefs.size(); ++i) c->m_aRefs[i].element = m_aRefs[i].element;
    c->m_aFormulas = m_aFormulas;
    // The offset point's clone keeps its constructed labels.
    if (GetSubKind() != 2)
        for (std::size_t i = 0; i < m_aLabels.size(); ++i) c->m_aLabels[i].Assign(m_aLabels[i]);
    c->CopyValues(*this);
    // Recomputing waits until references, formulas and the kind's own values are all in place, as
    // the position may rest on any of them.
    c->Recompute();
    c->SetVisible(IsVisible());
    return c;
}

CRect COldPointBuilt::GetLabelBounds() const {
    CRect r;
    for (const COldLabel& l : m_aLabels)
        if (l.IsShown()) r.UnionRect(r, l.GetBounds());
    return r;
}

// The labels are shown or hidden together: the point and the reference named by LabelReference
// must both be shown, and the kind must agree. A LabelReference outside the slots, such as -1,
// hides them.
void COldPointBuilt::UpdateLabels(int show) {
    const COldStyle* s = GetStyle();
    const int ref = LabelReference();
    const int shown = show && s && ref >= 0 && ref < GetReferenceCount() && s->IsPointShown(this) &&
                      s->IsPointShown(GetReference(ref)) && LabelsMayShow();
    for (COldLabel& l : m_aLabels) l.SetShown(shown ? 1 : 0);
}

// The first label answers for the rest, since UpdateLabels gives them one common state.
int COldPointBuilt::IsLabelShown() const { return m_aLabels.empty() ? 0 : m_aLabels.front().IsShown(); }

void COldPointBuilt::OnChanged() {
    for (COldLabel& l : m_aLabels) l.ResetLayout();
}

void COldPointBuilt::LinkReferences() {
    for (SRef& r : m_aRefs) {
        // The elements must already stand in the style. An index that leads to none, or to one of
        // another kind, leaves the slot empty.
        COldElement* e = OldElementAt(GetStyle(), r.index);
        r.element = e && e->GetKind() == r.kind ? e : nullptr;
    }
}

void COldPointBuilt::CopyFrom(const COldElement* other) {
    if (!other || other->GetKind() != kPoint || other->GetSubKind() != GetSubKind()) return;
    auto* p = static_cast<const COldPointBuilt*>(other);
    SetVisible(p->IsVisible());
    SetColor(p->GetColor());
    // The index is taken in the other point's style but looked up in this one's by LinkReferences,
    // so the elements must have the same order in both styles.
    for (std::size_t i = 0; i < m_aRefs.size(); ++i) m_aRefs[i].index = OldIndexOf(p->GetStyle(), p->m_aRefs[i].element);
    for (std::size_t i = 0; i < m_aFormulas.size(); ++i) m_aFormulas[i].CopyFrom(p->m_aFormulas[i], GetStyle());
    for (std::size_t i = 0; i < m_aLabels.size(); ++i) m_aLabels[i].Assign(p->m_aLabels[i]);
    CopyValues(*p);
}

void COldPointBuilt::MarkReferencedUsed() {
    for (SRef& r : m_aRefs)
        if (r.element) r.element->SetUsed(1);
}

void COldPointBuilt::RegisterAsDependant() {
    for (SRef& r : m_aRefs)
        if (r.element) r.element->AddDependant(this);
}

// Complements RegisterAsDependant, which covers only the slots: a dimension used in a formula must
// also know this point. Terms without a dimension are passed over.
void COldPointBuilt::RegisterFormulaUse() {
    for (const COldFormula& f : m_aFormulas)
        for (const COldFormulaTerm& t : f.Terms())
            if (t.m_pDimension) t.m_pDimension->AddDependant(this);
}

// Labels and formulas share their numbering here; a label number without a formula is ignored, and
// GetLabelFormula answers it with a new formula of the style.
void COldPointBuilt::SetLabelFormula(int label, const COldFormula& formula) {
    if (label >= 0 && label < GetFormulaCount()) SetFormula(label, formula);
}

COldFormula COldPointBuilt::GetLabelFormula(int label) const {
    if (label >= 0 && label < GetFormulaCount()) return GetFormula(label);
    return COldFormula(GetStyle());
}

int COldPointBuilt::UsesInFormulas(const COldElement* e) const {
    for (const COldFormula& f : m_aFormulas)
        if (f.DependsOnElement(e)) return 1;
    return 0;
}

int COldPointBuilt::HitLabel(int x, int y, int* label) {
    for (std::size_t i = 0; i < m_aLabels.size(); ++i)
        if (m_aLabels[i].HitTest(x, y)) {
            if (label) *label = static_cast<int>(i);
            return 1;
        }
    return 0;
}

// The first label in slot order within the tolerance wins, even if a later one is nearer.
int COldPointBuilt::HitLabelNear(int x, int y, double tolerance, int* label, double* distance) {
    for (std::size_t i = 0; i < m_aLabels.size(); ++i)
        if (m_aLabels[i].HitTestNear(x, y, tolerance, distance)) {
            if (label) *label = static_cast<int>(i);
            return 1;
        }
    return 0;
}

int COldPointBuilt::HitTestAtBase(int x, int y, double tolerance, double* distance) {
    CPoint at;
    return HitTest(x, y, tolerance, BaseSize(), &at, distance);
}

void COldPointBuilt::MoveLabels(int dx, int dy) {
    for (COldLabel& l : m_aLabels) l.Move(dx, dy);
}

void COldPointBuilt::DrawLabels(CDC* dc, const CViewTransform& view) {
    for (const COldLabel& l : m_aLabels) l.Draw(dc, view);
}

// Reads only visibility and colour before the walk, so with a record written by Store the archive
// must already be past the kind and sub kind.
int COldPointBuilt::LoadColourAlways(CArchive& ar) {
    int visible = 0;
    WORD colour = 0;
    ar >> visible >> colour;
    SetVisibleFlag(visible);
    SetColor(colour);
    COldRecordWalk walk(ar, 1, GetStyle() ? GetStyle()->GetVersion() : 0);
    Record(walk);
    return 1;
}

void COldPointBuilt::LengthLabel(int formula, int from, std::string& text, CPoint& a, CPoint& b) const {
    // With the reference missing, text and both ends keep the caller's values.
    if (!Ref(from)) return;
    text = GetFormula(formula).GetText(kOldLabelUnit, kOldLabelPrecision);
    Ref(from)->GetPosition(BaseSize(), a);
    GetPosition(BaseSize(), b);
}

// The second arm ends at this point. The first runs from the centre parallel to dirFrom-dirTo when
// both are given, otherwise along positive x. The answer is 0 for a missing reference, and also
// for an angle not above zero, though text and points are then filled.
int COldPointBuilt::AngleLabel(double angle, int centre, int dirFrom, int dirTo, std::string& text, CPoint& c,
                               CPoint& arm1, CPoint& arm2) const {
    const bool along = dirFrom >= 0 && dirTo >= 0;
    if (!Ref(centre) || (along && (!Ref(dirFrom) || !Ref(dirTo)))) return 0;
    text = OldAngleText(angle);
    const int base = BaseSize();
    Ref(centre)->GetPosition(base, c);
    GetPosition(base, arm2);
    if (along) {
        CPoint d1, d2;
        Ref(dirFrom)->GetPosition(base, d1);
        Ref(dirTo)->GetPosition(base, d2);
        // The direction is moved to the centre: with c (100,100), d1 (10,20) and d2 (40,60) the
        // arm ends at (130,140). Subtracting as doubles keeps distant coordinates from overflowing
        // an int.
        arm1 = AddClamped(c, static_cast<double>(d2.x) - d1.x, static_cast<double>(d2.y) - d1.y);
    } else {
        // Both arms get the same length: with c (100,100) and this point at (103,104) the distance
        // is 5 and the arm ends at (105,100).
        arm1 = AddClamped(c, PointDistance(c, arm2), 0);
    }
    return angle > 0.0;
}

void COldPointBuilt::BasePlace(int& x, int& y) const {
    CPoint p;
    // Works the place out directly at the base size instead of asking GetPosition, as the label
    // methods do.
    ComputeUnchecked(BaseSize(), p);
    x = p.x, y = p.y;
}
