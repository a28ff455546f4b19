// Grading methods of the runs between the selected grading points, the
// re-grading of pieces through their selected grading points (carrying the
// darts that rest on re-fitted runs), and the re-grading of a run when one of
// its grading points becomes an ordinary point.
#include "tools/select/SelectTool.h"

#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineParts.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "tools/select/SelectInternals.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// RegradePiece refits these kinds as curves in a first pass. Primitives of other kinds wait for a
// second pass that starts from the saved point positions.
constexpr int kRefitCurveKinds = PK_BORDER | PK_INNER_BORDER | PK_SEAM_LINE | PK_INNER_SEAM_LINE;

template <class T>
bool Contains(const std::vector<T>& v, const T& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// The method word of an item: its node's, else its control point's.
int MethodWord(const CSelItem& item) {
    // The node wins when an item has both, and an item with neither reads as 0, meaning no method
    // bits.
    if (item.m_pNode) return item.m_pNode->m_nSectionMode;
    return item.m_pCtrlPoint ? item.m_pCtrlPoint->m_nFlagB : 0;
}

// Sets and clears bits of the item's words, on its control point and its node.
void ChangeWords(const CSelItem& item, int set, int clear) {
    // Clearing comes before setting, so a bit named in both masks ends up set. Bits in neither
    // mask keep their value.
    if (item.m_pCtrlPoint) item.m_pCtrlPoint->m_nFlagB = (item.m_pCtrlPoint->m_nFlagB & ~clear) | set;
    if (item.m_pNode) item.m_pNode->m_nSectionMode = (item.m_pNode->m_nSectionMode & ~clear) | set;
}

// Gives -1 for a node that isn't on the line. SetMethod compares two of these indexes to put the
// ends of an open run in line order.
int NodeIndex(const CGDPLine* line, const CGDCtrlPoint* node) {
    int i = 0;
    for (POSITION pos = line->GetFirstNodePosition(); pos; ++i)
        if (line->GetNextNode(pos) == node) return i;
    return -1;
}

// What a carried dart stands on: its two border points and its lines.
struct CDartFrame {
    // These point into the piece's own elements and own nothing. The refit can give the border
    // other points, so a frame must be read again after it and not kept across it.
    CGDPPoint* a = nullptr;
    CGDPPoint* b = nullptr;
    std::vector<CGDPPoint*> inner;  // a third (and fourth) point that pins it
    std::vector<CGDPLine*> lines;
};

// Needs both the class and the sub-kind to match. The result is false for other darts and for one
// lacking either border point, so after true a caller may use a and b without a null test.
bool FrameOfDart(CGPPrimitive* dart, CDartFrame* frame) {
    if (auto* v = dynamic_cast<CGVDartBase*>(dart); v && dart->GetSubKind() == DART_V) {
        CVDartParams p;
        v->GetParams(&p);
        *frame = CDartFrame{p.legStart, p.legEnd, {p.apex}, {}};
        if (p.dartLine) frame->lines.push_back(p.dartLine);
    } else if (auto* t = dynamic_cast<CGTaperedDartBase*>(dart); t && dart->GetSubKind() == DART_TAPERED) {
        CTaperedDartParams p;
        t->GetParams(&p);
        *frame = CDartFrame{p.mouthStart, p.mouthEnd, {p.waistPoint, p.tipPoint}, {}};
        for (CGDPLine* line : {p.upperLine, p.lowerLine})
            if (line) frame->lines.push_back(line);
    } else {
        return false;
    }
    return frame->a && frame->b;
}

// The design points of the dart's lines other than its two border points, each once.
std::vector<CGDPPoint*> MovedPointsOf(const CDartFrame& frame) {
    // Lines of one dart can share a point such as the apex. Listing it once matters because
    // RegradePiece turns and shifts each listed point in place, and a second entry would move it
    // twice.
    std::vector<CGDPPoint*> moved;
    for (CGDPLine* line : frame.lines)
        for (POSITION pos = line->GetFirstNodePosition(); pos;) {
            CGDPPoint* p = line->GetNextNode(pos)->m_pPoint;
            if (p && p != frame.a && p != frame.b && !Contains(moved, p)) moved.push_back(p);
        }
    return moved;
}

// Several items can name the same point, for example through two elements that share it, so
// repeats are dropped here. Items without a point are skipped.
std::vector<CGDPPoint*> PointsOfItems(const CSelItemList& items) {
    std::vector<CGDPPoint*> points;
    for (const CSelItem& item : items)
        if (item.m_pPoint && !Contains(points, item.m_pPoint)) points.push_back(item.m_pPoint);
    return points;
}

using CSavedPositions = std::map<const CGDPPoint*, std::vector<CPoint>>;

void SavePositions(const std::vector<CGDPPoint*>& points, CSavedPositions* saved) {
    for (const CGDPPoint* p : points) {
        std::vector<CPoint>& slot = (*saved)[p];
        // Emptying the slot first makes a second save of the same point replace its positions
        // instead of appending to them, which keeps index s equal to size s.
        slot.clear();
        for (int s = 0; s < p->GetPosCount(); ++s) slot.push_back(p->GetPos(s));
    }
}

// Every size of each point of the items that was saved gets its saved position back.
void RestorePointPositions(const CSelItemList& items, const CSavedPositions& saved) {
    for (const CSelItem& item : items) {
        auto it = saved.find(item.m_pPoint);
        if (it == saved.end()) continue;
        // The lower of the two counts limits the loop, so sizes without a saved position keep what
        // they have.
        for (int s = 0; s < item.m_pPoint->GetPosCount() && s < static_cast<int>(it->second.size()); ++s)
            item.m_pPoint->SetPos(s, it->second[s].x, it->second[s].y);
    }
}

// From the node one way along its line, the first grading node: a closed line
// wraps, an open one stops at its end; null when the walk comes back.
CGDCtrlPoint* WalkToGradeNode(const CGDPLine* line, const CGDCtrlPoint* node, int step) {
    // The walk takes at most n - 1 steps and so never tests the starting node itself. On a closed
    // line of 4 nodes, stepping forward from index 3 gives 4, which wraps to (4 + 4) % 4 = 0;
    // stepping back from 0 gives -1, which wraps to 3.
    if (!line || !node) return nullptr;
    CGDCtrlPointList list;
    line->GetNodes(&list);
    const std::vector<CGDCtrlPoint*> nodes = ListToVector(list);
    const auto at = std::find(nodes.begin(), nodes.end(), node);
    if (at == nodes.end()) return nullptr;
    const long n = static_cast<long>(nodes.size());
    long i = at - nodes.begin();
    for (long k = 1; k < n; ++k) {
        i += step;
        if (i < 0 || i >= n) {
            if (!line->IsClosed()) return nullptr;
            i = (i + n) % n;
        }
        if (nodes[static_cast<std::size_t>(i)]->m_nGrading) return nodes[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

double Span(CPoint a, CPoint b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

// The part of a closed outline from a forward to b; the whole outline when
// they coincide.
CPointList OutlinePart(int u, const CPointList& outline, CPoint a, CPoint b) {
    // The outline is cut at a first, then b is looked for in the tail. If b isn't there it lies
    // before a, so the part runs over the outline's start: with a at the eighth of ten points and
    // b at the third, it is points eight to ten followed by one to three. The whole outline also
    // comes back when a can't be found on it.
    CPointList tail, part;
    if (a == b || !PolylinePointToEnd(u, outline, a.x, a.y, tail)) return outline;
    if (PolylineStartToPoint(u, tail, b.x, b.y, part)) return part;
    CPointList head;
    PolylineStartToPoint(u, outline, b.x, b.y, head);
    part = tail;
    part.AddTail(head);
    return part;
}

// Curves without a line are left out, so callers may use GetLine() on each result without testing
// it.
std::vector<CGAssistantCurve*> AssistantCurvesOf(CGPattern* piece) {
    std::vector<CGAssistantCurve*> found;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* a = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos)); a && a->GetLine())
            found.push_back(a);
    return found;
}

}  // namespace

// ---- grading methods.

int CTSelect::GetSegmentGradeModes(int* a, int* b) const {
    // Fails with 0, leaving a and b untouched, when the selection is empty, spans more than one
    // element, or has an end that isn't a grading point.
    if (m_Selection.empty()) return 0;
    const CGPPrimitive* element = m_Selection.front().m_pElement;
    for (const CSelItem& item : m_Selection)
        if (item.m_pElement != element) return 0;
    const CSelItem& first = m_Selection.front();
    const CSelItem& last = m_Selection.back();
    if (!first.IsGradePoint() || !last.IsGradePoint()) return 0;
    // A single point stands for both its neighbouring runs: a takes the bits for the run after it
    // and b those for the run before it. With more items the two whole words are given, and
    // callers mask out the bits they want.
    if (m_Selection.size() == 1) {
        *a = MethodWord(first) & (SECTION_EQUAL_HEIGHT_START | SECTION_FIXED_SHAPE_START);
        *b = MethodWord(first) & (SECTION_EQUAL_HEIGHT_END | SECTION_FIXED_SHAPE_END);
    } else {
        *a = MethodWord(first);
        *b = MethodWord(last);
    }
    return 1;
}

void CTSelect::ToggleEqualHeightGrading() { SetMethod(GRADE_METHOD_EQUAL); }

void CTSelect::ToggleFixedShapeGrading() { SetMethod(GRADE_METHOD_FIXED); }

// Works as a toggle. A run's method is stored at both its ends, as a START bit on the point it
// leaves and an END bit on the point it reaches. Setting one method clears the other method's bit
// for the same run, so the two don't stand together on a run set here.
void CTSelect::SetMethod(int method) {
    const bool equal = method == GRADE_METHOD_EQUAL;
    const int after = equal ? SECTION_EQUAL_HEIGHT_START : SECTION_FIXED_SHAPE_START;
    const int before = equal ? SECTION_EQUAL_HEIGHT_END : SECTION_FIXED_SHAPE_END;
    const int otherAfter = equal ? SECTION_FIXED_SHAPE_START : SECTION_EQUAL_HEIGHT_START;
    const int otherBefore = equal ? SECTION_FIXED_SHAPE_END : SECTION_EQUAL_HEIGHT_END;
    int a = 0, b = 0;
    // The method is cleared when the run carries it at both ends, or when one lone point has it on
    // either side. Two selected points with only the first one's START bit set don't pass this
    // test, so the second gets its END bit and the run becomes complete.
    if (GetSegmentGradeModes(&a, &b) &&
        (((a & after) && (b & before)) || (m_Selection.size() == 1 && ((a & after) || (b & before))))) {
        ClearRangeMethod(method);
        return;
    }
    if (m_Selection.empty()) return;
    // A grading point between the ends closes one run and opens the next, so it takes both bits.
    // Writing i + 1 < size keeps the last item out, and with one or two items the loop does
    // nothing.
    for (std::size_t i = 1; i + 1 < m_Selection.size(); ++i)
        if (m_Selection[i].IsGradePoint()) ChangeWords(m_Selection[i], after | before, otherAfter | otherBefore);
    // Copies, so that the swap further down can reorder the ends without disturbing the selection
    // itself.
    CSelItem first = m_Selection.front(), last = m_Selection.back();
    if (!first.IsGradePoint() || !last.IsGradePoint()) return;
    if (first.m_pElement && (first.m_pElement->GetKind() & PK_MASK_BORDERS)) {
        // Only the bits facing the selected run change; what the end points say about the runs
        // outside it is kept. With one point selected, first and last are the same control point,
        // which then gets both bits.
        if (first.m_pCtrlPoint) first.m_pCtrlPoint->m_nFlagB = (first.m_pCtrlPoint->m_nFlagB & ~otherAfter) | after;
        if (last.m_pCtrlPoint) last.m_pCtrlPoint->m_nFlagB = (last.m_pCtrlPoint->m_nFlagB & ~otherBefore) | before;
    } else if (first.m_pLine && first.m_pNode && last.m_pNode) {
        // On an open line the run goes from the earlier node to the later one.
        if (!first.m_pLine->IsClosed() && NodeIndex(first.m_pLine, last.m_pNode) < NodeIndex(first.m_pLine, first.m_pNode))
            std::swap(first, last);
        first.m_pNode->m_nSectionMode = (first.m_pNode->m_nSectionMode & ~otherAfter) | after;
        last.m_pNode->m_nSectionMode = (last.m_pNode->m_nSectionMode & ~otherBefore) | before;
    }
}

// SetMethod calls this when the method is already on. As there, both ends must be grading points,
// otherwise nothing changes, not even the points between them.
void CTSelect::ClearRangeMethod(int mode) {
    if (m_Selection.empty()) return;
    const CSelItem& first = m_Selection.front();
    const CSelItem& last = m_Selection.back();
    if (!first.IsGradePoint() || !last.IsGradePoint()) return;
    const int inner = mode == GRADE_METHOD_EQUAL   ? SECTION_EQUAL_HEIGHT_END | SECTION_EQUAL_HEIGHT_START
                      : mode == GRADE_METHOD_FIXED ? SECTION_FIXED_SHAPE_END | SECTION_FIXED_SHAPE_START
                                                   : 0;
    for (std::size_t i = 1; i + 1 < m_Selection.size(); ++i)
        if (m_Selection[i].IsGradePoint()) ChangeWords(m_Selection[i], 0, inner);
    if (first.m_pElement && (first.m_pElement->GetKind() & PK_MASK_BORDERS)) {
        // The same ends the set marked: the first item's run after it and the
        // last item's run before it, whichever way round the outline they lie.
        if (!first.m_pCtrlPoint || !last.m_pCtrlPoint) return;
        if (mode == GRADE_METHOD_EQUAL) {
            first.m_pCtrlPoint->m_nFlagB &= ~SECTION_EQUAL_HEIGHT_START;
            last.m_pCtrlPoint->m_nFlagB &= ~SECTION_EQUAL_HEIGHT_END;
        } else if (mode == GRADE_METHOD_FIXED) {
            first.m_pCtrlPoint->m_nFlagB &= ~SECTION_FIXED_SHAPE_START;
            last.m_pCtrlPoint->m_nFlagB &= ~SECTION_FIXED_SHAPE_END;
        } else {
            first.m_pCtrlPoint->m_nFlagB = 0;
            last.m_pCtrlPoint->m_nFlagB = 0;
        }
    } else if (first.m_pLine) {
        if (first.m_pNode) first.m_pNode->m_nSectionMode = 0;
        if (last.m_pNode) last.m_pNode->m_nSectionMode = 0;
    }
}

// ---- re-grading through the selected points.

void CTSelect::RegradeSelection() {
    // Items are gathered by owning piece, so a piece with several selected points is re-graded
    // once with all of them together. Refitting point by point would run each shared stretch again
    // from already moved positions.
    std::vector<std::pair<CGPattern*, CSelItemList>> groups;
    for (const CSelItem& item : m_Selection) {
        if (!item.m_pPoint || !item.m_pPoint->GetOwnerPattern()) continue;
        // An item held through a control point or node counts only while that is a grading one. An
        // item with neither passes on its point alone.
        if ((item.m_pCtrlPoint && !item.m_pCtrlPoint->m_bGrading) || (item.m_pNode && !item.m_pNode->m_nGrading))
            continue;
        CGPattern* piece = item.m_pPoint->GetOwnerPattern();
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == piece; });
        if (group == groups.end()) group = groups.insert(groups.end(), {piece, CSelItemList()});
        AddUnique(item, &group->second);
    }
    for (auto& [piece, items] : groups) RegradePiece(piece, items);
    CTKSTool::Redraw();
}

