// What a template piece answers about its shape: the anchor displacement per
// size, cached bounds (plain and turned into the work area), its outlines,
// area, perimeter, hit tests over its items and the grain line across it.
#include "template/pieces/TplPiece.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/items/TplPieceDart.h"
#include "template/items/TplPiecePleat.h"
#include "template/pieces/TplPieceBorder.h"
#include "template/pieces/TplPieceGrainLine.h"
#include "template/pieces/TplPieceItem.h"
#include "template/points/TplPoint.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {

// Items that do not take part in the piece's bounds.
bool OutsideBounds(int kind) {
    // Since these kinds are skipped, moving a grain line or a text leaves the cached bounds
    // correct.
    return kind == CTplPieceItem::kGrainLine || kind == CTplPieceItem::kText || kind == CTplPieceItem::kPointMark ||
           kind == CTplPieceItem::kAssistLine || kind == CTplPieceItem::kAssistCurve;
}

// Kinds are tested as bits, so a mask such as kDrill | kBorder admits both. The value -1 admits
// every item.
bool Considered(const CTplPieceItem* item, int mask) { return mask == -1 || (item->GetKind() & mask) != 0; }

CPoint Centre(const CRect& r) {
    // The sums are made in 64 bits: two sides at 2,000,000,000 add up to more than an int can
    // hold.
    return {static_cast<LONG>((static_cast<long long>(r.left) + r.right) / 2),
            static_cast<LONG>((static_cast<long long>(r.top) + r.bottom) / 2)};
}

// r moved by minus `by`, each side held in the int range (a damaged file's
// coordinates may lie near its ends). An empty rectangle stays as it is.
CRect Moved(const CRect& r, const CPoint& by) {
    if (r.IsRectEmpty()) return r;
    const auto move = [](LONG v, LONG d) {
        // The subtraction is widened before the clamp; clamping an int result would come too late,
        // after the overflow.
        return static_cast<LONG>(std::clamp<long long>(static_cast<long long>(v) - d, INT_MIN, INT_MAX));
    };
    return CRect(move(r.left, by.x), move(r.top, by.y), move(r.right, by.x), move(r.bottom, by.y));
}

}  // namespace

// Null when the piece has no border, which is why the methods below test the result or ask
// HasOuterOutline first.
CTplPieceBorder* CTplPiece::Border() const {
    CTplPieceItem* item = nullptr;
    return FindItem(CTplPieceItem::kBorder, item) ? static_cast<CTplPieceBorder*>(item) : nullptr;
}

// How far the anchor has moved from its base place in this size. With the anchor at (100, 50) in
// the base size and (130, 60) here, the result is (30, 10). It is zero for the base size, without
// an anchor or style, or when either position is missing.
CPoint CTplPiece::GetAnchorOffset(int size) const {
    if (!m_pAnchor || !m_pStyle || size == m_pStyle->GetBaseSizeIndex()) return {0, 0};
    CPoint at;
    CPoint base;
    if (!m_pAnchor->GetPosition(size, at) || !m_pAnchor->GetPosition(m_pStyle->GetBaseSizeIndex(), base)) return {0, 0};
    return {RoundClamp(static_cast<double>(at.x) - base.x), RoundClamp(static_cast<double>(at.y) - base.y)};
}

CRect CTplPiece::GetBounds(int size) {
    // A size outside the cache slots is still answered, but computed afresh on each call.
    const bool cached = size >= 0 && size < GetCacheSlots();
    if (cached && !m_aBoundsDirty[static_cast<std::size_t>(size)]) return m_aBoundsCache[static_cast<std::size_t>(size)];
    const CPoint offset = GetAnchorOffset(size);
    CRect r;
    for (CTplPieceItem* item : m_lstItems) {
        if (OutsideBounds(item->GetKind())) continue;
        // Subtracting the offset lays the anchor of this size on its base place, so the bounds of
        // all sizes line up there. The union reads a copy of r because r is also its target.
        r.UnionRect(CRect(r), Moved(item->GetBounds(size), offset));
    }
    if (cached) {
        m_aBoundsCache[static_cast<std::size_t>(size)] = r;
        // From here on the stored rectangle is returned until the flag is set again, so whatever
        // changes an item's extent must set it.
        m_aBoundsDirty[static_cast<std::size_t>(size)] = 0;
    }
    return r;
}

