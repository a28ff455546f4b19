// The extended join-pieces tool: picks by what was picked first, the seam
// ends found from them, and the bending join with one undo entry.
#include "tools/pieceops/JoinPatternEx.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"
#include "tools/pieceops/BendJoin.h"
#include "tools/pieceops/JoinPattern.h"
#include "tools/pieceops/SymmetryHelpers.h"

namespace {

// Gathers the two seams of a join from control points, segments or spots and passes their four
// ends to JoinPieces. The first pick decides which of m_Points, m_Segments and m_Pieces is filled,
// and the size of that list takes the place of a step counter. OnMouseMove limits the hover to
// what may follow, TakePick stores it, and the pick that completes the set calls Finish, which
// joins and then resets. Spots are first turned into segments by SegmentCrossedByLine, so both
// share the same choice of ends. The keep-line flag is kept equal with the plain join, whose copy
// is preferred when joining.
constexpr UINT kPromptSeamJoinFirst = 40113;
constexpr UINT kPromptSeamJoinKeepLine = 40094;
constexpr UINT kMessageSeamJoinAxis = 22046;

// Null without a tool host or when the command belongs to another class, so callers test the
// result before use.
CTJoinPattern* PlainJoinTool() {
    return g_ToolHost ? dynamic_cast<CTJoinPattern*>(g_ToolHost->GetToolForCommand(ID_TOOL_JOIN_PATTERN)) : nullptr;
}

// The cast gives null for a null curve or one of another class, and the result is then null as
// well.
CGPattern* PieceOfSegmentCurve(const CGPPrimitive* curve) {
    auto* c = dynamic_cast<const CGPCurve*>(curve);
    return c ? c->GetPattern() : nullptr;
}

// The polyline of a picked segment in the size (a picked segment keeps only
// its click point).
CPointList PickedSegmentPolyline(int size, const CLineRef& segment) {
    CPointList poly;
    auto* border = dynamic_cast<CGPCurve*>(segment.m_pCurve);
    // Gives an empty polyline when the reference is not to a curve or lacks two control points.
    if (!border || segment.m_CtrlPoints.size() < 2) return poly;
    CCtrlPointList points;
    for (CGPCtrlPoint* c : segment.m_CtrlPoints) points.AddTail(c);
    border->BuildSegmentPolyline(segment.m_nSegmentKind, size, points, &poly);
    return poly;
}

}  // namespace

// Takes the first segment in border order that the line crosses at all, however often, and falls
// back on the first segment when none is crossed. The line comes in screen coordinates, so the
// same two ends serve both pieces. On an early return the result stays empty, which Join notices
// by the count of control points.
void CTJoinPatternEx::SegmentCrossedByLine(int size, CGPattern* piece, CDPoint from, CDPoint to, CLineRef* out) {
    out->Clear();
    CGPPrimitive* found = nullptr;
    if (!piece || !piece->FindInSize(size, PK_BORDER, &found)) return;
    auto* border = dynamic_cast<CGPCurve*>(found);
    if (!border) return;
    const CPoint a = piece->ScreenToPatternD(from), b = piece->ScreenToPatternD(to);
    if (a == b) return;
    std::vector<symops::CBorderSegment> segments;
    int single = 0;
    // A border made of one segment has no corners to split it at, so it is handled as a single
    // entry holding all its control points.
    if (border->GetSingleSegmentType(&single)) {
        symops::CBorderSegment whole;
        whole.type = single;
        border->CopyCtrlPoints(&whole.points);
        border->GetPolyline(size, &whole.polyline);
        // Closes the outline, or a line leaving through the last side would be missed: points
        // (0,0), (100,0), (100,100) get (0,0) added, which supplies the side back to the start.
        if (!whole.polyline.IsEmpty() && whole.polyline.GetTail() != whole.polyline.GetHead())
            whole.polyline.AddTail(whole.polyline.GetHead());
        segments.push_back(whole);
    } else {
        segments = symops::BorderSegments(border, size);
    }
    if (segments.empty()) return;
    CPointList chord;
    chord.AddTail(a);
    chord.AddTail(b);
    // The fallback when nothing is crossed: the first segment, with the start of its polyline
    // standing in for the crossing.
    const symops::CBorderSegment* taken = &segments.front();
    CPoint at = taken->polyline.IsEmpty() ? CPoint(0, 0) : taken->polyline.GetHead();
    for (const symops::CBorderSegment& s : segments) {
        CPointList crossings;
        if (s.polyline.IsEmpty() || !IntersectPolylines(chord, s.polyline, crossings) || crossings.IsEmpty()) continue;
        int distance = 0;
        taken = &s;
        // Of several crossings the one nearest the segment's head is kept. With the head at (0,0)
        // and crossings at (300,0) and (80,0), that is (80,0).
        at = NearestPointInList(s.polyline.GetHead().x, s.polyline.GetHead().y, crossings, distance);
        break;
    }
    out->m_pCurve = border;
    out->m_nSegmentKind = taken->type;
    for (CGPCtrlPoint* c : taken->points) out->m_CtrlPoints.push_back(c);
    // Stores one point only, the same form that TakePick gives a clicked segment, because Join
    // reads the head of this list as the click.
    out->m_Polyline.AddTail(at);
}

