// The drafting variant's interaction: choosing or tracing the cap on drafting
// lines, the spread lines, the drawing, and the finish with its dialog and
// its roll-back.
#include "tools/darts/SpreadDartDesign.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <map>

namespace {

// A smaller window is no selection rectangle yet.
constexpr int kDsMinBoxPixels = 5;


}  // namespace

void CTDesignSpreadDart::Reset() {
    // The guard is repeated from the base tool because the lists below are cleared before the
    // inherited Reset gets to make its own check.
    if (m_bResetting) return;
    m_CapParts.clear();
    m_CandidateParts.clear();
    m_TraceStart = CPoint(0, 0);
    CTSpreadDartVariant::Reset();
}

void CTDesignSpreadDart::Cancel() {
    Reset();
    Redraw();
}

// Hides the six-argument pass of the base tool: here only drafting lines count, and the steps
// differ in the detail mask alone.
int CTDesignSpreadDart::PickPass(UINT flags, CPoint pt, int detail) {
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nDetailMask = detail;
    state.m_nElementKinds = 2;
    state.m_nPieceKinds = 0;
    state.m_nSizeFilter = StyleBaseSize();
    state.m_pPieceFilter = nullptr;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    if (!found) state.m_Pick.Clear();
    return found;
}

void CTDesignSpreadDart::AddWholeLine(CGDPLine* line) {
    CLineRef ref;
    ref.m_pLine = line;
    // The polyline is a snapshot in the base size. Whoever reorders or changes the lines must
    // build the parts anew, as the right button does in kLinesWhole.
    ref.m_Polyline = spread::LinePolylineAtSize(line, StyleBaseSize());
    m_CapParts.push_back(std::move(ref));
}

CPoint CTDesignSpreadDart::TraceAnchor() const {
    // A trace goes on from where the last part ends. Before the first part, or after undo has
    // removed it, the clicked start point serves instead.
    if (!m_CapParts.empty() && m_CapParts.back().m_Polyline.GetCount() >= 2) return m_CapParts.back().m_Polyline.GetTail();
    return m_TraceStart;
}

// The candidate running on from the end of the last part along its line to the picked point.
int CTDesignSpreadDart::ContinueAlongLastLine(CPoint picked) {
    // Needs at least one cap part; the caller checks this before calling.
    const CLineRef& last = m_CapParts.back();
    if (!last.m_pLine || last.m_Polyline.GetCount() < 1) return 0;
    const int u = StyleUnitsPerMM();
    // 0.05 mm in the style's units; at 100 units per mm, that is 5.
    const double tol = u * 0.05;
    const CPointList l = spread::LinePolylineAtSize(last.m_pLine, StyleBaseSize());
    const CPoint f = last.m_Polyline.GetHead();
    const CPoint e = last.m_Polyline.GetTail();
    CPointList part;
    if (!last.m_pLine->IsClosed()) {
        CPointList toward, work;
        if (!PolylineFromPointToward(u, f.x, f.y, picked.x, picked.y, l, toward)) return 0;
        // The end of the last part must lie on the way from its head toward the picked point, or
        // the cap would double back. On a straight line with the part running from 20 to 50, a
        // pick at 80 passes and adds 50 to 80; a pick at 5 leads the other way, misses 50 and is
        // refused.
        if (DistanceToPolyline(e.x, e.y, toward) >= tol) return 0;
        if (!ExtractOpenPart(u, l, e.x, e.y, picked.x, picked.y, part)) return 0;
    } else {
        // A closed line can be followed either way round, so the run is taken with the part's end
        // on it, which keeps the direction, and then cut there to leave only the new stretch.
        CPointList through;
        if (!ExtractClosedPartThrough(u, l, f.x, f.y, e.x, e.y, picked.x, picked.y, through)) return 0;
        if (!PolylinePointToEnd(u, through, e.x, e.y, part)) return 0;
    }
    // A single point is no stretch, as when the pick falls on the end of the last part.
    if (part.GetCount() < 2) return 0;
    CLineRef ref;
    ref.m_pLine = last.m_pLine;
    ref.m_Polyline = std::move(part);
    m_CandidateParts.push_back(std::move(ref));
    return 1;
}

