// The curve-replacement tool: the choice of the source and the target among
// drafting lines, the orientation, the preview, the replacement of a drafting
// line by a copy of another, and the hand-over to the border-replacement tool.
#include "tools/curves/ReplaceCurve.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineParts.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"

#include <algorithm>

namespace {

constexpr int kCursorReplaceCurve = 889;
constexpr const char* kBorderToolClass = "CTAssistantCurveToBorder";
constexpr UINT kPromptChooseSource = 38022;
constexpr UINT kPromptChooseTarget = 38023;

CPointList SizePolyline(CGDPLine* line, int size) {
    CPointList out;
    if (line && size >= 0) line->BuildSizePolyline(size, &out);
    return out;
}

CPoint PosIn(const CGDPPoint* p, int size) {
    return p && size >= 0 && size < p->GetPosCount() ? p->GetPos(size) : CPoint(0, 0);
}

void AddOnce(std::vector<CGDPLine*>* lines, CGDPLine* line) {
    if (line && std::find(lines->begin(), lines->end(), line) == lines->end()) lines->push_back(line);
}

// A drafting line picked on the line itself (not a piece's assistant line).
CGDPLine* PickedDraftLine(const CPickInfo& pick) {
    if (!IsOnLinePick(pick.m_nKind) || pick.m_pPiece) return nullptr;
    if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement)) return line;
    return pick.m_Line1.m_pLine;
}

// A new point of the style at a position in every size; hidden for a node's
// point, shown (white) for a handle.
CGDPPoint* NewStylePoint(CGStyle* style, CPoint at, bool handle) {
    auto* p = new CGDPPoint(style, handle ? RGB(255, 255, 255) : g_LineColor, handle ? 1 : 0);
    p->SetPos(-1, at.x, at.y);
    style->AddCtrlPoint(p);
    return p;
}

}  // namespace

CTReplaceCurve::CTReplaceCurve() { CTReplaceCurve::Reset(); }

void CTReplaceCurve::Reset() {
    if (m_bResetting) return;
    ReleaseHelper();
    CTKSTool::Reset();
    m_bFlipH = m_bFlipV = 0;
    m_pSrcLine = m_pDstLine = nullptr;
    m_pSrcEnd = m_pDstEnd = nullptr;
    m_SrcLines.clear();
    m_DstLines.clear();
    m_bBoxChosen = 0;
    m_bUndoSaved = 0;
}

CTKSTool* CTReplaceCurve::EngageBorderTool() {
    CTKSTool* tool = FindSubTool(kBorderToolClass);
    if (!tool || tool == this) return nullptr;
    tool->Deactivate();
    tool->Activate();
    tool->SetOwner(this);
    m_pHelper = tool;
    return tool;
}

int CTReplaceCurve::RefuseNotAvailable() {
    if (m_nStep == 0) Reset();
    SetPrompt(kPromptNotAvailable);
    RedrawToolGraphics();
    return 0;
}

void CTReplaceCurve::TakeBackJoined() {
    if (m_bUndoSaved && GetStyle() == m_pUndoStyle) RollBack();
    m_bUndoSaved = 0;
}

void CTReplaceCurve::Deactivate() {
    if (!m_pHelper) TakeBackJoined();
    CTKSTool::Deactivate();
}

int CTReplaceCurve::OnShiftDown() { return m_pHelper ? m_pHelper->OnShiftDown() : 1; }

int CTReplaceCurve::OnShiftUp() { return m_pHelper ? m_pHelper->OnShiftUp() : 1; }

CGDPPoint* CTReplaceCurve::FindPickedEnd(const CPickInfo& pick) {
    CGDPLine* line = PickedDraftLine(pick);
    if (!line || line->GetNodeCount() < 1) return nullptr;
    const CPointList polyline = SizePolyline(line, pick.m_nSize);
    if (polyline.GetCount() < 2) return nullptr;
    const int u = CTKSTool::StyleUnitsPerMM();
    const CPoint first = polyline.GetHead(), last = polyline.GetTail();
    const int a = PolylineLengthBetween(u, first.x, first.y, pick.m_pt.x, pick.m_pt.y, polyline);
    const int b = PolylineLengthBetween(u, pick.m_pt.x, pick.m_pt.y, last.x, last.y, polyline);
    POSITION head = line->GetFirstNodePosition();
    CGDCtrlPoint* firstNode = line->GetNodeAt(head);
    CGDCtrlPoint* lastNode = firstNode;
    for (POSITION pos = head; pos;) lastNode = line->GetNextNode(pos);
    return a > b ? lastNode->m_pPoint : firstNode->m_pPoint;
}

