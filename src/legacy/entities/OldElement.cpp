/*
 * Holds what elements have in common: dirty flags by size, the search through references, and
 * defaults that do nothing for operations a kind may not support. It also makes an element from
 * its kind and sub-kind, finds elements by their index in the style, and answers a formula's
 * questions about measures and dimensions. The flags tie these to the style's sizes: they start
 * dirty, are set on a change and cleared through ClearDirty, and must gain or lose an entry
 * whenever the style gains or loses a size.
 */
#include "legacy/entities/OldElement.h"

#include "legacy/entities/OldFormula.h"
#include "legacy/entities/OldPointCurves.h"
#include "legacy/entities/OldStoredPoints.h"
#include "legacy/entities/OldLine.h"
#include "legacy/entities/OldRatioPoints.h"
#include "legacy/entities/OldDistancePoints.h"
#include "legacy/entities/OldCrossingPoints.h"
#include "legacy/entities/OldArcCurves.h"
#include "legacy/entities/OldCurveCrossings.h"
#include "legacy/entities/OldRayPoints.h"
#include "legacy/entities/OldMovedPoints.h"
#include "legacy/entities/OldPolarPoints.h"
#include "legacy/entities/OldText.h"
#include "legacy/style/OldStyle.h"

#include <unordered_set>

// Each size starts dirty, so nothing counts as worked out before its first computation. Without a
// style the flag list is empty.
COldElement::COldElement(int kind, COldStyle* style, WORD color)
    : m_nKind(kind), m_pStyle(style), m_wColor(color) {
    m_aDirty.assign(static_cast<std::size_t>(style ? style->GetSizeCount() : 0), 1);
}

COldElement::~COldElement() = default;

// A negative size marks all sizes. OnChanged runs only for that or for the base size, and after
// the flags are set, so an override already sees the element as dirty. A size beyond the list sets
// no flag.
void COldElement::MarkDirty(int size) {
    if (size < 0) {
        std::fill(m_aDirty.begin(), m_aDirty.end(), 1);
    } else if (static_cast<std::size_t>(size) < m_aDirty.size()) {
        m_aDirty[static_cast<std::size_t>(size)] = 1;
    }
    if (size < 0 || (m_pStyle && size == m_pStyle->GetBaseSizeIndex())) OnChanged();
}

// Const because a position is worked out in const methods, which still have to clean the flag.
// Unlike MarkDirty, a negative size does nothing here.
void COldElement::ClearDirty(int size) const {
    if (size >= 0 && static_cast<std::size_t>(size) < m_aDirty.size()) m_aDirty[static_cast<std::size_t>(size)] = 0;
}

// A negative size asks whether any size is dirty. A size beyond the list counts as dirty, so a
// caller recomputes rather than relying on a value that was never stored.
int COldElement::IsDirty(int size) const {
    if (size < 0) {
        for (int f : m_aDirty)
            if (f) return 1;
        return 0;
    }
    return static_cast<std::size_t>(size) < m_aDirty.size() ? m_aDirty[static_cast<std::size_t>(size)] : 1;
}

// An empty list answers 1 here, while IsDirty(-1) answers 0 for it.
int COldElement::AllDirty() const {
    for (int f : m_aDirty)
        if (!f) return 0;
    return 1;
}

// The new flag is set before the labels and dimensions are refreshed, so both see it. Labels are
// refreshed only on hiding, dimensions on either change.
void COldElement::SetVisible(int visible) {
    m_bVisible = visible;
    if (!visible) UpdateLabels(IsLabelShown());
    if (m_pStyle) m_pStyle->UpdateDimensionsOf(this);
}

// Follows references to any depth, with a work list instead of recursion, so long chains can't
// exhaust the stack. If a point refers to a line and the line to point P, asking the point about P
// first misses, then queues the line, whose RefersTo answers 1. Use in a formula counts as well,
// for the element itself and for each one reached.
int COldElement::DependsOn(const COldElement* e) const {
    std::unordered_set<const COldElement*> asked{this};
    std::vector<const COldElement*> todo{this};
    while (!todo.empty()) {
        const COldElement* x = todo.back();
        todo.pop_back();
        if (x->RefersTo(e) || x->UsesInFormulas(e)) return 1;
        COldElementList refs;
        if (!x->GetReferences(refs)) continue;
        // An element is queued only the first time it is met, so shared references are searched
        // once and a cycle still ends. Empty reference slots are skipped.
        for (const COldElement* r : refs)
            if (r && asked.insert(r).second) todo.push_back(r);
    }
    return 0;
}

CRect COldElement::GetBounds(int) const { return {}; }
int COldElement::GetReferences(COldElementList&) const { return 0; }

// Inserts a dirty flag and moves the later ones up, so each stays with its own size: flags 0, 0, 0
// with index 1 become 0, 1, 0, 0. An index past the end first pads the list with dirty flags:
// three flags and index 5 give six.
void COldElement::InsertSize(int index) {
    if (index < 0) return;
    const auto at = static_cast<std::size_t>(index);
    if (at > m_aDirty.size()) m_aDirty.resize(at, 1);
    m_aDirty.insert(m_aDirty.begin() + static_cast<std::ptrdiff_t>(at), 1);
}

