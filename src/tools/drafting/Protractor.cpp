// The protractor: picks, the angle rules and the per-size table.
#include "tools/drafting/Protractor.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {
// π as the angle rules take it.
constexpr double kPi = 3.14159265359;
// These are multiples of the rounded kPi above, not of a more exact π, so the quadrant tests and
// reflections agree with each other: 2 * 3.14159265359 is 6.28318530718.
constexpr double kTwoPi = 6.28318530718;
constexpr double kHalfPi = 1.570796326795;
constexpr double kThreeHalfPi = 4.7123889803850005;
constexpr double kToDegrees = 180.0 / kPi;

// Detail masks of the steps.
constexpr int kDetailFirst = 0xF807;
constexpr int kDetailDraftLine = 5;
constexpr int kDetailDraftPoint = 3;
constexpr int kDetailPieceLine = 0x805;
constexpr int kDetailPiecePoint = 0xF003;

// The angle from the direction v→p to v→q, turning as the model's angles do, in [0, 2π).
double Ccw(CPoint v, CPoint p, CPoint q) {
    return LineAngleDiff(v, p, v, q);
}

// A list of two equal points counts as open; a closed line needs at least three entries, the last
// repeating the first.
bool IsClosed(const CPointList& l) {
    return l.GetCount() > 2 && l.GetHead() == l.GetTail();
}

// The vertex reached after walking whole segments at least |d| from x (d > 0 forward).
CPoint Walk(const CPointList& l, CPoint x, double d) {
    // Starting from x means that a walk that sets nothing returns x itself, which
    // AngleOfSeparateLines reads as a line without a direction.
    CPoint out = x;
    if (IsClosed(l)) VertexAtDistanceOnClosed(l, x.x, x.y, d, out);
    else VertexAtDistanceOnOpen(l, x.x, x.y, d, out);
    return out;
}

