// The point-segment grading tool: the two ends, the points to grade, and the
// grading that slides each point along the segment size by size.
#include "tools/grading/PointSegmentGrade.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/grading/PointCopies.h"
#include "tools/select/SelectInternals.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The kinds whose grade points may end the segment.
constexpr int kEndKinds = PK_BORDER | PK_INNER_BORDER | PK_ASSISTANT_CURVE;
// The curves a point can be a control point of.
constexpr int kCurveKinds = PK_BORDER | PK_INNER_BORDER | PK_SEAM_LINE | PK_INNER_SEAM_LINE;
// The primitives whose lines can hold a point as a node.
constexpr int kLineHolderKinds =
    PK_DRILL_HOLE | PK_BUTTONHOLE | PK_ASSISTANT_CURVE | PK_DART | PK_SEAM_LINE_DART | PK_PLEAT | PK_SEAM_LINE_PLEAT;
// Far enough along an axis that a rounded direction stays true.
constexpr int kAxisReach = 1000000;

// Both differences are taken in double, so coordinates far apart cannot overflow an int.
double Dist(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// A null point gives an empty list. GradePointAlongSegment then counts no sizes and moves nothing.
std::vector<CPoint> PositionsOf(const CGDPPoint* point) {
    std::vector<CPoint> out;
    for (int s = 0; point && s < point->GetPosCount(); ++s) out.push_back(point->GetPos(s));
    return out;
}

// The picked line's outline in a size, closed when it is a closed shape.
CPointList ElementPolyline(CGPPrimitive* element, int size) {
    // Stays empty for a null element, an assistant curve without a line, or another kind.
    // NearestCrossing needs two points and so reports no crossing for it.
    CPointList out;
    if (!element) return out;
    if (auto* assist = dynamic_cast<CGAssistantCurve*>(element)) {
        CGDPLine* line = assist->GetLine();
        if (!line) return out;
        line->BuildSizePolyline(size, &out);
        // Repeating the first point at the end adds the closing edge, which could not be crossed
        // otherwise. An open assistant curve is left open, while the border kinds below are closed
        // without asking.
        if (line->IsClosed() && out.GetCount() > 1 && out.GetHead() != out.GetTail()) out.AddTail(out.GetHead());
    } else if (auto* curve = dynamic_cast<CGPCurve*>(element); curve && (element->GetKind() & PK_MASK_BORDERS)) {
        curve->GetPolyline(size, &out);
        if (out.GetCount() > 1 && out.GetHead() != out.GetTail()) out.AddTail(out.GetHead());
    }
    return out;
}

// The crossing of the line through f and g with the polyline nearest to c;
// false when there is none.
bool NearestCrossing(CPoint f, CPoint g, const CPointList& polyline, CPoint c, CPoint* out) {
    CPointList crossings;
    if (polyline.GetCount() < 2 || !IntersectLine2PPolyline(f.x, f.y, g.x, g.y, polyline, crossings) ||
        crossings.GetCount() == 0)
        return false;
    // Of equally near crossings the first in the list wins. The output is written only when a
    // crossing exists, and MakeSecondPoint relies on this by setting its fallback beforehand.
    double best = DBL_MAX;
    for (const CPoint& p : crossings)
        if (const double d = Dist(p, c); d < best) {
            best = d;
            *out = p;
        }
    return true;
}

// Whether the primitive's lines hold the point as a plain node; the line.
CGDPLine* PlainLineAt(CGPPrimitive* primitive, const CGDPPoint* point) {
    // The kinds are bits, so one mask test rules out primitives whose lines are not searched. A
    // node that is a grading node does not count, since such a user is meant to follow the point.
    if (!(primitive->GetKind() & kLineHolderKinds)) return nullptr;
    for (CGDPLine* line : LinesOfPrimitive(primitive))
        if (CGDCtrlPoint* node = line->FindNodeOfPoint(point); node && !node->m_nGrading) return line;
    return nullptr;
}

}  // namespace

// ---- state.

void CTPointSegmentGrade::Reset() {
    ClearSelection();
    m_Candidates.clear();
    m_pPiece = nullptr;
    // With -1 the next mouse move takes the base size again, and with no piece set the pick is no
    // longer limited to one piece.
    m_nSize = -1;
    m_pFirst = nullptr;
    m_pSecond = nullptr;
    m_SecondMade.clear();
    m_bVertical = 1;
    CTKSTool::Reset();
}