// The order of steps matters: record dart mouths and point positions, list who uses the points,
// refit the border and seam curves, update the other elements, and then carry the darts to the new
// mouths. With fewer than two sizes there is nothing to grade and the method returns at once.
void CTSelect::RegradePiece(CGPattern* piece, const CSelItemList& items) {
    CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!style || items.empty() || style->GetSizeCount() < 2) return;
    const int sizes = style->GetSizeCount();
    const int base = style->GetBaseSizeIndex();
    // A tenth of a millimetre in drawing units: at 100 units per millimetre this is 10. Shorter
    // mouths and smaller moves are ignored below.
    const double tol = style->GetUnitsPerMM() * 0.1;

    std::vector<CGPPrimitive*> darts;
    CollectCarriedDarts(items, &darts);
    // The mouth of each dart in every size before the refit: the refit may
    // give the border copies of the mouth points.
    std::vector<std::pair<std::vector<CPoint>, std::vector<CPoint>>> mouths;
    for (CGPPrimitive* dart : darts) {
        CDartFrame frame;
        CSavedPositions ends;
        if (FrameOfDart(dart, &frame)) SavePositions({frame.a, frame.b}, &ends);
        // An entry is added even if the frame can't be read, so mouths[d] stays matched to
        // darts[d]. Such an entry holds empty lists, which the size check in the carrying loop
        // skips.
        mouths.emplace_back(ends[frame.a], ends[frame.b]);
    }
    const std::vector<CGDPPoint*> points = PointsOfItems(items);
    CSavedPositions saved;
    // Taken before any refit, because the second pass puts these positions back before each
    // element it updates.
    SavePositions(points, &saved);

    for (CGDPPoint* p : points) p->MarkChanged(-1);
    // The users are listed before the first refit, while the elements still hold the original
    // points. A search made later could miss a curve that has since taken a copy.
    std::vector<std::pair<CGPPrimitive*, CSelItemList>> users;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
        CSelItemList used;
        CollectElementItems(primitive, points, &used);
        if (!used.empty()) users.emplace_back(primitive, std::move(used));
    }
    for (auto& [primitive, used] : users)
        if (auto* curve = dynamic_cast<CGPCurve*>(primitive); curve && (primitive->GetKind() & kRefitCurveKinds))
            UpdateCurveInSize(-1, curve, used);
    for (auto& [primitive, used] : users) {
        if (primitive->GetKind() & kRefitCurveKinds) continue;
        // Elements can share points, and updating one may move them. Restoring first gives each
        // element the same starting positions, whatever the elements before it did.
        RestorePointPositions(used, saved);
        UpdateElementInSize(-1, primitive, used);
    }

    // Each carried dart turns and moves with its two border points.
    for (std::size_t d = 0; d < darts.size(); ++d) {
        CGPPrimitive* dart = darts[d];
        CDartFrame frame;
        // Read anew because the refit may have replaced the border points: frame.a and frame.b
        // give the mouth as it is now, while mouths[d] gives it as it was.
        if (!FrameOfDart(dart, &frame)) continue;
        const std::vector<CGDPPoint*> moved = MovedPointsOf(frame);
        const std::vector<CPoint>& a0s = mouths[d].first;
        const std::vector<CPoint>& b0s = mouths[d].second;
        for (int s = 0; s < sizes; ++s) {
            // The base size is the one the others are graded from, so the dart keeps its drawn
            // place there. The other two tests skip sizes with no recorded mouth.
            if (s == base || s >= static_cast<int>(a0s.size()) || s >= static_cast<int>(b0s.size())) continue;
            const CPoint a0 = a0s[s], b0 = b0s[s], a1 = frame.a->GetPos(s), b1 = frame.b->GetPos(s);
            // A mouth with nearly coincident ends has no usable direction, so no turn can be
            // worked out from it.
            if (Span(a0, b0) < tol || Span(a1, b1) < tol) continue;
            // Border points that stayed within the tolerance leave the dart where it is.
            if (Span(a0, a1) < tol && Span(b0, b1) < tol) continue;
            // The dart turns about a0 by the angle between old and new mouth, then shifts by the
            // distance between the mouth midpoints. Take a mouth (0,0)-(100,0) that becomes
            // (20,0)-(20,120), a quarter turn: b0r is (0,100), m0 (0,50) and m1 (20,60), so the
            // shift is (20,10). A point at (50,-80) turns to (80,50) and ends at (100,60), still
            // 80 from the middle of the mouth. Note that the two helpers take sine and cosine in
            // opposite order.
            double cosA = 1.0, sinA = 0.0;
            AngleCosSin(a0, b0, a1, b1, cosA, sinA);
            CPoint b0r = b0;
            RotatePointInPlace(b0r, a0, sinA, cosA);
            CPoint m0, m1;
            Midpoint(a0.x, a0.y, b0r.x, b0r.y, m0);
            Midpoint(a1.x, a1.y, b1.x, b1.y, m1);
            // The two border points aren't in this list, as the refit has already placed them. The
            // rest move rigidly, so a wider mouth doesn't change the dart's depth.
            for (CGDPPoint* p : moved) {
                if (s >= p->GetPosCount()) continue;
                CPoint q = p->GetPos(s);
                RotatePointInPlace(q, a0, sinA, cosA);
                p->SetPos(s, q.x + m1.x - m0.x, q.y + m1.y - m0.y);
            }
        }
        // Done once per dart, after its points have moved in all sizes, so the update works on
        // final positions.
        dart->SetModified(-1);
        piece->UpdatePrimitive(dart, 1);
        for (CGDPLine* line : frame.lines) {
            line->MarkChanged(-1);
            piece->UpdateCtrlPointInSize(-1, line);
        }
    }

    for (auto& [primitive, used] : users) {
        auto* curve = dynamic_cast<CGPCurve*>(primitive);
        if (curve && (primitive->GetKind() & kRefitCurveKinds) && piece->FindPrimitive(curve) &&
            GetSeamLineFlag(curve))
            piece->RemoveAttachedItems(curve);
    }
}

