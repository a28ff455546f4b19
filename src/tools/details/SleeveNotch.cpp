#include "tools/details/SleeveNotch.h"

#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Dialog.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/details/SleeveNotchDlg.h"
#include "tools/ToolCatalog.h"
#include "tools/details/DetailsTools.h"
#include "tools/details/EqualNotch.h"
#include "tools/details/Notch.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kCursorSleeveNotch = 894;
constexpr UINT kPromptFirstRun = 40104;  // to 40107, one per run
constexpr int kSingleNotch = 1;
constexpr int kDoubleNotch = 2;

CGPCurve* EdgeCurve(const CLineRef& edge) { return dynamic_cast<CGPCurve*>(edge.m_pCurve); }

}  // namespace

CTSleeveNotch::CTSleeveNotch() { CTSleeveNotch::Reset(); }

void CTSleeveNotch::Reset() {
    for (int r = 0; r < RUNS; ++r) {
        m_Lines[r].clear();
        m_Runs[r].clear();
        m_Starts[r].clear();
    }
    m_pOpenDialog = nullptr;
    CTKSTool::Reset();
}

void CTSleeveNotch::SegmentPolyline(const CLineRef& edge, const CLineRef& segment, int size, CPointList* out) {
    CTEqualNotch::EdgePolyline(edge, size, out);
    if (segment.m_CtrlPoints.size() < 2 || segment.m_CtrlPoints.size() == edge.m_CtrlPoints.size()) return;
    const CGDPPoint* first = segment.m_CtrlPoints.front()->m_pPoint;
    const CGDPPoint* second = segment.m_CtrlPoints.back()->m_pPoint;
    if (!first || !second || size < 0 || size >= first->GetPosCount() || size >= second->GetPosCount()) return;
    const CPoint a = first->GetPos(size), b = second->GetPos(size);
    CPointList part;
    // A grading point off the edge's polyline leaves the whole edge.
    if (ExtractOpenPart(StyleUnitsPerMM(), *out, a.x, a.y, b.x, b.y, part) && part.GetCount() >= 2) *out = part;
}

bool CTSleeveNotch::PickSegment(const CLineRef& edge, CLineRef* segment, CGDPPoint** start) {
    *segment = edge;
    *start = nullptr;
    const int base = StyleBaseSize();
    CPointList whole;
    CTEqualNotch::EdgePolyline(edge, base, &whole);
    if (edge.m_CtrlPoints.size() < 2 || whole.GetCount() < 2) return false;
    CPoint at;
    const bool picked = CTEqualNotch::PickedPoint(edge, whole, &at);
    // The boundaries: the ends and the grading points between them.
    std::vector<std::size_t> bounds{0};
    for (std::size_t i = 1; i + 1 < edge.m_CtrlPoints.size(); ++i)
        if (edge.m_CtrlPoints[i]->m_bGrading) bounds.push_back(i);
    bounds.push_back(edge.m_CtrlPoints.size() - 1);
    if (picked && bounds.size() > 2) {
        double best = -1.0;
        for (std::size_t j = 0; j + 1 < bounds.size(); ++j) {
            CLineRef part = edge;
            part.m_CtrlPoints.assign(edge.m_CtrlPoints.begin() + static_cast<std::ptrdiff_t>(bounds[j]),
                                     edge.m_CtrlPoints.begin() + static_cast<std::ptrdiff_t>(bounds[j + 1]) + 1);
            CPointList poly;
            SegmentPolyline(edge, part, base, &poly);
            const double d = DistanceToPolyline(at.x, at.y, poly);
            if (best < 0.0 || d < best) {
                best = d;
                *segment = part;
            }
        }
    }
    std::vector<CGDPPoint*> starts;
    // The start is the first end only when the part before the pick is
    // strictly shorter: a pick halfway starts from the last end.
    CTEqualNotch::FindGroupStarts(
        {*segment}, base, &starts, [&](std::size_t, int size, CPointList* out) { SegmentPolyline(edge, *segment, size, out); },
        true);
    *start = starts.empty() ? nullptr : starts.front();
    return true;
}

