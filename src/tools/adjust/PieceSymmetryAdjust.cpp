// The piece variant of the symmetric adjustment: the axis's end, the choice of
// border segments and assistant curves, point drags on a line or its image,
// insertions and deletions, and the mirrored copies of the curves.
#include "tools/adjust/PieceSymmetryAdjust.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/BorderPointRemoval.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kChoosePass = PD_PIECE_ELEMENT | PD_SEGMENTS;
// Borders and assistant curves can be chosen together; the click then tells them apart by the type
// of the pick's host.
constexpr int kChooseKinds = int(PK_MASK_BORDERS) | int(PK_ASSISTANT_CURVE);
// A dragged point snaps to another line's points and course.
constexpr int kSnapPass = PD_ON_CANDIDATE | PD_CAND_BORDER_GRADING | PD_CAND_BORDER_OTHER | PD_CAND_ASSIST_GRADING |
                          PD_CAND_ASSIST_OTHER;

// Guards the reads of GetPos in this tool: a null point, a negative size and a size beyond the
// point's positions are all refused.
bool InSize(const CGDPPoint* p, int size) { return p && size >= 0 && size < p->GetPosCount(); }

CCtrlPointList ToList(const std::vector<CGPCtrlPoint*>& points) {
    CCtrlPointList out;
    for (CGPCtrlPoint* cp : points) out.AddTail(cp);
    return out;
}

// A missing curve or a negative size gives an empty list, so callers need to test only the point
// count.
CPointList CurvePolyline(const CGAssistantCurve* curve, int size) {
    CPointList out;
    if (curve && size >= 0) curve->GetPolyline(size, &out);
    return out;
}

}  // namespace

CTPTNSymmetryAdjust::CTPTNSymmetryAdjust() { CTPTNSymmetryAdjust::Reset(); }

void CTPTNSymmetryAdjust::Reset() {
    // Stops a second Reset from running inside one that is already under way.
    if (m_bResetting) return;
    CTSymmetryAdjust::Reset();
    m_Curves.clear();
    m_Segments.clear();
    m_bHoverMirror = m_bEditMirror = 0;
    m_bShiftDown = m_bShiftUp = 0;
    m_Dragged.Clear();
    // The edit and hover indices point into m_Segments, which has just been emptied, so they must
    // go back to -1 with it.
    m_nEditSegment = -1;
    m_pEditCurve = nullptr;
    m_AxisEndPick.Clear();
    m_AxisStarts.clear();
    m_AxisEnds.clear();
    m_nHoverSegment = -1;
    m_pHoverCurve = nullptr;
    m_pDragStyle = nullptr;
}

double CTPTNSymmetryAdjust::Tolerance() const {
    CGStyle* style = GetStyle();
    // The radius is scaled by the view, so the reach looks the same at any zoom: a radius of 5 at
    // scale 2 gives 10 units in the piece. Without a style the factor is 1.
    return g_PickRadius * (style ? style->GetViewScale() : 1.0);
}

// Checks the index against the list each time, so a stale one gives null. The pointer leads into
// the vector and must not be kept across an insertion or removal there.
CLineRef* CTPTNSymmetryAdjust::EditSegment() {
    return m_nEditSegment >= 0 && m_nEditSegment < static_cast<int>(m_Segments.size())
               ? &m_Segments[static_cast<std::size_t>(m_nEditSegment)]
               : nullptr;
}

CGPCurve* CTPTNSymmetryAdjust::SegmentCurve(const CLineRef& ref) const { return dynamic_cast<CGPCurve*>(ref.m_pCurve); }

void CTPTNSymmetryAdjust::RebuildSegment(CLineRef* ref) const {
    // Emptied first, so a reference whose curve is gone or which has no control points ends up
    // with no line instead of an old one.
    ref->m_Polyline.RemoveAll();
    if (CGPCurve* curve = SegmentCurve(*ref); curve && !ref->m_CtrlPoints.empty())
        curve->BuildSegmentPolyline(ref->m_nSegmentKind, m_nSize, ToList(ref->m_CtrlPoints), &ref->m_Polyline);
}

void CTPTNSymmetryAdjust::RepickSegment(CLineRef* ref, CPoint at) const {
    CGPCurve* curve = SegmentCurve(*ref);
    CGPCtrlPoint *start = nullptr, *end = nullptr;
    CPoint hit;
    double d = 0.0;
    int type = 0;
    CCtrlPointList segment;
    // Takes over the control points and the kind of the segment found near the point. When nothing
    // is found they stay as they were, and the line is still rebuilt from them.
    if (curve && curve->PickSegment(m_nSize, at.x, at.y, Tolerance(), &start, &end, &hit, &d, &type, &segment)) {
        ref->m_CtrlPoints.clear();
        for (CGPCtrlPoint* cp : segment) ref->m_CtrlPoints.push_back(cp);
        ref->m_nSegmentKind = type;
    }
    RebuildSegment(ref);
}

void CTPTNSymmetryAdjust::RebuildSegments() {
    // All segments are rebuilt, not just the edited one, because neighbouring segments share their
    // end points.
    for (CLineRef& ref : m_Segments) RebuildSegment(&ref);
}

CLineRef* CTPTNSymmetryAdjust::FindSegment(const CLineRef& ref) {
    // The result points into m_Segments and holds until that list changes.
    auto it = std::find(m_Segments.begin(), m_Segments.end(), ref);
    return it == m_Segments.end() ? nullptr : &*it;
}

bool CTPTNSymmetryAdjust::SegmentHasCtrlPoint(const CGPCtrlPoint* point, const CLineRef& ref) {
    return point && std::find(ref.m_CtrlPoints.begin(), ref.m_CtrlPoints.end(), point) != ref.m_CtrlPoints.end();
}

CGAssistantCurve* CTPTNSymmetryAdjust::FindCurveOfNode(const CGDCtrlPoint* node) const {
    // Border control points have no node, so a null argument is normal here and simply finds
    // nothing.
    if (!node) return nullptr;
    for (CGAssistantCurve* curve : m_Curves)
        if (curve->GetLine() && curve->GetLine()->FindNode(node)) return curve;
    return nullptr;
}

