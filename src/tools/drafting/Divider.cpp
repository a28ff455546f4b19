// The divider and the mirrored distances on a line.
#include "tools/drafting/Divider.h"

#include "geometry/PointListOps.h"
#include "tools/drafting/Measure.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Detail mask for picking in both modes, except the second pick of the mirrored distance, which
// sets its own narrower mask.
constexpr int kDetailDivider = 0xF0C0C7;

// Picks that stand for a point the design already has: no new point there.
bool IsExistingPointKind(int kind) {
    // FinishDivide adds a mark at an end only when its pick is outside this set, and the mirrored
    // distance accepts only these kinds as its reference point.
    return kind == PICK_POINT || kind == PICK_CROSSING || kind == PICK_CROSSING_OFFSET || kind == PICK_CTRL_POINT;
}
// The sums are taken in double, so two large coordinates cannot overflow before halving.
CPoint Mid(CPoint a, CPoint b) {
    return CPoint(RoundClamp((double(a.x) + b.x) / 2.0), RoundClamp((double(a.y) + b.y) / 2.0));
}
// The point of a polyline at a signed distance from its first point; past
// its last point (and for a negative distance, the same length beyond that
// end) the line runs straight on in the direction of its last stretch of at
// least 0.1 mm. 0 at exactly its length and when no such stretch exists.
int PointAtSignedDistance(const CPointList& polyline, int d, CPoint* out) {
    if (polyline.GetCount() < 2) return 0;
    // The length is rounded to whole units, so the comparisons with d below are exact integer
    // tests.
    const int len = RoundClamp(ExactPolylineLength(polyline));
    if (d >= 0 && d < len) {
        *out = PointAlongPolyline(polyline, d);
        return 1;
    }
    // A caller whose distance may equal the length must take the end point itself, as
    // ComputeReverse does before its calls with a positive distance.
    if (d == len) return 0;
    const double t = 0.1 * GetCurrentUnitsPerMM();
    const std::vector<CPoint> points = ListToVector(polyline);
    const CPoint head = points.front(), end = points.back();
    std::size_t v = points.size() - 1;
    double covered = 0.0;
    // Walks back from the end until at least 0.1 mm is covered, so a tiny last segment with a
    // rounded, unreliable direction does not steer the extension. Afterwards v is the start of
    // that stretch.
    while (v > 0 && covered < t) {
        covered += ExactDistance(points[v - 1], points[v]);
        --v;
    }
    if (covered < t) return 0;
    const double beyond = d > len ? double(d) - len : -double(d);
    // The stretch reaches back to the first point, so the result is scaled from there. With a
    // straight line from 0 to 100 and d = 250, k is 2.5 and the point lies at 250; with d = -50
    // the total is 150 and the point lies at 150.
    if (v == 0) {
        const double total = d > len ? double(d) : beyond + len;
        const double k = total / ExactDistance(head, end);
        *out = CPoint(RoundClamp(head.x + (end.x - head.x) * k), RoundClamp(head.y + (end.y - head.y) * k));
        return 1;
    }
    const CPoint from = points[v];
    const double k = beyond / ExactDistance(from, end);
    *out = CPoint(RoundClamp(end.x + (end.x - from.x) * k), RoundClamp(end.y + (end.y - from.y) * k));
    return 1;
}
// The line of a pick in its size: its polyline as picked, else its whole line.
void PickPolyline(const CPickInfo& pick, CPointList* out) {
    *out = pick.m_Line1.m_Polyline;
    // The fallbacks run only while fewer than two points are known, so a polyline recorded by the
    // pick always wins over one rebuilt from the line.
    if (out->GetCount() < 2 && pick.m_Line1.m_pLine) pick.m_Line1.m_pLine->BuildSizePolyline(pick.m_nSize, out);
    if (out->GetCount() < 2 && pick.m_pElement)
        if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement)) line->BuildSizePolyline(pick.m_nSize, out);
}

}  // namespace

CTDividerPoint::CTDividerPoint() {
    CTDividerPoint::Reset();
}

// A saved value is still held only if Deactivate has not run since it was stored; the global
// setting is then restored here.
CTDividerPoint::~CTDividerPoint() {
    if (m_nSavedSegment >= 0) g_SelectSmallestSegment = m_nSavedSegment;
}

