// The adjust tool's box selections and its moves by typed offsets. A left box
// toggles the single points inside it, a right box whole elements and border
// parts; Enter opens the offset dialog for the point under the cursor, a
// hole's anchor, or every point of the box selection, and the points follow
// the typed values live. The dialog's Cancel takes the move back with the
// entry pushed before it.
#include "tools/adjust/Modify.h"


#include "geometry/Distances.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tools/LengthComparisonRefresh.h"
#include "tools/SeamLineFollow.h"
#include "tools/adjust/AdjustGuides.h"

#include <algorithm>
#include <vector>

namespace {

// The piece elements a box takes: they stand for the points that move.
constexpr int kBoxPieceKinds = PK_DRILL_HOLE | PK_TEXT | PK_POINT_MARK | PK_ASSISTANT_CURVE | PK_BUTTONHOLE;

template <class T>
bool Contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T>
void AddOnce(std::vector<T>* list, T item) {
    if (item && !Contains(*list, item)) list->push_back(item);
}

// The same part of the same curve, whatever size its polyline was taken in.
bool SamePart(const CLineRef& a, const CLineRef& b) {
    return a.m_pCurve == b.m_pCurve && a.m_pLine == b.m_pLine && a.m_CtrlPoints == b.m_CtrlPoints;
}

std::vector<CLineRef>::iterator FindPart(std::vector<CLineRef>& parts, const CLineRef& part) {
    return std::find_if(parts.begin(), parts.end(), [&](const CLineRef& other) { return SamePart(other, part); });
}

// A point's position in a size in view pixels, through its piece or the drafting area.
CPoint PointPixels(const CGStyle& style, const CGDPPoint& point, int size) {
    const CPoint p = point.GetPos(size);
    if (const CGPattern* piece = point.GetOwnerPattern()) return piece->PatternToScreen(p.x, p.y);
    return style.ModelToScreen(p);
}

// A node's point, then its second and its first tangent point.
template <class Node>
void AddNodePoints(const Node& node, std::vector<CGDPPoint*>* list) {
    AddOnce(list, node.m_pPoint);
    AddOnce(list, node.m_pEndTangent);
    AddOnce(list, node.m_pStartTangent);
}

}  // namespace

// ---- collecting.

int CTModify::OnBoxMouseMove(UINT flags, CPoint pt) {
    m_PickState.Reset();
    m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    m_PickState.m_nElementKinds = DP_POINT | DP_LINE;
    m_PickState.m_nPieceKinds = kBoxPieceKinds;
    if (!m_bBoxPick) {
        // A selection is held: the cursor takes what a box takes, never a
        // single design point, so Enter moves the whole selection wherever
        // the cursor rests.
        m_PickState.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT;
        CTKSTool::OnMouseMove(flags, pt);
        RedrawToolGraphics();
        return 1;
    }
    m_ptBoxEnd = pt;
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    m_BoxSegments.clear();
    m_BoxSegmentSizes.clear();
    BoxPickDraftElements();
    // The base size is searched first: what the box meets there is taken as
    // it lies there, and the base size comes first among the sizes found.
    m_PickState.m_nSizeFilter = StyleBaseSize();
    // Assistant curves come as parts too: the box shows and toggles them
    // as it does border parts.
    BoxPickPieceElements();
    BoxPickPieceSegments(true);
    m_PickState.m_nSizeFilter = -1;
    BoxPickPieceElements();
    BoxPickPieceSegments(true);
    m_BoxCurveParts.clear();
    for (const CLineRef& part : m_BoxSegments)
        if (FindPart(m_BoxCurveParts, part) == m_BoxCurveParts.end()) m_BoxCurveParts.push_back(part);
    RedrawToolGraphics();
    return 1;
}

CGDPPrimitive* CTModify::BoxElementOf(CGPPrimitive* primitive) {
    switch (primitive ? primitive->GetKind() : 0) {
    case PK_DRILL_HOLE:
    case PK_BUTTONHOLE:
        if (auto* hole = dynamic_cast<CGHoleRow*>(primitive)) return hole->GetAnchor();
        return nullptr;
    case PK_TEXT:
        if (auto* text = dynamic_cast<CGPatternText*>(primitive)) return text->GetAnchor();
        return nullptr;
    case PK_POINT_MARK:
        if (auto* mark = dynamic_cast<CGPointMark*>(primitive)) return mark->GetPoint();
        return nullptr;
    case PK_ASSISTANT_CURVE:
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive)) return curve->GetLine();
        return nullptr;
    default: return nullptr;
    }
}

