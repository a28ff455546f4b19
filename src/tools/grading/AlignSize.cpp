/*
 * Lets the user align the sizes of a piece by clicking one point, dragging from one point to
 * another, or right clicking inside the piece. A left press turns the pick under the cursor into a
 * design point and puts the tool in step 1; the release runs the same handler again, which now
 * resolves the second point and carries out the alignment. The left button handlers start with a
 * mouse move to the given position, because the pick state it refreshes is what they and the
 * drawing read. Finish then drops the picks, so that the next press starts from step 0.
 */
#include "tools/grading/AlignSize.h"

#include "model/edit/SizeAlign.h"
#include "model/edit/SizeAlignCycle.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/grading/PieceItemPoints.h"

#include <vector>

namespace {

constexpr int kAlignCursor = 662;
constexpr UINT kAlignPrompt = 39029;
constexpr UINT kVkF9 = 0x78, kVkF10 = 0x79;

// The kind test is what makes the static_cast valid: both hole kinds are handled as a CGHoleRow.
// Everything else, null included, gives null, which OnLine accepts.
CGHoleRow* HoleRowOf(CGPPrimitive* p) {
    if (!p || (p->GetKind() != PK_DRILL_HOLE && p->GetKind() != PK_BUTTONHOLE)) return nullptr;
    return static_cast<CGHoleRow*>(p);
}

bool OnLine(const CGHoleRow* row) { return row && row->GetAnchor() && row->GetAnchor()->GetKind() == 2; }

// Which end hole of a line-anchored row lies nearest the point: 0 the first,
// 1 the last, -1 a middle one (or none).
int EndHoleAt(CGPPrimitive* p, int size, CPoint at) {
    // With five holes, index 0 gives 0, index 4 gives 1 and indexes 1 to 3 give -1. A row of a
    // single hole gives 0, because the first hole is tested before the last.
    const CPointList positions = HoleRowPositions(p, size);
    const int nearest = NearestIndex(positions, at);
    if (nearest < 0) return -1;
    if (nearest == 0) return 0;
    return nearest == positions.GetCount() - 1 ? 1 : -1;
}

// A point of the piece in the current colour, placed per size.
CGDPPoint* NewPiecePoint(CGPattern* piece, const std::vector<CPoint>& positions) {
    // The index in the vector is the size index. The positions are set before the point is handed
    // to the piece, so the piece receives it already placed in those sizes.
    auto* point = new CGDPPoint(piece, g_LineColor, 1);
    for (std::size_t s = 0; s < positions.size(); ++s) point->SetPos(static_cast<int>(s), positions[s].x, positions[s].y);
    piece->AddCtrlPoint(point);
    return point;
}

// Copies the positions out by value, one entry per size, so that Align can rebuild the point even
// after the piece has dropped it.
std::vector<CPoint> Positions(const CGDPPoint* point) {
    std::vector<CPoint> out;
    for (int s = 0; s < point->GetPosCount(); ++s) out.push_back(point->GetPos(s));
    return out;
}

}  // namespace

CTAlignSize::CTAlignSize() { CTAlignSize::Reset(); }

// Forgets the picked points without deleting them; a point made by NewPiecePoint has been handed
// to its piece by then.
void CTAlignSize::Reset() {
    m_FirstPick.Clear();
    m_pSecond = m_pFirst = nullptr;
    CTKSTool::Reset();
}

// Both flags are written in each case, as 0 for a null piece. A missing first point with a
// present, unused second one gives 1 and 0, and the result is true because one of them needs
// renewal.
bool CTAlignSize::CheckReferencePoints(CGPattern* piece, int* first, int* second) {
    *first = *second = 0;
    if (!piece) return false;
    CGDPPoint* a = nullptr;
    CGDPPoint* b = nullptr;
    piece->GetGrainlineRefPoints(&a, &b);
    int usedA = 0, usedB = 0;
    GetUsedRefPoints(piece, &usedA, &usedB);
    *first = !a || usedA;
    *second = !b || usedB;
    return *first || *second;
}

