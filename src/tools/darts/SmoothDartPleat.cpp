#include "tools/darts/SmoothDartPleat.h"

#include "geometry/Distances.h"
#include "geometry/Placement.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/SeamLineFollow.h"

#include <algorithm>

namespace {

constexpr int kCursorSmooth = 850;
constexpr UINT kPromptChoose = 40090;

// Inner V-darts, diamond darts and inner tapered darts do not sit on a
// border: they cannot be folded into it.
bool CanBeChosen(const CGPPrimitive* item) {
    if (!item) return false;
    if (item->GetKind() == PK_PLEAT) return true;
    if (item->GetKind() != PK_DART) return false;
    const int sub = item->GetSubKind();
    return sub != DART_INNER_V && sub != DART_DIAMOND && sub != DART_INNER_TAPERED;
}

CGPCurve* BorderOf(CGPPrimitive* item) {
    if (auto* v = dynamic_cast<CGVDartBase*>(item)) {
        CVDartParams params;
        v->GetParams(&params);
        return params.border;
    }
    if (auto* t = dynamic_cast<CGTaperedDartBase*>(item)) {
        CTaperedDartParams params;
        t->GetParams(&params);
        return params.border;
    }
    if (auto* pleat = dynamic_cast<CGPleat*>(item)) {
        CGPCurve *first = nullptr, *second = nullptr;
        pleat->GetBorders(&first, &second);
        return first ? first : second;
    }
    return nullptr;
}

std::vector<CGDCtrlPoint*> NodeVector(const CGDPLine* line) {
    std::vector<CGDCtrlPoint*> out;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) out.push_back(line->GetNextNode(pos));
    return out;
}

CGDPPoint* FirstPoint(const CGDPLine* line) {
    if (!line || !line->GetNodeCount()) return nullptr;
    return line->GetNodeAt(line->GetFirstNodePosition())->m_pPoint;
}

CGDPPoint* LastPoint(const CGDPLine* line) {
    if (!line || !line->GetNodeCount()) return nullptr;
    return NodeVector(line).back()->m_pPoint;
}

}  // namespace

// ---- lifecycle.

void CTSmoothDartPleat::Reset() {
    if (m_bResetting) return;
    ForgetRuns();
    m_pPiece = nullptr;
    m_nSize = -1;
    m_pBorder = nullptr;
    m_Chosen.clear();
    m_pDragLine = nullptr;
    m_DragPoints.clear();
    m_pSlideStart = m_pSlideEnd = nullptr;
    m_nDragRun = -1;
    m_bDeleteHeld = 0;
    m_bDeleteReleased = 1;
    m_bShiftHeld = 0;
    m_bShiftReleased = 1;
    CTKSTool::Reset();
}

bool CTSmoothDartPleat::RunsInCurrentStyle() const {
    return m_pRunStyle && m_pRunStyle == GetStyle();
}

void CTSmoothDartPleat::ForgetRuns() {
    // The entry pushed before the first working copy holds the style without
    // them: taking it back removes them all. A style replaced meanwhile (a
    // redo, an opened file) took them with it.
    if ((m_bUndoSaved || !m_Made.empty()) && RunsInCurrentStyle()) {
        const int rolled = m_bUndoSaved ? RollBack() : 0;
        if (!rolled) RemoveOrphans();
    }
    m_Runs.clear();
    m_Made.clear();
    m_bUndoSaved = 0;
    m_pRunStyle = nullptr;
}

void CTSmoothDartPleat::HandOverTo(CTKSTool* tool) {
    if (g_ToolHost && tool) g_ToolHost->HandOverTo(tool, kCursorSmooth);
}