std::vector<CGDPPrimitive*> CTModify::ElementsInBox() const {
    std::vector<CGDPPrimitive*> elements;
    for (CGDPPrimitive* e : m_BoxElements) AddOnce(&elements, e);
    for (CGPPrimitive* primitive : m_BoxPrimitives) AddOnce(&elements, BoxElementOf(primitive));
    return elements;
}

void CTModify::AddLineNodesInBox(int size, CGDPLine* line, std::vector<CGDPPoint*>* list) const {
    const CGStyle* style = GetStyle();
    if (!style || !line) return;
    const CRect box = RectFromPoints(m_ptBoxStart.x, m_ptBoxStart.y, m_ptBoxEnd.x, m_ptBoxEnd.y);
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        if (!node->m_pPoint || size < 0 || size >= node->m_pPoint->GetPosCount()) continue;
        if (box.PtInRect(PointPixels(*style, *node->m_pPoint, size))) AddNodePoints(*node, list);
    }
}

void CTModify::AddCurvePointsInBox(int size, const CLineRef& part, std::vector<CGDPPoint*>* list) const {
    const CGStyle* style = GetStyle();
    if (!style) return;
    if (part.m_pLine) {
        AddLineNodesInBox(size, part.m_pLine, list);
        return;
    }
    const CRect box = RectFromPoints(m_ptBoxStart.x, m_ptBoxStart.y, m_ptBoxEnd.x, m_ptBoxEnd.y);
    for (const CGPCtrlPoint* cp : part.m_CtrlPoints) {
        if (!cp->m_pPoint || size < 0 || size >= cp->m_pPoint->GetPosCount()) continue;
        if (box.PtInRect(PointPixels(*style, *cp->m_pPoint, size))) AddNodePoints(*cp, list);
    }
}

void CTModify::AddAllLineNodes(CGDPLine* line) {
    if (!line) return;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) AddNodePoints(*line->GetNextNode(pos), &m_MovePoints);
}

void CTModify::AddAllCurvePoints(const CLineRef& part) {
    if (part.m_pLine) AddAllLineNodes(part.m_pLine);
    for (const CGPCtrlPoint* cp : part.m_CtrlPoints) AddNodePoints(*cp, &m_MovePoints);
}

int CTModify::ElementUsesAny(const CGDPPrimitive* element, const std::vector<CGDPPoint*>& points) {
    if (points.empty() || !element) return 0;
    if (auto* point = dynamic_cast<const CGDPPoint*>(element))
        return Contains(points, const_cast<CGDPPoint*>(point)) ? 1 : 0;
    if (auto* line = dynamic_cast<const CGDPLine*>(element)) {
        for (POSITION pos = line->GetFirstNodePosition(); pos;)
            if (Contains(points, line->GetNextNode(pos)->m_pPoint)) return 1;
    }
    return 0;
}

int CTModify::CurveUsesAny(const CLineRef& part, const std::vector<CGDPPoint*>& points) {
    if (part.m_pLine) return ElementUsesAny(part.m_pLine, points);
    for (const CGPCtrlPoint* cp : part.m_CtrlPoints)
        if (Contains(points, cp->m_pPoint)) return 1;
    return 0;
}

int CTModify::ChooseBoxSize(int base, const std::vector<int>& elementSizes, const std::vector<int>& curveSizes) {
    const bool inElements = Contains(elementSizes, base), inCurves = Contains(curveSizes, base);
    if (elementSizes.empty() && curveSizes.empty()) return base;
    if (elementSizes.empty()) return inCurves ? base : curveSizes.front();
    if (curveSizes.empty()) return inElements ? base : elementSizes.front();
    return inElements || inCurves ? base : curveSizes.front();
}

void CTModify::SetBoxSize() {
    const int base = StyleBaseSize();
    // Drafting elements exist in the base size alone.
    if (!m_BoxElements.empty()) m_nSize = base;
    else if (m_MovePoints.empty()) m_nSize = ChooseBoxSize(base, m_BoxPrimitiveSizes, m_BoxSegmentSizes);
}

// ---- completing a box.

