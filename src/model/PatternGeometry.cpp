// Work-area conversions, design-point copies and point-list lookups of the
// piece services.
#include "model/PatternGeometry.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewDraw.h"
#include "model/GDPPoint.h"
#include "model/GPattern.h"
#include "model/GStyle.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Turns and shifts the point by the piece's placement, then takes the view origin out again. The
// scale is 1.0 in both steps, not the one fetched, so the result stays in model units. Without a
// piece the point comes back unchanged.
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
    // Undoes PatternToWorkPoint step by step in reverse order, with the sine negated to turn back.
    // Points hold whole numbers, so a round trip may differ slightly by rounding.
    const CPoint d = ModelToScreenPt(x, y, 1.0, view.x, view.y);
    CPoint out;
    ScreenToModelRotatedPt(d.x, d.y, 1.0, offset.x, offset.y, centre.x, centre.y, -sine, cosine, out);
    return out;
}

// With a piece the copy is added to that piece; without one it is added to the point's style and
// takes just the base size position. Null comes back when there is no point, or neither piece nor
// style.
CGDPPoint* CloneDesignPoint(CGPattern* pattern, const CGDPPoint* point) {
    if (!point) return nullptr;
    if (pattern) {
        auto* copy = new CGDPPoint(pattern, point->GetColor(), point->IsVisible());
        pattern->AddCtrlPoint(copy);
        // The two may hold different numbers of sizes: with 5 in the copy and 3 in the source,
        // sizes 0 to 2 are copied.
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

// Gives the zero-based place of the first exact match, so a repeated point reports its earliest
// index; -1 when absent.
int PointListIndexOf(int x, int y, const CPointList& list) {
    int i = 0;
    for (POSITION pos = list.GetHeadPosition(); pos; ++i) {
        const CPoint p = list.GetNext(pos);
        if (p.x == x && p.y == y) return i;
    }
    return -1;
}

// X shrinks along the grain and Y across it, though Y comes first in the parameters. With the
// grain's midpoint at (0,0), a horizontal grain, no old shrinkage, newX 0.2 and newY 0.5, the
// point (100,40) goes to (125,80). Values must be below 1, as 1 - new is a divisor.
CPoint ShrinkPointAlongGrain(CPoint p, CPoint g1, CPoint g2, double oldY, double oldX, double newY, double newX) {
    if (g1 == g2) return p;
    CPoint m;
    Midpoint(g1.x, g1.y, g2.x, g2.y, m);
    // Along the grain: back to the unshrunk length, then shrunk anew.
    auto along = [&](CPoint q, double factor) {
        CPoint foot, moved;
        FootOnLinePts(g1, g2, q, foot);
        double d = 0.0;
        PointDistanceEx(m, foot, d);
        // The moved foot is returned with the point, so the step across the grain can measure from
        // it without projecting again.
        PointTowardAtDistance(m, foot, d * factor, moved);
        return std::pair{AddClamped(q, moved.x - foot.x, moved.y - foot.y), moved};
    };
    auto across = [](CPoint q, CPoint foot, double factor) {
        double d = 0.0;
        PointDistanceEx(foot, q, d);
        CPoint out;
        PointTowardAtDistance(foot, q, d * factor, out);
        return out;
    };
    auto [p1, f1] = along(p, 1.0 - oldX);
    const CPoint p2 = across(p1, f1, 1.0 - oldY);
    auto [p3, f3] = along(p2, 1.0 / (1.0 - newX));
    return across(p3, f3, 1.0 / (1.0 - newY));
}

namespace {

// A shrinkage that leaves no cloth (100 % or more) or is not a number has no
// meaningful inverse: the piece would collapse or fill with garbage.
bool UsableShrinkage(double v) { return std::isfinite(v) && v < 1.0; }

}  // namespace

void ApplyShrinkage(CGPattern* pattern, double newY, double newX) {
    if (!pattern || !pattern->GetStyle()) return;
    const double oldY = pattern->m_dShrinkageY, oldX = pattern->m_dShrinkageX;
    // All four values are checked before any point moves, the stored ones included, because they
    // enter the factors too. A negative value passes.
    for (double v : {newY, newX, oldY, oldX})
        if (!UsableShrinkage(v)) return;
    const int b = pattern->GetStyle()->GetBaseSizeIndex();
    CGPPrimitive* grain = nullptr;
    if (!pattern->FindInSize(b, PK_GRAIN_LINE, &grain) || !grain) return;
    CGDPPrimitiveList ends;
    grain->GetElements(&ends);
    std::vector<CGDPPoint*> endPoints;
    for (CGDPPrimitive* e : ends)
        if (auto* p = dynamic_cast<CGDPPoint*>(e); p && endPoints.size() < 2) endPoints.push_back(p);
    if (endPoints.size() < 2) return;
    CGDPPoint *r1 = nullptr, *r2 = nullptr;
    pattern->GetGrainlineRefPoints(&r1, &r2);
    // The grain's two end points are left out, so they stay where they are while the other design
    // points move.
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
        // The grain reference points are moved with the rest but do not count for the centre; if
        // nothing else is free, the centre is the first grain end.
        for (CGDPPoint* p : free)
            if (p != r1 && p != r2) box.AddTail(p->GetPos(j));
        CPoint centre = g1;
        if (!box.IsEmpty()) {
            const CRect rc = PointListExtent(box);
            // The sum is formed in double because two large int coordinates could overflow before
            // the halving.
            centre = CPoint(RoundClamp((rc.left + static_cast<double>(rc.right)) / 2),
                            RoundClamp((rc.top + static_cast<double>(rc.bottom)) / 2));
        }
        CPoint m;
        Midpoint(g1.x, g1.y, g2.x, g2.y, m);
        const CPoint d(centre.x - m.x, centre.y - m.y);
        // The axis is shifted so that its midpoint lies on the centre of the points. They then
        // spread evenly about that centre, and the piece does not drift away from a grain line
        // drawn off to one side.
        const CPoint s1(g1.x + d.x, g1.y + d.y), s2(g2.x + d.x, g2.y + d.y);
        for (CGDPPoint* p : free) {
            const CPoint q = ShrinkPointAlongGrain(p->GetPos(j), s1, s2, oldY, oldX, newY, newX);
            p->SetPos(j, q.x, q.y);
            p->MarkChanged(j);
        }
    }
    // Stored last, as these are the old values the next call undoes. Going from 0 to 0.2 and then
    // to 0.1 takes a length of 100 to 125, then by 0.8 and 1/0.9 to about 111.
    pattern->m_dShrinkageY = newY;
    pattern->m_dShrinkageX = newX;
}

int IsInEverySize(const CGPattern* pattern, const CGPPrimitive* primitive) {
    if (!pattern || !primitive || !pattern->GetStyle()) return 0;
    // One size without the primitive is enough for 0; a style with no sizes gives 1.
    for (int s = 0; s < pattern->GetStyle()->GetSizeCount(); ++s)
        if (!pattern->IsInSize(s, primitive)) return 0;
    return 1;
}

int CountKindInSize(const CGPattern* pattern, int size, int kind) {
    if (!pattern || !pattern->GetStyle() || size < 0 || size >= pattern->GetStyle()->GetSizeCount()) return 0;
    int n = 0;
    // The kind must match exactly, so a mask of several kinds does not count each of them.
    // GetNextInSize also advances the position.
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

// Looks at no more than as many pieces as the list holds, which ends a wrapping search when all
// are shadows. With wrap, the starting piece is the last candidate: from P in the list P and two
// shadows, the search passes both shadows and returns P itself.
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
        // The getter advances its argument, so it works on a copy and pos moves only in the step
        // below.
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