int CTAlignSize::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kAlignCursor);
    m_ptCursor = pt;
    flags &= ~8u;  // Ctrl never keeps points from being picked
    CGStyle* style = GetStyle();
    // Starts each search from a cleared pick state. Once a first point is held, the search is
    // narrowed to that point's piece, since an alignment works within one piece.
    auto setFilter = [&](int detail, int kinds) {
        m_PickState.Reset();
        m_PickState.m_nKindMask = PICK_AREA_PIECES;
        m_PickState.m_nDetailMask = detail;
        m_PickState.m_nPieceKinds = kinds;
        m_PickState.m_nSizeFilter = style ? style->GetBaseSizeIndex() : 0;
        if (m_nStep == 1 && m_pFirst) m_PickState.SetPieceFilter(m_pFirst->GetOwnerPattern());
    };
    setFilter(0xF000, 0x203);
    int result = CTKSTool::OnMouseMove(flags, pt);
    // A reference into the pick state, so after the second search below it shows the new result
    // without being fetched again.
    CPickInfo& pick = m_PickState.m_Pick;
    // Control points win over other items at the same place: the search for piece elements runs
    // only when the first one found no control point.
    if (pick.m_nKind != PICK_CTRL_POINT) {
        setFilter(0x400, 0x538);
        result = CTKSTool::OnMouseMove(flags, pt);
        // A row of holes along a line is taken only at its end holes.
        if (pick.m_nKind == PICK_PIECE_ELEMENT && OnLine(HoleRowOf(pick.m_pHost)) &&
            EndHoleAt(pick.m_pHost, pick.m_nSize, pick.m_pt) < 0) {
            // The pick itself has to be cleared, not just the result: OnLButtonDown ignores the
            // returned value and reads the pick.
            pick.Clear();
            result = 0;
        }
    }
    SetPrompt(kAlignPrompt);
    RedrawToolGraphics();
    return result;
}

// Finds the number of the notch record nearest the click in the base size and builds a point from
// the record of that number in each size. Each successful call adds a new point to the piece,
// which is why PointOfPick comes here for a first pick only.
CGDPPoint* CTAlignSize::NotchFollower(const CPickInfo& pick) {
    auto* notch = static_cast<CGNotchBase*>(pick.m_pHost);
    CGPattern* piece = pick.m_pPiece;
    CGStyle* style = GetStyle();
    if (!piece || !style) return nullptr;
    const int base = style->GetBaseSizeIndex();
    const int index = NearestIndex(NotchRecordPoints(notch, base), pick.m_pt);
    if (index < 0) return nullptr;
    // The point follows the notch record of that number in every size.
    const std::vector<CPoint> positions =
        IndexedPositions(style->GetSizeCount(), index, [notch](int s) { return NotchRecordPoints(notch, s); },
                         [notch](int s) { return notch->LocateOnCurve(s); });
    return NewPiecePoint(piece, positions);
}

