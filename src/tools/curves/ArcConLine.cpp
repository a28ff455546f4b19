// Round corner: picks, the preview in Bézier and arc mode, the smooth corner
// dialog, and the corner line with its trims in the drafting area and in
// every size of a piece.
#include "tools/curves/ArcConLine.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <cmath>
#include <iterator>
#include <list>
#include <vector>

namespace {
constexpr int kCursorTrim = 697;
constexpr int kCursorNoTrim = 698;
constexpr COLORREF kSizeCurveColour = RGB(255, 255, 255);
// Cap on the halving in FindArcCentre. That loop normally leaves sooner, through the tolerance or
// through a midpoint that no longer moves.
constexpr int kMaxArcRounds = 1000;

// The distance as a double, taken from the out parameter. The tolerance tests and the half-circle
// radius need the fraction that the int distances used elsewhere do not carry.
double ExactDistance(CPoint a, CPoint b) {
    double exact = 0.0;
    PointDistanceEx(a, b, exact);
    return exact;
}

// The end of the corner nearer to the line: its first point unless its last
// point lies strictly nearer.
CPoint CornerEndNear(const CPointList& corner, const CPointList& line) {
    return PointToPolylineDistance(corner.GetTail(), line) < PointToPolylineDistance(corner.GetHead(), line)
               ? corner.GetTail()
               : corner.GetHead();
}

// Sets the end of the part nearer to t to exactly t.
void SnapNearerEnd(CPointList& part, CPoint t) {
    // IsPartOnCornerSide finds the shared point by exact equality, so a cut end that is one unit
    // off t would make it answer false and the trim would not happen. With both ends equally near,
    // the head is moved.
    if (part.IsEmpty()) return;
    if (PointDistance(part.GetHead(), t) <= PointDistance(part.GetTail(), t)) part.SetAt(part.GetHeadPosition(), t);
    else part.SetAt(part.GetTailPosition(), t);
}

// Cuts the line at t: a runs from the line's start to t, b from t to its end. False when either
// cut fails or leaves fewer than two points; the lists may then hold partial results, so callers
// must not use them.
bool SplitAt(int u, const CPointList& line, CPoint t, CPointList* a, CPointList* b) {
    return PolylineStartToPoint(u, line, t.x, t.y, *a) && PolylinePointToEnd(u, line, t.x, t.y, *b) &&
           a->GetCount() >= 2 && b->GetCount() >= 2;
}

// A null line gives an empty list, which callers catch with their test for fewer than two points.
CPointList LineInSize(CGDPLine* line, int size) {
    CPointList out;
    if (line) line->BuildSizePolyline(size, &out);
    return out;
}
}  // namespace

// The explicit class name shows that a virtual call made during construction stops at this class.
// Reset supplies the starting values, so a new field of the operation belongs there.
CTArcConLine::CTArcConLine() {
    CTArcConLine::Reset();
}

// Ends the current operation and forgets its picks. Finish, Cancel and UndoStep all come through
// here, so values that the corner is built from must be used before this runs.
void CTArcConLine::Reset() {
    CTKSTool::Reset();
    m_pPiece = nullptr;
    for (int i = 0; i < 2; ++i) {
        m_pLine[i] = nullptr;
        m_pCurve[i] = nullptr;
        m_ptsLine[i].RemoveAll();
        m_ptTangent[i] = m_ptSegStart[i] = m_ptSegEnd[i] = m_ptRefEnd[i] = CPoint(0, 0);
        m_bTangentFixed[i] = 0;
        m_dTangentRatio[i] = 0.0;
        m_nTangentLength[i] = 0;
    }
    m_ptsResult.RemoveAll();
    m_sizeCurves.clear();
    m_ptCorner = m_ptMouse = CPoint(0, 0);
    // Negative means not yet derived. The next OnMouseMove computes both from the style's units,
    // for instance 5 and 10 at 100 units per mm.
    m_dCurveTol = m_dFitTol = -1.0;
    // Share of the way from a tangent point to m_ptCorner at which the inner Bézier control point
    // lies: with the tangent point at (0,0) and the corner at (1000,0) it is (642,0).
    m_dCtrlFraction = 0.642;
    m_nSize = -1;
    m_nMode = 0;
    m_nCarryBy = 1;
    m_nArcLine = -1;
    m_bTrim = 1;
    // The two flags start as if Shift had just been released, so the first press toggles the mode
    // and a release without a press returns 0.
    m_bShiftDown = 0;
    m_bShiftUp = 1;
    m_existing.clear();
}

int CTArcConLine::UnitsPerMM() const {
    CGStyle* style = GetStyle();
    return style ? style->GetUnitsPerMM() : 100;
}

// ---- keys and buttons.

int CTArcConLine::OnShiftDown() {
    m_bShiftUp = 0;
    // A held key sends repeated down messages; without this test the mode would flip back and
    // forth for as long as Shift is held.
    if (m_bShiftDown) return 0;
    m_bShiftDown = 1;
    ToggleMode();
    return 1;
}

int CTArcConLine::OnShiftUp() {
    m_bShiftDown = 0;
    if (m_bShiftUp) return 0;
    m_bShiftUp = 1;
    return 1;
}

// Turns the stored mouse position back into pixels and runs a normal mouse move, so pick, cursor
// and preview are recomputed after a switch without the mouse moving. The conversion must match
// the one in OnMouseMove: piece coordinates with a piece set, model coordinates otherwise.
void CTArcConLine::ReplayMove() {
    CGStyle* style = GetStyle();
    if (!style) return;
    const CPoint px = m_pPiece ? m_pPiece->PatternToScreen(m_ptMouse.x, m_ptMouse.y) : style->ModelToScreen(m_ptMouse);
    OnMouseMove(0, px);
}

void CTArcConLine::ToggleMode() {
    m_nMode = m_nMode ? 0 : 1;
    // Tangent points fixed in the mode being left are dropped, otherwise a return to Bézier mode
    // would hold them in place instead of following the cursor.
    for (int i = 0; i < 2; ++i) {
        m_bTangentFixed[i] = 0;
        m_ptTangent[i] = m_ptSegStart[i] = m_ptSegEnd[i] = CPoint(0, 0);
    }
    ReplayMove();
}

void CTArcConLine::ToggleTrim() {
    m_bTrim = m_bTrim ? 0 : 1;
    ReplayMove();
}

int CTArcConLine::OnRButtonDown(UINT flags, CPoint pt) {
    // Before a line is taken the click belongs to the base class; from step 1 on it switches
    // trimming.
    if (m_nStep == 0) CTKSTool::OnRButtonDown(flags, pt);
    else ToggleTrim();
    OnMouseMove(flags, pt);
    return 1;
}

void CTArcConLine::Cancel() {
    Reset();
    RedrawToolGraphics();
}

// Drops the whole operation rather than the last pick, just as Cancel does, and reports the step
// as handled.
int CTArcConLine::UndoStep() {
    Reset();
    RedrawToolGraphics();
    return 1;
}

// ---- picks.

void CTArcConLine::SetPickFilter() {
    // Limits what the base class may pick, so it has to run before CTKSTool::OnMouseMove. After
    // the first pick the second line must come from the same size and the same area, and in a
    // piece from that same piece.
    CPickState& state = m_PickState;
    // While the position dialog places the pick on its line the pick stays,
    // and the preview and the line's highlight follow it: only the filter is set.
    if (!m_bPlacing && !m_bPosDlgOpen) state.Reset();
    state.m_nSizeFilter = -1;
    state.m_pPieceFilter = nullptr;
    state.m_nElementKinds = 2;
    state.m_nPieceKinds = PK_ASSISTANT_CURVE;
    state.m_nDetailMask = PD_FREE | PD_ON_LINE;
    if (m_nStep == 0) {
        state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        return;
    }
    if (m_nSize >= 0) state.m_nSizeFilter = m_nSize;
    // m_pCurve[0] is set just for a pick in a piece, so it decides between the two areas.
    if (m_pCurve[0]) {
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_pPieceFilter = m_pPiece;
    } else {
        state.m_nKindMask = PICK_AREA_DRAFTING;
    }
    // Points and divisions become pickable now because they can fix a tangent point in Bézier mode
    // or complete the corner in arc mode.
    if (m_nStep == 2) state.m_nDetailMask = PD_FREE | PD_POINT | PD_ON_LINE | PD_DIVISION;
}

