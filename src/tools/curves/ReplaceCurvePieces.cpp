// The model work of the curve replacement: the placement of the copy, the
// four cases (a drafting line or a piece stretch replacing either), the
// copies of nodes and control points, the corner, stitch and grading records
// handed from the old stretch to the new, and the notches, darts and pleats
// of both stretches.
#include "tools/curves/ReplaceCurve.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "model/CurrentUnits.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/DartAttributes.h"

#include <algorithm>
#include <cmath>

namespace replace_stretch {

// The colour given to handles and to the points and lines made for copied darts and pleats. Copied
// nodes and control points take g_LineColor instead.
const COLORREF kWhite = RGB(255, 255, 255);

CPoint PosIn(const CGDPPoint* p, int size) { return CTReplaceCurve::SizePos(p, size); }

// A vector of a piece's frame as it is turned on the work area, and back.
CPoint TurnToWork(const CGPattern* piece, CPoint v) {
    // Subtracting the mapped origin takes out the piece's place on the work area, so only its turn
    // is left. If (0,0) maps to (500,200) and (10,0) maps to (500,210), the vector (10,0) becomes
    // (0,10). Passing a position instead of a difference would give a wrong result.
    const CPoint o = PatternToWorkPoint(piece, 0, 0), w = PatternToWorkPoint(piece, v.x, v.y);
    return CPoint(w.x - o.x, w.y - o.y);
}
CPoint TurnToPiece(const CGPattern* piece, CPoint v) {
    const CPoint o = WorkToPatternPoint(piece, 0, 0), p = WorkToPatternPoint(piece, v.x, v.y);
    return CPoint(p.x - o.x, p.y - o.y);
}

// The point starts at one position in every size, which is all a drafting point needs. It is
// registered with the style here, so callers only have to hang it on a node.
CGDPPoint* NewStylePoint(CGStyle* style, CPoint at, bool handle) {
    auto* p = new CGDPPoint(style, handle ? kWhite : g_LineColor, handle ? 1 : 0);
    p->SetPos(-1, at.x, at.y);
    style->AddCtrlPoint(p);
    return p;
}

// Every size starts at the base-size position, so the point is ungraded until TransferGrading
// spreads the sizes. That order matters, because TransferGrading reads the point's base position
// as its starting place.
CGDPPoint* NewPiecePoint(CGPattern* piece, CPoint at, COLORREF colour) {
    auto* p = new CGDPPoint(piece, colour, 1);
    p->SetPos(-1, at.x, at.y);
    piece->AddCtrlPoint(p);
    return p;
}

// A node's or control point's point and handles copied at their placed
// positions: into the piece when one is given, else into the style.
struct CCopiedPoints {
    CGDPPoint* point = nullptr;
    CGDPPoint* start = nullptr;
    CGDPPoint* end = nullptr;
};
// Handles are placed as positions of their own, through the same PlacePoint as the node, which
// keeps the shape of the curve under turns and flips. A missing handle stays null. The style is
// used only when no piece is given, so it may be null otherwise.
CCopiedPoints PlaceCopies(const CTReplaceCurve& tool, CGStyle* style, CGPattern* piece, const CGDPPoint* point,
                          const CGDPPoint* start, const CGDPPoint* end) {
    const int b = CTKSTool::StyleBaseSize();
    auto make = [&](const CGDPPoint* from, bool handle) -> CGDPPoint* {
        if (!from) return nullptr;
        const CPoint at = tool.PlacePoint(PosIn(from, b));
        return piece ? NewPiecePoint(piece, at, handle ? kWhite : g_LineColor) : NewStylePoint(style, at, handle);
    };
    return CCopiedPoints{make(point, false), make(start, true), make(end, true)};
}

CGDCtrlPoint* NewNode(const CCopiedPoints& copy, int type, int grading) {
    auto* node = new CGDCtrlPoint();
    node->m_nType = type;
    node->m_nGrading = grading;
    node->m_pPoint = copy.point;
    node->m_pStartTangent = copy.start;
    node->m_pEndTangent = copy.end;
    return node;
}

CGPCtrlPoint* NewCtrlPoint(CGPCurve* curve, const CCopiedPoints& copy, int type, int grading) {
    auto* cp = new CGPCtrlPoint(curve);
    cp->m_nType = type;
    cp->m_bGrading = grading;
    cp->m_pPoint = copy.point;
    cp->m_pStartTangent = copy.start;
    cp->m_pEndTangent = copy.end;
    return cp;
}

// A shown line of the style on the nodes.
CGDPLine* AddStyleLine(CGStyle* style, CGDCtrlPointList& nodes) {
    auto* made = new CGDPLine(style, g_LineColor, 1);
    style->AddCtrlPoint(made);
    made->SetNodes(nodes);
    return made;
}

// Straight, curve and arc points keep their type; everything else is a corner.
int NodeTypeToCtrlPointType(int type) { return type == 2 || type == 4 || type == 8 ? type : CPT_STRAIGHT; }
int CtrlPointTypeToNodeType(int type) { return type == 2 || type == 4 || type == 8 ? type : NODE_CORNER; }

// The distance within which two positions count as the same point, in drawing units: at 40 units
// per mm it is 4. The comparisons in this namespace are strict, so a point exactly that far away
// does not match.
double ToleranceUnits() { return 0.1 * CTKSTool::StyleUnitsPerMM(); }

// ---- items on the stretches

struct CItemRow {
    CGPPrimitive* item = nullptr;
    std::vector<CPoint> points;
};

// Membership goes by the identity of the point, not by its position: another point lying on the
// same spot is not in the run. Null is never in a run.
bool InRun(const CGDPPoint* p, const CCtrlPointRun& run) {
    return p && std::any_of(run.begin(), run.end(), [p](const CGPCtrlPoint* cp) { return cp->m_pPoint == p; });
}

// The notches, V and tapered darts and knife and box pleats of the piece on
// the run: wholly on it for a source, touching it for a target.
std::vector<CGPPrimitive*> CollectItems(CGPattern* piece, const CCtrlPointRun& run, bool source) {
    std::vector<CGPPrimitive*> out;
    if (!piece || run.empty()) return out;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* item = piece->GetNextPrimitive(pos);
        const int kind = item->GetKind();
        bool take = false;
        if (kind == PK_NOTCH) {
            auto* notch = dynamic_cast<CGNotchBase*>(item);
            if (!notch) continue;
            CNotchPlacement placement;
            notch->GetPlacement(&placement);
            // A notch by ratio stands between two points, so losing either of them affects it, and
            // one without both references is passed over. In the other modes the notch hangs on
            // pointA alone.
            take = placement.mode == NOTCH_BY_RATIO
                       ? placement.pointA && placement.pointB && (InRun(placement.pointA, run) || InRun(placement.pointB, run))
                       : InRun(placement.pointA, run);
        } else if (kind == PK_DART && (item->GetSubKind() == DART_V || item->GetSubKind() == DART_TAPERED)) {
            auto* dart = dynamic_cast<CGDart*>(item);
            if (!dart) continue;
            const CGDPPoint* a = dart->GetElementSlots().Point(0);
            const CGDPPoint* b = dart->GetElementSlots().Point(1);
            if (!a || !b) continue;
            // A dart with one leg on the run and one outside shows the difference. As a source it
            // is left out, since its copy would have only one leg on the new stretch. As a target
            // it is taken, since it loses a leg point with the old stretch.
            take = source ? InRun(a, run) && InRun(b, run) : InRun(a, run) || InRun(b, run);
        } else if (kind == PK_PLEAT && (item->GetSubKind() == PLEAT_KNIFE || item->GetSubKind() == PLEAT_BOX)) {
            auto* pleat = dynamic_cast<CGPleat*>(item);
            if (!pleat) continue;
            CPleatParams p;
            pleat->GetParams(&p);
            if (!p.lineStart1 || !p.lineEnd1 || !p.lineStart2 || !p.lineEnd2) continue;
            const bool first = InRun(p.lineStart1, run), second = InRun(p.lineEnd1, run);
            const bool third = InRun(p.lineStart2, run), fourth = InRun(p.lineEnd2, run);
            // With parameter 0 all four line ends are border points and are tested. Otherwise the
            // lines end inside the piece, so only the two start points can be on the run.
            if (pleat->GetParam() == 0)
                take = source ? first && third && second && fourth : first || second || third || fourth;
            else
                take = source ? first && third : first || third;
        }
        if (take) out.push_back(item);
    }
    return out;
}

