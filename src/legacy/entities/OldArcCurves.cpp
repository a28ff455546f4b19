/*
 * Implements arcs and circles that are defined by points of a style: through three points (sub
 * kinds 3 and 4), the arc about a centre (7) and the circle about a centre (8). A template frame
 * over the open or closed base curve keeps the defining points and does the picking, cutting,
 * copying and storing, while each curve supplies Shape, which turns its points at one size into a
 * polyline. BuildPolyline runs Shape through the base's cache, and at the base size Shape also
 * records the centre and radius that RingFilter reads. Load and CopyFrom fill in element indices
 * only, so LinkReferences must run before the point pointers are used.
 */
#include "legacy/entities/OldArcCurves.h"

#include "legacy/entities/OldHelpers.h"
#include "legacy/entities/OldStoredPoints.h"
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Handed to every polyline builder here, so arcs and circles of the four sub kinds are sampled to
// the same fineness.
constexpr double kArcTolerance = 0.5;
// Two pi to eleven decimals; the arc about a centre shifts its end angle by whole multiples of it.
constexpr double kFullTurn = 6.28318530718;
}  // namespace

// ---- The frame.

template <class Base>
TOldArcCurve<Base>::TOldArcCurve(COldStyle* style, WORD color, int subKind, int penStyle, int penWidth, int points,
                                 int natural1, int natural2, std::vector<int> control)
    : Base(style, color, subKind, penStyle, penWidth),
      m_aDef(static_cast<std::size_t>(points), nullptr),
      m_aDefIndex(static_cast<std::size_t>(points), -1),
      m_nNatural1(natural1),
      m_nNatural2(natural2),
      m_aControl(std::move(control)) {}

// A curve without a style counts size 0 as its base.
template <class Base>
int TOldArcCurve<Base>::BaseIndex() const {
    return this->GetStyle() ? this->GetStyle()->GetBaseSizeIndex() : 0;
}

// The constructor fills the definition with nulls and ReplaceReference can put one back, so this
// test stands before every use of the points' positions in Shape and GetCircleAtSize.
template <class Base>
int TOldArcCurve<Base>::HasAllDefining() const {
    for (const COldPoint* p : m_aDef)
        if (!p) return 0;
    return 1;
}


// Works on pointers and on file indices alike, so the same rule holds before and after
// LinkReferences. The ends are normally accepted in either order.
template <class Base>
template <class T>
int TOldArcCurve<Base>::WholeOf(const std::vector<T>& def, T first, T last, EWholeRule rule) const {
    const int sub = this->GetSubKind();
    // The closed circle through three points is whole from its first point
    // round to it; the open arc's definition runs from its first to its third.
    if (sub == 4 && rule != kEndPoints) return first == def[0] && last == def[0];
    // The circle about a centre has 1 for both natural indices, so it is whole only when both ends
    // are its point on the circle.
    const T a = def[static_cast<std::size_t>(m_nNatural1)], b = def[static_cast<std::size_t>(m_nNatural2)];
    if (sub == 3 && rule == kDefinition) return first == a && last == b;
    return (first == a && last == b) || (first == b && last == a);
}

// Goes to COldCurve::SetEndPoints past this class's own override, because the whole flag follows
// the stricter kDefinition rule here: an arc through three points given from its third point to
// its first is not whole.
template <class Base>
void TOldArcCurve<Base>::SetDefinition(const std::vector<COldPoint*>& points, COldPoint* first, COldPoint* last) {
    // Stops at the shorter of the two lists; defining points without a counterpart keep their old
    // value.
    for (std::size_t i = 0; i < m_aDef.size() && i < points.size(); ++i) m_aDef[i] = points[i];
    COldCurve::SetEndPoints(first, last);
    this->SetWhole(WholeOf(m_aDef, first, last, kDefinition));
    this->MarkDirty(-1);
}

template <class Base>
void TOldArcCurve<Base>::GetDefinition(std::vector<COldPoint*>& points, COldPoint*& first, COldPoint*& last) const {
    points = m_aDef;
    first = this->FirstEnd();
    last = this->LastEnd();
}

// The defaults step in only when both ends are missing. One end given alone leaves the other null.
template <class Base>
void TOldArcCurve<Base>::Define(const std::vector<COldPoint*>& points, COldPoint* first, COldPoint* last,
                                COldPoint* defaultFirst, COldPoint* defaultLast, COldElement* associated) {
    if (!first && !last) {
        first = defaultFirst;
        last = defaultLast;
    }
    SetDefinition(points, first, last);
    m_pAssociated = associated;
}

