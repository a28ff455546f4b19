#include "legacy/entities/OldText.h"

#include "legacy/entities/OldHelpers.h"
#include "legacy/style/OldStyle.h"

#include "geometry/PointInPolygon.h"
#include "model/draw/PieceTextLines.h"
#include "platform/Archive.h"
#include "platform/Dc.h"

COldText::COldText(COldStyle* style, WORD color) : COldElement(kText, style, color) {}

COldText::COldText(COldStyle* style, WORD color, CPoint position, std::string text, const LOGFONT& font)
    : COldElement(kText, style, color) {
    Set(position.x, position.y, std::move(text), font);
    SetVisibleFlag(1);
}

void COldText::SetPosition(int x, int y) {
    m_ptPos = {x, y};
    UpdateExtent();
}

void COldText::Set(int x, int y, std::string text, const LOGFONT& font) {
    m_ptPos = {x, y};
    m_strText = std::move(text);
    m_lf = font;
    UpdateExtent();
}

void COldText::Get(CPoint& position, std::string& text, LOGFONT& font) const {
    position = m_ptPos;
    text = m_strText;
    font = m_lf;
}

void COldText::UpdateExtent() { CPieceTextLines{m_ptPos, m_strText, m_lf}.Layout(m_ptRun, m_ptFar, m_ptRise); }

void COldText::GetOutline(CPointList& out) const {
    out.RemoveAll();
    for (const CPoint& p : {m_ptPos, m_ptRun, m_ptFar, m_ptRise}) out.AddTail(p);
}

int COldText::HitInside(int x, int y) const {
    CPointList outline;
    GetOutline(outline);
    return IsPointInPolygonOrOn(x, y, outline) ? 1 : 0;
}

CRect COldText::GetBounds(int) const { return CPieceTextLines::BoxBounds(m_ptPos, m_ptRun, m_ptRise, m_ptFar); }

int COldText::GetReferences(COldElementList& out) const {
    out.RemoveAll();
    return 1;
}

void COldText::Draw(int, CDC* dc, const CViewTransform& view) {
    if (!dc || !IsVisible()) return;
    const COLORREF colour = GetOldPaletteColor(GetColor());
    CPieceTextLines{m_ptPos, m_strText, m_lf}.DrawLines(dc, view, &colour, true, 0.0);
}

void COldText::DrawMarker(int, CDC* dc, const CViewTransform& view) {
    if (!dc || !IsVisible()) return;
    CPieceTextLines{m_ptPos, m_strText, m_lf}.DrawLines(dc, view, nullptr, true, 0.0);
}

void COldText::Plot(int, CPlotJob* job, const CViewTransform& view) {
    if (!job || !IsVisible()) return;
    CPieceTextLines{m_ptPos, m_strText, m_lf}.Plot(job, view, GetStyle() ? GetStyle()->GetScale() : 100);
}

COldElement* COldText::Clone() const { return new COldText(GetStyle(), GetColor(), m_ptPos, m_strText, m_lf); }

int COldText::Load(CArchive& ar) {
    int visible = 0;
    WORD colour = 0;
    // The font record's face name goes through SetFaceName: 31 bytes, cut on a character boundary.
    ar >> visible >> colour >> m_ptPos >> m_strText >> m_lf;
    SetVisibleFlag(visible);
    SetColor(colour);
    UpdateExtent();
    return 1;
}

int COldText::Store(CArchive& ar) const {
    ar << static_cast<int>(kText) << IsVisible() << GetColor() << m_ptPos << m_strText << m_lf;
    return 1;
}

void COldText::CopyFrom(const COldElement* other) {
    if (!other || other->GetKind() != kText) return;
    const auto* t = static_cast<const COldText*>(other);
    SetVisibleFlag(t->IsVisible());
    SetColor(t->GetColor());
    m_ptPos = t->m_ptPos;
    m_strText = t->m_strText;
    m_lf = t->m_lf;
    UpdateExtent();
}