void AppendPoint(std::vector<CPoint>* row, const CGDPPoint* p, int size) {
    // A missing point leaves no gap in the row, which simply becomes shorter. CopyDart and
    // CopyPleat compare the row's length with the count they expect and give up on a mismatch, so
    // a position is not read as that of another point.
    if (p) row->push_back(PosIn(p, size));
}
void AppendLine(std::vector<CPoint>* row, const CGDPLine* line, int size) {
    if (!line) return;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) AppendPoint(row, line->GetNextNode(pos)->m_pPoint, size);
}

// One row of positions a source item: its points, then its lines' nodes.
std::vector<CItemRow> ItemPointLists(int size, const std::vector<CGPPrimitive*>& items) {
    // The order within a row is a contract with the copy functions, which read it by index. A V
    // dart gives its legs at 0 and 1, its apex at 2 and its line from 3. A tapered dart gives its
    // mouth at 0 and 1, waist at 2, tip at 3, then the upper and lower lines. A pleat gives its
    // line ends at 0 to 3 and its line from 4. A change here must be made there too.
    std::vector<CItemRow> rows;
    for (CGPPrimitive* item : items) {
        CItemRow row;
        row.item = item;
        if (auto* notch = dynamic_cast<CGNotchBase*>(item)) {
            CNotchPlacement placement;
            notch->GetPlacement(&placement);
            AppendPoint(&row.points, placement.pointA, size);
            AppendPoint(&row.points, placement.pointB, size);
        } else if (auto* vdart = dynamic_cast<CGVDartBase*>(item)) {
            CVDartParams p;
            vdart->GetParams(&p);
            for (const CGDPPoint* q : {p.legStart, p.legEnd, p.apex}) AppendPoint(&row.points, q, size);
            AppendLine(&row.points, p.dartLine, size);
        } else if (auto* tapered = dynamic_cast<CGTaperedDartBase*>(item)) {
            CTaperedDartParams p;
            tapered->GetParams(&p);
            for (const CGDPPoint* q : {p.mouthStart, p.mouthEnd, p.waistPoint, p.tipPoint}) AppendPoint(&row.points, q, size);
            AppendLine(&row.points, p.upperLine, size);
            AppendLine(&row.points, p.lowerLine, size);
        } else if (auto* pleat = dynamic_cast<CGPleat*>(item)) {
            CPleatParams p;
            pleat->GetParams(&p);
            for (const CGDPPoint* q : {p.lineStart1, p.lineEnd1, p.lineStart2, p.lineEnd2}) AppendPoint(&row.points, q, size);
            AppendLine(&row.points, p.pleatLine, size);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The control point of the curve within 0.1 mm of a base-size position.
CGPCtrlPoint* CtrlPointAt(CGPCurve* curve, CPoint at, int base) {
    const double tol = ToleranceUnits();
    CGPCtrlPoint* best = nullptr;
    double nearest = tol;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
        if (!cp->m_pPoint) continue;
        const double d = PointDistance(PosIn(cp->m_pPoint, base), at);
        // The second test lets an exact hit count even when the tolerance is 0, where no distance
        // could be below it.
        if (d < nearest || (d == 0.0 && !best)) {
            nearest = d;
            best = cp;
        }
    }
    return best;
}

int NodeCount(const CGDPLine* line) { return line ? line->GetNodeCount() : 0; }

// Points on the edges count as inside. Callers pass the piece's bounds in the base size, the size
// in which the placed positions are given.
bool InsideBounds(const CRect& r, CPoint p) { return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom; }

// Two equal points define no mirror line, so the point is then returned unchanged.
CPoint Mirrored(CPoint p, CPoint a, CPoint b) {
    CPoint out = p;
    if (a != b) MirrorPoint2P(p, a, b, out);
    return out;
}

// 1 when a and b are in order along the curve (the way forwards from a to b
// is the shorter), 0 after swapping them.
int OrderLegsAlongCurve(CGPCurve* curve, CGDPPoint** a, CGDPPoint** b) {
    const int base = CTKSTool::StyleBaseSize();
    const CPoint pa = PosIn(*a, base), pb = PosIn(*b, base);
    if (pa == pb) return 1;
    const CPointList& outline = curve->PolylineRef(base);
    const int u = CTKSTool::StyleUnitsPerMM();
    CPointList forward, backward;
    ExtractClosedPartForward(u, outline, pa.x, pa.y, pb.x, pb.y, forward);
    ExtractClosedPartForward(u, outline, pb.x, pb.y, pa.x, pa.y, backward);
    if (backward.GetCount() < forward.GetCount()) {
        std::swap(*a, *b);
        return 0;
    }
    return 1;
}

// A line of the piece from s to e: the old line's inner nodes at the placed
// positions, graded as the old ones, when the old line fits the positions;
// else straight.
CGDPLine* CopyItemLine(const CGDPLine* old, CGPattern* piece, CGDPPoint* s, CGDPPoint* e,
                              const std::vector<CPoint>& positions) {
    auto endNode = [](CGDPPoint* p) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = p;
        node->m_nType = NODE_CORNER;
        node->m_nGrading = 1;
        return node;
    };
    CGDCtrlPointList nodes;
    nodes.AddTail(endNode(s));
    if (old && old->GetNodeCount() >= 3 && old->GetNodeCount() == static_cast<int>(positions.size())) {
        int i = 0;
        const int last = old->GetNodeCount() - 1;
        for (POSITION pos = old->GetFirstNodePosition(); pos; ++i) {
            const CGDCtrlPoint* from = old->GetNextNode(pos);
            if (i == 0 || i == last) continue;
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = NewPiecePoint(piece, positions[static_cast<std::size_t>(i)], kWhite);
            CTReplaceCurve::TransferGrading(from->m_pPoint, node->m_pPoint);
            node->m_nType = from->m_nType;
            node->m_nGrading = from->m_nGrading;
            nodes.AddTail(node);
        }
    }
    nodes.AddTail(endNode(e));
    auto* line = new CGDPLine(piece, kWhite, 1);
    piece->AddCtrlPoint(line);
    line->SetNodes(nodes);
    return line;
}

CGDPPoint* NewGradedPoint(CGPattern* piece, CPoint at, const CGDPPoint* gradedLike) {
    CGDPPoint* p = NewPiecePoint(piece, at, kWhite);
    CTReplaceCurve::TransferGrading(gradedLike, p);
    return p;
}

// The types follow the order along the curve, not the order of the arguments. Callers pass the
// control points as they were found, before OrderLegsAlongCurve swapped the points, together with
// its result. If it swapped, the first argument is the later leg and gets CPT_OPENING_SECOND.
void SetLegTypes(CGPCtrlPoint* first, CGPCtrlPoint* second, int inOrder) {
    first->m_nType = inOrder ? CPT_OPENING_FIRST : CPT_OPENING_SECOND;
    second->m_nType = inOrder ? CPT_OPENING_SECOND : CPT_OPENING_FIRST;
}

void AddItem(CGPattern* piece, CGPPrimitive* item) {
    piece->AddPrimitive(item);
    piece->AddToSize(-1, item);
}

// The row holds base-size positions that have already been placed. The legs are found by position
// on the target curve, so the new run must be in the curve and the old one out of it, or a leg
// could attach to a point about to go. Nothing is made when a leg has no control point there.
void CopyDart(CGDart* dart, CGPCurve* target, const std::vector<CPoint>& row) {
    if (!dart || !target || row.empty()) return;
    CGPattern* piece = target->GetPattern();
    const int base = CTKSTool::StyleBaseSize();
    auto* vdart = dynamic_cast<CGVDartBase*>(dart);
    auto* tapered = dynamic_cast<CGTaperedDartBase*>(dart);
    CVDartParams vp;
    CTaperedDartParams tp;
    std::size_t need = 0;
    if (vdart) {
        vdart->GetParams(&vp);
        need = 3 + static_cast<std::size_t>(NodeCount(vp.dartLine));
    } else if (tapered) {
        tapered->GetParams(&tp);
        need = 4 + static_cast<std::size_t>(NodeCount(tp.upperLine) + NodeCount(tp.lowerLine));
    }
    // A count of 0 means a dart that is neither V nor tapered. The length must match exactly,
    // because the row is cut up below by fixed indexes and node counts.
    if (!piece || need == 0 || row.size() != need) return;
    const CPoint l1 = row[0], l2 = row[1];
    CGPCtrlPoint* c1 = CtrlPointAt(target, l1, base);
    CGPCtrlPoint* c2 = CtrlPointAt(target, l2, base);
    if (!c1 || !c2) return;
    // From here d1 and d2 are the legs in curve order after the call below, while c1, c2, l1 and
    // l2 keep the order of the old dart.
    CGDPPoint* d1 = c1->m_pPoint;
    CGDPPoint* d2 = c2->m_pPoint;
    const int inOrder = OrderLegsAlongCurve(target, &d1, &d2);
    SetLegTypes(c1, c2, inOrder);
    const CRect bounds = piece->GetSizeBounds(base);
    CPoint x3 = tapered ? row[2] : CPoint();
    CPoint x4 = tapered ? row[3] : row[2];
    if (!inOrder && tapered) {
        // The waist goes to the other side of the dart's centre line.
        x3 = Mirrored(x3, x4, HalfWay(l1, l2));
        if (!InsideBounds(bounds, x3)) x3 = Mirrored(x3, l1, l2);
    }
    // A tip that the placement put outside the piece points back into it.
    if (!InsideBounds(bounds, x4)) x4 = Mirrored(x4, l1, l2);
    CGBorderDart* made = nullptr;
    if (tapered) {
        const std::size_t upper = static_cast<std::size_t>(NodeCount(tp.upperLine));
        const std::vector<CPoint> upperRow(row.begin() + 4, row.begin() + 4 + static_cast<std::ptrdiff_t>(upper));
        const std::vector<CPoint> lowerRow(row.begin() + 4 + static_cast<std::ptrdiff_t>(upper), row.end());
        CGDPPoint* waist = NewGradedPoint(piece, x3, tp.waistPoint);
        CGDPPoint* tip = NewGradedPoint(piece, x4, tp.tipPoint);
        auto* copy = new CGTaperedDart(piece);
        copy->SetParams(CTaperedDartParams{target, d1, d2, waist, tip, CopyItemLine(tp.upperLine, piece, d1, waist, upperRow),
                                           CopyItemLine(tp.lowerLine, piece, waist, tip, lowerRow), tp.tipDrillDistance,
                                           tp.waistDrillDistance});
        made = copy;
    } else {
        const std::vector<CPoint> lineRow(row.begin() + 3, row.end());
        CGDPPoint* apex = NewGradedPoint(piece, x4, vp.apex);
        auto* copy = new CGVDart(piece);
        copy->SetParams(
            CVDartParams{target, d1, d2, apex, CopyItemLine(vp.dartLine, piece, d1, apex, lineRow), vp.drillDistance});
        made = copy;
    }
    AddItem(piece, made);
    // Border darts hand over their whole set of attributes; for any other dart only the parameter
    // is carried across.
    if (auto* old = dynamic_cast<CGBorderDart*>(dart)) CopyBorderDartAttributes(*old, made);
    else made->SetParam(dart->GetParam());
}

// Works like CopyDart: the row is already placed, the border ends are looked up on the target
// curve, and a missing one means no pleat is made. All lookups come before the first change, so
// giving up leaves no leg types altered and no stray points in the piece.
void CopyPleat(CGPleat* pleat, CGPCurve* target, const std::vector<CPoint>& row) {
    if (!pleat || !target || row.empty()) return;
    CGPattern* piece = target->GetPattern();
    const int base = CTKSTool::StyleBaseSize();
    CPleatParams old;
    pleat->GetParams(&old);
    if (!piece || row.size() != 4 + static_cast<std::size_t>(NodeCount(old.pleatLine))) return;
    const std::vector<CPoint> lineRow(row.begin() + 4, row.end());
    CPoint x[4] = {row[0], row[1], row[2], row[3]};
    CGPCtrlPoint* c1 = CtrlPointAt(target, x[0], base);
    CGPCtrlPoint* c3 = CtrlPointAt(target, x[2], base);
    if (!c1 || !c3) return;
    // Starting from the old parameters carries over whatever is not set again below. Both borders,
    // the four line ends and the pleat line are replaced in either branch, so the copy does not
    // hang on the source's points.
    CPleatParams made = old;
    made.firstBorder = target;
    const int endsInside = pleat->GetParam();
    if (endsInside == 0) {
        CGPCtrlPoint* c2 = CtrlPointAt(target, x[1], base);
        CGPCtrlPoint* c4 = CtrlPointAt(target, x[3], base);
        if (!c2 || !c4) return;
        CGDPPoint *d1 = c1->m_pPoint, *d2 = c2->m_pPoint, *d3 = c3->m_pPoint, *d4 = c4->m_pPoint;
        SetLegTypes(c1, c3, OrderLegsAlongCurve(target, &d1, &d3));
        SetLegTypes(c4, c2, OrderLegsAlongCurve(target, &d4, &d2));
        made.secondBorder = target;
        made.lineStart1 = d1;
        made.lineEnd1 = d2;
        made.lineStart2 = d3;
        made.lineEnd2 = d4;
        made.pleatLine = CopyItemLine(old.pleatLine, piece, d1, d2, lineRow);
    } else {
        const CRect bounds = piece->GetSizeBounds(base);
        // Only the two inner ends can be turned back into the piece, by mirroring them over the
        // mouth between the two start points. The starts stay on the border.
        for (int i : {1, 3})
            if (!InsideBounds(bounds, x[i])) x[i] = Mirrored(x[i], x[0], x[2]);
        CGDPPoint *d1 = c1->m_pPoint, *d3 = c3->m_pPoint;
        const int inOrder = OrderLegsAlongCurve(target, &d1, &d3);
        SetLegTypes(c1, c3, inOrder);
        // Each inner end must stay with its own start. When the starts were swapped, d1 is the old
        // third point, so its line ends at x[3] with the grading of lineEnd2, and d3 gets x[1]
        // with that of lineEnd1. Without this the two pleat lines would cross.
        CGDPPoint* second = inOrder ? NewGradedPoint(piece, x[1], old.lineEnd1) : NewGradedPoint(piece, x[3], old.lineEnd2);
        CGDPPoint* fourth = inOrder ? NewGradedPoint(piece, x[3], old.lineEnd2) : NewGradedPoint(piece, x[1], old.lineEnd1);
        made.secondBorder = nullptr;
        made.lineStart1 = d1;
        made.lineEnd1 = second;
        made.lineStart2 = d3;
        made.lineEnd2 = fourth;
        made.pleatLine = CopyItemLine(old.pleatLine, piece, d1, second, lineRow);
    }
    CGPleat* copy = pleat->GetSubKind() == PLEAT_BOX ? static_cast<CGPleat*>(new CGBoxPleat(piece, endsInside ? 1 : 0))
                                                     : static_cast<CGPleat*>(new CGKnifePleat(piece, endsInside ? 1 : 0));
    copy->SetParams(made);
    AddItem(piece, copy);
    int command = 0, type = 0, depth = 0, width = 0;
    pleat->GetNotches(&command, &type, &depth, &width);
    copy->SetNotches(command, type, depth, width);
    int interval = 0, count = 0, start = 0;
    pleat->GetLineAttributes(&interval, &count, &start);
    copy->SetLineAttributes(interval, count, start);
}

// A notch of the target stretch re-attached to the new stretch's end points
// where its references stood on them; any other is deleted.
void ReplaceNotchReferences(CGPattern* piece, CGPCurve* target, CGNotchBase* notch, const CCtrlPointRun& old,
                                   const CCtrlPointRun& made, int size) {
    // Without end points on both sides there is nothing to attach to, and the notch is left as it
    // is, not deleted.
    if (old.empty() || made.empty() || !made.front()->m_pPoint || !made.back()->m_pPoint) return;
    const double tol = ToleranceUnits();
    CGDPPoint* first = made.front()->m_pPoint;
    CGDPPoint* last = made.back()->m_pPoint;
    const CPoint f = PosIn(first, size), l = PosIn(last, size);
    // The new end point a reference on the old stretch moves to; null when it stays or cannot.
    auto movedTo = [&](CGDPPoint* p) -> CGDPPoint* {
        if (!InRun(p, old)) return nullptr;
        const CPoint at = PosIn(p, size);
        if (PointDistance(at, f) < tol) return first;
        if (PointDistance(at, l) < tol) return last;
        return nullptr;
    };
    CNotchPlacement pl;
    notch->GetPlacement(&pl);
    bool keep = false;
    if (pl.mode == NOTCH_BY_DISTANCE || pl.mode == NOTCH_AT_CTRL_POINT) {
        // These modes have a single reference, so the notch survives only if that point moves to a
        // new end and the notch belongs to the target curve.
        CGDPPoint* to = pl.curve == target ? movedTo(pl.pointA) : nullptr;
        if (to) {
            if (pl.mode == NOTCH_BY_DISTANCE) notch->SetByDistance(target, to, pl.distances, pl.count, pl.spacing, pl.oneWay);
            else notch->SetAtCtrlPoint(target, pl.backEdge, to);
            keep = true;
        }
    } else if (pl.pointA && pl.pointB) {
        CGDPPoint* a = pl.pointA;
        CGDPPoint* b = pl.pointB;
        // A reference outside the old stretch stays as it is. With a on the old first end and b
        // elsewhere on the border, a moves to the new end and b is kept. If either lies on the old
        // stretch but at neither new end, ok turns false and the notch is deleted.
        bool ok = true, moved = false;
        if (InRun(a, old)) {
            CGDPPoint* to = pl.curve == target ? movedTo(a) : nullptr;
            ok = to != nullptr;
            if (to) {
                a = to;
                moved = true;
            }
        }
        if (ok && InRun(b, old)) {
            CGDPPoint* to = movedTo(b);
            ok = to != nullptr;
            if (to) {
                b = to;
                moved = true;
            }
        }
        if (ok && moved) {
            notch->SetByPosition(pl.curve, a, b, pl.ratios, pl.count, pl.spacing, pl.oneWay);
            keep = true;
        }
    }
    if (keep) notch->SetModified(-1);
    else piece->DeletePrimitive(-1, notch);
}

// The target stretch's items: notches re-attached or deleted, darts and
// pleats deleted (their leg points made plain again).
void ReplaceTargetItems(CGPattern* piece, CGPCurve* target, const std::vector<CGPPrimitive*>& items,
                               const CCtrlPointRun& old, const CCtrlPointRun& made, int size) {
    for (CGPPrimitive* item : items) {
        if (auto* notch = dynamic_cast<CGNotchBase*>(item)) {
            ReplaceNotchReferences(piece, target, notch, old, made, size);
        } else {
            // The leg points are reached through the item, so they are made plain before the item
            // is deleted.
            CTKSTool::MarkDartPleatPoints(item);
            piece->DeletePrimitive(-1, item);
        }
    }
}

}  // namespace replace_stretch

