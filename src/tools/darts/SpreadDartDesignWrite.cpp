// The spread written into the drafting: after OK the opened cap becomes new
// drafting lines. Every piece of a cap line between two openings is rebuilt
// from that line's own nodes and moved onto its opened place; the folds that
// close each dart or pleat (the neighbouring piece folded in, on its own
// nodes, by the fold direction), the opened sides of each spread line and the
// pleat lines are added; the parts of the cap's lines that lay outside the
// cap are kept as lines of their own; the tool then deletes the cap's and the
// spread lines. New lines carry their base-size shape in every size, and
// their ends within 0.1 mm of each other share one point.
#include "tools/darts/SpreadDartDesign.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/edit/NodeEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "settings/ViewSettings.h"
#include "tools/SegmentKeyPoints.h"
#include "tools/SymmetryAdjust.h"
#include "tools/darts/VDart.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using CLineRefs = CList<CLineRef>;

void Append(std::vector<CGDPLine*>& out, CGDPLine* line) {
    if (line) out.push_back(line);
}

void Append(std::vector<CGDPLine*>& out, const std::vector<CGDPLine*>& lines) {
    out.insert(out.end(), lines.begin(), lines.end());
}

// A new line of the style on the nodes, with the source's colour, pen and decoration; open.
CGDPLine* LineOnNodes(CGDCtrlPointList& nodes, const CGDPLine* source) {
    if (nodes.GetCount() < 2) {
        for (CGDCtrlPoint* n : nodes) delete n;
        return nullptr;
    }
    CGDPLine* line = CTKSTool::AddLineOnNodes(nullptr, nodes, 0, 1);
    if (source) CTSymmetryAdjust::CopyLineAttributes(source, line);
    line->SetVisible(1);
    line->SetClosed(0);
    line->MarkChanged(-1);
    return line;
}

CGDPPoint* NewPoint(CGStyle* style, CPoint at) {
    auto* point = new CGDPPoint(style, g_LineColor, 0);
    point->SetPos(-1, at.x, at.y);
    style->AddCtrlPoint(point);
    return point;
}

// A new line through the polyline on new points, a corner node at each (the
// ends marked); null for fewer than two distinct points. It follows the
// polyline as it is: a leg or pleat line has no line of its own to take
// curve nodes from.
CGDPLine* NewLineFromPolyline(CGStyle* style, CPointList polyline) {
    RemoveDuplicatePointsOpen(polyline);
    if (!style || polyline.GetCount() < 2) return nullptr;
    CGDCtrlPointList nodes;
    int i = 0;
    for (const CPoint& k : polyline) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = NewPoint(style, k);
        const bool end = i == 0 || i == polyline.GetCount() - 1;
        node->m_nType = NODE_CORNER;
        node->m_nGrading = end ? 1 : 0;
        nodes.AddTail(node);
        ++i;
    }
    return LineOnNodes(nodes, nullptr);
}

// The design points of the style as they are before a step adds its own.
std::set<const CGDPPrimitive*> StylePoints(const CGStyle* style) {
    std::set<const CGDPPrimitive*> out;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
        if (auto* p = dynamic_cast<CGDPPoint*>(style->GetNextCtrlPoint(pos))) out.insert(p);
    return out;
}

// One node of a line being made: where, of what kind, with the end mark.
struct CNodePlan {
    CPoint at;
    int type = NODE_CORNER;
    int endMark = 0;
};

