// The stretching tool: the working line, the preview for a length, the
// reshape between fixed ends, and the change at an end on OK.
#include "tools/editing/StretchCurve.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"

#include <algorithm>
#include <cmath>

namespace {
// The reshape is done within this (mm), in at most this many rounds a phase.
constexpr double kReshapeMM = 0.1;
// The doubling phase tries factors up to 524288 (1 doubled nineteen times), and twenty halvings
// shrink the bracket about a million times.
constexpr int kReshapeRounds = 20;

// Falls back to 100 units per millimetre when no style is open. With 100, the reshape tolerance of
// 0.1 mm comes to 10 units.
int UnitsPerMM() {
    CGStyle* style = CTKSTool::GetStyle();
    return style ? style->GetUnitsPerMM() : 100;
}

// A null primitive counts as no border, so callers can pass a pick's host without testing it
// first.
bool IsBorderKind(const CGPPrimitive* p) {
    return p && (p->GetKind() == PK_BORDER || p->GetKind() == PK_INNER_BORDER);
}
}  // namespace

// The qualified call names this class's own Reset, as virtual dispatch in a constructor would not
// reach further down anyway. m_pWorkLine already holds its null initializer here, so the delete
// inside Reset does nothing.
CTStretchCurve::CTStretchCurve() {
    CTStretchCurve::Reset();
}

CTStretchCurve::~CTStretchCurve() {
    DeleteWorkLine();
}

// m_WorkNodes holds plain pointers into the line's nodes, so it is emptied together with the line.
// Anything that still needs the nodes, such as putting old positions back, has to run before this
// call.
void CTStretchCurve::DeleteWorkLine() {
    // The line deletes its nodes, never the design points they share.
    delete m_pWorkLine;
    m_pWorkLine = nullptr;
    m_WorkNodes.clear();
}

// Only forgets the tool's state. It writes no position back to the design points, so a caller that
// wants the old shape restores it first, while m_OldPositions and m_WorkNodes are still filled.
void CTStretchCurve::Reset() {
    CTKSTool::Reset();
    m_OldCourse.RemoveAll();
    m_PreviewCourse.RemoveAll();
    m_OldPositions.RemoveAll();
    m_NewPositions.RemoveAll();
    m_pPiece = nullptr;
    m_nSize = -1;
    m_nMode = 1;
    m_nNewLength = 0;
    DeleteWorkLine();
    m_dOldLength = 0.0;
    m_SavedPick.Clear();
}

void CTStretchCurve::Cancel() {
    CTKSTool::Cancel();
    Reset();
    Redraw();
}

// The tool has a single step, so undoing it is the same as cancelling. At step 0 the result is 0
// and nothing is touched.
int CTStretchCurve::UndoStep() {
    if (m_nStep <= 0) return 0;
    Cancel();
    return 1;
}

int CTStretchCurve::OnRButtonDown(UINT flags, CPoint pt) {
    // Once a line has been taken the right button is swallowed, and only an idle tool passes it on
    // to the base class.
    const int result = m_nStep != 0 ? 1 : CTKSTool::OnRButtonDown(flags, pt);
    Redraw();
    return result;
}

int CTStretchCurve::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorStretchCurve);
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    state.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT | PD_SEGMENTS;
    state.m_nElementKinds = 2;
    state.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER | PK_ASSISTANT_CURVE;
    // m_nSize is -1 after a reset and holds the picked size once PrepareStretch has run, so the
    // filter follows the state of the tool.
    state.m_nSizeFilter = m_nSize;
    state.m_pPieceFilter = nullptr;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    Redraw();
    return found;
}

// Gives the editable line behind the saved pick: a drafting line that lies outside any piece, or
// the line inside an assistant curve. Null therefore also stands for a border segment, and Finish
// relies on that to keep borders out of the changes at an end.
CGDPLine* CTStretchCurve::PickedLine() const {
    if (auto* line = dynamic_cast<CGDPLine*>(m_SavedPick.m_pElement); line && !m_SavedPick.m_pPiece) return line;
    if (auto* assist = dynamic_cast<CGAssistantCurve*>(m_SavedPick.m_pHost)) return assist->GetLine();
    return nullptr;
}

// The dialog gets this tool as its owner, which is how PreviewStretch can be reached while the
// dialog is open. The old length is rounded for display, so the number shown can differ slightly
// from m_dOldLength. The length is handed back whatever button closed the dialog, so the caller
// must check the result.
int CTStretchCurve::RunLengthDialog(int* newLength) {
    CStretchCurveDlg dlg(this);
    dlg.m_nOldLength = RoundClamp(m_dOldLength);
    dlg.m_nNewLength = dlg.m_nOldLength;
    dlg.m_nChange = 0;
    const int result = dlg.DoModal();
    *newLength = dlg.m_nNewLength;
    return result;
}