CPoint CTPTNSymmetryAdjust::ToView(CPoint piecePoint) const {
    return m_pPattern ? m_pPattern->PatternToScreen(piecePoint.x, piecePoint.y) : piecePoint;
}

// ---------------------------------------------------------------- the axis

void CTPTNSymmetryAdjust::AxisInEverySize() {
    CGStyle* style = GetStyle();
    const std::size_t sizes = static_cast<std::size_t>(style ? std::max(style->GetSizeCount(), 0) : 0);
    // Each size starts with the axis as drawn, so a size for which nothing better is found below
    // still has a usable one.
    m_AxisStarts.assign(sizes, m_ptAxisStart);
    m_AxisEnds.assign(sizes, m_ptAxisEnd);
    const CPickInfo& pick = m_AxisPick;
    auto place = [&](std::size_t s, CPoint a, CPoint b) {
        if (a == b) return;  // a size where the line gives no axis keeps the drawn one
        m_AxisStarts[s] = a;
        m_AxisEnds[s] = b;
    };
    // The polyline of the pick's line in a size (the segment alone for a border).
    auto linePolyline = [&](int s) {
        CPointList out;
        if (auto* curve = dynamic_cast<CGPCurve*>(pick.m_Line1.m_pCurve ? pick.m_Line1.m_pCurve : pick.m_pHost);
            curve && !pick.m_Line1.m_CtrlPoints.empty()) {
            // A border gives just the picked segment in that size. The whole outline would have
            // other ends and so another axis.
            curve->BuildSegmentPolyline(pick.m_Line1.m_nSegmentKind, s, ToList(pick.m_Line1.m_CtrlPoints), &out);
        } else if (auto* assist = dynamic_cast<CGAssistantCurve*>(pick.m_pHost)) {
            out = CurvePolyline(assist, s);
        }
        return out;
    };
    if (m_AxisEndPick.m_nKind != PICK_NONE) {
        // A start and an end picked: where their points stand in each size.
        const std::vector<CPoint> starts = GetPickSizePositions(pick);
        // Starts and ends are matched by size index, up to the shorter list. The position (-1, -1)
        // stands for a size without the point, which keeps the drawn axis.
        const std::vector<CPoint> ends = GetPickSizePositions(m_AxisEndPick);
        for (std::size_t s = 0; s < sizes && s < starts.size() && s < ends.size(); ++s)
            if (starts[s] != CPoint(-1, -1) && ends[s] != CPoint(-1, -1)) place(s, starts[s], ends[s]);
        // Runs after the picked starts are in place, because it builds on them. With a drawn axis
        // from (0,0) to (0,100), a size whose start lies at (5,3) gets its end at (5,103).
        if (m_bFreeEnd)  // the locked end keeps its direction from the start
            for (std::size_t s = 0; s < sizes; ++s)
                place(s, m_AxisStarts[s], m_AxisStarts[s] + (m_ptAxisEnd - m_ptAxisStart));
    } else if (IsOnLinePick(pick.m_nKind)) {
        // The line's continuation at the end chosen once, in the pick size.
        const bool atTail = TailIsNearer(linePolyline(m_nSize), pick.m_pt);
        // The end chosen above holds for all sizes. Deciding it anew in each could send the axis
        // off opposite ends of the line.
        for (std::size_t s = 0; s < sizes; ++s) {
            CPoint a, b;
            if (AxisOffLine(linePolyline(static_cast<int>(s)), atTail, &a, &b)) place(s, a, b);
        }
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT) {
        // The chord of the line.
        for (std::size_t s = 0; s < sizes; ++s) {
            const int size = static_cast<int>(s);
            const std::vector<CGPCtrlPoint*>& cps = pick.m_Line1.m_CtrlPoints;
            // The end control points are used when both have a position in this size. Otherwise
            // the ends of the line's polyline serve, as they do for an assistant curve picked
            // without control points.
            if (cps.size() >= 2 && InSize(cps.front()->m_pPoint, size) && InSize(cps.back()->m_pPoint, size)) {
                place(s, cps.front()->m_pPoint->GetPos(size), cps.back()->m_pPoint->GetPos(size));
            } else {
                const CPointList polyline = linePolyline(size);
                if (polyline.GetCount() >= 2) place(s, polyline.GetHead(), polyline.GetTail());
            }
        }
    }
    // The size being edited gets back exactly the axis on the screen, so the copy made in the end
    // matches the image shown while editing.
    if (m_nSize >= 0 && static_cast<std::size_t>(m_nSize) < sizes) {
        m_AxisStarts[static_cast<std::size_t>(m_nSize)] = m_ptAxisStart;
        m_AxisEnds[static_cast<std::size_t>(m_nSize)] = m_ptAxisEnd;
    }
}

// ---------------------------------------------------------------- hovering