double Exact(CPoint a, CPoint b) {
    // The coordinates are widened to double before the subtraction, so the difference can't
    // overflow an integer and the distance isn't rounded to one.
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

// The crossing nearest to p: the smallest exact distance, the first of equals.
CPoint NearestOf(CPoint p, const CPointList& points) {
    // The list must not be empty, because its head is read at once; the caller checks that first.
    CPoint best = points.GetHead();
    double bestD = -1.0;
    for (POSITION pos = points.GetHeadPosition(); pos;) {
        const CPoint q = points.GetNext(pos);
        const double d = Exact(p, q);
        if (bestD < 0.0 || d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

int UnitsPerMM() {
    return GetCurrentUnitsPerMM();
}
}  // namespace

CTProtractor::CTProtractor() {
    CTProtractor::Reset();
}

// Puts the tool back to its start. m_last is not written here, which lets ShowMeasure store its
// results and then reset without losing them.
void CTProtractor::Reset() {
    CTKSTool::Reset();
    m_lineA.RemoveAll();
    m_lineB.RemoveAll();
    m_arcPoints.RemoveAll();
    m_elemA = m_elemB = nullptr;
    m_ctrlPointsA.clear();
    m_ctrlPointsB.clear();
    m_segTypeA = m_segTypeB = 0;
    m_points[0] = m_points[1] = m_points[2] = nullptr;
    // 0 means nothing is picked yet, 1 that drafting elements are measured, 2 that a piece is. The
    // first pick decides it, and later picks, the coordinate frame and the per-size table follow
    // from it.
    m_area = 0;
    // Lines are assumed until the first pick turns out to be a point.
    m_lineMode = 1;
    m_ccwSide = 1;
    // m_ccwSide has no weight until the cursor has left the line between the first two points;
    // this flag records that it has.
    m_sideChosen = 0;
    // Three points are measured unless Shift is held at the first one. m_points[0] is the vertex,
    // and the other two give the directions of the legs.
    m_threePoints = 1;
    // Typed digits and Enter mean nothing here.
    m_bTypedInput = 0;
}

void CTProtractor::Cancel() {
    Reset();
    RedrawToolGraphics();
}

// The piece being measured, or null for drafting elements and before the first pick. The drawing
// code passes that null on as the sign that coordinates are not in a piece's frame.
CGPattern* CTProtractor::Piece() const {
    if (m_area != 2) return nullptr;
    if (m_elemA) return m_elemA->GetPattern();
    if (m_points[0]) return m_points[0]->GetOwnerPattern();
    return nullptr;
}

CPoint CTProtractor::PointPos(int index, int size) const {
    const CGDPPoint* p = m_points[index];
    if (!p) return CPoint(0, 0);
    // A size the point has no position for falls back to position 0: a point with one position
    // gives that same position for size 3.
    if (size < 0 || size >= p->GetPosCount()) size = 0;
    return p->GetPos(size);
}

// ---------------------------------------------------------------- picks

int CTProtractor::OnMouseMove(UINT flags, CPoint pt) {
    // The masks for the current step are set before the base handler is called, and the button
    // handlers call this method first, so a press or release is judged by the filters of the step
    // it happens in.
    SetCursorId(kCursorProtractor);
    SetPrompt(kIdlePromptId);
    CPickState& state = m_PickState;
    CGStyle* style = GetStyle();
    switch (m_nStep) {
    case 0:
        state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        state.m_nDetailMask = kDetailFirst;
        SetPrompt(IDS_PROTRACTOR_PROMPT);
        break;
    case 1:
        // The second pick must match the first: a line after a line, a point after a point.
        if (m_area == 1) {
            state.m_nKindMask = PICK_AREA_DRAFTING;
            state.m_nDetailMask = m_lineMode ? kDetailDraftLine : kDetailDraftPoint;
        } else if (m_lineMode) {
            state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
            state.m_nDetailMask = kDetailPieceLine;
            // Both lines must belong to one piece, because the angle is worked out from
            // coordinates in that piece's frame.
            state.m_pPieceFilter = Piece();
        } else {
            state.m_nKindMask = PICK_AREA_PIECES;
            state.m_nDetailMask = kDetailPiecePoint;
            state.m_pPieceFilter = Piece();
        }
        break;
    default:
        // Nothing is left to pick here, so the pick yields a bare position, which a right click
        // then uses as the reference for the angle.
        if (m_lineMode || !m_threePoints) {
            state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
            state.m_nDetailMask = PD_FREE;
        } else {
            state.m_nKindMask = m_area == 1 ? PICK_AREA_DRAFTING : PICK_AREA_PIECES;
            state.m_nDetailMask = m_area == 1 ? kDetailDraftPoint : kDetailPiecePoint;
        }
        break;
    }
    const bool measuringThree = !m_lineMode && m_threePoints && m_nStep == 2 && m_points[0] && m_points[1];
    const int base = style ? style->GetBaseSizeIndex() : 0;
    if (measuringThree && !m_sideChosen && style) {
        // The side is fixed once the cursor is about 5 pixels off the line P1→P2.
        const CPoint p1 = PointPos(0, base), p2 = PointPos(1, base);
        const double d = Exact(p1, p2);
        if (d > 0.0) {
            // Five pixels in model units divided by the leg length give the angle they subtend in
            // radians, near enough for small angles. With a view scale of 2 and a leg of 100, t is
            // 0.1, so turns between 0.1 and about 6.18 fix the side.
            const double t = style->GetViewScale() * 5.0 / d;
            const double turn = Ccw(p1, p2, state.m_Pick.m_pt);
            if (t < turn && turn < kTwoPi - t) {
                // A turn below half a circle is read as it stands, a larger one as its complement
                // to 360. The choice is not taken again while m_sideChosen is set, so the reading
                // can grow past 180 instead of flipping over.
                m_ccwSide = turn - kPi > 0.0 ? 0 : 1;
                m_sideChosen = 1;
            }
        }
    }
    const int result = CTKSTool::OnMouseMove(flags, pt);
    if (measuringThree && m_sideChosen && style) {
        ClearCursorTexts();
        const CPoint p1 = PointPos(0, base), p2 = PointPos(1, base);
        double u = Ccw(p1, p2, state.m_Pick.m_pt) * kToDegrees;
        // With the other side chosen, a turn of 300 degrees is shown as 60. PointAngles applies
        // the same rule, so the dialog agrees with the text at the cursor.
        if (!m_ccwSide) u = 360.0 - u;
        char text[64];
        std::snprintf(text, sizeof text, "A=%.2f", u);
        const CPoint at = style->ScreenToModel(pt);
        AddCursorText(at.x, at.y, CCursorText(CPoint(), text));
    }
    RedrawToolGraphics();
    return result;
}

// Remembers a picked piece line by its element and control points rather than as a polyline, so
// that PieceLinePolyline can rebuild it in another size. The slot's old control points are cleared
// first; for an assistant curve the list stays empty. m_nPickSize is shared by both slots and
// holds the size of the later pick.
void CTProtractor::SetPieceLine(int which, const CPickInfo& pick) {
    CGPPrimitive* element = pick.m_Line1.m_pCurve ? pick.m_Line1.m_pCurve : pick.m_pHost;
    (which == 0 ? m_elemA : m_elemB) = element;
    auto& points = which == 0 ? m_ctrlPointsA : m_ctrlPointsB;
    int& type = which == 0 ? m_segTypeA : m_segTypeB;
    points.clear();
    type = 0;
    if (element && (element->GetKind() == PK_BORDER || element->GetKind() == PK_INNER_BORDER)) {
        points = pick.m_Line1.m_CtrlPoints;
        type = pick.m_Line1.m_nSegmentKind;
    }
    m_nPickSize = pick.m_nSize;
}

// Builds a held line in the given size. An assistant curve, or a curve without stored control
// points, gives its whole polyline; otherwise the stored segment is built. It returns false for an
// empty slot or fewer than two points, so callers may rely on a head and a different tail entry.
bool CTProtractor::PieceLinePolyline(int which, int size, CPointList* out) const {
    out->RemoveAll();
    CGPPrimitive* element = which == 0 ? m_elemA : m_elemB;
    if (!element) return false;
    if (auto* assist = dynamic_cast<CGAssistantCurve*>(element)) {
        assist->GetPolyline(size, out);
    } else if (auto* curve = dynamic_cast<CGPCurve*>(element)) {
        const auto& points = which == 0 ? m_ctrlPointsA : m_ctrlPointsB;
        if (points.empty()) {
            curve->GetPolyline(size, out);
        } else {
            CCtrlPointList segment;
            for (CGPCtrlPoint* p : points) segment.AddTail(p);
            curve->BuildSegmentPolyline(which == 0 ? m_segTypeA : m_segTypeB, size, segment, out);
        }
    }
    return out->GetCount() >= 2;
}

// Advances the measurement by one pick. Step 0 takes the first line or point, step 1 the second,
// step 2 the third point. Point measurements open the dialog from here as soon as they are
// complete, while lines wait for a right click, which also supplies the reference position.
int CTProtractor::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    const int kind = pick.m_nKind;
    const bool onLine = IsOnLinePick(kind);
    const bool isPoint = kind == PICK_POINT || kind == PICK_CTRL_POINT;
    CGDPPoint* point = kind == PICK_POINT ? pick.m_pPoint : kind == PICK_CTRL_POINT ? pick.m_Elem.GetDesignPoint() : nullptr;
    int result = 1;
    // A press on nothing starts a selection box; what it caught is collected when the button is
    // released.
    auto startBox = [&] {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    };
    switch (m_nStep) {
    case 0:
        if (kind == PICK_FREE) {
            startBox();
        } else if (onLine && pick.m_pPiece) {
            m_area = 2;
            SetPieceLine(0, pick);
            m_nStep = 1;
        } else if (onLine) {
            m_area = 1;
            // A drafting line is kept as a copied polyline, since its angle is worked out once and
            // not for each size.
            m_lineA.AddTail(pick.m_Line1.m_Polyline);
            m_nStep = 1;
        } else if (isPoint && point) {
            if (flags & MK_SHIFT) m_threePoints = 0;
            // A control point counts as part of a piece even if the pick names no piece.
            m_area = pick.m_pPiece || kind == PICK_CTRL_POINT ? 2 : 1;
            m_points[0] = point;
            m_lineMode = 0;
            m_nStep = 1;
        } else {
            result = 0;
        }
        break;
    case 1:
        if (kind == PICK_FREE) {
            startBox();
        } else if (onLine && m_lineMode && m_area == 1 && !pick.m_pPiece) {
            if (m_lineB.IsEmpty()) {
                m_lineB.AddTail(pick.m_Line1.m_Polyline);
                m_nStep = 2;
            } else {
                Reset();
            }
        } else if (onLine && m_lineMode && m_area == 2 && pick.m_pPiece) {
            if (!m_elemB) {
                SetPieceLine(1, pick);
                m_nStep = 2;
            } else {
                Reset();
            }
        } else if (isPoint && point && !m_lineMode) {
            m_points[1] = point;
            m_nStep = 2;
            // Two points are enough after Shift, so the measurement is shown now; ShowMeasure also
            // resets the tool.
            if (!m_threePoints) ShowMeasure(0);
        } else {
            result = 0;
        }
        break;
    case 2:
        // A press on nothing keeps what is held; a press on anything but a wanted third point
        // starts over.
        if (kind == PICK_FREE) break;
        if (isPoint && point && !m_lineMode && m_threePoints) {
            m_points[2] = point;
            m_nStep = 3;
            ShowMeasure(1);
        } else {
            Reset();
        }
        break;
    default: break;
    }
    RedrawToolGraphics();
    return result;
}

int CTProtractor::OnLButtonUp(UINT flags, CPoint pt) {
    // The pick and the box describe the release, not the last move.
    OnMouseMove(flags, pt);
    if (m_bBoxPick && m_nStep <= 1) {
        m_bBoxPick = 0;
        // With the first point held a box holds lines, never the second
        // point: it takes nothing, or the measurement would lack a point.
        const int count = m_nStep == 1 && !m_lineMode ? 0 : CollectBoxPicks();
        if (m_nStep == 0) {
            // With a box as the first pick the area isn't known yet, so it is read off the slots
            // that were filled. One line moves on to step 1, two lines fill both slots and go to
            // step 2, more than two start over, and an empty box changes nothing.
            m_area = !m_lineA.IsEmpty() ? 1 : m_elemA ? 2 : 0;
            if (count == 1) m_nStep = 1;
            else if (count == 2) m_nStep = 2;
            else if (count != 0) Reset();
        } else {
            // The first line is already held, so one more completes the pair, while two or more
            // are too many.
            if (count == 1) m_nStep = 2;
            else if (count != 0) Reset();
        }
        RedrawToolGraphics();
        return 1;
    }
    if (m_nStep == 2 && !m_lineMode && m_PickState.m_Pick.m_nKind == PICK_FREE && m_threePoints) {
        // A release on nothing while the third point is sought starts again.
        Reset();
        RedrawToolGraphics();
    }
    return 0;
}

// Puts the boxed lines into the next free slots and returns 0, 1 or 2, or 3 for too many. Slots
// that are already filled count: with the first line held, a box around two drafting lines fills
// the second slot with one and finds no room for the other, which gives 3.
int CTProtractor::CollectBoxPicks() {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    const int base = style->GetBaseSizeIndex();
    int count = 0;
    if (!m_BoxElements.empty()) {
        count = 0;
        for (CGDPPrimitive* e : m_BoxElements) {
            auto* line = dynamic_cast<CGDPLine*>(e);
            if (!line) continue;
            ++count;
            CPointList polyline;
            line->BuildSizePolyline(base, &polyline);
            if (m_lineA.IsEmpty()) m_lineA.AddTail(polyline);
            else if (m_lineB.IsEmpty()) m_lineB.AddTail(polyline);
            else count = 3;
        }
    }
    if (!m_BoxPrimitives.empty()) {
        count = 0;
        for (CGPPrimitive* p : m_BoxPrimitives) {
            // Other primitives are passed over here; border lines come in through the segment list
            // below.
            if (p->GetKind() != PK_ASSISTANT_CURVE) continue;
            ++count;
            if (!m_elemA) m_elemA = p;
            else if (!m_elemB) m_elemB = p;
            else count = 3;
        }
    }
    if (!m_BoxSegments.empty()) {
        count = 0;
        for (std::size_t i = 0; i < m_BoxSegments.size(); ++i) {
            // The same segment can be boxed in several sizes; the base size alone is taken. A
            // segment without a size entry is accepted.
            if (i < m_BoxSegmentSizes.size() && m_BoxSegmentSizes[i] != base) continue;
            const CLineRef& ref = m_BoxSegments[i];
            ++count;
            // Wrapping the segment as a pick lets SetPieceLine fill the slot exactly as it does
            // for a click.
            CPickInfo pick;
            pick.m_Line1 = ref;
            pick.m_nSize = base;
            if (!m_elemA) SetPieceLine(0, pick);
            else if (!m_elemB) SetPieceLine(1, pick);
            else count = 3;
        }
    }
    if (count > 2) count = 3;
    return count;
}

// Steps back by one pick. At step 2 the second line or the second point is dropped and the first
// stays; at other steps there is nothing worth keeping, so the tool resets. The arc goes with the
// second line because it marks the angle between the two.
int CTProtractor::UndoStep() {
    if (m_nStep == 2 && m_lineMode) {
        m_lineB.RemoveAll();
        m_elemB = nullptr;
        m_ctrlPointsB.clear();
        m_segTypeB = 0;
        m_arcPoints.RemoveAll();
        m_nStep = 1;
    } else if (m_nStep == 2) {
        m_points[1] = m_points[2] = nullptr;
        m_nStep = 1;
    } else {
        Reset();
    }
    RedrawToolGraphics();
    return 1;
}

// Finishes a line or two-point measurement. The position of the click matters: two crossing lines
// form several angles, and the one facing m_ptRef is reported.
int CTProtractor::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 0) return CTKSTool::OnRButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    CGStyle* style = GetStyle();
    // The reference position: where the right click picks, in the frame of
    // what is measured.
    m_ptRef = m_PickState.m_Pick.m_pt;
    if (CGPattern* piece = Piece()) {
        // The pick position is usable as it is if it lies in the measured piece; otherwise the
        // screen position is converted into that piece's frame.
        if (m_PickState.m_Pick.m_pPiece != piece) m_ptRef = piece->ScreenToPattern(pt.x, pt.y);
    } else if (m_PickState.m_Pick.m_pPiece && style) {
        // Here drafting elements are measured but the pick fell on a piece, so its position is
        // replaced by one in drafting coordinates.
        m_ptRef = style->ScreenToModel(pt);
    }
    switch (m_nStep) {
    case 1:
        if (!m_lineMode) return 0;
        // A single line is enough: it is measured against the axes, and the dialog is told that
        // there is no second line.
        return ShowMeasure(m_elemB || !m_lineB.IsEmpty() ? 1 : 0);
    case 2:
        if (m_lineMode || !m_threePoints) return ShowMeasure(m_lineMode);
        // Three points were asked for and the third is missing, so the click does nothing.
        return 0;
    default: return ShowMeasure(1);
    }
}

