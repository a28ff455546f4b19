// The merge-adjust tool's shared steps: the hand-over at the first pick, the
// pick of a point on the laid-out curve (step 2), its drag (step 3), the keys
// and the drawing of the groups.
#include "tools/matching/AssemblingModify.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "model/edit/NodeEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPPrimitive.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"

#include <cmath>

CTAssemblingModify::CTAssemblingModify() { CTAssemblingModify::Reset(); }

void CTAssemblingModify::Reset() {
    if (CTKSTool* variant = GetHelper()) {
        variant->SetOwner(nullptr);
        SetHelper(nullptr);
        variant->Reset();
    }
    m_nWorkSize = -1;
    m_ptRef = CPoint(0, 0);
    m_pHotGroup = nullptr;
    m_nMatchEnd = 1;
    m_bDeleteHeld = 0;
    m_bDeleteReleased = 1;
    m_bShiftHeld = 0;
    m_bShiftReleased = 1;
    m_nFlipMode = m_nFixedLength = m_nShapeMode = 0;
    m_ptDragStart = CPoint(0, 0);
    m_nDragMode = 0;
    m_dKeptLength = 0;
    DeleteGroupLines();
    CTKSTool::Reset();
}

void CTAssemblingModify::DeleteGroupLines() {
    CGStyle* style = GetStyle();
    for (CAssemblingGroup& g : m_Groups)
        for (CGDPLine* line : {g.m_pLine, g.m_pInSeam, g.m_pOutSeam})
            if (line && style && !line->GetOwnerPattern() && style->FindCtrlPoint(line)) style->DeleteCtrlPoint(line);
    m_Groups.clear();
    m_pHotGroup = nullptr;
}

CTAssemblingModify* CTAssemblingModify::TakeOver(const char* className, bool boxed) {
    auto* variant = dynamic_cast<CTAssemblingModify*>(FindSubTool(className));
    if (!variant || variant == this) return nullptr;
    variant->Deactivate();
    variant->Activate();
    variant->SetOwner(this);
    SetHelper(variant);
    if (boxed) {
        variant->m_bBoxPick = 1;
        variant->m_ptBoxStart = m_ptBoxStart;
        variant->m_ptBoxEnd = m_ptBoxEnd;
        variant->m_BoxElements = m_BoxElements;
    }
    return variant;
}

double CTAssemblingModify::PickTolerance() const {
    const CGStyle* style = GetStyle();
    return g_PickRadius * (style ? style->GetViewScale() : 1.0);
}

// ---- the hand-over.

int CTAssemblingModify::OnMouseMove(UINT flags, CPoint pt) {
    if (CTAssemblingModify* variant = Variant()) return variant->OnMouseMove(flags, pt);
    SetCursorId(kCursorAssemblingModify);
    m_ptLastMouse = pt;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    state.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT;
    state.m_nElementKinds = 2;
    state.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER;
    state.m_nSizeFilter = StyleBaseSize();
    state.m_pPieceFilter = nullptr;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    if (m_BoxElements.size() > 1) m_BoxElements.resize(1);
    SetPrompt(kPromptAssemblingLines);
    RedrawToolGraphics();
    return found;
}

int CTAssemblingModify::OnLButtonDown(UINT flags, CPoint pt) {
    if (CTAssemblingModify* variant = Variant()) return variant->OnLButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    int result = 0;
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_ELEMENT && dynamic_cast<CGDPLine*>(pick.m_pElement)) {
        if (CTAssemblingModify* variant = TakeOver(kAssemblingDraftClass, false))
            result = variant->OnLButtonDown(flags, pt);
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT) {
        if (CTAssemblingModify* variant = TakeOver(kAssemblingPieceClass, false))
            result = variant->OnLButtonDown(flags, pt);
    } else if (!m_bBoxPick) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
        result = 1;
    }
    RedrawToolGraphics();
    return result;
}