bool CTPTNSymmetryAdjust::HoverSegments(CPoint at) {
    CPickInfo& pick = m_PickState.m_Pick;
    const double tol = Tolerance();
    // The control point of the segment's curve nearest the cursor counts when
    // it is one of the segment's: a point beside the segment that lies nearer
    // keeps the segment's own end from being grabbed in its place.
    for (std::size_t i = 0; i < m_Segments.size(); ++i) {
        const CLineRef& ref = m_Segments[i];
        auto* curve = dynamic_cast<CGPCurve*>(ref.m_pCurve);
        CGDPPrimitive* nearest = nullptr;
        double d = 0.0;
        // Asks the whole curve for its nearest point, not just the segment, so that a nearer point
        // outside the segment can win and be turned down below.
        if (!curve || !curve->PickCtrlPoint(m_nSize, at.x, at.y, tol, &nearest, &d) || !nearest) continue;
        const auto own = std::find_if(ref.m_CtrlPoints.begin(), ref.m_CtrlPoints.end(),
                                      [&](const CGPCtrlPoint* cp) { return cp->m_pPoint == nearest; });
        if (own == ref.m_CtrlPoints.end()) continue;
        // The pick gets the control point itself, found by its design point, so that a click can
        // grab it.
        pick.SetCtrlPoint(m_pPattern, m_nSize, ref.m_pCurve, *own, nullptr);
        m_nHoverSegment = static_cast<int>(i);
        return true;
    }
    // Lines are tried after the points of all segments. A point within reach therefore wins over a
    // line, even the line of an earlier segment.
    for (std::size_t i = 0; i < m_Segments.size(); ++i) {
        const CLineRef& ref = m_Segments[i];
        CPoint hit;
        double d = 0.0;
        POSITION a = nullptr, v = nullptr, e = nullptr;
        if (!LocateOnPolyline(ref.m_Polyline, tol, at.x, at.y, hit, d, a, v, e)) continue;
        // Fills the pick by hand in the form the on-line picks have, because OnLButtonDown and
        // Draw read its kind, place and polyline from there.
        pick.Clear();
        pick.m_nKind = PICK_ON_LINE;
        pick.m_pPiece = m_pPattern;
        pick.m_nSize = m_nSize;
        pick.m_pt = hit;
        pick.m_Line1 = ref;
        pick.m_pHost = ref.m_pCurve;
        m_nHoverSegment = static_cast<int>(i);
        return true;
    }
    return false;
}

bool CTPTNSymmetryAdjust::HoverCurves(CPoint at) {
    CPickInfo& pick = m_PickState.m_Pick;
    const double tol = Tolerance();
    // Nodes of all curves come before their lines, for the same reason as with the segments:
    // otherwise the line under a node would hide it.
    for (CGAssistantCurve* curve : m_Curves) {
        CGDCtrlPoint* node = nullptr;
        double d = 0.0;
        if (curve->GetLine() && curve->GetLine()->FindNearestNode(at.x, at.y, tol, m_nSize, &node, &d) && node) {
            pick.SetCtrlPoint(m_pPattern, m_nSize, curve, nullptr, node);
            m_pHoverCurve = curve;
            return true;
        }
    }
    for (CGAssistantCurve* curve : m_Curves) {
        const CPointList polyline = CurvePolyline(curve, m_nSize);
        CPoint hit;
        double d = 0.0;
        POSITION a = nullptr, v = nullptr, e = nullptr;
        if (!LocateOnPolyline(polyline, tol, at.x, at.y, hit, d, a, v, e)) continue;
        pick.Clear();
        pick.m_nKind = PICK_ON_LINE;
        pick.m_pPiece = m_pPattern;
        pick.m_nSize = m_nSize;
        pick.m_pt = hit;
        pick.m_Line1.m_pLine = curve->GetLine();
        pick.m_Line1.m_pCurve = curve;
        pick.m_Line1.m_Polyline = polyline;
        pick.m_pHost = curve;
        m_pHoverCurve = curve;
        return true;
    }
    return false;
}

int CTPTNSymmetryAdjust::HoverForAdjust(CPoint pt) {
    // Cleared before each search, so a hover from the last move cannot be taken for a new one.
    m_nHoverSegment = -1;
    m_pHoverCurve = nullptr;
    if (!m_pPattern) return 0;
    const CPoint at = m_pPattern->ScreenToPattern(pt.x, pt.y);
    // The cursor is reflected instead of the lines. With the axis at x = 0, a cursor at (-30, 10)
    // over the image stands at (30, 10) over the line itself, and the same search serves both
    // sides.
    const CPoint image = Reflect(at, m_ptAxisStart, m_ptAxisEnd);
    const struct {
        bool curves;
        CPoint where;
        int mirror;
    } passes[] = {{false, at, 0}, {false, image, 1}, {true, at, 0}, {true, image, 1}};
    // The first hit ends the search, so the order of the passes is the order of preference:
    // segments before curves, and the line itself before its image. m_bHoverMirror records on
    // which side the hit was.
    for (const auto& pass : passes)
        if (pass.curves ? HoverCurves(pass.where) : HoverSegments(pass.where)) {
            m_bHoverMirror = pass.mirror;
            return 1;
        }
    // Nothing is hit. The free pick still carries the cursor's place, which Draw uses for its
    // cross, and a click on it ends the editing of the current line.
    CPickInfo& pick = m_PickState.m_Pick;
    pick.Clear();
    pick.m_nKind = PICK_FREE;
    pick.m_pPiece = m_pPattern;
    pick.m_nSize = m_nSize;
    pick.m_pt = at;
    m_bHoverMirror = 0;
    return 0;
}

int CTPTNSymmetryAdjust::SnapToOtherLine(UINT flags, CPoint pt, const CGPPrimitive* excluded) {
    CPickState& state = m_PickState;
    if (!m_pPattern || m_nSize < 0) return 0;
    state.m_nDetailMask = kSnapPass;
    // May be null when nothing is dragged; the test after the pick then turns nothing away.
    const CGDPPoint* dragged = m_Dragged.GetDesignPoint();
    // Offers the lines one at a time as the only candidate and takes the first that gives a hit.
    // Where two lines are within reach, their order in the piece decides, not the distance.
    for (POSITION pos = m_pPattern->GetFirstInSize(m_nSize); pos;) {
        CGPPrimitive* element = m_pPattern->GetNextInSize(m_nSize, pos);
        const int kind = element->GetKind();
        // The line being edited is left out, since its dragged point would otherwise snap to its
        // own course.
        if (element == excluded || (kind != PK_BORDER && kind != PK_INNER_BORDER && kind != PK_ASSISTANT_CURVE))
            continue;
        state.m_Candidate.Clear();
        state.m_Candidate.m_pCurve = element;
        if (auto* assist = dynamic_cast<CGAssistantCurve*>(element)) {
            state.m_Candidate.m_pLine = assist->GetLine();
            state.m_Candidate.m_Polyline = CurvePolyline(assist, m_nSize);
        } else if (auto* curve = dynamic_cast<CGPCurve*>(element)) {
            curve->GetPolyline(m_nSize, &state.m_Candidate.m_Polyline);
        }
        const int found = CTKSTool::OnMouseMove(flags, pt) && state.m_Pick.m_nKind != PICK_FREE &&
                          state.m_Pick.m_nKind != PICK_NONE;
        // Taken away at once, so the candidate does not remain for the next pick.
        state.m_Candidate.Clear();
        // The dragged point itself, shared with another line, is no place to go.
        if (found && !(state.m_Pick.m_pPoint && state.m_Pick.m_pPoint == dragged)) return 1;
    }
    // Leaves no pick of a line that was turned down; the caller then makes a free one.
    state.m_Pick.Clear();
    return 0;
}

