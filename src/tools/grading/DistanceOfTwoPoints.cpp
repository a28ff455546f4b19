/*
 * Measures distances between picked pairs of points in every size, adding one group of pairs and
 * subtracting a second. A left click turns the current pick into a point through MakePickPoint and
 * appends it to m_Added in step 1 or m_Subtracted in step 2; a right click moves on once the pairs
 * are whole. ComputeMeasurement turns both lists into m_Values, which the window is then told to
 * show. Points made for a pick belong to the tool through m_Temporary until RecordPairs hands them
 * to a piece or the style, so the pair lists must be emptied before those points are deleted.
 */
#include "tools/grading/DistanceOfTwoPoints.h"

#include "geometry/Distances.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/elements/GDPLine.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/grading/PieceItemPoints.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A static inside the function is built on first use, so SetMeasureWindowFactory can be called at
// any time, even during start-up. Until it is called the factory is empty, which Activate tests
// before making a window.
MeasureWindowFactory& WindowFactory() {
    static MeasureWindowFactory factory;
    return factory;
}

// Prompts of the steps.
constexpr UINT kPromptFirstPoint = 38019;
constexpr UINT kPromptEndFirstGroup = 38011;
constexpr UINT kPromptEndMeasurement = 38013;
constexpr int kCursorMeasure = 853;
constexpr int kCursorCompare = 748;
constexpr const char* kCompareLengthClass = "CTCompareLength";

// An empty list counts as whole. That lets a right click end the measurement with nothing
// subtracted.
bool WholePairs(const std::vector<CGDPPoint*>& points) { return points.size() % 2 == 0; }

// Picks whose point had to be made: such a measurement is not kept.
bool MakesPoint(int kind) {
    // The kind alone decides, so a piece element counts even where MakePickPoint returns a point
    // that already exists, as it does for a point mark.
    return kind == PICK_FREE || IsOnLinePick(kind) || kind == PICK_CROSSING || kind == PICK_PIECE_ELEMENT;
}

}  // namespace

void SetMeasureWindowFactory(MeasureWindowFactory factory) { WindowFactory() = std::move(factory); }

// Takes the first name in the list's order that the style has no record for: with ★ and ▲ in use
// it gives ☆. Once all of them are taken the result is an empty string.
std::string NextFreeLengthRecordName(const CGStyle& style) {
    // Names kept in the design file, the same in every language.
    static const char* const kNames[] = {"★", "☆", "▲", "△", "◆", "◇", "■", "□", "○", "●", "◎"};  // ui-literal-ok: record names
    for (const char* name : kNames) {
        int index = -1;
        if (!style.FindLengthRecord(name, &index)) return name;
    }
    return std::string();
}

CTDistanceOfTwoPoints::CTDistanceOfTwoPoints() { CTDistanceOfTwoPoints::Reset(); }

CTDistanceOfTwoPoints::~CTDistanceOfTwoPoints() {
    // The window was made with a reference to this tool, so it goes before the points and lists it
    // could ask for.
    m_pWindow.reset();
    DeleteTemporaryPoints();
}

// m_Values is left as it was, so the window goes on showing the last result. A caller that wants
// it cleared calls UpdateWindow afterwards, which computes zeros for MODE_NONE.
void CTDistanceOfTwoPoints::Reset() {
    CTKSTool::Reset();
    m_nMode = MODE_NONE;
    m_nSize = 0;
    m_bShiftHeld = 0;
    m_pPiece = nullptr;
    // The pairs first: a temporary point is only ever in them.
    m_Added.clear();
    m_Subtracted.clear();
    DeleteTemporaryPoints();
    m_bRecordAllowed = 1;
}

void CTDistanceOfTwoPoints::Activate() {
    CTKSTool::Activate();
    // The window is made once and kept until Deactivate. With no factory set the tool works
    // without one, which is why each use of m_pWindow tests it first.
    if (!m_pWindow && WindowFactory()) m_pWindow = WindowFactory()(*this);
    ComputeMeasurement(&m_Values);
    m_bRecordAllowed = 0;
    if (m_pWindow) m_pWindow->Refresh();
}

void CTDistanceOfTwoPoints::Deactivate() {
    m_pWindow.reset();
    m_Added.clear();
    m_Subtracted.clear();
    DeleteTemporaryPoints();
    CTKSTool::Deactivate();
}