// Returns to step 0 with no picks and no preview. m_nMode and m_bArcs are not cleared here, and
// Finish calls this after every operation.
void CTDividerPoint::Reset() {
    CTKSTool::Reset();
    m_FirstPick.Clear();
    m_SecondPick.Clear();
    m_bSecondTaken = 0;
    m_ptEnd = m_ptForward = m_ptReverse = CPoint(0, 0);
    m_bHasReverse = 0;
    m_bFirstOnLine = m_bSecondOnLine = 0;
    m_bModeSwitch = 1;
    m_nDistance = 0;
    m_Division.RemoveAll();
    m_ArcPolylines.RemoveAll();
    m_ArcNodes.RemoveAll();
    m_ChosenLine.RemoveAll();
    m_WholeLine.RemoveAll();
    m_pSnapped = nullptr;
    m_bKeepPick = 0;
    // The divider measures along whole lines; only while it is current.
    if (m_nMode == 1 && m_nSavedSegment >= 0) g_SelectSmallestSegment = 0;
}

// The setting is saved before the base call because Reset forces it to 0 only once a saved value
// is held. The test for a negative value keeps a repeated activation from saving the tool's own 0
// over the user's setting.
void CTDividerPoint::Activate() {
    if (m_nSavedSegment < 0) m_nSavedSegment = g_SelectSmallestSegment;
    CTKSTool::Activate();
}

// The setting is put back after the base call, so a Reset during that call could not leave its 0
// behind. The -1 then marks that nothing is held.
void CTDividerPoint::Deactivate() {
    CTKSTool::Deactivate();
    if (m_nSavedSegment >= 0) g_SelectSmallestSegment = m_nSavedSegment;
    m_nSavedSegment = -1;
}

void CTDividerPoint::SetToolCursor() const {
    SetCursorId(m_nMode == 2 ? kCursorReverseDistance : m_bArcs ? kCursorDividerArcs : kCursorDivider);
}

// Sets the pick filters for the current mode and step, lets the base class pick with them, then
// recomputes the preview from the result. The filters have to be in place before the base call.
// With the position dialog open and no placing under way, filters and preview are left as they
// are.
int CTDividerPoint::OnMouseMove(UINT flags, CPoint pt) {
    SetToolCursor();
    // Kept for Draw, which gets no key flags.
    m_bShiftAtMove = (flags & MK_SHIFT) ? 1 : 0;
    if (m_bPosDlgOpen && !m_bPlacing) {
        RedrawToolGraphics();
        return CTKSTool::OnMouseMove(flags, pt);
    }
    SetPrompt(m_nMode == 2 ? IDS_REVERSE_DISTANCE_PROMPT : IDS_DIVIDER_PROMPT);
    CPickState& state = m_PickState;
    if (!m_bPlacing) state.Reset();
    // The first point may lie in the drafting or on a piece; after that the search stays in the
    // same area, and on a piece also in the same piece and size.
    const bool inPiece = m_nStep >= 1 && m_FirstPick.m_pPiece;
    state.m_nKindMask = m_nStep == 0 ? PICK_AREA_DRAFTING | PICK_AREA_PIECES
                        : inPiece    ? PICK_AREA_PIECES
                                     : PICK_AREA_DRAFTING;
    if (inPiece) {
        state.m_pPieceFilter = m_FirstPick.m_pPiece;
        state.m_nSizeFilter = m_FirstPick.m_nSize;
    }
    state.m_nDetailMask = kDetailDivider;
    if (m_nMode == 2 && m_nStep == 0) state.m_nPieceKinds = 0x100 | 0x203;
    if (m_nMode == 2 && m_nStep >= 1) {
        state.m_nDetailMask = PD_ON_LINE | PD_POINT;
        state.m_nElementKinds = 2;
        // A reference point that belongs to an assistant curve and has no design element of its
        // own can be mirrored only along assistant curves, so borders are left out.
        const bool onAssistant = m_FirstPick.m_nKind == PICK_POINT && m_FirstPick.m_pHost &&
                                 m_FirstPick.m_pHost->GetKind() == PK_ASSISTANT_CURVE && !m_FirstPick.m_pElement;
        state.m_nPieceKinds = onAssistant ? PK_ASSISTANT_CURVE : PK_ASSISTANT_CURVE | PK_BORDER | PK_INNER_BORDER;
    }
    CTKSTool::OnMouseMove(flags, pt);
    m_pSnapped = nullptr;
    if (m_nMode == 2 && m_nStep >= 1) SnapToLinePoint(flags, pt, inPiece);
    // Without arcs a division point on a point mark is picked again among
    // the point marks alone: the other lines' points and crossings there take no part.
    const CPickInfo& pick = state.m_Pick;
    if (m_nMode == 1 && m_nStep == 0 && !m_bArcs && pick.m_nKind == PICK_DIVISION && pick.m_pPiece && pick.m_pHost &&
        pick.m_pHost->GetKind() == PK_POINT_MARK) {
        state.m_nPieceKinds = PK_POINT_MARK;
        CTKSTool::OnMouseMove(flags, pt);
    }
    // With arcs on, a preview is already computed at step 0, for the whole line under the cursor.
    if (m_nMode == 1 && (m_nStep >= 1 || m_bArcs)) {
        ComputeDivision(1);
    } else if (m_nMode == 2 && m_nStep >= 1) {
        ComputeDivision(2);
    }
    RedrawToolGraphics();
    return 1;
}

