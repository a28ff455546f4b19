/*
 * Holds a piece's grain line as one pair of ends per size plus a separate base pair, and draws it
 * with arrow heads. The two end arrows always have equal length, and the base pair serves hit
 * tests, outline vertices and files without pairs per size. GetStrokes does the real work: it
 * builds the line and its barbs in model units, turned if a placement is given, and the four draw
 * and plot methods send the result through StrokeOn.
 */
#include "template/pieces/TplPieceGrainLine.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/pieces/TplPiece.h"

#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

CRect EndsRect(const CPoint& a, const CPoint& b) {
    // The added 1 keeps the rectangle from being empty when the line is horizontal or vertical:
    // (10, 5) to (10, 105) gives 10, 5, 11, 106.
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
}

void ReadPoint(CArchive& ar, CPoint& p) {
    int x = 0;
    int y = 0;
    ar >> x >> y;
    p = CPoint(x, y);
}

// Each coordinate is written as an int, matching ReadPoint, so a point takes 8 bytes and a pair
// 16.
void WritePoint(CArchive& ar, const CPoint& p) { ar << static_cast<int>(p.x) << static_cast<int>(p.y); }

}  // namespace

CTplPieceGrainLine::CTplPieceGrainLine(CTplPiece* piece)
    : CTplPieceItem(piece, kGrainLine),
      m_aStart(static_cast<std::size_t>(GetSizeSlots())),
      m_aEnd(static_cast<std::size_t>(GetSizeSlots())) {}

CTplPieceGrainLine::CTplPieceGrainLine(CTplPiece* piece, int sx, int sy, int ex, int ey)
    : CTplPieceGrainLine(piece) {
    // The delegated constructor has already sized both arrays; SetEnds fills them but does not
    // make them grow.
    SetEnds(sx, sy, ex, ey);
}

void CTplPieceGrainLine::SetEnds(int sx, int sy, int ex, int ey) {
    m_ptBaseStart = CPoint(sx, sy);
    m_ptBaseEnd = CPoint(ex, ey);
    std::fill(m_aStart.begin(), m_aStart.end(), m_ptBaseStart);
    std::fill(m_aEnd.begin(), m_aEnd.end(), m_ptBaseEnd);
}

void CTplPieceGrainLine::SetEndsAt(int size, int sx, int sy, int ex, int ey) {
    // A size without a slot is ignored.
    if (size < 0 || size >= static_cast<int>(m_aStart.size())) return;
    m_aStart[static_cast<std::size_t>(size)] = CPoint(sx, sy);
    m_aEnd[static_cast<std::size_t>(size)] = CPoint(ex, ey);
    // The base pair has to follow its slot, or hit tests and the stored base ends would still
    // describe the old line.
    if (GetStyle() && size == GetStyle()->GetBaseSizeIndex()) {
        m_ptBaseStart = CPoint(sx, sy);
        m_ptBaseEnd = CPoint(ex, ey);
    }
}

// For a size out of range, start and end are left as the caller passed them.
void CTplPieceGrainLine::GetEnds(int size, CPoint& start, CPoint& end) const {
    if (size < 0 || size >= static_cast<int>(m_aStart.size())) return;
    start = m_aStart[static_cast<std::size_t>(size)];
    end = m_aEnd[static_cast<std::size_t>(size)];
}

int CTplPieceGrainLine::GetOutlineVertices(double, int& typeCode, CVertexList& out) const {
    typeCode = 1;
    out.AddTail(COutlineVertex(m_ptBaseStart.x, m_ptBaseStart.y, 0));
    out.AddTail(COutlineVertex(m_ptBaseEnd.x, m_ptBaseEnd.y, 0));
    return 1;
}

