// The drill hole and buttonhole tools' steps.
#include "tools/details/HoleTools.h"

#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewTransform.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cfloat>

namespace {

// The first pass: free positions, points and crossings of pieces, and
// whole drill holes, assistant curves and buttonholes.
constexpr int kDetailHolePick = 0x443;
constexpr int kHolePieceKinds = PK_DRILL_HOLE | PK_ASSISTANT_CURVE | PK_BUTTONHOLE;
// 10 mm between the buttonholes of a group (1/10000 mm).
constexpr int kButtonHoleGroupSpacing = 100000;

// A new placement opens with the kind's spacing inside a group. While the
// dialog is open the hole it makes is the tool's `making`, drawn in the tool
// colour so that the dialog's changes show at once.
template <class Dlg>
int RunDialog(Dlg& dlg, auto* values, int groupSpacing, CGHoleRow*& making) {
    const CGStyle* style = CTKSTool::GetStyle();
    dlg.m_nBaseSize = style ? style->GetBaseSizeIndex() : 0;
    std::vector<int>& spacings = values->groupSpacings;
    if (std::all_of(spacings.begin(), spacings.end(), [](int v) { return v == 0; }))
        std::fill(spacings.begin(), spacings.end(), groupSpacing);
    dlg.m_Values = *values;
    making = dlg.m_pHole;
    CTKSTool::Redraw();
    // The hole being placed follows the dialog on screen.
    dlg.m_fnRedraw = [] { CTKSTool::Redraw(); };
    const int rc = dlg.DoModal();
    making = nullptr;
    *values = dlg.m_Values;
    return rc;
}

}  // namespace

// ---- both tools.

void CTHoleToolBase::Reset() {
    ReleaseHelper();
    m_SavedPick.Clear();
    m_HostPick.Clear();
    m_pPiece = nullptr;
    m_pTemporary = nullptr;
    CTKSTool::Reset();
}