// ---------------------------------------------------------------- editing

void CTPTNSymmetryAdjust::MoveDragged(const CPickInfo& pick) {
    CGDPPoint* point = m_Dragged.GetDesignPoint();
    // A point without a position in this size cannot be moved there, and an empty pick gives no
    // target.
    if (!InSize(point, m_nSize) || pick.m_nKind == PICK_NONE) return;
    if (!EditSegment() && !m_pEditCurve) return;
    CPoint target = pick.m_pt;
    // A snap to a point uses that point's exact position in this size.
    if ((pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CTRL_POINT) && InSize(pick.m_pPoint, m_nSize))
        target = pick.m_pPoint->GetPos(m_nSize);
    // On the image side the target lies across the axis from the real point, so it is reflected
    // back. With the axis at x = 0, a cursor at (-30, 10) puts the point at (30, 10).
    if (m_bEditMirror) target = Reflect(target, m_ptAxisStart, m_ptAxisEnd);
    MovePoint(point, m_nSize, target.x, target.y);
    // The polylines are stored copies and would show the old shape without this.
    RebuildSegments();
}

CPoint CTPTNSymmetryAdjust::SlideDragged(CPoint cursor) {
    CGDPPoint* point = m_Dragged.GetDesignPoint();
    // Whenever there is nothing to slide on, the cursor is handed back unchanged and the drag goes
    // on freely.
    if (!InSize(point, m_nSize)) return cursor;
    CPointList polyline;
    if (m_pEditCurve) {
        polyline = CurvePolyline(m_pEditCurve, m_nSize);
    } else if (CLineRef* ref = EditSegment(); ref && SegmentCurve(*ref)) {
        // The whole outline, closed, so that a point at its start has a way back.
        SegmentCurve(*ref)->GetPolyline(m_nSize, &polyline);
        // The closing point is added only when the outline does not end where it starts, so no
        // empty last edge comes in.
        if (polyline.GetCount() > 2 && polyline.GetTail() != polyline.GetHead()) polyline.AddTail(polyline.GetHead());
    }
    if (polyline.GetCount() < 2) return cursor;
    return SlideOnGuides(cursor, m_bEditMirror, polyline, point->GetPos(m_nSize), m_ptAxisStart, m_ptAxisEnd);
}

CGPCtrlPoint* CTPTNSymmetryAdjust::InsertCtrlPoint(int size, int x, int y, CLineRef* ref) {
    CGPCurve* curve = ref ? SegmentCurve(*ref) : nullptr;
    CGPCtrlPoint* cp = nullptr;
    if (!curve || !InsertPointOnPieceLine(size, curve, x, y, &cp) || !cp) return nullptr;
    // Next to a curved point, or alone between the segment's two ends, it is a
    // curve point; between straight stretches a straight one.
    if (cp->m_nType != CPT_ARC) {
        // An arc point keeps its type. For others the wrapped search gives neighbours at the
        // outline's start as well.
        CGPCtrlPoint *before = nullptr, *after = nullptr;
        curve->GetPrevCtrlPointWrapped(cp, &before);
        curve->GetNextCtrlPointWrapped(cp, &after);
        const auto curved = [](const CGPCtrlPoint* p) { return p && (p->m_nType & (CPT_CURVE | CPT_FREE_CURVE)); };
        // The conditions joined by "or" are taken together before the choice. A point between two
        // straight ones in a segment of four becomes straight, while the same point in a segment
        // of just two ends becomes a curve point. The count is still the one from before the
        // insertion.
        cp->m_nType = curved(before) || curved(after) || ref->m_CtrlPoints.size() == 2 ? CPT_CURVE : CPT_STRAIGHT;
        if (CGPattern* piece = curve->GetPattern()) piece->UpdatePrimitive(curve, 1);
    }
    // The reference does not know the new point yet, and without picking the segment again the
    // point could not be found or deleted through it.
    RepickSegment(ref, CPoint(x, y));
    return cp;
}

void CTPTNSymmetryAdjust::TakeBackUnfinished() {
    if (m_nStep != 4) return;
    // The grab's entry holds the piece as it was before the point moved.
    if (GetStyle() == m_pDragStyle) RollBack();
    // The choice and the edit are dropped together with or without the rollback, so no pointer to
    // a point or line of the unfinished drag is used later.
    m_Curves.clear();
    m_Segments.clear();
    m_Dragged.Clear();
    m_nEditSegment = -1;
    m_pEditCurve = nullptr;
    m_nStep = 3;
}

// Starts the drag. The callers save the undo entry before this, because the next mouse move
// already shifts the point.
void CTPTNSymmetryAdjust::Grab(const CPickElemRef& ref) {
    m_Dragged = ref;
    m_bEditMirror = m_bHoverMirror;
    m_nStep = 4;
}

// Ends just the drag. The edited segment or curve stays, so its points remain visible and another
// can be taken at once.
void CTPTNSymmetryAdjust::EndDrag() {
    m_nStep = 3;
    m_Dragged.Clear();
    m_FootLine.RemoveAll();
    ClearGuides();
}

void CTPTNSymmetryAdjust::ClearEdit() {
    m_nEditSegment = -1;
    m_pEditCurve = nullptr;
    m_Dragged.Clear();
}