CPoint CTReplaceCurve::NearerPolylineEnd(const CPointList& polyline, CPoint p) {
    if (polyline.IsEmpty()) return p;
    const CPoint first = polyline.GetHead(), last = polyline.GetTail();
    return PointDistance(last, p) < PointDistance(first, p) ? last : first;
}

void CTReplaceCurve::FlipAboutAnchor(const CPointList& points, CPoint anchor, int flipH, int flipV, CPointList* out) {
    const int d = 100 * CTKSTool::StyleUnitsPerMM();
    CPointList work = points;
    double a = 0.0, b = 0.0, c = 0.0;
    if (flipH) {
        GetLineCoefficients(anchor, CPoint(anchor.x, anchor.y + d), a, b, c);
        CPointList mirrored;
        MirrorPointList(work, a, b, c, mirrored);
        work = mirrored;
    }
    if (flipV) {
        GetLineCoefficients(anchor, CPoint(anchor.x + d, anchor.y), a, b, c);
        CPointList mirrored;
        MirrorPointList(work, a, b, c, mirrored);
        work = mirrored;
    }
    *out = work;
}

CPoint CTReplaceCurve::PlacePoint(CPoint p) const {
    const int b = CTKSTool::StyleBaseSize();
    const CPoint p0 = PosIn(m_pSrcEnd, b), p1 = PosIn(m_pDstEnd, b);
    CPointList one, flipped;
    one.AddTail(p);
    FlipAboutAnchor(one, p0, m_bFlipH, m_bFlipV, &flipped);
    const CPoint q = flipped.GetHead();
    return CPoint(q.x + p1.x - p0.x, q.y + p1.y - p0.y);
}

// ---------------------------------------------------------------- events

int CTReplaceCurve::OnMouseMove(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnMouseMove(flags, pt);
    SetCursorId(kCursorReplaceCurve);
    m_ptAux = pt;
    CPickState& state = m_PickState;
    state.Reset();
    state.m_nKindMask = m_bBoxChosen ? PICK_AREA_DRAFTING : PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    state.m_nDetailMask = PD_FREE | PD_ON_LINE;
    state.m_nElementKinds = DP_LINE;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    if (m_nStep == 1) {
        // The preview hangs the source's joining end on the cursor.
        const CPickInfo& pick = state.m_Pick;
        m_SrcEndPos = pick.m_pPiece ? PatternToWorkPoint(pick.m_pPiece, pick.m_pt.x, pick.m_pt.y) : pick.m_pt;
    }
    SetPrompt(m_nStep == 0 ? kPromptChooseSource : kPromptChooseTarget);
    RedrawToolGraphics();
    return found;
}

void CTReplaceCurve::ChooseSource(const CPickInfo& pick) {
    m_pSrcLine = PickedDraftLine(pick);
    m_nSrcSize = pick.m_nSize;
    m_SrcPolyline = SizePolyline(m_pSrcLine, m_nSrcSize);
    m_pSrcEnd = FindPickedEnd(pick);
    m_SrcEndPos = PosIn(m_pSrcEnd, m_nSrcSize);
    if (m_pSrcEnd) m_nStep = 1;
}

int CTReplaceCurve::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    int result = 0;
    if (IsOnLinePick(pick.m_nKind)) {
        CGDPLine* line = PickedDraftLine(pick);
        if (pick.m_pPiece) {
            if (m_nStep != 0 || m_bBoxChosen) return RefuseNotAvailable();
            CTKSTool* tool = EngageBorderTool();
            return tool ? tool->OnLButtonDown(flags, pt) : 0;
        }
        if (m_bBoxChosen) {
            AddOnce(m_nStep == 0 ? &m_SrcLines : &m_DstLines, line);
            result = 1;
        } else if (m_nStep == 0) {
            ChooseSource(pick);
            result = m_nStep;
        } else if (line) {
            m_pDstLine = line;
            m_pDstEnd = FindPickedEnd(pick);
            if (m_pDstEnd) {
                Finish();
                return 1;
            }
        }
    } else if (pick.m_nKind == PICK_FREE && !m_bBoxPick) {
        m_ptBoxStart = m_ptBoxEnd = pt;
        m_bBoxPick = 1;
        result = 1;
    }
    if (!m_pHelper) OnMouseMove(flags, pt);
    return result;
}

