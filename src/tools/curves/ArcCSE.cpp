// The arc by centre, start and end.
#include "tools/curves/ArcCSE.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/curves/ArcLengthDlg.h"

#include <cmath>

namespace {
// Draws a circular arc from clicks on centre, start and end or, after Shift switches the mode, a
// full circle around the centre. OnMouseMove refreshes the pick, the radius and the turning
// direction; OnLButtonDown and OnConfirm work from that state and move m_nStep from 0 (centre)
// through 1 (start, or circle radius) and 2 (arc end) to 3 (creation). Finish and MakeCircle then
// build the nodes and reset the tool. m_pPiece, taken from the centre click, decides whether later
// picks are filtered to that piece and whether the other sizes get positions of their own.
constexpr int kCursorArc = 731;
constexpr int kCursorCircle = 826;
constexpr UINT kPromptCentreArc = 38003;
constexpr UINT kPromptStartArc = 38004;
constexpr UINT kPromptCircle = 38021;
constexpr int kDetailPoints = 0xC7;
constexpr int kDetailCircle = 0xC3;
constexpr int kDetailEnd = 7;

// The angle from c->p to c->q in [0, 2π), towards +y.
double Ccw(CPoint c, CPoint p, CPoint q) {
    return LineAngleDiff(c, p, c, q);
}

// The point at distance r from c towards p (p itself when p is c).
CPoint AtRadius(CPoint c, CPoint p, double r) {
    // The point is scaled about c by r / d: with d = 200 and r = 500 the factor is 2.5. The test
    // on d also keeps the division from meeting zero.
    const int d = PointDistance(c, p);
    return d > 0 ? StretchPointAlongLine(p, c, p, r / d) : p;
}

// Of the candidates the one nearest to p, the first of equals.
bool Nearest(const CPoint* candidates, int count, CPoint p, CPoint* out) {
    // With no candidates *out stays untouched; EndOnLine relies on this to keep its fallback
    // point.
    if (count <= 0) return false;
    *out = candidates[0];
    for (int i = 1; i < count; ++i)
        if (PointDistance(candidates[i], p) < PointDistance(*out, p)) *out = candidates[i];
    return true;
}

bool InRange(CPoint p) {
    // The limit holds for each coordinate separately, so the allowed area is a square around the
    // origin.
    return std::abs(p.x) <= kModelValueLimit && std::abs(p.y) <= kModelValueLimit;
}
}  // namespace

CTArcCSE::CTArcCSE() {
    // The qualified name binds the call to this class, whatever a derived class may override.
    CTArcCSE::Reset();
}

// Returns the tool to waiting for a centre. m_bArc is not touched here, so this code keeps the
// mode chosen with Shift for the next drawing.
void CTArcCSE::Reset() {
    CTKSTool::Reset();
    m_pickCentre.Clear();
    m_pickStart.Clear();
    m_pickEnd.Clear();
    m_nRadius = 0;
    m_nTypedValue = 0;
    m_bDialogOpen = 0;
    m_nDirection = 1;
    m_bDirectionFixed = 0;
    m_bRadiusTyped = 0;
    m_SizeValues.clear();
    m_pPiece = nullptr;
    ClearCursorTexts();
    m_bShiftHeld = 0;
}

int CTArcCSE::OnShiftDown() {
    // The key's auto-repeat switches nothing: one switch per press.
    if (!m_bShiftHeld) {
        m_bShiftHeld = 1;
        m_bArc = !m_bArc;
        // Replays the last mouse position, so that cursor, pick filter, prompt and texts change to
        // the new mode without the mouse moving.
        OnMouseMove(0, m_ptMouse);
    }
    return 0;
}

int CTArcCSE::OnShiftUp() {
    m_bShiftHeld = 0;
    return 1;
}

int CTArcCSE::OnBackspaceDown() {
    const int result = CTKSTool::OnBackspaceDown();
    // With no typed text left, the radius follows the mouse again at the next move.
    if (m_strTyped.empty()) m_bRadiusTyped = 0;
    return result;
}

// Passes the click to the base tool only before a centre is set; later it is reported as handled
// and does nothing.
int CTArcCSE::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 0) CTKSTool::OnRButtonDown(flags, pt);
    return 1;
}

