/*
 * Implements the two uncut marks, a text and a point mark, on the item interface. The text keeps
 * its own position and font and derives three box corners from them, so whatever changes the text
 * must end in UpdateBox before hits or bounds are asked for. The point mark holds a pointer to a
 * point of the style and asks it for its place on each call. Files and copies name that point by
 * its index in the style, not by pointer.
 */
#include "legacy/pieces/OldPieceMarks.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "model/draw/PieceTextLines.h"
#include "platform/Archive.h"

// ---- Text.

COldPieceText::COldPieceText(COldPiece* piece, CPoint position, const std::string& text, const LOGFONT& font)
    : COldPieceText(piece) {
    SetParams(position, text, font);
}

// Stores all three values before measuring, since the box depends on each of them; setting them
// one by one would measure against a mixed state.
void COldPieceText::SetParams(CPoint position, const std::string& text, const LOGFONT& font) {
    m_ptPos = position;
    m_strText = text;
    m_lf = font;
    UpdateBox();
}

void COldPieceText::GetParams(CPoint& position, std::string& text, LOGFONT& font) const {
    position = m_ptPos;
    text = m_strText;
    font = m_lf;
}

void COldPieceText::UpdateBox() {
    CPieceTextLines{m_ptPos, m_strText, m_lf}.Layout(m_ptWidth, m_ptOpposite, m_ptHeight);
}

int COldPieceText::HitTest(CPoint p, double, double* distance) {
    // The corners must go round the box: position, width, opposite, height. With the last two
    // exchanged the sides would cross and part of the text would not be hit.
    const CPointList box{m_ptPos, m_ptWidth, m_ptOpposite, m_ptHeight};
    if (!IsPointInPolygonOrOn(p.x, p.y, box)) return 0;
    if (distance) *distance = 0.0;
    return 1;
}

CRect COldPieceText::GetBounds(int) { return CPieceTextLines::BoxBounds(m_ptPos, m_ptWidth, m_ptHeight, m_ptOpposite); }

// Turns the four corners and bounds the result, which is tighter than turning an upright bounding
// rectangle.
CRect COldPieceText::GetRotatedBounds(int, CPoint centre, double sine, double cosine) {
    CPoint p[4] = {m_ptPos, m_ptWidth, m_ptHeight, m_ptOpposite};
    for (CPoint& q : p) RotatePointInPlace(q, centre, sine, cosine);
    return CPieceTextLines::BoxBounds(p[0], p[1], p[2], p[3]);
}

void COldPieceText::Plot(int, CPlotJob* job, const CViewTransform& view) {
    const COldStyle* style = GetStyle();
    // Without a style the text is plotted at scale 100.
    CPieceTextLines{m_ptPos, m_strText, m_lf}.Plot(job, view, style ? style->GetScale() : 100);
}

// Reads the fields in the order Store writes them after the kind. The box is not in the record, so
// it is measured again at the end.
int COldPieceText::Load(CArchive& ar) {
    ar >> m_ptPos.x >> m_ptPos.y;
    m_strText = ar.ReadCString();
    ar >> m_lf.lfHeight >> m_lf.lfWidth >> m_lf.lfEscapement >> m_lf.lfOrientation >> m_lf.lfWeight;
    ar >> m_lf.lfItalic >> m_lf.lfUnderline >> m_lf.lfStrikeOut >> m_lf.lfCharSet >> m_lf.lfOutPrecision >>
        m_lf.lfClipPrecision >> m_lf.lfQuality >> m_lf.lfPitchAndFamily;
    // The face-name field holds 31 bytes: a longer name is cut on a character boundary.
    m_lf.SetFaceName(ar.ReadCString());
    UpdateBox();
    return 1;
}

int COldPieceText::Store(CArchive& ar) {
    ar << GetKind() << m_ptPos.x << m_ptPos.y << m_strText;
    ar << m_lf.lfHeight << m_lf.lfWidth << m_lf.lfEscapement << m_lf.lfOrientation << m_lf.lfWeight;
    ar << m_lf.lfItalic << m_lf.lfUnderline << m_lf.lfStrikeOut << m_lf.lfCharSet << m_lf.lfOutPrecision
       << m_lf.lfClipPrecision << m_lf.lfQuality << m_lf.lfPitchAndFamily << m_lf.FaceName();
    return 1;
}

