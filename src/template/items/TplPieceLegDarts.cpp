#include "template/items/TplPieceLegDarts.h"

#include "template/TplStyle.h"
#include "template/items/TplPieceVDarts.h"
#include "template/pieces/TplPiece.h"
#include "template/points/TplPoint.h"

#include "geometry/PointsLines.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <cfloat>
#include <cmath>
#include <utility>

void LoadFields(CArchive& ar, CTplPieceBorderVDart& d) {
    ar >> d.m_nFoldSide >> d.m_nEndMark >> d.m_nDrillSymbol >> d.m_nReserved1 >> d.m_nEndMarkDistance >>
        d.m_nDrillRadius >> d.m_nNotchOption >> d.m_nReserved2 >> d.m_nNotchType >> d.m_nNotchDepth >> d.m_nNotchWidth;
    if (d.m_nEndMark == 2) d.m_nEndMark = 1;
}

void StoreFields(CArchive& ar, const CTplPieceBorderVDart& d) {
    ar << d.m_nFoldSide << d.m_nEndMark << d.m_nDrillSymbol << d.m_nReserved1 << d.m_nEndMarkDistance
       << d.m_nDrillRadius << d.m_nNotchOption << d.m_nReserved2 << d.m_nNotchType << d.m_nNotchDepth
       << d.m_nNotchWidth;
}

void LoadFields(CArchive& ar, CTplPieceInnerVDart& d) {
    ar >> d.m_nEndMark >> d.m_nApexDrillSymbol >> d.m_nReserved1 >> d.m_nApexDrillDistance >> d.m_nApexDrillRadius >>
        d.m_nLegDrillSymbol >> d.m_nReserved2 >> d.m_nLegDrillDistance >> d.m_nLegDrillRadius;
    if (d.m_nEndMark == 2) d.m_nEndMark = 1;
}

void StoreFields(CArchive& ar, const CTplPieceInnerVDart& d) {
    ar << d.m_nEndMark << d.m_nApexDrillSymbol << d.m_nReserved1 << d.m_nApexDrillDistance << d.m_nApexDrillRadius
       << d.m_nLegDrillSymbol << d.m_nReserved2 << d.m_nLegDrillDistance << d.m_nLegDrillRadius;
}

bool ApexOverChord(CPoint p1, CPoint p2, int depth, CPoint& mouth, CPoint& apex) {
    const double cx = (static_cast<double>(p1.x) + p2.x) / 2.0;
    const double cy = (static_cast<double>(p1.y) + p2.y) / 2.0;
    mouth = CPoint(RoundClamp(cx), RoundClamp(cy));
    const double ux = p1.y - cy;
    const double uy = -(p1.x - cx);
    const double length = std::hypot(ux, uy);
    if (!(length > DBL_MIN)) {
        apex = p1;
        return false;
    }
    apex = CPoint(RoundClamp(cx + depth / length * ux), RoundClamp(cy + depth / length * uy));
    return true;
}

namespace {

// Everything through the other's parameters, then its points by index and
// its formulas with their terms mapped into this style.
template <class Dart>
void CopyFramed(Dart& dart, const CTplPieceItem& other) {
    const auto* d = dynamic_cast<const Dart*>(&other);
    if (!d) return;
    typename Dart::CParams p;
    d->GetParams(p);
    dart.SetParams(p);
    dart.Frame().CopyFrom(d->Frame(), d->GetStyle(), dart.GetStyle());
}

template <class Shape>
void Keep(std::vector<Shape>& shapes, int size, const Shape& s) {
    if (size >= 0 && size < static_cast<int>(shapes.size())) shapes[static_cast<std::size_t>(size)] = s;
}

int SizeCount(const CTplPieceItem& item) { return item.GetStyle() ? item.GetStyle()->GetSizeCount() : 0; }

}  // namespace

// ---- On the outline, by depth ------------------------------------------------------

CTplPieceVDart4::CTplPieceVDart4(CTplPiece* piece) : CTplFramedItem(piece, kVDart4, 2, 1) { MarkDirty(-1); }

void CTplPieceVDart4::GetParams(CParams& out) const {
    out.legPoint1 = m_frame.points[0];
    out.legPoint2 = m_frame.points[1];
    out.depth = m_frame.formulas[0];
    FieldsOut(*this, out);
}

