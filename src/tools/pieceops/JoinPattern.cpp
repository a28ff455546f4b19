// The join-pieces tool: picks by step, the edge searches, the join with one
// undo entry.
#include "tools/pieceops/JoinPattern.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tools/pieceops/JoinPatternEx.h"
#include "tools/pieceops/PieceJoin.h"

#include <algorithm>

namespace {

// Collects picks step by step and joins the first piece into the second once the edge on both is
// known. OnMouseMove sets what the current step may hit and refreshes the hover, TakePick turns a
// fitting hover into an entry of m_Picks and moves m_nStep on, and the last pick calls Finish.
// Finish runs Join, which reduces the picks to two edge ends on each piece, and only then resets,
// because Join reads m_Picks. The keep-line flag is mirrored into the extended join, and
// m_bAlternateMode decides which of the two tools a reset leaves in command.
constexpr UINT kPromptJoinFirst = 40113;
constexpr UINT kPromptJoinKeepLine = 40094;
constexpr UINT kMessageRemoveAxis = 22046;
constexpr const char* kExtendedJoin = kJoinPatternExClass;

// The border segments of a piece's border in the base size, crossed once by
// the line from a to b: the first such segment's ends and polyline.
bool CrossedSegment(CGPattern* piece, CPoint a, CPoint b, CGPCtrlPoint** head, CGPCtrlPoint** tail,
                    CPointList* poly, CPoint* crossing) {
    *head = *tail = nullptr;
    // Equal ends give no line to cross anything with, and without a style there is no base size to
    // search in.
    if (!piece || a == b || !piece->GetStyle()) return false;
    const int size = piece->GetStyle()->GetBaseSizeIndex();
    CGPPrimitive* found = nullptr;
    if (!piece->FindInSize(size, PK_BORDER, &found)) return false;
    auto* border = dynamic_cast<CGPCurve*>(found);
    int single = 0;
    // A border that counts as one single segment is refused here, as it is not split into segments
    // at corners. SegmentCrossedByLine in the extended join does take such a border.
    if (!border || border->GetSingleSegmentType(&single)) return false;
    CPointList chord;
    chord.AddTail(a);
    chord.AddTail(b);
    POSITION stop = nullptr;
    POSITION pos = border->FindFirstCorner(&stop);
    CCtrlPointList segment;
    for (int type; (type = border->GetNextSegment(stop, &pos, &segment)) != 0;) {
        // With fewer than two control points the segment has no separate head and tail to return.
        if (segment.GetCount() < 2) continue;
        CPointList polyline, crossings;
        border->BuildSegmentPolyline(type, size, segment, &polyline);
        // A segment that the line crosses twice is passed over and the search goes on. If the line
        // cuts the first segment at two places and the second at one, the second is returned.
        if (IntersectPolylines(chord, polyline, crossings) != 1 || crossings.GetCount() != 1) continue;
        *head = segment.GetHead();
        *tail = segment.GetTail();
        *poly = polyline;
        *crossing = crossings.GetHead();
        return true;
    }
    return false;
}

}  // namespace

// Finds the segment with CrossedSegment, then splits its polyline at the crossing and compares the
// two lengths along the border, not straight distances. With no segment found both ends are null
// and headFirst stays 1.
void FindCrossedSegment(CGPattern* piece, CPoint own, CPoint other, CGPCtrlPoint** first, CGPCtrlPoint** second,
                        int* headFirst) {
    *headFirst = 1;
    CGPCtrlPoint *head = nullptr, *tail = nullptr;
    CPointList poly;
    CPoint x;
    *first = *second = nullptr;
    if (!CrossedSegment(piece, own, other, &head, &tail, &poly, &x)) return;
    const int scale = piece->GetStyle()->GetUnitsPerMM();
    CPointList before, after;
    PolylineStartToPoint(scale, poly, x.x, x.y, before);
    PolylinePointToEnd(scale, poly, x.x, x.y, after);
    // With 120 units before the crossing and 300 after it, first is the head and headFirst stays
    // 1; with 300 before and 120 after, first is the tail and headFirst becomes 0. Equal lengths
    // go to the head.
    if (PolylineLength(before) <= PolylineLength(after)) {
        *first = head, *second = tail;
    } else {
        *first = tail, *second = head, *headFirst = 0;
    }
}