void CTPointSegmentGrade::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTPointSegmentGrade::Finish() {
    Reset();
    CTKSTool::Finish();
    Redraw();
}

int CTPointSegmentGrade::UndoStep() {
    Cancel();
    return 1;
}

// There is something to step back from once the first end is chosen or while a box is being drawn.
int CTPointSegmentGrade::CanUndoStep() { return m_nStep == 1 || m_nStep == 2 || m_bBoxPick; }

std::vector<CPoint> CTPointSegmentGrade::SecondPositions() const {
    // A picked second end is read from the design point at each call, while an end made on a line
    // exists only as stored positions. The click handler keeps just one of the two filled.
    return m_pSecond ? PositionsOf(m_pSecond) : m_SecondMade;
}

// ---- picking.

int CTPointSegmentGrade::PickGradePoint(UINT flags, CPoint pt, const CGDPPoint* excluded) {
    CPickInfo& pick = m_PickState.m_Pick;
    m_PickState.m_nPieceKinds = kEndKinds;
    if (g_ShowGradePoints) {
        m_PickState.m_nDetailMask = PD_BORDER_GRADING | PD_ASSIST_GRADING;
        // Ctrl is taken out of the flags for the search; in this tool it decides in
        // GradeCandidates whether the segment is kept.
        CTKSTool::OnMouseMove(flags & ~MK_CONTROL, pt);
        const CGDPPoint* point = pick.m_Elem.GetDesignPoint();
        if (pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.IsGradePoint() && point && point != excluded) return 1;
    } else {
        // Grade points not shown are still found at their places.
        CPickElemRef ref;
        if (PickHiddenGradePoint(m_nSize, pt.x, pt.y, kEndKinds, &ref)) {
            CGDPPoint* point = ref.GetDesignPoint();
            CGPattern* piece = ref.m_pCurve ? ref.m_pCurve->GetPattern() : nullptr;
            if (point && point != excluded && piece && (!m_pPiece || piece == m_pPiece) &&
                m_nSize < point->GetPosCount()) {
                // The pick is filled in by hand with the fields the click and drawing code read,
                // so a hidden grade point is handled from here on like a shown one.
                pick.Clear();
                pick.m_nKind = PICK_CTRL_POINT;
                pick.m_pPiece = piece;
                pick.m_nSize = m_nSize;
                pick.m_pt = point->GetPos(m_nSize);
                pick.m_pPoint = point;
                pick.m_pHost = ref.m_pCurve;
                pick.m_Elem = ref;
                return 1;
            }
        }
    }
    // The search may have left a plain point or the excluded first end in the pick. Clearing it
    // keeps a later click from using it, and the 0 lets step 1 go on to look for a place on a
    // line.
    pick.Clear();
    return 0;
}

CPoint CTPointSegmentGrade::AxisThrough(CPoint f, CPoint c) const {
    // The work area's axes turned into the piece's frame: on a turned piece
    // across and down are those of the screen.
    const CPoint h = m_pPiece->UnrotatePoint(kAxisReach, 0);
    const CPoint v = m_pPiece->UnrotatePoint(0, kAxisReach);
    const CPoint fh(f.x + h.x, f.y + h.y), fv(f.x + v.x, f.y + v.y);
    CPoint footH, footV;
    FootOnLinePts(f, fh, c, footH);
    FootOnLinePts(f, fv, c, footV);
    // The axis whose foot lies nearer to c wins, and a tie goes to the vertical one. On an
    // unturned piece with f at (0,0) and c at (30,100), the feet are (0,100) and (30,0), 30 and
    // 100 away, so the result is the vertical axis.
    return Dist(c, footV) <= Dist(c, footH) ? fv : fh;
}

