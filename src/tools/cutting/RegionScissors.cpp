// The region scissors: the network, the walks round a click and the union's
// boundary.
#include "tools/cutting/RegionScissors.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GStyle.h"
#include "model/pick/DraftIndex.h"
#include "settings/ViewSettings.h"
#include "tools/cutting/CuttingShared.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// A single part whose head equals its tail is already a closed walk. For longer walks the test
// works because Walk turns each part it appends so that its head lies where the previous part
// ended.
bool IsClosedWalk(const CContourParts& walk) {
    return !walk.empty() && walk.front().m_Polyline.GetHead() == walk.back().m_Polyline.GetTail();
}

// PointInPolygon and PolygonSignedArea get a ring whose first point is repeated at the end: points
// A, B, C become A, B, C, A, while an outline that already ends in A stays as it is.
CPointList ClosedOutline(const CContourParts& parts) {
    CPointList outline = contour::JoinPartPoints(parts);
    if (!outline.IsEmpty() && outline.GetHead() != outline.GetTail()) outline.AddTail(outline.GetHead());
    return outline;
}

// Both helpers need a polyline of at least two points. With exactly two, SecondPoint gives the
// tail and SecondToLast the head.
CPoint SecondPoint(const CPointList& p) { return p.GetAt(p.FindIndex(1)); }
CPoint SecondToLast(const CPointList& p) { return p.GetAt(p.FindIndex(p.GetCount() - 2)); }

// The parts with an end at the point, taken out of the network.
CContourParts TakePartsAt(CContourParts& network, CPoint t) {
    // Parts are moved out, not copied, so the walk can't take one twice. The caller puts the ones
    // it doesn't follow back.
    CContourParts at;
    for (auto it = network.begin(); it != network.end();) {
        if (it->m_Polyline.GetHead() == t || it->m_Polyline.GetTail() == t) {
            at.push_back(std::move(*it));
            it = network.erase(it);
        } else {
            ++it;
        }
    }
    return at;
}

// The part to walk on from T: flag 1 turns furthest left, flag 0 furthest right.
std::size_t ChooseRegionTurn(CPoint t, CPoint ahead, const CContourParts& at, int flag) {
    // Each candidate is the neighbour of T on a part, the point the walk would head for next. A
    // part with both ends at T offers two candidates, one for each direction.
    std::vector<CPoint> left, right, seen;
    for (const CLineRef& part : at) {
        const CPointList& p = part.m_Polyline;
        for (int which : {0, 1}) {
            if ((which == 0 && p.GetHead() != t) || (which == 1 && p.GetTail() != t)) continue;
            const CPoint c = which == 0 ? SecondPoint(p) : SecondToLast(p);
            // Two parts that leave T towards the same point give one candidate; the search at the
            // end then settles on the first of them in the list.
            if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
            seen.push_back(c);
            (CrossSign(t, ahead, c) == -1 ? right : left).push_back(c);
        }
    }
    // The preferred side is used whenever it has a candidate, and the other side only when it is
    // empty. With flag 1 and candidates on the right alone, the turn is still chosen among those.
    // A candidate straight ahead counts as left, since only a cross sign of -1 goes right.
    CPoint n;
    if (flag == 1) n = contour::PickExtremeTurn(t, left.empty() ? right : left, 1);
    else n = contour::PickExtremeTurn(t, right.empty() ? left : right, 0);
    // The turn was chosen as a point, so the part that leads to it has to be found again.
    for (std::size_t k = 0; k < at.size(); ++k) {
        const CPointList& p = at[k].m_Polyline;
        if ((p.GetHead() == t && SecondPoint(p) == n) || (p.GetTail() == t && SecondToLast(p) == n)) return k;
    }
    return 0;
}

