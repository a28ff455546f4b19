/*
 * Keeps one cached position per size for a point and works it out on request. GetPosition calls
 * ComputeUnchecked, which presets the output from the slot, runs ComputePosition if the size is
 * dirty and writes the result back; GetPosition then checks the range. The slots are mutable, so
 * these const calls change them. Bounds and hit tests read positions through GetPosition, while
 * InsertSize and RemoveSize keep the slots in step with the sizes.
 */
#include "legacy/entities/OldPoint.h"

#include "legacy/entities/OldHelpers.h"

#include "legacy/style/OldStyle.h"

#include "platform/NestingGuard.h"

#include <algorithm>
#include <cmath>

namespace {

// The bound itself still passes: 50,000,000 is kept, 50,000,001 is out.
bool OutOfBound(const CPoint& p) {
    return p.x < -kOldPositionBound || p.x > kOldPositionBound || p.y < -kOldPositionBound || p.y > kOldPositionBound;
}

// A coordinate whose top four bits are 1000 keeps its low 20 bits; any other 0.
int Replaced(int v) {
    const auto u = static_cast<std::uint32_t>(v);
    return (u >> 28) == 0x8u ? static_cast<int>(u & 0xFFFFFu) : 0;
}

// p + (p - q) in 64 bits, clamped to int.
int Extended(int p, int q) {
    // Carries the step from q to p on once more: p = 14, q = 10 gives 18.
    const long long v = 2LL * p - q;
    return static_cast<int>(std::clamp<long long>(v, -2147483647LL, 2147483647LL));
}

}  // namespace

COldPoint::COldPoint(COldStyle* style, WORD color, int subKind)
    : COldElement(kPoint, style, color), m_nSubKind(subKind),
      m_aSlots(static_cast<std::size_t>(style ? style->GetSizeCount() : 0)) {
    SetVisibleFlag(0);
}

void COldPoint::SetStoredPosition(int size, int x, int y) {
    if (size >= 0 && size < static_cast<int>(m_aSlots.size())) m_aSlots[static_cast<std::size_t>(size)].position = {x, y};
}

CPoint COldPoint::GetStoredPosition(int size) const {
    if (size < 0 || size >= static_cast<int>(m_aSlots.size())) return {};
    return m_aSlots[static_cast<std::size_t>(size)].position;
}

// Leaves x and y as they came, so ComputeUnchecked writes the cached position back unchanged.
int COldPoint::ComputePosition(int, int&, int&) const { return 0; }

int COldPoint::HasOwnPositionOf(const COldPoint* source) const {
    // The guard sits on this point, not on the source: in a chain A, B, A it is the second
    // question to A that ends it.
    CNestingGuard guard(m_bAskingOwn);
    if (!guard || !source) return 1;
    return source->HasOwnPosition();
}

int COldPoint::CachedIfClean(int size, int& x, int& y) const {
    if (IsDirty(size)) return 0;
    const CPoint p = GetStoredPosition(size);
    x = p.x;
    y = p.y;
    return 1;
}

void COldPoint::StoreComputed(int size, int x, int y) const {
    // ComputeUnchecked does not clear the dirty flag itself; a kind that leaves it set is worked
    // out again at the next request.
    const_cast<COldPoint*>(this)->SetStoredPosition(size, x, y);
    ClearDirty(size);
}

int COldPoint::ComputeUnchecked(int size, CPoint& out) const {
    if (size < 0 || size >= static_cast<int>(m_aSlots.size()) || !HasSize(size)) return 0;
    // This reference is held across ComputePosition, so a kind must not insert or remove sizes of
    // this point while it works.
    SSlot& slot = m_aSlots[static_cast<std::size_t>(size)];
    out = slot.position;
    if (!IsDirty(size)) return 1;
    CNestingGuard guard(slot.busy);
    // Asked again while being worked out, or nested too deep: as a missing
    // reference, the size stays dirty.
    if (!guard) return 0;
    int x = out.x;
    int y = out.y;
    const int result = ComputePosition(size, x, y);
    out = {x, y};
    // Stored even when the result is 0: the kind's fall-back becomes the preset of the next
    // request.
    slot.position = out;
    return result;
}