// Bounds after turning the piece by minus m_dRotation. Each size turns about the same centre, that
// of the base bounds. A cached result thus depends on the rotation and on the base size too, and a
// change to either makes the slots of all sizes stale.
CRect CTplPiece::GetPlacedBounds(int size) {
    const bool cached = size >= 0 && size < GetCacheSlots();
    if (cached && !m_aPlacedDirty[static_cast<std::size_t>(size)]) return m_aPlacedCache[static_cast<std::size_t>(size)];
    const int base = m_pStyle ? m_pStyle->GetBaseSizeIndex() : 0;
    const CPoint c = Centre(GetBounds(base));
    const double sine = std::sin(-m_dRotation);
    const double cosine = std::cos(-m_dRotation);
    CPoint offset(0, 0);
    CPoint atBase;
    CPoint atSize;
    if (m_pAnchor && m_pAnchor->GetPosition(base, atBase) && m_pAnchor->GetPosition(size, atSize)) {
        // The item rectangles below are turned before they are moved, so the displacement must be
        // turned as well. A shift of (30, 0) under a quarter turn becomes 30 units along y; using
        // the unturned shift would push the bounds sideways.
        RotatePointInPlace(atBase, c, sine, cosine);
        RotatePointInPlace(atSize, c, sine, cosine);
        offset = CPoint(RoundClamp(static_cast<double>(atSize.x) - atBase.x),
                        RoundClamp(static_cast<double>(atSize.y) - atBase.y));
    }
    CRect r;
    for (CTplPieceItem* item : m_lstItems) {
        if (OutsideBounds(item->GetKind())) continue;
        r.UnionRect(CRect(r), Moved(item->GetRotatedBounds(size, c.x, c.y, sine, cosine), offset));
    }
    if (cached) {
        m_aPlacedCache[static_cast<std::size_t>(size)] = r;
        m_aPlacedDirty[static_cast<std::size_t>(size)] = 0;
    }
    return r;
}

// Without a border, out keeps what the caller had in it.
void CTplPiece::GetBorderPolyline(int size, CPointList& out) const {
    if (CTplPieceBorder* border = Border()) border->GetPolyline(size, out);
}

void CTplPiece::GetOuterPolyline(int size, CPointList& out) const {
    if (HasOuterOutline()) Border()->GetOuterPolyline(size, out);
}

const CPointList& CTplPiece::BorderPolylineAt(int size) const {
    // The result is a reference, so the empty answer needs an object that outlives the call. The
    // crossings methods and OuterPolylineAt do the same.
    static const CPointList none;
    CTplPieceBorder* border = Border();
    return border ? border->PolylineAt(size) : none;
}

const CTplLineCrossings& CTplPiece::SeamCrossings(int size) const {
    static const CTplLineCrossings none;
    CTplPieceBorder* border = Border();
    return border ? border->SeamCrossings(size) : none;
}

const CTplLineCrossings& CTplPiece::OuterCrossings(int size) const {
    static const CTplLineCrossings none;
    // A true HasOuterOutline also proves that Border is not null, so the second call can be used
    // directly.
    return HasOuterOutline() ? Border()->OuterCrossings(size) : none;
}

const CPointList& CTplPiece::OuterPolylineAt(int size) const {
    static const CPointList none;
    CTplPieceBorder* border = Border();
    return border && border->HasOuterList() ? border->OuterPolylineAt(size) : none;
}

int CTplPiece::HitTestOutline(int x, int y, double tolerance, CTplElement** element, CTplElement** hit, CPoint* point,
                              double* distance) const {
    CTplPieceBorder* border = Border();
    return border ? border->HitTestOutline(x, y, tolerance, element, hit, point, distance) : 0;
}

int CTplPiece::HasOuterOutline() const {
    const CTplPieceBorder* border = Border();
    return border && border->HasOuterList() ? 1 : 0;
}

int CTplPiece::IsOuterOffsetNegative() const {
    const CTplPieceBorder* border = Border();
    return border ? border->IsOuterOffsetNegative() : 0;
}

