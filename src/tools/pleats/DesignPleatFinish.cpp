// The designed-pleat tool's writing of the spread into the drafting (see
// DesignPleat.h): every new element is built from the base size's geometry
// and stands at one position in every size.
#include "tools/pleats/DesignPleat.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "geometry/Splines.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "tools/spread/SpreadBuilder.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <unordered_map>

namespace {

using designpleat::EndPoint;

// A null point or a size outside the point's position count gives (0, 0), so callers compute on
// with the origin instead of reading out of range. The origin as a result can therefore also mean
// that there was no point.
CPoint PosIn(const CGDPPoint* p, int size) {
    return p && size >= 0 && size < p->GetPosCount() ? p->GetPos(size) : CPoint(0, 0);
}

// Every distinct point of the nodes (node point and both handles), once each.
std::vector<CGDPPoint*> DistinctPoints(const CGDCtrlPointList& nodes) {
    // A point can serve two nodes, or be both a node point and a handle. MoveRigidly reads each
    // position and writes the moved one back, so a point listed twice would be moved twice: a
    // shift of 50 would become 100.
    std::vector<CGDPPoint*> points;
    for (const CGDCtrlPoint* n : nodes)
        for (CGDPPoint* p : {n->m_pPoint, n->m_pStartTangent, n->m_pEndTangent})
            if (p && std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
    return points;
}

// The points moved by A' - A and turned about A' by the angle from A->B to
// A'->B', from their base-size positions; the result in every size.
void MoveRigidly(const std::vector<CGDPPoint*>& points, CPoint a, CPoint b, CPoint a2, CPoint b2, int size) {
    double cosA = 1.0, sinA = 0.0;
    // Without a direction on either side there is no angle to take, so the motion falls back to
    // the plain shift. Sine and cosine are set again because the failed call may have written to
    // them.
    if (a == b || a2 == b2 || !AngleCosSin(a, b, a2, b2, cosA, sinA)) {
        cosA = 1.0;
        sinA = 0.0;
    }
    for (CGDPPoint* p : points) {
        // The shift comes first so that A lands on A', which then stays put as the centre of the
        // turn. With A (0,0), B (100,0), A' (10,10) and B' (10,60), the point (100,0) goes to
        // (110,10) and then to (10,110): it keeps its distance of 100 from A' although B' is only
        // 50 away.
        CPoint q = PosIn(p, size) + CSize(a2.x - a.x, a2.y - a.y);
        RotatePointInPlace(q, a2, sinA, cosA);
        p->SetPos(-1, q.x, q.y);
    }
}

// Makes the first and last node plain corners and unlinks one handle of each; the handle points
// themselves are not deleted here. In a list of one node, head and tail are the same node, which
// then loses both handles.
void EndsAsCorners(CGDCtrlPointList& nodes) {
    if (nodes.IsEmpty()) return;
    for (CGDCtrlPoint* end : {nodes.GetHead(), nodes.GetTail()}) {
        end->m_nType = NODE_CORNER;
        end->m_nGrading = 1;
    }
    nodes.GetHead()->m_pEndTangent = nullptr;
    nodes.GetTail()->m_pStartTangent = nullptr;
}

void DeleteFromStyle(CGStyle* style, CGDPPrimitive* element) {
    // A line deleted earlier may have taken its own points along.
    if (element && style->FindCtrlPoint(element)) style->DeleteCtrlPoint(element);
}

}  // namespace

CGDPLine* CTDesignPleat::MakeLineFromPolyline(CPointList polyline) {
    CGStyle* style = GetStyle();
    // Duplicates go before the count is tested, so a polyline that holds one point twice counts as
    // one point and gives no line. The parameter is a copy, so the caller's polyline stays as it
    // is.
    RemoveDuplicatePointsOpen(polyline);
    if (!style || polyline.GetCount() < 2) return nullptr;
    const int u = style->GetUnitsPerMM();
    CPointList keys;
    int inner = NODE_CURVE;
    if (polyline.GetCount() == 2) {
        keys = polyline;
    } else {
        // The fitter gets the two ends as its starting keys and leaves its own keys in the same
        // list. When it declines, the list is emptied and filled again below.
        keys.AddTail(polyline.GetHead());
        keys.AddTail(polyline.GetTail());
        if (!FitSplineKeyPointsEx(u, polyline, keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, 0)) {
            // The fitter declined: keys every 20 mm, unless a spline through
            // them strays more than 1 mm from the polyline.
            double length = 0.0;
            PolylineLengthEx(polyline, length);
            // At least two divisions, so there is an inner key even on a short piece. A length of
            // 90 mm gives 4 divisions of 22.5 mm; 30 mm gives 2 of 15 mm, where the plain quotient
            // would give 1 and lose the bend.
            const int n = std::max(2, static_cast<int>(length / (20.0 * u)));
            keys.RemoveAll();
            keys.AddTail(polyline.GetHead());
            for (int k = 1; k < n; ++k) {
                CPoint at = polyline.GetHead();
                PointAtDistanceFromPos(polyline, polyline.GetHeadPosition(), length * k / n, at);
                keys.AddTail(at);
            }
            keys.AddTail(polyline.GetTail());
            RemoveDuplicatePointsOpen(keys);
            CPointList spline;
            SplineThroughPoints(keys, 0, 0.05 * u, spline, 0);
            // The limit works out to 1 mm (10 * 0.1 mm). Beyond it the shape counts more than
            // smoothness: each point of the polyline becomes a key and the inner nodes become
            // corners, so the line runs exactly through them.
            if (spline.GetCount() < 2 || MaxDeviationBetween(spline, polyline) > 10 * 0.1 * u) {
                keys = polyline;
                inner = NODE_CORNER;
            }
        }
    }
    CSpreadBuilder make(style, u);
    CGDCtrlPointList nodes;
    for (CPoint p : keys) nodes.AddTail(make.NewNode(p, inner));
    // This also settles the case of two points: both nodes were made as NODE_CURVE, both are ends,
    // and as corners they give a straight line.
    EndsAsCorners(nodes);
    CGDPLine* line = make.NewLine(nodes, g_LineColor);
    make.DrawingSettings(line);
    return line;
}

CGDPLine* CTDesignPleat::CopyLine(const CGDPLine* line) {
    CGStyle* style = GetStyle();
    if (!line || !style) return nullptr;
    return CSpreadBuilder(style, style->GetUnitsPerMM()).CopyLine(line);
}

void CTDesignPleat::FitNodesBetween(const CGDCtrlPointList& nodes, CPoint p1, CPoint p2, int size) {
    if (nodes.IsEmpty()) return;
    // Both ends are read before the move, which overwrites the positions they come from.
    const CPoint a = PosIn(nodes.GetHead()->m_pPoint, size), b = PosIn(nodes.GetTail()->m_pPoint, size);
    MoveRigidly(DistinctPoints(nodes), a, b, p1, p2, size);
    // The rigid motion does not scale, so the last node need not arrive at P2. For a source 100
    // long between points 103 apart, the inner nodes and the handles keep the moved shape and the
    // last segment takes up the missing 3.
    if (nodes.GetHead()->m_pPoint) nodes.GetHead()->m_pPoint->SetPos(-1, p1.x, p1.y);
    if (nodes.GetTail()->m_pPoint) nodes.GetTail()->m_pPoint->SetPos(-1, p2.x, p2.y);
}

CGDPLine* CTDesignPleat::MakeLineBetween(const CGDPLine* source, CPoint p1, CPoint p2) {
    CGStyle* style = GetStyle();
    if (!style || p1 == p2) return nullptr;
    CSpreadBuilder make(style, style->GetUnitsPerMM());
    CGDPLine* line = nullptr;
    if (source) {
        // The nodes are moved in place, so the work is done on a copy. One cut line can be the
        // source of several pleat lines of a strip, and the later ones need it where it was.
        line = make.CopyLine(source);
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        FitNodesBetween(nodes, p1, p2, style->GetBaseSizeIndex());
    } else {
        line = make.StraightLine(CPointList{p1, p2});
    }
    if (line) line->MarkChanged(-1);
    return line;
}

// Expects the lines in the order and direction ChainLines leaves them in: the nodes are only
// strung together from first to last, with no turning here.
CGDPLine* CTDesignPleat::JoinLines(const std::vector<CGDPLine*>& lines) {
    CGStyle* style = GetStyle();
    if (!style || lines.empty()) return nullptr;
    const int size = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    CSpreadBuilder make(style, u);
    std::unordered_map<const CGDPPoint*, CGDPPoint*> clones;
    // Makes one new point for each old one, however many nodes or handles refer to it, so points
    // shared before are shared after. The joined line must not use the pieces' own points, because
    // Finish deletes the pieces once they are joined.
    auto cloneOf = [&](CGDPPoint* p) -> CGDPPoint* {
        if (!p) return nullptr;
        auto [it, added] = clones.emplace(p, nullptr);
        if (added) it->second = make.CopyPoint(p);
        return it->second;
    };
    CGDCtrlPointList nodes;
    for (const CGDPLine* line : lines) {
        CGDCtrlPointList source, copied;
        line->GetNodes(&source);
        CTKSTool::CopyNodes(source, &copied, 1);
        for (CGDCtrlPoint* n : copied) {
            // Each joint once: the node where the line before ended goes. Within
            // 1 mm, as the merging of near points would give both one point
            // and leave a segment of no length.
            if (!nodes.IsEmpty() && n->m_pPoint && nodes.GetTail()->m_pPoint &&
                PointDistance(PosIn(n->m_pPoint, size), PosIn(nodes.GetTail()->m_pPoint, size)) < u) {
                // The copied node belongs to this loop, so it is either deleted here or handed on
                // to the joined list. The test compares each node with the last one kept: ends 0.4
                // mm apart become one node, while ends 3 mm apart both stay and the gap becomes a
                // segment of the line.
                delete n;
                continue;
            }
            n->m_pPoint = cloneOf(n->m_pPoint);
            n->m_pStartTangent = cloneOf(n->m_pStartTangent);
            n->m_pEndTangent = cloneOf(n->m_pEndTangent);
            nodes.AddTail(n);
        }
    }
    const CGDPLine* first = lines.front();
    // Colour, closed state, visibility and the other attributes come from the first line alone;
    // those of the later pieces are lost in the join.
    CGDPLine* joined = make.NewLine(nodes, first->GetColor(), first->IsClosed());
    joined->SetVisible(first->IsVisible());
    make.TakeAttributes(joined, first);
    return joined;
}

CGDPLine* CTDesignPleat::MakeEdgeLine(const std::vector<CLineRef>& foldLines, CPointList polyline) {
    CGStyle* style = GetStyle();
    RemoveDuplicatePointsOpen(polyline);
    if (!style || polyline.GetCount() < 2) return nullptr;
    CSpreadBuilder make(style, style->GetUnitsPerMM());
    if (polyline.GetCount() == 2) return make.StraightLine(polyline);
    std::vector<CGDPLine*> sources;
    for (const CLineRef& ref : foldLines)
        if (ref.m_pLine) sources.push_back(ref.m_pLine);
    // The piece keeps the node kinds of the fold line segments it runs along;
    // a cut curve is refitted closely, and where no fit is found its points
    // stand as corners, so the edge keeps the piece's exact shape; a piece of
    // an arc with only its two ends stays straight. Keys within 1 mm of each
    // other would share one point once the lines' close points are merged,
    // so only one of them is taken.
    make.SetCurveRefit({0.1, 0.05, true, 1.0}, NODE_CORNER);
    CGDPLine* line = make.FollowLine(polyline, sources);
    // When the fold lines cannot be followed, the edge is built from its polyline alone, without
    // their node kinds, so a strip does not lose an edge over it.
    if (!line) return MakeLineFromPolyline(polyline);
    make.DrawingSettings(line);
    return line;
}

void CTDesignPleat::MoveLineToSpread(CGDPLine* line, const CPointList& layout, const CPointList& spread, int size) {
    if (!line || layout.GetCount() < 2 || spread.GetCount() < 2) return;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    // Only the end points of the two polylines set the motion. The line keeps the shape it had in
    // the layout and is carried from the one chord to the other, so inner points of the spread
    // polyline have no influence.
    MoveRigidly(DistinctPoints(nodes), layout.GetHead(), layout.GetTail(), spread.GetHead(), spread.GetTail(), size);
    line->MarkChanged(-1);
}

void CTDesignPleat::ChainLines(std::vector<CGDPLine*>& lines, int size) {
    if (lines.size() <= 1) return;
    // The chain starts from the first line and grows at both ends. That line is not turned, so it
    // fixes the direction of the whole chain; the others are reversed where they run against it.
    std::deque<CGDPLine*> chain{lines.front()};
    std::vector<CGDPLine*> rest(lines.begin() + 1, lines.end());
    auto ending = [&](const CGDPLine* line, bool last) { return PosIn(EndPoint(line, last), size); };
    while (!rest.empty()) {
        // Lines sharing an end point with the chain's ends go first, turned
        // so that the shared point is the joint.
        auto attach = [&](CGDPPoint* end, bool front) {
            for (auto it = rest.begin(); end && it != rest.end(); ++it)
                if (EndPoint(*it, false) == end || EndPoint(*it, true) == end) {
                    // At the front the new line must end in the joint, at the back it must start
                    // there, which is what EndPoint with the front flag asks for. If the chain
                    // starts at A and the line runs from A to Z, its last point is Z, so it is
                    // reversed to run from Z to A.
                    if (EndPoint(*it, front) != end) ReverseLine(*it);
                    if (front) chain.push_front(*it);
                    else chain.push_back(*it);
                    rest.erase(it);
                    return true;
                }
            return false;
        };
        bool found = attach(EndPoint(chain.front(), false), true);
        // The call stands before the || so that the back is tried even when the front has just
        // found a line. After a find the ends of the chain have changed, so sharing is tried again
        // before distance decides.
        found = attach(EndPoint(chain.back(), true), false) || found;
        if (found) continue;
        const CPoint h = ending(chain.front(), false), t = ending(chain.back(), true);
        double bestH = std::numeric_limits<double>::max(), bestT = bestH;
        std::size_t atH = 0, atT = 0;
        for (std::size_t i = 0; i < rest.size(); ++i)
            for (bool last : {false, true}) {
                const CPoint p = ending(rest[i], last);
                if (PointDistance(p, h) < bestH) {
                    bestH = PointDistance(p, h);
                    atH = i;
                }
                if (PointDistance(p, t) < bestT) {
                    bestT = PointDistance(p, t);
                    atT = i;
                }
            }
        // With no shared point left, the line with the nearest end joins, at the back when both
        // distances are equal. Each pass takes at least one line out of the rest, so the loop
        // comes to an end.
        if (bestH < bestT) {
            CGDPLine* line = rest[atH];
            if (PointDistance(ending(line, false), h) < PointDistance(ending(line, true), h)) ReverseLine(line);
            chain.push_front(line);
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(atH));
        } else {
            CGDPLine* line = rest[atT];
            if (PointDistance(ending(line, true), t) < PointDistance(ending(line, false), t)) ReverseLine(line);
            chain.push_back(line);
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(atT));
        }
    }
    lines.assign(chain.begin(), chain.end());
}

