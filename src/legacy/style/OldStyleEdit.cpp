// Deleting drafting elements with their clean-up, and picking the nearest
// point or line. A deleted curve first takes itself off every point that lies
// on it, so no point keeps a pointer to it.
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "platform/Rounding.h"

#include <cfloat>
#include <unordered_set>

namespace {

bool IsDerivedPoint(const COldElement* e) {
    if (!e || e->GetKind() != COldElement::kPoint) return false;
    const int s = e->GetSubKind();
    return s == 13 || s == 14 || s == 26 || s == 27 || s == 33 || s == 34;
}

COldElement* BaseOf(const COldElement* p) { return static_cast<const COldPoint*>(p)->GetBasePoint(); }

// The end elements of a line or curve, to be refreshed after it goes.
void EndsOf(const COldElement* e, std::vector<COldElement*>& out) {
    COldElement* a = nullptr;
    COldElement* b = nullptr;
    OldEndElements(e, a, b);
    if (a) out.push_back(a);
    if (b && b != a) out.push_back(b);
}

}  // namespace

int COldStyle::IsDerivationBaseForOther(const COldElement* x, const COldElement* e) const {
    if (!e) return 0;
    for (const COldElement* d : m_lstElements) {
        if (d == x || d == e || d->GetKind() != e->GetKind()) continue;
        if (e->GetKind() == COldElement::kLine) {
            auto* line = static_cast<const COldLine*>(d);
            if (line->HasSourceLine() && line->GetSourceLine() == e) return 1;
        } else if (e->GetKind() == COldElement::kCurve) {
            auto* curve = static_cast<const COldCurve*>(d);
            if (curve->IsDerived() && curve->GetBaseCurve() == e) return 1;
        }
    }
    return 0;
}

void COldStyle::GetDerivedElements(const COldElement* e, COldElementList& out) const {
    out.RemoveAll();
    if (!e) return;
    for (COldElement* d : m_lstElements) {
        if (d == e || d->GetKind() != e->GetKind()) continue;
        if (e->GetKind() == COldElement::kLine && static_cast<const COldLine*>(d)->IsSourceLine(
                                                        static_cast<const COldLine*>(e)))
            out.AddTail(d);
        if (e->GetKind() == COldElement::kCurve && static_cast<const COldCurve*>(d)->IsDerived() &&
            static_cast<const COldCurve*>(d)->GetBaseCurve() == e)
            out.AddTail(d);
    }
}

int COldStyle::IsOnlyMirrorAxis(const COldElement* e) const {
    int axes = 0;
    for (const COldElement* x : m_lstElements) {
        if (x == e || !x->RefersTo(e)) continue;
        if (x->GetKind() != COldElement::kPoint || x->GetSubKind() != 13 ||
            !static_cast<const COldPoint*>(x)->UsesAsMirrorAxis(e))
            return 0;
        ++axes;
    }
    return axes > 0 ? 1 : 0;
}

int COldStyle::FindLineReferring(const COldElement* e, COldElement*& out) const {
    for (COldElement* x : m_lstElements) {
        if (x->GetKind() == COldElement::kLine && x->RefersTo(e)) {
            out = x;
            return 1;
        }
    }
    return 0;
}

int COldStyle::FindLineBetween(const COldElement* a, const COldElement* b, COldElement*& out) const {
    for (COldElement* x : m_lstElements) {
        if (x->GetKind() != COldElement::kLine) continue;
        COldElement* p = nullptr;
        COldElement* q = nullptr;
        OldEndElements(x, p, q);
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
        COldElement* line = nullptr;
        if (!IsOnlyMirrorAxis(e) && e->GetKind() == COldElement::kPoint && !FindLineReferring(e, line))
            e->SetLabelsVisible(0);
        return;
    }
    DeleteUnused(e);
}

void COldStyle::RemoveElementExcept(const COldElement* x, COldElement* e) {
    if (!e || IsReferencedByOther(x, e) || IsDerivationBaseForOther(x, e) || IsUsedByDimension(e)) return;
    DeleteUnused(e);
}