void CTDistanceOfTwoPoints::DeleteTemporaryPoints() {
    // The list holds only points no owner lists (a recording takes its points
    // out), so no owner is asked: after an undo it may be gone with its style.
    for (CGDPPoint* point : m_Temporary) delete point;
    m_Temporary.clear();
}

int CTDistanceOfTwoPoints::OnShiftDown() {
    // The compare-length tool takes over, idle.
    if (!m_bShiftHeld) {
        // The reset comes before the handover, so no half-made measurement or temporary point
        // stays behind in this tool. Key repeats while Shift is held do not hand over again.
        if (CTKSTool* compare = FindSubTool(kCompareLengthClass)) {
            Reset();
            if (g_ToolHost) g_ToolHost->HandOverTo(compare, kCursorCompare);
        }
    }
    // Set after the block because Reset clears the flag.
    m_bShiftHeld = 1;
    return 1;
}

int CTDistanceOfTwoPoints::OnShiftUp() {
    m_bShiftHeld = 0;
    return 1;
}

// The first pick may fall in either area and settles mode and size; later picks stay in that area
// and, for pieces, in that size. Another piece is still allowed, and PairInSize converts between
// the two. The state is reset first so that a field a branch does not set, such as the size filter
// for drafting, keeps no value from an earlier step.
void CTDistanceOfTwoPoints::SetPickFilter() {
    CPickState& state = m_PickState;
    state.Reset();
    if (m_nStep == 0) {
        state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        state.m_nSizeFilter = -1;
        state.m_nDetailMask = 0xF447;
        state.m_nPieceKinds = 0x72B;
    } else if (m_nMode == MODE_DRAFTING) {
        state.m_nKindMask = PICK_AREA_DRAFTING;
        state.m_nDetailMask = 0x47;
    } else {
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nSizeFilter = m_nSize;
        state.m_nDetailMask = 0xF447;
        state.m_nPieceKinds = 0x62B;
    }
}

int CTDistanceOfTwoPoints::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorMeasure);
    // The user closed the window: the measurement is given up.
    if (m_pWindow && m_pWindow->IsHidden() && m_nStep != 0) Reset();
    SetPickFilter();
    const int result = CTKSTool::OnMouseMove(flags, pt);
    // The prompt to go on appears only when a right click would be accepted, that is with whole
    // pairs. In step 2 it shows at once, as an empty group is whole.
    if (m_nStep == 0) SetPrompt(kPromptFirstPoint);
    else if (m_nStep == 1) SetPrompt(WholePairs(m_Added) ? kPromptEndFirstGroup : kIdlePromptId);
    else SetPrompt(WholePairs(m_Subtracted) ? kPromptEndMeasurement : kIdlePromptId);
    RedrawToolGraphics();
    return result;
}

// Makes a point from one position a size, the index in the list being the size. The owner is
// passed to the point but does not list it yet; m_Temporary holds it until it is recorded or
// deleted.
CGDPPoint* CTDistanceOfTwoPoints::NewTemporaryPoint(CGPattern* piece, const std::vector<CPoint>& positions) {
    CGStyle* style = GetStyle();
    CGDPPoint* point = piece ? new CGDPPoint(piece, g_LineColor, 1) : new CGDPPoint(style, g_LineColor, 1);
    for (std::size_t s = 0; s < positions.size(); ++s) point->SetPos(static_cast<int>(s), positions[s].x, positions[s].y);
    point->MarkChanged(-1);
    m_Temporary.push_back(point);
    return point;
}

// Gives the number of the notch record or hole a click would take, or -1 when the pick has no such
// parts. MakeItemPoint and Draw both use it, so the highlighted part is the one that gets
// measured.
int CTDistanceOfTwoPoints::PickedItemIndex(const CPickInfo& pick) {
    CGPPrimitive* item = pick.m_nKind == PICK_PIECE_ELEMENT ? pick.m_pHost : nullptr;
    if (!item) return -1;
    if (item->GetKind() == PK_NOTCH) {
        // The last record whose bounds hold the cursor; the nearest when none does.
        auto* notch = static_cast<CGNotchBase*>(item);
        CGNotchGeometryList records;
        notch->GetGeometry(pick.m_nSize, &records);
        int index = -1, i = 0;
        for (POSITION pos = records.GetHeadPosition(); pos; ++i)
            if (records.GetNext(pos).GetExtent().PtInRect(pick.m_pt)) index = i;
        return index >= 0 ? index : NearestIndex(NotchRecordPoints(notch, pick.m_nSize), pick.m_pt);
    }
    if (item->GetKind() != PK_DRILL_HOLE && item->GetKind() != PK_BUTTONHOLE) return -1;
    // Only a row along a line has holes to choose from.
    CGDPPrimitive* anchor = static_cast<CGHoleRow*>(item)->GetAnchor();
    if (!anchor || anchor->GetKind() != 2) return -1;
    return NearestIndex(HoleRowPositions(item, pick.m_nSize), pick.m_pt);
}

