// Work-area conversions, design-point copies, point-list lookups, shrinkage,
// grain-line regeneration and dart re-centring of the piece services.
#include "model/edit/PatternGeometry.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewTransform.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/CurrentUnits.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {
// The work area at one unit a pixel from the style's view origin: the frame
// a placement's offset is measured in.
CViewTransform WorkFrame(const CGPattern* pattern) {
    return CViewTransform(1.0, pattern->GetStyle() ? pattern->GetStyle()->GetViewOrigin() : CPoint());
}
}  // namespace

CPoint PatternToWorkPoint(const CGPattern* pattern, int x, int y) {
    if (!pattern) return CPoint(x, y);
    return WorkFrame(pattern).ScreenToModel(pattern->GetPlacement().Apply(CPoint(x, y)));
}

CPoint WorkToPatternPoint(const CGPattern* pattern, int x, int y) {
    if (!pattern) return CPoint(x, y);
    return pattern->GetPlacement().Invert(WorkFrame(pattern).ModelToScreen(CPoint(x, y)));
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

CPoint ShrinkPointAlongGrain(CPoint p, CPoint g1, CPoint g2, double oldY, double oldX, double newY, double newX) {
    if (g1 == g2) return p;
    CPoint m;
    Midpoint(g1.x, g1.y, g2.x, g2.y, m);
    // Along the grain: back to the unshrunk length, then shrunk anew.
    auto along = [&](CPoint q, double factor) {
        CPoint foot;
        FootOnLinePts(g1, g2, q, foot);
        double d = 0.0;
        PointDistanceEx(m, foot, d);
        const CPoint moved = PointTowards(m, foot, d * factor);
        return std::pair{AddClamped(q, moved.x - foot.x, moved.y - foot.y), moved};
    };
    auto across = [](CPoint q, CPoint foot, double factor) {
        double d = 0.0;
        PointDistanceEx(foot, q, d);
        return PointTowards(foot, q, d * factor);
    };
    auto [p1, f1] = along(p, 1.0 - oldX);
    const CPoint p2 = across(p1, f1, 1.0 - oldY);
    auto [p3, f3] = along(p2, 1.0 / (1.0 - newX));
    return across(p3, f3, 1.0 / (1.0 - newY));
}

namespace {

// The two end points of the piece's grain line in the size (the first two
// design points it names); fewer when it has none.
std::vector<CGDPPoint*> GrainEnds(const CGPattern* pattern, int size) {
    std::vector<CGDPPoint*> ends;
    CGPPrimitive* grain = nullptr;
    if (!pattern->FindInSize(size, PK_GRAIN_LINE, &grain) || !grain) return ends;
    CGDPPrimitiveList elements;
    grain->GetElements(&elements);
    for (CGDPPrimitive* e : elements)
        if (auto* p = dynamic_cast<CGDPPoint*>(e); p && ends.size() < 2) ends.push_back(p);
    return ends;
}

// A shrinkage that leaves no cloth (100 % or more) or is not a number has no
// meaningful inverse: the piece would collapse or fill with garbage.
bool UsableShrinkage(double v) { return std::isfinite(v) && v < 1.0; }

}  // namespace

void ApplyShrinkage(CGPattern* pattern, double newY, double newX) {
    if (!pattern || !pattern->GetStyle()) return;
    const double oldY = pattern->m_dShrinkageY, oldX = pattern->m_dShrinkageX;
    for (double v : {newY, newX, oldY, oldX})
        if (!UsableShrinkage(v)) return;
    const int b = pattern->GetStyle()->GetBaseSizeIndex();
    std::vector<CGDPPoint*> endPoints = GrainEnds(pattern, b);
    if (endPoints.size() < 2) return;
    CGDPPoint *r1 = nullptr, *r2 = nullptr;
    pattern->GetGrainlineRefPoints(&r1, &r2);
    std::vector<CGDPPoint*> free;
    for (POSITION pos = pattern->GetFirstCtrlPointPosition(); pos;) {
        auto* p = dynamic_cast<CGDPPoint*>(pattern->GetNextCtrlPoint(pos));
        if (p && p != endPoints[0] && p != endPoints[1]) free.push_back(p);
    }
    if (free.empty()) return;
    const int n = pattern->GetStyle()->GetSizeCount();
    for (int j = 0; j < n; ++j) {
        const CPoint g1 = endPoints[0]->GetPos(j), g2 = endPoints[1]->GetPos(j);
        if (g1 == g2) continue;
        CPointList box;
        for (CGDPPoint* p : free)
            if (p != r1 && p != r2) box.AddTail(p->GetPos(j));
        const CPoint centre = box.IsEmpty() ? g1 : PointListBoxCentre(box);
        CPoint m;
        Midpoint(g1.x, g1.y, g2.x, g2.y, m);
        const CPoint d(centre.x - m.x, centre.y - m.y);
        const CPoint s1(g1.x + d.x, g1.y + d.y), s2(g2.x + d.x, g2.y + d.y);
        for (CGDPPoint* p : free) {
            const CPoint q = ShrinkPointAlongGrain(p->GetPos(j), s1, s2, oldY, oldX, newY, newX);
            p->SetPos(j, q.x, q.y);
            p->MarkChanged(j);
        }
    }
    pattern->m_dShrinkageY = newY;
    pattern->m_dShrinkageX = newX;
}

int IsInEverySize(const CGPattern* pattern, const CGPPrimitive* primitive) {
    if (!pattern || !primitive || !pattern->GetStyle()) return 0;
    for (int s = 0; s < pattern->GetStyle()->GetSizeCount(); ++s)
        if (!pattern->IsInSize(s, primitive)) return 0;
    return 1;
}

int CountKindInSize(const CGPattern* pattern, int size, int kind) {
    if (!pattern || !pattern->GetStyle() || size < 0 || size >= pattern->GetStyle()->GetSizeCount()) return 0;
    int n = 0;
    for (POSITION pos = pattern->GetFirstInSize(size); pos;) n += pattern->GetNextInSize(size, pos)->GetKind() == kind;
    return n;
}

CGPattern* FirstRealPattern(const CGStyle* style) {
    if (!style) return nullptr;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* p = style->GetNextPattern(pos);
        if (!p->IsShadow()) return p;
    }
    return nullptr;
}