void CTPTNSymmetryAdjust::EditHovered() {
    // A segment and a curve are never edited at the same time: a hovered segment wins and the
    // curve is then null. Other methods rely on this when they test one and take the other as
    // given.
    m_nEditSegment = m_nHoverSegment;
    m_pEditCurve = m_nHoverSegment >= 0 ? nullptr : m_pHoverCurve;
    m_bEditMirror = m_bHoverMirror;
}

// ---------------------------------------------------------------- events

int CTPTNSymmetryAdjust::OnMouseMove(UINT flags, CPoint pt) {
    SetModeCursor();
    ClearCursorTexts();
    CPickState& state = m_PickState;
    // Set anew on each move, because the picks below narrow the masks for their own step.
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_pPieceFilter = m_pPattern;
    state.m_nSizeFilter = m_nSize;
    state.m_nPieceKinds = kChooseKinds;
    state.m_Candidate.Clear();
    int found = 0;
    UINT prompt = kIdlePromptId;
    switch (m_nStep) {
    case 1:
        prompt = kPromptSymmetryAxisEnd;
        found = PickAxisEnd(flags, pt);
        break;
    case 2:
        prompt = kPromptSymmetryChooseLines;
        found = PickLineToChoose(flags, pt, kChoosePass, PICK_PIECE_ELEMENT);
        break;
    case 3:
        prompt = kPromptSymmetryAdjust;
        found = HoverForAdjust(pt);
        break;
    case 4: {
        if (!(flags & MK_SHIFT)) {
            // An edited assistant curve has its own pointer. For a border segment the excluded
            // line comes from the grabbed element.
            const CGPPrimitive* excluded = m_pEditCurve ? static_cast<CGPPrimitive*>(m_pEditCurve) : m_Dragged.m_pCurve;
            found = SnapToOtherLine(flags, pt, excluded);
            // With no other line within reach the point follows the cursor freely.
            if (!found) {
                state.m_nDetailMask = PD_FREE;
                found = CTKSTool::OnMouseMove(flags, pt);
            }
        } else {
            state.m_nDetailMask = PD_FREE;
            found = CTKSTool::OnMouseMove(flags, pt);
            CPoint p = SlideDragged(state.m_Pick.m_pt);
            // MoveDragged reflects its target when the image is edited. Reflecting here as well
            // makes the two cancel out, so the point lands where the slide put it.
            if (m_bEditMirror) p = Reflect(p, m_ptAxisStart, m_ptAxisEnd);
            // Made a free pick without a point, so that MoveDragged takes the slid place and not
            // the position of some design point.
            state.m_Pick.m_nKind = PICK_FREE;
            state.m_Pick.m_pt = p;
            state.m_Pick.m_pPoint = nullptr;
        }
        MoveDragged(state.m_Pick);
        ShowChordHeight(state.m_Pick, m_pPattern);
        break;
    }
    default: break;
    }
    SetPrompt(prompt);
    Redraw();
    return found;
}

int CTPTNSymmetryAdjust::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A copy and not a reference, because later calls can overwrite the shared pick while it is
    // still needed.
    const CPickInfo pick = m_PickState.m_Pick;
    int result = 0;
    switch (m_nStep) {
    case 1:
        if (TakeAxisEnd(pick)) {
            m_AxisEndPick = pick;
            result = 1;
        }
        break;
    case 2:
        // Assistant curves are told from border segments by the host's type. In both cases a
        // second click on a chosen line takes it out again.
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost); pick.m_nKind == PICK_PIECE_ELEMENT && curve) {
            auto it = std::find(m_Curves.begin(), m_Curves.end(), curve);
            if (it != m_Curves.end()) m_Curves.erase(it);
            else m_Curves.push_back(curve);
            result = 1;
        } else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_Line1.m_Polyline.GetCount() >= 2) {
            // The pointer from FindSegment is turned into an index by its distance from the start
            // of the vector, since erase needs an iterator.
            if (CLineRef* found = FindSegment(pick.m_Line1)) m_Segments.erase(m_Segments.begin() + (found - m_Segments.data()));
            else m_Segments.push_back(pick.m_Line1);
            result = 1;
        } else if (!m_bBoxPick && (pick.m_nKind == PICK_FREE || pick.m_nKind == PICK_NONE)) {
            // A click beside all lines opens a box, and OnLButtonUp closes it.
            m_ptBoxStart = m_ptBoxEnd = pt;
            m_bBoxPick = 1;
            result = 1;
        }
        break;
    case 3:
        if (IsOnLinePick(pick.m_nKind)) {
            // A line and its image share one index, so the side is needed to tell a click on the
            // edited one from a click on the other.
            const bool sameSide = (m_bHoverMirror != 0) == (m_bEditMirror != 0);
            // The first click on a line just makes it the edited one. A new point needs a second
            // click on the same line and side.
            if (!EditSegment() && !m_pEditCurve) {
                EditHovered();
            } else if (m_pEditCurve) {
                if (sameSide && m_pHoverCurve == m_pEditCurve &&
                    CanInsertNodeAt(m_nSize, m_pEditCurve->GetLine(), pick.m_pt.x, pick.m_pt.y)) {
                    // The entry goes first, so that undo takes back the node with its point.
                    SaveUndo();
                    // Remembered so that TakeBackUnfinished can tell whether the entry belongs to
                    // the style now open.
                    m_pDragStyle = GetStyle();
                    CGDCtrlPoint* node =
                        InsertNodeAt(m_nSize, m_pPattern, m_pEditCurve->GetLine(), pick.m_pt.x, pick.m_pt.y);
                    CPickElemRef ref;
                    ref.m_pNode = node;
                    ref.m_pCurve = m_pEditCurve;
                    ref.m_nSize = m_nSize;
                    ++m_nUndoCount;
                    Grab(ref);
                } else {
                    // A click on another line or side, or at a place that takes no node, changes
                    // what is edited and leaves the shape alone.
                    ClearEdit();
                    EditHovered();
                }
            } else if (sameSide && m_nHoverSegment == m_nEditSegment) {
                // Saved before the attempt, as the entry has to hold the state without the point.
                SaveUndo();
                m_pDragStyle = GetStyle();
                CLineRef* ref = EditSegment();
                if (CGPCtrlPoint* cp = InsertCtrlPoint(m_nSize, pick.m_pt.x, pick.m_pt.y, ref)) {
                    CPickElemRef grab;
                    grab.m_pCtrlPoint = cp;
                    grab.m_pCurve = ref->m_pCurve;
                    grab.m_nSize = m_nSize;
                    ++m_nUndoCount;
                    Grab(grab);
                } else {
                    // The insertion failed, so the entry just saved is dropped; otherwise the next
                    // undo would appear to do nothing.
                    DropUndo();
                }
            } else {
                ClearEdit();
                EditHovered();
            }
            result = 1;
        } else if (pick.m_nKind == PICK_CTRL_POINT) {
            bool found = false;
            if (pick.m_Elem.m_pCtrlPoint) {
                // A point shared by two segments goes to the first in the list that holds it.
                for (std::size_t i = 0; i < m_Segments.size() && !found; ++i)
                    if (SegmentHasCtrlPoint(pick.m_Elem.m_pCtrlPoint, m_Segments[i])) {
                        m_nEditSegment = static_cast<int>(i);
                        m_pEditCurve = nullptr;
                        found = true;
                    }
            } else if (CGAssistantCurve* curve = FindCurveOfNode(pick.m_Elem.m_pNode)) {
                m_pEditCurve = curve;
                m_nEditSegment = -1;
                found = true;
            }
            if (found) {
                // Taking a point needs no earlier click on its line: the line becomes the edited
                // one and the drag begins in the same click.
                SaveUndo();
                m_pDragStyle = GetStyle();
                ++m_nUndoCount;
                Grab(pick.m_Elem);
                result = 1;
            }
        } else {
            // A click on empty ground ends the editing but keeps the choice of lines.
            ClearEdit();
        }
        break;
    case 4:
        // The second click puts the point down. The move that follows looks for what is under the
        // cursor now, since the pick still belongs to the drag.
        EndDrag();
        OnMouseMove(flags, pt);
        result = 1;
        break;
    default: break;
    }
    Redraw();
    return result;
}