void CTSmoothDartPleat::BeginSmoothing(std::vector<CGPPrimitive*> items) {
    if (items.empty() || !items.front()) {
        Reset();
        return;
    }
    CGPattern* piece = items.front()->GetPattern();
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](CGPPrimitive* item) { return !CanBeChosen(item) || item->GetPattern() != piece; }),
                items.end());
    CGPCurve* border = items.empty() ? nullptr : BorderOf(items.front());
    if (!piece || !border || !GetStyle()) {
        Reset();
        return;
    }
    m_pPiece = piece;
    m_pBorder = border;
    if (m_nSize < 0 || m_nSize >= GetStyle()->GetSizeCount()) m_nSize = StyleBaseSize();
    m_Chosen = items;
    // The entry goes before the first working copy: every way out takes the
    // copies back with it, and the entry itself never holds them.
    ForgetRuns();
    m_bUndoSaved = SaveUndo() ? 1 : 0;
    m_pRunStyle = GetStyle();
    std::vector<CLineRef> segments;
    SplitBorder(m_pBorder, &segments);
    CFoldRunList darts;
    MakeDartRuns(m_Chosen, segments, &darts);
    OrderRuns(darts, segments);
    MakePieceRuns(darts, segments, &m_Runs);
    if (m_Runs.size() < 2) {
        // Nothing to fold: no dart or pleat was found on the border.
        Reset();
        Redraw();
        return;
    }
    for (CFoldRun& run : m_Runs) MakeWorkingLine(run);
    CloseRuns(m_Runs, 1);
    m_nStep = 1;
    // A dart or pleat tool hands over without a mouse move: the step says
    // what it takes at once.
    ShowStepPrompt();
    Redraw();
}

void CTSmoothDartPleat::ShowStepPrompt() {
    SetPrompt(m_nStep == 0 ? kPromptChoose : m_nStep == 1 ? kPromptSmoothEdge : kPromptSmoothDrag);
}

// ---- input.

int CTSmoothDartPleat::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorSmooth);
    m_ptMouse = pt;
    m_bShiftHeld = (flags & MK_SHIFT) ? 1 : 0;
    m_bShiftReleased = m_bShiftHeld ? 0 : 1;
    CPickState& state = m_PickState;
    int hit = 0;
    switch (m_nStep) {
    case 0:
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nDetailMask = PD_PIECE_ELEMENT;
        state.m_nPieceKinds = PK_DART | PK_PLEAT;
        state.m_nSizeFilter = m_nSize;
        state.m_pPieceFilter = m_pPiece;
        hit = CTKSTool::OnMouseMove(flags, pt);
        if (hit && !CanBeChosen(state.m_Pick.m_pHost)) {
            state.m_Pick.Clear();
            hit = 0;
        }
        break;
    case 1:
        hit = PickWorkingLine(pt) ? 1 : 0;
        if (!hit) {
            state.m_nKindMask = PICK_AREA_PIECES;
            state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
            state.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER;
            state.m_nSizeFilter = m_nSize;
            state.m_pPieceFilter = m_pPiece;
            hit = CTKSTool::OnMouseMove(flags, pt);
        }
        break;
    default:
        if (m_pPiece) MoveDrag(m_pPiece->ScreenToPattern(pt.x, pt.y));
        hit = 1;
        break;
    }
    ShowStepPrompt();
    if (m_nStep == 2) Redraw();
    else RedrawToolGraphics();
    return hit;
}

bool CTSmoothDartPleat::PickWorkingLine(CPoint pt) {
    CPickInfo& pick = m_PickState.m_Pick;
    pick.Clear();
    CGStyle* style = GetStyle();
    if (!style || !m_pPiece || !RunsInCurrentStyle()) return false;
    const double tol = style->GetViewScale() * g_PickRadius;
    const CPoint at = m_pPiece->ScreenToPattern(pt.x, pt.y);
    for (const CFoldRun& run : m_Runs) {
        CGDPLine* line = run.m_pWorkingLine;
        if (!line) continue;
        for (int s = 0; s < style->GetSizeCount(); ++s) {
            if (!style->GetSize(s)->IsShown()) continue;
            double d = 0.0;
            CGDCtrlPoint* node = nullptr;
            CGDPPoint* handle = nullptr;
            CPoint on;
            CGDCtrlPoint *start = nullptr, *onNode = nullptr, *end = nullptr;
            if (line->FindNearestNode(at.x, at.y, tol, s, &node, &d) && node && node->m_pPoint) {
                pick.m_nKind = PICK_POINT;
                pick.m_pPoint = node->m_pPoint;
                pick.m_pt = node->m_pPoint->GetPos(s);
            } else if (line->FindNearestHandle(at.x, at.y, tol, s, &handle, &node, &d) && handle) {
                pick.m_nKind = PICK_POINT;
                pick.m_pPoint = handle;
                pick.m_pt = handle->GetPos(s);
            } else if (line->HitTestNodes(s, tol, at.x, at.y, &on, &d, &start, &onNode, &end)) {
                pick.m_nKind = PICK_ON_LINE;
                pick.m_pt = on;
            } else {
                continue;
            }
            pick.m_pPiece = m_pPiece;
            pick.m_nSize = s;
            pick.m_pElement = line;
            pick.m_Line1.m_pLine = line;
            return true;
        }
    }
    return false;
}

