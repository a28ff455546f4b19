#include "template/items/TplPieceLegDarts.h"

#include "template/TplStyle.h"
#include "template/items/TplItemShapes.h"
#include "template/items/TplPieceTaperedDarts.h"
#include "template/items/TplPieceVDarts.h"
#include "template/pieces/TplPiece.h"
#include "template/points/TplPoint.h"

#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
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

namespace {

// A dart's record: its points and formulas, then its mark fields; every size
// dirty after reading.
template <class Dart>
BOOL LoadFramed(Dart& dart, CArchive& ar) {
    dart.Frame().Load(ar, dart.GetStyle());
    LoadFields(ar, dart);
    dart.MarkDirty(-1);
    return 1;
}
template <class Dart>
BOOL StoreFramed(Dart& dart, CArchive& ar) {
    ar << static_cast<int>(CTplPieceItem::kDart) << dart.GetSubKind();
    dart.Frame().Store(ar, dart.GetStyle());
    StoreFields(ar, dart);
    return 1;
}

// The piece's outline of a size with both leg points snapped into it, the
// legs ordered by the shorter counter-clockwise run; 0, unordered, without an
// outline to run along.
int OrderedLegs(const CTplPieceItem& item, int size, int scale, CPointList& outline, CPoint& p1, CPoint& p2) {
    if (CTplPiece* piece = item.GetPiece()) piece->GetBorderPolyline(size, outline);
    if (outline.GetCount() < 3) return 0;
    SnapIntoOutline(outline, p1);
    SnapIntoOutline(outline, p2);
    if (CcwRunLonger(scale, outline, p1, p2)) std::swap(p1, p2);
    return 1;
}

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
    m_aShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
    m_aOuterShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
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
    CPoint p1 = at[0];
    CPoint p2 = at[1];
    const int scale = GetStyle() ? GetStyle()->GetScale() : 100;
    int ok = OrderedLegs(*this, size, scale, outline, p1, p2);
    CPoint mouth;
    CPoint apex;
    const bool open = ApexOverChord(p1, p2, m_frame.formulas[0].Evaluate(size), mouth, apex);
    if (!open) ok = 0;
    if (!ok) apex = open ? mouth : p1;
    // The fold needs an outline to fold along; on the outer outline it is
    // taken again with the moved points even where a line from the apex
    // missed the outer outline and left its point (that only clears ok).
    const auto fold = [&](const CPointList& on, CPoint l1, CPoint l2, CPoint a, bool usable) {
        if (!usable || (m_nFoldSide != 1 && m_nFoldSide != 2)) return a;
        CPoint f;
        if (MirroredFold(on, scale, m_nFoldSide, a, apex, l1, l2, f)) return f;
        return m_nFoldSide == 1 ? l2 : l1;
    };
    CPoint cap = open ? fold(outline, p1, p2, mouth, ok != 0) : p1;
    KeepShape(m_aShapes, size, CTplDartShape(mouth.x, mouth.y, apex.x, apex.y, p1.x, p1.y, cap.x, cap.y, p2.x, p2.y));
    if (piece && piece->HasOuterOutline()) {
        CPointList outer;
        piece->GetOuterPolyline(size, outer);
        if (outer.GetCount() < 3) ok = 0;
        const bool usable = ok != 0;
        outer.AddTail(CPoint(outer.IsEmpty() ? CPoint() : outer.GetHead()));
        MoveOntoOutline(apex, p1, piece->OuterCrossings(size), ok);
        MoveOntoOutline(apex, mouth, piece->OuterCrossings(size), ok);
        MoveOntoOutline(apex, p2, piece->OuterCrossings(size), ok);
        if (open) cap = fold(outer, p1, p2, mouth, usable);
        KeepShape(m_aOuterShapes, size,
             CTplDartShape(mouth.x, mouth.y, apex.x, apex.y, p1.x, p1.y, cap.x, cap.y, p2.x, p2.y));
    }
    CTplPieceItem::Recompute(size);
    return ok;
}

BOOL CTplPieceVDart4::Load(CArchive& ar) { return LoadFramed(*this, ar); }

BOOL CTplPieceVDart4::Store(CArchive& ar) { return StoreFramed(*this, ar); }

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
    m_aShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
    MarkDirty(-1);
}

BOOL CTplPieceInnerVDart8::Recompute(int size) {
    std::vector<CPoint> at;
    int ok = m_frame.Positions(size, at);
    if (ok) {
        CPoint mouth;
        CPoint apex;
        if (!ApexOverChord(at[0], at[1], m_frame.formulas[0].Evaluate(size), mouth, apex)) ok = 0;
        KeepShape(m_aShapes, size,
             CTplDartShape(mouth.x, mouth.y, apex.x, apex.y, at[0].x, at[0].y, mouth.x, mouth.y, at[1].x, at[1].y));
    }
    CTplPieceItem::Recompute(size);
    return ok;
}