// Empties all three lists together, since any entry left over would decide the kind of the next
// join. The keep-line choice is not touched.
void CTJoinPatternEx::Reset() {
    m_Points.clear();
    m_Segments.clear();
    m_Pieces.clear();
    m_bShiftHeld = 0;
    m_bShiftReleased = 1;
    CTKSTool::Reset();
}

int CTJoinPatternEx::OnShiftDown() {
    m_bShiftReleased = 0;
    if (m_bShiftHeld) return 0;
    m_bShiftHeld = 1;
    CTJoinPattern* plain = PlainJoinTool();
    if (!HasPicks() && !m_bBoxPick) {
        // Back to the plain join, which stays there until its own Shift.
        if (plain && g_ToolHost) {
            // Has to be cleared before the hand-over: while it is set, a Reset of the plain join
            // passes the command straight back here.
            plain->m_bAlternateMode = 0;
            g_ToolHost->HandOverTo(plain, plain->m_bKeepJoinLine ? kCursorJoinPatternKeepLine : kCursorJoinPattern);
        }
        return 1;
    }
    m_bKeepJoinLine = !m_bKeepJoinLine;
    // Join prefers the plain tool's copy of the flag, so a toggle kept only here would have no
    // effect.
    if (plain) plain->m_bKeepJoinLine = m_bKeepJoinLine;
    OnMouseMove(0, m_ptMouse);
    return 1;
}

int CTJoinPatternEx::OnShiftUp() {
    m_bShiftHeld = 0;
    if (m_bShiftReleased) return 0;
    m_bShiftReleased = 1;
    return 1;
}

int CTJoinPatternEx::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_bKeepJoinLine ? kCursorJoinPatternExKeepLine : kCursorJoinPatternEx);
    m_ptMouse = pt;
    const int points = PD_BORDER_GRADING | PD_BORDER_OTHER;
    // Sets every field of the filter anew on each call, so a piece filter or mask from an earlier
    // call cannot linger, then runs the base class search and tells whether it hit something.
    const auto pick = [&](int mask, CGPattern* only) {
        CPickState& state = m_PickState;
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nSizeFilter = StyleBaseSize();
        state.m_nPieceKinds = PK_BORDER;
        state.m_pPieceFilter = nullptr;
        state.m_nDetailMask = mask;
        if (only) state.SetPieceFilter(only);
        CTKSTool::OnMouseMove(flags, pt);
        return m_PickState.m_Pick.m_nKind != PICK_NONE;
    };
    // A reference into the pick state, so it shows the result of whichever search below ran last.
    CPickInfo& hit = m_PickState.m_Pick;
    bool refused = false;
    if (!m_Segments.empty()) {
        pick(PD_PIECE_ELEMENT | PD_SEGMENTS, nullptr);
        // The second segment must belong to another piece than the first.
        refused = hit.m_pPiece == PieceOfSegmentCurve(m_Segments.back().m_pCurve);
    } else if (!m_Pieces.empty()) {
        pick(PD_FREE, nullptr);
        refused = !hit.m_pPiece || hit.m_pPiece == m_Pieces.back().m_pPiece;
    } else if (m_Points.size() == 1 || m_Points.size() == 3) {
        CGPCtrlPoint* last = m_Points.back();
        CGPattern* own = symops::PieceOf(last);
        // When no control point is near, a free spot in the last point's piece is looked up
        // instead. TakePick does not accept it while points are being picked; it gives the rubber
        // band in Draw an end to follow.
        if (!pick(points, m_Points.size() == 3 ? own : nullptr)) pick(PD_FREE, own);
        refused = hit.m_nKind == PICK_CTRL_POINT && hit.m_Elem.m_pCtrlPoint == last;
    } else if (m_Points.size() == 2) {
        pick(points, nullptr);
        // Two stored points already form the seam on the first piece, so the third must come from
        // another piece.
        refused = hit.m_pPiece == symops::PieceOf(m_Points.back());
    } else if (m_Points.empty()) {
        pick(points | PD_PIECE_ELEMENT | PD_SEGMENTS | PD_FREE, nullptr);
        // A first spot needs a piece under it, as the later steps read the piece from the stored
        // pick.
        refused = hit.m_nKind == PICK_FREE && !hit.m_pPiece;
    }
    if (refused) hit.Clear();
    SetPrompt(HasPicks() ? kPromptSeamJoinKeepLine : kPromptSeamJoinFirst);
    RedrawToolGraphics();
    return hit.m_nKind != PICK_NONE ? 1 : 0;
}