// Later flags move down by one, matching the sizes after the removed one. An index outside the
// list is ignored.
void COldElement::RemoveSize(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < m_aDirty.size())
        m_aDirty.erase(m_aDirty.begin() + index);
}

// From here on the defaults answer 0 or do nothing, so a kind overrides only what applies to it,
// and callers can ask any element without checking its kind first.
int COldElement::RefersTo(const COldElement*) const { return 0; }
void COldElement::ReplaceReference(COldElement*, COldElement*) {}
void COldElement::ReplaceDimension(int, int) {}
void COldElement::ReplaceMeasure(int, int) {}
int COldElement::FreezeMeasure(int, int) { return 0; }
int COldElement::MeasureChanged(int, int) { return 0; }
int COldElement::FreezeDimension(int, int) { return 0; }
int COldElement::DimensionChanged(int, int) { return 0; }
int COldElement::HitTest(int, int, double, int, CPoint*, double*) { return 0; }
int COldElement::HitTestVisible(int, int, double, int, CPoint*, double*) { return 0; }
int COldElement::PickAt(int, int, double, int, COldElement**, CPoint*) { return 0; }
int COldElement::FindAt(int, int, double, int, COldElement**, CPoint*) { return 0; }
int COldElement::PickAtVisible(int, int, double, int, COldElement**, CPoint*) { return 0; }
int COldElement::FindAtVisible(int, int, double, int, COldElement**, CPoint*) { return 0; }
void COldElement::Draw(int, CDC*, const CViewTransform&) {}
void COldElement::Plot(int, CPlotJob*, const CViewTransform&) {}
void COldElement::DrawMarker(int, CDC*, const CViewTransform&) {}
void COldElement::SetLabelFormula(int, const COldFormula&) {}
// An element without labels still returns a formula, a new one bound to its style.
COldFormula COldElement::GetLabelFormula(int) const { return COldFormula(m_pStyle); }

// Must agree with NewOldElement: a sub-kind added to one needs adding to the other. Lines and
// texts have a single class, so their sub-kind isn't looked at.
int OldElementClassExists(int kind, int subKind) {
    switch (kind) {
    case COldElement::kPoint: return subKind >= 1 && subKind <= 48;
    case COldElement::kCurve: return subKind >= 1 && subKind <= 8;
    case COldElement::kLine:
    case COldElement::kText: return 1;
    default: return 0;
    }
}

// Makes an element with colour 0 and no definition yet; the caller fills it in and takes the
// pointer. A sub-kind must lead to the class whose constructor sets that same number, as 36 does
// with COldPointCurveDistanceEx, or the element would carry another number than the one asked for.
// An unknown kind or sub-kind gives null, which callers have to check.
COldElement* NewOldElement(COldStyle* style, int kind, int subKind) {
    // Every class of the format (OldElementClassExists) is made.
    switch (kind) {
    case COldElement::kPoint:
        switch (subKind) {
        case 1: return new COldPointFree(style, 0);
        case 20: return new COldPointRelative(style, 0);
        case 23: return new COldPointLinked23(style, 0);
        case 24: return new COldPointLinked24(style, 0);
        case 25: return new COldPointLinked25(style, 0);
        case 38: return new COldPointCurveVertex(style, 0);
        case 2: return new COldPointOffset(style, 0);
        case 3: return new COldPointRatio(style, 0);
        case 4: return new COldPointLineRatio(style, 0);
        case 5: return new COldPointCurveRatio(style, 0);
        case 35: return new COldPointCurveRatioEx(style, 0);
        case 6: return new COldPointDistance(style, 0);
        case 7: return new COldPointLineDistance(style, 0);
        case 8: return new COldPointCurveDistance(style, 0);
        case 36: return new COldPointCurveDistanceEx(style, 0);
        case 9: return new COldPointLineLine(style, 0);
        case 19: return new COldPointFoot(style, 0);
        case 21: return new COldPointLineCircle(style, 0);
        case 22: return new COldPointCorner(style, 0);
        case 28: return new COldPointParallelLine(style, 0);
        case 29: return new COldPointAngleLine29(style, 0);
        case 30: return new COldPointAngleLine30(style, 0);
        case 31: return new COldPointAngleLine31(style, 0);
        case 32: return new COldPointRotDirLine(style, 0);
        case 10: return new COldPointCircleCircle(style, 0);
        case 11: return new COldPointLineCurve(style, 0);
        case 12: return new COldPointCurveCurve(style, 0);
        case 37: return new COldPointCurveChord(style, 0);
        case 48: return new COldPointCircleTangent(style, 0);
        case 39: return new COldPointParallelCurve(style, 0);
        case 40: return new COldPointAngleCurve40(style, 0);
        case 41: return new COldPointAngleCurve41(style, 0);
        case 42: return new COldPointAngleCurve42(style, 0);
        case 43: return new COldPointRotDirCurve(style, 0);
        case 44: return new COldPointCurvePoint44(style, 0);
        case 45: return new COldPointCurvePoint45(style, 0);
        case 13: return new COldPointMirrorLine(style, 0);
        case 14: return new COldPointMirrorPoint(style, 0);
        case 26: return new COldPointRotate(style, 0);
        case 27: return new COldPointFlipMove(style, 0);
        case 33: return new COldPointRotateByAngle(style, 0);
        case 34: return new COldPointMoveRotate(style, 0);
        case 47: return new COldPointRotateOnto(style, 0);
        case 15: return new COldPointPolar15(style, 0);
        case 16: return new COldPointPolar16(style, 0);
        case 17: return new COldPointPolar17(style, 0);
        case 18: return new COldPointPolarDir(style, 0);
        case 46: return new COldPointArcDistance(style, 0);
        default: return nullptr;
        }
    case COldElement::kLine: return new COldLine(style, 0, 0, 1);
    case COldElement::kText: return new COldText(style, 0);
    case COldElement::kCurve:
        switch (subKind) {
        case 1: return new COldCurveSpline(style, 0, 0, 1);
        case 2: return new COldCurveClosedSpline(style, 0, 0, 1);
        case 5: return new COldCurvePolyline(style, 0, 0, 1);
        case 6: return new COldCurvePolygon(style, 0, 0, 1);
        case 3: return new COldCurveArc3P(style, 0, 0, 1);
        case 4: return new COldCurveCircle3P(style, 0, 0, 1);
        case 7: return new COldCurveArc(style, 0, 0, 1);
        case 8: return new COldCurveCircle(style, 0, 0, 1);
        default: return nullptr;
        }
    default: return nullptr;
    }
}

