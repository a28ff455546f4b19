// The traced contour: clicks, proposals, closing, steps back, drawing.
#include "tools/cutting/Trace.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "settings/ViewSettings.h"
#include "tools/cutting/Stitch.h"

#include <algorithm>
#include <map>
#include <cmath>

namespace {

constexpr int kCursorTrace = 603;

double Dist(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

int BaseSize() {
    CGStyle* style = CTKSTool::GetStyle();
    return style ? style->GetBaseSizeIndex() : 0;
}

// A line's base-size polyline, a closed line closed.
CPointList LinePolyline(CGDPLine* line) {
    CPointList poly;
    if (!line) return poly;
    line->BuildSizePolyline(BaseSize(), &poly);
    if (line->IsClosed() && poly.GetCount() > 1 && poly.GetHead() != poly.GetTail()) poly.AddTail(poly.GetHead());
    return poly;
}

void AppendWithoutRepeat(CPointList& to, const CPointList& from) {
    for (POSITION pos = from.GetHeadPosition(); pos;) {
        const CPoint p = from.GetNext(pos);
        if (to.IsEmpty() || to.GetTail() != p) to.AddTail(p);
    }
}

CPointList Reversed(const CPointList& list) {
    CPointList out;
    for (POSITION pos = list.GetTailPosition(); pos;) out.AddTail(list.GetPrev(pos));
    return out;
}

}  // namespace

CTScissors_M::CTScissors_M() {
    m_WorkParts.clear();
    m_MergeSameLine = 0;
}

double CTScissors_M::Tolerance() const { return 0.5 * StyleUnitsPerMM(); }

void CTScissors_M::Reset() {
    ReleaseHelper();
    m_CurrentPart.Clear();
    m_ContourParts.clear();
    m_Proposals.clear();
    m_ProposalColors.clear();
    m_ContourOutline.RemoveAll();
    m_LastPiece = nullptr;
    // The candidate lines stay: they are collected again only when empty.
    CTKSTool::Reset();
}

void CTScissors_M::Activate() {
    m_WorkParts.clear();
    Reset();
}

void CTScissors_M::Deactivate() {
    m_WorkParts.clear();
    Reset();
}

void CTScissors_M::Cancel() {
    Reset();
    Redraw();
}

CPoint CTScissors_M::StartPoint() const {
    if (!m_ContourParts.empty() && !m_ContourParts.front().m_Polyline.IsEmpty())
        return m_ContourParts.front().m_Polyline.GetHead();
    return m_CurrentPart.m_Polyline.IsEmpty() ? CPoint(0, 0) : m_CurrentPart.m_Polyline.GetHead();
}

CPoint CTScissors_M::EndPoint() const {
    if (!m_Proposals.empty() && !m_Proposals.back().m_Polyline.IsEmpty()) return m_Proposals.back().m_Polyline.GetTail();
    if (!m_ContourParts.empty() && !m_ContourParts.back().m_Polyline.IsEmpty())
        return m_ContourParts.back().m_Polyline.GetTail();
    return m_CurrentPart.m_Polyline.IsEmpty() ? CPoint(0, 0) : m_CurrentPart.m_Polyline.GetTail();
}

void CTScissors_M::FixCurrent() {
    if (m_CurrentPart.m_Polyline.GetCount() >= 2) m_ContourParts.push_back(m_CurrentPart);
    m_CurrentPart.Clear();
}

void CTScissors_M::StartAt(CPoint p) {
    m_CurrentPart.Clear();
    m_CurrentPart.m_Polyline.AddTail(p);
    m_nStep = 1;
}

void CTScissors_M::CollectVisibleLines() {
    m_WorkParts.clear();
    CGStyle* style = GetStyle();
    if (!style || !g_ShowDrafting) return;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos));
        if (!line || !line->IsVisible()) continue;
        CLineRef part;
        part.m_pLine = line;
        part.m_Polyline = LinePolyline(line);
        if (part.m_Polyline.GetCount() >= 2) m_WorkParts.push_back(std::move(part));
    }
}

int CTScissors_M::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorTrace);
    m_ptMouse = pt;
    m_Proposals.clear();
    m_ProposalColors.clear();
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nElementKinds = 3;
    state.m_nSizeFilter = BaseSize();
    state.m_pPieceFilter = nullptr;
    state.m_nDetailMask = m_nStep == 0 ? PD_POINT | PD_CROSSING : PD_POINT | PD_ON_LINE | PD_CROSSING;
    int found = CTKSTool::OnMouseMove(flags, pt);
    if (!found && m_nStep == 1) {
        state.m_nDetailMask = PD_FREE;
        found = CTKSTool::OnMouseMove(flags, pt);
    }
    UpdateProposals();
    RedrawToolGraphics();
    return found;
}

