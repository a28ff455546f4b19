// The designed-pleat tool (see DesignPleat.h).
#include "tools/pleats/DesignPleat.h"

#include "geometry/Distances.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "settings/ViewSettings.h"
#include "tools/ToggleList.h"

#include <algorithm>

namespace {


// Position of the first or last node of the line in the given size. An empty node list, a null
// point or a size outside the range 0 to GetPosCount() - 1 gives (0, 0), so a caller can't tell
// that fallback from a node that really lies at the origin.
CPoint DpNodePos(const CGDPLine* line, bool last, int size) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.IsEmpty()) return CPoint(0, 0);
    const CGDPPoint* p = last ? nodes.GetTail()->m_pPoint : nodes.GetHead()->m_pPoint;
    return p && size >= 0 && size < p->GetPosCount() ? p->GetPos(size) : CPoint(0, 0);
}

// The line with its end nearer the reference point (the first only when
// strictly nearer) as a fold-line entry.
CLineRef FoldEntry(CGDPLine* line, const CPoint& reference, int size) {
    CLineRef ref;
    ref.m_pLine = line;
    const CPoint head = DpNodePos(line, false, size), tail = DpNodePos(line, true, size);
    // The polyline holds just this one end point. It records which end of the line was indicated,
    // and DrawLineRefs marks it when the entry is the first in its list. With ends 5 and 5 away
    // from the reference the comparison is false and the tail is taken.
    ref.m_Polyline = CPointList{PointDistance(head, reference) < PointDistance(tail, reference) ? head : tail};
    return ref;
}


}  // namespace

// Reset tests m_bResetting and m_bEntryPushed before it assigns anything, so both need their
// initial values before this body runs.
CTDesignPleat::CTDesignPleat() { CTDesignPleat::Reset(); }

int CTDesignPleat::BaseSize() const { return StyleBaseSize(); }

void CTDesignPleat::Reset() {
    // A reset that is already running is not entered a second time.
    if (m_bResetting) return;
    m_OperationLines.clear();
    m_UpperFoldLines.clear();
    m_LowerFoldLines.clear();
    m_CandidateLines.clear();
    m_SpreadLines.clear();
    m_UpperFoldPolyline.RemoveAll();
    m_LowerFoldPolyline.RemoveAll();
    m_FlipSide = 0;
    m_Dialog = nullptr;
    // The fitting of fold and spread lines goes again, with no redo entry.
    if (m_bEntryPushed) {
        // The flag is cleared before RollBack, so one pushed entry is rolled back once, even if
        // Reset is called again later. The strips were computed from the fitted lines, so they are
        // dropped together with that state.
        m_bEntryPushed = 0;
        m_Strips.clear();
        m_SpreadStrips.clear();
        RollBack();
    }
    CTKSTool::Reset();
}

// Index of the first entry for this line, or -1. Entries match on the line pointer alone; the same
// line indicated at its other end still counts as present.
int CTDesignPleat::FindLineRef(const CGDPLine* line, const std::vector<CLineRef>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].m_pLine == line) return static_cast<int>(i);
    return -1;
}

bool CTDesignPleat::IsFoldLine(const CGDPLine* line) const {
    return FindLineRef(line, m_UpperFoldLines) >= 0 || FindLineRef(line, m_LowerFoldLines) >= 0;
}

// Sets up the pick filter and lets the base class do the picking. The filter is written on each
// call because the steps ask for different kinds: points and lines in step 0, lines only
// afterwards. Outside a box pick, a hit that is not an element is discarded, so callers see either
// an element or nothing.
int CTDesignPleat::PickWholeElements(UINT flags, CPoint pt, int kinds) {
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nDetailMask = PD_ELEMENT;
    state.m_nElementKinds = kinds;
    state.m_nSizeFilter = BaseSize();
    state.m_pPieceFilter = nullptr;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    if (!m_bBoxPick && state.m_Pick.m_nKind != PICK_ELEMENT) state.m_Pick.Clear();
    return found;
}

