/*
 * Implements curves drawn through a list of control points: polylines, polygons, open splines and
 * closed splines. Loading has two steps: Load reads element indices and settles the ends, and
 * LinkReferences later turns the indices into points, once the elements they name are in the
 * style. Drawing runs from BuildPolyline through WorkPositions, which places each control point in
 * a size, to Shape, which turns the places into an outline. In sizes other than the base,
 * followers are placed from the anchors, the points that keep their own position.
 */
#include "legacy/entities/OldPointCurves.h"

#include "legacy/entities/OldStoredPoints.h"
#include "legacy/style/OldStyle.h"

#include "geometry/PointListOps.h"
#include "geometry/PolylineLocate.h"
#include "geometry/Splines.h"
#include "platform/Archive.h"
#include "platform/NestingGuard.h"

#include <algorithm>

namespace {

// A control index is four bytes: a damaged count cannot run past the file.
constexpr unsigned long long kIndexBytes = 4;

}  // namespace

// Null entries and elements that are not points are dropped; order and repeated points are kept.
template <class Base>
void TOldPointCurve<Base>::SetControlPoints(const COldElementList& points) {
    m_aPoints.clear();
    for (COldElement* e : points)
        if (e && e->GetKind() == COldElement::kPoint) m_aPoints.push_back(static_cast<COldPoint*>(e));
    // In mode 2 the ends are reset to the natural ones at once: first and last point, or the first
    // point twice on a closed curve. Otherwise the caller sets them, as CreatePartCurves does.
    if (this->GetStyle() && this->GetStyle()->GetMode() == 2 && !m_aPoints.empty())
        this->SetEndPointsRaw(m_aPoints.front(), this->IsClosed() ? m_aPoints.front() : m_aPoints.back());
}

template <class Base>
void TOldPointCurve<Base>::GetControlPoints(COldElementList& out) const {
    out.RemoveAll();
    for (COldPoint* p : m_aPoints) out.AddTail(p);
}

// Lists the control points alone; the end points and the associated element are not reported here.
template <class Base>
int TOldPointCurve<Base>::GetReferences(COldElementList& out) const {
    GetControlPoints(out);
    return 1;
}

template <class Base>
void TOldPointCurve<Base>::GetNaturalEnds(COldElement*& first, COldElement*& last) const {
    // Without points both outputs keep what the caller put in them.
    if (m_aPoints.empty()) return;
    first = m_aPoints.front();
    last = m_aPoints.back();
}

template <class Base>
int TOldPointCurve<Base>::RefersTo(const COldElement* e) const {
    if (!e) return 0;
    if (std::find(m_aPoints.begin(), m_aPoints.end(), e) != m_aPoints.end()) return 1;
    return this->IsEndPoint(e);
}

// Swaps each occurrence of the old element among the control points, the ends and the associated
// element. A replacement that is not a point, or is null, removes the control point and clears a
// matching end.
template <class Base>
void TOldPointCurve<Base>::ReplaceReference(COldElement* oldElement, COldElement* newElement) {
    if (oldElement == newElement) return;
    COldPoint* p = newElement && newElement->GetKind() == COldElement::kPoint ? static_cast<COldPoint*>(newElement)
                                                                              : nullptr;
    int changed = 0;
    for (auto it = m_aPoints.begin(); it != m_aPoints.end();) {
        if (*it != oldElement) {
            ++it;
            continue;
        }
        changed = 1;
        // A point stays a point: another kind takes the entry away.
        if (p) *it++ = p;
        else it = m_aPoints.erase(it);
    }
    // The ends are handled apart from the list, since an end point need not be one of the control
    // points.
    COldPoint* first = this->FirstEnd();
    COldPoint* last = this->LastEnd();
    if (first && first == oldElement) first = p, changed = 1;
    if (last && last == oldElement) last = p, changed = 1;
    this->SetEndPointsRaw(first, last);
    if (changed && this->GetStyle()) this->GetStyle()->PropagateChange(this, 1);
    // The associated element may be of another kind, so it takes newElement itself and not p. This
    // swap alone does not propagate a change.
    if (m_pAssociated && m_pAssociated == oldElement) m_pAssociated = newElement;
}

