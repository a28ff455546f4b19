// The fold runs behind the closed-dart smoothing: the border cut into runs
// inside and between the chosen darts and pleats, working copies of the runs
// between them, closing and opening the darts on those copies, and writing an
// edited run back into the border.
#include "tools/darts/SmoothDartPleat.h"

#include "geometry/PointsLines.h"
#include "geometry/ViewTransform.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Copies the pointers only, so a segment's points can be compared as a whole and read from either
// end.
std::vector<CGPCtrlPoint*> ToVector(const CCtrlPointList& list) {
    std::vector<CGPCtrlPoint*> out;
    for (CGPCtrlPoint* p : list) out.push_back(p);
    return out;
}

// A null line gives no nodes, so callers can pass a fold that an end run lacks, or a working line
// not made yet, without testing first.
std::vector<CGDCtrlPoint*> NodesOf(const CGDPLine* line) {
    std::vector<CGDCtrlPoint*> out;
    if (!line) return out;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) out.push_back(line->GetNextNode(pos));
    return out;
}

// The run's control points in order, each once.
std::vector<CGPCtrlPoint*> RunCtrlPoints(const CFoldRun& run) {
    std::vector<CGPCtrlPoint*> out;
    // Neighbouring segments share the control point at their joint, so segments A-B-C and C-D give
    // A, B, C, D. Only a repeat directly after itself is dropped.
    for (const CLineRef& segment : run.m_Segments)
        for (CGPCtrlPoint* p : segment.m_CtrlPoints)
            if (out.empty() || out.back() != p) out.push_back(p);
    return out;
}

// Compares which control points the segments hold, not where they lie. A run that has been through
// WriteBackRun with points added or dropped therefore no longer matches a segment of an earlier
// split.
bool SameSegment(const CLineRef& a, const CLineRef& b) {
    return a.m_pCurve == b.m_pCurve && a.m_CtrlPoints == b.m_CtrlPoints;
}

int IndexOfSegment(const std::vector<CLineRef>& segments, const CLineRef& s) {
    for (size_t i = 0; i < segments.size(); ++i)
        if (SameSegment(segments[i], s)) return static_cast<int>(i);
    return -1;
}

// Every design point of the lines (node points and handles), each once.
void CollectLinePoints(const CGDPLine* line, std::vector<CGDPPoint*>* out) {
    // The list is added to, not cleared, so one list can gather several lines. Having each point
    // once matters because callers move the points in place: a shared point listed twice would be
    // moved twice.
    for (CGDCtrlPoint* node : NodesOf(line))
        for (CGDPPoint* p : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent})
            if (p && std::find(out->begin(), out->end(), p) == out->end()) out->push_back(p);
}

// The line's first point and the point one millimetre behind it, continuing
// its first segment backwards; false when the line has no direction there.
bool FoldHead(CGDPLine* line, int size, int units, CDPoint* head, CDPoint* behind) {
    if (!line) return false;
    CPointList polyline;
    line->BuildSizePolyline(size, &polyline);
    if (polyline.GetCount() < 2) return false;
    // Leading points equal to the first are passed over, as they give no direction. If the whole
    // line sits on one spot, b ends equal to a and the zero length below rejects it.
    POSITION pos = polyline.GetHeadPosition();
    const CPoint a = polyline.GetNext(pos);
    CPoint b = a;
    while (pos && b == a) b = polyline.GetNext(pos);
    // The vector runs from the next point back to the head, so it points away from the line. With
    // the head at (0,0) and the next point at (10,0), the point behind is at (-units, 0).
    const double dx = a.x - static_cast<double>(b.x), dy = a.y - static_cast<double>(b.y);
    const double length = std::hypot(dx, dy);
    if (length <= 0.0) return false;
    *head = CDPoint(a.x, a.y);
    *behind = CDPoint(a.x + dx / length * units, a.y + dy / length * units);
    return true;
}

}  // namespace

