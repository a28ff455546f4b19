// The intelligent pen: gestures, hand-overs, the selection.
#include "tools/drafting/IPen.h"

#include "geometry/PolylineIntersect.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"
#include "tools/darts/DartLine.h"
#include "tools/darts/ShrinkDart.h"

#include "geometry/Distances.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"
#include "tools/SelectionTaker.h"
#include "tools/curves/Align.h"
#include "tools/darts/TransferDart.h"
#include "tools/curves/Compasses.h"
#include "tools/drafting/Corner.h"
#include "tools/drafting/Eraser.h"
#include "tools/editing/SnipCurve.h"
#include "model/kinds/GAssistantCurve.h"

namespace {
// The stretching tool has no command: the pen finds it by its class.
constexpr const char* kStretchToolClass = "CTStretchCurve";

constexpr int kCursorPen = 625;
// What the pen's gestures do, while it waits for one.
constexpr UINT kPromptPen = 59203;
// A press and a release this many pixels apart are a drag; one less is a click.
constexpr int kPenDragPixels = 30;

// PICK_ON_LINE counts as a point here, so a drag that starts on a line can go to the parallel
// tools instead of opening a box. OnEnterDown uses a narrower list of its own.
bool IsPointLike(int kind) {
    return kind == PICK_POINT || kind == PICK_ON_LINE || kind == PICK_CROSSING || kind == PICK_DIVISION;
}
}  // namespace

CTIPen::CTIPen() {
    CTIPen::Reset();
}

// Refused hand-overs end here too: releasing the helper makes the pen handle its own events again.
// The right-button flags are also set back, so a caller that needs one of them must set it after
// this call.
void CTIPen::Reset() {
    CTKSTool::Reset();
    ReleaseHelper();
    m_bLeftPressed = 0;
    m_bRightPressed = 0;
    m_SelElements.clear();
    m_SelPrimitives.clear();
    m_SelSizes.clear();
    m_bRightConsumed = 0;
    m_bRightOwn = 1;
}

CTKSTool* CTIPen::HandOver(UINT command) {
    return HandOverTo(g_ToolHost ? g_ToolHost->GetToolForCommand(command) : nullptr);
}

// Returns null without a tool, or when the tool is the pen itself, which would forward events to
// itself without end. The tool is reset first, so picks, typed texts and selections have to be
// given to it after this call. Once m_pHelper is set, the pen's handlers pass their events on.
CTKSTool* CTIPen::HandOverTo(CTKSTool* tool) {
    if (!tool || tool == this) return nullptr;
    tool->Reset();
    tool->SetOwner(this);
    m_pHelper = tool;
    return tool;
}

// Replays a whole click in another tool, with the pen's current pick and typed text. False means
// that no tool was found; a tool that refuses the press still gives true, after the pen has been
// reset. The typed X and Y are not passed on.
bool CTIPen::HandOverClick(UINT command, UINT flags, CPoint at) {
    const CPickState state = m_PickState;
    const std::string typed = m_strTyped;
    m_PickState.Reset();
    CTKSTool* tool = HandOver(command);
    if (!tool) return false;
    tool->m_strTyped = typed;
    tool->m_PickState = state;
    // A tool that refuses the press frees the pen again.
    if (tool->OnLButtonDown(flags, at)) tool->OnLButtonUp(flags, at);
    else Reset();
    return true;
}

// Moves the typed input out of the pen, so that it is not used twice. The pick state is cleared as
// well, so a caller that still needs the pick must copy it first, as OnEnterDown does.
CTIPen::CTypedTexts CTIPen::TakeTypedTexts() {
    CTypedTexts texts{m_strTyped, m_strTypedX, m_strTypedY, m_bNextIsX};
    m_PickState.Reset();
    m_strTyped.clear();
    m_strTypedX.clear();
    m_strTypedY.clear();
    m_bNextIsX = 1;
    return texts;
}

// The text being typed and the stored X and Y are passed on separately, because some tools get one
// without the other. m_bNextIsX travels with the values, so the tool continues at the right one.
void CTIPen::CTypedTexts::GiveTo(CTKSTool* tool, bool typed, bool values) const {
    if (typed) tool->m_strTyped = m_strTyped;
    if (!values) return;
    tool->m_strTypedX = m_strX;
    tool->m_strTypedY = m_strY;
    tool->m_bNextIsX = m_bNextIsX;
}

// The tool gets its press where the drag began, not where it crossed the drag distance. The moves
// that follow, and the release, reach it through m_pHelper. Typed X and Y go along in every case,
// the unfinished text only with withTyped.
int CTIPen::HandOverDrag(UINT command, UINT flags, bool withTyped) {
    const CPoint press = m_ptPress;
    m_bLeftPressed = 0;
    const CTypedTexts texts = TakeTypedTexts();
    CTKSTool* tool = HandOver(command);
    if (!tool) {
        NotAvailable();
        return 1;
    }
    texts.GiveTo(tool, withTyped, true);
    if (!tool->OnLButtonDown(flags, press)) Reset();
    return 1;
}

int CTIPen::HandOverSetSquare(UINT flags) {
    // The pressed point is the first end of the set square's reference; the
    // rest of the drag goes to it, so the release can give the second end.
    const CPickState press = m_PressPick;
    const CPoint at = m_ptPress;
    m_bLeftPressed = 0;
    TakeTypedTexts();
    CTKSTool* tool = HandOver(ID_TOOL_SETSQUARE);
    if (!tool) {
        NotAvailable();
        return 1;
    }
    // The pick is given after the hand-over, whose reset comes first. Typed texts are dropped
    // here, as the result of TakeTypedTexts is not used.
    tool->m_PickState = press;
    if (!tool->OnLButtonDown(flags, at)) Reset();
    return 1;
}