void CTDesignPleat::MergeCoincidentPoints(std::vector<CGDPLine*>& lines, int size, int u) {
    if (lines.size() <= 1) return;
    // New points are compared with the chosen ones only, never with points already given up, so a
    // row of close points cannot creep along. At 0, 0.8 and 1.6 mm the second takes the first
    // point, while the third is 1.6 mm from it and stays.
    std::vector<std::pair<CGDPPoint*, CPoint>> chosen;
    std::vector<CGDPPoint*> replaced;
    for (CGDPLine* line : lines) {
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        bool changed = false;
        for (CGDCtrlPoint* n : nodes) {
            if (!n->m_pPoint) continue;
            const CPoint at = PosIn(n->m_pPoint, size);
            double best = std::numeric_limits<double>::max();
            CGDPPoint* nearest = nullptr;
            for (const auto& [point, pos] : chosen)
                if (PointDistance(pos, at) < best) {
                    best = PointDistance(pos, at);
                    nearest = point;
                }
            if (!nearest || best >= u) {
                chosen.emplace_back(n->m_pPoint, at);
            } else if (nearest != n->m_pPoint) {
                replaced.push_back(n->m_pPoint);
                n->m_pPoint = nearest;
                changed = true;
            }
        }
        if (changed) line->MarkChanged(-1);
    }
    // The points given up are new and hidden: those nothing uses any more go.
    for (CGDPPoint* p : replaced)
        if (CGStyle* style = p->GetStyle(); style && style->FindCtrlPoint(p) && !style->IsElementUsed(p))
            style->DeleteCtrlPoint(p);
}

