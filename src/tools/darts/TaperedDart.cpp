// The tapered dart tool and its piece variant (see TaperedDart.h).
#include "tools/darts/TaperedDart.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineParts.h"
#include "geometry/TaperedDartGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/TaperedDartDlg.h"
#include "tools/darts/DartBorderOpening.h"
#include "tools/darts/SmoothDartPleat.h"
#include "tools/darts/TaperedDartBuild.h"

#include <algorithm>
#include <cstdlib>

namespace {


// A null primitive gives false, as the cast of a null pointer is null. Both kind and sub-kind must
// fit, so other darts are turned away.
bool IsTaperedKind(const CGPPrimitive* primitive) {
    const auto* dart = dynamic_cast<const CGDart*>(primitive);
    if (!dart || dart->GetKind() != PK_DART) return false;
    const int sub = dart->GetSubKind();
    return sub == DART_TAPERED || sub == DART_DIAMOND || sub == DART_INNER_TAPERED;
}

// Gives the curve when the pick is an assistant curve with exactly two nodes, otherwise null.
// Hovering, clicking and drawing share this test, so what is highlighted is also what a click
// accepts.
CGAssistantCurve* TwoNodeCurve(const CPickInfo& pick) {
    if (pick.m_nKind != PICK_PIECE_ELEMENT) return nullptr;
    auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost);
    return curve && curve->GetLine() && curve->GetLine()->GetNodeCount() == 2 ? curve : nullptr;
}

// The line must not be null; callers pass the line of a curve that TwoNodeCurve has accepted. A
// line without nodes gives null.
CGDPPoint* NodePoint(const CGDPLine* line, bool last) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.IsEmpty()) return nullptr;
    return last ? nodes.GetTail()->m_pPoint : nodes.GetHead()->m_pPoint;
}

// A missing point or a size out of range gives (0,0), which a caller cannot tell from a point
// really lying there.
CPoint PosIn(const CGDPPoint* p, int size) {
    return p && size >= 0 && size < p->GetPosCount() ? p->GetPos(size) : CPoint(0, 0);
}

// Leaves out free picks and picks somewhere along a line. TakeSecondPoint relies on this to refuse
// them.
bool IsPointOfItsOwn(int kind) {
    return kind == PICK_POINT || kind == PICK_CROSSING || kind == PICK_DIVISION || kind == PICK_CTRL_POINT;
}

}  // namespace

// ---- the dispatcher ------------------------------------------------------------

CTFastigiateDart::CTFastigiateDart() { CTFastigiateDart::Reset(); }

// Returns at once while a reset is already running, so that work started by a reset and leading
// back here does not run it twice.
void CTFastigiateDart::Reset() {
    if (m_bResetting) return;
    m_pPattern = nullptr;
    m_nSize = -1;
    // Rolled back, not undone: an abandoned construction leaves no redo entry.
    if (m_bEntryPushed) {
        // The flag is dropped before the rollback, so a further reset caused by it cannot roll
        // back a second, unrelated entry.
        m_bEntryPushed = 0;
        RollBack();
    }
    ReleaseHelper();
    m_pGuideLine = nullptr;
    CTKSTool::Reset();
}

// Sets all the filters anew, so nothing from an earlier pass lingers, and clears the pick on a
// miss. Callers can therefore chain passes in order of priority and stop at the first hit.
int CTFastigiateDart::PickPass(UINT flags, CPoint pt, int detail, int elementKinds, int size, CGPattern* piece) {
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = detail;
    // The elementKinds argument goes to m_nPieceKinds below; m_nElementKinds stays 0 in these
    // passes.
    state.m_nElementKinds = 0;
    state.m_nPieceKinds = elementKinds;
    state.m_nSizeFilter = size;
    state.m_pPieceFilter = piece;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    if (!found) state.m_Pick.Clear();
    return found;
}

int CTFastigiateDart::PickPointOnBorder(UINT flags, CPoint pt, int detail, int elementKinds) {
    const int found = PickPass(flags, pt, detail, elementKinds, m_nSize, m_pPattern);
    CPickInfo& pick = m_PickState.m_Pick;
    // Picks along a line count just when that line is the piece border. Points and other picks go
    // through whatever their host.
    if (found && IsOnLinePick(pick.m_nKind) && !(pick.m_pHost && pick.m_pHost->GetKind() == PK_BORDER)) {
        pick.Clear();
        return 0;
    }
    return found;
}

int CTFastigiateDart::PickTwoNodeCurve(UINT flags, CPoint pt) {
    const int found = PickPass(flags, pt, 0x401, PK_ASSISTANT_CURVE, m_nSize, m_pPattern);
    CPickInfo& pick = m_PickState.m_Pick;
    // Just a piece element that fails the two-node test is refused; any other kind of hit is
    // handed on as found.
    if (found && pick.m_nKind == PICK_PIECE_ELEMENT && !TwoNodeCurve(pick)) {
        pick.Clear();
        return 0;
    }
    return found;
}