CTEqualNotch::CEdgePolylines CTSleeveNotch::RunPolylines(int run) const {
    return [this, run](std::size_t i, int size, CPointList* out) {
        out->RemoveAll();
        if (run >= 0 && run < RUNS && i < m_Lines[run].size() && i < m_Runs[run].size())
            SegmentPolyline(m_Lines[run][i], m_Runs[run][i], size, out);
    };
}

void CTSleeveNotch::AddSegment(const CLineRef& edge, bool toggle) {
    CLineRef segment;
    CGDPPoint* start = nullptr;
    if (!PickSegment(edge, &segment, &start) || !start) return;
    std::vector<CLineRef>& lines = m_Lines[m_nStep];
    std::vector<CLineRef>& run = m_Runs[m_nStep];
    std::vector<CGDPPoint*>& starts = m_Starts[m_nStep];
    std::size_t at = 0;
    if (CTEqualNotch::FindEdgeInGroup(run, segment, &at)) {
        if (!toggle) return;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        run.erase(run.begin() + static_cast<std::ptrdiff_t>(at));
        starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(at));
        return;
    }
    lines.push_back(edge);
    run.push_back(segment);
    starts.push_back(start);
}

// ---- the mouse.

int CTSleeveNotch::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorSleeveNotch);
    m_ptBoxEnd = pt;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
    state.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER;
    state.m_nSizeFilter = StyleBaseSize();
    state.m_pPieceFilter = nullptr;
    const int hit = CTKSTool::OnMouseMove(flags, pt);
    SetPrompt(m_nStep < RUNS ? kPromptFirstRun + static_cast<UINT>(m_nStep) : kIdlePromptId);
    RedrawToolGraphics();
    return hit;
}

int CTSleeveNotch::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (m_nStep >= RUNS) return 0;
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_PIECE_ELEMENT && EdgeCurve(pick.m_Line1) && pick.m_Line1.m_CtrlPoints.size() > 1) {
        CLineRef edge = pick.m_Line1;
        edge.m_Polyline.RemoveAll();
        edge.m_Polyline.AddTail(pick.m_pt);  // the click, in the piece's frame
        AddSegment(edge, true);
    } else if (!m_bBoxPick) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    }
    Redraw();
    return 1;
}

int CTSleeveNotch::OnLButtonUp(UINT flags, CPoint pt) {
    if (!m_bBoxPick) return 0;
    OnMouseMove(flags, pt);
    if (m_nStep < RUNS) {
        // A box only adds.
        for (const CLineRef& found : m_BoxSegments) {
            if (!EdgeCurve(found) || found.m_CtrlPoints.size() < 2) continue;
            CLineRef edge = found;
            edge.m_Polyline.RemoveAll();
            // The box's corners, as the view has them.
            edge.m_Polyline.AddTail(m_ptBoxStart);
            edge.m_Polyline.AddTail(pt);
            AddSegment(edge, false);
        }
    }
    ClearBoxPick();
    Redraw();
    return 1;
}

int CTSleeveNotch::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 0 && m_Runs[0].empty()) return CTKSTool::OnRButtonDown(flags, pt);
    if (m_nStep < RUNS && !m_Runs[m_nStep].empty()) {
        ++m_nStep;
        OnMouseMove(flags, pt);
        if (m_nStep == RUNS) Finish();
    }
    Redraw();
    return 1;
}

// ---- the runs.

std::vector<int> CTSleeveNotch::RunLengths(int run) const {
    const CGStyle* style = GetStyle();
    const auto sizes = static_cast<std::size_t>(style ? std::max(0, style->GetSizeCount()) : 0);
    if (run < 0 || run >= RUNS || m_Starts[run].size() != m_Runs[run].size() || m_Lines[run].size() != m_Runs[run].size())
        return std::vector<int>(sizes, 0);
    return CTEqualNotch::GroupLengths(m_Runs[run], RunPolylines(run));
}

int CTSleeveNotch::LocateNotch(int size, int run, int otherEnd, int distance, CGNotchGeometry* notch) const {
    if (notch) *notch = CGNotchGeometry();
    if (run < 0 || run >= RUNS) return -1;
    if (m_Lines[run].size() != m_Runs[run].size()) return -1;
    return CTEqualNotch::LocateOnGroup(size, m_Runs[run], m_Starts[run], otherEnd, distance, notch, RunPolylines(run));
}

