/*
 * Computes, draws and stores the V-darts that lie inside a piece, and creates darts of the
 * supported sub-kinds. Recompute builds a shape from reference points and a formula without
 * consulting the border, so the fold point is simply the mouth point. Drawing and plotting fetch
 * that shape through GetShape and run one shared stroke routine, with the marks applied at that
 * moment. Changing the marks therefore needs no recomputation.
 */
#include "legacy/items/OldPieceInnerVDarts.h"

#include "legacy/items/OldPieceBorderVDarts.h"
#include "legacy/items/OldPieceTaperedDarts.h"

#include "legacy/pieces/OldPiece.h"

#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"

#include <typeinfo>

namespace {

// Serves screen and plotter alike: the device type needs MoveTo and LineTo and picks the matching
// OldDartMark overload.
template <class Device>
void InnerDartStrokes(Device* device, const CViewTransform& view, const COldDartShape& s, const COldInnerMarks& m) {
    if (!device) return;
    const CPoint l1 = view.ModelToScreen(s.LegEnd1);
    const CPoint apex = view.ModelToScreen(s.Apex);
    const CPoint l2 = view.ModelToScreen(s.LegEnd2);
    device->MoveTo(l1.x, l1.y);
    device->LineTo(apex.x, apex.y);
    device->LineTo(l2.x, l2.y);
    if (m.mode == 0) {
        // Mark positions are found in model coordinates, before the view is applied. With a leg
        // end at (0,0), the fold point at (100,0) and a leg distance of 30, the mark sits at
        // (30,0).
        OldDartMark(device, view, OldTowards(s.Apex, s.Base, m.apexDistance), m.apexKind, m.apexSize);
        OldDartMark(device, view, OldTowards(s.LegEnd1, s.FoldPoint, m.legDistance), m.legKind, m.legSize);
        OldDartMark(device, view, OldTowards(s.LegEnd2, s.FoldPoint, m.legDistance), m.legKind, m.legSize);
    } else if (m.mode == 2) {
        // Load turns mode 2 into 1, so this line appears just for marks set in the program through
        // the setters or a copy.
        const CPoint mouth = view.ModelToScreen(s.FoldPoint);
        device->MoveTo(mouth.x, mouth.y);
        device->LineTo(apex.x, apex.y);
    }
}

// Returns a turned copy, so the shape passed in keeps its model coordinates. Without a piece there
// is no placement and the shape is returned as it is.
COldDartShape TurnedWith(const COldPiece* piece, const COldDartShape& s) {
    if (!piece) return s;
    return COldDartShape(piece->TurnIntoPlacement(s.Base), piece->TurnIntoPlacement(s.Apex),
                         piece->TurnIntoPlacement(s.LegEnd1), piece->TurnIntoPlacement(s.FoldPoint),
                         piece->TurnIntoPlacement(s.LegEnd2));
}

}  // namespace

// ---- Marks, drawing, records.

void COldPieceInnerVDart::Draw(int size, CDC* dc, const CViewTransform& view) {
    COldDartShape s;
    if (GetShape(size, s)) InnerDartStrokes(dc, view, s, m_marks);
}

void COldPieceInnerVDart::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    COldDartShape s;
    if (GetShape(size, s)) InnerDartStrokes(job, view, s, m_marks);
}

void COldPieceInnerVDart::DrawRotated(int size, CDC* dc, const CViewTransform& view) {
    COldDartShape s;
    if (GetShape(size, s)) InnerDartStrokes(dc, view, TurnedWith(GetPiece(), s), m_marks);
}

int COldPieceInnerVDart::GetOutline(int size, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    typeCode = 9;
    COldDartShape s;
    GetShape(size, s);
    // Three records are written even when GetShape gives none, so a reader can count on the
    // number.
    for (const CPoint& p : {s.LegEnd1, s.Apex, s.LegEnd2}) {
        COutlineVertex v(p.x, p.y, 0);
        v.reserved = GetId();
        out.AddTail(v);
    }
    return 1;
}

int COldPieceInnerVDart::Load(CArchive& ar) {
    LoadFrame(ar);
    COldInnerMarks& m = m_marks;
    // Same order as Store; the two must change together. As a loaded mode 2 becomes 1, storing the
    // dart again writes 1.
    ar >> m.mode >> m.apexKind >> m.apexValue >> m.apexDistance >> m.apexSize >> m.legKind >> m.legValue >>
        m.legDistance >> m.legSize;
    // A stored centre line is never shown: mode 2 reads as the legs alone.
    if (m.mode == 2) m.mode = 1;
    return 1;
}