void CTSmoothDartPleat::SplitBorder(CGPCurve* border, std::vector<CLineRef>* out) {
    out->clear();
    if (!border) return;
    CLineRef ref;
    ref.m_pCurve = border;
    int type = 0;
    // The whole border is one segment here, so all its control points go into a single entry and
    // the corner walk below is skipped.
    if (border->GetSingleSegmentType(&type)) {
        CCtrlPointList all;
        border->CopyCtrlPoints(&all);
        ref.m_CtrlPoints = ToVector(all);
        ref.m_nSegmentKind = type;
        out->push_back(ref);
        return;
    }
    // FindFirstCorner gives both the start and the stop of the walk. GetNextSegment moves pos on
    // and returns the segment's kind, with 0 ending the loop; ref is refilled each round and
    // copied into the list.
    POSITION stop = nullptr;
    POSITION pos = border->FindFirstCorner(&stop);
    CCtrlPointList segment;
    for (int t; (t = border->GetNextSegment(stop, &pos, &segment)) != 0;) {
        ref.m_CtrlPoints = ToVector(segment);
        ref.m_nSegmentKind = t;
        out->push_back(ref);
    }
}

void CTSmoothDartPleat::SegmentsBetween(const CGDPPoint* a, const CGDPPoint* b, const std::vector<CLineRef>& segments,
                                        std::vector<CLineRef>* out) const {
    // The result list is emptied first, so it must not be the same vector as segments. Every early
    // return leaves it empty, which callers read as "no such stretch".
    out->clear();
    if (!a || !b || segments.empty()) return;
    const int n = static_cast<int>(segments.size());
    const double tol = StyleUnitsPerMM() * 0.1;
    auto near = [&](const CGPCtrlPoint* c, const CGDPPoint* p) {
        // With no valid size set there are no positions to compare, and an end can then only be
        // found by its design point.
        if (!c->m_pPoint || m_nSize < 0 || m_nSize >= c->m_pPoint->GetPosCount() || m_nSize >= p->GetPosCount())
            return false;
        const CPoint q = c->m_pPoint->GetPos(m_nSize), r = p->GetPos(m_nSize);
        return std::hypot(q.x - static_cast<double>(r.x), q.y - static_cast<double>(r.y)) <= tol;
    };
    auto find = [&](const CGDPPoint* p, bool atStart) {
        // The first pass looks through all segments for the very design point, and only then does
        // the second accept one nearby. In a single pass, a close neighbour earlier in the border
        // could win over the exact point.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < n; ++i) {
                const std::vector<CGPCtrlPoint*>& c = segments[static_cast<size_t>(i)].m_CtrlPoints;
                if (c.empty()) continue;
                const CGPCtrlPoint* end = atStart ? c.front() : c.back();
                if (pass == 0 ? end->m_pPoint == p : near(end, p)) return i;
            }
        return -1;
    };
    const int start = find(a, true), end = find(b, false);
    if (start < 0 || end < 0) return;
    // The walk includes both ends and wraps: with 5 segments, start 3 and end 1 it gives 3, 4, 0,
    // 1. When start equals end it gives that one segment.
    for (int i = start;; i = (i + 1) % n) {
        out->push_back(segments[static_cast<size_t>(i)]);
        if (i == end) break;
    }
}

// The copy takes the positions of every size. It is registered twice: with the piece, which makes
// it an element, and in m_Made, by which RemoveOrphans finds it again.
CGDPPoint* CTSmoothDartPleat::CopyPoint(const CGDPPoint* source) {
    auto* point = new CGDPPoint(m_pPiece, source->GetColor(), 0);
    for (int s = 0; s < source->GetPosCount(); ++s) point->SetPos(s, source->GetPos(s).x, source->GetPos(s).y);
    m_pPiece->AddCtrlPoint(point);
    m_Made.push_back(point);
    return point;
}