bool CTJoinPatternEx::TakePick() {
    const CPickInfo& hit = m_PickState.m_Pick;
    CGPCtrlPoint* point = hit.m_nKind == PICK_CTRL_POINT ? hit.m_Elem.m_pCtrlPoint : nullptr;
    const bool segment = hit.m_nKind == PICK_PIECE_ELEMENT && hit.m_Line1.m_pCurve && hit.m_Line1.m_CtrlPoints.size() > 1;
    const bool spot = hit.m_nKind == PICK_FREE && hit.m_pPiece;
    // Replaces the polyline with the click position alone, from which Join tells the nearer end.
    // Draw rebuilds the full line through PickedSegmentPolyline.
    const auto takeSegment = [&] {
        CLineRef taken = hit.m_Line1;
        taken.m_Polyline.RemoveAll();
        taken.m_Polyline.AddTail(hit.m_pt);
        m_Segments.push_back(taken);
    };
    if (!m_Points.empty()) {
        CGPCtrlPoint* last = m_Points.back();
        // Refusing the last point again also keeps the release of a plain click from counting as a
        // second pick.
        if (!point || point == last) return false;
        switch (m_Points.size()) {
        case 1:
            // A second point on the same curve completes the first seam and two more points are
            // awaited. On another piece it finishes with two points, and on another curve of the
            // same piece it is refused.
            if (point->m_pCurve == last->m_pCurve) {
                m_Points.push_back(point);
                return true;
            }
            if (symops::PieceOf(point) == symops::PieceOf(last)) return false;
            m_Points.push_back(point);
            Finish();
            return true;
        case 2:
            if (symops::PieceOf(point) == symops::PieceOf(last)) return false;
            m_Points.push_back(point);
            return true;
        case 3:
            // Both ends of the second seam must lie on one curve, as those of the first do.
            if (point->m_pCurve != last->m_pCurve) return false;
            m_Points.push_back(point);
            Finish();
            return true;
        default:
            return false;
        }
    }
    if (!m_Segments.empty()) {
        // Two segments of one piece are not accepted as a pair.
        if (!segment || PieceOfSegmentCurve(hit.m_Line1.m_pCurve) == PieceOfSegmentCurve(m_Segments.back().m_pCurve)) return false;
        takeSegment();
        Finish();
        return true;
    }
    if (!m_Pieces.empty()) {
        if (!spot || hit.m_pPiece == m_Pieces.back().m_pPiece) return false;
        m_Pieces.push_back(hit);
        Finish();
        return true;
    }
    if (spot) m_Pieces.push_back(hit);
    else if (segment) takeSegment();
    else if (point) m_Points.push_back(point);
    else return false;
    return true;
}