void CTplPieceVDart4::SetParams(const CParams& in) {
    m_frame.points[0] = in.legPoint1;
    m_frame.points[1] = in.legPoint2;
    m_frame.formulas[0] = in.depth;
    FieldsIn(*this, in);
    m_aShapes.resize(static_cast<std::size_t>(SizeCount(*this)));
    m_aOuterShapes.resize(static_cast<std::size_t>(SizeCount(*this)));
    MarkDirty(-1);
}

BOOL CTplPieceVDart4::Recompute(int size) {
    std::vector<CPoint> at;
    // Nothing is computed without both leg ends: the shapes stay.
    if (!m_frame.Positions(size, at)) {
        CTplPieceItem::Recompute(size);
        return 0;
    }
    CTplPiece* piece = GetPiece();
    CPointList outline;
    if (piece) piece->GetBorderPolyline(size, outline);
    CPoint p1 = at[0];
    CPoint p2 = at[1];
    const int scale = GetStyle() ? GetStyle()->GetScale() : 100;
    // Without an outline there is no run to order the legs by.
    int ok = outline.GetCount() >= 3 ? 1 : 0;
    if (ok) {
        SnapIntoOutline(outline, p1);
        SnapIntoOutline(outline, p2);
        if (CcwRunLength(scale, outline, p1, p2) > CcwRunLength(scale, outline, p2, p1)) std::swap(p1, p2);
    }
    CPoint mouth;
    CPoint apex;
    const bool open = ApexOverChord(p1, p2, m_frame.formulas[0].Evaluate(size), mouth, apex);
    if (!open) ok = 0;
    if (!ok) apex = open ? mouth : p1;
    const auto fold = [&](const CPointList& on, CPoint l1, CPoint l2, CPoint a) {
        if (!ok || (m_nFoldSide != 1 && m_nFoldSide != 2)) return a;
        CPoint f;
        if (MirroredFold(on, scale, m_nFoldSide, a, apex, l1, l2, f)) return f;
        return m_nFoldSide == 1 ? l2 : l1;
    };
    CPoint cap = open ? fold(outline, p1, p2, mouth) : p1;
    Keep(m_aShapes, size, CTplDartShape(mouth.x, mouth.y, apex.x, apex.y, p1.x, p1.y, cap.x, cap.y, p2.x, p2.y));
    if (piece && piece->HasOuterOutline()) {
        CPointList outer;
        piece->GetOuterPolyline(size, outer);
        if (outer.GetCount() < 3) ok = 0;
        outer.AddTail(CPoint(outer.IsEmpty() ? CPoint() : outer.GetHead()));
        MoveOntoOutline(apex, p1, outer, ok);
        MoveOntoOutline(apex, mouth, outer, ok);
        MoveOntoOutline(apex, p2, outer, ok);
        if (open) cap = fold(outer, p1, p2, mouth);
        Keep(m_aOuterShapes, size,
             CTplDartShape(mouth.x, mouth.y, apex.x, apex.y, p1.x, p1.y, cap.x, cap.y, p2.x, p2.y));
    }
    CTplPieceItem::Recompute(size);
    return ok;
}

BOOL CTplPieceVDart4::Load(CArchive& ar) {
    m_frame.Load(ar, GetStyle());
    LoadFields(ar, *this);
    MarkDirty(-1);
    return 1;
}

BOOL CTplPieceVDart4::Store(CArchive& ar) {
    ar << static_cast<int>(kDart) << static_cast<int>(kVDart4);
    m_frame.Store(ar, GetStyle());
    StoreFields(ar, *this);
    return 1;
}

void CTplPieceVDart4::CopyFrom(const CTplPieceItem& other) { CopyFramed(*this, other); }

// ---- Inside the piece, by depth ----------------------------------------------------

CTplPieceInnerVDart8::CTplPieceInnerVDart8(CTplPiece* piece) : CTplFramedItem(piece, kInnerVDart8, 2, 1) {
    MarkDirty(-1);
}

void CTplPieceInnerVDart8::GetParams(CParams& out) const {
    out.legPoint1 = m_frame.points[0];
    out.legPoint2 = m_frame.points[1];
    out.depth = m_frame.formulas[0];
    FieldsOut(*this, out);
}

void CTplPieceInnerVDart8::SetParams(const CParams& in) {
    m_frame.points[0] = in.legPoint1;
    m_frame.points[1] = in.legPoint2;
    m_frame.formulas[0] = in.depth;
    FieldsIn(*this, in);
    m_aShapes.resize(static_cast<std::size_t>(SizeCount(*this)));
    MarkDirty(-1);
}