CGDPLine* CTSmoothDartPleat::NewLine(const CGDCtrlPointList& nodes, const CGDPLine* like) {
    auto* line = new CGDPLine(m_pPiece, like ? like->GetColor() : 0, 0);
    // The look of the model line is taken over only when there is one. Lines built from bare
    // points or control points pass null and keep the defaults of a new line.
    if (like) {
        int style = 1, variant = 0, height = 0, step = 0;
        like->GetDecoration(&style, &variant, &height, &step);
        line->SetDecoration(style, variant, height, step);
        line->SetLineType(like->GetLineType());
        line->SetLineWidth(like->GetLineWidth());
    }
    line->SetNodes(nodes);
    m_pPiece->AddCtrlPoint(line);
    m_Made.push_back(line);
    return line;
}

CGDPLine* CTSmoothDartPleat::CopyLine(const CGDPLine* source) {
    // Maps each source point to its one copy, so a point shared by several nodes or handles stays
    // shared in the copy. Separate copies would let the line come apart once its points are moved.
    std::map<const CGDPPoint*, CGDPPoint*> copies;
    auto copyOf = [&](const CGDPPoint* p) -> CGDPPoint* {
        if (!p) return nullptr;
        auto [it, added] = copies.emplace(p, nullptr);
        if (added) it->second = CopyPoint(p);
        return it->second;
    };
    CGDCtrlPointList nodes;
    for (const CGDCtrlPoint* node : NodesOf(source)) {
        auto* copy = new CGDCtrlPoint();
        copy->m_nType = node->m_nType;
        copy->m_nGrading = node->m_nGrading;
        copy->m_nSectionMode = node->m_nSectionMode;
        copy->m_pPoint = copyOf(node->m_pPoint);
        copy->m_pStartTangent = copyOf(node->m_pStartTangent);
        copy->m_pEndTangent = copyOf(node->m_pEndTangent);
        nodes.AddTail(copy);
    }
    return NewLine(nodes, source);
}

// The order of the two points matters: a becomes the head, and FoldHead takes the head as the end
// on the border.
CGDPLine* CTSmoothDartPleat::TwoNodeLine(const CGDPPoint* a, const CGDPPoint* b) {
    CGDCtrlPointList nodes;
    for (const CGDPPoint* p : {a, b}) {
        auto* node = new CGDCtrlPoint();
        node->m_nType = NODE_CORNER;
        node->m_pPoint = CopyPoint(p);
        nodes.AddTail(node);
    }
    return NewLine(nodes, nullptr);
}

void CTSmoothDartPleat::AddFoldRun(const std::vector<CLineRef>& segments, CGDPLine* first, CGDPLine* second,
                                   CFoldRunList* out) {
    if (segments.empty()) return;
    CFoldRun run;
    run.m_Segments = segments;
    run.m_pFirstFold = first;
    // Closing moves the copies' points, and CopyLine gives them points of their own, so the open
    // fold stays put. CloseRuns relies on that to find the same fold again when it opens the
    // darts.
    run.m_pFirstFoldCopy = CopyLine(first);
    run.m_pSecondFold = second;
    run.m_pSecondFoldCopy = CopyLine(second);
    out->push_back(run);
}

