// The border-follow tool: the end searches (under the cursor, in a band),
// following a border and letting go of the borders.
#include "tools/grading/AssistantAutoGrade.h"
#include "tools/grading/PieceItemPoints.h"
#include "tools/grading/PointCopies.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/cutting/CuttingShared.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBorderKinds = PK_BORDER | PK_INNER_BORDER | PK_SEAM_LINE | PK_INNER_SEAM_LINE;

// Temporary curves have a display switch of their own; a curve hidden by its switch cannot be
// picked.
bool IsShownAssistant(const CGAssistantCurve* curve) {
    return curve->IsTemporary() ? g_ShowTempAssistLines != 0 : g_ShowAssistLines != 0;
}

// The piece's shown assistant curves and its border-type primitives in a size.
void Gather(CGPattern* piece, int size, std::vector<CGAssistantCurve*>* curves, std::vector<CGPPrimitive*>* borders) {
    for (POSITION pos = piece->GetFirstInSize(size); pos;) {
        CGPPrimitive* primitive = piece->GetNextInSize(size, pos);
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive)) {
            // The node count matters beyond this loop: EndNode takes the head and tail of the node
            // list unchecked, so curves with fewer than two nodes must not get through.
            if (curve->GetLine() && curve->GetLine()->GetNodeCount() >= 2 && IsShownAssistant(curve))
                curves->push_back(curve);
        } else if (primitive->GetKind() & kBorderKinds) {
            borders->push_back(primitive);
        }
    }
}

// End 0 is the first node and any other value the last. The curve must have a line with nodes.
CGDCtrlPoint* EndNode(const CGAssistantCurve* curve, int end) {
    CGDCtrlPointList nodes;
    curve->GetLine()->GetNodes(&nodes);
    return end ? nodes.GetTail() : nodes.GetHead();
}

CGDPPoint* EndPoint(const CGAssistantCurve* curve, int end) { return EndNode(curve, end)->m_pPoint; }

// A point chosen for the search: the design point and, in follow mode, the
// border it lies on and the border's nearest point.
struct CChosen {
    CGDPPoint* point = nullptr;
    CGPPrimitive* border = nullptr;
    CPoint foot{0, 0};
};

// The first border within 5 mm of the point, with its nearest point.
CGPPrimitive* FindBorderNear(int size, CPoint p, const std::vector<CGPPrimitive*>& borders, int u, CPoint* foot) {
    // Takes the first border within reach, not the nearest: of two borders 4 mm and 1 mm away, the
    // one that comes earlier in the piece wins. With 100 units per mm the reach is 500 units.
    for (CGPPrimitive* primitive : borders) {
        auto* curve = dynamic_cast<CGPCurve*>(primitive);
        if (!curve) continue;
        CPoint hit;
        double d = 0.0;
        POSITION a = nullptr, b = nullptr, c = nullptr;
        if (curve->PickSegmentPositions(size, 5.0 * u, p.x, p.y, &hit, &d, &a, &b, &c)) {
            *foot = hit;
            return primitive;
        }
    }
    return nullptr;
}

// Which ends the thirds rule takes for a line split into s1 and s2: the
// first (1), the last (2) or both (3).
int ThirdsRule(double s1, double s2, double total) {
    // For a total of 900, a split at 200 gives 1, one at 800 gives 2 and one at 450 gives 3. A
    // part of exactly 300 is not short enough, so it gives 3. The values can be read as bits,
    // which the band search does.
    if (total / 3 > s1) return 1;
    if (total / 3 > s2) return 2;
    return 3;
}

}  // namespace

// m_bFollow is not touched, so the mode chosen with Shift stays in force after an operation or a
// cancel.
void CTAssistantCurveAutoGrade::Reset() {
    m_Candidates.clear();
    m_bShiftHeld = 0;
    m_bShiftReleased = 1;
    CTKSTool::Reset();
}

int CTAssistantCurveAutoGrade::OnShiftDown() {
    m_bShiftReleased = 0;
    // Repeated key events while Shift is held end here; otherwise the mode would flip with each of
    // them.
    if (m_bShiftHeld) return 0;
    m_bShiftHeld = 1;
    m_bFollow = m_bFollow ? 0 : 1;
    // The Shift flag has to be passed along: OnMouseMove sets m_bShiftHeld from its flags, and
    // without it the next key repeat would switch the mode again.
    OnMouseMove(MK_SHIFT, m_ptAux);
    return 1;
}