void CTArcCSE::Cancel() {
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

// Steps back one click. Returns 0 at step 3, when creation has begun and there is no click left to
// take back.
int CTArcCSE::UndoStep() {
    int result = 1;
    if (m_nStep == 0) {
        Reset();
    } else if (m_nStep == 1) {
        m_pickCentre.Clear();
        m_nStep = 0;
    } else if (m_nStep == 2) {
        m_pickStart.Clear();
        // The turning direction was chosen relative to the start being dropped, so the next start
        // must choose it afresh.
        m_bDirectionFixed = 0;
        m_bRadiusTyped = 0;
        m_nStep = 1;
    } else {
        result = 0;
    }
    RedrawToolGraphics();
    return result;
}

// ---- geometry.

double CTArcCSE::Sweep(CPoint c, CPoint a, CPoint b) const {
    const double u = Ccw(c, a, b);
    // Ccw measures towards +y and direction 1 runs the other way: a Ccw angle of π/2 becomes a
    // sweep of 3π/2. A zero angle stays 0 and does not become a full turn.
    return m_nDirection ? (u > 0.0 ? kTwoPi - u : 0.0) : u;
}

// The inverse of Sweep: turning a by Sweep(c, a, b) lands in the direction of b. For the 3π/2
// above, direction 1 rotates by -3π/2, which is the same as +π/2. Change the sign convention in
// both or in neither.
CPoint CTArcCSE::TurnInDirection(CPoint p, CPoint c, double angle) const {
    const double a = m_nDirection ? -angle : angle;
    RotatePointInPlace(p, c, std::sin(a), std::cos(a));
    return p;
}

void CTArcCSE::GetPickPositions(CPickInfo pick, std::vector<CPoint>* out) {
    *out = GetPickSizePositions(pick);
}

// Finds where the arc ends on a picked line: a real crossing with the circle first, then the
// line's extensions, then the direction of the pick itself. Start() comes back if none of them
// gives a point, which means an arc of no length.
CPoint CTArcCSE::EndOnLine(const CPointList& line, CPoint c, int r, CPoint p) const {
    CPoint end = Start();
    CPointList hits;
    if (IntersectPolylineCircle(line, c.x, c.y, r, hits) > 0) {
        std::vector<CPoint> all;
        for (const CPoint& h : hits) all.push_back(h);
        Nearest(all.data(), static_cast<int>(all.size()), p, &end);
        return end;
    }
    CGStyle* style = GetStyle();
    const int u = style ? style->GetUnitsPerMM() : 100;
    // The extensions of the line's first and last stretch, then the radial line.
    auto across = [&](CPoint a, CPoint b) {
        CPoint two[2];
        const int n = IntersectLine2PCirclePt(a, b, c.x, c.y, r, two[0], two[1]);
        return Nearest(two, n, p, &end);
    };
    CPoint vertex;
    // The head's extension wins whenever it meets the circle, even if the tail's would give a
    // point nearer to p. The vertex, taken at a distance along the line, gives the extension its
    // direction.
    if (VertexAtDistanceOnOpen(line, line.GetHead().x, line.GetHead().y, u, vertex) && across(line.GetHead(), vertex))
        return end;
    if (VertexAtDistanceOnOpen(line, line.GetTail().x, line.GetTail().y, -u, vertex) && across(line.GetTail(), vertex))
        return end;
    // This line runs through the centre and so meets the circle on both sides; Nearest picks the
    // side of p. With p on the centre there is no direction to follow.
    if (p != c) across(c, p);
    return end;
}

CPoint CTArcCSE::EndPointFromPick() const {
    const CPickInfo& pick = m_PickState.m_Pick;
    const CPoint c = Centre(), p = pick.m_pt;
    if (IsOnLinePick(pick.m_nKind) && pick.m_Line1.m_Polyline.GetCount() >= 2)
        return EndOnLine(pick.m_Line1.m_Polyline, c, m_nRadius, p);
    // The pick gives only the direction; the distance is the radius set by the start. A pick at
    // (300, 400) around (0, 0) with radius 1000 ends the arc at (600, 800).
    return p == c ? Start() : AtRadius(c, p, m_nRadius);
}

// Measures a value for each size at the current pick: the arc length in arc mode, the radius in
// circle mode. Besides filling *out it sets m_nTypedValue to the centre size's value, from which
// the dialog's preview starts.
void CTArcCSE::FillSizeValues(std::vector<int>* out) {
    out->clear();
    CGStyle* style = m_pPiece ? m_pPiece->GetStyle() : GetStyle();
    if (!style) return;
    const int sizes = style->GetSizeCount();
    out->assign(static_cast<std::size_t>(sizes), 0);
    std::vector<CPoint> c, p, s;
    GetPickPositions(m_pickCentre, &c);
    GetPickPositions(m_PickState.m_Pick, &p);
    if (m_bArc) GetPickPositions(m_pickStart, &s);
    for (int k = 0; k < sizes; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // A size for which one of the picks has no position keeps the 0 assigned above.
        if (i >= c.size() || i >= p.size() || (m_bArc && i >= s.size())) continue;
        (*out)[i] = m_bArc ? RoundClamp(PointDistance(c[i], s[i]) * Sweep(c[i], s[i], p[i])) : PointDistance(c[i], p[i]);
    }
    const int centre = CentreSize();
    if (centre >= 0 && centre < sizes) m_nTypedValue = (*out)[static_cast<std::size_t>(centre)];
}

bool CTArcCSE::Accepts(int length) const {
    return length > 0 && length <= kModelValueLimit;
}

// ---- moves.

void CTArcCSE::SetPickFilter(int detailArc, int detailCircle) {
    CPickState& state = m_PickState;
    if (m_pPiece) {
        state.SetPieceFilter(m_pPiece);
        state.m_nSizeFilter = CentreSize();
    } else {
        state.SetPieceFilter(nullptr);
        state.m_nKindMask = PICK_AREA_DRAFTING;
    }
    state.m_nDetailMask = m_bArc ? detailArc : detailCircle;
}

// Updates the pick, the values derived from it and the text at the cursor for the current step.
// The click handler runs it first, so what is computed here also decides what a click creates.
int CTArcCSE::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_bArc ? kCursorArc : kCursorCircle);
    m_ptMouse = pt;
    CGStyle* style = GetStyle();
    int result = 0;
    if (m_nStep == 0) {
        m_PickState.SetPieceFilter(nullptr);
        m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        m_PickState.m_nSizeFilter = -1;
        m_PickState.m_nDetailMask = kDetailPoints;
        result = CTKSTool::OnMouseMove(flags, pt);
        SetPrompt(m_bArc ? kPromptCentreArc : kPromptCircle);
    } else if (m_nStep == 1 && style) {
        SetPickFilter(kDetailPoints, kDetailCircle);
        result = CTKSTool::OnMouseMove(flags, pt);
        SetPrompt(m_bArc ? kPromptStartArc : kPromptCircle);
        ClearCursorTexts();
        const CPickInfo& pick = m_PickState.m_Pick;
        // Catching an element takes precedence over typing. This must come before the typed text
        // is looked at below, or the old text would still set the radius.
        if (pick.m_nKind != PICK_FREE) {
            m_strTyped.clear();
            m_bRadiusTyped = 0;
        }
        const CPoint at = style->ScreenToModel(pt);
        CCursorText text;
        if (m_strTyped.empty()) {
            // When OnConfirm replays a click, the text is already empty but this flag is set;
            // measuring here would overwrite the typed radius with a distance rounded through the
            // screen.
            if (!m_bRadiusTyped) {
                m_nRadius = PointDistance(Centre(), pick.m_pt);
                // The threshold is the angle whose arc at this radius is 5 view scale units long,
                // so the dead zone around the start keeps its length as the radius changes.
                m_dThreshold = m_nRadius > 0 ? style->GetViewScale() * 5.0 / m_nRadius : 0.0;
            }
            text.SetLengthText(" R=", m_nRadius, style->GetUnitsPerMM());
        } else {
            text.m_strText = " R=" + m_strTyped;
            m_bRadiusTyped = 1;
        }
        AddCursorText(at.x, at.y, text);
    } else if (m_nStep == 2 && style) {
        SetPickFilter(kDetailEnd, kDetailCircle);
        result = CTKSTool::OnMouseMove(flags, pt);
        SetPrompt(kIdlePromptId);
        const CPoint c = Centre(), s = Start(), p = m_PickState.m_Pick.m_pt;
        const CPoint at = style->ScreenToModel(pt);
        ClearCursorTexts();
        CCursorText text;
        if (m_bArc) {
            // The direction is chosen once, when the mouse leaves the dead zone around the start,
            // and is then kept. That lets the user draw past half a turn without the arc flipping
            // to the other side.
            if (!m_bDirectionFixed) {
                double u = Ccw(c, s, p);
                if (u > 0.01) u = kTwoPi - u;
                if (u > m_dThreshold && u < kTwoPi - m_dThreshold) {
                    // The shorter way round wins. A Ccw angle of π/2 was turned into u = 3π/2 and
                    // gives direction 0; 3π/2 became π/2 and gives 1.
                    m_nDirection = u - kPi > 0 ? 0 : 1;
                    m_bDirectionFixed = 1;
                }
            }
            if (m_strTyped.empty()) {
                double v = Ccw(c, s, p);
                int length = 0;
                if (m_nDirection) {
                    // Just beside the start on the +y side, before a direction is fixed, the
                    // length should read near zero. With radius 1000 and v = 0.002 this shows 2
                    // rather than 6281.
                    if (!m_bDirectionFixed && v < m_dThreshold) v = kTwoPi - v;
                    length = RoundClamp((kTwoPi - v) * m_nRadius);
                } else {
                    length = RoundClamp(m_nRadius * v);
                }
                text.SetLengthText("L=", length, style->GetUnitsPerMM());
            } else {
                text.m_strText = " L=" + m_strTyped;
            }
        } else {
            text.SetLengthText(" R=", PointDistance(c, p), style->GetUnitsPerMM());
        }
        AddCursorText(at.x, at.y, text);
    }
    RedrawToolGraphics();
    return result;
}

