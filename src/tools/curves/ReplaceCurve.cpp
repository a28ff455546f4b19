// The curve-replacement tool: the choice of the source and the target among
// drafting lines and piece stretches, the orientation, the preview, the
// replacement of a drafting line by a copy of another, and the hand-over to
// the border-replacement tool. The piece cases are in ReplaceCurvePieces.cpp.
#include "tools/curves/ReplaceCurve.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"

#include <algorithm>

namespace {

constexpr int kCursorReplaceCurve = 889;
constexpr UINT kPromptChooseSource = 38022;
constexpr UINT kPromptChooseTarget = 38023;
constexpr UINT kPromptDragClockwise = 38024;
constexpr UINT kAskSymmetryGoes = 20333;
// What a pick may find: a free point, a point on a line, border segments in
// a box, and border control points.
constexpr int kDetailChoose = PD_FREE | PD_ON_LINE | PD_SEGMENTS | PD_BORDER_GRADING | PD_BORDER_OTHER;
// Without PD_ON_LINE a drag does not ask for hits on lines, as it can end only on a border control
// point.
constexpr int kDetailDrag = PD_FREE | PD_SEGMENTS | PD_BORDER_GRADING | PD_BORDER_OTHER;

// A null line or a negative size gives an empty list, which callers catch by its count or by
// IsEmpty.
CPointList SizePolyline(CGDPLine* line, int size) {
    CPointList out;
    if (line && size >= 0) line->BuildSizePolyline(size, &out);
    return out;
}

CPoint PosIn(const CGDPPoint* p, int size) { return CTReplaceCurve::SizePos(p, size); }

// Null lines and repeats are dropped. The box lists depend on this: Finish deletes each entry of
// m_DstLines from the style, so a line picked twice must still stand there once.
void AddOnce(std::vector<CGDPLine*>* lines, CGDPLine* line) {
    if (line && std::find(lines->begin(), lines->end(), line) == lines->end()) lines->push_back(line);
}

// A drafting line picked on the line itself (not a piece's assistant line).
CGDPLine* PickedDraftLine(const CPickInfo& pick) {
    // The piece test keeps assistant lines out; OnLButtonDown hands those to the border tool
    // instead.
    if (!IsOnLinePick(pick.m_nKind) || pick.m_pPiece) return nullptr;
    if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement)) return line;
    return pick.m_Line1.m_pLine;
}

// A border or inner border segment picked on the line.
CGPCurve* PickedSegmentCurve(const CPickInfo& pick) {
    // Inside a piece, a pick that carries a drafting-type line in m_pLine is an assistant line, so
    // it does not count as a border segment. The size test below lets callers use front() and
    // back() of the control points unchecked.
    if (!IsOnLinePick(pick.m_nKind) || !pick.m_pPiece || pick.m_Line1.m_pLine) return nullptr;
    auto* curve = dynamic_cast<CGPCurve*>(pick.m_Line1.m_pCurve);
    return curve && (curve->GetKind() & (PK_BORDER | PK_INNER_BORDER)) && pick.m_Line1.m_CtrlPoints.size() >= 2
               ? curve
               : nullptr;
}

// Demands the control point, its point and its curve together, so callers may dereference all
// three without further tests.
CGPCtrlPoint* PickedCtrlPoint(const CPickInfo& pick) {
    if (pick.m_nKind != PICK_CTRL_POINT || !pick.m_pPiece) return nullptr;
    CGPCtrlPoint* cp = pick.m_Elem.m_pCtrlPoint;
    return cp && cp->m_pPoint && cp->GetCurve() && (cp->GetCurve()->GetKind() & (PK_BORDER | PK_INNER_BORDER)) ? cp
                                                                                                              : nullptr;
}

}  // namespace

// The qualified name shows that this class's own Reset runs; a constructor does not dispatch to an
// override further down.
CTReplaceCurve::CTReplaceCurve() { CTReplaceCurve::Reset(); }

// A null point or a size outside 0 to GetPosCount() - 1 yields (0, 0) instead of an error, so a
// caller that must tell a missing point from the origin has to test the pointer itself.
CPoint CTReplaceCurve::SizePos(const CGDPPoint* p, int size) {
    return p && size >= 0 && size < p->GetPosCount() ? p->GetPos(size) : CPoint(0, 0);
}

// Clears m_bUndoSaved without rolling anything back. Whoever wants a joined line out of the style
// must call TakeBackJoined first, as Cancel and Finish do. A call made while m_bResetting is set
// does nothing.
void CTReplaceCurve::Reset() {
    if (m_bResetting) return;
    ReleaseHelper();
    CTKSTool::Reset();
    m_bFlipH = m_bFlipV = 0;
    m_bDragging = 0;
    m_pSrcPiece = m_pDstPiece = nullptr;
    m_SrcPoints.clear();
    m_DstPoints.clear();
    m_pSrcCurve = m_pDstCurve = nullptr;
    m_pSrcLine = m_pDstLine = nullptr;
    m_pSrcEnd = m_pDstEnd = nullptr;
    m_SrcLines.clear();
    m_DstLines.clear();
    m_bBoxChosen = 0;
    m_bUndoSaved = 0;
}

// Once m_pHelper is set, the event methods below pass everything on to that tool, so this one
// stops handling input until the helper is released. Null means that the tool was not found or is
// this very tool, which would forward to itself without end.
CTKSTool* CTReplaceCurve::EngageBorderTool() {
    CTKSTool* tool = FindSubTool(kBorderToolClass);
    if (!tool || tool == this) return nullptr;
    // Deactivating before activating makes the helper begin a new use, even if it was left active.
    // The owner is set after both calls.
    tool->Deactivate();
    tool->Activate();
    tool->SetOwner(this);
    m_pHelper = tool;
    return tool;
}