int CTAssistantCurveAutoGrade::OnShiftUp() {
    m_bShiftHeld = 0;
    // A mouse move without the Shift flag may already have recorded the release; in that case
    // there is nothing left to report.
    if (m_bShiftReleased) return 0;
    m_bShiftReleased = 1;
    return 1;
}

// Searches afresh on each move, so m_Candidates holds what lies under the cursor or in the band at
// that moment. The button handlers call this first and then act on that list.
int CTAssistantCurveAutoGrade::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_bFollow ? IDC_CURSOR_AUTO_GRADE_FOLLOW : IDC_CURSOR_AUTO_GRADE_RELEASE);
    m_ptAux = pt;
    m_bShiftHeld = (flags & MK_SHIFT) ? 1 : 0;
    m_bShiftReleased = m_bShiftHeld ? 0 : 1;
    m_PickState.m_Pick.Clear();
    if (m_bBoxPick) {
        m_ptBoxEnd = pt;
        PickEndsInBand(flags, m_ptBoxStart, pt);
    } else {
        PickEnds(flags, pt);
    }
    SetPrompt(IDS_PROMPT_AUTO_GRADE);
    Redraw();
    return m_Candidates.empty() ? 0 : 1;
}

void CTAssistantCurveAutoGrade::Apply() {
    if (m_bFollow) ApplyFollowBorder();
    else ApplyRelease();
}

int CTAssistantCurveAutoGrade::OnLButtonDown(UINT flags, CPoint pt) {
    // A press while a band is still open closes it, just as a release would.
    if (m_bBoxPick) return OnLButtonUp(flags, pt);
    OnMouseMove(flags, pt);
    // With no end under the cursor the press starts a band; otherwise the ends found are changed
    // at once.
    if (m_Candidates.empty()) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = m_ptAux = pt;
    } else {
        Apply();
        Finish();
    }
    Redraw();
    return 1;
}

int CTAssistantCurveAutoGrade::OnLButtonUp(UINT flags, CPoint pt) {
    // Has to run while m_bBoxPick is still set, so that the final search covers the band and not
    // just the cursor position.
    OnMouseMove(flags, pt);
    const bool band = m_bBoxPick != 0;
    m_bBoxPick = 0;
    if (band && !m_Candidates.empty()) {
        Apply();
        Finish();
        Redraw();
        return 1;
    }
    Redraw();
    return 0;
}

int CTAssistantCurveAutoGrade::OnRButtonDown(UINT flags, CPoint pt) {
    // Swallowed while a band is open or an end is highlighted; the base handling applies only when
    // the tool has nothing in hand.
    if (m_bBoxPick || !m_Candidates.empty()) return 1;
    return CTKSTool::OnRButtonDown(flags, pt);
}

void CTAssistantCurveAutoGrade::Cancel() {
    Reset();
    Redraw();
}

void CTAssistantCurveAutoGrade::Finish() {
    Reset();
    CTKSTool::Finish();
    Redraw();
}