template <class Base>
void TOldArcCurve<Base>::SetEndPoints(COldPoint* first, COldPoint* last) {
    COldCurve::SetEndPoints(first, last);
    this->SetWhole(WholeOf(m_aDef, first, last, kEndPoints));
}

// Hiding throws the cut away: the ends go back to the natural ones, and showing the curve again
// does not bring the old ends back.
template <class Base>
void TOldArcCurve<Base>::SetVisible(int visible) {
    COldElement::SetVisible(visible);
    if (visible) return;
    // Hidden: uncut (the circle through three points from its first point round).
    COldPoint* a = m_aDef[static_cast<std::size_t>(m_nNatural1)];
    COldPoint* b = this->GetSubKind() == 4 ? a : m_aDef[static_cast<std::size_t>(m_nNatural2)];
    // Set raw, with the whole flag set by hand: the override of SetEndPoints would compare the
    // ends with the natural pair, which a circle running from its first point back to it need not
    // match.
    this->SetEndPointsRaw(a, b);
    this->SetWhole(1);
    this->MarkTrimDirty(-1);
}

// Gives the defining points only. The end points and the associated element are not listed,
// although RefersTo does answer for the end points.
template <class Base>
int TOldArcCurve<Base>::GetReferences(COldElementList& out) const {
    out.RemoveAll();
    for (COldPoint* p : m_aDef)
        if (p) out.AddTail(p);
    return 1;
}

template <class Base>
int TOldArcCurve<Base>::RefersTo(const COldElement* e) const {
    if (!e) return 0;
    for (const COldPoint* p : m_aDef)
        if (p == e) return 1;
    return this->IsEndPoint(e);
}

// A replacement that is not a point counts as null for the definition and the ends. A gap left in
// the definition makes HasAllDefining fail, and BuildPolyline then makes no shape until the point
// is set again.
template <class Base>
void TOldArcCurve<Base>::ReplaceReference(COldElement* oldElement, COldElement* newElement) {
    auto* p = newElement && newElement->GetKind() == COldElement::kPoint ? static_cast<COldPoint*>(newElement)
                                                                           : nullptr;
    int changed = 0;
    for (COldPoint*& d : m_aDef)
        if (d && d == oldElement) d = p, changed = 1;
    COldPoint* first = this->FirstEnd();
    COldPoint* last = this->LastEnd();
    if (first && first == oldElement) first = p, changed = 1;
    if (last && last == oldElement) last = p, changed = 1;
    this->SetEndPointsRaw(first, last);
    // The associated element may be of any kind, so it takes the replacement itself. Its exchange
    // alone does not set changed and so sends no change through the style.
    if (m_pAssociated && m_pAssociated == oldElement) m_pAssociated = newElement;
    if (changed && this->GetStyle()) this->GetStyle()->PropagateChange(this, 1);
}

// A cheap test ahead of the polyline search: a hit must lie in the ring of the tolerance around
// the circle. With radius 100 and tolerance 5, distances from 95 to 105 pass; with radius 3 the
// inner bound stops at 0 and distances up to 8 pass. Other sizes pass untested, as the centre and
// radius are kept for the base size only.
template <class Base>
int TOldArcCurve<Base>::RingFilter(int x, int y, double tolerance, int size) const {
    const int base = BaseIndex();
    if (size != base) return 1;
    // The polyline itself is not wanted: building it makes Shape refresh the base centre and
    // radius, which are stale while the size is dirty.
    if (this->IsDirty(base)) {
        CPointList scratch;
        BuildPolyline(base, scratch);
    }
    const double d =
        std::hypot(static_cast<double>(x) - m_ptBaseCentre.x, static_cast<double>(y) - m_ptBaseCentre.y);
    const double inner = std::max(0.0, m_nBaseRadius - tolerance);
    return d >= inner && d <= m_nBaseRadius + tolerance;
}

// The ring can only rule a position out; one that passes still needs the base class's test, since
// a cut curve covers only part of its ring.
template <class Base>
int TOldArcCurve<Base>::HitTest(int x, int y, double tolerance, int size, CPoint* at, double* distance) {
    return RingFilter(x, y, tolerance, size) ? Base::HitTest(x, y, tolerance, size, at, distance) : 0;
}

template <class Base>
int TOldArcCurve<Base>::HitTestVisible(int x, int y, double tolerance, int size, CPoint* at, double* distance) {
    return RingFilter(x, y, tolerance, size) ? Base::HitTestVisible(x, y, tolerance, size, at, distance) : 0;
}