int CTplPiece::HasMixedOffsets() const {
    const CTplPieceBorder* border = Border();
    return border ? border->HasMixedOffsets() : 0;
}

// Every dart and pleat folds itself into the outline in list order; darts
// inside the piece leave it as it is.
void CTplPiece::GetShapedOutline(int size, CPointList& out) const {
    // The border polyline has to be in the list before the loop, because each fold reworks what
    // the earlier ones left.
    GetBorderPolyline(size, out);
    for (CTplPieceItem* item : m_lstItems) {
        if (auto* dart = dynamic_cast<CTplPieceDart*>(item)) dart->FoldIntoOutline(size, out);
        if (auto* pleat = dynamic_cast<CTplPiecePleat*>(item)) pleat->FoldIntoBorder(size, out);
    }
}

void CTplPiece::GetShapedOuterOutline(int size, CPointList& out) const {
    // Without an outer outline nothing may be folded: the list would hold only what the caller
    // passed in.
    if (!HasOuterOutline()) return;
    GetOuterPolyline(size, out);
    for (CTplPieceItem* item : m_lstItems) {
        if (auto* dart = dynamic_cast<CTplPieceDart*>(item)) dart->FoldIntoOuterOutline(size, out);
        if (auto* pleat = dynamic_cast<CTplPiecePleat*>(item)) pleat->FoldIntoOuterBorder(size, out);
    }
}

// Like GetShapedOutline but without the darts, so their folds do not show.
void CTplPiece::GetPleatedOutline(int size, CPointList& out) const {
    GetBorderPolyline(size, out);
    for (CTplPieceItem* item : m_lstItems)
        if (auto* pleat = dynamic_cast<CTplPiecePleat*>(item)) pleat->FoldIntoBorder(size, out);
}

int CTplPiece::ContainsPoint(int size, int x, int y) const {
    CTplPieceBorder* border = Border();
    return border ? border->ContainsPoint(size, x, y) : 0;
}

double CTplPiece::GetArea(int size, int useOuter) const {
    CPointList outline;
    // Asking for the outer outline of a piece that has none measures the border outline instead.
    if (useOuter && HasOuterOutline()) {
        GetShapedOuterOutline(size, outline);
    } else {
        GetShapedOutline(size, outline);
    }
    // Fewer than three points enclose nothing and give 0. The sign of the polygon area is dropped.
    return outline.GetCount() > 2 ? std::fabs(PolygonArea(outline)) : 0.0;
}

int CTplPiece::GetPerimeter(int size, int useOuter) const {
    CPointList outline;
    if (useOuter && HasOuterOutline()) {
        GetShapedOuterOutline(size, outline);
    } else {
        GetShapedOutline(size, outline);
    }
    if (outline.IsEmpty()) return 0;
    // Repeating the first point closes the outline; otherwise the edge from last to first would be
    // missed. A rectangle of 100 by 50 with four corners gives 300 instead of 250.
    outline.AddTail(CPoint(outline.GetHead()));
    double total = 0.0;
    const CPoint* last = nullptr;
    for (const CPoint& p : outline) {
        // Differences are taken as doubles so that far apart coordinates cannot overflow, and
        // rounding waits until the sum is complete so that it does not add up over many short
        // edges.
        if (last) total += std::hypot(static_cast<double>(p.x) - last->x, static_cast<double>(p.y) - last->y);
        last = &p;
    }
    return RoundClamp(total);
}

// Finds the nearest hit among the items the mask admits. The outputs are optional and are written
// only on a hit, so after a 0 the caller's values are unchanged.
int CTplPiece::HitTestElement(int x, int y, double tolerance, int kindMask, CTplElement** element,
                              CTplPieceItem** item, double* distance) const {
    double best = DBL_MAX;
    int found = 0;
    for (CTplPieceItem* candidate : m_lstItems) {
        if (!Considered(candidate, kindMask)) continue;
        CTplElement* e = nullptr;
        double d = DBL_MAX;
        // The strict comparison lets the earlier item win a tie: with hits at 5, 3 and 3 the
        // second item is returned. It also drops an item that reports a hit without setting a
        // distance, as d is then still DBL_MAX.
        if (!candidate->HitTestElement(x, y, tolerance, &e, &d) || !(d < best)) continue;
        best = d;
        found = 1;
        if (element) *element = e;
        if (item) *item = candidate;
        if (distance) *distance = d;
    }
    return found;
}