BOOL CTplPieceInnerVDart8::Recompute(int size) {
    std::vector<CPoint> at;
    int ok = m_frame.Positions(size, at);
    if (ok) {
        CPoint mouth;
        CPoint apex;
        if (!ApexOverChord(at[0], at[1], m_frame.formulas[0].Evaluate(size), mouth, apex)) ok = 0;
        Keep(m_aShapes, size,
             CTplDartShape(mouth.x, mouth.y, apex.x, apex.y, at[0].x, at[0].y, mouth.x, mouth.y, at[1].x, at[1].y));
    }
    CTplPieceItem::Recompute(size);
    return ok;
}

BOOL CTplPieceInnerVDart8::Load(CArchive& ar) {
    m_frame.Load(ar, GetStyle());
    LoadFields(ar, *this);
    MarkDirty(-1);
    return 1;
}

BOOL CTplPieceInnerVDart8::Store(CArchive& ar) {
    ar << static_cast<int>(kDart) << static_cast<int>(kInnerVDart8);
    m_frame.Store(ar, GetStyle());
    StoreFields(ar, *this);
    return 1;
}

void CTplPieceInnerVDart8::CopyFrom(const CTplPieceItem& other) { CopyFramed(*this, other); }

// ---- Inside the piece, by three points ---------------------------------------------

CTplPieceInnerVDart32::CTplPieceInnerVDart32(CTplPiece* piece) : CTplFramedItem(piece, kInnerVDart32, 3, 0) {
    MarkDirty(-1);
}

void CTplPieceInnerVDart32::GetParams(CParams& out) const {
    out.legPoint1 = m_frame.points[0];
    out.legPoint2 = m_frame.points[1];
    out.apexPoint = m_frame.points[2];
    FieldsOut(*this, out);
}

void CTplPieceInnerVDart32::SetParams(const CParams& in) {
    m_frame.points[0] = in.legPoint1;
    m_frame.points[1] = in.legPoint2;
    m_frame.points[2] = in.apexPoint;
    FieldsIn(*this, in);
    m_aShapes.resize(static_cast<std::size_t>(SizeCount(*this)));
    MarkDirty(-1);
}

BOOL CTplPieceInnerVDart32::Recompute(int size) {
    std::vector<CPoint> at;
    int ok = m_frame.Positions(size, at);
    if (ok) {
        const CPoint p1 = at[0];
        const CPoint p2 = at[1];
        const CPoint p3 = at[2];
        // The bisector of the angle at the apex met with the chord; the
        // second leg end when they do not meet in one point.
        CPoint mouth = p2;
        if (p3 == p1 || p3 == p2 || p1 == p2) {
            ok = 0;
        } else {
            const double f = (GetLineAngle(p3, p1) + GetLineAngle(p3, p2)) / 2.0;
            const double a = std::sin(f);
            const double b = -std::cos(f);
            const double c = -a * p3.x - b * p3.y;
            double a2 = 0.0;
            double b2 = 0.0;
            double c2 = 0.0;
            GetLineCoefficients(p1, p2, a2, b2, c2);
            int x = 0;
            int y = 0;
            if (IntersectLines(a, b, c, a2, b2, c2, x, y) == 1) mouth = CPoint(x, y);
        }
        Keep(m_aShapes, size, CTplDartShape(mouth.x, mouth.y, p3.x, p3.y, p1.x, p1.y, mouth.x, mouth.y, p2.x, p2.y));
    }
    CTplPieceItem::Recompute(size);
    return ok;
}

BOOL CTplPieceInnerVDart32::Load(CArchive& ar) {
    m_frame.Load(ar, GetStyle());
    LoadFields(ar, *this);
    MarkDirty(-1);
    return 1;
}

BOOL CTplPieceInnerVDart32::Store(CArchive& ar) {
    ar << static_cast<int>(kDart) << static_cast<int>(kInnerVDart32);
    m_frame.Store(ar, GetStyle());
    StoreFields(ar, *this);
    return 1;
}

void CTplPieceInnerVDart32::CopyFrom(const CTplPieceItem& other) { CopyFramed(*this, other); }

CTplPieceItem* MakeLegDart(CTplPiece* piece, int subKind) {
    switch (subKind) {
    case CTplPieceDart::kVDart4: return new CTplPieceVDart4(piece);
    case CTplPieceDart::kInnerVDart8: return new CTplPieceInnerVDart8(piece);
    case CTplPieceDart::kInnerVDart32: return new CTplPieceInnerVDart32(piece);
    default: return nullptr;
    }
}
