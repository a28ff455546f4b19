// Drawing and plotting of design lines and their nodes: the plain or decorated
// polyline of a size on screen (the base size from a cached screen copy), on a
// plot job with the line type's dash length, placed with a piece's rotation,
// and with node markers and tangent handles while a line is edited.
#include "geometry/MarkerText.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewDraw.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/elements/GStyle.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "settings/PlotSettings.h"
#include "settings/Settings.h"

namespace {

float PenWidth(int lineWidth) { return static_cast<float>(lineWidth) + g_LineThickness; }

// Plot dash length in mm for a line type: the three settings for types 1 to
// 3, 3 mm otherwise; never below 1 mm, which a pen cannot draw as dashes.
double PlotDashMM(int lineType) {
    double d = 3.0;
    if (lineType == 1) d = g_PlotDashLength1 / 10000.0;
    else if (lineType == 2) d = g_PlotDashLength2 / 10000.0;
    else if (lineType == 3) d = g_PlotDashLength3 / 10000.0;
    return d < 1.0 ? 1.0 : d;
}

bool HasPos(const CGDPPoint* p, int size) { return p && size >= 0 && size < p->GetPosCount(); }

}  // namespace

void CGDPLine::Draw(int size, CDC* dc, double scale, int originX, int originY) {
    if (!IsVisible()) return;
    CPointList plain, deco;
    BuildSizePolyline(size, &plain);
    GetSizePolyline(size, &deco);
    const bool decorated = m_nDecoStyle != 1;
    const CGStyle* style = GetStyle();
    if (style && size == style->GetBaseSizeIndex()) {
        // The view repaints the base size all the time; its screen copy is
        // kept until the size changes or the view moves.
        if (!m_bScreenValid || m_dScreenScale != scale || m_nScreenOriginX != originX ||
            m_nScreenOriginY != originY) {
            m_screenPolyline.RemoveAll();
            m_screenDecoration.RemoveAll();
            for (CPoint p : plain) {
                CDPoint q;
                ModelToScreenDPt(p.x, p.y, scale, originX, originY, q);
                m_screenPolyline.AddTail(q);
            }
            for (CPoint p : deco) {
                CDPoint q;
                ModelToScreenDPt(p.x, p.y, scale, originX, originY, q);
                m_screenDecoration.AddTail(q);
            }
            m_bScreenValid = 1;
            m_dScreenScale = scale;
            m_nScreenOriginX = originX;
            m_nScreenOriginY = originY;
        }
        DrawPolyline(dc, decorated ? m_screenDecoration : m_screenPolyline, m_nLineType, PenWidth(m_nLineWidth),
                     GetColor());
        return;
    }
    DrawPointList(dc, decorated ? deco : plain, m_nLineType, PenWidth(m_nLineWidth), GetColor(), scale, originX,
                  originY);
}

void CGDPLine::Plot(int size, CPlotJob* job, double scale, int originX, int originY) {
    if (!IsVisible() || !job) return;
    job->SetPen(1, m_nLineType, g_PlotLineWidth / 10000.0 * m_nLineWidth, PlotDashMM(m_nLineType));
    job->SetPenColor(1, GetColor());
    CPointList points;
    if (m_nDecoStyle == 1) BuildSizePolyline(size, &points);
    else GetSizePolyline(size, &points);
    PlotPointList(job, points, scale, originX, originY);
}

void CGDPLine::DrawPlaced(int size, CDC* dc, int centreX, int centreY, double sine, double cosine, COLORREF colour,
                          double scale, int originX, int originY) {
    CPointList points;
    if (m_nDecoStyle == 1) BuildSizePolyline(size, &points);
    else GetSizePolyline(size, &points);
    DrawPointListRotated(dc, points, m_nLineType, PenWidth(m_nLineWidth), colour, centreX, centreY, sine, cosine,
                         scale, originX, originY);
}