// The network comes by value because the walk uses it up; FindRegionAt can therefore start two
// walks from the same network. It must not be empty, which FindRegionAt checks beforehand.
CContourParts Walk(CPoint point, CContourParts network, int flag) {
    CContourParts walk;
    std::size_t nearest = 0;
    // The negative start value means no part measured yet, so the first distance is taken whatever
    // it is. On a tie the earlier part stays.
    double best = -1.0;
    for (std::size_t k = 0; k < network.size(); ++k) {
        const double d = PointToPolylineDistance(point, network[k].m_Polyline);
        if (best < 0.0 || d < best) {
            best = d;
            nearest = k;
        }
    }
    walk.push_back(std::move(network[nearest]));
    network.erase(network.begin() + static_cast<std::ptrdiff_t>(nearest));
    // Each pass moves one part from the network to the walk, so the loop ends: closed, at a dead
    // end, or with nothing left. The result may be open, and callers have to test it.
    while (!network.empty() && !IsClosedWalk(walk)) {
        const CPointList& last = walk.back().m_Polyline;
        // Copies, because appending to the walk below can move its parts in memory and leave the
        // reference to the last one dangling.
        const CPoint t = last.GetTail(), q = SecondToLast(last);
        // The previous point mirrored through T, which marks the straight continuation: T (10, 0)
        // reached from (4, 0) gives (16, 0). Left and right are judged against this direction.
        const CPoint ahead(2 * t.x - q.x, 2 * t.y - q.y);
        CContourParts at = TakePartsAt(network, t);
        if (at.empty()) break;
        const std::size_t k = ChooseRegionTurn(t, ahead, at, flag);
        CContourParts next{std::move(at[k])};
        at.erase(at.begin() + static_cast<std::ptrdiff_t>(k));
        if (next.front().m_Polyline.GetTail() == t) contour::ReverseParts(next);
        walk.push_back(std::move(next.front()));
        // The parts not taken go back, since the walk may need them when it comes to their other
        // ends.
        for (CLineRef& rest : at) network.push_back(std::move(rest));
    }
    return walk;
}

}  // namespace

void CTScissors_P::Reset() {
    m_Regions.clear();
    // A prepared network outlives the reset, until the next activation.
    std::vector<CGDPLine*> lines;
    CContourParts network;
    // The base reset empties both lists, so a finished network is set aside and put back
    // afterwards. Without one, the empty locals go back and the lists end up cleared.
    if (m_NetworkReady) {
        lines = std::move(m_PickedLines);
        network = std::move(m_WorkParts);
    }
    CTScissors_R::Reset();
    m_PickedLines = std::move(lines);
    m_WorkParts = std::move(network);
}

void CTScissors_P::Activate() {
    // The flag has to fall before the reset, which would otherwise carry the old network over.
    m_NetworkReady = 0;
    Reset();
}

void CTScissors_P::Deactivate() {
    m_NetworkReady = 0;
    Reset();
}

int CTScissors_P::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(cutting::kCursorScissors);
    m_ptAux = pt;
    m_PickState.m_nKindMask = PICK_AREA_DRAFTING;
    m_PickState.m_nDetailMask = PD_FREE;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return found;
}

void CTScissors_P::PrepareNetwork() {
    m_PickedLines.clear();
    m_WorkParts.clear();
    CGStyle* style = GetStyle();
    if (!style) return;
    // Stamp and visibility are noted before the early return, so hidden drafting counts as an
    // up-to-date, empty network until it is shown again.
    m_nNetworkStamp = RefreshedDraftIndex(style).GetRebuildCount();
    m_bNetworkShown = g_ShowDrafting;
    if (!g_ShowDrafting) return;
    const int b = style->GetBaseSizeIndex(), u = style->GetUnitsPerMM();
    CContourParts parts;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos));
        if (!line || !line->IsVisible() || std::find(m_PickedLines.begin(), m_PickedLines.end(), line) != m_PickedLines.end())
            continue;
        m_PickedLines.push_back(line);
        CLineRef part;
        part.m_pLine = line;
        part.m_Polyline = cutting::ClosedSizePolyline(line, b);
        parts.push_back(std::move(part));
    }
    // The walks compare end points for exact equality, so ends that nearly meet must be snapped
    // together first. Each cutting step creates new ends, which is why snapping is repeated after
    // it.
    contour::SnapPartEnds(parts, u);
    CContourParts split;
    for (CLineRef& part : parts) contour::SplitSelfCrossings(std::move(part), split, u);
    parts = std::move(split);
    contour::SnapPartEnds(parts, u);
    contour::SplitAtCrossings(parts, u);
    contour::SnapPartEnds(parts, u);
    contour::DropDuplicateSegments(parts);
    // Parts with an end no other part meets can close no region.
    for (bool removed = true; removed;) {
        // Removing a part can leave its neighbour with a free end, so the passes repeat until one
        // removes nothing.
        removed = false;
        std::erase_if(parts, [&](const CLineRef& part) {
            const bool dangling = contour::CountPartEnds(part.m_Polyline.GetHead(), parts) < 2 ||
                                  contour::CountPartEnds(part.m_Polyline.GetTail(), parts) < 2;
            removed = removed || dangling;
            return dangling;
        });
    }
    m_WorkParts = std::move(parts);
}