void CTDesignPleat::BuildStripLines(std::size_t i, const CPleatSpreadValues& v, std::vector<CGDPLine*>& upper,
                                    std::vector<CGDPLine*>& lower, std::vector<CGDPLine*>& result) {
    CGStyle* style = GetStyle();
    if (!style || i >= m_Strips.size() || i >= m_SpreadStrips.size()) return;
    const int base = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    const CDesignPleatStrip& L = m_Strips[i];
    const CDesignPleatStrip& S = m_SpreadStrips[i];
    auto add = [](std::vector<CGDPLine*>& list, CGDPLine* line) {
        if (line) list.push_back(line);
    };
    auto edge = [&](const std::vector<CLineRef>& folds, const CPointList& from, const CPointList& to,
                    std::vector<CGDPLine*>& list) {
        if (from.GetCount() < 2 || to.GetCount() < 2) return;
        // The edge is built at its place in the layout, where the fold lines it follows still lie,
        // and is carried to its spread position afterwards. Built at the spread position it would
        // find no fold line to follow.
        CGDPLine* line = MakeEdgeLine(folds, from);
        MoveLineToSpread(line, from, to, base);
        add(list, line);
    };
    edge(m_UpperFoldLines, L.m_UpperPart.m_Polyline, S.m_UpperPart.m_Polyline, upper);
    edge(m_LowerFoldLines, L.m_LowerPart.m_Polyline, S.m_LowerPart.m_Polyline, lower);

    // A pleat belongs to the strip before it, so the last strip gets edges, folded copies and
    // operation parts but no pleat lines and no slant strokes.
    const bool last = i + 1 == m_SpreadStrips.size();
    const CGDPLine* cut = S.m_CutLine.m_pLine;
    auto between = [&](const CPointList& list, const CGDPLine* source) {
        if (list.GetCount() > 1) add(result, MakeLineBetween(source, list.GetHead(), list.GetTail()));
    };
    auto along = [&](const CPointList& list) -> CGDPLine* {
        if (list.GetCount() < 2) return nullptr;
        CGDPLine* line = MakeLineFromPolyline(list);
        add(result, line);
        return line;
    };
    // With a line length set, the pleat line follows its own polyline. With 0 it runs the full
    // way, as a copy of the cut line fitted between the two ends, so a curved spread line keeps
    // its curve; without a cut line it becomes a straight line.
    auto pleatLine = [&](const CPointList& list) {
        if (v.lineLength != 0) along(list);
        else between(list, cut);
    };
    if (!last) {
        if (v.type == 0) {
            const CGKnifePleatShape& k = S.m_KnifeShape;
            pleatLine(k.A);
            pleatLine(k.B);
            // A hidden pleat's fold lies under the cloth: drawn dashed.
            if (CGDPLine* fold = along(k.C); fold && v.effect == 0) fold->SetLineType(1);
        } else {
            const CGBoxPleatShape& x = S.m_BoxShape;
            if (cut && v.upper == v.lower && v.lineLength == 0) between(x.C, cut);
            else along(x.C);
            pleatLine(x.A);
            pleatLine(x.B);
            for (const CPointList* list : {&x.D, &x.E, &x.F, &x.G}) along(*list);
        }
    }

    // A folded copy belongs to the edge whose fold end lies nearest its middle.
    std::vector<std::pair<CPoint, bool>> references;
    if (v.type == 0) references = {{S.m_KnifeShape.M1, true}, {S.m_KnifeShape.M2, false}};
    else
        references = {{S.m_BoxShape.Q1, true}, {S.m_BoxShape.Q2, false}, {S.m_BoxShape.Q3, true},
                      {S.m_BoxShape.Q4, false}};
    for (CPointList copy : S.m_FoldedCopies) {
        RemoveDuplicatePointsOpen(copy);
        if (copy.GetCount() < 2) continue;
        CGDPLine* line = MakeLineFromPolyline(copy);
        if (!line) continue;
        double length = 0.0;
        PolylineLengthEx(copy, length);
        CPoint middle = copy.GetHead();
        PointAtDistanceFromPos(copy, copy.GetHeadPosition(), length / 2.0, middle);
        // The reference point nearest the copy's middle decides the edge; on a tie the one listed
        // first wins. With a knife pleat, distances of 12 to M1 and 30 to M2 put the copy with the
        // upper edge, where ChainLines later finds its place.
        double best = std::numeric_limits<double>::max();
        bool top = true;
        for (const auto& [at, isTop] : references)
            if (PointDistance(at, middle) < best) {
                best = PointDistance(at, middle);
                top = isTop;
            }
        (top ? upper : lower).push_back(line);
    }

    if (!last) {
        auto slants = [&](const CSlashList& list) {
            for (const CSlash& s : list) between(CPointList{s.from, s.to}, nullptr);
        };
        if (v.type == 0) {
            slants(S.m_KnifeShape.slashes);
        } else {
            slants(S.m_BoxShape.slashes1);
            slants(S.m_BoxShape.slashes2);
        }
    }

    CSpreadBuilder make(style, u);
    for (const CPleatOperationPart& part : S.m_OperationParts) {
        if (part.m_Polyline.GetCount() > 1) {
            CGDPLine* line = along(part.m_Polyline);
            if (auto* own = dynamic_cast<const CGDPLine*>(part.m_pElement); line && own) {
                make.TakeAttributes(line, own);
                // The part is an open piece even when the picked line was closed. The flag is
                // cleared after the attributes are taken, so the piece is not closed from its end
                // to its start.
                line->SetClosed(0);
                line->MarkChanged(-1);
            }
        } else if (part.m_Polyline.GetCount() == 1) {
            make.NewPoint(part.m_Polyline.GetHead(), g_LineColor, 1);
        }
    }
}

