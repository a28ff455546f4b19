/*
 * Passes changes of dimensions, measures and style on to the formulas and labels that a derived
 * construction lists through Formulas() and Labels(), and answers questions about those labels as
 * a group. A change notice asks the formulas whether they use the changed item, then marks the
 * point dirty and tells the style; a freeze notice calls Freeze on the formulas concerned and does
 * not mark the point here. The lists are asked for anew at each call, so a construction with no
 * formulas answers the notices with 0.
 */
#include "template/points/TplPointFormulas.h"

#include "template/TplSizes.h"
#include "template/TplStyle.h"

#include "geometry/TextMeasure.h"
#include "platform/Archive.h"

#include <cstdio>

std::vector<const CTplFormula*> CTplPointFormulas::Formulas() const {
    // The cast selects the non-const virtual overload; without it this function would call itself
    // without end.
    const auto mutableFormulas = const_cast<CTplPointFormulas*>(this)->Formulas();
    return {mutableFormulas.begin(), mutableFormulas.end()};
}

void CTplPointFormulas::ReplaceDimension(CTplDimension* oldDimension, CTplDimension* newDimension) {
    int changed = 0;
    // The call stands left of the || so that it still runs once changed is set; the other way
    // round, the formulas after the first changed one would keep the old dimension.
    for (CTplFormula* f : Formulas()) changed = f->ReplaceDimension(oldDimension, newDimension) || changed;
    if (changed) MarkDirty(-1);
}

void CTplPointFormulas::ReplaceMeasure(CTplMeasure* oldMeasure, CTplMeasure* newMeasure) {
    int changed = 0;
    for (CTplFormula* f : Formulas()) changed = f->ReplaceMeasure(oldMeasure, newMeasure) || changed;
    if (changed) MarkDirty(-1);
}

void CTplPointFormulas::SetStyle(CTplStyle* style) {
    CTplPointConstruction::SetStyle(style);
    for (CTplFormula* f : Formulas()) f->SetStyle(style);
    for (CTplLabel* l : Labels()) l->SetStyle(style);
}

int CTplPointFormulas::FreezeMeasure(CTplMeasure* m, int propagate) {
    int used = 0;
    for (CTplFormula* f : Formulas())
        if (f->UsesMeasure(m)) {
            f->Freeze();
            used = 1;
        }
    // Without a style, or with propagate 0, nobody is told, but the return value still says that a
    // formula was frozen.
    if (used && propagate && GetStyle()) GetStyle()->PropagateChange(this, propagate);
    return used;
}

int CTplPointFormulas::MeasureChanged(CTplMeasure* m, int propagate) {
    int used = 0;
    // UsesMeasure only reports; unlike FreezeMeasure, this leaves the formulas as they are and has
    // the point worked out again.
    for (CTplFormula* f : Formulas()) used = f->UsesMeasure(m) || used;
    if (!used) return 0;
    MarkDirty(-1);
    if (propagate && GetStyle()) GetStyle()->PropagateChange(this, propagate);
    return 1;
}

int CTplPointFormulas::FreezeDimension(CTplDimension* d, int propagate) {
    int used = 0;
    for (CTplFormula* f : Formulas())
        if (f->UsesDimension(d)) {
            f->Freeze();
            used = 1;
        }
    if (used && propagate && GetStyle()) GetStyle()->PropagateChange(this, propagate);
    return used;
}

int CTplPointFormulas::DimensionChanged(CTplDimension* d, int propagate) {
    int used = 0;
    for (CTplFormula* f : Formulas()) used = f->UsesDimension(d) || used;
    if (!used) return 0;
    // Marked before the style is told, so that whatever the propagation reads from this point
    // finds it already dirty.
    MarkDirty(-1);
    if (propagate && GetStyle()) GetStyle()->PropagateChange(this, propagate);
    return 1;
}

void CTplPointFormulas::RegisterWithDimensions() {
    for (const CTplFormula* f : Formulas())
        for (const CTplFormulaTerm& t : f->Terms())
            if (t.m_pDimension) t.m_pDimension->AddUser(this);
}

CRect CTplPointFormulas::GetLabelBounds() {
    CRect bounds;
    for (CTplLabel* l : Labels())
        if (l->IsShown()) bounds.UnionRect(bounds, l->GetBounds());
    // Hidden labels add nothing, so with none shown this is the rectangle as it was
    // default-constructed.
    return bounds;
}

int CTplPointFormulas::AreLabelsShown() const {
    const auto labels = const_cast<CTplPointFormulas*>(this)->Labels();
    // The first label speaks for the whole list; a construction without labels counts as not
    // shown.
    return labels.empty() ? 0 : labels.front()->IsShown();
}

int CTplPointFormulas::HitTestAtBase(int x, int y, double tolerance, double* distance) {
    return GetStyle() ? HitTest(x, y, tolerance, GetStyle()->GetBaseSizeIndex(), nullptr, distance) : 0;
}

void CTplPointFormulas::OnBaseChanged() {
    // The angle labels take their points from the base size, so a new base makes their layout
    // stale.
    for (CTplLabel* l : Labels()) l->MarkDirty();
}

int CTplPointFormulas::LabelsMayShow(int show, const CTplPoint* reference) const {
    const CTplStyle* style = GetStyle();
    // The order matters: the reference and the style are tested for null before the style is asked
    // about either point.
    return show && reference && style && style->IsPointDisplayed(this) && style->IsPointDisplayed(reference) ? 1 : 0;
}

int CTplPointFormulas::DirectlyDependsOn(const CTplElement* e) const {
    if (RefersTo(e)) return 1;
    for (const CTplFormula* f : Formulas())
        if (f->DependsOnElement(e)) return 1;
    return 0;
}

int CTplPointFormulas::HitTestLabel(int x, int y, CTplLabel** label) { return HitLabelsText(Labels(), x, y, label); }

int CTplPointFormulas::HitTestLabelNear(int x, int y, double tolerance, CTplLabel** label, double* distance) {
    return HitLabelsNear(Labels(), x, y, tolerance, label, distance);
}

void CTplPointFormulas::DrawLabels(CDC* dc, const CViewTransform& view) { DrawLabelsOf(Labels(), dc, view); }

void CTplPointFormulas::PlotLabels(CPlotJob* job, const CViewTransform& view) { PlotLabelsOf(Labels(), job, view); }

std::string NegatedAngleText(double degrees, int signedZero) {
    char buffer[64];
    // Plain negation turns 0 into -0, which prints with its sign, while 0.0 - 0 gives +0. Other
    // angles come out the same both ways: 30 prints as -30.000000 before the zeros are trimmed.
    std::snprintf(buffer, sizeof buffer, "%f", signedZero ? -degrees : 0.0 - degrees);
    std::string text = buffer;
    TrimTrailingZeros(text);
    return text;
}

void StoreFormulaWithLabel(CArchive& ar, const CTplFormula& formula, const CTplLabel& label) {
    formula.Store(ar);
    label.Store(ar);
}

void CopyFormulaWithLabel(CTplStyle* style, CTplFormula& formula, CTplLabel& label, const CTplFormula& fromFormula,
                          const CTplLabel& fromLabel) {
    // The formula is copied with the receiving style, not the one it came from; the label copy
    // takes no style.
    formula.CopyFrom(fromFormula, style);
    label.Assign(fromLabel);
}