// The two picks are resolved differently. The first must yield a point to hold; the second may
// also report the curve it lies on, which Align needs, so line stays null on a first pick.
CGDPPoint* CTAlignSize::PointOfPick(const CPickInfo& pick, bool first, CGPCurve** line) {
    *line = nullptr;
    if (pick.m_nKind == PICK_CTRL_POINT) {
        if (pick.m_Elem.m_pCtrlPoint && !first) *line = dynamic_cast<CGPCurve*>(pick.m_Elem.m_pCurve);
        return pick.m_Elem.GetDesignPoint();
    }
    if (pick.m_nKind != PICK_PIECE_ELEMENT || !pick.m_pHost) return nullptr;
    CGPPrimitive* host = pick.m_pHost;
    switch (host->GetKind()) {
    case PK_POINT_MARK: return static_cast<CGPointMark*>(host)->GetPoint();
    case PK_TEXT: return static_cast<CGPatternText*>(host)->GetAnchor();
    case PK_NOTCH:
        if (first) return NotchFollower(pick);
        *line = static_cast<CGNotchBase*>(host)->GetCurve();
        // Handing back the first point makes both pointers equal, and Align then takes its
        // one-point branch instead of aligning along a line.
        return m_pFirst;
    case PK_DRILL_HOLE:
    case PK_BUTTONHOLE: {
        CGHoleRow* row = HoleRowOf(host);
        if (!OnLine(row)) return dynamic_cast<CGDPPoint*>(row->GetAnchor());
        if (!first) return m_pFirst;
        CGDPPoint* start = nullptr;
        CGDPPoint* end = nullptr;
        row->GetRefs(&start, &end);
        const int which = EndHoleAt(host, pick.m_nSize, pick.m_pt);
        // A middle hole has no point of its own to align on, so it yields null and the press is
        // ignored.
        return which == 0 ? start : which == 1 ? end : nullptr;
    }
    default: return nullptr;
    }
}

int CTAlignSize::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    CGPCurve* line = nullptr;
    if (m_nStep == 0) {
        CGDPPoint* point = PointOfPick(pick, true, &line);
        if (!point) return 0;
        m_pFirst = point;
        m_nStep = 1;
        m_FirstPick = pick;
        // Notches and the end holes of a row align on their point at once.
        const int kind = pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost ? pick.m_pHost->GetKind() : 0;
        // The nested call goes one level deep at most: m_nStep is already 1, so it takes the
        // second-point branch below, where the same item answers with m_pFirst.
        if (kind == PK_NOTCH || (kind && OnLine(HoleRowOf(pick.m_pHost)))) return OnLButtonDown(flags, pt);
        Redraw();
        return 1;
    }
    CGDPPoint* second = PointOfPick(pick, false, &line);
    // Released over nothing: the second point is still to come.
    if (!second) return 0;
    Align(second, line);
    Finish();
    Redraw();
    return 1;
}

// Expects m_pFirst to be set. Reference points that are missing or in use are renewed before the
// sizes are aligned.
void CTAlignSize::Align(CGDPPoint* second, CGPCurve* line) {
    CGPattern* piece = m_pFirst->GetOwnerPattern();
    if (!piece) return;
    int renewFirst = 0, renewSecond = 0;
    if (CheckReferencePoints(piece, &renewFirst, &renewSecond)) RecreateGrainlineRefPoints(piece, renewFirst, renewSecond);
    // Decided before any point is replaced below, because a renewed m_pFirst would no longer
    // compare equal to second.
    const bool samePoint = second == m_pFirst;
    bool pushed = false;
    // A border holding the cut line of an exchange: its seam-line items go
    // first, as their own undo step.
    if (line && (line->GetKind() == PK_BORDER || line->GetKind() == PK_INNER_BORDER) && line->GetPairedCurve() &&
        line->GetPairedCurve()->GetPairFlag()) {
        SaveUndo();
        pushed = true;
        // The positions have to be saved first: removing the attached items can take either point
        // out of the piece. FindCtrlPoint then tells whether it survived, and if not, a new point
        // at the saved positions takes its place.
        const std::vector<CPoint> first = Positions(m_pFirst), other = Positions(second);
        piece->RemoveAttachedItems(line);
        if (!piece->FindCtrlPoint(m_pFirst)) m_pFirst = NewPiecePoint(piece, first);
        if (samePoint) second = m_pFirst;
        else if (!piece->FindCtrlPoint(second)) second = NewPiecePoint(piece, other);
    }
    if (samePoint) {
        const auto down = [](UINT vk) { return g_ToolHost && g_ToolHost->IsKeyDown(vk); };
        const bool x = down('X') || down(kVkF9);
        const bool y = down('Y') || down(kVkF10);
        // No key held means both axes. X alone passes the point and null, Y alone null and the
        // point; holding both keys passes the point twice, the same as holding none. Without a
        // tool host no key counts as held.
        const bool both = !x && !y;
        if (!pushed) SaveUndo();
        AlignSizes(piece, ALIGN_BY_POINT, x || both ? m_pFirst : nullptr, y || both ? m_pFirst : nullptr);
    } else {
        SaveUndo();
        AlignSizes(piece, ALIGN_BY_LINE, m_pFirst, second);
    }
    m_pSecond = second;
}