// The nodes of a piece of one source segment: its key points by the
// segment's type (a spline refitted to 0.05 mm and 0.1 mm, an arc brought
// to three points), corner ends with the end mark.
std::vector<CNodePlan> PieceNodes(int size, int u, const CGDCtrlPointList& segmentNodes, int type, CPointList piece) {
    RemoveDuplicatePointsOpen(piece);
    if (piece.GetCount() <= 1) return {};
    CPointList positions, keys;
    CTKSTool::CtrlPointsToPoints(size, segmentNodes, &positions);
    CCurveRefit refit;
    refit.fitNeedsThreeKeys = true;
    refit.arcTiesDropSecond = true;
    int kind = NODE_CORNER;
    switch (KeyPointsByType(u, piece, positions, type, &keys, refit)) {
    case kKeysCurve:
    case kKeysCurveUnfitted: kind = NODE_CURVE; break;
    case kKeysArc: kind = NODE_ARC; break;
    default: break;
    }
    std::vector<CNodePlan> out;
    for (CPoint p : keys) out.push_back({p, kind, 0});
    for (CNodePlan* end : {&out.front(), &out.back()}) *end = {end->at, NODE_CORNER, 1};
    return out;
}

// The nodes of a new line along a part of the source line: two points are
// a straight line; a part as long as the whole open source (within 0.1 mm)
// is a copy of its nodes, turned round when it runs the other way; any
// other part is rebuilt segment by segment from the source's own nodes.
// Every point is new except a copy's, which stand on the source's points.
void PartNodes(CGStyle* style, int size, CGDPLine* source, CPointList part, CGDCtrlPointList* out) {
    out->RemoveAll();
    RemoveDuplicatePointsOpen(part);
    if (part.GetCount() < 2) return;
    const int u = std::max(1, style->GetUnitsPerMM());
    std::vector<CNodePlan> plans;
    if (part.GetCount() == 2) {
        plans = {{part.GetHead(), NODE_CORNER, 1}, {part.GetTail(), NODE_CORNER, 1}};
    } else {
        CPointList whole;
        source->BuildSizePolyline(size, &whole);
        if (!source->IsClosed() && whole.GetCount() >= 2 &&
            std::abs(ExactPolylineLength(whole) - ExactPolylineLength(part)) < 0.1 * u) {
            CGDCtrlPointList nodes;
            source->GetNodes(&nodes);
            const bool reversed =
                PointDistance(whole.GetHead(), part.GetTail()) < PointDistance(whole.GetHead(), part.GetHead());
            CTKSTool::CopyNodes(nodes, out, reversed ? 0 : 1);
            return;
        }
        std::vector<CLineSegment> segments;
        CPointListArray polylines;
        AppendLineSegments(source, size, segments, polylines);
        CPointList cuts;
        for (int k = 0; k < polylines.GetSize(); ++k)
            if (polylines[k].GetCount() > 0)
                for (CPoint p : {polylines[k].GetHead(), polylines[k].GetTail()})
                    if (!cuts.Find(p)) cuts.AddTail(p);
        CPointListArray pieces;
        SplitPolylineAtPoints(part, cuts, pieces);
        for (int i = 0; i < pieces.GetSize(); ++i) {
            const int k = NearestPieceToMidpoint(pieces[i], polylines);
            if (k < 0 || k >= static_cast<int>(segments.size())) continue;
            const CLineSegment& segment = segments[static_cast<std::size_t>(k)];
            std::vector<CNodePlan> piece = PieceNodes(size, u, segment.nodes, segment.type, pieces[i]);
            // Each piece starts where the one before ended.
            if (!plans.empty() && piece.size() > 1) piece.erase(piece.begin());
            plans.insert(plans.end(), piece.begin(), piece.end());
        }
    }
    for (const CNodePlan& plan : plans) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = NewPoint(style, plan.at);
        node->m_nType = plan.type;
        node->m_nGrading = plan.endMark;
        out->AddTail(node);
    }
}