int CTSmoothDartPleat::RunOfLine(const CGDPLine* line) const {
    for (size_t i = 0; i < m_Runs.size(); ++i)
        if (m_Runs[i].m_pWorkingLine == line) return static_cast<int>(i);
    return -1;
}

void CTSmoothDartPleat::StartDrag(CGDPPoint* point) {
    const CPickInfo& pick = m_PickState.m_Pick;
    m_nSize = pick.m_nSize;
    m_pDragLine = dynamic_cast<CGDPLine*>(pick.m_pElement);
    m_nDragRun = RunOfLine(m_pDragLine);
    m_DragPoints = {point};
    m_pSlideStart = m_pSlideEnd = nullptr;
    if (m_nDragRun < 0) return;
    const size_t r = static_cast<size_t>(m_nDragRun);
    const CFoldRun& run = m_Runs[r];
    // A joint of a closed dart: the two run ends and both fold copies' heads
    // lie on one point and move together along the fold.
    if (point == FirstPoint(run.m_pWorkingLine) && r > 0) {
        const CFoldRun& prev = m_Runs[r - 1];
        for (CGDPPoint* p :
             {LastPoint(prev.m_pWorkingLine), FirstPoint(run.m_pFirstFoldCopy), FirstPoint(prev.m_pSecondFoldCopy)})
            if (p) m_DragPoints.push_back(p);
        m_pSlideStart = FirstPoint(run.m_pFirstFoldCopy);
        m_pSlideEnd = LastPoint(run.m_pFirstFoldCopy);
    } else if (point == LastPoint(run.m_pWorkingLine) && r + 1 < m_Runs.size()) {
        const CFoldRun& next = m_Runs[r + 1];
        for (CGDPPoint* p :
             {FirstPoint(next.m_pWorkingLine), FirstPoint(run.m_pSecondFoldCopy), FirstPoint(next.m_pFirstFoldCopy)})
            if (p) m_DragPoints.push_back(p);
        m_pSlideStart = FirstPoint(run.m_pSecondFoldCopy);
        m_pSlideEnd = LastPoint(run.m_pSecondFoldCopy);
    }
}

void CTSmoothDartPleat::MoveDrag(CPoint at) {
    if (m_DragPoints.empty() || !RunsInCurrentStyle()) return;
    CGDPPoint* first = m_DragPoints.front();
    MovePoint(first, m_nSize, at.x, at.y);
    if (m_pSlideStart && m_pSlideEnd) {
        const int sizes = std::min({first->GetPosCount(), m_pSlideStart->GetPosCount(), m_pSlideEnd->GetPosCount()});
        for (int s = 0; s < sizes; ++s) {
            CPoint foot;
            FootOnLinePts(m_pSlideStart->GetPos(s), m_pSlideEnd->GetPos(s), first->GetPos(s), foot);
            for (CGDPPoint* p : m_DragPoints)
                if (s < p->GetPosCount()) p->SetPos(s, foot.x, foot.y);
        }
    }
    for (const CFoldRun& run : m_Runs)
        for (CGDPLine* line : {run.m_pWorkingLine, run.m_pFirstFoldCopy, run.m_pSecondFoldCopy})
            if (line) line->MarkChanged(-1);
}

