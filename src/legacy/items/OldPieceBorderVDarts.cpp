/*
 * Works out and serves the shape of a V-dart whose mouth lies on the piece's border. A sub-kind's
 * Recompute turns reference points and formulas into mouth, apex, two leg ends and fold point, and
 * hands them to EndRecompute with a success flag. The outline records, the dart points and the
 * splice into the border then read that shape through GetShape. Snapping and orienting are done on
 * a local border list, so the order matters: fetch the border, place the leg ends, then find the
 * fold point.
 */
#include "legacy/items/OldPieceBorderVDarts.h"

#include "legacy/entities/OldBuiltPoint.h"
#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include "geometry/PolylineLocate.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <typeinfo>
#include <utility>

namespace {

// A nonzero mark mode wins over the punch value. Otherwise the tag is 2 plus a multiple of 256,
// but punch 0 and 1 are not in numeric order: 0 gives 258, 1 gives 2, 2 gives 514 and 3 gives 770.
// Unlisted punch values share the tag of punch 1.
int FirstMarkTag(const COldBorderDartValues& v) {
    if (v.markMode != 0) return 1026;
    switch (v.punch1) {
    case 0: return 258;
    case 1: return 2;
    case 2: return 514;
    case 3: return 770;
    default: return 2;
    }
}

// The sum is taken in double, so two large coordinates cannot overflow an int. (0,0) and (10,4)
// give (5,2).
CPoint RoundedMiddle(CPoint a, CPoint b) {
    return CPoint(RoundClamp((static_cast<double>(a.x) + b.x) / 2.0), RoundClamp((static_cast<double>(a.y) + b.y) / 2.0));
}

}  // namespace

// The base is built first, so GetSizeSlots can already be asked when the outer array is sized.
COldPieceBorderVDart::COldPieceBorderVDart(COldPiece* piece, int subKind, int points, int formulas)
    : COldShapedDart(piece, subKind, points, formulas), m_aOuterShapes(static_cast<std::size_t>(GetSizeSlots())) {}

// Without a style the scale falls back to 100, so the border routines still get a usable number.
int COldPieceBorderVDart::Scale() const { return GetStyle() ? GetStyle()->GetScale() : 100; }

// The outer array takes the same index as the base's own per-size data; changing just one of the
// two would shift later sizes against each other. RemoveSize mirrors this.
void COldPieceBorderVDart::InsertSize(int index) {
    OldInsertAt(m_aOuterShapes, index, COldDartShape());
    COldShapedDart::InsertSize(index);
}

void COldPieceBorderVDart::RemoveSize(int index) {
    OldRemoveAt(m_aOuterShapes, index);
    COldShapedDart::RemoveSize(index);
}

int COldPieceBorderVDart::Load(CArchive& ar) {
    LoadFrame(ar);
    COldBorderDartValues& v = m_values;
    // The values follow the frame in exactly the order Store writes them. A change here needs the
    // same change there, or later fields are read from the wrong place.
    ar >> v.foldSide >> v.markMode >> v.punch1 >> v.extra1 >> v.length >> v.punchDistance1 >> v.punch2 >> v.extra2 >>
        v.punch3 >> v.punchDistance2 >> v.punchDistance3;
    if (v.markMode == 2) v.markMode = 1;
    return 1;
}

int COldPieceBorderVDart::Store(CArchive& ar) {
    StoreFrame(ar);
    const COldBorderDartValues& v = m_values;
    ar << v.foldSide << v.markMode << v.punch1 << v.extra1 << v.length << v.punchDistance1 << v.punch2 << v.extra2
       << v.punch3 << v.punchDistance2 << v.punchDistance3;
    return 1;
}