// Works in two stages: the first curve under the cursor determines one or two end points, then
// each shown curve that ends at one of these points is reported. Links are appended to out, and
// nothing is added when no end qualifies. The style must exist, which PickEnds checks.
void CTAssistantCurveAutoGrade::PickEndsInPiece(int size, CGPattern* piece, CPoint pt,
                                                std::vector<CAssistEndLink>* out) const {
    CGStyle* style = GetStyle();
    std::vector<CGAssistantCurve*> curves;
    std::vector<CGPPrimitive*> borders;
    Gather(piece, size, &curves, &borders);
    if (curves.empty() || (m_bFollow && borders.empty())) return;
    const int u = style->GetUnitsPerMM();
    const double radius = g_PickRadius * style->GetViewScale();
    if (m_bFollow) {
        CGPPrimitive* outer = nullptr;
        if (!piece->FindInSize(size, PK_BORDER, &outer) || !outer) return;
        CRect box = outer->GetPlacedRect(size);
        box.NormalizeRect();
        // The box grows by the larger of 5 mm and the pick radius, so this early exit cannot
        // reject an end that the search below would accept near the border. With 100 units per mm,
        // a radius of 320 gives 500 and one of 640 gives 640.
        const int grow = 5.0 * u >= radius ? 5 * u : static_cast<int>(std::lround(radius));
        box.InflateRect(grow, grow);
        const CPoint work = style->ScreenToModel(pt);
        if (!box.PtInClosedRect(work)) return;
    }
    const CPoint p = piece->ScreenToPattern(pt.x, pt.y);
    auto near = [&](CPoint q) {
        const double dx = q.x - p.x, dy = q.y - p.y;
        return dx * dx + dy * dy < radius * radius;
    };
    // In follow mode an end without a border in reach is refused, because there would be nothing
    // to follow. In release mode every end is accepted.
    auto choose = [&](CGDPPoint* point, std::vector<CChosen>* chosen) {
        CChosen c{point, nullptr, {0, 0}};
        if (m_bFollow) {
            c.border = FindBorderNear(size, point->GetPos(size), borders, u, &c.foot);
            if (!c.border) return false;
        }
        chosen->push_back(c);
        return true;
    };
    std::vector<CChosen> chosen;
    for (CGAssistantCurve* curve : curves) {
        CGDPPoint* a = EndPoint(curve, 0);
        CGDPPoint* e = EndPoint(curve, 1);
        // The ends are tested before the course of the line. A hit on an end without a border in
        // reach ends the search in this piece, while a hit along the line may still fall back to
        // the other end.
        if (near(a->GetPos(size))) {
            if (!choose(a, &chosen)) return;
            break;
        }
        if (near(e->GetPos(size))) {
            if (!choose(e, &chosen)) return;
            break;
        }
        CPoint hit;
        double d = 0.0;
        if (!curve->GetLine()->HitTest(p.x, p.y, radius, size, &hit, &d)) continue;
        // The hit splits the line into two parts, and their lengths decide which end is meant.
        CPointList polyline = cutting::ClosedSizePolyline(curve->GetLine(), size), before, after;
        PolylineStartToPoint(u, polyline, hit.x, hit.y, before);
        PolylinePointToEnd(u, polyline, hit.x, hit.y, after);
        double total = 0.0, s1 = 0.0, s2 = 0.0;
        PolylineLengthEx(polyline, total);
        PolylineLengthEx(before, s1);
        PolylineLengthEx(after, s2);
        const int rule = ThirdsRule(s1, s2, total);
        if (rule == 1) {
            // Close to the first end that end is preferred; the other is tried only if no border
            // lies near it.
            if (!choose(a, &chosen)) choose(e, &chosen);
        } else if (rule == 2) {
            if (!choose(e, &chosen)) choose(a, &chosen);
        } else {
            choose(a, &chosen);
            choose(e, &chosen);
        }
        // The first curve hit settles the matter; further curves under the cursor are not looked
        // at.
        break;
    }
    // Curves that meet at a chosen point share it, so moving or releasing it affects them as well.
    // Each of their ends gets a link of its own, and the break keeps an end from being listed
    // twice.
    for (CGAssistantCurve* curve : curves)
        for (int end : {0, 1})
            for (const CChosen& c : chosen)
                if (EndPoint(curve, end) == c.point) {
                    out->push_back(CAssistEndLink{curve, end, c.border, size, c.foot});
                    break;
                }
}