namespace {

CGPattern* StepRealPattern(const CGPattern* pattern, int wrap, bool forward) {
    if (!pattern || !pattern->GetStyle()) return nullptr;
    const CGStyle* style = pattern->GetStyle();
    POSITION pos = style->FindPattern(pattern);
    if (!pos) return nullptr;
    const int count = style->GetPatternListCount();
    auto step = [&](POSITION& p) { forward ? style->GetNextPattern(p) : style->GetPrevPattern(p); };
    step(pos);
    for (int seen = 0; seen < count; ++seen) {
        if (!pos) {
            if (!wrap) return nullptr;
            pos = forward ? style->GetFirstPatternPosition() : style->GetLastPatternPosition();
        }
        POSITION at = pos;
        CGPattern* p = forward ? style->GetNextPattern(at) : style->GetPrevPattern(at);
        if (!p->IsShadow()) return p;
        step(pos);
    }
    return nullptr;
}

}  // namespace

CGPattern* NextRealPattern(const CGPattern* pattern, int wrap) { return StepRealPattern(pattern, wrap, true); }
CGPattern* PrevRealPattern(const CGPattern* pattern, int wrap) { return StepRealPattern(pattern, wrap, false); }

// ---- grain line, darts and point copies ------------------------------------------------

namespace {

// Regenerated grain lines take this share of the piece's extent along them.
constexpr double kGrainFraction = 0.618;

struct CGrainDefault {
    int arrowType;
    // Start and end as corners of the work-area box: 0 min, 1 middle, 2 max.
    int sx, sy, ex, ey;
};

// The default directions of the grain-line settings page, in order.
constexpr CGrainDefault kGrainDefaults[] = {
    {2, 0, 1, 2, 1},  // two-way, horizontal
    {2, 1, 2, 1, 0},  // two-way, vertical
    {1, 1, 2, 1, 0},  // one-way, up
    {1, 1, 0, 1, 2},  // one-way, down
    {1, 2, 1, 0, 1},  // one-way, left
    {1, 0, 1, 2, 1},  // one-way, right
};

// A new grain line across the piece's border box in the work area, in the
// direction of the settings; false for a direction the settings do not know.
bool CreateDefaultGrainline(CGPattern* pattern, CGPCurve* border, int base) {
    if (g_GrainLineDirection < 0 || g_GrainLineDirection >= static_cast<int>(std::size(kGrainDefaults))) return false;
    CPointList poly;
    border->GetPolyline(base, &poly);
    if (poly.IsEmpty()) return false;
    const CPoint first = PatternToWorkPoint(pattern, poly.GetHead().x, poly.GetHead().y);
    int lo[2] = {first.x, first.y}, hi[2] = {first.x, first.y};
    for (const CPoint& p : poly) {
        const CPoint w = PatternToWorkPoint(pattern, p.x, p.y);
        lo[0] = std::min(lo[0], w.x), hi[0] = std::max(hi[0], w.x);
        lo[1] = std::min(lo[1], w.y), hi[1] = std::max(hi[1], w.y);
    }
    auto coord = [&](int axis, int which) {
        if (which == 0) return lo[axis];
        if (which == 2) return hi[axis];
        return RoundClamp((static_cast<double>(lo[axis]) + hi[axis]) / 2.0);
    };
    const CGrainDefault& d = kGrainDefaults[g_GrainLineDirection];
    const CPoint s = WorkToPatternPoint(pattern, coord(0, d.sx), coord(1, d.sy));
    const CPoint e = WorkToPatternPoint(pattern, coord(0, d.ex), coord(1, d.ey));
    pattern->CreateGrainline(GetLineAngle(s, e), kGrainFraction);
    pattern->m_nGrainDirection = d.arrowType;
    return true;
}

}  // namespace