// A new line along a part of the source line, from the source's own nodes,
// standing only on new points (copies of any existing point it met), so
// that moving it moves nothing else; its ends on the part's.
CGDPLine* FreshLineFromPart(CGStyle* style, int size, CGDPLine* source, const CPointList& part) {
    if (!source || part.GetCount() < 2) return nullptr;
    const std::set<const CGDPPrimitive*> existing = StylePoints(style);
    CGDCtrlPointList nodes;
    PartNodes(style, size, source, part, &nodes);
    std::map<CGDPPoint*, CGDPPoint*> copies;
    auto fresh = [&](CGDPPoint*& p) {
        if (!p || !existing.count(p)) return;
        CGDPPoint*& copy = copies[p];
        if (!copy) {
            copy = new CGDPPoint(style, p->GetColor(), p->IsVisible());
            for (int s = 0; s < p->GetPosCount(); ++s) copy->SetPos(s, p->GetPos(s).x, p->GetPos(s).y);
            style->AddCtrlPoint(copy);
        }
        p = copy;
    };
    for (CGDCtrlPoint* n : nodes) {
        fresh(n->m_pPoint);
        fresh(n->m_pStartTangent);
        fresh(n->m_pEndTangent);
    }
    if (!nodes.IsEmpty()) {
        nodes.GetHead()->m_pEndTangent = nullptr;
        nodes.GetTail()->m_pStartTangent = nullptr;
    }
    CGDPLine* line = LineOnNodes(nodes, source);
    if (line) spread::FitDesignLine(size, line, part.GetHead(), part.GetTail());
    return line;
}

// The pieces of the element's unspread parts, each named by the cap line it
// lies on (cut where one cap part ends and the next begins); the spread
// element gets the same pieces, which the engine then moves with its parts.
void AssignPartsToElements(CSpreadElementList& elements, CSpreadElementList& spread,
                           const std::vector<CLineRef>& capParts) {
    if (elements.IsEmpty() || elements.GetCount() != spread.GetCount() || capParts.empty()) return;
    CPointList cuts;
    CPointListArray partLines;
    for (const CLineRef& part : capParts) {
        if (part.m_Polyline.IsEmpty()) continue;
        cuts.AddTail(part.m_Polyline.GetHead());
        cuts.AddTail(part.m_Polyline.GetTail());
        partLines.Add(part.m_Polyline);
    }
    RemoveDuplicatePointsOpen(cuts);
    auto split = [&](const CPointList& from, CLineRefs& into) {
        into.RemoveAll();
        if (from.GetCount() < 2) return;
        // Cut only at vertices of the part that are ends of cap parts.
        CPointList keys;
        keys.AddTail(from.GetHead());
        for (const CPoint& p : from)
            if (cuts.Find(p) && p != from.GetHead() && p != from.GetTail()) keys.AddTail(p);
        keys.AddTail(from.GetTail());
        CPointListArray pieces;
        SplitPolylineAtPoints(from, keys, pieces);
        for (int i = 0; i < pieces.GetSize(); ++i) {
            CPointList piece = pieces[i];
            RemoveDuplicatePointsOpen(piece);
            if (piece.GetCount() < 2) continue;
            const int k = NearestPieceToMidpoint(piece, partLines);
            if (k < 0) continue;
            CLineRef ref;
            ref.m_pLine = capParts[static_cast<std::size_t>(k)].m_pLine;
            ref.m_Polyline = piece;
            into.AddTail(ref);
        }
    };
    POSITION sp = spread.GetHeadPosition();
    for (CSpreadElement& e : elements) {
        CSpreadElement& s = spread.GetNext(sp);
        split(e.m_BeforePiece, e.m_BeforeCurves);
        split(e.m_AfterPiece, e.m_AfterCurves);
        s.m_BeforeCurves = e.m_BeforeCurves;
        s.m_AfterCurves = e.m_AfterCurves;
    }
}

// Each source piece rebuilt from its line and moved so that its ends land on
// those of its spread piece.
std::vector<CGDPLine*> RebuildParts(CGStyle* style, int size, const CLineRefs& source, const CLineRefs& spread) {
    std::vector<CGDPLine*> out;
    POSITION sp = spread.GetHeadPosition();
    for (const CLineRef& from : source) {
        if (!sp) break;
        const CLineRef& to = spread.GetNext(sp);
        if (from.m_Polyline.GetCount() < 2 || to.m_Polyline.GetCount() < 2) continue;
        CGDPLine* line = FreshLineFromPart(style, size, from.m_pLine, from.m_Polyline);
        if (!line) continue;
        spread::FitDesignLine(size, line, to.m_Polyline.GetHead(), to.m_Polyline.GetTail());
        out.push_back(line);
    }
    return out;
}