// Caches both lines as polylines in the working size, once per operation, since a filled list is
// skipped until Reset empties it. The preview, the measuring and TrimLine read these lists, so
// they must be filled before UpdatePreview runs.
void CTArcConLine::FillLinePolylines() {
    for (int i = 0; i < 2; ++i) {
        if (!m_ptsLine[i].IsEmpty()) continue;
        if (m_pLine[i]) m_ptsLine[i] = LineInSize(m_pLine[i], m_nSize);
        else if (m_pCurve[i]) m_ptsLine[i] = LineInSize(m_pCurve[i]->GetLine(), m_nSize);
    }
}

// The order matters: tolerances and size first, then the pick filter, then the polylines, then the
// base class, which updates the pick, and last the preview, which reads that pick. Without a style
// the cursor is still set, but nothing else happens and 0 is returned.
int CTArcConLine::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_bTrim ? kCursorTrim : kCursorNoTrim);
    CGStyle* style = GetStyle();
    if (!style) return 0;
    const int u = style->GetUnitsPerMM();
    if (m_dCurveTol < 0) m_dCurveTol = u * 0.05;
    if (m_dFitTol < 0) m_dFitTol = u * 0.1;
    // Covers the state after Reset, and also a click whose pick carried a negative size.
    if (m_nSize < 0) m_nSize = style->GetBaseSizeIndex();
    m_ptMouse = m_pPiece ? m_pPiece->ScreenToPattern(pt.x, pt.y) : style->ScreenToModel(pt);
    SetPickFilter();
    // Until a box is being drawn, both of its corners follow the cursor, so it starts with no
    // extent.
    if (m_nStep < 2 && !m_bBoxPick) m_ptBoxStart = m_ptBoxEnd = pt;
    if (m_nStep == 2) FillLinePolylines();
    const int result = CTKSTool::OnMouseMove(flags, pt);
    if (m_nStep == 2 || m_nStep == 3) UpdatePreview();
    RedrawToolGraphics();
    return result;
}

// Finds the assistant curve that owns the picked line by comparing line pointers. Null when the
// line belongs to some other primitive of the piece.
CGAssistantCurve* CTArcConLine::FindAssistantCurve(CGPattern* piece, const CGDPLine* line) {
    if (!piece || !line) return nullptr;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
        if (primitive->GetKind() != PK_ASSISTANT_CURVE) continue;
        auto* curve = dynamic_cast<CGAssistantCurve*>(primitive);
        if (curve && curve->GetLine() == line) return curve;
    }
    return nullptr;
}

// Stores the pick as a line in the drafting area or as an assistant curve in a piece. The other
// array stays null at this index, and later code tells the two cases apart by that. On false
// nothing has been stored: there was no line, no matching curve, or the second pick was the first
// one again.
bool CTArcConLine::TakeLine(int index, const CPickInfo& pick) {
    CGDPLine* line = pick.m_Line1.m_pLine;
    if (!line) return false;
    if (!pick.m_pPiece) {
        if (index == 1 && line == m_pLine[0]) return false;
        m_pLine[index] = line;
        return true;
    }
    CGAssistantCurve* curve = FindAssistantCurve(pick.m_pPiece, line);
    if (!curve || (index == 1 && curve == m_pCurve[0])) return false;
    m_pCurve[index] = curve;
    return true;
}

int CTArcConLine::OnLButtonDown(UINT flags, CPoint pt) {
    // Brings pick, cached polylines and preview up to the click position before the click is
    // judged.
    OnMouseMove(flags, pt);
    // A copy, so that changes to m_PickState further down do not alter what this click is judged
    // by.
    const CPickInfo pick = m_PickState.m_Pick;
    auto startBox = [&] {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    };
    if (m_nStep == 0) {
        if (pick.m_nKind == PICK_FREE) {
            startBox();
            // The box is bound to the piece it was started in; OnLButtonUp checks the curves it
            // finds against it.
            m_pPiece = pick.m_pPiece;
            m_nSize = pick.m_nSize;
        } else if (IsOnLinePick(pick.m_nKind)) {
            // Must be set before step 1, because the filter, the coordinate conversion and the
            // drawing depend on it. If TakeLine refuses the line, Reset clears piece and size
            // again.
            m_pPiece = pick.m_Line1.m_pLine ? pick.m_Line1.m_pLine->GetOwnerPattern() : nullptr;
            m_nSize = pick.m_nSize;
            if (TakeLine(0, pick)) m_nStep = 1;
            else Reset();
        }
    } else if (m_nStep == 1) {
        // An empty click keeps the first line and starts a box for the second. Picking the first
        // line again is refused by TakeLine and leaves the step at 1.
        if (pick.m_nKind == PICK_FREE) startBox();
        else if (IsOnLinePick(pick.m_nKind) && TakeLine(1, pick)) m_nStep = 2;
    } else if (m_nStep == 2 && m_nMode == 0) {
        // Bézier mode: a point or division lying on one of the two lines fixes the tangent point
        // of that line. Any other click leaves hasPoint false, or finds no line, and opens the
        // dialog.
        bool hasPoint = false;
        CPoint p;
        if (pick.m_nKind == PICK_POINT && pick.m_pPoint && m_nSize < pick.m_pPoint->GetPosCount()) {
            p = pick.m_pPoint->GetPos(m_nSize);
            hasPoint = true;
        } else if (pick.m_nKind == PICK_DIVISION) {
            p = pick.m_pt;
            hasPoint = true;
        }
        // A point that lies on both lines counts for the first, since FindLineAtPoint tests index
        // 0 before index 1.
        const int line = hasPoint ? FindLineAtPoint(p) : -1;
        if (line < 0) {
            RunSmoothCornerDialog();
        } else {
            // Clicking a second point on the same line replaces its tangent point; the corner is
            // completed when both lines have theirs.
            FindSegmentAtPoint(m_ptsLine[line], p, &m_ptTangent[line], &m_ptSegStart[line], &m_ptSegEnd[line]);
            m_bTangentFixed[line] = 1;
            UpdatePreview();
            if (m_bTangentFixed[0] && m_bTangentFixed[1] && m_ptsResult.GetCount() >= 3) {
                // Must come before Finish: the other sizes are built from these lengths, and
                // Finish ends in Reset.
                MeasureTangentPoints();
                Finish();
            }
        }
    } else if (m_nStep == 2) {
        // Arc mode. A point or division completes the arc at once, while a pick on a line first
        // goes through the base class, which may move it along the line.
        const int kind = pick.m_nKind;
        if (kind == PICK_POINT || kind == PICK_DIVISION || IsOnLinePick(kind)) {
            UpdatePreview();
            if (kind == PICK_POINT || kind == PICK_DIVISION) {
                if (m_ptsResult.GetCount() >= 3) Finish();
            } else if (m_ptsResult.GetCount() >= 3) {
                // Step 3 has to be set before the base call, because BuildPreview then accepts
                // pick.m_pt for whatever kind of pick results. Both outcomes below end in Reset,
                // so the tool does not remain in this step.
                m_nStep = 3;
                const int placed = CTKSTool::OnLButtonDown(flags, pt);
                UpdatePreview();
                if (placed && m_ptsResult.GetCount() >= 3) Finish();
                else Reset();
            }
        }
    }
    RedrawToolGraphics();
    return 1;
}