int CTIPen::HandOverSelection(UINT flags, CPoint pt) {
    // The move and copy tool takes the selection; the right click ends its selecting.
    CTKSTool* tool = g_ToolHost ? g_ToolHost->GetToolForCommand(ID_TOOL_MOVE_PASTE) : nullptr;
    // The cast is checked before the hand-over, so a tool that cannot take a selection is never
    // linked and the pen keeps its selection.
    auto* taker = dynamic_cast<CSelectionTaker*>(tool);
    if (!taker) {
        NotAvailable();
        return 1;
    }
    const std::vector<CGDPPrimitive*> elements = m_SelElements;
    const std::vector<CGPPrimitive*> primitives = m_SelPrimitives;
    const std::vector<int> sizes = m_SelSizes;
    m_PickState.Reset();
    HandOverTo(tool);
    taker->TakeSelection(elements, primitives, sizes, flags, pt);
    return 1;
}

// Closes a small gap by moving one end of b onto an end of a; a stays as it is. With u = 100 units
// per millimetre the tolerance is 10 units: a gap of 9 is closed, one of 10 is not. The first
// close pair ends the search, so at most one end moves.
void CTIPen::SnapPolylineEnds(const CPointList& a, CPointList& b, int u) {
    if (a.IsEmpty() || b.IsEmpty()) return;
    const double tolerance = 0.1 * u;
    for (bool aLast : {false, true})
        for (bool bLast : {false, true}) {
            const CPoint pa = aLast ? a.GetTail() : a.GetHead();
            CPoint& pb = bLast ? b.GetTail() : b.GetHead();
            double exact = 0.0;
            PointDistanceEx(pa, pb, exact);
            if (exact < tolerance) {
                pb = pa;
                return;
            }
        }
}

// Sorts four lines into edge, leg, leg, edge from the pairs that cross. The three crossings must
// form a chain; three lines that all cross each other, or one line crossing the other three, hold
// no two separate pairs and give false. Then order is not written.
bool CTIPen::FourLineDartOrder(const std::vector<std::pair<std::pair<int, int>, CPoint>>& crossings, CPoint cursor,
                               int order[4]) {
    if (crossings.size() != 3) return false;
    auto find = [&](int i, int j) -> const CPoint* {
        for (const auto& [pair, at] : crossings)
            if (pair == std::pair{std::min(i, j), std::max(i, j)}) return &at;
        return nullptr;
    };
    // These are the three ways to split four lines into two pairs. In a chain the two end
    // crossings form one such split, and the remaining crossing joins the legs.
    static constexpr int kDisjoint[3][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}};
    for (const auto& d : kDisjoint) {
        const CPoint* first = find(d[0], d[1]);
        const CPoint* second = find(d[2], d[3]);
        if (!first || !second) continue;
        // The third crossing pair links the two.
        std::pair<int, int> link{-1, -1};
        for (const auto& [pair, at] : crossings)
            if (pair != std::pair{d[0], d[1]} && pair != std::pair{d[2], d[3]}) link = pair;
        auto inLink = [&](int i) { return link.first == i || link.second == i; };
        const int a = inLink(d[1]) ? d[0] : d[1], b = inLink(d[1]) ? d[1] : d[0];
        const int c = link.first == b ? link.second : link.first;
        const int last = d[2] + d[3] - c;
        const int near[4] = {a, b, c, last};
        // The chain starts at the end crossing nearer the cursor: 0, 2, 1, 3 in the example above,
        // or 3, 1, 2, 0 from the other end. Equal distances take the second form.
        const bool nearFirst = PointDistance(cursor, *first) < PointDistance(cursor, *second);
        for (int i = 0; i < 4; ++i) order[i] = nearFirst ? near[i] : near[3 - i];
        return true;
    }
    return false;
}

// Links the dart line tool just long enough to fill its four picks and finish it. The pen's
// selection survives the hand-over and is read afterwards; the caller resets the pen whether or
// not a dart was built.
void CTIPen::BuildFourLineDart(CPoint pt) {
    CGStyle* style = GetStyle();
    auto* dart = dynamic_cast<CTDartLine*>(HandOver(ID_TOOL_DART_LINE));
    if (!dart) {
        NotAvailable();
        return;
    }
    m_PickState.Reset();
    if (!style) return;
    CPickInfo picks[4];
    CGDPLine* lines[4] = {};
    int n = 0;
    for (CGDPPrimitive* e : m_SelElements)
        if (auto* line = dynamic_cast<CGDPLine*>(e); line && n < 4) {
            picks[n].m_nKind = PICK_ELEMENT;
            picks[n].m_nSize = style->GetBaseSizeIndex();
            picks[n].m_pElement = line;
            lines[n++] = line;
        }
    int curveSize = -1;
    for (std::size_t i = 0; i < m_SelPrimitives.size() && n < 4; ++i) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(m_SelPrimitives[i]);
        if (!curve || !curve->GetLine()) continue;
        // The first usable curve sets the size for all of them, so the crossings are computed
        // between lines of one size even when the selection holds several.
        if (curveSize < 0) curveSize = i < m_SelSizes.size() ? m_SelSizes[i] : style->GetBaseSizeIndex();
        picks[n].m_nKind = PICK_PIECE_ELEMENT;
        // The piece goes with the pick: the cap's lines are wrapped on it.
        picks[n].m_pPiece = curve->GetPattern();
        picks[n].m_nSize = curveSize;
        picks[n].m_pHost = curve;
        lines[n++] = curve->GetLine();
    }
    if (n != 4) {
        dart->Reset();
        return;
    }
    const int size = picks[0].m_nSize;
    CPointList polylines[4];
    for (int i = 0; i < 4; ++i) lines[i]->BuildSizePolyline(size, &polylines[i]);
    // The cursor has to be in the same coordinates as the polylines, which are the piece's own
    // when the first pick lies on a piece.
    const CPoint cursor = picks[0].m_pPiece ? picks[0].m_pPiece->ScreenToPattern(pt.x, pt.y) : style->ScreenToModel(pt);
    const int u = style->GetUnitsPerMM();
    static constexpr int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {2, 1}, {3, 1}, {2, 3}};
    std::vector<std::pair<std::pair<int, int>, CPoint>> crossings;
    for (const auto& pair : kPairs) {
        // Fresh copies for each pair keep the snapping of one pair from shifting a line before it
        // is tested against the next. If two lines cross more than once, the first hit stands for
        // the pair.
        CPointList a = polylines[pair[0]], b = polylines[pair[1]], hits;
        SnapPolylineEnds(a, b, u);
        if (IntersectPolylinesPlain(a, b, hits) && !hits.IsEmpty())
            crossings.push_back({{std::min(pair[0], pair[1]), std::max(pair[0], pair[1])}, hits.GetHead()});
    }
    // Any other number of crossings cannot form the chain that FourLineDartOrder needs.
    if (crossings.size() != 3) return;
    int order[4];
    if (!FourLineDartOrder(crossings, cursor, order)) {
        dart->Reset();
        return;
    }
    dart->m_EdgePickA = picks[order[0]];
    dart->m_LegPickA = picks[order[1]];
    dart->m_LegPickB = picks[order[2]];
    dart->m_EdgePickB = picks[order[3]];
    dart->Finish();
}