void CTDesignPleat::Finish() {
    CGStyle* style = GetStyle();
    if (style && m_Dialog && m_bEntryPushed) {
        const CPleatSpreadValues v = m_Dialog->Values();
        const bool join = m_Dialog->m_bJoinCurves != 0;
        const int base = style->GetBaseSizeIndex();
        // The spread is computed anew from the dialog's final values and does not rely on what the
        // last preview left behind.
        m_SpreadStrips = designpleat::ComputeSpread(m_Strips, m_FlipSide, v, style->GetUnitsPerMM());
        if (m_SpreadStrips.size() >= 2 && (v.upper != 0 || v.lower != 0)) {
            // The layout's entry covers the whole change: it stays.
            m_bEntryPushed = 0;
            CDesignPleatStrip& last = m_SpreadStrips.back();
            last.m_KnifeShape = CGKnifePleatShape();
            last.m_BoxShape = CGBoxPleatShape();
            std::vector<CGDPLine*> upper, lower, result;
            for (std::size_t i = 0; i < m_SpreadStrips.size(); ++i) BuildStripLines(i, v, upper, lower, result);
            ChainLines(upper, base);
            ChainLines(lower, base);
            if (join) {
                for (CGDPLine* line : {JoinLines(upper), JoinLines(lower)})
                    if (line) result.push_back(line);
            } else {
                result.insert(result.end(), upper.begin(), upper.end());
                result.insert(result.end(), lower.begin(), lower.end());
            }
            // The pleat lines stand before the edges in the list, and points met earlier win, so
            // the edges take over the ends of the pleat lines and both share one point there.
            MergeCoincidentPoints(result, base, style->GetUnitsPerMM());
            if (join) {
                for (CGDPLine* line : upper) DeleteFromStyle(style, line);
                for (CGDPLine* line : lower) DeleteFromStyle(style, line);
            }
            // The picked elements go last, because the building above still reads them: the fold
            // lines for the edges, the cut lines for the pleat lines and the operation elements
            // for their attributes.
            for (const CLineRef& ref : m_UpperFoldLines) DeleteFromStyle(style, ref.m_pLine);
            for (const CLineRef& ref : m_LowerFoldLines) DeleteFromStyle(style, ref.m_pLine);
            for (CGDPLine* line : m_SpreadLines) DeleteFromStyle(style, line);
            for (CGDPPrimitive* e : m_OperationLines) DeleteFromStyle(style, e);
            // These lists and the strips hold plain pointers to elements that have just been
            // deleted, so they are emptied before Reset and Redraw run.
            m_UpperFoldLines.clear();
            m_LowerFoldLines.clear();
            m_SpreadLines.clear();
            m_OperationLines.clear();
            m_Strips.clear();
            m_SpreadStrips.clear();
        }
    }
    m_Dialog = nullptr;
    CTKSTool::Finish();
    // With nothing built the layout's entry goes again (no redo entry).
    Reset();
    Redraw();
}
