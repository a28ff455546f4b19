// The outlines and elements of one AAMA/ASTM block: boundary and sew
// segments joined into outlines, the border and inner lines with their
// control points and grade rule numbers, drill holes, notches and texts.
#include "exchange/ASTMReader.h"
#include "exchange/ASTMReaderLists.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"

#include <cmath>
#include <cstdlib>

using namespace astm;

namespace {

constexpr COLORREF kImportPointColour = RGB(255, 255, 255);
// Control points closer than this in both x and y are merged.
constexpr int kMergeUnits = 15;

// Hands back the double that PointDistanceEx writes into its third argument; the call's own return
// value is dropped. Closing gaps are compared with fractional tolerances through this value.
double ExactGap(CPoint a, CPoint b) {
    double exact = 0.0;
    PointDistanceEx(a, b, exact);
    return exact;
}

// A negative bestD means nothing has been measured yet. On a tie the first index stays, as the
// test is strict. An empty list also gives 0, so a caller must know the list has points before
// indexing with the result.
std::size_t NearestIndex(const std::vector<CPoint>& list, CPoint p) {
    std::size_t best = 0;
    double bestD = -1.0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const double d = SquaredDistance(list[i], p);
        if (bestD < 0.0 || d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// Drops a point only when it equals the one just before it. A closing point that repeats the start
// survives: A A B C A becomes A B C A.
void RemoveConsecutiveRepeats(std::vector<CPoint>& list) {
    std::vector<CPoint> out;
    out.reserve(list.size());
    for (const CPoint& p : list)
        if (out.empty() || out.back() != p) out.push_back(p);
    list.swap(out);
}

bool ListIsClockwise(const std::vector<CPoint>& list) { return IsClockwise(VectorToPointList(list)) != 0; }

// The sign is dropped, so outlines of either direction can be compared by size. Fewer than three
// points count as zero area.
double AbsArea(const std::vector<CPoint>& list) {
    return list.size() < 3 ? 0.0 : std::fabs(PolygonSignedArea(VectorToPointList(list)));
}

}  // namespace

// Tests one direction only: each point of a must be nearer than limit to b, while b may run far
// beyond a. An empty list on either side gives false, and a distance equal to the limit is already
// too far.
bool astm::LiesWithin(const std::vector<CPoint>& a, const std::vector<CPoint>& b, double limit) {
    if (a.empty() || b.empty()) return false;
    if (b.size() == 1) {
        for (const CPoint& p : a)
            if (ExactGap(p, b[0]) >= limit) return false;
        return true;
    }
    const std::size_t segments = b.size() - 1;
    // The search for a point starts at the segment that held the point before, since neighbours in
    // a tend to lie near the same part of b. The index wraps round, so the hint saves time without
    // changing the answer.
    std::size_t hint = 0;
    for (const CPoint& p : a) {
        bool near = false;
        for (std::size_t k = 0; k < segments && !near; ++k) {
            const std::size_t i = (hint + k) % segments;
            if (DistanceToSegment(p, b[i], b[i + 1]) < limit) {
                near = true;
                hint = i;
            }
        }
        if (!near) return false;
    }
    return true;
}

// Draws on a work budget that bounds the costly point comparisons. A request larger than the rest
// empties the budget: with 100 left, asking for 150 fails, and a later request for 10 fails too.
// Callers treat false as "do not do this step".
bool CASTMReader::SpendWork(long long amount) {
    if (amount < 0 || amount > m_nWorkLeft) {
        m_nWorkLeft = 0;
        return false;
    }
    m_nWorkLeft -= amount;
    return true;
}

// The point goes into whatever piece m_pPiece refers to at the time of the call. BuildText depends
// on this when it switches the member for a while.
CGDPPoint* CASTMReader::NewPiecePoint(CPoint at) {
    auto* point = new CGDPPoint(m_pPiece, kImportPointColour, 1);
    point->SetPos(-1, at.x, at.y);
    m_pPiece->AddCtrlPoint(point);
    return point;
}

// Tries to extend or close the outline with one segment, turning the segment round where needed.
// True means the segment is used up and left empty, even if it added no points; false leaves both
// lists as they were, so the caller can try it again after another join.
bool CASTMReader::JoinSegment(std::vector<CPoint>& outline, std::vector<CPoint>& segment) {
    if (segment.empty() || outline.empty()) return false;
    // Two tolerances: tol decides whether two end points meet, onTol whether an end of the segment
    // lies anywhere on the outline's line.
    const double tol = m_dFactor * 0.15;
    const double onTol = m_nUnitsPerMM * 0.05;
    const CPoint H = outline.front(), T = outline.back();
    const CPoint h = segment.front(), t = segment.back();
    auto meets = [tol](CPoint a, CPoint b) { return PointDistance(a, b) < tol; };
    // The cost is charged as the product of both point counts before any distance is measured. A
    // refusal sets the budget to zero, which also ends the loops in AssembleOutline.
    if (!SpendWork(static_cast<long long>(segment.size()) * static_cast<long long>(outline.size()) * 2)) return false;
    const CPointList outlineList = VectorToPointList(outline);
    bool hOn = DistanceToPolyline(h.x, h.y, outlineList) <= onTol;
    bool tOn = DistanceToPolyline(t.x, t.y, outlineList) <= onTol;
    // The end-to-end test is a fallback for when neither end lies on the outline's line, for
    // example across a small gap between two segments.
    if (!hOn && !tOn) {
        hOn = meets(h, H) || meets(h, T);
        tOn = meets(t, H) || meets(t, T);
    }
    // A segment that follows the outline would only double its points, so it is consumed without
    // adding any.
    if (RunTogether(segment, outline, tol)) {
        segment.clear();
        return true;
    }
    std::vector<CPoint> add;
    // With both ends on the outline the segment closes it. The branches below collect in add the
    // stretch that leads from the outline's end T back to its start H, and it is appended once at
    // the end.
    if (hOn && tOn) {
        if (meets(h, T)) {
            if (meets(t, H)) {
                add = segment;
            } else {
                // The segment starts at T but runs on past H, so it is cut at its point nearest to
                // H and H itself takes that place. If index 6 is nearest, points 0 to 5 are added
                // and then H, which closes the outline exactly.
                const std::size_t stop = NearestIndex(segment, H);
                add.assign(segment.begin(), segment.begin() + static_cast<std::ptrdiff_t>(stop));
                add.push_back(H);
            }
        } else if (meets(t, T)) {
            // Here the segment's last point meets T, so it is walked backwards and then treated
            // like the case above.
            std::vector<CPoint> back(segment.rbegin(), segment.rend());
            if (meets(h, H)) {
                add = back;
            } else {
                const std::size_t stop = NearestIndex(back, H);
                add.assign(back.begin(), back.begin() + static_cast<std::ptrdiff_t>(stop));
                add.push_back(H);
            }
        } else {
            // Neither end is taken to start at T, so the stretch begins just after the point
            // nearest to T. With index 2 nearest to T and 7 nearest to H, points 3 to 6 are added,
            // then H. If no points lie between, H alone is added.
            const std::size_t from = NearestIndex(segment, T) + 1;
            if (meets(t, H)) {
                for (std::size_t i = from; i < segment.size(); ++i) add.push_back(segment[i]);
            } else {
                const std::size_t stop = NearestIndex(segment, H);
                for (std::size_t i = from; i < stop; ++i) add.push_back(segment[i]);
            }
            add.push_back(H);
        }
        outline.insert(outline.end(), add.begin(), add.end());
    } else if (hOn) {
        // With one end on the outline, that end must also meet H or T. A segment that touches the
        // outline somewhere in its middle is refused, as it cannot lengthen it. Before the start
        // it is inserted in reverse, so that h comes next to H.
        if (meets(h, T)) outline.insert(outline.end(), segment.begin(), segment.end());
        else if (meets(h, H)) outline.insert(outline.begin(), segment.rbegin(), segment.rend());
        else return false;
    } else if (tOn) {
        if (meets(t, H)) outline.insert(outline.begin(), segment.begin(), segment.end());
        else if (meets(t, T)) outline.insert(outline.end(), segment.rbegin(), segment.rend());
        else return false;
    } else {
        return false;
    }
    segment.clear();
    return true;
}

// Starts from the segment with the most points and joins others until the ends meet, then brings
// the result to a common form: no adjacent repeats, not clockwise, and exactly closed if nearly
// so. The outline may still be open at the end, and segments that found no place stay in the list.
void CASTMReader::AssembleOutline(std::vector<std::vector<CPoint>>& segments, std::vector<CPoint>* outline) {
    outline->clear();
    if (segments.empty()) return;
    const double tol = m_dFactor * 0.15;
    if (segments.size() == 1) {
        *outline = segments[0];
        segments.clear();
    } else {
        std::size_t most = 0;
        for (std::size_t i = 1; i < segments.size(); ++i)
            if (segments[i].size() > segments[most].size()) most = i;
        *outline = std::move(segments[most]);
        segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(most));
        // An empty outline counts as closed, which ends the joining at once. That happens when the
        // longest segment has no points, so the others have none either.
        auto gap = [&] { return outline->empty() ? 0.0 : ExactGap(outline->front(), outline->back()); };
        std::size_t passes = 0;
        bool done = gap() <= tol;
        while (!done && !segments.empty() && m_nWorkLeft > 0) {
            // Counts scans since the last join and stops when they outnumber the segments left.
            // With two segments that fit nowhere, the third scan is not begun.
            if (++passes > segments.size()) break;
            for (std::size_t i = 0; i < segments.size() && !done;) {
                if (segments[i].empty()) {
                    segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(i));
                    // The index stays put, because the erase has moved the next segment into this
                    // place.
                    continue;
                }
                const bool used = JoinSegment(*outline, segments[i]);
                if (used) {
                    segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(i));
                    // A join gives the outline a new end, so a segment refused earlier may fit now
                    // and the count starts afresh.
                    passes = 0;
                    done = gap() <= tol;
                    // The scan starts again at the first segment: a new pass.
                    break;
                }
                ++i;
                done = gap() <= tol;
                if (m_nWorkLeft <= 0) break;
            }
        }
    }
    RemoveConsecutiveRepeats(*outline);
    if (ListIsClockwise(*outline)) std::reverse(outline->begin(), outline->end());
    // Ends within the tolerance are made equal, because BuildBlock tests for a closed outline by
    // exact comparison. Without this a nearly closed sew outline would count as open, and a cut
    // outline would get an extra tiny closing edge.
    if (outline->size() > 1 && outline->back() != outline->front() && ExactGap(outline->back(), outline->front()) <= tol)
        outline->back() = outline->front();
}