void CTScissors_M::UpdateProposals() {
    m_Proposals.clear();
    m_ProposalColors.clear();
    if (m_nStep == 0) return;
    const int u = StyleUnitsPerMM();
    const double tol = Tolerance();
    auto propose = [&](CGDPLine* line, const CPointList& poly, COLORREF colour) {
        if (poly.GetCount() < 2) return;
        CLineRef part;
        part.m_pLine = line;
        part.m_Polyline = poly;
        m_Proposals.push_back(std::move(part));
        m_ProposalColors.push_back(colour);
    };
    const CPickInfo& pick = m_PickState.m_Pick;
    const CPointList& current = m_CurrentPart.m_Polyline;
    if (m_nStep == 2 && current.GetCount() >= 1) {
        CGDPLine* line = m_CurrentPart.m_pLine;
        const CPointList poly = LinePolyline(line);
        const CPoint first = current.GetHead(), last = current.GetTail();
        auto towardEnd = [&](COLORREF colour) {
            CPointList out;
            if (current.GetCount() >= 2 && PolylineFromPointToward(u, first.x, first.y, last.x, last.y, poly, out))
                propose(line, out, colour);
        };
        bool crossing = false;
        if (IsOnLinePick(pick.m_nKind) && pick.m_Line1.m_pLine) {
            CGDPLine* other = pick.m_Line1.m_pLine;
            CPointList crossings;
            const CPointList otherPoly = LinePolyline(other);
            if (other != line) IntersectPolylines(poly, otherPoly, crossings);
            if (crossings.IsEmpty()) {
                towardEnd(g_MarkColor3);
            } else {
                crossing = true;
                const CPoint x = crossings.GetHead();
                CPointList toCrossing, fromCrossing, toward, beyond;
                if (ExtractOpenPart(u, poly, last.x, last.y, x.x, x.y, toCrossing)) propose(line, toCrossing, g_MarkColor1);
                if (ExtractOpenPart(u, otherPoly, x.x, x.y, pick.m_pt.x, pick.m_pt.y, fromCrossing))
                    propose(other, fromCrossing, g_MarkColor1);
                if (PolylineFromPointToward(u, x.x, x.y, pick.m_pt.x, pick.m_pt.y, otherPoly, toward) &&
                    PolylinePointToEnd(u, toward, pick.m_pt.x, pick.m_pt.y, beyond))
                    propose(other, beyond, g_MarkColor3);
            }
        } else if (current.GetCount() >= 2) {
            CPointList toward, beyond;
            if (PolylineFromPointToward(u, first.x, first.y, last.x, last.y, poly, toward) &&
                PolylinePointToEnd(u, toward, last.x, last.y, beyond))
                propose(line, beyond, g_MarkColor3);
        }
        if (m_Proposals.empty() && !crossing) return;
    }
    if (m_ContourParts.empty() && m_Proposals.empty()) return;
    // Automatic continuation along the lines that continue the trace without a branch.
    if (m_WorkParts.empty()) CollectVisibleLines();
    auto used = [&](const CGDPLine* line) {
        if (!line) return false;
        if (line == m_CurrentPart.m_pLine) return true;
        for (const CLineRef& p : m_ContourParts)
            if (p.m_pLine == line) return true;
        for (const CLineRef& p : m_Proposals)
            if (p.m_pLine == line) return true;
        return false;
    };
    // The candidates by their ends, so that each step finds those at the
    // trace's end without a walk over every line.
    std::vector<const CLineRef*> candidates;
    for (const CLineRef& part : m_WorkParts)
        if (!used(part.m_pLine)) candidates.push_back(&part);
    std::vector<char> taken(candidates.size(), 0);
    std::multimap<std::pair<long long, long long>, std::size_t> byEnd;
    auto key = [](CPoint p) { return std::pair<long long, long long>(p.x, p.y); };
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        byEnd.emplace(key(candidates[k]->m_Polyline.GetHead()), k);
        byEnd.emplace(key(candidates[k]->m_Polyline.GetTail()), k);
    }
    const CPoint start = StartPoint();
    CPoint end = EndPoint();
    while (Dist(end, start) >= tol) {
        std::vector<std::size_t> atEnd;
        const auto [from, to] = byEnd.equal_range(key(end));
        for (auto it = from; it != to; ++it) {
            if (taken[it->second]) continue;
            taken[it->second] = 1;
            atEnd.push_back(it->second);
        }
        const CLineRef* next = nullptr;
        bool reverse = false;
        if (atEnd.size() == 1) {
            next = candidates[atEnd[0]];
            reverse = Dist(next->m_Polyline.GetHead(), end) > Dist(next->m_Polyline.GetTail(), end);
        } else if (atEnd.empty()) {
            for (std::size_t k = 0; k < candidates.size() && !next; ++k) {
                if (taken[k]) continue;
                const CPointList& poly = candidates[k]->m_Polyline;
                reverse = Dist(poly.GetHead(), end) >= tol;
                if (!reverse || Dist(poly.GetTail(), end) < tol) {
                    next = candidates[k];
                    taken[k] = 1;
                }
            }
        }
        if (!next) break;  // a branch, or nothing goes on
        propose(next->m_pLine, reverse ? Reversed(next->m_Polyline) : next->m_Polyline, g_MarkColor2);
        end = EndPoint();
    }
    // Proposals that pass the start point close the contour there.
    if (m_Proposals.empty() || Dist(EndPoint(), start) < tol) return;
    CGDPLine* lastFixedLine = m_ContourParts.empty() ? nullptr : m_ContourParts.back().m_pLine;
    for (std::size_t k = m_Proposals.size(); k-- > 0;) {
        CLineRef& p = m_Proposals[k];
        if (p.m_pLine && (p.m_pLine == m_CurrentPart.m_pLine || p.m_pLine == lastFixedLine)) break;
        CPointList before, after;
        if (PolylineStartToPoint(u, p.m_Polyline, start.x, start.y, before) &&
            PolylinePointToEnd(u, p.m_Polyline, start.x, start.y, after) && PolylineLength(before) > tol &&
            PolylineLength(after) > tol) {
            p.m_Polyline = before;
            m_Proposals.resize(k + 1);
            m_ProposalColors.resize(k + 1);
            break;
        }
    }
}