// Turns design points into selection items as seen from one element. How the item is filled
// depends on the kind: a border or seam curve gives its control point, an element built on lines
// gives node and line, and the others give the bare point. Listed points that the element doesn't
// use produce nothing, so an empty result means it isn't affected.
void CTSelect::CollectElementItems(CGPPrimitive* primitive, const std::vector<CGDPPoint*>& points,
                                   CSelItemList* items) {
    items->clear();
    CGStyle* style = primitive ? primitive->GetStyle() : nullptr;
    if (!style) return;
    const int base = style->GetBaseSizeIndex();
    const int kind = primitive->GetKind();
    // The cast only serves the pointer comparison in Contains; the point isn't changed through it.
    // Null counts as not listed.
    auto listed = [&](const CGDPPrimitive* p) { return p && Contains(points, const_cast<CGDPPoint*>(static_cast<const CGDPPoint*>(p))); };
    auto addPoint = [&](CGDPPoint* p) {
        if (listed(p)) AddUnique(CSelItem{p, primitive, nullptr, nullptr, nullptr, base}, items);
    };
    std::vector<CGDPLine*> lines;
    if (kind & kRefitCurveKinds) {
        auto* curve = dynamic_cast<CGPCurve*>(primitive);
        for (CGDPPoint* p : points)
            if (CGPCtrlPoint* cp = curve ? curve->FindCtrlPointByPoint(p) : nullptr; cp && cp->m_bGrading)
                AddUnique(CSelItem{p, primitive, cp, nullptr, nullptr, base}, items);
    } else if (kind == PK_GRAIN_LINE) {
        CGDPPoint *first = nullptr, *second = nullptr;
        static_cast<CGGrainLine*>(primitive)->GetEnds(&first, &second);
        addPoint(first);
        addPoint(second);
    } else if (kind == PK_TEXT) {
        addPoint(static_cast<CGPatternText*>(primitive)->GetAnchor());
    } else if (kind == PK_POINT_MARK) {
        addPoint(static_cast<CGPointMark*>(primitive)->GetPoint());
    } else if (auto* row = dynamic_cast<CGHoleRow*>(primitive)) {
        // A row of holes can be anchored to a point or to a line. A line joins the shared node
        // search at the end, so its grading nodes are matched like those of a dart or assistant
        // curve.
        if (auto* p = dynamic_cast<CGDPPoint*>(row->GetAnchor())) addPoint(p);
        else if (auto* line = dynamic_cast<CGDPLine*>(row->GetAnchor())) lines.push_back(line);
    } else if (kind & (PK_DART | PK_SEAM_LINE_DART | PK_PLEAT | PK_SEAM_LINE_PLEAT | PK_ASSISTANT_CURVE)) {
        lines = LinesOfPrimitive(primitive);
    } else {
        for (CGDPPoint* p : points)
            if (primitive->UsesElement(p)) AddUnique(CSelItem{p, primitive, nullptr, nullptr, nullptr, base}, items);
    }
    // Only grading nodes count here, as only grading control points do for curves. A point on two
    // of the lines gives two different items, one for each node.
    for (CGDPLine* line : lines)
        for (CGDPPoint* p : points)
            if (CGDCtrlPoint* node = line->FindNodeOfPoint(p); node && node->m_nGrading)
                AddUnique(CSelItem{p, primitive, nullptr, node, line, base}, items);
}

