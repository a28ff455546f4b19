// The arc spread tool's picks, steps and drawing.
#include "tools/spread/ArcSpread.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>

namespace {

// Compares by address, so two distinct elements with equal content do not match. The result is -1
// when the element is absent, and the callers use that to tell adding from removing.
template <class T>
int IndexOf(const std::vector<T*>& list, const T* element) {
    auto it = std::find(list.begin(), list.end(), element);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The end-point lists run parallel to the vectors of lines and parts, so whoever erases entry i of
// a vector must also erase entry i here. A negative index, or one past the tail, leaves the list
// as it is.
void RemoveAtIndex(CPointList& list, int index) {
    if (POSITION pos = index >= 0 ? list.FindIndex(index) : nullptr) list.RemoveAt(pos);
}

CPoint FirstOf(const CPointList& list) { return list.GetCount() > 0 ? list.GetHead() : CPoint(0, 0); }

// Walks to the first node or, without the break, on to the last one. A line without nodes, or a
// node without a point, gives (0, 0), which a caller cannot tell from a real point there.
CPoint NodeEnd(const CGDPLine* line, bool first, int size) {
    const CGDCtrlPoint* node = nullptr;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        node = line->GetNextNode(pos);
        if (first) break;
    }
    return node && node->m_pPoint ? node->m_pPoint->GetPos(size) : CPoint(0, 0);
}

CGDPLine* PickedLine(const CPickInfo& pick) {
    return pick.m_nKind == PICK_ELEMENT ? dynamic_cast<CGDPLine*>(pick.m_pElement) : nullptr;
}

}  // namespace

CTArcSpread::CTArcSpread() {
    // The qualified name makes plain that this class's Reset runs: virtual dispatch does not reach
    // a derived class from a constructor.
    CTArcSpread::Reset();
}

void CTArcSpread::Reset() {
    piece = nullptr;
    // -1 means no size is chosen yet; the next mouse move puts the base size here.
    sizeIndex = -1;
    spreadLines.clear();
    fixedLines.clear();
    stretchLines.clear();
    fixedParts.clear();
    stretchParts.clear();
    fixedEnds.RemoveAll();
    stretchEnds.RemoveAll();
    hoverEnds.RemoveAll();
    stations.clear();
    entries.clear();
    entryParts.clear();
    previewFixedRun.RemoveAll();
    previewStretchRun.RemoveAll();
    previewFrame.RemoveAll();
    previewOldLength = 0;
    partEntryCount = 0;
    innerArc.RemoveAll();
    outerArc.RemoveAll();
    CTKSTool::Reset();
}

// Returns the end of the polyline that is nearer to the point, measured along the curve. On a run
// of length 100 with the point 70 from the start, 30 is left to the tail, so the tail is returned;
// a tie goes to the head. Fewer than two points give (0, 0).
CPoint CTArcSpread::FixedEndOfPart(const CPointList& polyline, CPoint point) {
    if (polyline.GetCount() < 2) return CPoint(0, 0);
    const int u = std::max(1, StyleUnitsPerMM());
    CPointList before, after;
    const CPoint first = polyline.GetHead(), last = polyline.GetTail();
    // Measuring along the curve matters on strongly bent parts, where the end that is closer in a
    // straight line can be the farther one along the border.
    if (PolylineStartToPoint(u, polyline, point.x, point.y, before) &&
        PolylinePointToEnd(u, polyline, point.x, point.y, after)) {
        double toEnd = 0.0, fromStart = 0.0;
        PolylineLengthEx(after, toEnd);
        PolylineLengthEx(before, fromStart);
        return toEnd < fromStart ? last : first;
    }
    // When the polyline cannot be split at the point, straight distances to both ends decide,
    // again with a tie going to the head.
    double dFirst = 0.0, dLast = 0.0;
    PointDistanceEx(point, first, dFirst);
    PointDistanceEx(point, last, dLast);
    return dLast < dFirst ? last : first;
}