// The picks are built from the selection as if the user had clicked both lines. Drafting lines are
// collected first, then assistant curves, and other selected things are passed over.
int CTIPen::HandOverCorner(UINT flags, CPoint pt) {
    CGStyle* style = GetStyle();
    CPickInfo picks[2];
    int n = 0;
    for (CGDPPrimitive* e : m_SelElements)
        if (auto* line = dynamic_cast<CGDPLine*>(e); line && n < 2) {
            picks[n].m_nKind = PICK_ELEMENT;
            picks[n].m_nSize = style ? style->GetBaseSizeIndex() : 0;
            picks[n++].m_pElement = line;
        }
    for (std::size_t i = 0; i < m_SelPrimitives.size() && n < 2; ++i) {
        CGPPrimitive* p = m_SelPrimitives[i];
        if (p->GetKind() != PK_ASSISTANT_CURVE) continue;
        picks[n].m_nKind = PICK_PIECE_ELEMENT;
        picks[n].m_pPiece = p->GetPattern();
        picks[n].m_nSize = i < m_SelSizes.size() ? m_SelSizes[i] : 0;
        picks[n++].m_pHost = p;
    }
    auto* corner = dynamic_cast<CTCorner*>(HandOver(ID_TOOL_CORNER));
    if (!corner || n != 2) {
        if (corner) Reset();
        else NotAvailable();
        return 1;
    }
    corner->m_Pick1 = picks[0];
    corner->m_Pick2 = picks[1];
    // With both picks filled in, the tool is moved on to its step 2, and the right click that
    // started this becomes its next press.
    corner->m_nStep = 2;
    m_PickState.Reset();
    if (!corner->OnLButtonDown(flags, pt)) Reset();
    return 1;
}

// Empties the box before linking the tool, so callers must take the boxed line out of the lists
// first. The text being typed goes along, the stored X and Y do not.
void CTIPen::HandOverBoxedLine(CTKSTool* tool) {
    m_bBoxPick = 0;
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    const CTypedTexts texts = TakeTypedTexts();
    HandOverTo(tool);
    texts.GiveTo(tool, true, false);
}

void CTIPen::HandOverTakeIn(UINT flags, CPoint pt) {
    // The take-in works on drafting lines only (the caller keeps assistant curves away).
    auto* line = m_BoxElements.size() == 1 ? dynamic_cast<CGDPLine*>(m_BoxElements[0]) : nullptr;
    if (!line) {
        Reset();
        return;
    }
    auto* takeIn = g_ToolHost ? dynamic_cast<CTShrinkDart*>(g_ToolHost->GetToolForCommand(ID_TOOL_SHRINK_DART)) : nullptr;
    if (!takeIn) {
        NotAvailable();
        return;
    }
    HandOverBoxedLine(takeIn);
    CGStyle* style = GetStyle();
    takeIn->TakeWidthLine(line, style ? style->GetBaseSizeIndex() : 0);
    // The right button's flag is taken off, so the tool sees a plain move and not part of the
    // pen's gesture.
    takeIn->OnMouseMove(flags & ~MK_RBUTTON, pt);
}

void CTIPen::HandOverSnip(UINT flags, CPoint pt) {
    CGStyle* style = GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : 0;
    CGDPLine* line = nullptr;
    CGPattern* piece = nullptr;
    int size = base;
    if (m_BoxElements.size() == 1) {
        line = dynamic_cast<CGDPLine*>(m_BoxElements[0]);
    } else if (auto* curve = m_BoxPrimitives.size() == 1 ? dynamic_cast<CGAssistantCurve*>(m_BoxPrimitives[0]) : nullptr) {
        line = curve->GetLine();
        piece = curve->GetPattern();
        // A drafting line keeps the base size. An assistant curve uses the size it was boxed in,
        // unless none was recorded or it is negative.
        if (!m_BoxPrimitiveSizes.empty() && m_BoxPrimitiveSizes[0] >= 0) size = m_BoxPrimitiveSizes[0];
    }
    auto* snip = g_ToolHost ? dynamic_cast<CTSnipCurve*>(g_ToolHost->GetToolForCommand(ID_TOOL_SNIP_CURVE)) : nullptr;
    if (!snip || !line) {
        NotAvailable();
        return;
    }
    // The tool's selection is filled after this call, because the hand-over resets the tool and
    // would otherwise clear it.
    HandOverBoxedLine(snip);
    // The boxed line is the snipping tool's selection.
    snip->m_pSelPiece = piece;
    snip->m_SelLines.push_back(line);
    snip->m_nSelSize = size;
    snip->m_nStep = 0;
    snip->OnMouseMove(flags & ~MK_RBUTTON, pt);
}