void CTPointSegmentGrade::SnapToAxis(CPoint cursor) {
    CPickInfo& pick = m_PickState.m_Pick;
    if (!m_pPiece || !m_pFirst || m_nSize >= m_pFirst->GetPosCount()) return;
    const CPoint f = m_pFirst->GetPos(m_nSize);
    CGPPrimitive* element = pick.m_Line1.m_pCurve ? pick.m_Line1.m_pCurve : pick.m_pHost;
    const bool onLine = (pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) && element;
    // A place on a line is already in the piece's frame, but the bare cursor is in screen units
    // and must be converted before it is compared with f.
    const CPoint c = onLine ? pick.m_pt : m_pPiece->ScreenToPattern(cursor.x, cursor.y);
    const CPoint g = AxisThrough(f, c);
    const CPoint v = m_pPiece->UnrotatePoint(0, kAxisReach);
    // AxisThrough builds its vertical result from this same call, so the exact comparison holds.
    // The flag is kept because MakeSecondPoint must use the same axis in the other sizes.
    m_bVertical = g == CPoint(f.x + v.x, f.y + v.y);
    if (!onLine) {
        FootOnLinePts(f, g, c, pick.m_pt);
        return;
    }
    // Without a crossing the pick falls back onto the first end. The click then refuses it,
    // because its distance of 0 is not more than 1 mm.
    if (!NearestCrossing(f, g, ElementPolyline(element, m_nSize), c, &pick.m_pt)) pick.m_pt = f;
}

std::vector<CPoint> CTPointSegmentGrade::MakeSecondPoint() const {
    const CPickInfo& pick = m_PickState.m_Pick;
    std::vector<CPoint> out;
    CGPPrimitive* element = pick.m_Line1.m_pCurve ? pick.m_Line1.m_pCurve : pick.m_pHost;
    if (!m_pPiece || !m_pFirst || !element) return out;
    const CPoint c = pick.m_pt;
    const CPoint axis = m_bVertical ? m_pPiece->UnrotatePoint(0, kAxisReach) : m_pPiece->UnrotatePoint(kAxisReach, 0);
    for (int s = 0; s < m_pFirst->GetPosCount(); ++s) {
        const CPoint fs = m_pFirst->GetPos(s);
        // If the axis misses the element in this size, the second end stays on the first. That
        // gives a segment of length 0, which GradePointAlongSegment skips, so points keep their
        // place in that size.
        CPoint at = fs;
        // The axis starts from this size's own first end, but c is the place picked in the current
        // size, for every size. Where the axis crosses the outline several times, the crossing
        // nearest to that place is taken.
        NearestCrossing(fs, CPoint(fs.x + axis.x, fs.y + axis.y), ElementPolyline(element, s), c, &at);
        out.push_back(at);
    }
    return out;
}

int CTPointSegmentGrade::PickGradeItemAt(UINT flags, CPoint pt) {
    // Grade points only, before anything else: a plain border point under
    // the cursor must not hide the grade point the user is after.
    const CPickInfo& pick = m_PickState.m_Pick;
    auto pass = [&](int detail, int kinds) {
        m_PickState.m_nDetailMask = detail;
        m_PickState.m_nPieceKinds = kinds;
        if (!CTKSTool::OnMouseMove(flags, pt) || pick.m_nKind != PICK_CTRL_POINT) return false;
        CSelItem item;
        ItemFromElemRef(pick.m_nSize, pick.m_Elem, &item);
        if (!item.m_pPoint) return false;
        // The candidate list keeps an item once. The pass still succeeds if the item was there
        // already, so the search does not go on to other kinds.
        AddUnique(item, &m_Candidates);
        return true;
    };
    // With Shift, assistant curves are tried alone first, so their grade point wins over a
    // border's at the same place. If that finds nothing, the common pass below still runs.
    if ((flags & MK_SHIFT) && pass(PD_ASSIST_GRADING, PK_ASSISTANT_CURVE)) return 1;
    return pass(PD_BORDER_GRADING | PD_ASSIST_GRADING, PK_MASK_NODE_CURVES) ? 1 : 0;
}

void CTPointSegmentGrade::CollectCandidates(UINT flags, CPoint pt) {
    m_Candidates.clear();
    flags &= ~MK_CONTROL;
    if (m_bBoxPick) {
        // The second box search, with its last argument 1, runs only when the first one collected
        // nothing.
        if (!CollectBoxItems(m_ptBoxStart, m_ptBoxEnd, &m_Candidates, 0))
            CollectBoxItems(m_ptBoxStart, m_ptBoxEnd, &m_Candidates, 1);
    } else if (!PickGradeItemAt(flags, pt) && !PickElementAnchorsAt(flags, pt)) {
        // Last resort: grade points come first, then element anchors, and only when both fail is
        // the wider search at the cursor used.
        SearchAtCursor(flags, pt);
    }
    // The segment's ends are positions in m_pPiece, so items of another piece are dropped,
    // including those a box has swept over.
    std::erase_if(m_Candidates, [&](const CSelItem& item) { return PieceOfItem(item) != m_pPiece; });
}