CPoint CTArcSpread::FixedEndOfLine(CGDPLine* line, CPoint point) const {
    CPointList polyline;
    // The line is graded, so its ends depend on the size: the tool's own size counts, and the base
    // size stands in while none is chosen.
    line->BuildSizePolyline(sizeIndex >= 0 ? sizeIndex : StyleBaseSize(), &polyline);
    return FixedEndOfPart(polyline, point);
}

// Gives the boxed lines and parts their ends. A box has no single pick point, so its centre takes
// that role: the end nearer to the centre in a straight line is taken. Ends are appended for the
// lines first and then for the parts, in the order of the box lists, because the readers walk
// hoverEnds from its head.
void CTArcSpread::ComputeBoxEnds() {
    hoverEnds.RemoveAll();
    CGStyle* style = GetStyle();
    if (!style) return;
    CPoint centre;
    Midpoint(m_ptBoxStart.x, m_ptBoxStart.y, m_ptBoxEnd.x, m_ptBoxEnd.y, centre);
    // Drafting lines lie in model coordinates, whereas a part's polyline lies in those of its
    // piece. The centre is therefore converted once for the lines and again per part below, since
    // boxed parts may belong to different pieces.
    const CPoint model = style->ScreenToModel(centre);
    const int size = sizeIndex >= 0 ? sizeIndex : StyleBaseSize();
    auto nearer = [](CPoint c, CPoint a, CPoint b) {
        double da = 0.0, db = 0.0;
        PointDistanceEx(c, a, da);
        PointDistanceEx(c, b, db);
        return db < da ? b : a;
    };
    for (CGDPPrimitive* element : m_BoxElements)
        if (auto* line = dynamic_cast<CGDPLine*>(element))
            hoverEnds.AddTail(nearer(model, NodeEnd(line, true, size), NodeEnd(line, false, size)));
    for (const CLineRef& part : m_BoxSegments) {
        if (part.m_Polyline.GetCount() == 0 || !part.m_pCurve) continue;
        const CPoint inPiece = part.m_pCurve->GetPattern()->ScreenToPattern(centre.x, centre.y);
        hoverEnds.AddTail(nearer(inPiece, part.m_Polyline.GetHead(), part.m_Polyline.GetTail()));
    }
}

// Two parts count as the same when their first and last control points are the same objects; the
// points between are not compared, and the direction matters. A part with fewer than two control
// points matches nothing and gives -1.
int CTArcSpread::IndexOfPart(const CLineRef& part, const std::vector<CLineRef>& list) {
    if (part.m_CtrlPoints.size() < 2) return -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CLineRef& other = list[i];
        if (other.m_CtrlPoints.size() >= 2 && other.m_CtrlPoints.front() == part.m_CtrlPoints.front() &&
            other.m_CtrlPoints.back() == part.m_CtrlPoints.back())
            return static_cast<int>(i);
    }
    return -1;
}

// Holds the parts taken by a box to one piece and to the curve of the first fixed part. While
// neither is set, a part on any curve passes, so the first part taken decides for the rest of the
// same box.
bool CTArcSpread::PassesBorderFilter(const CLineRef& part) const {
    if (!part.m_pCurve) return false;
    if (piece && part.m_pCurve->GetPattern() != piece) return false;
    return fixedParts.empty() || part.m_pCurve == fixedParts.front().m_pCurve;
}

int CTArcSpread::PickDraftLines(UINT flags) {
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nDetailMask = PD_ELEMENT;
    state.m_nElementKinds = 2;
    const int found = CTKSTool::OnMouseMove(flags, m_ptBoxEnd);
    if (!m_bBoxPick) return found;
    // Closed lines are refused by a box as by a click.
    std::erase_if(m_BoxElements, [](CGDPPrimitive* e) {
        auto* line = dynamic_cast<CGDPLine*>(e);
        return line && line->IsClosed();
    });
    // The base class's result was found before the closed lines were removed, so it is worked out
    // again from what is left in the box.
    return m_BoxElements.empty() ? 0 : 1;
}