int CTReplaceCurve::RefuseNotAvailable() {
    if (m_nStep == 0) Reset();
    SetPrompt(kPromptNotAvailable);
    RedrawToolGraphics();
    return 0;
}

// The roll back happens only while the style is still the one that received the entry; with
// another style current it would undo something unrelated. The flag is cleared in both cases, so a
// second call does nothing.
void CTReplaceCurve::TakeBackJoined() {
    if (m_bUndoSaved && GetStyle() == m_pUndoStyle) RollBack();
    m_bUndoSaved = 0;
}

// The mouse handlers engage the helper at step 0 with no box choice standing, before
// EndBoxSelection could push an entry, so with a helper there is nothing to take back.
void CTReplaceCurve::Deactivate() {
    if (!m_pHelper) TakeBackJoined();
    CTKSTool::Deactivate();
}

int CTReplaceCurve::OnShiftDown() { return m_pHelper ? m_pHelper->OnShiftDown() : 1; }

int CTReplaceCurve::OnShiftUp() { return m_pHelper ? m_pHelper->OnShiftUp() : 1; }

// Finds the end nearer to the pick, measured along the line and not straight across, so on a
// strongly bent line the shorter way along it decides. Picks that are neither a drafting line nor
// a border segment leave the polyline empty and return null.
CGDPPoint* CTReplaceCurve::FindPickedEnd(const CPickInfo& pick) {
    CGDPPoint *firstEnd = nullptr, *lastEnd = nullptr;
    CPointList polyline;
    if (CGDPLine* line = PickedDraftLine(pick)) {
        if (line->GetNodeCount() < 1) return nullptr;
        polyline = SizePolyline(line, pick.m_nSize);
        POSITION head = line->GetFirstNodePosition();
        CGDCtrlPoint* firstNode = line->GetNodeAt(head);
        CGDCtrlPoint* lastNode = firstNode;
        // Walks the list to its last node; a line with a single node ends up with the same node at
        // both ends.
        for (POSITION pos = head; pos;) lastNode = line->GetNextNode(pos);
        firstEnd = firstNode->m_pPoint;
        lastEnd = lastNode->m_pPoint;
    } else if (PickedSegmentCurve(pick)) {
        polyline = pick.m_Line1.m_Polyline;
        firstEnd = pick.m_Line1.m_CtrlPoints.front()->m_pPoint;
        lastEnd = pick.m_Line1.m_CtrlPoints.back()->m_pPoint;
    }
    if (polyline.GetCount() < 2) return nullptr;
    const int u = CTKSTool::StyleUnitsPerMM();
    const CPoint first = polyline.GetHead(), last = polyline.GetTail();
    const int a = PolylineLengthBetween(u, first.x, first.y, pick.m_pt.x, pick.m_pt.y, polyline);
    const int b = PolylineLengthBetween(u, pick.m_pt.x, pick.m_pt.y, last.x, last.y, polyline);
    // With 100 units from the first end to the pick and 200 from there to the last, a is 100, b is
    // 200 and the first end is taken. Equal lengths also give the first end.
    return a > b ? lastEnd : firstEnd;
}

// Compares straight distances; a tie gives the first end, and an empty polyline gives back p
// itself.
CPoint CTReplaceCurve::NearerPolylineEnd(const CPointList& polyline, CPoint p) {
    if (polyline.IsEmpty()) return p;
    const CPoint first = polyline.GetHead(), last = polyline.GetTail();
    return PointDistance(last, p) < PointDistance(first, p) ? last : first;
}

// Mirrors about the vertical through the anchor for flipH, then about the horizontal for flipV;
// both together make a half turn. The anchor keeps its place. With the anchor at (100, 50), the
// point (130, 60) goes to (70, 60) with flipH and to (70, 40) with both. The work copy allows out
// to be the same list as points.
void CTReplaceCurve::FlipAboutAnchor(const CPointList& points, CPoint anchor, int flipH, int flipV, CPointList* out) {
    // The distance merely gives the second point that defines each mirror axis; the axis itself
    // does not depend on it.
    const int d = 100 * CTKSTool::StyleUnitsPerMM();
    CPointList work = points;
    double a = 0.0, b = 0.0, c = 0.0;
    if (flipH) {
        GetLineCoefficients(anchor, CPoint(anchor.x, anchor.y + d), a, b, c);
        CPointList mirrored;
        MirrorPointList(work, a, b, c, mirrored);
        work = mirrored;
    }
    if (flipV) {
        GetLineCoefficients(anchor, CPoint(anchor.x + d, anchor.y), a, b, c);
        CPointList mirrored;
        MirrorPointList(work, a, b, c, mirrored);
        work = mirrored;
    }
    *out = work;
}

// Joins a segment to either end of the run, leaving out the shared point: B C with A B gives A B
// C. A segment that neither touches an end nor has both its ends in the run returns 0 and leaves
// the run as it was, so segments have to arrive in an order where each one meets what is already
// joined.
int CTReplaceCurve::MergeCtrlPointRun(CCtrlPointRun* run, const CCtrlPointRun& segment) {
    if (segment.empty()) return 0;
    if (run->empty()) {
        *run = segment;
        return 1;
    }
    if (run->front() == segment.back()) {
        run->insert(run->begin(), segment.begin(), segment.end() - 1);
        return 1;
    }
    if (run->back() == segment.front()) {
        run->insert(run->end(), segment.begin() + 1, segment.end());
        return 1;
    }
    // Picking a segment that is already part of the run counts as success and adds nothing.
    const bool inside = std::find(run->begin(), run->end(), segment.front()) != run->end() &&
                        std::find(run->begin(), run->end(), segment.back()) != run->end();
    return inside ? 1 : 0;
}

