// The point mark's point and its element references.
#include "model/kinds/GPointMark.h"

#include "model/elements/GDPPoint.h"

CGPointMark* CGPointMark::CGPointMarkWithPoint(CGPattern* piece, CGDPPoint* point) {
    auto* mark = new CGPointMark(piece);
    mark->SetPoint(point);
    return mark;
}

void CGPointMark::SetPoint(CGDPPoint* point) {
    m_pPoint = point;
    SetModified(-1);
}

void CGPointMark::Rebuild(int size) {
    CRect bounds;
    if (m_pPoint && size >= 0 && size < m_pPoint->GetPosCount()) {
        const CPoint p = m_pPoint->GetPos(size);
        bounds = CRect(p.x, p.y, p.x + 2, p.y + 1);
    }
    SetBoundsCache(size, bounds);
}

void CGPointMark::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    if (!oldElement || oldElement != m_pPoint) return;
    SetPoint(dynamic_cast<CGDPPoint*>(newElement));
}

void CGPointMark::GetElements(CGDPPrimitiveList* list) {
    list->RemoveAll();
    if (m_pPoint) list->AddTail(m_pPoint);
}

int CGPointMark::UsesElement(const CGDPPrimitive* element) { return element && element == m_pPoint; }

void CGPointMark::MarkElementsUsed() {
    if (m_pPoint) m_pPoint->SetUsed(1);
}

void CGPointMark::RegisterWithElements() {
    if (m_pPoint) m_pPoint->AddDependant(this);
}
