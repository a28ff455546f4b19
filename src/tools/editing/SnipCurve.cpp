// The line-snipping tool: selection by click and box, the cut, the join.
#include "tools/editing/SnipCurve.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/edit/LineFromPolyline.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cfloat>

namespace {
// Joined ends this close (in mm) close the joined line.
constexpr double kCloseMM = 0.1;
// The tolerance of a join reaches this far (model units) past the nearest end.
constexpr double kJoinReach = 5.0;

CPointList SizePolyline(CGDPLine* line, int size) {
    CPointList polyline;
    if (line) line->BuildSizePolyline(size, &polyline);
    return polyline;
}

double ExactDistance(CPoint a, CPoint b) {
    double exact = 0.0;
    PointDistanceEx(a, b, exact);
    return exact;
}

void DeleteNodes(CGDCtrlPointList& nodes) {
    for (CGDCtrlPoint* n : nodes) delete n;
    nodes.RemoveAll();
}
}  // namespace

CTSnipCurve::CTSnipCurve() {
    CTSnipCurve::Reset();
}

void CTSnipCurve::Reset() {
    m_pSelPiece = nullptr;
    m_nSelSize = -1;
    m_SelLines.clear();
    CTKSTool::Reset();
}

void CTSnipCurve::Cancel() {
    Reset();
    Redraw();
}

void CTSnipCurve::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

int CTSnipCurve::UndoStep() {
    if (!m_SelLines.empty()) m_SelLines.pop_back();
    if (m_SelLines.empty()) Reset();
    Redraw();
    return 1;
}

int CTSnipCurve::CanUndoStep() {
    return m_nStep > 0 || m_bBoxPick || !m_SelLines.empty() ? 1 : 0;
}

CGAssistantCurve* CTSnipCurve::FindAssistantCurve(CGPattern* piece, const CGDPLine* line) {
    if (!piece || !line) return nullptr;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (p->GetKind() != PK_ASSISTANT_CURVE) continue;
        auto* curve = static_cast<CGAssistantCurve*>(p);
        if (curve->GetLine() == line) return curve;
    }
    return nullptr;
}

double CTSnipCurve::MinEndDistance(int size, CPoint a, CPoint b, const std::vector<CGDPLine*>& lines) {
    double best = DBL_MAX;
    for (CGDPLine* line : lines) {
        const CPointList polyline = SizePolyline(line, size);
        if (polyline.IsEmpty()) continue;
        for (CPoint end : {polyline.GetHead(), polyline.GetTail()})
            best = std::min({best, ExactDistance(a, end), ExactDistance(b, end)});
    }
    return best;
}

int CTSnipCurve::IsSmoothJoin(const CGDCtrlPointList& first, const CGDCtrlPointList& second) {
    if (first.GetCount() < 2 || second.GetCount() < 2) return 0;
    const CGDCtrlPoint* before = first.GetAt(first.FindIndex(first.GetCount() - 2));
    const CGDCtrlPoint* after = second.GetAt(second.FindIndex(1));
    const int curve = NODE_CURVE | NODE_CURVE_NATURAL;
    return (before->m_nType & curve) && (after->m_nType & curve) ? 1 : 0;
}

// ---- picks.

bool CTSnipCurve::PointOnSelectedLine(CPoint at) {
    CGStyle* style = GetStyle();
    if (!style || m_SelLines.size() != 1) return false;
    CPointList part;
    return PolylineStartToPoint(style->GetUnitsPerMM(), SizePolyline(m_SelLines[0], m_nSelSize), at.x, at.y, part) != 0;
}