// Turns the current pick into fold-line entries in m_CandidateLines and returns their number. The
// list is rebuilt on each call. Ctrl is masked out of the flags for the pick, since in these steps
// it means "collect more lines" and is evaluated in OnLButtonDown.
int CTDesignPleat::PickFoldCandidates(UINT flags, CPoint pt) {
    m_CandidateLines.clear();
    PickWholeElements(flags & ~static_cast<UINT>(MK_CONTROL), pt, DP_LINE);
    CGStyle* style = GetStyle();
    if (m_bBoxPick && style && !m_BoxElements.empty()) {
        CPoint mid;
        const CPoint a = style->ScreenToModel(m_ptBoxStart), b = style->ScreenToModel(m_ptBoxEnd);
        // All lines caught by a box share its centre as reference point: corners (0, 0) and (100,
        // 40) give (50, 20), and each line is entered with its end nearer to that.
        mid = CPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
        for (CGDPPrimitive* e : m_BoxElements)
            if (auto* line = dynamic_cast<CGDPLine*>(e)) m_CandidateLines.push_back(FoldEntry(line, mid, BaseSize()));
        m_BoxElements.clear();
    } else if (auto* line = dynamic_cast<CGDPLine*>(m_PickState.m_Pick.m_pElement);
               line && m_PickState.m_Pick.m_nKind == PICK_ELEMENT && style) {
        m_CandidateLines.push_back(FoldEntry(line, style->ScreenToModel(pt), BaseSize()));
    }
    // The result now lives in m_CandidateLines only. In steps 1 and 2 the click and drawing code
    // must read that list, because the pick itself is empty from here on.
    m_PickState.m_Pick.Clear();
    return static_cast<int>(m_CandidateLines.size());
}

int CTDesignPleat::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kDesignPleatCursor);
    // The box's moving corner is the last cursor place too (Backspace picks there again).
    m_ptBoxEnd = pt;
    int found = 0;
    static constexpr UINT kPrompts[] = {kPromptDesignPleatElements, kPromptDesignPleatUpper, kPromptDesignPleatLower,
                                        kPromptDesignPleatSpread};
    switch (m_nStep) {
    case 0:
        found = PickWholeElements(flags, pt, DP_POINT | DP_LINE);
        break;
    case 3:
        found = PickWholeElements(flags, pt, DP_LINE);
        break;
    default:
        found = PickFoldCandidates(flags, pt);
        break;
    }
    // The prompt table covers steps 0 to 3. In step 4 the index would run past its end, and the
    // prompt set by BeginSpread stays.
    if (m_nStep >= 0 && m_nStep <= 3) SetPrompt(kPrompts[m_nStep]);
    RedrawToolGraphics();
    return found;
}

void CTDesignPleat::StartBox(CPoint pt) {
    // A second press while a box is open keeps the first corner.
    if (m_bBoxPick) return;
    m_bBoxPick = 1;
    m_ptBoxStart = m_ptBoxEnd = pt;
}

