#include "legacy/pieces/OldPieceShapes.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "geometry/ViewTransform.h"
#include "model/draw/DrillFigure.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

CRect SpanRect(CPoint a, CPoint b) {
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), OldClampSum(std::max(a.x, b.x), 1),
                 OldClampSum(std::max(a.y, b.y), 1));
}

}  // namespace

// ---- Grain line.

COldPieceGrainLine::COldPieceGrainLine(COldPiece* piece) : COldPieceItem(piece, kGrainLine) {
    m_aFirst.assign(static_cast<std::size_t>(GetSizeSlots()), CPoint());
    m_aSecond = m_aFirst;
}

COldPieceGrainLine::COldPieceGrainLine(COldPiece* piece, int x1, int y1, int x2, int y2)
    : COldPieceGrainLine(piece) {
    m_ptFirst = CPoint(x1, y1);
    m_ptSecond = CPoint(x2, y2);
}

COldPieceGrainLine::COldPieceGrainLine(COldPiece* piece, int x1, int y1, int x2, int y2, COldPoint* first,
                                       COldPoint* second)
    : COldPieceGrainLine(piece, x1, y1, x2, y2) {
    m_pFirst = first;
    m_pSecond = second;
}

void COldPieceGrainLine::SetEnds(int x1, int y1, int x2, int y2) {
    m_ptFirst = CPoint(x1, y1);
    m_ptSecond = CPoint(x2, y2);
    m_pFirst = m_pSecond = nullptr;
    MarkDirty(-1);
}

void COldPieceGrainLine::SetRefs(COldPoint* first, COldPoint* second) {
    m_pFirst = first;
    m_pSecond = second;
    MarkDirty(-1);
}

void COldPieceGrainLine::GetBaseEnds(CPoint& first, CPoint& second) const {
    first = m_ptFirst;
    second = m_ptSecond;
    const COldStyle* style = GetStyle();
    if (IsBound() && style) {
        const int base = style->GetBaseSizeIndex();
        CPoint a, b;
        if (OldPositionOf(m_pFirst, base, a) && OldPositionOf(m_pSecond, base, b)) {
            first = a;
            second = b;
        }
    }
}

int COldPieceGrainLine::Recompute(int size) {
    if (size < 0 || size >= static_cast<int>(m_aFirst.size())) return 0;
    CPoint a = m_ptFirst, b = m_ptSecond;
    if (IsBound()) {
        CPoint pa, pb;
        if (OldPositionOf(m_pFirst, size, pa) && OldPositionOf(m_pSecond, size, pb)) {
            a = pa;
            b = pb;
        }
    }
    m_aFirst[static_cast<std::size_t>(size)] = a;
    m_aSecond[static_cast<std::size_t>(size)] = b;
    return COldPieceItem::Recompute(size);
}

void COldPieceGrainLine::GetEnds(int size, CPoint& first, CPoint& second) {
    if (size < 0 || size >= static_cast<int>(m_aFirst.size())) {
        first = m_ptFirst;
        second = m_ptSecond;
        return;
    }
    if (IsDirty(size)) Recompute(size);
    first = m_aFirst[static_cast<std::size_t>(size)];
    second = m_aSecond[static_cast<std::size_t>(size)];
}

void COldPieceGrainLine::SetEndsAtSize(int size, int x1, int y1, int x2, int y2) {
    const COldStyle* style = GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : -1;
    const int n = static_cast<int>(m_aFirst.size());
    if (IsBound()) {
        for (int i = 0; i < n; ++i)
            if (IsDirty(i)) Recompute(i);
        if (base >= 0 && base < n) {
            m_ptFirst = m_aFirst[static_cast<std::size_t>(base)];
            m_ptSecond = m_aSecond[static_cast<std::size_t>(base)];
        }
        m_pFirst = m_pSecond = nullptr;
    }
    if (size < 0 || size >= n) return;
    m_aFirst[static_cast<std::size_t>(size)] = CPoint(x1, y1);
    m_aSecond[static_cast<std::size_t>(size)] = CPoint(x2, y2);
    if (size == base) {
        m_ptFirst = CPoint(x1, y1);
        m_ptSecond = CPoint(x2, y2);
    }
}