// ---- carried darts.

void CBorderRuns::CollectDarts() {
    // The darts are gathered once for a border, so AddDartsOnRunsAt can be called for many points
    // without walking the piece again. A missing border or piece leaves the list empty.
    m_Darts.clear();
    CGPattern* piece = m_pBorder ? m_pBorder->GetPattern() : nullptr;
    if (!piece) return;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (p->GetKind() == PK_DART && p->UsesPrimitive(m_pBorder)) m_Darts.push_back(p);
    }
}

// Looks at the runs that start or end at the given point, usually one on each side, since these
// are the ones a move of that point refits. Ends are compared by design point and not by control
// point.
void CBorderRuns::AddDartsOnRunsAt(const CGPCtrlPoint* point, std::vector<CGPPrimitive*>* darts) const {
    if (!point) return;
    for (const auto& run : m_Runs) {
        // A run of two points has nothing between its ends, so no dart can rest inside it.
        if (run.size() <= 2 || (run.front()->m_pPoint != point->m_pPoint && run.back()->m_pPoint != point->m_pPoint))
            continue;
        for (const CGPCtrlPoint* cp : run) {
            // A mouth point that is itself a grading point doesn't ride on the refit, so only
            // ordinary points marked as an opening end lead to a dart.
            if (cp->m_bGrading || !(cp->m_nType & (CPT_OPENING_FIRST | CPT_OPENING_SECOND))) continue;
            const auto dart = std::find_if(m_Darts.begin(), m_Darts.end(),
                                           [&](CGPPrimitive* d) { return d->UsesElement(cp->m_pPoint); });
            if (dart != m_Darts.end() && !Contains(*darts, *dart)) darts->push_back(*dart);
        }
    }
}

