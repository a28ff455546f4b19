// The buttonhole's attributes, angle flag and cached placed buttonholes.
#include "model/kinds/GButtonHole.h"

#include "model/piece/SizeSlots.h"

void CGButtonHoleAttr::SetValues(int type, double angle, int d1, int d2, int d3, int d4, int d5) {
    m_nType = type;
    m_dAngle = angle;
    m_nD1 = d1;
    m_nD2 = d2;
    m_nD3 = d3;
    m_nD4 = d4;
    m_nD5 = d5;
    m_bPointsStale = 1;
}

CGButtonHole::CGButtonHole(CGPattern* piece) : CGHoleRow(PK_BUTTONHOLE, piece) {
    m_Placed.resize(static_cast<std::size_t>(GetSizeSlotCount()));
}

void CGButtonHole::SetAttributes(const CGButtonHoleAttr& attributes) {
    m_Attributes = attributes;
    SetModified(-1);
}

void CGButtonHole::SetExtraValue(int follows) {
    m_bAngleFollowsLine = follows;
    SetModified(-1);
}

int CGButtonHole::GetHoleCount(int size) const {
    return HasHoleSize(size) ? m_Placed[static_cast<std::size_t>(size)].GetCount() : 0;
}

int CGButtonHole::GetHoles(int size, CGButtonHoleAttrList* out) {
    out->RemoveAll();
    if (!HasHoleSize(size)) return TRUE;
    if (IsBoundsStale(size)) Rebuild(size);
    out->AddTail(m_Placed[static_cast<std::size_t>(size)]);
    return TRUE;
}

int CGButtonHole::GetHoleAttributes(int size, int index, CGButtonHoleAttr* out) {
    if (!HasHoleSize(size)) return FALSE;
    if (IsBoundsStale(size)) Rebuild(size);
    const CGButtonHoleAttrList& placed = m_Placed[static_cast<std::size_t>(size)];
    if (index < 0 || index >= placed.GetCount()) return FALSE;
    *out = placed.GetAt(placed.FindIndex(index));
    return TRUE;
}

void CGButtonHole::InsertSize(int index) {
    CGHoleRow::InsertSize(index);
    InsertSizeSlot(m_Placed, index);
}

void CGButtonHole::RemoveSize(int index) {
    CGHoleRow::RemoveSize(index);
    RemoveSizeSlot(m_Placed, index);
}

void CGButtonHole::Rebuild(int size) {
    CPointList positions;
    PositionsWithoutLine(size, &positions);
    CGButtonHoleAttrList placed;
    CRect bounds;
    for (const CPoint& p : positions) {
        CGButtonHoleAttr copy = m_Attributes;
        copy.m_Points[0] = p;
        placed.AddTail(copy);
        bounds.UnionRect(bounds, CRect(p.x, p.y, p.x + 1, p.y + 1));
    }
    SetSizeHoles(size, placed, bounds);
}

void CGButtonHole::SetSizeHoles(int size, const CGButtonHoleAttrList& holes, const CRect& bounds) {
    if (!HasHoleSize(size)) return;
    m_Placed[static_cast<std::size_t>(size)] = holes;
    SetBoundsCache(size, bounds);
}