void CTIPen::HandOverAlign(UINT flags, CPoint pt) {
    // A copy is needed here: the pick state is reset before the edge is passed to the tool.
    const CPickInfo edge = m_PickState.m_Pick;
    // The clicked line is the edge; only lines and assistant curves are aligned.
    std::vector<CGDPLine*> lines;
    for (CGDPPrimitive* e : m_SelElements)
        if (auto* line = dynamic_cast<CGDPLine*>(e); line && !(edge.m_nKind == PICK_ELEMENT && e == edge.m_pElement))
            lines.push_back(line);
    std::vector<CGPPrimitive*> curves;
    for (CGPPrimitive* p : m_SelPrimitives)
        if (p->GetKind() == PK_ASSISTANT_CURVE && !(edge.m_nKind == PICK_PIECE_ELEMENT && p == edge.m_pHost))
            curves.push_back(p);
    // The tool is looked up before the selection is cleared, so when it is missing the user keeps
    // what was selected.
    auto* align = g_ToolHost ? dynamic_cast<CTAlign*>(g_ToolHost->GetToolForCommand(ID_TOOL_ALIGN)) : nullptr;
    if (!align) {
        NotAvailable();
        return;
    }
    m_bLeftPressed = 0;
    m_SelElements.clear();
    m_SelPrimitives.clear();
    m_SelSizes.clear();
    m_PickState.Reset();
    HandOverTo(align);
    align->StartAtEdge(lines, curves, edge.m_nSize, edge, flags, pt);
    Redraw();
}

void CTIPen::HandOverTransferDart(UINT flags, CPoint pt) {
    // The selected drafting lines turn; the clicked one is where the new dart opens.
    const CPickInfo& pick = m_PickState.m_Pick;
    auto* clicked = pick.m_nKind == PICK_ELEMENT ? dynamic_cast<CGDPLine*>(pick.m_pElement) : nullptr;
    std::vector<CGDPLine*> lines;
    for (CGDPPrimitive* e : m_SelElements)
        if (auto* line = dynamic_cast<CGDPLine*>(e); line && line != clicked) lines.push_back(line);
    // The clicked line is left out of the turning ones, so at least one other drafting line has to
    // be selected. A click on a piece element ends here as well.
    if (!clicked || lines.empty()) {
        NotAvailable();
        return;
    }
    auto* tool = dynamic_cast<CTTransferDart*>(HandOver(ID_TOOL_TRANSFER_DART));
    if (!tool) {
        NotAvailable();
        return;
    }
    tool->StartFromPen(lines, clicked, StyleBaseSize());
    // The left button and Shift belonged to the pen's gesture; without them the tool gets a plain
    // move.
    tool->OnMouseMove(flags & ~(MK_LBUTTON | MK_SHIFT), pt);
}

// Ends the gesture and drops the box but keeps the selection. HoverPick carries the prompt through
// later moves, so the message stays up until the next reset.
void CTIPen::NotAvailable() {
    m_bLeftPressed = 0;
    m_bRightPressed = 0;
    m_bBoxPick = 0;
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    SetPrompt(kPromptNotAvailable);
    Redraw();
}

// Measured from the press to the present position and not remembered, so a pointer that comes back
// close to the press no longer counts as dragging.
bool CTIPen::IsDrag(CPoint pt) const {
    return PointDistance(m_ptPress, pt) >= kPenDragPixels;
}

// With a selection, each drag is a box, even one that starts on a point, so that more can be added
// to the selection or taken out of it.
bool CTIPen::IsFromPoint() const {
    return IsPointLike(m_PressPick.m_Pick.m_nKind) && !HasSelection();
}

// ---- the keys and operations passed on to a linked tool.

#define VL_PEN_PASS(call, own) \
    do {                       \
        if (m_pHelper) return m_pHelper->call; \
        return own;            \
    } while (0)