// Rejects a null style and a negative index here; the upper limit is left to the style.
COldElement* OldElementAt(const COldStyle* style, int index) {
    return style && index >= 0 ? style->GetElementAt(index) : nullptr;
}

namespace {
// The kind is compared before the cast because static_cast checks nothing itself. T has to be the
// class that belongs to the kind passed. An index that holds another kind gives null, just like an
// empty one.
template <class T>
T* OfKind(const COldStyle* style, int index, int kind) {
    COldElement* e = OldElementAt(style, index);
    return e && e->GetKind() == kind ? static_cast<T*>(e) : nullptr;
}
}  // namespace

COldPoint* OldPointAt(const COldStyle* style, int index) { return OfKind<COldPoint>(style, index, COldElement::kPoint); }
COldLine* OldLineAt(const COldStyle* style, int index) { return OfKind<COldLine>(style, index, COldElement::kLine); }
COldCurve* OldCurveAt(const COldStyle* style, int index) { return OfKind<COldCurve>(style, index, COldElement::kCurve); }

// Answers 1 for a line or a curve even if an end is null, so callers must still test both. For
// anything else it answers 0 and leaves the outputs untouched.
int OldEndElements(const COldElement* e, COldElement*& first, COldElement*& last) {
    if (!e) return 0;
    if (e->GetKind() == COldElement::kLine) {
        // A COldPoint pointer can't bind to a COldElement*& parameter, so the line's ends go
        // through locals of their own type.
        COldPoint* a = nullptr;
        COldPoint* b = nullptr;
        static_cast<const COldLine*>(e)->GetEndPoints(a, b);
        first = a;
        last = b;
        return 1;
    }
    if (e->GetKind() == COldElement::kCurve) {
        static_cast<const COldCurve*>(e)->GetEndPoints(first, last);
        return 1;
    }
    return 0;
}

int OldIndexOf(const COldStyle* style, const COldElement* e) { return style && e ? style->GetElementIndex(e) : -1; }

// ---- The formula's view of the container.
COldMeasure* COldFormulaTraits::MeasureAt(const Style* s, int index) { return s->GetMeasureAt(index); }
// A null measure gives -1 without a search; the style itself must not be null in any of these
// calls.
int COldFormulaTraits::MeasureIndex(const Style* s, const Measure* m) { return m ? s->IndexOfMeasure(m) : -1; }
COldDimension* COldFormulaTraits::DimensionAt(const Style* s, int index) { return s->GetDimensionAt(index); }
int COldFormulaTraits::DimensionIndex(const Style* s, const Dimension* d) { return d ? s->IndexOfDimension(d) : -1; }
int COldFormulaTraits::BaseSize(const Style* s) { return s->GetBaseSizeIndex(); }
int COldFormulaTraits::Scale(const Style* s) { return s->GetScale(); }
// A size for which the measure has no value counts as 0.0, so a formula can still be evaluated
// there.
double COldFormulaTraits::MeasureValue(const Measure* m, int size) {
    return size >= 0 && size < m->GetValueCount() ? m->GetValue(size) : 0.0;
}
// The size goes through unchecked, unlike for a measure, so range handling rests with the
// dimension.
double COldFormulaTraits::DimensionValue(const Dimension* d, int size) { return d->GetValue(size); }
std::string COldFormulaTraits::MeasureName(const Measure* m) { return m->GetName(); }
std::string COldFormulaTraits::DimensionName(const Dimension* d) { return d->GetName(); }
int COldFormulaTraits::DimensionMeasures(const Dimension* d, const Element* e) { return d->MeasuresElement(e); }
