/*
 * Checks whether a contour consists of entire lines, copies the lines behind a contour onto points
 * of their own, and deletes such lines from their piece or from the drafting. A contour is a list
 * of parts, each pairing a line with the stretch of it in use. Copying and deleting go by the
 * distinct lines behind the parts, so a line that supplies several parts is handled once.
 */
#include "tools/cutting/ContourLines.h"

#include "geometry/Distances.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace contourlines {

namespace {

std::vector<CGDPLine*> DistinctLines(const CContourParts& parts) {
    std::vector<CGDPLine*> lines;
    for (const CLineRef& part : parts)
        if (part.m_pLine && std::find(lines.begin(), lines.end(), part.m_pLine) == lines.end())
            lines.push_back(part.m_pLine);
    return lines;
}

// Fills only the sizes that both the source and the style have. Null gives null, so a node without
// a tangent stays without one in the copy.
CGDPPoint* HiddenCopy(CGStyle* style, const CGDPPoint* source) {
    if (!source) return nullptr;
    auto* point = new CGDPPoint(style, g_LineColor, 0);
    style->AddCtrlPoint(point);
    for (int s = 0; s < source->GetPosCount() && s < style->GetSizeCount(); ++s) {
        const CPoint p = source->GetPos(s);
        point->SetPos(s, p.x, p.y);
    }
    return point;
}

}  // namespace

// The caller's contour is changed even when the answer is 0: closing parts of the first line stay
// merged into the first part.
int UsesWholeLines(CContourParts& contour, int unitsPerMM) {
    if (contour.empty()) return 0;
    if (contour.size() == 1 && contour.front().m_pLine && contour.front().m_pLine->IsClosed()) return 1;
    while (contour.size() >= 2 && contour.back().m_pLine == contour.front().m_pLine) {
        // The walk ends where it began: the last part runs into the first
        // one's first point, so it goes in front of it.
        CPointList& first = contour.front().m_Polyline;
        const CPointList& last = contour.back().m_Polyline;
        // Walks backwards and prepends, which keeps the direction: first C-D and last A-B-C become
        // A-B-C-D, the shared C being skipped.
        for (POSITION pos = last.GetTailPosition(); pos;) {
            const CPoint p = last.GetPrev(pos);
            if (first.IsEmpty() || first.GetHead() != p) first.AddHead(p);
        }
        contour.pop_back();
    }
    const double tolerance = 0.5 * unitsPerMM;
    for (CLineRef& part : contour) {
        if (!part.m_pLine) return 0;
        CGStyle* style = part.m_pLine->GetStyle();
        CPointList whole;
        part.m_pLine->BuildSizePolyline(style ? style->GetBaseSizeIndex() : 0, &whole);
        // Only lengths in the base size are compared. At 10 units per mm the tolerance is 5, so a
        // part 4 units short still counts as whole and one 6 short does not.
        if (std::abs(PolylineLength(part.m_Polyline) - PolylineLength(whole)) > tolerance) return 0;
    }
    return 1;
}

// Returns one part per distinct line, covering the whole line even where the contour used a
// stretch. Lines that shared a point get separate copies of it.
CContourParts CopyLinesToDrafting(CGStyle* style, const CContourParts& contour) {
    CContourParts copies;
    if (!style || contour.empty()) return copies;
    const int b = style->GetBaseSizeIndex();
    for (CGDPLine* line : DistinctLines(contour)) {
        CGDCtrlPointList nodes, copied;
        line->GetNodes(&nodes);
        for (const CGDCtrlPoint* node : nodes) {
            auto* copy = new CGDCtrlPoint();
            copy->m_nType = node->m_nType;
            copy->m_nGrading = node->m_nGrading;
            copy->m_nSectionMode = node->m_nSectionMode;
            copy->m_pPoint = HiddenCopy(style, node->m_pPoint);
            copy->m_pStartTangent = HiddenCopy(style, node->m_pStartTangent);
            copy->m_pEndTangent = HiddenCopy(style, node->m_pEndTangent);
            copied.AddTail(copy);
        }
        auto* made = new CGDPLine(style, g_LineColor, 0);
        style->AddCtrlPoint(made);
        made->SetNodes(copied);
        made->SetClosed(line->IsClosed());
        made->MarkChanged(-1);
        CLineRef part;
        part.m_pLine = made;
        made->BuildSizePolyline(b, &part.m_Polyline);
        copies.push_back(std::move(part));
    }
    return copies;
}

void DeleteContourLines(CGStyle* style, const CContourParts& parts) {
    if (!style || parts.empty() || !parts.front().m_pLine) return;
    const std::vector<CGDPLine*> lines = DistinctLines(parts);
    // The first part's line decides for all parts whether a piece or the style deletes them.
    if (CGPattern* piece = parts.front().m_pLine->GetOwnerPattern()) {
        piece->RebuildLinks();
        for (CGDPLine* line : lines) {
            CGPPrimitiveList resting;
            line->GetDependants3(&resting);
            // What rests on the line goes first, while the line still exists.
            for (CGPPrimitive* primitive : resting) piece->DeletePrimitive(-1, primitive);
            piece->DeleteCtrlPoint(line);
        }
        return;
    }
    style->RebuildLinks();
    for (CGDPLine* line : lines) style->DeleteCtrlPoint(line);
}

}  // namespace contourlines