int CTplPiece::HitTestSegment(int x, int y, double tolerance, int kindMask, CTplElement** first,
                              CTplElement** second, CTplPieceItem** item, CPoint* foot, double* distance) const {
    double best = DBL_MAX;
    int found = 0;
    for (CTplPieceItem* candidate : m_lstItems) {
        if (!Considered(candidate, kindMask)) continue;
        // Each candidate writes to locals, so one that loses on distance cannot overwrite the
        // results of the best so far.
        CTplElement* a = nullptr;
        CTplElement* b = nullptr;
        CPoint at;
        double d = DBL_MAX;
        if (!candidate->HitTestSegment(x, y, tolerance, &a, &b, &at, &d) || !(d < best)) continue;
        best = d;
        found = 1;
        if (first) *first = a;
        if (second) *second = b;
        if (item) *item = candidate;
        if (foot) *foot = at;
        if (distance) *distance = d;
    }
    return found;
}

int CTplPiece::HitTest(int x, int y, double tolerance, int kindMask, CTplPieceItem** item, double* distance) const {
    double best = DBL_MAX;
    int found = 0;
    for (CTplPieceItem* candidate : m_lstItems) {
        if (!Considered(candidate, kindMask)) continue;
        double d = DBL_MAX;
        // Same rule as in HitTestElement: strictly nearer wins, and equal distances keep the
        // earlier item.
        if (!candidate->HitTest(x, y, tolerance, &d) || !(d < best)) continue;
        best = d;
        found = 1;
        if (item) *item = candidate;
        if (distance) *distance = d;
    }
    return found;
}

// Turns the angle into two points and leaves the rest to SetGrainLine, which uses only their
// direction. The starting corner therefore has no influence on where the grain ends up.
void CTplPiece::SetGrainAngle(double radians) {
    const int base = m_pStyle ? m_pStyle->GetBaseSizeIndex() : 0;
    const CRect r = GetBounds(base);
    const double s = (m_pStyle ? m_pStyle->GetScale() : 100) * 100.0;
    // The long vector keeps the direction precise after rounding to whole units: with the default
    // scale of 100 it is 10000 units. At a right angle the tiny cosine rounds to 0, so
    // SetGrainLine sees x1 == x2 and treats the line as vertical.
    const int dx = RoundClamp(std::cos(radians) * s);
    const int dy = RoundClamp(std::sin(radians) * s);
    const CPoint p(r.left, r.bottom);
    const CPoint q = AddClamped(p, dx, dy);
    SetGrainLine(p.x, p.y, q.x, q.y);
}