int COldPieceInnerVDart::Store(CArchive& ar) {
    StoreFrame(ar);
    const COldInnerMarks& m = m_marks;
    ar << m.mode << m.apexKind << m.apexValue << m.apexDistance << m.apexSize << m.legKind << m.legValue
       << m.legDistance << m.legSize;
    return 1;
}

void COldPieceInnerVDart::CopyFrom(const COldPieceItem& other) {
    // Different inner sub-kinds do not copy from one another, because their references and
    // formulas differ in number or meaning.
    if (typeid(other) != typeid(*this)) return;
    const auto& src = static_cast<const COldPieceInnerVDart&>(other);
    CopyFrameFrom(src);
    m_marks = src.m_marks;
}

void COldPieceInnerVDart::GetParams(CParams& out) const {
    out.points = m_frame.points;
    out.formulas = m_frame.formulas;
    out.marks = m_marks;
}

void COldPieceInnerVDart::SetParams(const CParams& in) {
    m_marks = in.marks;
    SetFrame(in.points, in.formulas);
}

// ---- The sub-kinds.

int COldPieceInnerVDart2::Recompute(int size) {
    std::vector<CPoint> at;
    const int ok = BeginRecompute(size, at);
    if (ok < 0) return 0;
    const CPoint c = at[0];
    const CPoint a = at[1];
    CPoint l1;
    CPoint l2;
    MouthEnds(c, a, m_frame.formulas[0].Evaluate(size), l1, l2);
    // The mouth centre is passed twice, as base and as fold point, so leg marks move straight
    // towards it.
    return EndRecompute(size, COldDartShape(c, a, l1, c, l2), ok);
}

int COldPieceInnerVDart8::Recompute(int size) {
    // Positions is asked directly instead of through BeginRecompute: here a result of 0 also stops
    // the work, where the other two sub-kinds go on and store a shape flagged as failed.
    std::vector<CPoint> at;
    // A place that cannot be worked out stores nothing.
    if (m_frame.Positions(size, at) <= 0) {
        COldPieceItem::Recompute(size);
        return 0;
    }
    CPoint mouth;
    CPoint apex;
    // A chord that yields no apex still reaches EndRecompute, with 0 as its flag.
    const int ok = ApexOverChord(at[0], at[1], m_frame.formulas[0].Evaluate(size), mouth, apex) ? 1 : 0;
    return EndRecompute(size, COldDartShape(mouth, apex, at[0], mouth, at[1]), ok);
}

int COldPieceInnerVDart32::Recompute(int size) {
    std::vector<CPoint> at;
    const int ok = BeginRecompute(size, at);
    if (ok < 0) return 0;
    // The apex is the third reference but the first argument; the leg ends follow.
    const CPoint mouth = BisectorMouth(at[2], at[0], at[1]);
    return EndRecompute(size, COldDartShape(mouth, at[2], at[0], mouth, at[1]), ok);
}

// The caller owns the new dart and must be ready for a null pointer. The constructors fix the
// number of points and formulas, so a new sub-kind needs both a class and a case here.
COldPieceDart* NewOldPieceDart(COldPiece* piece, int subKind) {
    switch (subKind) {
    case COldPieceDart::kVDart1: return new COldPieceVDart1(piece);
    case COldPieceDart::kVDart4: return new COldPieceVDart4(piece);
    case COldPieceDart::kVDart16: return new COldPieceVDart16(piece);
    case COldPieceDart::kVDart64: return new COldPieceVDart64(piece);
    case COldPieceDart::kInnerVDart2: return new COldPieceInnerVDart2(piece);
    case COldPieceDart::kInnerVDart8: return new COldPieceInnerVDart8(piece);
    case COldPieceDart::kInnerVDart32: return new COldPieceInnerVDart32(piece);
    case COldPieceDart::kInnerTapered: return new COldPieceInnerTaperedDart(piece);
    case COldPieceDart::kTapered: return new COldPieceTaperedDart(piece);
    case COldPieceDart::kDiamond: return new COldPieceDiamondDart(piece);
    default: return nullptr;
    }
}
