// Drawing and plotting one size of a piece with the piece's placement, in the
// order a cutter needs.
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "model/draw/PlotJob.h"

#include <cmath>

void CGPattern::DrawSizeElements(CDC* dc, int size, double scale, int originX, int originY) {
    if (!ValidSize(size)) return;
    const double sine = std::sin(m_dAngle), cosine = std::cos(m_dAngle);
    for (CGPPrimitive* p : SizeList(size)) p->Draw(dc, m_ptCentre, sine, cosine, size, scale, CPoint(originX, originY));
}

// On a cutter's cutting pass the knife takes the inner features first, then
// the inner contours, and the outer contour last, so that the piece stays
// held by the uncut cloth around it until the end.
void CGPattern::PlotSizeElements(CPlotJob* job, int size, double scale, int originX, int originY) {
    if (!ValidSize(size)) return;
    RefreshSeamSides();
    const double sine = std::sin(m_dAngle), cosine = std::cos(m_dAngle);
    const CPoint origin(originX, originY);
    const bool cutting = g_PlotPass == 1;
    constexpr int kAlways = PK_DRILL_HOLE | PK_NOTCH | PK_PLEAT | PK_ASSISTANT_CURVE | PK_SEAM_LINE_NOTCH |
                            PK_SEAM_LINE_PLEAT;
    for (CGPPrimitive* p : SizeList(size)) {
        const int kind = p->GetKind();
        bool plot = !cutting;
        if (kind & kAlways) plot = true;
        else if (kind & (PK_DART | PK_SEAM_LINE_DART)) plot = p->GetSubKind() == 1 || p->GetSubKind() == 4 || !cutting;
        if (plot) p->Plot(job, m_ptCentre, sine, cosine, size, scale, origin);
    }
    if (!cutting) return;
    for (const int kinds : {PK_INNER_BORDER | PK_INNER_SEAM_LINE | PK_LASER_TEMPLATE, PK_BORDER | PK_SEAM_LINE})
        for (CGPPrimitive* p : SizeList(size))
            if (p->GetKind() & kinds) p->Plot(job, m_ptCentre, sine, cosine, size, scale, origin);
}