void CTSmoothDartPleat::MakeDartRuns(const std::vector<CGPPrimitive*>& items, const std::vector<CLineRef>& segments,
                                     CFoldRunList* out) {
    out->clear();
    // The direction of a dart's leg line is judged in the base size alone, and the result then
    // holds for all sizes.
    const int base = StyleBaseSize();
    for (CGPPrimitive* item : items) {
        // A leg line from the border point into the dart, and its mirror
        // about the dart's centre line.
        const CGDPPoint *legStart = nullptr, *legEnd = nullptr, *tip = nullptr;
        const CGDPLine* dartLine = nullptr;
        // Both the class and the sub-kind must match. An item that fits none of the branches
        // leaves the leg points null and is skipped below.
        if (auto* v = dynamic_cast<CGVDartBase*>(item); v && item->GetSubKind() == DART_V) {
            CVDartParams params;
            v->GetParams(&params);
            legStart = params.legStart, legEnd = params.legEnd, tip = params.apex, dartLine = params.dartLine;
        } else if (auto* t = dynamic_cast<CGTaperedDartBase*>(item); t && item->GetSubKind() == DART_TAPERED) {
            CTaperedDartParams params;
            t->GetParams(&params);
            legStart = params.mouthStart, legEnd = params.mouthEnd, tip = params.tipPoint, dartLine = params.upperLine;
        } else if (auto* pleat = dynamic_cast<CGPleat*>(item);
                   pleat && (dynamic_cast<CGKnifePleatBase*>(item) || dynamic_cast<CGBoxPleatBase*>(item))) {
            CPleatParams params;
            pleat->GetParams(&params);
            const CGDPPoint *p1 = params.lineStart1, *p2 = params.lineEnd1, *p3 = params.lineStart2,
                            *p4 = params.lineEnd2;
            if (!p1 || !p2 || !p3 || !p4) continue;
            std::vector<CLineRef> inside;
            // The opening lies on the border between the starts of the two pleat lines. Each fold
            // line is built from its border point inwards, p1 to p2 and p3 to p4.
            SegmentsBetween(p1, p3, segments, &inside);
            if (!inside.empty()) AddFoldRun(inside, TwoNodeLine(p1, p2), TwoNodeLine(p3, p4), out);
            // A pleat through the piece opens on the far side too.
            if (pleat->GetParam() == 0) {
                // On the far side the ends of the pleat lines are the border points, and the
                // border meets them in the opposite order, p4 before p2. The fold lines are turned
                // round as well, so that they again start on the border.
                SegmentsBetween(p4, p2, segments, &inside);
                if (!inside.empty()) AddFoldRun(inside, TwoNodeLine(p4, p3), TwoNodeLine(p2, p1), out);
            }
            continue;
        }
        if (!legStart || !legEnd || !tip || !dartLine) continue;
        std::vector<CLineRef> inside;
        SegmentsBetween(legStart, legEnd, segments, &inside);
        // Checked before any line is made, so a dart that is not on this border leaves no working
        // elements behind.
        if (inside.empty()) continue;
        // Works on a copy, because the line may be reversed below and the dart's own line must
        // keep its direction.
        CGDPLine* first = CopyLine(dartLine);
        // The fold line runs from the border into the dart.
        CPointList polyline;
        first->BuildSizePolyline(base, &polyline);
        if (polyline.GetCount() >= 2 && base < legStart->GetPosCount()) {
            const CPoint s = legStart->GetPos(base), h = polyline.GetHead(), t = polyline.GetTail();
            // If the tail is nearer the leg's border point than the head, the line runs outwards
            // and is reversed. With the leg start at (0,0), head (0,100) and tail (0,0), the
            // distances are 0 and 100, so it is turned.
            if (std::hypot(t.x - double(s.x), t.y - double(s.y)) < std::hypot(h.x - double(s.x), h.y - double(s.y))) {
                CGDCtrlPointList nodes;
                first->GetNodes(&nodes);
                CGDCtrlPointList reversed;
                for (CGDCtrlPoint* node : nodes) {
                    // Walking the line backwards turns the handle that led into a node into the
                    // one that leads out, so the two change places; otherwise curved legs would
                    // change shape.
                    std::swap(node->m_pStartTangent, node->m_pEndTangent);
                    reversed.AddHead(node);
                }
                // The line keeps its new first node as its head.
                reversed.GetHead()->m_nType = NODE_CORNER;
                first->SetNodes(reversed);
                first->MarkChanged(-1);
            }
        }
        // Copied after any reversal, so the second leg also begins at the border once it is
        // mirrored.
        CGDPLine* second = CopyLine(first);
        std::vector<CGDPPoint*> points;
        // Each point must come up once only, since mirroring it a second time would put it back
        // where it was.
        CollectLinePoints(second, &points);
        const int sizes = std::min(legStart->GetPosCount(), std::min(legEnd->GetPosCount(), tip->GetPosCount()));
        for (int s = 0; s < sizes; ++s) {
            const CPoint a = legStart->GetPos(s), b = legEnd->GetPos(s);
            // The mirror axis runs from the middle of the dart's mouth to its tip and is worked
            // out per size, as grading can change the dart. The halving is in whole units, so 3
            // and 4 give 3.
            const CPoint mid((a.x + b.x) / 2, (a.y + b.y) / 2);
            for (CGDPPoint* p : points) {
                if (s >= p->GetPosCount()) continue;
                CPoint m = p->GetPos(s);
                MirrorPoint2P(p->GetPos(s), mid, tip->GetPos(s), m);
                p->SetPos(s, m.x, m.y);
            }
        }
        // The points were moved directly and not through the line, so the line has to be told
        // before AddFoldRun copies it and before its polyline is read.
        second->MarkChanged(-1);
        AddFoldRun(inside, first, second, out);
    }
}