namespace rs = replace_stretch;

// ---------------------------------------------------------------- placement

CPoint CTReplaceCurve::PlacePoint(CPoint p) const {
    const int b = CTKSTool::StyleBaseSize();
    const CPoint p0 = rs::PosIn(m_pSrcEnd, b), p1 = rs::PosIn(m_pDstEnd, b);
    CPoint q = p;
    if (m_pSrcPiece) {
        // The source is turned first, so that the flips act on it as it is seen on the work area,
        // not along the axes of its own piece.
        const CPoint v = rs::TurnToWork(m_pSrcPiece, CPoint(q.x - p0.x, q.y - p0.y));
        q = CPoint(p0.x + v.x, p0.y + v.y);
    }
    CPointList one, flipped;
    one.AddTail(q);
    FlipAboutAnchor(one, p0, m_bFlipH, m_bFlipV, &flipped);
    q = flipped.GetHead();
    q = CPoint(q.x + p1.x - p0.x, q.y + p1.y - p0.y);
    if (m_pDstPiece) {
        const CPoint v = rs::TurnToPiece(m_pDstPiece, CPoint(q.x - p1.x, q.y - p1.y));
        q = CPoint(p1.x + v.x, p1.y + v.y);
    }
    return q;
}

void CTReplaceCurve::TransferGrading(const CGDPPoint* from, CGDPPoint* to) {
    // A point paired with itself keeps its sizes, and a missing partner on either side changes
    // nothing.
    if (!from || !to || from == to) return;
    const int b = CTKSTool::StyleBaseSize();
    const CPoint base = rs::PosIn(to, b);
    CGPattern* fromPiece = from->GetOwnerPattern();
    CGPattern* toPiece = to->GetOwnerPattern();
    if (!fromPiece || !toPiece) {
        to->SetPos(-1, base.x, base.y);
        return;
    }
    const CPoint fromBase = rs::PosIn(from, b);
    // With base positions (100,100) and (500,300), a size in which the old point is at (110,100)
    // puts the new one at (510,300). The base size itself is skipped, so the placement stands.
    // Sizes that only one of the two points has are left alone.
    for (int s = 0; s < to->GetPosCount() && s < from->GetPosCount(); ++s) {
        if (s == b) continue;
        CPoint d(from->GetPos(s).x - fromBase.x, from->GetPos(s).y - fromBase.y);
        // The offset goes through the work area only between different pieces. Within one piece
        // both points share a frame, and the offset holds as it is.
        if (fromPiece != toPiece) d = rs::TurnToPiece(toPiece, rs::TurnToWork(fromPiece, d));
        to->SetPos(s, base.x + d.x, base.y + d.y);
    }
}