void CTDividerPoint::SnapToLinePoint(UINT flags, CPoint pt, bool inPiece) {
    // An existing point on the line is taken where it stands: the line under
    // it is picked whole, and the pick moved onto the point.
    CPickState& state = m_PickState;
    if (state.m_Pick.m_nKind != PICK_POINT || !state.m_Pick.m_pPoint) return;
    // The point is remembered before the pick is cleared, because the second search below looks
    // for the line and overwrites the pick.
    CGDPPoint* point = state.m_Pick.m_pPoint;
    state.m_Pick.Clear();
    state.m_Candidate.Clear();
    state.m_nDetailMask = inPiece ? PD_PIECE_ELEMENT : PD_ELEMENT;
    state.m_nPieceKinds = PK_ASSISTANT_CURVE | PK_BORDER | PK_INNER_BORDER;
    CTKSTool::OnMouseMove(flags, pt);
    const int size = m_FirstPick.m_nSize;
    // Without a line, or when the point has no position in the first pick's size, the pick stays
    // as the second search left it and m_pSnapped stays null.
    if (state.m_Pick.m_nKind == PICK_NONE || size < 0 || size >= point->GetPosCount()) return;
    m_pSnapped = point;
    state.m_Pick.m_pt = point->GetPos(size);
}

// Gives 1 when the preview is complete, and 0 or a negative value when there is nothing to build.
// OnLButtonUp goes on with a mirrored distance only on exactly 1.
int CTDividerPoint::ComputeDivision(int mode) {
    if (mode == 1) return ComputeStretch();
    if (mode == 2) return ComputeReverse();
    return -1;
}