void RegenerateGrainline(CGPattern* pattern) {
    if (!pattern || !pattern->GetStyle()) return;
    const int base = pattern->GetStyle()->GetBaseSizeIndex();
    CGPPrimitive* found = nullptr;
    if (!pattern->FindInSize(base, PK_BORDER, &found)) return;
    auto* border = dynamic_cast<CGPCurve*>(found);
    if (!border) return;
    const std::vector<CGDPPoint*> ends = GrainEnds(pattern, base);
    if (ends.size() == 2) {
        // The present grain line gives the direction.
        pattern->CreateGrainline(GetLineAngle(ends[0]->GetPos(base), ends[1]->GetPos(base)), kGrainFraction);
    } else {
        CreateDefaultGrainline(pattern, border, base);
    }
    pattern->MarkChanged(-1);
    // A regenerated grain line stands where the base size has it in every size.
    const std::vector<CGDPPoint*> made = GrainEnds(pattern, base);
    if (made.size() < 2) return;
    for (CGDPPoint* p : made) {
        const CPoint at = p->GetPos(base);
        p->SetPos(-1, at.x, at.y);
    }
    CGPPrimitive* grain = nullptr;
    pattern->FindInSize(base, PK_GRAIN_LINE, &grain);
    grain->SetModified(-1);
}

