/*
 * Holds the point references and formulas of an item in two lists whose lengths are set at
 * construction. Those lengths are not written to the archive, so Load and Store rely on the item
 * having the same number of slots both times. A null point marks a missing reference and keeps its
 * place, because slots are known by position.
 */
#include "template/items/TplItemFrame.h"

#include "template/TplStyle.h"
#include "template/items/TplItemPoints.h"
#include "template/pieces/TplPiece.h"
#include "template/points/TplPoint.h"

#include "platform/Archive.h"

CTplItemFrame::CTplItemFrame(CTplStyle* style, std::size_t pointCount, std::size_t formulaCount)
    : points(pointCount, nullptr), formulas(formulaCount, CTplFormula(style)) {}

void CTplItemFrame::GetElements(std::vector<CTplElement*>& out) const {
    out.clear();
    for (CTplPoint* p : points)
        if (p) out.push_back(p);
}

BOOL CTplItemFrame::RefersTo(const CTplElement* e) const {
    if (!e) return 0;
    for (const CTplPoint* p : points)
        if (static_cast<const CTplElement*>(p) == e) return 1;
    return 0;
}

// An element that is not a point is expected to become null through AsPoint, and the result is 1
// only if some slot really changed.
int CTplItemFrame::ReplaceElement(CTplElement* oldElement, CTplElement* newElement) {
    CTplPoint* point = AsPoint(newElement);
    int changed = 0;
    for (CTplPoint*& p : points) {
        // Null slots are compared too, so a null oldElement fills every missing reference with the
        // new point.
        if (static_cast<CTplElement*>(p) != oldElement) continue;
        // A null old element stands for the missing references.
        if (p != point) changed = 1;
        p = point;
    }
    return changed;
}

int CTplItemFrame::FreezeUsing(const CTplMeasure* m, const CTplDimension* d) {
    int any = 0;
    for (CTplFormula& f : formulas) {
        // The measure decides whenever m is given; d is looked at only when m is null.
        if (!(m ? f.UsesMeasure(m) : f.UsesDimension(d))) continue;
        f.Freeze();
        any = 1;
    }
    return any;
}

int CTplItemFrame::Uses(const CTplMeasure* m, const CTplDimension* d) const {
    for (const CTplFormula& f : formulas)
        if (m ? f.UsesMeasure(m) : f.UsesDimension(d)) return 1;
    return 0;
}

void CTplItemFrame::Load(CArchive& ar, CTplStyle* style) {
    for (CTplPoint*& p : points) {
        int index = -1;
        ar >> index;
        // Indices are resolved at once, with no later linking step, so the style must already hold
        // its points.
        p = style ? style->GetPointAt(index) : nullptr;
    }
    for (CTplFormula& f : formulas) {
        // The formula is bound to the style before it reads its content.
        f.Reset(style);
        f.Load(ar);
    }
}

void CTplItemFrame::Store(CArchive& ar, const CTplStyle* style) const {
    for (const CTplPoint* p : points) ar << PointIndex(style, p);
    for (const CTplFormula& f : formulas) f.Store(ar);
}

void CTplItemFrame::CopyFrom(const CTplItemFrame& other, const CTplStyle* from, CTplStyle* to) {
    // This frame keeps its own slot counts: surplus source entries are ignored, points without a
    // counterpart become null, and such formulas stay as Reset leaves them.
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = i < other.points.size() ? MapPoint(other.points[i], from, to) : nullptr;
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        formulas[i].Reset(to);
        if (i < other.formulas.size()) formulas[i].CopyFromOtherStyle(other.formulas[i]);
    }
}

void CTplItemFrame::MarkElementsUsed() const {
    for (CTplPoint* p : points)
        if (p) p->SetUsed(1);
}

void CTplItemFrame::RegisterWithElements(CTplPiece* piece) const {
    for (CTplPoint* p : points)
        if (p) p->AddReferrer(piece);
}

int CTplItemFrame::Positions(int size, std::vector<CPoint>& out) const {
    out.assign(points.size(), CPoint());
    // Stops at the first missing or unplaced point. With 0 returned, out has full length but later
    // entries are still default points.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!points[i] || !points[i]->GetPosition(size, out[i])) return 0;
    return 1;
}

void CTplItemFrame::DropHiddenPoints(CTplPiece* piece, CTplStyle* style) {
    std::vector<CTplPoint*> held;
    // The swap leaves points empty, so the assign below must restore the same number of slots.
    held.swap(points);
    // This item no longer holds them, so only other users keep them.
    points.assign(held.size(), nullptr);
    ::DropHiddenPoints(piece, style, held);
}