// One line on copies of the nodes of all, in order (the first node of every
// later line dropped, its end a corner), with the attributes of the given
// line (the first by default); the lines themselves deleted.
CGDPLine* JoinLines(CGStyle* style, std::vector<CGDPLine*>& lines, const CGDPLine* attributes = nullptr) {
    if (lines.empty()) return nullptr;
    CGDCtrlPointList joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CGDCtrlPointList nodes, copies;
        lines[i]->GetNodes(&nodes);
        CTKSTool::CopyNodes(nodes, &copies, 1);
        if (i > 0 && !joined.IsEmpty() && !copies.IsEmpty()) {
            CGDCtrlPoint* first = copies.RemoveHead();
            joined.GetTail()->m_pStartTangent = first->m_pStartTangent;
            delete first;
        }
        joined.AddTail(copies);
    }
    CGDPLine* line = LineOnNodes(joined, attributes ? attributes : lines.front());
    CGDPPrimitiveList gone;
    for (CGDPLine* l : lines) {
        l->SetVisible(0);
        gone.AddTail(l);
    }
    style->DeleteCtrlPoints(&gone);
    lines.clear();
    if (line) lines.push_back(line);
    return line;
}

// Nodes of the new lines within 0.1 mm of a point of an earlier node share
// that point, unless their line already runs through it.
void MergeCoincidentPoints(CGStyle* style, int u, const std::vector<CGDPLine*>& first,
                           const std::vector<CGDPLine*>& second) {
    const double tol = u * 0.1;
    const int base = style->GetBaseSizeIndex();
    std::vector<CGDPPoint*> recorded;
    CPointList positions;
    for (const std::vector<CGDPLine*>* list : {&first, &second})
        for (CGDPLine* line : *list) {
            CGDCtrlPointList nodes;
            line->GetNodes(&nodes);
            bool changed = false;
            for (CGDCtrlPoint* n : nodes) {
                CGDPPoint* own = n->m_pPoint;
                if (!own || std::find(recorded.begin(), recorded.end(), own) != recorded.end()) continue;
                const CPoint at = own->GetPos(base);
                int nearest = -1;
                double best = tol;
                int i = 0;
                for (const CPoint& p : positions) {
                    const double d = ExactDistance(p, at);
                    if (d < best) {
                        best = d;
                        nearest = i;
                    }
                    ++i;
                }
                if (nearest < 0 || line->HasPoint(recorded[static_cast<std::size_t>(nearest)])) {
                    recorded.push_back(own);
                    positions.AddTail(at);
                    continue;
                }
                n->m_pPoint = recorded[static_cast<std::size_t>(nearest)];
                changed = true;
            }
            if (changed) line->MarkChanged(-1);
        }
}

// A remainder's end on its line's own first or last point keeps that point
// (other lines of the drafting may meet it there); any other end is new.
void KeepLineEnds(CGDPLine* source, CGDCtrlPointList& nodes, int base) {
    CGDCtrlPointList own;
    source->GetNodes(&own);
    if (own.IsEmpty() || nodes.IsEmpty()) return;
    for (CGDCtrlPoint* end : {nodes.GetHead(), nodes.GetTail()})
        for (CGDCtrlPoint* mine : {own.GetHead(), own.GetTail()})
            if (end->m_pPoint && mine->m_pPoint && end->m_pPoint != mine->m_pPoint &&
                end->m_pPoint->GetPos(base) == mine->m_pPoint->GetPos(base)) {
                end->m_pPoint = mine->m_pPoint;
                break;
            }
}

