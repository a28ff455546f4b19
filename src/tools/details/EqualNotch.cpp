#include "tools/details/EqualNotch.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Dialog.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/details/EqualNotchDlg.h"
#include "tools/ToolCatalog.h"
#include "tools/details/DetailsTools.h"
#include "tools/details/Notch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kCursorEqualNotch = 893;
constexpr UINT kPromptFirstGroup = 40101;
constexpr UINT kPromptSecondGroup = 40102;

CGPCurve* CurveOf(const CLineRef& edge) { return dynamic_cast<CGPCurve*>(edge.m_pCurve); }

}  // namespace

CTEqualNotch::CTEqualNotch() { CTEqualNotch::Reset(); }

void CTEqualNotch::Reset() {
    for (int g = 0; g < 2; ++g) {
        m_Groups[g].clear();
        m_Starts[g].clear();
    }
    m_nPickSize = -1;
    m_pOpenDialog = nullptr;
    CTKSTool::Reset();
}

void CTEqualNotch::EdgePolyline(const CLineRef& edge, int size, CPointList* out) {
    out->RemoveAll();
    if (CGPCurve* curve = CurveOf(edge)) curve->BuildSegmentPolyline(edge.m_nSegmentKind, size, SegmentCtrlPoints(edge), out);
}

bool CTEqualNotch::FindEdgeInGroup(const std::vector<CLineRef>& group, const CLineRef& edge, std::size_t* at) {
    for (std::size_t i = 0; i < group.size(); ++i) {
        const CLineRef& e = group[i];
        if (e.m_pCurve == edge.m_pCurve && e.m_pLine == edge.m_pLine && e.m_CtrlPoints == edge.m_CtrlPoints) {
            if (at) *at = i;
            return true;
        }
    }
    return false;
}

// ---- the mouse.

void CTEqualNotch::KeepOneSize() {
    if (m_BoxSegments.size() < 2 || m_BoxSegmentSizes.size() != m_BoxSegments.size()) return;
    const int base = StyleBaseSize();
    const bool anyBase = std::find(m_BoxSegmentSizes.begin(), m_BoxSegmentSizes.end(), base) != m_BoxSegmentSizes.end();
    const int keep = anyBase ? base : m_BoxSegmentSizes.front();
    std::vector<CLineRef> segments;
    std::vector<int> sizes;
    for (std::size_t i = 0; i < m_BoxSegments.size(); ++i)
        if (m_BoxSegmentSizes[i] == keep) {
            segments.push_back(m_BoxSegments[i]);
            sizes.push_back(keep);
        }
    m_BoxSegments = std::move(segments);
    m_BoxSegmentSizes = std::move(sizes);
}

int CTEqualNotch::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorEqualNotch);
    m_ptBoxEnd = pt;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
    state.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER;
    state.m_nSizeFilter = m_nPickSize;
    state.m_pPieceFilter = nullptr;
    const int hit = CTKSTool::OnMouseMove(flags, pt);
    if (m_bBoxPick && m_nPickSize == -1) KeepOneSize();
    SetPrompt(m_nStep == 0 ? kPromptFirstGroup : kPromptSecondGroup);
    RedrawToolGraphics();
    return hit;
}

int CTEqualNotch::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (m_nStep > 1) return 0;
    std::vector<CLineRef>& group = m_Groups[m_nStep];
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_PIECE_ELEMENT && CurveOf(pick.m_Line1) && pick.m_Line1.m_CtrlPoints.size() > 1) {
        if (m_nStep == 0 && m_nPickSize == -1) m_nPickSize = pick.m_nSize;
        CLineRef edge = pick.m_Line1;
        edge.m_Polyline.RemoveAll();
        edge.m_Polyline.AddTail(pick.m_pt);  // the click, in the piece's frame
        std::size_t at = 0;
        if (FindEdgeInGroup(group, edge, &at)) group.erase(group.begin() + static_cast<std::ptrdiff_t>(at));
        else group.push_back(edge);
        // The first group emptied: the size is free again.
        if (m_nStep == 0 && group.empty()) Reset();
    } else if (!m_bBoxPick) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    }
    Redraw();
    return 1;
}