// The last resort for a block with no usable boundary or sew outline. It takes the closed inner
// line of largest area, or else the box around all inner points. The line taken is removed from
// segments, so BuildBlock does not build it again as an inner line; with the box, the segments all
// stay. With no points the outline stays empty.
void CASTMReader::OutlineFromInnerLines(std::vector<std::vector<CPoint>>& segments, std::vector<CPoint>* outline) {
    outline->clear();
    int best = -1;
    // Starts below zero so that a closed line of zero area can still be chosen.
    double bestArea = -1.0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::vector<CPoint>& s = segments[i];
        // The closing point is counted, so a line needs at least five points: a closed triangle
        // has four and is passed over.
        if (s.size() <= 4 || s.front() != s.back()) continue;
        const double area = AbsArea(s);
        if (area > bestArea) {
            bestArea = area;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0) {
        *outline = std::move(segments[static_cast<std::size_t>(best)]);
        segments.erase(segments.begin() + best);
        return;
    }
    CPointList all;
    for (const auto& s : segments)
        for (const CPoint& p : s) all.AddTail(p);
    if (all.IsEmpty()) return;
    const CRect box = BoundingRectOfPoints(all);
    *outline = {CPoint(box.left, box.top), CPoint(box.right, box.top), CPoint(box.right, box.bottom),
                CPoint(box.left, box.bottom), CPoint(box.left, box.top)};
}

