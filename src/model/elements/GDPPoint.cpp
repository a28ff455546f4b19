// The graded design point: positions per size, their grading on size
// insertion, hit test, copies, stored body, drawing and plotting.
#include "model/elements/GDPPoint.h"

#include "geometry/MarkerText.h"
#include "geometry/PointsLines.h"
#include "model/elements/GElementList.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/ModelSettings.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "model/file/StoredForm.h"

#include <cmath>

namespace {
int OwnerSizeCount(const CGDPPrimitive& element) {
    const CGStyle* style = element.GetStyle();
    return style ? style->GetSizeCount() : 0;
}
}  // namespace

CGDPPoint::CGDPPoint(CGStyle* owner, COLORREF colour, int visible)
    : CGDPPrimitive(DP_POINT, owner, colour, visible),
      m_positions(static_cast<std::size_t>(OwnerSizeCount(*this))) {}

CGDPPoint::CGDPPoint(CGPattern* owner, COLORREF colour, int visible)
    : CGDPPrimitive(DP_POINT, owner, colour, visible),
      m_positions(static_cast<std::size_t>(OwnerSizeCount(*this))) {}

void CGDPPoint::SetPos(int size, int x, int y) {
    NoteStyleChange();
    if (size == -1) {
        for (CPoint& p : m_positions) p = CPoint(x, y);
    } else if (size >= 0 && size < GetPosCount()) {
        m_positions[static_cast<std::size_t>(size)] = CPoint(x, y);
    }
}

CRect CGDPPoint::GetBounds(int size) {
    if (!IsVisible() || size < 0 || size >= GetPosCount()) return CRect();
    const CPoint p = GetPos(size);
    return CRect(p.x, p.y, p.x + 1, p.y + 1);
}

// A new size between two others takes their midpoint; a new first or last size
// repeats the step of its two neighbours, so a graded run keeps its spacing.
void CGDPPoint::InsertSize(int index) {
    CGDPPrimitive::InsertSize(index);
    const int n = GetPosCount();
    if (index < 0 || index > n) return;
    CPoint q(0, 0);
    const auto at = [this](int i) { return m_positions[static_cast<std::size_t>(i)]; };
    if (index >= 1 && index < n) {
        const CPoint a = at(index - 1), b = at(index);
        q = CPoint(RoundClamp((static_cast<double>(a.x) + b.x) / 2.0),
                   RoundClamp((static_cast<double>(a.y) + b.y) / 2.0));
    } else if (index == n && n >= 1) {
        q = at(n - 1);
        if (n >= 2) {
            const CPoint prev = at(n - 2);
            q = CPoint(RoundClamp(2.0 * q.x - prev.x), RoundClamp(2.0 * q.y - prev.y));
        }
    } else if (index == 0 && n >= 1) {
        q = at(0);
        if (n >= 2) {
            const CPoint next = at(1);
            q = CPoint(RoundClamp(2.0 * q.x - next.x), RoundClamp(2.0 * q.y - next.y));
        }
    }
    m_positions.insert(m_positions.begin() + index, q);
}

void CGDPPoint::RemoveSize(int index) {
    CGDPPrimitive::RemoveSize(index);
    if (index >= 0 && index < GetPosCount()) m_positions.erase(m_positions.begin() + index);
}

// Distances are squared in doubles so that far points cannot overflow; a point
// exactly at the radius is a miss. The visible flag is not looked at.
int CGDPPoint::HitTest(int x, int y, double radius, int size, CPoint* nearest, double* distance) {
    if (size < 0 || size >= GetPosCount()) return 0;
    const CPoint p = GetPos(size);
    const double dx = static_cast<double>(p.x) - x;
    const double dy = static_cast<double>(p.y) - y;
    const double d2 = dx * dx + dy * dy;
    if (!(radius * radius > d2)) return 0;
    if (distance) *distance = std::sqrt(d2);
    if (nearest) *nearest = p;
    return 1;
}

int CGDPPoint::PickPoint(int x, int y, double radius, int size, CGDPPrimitive** element,
                         double* distance) {
    double d = 0.0;
    if (!IsVisible() || !HitTest(x, y, radius, size, nullptr, &d)) return 0;
    if (element) *element = this;
    if (distance) *distance = d;
    return 1;
}