// ---- clicks and typed values.

bool CTArcCSE::AskSizeValues() {
    m_bDialogOpen = 1;
    FillSizeValues(&m_SizeValues);
    const int ok = RunSizeDialog();
    m_bDialogOpen = 0;
    // The centre's size takes the value the dialog confirmed (made positive), as every other size does.
    const int size = CentreSize();
    if (ok == IDOK && size >= 0 && size < static_cast<int>(m_SizeValues.size()))
        m_nTypedValue = m_SizeValues[static_cast<std::size_t>(size)];
    return ok == IDOK;
}

int CTArcCSE::RunSizeDialog() {
    CArcLengthDlg dlg(this);
    // The dialog edits a copy, which is taken back only on IDOK, so cancelling leaves m_SizeValues
    // as measured.
    dlg.m_values = m_SizeValues;
    dlg.m_nPreviewSize = CentreSize();
    const int result = dlg.DoModal();
    if (result == IDOK) m_SizeValues = dlg.m_values;
    return result;
}

int CTArcCSE::OnLButtonDown(UINT flags, CPoint pt) {
    // Brings pick, radius and direction up to the click position before they are used; a 0 from
    // the move refuses the click.
    if (!OnMouseMove(flags, pt)) return 0;
    // A reference, so it follows the changes the base click handler makes to the pick.
    const CPickInfo& pick = m_PickState.m_Pick;
    int result = 0;
    if (m_nStep == 0) {
        if (CTKSTool::OnLButtonDown(flags, pt)) {
            m_pickCentre = m_PickState.m_Pick;
            // The piece of the centre, or null, governs the filters and the creation from here
            // until Reset.
            m_pPiece = m_pickCentre.m_pPiece;
            m_nStep = 1;
            result = 1;
        }
    } else if (m_nStep == 1 && m_bArc) {
        if (!m_strTyped.empty()) return OnConfirm();
        if (CTKSTool::OnLButtonDown(flags, pt)) {
            if (m_bRadiusTyped) {
                // Puts back the exact start that OnConfirm computed, since the trip through screen
                // coordinates can round it.
                m_PickState.m_Pick.m_pt = Start();
                m_pickStart = m_PickState.m_Pick;
                m_nStep = 2;
                m_bRadiusTyped = 0;
                result = 1;
            } else if (m_PickState.m_Pick.m_pt != Centre()) {
                CGStyle* style = GetStyle();
                m_nRadius = PointDistance(Centre(), m_PickState.m_Pick.m_pt);
                m_dThreshold = style && m_nRadius > 0 ? style->GetViewScale() * 5.0 / m_nRadius : 0.0;
                m_pickStart = m_PickState.m_Pick;
                m_nStep = 2;
                result = 1;
            }
        }
    } else if (m_nStep == 1 || (m_nStep == 2 && !m_bArc)) {
        // A circle: per size from the dialog over empty space, else the radius measured.
        if (pick.m_nKind == PICK_FREE) {
            if (!AskSizeValues()) {
                Reset();
                RedrawToolGraphics();
                return 0;
            }
            m_nRadius = m_nTypedValue;
        } else {
            m_nRadius = PointDistance(Centre(), pick.m_pt);
            FillSizeValues(&m_SizeValues);
        }
        m_nStep = 3;
        MakeCircle();
        return 1;
    } else if (m_nStep == 2) {
        m_pickEnd = m_PickState.m_Pick;
        if (!m_strTyped.empty()) {
            // Typed text overrides whatever was under the mouse, so the end counts as a free one
            // given by its length.
            m_pickEnd.m_nKind = PICK_FREE;
            return OnConfirm();
        }
        m_ptEnd = EndPointFromPick();
        if (pick.m_nKind == PICK_FREE) {
            if (!AskSizeValues()) {
                Reset();
                RedrawToolGraphics();
                return 0;
            }
            if (m_nRadius <= 0 || !Accepts(m_nTypedValue)) {
                // Nothing to draw: the tool stays where it was.
                RedrawToolGraphics();
                return 0;
            }
            // Length divided by radius is the angle in radians: 1571 on a radius of 1000 turns the
            // start by 1.571, about a quarter circle.
            m_ptEnd = TurnInDirection(Start(), Centre(), static_cast<double>(m_nTypedValue) / m_nRadius);
        }
        if (!InRange(m_ptEnd)) {
            RedrawToolGraphics();
            return 0;
        }
        m_nStep = 3;
        Finish();
        return 1;
    }
    RedrawToolGraphics();
    return result;
}