// Leaves m_nElementKinds as the caller or an earlier search set it, so a new caller must see to
// that value itself.
int CTArcSpread::PickBorderParts(UINT flags, int area, int detail) {
    CPickState& state = m_PickState;
    state.m_nKindMask = area;
    state.m_nDetailMask = detail;
    state.m_nPieceKinds = PK_BORDER;
    return CTKSTool::OnMouseMove(flags, m_ptBoxEnd);
}

// Searches at the cursor and refreshes hoverEnds. The button handlers call it first, so that they
// work on the pick and ends of their own position. What can be found depends on the step and on
// whether drafting lines or piece parts were chosen before; the two kinds are not mixed in one
// spread.
int CTArcSpread::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorArcSpread);
    m_ptBoxEnd = pt;
    // The size is fixed at the first move and kept until Reset, so that all ends of one spread are
    // measured in the same size.
    if (sizeIndex < 0) sizeIndex = StyleBaseSize();
    m_PickState.m_pPieceFilter = piece;
    m_PickState.m_nSizeFilter = sizeIndex;
    hoverEnds.RemoveAll();
    int found = 0;
    // A reference, not a copy: the searches below refill m_Pick, and hoverPart has to read the new
    // content.
    const CPickInfo& pick = m_PickState.m_Pick;
    auto hoverPart = [&] {
        if (pick.m_nKind == PICK_PIECE_ELEMENT) hoverEnds.AddTail(FixedEndOfPart(pick.m_Line1.m_Polyline, pick.m_pt));
    };
    // Tested before the box case, so that once a drafting line is chosen a box no longer offers
    // piece parts.
    if (m_nStep == 0 && !spreadLines.empty()) {
        found = PickDraftLines(flags);
    } else if (m_nStep == 0 && m_bBoxPick) {
        m_PickState.m_nElementKinds = 7;
        found = PickBorderParts(flags, PICK_AREA_DRAFTING | PICK_AREA_PIECES, PD_ELEMENT | PD_PIECE_ELEMENT | PD_SEGMENTS);
        // Ends are needed for parts only: boxed lines in step 0 become the lines to spread, which
        // carry no fixed end.
        if (found && !m_BoxSegments.empty()) ComputeBoxEnds();
    } else if (m_nStep == 0) {
        // Drafting lines take precedence; piece borders are searched only when no line is hit.
        found = PickDraftLines(flags);
        if (!found) {
            found = PickBorderParts(flags, PICK_AREA_PIECES, PD_PIECE_ELEMENT | PD_SEGMENTS);
            if (found) hoverPart();
        }
    } else if ((m_nStep == 1 || m_nStep == 2) && !spreadLines.empty()) {
        found = PickDraftLines(flags);
        if (found && m_bBoxPick) {
            ComputeBoxEnds();
        } else if (found) {
            CGDPLine* line = PickedLine(pick);
            if (line && line->IsClosed()) {
                // The pick must be emptied as well as the result, because OnLButtonDown and Draw
                // read the pick and not the return value.
                m_PickState.m_Pick.Clear();
                found = 0;
            } else if (line) {
                hoverEnds.AddTail(FixedEndOfLine(line, pick.m_pt));
            }
        }
    } else if ((m_nStep == 1 || m_nStep == 2) && !fixedParts.empty() && piece) {
        m_PickState.m_nElementKinds = 1;
        found = PickBorderParts(flags, PICK_AREA_PIECES, PD_PIECE_ELEMENT | PD_SEGMENTS);
        if (found && m_bBoxPick) ComputeBoxEnds();
        else if (found) hoverPart();
    }
    if (m_nStep == 0) SetPrompt(kPromptArcSpreadRegion);
    else if (m_nStep <= 2) SetPrompt(kPromptArcSpreadEdges);
    RedrawToolGraphics();
    return found;
}