// Runs the whole tool in one call: pick, prepare, modal dialog, then either Finish or putting the
// points back.
int CTStretchCurve::OnLButtonDown(UINT flags, CPoint pt) {
    // Picks afresh at the press point, because the press is handed over by another tool and the
    // last pick may belong to another place.
    OnMouseMove(flags, pt);
    if (!PrepareStretch()) {
        Reset();
        Redraw();
        return 0;
    }
    // From here Draw shows the preview course instead of the pick highlight, and UndoStep has
    // something to cancel.
    m_nStep = 1;
    Redraw();
    int length = 0;
    if (RunLengthDialog(&length) == IDOK && length > 0) {
        m_nNewLength = length;
        // Computes the result once more for the accepted length, so that Finish does not depend on
        // what was last previewed.
        UpdatePreview();
        Finish();
    } else {
        // The preview moved design points that the picked line shares, so after restoring them
        // both the working line and the picked line or border curve are marked as changed. The
        // working line goes last because m_WorkNodes points into it.
        SetNodePositions(m_nSize, m_WorkNodes, m_OldPositions);
        if (m_pWorkLine) m_pWorkLine->MarkChanged(-1);
        if (CGDPLine* line = PickedLine()) line->MarkChanged(-1);
        if (auto* curve = dynamic_cast<CGPCurve*>(m_SavedPick.m_pHost)) curve->SetModified(-1);
        DeleteWorkLine();
    }
    // Done either way; the reset also resets the pen that handed over.
    Deactivate();
    Redraw();
    return 1;
}

bool CTStretchCurve::PrepareStretch() {
    // A copy, since later mouse moves overwrite the pick state while the tool still needs this
    // one.
    const CPickInfo pick = m_PickState.m_Pick;
    CGDPLine* source = nullptr;
    std::vector<CGPCtrlPoint*> ctrlPoints;
    if (pick.m_nKind == PICK_ELEMENT && !pick.m_pPiece) {
        source = dynamic_cast<CGDPLine*>(pick.m_pElement);
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pPiece) {
        if (auto* assist = dynamic_cast<CGAssistantCurve*>(pick.m_pHost)) {
            source = assist->GetLine();
        } else if (auto* curve = dynamic_cast<CGPCurve*>(pick.m_pHost); curve && IsBorderKind(curve)) {
            // A border is stretched between the control points of the picked segment. If the pick
            // lists none, all control points of the curve are used, from its first to its last.
            ctrlPoints = pick.m_Line1.m_CtrlPoints;
            if (ctrlPoints.empty())
                for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) ctrlPoints.push_back(curve->GetNextCtrlPoint(pos));
        }
    }
    if (!source && ctrlPoints.size() < 2) return false;
    if (source && source->GetNodeCount() < 2) return false;
    CGStyle* style = GetStyle();
    if (!style) return false;
    // Everything that can refuse the pick by its kind or node count comes before this line, so a
    // refused pick leaves the former state for the caller to reset.
    DeleteWorkLine();
    m_SavedPick = pick;
    m_pPiece = pick.m_pPiece;
    m_nSize = pick.m_nSize;
    CGDCtrlPointList nodes;
    if (source) {
        CGDCtrlPointList sourceNodes;
        source->GetNodes(&sourceNodes);
        CopyNodes(sourceNodes, &nodes, 1);
    } else {
        NodesOnCtrlPoints(ctrlPoints, &nodes);
    }
    // The line is created with the piece or the style as its parent but is added to neither, which
    // leaves deleting it to the tool.
    m_pWorkLine = m_pPiece ? new CGDPLine(m_pPiece, g_LineColor, 0) : new CGDPLine(style, g_LineColor, 0);
    m_pWorkLine->SetNodes(nodes);
    // The nodes are read back from the line in their order along it. That order is what pairs
    // m_WorkNodes with the position lists by index.
    for (POSITION pos = m_pWorkLine->GetFirstNodePosition(); pos;) m_WorkNodes.push_back(m_pWorkLine->GetNextNode(pos));
    if (source) {
        // Type, width, decoration and closedness are copied so that a part cut from the working
        // line on OK can take after the picked line.
        m_pWorkLine->SetLineType(source->GetLineType());
        m_pWorkLine->SetLineWidth(source->GetLineWidth());
        int decoration = 0, variant = 0, height = 0, step = 0;
        source->GetDecoration(&decoration, &variant, &height, &step);
        m_pWorkLine->SetDecoration(decoration, variant, height, step);
        if (source->IsClosed()) m_pWorkLine->SetClosed(1);
    }
    m_pWorkLine->MarkChanged(-1);
    m_nMode = 1;
    m_pWorkLine->BuildSizePolyline(m_nSize, &m_OldCourse);
    m_PreviewCourse = m_OldCourse;
    // Kept as an unrounded double, since every later comparison with the wanted length starts from
    // it.
    m_dOldLength = ExactPolylineLength(m_OldCourse);
    // Where on the course the line was clicked (the pick may stand beside it).
    CPoint clicked = pick.m_pt;
    double off = 0.0;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    // The huge search distance makes the nearest place on the course count however far away the
    // click was.
    LocateOnPolyline(m_OldCourse, 1e12, pick.m_pt.x, pick.m_pt.y, clicked, off, segStart, vertex, segEnd);
    CPointList part;
    // Chooses the mode by the length from the start to the click. On a course of 9000, a click at
    // 2000 gives mode 2, one at 4500 leaves mode 1 and one at 7000 gives mode 3. Without a source
    // line, which means on a border, mode 1 stays.
    if (source && PolylineStartToPoint(UnitsPerMM(), m_OldCourse, clicked.x, clicked.y, part)) {
        const double d = ExactPolylineLength(part);
        if (d < m_dOldLength / 3) m_nMode = 2;
        else if (d > 2 * m_dOldLength / 3) m_nMode = 3;
    }
    GetNodePositions(m_nSize, m_WorkNodes, &m_OldPositions);
    // Starting with equal lists lets Finish recognise a tool run that moved no node.
    m_NewPositions = m_OldPositions;
    return m_OldCourse.GetCount() >= 2;
}