int CTSnipCurve::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorSnipCurve);
    m_ptBoxEnd = pt;
    CGStyle* style = GetStyle();
    if (!style) return 0;
    m_PickState.m_pPieceFilter = m_pSelPiece;
    m_PickState.m_nSizeFilter = m_nSelSize;
    if (m_bBoxPick && m_PickState.m_nSizeFilter == -1) m_PickState.m_nSizeFilter = style->GetBaseSizeIndex();
    m_PickState.m_nElementKinds = 2;
    m_PickState.m_nPieceKinds = PK_ASSISTANT_CURVE;
    const bool single = !m_bBoxPick && m_SelLines.size() == 1;
    const int pointDetail = single ? PD_POINT | PD_CROSSING : 0;
    int found = 0;
    if (m_SelLines.empty()) {
        m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        m_PickState.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT;
        found = CTKSTool::OnMouseMove(flags, pt);
    } else {
        const bool inPiece = m_pSelPiece != nullptr;
        m_PickState.m_nKindMask = inPiece ? PICK_AREA_PIECES : PICK_AREA_DRAFTING;
        m_PickState.m_nDetailMask = (inPiece ? PD_PIECE_ELEMENT : PD_ELEMENT) | pointDetail;
        found = CTKSTool::OnMouseMove(flags, pt);
        CPickInfo& pick = m_PickState.m_Pick;
        if (!m_bBoxPick) {
            const int kind = pick.m_nKind;
            auto* curve = kind == PICK_PIECE_ELEMENT ? dynamic_cast<CGAssistantCurve*>(pick.m_pHost) : nullptr;
            if (kind == PICK_POINT || kind == PICK_CROSSING) {
                if (!PointOnSelectedLine(pick.m_pt)) {
                    pick.Clear();
                    found = 0;
                }
            } else if (single && inPiece && curve && curve->GetLine() == m_SelLines[0]) {
                // Over the selected line the pick is a point on it.
                m_PickState.m_nDetailMask = PD_ON_LINE;
                found = CTKSTool::OnMouseMove(flags, pt);
            } else if (single && !inPiece && kind == PICK_ELEMENT && pick.m_pElement == m_SelLines[0]) {
                m_PickState.m_nDetailMask = PD_ON_CANDIDATE;
                m_PickState.m_Candidate.Clear();
                m_PickState.m_Candidate.m_pLine = m_SelLines[0];
                m_PickState.m_Candidate.m_Polyline = SizePolyline(m_SelLines[0], m_nSelSize);
                found = CTKSTool::OnMouseMove(flags, pt);
            }
            // A point on some other line of the piece is no place to cut the selected one.
            if ((pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) && !PointOnSelectedLine(pick.m_pt)) {
                pick.Clear();
                found = 0;
            }
        }
    }
    SetPrompt(m_SelLines.empty() ? kPromptSnipIdle : kPromptSnipSelected);
    RedrawToolGraphics();
    return found;
}

void CTSnipCurve::Toggle(CGDPLine* line) {
    if (!line) return;
    auto it = std::find(m_SelLines.begin(), m_SelLines.end(), line);
    if (it != m_SelLines.end()) m_SelLines.erase(it);
    else m_SelLines.push_back(line);
}

int CTSnipCurve::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    const int kind = pick.m_nKind;
    int result = 0;
    if ((kind == PICK_POINT || kind == PICK_CROSSING) && m_SelLines.size() == 1) {
        SnipLine(m_nSelSize, m_SelLines[0], pick.m_pt.x, pick.m_pt.y);
        result = 1;
    } else if ((kind == PICK_ON_LINE || kind == PICK_ON_LINE_RATIO) && m_SelLines.size() == 1) {
        // A typed distance or the point-position dialog settles the point.
        if (CTKSTool::OnLButtonDown(flags, pt) == 1) {
            const CPoint at = m_PickState.m_Pick.m_pt;
            SnipLine(m_nSelSize, m_SelLines[0], at.x, at.y);
        }
        result = 1;
    } else if (kind == PICK_ELEMENT || kind == PICK_PIECE_ELEMENT) {
        CGDPLine* line = nullptr;
        if (kind == PICK_ELEMENT) line = dynamic_cast<CGDPLine*>(pick.m_pElement);
        else if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost)) line = curve->GetLine();
        if (line) {
            if (m_SelLines.empty()) {
                m_pSelPiece = pick.m_pPiece;
                m_nSelSize = pick.m_nSize;
            }
            Toggle(line);
            result = 1;
        }
    }
    if (!result && !m_bBoxPick) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
        result = 1;
    }
    if (!m_bBoxPick && m_SelLines.empty()) Reset();
    Redraw();
    return result;
}

int CTSnipCurve::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (!m_bBoxPick) return 0;
    CGStyle* style = GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : 0;
    bool drafting = false;
    for (CGDPPrimitive* e : m_BoxElements) {
        auto* line = dynamic_cast<CGDPLine*>(e);
        if (!line) continue;
        drafting = true;
        if (m_pSelPiece || m_nSelSize == -1) {
            // A selection lies in one area: lines of a piece do not stay beside drafting lines.
            if (m_pSelPiece) m_SelLines.clear();
            m_pSelPiece = nullptr;
            m_nSelSize = base;
        }
        if (std::find(m_SelLines.begin(), m_SelLines.end(), line) == m_SelLines.end()) m_SelLines.push_back(line);
    }
    for (std::size_t i = 0; !drafting && i < m_BoxPrimitives.size(); ++i) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(m_BoxPrimitives[i]);
        if (!curve || !curve->GetLine()) continue;
        if (!m_pSelPiece || m_nSelSize == -1) {
            if (!m_pSelPiece) m_SelLines.clear();
            m_pSelPiece = curve->GetPattern();
            const int size = i < m_BoxPrimitiveSizes.size() ? m_BoxPrimitiveSizes[i] : -1;
            m_nSelSize = size >= 0 ? size : base;
        }
        CGDPLine* line = curve->GetLine();
        if (curve->GetPattern() == m_pSelPiece && std::find(m_SelLines.begin(), m_SelLines.end(), line) == m_SelLines.end())
            m_SelLines.push_back(line);
    }
    m_bBoxPick = 0;
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    if (m_SelLines.empty()) Reset();
    Redraw();
    return 0;
}

