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

#include <optional>

namespace {

float PenWidth(int lineWidth) { return static_cast<float>(lineWidth) + g_LineThickness; }

bool HasPos(const CGDPPoint* p, int size) { return p && size >= 0 && size < p->GetPosCount(); }

}  // namespace

void CGDPLine::Draw(int size, CDC* dc, const CViewTransform& view) {
    if (!IsVisible()) return;
    // Asking for the polylines rebuilds a changed line, which forgets the copy below.
    CPointList plain, deco;
    BuildSizePolyline(size, &plain);
    GetSizePolyline(size, &deco);
    const bool decorated = m_nDecoStyle != 1;
    const CGStyle* style = GetStyle();
    if (style && size == style->GetBaseSizeIndex()) {
        // The view repaints the base size all the time; its screen copy is
        // kept until the line or the base size changes or the view zooms. In
        // OpenGL a copy made for another origin at the same scale serves,
        // moved (a pan); GDI rounds the copy to pixels, so it takes a copy of
        // its own view.
        const bool moves = !dc && m_screenView.Scale() == view.Scale();
        if (!m_bScreenValid || m_screenSize != size || !(m_screenView == view || moves)) {
            m_screenPolyline = view.ModelToScreenD(plain);
            m_screenDecoration = view.ModelToScreenD(deco);
            for (CKeptStrip& strip : m_screenStrips) strip.Forget();
            m_bScreenValid = 1;
            m_screenView = view;
            m_screenSize = size;
        }
        std::optional<CGLStripShift> moved;
        if (!(m_screenView == view)) moved.emplace(ScreenShift(m_screenView, view));
        DrawPolyline(dc, decorated ? m_screenDecoration : m_screenPolyline, m_nLineType, PenWidth(m_nLineWidth),
                     GetColor(), &m_screenStrips[decorated ? 1 : 0]);
        return;
    }
    DrawPointList(dc, decorated ? deco : plain, m_nLineType, PenWidth(m_nLineWidth), GetColor(), view);
}

void CGDPLine::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    if (!IsVisible() || !job) return;
    job->SetPen(1, m_nLineType, g_PlotLineWidth / 10000.0 * m_nLineWidth, PlotPatternLengthMM(m_nLineType));
    job->SetPenColor(1, GetColor());
    CPointList points;
    if (m_nDecoStyle == 1) BuildSizePolyline(size, &points);
    else GetSizePolyline(size, &points);
    PlotPointList(job, points, view);
}

void CGDPLine::DrawPlaced(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                          const CViewTransform& view) {
    CPointList points;
    if (m_nDecoStyle == 1) BuildSizePolyline(size, &points);
    else GetSizePolyline(size, &points);
    DrawPointListRotated(dc, points, m_nLineType, PenWidth(m_nLineWidth), colour, placement, view);
}

void CGDPLine::DrawPlacedWithNodes(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                                   const CViewTransform& view) {
    const float width = PenWidth(m_nLineWidth);
    CPointList plain;
    BuildSizePolyline(size, &plain);
    DrawPointListRotated(dc, plain, m_nLineType, width, colour, placement, view);
    if (m_nDecoStyle != 1) {
        CPointList deco;
        GetSizePolyline(size, &deco);
        DrawPointListRotated(dc, deco, m_nLineType, width, colour, placement, view);
    }
    for (const CGDCtrlPoint* node : m_nodes) {
        if (!HasPos(node->m_pPoint, size)) continue;
        const CPoint p = node->m_pPoint->GetPos(size);
        if (node->m_nType == NODE_CORNER)
            DrawSquareMarker(dc, p.x, p.y, colour, placement, view, g_PointMarkSize3);
        else
            DrawDotRotated(dc, p.x, p.y, colour, placement, view, g_PointDotSize);
        // Tangent handles: dotted on a solid line, solid on a patterned one,
        // so the handle never reads as part of the line.
        for (const CGDPPoint* tangent : {node->m_pStartTangent, node->m_pEndTangent}) {
            if (!HasPos(tangent, size)) continue;
            const CPoint t = tangent->GetPos(size);
            CPointList handle;
            handle.AddTail(p);
            handle.AddTail(t);
            DrawPointListRotated(dc, handle, m_nLineType == 0 ? 2 : 0, width, colour, placement, view);
            DrawDotRotated(dc, t.x, t.y, colour, placement, view, g_PointDotSize);
        }
    }
}

// The node's grade label goes with its marker, in the base size only (its
// steps are those of every size) and only while grade labels are shown.
void CGDCtrlPoint::DrawLabel(CDC* dc, int size, const CPlacement& placement, COLORREF colour,
                             const CViewTransform& view) const {
    const CGStyle* style = m_pPoint ? m_pPoint->GetStyle() : nullptr;
    if (!g_ShowGradeNotes || !m_pLabel || !style || size != style->GetBaseSizeIndex()) return;
    m_pLabel->Draw(dc, placement, colour, view);
}

void CGDCtrlPoint::DrawMark(CDC* dc, int size, const CPlacement& placement, COLORREF colour,
                            const CViewTransform& view) const {
    if (!HasPos(m_pPoint, size)) return;
    const CPoint p = m_pPoint->GetPos(size);
    if (m_nGrading)
        DrawSquareMarker(dc, p.x, p.y, colour, placement, view, g_PointMarkSize3);
    else
        DrawDotRotated(dc, p.x, p.y, colour, placement, view, g_PointDotSize);
    DrawLabel(dc, size, placement, colour, view);
}

void CGDCtrlPoint::Draw(CDC* dc, int size, const CPlacement& placement, COLORREF colour,
                        const CViewTransform& view) const {
    if (!HasPos(m_pPoint, size)) return;
    const CPoint p = m_pPoint->GetPos(size);
    const CDPoint screen = view.ModelToScreenD(p, placement);
    const float width = g_LineThickness + 1.0f;
    if (m_nGrading) DrawSquareOutline(dc, screen, g_PointMarkSize3 + 4, 0, width, colour);
    else DrawCircle(dc, screen, g_PointDotSize + 2, 0, width, colour, 0);
    DrawLabel(dc, size, placement, colour, view);
}