void RecentreDartPoint(int size, CGPPrimitive* dart) {
    if (!dart || dart->GetKind() != PK_DART || size < 0) return;
    // The design elements in the order of the dart's parameters.
    CGDPPrimitiveList list;
    dart->GetElements(&list);
    std::vector<CGDPPoint*> e;
    for (CGDPPrimitive* p : list) e.push_back(dynamic_cast<CGDPPoint*>(p));
    auto have = [&](std::size_t n) {
        if (e.size() < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (!e[i] || size >= e[i]->GetPosCount()) return false;
        return true;
    };
    auto centre = [&](std::size_t target) {
        if (!have(target + 1)) return false;
        CPoint m;
        Midpoint(e[0]->GetPos(size).x, e[0]->GetPos(size).y, e[1]->GetPos(size).x, e[1]->GetPos(size).y, m);
        e[target]->SetPos(size, m.x, m.y);
        return true;
    };
    bool moved = false;
    switch (dart->GetSubKind()) {
    case 1:  // V dart: the apex
    case 2:  // inner V dart
        moved = centre(2);
        break;
    case 4:  // tapered dart: the tip
    case 8:  // diamond dart
        moved = centre(3);
        break;
    case 16:  // inner tapered dart: the second tip onto the first
        if ((moved = have(2))) e[1]->SetPos(size, e[0]->GetPos(size).x, e[0]->GetPos(size).y);
        break;
    default: break;
    }
    if (moved) dart->SetModified(size);
}

CGDPPoint* CopyPointToPiece(CGPattern* target, const CGPattern* source, const CGDPPoint* point) {
    if (!target || !point) return nullptr;
    // Both transforms in doubles, rounded once at the end.
    struct CPlacedFrame {
        CPlacement placement;
        CPoint view;
    };
    auto frameOf = [](const CGPattern* piece) {
        CPlacedFrame f;
        if (!piece) return f;
        f.placement = piece->GetPlacement();
        if (piece->GetStyle()) f.view = piece->GetStyle()->GetViewOrigin();
        return f;
    };
    const CPlacedFrame from = frameOf(source), to = frameOf(target);
    const CPlacement& turn = from.placement;
    auto* copy = new CGDPPoint(target, 0, 1);
    const int n = std::min(copy->GetPosCount(), point->GetPosCount());
    for (int s = 0; s < n; ++s) {
        const CPoint p = point->GetPos(s);
        double wx = p.x, wy = p.y;
        if (source) {
            double rx = 0.0, ry = 0.0;
            RotatePointD(p.x, p.y, turn.Centre().x, turn.Centre().y, turn.Sine(), turn.Cosine(), rx, ry);
            wx = from.view.x + rx - turn.Offset().x;
            wy = from.view.y + ry - turn.Offset().y;
        }
        const CPoint q = to.placement.InvertD(wx - to.view.x, wy - to.view.y);
        copy->SetPos(s, q.x, q.y);
    }
    return copy;
}

// ---- defaults from the settings ----------------------------------------------------------

namespace {

// A setting length in the model units of the item's style; an item outside a
// style takes the current style's.
int SettingInItemUnits(const CGPPrimitive* item, int value) {
    const CGStyle* style = item->GetPattern() ? item->GetPattern()->GetStyle() : nullptr;
    return style ? SettingToUnits(value, style->GetUnitsPerMM()) : SettingToUnits(value);
}

}  // namespace

void ApplyNotchDefaults(CGNotchBase* notch) {
    if (!notch) return;
    CNotchAttributes a;
    a.type = g_NotchType;
    a.depth = SettingInItemUnits(notch, g_NotchDepth);
    a.width = SettingInItemUnits(notch, g_NotchWidth);
    a.angle = g_NotchAngle;
    a.output = g_NotchCommand;
    // No plaid matching by default.
    a.matchNumber = a.matchX = a.matchY = 0;
    notch->SetNotchAttributes(a);
}

void ApplyDrillDefaults(CGDrillHole* hole) {
    if (!hole) return;
    // The settings decide what is done with the hole and its size; the plaid
    // matching the hole already carries is its own and stays.
    CGDrillAttr a = hole->GetAttributes();
    a.m_nOperation = g_DrillCommand;
    a.m_nRadius = SettingInItemUnits(hole, g_DrillRadius);
    hole->SetAttributes(a);
}