int COldPieceGrainLine::HitTest(CPoint p, double tolerance, double* distance) {
    const COldStyle* style = GetStyle();
    if (!style) return 0;
    CPoint a, b;
    GetEnds(style->GetBaseSizeIndex(), a, b);
    CPoint foot;
    double d = 0.0;
    const int hit = NearestPointOnSegment(a.x, a.y, b.x, b.y, tolerance, p.x, p.y, foot, d);
    if (hit && distance) *distance = d;
    return hit;
}

void COldPieceGrainLine::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    if (IsBound()) {
        out.push_back(m_pFirst);
        out.push_back(m_pSecond);
    }
}

int COldPieceGrainLine::UsesElement(const COldElement* e) const {
    return IsBound() && e && (e == m_pFirst || e == m_pSecond) ? 1 : 0;
}

void COldPieceGrainLine::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    int changed = 0;
    changed |= OldReplaceRef(m_pFirst, oldElement, newElement);
    changed |= OldReplaceRef(m_pSecond, oldElement, newElement);
    if (changed) MarkDirty(-1);
}

void COldPieceGrainLine::InsertSize(int index) {
    const COldStyle* style = GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : -1;
    CPoint a = m_ptFirst, b = m_ptSecond;
    if (!style || style->GetSizeCount() == 0 || base < 0) {
        a = CPoint(0, 0);
        b = CPoint(0, 1000);
    } else if (static_cast<int>(m_aFirst.size()) > base && static_cast<int>(m_aSecond.size()) > base) {
        a = m_aFirst[static_cast<std::size_t>(base)];
        b = m_aSecond[static_cast<std::size_t>(base)];
    }
    OldInsertAt(m_aFirst, index, a);
    OldInsertAt(m_aSecond, index, b);
    COldPieceItem::InsertSize(index);
}

void COldPieceGrainLine::RemoveSize(int index) {
    OldRemoveAt(m_aFirst, index);
    OldRemoveAt(m_aSecond, index);
    COldPieceItem::RemoveSize(index);
}

CRect COldPieceGrainLine::GetBounds(int size) {
    CPoint a, b;
    GetEnds(size, a, b);
    return SpanRect(a, b);
}

CRect COldPieceGrainLine::GetRotatedBounds(int size, CPoint centre, double sine, double cosine) {
    CPoint a, b;
    GetEnds(size, a, b);
    RotatePointInPlace(a, centre, sine, cosine);
    RotatePointInPlace(b, centre, sine, cosine);
    return SpanRect(a, b);
}

int COldPieceGrainLine::Load(CArchive& ar) {
    const COldStyle* style = GetStyle();
    const int v = style ? style->GetVersion() : 0;
    ar >> m_ptFirst.x >> m_ptFirst.y >> m_ptSecond.x >> m_ptSecond.y;
    if (v >= 122) {
        int first = -1, second = -1;
        ar >> first >> second;
        // Bound only when both name points: one point alone cannot aim a line.
        COldPoint* a = OldPointAt(style, first);
        COldPoint* b = OldPointAt(style, second);
        if (a && b) {
            m_pFirst = a;
            m_pSecond = b;
        }
    }
    const int n = static_cast<int>(m_aFirst.size());
    if (v >= 121) {
        ar.CheckCount(n, 16);
        for (int i = 0; i < n; ++i) {
            auto& a = m_aFirst[static_cast<std::size_t>(i)];
            auto& b = m_aSecond[static_cast<std::size_t>(i)];
            ar >> a.x >> a.y >> b.x >> b.y;
        }
    } else {
        std::fill(m_aFirst.begin(), m_aFirst.end(), m_ptFirst);
        std::fill(m_aSecond.begin(), m_aSecond.end(), m_ptSecond);
    }
    return 1;
}