// Measures nothing: the caller dictates the order, so that the ends on the second piece can be
// matched to those already chosen on the first, wherever the crossing lies.
void FindCrossedSegmentOriented(CGPattern* piece, CPoint own, CPoint other, int headFirst, CGPCtrlPoint** first,
                                CGPCtrlPoint** second) {
    CGPCtrlPoint *head = nullptr, *tail = nullptr;
    CPointList poly;
    CPoint x;
    *first = *second = nullptr;
    if (!CrossedSegment(piece, own, other, &head, &tail, &poly, &x)) return;
    *first = headFirst ? head : tail;
    *second = headFirst ? tail : head;
}

CTKSTool* CTJoinPattern::ExtendedJoin() const {
    return g_ToolHost ? g_ToolHost->GetToolByClass(kExtendedJoin) : nullptr;
}

// While the extended join has the command, a reset passes it back there and returns before the
// clearing below. OnShiftDown sets that mode only when m_Picks is empty, so no pick is left
// behind.
void CTJoinPattern::Reset() {
    if (m_bAlternateMode) {
        if (CTKSTool* other = ExtendedJoin()) {
            if (g_ToolHost) g_ToolHost->HandOverTo(other, kCursorJoinPattern);
            return;
        }
        // The extended join was not found, so the mode is dropped and the plain reset goes ahead.
        m_bAlternateMode = 0;
    }
    m_Picks.clear();
    m_bShiftHeld = 0;
    m_bShiftReleased = 1;
    CTKSTool::Reset();
}

int CTJoinPattern::OnShiftDown() {
    // A held key can report itself repeatedly; only the first press counts, or the keep-line
    // choice would flip back and forth until release.
    if (m_bShiftHeld) return 0;
    m_bShiftHeld = 1;
    m_bShiftReleased = 0;
    if (m_Picks.empty()) {
        // The extended join takes the command; until it is built the
        // prompt says so and this tool stays.
        CTKSTool* other = FindSubTool(kExtendedJoin);
        if (!other) return 1;
        // Set before the hand-over, so that a Reset of this tool from then on leaves the command
        // with the extended join.
        m_bAlternateMode = 1;
        if (g_ToolHost) g_ToolHost->HandOverTo(other, kCursorJoinPattern);
        return 1;
    }
    m_bKeepJoinLine = !m_bKeepJoinLine;
    // Both tools carry their own copy of the flag, so the toggle is written to the other one at
    // once.
    if (auto* other = dynamic_cast<CTJoinPatternEx*>(ExtendedJoin())) other->m_bKeepJoinLine = m_bKeepJoinLine;
    // Replays the last mouse position so that the cursor shows the new choice without waiting for
    // a move.
    OnMouseMove(0, m_ptMouse);
    return 1;
}

int CTJoinPattern::OnShiftUp() {
    m_bShiftHeld = 0;
    // A release counts only after a press seen by OnShiftDown; a Reset in between sets this flag,
    // and the release then returns 0.
    if (m_bShiftReleased) return 0;
    m_bShiftReleased = 1;
    return 1;
}

int CTJoinPattern::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_bKeepJoinLine ? kCursorJoinPatternKeepLine : kCursorJoinPattern);
    m_ptMouse = pt;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nSizeFilter = StyleBaseSize();
    state.m_nPieceKinds = PK_BORDER;
    // The pick state lives on between moves, so the filter of an earlier step 3 has to be taken
    // off before the masks are set.
    state.m_pPieceFilter = nullptr;
    const int firstKind = m_Picks.empty() ? PICK_NONE : m_Picks.front().m_nKind;
    const int points = PD_BORDER_GRADING | PD_BORDER_OTHER;
    // The first pick may be of any kind and fixes the rest: a spot is followed by a spot, a
    // segment by a segment, and a control point by control points only.
    if (m_nStep == 0) state.m_nDetailMask = PD_FREE | PD_PIECE_ELEMENT | PD_SEGMENTS | points;
    else if (m_nStep == 1 && firstKind == PICK_FREE) state.m_nDetailMask = PD_FREE;
    else if (m_nStep == 1 && firstKind == PICK_PIECE_ELEMENT) state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
    else state.m_nDetailMask = points;
    // In step 3 the last pick is the first point on the second piece, and the edge's other end
    // must lie on that same piece.
    if (m_nStep == 3) state.SetPieceFilter(m_Picks.back().m_pPiece);
    const int found = CTKSTool::OnMouseMove(flags, pt);
    CPickInfo& pick = state.m_Pick;
    CGPattern* pieceA = m_Picks.empty() ? nullptr : m_Picks.front().m_pPiece;
    const bool onA = pick.m_pPiece && pick.m_pPiece == pieceA;
    // The partner of a spot or segment, and the third control point, must be on the other piece,
    // so a hover on the first piece is dropped. After one control point it is kept, since the
    // second point may close the edge on the same piece.
    if (((m_nStep == 1 && firstKind != PICK_CTRL_POINT) || m_nStep == 2) && onA) pick.Clear();
    SetPrompt(m_Picks.empty() ? kPromptJoinFirst : kPromptJoinKeepLine);
    RedrawToolGraphics();
    return pick.m_nKind != PICK_NONE ? found : 0;
}