// Hiding a curve also undoes its trimming: the ends go back to the natural ones. SettleEnds
// applies the same rule to a hidden curve on loading.
template <class Base>
void TOldPointCurve<Base>::SetVisible(int visible) {
    COldElement::SetVisible(visible);
    if (visible || m_aPoints.empty()) return;
    this->SetEndPointsRaw(m_aPoints.front(), this->IsClosed() ? m_aPoints.front() : m_aPoints.back());
    this->SetWhole(1);
    this->MarkTrimDirty(-1);
}

template <class Base>
void TOldPointCurve<Base>::SetEndPoints(COldPoint* first, COldPoint* last) {
    COldCurve::SetEndPoints(first, last);
    if (m_aPoints.empty()) return;
    // The curve counts as whole when the ends are its natural ones. For an open curve through A,
    // B, C the pair C, A is whole as well, while A, B is a trimmed part.
    const COldPoint* f = m_aPoints.front();
    const COldPoint* l = m_aPoints.back();
    if (this->IsClosed()) this->SetWhole(first == f && last == f);
    else this->SetWhole((first == f || first == l) && (last == f || last == l));
}

template <class Base>
void TOldPointCurve<Base>::MarkReferencedUsed() {
    COldCurve::MarkReferencedUsed();
    for (COldPoint* p : m_aPoints) p->SetUsed(1);
    if (m_pAssociated) m_pAssociated->SetUsed(1);
}

template <class Base>
void TOldPointCurve<Base>::RegisterAsDependant() {
    COldCurve::RegisterAsDependant();
    for (COldPoint* p : m_aPoints) p->AddDependant(this);
    if (m_pAssociated) m_pAssociated->AddDependant(this);
}

// Resolves the stored indices against the curve's own style. The point list can come out shorter
// than m_aStored, so a place in one must not be used as a place in the other.
template <class Base>
void TOldPointCurve<Base>::LinkReferences() {
    const COldStyle* s = this->GetStyle();
    m_aPoints.clear();
    // An index that names no point is left out; the stored indices stay.
    for (int index : m_aStored)
        if (COldPoint* p = OldPointAt(s, index)) m_aPoints.push_back(p);
    this->SetEndPointsRaw(OldPointAt(s, this->m_nFirstEndIndex), OldPointAt(s, this->m_nLastEndIndex));
    m_pAssociated = OldElementAt(s, m_nStoredAssociated);
    // A curve associated with itself would register as its own dependant in RegisterAsDependant.
    if (m_pAssociated == this) m_pAssociated = nullptr;
}

template <class Base>
void TOldPointCurve<Base>::LoadIndices(CArchive& ar, int replaceNegative) {
    m_aStored.clear();
    int n = 0;
    ar >> n;
    if (n > 0) {
        // Checked before reserve, so that a damaged count is not used to ask for memory.
        ar.CheckCount(n, kIndexBytes);
        m_aStored.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            int index = 0;
            ar >> index;
            // A negative index repeats the one before it: 4, -1, 7 is kept as 4, 4, 7, and a
            // leading -1 becomes 0.
            if (replaceNegative && index < 0) index = m_aStored.empty() ? 0 : m_aStored.back();
            m_aStored.push_back(index);
        }
    }
    // These three follow even when the count is zero or negative, so they are read in every case.
    ar >> m_nStoredAssociated >> this->m_nFirstEndIndex >> this->m_nLastEndIndex;
}

// Compares indices, not pointers, because the points are not linked yet while loading. With 3, 5,
// 9 stored, an open curve accepts 3, 9 and 9, 3; a closed one only 3, 3.
template <class Base>
int TOldPointCurve<Base>::IsNaturalPair(int first, int last) const {
    if (m_aStored.empty()) return 0;
    const int f = m_aStored.front();
    const int l = m_aStored.back();
    if (this->IsClosed()) return first == f && last == f;
    return (first == f && last == l) || (first == l && last == f);
}

