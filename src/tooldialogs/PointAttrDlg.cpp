// The point attribute dialogs: the kind and grading flag of selected points
// and of a point about to be inserted.
#include "tooldialogs/PointAttrDlg.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/ModelDocument.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "tooldialogs/RadioGroup.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The position in this array is the radio index, so its order must match RadioOfCtrlPoint,
// RadioOfNode and the two ...OfRadio functions.
constexpr std::array<int, 4> kAttrRadios = {IDC_POINT_ATTR_SEGMENT_END, IDC_POINT_ATTR_CORNER, IDC_POINT_ATTR_CURVE,
                                            IDC_POINT_ATTR_ARC};
// This group has no segment-end radio, so its indices are one lower than those of kAttrRadios;
// GetChosenKind depends on this order.
constexpr std::array<int, 3> kKindRadios = {IDC_POINT_KIND_CORNER, IDC_POINT_KIND_CURVE, IDC_POINT_KIND_ARC};

bool IsArcNode(const CGDCtrlPoint* n) { return n->m_nType == NODE_ARC; }
// A bit test, unlike the equality in IsArcNode: a type that carries the NODE_CORNER bits among
// others also counts.
bool IsCornerLikeNode(const CGDCtrlPoint* n) { return (n->m_nType & NODE_CORNER) != 0; }
bool IsArcPoint(const CGPCtrlPoint* c) { return c->m_nType == CPT_ARC; }
// Corner-like piece kinds: straight, border-segment end and the opening points.
bool IsCornerLikePoint(const CGPCtrlPoint* c) { return (c->m_nType & CPT_MASK_ALWAYS_PICKED) != 0; }

// The shown kind of a piece control point or a node as a radio index.
int RadioOfCtrlPoint(int type) {
    // Opening points share radio 1 with straight points for display only; ChangeCtrlPointKind
    // refuses to change them. An unlisted type returns -1, which leaves the group unchecked.
    switch (type) {
    case CPT_STRAIGHT:
    case CPT_OPENING_FIRST:
    case CPT_OPENING_SECOND: return 1;
    case CPT_CURVE:
    case CPT_FREE_CURVE: return 2;
    case CPT_ARC: return 3;
    case CPT_CORNER: return 0;
    default: return -1;
    }
}

// Never returns 0, because a node has no segment-end kind. Both curve types show as radio 2, so
// the panel does not tell them apart.
int RadioOfNode(int type) {
    switch (type) {
    case NODE_CORNER: return 1;
    case NODE_CURVE:
    case NODE_CURVE_NATURAL: return 2;
    case NODE_ARC: return 3;
    default: return -1;
    }
}

bool IsEndNode(const CGDPLine* line, const CGDCtrlPoint* node) {
    // The count is tested first so that GetHead and GetTail are not asked of an empty list.
    if (!line || line->GetNodeCount() == 0) return false;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return nodes.GetHead() == node || nodes.GetTail() == node;
}

}  // namespace

// Inverse of RadioOfCtrlPoint for the four main kinds. The result -1 makes OnApply leave the kinds
// alone.
int CPointAttrDlg::CtrlPointKindOfRadio(int radio) {
    switch (radio) {
    case 0: return CPT_CORNER;
    case 1: return CPT_STRAIGHT;
    case 2: return CPT_CURVE;
    case 3: return CPT_ARC;
    default: return -1;
    }
}

int CPointAttrDlg::NodeTypeOfRadio(int radio) {
    // Radios 0 and 1 both give a corner, so a mixed selection can be set to segment end and its
    // nodes still get a valid type.
    switch (radio) {
    case 0:
    case 1: return NODE_CORNER;
    case 2: return NODE_CURVE;
    case 3: return NODE_ARC;
    default: return -1;
    }
}

