#include "legacy/items/OldPieceInnerVDarts.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"

#include <typeinfo>

namespace {

void MarkOn(CDC* dc, const CViewTransform& view, CPoint at, int kind, int size) {
    COldPieceDart::DrawMark(dc, view, at, kind, size);
}
void MarkOn(CPlotJob* job, const CViewTransform& view, CPoint at, int kind, int size) {
    COldPieceDart::PlotMark(job, view, at, kind, size);
}

// The point a distance from `from` towards `to`; on `from` itself when the
// direction is undefined.
CPoint Towards(CPoint from, CPoint to, int distance) {
    CPoint at = from;
    PointAlong(from, to, distance, at);
    return at;
}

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
        MarkOn(device, view, Towards(s.Apex, s.Base, m.apexDistance), m.apexKind, m.apexSize);
        MarkOn(device, view, Towards(s.LegEnd1, s.FoldPoint, m.legDistance), m.legKind, m.legSize);
        MarkOn(device, view, Towards(s.LegEnd2, s.FoldPoint, m.legDistance), m.legKind, m.legSize);
    } else if (m.mode == 2) {
        const CPoint mouth = view.ModelToScreen(s.FoldPoint);
        device->MoveTo(mouth.x, mouth.y);
        device->LineTo(apex.x, apex.y);
    }
}

COldDartShape TurnedWith(const COldPiece* piece, const COldDartShape& s) {
    if (!piece) return s;
    return COldDartShape(piece->TurnIntoPlacement(s.Base), piece->TurnIntoPlacement(s.Apex),
                         piece->TurnIntoPlacement(s.LegEnd1), piece->TurnIntoPlacement(s.FoldPoint),
                         piece->TurnIntoPlacement(s.LegEnd2));
}

}  // namespace

// ---- The base: marks, shapes, drawing.

COldPieceInnerVDart::COldPieceInnerVDart(COldPiece* piece, int subKind)
    : COldPieceDart(piece, subKind), m_aShapes(static_cast<std::size_t>(GetSizeSlots())) {}

void COldPieceInnerVDart::InsertSize(int index) {
    OldInsertAt(m_aShapes, index, COldDartShape());
    COldPieceItem::InsertSize(index);
}

void COldPieceInnerVDart::RemoveSize(int index) {
    OldRemoveAt(m_aShapes, index);
    COldPieceItem::RemoveSize(index);
}

CRect COldPieceInnerVDart::GetBounds(int size) {
    COldDartShape s;
    return GetShape(size, s) ? s.GetBounds() : CRect(0, 0, 0, 0);
}

CRect COldPieceInnerVDart::GetRotatedBounds(int size, CPoint centre, double sine, double cosine) {
    COldDartShape s;
    return GetShape(size, s) ? s.GetRotatedBounds(centre.x, centre.y, sine, cosine) : CRect(0, 0, 0, 0);
}

int COldPieceInnerVDart::HitTest(CPoint p, double tolerance, double* distance) {
    const COldStyle* style = GetStyle();
    COldDartShape s;
    if (!style || !GetShape(style->GetBaseSizeIndex(), s)) return 0;
    return HitKeysOrInside(p.x, p.y, tolerance, distance, {s.Base, s.Apex, s.LegEnd1, s.FoldPoint, s.LegEnd2},
                           {s.LegEnd1, s.FoldPoint, s.LegEnd2, s.Apex});
}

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
    for (const CPoint& p : {s.LegEnd1, s.Apex, s.LegEnd2}) {
        COutlineVertex v(p.x, p.y, 0);
        v.reserved = GetId();
        out.AddTail(v);
    }
    return 1;
}

void COldPieceInnerVDart::LoadMarks(CArchive& ar) {
    COldInnerMarks& m = m_marks;
    ar >> m.mode >> m.apexKind >> m.apexValue >> m.apexDistance >> m.apexSize >> m.legKind >> m.legValue >>
        m.legDistance >> m.legSize;
    // A stored centre line is never shown: mode 2 reads as the legs alone.
    if (m.mode == 2) m.mode = 1;
}

void COldPieceInnerVDart::StoreMarks(CArchive& ar) const {
    const COldInnerMarks& m = m_marks;
    ar << m.mode << m.apexKind << m.apexValue << m.apexDistance << m.apexSize << m.legKind << m.legValue
       << m.legDistance << m.legSize;
}

