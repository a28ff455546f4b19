// The junction tool: selection, the joined courses and their grading.
#include "tools/grading/AlignXY.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/cutting/CuttingShared.h"

#include <algorithm>

namespace {

// The design line's nodes' points in order.
std::vector<CGDPPoint*> EndPoints(const CGDPLine* line) {
    // Returns the points of all nodes, inner ones too; Commit reads only front() and back(), so
    // the line must have at least one node.
    std::vector<CGDPPoint*> points;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) points.push_back(line->GetNextNode(pos)->m_pPoint);
    return points;
}

// Adding each point at the head turns A, B, C into C, B, A.
CPointList Reversed(const CPointList& list) {
    CPointList out;
    for (CPoint p : list) out.AddHead(p);
    return out;
}

// Joins the last point of the line to the target.
void JoinLast(CPointList& line, const CPointList& target, int u) {
    // Tries to cut the line back first and extends it only if that does not apply. The line is
    // changed in place and stays as it is when neither way finds a point on the target.
    CPointList crossings;
    IntersectPolylines(line, target, crossings);
    const CPoint tail = line.GetTail();
    if (!crossings.IsEmpty()) {
        int d = 0;
        // Of several crossings, the one nearest the tail counts, so that as little of the line as
        // possible is given up.
        const CPoint x = NearestPointInList(tail.x, tail.y, crossings, d);
        CPointList overshoot;
        ExtractOpenPart(u, line, x.x, x.y, tail.x, tail.y, overshoot);
        if (PolylineLength(overshoot) < PolylineLength(line) / 3.0) {
            CPointList kept;
            ExtractOpenPart(u, line, line.GetHead().x, line.GetHead().y, x.x, x.y, kept);
            // A remainder of fewer than two points is no line, so the old course is kept; the
            // extension is not tried in that case either.
            if (kept.GetCount() >= 2) line = kept;
            return;
        }
    }
    CPoint back;
    POSITION a = nullptr, b = nullptr, c = nullptr;
    // The direction of the extension comes from a point 100 units back from the tail, not from the
    // last segment, so a tiny last segment cannot turn it aside.
    if (!PointAtDistanceFromEnds(line, -100.0, back, a, b, c)) return;
    CPointList hits;
    if (!IntersectRayPolyline(back.x, back.y, tail.x, tail.y, target, hits) || hits.IsEmpty()) return;
    int d = 0;
    const CPoint y = NearestPointInList(tail.x, tail.y, hits, d);
    double exact = 0.0;
    PointDistanceEx(y.x, y.y, tail.x, tail.y, exact);
    // With 100 units per mm the limit is 10 units. A hit at least that far away becomes a new last
    // point; a closer one replaces the tail, which avoids a very short end segment.
    if (exact >= 0.1 * u) line.AddTail(y);
    else line.SetAt(line.GetTailPosition(), y);
}

}  // namespace

// m_bKeepY is left alone, so the axis chosen with Shift carries over from one junction to the
// next.
void CTAlignXY::Reset() {
    CTKSTool::Reset();
    m_FirstTarget.Clear();
    m_SecondTarget.Clear();
    m_nPhase = 0;
    m_bShiftHeld = 0;
    m_Curves.clear();
    m_Preview.clear();
}

int CTAlignXY::OnShiftDown() {
    // Key repeat sends further calls while Shift stays down. The held flag lets just the first of
    // them switch the axis, until OnShiftUp clears it. The move to the last position brings the
    // cursor and preview up to date.
    if (!m_bShiftHeld) {
        m_bKeepY = m_bKeepY ? 0 : 1;
        OnMouseMove(0, m_ptLast);
    }
    m_bShiftHeld = 1;
    return 1;
}

// Lines already selected are refused. That keeps the selection free of duplicates and, because
// GetPickedPolyline asks here too, stops a selected line from serving as a target.
bool CTAlignXY::IsSelectable(const CGPPrimitive* primitive) const {
    return primitive && primitive->GetKind() == PK_ASSISTANT_CURVE &&
           std::find(m_Curves.begin(), m_Curves.end(), primitive) == m_Curves.end();
}