int CTArcConLine::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // Step 2 and later have no box, and a release after an ordinary click changes nothing.
    if (!m_bBoxPick || m_nStep > 1) return 1;
    m_bBoxPick = 0;
    // The lists are copied and then cleared, so that the next box starts empty and Draw stops
    // showing the old contents.
    const std::vector<CGDPPrimitive*> elements = m_BoxElements;
    const std::vector<CGPPrimitive*> primitives = m_BoxPrimitives;
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    std::vector<CGDPLine*> lines;
    for (CGDPPrimitive* e : elements)
        if (auto* line = dynamic_cast<CGDPLine*>(e)) lines.push_back(line);
    std::vector<CGAssistantCurve*> curves;
    for (CGPPrimitive* p : primitives)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(p)) curves.push_back(curve);
    if (m_nStep == 0) {
        if (!m_pPiece) {
            // In the drafting area a box may take one line or both at once; with any other number
            // the tool stays at step 0.
            if (lines.size() == 1 || lines.size() == 2) {
                m_pLine[0] = lines.front();
                m_nStep = 1;
                if (lines.size() == 2) {
                    m_pLine[1] = lines.back();
                    m_nStep = 2;
                }
            }
        } else if (curves.size() == 2) {
            // In a piece the first box must hold exactly two curves, both of the piece it was
            // started in; a curve of another piece ends the operation.
            if (curves[0]->GetPattern() != m_pPiece || curves[1]->GetPattern() != m_pPiece) {
                Reset();
                RedrawToolGraphics();
                return 0;
            }
            m_pCurve[0] = curves[0];
            m_pCurve[1] = curves[1];
            m_nStep = 2;
        }
    } else if (m_pLine[0] && lines.size() == 1 && lines[0] != m_pLine[0]) {
        // The second box must hold exactly one line, different from the first. A box that also
        // catches the first line holds two and changes nothing.
        m_pLine[1] = lines[0];
        m_nStep = 2;
    } else if (m_pCurve[0] && curves.size() == 1 && curves[0] != m_pCurve[0] && curves[0]->GetPattern() == m_pPiece) {
        m_pCurve[1] = curves[0];
        m_nStep = 2;
    }
    RedrawToolGraphics();
    return 1;
}

// Index of the line that p lies on, or -1. Being an end counts at once; otherwise p is on the line
// if the line can be cut there from both sides. Lines with fewer than two points are passed over.
int CTArcConLine::FindLineAtPoint(CPoint p) const {
    const int u = UnitsPerMM();
    for (int i = 0; i < 2; ++i) {
        const CPointList& line = m_ptsLine[i];
        if (line.GetCount() < 2) continue;
        if (p == line.GetHead() || p == line.GetTail()) return i;
        CPointList a, b;
        if (PolylineStartToPoint(u, line, p.x, p.y, a) && PolylinePointToEnd(u, line, p.x, p.y, b)) return i;
    }
    return -1;
}

// ---- the dialog.

void CTArcConLine::SetSmoothCornerEnds(CPoint end1, CPoint end2) {
    // These are the ends the carried distances start from. BuildCornerInSize looks for the
    // matching end in the other sizes by nearness to these points, so they must be in working-size
    // coordinates.
    m_ptRefEnd[0] = end1;
    m_ptRefEnd[1] = end2;
}

// Projects the given points onto their lines and rebuilds the preview from them. This relies on
// both m_bTangentFixed flags being set, as RunSmoothCornerDialog does; otherwise BuildPreview
// would replace the points with the cursor's projection.
void CTArcConLine::SetSmoothCornerStarts(CPoint start1, CPoint start2) {
    const CPoint starts[2] = {start1, start2};
    for (int i = 0; i < 2; ++i) FindSegmentAtPoint(m_ptsLine[i], starts[i], &m_ptTangent[i], &m_ptSegStart[i], &m_ptSegEnd[i]);
    UpdatePreview();
    RedrawToolGraphics();
}

void CTArcConLine::RunSmoothCornerDialog() {
    m_nStep = 3;
    RedrawToolGraphics();
    // Set before the dialog opens, so that mouse moves behind it do not drag the tangent points
    // along.
    m_bTangentFixed[0] = m_bTangentFixed[1] = 1;
    CSmoothCornerDlg dlg(this);
    // OK alone is not enough: if the chosen points gave no curve, for example because the segments
    // are parallel, the operation is dropped.
    if (dlg.DoModal() == IDOK && m_ptsResult.GetCount() >= 3) {
        // 0 carries the tangent points into the other sizes by ratio, 1 by length. The dialog's
        // values have to be copied before Finish, which builds those sizes.
        m_nCarryBy = dlg.m_nMode == 0 ? 0 : 1;
        m_nTangentLength[0] = dlg.m_nDist1;
        m_nTangentLength[1] = dlg.m_nDist2;
        m_dTangentRatio[0] = dlg.m_dRatio1;
        m_dTangentRatio[1] = dlg.m_dRatio2;
        Finish();
    } else {
        Reset();
    }
}

// ---- geometry.

void CTArcConLine::FindSegmentAtPoint(const CPointList& line, CPoint p, CPoint* foot, CPoint* segStart,
                                      CPoint* segEnd) {
    // The polyline without consecutive repeats.
    std::vector<CPoint> v;
    // Repeated points are dropped so that no segment has zero length, which would leave no
    // direction for the foot and its parameter.
    v.reserve(static_cast<std::size_t>(line.GetCount()));
    for (const CPoint& q : line)
        if (v.empty() || !(v.back() == q)) v.push_back(q);
    *foot = *segStart = *segEnd = CPoint(0, 0);
    // With fewer than two distinct points the outputs stay at (0,0).
    if (v.size() < 2) return;
    // The first segment in line order that holds the foot is taken, not the nearest. For (0,0),
    // (100,0), (100,100) and p = (90,60) the result is (90,0) on the first segment, although
    // (100,60) on the second is closer.
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        CPoint f;
        FootOnLinePts(v[i], v[i + 1], p, f);
        const double t = SegmentParameter(f, v[i], v[i + 1]);
        // Both ends count as part of the segment: they are compared exactly, and the parameter
        // test covers the inside.
        if (f == v[i] || f == v[i + 1] || (t > 0.0 && t < 1.0)) {
            *foot = f;
            *segStart = v[i];
            *segEnd = v[i + 1];
            return;
        }
    }
    // No segment carries the foot: the nearest vertex, the first of equals.
    std::size_t best = 0;
    // -1 stands for no distance yet. The squares need 64 bits: a difference of 50000 gives
    // 2500000000, more than an int holds. The segment returned runs from the best vertex to the
    // next one, or to the previous one when the best is the last; v has at least two points, so
    // one of them exists.
    long long bestDistance = -1;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const long long dx = static_cast<long long>(v[i].x) - p.x, dy = static_cast<long long>(v[i].y) - p.y;
        if (bestDistance < 0 || dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = i;
        }
    }
    *foot = *segStart = v[best];
    *segEnd = best + 1 < v.size() ? v[best + 1] : v[best - 1];
}

CPoint CTArcConLine::EvalBezier(const CPoint (&c)[4], double t) {
    // Outside 0 to 1 the answer is (0,0), not a point on the extended curve.
    if (t < 0.0 || t > 1.0) return CPoint(0, 0);
    auto coordinate = [t](double p0, double p1, double p2, double p3) {
        // The cubic as a polynomial in t. With 0, 0, 100, 100 at t = 0.5: a1 = 0, a2 = 300, a3 =
        // -200, and the nested form gives 50.
        const double a1 = 3.0 * (p1 - p0), a2 = 3.0 * p0 - 6.0 * p1 + 3.0 * p2, a3 = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
        return ((a3 * t + a2) * t + a1) * t + p0;
    };
    return CPoint(RoundClamp(coordinate(c[0].x, c[1].x, c[2].x, c[3].x)),
                  RoundClamp(coordinate(c[0].y, c[1].y, c[2].y, c[3].y)));
}