namespace {
// One node of a border or inner line while it is laid out: its position, kind
// and grading, before the control points are made.
struct CImportNode {
    CPoint at;
    bool curve = false;
    bool graded = false;
    // Stays 0 when no rule number is found. A node can be graded and still have 0 here.
    int rule = 0;
};

// The nodes of an outline: each point's kind (a curve point that is no turn
// point bends the line, any other is a corner) and grade rule, with the merge
// of close points. A point merges into the node before only when it lies
// within the tolerance of where that node's group began: a dense outline whose
// every step is shorter than the tolerance keeps a node per tolerance instead
// of collapsing into its first point.
template <class Lists>
std::vector<CImportNode> LayOutImportNodes(const std::vector<CPoint>& points, Lists& lists) {
    std::vector<CImportNode> nodes;
    // Holds where the current group began and does not follow the node when a corner moves it. For
    // points at x = 0, 10 and 20 on one level, 10 merges into 0; even if it pulls the node to 10,
    // the point at 20 is measured from 0 and starts a new node.
    CPoint anchor;
    for (const CPoint& at : points) {
        CImportNode k;
        k.at = at;
        k.curve = lists.IsCurve(at) && !lists.IsTurn(at);
        k.graded = lists.TakeGradePoint(at, &k.rule);
        // The test for an empty list comes first, so the anchor is not read before it is set. A
        // difference of exactly kMergeUnits in x or y is enough for a new node.
        if (nodes.empty() || std::abs(k.at.x - anchor.x) >= kMergeUnits || std::abs(k.at.y - anchor.y) >= kMergeUnits) {
            nodes.push_back(k);
            anchor = k.at;
            continue;
        }
        CImportNode& last = nodes.back();
        // What a merged point passes on depends on its rank. A graded corner takes over position,
        // kind and rule, even from an earlier graded corner. A graded curve point lends its rule
        // to an ungraded node. An ungraded corner moves a curve node and makes it a corner, but
        // the node keeps its grading. Anything else is dropped.
        if (k.graded && !k.curve) {
            last.at = k.at;
            last.curve = false;
            last.graded = true;
            last.rule = k.rule;
        } else if (k.graded && !last.graded) {
            last.graded = true;
            last.rule = k.rule;
        } else if (!k.curve && last.curve) {
            last.at = k.at;
            last.curve = false;
        }
    }
    return nodes;
}

// Merging compares a point with its own group, so a line that doubles back can keep repeated
// places: A B A has three nodes but two distinct positions.
std::size_t DistinctPositions(const std::vector<CImportNode>& nodes) {
    std::unordered_set<std::uint64_t> seen;
    for (const CImportNode& n : nodes) seen.insert(PointKey(n.at));
    return seen.size();
}
}  // namespace

