// The compasses.
#include "tools/curves/Compasses.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/DialogText.h"
#include "tools/ToolCatalog.h"

#include <cstdlib>

namespace {
// Constructs straight lines of chosen length from one or two centres: to a place on a picked line,
// or to the point where circles round both centres meet. m_nStep leads the way: 0 seeks the first
// centre, 1 a second centre or a line, 2 the apex. Clicks first pass through OnMouseMove, which
// renews the pick and the measured lengths; Solve turns lengths into m_ptsResult. That list is
// shared by drawing, cursor texts and Finish, and holds centre and found point, or centre, found
// point and second centre, so the found point is at index 1.
constexpr int kCursorCompasses = 700;
constexpr int kStepMask = 0xC7;     // free, points, on lines, crossings, divisions
constexpr int kLineStepMask = 0x47;  // no division points while a line is sought

// These kinds name a definite position, so they can serve as a centre or as the apex. Free and
// on-line picks are handled apart by the callers.
bool IsCentreKind(int kind) {
    return kind == PICK_POINT || kind == PICK_CROSSING || kind == PICK_DIVISION;
}
}  // namespace

CTCompasses::CTCompasses() {
    // In a constructor a virtual call cannot reach a derived override; the qualified name says so
    // openly.
    CTCompasses::Reset();
}

void CTCompasses::Reset() {
    CTKSTool::Reset();
    m_pPiece = nullptr;
    m_pickCentre[0].Clear();
    m_pickCentre[1].Clear();
    m_ptsResult.RemoveAll();
    m_ptsFreeBand.RemoveAll();
    m_ptsTarget.RemoveAll();
    m_nLength[0] = m_nLength[1] = 0;
    m_nSize = 0;
    m_nLengthPhase = 0;
    m_ptMouse = CPoint(0, 0);
    m_bDialogOpen = 0;
}

// For a point pick the position is read from the point itself in the current size, so it follows
// the point. Crossings, divisions and points without that size fall back to the coordinates stored
// in the pick.
CPoint CTCompasses::CentrePos(int index) const {
    const CPickInfo& pick = m_pickCentre[index];
    if (pick.m_nKind == PICK_POINT && pick.m_pPoint && m_nSize < pick.m_pPoint->GetPosCount())
        return pick.m_pPoint->GetPos(m_nSize);
    return pick.m_pt;
}

CPoint CTCompasses::CursorPoint() const {
    const CPickInfo& pick = m_PickState.m_Pick;
    // Enter with typed offsets stands for a click at the moved point.
    if (pick.m_nKind == PICK_POINT && !m_bEnterHeld && pick.m_pPoint && m_nSize < pick.m_pPoint->GetPosCount())
        return pick.m_pPoint->GetPos(m_nSize);
    return pick.m_pt;
}

// Fills the lengths from the cursor instead of from typed values. In step 1 a free pick fills the
// free band alone, so m_ptsResult stays empty and a click there does nothing. In step 2, centres
// (0,0) and (600,0) with the cursor at (300,400) give lengths 500 and 500.
void CTCompasses::MeasureToCursor() {
    m_ptsResult.RemoveAll();
    m_ptsFreeBand.RemoveAll();
    m_nLength[0] = m_nLength[1] = 0;
    const CPickInfo& pick = m_PickState.m_Pick;
    const CPoint c0 = CentrePos(0);
    if (m_nStep == 1) {
        const int kind = pick.m_nKind;
        if (kind == PICK_FREE) {
            m_ptsFreeBand = CPointList{c0, pick.m_pt};
            m_nLength[0] = PolylineLength(m_ptsFreeBand);
        } else if (kind == PICK_POINT || IsOnLinePick(kind) || kind == PICK_CROSSING || kind == PICK_DIVISION) {
            m_ptsResult = CPointList{c0, CursorPoint()};
            m_nLength[0] = PolylineLength(m_ptsResult);
        }
    } else if (m_nStep == 2) {
        const CPoint p = CursorPoint(), c1 = CentrePos(1);
        m_nLength[0] = PolylineLength(CPointList{c0, p});
        m_nLength[1] = PolylineLength(CPointList{p, c1});
        m_ptsResult = CPointList{c0, p, c1};
    }
}