int CTReplaceCurve::TakeBoxSelection() {
    if (m_nStep == 0 && !m_bBoxChosen) m_nSrcSize = CTKSTool::StyleBaseSize();
    int taken = 0;
    for (CGDPPrimitive* e : m_BoxElements)
        if (auto* line = dynamic_cast<CGDPLine*>(e)) {
            AddOnce(m_nStep == 0 ? &m_SrcLines : &m_DstLines, line);
            taken = 1;
        }
    return taken;
}

int CTReplaceCurve::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonUp(flags, pt);
    if (!m_bBoxPick) return 0;
    OnMouseMove(flags, pt);
    const CPoint start = m_ptBoxStart;
    const bool piecesOnly = m_BoxElements.empty() && !m_BoxPrimitives.empty();
    m_bBoxPick = 0;
    int result = 0;
    if (TakeBoxSelection()) {
        m_bBoxChosen = 1;
        result = 1;
    } else if (piecesOnly && m_nStep == 0 && !m_bBoxChosen) {
        // Only piece elements: the border tool takes the band over.
        CTKSTool* tool = EngageBorderTool();
        if (!tool) return 0;
        tool->m_ptBoxStart = start;
        tool->m_ptBoxEnd = pt;
        tool->m_bBoxPick = 1;
        return tool->OnLButtonUp(flags, pt);
    } else if (piecesOnly) {
        return RefuseNotAvailable();
    }
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    RedrawToolGraphics();
    return result;
}

void CTReplaceCurve::EndBoxSelection(CPoint pt) {
    CGStyle* style = GetStyle();
    std::vector<CGDPLine*>& lines = m_nStep == 0 ? m_SrcLines : m_DstLines;
    if (!style || lines.empty()) return;
    std::vector<CBorderRunNode> chain;
    JoinLineRun(m_nSrcSize, lines, &chain, nullptr);
    if (chain.size() < 2) return;
    if (!m_bUndoSaved) {
        // The joined line stands in the style until the replacement: the
        // entry goes first, so that taking it back leaves the style as it was.
        SaveUndo();
        m_bUndoSaved = 1;
        m_pUndoStyle = style;
    }
    CGDCtrlPointList nodes;
    for (const CBorderRunNode& r : chain) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = r.m_pPoint;
        node->m_pStartTangent = r.m_pStartTangent;
        node->m_pEndTangent = r.m_pEndTangent;
        node->m_nType = r.m_nType;
        node->m_nGrading = r.m_nGrading;
        nodes.AddTail(node);
    }
    auto* joined = new CGDPLine(style, g_LineColor, 0);
    style->AddCtrlPoint(joined);
    joined->SetNodes(nodes);
    joined->MarkChanged(-1);
    const CPoint click = style->ScreenToModel(pt);
    CGDPPoint* first = chain.front().m_pPoint;
    CGDPPoint* last = chain.back().m_pPoint;
    CGDPPoint* end =
        PointDistance(PosIn(last, m_nSrcSize), click) < PointDistance(PosIn(first, m_nSrcSize), click) ? last : first;
    if (m_nStep == 0) {
        m_pSrcLine = joined;
        m_pSrcEnd = end;
        m_SrcPolyline = SizePolyline(joined, m_nSrcSize);
        m_SrcEndPos = PosIn(end, m_nSrcSize);
    } else {
        m_pDstLine = joined;
        m_pDstEnd = end;
    }
}

int CTReplaceCurve::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonDown(flags, pt);
    int result = 1;
    if (m_nStep == 0) {
        if (!m_bBoxChosen) return CTKSTool::OnRButtonDown(flags, pt);
        EndBoxSelection(pt);
        m_bBoxChosen = 0;
        if (m_pSrcLine && m_pSrcEnd) m_nStep = 1;
        result = 0;
    } else if (m_bBoxChosen) {
        EndBoxSelection(pt);
        m_bBoxChosen = 0;
        if (m_pDstLine && m_pDstEnd) Finish();
    } else {
        // Plain, mirrored left-right, half turned, mirrored top-bottom.
        const int h = m_bFlipH, v = m_bFlipV;
        m_bFlipH = !h && !v ? 1 : h && !v ? 1 : 0;
        m_bFlipV = h && !v ? 1 : h && v ? 1 : 0;
    }
    RedrawToolGraphics();
    return result;
}

int CTReplaceCurve::OnRButtonUp(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonUp(flags, pt);
    return CTKSTool::OnRButtonUp(flags, pt);
}

void CTReplaceCurve::Cancel() {
    if (m_pHelper) {
        m_pHelper->Cancel();
        return;
    }
    TakeBackJoined();
    Reset();
    Redraw();
}

