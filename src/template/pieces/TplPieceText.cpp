/*
 * Keeps a text with its position, font and three derived box corners, and leaves measuring,
 * drawing and plotting to a CTplTextLines built for each call. A change of position, text or font
 * has to end in UpdateBox, because hit tests and bounds read only the stored corners. The placed
 * forms add the placement and the piece's rotation, the plain ones use the text as it lies on the
 * piece. No method here uses its size argument.
 */
#include "template/pieces/TplPieceText.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/elements/TplTextLines.h"
#include "template/pieces/TplPiece.h"

#include "geometry/Placement.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <numbers>

CTplPieceText::CTplPieceText(CTplPiece* piece) : CTplPieceItem(piece, kText) {}

CTplPieceText::CTplPieceText(CTplPiece* piece, CPoint position, const std::string& text, const LOGFONT& font)
    : CTplPieceText(piece) {
    SetParams(position, text, font);
}

void CTplPieceText::SetParams(CPoint position, const std::string& text, const LOGFONT& font) {
    m_ptPos = position;
    m_strText = text;
    m_lf = font;
    UpdateBox();
}

void CTplPieceText::GetParams(CPoint& position, std::string& text, LOGFONT& font) const {
    position = m_ptPos;
    text = m_strText;
    font = m_lf;
}

// Corner 3 comes before corner 2 because Layout goes round the box; swapped, the polygon in
// HitTest would cross itself.
void CTplPieceText::UpdateBox() { CTplTextLines{m_ptPos, m_strText, m_lf}.Layout(m_ptCorner1, m_ptCorner3, m_ptCorner2); }

void CTplPieceText::GetCorners(CPoint& topRight, CPoint& bottomRight, CPoint& bottomLeft) const {
    topRight = m_ptCorner1;
    bottomRight = m_ptCorner3;
    bottomLeft = m_ptCorner2;
}

void CTplPieceText::GetOutlineVertices(double, int& typeCode, CVertexList& out) const {
    out.RemoveAll();
    typeCode = 11;
}

BOOL CTplPieceText::HitTest(int x, int y, double, double* distance) {
    const CPointList box{m_ptPos, m_ptCorner1, m_ptCorner3, m_ptCorner2};
    if (!IsPointInPolygonOrOn(x, y, box)) return 0;
    // Anywhere in the box or on its edge is distance 0; the tolerance plays no part.
    if (distance) *distance = 0.0;
    return 1;
}

CRect CTplPieceText::GetBounds(int) { return CTplTextLines::BoxBounds(m_ptPos, m_ptCorner1, m_ptCorner2, m_ptCorner3); }

CRect CTplPieceText::GetRotatedBounds(int, double cx, double cy, double sine, double cosine) {
    const CPoint c(RoundClamp(cx), RoundClamp(cy));
    CPoint p[4] = {m_ptPos, m_ptCorner1, m_ptCorner2, m_ptCorner3};
    // The corners are turned before the bounds are taken: turning the finished bounds of a slanted
    // text would give a larger rectangle.
    for (CPoint& q : p) RotatePointInPlace(q, c, sine, cosine);
    return CTplTextLines::BoxBounds(p[0], p[1], p[2], p[3]);
}

int CTplPieceText::PlacedEscapement() const {
    const double rotation = GetPiece() ? GetPiece()->GetRotation() : 0.0;
    // Radians to tenths of a degree: a quarter turn, pi / 2, gives 900.
    return RoundClamp(rotation / std::numbers::pi * 180.0 * 10.0);
}

void CTplPieceText::Draw(int, CDC* dc, const CViewTransform& view) {
    CTplTextLines lines{m_ptPos, m_strText, m_lf};
    lines.transparent = true;
    lines.Draw(dc, view, -1);
}

void CTplPieceText::Plot(int, CPlotJob* job, const CViewTransform& view) {
    CTplTextLines{m_ptPos, m_strText, m_lf}.Plot(job, view, GetStyle() ? GetStyle()->GetScale() : 100);
}

void CTplPieceText::DrawPlaced(int, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    CTplTextLines lines{m_ptPos, m_strText, m_lf, &placement, PlacedEscapement()};
    lines.transparent = true;
    lines.Draw(dc, view, -1);
}

void CTplPieceText::PlotPlaced(int, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) {
    // Only the placed form obeys the cutter setting; Plot passes its job on whatever the device.
    if (!job || (!job->HasCutter() && g_TplSettings.plotItemsOnCutterOnly)) return;
    CTplTextLines{m_ptPos, m_strText, m_lf, &placement, PlacedEscapement()}.Plot(
        job, view, GetStyle() ? GetStyle()->GetScale() : 100);
}

BOOL CTplPieceText::Load(CArchive& ar) {
    // Store writes the kind first, but reading starts at the position here, so the kind must
    // already have been taken from the archive.
    ar >> m_ptPos >> m_strText >> m_lf;
    UpdateBox();
    return 1;
}

// A different layout from Store's, with counted strings and the font field by field. Load reads
// Store's layout and cannot read this one.
BOOL CTplPieceText::StoreShape(int, CArchive& ar) {
    ar << static_cast<int>(kText) << m_ptPos;
    WriteCountedString(ar, m_strText);
    ar << static_cast<int>(m_lf.lfHeight) << static_cast<int>(m_lf.lfWidth) << static_cast<int>(m_lf.lfEscapement)
       << static_cast<int>(m_lf.lfOrientation) << static_cast<int>(m_lf.lfWeight);
    ar << m_lf.lfItalic << m_lf.lfUnderline << m_lf.lfStrikeOut << m_lf.lfCharSet << m_lf.lfOutPrecision
       << m_lf.lfClipPrecision << m_lf.lfQuality << m_lf.lfPitchAndFamily;
    WriteCountedString(ar, m_lf.FaceName());
    return 1;
}

BOOL CTplPieceText::Store(CArchive& ar) {
    ar << static_cast<int>(kText) << m_ptPos << m_strText << m_lf;
    return 1;
}

void CTplPieceText::CopyFrom(const CTplPieceItem& other) {
    if (other.GetKind() != kText) return;
    CPoint position;
    std::string text;
    LOGFONT font{};
    static_cast<const CTplPieceText&>(other).GetParams(position, text, font);
    // Going through SetParams measures the box anew; the owning piece stays this item's own.
    SetParams(position, text, font);
}