int CTDesignSpreadDart::OnMouseMove(UINT flags, CPoint pt) {
    // Kept on each move, with or without a window: Draw uses it as the cursor position and
    // UndoStep replays the move from it.
    m_ptBoxEnd = pt;
    SetCursorId(kSpreadDartCursor);
    CPickInfo& pick = m_PickState.m_Pick;
    int result = 0;
    auto pickedLine = [&]() -> CGDPLine* {
        return pick.m_nKind == PICK_ELEMENT ? dynamic_cast<CGDPLine*>(pick.m_pElement) : nullptr;
    };
    switch (m_nStep) {
    case kChooseCap:
        if (m_bBoxPick) {
            result = PickPass(flags, pt, PD_ELEMENT);
        } else {
            // Points start a trace, so they are offered only while the cap is empty. After a
            // window has put lines into the cap the step is still kChooseCap, but only whole lines
            // can be picked.
            if (m_CapParts.empty()) result = PickPass(flags, pt, PD_POINT | PD_CROSSING);
            if (!result) result = PickPass(flags, pt, PD_ELEMENT);
        }
        break;
    case kTraceToLine: {
        m_CandidateParts.clear();
        if (PickPass(flags, pt, PD_ON_LINE) && pick.m_Line1.m_pLine) {
            // The path runs from the trace anchor to the picked point. If none is found the pick
            // and any partial candidates are dropped, which leaves a click nothing to take over.
            if (!TracePath(TraceAnchor(), pick.m_pt, pick.m_Line1.m_pLine, m_CandidateParts)) {
                pick.Clear();
                m_CandidateParts.clear();
            } else {
                result = 1;
            }
        }
        break;
    }
    case kTraceAlong:
        // Cleared on each move because ContinueAlongLastLine only appends.
        m_CandidateParts.clear();
        if (PickPass(flags, pt, PD_POINT | PD_CROSSING) && !m_CapParts.empty()) result = ContinueAlongLastLine(pick.m_pt);
        break;
    case kLinesWhole:
    case kLinesTraced: {
        result = PickPass(flags, pt, PD_ELEMENT);
        // A spread line must be an open line, not part of the cap and not chosen yet. This strict
        // test is for windows, which only add.
        auto refused = [&](CGDPPrimitive* e) {
            auto* line = dynamic_cast<CGDPLine*>(e);
            return !line || line->IsClosed() || FindLine(line, m_CapParts) >= 0 ||
                   std::find(m_SpreadLines.begin(), m_SpreadLines.end(), line) != m_SpreadLines.end();
        };
        if (m_bBoxPick) {
            std::erase_if(m_BoxElements, refused);
            result = m_BoxElements.empty() ? 0 : 1;
        } else if (CGDPLine* line = pickedLine(); line && (line->IsClosed() || FindLine(line, m_CapParts) >= 0)) {
            pick.Clear();
            result = 0;
        }
        break;
    }
    default:
        break;
    }
    // The comparisons rely on the order of the step values: the choosing and tracing steps come
    // before the two spread-line steps, and later steps leave the prompt as it is.
    if (m_nStep <= kTraceAlong) SetPrompt(kPromptChooseCap);
    else if (m_nStep <= kLinesTraced) SetPrompt(m_SpreadLines.empty() ? kPromptNoLines : kPromptLinesChosen);
    RedrawToolGraphics();
    return result;
}

void CTDesignSpreadDart::MergeCandidates() {
    for (CLineRef& c : m_CandidateParts) {
        // A run along the line the cap already ends on lengthens that part. The joint is then
        // there twice: 0 to 50 joined with 50 to 80 holds 50 two times until the duplicates are
        // removed. Only the last part is compared, so a cap coming back to an earlier line gets a
        // new part.
        if (!m_CapParts.empty() && m_CapParts.back().m_pLine == c.m_pLine) {
            m_CapParts.back().m_Polyline.AddTail(c.m_Polyline);
            RemoveDuplicatePointsOpen(m_CapParts.back().m_Polyline);
        } else {
            m_CapParts.push_back(c);
        }
    }
    m_CandidateParts.clear();
}