// Needs the visible flag, the indices and the end indices, so each Load calls it last. A visible
// curve keeps the ends it read, unless naturalEnds is set, and the whole flag is then derived from
// them.
template <class Base>
void TOldPointCurve<Base>::SettleEnds(int naturalEnds) {
    if (m_aStored.empty()) {
        this->m_nFirstEndIndex = this->m_nLastEndIndex = -1;
        this->SetWhole(1);
        return;
    }
    if (naturalEnds || !this->IsVisible()) {
        this->m_nFirstEndIndex = m_aStored.front();
        this->m_nLastEndIndex = this->IsClosed() ? m_aStored.front() : m_aStored.back();
    }
    this->SetWhole(IsNaturalPair(this->m_nFirstEndIndex, this->m_nLastEndIndex));
}

template <class Base>
int TOldPointCurve<Base>::Store(CArchive& ar) const {
    const COldStyle* s = this->GetStyle();
    ar << static_cast<int>(COldElement::kCurve) << this->GetSubKind() << this->IsVisible() << this->GetColor()
       << this->GetLineType() << this->GetLineWidth() << static_cast<int>(m_aPoints.size());
    // The indices come from the linked points, not from m_aStored, so replaced or inserted points
    // are written as they are now.
    for (const COldPoint* p : m_aPoints) ar << OldIndexOf(s, p);
    ar << OldIndexOf(s, m_pAssociated) << OldIndexOf(s, this->FirstEnd()) << OldIndexOf(s, this->LastEnd());
    return 1;
}

// Copies references as indices in the source's style, leaving this curve's point pointers alone.
// LinkReferences must follow, and it finds the matching points only if this curve's style holds
// its elements in the same order.
template <class Base>
void TOldPointCurve<Base>::CopyFrom(const COldElement* other) {
    if (!other || other->GetKind() != COldElement::kCurve || other->GetSubKind() != this->GetSubKind()) return;
    // The cast relies on the kind and sub-kind test above.
    auto* c = static_cast<const TOldPointCurve*>(other);
    const COldStyle* s = c->GetStyle();
    this->SetVisible(c->IsVisible());
    this->SetColor(c->GetColor());
    this->SetLineType(c->GetLineType());
    this->SetLineWidth(c->GetLineWidth());
    m_aStored.clear();
    for (const COldPoint* p : c->m_aPoints) m_aStored.push_back(OldIndexOf(s, p));
    m_nStoredAssociated = OldIndexOf(s, c->m_pAssociated);
    this->m_nFirstEndIndex = OldIndexOf(s, c->FirstEnd());
    this->m_nLastEndIndex = OldIndexOf(s, c->LastEnd());
    // Set last, because SetVisible above can itself set the flag when the source is hidden.
    this->SetWhole(c->IsWholeCurve());
}

// Answers 1 for a follower and 0 for an anchor. On an open curve a vertex of sub-kind 38 follows
// only the curve it belongs to; for any other curve it is an anchor. A closed curve goes by
// HasOwnPosition alone.
template <class Base>
unsigned TOldPointCurve<Base>::FollowFlag(const COldPoint* p) const {
    if (this->IsClosed()) return p->HasOwnPosition() ? 0u : 1u;
    if (p->GetSubKind() == 38) return static_cast<const COldPointCurveVertex*>(p)->GetCurve() == this ? 1u : 0u;
    return p->HasOwnPosition() ? 0u : 1u;
}

