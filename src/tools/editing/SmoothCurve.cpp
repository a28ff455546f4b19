// The re-smoothing tool: choosing the stretch, the kept set, the previews and
// the points dropped on apply.
#include "tools/editing/SmoothCurve.h"

#include "geometry/PolylineIntersect.h"
#include "geometry/Splines.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>

namespace {
// The previews' flatness, in mm.
constexpr double kFlatMM = 0.05;

double Flatness() {
    CGStyle* style = CTKSTool::GetStyle();
    return (style ? style->GetUnitsPerMM() : 100) * kFlatMM;
}

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The first entry, every key entry and the last, in range order.
template <class T, class IsKey>
std::vector<T*> KeyEntries(const std::vector<T*>& range, IsKey isKey) {
    std::vector<T*> kept;
    for (std::size_t i = 0; i < range.size(); ++i)
        if (i == 0 || i + 1 == range.size() || isKey(range[i])) kept.push_back(range[i]);
    return kept;
}

// An entry of the range joins the kept set or leaves it (never its first or
// last); the kept set stays in range order.
template <class T>
void Toggle(const std::vector<T*>& range, std::vector<T*>& kept, T* item) {
    if (!item || !Contains(range, item) || kept.empty()) return;
    auto it = std::find(kept.begin(), kept.end(), item);
    if (it != kept.end()) {
        if (item == kept.front() || item == kept.back()) return;
        kept.erase(it);
    } else {
        kept.push_back(item);
    }
    std::vector<T*> sorted;
    for (T* r : range)
        if (Contains(kept, r)) sorted.push_back(r);
    kept = std::move(sorted);
}

CPoint PosOf(const CGDPPoint* point, int size) {
    return point && size >= 0 && size < point->GetPosCount() ? point->GetPos(size) : CPoint(0, 0);
}

// The open spline through the points, leaving towards one tangent point and
// arriving from the other where they exist.
void SplineThrough(const CPointList& points, const CGDPPoint* start, const CGDPPoint* end, int size, CPointList* out) {
    MakeSplineThroughPointsEx(points, 0, Flatness(), *out, start ? 1 : 0, PosOf(start, size), end ? 1 : 0,
                              PosOf(end, size), 0);
}
}  // namespace

CTSmoothCurve::CTSmoothCurve() {
    CTSmoothCurve::Reset();
}

void CTSmoothCurve::Reset() {
    CTKSTool::Reset();
    m_pPiece = nullptr;
    m_pCurve = nullptr;
    m_KeptCtrlPoints.clear();
    m_RangeCtrlPoints.clear();
    m_KeptNodes.clear();
    m_RangeNodes.clear();
    m_OldCourse.RemoveAll();
    m_Preview.RemoveAll();
}

void CTSmoothCurve::Cancel() {
    CTKSTool::Cancel();
    Reset();
    Redraw();
}

int CTSmoothCurve::UndoStep() {
    if (m_nStep <= 0) return 0;
    Cancel();
    return 1;
}

void CTSmoothCurve::GetStretchCourse(CGPPrimitive* curve, int size, const CGDPPoint* first, const CGDPPoint* last,
                                     CPointList* out) {
    out->RemoveAll();
    CGStyle* style = GetStyle();
    if (!curve || !first || !last || !style) return;
    const int upm = style->GetUnitsPerMM();
    const CPoint a = PosOf(first, size), b = PosOf(last, size);
    CPointList polyline;
    if (curve->GetKind() == PK_BORDER || curve->GetKind() == PK_INNER_BORDER) {
        auto* border = dynamic_cast<CGPCurve*>(curve);
        if (!border) return;
        border->GetPolyline(size, &polyline);
        ExtractClosedPartCCW(upm, polyline, a.x, a.y, b.x, b.y, *out);
    } else if (auto* assist = dynamic_cast<CGAssistantCurve*>(curve)) {
        assist->GetPolyline(size, &polyline);
        ExtractOpenPart(upm, polyline, a.x, a.y, b.x, b.y, *out);
    }
}