// Fills m_Division with the n - 1 inner points of the stretch. At step 0 the stretch is a whole
// line; later it runs between the two points, along the chosen line if both lie on it and straight
// otherwise.
int CTDividerPoint::ComputeStretch() {
    const int n = std::max(2, g_EqualParts);
    m_Division.RemoveAll();
    const CPickInfo& end = EndPick();
    CPointList stretch;
    double from = 0.0, length = 0.0;
    if (m_nStep == 0) {
        // A line already clicked outranks the one under the cursor, so Finish divides what was
        // clicked.
        if (m_WholeLine.GetCount() >= 2) {
            stretch = m_WholeLine;
        } else if (m_bArcs) {
            if (!IsOnLinePick(end.m_nKind)) {
                // m_Division is empty here, so this call only clears the arcs of the previous
                // preview.
                BuildArcs();
                return -1;
            }
            PickPolyline(end, &stretch);
        }
        length = ExactPolylineLength(stretch);
    } else {
        const CPoint p = m_FirstPick.m_pt;
        CPoint q = end.m_pt;
        // A first point placed on a line brings its line along; it is fetched once and kept for
        // later moves.
        if (m_bFirstOnLine && m_ChosenLine.GetCount() == 0) PickPolyline(m_FirstPick, &m_ChosenLine);
        double along = -1.0;
        if (m_ChosenLine.GetCount() >= 2) {
            double d = 0.0;
            // The end is pulled onto the chosen line, so m_ptEnd may differ from the picked
            // position.
            CPoint near = q;
            if (NearestPointOnPolyline(m_ChosenLine, q, near, d)) q = near;
            along = LengthToPoint(m_ChosenLine, p);
        }
        m_ptEnd = q;
        const double alongQ = along >= 0.0 ? LengthToPoint(m_ChosenLine, q) : -1.0;
        if (along >= 0.0 && alongQ >= 0.0) {
            stretch = m_ChosenLine;
            from = along;
            length = alongQ - along;  // negative: the stretch runs back along the line
        } else {
            stretch.AddTail(p);
            stretch.AddTail(q);
            length = ExactDistance(p, q);
        }
    }
    // The ends coincide, so there is nothing to divide; the old arcs are cleared through the empty
    // m_Division.
    if (std::abs(length) <= 0.0) {
        BuildArcs();
        return 0;
    }
    // The signed length handles both directions. From 900 back to 300 in 3 parts, the length is
    // -600 and the points fall at 700 and 500.
    for (int i = 1; i < n; ++i) m_Division.AddTail(PointAlongPolyline(stretch, from + i * length / n));
    // The arcs of a whole line run from end to end.
    if (m_nStep == 0 && m_bArcs) {
        m_Division.AddHead(stretch.GetHead());
        m_Division.AddTail(stretch.GetTail());
    }
    BuildArcs();
    return 1;
}

// Makes one arc for each pair of neighbouring points. m_ArcNodes receives start, apex and end for
// each arc, and FinishDivide relies on that order of three.
void CTDividerPoint::BuildArcs() {
    m_ArcPolylines.RemoveAll();
    m_ArcNodes.RemoveAll();
    if (!m_bArcs || m_Division.IsEmpty()) return;
    std::vector<CPoint> chain;
    // At step 0 ComputeStretch has already put both ends into m_Division; with picked points the
    // ends are added here.
    if (m_nStep == 0) {
        chain = ListToVector(m_Division);
    } else {
        chain.push_back(m_FirstPick.m_pt);
        for (CPoint p : m_Division) chain.push_back(p);
        chain.push_back(m_ptEnd);
    }
    if (chain.size() < 2) return;
    // On a piece's border the arcs bulge into the piece.
    const CPickInfo& pick = EndPick();
    const int hostKind = pick.m_pHost ? pick.m_pHost->GetKind() : 0;
    CGPattern* piece = Piece();
    if (piece && (hostKind == PK_BORDER || hostKind == PK_INNER_BORDER)) {
        // The probe lies a quarter chord from the middle of the first chord, on the side opposite
        // the apex computed below. If it is inside the piece, reversing the chain swaps the sides.
        // Only the first chord is tested, and its answer holds for the whole chain.
        const CPoint m = Mid(chain[0], chain[1]), t = Mid(m, chain[1]);
        const CPoint left(m.x - (t.y - m.y), m.y + (t.x - m.x));
        const int size = m_nStep ? m_FirstPick.m_nSize : pick.m_nSize;
        if (piece->ContainsPoint(size, left.x, left.y)) std::reverse(chain.begin(), chain.end());
    }
    const double tol = 0.05 * GetCurrentUnitsPerMM();
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const CPoint a = chain[i], b = chain[i + 1];
        const CPoint m = Mid(a, b), t = Mid(m, b);
        // The rise is a quarter of the chord. From (0,0) to (400,0), m is (200,0), t is (300,0)
        // and the apex is (200,-100); in the reverse direction it is (200,100).
        const CPoint apex(m.x + (t.y - m.y), m.y - (t.x - m.x));
        CPointList arc;
        // A pair that yields no arc adds no nodes at all, which keeps the groups of three intact.
        if (!ArcPolylineThrough3Points(a.x, a.y, apex.x, apex.y, b.x, b.y, arc, tol)) continue;
        m_ArcNodes.AddTail(a);
        m_ArcNodes.AddTail(apex);
        m_ArcNodes.AddTail(b);
        for (CPoint p : arc) m_ArcPolylines.AddTail(p);
    }
}

