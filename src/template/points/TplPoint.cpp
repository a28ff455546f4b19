/*
 * Keeps one cached position per size for a drafting point and draws, plots and hit-tests from it.
 * A request enters at GetPosition, which hands a dirty size to ComputePosition; that runs the
 * subclass's ConstructPosition under a nesting guard, caches the outcome and clears the flag. For
 * a point that is not parametric only the base size is constructed. Its other sizes are data held
 * in the same slots, so marking a size dirty must never wipe its slot.
 */
#include "template/points/TplPoint.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"

#include "geometry/Palette.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/NestingGuard.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// The bound itself is still inside: 50000000 passes, 50000001 does not.
bool OutOfBound(const CPoint& p) {
    return p.x < -kTplPositionBound || p.x > kTplPositionBound || p.y < -kTplPositionBound || p.y > kTplPositionBound;
}

// The point plus the difference of two others, in 64 bits.
CPoint Extrapolated(const CPoint& from, const CPoint& next) {
    // Carries the last step on: from 100 and next 90 give 110.
    return {TplClampSum(2LL * from.x - next.x), TplClampSum(2LL * from.y - next.y)};
}

}  // namespace

// Both int limits pass unchanged; a sum beyond them becomes a value one inside, so 2147483648
// gives 2147483646.
int TplClampSum(std::int64_t sum) {
    if (sum > 2147483647LL) return 2147483646;
    if (sum < -2147483648LL) return -2147483647;
    return static_cast<int>(sum);
}

// Without a style there are no slots, and every position request then returns 0.
CTplPoint::CTplPoint(int subKind, CTplStyle* style, WORD color)
    : CTplElement(kPoint, style, color), m_nSubKind(subKind),
      m_aSlots(static_cast<std::size_t>(style ? style->GetSizeCount() : 0)) {
    SetVisibleFlag(0);
}

// Leaves the dirty flag alone: on a parametric point a dirty size would be constructed over the
// value set here.
void CTplPoint::SetStoredPosition(int size, int x, int y) {
    if (size >= 0 && size < SlotCount()) m_aSlots[static_cast<std::size_t>(size)].position = {x, y};
}

// Reads the slot without evaluating, so a dirty size gives its old value; an index out of range
// gives (0, 0).
CPoint CTplPoint::GetStoredPosition(int size) const {
    if (size < 0 || size >= SlotCount()) return {};
    return m_aSlots[static_cast<std::size_t>(size)].position;
}

int CTplPoint::ComputePosition(int size, int& x, int& y) {
    if (size < 0 || size >= SlotCount()) return 0;
    // The reference stays in use across the construction, which therefore must not insert or
    // remove sizes of this point.
    SSizeSlot& slot = m_aSlots[static_cast<std::size_t>(size)];
    CPoint& cache = slot.position;
    if (!IsDirty(size)) {
        x = cache.x;
        y = cache.y;
        return 1;
    }
    int result = 1;
    {
        // A cycle back to this size, or a chain too deep for the stack.
        CNestingGuard guard(slot.busy);
        if (!guard) return 0;
        const CTplStyle* style = GetStyle();
        // With base size 2 of five, a point that is not parametric constructs size 2 and takes 0,
        // 1, 3 and 4 from their slots.
        if (m_bParametric || (style && size == style->GetBaseSizeIndex())) {
            result = ConstructPosition(size, x, y);
        } else {
            x = cache.x;
            y = cache.y;
        }
    }
    // The outcome is cached with result 0 as well, so until the size is marked dirty again later
    // calls return this position as a clean one.
    cache = {x, y};
    ClearDirty(size);
    return result;
}

int CTplPoint::GetPosition(int size, CPoint& out) {
    if (size < 0 || size >= SlotCount()) return 0;
    out = m_aSlots[static_cast<std::size_t>(size)].position;
    int result = 1;
    if (IsDirty(size)) {
        // Starting from the cached place means that a failed evaluation hands out the last known
        // position.
        int x = out.x;
        int y = out.y;
        result = ComputePosition(size, x, y);
        out = {x, y};
        m_aSlots[static_cast<std::size_t>(size)].position = out;
    }
    // Only the copy handed out becomes (0, 0); the slot keeps the far value, so this branch runs
    // again on each call until the position changes. The point is made visible and recoloured,
    // which shows the user where the trouble is, and the result stays as it was.
    if (OutOfBound(out)) {
        out = {0, 0};
        SetVisible(1);
        if (GetStyle()) GetStyle()->RefreshDimensionsOf(this);
        SetColor(13);
    }
    return result;
}