// The new size begins with the base size's ends, or with a line of 1000 units along y when there
// is no base slot.
void CTplPieceGrainLine::InsertSize(int index) {
    const int count = static_cast<int>(m_aStart.size());
    const int base = GetStyle() ? GetStyle()->GetBaseSizeIndex() : -1;
    CPoint start(0, 0);
    CPoint end(0, 1000);
    if (base >= 0 && base < count) {
        start = m_aStart[static_cast<std::size_t>(base)];
        end = m_aEnd[static_cast<std::size_t>(base)];
    }
    // An index past the end appends: with five sizes, 9 becomes 5. Both arrays use the same
    // position, so starts and ends stay paired.
    const auto at = static_cast<std::ptrdiff_t>(std::clamp(index, 0, count));
    m_aStart.insert(m_aStart.begin() + at, start);
    m_aEnd.insert(m_aEnd.begin() + at, end);
    CTplPieceItem::InsertSize(index);
}

void CTplPieceGrainLine::RemoveSize(int index) {
    if (index >= 0 && index < static_cast<int>(m_aStart.size())) {
        m_aStart.erase(m_aStart.begin() + index);
        m_aEnd.erase(m_aEnd.begin() + index);
    }
    CTplPieceItem::RemoveSize(index);
}

CRect CTplPieceGrainLine::GetBounds(int size) {
    // This unit rectangle at the origin does not stretch the piece's bounds, because the piece
    // leaves grain lines out of them.
    if (size < 0 || size >= static_cast<int>(m_aStart.size())) return CRect(0, 0, 1, 1);
    return EndsRect(m_aStart[static_cast<std::size_t>(size)], m_aEnd[static_cast<std::size_t>(size)]);
}

CRect CTplPieceGrainLine::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    if (size < 0 || size >= static_cast<int>(m_aStart.size())) return CRect(0, 0, 1, 1);
    CPoint a = m_aStart[static_cast<std::size_t>(size)];
    CPoint b = m_aEnd[static_cast<std::size_t>(size)];
    const int x = RoundClamp(cx);
    const int y = RoundClamp(cy);
    // The ends are turned first and the rectangle is built afterwards. Turning a finished
    // rectangle would give a looser fit, while two turned ends bound the segment exactly.
    RotatePointInPlace(a, x, y, sine, cosine);
    RotatePointInPlace(b, x, y, sine, cosine);
    return EndsRect(a, b);
}

BOOL CTplPieceGrainLine::Load(CArchive& ar) {
    ReadPoint(ar, m_ptBaseStart);
    ReadPoint(ar, m_ptBaseEnd);
    const int version = GetStyle() ? GetStyle()->GetVersion() : 0;
    // From version 121 the base pair is followed by one pair per size. Older records have only the
    // base pair, which then serves all sizes.
    if (version >= 121) {
        // The piece checked the bytes for its items; a short file fails here.
        ar.EnsureBytesLeft(16ULL * m_aStart.size());
        // The record holds no count. The number of pairs read is the array length set at
        // construction, so it must equal the number that was written; five sizes take 80 bytes.
        for (std::size_t s = 0; s < m_aStart.size(); ++s) {
            ReadPoint(ar, m_aStart[s]);
            ReadPoint(ar, m_aEnd[s]);
        }
    } else {
        std::fill(m_aStart.begin(), m_aStart.end(), m_ptBaseStart);
        std::fill(m_aEnd.begin(), m_aEnd.end(), m_ptBaseEnd);
    }
    return 1;
}

BOOL CTplPieceGrainLine::StoreShape(int size, CArchive& ar) {
    CPoint start;
    CPoint end;
    GetEnds(size, start, end);
    ar << static_cast<int>(kGrainLine);
    WritePoint(ar, start);
    WritePoint(ar, end);
    return 1;
}

// Always writes the pairs per size, the layout Load expects from version 121 on, with start and
// end alternating.
BOOL CTplPieceGrainLine::Store(CArchive& ar) {
    ar << static_cast<int>(kGrainLine);
    WritePoint(ar, m_ptBaseStart);
    WritePoint(ar, m_ptBaseEnd);
    for (std::size_t s = 0; s < m_aStart.size(); ++s) {
        WritePoint(ar, m_aStart[s]);
        WritePoint(ar, m_aEnd[s]);
    }
    return 1;
}