// Fills one place per control point, even on failure: after the first point that fails, no further
// point is asked and the last position obtained stands in for the rest. With followAll, points of
// sub-kind 38 count as followers whatever their curve, so none of them is asked for its position
// in this size.
template <class Base>
int TOldPointCurve<Base>::WorkPositions(int size, std::vector<CPoint>& work, std::vector<unsigned>& flags,
                                        int followAll) const {
    const COldStyle* s = this->GetStyle();
    const int base = s ? s->GetBaseSizeIndex() : 0;
    const std::size_t n = m_aPoints.size();
    work.assign(n, CPoint());
    flags.assign(n, 0);
    int ok = 1;
    CPoint last;
    // In the base size each point stands where it says, and all flags stay 0.
    if (size == base) {
        for (std::size_t i = 0; i < n; ++i) {
            if (ok) ok = m_aPoints[i]->GetPosition(base, last);
            work[i] = last;
        }
        return ok;
    }
    std::vector<CPoint> old(n);
    for (std::size_t i = 0; i < n; ++i) {
        const COldPoint* p = m_aPoints[i];
        flags[i] = followAll ? (p->HasOwnPosition() && p->GetSubKind() != 38 ? 0u : 1u) : FollowFlag(p);
        // Followers and anchors alike are asked for their base position, since the redistribution
        // compares the base places with the anchors' new ones.
        if (ok) ok = p->GetPosition(base, last);
        old[i] = last;
        if (ok && flags[i] == 0) ok = p->GetPosition(size, last);
        work[i] = flags[i] == 0 ? last : old[i];
    }
    RedistributeAroundAnchors(old, flags, work);
    return ok;
}

// The plain outline: the places themselves, joined in order. A polygon's first point is not
// repeated at the end.
template <class Base>
void TOldPointCurve<Base>::Shape(int, const std::vector<CPoint>& work, const std::vector<unsigned>&,
                                 CPointList& out) const {
    out.RemoveAll();
    for (const CPoint& p : work) out.AddTail(p);
}

template <class Base>
int TOldPointCurve<Base>::BuildPolyline(int size, CPointList& out) const {
    // A pending move of the followers is carried out first, or the outline would be built from
    // places they are about to leave.
    if (m_bRemembered) const_cast<TOldPointCurve*>(this)->FollowAnchors();
    // Asked again while building (a cycle through a damaged file's points),
    // or nested too deep: as a missing point, the size stays dirty.
    return this->BuildCached(size, out, [&](CPointList& built) {
        std::vector<CPoint> work;
        std::vector<unsigned> flags;
        int r = WorkPositions(size, work, flags, 0);
        // With no points WorkPositions has nothing to fail on and answers 1, so the failure is set
        // here.
        if (m_aPoints.empty()) r = 0;
        Shape(size, work, flags, built);
        return r;
    });
}

// Call this before anchors move. The next FollowAnchors, called directly or by BuildPolyline or
// GetFollowingEndPosition, takes these as the old places. They are matched to the control points
// by place in the list, so the list must not change in between.
template <class Base>
void TOldPointCurve<Base>::RememberBasePositions() {
    const COldStyle* s = this->GetStyle();
    if (!s) return;
    m_aRemembered.clear();
    for (COldPoint* p : m_aPoints) {
        CPoint at;
        p->GetPosition(s->GetBaseSizeIndex(), at);
        m_aRemembered.push_back(at);
    }
    m_bRemembered = 1;
}

template <class Base>
int TOldPointCurve<Base>::FollowAnchors() {
    if (!m_bRemembered) return 0;
    // Lowered before anything moves: should the move ask for the outline, BuildPolyline does not
    // enter here again.
    m_bRemembered = 0;
    std::vector<unsigned> flags(m_aPoints.size());
    for (std::size_t i = 0; i < m_aPoints.size(); ++i) flags[i] = FollowFlag(m_aPoints[i]);
    return this->MoveFollowers(m_aPoints, m_aRemembered, flags, !this->IsClosed());
}

template <class Base>
int TOldPointCurve<Base>::UsesElement(const COldElement* e) const {
    if (!e) return 0;
    if (RefersTo(e) || this->IsEndPoint(e)) return 1;
    return e->GetKind() == COldElement::kPoint && static_cast<const COldPoint*>(e)->LiesOnCurve(this);
}

