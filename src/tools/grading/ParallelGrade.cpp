/*
 * Collects border segments and assistant curves in m_Picked through clicks and boxes, then offsets
 * them size by size once a modal dialog is accepted. A right click leads to PrepareGrading, which
 * derives the arrows, the labels and the segment records from the picks; SetSegmentValues stores
 * distances in those records, and ApplyGrading turns them into moved points. m_Graded and
 * m_SegmentLists run in parallel: entry i of one belongs to entry i of the other, so they are
 * filled and cleared together. Finish and Cancel both call Reset, which empties the records, so
 * grading has to be applied before either.
 */
#include "tools/grading/ParallelGrade.h"

#include "geometry/Distances.h"
#include "geometry/MarkerText.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

bool IsBorderPrimitive(const CGPPrimitive* p) { return p && (p->GetKind() & PK_MASK_BORDERS); }

// The point at a distance along the list (clamped to its ends).
CPoint AlongPolyline(const CPointList& list, double at) {
    // The list must not be empty: its head is read first, as the starting value of the result.
    CPoint out = list.GetHead();
    POSITION a = nullptr, v = nullptr, e = nullptr;
    PointAtDistanceFromEnds(list, std::max(0.0, at), out, a, v, e);
    return out;
}

// Returns the point d away from the first one in the direction of the second, possibly beyond it:
// from (0, 0) towards (3, 4) with d = 10 gives (6, 8). Coinciding points have no direction and
// return the first one.
CDPoint Towards(CDPoint from, CDPoint to, double d) {
    const double len = std::hypot(to.x - from.x, to.y - from.y);
    if (len <= 0.0) return from;
    return CDPoint(from.x + (to.x - from.x) * d / len, from.y + (to.y - from.y) * d / len);
}

// Turning (10, 0) about the origin by 90 degrees gives (0, 10). The distance to the centre is
// kept, so AddArrow can use the result as a new direction.
CDPoint TurnAbout(CDPoint p, CDPoint centre, double degrees) {
    const double a = degrees * 3.14159265358979 / 180.0, c = std::cos(a), s = std::sin(a);
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return CDPoint(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c);
}

}  // namespace

void CTParallelGrade::Reset() {
    CTKSTool::Reset();
    m_Picked.clear();
    m_ArrowStrokes.clear();
    m_Labels.clear();
    m_Graded.clear();
    m_SegmentLists.clear();
}

int CTParallelGrade::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(IDC_CURSOR_BORDER_PARALLEL_GRADE);
    CGStyle* style = GetStyle();
    if (m_bBoxPick) m_ptAux = pt;
    // The filters are set again on each move and before the base call, so that the search it makes
    // is limited to borders and assistant curves.
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
    m_PickState.m_nPieceKinds = int(PK_MASK_BORDERS) | int(PK_ASSISTANT_CURVE);
    m_PickState.m_nSizeFilter = style ? style->GetBaseSizeIndex() : 0;
    m_PickState.m_pPieceFilter = nullptr;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    SetPrompt(IDS_PROMPT_PARALLEL_GRADE);
    RedrawToolGraphics();
    return found;
}

// Two picks name the same line: the same assistant curve, or on the same
// border as many control points with the same first and last.
static bool SameLine(const CLineRef& a, const CLineRef& b) {
    // References without a curve never match, not even each other.
    if (a.m_pCurve != b.m_pCurve || !a.m_pCurve) return false;
    if (!IsBorderPrimitive(a.m_pCurve)) return true;
    // The order of the ends counts: the stretch from A to B is not the one from B to A. A border
    // reference without control points matches nothing.
    return !a.m_CtrlPoints.empty() && a.m_CtrlPoints.size() == b.m_CtrlPoints.size() &&
           a.m_CtrlPoints.front() == b.m_CtrlPoints.front() && a.m_CtrlPoints.back() == b.m_CtrlPoints.back();
}

bool CTParallelGrade::IsPicked(const CLineRef& ref) const {
    return std::any_of(m_Picked.begin(), m_Picked.end(), [&](const CLineRef& other) { return SameLine(ref, other); });
}

void CTParallelGrade::Toggle(const CLineRef& ref) {
    const auto at = std::find_if(m_Picked.begin(), m_Picked.end(), [&](const CLineRef& other) { return SameLine(ref, other); });
    // Erasing keeps the order of the rest, and labels are numbered by position: with the first of
    // three picks dropped, the former second becomes L1.
    if (at == m_Picked.end()) m_Picked.push_back(ref);
    else m_Picked.erase(at);
}

