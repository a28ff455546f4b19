// The flounce tool (see Flouncing.h).
#include "tools/pleats/Flouncing.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"
#include "tools/cutting/PieceBuilder.h"
#include "tools/spread/SpreadBuilder.h"

#include <cmath>
#include <cstdlib>

namespace flounce {

constexpr double kPi = 3.14159265359;

double ExactLength(const CPointList& polyline) {
    double length = 0.0;
    PolylineLengthEx(polyline, length);
    return length;
}

void Append(CPointList& to, const CPointList& from) {
    for (CPoint p : from) to.AddTail(p);
}

// The piece's points appended, its first dropped when the list already ends a piece.
void AppendKeys(CPointList& to, CPointList keys) {
    if (!to.IsEmpty() && !keys.IsEmpty()) keys.RemoveHead();
    Append(to, keys);
}

CPointList Arc(CPoint a, CPoint b, CPoint c, int u) {
    CPointList arc;
    ArcPolylineThrough3Points(a.x, a.y, b.x, b.y, c.x, c.y, arc, 0.05 * u);
    return arc;
}

// The key points of a polyline from the given ones: a spline's keys within
// 0.05/0.1 mm, else the polyline divided every `division` mm.
CPointList KeyPointsOf(const CPointList& polyline, CPointList keys, double divisionMM, int u) {
    if (polyline.GetCount() <= 2) return polyline;
    if (FitSplineKeyPointsEx(u, polyline, keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, 0)) return keys;
    const double length = ExactLength(polyline);
    const int n = static_cast<int>(std::floor(length / (divisionMM * u))) + 1;
    keys.RemoveAll();
    keys.AddTail(polyline.GetHead());
    for (int i = 1; i < n; ++i) {
        CPoint at = polyline.GetHead();
        PointAtDistanceFromPos(polyline, polyline.GetHeadPosition(), i * length / n, at);
        keys.AddTail(at);
    }
    keys.AddTail(polyline.GetTail());
    return keys;
}

CPointList HeadAndTail(const CPointList& polyline) {
    CPointList ends;
    ends.AddTail(polyline.GetHead());
    ends.AddTail(polyline.GetTail());
    return ends;
}

// A node on the same design point as n, a corner ending a line.
CGDCtrlPoint* EndNodeOn(const CGDCtrlPoint* n) {
    auto* copy = new CGDCtrlPoint();
    copy->m_nType = NODE_CORNER;
    copy->m_nGrading = 1;
    copy->m_pPoint = n->m_pPoint;
    return copy;
}

CPointList BasePolyline(CGDPLine* line, int size) {
    CPointList polyline;
    if (line) line->BuildSizePolyline(size, &polyline);
    return polyline;
}

CPointList Reversed(const CPointList& polyline) {
    CPointList out;
    for (CPoint p : polyline) out.AddHead(p);
    return out;
}

// The length of the given edge (mode 0 the inner, 1 the outer); with none
// the other length is 0 too and nothing is built.
double GivenLength(CFlounceLengthParams& p, int mode) {
    const double h = static_cast<double>(std::llabs(mode == 0 ? p.nInnerLength : p.nOuterLength));
    if (h == 0) (mode == 0 ? p.nOuterLength : p.nInnerLength) = 0;
    return h;
}

}  // namespace flounce

CTFlouncing::CTFlouncing() { CTFlouncing::Reset(); }

void CTFlouncing::Reset() {
    for (CPointList* list : {&m_RoundInnerKeys, &m_RoundOuterKeys, &m_RoundInner, &m_RoundOuter, &m_SpiralInner,
                             &m_SpiralOuter})
        list->RemoveAll();
    m_pRoundDialog = nullptr;
    m_bBoxPick = 0;
    CTKSTool::Reset();
}

int CTFlouncing::PickCentre(UINT flags, CPoint pt, int detail) {
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nSizeFilter = StyleBaseSize();
    state.m_pPieceFilter = nullptr;
    state.m_nDetailMask = detail;
    return CTKSTool::OnMouseMove(flags, pt);
}

int CTFlouncing::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kFlounceCursor);
    m_ptBoxEnd = pt;
    int found = 0;
    if (m_nStep == 0) {
        found = PickCentre(flags, pt, PD_POINT | PD_CROSSING);
        const int kind = m_PickState.m_Pick.m_nKind;
        if (kind != PICK_POINT && kind != PICK_CROSSING) found = PickCentre(flags, pt, PD_FREE);
        SetPrompt(kPromptFlounceStart);
    }
    RedrawToolGraphics();
    return found;
}