// PickAt filters the candidates through TakesInPick and passes no outline; PickAtVisible takes all
// control points and passes the curve's polyline.
template <class Base>
int TOldPointCurve<Base>::PickControl(int x, int y, double tolerance, int size, const CPointList* onPart,
                                      COldElement** hit, CPoint* at, int filtered) const {
    std::vector<COldPoint*> candidates;
    for (COldPoint* p : m_aPoints)
        if (!filtered || TakesInPick(p)) candidates.push_back(p);
    return PickNearestPoint(candidates, x, y, tolerance, size, onPart, hit, at);
}

template <class Base>
int TOldPointCurve<Base>::FindControlSpan(int size, int x, int y, double tolerance, CPoint* at, double* distance,
                                          COldElement** before, COldElement** on, COldElement** after) const {
    int b = -1, o = -1, a = -1;
    if (!this->ControlSpanAt(size, x, y, tolerance, at, distance, &b, &o, &a)) return 0;
    // An index of -1 means no such point and becomes null. The others are places in the control
    // point list.
    const auto point = [this](int i) -> COldElement* { return i >= 0 ? m_aPoints[static_cast<std::size_t>(i)] : nullptr; };
    if (before) *before = point(b);
    if (on) *on = point(o);
    if (after) *after = point(a);
    return 1;
}

template <class Base>
int TOldPointCurve<Base>::LocateControlSpan(int size, int x, int y, double tolerance, CPoint* at, double* distance,
                                            int* before, int* on, int* after) const {
    return this->ControlSpanAt(size, x, y, tolerance, at, distance, before, on, after);
}

template <class Base>
int TOldPointCurve<Base>::PickAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) {
    return PickControl(x, y, tolerance, size, nullptr, hit, at, 1);
}

template <class Base>
int TOldPointCurve<Base>::PickAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) {
    if (!this->IsVisible()) return 0;
    CPointList visible;
    this->GetPolyline(size, visible);
    return PickControl(x, y, tolerance, size, &visible, hit, at, 0);
}

// Finds the control point after which a position falls along the curve. With corners A (0, 0), B
// (10, 0), C (20, 0), the position (14, 0) lies on the segment starting at B, so after is B and
// existing 0; (10, 0) gives B with existing 1. If nothing lies within the tolerance, both outputs
// stay untouched.
template <class Base>
int TOldPointCurve<Base>::LocatePosition(int x, int y, double tolerance, COldElement*& after, int& existing) const {
    const COldStyle* s = this->GetStyle();
    if (!s || m_aPoints.empty()) return 0;
    const int base = s->GetBaseSizeIndex();
    CPointList full;
    this->BuildPolyline(base, full);
    CPoint snapped;
    double d = 0.0;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    const int found = this->IsClosed()
                          ? LocateOnClosedPolyline(full, tolerance, x, y, snapped, d, segStart, vertex, segEnd)
                          : LocateOnPolyline(full, tolerance, x, y, snapped, d, segStart, vertex, segEnd);
    if (!found) return 0;
    const int at = full.IndexOf(vertex ? vertex : segStart);
    // Each control point's place on the polyline, searched onward from the last.
    const std::vector<CPoint> pts = ListToVector(full);
    std::size_t from = 0;
    after = m_aPoints.front();
    existing = 0;
    for (COldPoint* p : m_aPoints) {
        CPoint pos;
        p->GetPosition(base, pos);
        std::size_t k = from;
        while (k < pts.size() && pts[k] != pos) ++k;
        // The search ends at the first control point beyond the position, and also at one that is
        // not on the polyline; later points are then not considered.
        if (k == pts.size() || static_cast<int>(k) > at) break;
        after = p;
        existing = vertex && static_cast<int>(k) == at;
        // Kept at k, not k + 1, so that two control points in one place both find the same corner.
        from = k;
    }
    return 1;
}