// Measures the distance from the reference point a to b along the line and lays it off from a the
// other way. With a at 400 and b at 650 on a line of 1000, the mirrored point is at 150.
int CTDividerPoint::ComputeReverse() {
    if (m_nStep < 1) return 0;
    const CPoint a = m_FirstPick.m_pt;
    const CPoint b = m_bSecondTaken ? m_SecondPick.m_pt : m_PickState.m_Pick.m_pt;
    m_ptForward = b;
    m_bHasReverse = 0;
    m_Division.RemoveAll();
    CPointList line;
    PickPolyline(m_PickState.m_Pick, &line);
    if (line.GetCount() < 2 && m_bSecondTaken) PickPolyline(m_SecondPick, &line);
    if (line.GetCount() < 2) return 0;
    // In this mode m_Division holds the whole line for Draw, not division points.
    m_Division = line;
    CPoint near;
    double off = 0.0;
    // The reference point must lie within 0.1 mm of the line, or there is no length along it to
    // mirror.
    if (!NearestPointOnPolyline(line, a, near, off) || off > 0.1 * GetCurrentUnitsPerMM()) {
        m_Division.RemoveAll();
        return -2;
    }
    const int u = GetCurrentUnitsPerMM();
    const int dA = RoundClamp(std::max(0.0, LengthToPoint(line, a)));
    const int dB = RoundClamp(std::max(0.0, LengthToPoint(line, b)));
    // The distance follows the cursor until the second point is taken; from then on the entered
    // value stands.
    if (!m_bSecondTaken) m_nDistance = std::abs(dB - dA);
    // p is the line's end on the side away from b, q the end on b's side.
    const CPoint p = dA < dB ? line.GetHead() : line.GetTail();
    const CPoint q = dA < dB ? line.GetTail() : line.GetHead();
    if (m_nDistance == 0) {
        m_ptForward = m_ptReverse = a;
        m_bHasReverse = 1;
        return 1;
    }
    CPointList part;
    if (m_bSecondTaken) {
        // The forward point is laid off again because the entered distance may differ from the one
        // picked.
        if (PolylineFromPointToward(u, a.x, a.y, q.x, q.y, line, part)) {
            if (m_nDistance == RoundClamp(ExactPolylineLength(part))) m_ptForward = q;
            else PointAtSignedDistance(part, m_nDistance, &m_ptForward);
        }
    }
    if (a == p) {
        // From the line's end the mirrored point lies on its extension.
        if (PolylineFromPointToward(u, b.x, b.y, p.x, p.y, line, part))
            m_bHasReverse = PointAtSignedDistance(part, -m_nDistance, &m_ptReverse);
    } else if (PolylineFromPointToward(u, a.x, a.y, p.x, p.y, line, part)) {
        // PointAtSignedDistance refuses the exact length, so the end is taken directly. Longer
        // distances run past it: with a at 100 and a distance of 250, the point lies 150 beyond
        // the line's start.
        if (m_nDistance == RoundClamp(ExactPolylineLength(part))) {
            m_ptReverse = p;
            m_bHasReverse = 1;
        } else {
            m_bHasReverse = PointAtSignedDistance(part, m_nDistance, &m_ptReverse);
        }
    }
    return 1;
}

// Calls the base class by name, because this class's own OnLButtonDown does nothing unless Enter
// is held.
int CTDividerPoint::PlaceOnLine(UINT flags, CPoint pt) {
    return CTKSTool::OnLButtonDown(flags, pt);
}

// An ordinary press does nothing; the steps advance on the release.
int CTDividerPoint::OnLButtonDown(UINT flags, CPoint pt) {
    // Enter over a point stands for a press with an offset: the base computes
    // it, and the release takes the pick as it then stands.
    if (!m_bEnterHeld) return 0;
    const int placed = CTKSTool::OnLButtonDown(flags, pt);
    if (placed) {
        // Keeps OnLButtonUp from running OnMouseMove, which would replace the offset pick with a
        // fresh one.
        m_bKeepPick = 1;
        OnLButtonUp(flags | MK_CONTROL, PickToScreen(m_PickState.m_Pick));
        m_bKeepPick = 0;
    }
    return placed;
}