// Adds the part, or removes it when it is already listed. The end comes from hoverEnds, so
// OnMouseMove must have run for the same position. The first part also fixes the piece, to which
// later searches are limited.
int CTArcSpread::ToggleFixedPart(const CLineRef& part) {
    const int at = IndexOfPart(part, fixedParts);
    if (at >= 0) {
        fixedParts.erase(fixedParts.begin() + at);
        RemoveAtIndex(fixedEnds, at);
        if (fixedParts.empty()) {
            // Without fixed parts nothing ties the tool to the piece any more, so the whole tool
            // starts over instead of keeping a stale piece filter.
            Reset();
            return 1;
        }
    } else {
        fixedParts.push_back(part);
        fixedEnds.AddTail(FirstOf(hoverEnds));
        if (!piece && part.m_pCurve) piece = part.m_pCurve->GetPattern();
        // A clicked part completes the fixed side at once, whereas a boxed set stays in step 1
        // until a click or the right button moves on.
        m_nStep = 2;
    }
    return 1;
}

// Clicks toggle: what is already listed is removed, anything else is added. A click on a stretch
// line or part ends the picking and starts the spread; a click that hits nothing opens a box.
int CTArcSpread::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A copy, because clearPick empties the tool's own pick while the picked part may still be in
    // use.
    const CPickInfo pick = m_PickState.m_Pick;
    CGDPLine* line = PickedLine(pick);
    const bool part = pick.m_nKind == PICK_PIECE_ELEMENT;
    int result = 1;
    auto clearPick = [&] {
        m_PickState.m_Pick.Clear();
        hoverEnds.RemoveAll();
    };
    if (m_nStep == 0 && line) {
        const int at = IndexOf(spreadLines, static_cast<const CGDPLine*>(line));
        if (at >= 0) spreadLines.erase(spreadLines.begin() + at);
        else spreadLines.push_back(line);
    } else if ((m_nStep == 0 || m_nStep == 1) && part) {
        ToggleFixedPart(pick.m_Line1);
        if (m_nStep != 0) clearPick();
    } else if ((m_nStep == 1 || m_nStep == 2) && line) {
        if (line->IsClosed()) {
            clearPick();
            RedrawToolGraphics();
            return 0;
        }
        // From here one code path serves both sides: step 1 fills the fixed lists, step 2 the
        // stretch lists.
        std::vector<CGDPLine*>& list = m_nStep == 1 ? fixedLines : stretchLines;
        CPointList& ends = m_nStep == 1 ? fixedEnds : stretchEnds;
        const int at = IndexOf(list, static_cast<const CGDPLine*>(line));
        // Must be read before clearPick, which empties hoverEnds.
        const CPoint end = FirstOf(hoverEnds);
        clearPick();
        if (at >= 0) {
            list.erase(list.begin() + at);
            RemoveAtIndex(ends, at);
        } else if (m_nStep == 1) {
            list.push_back(line);
            ends.AddTail(end);
            // A line cannot be both fixed and stretched, so in step 2 a click on a fixed line
            // changes nothing.
            m_nStep = 2;
        } else if (IndexOf(fixedLines, static_cast<const CGDPLine*>(line)) < 0) {
            list.push_back(line);
            ends.AddTail(end);
            // The step is set before Finish because from step 3 on Draw shows the spread entries
            // instead of the picks.
            m_nStep = 3;
            Finish();
        }
    } else if (m_nStep == 2 && part) {
        const int at = IndexOfPart(pick.m_Line1, stretchParts);
        if (at >= 0) {
            stretchParts.erase(stretchParts.begin() + at);
            RemoveAtIndex(stretchEnds, at);
        } else if (IndexOfPart(pick.m_Line1, fixedParts) < 0) {
            stretchParts.push_back(pick.m_Line1);
            stretchEnds.AddTail(FirstOf(hoverEnds));
            m_nStep = 3;
            Finish();
        }
        result = 0;
    } else if (m_nStep <= 2 && !m_bBoxPick) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    }
    RedrawToolGraphics();
    return result;
}

