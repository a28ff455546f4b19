// The adjust tool's runs: the part of one design line or piece curve between
// two of its points, and its division into equal parts by a typed number.
#include "tools/adjust/Modify.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "tools/adjust/ParallelModify.h"
#include "tools/adjust/ProportionModify.h"
#include "tools/SeamLineFollow.h"

#include <algorithm>

namespace {

// The entries from a to b: in list order for an open list (whichever comes
// first), else from a forwards to b, wrapping.
template <class T>
std::vector<T*> RunBetween(const std::vector<T*>& all, T* a, T* b, bool closed) {
    // A missing or repeated end gives an empty run. The builders below read fewer than two entries
    // as no run at all.
    const auto ia = std::find(all.begin(), all.end(), a), ib = std::find(all.begin(), all.end(), b);
    if (ia == all.end() || ib == all.end() || ia == ib) return {};
    std::size_t i = static_cast<std::size_t>(ia - all.begin());
    const std::size_t j = static_cast<std::size_t>(ib - all.begin());
    // The lower index always comes first, so the result may start with b. In a list of five with a
    // at 3 and b at 1, the run is entries 1, 2, 3. The extra 1 takes in the later end, since a
    // range stops before its end iterator.
    if (!closed) return std::vector<T*>(all.begin() + static_cast<long>(std::min(i, j)), all.begin() + static_cast<long>(std::max(i, j)) + 1);
    // Here the order of a and b chooses the side of the loop. With five entries, a at 3 and b at 1
    // give 3, 4, 0, 1, while swapping them gives 1, 2, 3.
    std::vector<T*> out{all[i]};
    while (i != j) {
        i = (i + 1) % all.size();
        out.push_back(all[i]);
    }
    return out;
}

// A missing style or a count that is not positive falls back to 100, so the extraction gets a
// positive unit in every case.
int StyleUnits(const CGStyle* style) { return style && style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : 100; }

// The closed branch cuts forwards from a to b, the same way round as RunBetween, so the polyline
// covers the same stretch as the run's points.
void PartBetween(const CPointList& whole, CPoint a, CPoint b, bool closed, int u, CPointList* out) {
    out->RemoveAll();
    if (closed) ExtractClosedPartForward(u, whole, a.x, a.y, b.x, b.y, *out);
    else ExtractOpenPart(u, whole, a.x, a.y, b.x, b.y, *out);
}

// The length stays a double so that dividing it by the number of parts does not round before the
// points are placed.
double LengthOf(const CPointList& list) {
    double exact = 0.0;
    PolylineLengthEx(list, exact);
    return exact;
}

// The head is the preset result, and an empty list is not searched. The positions a, v and e are
// outputs of the search that nothing here reads.
CPoint AtLength(const CPointList& list, double at) {
    CPoint out = list.IsEmpty() ? CPoint() : list.GetHead();
    POSITION a = nullptr, v = nullptr, e = nullptr;
    if (!list.IsEmpty()) PointAtDistanceFromEnds(list, at, out, a, v, e);
    return out;
}

// Removes the entries strictly between a and b, walking forwards from a and
// wrapping; the position of a is returned.
template <class List, class T>
POSITION RemoveBetween(List& list, T* a, T* b) {
    // The entry a is never removed, so its position stays valid and can serve as the anchor for
    // insertions. Equal ends return at once, because the walk would otherwise strip every other
    // entry.
    POSITION at = list.Find(a);
    if (!at || a == b) return at;
    for (;;) {
        POSITION next = at;
        list.GetNext(next);
        if (!next) next = list.GetHeadPosition();
        // The test comes before the removal, so both ends survive. From a, x, y, b the walk drops
        // x, then y, and stops at b. If b is not in the list, it stops on coming round to a again.
        if (!next || list.GetAt(next) == b || list.GetAt(next) == a) break;
        list.RemoveAt(next);
    }
    return at;
}

}  // namespace