// The parts of every cap line outside the cap, as lines of their own along
// it. Like the spread cap they carry their base-size shape in every size,
// so they meet it without a kink in a graded size; only an end on the
// line's own end keeps its point, so the lines meeting it stay joined.
std::vector<CGDPLine*> KeepUntracedRemainders(CGStyle* style, int u, const std::vector<CLineRef>& parts) {
    std::vector<CGDPLine*> out;
    const int base = style->GetBaseSizeIndex();
    const double tol = u * 0.05;
    for (const CLineRef& r : parts) {
        if (!r.m_pLine || r.m_Polyline.GetCount() < 2) continue;
        std::vector<CPointList> pieces{spread::LinePolylineAtSize(r.m_pLine, base)};
        for (const CPoint& at : {r.m_Polyline.GetHead(), r.m_Polyline.GetTail()}) {
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                CPointList before, after;
                if (!PolylineSplitAtPoint(u, pieces[i], at.x, at.y, before, after)) continue;
                if (before.GetCount() < 2 || after.GetCount() < 2) continue;
                pieces[i] = before;
                pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1, after);
                break;
            }
        }
        double length = 0.0;
        PolylineLengthEx(r.m_Polyline, length);
        CPoint middle;
        if (!PointAtDistanceFromPos(r.m_Polyline, r.m_Polyline.GetHeadPosition(), length / 2.0, middle)) continue;
        for (CPointList& piece : pieces) {
            RemoveDuplicatePointsOpen(piece);
            if (piece.GetCount() < 2 || DistanceToPolyline(middle.x, middle.y, piece) <= tol) continue;
            CGDCtrlPointList nodes;
            PartNodes(style, base, r.m_pLine, piece, &nodes);
            KeepLineEnds(r.m_pLine, nodes, base);
            Append(out, LineOnNodes(nodes, r.m_pLine));
        }
    }
    return out;
}

// One line along the first (or last) length d of the parts, rebuilt from
// their lines' own nodes and running the parts' way; where the parts are
// shorter, a straight line continues them. Null without parts.
CGDPLine* LineFromPartsByLength(CGStyle* style, int size, int u, const CLineRefs& parts, double d, bool fromEnd) {
    if (parts.IsEmpty()) return nullptr;
    CPointList joined;
    for (const CLineRef& part : parts) joined.AddTail(part.m_Polyline);
    RemoveDuplicatePointsOpen(joined);
    if (joined.GetCount() < 2) return nullptr;
    std::vector<CGDPLine*> lines;
    auto whole = [&](const CLineRef& part) {
        if (part.m_Polyline.GetCount() >= 2) Append(lines, FreshLineFromPart(style, size, part.m_pLine, part.m_Polyline));
    };
    CPoint x;
    if (PointAtDistanceFromPos(joined, fromEnd ? joined.GetTailPosition() : joined.GetHeadPosition(), fromEnd ? -d : d,
                               x)) {
        if (fromEnd) {
            // The part where the length begins, from there on, then every later part.
            bool found = false;
            for (const CLineRef& part : parts) {
                if (found) {
                    whole(part);
                    continue;
                }
                CPointList piece;
                if (PolylinePointToEnd(u, part.m_Polyline, x.x, x.y, piece) && piece.GetCount() >= 2) {
                    Append(lines, FreshLineFromPart(style, size, part.m_pLine, piece));
                    found = true;
                }
            }
        } else {
            // The part where the length ends, up to there, after every earlier part.
            for (POSITION pos = parts.GetHeadPosition(); pos;) {
                const POSITION at = pos;
                const CLineRef& part = parts.GetNext(pos);
                CPointList piece;
                if (!PolylineStartToPoint(u, part.m_Polyline, x.x, x.y, piece) || piece.GetCount() < 2) continue;
                for (POSITION back = parts.GetHeadPosition(); back != at;) whole(parts.GetNext(back));
                Append(lines, FreshLineFromPart(style, size, part.m_pLine, piece));
                break;
            }
        }
    } else {
        // Shorter than the length: the parts, and a straight run on past their far end.
        CPoint beyond;
        PointAtDistanceFromPosExtend(u, joined, fromEnd ? joined.GetTailPosition() : joined.GetHeadPosition(),
                                     fromEnd ? -d : d, beyond);
        if (fromEnd) Append(lines, NewLineFromPolyline(style, CPointList{beyond, joined.GetHead()}));
        for (const CLineRef& part : parts) whole(part);
        if (!fromEnd) Append(lines, NewLineFromPolyline(style, CPointList{joined.GetTail(), beyond}));
    }
    if (lines.empty()) return nullptr;
    if (lines.size() == 1) return lines.front();
    const CGDPLine* attributes = fromEnd ? lines.back() : lines.front();
    return JoinLines(style, lines, attributes);
}