int CTPointSegmentGrade::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(IDC_CURSOR_POINT_SEGMENT_GRADE);
    m_ptBoxEnd = pt;
    CGStyle* style = GetStyle();
    if (!style) return 0;
    if (m_nSize < 0) m_nSize = style->GetBaseSizeIndex();
    m_PickState.m_Pick.Clear();
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    // The filter is null until the first end is picked. From then on the search is limited to that
    // end's piece, and the size filter to the size it was picked in.
    m_PickState.m_pPieceFilter = m_pPiece;
    m_PickState.m_nSizeFilter = m_nSize;
    int found = 0;
    if (m_nStep == 0) {
        found = PickGradePoint(flags, pt, nullptr);
    } else if (m_nStep == 1) {
        found = PickGradePoint(flags, pt, m_pFirst);
        // A grade point under the cursor takes precedence as the second end. Only without one is a
        // place on a line or a free place tried, and that is moved onto an axis through the first
        // end.
        if (!found) {
            m_PickState.m_nDetailMask = PD_FREE | PD_ON_LINE;
            m_PickState.m_nPieceKinds = kEndKinds;
            found = CTKSTool::OnMouseMove(flags & ~MK_CONTROL, pt);
            if (found) SnapToAxis(pt);
        }
    } else {
        CollectCandidates(flags, pt);
        found = !m_Candidates.empty();
    }
    SetPrompt(IDS_PROMPT_POINT_SEGMENT_GRADE);
    RedrawToolGraphics();
    return found;
}

// ---- clicks.

int CTPointSegmentGrade::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A copy is taken because each OnMouseMove clears and refills the tool's pick.
    const CPickInfo pick = m_PickState.m_Pick;
    const int u = StyleUnitsPerMM();
    if (m_nStep == 0) {
        CGDPPoint* point = pick.m_nKind == PICK_CTRL_POINT ? pick.m_Elem.GetDesignPoint() : nullptr;
        if (point && point->GetOwnerPattern()) {
            m_pFirst = point;
            m_pPiece = point->GetOwnerPattern();
            m_nSize = pick.m_nSize;
            m_nStep = 1;
            // Run again with the new step, so that the pick and the drawing already belong to the
            // choice of the second end.
            OnMouseMove(flags, pt);
        }
    } else if (m_nStep == 1) {
        const bool onLine = pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO;
        // The line pick must lie more than 1 mm from the first end, as a shorter segment gives no
        // usable direction. A free place that is not on a line is only previewed and never
        // accepted.
        if (onLine && m_pFirst && Dist(pick.m_pt, m_pFirst->GetPos(m_nSize)) > u) {
            m_SecondMade = MakeSecondPoint();
            m_pSecond = nullptr;
            if (!m_SecondMade.empty()) m_nStep = 2;
        } else if (pick.m_nKind == PICK_CTRL_POINT) {
            CGDPPoint* point = pick.m_Elem.GetDesignPoint();
            if (point && point != m_pFirst) {
                m_pSecond = point;
                m_SecondMade.clear();
                m_nStep = 2;
            }
        }
        if (m_nStep == 2) OnMouseMove(flags, pt);
    } else if (m_Candidates.empty()) {
        // In step 2 a click with nothing under it starts a box. The box's end follows the mouse in
        // OnMouseMove, and the release grades what it holds.
        if (!m_bBoxPick) {
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
        }
    } else {
        GradeCandidates(flags);
    }
    Redraw();
    return 1;
}

int CTPointSegmentGrade::OnLButtonUp(UINT flags, CPoint pt) {
    // This must come first: it moves the box's end to the release point and collects the
    // candidates tested below.
    OnMouseMove(flags, pt);
    int result = 1;
    // A drag from the first end to the second chooses it as a second click does.
    if (m_nStep == 1) result = OnLButtonDown(flags, pt);
    else if (m_nStep == 2 && m_bBoxPick && !m_Candidates.empty()) GradeCandidates(flags);
    // The box ends with the release even when it caught nothing. In that case the segment stays
    // chosen and another box or click can follow.
    m_bBoxPick = 0;
    Redraw();
    return result;
}

int CTPointSegmentGrade::OnRButtonDown(UINT flags, CPoint pt) {
    // A right click drops the segment only in step 2. In step 1 it is swallowed without effect,
    // and in step 0 the base class handles it unless a box is open.
    if (m_nStep == 2) {
        Reset();
        Redraw();
        return 1;
    }
    if (m_nStep == 0 && !m_bBoxPick) return CTKSTool::OnRButtonDown(flags, pt);
    return 1;
}