// Takes the typed text as arc length, start radius or circle radius, depending on mode and step.
// Returns 0 with the step unchanged when the value is not accepted or the result leaves the model
// range.
int CTArcCSE::OnConfirm() {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    // Text that does not read counts as 0.
    const int typed = m_strTyped.empty() ? 0 : TextToLengthCurrent(m_strTyped);
    if (m_bArc && m_nStep == 2 && !m_bRadiusTyped) {
        // A minus sign on a length is ignored, so -50 counts as 50; the direction comes from the
        // mouse. The radii below must be positive as typed.
        const int length = std::abs(typed);
        if (!Accepts(length) || m_nRadius <= 0) return 0;
        const CPoint end = TurnInDirection(Start(), Centre(), static_cast<double>(length) / m_nRadius);
        if (!InRange(end)) return 0;
        m_ptEnd = end;
        // The other sizes are placed from the typed length as from a click in empty space.
        m_pickEnd = m_PickState.m_Pick;
        m_pickEnd.m_nKind = PICK_FREE;
        // A typed length applies to all sizes alike, without asking in the dialog.
        m_SizeValues.assign(static_cast<std::size_t>(style->GetSizeCount()), length);
        m_nStep = 3;
        Finish();
        return 1;
    }
    if (m_bArc && m_nStep == 1) {
        if (!Accepts(typed)) return 0;
        const CPoint c = Centre();
        // With the mouse on the centre there is no direction, so the start goes towards +x.
        const CPoint towards = m_PickState.m_Pick.m_pt == c ? CPoint(c.x + 1, c.y) : m_PickState.m_Pick.m_pt;
        const CPoint start = AtRadius(c, towards, typed);
        if (!InRange(start)) return 0;
        m_nRadius = typed;
        m_dThreshold = style->GetViewScale() * 5.0 / m_nRadius;
        // The text must be empty before the replayed click: OnLButtonDown calls OnConfirm while
        // there is text, and the two would call each other without end.
        m_strTyped.clear();
        m_pickStart.m_pt = start;
        m_bRadiusTyped = 1;
        // The click handler expects screen coordinates, and a piece converts its points
        // differently from the drafting area.
        const CPoint view = m_pPiece ? m_pPiece->PatternToScreen(start.x, start.y) : style->ModelToScreen(start);
        return OnLButtonDown(0, view);
    }
    if (!m_bArc && (m_nStep == 1 || m_nStep == 2)) {
        // A radius of zero or below makes no circle, as in arc mode.
        if (!Accepts(typed)) return 0;
        const CPoint c = Centre();
        // The two opposite corners of the square around the circle cover its extremes in x and y.
        if (!InRange(CPoint(c.x + typed, c.y + typed)) || !InRange(CPoint(c.x - typed, c.y - typed))) return 0;
        m_nRadius = typed;
        m_SizeValues.assign(static_cast<std::size_t>(style->GetSizeCount()), typed);
        m_nStep = 3;
        MakeCircle();
        return 1;
    }
    return 0;
}