// Both callers run this before the old stretch leaves its curve, because the ends may have to ask
// that curve for their allowance. It changes only the new run.
void CTReplaceCurve::TransferCtrlPointRecords(const CCtrlPointRun& from, const CCtrlPointRun& to, int sameDirection) const {
    if (from.empty() || to.empty()) return;
    // One flip alone is a mirror image and exchanges the sides before and after a corner. Both
    // flips together are a half turn, which keeps them.
    const bool reversed = (m_bFlipH != 0) != (m_bFlipV != 0);
    // The record is copied, not shared, and the new one belongs to the new point. Its link is
    // cleared so that it does not lead to the old corner's partner. The result tells whether the
    // old point had a record at all.
    auto copyCorner = [&](const CGPCtrlPoint* o, CGPCtrlPoint* w, bool swap) {
        if (!o->m_pSeam) return false;
        delete w->m_pSeam;
        w->m_pSeam = new CGSeamAllowance(*o->m_pSeam);
        w->m_pSeam->m_pOwner = w;
        w->m_pSeam->m_pLink = nullptr;
        if (swap) std::swap(w->m_pSeam->m_nWidthBefore, w->m_pSeam->m_nWidthAfter);
        return true;
    };
    auto copyStitch = [](const CGPCtrlPoint* o, CGPCtrlPoint* w) {
        if (!o->m_pStitch) return;
        delete w->m_pStitch;
        w->m_pStitch = new CGSeamParam(*o->m_pStitch);
        w->m_pStitch->m_pOwner = w;
    };
    const std::pair<CGPCtrlPoint*, CGPCtrlPoint*> ends[] = {
        {from.front(), sameDirection ? to.front() : to.back()},
        {from.back(), sameDirection ? to.back() : to.front()}};
    for (const auto& [o, w] : ends) {
        // The ends of a stretch are always grading points, whatever the copied node said, because
        // the sizes between them are fitted from there.
        w->m_bGrading = 1;
        // An end without a record of its own still has the allowance of its border. That is asked
        // from the old curve and written down as a record on the new end. Inner points get no such
        // substitute.
        if (!copyCorner(o, w, reversed) && o->GetCurve() && o->m_pPoint) {
            int before = 0, after = 0, corner = 0, extension = 0;
            if (o->GetCurve()->GetSeamAllowanceAt(o->m_pPoint, &before, &after, &corner, &extension)) {
                delete w->m_pSeam;
                w->m_pSeam = new CGSeamAllowance(w, before, after, corner, extension, nullptr);
            }
        }
        copyStitch(o, w);
        TransferGrading(o->m_pPoint, w->m_pPoint);
    }
    if (from.size() < 3 || to.size() < 3) return;
    // The inner points in the new run's walking direction.
    CCtrlPointRun inner(to.begin() + 1, to.end() - 1);
    if (!sameDirection) std::reverse(inner.begin(), inner.end());
    const CCtrlPointRun oldInner(from.begin() + 1, from.end() - 1);
    auto pair = [&](const CGPCtrlPoint* o, CGPCtrlPoint* w, bool swap) {
        copyCorner(o, w, swap);
        copyStitch(o, w);
        TransferGrading(o->m_pPoint, w->m_pPoint);
    };
    if (oldInner.size() == inner.size()) {
        for (std::size_t i = 0; i < inner.size(); ++i) pair(oldInner[i], inner[i], reversed);
        return;
    }
    // With differing counts only the grading points are matched, in order, as far as both runs
    // have them. Two old ones against three new ones fill the first two, and the third keeps what
    // it had. Points that are not grading points receive nothing.
    CCtrlPointRun oldGraded, newGraded;
    std::copy_if(oldInner.begin(), oldInner.end(), std::back_inserter(oldGraded), [](auto* cp) { return cp->m_bGrading; });
    std::copy_if(inner.begin(), inner.end(), std::back_inserter(newGraded), [](auto* cp) { return cp->m_bGrading; });
    for (std::size_t i = 0; i < oldGraded.size() && i < newGraded.size(); ++i) pair(oldGraded[i], newGraded[i], false);
}