void CTFastigiateDart::ShowStepPrompt() {
    // A delegate of another class, such as the adjust tool, makes the cast null and so gets the
    // first prompt.
    const auto* piecePart = dynamic_cast<const CTFastigiateDart_P*>(Delegate());
    SetPrompt(piecePart && piecePart->m_nStep > 0 ? kPromptTaperedDartNext : kPromptTaperedDart);
}

// With a delegate at work the move goes straight to it. Otherwise the passes run from the most
// specific target to the two-node curve, each tried just when those before found nothing, so their
// order decides what wins where targets overlap.
int CTFastigiateDart::OnMouseMove(UINT flags, CPoint pt) {
    ShowStepPrompt();
    if (Delegate()) return Delegate()->OnMouseMove(flags, pt);
    SetCursorId(kTaperedDartCursor);
    int found = PickPass(flags, pt, 0x3000, 3, m_nSize, m_pPattern);
    if (!found) found = PickPointOnBorder(flags, pt, 0xC6, 0x203);
    if (!found) {
        // A whole dart on any piece: only the tapered kinds go to the adjust tool.
        found = PickPass(flags, pt, 0x400, PK_DART, m_nSize, nullptr);
        // A refused dart also resets `found`, so that the two-node curve pass below still gets its
        // turn at the same spot.
        if (found && !(m_PickState.m_Pick.m_nKind == PICK_PIECE_ELEMENT && IsTaperedKind(m_PickState.m_Pick.m_pHost))) {
            m_PickState.m_Pick.Clear();
            found = 0;
        }
    }
    if (!found) found = PickTwoNodeCurve(flags, pt);
    if (!found) m_PickState.m_Pick.Clear();
    RedrawToolGraphics();
    return found;
}

// Starts a construction by handing the click to the piece variant. The variant is restarted and
// must find something under the cursor before it becomes the delegate; if not, the dispatcher
// stays in charge and returns 0.
int CTFastigiateDart::OnLButtonDown(UINT flags, CPoint pt) {
    if (Delegate()) return Delegate()->OnLButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    // The variant is itself derived from this class, hence the comparison with `this`, which keeps
    // the tool from delegating to itself.
    auto* variant = dynamic_cast<CTFastigiateDart*>(FindSubTool(kTaperedDartPieceClass));
    int result = 0;
    if (variant && variant != this) {
        variant->Deactivate();
        variant->Activate();
        if (variant->OnMouseMove(flags, pt)) {
            // Owner and delegate are set before the click is passed on. The checks after it
            // compare Delegate() again, because the click may have changed it.
            variant->SetOwner(this);
            SetDelegate(variant);
            result = variant->OnLButtonDown(flags, pt) ? 1 : 0;
            // A click the variant's step does not take leaves it unengaged.
            if (!result && Delegate() == variant && variant->m_nStep == 0) ReleaseHelper();
            // The variant's reset showed the idle prompt: the next step's
            // shows from the click on, not only from the next move.
            if (Delegate() == variant && variant->m_nStep > 0) ShowStepPrompt();
        }
    }
    RedrawToolGraphics();
    return result;
}

int CTFastigiateDart::OnLButtonUp(UINT flags, CPoint pt) { return Delegate() ? Delegate()->OnLButtonUp(flags, pt) : 0; }

int CTFastigiateDart::OnRButtonDown(UINT flags, CPoint pt) {
    if (Delegate()) return Delegate()->OnRButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    int result = 1;
    const CPickInfo& pick = m_PickState.m_Pick;
    // The dart pass in OnMouseMove has already dropped darts of other kinds, so the sub-kind is
    // not tested again here.
    if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost && pick.m_pHost->GetKind() == PK_DART) {
        CTKSTool* adjust = FindSubTool(kModifyDartClass);
        if (adjust && adjust != this) {
            // In contrast to the left click, the adjust tool becomes the delegate before it has
            // seen the event and stays so whatever it returns.
            SetDelegate(adjust);
            adjust->Deactivate();
            adjust->Activate();
            adjust->SetOwner(this);
            result = adjust->OnRButtonDown(flags, pt);
        }
    } else if (m_nStep == 0 && !m_bBoxPick) {
        // The base handling runs just while the tool is idle and no box pick is going on. In other
        // states the click is taken with result 1 and does nothing.
        result = CTKSTool::OnRButtonDown(flags, pt);
    }
    RedrawToolGraphics();
    return result;
}

int CTFastigiateDart::OnRButtonUp(UINT flags, CPoint pt) { return Delegate() ? Delegate()->OnRButtonUp(flags, pt) : 1; }

void CTFastigiateDart::Cancel() {
    // The delegate cancels itself and the dispatcher's own state stays as it is.
    if (Delegate()) {
        Delegate()->Cancel();
        return;
    }
    CTKSTool::Cancel();
    Redraw();
}