int CTAssemblingModify::OnLButtonUp(UINT flags, CPoint pt) {
    if (CTAssemblingModify* variant = Variant()) return variant->OnLButtonUp(flags, pt);
    OnMouseMove(flags, pt);
    if (m_bBoxPick) {
        const char* className = nullptr;
        if (!m_BoxElements.empty()) className = kAssemblingDraftClass;
        else if (!m_BoxPrimitives.empty() || !m_BoxSegments.empty()) className = kAssemblingPieceClass;
        if (className)
            if (CTAssemblingModify* variant = TakeOver(className, true)) {
                ClearBoxPick();
                variant->OnLButtonUp(flags, pt);
            }
    }
    ClearBoxPick();
    RedrawToolGraphics();
    return 1;
}

int CTAssemblingModify::OnRButtonDown(UINT flags, CPoint pt) {
    if (CTAssemblingModify* variant = Variant()) return variant->OnRButtonDown(flags, pt);
    if (m_nStep >= 2) {
        Finish();
        return 1;
    }
    return CTKSTool::OnRButtonDown(flags, pt);
}

int CTAssemblingModify::OnRButtonUp(UINT flags, CPoint pt) {
    if (CTAssemblingModify* variant = Variant()) return variant->OnRButtonUp(flags, pt);
    return 1;
}

// ---- keys.

int CTAssemblingModify::OnShiftDown() {
    if (CTAssemblingModify* variant = Variant()) return variant->OnShiftDown();
    m_bShiftReleased = 0;
    if (m_bShiftHeld) return 0;
    m_bShiftHeld = 1;
    const CPickInfo& pick = m_PickState.m_Pick;
    auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
    if (m_nStep != 2 || pick.m_nKind != PICK_POINT || !pick.m_pPoint || !line) return 0;
    CGDCtrlPoint* node = line->FindNodeOfPoint(pick.m_pPoint);
    if (!node || node->m_pPoint != pick.m_pPoint) return 0;
    const int changed = ToggleNodeCorner(node, line, 0);
    if (changed) {
        line->MarkChanged(-1);
        Redraw();
    }
    return changed;
}

int CTAssemblingModify::OnShiftUp() {
    if (CTAssemblingModify* variant = Variant()) return variant->OnShiftUp();
    m_bShiftHeld = 0;
    if (m_bShiftReleased) return 0;
    m_bShiftReleased = 1;
    return 1;
}

int CTAssemblingModify::OnDeleteDown() {
    if (CTAssemblingModify* variant = Variant()) return variant->OnDeleteDown();
    m_bDeleteReleased = 0;
    if (m_bDeleteHeld) return 0;
    m_bDeleteHeld = 1;
    const CPickInfo& pick = m_PickState.m_Pick;
    auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
    if (m_nStep != 2 || pick.m_nKind != PICK_POINT || !pick.m_pPoint || !line) return 0;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.IsEmpty() || nodes.GetHead()->m_pPoint == pick.m_pPoint || nodes.GetTail()->m_pPoint == pick.m_pPoint)
        return 0;
    const int changed = DeleteLinePoint(pick.m_pPoint, line);
    if (changed) {
        m_PickState.m_Pick.Clear();
        m_pHotGroup = nullptr;
    }
    Redraw();
    return changed;
}

int CTAssemblingModify::OnDeleteUp() {
    if (CTAssemblingModify* variant = Variant()) return variant->OnDeleteUp();
    m_bDeleteHeld = 0;
    if (m_bDeleteReleased) return 0;
    m_bDeleteReleased = 1;
    return 1;
}

// ---- steps 2 and 3.