int CTArcSpread::OnLButtonUp(UINT flags, CPoint pt) {
    if (!m_bBoxPick) return 0;
    OnMouseMove(flags, pt);
    int result = 1;
    // Taken after OnMouseMove, which rebuilds hoverEnds; a position from before that call would be
    // invalid.
    POSITION end = hoverEnds.GetHeadPosition();
    auto nextEnd = [&] { return end ? hoverEnds.GetNext(end) : CPoint(0, 0); };
    std::vector<CGDPLine*> boxedLines;
    for (CGDPPrimitive* e : m_BoxElements)
        if (auto* line = dynamic_cast<CGDPLine*>(e)) boxedLines.push_back(line);
    auto takeParts = [&](std::vector<CLineRef>& list, CPointList& ends, bool notFixed) {
        for (const CLineRef& part : m_BoxSegments) {
            // The end is taken before the tests, so that a skipped part still uses up its own.
            // With parts A, B and C boxed and B already listed, A gets the first end and C the
            // third. The loops over boxed lines follow the same rule.
            const CPoint at = nextEnd();
            if (!PassesBorderFilter(part) || IndexOfPart(part, list) >= 0) continue;
            if (notFixed && IndexOfPart(part, fixedParts) >= 0) continue;
            list.push_back(part);
            ends.AddTail(at);
            if (!piece) piece = part.m_pCurve->GetPattern();
        }
    };
    bool emptyClick = false;
    // Kept for the conversion further down, which runs after ClearBoxPick.
    const CPoint boxStart = m_ptBoxStart;
    if (m_nStep == 0) {
        if (!boxedLines.empty()) {
            for (CGDPLine* line : boxedLines)
                if (IndexOf(spreadLines, static_cast<const CGDPLine*>(line)) < 0) spreadLines.push_back(line);
        } else if (!m_BoxSegments.empty()) {
            takeParts(fixedParts, fixedEnds, false);
            m_nStep = 1;
        } else if (spreadLines.empty() && fixedParts.empty() &&
                   PointDistance(m_ptBoxStart, m_ptBoxEnd) < kArcSpreadClickSlack) {
            emptyClick = true;
        }
    } else if (m_nStep == 1) {
        if (!boxedLines.empty()) {
            for (CGDPLine* line : boxedLines) {
                const CPoint at = nextEnd();
                if (IndexOf(fixedLines, static_cast<const CGDPLine*>(line)) >= 0) continue;
                fixedLines.push_back(line);
                fixedEnds.AddTail(at);
            }
        } else {
            takeParts(fixedParts, fixedEnds, false);
        }
    } else if (m_nStep == 2) {
        if (!boxedLines.empty()) {
            for (CGDPLine* line : boxedLines) {
                const CPoint at = nextEnd();
                if (IndexOf(fixedLines, static_cast<const CGDPLine*>(line)) >= 0 ||
                    IndexOf(stretchLines, static_cast<const CGDPLine*>(line)) >= 0)
                    continue;
                stretchLines.push_back(line);
                stretchEnds.AddTail(at);
            }
        } else {
            // Stretch parts must also not be among the fixed ones. Unlike a click, a box does not
            // finish the step: more can be added until the right button is pressed.
            takeParts(stretchParts, stretchEnds, true);
        }
    }
    ClearBoxPick();
    m_PickState.m_Pick.Clear();
    hoverEnds.RemoveAll();
    if (emptyClick) {
        if (CGStyle* style = GetStyle()) bandStart = style->ScreenToModel(boxStart);
        MakeArcBand();
        return result;
    }
    RedrawToolGraphics();
    return result;
}