// Collects the points a pick may hit. With pick set, only points with a position of their own
// count; with visible set, only those on the shown part of the curve, and none when the curve is
// hidden.
template <class Base>
std::vector<COldPoint*> TOldArcCurve<Base>::PickCandidates(int size, int pick, int visible) const {
    std::vector<COldPoint*> out;
    COldElementList on;
    GetControlPoints(on);
    std::vector<COldPoint*> points;
    for (COldElement* e : on) points.push_back(static_cast<COldPoint*>(e));
    // The arc about a centre: its centre too.
    if (this->GetSubKind() == 7 && m_aDef[0]) points.push_back(m_aDef[0]);
    COldElement* first = nullptr;
    COldElement* last = nullptr;
    this->GetEndPoints(first, last);
    CPointList shown;
    if (visible) {
        if (!this->IsVisible()) return out;
        this->GetPolyline(size, shown);
        // The ends of a cut curve need not be control points, so they are added here, unless
        // already in the list.
        for (COldElement* e : {first, last})
            if (e && std::find(points.begin(), points.end(), e) == points.end()) points.push_back(static_cast<COldPoint*>(e));
    }
    for (COldPoint* p : points) {
        const int end = p == first || p == last;
        if (pick && !p->HasOwnPosition()) continue;
        if (pick && visible && !end && !p->IsVisible()) continue;
        // A control point on a part that was cut away must not be hit, so it has to lie within 5
        // units of the shown polyline. The ends bound that polyline and skip the test.
        if (visible && !end) {
            CPoint pos, snapped;
            double d = 0.0;
            POSITION s = nullptr, v = nullptr, e = nullptr;
            if (!p->GetPosition(size, pos) || !LocateOnPolyline(shown, 5.0, pos.x, pos.y, snapped, d, s, v, e)) continue;
        }
        // One point can fill several roles, for instance when a definition names it twice; it is
        // offered once.
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
}

// This method and the three after it differ only in the two flags: the Pick pair wants points with
// a position of their own, the Find pair takes others too, and the Visible variants keep to the
// shown part.
template <class Base>
int TOldArcCurve<Base>::PickAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) {
    return PickNearestPoint(PickCandidates(size, 1, 0), x, y, tolerance, size, nullptr, hit, at);
}

template <class Base>
int TOldArcCurve<Base>::FindAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) {
    return PickNearestPoint(PickCandidates(size, 0, 0), x, y, tolerance, size, nullptr, hit, at);
}

template <class Base>
int TOldArcCurve<Base>::PickAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) {
    return PickNearestPoint(PickCandidates(size, 1, 1), x, y, tolerance, size, nullptr, hit, at);
}

template <class Base>
int TOldArcCurve<Base>::FindAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) {
    return PickNearestPoint(PickCandidates(size, 0, 1), x, y, tolerance, size, nullptr, hit, at);
}

// ControlSpanAt answers with places in the control point list, not in the definition: for the arc
// about a centre, place 0 is the start, which is defining point 1. A place of -1 becomes null.
// Without a span the three element outputs stay as they were.
template <class Base>
int TOldArcCurve<Base>::FindControlSpan(int size, int x, int y, double tolerance, CPoint* at, double* distance,
                                        COldElement** before, COldElement** on, COldElement** after) const {
    int b = -1, o = -1, a = -1;
    if (!this->ControlSpanAt(size, x, y, tolerance, at, distance, &b, &o, &a)) return 0;
    COldElementList controls;
    GetControlPoints(controls);
    const auto point = [&controls](int i) -> COldElement* {
        return i >= 0 ? controls.GetAt(controls.FindIndex(i)) : nullptr;
    };
    if (before) *before = point(b);
    if (on) *on = point(o);
    if (after) *after = point(a);
    return 1;
}

namespace {

// A new free point standing at its own place in every size (the base size's
// as its drafted position), listed in the style.
COldPointFree* AddPlacedPoint(COldStyle* s, WORD color, const std::vector<CPoint>& perSize) {
    // The list is indexed by size and must have an entry for the base size; the callers make it as
    // long as the style's size count.
    const int base = s->GetBaseSizeIndex();
    auto* p = new COldPointFree(s, color, perSize[static_cast<std::size_t>(base)].x,
                                perSize[static_cast<std::size_t>(base)].y);
    p->SetParametric(0);
    for (std::size_t i = 0; i < perSize.size(); ++i) p->SetStoredPosition(static_cast<int>(i), perSize[i].x, perSize[i].y);
    p->MarkDirty(-1);
    s->AddElement(p);
    return p;
}

}  // namespace