// Both targets and the hovered line go through here, for the preview as well as for the grading in
// other sizes. The output is emptied first, so the caller's old points never remain.
bool CTAlignXY::GetPickedPolyline(const CPickInfo& pick, int size, CPointList* out) const {
    out->RemoveAll();
    CGPPrimitive* primitive = pick.m_pHost;
    const bool onLine = IsOnLinePick(pick.m_nKind);
    if (onLine && primitive && (primitive->GetKind() & PK_MASK_BORDERS) && pick.m_Line1.m_pCurve == primitive) {
        static_cast<CGPCurve*>(primitive)->GetPolyline(size, out);
        // A border given as A, B, C becomes A, B, C, A, so that its closing stretch can be hit
        // too. One whose tail already equals its head gets no second copy.
        if (!out->IsEmpty() && out->GetTail() != out->GetHead()) out->AddTail(out->GetHead());
    } else if ((onLine || pick.m_nKind == PICK_PIECE_ELEMENT) && IsSelectable(primitive)) {
        if (auto* curve = static_cast<const CGAssistantCurve*>(primitive); curve->GetLine())
            *out = cutting::ClosedSizePolyline(curve->GetLine(), size);
    }
    if (out->GetCount() >= 2) return true;
    out->RemoveAll();
    return false;
}

// An empty target leaves the line alone, which is how the preview copes with a missing first or
// second target.
void CTAlignXY::JoinToTarget(CPointList& line, const CPointList& target, CPoint pick, int unitsPerMM) {
    if (target.IsEmpty() || line.GetCount() < 2) return;
    // A pick 300 units from the tail and 500 from the head joins the tail. At equal distances the
    // first end is taken.
    const bool last = PointDistance(pick, line.GetTail()) < PointDistance(pick, line.GetHead());
    if (last) {
        JoinLast(line, target, unitsPerMM);
        return;
    }
    // JoinLast works on the tail only, so for the first end the line is turned round, joined and
    // turned back.
    CPointList reversed = Reversed(line);
    JoinLast(reversed, target, unitsPerMM);
    line = Reversed(reversed);
}

void CTAlignXY::UpdatePreview(int size, const CPointList& first, const CPointList& second, CPoint firstPick,
                              CPoint secondPick, std::vector<CPointList>* out) const {
    // Writes one entry per selected curve, even an empty one for a curve without a line, because
    // Commit pairs m_Preview with m_Curves by index. The second join works on the result of the
    // first.
    out->clear();
    CGStyle* style = GetStyle();
    const int u = style ? style->GetUnitsPerMM() : 100;
    for (CGAssistantCurve* curve : m_Curves) {
        CPointList polyline;
        if (curve->GetLine()) polyline = cutting::ClosedSizePolyline(curve->GetLine(), size);
        JoinToTarget(polyline, first, firstPick, u);
        JoinToTarget(polyline, second, secondPick, u);
        out->push_back(std::move(polyline));
    }
}

void CTAlignXY::AddCurve(CGAssistantCurve* curve) {
    CGStyle* style = GetStyle();
    if (!style || !curve->GetLine()) return;
    // The curve and its preview are added together, to keep both lists the same length and in the
    // same order.
    m_Curves.push_back(curve);
    m_Preview.push_back(cutting::ClosedSizePolyline(curve->GetLine(), style->GetBaseSizeIndex()));
}

int CTAlignXY::OnMouseMove(UINT flags, CPoint pt) {
    m_ptLast = pt;
    SetCursorId(m_bKeepY ? IDC_CURSOR_ALIGN_KEEP_Y : IDC_CURSOR_ALIGN_KEEP_X);
    CGStyle* style = GetStyle();
    if (!style) return 0;
    const int b = style->GetBaseSizeIndex();
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nSizeFilter = b;
    // Once a line is selected, the search stays within its piece.
    m_PickState.m_pPieceFilter = m_Curves.empty() ? nullptr : m_Curves.front()->GetPattern();
    m_PickState.m_nDetailMask = PD_PIECE_ELEMENT;
    m_PickState.m_nPieceKinds = PK_ASSISTANT_CURVE;
    // Borders and line segments can be picked only in the target phase; during selection just
    // assistant curves are.
    if (m_nPhase == 1) {
        m_PickState.m_nDetailMask |= PD_ON_LINE | PD_SEGMENTS;
        m_PickState.m_nPieceKinds |= PK_MASK_BORDERS;
    }
    const int found = CTKSTool::OnMouseMove(flags, pt);
    if (m_nPhase == 1) {
        const CPickInfo& hover = m_PickState.m_Pick;
        CPointList hovered;
        // When the hovered item is no usable target, the list comes back empty and the preview
        // shows the lines without that join.
        GetPickedPolyline(hover, b, &hovered);
        if (m_nStep == 0) {
            UpdatePreview(b, hovered, CPointList(), hover.m_pt, hover.m_pt, &m_Preview);
        } else {
            CPointList first;
            GetPickedPolyline(m_FirstTarget, b, &first);
            UpdatePreview(b, first, hovered, m_FirstTarget.m_pt, hover.m_pt, &m_Preview);
        }
    }
    SetPrompt(m_nPhase == 0 ? IDS_PROMPT_ALIGN_SELECT : m_nStep == 0 ? IDS_PROMPT_ALIGN_FIRST : IDS_PROMPT_ALIGN_SECOND);
    RedrawToolGraphics();
    return found;
}