// Finds the point that fits m_nLength. An empty m_ptsResult afterwards means there is no solution,
// and callers test its count. Step 1 needs m_ptsTarget filled by LinePolyline beforehand.
void CTCompasses::Solve() {
    m_ptsResult.RemoveAll();
    m_ptsFreeBand.RemoveAll();
    const CPoint c0 = CentrePos(0), cursor = m_PickState.m_Pick.m_pt;
    if (m_nStep == 1 && m_ptsTarget.GetCount() >= 2) {
        CPointList candidates;
        IntersectPolylineCircle(m_ptsTarget, c0.x, c0.y, m_nLength[0], candidates);
        if (candidates.GetCount() < 2) {
            // The end segments' straight extensions beyond their ends.
            auto extend = [&](CPoint inner, CPoint end) {
                // Two equal points give no direction to extend.
                if (inner == end) return;
                CPoint o[2];
                const int n = IntersectLine2PCirclePt(inner, end, c0.x, c0.y, m_nLength[0], o[0], o[1]);
                // Crossings on the segment or behind its inner point are dropped. With inner
                // (0,0), end (100,0), centre (50,0) and radius 80, the line is met at x = 130 and
                // x = -30; the parameters are 1.3 and -0.3, so 130 stays.
                for (int i = 0; i < n && i < 2; ++i)
                    if (SegmentParameter(o[i], inner, end) > 1.0) candidates.AddTail(o[i]);
            };
            const int n = m_ptsTarget.GetCount();
            extend(m_ptsTarget.GetAt(m_ptsTarget.FindIndex(1)), m_ptsTarget.GetHead());
            extend(m_ptsTarget.GetAt(m_ptsTarget.FindIndex(n - 2)), m_ptsTarget.GetTail());
        }
        if (candidates.GetCount() > 0) {
            int distance = 0;
            const CPoint x = NearestPointInList(cursor.x, cursor.y, candidates, distance);
            if (InModelRange(x)) m_ptsResult = CPointList{c0, x};
        }
    } else if (m_nStep == 2) {
        const CPoint c1 = CentrePos(1);
        // Circles round one shared centre have no distinct crossing, so the result stays empty.
        if (c0 == c1) return;
        CPoint o1, o2;
        const int n = IntersectCirclesPt(c0.x, c0.y, m_nLength[0], c1.x, c1.y, m_nLength[1], o1, o2);
        if (n <= 0) return;
        // Two crossings lie on opposite sides of the line through the centres, and the cursor
        // chooses. Centres (0,0) and (600,0) with lengths 500 and 500 meet at (300,400) and
        // (300,-400); a cursor at (310,350) takes the first.
        const CPoint x = n == 1 || PointDistance(o1, cursor) < PointDistance(o2, cursor) ? o1 : o2;
        if (InModelRange(x)) m_ptsResult = CPointList{c0, x, c1};
    }
}

// Tries a pair of lengths and reports the found point; signs are ignored. On false, *solution is
// left untouched. With one centre the result has two points, so the length stays as given and is
// not measured again.
bool CTCompasses::SolveCompass(int first, int second, CPoint* solution) {
    m_nLength[0] = std::abs(first);
    m_nLength[1] = std::abs(second);
    Solve();
    if (m_ptsResult.GetCount() == 3) {
        // The sides follow the point actually found, which stands on whole
        // model units.
        const CPoint a = m_ptsResult.GetHead(), c = m_ptsResult.GetAt(m_ptsResult.FindIndex(1));
        m_nLength[0] = PointDistance(a, c);
        m_nLength[1] = PointDistance(c, m_ptsResult.GetTail());
    }
    ClearCursorTexts();
    RedrawToolGraphics();
    if (m_ptsResult.GetCount() < 2) return false;
    *solution = m_ptsResult.GetAt(m_ptsResult.FindIndex(1));
    return true;
}

// Results are in the piece's frame, while cursor texts are placed in the style's model
// coordinates; the way between them goes through the screen. Without a style or piece the point is
// returned unchanged.
CPoint CTCompasses::TextPoint(CPoint framePoint) const {
    CGStyle* style = GetStyle();
    if (!style || !m_pPiece) return framePoint;
    return style->ScreenToModel(m_pPiece->PatternToScreen(framePoint.x, framePoint.y));
}