int CTPTNSymmetryAdjust::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // Outside an open box the release only refreshes the hover.
    if (m_nStep != 2 || !m_bBoxPick) return 0;
    for (CGPPrimitive* p : m_BoxPrimitives)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(p);
            curve && curve->GetPattern() == m_pPattern && std::find(m_Curves.begin(), m_Curves.end(), curve) == m_Curves.end())
            m_Curves.push_back(curve);
    for (std::size_t i = 0; i < m_BoxSegments.size(); ++i) {
        const CLineRef& ref = m_BoxSegments[i];
        // Each segment is matched with its size by index; one without an entry counts as being in
        // the edited size.
        const int size = i < m_BoxSegmentSizes.size() ? m_BoxSegmentSizes[i] : m_nSize;
        // A box only adds. Unlike a click, it leaves lines that are already chosen in the choice,
        // and it skips those of another size or piece.
        if (size == m_nSize && ref.m_pCurve && ref.m_pCurve->GetPattern() == m_pPattern && !FindSegment(ref))
            m_Segments.push_back(ref);
    }
    ClearBoxPick();
    Redraw();
    return 1;
}

int CTPTNSymmetryAdjust::OnRButtonDown(UINT flags, CPoint pt) {
    int result = 0;
    switch (m_nStep) {
    case 1:
        // Switches the end between free and locked, then repeats the move so the axis shows it at
        // once.
        m_bFreeEnd = m_bFreeEnd ? 0 : 1;
        OnMouseMove(flags, pt);
        result = 1;
        break;
    case 2:
        // With nothing chosen the tool stays in this step.
        if (!m_Curves.empty() || !m_Segments.empty()) {
            // Nothing changes yet: the axis stays the tool's, one a size.
            AxisInEverySize();
            m_nStep = 3;
            OnMouseMove(flags, pt);
            result = 1;
        }
        break;
    case 3:
    case 4:
        // A right click during a drag finishes too, and the point stays where it was last moved.
        Finish();
        result = 1;
        break;
    default: break;
    }
    Redraw();
    return result;
}

int CTPTNSymmetryAdjust::OnShiftDown() {
    // A held key may report again and again. The pair of flags lets one press and one release
    // through in turn.
    if (m_bShiftDown) return 0;
    m_bShiftDown = 1;
    m_bShiftUp = 0;
    int result = 0;
    // The base class does not get the key while a point is dragged, where Shift makes it slide, or
    // while a point is hovered in step 3, where letting go can switch the node's type.
    if (m_nStep != 4 && !(m_nStep == 3 && m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT))
        result = CTSymmetryAdjust::OnShiftDown();
    RedrawToolGraphics();
    return result;
}

int CTPTNSymmetryAdjust::OnShiftUp() {
    if (m_bShiftUp) return 0;
    m_bShiftUp = 1;
    m_bShiftDown = 0;
    const CPickInfo& pick = m_PickState.m_Pick;
    CGDPLine* line = m_pEditCurve ? m_pEditCurve->GetLine() : nullptr;
    CGDCtrlPoint* node = pick.m_nKind == PICK_CTRL_POINT ? pick.m_Elem.m_pNode : nullptr;
    // The node must belong to the edited curve. One of another chosen curve is not switched, even
    // when the cursor is on it.
    if (m_nStep == 3 && line && node && line->FindNode(node) && CanToggleNodeType(line, node)) {
        // The switch is an edit of its own: it gets an entry, a refused one none.
        SaveUndo();
        ToggleNodeType(line, node);
        if (m_pPattern) m_pPattern->UpdateCtrlPoint(line);
    }
    Redraw();
    return 0;
}

