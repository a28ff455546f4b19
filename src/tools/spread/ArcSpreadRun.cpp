// The arc spread's runs and results: the picked edges chained and oriented
// from their fixed ends, the length dialog with its live preview, and the
// drafting result (new lines along the fan, their ends welded, the two edges
// at their exact lengths and the side lines fitted between them).
#include "tools/spread/ArcSpread.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes the picked edges from loose lines or border parts to oriented runs, and makes the drafting
// result from them. SpreadDraftingLines chains the lines, builds the runs and the frame, opens the
// length dialog and then replaces the old lines with new ones. The dialog run empties the stations
// and entries first, so what is read afterwards must have been filled while the dialog was open.
// The first two rebuilt lines are treated as the fixed and the stretched edge and later ones as
// possible sides, so the order of the entries matters. After welding, lines share points, and
// moving the end of one moves the others that meet it.
CGDCtrlPoint* EndNode(const CGDPLine* line, bool first) {
    if (line->GetNodeCount() == 0) return nullptr;
    POSITION pos = line->GetFirstNodePosition();
    CGDCtrlPoint* node = nullptr;
    while (pos) {
        node = line->GetNextNode(pos);
        if (first) break;
    }
    return node;
}

// A line without nodes, or an end node without a point, gives (0,0), which a caller cannot tell
// from a real position at the origin.
CPoint EndPos(const CGDPLine* line, bool first, int size) {
    const CGDCtrlPoint* node = EndNode(line, first);
    return node && node->m_pPoint ? node->m_pPoint->GetPos(size) : CPoint(0, 0);
}

// The point itself moves, in every size, so each line that shares it follows.
void MoveEnd(CGDPLine* line, bool first, CPoint to) {
    if (CGDCtrlPoint* node = EndNode(line, first); node && node->m_pPoint) node->m_pPoint->SetPos(-1, to.x, to.y);
}

// The line must not be null.
CPointList SizePolyline(CGDPLine* line, int size) {
    CPointList out;
    line->BuildSizePolyline(size, &out);
    return out;
}

// The limit itself is outside: at a limit of 10, points 9 apart pass and points 10 apart do not.
bool Within(CPoint a, CPoint b, double t) {
    double d = 0.0;
    PointDistanceEx(a, b, d);
    return d < t;
}

// A node without a point still gives an entry, so the positions stay in step with the nodes when
// SetNodePositions writes them back.
std::vector<CPoint> NodePositions(const CGDPLine* line, int size) {
    std::vector<CPoint> out;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        out.push_back(node->m_pPoint ? node->m_pPoint->GetPos(size) : CPoint(0, 0));
    }
    return out;
}

// Nodes and positions are paired in order until either runs out. A node without a point uses up
// its position, so the following pairs do not shift.
void SetNodePositions(CGDPLine* line, const CPointList& at) {
    POSITION p = at.GetHeadPosition();
    for (POSITION pos = line->GetFirstNodePosition(); pos && p;) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        const CPoint q = at.GetNext(p);
        if (node->m_pPoint) node->m_pPoint->SetPos(-1, q.x, q.y);
    }
    line->MarkChanged(-1);
}

}  // namespace