bool CTScissors_P::NetworkOutOfDate() const {
    CGStyle* style = GetStyle();
    return style && (m_bNetworkShown != g_ShowDrafting || RefreshedDraftIndex(style).GetRebuildCount() != m_nNetworkStamp);
}

int CTScissors_P::FindSelectedRegion(CPoint point, const std::vector<CContourParts>& regions) {
    // Regions are tried in the order they were chosen, and the first that holds the point wins.
    for (std::size_t k = 0; k < regions.size(); ++k)
        if (PointInPolygon(point, ClosedOutline(regions[k])) == 1) return static_cast<int>(k);
    return -1;
}

void CTScissors_P::FindRegionAt(CPoint point, const CContourParts& network, CContourParts* region) {
    region->clear();
    if (network.empty()) return;
    // Both walks start from the part nearest the point and differ only in how they turn. That part
    // may be stored in either direction, so either walk can be the one that goes round the point.
    CContourParts walks[2] = {Walk(point, network, 1), Walk(point, network, 0)};
    double areas[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k) {
        // A rejected walk is emptied, and the choice below tests for emptiness before comparing,
        // so its area of 0.0 can't win as the smaller one.
        if (!IsClosedWalk(walks[k])) {
            walks[k].clear();
            continue;
        }
        const CPointList outline = ClosedOutline(walks[k]);
        areas[k] = std::fabs(PolygonSignedArea(outline));
        if (PointInPolygon(point, outline) != 1) walks[k].clear();
    }
    if (walks[0].empty() && walks[1].empty()) return;
    // With areas 400 and 900 the first walk is taken; equal areas give the second.
    if (walks[1].empty() || (!walks[0].empty() && areas[0] < areas[1])) *region = std::move(walks[0]);
    else *region = std::move(walks[1]);
}

void CTScissors_P::RebuildContour() {
    m_ContourParts.clear();
    m_ContourOutline.RemoveAll();
    CGStyle* style = GetStyle();
    if (!style || m_Regions.empty()) return;
    // The walk starts at the lowest point: only the regions that hang
    // together with the one holding it form the boundary.
    std::size_t start = 0;
    CPoint lowest = m_Regions[0].front().m_Polyline.GetHead();
    for (std::size_t k = 0; k < m_Regions.size(); ++k)
        for (const CLineRef& part : m_Regions[k])
            for (CPoint p : part.m_Polyline)
                if (p.y < lowest.y || (p.y == lowest.y && p.x < lowest.x)) {
                    lowest = p;
                    start = k;
                }
    // Regions hang together when they share an end point of their parts; a single common corner is
    // enough.
    auto ends = [](const CContourParts& region) {
        std::set<std::pair<int, int>> points;
        for (const CLineRef& part : region)
            for (CPoint p : {part.m_Polyline.GetHead(), part.m_Polyline.GetTail()}) points.insert({p.x, p.y});
        return points;
    };
    std::vector<int> joined(m_Regions.size(), 0);
    joined[start] = 1;
    // One pass may not reach every region. If the start is region 2, which touches 1, which
    // touches 0, the first pass joins 1, the second joins 0 and the third finds nothing new.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t a = 0; a < m_Regions.size(); ++a) {
            if (!joined[a]) continue;
            const auto mine = ends(m_Regions[a]);
            for (std::size_t b = 0; b < m_Regions.size(); ++b) {
                if (joined[b]) continue;
                for (const auto& p : ends(m_Regions[b]))
                    if (mine.count(p)) {
                        joined[b] = 1;
                        grew = true;
                        break;
                    }
            }
        }
    }
    // The parts are copied, because the regions themselves are still needed for later clicks and
    // for undo.
    CContourParts all;
    for (std::size_t k = 0; k < m_Regions.size(); ++k)
        if (joined[k]) all.insert(all.end(), m_Regions[k].begin(), m_Regions[k].end());
    CContour found = ::FindContour(std::move(all), style->GetUnitsPerMM());
    m_ContourParts = std::move(found.m_Parts);
    m_ContourOutline = std::move(found.m_Outline);
}