// Turns a run of exactly two points, the start and the end of a drag, into the full list of
// control points between them. Both must be different points of one border or inner border curve
// of the given piece. A refusal leaves the run with its two points, and the callers then clear it.
int CTReplaceCurve::SelectBorderStretch(CGPattern* piece, CCtrlPointRun* run) {
    if (!piece || run->size() != 2) return 0;
    CGPCtrlPoint* p = run->front();
    CGPCtrlPoint* q = run->back();
    CGPCurve* curve = p->GetCurve();
    if (p == q || !curve || curve != q->GetCurve() || curve->GetPattern() != piece ||
        !(curve->GetKind() & (PK_BORDER | PK_INNER_BORDER)))
        return 0;
    const int from = curve->GetCtrlPointIndex(p), to = curve->GetCtrlPointIndex(q);
    const int n = curve->GetCtrlPointCount();
    if (from < 0 || to < 0 || n < 2) return 0;
    run->clear();
    // Goes forward in index order and wraps at the end of the curve: with six points, from 4 to 1
    // gives 4, 5, 0, 1. Dragging the other way, from 1 to 4, gives 1, 2, 3, 4, so the drag's
    // direction decides which part of the curve is meant.
    for (int i = from;; i = (i + 1) % n) {
        run->push_back(curve->GetCtrlPointByIndex(i));
        if (i == to) break;
    }
    // The current step tells whether this is the source or the target, so callers must advance
    // m_nStep after this call, not before.
    if (m_nStep == 0) {
        m_pSrcCurve = curve;
        StretchPolyline(curve, *run, &m_SrcPolyline);
    } else {
        m_pDstCurve = curve;
    }
    return 1;
}

// The output is emptied first, so a missing curve or too short a run leaves no old stretch behind.
// Target stretches are cut in m_nSrcSize too, because a whole use works in the source's size.
void CTReplaceCurve::StretchPolyline(CGPCurve* curve, const CCtrlPointRun& run, CPointList* out) const {
    out->RemoveAll();
    if (!curve || run.size() < 2) return;
    const CPoint a = PosIn(run.front()->m_pPoint, m_nSrcSize), b = PosIn(run.back()->m_pPoint, m_nSrcSize);
    ExtractClosedPartForward(CTKSTool::StyleUnitsPerMM(), curve->PolylineRef(m_nSrcSize), a.x, a.y, b.x, b.y, *out);
}

// A target chosen by dragging has no click near one of its ends, so the end is found by trial: the
// source is hung on each target end in turn, and the end that brings the source's far end closer
// to the opposite target end wins.
void CTReplaceCurve::ChooseTargetEnd() {
    if (m_DstPoints.size() < 2 || !m_pSrcEnd) return;
    // Everything as it lies on the work area.
    const CPoint j = PatternToWorkPoint(m_pSrcPiece, PosIn(m_pSrcEnd, m_nSrcSize).x, PosIn(m_pSrcEnd, m_nSrcSize).y);
    const CPoint hp = PosIn(m_DstPoints.front()->m_pPoint, m_nSrcSize);
    const CPoint ep = PosIn(m_DstPoints.back()->m_pPoint, m_nSrcSize);
    const CPoint h = PatternToWorkPoint(m_pDstPiece, hp.x, hp.y), e = PatternToWorkPoint(m_pDstPiece, ep.x, ep.y);
    CPointList source;
    for (CPoint p : m_SrcPolyline) source.AddTail(PatternToWorkPoint(m_pSrcPiece, p.x, p.y));
    if (source.IsEmpty()) return;
    CPointList flipped;
    // The orientation is applied before the comparison, so the right-click flips made beforehand
    // influence which end is chosen.
    FlipAboutAnchor(source, j, m_bFlipH, m_bFlipV, &flipped);
    // The source's far end: the end away from its joining end.
    const bool joinsAtFirst = PointDistance(source.GetHead(), j) <= PointDistance(source.GetTail(), j);
    const CPoint far = joinsAtFirst ? flipped.GetTail() : flipped.GetHead();
    // With j at (0, 0), far at (90, 0), h at (500, 0) and e at (600, 0), hanging on h puts the far
    // end at (590, 0), 10 from e, while hanging on e puts it at (690, 0), 190 from h; the first
    // end is taken. A tie gives the last end.
    const double atFirst = PointDistance(CPoint(far.x + h.x - j.x, far.y + h.y - j.y), e);
    const double atLast = PointDistance(CPoint(far.x + e.x - j.x, far.y + e.y - j.y), h);
    m_pDstEnd = atFirst < atLast ? m_DstPoints.front()->m_pPoint : m_DstPoints.back()->m_pPoint;
}

// ---------------------------------------------------------------- events