// The right button closes the current collection and moves on, provided it holds something. Lines
// go from step 0 to 1, where the fixed lines are chosen; fixed parts go straight to step 2, since
// they are the fixed side already. With nothing chosen, the base class handles the click.
int CTArcSpread::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    int result = 0;
    if (m_nStep == 0) {
        if (m_bBoxPick) return 0;
        if (!spreadLines.empty()) {
            m_nStep = 1;
            result = 1;
        } else if (!fixedParts.empty()) {
            m_nStep = 2;
            result = 1;
        } else {
            return CTKSTool::OnRButtonDown(flags, pt);
        }
    } else if (m_nStep == 1 && (!fixedLines.empty() || !fixedParts.empty())) {
        m_nStep = 2;
        result = 1;
    } else if (m_nStep == 2 && (!stretchLines.empty() || !stretchParts.empty())) {
        m_nStep = 3;
        Finish();
        result = 1;
    }
    RedrawToolGraphics();
    return result;
}

void CTArcSpread::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTArcSpread::Finish() {
    // Each side may be given by lines, by parts or by bare end points alone; if either side has
    // none of these, nothing is done and the picks stay.
    if ((fixedLines.empty() && fixedParts.empty() && fixedEnds.GetCount() == 0) ||
        (stretchLines.empty() && stretchParts.empty() && stretchEnds.GetCount() == 0))
        return;
    if (piece) SpreadPieceParts();
    else SpreadDraftingLines();
}