BOOL CTplPieceInnerVDart8::Load(CArchive& ar) { return LoadFramed(*this, ar); }

BOOL CTplPieceInnerVDart8::Store(CArchive& ar) { return StoreFramed(*this, ar); }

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
    m_aShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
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
        // second leg end when they do not meet in one point. An apex on a
        // leg end takes the same construction (a zero-length leg's angle is
        // 0), so its mouth is that leg end.
        const CPoint mouth = BisectorMouth(p3, p1, p2);
        KeepShape(m_aShapes, size, CTplDartShape(mouth.x, mouth.y, p3.x, p3.y, p1.x, p1.y, mouth.x, mouth.y, p2.x, p2.y));
    }
    CTplPieceItem::Recompute(size);
    return ok;
}

BOOL CTplPieceInnerVDart32::Load(CArchive& ar) { return LoadFramed(*this, ar); }

BOOL CTplPieceInnerVDart32::Store(CArchive& ar) { return StoreFramed(*this, ar); }

void CTplPieceInnerVDart32::CopyFrom(const CTplPieceItem& other) { CopyFramed(*this, other); }

// ---- On the outline, the apex a point of its own -----------------------------------

namespace {

CPoint ChordMiddle(CPoint p1, CPoint p2) {
    return CPoint(RoundClamp((static_cast<double>(p1.x) + p2.x) / 2.0),
                  RoundClamp((static_cast<double>(p1.y) + p2.y) / 2.0));
}

// The outer shape of a V-dart whose apex stays: the leg ends and the mouth
// carried from the apex onto the cut line, the fold point built again there.
// 0 when the piece has no cut line (nothing kept). With eachOnItsOwn every
// point is carried whether or not the one before found the cut line (ok
// still tells that one did not); otherwise the first miss stops the others.
template <class Dart>
bool OuterApexDart(Dart& dart, int size, int side, CPoint mouth, CPoint apex, CPoint p1, CPoint p2,
                   bool apexOnLeg, bool eachOnItsOwn, int& ok, CTplDartShape& out) {
    CTplPiece* piece = dart.GetPiece();
    if (!piece || !piece->HasOuterOutline()) return false;
    CPointList outer;
    piece->GetOuterPolyline(size, outer);
    if (outer.GetCount() < 3) ok = 0;
    outer.AddTail(CPoint(outer.IsEmpty() ? CPoint() : outer.GetHead()));
    CPoint cap = p1;
    if (apexOnLeg) {
        mouth = ChordMiddle(p1, p2);
    } else {
        for (CPoint* point : {&p1, &mouth, &p2}) {
            int found = eachOnItsOwn ? 1 : ok;
            MoveOntoOutline(apex, *point, piece->OuterCrossings(size), found);
            if (!found) ok = 0;
        }
        const int scale = dart.GetStyle() ? dart.GetStyle()->GetScale() : 100;
        cap = BisectorFold(outer, scale, side, apex, p1, p2);
    }
    out = CTplDartShape(mouth.x, mouth.y, apex.x, apex.y, p1.x, p1.y, cap.x, cap.y, p2.x, p2.y);
    return true;
}

}  // namespace

CTplPieceVDart16::CTplPieceVDart16(CTplPiece* piece) : CTplFramedItem(piece, kVDart16, 3, 0) { MarkDirty(-1); }

void CTplPieceVDart16::GetParams(CParams& out) const {
    out.legPoint1 = m_frame.points[0];
    out.legPoint2 = m_frame.points[1];
    out.apexPoint = m_frame.points[2];
    FieldsOut(*this, out);
}

void CTplPieceVDart16::SetParams(const CParams& in) {
    m_frame.points[0] = in.legPoint1;
    m_frame.points[1] = in.legPoint2;
    m_frame.points[2] = in.apexPoint;
    FieldsIn(*this, in);
    m_aShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
    m_aOuterShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
    MarkDirty(-1);
}

BOOL CTplPieceVDart16::Recompute(int size) {
    std::vector<CPoint> at;
    // Nothing is computed without both leg ends and the apex: the shapes stay.
    if (!m_frame.Positions(size, at)) {
        CTplPieceItem::Recompute(size);
        return 0;
    }
    CPointList outline;
    CPoint p1 = at[0];
    CPoint p2 = at[1];
    const CPoint apex = at[2];
    const int scale = GetStyle() ? GetStyle()->GetScale() : 100;
    int ok = OrderedLegs(*this, size, scale, outline, p1, p2);
    // An apex on a leg end has no angle to halve.
    const bool apexOnLeg = apex == p1 || apex == p2;
    CPoint cap = p1;
    CPoint mouth = ChordMiddle(p1, p2);
    if (!apexOnLeg) {
        cap = BisectorFold(outline, scale, m_nFoldSide, apex, p1, p2);
        mouth = MouthTowardsFold(outline, apex, cap);
    }
    KeepShape(m_aShapes, size, CTplDartShape(mouth.x, mouth.y, apex.x, apex.y, p1.x, p1.y, cap.x, cap.y, p2.x, p2.y));
    CTplDartShape outer;
    if (OuterApexDart(*this, size, m_nFoldSide, mouth, apex, p1, p2, apexOnLeg, true, ok, outer))
        KeepShape(m_aOuterShapes, size, outer);
    CTplPieceItem::Recompute(size);
    return ok;
}