void CTHoleToolBase::Cancel() {
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

int CTHoleToolBase::PickForHole(UINT flags, CPoint pt, CGPattern* onlyPiece) {
    CPickState& state = m_PickState;
    const CGStyle* style = GetStyle();
    state.SetPieceFilter(onlyPiece);
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = kDetailHolePick;
    state.m_nPieceKinds = kHolePieceKinds;
    state.m_nSizeFilter = style ? style->GetBaseSizeIndex() : -1;
    m_ptPick = pt;
    m_HostPick.Clear();
    int found = CTKSTool::OnMouseMove(flags, pt);
    if (onlyPiece || !found || state.m_Pick.m_nKind != PICK_FREE || !state.m_Pick.m_pPiece) return found;
    // Over a piece where nothing of it is near: a point or line of the
    // drafting area under the cursor, else the piece's free position.
    m_HostPick = state.m_Pick;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nDetailMask = PD_DEFAULT;
    found = CTKSTool::OnMouseMove(flags, pt);
    if (!found || state.m_Pick.m_nKind == PICK_NONE || state.m_Pick.m_nKind == PICK_FREE) {
        state.m_Pick = m_HostPick;
        m_HostPick.Clear();
        found = 1;
    }
    return found;
}

namespace {

// A visible white point of the piece at the drafting area's point, the same
// in every size.
CGDPPoint* CopyDraftingPoint(CGPattern* piece, CPoint work) {
    const CPoint at = piece->GetPlacement().Invert(work);
    auto* point = new CGDPPoint(piece, RGB(255, 255, 255), 1);
    point->SetPos(-1, at.x, at.y);
    piece->AddCtrlPoint(point);
    return point;
}

}  // namespace

CGPPrimitive* CTHoleToolBase::CopyDraftingElementIntoPiece(CGPattern* piece, const CPickInfo& pick) {
    const CGStyle* style = GetStyle();
    if (!piece || !style) return nullptr;
    CGPPrimitive* copy = nullptr;
    if (pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING) {
        copy = CGPointMark::CGPointMarkWithPoint(piece, CopyDraftingPoint(piece, pick.m_pt));
    } else if (pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) {
        auto* source = dynamic_cast<CGDPLine*>(pick.m_pElement);
        if (!source) source = pick.m_Line1.m_pLine;
        if (!source) return nullptr;
        const int b = style->GetBaseSizeIndex();
        const auto copied = [&](const CGDPPoint* p) { return p ? CopyDraftingPoint(piece, p->GetPos(b)) : nullptr; };
        CGDCtrlPointList from, nodes;
        source->GetNodes(&from);
        for (POSITION pos = from.GetHeadPosition(); pos;) {
            const CGDCtrlPoint* n = from.GetNext(pos);
            auto* node = new CGDCtrlPoint();
            node->m_nType = n->m_nType;
            node->m_nGrading = n->m_nGrading;
            node->m_pPoint = copied(n->m_pPoint);
            node->m_pStartTangent = copied(n->m_pStartTangent);
            node->m_pEndTangent = copied(n->m_pEndTangent);
            nodes.AddTail(node);
        }
        auto* line = new CGDPLine(piece, RGB(255, 255, 255), 1);
        line->SetNodes(nodes);
        line->SetClosed(source->IsClosed());
        piece->AddCtrlPoint(line);
        copy = new CGAssistantCurve(piece, line);
    }
    if (!copy) return nullptr;
    piece->AddPrimitive(copy);
    piece->AddToSize(-1, copy);
    copy->SetModified(-1);
    return copy;
}

bool CTHoleToolBase::ResolveDraftingPick(CPickInfo* pick) {
    CGPattern* piece = m_HostPick.m_pPiece;
    if (!piece) return false;
    m_pTemporary = CopyDraftingElementIntoPiece(piece, *pick);
    if (!m_pTemporary) return false;
    // The copy is what the hole goes on: picked in that piece only.
    CPickState& state = m_PickState;
    state.SetPieceFilter(piece);
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = PD_POINT | PD_PIECE_ELEMENT;
    state.m_nPieceKinds = PK_ASSISTANT_CURVE;
    if (!CTKSTool::OnMouseMove(0, m_ptPick) || state.m_Pick.m_pPiece != piece) return false;
    // The row starts from the end of the line the hover marked: the copy
    // has none of the drafting area's crossings that chose it.
    const int fromStart = pick->m_bFromStart;
    *pick = state.m_Pick;
    pick->m_bFromStart = fromStart;
    return true;
}

void CTHoleToolBase::EndAction() {
    // The copy's point or line stays only while a new hole uses it.
    if (m_pTemporary) m_pTemporary->GetPattern()->DeletePrimitive(-1, m_pTemporary);
    m_pTemporary = nullptr;
}

int CTHoleToolBase::RightClickHandOver(UINT flags, CPoint pt, int holeKind, const char* adjustClass) {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost && pick.m_pHost->GetKind() == holeKind) {
        CTKSTool* tool = FindSubTool(adjustClass);
        int result = 0;
        if (tool && tool != this) {
            tool->m_PickState = m_PickState;
            tool->SetOwner(this);
            m_pHelper = tool;
            result = tool->OnRButtonDown(flags, pt);
        }
        Reset();
        return result;
    }
    return CTKSTool::OnRButtonDown(flags, pt);
}