// Turns the curve into a polyline by halving parameter intervals until the curve's middle is
// within the tolerance of the chord. After an insertion the iterator stays put, so the first half
// is tested next; the list keeps that iterator valid.
CPointList CTArcConLine::SampleBezier(const CPoint (&c)[4], double tolerance) {
    // Starting with 0 and 1 alone, a symmetric S, whose middle lies on its chord, would end at
    // once as a straight line.
    std::list<double> params = {0.0, 0.25, 0.5, 0.75, 1.0};
    auto it = params.begin();
    while (std::next(it) != params.end()) {
        const double t0 = *it, t1 = *std::next(it);
        const CPoint a = EvalBezier(c, t0), b = EvalBezier(c, t1);
        // Too short a chord, or too many samples, ends the splitting here. Once the cap is reached
        // the remaining intervals are just stepped over, so the loop terminates.
        if (a == b || ExactDistance(a, b) < tolerance || static_cast<int>(params.size()) >= kMaxBezierSamples) {
            ++it;
            continue;
        }
        const double tm = (t0 + t1) / 2.0;
        const CPoint m = EvalBezier(c, tm);
        CPoint f;
        FootOnLinePts(a, b, m, f);
        if (ExactDistance(m, f) < tolerance || f == a || f == b) {
            ++it;
            continue;
        }
        params.insert(std::next(it), tm);
    }
    CPointList out;
    for (double t : params) out.AddTail(EvalBezier(c, t));
    // The ends are set to the exact tangent points, because trimming and joining later compare
    // points for equality.
    out.SetAt(out.GetHeadPosition(), c[0]);
    out.SetAt(out.GetTailPosition(), c[3]);
    RemoveDuplicatePointsOpen(out);
    return out;
}

// Searches the segment from t to i, the normal of the first line, for the point as far from t as
// from lineB. With t = (100,0) and lineB rising at 45 degrees from (0,0), i is (100,100): at
// (100,50) the distances are 50 and 35, so hi moves; at (100,25) they are 25 and 53, so lo moves;
// it closes in on about (100,41). m_dFitTol must have been set, as a negative value is never met.
bool CTArcConLine::FindArcCentre(const CPointList& lineB, CPoint t, CPoint i, CPoint* centre, CPoint* tb) const {
    if (lineB.GetCount() < 2 || t == i) return false;
    CPoint lo = t, hi = i;
    for (int round = 0; round < kMaxArcRounds; ++round) {
        CPoint m;
        Midpoint(lo.x, lo.y, hi.x, hi.y, m);
        CPoint f, s0, s1;
        FindSegmentAtPoint(lineB, m, &f, &s0, &s1);
        const double d1 = ExactDistance(m, t), d2 = ExactDistance(m, f);
        if (std::fabs(d1 - d2) < m_dFitTol) {
            *centre = m;
            *tb = f;
            return true;
        }
        // Once the midpoint no longer moves every further round repeats this one.
        if (m == lo || m == hi) return false;
        // Nearer to t than to the line means the centre lies further towards i.
        if (d1 < d2) lo = m;
        else hi = m;
    }
    return false;
}

// Gives start, middle and end of an arc that leaves la at the foot of p and reaches lb. If the
// normal at that foot meets lb, the centre is searched on it; if not, a pair of two-point lines is
// solved from their intersection. On false the array must not be used.
bool CTArcConLine::BuildTangentArc(CPoint p, const CPointList& la, const CPointList& lb, CPoint (&out)[3]) const {
    if (m_nMode != 1 || la.GetCount() < 2 || lb.GetCount() < 2) return false;
    CPoint t, s0, s1;
    FindSegmentAtPoint(la, p, &t, &s0, &s1);
    // A second point of the segment, distinct from t, is needed for a direction; turned about t it
    // gives the normal on which the centre must lie.
    CPoint n = s1 == t ? s0 : s1;
    RotatePointInPlace(n, t, 1.0, 0.0);
    CPointList hits;
    IntersectLine2PPolyline(t.x, t.y, n.x, n.y, lb, hits);
    if (!hits.IsEmpty()) {
        // A curved lb can be hit several times; the hit closest to t limits the search. If that
        // hit is t itself, FindArcCentre refuses it.
        CPoint nearest = hits.GetHead();
        for (const CPoint& h : hits)
            if (PointDistance(h, t) < PointDistance(nearest, t)) nearest = h;
        CPoint centre, tb;
        if (!FindArcCentre(lb, t, nearest, &centre, &tb)) return false;
        CPoint m;
        Midpoint(t.x, t.y, tb.x, tb.y, m);
        if (!(m == centre)) {
            // The arc's middle lies on the ray from the centre through the chord's middle, one
            // radius out. Centre (0,0), t (100,0) and tb (0,100) give m = (50,50), dm = 71 and a
            // factor of 100/71, so about (70,70).
            const int dm = PointDistance(centre, m);
            if (dm == 0) return false;
            const CPoint middle = PointAtFraction(centre.x, centre.y, m.x, m.y,
                                                  static_cast<double>(PointDistance(centre, t)) / dm);
            // A tangent point at the end of a curved line is refused.
            if (lb.GetCount() >= 3 && (tb == lb.GetHead() || tb == lb.GetTail())) return false;
            out[0] = t;
            out[1] = middle;
            out[2] = tb;
            return true;
        }
        // The chord passes through the centre, a half circle, so its middle gives no direction.
        // The far end of lb reflected in the centre gives one instead: centre (0,50) and far end
        // (200,100) give (-200,0), so the arc bulges away from the line.
        const double r = ExactDistance(centre, t);
        const CPoint far = PointDistance(tb, lb.GetHead()) < PointDistance(tb, lb.GetTail()) ? lb.GetTail() : lb.GetHead();
        const CPoint reflected(RoundClamp(2.0 * centre.x - far.x), RoundClamp(2.0 * centre.y - far.y));
        if (reflected == centre) return false;
        out[0] = t;
        out[1] = PointAtFraction(centre.x, centre.y, reflected.x, reflected.y, r / ExactDistance(centre, reflected));
        out[2] = tb;
        return true;
    }
    if (la.GetCount() != 2 || lb.GetCount() != 2 || AreParallel(la.GetHead(), la.GetTail(), lb.GetHead(), lb.GetTail()))
        return false;
    CPoint x;
    IntersectLinesRef(la.GetHead(), la.GetTail(), lb.GetHead(), lb.GetTail(), x);
    // At the intersection itself both tangent lengths are zero and there is no arc.
    if (x == t) return false;
    // The end further from the intersection gives the direction in which lb leaves it, and keeps
    // xf from being zero unless the line has no length.
    const CPoint f = PointDistance(x, lb.GetHead()) > PointDistance(x, lb.GetTail()) ? lb.GetHead() : lb.GetTail();
    const int xf = PointDistance(x, f);
    if (xf == 0) return false;
    // The second tangent point lies as far from the intersection as the first. With x = (0,0), t =
    // (100,0) and f = (0,200) the factor is 0.5 and t2 is (0,100).
    const CPoint t2 = PointAtFraction(x.x, x.y, f.x, f.y, static_cast<double>(PointDistance(x, t)) / xf);
    CPoint m, mirrored;
    Midpoint(t.x, t.y, t2.x, t2.y, m);
    // The intersection mirrored in the chord is the point the middle is laid out from. In the same
    // example it is (100,100), m is (50,50), and the middle lands at about (30,30).
    MirrorPoint2P(x, t, t2, mirrored);
    const int dm = PointDistance(mirrored, m);
    if (dm == 0) return false;
    out[0] = t;
    out[1] = PointAtFraction(mirrored.x, mirrored.y, m.x, m.y, static_cast<double>(PointDistance(mirrored, t)) / dm);
    out[2] = t2;
    return true;
}

void CTArcConLine::UpdatePreview() {
    BuildPreview();
}