int CTDesignSpreadDart::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_bBoxPick) return OnLButtonUp(flags, pt);
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    CGDPLine* line = pick.m_nKind == PICK_ELEMENT ? dynamic_cast<CGDPLine*>(pick.m_pElement) : nullptr;
    switch (m_nStep) {
    case kChooseCap:
        if (pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING) {
            m_CandidateParts.clear();
            m_TraceStart = pick.m_pt;
            m_nStep = kTraceToLine;
        } else if (line) {
            // In this step a click on a line of the cap takes it out, and removing the last one
            // resets the tool. A click on another line adds it and moves on to the spread lines,
            // so a cap of several whole lines is gathered with windows first.
            const int at = FindLine(line, m_CapParts);
            if (at >= 0) {
                m_CapParts.erase(m_CapParts.begin() + at);
                if (m_CapParts.empty()) Reset();
            } else {
                AddWholeLine(line);
                m_nStep = kLinesWhole;
            }
        } else {
            return StartBox(pt);
        }
        Redraw();
        return 1;
    // Tracing alternates between two steps: a click reaches a line, the next may follow that line
    // further, and then a new line is sought. Without a candidate the click is not used and the
    // step stays.
    case kTraceToLine:
        if (m_CandidateParts.empty()) return 0;
        MergeCandidates();
        m_nStep = kTraceAlong;
        Redraw();
        return 1;
    case kTraceAlong:
        // Without a run along the last line the next click traces to a line again.
        MergeCandidates();
        m_nStep = kTraceToLine;
        Redraw();
        return 1;
    case kLinesWhole:
    case kLinesTraced:
        if (line) {
            if (FindLine(line, m_CapParts) >= 0) return 0;
            const auto it = std::find(m_SpreadLines.begin(), m_SpreadLines.end(), line);
            if (it != m_SpreadLines.end()) m_SpreadLines.erase(it);
            else m_SpreadLines.push_back(line);
            // Moves again at the same place because the prompt depends on whether any spread line
            // is chosen, which the click may just have changed.
            OnMouseMove(flags, pt);
            Redraw();
            return 1;
        }
        return StartBox(pt);
    default:
        return 0;
    }
}

int CTDesignSpreadDart::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const bool box = m_bBoxPick != 0;
    // The step does not change here, so further windows can add to the cap until a click on a new
    // line or the right button moves on. A window handed over by the base tool also arrives this
    // way.
    if (box && m_nStep == kChooseCap) {
        for (CGDPPrimitive* e : m_BoxElements)
            if (auto* line = dynamic_cast<CGDPLine*>(e); line && FindLine(line, m_CapParts) < 0) AddWholeLine(line);
    } else if (box && (m_nStep == kLinesWhole || m_nStep == kLinesTraced)) {
        for (CGDPPrimitive* e : m_BoxElements) {
            auto* line = dynamic_cast<CGDPLine*>(e);
            // Checked again for each element although the move has filtered the list; this also
            // keeps a line listed twice from being added twice.
            if (line && FindLine(line, m_CapParts) < 0 &&
                std::find(m_SpreadLines.begin(), m_SpreadLines.end(), line) == m_SpreadLines.end())
                m_SpreadLines.push_back(line);
        }
    }
    ClearBoxPick();
    Redraw();
    return box ? 1 : 0;
}

int CTDesignSpreadDart::OnRButtonDown(UINT flags, CPoint pt) {
    switch (m_nStep) {
    case kChooseCap:
        if (m_bBoxPick) return 0;
        if (m_CapParts.empty()) return CTKSTool::OnRButtonDown(flags, pt);
        // Reached with a cap gathered by windows: the right button closes the choice and goes on
        // to the spread lines.
        m_nStep = kLinesWhole;
        OnMouseMove(flags, pt);
        return 1;
    case kTraceToLine:
        if (m_CapParts.empty()) return 0;
        // The right button ends a trace only in this step. In kTraceAlong it does nothing, and a
        // click is needed first to come back here.
        m_nStep = kLinesTraced;
        OnMouseMove(flags, pt);
        return 1;
    case kLinesWhole: {
        std::vector<CGDPLine*> lines;
        for (const CLineRef& ref : m_CapParts) lines.push_back(ref.m_pLine);
        // Lines gathered by windows come in no useful order, while the outline needs them end to
        // end. If they cannot be ordered and joined, everything is taken back. A traced cap skips
        // this, as its parts were added in running order.
        if (!OrderAndJoinLines(StyleBaseSize(), lines, &m_UndoPushed)) {
            TakeBack();
            return 1;
        }
        m_CapParts.clear();
        // The parts are rebuilt from the ordered lines, since Finish joins them into the outline
        // just as they stand.
        for (CGDPLine* line : lines) AddWholeLine(line);
        Finish();
        return 1;
    }
    case kLinesTraced:
        Finish();
        return 1;
    default:
        return 0;
    }
}