CRect CTplPoint::GetBounds(int size) {
    CRect bounds;
    CPoint p;
    // One unit wide and high, because UnionRect ignores an empty rectangle.
    if (IsVisible() && GetPosition(size, p)) bounds = CRect(p.x, p.y, p.x + 1, p.y + 1);
    // The labels belong to the base size and count even when the point itself is hidden.
    if (GetStyle() && size == GetStyle()->GetBaseSizeIndex()) bounds.UnionRect(bounds, GetLabelBounds());
    return bounds;
}

// Gives the new size a plausible position when the point keeps its own. With x at 0, 10 and 20,
// inserting at 3 gives 30, at 0 gives -10, and at 1 copies the 10 that moves up. A single size is
// copied; a parametric point gets (0, 0), as its position is constructed.
void CTplPoint::InsertSize(int index) {
    const int count = SlotCount();
    CTplElement::InsertSize(index);
    index = std::clamp(index, 0, count);
    CPoint inserted;
    if (!m_bParametric && count > 0) {
        const auto at = [this](int i) { return m_aSlots[static_cast<std::size_t>(i)].position; };
        if (index > 0 && index < count) {
            inserted = at(index);
        } else if (index == count) {
            inserted = count >= 2 ? Extrapolated(at(count - 1), at(count - 2)) : at(count - 1);
        } else {
            inserted = count >= 2 ? Extrapolated(at(0), at(1)) : at(0);
        }
    }
    m_aSlots.insert(m_aSlots.begin() + index, SSizeSlot{inserted, 0});
}

void CTplPoint::RemoveSize(int index) {
    CTplElement::RemoveSize(index);
    if (index >= 0 && index < SlotCount()) m_aSlots.erase(m_aSlots.begin() + index);
}

// Evaluates at once what MarkDirty(-1) has flagged in all sizes; without a style the sizes just
// stay dirty.
void CTplPoint::RecomputeAll() {
    MarkDirty(-1);
    if (!GetStyle()) return;
    CPoint p;
    for (int size = 0; size < SlotCount(); ++size) GetPosition(size, p);
}

int CTplPoint::HitTest(int x, int y, double radius, int size, CPoint* position, double* distance) {
    CPoint p;
    if (!GetPosition(size, p)) return 0;
    const double dx = static_cast<double>(p.x) - x;
    const double dy = static_cast<double>(p.y) - y;
    const double d2 = dx * dx + dy * dy;
    // Strictly inside the radius: an offset of (3, 4) misses radius 5, and radius 0 hits nothing.
    // The doubles keep the squares from overflowing.
    if (!(radius * radius > d2)) return 0;
    if (distance) *distance = std::sqrt(d2);
    if (position) *position = p;
    return 1;
}

int CTplPoint::PickHandle(int x, int y, double radius, int size, CTplElement** hit, double* distance) {
    if (!HitTest(x, y, radius, size, nullptr, distance)) return 0;
    if (hit) *hit = this;
    return 1;
}

int CTplPoint::PickDefiningPoint(int x, int y, double radius, int size, CTplElement** hit, double* distance) {
    // The qualified call bypasses overrides of PickHandle, so a subclass that changes one pick
    // does not change the other.
    return CTplPoint::PickHandle(x, y, radius, size, hit, distance);
}

int CTplPoint::HitTestShown(int x, int y, double radius, int size, CPoint* position, double* distance) {
    return IsVisible() ? HitTest(x, y, radius, size, position, distance) : 0;
}

int CTplPoint::PickHandleShown(int x, int y, double radius, int size, CTplElement** hit, double* distance) {
    return IsVisible() ? PickHandle(x, y, radius, size, hit, distance) : 0;
}

int CTplPoint::PickDefiningPointShown(int x, int y, double radius, int size, CTplElement** hit, double* distance) {
    return IsVisible() ? PickDefiningPoint(x, y, radius, size, hit, distance) : 0;
}

void CTplPoint::DrawMarker(int size, CDC* dc, const CViewTransform& view) {
    if (!dc) return;
    CPoint p;
    GetPosition(size, p);
    const CPoint s = view.ModelToScreen(p);
    // Judged by the centre alone: a marker whose centre is off the device is left out even if its
    // rim would show.
    if (!DeviceRect(*dc).PtInRect(s)) return;
    const int r = g_TplSettings.pointMarkerRadius;
    // Ellipse leaves out the right and bottom edges; the added 1 keeps the marker centred, 7
    // pixels across for radius 3.
    dc->Ellipse(s.x - r, s.y - r, s.x + r + 1, s.y + r + 1);
}