// Grows a chain from the first line, each time joining the line with an end nearest to either free
// end of the chain. There is no distance limit: a gap is closed by moving the joining end. The
// model is edited, lines may be reversed, and the caller must have saved undo before.
void CTArcSpread::ChainLines(int size, std::vector<CGDPLine*>& lines) {
    if (lines.size() < 2) return;
    std::vector<CGDPLine*> remaining(lines.begin() + 1, lines.end());
    std::vector<CGDPLine*> chain{lines.front()};
    CPointList polyline = SizePolyline(lines.front(), size);
    while (!remaining.empty()) {
        // Without a polyline there are no free ends to measure from; the lines left over are
        // appended unchanged below.
        if (polyline.GetCount() == 0) break;
        const CPoint h = polyline.GetHead(), t = polyline.GetTail();
        CPointList ends;
        for (CGDPLine* line : remaining) {
            ends.AddTail(EndPos(line, true, size));
            ends.AddTail(EndPos(line, false, size));
        }
        int dh = 0, dt = 0;
        const CPoint nearH = NearestPointInList(h.x, h.y, ends, dh);
        const CPoint nearT = NearestPointInList(t.x, t.y, ends, dt);
        // On a tie the line joins at the head.
        const bool atTail = dt < dh;
        const CPoint owner = atTail ? nearT : nearH;
        int index = 0;
        // The search for the nearest end gives a position, so its place in the list is looked up;
        // where ends coincide, the earliest line is taken.
        for (CPoint p : ends) {
            if (p == owner) break;
            ++index;
        }
        const std::size_t at = std::min(static_cast<std::size_t>(index / 2), remaining.size() - 1);
        CGDPLine* line = remaining[at];
        auto nearer = [&](CPoint to, CPoint p, CPoint q) { return PointDistance(p, to) < PointDistance(q, to); };
        if (atTail) {
            // The joining end must be the line's first node, so a line lying the other way round
            // is reversed before that node is moved.
            if (!nearer(t, EndPos(line, true, size), EndPos(line, false, size))) ReverseLine(line);
            MoveEnd(line, true, t);
            chain.push_back(line);
            // Read after the move, so the next pass measures from the chain's true new end.
            CPointList more = SizePolyline(line, size);
            polyline.AddTail(more);
        } else {
            if (!nearer(h, EndPos(line, false, size), EndPos(line, true, size))) ReverseLine(line);
            MoveEnd(line, false, h);
            chain.insert(chain.begin(), line);
            CPointList more = SizePolyline(line, size);
            // Adding a whole list at the head keeps its inner order, so the polyline still runs
            // from the chain's start to its end.
            polyline.AddHead(more);
        }
        line->Invalidate();
        line->MarkChanged(-1);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(at));
    }
    chain.insert(chain.end(), remaining.begin(), remaining.end());
    lines = chain;
}

// Orders border parts by shared control points, not by distance, and never reverses or moves one.
// Returns 1 when all usable parts form one chain, otherwise 0 with the list empty.
int CTArcSpread::ChainParts(std::vector<CLineRef>& parts) {
    // The tests below read the first and last control point, so parts with fewer than two are
    // removed first.
    std::erase_if(parts, [](const CLineRef& p) { return p.m_CtrlPoints.size() < 2 || !p.m_pCurve; });
    if (parts.empty()) return 0;
    if (parts.size() == 1) return 1;
    bool chained = true;
    for (std::size_t i = 0; i + 1 < parts.size() && chained; ++i)
        chained = parts[i].m_CtrlPoints.back() == parts[i + 1].m_CtrlPoints.front();
    if (chained) return 1;
    std::vector<CLineRef> chain{parts.front()};
    std::vector<CLineRef> rest(parts.begin() + 1, parts.end());
    bool placed = true;
    // Each pass places one part, trying the chain's front before its back. From B-C, C-D, A-B the
    // chain starts as B-C, takes A-B in front and then C-D behind. A pass that places nothing ends
    // the search.
    while (placed && !rest.empty()) {
        placed = false;
        for (std::size_t i = 0; i < rest.size() && !placed; ++i)
            if (rest[i].m_CtrlPoints.back() == chain.front().m_CtrlPoints.front()) {
                chain.insert(chain.begin(), rest[i]);
                rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
                placed = true;
            }
        for (std::size_t i = 0; i < rest.size() && !placed; ++i)
            if (rest[i].m_CtrlPoints.front() == chain.back().m_CtrlPoints.back()) {
                chain.push_back(rest[i]);
                rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
                placed = true;
            }
    }
    // A part that fits nowhere discards the whole selection, so no caller works on half an edge.
    if (!placed) {
        parts.clear();
        return 0;
    }
    parts = chain;
    return 1;
}