// More than display: in step 2 without a dialog this also measures and solves, so OnMouseMove
// relies on it to renew m_ptsResult.
void CTCompasses::ShowCursorTexts(CPoint pt) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int u = style->GetUnitsPerMM();
    const CPoint cursor = style->ScreenToModel(pt);
    auto length = [&](const char* label, int value) {
        CCursorText text;
        text.SetLengthText(label, value, u);
        return text;
    };
    auto typed = [&](const char* label) {
        CCursorText text(CPoint(), std::string(label) + m_strTyped);
        text.m_bHighlight = 1;
        return text;
    };
    ClearCursorTexts();
    if (m_nStep == 1) {
        if (m_bDialogOpen) {
            if (m_ptsResult.GetCount() >= 2) {
                const CPoint at = TextPoint(m_ptsResult.GetTail());
                AddCursorText(at.x, at.y, length("L=", m_nLength[0]));
            }
            return;
        }
        if (m_strTyped.empty()) {
            AddCursorText(cursor.x, cursor.y, length("L=", m_nLength[0]));
        } else {
            // The length the click on a line will use, in the current unit.
            CCursorText text = length("L=", StrictTextLength(m_strTyped));
            text.m_bHighlight = 1;
            AddCursorText(cursor.x, cursor.y, text);
        }
        return;
    }
    if (m_nStep != 2) return;
    if (!m_bDialogOpen) {
        if (m_strTyped.empty() && m_nLengthPhase == 0) {
            MeasureToCursor();
            AddCursorText(cursor.x, cursor.y, length("L1=", m_nLength[0]));
            AddCursorText(cursor.x, cursor.y, length("L2=", m_nLength[1]));
            return;
        }
        if (!m_strTyped.empty()) {
            const int value = CompassRadius(StrictTextLength(m_strTyped));
            // Phase 0 sets the first length and takes the second from the cursor. MeasureToCursor
            // overwrites both lengths, so it must run before the typed value is stored. Phase 1
            // replaces the second length and leaves the first as confirmed.
            if (m_nLengthPhase == 0) {
                MeasureToCursor();
                m_nLength[0] = value;
            } else {
                m_nLength[1] = value;
            }
            Solve();
        }
    }
    if (m_ptsResult.GetCount() != 3) return;
    const CPoint at = TextPoint(m_ptsResult.GetAt(m_ptsResult.FindIndex(1)));
    if (m_bDialogOpen) {
        // The dialog's edits left the sides at the point found.
        AddCursorText(at.x, at.y, length("L1=", m_nLength[0]));
        AddCursorText(at.x, at.y, length("L2=", m_nLength[1]));
    } else if (m_strTyped.empty()) {
        AddCursorText(at.x, at.y, length("L1=", m_nLength[0]));
        // Here the first length is confirmed and the second not yet typed. Neither measuring nor
        // solving ran, so the text stands at the last point found.
        CCursorText unknown(CPoint(), "L2=?");
        unknown.m_bHighlight = 1;
        AddCursorText(at.x, at.y, unknown);
    } else if (m_nLengthPhase == 0) {
        AddCursorText(at.x, at.y, typed("L1="));
        AddCursorText(at.x, at.y, length("L2=", m_nLength[1]));
    } else {
        AddCursorText(at.x, at.y, length("L1=", m_nLength[0]));
        AddCursorText(at.x, at.y, typed("L2="));
    }
}

// Must run before the base class looks for a pick. The first centre may come from any piece and
// size; after that the search is held to the piece and size that centre set.
void CTCompasses::SetFilter() {
    CPickState& state = m_PickState;
    if (m_nStep == 0) {
        state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        state.m_pPieceFilter = nullptr;
        state.m_nSizeFilter = -1;
        state.m_nDetailMask = kStepMask;
        return;
    }
    state.SetPieceFilter(m_pPiece);
    // The construction is made in one size: only its lines and points are offered.
    state.m_nSizeFilter = m_nSize;
    state.m_nDetailMask = m_nStep == 1 ? kLineStepMask : kStepMask;
}

int CTCompasses::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorCompasses);
    if (!m_bPlacing) m_ptMouse = pt;
    SetFilter();
    const int result = CTKSTool::OnMouseMove(flags, pt);
    // An open dialog owns the lengths and the result, so moves must not measure over them.
    if (m_nStep == 1 && !m_bDialogOpen) MeasureToCursor();
    ShowCursorTexts(pt);
    RedrawToolGraphics();
    return result;
}

// Leaves the list empty when the pick holds neither a line nor a piece curve.
void CTCompasses::LinePolyline(const CPickInfo& pick, CPointList* out) const {
    out->RemoveAll();
    const CLineRef& line = pick.m_Line1;
    if (line.m_pLine) {
        line.m_pLine->BuildSizePolyline(m_nSize, out);
    } else if (auto* curve = dynamic_cast<CGPCurve*>(line.m_pCurve)) {
        // A border is closed: its circle may meet the closing stretch.
        curve->GetPolyline(m_nSize, out);
        // The first point is repeated at the end unless the list already closes, so no zero-length
        // stretch is added.
        if (out->GetCount() > 1 && !(out->GetHead() == out->GetTail())) out->AddTail(out->GetHead());
    }
}