CPoint CTReplaceCurve::CursorInSourceFrame(const CPickInfo& pick) const {
    // A pick in a piece is in that piece's coordinates, so it goes through the work area before it
    // can be expressed in the source piece's frame. For a drafting source the work area position
    // is the result.
    CPoint work = pick.m_pPiece ? PatternToWorkPoint(pick.m_pPiece, pick.m_pt.x, pick.m_pt.y) : pick.m_pt;
    if (pick.m_pPiece && pick.m_pPiece == m_pSrcPiece) return pick.m_pt;
    return m_pSrcPiece ? WorkToPatternPoint(m_pSrcPiece, work.x, work.y) : work;
}

int CTReplaceCurve::OnMouseMove(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnMouseMove(flags, pt);
    SetCursorId(kCursorReplaceCurve);
    m_ptAux = pt;
    CPickState& state = m_PickState;
    // Each move starts from an empty pick state, so no filter of an earlier mode survives; the
    // branches below then narrow the pick to what the present mode can use.
    state.Reset();
    CGPattern* stepPiece = m_nStep == 0 ? m_pSrcPiece : m_pDstPiece;
    // A drag stays within the piece where it began, because SelectBorderStretch refuses points of
    // another piece.
    if (m_bDragging && stepPiece) {
        state.SetPieceFilter(stepPiece);
        state.m_nDetailMask = kDetailDrag;
    } else if (m_bBoxChosen && stepPiece) {
        state.SetPieceFilter(stepPiece);
        state.m_nSizeFilter = m_nSrcSize;
        state.m_nDetailMask = PD_FREE | PD_ON_LINE | PD_SEGMENTS;
    } else if (m_bBoxChosen) {
        state.m_nKindMask = PICK_AREA_DRAFTING;
        state.m_nDetailMask = PD_FREE | PD_ON_LINE;
    } else {
        state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        state.m_nDetailMask = kDetailChoose;
        // With a source from a piece, the target is looked for in the same size, as all later
        // positions are read in m_nSrcSize.
        if (m_nStep == 1 && m_pSrcPiece) state.m_nSizeFilter = m_nSrcSize;
    }
    state.m_nElementKinds = DP_LINE;
    // The base class does the picking with the masks and filters set above, so they must be
    // complete before this call, and m_Pick is read after it.
    const int found = CTKSTool::OnMouseMove(flags, pt);
    if (m_bDragging && stepPiece) m_DragCur = stepPiece->ScreenToPattern(pt.x, pt.y);
    // The preview hangs the source's joining end on the cursor.
    if (m_nStep == 1) m_SrcEndPos = CursorInSourceFrame(state.m_Pick);
    SetPrompt(m_bDragging ? kPromptDragClockwise : m_nStep == 0 ? kPromptChooseSource : kPromptChooseTarget);
    RedrawToolGraphics();
    return found;
}

void CTReplaceCurve::ChooseSource(const CPickInfo& pick) {
    m_nSrcSize = pick.m_nSize;
    if (CGPCurve* curve = PickedSegmentCurve(pick)) {
        m_pSrcPiece = pick.m_pPiece;
        m_pSrcCurve = curve;
        m_SrcPoints = pick.m_Line1.m_CtrlPoints;
        m_SrcPolyline = pick.m_Line1.m_Polyline;
    } else {
        m_pSrcLine = PickedDraftLine(pick);
        m_SrcPolyline = SizePolyline(m_pSrcLine, m_nSrcSize);
    }
    m_pSrcEnd = FindPickedEnd(pick);
    m_SrcEndPos = PosIn(m_pSrcEnd, m_nSrcSize);
    // The step advances only if a joining end was found, and OnLButtonDown returns the step as its
    // result.
    if (m_pSrcEnd) m_nStep = 1;
}

// Takes a border segment or a drafting line as the target and completes the use at once. A refusal
// clears the target but keeps the source, so another target can be clicked.
int CTReplaceCurve::ChooseTarget(const CPickInfo& pick) {
    if (CGPCurve* curve = PickedSegmentCurve(pick)) {
        m_pDstPiece = pick.m_pPiece;
        m_pDstCurve = curve;
        m_DstPoints = pick.m_Line1.m_CtrlPoints;
    } else if (CGDPLine* line = PickedDraftLine(pick)) {
        m_pDstPiece = nullptr;
        m_pDstLine = line;
    } else {
        // A piece's assistant line is no target.
        ClearTarget();
        return 0;
    }
    m_pDstEnd = FindPickedEnd(pick);
    if (!m_pDstEnd) {
        ClearTarget();
        return 0;
    }
    // Finish resets the tool whether or not it replaced anything, so none of the choice fields may
    // be used after it.
    Finish();
    return 1;
}

// Source, orientation and step stay as they are. m_bUndoSaved is also left alone, since a joined
// source may still stand in the style under that entry.
void CTReplaceCurve::ClearTarget() {
    m_pDstEnd = nullptr;
    m_pDstLine = nullptr;
    m_pDstCurve = nullptr;
    m_pDstPiece = nullptr;
    m_DstPoints.clear();
    m_bBoxChosen = 0;
    m_DstLines.clear();
    m_bDragging = 0;
}