void CTFlouncing::StartBand(CPoint pt) {
    if (m_bBoxPick) return;
    m_bBoxPick = 1;
    m_ptBoxStart = m_ptBoxEnd = pt;
}

int CTFlouncing::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    int result = 0;
    if (m_nStep == 0) {
        const int kind = m_PickState.m_Pick.m_nKind;
        if (kind == PICK_POINT || kind == PICK_CROSSING) MakeRoundFlounce();
        else StartBand(pt);
        result = 1;
    }
    Redraw();
    return result;
}

int CTFlouncing::OnLButtonUp(UINT flags, CPoint pt) {
    if (!m_bBoxPick) return 0;
    OnMouseMove(flags, pt);
    const CPoint start = m_ptBoxStart, end = m_ptBoxEnd;
    m_bBoxPick = 0;
    // A click that did not drag counts as a click on the place.
    if (m_nStep == 0 && PointDistance(start, end) < 20) {
        PickCentre(flags, pt, PD_FREE | PD_POINT | PD_CROSSING);
        MakeRoundFlounce();
    }
    Redraw();
    return 1;
}

int CTFlouncing::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 0 && !m_bBoxPick) CTKSTool::OnRButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    return 1;
}

void CTFlouncing::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTFlouncing::Finish() {
    Reset();
    CTKSTool::Finish();
    Redraw();
}

int CTFlouncing::UndoStep() {
    if (m_bBoxPick) m_bBoxPick = 0;
    else Reset();
    OnMouseMove(0, m_ptBoxEnd);
    return 1;
}

int CTFlouncing::CanUndoStep() { return m_nStep > 0 || m_bBoxPick ? 1 : 0; }

void CTFlouncing::MakeRoundFlounce() {
    CFlounceLengthDlg dlg(this);
    m_nStep = 4;
    SetPrompt(kIdlePromptId);
    m_ptCentre = m_PickState.m_Pick.m_pt;
    m_pRoundDialog = &dlg;
    const int answer = dlg.DoModal();
    m_pRoundDialog = nullptr;
    if (answer == IDOK) {
        const bool makePiece = dlg.m_bMakePiece != 0;
        if (m_nRoundSpiral == 0) CommitRoundFlounce(m_RoundInnerKeys, m_RoundOuterKeys, makePiece);
        else if (m_nRoundSpiral == 1) CommitSpiralFlounce(m_SpiralInner, m_SpiralOuter, makePiece);
        Finish();
    } else {
        Reset();
    }
    Redraw();
}

// ---- the round flounce.

void CTFlouncing::PreviewRoundFlounce(CFlounceLengthParams& p) {
    m_nRoundSpiral = p.nSpiral;
    if (p.nSpiral == 0) BuildRoundSpiral1(p);
    else if (p.nSpiral == 1) BuildRoundSpiral2(p);
    Redraw();
}

void CTFlouncing::ArcKeyPoints(const CPointList& arc, CPointList& out) {
    out.RemoveAll();
    if (arc.IsEmpty()) return;
    CPoint middle = arc.GetHead();
    PointAtDistanceFromPos(arc, arc.GetHeadPosition(), flounce::ExactLength(arc) / 2.0, middle);
    out.AddTail(arc.GetHead());
    out.AddTail(middle);
    out.AddTail(arc.GetTail());
}

void CTFlouncing::TrimToLength(CPointList& inner, CPointList& outer, CPoint o, double length, int mode, int u) {
    CPointList& given = mode == 1 ? outer : inner;
    CPointList& other = mode == 1 ? inner : outer;
    if (given.GetCount() < 2) return;
    CPoint x = given.GetHead();
    PointAtDistanceFromPos(given, given.GetHeadPosition(), length, x);
    CPointList part;
    if (PolylineStartToPoint(u, given, x.x, x.y, part)) given = part;
    CPointList hits;
    if (x == o || !IntersectRayPolyline(o.x, o.y, x.x, x.y, other, hits) || hits.IsEmpty()) return;
    int dist = 0;
    const CPoint y = NearestPointInList(x.x, x.y, hits, dist);
    part.RemoveAll();
    if (PolylineStartToPoint(u, other, y.x, y.y, part)) other = part;
}