// Enters step 1 with a ready centre and treats the release as the next click. Piece, size and step
// must be set first, because OnLButtonDown starts by filtering and measuring with them. A release
// on free ground leaves the tool waiting in step 1.
int CTCompasses::StartFromPen(const CPickInfo& centre, UINT flags, CPoint release) {
    m_pickCentre[0] = centre;
    m_pPiece = centre.m_pPiece;
    m_nSize = centre.m_nSize;
    m_nStep = 1;
    return OnLButtonDown(flags, release);
}

int CTCompasses::OnLButtonDown(UINT flags, CPoint pt) {
    // Brings the pick and m_ptsResult up to date with the click position before either is judged.
    OnMouseMove(flags, pt);
    CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        bool take = false;
        // With Enter held, or on a line, the base class handles the click first and a zero answer
        // leaves the step unchanged. pick is a reference, so what the base class changes in it is
        // what gets stored below.
        if (pick.m_nKind == PICK_POINT && m_bEnterHeld) take = CTKSTool::OnLButtonDown(flags, pt) != 0;
        else if (IsCentreKind(pick.m_nKind)) take = true;
        else if (IsOnLinePick(pick.m_nKind)) take = CTKSTool::OnLButtonDown(flags, pt) != 0;
        if (take) {
            m_pickCentre[0] = pick;
            m_pPiece = pick.m_pPiece;
            m_nSize = pick.m_nSize;
            m_nStep = 1;
        }
    } else if (m_nStep == 1 && m_ptsResult.GetCount() >= 2) {
        // Picking the first centre again is ignored, as two circles need different centres.
        if (IsCentreKind(pick.m_nKind) && !(pick == m_pickCentre[0])) {
            if (pick.m_nKind != PICK_POINT || !m_bEnterHeld || CTKSTool::OnLButtonDown(flags, pt)) {
                m_pickCentre[1] = pick;
                m_nStep = 2;
                // Replays the last mouse position so that lengths and texts show step 2 without
                // waiting for a move.
                OnMouseMove(0, m_ptMouse);
            }
        } else if (IsOnLinePick(pick.m_nKind)) {
            LinePolyline(pick, &m_ptsTarget);
            if (!m_strTyped.empty()) {
                const int typed = StrictTextLength(m_strTyped);
                // A length beyond the model's range is refused; the step stays.
                if (CompassRadius(typed) != 0 || typed == 0) {
                    m_nLength[0] = CompassRadius(typed);
                    m_strTyped.clear();
                    Solve();
                    if (m_ptsResult.GetCount() >= 2) Finish();
                    else Reset();
                }
            } else {
                // The flag must span the whole modal call: it stops mouse handling from measuring
                // over the dialog's result and moves the texts to the found point.
                m_bDialogOpen = 1;
                const int answer = RunSingleDialog();
                m_bDialogOpen = 0;
                if (answer == IDOK && m_ptsResult.GetCount() >= 2) Finish();
                else Reset();
            }
        }
    } else if (m_nStep == 2) {
        // A click on a definite position becomes the apex as it is; a click anywhere else asks for
        // both lengths.
        bool apex = IsCentreKind(pick.m_nKind);
        if (apex && pick.m_nKind == PICK_POINT && m_bEnterHeld) apex = CTKSTool::OnLButtonDown(flags, pt) != 0;
        if (apex) {
            Finish();
        } else {
            m_bDialogOpen = 1;
            const int answer = RunDoubleDialog();
            m_bDialogOpen = 0;
            if (answer == IDOK && m_ptsResult.GetCount() >= 2) Finish();
            else Reset();
        }
    }
    // Finish redraws the style when it changed it; the steps only change the tool's graphics.
    RedrawToolGraphics();
    return 1;
}

int CTCompasses::RunSingleDialog() {
    CCompassLengthDlg dlg(this);
    return dlg.DoModal();
}

int CTCompasses::RunDoubleDialog() {
    CDoubleCompassDlg dlg(this);
    return dlg.DoModal();
}