int COldPieceGrainLine::Store(CArchive& ar) {
    ar << GetKind() << m_ptFirst.x << m_ptFirst.y << m_ptSecond.x << m_ptSecond.y;
    ar << (IsBound() ? ElementIndex(m_pFirst) : -1) << (IsBound() ? ElementIndex(m_pSecond) : -1);
    for (int i = 0; i < static_cast<int>(m_aFirst.size()); ++i) {
        CPoint a, b;
        GetEnds(i, a, b);
        ar << a.x << a.y << b.x << b.y;
    }
    return 1;
}

int COldPieceGrainLine::GetOutline(int, double, int& typeCode, CVertexList& out) {
    CPoint a, b;
    GetBaseEnds(a, b);
    typeCode = 1;
    COutlineVertex first(a.x, a.y, 0), second(b.x, b.y, 0);
    first.reserved = m_pFirst ? m_pFirst->GetId() : 1;
    second.reserved = m_pSecond ? m_pSecond->GetId() : 1;
    out.AddTail(first);
    out.AddTail(second);
    return 1;
}

void COldPieceGrainLine::CopyFrom(const COldPieceItem& other) {
    const auto* src = dynamic_cast<const COldPieceGrainLine*>(&other);
    if (!src) return;
    m_pFirst = m_pSecond = nullptr;
    src->GetBaseEnds(m_ptFirst, m_ptSecond);
    if (src->IsBound()) {
        COldPoint* a = OldPointAt(GetStyle(), src->ElementIndex(src->m_pFirst));
        COldPoint* b = OldPointAt(GetStyle(), src->ElementIndex(src->m_pSecond));
        if (a && b) {
            m_pFirst = a;
            m_pSecond = b;
        }
    }
    auto* source = const_cast<COldPieceGrainLine*>(src);
    for (int i = 0; i < static_cast<int>(m_aFirst.size()); ++i) {
        CPoint a, b;
        source->GetEnds(i, a, b);
        m_aFirst[static_cast<std::size_t>(i)] = a;
        m_aSecond[static_cast<std::size_t>(i)] = b;
    }
}

void COldPieceGrainLine::MarkElementsUsed() {
    if (!IsBound()) return;
    m_pFirst->SetUsed(1);
    m_pSecond->SetUsed(1);
}

void COldPieceGrainLine::RegisterWithElements() {
    if (!IsBound()) return;
    m_pFirst->AddReferrer(GetPiece());
    m_pSecond->AddReferrer(GetPiece());
}

// ---- Drill.

namespace {

CDrillFigure FigureOf(const COldDrillValues& v) { return {v.type, v.radius, v.width, v.height, v.angle}; }

constexpr int kReferenceDrill = 8;

}  // namespace

COldPieceDrill::COldPieceDrill(COldPiece* piece) : COldPieceItem(piece, kDrill) {}

COldPieceDrill::COldPieceDrill(COldPiece* piece, COldPoint* point, const COldDrillValues& values)
    : COldPieceItem(piece, kDrill), m_pPoint(point), m_values(values) {}

int COldPieceDrill::GetParamsAtSize(int size, CPoint& position, COldDrillValues& values) const {
    values = m_values;
    return OldPositionOf(m_pPoint, size, position);
}

int COldPieceDrill::PackedWord() const {
    int w = (m_values.type & 0xF) << 8;
    w |= (m_values.attr1 & 0xF) << 12;
    if (m_values.flag1) w |= 1 << 16;
    if (m_values.flag2) w |= 1 << 17;
    w |= (m_values.attr2 & 0x3F) << 18;
    return w;
}

int COldPieceDrill::HitTestElement(CPoint p, double tolerance, COldElement** element, double* distance) {
    const COldStyle* style = GetStyle();
    if (!m_pPoint || !style) return 0;
    double d = 0.0;
    if (!m_pPoint->HitTest(p.x, p.y, tolerance, style->GetBaseSizeIndex(), nullptr, &d)) return 0;
    if (element) *element = m_pPoint;
    if (distance) *distance = d;
    return 1;
}

int COldPieceDrill::HitTest(CPoint p, double tolerance, double* distance) {
    return HitsPointAtBase(m_pPoint, p, tolerance, distance);
}

void COldPieceDrill::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    if (m_pPoint) out.push_back(m_pPoint);
}