// Gives 1 when the second point is final and 0 when the tool should wait for another click. A
// plain click on a line never ends the stretch; at most it chooses the line to follow.
int CTDividerPoint::ConfirmSecondPick() {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_bSecondOnLine) return 1;
    if (IsOnLinePick(pick.m_nKind)) {
        // A line through the first point becomes the line the stretch follows.
        if (!m_bFirstOnLine) {
            CPointList line;
            PickPolyline(pick, &line);
            CPoint near;
            double d = 0.0;
            if (FindPointInList(line, m_FirstPick.m_pt.x, m_FirstPick.m_pt.y) ||
                (NearestPointOnPolyline(line, m_FirstPick.m_pt, near, d) && near == m_FirstPick.m_pt)) {
                m_ChosenLine = line;
                ComputeDivision(1);
            }
        }
        return 0;
    }
    return 1;
}

int CTDividerPoint::OnLButtonUp(UINT flags, CPoint pt) {
    // Picks again at the release position, so the click acts on what lies under the cursor now.
    if (!m_bKeepPick) OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_NONE) return 0;
    const bool shift = (flags & MK_SHIFT) != 0;
    if (m_nMode == 2) {
        if (m_nStep == 0) {
            if (!IsExistingPointKind(pick.m_nKind)) return 1;
            m_FirstPick = pick;
            m_nStep = 1;
            RedrawToolGraphics();
            return 1;
        }
        if (ComputeDivision(2) != 1 || !m_bHasReverse) return 1;
        m_SecondPick = pick;
        // Set before the dialog opens, so that ComputeReverse no longer replaces the entered
        // length with the measured one.
        m_bSecondTaken = 1;
        CReverseDivisionDlg dlg(this);
        dlg.m_nLength = m_nDistance;
        if (dlg.DoModal() != IDOK) {
            Cancel();
            return 1;
        }
        // A distance that puts a point beyond the model's range is refused:
        // the reference point stays for another try.
        ComputeDivision(2);
        if (!m_bHasReverse || !CTKSTool::InModelRange(m_ptForward) || !CTKSTool::InModelRange(m_ptReverse)) {
            // Lifting the flag lets the next mouse move measure the distance afresh.
            m_bSecondTaken = 0;
            m_SecondPick.Clear();
            RedrawToolGraphics();
            return 1;
        }
        m_nStep = 2;
        Finish();
        return 1;
    }
    if (m_nStep == 0) {
        // A plain click on a line divides it from end to end and finishes at step 0, with no
        // second point.
        if (!shift && IsOnLinePick(pick.m_nKind)) {
            m_FirstPick = pick;
            PickPolyline(pick, &m_WholeLine);
            Finish();
            return 1;
        }
        if (shift && IsOnLinePick(pick.m_nKind)) {
            m_bFirstOnLine = 1;
            // Letting go of Shift while the point is being placed must not change the mode;
            // OnShiftUp checks this flag.
            m_bModeSwitch = 0;
            if (!PlaceOnLine(flags, pt)) {
                m_bFirstOnLine = 0;
                m_bModeSwitch = 1;
                RedrawToolGraphics();
                return 1;
            }
            m_bModeSwitch = 1;
        }
        m_FirstPick = m_PickState.m_Pick;
        m_nStep = 1;
        ComputeDivision(1);
        RedrawToolGraphics();
        return 1;
    }
    // On a piece shown in several sizes the stretch stays in the first point's size.
    if (!shift && m_FirstPick.m_pPiece && pick.m_nSize != m_FirstPick.m_nSize) return 1;
    if (shift && IsOnLinePick(pick.m_nKind)) {
        if (!PlaceOnLine(flags, pt)) return 1;
        // Tells ConfirmSecondPick that this on-line point is a deliberate end, not a choice of
        // line.
        m_bSecondOnLine = 1;
    }
    if (!ConfirmSecondPick()) {
        RedrawToolGraphics();
        return 1;
    }
    m_SecondPick = m_PickState.m_Pick;
    m_nStep = 2;
    Finish();
    return 1;
}

