#include "legacy/items/OldDartFrame.h"

#include "legacy/entities/OldBuiltPoint.h"
#include "legacy/entities/OldElement.h"
#include "legacy/pieces/OldPieceItem.h"
#include "legacy/style/OldStyle.h"

#include "platform/Archive.h"

COldDartFrame::COldDartFrame(int pointCount, int formulaCount, COldStyle* style)
    : points(static_cast<std::size_t>(pointCount), nullptr),
      formulas(static_cast<std::size_t>(formulaCount), COldFormula(style)) {}

void COldDartFrame::LoadPoints(CArchive& ar, const COldStyle* style) {
    for (COldPoint*& p : points) {
        int index = -1;
        ar >> index;
        p = OldPointAt(style, index);
    }
}

void COldDartFrame::LoadFormulas(CArchive& ar, COldStyle* style) {
    for (COldFormula& f : formulas) {
        f.Reset(style);
        f.Load(ar);
    }
}

void COldDartFrame::StorePoints(CArchive& ar, const COldStyle* style) const {
    for (const COldPoint* p : points) ar << (style && p ? style->GetElementIndex(p) : -1);
}

void COldDartFrame::StoreFormulas(CArchive& ar) const {
    for (const COldFormula& f : formulas) f.Store(ar);
}

void COldDartFrame::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    for (COldPoint* p : points)
        if (p) out.push_back(p);
}

int COldDartFrame::Uses(const COldElement* e) const {
    if (!e) return 0;
    for (const COldPoint* p : points)
        if (p == e) return 1;
    return 0;
}

int COldDartFrame::Replace(COldElement* oldElement, COldElement* newElement) {
    int changed = 0;
    for (COldPoint*& p : points) changed |= OldReplaceRef(p, oldElement, newElement);
    return changed;
}

namespace {

int Uses(const COldFormula& f, const COldMeasure* m) { return f.UsesMeasure(m); }
int Uses(const COldFormula& f, const COldDimension* d) { return f.UsesDimension(d); }

template <class Row>
int AnyUses(const std::vector<COldFormula>& formulas, const Row* row) {
    if (!row) return 0;
    for (const COldFormula& f : formulas)
        if (Uses(f, row)) return 1;
    return 0;
}

// Every formula using the row becomes its base-size value: 1 when one did.
template <class Row>
int FreezeUsing(std::vector<COldFormula>& formulas, const Row* row) {
    int any = 0;
    for (COldFormula& f : formulas)
        if (row && Uses(f, row)) {
            f.Freeze();
            any = 1;
        }
    return any;
}

}  // namespace

int COldDartFrame::UsesMeasure(const COldStyle* style, int row) const {
    return AnyUses(formulas, style ? style->GetMeasureAt(row) : nullptr);
}

int COldDartFrame::FreezeMeasure(const COldStyle* style, int row) {
    return FreezeUsing(formulas, style ? style->GetMeasureAt(row) : nullptr);
}

int COldDartFrame::UsesDimension(const COldStyle* style, int index) const {
    return AnyUses(formulas, style ? style->GetDimensionAt(index) : nullptr);
}

int COldDartFrame::FreezeDimension(const COldStyle* style, int index) {
    return FreezeUsing(formulas, style ? style->GetDimensionAt(index) : nullptr);
}

void COldDartFrame::CopyFrom(const COldDartFrame& other, const COldStyle* from, COldStyle* to) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const COldPoint* p = i < other.points.size() ? other.points[i] : nullptr;
        points[i] = p && from ? OldPointAt(to, from->GetElementIndex(p)) : nullptr;
    }
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        formulas[i].Reset(to);
        if (i < other.formulas.size()) formulas[i].CopyFrom(other.formulas[i], to);
    }
}

void COldDartFrame::MarkUsed() const {
    for (COldPoint* p : points)
        if (p) p->SetUsed(1);
}

void COldDartFrame::Register(COldPiece* piece) const {
    for (COldPoint* p : points)
        if (p) p->AddReferrer(piece);
}

void COldDartFrame::GetHiddenPoints(std::vector<COldPoint*>& out) const {
    for (COldPoint* p : points)
        if (p && !p->IsVisible()) out.push_back(p);
}

int COldDartFrame::Positions(int size, std::vector<CPoint>& out) const {
    for (const COldPoint* p : points)
        if (!p) return -1;
    out.assign(points.size(), CPoint());
    int ok = 1;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!OldPositionOf(points[i], size, out[i])) ok = 0;
    return ok;
}