// Both outputs are emptied first, so every early return leaves no run behind. For an open line the
// nodes come out in list order, whichever end was passed first.
void CTModify::BuildLineSegment(CGDPLine* line, CGDCtrlPoint* a, CGDCtrlPoint* b, std::vector<CGDCtrlPoint*>* nodes,
                                std::vector<CPointList>* polylines) {
    nodes->clear();
    polylines->clear();
    CGStyle* style = GetStyle();
    if (!line || !style) return;
    std::vector<CGDCtrlPoint*> all;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) all.push_back(line->GetNextNode(pos));
    *nodes = RunBetween(all, a, b, line->IsClosed() != 0);
    // Both end nodes need a point, because the polylines are cut at the positions of those two
    // points.
    if (nodes->size() < 2 || !nodes->front()->m_pPoint || !nodes->back()->m_pPoint) {
        nodes->clear();
        return;
    }
    // There is one polyline for each size, stored at the size's own index. DivideRun looks them up
    // by that index.
    polylines->resize(static_cast<std::size_t>(style->GetSizeCount()));
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        // Each size is cut at its own end positions. Grading may give the run another shape and
        // length there, so a base size cut would not fit.
        CPointList whole;
        line->BuildSizePolyline(s, &whole);
        PartBetween(whole, nodes->front()->m_pPoint->GetPos(s), nodes->back()->m_pPoint->GetPos(s),
                    line->IsClosed() != 0, StyleUnits(style), &(*polylines)[static_cast<std::size_t>(s)]);
    }
}

// Works like BuildLineSegment, but the curve is always treated as closed: the run goes forwards
// from a to b, and swapping the two selects the other side of the curve.
void CTModify::BuildCurveSegment(CGPCurve* curve, CGPCtrlPoint* a, CGPCtrlPoint* b,
                                 std::vector<CGPCtrlPoint*>* points, std::vector<CPointList>* polylines) {
    points->clear();
    polylines->clear();
    CGStyle* style = GetStyle();
    if (!curve || !style) return;
    std::vector<CGPCtrlPoint*> all;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) all.push_back(curve->GetNextCtrlPoint(pos));
    *points = RunBetween(all, a, b, true);
    if (points->size() < 2 || !points->front()->m_pPoint || !points->back()->m_pPoint) {
        points->clear();
        return;
    }
    polylines->resize(static_cast<std::size_t>(style->GetSizeCount()));
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        CPointList whole;
        curve->GetPolyline(s, &whole);
        PartBetween(whole, points->front()->m_pPoint->GetPos(s), points->back()->m_pPoint->GetPos(s), true,
                    StyleUnits(style), &(*polylines)[static_cast<std::size_t>(s)]);
    }
}