// Positions and nodes are matched purely by order, so both must come from the same line. The loop
// ends with the shorter of the two, and an empty list moves nothing. Only the given size is
// written.
void CTStretchCurve::SetNodePositions(int size, const std::vector<CGDCtrlPoint*>& nodes, const CPointList& positions) {
    POSITION pos = positions.GetHeadPosition();
    for (CGDCtrlPoint* node : nodes) {
        if (!pos) break;
        const CPoint at = positions.GetNext(pos);
        if (node->m_pPoint) node->m_pPoint->SetPos(size, at.x, at.y);
    }
}

// A size outside the range of a point yields no entry for it, so a size of -1 gives an empty list.
void CTStretchCurve::GetNodePositions(int size, const std::vector<CGDCtrlPoint*>& nodes, CPointList* out) {
    out->RemoveAll();
    for (const CGDCtrlPoint* node : nodes)
        if (node->m_pPoint && size >= 0 && size < node->m_pPoint->GetPosCount()) out->AddTail(node->m_pPoint->GetPos(size));
}

// With t = 0 the points stay, t = 1 puts them on the chord and negative values push them away. For
// P1 (0,0), P2 (1000,0) and Q (500,200) the foot is (500,0), so t = 0.5 gives (500,100) and t = -1
// gives (500,400). P1 and P2 are their own feet, which is what holds the ends fixed.
void CTStretchCurve::ScaleDeviation(const CPointList& points, CPoint p1, CPoint p2, double t, CPointList* out) {
    out->RemoveAll();
    for (const CPoint& q : points) {
        CPoint foot = p1;
        if (!(p1 == p2)) FootOnLinePts(p1, p2, q, foot);
        out->AddTail(q == foot ? q : PointAtFraction(q.x, q.y, foot.x, foot.y, t));
    }
}

// The trial positions are written straight into the design points, so the line is marked as
// changed before its polyline is built and measured.
double CTStretchCurve::WorkLength() {
    m_pWorkLine->MarkChanged(m_nSize);
    CPointList polyline;
    m_pWorkLine->BuildSizePolyline(m_nSize, &polyline);
    return ExactPolylineLength(polyline);
}