int CTFastigiateDart::UndoStep() {
    if (Delegate()) return Delegate()->UndoStep();
    Redraw();
    return 0;
}

// Answers for the delegate if there is one, otherwise from this tool's own step.
int CTFastigiateDart::CanUndoStep() { return Delegate() ? Delegate()->CanUndoStep() : (m_nStep > 0 ? 1 : 0); }

void CTFastigiateDart::DrawPickedCurve(CDC* dc) {
    const CPickInfo& pick = m_PickState.m_Pick;
    const CGAssistantCurve* curve = TwoNodeCurve(pick);
    if (!curve) return;
    CPointList polyline;
    // Uses the size of the pick, not m_nSize, which is still -1 before the first click.
    curve->GetLine()->BuildSizePolyline(pick.m_nSize, &polyline);
    DrawPointList(curve->GetPattern(), dc, polyline, 0, ToolLineWidth(), g_MarkColor1);
}

void CTFastigiateDart::Draw(CDC* dc) {
    if (Delegate()) {
        Delegate()->Draw(dc);
        return;
    }
    if (TwoNodeCurve(m_PickState.m_Pick)) DrawPickedCurve(dc);
    else CTKSTool::Draw(dc);
}

// ---- the piece variant ---------------------------------------------------------

CTFastigiateDart_P::CTFastigiateDart_P() { CTFastigiateDart_P::Reset(); }

// Clears the variant's own state first and leaves the rollback to the base reset at the end. By
// then nothing here refers any more to a dart or to picks that the rollback may take away.
void CTFastigiateDart_P::Reset() {
    if (m_bResetting) return;
    m_pBorder = nullptr;
    m_Picks.clear();
    m_BorderPolyline.RemoveAll();
    for (auto* v : {&m_W1, &m_W2, &m_D1, &m_D2}) v->clear();
    m_bPreview = 0;
    m_pDart = nullptr;
    m_pGuideCurve = nullptr;
    CTFastigiateDart::Reset();
}

// The picks cannot be taken back one by one; 0 reports that nothing was undone.
int CTFastigiateDart_P::UndoStep() {
    Redraw();
    return 0;
}

// Points and control points have a position of their own in each size. Other picks give the
// clicked position, whatever size is asked for.
CPoint CTFastigiateDart_P::GetPickPosition(const CPickInfo& pick, int size) const {
    if (pick.m_nKind == PICK_POINT) return PosIn(pick.m_pPoint, size);
    if (pick.m_nKind == PICK_CTRL_POINT) {
        // The control point comes before the node. A pick with neither gives (0,0).
        if (pick.m_Elem.m_pCtrlPoint) return PosIn(pick.m_Elem.m_pCtrlPoint->m_pPoint, size);
        if (pick.m_Elem.m_pNode) return PosIn(pick.m_Elem.m_pNode->m_pPoint, size);
        return CPoint(0, 0);
    }
    return pick.m_pt;
}

// Compares with all earlier picks, but just in the working size. Points closer than a tenth of a
// millimetre count as the same, and a distance of exactly that limit is accepted. Without earlier
// picks the answer is 1.
int CTFastigiateDart_P::IsNewPointDistinct(const CPickInfo& pick) const {
    const double limit = 0.1 * StyleUnitsPerMM();
    const CPoint at = GetPickPosition(pick, m_nSize);
    return std::all_of(m_Picks.begin(), m_Picks.end(), [&](const CPickInfo& earlier) {
        double d = 0.0;
        PointDistanceEx(GetPickPosition(earlier, m_nSize), at, d);
        return d >= limit;
    }) ? 1 : 0;
}

// Pulls a free second pick onto the perpendicular to the border at the first pick. With the first
// pick at (0,0) on a horizontal border, a cursor at (37,80) becomes (0,80). If no normal is found
// there, the pick stays where it is.
void CTFastigiateDart_P::SnapToBorderNormal(CPickInfo* pick) const {
    if (!m_pBorder || m_Picks.empty() || m_BorderPolyline.GetCount() < 4) return;
    const int u = StyleUnitsPerMM();
    const CPoint p = GetPickPosition(m_Picks.front(), m_nSize);
    CPoint from, to;
    if (!BorderNormalAt(u, m_BorderPolyline, p, 0.1 * u, &from, &to)) return;
    // The normal's direction is laid off from the pick itself, so the line passes exactly through
    // it even if the normal's foot lies slightly beside it.
    const CPoint along(p.x + (to.x - from.x), p.y + (to.y - from.y));
    FootOnLinePts(p, along, pick->m_pt, pick->m_pt);
}