void CGDPLine::DrawPlacedWithNodes(int size, CDC* dc, int centreX, int centreY, double sine, double cosine,
                                   COLORREF colour, double scale, int originX, int originY) {
    const float width = PenWidth(m_nLineWidth);
    CPointList plain;
    BuildSizePolyline(size, &plain);
    DrawPointListRotated(dc, plain, m_nLineType, width, colour, centreX, centreY, sine, cosine, scale, originX,
                         originY);
    if (m_nDecoStyle != 1) {
        CPointList deco;
        GetSizePolyline(size, &deco);
        DrawPointListRotated(dc, deco, m_nLineType, width, colour, centreX, centreY, sine, cosine, scale, originX,
                             originY);
    }
    for (const CGDCtrlPoint* node : m_nodes) {
        if (!HasPos(node->m_pPoint, size)) continue;
        const CPoint p = node->m_pPoint->GetPos(size);
        if (node->m_nType == NODE_CORNER)
            DrawSquareMarker(dc, p.x, p.y, colour, centreX, centreY, sine, cosine, scale, originX, originY,
                             g_PointMarkSize3);
        else
            DrawDotRotated(dc, p.x, p.y, colour, centreX, centreY, sine, cosine, scale, originX, originY,
                           g_PointDotSize);
        // Tangent handles: dotted on a solid line, solid on a patterned one,
        // so the handle never reads as part of the line.
        for (const CGDPPoint* tangent : {node->m_pStartTangent, node->m_pEndTangent}) {
            if (!HasPos(tangent, size)) continue;
            const CPoint t = tangent->GetPos(size);
            CPointList handle;
            handle.AddTail(p);
            handle.AddTail(t);
            DrawPointListRotated(dc, handle, m_nLineType == 0 ? 2 : 0, width, colour, centreX, centreY, sine, cosine,
                                 scale, originX, originY);
            DrawDotRotated(dc, t.x, t.y, colour, centreX, centreY, sine, cosine, scale, originX, originY,
                           g_PointDotSize);
        }
    }
}

// The node's grade label goes with its marker, in the base size only (its
// steps are those of every size) and only while grade labels are shown.
void CGDCtrlPoint::DrawLabel(CDC* dc, int size, int centreX, int centreY, double sine, double cosine,
                             COLORREF colour, double scale, int originX, int originY) const {
    const CGStyle* style = m_pPoint ? m_pPoint->GetStyle() : nullptr;
    if (!g_ShowGradeNotes || !m_pLabel || !style || size != style->GetBaseSizeIndex()) return;
    m_pLabel->Draw(dc, CPoint(centreX, centreY), sine, cosine, colour, scale, CPoint(originX, originY));
}

void CGDCtrlPoint::DrawMark(CDC* dc, int size, int centreX, int centreY, double sine, double cosine,
                            COLORREF colour, double scale, int originX, int originY) const {
    if (!HasPos(m_pPoint, size)) return;
    const CPoint p = m_pPoint->GetPos(size);
    if (m_nGrading)
        DrawSquareMarker(dc, p.x, p.y, colour, centreX, centreY, sine, cosine, scale, originX, originY,
                         g_PointMarkSize3);
    else
        DrawDotRotated(dc, p.x, p.y, colour, centreX, centreY, sine, cosine, scale, originX, originY,
                       g_PointDotSize);
    DrawLabel(dc, size, centreX, centreY, sine, cosine, colour, scale, originX, originY);
}

void CGDCtrlPoint::Draw(CDC* dc, int size, int centreX, int centreY, double sine, double cosine, COLORREF colour,
                        double scale, int originX, int originY) const {
    if (!HasPos(m_pPoint, size)) return;
    const CPoint p = m_pPoint->GetPos(size);
    CDPoint screen;
    ModelToScreenRotatedDPt(p.x, p.y, scale, originX, originY, centreX, centreY, sine, cosine, screen);
    const float width = g_LineThickness + 1.0f;
    if (m_nGrading) DrawSquareOutline(dc, screen, g_PointMarkSize3 + 4, 0, width, colour);
    else DrawCircle(dc, screen, g_PointDotSize + 2, 0, width, colour, 0);
    DrawLabel(dc, size, centreX, centreY, sine, cosine, colour, scale, originX, originY);
}