void CTFlouncing::BuildRoundSpiral1(CFlounceLengthParams& p) {
    for (CPointList* list : {&m_RoundInnerKeys, &m_RoundOuterKeys, &m_RoundInner, &m_RoundOuter}) list->RemoveAll();
    const int u = StyleUnitsPerMM();
    const long long w = std::llabs(p.nWidth), d = std::llabs(p.nInnerDiameter);
    if (w == 0 || d == 0) return;
    const int mode = p.nLengthMode == 1 ? 1 : 0;
    int& other = mode == 0 ? p.nOuterLength : p.nInnerLength;
    double h = flounce::GivenLength(p, mode);
    if (h == 0) return;
    const CPoint c = m_ptCentre;
    CPoint m0, m1;
    Midpoint(static_cast<int>(c.x - d), c.y, c.x, c.y, m0);
    Midpoint(static_cast<int>(c.x - d), c.y, static_cast<int>(c.x + w), c.y, m1);
    for (int k = 0; k < 2 * kMaxTurns; ++k) {
        const int r = RoundClamp((static_cast<double>(d) + static_cast<double>(k) * static_cast<double>(w)) / 2.0);
        const int big = r + static_cast<int>(w);
        const CPoint o = k % 2 == 0 ? m0 : m1;
        const int s = k % 2 == 0 ? 1 : -1;
        // Even half circles run below the centre line from right to left, odd ones above from left to right.
        const CPoint ia(o.x + s * r, o.y), ib(o.x, o.y + s * r), ic(o.x - s * r, o.y);
        const CPoint oa(o.x + s * big, o.y), ob(o.x, o.y + s * big), oc(o.x - s * big, o.y);
        CPointList inner = flounce::Arc(ia, ib, ic, u), outer = flounce::Arc(oa, ob, oc, u);
        CPointList innerKeys{ia, ib, ic}, outerKeys{oa, ob, oc};
        const double len = flounce::ExactLength(mode == 0 ? inner : outer);
        const bool last = std::fabs(len - h) < u || len > h;
        if (len > h && std::fabs(len - h) >= u) {
            TrimToLength(inner, outer, o, h, mode, u);
            ArcKeyPoints(inner, innerKeys);
            ArcKeyPoints(outer, outerKeys);
        }
        flounce::AppendKeys(m_RoundInnerKeys, innerKeys);
        flounce::AppendKeys(m_RoundOuterKeys, outerKeys);
        flounce::Append(m_RoundInner, inner);
        flounce::Append(m_RoundOuter, outer);
        if (last) break;
        h -= RoundClamp(len);
    }
    other = mode == 0 ? PolylineLength(m_RoundOuter) : PolylineLength(m_RoundInner);
}

void CTFlouncing::BuildRoundSpiral2(CFlounceLengthParams& p) {
    m_SpiralInner.RemoveAll();
    m_SpiralOuter.RemoveAll();
    const int u = StyleUnitsPerMM();
    const double w = static_cast<double>(std::llabs(p.nWidth));
    if (w == 0) return;
    const int mode = p.nLengthMode == 1 ? 1 : 0;
    int& other = mode == 0 ? p.nOuterLength : p.nInnerLength;
    double h = flounce::GivenLength(p, mode);
    if (h == 0) return;
    const CPoint c = m_ptCentre;
    const long long firstAngle = p.nStartAngle;
    for (long long a = firstAngle; a < firstAngle + 360LL * kMaxTurns; ++a) {
        const int d = RoundClamp(static_cast<double>(a) * w / 360.0);
        const int e = RoundClamp(d + w);
        CPoint in(RoundClamp(c.x + static_cast<double>(d)), c.y), out(RoundClamp(c.x + static_cast<double>(e)), c.y);
        const double angle = static_cast<double>(a) * flounce::kPi / 180.0;
        RotatePointInPlace(in, c, std::sin(angle), std::cos(angle));
        RotatePointInPlace(out, c, std::sin(angle), std::cos(angle));
        if (m_SpiralInner.IsEmpty()) {
            m_SpiralInner.AddTail(in);
            m_SpiralOuter.AddTail(out);
            continue;
        }
        CPointList inner{m_SpiralInner.GetTail(), in}, outer{m_SpiralOuter.GetTail(), out};
        const double len = flounce::ExactLength(mode == 0 ? inner : outer);
        const bool close = std::fabs(len - h) < 0.1 * u;
        if (!close && len > h) TrimToLength(inner, outer, c, h, mode, u);
        flounce::Append(m_SpiralInner, inner);
        flounce::Append(m_SpiralOuter, outer);
        if (close || len > h) break;
        h -= RoundClamp(len);
    }
    other = mode == 0 ? PolylineLength(m_SpiralOuter) : PolylineLength(m_SpiralInner);
}

