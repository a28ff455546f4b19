// The cut-apart tool on drafting lines, applying the spread: the elements of
// every section are rebuilt as new lines and points that keep the node
// structure and the attributes of the lines they were cut from, carried
// rigidly into the spread position and joined again where they meet; the
// picked elements go. The run's one undo entry covers it all.
#include "tools/spread/CutApart.h"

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

// Makes the new elements of one run in the drafting area: every point new,
// at one position in every size.
class CSpreadBuilder {
public:
    CSpreadBuilder(CGStyle* style, int u) : m_pStyle(style), m_nUnits(u) {}

    CGDPPoint* NewPoint(CPoint at, COLORREF colour, int visible) {
        auto* point = new CGDPPoint(m_pStyle, colour, visible);
        point->SetPos(-1, at.x, at.y);
        m_pStyle->AddCtrlPoint(point);
        m_made.push_back(point);
        return point;
    }
    CGDCtrlPoint* NewNode(CPoint at, int type, int grading = 0, int section = 0) {
        auto* node = new CGDCtrlPoint();
        node->m_nType = type;
        node->m_nGrading = grading;
        node->m_nSectionMode = section;
        node->m_pPoint = NewPoint(at, g_LineColor, 0);
        return node;
    }
    // The nodes copied, each distinct design point once as a new point.
    void CopyNodes(const CGDCtrlPointList& nodes, CGDCtrlPointList* out) {
        const int size = CTKSTool::StyleBaseSize();
        std::unordered_map<const CGDPPoint*, CGDPPoint*> copies;
        auto copyOf = [&](CGDPPoint* p) -> CGDPPoint* {
            if (!p) return nullptr;
            auto [it, added] = copies.emplace(p, nullptr);
            if (added) it->second = NewPoint(p->GetPos(size), p->GetColor(), p->IsVisible());
            return it->second;
        };
        CGDCtrlPointList copied;
        CTKSTool::CopyNodes(nodes, &copied, 1);
        for (CGDCtrlPoint* copy : copied) {
            copy->m_pPoint = copyOf(copy->m_pPoint);
            copy->m_pStartTangent = copyOf(copy->m_pStartTangent);
            copy->m_pEndTangent = copyOf(copy->m_pEndTangent);
        }
        out->AddTail(copied);
    }
    CGDPLine* NewLine(CGDCtrlPointList& nodes, COLORREF colour, int closed = 0) {
        auto* line = new CGDPLine(m_pStyle, colour, 1);
        m_pStyle->AddCtrlPoint(line);
        line->SetNodes(nodes);
        line->SetClosed(closed);
        line->MarkChanged(-1);
        return line;
    }
    // The current drawing settings of new lines.
    void DrawingSettings(CGDPLine* line) const {
        line->SetColor(g_LineColor);
        line->SetLineType(g_LineStyle);
        line->SetDecoration(1, g_CurveShapeVariant, SettingToUnits(g_SpreadLength1, m_nUnits),
                            SettingToUnits(g_SpreadLength2, m_nUnits));
        line->SetLineWidth(g_LineKind);
    }
    // The source's colour, line type, decoration (plain style) and width.
    static void TakeAttributes(CGDPLine* line, const CGDPLine* from) {
        line->SetColor(from->GetColor());
        line->SetLineType(from->GetLineType());
        int style = 0, variant = 0, height = 0, step = 0;
        from->GetDecoration(&style, &variant, &height, &step);
        line->SetDecoration(1, variant, height, step);
        line->SetLineWidth(from->GetLineWidth());
    }