void CTStretchCurve::UpdatePreview() {
    if (!m_pWorkLine || m_OldCourse.GetCount() < 2) return;
    const double wanted = std::abs(static_cast<double>(m_nNewLength));
    // Positive when the line gets shorter, negative when it gets longer. The signs of the
    // distances below build on this.
    const double change = m_dOldLength - wanted;
    const int u = UnitsPerMM();
    if (m_nMode == 1) {
        ReshapeToLength();
        return;
    }
    CPoint at;
    CPointList part;
    bool ok = false;
    if (m_nMode == 2) {
        // Distances count forwards from the head. From 1000 to 1200 the change is -200, so the new
        // point lies 200 before the start and is put in front of the course. From 1000 to 700 it
        // is 300, and the course from that point to the end is kept.
        const POSITION head = m_OldCourse.GetHeadPosition();
        if (wanted > m_dOldLength) {
            ok = PointAtDistanceFromPosExtend(u, m_OldCourse, head, change, at) != 0;
            part = m_OldCourse;
            if (ok) part.AddHead(at);
        } else {
            ok = PointAtDistanceFromPos(m_OldCourse, head, change, at) &&
                 PolylinePointToEnd(u, m_OldCourse, at.x, at.y, part);
        }
    } else {
        // The mirror case, with the sign turned because inward is now backwards. From 1000 to 1200
        // the point lies 200 past the tail. From 1000 to 700 it lies 300 back from the tail, and
        // the part from the start to it is kept.
        const POSITION tail = m_OldCourse.GetTailPosition();
        if (wanted > m_dOldLength) {
            ok = PointAtDistanceFromPosExtend(u, m_OldCourse, tail, -change, at) != 0;
            part = m_OldCourse;
            if (ok) part.AddTail(at);
        } else {
            ok = PointAtDistanceFromPos(m_OldCourse, tail, -change, at) &&
                 PolylineStartToPoint(u, m_OldCourse, at.x, at.y, part);
        }
    }
    // A failed construction leaves the preview empty. Finish then sees no change at an end, and as
    // modes 2 and 3 move no nodes, it closes without an undo entry.
    m_PreviewCourse.RemoveAll();
    if (ok && part.GetCount() >= 2) m_PreviewCourse = part;
}

// Searches for the deviation factor that gives the wanted length: first a doubling phase to
// bracket it, then bisection. Each trial really moves the design points and measures the curve,
// since the length has no simple formula in the factor.
void CTStretchCurve::ReshapeToLength() {
    const double tolerance = UnitsPerMM() * kReshapeMM;
    // Each preview starts from the original positions, so typing several lengths in a row does not
    // pile one reshape on another.
    SetNodePositions(m_nSize, m_WorkNodes, m_OldPositions);
    const double wanted = m_nNewLength;
    const double d = m_dOldLength - wanted;
    auto keepOld = [&] {
        SetNodePositions(m_nSize, m_WorkNodes, m_OldPositions);
        m_pWorkLine->MarkChanged(-1);
        m_NewPositions = m_OldPositions;
        m_PreviewCourse = m_OldCourse;
    };
    // The new positions are read back from the points rather than taken from the calculation, so
    // they are exactly what the accepted trial left in the model.
    auto reached = [&] {
        GetNodePositions(m_nSize, m_WorkNodes, &m_NewPositions);
        m_pWorkLine->MarkChanged(m_nSize);
        m_pWorkLine->BuildSizePolyline(m_nSize, &m_PreviewCourse);
    };
    // The points stand at their old places here, so reached() records new positions equal to the
    // old ones and a later OK changes nothing.
    if (std::abs(d) < tolerance || m_OldPositions.GetCount() < 2) {
        reached();
        return;
    }
    const CPoint p1 = m_OldPositions.GetHead(), p2 = m_OldPositions.GetTail();
    // Every trial scales the original positions, not those of the trial before, so coordinate
    // rounding cannot build up over the rounds.
    auto lengthAt = [&](double t) {
        CPointList moved;
        ScaleDeviation(m_OldPositions, p1, p2, t, &moved);
        SetNodePositions(m_nSize, m_WorkNodes, moved);
        return WorkLength();
    };
    // Shortening searches towards the chord (positive factors), lengthening away from it (negative
    // ones). The near bound 0 is the untouched line.
    double lo = 0.0, hi = d > 0 ? 1.0 : -1.0;
    bool bracketed = false;
    // The product is negative once the trial has passed the wanted length. From 1000 to 1200, d is
    // -200: a trial of 1100 gives +20000 and doubles hi from -1 to -2, and a trial of 1250 then
    // gives -10000 and ends the phase.
    for (int i = 0; i < kReshapeRounds && !bracketed; ++i) {
        if (d * (lengthAt(hi) - wanted) < 0) bracketed = true;
        else hi *= 2.0;
    }
    // Points that already lie on the chord do not move for any factor, so a straight line never
    // gets bracketed and keeps its old shape.
    if (!bracketed) {
        keepOld();
        return;
    }
    for (int i = 0; i < kReshapeRounds; ++i) {
        const double mid = (lo + hi) / 2.0;
        const double length = lengthAt(mid);
        if (std::abs(length - wanted) < tolerance) {
            reached();
            return;
        }
        // lo stays on the side that has not yet reached the wanted length. With a bracket of 0 to
        // -2 and 1100 at the middle for a wanted 1200, lo becomes -1 and the next trial is -1.5.
        if (d * (length - wanted) >= 0) lo = mid;
        else hi = mid;
    }
    keepOld();
}