// ---- grading.

void CTPointSegmentGrade::GradePointAlongSegment(const std::vector<CPoint>& a, const std::vector<CPoint>& b,
                                                 int size, double u, CGDPPoint* p) {
    // The smallest of the three counts keeps each index below valid, and a null point makes it 0.
    // Nothing moves at all if the segment is shorter than 1 mm in the current size.
    const int sizes = std::min({static_cast<int>(a.size()), static_cast<int>(b.size()), p ? p->GetPosCount() : 0});
    if (!p || size < 0 || size >= sizes || Dist(a[size], b[size]) < u) return;
    CPoint foot;
    FootOnLinePts(a[size], b[size], p->GetPos(size), foot);
    // The point's fraction along the segment in the current size, which the other sizes have to
    // match.
    const double t = SegmentParameter(foot, a[size], b[size]);
    for (int s = 0; s < sizes; ++s) {
        if (s == size || Dist(a[s], b[s]) < u) continue;
        const CPoint ps = p->GetPos(s);
        CPoint fs;
        FootOnLinePts(a[s], b[s], ps, fs);
        const double gx = a[s].x + t * (b[s].x - a[s].x), gy = a[s].y + t * (b[s].y - a[s].y);
        // Only the part along the segment changes; the point keeps its own distance from the line
        // in this size. With t = 0.25, a = (0,0), b = (200,0) and ps = (25,10), the foot is (25,0)
        // and the goal (50,0), so the point goes to (50,10).
        p->SetPos(s, static_cast<int>(std::lround(ps.x + gx - fs.x)), static_cast<int>(std::lround(ps.y + gy - fs.y)));
    }
}

int CTPointSegmentGrade::SplitOffPointUser(const std::vector<CGPPrimitive*>& primitives,
                                           const std::vector<CGLengthRecord*>& records, CGDPPoint* point,
                                           CGDPPoint** copy) {
    // Finds one primitive that holds the point without grading it and hands it the copy. Curves
    // are searched before lines, and line stays null when a curve is found. One owner is served in
    // each call, so the caller repeats until 0 comes back.
    CGPPrimitive* owner = nullptr;
    CGDPLine* line = nullptr;
    for (CGPPrimitive* primitive : primitives) {
        if (auto* curve = dynamic_cast<CGPCurve*>(primitive); curve && (primitive->GetKind() & kCurveKinds)) {
            if (CGPCtrlPoint* cp = curve->FindCtrlPointByPoint(point); cp && !cp->m_bGrading) {
                owner = primitive;
                break;
            }
        }
    }
    if (!owner) {
        for (CGPPrimitive* primitive : primitives)
            if ((line = PlainLineAt(primitive, point)) != nullptr) {
                owner = primitive;
                break;
            }
    }
    if (!owner) return 0;
    CGPattern* piece = point->GetOwnerPattern();
    if (!*copy) {
        *copy = CloneDesignPoint(piece, point);
        // The copy is made for the first owner only and kept in the caller's variable, so all
        // owners of this point share it.
        KeepAttribute(*copy, point);
    }
    CGDPPoint* q = *copy;
    if (!q) return 0;
    for (CGPPrimitive* other : primitives) {
        if (other == owner || !other->UsesElement(point)) continue;
        // Another user changes over only if it rests on the same line or owner. Otherwise it would
        // hold the original point while its curve runs through the copy. Users unrelated to this
        // owner keep the original.
        if ((line && other->UsesElement(line)) || other->UsesPrimitive(owner)) other->ReplaceElement(point, q);
    }
    for (CGLengthRecord* record : records)
        if (record->RefersToElement(point) && ((line && record->RefersToElement(line)) || record->RefersToPrimitive(owner)))
            record->ReplaceElement(point, q);
    if (line) line->ReplaceElement(point, q);
    // With the point gone from the owner, the next call no longer finds it there, which is what
    // brings the caller's loop to an end.
    owner->ReplaceElement(point, q);
    return 1;
}