void CTReplaceCurve::PressCtrlPoint(const CPickInfo& pick) {
    CGPCtrlPoint* cp = PickedCtrlPoint(pick);
    if (!cp) return;
    CCtrlPointRun& run = m_nStep == 0 ? m_SrcPoints : m_DstPoints;
    // A reference to the member pointer, so the assignment further down stores the piece on the
    // side that the current step is choosing.
    CGPattern*& piece = m_nStep == 0 ? m_pSrcPiece : m_pDstPiece;
    if (run.size() == 1) {
        run.push_back(cp);
        if (SelectBorderStretch(piece, &run)) {
            if (m_nStep == 0) m_nStep = 1;
            else {
                ChooseTargetEnd();
                Finish();
            }
        } else if (m_nStep == 0) {
            Reset();
        } else {
            ClearTarget();
        }
        return;
    }
    // A press begins a new run with this one point; ReleaseCtrlPoint adds the second and has the
    // run filled in.
    run.assign(1, cp);
    m_DragStart = m_DragCur = pick.m_pt;
    m_bDragging = 1;
    piece = pick.m_pPiece;
    if (m_nStep == 0) {
        m_nSrcSize = pick.m_nSize;
        // The point where the source drag starts becomes the joining end. For a target, the end
        // set here is provisional, and ChooseTargetEnd decides anew on release.
        m_pSrcEnd = cp->m_pPoint;
        m_SrcEndPos = PosIn(m_pSrcEnd, m_nSrcSize);
        m_pSrcCurve = cp->GetCurve();
    } else {
        m_pDstEnd = cp->m_pPoint;
        m_pDstCurve = cp->GetCurve();
    }
}

// Ends a drag on a control point. Releasing on the starting point, as a plain click does, drops
// the choice, because a stretch needs two different points.
int CTReplaceCurve::ReleaseCtrlPoint(const CPickInfo& pick) {
    CGPCtrlPoint* cp = PickedCtrlPoint(pick);
    if (!cp) return 0;  // the drag goes on
    m_bDragging = 0;
    CCtrlPointRun& run = m_nStep == 0 ? m_SrcPoints : m_DstPoints;
    const bool same = run.size() == 1 && run.front() == cp;
    if (m_nStep == 0) {
        if (same) {
            Reset();
            return 0;
        }
        run.push_back(cp);
        if (SelectBorderStretch(m_pSrcPiece, &run)) m_nStep = 1;
        else Reset();
        return 1;
    }
    if (same) {
        ClearTarget();
        return 0;
    }
    run.push_back(cp);
    if (!SelectBorderStretch(m_pDstPiece, &run)) {
        ClearTarget();
        return 0;
    }
    // Comes after the stretch is filled in and before Finish, which needs the target curve and
    // both ends settled.
    ChooseTargetEnd();
    Finish();
    return 1;
}

int CTReplaceCurve::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    // This is a copy because the OnMouseMove call at the end, and a Reset on the way, replace the
    // contents of m_PickState.
    const CPickInfo pick = m_PickState.m_Pick;
    const int step = m_nStep;
    int result = 0;
    if (IsOnLinePick(pick.m_nKind) && m_bBoxChosen) {
        // Adding to a box choice.
        if (CGPCurve* curve = PickedSegmentCurve(pick)) {
            CGPCurve* chosen = m_nStep == 0 ? m_pSrcCurve : m_pDstCurve;
            // Segments of another curve are ignored here, since a run has to lie on a single
            // curve.
            if (curve == chosen) MergeCtrlPointRun(m_nStep == 0 ? &m_SrcPoints : &m_DstPoints, pick.m_Line1.m_CtrlPoints);
        } else if (CGDPLine* line = PickedDraftLine(pick)) {
            AddOnce(m_nStep == 0 ? &m_SrcLines : &m_DstLines, line);
        }
        result = 1;
    } else if (IsOnLinePick(pick.m_nKind) && !m_bDragging) {
        if (pick.m_pPiece && !PickedSegmentCurve(pick)) {
            // A piece's assistant line: the border tool takes the rest of this use.
            if (m_nStep != 0) {
                ClearTarget();
                RedrawToolGraphics();
                return 0;
            }
            CTKSTool* tool = EngageBorderTool();
            if (!tool) return RefuseNotAvailable();
            // The same click is passed on, so the assistant line is already picked in the border
            // tool and the user need not click it again.
            return tool->OnLButtonDown(flags, pt);
        }
        if (m_nStep == 0) {
            ChooseSource(pick);
            result = m_nStep;
        } else {
            return ChooseTarget(pick);
        }
    } else if (pick.m_nKind == PICK_CTRL_POINT && !m_bDragging && !m_bBoxChosen) {
        PressCtrlPoint(pick);
        result = 1;
        if (step == 1 && m_nStep == 0) return result;  // finished
    } else if (pick.m_nKind == PICK_FREE && !m_bBoxPick && !m_bDragging) {
        // A press on an empty spot opens a selection band, which OnLButtonUp evaluates.
        m_ptBoxStart = m_ptBoxEnd = pt;
        m_bBoxPick = 1;
        result = 1;
    }
    // Picks again under the state just reached, so the prompt, the filters and the preview match
    // the new step without waiting for the mouse to move.
    if (!m_pHelper) OnMouseMove(flags, pt);
    return result;
}