// ---- the arc and the circle.

CGDPPoint* CTArcCSE::MakeCentrePoint() {
    // Works on a copy, so m_pickCentre keeps its positions for GradeArcPoints, whatever MakePoint
    // does to the pick.
    CPickInfo centre = m_pickCentre;
    CGDPPoint* point = centre.MakePoint();
    if (point && !m_pPiece) point->SetVisible(1);
    return point;
}

CGDPLine* CTArcCSE::AddArcLine(CGDCtrlPointList& nodes, int closed) {
    CGDPLine* line = AddLineOnNodes(m_pPiece, nodes, closed, 1);
    line->SetLineWidth(g_LineKind);
    line->MarkChanged(-1);
    return line;
}

// Creates the arc as three nodes, start, a point on the way and end. The middle one tells the arc
// apart from the other arc of the same circle between the same ends.
void CTArcCSE::Finish() {
    CGStyle* style = GetStyle();
    if (style && m_nRadius > 0) {
        SaveUndo();
        MakeCentrePoint();
        const CPoint c = Centre(), s = Start(), e = m_ptEnd;
        const double w = Sweep(c, s, e);
        CPoint m;
        Midpoint(s.x, s.y, e.x, e.y, m);
        CPoint q;
        // Past half a turn the chord's midpoint lies on the wrong side of the centre and is turned
        // by 180 degrees. From (1000, 0) over three quarters towards +y to (0, -1000), the
        // midpoint (500, -500) becomes (-500, 500), and q is (-707, 707).
        if (w - kPi > 0.01) {
            CPoint turned = m;
            RotatePointInPlace(turned, c, 0.0, -1.0);
            q = AtRadius(c, turned, m_nRadius);
        } else if (kPi - w > 0.01) {
            q = AtRadius(c, m, m_nRadius);
        } else {
            // Near half a turn the chord's midpoint falls almost on the centre and gives no
            // dependable direction, so a quarter turn from the start is used.
            q = TurnInDirection(s, c, kPi / 2.0);
        }
        // Taken before the nodes are built, so that points already in the piece can be told from
        // those made for this arc.
        const auto existing = PiecePointSet(m_pPiece);
        CGDCtrlPointList nodes;
        BuildCtrlPoints(CentreSize(), m_pPiece, CPointList{s, q, e}, SEG_ARC, &nodes);
        if (nodes.GetCount() == 3) {
            if (m_pPiece) GradeArcPoints(nodes, existing);
            AddArcLine(nodes, 0);
        } else {
            // No line takes over these nodes, so they are freed here.
            for (CGDCtrlPoint* n : nodes) delete n;
        }
    }
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// Places the arc's nodes at the sizes other than the centre's, which BuildCtrlPoints was given.
// Each size has its own centre, start and radius; the kind of end pick decides how its sweep is
// found.
void CTArcCSE::GradeArcPoints(const CGDCtrlPointList& nodes, const std::set<const CGDPPrimitive*>& existing) {
    CGStyle* style = m_pPiece ? m_pPiece->GetStyle() : nullptr;
    if (!style || nodes.GetCount() != 3) return;
    POSITION pos = nodes.GetHeadPosition();
    CGDCtrlPoint* start = nodes.GetNext(pos);
    CGDCtrlPoint* middle = nodes.GetNext(pos);
    CGDCtrlPoint* end = nodes.GetNext(pos);
    // A point found where the arc runs is another element's: the arc's node gets a point of its own.
    auto place = [&](CGDCtrlPoint* node, int size, CPoint at) {
        if (node->m_pPoint && node->m_pPoint->GetPos(size) != at)
            PointToMove(m_pPiece, node, existing)->SetPos(size, at.x, at.y);
    };
    std::vector<CPoint> cs, ss;
    GetPickPositions(m_pickCentre, &cs);
    GetPickPositions(m_pickStart, &ss);
    std::vector<CPoint> ds;
    if (m_pickEnd.m_nKind == PICK_POINT && m_pickEnd.m_pPoint) GetPickPositions(m_pickEnd, &ds);
    for (int k = 0; k < style->GetSizeCount(); ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (k == CentreSize() || i >= cs.size() || i >= ss.size()) continue;
        const CPoint c = cs[i], s = ss[i];
        const int r = PointDistance(c, s);
        // A size whose centre and start coincide keeps what the nodes got.
        if (r <= 0) continue;
        place(start, k, s);
        // A negative value means no end was found; real sweeps start at 0. Such a size has its
        // start placed but keeps the end and middle it has.
        double sweep = -1.0;
        if (m_pickEnd.m_nKind == PICK_FREE && i < m_SizeValues.size()) {
            // The same length gives a different angle on each radius: 1571 is 1.571 on radius 1000
            // but about 0.785 on 2000.
            sweep = static_cast<double>(m_SizeValues[i]) / r;
        } else if (m_pickEnd.m_nKind == PICK_POINT && i < ds.size()) {
            sweep = Sweep(c, s, ds[i]);
        } else if (IsOnLinePick(m_pickEnd.m_nKind)) {
            CPointList line;
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(m_pickEnd.m_pHost)) curve->GetPolyline(k, &line);
            else if (auto* border = dynamic_cast<CGPCurve*>(m_pickEnd.m_pHost)) {
                CCtrlPointList segment;
                for (CGPCtrlPoint* cp : m_pickEnd.m_Line1.m_CtrlPoints) segment.AddTail(cp);
                border->BuildSegmentPolyline(m_pickEnd.m_Line1.m_nSegmentKind, k, segment, &line);
            }
            // The line is rebuilt at this size and cut with this size's circle; the picked point
            // only chooses among several crossings.
            if (line.GetCount() >= 2) sweep = Sweep(c, s, EndOnLine(line, c, r, m_pickEnd.m_pt));
        }
        if (sweep < 0.0) continue;
        const CPoint e = TurnInDirection(s, c, sweep), m = TurnInDirection(s, c, sweep / 2.0);
        // Both are checked before either is placed, so the end is not moved without its middle.
        if (!InRange(e) || !InRange(m)) continue;
        place(end, k, e);
        place(middle, k, m);
    }
}