std::vector<std::pair<CGPPrimitive*, CSelItemList>> CTPointSegmentGrade::PreparePoints(
    CGPattern* piece, const std::vector<CGDPPoint*>& points) {
    std::vector<std::pair<CGPPrimitive*, CSelItemList>> users;
    CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!style) return users;
    std::vector<CGPPrimitive*> primitives;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) primitives.push_back(piece->GetNextPrimitive(pos));
    std::vector<CGLengthRecord*> records;
    for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;) records.push_back(style->GetNextLengthRecord(pos));
    for (CGDPPoint* p : points) {
        CGDPPoint* copy = nullptr;
        // Each call takes one use away; the bound guards against a holder
        // that does not give the point up.
        for (std::size_t guard = 0; guard <= primitives.size() * 2 + 1; ++guard)
            if (!SplitOffPointUser(primitives, records, p, &copy)) break;
    }
    // Collected after the splitting, so a primitive that now holds only the copy is not listed and
    // keeps its shape. The remaining users are rebuilt once the points have moved.
    for (CGPPrimitive* primitive : primitives) {
        CSelItemList items;
        CollectElementItems(primitive, points, &items);
        if (!items.empty()) users.emplace_back(primitive, std::move(items));
    }
    return users;
}

void CTPointSegmentGrade::GradeCandidates(UINT flags) {
    CGStyle* style = GetStyle();
    if (!style || !m_pPiece || !m_pFirst) return;
    std::vector<CGDPPoint*> points;
    // Both ends are left out because they define the segment, and a point reached through several
    // items is taken once.
    for (const CSelItem& item : m_Candidates)
        if (item.m_pPoint && item.m_pPoint != m_pFirst && item.m_pPoint != m_pSecond &&
            std::find(points.begin(), points.end(), item.m_pPoint) == points.end())
            points.push_back(item.m_pPoint);
    m_Candidates.clear();
    if (!points.empty()) {
        // Saved before PreparePoints, which already replaces points in curves, lines and records.
        // With no points left to grade, no undo step is made.
        SaveUndo();
        // Must run before any point moves, since the copies have to take the old positions.
        const auto users = PreparePoints(m_pPiece, points);
        const std::vector<CPoint> a = PositionsOf(m_pFirst), b = SecondPositions();
        for (CGDPPoint* p : points) GradePointAlongSegment(a, b, m_nSize, style->GetUnitsPerMM(), p);
        // Starts only after the loop above has moved every point, because one primitive may hold
        // several of them.
        for (auto [primitive, items] : users) UpdateElementInSize(-1, primitive, items);
        CGDPPrimitiveList list;
        for (CGDPPoint* p : points) {
            p->MarkChanged(-1);
            list.AddTail(p);
        }
        m_pPiece->UpdateCtrlPoints(-1, list);
    }
    // Ctrl (held as a key or with the click) keeps the segment for the next points.
    if (!m_bCtrlHeld && !(flags & MK_CONTROL)) Finish();
    Redraw();
}

// ---- drawing.

void CTPointSegmentGrade::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = g_LineThickness + 1.0f;
    const CPickInfo& pick = m_PickState.m_Pick;
    // Without a first end that has a position in this size there is no segment to show, so the
    // base class draws alone.
    if (m_nStep == 0 || !m_pPiece || !m_pFirst || m_nSize < 0 || m_nSize >= m_pFirst->GetPosCount()) {
        CTKSTool::Draw(dc);
        return;
    }
    const CPoint f = m_pFirst->GetPos(m_nSize);
    CPointList segment;
    segment.AddTail(f);
    if (m_nStep == 1) {
        // With nothing picked the segment shrinks to the first end instead of running to a stale
        // position.
        segment.AddTail(pick.m_nKind == PICK_NONE ? f : pick.m_pt);
        DrawPointList(m_pPiece, dc, segment, 2, width, g_MarkColor1);
        if (pick.m_nKind == PICK_CTRL_POINT) CTKSTool::Draw(dc);
        else if (pick.m_nKind != PICK_NONE)
            DrawXMark(m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize3);
        return;
    }
    const std::vector<CPoint> second = SecondPositions();
    // The second end may have fewer sizes than the first, so its index is checked apart. If this
    // size is missing, the list holds the first end only.
    if (m_nSize < static_cast<int>(second.size())) segment.AddTail(second[static_cast<std::size_t>(m_nSize)]);
    DrawPointList(m_pPiece, dc, segment, 2, width, g_MarkColor1);
    for (const CSelItem& item : m_Candidates) DrawItemMark(m_nSize, dc, g_MarkColor1, item);
    if (m_bBoxPick) DrawBoxOutline(dc, width, g_MarkColor1);
}
