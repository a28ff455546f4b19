#include "legacy/items/OldShapedDart.h"

#include "legacy/style/OldStyle.h"

#include "platform/Archive.h"

COldShapedDart::COldShapedDart(COldPiece* piece, int subKind, int points, int formulas)
    : COldPieceDart(piece, subKind),
      m_frame(points, formulas, GetStyle()),
      m_aShapes(static_cast<std::size_t>(GetSizeSlots())) {}

int COldShapedDart::HitTest(CPoint p, double tolerance, double* distance) {
    const COldStyle* style = GetStyle();
    COldDartShape s;
    if (!style || !GetShape(style->GetBaseSizeIndex(), s)) return 0;
    return HitKeysOrInside(p.x, p.y, tolerance, distance, {s.Base, s.Apex, s.LegEnd1, s.FoldPoint, s.LegEnd2},
                           {s.LegEnd1, s.FoldPoint, s.LegEnd2, s.Apex});
}

void COldShapedDart::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    if (m_frame.Replace(oldElement, newElement)) MarkDirty(-1);
}

int COldShapedDart::Changed(int uses) {
    if (!uses) return 0;
    MarkDirty(-1);
    return 1;
}

void COldShapedDart::InsertSize(int index) {
    OldInsertAt(m_aShapes, index, COldDartShape());
    COldPieceItem::InsertSize(index);
}

void COldShapedDart::RemoveSize(int index) {
    OldRemoveAt(m_aShapes, index);
    COldPieceItem::RemoveSize(index);
}

CRect COldShapedDart::GetBounds(int size) {
    COldDartShape s;
    return GetShape(size, s) ? s.GetBounds() : CRect(0, 0, 0, 0);
}

CRect COldShapedDart::GetRotatedBounds(int size, CPoint centre, double sine, double cosine) {
    COldDartShape s;
    return GetShape(size, s) ? s.GetRotatedBounds(centre.x, centre.y, sine, cosine) : CRect(0, 0, 0, 0);
}

void COldShapedDart::LoadFrame(CArchive& ar) {
    m_frame.LoadPoints(ar, GetStyle());
    m_frame.LoadFormulas(ar, GetStyle());
    MarkDirty(-1);
}

void COldShapedDart::StoreFrame(CArchive& ar) const {
    ar << GetKind() << GetSubKind();
    m_frame.StorePoints(ar, GetStyle());
    m_frame.StoreFormulas(ar);
}

void COldShapedDart::CopyFrameFrom(const COldShapedDart& other) {
    m_frame.CopyFrom(other.m_frame, other.GetStyle(), GetStyle());
}

void COldShapedDart::SetFrame(const std::vector<COldPoint*>& points, const std::vector<COldFormula>& formulas) {
    for (std::size_t i = 0; i < m_frame.points.size(); ++i)
        m_frame.points[i] = i < points.size() ? points[i] : nullptr;
    for (std::size_t i = 0; i < m_frame.formulas.size() && i < formulas.size(); ++i)
        m_frame.formulas[i] = formulas[i];
    m_aShapes.resize(static_cast<std::size_t>(GetSizeSlots()));
    MarkDirty(-1);
}

int COldShapedDart::BeginRecompute(int size, std::vector<CPoint>& at) {
    const int ok = m_frame.Positions(size, at);
    if (ok < 0) COldPieceItem::Recompute(size);
    return ok;
}

int COldShapedDart::EndRecompute(int size, const COldDartShape& s, int result) {
    OldKeepShape(m_aShapes, size, s);
    COldPieceItem::Recompute(size);
    return result;
}