// Makes a new curve for each queued pair of points and adds it to the style. The parts share this
// curve's points instead of copying them, and this curve itself stays.
template <class Base>
void TOldPointCurve<Base>::CreatePartCurves() {
    COldStyle* s = this->GetStyle();
    // Copied and cleared before the checks, so the queue is used up even when nothing is made.
    const std::vector<COldPoint*> queued = ListToVector(this->PartPairs());
    this->ClearPartPairs();
    if (!s || m_aPoints.empty() || queued.size() < 2) return;
    const int closed = this->IsClosed();
    const int base = s->GetBaseSizeIndex();
    // The pairs' points put in where they lie along the curve.
    for (COldPoint* p : queued) {
        if (!p || std::find(m_aPoints.begin(), m_aPoints.end(), p) != m_aPoints.end()) continue;
        CPoint at;
        COldElement* after = nullptr;
        int existing = 0;
        // A point more than 5 units off the curve is not put in; its pair is then skipped below,
        // where indexOf answers -1.
        if (!p->GetPosition(base, at) || !this->LocatePosition(at.x, at.y, 5.0, after, existing)) continue;
        const auto it = std::find(m_aPoints.begin(), m_aPoints.end(), after);
        m_aPoints.insert(it == m_aPoints.end() ? m_aPoints.end() : it + 1, p);
        // The next pass needs an outline that runs through the new point: LocatePosition stops at
        // a control point it does not find there.
        this->MarkDirty(-1);
        s->PropagateChange(this, 1);
    }
    const auto indexOf = [this](const COldPoint* p) {
        const auto it = std::find(m_aPoints.begin(), m_aPoints.end(), p);
        return it == m_aPoints.end() ? -1 : static_cast<long>(it - m_aPoints.begin());
    };
    const auto add = [&](const std::vector<COldPoint*>& part, int whole) {
        COldCurve* made = MakePart(whole);
        COldElementList points;
        for (COldPoint* p : part) points.AddTail(p);
        // The control points go in before the ends, because SetEndPoints compares the ends with
        // them to set the whole flag.
        made->SetControlPoints(points);
        made->SetEndPoints(part.front(), whole ? part.front() : part.back());
        made->SetVisibleFlag(1);
        made->MarkDirty(-1);
        s->AddElement(made);
        made->RegisterAsDependant();
    };
    // One point queued twice on a closed curve asks for all of it. The copy starts at the list's
    // first point, not at the queued one.
    if (closed && queued.size() == 2 && queued[0] == queued[1] && indexOf(queued[0]) >= 0) {
        add(m_aPoints, 1);
        return;
    }
    const long n = static_cast<long>(m_aPoints.size());
    // Indices are looked up only now, since the insertions above shift them. An odd point left at
    // the end of the queue has no partner and is ignored.
    for (std::size_t k = 0; k + 1 < queued.size(); k += 2) {
        long a = indexOf(queued[k]), b = indexOf(queued[k + 1]);
        if (a < 0 || b < 0 || a == b) continue;
        std::vector<COldPoint*> part;
        if (closed) {
            // Walks forward and wraps round: of five points, a = 3 and b = 1 give 3, 4, 0, 1. It
            // ends because b is a valid index.
            for (long i = a;; i = (i + 1) % n) {
                part.push_back(m_aPoints[static_cast<std::size_t>(i)]);
                if (i == b) break;
            }
        } else {
            const long from = std::min(a, b), to = std::max(a, b);
            part.assign(m_aPoints.begin() + from, m_aPoints.begin() + to + 1);
            // The part runs from the pair's first point to its second: a = 3, b = 1 takes 1, 2, 3
            // and turns it into 3, 2, 1.
            if (a > b) std::reverse(part.begin(), part.end());
        }
        if (part.size() >= 2) add(part, 0);
    }
}

COldCurve* COldCurvePolyline::MakePart(int) const {
    return new COldCurvePolyline(GetStyle(), GetColor(), GetLineType(), GetLineWidth());
}