void CTModify::CompleteLeftBox() {
    SetBoxSize();
    std::vector<CGDPPoint*> inBox;
    for (CGDPPrimitive* e : ElementsInBox()) {
        AddOnce(&m_SelElements, e);
        if (auto* point = dynamic_cast<CGDPPoint*>(e)) AddOnce(&inBox, point);
        else if (auto* line = dynamic_cast<CGDPLine*>(e)) AddLineNodesInBox(m_nSize, line, &inBox);
    }
    for (const CLineRef& part : m_BoxCurveParts) {
        if (FindPart(m_SelCurveParts, part) == m_SelCurveParts.end()) m_SelCurveParts.push_back(part);
        AddCurvePointsInBox(m_nSize, part, &inBox);
    }
    // A second box over the same points takes them out again.
    for (CGDPPoint* p : inBox) {
        const auto at = std::find(m_MovePoints.begin(), m_MovePoints.end(), p);
        if (at != m_MovePoints.end()) m_MovePoints.erase(at);
        else m_MovePoints.push_back(p);
    }
    std::erase_if(m_SelElements, [&](const CGDPPrimitive* e) { return !ElementUsesAny(e, m_MovePoints); });
    std::erase_if(m_SelCurveParts, [&](const CLineRef& part) { return !CurveUsesAny(part, m_MovePoints); });
    m_BoxCurveParts.clear();
    ClearBoxPick();
    if (m_SelElements.empty() && m_SelCurveParts.empty()) m_bLeftBox = 0;
}

int CTModify::CompleteRightBox() {
    SetBoxSize();
    const std::vector<CGDPPrimitive*> inBox = ElementsInBox();
    for (const CLineRef& part : m_BoxCurveParts) {
        const auto at = FindPart(m_SelCurveParts, part);
        if (at != m_SelCurveParts.end()) m_SelCurveParts.erase(at);
        else m_SelCurveParts.push_back(part);
    }
    for (CGDPPrimitive* e : inBox) {
        const auto at = std::find(m_SelElements.begin(), m_SelElements.end(), e);
        if (at != m_SelElements.end()) m_SelElements.erase(at);
        else m_SelElements.push_back(e);
    }
    m_MovePoints.clear();
    for (CGDPPrimitive* e : m_SelElements)
        if (auto* point = dynamic_cast<CGDPPoint*>(e)) AddOnce(&m_MovePoints, point);
    for (CGDPPrimitive* e : m_SelElements)
        if (auto* line = dynamic_cast<CGDPLine*>(e)) AddAllLineNodes(line);
    for (const CLineRef& part : m_SelCurveParts) AddAllCurvePoints(part);
    m_BoxCurveParts.clear();
    ClearBoxPick();
    if (m_SelElements.empty() && m_SelCurveParts.empty()) {
        m_bRightBox = 0;
        return 0;
    }
    return 1;
}

void CTModify::ClearBoxSelection() {
    m_BoxCurveParts.clear();
    m_SelCurveParts.clear();
    m_SelElements.clear();
    m_MovePoints.clear();
    m_MoveOrigins.clear();
    m_PreviewPolylines.clear();
    m_PreviewPieces.clear();
    m_OffsetPick.Clear();
}

// ---- moving by a typed offset.

void CTModify::ApplyOffset(int dx, int dy, int size) {
    const std::size_t n = std::min(m_MovePoints.size(), m_MoveOrigins.size());
    for (std::size_t i = 0; i < n; ++i) {
        CGDPPoint* p = m_MovePoints[i];
        if (size < 0 || size >= p->GetPosCount()) continue;
        CPoint d(dx, dy);
        if (const CGPattern* piece = p->GetOwnerPattern()) d = piece->UnrotatePoint(dx, dy);
        // From the stored origin: repeated previews are absolute, not cumulative.
        MovePoint(p, size, m_MoveOrigins[i].x + d.x, m_MoveOrigins[i].y + d.y);
    }
    // The comparison window shows the lengths as they are with the typed offset.
    RefreshLengthComparison(GetStyle());
}