    // A straight line through the polyline's points, in the drawing settings.
    CGDPLine* StraightLine(CPointList points) {
        RemoveDuplicatePointsOpen(points);
        if (points.GetCount() < 2) return nullptr;
        CGDCtrlPointList nodes;
        for (CPoint p : points) nodes.AddTail(NewNode(p, NODE_CORNER, 1));
        CGDPLine* line = NewLine(nodes, g_LineColor);
        DrawingSettings(line);
        return line;
    }
    // A smooth line through guide points, with the attributes of the first
    // edge line there is.
    CGDPLine* GuideLine(CPointList points, const CGDPLine* from) {
        RemoveDuplicatePointsOpen(points);
        if (points.GetCount() < 2) return nullptr;
        CGDCtrlPointList nodes;
        for (CPoint p : points) nodes.AddTail(NewNode(p, NODE_CURVE));
        for (CGDCtrlPoint* end : {nodes.GetHead(), nodes.GetTail()}) {
            end->m_nType = NODE_CORNER;
            end->m_nGrading = 1;
        }
        CGDPLine* line = NewLine(nodes, g_LineColor);
        if (from) TakeAttributes(line, from);
        else DrawingSettings(line);
        return line;
    }
    // A copy of a picked cut line on new points.
    CGDPLine* CopyLine(const CGDPLine* from) {
        CGDCtrlPointList source, nodes;
        from->GetNodes(&source);
        CopyNodes(source, &nodes);
        CGDPLine* line = NewLine(nodes, from->GetColor(), from->IsClosed());
        line->SetVisible(from->IsVisible());
        TakeAttributes(line, from);
        return line;
    }
    // A line along a piece of one or more source lines, keeping their node
    // structure: whole segments keep their nodes, cut segments are refitted
    // by their type.
    CGDPLine* FollowLine(CPointList piece, const std::vector<CGDPLine*>& sources) {
        RemoveDuplicatePointsOpen(piece);
        if (sources.empty() || piece.GetCount() < 2) return nullptr;
        const int size = CTKSTool::StyleBaseSize();
        const double e = 0.1 * m_nUnits;
        CGDCtrlPointList nodes;
        if (piece.GetCount() == 2) {
            for (CPoint p : piece) nodes.AddTail(NewNode(p, NODE_CORNER, 1));
        } else {
            struct CSeg {
                int type;
                CGDCtrlPointList nodes;
            };
            std::vector<CSeg> segments;
            CPointListArray polylines;
            for (CGDPLine* line : sources) {
                int single = 0;
                if (line->GetSingleSegmentType(&single)) {
                    CSeg seg{single, {}};
                    line->GetNodes(&seg.nodes);
                    CPointList polyline;
                    line->BuildSizePolyline(size, &polyline);
                    if (line->IsClosed() && polyline.GetCount() > 2 && polyline.GetTail() != polyline.GetHead())
                        polyline.AddTail(polyline.GetHead());
                    segments.push_back(std::move(seg));
                    polylines.Add(polyline);
                } else {
                    for (const CGDPLine::CSegment& s : line->GetSegments()) {
                        CPointList polyline;
                        line->BuildSegment(s.type, size, s.nodes, &polyline);
                        segments.push_back({s.type, {}});
                        segments.back().nodes.AddTail(s.nodes);
                        polylines.Add(polyline);
                    }
                }
            }
            CPointListArray pieces;
            if (segments.size() < 2) {
                pieces.Add(piece);
            } else {
                CPointList joints;
                for (int k = 1; k < polylines.GetSize(); ++k)
                    if (polylines[k].GetCount() > 0) joints.AddTail(polylines[k].GetHead());
                SplitPolylineAtPoints(piece, joints, pieces);
            }
            for (int i = 0; i < pieces.GetSize(); ++i) {
                const CPointList& q = pieces[i];
                if (q.GetCount() < 2) continue;
                const int k = CTCutApart::NearestToMidpoint(q, polylines);
                CGDCtrlPointList part;
                if (k < 0) {
                    for (CPoint p : q) part.AddTail(NewNode(p, NODE_CORNER, 1));
                } else {
                    const CPointList& seg = polylines[k];
                    double d1 = 0.0, d2 = 0.0;
                    PointDistanceEx(q.GetHead(), seg.GetHead(), d1);
                    PointDistanceEx(q.GetTail(), seg.GetTail(), d2);
                    if (seg.GetCount() > 0 && d1 < e && d2 < e)
                        CopyNodes(segments[static_cast<std::size_t>(k)].nodes, &part);
                    else NodesByType(q, segments[static_cast<std::size_t>(k)].nodes,
                                     segments[static_cast<std::size_t>(k)].type, &part);
                }
                if (!nodes.IsEmpty() && !part.IsEmpty()) {
                    // The first node repeats the last of the piece before.
                    delete part.RemoveHead();
                }
                nodes.AddTail(part);
            }
        }
        if (nodes.GetCount() < 2) {
            for (CGDCtrlPoint* n : nodes) delete n;
            return nullptr;
        }
        nodes.GetHead()->m_pEndTangent = nullptr;
        nodes.GetTail()->m_pStartTangent = nullptr;
        CGDPLine* line = NewLine(nodes, sources.front()->GetColor());
        TakeAttributes(line, sources.front());
        return line;
    }