// ---- Framed by points and formulas.

COldFramedInnerVDart::COldFramedInnerVDart(COldPiece* piece, int subKind, int points, int formulas)
    : COldPieceInnerVDart(piece, subKind), m_frame(points, formulas, GetStyle()) {}

void COldFramedInnerVDart::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    if (m_frame.Replace(oldElement, newElement)) MarkDirty(-1);
}

int COldFramedInnerVDart::Changed(int uses) {
    if (!uses) return 0;
    MarkDirty(-1);
    return 1;
}

int COldFramedInnerVDart::Load(CArchive& ar) {
    m_frame.LoadPoints(ar, GetStyle());
    m_frame.LoadFormulas(ar, GetStyle());
    LoadMarks(ar);
    MarkDirty(-1);
    return 1;
}

int COldFramedInnerVDart::Store(CArchive& ar) {
    ar << GetKind() << GetSubKind();
    m_frame.StorePoints(ar, GetStyle());
    m_frame.StoreFormulas(ar);
    StoreMarks(ar);
    return 1;
}

void COldFramedInnerVDart::CopyFrom(const COldPieceItem& other) {
    if (typeid(other) != typeid(*this)) return;
    const auto& src = static_cast<const COldFramedInnerVDart&>(other);
    m_frame.CopyFrom(src.m_frame, src.GetStyle(), GetStyle());
    m_marks = src.m_marks;
}

void COldFramedInnerVDart::GetHiddenPoints(std::vector<COldPoint*>& out) const { m_frame.GetHiddenPoints(out); }

void COldFramedInnerVDart::GetParams(CParams& out) const {
    out.points = m_frame.points;
    out.formulas = m_frame.formulas;
    out.marks = m_marks;
}

void COldFramedInnerVDart::SetParams(const CParams& in) {
    for (std::size_t i = 0; i < m_frame.points.size(); ++i)
        m_frame.points[i] = i < in.points.size() ? in.points[i] : nullptr;
    for (std::size_t i = 0; i < m_frame.formulas.size() && i < in.formulas.size(); ++i)
        m_frame.formulas[i] = in.formulas[i];
    m_marks = in.marks;
    m_aShapes.resize(static_cast<std::size_t>(GetSizeSlots()));
    MarkDirty(-1);
}

// ---- The sub-kinds.

int COldPieceInnerVDart2::Recompute(int size) {
    std::vector<CPoint> at;
    const int ok = m_frame.Positions(size, at);
    if (ok >= 0) {
        const CPoint c = at[0];
        const CPoint a = at[1];
        CPoint l1;
        CPoint l2;
        MouthEnds(c, a, m_frame.formulas[0].Evaluate(size), l1, l2);
        OldKeepShape(m_aShapes, size, COldDartShape(c, a, l1, c, l2));
    }
    COldPieceItem::Recompute(size);
    return ok > 0 ? 1 : 0;
}

int COldPieceInnerVDart8::Recompute(int size) {
    std::vector<CPoint> at;
    int ok = m_frame.Positions(size, at) > 0 ? 1 : 0;
    if (ok) {
        CPoint mouth;
        CPoint apex;
        if (!ApexOverChord(at[0], at[1], m_frame.formulas[0].Evaluate(size), mouth, apex)) ok = 0;
        OldKeepShape(m_aShapes, size, COldDartShape(mouth, apex, at[0], mouth, at[1]));
    }
    COldPieceItem::Recompute(size);
    return ok;
}

int COldPieceInnerVDart32::Recompute(int size) {
    std::vector<CPoint> at;
    const int ok = m_frame.Positions(size, at);
    if (ok >= 0) {
        const CPoint mouth = BisectorMouth(at[2], at[0], at[1]);
        OldKeepShape(m_aShapes, size, COldDartShape(mouth, at[2], at[0], mouth, at[1]));
    }
    COldPieceItem::Recompute(size);
    return ok > 0 ? 1 : 0;
}

COldPieceDart* NewOldPieceDart(COldPiece* piece, int subKind) {
    switch (subKind) {
    case COldPieceDart::kInnerVDart2: return new COldPieceInnerVDart2(piece);
    case COldPieceDart::kInnerVDart8: return new COldPieceInnerVDart8(piece);
    case COldPieceDart::kInnerVDart32: return new COldPieceInnerVDart32(piece);
    default: return nullptr;
    }
}