int CTDesignSpreadDart::UndoStep() {
    int result = 0;
    switch (m_nStep) {
    case kChooseCap:
        Reset();
        result = 1;
        break;
    case kTraceToLine:
        // Taking away the only part resets the whole trace, start point included; with more parts
        // just the last one goes and the trace resumes from the one before.
        if (m_CapParts.size() == 1) {
            Reset();
            result = 1;
        } else if (m_CapParts.size() > 1) {
            m_CapParts.pop_back();
            result = 1;
        }
        break;
    case kTraceAlong:
        if (!m_CapParts.empty()) {
            // The part that was just reached goes, so the step returns to seeking a line. If it
            // was the first, TraceAnchor falls back to the start point.
            m_CapParts.pop_back();
            m_nStep = kTraceToLine;
            result = 1;
        }
        break;
    default:
        break;
    }
    // Replays the last move, so that pick, candidates and prompt fit the state after the undo and
    // not the one before.
    OnMouseMove(0, m_ptBoxEnd);
    return result;
}

namespace {

// Whether anything of the style stands on the point (its links rebuilt).
bool DesignPointInUse(const CGDPPrimitive* point) {
    CGDPPrimitiveList users;
    point->GetDependants(&users);
    CGLengthRecordList records;
    point->GetDependants2(&records);
    // Either kind of dependant is enough: a point that carries no element but is used by a length
    // record still counts as in use.
    return !users.IsEmpty() || !records.IsEmpty();
}

// The points of the style, each with whether something stands on it.
std::map<CGDPPrimitive*, bool> DesignPointUse(CGStyle* style) {
    std::map<CGDPPrimitive*, bool> use;
    // Done once before the loop, since the dependants asked for below are only as current as the
    // links.
    style->RebuildLinks();
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* e = style->GetNextCtrlPoint(pos);
        if (dynamic_cast<CGDPPoint*>(e)) use[e] = DesignPointInUse(e);
    }
    return use;
}

// The spread replaces whole lines: the points only they stood on, and the
// new points no new line took, would stay behind as stray dots. A point
// that stood alone before the spread stays.
void DropStrayPoints(CGStyle* style, const std::map<CGDPPrimitive*, bool>& before) {
    std::vector<CGDPPrimitive*> stray;
    for (const auto& [point, inUse] : DesignPointUse(style)) {
        if (inUse) continue;
        const auto was = before.find(point);
        // Applies to points now unused. One in use before has lost its lines and goes; one not in
        // the earlier map is new and goes; one that was already unused stays.
        if (was == before.end() || was->second) stray.push_back(point);
    }
    // Deleted after the loop, so that each decision rests on the same state of the style and not
    // on earlier deletions.
    for (CGDPPrimitive* point : stray) style->DeleteCtrlPointIfUnused(nullptr, point);
}

}  // namespace