int COldPieceDrill::UsesElement(const COldElement* e) const { return m_pPoint && e == m_pPoint ? 1 : 0; }

void COldPieceDrill::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    int changed = 0;
    changed |= OldReplaceRef(m_pPoint, oldElement, newElement);
    if (changed) MarkDirty(-1);
}

CRect COldPieceDrill::GetBounds(int size) {
    CPoint p;
    if (!OldPositionOf(m_pPoint, size, p)) return CRect();
    return DrillBounds(FigureOf(m_values), p, kReferenceDrill);
}

CRect COldPieceDrill::GetRotatedBounds(int size, CPoint centre, double sine, double cosine) {
    const CRect b = GetBounds(size);
    if (b.IsRectNull()) return b;
    CPoint c[2] = {{b.left, b.top}, {b.right, b.bottom}};
    for (CPoint& q : c) RotatePointInPlace(q, centre, sine, cosine);
    return CRect(std::min(c[0].x, c[1].x), std::min(c[0].y, c[1].y), std::max(c[0].x, c[1].x),
                 std::max(c[0].y, c[1].y));
}

template <class Device>
void COldPieceDrill::Emit(int size, Device* device, const CViewTransform& view, const CPlacement* turn) const {
    CPoint p;
    if (!device || !OldPositionOf(m_pPoint, size, p)) return;
    std::vector<CDrillStroke> strokes;
    DrillStrokes(FigureOf(m_values), p, view, turn, strokes);
    EmitDrillStrokes(device, strokes);
}

void COldPieceDrill::Draw(int size, CDC* dc, const CViewTransform& view) { Emit(size, dc, view); }
void COldPieceDrill::Plot(int size, CPlotJob* job, const CViewTransform& view) { Emit(size, job, view); }
void COldPieceDrill::DrawRotated(int size, CDC* dc, const CViewTransform& view) {
    const CPlacement turn = GetPiece() ? GetPiece()->GetTurn() : CPlacement();
    Emit(size, dc, view, &turn);
}

int COldPieceDrill::Load(CArchive& ar) {
    const COldStyle* style = GetStyle();
    const int v = style ? style->GetVersion() : 0;
    int index = -1;
    ar >> index;
    m_pPoint = OldPointAt(style, index);
    ar >> m_values.type >> m_values.attr1 >> m_values.attr2 >> m_values.flag1 >> m_values.flag2 >> m_values.radius;
    if (v >= 111) ar >> m_values.width >> m_values.height;
    // Before 112 a rectangle stood square to the piece.
    if (v >= 112) ar >> m_values.angle;
    return 1;
}

int COldPieceDrill::Store(CArchive& ar) {
    ar << GetKind() << ElementIndex(m_pPoint);
    ar << m_values.type << m_values.attr1 << m_values.attr2 << m_values.flag1 << m_values.flag2 << m_values.radius;
    ar << m_values.width << m_values.height << m_values.angle;
    return 1;
}

int COldPieceDrill::GetOutline(int size, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    typeCode = 2;
    CPoint p;
    OldPositionOf(m_pPoint, size, p);
    COutlineVertex place(p.x, p.y, PackedWord());
    place.reserved = m_pPoint ? m_pPoint->GetId() : 0;
    out.AddTail(place);
    out.AddTail(COutlineVertex(m_values.radius, RoundClamp(m_values.angle * 10), 103));
    out.AddTail(COutlineVertex(m_values.width, m_values.height, 103));
    return 1;
}

void COldPieceDrill::CopyFrom(const COldPieceItem& other) {
    const auto* src = dynamic_cast<const COldPieceDrill*>(&other);
    if (!src) return;
    m_values = src->m_values;
    m_pPoint = OldPointAt(GetStyle(), src->ElementIndex(src->m_pPoint));
}

void COldPieceDrill::MarkElementsUsed() {
    if (m_pPoint) m_pPoint->SetUsed(1);
}

void COldPieceDrill::RegisterWithElements() {
    if (m_pPoint) m_pPoint->AddReferrer(GetPiece());
}