// Fills the tables, shows them and ends the measurement. The redraw before the dialog shows the
// arc that FillAngleTables has just stored. The results are copied to m_last before Reset clears
// the picks.
int CTProtractor::ShowMeasure(int twoLines) {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    CProtractorDlg dlg;
    dlg.m_bTwoLines = twoLines;
    dlg.SetSizes(*style);
    FillAngleTables(&dlg);
    RedrawToolGraphics();
    RunDialog(dlg);
    m_last.m_bTwoLines = dlg.m_bTwoLines;
    m_last.m_first = dlg.m_first;
    m_last.m_second = dlg.m_second;
    m_last.m_groups = dlg.m_groups;
    m_last.m_sizeNames = dlg.m_sizeNames;
    Reset();
    RedrawToolGraphics();
    return 1;
}

// ---------------------------------------------------------------- angles

double CTProtractor::Fold(double a) {
    // Reduces a direction to its acute angle with the axis: 120 degrees gives 60, 200 gives 20 and
    // 300 gives 60. A direction and its opposite therefore give the same result, so it doesn't
    // matter which end of a line comes first.
    if (a > kThreeHalfPi) a = kTwoPi - a;
    else if (a > kPi && a < kThreeHalfPi) a = a - kPi;
    else if (a > kHalfPi && a < kPi) a = kPi - a;
    double degrees = a * kToDegrees;
    // Exactly π and 3π/2 pass the strict comparisons above unchanged and are mapped here to 0 and
    // 90. The tolerance absorbs the rounding of the constants.
    if (std::abs(degrees - 180.0) < 0.0001) degrees = 0.0;
    else if (std::abs(degrees - 270.0) < 0.0001) degrees = 90.0;
    else if (std::abs(degrees - 360.0) < 0.0001) degrees = 0.0;
    return degrees;
}