// ---------------------------------------------------------------- the four cases

void CTReplaceCurve::ReplaceLineByLine() {
    CGStyle* style = GetStyle();
    CGDCtrlPointList nodes;
    // Each node's point and handles go through the placement together, so
    // that the copy's curve keeps its shape at its new place.
    for (POSITION pos = m_pSrcLine->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* from = m_pSrcLine->GetNextNode(pos);
        const rs::CCopiedPoints copy =
            rs::PlaceCopies(*this, style, nullptr, from->m_pPoint, from->m_pStartTangent, from->m_pEndTangent);
        nodes.AddTail(rs::NewNode(copy, from->m_nType, from->m_nGrading));
    }
    CGDPLine* made = rs::AddStyleLine(style, nodes);
    made->SetClosed(m_pDstLine->IsClosed());
    made->SetLineType(m_pDstLine->GetLineType());
    int decoration = 0, variant = 0, height = 0, step = 0;
    m_pDstLine->GetDecoration(&decoration, &variant, &height, &step);
    made->SetDecoration(decoration, variant, height, step);
    made->MarkChanged(-1);
    // The target goes last: PlacePoint reads its joining end and the copy takes its attributes
    // from it.
    style->DeleteCtrlPoint(m_pDstLine);
    m_pDstLine = nullptr;
}

