// The quick size alignment cycle on the piece's size-alignment operation.
#include "model/edit/SizeAlignCycle.h"

#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "model/edit/SizeAlign.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"

namespace {

CGPattern* PieceOf(const CSelItem& item) {
    if (item.m_pElement && item.m_pElement->GetPattern()) return item.m_pElement->GetPattern();
    return item.m_pPoint ? item.m_pPoint->GetOwnerPattern() : nullptr;
}

bool UsedByPiece(const CGPattern* piece, const CGDPPrimitive* point) {
    if (!point) return false;
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) {
        const CGDPPrimitive* e = piece->GetNextCtrlPoint(pos);
        if (e != point && e->UsesElement(point)) return true;
    }
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (piece->GetNextPrimitive(pos)->UsesElement(point)) return true;
    return false;
}

std::vector<CPoint> Positions(const CGDPPoint* p, int n) {
    std::vector<CPoint> out;
    for (int i = 0; i < n; ++i) out.push_back(p->GetPos(i));
    return out;
}

// An invisible helper point of the piece for one alignment; taken out again
// by DropHelper.
CGDPPoint* AddHelper(CGPattern* piece) {
    auto* q = new CGDPPoint(piece, 0, 0);
    piece->AddCtrlPoint(q);
    return q;
}

void DropHelper(CGPattern* piece, CGDPPoint* q) {
    if (!q) return;
    // The piece must not keep a helper as its remembered alignment point.
    CGDPPoint *a = nullptr, *b = nullptr;
    piece->GetAlignmentPoints(&a, &b);
    if (a == q || b == q) piece->SetAlignmentPoints(a == q ? nullptr : a, b == q ? nullptr : b);
    if (POSITION pos = piece->FindCtrlPoint(q)) {
        piece->RemoveCtrlPointAt(pos);
        delete q;
    }
}

}  // namespace

void GetUsedRefPoints(const CGPattern* piece, int* firstUsed, int* secondUsed) {
    CGDPPoint *r1 = nullptr, *r2 = nullptr;
    piece->GetGrainlineRefPoints(&r1, &r2);
    *firstUsed = UsedByPiece(piece, r1) ? 1 : 0;
    *secondUsed = UsedByPiece(piece, r2) ? 1 : 0;
}

void CSizeAlignCycle::Clear() {
    m_pStyle = nullptr;
    m_pPointA = m_pPointB = nullptr;
    m_ref1.clear();
    m_ref2.clear();
    m_nStep = 0;
}