void CTSmoothDartPleat::OrderRuns(CFoldRunList& runs, const std::vector<CLineRef>& segments) {
    if (runs.size() < 2 || segments.empty()) return;
    CFoldRunList chain{runs.front()};
    CFoldRunList rest(runs.begin() + 1, runs.end());
    const int n = static_cast<int>(segments.size());
    while (!rest.empty()) {
        // Each round walks forward from the last segment of the chain to the first segment owned
        // by a remaining run. With runs at segments 2, 7 and 5 of 10, the walk from 2 meets 5
        // first, then 7.
        const int last = IndexOfSegment(segments, chain.back().m_Segments.back());
        int found = -1;
        for (int k = 1; last >= 0 && k < n && found < 0; ++k) {
            const CLineRef& s = segments[static_cast<size_t>((last + k) % n)];
            for (size_t r = 0; r < rest.size() && found < 0; ++r)
                for (const CLineRef& own : rest[r].m_Segments)
                    if (SameSegment(own, s)) {
                        found = static_cast<int>(r);
                        break;
                    }
        }
        // If the walk finds nothing, the first remaining run is erased without joining the chain.
        // One run leaves the rest in every round, so the loop ends.
        const size_t take = found < 0 ? 0 : static_cast<size_t>(found);
        if (found >= 0) chain.push_back(rest[take]);
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(take));
    }
    // The chain is a ring: the edge being trued starts after the widest
    // stretch of border between two of its darts (darts chosen from the last
    // to the first would otherwise make runs round the whole piece).
    size_t start = 0;
    int widest = -1;
    for (size_t k = 0; k < chain.size(); ++k) {
        const CFoldRun& prev = chain[(k + chain.size() - 1) % chain.size()];
        const int from = IndexOfSegment(segments, prev.m_Segments.back());
        const int to = IndexOfSegment(segments, chain[k].m_Segments.front());
        // The second modulo brings a negative difference back into range. With 10 segments and a
        // chain at 5, 7, 2 the gaps before each are 3, 2 and 5; the widest lies before 2, so the
        // chain is rotated to 2, 5, 7.
        const int gap = from < 0 || to < 0 ? -1 : ((to - from) % n + n) % n;
        if (gap > widest) widest = gap, start = k;
    }
    std::rotate(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(start), chain.end());
    runs = chain;
}

