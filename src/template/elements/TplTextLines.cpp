// The drawing and plotting of a template text's lines.
#include "template/elements/TplTextLines.h"

#include "template/TplSettings.h"

#include "geometry/Palette.h"
#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

void CTplTextLines::Draw(CDC* dc, const CViewTransform& view, int colour) const {
    if (!dc) return;
    // A negative colour must not reach the palette lookup; the null pointer passed below then
    // stands for it.
    const COLORREF c = colour >= 0 ? GetPaletteColor(static_cast<WORD>(colour)) : 0;
    // The least height counts only while textTrueSize is 0: a textMinHeight of 250 passes 2.5,
    // otherwise 0.0 is passed.
    DrawLines(dc, view, colour >= 0 ? &c : nullptr, transparent,
              g_TplSettings.textTrueSize == 0 ? g_TplSettings.textMinHeight / 100.0 : 0.0);
}