int CTJoinPatternEx::OnLButtonDown(UINT flags, CPoint pt) {
    // TakePick looks at the hover and not at the mouse position, so the hover is brought up to
    // date first.
    OnMouseMove(flags, pt);
    const bool taken = TakePick();
    Redraw();
    return taken ? 1 : 0;
}

int CTJoinPatternEx::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A press on one control point released over another picks both.
    if ((m_Points.size() == 1 || m_Points.size() == 3) && m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT)
        return OnLButtonDown(flags, pt);
    m_bBoxPick = 0;
    Redraw();
    return 0;
}

int CTJoinPatternEx::OnRButtonDown(UINT flags, CPoint pt) {
    if (!HasPicks() && !m_bBoxPick) CTKSTool::OnRButtonDown(flags, pt);
    return 1;
}

void CTJoinPatternEx::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

int CTJoinPatternEx::UndoStep() {
    Cancel();
    return 1;
}

void CTJoinPatternEx::Finish() {
    // Has to come before Reset, which empties the lists that Join reads.
    Join();
    Reset();
    CTKSTool::Finish();
    if (g_ToolHost) g_ToolHost->RedrawBars();
    Redraw();
}

void CTJoinPatternEx::Join() {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int base = style->GetBaseSizeIndex();
    CGPCtrlPoint *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *b2 = nullptr;
    if (m_Points.size() == 4) {
        a1 = m_Points[0], a2 = m_Points[1], b1 = m_Points[2], b2 = m_Points[3];
    } else if (m_Points.size() == 2) {
        a1 = m_Points[0], b1 = m_Points[1];
        // One point on each piece was picked; the far ends of the seam are searched for in the
        // base size.
        FindCommonEdgeFromPoints(base, a1, b1, &a2, &b2);
    } else {
        if (m_Pieces.size() == 2) {
            // Each piece's segment that the line between the two spots crosses.
            m_Segments.clear();
            const CPickInfo &p = m_Pieces[0], &q = m_Pieces[1];
            const CDPoint from = p.m_pPiece->PatternToScreenD(p.m_pt.x, p.m_pt.y);
            const CDPoint to = q.m_pPiece->PatternToScreenD(q.m_pt.x, q.m_pt.y);
            // Runs in pick order, so the front entry belongs to the first piece and the back entry
            // to the second.
            for (const CPickInfo& spot : m_Pieces) {
                CLineRef segment;
                SegmentCrossedByLine(base, spot.m_pPiece, from, to, &segment);
                // Stored even when empty. Leaving it out would let the other piece's segment serve
                // as both front and back; this way the size check below ends the join.
                m_Segments.push_back(segment);
            }
        }
        // A1 is the end of the first segment nearer its click; the seams run
        // opposite ways round their pieces. A lone segment pairs with itself
        // and the join refuses it.
        if (!m_Segments.empty()) {
            const CLineRef &first = m_Segments.front(), &second = m_Segments.back();
            if (first.m_CtrlPoints.size() < 2 || second.m_CtrlPoints.size() < 2 || first.m_Polyline.IsEmpty()) return;
            const CPoint click = first.m_Polyline.GetHead();
            // Compares straight distances from the click to the two ends. At 40 from the front and
            // 90 from the back, a1 is the front and a2 the back, while b1 is the back of the
            // second segment and b2 its front. On a tie the back end becomes a1.
            const bool headFirst = PointDistance(click, symops::PosOf(first.m_CtrlPoints.front(), base)) <
                                   PointDistance(click, symops::PosOf(first.m_CtrlPoints.back(), base));
            a1 = headFirst ? first.m_CtrlPoints.front() : first.m_CtrlPoints.back();
            a2 = headFirst ? first.m_CtrlPoints.back() : first.m_CtrlPoints.front();
            b1 = headFirst ? second.m_CtrlPoints.back() : second.m_CtrlPoints.front();
            b2 = headFirst ? second.m_CtrlPoints.front() : second.m_CtrlPoints.back();
        }
    }
    // Stops here, before any undo entry, when an end was not found or both ends of a seam are the
    // same point.
    if (!a1 || !a2 || !b1 || !b2 || a1 == a2 || b1 == b2) return;
    CGPattern* p1 = symops::PieceOf(a1);
    CGPattern* p2 = symops::PieceOf(b1);
    if (!p1 || !p2) return;
    if (p1 != p2 && (p1->HasSymmetryAxis() || p2->HasSymmetryAxis())) {
        VLMessageBox(LoadResString(kMessageSeamJoinAxis), MB_OK | MB_ICONERROR);
        return;
    }
    CTJoinPattern* plain = PlainJoinTool();
    CJoinOptions options;
    // The plain tool's flag rules when that tool exists; the own copy is the fallback.
    options.keepJoinLine = plain ? plain->m_bKeepJoinLine : m_bKeepJoinLine;
    bool pushed = false;
    options.beforeChange = [&] {
        // The undo entry is saved while the selection still stands; only then is the selection
        // cleared, ahead of the change to the pieces.
        pushed = SaveUndo() != 0;
        g_PatternSelection.ClearPatterns();
    };
    if (!JoinPieces(a1, a2, b1, b2, options)) {
        // The laid-on, bent piece goes back with the entry.
        if (pushed) RollBack();
        return;
    }
}