void CTProtractor::FillAngleTables(CProtractorDlg* dlg) {
    CGStyle* style = GetStyle();
    const int sizes = style ? style->GetSizeCount() : 0;
    // Both tables get one zero per size before anything can return early, so the dialog finds
    // lists of the right length even if nothing could be measured.
    dlg->m_first.assign(static_cast<std::size_t>(sizes), 0.0);
    dlg->m_second.assign(static_cast<std::size_t>(sizes), 0.0);
    if (!style) return;
    const int base = style->GetBaseSizeIndex();
    if (m_area == 1) {
        // Drafting lines and points are measured once, and the result is repeated for each size.
        const auto [h, v] = DraftingAngles();
        for (int i = 0; i < sizes; ++i) {
            dlg->m_first[static_cast<std::size_t>(i)] = h;
            dlg->m_second[static_cast<std::size_t>(i)] = v;
        }
        return;
    }
    CGPattern* piece = Piece();
    if (m_area != 2 || !piece) return;
    // Two helper points, never part of the piece: where the reference
    // position falls on each line, followed into every size.
    std::unique_ptr<CGDPPoint> t1, t2;
    if (m_lineMode && m_elemB) {
        CGPattern* owner = m_elemB->GetPattern();
        t1 = std::make_unique<CGDPPoint>(owner, 0xFFFFFF, 1);
        t2 = std::make_unique<CGDPPoint>(owner, 0xFFFFFF, 1);
        PlaceReferencePoints(t1.get(), t2.get());
    }
    for (int i = 0; i < sizes; ++i) {
        if (t1 && t2) {
            const CPoint a = t1->GetPos(i), b = t2->GetPos(i);
            // The reference position moves with the lines: in each size it becomes the midpoint
            // between the two helper points. A fixed position could end up in a different sector
            // once grading has shifted the lines.
            Midpoint(a.x, a.y, b.x, b.y, m_ptRef);
        }
        // Only the base size stores the arc, because the tool draws its lines in that size.
        const auto [h, v] = PieceAngles(i, i == base);
        dlg->m_first[static_cast<std::size_t>(i)] = h;
        dlg->m_second[static_cast<std::size_t>(i)] = v;
    }
}