// Adds the band's contents to the side being chosen and returns whether anything usable was found.
// Drafting lines take precedence: if the band holds at least one, its border segments are not
// looked at.
int CTReplaceCurve::TakeBoxSelection() {
    // A band covers no particular size, so the base size is used, but only for the first band of a
    // source; later bands and the target must not change the size already in use.
    if (m_nStep == 0 && !m_bBoxChosen) m_nSrcSize = CTKSTool::StyleBaseSize();
    int taken = 0;
    for (CGDPPrimitive* e : m_BoxElements)
        if (auto* line = dynamic_cast<CGDPLine*>(e)) {
            AddOnce(m_nStep == 0 ? &m_SrcLines : &m_DstLines, line);
            taken = 1;
        }
    if (taken) {
        (m_nStep == 0 ? m_pSrcPiece : m_pDstPiece) = nullptr;
        return 1;
    }
    // Border segments: all of one curve, joined into one run.
    const int base = CTKSTool::StyleBaseSize();
    CGPCurve*& curve = m_nStep == 0 ? m_pSrcCurve : m_pDstCurve;
    CGPattern*& piece = m_nStep == 0 ? m_pSrcPiece : m_pDstPiece;
    CCtrlPointRun& run = m_nStep == 0 ? m_SrcPoints : m_DstPoints;
    for (std::size_t i = 0; i < m_BoxSegments.size(); ++i) {
        // Segments in sizes other than the base size are skipped, so a graded piece does not offer
        // the same segment once per size.
        if (i >= m_BoxSegmentSizes.size() || m_BoxSegmentSizes[i] != base) continue;
        const CLineRef& ref = m_BoxSegments[i];
        auto* segmentCurve = dynamic_cast<CGPCurve*>(ref.m_pCurve);
        if (!segmentCurve) continue;
        // The first usable segment fixes the curve and the piece for all that follow.
        if (!taken && run.empty() && !curve) {
            curve = segmentCurve;
            piece = segmentCurve->GetPattern();
        }
        // One segment of another curve, or one that does not join the run, refuses the band as a
        // whole.
        if (segmentCurve != curve || !MergeCtrlPointRun(&run, ref.m_CtrlPoints)) return 0;
        taken = 1;
    }
    return taken;
}

int CTReplaceCurve::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonUp(flags, pt);
    OnMouseMove(flags, pt);
    int result = 0;
    if (m_bBoxPick) {
        const CPoint start = m_ptBoxStart;
        // True when the band caught assistant lines and nothing else; a single drafting line or
        // border segment keeps the use in this tool.
        const bool assistantsOnly = m_BoxElements.empty() && m_BoxSegments.empty() && !m_BoxPrimitives.empty();
        m_bBoxPick = 0;
        if (TakeBoxSelection()) {
            m_bBoxChosen = 1;
            result = 1;
        } else if (m_nStep == 0 && assistantsOnly && !m_bBoxChosen) {
            // Only assistant lines: the border tool takes the band over.
            CTKSTool* tool = EngageBorderTool();
            if (!tool) return RefuseNotAvailable();
            // The helper receives the band's corners and its flag, so its own OnLButtonUp closes
            // the band as if it had been drawn there.
            tool->m_ptBoxStart = start;
            tool->m_ptBoxEnd = pt;
            tool->m_bBoxPick = 1;
            return tool->OnLButtonUp(flags, pt);
        } else if (m_nStep == 0 && !m_bBoxChosen) {
            Reset();
        } else if (m_nStep == 1 && !m_bBoxChosen) {
            ClearTarget();
        }
        // The band's contents have been taken over or refused by now; clearing them keeps them out
        // of the next band.
        m_BoxElements.clear();
        m_BoxPrimitives.clear();
        m_BoxPrimitiveSizes.clear();
        m_BoxSegments.clear();
        m_BoxSegmentSizes.clear();
    } else if (m_bDragging && m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT) {
        const int step = m_nStep;
        result = ReleaseCtrlPoint(m_PickState.m_Pick);
        // A fall from step 1 to step 0 means that Finish has run and already redrawn, so the rest
        // is skipped.
        if (step == 1 && m_nStep == 0) return result;
    }
    if (m_nStep == 0 && !m_pHelper) OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return result;
}

// Turns a box choice into an ordinary source or target; the right click's position selects the
// end. It reports through the fields: if no end was set, OnRButtonDown drops the choice.
void CTReplaceCurve::EndBoxSelection(CPoint pt) {
    CGStyle* style = GetStyle();
    CGPattern* piece = m_nStep == 0 ? m_pSrcPiece : m_pDstPiece;
    if (!style) return;
    if (piece) {
        // Border segments: the run's end nearer the click.
        const CCtrlPointRun& run = m_nStep == 0 ? m_SrcPoints : m_DstPoints;
        if (run.size() < 2) return;
        // The click is converted to the piece's coordinates because the control points' positions
        // are in that frame.
        const CPoint click = piece->ScreenToPattern(pt.x, pt.y);
        CGDPPoint* first = run.front()->m_pPoint;
        CGDPPoint* last = run.back()->m_pPoint;
        CGDPPoint* end =
            PointDistance(PosIn(last, m_nSrcSize), click) < PointDistance(PosIn(first, m_nSrcSize), click) ? last : first;
        if (m_nStep == 0) {
            m_pSrcEnd = end;
            m_SrcEndPos = PosIn(end, m_nSrcSize);
            StretchPolyline(m_pSrcCurve, run, &m_SrcPolyline);
        } else {
            m_pDstEnd = end;
        }
        return;
    }
    std::vector<CGDPLine*>& lines = m_nStep == 0 ? m_SrcLines : m_DstLines;
    if (lines.empty()) return;
    std::vector<CBorderRunNode> chain;
    JoinLineRun(m_nSrcSize, lines, &chain, nullptr);
    // Fewer than two nodes cannot form a line; returning before SaveUndo leaves neither an entry
    // nor a new line behind.
    if (chain.size() < 2) return;
    if (!m_bUndoSaved) {
        // The joined line stands in the style until the replacement: the
        // entry goes first, so that taking it back leaves the style as it was.
        SaveUndo();
        // The flag makes one entry cover a joined source, a joined target and the replacement
        // itself, so a single undo takes back all of it.
        m_bUndoSaved = 1;
        m_pUndoStyle = style;
    }
    CGDCtrlPointList nodes;
    // The nodes are new objects, but they refer to the chain's existing points, so the end chosen
    // below from the chain is also a point of the joined line.
    for (const CBorderRunNode& r : chain) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = r.m_pPoint;
        node->m_pStartTangent = r.m_pStartTangent;
        node->m_pEndTangent = r.m_pEndTangent;
        node->m_nType = r.m_nType;
        node->m_nGrading = r.m_nGrading;
        nodes.AddTail(node);
    }
    auto* joined = new CGDPLine(style, g_LineColor, 0);
    style->AddCtrlPoint(joined);
    joined->SetNodes(nodes);
    joined->MarkChanged(-1);
    const CPoint click = style->ScreenToModel(pt);
    CGDPPoint* first = chain.front().m_pPoint;
    CGDPPoint* last = chain.back().m_pPoint;
    CGDPPoint* end =
        PointDistance(PosIn(last, m_nSrcSize), click) < PointDistance(PosIn(first, m_nSrcSize), click) ? last : first;
    // The box-chosen lines stay in m_SrcLines; that list being non-empty is how Finish knows that
    // m_pSrcLine is a joined line to be removed.
    if (m_nStep == 0) {
        m_pSrcLine = joined;
        m_pSrcEnd = end;
        m_SrcPolyline = SizePolyline(joined, m_nSrcSize);
        m_SrcEndPos = PosIn(end, m_nSrcSize);
    } else {
        m_pDstLine = joined;
        m_pDstEnd = end;
    }
}