// Reads the hover left by OnMouseMove, so that must have run for the current mouse position.
// Finish empties m_Picks, which is why each case returns straight after calling it.
bool CTJoinPattern::TakePick() {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (!pick.m_pPiece) return false;
    const bool point = pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.m_pCtrlPoint;
    const bool segment = pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_Line1.m_CtrlPoints.size() >= 2;
    const int firstKind = m_Picks.empty() ? PICK_NONE : m_Picks.front().m_nKind;
    CGPattern* pieceA = m_Picks.empty() ? nullptr : m_Picks.front().m_pPiece;
    switch (m_nStep) {
    case 0:
        if (pick.m_nKind != PICK_FREE && !point && !segment) return false;
        m_Picks.push_back(pick);
        m_nStep = 1;
        return true;
    case 1:
        if (firstKind == PICK_FREE && pick.m_nKind == PICK_FREE && pick.m_pPiece != pieceA) {
            m_Picks.push_back(pick);
            Finish();
            return true;
        }
        if (firstKind == PICK_PIECE_ELEMENT && segment && pick.m_pPiece != pieceA) {
            m_Picks.push_back(pick);
            Finish();
            return true;
        }
        if (firstKind == PICK_CTRL_POINT && point && pick.m_Elem.m_pCtrlPoint != m_Picks.front().m_Elem.m_pCtrlPoint) {
            m_Picks.push_back(pick);
            // A second point on the other piece ends the picking with two picks, and Join looks
            // for the missing ends. One on the same piece leads through steps 2 and 3 to four
            // picks: two on the first piece, then two on the second.
            if (pick.m_pPiece != pieceA) Finish();
            else m_nStep = 2;
            return true;
        }
        return false;
    case 2:
        if (!point || pick.m_pPiece == pieceA) return false;
        m_Picks.push_back(pick);
        m_nStep = 3;
        return true;
    case 3:
        if (!point || pick.m_pPiece != m_Picks.back().m_pPiece ||
            pick.m_Elem.m_pCtrlPoint == m_Picks.back().m_Elem.m_pCtrlPoint)
            return false;
        m_Picks.push_back(pick);
        Finish();
        return true;
    default:
        return false;
    }
}

int CTJoinPattern::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const bool taken = TakePick();
    Redraw();
    return taken ? 1 : 0;
}

int CTJoinPattern::OnLButtonUp(UINT flags, CPoint pt) {
    // A plain click also ends here, over the point it has just picked; TakePick refuses the same
    // point twice, so the click still counts once.
    OnMouseMove(flags, pt);
    // A press on a point of A released over a point of B picks both.
    if ((m_nStep == 1 || m_nStep == 3) && m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT)
        return OnLButtonDown(flags, pt);
    Redraw();
    return 0;
}

int CTJoinPattern::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 0) return CTKSTool::OnRButtonDown(flags, pt);
    return 1;
}

int CTJoinPattern::OnRButtonUp(UINT, CPoint) { return 1; }

void CTJoinPattern::Cancel() {
    Reset();
    Redraw();
}

int CTJoinPattern::UndoStep() {
    Cancel();
    return 1;
}

void CTJoinPattern::Finish() {
    // Two picks name one spot, segment or point per piece, four name both ends on each. With any
    // other count nothing is joined and the picks are just dropped.
    if (m_Picks.size() == 2 || m_Picks.size() == 4) Join();
    CTKSTool::Finish();
    Reset();
    if (g_ToolHost) g_ToolHost->RedrawBars();
    Redraw();
}