// Makes one polyline per edge from its lines and parts, starting at the picked fixed end. The
// pieces are joined in list order, so the chaining must have been done before.
void CTArcSpread::BuildRuns(CPointList& fixedRun, CPointList& stretchRun) const {
    const int size = sizeIndex >= 0 ? sizeIndex : StyleBaseSize();
    auto build = [&](const std::vector<CGDPLine*>& lines, const std::vector<CLineRef>& parts, const CPointList& ends,
                     CPointList& run) {
        run.RemoveAll();
        for (CGDPLine* line : lines) {
            CPointList polyline = SizePolyline(line, size);
            run.AddTail(polyline);
        }
        for (const CLineRef& part : parts) {
            CPointList polyline = part.m_Polyline;
            if (polyline.GetCount() < 2)
                if (auto* curve = dynamic_cast<CGPCurve*>(part.m_pCurve)) {
                    CCtrlPointList segment;
                    for (CGPCtrlPoint* cp : part.m_CtrlPoints) segment.AddTail(cp);
                    polyline.RemoveAll();
                    curve->BuildSegmentPolyline(part.m_nSegmentKind, size, segment, &polyline);
                }
            run.AddTail(polyline);
        }
        // Adjoining pieces both bring their common end, which would otherwise stand twice in the
        // run.
        RemoveDuplicatePointsOpen(run);
        if (run.GetCount() < 2 || ends.GetCount() == 0) return;
        const CPoint end = ends.GetHead();
        double dFirst = 0.0, dLast = 0.0;
        PointDistanceEx(run.GetHead(), end, dFirst);
        PointDistanceEx(run.GetTail(), end, dLast);
        // A run from (0,0) to (100,0) with its fixed end picked at (90,0) is 90 and 10 away, so it
        // is turned to start at (100,0). Equal distances also turn it.
        if (!(dFirst < dLast)) {
            CPointList reversed;
            ReversePointList(run, reversed);
            run.RemoveAll();
            run.AddTail(reversed);
        }
    };
    build(fixedLines, fixedParts, fixedEnds, fixedRun);
    build(stretchLines, stretchParts, stretchEnds, stretchRun);
}

// The frame needs exactly four corners. The first is compared with the third and the second with
// the fourth, and both pairs must be at least T apart.
bool CTArcSpread::FrameIsOpen(const CPointList& frame, double t) {
    if (frame.GetCount() != 4) return false;
    POSITION pos = frame.GetHeadPosition();
    const CPoint a = frame.GetNext(pos), b = frame.GetNext(pos), c = frame.GetNext(pos), d = frame.GetNext(pos);
    return PointDistance(a, c) >= t && PointDistance(b, d) >= t;
}

// The dialog gives the full new length while the preview wants the change: 230 against an old
// length of 200 passes 30, and 180 passes -20.
void CTArcSpread::PreviewStretch(int length) {
    UpdateSpreadPreview(previewFixedRun, previewStretchRun, previewFrame, length - previewOldLength);
    RedrawToolGraphics();
}

// Returns whether the dialog was confirmed. The change is written on cancel too, so callers must
// look at the result first.
bool CTArcSpread::RunSpreadLengthDialog(int* change) {
    CArcSpreadLengthDlg dlg(this);
    dlg.m_nOldLength = dlg.m_nNewLength = previewOldLength;
    dlg.m_nChange = 0;
    // Results of an earlier run are emptied, so that entries found after the dialog can only come
    // from this one.
    stations.clear();
    entries.clear();
    entryParts.clear();
    SetPrompt(kIdlePromptId);
    m_nStep = 3;
    // The chained lines once in full; the previews repaint only the tool's marks.
    Redraw();
    const bool ok = dlg.DoModal() == IDOK;
    *change = dlg.m_nChange;
    return ok;
}