void CTReplaceCurve::ReplaceLineByStretch() {
    CGStyle* style = GetStyle();
    const int b = CTKSTool::StyleBaseSize();
    CGDCtrlPointList nodes;
    CPoint firstAt, lastAt;
    for (std::size_t i = 0; i < m_SrcPoints.size(); ++i) {
        const CGPCtrlPoint* from = m_SrcPoints[i];
        // The ends become corners, since their border types describe joins with neighbours that
        // the drafting line does not have. Inner points keep a straight, curve or arc type.
        const bool end = i == 0 || i + 1 == m_SrcPoints.size();
        const rs::CCopiedPoints copy =
            rs::PlaceCopies(*this, style, nullptr, from->m_pPoint, from->m_pStartTangent, from->m_pEndTangent);
        if (i == 0) firstAt = rs::PosIn(copy.point, b);
        lastAt = rs::PosIn(copy.point, b);
        nodes.AddTail(rs::NewNode(copy, end ? NODE_CORNER : rs::CtrlPointTypeToNodeType(from->m_nType), from->m_bGrading));
    }
    CGDPLine* made = rs::AddStyleLine(style, nodes);
    made->SetLineType(g_LineStyle);
    // A border stretch has no drafting-line style to hand on, so line type and decoration come
    // from the current settings, with the lengths converted to drawing units.
    made->SetDecoration(g_CurveShapeKind, g_CurveShapeVariant, SettingToUnits(g_SpreadLength1),
                        SettingToUnits(g_SpreadLength2));
    // The line is closed only when the placed first and last points agree exactly in the base
    // size.
    made->SetClosed(firstAt == lastAt ? 1 : 0);
    made->MarkChanged(-1);
    style->DeleteCtrlPoint(m_pDstLine);
    m_pDstLine = nullptr;
}