// Sizes in which the border does not exist are skipped, and one size where the point is off the
// border is enough for 0. It reads m_pPattern, which must be set before the call.
int CTFastigiateDart_P::IsPointOnBorderInAllSizes(CGPCurve* border, const CGDPPoint* point) const {
    CGStyle* style = GetStyle();
    if (!border || !point || !m_pPattern || !style) return 0;
    const int u = StyleUnitsPerMM();
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        if (!m_pPattern->IsInSize(s, border)) continue;
        const CPoint at = PosIn(point, s);
        CPointList part;
        // The cut-off part is not used; the call just tells whether the point can be found on the
        // border.
        if (!PolylineStartToPoint(u, ClosedBorderPolyline(border, s), at.x, at.y, part)) return 0;
    }
    return 1;
}

std::vector<int> CTFastigiateDart_P::BorderSizes() const {
    std::vector<int> sizes;
    CGStyle* style = GetStyle();
    if (!style || !m_pPattern || !m_pBorder) return sizes;
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (m_pPattern->IsInSize(s, m_pBorder)) sizes.push_back(s);
    return sizes;
}

// The result is indexed by size and has one entry for each size of the style. With five sizes and
// a border in sizes 1 and 3, entries 0, 2 and 4 are empty lists.
std::vector<CPointList> CTFastigiateDart_P::BorderPolylines() const {
    CGStyle* style = GetStyle();
    std::vector<CPointList> out(static_cast<std::size_t>(style ? style->GetSizeCount() : 0));
    for (int s : BorderSizes()) out[static_cast<std::size_t>(s)] = ClosedBorderPolyline(m_pBorder, s);
    return out;
}

// Keeps the border and its closed polyline in step. The polyline is that of the working size, so
// m_nSize has to be set first. Null empties both.
void CTFastigiateDart_P::TakeBorder(CGPCurve* border) {
    m_pBorder = border;
    m_BorderPolyline = border ? ClosedBorderPolyline(border, m_nSize) : CPointList();
}

void CTFastigiateDart_P::Accept(const CPickInfo& pick) { m_Picks.push_back(pick); }

// The step decides what may be picked: 0 is the first point or a two-node curve, 1 the second
// point, 2 the closing point, 3 and 4 the last two points of a dart made from four.
int CTFastigiateDart_P::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kTaperedDartCursor);
    if (m_bBoxPick) m_ptBoxEnd = pt;
    int found = 0;
    switch (m_nStep) {
    case 0:
        found = PickPass(flags, pt, 0x3000, 3, m_nSize, m_pPattern);
        if (!found) found = PickPointOnBorder(flags, pt, 0xC6, 0x303);
        if (!found) found = PickTwoNodeCurve(flags, pt);
        if (!found) m_PickState.m_Pick.Clear();
        break;
    case 1:
        found = PickPass(flags, pt, 0x3000, 3, m_nSize, m_pPattern);
        if (!found) found = PickPass(flags, pt, 0xC3, 0x303, m_nSize, m_pPattern);
        // Just a free position is moved. A pick on an existing point or line keeps its place.
        if (found && m_PickState.m_Pick.m_nKind == PICK_FREE) SnapToBorderNormal(&m_PickState.m_Pick);
        break;
    case 2:
        // Passes on the element kinds that the previous pass left in the pick state. PickPass
        // writes the same value back, so the choice stays the same for further moves in this step.
        found = PickPass(flags, pt, 0xC3, m_PickState.m_nPieceKinds, m_nSize, m_pPattern);
        break;
    default:
        found = PickPass(flags, pt, 0xC3, 0x300, m_nSize, m_pPattern);
        break;
    }
    RedrawToolGraphics();
    return found;
}

// Takes a drawn two-node line as the first two picks and goes straight to step 2. If the curve or
// its piece is missing, the step is unchanged, and OnLButtonDown tells from this that the click
// failed.
void CTFastigiateDart_P::StartFromGuideCurve(const CPickInfo& pick) {
    auto* curve = TwoNodeCurve(pick);
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    if (!piece) return;
    // Piece and size come first, because the border test and TakeBorder below read them.
    m_pPattern = piece;
    m_nSize = pick.m_nSize;
    m_pGuideCurve = curve;
    m_pGuideLine = curve->GetLine();
    CGPPrimitive* border = nullptr;
    piece->FindInSize(m_nSize, PK_BORDER, &border);
    auto* curveBorder = dynamic_cast<CGPCurve*>(border);
    CGDPPoint* first = NodePoint(m_pGuideLine, false);
    CGDPPoint* last = NodePoint(m_pGuideLine, true);
    // The picks start at the line's border end; the line itself is left as
    // it is drawn (no change before the construction's undo entry).
    if (!IsPointOnBorderInAllSizes(curveBorder, first)) {
        if (IsPointOnBorderInAllSizes(curveBorder, last)) std::swap(first, last);
        else curveBorder = nullptr;
    }
    TakeBorder(curveBorder);
    // The line's own points are entered as point picks, so their positions in the other sizes
    // count as well.
    for (CGDPPoint* point : {first, last}) {
        CPickInfo node;
        node.m_nKind = PICK_POINT;
        node.m_pPoint = point;
        node.m_pt = PosIn(point, m_nSize);
        node.m_pPiece = piece;
        node.m_nSize = m_nSize;
        Accept(node);
    }
    m_nStep = 2;
}