// The runs come out so that each dart sits between two neighbours: its first fold ends the one run
// and its second fold begins the next. CloseRuns depends on this pairing. Three darts give four
// runs when both outer segments are found.
void CTSmoothDartPleat::MakePieceRuns(const CFoldRunList& darts, const std::vector<CLineRef>& segments,
                                      CFoldRunList* out) const {
    out->clear();
    if (darts.empty() || segments.empty()) return;
    const int n = static_cast<int>(segments.size());
    auto segmentAt = [&](const CLineRef& s, int step) -> const CLineRef* {
        const int i = IndexOfSegment(segments, s);
        // Adding n before the last modulo lets a step of -1 from segment 0 land on the last one.
        // The pointer leads into segments, so it is only good while that list stays unchanged.
        return i < 0 ? nullptr : &segments[static_cast<size_t>(((i + step) % n + n) % n)];
    };
    CFoldRun run;
    if (const CLineRef* before = segmentAt(darts.front().m_Segments.front(), -1)) {
        // The outer runs have a fold on one side only; the pointers for the other side stay null,
        // and the code that reads them has to allow for that.
        run.m_Segments = {*before};
        run.m_pSecondFold = darts.front().m_pFirstFold;
        run.m_pSecondFoldCopy = darts.front().m_pFirstFoldCopy;
        out->push_back(run);
    }
    for (size_t i = 0; i + 1 < darts.size(); ++i) {
        const CFoldRun &r = darts[i], &next = darts[i + 1];
        // The same variable serves every run, so it is cleared to keep the folds of the previous
        // one out.
        run.Reset();
        const CGDPPoint* a = r.m_Segments.back().m_CtrlPoints.back()->m_pPoint;
        const CGDPPoint* b = next.m_Segments.front().m_CtrlPoints.front()->m_pPoint;
        SegmentsBetween(a, b, segments, &run.m_Segments);
        // The fold lines and their copies are passed on as pointers. When CloseRuns moves a copy
        // through a piece run, the dart run shows the same moved line.
        run.m_pFirstFold = r.m_pSecondFold;
        run.m_pFirstFoldCopy = r.m_pSecondFoldCopy;
        run.m_pSecondFold = next.m_pFirstFold;
        run.m_pSecondFoldCopy = next.m_pFirstFoldCopy;
        out->push_back(run);
    }
    if (const CLineRef* after = segmentAt(darts.back().m_Segments.back(), 1)) {
        run.Reset();
        run.m_Segments = {*after};
        run.m_pFirstFold = darts.back().m_pSecondFold;
        run.m_pFirstFoldCopy = darts.back().m_pSecondFoldCopy;
        out->push_back(run);
    }
}

namespace {

// Straight points, corners and dart or pleat openings all become corner nodes, so the node no
// longer tells them apart. WriteBackRun therefore looks at the old control point's type to keep an
// opening.
int NodeTypeOf(int ctrlType) {
    if (ctrlType == CPT_CURVE || ctrlType == CPT_FREE_CURVE) return NODE_CURVE;
    if (ctrlType == CPT_ARC) return NODE_ARC;
    return NODE_CORNER;
}

}  // namespace

// The node gets its own copies of the point and handles, so dragging it leaves the border as it is
// until WriteBackRun carries the positions over.
CGDCtrlPoint* CTSmoothDartPleat::NodeOnCtrlPoint(const CGPCtrlPoint* c) {
    auto* node = new CGDCtrlPoint();
    node->m_nType = NodeTypeOf(c->m_nType);
    node->m_nGrading = c->m_bGrading;
    node->m_nSectionMode = c->m_nFlagB;
    node->m_pPoint = c->m_pPoint ? CopyPoint(c->m_pPoint) : nullptr;
    node->m_pStartTangent = c->m_pStartTangent ? CopyPoint(c->m_pStartTangent) : nullptr;
    node->m_pEndTangent = c->m_pEndTangent ? CopyPoint(c->m_pEndTangent) : nullptr;
    return node;
}

void CTSmoothDartPleat::MakeWorkingLine(CFoldRun& run) {
    CGDCtrlPointList nodes;
    // One node is made per control point, in the same order, which is what lets WriteBackRun pair
    // nodes and control points by index.
    for (const CGPCtrlPoint* c : RunCtrlPoints(run)) nodes.AddTail(NodeOnCtrlPoint(c));
    // The run's ends are the joints at the darts: corners, so that the line
    // keeps them as its ends.
    if (!nodes.IsEmpty()) nodes.GetHead()->m_nType = nodes.GetTail()->m_nType = NODE_CORNER;
    run.m_pWorkingLine = NewLine(nodes, nullptr);
    run.m_pWorkingLine->MarkChanged(-1);
}