// Accepts an open or closed outline and stores it without the closing repeat, in a direction that
// is not clockwise. Nothing is added to the piece until the checks have passed, so a null result
// leaves no half-built border; callers must expect null.
CGBorder* CASTMReader::BuildBorder(std::vector<CPoint> outline, CBlockLists& lists) {
    if (outline.size() > 2 && outline.back() == outline.front()) outline.pop_back();
    if (outline.size() < 2) return nullptr;
    // The first point keeps its place while the rest turn round: A B C D becomes A D C B.
    if (ListIsClockwise(outline)) std::reverse(outline.begin() + 1, outline.end());
    RemoveConsecutiveRepeats(outline);
    // A second look for the closing point, needed when the end was repeated: A B C A A loses one A
    // above and the other here.
    if (outline.size() > 1 && outline.back() == outline.front()) outline.pop_back();
    if (outline.size() < 2) return nullptr;
    const std::vector<CImportNode> nodes = LayOutImportNodes(outline, lists);
    // A border of fewer than three distinct points has no area: its grain
    // line and notches would be lost without a word, so the piece is left out
    // by name instead.
    if (DistinctPositions(nodes) < 3) {
        m_FlatOutlinePieces.insert(m_pBlockOwner->m_strName);
        return nullptr;
    }
    auto* border = new CGBorder(m_pPiece);
    m_pPiece->AddPrimitive(border);
    m_pPiece->AddToSize(m_nSlot, border);
    CCtrlPointList points;
    for (const CImportNode& n : nodes) {
        auto* cp = new CGPCtrlPoint(border);
        cp->m_nType = n.curve ? CPT_CURVE : CPT_STRAIGHT;
        cp->m_pPoint = NewPiecePoint(n.at);
        cp->m_bGrading = n.graded ? 1 : 0;
        // A graded point is recorded even with rule 0, but only a nonzero number counts as proof
        // that rule numbers were read.
        if (n.graded) m_RuleOf[cp] = n.rule;
        if (n.graded && n.rule != 0) m_bRuleNumbersRead = true;
        points.AddTail(cp);
    }
    border->SetCtrlPoints(points, 0);
    border->SetModifiedInPiece(-1);
    return border;
}