// With a linked tool the keys below go to it alone; without one the base handles them. The double
// clicks have no handling of the pen's own and return 0.
int CTIPen::OnShiftDown() { VL_PEN_PASS(OnShiftDown(), CTKSTool::OnShiftDown()); }
int CTIPen::OnShiftUp() { VL_PEN_PASS(OnShiftUp(), CTKSTool::OnShiftUp()); }
int CTIPen::OnCtrlDown() { VL_PEN_PASS(OnCtrlDown(), CTKSTool::OnCtrlDown()); }
int CTIPen::OnCtrlUp() { VL_PEN_PASS(OnCtrlUp(), CTKSTool::OnCtrlUp()); }
int CTIPen::OnSpaceDown() { VL_PEN_PASS(OnSpaceDown(), CTKSTool::OnSpaceDown()); }
int CTIPen::OnSpaceUp() { VL_PEN_PASS(OnSpaceUp(), CTKSTool::OnSpaceUp()); }
int CTIPen::OnEnterUp() { VL_PEN_PASS(OnEnterUp(), CTKSTool::OnEnterUp()); }
int CTIPen::OnDeleteUp() { VL_PEN_PASS(OnDeleteUp(), CTKSTool::OnDeleteUp()); }
int CTIPen::OnInsertDown() { VL_PEN_PASS(OnInsertDown(), CTKSTool::OnInsertDown()); }
int CTIPen::OnInsertUp() { VL_PEN_PASS(OnInsertUp(), CTKSTool::OnInsertUp()); }
int CTIPen::OnEndDown() { VL_PEN_PASS(OnEndDown(), CTKSTool::OnEndDown()); }
int CTIPen::OnEndUp() { VL_PEN_PASS(OnEndUp(), CTKSTool::OnEndUp()); }
int CTIPen::OnPlusDown() { VL_PEN_PASS(OnPlusDown(), CTKSTool::OnPlusDown()); }
int CTIPen::OnPlusUp() { VL_PEN_PASS(OnPlusUp(), CTKSTool::OnPlusUp()); }
int CTIPen::OnMinusDown() { VL_PEN_PASS(OnMinusDown(), CTKSTool::OnMinusDown()); }
int CTIPen::OnMinusUp() { VL_PEN_PASS(OnMinusUp(), CTKSTool::OnMinusUp()); }
int CTIPen::OnDigitDown(char digit) { VL_PEN_PASS(OnDigitDown(digit), CTKSTool::OnDigitDown(digit)); }
int CTIPen::OnDigitUp(char digit) { VL_PEN_PASS(OnDigitUp(digit), CTKSTool::OnDigitUp(digit)); }
int CTIPen::OnCharDown(char c) { VL_PEN_PASS(OnCharDown(c), CTKSTool::OnCharDown(c)); }
int CTIPen::OnCharUp(char c) { VL_PEN_PASS(OnCharUp(c), CTKSTool::OnCharUp(c)); }
int CTIPen::OnBackspaceDown() { VL_PEN_PASS(OnBackspaceDown(), CTKSTool::OnBackspaceDown()); }
int CTIPen::OnBackspaceUp() { VL_PEN_PASS(OnBackspaceUp(), CTKSTool::OnBackspaceUp()); }
int CTIPen::OnConfirm() { VL_PEN_PASS(OnConfirm(), CTKSTool::OnConfirm()); }
int CTIPen::RefreshTypedInput() { VL_PEN_PASS(RefreshTypedInput(), CTKSTool::RefreshTypedInput()); }
int CTIPen::OnLButtonDblClk(UINT flags, CPoint pt) { VL_PEN_PASS(OnLButtonDblClk(flags, pt), 0); }
int CTIPen::OnRButtonDblClk(UINT flags, CPoint pt) { VL_PEN_PASS(OnRButtonDblClk(flags, pt), 0); }

#undef VL_PEN_PASS

int CTIPen::UndoStep() {
    if (m_pHelper) return m_pHelper->UndoStep();
    Cancel();
    return 1;
}

// A linked tool counts as undoable whatever its own state, since UndoStep then goes to it. Without
// one, a box or a selection is what Cancel can take back.
int CTIPen::CanUndoStep() {
    if (m_pHelper) return 1;
    return m_bBoxPick || HasSelection() ? 1 : 0;
}