void CTModify::PrepareBoxMove() {
    m_PreviewPolylines.clear();
    m_PreviewPieces.clear();
    for (const CLineRef& part : m_SelCurveParts) {
        m_PreviewPolylines.push_back(part.m_Polyline);
        m_PreviewPieces.push_back(part.m_pCurve ? part.m_pCurve->GetPattern() : nullptr);
    }
    for (CGDPPrimitive* e : m_SelElements) {
        CPointList polyline;
        if (auto* point = dynamic_cast<CGDPPoint*>(e)) {
            if (m_nSize < point->GetPosCount()) polyline.AddTail(point->GetPos(m_nSize));
        } else if (auto* line = dynamic_cast<CGDPLine*>(e)) {
            line->BuildSizePolyline(m_nSize, &polyline);
        }
        m_PreviewPolylines.push_back(polyline);
        m_PreviewPieces.push_back(e->GetOwnerPattern());
    }
    if (m_MovePoints.empty() || m_bOffsetDialog) return;
    m_MoveOrigins.clear();
    for (const CGDPPoint* p : m_MovePoints)
        m_MoveOrigins.push_back(m_nSize < p->GetPosCount() ? p->GetPos(m_nSize) : CPoint(0, 0));
}

void CTModify::MoveToPoint(int dx, int dy) {
    if (!m_bOffsetDialog) {
        CTKSTool::MoveToPoint(dx, dy);
        return;
    }
    ApplyOffset(dx, dy, m_nSize);
    // The mark follows the typed offset, in the axes of the point's piece.
    CPoint d(dx, dy);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_pPoint && pick.m_pPiece && !(m_bLeftBox && m_bRightBox)) d = pick.m_pPiece->UnrotatePoint(dx, dy);
    m_DragPos = m_ptMoveRef + CSize(d.x, d.y);
    Redraw();
}

int CTModify::MoveByTypedOffset() {
    CGStyle* style = GetStyle();
    if (!style) return 1;
    const bool box = HasBoxSelection();
    if (box && m_MovePoints.empty()) {
        Reset();
        RedrawToolGraphics();
        return 1;
    }
    const CPickInfo pick = m_PickState.m_Pick;
    if (!box) m_nSize = pick.m_nSize;
    m_PreviewPolylines.clear();
    m_PreviewPieces.clear();
    // A hole stands for its anchor point; a point under the cursor for
    // itself, unless both kinds of box are held.
    CGDPPoint* single = nullptr;
    if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost &&
        (pick.m_pHost->GetKind() == PK_DRILL_HOLE || pick.m_pHost->GetKind() == PK_BUTTONHOLE))
        single = dynamic_cast<CGDPPoint*>(pick.m_pElement);
    if (!single && !(m_bLeftBox && m_bRightBox) && pick.m_nKind == PICK_POINT) {
        single = pick.m_pPoint;
        if (CGDPLine* line = pick.m_Line1.m_pLine) {
            m_PreviewPolylines.emplace_back();
            line->BuildSizePolyline(pick.m_nSize, &m_PreviewPolylines.back());
            m_PreviewPieces.push_back(pick.m_pPiece);
        }
    }
    if (single && (m_nSize < 0 || m_nSize >= single->GetPosCount())) single = nullptr;
    if (!single) {
        if (!box || (m_SelCurveParts.empty() && m_SelElements.empty())) return 1;
        PrepareBoxMove();
    }
    if (!m_bUndoSaved) SaveUndo();
    m_bUndoSaved = 1;
    m_bOffsetDialog = 1;
    if (single) {
        m_MovePoints = {single};
        m_MoveOrigins = {single->GetPos(m_nSize)};
        m_OffsetPick = pick;
    }
    m_DragPos = single ? single->GetPos(m_nSize) : CPoint(0, 0);
    m_ptMoveRef = m_DragPos;
    // A border's seam-line copy, as it stands before the move.
    CSeamLineFollower seamLine;
    if (single) seamLine.Capture(dynamic_cast<CGPCurve*>(m_OffsetPick.m_Elem.m_pCurve));
    // The box's borders, each once, with their copies as they stand now.
    std::vector<CGPCurve*> boxBorders;
    std::vector<CSeamLineFollower> boxSeamLines;
    if (!single)
        for (const CLineRef& part : m_SelCurveParts) {
            auto* border = dynamic_cast<CGPCurve*>(part.m_pCurve);
            if (!border || (border->GetKind() != PK_BORDER && border->GetKind() != PK_INNER_BORDER) ||
                std::find(boxBorders.begin(), boxBorders.end(), border) != boxBorders.end())
                continue;
            boxBorders.push_back(border);
            boxSeamLines.emplace_back().Capture(border);
        }
    Redraw();
    const int answer = AskMoveAmount(this, CSize(0, 0), IDD_OFFSET);
    m_bOffsetDialog = 0;
    if (answer == IDOK) {
        if (single) AfterSingleOffset(seamLine);
        for (std::size_t i = 0; i < boxBorders.size(); ++i) SetBorderAgain(boxBorders[i], boxSeamLines[i]);
        // The entry stays: the move is done.
        m_bUndoSaved = 0;
    } else if (m_bUndoSaved) {
        // Undo of the entry pushed above; its redo entry is dropped with it.
        m_bUndoSaved = 0;
        RollBack();
    }
    Reset();
    Redraw();
    return 1;
}