// Turns each queued pair of points into a curve of its own in the style: a full round becomes a
// circle through three points, a stretch becomes an arc through its ends and a new middle point.
// The queue is emptied before the checks, so the pairs are gone even when nothing can be made.
template <class Base>
void TOldArcCurve<Base>::CreatePartCurves() {
    COldStyle* s = this->GetStyle();
    std::vector<std::pair<COldPoint*, COldPoint*>> pairs;
    const std::vector<COldPoint*> queued = ListToVector(this->PartPairs());
    this->ClearPartPairs();
    // The queue is flat: p0, p1, p2, p3 stands for (p0, p1) and (p2, p3), and an odd last point is
    // dropped. Repeated pairs count once, but (a, b) and (b, a) stay two, since on a closed curve
    // they are the two complementary stretches.
    for (std::size_t k = 0; k + 1 < queued.size(); k += 2) {
        const std::pair<COldPoint*, COldPoint*> pair{queued[k], queued[k + 1]};
        if (pair.first && pair.second && std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
            pairs.push_back(pair);
    }
    if (!s || pairs.empty() || !HasAllDefining()) return;
    const int sizes = s->GetSizeCount();
    const int base = s->GetBaseSizeIndex();
    const int sub = this->GetSubKind();
    const auto add = [&](COldCurve* made) {
        made->SetColor(this->GetColor());
        made->SetVisibleFlag(1);
        made->MarkDirty(-1);
        s->AddElement(made);
        made->RegisterAsDependant();
    };
    const auto ownThree = [&]() -> COldCurve* {
        if (sub == 3) return new COldCurveArc3P(s, 0, this->GetLineType(), this->GetLineWidth(), m_aDef[0], m_aDef[1], m_aDef[2]);
        return new COldCurveCircle3P(s, 0, this->GetLineType(), this->GetLineWidth(), m_aDef[0], m_aDef[1], m_aDef[2]);
    };
    COldElement* n1 = nullptr;
    COldElement* n2 = nullptr;
    GetNaturalEnds(n1, n2);
    // A single pair spanning the natural ends is made from the curve's own three points, so no
    // extra point enters the style and the new curve depends on the same points.
    if ((sub == 3 || sub == 4) && pairs.size() == 1 &&
        ((pairs[0].first == n1 && pairs[0].second == n2) || (pairs[0].first == n2 && pairs[0].second == n1))) {
        add(ownThree());
        return;
    }
    for (const auto& pair : pairs) {
        COldPoint* const a = pair.first;
        COldPoint* const b = pair.second;
        // Equal points mean the whole round, which an open curve does not have.
        if (a == b) {
            if (!this->IsClosed()) continue;
            if (sub == 4) {
                add(ownThree());
                continue;
            }
            // About the centre: a quarter turn back and a half turn round from the point, in every size.
            std::vector<CPoint> quarter(static_cast<std::size_t>(sizes)), half(static_cast<std::size_t>(sizes));
            // The circle about a centre has only one point on its circumference, but the new
            // circle needs three. The last two factors act as sine and cosine: about (0, 0), the
            // point (10, 0) gives (-10, 0) for the half turn.
            for (int i = 0; i < sizes; ++i) {
                CPoint c, p;
                m_aDef[0]->GetPosition(i, c);
                a->GetPosition(i, p);
                CPoint& q = quarter[static_cast<std::size_t>(i)];
                CPoint& h = half[static_cast<std::size_t>(i)];
                OldRotatePoint(p.x, p.y, c.x, c.y, -1.0, 0.0, &q.x, &q.y);
                OldRotatePoint(p.x, p.y, c.x, c.y, 0.0, -1.0, &h.x, &h.y);
            }
            COldPoint* q = AddPlacedPoint(s, this->GetColor(), quarter);
            COldPoint* h = AddPlacedPoint(s, this->GetColor(), half);
            add(new COldCurveCircle3P(s, 0, this->GetLineType(), this->GetLineWidth(), a, q, h));
            continue;
        }
        // The middle of the stretch from a to b (a closed curve's forward
        // round it) in every size; a size without one takes the base size's.
        const auto middleAt = [&](int i, CPoint& m) {
            // Answers with the number of points in the cut-out stretch, or 0 when there is no
            // stretch or no middle; the caller uses the count as well as the success.
            CPointList full, part;
            this->BuildPolyline(i, full);
            CPoint pa, pb;
            a->GetPosition(i, pa);
            b->GetPosition(i, pb);
            const int cut = this->IsClosed() ? ExtractClosedPartForward(s->GetScale(), full, pa.x, pa.y, pb.x, pb.y, part)
                                             : ExtractOpenPart(s->GetScale(), full, pa.x, pa.y, pb.x, pb.y, part);
            if (!cut || part.IsEmpty()) return 0;
            // Half the length is walked from the stretch's own head, not from a's position, so the
            // start is on the polyline even where a lies slightly beside it.
            const int found = PointAtDistanceOnOpen(s->GetScale(), part, part.GetHead().x, part.GetHead().y,
                                                    static_cast<double>(PolylineLength(part)) / 2.0, m);
            return found ? static_cast<int>(part.GetCount()) : 0;
        };
        std::vector<CPoint> middle(static_cast<std::size_t>(sizes));
        CPoint& atBase = middle[static_cast<std::size_t>(base)];
        // The base size comes first, as it is the fallback for the others, and before any point is
        // added, so a stretch of fewer than four points leaves nothing behind in the style. The
        // other sizes have no such minimum.
        if (middleAt(base, atBase) < 4) continue;
        for (int i = 0; i < sizes; ++i)
            if (i != base && !middleAt(i, middle[static_cast<std::size_t>(i)])) middle[static_cast<std::size_t>(i)] = atBase;
        COldPoint* mid = AddPlacedPoint(s, this->GetColor(), middle);
        add(new COldCurveArc3P(s, 0, this->GetLineType(), this->GetLineWidth(), a, mid, b));
    }
}

// The copy shares the defining points with this curve. It is neither added to the style nor
// registered with its points here; that is left to the caller.
template <class Base>
COldElement* TOldArcCurve<Base>::Clone() const {
    auto* c = static_cast<TOldArcCurve*>(NewOldElement(this->GetStyle(), COldElement::kCurve, this->GetSubKind()));
    if (!c) return nullptr;
    c->SetLineType(this->GetLineType());
    c->SetLineWidth(this->GetLineWidth());
    c->m_aDef = m_aDef;
    c->m_pAssociated = m_pAssociated;
    c->CopyValues(*this);
    c->SetEndPointsRaw(this->FirstEnd(), this->LastEnd());
    c->SetWhole(this->IsWholeCurve());
    // Must follow the definition and the ends: for a hidden curve SetVisible reads the copied
    // definition and resets the ends from it.
    c->SetVisible(this->IsVisible());
    c->SetColor(this->GetColor());
    return c;
}

// Needs the style's element list to be filled, since an index can point to an element that stands
// after this one.
template <class Base>
void TOldArcCurve<Base>::LinkReferences() {
    const COldStyle* s = this->GetStyle();
    for (std::size_t i = 0; i < m_aDef.size(); ++i) m_aDef[i] = OldPointAt(s, m_aDefIndex[i]);
    this->SetEndPointsRaw(OldPointAt(s, this->m_nFirstEndIndex), OldPointAt(s, this->m_nLastEndIndex));
    m_pAssociated = OldElementAt(s, m_nAssociatedIndex);
    // A curve associated with itself would be registered as its own dependant.
    if (m_pAssociated == this) m_pAssociated = nullptr;
}

// Store writes the kind and sub kind in front of this record; they must have been read before this
// call. Records of styles below version 114 have no line width and get 1.
template <class Base>
int TOldArcCurve<Base>::Load(CArchive& ar) {
    int visible = 0, pen = 0, width = 1;
    WORD color = 0;
    ar >> visible >> color >> pen;
    if (this->GetStyle() && this->GetStyle()->GetVersion() >= 114) ar >> width;
    // Sets only the flag: SetVisible would take the ends from the point pointers, which are not
    // linked yet. The same reset is done on the indices further down.
    this->SetVisibleFlag(visible);
    this->SetColor(color);
    this->SetLineType(pen);
    this->SetLineWidth(width);
    for (std::size_t i = 0; i < m_aDefIndex.size(); ++i) {
        ar >> m_aDefIndex[i];
        // The arc's direction flag stands among its indices, after the end point.
        if (i + 1 == m_aDefIndex.size()) LoadValues(ar);
    }
    ar >> m_nAssociatedIndex >> this->m_nFirstEndIndex >> this->m_nLastEndIndex;
    if (!visible) {
        this->m_nFirstEndIndex = m_aDefIndex[static_cast<std::size_t>(m_nNatural1)];
        this->m_nLastEndIndex =
            m_aDefIndex[static_cast<std::size_t>(this->GetSubKind() == 4 ? m_nNatural1 : m_nNatural2)];
    }
    this->SetWhole(WholeOf(m_aDefIndex, this->m_nFirstEndIndex, this->m_nLastEndIndex, kRecord));
    return 1;
}

// Writes the fields in the order Load reads them, always with the line width, so the record fits
// styles from version 114 on.
template <class Base>
int TOldArcCurve<Base>::Store(CArchive& ar) const {
    const COldStyle* s = this->GetStyle();
    ar << static_cast<int>(COldElement::kCurve) << this->GetSubKind() << this->IsVisible() << this->GetColor()
       << this->GetLineType() << this->GetLineWidth();
    for (std::size_t i = 0; i < m_aDef.size(); ++i) {
        ar << OldIndexOf(s, m_aDef[i]);
        if (i + 1 == m_aDef.size()) StoreValues(ar);
    }
    ar << OldIndexOf(s, m_pAssociated) << OldIndexOf(s, this->FirstEnd()) << OldIndexOf(s, this->LastEnd());
    return 1;
}

// Takes over indices from the other curve's style and leaves this curve's defining pointers alone.
// LinkReferences must follow, and it looks the indices up in this curve's style, so both element
// lists have to agree in order.
template <class Base>
void TOldArcCurve<Base>::CopyFrom(const COldElement* other) {
    if (!other || other->GetKind() != COldElement::kCurve || other->GetSubKind() != this->GetSubKind()) return;
    auto* c = static_cast<const TOldArcCurve*>(other);
    const COldStyle* s = c->GetStyle();
    this->SetVisible(c->IsVisible());
    this->SetColor(c->GetColor());
    this->SetLineType(c->GetLineType());
    this->SetLineWidth(c->GetLineWidth());
    CopyValues(*c);
    for (std::size_t i = 0; i < m_aDef.size(); ++i) m_aDefIndex[i] = OldIndexOf(s, c->m_aDef[i]);
    m_nAssociatedIndex = OldIndexOf(s, c->m_pAssociated);
    this->m_nFirstEndIndex = OldIndexOf(s, c->FirstEnd());
    this->m_nLastEndIndex = OldIndexOf(s, c->LastEnd());
    // Judged again from the copied indices, because SetVisible above sets the flag to 1 for a
    // hidden curve on the strength of the old definition.
    this->SetWhole(WholeOf(m_aDefIndex, this->m_nFirstEndIndex, this->m_nLastEndIndex, kRecord));
}

template <class Base>
void TOldArcCurve<Base>::MarkReferencedUsed() {
    COldCurve::MarkReferencedUsed();
    for (COldPoint* p : m_aDef)
        if (p) p->SetUsed(1);
    if (m_pAssociated) m_pAssociated->SetUsed(1);
}

template <class Base>
void TOldArcCurve<Base>::RegisterAsDependant() {
    COldCurve::RegisterAsDependant();
    for (COldPoint* p : m_aDef)
        if (p) p->AddDependant(this);
    if (m_pAssociated) m_pAssociated->AddDependant(this);
}

template <class Base>
int TOldArcCurve<Base>::BuildPolyline(int size, CPointList& out) const {
    // A cycle through a damaged file's points, or a chain too deep: as a
    // missing point, the size stays dirty.
    return this->BuildCached(size, out, [&](CPointList& built) { return HasAllDefining() ? Shape(size, built) : 0; });
}

template <class Base>
void TOldArcCurve<Base>::GetControlPoints(COldElementList& out) const {
    out.RemoveAll();
    for (int i : m_aControl)
        if (COldPoint* p = m_aDef[static_cast<std::size_t>(i)]) out.AddTail(p);
}

template <class Base>
void TOldArcCurve<Base>::GetNaturalEnds(COldElement*& first, COldElement*& last) const {
    first = m_aDef[static_cast<std::size_t>(m_nNatural1)];
    last = m_aDef[static_cast<std::size_t>(m_nNatural2)];
}

// Looks at the control points, not the full definition, so the centre of a circle is not found by
// its role as centre, while RefersTo does find it. Points that merely lie on the curve count here
// too.
template <class Base>
int TOldArcCurve<Base>::UsesElement(const COldElement* e) const {
    if (!e) return 0;
    for (int i : m_aControl)
        if (m_aDef[static_cast<std::size_t>(i)] == e) return 1;
    if (this->IsEndPoint(e)) return 1;
    return e->GetKind() == COldElement::kPoint && static_cast<const COldPoint*>(e)->LiesOnCurve(this);
}

// The member bodies stand in this source file, so each base has to be instantiated here; a further
// base needs its own line.
template class TOldArcCurve<COldCurveOpen>;
template class TOldArcCurve<COldCurveClosed>;

// ---- The circle about a centre.

COldCurveCircle::COldCurveCircle(COldStyle* style, WORD color, int penStyle, int penWidth)
    : TOldArcCurve(style, color, 8, penStyle, penWidth, 2, 1, 1, {1}) {}

// The point on the circle is the default for both ends, so a circle given without ends is whole.
COldCurveCircle::COldCurveCircle(COldStyle* style, WORD color, int penStyle, int penWidth, COldPoint* centre,
                                 COldPoint* onCircle, COldPoint* first, COldPoint* last, COldElement* associated)
    : COldCurveCircle(style, color, penStyle, penWidth) {
    Define({centre, onCircle}, first, last, onCircle, onCircle, associated);
}

// Without valid positions a size other than the base takes the base size's polyline. The base
// itself draws with the value from LastOf and still returns 0. It never calls BuildPolyline, so
// the fallback goes one step deep and cannot loop.
int COldCurveCircle::Shape(int size, CPointList& out) const {
    const int base = BaseIndex();
    CPoint c, p;
    const int valid = GetDefiningPoint(0)->GetPosition(size, c) && GetDefiningPoint(1)->GetPosition(size, p);
    if (!valid) p = LastOf(GetDefiningPoint(1), size);
    if (size == base) {
        m_ptBaseCentre = c;
        m_nBaseRadius = PointDistance(c, p);
    }
    if (valid || size == base) CirclePolyline(c.x, c.y, p.x, p.y, out, kArcTolerance);
    else BuildPolyline(base, out);
    return valid;
}

// A return of 0 does not mean untouched outputs: with all points defined, centre and radius may be
// written even though a position was missing.
int COldCurveCircle::GetCircleAtSize(int size, CPoint& centre, int& radius) const {
    if (!HasAllDefining()) return 0;
    CPoint p;
    const int valid = GetDefiningPoint(0)->GetPosition(size, centre) && GetDefiningPoint(1)->GetPosition(size, p);
    if (!valid) p = LastOf(GetDefiningPoint(1), size);
    radius = PointDistance(centre, p);
    return valid;
}

// ---- The arc about a centre.

COldCurveArc::COldCurveArc(COldStyle* style, WORD color, int penStyle, int penWidth)
    : TOldArcCurve(style, color, 7, penStyle, penWidth, 3, 1, 2, {1, 2}) {}

COldCurveArc::COldCurveArc(COldStyle* style, WORD color, int penStyle, int penWidth, COldPoint* centre,
                           COldPoint* start, COldPoint* end, int direction, COldPoint* first, COldPoint* last,
                           COldElement* associated)
    : COldCurveArc(style, color, penStyle, penWidth) {
    m_nDirection = direction;
    Define({centre, start, end}, first, last, start, end, associated);
}

// The direction stands between the last defining index and the associated index, where Load and
// Store call these two; both must handle the same values in the same order.
void COldCurveArc::LoadValues(CArchive& ar) { ar >> m_nDirection; }
void COldCurveArc::StoreValues(CArchive& ar) const { ar << m_nDirection; }
// The cast holds because Clone creates the copy with the same sub kind and CopyFrom checks it
// first.
void COldCurveArc::CopyValues(const TOldArcCurve& other) {
    m_nDirection = static_cast<const COldCurveArc&>(other).m_nDirection;
}

int COldCurveArc::Shape(int size, CPointList& out) const {
    const int base = BaseIndex();
    CPoint c, s, e;
    const COldPoint* start = GetDefiningPoint(1);
    const COldPoint* end = GetDefiningPoint(2);
    const int hasC = GetDefiningPoint(0)->GetPosition(size, c);
    // The start is not asked once the centre has failed, so it then comes from LastOf as well; the
    // same goes for the end after the start.
    const int hasS = hasC && start->GetPosition(size, s);
    const int valid = hasS && end->GetPosition(size, e);
    if (!hasS) s = LastOf(start, size);
    if (!valid) e = LastOf(end, size);
    if (size == base) {
        m_ptBaseCentre = c;
        m_nBaseRadius = PointDistance(c, s);
    }
    if (!valid && size != base) {
        BuildPolyline(base, out);
        return 0;
    }
    // The end angle is shifted until it lies on the side the direction asks for. From 3 to 1 with
    // direction 0, the end becomes 7.283 and the sweep -4.283; from 1 to 3 with direction 1, the
    // end becomes -3.283 and the sweep 4.283. Equal angles give a sweep of 0.
    const double a1 = GetLineAngle(c, s);
    double a2 = GetLineAngle(c, e);
    if (m_nDirection) {
        while (a1 < a2) a2 -= kFullTurn;
    } else {
        while (a1 > a2) a2 += kFullTurn;
    }
    // The radius comes from the start point alone; the end point gives only the angle, so an end
    // off the circle is joined by a straight last piece.
    ArcPolylineByAngle(c.x, c.y, s.x, s.y, a1 - a2, out, kArcTolerance);
    // Ended at the end point, also when the sampling already reached it.
    if (out.IsEmpty() || out.GetHead() != e) out.AddTail(e);
    return valid;
}

// The end point has no part in the circle, so a missing end position does not make this fail.
int COldCurveArc::GetCircleAtSize(int size, CPoint& centre, int& radius) const {
    if (!HasAllDefining()) return 0;
    CPoint s;
    const int valid = GetDefiningPoint(0)->GetPosition(size, centre) && GetDefiningPoint(1)->GetPosition(size, s);
    if (!valid) s = LastOf(GetDefiningPoint(1), size);
    radius = PointDistance(centre, s);
    return valid;
}

// ---- Through three points.

template <class Base>
int TOldCurve3P<Base>::Shape(int size, CPointList& out) const {
    const int base = this->BaseIndex();
    CPoint p[3];
    for (int i = 0; i < 3; ++i) this->GetDefiningPoint(i)->GetPosition(size, p[i]);
    // Only the base size feeds the ring filter. The radius can come back signed, and the filter
    // compares distances, hence the absolute value.
    if (size == base) {
        CPoint centre;
        int r = 0;
        // No circle: the last centre and radius stay.
        if (CircleFrom3Points(p[0], p[1], p[2], centre, r)) {
            this->m_ptBaseCentre = centre;
            this->m_nBaseRadius = std::abs(r);
        }
    }
    // When no curve can be laid through the points, another size takes the base size's polyline
    // and the base size joins the three points by straight lines, so the curve does not vanish.
    if (!Through(p[0], p[1], p[2], out)) {
        out.RemoveAll();
        if (size != base) {
            this->BuildPolyline(base, out);
        } else {
            for (const CPoint& q : p) out.AddTail(q);
        }
    }
    return 1;
}

// Works on local values and writes the outputs only on success, unlike the curves about a centre.
template <class Base>
int TOldCurve3P<Base>::GetCircleAtSize(int size, CPoint& centre, int& radius) const {
    if (!this->HasAllDefining()) return 0;
    CPoint p[3];
    for (int i = 0; i < 3; ++i)
        if (!this->GetDefiningPoint(i)->GetPosition(size, p[i])) return 0;
    CPoint c;
    int r = 0;
    if (!CircleFrom3Points(p[0], p[1], p[2], c, r)) return 0;
    centre = c;
    radius = std::abs(r);
    return 1;
}

// To be called before the defining points move; FollowAnchors then compares against these places.
// With a point missing nothing is stored and an earlier memory stays.
template <class Base>
void TOldCurve3P<Base>::RememberBasePositions() {
    if (!this->HasAllDefining()) return;
    m_aRemembered.assign(3, CPoint());
    for (std::size_t i = 0; i < 3; ++i)
        this->GetDefiningPoint(static_cast<int>(i))->GetPosition(this->BaseIndex(), m_aRemembered[i]);
    m_bRemembered = 1;
}

// Uses the remembered places once: the mark is cleared first, so a second call without a new
// RememberBasePositions returns 0.
template <class Base>
int TOldCurve3P<Base>::FollowAnchors() {
    if (!m_bRemembered) return 0;
    m_bRemembered = 0;
    if (!this->HasAllDefining()) return 0;
    std::vector<COldPoint*> points(3);
    std::vector<unsigned> flags(3);
    for (std::size_t i = 0; i < 3; ++i) {
        points[i] = this->GetDefiningPoint(static_cast<int>(i));
        // Flag 0 marks a point with a position of its own. Sub kind 38 is grouped with the
        // dependent points, flag 1, even when it has one.
        flags[i] = points[i]->HasOwnPosition() && points[i]->GetSubKind() != 38 ? 0u : 1u;
    }
    return this->MoveFollowers(points, m_aRemembered, flags, 1);
}

template class TOldCurve3P<COldCurveOpen>;
template class TOldCurve3P<COldCurveClosed>;

// Together with its counterpart for the circle, the only step in which the two curves' shapes
// differ; a result of 0 sends Shape to its fallback.
int COldCurveArc3P::Through(const CPoint& a, const CPoint& b, const CPoint& c, CPointList& out) const {
    return ArcPolylineThrough3Points(a.x, a.y, b.x, b.y, c.x, c.y, out, kArcTolerance);
}

int COldCurveCircle3P::Through(const CPoint& a, const CPoint& b, const CPoint& c, CPointList& out) const {
    return CirclePolylineThrough3Points(a.x, a.y, b.x, b.y, c.x, c.y, out, kArcTolerance);
}