void CTArcSpread::SpreadPieceParts() {
    const int u = std::max(1, StyleUnitsPerMM());
    // A single part needs no chaining. Several must join into one run, or the spread is dropped
    // and the tool starts over.
    if ((fixedParts.size() > 1 && !ChainParts(fixedParts)) || (stretchParts.size() > 1 && !ChainParts(stretchParts))) {
        Reset();
        Redraw();
        return;
    }
    BuildRuns(previewFixedRun, previewStretchRun);
    // A tenth of a millimetre in model units: with 100 units per millimetre, t is 10.
    const double t = 0.1 * u;
    if (!BuildSpreadFrame(previewFixedRun, previewStretchRun, previewFrame, u) || !FrameIsOpen(previewFrame, t)) {
        Reset();
        Redraw();
        return;
    }
    previewOldLength = PolylineLength(previewStretchRun);
    int change = 0;
    // The stations and entries are tested after the dialog has returned, so their state at that
    // moment counts. A declined dialog leaves the piece unchanged but still ends the command
    // below.
    if (RunSpreadLengthDialog(&change) && stations.size() >= 2 && entries.size() >= 2)
        ApplyToPiece(previewFixedRun, previewStretchRun, change);
    // The qualified call reaches the base class; a plain Finish would call this class again. Reset
    // has to come after ApplyToPiece, which works on the preview runs that Reset empties.
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// Undo does not step back by single picks but hands over to Cancel.
int CTArcSpread::UndoStep() {
    Cancel();
    return 1;
}

int CTArcSpread::CanUndoStep() {
    return m_nStep > 0 || m_bBoxPick ? 1 : 0;
}

// Step 3 shows the spread entries, step 4 the arc band, and the earlier steps the picks with their
// ends plus whatever is under the cursor or in the box. Colour 1 marks the lines to spread and the
// hover, colour 2 the fixed side, colour 3 the stretched side.
void CTArcSpread::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    auto mark = [&](CGPattern* on, CPoint at, COLORREF colour) {
        DrawPointMark(on, dc, at.x, at.y, colour, g_PointDotSize, g_PointMarkSize2);
    };
    if (m_nStep == 3) {
        for (const CSpreadPoints& entry : entries) {
            if (entry.empty()) continue;
            // One point makes no polyline, so it is drawn as a dot.
            if (entry.size() == 1) {
                DrawDotMark(piece, dc, entry.front().point.x, entry.front().point.y, g_MarkColor1, g_PointDotSize);
                continue;
            }
            CPointList points;
            for (const CSpreadPoint& r : entry) points.AddTail(r.point);
            DrawPointList(piece, dc, points, 0, width, g_MarkColor1);
        }
        return;
    }
    if (m_nStep == 4) {
        // Also protects the GetHead and GetTail calls below, which need lists that are not empty.
        if (innerArc.GetCount() < 2 || outerArc.GetCount() < 2) return;
        DrawPointList(nullptr, dc, innerArc, 0, width, g_MarkColor1);
        DrawPointList(nullptr, dc, outerArc, 0, width, g_MarkColor1);
        // Joins the heads of both arcs and then their tails, which closes the outline of the band.
        for (bool first : {true, false}) {
            CPointList end;
            end.AddTail(first ? innerArc.GetHead() : innerArc.GetTail());
            end.AddTail(first ? outerArc.GetHead() : outerArc.GetTail());
            DrawPointList(nullptr, dc, end, 0, width, g_MarkColor1);
        }
        return;
    }
    auto drawLines = [&](const std::vector<CGDPLine*>& lines, const CPointList* ends, COLORREF colour) {
        // The lines to spread have no ends and pass null, so they are highlighted without marks.
        // The walk also stops marking when there are fewer ends than lines.
        POSITION end = ends ? ends->GetHeadPosition() : nullptr;
        for (CGDPLine* line : lines) {
            HighlightDraftElement(dc, line, colour);
            if (end) mark(nullptr, ends->GetNext(end), colour);
        }
    };
    auto drawParts = [&](const std::vector<CLineRef>& parts, const CPointList& ends, COLORREF colour) {
        POSITION end = ends.GetHeadPosition();
        for (const CLineRef& part : parts) {
            // The polyline is in the coordinates of its own piece, which while hovering need not
            // be the tool's piece.
            CGPattern* on = part.m_pCurve ? part.m_pCurve->GetPattern() : piece;
            DrawPointList(on, dc, part.m_Polyline, 0, width, colour);
            if (end) mark(on, ends.GetNext(end), colour);
        }
    };
    drawLines(spreadLines, nullptr, g_MarkColor1);
    drawLines(fixedLines, &fixedEnds, g_MarkColor2);
    drawLines(stretchLines, &stretchEnds, g_MarkColor3);
    drawParts(fixedParts, fixedEnds, g_MarkColor2);
    drawParts(stretchParts, stretchEnds, g_MarkColor3);
    if (m_nStep > 2) return;
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_bBoxPick) {
        DrawBoxOutline(dc, width, g_MarkColor1);
        POSITION end = hoverEnds.GetHeadPosition();
        bool anyLine = false;
        for (CGDPPrimitive* e : m_BoxElements)
            if (auto* line = dynamic_cast<CGDPLine*>(e)) {
                anyLine = true;
                HighlightDraftElement(dc, line, g_MarkColor1);
                if (end) mark(nullptr, hoverEnds.GetNext(end), g_MarkColor1);
            }
        // Parts are shown only when the box holds no line, matching OnLButtonUp, where boxed lines
        // take precedence over parts.
        if (!anyLine) {
            std::vector<CLineRef> boxed(m_BoxSegments.begin(), m_BoxSegments.end());
            drawParts(boxed, hoverEnds, g_MarkColor1);
        }
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT) {
        drawParts({pick.m_Line1}, hoverEnds, g_MarkColor1);
    } else if (m_nStep > 0 && PickedLine(pick)) {
        HighlightDraftElement(dc, PickedLine(pick), g_MarkColor1);
        if (hoverEnds.GetCount() > 0) mark(nullptr, hoverEnds.GetHead(), g_MarkColor1);
    } else if (m_nStep == 0) {
        CTKSTool::Draw(dc);
    }
}