// Two control points lead to the four-point construction, with the border taken from the curve of
// the first one. Any other pair goes on to step 2. A free pick, or one on top of the first,
// changes nothing and returns 0.
int CTFastigiateDart_P::TakeSecondPoint(const CPickInfo& pick) {
    if (!IsPointOfItsOwn(pick.m_nKind) || !IsNewPointDistinct(pick)) return 0;
    Accept(pick);
    if (m_Picks.front().m_nKind == PICK_CTRL_POINT && pick.m_nKind == PICK_CTRL_POINT) {
        TakeBorder(dynamic_cast<CGPCurve*>(m_Picks.front().m_Elem.m_pCurve));
        m_nStep = 3;
    } else {
        m_nStep = 2;
    }
    return 1;
}

int CTFastigiateDart_P::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A copy, since the calls below may write to the pick state.
    const CPickInfo pick = m_PickState.m_Pick;
    const int k = pick.m_nKind;
    int result = 0;
    switch (m_nStep) {
    case 0:
        if (k == PICK_PIECE_ELEMENT && TwoNodeCurve(pick)) {
            StartFromGuideCurve(pick);
            // StartFromGuideCurve has no return value; reaching step 2 is its sign of success.
            result = m_nStep == 2 ? 1 : 0;
        } else if ((k == PICK_FREE || k == PICK_POINT || IsOnLinePick(k) || k == PICK_CROSSING || k == PICK_DIVISION ||
                    k == PICK_CTRL_POINT) &&
                   pick.m_pPiece && CTKSTool::OnLButtonDown(flags, pt)) {
            // Read again, because the base click handling may have changed the pick. The kind
            // tested further down is still the one from before it.
            const CPickInfo taken = m_PickState.m_Pick;
            m_pPattern = taken.m_pPiece;
            m_nSize = taken.m_nSize;
            Accept(taken);
            // Where the border is looked for depends on the pick: a control point names its curve,
            // a pick along a line counts just on the piece border, other picks use their host.
            // Without a border the dart becomes an inner one.
            CGPPrimitive* host = nullptr;
            if (k == PICK_CTRL_POINT) host = taken.m_Elem.m_pCurve;
            else if (IsOnLinePick(k)) host = taken.m_pHost && taken.m_pHost->GetKind() == PK_BORDER ? taken.m_pHost : nullptr;
            else host = taken.m_pHost;
            const bool border = host && (host->GetKind() == PK_BORDER || host->GetKind() == PK_INNER_BORDER);
            TakeBorder(border ? dynamic_cast<CGPCurve*>(host) : nullptr);
            m_nStep = 1;
            result = 1;
        }
        break;
    case 1:
        // A free position as second pick completes the dart at once from two picks. An existing
        // point goes through TakeSecondPoint and leaves room for a third pick.
        if (k == PICK_FREE && IsNewPointDistinct(pick)) {
            Accept(pick);
            MakeDartFromPicks();
            result = 1;
        } else {
            result = TakeSecondPoint(pick);
        }
        break;
    case 2:
        if (k != 0 && IsNewPointDistinct(pick)) {
            Accept(pick);
            MakeDartFromPicks();
            result = 1;
        }
        break;
    case 3:
    case 4:
        // The third pick is the apex and the fourth the waist. Both must be existing points,
        // because their positions in all sizes go into the dart.
        if ((k == PICK_POINT || k == PICK_CROSSING || k == PICK_DIVISION) && IsNewPointDistinct(pick)) {
            Accept(pick);
            if (m_nStep == 3) m_nStep = 4;
            else MakeDartFromFourPoints();
            result = 1;
        }
        break;
    default:
        break;
    }
    RedrawToolGraphics();
    return result;
}

int CTFastigiateDart_P::OnLButtonUp(UINT flags, CPoint pt) {
    // Step 1 alone can be completed by dragging. After a plain click the release is still at the
    // first point, fails the distance test and leaves the tool waiting for the second click.
    if (m_nStep != 1) return 0;
    OnMouseMove(flags, pt);
    // The second point dragged out of the first.
    const int result = TakeSecondPoint(m_PickState.m_Pick);
    Redraw();
    return result;
}