// Changes the picked line itself, in contrast to shortening, which builds a new line. Closed lines
// and lines with fewer than two nodes are left alone.
void CTStretchCurve::ExtendLineEnd(int size, CGDPLine* line, int mode, int difference) {
    if (!line || line->IsClosed() || line->GetNodeCount() < 2) return;
    line->DemoteNodeType4();
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    const bool atStart = mode == 2;
    CPointList polyline;
    line->MarkChanged(size);
    line->BuildSizePolyline(size, &polyline);
    if (polyline.GetCount() < 2) return;
    // Only the amount is taken from the difference. The direction comes from the mode: negative
    // distances run out past the head, positive ones past the tail.
    const double n = std::abs(static_cast<double>(difference));
    CPoint beyond;
    PointAtDistanceFromPosExtend(UnitsPerMM(), polyline, atStart ? polyline.GetHeadPosition() : polyline.GetTailPosition(),
                                 atStart ? -n : n, beyond);
    CGDCtrlPoint* end = atStart ? nodes.GetHead() : nodes.GetTail();
    // On a line of two nodes the neighbour is the opposite end node.
    CGDCtrlPoint* neighbour = nodes.GetAt(nodes.FindIndex(atStart ? 1 : nodes.GetCount() - 2));
    CGPattern* piece = line->GetOwnerPattern();
    CGStyle* style = GetStyle();
    // Creates a design point and registers it with the piece or the style. It starts at the same
    // place in all sizes, and Finish later spreads the end point over the sizes with the offsets
    // it saved.
    auto newPoint = [&](CPoint at, COLORREF colour, int visible) {
        CGDPPoint* point = piece ? new CGDPPoint(piece, colour, visible) : new CGDPPoint(style, colour, visible);
        point->SetPos(-1, at.x, at.y);
        if (piece) piece->AddCtrlPointHead(point);
        else style->AddCtrlPointHead(point);
        return point;
    };
    auto addEndNode = [&](CGDCtrlPoint* node) {
        if (atStart) nodes.AddHead(node);
        else nodes.AddTail(node);
    };
    if (neighbour->m_nType == NODE_CORNER) {
        // The end segment is straight: its end point moves on.
        end->m_pPoint = newPoint(beyond, end->m_pPoint->GetColor(), end->m_pPoint->IsVisible());
    } else if (neighbour->m_nType == NODE_CURVE) {
        // Read before the refit, which may leave the old end node out of the new list.
        const CPoint oldEnd = end->m_pPoint->GetPos(size);
        // A failed refit returns before it changes any node or the list, so the straight
        // continuation can be added to the line as it was.
        if (!RefitCurvedEnd(size, line, atStart, polyline, beyond, &nodes)) {
            // No fit: the line runs on straight to a new corner end.
            auto* node = new CGDCtrlPoint();
            node->m_nType = NODE_CORNER;
            node->m_nGrading = end->m_nGrading;
            node->m_nSectionMode = end->m_nSectionMode;
            node->m_pPoint = newPoint(beyond, end->m_pPoint->GetColor(), end->m_pPoint->IsVisible());
            addEndNode(node);
        }
        // The old end is no end any more: the node nearest it stops being a grading point.
        CGDCtrlPoint* nearest = nullptr;
        double best = 0.0;
        // After the straight continuation the old end is still in the list at distance zero, so it
        // is the node that loses its grading. After a refit it is whichever node lies closest.
        for (CGDCtrlPoint* node : nodes) {
            const double d = std::hypot(static_cast<double>(node->m_pPoint->GetPos(size).x) - oldEnd.x,
                                        static_cast<double>(node->m_pPoint->GetPos(size).y) - oldEnd.y);
            if (!nearest || d < best) {
                nearest = node;
                best = d;
            }
        }
        if (nearest) nearest->m_nGrading = 0;
    } else {
        // Plain points: one more point on a new corner end.
        auto* node = new CGDCtrlPoint();
        node->m_nType = NODE_CORNER;
        node->m_nGrading = 1;
        node->m_pPoint = newPoint(beyond, g_LineColor, 0);
        addEndNode(node);
    }
    line->SetNodes(nodes);
    line->MarkChanged(-1);
}