// Succeeds with an empty list: the type code is given, but a text contributes no vertices.
int COldPieceText::GetOutline(int, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    typeCode = 11;
    return 1;
}

// An item of another class leaves this one unchanged. Going through SetParams measures the box
// anew instead of copying the corners.
void COldPieceText::CopyFrom(const COldPieceItem& other) {
    const auto* src = dynamic_cast<const COldPieceText*>(&other);
    if (!src) return;
    CPoint position;
    std::string text;
    LOGFONT font{};
    src->GetParams(position, text, font);
    SetParams(position, text, font);
}

// ---- Point mark.

void COldPiecePointMark::MarkUsedSpans() {
    if (m_pPoint) m_pPoint->SetVisible(1);
}

int COldPiecePointMark::HitTest(CPoint p, double tolerance, double* distance) {
    return HitsPointAtBase(m_pPoint, p, tolerance, distance);
}

void COldPiecePointMark::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    if (m_pPoint) out.push_back(m_pPoint);
}

int COldPiecePointMark::UsesElement(const COldElement* e) const { return m_pPoint && e == m_pPoint ? 1 : 0; }

void COldPiecePointMark::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    // If the new element is not a point, the reference becomes null and the mark then has empty
    // bounds and hits nothing.
    if (OldReplaceRef(m_pPoint, oldElement, newElement)) MarkDirty(-1);
}

CRect COldPiecePointMark::GetBounds(int size) {
    CPoint at;
    if (!m_pPoint || !m_pPoint->GetPosition(size, at)) return CRect();
    // One unit wide and high so that the rectangle is not empty: a point at (10, 20) gives (10,
    // 20, 11, 21). The sum is clamped, as the place may lie at the end of the int range.
    return CRect(at.x, at.y, OldClampSum(at.x, 1), OldClampSum(at.y, 1));
}

CRect COldPiecePointMark::GetRotatedBounds(int size, CPoint centre, double sine, double cosine) {
    CPoint at;
    if (!m_pPoint || !m_pPoint->GetPosition(size, at)) return CRect();
    RotatePointInPlace(at, centre, sine, cosine);
    return CRect(at.x, at.y, OldClampSum(at.x, 1), OldClampSum(at.y, 1));
}

int COldPiecePointMark::Load(CArchive& ar) {
    int index = -1;
    ar >> m_nColor >> index;
    m_pPoint = OldPointAt(GetStyle(), index);
    return 1;
}

int COldPiecePointMark::Store(CArchive& ar) {
    ar << GetKind() << m_nColor << ElementIndex(m_pPoint);
    return 1;
}

int COldPiecePointMark::GetOutline(int size, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    typeCode = 9;
    CPoint at;
    if (m_pPoint) m_pPoint->GetPosition(size, at);
    COutlineVertex v(at.x, at.y, 0);
    v.reserved = m_pPoint ? m_pPoint->GetId() : 0;
    // The same vertex goes in twice, giving an outline of two coinciding points that carries the
    // point's id in its reserved field.
    out.AddTail(v);
    out.AddTail(v);
    return 1;
}

void COldPiecePointMark::CopyFrom(const COldPieceItem& other) {
    const auto* src = dynamic_cast<const COldPiecePointMark*>(&other);
    if (!src) return;
    m_nColor = src->m_nColor;
    // Looked up by index in this item's own style; copying the pointer would tie the mark to a
    // point of the other style.
    m_pPoint = OldPointAt(GetStyle(), src->ElementIndex(src->m_pPoint));
}

void COldPiecePointMark::MarkElementsUsed() {
    if (m_pPoint) m_pPoint->SetUsed(1);
}

void COldPiecePointMark::RegisterWithElements() {
    // The piece is registered as the referrer, not the mark itself.
    if (m_pPoint) m_pPoint->AddReferrer(GetPiece());
}