void CTSmoothCurve::BuildCtrlPointPreview(int size, const std::vector<CGPCtrlPoint*>& points, CPointList* out) {
    out->RemoveAll();
    if (points.empty()) return;
    CPointList at;
    bool curved = false;
    for (const CGPCtrlPoint* cp : points) {
        at.AddTail(PosOf(cp->m_pPoint, size));
        curved = curved || (cp->m_nType & (CPT_CURVE | CPT_FREE_CURVE));
    }
    if (curved) SplineThrough(at, points.front()->m_pStartTangent, points.back()->m_pEndTangent, size, out);
    else *out = at;
}

void CTSmoothCurve::BuildNodePreview(int size, const std::vector<CGDCtrlPoint*>& nodes, CPointList* out) {
    out->RemoveAll();
    if (nodes.empty()) return;
    // Runs from one node to the next corner node (or the last node).
    for (std::size_t i = 0; i + 1 < nodes.size();) {
        std::size_t j = i + 1;
        while (j + 1 < nodes.size() && nodes[j]->m_nType != NODE_CORNER) ++j;
        if (j - i + 1 < 3) {
            out->AddTail(PosOf(nodes[i]->m_pPoint, size));
        } else {
            CPointList run, spline;
            for (std::size_t k = i; k <= j; ++k) run.AddTail(PosOf(nodes[k]->m_pPoint, size));
            SplineThrough(run, nodes[i]->m_pStartTangent, nodes[j]->m_pEndTangent, size, &spline);
            if (!spline.IsEmpty()) spline.RemoveTail();
            out->AddTail(spline);
        }
        i = j;
    }
    out->AddTail(PosOf(nodes.back()->m_pPoint, size));
}

void CTSmoothCurve::RebuildPreview() {
    m_Preview.RemoveAll();
    if (!m_KeptCtrlPoints.empty()) BuildCtrlPointPreview(m_nSize, m_KeptCtrlPoints, &m_Preview);
    else if (!m_KeptNodes.empty()) BuildNodePreview(m_nSize, m_KeptNodes, &m_Preview);
}

int CTSmoothCurve::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorSmoothCurve);
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER | PK_ASSISTANT_CURVE;
    if (m_nStep == 0) {
        m_PickState.m_nDetailMask = PD_FREE | PD_ON_LINE | PD_SEGMENTS;
        m_PickState.m_nSizeFilter = -1;
        m_PickState.m_pPieceFilter = nullptr;
    } else {
        m_PickState.m_nDetailMask = PD_FREE | PD_BORDER_GRADING | PD_BORDER_OTHER | PD_ASSIST_GRADING | PD_ASSIST_OTHER;
        m_PickState.m_nSizeFilter = m_nSize;
        m_PickState.m_pPieceFilter = m_pPiece;
    }
    const int found = CTKSTool::OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return found;
}

int CTSmoothCurve::ChooseCurve(const CPickInfo& pick) {
    CGPPrimitive* host = pick.m_pHost;
    if (!host || !pick.m_pPiece) return 0;
    if (host->GetKind() == PK_BORDER || host->GetKind() == PK_INNER_BORDER) {
        const std::vector<CGPCtrlPoint*>& range = pick.m_Line1.m_CtrlPoints;
        if (range.size() <= 2) return 0;
        m_RangeCtrlPoints = range;
        m_KeptCtrlPoints = KeyEntries(range, [](const CGPCtrlPoint* cp) { return cp->m_bGrading != 0; });
        m_pCurve = host;
        GetStretchCourse(host, m_nSize, range.front()->m_pPoint, range.back()->m_pPoint, &m_OldCourse);
    } else if (auto* assist = dynamic_cast<CGAssistantCurve*>(host); assist && assist->GetLine()) {
        CGDPLine* line = assist->GetLine();
        std::vector<CGDCtrlPoint*> nodes;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) nodes.push_back(line->GetNextNode(pos));
        if (nodes.size() <= 2) return 0;
        m_RangeNodes = nodes;
        m_KeptNodes = KeyEntries(nodes, [](const CGDCtrlPoint* n) { return n->m_nGrading != 0; });
        m_pCurve = host;
        GetStretchCourse(host, m_nSize, nodes.front()->m_pPoint, nodes.back()->m_pPoint, &m_OldCourse);
    } else {
        return 0;
    }
    m_pPiece = pick.m_pPiece;
    m_nStep = 2;
    return 1;
}