int CTSleeveNotch::LocateDoubleNotch(int size, int run, int otherEnd, int distance,
                                     std::vector<CGNotchGeometry>* notches) const {
    notches->clear();
    CGNotchGeometry single;
    const int edge = LocateNotch(size, run, otherEnd, distance, &single);
    if (edge < 0) return edge;
    CGPCurve* curve = EdgeCurve(m_Runs[run][static_cast<std::size_t>(edge)]);
    if (!curve) return -1;
    // Along the whole outline, as the notch itself spaces its pair: round a
    // corner the second one stands on the next edge.
    const CPointList& ring = curve->PolylineRef(size);
    const int spacing = std::abs(SettingToUnits(g_DoubleNotchSpacing));
    // Without a spacing the pair is made as one notch: the preview shows that one.
    if (spacing == 0) {
        notches->push_back(single);
        return edge;
    }
    const double half = SettingToUnits(g_NotchWidth) / 2.0;
    const CPoint p = single.m_Base;
    // A pair in one direction starts at the point and goes on the way its
    // distance runs from the notch's anchor (forward when it stands on the
    // anchor); else it stands half the spacing either side.
    double offsets[2] = {-spacing / 2.0, spacing / 2.0};
    if (g_MultiNotchOneWay) {
        const CLineRef& segment = m_Runs[run][static_cast<std::size_t>(edge)];
        const bool startsAtFirst = m_Starts[run][static_cast<std::size_t>(edge)] == segment.m_CtrlPoints.front()->m_pPoint;
        const bool fromLast = (otherEnd != 0) == startsAtFirst;
        const CGDPPoint* anchor = (fromLast ? segment.m_CtrlPoints.back() : segment.m_CtrlPoints.front())->m_pPoint;
        const bool onAnchor = anchor && size < anchor->GetPosCount() && anchor->GetPos(size) == p;
        offsets[0] = 0.0;
        offsets[1] = fromLast && !onAnchor ? -spacing : spacing;
    }
    for (const double along : offsets) {
        CPoint q = p;
        if (!PointAtDistanceOnClosed(ring, p.x, p.y, along, q)) q = p;
        CPoint side1 = q;
        if (!PointAtDistanceOnClosed(ring, q.x, q.y, half, side1)) side1 = q;
        notches->push_back(CTEqualNotch::NotchRecord(q, side1, curve));
    }
    return edge;
}

void CTSleeveNotch::FindCapTopPoints(int size, std::vector<CGPCtrlPoint*>* points,
                                     std::vector<CGNotchGeometry>* notches) const {
    points->clear();
    if (notches) notches->clear();
    std::vector<CGPCtrlPoint*> front, back;
    for (const CLineRef& edge : m_Runs[FRONT_CAP]) front.insert(front.end(), edge.m_CtrlPoints.begin(), edge.m_CtrlPoints.end());
    for (const CLineRef& edge : m_Runs[BACK_CAP]) back.insert(back.end(), edge.m_CtrlPoints.begin(), edge.m_CtrlPoints.end());
    for (auto it = front.rbegin(); it != front.rend(); ++it) {
        CGPCtrlPoint* cp = *it;
        if (!cp || !cp->m_bGrading || !cp->m_pPoint || std::find(back.begin(), back.end(), cp) == back.end() ||
            std::find(points->begin(), points->end(), cp) != points->end())
            continue;
        points->push_back(cp);
        if (!notches) continue;
        CGPCurve* curve = cp->GetCurve();
        const CPoint at = size < cp->m_pPoint->GetPosCount() ? cp->m_pPoint->GetPos(size) : CPoint();
        CPoint side1 = at;
        if (curve) PointAtDistanceOnClosed(curve->PolylineRef(size), at.x, at.y, SettingToUnits(g_NotchWidth) / 2.0, side1);
        notches->push_back(CTEqualNotch::NotchRecord(at, side1, curve));
    }
}