// The release acts as the second pick. A click without movement finds the same point again and
// aligns at it, while a drag ends on another point. Over nothing the tool stays in step 1 and
// waits for a further press or release.
int CTAlignSize::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const int result = m_nStep == 1 ? OnLButtonDown(flags, pt) : 0;
    Redraw();
    return result;
}

int CTAlignSize::OnRButtonDown(UINT flags, CPoint pt) {
    // While a first point is held, the right button does nothing but redraw, so a started
    // alignment cannot be mixed with a reset to the reference points.
    if (m_nStep != 0) {
        Redraw();
        return 0;
    }
    CGStyle* style = GetStyle();
    m_PickState.Reset();
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_FREE;
    m_PickState.m_nSizeFilter = style ? style->GetBaseSizeIndex() : 0;
    CTKSTool::OnMouseMove(flags, pt);
    CGPattern* piece = m_PickState.m_Pick.m_pPiece;
    if (!piece) {
        const int result = CTKSTool::OnRButtonDown(flags, pt);
        Redraw();
        return result;
    }
    SaveUndo();
    int renewFirst = 0, renewSecond = 0;
    if (CheckReferencePoints(piece, &renewFirst, &renewSecond)) RecreateGrainlineRefPoints(piece, renewFirst, renewSecond);
    AlignSizesOnRefPoints(piece);
    Finish();
    Redraw();
    return 1;
}

void CTAlignSize::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTAlignSize::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// The tool has a single intermediate step, so stepping back is the same as cancelling.
int CTAlignSize::UndoStep() {
    Cancel();
    return 1;
}

void CTAlignSize::Draw(CDC* dc) {
    CTKSTool::Draw(dc);
    CGStyle* style = GetStyle();
    if (m_nStep != 1 || !m_pFirst || !style) return;
    CGPattern* piece = m_pFirst->GetOwnerPattern();
    const int base = style->GetBaseSizeIndex();
    // The first point is read at the base index below, so it must have a position for that size.
    if (!piece || base >= m_pFirst->GetPosCount()) return;
    const CPickInfo& pick = m_PickState.m_Pick;
    // To the control point under the cursor, else to the cursor itself: a
    // pick of anything else holds no point to run to.
    CPoint to = piece->ScreenToPattern(m_ptCursor.x, m_ptCursor.y);
    if (pick.m_nKind == PICK_CTRL_POINT)
        if (CGDPPoint* under = pick.m_Elem.GetDesignPoint(); under && base < under->GetPosCount()) to = under->GetPos(base);
    // Both ends are in the piece's pattern coordinates, which is why the cursor was converted
    // above.
    CPointList band;
    band.AddTail(m_pFirst->GetPos(base));
    band.AddTail(to);
    DrawPointList(piece, dc, band, 2, ToolLineWidth(), g_MarkColor1);
    // The first pick keeps the look it had when picked: the control point's
    // or node's own mark, else the item itself.
    const CPickElemRef& first = m_FirstPick.m_Elem;
    const CViewTransform view = piece->GetPlacedView(style->GetViewScale());
    if (first.m_pCtrlPoint) first.m_pCtrlPoint->Draw(dc, base, piece->GetPlacement(), g_MarkColor1, view);
    else if (first.m_pNode) first.m_pNode->Draw(dc, base, piece->GetPlacement(), g_MarkColor1, view);
    else if (m_FirstPick.m_pHost) HighlightPrimitive(dc, m_FirstPick.m_pHost, base, false, g_MarkColor1);
}