bool CTStretchCurve::RefitCurvedEnd(int size, CGDPLine* line, bool atStart, const CPointList& polyline, CPoint beyond,
                                    CGDCtrlPointList* nodes) {
    // The nodes with the moving end last; the end segment runs from it back
    // to the nearest corner, or over the whole line without one.
    std::vector<CGDCtrlPoint*> all;
    for (CGDCtrlPoint* node : *nodes) all.push_back(node);
    // Turning the list round for a change at the start lets the rest of the method treat the
    // moving end as the last node in both cases. The order is turned back before the result is
    // stored.
    if (atStart) std::reverse(all.begin(), all.end());
    std::size_t innerIndex = 0;
    // The search begins one before the moving end, which is skipped even if it is a corner itself.
    // With corner, curve, corner, curve, corner (0 to 4) it stops at 2, so the segment holds nodes
    // 4, 3 and 2, and nodes 0 and 1 stay out of the refit.
    for (std::size_t i = all.size() - 1; i-- > 0;)
        if (all[i]->m_nType == NODE_CORNER) {
            innerIndex = i;
            break;
        }
    CGDCtrlPoint* innerNode = all[innerIndex];
    // From the moving end inwards.
    std::vector<CGDCtrlPoint*> segment(all.rbegin(), all.rend() - static_cast<std::ptrdiff_t>(innerIndex));
    const int u = UnitsPerMM();
    const CPoint innerAt = innerNode->m_pPoint->GetPos(size);
    // The samples run from the new end back to the segment's inner end.
    CPointList samples;
    if (atStart) {
        if (!PolylineStartToPoint(u, polyline, innerAt.x, innerAt.y, samples)) return false;
        samples.AddHead(beyond);
    } else {
        if (!PolylinePointToEnd(u, polyline, innerAt.x, innerAt.y, samples)) return false;
        samples.AddTail(beyond);
        CPointList reversed;
        ReversePointList(samples, reversed);
        samples.Swap(reversed);
    }
    // The list goes in as the new end followed by the present node positions and is read again
    // below as the fitted keys. It must run in the same direction as the samples, from the new end
    // inwards.
    CPointList keys;
    keys.AddTail(beyond);
    for (const CGDCtrlPoint* node : segment) keys.AddTail(node->m_pPoint->GetPos(size));
    if (!FitSplineKeyPointsEx(u, samples, keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, 0) ||
        keys.GetCount() < 2)
        return false;
    // A key on a node's position takes that node (each once), the last key
    // the inner end whatever rounding did to it; the rest are new points
    // graded along the line as it stands.
    std::vector<CGDCtrlPoint*> fitted;
    std::vector<bool> taken(segment.size(), false);
    // The inner node is reserved for the last key, so an earlier key that falls on the same
    // position cannot use it up.
    taken.back() = true;
    CGPattern* piece = line->GetOwnerPattern();
    CGStyle* style = GetStyle();
    POSITION pos = keys.GetHeadPosition();
    while (pos) {
        const CPoint key = keys.GetNext(pos);
        // GetNext has already moved on, so a null pos means that this key is the last one.
        CGDCtrlPoint* node = pos ? nullptr : innerNode;
        for (std::size_t i = 0; i < segment.size() && !node; ++i)
            if (!taken[i] && segment[i]->m_pPoint->GetPos(size) == key) {
                taken[i] = true;
                node = segment[i];
            }
        if (!node) {
            auto* point = piece ? new CGDPPoint(piece, g_LineColor, 0) : new CGDPPoint(style, g_LineColor, 0);
            point->SetPos(-1, key.x, key.y);
            if (piece) piece->AddCtrlPointHead(point);
            else style->AddCtrlPointHead(point);
            // Needs the line with its old nodes, which holds here because ExtendLineEnd hands over
            // the new list only after this method returns.
            line->GradePointAlong(size, point);
            node = new CGDCtrlPoint();
            node->m_pPoint = point;
            node->m_nSectionMode = 0;
        }
        node->m_nType = NODE_CURVE;
        node->m_nGrading = 0;
        fitted.push_back(node);
    }
    // The new course has no handles; the inner end keeps the one of the part
    // beyond it, so that part keeps its course.
    for (CGDCtrlPoint* node : fitted)
        if (node != innerNode) node->m_pStartTangent = node->m_pEndTangent = nullptr;
    // At the start the refitted segment runs into the inner node and drops its end handle. At the
    // end the segment leaves that node and drops the start handle.
    if (atStart) innerNode->m_pEndTangent = nullptr;
    else innerNode->m_pStartTangent = nullptr;
    // The loop made every node a curve node. The new end and the inner node are the borders of the
    // segment, so they become corners and grading points.
    fitted.front()->m_nType = fitted.back()->m_nType = NODE_CORNER;
    fitted.front()->m_nGrading = fitted.back()->m_nGrading = 1;
    // What lies beyond the segment, then the fitted nodes from the inner end to the new end.
    std::vector<CGDCtrlPoint*> order(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(innerIndex));
    order.insert(order.end(), fitted.rbegin(), fitted.rend());
    if (atStart) std::reverse(order.begin(), order.end());
    nodes->RemoveAll();
    for (CGDCtrlPoint* node : order) nodes->AddTail(node);
    return true;
}