CGDPPoint* CTDistanceOfTwoPoints::MakeItemPoint(const CPickInfo& pick) {
    CGStyle* style = GetStyle();
    CGPPrimitive* item = pick.m_pHost;
    const int sizes = style->GetSizeCount();
    if (item->GetKind() == PK_NOTCH) {
        // The record under the cursor (the last whose bounds hold it; the
        // nearest when none does), followed in every size that has it.
        auto* notch = static_cast<CGNotchBase*>(item);
        const CPointList firsts = NotchRecordPoints(notch, pick.m_nSize);
        const int index = PickedItemIndex(pick);
        POSITION at = index >= 0 ? firsts.FindIndex(index) : nullptr;
        if (!at) return nullptr;
        const CPoint here = firsts.GetAt(at);
        // The number, not the place, carries over between sizes: record 2 in the picked size is
        // looked up as record 2 in the others.
        return NewTemporaryPoint(pick.m_pPiece, IndexedPositions(sizes, index, [notch](int s) { return NotchRecordPoints(notch, s); },
                                                                 [here](int) { return here; }));
    }
    auto* row = static_cast<CGHoleRow*>(item);
    CGDPPrimitive* anchor = row->GetAnchor();
    // An item that is not a row along a line is measured at its anchor point itself, so no
    // temporary point is made. An anchor that is not a point gives null, and the click is refused.
    if (!anchor || anchor->GetKind() != 2) return dynamic_cast<CGDPPoint*>(anchor);
    // The hole nearest the cursor: graded along the line from the pick's
    // size, then on the hole of that number in every size that has one.
    const CPointList holes = HoleRowPositions(row, pick.m_nSize);
    const int index = PickedItemIndex(pick);
    if (index < 0) return nullptr;
    const CPoint here = holes.GetAt(holes.FindIndex(index));
    CGDPPoint* point = NewTemporaryPoint(pick.m_pPiece, std::vector<CPoint>(static_cast<std::size_t>(sizes), here));
    // Grading has to come before IndexedPositions, because the second lambda there reads the
    // graded places back from this same point.
    static_cast<CGDPLine*>(anchor)->GradePointAlong(pick.m_nSize, point);
    const std::vector<CPoint> positions =
        IndexedPositions(sizes, index, [row](int s) { return HoleRowPositions(row, s); }, [point](int s) { return point->GetPos(s); });
    for (std::size_t s = 0; s < positions.size(); ++s) point->SetPos(static_cast<int>(s), positions[s].x, positions[s].y);
    return point;
}