// Lays the grain line through the middle of the piece along the given direction. A long probe
// through the centre of the base bounds is cut with the shaped outline, the ends are set around
// the middle of that chord, and the same pair goes to all sizes. If the probe crosses nothing, its
// own ends are used.
void CTplPiece::SetGrainLine(int x1, int y1, int x2, int y2) {
    const int base = m_pStyle ? m_pStyle->GetBaseSizeIndex() : 0;
    const double scale = m_pStyle ? m_pStyle->GetScale() : 100;
    const CRect r = GetBounds(base);
    const CPoint c = Centre(r);
    double dx = static_cast<double>(x2) - x1;
    double dy = static_cast<double>(y2) - y1;
    double len = std::hypot(dx, dy);
    CPoint p1;
    CPoint p2;
    const bool noDirection = RoundClamp(len) < 1;
    if (noDirection) {
        // Two equal points give no direction: the grain runs along +x.
        dx = 1.0;
        dy = 0.0;
        len = 1.0;
        p1 = AddClamped(c, -1000.0, 0.0);
        p2 = AddClamped(c, 1000.0, 0.0);
    } else {
        // Half the diagonal plus 100 makes the probe reach past the bounds in any direction.
        // Bounds of 600 by 800 have a diagonal of 1000, so each half is 600 long.
        const double half = std::hypot(static_cast<double>(r.right) - r.left, static_cast<double>(r.bottom) - r.top) / 2.0 + 100.0;
        const int ox = RoundClamp(half / len * dx);
        const int oy = RoundClamp(half / len * dy);
        p1 = AddClamped(c, -static_cast<double>(ox), -static_cast<double>(oy));
        p2 = AddClamped(c, ox, oy);
    }
    CPointList outline;
    GetShapedOutline(base, outline);
    CPointList crossings;
    if (!outline.IsEmpty()) {
        // The outline is closed so that a crossing on its last edge is found too.
        outline.AddTail(CPoint(outline.GetHead()));
        IntersectLine2PPolyline(p1.x, p1.y, p2.x, p2.y, outline, crossings);
    }
    if (crossings.GetCount() == 1) {
        p1 = p2 = crossings.GetHead();
    } else if (crossings.GetCount() >= 2) {
        // Crossings on a vertical line share one x and must be ordered by y. Two equal input
        // points also have x1 == x2, but their grain runs along x, hence the second condition.
        const bool vertical = x1 == x2 && !noDirection;
        p1 = p2 = crossings.GetHead();
        // A hollow outline can be crossed more than twice; the outermost two are kept.
        for (const CPoint& q : crossings) {
            if (vertical ? q.y < p1.y : q.x < p1.x) p1 = q;
            if (vertical ? q.y > p2.y : q.x > p2.x) p2 = q;
        }
    }
    if (!crossings.IsEmpty()) {
        double l = std::hypot(static_cast<double>(p2.x) - p1.x, static_cast<double>(p2.y) - p1.y);
        // The cap shortens the grain but leaves its middle alone, since m is taken from the
        // uncapped ends. At scale 100 the chord counts for at most 1000 units.
        if (10.0 * scale > l) l = 10.0 * scale;
        const CPoint m(RoundClamp((static_cast<double>(p1.x) + p2.x) / 2.0),
                       RoundClamp((static_cast<double>(p1.y) + p2.y) / 2.0));
        // Each half takes 0.3 of the chord, so the grain covers 60 percent of it: a chord of 500
        // along x gives 150 to each side. The direction comes from dx and dy, not from the sorted
        // crossings, so a line given from right to left keeps its sense.
        const int hx = RoundClamp(l * 0.3 / len * dx);
        const int hy = RoundClamp(l * 0.3 / len * dy);
        p1 = AddClamped(m, -static_cast<double>(hx), -static_cast<double>(hy));
        p2 = AddClamped(m, hx, hy);
        const double most = g_TplSettings.grainMaxLength / 100.0 * scale;
        if (g_TplSettings.grainLengthFixed && PointDistance(p1, p2) > most) {
            // The middle is fixed before either end moves, so both ends are shortened about the
            // same point, each to half the maximum.
            const double mx = (static_cast<double>(p1.x) + p2.x) / 2.0;
            const double my = (static_cast<double>(p1.y) + p2.y) / 2.0;
            const auto shorten = [mx, my, most](const CPoint& p) {
                const double ex = p.x - mx;
                const double ey = p.y - my;
                const double el = std::hypot(ex, ey);
                // An end lying on the middle has no direction to scale, and dividing by its zero
                // distance would fail.
                if (el == 0.0) return p;
                return CPoint(RoundClamp(mx + ex / el * most / 2.0), RoundClamp(my + ey / el * most / 2.0));
            };
            p1 = shorten(p1);
            p2 = shorten(p2);
        }
    }
    CTplPieceItem* item = nullptr;
    CTplPieceGrainLine* grain = nullptr;
    // An existing grain line is reused, so a piece does not gain a second one with each call.
    if (FindItem(CTplPieceItem::kGrainLine, item)) {
        grain = static_cast<CTplPieceGrainLine*>(item);
    } else {
        grain = new CTplPieceGrainLine(this, p1.x, p1.y, p2.x, p2.y);
        AddItem(grain);
    }
    const int sizes = m_pStyle ? m_pStyle->GetSizeCount() : 0;
    // Writing the base size here also updates the item's separate base pair.
    for (int s = 0; s < sizes; ++s) grain->SetEndsAt(s, p1.x, p1.y, p2.x, p2.y);
}