void COldStyle::DeleteUnused(COldElement* e) {
    POSITION pos = FindElementPosition(e);
    if (!pos) return;
    m_lstElements.RemoveAt(pos);
    if (e->GetKind() != COldElement::kPoint) {
        COldElementList owned;
        if (e->GetOwnedElements(owned)) DeleteElements(owned);
    }
    for (COldPiece* p : m_lstPieces) p->ForgetElement(e);
    std::vector<COldElement*> ends;
    EndsOf(e, ends);
    TakeCurveOffItsPoints(e);
    delete e;
    RefreshEnds(ends);
}

void COldStyle::TakeCurveOffItsPoints(const COldElement* curve) {
    if (curve->GetKind() != COldElement::kCurve) return;
    for (COldElement* x : m_lstElements)
        if (x->GetKind() == COldElement::kPoint && x->GetSubKind() == 38 &&
            static_cast<COldPointCurveVertex*>(x)->GetCurve() == curve)
            static_cast<COldPointCurveVertex*>(x)->SetCurve(nullptr);
}

void COldStyle::RefreshEnds(const std::vector<COldElement*>& ends) {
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
        for (COldPiece* p : m_lstPieces) p->ForgetElement(e);
        std::vector<COldElement*> ends;
        EndsOf(e, ends);
        // As the purge does: a point on the curve must not keep pointing at it.
        TakeCurveOffItsPoints(e);
        delete e;
        RefreshEnds(ends);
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
            OldEndElements(e, a, b);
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

void COldStyle::DrawWithDependants(COldElement* e, int size, CDC* dc, const CViewTransform& view) {
    // Without recursion; each element drawn once (a damaged file may hold cycles).
    std::unordered_set<const COldElement*> drawn{e};
    std::vector<COldElement*> todo{e};
    const COldElement* first = m_lstElements.IsEmpty() ? nullptr : m_lstElements.GetHead();
    while (!todo.empty()) {
        COldElement* x = todo.back();
        todo.pop_back();
        x->Draw(size, dc, view);
        for (COldElement* y : m_lstElements)
            if (y != first && y->RefersTo(x) && drawn.insert(y).second) todo.push_back(y);
    }
}

void COldStyle::RefreshCurves() {
    for (COldElement* e : m_lstElements)
        if (e->GetKind() == COldElement::kCurve) static_cast<COldCurve*>(e)->Recompute();
}

int COldStyle::RefitCurves() {
    int curves = 0;
    for (COldElement* e : m_lstElements) {
        if (e->GetKind() != COldElement::kCurve) continue;
        static_cast<COldCurve*>(e)->Refit();
        ++curves;
    }
    if (!curves) return 1;
    for (COldElement* e : m_lstElements) {
        if (e->GetKind() != COldElement::kCurve) continue;
        e->MarkDirty(-1);
        e->MarkDirty(-1);
    }
    for (COldDimension* d : m_lstDimensions) d->SetDirty();
    MarkPiecesDirty(-1);
    return 1;
}

int COldStyle::GetTextsInRect(const CRect& r, COldElementList& out) const {
    out.RemoveAll();
    for (COldElement* e : m_lstElements) {
        if (e->GetKind() != COldElement::kText) continue;
        CRect meet;
        if (meet.IntersectRect(e->GetBounds(m_nBaseSize), r)) out.AddTail(e);
    }
    return out.IsEmpty() ? 0 : 1;
}

int COldStyle::HitDimensionLabel(int x, int y, COldDimension*& out) const {
    for (COldDimension* d : m_lstDimensions) {
        if (d->HitTestLabel(x, y)) {
            out = d;
            return 1;
        }
    }
    return 0;
}

int COldStyle::PickDimension(int x, int y, double tolerance, COldDimension*& out, double& distance) const {
    double best = DBL_MAX;
    COldDimension* found = nullptr;
    for (COldDimension* d : m_lstDimensions) {
        double dist = 0.0;
        if (d->HitTestLine(x, y, tolerance, dist) && dist < best) {
            best = dist;
            found = d;
        }
    }
    if (!found || !(best < tolerance)) return 0;
    out = found;
    distance = best;
    return 1;
}

COldElement* COldStyle::FindBasePoint(COldElement* p) const {
    // A damaged chain may loop: each point is passed once.
    std::unordered_set<const COldElement*> passed;
    while (IsDerivedPoint(p) && BaseOf(p) && passed.insert(p).second) p = BaseOf(p);
    return p;
}

int COldStyle::IsMovablePoint(COldElement* p) const {
    std::unordered_set<const COldElement*> passed;
    while (IsDerivedPoint(p) && BaseOf(p) && passed.insert(p).second) {
        if (p->GetSubKind() == 33 && BaseOf(p) == static_cast<COldPoint*>(p)->GetFirstDirectionPoint()) break;
        p = BaseOf(p);
    }
    if (!p || p->GetKind() != COldElement::kPoint) return 0;
    const int s = p->GetSubKind();
    return s == 1 || s == 2 || s == 20 || s == 38 ? 1 : 0;
}

void COldStyle::MoveBasePoint(COldElement* p, int x, int y, const COldElementList& elements,
                              const COldDimensionList& dimensions, const COldPieceList& pieces) {
    if (p && p->GetKind() == COldElement::kPoint) {
        const int s = p->GetSubKind();
        if (s == 1 || s == 20 || s == 38) static_cast<COldPoint*>(p)->SetPosition(x, y);
    }
    RefreshDependants(elements, dimensions, pieces);
}

void COldStyle::RemoveCurvePoint(COldElement* c, COldElement* p) {
    if (!c || c->GetKind() != COldElement::kCurve || !p) return;
    // Up the derivation to the curve everything else follows.
    std::unordered_set<const COldElement*> passed;
    for (auto* curve = static_cast<COldCurve*>(c); curve->IsDerived() && IsDerivedPoint(p) && passed.insert(c).second;) {
        COldElement* base = curve->GetBaseCurve();
        if (!base || base->GetKind() != COldElement::kCurve || !BaseOf(p) || !base->RefersTo(BaseOf(p))) break;
        c = base;
        p = BaseOf(p);
        curve = static_cast<COldCurve*>(c);
    }
    std::vector<std::pair<COldElement*, COldElement*>> pairs{{c, p}};
    std::unordered_set<const COldElement*> inPairs{c};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        COldElementList derived;
        GetDerivedElements(pairs[i].first, derived);
        for (COldElement* d : derived) {
            if (!inPairs.insert(d).second) continue;
            COldElementList points;
            static_cast<COldCurve*>(d)->GetControlPoints(points);
            for (COldElement* q : points) {
                if (IsDerivedPoint(q) && BaseOf(q) == pairs[i].second) {
                    pairs.emplace_back(d, q);
                    break;
                }
            }
        }
    }
    std::vector<COldElement*> kept;
    for (auto [curveElement, point] : pairs) {
        auto* curve = static_cast<COldCurve*>(curveElement);
        COldElementList points;
        curve->GetControlPoints(points);
        const int sub = curve->GetSubKind();
        const bool keep = ((sub == 1 || sub == 2) && points.GetCount() > 3) || ((sub == 5 || sub == 6) && points.GetCount() > 2);
        if (keep) {
            if (POSITION at = points.Find(point)) points.RemoveAt(at);
            curve->SetControlPoints(points);
            curve->MarkDirty(-1);
            kept.push_back(curve);
            continue;
        }
        RemoveElement(curve);
        if (FindElementPosition(curve)) kept.push_back(curve);
    }
    for (COldElement* curve : kept) static_cast<COldCurve*>(curve)->Recompute();
    COldElementList rest;
    for (auto [curve, point] : pairs)
        if (FindElementPosition(point)) rest.AddTail(point);
    DeleteElements(rest);
}