int CTReplaceCurve::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonDown(flags, pt);
    int result = 1;
    if (m_nStep == 0) {
        if (!m_bBoxChosen) return CTKSTool::OnRButtonDown(flags, pt);
        EndBoxSelection(pt);
        m_bBoxChosen = 0;
        // Both the end and something to which it belongs are needed; without them the tool starts
        // over instead of entering step 1.
        if (m_pSrcEnd && (m_pSrcLine || m_SrcPoints.size() >= 2)) m_nStep = 1;
        else Reset();
        result = 0;
    } else if (m_bBoxChosen) {
        EndBoxSelection(pt);
        m_bBoxChosen = 0;
        if (m_pDstEnd && (m_pDstLine || m_DstPoints.size() >= 2)) Finish();
        else ClearTarget();
    } else {
        // Plain, mirrored left-right, half turned, mirrored top-bottom.
        const int h = m_bFlipH, v = m_bFlipV;
        m_bFlipH = !h && !v ? 1 : h && !v ? 1 : 0;
        m_bFlipV = h && !v ? 1 : h && v ? 1 : 0;
    }
    RedrawToolGraphics();
    return result;
}

int CTReplaceCurve::OnRButtonUp(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonUp(flags, pt);
    return CTKSTool::OnRButtonUp(flags, pt);
}

void CTReplaceCurve::Cancel() {
    if (m_pHelper) {
        m_pHelper->Cancel();
        return;
    }
    // Must come before Reset, which clears the flag that says there is an entry to take back.
    TakeBackJoined();
    Reset();
    Redraw();
}

// Compares the points themselves and not their coordinates, so a point that merely lies at the
// same place as an end of the axis does not count. An empty run or a piece without an axis gives
// 0.
int CTReplaceCurve::TouchesSymmetryAxis(const CCtrlPointRun& run) {
    if (run.empty() || !run.front()->GetCurve()) return 0;
    CGPattern* piece = run.front()->GetCurve()->GetPattern();
    if (!piece || !piece->HasSymmetryAxis()) return 0;
    CGDPPoint *a = nullptr, *b = nullptr;
    piece->GetSymmetryAxis(&a, &b);
    for (const CGPCtrlPoint* cp : run)
        if (cp->m_pPoint == a || cp->m_pPoint == b) return 1;
    return 0;
}