// Changes a node only where its neighbours allow it. A refused request is not an error: the type
// stays and the result is 0.
int CPointAttrDlg::ChangeNodeType(CGDPLine* line, CGDCtrlPoint* node, int t) {
    if (!line || !node) return 0;
    CGDCtrlPointList list;
    line->GetNodes(&list);
    const std::vector<CGDCtrlPoint*> nodes = ListToVector(list);
    const auto at = std::find(nodes.begin(), nodes.end(), node);
    if (at == nodes.end()) return 0;
    const std::size_t i = static_cast<std::size_t>(at - nodes.begin()), n = nodes.size();
    // On a closed line the ends wrap round: with four nodes, node 0 has node 3 before it and node
    // 1 after it. The n > 1 test stops a lone node from being its own neighbour. The end nodes of
    // an open line lack a neighbour and are refused below.
    CGDCtrlPoint* prev = i > 0 ? nodes[i - 1] : line->IsClosed() && n > 1 ? nodes[n - 1] : nullptr;
    CGDCtrlPoint* next = i + 1 < n ? nodes[i + 1] : line->IsClosed() && n > 1 ? nodes[0] : nullptr;
    if (!prev || !next) return 0;
    const int before = node->m_nType;
    // Taken before any type is written, since the arc case can change the neighbours too.
    const bool bothCornerLike = IsCornerLikeNode(prev) && IsCornerLikeNode(next);
    switch (before) {
    case NODE_CORNER:
        // A curve node may not be made beside an arc node, and an arc node needs a corner on both
        // sides.
        if (t == NODE_CURVE && !IsArcNode(prev) && !IsArcNode(next)) node->m_nType = NODE_CURVE;
        else if (t == NODE_ARC && bothCornerLike) node->m_nType = NODE_ARC;
        break;
    case NODE_CURVE:
    case NODE_CURVE_NATURAL:
        if (t == NODE_CORNER) node->m_nType = NODE_CORNER;
        else if (t == NODE_CURVE && before == NODE_CURVE_NATURAL) node->m_nType = NODE_CURVE;
        else if (t == NODE_ARC && bothCornerLike) node->m_nType = NODE_ARC;
        break;
    case NODE_ARC:
        if (t == NODE_CORNER) {
            node->m_nType = NODE_CORNER;
            // Taking the middle out of arc, arc, arc turns all three into corners. With an arc on
            // one side only, that neighbour stays an arc.
            if (IsArcNode(prev) && IsArcNode(next)) prev->m_nType = next->m_nType = NODE_CORNER;
        } else if (t == NODE_CURVE && bothCornerLike) {
            node->m_nType = NODE_CURVE;
        }
        break;
    default: break;
    }
    // The list holds the same node pointers that were just edited, so changes to the neighbours go
    // back with it.
    line->SetNodes(list);
    return node->m_nType != before ? 1 : 0;
}

// Applies the neighbour rules of ChangeNodeType to a piece curve, where straight and corner are
// separate kinds. It only sets types; OnApply updates the piece afterwards.
int CPointAttrDlg::ChangeCtrlPointKind(CGPCtrlPoint* point, int k) {
    if (!point || !point->m_pCurve) return 0;
    CGPCtrlPoint *prev = nullptr, *next = nullptr;
    point->m_pCurve->GetPrevCtrlPointWrapped(point, &prev);
    point->m_pCurve->GetNextCtrlPointWrapped(point, &next);
    if (!prev || !next) return 0;
    const int before = point->m_nType;
    const bool bothCornerLike = IsCornerLikePoint(prev) && IsCornerLikePoint(next);
    const bool corner = k == CPT_STRAIGHT || k == CPT_CORNER;
    switch (before) {
    case CPT_STRAIGHT:
    case CPT_CORNER:
        // Switching between straight and corner needs no neighbour check, as both are corner-like
        // to the points beside them.
        if (corner) point->m_nType = k;
        else if (k == CPT_CURVE && !IsArcPoint(prev) && !IsArcPoint(next)) point->m_nType = CPT_CURVE;
        else if (k == CPT_ARC && bothCornerLike) point->m_nType = CPT_ARC;
        break;
    case CPT_CURVE:
    case CPT_FREE_CURVE:
        if (corner) point->m_nType = k;
        else if (k == CPT_CURVE && before == CPT_FREE_CURVE) point->m_nType = CPT_CURVE;
        else if (k == CPT_ARC && bothCornerLike) point->m_nType = CPT_ARC;
        break;
    case CPT_ARC:
        if (corner) {
            point->m_nType = CPT_CORNER;
            if (IsArcPoint(prev) && IsArcPoint(next)) prev->m_nType = next->m_nType = CPT_CORNER;
        } else if (k == CPT_CURVE && bothCornerLike) {
            point->m_nType = CPT_CURVE;
        }
        break;
    default: break;  // dart and pleat opening points keep their kind
    }
    return point->m_nType != before ? 1 : 0;
}