// Four records come out whatever GetShape returns: three points, then one that carries values in
// its coordinate slots.
int COldPieceBorderVDart::GetOutline(int size, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    typeCode = 6;
    COldDartShape s;
    GetShape(size, s);
    const COldBorderDartValues& v = m_values;
    // Two distances share one int: the second in the low 16 bits, the third in the high 16.
    // Distances 5 and 3 give 3 * 65536 + 5 = 196613. Bits above the sixteenth are dropped, and
    // going through unsigned keeps a negative distance from spilling into the other half.
    const int packed = static_cast<int>((static_cast<unsigned>(v.punchDistance2) & 0xFFFFu) |
                                        (static_cast<unsigned>(v.punchDistance3) << 16));
    // The fold side is added in steps of 256: 105 for unfolded, 361 for side 1, 617 for side 2.
    const int valueTag = 105 + (v.foldSide == 1 ? 256 : v.foldSide == 2 ? 512 : 0);
    COutlineVertex records[4] = {{s.LegEnd1.x, s.LegEnd1.y, FirstMarkTag(v)},
                                 {s.Apex.x, s.Apex.y, 5},
                                 {s.LegEnd2.x, s.LegEnd2.y, 2},
                                 {v.length, packed, valueTag}};
    if (GetSubKind() == kVDart16) {
        // The drafting points themselves, in the order leg end, apex, leg end.
        const COldPoint* refs[3] = {m_frame.points[0], m_frame.points[2], m_frame.points[1]};
        // A reference that is not set is written as id 0.
        for (int i = 0; i < 3; ++i) records[i].reserved = refs[i] ? refs[i]->GetId() : 0;
        records[3].reserved = GetId();
    } else {
        for (int i = 0; i < 3; ++i) records[i].reserved = GetId();
    }
    for (const COutlineVertex& r : records) out.AddTail(r);
    return 1;
}

// The exact class must match, so a dart of another sub-kind leaves this one unchanged. That check
// is also what makes the static_cast below valid.
void COldPieceBorderVDart::CopyFrom(const COldPieceItem& other) {
    if (typeid(other) != typeid(*this)) return;
    const auto& src = static_cast<const COldPieceBorderVDart&>(other);
    CopyFrameFrom(src);
    m_values = src.m_values;
}

void COldPieceBorderVDart::GetDartPoints(int size, CPointList& out) {
    out.RemoveAll();
    COldDartShape s;
    // With no shape the caller gets an empty list, since it was cleared first.
    if (!GetShape(size, s)) return;
    for (const CPoint& p : {s.LegEnd1, s.FoldPoint, s.LegEnd2, s.Apex}) out.AddTail(p);
}

void COldPieceBorderVDart::FoldIntoBorder(int size, CPointList& border) {
    COldDartShape s;
    if (GetShape(size, s)) SpliceMouth(Scale(), border, s.LegEnd1, s.FoldPoint, s.LegEnd2);
}

void COldPieceBorderVDart::GetParams(CParams& out) const {
    out.points = m_frame.points;
    out.formulas = m_frame.formulas;
    out.values = m_values;
}

void COldPieceBorderVDart::SetParams(const CParams& in) {
    // The fold side is in place before SetFrame, so a shape recomputed afterwards uses the new
    // value.
    m_values = in.values;
    m_aOuterShapes.resize(static_cast<std::size_t>(GetSizeSlots()));
    SetFrame(in.points, in.formulas);
}

void COldPieceBorderVDart::WorkingBorder(int size, CPointList& out) const {
    // Cleared even when there is no piece. Callers recognise a missing border by a count under 3.
    out.RemoveAll();
    if (const COldPiece* piece = GetPiece()) piece->GetBorderPolyline(size, out);
}

// Both points are snapped before the runs are compared, because the comparison needs them on the
// border. The swap changes the caller's points, so p and q may come back exchanged.
void COldPieceBorderVDart::PlaceAndOrient(CPointList& border, CPoint& p, CPoint& q) const {
    SnapIntoOutline(border, p);
    SnapIntoOutline(border, q);
    if (CcwRunLonger(Scale(), border, p, q)) std::swap(p, q);
}

int COldPieceBorderVDart::BeginOnBorder(int size, std::vector<CPoint>& at, CPointList& border, CPoint& e1,
                                        CPoint& e2) {
    int ok = BeginRecompute(size, at);
    // Tested before the positions are read, as they cannot be relied on when a reference is
    // missing.
    if (ok < 0) return ok;
    WorkingBorder(size, border);
    if (border.GetCount() < 3) ok = 0;
    e1 = at[0];
    e2 = at[1];
    // A failed position works from the reported places, unplaced.
    if (ok) PlaceAndOrient(border, e1, e2);
    return ok;
}

// Side 0 takes the caller's point directly. Sides 1 and 2 mirror the fold, and when that finds no
// point they use the fallback of their own side.
CPoint COldPieceBorderVDart::FoldOnCentreLine(const CPointList& border, CPoint c, CPoint apex, CPoint e1, CPoint e2,
                                              CPoint atZero, CPoint fallback1, CPoint fallback2) const {
    const int side = m_values.foldSide;
    // Fold sides outside 0-2 fold as 0.
    if (side != 1 && side != 2) return atZero;
    CPoint fold;
    if (MirroredFold(border, Scale(), side, c, apex, e1, e2, fold)) return fold;
    return side == 1 ? fallback1 : fallback2;
}