void CGDPPoint::Draw(int size, CDC* dc, const CViewTransform& view) {
    if (!IsVisible() || size < 0 || size >= GetPosCount()) return;
    const CPoint p = GetPos(size);
    DrawDot(dc, p.x, p.y, GetColor(), view, g_PointDotSize);
}

// Placed drawing shows hidden points too: the caller decides what it shows.
void CGDPPoint::DrawPlaced(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                           const CViewTransform& view) {
    if (size < 0 || size >= GetPosCount()) return;
    const CPoint p = GetPos(size);
    DrawDotRotated(dc, p.x, p.y, colour, placement, view, g_PointDotSize);
}

void CGDPPoint::DrawPlacedWithNodes(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                                    const CViewTransform& view) {
    DrawPlaced(size, dc, placement, colour, view);
}

void CGDPPoint::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    if (!job || !IsVisible() || size < 0 || size >= GetPosCount()) return;
    job->SetPen(1, 0, g_PlotLineWidth / 10000.0, 3.0);
    job->SetPenColor(1, GetColor());
    const CGStyle* style = GetStyle();
    const double units = style ? style->GetUnitsPerMM() : 100.0;
    const CPoint p = GetPos(size);
    PlotPointMarkSymbol(job, p.x, p.y, units * g_PlotPointRadius / 10000.0, view);
}

// The number of positions is not stored: the style's sizes are read first.
int CGDPPoint::Load(CArchive& ar) {
    CGDPPrimitive::Load(ar);
    for (int i = 0; i < GetPosCount(); ++i) {
        const int x = ReadModelValue(ar);
        const int y = ReadModelValue(ar);
        m_positions[static_cast<std::size_t>(i)] = CPoint(x, y);
        ClearChanged(i);
    }
    m_dAttrValue = ReadDouble(ar);
    return 1;
}

int CGDPPoint::Store(CArchive& ar) {
    CGDPPrimitive::Store(ar);
    // Every size's position checked, then all of them written as one block.
    for (const CPoint& p : m_positions) {
        CheckStorableModelValue(p.x);
        CheckStorableModelValue(p.y);
    }
    ar.WritePoints(m_positions.data(), m_positions.size());
    ar << static_cast<double>(m_dAttrValue);
    return 1;
}

void CGDPPoint::PrefetchStored(int stage) const {
    if (stage != 1) return;
    const char* at = reinterpret_cast<const char*>(m_positions.data());
    const std::size_t bytes = m_positions.size() * sizeof(CPoint);
    for (std::size_t line = 0; line < bytes; line += 64) __builtin_prefetch(at + line);
}

void CGDPPoint::CopyFrom(const CGDPPrimitive* other) {
    const auto* source = dynamic_cast<const CGDPPoint*>(other);
    if (!source) return;
    SetVisible(source->IsVisible());
    SetColor(source->GetColor());
    const int n = std::min(GetPosCount(), source->GetPosCount());
    for (int i = 0; i < n; ++i) {
        m_positions[static_cast<std::size_t>(i)] = source->GetPos(i);
        ClearChanged(i);
    }
    m_dAttrValue = source->m_dAttrValue;
}

// A point shared by several cloned elements is copied once: the parallel lists
// remember every copy made in one copy operation.
CGDPPrimitive* CGDPPoint::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    if (flag == 0) return this;
    if (CGDPPrimitive* mapped = MappedCopyOf(sources, copies, this)) return mapped;
    CGDPPoint* copy = GetOwnerPattern() ? new CGDPPoint(GetOwnerPattern(), 0xFFFFFF, 1)
                                        : new CGDPPoint(GetOwnerStyle(), 0xFFFFFF, 1);
    AddToOwner(copy);
    copy->CopyFrom(this);
    if (sources && copies) {
        sources->AddTail(this);
        copies->AddTail(copy);
    }
    return copy;
}

void CGDPPoint::Scale(double factor) {
    for (CPoint& p : m_positions)
        p = CPoint(RoundClamp(p.x * factor), RoundClamp(p.y * factor));
}
