// The parallel grading tool: choosing lines and reference, and the grading.
#include "tools/grading/AssistantParallelGrade.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>

namespace {

// Despite its name, this builds the polyline for whichever size is passed. The grading uses it for
// the base-size template and again for each size's refitted line. The curve must have a line,
// because GetLine() is used unchecked.
CPointList BasePolyline(CGAssistantCurve* curve, int size) {
    CPointList polyline;
    curve->GetLine()->BuildSizePolyline(size, &polyline);
    return polyline;
}

// A line passes only if it isn't flagged closed, has at least two points in this size and has ends
// that don't coincide, since the grading needs a distinct near and far end.
bool IsOpenLine(CGAssistantCurve* curve, int size) {
    if (!curve || !curve->GetLine() || curve->GetLine()->IsClosed()) return false;
    const CPointList polyline = BasePolyline(curve, size);
    return polyline.GetCount() >= 2 && polyline.GetHead() != polyline.GetTail();
}

}  // namespace

// Clearing m_Lines only drops the pointers; the curves belong to the model. m_nSize keeps its old
// value, which is harmless because both ways into step 1 set it again together with m_pPiece.
void CTAssistantCurveParallelGrade::Reset() {
    CTKSTool::Reset();
    m_pPiece = nullptr;
    m_Lines.clear();
}

int CTAssistantCurveParallelGrade::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(IDC_CURSOR_PARALLEL_GRADE);
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_FREE | PD_ON_LINE;
    // The filters must be set before the base class handles the move. Step 0 takes assistant lines
    // of any piece in any size; afterwards the reference is limited to the piece and size the
    // lines were taken in.
    if (m_nStep == 0) {
        m_PickState.m_nPieceKinds = PK_ASSISTANT_CURVE;
        m_PickState.m_nSizeFilter = -1;
        m_PickState.m_pPieceFilter = nullptr;
    } else {
        m_PickState.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER | PK_ASSISTANT_CURVE;
        m_PickState.m_nSizeFilter = m_nSize;
        m_PickState.m_pPieceFilter = m_pPiece;
    }
    if (m_bBoxPick) m_ptAux = pt;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    SetPrompt(m_nStep == 0   ? IDS_PROMPT_PARALLEL_GRADE_LINES
              : m_nStep == 1 ? IDS_PROMPT_PARALLEL_GRADE_REFERENCE
                             : kIdlePromptId);
    Redraw();
    return found;
}

int CTAssistantCurveParallelGrade::OnLButtonDown(UINT flags, CPoint pt) {
    // Running the move first brings the pick and its filters up to date for this point, so the
    // branches below don't act on an earlier cursor position.
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    int result = 0;
    if (m_nStep == 0 && pick.m_nKind == PICK_FREE) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = m_ptAux = pt;
        result = 1;
    } else if (m_nStep == 0 && IsOnLinePick(pick.m_nKind)) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost);
        if (curve && IsOpenLine(curve, pick.m_nSize)) {
            m_pPiece = pick.m_pPiece;
            m_nSize = pick.m_nSize;
            m_Lines.push_back(curve);
            m_nStep = 1;
            result = 1;
        }
    } else if (m_nStep == 1 && IsOnLinePick(pick.m_nKind)) {
        // Finish() ends in Reset(), so the chosen lines and the piece are gone once it returns.
        m_nStep = 2;
        Finish();
        result = 1;
    }
    Redraw();
    return result;
}

int CTAssistantCurveParallelGrade::OnLButtonUp(UINT flags, CPoint pt) {
    // This comes before m_bBoxPick is cleared, so the band's moving corner still takes the release
    // point.
    OnMouseMove(flags, pt);
    if (m_nStep != 0 || !m_bBoxPick) return 0;
    m_bBoxPick = 0;
    if (CollectBandLines()) {
        m_nStep = 1;
        Redraw();
        return 1;
    }
    Reset();
    Redraw();
    return 0;
}