void CTplPieceGrainLine::CopyFrom(const CTplPieceItem& other) {
    const auto* g = dynamic_cast<const CTplPieceGrainLine*>(&other);
    // An item of another kind is ignored and this line stays unchanged.
    if (!g) return;
    m_ptBaseStart = g->m_ptBaseStart;
    m_ptBaseEnd = g->m_ptBaseEnd;
    // Sizes the other style lacks keep their pairs.
    for (std::size_t s = 0; s < m_aStart.size() && s < g->m_aStart.size(); ++s) {
        // Starts and ends have equal length in each item, so the loop's test on the starts covers
        // both.
        m_aStart[s] = g->m_aStart[s];
        m_aEnd[s] = g->m_aEnd[s];
    }
}

BOOL CTplPieceGrainLine::HitTest(int x, int y, double tolerance, double* distance) {
    CPoint foot;
    double d = 0.0;
    // Only the base pair is tested, whatever size is on show.
    if (!NearestPointOnSegment(m_ptBaseStart.x, m_ptBaseStart.y, m_ptBaseEnd.x, m_ptBaseEnd.y, tolerance, x, y, foot, d))
        return 0;
    if (distance) *distance = d;
    return 1;
}

// Fills out with the line first and its barbs after it. The list stays empty for a size out of
// range, or when the settings limit the grain to the base size and this is another one.
void CTplPieceGrainLine::GetStrokes(int size, const CPlacement* turn, std::vector<std::pair<CPoint, CPoint>>& out) const {
    out.clear();
    const CTplStyle* style = GetStyle();
    if (size < 0 || size >= static_cast<int>(m_aStart.size())) return;
    if (g_TplSettings.grainBaseSizeOnly && (!style || size != style->GetBaseSizeIndex())) return;
    CPoint p0 = m_aStart[static_cast<std::size_t>(size)];
    CPoint p1 = m_aEnd[static_cast<std::size_t>(size)];
    // The turn comes before the arrow vector is worked out, so the heads follow the turned line
    // and need no turning of their own.
    if (turn) {
        p0 = turn->Turn(p0);
        p1 = turn->Turn(p1);
    }
    out.emplace_back(p0, p1);
    // The arrow vector: a sixth of a short line, else a fixed length.
    const double scale = style ? style->GetScale() : 100.0;
    const double dx = static_cast<double>(p1.x) - p0.x;
    const double dy = static_cast<double>(p1.y) - p0.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    double ux = 0.0;
    double uy = 0.0;
    if (g_TplSettings.grainLengthFixed) {
        const double most = g_TplSettings.grainMaxLength / 100.0 * scale;
        const double arrow = g_TplSettings.grainArrowLength / 100.0 * scale;
        // Below the maximum the arrow shrinks with the line. With a maximum of 1000 and an arrow
        // of 100, a line of 500 gets 50; at 1000 both branches give 100, so there is no jump.
        if (length < most) {
            // A zero maximum leaves no room for heads.
            if (most > 0.0) {
                ux = dx * arrow / most;
                uy = dy * arrow / most;
            }
        } else if (length > 0.0) {
            ux = dx / length * arrow;
            uy = dy / length * arrow;
        }
    } else if (120.0 * scale > length) {
        ux = dx * 20.0 / 120.0;
        uy = dy * 20.0 / 120.0;
    } else {
        ux = dx * 20.0 * scale / length;
        uy = dy * 20.0 * scale / length;
    }
    // The points i0 and i1 lie one arrow length inside the two ends; the heads are built from
    // these steps.
    const CPoint i0(RoundClamp(p0.x + static_cast<double>(RoundClamp(ux))),
                    RoundClamp(p0.y + static_cast<double>(RoundClamp(uy))));
    const CPoint i1(RoundClamp(p1.x - static_cast<double>(RoundClamp(ux))),
                    RoundClamp(p1.y - static_cast<double>(RoundClamp(uy))));
    const double s = std::sin(0.523598775);
    const double c = std::cos(0.523598775);
    // A barb from the tip, its back vector turned by +30 or -30 degrees.
    const auto barb = [&out, s, c](CPoint tip, CPoint back, int sign) {
        const double vx = back.x;
        const double vy = back.y;
        // The barb is as long as the back vector. For back (100, 0), sign 1 ends at (87, 50) from
        // the tip and sign -1 at (87, -50).
        const double rx = sign > 0 ? vx * c - vy * s : vx * c + vy * s;
        const double ry = sign > 0 ? vx * s + vy * c : -vx * s + vy * c;
        out.emplace_back(tip, CPoint(RoundClamp(tip.x + rx), RoundClamp(tip.y + ry)));
    };
    const auto head = [&barb](CPoint tip, CPoint back) {
        barb(tip, back, 1);
        barb(tip, back, -1);
    };
    const auto minus = [](CPoint a, CPoint b) {
        return CPoint(RoundClamp(static_cast<double>(a.x) - b.x), RoundClamp(static_cast<double>(a.y) - b.y));
    };
    // Without a piece the line gets heads at both ends, as in case 2.
    const int direction = GetPiece() ? GetPiece()->GetGrainDirection() : 2;
    switch (direction) {
    case 0:
        // The tips sit at the inner points and the barbs run back towards the ends, so both heads
        // point to the middle of the line.
        head(i0, minus(p0, i0));
        head(i1, minus(p1, i1));
        break;
    // One head, at the end point and pointing outwards.
    case 1: head(p1, minus(i1, p1)); break;
    case 2:
        head(p0, minus(i0, p0));
        head(p1, minus(i1, p1));
        break;
    case 3:
        // Two heads at each end, one on the tip and one on the inner point. They share one back
        // vector, so both point outwards.
        for (const auto& [tip, inner, back] : {std::tuple{p0, i0, minus(i0, p0)}, std::tuple{p1, i1, minus(i1, p1)}}) {
            barb(tip, back, 1);
            barb(inner, back, 1);
            barb(tip, back, -1);
            barb(inner, back, -1);
        }
        break;
    default: break;
    }
}