// Every point of the line (nodes and tangent points) mirrored in the size
// about the line through p and q, the same in every size.
void MirrorLine(int size, CGDPLine* line, CPoint p, CPoint q) {
    if (!line || p == q) return;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    std::set<CGDPPoint*> done;
    for (CGDCtrlPoint* n : nodes)
        for (CGDPPoint* point : {n->m_pPoint, n->m_pStartTangent, n->m_pEndTangent}) {
            if (!point || size >= point->GetPosCount() || !done.insert(point).second) continue;
            CPoint m;
            MirrorPoint2P(point->GetPos(size), p, q, m);
            point->SetPos(-1, m.x, m.y);
            point->MarkChanged(-1);
        }
    line->MarkChanged(-1);
}

// The two lines that close an opening, each the neighbouring piece of the
// cap folded in: clockwise the piece after the opening, its length that of
// the second fold, anticlockwise the piece before it, its length that of the
// first; the other fold is its mirror image about the opening's middle. Each
// keeps the nodes of the line it came from and lies on its fold's ends.
std::pair<CGDPLine*, CGDPLine*> BuildFoldLines(CGStyle* style, int size, int u, const CSpreadElement& e,
                                               const CSpreadElement& s, int fold) {
    if (s.m_LeftCap.GetCount() < 2 || s.m_RightCap.GetCount() < 2) return {};
    const bool clockwise = fold == 0;
    if (!clockwise && s.m_LeftLeg.GetCount() < 2) return {};
    const CPointList& own = clockwise ? s.m_RightCap : s.m_LeftCap;
    const CPointList& other = clockwise ? s.m_LeftCap : s.m_RightCap;
    double length = 0.0;
    PolylineLengthEx(own, length);
    // The unspread pieces: their points are those of the lines' own nodes.
    CGDPLine* made = LineFromPartsByLength(style, size, u, clockwise ? e.m_AfterCurves : e.m_BeforeCurves, length, !clockwise);
    if (!made) return {};
    const CPointList& along = clockwise ? s.m_RightCap : s.m_LeftLeg;
    CPoint ahead;
    PointAtDistanceFromPosExtend(u, along, along.GetHeadPosition(), u, ahead);
    MirrorLine(size, made, along.GetHead(), ahead);
    // The line runs the parts' way, as its fold does: head onto head.
    spread::FitDesignLine(size, made, own.GetHead(), own.GetTail());
    CGDPLine* copy = CTVDart::CopyLine(made);
    if (copy) {
        auto middle = [](CPoint a, CPoint b) { return CPoint((a.x + b.x) / 2, (a.y + b.y) / 2); };
        const CPointList& a = clockwise ? s.m_LeftLeg : s.m_RightCap;
        const CPointList& b = clockwise ? s.m_RightLeg : s.m_LeftLeg;
        if (a.GetCount() >= 1 && b.GetCount() >= 1)
            MirrorLine(size, copy, middle(a.GetHead(), b.GetHead()), middle(a.GetTail(), b.GetTail()));
        spread::FitDesignLine(size, copy, other.GetHead(), other.GetTail());
    }
    return clockwise ? std::make_pair(copy, made) : std::make_pair(made, copy);
}

// The line's first node's point in the size.
CPoint FirstNodeAt(const CGDPLine* line, int size) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return nodes.GetHead()->m_pPoint->GetPos(size);
}
CPoint LastNodeAt(const CGDPLine* line, int size) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return nodes.GetTail()->m_pPoint->GetPos(size);
}