int CTDesignPleat::OnLButtonDown(UINT flags, CPoint pt) {
    // Picks afresh at the click position, so the decision below rests on this point and not on the
    // last mouse move.
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    int result = 1;
    auto* pickedLine = pick.m_nKind == PICK_ELEMENT ? dynamic_cast<CGDPLine*>(pick.m_pElement) : nullptr;
    switch (m_nStep) {
    case 0:
        if (pick.m_nKind == PICK_ELEMENT && pick.m_pElement) ToggleIn(m_OperationLines, pick.m_pElement);
        else StartBox(pt);
        break;
    case 1:
    case 2: {
        std::vector<CLineRef>& list = m_nStep == 1 ? m_UpperFoldLines : m_LowerFoldLines;
        if (m_CandidateLines.empty()) {
            StartBox(pt);
            break;
        }
        const CLineRef candidate = m_CandidateLines.front();
        // An upper fold line is never a lower one too.
        if (m_nStep == 2 && FindLineRef(candidate.m_pLine, m_UpperFoldLines) >= 0) {
            result = 0;
            break;
        }
        const int at = FindLineRef(candidate.m_pLine, list);
        // Clicking a collected line again takes it out. If that was the only one and Ctrl is not
        // held, the OnRButtonDown call below finds the list empty, returns 0 and the step stays.
        if (at >= 0) list.erase(list.begin() + at);
        else list.push_back(candidate);
        // A plain click on one fold line ends the step; Ctrl collects more.
        if (!(flags & MK_CONTROL)) result = OnRButtonDown(flags, pt);
        break;
    }
    case 3:
        // Three outcomes: a free line is toggled, empty space opens a box, and a line already used
        // as a fold line is refused with 0.
        if (pickedLine && !IsFoldLine(pickedLine)) ToggleIn(m_SpreadLines, pickedLine);
        else if (pick.m_nKind != PICK_ELEMENT) StartBox(pt);
        else result = 0;
        break;
    default:
        result = 0;
        break;
    }
    Redraw();
    return result;
}

int CTDesignPleat::OnLButtonUp(UINT flags, CPoint pt) {
    int result = 0;
    if (m_bBoxPick) {
        // Runs while m_bBoxPick is still set, so the elements or candidates are those of the final
        // box. It also moves m_ptBoxEnd, which the comparison below needs.
        OnMouseMove(flags, pt);
        const bool moved = m_ptBoxStart != m_ptBoxEnd;
        // A box only adds, unlike a click, which toggles. The accept test runs again before each
        // add, so an element listed twice in the box is still entered once. The result becomes 1
        // only if something was added.
        auto addElements = [&](auto&& accept, auto&& add) {
            for (CGDPPrimitive* e : m_BoxElements)
                if (accept(e)) {
                    add(e);
                    result = 1;
                }
        };
        if (moved) {
            switch (m_nStep) {
            case 0:
                addElements(
                    [&](CGDPPrimitive* e) {
                        return std::find(m_OperationLines.begin(), m_OperationLines.end(), e) == m_OperationLines.end();
                    },
                    [&](CGDPPrimitive* e) { m_OperationLines.push_back(e); });
                break;
            case 1:
                for (const CLineRef& c : m_CandidateLines)
                    if (FindLineRef(c.m_pLine, m_UpperFoldLines) < 0) {
                        m_UpperFoldLines.push_back(c);
                        result = 1;
                    }
                break;
            case 2:
                // Checks both fold lists, which keeps a line from being upper and lower at once.
                // Step 1 needs no such check: UndoStep goes back to it only after the lower list
                // is empty.
                for (const CLineRef& c : m_CandidateLines)
                    if (!IsFoldLine(c.m_pLine)) {
                        m_LowerFoldLines.push_back(c);
                        result = 1;
                    }
                break;
            case 3:
                addElements(
                    [&](CGDPPrimitive* e) {
                        auto* line = dynamic_cast<CGDPLine*>(e);
                        return line && !IsFoldLine(line) &&
                               std::find(m_SpreadLines.begin(), m_SpreadLines.end(), line) == m_SpreadLines.end();
                    },
                    [&](CGDPPrimitive* e) { m_SpreadLines.push_back(static_cast<CGDPLine*>(e)); });
                break;
            default:
                break;
            }
        }
    }
    ClearBoxPick();
    m_bBoxPick = 0;
    Redraw();
    return result;
}