void CTArcConLine::BuildPreview() {
    // Emptied first, so that each early return below leaves no result; callers take fewer than
    // three points as no corner.
    m_ptsResult.RemoveAll();
    if (m_ptsLine[0].GetCount() < 2 || m_ptsLine[1].GetCount() < 2) return;
    const CPickInfo& pick = m_PickState.m_Pick;
    // For a picked point its position in the working size is used, provided it has one for that
    // size; otherwise the pick's own position.
    CPoint cursor = pick.m_pt;
    if (pick.m_nKind == PICK_POINT && pick.m_pPoint && m_nSize < pick.m_pPoint->GetPosCount())
        cursor = pick.m_pPoint->GetPos(m_nSize);
    if (m_nMode == 0) {
        for (int i = 0; i < 2; ++i)
            if (!m_bTangentFixed[i])
                FindSegmentAtPoint(m_ptsLine[i], cursor, &m_ptTangent[i], &m_ptSegStart[i], &m_ptSegEnd[i]);
        // Parallel segments have no intersection to aim the control points at. The segments are
        // treated as endless lines here, so the corner may lie beyond them.
        if (AreParallel(m_ptSegStart[0], m_ptSegEnd[0], m_ptSegStart[1], m_ptSegEnd[1])) return;
        IntersectLinesRef(m_ptSegStart[0], m_ptSegEnd[0], m_ptSegStart[1], m_ptSegEnd[1], m_ptCorner);
        // Both inner control points lie on the way to the corner, which makes the curve tangent to
        // both segments. With tangent points (0,0) and (1000,1000) and the corner (1000,0) they
        // are (642,0) and (1000,358).
        const CPoint c[4] = {m_ptTangent[0],
                             PointAtFraction(m_ptTangent[0].x, m_ptTangent[0].y, m_ptCorner.x, m_ptCorner.y, m_dCtrlFraction),
                             PointAtFraction(m_ptTangent[1].x, m_ptTangent[1].y, m_ptCorner.x, m_ptCorner.y, m_dCtrlFraction),
                             m_ptTangent[1]};
        m_ptsResult = SampleBezier(c, m_dCurveTol);
        return;
    }
    bool has = false;
    CPoint p;
    const int kind = pick.m_nKind;
    // In step 3 whatever pick exists is used, since the position has been placed; before that a
    // model point must be an end of one of the lines, tested below.
    if (m_nStep == 3 || IsOnLinePick(kind) || kind == PICK_DIVISION) {
        p = pick.m_pt;
        has = kind != PICK_NONE;
    } else if (kind == PICK_POINT && pick.m_pPoint && m_nSize < pick.m_pPoint->GetPosCount()) {
        p = pick.m_pPoint->GetPos(m_nSize);
        for (const CPointList& line : m_ptsLine) has = has || p == line.GetHead() || p == line.GetTail();
    }
    if (!has) return;
    const double d0 = PointToPolylineDistance(p, m_ptsLine[0]), d1 = PointToPolylineDistance(p, m_ptsLine[1]);
    // The arc starts on the line nearer to p, the second when both are equally near.
    // BuildCornerInSize uses the same index, so that the other sizes start on the same line.
    m_nArcLine = d1 > d0 ? 0 : 1;
    CPoint arc[3];
    if (!BuildTangentArc(p, m_ptsLine[m_nArcLine], m_ptsLine[1 - m_nArcLine], arc)) return;
    if (!ArcPolylineThrough3Points(arc[0].x, arc[0].y, arc[1].x, arc[1].y, arc[2].x, arc[2].y, m_ptsResult, m_dCurveTol))
        m_ptsResult.RemoveAll();
}

void CTArcConLine::MeasureAlong(const CPointList& line, CPoint t, CPoint* refEnd, int* length, double* ratio) const {
    *refEnd = line.GetHead();
    *length = 0;
    *ratio = 0.0;
    // Measures t from the nearer end of the line. On a line of 1000, t at 300 gives the head, 300
    // and 0.3; t at 700 gives the tail, 300 and 0.3. If t is not on the line, the result stays
    // head, 0 and 0.
    if (line.GetCount() < 2) return;
    if (t == line.GetHead() || t == line.GetTail()) {
        *refEnd = t;
        return;
    }
    const int u = UnitsPerMM();
    CPointList a, b;
    if (!PolylineStartToPoint(u, line, t.x, t.y, a) || !PolylinePointToEnd(u, line, t.x, t.y, b)) return;
    const int la = PolylineLength(a), lb = PolylineLength(b), total = PolylineLength(line);
    // When t is exactly in the middle, the tail is the reference.
    if (la < lb) {
        *refEnd = line.GetHead();
        *length = la;
    } else {
        *refEnd = line.GetTail();
        *length = lb;
    }
    *ratio = total > 0 ? static_cast<double>(*length) / total : 0.0;
}

void CTArcConLine::MeasureTangentPoints() {
    // Tangent points picked by clicks are carried into the other sizes by length; only the dialog
    // can choose the ratio.
    m_nCarryBy = 1;
    for (int i = 0; i < 2; ++i) {
        m_nTangentLength[i] = 0;
        m_dTangentRatio[i] = 0.0;
        m_ptRefEnd[i] = m_ptsLine[i].IsEmpty() ? CPoint(0, 0) : m_ptsLine[i].GetHead();
    }
    if (m_ptsResult.GetCount() < 3) return;
    for (int i = 0; i < 2; ++i)
        MeasureAlong(m_ptsLine[i], CornerEndNear(m_ptsResult, m_ptsLine[i]), &m_ptRefEnd[i], &m_nTangentLength[i],
                     &m_dTangentRatio[i]);
}

CPoint CTArcConLine::CarriedPoint(const CPointList& line, CPoint refEnd, int byRatio, double ratio, int length,
                                  bool arcAtRef) const {
    const int u = UnitsPerMM();
    // refEnd has to equal an end of this very line. Measured from the last point, distances are
    // negative so that they run back along the line.
    const bool fromFirst = refEnd == line.GetHead();
    const CPoint opposite = fromFirst ? line.GetTail() : line.GetHead();
    const int total = PolylineLength(line);
    CPoint p;
    if (byRatio) {
        // A ratio of 0.3 on a line of 800 gives 240 from the reference end. If no point is found
        // there, arcs fall back to the reference end and Bézier corners to the opposite one.
        const double along = ratio * total;
        if (PointAtDistanceOnOpen(u, line, refEnd.x, refEnd.y, fromFirst ? along : -along, p)) return p;
        return arcAtRef ? refEnd : opposite;
    }
    // A line shorter than the carried length in this size gives its far end: 300 on a line of 250
    // cannot be laid off.
    if (total < length) return opposite;
    if (PointAtDistanceOnOpen(u, line, refEnd.x, refEnd.y, fromFirst ? length : -length, p)) return p;
    return refEnd;
}

// ---- the corner line.

void CTArcConLine::Finish() {
    if (m_ptsResult.GetCount() >= 3) {
        // The undo state must be saved before the model changes. Likewise m_existing must be
        // recorded before new points are created, because JoinSizeCurveEnds uses it to tell the
        // piece's earlier points from the new ones.
        SaveUndo();
        m_existing = PiecePointSet(m_pPiece);
        if (m_pPiece) MakeCornerInPiece();
        else MakeCornerInDrafting();
        CTKSTool::Finish();
    }
    Reset();
    Redraw();
}

// Reduces the samples to the points that become nodes. An arc needs exactly three: both ends and
// the sample furthest out. If the spline fit fails, the samples themselves are returned with
// SEG_STRAIGHT, and callers can recognise the failure by that type.
bool CTArcConLine::CornerKeys(const CPointList& samples, int type, CPointList* keys, int* nodeType) const {
    keys->RemoveAll();
    if (samples.GetCount() < 2) return false;
    *nodeType = type;
    if (type == SEG_ARC) {
        if (samples.GetCount() >= 3) {
            keys->AddTail(samples.GetHead());
            keys->AddTail(samples.GetTail());
            InsertFarthestKeyPoint(samples, *keys);
        }
        return keys->GetCount() == 3;
    }
    if (!FitSplineKeyPointsEx(UnitsPerMM(), samples, *keys, m_dCurveTol, m_dFitTol, 0, CPoint(), 0, CPoint(), 0, 0)) {
        *keys = samples;
        *nodeType = SEG_STRAIGHT;
    }
    return keys->GetCount() >= 2;
}