// The order of the steps matters. The new run is made and given the old one's records, then
// inserted; items are re-attached while old and new points exist side by side; only then are the
// old points removed and the other sizes fitted.
void CTReplaceCurve::ReplaceStretchByLine() {
    CGPattern* piece = m_pDstPiece;
    CGPCurve* target = m_pDstCurve;
    const std::vector<CGPPrimitive*> items = rs::CollectItems(piece, m_DstPoints, false);
    CCtrlPointRun made;
    bool sourceForwards = false;
    int i = 0;
    for (POSITION pos = m_pSrcLine->GetFirstNodePosition(); pos; ++i) {
        const CGDCtrlPoint* from = m_pSrcLine->GetNextNode(pos);
        // True when the line's first node is the joining end, which tells whether the line runs
        // away from the join or towards it.
        if (i == 0) sourceForwards = from->m_pPoint == m_pSrcEnd;
        const rs::CCopiedPoints copy =
            rs::PlaceCopies(*this, nullptr, piece, from->m_pPoint, from->m_pStartTangent, from->m_pEndTangent);
        // Only corners become grading points. The other inner nodes get their place in the graded
        // sizes from the fitting at the end.
        made.push_back(rs::NewCtrlPoint(target, copy, rs::NodeTypeToCtrlPointType(from->m_nType),
                                        from->m_nType == NODE_CORNER ? 1 : 0));
    }
    const bool targetForwards = m_DstPoints.front()->m_pPoint == m_pDstEnd;
    // When both joining ends come first, or both last, the new run lies in the direction of the
    // old one. If the line's last node hangs on the stretch's first point, the run has to be taken
    // backwards, for the records as well as for the insertion.
    const bool same = sourceForwards == targetForwards;
    TransferCtrlPointRecords(m_DstPoints, made, same ? 1 : 0);
    InsertRun(made, same);
    rs::ReplaceTargetItems(piece, target, items, m_DstPoints, made, m_nSrcSize);
    for (CGPCtrlPoint* cp : m_DstPoints) target->RemoveCtrlPoint(cp);
    m_DstPoints.clear();
    // The line's inner curve points carry no grading of their own: the
    // graded sizes re-fit them between the stretch's graded points.
    CSelItemList moved;
    UpdateCurveInSize(-1, target, moved);
    target->SetModified(-1);
}

