// The corresponding-length grading tool: picking the two groups and the
// length search per line and size.
#include "tools/grading/CurveLengthGrade.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// Grades lines so that each one grows or shrinks from size to size by as much as a second group of
// lines does in total. Clicks and rubber bands toggle lines in the first group at step 0 and in
// the second at step 1, with right clicks moving on and finally running Finish. That takes the
// second group's length differences per size, and GradeLine then moves one end of each first-group
// line along the shown X or Y axis, searching by trial until the measured length fits.
// m_LinesToGrade and m_EndsToMove run in parallel and must change together.
constexpr int kMaxMoves = 1000;

CCtrlPointList SegmentOf(const CLineRef& line) {
    CCtrlPointList segment;
    for (CGPCtrlPoint* cp : line.m_CtrlPoints) segment.AddTail(cp);
    return segment;
}

}  // namespace

// m_bXMode is left alone, so the chosen axis lasts from one grading to the next.
void CTCurveLengthGradeXY::Reset() {
    m_LinesToGrade.clear();
    m_EndsToMove.clear();
    m_LinesToFollow.clear();
    m_bShiftHeld = 0;
    CTKSTool::Reset();
}

// Swaps the X and Y axis once per press: repeated calls while the key is held find m_bShiftHeld
// set and only refresh the cursor.
int CTCurveLengthGradeXY::OnShiftDown() {
    if (!m_bShiftHeld) m_bXMode = m_bXMode ? 0 : 1;
    OnMouseMove(0, m_ptLast);
    m_bShiftHeld = 1;
    return 1;
}

int CTCurveLengthGradeXY::OnMouseMove(UINT flags, CPoint pt) {
    m_ptLast = pt;
    SetCursorId(m_bXMode ? IDC_CURSOR_LENGTH_GRADE_X : IDC_CURSOR_LENGTH_GRADE_Y);
    CGStyle* style = GetStyle();
    if (!style) return 0;
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    // Lines are picked in the base size only, which is also the size the nearer end and the drawn
    // marks are taken from.
    m_PickState.m_nSizeFilter = style->GetBaseSizeIndex();
    m_PickState.m_pPieceFilter = nullptr;
    int found = 0;
    if (m_nStep == 0 || m_nStep == 1) {
        m_PickState.m_nDetailMask = PD_FREE | PD_ON_LINE | PD_SEGMENTS;
        m_PickState.m_nPieceKinds = PK_MASK_NODE_CURVES;
        found = CTKSTool::OnMouseMove(flags, pt);
    }
    SetPrompt(m_nStep == 0   ? IDS_PROMPT_LENGTH_GRADE_FIRST
              : m_nStep == 1 ? IDS_PROMPT_LENGTH_GRADE_SECOND
                             : kIdlePromptId);
    RedrawToolGraphics();
    return found;
}