int CTSnipCurve::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_SelLines.empty()) return CTKSTool::OnRButtonDown(flags, pt);
    const std::vector<CGDPLine*> lines = m_SelLines;
    JoinLines(m_nSelSize, lines);
    Redraw();
    return 1;
}

// ---- the cut.

int CTSnipCurve::SnipLine(int size, CGDPLine* line, int x, int y) {
    CGStyle* style = GetStyle();
    if (!style || !line) {
        Deactivate();
        return 0;
    }
    const int upm = style->GetUnitsPerMM();
    const double tolerance = upm * kCloseMM;
    const CPoint at(x, y);
    CPointList polyline = SizePolyline(line, size), part1, part2;
    if (line->IsClosed()) {
        RemoveDuplicatePoints(polyline);
        if (!polyline.IsEmpty()) {
            const CPoint head = polyline.GetHead();
            if (PointDistance(head, at) >= tolerance) {
                ExtractClosedPartCCW(upm, polyline, head.x, head.y, x, y, part1);
                ExtractClosedPartCCW(upm, polyline, x, y, head.x, head.y, part2);
            } else {
                // Cut at its start, the closed line opens there.
                part1 = polyline;
                if (!(polyline.GetTail() == head)) part1.AddTail(head);
            }
        }
    } else {
        PolylineStartToPoint(upm, polyline, x, y, part1);
        PolylinePointToEnd(upm, polyline, x, y, part2);
    }
    RemoveDuplicatePointsOpen(part1);
    RemoveDuplicatePointsOpen(part2);
    if (part1.GetCount() < 2 && part2.GetCount() < 2) {
        Deactivate();
        return 0;
    }
    SaveUndo();
    CGPattern* piece = line->GetOwnerPattern();
    CGDPLine* first = part1.GetCount() >= 2 ? CreateLineFromPolyline(size, line, part1, 0) : nullptr;
    CGDPLine* second = part2.GetCount() >= 2 ? CreateLineFromPolyline(size, line, part2, 0) : nullptr;
    // The ends of the new lines stand on points of their own, so that moving
    // one end never drags the other line along.
    auto detach = [&](CGDPLine* owner, CGDCtrlPoint* node) {
        CGDPPoint* copy = CloneDesignPoint(piece, node->m_pPoint);
        if (!copy) return;
        // Drafting points are drawn as dots in list order: a copy at the end of
        // the list would paint its dot over the lines at the cut, so it goes in
        // front of them, where the points they were drawn from stand.
        if (!piece) {
            if (POSITION pos = style->FindCtrlPoint(copy)) {
                style->RemoveCtrlPointAt(pos);
                style->AddCtrlPointHead(copy);
            }
        }
        node->m_pPoint = copy;
        owner->Invalidate();
    };
    auto head = [](CGDPLine* l) { return l->GetNodeAt(l->GetFirstNodePosition()); };
    auto tail = [](CGDPLine* l) {
        CGDCtrlPoint* last = nullptr;
        for (POSITION pos = l->GetFirstNodePosition(); pos;) last = l->GetNextNode(pos);
        return last;
    };
    for (CGDPLine* made : {first, second})
        if (made && made->GetNodeCount() >= 2 && tail(made)->m_pPoint == head(made)->m_pPoint) detach(made, tail(made));
    if (first && second) {
        if (tail(first)->m_pPoint == head(second)->m_pPoint) detach(first, tail(first));
        if (head(first)->m_pPoint == tail(second)->m_pPoint) detach(first, head(first));
    }
    DeleteLine(line);
    Finish();
    return 1;
}