int CTAssemblingModify::PickGroupPoint(UINT, CPoint pt) {
    if (m_Groups.size() < 2) return 0;
    CGStyle* style = GetStyle();
    if (!style) return 0;
    const CPoint m = style->ScreenToModel(pt);
    const double tol = PickTolerance();
    CPickInfo& pick = m_PickState.m_Pick;
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        if (m_nWorkSize != -1 && s != m_nWorkSize) continue;
        if (!style->GetSize(s) || !style->GetSize(s)->IsShown()) continue;
        for (std::size_t k = 0; k < m_Groups.size(); ++k) {
            CAssemblingGroup& g = m_Groups[k];
            CGDPLine* line = g.m_pLine;
            if (!line) continue;
            CGDCtrlPoint* node = nullptr;
            double distance = 0;
            if (line->FindNearestNode(m.x, m.y, tol, s, &node, &distance) && node) {
                const bool first = node == line->GetNodeAt(line->GetFirstNodePosition());
                CGDCtrlPointList nodes;
                line->GetNodes(&nodes);
                const bool last = node == nodes.GetTail();
                // With fixed length the junction ends stay where the seams hold them.
                if (m_nFixedLength && ((first && k != 0) || (last && k + 1 != m_Groups.size()))) return 0;
                pick.m_nKind = PICK_POINT;
                pick.m_pPoint = node->m_pPoint;
                pick.m_pt = node->m_pPoint->GetPos(s);
            } else if (m_nFixedLength) {
                continue;
            } else {
                CGDPPoint* handle = nullptr;
                if (line->FindNearestHandle(m.x, m.y, tol, s, &handle, &node, &distance) && handle) {
                    pick.m_nKind = PICK_POINT;
                    pick.m_pPoint = handle;
                    pick.m_pt = handle->GetPos(s);
                } else {
                    CPoint hit;
                    CGDCtrlPoint *start = nullptr, *on = nullptr, *end = nullptr;
                    if (!line->HitTestNodes(s, tol, m.x, m.y, &hit, &distance, &start, &on, &end)) continue;
                    pick.m_nKind = PICK_ON_LINE;
                    pick.m_pPoint = nullptr;
                    pick.m_pt = hit;
                }
            }
            pick.m_pPiece = nullptr;
            pick.m_nSize = s;
            pick.m_pElement = line;
            m_pHotGroup = &g;
            return 1;
        }
    }
    return 0;
}

int CTAssemblingModify::PickExtra(UINT, CPoint) {
    m_PickState.m_Pick.Clear();
    return 0;
}

CPoint CTAssemblingModify::ConstrainDirection(CPoint start, CPoint point) {
    const double dx = point.x - start.x, dy = point.y - start.y;
    const double r = std::hypot(dx, dy);
    if (r == 0) return point;
    // The nearest of the eight directions 45 degrees apart.
    const double step = std::atan(1.0);
    const double a = std::round(std::atan2(dy, dx) / step) * step;
    const double along = dx * std::cos(a) + dy * std::sin(a);
    return CPoint(start.x + static_cast<int>(std::lround(along * std::cos(a))),
                  start.y + static_cast<int>(std::lround(along * std::sin(a))));
}

int CTAssemblingModify::GetDragMode(int size, const CGDPPrimitive* point, const CAssemblingGroup* group,
                                    int matchEnd, CAssemblingGroups& groups) const {
    if (!group || !group->m_pLine) return 0;
    CGDCtrlPointList nodes;
    group->m_pLine->GetNodes(&nodes);
    if (nodes.IsEmpty()) return 0;
    const bool first = nodes.GetHead()->m_pPoint == point, last = nodes.GetTail()->m_pPoint == point;
    if (!first && !last) return 0;
    if ((first && group == &groups.front()) || (last && group == &groups.back())) return 0;
    if (matchEnd == 1) return 2;
    const CAssemblingGroup* other = first ? PrevGroup(group, groups) : NextGroup(group, groups);
    if (!other || !other->m_pLine) return 1;
    CGDCtrlPointList otherNodes;
    other->m_pLine->GetNodes(&otherNodes);
    const CGDPPoint* facing = first ? otherNodes.GetTail()->m_pPoint : otherNodes.GetHead()->m_pPoint;
    const auto* here = dynamic_cast<const CGDPPoint*>(point);
    if (!here || !facing) return 1;
    const CPoint a = here->GetPos(size), b = facing->GetPos(size);
    return std::hypot(double(a.x - b.x), double(a.y - b.y)) <= PickTolerance() ? 2 : 1;
}