void CTScissors_M::MakeTracedPiece(UINT flags) {
    auto* scissors = dynamic_cast<CTScissors_R*>(GetOwner());
    // Back within the closing distance is back at the start.
    if (!m_ContourParts.empty() && !m_ContourParts.back().m_Polyline.IsEmpty()) {
        CPointList& last = m_ContourParts.back().m_Polyline;
        last.SetAt(last.GetTailPosition(), StartPoint());
    }
    CGPattern* piece = MakePiece(flags, 1);
    Reset();  // resets the scissors too
    m_LastPiece = piece;
    if (g_ToolHost) g_ToolHost->RedrawBars();
    if (scissors && piece) scissors->ContinueWithCompletion(piece);
    Redraw();
}

int CTScissors_M::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    const bool point = pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING;
    const bool onLine = IsOnLinePick(pick.m_nKind) && pick.m_Line1.m_pLine;
    const int u = StyleUnitsPerMM();
    CPointList& current = m_CurrentPart.m_Polyline;
    int result = 0;
    if (m_nStep == 0 && point) {
        StartAt(pick.m_pt);
        result = 1;
    } else if (m_nStep == 1 && point && (current.IsEmpty() || current.GetTail() != pick.m_pt)) {
        current.AddTail(pick.m_pt);
        FixCurrent();
        StartAt(pick.m_pt);
        result = 1;
    } else if (m_nStep == 1 && onLine && !current.IsEmpty()) {
        const CPoint first = current.GetHead();
        CPointList part;
        if (ExtractOpenPart(u, LinePolyline(pick.m_Line1.m_pLine), first.x, first.y, pick.m_pt.x, pick.m_pt.y, part) &&
            part.GetCount() >= 2) {
            current = part;
            m_CurrentPart.m_pLine = pick.m_Line1.m_pLine;
            m_nStep = 2;
            result = 1;
        }
    } else if (m_nStep == 2 && point && current.GetCount() >= 2) {
        if (const CPointList part = StretchToPick(); part.GetCount() >= 2) {
            current = part;
            const CPoint end = part.GetTail();
            FixCurrent();
            StartAt(end);
            result = 1;
        }
    } else if (m_nStep == 2 && onLine && current.GetCount() >= 2 && m_Proposals.size() >= 2 &&
               pick.m_Line1.m_pLine != m_CurrentPart.m_pLine) {
        // Up to the crossing on this line, then on along the other one.
        AppendWithoutRepeat(current, m_Proposals[0].m_Polyline);
        const CLineRef next = m_Proposals[1];
        FixCurrent();
        m_CurrentPart = next;
        m_nStep = 2;
        result = 1;
    }
    if (!m_ContourParts.empty() && Dist(m_ContourParts.back().m_Polyline.GetTail(), StartPoint()) < Tolerance()) {
        MakeTracedPiece(flags);
        return 1;
    }
    OnMouseMove(flags, pt);
    return result;
}