void CTIPen::Cancel() {
    // A helper whose Cancel changes the style asks for the full redraw itself.
    if (m_pHelper) m_pHelper->Cancel();
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

void CTIPen::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// ---- picks.

int CTIPen::HoverPick(UINT flags, CPoint pt) {
    SetCursorId(kCursorPen);
    CGStyle* style = GetStyle();
    // The prompt shown stays through the picks: the pen's own once after
    // each reset (the start, a handed-over tool done), a "not available" until
    // the next one.
    const int prompt = m_PickState.m_nPromptId;
    m_PickState.Reset();
    m_PickState.m_nPromptId = prompt;
    if (!prompt && !m_bLeftPressed && !m_bRightPressed) SetPrompt(kPromptPen);
    if (style) m_PickState.m_nSizeFilter = style->GetBaseSizeIndex();
    int result = 0;
    if (HasSelection()) {
        // Picking stays in the selection's area.
        CGPattern* piece = m_SelElements.empty() ? nullptr : m_SelElements.front()->GetOwnerPattern();
        // Selected piece elements decide over drafting elements about where picking stays.
        if (!m_SelPrimitives.empty()) piece = m_SelPrimitives.front()->GetPattern();
        if (piece) {
            m_PickState.SetPieceFilter(piece);
            m_PickState.m_nDetailMask = 0x442;
            m_PickState.m_nPieceKinds = 0x303;
        } else {
            m_PickState.m_nKindMask = PICK_AREA_DRAFTING;
            m_PickState.m_nDetailMask = 0x242;
            m_PickState.m_nElementKinds = 3;
        }
        result = CTKSTool::OnMouseMove(flags, pt);
        // If the first mask finds nothing, a second try with another one follows. The limit to the
        // piece or the drafting area set above stays in force.
        if (!result) {
            m_PickState.m_nDetailMask = 0xC7;
            result = CTKSTool::OnMouseMove(flags, pt);
        }
    } else {
        m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        m_PickState.m_nDetailMask = 0x4C7;
        m_PickState.m_nPieceKinds = 0x60B;
        result = CTKSTool::OnMouseMove(flags, pt);
        SnapPickToHoleAnchor(false);
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    // The distance along the line is shown only while nothing is typed, so it does not replace the
    // typed text beside the cursor.
    if (m_strTyped.empty() && style) {
        ClearCursorTexts();
        if (pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) {
            const CPoint at = style->ScreenToModel(pt);
            CCursorText text;
            text.m_strText = " D=" + LengthToTextCurrent(pick.m_nDistance, style->GetUnitsPerMM());
            AddCursorText(at.x, at.y, text);
        }
    }
    RedrawToolGraphics();
    return result;
}

// Left and right boxes differ in the drafting elements they accept; the piece kinds are the same.
// The result is 1 even for a box that catches nothing, so the release can still act on an empty
// box.
int CTIPen::BoxMove(UINT flags, CPoint pt, bool left) {
    CGStyle* style = GetStyle();
    m_PickState.Reset();
    if (style) m_PickState.m_nSizeFilter = style->GetBaseSizeIndex();
    m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT;
    m_PickState.m_nElementKinds = left ? 7 : 2;
    m_PickState.m_nPieceKinds = PK_POINT_MARK | PK_ASSISTANT_CURVE;
    m_bBoxPick = 1;
    m_ptBoxStart = m_ptPress;
    m_ptBoxEnd = pt;
    CTKSTool::OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return 1;
}

// A boxed thing that is already selected is taken out, a new one is added: with A and B selected,
// a box around B and C leaves A and C.
void CTIPen::ToggleBoxed() {
    for (CGDPPrimitive* element : m_BoxElements) {
        const int at = IndexOfElement(m_SelElements, element);
        if (at >= 0) m_SelElements.erase(m_SelElements.begin() + at);
        else m_SelElements.push_back(element);
    }
    for (std::size_t i = 0; i < m_BoxPrimitives.size(); ++i) {
        const int at = IndexOfElement(m_SelPrimitives, m_BoxPrimitives[i]);
        if (at >= 0) {
            m_SelPrimitives.erase(m_SelPrimitives.begin() + at);
            // Both lists lose the same index, because m_SelSizes[i] is the size of
            // m_SelPrimitives[i]. Draw relies on equal lengths and does not check them.
            m_SelSizes.erase(m_SelSizes.begin() + at);
        } else {
            m_SelPrimitives.push_back(m_BoxPrimitives[i]);
            m_SelSizes.push_back(i < m_BoxPrimitiveSizes.size() ? m_BoxPrimitiveSizes[i] : 0);
        }
    }
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    m_bBoxPick = 0;
}

// ---- moves.

int CTIPen::OnMouseMove(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnMouseMove(flags, pt);
    // When a right press has ended a helper, the rest of that press is swallowed here, so it
    // cannot start a box or another tool. The first move without the right button lifts the block.
    if (m_bRightConsumed && (flags & MK_RBUTTON)) return 1;
    m_bRightConsumed = 0;
    const bool shift = (flags & MK_SHIFT) != 0;
    const int pressKind = m_PressPick.m_Pick.m_nKind;
    if (m_bLeftPressed && (flags & MK_LBUTTON) && IsDrag(pt)) {
        m_ptBoxEnd = pt;
        // Left drags are sorted here: away from a point they draw a box, from a line they go to a
        // parallel tool, and with Shift from another point to the set square. A plain drag from a
        // point keeps hovering, and its release decides.
        if (!IsFromPoint()) return BoxMove(flags, pt, true);
        if (pressKind == PICK_ON_LINE) return HandOverDrag(shift ? ID_TOOL_INT_PARALLEL : ID_TOOL_PARALLEL, flags, shift);
        if (shift) return HandOverSetSquare(flags);
        return HoverPick(flags, pt);
    }
    if (m_bRightPressed && (flags & MK_RBUTTON) && IsDrag(pt)) {
        m_ptBoxEnd = pt;
        if (!IsFromPoint()) return BoxMove(flags, pt, false);
        // Shift with a right drag from a line waits for the release, where the stretching tool may
        // take the line.
        if (shift && pressKind == PICK_ON_LINE) return HoverPick(flags, pt);
        // The press is copied now, because taking the typed texts and handing over both clear the
        // pick state.
        const CPickState press = m_PressPick;
        const CPoint at = m_ptPress;
        m_bRightPressed = 0;
        if (shift) {
            // An offset point from the pressed point, with its guide lines.
            auto* offset =
                dynamic_cast<CTOffsetPoint*>(g_ToolHost ? g_ToolHost->GetToolByClass(kOffsetPointClass) : nullptr);
            // A tool of the wrong class has become null in the cast, and HandOverTo answers that
            // with null, so one test covers both failures.
            CTKSTool* tool = HandOverTo(offset);
            if (!tool) {
                NotAvailable();
                return 1;
            }
            const CTypedTexts texts = TakeTypedTexts();
            tool->m_PickState = press;
            texts.GiveTo(tool, true, true);
            // Set after the hand-over, since the tool's Reset turns the guide lines off. Shift is
            // removed from the replayed press, as it only served to choose this tool.
            offset->m_bGuideLines = 1;
            if (!tool->OnLButtonDown(flags & ~MK_SHIFT, at)) Reset();
            return 1;
        }
        // A horizontal and a vertical line from the pressed point.
        m_PickState = press;
        // HandOverClick takes the pen's current pick, which is why the pressed one was put back
        // just before.
        if (!HandOverClick(ID_TOOL_HVLINE, flags, at)) NotAvailable();
        return 1;
    }
    return HoverPick(flags, pt);
}

// ---- the left button.

int CTIPen::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonDown(flags, pt);
    m_bLeftPressed = 1;
    m_ptPress = pt;
    // The press runs through the move first to get a fresh pick. Its distance from m_ptPress is 0,
    // so it cannot be taken for a drag.
    if (!OnMouseMove(flags, pt)) return 0;
    const int kind = m_PickState.m_Pick.m_nKind;
    // With a selection, a click on an element uses that element as the target for the selected
    // lines. The press is then finished, and no press pick is stored.
    if ((kind == PICK_ELEMENT || kind == PICK_PIECE_ELEMENT) && HasSelection()) {
        // Transferring a dart (Shift) comes with its tool.
        if (flags & MK_SHIFT) HandOverTransferDart(flags, pt);
        else HandOverAlign(flags, pt);
        return 1;
    }
    m_PressPick = m_PickState;
    if (!m_bBoxPick) m_ptBoxStart = m_ptBoxEnd = pt;
    Redraw();
    return 1;
}

int CTIPen::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonUp(flags, pt);
    // On a release the button is no longer in the flags, so it is put back; without it the last
    // stretch of a drag would be treated as hovering. This move may itself hand over to a tool,
    // which leaves m_bLeftPressed at 0 and ends the release below.
    const int moved = OnMouseMove(flags | MK_LBUTTON, pt);
    if ((!moved && !m_bBoxPick) || !m_bLeftPressed) {
        m_bLeftPressed = 0;
        return 0;
    }
    m_bLeftPressed = 0;
    const bool shift = (flags & MK_SHIFT) != 0;
    if (m_bBoxPick) {
        if (m_BoxElements.empty() && m_BoxPrimitives.empty() && !HasSelection()) {
            // A box over empty space draws a rectangle from the press to the release.
            m_bBoxPick = 0;
            m_PickState.Reset();
            const CPoint press = m_ptPress;
            // The drag is replayed as the rectangle tool expects it: a full click at the press, a
            // move, then a second press at the release. A refused first press frees the pen again.
            if (CTKSTool* rect = HandOver(ID_TOOL_RECTANGLE)) {
                if (rect->OnLButtonDown(0, press)) {
                    rect->OnLButtonUp(0, press);
                    rect->OnMouseMove(0, pt);
                    rect->OnLButtonDown(0, pt);
                } else {
                    Reset();
                }
            }
        } else {
            ToggleBoxed();
        }
    } else if (HasSelection()) {
        // A click with a selection changes nothing.
    } else if (shift) {
        // The position is levelled first, so a small slide between press and release does not by
        // itself make the two picks differ. The rectangle starts only when both still name the
        // same thing.
        m_PressPick.m_Pick.m_pt = m_PickState.m_Pick.m_pt;
        if (m_PressPick.m_Pick == m_PickState.m_Pick) {
            HandOverClick(ID_TOOL_RECTANGLE, flags, pt);
        }
    } else {
        const int current = m_PickState.m_Pick.m_nKind;
        if (m_PressPick.m_Pick.m_nKind == PICK_POINT && IsDrag(pt) &&
            (current == PICK_POINT || current == PICK_ON_LINE || current == PICK_ON_LINE_RATIO ||
             current == PICK_DIVISION)) {
            // A drag from a design point to a point or a line walks the compasses from it.
            const CPickInfo centre = m_PressPick.m_Pick;
            // The typed texts are taken before the hand-over, so a typed value can reach the
            // compasses together with the centre.
            const CTypedTexts texts = TakeTypedTexts();
            auto* compasses = dynamic_cast<CTCompasses*>(HandOver(ID_TOOL_COMPASSES));
            if (!compasses) {
                NotAvailable();
                return 0;
            }
            texts.GiveTo(compasses, true, false);
            if (!compasses->StartFromPen(centre, flags, pt)) Reset();
            return 0;
        }
        // Other clicks and drags start a curve at the pressed pick's place on screen, not at the
        // release.
        HandOverClick(ID_TOOL_CURVE, flags, PickToScreen(m_PressPick.m_Pick));
    }
    Redraw();
    return 0;
}