// Ends the current step. Steps 0 to 2 need at least one collected element to move on; step 3 may
// be left without any, as spread lines are optional. While a box is open the click is swallowed.
int CTDesignPleat::OnRButtonDown(UINT flags, CPoint pt) {
    int result = 1;
    if (m_bBoxPick) return 1;
    switch (m_nStep) {
    case 0:
        if (m_OperationLines.empty()) result = CTKSTool::OnRButtonDown(flags, pt);
        else m_nStep = 1;
        break;
    case 1:
        if (m_UpperFoldLines.empty()) {
            result = 0;
        } else {
            m_nStep = 2;
            // Picks again under the new step, so the candidates and the prompt belong to the lower
            // fold line straight away.
            OnMouseMove(flags, pt);
        }
        break;
    case 2:
        if (m_LowerFoldLines.empty()) {
            result = 0;
        } else {
            m_nStep = 3;
            // Step 3 picks through PickWholeElements, which leaves m_CandidateLines alone, so the
            // last lower candidates have to be removed here.
            m_CandidateLines.clear();
            OnMouseMove(flags, pt);
        }
        break;
    case 3:
        // The step is set first because BeginSpread runs the dialog, and Draw shows the computed
        // strips only in step 4.
        m_nStep = 4;
        BeginSpread();
        break;
    default:
        break;
    }
    Redraw();
    return result;
}

void CTDesignPleat::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

// Takes back one action: an open box first, then the last element of the current step. In step 0
// with nothing collected it resets the tool.
int CTDesignPleat::UndoStep() {
    if (m_bBoxPick) {
        ClearBoxPick();
        m_bBoxPick = 0;
        OnMouseMove(0, m_ptBoxEnd);
        return 1;
    }
    switch (m_nStep) {
    case 0:
        if (m_OperationLines.empty()) Reset();
        else m_OperationLines.pop_back();
        break;
    case 1:
    case 2:
    case 3: {
        const bool empty = m_nStep == 1   ? m_UpperFoldLines.empty()
                           : m_nStep == 2 ? m_LowerFoldLines.empty()
                                          : m_SpreadLines.empty();
        // With nothing left in this step it steps back and removes the last entry there in the
        // same call. In step 3 with no spread lines and two lower fold lines, the tool ends in
        // step 2 with one lower line.
        if (empty) {
            --m_nStep;
            return UndoStep();
        }
        if (m_nStep == 1) m_UpperFoldLines.pop_back();
        else if (m_nStep == 2) m_LowerFoldLines.pop_back();
        else m_SpreadLines.pop_back();
        break;
    }
    default:
        break;
    }
    OnMouseMove(0, m_ptBoxEnd);
    return 1;
}

int CTDesignPleat::CanUndoStep() { return m_nStep > 0 || m_bBoxPick || !m_OperationLines.empty() ? 1 : 0; }

