// Work-area conversions, design-point copies and point-list lookups of the
// piece services.
#include "model/PatternGeometry.h"

#include "geometry/ViewDraw.h"
#include "model/GDPPoint.h"
#include "model/GPattern.h"
#include "model/GStyle.h"

#include <algorithm>

CPoint PatternToWorkPoint(const CGPattern* pattern, int x, int y) {
    if (!pattern) return CPoint(x, y);
    int shown = 0;
    CPoint offset, centre;
    double scale = 1.0, sine = 0.0, cosine = 1.0;
    pattern->GetPlacementTransform(&shown, &offset, &centre, &scale, &sine, &cosine);
    const CPoint view = pattern->GetStyle() ? pattern->GetStyle()->GetViewOrigin() : CPoint();
    CPoint turned;
    ModelToScreenRotatedPt(x, y, 1.0, offset.x, offset.y, centre.x, centre.y, sine, cosine, turned);
    return ScreenToModelPt(turned, 1.0, view.x, view.y);
}

CPoint WorkToPatternPoint(const CGPattern* pattern, int x, int y) {
    if (!pattern) return CPoint(x, y);
    int shown = 0;
    CPoint offset, centre;
    double scale = 1.0, sine = 0.0, cosine = 1.0;
    pattern->GetPlacementTransform(&shown, &offset, &centre, &scale, &sine, &cosine);
    const CPoint view = pattern->GetStyle() ? pattern->GetStyle()->GetViewOrigin() : CPoint();
    const CPoint d = ModelToScreenPt(x, y, 1.0, view.x, view.y);
    CPoint out;
    ScreenToModelRotatedPt(d.x, d.y, 1.0, offset.x, offset.y, centre.x, centre.y, -sine, cosine, out);
    return out;
}

CGDPPoint* CloneDesignPoint(CGPattern* pattern, const CGDPPoint* point) {
    if (!point) return nullptr;
    if (pattern) {
        auto* copy = new CGDPPoint(pattern, point->GetColor(), point->IsVisible());
        pattern->AddCtrlPoint(copy);
        const int n = std::min(copy->GetPosCount(), point->GetPosCount());
        for (int s = 0; s < n; ++s) copy->SetPos(s, point->GetPos(s).x, point->GetPos(s).y);
        return copy;
    }
    CGStyle* style = point->GetStyle();
    if (!style) return nullptr;
    auto* copy = new CGDPPoint(style, point->GetColor(), point->IsVisible());
    style->AddCtrlPoint(copy);
    const int b = style->GetBaseSizeIndex();
    if (b >= 0 && b < point->GetPosCount()) copy->SetPos(-1, point->GetPos(b).x, point->GetPos(b).y);
    return copy;
}

int PointListIndexOf(int x, int y, const CPointList& list) {
    int i = 0;
    for (POSITION pos = list.GetHeadPosition(); pos; ++i) {
        const CPoint p = list.GetNext(pos);
        if (p.x == x && p.y == y) return i;
    }
    return -1;
}