void CTSmoothCurve::ToggleKept(const CPickInfo& pick) {
    if (pick.m_Elem.m_pCurve != m_pCurve) return;
    if (pick.m_Elem.m_pCtrlPoint) Toggle(m_RangeCtrlPoints, m_KeptCtrlPoints, pick.m_Elem.m_pCtrlPoint);
    else if (pick.m_Elem.m_pNode) Toggle(m_RangeNodes, m_KeptNodes, pick.m_Elem.m_pNode);
}

int CTSmoothCurve::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    int result = 0;
    if (m_nStep == 0) {
        if ((pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) && pick.m_pPiece) {
            m_nSize = pick.m_nSize;
            result = ChooseCurve(pick);
            RebuildPreview();
        }
    } else if (pick.m_nKind == PICK_CTRL_POINT) {
        ToggleKept(pick);
        RebuildPreview();
    }
    Redraw();
    return result;
}

int CTSmoothCurve::OnRButtonDown(UINT flags, CPoint pt) {
    if (!m_pCurve) return CTKSTool::OnRButtonDown(flags, pt);
    if (m_nStep != 2) return 0;
    Finish();
    return 1;
}

void CTSmoothCurve::Finish() {
    if (m_nStep != 2 || !m_pCurve) {
        Reset();
        return;
    }
    std::vector<CGPCtrlPoint*> droppedPoints;
    for (CGPCtrlPoint* cp : m_RangeCtrlPoints)
        if (!Contains(m_KeptCtrlPoints, cp)) droppedPoints.push_back(cp);
    std::vector<CGDCtrlPoint*> droppedNodes;
    for (CGDCtrlPoint* n : m_RangeNodes)
        if (!Contains(m_KeptNodes, n)) droppedNodes.push_back(n);
    // Nothing to drop: the style stays as it is and no undo entry is left behind.
    if (droppedPoints.empty() && droppedNodes.empty()) {
        Reset();
        Redraw();
        return;
    }
    SaveUndo();
    if (auto* assist = dynamic_cast<CGAssistantCurve*>(m_pCurve); assist && assist->GetLine()) {
        CGDPLine* line = assist->GetLine();
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        CGDCtrlPointList kept;
        for (CGDCtrlPoint* n : nodes)
            if (!Contains(droppedNodes, n)) kept.AddTail(n);
        // The line deletes the nodes it no longer holds.
        line->SetNodes(kept);
        line->MarkChanged(-1);
    } else if (auto* border = dynamic_cast<CGPCurve*>(m_pCurve)) {
        for (CGPCtrlPoint* cp : droppedPoints) border->RemoveCtrlPoint(cp);
    }
    m_pCurve->SetModified(-1);
    if (m_pPiece) m_pPiece->MarkChanged(-1);
    Reset();
    Redraw();
}

void CTSmoothCurve::Draw(CDC* dc) {
    CTKSTool::Draw(dc);
    if (m_nStep != 2) return;
    const float width = ToolLineWidth();
    DrawPointList(m_pPiece, dc, m_OldCourse, 0, width, g_MarkColor2);
    DrawPointList(m_pPiece, dc, m_Preview, 0, width, g_MarkColor1);
    auto dot = [&](const CGDPPoint* point) {
        const CPoint at = PosOf(point, m_nSize);
        DrawDotMark(m_pPiece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize);
    };
    for (const CGPCtrlPoint* cp : m_KeptCtrlPoints) dot(cp->m_pPoint);
    for (const CGDCtrlPoint* n : m_KeptNodes) dot(n->m_pPoint);
}