CGDPLine* CTArcConLine::AddCornerLine(int size, const CPointList& keys, int nodeType, COLORREF colour) {
    CGStyle* style = GetStyle();
    CGDCtrlPointList nodes;
    BuildCtrlPoints(size, m_pPiece, keys, nodeType, &nodes);
    if (nodes.GetCount() < 2) {
        // No line has taken these nodes yet, so they have to be deleted here.
        for (CGDCtrlPoint* n : nodes) delete n;
        return nullptr;
    }
    CGDPLine* line = m_pPiece ? new CGDPLine(m_pPiece, colour, 1) : new CGDPLine(style, colour, 1);
    if (m_pPiece) m_pPiece->AddCtrlPoint(line);
    else style->AddCtrlPoint(line);
    line->SetNodes(nodes);
    line->SetLineType(g_LineStyle);
    line->SetLineWidth(g_LineKind);
    return line;
}

CGDPLine* CTArcConLine::AddWorkingSizeCorner(COLORREF colour) {
    // In the working size a corner whose keys do not fit takes every sample
    // as a curve node.
    CPointList keys;
    int type = SEG_SPLINE;
    // Two failures meet here. A failed fit has already put the samples into keys and needs just
    // the type changed; a failed arc has unusable keys, so they are replaced by the samples first.
    if (!CornerKeys(m_ptsResult, m_nMode ? SEG_ARC : SEG_SPLINE, &keys, &type) || type == SEG_STRAIGHT) {
        if (type != SEG_STRAIGHT) keys = m_ptsResult;
        type = SEG_SPLINE;
    }
    return AddCornerLine(m_nSize, keys, type, colour);
}

void CTArcConLine::MakeCornerInDrafting() {
    // Without a corner line the picked lines stay whole.
    if (!AddWorkingSizeCorner(g_LineColor)) return;
    if (m_bTrim) {
        TrimLine(0);
        TrimLine(1);
    }
}

// Tells whether a part runs from t towards the corner and so has to go. It compares the directions
// from t to the next point of each list: an angle under 90 degrees, a positive cosine, means yes.
// t must be an exact end of both lists, otherwise the answer is false.
bool CTArcConLine::IsPartOnCornerSide(CPoint t, const CPointList& part, const CPointList& corner) {
    if (part.GetCount() < 2 || corner.GetCount() < 2) return false;
    auto neighbour = [&](const CPointList& list, CPoint* out) {
        POSITION pos = nullptr;
        if (list.GetHead() == t) {
            pos = list.GetHeadPosition();
            list.GetNext(pos);
        } else if (list.GetTail() == t) {
            pos = list.GetTailPosition();
            list.GetPrev(pos);
        } else {
            return false;
        }
        *out = list.GetAt(pos);
        return true;
    };
    CPoint a, b;
    if (!neighbour(part, &a) || !neighbour(corner, &b)) return false;
    double cosA = 0.0, sinA = 0.0;
    if (!AngleCosSin(t, a, t, b, cosA, sinA)) return false;
    return cosA > 0.0;
}

// Cuts line i where the corner touches it, drops the part on the corner's side and keeps the rest
// as a new line. If neither part runs towards the corner, the line stays as it was.
void CTArcConLine::TrimLine(int i) {
    if (!m_bTrim || m_ptsResult.GetCount() < 3 || i < 0 || i > 1 || m_ptsLine[i].GetCount() < 2) return;
    const CPointList& line = m_ptsLine[i];
    CGDPLine* picked = m_pLine[i] ? m_pLine[i] : (m_pCurve[i] ? m_pCurve[i]->GetLine() : nullptr);
    if (!picked) return;
    // In the drafting area the line is deleted and its pointer cleared. In a piece the curve just
    // leaves the working size, and MakeCornerInPiece deletes it once no size has it.
    auto removeOld = [&] {
        if (m_pLine[i]) {
            if (GetStyle()->FindCtrlPoint(m_pLine[i])) GetStyle()->DeleteCtrlPoint(m_pLine[i]);
            m_pLine[i] = nullptr;
        } else if (m_pPiece->FindPrimitive(m_pCurve[i])) {
            m_pPiece->RemoveFromSize(m_nSize, m_pCurve[i]);
        }
    };
    const CPoint t = CornerEndNear(m_ptsResult, line);
    // Touching at an end leaves nothing to split: the line either goes entirely or stays.
    if (t == line.GetHead() || t == line.GetTail()) {
        if (IsPartOnCornerSide(t, line, m_ptsResult)) removeOld();
        return;
    }
    CPointList a, b;
    if (!SplitAt(UnitsPerMM(), line, t, &a, &b)) return;
    SnapNearerEnd(a, t);
    const CPointList* survivor = nullptr;
    if (IsPartOnCornerSide(t, a, m_ptsResult)) {
        survivor = &b;
    } else {
        SnapNearerEnd(b, t);
        if (IsPartOnCornerSide(t, b, m_ptsResult)) survivor = &a;
    }
    if (!survivor) return;
    if (m_pPiece) {
        CGDPLine* made = NewLineFromPart(m_nSize, picked, *survivor, false);
        if (made) {
            auto* curve = new CGAssistantCurve(m_pPiece, made);
            m_pPiece->AddPrimitive(curve);
            m_pPiece->AddToSize(m_nSize, curve);
        }
    } else {
        NewLineFromPart(m_nSize, picked, *survivor);
    }
    // Comes last, because NewLineFromPart is given the picked line, which this deletes in the
    // drafting area.
    removeOld();
}

void CTArcConLine::MakeCornerInPiece() {
    CGStyle* style = GetStyle();
    if (style->GetSizeCount() <= 1) {
        CGDPLine* line = AddWorkingSizeCorner(style->GetSize(m_nSize)->GetColor());
        if (!line) return;
        auto* curve = new CGAssistantCurve(m_pPiece, line);
        m_pPiece->AddPrimitive(curve);
        m_pPiece->AddToSize(m_nSize, curve);
        if (m_bTrim) {
            TrimLine(0);
            TrimLine(1);
        }
    } else {
        std::vector<CPointList> corners;
        // The corners are computed before any trimming and serve both the new curves and the trims
        // of both lines, so that all cuts match the same shapes.
        BuildSizeCorners(&corners);
        m_sizeCurves.clear();
        MakeSizeCurves(corners, m_nMode ? SEG_ARC : SEG_SPLINE);
        JoinSizeCurveEnds();
        if (m_bTrim) {
            for (int i = 0; i < 2; ++i) {
                // JoinSizeCurveEnds expects one entry per size, so the list starts afresh for each
                // set of curves.
                m_sizeCurves.clear();
                TrimCurveInSizes(corners, m_pCurve[i]);
                JoinSizeCurveEnds();
            }
        }
    }
    // A picked curve trimmed away in every size leaves the piece.
    for (CGAssistantCurve* curve : m_pCurve) {
        if (!curve || !m_pPiece->FindPrimitive(curve)) continue;
        bool inSome = false;
        for (int s = 0; s < m_pPiece->GetSizeListCount(); ++s) inSome = inSome || m_pPiece->IsInSize(s, curve);
        if (!inSome) m_pPiece->DeletePrimitive(-1, curve);
    }
}