int CTAssemblingModify::AdjustMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_nFixedLength ? kCursorAssemblingFixedLength : kCursorAssemblingModify);
    m_ptLastMouse = pt;
    ClearCursorTexts();
    const int ctrl = (flags & MK_CONTROL) ? 1 : 0;
    m_bDeleteHeld = ctrl;
    m_bDeleteReleased = !ctrl;
    const int shift = (flags & MK_SHIFT) ? 1 : 0;
    m_bShiftHeld = shift;
    m_bShiftReleased = !shift;
    CGStyle* style = GetStyle();
    int found = 0;
    if (m_nStep == 2) {
        m_pHotGroup = nullptr;
        m_PickState.m_Pick.Clear();
        if (!ctrl) {
            found = PickGroupPoint(flags, pt);
            if (!found) found = PickExtra(flags, pt);
        }
    } else if (m_nStep == 3 && style) {
        CPickInfo& pick = m_PickState.m_Pick;
        CPoint m = style->ScreenToModel(pt);
        auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
        if (m_nDragMode == 0 && pick.m_pPoint && line) {
            if (shift) {
                m = ConstrainDirection(m_ptDragStart, m);
                CCursorText text;
                text.SetLengthText(LoadResString(kTextAssemblingOffset), PointDistance(m_ptDragStart, m),
                                   style->GetUnitsPerMM());
                AddCursorText(m.x, m.y, text);
            }
            if (m_nWorkSize == -1 && pick.m_nSize == style->GetBaseSizeIndex() && !g_MatchOneSize)
                MovePoint(pick.m_pPoint, pick.m_nSize, m.x, m.y);
            else
                pick.m_pPoint->SetPos(pick.m_nSize, m.x, m.y);
            line->MarkChanged(-1);
            pick.m_pt = m;
            found = 1;
        }
        // Sliding a junction end along its seam is not offered yet: such a
        // point stays where the seams hold it.
    }
    SetPrompt(m_nStep >= 2 ? kPromptAssemblingAdjust : kIdlePromptId);
    RedrawToolGraphics();
    return found;
}

int CTAssemblingModify::AdjustButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 3) {
        BackToPicking();
        AdjustMouseMove(flags, pt);
        return 1;
    }
    CPickInfo& pick = m_PickState.m_Pick;
    auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
    if (pick.m_nKind == PICK_POINT && pick.m_pPoint && line) {
        m_nDragMode = m_nShapeMode == 1 ? 0 : GetDragMode(pick.m_nSize, pick.m_pPoint, m_pHotGroup, m_nMatchEnd, m_Groups);
        if (m_nFixedLength) {
            CPointList polyline;
            line->BuildSizePolyline(pick.m_nSize, &polyline);
            PolylineLengthEx(polyline, m_dKeptLength);
        }
        m_ptDragStart = pick.m_pt;
        m_nStep = 3;
        return 1;
    }
    if (pick.m_nKind == PICK_ELEMENT && line && !m_nFlipMode) return ToggleAttachedLine(m_nWorkSize, line, m_Groups);
    if (IsOnLinePick(pick.m_nKind) && line) {
        CGDCtrlPoint* node = nullptr;
        if (!InsertPointOnLine(pick.m_nSize, line, pick.m_pt.x, pick.m_pt.y, &node) || !node) return 0;
        const int size = pick.m_nSize;
        pick.Clear();
        pick.m_nKind = PICK_POINT;
        pick.m_pPoint = node->m_pPoint;
        pick.m_pt = node->m_pPoint->GetPos(size);
        pick.m_nSize = size;
        pick.m_pElement = line;
        m_ptDragStart = pick.m_pt;
        m_nDragMode = 0;
        m_nStep = 3;
        return 1;
    }
    return 0;
}

void CTAssemblingModify::BackToPicking() {
    m_nStep = 2;
    m_pHotGroup = nullptr;
    m_PickState.m_Pick.Clear();
}