// Finds the line or curve that holds both the pressed and the released point, then builds its run
// and keeps it for DivideRun and HandRunOver. A refusal before the segment lists are cleared
// leaves them as they were; a later one leaves them empty.
bool CTModify::SelectRun(const CPickInfo& released, UINT flags, CPoint pt) {
    CGStyle* style = GetStyle();
    CPickInfo second = released;
    // A release where another curve of the piece lies over the second end (a
    // corner shared with an inner border, an assistant curve's end on the
    // border) is picked again among the pressed curve's kind on that piece.
    const CGPPrimitive* pressed = m_PressPick.m_Elem.m_pCurve;
    if (style && m_PressPick.m_pPiece && pressed && second.m_Elem.m_pCurve != pressed) {
        const int kind = pressed->GetKind();
        const bool border = kind == PK_BORDER || kind == PK_INNER_BORDER;
        if (border || kind == PK_ASSISTANT_CURVE) {
            // The pick is repeated by setting new filters and running the base class's mouse move
            // again, which puts its result in m_PickState.m_Pick. The reset comes first so that
            // filters from the previous pick do not narrow this one.
            m_PickState.Reset();
            m_PickState.m_nKindMask = PICK_AREA_PIECES;
            m_PickState.m_nDetailMask =
                PD_POINT | (border ? PD_BORDER_GRADING | PD_BORDER_OTHER : PD_ASSIST_GRADING | PD_ASSIST_OTHER);
            m_PickState.m_pPieceFilter = m_PressPick.m_pPiece;
            // The pressed curve's own kind only: a border and an inner border
            // meeting at the end would otherwise find the other one again.
            m_PickState.m_nPieceKinds = kind;
            m_PickState.m_nSizeFilter = m_nSize;
            CTKSTool::OnMouseMove(flags, pt);
            second = m_PickState.m_Pick;
        }
    }
    // Two null pieces compare equal here, which is the drafting area case. A press on a piece and
    // a release off it fail the test.
    CGDPPoint *p1 = m_PressPick.m_pPoint, *p2 = second.m_pPoint;
    if (!style || !p1 || !p2 || p1 == p2 || m_PressPick.m_pPiece != second.m_pPiece) return false;
    m_SegmentNodes.clear();
    m_SegmentCtrlPoints.clear();
    m_SegmentPolylines.clear();
    CGDPLine* line = nullptr;
    CGPCurve* curve = nullptr;
    CGPPrimitive* host = nullptr;
    if (CGPattern* piece = m_PressPick.m_pPiece) {
        const CPickElemRef &e1 = m_PressPick.m_Elem, &e2 = second.m_Elem;
        if (!e1.m_pCurve || e1.m_pCurve != e2.m_pCurve || piece != second.m_pPiece) return false;
        // A curve of its own is described by control points, while an assistant curve is described
        // by the nodes of the design line it carries. Both ends must be of the same sort and must
        // differ.
        if (e1.m_pCtrlPoint && e2.m_pCtrlPoint && e1.m_pCtrlPoint != e2.m_pCtrlPoint) {
            curve = dynamic_cast<CGPCurve*>(e1.m_pCurve);
            BuildCurveSegment(curve, e1.m_pCtrlPoint, e2.m_pCtrlPoint, &m_SegmentCtrlPoints, &m_SegmentPolylines);
        } else if (e1.m_pNode && e2.m_pNode && e1.m_pNode != e2.m_pNode) {
            auto* assist = dynamic_cast<CGAssistantCurve*>(e1.m_pCurve);
            line = assist ? assist->GetLine() : nullptr;
            // The assistant curve is kept beside its line, because DivideRun has to update it and
            // HandRunOver passes it on as the element.
            host = assist;
            BuildLineSegment(line, e1.m_pNode, e2.m_pNode, &m_SegmentNodes, &m_SegmentPolylines);
        }
    } else {
        // Drafting area: the line the press or the release was near; between
        // two lone points, the line under the release, which tells apart
        // lines that share both ends.
        auto holdsBoth = [&](CGDPPrimitive* e) {
            auto* l = dynamic_cast<CGDPLine*>(e);
            return l && l->FindNodeOfPoint(p1) && l->FindNodeOfPoint(p2) ? l : nullptr;
        };
        // The pressed line has priority over the released one. Either counts only if it has a node
        // on both points, so a line that merely touches one end is passed over.
        line = holdsBoth(m_PressPick.m_pElement);
        if (!line) line = holdsBoth(second.m_pElement);
        if (!line && dynamic_cast<CGDPPoint*>(m_PressPick.m_pElement) && dynamic_cast<CGDPPoint*>(second.m_pElement)) {
            m_PickState.Reset();
            m_PickState.m_nKindMask = PICK_AREA_DRAFTING;
            m_PickState.m_nDetailMask = PD_ON_LINE;
            m_PickState.m_nElementKinds = DP_LINE;
            m_PickState.m_nSizeFilter = m_nSize;
            CTKSTool::OnMouseMove(flags, pt);
            line = holdsBoth(m_PickState.m_Pick.m_pElement);
            // The extra pick has overwritten the tool's current pick, so the released one is put
            // back.
            m_PickState.m_Pick = second;
        }
        if (line)
            BuildLineSegment(line, line->FindNodeOfPoint(p1), line->FindNodeOfPoint(p2), &m_SegmentNodes,
                             &m_SegmentPolylines);
    }
    if (!HasRun()) {
        m_SegmentNodes.clear();
        m_SegmentCtrlPoints.clear();
        m_SegmentPolylines.clear();
        return false;
    }
    // The list that was filled decides which pointer is set, so the line and the curve do not stay
    // set from different attempts.
    m_pRunLine = m_SegmentNodes.empty() ? nullptr : line;
    m_pRunCurve = m_SegmentCtrlPoints.empty() ? nullptr : curve;
    m_pRunHost = host;
    m_SecondPick = second;
    m_nSegmentMode = m_bPreferParallel ? 1 : 2;
    SetCursorId(m_nSegmentMode == 1 ? kCursorModifyParallel : kCursorModifyProportion);
    return true;
}