// Clears its output, unlike PickEndsInPiece, so PickEndsInBand collects each piece in a separate
// list and then joins them.
void CTAssistantCurveAutoGrade::PickEndsInPieceBand(int size, CGPattern* piece, CPoint start, CPoint end,
                                                    std::vector<CAssistEndLink>* out) const {
    out->clear();
    CGStyle* style = GetStyle();
    if (start == end) return;
    std::vector<CGAssistantCurve*> curves;
    std::vector<CGPPrimitive*> borders;
    Gather(piece, size, &curves, &borders);
    if (curves.empty() || (m_bFollow && borders.empty())) return;
    const int u = style->GetUnitsPerMM();
    // PtInRect leaves out the right and bottom edges, hence the added 1: a band dragged from x =
    // 10 to 20 gets the right side 21 and still contains an end at 20. Taking minimum and maximum
    // allows a drag in any direction.
    const CRect band(std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x) + 1,
                     std::max(start.y, end.y) + 1);
    CPointList polygon;
    // The curves are compared in the piece's own coordinates, so each corner is converted
    // separately; on a turned piece the band becomes a slanted polygon. The start corner is
    // repeated to close it.
    for (CPoint corner : {start, CPoint(end.x, start.y), end, CPoint(start.x, end.y), start}) {
        const CPoint work = style->ScreenToModel(corner);
        polygon.AddTail(WorkToPatternPoint(piece, work.x, work.y));
    }
    auto add = [&](CGAssistantCurve* curve, int which) {
        CGDPPoint* point = EndPoint(curve, which);
        CAssistEndLink link{curve, which, nullptr, size, {0, 0}};
        if (m_bFollow) {
            link.m_pBorder = FindBorderNear(size, point->GetPos(size), borders, u, &link.m_ptFoot);
            if (!link.m_pBorder) return false;
        }
        out->push_back(link);
        return true;
    };
    for (CGAssistantCurve* curve : curves) {
        bool added = false;
        for (int which : {0, 1}) {
            const CPoint q = EndPoint(curve, which)->GetPos(size);
            // add is called before added is read, so a second end inside the band is taken too and
            // not skipped by the short-circuit.
            if (band.PtInRect(piece->PatternToScreen(q.x, q.y))) added = add(curve, which) || added;
        }
        // Only a curve with no end accepted so far goes on to the crossing test, for instance one
        // whose middle passes through the band.
        if (added) continue;
        const CPointList polyline = cutting::ClosedSizePolyline(curve->GetLine(), size);
        CPointList crossings;
        IntersectPolylines(polyline, polygon, crossings);
        if (crossings.IsEmpty()) continue;
        double s1 = 0.0, s2 = 0.0;
        for (CPoint x : crossings) {
            CPointList before, after;
            PolylineStartToPoint(u, polyline, x.x, x.y, before);
            PolylinePointToEnd(u, polyline, x.x, x.y, after);
            s1 += PolylineLength(before);
            s2 += PolylineLength(after);
        }
        // The thirds rule is applied to the average crossing. On a line of 1200, crossings at 200
        // and 400 average to 300 before and 900 after; 300 is less than 400, so the first end is
        // taken.
        s1 /= crossings.GetCount();
        s2 /= crossings.GetCount();
        const int rule = ThirdsRule(s1, s2, PolylineLength(polyline));
        // The rule's value serves as a bit mask here: 3 adds both ends.
        if (rule & 1) add(curve, 0);
        if (rule & 2) add(curve, 1);
    }
}

// The sizes to search: the base size first when shown, then the other shown sizes.
static std::vector<int> SearchSizes(CGStyle* style) {
    // The order matters because both searches stop at the first size that yields something: where
    // sizes lie over each other, the base size wins.
    std::vector<int> sizes;
    const int b = style->GetBaseSizeIndex();
    if (b >= 0 && b < style->GetSizeCount() && style->GetSize(b)->IsShown()) sizes.push_back(b);
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (s != b && style->GetSize(s)->IsShown()) sizes.push_back(s);
    return sizes;
}

int CTAssistantCurveAutoGrade::PickEnds(UINT flags, CPoint pt) {
    m_Candidates.clear();
    CGStyle* style = GetStyle();
    if (!style || (flags & MK_CONTROL)) return 0;
    // Size is the outer loop, so the first size is tried in every eligible piece before another
    // size gets its turn. The first piece with a hit ends the search.
    for (int size : SearchSizes(style)) {
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = style->GetNextPattern(pos);
            if (!piece->IsShown() || piece->IsShadow() || size >= piece->GetSizeListCount()) continue;
            PickEndsInPiece(size, piece, pt, &m_Candidates);
            if (!m_Candidates.empty()) return 1;
        }
    }
    return 0;
}

int CTAssistantCurveAutoGrade::PickEndsInBand(UINT flags, CPoint start, CPoint end) {
    m_Candidates.clear();
    CGStyle* style = GetStyle();
    if (!style || (flags & MK_CONTROL)) return 0;
    for (int size : SearchSizes(style)) {
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = style->GetNextPattern(pos);
            if (!piece->IsShown() || piece->IsShadow() || size >= piece->GetSizeListCount()) continue;
            // All pieces are searched in one size before stopping, so a band can take ends from
            // several pieces, but the links all come from the same size.
            std::vector<CAssistEndLink> found;
            PickEndsInPieceBand(size, piece, start, end, &found);
            m_Candidates.insert(m_Candidates.end(), found.begin(), found.end());
        }
        if (!m_Candidates.empty()) return 1;
    }
    return 0;
}