int CTCurveLengthGradeXY::FindLine(const std::vector<CLineRef>& list, const CLineRef& line) {
    const auto it = std::find(list.begin(), list.end(), line);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

CGPattern* CTCurveLengthGradeXY::PieceOf(const CLineRef& line) {
    if (line.m_pCurve) return line.m_pCurve->GetPattern();
    return line.m_pLine ? line.m_pLine->GetOwnerPattern() : nullptr;
}

// Points come in line order, so front and back are the two ends that the callers rely on. A
// section's control points take precedence over the nodes of a whole line, the same choice
// GetLineLength makes.
std::vector<CGDPPoint*> CTCurveLengthGradeXY::CollectLinePoints(const CLineRef& line) {
    std::vector<CGDPPoint*> points;
    if (line.m_pCurve && !line.m_CtrlPoints.empty()) {
        for (CGPCtrlPoint* cp : line.m_CtrlPoints) points.push_back(cp->m_pPoint);
    } else if (line.m_pLine) {
        for (POSITION pos = line.m_pLine->GetFirstNodePosition(); pos;)
            points.push_back(line.m_pLine->GetNextNode(pos)->m_pPoint);
    }
    return points;
}

// The end nearer to the click is the one that will move. Distances are taken in the piece's base
// size after converting the click; if both are equal, the first end is chosen. A line with fewer
// than two points has no such end and gives null.
CGDPPoint* CTCurveLengthGradeXY::FindNearerEnd(const CLineRef& line, CPoint viewPoint) {
    CGPattern* piece = PieceOf(line);
    CGStyle* style = GetStyle();
    const std::vector<CGDPPoint*> points = CollectLinePoints(line);
    if (!piece || !style || points.size() < 2 || !points.front() || !points.back()) return nullptr;
    const int b = style->GetBaseSizeIndex();
    const CPoint p = piece->ScreenToPattern(viewPoint.x, viewPoint.y);
    double first = 0.0, last = 0.0;
    const CPoint a = points.front()->GetPos(b), e = points.back()->GetPos(b);
    PointDistanceEx(a.x, a.y, p.x, p.y, first);
    PointDistanceEx(e.x, e.y, p.x, p.y, last);
    return first > last ? points.back() : points.front();
}

// A line already in the group is taken out again. At step 0 it joins only together with an end to
// move, so the two lists keep the same length and index; lines of the second group are only
// measured and need no end.
void CTCurveLengthGradeXY::ToggleLine(const CLineRef& line, CPoint viewPoint) {
    if (m_nStep == 0) {
        if (line.m_Polyline.GetCount() < 2) return;
        const int at = FindLine(m_LinesToGrade, line);
        if (at >= 0) {
            m_LinesToGrade.erase(m_LinesToGrade.begin() + at);
            m_EndsToMove.erase(m_EndsToMove.begin() + at);
        } else if (CGDPPoint* end = FindNearerEnd(line, viewPoint)) {
            m_LinesToGrade.push_back(line);
            m_EndsToMove.push_back(end);
        }
    } else if (m_nStep == 1) {
        const int at = FindLine(m_LinesToFollow, line);
        if (at >= 0) m_LinesToFollow.erase(m_LinesToFollow.begin() + at);
        else m_LinesToFollow.push_back(line);
    }
}

int CTCurveLengthGradeXY::OnLButtonDown(UINT flags, CPoint pt) {
    const int found = OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    // A press on free ground opens a rubber band, and a press on a line toggles that line at once.
    if (found && pick.m_nKind == PICK_FREE && !m_bBoxPick) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    } else if (found && IsOnLinePick(pick.m_nKind)) {
        ToggleLine(pick.m_Line1, pt);
    }
    Redraw();
    return found;
}

int CTCurveLengthGradeXY::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (m_bBoxPick) {
        m_bBoxPick = 0;
        SelectLinesInBand();
        // These lists feed SelectLinesInBand; left filled, they would toggle the same lines again
        // with the next band.
        m_BoxSegments.clear();
        m_BoxPrimitives.clear();
        m_BoxElements.clear();
    }
    Redraw();
    return 1;
}

int CTCurveLengthGradeXY::IsLineInBand(const CLineRef& line) const {
    CGPattern* piece = PieceOf(line);
    if (!piece || line.m_Polyline.GetCount() < 2) return 0;
    // The corners are sorted because a band can be dragged in any direction. PtInRect leaves out
    // the right and bottom edges, so 1 is added: a band from 10 to 20 still contains x = 20.
    const CRect band(std::min(m_ptBoxStart.x, m_ptBoxEnd.x), std::min(m_ptBoxStart.y, m_ptBoxEnd.y),
                     std::max(m_ptBoxStart.x, m_ptBoxEnd.x) + 1, std::max(m_ptBoxStart.y, m_ptBoxEnd.y) + 1);
    auto inside = [&](CPoint p) { return band.PtInRect(piece->PatternToScreen(p.x, p.y)) != 0; };
    return inside(line.m_Polyline.GetHead()) == inside(line.m_Polyline.GetTail()) ? 1 : 0;
}