// Replaces whatever lies between the run's ends with parts - 1 new points at equal distances. With
// 1 part nothing is added, and only the two ends remain.
void CTModify::DivideRun(int parts) {
    CGStyle* style = GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : -1;
    if (!style || base < 0 || base >= static_cast<int>(m_SegmentPolylines.size()) || !HasRun()) return;
    // Several numbers typed for the same run share one undo entry. HandRunOver clears the flag.
    if (!m_bUndoSaved) {
        SaveUndo();
        m_bUndoSaved = 1;
    }
    CGPattern* piece = m_PressPick.m_pPiece;
    // The polylines are not rebuilt after a division, so a second number divides the run as it was
    // selected, not the shape left by the first number.
    const CPointList& baseRun = m_SegmentPolylines[static_cast<std::size_t>(base)];
    const double baseLength = LengthOf(baseRun);
    // A new point at i / parts of every size's own run.
    auto newPoint = [&](int i) {
        CPickInfo free;
        free.m_nKind = PICK_FREE;
        free.m_pPiece = piece;
        free.m_nSize = base;
        // Each size is divided by its own length. In 3 parts, a base run of 900 gets points at 300
        // and 600, while a run of 960 in another size gets them at 320 and 640.
        free.m_pt = AtLength(baseRun, baseLength / parts * i);
        CGDPPoint* point = free.MakePoint();
        for (int s = 0; s < style->GetSizeCount() && point; ++s) {
            if (s == base) continue;
            const CPointList& run = m_SegmentPolylines[static_cast<std::size_t>(s)];
            const CPoint q = AtLength(run, LengthOf(run) / parts * i);
            point->SetPos(s, q.x, q.y);
        }
        return point;
    };
    if (m_pRunCurve) {
        CCtrlPointList list;
        m_pRunCurve->CopyCtrlPoints(&list);
        CGPCtrlPoint *a = m_SegmentCtrlPoints.front(), *b = m_SegmentCtrlPoints.back();
        POSITION after = RemoveBetween(list, a, b);
        std::vector<CGPCtrlPoint*> run{a};
        for (int i = 1; i < parts && after; ++i) {
            auto* cp = new CGPCtrlPoint(m_pRunCurve);
            cp->m_nType = CPT_CURVE;
            cp->m_pPoint = newPoint(i);
            // The anchor moves on to the entry just inserted, so the new points follow one another
            // from a to b instead of piling up in reverse behind a.
            after = list.InsertAfter(after, cp);
            run.push_back(cp);
        }
        run.push_back(b);
        // The run keeps its shape: the border's seam-line copy stays.
        CSeamLineFollower seamLine;
        // Capture has to come before the control points are replaced and Follow after it, so that
        // the follower sees the curve on both sides of the change.
        seamLine.Capture(m_pRunCurve);
        m_pRunCurve->SetCtrlPoints(list, seamLine.NotifyFlag(m_pRunCurve));
        seamLine.Follow();
        // The run now consists of the new points, so the next number or a handover starts from
        // what the curve really holds.
        m_SegmentCtrlPoints = run;
        if (piece) piece->UpdatePrimitive(m_pRunCurve, 1);
    } else if (m_pRunLine) {
        CGDCtrlPointList list;
        m_pRunLine->GetNodes(&list);
        CGDCtrlPoint *a = m_SegmentNodes.front(), *b = m_SegmentNodes.back();
        // An open run may go against the list: walk it in list order.
        if (!m_pRunLine->IsClosed() && list.Find(a) && list.Find(b)) {
            // RemoveBetween only walks forwards and wraps. With nodes 0 to 4 and a run from 1 to
            // 3, starting at 3 would strip 4 and 0 outside the run and keep 2 inside it.
            bool aFirst = false;
            for (CGDCtrlPoint* node : list) {
                if (node == a || node == b) {
                    aFirst = node == a;
                    break;
                }
            }
            if (!aFirst) std::swap(a, b);
        }
        POSITION after = RemoveBetween(list, a, b);
        std::vector<CGDCtrlPoint*> run{a};
        for (int i = 1; i < parts && after; ++i) {
            auto* node = new CGDCtrlPoint();
            node->m_nType = NODE_CURVE;
            node->m_pPoint = newPoint(i);
            after = list.InsertAfter(after, node);
            run.push_back(node);
        }
        run.push_back(b);
        m_pRunLine->SetNodes(list);
        m_pRunLine->MarkChanged(-1);
        m_SegmentNodes = run;
        // A line on a piece is reported to the piece, together with the assistant curve that
        // carries it. A line in the drafting area is reported to the style.
        if (piece) {
            piece->UpdateCtrlPointInSize(-1, m_pRunLine);
            if (m_pRunHost) piece->UpdatePrimitive(m_pRunHost, 1);
        } else {
            style->UpdateCtrlPoint(m_pRunLine);
        }
    }
    Redraw();
}