int CPointAttrDlg::Open() {
    // An open panel is only refreshed, even when the selection no longer has a point. A new window
    // needs at least one selected point or node, and the flag is set only once creation has
    // succeeded.
    if (!m_bOpen) {
        const bool anyPoint = m_pOwner && std::any_of(m_pOwner->GetSelectedItems().begin(),
                                                      m_pOwner->GetSelectedItems().end(),
                                                      [](const CSelItem& i) { return i.m_pCtrlPoint || i.m_pNode; });
        if (!anyPoint || !CreateModeless()) return 0;
        m_bOpen = 1;
    }
    Refresh();
    return 1;
}

void CPointAttrDlg::Close() {
    DestroyWindow();
    m_bOpen = 0;
}

BOOL CPointAttrDlg::OnInitDialog() {
    Refresh();
    return TRUE;
}

// The panel is modeless, so OK and Cancel both destroy the window through Close; neither applies
// the settings.
void CPointAttrDlg::OnOK() { Close(); }

void CPointAttrDlg::OnCancel() { Close(); }

void CPointAttrDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_POINT_ATTR_GRADING, m_bGrading);
    ExchangeRadioGroup(pDX, kAttrRadios, m_nKind);
}

void CPointAttrDlg::Refresh() {
    // These defaults stand when there is no owner or nothing is selected: no radio, no grading,
    // segment end enabled.
    m_nKind = -1;
    m_bGrading = 0;
    m_bSegmentEndEnabled = 1;
    if (m_pOwner && !m_pOwner->GetSelectedItems().empty()) {
        m_bSegmentEndEnabled = 0;
        const CSelItem* first = nullptr;
        // The first item with a point or node supplies the kind and flag shown, while the whole
        // list is scanned because a single piece control point is enough to enable the segment-end
        // radio.
        for (const CSelItem& item : m_pOwner->GetSelectedItems()) {
            if (item.m_pCtrlPoint) m_bSegmentEndEnabled = 1;
            if (!first && (item.m_pCtrlPoint || item.m_pNode)) first = &item;
        }
        if (first && first->m_pCtrlPoint) {
            m_nKind = RadioOfCtrlPoint(first->m_pCtrlPoint->m_nType);
            m_bGrading = first->m_pCtrlPoint->m_bGrading ? 1 : 0;
        } else if (first) {
            m_nKind = RadioOfNode(first->m_pNode->m_nType);
            m_bGrading = first->m_pNode->m_nGrading ? 1 : 0;
        }
    }
    EnableDlgItem(IDC_POINT_ATTR_SEGMENT_END, m_bSegmentEndEnabled != 0);
    UpdateData(FALSE);
}