// Builds an inner line, open or closed. For A B C A the closing point is dropped and the closure
// is kept as a flag on the line. Too few points give null before anything is added to the piece,
// so BuildBlock can pass short or empty lists without checking.
CGAssistantCurve* CASTMReader::BuildInnerLine(std::vector<CPoint> points, CBlockLists& lists) {
    RemoveConsecutiveRepeats(points);
    if (points.size() < 2) return nullptr;
    bool closed = false;
    if (points.back() == points.front()) {
        closed = true;
        points.pop_back();
        if (points.size() < 2) return nullptr;
    }
    std::vector<CImportNode> nodes = LayOutImportNodes(points, lists);
    // The merge can shrink a very short line to a single node, which makes no line.
    if (nodes.size() < 2) return nullptr;
    if (!closed) {
        // The ends of an open line become graded corners whatever the file says of them. Their
        // rule is left as read, so it may be 0.
        for (CImportNode* end : {&nodes.front(), &nodes.back()}) {
            end->curve = false;
            end->graded = true;
        }
    }
    auto* line = new CGDPLine(m_pPiece, kImportPointColour, 1);
    m_pPiece->AddCtrlPoint(line);
    CGDCtrlPointList list;
    for (const CImportNode& n : nodes) {
        auto* node = new CGDCtrlPoint();
        node->m_nType = n.curve ? NODE_CURVE : NODE_CORNER;
        node->m_pPoint = NewPiecePoint(n.at);
        node->m_nGrading = n.graded ? 1 : 0;
        // Unlike on the border, a rule of 0 gets no entry, so the ends graded by force above do
        // not appear as numbered points.
        if (n.rule != 0) m_RuleOf[node] = n.rule, m_bRuleNumbersRead = true;
        list.AddTail(node);
    }
    line->SetNodes(list);
    line->SetClosed(closed ? 1 : 0);
    auto* curve = new CGAssistantCurve(m_pPiece, line);
    m_pPiece->AddPrimitive(curve);
    m_pPiece->AddToSize(m_nSlot, curve);
    curve->SetModified(-1);
    return curve;
}

// The rule number found at the hole's position is stored as its match number, 0 if none is set.
// The sign of the radius is dropped.
void CASTMReader::BuildDrillHole(const CASTMDrillRecord& drill, CBlockLists& lists) {
    const CPoint at(drill.x, drill.y);
    int rule = 0;
    lists.TakeGradePoint(at, &rule);
    CGDrillAttr attributes;
    attributes.m_nOperation = drill.fromFile;
    attributes.m_nRadius = std::abs(drill.radius);
    attributes.m_nMatchNumber = rule;
    auto* hole = new CGDrillHole(m_pPiece, NewPiecePoint(at), attributes);
    m_pPiece->AddPrimitive(hole);
    m_pPiece->AddToSize(m_nSlot, hole);
}

void CASTMReader::BuildText(const CASTMTextRecord& text) {
    // A shown text is placed in the block's piece in the block's size, also
    // while the block is built in a one-slot piece, where and when the
    // reading of whole blocks places it: the same text of another size's
    // block of the piece is graded with it (CSizeBlockTexts).
    CGPattern* const block = m_pPiece;
    // NewPiecePoint adds to m_pPiece, so the member is switched for the duration of Place and put
    // back afterwards. A point made after the switch back would land in the block's piece instead.
    m_pPiece = m_pBlockOwner;
    m_SizeTexts.Place(m_pPiece, m_nSize, CPoint(text.x, text.y), text.font, text.text,
                      [this](CPoint at) { return NewPiecePoint(at); });
    m_pPiece = block;
}

// Keeps the first of any notches less than 1 mm apart and preserves the order of the rest.
// Distances are taken to kept notches only: of three at 0, 0.8 and 1.6 mm the second goes, and the
// third stays because it is 1.6 mm from the first.
void CASTMReader::DropDuplicateNotches() {
    // Kept notches by 1 mm cell, so each record looks at its neighbour cells.
    const int cell = m_nUnitsPerMM > 0 ? m_nUnitsPerMM : 1;
    std::unordered_map<std::uint64_t, std::vector<CPoint>> kept;
    std::vector<CASTMNotchRecord> out;
    for (const CASTMNotchRecord& n : m_Notches) {
        // Rounding down keeps the cells equally wide across zero. With a cell of 100, -5 falls in
        // cell -1 and 5 in cell 0, where plain integer division would put both in 0.
        const int cx = static_cast<int>(std::floor(static_cast<double>(n.x) / cell));
        const int cy = static_cast<int>(std::floor(static_cast<double>(n.y) / cell));
        bool near = false;
        // Cells are as wide as the distance limit, so a notch near enough to matter lies in the
        // same cell or one next to it.
        for (int dx = -1; dx <= 1 && !near; ++dx)
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                const auto it = kept.find(PointKey(CPoint(cx + dx, cy + dy)));
                if (it == kept.end()) continue;
                for (const CPoint& p : it->second)
                    if (PointDistance(p, CPoint(n.x, n.y)) < m_nUnitsPerMM) near = true;
            }
        if (near) continue;
        kept[PointKey(CPoint(cx, cy))].push_back(CPoint(n.x, n.y));
        out.push_back(n);
    }
    m_Notches.swap(out);
}