// Expects the list from MakePieceRuns: dart c lies between run c and run c + 1, so n runs have n -
// 1 darts to fold.
void CTSmoothDartPleat::CloseRuns(CFoldRunList& runs, int close) const {
    const int n = static_cast<int>(runs.size());
    if (n < 2) return;
    for (const CFoldRun& run : runs)
        for (CGDPLine* line : {run.m_pFirstFold, run.m_pFirstFoldCopy, run.m_pSecondFold, run.m_pSecondFoldCopy})
            if (line) line->MarkChanged(-1);
    CGStyle* style = GetStyle();
    const int sizes = style ? style->GetSizeCount() : 0;
    const int units = StyleUnitsPerMM();
    auto applyDart = [&](int c) {
        std::vector<CGDPPoint*> points;
        // Everything behind the dart moves as one rigid piece, while run c and all before it stay.
        // The first run is thus never moved and anchors the folded edge.
        for (int k = c + 1; k < n; ++k) {
            const CFoldRun& run = runs[static_cast<size_t>(k)];
            for (const CGDPLine* line : {run.m_pWorkingLine, run.m_pFirstFoldCopy, run.m_pSecondFoldCopy})
                CollectLinePoints(line, &points);
        }
        for (int s = 0; s < sizes; ++s) {
            CDPoint hA, dA, hB, dB;
            // The heads are read from the open folds, so a size skipped for want of a direction
            // when closing is skipped again when opening.
            if (!FoldHead(runs[static_cast<size_t>(c)].m_pSecondFold, s, units, &hA, &dA) ||
                !FoldHead(runs[static_cast<size_t>(c) + 1].m_pFirstFold, s, units, &hB, &dB))
                continue;
            // Closing lays B's side onto A; opening lays it back.
            const CDPoint from = close ? hB : hA, to = close ? hA : hB;
            const CDPoint fromDir = close ? CDPoint(dB.x - hB.x, dB.y - hB.y) : CDPoint(dA.x - hA.x, dA.y - hA.y);
            const CDPoint toDir = close ? CDPoint(dA.x - hA.x, dA.y - hA.y) : CDPoint(dB.x - hB.x, dB.y - hB.y);
            // The turn that brings one fold's direction onto the other's. It needs no bringing
            // into range, because only its cosine and sine are used.
            const double angle = std::atan2(toDir.y, toDir.x) - std::atan2(fromDir.y, fromDir.x);
            const double cosA = std::cos(angle), sinA = std::sin(angle);
            for (CGDPPoint* p : points) {
                if (s >= p->GetPosCount()) continue;
                const CPoint q = p->GetPos(s);
                // The point is taken relative to the fold head it leaves, turned, and set down at
                // the other head. From (100,0) to (60,0) with a quarter turn, (110,0) becomes
                // (60,10). Rounding to whole units means closing and opening agree only to within
                // that rounding.
                const double x = q.x - from.x, y = q.y - from.y;
                p->SetPos(s, static_cast<int>(std::lround(to.x + x * cosA - y * sinA)),
                          static_cast<int>(std::lround(to.y + x * sinA + y * cosA)));
            }
        }
    };
    // The order keeps the open folds valid: when dart c is handled, runs c and c + 1 must stand in
    // their open position relative to each other. With three runs, closing does dart 1 then dart
    // 0; opening does dart 0, which puts run 1 back, and then dart 1.
    if (close)
        for (int c = n - 2; c >= 0; --c) applyDart(c);
    else
        for (int c = 0; c <= n - 2; ++c) applyDart(c);
    for (const CFoldRun& run : runs)
        for (CGDPLine* line : {run.m_pWorkingLine, run.m_pFirstFoldCopy, run.m_pSecondFoldCopy})
            if (line) line->MarkChanged(-1);
}

