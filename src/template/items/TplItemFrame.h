// What every dart and pleat placed by drafting points and formulas does
// alike: its point references (by kind), its formulas (frozen when a term
// goes away, every size dirty when one changes), their records, the copy
// into another style by index, the used marks and referrers, and the
// clean-up of hidden points that exist only for the item.
#pragma once

#include "template/TplFormula.h"

#include "platform/Types.h"

#include <cstddef>
#include <vector>

class CArchive;
class CTplDimension;
class CTplElement;
class CTplMeasure;
class CTplPiece;
class CTplPoint;
class CTplStyle;

class CTplItemFrame {
public:
    CTplItemFrame(CTplStyle* style, std::size_t points, std::size_t formulas);

    // The points that are there, in order.
    void GetElements(std::vector<CTplElement*>& out) const;
    BOOL RefersTo(const CTplElement* e) const;
    // 1 when any reference changed; another kind than a point leaves none.
    int ReplaceElement(CTplElement* oldElement, CTplElement* newElement);
    // Every formula using the term is frozen (none is skipped); 1 when any was.
    int FreezeUsing(const CTplMeasure* m, const CTplDimension* d);
    // 1 when any formula uses the term.
    int Uses(const CTplMeasure* m, const CTplDimension* d) const;
    // The point indices, then the formulas.
    void Load(CArchive& ar, CTplStyle* style);
    void Store(CArchive& ar, const CTplStyle* style) const;
    // Points by index from the other's style, formulas with their terms mapped.
    void CopyFrom(const CTplItemFrame& other, const CTplStyle* from, CTplStyle* to);
    void MarkElementsUsed() const;
    void RegisterWithElements(CTplPiece* piece) const;
    // The positions of a size, each asked only after the ones before it
    // answered: 0 when a point is missing or fails.
    int Positions(int size, std::vector<CPoint>& out) const;
    void DropHiddenPoints(CTplPiece* piece, CTplStyle* style);

    std::vector<CTplPoint*> points;
    std::vector<CTplFormula> formulas;
};

// The item operations the frame answers for, over a dart or pleat base.
template <class Base>
class CTplFramedItem : public Base {
public:
    CTplFramedItem(CTplPiece* piece, int subKind, std::size_t points, std::size_t formulas)
        : Base(piece, subKind), m_frame(this->GetStyle(), points, formulas) {}
    ~CTplFramedItem() override { m_frame.DropHiddenPoints(this->GetPiece(), this->GetStyle()); }

    CTplItemFrame& Frame() { return m_frame; }
    const CTplItemFrame& Frame() const { return m_frame; }

    void GetElements(std::vector<CTplElement*>& out) const override { m_frame.GetElements(out); }
    BOOL RefersTo(const CTplElement* e) const override { return m_frame.RefersTo(e); }
    void ReplaceElement(CTplElement* oldElement, CTplElement* newElement) override {
        if (m_frame.ReplaceElement(oldElement, newElement)) this->MarkDirty(-1);
    }
    // A removed term freezes its formulas at their base-size values; the
    // shapes stay as they are until something else changes.
    BOOL OnMeasureRemoved(CTplMeasure* m) override { return m_frame.FreezeUsing(m, nullptr); }
    BOOL OnMeasureChanged(CTplMeasure* m) override { return Changed(m_frame.Uses(m, nullptr)); }
    BOOL OnDimensionRemoved(CTplDimension* d) override { return m_frame.FreezeUsing(nullptr, d); }
    BOOL OnDimensionChanged(CTplDimension* d) override { return Changed(m_frame.Uses(nullptr, d)); }
    void MarkElementsUsed() override { m_frame.MarkElementsUsed(); }
    void RegisterWithElements() override { m_frame.RegisterWithElements(this->GetPiece()); }

protected:
    CTplItemFrame m_frame;

private:
    BOOL Changed(int uses) {
        if (!uses) return 0;
        this->MarkDirty(-1);
        return 1;
    }
};

// The settings of a framed item's parameters (its formulas and fields) set
// with the item's own points kept, every size dirty; and any dart's
// parameters read with their points left out (none), the points the
// parameters name (`Points`).
template <class Item>
void SetFramedSettings(Item& item, const typename Item::CParams& in) {
    const std::vector<CTplPoint*> kept = item.Frame().points;
    item.SetParams(in);
    item.Frame().points = kept;
}
template <class Item>
void GetParamsWithoutPoints(const Item& item, typename Item::CParams& out) {
    item.GetParams(out);
    for (CTplPoint** p : out.Points()) *p = nullptr;
}

// A copy of another item of the same class: everything through its
// parameters, then its points by index and its formulas with their terms
// mapped into this item's style; every size dirty. Another class copies
// nothing.
template <class Item, class Other>
void CopyFramed(Item& item, const Other& other) {
    const auto* d = dynamic_cast<const Item*>(&other);
    if (!d) return;
    typename Item::CParams p;
    d->GetParams(p);
    item.SetParams(p);
    item.Frame().CopyFrom(d->Frame(), d->GetStyle(), item.GetStyle());
}