// An element that isn't a piece curve gives no runs, and therefore no carried darts.
void CTSelect::SplitIntoGradeRuns(CGPPrimitive* border, std::vector<std::vector<CGPCtrlPoint*>>* runs) {
    runs->clear();
    if (auto* curve = dynamic_cast<CGPCurve*>(border)) SplitCurveSections(curve, runs);
}

// Splitting a border and listing its darts is done at the first item on it and reused for later
// items on the same border. Items without a grading control point are passed over.
void CTSelect::CollectCarriedDarts(const CSelItemList& items, std::vector<CGPPrimitive*>* darts) const {
    darts->clear();
    std::vector<CBorderRuns> borders;
    for (const CSelItem& item : items) {
        if (!item.m_pPoint || !item.m_pCtrlPoint || !item.m_pCtrlPoint->m_bGrading || !item.m_pElement) continue;
        auto runs = std::find_if(borders.begin(), borders.end(),
                                 [&](const CBorderRuns& r) { return r.m_pBorder == item.m_pElement; });
        if (runs == borders.end()) {
            CBorderRuns made;
            made.m_pBorder = item.m_pElement;
            SplitIntoGradeRuns(item.m_pElement, &made.m_Runs);
            made.CollectDarts();
            // Inserting can move the vector's storage, so the iterator is taken again from the
            // insert's result.
            runs = borders.insert(borders.end(), std::move(made));
        }
        runs->AddDartsOnRunsAt(item.m_pCtrlPoint, darts);
    }
    // A dart pinned by a selected inner point, or of another sub-kind, is not carried.
    const std::vector<CGDPPoint*> selected = PointsOfItems(items);
    std::erase_if(*darts, [&](CGPPrimitive* dart) {
        CDartFrame frame;
        if (!FrameOfDart(dart, &frame)) return true;
        return std::any_of(frame.inner.begin(), frame.inner.end(), [&](CGDPPoint* p) { return Contains(selected, p); });
    });
}