// A part with two different ends does not close, so it becomes a polyline; only the whole curve
// stays a polygon.
COldCurve* COldCurvePolygon::MakePart(int whole) const {
    if (whole) return new COldCurvePolygon(GetStyle(), GetColor(), GetLineType(), GetLineWidth());
    return new COldCurvePolyline(GetStyle(), GetColor(), GetLineType(), GetLineWidth());
}

COldCurve* COldCurveSpline::MakePart(int) const {
    return new COldCurveSpline(GetStyle(), GetColor(), GetLineType(), GetLineWidth());
}

COldCurve* COldCurveClosedSpline::MakePart(int whole) const {
    if (whole) return new COldCurveClosedSpline(GetStyle(), GetColor(), GetLineType(), GetLineWidth());
    return new COldCurveSpline(GetStyle(), GetColor(), GetLineType(), GetLineWidth());
}

// The template bodies are in this source file, so each base in use needs its instantiation here;
// another one would fail to link.
template class TOldPointCurve<COldCurveOpen>;
template class TOldPointCurve<COldCurveClosed>;

// ---- Polyline and polygon records.

namespace {

// Visible, colour, pen style; the width from version 114.
void LoadCurveHead(COldCurve& c, CArchive& ar, int colorFrom, int penFrom) {
    const int v = c.GetStyle() ? c.GetStyle()->GetVersion() : 164;
    int visible = 0;
    ar >> visible;
    c.SetVisibleFlag(visible);
    // A field missing from an older record must not be read, or all later ones shift. A spline of
    // version 106 (colour from 104, pen from 109) has visible and colour only, and gets width 1.
    if (v >= colorFrom) {
        WORD color = 0;
        ar >> color;
        c.SetColor(color);
    }
    if (v >= penFrom) {
        int pen = 0;
        ar >> pen;
        c.SetLineType(pen);
    }
    if (v >= 114) {
        int width = 1;
        ar >> width;
        c.SetLineWidth(width);
    } else {
        c.SetLineWidth(1);
    }
}

int Mode2(const COldCurve& c) { return c.GetStyle() && c.GetStyle()->GetMode() == 2; }

}  // namespace

int COldCurvePolyline::Load(CArchive& ar) {
    LoadCurveHead(*this, ar, 0, 0);
    LoadIndices(ar, 1);
    if (!m_aStored.empty()) {
        // Missing ends are filled in before SettleEnds, which then sees the natural pair and marks
        // the curve whole.
        if (m_nFirstEndIndex < 0) m_nFirstEndIndex = m_aStored.front();
        if (m_nLastEndIndex < 0) m_nLastEndIndex = m_aStored.back();
    }
    SettleEnds(Mode2(*this));
    return 1;
}

// Exchanges each end point of sub-kind 20 for a new vertex tied to this curve, at the same base
// position. FollowFlag then treats that end as a follower.
void COldCurvePolyline::ReplaceRelativeEnds() {
    COldStyle* s = GetStyle();
    if (!s || ControlPoints().empty()) return;
    const int base = s->GetBaseSizeIndex();
    // A curve that starts and ends on one point replaces it once.
    std::vector<COldPoint*> ends{ControlPoints().front()};
    if (ControlPoints().back() != ends.front()) ends.push_back(ControlPoints().back());
    for (COldPoint* end : ends) {
        if (!end || end->GetSubKind() != 20 || !s->FindElementPosition(end)) continue;
        CPoint at;
        end->GetPosition(base, at);
        auto* vertex = new COldPointCurveVertex(s, end->GetColor(), at.x, at.y);
        vertex->SetCurve(this);
        vertex->SetVisibleFlag(end->IsVisible());
        // The order matters: the vertex joins the style before references are turned to it, and
        // the old point leaves only after nothing should refer to it. ReplaceReference changes the
        // control list, which is why the ends were copied first.
        s->AddElement(vertex);
        s->ReplaceReference(end, vertex);
        s->RemoveElement(end);
    }
}