int CTPTNSymmetryAdjust::OnDeleteDown() {
    if (m_nStep != 3 && m_nStep != 4) return 0;
    const CPickInfo& pick = m_PickState.m_Pick;
    const bool hovered = m_nStep == 3 && pick.m_nKind == PICK_CTRL_POINT;
    if (m_pEditCurve) {
        // The dragged node comes before the hovered one, and hovering counts in step 3 only.
        // During a drag the pick can show a point of another line that was snapped to.
        CGDCtrlPoint* node = m_Dragged.m_pNode ? m_Dragged.m_pNode : hovered ? pick.m_Elem.m_pNode : nullptr;
        CGDPLine* line = m_pEditCurve->GetLine();
        if (!node || !line || !line->FindNode(node) || !CanDeleteNode(line, node)) return 0;
        SaveUndo();
        DeleteNode(line, node);
        // Deleting can happen in the middle of a drag, so the drag has to end before the next move
        // looks for its point.
        EndDrag();
        Redraw();
        return 1;
    }
    CLineRef* ref = EditSegment();
    if (!ref) return 0;
    CGPCtrlPoint* cp = m_Dragged.m_pCtrlPoint ? m_Dragged.m_pCtrlPoint : hovered ? pick.m_Elem.m_pCtrlPoint : nullptr;
    CGPCurve* curve = SegmentCurve(*ref);
    // A segment keeps its two ends.
    if (!cp || !SegmentHasCtrlPoint(cp, *ref) || cp == ref->m_CtrlPoints.front() || cp == ref->m_CtrlPoints.back() ||
        !CanRemoveBorderCtrlPoint(curve, cp))
        return 0;
    // Saved after all the refusals above, so a refused deletion leaves no entry.
    SaveUndo();
    RemoveBorderCtrlPoint(curve, cp, BorderEndRule::StraightStart);
    if (m_pPattern) m_pPattern->UpdatePrimitive(curve, 1);
    // The stored list has to lose the point too, as it would otherwise point to one the border no
    // longer has.
    ref->m_CtrlPoints.erase(std::find(ref->m_CtrlPoints.begin(), ref->m_CtrlPoints.end(), cp));
    if (ref->m_CtrlPoints.size() == 2 && InSize(ref->m_CtrlPoints.front()->m_pPoint, m_nSize) &&
        InSize(ref->m_CtrlPoints.back()->m_pPoint, m_nSize)) {
        // The two segments became one: it is picked again between its ends.
        const CPoint a = ref->m_CtrlPoints.front()->m_pPoint->GetPos(m_nSize);
        // The middle of the chord is used as the place to pick. Ends at (0,0) and (101,50) give
        // (50.5, 25), which rounds to (51, 25).
        const CPoint b = ref->m_CtrlPoints.back()->m_pPoint->GetPos(m_nSize);
        RepickSegment(ref, CPoint(static_cast<int>(std::lround((a.x + b.x) / 2.0)),
                                  static_cast<int>(std::lround((a.y + b.y) / 2.0))));
    }
    RebuildSegments();
    EndDrag();
    // The pick still names the removed control point, so the hover is worked out again at the
    // cursor, or at (0, 0) when there is no host to ask.
    OnMouseMove(0, g_ToolHost ? g_ToolHost->GetCursorPos() : CPoint(0, 0));
    return 1;
}

void CTPTNSymmetryAdjust::Finish() {
    if (!m_Curves.empty() || !m_Segments.empty()) {
        // Copies are made of assistant curves alone. Chosen border segments show an image while
        // editing but get no copy here.
        if (m_bMirrorCopy && m_pPattern && !m_Curves.empty()) {
            // One entry for the copies, so that undo takes them back alone.
            SaveUndo();
            for (CGAssistantCurve* curve : m_Curves) MakeSymmetricCopy(m_pPattern, curve);
        }
        CTKSTool::Finish();
    }
    Reset();
    Redraw();
    // Comes after the reset, when the piece has its final set of lines.
    g_PatternSelection.SyncListBox();
}

int CTPTNSymmetryAdjust::UndoStep() {
    // Undo in this tool gives up the whole operation instead of going one step back.
    Cancel();
    return 1;
}

CGAssistantCurve* CTPTNSymmetryAdjust::MakeSymmetricCopy(CGPattern* piece, CGAssistantCurve* curve) {
    CGStyle* style = GetStyle();
    if (!piece || !curve || !curve->GetLine() || !style) return nullptr;
    // Records in which sizes the original is shown, so the copy appears in the same ones. A curve
    // shown in no size gets no copy.
    std::vector<int> sizes;
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (piece->IsInSize(s, curve)) sizes.push_back(s);
    if (sizes.empty()) return nullptr;
    // The axes are indexed by size. If their number does not fit the style, they are worked out
    // again before the line is mirrored.
    if (m_AxisStarts.size() != static_cast<std::size_t>(style->GetSizeCount())) AxisInEverySize();
    CGDPLine* line = MirrorLineInSizes(m_nSize, piece, curve->GetLine(), m_AxisStarts, m_AxisEnds);
    if (!line) return nullptr;
    auto* copy = new CGAssistantCurve(piece, line);
    CAssistantEnd start, end;
    curve->GetParams(&start, &end);
    // The copy keeps the original's end settings and line style; only its geometry is mirrored.
    copy->SetParams(start, end);
    copy->SetLineStyle(curve->GetLineStyle());
    // The copy joins the piece first and then the single sizes.
    piece->AddPrimitive(copy);
    for (int s : sizes) piece->AddToSize(s, copy);
    copy->SetModified(-1);
    return copy;
}

// ---------------------------------------------------------------- drawing

void CTPTNSymmetryAdjust::DrawLine(CDC* dc, const CPointList& polyline, COLORREF colour, bool mirrored,
                                   float width) const {
    if (!mirrored) {
        DrawPointList(m_pPattern, dc, polyline, 0, width, colour);
        return;
    }
    CPointList image;
    // The image is worked out at each drawing from the current line, so it follows a dragged point
    // without being stored.
    MirrorPointList2P(polyline, m_ptAxisStart, m_ptAxisEnd, image);
    DrawPointList(m_pPattern, dc, image, 0, width, colour);
}