// ---- the right button.

int CTIPen::OnRButtonDown(UINT flags, CPoint pt) {
    m_bRightOwn = 1;
    if (m_pHelper) {
        m_bRightOwn = 0;
        const int result = m_pHelper->OnRButtonDown(flags, pt);
        // The helper may have ended itself during the press. The button is still down then, so its
        // remaining moves must not reach the pen as a gesture of its own.
        if (!m_pHelper) m_bRightConsumed = 1;
        if (result) return result;
        Reset();
        // This has to follow Reset, which clears the flag.
        m_bRightConsumed = 1;
    }
    if (HasSelection()) {
        if (flags & MK_SHIFT) return HandOverSelection(flags, pt);
        int lines = 0, curves = 0;
        for (CGDPPrimitive* e : m_SelElements)
            if (dynamic_cast<CGDPLine*>(e)) ++lines;
        for (CGPPrimitive* p : m_SelPrimitives)
            if (p->GetKind() == PK_ASSISTANT_CURVE) ++curves;
        // Two or four lines of one kind go to the corner or the dart. One drafting line and one
        // assistant curve also count 2 but match neither test, so the selection is dropped.
        // Selected points are not counted.
        const int count = lines + curves;
        if (count == 2 && (lines == 2 || curves == 2)) return HandOverCorner(flags, pt);
        if (count == 4 && (lines == 4 || curves == 4)) {
            BuildFourLineDart(pt);
            Reset();
            Redraw();
            return 1;
        }
        Reset();
        Redraw();
        return 1;
    }
    m_bRightPressed = 1;
    m_ptPress = pt;
    if (!OnMouseMove(flags, pt)) return 0;
    m_PressPick = m_PickState;
    return 1;
}