struct CWriteLists {
    std::vector<CGDPLine*> curve, sides, pleats;
};

// The lines of the opened elements in cap order: the first element's piece
// before it, then per opening its two folds and the piece after it; the
// sides of each opening; the pleat lines.
void WriteElements(CGStyle* style, int u, const CSpreadElementList& elements, const CSpreadElementList& spread,
                   bool pleats, int fold, CWriteLists& lists) {
    const int base = style->GetBaseSizeIndex();
    bool first = true;
    POSITION ep = elements.GetHeadPosition();
    for (const CSpreadElement& s : spread) {
        if (!ep) break;
        const CSpreadElement& e = elements.GetNext(ep);
        if (first && !s.m_BeforeCurves.IsEmpty())
            Append(lists.curve, RebuildParts(style, base, e.m_BeforeCurves, s.m_BeforeCurves));
        first = false;
        // The folds run on from the first side's head and into the second's, so the cap stays one run.
        const auto [first, second] = BuildFoldLines(style, base, u, e, s, fold);
        if (first && s.m_LeftLeg.GetCount() >= 1) {
            const CPoint head = s.m_LeftLeg.GetHead();
            if (ExactDistance(LastNodeAt(first, base), head) < ExactDistance(FirstNodeAt(first, base), head))
                ReverseDesignLine(first);
        }
        Append(lists.curve, first);
        if (second && s.m_RightLeg.GetCount() >= 1) {
            const CPoint head = s.m_RightLeg.GetHead();
            if (ExactDistance(FirstNodeAt(second, base), head) < ExactDistance(LastNodeAt(second, base), head))
                ReverseDesignLine(second);
        }
        Append(lists.curve, second);
        if (!s.m_AfterCurves.IsEmpty()) Append(lists.curve, RebuildParts(style, base, e.m_AfterCurves, s.m_AfterCurves));
        if (s.m_LeftLeg.GetCount() >= 2 && s.m_RightLeg.GetCount() == s.m_LeftLeg.GetCount()) {
            for (const CPointList* leg : {&s.m_LeftLeg, &s.m_RightLeg}) {
                if (!s.m_pSlashLine) {
                    Append(lists.sides, NewLineFromPolyline(style, *leg));
                } else if (CGDPLine* side = CTVDart::CopyLine(s.m_pSlashLine)) {
                    spread::FitDesignLine(base, side, leg->GetHead(), leg->GetTail());
                    lists.sides.push_back(side);
                }
            }
        }
        if (!pleats) continue;
        for (const CSlashList* slashes : {&s.m_Knife.slashes, &s.m_Box.slashes1, &s.m_Box.slashes2})
            for (const CSlash& slash : *slashes)
                Append(lists.pleats, NewLineFromPolyline(style, CPointList{slash.from, slash.to}));
    }
}

}  // namespace

int CTDesignSpreadDart::ApplyLineSpread(const CInsertDartLineDlg& dlg) {
    CGStyle* style = GetStyle();
    if (!style || m_Working.IsEmpty()) return 0;
    if (!m_UndoPushed) {
        SaveUndo();
        m_UndoPushed = 1;
    }
    const int u = StyleUnitsPerMM();
    AssignPartsToElements(m_Template, m_Working, m_CapParts);
    FitPickedCurves(m_Working);
    CWriteLists lists;
    WriteElements(style, u, m_Template, m_Working, dlg.m_nKind == spread::kSpreadPleat, dlg.m_nDirection, lists);
    if (dlg.m_bJoinCap) JoinLines(style, lists.curve);
    MergeCoincidentPoints(style, u, lists.curve, lists.sides);
    const std::vector<CGDPLine*> remainders = KeepUntracedRemainders(style, u, m_CapParts);
    if (!remainders.empty()) MergeCoincidentPoints(style, u, lists.curve, remainders);
    return 1;
}