void CTCurveLengthGradeXY::SelectLinesInBand() {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int b = style->GetBaseSizeIndex();
    // Works on a copy, to which the caught assistant curves are added as whole lines with their
    // base-size polyline. Other primitives, and curves without a line, are passed over.
    std::vector<CLineRef> candidates = m_BoxSegments;
    for (CGPPrimitive* primitive : m_BoxPrimitives)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive); curve && curve->GetLine()) {
            CLineRef line;
            line.m_pLine = curve->GetLine();
            curve->GetLine()->BuildSizePolyline(b, &line.m_Polyline);
            candidates.push_back(std::move(line));
        }
    for (const CLineRef& line : candidates)
        if (IsLineInBand(line)) ToggleLine(line, m_ptBoxEnd);
}

// Ends the current group. An empty first group passes the click to the base class, and an empty
// second group does nothing and returns 0, so Finish runs only with lines in both groups.
int CTCurveLengthGradeXY::OnRButtonDown(UINT flags, CPoint pt) {
    int result = 1;
    if (m_nStep == 0) {
        if (!m_LinesToGrade.empty()) m_nStep = 1;
        else result = CTKSTool::OnRButtonDown(flags, pt);
    } else if (m_nStep == 1) {
        if (!m_LinesToFollow.empty()) {
            Finish();
            Reset();
        } else {
            result = 0;
        }
    }
    Redraw();
    return result;
}

void CTCurveLengthGradeXY::Cancel() {
    CTKSTool::Cancel();
    OnMouseMove(0, m_ptLast);
}

// Measures the line as it stands in the given size, which lets SolveLength call it after every
// trial move.
double CTCurveLengthGradeXY::GetLineLength(const CLineRef& line, int size) {
    CPointList polyline;
    double length = 0.0;
    if (line.m_pCurve && !line.m_CtrlPoints.empty()) {
        if (auto* curve = dynamic_cast<CGPCurve*>(line.m_pCurve))
            curve->BuildSegmentPolyline(line.m_nSegmentKind, size, SegmentOf(line), &polyline);
        PolylineLengthEx(polyline, length);
    } else if (line.m_pLine) {
        line.m_pLine->MarkChanged(size);
        line.m_pLine->BuildSizePolyline(size, &polyline);
        // A closed line is measured as a polygon, so the side from its last point back to its
        // first counts too.
        if (line.m_pLine->IsClosed()) PolygonPerimeterEx(polyline, length);
        else PolylineLengthEx(polyline, length);
    }
    return length;
}

// Adds up the whole group per size and subtracts the base-size sum. Two lines of 100 and 50 in the
// base size and 104 and 53 in another give 157 - 150 = 7 for that size. The base size, and every
// size for an empty group, gives 0.
std::vector<double> CTCurveLengthGradeXY::ComputeTargetDifferences(const std::vector<CLineRef>& lines) {
    CGStyle* style = GetStyle();
    const int sizes = style ? style->GetSizeCount() : 0;
    std::vector<double> differences(static_cast<std::size_t>(sizes), 0.0);
    if (!style || lines.empty()) return differences;
    std::vector<double> sums(differences.size(), 0.0);
    for (int s = 0; s < sizes; ++s)
        for (const CLineRef& line : lines) sums[static_cast<std::size_t>(s)] += GetLineLength(line, s);
    const int b = style->GetBaseSizeIndex();
    for (int s = 0; s < sizes; ++s)
        if (s != b) differences[static_cast<std::size_t>(s)] = sums[static_cast<std::size_t>(s)] - sums[static_cast<std::size_t>(b)];
    return differences;
}

// The step runs along the axis as the piece is shown and is turned back into the piece's own
// coordinates, where the points are stored.
CPoint CTCurveLengthGradeXY::MoveVector(const CGPattern* piece, int step) const {
    const CPoint along = m_bXMode ? CPoint(step, 0) : CPoint(0, step);
    return piece ? piece->UnrotatePoint(along.x, along.y) : along;
}