namespace {

// Works for CDC and CPlotJob alike, as both offer MoveTo and LineTo. Only the view is applied
// here, because GetStrokes has already applied any turn.
template <class Device>
void StrokeOn(Device* device, const CViewTransform& view, const std::vector<std::pair<CPoint, CPoint>>& strokes) {
    if (!device) return;
    for (const auto& [from, to] : strokes) {
        const CPoint a = view.ModelToScreen(from);
        const CPoint b = view.ModelToScreen(to);
        device->MoveTo(a.x, a.y);
        device->LineTo(b.x, b.y);
    }
}

}  // namespace

void CTplPieceGrainLine::Draw(int size, CDC* dc, const CViewTransform& view) {
    std::vector<std::pair<CPoint, CPoint>> strokes;
    GetStrokes(size, nullptr, strokes);
    StrokeOn(dc, view, strokes);
}

void CTplPieceGrainLine::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    std::vector<std::pair<CPoint, CPoint>> strokes;
    GetStrokes(size, nullptr, strokes);
    StrokeOn(job, view, strokes);
}

void CTplPieceGrainLine::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    std::vector<std::pair<CPoint, CPoint>> strokes;
    GetStrokes(size, &placement, strokes);
    StrokeOn(dc, view, strokes);
}

void CTplPieceGrainLine::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) {
    // Only this method asks whether the grain line is to be plotted; Plot and the two draw methods
    // do not. The null test stands first because the job is queried next.
    if (!job || !g_TplSettings.plotGrainLine) return;
    // With plotItemsOnCutterOnly set, a job without a cutter gets no grain line.
    if (!job->HasCutter() && g_TplSettings.plotItemsOnCutterOnly) return;
    std::vector<std::pair<CPoint, CPoint>> strokes;
    GetStrokes(size, &placement, strokes);
    StrokeOn(job, view, strokes);
}