void CTModify::AfterSingleOffset(CSeamLineFollower& seamLine) {
    const CPickElemRef& ref = m_OffsetPick.m_Elem;
    CGDPPoint* point = m_MovePoints.empty() ? nullptr : m_MovePoints.front();
    if (!ref.m_pCurve || !point) return;
    // Moved in another size, a control point or line node becomes a grade
    // point, and the sections around it are refitted.
    if (ref.m_nSize != StyleBaseSize()) {
        if (ref.m_pCtrlPoint) ref.m_pCtrlPoint->m_bGrading = 1;
        if (ref.m_pNode) ref.m_pNode->m_nGrading = 1;
    }
    CSelItem item;
    item.m_pPoint = point;
    item.m_pElement = ref.m_pCurve;
    item.m_nSize = m_nSize;
    if (ref.m_pCtrlPoint && ref.m_pCtrlPoint->m_bGrading) {
        item.m_pCtrlPoint = ref.m_pCtrlPoint;
        UpdatePickedElement(item);
    } else if (ref.m_pNode && ref.m_pNode->m_nGrading) {
        item.m_pNode = ref.m_pNode;
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(ref.m_pCurve)) item.m_pLine = curve->GetLine();
        UpdatePickedElement(item);
    }
    const int kind = ref.m_pCurve->GetKind();
    auto* border = dynamic_cast<CGPCurve*>(ref.m_pCurve);
    if (border && (kind == PK_BORDER || kind == PK_INNER_BORDER)) SetBorderAgain(border, seamLine);
}

void CTModify::SetBorderAgain(CGPCurve* border, CSeamLineFollower& seamLine) {
    // Set again from its own control points, as a drag leaves it: the border
    // is rebuilt, and its seam-line copy follows the move.
    CCtrlPointList points;
    border->CopyCtrlPoints(&points);
    border->SetCtrlPoints(points, seamLine.NotifyFlag(border));
    if (CGPattern* piece = border->GetPattern()) piece->UpdatePrimitive(border, 1);
    seamLine.Follow();
}

void CTModify::DrawBoxSelection(CDC* dc) const {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    auto drawElement = [&](CGDPPrimitive* e) {
        if (!e) return;
        CGPattern* piece = e->GetOwnerPattern();
        const CPlacement placement = piece ? piece->GetPlacement() : CPlacement();
        const CViewTransform view = piece ? piece->GetPlacedView(style->GetViewScale()) : style->GetViewport();
        e->DrawPlaced(m_nSize, dc, placement, g_MarkColor1, view);
    };
    for (const std::vector<CLineRef>* parts : {&m_BoxCurveParts, &m_SelCurveParts})
        for (const CLineRef& part : *parts)
            DrawPointList(part.m_pCurve ? part.m_pCurve->GetPattern() : nullptr, dc, part.m_Polyline, 0, width,
                          g_MarkColor1);
    if (m_bBoxPick)
        for (CGDPPrimitive* e : m_BoxElements) drawElement(e);
    for (CGDPPrimitive* e : m_SelElements) drawElement(e);
    // The shapes as they were before the typed offset, in the colour of new lines.
    for (std::size_t i = 0; i < m_PreviewPolylines.size() && i < m_PreviewPieces.size(); ++i)
        DrawPointList(m_PreviewPieces[i], dc, m_PreviewPolylines[i], 0, width, g_LineColor);
    if (m_bLeftBox)
        for (CGDPPoint* p : m_MovePoints) drawElement(p);
}