std::pair<double, double> CTProtractor::DraftingAngles() {
    CGStyle* style = GetStyle();
    if (!m_lineMode) return PointAngles(style ? style->GetBaseSizeIndex() : 0);
    if (m_lineA.GetCount() < 2) return {0.0, 0.0};
    // Two lines give one angle, so the second value stays 0. A single line gives its angles to
    // both axes, such as 30 and 60.
    if (!m_lineB.IsEmpty()) return {AngleBetweenLines(m_ptRef, m_lineA, m_lineB, true), 0.0};
    // Only the end points count, so a bent line is measured by its chord.
    const double h = Fold(GetLineAngle(m_lineA.GetHead(), m_lineA.GetTail()));
    return {h, 90.0 - h};
}

std::pair<double, double> CTProtractor::PieceAngles(int size, bool base) {
    if (!m_lineMode) return PointAngles(size);
    CPointList a, b;
    if (!PieceLinePolyline(0, size, &a)) return {0.0, 0.0};
    if (m_elemB) {
        if (!PieceLinePolyline(1, size, &b)) return {0.0, 0.0};
        return {AngleBetweenLines(m_ptRef, a, b, base), 0.0};
    }
    // The line as the work area shows it: turned with its piece.
    CGPattern* piece = Piece();
    const CPoint first = a.GetHead(), last = a.GetTail();
    // Only the direction is turned. Subtracting the image of (0,0) removes any shift that
    // RotatePoint adds, leaving a pure rotation of the vector.
    CPoint v(first.x - last.x, first.y - last.y);
    if (piece) {
        const CPoint turned = piece->RotatePoint(v.x, v.y), origin = piece->RotatePoint(0, 0);
        v = CPoint(turned.x - origin.x, turned.y - origin.y);
    }
    const double h = Fold(GetLineAngle(first, CPoint(first.x + v.x, first.y + v.y)));
    return {h, 90.0 - h};
}

std::pair<double, double> CTProtractor::PointAngles(int size) const {
    const CPoint p1 = PointPos(0, size), p2 = PointPos(1, size);
    if (m_threePoints) {
        // The vertex is the first point. A turn of 250 degrees is reported as 110 when the other
        // side was chosen.
        double h = Ccw(p1, p2, PointPos(2, size)) * kToDegrees;
        if (!m_ccwSide) h = 360.0 - h;
        return {h, 0.0};
    }
    const double h = Fold(GetLineAngle(p1, p2));
    return {h, 90.0 - h};
}

double CTProtractor::AngleBetweenLines(CPoint r, const CPointList& a, const CPointList& b, bool marker) {
    // Clearing first ensures that a path that finds no angle doesn't leave the previous arc on
    // screen.
    if (marker) m_arcPoints.RemoveAll();
    CPointList crossings;
    IntersectPolylines(a, b, crossings);
    // The number of crossings picks the method. More than two give 0 and no arc.
    switch (crossings.GetCount()) {
    case 0: return AngleOfSeparateLines(r, a, b, marker);
    case 1: return AngleAtCrossing(r, crossings.GetHead(), a, b, marker);
    case 2: return AngleAtTwoCrossings(r, crossings, a, b, marker);
    default: return 0.0;
    }
}

double CTProtractor::AngleAtTwoCrossings(CPoint r, const CPointList& crossings, const CPointList& a,
                                         const CPointList& b, bool marker) {
    const CPoint first = crossings.GetHead(), last = crossings.GetTail();
    // The crossing nearer to the reference position is used; if both are equally far, the last one
    // is.
    const CPoint x = PointDistance(first, r) < PointDistance(last, r) ? first : last;
    return AngleAtCrossing(r, x, a, b, marker);
}

