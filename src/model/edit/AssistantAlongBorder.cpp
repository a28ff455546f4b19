// Assistant curve ends graded along the border they lie on.
#include "model/edit/AssistantAlongBorder.h"

#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <algorithm>

namespace {

// Ties the ends of a piece's assistant curves to its borders and grades them along the border
// segment they lie on. The borders and curves are collected first; then each curve has its stored
// ties checked, each end graded on its tied or newly found border, and the ties written back. Both
// ways of grading an end go through GradeFromFoot. Graded ends are gathered as picked items, and
// the curve's line is refitted once, after both ends are done.
int BaseOf(const CGDPPoint* point) {
    const CGStyle* style = point->GetStyle();
    return style ? style->GetBaseSizeIndex() : 0;
}

// The border's segment within tol of the base position; when found the point
// is graded along the border from the foot point and keeps its base position.
bool GradeFromFoot(CGPCurve* border, CGDPPoint* point, double tol, bool positions) {
    const int b = BaseOf(point);
    // A point without a style gets index 0 from BaseOf, so this also turns away a point that holds
    // no positions.
    if (b < 0 || b >= point->GetPosCount()) return false;
    const CPoint at = point->GetPos(b);
    CPoint foot;
    double distance = 0.0;
    int found = 0;
    // The two lookups differ in how they hand back the segment, as list positions or as control
    // points; here only the foot and the result count.
    if (positions) {
        POSITION start = nullptr, atEnd = nullptr, end = nullptr;
        found = border->PickSegmentPositions(b, tol, at.x, at.y, &foot, &distance, &start, &atEnd, &end);
    } else {
        CGPCtrlPoint *start = nullptr, *atEnd = nullptr, *end = nullptr;
        found = border->PickSegmentEx(b, tol, at.x, at.y, &foot, &distance, &start, &atEnd, &end);
    }
    if (!found) return false;
    // The foot stands in as base position just for the grading and the old one is put back right
    // after, so an end 2 mm off the border stays 2 mm off in the base size.
    point->SetPos(b, foot.x, foot.y);
    border->GradePointAlongCurve(b, point);
    point->SetPos(b, at.x, at.y);
    return true;
}

}  // namespace

int AttachPointToBorder(CGDPPoint* point, const std::vector<CGPPrimitive*>& borders, double tol) {
    if (!point) return -1;
    // The order of the list decides, not the distance: with two borders inside tol the earlier one
    // is taken even if the later one is closer.
    for (std::size_t i = 0; i < borders.size(); ++i)
        if (auto* curve = dynamic_cast<CGPCurve*>(borders[i]); curve && GradeFromFoot(curve, point, tol, true))
            return static_cast<int>(i);
    return -1;
}

void GradeAssistantCurvesAlongBorder(CGPattern* piece) {
    if (!piece || !piece->GetStyle()) return;
    const CGStyle* style = piece->GetStyle();
    const int base = style->GetBaseSizeIndex();
    // At 40 model units per millimetre this is 200 units.
    const double tol = 5.0 * style->GetUnitsPerMM();
    // Both lists are complete before the first curve is treated, because a curve may stand before
    // its border in the piece.
    std::vector<CGPPrimitive*> borders;
    std::vector<CGAssistantCurve*> curves;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (p->GetKind() & PK_MASK_BORDERS_AND_SEAMS) borders.push_back(p);
        else if (auto* curve = dynamic_cast<CGAssistantCurve*>(p); curve && p->GetKind() == PK_ASSISTANT_CURVE)
            curves.push_back(curve);
    }
    for (CGAssistantCurve* curve : curves) {
        CGDPLine* line = curve->GetLine();
        CAssistantEnd ends[2];
        curve->GetParams(&ends[0], &ends[1]);
        // A tie to anything but a border of this piece is stale.
        for (CAssistantEnd& end : ends)
            if (end.m_pPrimitive && std::ranges::find(borders, end.m_pPrimitive) == borders.end())
                end.m_pPrimitive = nullptr;
        CSelItemList changed;
        if (line && line->GetNodeCount() > 0) {
            CGDCtrlPointList nodes;
            line->GetNodes(&nodes);
            // A line with a single node has the same node as head and tail, and its point is then
            // treated for both ends.
            CGDCtrlPoint* const endNodes[2] = {nodes.GetHead(), nodes.GetTail()};
            for (int e = 0; e < 2; ++e) {
                CGDCtrlPoint* node = endNodes[e];
                CGDPPoint* p = node ? node->m_pPoint : nullptr;
                if (!p) continue;
                bool moved = false;
                if (!ends[e].m_pPrimitive) {
                    const int i = AttachPointToBorder(p, borders, tol);
                    if (i >= 0) {
                        // An end gets a tie only when a border was found; otherwise it stays
                        // untied and its point is not reported as moved.
                        ends[e].m_pPrimitive = borders[std::size_t(i)];
                        ends[e].m_nType = TIE_FOLLOWS;
                        moved = true;
                    }
                } else if (auto* border = dynamic_cast<CGPCurve*>(ends[e].m_pPrimitive)) {
                    // A tied end is looked for on its own border alone. If that border is now
                    // farther away than tol, nothing is graded and the tie remains.
                    moved = GradeFromFoot(border, p, tol, false);
                }
                if (moved) changed.push_back(CSelItem{p, curve, nullptr, node, line, base});
            }
        }
        // Written back even when no end moved, so that stale ties cleared above are stored as
        // cleared.
        curve->SetParams(ends[0], ends[1]);
        // The refit leaves the ends of a section alone, so the end points keep the grading just
        // given and the inner points follow them.
        if (!changed.empty()) UpdateLineInSize(-1, line, changed);
    }
}