void CTJoinPattern::Join() {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int size = style->GetBaseSizeIndex();
    CGPCtrlPoint *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *b2 = nullptr;
    CGPattern* a = m_Picks[0].m_pPiece;
    // Right for two picks only; with four, the second pick is still on the first piece and b is
    // taken from the third below.
    CGPattern* b = m_Picks[1].m_pPiece;
    if (m_Picks.size() == 4) {
        a1 = m_Picks[0].m_Elem.m_pCtrlPoint, a2 = m_Picks[1].m_Elem.m_pCtrlPoint;
        b1 = m_Picks[2].m_Elem.m_pCtrlPoint, b2 = m_Picks[3].m_Elem.m_pCtrlPoint;
        b = m_Picks[2].m_pPiece;
    } else if (m_Picks[0].m_nKind == PICK_FREE) {
        // Both spots in each piece's own frame: the edge is the segment of
        // each that the line between them crosses, matched head to tail.
        const auto inPiece = [](CGPattern* to, const CPickInfo& from) {
            // The pieces have their own placements, so a spot goes through screen coordinates to
            // get from one piece's frame into the other's.
            const CDPoint screen = from.m_pPiece->PatternToScreenD(from.m_pt.x, from.m_pt.y);
            return to->ScreenToPatternD(screen);
        };
        int headFirst = 1;
        FindCrossedSegment(a, inPiece(a, m_Picks[0]), inPiece(a, m_Picks[1]), &a1, &a2, &headFirst);
        // The order is reversed for the second piece: if a1 is the head of its segment, headFirst
        // is 1 and b1 becomes the tail of the other one, with b2 its head.
        FindCrossedSegmentOriented(b, inPiece(b, m_Picks[0]), inPiece(b, m_Picks[1]), !headFirst, &b1, &b2);
    } else if (m_Picks[0].m_nKind == PICK_PIECE_ELEMENT) {
        a1 = m_Picks[0].m_Line1.m_CtrlPoints.front(), a2 = m_Picks[0].m_Line1.m_CtrlPoints.back();
        b1 = m_Picks[1].m_Line1.m_CtrlPoints.back(), b2 = m_Picks[1].m_Line1.m_CtrlPoints.front();
    } else {
        a1 = m_Picks[0].m_Elem.m_pCtrlPoint, b1 = m_Picks[1].m_Elem.m_pCtrlPoint;
        // Only one end per piece was picked; the search fills in a2 and b2 in the base size.
        FindCommonEdgeFromPoints(size, a1, b1, &a2, &b2);
    }
    if (!a || !b) return;
    // Checked before the join starts, so a refusal leaves no undo entry behind.
    if (a->HasSymmetryAxis() || b->HasSymmetryAxis()) {
        VLMessageBox(LoadResString(kMessageRemoveAxis), MB_OK | MB_ICONERROR);
        return;
    }
    CJoinOptions options;
    options.keepJoinLine = m_bKeepJoinLine;
    bool pushed = false;
    // The entry is saved when the join calls back, not up front. If it fails before that, pushed
    // stays false and there is no entry of this join to roll back.
    options.beforeChange = [&] { pushed = SaveUndo() != 0; };
    if (!JoinPatterns(a, a1, a2, b, b1, b2, options)) {
        // Edge points moved in the search go back with the entry.
        if (pushed) RollBack();
        return;
    }
    RegenerateGrainline(b);
    g_PatternSelection.SelectOnly(b);
    g_PatternSelection.SyncListBox();
}

void CTJoinPattern::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    const auto drawPick = [&](const CPickInfo& pick) {
        if (!pick.m_pPiece) return;
        if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_Line1.m_CtrlPoints.size() >= 2) {
            DrawPointList(pick.m_pPiece, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
        } else if (pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.m_pCtrlPoint) {
            const CViewTransform view = pick.m_pPiece->GetPlacedView(style->GetViewScale());
            pick.m_Elem.m_pCtrlPoint->Draw(dc, pick.m_nSize, pick.m_pPiece->GetPlacement(), g_MarkColor1, view);
        }
    };
    for (const CPickInfo& pick : m_Picks) drawPick(pick);
    const CPickInfo& hover = m_PickState.m_Pick;
    drawPick(hover);
    // After step 1 has closed the edge on the first piece, the next pick starts afresh on the
    // other piece, so no band is drawn in step 2.
    if (!m_Picks.empty() && m_Picks.back().m_nKind != PICK_PIECE_ELEMENT && m_nStep != 2) {
        // A rubber band from the last pick to the hover or the mouse, in the
        // last pick's piece.
        const CPickInfo& last = m_Picks.back();
        CPoint to = last.m_pPiece->ScreenToPattern(m_ptMouse.x, m_ptMouse.y);
        // Over a valid hover the band ends at the picked position instead of the mouse, converted
        // through the screen because the hover may be in another piece.
        if (hover.m_pPiece && hover.m_nKind != PICK_NONE)
            to = last.m_pPiece->ScreenToPatternD(hover.m_pPiece->PatternToScreenD(hover.m_pt.x, hover.m_pt.y));
        CPointList band;
        band.AddTail(last.m_pt);
        band.AddTail(to);
        DrawPointList(last.m_pPiece, dc, band, 0, width, g_MarkColor1);
    }
    if (m_nStep != 1) CTKSTool::Draw(dc);
}