void CTDesignSpreadDart::Finish() {
    // Taken before the spread is built, since afterwards a new point could not be told from one
    // that had stood alone all along.
    const std::map<CGDPPrimitive*, bool> pointsBefore =
        GetStyle() ? DesignPointUse(GetStyle()) : std::map<CGDPPrimitive*, bool>();
    m_Outline.RemoveAll();
    for (const CLineRef& ref : m_CapParts) m_Outline.AddTail(ref.m_Polyline);
    // Neighbouring parts share their joint, which would otherwise appear twice in the outline.
    RemoveDuplicatePointsOpen(m_Outline);
    const int ok = BuildAndAskSpread(kDialog);
    if (!ok) {
        TakeBack();
        return;
    }
    CGDPPrimitiveList gone;
    // One line can appear in several cap parts when a trace came back to it, so each is listed
    // once before the deletion.
    for (const CLineRef& ref : m_CapParts)
        if (ref.m_pLine && !gone.Find(ref.m_pLine)) gone.AddTail(ref.m_pLine);
    for (CGDPLine* line : m_SpreadLines)
        if (!gone.Find(line)) gone.AddTail(line);
    for (CGDPPrimitive* e : gone) e->SetVisible(0);
    if (CGStyle* style = GetStyle()) {
        style->DeleteCtrlPoints(&gone);
        // Must follow the deletion: as long as the replaced lines exist, their points still count
        // as in use.
        DropStrayPoints(style, pointsBefore);
    }
    // These still point to the lines just deleted from the style, so they are emptied before the
    // final redraw.
    m_CapParts.clear();
    m_SpreadLines.clear();
    Reset();
    CTKSTool::Finish();
    Redraw();
}

void CTDesignSpreadDart::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    const CPickInfo& pick = m_PickState.m_Pick;
    auto line = [&](const CPointList& list, COLORREF colour, int style = 0) {
        if (list.GetCount() >= 2) DrawPointList(nullptr, dc, list, style, width, colour);
    };
    auto parts = [&] {
        for (const CLineRef& ref : m_CapParts) line(ref.m_Polyline, g_MarkColor1);
    };
    // The cursor is kept in screen coordinates while the parts are in model ones; a rubber line
    // between them needs it converted.
    auto cursor = [&] { return GetStyle() ? GetStyle()->ScreenToModel(m_ptBoxEnd) : m_ptBoxEnd; };
    auto boxOutline = [&](COLORREF colour) {
        // Drawn from 5 pixels on, or at any size once the window has caught something.
        if (PointDistance(m_ptBoxStart, m_ptBoxEnd) >= kDsMinBoxPixels || !m_BoxElements.empty())
            DrawBoxOutline(dc, width, colour);
        for (CGDPPrimitive* e : m_BoxElements) HighlightDraftElement(dc, e, colour);
    };
    switch (m_nStep) {
    case kChooseCap:
        parts();
        if (m_bBoxPick) boxOutline(g_MarkColor1);
        else CTKSTool::Draw(dc);
        break;
    case kTraceToLine:
        parts();
        // With a candidate the path a click would add is shown; without one, a line from the trace
        // anchor to the cursor shows where the trace goes on from.
        if (!m_CandidateParts.empty()) {
            for (const CLineRef& ref : m_CandidateParts) line(ref.m_Polyline, g_MarkColor1);
        } else {
            line(CPointList{TraceAnchor(), cursor()}, g_MarkColor1, 2);
        }
        break;
    case kTraceAlong:
        if (m_CapParts.empty() || m_CapParts.back().m_Polyline.GetCount() < 2) break;
        parts();
        if (!m_CandidateParts.empty()) {
            if (pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING)
                DrawPointMark(nullptr, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
            for (const CLineRef& ref : m_CandidateParts) line(ref.m_Polyline, g_MarkColor1);
        } else {
            line(CPointList{m_CapParts.back().m_Polyline.GetTail(), cursor()}, g_MarkColor1, 2);
        }
        break;
    case kLinesWhole:
    case kLinesTraced:
        parts();
        // Spread lines, chosen or under the cursor, use the second mark colour to stand apart from
        // the cap in the first.
        for (CGDPLine* l : m_SpreadLines) HighlightDraftElement(dc, l, g_MarkColor2);
        if (m_bBoxPick) boxOutline(g_MarkColor2);
        else if (pick.m_nKind == PICK_ELEMENT) HighlightDraftElement(dc, pick.m_pElement, g_MarkColor2);
        break;
    case kDialog: {
        // The template is shown until there are working elements, so the dialog step has a picture
        // from the start if the template is filled.
        const CSpreadElementList& shown = m_Working.IsEmpty() ? m_Template : m_Working;
        for (const CSpreadElement& e : shown) DrawElement(nullptr, dc, e, g_MarkColor1);
        line(m_Curve, g_MarkColor2);
        break;
    }
    default:
        break;
    }
}