int CTScissors_M::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (m_Proposals.empty()) {
        if (m_nStep == 0 && m_ContourParts.empty()) return CTKSTool::OnRButtonDown(flags, pt);
        return 0;
    }
    std::vector<CLineRef> proposals = m_Proposals;
    CPointList& current = m_CurrentPart.m_Polyline;
    if (current.GetCount() > 1 && m_CurrentPart.m_pLine && proposals.front().m_pLine == m_CurrentPart.m_pLine) {
        if (proposals.front().m_Polyline.GetHead() == current.GetHead()) current = proposals.front().m_Polyline;
        else AppendWithoutRepeat(current, proposals.front().m_Polyline);
        FixCurrent();
        proposals.erase(proposals.begin());
    }
    for (const CLineRef& p : proposals) m_ContourParts.push_back(p);
    m_Proposals.clear();
    m_ProposalColors.clear();
    const CPoint last = m_ContourParts.back().m_Polyline.GetTail();
    const double tol = Tolerance();
    if (Dist(last, StartPoint()) >= tol) {
        StartAt(last);
        OnMouseMove(flags, pt);
        return 1;
    }
    CPointList polygon;
    for (const CLineRef& p : m_ContourParts) AppendWithoutRepeat(polygon, p.m_Polyline);
    const double u = StyleUnitsPerMM();
    // A loop of either sense is a piece (the piece maker turns its border
    // counter-clockwise); only one of 1 mm² or less is dropped.
    if (std::fabs(PolygonSignedArea(polygon)) > u * u) MakeTracedPiece(flags);
    else Reset();
    Redraw();
    return 1;
}

int CTScissors_M::UndoStep() {
    if (m_CurrentPart.m_Polyline.GetCount() >= 2) {
        if (m_ContourParts.empty()) Cancel();
        else StartAt(m_ContourParts.back().m_Polyline.GetTail());
    } else if (m_ContourParts.size() > 2) {
        m_ContourParts.pop_back();
        StartAt(m_ContourParts.back().m_Polyline.GetTail());
    } else {
        Cancel();
    }
    OnMouseMove(0, m_ptMouse);
    return 1;
}

CPointList CTScissors_M::StretchToPick() const {
    // The current line on from its first point past the last, up to the pick.
    CPointList toward, part;
    const CPointList& current = m_CurrentPart.m_Polyline;
    if (current.GetCount() < 2) return part;
    const int u = StyleUnitsPerMM();
    const CPoint first = current.GetHead(), last = current.GetTail(), at = m_PickState.m_Pick.m_pt;
    if (!PolylineFromPointToward(u, first.x, first.y, last.x, last.y, LinePolyline(m_CurrentPart.m_pLine), toward) ||
        toward.GetCount() < 2 || !PolylineStartToPoint(u, toward, at.x, at.y, part))
        part.RemoveAll();
    return part;
}

void CTScissors_M::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    for (std::size_t k = 0; k < m_Proposals.size(); ++k)
        DrawPointList(nullptr, dc, m_Proposals[k].m_Polyline, 0, width, m_ProposalColors[k]);
    const CPickInfo& pick = m_PickState.m_Pick;
    const CPointList& current = m_CurrentPart.m_Polyline;
    if (m_nStep == 1 && !current.IsEmpty() && pick.m_nKind != PICK_NONE) {
        CPointList rubber;
        const CPoint first = current.GetHead();
        if (!IsOnLinePick(pick.m_nKind) ||
            !ExtractOpenPart(StyleUnitsPerMM(), LinePolyline(pick.m_Line1.m_pLine), first.x, first.y, pick.m_pt.x,
                             pick.m_pt.y, rubber)) {
            rubber.RemoveAll();
            rubber.AddTail(first);
            rubber.AddTail(pick.m_pt);
        }
        DrawPointList(nullptr, dc, rubber, 0, width, g_MarkColor1);
    }
    // What a click would fix: the current line up to the hovered point.
    if (m_nStep == 2 && (pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING ||
                         (IsOnLinePick(pick.m_nKind) && pick.m_Line1.m_pLine == m_CurrentPart.m_pLine)))
        if (const CPointList stretch = StretchToPick(); stretch.GetCount() >= 2)
            DrawPointList(nullptr, dc, stretch, 0, width, g_MarkColor1);
    DrawPointList(nullptr, dc, current, 0, width, g_MarkColor1);
    for (const CLineRef& part : m_ContourParts) DrawPointList(nullptr, dc, part.m_Polyline, 0, width, g_MarkColor1);
    if (pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING)
        DrawPointMark(nullptr, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    else if (pick.m_nKind != PICK_NONE)
        DrawXMark(nullptr, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
}