// One polyline per size, indexed by size. The working size takes the preview as it stands, or its
// three arc points; the others are rebuilt from the two curves in that size. An empty entry means
// that size has no corner.
void CTArcConLine::BuildSizeCorners(std::vector<CPointList>* corners) {
    const int sizes = GetStyle()->GetSizeCount();
    corners->assign(static_cast<std::size_t>(sizes), CPointList());
    for (int s = 0; s < sizes; ++s) {
        CPointList& out = (*corners)[static_cast<std::size_t>(s)];
        if (s != m_nSize) {
            const CPointList lines[2] = {LineInSize(m_pCurve[0]->GetLine(), s), LineInSize(m_pCurve[1]->GetLine(), s)};
            out = BuildCornerInSize(lines);
        } else if (m_nMode == 0) {
            out = m_ptsResult;
        } else {
            CPointList keys{m_ptsResult.GetHead(), m_ptsResult.GetTail()};
            InsertFarthestKeyPoint(m_ptsResult, keys);
            if (keys.GetCount() == 3) out = keys;
        }
    }
}

CPointList CTArcConLine::BuildCornerInSize(const CPointList (&lines)[2]) const {
    CPointList out;
    if (lines[0].GetCount() < 2 || lines[1].GetCount() < 2) return out;
    if (m_nMode == 0) {
        CPoint tangent[2], s0[2], s1[2];
        for (int i = 0; i < 2; ++i) {
            const CPointList& line = lines[i];
            // The same end has moved in this size, so the end nearer to the working size's
            // reference point is taken.
            const CPoint ref = PointDistance(m_ptRefEnd[i], line.GetHead()) < PointDistance(m_ptRefEnd[i], line.GetTail())
                                   ? line.GetHead()
                                   : line.GetTail();
            const CPoint p = CarriedPoint(line, ref, m_nCarryBy == 0, m_dTangentRatio[i], m_nTangentLength[i]);
            FindSegmentAtPoint(line, p, &tangent[i], &s0[i], &s1[i]);
        }
        if (AreParallel(s0[0], s1[0], s0[1], s1[1])) return out;
        CPoint corner;
        IntersectLinesRef(s0[0], s1[0], s0[1], s1[1], corner);
        const CPoint c[4] = {tangent[0], PointAtFraction(tangent[0].x, tangent[0].y, corner.x, corner.y, m_dCtrlFraction),
                             PointAtFraction(tangent[1].x, tangent[1].y, corner.x, corner.y, m_dCtrlFraction), tangent[1]};
        return SampleBezier(c, m_dCurveTol);
    }
    const int k = m_nArcLine == 0 ? 0 : 1;
    if (m_ptsResult.GetCount() < 2) return out;
    CPoint workRef;
    int length = 0;
    double ratio = 0.0;
    // Measured here because completing an arc does not go through MeasureTangentPoints.
    MeasureAlong(m_ptsLine[k], CornerEndNear(m_ptsResult, m_ptsLine[k]), &workRef, &length, &ratio);
    // The reference is matched by being first or last point, not by nearness; on a closed line,
    // where both coincide, the first is used.
    const CPoint ref = workRef == m_ptsLine[k].GetTail() && !(workRef == m_ptsLine[k].GetHead()) ? lines[k].GetTail()
                                                                                                 : lines[k].GetHead();
    const CPoint p = CarriedPoint(lines[k], ref, g_PointPositionMode == 1, ratio, length, true);
    CPoint arc[3];
    if (BuildTangentArc(p, lines[k], lines[1 - k], arc)) out = CPointList{arc[0], arc[1], arc[2]};
    return out;
}

void CTArcConLine::MakeSizeCurves(const std::vector<CPointList>& corners, int type) {
    if (!m_pPiece || static_cast<int>(corners.size()) != GetStyle()->GetSizeCount()) return;
    // A size without a corner adds no entry to m_sizeCurves; the count then differs from the
    // number of sizes and JoinSizeCurveEnds leaves the ends unjoined.
    for (int s = 0; s < static_cast<int>(corners.size()); ++s)
        if (corners[static_cast<std::size_t>(s)].GetCount() >= 2) MakeSizeCurve(s, corners[static_cast<std::size_t>(s)], type);
}

// Adds exactly one entry whatever happens, null on failure, so that position and size stay in
// step.
void CTArcConLine::MakeSizeCurve(int size, const CPointList& polyline, int type) {
    CPointList keys;
    int nodeType = type;
    if (!CornerKeys(polyline, type, &keys, &nodeType)) {
        m_sizeCurves.push_back(nullptr);
        return;
    }
    CGDPLine* line = AddCornerLine(size, keys, nodeType, kSizeCurveColour);
    if (!line) {
        m_sizeCurves.push_back(nullptr);
        return;
    }
    auto* curve = new CGAssistantCurve(m_pPiece, line);
    m_pPiece->AddPrimitive(curve);
    m_pPiece->AddToSize(size, curve);
    m_sizeCurves.push_back(curve);
}

// Puts a new curve made from the remaining part into one size and takes the old curve out of that
// size; in other sizes the old one stays. The nodes are built first, so with too few of them
// nothing in the piece has changed.
void CTArcConLine::ReplaceCurveInSize(int size, CGAssistantCurve* curve, const CPointList& part) {
    CGDCtrlPointList nodes;
    BuildLinePartNodes(size, curve->GetLine(), part, &nodes);
    if (nodes.GetCount() < 2) {
        for (CGDCtrlPoint* n : nodes) delete n;
        return;
    }
    auto* line = new CGDPLine(m_pPiece, kSizeCurveColour, 1);
    m_pPiece->AddCtrlPoint(line);
    line->SetNodes(nodes);
    line->SetLineType(g_LineStyle);
    line->SetLineWidth(g_LineKind);
    m_pPiece->RemoveFromSize(size, curve);
    line->Invalidate();
    auto* made = new CGAssistantCurve(m_pPiece, line);
    m_pPiece->AddPrimitive(made);
    m_pPiece->AddToSize(size, made);
    made->Rebuild(size);
    m_sizeCurves.push_back(made);
}

// The same cut as in TrimLine, but size by size, with the curve's polyline and the corner
// belonging to that size.
void CTArcConLine::TrimCurveInSizes(const std::vector<CPointList>& corners, CGAssistantCurve* curve) {
    const int sizes = GetStyle()->GetSizeCount();
    if (static_cast<int>(corners.size()) != sizes || !curve || !m_pPiece) return;
    const int u = UnitsPerMM();
    for (int s = 0; s < sizes; ++s) {
        const CPointList& corner = corners[static_cast<std::size_t>(s)];
        if (corner.GetCount() < 2) continue;
        const CPointList line = LineInSize(curve->GetLine(), s);
        if (line.GetCount() < 2) continue;
        const CPoint t = CornerEndNear(corner, line);
        if (t == line.GetHead() || t == line.GetTail()) {
            if (IsPartOnCornerSide(t, line, corner)) m_pPiece->RemoveFromSize(s, curve);
            // The null holds this size's place, because JoinSizeCurveEnds finds the curves by size
            // index.
            m_sizeCurves.push_back(nullptr);
            continue;
        }
        CPointList a, b;
        if (!SplitAt(u, line, t, &a, &b)) continue;
        SnapNearerEnd(a, t);
        if (IsPartOnCornerSide(t, a, corner)) {
            ReplaceCurveInSize(s, curve, b);
        } else {
            SnapNearerEnd(b, t);
            if (IsPartOnCornerSide(t, b, corner)) ReplaceCurveInSize(s, curve, a);
        }
    }
}