void CTJoinPatternEx::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int base = style->GetBaseSizeIndex();
    // The join's lines stand out from the pieces' own.
    const float width = WideToolLineWidth();
    const CPickInfo& hover = m_PickState.m_Pick;
    if (!m_Points.empty()) {
        for (CGPCtrlPoint* c : m_Points)
            if (CGPattern* piece = symops::PieceOf(c))
                c->Draw(dc, base, piece->GetPlacement(), g_MarkColor1, piece->GetPlacedView(style->GetViewScale()));
        CGPCtrlPoint* last = m_Points.back();
        CGPattern* own = symops::PieceOf(last);
        // With one or three points stored a seam is still open, so a band leads to its next end.
        // With two the seam is complete and no band is drawn.
        if ((m_Points.size() == 1 || m_Points.size() == 3) && own && hover.m_pPiece && hover.m_nKind != PICK_NONE) {
            // A rubber band from the last point to the hover, in its piece.
            CPoint to = hover.m_nKind == PICK_CTRL_POINT && hover.m_Elem.m_pCtrlPoint
                            ? symops::PosOf(hover.m_Elem.m_pCtrlPoint, base)
                            : hover.m_pt;
            // The band is drawn in the last point's piece, so a position from another piece is
            // converted through the screen first.
            if (hover.m_pPiece != own) to = own->ScreenToPatternD(hover.m_pPiece->PatternToScreenD(to.x, to.y));
            CPointList band;
            band.AddTail(symops::PosOf(last, base));
            band.AddTail(to);
            DrawPointList(own, dc, band, 0, width, g_MarkColor1);
        }
        CTKSTool::Draw(dc);
        return;
    }
    // A single point makes no line, so a hovered segment is highlighted only when its polyline has
    // at least two.
    const bool hoverSegment = hover.m_nKind == PICK_PIECE_ELEMENT && hover.m_pPiece && hover.m_Line1.m_Polyline.GetCount() > 1;
    if (!m_Segments.empty()) {
        for (const CLineRef& segment : m_Segments)
            DrawPointList(PieceOfSegmentCurve(segment.m_pCurve), dc, PickedSegmentPolyline(base, segment), 0, width, g_MarkColor1);
        if (hoverSegment) DrawPointList(hover.m_pPiece, dc, hover.m_Line1.m_Polyline, 0, width, g_MarkColor1);
        return;
    }
    if (!m_Pieces.empty()) {
        const CPickInfo& spot = m_Pieces.back();
        CPointList band;
        band.AddTail(spot.m_pt);
        // The band follows the mouse itself, converted into the frame of the piece that holds the
        // first spot.
        band.AddTail(spot.m_pPiece->ScreenToPattern(m_ptMouse.x, m_ptMouse.y));
        DrawPointList(spot.m_pPiece, dc, band, 0, width, g_MarkColor1);
        return;
    }
    if (hoverSegment) DrawPointList(hover.m_pPiece, dc, hover.m_Line1.m_Polyline, 2, width, g_MarkColor1);
    else CTKSTool::Draw(dc);
}