int CTSleeveNotch::RunDistance(int run, std::size_t k) const {
    const CSleeveNotchDlg* dlg = m_pOpenDialog;
    if (!dlg) return 0;
    const auto at = [k](const std::vector<int>& a) { return k < a.size() ? a[k] : 0; };
    switch (run) {
    case FRONT_ARMHOLE: return at(dlg->FrontArmhole());
    case FRONT_CAP: return at(dlg->FrontArmhole()) + at(dlg->FrontCapEase());
    case BACK_ARMHOLE: return at(dlg->BackArmhole());
    default: return at(dlg->BackArmhole()) + at(dlg->BackCapEase());
    }
}

void CTSleeveNotch::CreateSleeveNotches() {
    const CGStyle* style = GetStyle();
    const CSleeveNotchDlg* dlg = m_pOpenDialog;
    if (!style || !dlg) return;
    const auto sizes = static_cast<std::size_t>(std::max(0, style->GetSizeCount()));
    const int spacing = std::abs(SettingToUnits(g_DoubleNotchSpacing));
    for (int run = 0; run < RUNS; ++run) {
        std::vector<int> distances(sizes, 0);
        for (std::size_t k = 0; k < sizes; ++k) distances[k] = RunDistance(run, k);
        const int kind = run == FRONT_ARMHOLE || run == FRONT_CAP ? kSingleNotch : kDoubleNotch;
        if (m_Lines[run].size() == m_Runs[run].size())
            CTEqualNotch::CreateGroupNotches(m_Runs[run], m_Starts[run], distances, dlg->OtherEnd(), kind, spacing,
                                             RunPolylines(run));
    }
    std::vector<CGPCtrlPoint*> tops;
    FindCapTopPoints(StyleBaseSize(), &tops, nullptr);
    for (CGPCtrlPoint* cp : tops) {
        CGPCurve* curve = cp->GetCurve();
        CGPattern* piece = curve ? curve->GetPattern() : nullptr;
        if (!piece) continue;
        auto* notch = new CGNotch(piece);
        piece->AddPrimitive(notch);
        for (int s = 0; s < static_cast<int>(sizes); ++s)
            if (piece->IsInSize(s, curve)) piece->AddToSize(s, notch);
        notch->SetByUniformDistance(curve, cp->m_pPoint, 0, kSingleNotch, spacing, g_MultiNotchOneWay);
        CNotchAttributes attributes = DefaultNotchAttributes(nullptr);
        attributes.output = g_NotchCommand;
        notch->SetNotchAttributes(attributes);
        notch->SetModified(-1);
    }
    for (const std::vector<CLineRef>& run : m_Runs)
        for (const CLineRef& e : run)
            if (CGPCurve* curve = EdgeCurve(e)) curve->GetPattern()->MarkChanged(-1);
}

// ---- the finish and the ways out.

void CTSleeveNotch::Finish() {
    if (m_nStep == RUNS && !m_pOpenDialog) {
        CSleeveNotchDlg dlg;
        std::vector<int> armholes = RunLengths(FRONT_ARMHOLE), caps = RunLengths(FRONT_CAP);
        const std::vector<int> backArmholes = RunLengths(BACK_ARMHOLE), backCaps = RunLengths(BACK_CAP);
        for (std::size_t k = 0; k < armholes.size() && k < backArmholes.size(); ++k) armholes[k] += backArmholes[k];
        for (std::size_t k = 0; k < caps.size() && k < backCaps.size(); ++k) caps[k] += backCaps[k];
        dlg.ArmholeTotals() = armholes;
        dlg.CapTotals() = caps;
        dlg.m_fnChanged = [] { RedrawToolGraphics(); };
        dlg.m_fnSizeShown = [] { Redraw(); };
        m_pOpenDialog = &dlg;
        SetPrompt(kIdlePromptId);
        if (dlg.DoModal() == IDOK) {
            SaveUndo();
            CreateSleeveNotches();
        }
        m_pOpenDialog = nullptr;
    }
    Reset();
    CTKSTool::Finish();
    Redraw();
}

void CTSleeveNotch::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

// ---- drawing.