// Unlike the replacement by a line, the new stretch keeps the corner records, stitches and grading
// of the source, not those of the target. Darts and pleats of the source are made again at the
// end.
void CTReplaceCurve::ReplaceStretchByStretch() {
    CGPattern* piece = m_pDstPiece;
    CGPCurve* target = m_pDstCurve;
    const int b = CTKSTool::StyleBaseSize();
    const std::vector<CGPPrimitive*> targetItems = rs::CollectItems(piece, m_DstPoints, false);
    // An item on both stretches (of one piece) goes with the target's and is
    // not made again: its points may go with it.
    std::vector<CGPPrimitive*> sourceItems = rs::CollectItems(m_pSrcPiece, m_SrcPoints, true);
    std::erase_if(sourceItems, [&](CGPPrimitive* item) {
        return std::find(targetItems.begin(), targetItems.end(), item) != targetItems.end();
    });
    const bool sourceForwards = m_SrcPoints.front()->m_pPoint == m_pSrcEnd;
    const bool targetForwards = m_DstPoints.front()->m_pPoint == m_pDstEnd;
    CCtrlPointRun made;
    for (const CGPCtrlPoint* from : m_SrcPoints) {
        // A leg's type belongs to its dart: the copy is a plain corner until
        // the dart is made again.
        const int type =
            from->m_nType == CPT_OPENING_FIRST || from->m_nType == CPT_OPENING_SECOND ? CPT_CORNER : from->m_nType;
        const rs::CCopiedPoints copy =
            rs::PlaceCopies(*this, nullptr, piece, from->m_pPoint, from->m_pStartTangent, from->m_pEndTangent);
        made.push_back(rs::NewCtrlPoint(target, copy, type, from->m_bGrading));
    }
    // The item positions are read and placed now, while the target's joining end is still there
    // for PlacePoint. The base size is used because the new control points are looked up in it.
    std::vector<rs::CItemRow> rows = rs::ItemPointLists(b, sourceItems);
    for (rs::CItemRow& row : rows)
        for (CPoint& p : row.points) p = PlacePoint(p);
    // The new run was made from the source point by point, so it always pairs forwards and the
    // counts agree.
    TransferCtrlPointRecords(m_SrcPoints, made, 1);
    InsertRun(made, sourceForwards == targetForwards);
    rs::ReplaceTargetItems(piece, target, targetItems, m_DstPoints, made, m_nSrcSize);
    for (CGPCtrlPoint* cp : m_DstPoints) target->RemoveCtrlPoint(cp);
    m_DstPoints.clear();
    target->SetModified(-1);
    // Last, because the legs are looked up on the curve by position: by now the new run is in it
    // and the old one is gone.
    for (const rs::CItemRow& row : rows) {
        if (auto* dart = dynamic_cast<CGDart*>(row.item)) rs::CopyDart(dart, target, row.points);
        else if (auto* pleat = dynamic_cast<CGPleat*>(row.item)) rs::CopyPleat(pleat, target, row.points);
    }
    piece->MarkChanged(-1);
}

// The old stretch is still in the curve here, and its last point serves to find the place. The new
// run ends up between it and the following point, so the curve holds both stretches until the
// caller removes the old one.
void CTReplaceCurve::InsertRun(const CCtrlPointRun& made, bool inOrder) {
    CGPCurve* target = m_pDstCurve;
    CGPCtrlPoint* next = nullptr;
    target->GetNextCtrlPointWrapped(m_DstPoints.back(), &next);
    POSITION at = next ? target->FindCtrlPoint(next) : nullptr;
    // With no point to insert before, the run is added at the end of the curve.
    if (!at) {
        for (CGPCtrlPoint* cp : made) target->AddCtrlPointTail(cp, 0);
        return;
    }
    if (inOrder) {
        // The place stays at the following point N, so A, B, C build up as A N, A B N, A B C N.
        for (CGPCtrlPoint* cp : made) target->InsertCtrlPointBefore(at, cp, 0);
    } else {
        // Each before the one put in last: the run goes in reversed.
        for (CGPCtrlPoint* cp : made) at = target->InsertCtrlPointBefore(at, cp, 0);
    }
}