int CTIPen::OnRButtonUp(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonUp(flags, pt);
    // As on the left side, the button is put back into the flags, so that a fast drag is still
    // recognised at its release. If this move linked a tool, the gesture is already complete.
    if (!OnMouseMove(flags | MK_RBUTTON, pt)) return 0;
    if (m_pHelper) return 1;
    if (!m_bRightPressed) return 0;
    bool showPanel = false;
    const int kind = m_PickState.m_Pick.m_nKind;
    if (m_bBoxPick) {
        const std::size_t caught = m_BoxElements.size() + m_BoxPrimitives.size();
        // Either one drafting line or one assistant curve passes. Without Shift both go to the
        // snipping tool; with Shift only the drafting line goes on, to the take-in.
        const bool oneLine = caught == 1 && ((m_BoxElements.size() == 1 && dynamic_cast<CGDPLine*>(m_BoxElements[0])) ||
                                             (m_BoxPrimitives.size() == 1 &&
                                              m_BoxPrimitives[0]->GetKind() == PK_ASSISTANT_CURVE));
        if (oneLine && !(flags & MK_SHIFT)) {
            HandOverSnip(flags, pt);
        } else if (oneLine && !m_BoxElements.empty()) {
            HandOverTakeIn(flags, pt);
        } else {
            // The take-in picks and builds in the drafting area only (its dart
            // line could never be picked in a piece): a boxed assistant curve
            // gets what any other right box gets, the floating tool panel.
            Reset();
            showPanel = true;
        }
    } else if (HasSelection()) {
        // Nothing.
    } else if (kind == PICK_NONE || kind == PICK_FREE || kind == PICK_POINT || kind == PICK_CROSSING ||
               kind == PICK_CTRL_POINT) {
        // A right click off the lines opens the panel, and so does one on a point or a crossing.
        // What remains, such as a pick on a line, goes to the stretching tool with Shift and to
        // the adjust tool without it.
        showPanel = true;
    } else if (flags & MK_SHIFT) {
        // The stretching tool takes the line from the release, as its press.
        m_bRightPressed = 0;
        CTKSTool* stretch = g_ToolHost ? g_ToolHost->GetToolByClass(kStretchToolClass) : nullptr;
        if (!stretch) {
            NotAvailable();
            return 0;
        }
        const CTypedTexts texts = TakeTypedTexts();
        HandOverTo(stretch);
        texts.GiveTo(stretch, true, false);
        if (!stretch->OnLButtonDown(flags, pt)) Reset();
        return 0;
    } else {
        // The adjust tool takes the line: it picks again from the replayed
        // press and keeps the gesture only when it linked an editing tool.
        m_bRightPressed = 0;
        m_PickState.Reset();
        CTKSTool* modify = HandOver(ID_TOOL_MODIFY);
        if (!modify) {
            NotAvailable();
            return 0;
        }
        // The click is replayed in full, since the adjust tool decides during it whether to link
        // an editing tool.
        if (modify->OnLButtonDown(flags, pt)) modify->OnLButtonUp(flags, pt);
        if (!modify->GetHelper()) {
            // The replay may already have ended the hand-over, so the pen is reset only while the
            // adjust tool is still its helper.
            if (m_pHelper == modify) Reset();
            SetCursorId(kCursorPen);
        }
        return 0;
    }
    m_bRightPressed = 0;
    // A press that went to a helper does not open the pen's panel at its release.
    if (showPanel && m_bRightOwn) CTKSTool::OnRButtonDown(flags, pt);
    return 0;
}

// ---- Enter and Delete.

int CTIPen::OnEnterDown() {
    if (m_pHelper) return m_pHelper->OnEnterDown();
    const int kind = m_PickState.m_Pick.m_nKind;
    const bool typed = !m_strTyped.empty();
    const bool onLine = kind == PICK_ON_LINE || kind == PICK_ON_LINE_RATIO;
    const bool pointLike = kind == PICK_POINT || kind == PICK_CROSSING || kind == PICK_DIVISION;
    // Enter starts a curve in two cases: a typed distance with the pick on a line, or a pick on a
    // point, a crossing or a division, typed or not. Anything else is left unhandled.
    if (!(typed && onLine) && !pointLike) return 0;
    // The first typed value at a point is its X, so the base stores it and the pen waits. The next
    // Enter, with Y, goes on to the curve tool.
    if (pointLike && m_bNextIsX && typed) return CTKSTool::OnEnterDown();
    // Copied before TakeTypedTexts, which clears the pick the curve tool needs. The stored X and Y
    // are passed on only for a point, as a place on a line is given by one distance.
    const CPickState state = m_PickState;
    const CTypedTexts texts = TakeTypedTexts();
    CTKSTool* curve = HandOver(ID_TOOL_CURVE);
    if (!curve) return 1;
    texts.GiveTo(curve, true, pointLike);
    curve->m_PickState = state;
    if (!curve->OnEnterDown()) Reset();
    return 1;
}

int CTIPen::OnDeleteDown() {
    if (m_pHelper) return m_pHelper->OnDeleteDown();
    if (!HasSelection()) return CTKSTool::OnDeleteDown();
    const auto elements = m_SelElements;
    const auto primitives = m_SelPrimitives;
    const auto sizes = m_SelSizes;
    auto* eraser = dynamic_cast<CTEraser*>(HandOver(ID_TOOL_ERASER));
    if (!eraser) {
        Reset();
        return 1;
    }
    // The lists are filled after the hand-over has reset the eraser, with sizes still matching
    // primitives by index. Finish then erases at once, without a click.
    eraser->m_Elements = elements;
    eraser->m_Primitives = primitives;
    eraser->m_Sizes = sizes;
    eraser->Finish();
    return 1;
}

// ---- drawing.

void CTIPen::Draw(CDC* dc) {
    // A linked tool draws alone; the pen's highlights and rubber line would otherwise lie over its
    // picture.
    if (m_pHelper) {
        m_pHelper->Draw(dc);
        return;
    }
    for (CGDPPrimitive* element : m_SelElements) HighlightDraftElement(dc, element);
    for (std::size_t i = 0; i < m_SelPrimitives.size(); ++i)
        HighlightPrimitive(dc, m_SelPrimitives[i], m_SelSizes[i], false);
    CGStyle* style = GetStyle();
    const CPickInfo& press = m_PressPick.m_Pick;
    const CPickInfo& pick = m_PickState.m_Pick;
    // Shown for a left drag from a design point, the gesture that OnLButtonUp may give to the
    // compasses.
    if (m_bLeftPressed && style && press.m_nKind == PICK_POINT && PointDistance(press.m_pt, pick.m_pt) >= 30) {
        // The rubber line from the pressed point, both ends where they show.
        CPointList rubber{style->ScreenToModel(PickToScreen(press)), style->ScreenToModel(PickToScreen(pick))};
        DrawPointList(nullptr, dc, rubber, 0, ToolLineWidth(), g_MarkColor1);
    }
    CTKSTool::Draw(dc);
}