int CTEqualNotch::OnLButtonUp(UINT flags, CPoint pt) {
    if (!m_bBoxPick) return 0;
    OnMouseMove(flags, pt);
    if (m_nStep <= 1) {
        std::vector<CLineRef>& group = m_Groups[m_nStep];
        for (std::size_t i = 0; i < m_BoxSegments.size(); ++i) {
            if (m_nStep == 0 && m_nPickSize == -1 && i < m_BoxSegmentSizes.size()) m_nPickSize = m_BoxSegmentSizes[i];
            if (FindEdgeInGroup(group, m_BoxSegments[i]) || !CurveOf(m_BoxSegments[i])) continue;
            CLineRef edge = m_BoxSegments[i];
            edge.m_Polyline.RemoveAll();
            // The box's corners, as the view has them.
            edge.m_Polyline.AddTail(m_ptBoxStart);
            edge.m_Polyline.AddTail(pt);
            group.push_back(edge);
        }
    }
    ClearBoxPick();
    Redraw();
    return 1;
}

int CTEqualNotch::OnRButtonDown(UINT flags, CPoint pt) {
    int result = 1;
    if (m_nStep == 0) {
        if (m_Groups[0].empty()) return CTKSTool::OnRButtonDown(flags, pt);
        m_nStep = 1;
    } else if (m_nStep == 1) {
        if (m_Groups[1].empty()) {
            Redraw();
            return 0;
        }
        for (int g = 0; g < 2; ++g) FindGroupStarts(m_Groups[g], m_nPickSize, &m_Starts[g]);
        m_nStep = 2;
        CEqualNotchDlg dlg;
        dlg.m_FirstLengths = GroupLengths(m_Groups[0]);
        dlg.m_SecondLengths = GroupLengths(m_Groups[1]);
        dlg.m_fnChanged = [] { Redraw(); };
        m_pOpenDialog = &dlg;
        SetPrompt(kIdlePromptId);
        const int answer = dlg.DoModal();
        if (answer == IDOK) {
            Finish();
        } else {
            m_pOpenDialog = nullptr;
            Reset();
        }
        m_pOpenDialog = nullptr;
    }
    Redraw();
    return result;
}

// ---- the groups.

namespace {

// The polyline of edge i of a group in a size.
void GroupEdgePolyline(const std::vector<CLineRef>& group, const CTEqualNotch::CEdgePolylines& polylines,
                       std::size_t i, int size, CPointList* out) {
    if (polylines) polylines(i, size, out);
    else CTEqualNotch::EdgePolyline(group[i], size, out);
}

}  // namespace

bool CTEqualNotch::PickedPoint(const CLineRef& edge, const CPointList& poly, CPoint* out) {
    CGPCurve* curve = CurveOf(edge);
    if (poly.GetCount() < 2 || !curve) return false;
    if (edge.m_Polyline.GetCount() == 1) {
        *out = edge.m_Polyline.GetHead();
        return true;
    }
    if (edge.m_Polyline.GetCount() != 2) return false;
    // The box's corners to the edge's own frame.
    const CPoint h = edge.m_Polyline.GetHead(), t = edge.m_Polyline.GetTail();
    CPointList box;
    for (CPoint c : {h, CPoint(h.x, t.y), t, CPoint(t.x, h.y), h}) box.AddTail(curve->GetPattern()->ScreenToPattern(c.x, c.y));
    CPointList crossings;
    if (IntersectPolylines(poly, box, crossings) <= 0 || crossings.IsEmpty()) return false;
    int d = 0;
    *out = NearestPointInList(poly.GetHead().x, poly.GetHead().y, crossings, d);
    return true;
}

void CTEqualNotch::FindGroupStarts(const std::vector<CLineRef>& group, int size, std::vector<CGDPPoint*>* out,
                                   const CEdgePolylines& polylines, bool tieToLast) {
    out->clear();
    const int u = StyleUnitsPerMM();
    for (std::size_t i = 0; i < group.size(); ++i) {
        const CLineRef& edge = group[i];
        CPointList poly;
        GroupEdgePolyline(group, polylines, i, size, &poly);
        bool fromFirst = true;
        CPoint x;
        if (PickedPoint(edge, poly, &x)) {
            CPointList a, b;
            PolylineStartToPoint(u, poly, x.x, x.y, a);
            PolylinePointToEnd(u, poly, x.x, x.y, b);
            const int before = PolylineLength(a), after = PolylineLength(b);
            fromFirst = tieToLast ? before < after : before <= after;
        }
        out->push_back((fromFirst ? edge.m_CtrlPoints.front() : edge.m_CtrlPoints.back())->m_pPoint);
    }
}