void CASTMReader::BuildNotches(CGPCurve* border) {
    // The border is rebuilt once for all the block's notches: a notch placed
    // on it changes none of its geometry.
    border->SetModified(m_nSlot);
    border->EnsureRebuilt(m_nSlot);
    CPointList poly;
    // Read after the rebuild and shared by the notches below, which measure their place along it.
    border->GetPolyline(m_nSlot, &poly);
    for (const CASTMNotchRecord& record : m_Notches) BuildNotch(border, poly, record);
}

// Finds the place on the border nearest the record and ties the notch to control points rather
// than to fixed coordinates. On a control point it sits at distance 0 from it; between two it is
// held by a ratio. A record with no border within m_dTolerance gives no notch.
void CASTMReader::BuildNotch(CGPCurve* border, const CPointList& poly, const CASTMNotchRecord& record) {
    CPoint hit;
    double distance = 0.0;
    CGPCtrlPoint *start = nullptr, *atEnd = nullptr, *end = nullptr;
    if (!border->PickSegmentEx(m_nSlot, m_dTolerance, record.x, record.y, &hit, &distance, &start, &atEnd, &end))
        return;
    // Checked before the notch is created, so a failed pick adds nothing to the piece.
    if (!atEnd && (!start || !end)) return;
    auto* notch = new CGNotch(m_pPiece);
    m_pPiece->AddPrimitive(notch);
    CNotchAttributes attributes;
    attributes.type = record.type;
    attributes.depth = static_cast<int>(std::trunc(record.depth));
    attributes.width = static_cast<int>(std::trunc(record.width));
    attributes.angle = record.angleGiven ? record.angle : 0.0;
    notch->SetNotchAttributes(attributes);
    // A missing angle is stored as 0 above, so this note is what tells it from an angle given as
    // 0.
    m_NotchAngleGiven[notch] = record.angleGiven;
    if (atEnd) {
        notch->SetByUniformDistance(border, atEnd->m_pPoint, 0, 1, 0, 0);
    } else {
        const CPoint a = start->m_pPoint->GetPos(m_nSlot), b = end->m_pPoint->GetPos(m_nSlot);
        // Measures along the border's line, so that a notch on a curve gets its share of the
        // curve's length. The straight distance stands in when no part can be extracted.
        auto along = [&](CPoint from, CPoint to) {
            CPointList part;
            if (ExtractClosedPartCCW(m_nUnitsPerMM, poly, from.x, from.y, to.x, to.y, part)) return PolylineLength(part);
            return PointDistance(from, to);
        };
        const int d1 = along(a, hit), d2 = along(a, b);
        // With 30 units to the notch and 120 between the control points the ratio is 0.25. Two
        // points with no length between them give 0, which avoids dividing by zero.
        const double ratio = d2 > 0 ? static_cast<double>(d1) / d2 : 0.0;
        notch->SetByUniformPosition(border, start->m_pPoint, end->m_pPoint, ratio, 1, 0, 0);
    }
    m_pPiece->AddToSize(m_nSlot, notch);
}

// Turns the mirror line of the current size into an axis between two neighbouring control points
// of the border. The mirror ends are looked up by size but border positions by slot. If either end
// is off the border, or the points found are not neighbours, no axis is set.
void CASTMReader::SetMirrorAxis(CGPCurve* border) {
    const std::size_t s = static_cast<std::size_t>(m_nSize);
    if (s >= m_MirrorStart.size()) return;
    CGPCtrlPoint* ends[2] = {nullptr, nullptr};
    const CPoint m[2] = {m_MirrorStart[s], m_MirrorEnd[s]};
    for (int i = 0; i < 2; ++i) {
        CPoint hit;
        double distance = 0.0;
        CGPCtrlPoint *start = nullptr, *atEnd = nullptr, *end = nullptr;
        if (!border->PickSegmentEx(m_nSlot, m_nUnitsPerMM * 0.05, m[i].x, m[i].y, &hit, &distance, &start, &atEnd,
                                   &end))
            return;
        // An end between two control points goes to the nearer one, and to the later one when both
        // are equally near.
        if (atEnd) ends[i] = atEnd;
        else if (start && end)
            ends[i] = SquaredDistance(start->m_pPoint->GetPos(m_nSlot), hit) <
                              SquaredDistance(end->m_pPoint->GetPos(m_nSlot), hit)
                          ? start
                          : end;
        if (!ends[i]) return;
    }
    const int n = border->GetCtrlPointCount();
    const int i1 = border->GetCtrlPointIndex(ends[0]), i2 = border->GetCtrlPointIndex(ends[1]);
    if (n < 2 || i1 < 0 || i2 < 0) return;
    // The axis is passed in border order, first point before second. The remainder joins the last
    // point to the first: with five points, index 4 is followed by (4 + 1) % 5 = 0.
    if ((i1 + 1) % n == i2) m_pPiece->SetSymmetryAxis(ends[0]->m_pPoint, ends[1]->m_pPoint);
    else if ((i2 + 1) % n == i1) m_pPiece->SetSymmetryAxis(ends[1]->m_pPoint, ends[0]->m_pPoint);
}