// The result is all or nothing with regard to the piece: one primitive that isn't an assistant
// curve, or one from a second piece, empties the whole selection. Curves without a line and closed
// ones are merely skipped and don't decide the piece. Lines caught by a band are worked on in the
// base size.
bool CTAssistantCurveParallelGrade::CollectBandLines() {
    m_Lines.clear();
    m_pPiece = nullptr;
    CGStyle* style = GetStyle();
    if (!style || m_BoxPrimitives.empty()) return false;
    const int b = style->GetBaseSizeIndex();
    for (CGPPrimitive* primitive : m_BoxPrimitives) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(primitive);
        if (!curve || (m_pPiece && curve->GetPattern() != m_pPiece)) {
            m_Lines.clear();
            m_pPiece = nullptr;
            return false;
        }
        if (!curve->GetLine()) continue;
        const CPointList polyline = BasePolyline(curve, b);
        if (curve->GetLine()->IsClosed() && polyline.GetCount() > 0 && polyline.GetHead() == polyline.GetTail()) continue;
        if (!m_pPiece) {
            m_pPiece = curve->GetPattern();
            m_nSize = b;
        }
        m_Lines.push_back(curve);
    }
    return !m_Lines.empty();
}

int CTAssistantCurveParallelGrade::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep != 0) return 0;
    const int result = CTKSTool::OnRButtonDown(flags, pt);
    Redraw();
    return result;
}

void CTAssistantCurveParallelGrade::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

// Works on a copy of the base shape. For a straight shape (0,0)-(100,0) whose far end is last, d =
// (60,20) has its nearest point at (60,0), so the shape is cut to (0,0)-(60,0) and t is 20. With d
// = (130,20) the nearest point is the end (100,0), so the shape is extended to (130,0) and t is
// again 20.
double CTAssistantCurveParallelGrade::FitToFarEnd(CPointList& shape, CPoint d, bool nearIsLast, int unitsPerMM) {
    CPoint f;
    double t = 0.0;
    NearestPointOnPolyline(shape, d, f, t);
    const CPoint first = shape.GetHead(), last = shape.GetTail();
    if (f == first || f == last) {
        const bool atFirst = f == first;
        CPoint v, foot;
        // The direction of the extension comes from the point one millimetre inside the end,
        // measured forwards from the first point or backwards from the last. d is then projected
        // onto the straight line through both.
        VertexAtDistanceOnOpen(shape, f.x, f.y, atFirst ? unitsPerMM : -unitsPerMM, v);
        FootOnLinePts(f, v, d, foot);
        if (atFirst) shape.AddHead(foot);
        else shape.AddTail(foot);
        PointDistanceEx(d.x, d.y, foot.x, foot.y, t);
        return t;
    }
    CPointList part;
    // The part kept is the one that holds the near end; the rest, beyond the point nearest d, is
    // dropped.
    if (nearIsLast) PolylinePointToEnd(unitsPerMM, shape, f.x, f.y, part);
    else PolylineStartToPoint(unitsPerMM, shape, f.x, f.y, part);
    // A cut that leaves fewer than two points is ignored and the shape stays whole.
    if (part.GetCount() >= 2) shape = part;
    return t;
}