// Returns an existing point where the pick lands on one and otherwise a new temporary point. Null
// means the pick cannot be measured, and OnLButtonDown then changes neither step nor lists. The
// style is checked here because MakeItemPoint uses it without a test.
CGDPPoint* CTDistanceOfTwoPoints::MakePickPoint(const CPickInfo& pick) {
    CGStyle* style = GetStyle();
    if (!style) return nullptr;
    switch (pick.m_nKind) {
    case PICK_POINT: return pick.m_pPoint;
    case PICK_CTRL_POINT: return pick.m_Elem.GetDesignPoint();
    case PICK_FREE:
    case PICK_ON_LINE:
    case PICK_ON_LINE_RATIO:
    case PICK_CROSSING: break;
    case PICK_PIECE_ELEMENT: {
        const int kind = pick.m_pHost ? pick.m_pHost->GetKind() : 0;
        if (kind == PK_POINT_MARK) return static_cast<CGPointMark*>(pick.m_pHost)->GetPoint();
        if (kind == PK_NOTCH || kind == PK_DRILL_HOLE || kind == PK_BUTTONHOLE) return MakeItemPoint(pick);
        // Of the remaining elements only curves are accepted; they go on to get a point where the
        // cursor is.
        if (!(kind & PK_MASK_NODE_CURVES)) return nullptr;
        break;
    }
    default: return nullptr;
    }
    // On a drafting line (the first of a crossing) a node within 0.1 mm is
    // the point itself; a new point keeps its place along the line in the
    // other sizes.
    if (CGDPLine* line = pick.m_pPiece || pick.m_nKind == PICK_FREE ? nullptr : pick.m_Line1.m_pLine) {
        // The tolerance is in model units: at 100 units per mm, 0.1 mm is 10 units. Using the
        // node's own point keeps the measurement tied to the drafting and adds no temporary point.
        CGDCtrlPoint* node = nullptr;
        double distance = 0;
        if (line->FindNearestNode(pick.m_pt.x, pick.m_pt.y, style->GetUnitsPerMM() * 0.1, pick.m_nSize, &node, &distance) &&
            node && node->m_pPoint)
            return node->m_pPoint;
        CGDPPoint* point =
            NewTemporaryPoint(nullptr, std::vector<CPoint>(static_cast<std::size_t>(style->GetSizeCount()), pick.m_pt));
        // The point starts at the picked place in every size; this call then works out the others
        // from the pick's size.
        line->GradePointAlong(pick.m_nSize, point);
        return point;
    }
    // A piece element takes the picked place in every size, as does any pick for which
    // GetPickSizePositions returns nothing. The list therefore has an entry for each size.
    std::vector<CPoint> positions;
    if (pick.m_nKind != PICK_PIECE_ELEMENT) positions = GetPickSizePositions(pick);
    if (positions.empty()) positions.assign(static_cast<std::size_t>(style->GetSizeCount()), pick.m_pt);
    return NewTemporaryPoint(pick.m_pPiece, positions);
}

int CTDistanceOfTwoPoints::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pWindow && m_pWindow->IsHidden()) {
        m_pWindow->ShowWindow();
        Reset();
        UpdateWindow();
    }
    // Runs the move handling first, so the pick is made at the click's own place with the filter
    // of the current step.
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    const int kind = pick.m_nKind;
    if (m_nStep == 0) {
        const bool usable = kind == PICK_FREE || kind == PICK_POINT || IsOnLinePick(kind) || kind == PICK_CROSSING ||
                            kind == PICK_PIECE_ELEMENT || kind == PICK_CTRL_POINT;
        if (!usable) return 0;
    }
    CGDPPoint* point = MakePickPoint(pick);
    if (!point) {
        RedrawToolGraphics();
        return 0;
    }
    if (MakesPoint(kind)) m_bRecordAllowed = 0;
    // The first point fixes size, piece and mode for the whole measurement. They stay until Reset,
    // and the pick filter, the values and the drawing depend on them.
    if (m_nStep == 0) {
        m_nSize = pick.m_nSize;
        m_pPiece = pick.m_pPiece;
        m_nMode = m_pPiece ? MODE_PIECES : MODE_DRAFTING;
        m_Added.push_back(point);
        m_nStep = 1;
    } else if (m_nStep == 1) {
        m_Added.push_back(point);
    } else {
        m_Subtracted.push_back(point);
    }
    RedrawToolGraphics();
    return 1;
}

int CTDistanceOfTwoPoints::OnLButtonUp(UINT, CPoint) {
    // The values change only when every pair is complete: after a third point the window still
    // shows the first pair, and the fourth brings in the second.
    const bool whole = m_nStep == 0 ? WholePairs(m_Added) : WholePairs(m_Added) && WholePairs(m_Subtracted);
    if (whole) UpdateWindow();
    return 1;
}

// Moves from the added group to the subtracted one, then ends the measurement. With an odd number
// of points the click is refused and the step stays, so a half pair is never left behind.
int CTDistanceOfTwoPoints::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 0) return CTKSTool::OnRButtonDown(flags, pt);
    if (m_nStep == 1) {
        if (!WholePairs(m_Added)) return 0;
        m_nStep = 2;
        return 1;
    }
    if (!WholePairs(m_Subtracted)) return 0;
    // The measurement ends; the window keeps showing it.
    Reset();
    return 1;
}

// Unlike the right click that ends a measurement, this also recomputes after the reset, so the
// window goes back to zeros.
void CTDistanceOfTwoPoints::Cancel() {
    Reset();
    UpdateWindow();
    Redraw();
}

// Gives up the whole measurement, not just the last point.
int CTDistanceOfTwoPoints::UndoStep() {
    if (m_nStep == 1 || m_nStep == 2) {
        Reset();
        UpdateWindow();
    }
    Redraw();
    return 1;
}

