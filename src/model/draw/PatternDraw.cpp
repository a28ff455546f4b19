// Drawing and plotting one size of a piece with the piece's placement, in the
// order a cutter needs.
#include "geometry/ViewTransform.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "model/draw/PlotJob.h"

void CGPattern::DrawSizeElements(CDC* dc, int size, const CViewTransform& view) {
    if (!ValidSize(size)) return;
    const CPlacement placement = GetPlacement();
    for (CGPPrimitive* p : SizeList(size)) p->Draw(dc, placement, size, view);
}

// On a cutter's cutting pass the knife takes the inner features first, then
// the inner contours, and the outer contour last, so that the piece stays
// held by the uncut cloth around it until the end.
void CGPattern::PlotSizeElements(CPlotJob* job, int size, const CViewTransform& view) {
    if (!ValidSize(size)) return;
    const CPlacement placement = GetPlacement();
    const bool cutting = g_PlotPass == 1;
    constexpr int kAlways = PK_DRILL_HOLE | PK_NOTCH | PK_PLEAT | PK_ASSISTANT_CURVE | PK_SEAM_LINE_NOTCH |
                            PK_SEAM_LINE_PLEAT;
    for (CGPPrimitive* p : SizeList(size)) {
        const int kind = p->GetKind();
        bool plot = !cutting;
        if (kind & kAlways) plot = true;
        else if (kind & (PK_DART | PK_SEAM_LINE_DART)) plot = p->GetSubKind() == 1 || p->GetSubKind() == 4 || !cutting;
        if (plot) p->Plot(job, placement, size, view);
    }
    if (!cutting) return;
    for (const int kinds : {PK_INNER_BORDER | PK_INNER_SEAM_LINE | PK_LASER_TEMPLATE, PK_BORDER | PK_SEAM_LINE})
        for (CGPPrimitive* p : SizeList(size))
            if (p->GetKind() & kinds) p->Plot(job, placement, size, view);
}