void CTPTNSymmetryAdjust::DrawMarks(CDC* dc, bool mirrored) const {
    auto mark = [&](const CGDPPoint* point, bool corner) {
        // A point with no position in this size gets no mark.
        if (!InSize(point, m_nSize)) return;
        CPoint p = point->GetPos(m_nSize);
        if (mirrored) p = Reflect(p, m_ptAxisStart, m_ptAxisEnd);
        // Squares mark corner nodes on a curve and straight points on a border; the others get a
        // dot.
        if (corner) DrawSquareMark(m_pPattern, dc, p.x, p.y, g_MarkColor1, g_PointMarkSize3);
        else DrawDotMark(m_pPattern, dc, p.x, p.y, g_MarkColor1, g_PointDotSize);
    };
    if (m_pEditCurve && m_pEditCurve->GetLine()) {
        for (POSITION pos = m_pEditCurve->GetLine()->GetFirstNodePosition(); pos;) {
            const CGDCtrlPoint* node = m_pEditCurve->GetLine()->GetNextNode(pos);
            mark(node->m_pPoint, node->m_nType == NODE_CORNER);
        }
    } else if (m_nEditSegment >= 0 && m_nEditSegment < static_cast<int>(m_Segments.size())) {
        for (const CGPCtrlPoint* cp : m_Segments[static_cast<std::size_t>(m_nEditSegment)].m_CtrlPoints)
            mark(cp->m_pPoint, cp->m_nType == CPT_STRAIGHT);
    }
}

void CTPTNSymmetryAdjust::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    const CPickInfo& pick = m_PickState.m_Pick;
    auto pointMark = [&](CPoint p) { DrawPointMark(m_pPattern, dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2); };
    if (m_nStep == 1) {
        DrawAxisEnd(dc, m_pPattern);
        return;
    }
    if (m_nStep < 2) return;
    DrawAxis(dc, m_pPattern);
    // While lines are being chosen they have the marking colour. Later they step back to another
    // one, which leaves the marking colour to the edited image and the cursor.
    const COLORREF chosen = m_nStep == 2 ? g_MarkColor1 : g_MarkColor4;
    for (CGAssistantCurve* curve : m_Curves) {
        const CPointList polyline = CurvePolyline(curve, m_nSize);
        DrawLine(dc, polyline, chosen, false, width);
        DrawLine(dc, polyline, g_MarkColor2, true, width);
    }
    for (const CLineRef& ref : m_Segments) {
        DrawLine(dc, ref.m_Polyline, chosen, false, width);
        DrawLine(dc, ref.m_Polyline, g_MarkColor2, true, width);
    }
    if (m_nStep == 2) {
        // An open box shows what it has caught so far instead of the line under the cursor.
        if (m_bBoxPick) {
            for (CGPPrimitive* p : m_BoxPrimitives)
                if (auto* curve = dynamic_cast<CGAssistantCurve*>(p))
                    DrawPointList(m_pPattern, dc, CurvePolyline(curve, m_nSize), 0, width, g_MarkColor1);
            for (const CLineRef& ref : m_BoxSegments) DrawPointList(m_pPattern, dc, ref.m_Polyline, 0, width, g_MarkColor1);
            DrawBoxOutline(dc, width, g_MarkColor1);
        } else if (pick.m_nKind == PICK_PIECE_ELEMENT) {
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost))
                DrawPointList(m_pPattern, dc, CurvePolyline(curve, m_nSize), 0, width, g_MarkColor1);
            else if (pick.m_nSize == m_nSize)
                DrawPointList(m_pPattern, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
        }
        return;
    }
    // Steps 3 and 4: the edited line's image when it is edited on the image
    // side (the line itself is drawn above), then its points on that side,
    // over what the cursor is on.
    const bool editMirror = m_bEditMirror != 0;
    auto drawEdited = [&] {
        if (editMirror && m_pEditCurve) DrawLine(dc, CurvePolyline(m_pEditCurve, m_nSize), g_MarkColor1, true, width);
        else if (editMirror && m_nEditSegment >= 0 && m_nEditSegment < static_cast<int>(m_Segments.size()))
            DrawLine(dc, m_Segments[static_cast<std::size_t>(m_nEditSegment)].m_Polyline, g_MarkColor1, true, width);
        DrawMarks(dc, editMirror);
    };
    // Picks made on an image hold the place on the line itself, so it is reflected before drawing
    // to appear under the cursor.
    auto side = [&](CPoint p, bool mirrored) { return mirrored ? Reflect(p, m_ptAxisStart, m_ptAxisEnd) : p; };
    if (m_nStep == 3) {
        const bool mirrored = m_bHoverMirror != 0;
        if (pick.m_nKind == PICK_CTRL_POINT && InSize(pick.m_pPoint, m_nSize)) {
            pointMark(side(pick.m_pPoint->GetPos(m_nSize), mirrored));
        } else if (IsOnLinePick(pick.m_nKind)) {
            DrawLine(dc, pick.m_Line1.m_Polyline, g_MarkColor1, mirrored, width);
            const CPoint p = side(pick.m_pt, mirrored);
            DrawXMark(m_pPattern, dc, p.x, p.y, g_MarkColor1, g_PointMarkSize2);
        } else {
            // A free pick already holds the cursor's own place and is not reflected.
            DrawXMark(m_pPattern, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
        }
        // Drawn after the hover, since the hovered line would otherwise cover the marks.
        drawEdited();
        return;
    }
    drawEdited();
    // The dragged point is marked on the side where it is being edited, which is the side the
    // cursor is on.
    if (const CGDPPoint* point = m_Dragged.GetDesignPoint(); InSize(point, m_nSize))
        pointMark(side(point->GetPos(m_nSize), editMirror));
    if (m_FootLine.GetCount() > 1) DrawPointList(m_pPattern, dc, m_FootLine, 0, width, g_MarkColor3);
    DrawCursorTexts(dc);
}