// A whole assistant curve as a picked line: its design line, no control points.
static CLineRef WholeCurveRef(CGPPrimitive* primitive) {
    CLineRef ref;
    auto* curve = dynamic_cast<CGAssistantCurve*>(primitive);
    ref.m_pCurve = primitive;
    ref.m_pLine = curve ? curve->GetLine() : nullptr;
    return ref;
}

int CTParallelGrade::OnLButtonDown(UINT flags, CPoint pt) {
    // A press while a box is open closes it, just as a release does.
    if (m_bBoxPick) return OnLButtonUp(flags, pt);
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    int result = 0;
    if (pick.m_nKind == PICK_PIECE_ELEMENT) {
        // A border hit without control points names no segment. It picks nothing and, still being
        // a hit on an element, opens no box either.
        if (IsBorderPrimitive(pick.m_pHost) && !pick.m_Line1.m_CtrlPoints.empty()) {
            CLineRef ref = pick.m_Line1;
            // SameLine, Highlight and the grading records identify a line by m_pCurve, so the host
            // has to be filled in before the reference is used.
            ref.m_pCurve = pick.m_pHost;
            Toggle(ref);
            result = 1;
        } else if (pick.m_pHost && pick.m_pHost->GetKind() == PK_ASSISTANT_CURVE) {
            Toggle(WholeCurveRef(pick.m_pHost));
            result = 1;
        }
    } else {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = m_ptAux = pt;
        result = 1;
    }
    Redraw();
    return result;
}

int CTParallelGrade::OnLButtonUp(UINT flags, CPoint pt) {
    const bool open = m_bBoxPick != 0;
    // Runs with the box flag still set, so m_ptAux takes the release point before the box lists
    // are read and ClearBoxPick is called.
    OnMouseMove(flags, pt);
    int result = 0;
    if (open) {
        // Reports a catch even when the lines in the box were picked before.
        result = !m_BoxSegments.empty() || !m_BoxPrimitives.empty();
        // Segments take precedence: curves are added only if the box holds no segment. A box adds
        // and never drops, unlike a click.
        if (!m_BoxSegments.empty()) {
            for (const CLineRef& ref : m_BoxSegments)
                if (ref.m_pCurve && !ref.m_CtrlPoints.empty() && !IsPicked(ref)) m_Picked.push_back(ref);
        } else {
            for (CGPPrimitive* primitive : m_BoxPrimitives)
                if (primitive->GetKind() == PK_ASSISTANT_CURVE && !IsPicked(WholeCurveRef(primitive)))
                    m_Picked.push_back(WholeCurveRef(primitive));
        }
    }
    ClearBoxPick();
    Redraw();
    return result;
}

int CTParallelGrade::OnRButtonDown(UINT flags, CPoint pt) {
    // The dialog does not open during a box pick, and with nothing picked the click is left to the
    // base class.
    if (m_bBoxPick) return 0;
    if (m_Picked.empty()) return CTKSTool::OnRButtonDown(flags, pt);
    RunGradeDialog();
    return 1;
}

void CTParallelGrade::Cancel() {
    Reset();
    Redraw();
}

void CTParallelGrade::Finish() {
    Reset();
    CTKSTool::Finish();
    Redraw();
}

int CTParallelGrade::UndoStep() {
    if (!m_Picked.empty()) m_Picked.pop_back();
    Redraw();
    return 1;
}

