// The cut-apart tool on drafting lines, applying the spread: the elements of
// every section are rebuilt as new lines and points that keep the node
// structure and the attributes of the lines they were cut from, carried
// rigidly into the spread position and joined again where they meet; the
// picked elements go. The run's one undo entry covers it all.
#include "tools/spread/SpreadBuilder.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {

// The design points of the elements, each once.
std::vector<CGDPPoint*> PointsOf(const std::vector<CGDPPrimitive*>& elements) {
    std::vector<CGDPPoint*> out;
    std::unordered_set<const CGDPPoint*> seen;
    auto add = [&](CGDPPoint* p) {
        if (p && seen.insert(p).second) out.push_back(p);
    };
    for (CGDPPrimitive* e : elements) {
        if (auto* p = dynamic_cast<CGDPPoint*>(e)) add(p);
        else if (auto* line = dynamic_cast<CGDPLine*>(e))
            for (POSITION pos = line->GetFirstNodePosition(); pos;) {
                CGDCtrlPoint* n = line->GetNextNode(pos);
                add(n->m_pPoint);
                add(n->m_pStartTangent);
                add(n->m_pEndTangent);
            }
    }
    return out;
}

// The rigid motion taking cut `from` onto cut `to`: translation by the first
// points' difference, then the turn about to's first point.
void MoveRigidly(const std::vector<CGDPPrimitive*>& elements, const CPointList& from, const CPointList& to) {
    const int size = CTKSTool::StyleBaseSize();
    const CPoint a = from.GetHead(), b = to.GetHead();
    double cosine = 1.0, sine = 0.0;
    if (!AngleCosSin(from.GetHead(), from.GetTail(), to.GetHead(), to.GetTail(), cosine, sine)) {
        cosine = 1.0;
        sine = 0.0;
    }
    for (CGDPPoint* p : PointsOf(elements)) {
        CPoint q = p->GetPos(size) + CSize(b.x - a.x, b.y - a.y);
        RotatePointInPlace(q, b, sine, cosine);
        p->SetPos(-1, q.x, q.y);
    }
    for (CGDPPrimitive* e : elements) e->MarkChanged(-1);
}

// Nodes within e of a known point stand on it: rebuilt pieces join again.
// The known points are found through a grid of cells e wide, so a run of
// many thousand nodes stays linear; of several near points the earliest known
// one wins.
void MergePoints(const std::vector<CGDPPrimitive*>& elements, double e) {
    const int size = CTKSTool::StyleBaseSize();
    const long long cell = std::max<long long>(1, static_cast<long long>(std::ceil(e)));
    std::vector<CGDPPoint*> known;
    std::unordered_map<long long, std::vector<std::size_t>> grid;
    auto key = [](long long cx, long long cy) { return (cx << 32) ^ (cy & 0xffffffffLL); };
    auto cellOf = [&](CPoint p) {
        return std::pair<long long, long long>{static_cast<long long>(std::floor(double(p.x) / double(cell))),
                                               static_cast<long long>(std::floor(double(p.y) / double(cell)))};
    };
    auto addKnown = [&](CGDPPoint* p) {
        const auto [cx, cy] = cellOf(p->GetPos(size));
        grid[key(cx, cy)].push_back(known.size());
        known.push_back(p);
    };
    auto findKnown = [&](CPoint at) -> CGDPPoint* {
        const auto [cx, cy] = cellOf(at);
        std::size_t best = known.size();
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                auto it = grid.find(key(cx + dx, cy + dy));
                if (it == grid.end()) continue;
                for (std::size_t i : it->second) {
                    double d = 0.0;
                    PointDistanceEx(at, known[i]->GetPos(size), d);
                    if (d < e && i < best) best = i;
                }
            }
        return best < known.size() ? known[best] : nullptr;
    };
    for (CGDPPrimitive* el : elements)
        if (auto* p = dynamic_cast<CGDPPoint*>(el)) addKnown(p);
    for (CGDPPrimitive* el : elements) {
        auto* line = dynamic_cast<CGDPLine*>(el);
        if (!line) continue;
        bool changed = false;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) {
            CGDCtrlPoint* node = line->GetNextNode(pos);
            if (!node->m_pPoint) continue;
            CGDPPoint* match = findKnown(node->m_pPoint->GetPos(size));
            if (match == node->m_pPoint) continue;
            if (match) {
                node->m_pPoint = match;
                changed = true;
            } else {
                addKnown(node->m_pPoint);
            }
        }
        if (changed) line->MarkChanged(-1);
    }
}

}  // namespace