const CGPPrimitive* CTDividerPoint::MarkReference() const {
    if (m_FirstPick.m_pHost) return m_FirstPick.m_pHost;
    // The second pick's element counts only when that pick also recorded a
    // design element; otherwise the marks go into every size.
    return m_SecondPick.m_pElement ? m_SecondPick.m_pHost : nullptr;
}

// Gives 1 only when the design was changed. The emptiness and range checks come before SaveUndo,
// so a refused division leaves no undo step.
int CTDividerPoint::FinishDivide() {
    ComputeDivision(1);
    if (m_Division.IsEmpty()) return 0;
    std::vector<CPoint> points = ListToVector(m_Division);
    // Ends that are not yet design points get marks too. Four parts from an existing point to a
    // new place on a line make 3 inner marks and 1 end mark.
    if (m_nStep >= 1) {
        if (!IsExistingPointKind(m_FirstPick.m_nKind)) points.insert(points.begin(), m_FirstPick.m_pt);
        if (!IsExistingPointKind(m_SecondPick.m_nKind)) points.push_back(m_ptEnd);
    }
    if (m_bArcs && m_ArcNodes.IsEmpty()) return 0;
    for (CPoint p : m_bArcs ? ListToVector(m_ArcNodes) : points)
        if (!CTKSTool::InModelRange(p)) return 0;
    SaveUndo();
    CGPattern* piece = m_FirstPick.m_pPiece;
    const CGPPrimitive* reference = MarkReference();
    if (!m_bArcs) {
        for (CPoint p : points) AddPointMark(piece, NewDesignPoint(piece, p, 1), reference);
        return 1;
    }
    CGDCtrlPointList nodes;
    int i = 0;
    for (CPoint p : m_ArcNodes) {
        auto* node = new CGDCtrlPoint();
        // The middle node of each three is the apex and bends the line; the outer two are corners.
        // Three arcs give 9 nodes on a single line.
        node->m_nType = i++ % 3 == 1 ? NODE_ARC : NODE_CORNER;
        node->m_pPoint = NewDesignPoint(piece, p, 0);
        nodes.AddTail(node);
    }
    AddLineOnNodes(piece, nodes, 0, 0)->SetLineWidth(g_LineKind);
    return 1;
}

// Recomputes from the stored picks and the entered distance, and refuses before SaveUndo if either
// point cannot be used.
int CTDividerPoint::FinishReverse() {
    ComputeDivision(2);
    if (!m_bHasReverse || !CTKSTool::InModelRange(m_ptForward) || !CTKSTool::InModelRange(m_ptReverse)) return 0;
    SaveUndo();
    CGPattern* piece = m_FirstPick.m_pPiece;
    const CGPPrimitive* reference = MarkReference();
    for (CPoint p : {m_ptForward, m_ptReverse}) AddPointMark(piece, NewDesignPoint(piece, p, 1), reference);
    return 1;
}

// Without a style nothing happens and the picks stay. Reset comes after the building, which still
// needs the picks; a full redraw is done only if something was made.
void CTDividerPoint::Finish() {
    if (!GetStyle()) return;
    const int made = m_nMode == 2 ? FinishReverse() : FinishDivide();
    CTKSTool::Finish();
    Reset();
    if (made) Redraw();
    else RedrawToolGraphics();
}

int CTDividerPoint::OnShiftUp() {
    if (m_nStep != 0 || (m_nMode == 1 && !m_bModeSwitch)) return 0;
    // The mode changes between the two calls, so the segment setting is restored under the old
    // mode and saved again under the new one; Reset looks at m_nMode when it overrides that
    // setting.
    Deactivate();
    m_nMode = m_nMode == 1 ? 2 : 1;
    Activate();
    // Picks again at once, so cursor, prompt and preview match the new mode without waiting for a
    // mouse move.
    if (g_ToolHost) OnMouseMove(0, g_ToolHost->GetCursorPos());
    RedrawToolGraphics();
    return 1;
}

int CTDividerPoint::OnDigitDown(char digit) {
    if (m_nMode != 1) return CTKSTool::OnDigitDown(digit);
    // Fewer than two parts make no division, so 0 and 1 count as 2, while 7 gives 7.
    const int count = digit <= '1' ? 2 : digit - '0';
    if (count == g_EqualParts) return 1;
    g_EqualParts = count;
    if (g_ToolHost) g_ToolHost->ShowEqualParts(count);
    ComputeDivision(1);
    RedrawToolGraphics();
    return 1;
}