// Measures the angle at x in the sector that holds r. Both lines are replaced by rays from x to
// vertices about a millimetre away, and turns are counted from pa: alpha to r, beta to pb, beta2
// to pb2.
double CTProtractor::AngleAtCrossing(CPoint r, CPoint x, const CPointList& a, const CPointList& b, bool marker) {
    if (marker) m_arcPoints.RemoveAll();
    if (a.GetCount() < 2 || b.GetCount() < 2) return 0.0;
    const double mm = UnitsPerMM();
    const bool aLast = x == a.GetTail(), aFirst = x == a.GetHead();
    const bool bFirst = x == b.GetHead(), bLast = x == b.GetTail();
    CPoint pa, pa2, pb, pb2;
    // At an end of a line there is one way to walk, so both rays of that line are the same.
    if (aLast) {
        pa = pa2 = Walk(a, x, -mm);
    } else {
        pa = Walk(a, x, mm);
        pa2 = aFirst ? pa : Walk(a, x, -mm);
    }
    if (bFirst) {
        pb = pb2 = Walk(b, x, mm);
    } else if (bLast) {
        pb = pb2 = Walk(b, x, -mm);
    } else {
        pb = Walk(b, x, mm);
        pb2 = Walk(b, x, -mm);
    }
    double angle = 0.0;
    CPoint m1, m3;
    bool hasMarker = true;
    const double alpha = Ccw(x, pa, r), beta = Ccw(x, pa, pb);
    // Both lines end at x, so there are two sectors. With beta 60 degrees, r at 30 gives 60 and r
    // at 200 gives 300.
    if ((aFirst || aLast) && (bFirst || bLast)) {
        if (alpha > beta) {
            angle = kTwoPi - beta;
            m1 = pa;
            m3 = pb;
        } else {
            angle = beta;
            m1 = pb;
            m3 = pa;
        }
    } else {
        // At least one line runs through x. pa2 is taken to lie opposite pa, and the ray of b on
        // r's side of line a is used. With beta 50 and beta2 230 degrees, r at 30 gives 50, at 120
        // gives 130, at 200 gives 230 - 180 = 50, and at 300 gives 360 - 230 = 130.
        const double beta2 = Ccw(x, pa, pb2);
        if (alpha < kPi && beta < kPi) {
            if (alpha > beta) angle = kPi - beta, m1 = pa2, m3 = pb;
            else angle = beta, m1 = pb, m3 = pa;
        } else if (alpha < kPi && beta >= kPi && beta2 < kPi) {
            if (alpha > beta2) angle = kPi - beta2, m1 = pa2, m3 = pb2;
            else angle = beta2, m1 = pb2, m3 = pa;
        } else if (alpha >= kPi && beta > kPi) {
            if (alpha > beta) angle = kTwoPi - beta, m1 = pa, m3 = pb;
            else angle = beta - kPi, m1 = pb, m3 = pa2;
        } else if (alpha >= kPi && beta <= kPi && beta2 > kPi) {
            if (alpha > beta2) angle = kTwoPi - beta2, m1 = pa, m3 = pb2;
            else angle = beta2 - kPi, m1 = pb2, m3 = pa2;
        } else {
            // No ray of b lies on r's side of line a, so the angle stays 0 and no arc is stored.
            hasMarker = false;
        }
    }
    // The order matters: BuildAngleArcs sweeps from the first ray against the positive turn to the
    // last. Swapping m1 and m3 would draw the rest of the circle instead of the reported angle.
    if (marker && hasMarker) {
        m_arcPoints.AddTail(m1);
        m_arcPoints.AddTail(x);
        m_arcPoints.AddTail(m3);
    }
    return angle * kToDegrees;
}

// Finds a crossing for lines that don't meet. It tries the extensions of a beyond its first and
// last end, then those of b, and the first hit wins; failing that, the directions at two facing
// ends are crossed.
double CTProtractor::AngleOfSeparateLines(CPoint r, const CPointList& a, const CPointList& b, bool marker) {
    if (a.GetCount() < 2 || b.GetCount() < 2) return 0.0;
    const double mm = UnitsPerMM();
    // The crossing of the extension beyond one end of `line` with `other`.
    auto extend = [&](const CPointList& line, bool fromFirst, const CPointList& other, CPoint* x) {
        const CPoint end = fromFirst ? line.GetHead() : line.GetTail();
        // The direction of the extension comes from the last stretch of about a millimetre, so a
        // curve continues the way it ends.
        const CPoint inner = Walk(line, end, fromFirst ? mm : -mm);
        if (inner == end) return false;
        CPointList hits;
        if (!IntersectRayPolyline(inner.x, inner.y, end.x, end.y, other, hits) || hits.IsEmpty()) return false;
        *x = NearestOf(end, hits);
        return true;
    };
    CPoint x;
    for (const bool fromFirst : {true, false}) {
        // The extended line is passed on as the short piece from its end to x. As x is the tail of
        // that piece, AngleAtCrossing sees one ray pointing back to the line.
        if (extend(a, fromFirst, b, &x))
            return AngleAtCrossing(r, x, CPointList{fromFirst ? a.GetHead() : a.GetTail(), x}, b, marker);
    }
    for (const bool fromFirst : {true, false}) {
        if (extend(b, fromFirst, a, &x))
            return AngleAtCrossing(r, x, a, CPointList{fromFirst ? b.GetHead() : b.GetTail(), x}, marker);
    }
    // No extension meets the other line: the nearest pair of ends decides.
    const CPoint ends[4][2] = {{a.GetHead(), b.GetHead()},
                               {a.GetHead(), b.GetTail()},
                               {a.GetTail(), b.GetHead()},
                               {a.GetTail(), b.GetTail()}};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (Exact(ends[i][0], ends[i][1]) < Exact(ends[best][0], ends[best][1])) best = i;
    // The nearest pair tells whether the lines run alike, first to first or last to last, or
    // opposite ways.
    const bool like = best == 0 || best == 3;
    // The reference position chooses the end of a, and the pairing gives the matching end of b. If
    // a's first end is nearest to b's last and r is closer to a's last end, b's first end is used.
    const bool aAtLast = Exact(r, a.GetTail()) < Exact(r, a.GetHead());
    const CPoint aEnd = aAtLast ? a.GetTail() : a.GetHead();
    const bool bAtLast = like ? aAtLast : !aAtLast;
    const CPoint bEnd = bAtLast ? b.GetTail() : b.GetHead();
    const CPoint aInner = Walk(a, aEnd, aAtLast ? -mm : mm);
    const CPoint bInner = Walk(b, bEnd, bAtLast ? -mm : mm);
    // End directions without a single crossing, such as parallel ones, give 0.
    if (IntersectLinesPt(aEnd, aInner, bEnd, bInner, x) != 1) return 0.0;
    return AngleAtCrossing(r, x, CPointList{aEnd, x}, CPointList{bEnd, x}, marker);
}

