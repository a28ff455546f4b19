// The assistant curve's line, end attachments and the element and primitive
// references the piece's clean-up and propagation rely on.
#include "model/kinds/GAssistantCurve.h"

#include "geometry/Distances.h"
#include "settings/Settings.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GGradeDataLabel.h"

#include <cfloat>

CGAssistantCurve* CGAssistantCurve::CGAssistantCurveWithLine(CGPattern* piece, CGDPLine* line) {
    auto* curve = new CGAssistantCurve(piece);
    curve->m_pLine = line;
    return curve;
}

void CGAssistantCurve::SetLine(CGDPLine* line) {
    m_pLine = line;
    SetModified(-1);
}

void CGAssistantCurve::GetParams(CAssistantEnd* start, CAssistantEnd* end) const {
    *start = m_ends[0];
    *end = m_ends[1];
}

void CGAssistantCurve::SetParams(const CAssistantEnd& start, const CAssistantEnd& end) {
    m_ends[0] = start;
    m_ends[1] = end;
    SetModified(-1);
}

void CGAssistantCurve::GetNotchParams(int out[kNotchValueCount]) const {
    for (int i = 0; i < kNotchValueCount; ++i) out[i] = m_notch[i];
}

void CGAssistantCurve::SetNotchParams(const int in[kNotchValueCount]) {
    for (int i = 0; i < kNotchValueCount; ++i) m_notch[i] = in[i];
    SetModified(-1);
}

namespace {
// The further elements an end refers to by its tie type.
void ForEndElements(CAssistantEnd& end, auto visit) {
    if (end.m_nType & TIE_BY_DISTANCE) visit(end.m_pElement1);
    if (end.m_nType & TIE_BY_RATIO) visit(end.m_pElement2);
}
}  // namespace

void CGAssistantCurve::GetElements(CGDPPrimitiveList* list) {
    list->RemoveAll();
    if (m_pLine) list->AddTail(m_pLine);
    for (CAssistantEnd& end : m_ends)
        ForEndElements(end, [list](CGDPPrimitive*& e) { if (e) list->AddTail(e); });
}

int CGAssistantCurve::UsesElement(const CGDPPrimitive* element) {
    if (!element) return FALSE;
    if (element == m_pLine) return TRUE;
    bool used = false;
    for (CAssistantEnd& end : m_ends)
        ForEndElements(end, [&](CGDPPrimitive*& e) { used = used || e == element; });
    return used;
}

void CGAssistantCurve::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    bool changed = false;
    if (m_pLine == oldElement) {
        m_pLine = dynamic_cast<CGDPLine*>(newElement);
        changed = true;
    }
    for (CAssistantEnd& end : m_ends) {
        for (CGDPPrimitive** e : {&end.m_pElement1, &end.m_pElement2}) {
            if (*e == oldElement) {
                *e = newElement;
                changed = true;
            }
        }
    }
    if (changed) SetModified(-1);
}

int CGAssistantCurve::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    int replaced = 0;
    for (CAssistantEnd& end : m_ends) {
        if (end.m_pPrimitive == oldPrimitive) {
            end.m_pPrimitive = newPrimitive;
            ++replaced;
        }
    }
    if (replaced) SetModified(-1);
    return replaced;
}

void CGAssistantCurve::GetPrimitives(CGPPrimitiveList* list) {
    list->RemoveAll();
    for (const CAssistantEnd& end : m_ends)
        if (end.m_pPrimitive) list->AddTail(end.m_pPrimitive);
}

int CGAssistantCurve::UsesPrimitive(const CGPPrimitive* primitive) {
    return primitive && (m_ends[0].m_pPrimitive == primitive || m_ends[1].m_pPrimitive == primitive);
}

void CGAssistantCurve::MarkElementsUsed() {
    CGDPPrimitiveList list;
    GetElements(&list);
    for (CGDPPrimitive* e : list) e->SetUsed(1);
}

void CGAssistantCurve::RegisterWithElements() {
    CGDPPrimitiveList list;
    GetElements(&list);
    for (CGDPPrimitive* e : list) e->AddDependant(this);
}

int CGAssistantCurve::PickNodeByGrading(int size, int x, int y, double tol, CGDCtrlPoint** node, double* distance,
                                        int wantGrading, int wantOther) const {
    if (!m_pLine) return 0;
    double best = DBL_MAX;
    CGDCtrlPoint* found = nullptr;
    for (POSITION pos = m_pLine->GetFirstNodePosition(); pos;) {
        CGDCtrlPoint* n = m_pLine->GetNextNode(pos);
        const bool takes = n->m_nGrading ? (g_ShowGradePoints && wantGrading) : (g_ShowNonGradePoints && wantOther);
        if (!takes || !n->m_pPoint || size < 0 || size >= n->m_pPoint->GetPosCount()) continue;
        double d = 0.0;
        PointDistanceEx(n->m_pPoint->GetPos(size), CPoint(x, y), d);
        if (d < best) {
            best = d;
            found = n;
        }
    }
    if (!found || best > tol) return 0;
    *node = found;
    *distance = best;
    return 1;
}

int CGAssistantCurve::PickGradeLabel(int x, int y, double tol, CGGradeDataLabel** label, double* distance) const {
    if (!m_pLine) return 0;
    CGradeLabelNearest nearest;
    for (POSITION pos = m_pLine->GetFirstNodePosition(); pos;)
        nearest.Offer(m_pLine->GetNextNode(pos)->GetGradeLabel(), x, y, tol);
    return nearest.Take(tol, label, distance);
}
