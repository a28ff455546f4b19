/*
 * Keeps a piece's ring of curves and the bounds drawn from it. Curves linked in belong to the
 * piece: RemoveCurve frees one, the destructor the rest. ComputeBounds settles the assistant lines
 * and drops an empty kind-13 curve before it gathers the bounds, then FollowBounds shifts the
 * track rectangle by the same change. GetSizeBounds gathers in the same way for one size but
 * changes nothing in the piece.
 */
#include "legacy/early/EarlyPiece.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCurve.h"
#include "legacy/early/EarlyDisplay.h"
#include "legacy/early/EarlyKinds.h"

#include <cstdint>

COldEarlyPiece::~COldEarlyPiece() { m_curves.DeleteAll(); }

void COldEarlyPiece::AddCurve(COldEarlyCurve*& curve) {
    if (curve) m_curves.AddTail(curve);
}
void COldEarlyPiece::AddCurveAtHead(COldEarlyCurve*& curve) {
    if (curve) m_curves.AddHead(curve);
}
int COldEarlyPiece::InsertCurveBefore(COldEarlyCurve* position, COldEarlyCurve* curve) {
    if (curve) m_curves.LinkBefore(position, curve);
    return m_curves.count;
}
int COldEarlyPiece::InsertCurveAfter(COldEarlyCurve* position, COldEarlyCurve* curve) {
    if (curve) m_curves.LinkAfter(position, curve);
    return m_curves.count;
}
// The curve is unlinked without a membership check, so it must belong to this piece; the caller's
// pointer is dead afterwards.
int COldEarlyPiece::RemoveCurve(COldEarlyCurve* curve) {
    if (!curve) return 0;
    m_curves.Unlink(curve);
    // No partner marker keeps pointing at a smooth curve that is gone.
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next)
        if (auto* marker = dynamic_cast<COldEarlyCurve27*>(c); marker && marker->partner == curve)
            marker->partner = nullptr;
    delete curve;
    return 1;
}

int COldEarlyPiece::FindCurve(int kind, COldEarlyCurve** out) const {
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next)
        if (c->GetKind() == kind) {
            if (out) *out = c;
            return 1;
        }
    return 0;
}
int COldEarlyPiece::FindNextCurve(int kind, COldEarlyCurve* start, COldEarlyCurve** out) const {
    if (!start) return 0;
    COldEarlyCurve* c = start->next;
    // The count lets the search wrap past the tail and test start itself last, so a lone curve of
    // the kind finds itself. A caller looping over matches must watch for the one it began with.
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next)
        if (c->GetKind() == kind) {
            if (out) *out = c;
            return 1;
        }
    return 0;
}

namespace {

bool BoundedKind(int k) {
    if ((k >= 0 && k <= 5) || (k >= 8 && k <= 12) || k == 17 || k == 21 || k == 22 || k == 28) return true;
    // Kind 26 counts only while its display switch is on, so the bounds can change with the switch
    // alone.
    return k == 26 && g_EarlyShowSmooth != 0;
}

// 32-bit wrapping arithmetic, as the rectangle has always followed the bounds.
int WrapAdd(int a, int newV, int oldV) {
    // Wrapping lets edges pass through the extreme start values and back: with trackLeft and the
    // old minX both 2147483647, a new minX of 100 gives exactly 100.
    const std::uint32_t r = static_cast<std::uint32_t>(a) + (static_cast<std::uint32_t>(newV) -
                                                             static_cast<std::uint32_t>(oldV));
    return static_cast<int>(r);
}

}  // namespace

// Each edge moves by the change in its bound, keeping its own offset: maxX going from 300 to 340
// takes a trackRight of 500 to 540. The members must already hold the new bounds.
void COldEarlyPiece::FollowBounds(int oldMinX, int oldMinY, int oldMaxX, int oldMaxY) {
    trackLeft = WrapAdd(trackLeft, minX, oldMinX);
    trackTop = WrapAdd(trackTop, minY, oldMinY);
    trackRight = WrapAdd(trackRight, maxX, oldMaxX);
    trackBottom = WrapAdd(trackBottom, maxY, oldMaxY);
}

void COldEarlyPiece::ComputeBounds(int boundsFlag) {
    // Assistant lines first take their grading from the outline.
    GradeLinesFromOutline();
    ShareLineGrading();
    NormaliseLineEnds();
    COldEarlyCurve* notches = nullptr;
    // This comes before the walk below, since removing a curve changes the ring and its count.
    if (FindCurve(13, &notches) && (!notches->GetHead() || notches->GetNodeCount() <= 0)) RemoveCurve(notches);
    // The old bounds are saved before the reset because FollowBounds needs them for the shift.
    const int oMinX = minX, oMaxX = maxX, oMinY = minY, oMaxY = maxY;
    minX = kEarlyMinStart;
    maxX = kEarlyMaxStart;
    minY = kEarlyMinStart;
    maxY = kEarlyMaxStart;
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        if (!BoundedKind(c->GetKind())) continue;
        int a = kEarlyMinStart, b = kEarlyMaxStart, d = kEarlyMinStart, e = kEarlyMaxStart;
        c->GetBounds(boundsFlag, &a, &b, &d, &e);
        // A curve that left even one edge at its start value has no usable box and is passed over
        // whole. If none has one, the bounds stay at the start values.
        if (b == kEarlyMaxStart || a == kEarlyMinStart || e == kEarlyMaxStart || d == kEarlyMinStart) continue;
        minX = std::min(minX, a);
        maxX = std::max(maxX, b);
        minY = std::min(minY, d);
        maxY = std::max(maxY, e);
    }
    FollowBounds(oMinX, oMinY, oMaxX, oMaxY);
}

void COldEarlyPiece::GetSizeBounds(const COldEarlySize* size, int* oMinX, int* oMaxX, int* oMinY,
                                   int* oMaxY) const {
    *oMinX = *oMinY = kEarlyMinStart;
    *oMaxX = *oMaxY = kEarlyMaxStart;
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        if (!BoundedKind(c->GetKind())) continue;
        int a = kEarlyMinStart, b = kEarlyMaxStart, d = kEarlyMinStart, e = kEarlyMaxStart;
        c->GetSizeBounds(size, &a, &b, &d, &e);
        // As in ComputeBounds, an incomplete box is skipped, so a size without usable curves
        // returns the start values, which callers must expect.
        if (b == kEarlyMaxStart || a == kEarlyMinStart || e == kEarlyMaxStart || d == kEarlyMinStart) continue;
        *oMinX = std::min(*oMinX, a);
        *oMaxX = std::max(*oMaxX, b);
        *oMinY = std::min(*oMinY, d);
        *oMaxY = std::max(*oMaxY, e);
    }
}