// Projects the reference position onto both lines in the picked size, then lets each line carry
// its point into the other sizes. FillAngleTables uses the midpoints of these pairs.
void CTProtractor::PlaceReferencePoints(CGDPPoint* t1, CGDPPoint* t2) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int sizes = style->GetSizeCount();
    const int u = UnitsPerMM();
    CGDPPoint* targets[2] = {t1, t2};
    for (int which = 0; which < 2; ++which) {
        CPointList polyline;
        // This is the fallback: if the line can't be built, its point stays at the reference
        // position in every size.
        for (int s = 0; s < sizes; ++s) targets[which]->SetPos(s, m_ptRef.x, m_ptRef.y);
        if (!PieceLinePolyline(which, m_nPickSize, &polyline)) continue;
        CPoint p;
        // A line that is straight to within a tenth of a millimetre gets the perpendicular foot,
        // which doesn't depend on where its vertices lie; a bent one gets its nearest point.
        if (IsNearlyStraight(polyline, u * 0.1)) {
            FootOnLinePts(polyline.GetHead(), polyline.GetTail(), m_ptRef, p);
        } else {
            int distance = 0;
            p = NearestPointInList(m_ptRef.x, m_ptRef.y, polyline, distance);
        }
        CPoint moved = p;
        // A point on an end is moved one millimetre into the line, forward from the head and
        // backward from the tail. If that fails, it stays on the end.
        if (p == polyline.GetHead()) {
            if (PointAtDistanceOnOpen(u, polyline, p.x, p.y, u, moved)) p = moved;
        } else if (p == polyline.GetTail()) {
            if (PointAtDistanceOnOpen(u, polyline, p.x, p.y, -u, moved)) p = moved;
        }
        // All sizes start from the same position before the line grades the point from the picked
        // size.
        for (int s = 0; s < sizes; ++s) targets[which]->SetPos(s, p.x, p.y);
        CGPPrimitive* element = which == 0 ? m_elemA : m_elemB;
        if (auto* assist = dynamic_cast<CGAssistantCurve*>(element)) {
            if (assist->GetLine()) assist->GetLine()->GradePointAlong(m_nPickSize, targets[which]);
        } else if (auto* curve = dynamic_cast<CGPCurve*>(element)) {
            curve->GradePointAlongCurve(m_nPickSize, targets[which]);
        }
    }
}

// ---------------------------------------------------------------- drawing

void CTProtractor::BuildAngleArcs(CPoint v, CPoint a, CPoint b, double scale, CPointList* inner, CPointList* outer) {
    inner->RemoveAll();
    outer->RemoveAll();
    // The arc runs from a against the positive turn to b, so the order of a and b decides which of
    // the two sectors is drawn.
    const double swept = kTwoPi - Ccw(v, a, b);
    const double h = swept * kToDegrees;
    if (std::abs(h) < 0.001 || std::abs(h - 360.0) < 0.001) return;
    int n = 17;
    // Wider arcs get more steps: up to 45 degrees 3, up to 90 degrees 5, and so on up to 15 at
    // 315, with 17 beyond. An arc of 100 degrees gets 7.
    for (int limit = 45, steps = 3; limit <= 315; limit += 45, steps += 2)
        if (h <= limit) {
            n = steps;
            break;
        }
    const double along = Exact(v, a);
    CPointList* lists[2] = {inner, outer};
    // Multiplying by the view scale keeps the arcs at 20 and 25 pixels at any zoom.
    const int radii[2] = {RoundClamp(scale * 20), RoundClamp(scale * 25)};
    for (int k = 0; k < 2; ++k) {
        if (along <= 0.0) return;
        const double dx = (a.x - v.x) / along * radii[k], dy = (a.y - v.y) / along * radii[k];
        lists[k]->AddTail(CPoint(v.x + RoundClamp(dx), v.y + RoundClamp(dy)));
        // A nearly full turn leaves just the starting point in the list, and callers don't draw
        // lists of one point.
        if (h >= 359.0) continue;
        for (int i = 1; i <= n; ++i) {
            // Each point is turned from the start vector rather than from the point before, so
            // rounding doesn't add up along the arc.
            const double turn = -swept * i / n;
            const double c = std::cos(turn), s = std::sin(turn);
            lists[k]->AddTail(CPoint(v.x + RoundClamp(dx * c - dy * s), v.y + RoundClamp(dx * s + dy * c)));
        }
    }
}

void CTProtractor::DrawMarker(CDC* dc, CGPattern* piece, CPoint v, CPoint a, CPoint b, float width) const {
    CGStyle* style = GetStyle();
    if (!style) return;
    CPointList inner, outer;
    BuildAngleArcs(v, a, b, style->GetViewScale(), &inner, &outer);
    if (inner.GetCount() > 1) DrawPointList(piece, dc, inner, 0, width, g_MarkColor1);
    if (outer.GetCount() > 1) DrawPointList(piece, dc, outer, 0, width, g_MarkColor1);
    DrawPointList(piece, dc, CPointList{a, v, b}, 0, width, g_MarkColor1);
}