// Works in two passes. The first gives the near end a provisional position in each size but the
// base, taken from a parallel copy of the base shape; the second moves it along the refitted line
// onto the reference. The far end's positions are only read. references must hold one polyline per
// size, indexed by size.
void CTAssistantCurveParallelGrade::GradeParallel(const std::vector<CPointList>& references,
                                                  CGAssistantCurve* curve) const {
    CGStyle* style = GetStyle();
    CGDPLine* line = curve ? curve->GetLine() : nullptr;
    if (!style || !line || line->GetNodeCount() < 2) return;
    const int b = style->GetBaseSizeIndex(), u = style->GetUnitsPerMM();
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    CGDPPoint* p1 = nodes.GetHead()->m_pPoint;
    CGDPPoint* p2 = nodes.GetTail()->m_pPoint;
    const CPoint a = p1->GetPos(b), e = p2->GetPos(b);
    const CPointList& rb = references[static_cast<std::size_t>(b)];
    bool nearIsLast = false;
    // The near end is chosen once, in the base size, and holds for all sizes. A reference of fewer
    // than three points is measured along its length, a longer one by its nearest listed point. On
    // a tie the first node counts as the near end.
    if (rb.GetCount() < 3) {
        CPoint foot;
        double da = 0.0, de = 0.0;
        NearestPointOnPolyline(rb, a, foot, da);
        NearestPointOnPolyline(rb, e, foot, de);
        nearIsLast = da > de;
    } else {
        int da = 0, de = 0;
        NearestPointInList(a.x, a.y, rb, da);
        NearestPointInList(e.x, e.y, rb, de);
        nearIsLast = de < da;
    }
    CGDPPoint* nearPoint = nearIsLast ? p2 : p1;
    CGDPPoint* farPoint = nearIsLast ? p1 : p2;
    const CPointList base = BasePolyline(curve, b);
    for (int v = 0; v < style->GetSizeCount(); ++v) {
        if (v == b || base.GetCount() < 2) continue;
        CPointList shape = base;
        const CPoint d = farPoint->GetPos(v);
        const double t = FitToFarEnd(shape, d, nearIsLast, u);
        CPointList side1, side0;
        // Each offset call gets a fresh copy of the shape, so the second side doesn't depend on
        // what the first call did to its input.
        CPointList work = shape;
        OffsetPolylineTapered(work, t, t, 1, side1, 0.0);
        work = shape;
        OffsetPolylineTapered(work, t, t, 0, side0, 0.0);
        auto farOf = [&](const CPointList& copy) { return nearIsLast ? copy.GetHead() : copy.GetTail(); };
        auto nearOf = [&](const CPointList& copy) { return nearIsLast ? copy.GetTail() : copy.GetHead(); };
        const CPointList* chosen = &side1;
        // t has no sign, so both sides are tried and the copy whose far end lands closer to d
        // wins. In the example with d = (130,20), the copies end at (130,20) and (130,-20), at
        // distances 0 and 40; the first is taken and the near end goes to (0,20). A tie keeps
        // side1.
        if (side1.IsEmpty() || (!side0.IsEmpty() && PointDistance(farOf(side0), d) < PointDistance(farOf(side1), d)))
            chosen = &side0;
        if (chosen->IsEmpty()) continue;
        const CPoint n = nearOf(*chosen);
        nearPoint->SetPos(v, n.x, n.y);
    }
    // Only the two ends are grading points while the line is refitted.
    std::vector<CGDCtrlPoint*> lifted;
    // Only nodes whose flag was set are remembered, so restoring them later doesn't turn other
    // inner nodes into grading points.
    for (CGDCtrlPoint* node : nodes)
        if (node != nodes.GetHead() && node != nodes.GetTail() && node->m_nGrading) {
            node->m_nGrading = 0;
            lifted.push_back(node);
        }
    auto update = [&] {
        line->MarkChanged(-1);
        CSelItemList none;
        UpdateElementInSize(-1, curve, none);
    };
    // The second pass reads the line's polylines again, so they must first be rebuilt from the new
    // near-end positions.
    update();
    // Unlike the first pass, this one includes the base size, so the near end can move there too.
    for (int v = 0; v < style->GetSizeCount(); ++v) {
        const CPointList& r = references[static_cast<std::size_t>(v)];
        const CPointList c = BasePolyline(curve, v);
        if (c.GetCount() < 2 || r.GetCount() < 2) continue;
        const CPoint end = nearIsLast ? c.GetTail() : c.GetHead();
        CPoint inner;
        // The ray starts one millimetre inside the line and runs out through its near end, so it
        // carries on in the line's final direction.
        VertexAtDistanceOnOpen(c, end.x, end.y, nearIsLast ? -u : u, inner);
        CPointList hits;
        IntersectRayPolyline(inner.x, inner.y, end.x, end.y, r, hits);
        // The ray finds the reference where the line stops short of it. If the line already
        // crosses it further back, the crossing lies behind the ray's start, so the two polylines
        // are intersected instead. With no crossing either way, the end keeps its provisional
        // position.
        if (hits.IsEmpty()) IntersectPolylines(c, r, hits);
        if (hits.IsEmpty()) continue;
        int dist = 0;
        // Where the reference is met several times, the hit closest to the current end wins, which
        // keeps the move small.
        const CPoint x = NearestPointInList(end.x, end.y, hits, dist);
        nearPoint->SetPos(v, x.x, x.y);
    }
    update();
    // Restoring the flags changes how the line is graded, so it is rebuilt once more with its
    // inner grading points active.
    if (!lifted.empty()) {
        for (CGDCtrlPoint* node : lifted) node->m_nGrading = 1;
        update();
    }
}