// Passes the selected run to the sub-tool for the current mode and returns that tool. A null
// result leaves the run selected, since ClearRun comes only after the last use of the segment
// lists.
CTKSTool* CTModify::HandRunOver() {
    if (!HasRun()) return nullptr;
    CGPattern* piece = m_PressPick.m_pPiece;
    const char* className = m_nSegmentMode == 1 ? (piece ? kParallelModifyPClass : kParallelModifyDClass)
                                                : (piece ? kProportionModifyPClass : kProportionModifyDClass);
    CTKSTool* tool = FindSubTool(className);
    if (!tool || tool == this) return nullptr;
    // A run handed over starts the proportional adjustment in its similar mode.
    if (m_nSegmentMode == 2) ProportionMode() = 0;
    // The run's fields are filled in after activation, so they win over any starting values the
    // tool gives itself.
    tool->Deactivate();
    tool->Activate();
    // The branch follows the tool's real class, not the name it was looked up by. A proportional
    // tool is therefore accepted only if it derives from the parallel one.
    if (auto* drafting = dynamic_cast<CTParallelModify_D*>(tool); drafting && m_pRunLine && !piece) {
        drafting->m_pPiece = nullptr;
        drafting->m_nPickSize = m_nSize;
        drafting->m_pPickedLine = m_pRunLine;
        drafting->m_pFirstEnd = m_SegmentNodes.front()->m_pPoint;
        drafting->m_pSecondEnd = m_SegmentNodes.back()->m_pPoint;
        drafting->BuildRun(m_pRunLine, drafting->m_pFirstEnd, drafting->m_pSecondEnd);
        drafting->m_nStep = 2;
    } else if (auto* onPiece = dynamic_cast<CTParallelModify_P*>(tool); onPiece && piece) {
        CGPPrimitive* element = m_pRunCurve ? static_cast<CGPPrimitive*>(m_pRunCurve) : m_pRunHost;
        if (!onPiece->TakeRun(element, m_nSize, m_SegmentNodes, m_SegmentCtrlPoints)) return nullptr;
    } else {
        return nullptr;
    }
    tool->SetOwner(this);
    m_pHelper = tool;
    // Divisions made before stay: the adjustment's own entry follows them.
    m_bUndoSaved = 0;
    ClearRun();
    return tool;
}