std::vector<int> CTEqualNotch::GroupLengths(const std::vector<CLineRef>& group, const CEdgePolylines& polylines) {
    const CGStyle* style = GetStyle();
    const int sizes = style ? style->GetSizeCount() : 0;
    std::vector<int> out(static_cast<std::size_t>(std::max(0, sizes)), 0);
    for (int s = 0; s < sizes; ++s)
        for (std::size_t i = 0; i < group.size(); ++i) {
            CPointList poly;
            GroupEdgePolyline(group, polylines, i, s, &poly);
            out[static_cast<std::size_t>(s)] += PolylineLength(poly);
        }
    return out;
}

int CTEqualNotch::LocateOnGroup(int size, const std::vector<CLineRef>& group, const std::vector<CGDPPoint*>& starts,
                                int fromEnd, int distance, CGNotchGeometry* notch, const CEdgePolylines& polylines) {
    if (notch) *notch = CGNotchGeometry();
    if (group.empty() || starts.size() != group.size()) return -1;
    double remaining = std::abs(static_cast<double>(distance));
    const int n = static_cast<int>(group.size());
    int chosen = -1;
    CPointList poly;
    for (int step = 0; step < n; ++step) {
        const int k = fromEnd ? n - 1 - step : step;
        GroupEdgePolyline(group, polylines, static_cast<std::size_t>(k), size, &poly);
        const double length = ExactPolylineLength(poly);
        if (length >= remaining || step == n - 1) {
            chosen = k;
            break;
        }
        remaining -= length;
    }
    if (chosen < 0 || poly.GetCount() < 2) return chosen;
    const CLineRef& edge = group[static_cast<std::size_t>(chosen)];
    // Measured from the edge's start end, or with the flag from its other end.
    const bool startsAtFirst = starts[static_cast<std::size_t>(chosen)] == edge.m_CtrlPoints.front()->m_pPoint;
    const bool fromHead = startsAtFirst != (fromEnd != 0);
    CPoint at;
    const POSITION origin = fromHead ? poly.GetHeadPosition() : poly.GetTailPosition();
    if (!PointAtDistanceFromPos(poly, origin, fromHead ? remaining : -remaining, at))
        at = fromHead ? poly.GetTail() : poly.GetHead();
    if (notch) {
        const int u = StyleUnitsPerMM();
        const int width = SettingToUnits(g_NotchWidth);
        CPoint side1;
        PointAtDistanceOnOpenExtend(u, poly, at.x, at.y, width / 2.0, side1);
        *notch = NotchRecord(at, side1, CurveOf(edge));
    }
    return chosen;
}

CGNotchGeometry CTEqualNotch::NotchRecord(CPoint at, CPoint side1, const CGPCurve* curve) {
    const int depth = SettingToUnits(g_NotchDepth);
    const CPoint side2(2 * at.x - side1.x, 2 * at.y - side1.y);
    CPoint stem = side1;
    RotatePointInPlace(stem, at, curve && curve->GetKind() == PK_INNER_BORDER ? -1.0 : 1.0, 0.0);
    stem = PointTowards(at, stem, depth);
    const CPoint shift(stem.x - at.x, stem.y - at.y);
    CGNotchGeometry notch;
    notch.m_Base = at;
    notch.m_Tip = stem;
    notch.m_BaseMinus = side1;
    notch.m_BasePlus = side2;
    notch.m_TipPlus = CPoint(side2.x + shift.x, side2.y + shift.y);
    notch.m_TipMinus = CPoint(side1.x + shift.x, side1.y + shift.y);
    return notch;
}