    // Nodes on the piece's key points by the type of the segment it was cut from.
    void NodesByType(const CPointList& q, const CGDCtrlPointList& segmentNodes, int type, CGDCtrlPointList* out) {
        const int size = CTKSTool::StyleBaseSize();
        const int u = m_nUnits;
        CPointList positions, keys, samples = q;
        CTKSTool::CtrlPointsToPoints(size, segmentNodes, &positions);
        CTKSTool::FilterPolylinePoints(samples, positions, &keys);
        if (keys.GetCount() < 2) {
            keys.RemoveAll();
            keys.AddTail(samples.GetHead());
            keys.AddTail(samples.GetTail());
        }
        int nodeType = NODE_CORNER;
        switch (type) {
        case SEG_SPLINE:
        case SEG_SPLINE_NATURAL:
        case SEG_CLOSED_SPLINE:
            if (samples.GetCount() > 2) {
                if (!FitSplineKeyPointsEx(u, samples, keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, 0))
                    keys = samples;
                nodeType = NODE_CURVE;
            }
            break;
        case SEG_ARC:
        case SEG_CIRCLE:
            if (keys.GetCount() == 2) {
                double length = 0.0;
                PolylineLengthEx(samples, length);
                CPoint mid = samples.GetHead();
                PointAtDistanceFromPos(samples, samples.GetHeadPosition(), length / 2.0, mid);
                keys.InsertAfter(keys.GetHeadPosition(), mid);
            } else if (keys.GetCount() == 4) {
                const bool dropSecond = PointDistance(keys.GetAt(keys.FindIndex(0)), keys.GetAt(keys.FindIndex(1))) <
                                        PointDistance(keys.GetAt(keys.FindIndex(2)), keys.GetAt(keys.FindIndex(3)));
                keys.RemoveAt(keys.FindIndex(dropSecond ? 1 : 2));
            } else if (keys.GetCount() == 5) {
                keys.RemoveAt(keys.FindIndex(3));
                keys.RemoveAt(keys.FindIndex(1));
            }
            nodeType = NODE_ARC;
            break;
        default: break;
        }
        for (CPoint p : keys) {
            const CGDCtrlPoint* source = nullptr;
            for (const CGDCtrlPoint* n : segmentNodes)
                if (n->m_pPoint && n->m_pPoint->GetPos(size) == p) {
                    source = n;
                    break;
                }
            out->AddTail(NewNode(p, nodeType, source ? source->m_nGrading : 0, source ? source->m_nSectionMode : 0));
        }
        for (CGDCtrlPoint* end : {out->GetHead(), out->GetTail()}) {
            end->m_nType = NODE_CORNER;
            end->m_nGrading = 1;
        }
    }

    // The points made so far that no element of the run stands on go again.
    void DropUnusedPoints(const std::vector<CGDPPrimitive*>& created, const std::vector<CGDPLine*>& others) {
        std::set<const CGDPPrimitive*> used;
        auto useLine = [&](const CGDPLine* line) {
            for (POSITION pos = line->GetFirstNodePosition(); pos;) {
                const CGDCtrlPoint* n = line->GetNextNode(pos);
                used.insert({n->m_pPoint, n->m_pStartTangent, n->m_pEndTangent});
            }
        };
        for (const CGDPPrimitive* e : created) {
            if (auto* line = dynamic_cast<const CGDPLine*>(e)) useLine(line);
            else used.insert(e);
        }
        for (const CGDPLine* line : others) useLine(line);
        CGDPPrimitiveList unused;
        for (CGDPPoint* p : m_made)
            if (!used.count(p)) {
                p->SetVisible(0);
                unused.AddTail(p);
            }
        if (!unused.IsEmpty()) m_pStyle->DeleteCtrlPoints(&unused);
        m_made.clear();
    }

private:
    CGStyle* m_pStyle;
    int m_nUnits;
    std::vector<CGDPPoint*> m_made;
};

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
    if (spreadAmount < 0) {
        // The trimmed stretching edge, carried back to the unspread position.
        for (std::size_t i = 0; i < n; ++i) {
            CCutApartSection& before = sections[i];
            const CCutApartSection& after = spreadSections[i];
            if (!HasTwoPoints(before.stretchPart) || !HasTwoPoints(after.stretchPart)) continue;
            const CPointList* spread = nullptr;
            const CPointList* cut = ReferenceCut(before, after, &spread);
            if (!cut) continue;
            double cosine = 1.0, sine = 0.0;
            if (!AngleCosSin(spread->GetHead(), spread->GetTail(), cut->GetHead(), cut->GetTail(), cosine, sine))
                continue;
            const CSize shift(cut->GetHead().x - spread->GetHead().x, cut->GetHead().y - spread->GetHead().y);
            CPoint a = after.stretchPart.m_Polyline.GetHead() + shift;
            CPoint b = after.stretchPart.m_Polyline.GetTail() + shift;
            RotatePointInPlace(a, cut->GetHead(), sine, cosine);
            RotatePointInPlace(b, cut->GetHead(), sine, cosine);
            CPointList part;
            if (ExtractOpenPart(u, before.stretchPart.m_Polyline, a.x, a.y, b.x, b.y, part))
                before.stretchPart.m_Polyline = part;
        }
    }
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