// The end slides along a straight line, so the length can never fall below the other end's
// distance from that line. GradeLine uses this to leave out targets that no move can reach.
double CTCurveLengthGradeXY::GetMinimumLength(int size, const CGPattern* piece, CGDPPoint* end,
                                             const std::vector<CGDPPoint*>& points) const {
    CGStyle* style = GetStyle();
    const int u = style ? style->GetUnitsPerMM() : 100;
    const CPoint e = end->GetPos(size);
    // The opposite end is found by position: if the first point lies where the moving end does,
    // the last one is taken. When both ends coincide the distance comes out as 0.
    CGDPPoint* other = points.front()->GetPos(size) == e ? points.back() : points.front();
    const CPoint o = other->GetPos(size);
    // One millimetre along the move, in the piece.
    const CPoint along = MoveVector(piece, u);
    const double dx = along.x, dy = along.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0) return 0.0;
    // The distance of the other end from the straight line through E along the move.
    return std::fabs((o.x - e.x) * dy - (o.y - e.y) * dx) / length;
}

// Chooses the next step from the last two lengths. If the target was crossed, it turns back with
// half the step; if the length moved away from the target, it turns back with one and a half; if
// it came closer, the step goes on changing in the direction it last changed, by half the budget.
// The budget halves each time, so these changes together stay below the first gap.
double CTCurveLengthGradeXY::AdaptStep(double previousStep, double previousLength, double newLength, double target,
                                       double step, double* budget) {
    const double h0 = step;
    if (newLength > target) {
        if (previousLength > target) {
            // For lengths below the target the same rules apply mirrored. With target 1000 and a
            // step of 100, going from 900 to 950 with budget 100 and previous step 0 gives 150 and
            // leaves 50; going from 900 to 850 gives -150. A step of 150 from 950 to 1100 crosses
            // the target and gives -75.
            if (newLength > previousLength) return -1.5 * h0;
            const double h = h0 > previousStep ? h0 + *budget / 2 : h0 - *budget / 2;
            *budget /= 2;
            return h;
        }
        return -h0 / 2;
    }
    if (previousLength < target) {
        if (newLength < previousLength) return -1.5 * h0;
        const double h = h0 > previousStep ? h0 + *budget / 2 : h0 - *budget / 2;
        *budget /= 2;
        return h;
    }
    return -h0 / 2;
}

// Returns 1 once the length is within 0.05 mm of the target, without any move if it already is,
// and 0 after kMaxMoves trials. On 0 the end stays at its last trial position, so the caller has
// to restore it.
int CTCurveLengthGradeXY::SolveLength(int size, const CLineRef& line, CGDPPoint* end, CSelItem& item,
                                      double target) const {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    const double u = style->GetUnitsPerMM();
    const double tolerance = 0.05 * u;
    // The first trial moves the end by one millimetre in the positive direction; AdaptStep turns
    // it round if that leads away from the target.
    double h = u;
    double length = GetLineLength(line, size);
    double budget = std::fabs(target - length);
    double previousStep = 0.0, previousLength = length;
    if (std::fabs(target - length) < tolerance) return 1;
    const CGPattern* piece = PieceOf(line);
    for (int k = 0; k < kMaxMoves; ++k) {
        const CPoint d = MoveVector(piece, static_cast<int>(h));
        const CPoint p = end->GetPos(size);
        end->SetPos(size, p.x + d.x, p.y + d.y);
        end->MarkChanged(size);
        // The element must be updated between the move and the measurement, so that the length
        // includes how the line follows its end.
        UpdatePickedElement(item);
        const double now = GetLineLength(line, size);
        if (std::fabs(target - now) < tolerance) return 1;
        const double next = AdaptStep(previousStep, previousLength, now, target, h, &budget);
        previousStep = h;
        previousLength = now;
        h = next;
    }
    return 0;
}