// ---- the commits.

void CTFlouncing::KeyNodes(CPointList keys, CGDCtrlPointList& nodes) {
    RemoveDuplicatePointsOpen(keys);
    CGStyle* style = GetStyle();
    if (!style || keys.GetCount() < 2) return;
    CSpreadBuilder make(style, style->GetUnitsPerMM());
    for (CPoint p : keys) nodes.AddTail(make.NewNode(p, NODE_CURVE));
    for (CGDCtrlPoint* end : {nodes.GetHead(), nodes.GetTail()}) {
        end->m_nType = NODE_CORNER;
        end->m_nGrading = 1;
    }
}

void CTFlouncing::NodesFromArcKeys(const CPointList& keys, CGDCtrlPointList& nodes) {
    const int u = StyleUnitsPerMM();
    std::vector<CPoint> k;
    for (CPoint p : keys) k.push_back(p);
    CPointList all;
    for (std::size_t i = 0; i + 2 < k.size(); i += 2) {
        const CPointList arc = flounce::Arc(k[i], k[i + 1], k[i + 2], u);
        flounce::Append(all, flounce::KeyPointsOf(arc, CPointList{k[i], k[i + 1], k[i + 2]}, 20.0, u));
    }
    KeyNodes(all, nodes);
}

void CTFlouncing::NodesFromPolyline(const CPointList& polyline, CGDCtrlPointList& nodes) {
    if (polyline.GetCount() < 2) return;
    KeyNodes(flounce::KeyPointsOf(polyline, flounce::HeadAndTail(polyline), 20.0, StyleUnitsPerMM()), nodes);
}

void CTFlouncing::DropCloseNodes(CGDCtrlPointList& nodes) {
    CGStyle* style = GetStyle();
    if (!style || nodes.GetCount() < 3) return;
    const int base = style->GetBaseSizeIndex();
    const double limit = 0.1 * style->GetUnitsPerMM();
    CGDCtrlPointList kept;
    kept.AddTail(nodes.RemoveHead());
    CGDCtrlPoint* last = nodes.RemoveTail();
    while (!nodes.IsEmpty()) {
        CGDCtrlPoint* n = nodes.RemoveHead();
        double exact = 0.0;
        PointDistanceEx(kept.GetTail()->m_pPoint->GetPos(base), n->m_pPoint->GetPos(base), exact);
        if (exact < limit) {
            style->DeleteCtrlPoint(n->m_pPoint);
            delete n;
        } else {
            kept.AddTail(n);
        }
    }
    kept.AddTail(last);
    nodes.AddTail(kept);
}

CGDPLine* CTFlouncing::NewDraftLine(CGDCtrlPointList& nodes) {
    CGStyle* style = GetStyle();
    if (!style || nodes.IsEmpty()) return nullptr;
    CSpreadBuilder make(style, style->GetUnitsPerMM());
    CGDPLine* line = make.NewLine(nodes, g_LineColor);
    make.DrawingSettings(line);
    line->Invalidate();
    return line;
}

bool CTFlouncing::CommitRoundFlounce(const CPointList& innerKeys, const CPointList& outerKeys, bool makePiece) {
    return CommitRound(innerKeys, outerKeys, true, makePiece);
}

bool CTFlouncing::CommitSpiralFlounce(const CPointList& inner, const CPointList& outer, bool makePiece) {
    return CommitRound(inner, outer, false, makePiece);
}