void CTReplaceCurve::ReplaceLineByLine() {
    CGStyle* style = GetStyle();
    const int b = CTKSTool::StyleBaseSize();
    CGDCtrlPointList nodes;
    // Each node's point and handles go through the placement together, so
    // that the copy's curve keeps its shape at its new place.
    for (POSITION pos = m_pSrcLine->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* from = m_pSrcLine->GetNextNode(pos);
        auto* node = new CGDCtrlPoint();
        node->m_nType = from->m_nType;
        node->m_nGrading = from->m_nGrading;
        node->m_pPoint = NewStylePoint(style, PlacePoint(PosIn(from->m_pPoint, b)), false);
        if (from->m_pStartTangent)
            node->m_pStartTangent = NewStylePoint(style, PlacePoint(PosIn(from->m_pStartTangent, b)), true);
        if (from->m_pEndTangent)
            node->m_pEndTangent = NewStylePoint(style, PlacePoint(PosIn(from->m_pEndTangent, b)), true);
        nodes.AddTail(node);
    }
    auto* made = new CGDPLine(style, g_LineColor, 1);
    style->AddCtrlPoint(made);
    made->SetNodes(nodes);
    made->SetClosed(m_pDstLine->IsClosed());
    made->SetLineType(m_pDstLine->GetLineType());
    int decoration = 0, variant = 0, height = 0, step = 0;
    m_pDstLine->GetDecoration(&decoration, &variant, &height, &step);
    made->SetDecoration(decoration, variant, height, step);
    made->MarkChanged(-1);
    style->DeleteCtrlPoint(m_pDstLine);
    m_pDstLine = nullptr;
}

void CTReplaceCurve::Finish() {
    if (m_pHelper) {
        m_pHelper->Finish();
        return;
    }
    CGStyle* style = GetStyle();
    if (style && m_pSrcLine && m_pDstLine && m_pSrcEnd && m_pDstEnd && m_pSrcLine != m_pDstLine) {
        if (!m_bUndoSaved) {
            SaveUndo();
            m_bUndoSaved = 1;
        }
        ReplaceLineByLine();
        // The joined source goes; so do the box-chosen targets.
        if (!m_SrcLines.empty()) style->DeleteCtrlPoint(m_pSrcLine);
        for (CGDPLine* line : m_DstLines) style->DeleteCtrlPoint(line);
        m_bUndoSaved = 0;
    } else {
        TakeBackJoined();
    }
    CTKSTool::Finish();
    Reset();
    Redraw();
}

int CTReplaceCurve::UndoStep() {
    if (m_pHelper) return m_pHelper->UndoStep();
    Cancel();
    return 1;
}

int CTReplaceCurve::CanUndoStep() { return m_pHelper ? m_pHelper->CanUndoStep() : 0; }

void CTReplaceCurve::Draw(CDC* dc) {
    if (m_pHelper) {
        m_pHelper->Draw(dc);
        return;
    }
    CTKSTool::Draw(dc);
    const float width = 2.0f + g_LineThickness;
    const CPickInfo& pick = m_PickState.m_Pick;
    if (CGDPLine* line = PickedDraftLine(pick); line && !m_bBoxPick) {
        const CPoint end = NearerPolylineEnd(pick.m_Line1.m_Polyline, pick.m_pt);
        DrawPointMark(nullptr, dc, end.x, end.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    }
    for (CGDPLine* line : m_nStep == 0 ? m_SrcLines : m_DstLines)
        DrawPointList(nullptr, dc, SizePolyline(line, CTKSTool::StyleBaseSize()), 0, width, g_MarkColor1);
    if (m_nStep == 1 && m_SrcPolyline.GetCount() >= 2 && m_pSrcEnd) {
        // The source in its orientation, hung by its joining end on the cursor.
        const CPoint anchor = PosIn(m_pSrcEnd, m_nSrcSize);
        CPointList flipped, moved;
        FlipAboutAnchor(m_SrcPolyline, anchor, m_bFlipH, m_bFlipV, &flipped);
        OffsetPointList(flipped, m_SrcEndPos.x - anchor.x, m_SrcEndPos.y - anchor.y, moved);
        DrawPointList(nullptr, dc, moved, 0, width, g_MarkColor1);
    }
}

void RegisterReplaceCurveTools() {
    GetToolCatalog().SetFactory(ID_TOOL_REPLACE_CURVE, MakeTool<CTReplaceCurve>);
    GetToolCatalog().RegisterClassTool(kBorderToolClass, MakeTool<CTAssistantCurveToBorder>);
}