int CTAlignXY::OnLButtonDown(UINT flags, CPoint pt) {
    const int found = OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nPhase == 0) {
        if (found && (IsOnLinePick(pick.m_nKind) || pick.m_nKind == PICK_PIECE_ELEMENT)) {
            if (IsSelectable(pick.m_pHost)) AddCurve(static_cast<CGAssistantCurve*>(pick.m_pHost));
        } else if (!found || pick.m_nKind == PICK_NONE || pick.m_nKind == PICK_FREE) {
            // A press on nothing in the selection phase opens a selection box, which OnLButtonUp
            // evaluates.
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
        }
    } else if (found && pick.m_nKind != PICK_NONE && pick.m_nKind != PICK_FREE) {
        if (m_nStep == 0) {
            m_FirstTarget = pick;
            m_nStep = 1;
        } else {
            m_SecondTarget = pick;
            // The mouse move at the top of this handler has just computed the preview with this
            // pick as the second target; Finish commits exactly that preview.
            Finish();
        }
    }
    Redraw();
    return 1;
}

int CTAlignXY::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_nPhase == 0 && m_bBoxPick) {
        OnMouseMove(flags, pt);
        // The selection grows inside the loop and is tested anew for each item, so a curve that
        // was added is not added again.
        for (CGPPrimitive* primitive : m_BoxPrimitives)
            if (IsSelectable(primitive)) AddCurve(static_cast<CGAssistantCurve*>(primitive));
        m_BoxPrimitives.clear();
        m_BoxSegments.clear();
        m_BoxElements.clear();
        m_bBoxPick = 0;
        Redraw();
    }
    return 1;
}

// The right button drives the phases: with lines selected it ends the selection, and with a first
// target chosen it finishes with that target alone. In between, while no target is chosen, it does
// nothing.
int CTAlignXY::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nPhase == 0) {
        if (m_Curves.empty()) return CTKSTool::OnRButtonDown(flags, pt);
        m_nPhase = 1;
        m_nStep = 0;
        OnMouseMove(0, pt);
    } else if (m_nStep == 1) {
        Finish();
    }
    return 1;
}

void CTAlignXY::Cancel() {
    Reset();
    CTKSTool::Cancel();
    Redraw();
}

void CTAlignXY::Finish() {
    // Must come before Reset, which empties the curves, previews and targets that Commit reads.
    if (!m_Curves.empty()) Commit();
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// Lays a line parallel to an axis through the graded position and takes its crossing with the
// target of that size. The axes are those of the work plane, so the point and the grade are
// converted from the piece's own coordinates and the line is converted back.
bool CTAlignXY::JunctionPointInSize(CPoint base, CPoint grade, int size, const CPickInfo& pick, CPoint* out) const {
    CGStyle* style = GetStyle();
    CPointList target;
    if (!style || !GetPickedPolyline(pick, size, &target)) return false;
    const CGPattern* piece = pick.m_pPiece;
    const CPoint w = PatternToWorkPoint(piece, base.x, base.y);
    const CPoint d = piece ? piece->RotatePoint(grade.x, grade.y) : grade;
    // The two points lie far apart because their coordinates are whole numbers: rounding them on
    // the way back hardly turns the line.
    const int far = 1000 * style->GetUnitsPerMM();
    CPoint g1, g2;
    if (!m_bKeepY) {
        // With the base at (1000, 500) and a grade of (40, 7), the line runs vertically at x =
        // 1040, and the target supplies y. When Y is kept, it runs horizontally at y = 507
        // instead.
        g1 = CPoint(w.x + d.x, w.y);
        g2 = CPoint(w.x + d.x, w.y + far);
    } else {
        g1 = CPoint(w.x, w.y + d.y);
        g2 = CPoint(w.x + far, w.y + d.y);
    }
    g1 = WorkToPatternPoint(piece, g1.x, g1.y);
    g2 = WorkToPatternPoint(piece, g2.x, g2.y);
    CPointList hits;
    IntersectLine2PPolyline(g1.x, g1.y, g2.x, g2.y, target, hits);
    if (hits.IsEmpty()) return false;
    int dist = 0;
    *out = hits.GetCount() == 1 ? hits.GetHead() : NearestPointInList(base.x, base.y, hits, dist);
    return true;
}

void CTAlignXY::GradeEndPoint(CGDPPoint* newPoint, CGDPPoint* oldPoint) const {
    CGStyle* style = GetStyle();
    if (!style || !newPoint || !oldPoint) return;
    const int b = style->GetBaseSizeIndex();
    const CPoint n = newPoint->GetPos(b), o = oldPoint->GetPos(b);
    // The end belongs to the target whose pick point is nearer to the old end in the base size.
    // The first target wins a tie and is also used when there is no second one.
    const CPickInfo* pick = &m_FirstTarget;
    CPointList second;
    if (GetPickedPolyline(m_SecondTarget, b, &second) &&
        PointDistance(m_SecondTarget.m_pt, o) < PointDistance(m_FirstTarget.m_pt, o))
        pick = &m_SecondTarget;
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        if (s == b) continue;
        const CPoint p = oldPoint->GetPos(s);
        CPoint at;
        // An old end at (100, 200) in the base size and (130, 210) in this one passes the grade
        // (30, 10). Where the target is not met, the new point keeps the position it had.
        if (JunctionPointInSize(n, CPoint(p.x - o.x, p.y - o.y), s, *pick, &at)) newPoint->SetPos(s, at.x, at.y);
    }
    if (CGPattern* piece = newPoint->GetOwnerPattern()) piece->UpdateCtrlPoint(newPoint);
    else style->UpdateCtrlPoint(newPoint);
}