// Builds the dart from start point, apex and an optional waist pick. Default values go into the
// dialog, the confirmed ones are checked, and after that the piece is changed. The exits before
// SaveUndo leave the piece as it was; those after it rely on Reset to roll the change back.
void CTFastigiateDart_P::MakeDartFromPicks() {
    CGStyle* style = GetStyle();
    if (m_Picks.size() < 2 || !style || !m_pPattern) {
        Reset();
        return;
    }
    const int u = StyleUnitsPerMM();
    const std::vector<CPoint> first = GetPickSizePositions(m_Picks[0]);
    const std::vector<CPoint> apex = GetPickSizePositions(m_Picks[1]);
    const bool three = m_Picks.size() >= 3;
    const std::vector<CPoint> waist = three ? GetPickSizePositions(m_Picks[2]) : std::vector<CPoint>();
    const CTaperedDartDims defaults =
        MeasureDartDefaults(u, first, apex, three ? &waist : nullptr, three && IsPointOfItsOwn(m_Picks[2].m_nKind));
    // The values live in members because the dialog edits these arrays directly and the preview
    // draws from them while it is open.
    m_W1 = defaults.w1;
    m_W2 = defaults.w2;
    m_D1 = defaults.d1;
    m_D2 = defaults.d2;
    CTaperedDartDlg dlg;
    dlg.SetDimensionArrays(&m_W1, &m_W2, &m_D1, &m_D2);
    dlg.m_bInUse = defaults.inUse;
    dlg.m_bOverlapEnabled = m_pBorder ? 1 : 0;
    dlg.m_fnRedraw = [this] { RedrawToolGraphics(); };
    // Values that make no dart are said so while they can still be mended.
    dlg.m_fnCheckValues = [this](std::string* problem) { return TaperedDartValuesMakeADart(m_W2, m_D1, m_D2, problem); };
    SetPrompt(kIdlePromptId);
    // Set just while the dialog is open; Draw uses it to show the outline for the current values.
    m_bPreview = 1;
    const auto answer = dlg.DoModal();
    m_bPreview = 0;
    if (answer != IDOK) {
        Reset();
        Redraw();
        return;
    }
    const std::size_t sizes = static_cast<std::size_t>(style->GetSizeCount());
    // Brings the arrays to one entry for each size, filled up with 0, and drops the signs, so that
    // -20 becomes 20.
    for (auto* v : {&m_W1, &m_W2, &m_D1, &m_D2}) {
        v->resize(sizes, 0);
        for (int& x : *v) x = std::abs(x);
    }
    // Checked once more, since resizing and dropping the signs may have altered the values the
    // dialog's own check saw.
    if (!TaperedDartValuesMakeADart(m_W2, m_D1, m_D2, nullptr)) {
        Reset();
        Redraw();
        return;
    }
    // Copies of the confirmed values, kept for CollapseEmptySizes after the dart has been built.
    const std::vector<int> w1 = m_W1, d2 = m_D2;
    const CTaperedDartChoice choice = TaperedDartChoiceOf(dlg);
    // The entry goes before the first change: the picks' points are made after it.
    SaveUndo();
    // From here on any Reset rolls the piece back, so the failure exits below need no clean-up of
    // their own.
    m_bEntryPushed = 1;
    CGDPPoint* p = m_Picks[0].MakePoint();
    CGDPPoint* a = m_Picks[1].MakePoint();
    const std::vector<CPointList> borders = m_pBorder ? BorderPolylines() : std::vector<CPointList>();
    CTaperedDartDims dims;
    dims.w1 = m_W1;
    dims.w2 = m_W2;
    dims.d1 = m_D1;
    dims.d2 = m_D2;
    std::array<CGDPPoint*, 6> points{};
    // The apex has to be placed first, as the other dart points are made from it. If that fails,
    // MakeDartPoints is not called.
    if (!PlaceApex(a, p, m_pBorder ? &borders : nullptr, m_D2, IsPointOfItsOwn(m_Picks[1].m_nKind), u) ||
        !MakeDartPoints(p, a, dims, style->GetBaseSizeIndex(), &points)) {
        Reset();
        Redraw();
        return;
    }
    // A border alone is not enough: without a first opening point the dart is built as an inner
    // one.
    if (m_pBorder && points[0])
        m_pDart = MakeBorderDart(m_pPattern, m_pBorder, m_nSize, points, choice, GetSeamLineFlag(m_pBorder) ? 1 : 0);
    else
        m_pDart = MakeInnerDart(m_pPattern, points, choice);
    if (!m_pDart) {
        Reset();
        Redraw();
        return;
    }
    CollapseEmptySizes(m_pDart, w1, d2);
    Finish();
}