int CTScissors_P::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPoint point = m_PickState.m_Pick.m_pt;
    CGStyle* style = GetStyle();
    if (style && (!m_NetworkReady || NetworkOutOfDate())) {
        PrepareNetwork();
        m_NetworkReady = 1;
    }
    // The count shows whether the click added or removed a region. If neither happened, the
    // contour is not rebuilt.
    const std::size_t before = m_Regions.size();
    const int chosen = FindSelectedRegion(point, m_Regions);
    if (chosen < 0) {
        CContourParts region;
        FindRegionAt(point, m_WorkParts, &region);
        if (IsClosedWalk(region)) m_Regions.push_back(std::move(region));
    } else {
        m_Regions.erase(m_Regions.begin() + chosen);
    }
    const CPointList outline = m_ContourOutline;
    if (m_Regions.size() != before) RebuildContour();
    // Without a boundary the chosen regions are dropped as well, but the prepared network survives
    // this reset.
    if (m_ContourParts.empty()) Reset();
    ContourChanged(outline);
    Redraw();
    return 1;
}

int CTScissors_P::UndoStep() {
    const CPointList outline = m_ContourOutline;
    if (m_Regions.empty()) {
        Reset();
    } else {
        // Regions are undone in the reverse order of their clicks, and the boundary is built anew
        // from the rest.
        m_Regions.pop_back();
        RebuildContour();
    }
    ContourChanged(outline);
    OnMouseMove(0, m_ptAux);
    return 1;
}

int CTScissors_P::OnRButtonDown(UINT flags, CPoint pt) {
    int result = 0;
    // With regions but no boundary the press does nothing. With neither, it goes to the base tool
    // directly, past the scissors' own handler, which would hand over to the completion tool.
    if (m_ContourParts.empty()) {
        if (m_Regions.empty()) result = CTKSTool::OnRButtonDown(flags, pt);
    } else {
        // The owner is read before the reset so that the fallback below does not depend on what
        // the reset leaves of it.
        CTKSTool* owner = GetOwner();
        CGPattern* piece = MakePiece(flags, 1);
        Reset();
        m_LastPiece = piece;
        auto* scissors = dynamic_cast<CTScissors_R*>(g_ToolHost ? g_ToolHost->GetToolForCommand(ID_TOOL_SCISSORS) : nullptr);
        if (!scissors) scissors = dynamic_cast<CTScissors_R*>(owner);
        // The scissors' reset releases their current helper before the completion tool takes that
        // place. A null piece only resets them once more.
        if (scissors && scissors != this) {
            scissors->Reset();
            scissors->ContinueWithCompletion(piece);
        }
    }
    if (g_ToolHost) g_ToolHost->RedrawBars();
    Redraw();
    return result;
}

void CTScissors_P::Cancel() {
    if (m_bBoxPick) {
        m_bBoxPick = 0;
        OnMouseMove(0, m_ptAux);
    } else {
        const CPointList outline = m_ContourOutline;
        Reset();
        ContourChanged(outline);
    }
    Redraw();
}

int CTScissors_P::CanUndoStep() { return m_bBoxPick || !m_PickedLines.empty() || !m_Regions.empty() ? 1 : 0; }

void CTScissors_P::Draw(CDC* dc) {
    // The scissors' own drawing is bypassed: it lights every line in m_PickedLines, which here
    // holds all lines of the network.
    CTKSTool::Draw(dc);
    for (const CLineRef& part : m_ContourParts)
        DrawPointList(nullptr, dc, part.m_Polyline, 0, ToolLineWidth(), g_MarkColor1);
}