void CTArcSpread::SpreadDraftingLines() {
    CGStyle* style = GetStyle();
    if (!style) {
        Reset();
        return;
    }
    const int size = sizeIndex >= 0 ? sizeIndex : StyleBaseSize();
    const int u = std::max(1, StyleUnitsPerMM());
    const double t = 0.1 * u;
    // The chaining below already edits the model.
    const bool pushed = SaveUndo() != 0;
    auto notPicked = [&](CGDPLine* line) {
        return std::find(fixedLines.begin(), fixedLines.end(), line) == fixedLines.end() &&
               std::find(stretchLines.begin(), stretchLines.end(), line) == stretchLines.end();
    };
    // A picked edge is rebuilt as an edge, so it must not also count among the lines being spread.
    std::erase_if(spreadLines, [&](CGDPLine* line) { return !notPicked(line); });
    ChainLines(size, fixedLines);
    ChainLines(size, stretchLines);
    // The runs are read after the chaining, which has set the order, direction and joined ends
    // they depend on.
    BuildRuns(previewFixedRun, previewStretchRun);
    const bool frame = BuildSpreadFrame(previewFixedRun, previewStretchRun, previewFrame, u) &&
                       FrameIsOpen(previewFrame, t);
    // Must be set before the dialog opens: it is the dialog's starting length and the base for
    // each previewed change.
    previewOldLength = PolylineLength(previewStretchRun);
    int change = 0;
    // The dialog opens only for a usable frame; otherwise the run ends as if cancelled.
    const bool ok = frame && RunSpreadLengthDialog(&change);
    if (!ok || stations.size() < 2 || entries.size() < 2) {
        Reset();
        // Only the run's own entry is taken back.
        if (pushed) RollBack();
        Redraw();
        return;
    }
    std::vector<CGDPLine*> made;
    RebuildDraftingLines(made);
    if (made.size() >= 2) {
        // Both edges are put back on their run's start first, because the lengths below are
        // measured from there.
        MoveEnd(made[0], true, previewFixedRun.GetHead());
        MoveEnd(made[1], true, previewStretchRun.GetHead());
        std::vector<CGDPLine*> sides;
        std::vector<CPointList> sidePoints;
        // The sides are recognised by their ends meeting the far ends of both edges, and their
        // shape is recorded here. Both must happen before the new lengths move those ends.
        if (made.size() > 2) FindSideLines(size, made, sides, sidePoints);
        SetLineLength(size, made[0], PolylineLength(previewFixedRun), u);
        // An old length of 200 with a change of 30 gives 230, and the far end moves to suit.
        SetLineLength(size, made[1], static_cast<double>(PolylineLength(previewStretchRun)) + change, u);
        // The far ends are read again here, after both lengths have been set.
        if (!sides.empty()) FitSideLines(sides, sidePoints, EndPos(made[0], false, size), EndPos(made[1], false, size));
    }
    CGDPPrimitiveList old;
    // A line may stand in more than one list, so it is collected once, and only if the style still
    // holds it.
    auto drop = [&](CGDPLine* line) {
        if (style->FindCtrlPoint(line) && !old.Find(line)) old.AddTail(line);
    };
    for (CGDPLine* line : spreadLines) drop(line);
    for (CGDPLine* line : fixedLines) drop(line);
    for (CGDPLine* line : stretchLines) drop(line);
    for (CGDPPrimitive* line : old) line->SetVisible(0);
    if (!old.IsEmpty()) style->DeleteCtrlPoints(&old);
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// Makes a new line for each entry of several points and moves single points and texts in place.
// Skipped entries leave no gap in the output, so its indexes need not match those of the entries.
void CTArcSpread::RebuildDraftingLines(std::vector<CGDPLine*>& out) {
    out.clear();
    const int size = sizeIndex >= 0 ? sizeIndex : StyleBaseSize();
    for (const CSpreadPoints& entry : entries) {
        if (entry.empty()) continue;
        if (entry.size() == 1) {
            const CPoint at = entry.front().point;
            // A single point has no line to make; the existing element is moved, in every size.
            if (auto* point = dynamic_cast<CGDPPoint*>(entry.front().designElement)) point->SetPos(-1, at.x, at.y);
            else if (auto* text = dynamic_cast<CGDPText*>(entry.front().designElement)) text->SetPosition(at.x, at.y);
            continue;
        }
        CPointList points;
        for (const CSpreadPoint& r : entry) points.AddTail(r.point);
        CGDPLine* line = NewLineFromPoints(points, nullptr);
        if (!line || std::find(out.begin(), out.end(), line) != out.end()) continue;
        // The look comes from the source line, so the old lines may be removed only after this.
        if (auto* from = dynamic_cast<CGDPLine*>(entry.front().designElement)) TakeLineLook(line, from);
        out.push_back(line);
    }
    if (out.size() > 1) WeldLineEnds(size, out, std::max(1, StyleUnitsPerMM()));
}

// Copies colour, visibility, decoration and width; the nodes of the new line are not touched.
void CTArcSpread::TakeLineLook(CGDPLine* line, const CGDPLine* from) {
    line->SetColor(from->GetColor());
    line->SetVisible(from->IsVisible());
    int style = 0, variant = 0, height = 0, step = 0;
    from->GetDecoration(&style, &variant, &height, &step);
    line->SetDecoration(style, variant, height, step);
    line->SetLineWidth(from->GetLineWidth());
}

// Makes nodes that lie together use one point object. The first point met at a place stays and
// later ones give way to it, so earlier lines keep their positions. All nodes are compared, not
// only the ends. With 100 units per mm the limit is 10: points 7 apart are joined, points 10 apart
// are not.
void CTArcSpread::WeldLineEnds(int size, const std::vector<CGDPLine*>& lines, int u) {
    const double t = 0.1 * u;
    std::vector<CGDPPoint*> kept;
    CPointList keptAt;
    for (CGDPLine* line : lines) {
        // Replacements are gathered first and made after the walk, so the nodes do not change
        // while they are being read.
        std::vector<std::pair<CGDPPoint*, CGDPPoint*>> replace;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) {
            CGDCtrlPoint* node = line->GetNextNode(pos);
            if (!node->m_pPoint) continue;
            const CPoint at = node->m_pPoint->GetPos(size);
            if (kept.empty()) {
                kept.push_back(node->m_pPoint);
                keptAt.AddTail(at);
                continue;
            }
            int d = 0;
            const CPoint near = NearestPointInList(at.x, at.y, keptAt, d);
            if (!Within(near, at, t)) {
                kept.push_back(node->m_pPoint);
                keptAt.AddTail(at);
                continue;
            }
            int index = 0;
            // The points and their positions are kept in the same order, so the place of the
            // position found gives the point to use.
            for (CPoint p : keptAt) {
                if (p == near) break;
                ++index;
            }
            CGDPPoint* with = kept[static_cast<std::size_t>(index)];
            // A node already using the kept point needs no replacement.
            if (with != node->m_pPoint) replace.emplace_back(node->m_pPoint, with);
        }
        for (auto [from, to] : replace) line->ReplaceElement(from, to);
        if (!replace.empty()) line->MarkChanged(-1);
    }
}