// Builds a border dart from two opening points, apex and waist. The shape is computed for all
// sizes before the dialog opens, and what the dialog contributes afterwards is the choice; the
// positions set are the computed ones.
void CTFastigiateDart_P::MakeDartFromFourPoints() {
    CGStyle* style = GetStyle();
    if (m_Picks.size() < 4 || !style || !m_pPattern || !m_pBorder) {
        Reset();
        return;
    }
    const int n = style->GetSizeCount();
    std::vector<CPoint> p1 = GetPickSizePositions(m_Picks[0]), p2 = GetPickSizePositions(m_Picks[1]);
    const std::vector<CPoint> apex = GetPickSizePositions(m_Picks[2]), waist = GetPickSizePositions(m_Picks[3]);
    // All four picks must supply one position for each size, since the loops below index them by
    // size.
    if (static_cast<int>(p1.size()) != n || p2.size() != p1.size() || apex.size() != p1.size() ||
        waist.size() != p1.size()) {
        Reset();
        return;
    }
    // The opening runs the short way round the border in border order.
    const int u = StyleUnitsPerMM();
    const std::size_t at = static_cast<std::size_t>(m_nSize);
    const double length = ExactPolylineLength(m_BorderPolyline);
    const double a1 = DistanceAlongBorder(u, m_BorderPolyline, p1[at]);
    const double a2 = DistanceAlongBorder(u, m_BorderPolyline, p2[at]);
    // On a border 1000 long, points at 900 and 100 are 200 apart going forward and 800 the other
    // way, so they keep their order. Points at 100 and 900 are exchanged. A negative distance
    // means not found, and then the order stays.
    const bool exchange =
        a1 >= 0.0 && a2 >= 0.0 && ForwardAlongBorder(a1, a2, length) > ForwardAlongBorder(a2, a1, length);
    // The order is decided in the working size and applied to all sizes, so the two points cannot
    // change roles from one size to another.
    if (exchange) std::swap(p1, p2);
    std::vector<CFourPointDart> built;
    for (std::size_t s = 0; s < static_cast<std::size_t>(n); ++s) built.push_back(FourPointDartInSize(p1[s], p2[s], apex[s], waist[s]));
    m_W1.clear();
    m_W2.clear();
    m_D1.clear();
    m_D2.clear();
    for (const CFourPointDart& d : built) {
        m_W1.push_back(d.w1);
        m_W2.push_back(d.w2);
        m_D1.push_back(d.d1);
        m_D2.push_back(d.d2);
    }
    CTaperedDartDlg dlg;
    dlg.SetDimensionArrays(&m_W1, &m_W2, &m_D1, &m_D2);
    dlg.m_bInUse = {0, 0, 0, 0};
    dlg.m_bOverlapEnabled = 1;
    SetPrompt(kIdlePromptId);
    if (dlg.DoModal() != IDOK) {
        Reset();
        Redraw();
        return;
    }
    const CTaperedDartChoice choice = TaperedDartChoiceOf(dlg);
    SaveUndo();
    m_bEntryPushed = 1;
    // The picks are exchanged in the same way as the positions, otherwise the points would not
    // match the computed shape.
    CGDPPoint* first = m_Picks[exchange ? 1 : 0].MakePoint();
    CGDPPoint* second = m_Picks[exchange ? 0 : 1].MakePoint();
    CGDPPoint* a = m_Picks[2].MakePoint();
    if (!first || !second || !a) {
        Reset();
        Redraw();
        return;
    }
    // The apex moves onto the perpendicular through the opening's middle (a
    // picked existing point too); the waist point is new.
    auto* q1 = new CGDPPoint(m_pPattern, g_LineColor, 1);
    m_pPattern->AddCtrlPoint(q1);
    for (int s = 0; s < n; ++s) {
        const CFourPointDart& d = built[static_cast<std::size_t>(s)];
        a->SetPos(s, d.apex.x, d.apex.y);
        q1->SetPos(s, d.q1.x, d.q1.y);
    }
    a->MarkChanged(-1);
    CGTaperedDart* dart = NewBorderTaperedDart(m_pPattern, m_pBorder, {first, second, q1, a}, choice);
    // Marks the two ends of the opening on the border, as far as the points are control points of
    // it. This is done before the rebuild below, so the rebuilt border can take account of them.
    if (CGPCtrlPoint* cp = m_pBorder->FindCtrlPointByPoint(first)) cp->m_nType = CPT_OPENING_FIRST;
    if (CGPCtrlPoint* cp = m_pBorder->FindCtrlPointByPoint(second)) cp->m_nType = CPT_OPENING_SECOND;
    m_pBorder->SetModified(-1);
    m_pPattern->MarkChanged(-1);
    for (int s : BorderSizes()) {
        // In each size the border is rebuilt before the dart that sits on it. Sizes without the
        // border are left out.
        m_pBorder->Rebuild(s);
        dart->Rebuild(s);
    }
    m_pDart = dart;
    Finish();
}

