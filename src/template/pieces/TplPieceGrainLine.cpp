#include "template/pieces/TplPieceGrainLine.h"

#include "template/TplStyle.h"
#include "template/pieces/TplPiece.h"

#include "geometry/PointsLines.h"
#include "platform/Rounding.h"
#include "platform/Archive.h"

#include <algorithm>

namespace {

CRect EndsRect(const CPoint& a, const CPoint& b) {
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
}

void ReadPoint(CArchive& ar, CPoint& p) {
    int x = 0;
    int y = 0;
    ar >> x >> y;
    p = CPoint(x, y);
}

void WritePoint(CArchive& ar, const CPoint& p) { ar << static_cast<int>(p.x) << static_cast<int>(p.y); }

}  // namespace

CTplPieceGrainLine::CTplPieceGrainLine(CTplPiece* piece)
    : CTplPieceItem(piece, kGrainLine),
      m_aStart(static_cast<std::size_t>(GetSizeSlots())),
      m_aEnd(static_cast<std::size_t>(GetSizeSlots())) {}

CTplPieceGrainLine::CTplPieceGrainLine(CTplPiece* piece, int sx, int sy, int ex, int ey)
    : CTplPieceGrainLine(piece) {
    SetEnds(sx, sy, ex, ey);
}

void CTplPieceGrainLine::SetEnds(int sx, int sy, int ex, int ey) {
    m_ptBaseStart = CPoint(sx, sy);
    m_ptBaseEnd = CPoint(ex, ey);
    std::fill(m_aStart.begin(), m_aStart.end(), m_ptBaseStart);
    std::fill(m_aEnd.begin(), m_aEnd.end(), m_ptBaseEnd);
}

void CTplPieceGrainLine::SetEndsAt(int size, int sx, int sy, int ex, int ey) {
    if (size < 0 || size >= static_cast<int>(m_aStart.size())) return;
    m_aStart[static_cast<std::size_t>(size)] = CPoint(sx, sy);
    m_aEnd[static_cast<std::size_t>(size)] = CPoint(ex, ey);
    if (GetStyle() && size == GetStyle()->GetBaseSizeIndex()) {
        m_ptBaseStart = CPoint(sx, sy);
        m_ptBaseEnd = CPoint(ex, ey);
    }
}

void CTplPieceGrainLine::GetEnds(int size, CPoint& start, CPoint& end) const {
    if (size < 0 || size >= static_cast<int>(m_aStart.size())) return;
    start = m_aStart[static_cast<std::size_t>(size)];
    end = m_aEnd[static_cast<std::size_t>(size)];
}

void CTplPieceGrainLine::InsertSize(int index) {
    const int count = static_cast<int>(m_aStart.size());
    const int base = GetStyle() ? GetStyle()->GetBaseSizeIndex() : -1;
    CPoint start(0, 0);
    CPoint end(0, 1000);
    if (base >= 0 && base < count) {
        start = m_aStart[static_cast<std::size_t>(base)];
        end = m_aEnd[static_cast<std::size_t>(base)];
    }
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
    if (size < 0 || size >= static_cast<int>(m_aStart.size())) return CRect(0, 0, 1, 1);
    return EndsRect(m_aStart[static_cast<std::size_t>(size)], m_aEnd[static_cast<std::size_t>(size)]);
}

CRect CTplPieceGrainLine::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    if (size < 0 || size >= static_cast<int>(m_aStart.size())) return CRect(0, 0, 1, 1);
    CPoint a = m_aStart[static_cast<std::size_t>(size)];
    CPoint b = m_aEnd[static_cast<std::size_t>(size)];
    const int x = RoundClamp(cx);
    const int y = RoundClamp(cy);
    RotatePointInPlace(a, x, y, sine, cosine);
    RotatePointInPlace(b, x, y, sine, cosine);
    return EndsRect(a, b);
}

BOOL CTplPieceGrainLine::Load(CArchive& ar) {
    ReadPoint(ar, m_ptBaseStart);
    ReadPoint(ar, m_ptBaseEnd);
    const int version = GetStyle() ? GetStyle()->GetVersion() : 0;
    if (version >= 121) {
        // The piece checked the bytes for its items; a short file fails here.
        ar.EnsureBytesLeft(16ULL * m_aStart.size());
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
    if (!g) return;
    m_ptBaseStart = g->m_ptBaseStart;
    m_ptBaseEnd = g->m_ptBaseEnd;
    // Sizes the other style lacks keep their pairs.
    for (std::size_t s = 0; s < m_aStart.size() && s < g->m_aStart.size(); ++s) {
        m_aStart[s] = g->m_aStart[s];
        m_aEnd[s] = g->m_aEnd[s];
    }
}