// Gives the place of the curve's first or last control point as a follower of the anchors, in one
// size. Other points are refused.
int COldCurvePolyline::GetFollowingEndPosition(int size, const COldPoint* point, CPoint& out) const {
    if (HasRemembered()) const_cast<COldCurvePolyline*>(this)->FollowAnchors();
    const std::vector<COldPoint*>& pts = ControlPoints();
    if (pts.empty() || !HasSize(size) || (point != pts.front() && point != pts.back())) return 0;
    if (m_aFollowBusy.size() != static_cast<std::size_t>(GetSizeSlots())) m_aFollowBusy.assign(GetSizeSlots(), 0);
    // One flag per size: a chain that comes back for the same size answers 0 instead of running
    // on, while another size can still be worked out.
    CNestingGuard guard(m_aFollowBusy[static_cast<std::size_t>(size)]);
    if (!guard) return 0;
    std::vector<CPoint> work;
    std::vector<unsigned> flags;
    if (!WorkPositions(size, work, flags, 1)) return 0;
    out = point == pts.front() ? work.front() : work.back();
    return 1;
}

int COldCurvePolygon::Load(CArchive& ar) {
    LoadCurveHead(*this, ar, 0, 0);
    LoadIndices(ar, 0);
    SettleEnds(Mode2(*this));
    return 1;
}

// ---- Splines.

int COldCurveSpline::Load(CArchive& ar) {
    LoadCurveHead(*this, ar, 104, 109);
    LoadIndices(ar, 0);
    const int v = GetStyle() ? GetStyle()->GetVersion() : 164;
    // Before version 109 the end indices are read but overruled by the natural ones.
    SettleEnds(v < 109 || Mode2(*this));
    return 1;
}

int COldCurveSpline::IsFirstStoredIndex(int index) const { return !m_aStored.empty() && m_aStored.front() == index; }

// Goes by whichever index is stored first. With 4, 9, 2 stored, (9, 2) gives 1 and (2, 9) gives 0;
// if neither is stored the answer is 1.
int COldCurveSpline::IsStoredBefore(int a, int b) const {
    for (int i : m_aStored) {
        if (i == a) return 1;
        if (i == b) return 0;
    }
    return 1;
}

namespace {

// A tenth of the style's scale; without a style, 100 gives 10.
double SplineTolerance(const COldCurve& c) { return (c.GetStyle() ? c.GetStyle()->GetScale() : 100) * 0.1; }

}  // namespace

void COldCurveSpline::Shape(int size, const std::vector<CPoint>& work, const std::vector<unsigned>& flags,
                            CPointList& out) const {
    // Another size: the followers take the place the anchors gave them.
    if (GetStyle() && size != GetStyle()->GetBaseSizeIndex()) {
        const std::vector<COldPoint*>& pts = ControlPoints();
        for (std::size_t i = 0; i < pts.size() && i < work.size(); ++i) {
            if (flags[i] == 0) continue;
            // Building the outline here also changes the points, although the method is const.
            // With the parametric flag off, InsertSize later derives a new size from these stored
            // positions.
            pts[i]->SetStoredPosition(size, work[i].x, work[i].y);
            pts[i]->SetParametric(0);
        }
    }
    CPointList in;
    for (const CPoint& p : work) in.AddTail(p);
    out.RemoveAll();
    MakeSplineThroughPoints(in, 0, SplineTolerance(*this), out, 1);
}

int COldCurveClosedSpline::Load(CArchive& ar) {
    LoadCurveHead(*this, ar, 104, 109);
    LoadIndices(ar, 0);
    SettleEnds(Mode2(*this));
    return 1;
}

void COldCurveClosedSpline::Shape(int, const std::vector<CPoint>& work, const std::vector<unsigned>&,
                                  CPointList& out) const {
    CPointList in;
    for (const CPoint& p : work) in.AddTail(p);
    // The first place is repeated to close the ring: A, B, C goes in as A, B, C, A. Unlike the
    // open spline, nothing is written back to the points.
    if (!work.empty()) in.AddTail(work.front());
    out.RemoveAll();
    MakeSplineThroughPoints(in, 1, SplineTolerance(*this), out, 1);
}