// ---- demotion.

CGDCtrlPoint* CTSelect::PrevGradeNode(const CGDPLine* line, const CGDCtrlPoint* node) {
    return WalkToGradeNode(line, node, -1);
}

CGDCtrlPoint* CTSelect::NextGradeNode(const CGDPLine* line, const CGDCtrlPoint* node) {
    return WalkToGradeNode(line, node, 1);
}

// Call this after the point's grading flag has been cleared; while it is still set the method
// returns without doing anything. The point's positions are then refitted as part of the run
// between its neighbouring grading points, so the curve needs at least one grading point left.
void CTSelect::DemoteCtrlPoint(CGPCtrlPoint* point) {
    CGPCurve* curve = point ? point->m_pCurve : nullptr;
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!style || point->m_bGrading || style->GetSizeCount() < 2) return;
    CGPCtrlPoint* prev = PrevGradingCtrlPoint(point);
    CGPCtrlPoint* next = NextGradingCtrlPoint(point);
    if (!prev || !next) return;
    // Kept as a lambda because the run must be read twice: detaching shared points below can
    // replace some of the points the first reading found.
    auto collectRun = [&] {
        CDesignPointRun run;
        CollectPointsBetween(prev, next, &run);
        // The only grading point left bounds the whole closed outline.
        if (prev == next) run.push_back(prev->m_pPoint);
        return run;
    };
    CDesignPointRun run = collectRun();
    // More than two points means there are inner ones, so the range from begin + 1 to end - 1
    // isn't empty.
    if (run.size() > 2) {
        // The lines that share an inner point keep it; the border takes a copy.
        const CDesignPointRun inner(run.begin() + 1, run.end() - 1);
        DetachPointsSharedWithLines(curve, inner);
        DetachPointsSharedWithAssistantLines(curve, inner);
        run = collectRun();
    }
    // The run takes its method from its two ends: the word of prev for the run after it and the
    // word of next for the run before it.
    RefitSectionPoints(-1, run, prev->m_nFlagB, next->m_nFlagB);
    curve->SetModified(-1);
    // The curve is rebuilt in every size before its outline is read and before assistant nodes are
    // graded along it; otherwise they would follow the old shape.
    for (int s = 0; s < style->GetSizeCount(); ++s) curve->Rebuild(s);

    // Grading nodes of assistant curves lying on the re-graded part slide along it.
    const int b = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    CPointList outline;
    curve->GetPolyline(b, &outline);
    const CPointList part = OutlinePart(u, outline, prev->m_pPoint->GetPos(b), next->m_pPoint->GetPos(b));
    for (CGAssistantCurve* assist : AssistantCurvesOf(piece)) {
        CSelItemList moved;
        for (POSITION pos = assist->GetLine()->GetFirstNodePosition(); pos;) {
            CGDCtrlPoint* node = assist->GetLine()->GetNextNode(pos);
            // Points of the run itself were placed by the refit, so only other grading nodes are
            // tried against the outline.
            if (!node->m_nGrading || !node->m_pPoint || Contains(run, node->m_pPoint)) continue;
            const CPoint at = node->m_pPoint->GetPos(b);
            CPointList head;
            // The test is made in the base size: a node whose base position isn't on the re-graded
            // part keeps its grading.
            if (!PolylineStartToPoint(u, part, at.x, at.y, head)) continue;
            curve->GradePointAlongCurve(b, node->m_pPoint);
            moved.push_back(CSelItem{node->m_pPoint, assist, nullptr, node, assist->GetLine(), b});
        }
        if (!moved.empty()) UpdateElementInSize(-1, assist, moved);
    }
    piece->UpdatePrimitiveInSize(-1, curve, 0);
}