// Checks the choice, makes the replacement under one undo entry, and in every case ends the use.
// An incomplete choice or a No to the question takes back the joined lines and changes nothing
// else.
void CTReplaceCurve::Finish() {
    if (m_pHelper) {
        m_pHelper->Finish();
        return;
    }
    CGStyle* style = GetStyle();
    // A piece side needs its curve and at least two control points, a drafting side needs its
    // line, and both need a joining end.
    const bool source = m_pSrcEnd && (m_pSrcPiece ? m_pSrcCurve && m_SrcPoints.size() >= 2 : m_pSrcLine != nullptr);
    const bool target = m_pDstEnd && (m_pDstPiece ? m_pDstCurve && m_DstPoints.size() >= 2 : m_pDstLine != nullptr);
    // Between two drafting lines the source and the target must differ, as a line cannot be
    // replaced by itself.
    bool go = style && source && target && (m_pSrcPiece || m_pDstPiece || m_pSrcLine != m_pDstLine);
    if (go && m_pDstPiece && TouchesSymmetryAxis(m_DstPoints)) {
        if (VLMessageBox(LoadResString(kAskSymmetryGoes), MB_YESNO | MB_ICONERROR) != IDYES) {
            go = false;
        } else {
            if (!m_bUndoSaved) {
                // The entry is pushed before the axis is cleared, so undoing the replacement also
                // brings the symmetry axis back.
                SaveUndo();
                m_bUndoSaved = 1;
            }
            m_pDstPiece->SetSymmetryAxis(nullptr, nullptr);
            m_pDstPiece->MarkChanged(-1);
        }
    }
    if (go) {
        if (!m_bUndoSaved) {
            SaveUndo();
            m_bUndoSaved = 1;
        }
        // With neither side in a piece, one line replaces another; otherwise the side or sides
        // lying in a piece select the variant.
        if (!m_pSrcPiece && !m_pDstPiece) ReplaceLineByLine();
        else if (m_pSrcPiece && m_pDstPiece) ReplaceStretchByStretch();
        else if (m_pDstPiece) ReplaceStretchByLine();
        else ReplaceLineByStretch();
        // The joined source goes; so do the box-chosen targets.
        if (!m_SrcLines.empty() && m_pSrcLine) style->DeleteCtrlPoint(m_pSrcLine);
        // For a target in the drafting area, the separate lines that were joined go as well, since
        // the replacement stands for all of them.
        if (!m_pDstPiece)
            for (CGDPLine* line : m_DstLines) style->DeleteCtrlPoint(line);
        if (m_pDstCurve && m_pDstPiece) {
            // The curve's own points are set on it again after the replacement, with its seam line
            // flag kept. They go through a separate list, so SetCtrlPoints is not handed the one
            // it replaces.
            CCtrlPointList points;
            m_pDstCurve->CopyCtrlPoints(&points);
            m_pDstCurve->SetCtrlPoints(points, GetSeamLineFlag(m_pDstCurve));
            m_pDstCurve->SetModified(-1);
        }
        // From here on the entry belongs to the completed replacement and must not be rolled back
        // when the use ends.
        m_bUndoSaved = 0;
    } else {
        TakeBackJoined();
    }
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// There are no single steps to go back through: without a helper, one undo step drops the whole
// use.
int CTReplaceCurve::UndoStep() {
    if (m_pHelper) return m_pHelper->UndoStep();
    Cancel();
    return 1;
}

int CTReplaceCurve::CanUndoStep() { return m_pHelper ? m_pHelper->CanUndoStep() : 0; }

// Marks the end of a drafting line, but on a piece the picked stretch and the spot under the
// cursor. Assistant lines are shown as well, as they can be clicked to start the border tool.
// While a band is open nothing is marked.
void CTReplaceCurve::DrawPickHighlight(CDC* dc, float width) {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_bBoxPick) return;
    if (CGDPLine* line = PickedDraftLine(pick)) {
        (void)line;
        const CPoint end = NearerPolylineEnd(pick.m_Line1.m_Polyline, pick.m_pt);
        DrawPointMark(nullptr, dc, end.x, end.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    } else if (IsOnLinePick(pick.m_nKind) && pick.m_pPiece) {
        DrawPointList(pick.m_pPiece, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
        DrawPointMark(pick.m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    } else if (PickedCtrlPoint(pick)) {
        DrawPointMark(pick.m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize3);
    }
}

void CTReplaceCurve::Draw(CDC* dc) {
    if (m_pHelper) {
        m_pHelper->Draw(dc);
        return;
    }
    CTKSTool::Draw(dc);
    const float width = ToolLineWidth();
    DrawPickHighlight(dc, width);
    CGPattern* stepPiece = m_nStep == 0 ? m_pSrcPiece : m_pDstPiece;
    // The band is a straight line from the pressed point to the cursor; the stretch itself is
    // known only after the release.
    if (m_bDragging && stepPiece) {
        CPointList band;
        band.AddTail(m_DragStart);
        band.AddTail(m_DragCur);
        DrawPointList(stepPiece, dc, band, 0, width, g_MarkColor1);
    }
    for (CGDPLine* line : m_nStep == 0 ? m_SrcLines : m_DstLines)
        DrawPointList(nullptr, dc, SizePolyline(line, CTKSTool::StyleBaseSize()), 0, width, g_MarkColor1);
    const CCtrlPointRun& run = m_nStep == 0 ? m_SrcPoints : m_DstPoints;
    if (m_bBoxChosen && stepPiece && run.size() >= 2) {
        CPointList part;
        // Shows the run collected so far, so each segment added to a box choice becomes visible at
        // once.
        StretchPolyline(m_nStep == 0 ? m_pSrcCurve : m_pDstCurve, run, &part);
        DrawPointList(stepPiece, dc, part, 0, width, g_MarkColor1);
    }
    if (m_nStep == 1 && m_SrcPolyline.GetCount() >= 2 && m_pSrcEnd) {
        // The source in its orientation as it lies on the work area, hung by
        // its joining end on the cursor.
        const CPoint end = PosIn(m_pSrcEnd, m_nSrcSize);
        const CPoint anchor = PatternToWorkPoint(m_pSrcPiece, end.x, end.y);
        const CPoint cursor = PatternToWorkPoint(m_pSrcPiece, m_SrcEndPos.x, m_SrcEndPos.y);
        CPointList shown, flipped, moved;
        for (CPoint p : m_SrcPolyline) shown.AddTail(PatternToWorkPoint(m_pSrcPiece, p.x, p.y));
        // Flipping comes before moving because the mirror axes pass through the joining end at its
        // original place. With the anchor at (100, 50) and the cursor at (400, 80), the flipped
        // line is then shifted by (300, 30), which puts the joining end exactly on the cursor.
        FlipAboutAnchor(shown, anchor, m_bFlipH, m_bFlipV, &flipped);
        OffsetPointList(flipped, cursor.x - anchor.x, cursor.y - anchor.y, moved);
        // Drawn without a piece, because the points have already been converted to the work area.
        DrawPointList(nullptr, dc, moved, 0, width, g_MarkColor1);
    }
}