void CTArcCSE::MakeCircle() {
    CGStyle* style = GetStyle();
    if (style && m_nRadius > 0) {
        SaveUndo();
        CGDPPoint* centre = MakeCentrePoint();
        if (centre) {
            const int size = CentreSize(), r = m_nRadius;
            const CPoint c = centre->GetPos(size);
            const auto existing = PiecePointSet(m_pPiece);
            CGDCtrlPointList nodes;
            // Three points at quarter steps fix the circle: (0, r), (r, 0) and (0, -r) from the
            // centre. The array for the other sizes below must keep this order, because it is
            // matched to the nodes by position.
            BuildCtrlPoints(size, m_pPiece, CPointList{{c.x, c.y + r}, {c.x + r, c.y}, {c.x, c.y - r}}, SEG_CIRCLE, &nodes);
            if (m_pPiece) {
                for (int k = 0; k < style->GetSizeCount(); ++k) {
                    const auto i = static_cast<std::size_t>(k);
                    if (k == size || i >= m_SizeValues.size()) continue;
                    const int rk = m_SizeValues[i];
                    const CPoint ck = centre->GetPos(k);
                    const CPoint at[3] = {{ck.x, ck.y + rk}, {ck.x + rk, ck.y}, {ck.x, ck.y - rk}};
                    int j = 0;
                    for (CGDCtrlPoint* n : nodes) {
                        if (j < 3 && InRange(at[j]) && n->m_pPoint->GetPos(k) != at[j]) {
                            CGDPPoint* point = PointToMove(m_pPiece, n, existing);
                            point->SetPos(k, at[j].x, at[j].y);
                        }
                        ++j;
                    }
                }
            }
            AddArcLine(nodes, 1);
        }
    }
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// ---- drawing.

void CTArcCSE::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    // During the dialog the picture follows the dialog's values, so texts measured at the mouse
    // would not match it.
    if (m_bDialogOpen) ClearCursorTexts();
    // The texts go last, over the marks and the arc.
    DrawWithoutCursorTexts(dc);
    const double tolerance = style->GetUnitsPerMM() * 0.05;
    const float width = ToolLineWidth();
    const CPoint c = Centre(), p = m_PickState.m_Pick.m_pt;
    auto mark = [&](CPoint at) { DrawPointMark(m_pPiece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2); };
    auto circle = [&](CPoint through) {
        CPointList ring;
        CirclePolyline(c.x, c.y, through.x, through.y, ring, tolerance);
        // Repeats the first point at the end so the outline closes.
        if (ring.GetCount() > 0) ring.AddTail(ring.GetHead());
        DrawPointList(m_pPiece, dc, ring, 0, width, g_MarkColor1);
    };
    if (m_nStep == 1 || m_nStep == 2) {
        mark(c);
        if (!m_bArc) {
            circle(m_bDialogOpen ? CPoint(c.x + m_nTypedValue, c.y) : p);
        } else if (m_nStep == 1) {
            DrawPointList(m_pPiece, dc, CPointList{c, p}, 0, width, g_MarkColor1);
        } else {
            const CPoint s = Start();
            mark(s);
            DrawPointList(m_pPiece, dc, CPointList{c, s}, 0, width, g_MarkColor1);
            double a = 0.0;
            if (m_bDialogOpen) {
                // Positive angles here run the way of direction 1, hence the sign change for
                // direction 0.
                a = m_nRadius > 0 ? static_cast<double>(m_nTypedValue) / m_nRadius : 0.0;
                if (!m_nDirection) a = -a;
            } else if (m_bDirectionFixed && !m_nDirection) {
                const double u = Ccw(c, p, s);
                // The angle is taken from the mouse back to the start, so its complement is the
                // sweep from the start. Without the 0.01 test, a mouse exactly on the start would
                // draw a full circle.
                a = u > 0.01 ? -(kTwoPi - u) : -u;
            } else {
                const double u = Ccw(c, s, p);
                a = u > 0.01 ? kTwoPi - u : u;
                // Before the direction is fixed, the shorter way is shown: a mouse 0.5 towards +y
                // gives a = 5.783, which becomes -0.5.
                if (!m_bDirectionFixed && a > kPi) a -= kTwoPi;
            }
            CPointList arc;
            ArcPolylineByAngle(c.x, c.y, s.x, s.y, a, arc, tolerance);
            DrawPointList(m_pPiece, dc, arc, 0, width, g_MarkColor1);
        }
    }
    DrawCursorTexts(dc);
}

// ---- the per-size dialog's questions.

std::vector<int> CTArcCSE::GetArcRadii() const {
    std::vector<CPoint> c, s;
    GetPickPositions(m_pickCentre, &c);
    GetPickPositions(m_pickStart, &s);
    // Covers only sizes for which both centre and start have a position.
    std::vector<int> radii(std::min(c.size(), s.size()), 0);
    for (std::size_t i = 0; i < radii.size(); ++i) radii[i] = PointDistance(c[i], s[i]);
    return radii;
}

void CTArcCSE::SetPreviewValue(int value) {
    // Lets Draw show the value while the dialog is open. It is provisional: on IDOK AskSizeValues
    // replaces it with the confirmed value of the centre's size.
    m_nTypedValue = value;
    RedrawToolGraphics();
}