void CTplPoint::Draw(int size, CDC* dc, const CViewTransform& view) {
    if (!IsVisible() || !dc) return;
    const COLORREF colour = GetPaletteColor(GetColor());
    CBrush brush(colour);
    CPen pen(PS_SOLID, 1, colour);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    DrawMarker(size, dc, view);
    // The old objects go back before the local pen and brush are destroyed, since GDI must not
    // delete an object still selected.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void CTplPoint::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    if (!IsVisible() || !job) return;
    const int pen = job->GetCurrentPen();
    job->SetPen(pen, 0, g_TplSettings.plotPenWidth / 100.0, 3.0);
    job->SetPenColor(job->GetCurrentPen(), GetPaletteColor(GetColor()));
    CPoint p;
    GetPosition(size, p);
    PlotTplPointStar(job, view, p, GetStyle() ? GetStyle()->GetScale() : 1, 1);
}

void PlotTplPointStar(CPlotJob* job, const CViewTransform& view, CPoint p, double scale, int innerArms) {
    const double markerSize = g_TplSettings.pointPlotMarkerSize;
    for (const double part : {2.0, 4.0}) {
        // Scale 100 and marker size 40 give r = 20 and d = 14 in the first round, r = 10 and d = 7
        // in the second.
        const int r = RoundClamp(scale * markerSize / part / 100);
        const int d = RoundClamp(std::sin(0.7853981633975) * scale * markerSize / part / 100);
        const auto end = [&](std::int64_t dx, std::int64_t dy) {
            return view.ModelToScreen(CPoint(TplClampSum(p.x + dx), TplClampSum(p.y + dy)));
        };
        const CPoint ends[8] = {end(-r, 0), end(r, 0), end(0, -r), end(0, r),
                                end(-d, -d), end(d, d), end(d, -d), end(-d, d)};
        // The ends lie in opposite pairs, so each pair is one stroke through p.
        if (part == 2.0 || innerArms) {
            for (int i = 0; i < 8; i += 2) {
                job->MoveTo(ends[i].x, ends[i].y);
                job->LineTo(ends[i + 1].x, ends[i + 1].y);
            }
        }
        // The octagon P1, P5, P3, P7, P2, P6, P4, P8, P1.
        static constexpr int kOctagon[] = {0, 4, 2, 6, 1, 5, 3, 7, 0};
        // The P numbers are one above the indices into ends: P5 is ends[4].
        job->MoveTo(ends[0].x, ends[0].y);
        for (int i = 1; i < 9; ++i) job->LineTo(ends[kOctagon[i]].x, ends[kOctagon[i]].y);
    }
}

int CTplPoint::Load(CArchive& ar) {
    LoadHead(ar);
    return 1;
}

void CTplPoint::LoadDraftedAndSizes(CArchive& ar, CPoint& drafted) {
    ar >> drafted;
    const CTplStyle* style = GetStyle();
    // StoreDraftedAndSizes makes the same test; the two must stay alike or the rest of the record
    // is read out of step.
    if (style->GetVersion() < 110 || style->GetMode() != 2) return;
    int parametric = 1;
    ar >> parametric;
    m_bParametric = parametric != 0 ? 1 : 0;
    if (m_bParametric) return;
    const int sizes = SlotCount();
    ar.CheckCount(sizes, 8);
    for (int size = 0; size < sizes; ++size) {
        CPoint p;
        ar >> p;
        SetStoredPosition(size, p.x, p.y);
        // Matters for the base size: left dirty, it would be constructed from the drafted position
        // instead of using the one just read.
        ClearDirty(size);
    }
}

void CTplPoint::StoreDraftedAndSizes(CArchive& ar, const CPoint& drafted) const {
    ar << drafted;
    const CTplStyle* style = GetStyle();
    if (style->GetVersion() < 110 || style->GetMode() != 2) return;
    ar << m_bParametric;
    if (m_bParametric) return;
    // No count is written; the reader takes as many positions as it has slots, so it needs the
    // same number of sizes.
    for (const SSizeSlot& slot : m_aSlots) ar << slot.position;
}

// Copies the sizes both points have. The dirty flags are left to the caller.
void CTplPoint::CopyStoredPositions(const CTplPoint& source) {
    m_bParametric = source.m_bParametric;
    if (m_bParametric) return;
    for (int size = 0; size < SlotCount() && size < source.SlotCount(); ++size) {
        const CPoint p = source.GetStoredPosition(size);
        SetStoredPosition(size, p.x, p.y);
    }
}

void CTplPoint::StoreRecordHead(CArchive& ar) const {
    ar << static_cast<int>(kPoint) << GetSubKind() << IsVisible() << GetColor();
}

void CTplPoint::CopyPointHead(const CTplPoint& source) {
    SetVisibleFlag(source.IsVisible());
    SetColor(source.GetColor());
}

int CTplPoint::IndexOf(const CTplElement* e) const { return e && GetStyle() ? GetStyle()->GetElementIndex(e) : -1; }