BOOL CTplPieceVDart16::Load(CArchive& ar) { return LoadFramed(*this, ar); }

BOOL CTplPieceVDart16::Store(CArchive& ar) { return StoreFramed(*this, ar); }

void CTplPieceVDart16::CopyFrom(const CTplPieceItem& other) { CopyFramed(*this, other); }

CTplPieceVDart64::CTplPieceVDart64(CTplPiece* piece) : CTplFramedItem(piece, kVDart64, 2, 1) { MarkDirty(-1); }

void CTplPieceVDart64::GetParams(CParams& out) const {
    out.legPoint = m_frame.points[0];
    out.apexPoint = m_frame.points[1];
    out.width = m_frame.formulas[0];
    FieldsOut(*this, out);
}

void CTplPieceVDart64::SetParams(const CParams& in) {
    m_frame.points[0] = in.legPoint;
    m_frame.points[1] = in.apexPoint;
    m_frame.formulas[0] = in.width;
    FieldsIn(*this, in);
    m_aShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
    m_aOuterShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
    MarkDirty(-1);
}

void CTplPieceVDart64::SetMarkSettings(const CParams& in) {
    const int side = m_nFoldSide;
    FieldsIn(*this, in);
    m_nFoldSide = side;
}

BOOL CTplPieceVDart64::Recompute(int size) {
    CTplPiece* piece = GetPiece();
    CPointList outline;
    if (piece) piece->GetBorderPolyline(size, outline);
    const int w = m_frame.formulas[0].Evaluate(size);
    CTplPoint* leg = m_frame.points[0];
    CTplPoint* apexPoint = m_frame.points[1];
    CPoint at;
    CPoint other;
    CPoint apex;
    // The leg point is the first leg end for a width forwards along the
    // outline and the second for one backwards. Without it, the walk or the
    // apex nothing is computed: the shapes stay.
    const bool found = leg && leg->GetPosition(size, at) && outline.GetCount() >= 3 &&
                       PointAtDistanceOnClosed(outline, at.x, at.y, w, other) && apexPoint &&
                       apexPoint->GetPosition(size, apex);
    if (!found) {
        CTplPieceItem::Recompute(size);
        return 0;
    }
    CPoint p1 = w >= 0 ? at : other;
    CPoint p2 = w >= 0 ? other : at;
    const int scale = GetStyle() ? GetStyle()->GetScale() : 100;
    const CPoint cap = BisectorFold(outline, scale, m_nFoldSide, apex, p1, p2);
    const CPoint mouth = MouthTowardsFold(outline, apex, cap);
    KeepShape(m_aShapes, size, CTplDartShape(mouth.x, mouth.y, apex.x, apex.y, p1.x, p1.y, cap.x, cap.y, p2.x, p2.y));
    int ok = 1;
    CTplDartShape outer;
    if (OuterApexDart(*this, size, m_nFoldSide, mouth, apex, p1, p2, false, false, ok, outer))
        KeepShape(m_aOuterShapes, size, outer);
    CTplPieceItem::Recompute(size);
    return ok;
}

BOOL CTplPieceVDart64::Load(CArchive& ar) { return LoadFramed(*this, ar); }

BOOL CTplPieceVDart64::Store(CArchive& ar) { return StoreFramed(*this, ar); }

void CTplPieceVDart64::CopyFrom(const CTplPieceItem& other) { CopyFramed(*this, other); }

CTplPieceItem* MakeLegDart(CTplPiece* piece, int subKind) {
    switch (subKind) {
    case CTplPieceDart::kVDart4: return new CTplPieceVDart4(piece);
    case CTplPieceDart::kInnerVDart8: return new CTplPieceInnerVDart8(piece);
    case CTplPieceDart::kVDart16: return new CTplPieceVDart16(piece);
    case CTplPieceDart::kInnerVDart32: return new CTplPieceInnerVDart32(piece);
    case CTplPieceDart::kVDart64: return new CTplPieceVDart64(piece);
    case CTplPieceDart::kInnerTapered: return new CTplPieceInnerTaperedDart(piece);
    case CTplPieceDart::kTapered: return new CTplPieceTaperedDart(piece);
    case CTplPieceDart::kDiamond: return new CTplPieceDiamondDart(piece);
    default: return nullptr;
    }
}