bool CSizeAlignCycle::Stroke(const CSelItemList& items, const std::function<void()>& pushUndo) {
    if (items.empty()) return false;
    // The points: the last selected one, and the earliest other one of its piece.
    CGDPPoint* a = nullptr;
    CGDPPoint* b = nullptr;
    const CSelItem& last = items.back();
    if (items.size() == 1) {
        a = last.m_pPoint;
    } else {
        CGPattern* lastPiece = PieceOf(last);
        for (std::size_t i = 0; i + 1 < items.size(); ++i)
            if (PieceOf(items[i]) == lastPiece) {
                a = items[i].m_pPoint;
                break;
            }
        if (!a || a == last.m_pPoint) a = last.m_pPoint;
        else b = last.m_pPoint;
    }
    if (!a) return false;
    CGPattern* piece = PieceOf(last);
    if (!piece || !piece->GetStyle()) return false;
    CGStyle* style = piece->GetStyle();
    const int n = style->GetSizeCount(), base = style->GetBaseSizeIndex();
    if (n <= 0 || base < 0 || base >= n) return false;
    if (style != m_pStyle) Clear();
    m_pStyle = style;

    CGDPPoint *r1 = nullptr, *r2 = nullptr;
    piece->GetGrainlineRefPoints(&r1, &r2);
    if (!r1 || !r2 || r1 == r2) {
        EnsureGrainlineRefPoints(piece);
        piece->GetGrainlineRefPoints(&r1, &r2);
    }
    // Reference points that other elements hang on must not travel with the
    // cycle's restore: the piece gets private ones in their place.
    int used1 = 0, used2 = 0;
    GetUsedRefPoints(piece, &used1, &used2);
    if (used1 || used2) {
        RecreateGrainlineRefPoints(piece, used1, used2);
        piece->GetGrainlineRefPoints(&r1, &r2);
    }
    if (!r1 || r1->GetPosCount() < n || (r2 && r2->GetPosCount() < n)) return false;

    bool fresh = !m_pPointA || a != m_pPointA || int(m_ref1.size()) != n;
    if ((b || m_pPointB) && (b != m_pPointB || int(m_ref2.size()) != n)) fresh = true;
    if (fresh) {
        m_ref1 = Positions(r1, n);
        m_ref2 = r2 ? Positions(r2, n) : std::vector<CPoint>();
        m_nStep = 0;
    }
    // A reference point moved in the base size since: the remembered
    // positions move with it, so the restore does not jump.
    const CPoint d(r1->GetPos(base).x - m_ref1[std::size_t(base)].x, r1->GetPos(base).y - m_ref1[std::size_t(base)].y);
    if (d != CPoint(0, 0)) {
        for (CPoint& p : m_ref1) p.Offset(d.x, d.y);
        if (int(m_ref2.size()) == n)
            for (CPoint& p : m_ref2) p.Offset(d.x, d.y);
    }

    pushUndo();
    const CPoint r1b = r1->GetPos(base);
    if (!b) {
        if (!fresh) {
            // Every size moves back by the drift of the first reference point.
            CGDPPoint* q = AddHelper(piece);
            q->SetPos(-1, r1b.x, r1b.y);
            for (int i = 0; i < n; ++i) {
                if (i == base) continue;
                const CPoint ri = r1->GetPos(i), start = m_ref1[std::size_t(i)];
                q->SetPos(i, r1b.x + ri.x - start.x, r1b.y + ri.y - start.y);
            }
            AlignSizes(piece, ALIGN_BY_POINT, q, q);
            DropHelper(piece, q);
        }
        switch (m_nStep) {
        case 0: AlignSizes(piece, ALIGN_BY_POINT, a, a); break;
        case 1: AlignSizes(piece, ALIGN_BY_POINT, nullptr, a); break;
        case 2: AlignSizes(piece, ALIGN_BY_POINT, a, nullptr); break;
        default: break;
        }
        m_nStep = (m_nStep + 1) % 4;
    } else {
        if (!fresh && r2 && int(m_ref2.size()) == n) {
            // Each size is turned and moved back so that its reference points
            // lie where they lay at the start: the helpers are the base-size
            // reference points carried into each size by the inverse of what
            // the cycle did there, so the line alignment on them is exact.
            CGDPPoint* q1 = AddHelper(piece);
            CGDPPoint* q2 = AddHelper(piece);
            const CPoint r2b = r2->GetPos(base);
            q1->SetPos(-1, r1b.x, r1b.y);
            q2->SetPos(-1, r2b.x, r2b.y);
            for (int i = 0; i < n; ++i) {
                if (i == base) continue;
                const CPoint s1 = m_ref1[std::size_t(i)], s2 = m_ref2[std::size_t(i)];
                const CPoint c1 = r1->GetPos(i), c2 = r2->GetPos(i);
                double cosA = 1.0, sinA = 0.0;
                if (!AngleCosSin(s1, s2, c1, c2, cosA, sinA)) {
                    cosA = 1.0;
                    sinA = 0.0;
                }
                // start -> now is a turn by the angle from (s1, s2) to (c1, c2)
                // about s1 and a move of s1 to c1.
                for (auto [q, from] : {std::pair{q1, r1b}, std::pair{q2, r2b}}) {
                    CPoint p(from.x - s1.x + c1.x, from.y - s1.y + c1.y);
                    RotatePointInPlace(p, c1, sinA, cosA);
                    q->SetPos(i, p.x, p.y);
                }
            }
            AlignSizes(piece, ALIGN_BY_LINE, q1, q2);
            DropHelper(piece, q1);
            DropHelper(piece, q2);
        }
        if (m_nStep < 3) {
            AlignSizes(piece, ALIGN_BY_LINE, a, b);
            m_nStep = 3;
        } else {
            m_nStep = 0;
        }
    }
    m_pPointA = a;
    m_pPointB = b;
    return true;
}