// With two centres, typed lengths take two confirmations: the first fixes m_nLength[0], the second
// finishes. With nothing typed, the result shown is finished at once.
int CTCompasses::OnConfirm() {
    if (m_ptsResult.GetCount() < 2) return 1;
    if (m_nLengthPhase == 0 && !m_strTyped.empty()) {
        // The phase must change before the replayed move; in phase 0 with no text, that move would
        // measure both lengths from the cursor again.
        m_nLengthPhase = 1;
        m_strTyped.clear();
        OnMouseMove(0, m_ptMouse);
        return 1;
    }
    Finish();
    return 1;
}

// Once a centre is set the right button is swallowed here, so the base class does not act on it in
// mid-construction.
int CTCompasses::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const int result = m_nStep == 0 ? CTKSTool::OnRButtonDown(flags, pt) : 1;
    RedrawToolGraphics();
    return result;
}

void CTCompasses::Cancel() {
    Reset();
    RedrawToolGraphics();
}

// From step 2 the first centre is kept and the second sought again; from step 1 everything is
// dropped. In step 0 only the graphics are redrawn.
int CTCompasses::UndoStep() {
    if (m_nStep == 1) {
        Reset();
    } else if (m_nStep == 2) {
        m_nStep = 1;
        m_pickCentre[1].Clear();
        m_nLengthPhase = 0;
        OnMouseMove(0, m_ptMouse);
    }
    RedrawToolGraphics();
    return 1;
}

void CTCompasses::Finish() {
    CPointList points = m_ptsResult;
    const bool single = m_nStep == 1;
    bool lines[2] = {false, false};
    if (single) {
        // Works on the copy, so the tool's own result is not altered. If centre and solution
        // coincide, one point remains and no line is made.
        RemoveDuplicatePointsOpen(points);
        lines[0] = points.GetCount() == 2 && !(points.GetHead() == points.GetTail());
    } else if (points.GetCount() == 3) {
        const CPoint apex = points.GetAt(points.FindIndex(1));
        lines[0] = !(points.GetHead() == apex);
        lines[1] = !(apex == points.GetTail());
    }
    // A line whose ends fall on one point is not made; with none, no entry.
    if (GetStyle() && (lines[0] || lines[1])) {
        SaveUndo();
        CPickInfo first = m_pickCentre[0];
        CGDPPoint* c0 = first.MakePoint();
        // Index 1 exists here, since a set flag implies at least two points.
        const CPoint solution = points.GetAt(points.FindIndex(1));
        CGDPPoint* apex = nullptr;
        const int kind = m_PickState.m_Pick.m_nKind;
        if (!single && IsCentreKind(kind)) {
            CPickInfo clicked = m_PickState.m_Pick;
            apex = clicked.MakePoint();
        } else {
            apex = FindOrMakePoint(m_nSize, m_pPiece, solution);
        }
        CGDPPoint* c1 = nullptr;
        if (!single) {
            CPickInfo second = m_pickCentre[1];
            c1 = second.MakePoint();
        }
        // c1 is null when there is one centre.
        for (CGDPPoint* p : {c0, apex, c1})
            if (p) p->SetVisible(0);
        if (lines[0]) AddStraightLine(m_pPiece, c0, apex, 1);
        if (lines[1]) AddStraightLine(m_pPiece, apex, c1, 1);
        CTKSTool::Finish();
        Reset();
        Redraw();
        return;
    }
    Reset();
    RedrawToolGraphics();
}

void CTCompasses::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 1 && IsOnLinePick(pick.m_nKind)) {
        CPointList line;
        LinePolyline(pick, &line);
        DrawPointList(m_pPiece, dc, line, 0, width, g_MarkColor1);
        // This branch skips the base class's Draw, so the cursor texts are drawn here.
        DrawCursorTexts(dc);
    } else {
        CTKSTool::Draw(dc);
    }
    if (m_nStep < 1) return;
    // A measured or solved result takes precedence over the free band.
    if (m_ptsResult.GetCount() >= 2) DrawPointList(m_pPiece, dc, m_ptsResult, 0, width, g_MarkColor1);
    else if (m_ptsFreeBand.GetCount() >= 2) DrawPointList(m_pPiece, dc, m_ptsFreeBand, 0, width, g_MarkColor1);
    // Marks one centre in step 1 and both in step 2.
    for (int i = 0; i < m_nStep && i < 2; ++i) {
        const CPoint c = CentrePos(i);
        DrawDotMark(m_pPiece, dc, c.x, c.y, g_MarkColor1, g_PointDotSize);
    }
}