// Chooses the lists, assembles the cut and sew outlines, decides which becomes the border, then
// adds inner lines, drill holes, notches and texts. The border must come before notches and axis,
// which are placed on it. The drill, notch and text records are emptied on both ways out, so none
// carry over to the next block.
void CASTMReader::BuildBlock(CBlockLists& lists, bool astm) {
    // ASTM vertices that are not among the AAMA vertices are added as curve points, so they bend
    // the line unless they are turn points too.
    if (astm && !lists.astmVertices.empty()) {
        std::unordered_set<std::uint64_t> known;
        for (const CPoint& p : lists.aamaVertices) known.insert(PointKey(p));
        for (const CPoint& p : lists.astmVertices)
            if (known.count(PointKey(p)) == 0) lists.curve.push_back(p);
    }
    // The choice is made separately for boundary, sew and inner lines, so a block with an ASTM
    // boundary but no ASTM sew lines still uses the other sew list.
    auto& boundary = astm && !lists.astmBoundary.empty() ? lists.astmBoundary : lists.boundary;
    auto& sewSegments = astm && !lists.astmSew.empty() ? lists.astmSew : lists.sew;
    auto& internal = astm && !lists.astmInternal.empty() ? lists.astmInternal : lists.internal;
    // Where an outline comes in several pieces, the ends of its open segments are marked as turn
    // points. LayOutImportNodes then makes the joints corners even if they are listed as curve
    // points.
    for (const auto* segs : {&boundary, &sewSegments}) {
        if (segs->size() < 2) continue;
        for (const auto& s : *segs)
            if (!s.empty() && s.front() != s.back()) {
                lists.turn.push_back(s.front());
                lists.turn.push_back(s.back());
            }
    }
    // Must follow the last additions to the curve and turn lists and come before the border and
    // inner lines are laid out from them.
    lists.IndexPoints();
    std::vector<CPoint> cut, sew;
    AssembleOutline(boundary, &cut);
    AssembleOutline(sewSegments, &sew);
    if (cut.size() > (astm ? 2u : 3u) && cut.back() != cut.front()) cut.push_back(cut.front());
    RemoveConsecutiveRepeats(cut);
    RemoveConsecutiveRepeats(sew);
    bool sewDropped = false;
    // The budget is asked first; if it refuses, the comparison is skipped and the sew outline is
    // kept. A sew outline that runs with the cut is dropped, and sewDropped later has the doubled
    // notches thinned out.
    if (!cut.empty() && !sew.empty() &&
        SpendWork(static_cast<long long>(cut.size()) * static_cast<long long>(sew.size()) * 2) &&
        RunTogether(cut, sew, m_nUnitsPerMM)) {
        sew.clear();
        sewDropped = true;
    }
    const std::size_t s = static_cast<std::size_t>(m_nSize);
    const bool mirror = m_bBlockMirror && s < m_MirrorStart.size();
    bool seamBlock = false;
    // The mirror ends as the sew outline gives them; they replace the
    // block's only when the sew outline becomes the border, as the axis is
    // looked for on the border.
    CPoint m1, m2;
    if (mirror) {
        m1 = m_MirrorStart[s];
        m2 = m_MirrorEnd[s];
    }
    if (m_bSeamAllowance && sew.size() >= 2) {
        if (mirror) {
            const double onTol = m_nUnitsPerMM * 0.05;
            auto onMirror = [&](CPoint p) { return DistanceToSegment(p, m1, m2) <= onTol; };
            if (sew.front() != sew.back()) {
                // An open sew outline with both ends on the mirror line is closed along that line,
                // its ends set to the mirror ends. The cut outline is closed as well.
                if (onMirror(sew.front()) && onMirror(sew.back())) {
                    sew.front() = m1;
                    sew.back() = m2;
                    sew.push_back(sew.front());
                    if (!cut.empty() && cut.front() != cut.back()) cut.push_back(cut.front());
                }
            } else {
                CPointList hits;
                IntersectLine2PPolyline(m1.x, m1.y, m2.x, m2.y, VectorToPointList(sew), hits);
                std::vector<CPoint> h = ListToVector(hits);
                // A line can cross the outline more than twice, so the crossings nearest the two
                // mirror ends are taken. If both ends pick the same one, the list stays as it is
                // and the mirror ends are left alone.
                if (h.size() >= 3) {
                    const CPoint n1 = h[NearestIndex(h, m1)], n2 = h[NearestIndex(h, m2)];
                    if (n1 != n2) h = {n1, n2};
                }
                if (h.size() == 2) {
                    std::vector<CPoint> ring(sew.begin(), sew.end() - 1);
                    int i1 = -1, i2 = -1;
                    for (std::size_t i = 0; i < ring.size(); ++i) {
                        if (ring[i] == h[0] && i1 < 0) i1 = static_cast<int>(i);
                        if (ring[i] == h[1] && i2 < 0) i2 = static_cast<int>(i);
                    }
                    const int n = static_cast<int>(ring.size());
                    // The crossings replace the mirror ends only if both are points of the outline
                    // and next to each other. The closing point is left out of ring, so in a ring
                    // of six, indices 0 and 5 are neighbours as well: their difference is n - 1.
                    if (i1 >= 0 && i2 >= 0 && (std::abs(i1 - i2) == 1 || std::abs(i1 - i2) == n - 1)) {
                        m1 = h[0];
                        m2 = h[1];
                    }
                }
            }
        }
        if (sew.front() == sew.back() && sew.size() > 3) seamBlock = true;
    }
    // An open sew outline counts as zero, so any cut outline with area outranks it.
    const double sewArea = (sew.size() >= 4 && sew.front() == sew.back()) ? AbsArea(sew) : 0.0;
    const double cutArea = AbsArea(cut);
    CGBorder* border = nullptr;
    if (seamBlock) {
        CGAssistantCurve* target = nullptr;
        // In a seam block the smaller outline becomes the border when it is the sew line, and the
        // larger cut line is kept as a temporary inner line in m_SeamTargets. Otherwise the roles
        // are swapped.
        if (cutArea > sewArea) {
            border = BuildBorder(sew, lists);
            if (!cut.empty() && cut.front() != cut.back()) cut.push_back(cut.front());
            target = BuildInnerLine(cut, lists);
            if (mirror) {
                // Written back here because SetMirrorAxis reads these members further down.
                m_MirrorStart[s] = m1;
                m_MirrorEnd[s] = m2;
            }
        } else {
            border = BuildBorder(cut, lists);
            target = BuildInnerLine(sew, lists);
        }
        if (target) {
            target->SetTemporary(1);
            m_SeamTargets.insert(target);
        }
    } else if (cut.size() > 3) {
        // Without a seam block the outline of larger area is the border and the other an inner
        // line. On equal areas the sew outline is taken.
        if (cutArea > sewArea) {
            border = BuildBorder(cut, lists);
            if (sew.size() >= 2) BuildInnerLine(sew, lists);
        } else {
            border = BuildBorder(sew, lists);
            BuildInnerLine(cut, lists);
        }
    } else if (sew.size() > 3) {
        border = BuildBorder(sew, lists);
        BuildInnerLine(cut, lists);
    } else {
        std::vector<CPoint> outline;
        OutlineFromInnerLines(internal, &outline);
        // Reached when the inner lines hold no points at all. Nothing is built, and the pending
        // records are discarded.
        if (outline.size() < 3) {
            m_Drills.clear();
            m_Notches.clear();
            m_Texts.clear();
            return;
        }
        border = BuildBorder(outline, lists);
        if (cut.size() >= 2) BuildInnerLine(cut, lists);
        if (sew.size() >= 2) BuildInnerLine(sew, lists);
    }
    for (auto& segment : internal) BuildInnerLine(segment, lists);
    // The axis is taken from the sample size alone, after the mirror ends have had their last
    // change.
    if (border && mirror && m_nSize == m_nSampleSize) SetMirrorAxis(border);
    for (const CASTMDrillRecord& d : m_Drills) BuildDrillHole(d, lists);
    m_Drills.clear();
    if (!m_Notches.empty()) {
        // Thinning has to come before the notches are built, as it works on the records. Without a
        // border the records are discarded.
        if (sewDropped) DropDuplicateNotches();
        if (border) BuildNotches(border);
        m_Notches.clear();
    }
    if (m_bReadTexts)
        for (const CASTMTextRecord& t : m_Texts) BuildText(t);
    m_Texts.clear();
}