// Fits the collected lines, cuts the strips and runs the dialog. Orienting comes before joining,
// and both joined polylines must exist before spread lines are snapped and sorted against them.
void CTDesignPleat::BeginSpread() {
    CGStyle* style = GetStyle();
    if (!style) {
        Reset();
        return;
    }
    const int base = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    CPleatSpreadDlg dlg(this);
    // Neither fold nor spread lines are operation elements.
    auto drop = [&](const CGDPPrimitive* e) {
        auto it = std::find(m_OperationLines.begin(), m_OperationLines.end(), e);
        if (it != m_OperationLines.end()) m_OperationLines.erase(it);
    };
    for (const CLineRef& r : m_UpperFoldLines) drop(r.m_pLine);
    for (const CLineRef& r : m_LowerFoldLines) drop(r.m_pLine);
    for (const CGDPLine* l : m_SpreadLines) drop(l);
    // The entry goes before the fold lines are turned and the spread lines fitted.
    SaveUndo();
    // From here on Reset also rolls the model back, which the failed sort and the cancelled dialog
    // below both rely on.
    m_bEntryPushed = 1;
    designpleat::OrientFoldLines(m_UpperFoldLines, base);
    designpleat::JoinFoldLines(base, m_UpperFoldLines, &m_UpperFoldPolyline);
    designpleat::OrientFoldLines(m_LowerFoldLines, base);
    designpleat::JoinFoldLines(base, m_LowerFoldLines, &m_LowerFoldPolyline);
    m_Strips.clear();
    if (!m_SpreadLines.empty()) {
        for (CGDPLine* line : m_SpreadLines)
            designpleat::SnapSpreadLine(base, line, m_UpperFoldPolyline, m_LowerFoldPolyline, u);
        if (!designpleat::SortSpreadLines(base, m_SpreadLines, m_UpperFoldPolyline, m_LowerFoldPolyline, u)) {
            Reset();
            Redraw();
            return;
        }
        m_Strips = designpleat::MakeStripsFromSpreadLines(base, m_SpreadLines, m_UpperFoldPolyline, m_LowerFoldPolyline, u);
    } else {
        // MakeStrips gets copies, so the joined polylines stay as they are for the calls below and
        // for a later SetPleatLineCount. Without spread lines the count starts at 1.
        CPointList upper = m_UpperFoldPolyline, lower = m_LowerFoldPolyline;
        m_Strips = designpleat::MakeStrips(1, upper, lower, u);
    }
    designpleat::AssignOperationLines(m_Strips, m_OperationLines, m_UpperFoldPolyline, m_LowerFoldPolyline, base, u);
    m_FlipSide = designpleat::SideFlag(m_Strips, m_UpperFoldPolyline, m_LowerFoldPolyline);
    // Points to a local object, so it is valid only until this function returns. SetPleatLineCount
    // and PreviewSpread do nothing while it is null.
    m_Dialog = &dlg;
    m_Values = dlg.Values();
    // A first spread with the dialog's initial values, so that Draw has strips to show before the
    // first preview.
    m_SpreadStrips = designpleat::ComputeSpread(m_Strips, m_FlipSide, m_Values, u);
    SetPrompt(kIdlePromptId);
    // Finish reads the dialog's values and join option.
    if (dlg.DoModal() == IDOK) Finish();
    else Reset();
    Redraw();
}

// Cuts the strips anew from the joined polylines, so successive counts don't build on each other.
// The new strips start without operation parts, hence the second assignment. m_SpreadStrips is not
// touched; the new count becomes visible with the next PreviewSpread.
void CTDesignPleat::SetPleatLineCount(int count) {
    CGStyle* style = GetStyle();
    if (!style || !m_Dialog) return;
    CPointList upper = m_UpperFoldPolyline, lower = m_LowerFoldPolyline;
    m_Strips = designpleat::MakeStrips(count, upper, lower, style->GetUnitsPerMM());
    designpleat::AssignOperationLines(m_Strips, m_OperationLines, m_UpperFoldPolyline, m_LowerFoldPolyline,
                                      style->GetBaseSizeIndex(), style->GetUnitsPerMM());
}

void CTDesignPleat::PreviewSpread(const CPleatSpreadValues& values) {
    if (!m_Dialog) return;
    m_Values = values;
    // Computed from the unspread m_Strips each time, so repeated previews don't add up. The values
    // are kept because DrawStrip needs them to choose the shape.
    m_SpreadStrips = designpleat::ComputeSpread(m_Strips, m_FlipSide, values, StyleUnitsPerMM());
    RedrawToolGraphics();
}

void CTDesignPleat::DrawLineRefs(CDC* dc, const std::vector<CLineRef>& list, COLORREF colour) {
    for (const CLineRef& ref : list) HighlightDraftElement(dc, ref.m_pLine, colour);
    // Only the first line of a list gets a mark, at the end nearer to where it was indicated.
    if (!list.empty() && !list.front().m_Polyline.IsEmpty()) {
        const CPoint at = list.front().m_Polyline.GetHead();
        DrawPointMark(nullptr, dc, at.x, at.y, colour, g_PointDotSize, g_PointMarkSize2);
    }
}

void CTDesignPleat::DrawBox(CDC* dc, COLORREF colour) {
    CGStyle* style = GetStyle();
    if (!style || !m_bBoxPick || m_ptBoxStart == m_ptBoxEnd) return;
    const CPoint a = style->ScreenToModel(m_ptBoxStart), b = style->ScreenToModel(m_ptBoxEnd);
    // The first corner is repeated to close the outline: a = (0, 0) and b = (30, 20) give (0, 0),
    // (30, 0), (30, 20), (0, 20), (0, 0).
    DrawPointList(nullptr, dc, CPointList{a, CPoint(b.x, a.y), b, CPoint(a.x, b.y), a}, 0, ToolLineWidth(), colour);
}