namespace {

// The candidates grouped by piece, pieces in order of first appearance.
std::vector<std::pair<CGPattern*, std::vector<CAssistEndLink>>> ByPiece(const std::vector<CAssistEndLink>& links) {
    // A linear search in a vector keeps the pieces in the order in which they were found. The
    // iterator returned by insert is used because inserting can invalidate the old one.
    std::vector<std::pair<CGPattern*, std::vector<CAssistEndLink>>> groups;
    for (const CAssistEndLink& link : links) {
        CGPattern* piece = link.m_pCurve->GetPattern();
        auto it = std::find_if(groups.begin(), groups.end(), [piece](const auto& g) { return g.first == piece; });
        if (it == groups.end()) it = groups.insert(groups.end(), {piece, {}});
        it->second.push_back(link);
    }
    return groups;
}

// Lists each point once, although several links may share it, so that copies and updates are not
// made twice for the same point.
std::vector<CGDPPoint*> EndPointsOf(const std::vector<CAssistEndLink>& links) {
    std::vector<CGDPPoint*> points;
    for (const CAssistEndLink& link : links)
        if (CGDPPoint* p = EndPoint(link.m_pCurve, link.m_nEnd); std::find(points.begin(), points.end(), p) == points.end())
            points.push_back(p);
    return points;
}

// SetParams takes both ends together, so the other end is read first and written back unchanged.
void SetEnd(CGAssistantCurve* curve, int end, const CAssistantEnd& value) {
    CAssistantEnd first, last;
    curve->GetParams(&first, &last);
    (end ? last : first) = value;
    curve->SetParams(first, last);
}

}  // namespace

void CTAssistantCurveAutoGrade::ApplyFollowBorder() {
    if (m_Candidates.empty()) return;
    // Saved once for the whole operation, however many pieces the candidates belong to.
    SaveUndo();
    for (auto& [piece, group] : ByPiece(m_Candidates)) FollowBorderInPiece(piece, group);
}

void CTAssistantCurveAutoGrade::ApplyRelease() {
    if (m_Candidates.empty()) return;
    SaveUndo();
    for (auto& [piece, group] : ByPiece(m_Candidates)) ReleaseInPiece(piece, group);
}

// The order is essential: separate the lines that must not move, note what depends on the moving
// points, move them, update the dependants, and only then record the ties to the borders.
void CTAssistantCurveAutoGrade::FollowBorderInPiece(CGPattern* piece, const std::vector<CAssistEndLink>& group) {
    CGStyle* style = GetStyle();
    if (!piece || !style) return;
    std::vector<CGPPrimitive*> anchored;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
        if (primitive->GetKind() & (PK_DRILL_HOLE | PK_ASSISTANT_CURVE | PK_BUTTONHOLE)) anchored.push_back(primitive);
    }
    const std::vector<CGDPPoint*> moving = EndPointsOf(group);
    // A line that merely passes through a moving point (an unmarked node)
    // gets its own copy of it, so that its shape stays.
    const std::vector<CGDPLine*> lines = PieceLines(piece);
    for (CGDPPoint* q : moving) KeepAttribute(GivePassingLinesOwnCopy(piece, q, lines, anchored), q);
    // What rests on the moving points is updated once they have moved.
    int e = -1;
    for (const CAssistEndLink& link : group)
        if (link.m_nSize != -1) {
            e = link.m_nSize;
            break;
        }
    std::vector<std::pair<CGPPrimitive*, CSelItemList>> dependants;
    for (CGPPrimitive* primitive : anchored) {
        CSelItemList items;
        CGDPPrimitive* anchor = nullptr;
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive)) anchor = curve->GetLine();
        else if (auto* row = dynamic_cast<CGHoleRow*>(primitive)) anchor = row->GetAnchor();
        // An element can rest on a moving point directly or through a line with a node on it. In a
        // line, only nodes with m_nGrading set count, since the others were dealt with by the
        // copies made above.
        if (auto* point = dynamic_cast<CGDPPoint*>(anchor)) {
            if (std::find(moving.begin(), moving.end(), point) != moving.end())
                items.push_back(CSelItem{point, primitive, nullptr, nullptr, nullptr, e});
        } else if (auto* line = dynamic_cast<CGDPLine*>(anchor)) {
            for (CGDPPoint* q : moving)
                if (CGDCtrlPoint* node = line->FindNodeOfPoint(q); node && node->m_nGrading)
                    items.push_back(CSelItem{q, primitive, nullptr, node, line, e});
        }
        if (!items.empty()) dependants.emplace_back(primitive, std::move(items));
    }
    const int b = style->GetBaseSizeIndex();
    for (const CAssistEndLink& link : group) {
        auto* border = dynamic_cast<CGPCurve*>(link.m_pBorder);
        if (!border) continue;
        // A temporary point that is never added to the piece. It starts at the foot on the border
        // in all sizes, and grading it along the border from the link's size then supplies the
        // positions for the others.
        CGDPPoint follower(piece, RGB(255, 255, 255), 1);
        for (int s = 0; s < style->GetSizeCount(); ++s) follower.SetPos(s, link.m_ptFoot.x, link.m_ptFoot.y);
        border->GradePointAlongCurve(link.m_nSize, &follower);
        CGDPPoint* point = EndPoint(link.m_pCurve, link.m_nEnd);
        for (int s = 0; s < style->GetSizeCount(); ++s) {
            // The base size is left out, so the drawn end stays where it is even though the foot
            // on the border may be up to 5 mm away.
            if (s == b) continue;
            const CPoint p = follower.GetPos(s);
            point->SetPos(s, p.x, p.y);
        }
    }
    // Runs after the last point has moved, because one element may rest on several moving points.
    for (auto& [primitive, items] : dependants) UpdateElementInSize(-1, primitive, items);
    for (const CAssistEndLink& link : group) SetEnd(link.m_pCurve, link.m_nEnd, CAssistantEnd{TIE_FOLLOWS, link.m_pBorder, nullptr, nullptr});
}