// Makes the separate curves of the sizes share their end points: the points of the working size's
// curve take on the position each other size needs, and the other curves' end nodes are attached
// to them. Needs one entry per size and a curve in the working size.
void CTArcConLine::JoinSizeCurveEnds() {
    const int sizes = GetStyle()->GetSizeCount();
    if (m_sizeCurves.size() <= 1 || static_cast<int>(m_sizeCurves.size()) != sizes) return;
    CGAssistantCurve* base = m_sizeCurves[static_cast<std::size_t>(m_nSize)];
    if (!base || !base->GetLine() || base->GetLine()->GetNodeCount() < 2) return;
    CGDCtrlPointList baseNodes;
    base->GetLine()->GetNodes(&baseNodes);
    CGDCtrlPoint* ends[2] = {baseNodes.GetHead(), baseNodes.GetTail()};
    // An end on a point the piece had before stays where it is in every
    // size: the base curve's node gets a point of its own to grade.
    for (CGDCtrlPoint* end : ends) {
        bool moves = false;
        for (int s = 0; s < sizes; ++s) {
            CGAssistantCurve* curve = m_sizeCurves[static_cast<std::size_t>(s)];
            if (s == m_nSize || !curve || !curve->GetLine()) continue;
            CGDCtrlPointList nodes;
            curve->GetLine()->GetNodes(&nodes);
            if (nodes.GetCount() < 2) continue;
            CGDPPoint* own = (end == ends[0] ? nodes.GetHead() : nodes.GetTail())->m_pPoint;
            // An end needs moving if some size has a different point there at a different
            // position; a different point at the same place is no reason.
            moves = moves || (own != end->m_pPoint && !(own->GetPos(s) == end->m_pPoint->GetPos(s)));
        }
        if (moves) PointToMove(m_pPiece, end, m_existing);
    }
    std::vector<CGDPPoint*> replaced;
    for (int s = 0; s < sizes; ++s) {
        CGAssistantCurve* curve = m_sizeCurves[static_cast<std::size_t>(s)];
        if (s == m_nSize || !curve) continue;
        CGDPLine* line = curve->GetLine();
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        if (nodes.GetCount() < 2) break;
        CGDCtrlPoint* own[2] = {nodes.GetHead(), nodes.GetTail()};
        for (int e = 0; e < 2; ++e) {
            CGDPPoint* shared = ends[e]->m_pPoint;
            CGDPPoint* old = own[e]->m_pPoint;
            if (old == shared) continue;
            // The position is read from the old point before the node is attached to the shared
            // one. With an old position of (120,40) in size s, the shared point gets (120,40) for
            // that size.
            const CPoint at = old->GetPos(s);
            shared->SetPos(s, at.x, at.y);
            own[e]->m_pPoint = shared;
            // Collected and removed after the loop, when the nodes have been attached elsewhere. A
            // point may be listed twice, which is why its presence in the piece is tested before
            // deletion.
            replaced.push_back(old);
        }
        line->Invalidate();
    }
    // The points the other sizes' ends stood on are left to no node: they go,
    // unless the piece had them before or something else still uses them.
    for (CGDPPoint* old : replaced)
        if (!m_existing.count(old) && m_pPiece->FindCtrlPoint(old)) m_pPiece->DeleteCtrlPointIfUnused(nullptr, old);
    // Runs after the points have moved, for the sizes that contain the curve.
    for (CGAssistantCurve* curve : m_sizeCurves)
        if (curve)
            for (int s = 0; s < sizes; ++s)
                if (m_pPiece->IsInSize(s, curve)) curve->Rebuild(s);
}

// ---- drawing.

CPointList CTArcConLine::MakeBoxOutline() const {
    CGStyle* style = GetStyle();
    auto model = [&](CPoint px) { return m_pPiece ? m_pPiece->ScreenToPattern(px.x, px.y) : style->ScreenToModel(px); };
    // The box is kept in pixels and converted on drawing. The first point is repeated at the end
    // to close the outline.
    const CPoint a = model(m_ptBoxStart), b = model(m_ptBoxEnd);
    return CPointList{a, CPoint(a.x, b.y), b, CPoint(b.x, a.y), a};
}

void CTArcConLine::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    const COLORREF colour = g_MarkColor1;
    const COLORREF sizeColour =
        m_nSize >= 0 && m_nSize < style->GetSizeCount() ? style->GetSize(m_nSize)->GetColor() : colour;
    const COLORREF resultColour = m_pPiece ? sizeColour : colour;
    // Reads the line itself, because m_ptsLine is not filled before step 2.
    auto pickedLine = [&](int i, int size) {
        CGDPLine* line = m_pLine[i] ? m_pLine[i] : (m_pCurve[i] ? m_pCurve[i]->GetLine() : nullptr);
        return LineInSize(line, size);
    };
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep <= 1) {
        for (int i = 0; i < m_nStep; ++i) DrawPointList(m_pPiece, dc, pickedLine(i, m_nSize), 0, width, colour);
        if (m_bBoxPick) {
            DrawPointList(m_pPiece, dc, MakeBoxOutline(), 0, width, colour);
            for (CGDPPrimitive* e : m_BoxElements)
                if (auto* line = dynamic_cast<CGDPLine*>(e); line && !m_pPiece)
                    DrawPointList(nullptr, dc, LineInSize(line, style->GetBaseSizeIndex()), 0, width, colour);
            // Runs by index, since m_BoxPrimitiveSizes holds the size for the primitive at the
            // same position.
            for (std::size_t i = 0; i < m_BoxPrimitives.size(); ++i)
                if (auto* curve = dynamic_cast<CGAssistantCurve*>(m_BoxPrimitives[i]); curve && curve->GetPattern() == m_pPiece)
                    DrawPointList(m_pPiece, dc, LineInSize(curve->GetLine(), m_BoxPrimitiveSizes[i]), 0, width, colour);
        } else if (IsOnLinePick(pick.m_nKind)) {
            DrawPointList(pick.m_pPiece, dc, pick.m_Line1.m_Polyline, 0, width, colour);
            if (pick.m_pPiece && pick.m_Line1.m_Polyline.GetCount()) {
                for (CPoint p : {pick.m_Line1.m_Polyline.GetHead(), pick.m_Line1.m_Polyline.GetTail()})
                    DrawDotMark(pick.m_pPiece, dc, p.x, p.y, colour, g_PointDotSize);
            }
        }
        return;
    }
    if (m_nStep == 2) {
        for (int i = 0; i < 2; ++i) {
            if (!m_pPiece) DrawPointList(nullptr, dc, m_ptsLine[i], 0, width, colour);
            DrawXMark(m_pPiece, dc, m_ptTangent[i].x, m_ptTangent[i].y, resultColour, g_PointMarkSize2);
        }
        if (m_pPiece || m_ptsResult.GetCount() >= 2) DrawPointList(m_pPiece, dc, m_ptsResult, 0, width, resultColour);
        // A dot marks a tangent point that is already fixed, in addition to the cross that both
        // points have; in arc mode the base class draws the pick instead.
        if (m_nMode == 0) {
            for (int i = 0; i < 2; ++i)
                if (m_bTangentFixed[i])
                    DrawDotMark(m_pPiece, dc, m_ptTangent[i].x, m_ptTangent[i].y, resultColour, g_PointDotSize);
        } else {
            CTKSTool::Draw(dc);
        }
        return;
    }
    if (m_nMode == 0) {
        for (int i = 0; i < 2; ++i) {
            DrawPointList(m_pPiece, dc, m_ptsLine[i], 0, width, colour);
            DrawDotMark(m_pPiece, dc, m_ptRefEnd[i].x, m_ptRefEnd[i].y, colour, g_PointDotSize);
            DrawXMark(m_pPiece, dc, m_ptTangent[i].x, m_ptTangent[i].y, colour, g_PointMarkSize2);
        }
    } else {
        CTKSTool::Draw(dc);
    }
    // While a dialog is open the result is a tool graphic like the rest, in a piece too.
    DrawPointList(m_pPiece, dc, m_ptsResult, 0, width, colour);
    // The line under the cursor, as the working size has it, with its ends.
    if (IsOnLinePick(pick.m_nKind) && pick.m_Line1.m_pLine) {
        const CPointList line = LineInSize(pick.m_Line1.m_pLine, m_nSize);
        DrawPointList(m_pPiece, dc, line, 0, width, colour);
        if (!line.IsEmpty())
            for (CPoint p : {line.GetHead(), line.GetTail()}) DrawDotMark(m_pPiece, dc, p.x, p.y, colour, g_PointDotSize);
    }
}