void CTSmoothDartPleat::ExtendRange(const CLineRef& segment) {
    if (m_Runs.empty() || segment.m_CtrlPoints.size() < 2) return;
    CFoldRun& first = m_Runs.front();
    CFoldRun& last = m_Runs.back();
    auto inRuns = [&](const CLineRef& s) {
        for (const CFoldRun& run : m_Runs)
            for (const CLineRef& own : run.m_Segments)
                if (own.m_pCurve == s.m_pCurve && own.m_CtrlPoints == s.m_CtrlPoints) return true;
        return false;
    };
    if (inRuns(segment)) return;
    if (segment.m_CtrlPoints.back() == first.m_Segments.front().m_CtrlPoints.front()) {
        // The first run never moves when the darts close: its copies stand
        // where the border is.
        first.m_Segments.insert(first.m_Segments.begin(), segment);
        CGDCtrlPointList nodes;
        for (size_t i = 0; i + 1 < segment.m_CtrlPoints.size(); ++i)
            nodes.AddTail(NodeOnCtrlPoint(segment.m_CtrlPoints[i]));
        nodes.GetHead()->m_nType = NODE_CORNER;
        for (CGDCtrlPoint* node : NodeVector(first.m_pWorkingLine)) nodes.AddTail(node);
        first.m_pWorkingLine->SetNodes(nodes);
        first.m_pWorkingLine->MarkChanged(-1);
    } else if (segment.m_CtrlPoints.front() == last.m_Segments.back().m_CtrlPoints.back()) {
        CloseRuns(m_Runs, 0);
        last.m_Segments.push_back(segment);
        CGDCtrlPointList nodes;
        for (CGDCtrlPoint* node : NodeVector(last.m_pWorkingLine)) nodes.AddTail(node);
        for (size_t i = 1; i < segment.m_CtrlPoints.size(); ++i)
            nodes.AddTail(NodeOnCtrlPoint(segment.m_CtrlPoints[i]));
        nodes.GetTail()->m_nType = NODE_CORNER;
        last.m_pWorkingLine->SetNodes(nodes);
        last.m_pWorkingLine->MarkChanged(-1);
        CloseRuns(m_Runs, 1);
    }
}

int CTSmoothDartPleat::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    switch (m_nStep) {
    case 0:
        if (pick.m_nKind == PICK_PIECE_ELEMENT && CanBeChosen(pick.m_pHost)) {
            if (m_Chosen.empty()) {
                m_pPiece = pick.m_pHost->GetPattern();
                m_nSize = pick.m_nSize;
            }
            auto it = std::find(m_Chosen.begin(), m_Chosen.end(), pick.m_pHost);
            if (it != m_Chosen.end()) m_Chosen.erase(it);
            else m_Chosen.push_back(pick.m_pHost);
            if (m_Chosen.empty()) Reset();
        }
        break;
    case 1:
        if (pick.m_nKind == PICK_POINT && pick.m_pPoint && RunOfLine(dynamic_cast<CGDPLine*>(pick.m_pElement)) >= 0) {
            StartDrag(pick.m_pPoint);
            m_nStep = 2;
        } else if (pick.m_nKind == PICK_ON_LINE && RunOfLine(dynamic_cast<CGDPLine*>(pick.m_pElement)) >= 0) {
            auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
            CGDCtrlPoint* node = nullptr;
            if (InsertPointOnLine(pick.m_nSize, line, pick.m_pt.x, pick.m_pt.y, &node) && node) {
                m_Made.push_back(node->m_pPoint);
                m_nSize = pick.m_nSize;
                m_pDragLine = line;
                m_nDragRun = RunOfLine(line);
                m_DragPoints = {node->m_pPoint};
                m_pSlideStart = m_pSlideEnd = nullptr;
                m_nStep = 2;
            }
        } else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_Line1.m_pCurve == m_pBorder) {
            ExtendRange(pick.m_Line1);
        }
        break;
    default:
        m_pDragLine = nullptr;
        m_nDragRun = -1;
        m_pSlideStart = m_pSlideEnd = nullptr;
        m_DragPoints.clear();
        m_nStep = 1;
        break;
    }
    Redraw();
    return 1;
}

int CTSmoothDartPleat::OnLButtonUp(UINT, CPoint) {
    return 1;
}

int CTSmoothDartPleat::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (m_nStep == 0) {
        if (m_Chosen.empty()) return CTKSTool::OnRButtonDown(flags, pt);
        BeginSmoothing(m_Chosen);
        return 1;
    }
    if (m_Runs.size() < 2) {
        Reset();
        Redraw();
    } else {
        Finish();
    }
    return 1;
}

int CTSmoothDartPleat::OnRButtonUp(UINT, CPoint) {
    return 1;
}