void CTCurveLengthGradeXY::GradeLine(const CLineRef& line, CGDPPoint* end,
                                     const std::vector<double>& differences) const {
    CGStyle* style = GetStyle();
    CGPattern* piece = PieceOf(line);
    if (!style || !piece || !end) return;
    const std::vector<CGDPPoint*> points = CollectLinePoints(line);
    // Only an end of the line can be moved. The check for two points also ensures that the head
    // and tail taken below exist.
    if (points.size() < 2 || (end != points.front() && end != points.back())) return;
    // Both ends are grading points, so the update refits the line between them.
    CSelItem item;
    item.m_pPoint = end;
    item.m_pElement = line.m_pCurve;
    item.m_nSize = style->GetBaseSizeIndex();
    if (line.m_pCurve && !line.m_CtrlPoints.empty()) {
        line.m_CtrlPoints.front()->m_bGrading = 1;
        line.m_CtrlPoints.back()->m_bGrading = 1;
        item.m_pCtrlPoint = end == points.front() ? line.m_CtrlPoints.front() : line.m_CtrlPoints.back();
    } else if (line.m_pLine) {
        CGDCtrlPointList nodes;
        line.m_pLine->GetNodes(&nodes);
        nodes.GetHead()->m_nGrading = 1;
        nodes.GetTail()->m_nGrading = 1;
        item.m_pNode = end == points.front() ? nodes.GetHead() : nodes.GetTail();
        item.m_pLine = line.m_pLine;
        // A whole assistant line is picked without its curve, so the piece is searched for the
        // curve that holds it; UpdatePickedElement gets the item with that element.
        if (!item.m_pElement) {
            for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
                if (auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos));
                    curve && curve->GetLine() == line.m_pLine)
                    item.m_pElement = curve;
        }
    }
    const int b = style->GetBaseSizeIndex();
    // The target starts from this line's own base length: 1500 with a difference of 7 gives 1507.
    // Each graded line takes the full difference of the second group, not a share of it.
    const double base = GetLineLength(line, b);
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        if (s == b || s >= static_cast<int>(differences.size())) continue;
        const CPoint remembered = end->GetPos(s);
        const double target = base + differences[static_cast<std::size_t>(s)];
        // A length that cannot be reached leaves this size untouched, and the other sizes are
        // still graded.
        if (target <= GetMinimumLength(s, piece, end, points)) continue;
        if (!SolveLength(s, line, end, item, target)) {
            // The search gave up: the end and what rests on it as they were.
            end->SetPos(s, remembered.x, remembered.y);
            end->MarkChanged(s);
            UpdatePickedElement(item);
        }
    }
    end->MarkChanged(-1);
    if (line.m_pLine) line.m_pLine->MarkChanged(-1);
    if (line.m_pCurve) line.m_pCurve->SetModified(-1);
}

// All differences are worked out before the first line is graded, so a line that belongs to both
// groups does not shift the targets of the lines after it. The undo entry comes first because
// GradeLine changes points at once.
void CTCurveLengthGradeXY::Finish() {
    SaveUndo();
    const std::vector<double> differences = ComputeTargetDifferences(m_LinesToFollow);
    for (std::size_t k = 0; k < m_LinesToGrade.size(); ++k) GradeLine(m_LinesToGrade[k], m_EndsToMove[k], differences);
    Reset();
    Redraw();
}

void CTCurveLengthGradeXY::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int b = style->GetBaseSizeIndex();
    const float width = g_LineThickness + 1.0f;
    for (std::size_t k = 0; k < m_LinesToGrade.size(); ++k) {
        CGPattern* piece = PieceOf(m_LinesToGrade[k]);
        // The dot shows which end will move, so the choice can be checked before the right click
        // that grades. The polyline beside it is the one stored when the line was picked.
        const CPoint e = m_EndsToMove[k]->GetPos(b);
        DrawPointMark(piece, dc, e.x, e.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        DrawPointList(piece, dc, m_LinesToGrade[k].m_Polyline, 0, width, g_MarkColor1);
    }
    if (m_nStep == 1)
        for (const CLineRef& line : m_LinesToFollow) DrawPointList(PieceOf(line), dc, line.m_Polyline, 0, width, g_MarkColor1);
    CTKSTool::Draw(dc);
}