void CTHoleToolBase::Draw(CDC* dc) {
    if (m_pHelper) {
        m_pHelper->Draw(dc);
        return;
    }
    CGStyle* style = GetStyle();
    if (m_pMaking && style) HighlightPrimitive(dc, m_pMaking, style->GetBaseSizeIndex(), false);
    const CPickInfo& pick = m_PickState.m_Pick;
    auto* row = pick.m_nKind == PICK_PIECE_ELEMENT ? dynamic_cast<CGHoleRow*>(pick.m_pHost) : nullptr;
    if (row && row != m_pMaking && style) {
        if (auto* anchor = dynamic_cast<CGDPPoint*>(row->GetAnchor())) {
            // A hole on a point: the point it stands on, then the hole itself.
            const CPoint at = anchor->GetPos(pick.m_nSize);
            DrawPointMark(pick.m_pPiece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
            CTKSTool::Draw(dc);
        } else {
            // A row along a line: only the hole nearest the cursor.
            DrawNearestHole(dc, row, pick);
        }
        return;
    }
    CTKSTool::Draw(dc);
    // Over a line the row's direction depends on its end: the end it would
    // start from is marked (the base drawing marks the nearer end of the
    // stretch under the cursor, which is not always that one).
    CPoint start;
    if (!RowStartOfPick(pick, &start)) return;
    if ((pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) && pick.m_ptRef == start) return;
    DrawPointMark(pick.m_pPiece, dc, start.x, start.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
}

void CTHoleToolBase::DrawNearestHole(CDC* dc, CGHoleRow* row, const CPickInfo& pick) const {
    CGStyle* style = GetStyle();
    CGPattern* piece = row->GetPattern();
    if (!style || !piece) return;
    const CPlacement placement = piece->GetPlacement();
    const CViewTransform view = piece->GetPlacedView(style->GetViewScale());
    const int size = pick.m_nSize;
    double nearest = DBL_MAX;
    if (auto* drill = dynamic_cast<CGDrillHole*>(row)) {
        CPoint best, at;
        CGDrillAttr attributes, bestAttributes;
        bool found = false;
        for (int i = 0; drill->GetHole(size, i, &at, &attributes); ++i)
            if (const double d = ExactDistance(at, pick.m_pt); d < nearest) {
                nearest = d;
                best = at;
                bestAttributes = attributes;
                found = true;
            }
        if (found)
            CGDrillHole::DrawSymbolAt(dc, placement, g_MarkColor1, best, bestAttributes, view, style->GetUnitsPerMM());
    } else if (auto* buttonHole = dynamic_cast<CGButtonHole*>(row)) {
        CGButtonHoleAttrList holes;
        buttonHole->GetHoles(size, &holes);
        const CGButtonHoleAttr* best = nullptr;
        for (const CGButtonHoleAttr& hole : holes)
            if (const double d = ExactDistance(hole.GetPosition(), pick.m_pt); d < nearest) {
                nearest = d;
                best = &hole;
            }
        if (best) best->DrawSymbol(dc, g_MarkColor1, placement, view, 0, 0.0, 0.0, 0.0);
    }
}

CGDPLine* CTHoleToolBase::RowLineOfPick(const CPickInfo& pick) {
    if (pick.m_pPiece) {
        const auto* curve = dynamic_cast<const CGAssistantCurve*>(pick.m_pHost);
        return pick.m_nKind == PICK_PIECE_ELEMENT && curve ? curve->GetLine() : nullptr;
    }
    if (pick.m_nKind != PICK_ON_LINE && pick.m_nKind != PICK_ON_LINE_RATIO) return nullptr;
    auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
    return line ? line : pick.m_Line1.m_pLine;
}

bool CTHoleToolBase::RowStartOfPick(const CPickInfo& pick, CPoint* at) {
    const CGDPLine* line = RowLineOfPick(pick);
    const CGStyle* style = GetStyle();
    if (!line || !style || line->GetNodeCount() < 2) return false;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    // A closed line's row starts and ends at its first node.
    const CGDCtrlPoint* end = line->IsClosed() || pick.m_bFromStart ? nodes.GetHead() : nodes.GetTail();
    if (!end || !end->m_pPoint) return false;
    *at = end->m_pPoint->GetPos(pick.m_nSize >= 0 ? pick.m_nSize : style->GetBaseSizeIndex());
    return true;
}

// ---- the drill hole tool.

CGDrillAttr CTDrill::DefaultAttributes() {
    CGDrillAttr a;
    a.m_nOperation = g_DrillCommand == 1 ? 0 : g_DrillCommand;
    a.m_nRadius = SettingToUnits(g_DrillRadius);
    return a;
}

int CTDrill::OnMouseMove(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnMouseMove(flags, pt);
    SetCursorId(kCursorDrill);
    const int found = PickForHole(flags, pt, nullptr);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_FREE && pick.m_pPiece) m_SavedPick = pick;
    RedrawToolGraphics();
    return found;
}

int CTDrill::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    m_Attributes = DefaultAttributes();
    const CPickInfo pick = m_PickState.m_Pick;
    const int made = m_Placement.Run(*this, *this, pick);
    Reset();
    return made;
}

