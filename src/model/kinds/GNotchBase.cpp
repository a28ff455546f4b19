// The notch's placement values, attributes, per-size bookkeeping and the
// element and primitive references the piece's propagation relies on.
#include "model/kinds/GNotchBase.h"

#include "geometry/PointsLines.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/SizeSlots.h"

#include <algorithm>

CGNotchGeometry::CGNotchGeometry(int baseX, int baseY, int tipX, int tipY, int x3, int y3, int x4, int y4, int x5,
                                 int y5, int x6, int y6)
    : m_Base(baseX, baseY), m_Tip(tipX, tipY), m_BaseMinus(x3, y3), m_BasePlus(x4, y4), m_TipPlus(x5, y5),
      m_TipMinus(x6, y6) {}

CRect CGNotchGeometry::GetExtent() const {
    const CPoint pts[] = {m_Base, m_Tip, m_BaseMinus, m_BasePlus, m_TipPlus, m_TipMinus};
    CRect rc(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
    for (const CPoint& p : pts) {
        rc.left = std::min(rc.left, p.x);
        rc.top = std::min(rc.top, p.y);
        rc.right = std::max(rc.right, p.x);
        rc.bottom = std::max(rc.bottom, p.y);
    }
    rc.right += 1;
    rc.bottom += 1;
    return rc;
}

CGNotchBase::CGNotchBase(int kind, CGPattern* piece) : CGPPrimitive(kind, piece) {
    const auto n = static_cast<std::size_t>(GetSizeSlotCount());
    m_Distances.resize(n);
    m_Ratios.resize(n);
    m_Net.resize(n);
    m_Cut.resize(n);
}

void CGNotchBase::Place(CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB, int mode, int count, int spacing,
                        int oneWay) {
    m_pCurve = curve;
    m_pPointA = pointA;
    m_pPointB = pointB;
    m_nPlacement = mode;
    m_nNotchCount = count;
    m_nSpacing = spacing;
    m_bOneWay = oneWay;
}

void CGNotchBase::SetAtCtrlPoint(CGPCurve* curve, int backEdge, CGDPPoint* pointA) {
    Place(curve, pointA, nullptr, NOTCH_AT_CTRL_POINT, 1, 0, m_bOneWay);
    m_bBackEdge = backEdge;
    m_Attributes.angle = 0.0;
    std::fill(m_Distances.begin(), m_Distances.end(), 0);
    std::fill(m_Ratios.begin(), m_Ratios.end(), 0.0);
    SetModified(-1);
}

void CGNotchBase::SetByUniformDistance(CGPCurve* curve, CGDPPoint* pointA, int distance, int count, int spacing,
                                       int oneWay) {
    SetByDistance(curve, pointA, std::vector<int>(m_Distances.size(), distance), count, spacing, oneWay);
}

void CGNotchBase::SetByDistance(CGPCurve* curve, CGDPPoint* pointA, const std::vector<int>& distances, int count,
                                int spacing, int oneWay) {
    Place(curve, pointA, nullptr, NOTCH_BY_DISTANCE, count, spacing, oneWay);
    // The arrays keep one entry per size whatever the caller hands in.
    for (std::size_t i = 0; i < m_Distances.size(); ++i) m_Distances[i] = i < distances.size() ? distances[i] : 0;
    SetModified(-1);
}

void CGNotchBase::SetByUniformPosition(CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB, double ratio,
                                       int count, int spacing, int oneWay) {
    SetByPosition(curve, pointA, pointB, std::vector<double>(m_Ratios.size(), ratio), count, spacing, oneWay);
}

void CGNotchBase::SetByPosition(CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB,
                                const std::vector<double>& ratios, int count, int spacing, int oneWay) {
    Place(curve, pointA, pointB, NOTCH_BY_RATIO, count, spacing, oneWay);
    for (std::size_t i = 0; i < m_Ratios.size(); ++i) m_Ratios[i] = i < ratios.size() ? ratios[i] : 0.0;
    SetModified(-1);
}

void CGNotchBase::GetPlacement(CNotchPlacement* out) const {
    out->curve = m_pCurve;
    out->pointA = m_pPointA;
    out->pointB = m_pPointB;
    out->mode = m_nPlacement;
    out->backEdge = m_bBackEdge;
    out->distances = m_Distances;
    out->ratios = m_Ratios;
    out->count = m_nNotchCount;
    out->spacing = m_nSpacing;
    out->oneWay = m_bOneWay;
}

void CGNotchBase::SetNotchAttributes(const CNotchAttributes& attributes) {
    m_Attributes = attributes;
    if (m_nPlacement == NOTCH_AT_CTRL_POINT) {
        std::fill(m_Distances.begin(), m_Distances.end(), 0);
        m_nNotchCount = 1;
        m_nSpacing = 0;
        m_Attributes.angle = 0.0;
    }
    SetModified(-1);
}

void CGNotchBase::GetGeometry(int size, CGNotchGeometryList* out) {
    out->RemoveAll();
    if (!HasSize(size)) return;
    if (IsBoundsStale(size)) Rebuild(size);
    out->AddTail(m_Net[static_cast<std::size_t>(size)]);
}

void CGNotchBase::GetCutLineGeometry(int size, CGNotchGeometryList* out) {
    out->RemoveAll();
    if (!HasSize(size)) return;
    if (IsBoundsStale(size)) Rebuild(size);
    out->AddTail(m_Cut[static_cast<std::size_t>(size)]);
}

void CGNotchBase::SetSizeGeometry(int size, const CGNotchGeometryList& net, const CGNotchGeometryList& cut) {
    if (!HasSize(size)) return;
    m_Net[static_cast<std::size_t>(size)] = net;
    m_Cut[static_cast<std::size_t>(size)] = cut;
    CRect bounds;
    for (const CGNotchGeometryList* list : {&net, &cut})
        for (const CGNotchGeometry& g : *list) bounds.UnionRect(bounds, g.GetExtent());
    SetBoundsCache(size, bounds);
}

void CGNotchBase::Rebuild(int size) { SetSizeGeometry(size, CGNotchGeometryList(), CGNotchGeometryList()); }

void CGNotchBase::InsertSize(int index) {
    CGPPrimitive::InsertSize(index);
    InsertSizeSlot(m_Distances, index);
    InsertSizeSlot(m_Ratios, index);
    InsertSizeSlot(m_Net, index);
    InsertSizeSlot(m_Cut, index);
}

void CGNotchBase::RemoveSize(int index) {
    CGPPrimitive::RemoveSize(index);
    RemoveSizeSlot(m_Distances, index);
    RemoveSizeSlot(m_Ratios, index);
    RemoveSizeSlot(m_Net, index);
    RemoveSizeSlot(m_Cut, index);
}

void CGNotchBase::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    if (!oldElement) return;
    bool changed = false;
    for (CGDPPoint** p : {&m_pPointA, &m_pPointB}) {
        if (*p == oldElement) {
            *p = dynamic_cast<CGDPPoint*>(newElement);
            changed = true;
        }
    }
    if (changed) SetModified(-1);
}