// The counterpart of DemoteCtrlPoint for assistant curves, and it too expects the grading flag to
// be cleared beforehand. On an open line it needs a grading node on both sides, so demoting an end
// node changes nothing here.
void CTSelect::DemoteNode(CGPPrimitive* element, CGDCtrlPoint* node) {
    auto* assist = dynamic_cast<CGAssistantCurve*>(element);
    CGDPLine* line = assist ? assist->GetLine() : nullptr;
    CGPattern* piece = element ? element->GetPattern() : nullptr;
    CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!line || !node || !style || node->m_nGrading || style->GetSizeCount() < 2) return;
    CGDCtrlPoint* prev = PrevGradeNode(line, node);
    CGDCtrlPoint* next = NextGradeNode(line, node);
    if (!prev || !next) return;
    // The run from the previous to the next grading node, forward.
    CNodeRun run;
    POSITION pos = line->FindNode(prev);
    // On a closed line whose one remaining grading node is A, prev and next are both A: nodes A,
    // B, C, D give the run A, B, C, D, A. The size test stops the walk from ending at the first A,
    // and the guard of node count plus one allows just these five steps.
    for (int guard = line->GetNodeCount() + 1; guard > 0 && pos; --guard) {
        CGDCtrlPoint* n = line->GetNextNode(pos);
        run.push_back(n);
        if (n == next && run.size() > 1) break;
        // The position turns null after the last node; a closed line goes on from its first node,
        // while an open one ends the walk.
        if (!pos && line->IsClosed()) pos = line->GetFirstNodePosition();
    }
    // Without reaching next the run has no known far end to be graded from, so nothing is changed.
    if (run.empty() || run.back() != next) return;
    const int b = style->GetBaseSizeIndex();
    CDesignPointRun points;
    for (CGDCtrlPoint* n : run) points.push_back(n->m_pPoint);
    if (run.size() > 2) {
        // An inner seam line sharing an inner point takes a copy of it.
        const CDesignPointRun inner(points.begin() + 1, points.end() - 1);
        for (POSITION p = piece->GetFirstPrimitivePosition(); p;)
            if (auto* seam = dynamic_cast<CGPCurve*>(piece->GetNextPrimitive(p));
                seam && seam->GetKind() == PK_INNER_SEAM_LINE)
                DetachPointsSharedWithLines(seam, inner);
    }
    // Every assistant curve with run points, and the hole rows on lines holding them.
    for (POSITION p = piece->GetFirstPrimitivePosition(); p;) {
        CGPPrimitive* primitive = piece->GetNextPrimitive(p);
        CGDPLine* on = nullptr;
        if (auto* a = dynamic_cast<CGAssistantCurve*>(primitive)) on = a->GetLine();
        else if (auto* row = dynamic_cast<CGHoleRow*>(primitive)) on = dynamic_cast<CGDPLine*>(row->GetAnchor());
        // Primitives that aren't on a line drop out here, including hole rows anchored to a point.
        if (!on) continue;
        CSelItemList items;
        for (CGDCtrlPoint* n : run)
            if (CGDCtrlPoint* own = on->FindNodeOfPoint(n->m_pPoint))
                items.push_back(CSelItem{n->m_pPoint, primitive, nullptr, own, on, b});
        // Other elements are updated only if they hold a point of the run, each through its own
        // node on its own line.
        if (!items.empty() || primitive == element) UpdateElementInSize(-1, primitive, items);
    }
}