void CTAlignXY::Commit() {
    CGStyle* style = GetStyle();
    // The loop below indexes both lists together, so unequal lengths end here, before an undo
    // entry is made.
    if (!style || m_Preview.size() != m_Curves.size()) return;
    SaveUndo();
    const int b = style->GetBaseSizeIndex();
    CPointList second;
    // False after finishing with the right button in step 1, when m_SecondTarget is still cleared.
    const bool twoTargets = GetPickedPolyline(m_SecondTarget, b, &second);
    for (std::size_t i = 0; i < m_Curves.size(); ++i) {
        CGAssistantCurve* curve = m_Curves[i];
        CGDPLine* old = curve->GetLine();
        if (!old) continue;
        CGDPLine* made = NewLineFromPart(b, old, m_Preview[i], false);
        // The old line is hidden only after this test, so a curve for which no new line could be
        // made stays as it was.
        if (!made) continue;
        made->SetVisible(old->IsVisible());
        old->SetVisible(0);
        const bool straight = old->GetNodeCount() == 2;
        const std::vector<CGDPPoint*> was = EndPoints(old), now = EndPoints(made);
        if (!twoTargets) {
            const CPoint ho = was.front()->GetPos(b), to = was.back()->GetPos(b);
            // With one target only the end nearer to its pick is graded against it, the same
            // choice JoinToTarget makes, ties going to the first end.
            if (PointDistance(ho, m_FirstTarget.m_pt) > PointDistance(to, m_FirstTarget.m_pt))
                GradeEndPoint(now.back(), was.back());
            else
                GradeEndPoint(now.front(), was.front());
        } else {
            GradeEndPoint(now.front(), was.front());
            GradeEndPoint(now.back(), was.back());
        }
        // Extending a two-point line appends a third point, the old end becoming an inner one.
        // Keeping just the first and last node makes it a line between two nodes again.
        if (straight && made->GetNodeCount() > 2) {
            CGDCtrlPointList nodes;
            made->GetNodes(&nodes);
            CGDCtrlPointList kept;
            kept.AddTail(nodes.GetHead());
            kept.AddTail(nodes.GetTail());
            // The line lets go of (and deletes) the inner nodes.
            made->SetNodes(kept);
            made->MarkChanged(-1);
        }
        // The curve is switched to its new line before the old one is deleted from the piece, so
        // that it does not refer to a deleted line.
        curve->SetLine(made);
        curve->SetModified(-1);
        if (CGPattern* piece = curve->GetPattern()) piece->DeleteCtrlPoint(old);
        CSelItemList none;
        UpdateLineInSize(-1, made, none);
    }
}

void CTAlignXY::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int b = style->GetBaseSizeIndex();
    const float width = g_LineThickness + 1.0f;
    if (m_nPhase == 1) {
        CPointList polyline;
        if (m_nStep == 1 && GetPickedPolyline(m_FirstTarget, b, &polyline))
            DrawPointList(m_FirstTarget.m_pPiece, dc, polyline, 0, width, g_MarkColor1);
        // The list is used again here without clearing, because GetPickedPolyline empties it
        // first.
        if (GetPickedPolyline(m_PickState.m_Pick, b, &polyline))
            DrawPointList(m_PickState.m_Pick.m_pPiece, dc, polyline, 0, width, g_MarkColor1);
    } else {
        CTKSTool::Draw(dc);
    }
    if (!m_Curves.empty())
        for (const CPointList& preview : m_Preview)
            DrawPointList(m_Curves.front()->GetPattern(), dc, preview, 0, width, m_nPhase == 1 ? g_MarkColor2 : g_MarkColor1);
    if (m_bBoxPick) DrawBoxOutline(dc, width, g_MarkColor1);
}