int CTDrill::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonDown(flags, pt);
    return RightClickHandOver(flags, pt, PK_DRILL_HOLE, "CTModifyDrill");
}

CGHoleRow* CTDrill::NewHole(CGPattern* piece) {
    auto* hole = new CGDrillHole(piece);
    hole->SetAttributes(m_Attributes);
    return hole;
}

void CTDrill::TakeAttributesFrom(const CGHoleRow* hole) {
    if (auto* drill = dynamic_cast<const CGDrillHole*>(hole)) m_Attributes = drill->GetAttributes();
}

int CTDrill::RunPointDialog(CGHoleRow* hole, CPoint anchor, CHolePointValues* values) {
    CHolePointDlg dlg(IDD_DRILL_POINT);
    dlg.m_pHole = hole;
    dlg.m_ptAnchor = anchor;
    return RunDialog(dlg, values, 2 * SettingToUnits(g_DrillRadius), m_pMaking);
}

int CTDrill::RunLineDialog(CGHoleRow* hole, int direction, const std::vector<int>& lengths, CHoleLineValues* values) {
    CHoleLineDlg dlg(IDD_DRILL_LINE);
    dlg.m_pHole = hole;
    values->direction = direction;
    dlg.m_Lengths = lengths;
    return RunDialog(dlg, values, 2 * SettingToUnits(g_DrillRadius), m_pMaking);
}

// ---- the buttonhole tool.

CGButtonHoleAttr CTButtonHole::DefaultAttributes(double angle) {
    const int type = std::clamp(g_DrillDlgValue, 0, kDrillPresetRows - 1);
    const int* d = g_DrillPresets[type];
    CGButtonHoleAttr a;
    a.SetValues(g_DrillDlgValue, angle, SettingToUnits(d[0]), SettingToUnits(d[1]), SettingToUnits(d[2]),
                SettingToUnits(d[3]), SettingToUnits(d[4]));
    return a;
}

double CTButtonHole::DragAngle(CPoint from, CPoint to) {
    double angle = 360.0 - GetLineAngle(from, to) * 180.0 / 3.14159265359;
    while (angle > 360.0) angle -= 360.0;
    if (angle < -180.0) angle += 360.0;
    return angle;
}

void CTButtonHole::Reset() {
    m_FirstPick.Clear();
    m_FirstHost.Clear();
    m_bFirstPointSet = 0;
    CTHoleToolBase::Reset();
}

int CTButtonHole::OnMouseMove(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnMouseMove(flags, pt);
    SetCursorId(kCursorButtonHole);
    int found = PickForHole(flags, pt, m_bFirstPointSet ? m_FirstPick.m_pPiece : nullptr);
    // Restricted to the pressed piece the free position is found anywhere:
    // outside that piece it counts as nothing, so the press is kept.
    CPickInfo& pick = m_PickState.m_Pick;
    CGPattern* pressed = m_FirstPick.m_pPiece ? m_FirstPick.m_pPiece : m_FirstHost.m_pPiece;
    if (m_bFirstPointSet && pick.m_nKind == PICK_FREE && FindPieceAt(pt.x, pt.y) != pressed) {
        pick.Clear();
        found = 0;
    }
    m_SavedPick = pick;
    RedrawToolGraphics();
    return found && pick.m_nKind != PICK_NONE;
}

int CTButtonHole::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonDown(flags, pt);
    if (!OnMouseMove(flags, pt)) return 0;
    m_FirstPick = m_SavedPick;
    m_FirstHost = m_HostPick;
    m_bFirstPointSet = 1;
    OnMouseMove(flags, pt);
    return 1;
}