bool CTFlouncing::CommitRound(const CPointList& inner, const CPointList& outer, bool arcs, bool makePiece) {
    if (!GetStyle() || inner.GetCount() <= 2 || outer.GetCount() <= 2) return false;
    SaveUndo();
    CGDCtrlPointList innerNodes, outerNodes;
    if (arcs) {
        NodesFromArcKeys(inner, innerNodes);
        NodesFromArcKeys(outer, outerNodes);
    } else {
        NodesFromPolyline(inner, innerNodes);
        NodesFromPolyline(outer, outerNodes);
    }
    if (innerNodes.IsEmpty() || outerNodes.IsEmpty()) {
        // Degenerate edges: what was made goes again with the entry.
        for (CGDCtrlPointList* list : {&innerNodes, &outerNodes})
            while (!list->IsEmpty()) delete list->RemoveHead();
        RollBack();
        return false;
    }
    CGDCtrlPointList startNodes{flounce::EndNodeOn(innerNodes.GetHead()), flounce::EndNodeOn(outerNodes.GetHead())};
    CGDCtrlPointList endNodes{flounce::EndNodeOn(innerNodes.GetTail()), flounce::EndNodeOn(outerNodes.GetTail())};
    CGDPLine* innerLine = NewDraftLine(innerNodes);
    CGDPLine* outerLine = NewDraftLine(outerNodes);
    CGDPLine* closeStart = NewDraftLine(startNodes);
    CGDPLine* closeEnd = NewDraftLine(endNodes);
    if (makePiece) MakeFlouncePiece(innerLine, outerLine, closeEnd, closeStart);
    return true;
}

CGPattern* CTFlouncing::MakeFlouncePiece(CGDPLine* first, CGDPLine* second, CGDPLine* closeEnd, CGDPLine* closeStart) {
    CGStyle* style = GetStyle();
    if (!style || !first || !second) return nullptr;
    const int base = style->GetBaseSizeIndex();
    const CPointList a = flounce::BasePolyline(first, base), b = flounce::Reversed(flounce::BasePolyline(second, base));
    if (a.IsEmpty() || b.IsEmpty()) return nullptr;
    CContourParts parts;
    auto add = [&](CGDPLine* line, CPointList polyline) {
        if (polyline.GetCount() < 2) return;
        CLineRef part;
        part.m_pLine = line;
        part.m_Polyline = std::move(polyline);
        parts.push_back(std::move(part));
    };
    // The border runs along the first line, across its end, back along the
    // second and across the start; a closing is straight without its line.
    auto closing = [&](CGDPLine* line, CPoint from, CPoint to) {
        if (from == to) return;
        const CPointList polyline = flounce::BasePolyline(line, base);
        if (!polyline.IsEmpty() && polyline.GetHead() == from && polyline.GetTail() == to) add(line, polyline);
        else if (!polyline.IsEmpty() && polyline.GetHead() == to && polyline.GetTail() == from) add(line, flounce::Reversed(polyline));
        else add(nullptr, CPointList{from, to});
    };
    add(first, a);
    closing(closeEnd, a.GetTail(), b.GetHead());
    add(second, b);
    closing(closeStart, b.GetTail(), a.GetHead());
    CPieceCut cut;
    CGPattern* piece = MakePieceFromContour(style, parts, cut);
    if (!piece) return nullptr;
    g_PatternSelection.SelectOnly(piece);
    g_PatternSelection.SyncListBox();
    return piece;
}

void CTFlouncing::Draw(CDC* dc) {
    ClearCursorTexts();
    if (m_nStep == 4) {
        const CPointList& inner = m_nRoundSpiral == 1 ? m_SpiralInner : m_RoundInner;
        const CPointList& outer = m_nRoundSpiral == 1 ? m_SpiralOuter : m_RoundOuter;
        if (inner.GetCount() > 1 && outer.GetCount() > 1) {
            const float width = 1.0f + g_LineThickness;
            DrawPointList(nullptr, dc, inner, 0, width, g_MarkColor1);
            DrawPointList(nullptr, dc, outer, 0, width, g_MarkColor1);
            DrawPointList(nullptr, dc, CPointList{inner.GetHead(), outer.GetHead()}, 0, width, g_MarkColor1);
            DrawPointList(nullptr, dc, CPointList{inner.GetTail(), outer.GetTail()}, 0, width, g_MarkColor1);
        }
        return;
    }
    CTKSTool::Draw(dc);
}

void RegisterFlounceTool() { GetToolCatalog().SetFactory(ID_TOOL_FLOUNCE, MakeTool<CTFlouncing>); }