void CTParallelGrade::AddArrow(const CLineRef& ref, std::size_t number) {
    CGStyle* style = GetStyle();
    CGPattern* piece = ref.m_pCurve ? ref.m_pCurve->GetPattern() : nullptr;
    if (!style || !piece) return;
    const int base = style->GetBaseSizeIndex();
    CPointList line = ref.m_Polyline;
    // WholeCurveRef leaves the polyline empty, so a curve's shape is built here in the base size.
    // A closed curve gets its closing edge, which counts towards the length and may hold the
    // middle.
    if (!IsBorderPrimitive(ref.m_pCurve) && ref.m_pLine) {
        line.RemoveAll();
        ref.m_pLine->BuildSizePolyline(base, &line);
        if (ref.m_pLine->IsClosed() && line.GetCount() > 2 && line.GetHead() != line.GetTail())
            line.AddTail(line.GetHead());
    }
    if (line.GetCount() < 2) return;
    double length = 0.0;
    PolylineLengthEx(line, length);
    // Two points one millimetre apart give the direction of the line at its middle. On a line
    // shorter than two millimetres the second point is the end of the line.
    const CPoint a = AlongPolyline(line, length / 2);
    const CPoint b = AlongPolyline(line, length / 2 + StyleUnitsPerMM());
    // The direction of travel turned by -90 degrees: (dx, dy) becomes (dy, -dx).
    const CPoint side(a.x + (b.y - a.y), a.y - (b.x - a.x));
    // Working in screen coordinates lets the arrow be measured in pixels, so its size does not
    // depend on the zoom at which it is built.
    CDPoint as = piece->PatternToScreenD(a.x, a.y), bs = piece->PatternToScreenD(side.x, side.y);
    // The shaft runs from 4 to 34 pixels off the line's middle.
    bs = Towards(as, bs, 34.0);
    as = Towards(bs, as, 30.0);
    // The two barbs are 10 pixels long and leave the tip at 15 degrees to either side of the
    // shaft.
    const CDPoint c1 = Towards(bs, TurnAbout(as, bs, 15.0), 10.0), c2 = Towards(bs, TurnAbout(as, bs, -15.0), 10.0);
    auto stroke = [&](CDPoint p, CDPoint q) {
        CPointList s;
        s.AddTail(style->ScreenToModelD(p));
        s.AddTail(style->ScreenToModelD(q));
        m_ArrowStrokes.push_back(s);
    };
    stroke(as, bs);
    stroke(bs, c1);
    stroke(bs, c2);
    std::string text = "L";
    // A single pick reads "L > 0"; the second of several reads "L2 > 0".
    if (m_Picked.size() > 1) text += std::to_string(number);
    text += " > 0";
    const CDPoint mid((as.x + bs.x) / 2 - 15.0, (as.y + bs.y) / 2 - 15.0);
    m_Labels.emplace_back(style->ScreenToModelD(mid), text);
}

void CTParallelGrade::PrepareGrading() {
    m_PickState.m_Pick.Clear();
    ClearCursorTexts();
    m_Labels.clear();
    m_ArrowStrokes.clear();
    for (std::size_t i = 0; i < m_Picked.size(); ++i) AddArrow(m_Picked[i], i + 1);
    m_Graded.clear();
    m_SegmentLists.clear();
    // Flags the record whose first and last control points are those of the pick; a pick with
    // fewer than two control points flags nothing.
    auto mark = [](CParallelGradeSegments& list, const CLineRef& ref) {
        if (ref.m_CtrlPoints.size() < 2) return;
        for (CParallelGradeSegment& segment : list)
            if (!segment.m_CtrlPoints.empty() && segment.m_CtrlPoints.front() == ref.m_CtrlPoints.front() &&
                segment.m_CtrlPoints.back() == ref.m_CtrlPoints.back()) {
                segment.m_bGraded = 1;
                return;
            }
    };
    for (const CLineRef& ref : m_Picked) {
        // Picks on one primitive share a record list: two segments of border B and a curve C give
        // two entries, with both segments flagged in the first.
        auto at = std::find(m_Graded.begin(), m_Graded.end(), ref.m_pCurve);
        if (at == m_Graded.end()) {
            m_Graded.push_back(ref.m_pCurve);
            m_SegmentLists.emplace_back();
            SplitIntoSegments(ref.m_pCurve, &m_SegmentLists.back());
            // push_back may have moved the storage, so the iterator is taken anew.
            at = m_Graded.end() - 1;
        }
        // Curves need no marking here, because SplitIntoSegments flags their records itself.
        if (IsBorderPrimitive(ref.m_pCurve)) mark(m_SegmentLists[static_cast<std::size_t>(at - m_Graded.begin())], ref);
    }
}

void CTParallelGrade::SetSegmentValues(int index, const std::vector<int>& values) {
    CGStyle* style = GetStyle();
    // The index counts picks, not records, and there must be one value per size; a call that fails
    // a check changes nothing.
    if (!style || index < 0 || index >= static_cast<int>(m_Picked.size()) ||
        static_cast<int>(values.size()) != style->GetSizeCount())
        return;
    const CLineRef& ref = m_Picked[static_cast<std::size_t>(index)];
    const auto at = std::find(m_Graded.begin(), m_Graded.end(), ref.m_pCurve);
    if (at == m_Graded.end()) return;
    CParallelGradeSegments& list = m_SegmentLists[static_cast<std::size_t>(at - m_Graded.begin())];
    for (CParallelGradeSegment& segment : list) {
        // A curve is picked whole, so each of its records takes the same distances.
        if (!IsBorderPrimitive(ref.m_pCurve)) {
            segment.m_Distances = values;
            continue;
        }
        if (!segment.m_CtrlPoints.empty() && !ref.m_CtrlPoints.empty() &&
            segment.m_CtrlPoints.front() == ref.m_CtrlPoints.front() &&
            segment.m_CtrlPoints.back() == ref.m_CtrlPoints.back()) {
            segment.m_Distances = values;
            return;
        }
    }
}