// Over empty space at step 0 the click goes to the base class. Otherwise it switches between
// points and arcs in the divider and does nothing in the mirrored mode.
int CTDividerPoint::OnRButtonDown(UINT flags, CPoint pt) {
    const int kind = m_PickState.m_Pick.m_nKind;
    if (m_nStep == 0 && (kind == PICK_NONE || kind == PICK_FREE)) {
        CTKSTool::OnRButtonDown(flags, pt);
        RedrawToolGraphics();
        return 0;
    }
    if (m_nMode != 1) {
        RedrawToolGraphics();
        return 0;
    }
    m_bArcs = m_bArcs ? 0 : 1;
    SetToolCursor();
    ComputeDivision(1);
    RedrawToolGraphics();
    return 1;
}

void CTDividerPoint::Cancel() {
    // A line chosen through ConfirmSecondPick is dropped first, keeping the first point; another
    // Cancel then resets the tool. A line that came with the first point cannot be dropped alone,
    // so everything is reset.
    if (m_nMode == 1 && m_ChosenLine.GetCount() && !m_bFirstOnLine) {
        m_ChosenLine.RemoveAll();
        m_ArcPolylines.RemoveAll();
        ComputeDivision(1);
    } else {
        Reset();
    }
    RedrawToolGraphics();
}

int CTDividerPoint::UndoStep() {
    Reset();
    RedrawToolGraphics();
    return 1;
}

// The length lasts through the recomputation only while m_bSecondTaken is set, as it is when
// OnLButtonUp opens the dialog.
void CTDividerPoint::OnReverseLengthChanged(int length) {
    m_nDistance = length;
    ComputeDivision(m_nMode);
    RedrawToolGraphics();
}

COLORREF CTDividerPoint::DivisionDotColour() const { return g_MarkColor1; }

void CTDividerPoint::Draw(CDC* dc) {
    CTKSTool::Draw(dc);
    CGPattern* piece = Piece();
    const float width = static_cast<float>(g_LineThickness);
    auto dot = [&](CPoint p) { DrawDotMark(piece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize); };
    if (m_nMode == 1) {
        const CPickInfo& pick = m_PickState.m_Pick;
        // The place on the line is marked only while Shift or the position dialog shows that a
        // point is being placed there, not when the whole line would be divided.
        if ((pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) && (m_bShiftAtMove || m_bPosDlgOpen))
            DrawPointMark(pick.m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        // While the position dialog is open the end it measures from shows.
        if ((pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) && m_bPosDlgOpen)
            DrawPointMark(pick.m_pPiece, dc, pick.m_ptRef.x, pick.m_ptRef.y, g_MarkColor1, g_PointDotSize,
                          g_PointMarkSize2);
        if (m_bArcs) {
            // The sampled arcs follow one another, each starting where the last ended.
            if (!m_ArcPolylines.IsEmpty()) DrawPointList(piece, dc, m_ArcPolylines, 0, width, g_MarkColor1);
            if (m_nStep >= 1 && m_ChosenLine.GetCount() >= 2)
                DrawPointList(piece, dc, m_ChosenLine, 0, width, g_MarkColor1);
        } else if (m_nStep >= 1) {
            dot(m_FirstPick.m_pt);
            dot(m_ptEnd);
            for (CPoint p : m_Division) dot(p);
        }
        return;
    }
    if (m_nStep < 1) return;
    // This is the line being measured along, drawn one unit wider than the set thickness to stand
    // out.
    if (m_Division.GetCount() >= 2) DrawPointList(piece, dc, m_Division, 0, 1.0f + width, g_MarkColor1);
    dot(m_FirstPick.m_pt);
    // Both crosses wait for a mirrored point, since the forward one alone would not be accepted.
    if (m_bHasReverse) {
        DrawXMark(piece, dc, m_ptForward.x, m_ptForward.y, g_MarkColor1, g_PointMarkSize2);
        DrawXMark(piece, dc, m_ptReverse.x, m_ptReverse.y, g_MarkColor1, g_PointMarkSize2);
    }
}