void CTAssistantCurveParallelGrade::Finish() {
    CGStyle* style = GetStyle();
    const CPickInfo pick = m_PickState.m_Pick;
    if (style && m_pPiece && !m_Lines.empty()) {
        // The undo state is saved before any point is replaced or moved, so one entry covers all
        // the lines.
        SaveUndo();
        const int sizes = style->GetSizeCount();
        // The reference polylines are built for every size before any line changes, so all lines
        // are graded against the same shapes.
        std::vector<CPointList> references(static_cast<std::size_t>(sizes));
        std::vector<CGDPPoint*> referencePoints;
        if (auto* border = dynamic_cast<CGPCurve*>(pick.m_pHost);
            border && (border->GetKind() & PK_MASK_BORDERS) && !pick.m_Line1.m_CtrlPoints.empty()) {
            CCtrlPointList segment;
            for (CGPCtrlPoint* cp : pick.m_Line1.m_CtrlPoints) {
                segment.AddTail(cp);
                referencePoints.push_back(cp->m_pPoint);
            }
            for (int i = 0; i < sizes; ++i)
                border->BuildSegmentPolyline(pick.m_Line1.m_nSegmentKind, i, segment,
                                             &references[static_cast<std::size_t>(i)]);
        } else if (auto* reference = dynamic_cast<CGAssistantCurve*>(pick.m_pHost); reference && reference->GetLine()) {
            for (int i = 0; i < sizes; ++i) reference->GetLine()->BuildSizePolyline(i, &references[static_cast<std::size_t>(i)]);
            for (POSITION pos = reference->GetLine()->GetFirstNodePosition(); pos;)
                referencePoints.push_back(reference->GetLine()->GetNextNode(pos)->m_pPoint);
        }
        // A line's end on the reference gets a point of its own: moving it
        // must never move the reference.
        for (CGAssistantCurve* curve : m_Lines) {
            if (!curve->GetLine()) continue;
            // Each line gets its own clone, so two lines ending on the same reference point no
            // longer share it. This is finished for all lines before the first one is graded.
            for (CGDPPoint* shared : referencePoints)
                if (curve->GetLine()->FindNodeOfPoint(shared))
                    curve->GetLine()->ReplaceElement(shared, CloneDesignPoint(m_pPiece, shared));
        }
        for (CGAssistantCurve* curve : m_Lines) {
            GradeParallel(references, curve);
            curve->SetModified(-1);
        }
    }
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTAssistantCurveParallelGrade::Draw(CDC* dc) {
    CTKSTool::Draw(dc);
    // The chosen lines are highlighted only while the reference is awaited, in the size they were
    // picked in.
    if (m_nStep != 1) return;
    for (CGAssistantCurve* curve : m_Lines)
        DrawPointList(m_pPiece, dc, BasePolyline(curve, m_nSize), 0, ToolLineWidth(), g_MarkColor1);
}
