// The hole row's references and per-size placement values, and the drill
// hole's attributes and cached hole centres.
#include "model/kinds/GDrillHole.h"

#include "model/elements/GDPPoint.h"
#include "model/piece/SizeSlots.h"

#include <algorithm>

CGHoleRow::CGHoleRow(int kind, CGPattern* piece) : CGPPrimitive(kind, piece) {
    const auto n = static_cast<std::size_t>(GetSizeSlotCount());
    m_Params.counts.resize(n);
    m_Params.firstDistances.resize(n);
    m_Params.lastDistances.resize(n);
    m_Params.groupSpacings.resize(n);
    m_Params.gaps.resize(n);
}

void CGHoleRow::GetRefs(CGDPPoint** start, CGDPPoint** end) const {
    *start = m_Params.startPoint;
    *end = m_Params.endPoint;
}

int CGHoleRow::GetCount(int size) const { return HasSize(size) ? m_Params.counts[static_cast<std::size_t>(size)] : 0; }

void CGHoleRow::SetOnPoint(CGDPPoint* anchor) {
    CHoleRowParams p;
    p.anchor = anchor;
    p.counts.assign(m_Params.counts.size(), 1);
    SetParams(p);
}

void CGHoleRow::SetParams(const CHoleRowParams& params) {
    const std::size_t n = m_Params.counts.size();
    m_Params = params;
    m_Params.counts.resize(n);
    m_Params.firstDistances.resize(n);
    m_Params.lastDistances.resize(n);
    m_Params.groupSpacings.resize(n);
    m_Params.gaps.resize(n);
    SetModified(-1);
}

void CGHoleRow::InsertSize(int index) {
    CGPPrimitive::InsertSize(index);
    InsertSizeSlot(m_Params.counts, index);
    InsertSizeSlot(m_Params.firstDistances, index);
    InsertSizeSlot(m_Params.lastDistances, index);
    InsertSizeSlot(m_Params.groupSpacings, index);
    InsertSizeSlot(m_Params.gaps, index);
}

void CGHoleRow::RemoveSize(int index) {
    CGPPrimitive::RemoveSize(index);
    RemoveSizeSlot(m_Params.counts, index);
    RemoveSizeSlot(m_Params.firstDistances, index);
    RemoveSizeSlot(m_Params.lastDistances, index);
    RemoveSizeSlot(m_Params.groupSpacings, index);
    RemoveSizeSlot(m_Params.gaps, index);
}

void CGHoleRow::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    if (!oldElement) return;
    bool changed = false;
    if (m_Params.anchor == oldElement) {
        m_Params.anchor = newElement;
        changed = true;
    }
    for (CGDPPoint** p : {&m_Params.startPoint, &m_Params.endPoint}) {
        if (*p == oldElement) {
            *p = dynamic_cast<CGDPPoint*>(newElement);
            changed = true;
        }
    }
    if (changed) SetModified(-1);
}

void CGHoleRow::GetElements(CGDPPrimitiveList* list) {
    list->RemoveAll();
    for (CGDPPrimitive* e : {m_Params.anchor, static_cast<CGDPPrimitive*>(m_Params.startPoint),
                             static_cast<CGDPPrimitive*>(m_Params.endPoint)})
        if (e) list->AddTail(e);
}

int CGHoleRow::UsesElement(const CGDPPrimitive* element) {
    if (!element) return FALSE;
    return element == m_Params.anchor || element == m_Params.startPoint || element == m_Params.endPoint;
}

void CGHoleRow::MarkElementsUsed() {
    CGDPPrimitiveList list;
    GetElements(&list);
    for (CGDPPrimitive* e : list) e->SetUsed(1);
}

void CGHoleRow::RegisterWithElements() {
    CGDPPrimitiveList list;
    GetElements(&list);
    for (CGDPPrimitive* e : list) e->AddDependant(this);
}

void CGHoleRow::PositionsWithoutLine(int size, CPointList* out) const {
    out->RemoveAll();
    const auto* point = dynamic_cast<const CGDPPoint*>(m_Params.anchor);
    if (point && size >= 0 && size < point->GetPosCount()) out->AddTail(point->GetPos(size));
}

CGDrillHole::CGDrillHole(CGPattern* piece) : CGHoleRow(PK_DRILL_HOLE, piece) {
    m_Holes.resize(static_cast<std::size_t>(GetSizeSlotCount()));
}

CGDrillHole::CGDrillHole(CGPattern* piece, CGDPPoint* anchor, const CGDrillAttr& attributes) : CGDrillHole(piece) {
    m_Attributes = attributes;
    SetOnPoint(anchor);
}

void CGDrillHole::SetAttributes(const CGDrillAttr& attributes) {
    m_Attributes = attributes;
    SetModified(-1);
}

int CGDrillHole::GetHoleCount(int size) const {
    return size >= 0 && size < static_cast<int>(m_Holes.size()) ? m_Holes[static_cast<std::size_t>(size)].GetCount()
                                                                  : 0;
}

int CGDrillHole::GetHole(int size, int index, CPoint* position, CGDrillAttr* attributes) {
    if (size < 0 || size >= static_cast<int>(m_Holes.size())) return FALSE;
    if (IsBoundsStale(size)) Rebuild(size);
    const CPointList& holes = m_Holes[static_cast<std::size_t>(size)];
    if (index < 0 || index >= holes.GetCount()) return FALSE;
    POSITION pos = holes.FindIndex(index);
    if (position) *position = holes.GetAt(pos);
    if (attributes) *attributes = m_Attributes;
    return TRUE;
}

void CGDrillHole::InsertSize(int index) {
    CGHoleRow::InsertSize(index);
    InsertSizeSlot(m_Holes, index);
}

void CGDrillHole::RemoveSize(int index) {
    CGHoleRow::RemoveSize(index);
    RemoveSizeSlot(m_Holes, index);
}

void CGDrillHole::Rebuild(int size) {
    CPointList holes;
    PositionsWithoutLine(size, &holes);
    SetSizeHoles(size, holes);
}

void CGDrillHole::SetSizeHoles(int size, const CPointList& holes) {
    if (size < 0 || size >= static_cast<int>(m_Holes.size())) return;
    m_Holes[static_cast<std::size_t>(size)] = holes;
    // Each hole covers its radius around the centre.
    const int r = std::max(m_Attributes.m_nRadius, 0);
    CRect bounds;
    for (const CPoint& p : holes) bounds.UnionRect(bounds, CRect(p.x - r, p.y - r, p.x + r + 1, p.y + r + 1));
    SetBoundsCache(size, bounds);
}