void CGNotchBase::GetElements(CGDPPrimitiveList* list) {
    list->RemoveAll();
    if (m_pPointA) list->AddTail(m_pPointA);
    if (m_pPointB) list->AddTail(m_pPointB);
}

int CGNotchBase::UsesElement(const CGDPPrimitive* element) {
    if (!element) return FALSE;
    if (element == m_pPointA) return TRUE;
    return m_nPlacement == NOTCH_BY_RATIO && element == m_pPointB;
}

int CGNotchBase::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    if (!oldPrimitive || oldPrimitive != m_pCurve) return 0;
    m_pCurve = dynamic_cast<CGPCurve*>(newPrimitive);
    SetModified(-1);
    return 1;
}

void CGNotchBase::GetPrimitives(CGPPrimitiveList* list) {
    list->RemoveAll();
    if (m_pCurve) list->AddTail(m_pCurve);
}

int CGNotchBase::UsesPrimitive(const CGPPrimitive* primitive) { return primitive && primitive == m_pCurve; }

void CGNotchBase::Scale(double factor) {
    for (int& d : m_Distances) d = RoundClamp(d * factor);
    m_nSpacing = RoundClamp(m_nSpacing * factor);
    m_Attributes.depth = RoundClamp(m_Attributes.depth * factor);
    m_Attributes.width = RoundClamp(m_Attributes.width * factor);
    SetModified(-1);
}

void CGNotchBase::MarkElementsUsed() {
    if (m_pPointA) m_pPointA->SetUsed(1);
    if (m_pPointB) m_pPointB->SetUsed(1);
}

void CGNotchBase::RegisterWithElements() {
    if (m_pPointA) m_pPointA->AddDependant(this);
    if (m_pPointB) m_pPointB->AddDependant(this);
}

void CGSeamLineNotch::SetSource(CGNotch* source, int flag) {
    m_pSource = source;
    m_nSourceFlag = flag;
    SetModified(-1);
}