int CTButtonHole::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonUp(flags, pt);
    // A release over nothing keeps the press: the next press starts again.
    if (!m_bFirstPointSet || !OnMouseMove(flags, pt)) return 0;
    CPickInfo pick = m_PickState.m_Pick;
    double angle = g_DrillDlgNumber;
    m_bFixedAngle = 1;
    // Over a drafting element the piece's own position under it counts.
    const CPickInfo& pressAt = m_FirstPick.m_pPiece ? m_FirstPick : m_FirstHost;
    const CPickInfo& releaseAt = m_SavedPick.m_pPiece ? m_SavedPick : m_HostPick;
    if (pressAt.m_pPiece && releaseAt.m_pPiece == pressAt.m_pPiece && releaseAt.m_pt != pressAt.m_pt) {
        m_bFixedAngle = 0;
        angle = DragAngle(pressAt.m_pt, releaseAt.m_pt);
        // A dragged buttonhole sits at the press on a point of its own.
        pick = pressAt;
        pick.m_nKind = PICK_FREE;
        pick.m_pHost = nullptr;
        pick.m_pPoint = nullptr;
        pick.m_pElement = nullptr;
    }
    m_Attributes = DefaultAttributes(angle);
    const int made = m_Placement.Run(*this, *this, pick);
    Reset();
    return made;
}

int CTButtonHole::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonDown(flags, pt);
    return RightClickHandOver(flags, pt, PK_BUTTONHOLE, "CTModifyButtonHole");
}

void CTButtonHole::Draw(CDC* dc) {
    CTHoleToolBase::Draw(dc);
    if (m_pHelper || !m_bFirstPointSet) return;
    // A press on a drafting element over a piece counts at the piece's own
    // position under it, as the release does.
    const CPickInfo& pressAt = m_FirstPick.m_pPiece ? m_FirstPick : m_FirstHost;
    CGPattern* piece = pressAt.m_pPiece;
    if (!piece) return;
    const CPickInfo& now = m_SavedPick.m_pPiece ? m_SavedPick : m_HostPick;
    if (now.m_pPiece != piece) return;
    CPointList rubber;
    rubber.AddTail(pressAt.m_pt);
    rubber.AddTail(now.m_pt);
    DrawPointList(piece, dc, rubber, 0, g_LineThickness + 1.0f, g_MarkColor1);
}

CGHoleRow* CTButtonHole::NewHole(CGPattern* piece) {
    auto* hole = new CGButtonHole(piece);
    hole->SetAttributes(m_Attributes);
    return hole;
}

void CTButtonHole::TakeAttributesFrom(const CGHoleRow* hole) {
    if (auto* buttonHole = dynamic_cast<const CGButtonHole*>(hole)) m_Attributes = buttonHole->GetAttributes();
}

int CTButtonHole::RunPointDialog(CGHoleRow* hole, CPoint anchor, CHolePointValues* values) {
    static_cast<CGButtonHole*>(hole)->SetExtraValue(0);
    CHolePointDlg dlg(IDD_BUTTONHOLE_POINT);
    dlg.m_pHole = hole;
    dlg.m_ptAnchor = anchor;
    return RunDialog(dlg, values, SettingToUnits(kButtonHoleGroupSpacing), m_pMaking);
}

int CTButtonHole::RunLineDialog(CGHoleRow* hole, int direction, const std::vector<int>& lengths,
                                CHoleLineValues* values) {
    static_cast<CGButtonHole*>(hole)->SetExtraValue(1);
    CHoleLineDlg dlg(IDD_BUTTONHOLE_LINE);
    dlg.m_pHole = hole;
    values->direction = direction;
    dlg.m_Lengths = lengths;
    dlg.m_bFixedAngleEnabled = 1;
    values->fixedAngle = m_bFixedAngle;
    return RunDialog(dlg, values, SettingToUnits(kButtonHoleGroupSpacing), m_pMaking);
}

void CTButtonHole::OnLineAccepted(CGHoleRow* hole, const CHoleLineValues& values) {
    static_cast<CGButtonHole*>(hole)->SetExtraValue(values.fixedAngle ? 1 : 0);
}
