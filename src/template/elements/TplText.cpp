/*
 * Keeps a text with its anchor and font, and caches the other three corners of its turned box for
 * picking and bounds. Each change of position, text or font ends in Layout, which recomputes those
 * corners. Drawing and plotting do not use the corners: they build a temporary CTplTextLines from
 * the same three values. The size argument is ignored throughout.
 */
#include "template/elements/TplText.h"
#include "template/elements/TplTextLines.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/points/TplPoint.h"

#include "geometry/Palette.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

CTplText::CTplText(CTplStyle* style, WORD color) : CTplElement(kText, style, color) {}

CTplText::CTplText(CTplStyle* style, WORD color, CPoint pos, const std::string& text, const LOGFONT& font)
    : CTplElement(kText, style, color) {
    SetAll(pos, text, font);
}

void CTplText::SetAll(CPoint pos, const std::string& text, const LOGFONT& font) {
    m_ptPos = pos;
    m_strText = text;
    m_lf = font;
    Layout();
}

void CTplText::GetAll(CPoint& pos, std::string& text, LOGFONT& font) const {
    pos = m_ptPos;
    text = m_strText;
    font = m_lf;
}

void CTplText::GetCorners(CPoint& topRight, CPoint& bottomRight, CPoint& bottomLeft) const {
    topRight = m_ptTopRight;
    bottomRight = m_ptBottomRight;
    bottomLeft = m_ptBottomLeft;
}

// Must run after any change to the anchor, text or font, or ContainsPoint and GetBounds answer for
// the old box.
void CTplText::Layout() { CTplTextLines{m_ptPos, m_strText, m_lf}.Layout(m_ptTopRight, m_ptBottomRight, m_ptBottomLeft); }

int CTplText::ContainsPoint(int x, int y) const {
    // The corners are listed in order around the box; swapping two would make the outline cross
    // itself. A point on the edge counts as inside.
    const CPointList box{m_ptPos, m_ptTopRight, m_ptBottomRight, m_ptBottomLeft};
    return IsPointInPolygonOrOn(x, y, box) ? 1 : 0;
}

CRect CTplText::GetBounds(int) {
    return CTplTextLines::BoxBounds(m_ptPos, m_ptTopRight, m_ptBottomLeft, m_ptBottomRight);
}

int CTplText::GetReferences(std::vector<CTplElement*>& out) const {
    out.clear();
    return 1;
}

void CTplText::DrawText(CDC* dc, const CViewTransform& view, int colour) {
    CTplTextLines{m_ptPos, m_strText, m_lf}.Draw(dc, view, colour);
}

void CTplText::Draw(int, CDC* dc, const CViewTransform& view) {
    if (dc) DrawText(dc, view, GetColor());
}

void CTplText::DrawHighlight(int, CDC* dc, const CViewTransform& view) {
    // Colour -1 leaves the text colour to whatever the caller set on the device.
    if (dc) DrawText(dc, view, -1);
}

void CTplText::Plot(int, CPlotJob* job, const CViewTransform& view) {
    // A text without a style is plotted at scale 100.
    if (job) CTplTextLines{m_ptPos, m_strText, m_lf}.Plot(job, view, GetStyle() ? GetStyle()->GetScale() : 100);
}

CTplElement* CTplText::Clone() const {
    // The copy is visible even of a hidden text.
    return new CTplText(GetStyle(), GetColor(), m_ptPos, m_strText, m_lf);
}

int CTplText::Load(CArchive& ar) {
    int visible = 0;
    WORD color = 0;
    // The kind that Store writes first is not read here, so it must already have been consumed.
    ar >> visible >> color >> m_ptPos >> m_strText >> m_lf;
    SetVisibleFlag(visible != 0 ? 1 : 0);
    SetColor(color);
    // The corners are not in the archive and have to be computed from the loaded values.
    Layout();
    return 1;
}

int CTplText::Store(CArchive& ar) const {
    ar << static_cast<int>(kText) << IsVisible() << GetColor() << m_ptPos << m_strText << m_lf;
    return 1;
}

void CTplText::CopyFrom(const CTplElement* source) {
    const auto* text = dynamic_cast<const CTplText*>(source);
    // A source of another type, or null, leaves this text unchanged.
    if (!text) return;
    SetVisibleFlag(text->IsVisible());
    SetColor(text->GetColor());
    m_ptPos = text->m_ptPos;
    m_strText = text->m_strText;
    m_lf = text->m_lf;
    Layout();
}