int CTDesignSpreadDart::ApplySegmentSpread(CInsertDartSegmentDlg& dlg) {
    CGStyle* style = GetStyle();
    if (!style || m_Working.IsEmpty()) return 0;
    if (!m_UndoPushed) {
        SaveUndo();
        m_UndoPushed = 1;
    }
    dlg.m_nHead = std::abs(dlg.m_nHead);
    dlg.m_nTail = std::abs(dlg.m_nTail);
    const int u = StyleUnitsPerMM();
    const int base = style->GetBaseSizeIndex();
    // The margins at the cap's ends stay where they are, as lines of the cap's lines.
    auto margin = [&](bool head) {
        const int d = head ? dlg.m_nHead : dlg.m_nTail;
        CSpreadElementList one, same;
        CPoint at;
        if (d <= 0 || !PointAtDistanceFromPos(m_Outline, head ? m_Outline.GetHeadPosition() : m_Outline.GetTailPosition(),
                                              head ? d : -d, at))
            return std::vector<CGDPLine*>();
        CSpreadElement e;
        e.m_nSize = base;
        CPointList& part = head ? e.m_BeforePiece : e.m_AfterPiece;
        if (head) PolylineStartToPoint(u, m_Outline, at.x, at.y, part);
        else PolylinePointToEnd(u, m_Outline, at.x, at.y, part);
        RemoveDuplicatePointsOpen(part);
        if (part.GetCount() < 2) return std::vector<CGDPLine*>();
        one.AddTail(e);
        same.AddTail(e);
        AssignPartsToElements(one, same, m_CapParts);
        const CSpreadElement& m = one.GetHead();
        return RebuildParts(style, base, head ? m.m_BeforeCurves : m.m_AfterCurves,
                            head ? m.m_BeforeCurves : m.m_AfterCurves);
    };
    AssignPartsToElements(m_Template, m_Working, m_CapParts);
    FitPickedCurves(m_Working);
    // Without a kind nothing is written into the cap, the margins neither.
    const bool written = dlg.m_nMode == spread::kSpreadDart || dlg.m_nMode == spread::kSpreadPleat ||
                         dlg.m_nMode == spread::kSpreadSmooth;
    std::vector<CGDPLine*> head = written ? margin(true) : std::vector<CGDPLine*>();
    std::vector<CGDPLine*> tail = written ? margin(false) : std::vector<CGDPLine*>();
    CWriteLists lists;
    if (dlg.m_nMode == spread::kSpreadDart || dlg.m_nMode == spread::kSpreadPleat) {
        // The folds of a segment always close clockwise.
        WriteElements(style, u, m_Template, m_Working, dlg.m_nMode == spread::kSpreadPleat, 0, lists);
    } else if (dlg.m_nMode == spread::kSpreadSmooth && m_Samples.GetCount() > 2) {
        // The widened cap as one curve through the spread's samples; each margin one line.
        CGDCtrlPointList nodes;
        int i = 0;
        for (const CPoint& p : m_Samples) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = NewPoint(style, p);
            const bool end = i == 0 || i == m_Samples.GetCount() - 1;
            node->m_nType = end ? NODE_CORNER : NODE_CURVE;
            node->m_nGrading = end ? 1 : 0;
            nodes.AddTail(node);
            ++i;
        }
        // A new line of its own: the default colour and the current line type, not a cap line's.
        Append(lists.curve, LineOnNodes(nodes, nullptr));
        if (head.size() > 1) JoinLines(style, head);
        if (tail.size() > 1) JoinLines(style, tail);
    }
    std::vector<CGDPLine*> curve = head;
    Append(curve, lists.curve);
    Append(curve, tail);
    MergeCoincidentPoints(style, u, curve, lists.sides);
    const std::vector<CGDPLine*> remainders = KeepUntracedRemainders(style, u, m_CapParts);
    if (!remainders.empty()) MergeCoincidentPoints(style, u, curve, remainders);
    return 1;
}