int COldPoint::GetPosition(int size, CPoint& out) const {
    if (size < 0 || size >= static_cast<int>(m_aSlots.size()) || !HasSize(size)) return 0;
    SSlot& slot = m_aSlots[static_cast<std::size_t>(size)];
    const int result = ComputeUnchecked(size, out);
    if (!OutOfBound(out)) return result;
    // Both coordinates are replaced, even if only one is out of range: (60000000, 120) becomes (0,
    // 0).
    out = {Replaced(out.x), Replaced(out.y)};
    slot.position = out;
    auto* self = const_cast<COldPoint*>(this);
    self->SetVisible(1);
    self->SetColor(13);
    return 0;
}

CRect COldPoint::GetBounds(int size) const {
    CRect bounds;
    CPoint p;
    if (IsVisible() && GetPosition(size, p)) bounds = CRect(p.x, p.y, OldClampedAdd(p.x, 1), OldClampedAdd(p.y, 1));
    if (GetStyle() && size == GetStyle()->GetBaseSizeIndex()) bounds.UnionRect(bounds, GetLabelBounds());
    return bounds;
}

void COldPoint::InsertSize(int index) {
    COldElement::InsertSize(index);
    const int n = static_cast<int>(m_aSlots.size());
    if (index < 0) return;
    CPoint inserted;
    // A point that is not parametric gets a likely position: inside, that of the size now at
    // index; at either end, the last step carried on. With x of 10 and 14, index 2 gives 18 and
    // index 0 gives 6; a single size is copied. A parametric point starts at (0, 0).
    if (!m_bParametric && index <= n) {
        const auto at = [this](int i) { return m_aSlots[static_cast<std::size_t>(i)].position; };
        if (index >= 1 && index <= n - 1) {
            inserted = at(index);
        } else if (index == n && n >= 1) {
            const CPoint p = at(n - 1);
            inserted = n >= 2 ? CPoint(Extended(p.x, at(n - 2).x), Extended(p.y, at(n - 2).y)) : p;
        } else if (index == 0 && n >= 1) {
            const CPoint p = at(0);
            inserted = n >= 2 ? CPoint(Extended(p.x, at(1).x), Extended(p.y, at(1).y)) : p;
        }
    }
    // An index past the end grows the array to it, as the dirty flags grow.
    if (index > n) m_aSlots.resize(static_cast<std::size_t>(index));
    m_aSlots.insert(m_aSlots.begin() + index, SSlot{inserted, 0});
}

void COldPoint::RemoveSize(int index) {
    COldElement::RemoveSize(index);
    if (index >= 0 && index < static_cast<int>(m_aSlots.size())) m_aSlots.erase(m_aSlots.begin() + index);
}

void COldPoint::Recompute() {
    // Marked first, as GetPosition would otherwise hand out the cache. The loop ignores the
    // results; it runs to fill the slots.
    MarkDirty(-1);
    if (!GetStyle()) return;
    CPoint p;
    for (int size = 0; size < GetStyle()->GetSizeCount(); ++size) GetPosition(size, p);
}

int COldPoint::HitTest(int x, int y, double tolerance, int size, CPoint* at, double* distance) {
    CPoint p;
    if (!GetPosition(size, p)) return 0;
    const double dx = static_cast<double>(p.x) - x;
    const double dy = static_cast<double>(p.y) - y;
    const double d2 = dx * dx + dy * dy;
    // The limit counts as a hit: a point at (3, 4) asked from (0, 0) with tolerance 5 compares 25
    // with 25 and answers distance 5. On a miss neither output is written.
    if (!(tolerance * tolerance >= d2)) return 0;
    if (distance) *distance = std::sqrt(d2);
    if (at) *at = p;
    return 1;
}

int COldPoint::FindAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) {
    double d = 0.0;
    if (!HitTest(x, y, tolerance, size, at, &d)) return 0;
    if (hit) *hit = this;
    return 1;
}

int COldPoint::PickAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) {
    return FindAt(x, y, tolerance, size, hit, at);
}

int COldPoint::HitTestVisible(int x, int y, double tolerance, int size, CPoint* at, double* distance) {
    return IsVisible() ? HitTest(x, y, tolerance, size, at, distance) : 0;
}

int COldPoint::PickAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) {
    return IsVisible() ? PickAt(x, y, tolerance, size, hit, at) : 0;
}

int COldPoint::FindAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) {
    return IsVisible() ? FindAt(x, y, tolerance, size, hit, at) : 0;
}
