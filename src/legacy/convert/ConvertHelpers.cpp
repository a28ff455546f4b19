// The point and node helpers every converter shares: a source point met twice
// in one piece becomes one design point, a design point met twice on one
// border one control point.
#include "legacy/convert/StyleConverter.h"
#include "legacy/convert/ElementPositions.h"

#include "geometry/Palette.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "legacy/entities/OldPoint.h"
#include "legacy/style/OldStyle.h"
#include "template/TplStyle.h"

#include <cstdint>
#include "template/points/TplPoint.h"

// The mixed value is not yet a slot number; SlotOf cuts it to the table size.
std::size_t CGDPPointVector::Hash(long long key) { return MixKeyBits(static_cast<std::uint64_t>(key)); }

// The slot holding the key, or the empty slot where it would go.
std::size_t CGDPPointVector::SlotOf(long long key) const {
    // The mask works because the table size is a power of two: 16 at first, then doubled. The
    // table must not be empty here, so callers grow it or test it first. The probe steps to the
    // next slot and wraps, from 15 to 0 in a table of 16, and it ends because push_back keeps free
    // slots.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (m_slots[i].first >= 0 && m_slots[i].key != key) i = (i + 1) & mask;
    return i;
}

void CGDPPointVector::Grow() {
    // Every used slot is placed anew, since a larger mask changes where a key belongs. The chains
    // in m_next hold list places, not slot numbers, so they stay valid without being touched.
    std::vector<CBaseSlot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 16 : old.size() * 2, CBaseSlot{});
    for (const CBaseSlot& slot : old)
        if (slot.first >= 0) m_slots[SlotOf(slot.key)] = slot;
}

void CGDPPointVector::push_back(CGDPPoint* point) {
    // m_list and m_next grow together, so a place indexes both. The new entry ends its chain until
    // a later point with the same base position is linked behind it.
    const int place = static_cast<int>(m_list.size());
    m_list.push_back(point);
    m_next.push_back(-1);
    // A point without a position at the base size is listed but not indexed, so FirstAtBase cannot
    // find it. The growth test below also covers the empty table, and with 16 slots it doubles the
    // table once eight are in use.
    if (m_nBase < 0 || m_nBase >= point->GetPosCount()) return;
    // At most half the slots in use.
    if ((m_nUsed + 1) * 2 > m_slots.size()) Grow();
    // The key is read once, at this moment. The point's base position must therefore be set before
    // it is pushed; moved later, it would stay under its old key.
    const long long key = Key(point->GetPos(m_nBase));
    CBaseSlot& slot = m_slots[SlotOf(key)];
    if (slot.first < 0) {
        slot = CBaseSlot{key, place, place};
        ++m_nUsed;
    } else {
        // Appending at the tail keeps a chain in the order of insertion. If places 0, 3 and 7
        // share a base position, m_next[0] is 3, m_next[3] is 7 and slot.last is 7.
        m_next[static_cast<std::size_t>(slot.last)] = place;
        slot.last = place;
    }
}

// A negative result means no indexed point has this base position; an unused slot carries a
// negative first itself. Otherwise the result starts a chain to follow with NextAtBase.
int CGDPPointVector::FirstAtBase(CPoint p) const {
    if (m_slots.empty()) return -1;
    return m_slots[SlotOf(Key(p))].first;
}

// Makes a new point without looking for an equal one. Index -1 sets the position for all sizes at
// once, and this comes before push_back because the list is keyed by position.
CGDPPoint* CStyleConverter::NewPiecePoint(CGPattern* piece, CPoint placed, CGDPPointVector& points) {
    auto* point = new CGDPPoint(piece, RGB(255, 255, 255), 0);
    point->SetPos(-1, placed.x, placed.y);
    points.push_back(point);
    return point;
}

CGDPPoint* CStyleConverter::MakePiecePoint(CGPattern* piece, int x, int y, double scale, CGDPPointVector& points,
                                           int offsetX, int offsetY) {
    return NewPiecePoint(piece, PlaceTemplate(CPoint(x, y), scale, offsetX, offsetY), points);
}

// The base position narrows the search to one chain, then every size is compared. Colour and
// visibility are not compared: a match is returned with those it was first made with.
CGDPPoint* CStyleConverter::FindOrAddPlaced(CGPattern* piece, const std::vector<CPoint>& placed, WORD colour,
                                            int visible, CGDPPointVector& points) {
    const int n = static_cast<int>(placed.size());
    const int base = m_pStyle->GetBaseSizeIndex();
    // With a base index outside the sizes there is nothing to look up, so a new point is made each
    // time.
    const int first = base >= 0 && base < n ? points.FirstAtBase(placed[static_cast<std::size_t>(base)]) : -1;
    for (int at = first; at >= 0; at = points.NextAtBase(at)) {
        CGDPPoint* listed = points[at];
        // A listed point with fewer positions than needed cannot match, and this test also keeps
        // the loop from reading past its sizes.
        bool same = listed->GetPosCount() >= n;
        for (int i = 0; same && i < n; ++i) same = listed->GetPos(i) == placed[static_cast<std::size_t>(i)];
        if (same) return listed;
    }
    auto* made = new CGDPPoint(piece, GetPaletteColor(colour), visible);
    for (int i = 0; i < n; ++i) made->SetPos(i, placed[static_cast<std::size_t>(i)].x, placed[static_cast<std::size_t>(i)].y);
    points.push_back(made);
    return made;
}