bool CTSmoothDartPleat::DeletePicked() {
    const CPickInfo& pick = m_PickState.m_Pick;
    auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
    if (pick.m_nKind != PICK_POINT || !pick.m_pPoint || RunOfLine(line) < 0) return false;
    std::vector<CGDCtrlPoint*> nodes = NodeVector(line);
    for (CGDCtrlPoint* node : nodes) {
        if (node->m_pStartTangent == pick.m_pPoint || node->m_pEndTangent == pick.m_pPoint) {
            (node->m_pStartTangent == pick.m_pPoint ? node->m_pStartTangent : node->m_pEndTangent) = nullptr;
            line->MarkChanged(-1);
            return true;
        }
    }
    if (nodes.size() <= 2) return false;
    auto it = std::find_if(nodes.begin(), nodes.end(), [&](CGDCtrlPoint* n) { return n->m_pPoint == pick.m_pPoint; });
    if (it == nodes.end()) return false;
    nodes.erase(it);
    nodes.front()->m_nType = nodes.back()->m_nType = NODE_CORNER;
    CGDCtrlPointList list;
    for (CGDCtrlPoint* node : nodes) list.AddTail(node);
    line->SetNodes(list);
    line->MarkChanged(-1);
    return true;
}

bool CTSmoothDartPleat::TogglePicked() {
    const CPickInfo& pick = m_PickState.m_Pick;
    auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
    if (pick.m_nKind != PICK_POINT || !pick.m_pPoint || RunOfLine(line) < 0) return false;
    const std::vector<CGDCtrlPoint*> nodes = NodeVector(line);
    for (size_t i = 1; i + 1 < nodes.size(); ++i) {
        CGDCtrlPoint* node = nodes[i];
        if (node->m_pPoint != pick.m_pPoint) continue;
        if (nodes[i - 1]->m_nType == NODE_ARC || nodes[i + 1]->m_nType == NODE_ARC) return false;
        node->m_nType = node->m_nType == NODE_CORNER ? NODE_CURVE : NODE_CORNER;
        node->m_pStartTangent = node->m_pEndTangent = nullptr;
        line->DemoteNodeType4();
        line->MarkChanged(-1);
        return true;
    }
    return false;
}

int CTSmoothDartPleat::OnDeleteDown() {
    if (m_bDeleteHeld) return 0;
    m_bDeleteHeld = 1;
    m_bDeleteReleased = 0;
    if (m_nStep != 1 || !DeletePicked()) return 0;
    m_PickState.m_Pick.Clear();
    Redraw();
    return 1;
}

int CTSmoothDartPleat::OnDeleteUp() {
    m_bDeleteHeld = 0;
    m_bDeleteReleased = 1;
    return 1;
}

int CTSmoothDartPleat::OnShiftDown() {
    if (m_bShiftHeld) return 0;
    m_bShiftHeld = 1;
    m_bShiftReleased = 0;
    if (m_nStep == 1) {
        if (!TogglePicked()) return 0;
        Redraw();
        return 1;
    }
    if (m_nStep == 0 && m_Chosen.empty() && !GetOwner()) {
        // The close-dart tool shares the command and is found through the
        // catalog; where the catalog lacks it, the prompt says so and this
        // tool stays.
        if (CTKSTool* closeDart = FindSubTool(kCloseDartClass)) HandOverTo(closeDart);
        return 1;
    }
    return 0;
}

int CTSmoothDartPleat::OnShiftUp() {
    m_bShiftHeld = 0;
    m_bShiftReleased = 1;
    return 1;
}

// ---- ways out and the finish.

void CTSmoothDartPleat::Cancel() {
    CTKSTool* owner = GetOwner();
    Reset();
    HandOverTo(owner);
    Redraw();
}

int CTSmoothDartPleat::UndoStep() {
    Cancel();
    return 1;
}

int CTSmoothDartPleat::CanUndoStep() {
    return m_nStep != 0 || !m_Chosen.empty() ? 1 : 0;
}