void CTSleeveNotch::DrawSegment(CDC* dc, const CLineRef& edge, const CLineRef& segment, CGDPPoint* start) const {
    CGPCurve* curve = EdgeCurve(edge);
    if (!curve) return;
    const int base = StyleBaseSize();
    CPointList poly;
    SegmentPolyline(edge, segment, base, &poly);
    DrawPointList(curve->GetPattern(), dc, poly, 0, ToolLineWidth(), g_MarkColor1);
    if (start && base < start->GetPosCount()) {
        const CPoint at = start->GetPos(base);
        DrawPointMark(curve->GetPattern(), dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    }
}

void CTSleeveNotch::DrawNotchPreview(CDC* dc, CGPattern* piece, const CGNotchGeometry& notch) const {
    const float width = static_cast<float>(g_LineThickness + 1);
    DrawPointList(piece, dc, CPointList{notch.m_Base, notch.m_Tip}, 0, width, g_MarkColor1);
    DrawPointList(piece, dc, CPointList{notch.m_TipPlus, notch.m_TipMinus}, 0, width, g_MarkColor1);
}

void CTSleeveNotch::PreviewNotches(CDC* dc) const {
    const CSleeveNotchDlg* dlg = m_pOpenDialog;
    const CGStyle* style = GetStyle();
    if (!dlg || !style) return;
    const auto pieceOf = [this](int run, int edge) {
        CGPCurve* curve = EdgeCurve(m_Runs[run][static_cast<std::size_t>(edge)]);
        return curve ? curve->GetPattern() : nullptr;
    };
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        const CGSize* size = style->GetSize(s);
        if (!size || !size->IsShown()) continue;
        for (int run = 0; run < RUNS; ++run) {
            const int d = RunDistance(run, static_cast<std::size_t>(s));
            if (run == FRONT_ARMHOLE || run == FRONT_CAP) {
                CGNotchGeometry notch;
                const int edge = LocateNotch(s, run, dlg->OtherEnd(), d, &notch);
                if (edge >= 0) DrawNotchPreview(dc, pieceOf(run, edge), notch);
            } else {
                std::vector<CGNotchGeometry> pair;
                const int edge = LocateDoubleNotch(s, run, dlg->OtherEnd(), d, &pair);
                for (const CGNotchGeometry& notch : pair) DrawNotchPreview(dc, pieceOf(run, edge), notch);
            }
        }
        std::vector<CGPCtrlPoint*> tops;
        std::vector<CGNotchGeometry> notches;
        FindCapTopPoints(s, &tops, &notches);
        for (std::size_t i = 0; i < tops.size() && i < notches.size(); ++i)
            if (CGPCurve* curve = tops[i]->GetCurve()) DrawNotchPreview(dc, curve->GetPattern(), notches[i]);
    }
}

void CTSleeveNotch::Draw(CDC* dc) {
    if (m_pOpenDialog) {
        PreviewNotches(dc);
        return;
    }
    for (int run = 0; run < RUNS; ++run)
        for (std::size_t i = 0; i < m_Runs[run].size() && i < m_Lines[run].size(); ++i)
            DrawSegment(dc, m_Lines[run][i], m_Runs[run][i], nullptr);
    // What a click or the box would choose, with its start end.
    const auto drawPicked = [&](const CLineRef& edge) {
        CLineRef segment;
        CGDPPoint* start = nullptr;
        if (PickSegment(edge, &segment, &start)) DrawSegment(dc, edge, segment, start);
    };
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_bBoxPick) {
        if (const CGStyle* style = GetStyle()) {
            const CPoint a = style->ScreenToModel(m_ptBoxStart), b = style->ScreenToModel(m_ptBoxEnd);
            DrawPointList(nullptr, dc, CPointList{a, CPoint(b.x, a.y), b, CPoint(a.x, b.y), a}, 0,
                          ToolLineWidth(), g_MarkColor1);
        }
        for (const CLineRef& found : m_BoxSegments) {
            CLineRef edge = found;
            edge.m_Polyline.RemoveAll();
            edge.m_Polyline.AddTail(m_ptBoxStart);
            edge.m_Polyline.AddTail(m_ptBoxEnd);
            drawPicked(edge);
        }
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT && EdgeCurve(pick.m_Line1) && pick.m_Line1.m_CtrlPoints.size() > 1) {
        CLineRef edge = pick.m_Line1;
        edge.m_Polyline.RemoveAll();
        edge.m_Polyline.AddTail(pick.m_pt);
        drawPicked(edge);
    }
}