int CTEqualNotch::CreateGroupNotches(const std::vector<CLineRef>& group, const std::vector<CGDPPoint*>& starts,
                                     const std::vector<int>& distances, int fromEnd, int count, int spacing,
                                     const CEdgePolylines& polylines) {
    const CGStyle* style = GetStyle();
    const int sizes = style ? style->GetSizeCount() : 0;
    if (group.empty() || starts.size() != group.size() || static_cast<int>(distances.size()) != sizes) return 0;
    std::vector<int> edgeOf(static_cast<std::size_t>(sizes), -1);
    std::vector<CPoint> notchAt(static_cast<std::size_t>(sizes));
    for (int s = 0; s < sizes; ++s) {
        CGNotchGeometry g;
        edgeOf[static_cast<std::size_t>(s)] =
            LocateOnGroup(s, group, starts, fromEnd, distances[static_cast<std::size_t>(s)], &g, polylines);
        notchAt[static_cast<std::size_t>(s)] = g.m_Base;
    }
    spacing = std::abs(spacing);
    if (count <= 0 || spacing == 0) count = 1;
    const int base = StyleBaseSize();
    const int u = StyleUnitsPerMM();
    for (std::size_t k = 0; k < group.size(); ++k) {
        std::vector<int> here;
        for (int s = 0; s < sizes; ++s)
            if (edgeOf[static_cast<std::size_t>(s)] == static_cast<int>(k)) here.push_back(s);
        if (here.empty()) continue;
        const CLineRef& edge = group[k];
        CGPCurve* curve = CurveOf(edge);
        if (!curve) continue;
        CGPattern* piece = curve->GetPattern();
        const bool startsAtFirst = starts[k] == edge.m_CtrlPoints.front()->m_pPoint;
        // Measured from the first control point unless the walk comes from the last one.
        const bool fromLast = (fromEnd && startsAtFirst) || (!fromEnd && !startsAtFirst);
        CGDPPoint* reference = (fromLast ? edge.m_CtrlPoints.back() : edge.m_CtrlPoints.front())->m_pPoint;
        std::vector<int> along(static_cast<std::size_t>(sizes), 0);
        for (int s : here) {
            CPointList poly, part;
            GroupEdgePolyline(group, polylines, k, s, &poly);
            const CPoint n = notchAt[static_cast<std::size_t>(s)];
            if (!fromLast) {
                PolylineStartToPoint(u, poly, n.x, n.y, part);
                along[static_cast<std::size_t>(s)] = PolylineLength(part);
            } else {
                PolylinePointToEnd(u, poly, n.x, n.y, part);
                along[static_cast<std::size_t>(s)] = -PolylineLength(part);
            }
        }
        const bool inBase = std::find(here.begin(), here.end(), base) != here.end();
        auto* notch = new CGNotch(piece, curve, reference, inBase ? along[static_cast<std::size_t>(base)] : 0, count, spacing);
        piece->AddPrimitive(notch);
        for (int s : here) piece->AddToSize(s, notch);
        notch->SetByDistance(curve, reference, along, count, spacing, g_MultiNotchOneWay);
        // The angle setting as it stands, on an inner border too.
        CNotchAttributes attributes = DefaultNotchAttributes(nullptr);
        attributes.output = g_NotchCommand;
        notch->SetNotchAttributes(attributes);
        notch->SetModified(-1);
    }
    return 1;
}

// ---- the finish and the ways out.

void CTEqualNotch::Finish() {
    if (CEqualNotchDlg* dlg = m_pOpenDialog) {
        SaveUndo();
        for (int p = 0; p < dlg->m_nPlaces && p < CEqualNotchDlg::kMaxPlaces; ++p) {
            const auto i = static_cast<std::size_t>(p);
            std::vector<int> second = dlg->m_Positions[i];
            for (std::size_t s = 0; s < second.size() && s < dlg->m_Eases[i].size(); ++s) second[s] += dlg->m_Eases[i][s];
            CreateGroupNotches(m_Groups[0], m_Starts[0], dlg->m_Positions[i], dlg->m_FromEnd[i], dlg->m_Counts[i],
                               dlg->m_Spacings[i]);
            CreateGroupNotches(m_Groups[1], m_Starts[1], second, dlg->m_FromEnd[i], dlg->m_Counts[i],
                               dlg->m_Spacings[i]);
        }
        for (const std::vector<CLineRef>& group : m_Groups)
            for (const CLineRef& e : group)
                if (CGPCurve* curve = CurveOf(e)) curve->GetPattern()->MarkChanged(-1);
    }
    Reset();
    CTKSTool::Finish();
    Redraw();
}