void CTSmoothDartPleat::WriteBack() {
    // The border's seam-line copy follows the smoothed border rather than
    // being dropped.
    CSeamLineFollower seamLine;
    seamLine.Capture(m_pBorder);
    CloseRuns(m_Runs, 0);
    for (CFoldRun& run : m_Runs) WriteBackRun(run);
    // Each run's control points take the place of the stretch of the border
    // from its first to its last point.
    CCtrlPointList old;
    m_pBorder->CopyCtrlPoints(&old);
    std::vector<CGPCtrlPoint*> ring;
    for (CGPCtrlPoint* p : old) ring.push_back(p);
    CGPCtrlPoint* head = ring.empty() ? nullptr : ring.front();
    for (const CFoldRun& run : m_Runs) {
        if (run.m_Segments.empty()) continue;
        const std::vector<CGPCtrlPoint*>& points = run.m_Segments.front().m_CtrlPoints;
        auto a = std::find(ring.begin(), ring.end(), points.front());
        auto b = std::find(ring.begin(), ring.end(), points.back());
        if (a == ring.end() || b == ring.end() || a == b) continue;
        // Rotate so that the stretch does not wrap, then splice.
        std::rotate(ring.begin(), a, ring.end());
        b = std::find(ring.begin(), ring.end(), points.back());
        ring.erase(ring.begin(), b + 1);
        ring.insert(ring.begin(), points.begin(), points.end());
    }
    // The border keeps its first point where it still has it.
    if (auto h = std::find(ring.begin(), ring.end(), head); h != ring.end()) std::rotate(ring.begin(), h, ring.end());
    CCtrlPointList points;
    for (CGPCtrlPoint* p : ring) points.AddTail(p);
    m_pBorder->SetCtrlPoints(points, seamLine.NotifyFlag(m_pBorder));
    seamLine.Follow();
    m_pPiece->UpdatePrimitive(m_pBorder, 1);
    for (CGPCtrlPoint* p : ring)
        for (CGDPPoint* q : {p->m_pPoint, p->m_pStartTangent, p->m_pEndTangent})
            if (q) m_pPiece->UpdateCtrlPoint(q);
}

void CTSmoothDartPleat::Finish() {
    if (m_Runs.size() < 2 || !RunsInCurrentStyle() || !m_pBorder) {
        Reset();
        Redraw();
        return;
    }
    WriteBack();
    RemoveOrphans();
    m_Runs.clear();
    // The entry pushed when the darts closed is the finish's entry.
    m_bUndoSaved = 0;
    m_pRunStyle = nullptr;
    CTKSTool* owner = GetOwner();
    CTKSTool::Finish();
    Reset();
    g_PatternSelection.SyncListBox();
    HandOverTo(owner);
    Redraw();
}

// ---- drawing.

void CTSmoothDartPleat::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    if (m_nStep == 0) {
        CTKSTool::Draw(dc);
        const int size = m_nSize >= 0 ? m_nSize : style->GetBaseSizeIndex();
        for (CGPPrimitive* item : m_Chosen) HighlightPrimitive(dc, item, size, false, g_MarkColor1);
        return;
    }
    if (!m_pPiece || !RunsInCurrentStyle()) return;
    const CPlacement placement = m_pPiece->GetPlacement();
    const CViewTransform view = m_pPiece->GetPlacedView(style->GetViewScale());
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        if (!style->GetSize(s)->IsShown()) continue;
        for (const CFoldRun& run : m_Runs) run.Draw(s, dc, placement, g_MarkColor1, view);
    }
    if (m_nStep == 2) {
        if (!m_DragPoints.empty() && m_nSize >= 0 && m_nSize < m_DragPoints.front()->GetPosCount()) {
            const CPoint p = m_DragPoints.front()->GetPos(m_nSize);
            DrawPointMark(m_pPiece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        }
        return;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_POINT) {
        DrawPointMark(m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    } else if (IsOnLinePick(pick.m_nKind)) {
        DrawXMark(m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_Line1.m_pCurve) {
        DrawPointList(m_pPiece, dc, pick.m_Line1.m_Polyline, 0, ToolLineWidth(), g_MarkColor1);
    }
}

void CTSmoothDartPleat::TakeOverFrom(CTKSTool* variant, const std::function<void(CTSmoothDartPleat*)>& engage,
                                     CTKSTool* dispatcher, CGPattern* piece, int size, std::vector<CGPPrimitive*> items) {
    if (!g_ToolHost) return;
    // The view's switch resets the tool it leaves (the dispatcher, and so its
    // variant) before the links are made.
    g_ToolHost->HandOverTo(this, kCursorSmooth);
    if (dispatcher && engage) {
        engage(this);
        SetOwner(dispatcher);
    } else {
        SetOwner(variant);
    }
    SetPiece(piece, size);
    BeginSmoothing(std::move(items));
}