void CTAssemblingModify::Cancel() {
    if (CTAssemblingModify* variant = Variant()) {
        variant->Cancel();
        return;
    }
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

void CTAssemblingModify::Finish() {
    if (CTAssemblingModify* variant = Variant()) {
        variant->Finish();
        return;
    }
    Reset();
    CTKSTool::Finish();
    RedrawToolGraphics();
}

int CTAssemblingModify::UndoStep() {
    if (CTAssemblingModify* variant = Variant()) return variant->UndoStep();
    Reset();
    return 1;
}

int CTAssemblingModify::CanUndoStep() {
    if (CTAssemblingModify* variant = Variant()) return variant->CanUndoStep();
    return m_nStep > 0 || m_bBoxPick;
}

namespace {

// The polyline carried from the group's current position back home in the
// size; empty when the group is not laid out there.
CPointList HomePolyline(const CAssemblingGroup& g, int size, const CPointList& now) {
    const CPointList& align = g.m_AlignPoints[static_cast<std::size_t>(size)];
    if (align.GetCount() != 4) return {};
    POSITION pos = align.GetHeadPosition();
    const CPoint p0 = align.GetNext(pos), p1 = align.GetNext(pos), p2 = align.GetNext(pos), p3 = align.GetNext(pos);
    CPointList home = now;
    double cosA = 1.0, sinA = 0.0;
    if (AngleCosSin(p2, p3, p0, p1, cosA, sinA)) CAssemblingGroup::RotateRefPoints(home, p2.x, p2.y, cosA, sinA);
    CAssemblingGroup::TranslateRefPoints(home, p0.x - p2.x, p0.y - p2.y);
    if (g.m_bFlipped && static_cast<int>(g.m_FlipAxes.size()) > size) {
        const CPointList& axis = g.m_FlipAxes[static_cast<std::size_t>(size)];
        if (axis.GetCount() == 2 && axis.GetHead() != axis.GetTail()) {
            CPointList mirrored;
            MirrorPointList2P(home, axis.GetHead(), axis.GetTail(), mirrored);
            home = mirrored;
        }
    }
    return home;
}

}  // namespace

void CTAssemblingModify::DrawGroups(CDC* dc, int size) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = 1.0f + g_LineThickness;
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        if (size != -1 && s != size) continue;
        for (std::size_t k = 0; k < m_Groups.size(); ++k) {
            CAssemblingGroup& g = m_Groups[k];
            const COLORREF colour = k % 2 ? g_MarkColor3 : g_MarkColor2;
            CPointList polyline;
            if (g.m_pLine && g.m_pLine->BuildSizePolyline(s, &polyline)) {
                DrawPointList(nullptr, dc, polyline, 0, width, colour);
                // Where the group lies in the model, dotted.
                if (k > 0 && m_nShapeMode == 0 && static_cast<int>(g.m_AlignPoints.size()) == style->GetSizeCount())
                    if (const CPointList home = HomePolyline(g, s, polyline); !home.IsEmpty())
                        DrawPointList(nullptr, dc, home, 2, width, colour);
            }
            if (static_cast<int>(g.m_AttachedPolylines.size()) == style->GetSizeCount())
                for (const CLineRef& ref : g.m_AttachedPolylines[static_cast<std::size_t>(s)])
                    DrawPointList(nullptr, dc, ref.m_Polyline, 0, width, g_MarkColor4);
            for (const std::vector<CPointList>* seams : {&g.m_InSeamPolylines, &g.m_OutSeamPolylines})
                if (static_cast<int>(seams->size()) == style->GetSizeCount())
                    DrawPointList(nullptr, dc, (*seams)[static_cast<std::size_t>(s)], 2, width, colour);
        }
    }
}

void CTAssemblingModify::Draw(CDC* dc) {
    if (CTAssemblingModify* variant = Variant()) {
        variant->Draw(dc);
        return;
    }
    CTKSTool::Draw(dc);
}

void RegisterMatchingTools() {
    CToolCatalog& catalog = GetToolCatalog();
    catalog.SetFactory(ID_TOOL_ASSEMBLING_MODIFY, MakeTool<CTAssemblingModify>);
    catalog.RegisterClassTool(kAssemblingDraftClass, MakeTool<CTAssemblingModify_D>);
}