void CTSmoothDartPleat::WriteBackRun(CFoldRun& run) {
    std::vector<CGPCtrlPoint*> points = RunCtrlPoints(run);
    const std::vector<CGDCtrlPoint*> nodes = NodesOf(run.m_pWorkingLine);
    // Below, surplus control points are dropped, or new ones added, just behind the first, so the
    // two end points at the darts survive. Five points and three nodes keep points 0, 3 and 4,
    // which then pair with the nodes in order.
    if (points.size() < 2 || nodes.size() < 2) return;
    while (points.size() > nodes.size()) points.erase(points.begin() + 1);
    while (points.size() < nodes.size()) points.insert(points.begin() + 1, new CGPCtrlPoint(m_pBorder));
    // The working points are hidden, so a new border point takes its visibility from the run's
    // first point instead of its source.
    const int visible = points.front()->m_pPoint ? points.front()->m_pPoint->IsVisible() : 1;
    // An existing design point is rewritten in place, so whatever shares it follows the new shape.
    // A missing one is created and added to the piece but not to m_Made, so RemoveOrphans leaves
    // it alone. A null source takes the handle off.
    auto copyInto = [&](CGDPPoint** target, const CGDPPoint* source) {
        if (!source) {
            *target = nullptr;
            return;
        }
        if (!*target) {
            *target = new CGDPPoint(m_pPiece, source->GetColor(), visible);
            m_pPiece->AddCtrlPoint(*target);
        }
        for (int s = 0; s < source->GetPosCount() && s < (*target)->GetPosCount(); ++s)
            (*target)->SetPos(s, source->GetPos(s).x, source->GetPos(s).y);
    };
    for (size_t i = 0; i < points.size(); ++i) {
        CGPCtrlPoint* c = points[i];
        const CGDCtrlPoint* node = nodes[i];
        // A corner, a dart or pleat opening stays what it was while its node
        // is a corner: the openings keep the darts on the border.
        const bool keep = node->m_nType == NODE_CORNER && c->m_nType != 0 &&
                          (c->m_nType == CPT_STRAIGHT || c->m_nType == CPT_CORNER || c->m_nType == CPT_OPENING_FIRST ||
                           c->m_nType == CPT_OPENING_SECOND);
        // A control point of type 0 also gets its type from the node. A former curve point whose
        // node was turned into a corner becomes CPT_STRAIGHT, and an opening whose node was turned
        // into a curve becomes CPT_CURVE.
        if (!keep)
            c->m_nType = node->m_nType == NODE_ARC ? CPT_ARC
                       : node->m_nType & (NODE_CURVE | NODE_CURVE_NATURAL) ? CPT_CURVE
                                                                           : CPT_STRAIGHT;
        c->m_bGrading = node->m_nGrading;
        copyInto(&c->m_pPoint, node->m_pPoint);
        copyInto(&c->m_pStartTangent, node->m_pStartTangent);
        copyInto(&c->m_pEndTangent, node->m_pEndTangent);
    }
    // The old segments no longer describe the run once points were added or dropped, so they are
    // replaced by one entry holding the full list in order.
    CLineRef segment;
    segment.m_pCurve = m_pBorder;
    segment.m_CtrlPoints = points;
    run.m_Segments = {segment};
}

void CTSmoothDartPleat::RemoveOrphans() {
    if (!m_pPiece) return;
    // Only elements the piece still lists are passed on. Others, removed in the meantime, are
    // dropped here by their pointer alone, without being read.
    CGDPPrimitiveList made;
    for (CGDPPrimitive* e : m_Made)
        if (m_pPiece->FindCtrlPoint(e)) made.AddTail(e);
    // Emptied before the deletion, so a second call has nothing left to offer. The border never
    // uses these points itself, because WriteBackRun copies positions and does not take over the
    // working points.
    m_Made.clear();
    m_pPiece->DeleteUnusedCtrlPoints(&made);
}

void CFoldRun::Draw(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                    const CViewTransform& view) const {
    // Only the fold copies are drawn, not the open folds, so the lines show where the darts lie at
    // the moment, closed or open. Parts that a run lacks are skipped.
    if (m_pWorkingLine) m_pWorkingLine->DrawPlacedWithNodes(size, dc, placement, colour, view);
    for (CGDPLine* fold : {m_pFirstFoldCopy, m_pSecondFoldCopy})
        if (fold) fold->DrawPlaced(size, dc, placement, colour, view);
}