void CTSnipCurve::DeleteLine(CGDPLine* line) {
    if (CGPattern* piece = line->GetOwnerPattern()) {
        // The assistant curve takes its line, and the points nothing else uses, with it.
        if (CGAssistantCurve* curve = FindAssistantCurve(piece, line)) piece->DeletePrimitive(-1, curve);
        piece->MarkChanged(-1);
    } else if (CGStyle* style = GetStyle()) {
        style->DeleteCtrlPoint(line);
    }
}

// ---- the join.

int CTSnipCurve::JoinLines(int size, const std::vector<CGDPLine*>& lines) {
    CGStyle* style = GetStyle();
    if (!style || lines.size() < 2) {
        Finish();
        return 0;
    }
    SaveUndo();
    CGDPLine* kept = lines[0];
    std::vector<CGDPLine*> work(lines.begin() + 1, lines.end());
    while (!work.empty()) {
        const CPointList s = SizePolyline(kept, size);
        if (s.IsEmpty()) break;
        const CPoint sHead = s.GetHead(), sTail = s.GetTail();
        const double tolerance = MinEndDistance(size, sHead, sTail, work) + kJoinReach;
        bool joined = false;
        for (auto it = work.begin(); it != work.end() && !joined; ++it) {
            const CPointList l = SizePolyline(*it, size);
            if (l.IsEmpty()) continue;
            const CPoint lHead = l.GetHead(), lTail = l.GetTail();
            // Cases: append forward, append reversed, prepend forward, prepend reversed.
            int join = -1;
            if (ExactDistance(lHead, sTail) < tolerance) join = 0;
            else if (ExactDistance(lTail, sTail) < tolerance) join = 1;
            else if (ExactDistance(lTail, sHead) < tolerance) join = 2;
            else if (ExactDistance(lHead, sHead) < tolerance) join = 3;
            if (join < 0) continue;
            CGDCtrlPointList own, other, theirs;
            kept->GetNodes(&own);
            (*it)->GetNodes(&theirs);
            // Copies, so that the other line's own nodes go with it.
            CopyNodes(theirs, &other, join == 0 || join == 2);
            if (own.IsEmpty() || other.IsEmpty()) {
                DeleteNodes(other);
                continue;
            }
            const bool append = join < 2;
            CGDCtrlPoint* joint = append ? own.GetTail() : own.GetHead();
            CGDCtrlPoint* dropped = append ? other.GetHead() : other.GetTail();
            if (append ? IsSmoothJoin(own, other) : IsSmoothJoin(other, own)) {
                joint->m_nType = NODE_CURVE;
            } else {
                if (!joint->m_pStartTangent) joint->m_pStartTangent = dropped->m_pStartTangent;
                if (!joint->m_pEndTangent) joint->m_pEndTangent = dropped->m_pEndTangent;
            }
            if (append) {
                delete other.RemoveHead();
                own.AddTail(other);
            } else {
                delete other.RemoveTail();
                own.AddHead(other);
            }
            kept->SetNodes(own);
            kept->MarkChanged(-1);
            work.erase(it);
            joined = true;
        }
        if (!joined) break;
    }
    if (!kept->IsClosed()) {
        const CPointList s = SizePolyline(kept, size);
        if (s.GetCount() > 2 && ExactDistance(s.GetHead(), s.GetTail()) < style->GetUnitsPerMM() * kCloseMM) {
            CGDCtrlPointList nodes;
            kept->GetNodes(&nodes);
            if (nodes.GetCount() > 2) {
                // The line lets go of the node it no longer holds.
                nodes.RemoveTail();
                kept->SetNodes(nodes);
                kept->SetClosed(1);
                kept->MarkChanged(-1);
            }
        }
    }
    for (std::size_t i = 1; i < lines.size(); ++i) DeleteLine(lines[i]);
    Finish();
    return 1;
}

// ---- drawing.

void CTSnipCurve::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    for (CGDPLine* line : m_SelLines)
        DrawPointList(m_pSelPiece, dc, SizePolyline(line, m_nSelSize), 0, width, g_MarkColor1);
    if (!m_bBoxPick) {
        CTKSTool::Draw(dc);
        return;
    }
    // The box adds to the selection: drawn as wide as it, and what it catches
    // in the size the selection is cut in.
    DrawBoxOutline(dc, width, g_MarkColor1);
    CGStyle* style = GetStyle();
    const int pickSize = m_PickState.m_Pick.m_nSize;
    const int size = pickSize >= 0 || !style ? pickSize : style->GetBaseSizeIndex();
    for (CGDPPrimitive* e : m_BoxElements) HighlightDraftElement(dc, e);
    for (CGPPrimitive* p : m_BoxPrimitives) HighlightPrimitive(dc, p, size, false);
}