void CTDistanceOfTwoPoints::UpdateWindow() {
    ComputeMeasurement(&m_Values);
    if (m_pWindow) m_pWindow->Refresh();
}

// Measures in the frame of the first point's piece, or in the drafting area when it has none. With
// no piece, (0, 0) to (30, -40) gives 50, 30 and 40: the parts lose their sign. False means that
// one of the points has no position in this size.
bool CTDistanceOfTwoPoints::PairInSize(CGDPPoint* a, CGDPPoint* b, int size, int* d, int* dx, int* dy) {
    if (size >= a->GetPosCount() || size >= b->GetPosCount()) return false;
    CPoint p1 = a->GetPos(size), p2 = b->GetPos(size);
    CGPattern* first = a->GetOwnerPattern();
    CGPattern* second = b->GetOwnerPattern();
    if (first != second) {
        // Through the work area, where both pieces lie.
        const CPoint work = second ? second->GetPlacement().Apply(p2) : p2;
        p2 = first ? first->GetPlacement().Invert(work) : work;
        // Computing the values thus also bars recording, whenever a pair joins two pieces or a
        // piece and the drafting area.
        m_bRecordAllowed = 0;
    }
    *d = PointDistance(p1, p2);
    // Only the horizontal and vertical parts need the piece's rotation; the distance is taken
    // before it.
    const CPoint turned = first ? first->RotatePoint(p2.x - p1.x, p2.y - p1.y) : CPoint(p2.x - p1.x, p2.y - p1.y);
    *dx = std::abs(turned.x);
    *dy = std::abs(turned.y);
    return true;
}

void CTDistanceOfTwoPoints::ComputeMeasurement(CMeasureValues* values) {
    CGStyle* style = GetStyle();
    const int sizes = style ? style->GetSizeCount() : 0;
    // Everything starts as zeros, one for each size, so a pair that PairInSize refuses adds
    // nothing to the totals and shows 0 in its own list.
    const auto zeros = std::vector<int>(static_cast<std::size_t>(sizes), 0);
    values->m_Distance = values->m_Horizontal = values->m_Vertical = zeros;
    values->m_Added.assign(m_Added.size() / 2, zeros);
    values->m_Subtracted.assign(m_Subtracted.size() / 2, zeros);
    if (m_nMode == MODE_NONE || !style) return;
    const int base = style->GetBaseSizeIndex();
    auto measure = [&](const std::vector<CGDPPoint*>& points, std::vector<std::vector<int>>& lists, int sign) {
        // Halving the count drops an unpaired last point. With added pairs of 50 and 30 and a
        // subtracted pair of 20, the total distance is 60, while the list of the subtracted pair
        // still holds 20, without a sign.
        for (std::size_t pair = 0; pair < points.size() / 2; ++pair) {
            CGDPPoint* a = points[2 * pair];
            CGDPPoint* b = points[2 * pair + 1];
            for (int s = 0; s < sizes; ++s) {
                // The drafting area is measured in the base size only.
                const int from = m_nMode == MODE_DRAFTING ? base : s;
                int d = 0, dx = 0, dy = 0;
                if (!PairInSize(a, b, from, &d, &dx, &dy)) continue;
                const auto i = static_cast<std::size_t>(s);
                lists[pair][i] = d;
                values->m_Distance[i] += sign * d;
                values->m_Horizontal[i] += sign * dx;
                values->m_Vertical[i] += sign * dy;
            }
        }
    };
    measure(m_Added, values->m_Added, 1);
    measure(m_Subtracted, values->m_Subtracted, -1);
}

// Hands the temporary points of whole pairs to their owners and adds one item a pair. The sign is
// 1 for added and 0 for subtracted pairs, not the 1 and -1 used in ComputeMeasurement.
void CTDistanceOfTwoPoints::RecordPairs(const std::vector<CGDPPoint*>& points, int sign, CGLengthRecord* record,
                                        CGLengthItemList* items) {
    CGStyle* style = GetStyle();
    for (std::size_t pair = 0; pair < points.size() / 2; ++pair) {
        CGDPPoint* ends[2] = {points[2 * pair], points[2 * pair + 1]};
        for (CGDPPoint* point : ends) {
            auto temporary = std::find(m_Temporary.begin(), m_Temporary.end(), point);
            if (temporary == m_Temporary.end()) continue;
            // Taken out of the list before an owner gets it; otherwise the Reset at the end of
            // RecordMeasurement would delete a point the record uses.
            m_Temporary.erase(temporary);
            if (CGPattern* piece = point->GetOwnerPattern()) {
                piece->AddCtrlPoint(point);
                // A point of a piece shows as a point mark.
                auto* mark = new CGPointMark(piece);
                mark->SetPoint(point);
                piece->AddPrimitive(mark);
                piece->AddToSize(-1, mark);
            } else {
                style->AddCtrlPoint(point);
            }
        }
        items->AddTail(new CGLengthItem(record, sign, ends[0], ends[1]));
    }
}