void CTStretchCurve::Finish() {
    CGStyle* style = GetStyle();
    if (!style || !m_pWorkLine || m_WorkNodes.size() < 2) {
        CTKSTool::Finish();
        Reset();
        Redraw();
        return;
    }
    // An OK that would change nothing leaves no entry behind.
    const bool atEnd = (m_nMode == 2 || m_nMode == 3) && m_PreviewCourse.GetCount() >= 2 && PickedLine();
    // A change at an end needs a line that can be rebuilt, hence the PickedLine test. Otherwise
    // moved nodes are the only possible change.
    if (!atEnd && m_NewPositions == m_OldPositions) {
        SetNodePositions(m_nSize, m_WorkNodes, m_OldPositions);
        DeleteWorkLine();
        CTKSTool::Finish();
        Reset();
        Redraw();
        return;
    }
    // The inner max keeps the upper bound from falling below 0, as std::clamp requires bounds in
    // order.
    const int base = std::clamp(style->GetBaseSizeIndex(), 0, std::max(style->GetSizeCount() - 1, 0));
    const int n = style->GetSizeCount();
    CGDPPoint* firstPoint = m_WorkNodes.front()->m_pPoint;
    CGDPPoint* lastPoint = m_WorkNodes.back()->m_pPoint;
    // Remembers how far each size's end stands from the base size's end. With the base end at
    // (1000,0) and another size at (1040,10) the offset is (40,10), so a new base end at (1200,0)
    // puts that size at (1240,10).
    std::vector<CSize> firstOffsets(static_cast<std::size_t>(n)), lastOffsets(static_cast<std::size_t>(n));
    for (int s = 0; s < n; ++s) {
        firstOffsets[static_cast<std::size_t>(s)] = firstPoint->GetPos(s) - firstPoint->GetPos(base);
        lastOffsets[static_cast<std::size_t>(s)] = lastPoint->GetPos(s) - lastPoint->GetPos(base);
    }
    // The entry holds the style as it was before the tool started.
    SetNodePositions(m_nSize, m_WorkNodes, m_OldPositions);
    m_pWorkLine->MarkChanged(-1);
    SaveUndo();
    // Must follow SaveUndo, otherwise the entry would already hold the new shape.
    SetNodePositions(m_nSize, m_WorkNodes, m_NewPositions);
    CGDPLine* picked = PickedLine();
    // A piece line reshaped in the base size: each graded size re-fits the
    // sections between grading nodes that hold a moved point, so that it
    // takes the new shape as an edit of the line's ends gives it. (Refitting
    // a stretch made in another size would undo it there.)
    if (m_pPiece && picked && m_nSize == base) {
        std::vector<const CGDPPoint*> moved;
        POSITION was = m_OldPositions.GetHeadPosition(), now = m_NewPositions.GetHeadPosition();
        // Walks the nodes and both position lists in step to collect the design points that really
        // moved.
        for (const CGDCtrlPoint* work : m_WorkNodes) {
            if (!was || !now) break;
            if (m_OldPositions.GetNext(was) != m_NewPositions.GetNext(now)) moved.push_back(work->m_pPoint);
        }
        std::vector<CNodeRun> sections;
        SplitLineSections(picked, &sections);
        CSelItemList items;
        for (const CNodeRun& run : sections) {
            const bool touched = std::any_of(run.begin(), run.end(), [&](const CGDCtrlPoint* node) {
                return std::find(moved.begin(), moved.end(), node->m_pPoint) != moved.end();
            });
            if (!touched || run.size() < 2) continue;
            // Both end nodes of a touched section are handed over as selected items.
            for (CGDCtrlPoint* end : {run.front(), run.back()}) {
                CSelItem item;
                item.m_pPoint = end->m_pPoint;
                item.m_pElement = m_SavedPick.m_pHost;
                item.m_pNode = end;
                item.m_pLine = picked;
                item.m_nSize = base;
                items.push_back(item);
            }
        }
        if (!items.empty()) UpdateLineInSize(-1, picked, items);
    }
    CGDPLine* changed = nullptr;
    if (m_PreviewCourse.GetCount() >= 2 && (m_nMode == 2 || m_nMode == 3) && picked) {
        // Lengthening edits the picked line in place, while shortening builds a new line from the
        // previewed part and puts it in place of the picked one.
        if (m_nNewLength >= m_dOldLength) {
            ExtendLineEnd(base, picked, m_nMode, RoundClamp(m_nNewLength - m_dOldLength));
            CGDCtrlPointList nodes;
            // The nodes are read again because the end may now be another node or carry a new
            // design point.
            picked->GetNodes(&nodes);
            CGDPPoint* moved = (m_nMode == 2 ? nodes.GetHead() : nodes.GetTail())->m_pPoint;
            const std::vector<CSize>& offsets = m_nMode == 2 ? firstOffsets : lastOffsets;
            const CPoint at = moved->GetPos(base);
            for (int s = 0; s < n; ++s) moved->SetPos(s, at.x + offsets[static_cast<std::size_t>(s)].cx,
                                                      at.y + offsets[static_cast<std::size_t>(s)].cy);
            changed = picked;
        } else if (CGDPLine* made = NewLineFromPart(m_nSize, m_pWorkLine, m_PreviewCourse)) {
            CGDCtrlPointList nodes;
            made->GetNodes(&nodes);
            // In a piece both ends of the new line get their saved offsets, the uncut end as well,
            // before the line is updated in the sizes and the old primitive is deleted.
            if (m_pPiece) {
                for (auto [point, offsets] : {std::pair{nodes.GetHead()->m_pPoint, &firstOffsets},
                                              std::pair{nodes.GetTail()->m_pPoint, &lastOffsets}}) {
                    const CPoint at = point->GetPos(base);
                    for (int s = 0; s < n; ++s)
                        point->SetPos(s, at.x + (*offsets)[static_cast<std::size_t>(s)].cx,
                                      at.y + (*offsets)[static_cast<std::size_t>(s)].cy);
                }
                CSelItemList items;
                UpdateLineInSize(-1, made, items);
                if (m_SavedPick.m_pHost) m_pPiece->DeletePrimitive(-1, m_SavedPick.m_pHost);
            } else {
                style->ReplaceCtrlPoint(picked, made);
                style->DeleteCtrlPoint(picked);
            }
            // The pick still points at the line or primitive just deleted, and the update below
            // looks at it. Once cleared, the update goes by m_pPiece and changed alone.
            m_SavedPick.Clear();
            changed = made;
        }
    }
    // The update depends on the owner: a surviving drafting line goes through the style, anything
    // in a piece through the piece, and a replaced drafting line through the last branch.
    if (!m_SavedPick.m_pPiece && dynamic_cast<CGDPLine*>(m_SavedPick.m_pElement)) {
        style->UpdateCtrlPoint(m_SavedPick.m_pElement);
    } else if (m_pPiece) {
        if (changed) {
            CSelItemList items;
            changed->MarkChanged(-1);
            UpdateLineInSize(-1, changed, items);
        }
        if (auto* curve = dynamic_cast<CGPCurve*>(m_SavedPick.m_pHost)) {
            curve->SetModified(-1);
            m_pPiece->UpdatePrimitive(curve, 1);
        } else if (CGDPLine* line = PickedLine()) {
            m_pPiece->UpdateCtrlPoint(line);
        }
        m_pPiece->MarkChanged(-1);
    } else if (changed) {
        style->UpdateCtrlPoint(changed);
    }
    DeleteWorkLine();
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTStretchCurve::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    // Before a line is taken, a border shows only the segment under the cursor, and other picks
    // are drawn by the base class.
    if (m_nStep == 0) {
        const CPickInfo& pick = m_PickState.m_Pick;
        if (pick.m_pPiece && IsBorderKind(pick.m_pHost)) DrawPointList(pick.m_pPiece, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
        else CTKSTool::Draw(dc);
        return;
    }
    DrawPointList(m_pPiece, dc, m_PreviewCourse, 0, width, g_MarkColor1);
}