// Moves only the last node, to the place where the wanted length is reached along the line from
// its start, or beyond its old end if it must grow. A straight line from 0 to 200 set to 230 ends
// at 230. A length of zero leaves the line as it is.
void CTArcSpread::SetLineLength(int size, CGDPLine* line, double length, int u) {
    length = std::abs(length);
    if (!line || length == 0.0) return;
    const CPointList polyline = SizePolyline(line, size);
    CPoint end;
    if (polyline.GetCount() < 2) return;
    PointAtDistanceFromPosExtend(u, polyline, polyline.GetHeadPosition(), length, end);
    MoveEnd(line, false, end);
    line->Invalidate();
    line->MarkChanged(-1);
}

// Finds the lines that join the far ends of the two edges, and notes their node positions. Both
// outputs grow together, so entry i of one belongs to entry i of the other.
void CTArcSpread::FindSideLines(int size, const std::vector<CGDPLine*>& lines, std::vector<CGDPLine*>& sides,
                                std::vector<CPointList>& sidePoints) const {
    sides.clear();
    sidePoints.clear();
    if (lines.size() < 2) return;
    const double t = 0.1 * std::max(1, StyleUnitsPerMM());
    const CPoint e1 = EndPos(lines[0], false, size), e2 = EndPos(lines[1], false, size);
    // The first two lines are the edges themselves.
    for (std::size_t i = 2; i < lines.size(); ++i) {
        CGDPLine* line = lines[i];
        if (line->IsClosed()) continue;
        const CPoint h = EndPos(line, true, size), e = EndPos(line, false, size);
        if (Within(h, e1, t) && Within(e, e2, t)) {
            sides.push_back(line);
        } else if (Within(h, e2, t) && Within(e, e1, t)) {
            // Turned so that each side runs from the fixed edge to the stretched one, the
            // direction FitSideLines expects.
            ReverseLine(line);
            sides.push_back(line);
        } else {
            continue;
        }
        CPointList at;
        // Noted after any reversal, so the first position is the one at the fixed edge.
        for (CPoint p : NodePositions(line, size)) at.AddTail(p);
        sidePoints.push_back(at);
    }
}

// Fits each side between the new far ends by two similar mappings, so its shape is only turned and
// scaled. The noted positions are the source, because the shared end points have already moved
// with the edges.
void CTArcSpread::FitSideLines(const std::vector<CGDPLine*>& sides, const std::vector<CPointList>& sidePoints,
                               CPoint fixedEnd, CPoint stretchEnd) {
    if (sides.empty() || sides.size() != sidePoints.size()) return;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const CPointList& before = sidePoints[i];
        if (before.GetCount() < 2) continue;
        CPointList mapped;
        // First the stretched end is brought to its place about the fixed one, then the fixed end
        // about the stretched one. A side at 0, 50, 100 on a line, with new ends 100 and 200,
        // becomes 0, 100, 200 and then 100, 150, 200.
        MapPolylineSimilar(before.GetHead(), before.GetTail(), stretchEnd, before, mapped);
        CPointList again;
        MapPolylineSimilar(mapped.GetTail(), mapped.GetHead(), fixedEnd, mapped, again);
        SetNodePositions(sides[i], again);
    }
}