// Completes the piece once a dart exists: the guide line goes, marks are added and the undo entry
// is made permanent. A tapered border dart then goes to the smoothing tool, while other darts end
// the construction here.
void CTFastigiateDart_P::Finish() {
    if (!m_pDart || !m_pPattern) {
        CTKSTool::Finish();
        Reset();
        return;
    }
    const bool onBorder = m_pBorder && m_pDart->GetSubKind() == DART_TAPERED;
    // The picked line gives way to the dart's legs (before the leg lines'
    // clean-up, which may take it too).
    if (onBorder && m_pGuideCurve && m_pPattern->FindPrimitive(m_pGuideCurve)) m_pPattern->DeletePrimitive(-1, m_pGuideCurve);
    // The curve may just have been deleted, so the pointer must not be kept.
    m_pGuideCurve = nullptr;
    RemoveLegAssistantLines(m_pDart, m_nSize);
    AddDartMarks(m_pDart);
    // The dart is made: its entry stays.
    m_bEntryPushed = 0;
    if (onBorder) {
        if (GetSeamLineFlag(m_pBorder)) {
            // With the seam line flag set, the items attached to the border are removed and the
            // border is marked as modified before smoothing starts.
            m_pPattern->RemoveAttachedItems(m_pBorder);
            m_pBorder->SetModified(-1);
        }
        HandOverToSmoothing();
        return;
    }
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTFastigiateDart_P::HandOverToSmoothing() {
    // Copied to locals because Reset clears the members, while the smoothing tool still needs
    // piece, size and dart.
    CGPattern* piece = m_pPattern;
    const int size = m_nSize;
    CGDart* dart = m_pDart;
    auto* owner = dynamic_cast<CTFastigiateDart*>(GetOwner());
    auto* smooth = dynamic_cast<CTSmoothDartPleat*>(FindSubTool(CTSmoothDartPleat::kClassName));
    // This does not undo the new dart, as Finish has already cleared the entry flag.
    Reset();
    Redraw();
    // The callback makes the smoothing tool the owner's delegate in place of this one. If the tool
    // is not found, the construction simply ends with the dart made.
    if (smooth)
        smooth->TakeOverFrom(this, [owner](CTSmoothDartPleat* tool) { owner->SetDelegate(tool); }, owner, piece, size, {dart});
}

void CTFastigiateDart_P::DrawDialogPreview(CDC* dc) {
    if (m_Picks.size() < 2 || m_nSize < 0) return;
    const auto s = static_cast<std::size_t>(m_nSize);
    // The dialog can change the arrays while the preview is drawn, so the index is checked against
    // all four.
    if (s >= m_W1.size() || s >= m_W2.size() || s >= m_D1.size() || s >= m_D2.size()) return;
    const CPointList outline = TaperedDartPreview(GetPickPosition(m_Picks[0], m_nSize), GetPickPosition(m_Picks[1], m_nSize),
                                                  m_W1[s], m_W2[s], m_D1[s], m_D2[s]);
    if (!outline.IsEmpty()) DrawPointList(m_pPattern, dc, outline, 0, ToolLineWidth(), g_MarkColor1);
}

void CTFastigiateDart_P::Draw(CDC* dc) {
    if (m_bPreview) {
        DrawDialogPreview(dc);
        // With two picks the step's own line stays beside the outline.
        if (m_Picks.size() >= 3) return;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        if (TwoNodeCurve(pick)) DrawPickedCurve(dc);
        else CTKSTool::Draw(dc);
        return;
    }
    // A pick not made yet gives (0,0), so the cases below need no checks of their own.
    auto pos = [&](std::size_t i) { return i < m_Picks.size() ? GetPickPosition(m_Picks[i], m_nSize) : CPoint(0, 0); };
    const CPoint c = GetPickPosition(pick, m_nSize);
    CPointList drawn;
    switch (m_nStep) {
    case 1:
        drawn = {pos(0), c};
        break;
    case 2: {
        CPoint mirror;
        // Shows the closed dart outline with the cursor mirrored about the line from start to
        // apex: on an axis from (0,0) to (0,100), a cursor at (20,40) has its partner at (-20,40).
        MirrorPoint2P(c, pos(0), pos(1), mirror);
        drawn = {pos(0), c, pos(1), mirror, pos(0)};
        break;
    }
    case 3:
        drawn = {pos(0), c, pos(1)};
        break;
    case 4: {
        CPoint m, f;
        Midpoint(pos(0).x, pos(0).y, pos(1).x, pos(1).y, m);
        // The axis runs from the middle of the opening to the apex. With opening points (0,0) and
        // (40,0), apex (20,100) and cursor (30,50), the foot is (20,50) and the mirrored point 2 *
        // 20 - 30 = 10, so (10,50).
        FootOnLinePts(m, pos(2), c, f);
        const CPoint mirror(RoundClamp(2.0 * f.x - c.x), RoundClamp(2.0 * f.y - c.y));
        drawn = {pos(0), c, pos(2), mirror, pos(1)};
        break;
    }
    default:
        break;
    }
    // With nothing under the cursor there is no position to draw to, so the construction line is
    // left out and just the base drawing follows.
    if (pick.m_nKind && !drawn.IsEmpty()) DrawPointList(m_pPattern, dc, drawn, 0, ToolLineWidth(), g_MarkColor1);
    CTKSTool::Draw(dc);
}