void CTDistanceOfTwoPoints::RecordMeasurement() {
    CGStyle* style = GetStyle();
    if (!style) return;
    // One entry before the record and its points: Undo takes them all back.
    SaveUndo();
    auto* record = new CGLengthRecord(style);
    record->SetName(NextFreeLengthRecordName(*style));
    CGLengthItemList items;
    if (m_nMode != MODE_NONE) {
        RecordPairs(m_Added, 1, record, &items);
        RecordPairs(m_Subtracted, 0, record, &items);
    }
    record->SetItems(items);
    style->AddLengthRecord(record);
    // Comes last, as it empties the pair lists that RecordPairs reads. An unpaired point that was
    // not recorded is deleted here.
    Reset();
    Redraw();
}

void CTDistanceOfTwoPoints::Draw(CDC* dc) {
    // A row of holes along a line shows the hole under the cursor, a notch
    // the record under it: the point a click takes, not the whole item.
    const CPickInfo& picked = m_PickState.m_Pick;
    const int item = PickedItemIndex(picked);
    if (item >= 0) {
        DrawWithoutPick(dc);
        if (!HighlightItemAt(dc, GetStyle(), picked.m_pHost, picked.m_nSize, item, g_MarkColor1, g_ViewBackColor))
            HighlightPrimitive(dc, picked.m_pHost, picked.m_nSize, true);
    } else {
        CTKSTool::Draw(dc);
    }
    CGStyle* style = GetStyle();
    if (!style || m_nMode == MODE_NONE) return;
    // The same size that was measured: drafting uses the base size, pieces the size of the first
    // pick.
    const int size = m_nMode == MODE_DRAFTING ? style->GetBaseSizeIndex() : m_nSize;
    // A point of one frame (a piece, or the drafting area for none) as the
    // other shows it, through the work area.
    auto carried = [](CGPattern* from, CGPattern* to, CPoint p) {
        if (from == to) return p;
        const CPoint work = from ? from->GetPlacement().Apply(p) : p;
        return to ? to->GetPlacement().Invert(work) : work;
    };
    // Both ends must be in the frame of the given piece, so callers pass the second one through
    // carried first.
    auto segment = [&](CGPattern* piece, CPoint a, CPoint b, COLORREF colour) {
        CPointList points;
        points.AddTail(a);
        points.AddTail(b);
        DrawPointList(piece, dc, points, 0, ToolLineWidth(), colour);
    };
    const CPickInfo& pick = m_PickState.m_Pick;
    auto drawGroup = [&](const std::vector<CGDPPoint*>& points, COLORREF colour, bool pendingFollows) {
        std::size_t pair = 0;
        // The index outlives the loop: with three points it stops at 2, the point still waiting
        // for its partner, and with four it equals the count, so nothing is pending.
        for (; pair + 1 < points.size(); pair += 2) {
            CGDPPoint* a = points[pair];
            CGDPPoint* b = points[pair + 1];
            if (size >= a->GetPosCount() || size >= b->GetPosCount()) continue;
            CGPattern* piece = a->GetOwnerPattern();
            segment(piece, a->GetPos(size), carried(b->GetOwnerPattern(), piece, b->GetPos(size)), colour);
        }
        // The first point of a pair still to be completed follows the cursor.
        if (!pendingFollows || pair >= points.size() || pick.m_nKind == PICK_NONE) return;
        CGDPPoint* a = points[pair];
        if (size >= a->GetPosCount()) return;
        CGPattern* piece = a->GetOwnerPattern();
        segment(piece, a->GetPos(size), carried(pick.m_pPiece, piece, pick.m_pt), colour);
    };
    // Only the group being picked draws a line to the cursor, so in step 2 the added pairs stay
    // fixed.
    drawGroup(m_Added, g_MarkColor2, m_nStep == 1);
    drawGroup(m_Subtracted, g_MarkColor3, m_nStep == 2);
}