// ---- The sub-kinds.

int COldPieceVDart1::Recompute(int size) {
    std::vector<CPoint> at;
    int ok = BeginRecompute(size, at);
    // A negative result stores no shape, while 0 carries on and stores one flagged as failed.
    if (ok < 0) return 0;
    CPointList border;
    WorkingBorder(size, border);
    const CPoint c = at[0];
    const CPoint a = at[1];
    // No border, or an apex on the mouth centre: the dart collapses onto it.
    if (border.GetCount() < 3 || c == a) ok = 0;
    CPoint l;
    CPoint r;
    MouthEnds(c, a, m_frame.formulas[0].Evaluate(size), l, r);
    // These defaults are what a failed dart keeps: both leg ends and the fold point on the mouth
    // centre.
    CPoint e1 = c;
    CPoint e2 = c;
    CPoint fold = c;
    if (ok) {
        // The leg search needs the closing edge from last point back to first, so the head is
        // repeated on a copy. The open list is kept for the snapping.
        CPointList closed(border);
        closed.AddTail(CPoint(closed.GetHead()));
        MoveOntoClosed(a, l, closed, ok);
        MoveOntoClosed(a, r, closed, ok);
    }
    // Tested again because a leg that misses the border clears ok.
    if (ok) {
        e1 = l;
        e2 = r;
        PlaceAndOrient(border, e1, e2);
        fold = FoldOnCentreLine(border, c, a, e1, e2, c, c, c);
    }
    return EndRecompute(size, COldDartShape(c, a, e1, fold, e2), ok);
}

int COldPieceVDart4::Recompute(int size) {
    std::vector<CPoint> at;
    CPointList border;
    CPoint e1;
    CPoint e2;
    int ok = BeginOnBorder(size, at, border, e1, e2);
    if (ok < 0) return 0;
    CPoint mouth;
    CPoint apex;
    CPoint fold = e1;
    if (ApexOverChord(e1, e2, m_frame.formulas[0].Evaluate(size), mouth, apex)) {
        // Unfolded uses the middle of the mouth. If mirroring fails, side 1 falls back to the
        // second leg end and side 2 to the first.
        fold = FoldOnCentreLine(border, mouth, apex, e1, e2, mouth, e2, e1);
    } else {
        ok = 0;
    }
    return EndRecompute(size, COldDartShape(mouth, apex, e1, fold, e2), ok);
}

int COldPieceVDart16::Recompute(int size) {
    std::vector<CPoint> at;
    CPointList border;
    CPoint e1;
    CPoint e2;
    int ok = BeginOnBorder(size, at, border, e1, e2);
    if (ok < 0) return 0;
    const CPoint apex = at[2];
    CPoint fold = e1;
    CPoint mouth = RoundedMiddle(e1, e2);
    // An apex on a leg end has no bisector. The fold then stays on the first leg end and the mouth
    // on the midpoint, without clearing ok.
    if (apex != e1 && apex != e2) {
        fold = BisectorFold(border, Scale(), m_values.foldSide, apex, e1, e2);
        mouth = MouthTowardsFold(border, apex, fold);
    }
    return EndRecompute(size, COldDartShape(mouth, apex, e1, fold, e2), ok);
}

int COldPieceVDart64::Recompute(int size) {
    std::vector<CPoint> at;
    int ok = BeginRecompute(size, at);
    if (ok < 0) return 0;
    CPointList border;
    WorkingBorder(size, border);
    const int w = m_frame.formulas[0].Evaluate(size);
    const CPoint leg = at[0];
    const CPoint apex = at[1];
    CPoint other = leg;
    // The walk needs a border; without one the mouth stays on the leg end.
    if (border.GetCount() < 3 || !PointAtDistanceOnClosed(border, leg.x, leg.y, w, other)) {
        ok = 0;
        // Reset so that nothing the failed walk may have written reaches the shape.
        other = leg;
    }
    // The referenced point starts a dart of positive width and ends one of
    // negative width: E1 always precedes E2 along the border.
    const CPoint e1 = w >= 0 ? leg : other;
    const CPoint e2 = w >= 0 ? other : leg;
    const CPoint fold = BisectorFold(border, Scale(), m_values.foldSide, apex, e1, e2);
    const CPoint mouth = MouthTowardsFold(border, apex, fold);
    return EndRecompute(size, COldDartShape(mouth, apex, e1, fold, e2), ok);
}