void CTAssistantCurveAutoGrade::ReleaseInPiece(CGPattern* piece, const std::vector<CAssistEndLink>& group) {
    CGStyle* style = GetStyle();
    if (!piece || !style) return;
    std::vector<CGPPrimitive*> borders, others;
    std::vector<CGAssistantCurve*> curves;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
        if (primitive->GetKind() & kBorderKinds) borders.push_back(primitive);
        else others.push_back(primitive);
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive)) curves.push_back(curve);
    }
    // Without borders no end can share a point with one, so nothing is changed.
    if (borders.empty()) return;
    const std::vector<CGDPPoint*> ends = EndPointsOf(group);
    for (CGDPPoint* q : ends) {
        std::vector<CGPPrimitive*> using_;
        // Only borders that really use the point are passed on. The two tests tell GiveOwnCopy
        // whether a primitive or a length record refers to such a border.
        for (CGPPrimitive* border : borders)
            if (border->UsesElement(q)) using_.push_back(border);
        KeepAttribute(GiveOwnCopy(piece, style, q, using_, others,
                                  [](CGPPrimitive* p, CGPPrimitive* border) { return p->UsesPrimitive(border) != 0; },
                                  [](CGLengthRecord* r, CGPPrimitive* border) { return r->RefersToPrimitive(border) != 0; }),
                      q);
    }
    // Goes through all assistant curves of the piece, not just those in the group: a curve that
    // ends at a released point loses its tie there as well.
    for (CGAssistantCurve* curve : curves) {
        if (!curve->GetLine() || curve->GetLine()->GetNodeCount() < 2) continue;
        CAssistantEnd first, last;
        curve->GetParams(&first, &last);
        const bool atFirst = std::find(ends.begin(), ends.end(), EndPoint(curve, 0)) != ends.end();
        const bool atLast = std::find(ends.begin(), ends.end(), EndPoint(curve, 1)) != ends.end();
        // A default-constructed value replaces the tie of the released end, while the other end
        // keeps its own. Curves touching none of the points are not written at all.
        if (atFirst) first = CAssistantEnd{};
        if (atLast) last = CAssistantEnd{};
        if (atFirst || atLast) curve->SetParams(first, last);
    }
}

void CTAssistantCurveAutoGrade::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    // Right after the press both corners are equal and there is no band to show yet.
    if (m_bBoxPick && m_ptAux != m_ptBoxStart) {
        CPointList box = cutting::BoxOutline(style->GetViewport(), m_ptBoxStart, m_ptAux);
        DrawPointList(nullptr, dc, box, 0, width, g_MarkColor1);
    }
    for (const CAssistEndLink& link : m_Candidates) {
        CGPattern* piece = link.m_pCurve->GetPattern();
        CPointList polyline;
        // Drawn in the size in which the end was found, which need not be the base size, so that
        // the highlight lies on the line the user pointed at.
        link.m_pCurve->GetLine()->BuildSizePolyline(link.m_nSize, &polyline);
        DrawPointList(piece, dc, polyline, 0, width, g_MarkColor1);
        DrawOwnPointMark(dc, style, piece, nullptr, EndNode(link.m_pCurve, link.m_nEnd), link.m_nSize, g_MarkColor1);
    }
}