void CTCutApart_D::Finish() {
    CGStyle* style = GetStyle();
    const std::size_t n = spreadSections.size();
    if (!style || n < 2 || sections.size() != n || spreadAmount == 0) {
        EndRun();
        return;
    }
    const int u = Units();
    CSpreadBuilder builder(style, u);
    std::vector<CGDPPrimitive*> created;
    std::vector<CGDPLine*> connections;
    const CGDPLine* attributes =
        !fixedLines.empty() ? fixedLines.front() : (!stretchLines.empty() ? stretchLines.front() : nullptr);
    if (connectMode == 1) {
        for (const CPointList* guide : {&fixedGuidePoints, &stretchGuidePoints})
            if (CGDPLine* line = builder.GuideLine(*guide, attributes)) connections.push_back(line);
    } else if (connectMode == 2) {
        for (std::size_t i = 1; i < n; ++i) {
            const CLineRef& start = spreadSections[i].startCut;
            const CLineRef& end = spreadSections[i - 1].endCut;
            if (!HasTwoPoints(start) || !HasTwoPoints(end)) continue;
            CPointList gap;
            gap.AddTail(start.m_Polyline.GetTail());
            gap.AddTail(end.m_Polyline.GetTail());
            if (CGDPLine* line = builder.StraightLine(gap)) created.push_back(line);
        }
    }
    if (spreadAmount < 0)
        for (std::size_t i = 0; i < n; ++i) TrimToSpread(u, sections[i], spreadSections[i]);
    for (std::size_t i = 0; i < n; ++i) {
        const CCutApartSection& s = sections[i];
        std::vector<CGDPPrimitive*> made;
        auto keep = [&](CGDPLine* line) {
            if (line) made.push_back(line);
        };
        if (connectMode != 1) {
            if (HasTwoPoints(s.fixedPart)) keep(builder.FollowLine(s.fixedPart.m_Polyline, fixedLines));
            if (HasTwoPoints(s.stretchPart)) keep(builder.FollowLine(s.stretchPart.m_Polyline, stretchLines));
        }
        for (const CLineRef* cut : {&s.startCut, &s.endCut}) {
            if (!HasTwoPoints(*cut)) continue;
            if (cut->m_pLine) keep(builder.CopyLine(cut->m_pLine));
            else if (connectMode != 1) keep(builder.StraightLine(cut->m_Polyline));
        }
        for (const CLineRef& part : s.innerParts) {
            if (part.m_Polyline.GetCount() >= 2 && part.m_pLine) {
                keep(builder.FollowLine(part.m_Polyline, {part.m_pLine}));
            } else if (part.m_Polyline.GetCount() == 1) {
                // A re-made design point takes the colour of the operated point nearest to it.
                const CPoint at = part.m_Polyline.GetHead();
                COLORREF colour = g_LineColor;
                double best = -1.0;
                for (CGDPPrimitive* e : operatedElements)
                    if (auto* p = dynamic_cast<CGDPPoint*>(e)) {
                        double d = 0.0;
                        PointDistanceEx(at, p->GetPos(StyleBaseSize()), d);
                        if (best < 0.0 || d < best) {
                            best = d;
                            colour = p->GetColor();
                        }
                    }
                made.push_back(builder.NewPoint(at, colour, 1));
            }
        }
        if (i > 0) {
            const CPointList* spread = nullptr;
            if (const CPointList* cut = ReferenceCut(s, spreadSections[i], &spread)) MoveRigidly(made, *cut, *spread);
        }
        created.insert(created.end(), made.begin(), made.end());
    }
    MergePoints(created, 0.1 * u);
    builder.DropUnusedPoints(created, connections);
    // The picked elements go; points other elements still use stay.
    CGDPPrimitiveList old;
    auto drop = [&](CGDPPrimitive* e) {
        if (!e || old.Find(e)) return;
        e->SetVisible(0);
        old.AddTail(e);
    };
    for (CGDPPrimitive* e : operatedElements) drop(e);
    for (CGDPLine* e : fixedLines) drop(e);
    for (CGDPLine* e : stretchLines) drop(e);
    for (CGDPLine* e : cutLines) drop(e);
    style->DeleteCtrlPoints(&old);
    undoPushed = 0;
    CTKSTool::Finish();
    Reset();
    Redraw();
}