void CTProtractor::DrawPickHighlight(CDC* dc) const {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    const int base = style->GetBaseSizeIndex();
    if (m_bBoxPick) {
        // The box offers only lines of the area measured so far.
        if (m_area == 0 || m_area == 1)
            for (CGDPPrimitive* e : m_BoxElements)
                if (auto* line = dynamic_cast<CGDPLine*>(e)) {
                    CPointList polyline;
                    line->BuildSizePolyline(base, &polyline);
                    DrawPointList(nullptr, dc, polyline, 0, width, g_MarkColor1);
                }
        if (m_area == 0 || m_area == 2) {
            for (std::size_t i = 0; i < m_BoxSegments.size(); ++i) {
                const CLineRef& segment = m_BoxSegments[i];
                if (i < m_BoxSegmentSizes.size() && m_BoxSegmentSizes[i] != base) continue;
                DrawPointList(segment.m_pCurve ? segment.m_pCurve->GetPattern() : nullptr, dc, segment.m_Polyline, 0,
                              width, g_MarkColor1);
            }
            for (CGPPrimitive* p : m_BoxPrimitives)
                if (p->GetKind() == PK_ASSISTANT_CURVE) HighlightPrimitive(dc, p, base, false);
        }
        DrawBoxOutline(dc, width, g_MarkColor1);
        return;
    }
    // Lines and points are measured in the base size: only a pick made there is offered.
    const CPickInfo& pick = m_PickState.m_Pick;
    CGPattern* piece = pick.m_pPiece;
    // The size check applies to points of a piece, not to drafting points. Comparing base with the
    // position count guards the GetPos call that follows.
    if (pick.m_nKind == PICK_POINT && pick.m_pPoint && (!piece || pick.m_nSize == base) &&
        base < pick.m_pPoint->GetPosCount()) {
        const CPoint at = pick.m_pPoint->GetPos(base);
        // A line of the wrong area is not offered: a piece being measured rules out drafting
        // lines, and the other way round.
        DrawPointMark(piece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    } else if (IsOnLinePick(pick.m_nKind) && pick.m_nSize == base && !(m_area == 2 && !piece) &&
               !(m_area == 1 && piece)) {
        DrawPointList(piece, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
    } else if (pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.m_nSize == base) {
        const CPickElemRef& elem = pick.m_Elem;
        CGPattern* owner = elem.m_pCurve ? elem.m_pCurve->GetPattern() : piece;
        if (!owner) return;
        const CViewTransform view = owner->GetPlacedView(style->GetViewScale());
        if (elem.m_pCtrlPoint) elem.m_pCtrlPoint->Draw(dc, base, owner->GetPlacement(), g_MarkColor1, view);
        else if (elem.m_pNode) elem.m_pNode->Draw(dc, base, owner->GetPlacement(), g_MarkColor1, view);
    }
}

// Redraws the whole state in the base size: the offered pick first, then what is already held, and
// the cursor texts last so that they lie on top. Empty slots drop out because PieceLinePolyline
// returns false for them.
void CTProtractor::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    const int base = style->GetBaseSizeIndex();
    DrawPickHighlight(dc);
    CGPattern* piece = Piece();
    if (!m_lineA.IsEmpty()) DrawPointList(nullptr, dc, m_lineA, 0, width, g_MarkColor1);
    if (!m_lineB.IsEmpty()) DrawPointList(nullptr, dc, m_lineB, 0, width, g_MarkColor1);
    for (int which = 0; which < 2; ++which) {
        CPointList polyline;
        if (PieceLinePolyline(which, base, &polyline)) DrawPointList(piece, dc, polyline, 0, width, g_MarkColor1);
    }
    const CPoint cursor = m_PickState.m_Pick.m_pt;
    if (!m_lineMode && m_points[0]) {
        const CPoint p1 = PointPos(0, base);
        if (m_nStep == 1) DrawPointList(piece, dc, CPointList{p1, cursor}, 0, width, g_MarkColor1);
        if (m_nStep >= 2 && m_points[1]) {
            const CPoint p2 = PointPos(1, base);
            DrawPointList(piece, dc, CPointList{p1, p2}, 0, width, g_MarkColor1);
            if (m_threePoints) {
                // Until the third point is picked the cursor stands in for it, so the leg and the
                // arcs follow the mouse.
                const CPoint third = m_points[2] ? PointPos(2, base) : cursor;
                DrawPointList(piece, dc, CPointList{p1, third}, 0, width, g_MarkColor1);
                if (m_sideChosen) {
                    CPointList inner, outer;
                    // The order of the legs makes the arc match the number shown. With a turn of
                    // 70 degrees from p2 to the third point, passing the third point first sweeps
                    // 70; the other order sweeps 290.
                    if (m_ccwSide) BuildAngleArcs(p1, third, p2, style->GetViewScale(), &inner, &outer);
                    else BuildAngleArcs(p1, p2, third, style->GetViewScale(), &inner, &outer);
                    if (inner.GetCount() > 1) DrawPointList(piece, dc, inner, 0, width, g_MarkColor1);
                    if (outer.GetCount() > 1) DrawPointList(piece, dc, outer, 0, width, g_MarkColor1);
                }
            }
        }
    }
    // AngleAtCrossing stores ray, vertex, ray, so three entries mean a complete marker; the vertex
    // is the middle one.
    if (m_lineMode && m_arcPoints.GetCount() == 3) {
        POSITION pos = m_arcPoints.GetHeadPosition();
        const CPoint a = m_arcPoints.GetNext(pos), v = m_arcPoints.GetNext(pos), b = m_arcPoints.GetNext(pos);
        DrawMarker(dc, piece, v, a, b, width);
    }
    DrawCursorTexts(dc);
}