void CTDesignPleat::DrawStrip(CDC* dc, const CDesignPleatStrip& strip, const CPleatSpreadValues& values,
                              COLORREF colour) {
    const float width = ToolLineWidth();
    auto draw = [&](const CPointList& list, int style = 0) {
        // Lists with fewer than two points are skipped, so parts a strip doesn't have can be
        // passed without a check.
        if (list.GetCount() > 1) DrawPointList(nullptr, dc, list, style, width, colour);
    };
    draw(strip.m_UpperPart.m_Polyline);
    draw(strip.m_LowerPart.m_Polyline);
    // The cut line is drawn only when neither side is spread.
    if (values.upper == 0 && values.lower == 0) draw(strip.m_CutLine.m_Polyline);
    for (const CPointList& copy : strip.m_FoldedCopies) draw(copy);
    for (const CPleatOperationPart& part : strip.m_OperationParts) {
        // An operation part may be a single point, which the draw helper would skip; it gets a dot
        // instead.
        if (part.m_Polyline.GetCount() > 1) draw(part.m_Polyline);
        else if (part.m_Polyline.GetCount() == 1)
            DrawDotMark(nullptr, dc, part.m_Polyline.GetHead().x, part.m_Polyline.GetHead().y, colour, g_PointDotSize);
    }
    auto slashes = [&](const CSlashList& list) {
        for (const CSlash& s : list) draw(CPointList{s.from, s.to});
    };
    // Type 0 draws the knife shape, any other value the box shape. For the knife, line C changes
    // its line style with the effect value.
    if (values.type == 0) {
        const CGKnifePleatShape& k = strip.m_KnifeShape;
        draw(k.A);
        draw(k.B);
        draw(k.C, values.effect == 0 ? 1 : 0);
        slashes(k.slashes);
    } else {
        const CGBoxPleatShape& x = strip.m_BoxShape;
        for (const CPointList* line : {&x.C, &x.A, &x.B, &x.D, &x.E, &x.F, &x.G}) draw(*line);
        slashes(x.slashes1);
        slashes(x.slashes2);
    }
}

void CTDesignPleat::Draw(CDC* dc) {
    // Once the strips are computed they replace the whole selection display.
    if (m_nStep == 4) {
        for (const CDesignPleatStrip& strip : m_SpreadStrips) DrawStrip(dc, strip, m_Values, g_MarkColor1);
        return;
    }
    for (CGDPPrimitive* e : m_OperationLines) HighlightDraftElement(dc, e, g_MarkColor1);
    DrawLineRefs(dc, m_UpperFoldLines, g_MarkColor2);
    DrawLineRefs(dc, m_LowerFoldLines, g_MarkColor3);
    for (CGDPLine* line : m_SpreadLines) HighlightDraftElement(dc, line, g_MarkColor4);
    // The fold steps show m_CandidateLines, since their pick is cleared. DrawBox returns by itself
    // when no box is open.
    if (m_nStep == 1 || m_nStep == 2) {
        const COLORREF colour = m_nStep == 1 ? g_MarkColor2 : g_MarkColor3;
        DrawLineRefs(dc, m_CandidateLines, colour);
        DrawBox(dc, colour);
        return;
    }
    const COLORREF colour = m_nStep == 0 ? g_MarkColor1 : g_MarkColor4;
    if (m_bBoxPick) {
        DrawBox(dc, colour);
        for (CGDPPrimitive* e : m_BoxElements) HighlightDraftElement(dc, e, colour);
    } else if (m_PickState.m_Pick.m_nKind == PICK_ELEMENT) {
        HighlightDraftElement(dc, m_PickState.m_Pick.m_pElement, colour);
    }
}