void CTEqualNotch::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

// ---- drawing.

void CTEqualNotch::DrawGroup(CDC* dc, const std::vector<CLineRef>& group, COLORREF colour) const {
    const int size = m_nPickSize >= 0 ? m_nPickSize : StyleBaseSize();
    for (const CLineRef& edge : group) {
        CGPCurve* curve = CurveOf(edge);
        if (!curve) continue;
        CPointList poly;
        EdgePolyline(edge, size, &poly);
        DrawPointList(curve->GetPattern(), dc, poly, 0, ToolLineWidth(), colour);
    }
}

void CTEqualNotch::DrawPreview(CDC* dc) const {
    const CEqualNotchDlg* dlg = m_pOpenDialog;
    const CGStyle* style = GetStyle();
    if (!dlg || !style) return;
    const COLORREF colours[] = {g_MarkColor1, g_MarkColor2, g_MarkColor3};
    for (int p = 0; p < dlg->m_nPlaces && p < CEqualNotchDlg::kMaxPlaces; ++p) {
        const auto i = static_cast<std::size_t>(p);
        for (int s = 0; s < style->GetSizeCount(); ++s) {
            const CGSize* size = style->GetSize(s);
            if (!size || !size->IsShown()) continue;
            const auto k = static_cast<std::size_t>(s);
            const int d = k < dlg->m_Positions[i].size() ? dlg->m_Positions[i][k] : 0;
            const int e = k < dlg->m_Eases[i].size() ? dlg->m_Eases[i][k] : 0;
            for (int g = 0; g < 2; ++g) {
                CGNotchGeometry notch;
                const int edge = LocateOnGroup(s, m_Groups[g], m_Starts[g], dlg->m_FromEndChecks[i], g ? d + e : d, &notch);
                if (edge < 0) continue;
                CGPCurve* curve = CurveOf(m_Groups[g][static_cast<std::size_t>(edge)]);
                if (!curve) continue;
                CGPattern* piece = curve->GetPattern();
                DrawPointList(piece, dc, CPointList{notch.m_Base, notch.m_Tip}, 0, ToolLineWidth(), colours[p]);
                DrawPointList(piece, dc, CPointList{notch.m_TipMinus, notch.m_TipPlus}, 0, ToolLineWidth(), colours[p]);
            }
        }
    }
}

void CTEqualNotch::Draw(CDC* dc) {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_bBoxPick) {
        const CGStyle* style = GetStyle();
        if (style) {
            const CPoint a = style->ScreenToModel(m_ptBoxStart), b = style->ScreenToModel(m_ptBoxEnd);
            CPointList box{a, CPoint(b.x, a.y), b, CPoint(a.x, b.y), a};
            DrawPointList(nullptr, dc, box, 0, ToolLineWidth(), g_MarkColor1);
        }
        for (std::size_t i = 0; i < m_BoxSegments.size(); ++i) {
            CGPCurve* curve = CurveOf(m_BoxSegments[i]);
            if (!curve) continue;
            CPointList poly;
            EdgePolyline(m_BoxSegments[i], i < m_BoxSegmentSizes.size() ? m_BoxSegmentSizes[i] : StyleBaseSize(), &poly);
            DrawPointList(curve->GetPattern(), dc, poly, 0, ToolLineWidth(), g_MarkColor1);
        }
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT && CurveOf(pick.m_Line1) && pick.m_pPiece) {
        DrawPointList(pick.m_pPiece, dc, pick.m_Line1.m_Polyline, 0, ToolLineWidth(), g_MarkColor1);
    }
    if (m_nStep == 0) {
        DrawGroup(dc, m_Groups[0], g_MarkColor1);
    } else if (m_nStep == 1) {
        DrawGroup(dc, m_Groups[0], g_MarkColor2);
        DrawGroup(dc, m_Groups[1], g_MarkColor1);
    } else {
        DrawGroup(dc, m_Groups[0], g_MarkColor2);
        DrawGroup(dc, m_Groups[1], g_MarkColor3);
        DrawPreview(dc);
    }
}