CGDPPoint* CStyleConverter::FindOrAddTemplatePoint(CGPattern* piece, CTplPoint* point, double scale,
                                                   CGDPPointVector& points, int offsetX, int offsetY) {
    const int n = m_pStyle->GetSizeCount();
    CTplStyle* tpl = point->GetStyle();
    const int tplSizes = tpl ? tpl->GetSizeCount() : 0;
    const int tplBase = tpl ? tpl->GetBaseSizeIndex() : 0;
    std::vector<CPoint> placed(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        CPoint p(0, 0);
        // Sizes the template does not have take its base position. With three template sizes, base
        // 1, and five style sizes, sizes 3 and 4 read position 1. Without a template style, index
        // 0 is read for all.
        point->GetPosition(i < tplSizes ? i : tplBase, p);
        placed[static_cast<std::size_t>(i)] = PlaceTemplate(p, scale, offsetX, offsetY);
    }
    return FindOrAddPlaced(piece, placed, point->GetColor(), point->IsVisible(), points);
}

CGDPPoint* CStyleConverter::FindOrAddOldPoint(CGPattern* piece, COldPoint* point, double scale,
                                              CGDPPointVector& points) {
    const int n = m_pStyle->GetSizeCount();
    const COldStyle* old = point->GetStyle();
    std::vector<CPoint> placed(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        CPoint p(0, 0);
        // OldSize maps the style's size to one of the old style; without an old style, size 0
        // serves all sizes. Unlike the template version, no offset is added.
        point->GetPosition(old ? OldSize(old, i) : 0, p);
        placed[static_cast<std::size_t>(i)] = PlaceOld(p, scale);
    }
    return FindOrAddPlaced(piece, placed, point->GetColor(), point->IsVisible(), points);
}

CGPCtrlPoint* CStyleConverter::FindOrAddCtrlPoint(const CBorderJoin* joined, CGPCurve* owner, int type,
                                                  CGDPPoint* point, CGDPPoint* tangent1, CGDPPoint* tangent2,
                                                  int grading, int further) {
    // A control point already on the joined border is reused: its type and grading stay, and only
    // tangents it lacks are filled in. So where two curves meet, each can supply its own side. The
    // type, grading and further arguments count only for a new point.
    if (CGPCtrlPoint* c = joined ? joined->Find(point) : nullptr) {
        if (!c->m_pStartTangent && tangent1) c->m_pStartTangent = tangent1;
        if (!c->m_pEndTangent && tangent2) c->m_pEndTangent = tangent2;
        return c;
    }
    // The new control point is not inserted into the border or entered in joined here; that is
    // left to the caller.
    auto* made = new CGPCtrlPoint(owner);
    made->m_nType = type;
    made->m_pPoint = point;
    made->m_pStartTangent = tangent1;
    made->m_pEndTangent = tangent2;
    made->m_bGrading = grading;
    made->m_nFlagB = further;
    return made;
}

CGDCtrlPoint* CStyleConverter::MakeLineNode(int type, CGDPPoint* point, CGDPPoint* startTangent,
                                            CGDPPoint* endTangent, int shown, int further) {
    auto* node = new CGDCtrlPoint;
    node->m_nType = type;
    node->m_pPoint = point;
    node->m_pStartTangent = startTangent;
    node->m_pEndTangent = endTangent;
    node->m_nGrading = shown;
    node->m_nSectionMode = further;
    return node;
}

namespace {

// Where a new control point at `at` goes: after `pos` for an opening's first
// point, before it for its second. The stretch between two control points the
// border passes `at` on; when the hit is attributed to none (it falls where
// control points share a place), next to a control point at the hit. False
// when the border does not pass within the tolerance.
bool OpeningSlot(CGPCurve* border, CPoint at, int size, double tolerance, bool first, POSITION& pos) {
    CPoint hit;
    double distance = 0.0;
    POSITION start = nullptr, atEnd = nullptr, end = nullptr;
    if (!border->PickSegmentPositions(size, tolerance, at.x, at.y, &hit, &distance, &start, &atEnd, &end)) return false;
    // The result does not depend on which opening point is asked for, only the position does. Both
    // ends are needed; with one missing, the search below decides.
    if (start && end) {
        pos = first ? start : end;
        return true;
    }
    for (POSITION p = border->GetFirstCtrlPointPosition(); p;) {
        // Kept before GetNextCtrlPoint moves p on, because the caller needs the position of the
        // match itself. The comparison with the hit is exact, and the first match in border order
        // wins.
        const POSITION here = p;
        const CGPCtrlPoint* c = border->GetNextCtrlPoint(p);
        if (c->m_pPoint && c->m_pPoint->GetPos(size) == hit) {
            pos = here;
            return true;
        }
    }
    return false;
}

}  // namespace

bool CStyleConverter::LiesOnBorder(CGPCurve* border, CPoint at, int size, double tolerance) {
    POSITION pos = nullptr;
    // Uses the same search as MakeOpeningPoint, so true means that a slot for either opening point
    // exists with these arguments. The position found is dropped.
    return OpeningSlot(border, at, size, tolerance, true, pos);
}

void CStyleConverter::MakeOpeningPoint(CGPCurve* border, CGDPPoint* point, int type, int size, double tolerance) {
    // A point that already has a control point on the border is converted where it stands, so it
    // is not inserted twice. If it has none and the border does not pass it, the method returns
    // with nothing changed.
    CGPCtrlPoint* c = border->FindCtrlPointByPoint(point);
    if (!c) {
        const bool first = type == CPT_OPENING_FIRST;
        POSITION pos = nullptr;
        if (!OpeningSlot(border, point->GetPos(size), size, tolerance, first, pos)) return;
        c = new CGPCtrlPoint(border);
        c->m_pPoint = point;
        if (first)
            border->InsertCtrlPointAfter(pos, c, 1);
        else
            border->InsertCtrlPointBefore(pos, c, 1);
    }
    // Set for found and new control points alike, so a reused one loses its former type.
    c->m_nType = type;
    c->m_bGrading = 1;
    c->m_nFlagB = 0;
}
