// Deleting drafting elements with their clean-up, and picking the nearest
// point or line. A deleted curve first takes itself off every point that lies
// on it, so no point keeps a pointer to it.
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "platform/Rounding.h"

#include <cfloat>
#include <unordered_set>

namespace {

// The end elements of a line or curve, to be refreshed after it goes.
void EndsOf(const COldElement* e, std::vector<COldElement*>& out) {
    COldElement* a = nullptr;
    COldElement* b = nullptr;
    if (e->GetKind() == COldElement::kLine) static_cast<const COldLine*>(e)->GetEndPoints(a, b);
    else if (e->GetKind() == COldElement::kCurve) static_cast<const COldCurve*>(e)->GetEndPoints(a, b);
    if (a) out.push_back(a);
    if (b && b != a) out.push_back(b);
}

}  // namespace

int COldStyle::IsDerivationBase(const COldElement* e) const {
    if (!e) return 0;
    for (const COldElement* x : m_lstElements) {
        if (x == e || x->GetKind() != e->GetKind()) continue;
        if (e->GetKind() == COldElement::kLine) {
            auto* line = static_cast<const COldLine*>(x);
            if (line->IsDerived() && line->GetBaseLine() == e) return 1;
        } else if (e->GetKind() == COldElement::kCurve) {
            auto* curve = static_cast<const COldCurve*>(x);
            if (curve->IsDerived() && curve->GetBaseCurve() == e) return 1;
        }
    }
    return 0;
}

int COldStyle::FindLineBetween(const COldElement* a, const COldElement* b, COldElement*& out) const {
    for (COldElement* x : m_lstElements) {
        if (x->GetKind() != COldElement::kLine) continue;
        COldElement* p = nullptr;
        COldElement* q = nullptr;
        static_cast<const COldLine*>(x)->GetEndPoints(p, q);
        if ((p == a && q == b) || (p == b && q == a)) {
            out = x;
            return 1;
        }
    }
    return 0;
}

void COldStyle::RemoveElement(COldElement* e) {
    if (!e) return;
    if (IsReferenced(e) || IsDerivationBase(e) || IsUsedByDimension(e)) {
        e->SetVisible(0);
        return;
    }
    POSITION pos = FindElementPosition(e);
    if (!pos) return;
    m_lstElements.RemoveAt(pos);
    if (e->GetKind() != COldElement::kPoint) {
        COldElementList owned;
        if (e->GetOwnedElements(owned)) DeleteElements(owned);
    }
    std::vector<COldElement*> ends;
    EndsOf(e, ends);
    if (e->GetKind() == COldElement::kCurve) {
        for (COldElement* x : m_lstElements)
            if (x->GetKind() == COldElement::kPoint && x->GetSubKind() == 38 &&
                static_cast<COldPointCurveVertex*>(x)->GetCurve() == e)
                static_cast<COldPointCurveVertex*>(x)->SetCurve(nullptr);
    }
    delete e;
    for (COldElement* p : ends) {
        if (!FindElementPosition(p)) continue;
        p->SetVisible(p->IsVisible());
        UpdateDimensionsOf(p);
    }
}

void COldStyle::DeleteElements(COldElementList& list) {
    std::unordered_set<const COldElement*> listed(list.begin(), list.end());
    for (bool removed = true; removed;) {
        removed = false;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            POSITION here = pos;
            COldElement* e = list.GetNext(pos);
            bool keep = e->IsVisible() || IsReferenced(e) || IsDerivationBase(e) || IsUsedByDimension(e);
            if (!keep) {
                // The container's first element is not examined.
                POSITION c = m_lstElements.GetHeadPosition();
                if (c) c = COldElementList::NextPosition(c);
                for (; c && !keep; c = COldElementList::NextPosition(c)) {
                    const COldElement* x = m_lstElements.GetAt(c);
                    keep = x->RefersTo(e) && !listed.count(x);
                }
            }
            if (keep) {
                list.RemoveAt(here);
                listed.erase(e);
                removed = true;
                break;
            }
        }
    }
    for (COldElement* e : list) {
        POSITION pos = FindElementPosition(e);
        if (!pos) continue;
        m_lstElements.RemoveAt(pos);
        std::vector<COldElement*> ends;
        EndsOf(e, ends);
        if (e->GetKind() == COldElement::kCurve) {
            // As the purge does: a point on the curve must not keep pointing at it.
            for (COldElement* x : m_lstElements)
                if (x->GetKind() == COldElement::kPoint && x->GetSubKind() == 38 &&
                    static_cast<COldPointCurveVertex*>(x)->GetCurve() == e)
                    static_cast<COldPointCurveVertex*>(x)->SetCurve(nullptr);
        }
        delete e;
        for (COldElement* p : ends) {
            if (!FindElementPosition(p)) continue;
            p->SetVisible(p->IsVisible());
            UpdateDimensionsOf(p);
        }
    }
    list.RemoveAll();
}

int COldStyle::PickPoint(int x, int y, double tolerance, COldElement*& point, CPoint& at, double& distance,
                         int filter) const {
    double best = DBL_MAX;
    COldElement* found = nullptr;
    CPoint foundAt;
    for (COldElement* e : m_lstElements) {
        if (e->GetKind() != COldElement::kPoint || (filter != -1 && e->GetState() != filter)) continue;
        CPoint p;
        double d = 0.0;
        if (!e->HitTest(x, y, tolerance, m_nBaseSize, &p, &d) || d > best) continue;
        best = d;
        found = e;
        foundAt = p;
        if (best <= 0.0001) break;
    }
    if (!found || best > tolerance) return 0;
    point = found;
    at = foundAt;
    distance = best;
    return 1;
}

int COldStyle::PickLineOrCurve(int x, int y, double tolerance, int mask, COldElement*& element, CPoint& at,
                               double& distance) const {
    const int half = RoundClamp(tolerance);
    const CRect square(x - half, y - half, x + half, y + half);
    double best = DBL_MAX;
    long long bestLength = 0;
    COldElement* found = nullptr;
    CPoint foundAt;
    for (COldElement* e : m_lstElements) {
        const int kind = e->GetKind();
        if (!e->IsVisible() || (kind != COldElement::kLine && kind != COldElement::kCurve)) continue;
        if (mask != -1 && !(mask & kind)) continue;
        if (kind == COldElement::kCurve) {
            CRect meet;
            const CRect b = e->GetBounds(m_nBaseSize);
            if (!meet.IntersectRect(b, square) && !(b.PtInRect({x, y}))) continue;
        }
        CPoint p;
        double d = 0.0;
        if (!e->HitTest(x, y, tolerance, m_nBaseSize, &p, &d)) continue;
        long long length = 0;
        if (kind == COldElement::kLine) {
            COldElement* a = nullptr;
            COldElement* b = nullptr;
            static_cast<const COldLine*>(e)->GetEndPoints(a, b);
            CPoint pa, pb;
            if (a && a->GetKind() == COldElement::kPoint) static_cast<COldPoint*>(a)->GetPosition(m_nBaseSize, pa);
            if (b && b->GetKind() == COldElement::kPoint) static_cast<COldPoint*>(b)->GetPosition(m_nBaseSize, pb);
            length = PointDistance(pa, pb);
        }
        const bool better = d < best || (found && kind == COldElement::kLine && found->GetKind() == COldElement::kLine &&
                                         RoundClamp(d) == RoundClamp(best) && length < bestLength);
        if (!better) continue;
        best = d;
        bestLength = length;
        found = e;
        foundAt = p;
    }
    if (!found || best > tolerance) return 0;
    element = found;
    at = foundAt;
    distance = best;
    return 1;
}