// Works in passes: types and flags first, then demotions, then piece updates, and the owner is
// told last. The demotions thus run when every selected point already has its final flag.
void CPointAttrDlg::OnApply() {
    if (!m_pOwner) return;
    if (!UpdateData(TRUE)) return;
    // Pushed before the first write, so that undo returns to the state before the whole batch.
    if (CModelDocument* doc = GetModelDocument()) doc->PushUndo();
    // The owner's list may change under the demotions: work on a copy.
    const CSelItemList items = m_pOwner->GetSelectedItems();
    const int kindPoint = CtrlPointKindOfRadio(m_nKind);
    const int kindNode = NodeTypeOfRadio(m_nKind);
    for (const CSelItem& item : items) {
        if (item.m_pNode) {
            // The flags are compared as booleans, so a nonzero m_nGrading that already agrees with
            // the check keeps its exact value.
            if (m_bGradingChanged && (item.m_pNode->m_nGrading != 0) != (m_bGrading != 0)) {
                item.m_pNode->m_nGrading = m_bGrading;
                // The ends of an assistant curve stay grading points.
                if (item.m_pElement && item.m_pElement->GetKind() == PK_ASSISTANT_CURVE &&
                    IsEndNode(item.m_pLine, item.m_pNode))
                    item.m_pNode->m_nGrading = 1;
            }
            if (m_bKindChanged && kindNode != -1) ChangeNodeType(item.m_pLine, item.m_pNode, kindNode);
        } else if (item.m_pCtrlPoint) {
            if (m_bGradingChanged) item.m_pCtrlPoint->m_bGrading = m_bGrading;
            if (m_bKindChanged && kindPoint != -1) ChangeCtrlPointKind(item.m_pCtrlPoint, kindPoint);
        }
    }
    if (m_bGradingChanged) {
        for (const CSelItem& item : items) {
            // End nodes are not demoted even with the flag off; an inner node with the flag off
            // is.
            if (item.m_pNode && !item.m_pNode->m_nGrading && !IsEndNode(item.m_pLine, item.m_pNode))
                m_pOwner->DemoteNode(item.m_pElement, item.m_pNode);
            else if (item.m_pCtrlPoint && !item.m_pNode && !item.m_pCtrlPoint->m_bGrading)
                m_pOwner->DemoteCtrlPoint(item.m_pCtrlPoint);
        }
    }
    if (m_bKindChanged) {
        // Each piece updates its changed points (and lines and curves) once.
        std::vector<std::pair<CGPattern*, CGDPPrimitiveList>> groups;
        std::vector<CGPPrimitive*> curves;
        for (const CSelItem& item : items) {
            if (!item.m_pNode && !item.m_pCtrlPoint) continue;
            CGPattern* piece = item.m_pElement ? item.m_pElement->GetPattern() : nullptr;
            if (!piece) continue;
            // A linear search keeps one entry per piece in selection order. Five points on two
            // pieces give two UpdateCtrlPoints calls.
            auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == piece; });
            // The iterator is taken from insert because growing the vector invalidates the old
            // one; the lambda below writes through it.
            if (group == groups.end()) group = groups.insert(groups.end(), {piece, CGDPPrimitiveList()});
            // Skips null and anything already listed, so two nodes on one line add that line once.
            auto add = [&](CGDPPrimitive* e) {
                if (e && !group->second.Find(e)) group->second.AddTail(e);
            };
            add(item.m_pPoint);
            if (item.m_pNode) add(item.m_pLine);
            if (item.m_pCtrlPoint && std::find(curves.begin(), curves.end(), item.m_pElement) == curves.end())
                curves.push_back(item.m_pElement);
        }
        for (auto& [piece, list] : groups) piece->UpdateCtrlPoints(-1, list);
        // Runs after the point updates, once per curve. GetPattern was found non-null when the
        // curve was collected.
        for (CGPPrimitive* curve : curves) {
            curve->SetModified(-1);
            curve->GetPattern()->UpdatePrimitive(curve, 1);
        }
    }
    m_pOwner->OnPointsApplied();
}

int CPointKindChoice::GetChosenKind() const {
    switch (m_nKind) {
    case 0: return CPT_STRAIGHT;
    case 2: return CPT_ARC;
    default: return CPT_CURVE;
    }
}

// Writes the kind directly, without the neighbour rules of ChangeCtrlPointKind.
void CPointKindChoice::ApplyTo(CGPCtrlPoint* point) const {
    if (!point) return;
    point->m_bGrading = m_bGrading;
    point->m_nType = GetChosenKind();
}

void CPointKindChoice::ApplyTo(CGDCtrlPoint* node) const {
    if (!node) return;
    node->m_nGrading = m_bGrading;
    // A CPT_ value is stored in a node type, which works only while the NODE_ constants have the
    // same numbers.
    node->m_nType = GetChosenKind();
}

void CPointKindChoice::ExchangeKind(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_POINT_KIND_GRADING, m_bGrading);
    ExchangeRadioGroup(pDX, kKindRadios, m_nKind);
}