void CTParallelGrade::RunGradeDialog() {
    // The records have to exist before the dialog runs, because SetSegmentValues looks up its
    // target in them.
    PrepareGrading();
    m_Dialog.m_pOwner = this;
    SetPrompt(kIdlePromptId);
    Redraw();
    if (m_Dialog.DoModal() == IDOK) {
        // Must come before Finish, whose Reset empties the records.
        ApplyGrading();
        Finish();
    } else {
        Reset();
        Redraw();
    }
}

void CTParallelGrade::ApplyGrading() {
    CGStyle* style = GetStyle();
    if (!style || m_Graded.empty()) return;
    // Saved before the first change, so one undo covers colours, borders and curves; the return
    // above keeps an empty run from leaving an entry.
    SaveUndo();
    // Line colours picked in the dialog belong to the same entry.
    for (int s = 0; s < style->GetSizeCount() && s < static_cast<int>(m_Dialog.m_Colours.size()); ++s)
        style->GetSize(s)->SetColor(m_Dialog.m_Colours[static_cast<std::size_t>(s)]);
    // Has to be complete before the second loop, which leaves these curves alone because the third
    // one offsets them itself.
    std::vector<CGAssistantCurve*> curves;
    for (std::size_t i = 0; i < m_Graded.size(); ++i) {
        if (auto* border = dynamic_cast<CGPCurve*>(m_Graded[i]); border && IsBorderPrimitive(border))
            GradeBorder(border, m_SegmentLists[i]);
        else if (auto* curve = dynamic_cast<CGAssistantCurve*>(m_Graded[i]))
            curves.push_back(curve);
    }
    // A separate pass, since curve ends can follow a border only once its points have moved in the
    // other sizes.
    for (std::size_t i = 0; i < m_Graded.size(); ++i)
        if (auto* border = dynamic_cast<CGPCurve*>(m_Graded[i]); border && IsBorderPrimitive(border))
            ReattachCurveEnds(border, m_SegmentLists[i], curves);
    for (std::size_t i = 0; i < m_Graded.size(); ++i)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(m_Graded[i])) GradeCurve(curve, m_SegmentLists[i]);
}

void CTParallelGrade::Highlight(CDC* dc, const CLineRef& ref) const {
    CGStyle* style = GetStyle();
    CGPattern* piece = ref.m_pCurve ? ref.m_pCurve->GetPattern() : nullptr;
    if (!style || !piece) return;
    // A border reference stands for one segment, so its own polyline is drawn; HighlightPrimitive
    // is used for curves, which are picked whole.
    if (IsBorderPrimitive(ref.m_pCurve)) DrawPointList(piece, dc, ref.m_Polyline, 0, ToolLineWidth(), g_MarkColor1);
    else HighlightPrimitive(dc, ref.m_pCurve, style->GetBaseSizeIndex(), false, g_MarkColor1);
}

void CTParallelGrade::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    for (const CLineRef& ref : m_Picked) Highlight(dc, ref);
    const CPickInfo& pick = m_PickState.m_Pick;
    // The line under the cursor is shown as a preview, but not during a box pick, where the box
    // contents are shown instead.
    if (!m_bBoxPick && pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost) {
        if (IsBorderPrimitive(pick.m_pHost)) {
            CLineRef ref = pick.m_Line1;
            ref.m_pCurve = pick.m_pHost;
            Highlight(dc, ref);
        } else {
            Highlight(dc, WholeCurveRef(pick.m_pHost));
        }
    }
    if (m_bBoxPick) {
        DrawBoxOutline(dc, ToolLineWidth(), g_MarkColor1);
        for (const CLineRef& ref : m_BoxSegments) Highlight(dc, ref);
        for (CGPPrimitive* primitive : m_BoxPrimitives) Highlight(dc, WholeCurveRef(primitive));
    }
    // The strokes were converted to model coordinates when they were built, so no piece is passed
    // with them.
    for (const CPointList& stroke : m_ArrowStrokes) DrawPointList(nullptr, dc, stroke, 0, ToolLineWidth(), g_MarkColor1);
    const CViewTransform view = style->GetViewport();
    LOGFONT font = g_ToolHintFont;
    font.lfHeight = RoundClamp(font.lfHeight * view.Scale());
    for (const CCursorText& label : m_Labels)
        DrawMultilineText(dc, label.m_ptPos.x, label.m_ptPos.y, font, label.m_strText, g_SizeHintColor, view);
}
