// Darts and pleats that a piece operation would cut, fold or split become
// plain assistant lines along their legs and fold lines.
#include "tools/pieceops/SymmetryOps.h"
#include "tools/pieceops/SymmetryHelpers.h"

#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/RectMapping.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/TKSTool.h"

#include <algorithm>
#include <vector>

namespace {



// Converts darts and pleats into assistant curves. Each conversion reads the item's parameters,
// builds the lines the item only implied by mirroring or copying its own line, adds an assistant
// curve for each line, and deletes the item last. That order is needed because
// AddAssistantCurveFor asks the piece in which sizes the item is listed. DissolveItemsOpenedAt
// picks the items whose opening a cut end falls into and passes them to DartToAssistantLines or
// PleatToAssistantLines. The mirror, clone and fit helpers add new lines to the piece before
// giving them nodes. No undo entry is pushed here, so the caller has to hold one.
CGPattern* OwnerOf(const CGDPPrimitive* e) { return e ? e->GetOwnerPattern() : nullptr; }

// Null arguments and points that are not on the curve are ignored, which lets inner darts pass no
// border. The type is replaced outright, so an opening mark on the point goes with it.
void MakeCorner(CGPCurve* curve, const CGDPPoint* at) {
    if (!curve || !at) return;
    if (CGPCtrlPoint* c = curve->FindCtrlPointByPoint(at)) c->m_nType = CPT_CORNER;
}

// A new design point of the piece, placed in every size by f(size).
template <class F>
CGDPPoint* NewPoint(CGPattern* piece, F f) {
    // Positions are filled in for each size the new point holds before the piece receives it, so f
    // has to accept every index below GetPosCount().
    auto* point = new CGDPPoint(piece, g_LineColor, 0);
    for (int s = 0; s < point->GetPosCount(); ++s) {
        const CPoint p = f(s);
        point->SetPos(s, p.x, p.y);
    }
    piece->AddCtrlPoint(point);
    return point;
}

// Worked out size by size, so an axis drawn through the midpoint follows the grading of both
// points.
CGDPPoint* MidpointOf(CGPattern* piece, const CGDPPoint* a, const CGDPPoint* b) {
    return NewPoint(piece, [&](int s) {
        CPoint m;
        Midpoint(a->GetPos(s).x, a->GetPos(s).y, b->GetPos(s).x, b->GetPos(s).y, m);
        return m;
    });
}

CGDPPoint* MirroredPoint(CGPattern* piece, const CGDPPoint* p, const CGDPPoint* q1, const CGDPPoint* q2) {
    return NewPoint(piece, [&](int s) {
        CPoint out = p->GetPos(s);
        // Two equal axis points give no direction to mirror about. In such a size the new point
        // stays on the original.
        if (q1->GetPos(s) != q2->GetPos(s)) MirrorPoint2P(p->GetPos(s), q1->GetPos(s), q2->GetPos(s), out);
        return out;
    });
}

// Size -1 stands for all sizes. The conversions call this after their last use of the item.
void DeleteFromEverySize(CGPPrimitive* item) {
    if (CGPattern* piece = item->GetPattern()) piece->DeletePrimitive(-1, item);
    CTKSTool::Redraw();
}

// The axis runs from the middle of the opening to the tip. With l1 (-20,0), l2 (20,0) and tip
// (0,100), m is (0,0) and a leg from l1 to the tip is mirrored into one from (20,0) to (0,100).
void LinesForVDart(CGDart* dart, CGDPPoint* l1, CGDPPoint* l2, CGDPPoint* tip, CGDPLine* leg, CGPCurve* border) {
    CGPattern* piece = dart->GetPattern();
    // Checked before anything is created, so a dart with incomplete parameters is left as it was.
    if (!piece || !l1 || !l2 || !tip || !leg) return;
    CGDPPoint* m = MidpointOf(piece, l1, l2);
    // The mirrored leg is bound to l2 and the tip themselves, not to copies, so both legs go on
    // sharing the tip.
    CGDPLine* other = MirrorDesignLine(leg, m, tip, l2, tip);
    // Needs the dart still in the piece: its size listing decides where the two curves appear.
    AddAssistantCurveFor(piece, leg, dart);
    AddAssistantCurveFor(piece, other, dart);
    MakeCorner(border, l1);
    MakeCorner(border, l2);
    DeleteFromEverySize(dart);
    // The piece may have dropped it already with the dart.
    if (piece->FindCtrlPoint(m)) piece->DeleteCtrlPoint(m);
}

// Tapered and diamond darts: both legs of two lines each, the side point
// mirrored about the centre line.
void LinesForTaperedDart(CGDart* dart, CGDPPoint* l1, CGDPPoint* l2, CGDPPoint* side, CGDPPoint* tip, CGDPLine* d1,
                         CGDPLine* d2, CGPCurve* border) {
    CGPattern* piece = dart->GetPattern();
    // Both lines and all four points are required. If one is missing the dart stays, and no
    // midpoint has been made yet.
    if (!piece || !l1 || !l2 || !side || !tip || !d1 || !d2) return;
    CGDPPoint* m = MidpointOf(piece, l1, l2);
    // Made once and handed to both mirrored lines below, so the two halves of the new leg meet in
    // one point and stay joined when it is moved.
    CGDPPoint* sideMirrored = MirroredPoint(piece, side, m, tip);
    CGDPLine* d1m = MirrorDesignLine(d1, m, tip, l2, sideMirrored);
    CGDPLine* d2m = MirrorDesignLine(d2, m, tip, sideMirrored, tip);
    // A mirrored line that came back null is skipped by AddAssistantCurveFor, so the results need
    // no check here.
    for (CGDPLine* line : {d1, d2, d1m, d2m}) AddAssistantCurveFor(piece, line, dart);
    MakeCorner(border, l1);
    MakeCorner(border, l2);
    DeleteFromEverySize(dart);
    // The piece may have dropped it already with the dart.
    if (piece->FindCtrlPoint(m)) piece->DeleteCtrlPoint(m);
}

// Each point is listed once, in the order first met, even when nodes share it. CloneDesignLine
// relies on this to keep shared points shared, and FitDesignLineBetween on the stable order.
std::vector<CGDPPoint*> DistinctPointsOf(const CGDPLine* line) {
    std::vector<CGDPPoint*> out;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        for (CGDPPoint* p : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent})
            if (p && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
}

// Expects a line with at least one node; callers test GetNodeCount() first.
CGDCtrlPoint* FirstNode(const CGDPLine* line) { return line->GetNodeAt(line->GetFirstNodePosition()); }

// Returns null for a line without nodes.
CGDCtrlPoint* LastNode(const CGDPLine* line) {
    CGDCtrlPoint* last = nullptr;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) last = line->GetNextNode(pos);
    return last;
}

// A copy of the node (type, words, grade label) with its points mapped.
template <class F>
CGDCtrlPoint* CopyNode(const CGDCtrlPoint* from, F map) {
    // map is called for all three pointers without a test, so it also has to cope with a node that
    // has no tangent points.
    CGDCtrlPoint* node = from->NewLike();
    node->m_pPoint = map(from->m_pPoint);
    node->m_pStartTangent = map(from->m_pStartTangent);
    node->m_pEndTangent = map(from->m_pEndTangent);
    return node;
}

}  // namespace

CGAssistantCurve* AddAssistantCurveFor(CGPattern* piece, CGDPLine* line, const CGPPrimitive* like) {
    // A null line is accepted, so callers can pass on the result of MirrorDesignLine or
    // CloneDesignLine directly.
    if (!piece || !line) return nullptr;
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    // With `like` given, the curve is listed only in the sizes that list it: a dart present in
    // sizes 1 and 2 leaves curves in sizes 1 and 2. Without it, every size gets the curve.
    for (int s = 0; s < piece->GetSizeListCount(); ++s)
        if (!like || piece->IsInSize(s, like)) piece->AddToSize(s, curve);
    curve->SetModified(-1);
    CTKSTool::Redraw();
    return curve;
}

CGDPLine* AddTwoPointLine(CGPattern* piece, CGDPPoint* a, CGDPPoint* b) {
    // The nodes refer to a and b themselves, so the line moves with them in every size. A caller
    // wanting independent ends has to pass copies.
    auto* line = new CGDPLine(piece, g_LineColor, 0);
    CGDCtrlPointList nodes;
    for (CGDPPoint* at : {a, b}) {
        auto* node = new CGDCtrlPoint;
        node->m_nType = NODE_CORNER;
        node->m_pPoint = at;
        node->m_nGrading = 1;
        nodes.AddTail(node);
    }
    piece->AddCtrlPoint(line);
    line->SetNodes(nodes);
    line->MarkChanged(-1);
    return line;
}

CGPPrimitive* FindDartOrPleatAtPoint(const CGPCtrlPoint* point) {
    // The type is tested as a mask here, so either opening mark qualifies. A point without one
    // returns null even if a dart depends on it.
    if (!point || !point->m_pPoint || !(point->m_nType & (CPT_OPENING_FIRST | CPT_OPENING_SECOND))) return nullptr;
    CGPPrimitiveList dependants;
    point->m_pPoint->GetDependants3(&dependants);
    // The first dart or pleat among the dependants is returned; other kinds are passed over.
    for (CGPPrimitive* item : dependants)
        if (item->GetKind() == PK_DART || item->GetKind() == PK_PLEAT) return item;
    return nullptr;
}

// Looks for openings that straddle a or b. Both walks stay on the stretch from a forward to b,
// since an opening around either end has one of its two marks there.
void DissolveItemsOpenedAt(CGPCtrlPoint* a, CGPCtrlPoint* b) {
    if (!a || !b || !a->m_pCurve) return;
    const auto next = [](const CGPCtrlPoint* p) {
        CGPCtrlPoint* n = nullptr;
        p->m_pCurve->GetNextCtrlPointWrapped(p, &n);
        return n;
    };
    const auto prev = [](const CGPCtrlPoint* p) {
        CGPCtrlPoint* n = nullptr;
        p->m_pCurve->GetPrevCtrlPointWrapped(p, &n);
        return n;
    };
    std::vector<CGPPrimitive*> taken;
    const auto take = [&](CGPCtrlPoint* p) {
        if (CGPPrimitive* item = FindDartOrPleatAtPoint(p))
            if (std::find(taken.begin(), taken.end(), item) == taken.end()) taken.push_back(item);
    };
    // Bounds both walks, so they stop after one round of the border even if the other end is never
    // met.
    const int n = a->m_pCurve->GetCtrlPointCount();
    CGPCtrlPoint* p = a;
    // Going forward, a second mark met before a first mark or a corner means that the opening
    // began before a. In the order first, a, second, b the walk reaches the second mark and takes
    // the item.
    for (int k = 0; k < n && p && p != b; ++k, p = next(p)) {
        if (p->m_nType == CPT_OPENING_FIRST || p->m_nType == CPT_CORNER) break;
        if (p->m_nType == CPT_OPENING_SECOND) {
            take(p);
            break;
        }
    }
    p = b;
    // The mirror case: going back from b, a first mark met before a second mark or a corner
    // belongs to an opening that ends beyond b.
    for (int k = 0; k < n && p && p != a; ++k, p = prev(p)) {
        if (p->m_nType == CPT_OPENING_SECOND || p->m_nType == CPT_CORNER) break;
        if (p->m_nType == CPT_OPENING_FIRST) {
            take(p);
            break;
        }
    }
    // Conversion waits until both walks are done, because it turns marks into corners and deletes
    // the item. One item can be met from both ends, hence the test for duplicates when collecting.
    for (CGPPrimitive* item : taken) {
        if (auto* dart = dynamic_cast<CGDart*>(item)) DartToAssistantLines(dart);
        else if (auto* pleat = dynamic_cast<CGPleat*>(item)) PleatToAssistantLines(pleat);
    }
}

void DartToAssistantLines(CGDart* dart) {
    if (!dart) return;
    // The sub-kind selects the parameter structure and the cast confirms the class. If the two
    // disagree, or the sub-kind is not listed, the dart is left unchanged.
    switch (dart->GetSubKind()) {
    case 1:
        if (auto* v = dynamic_cast<CGVDartBase*>(dart)) {
            CVDartParams p;
            v->GetParams(&p);
            LinesForVDart(dart, p.legStart, p.legEnd, p.apex, p.dartLine, p.border);
        }
        break;
    case 2:
        if (auto* v = dynamic_cast<CGInnerVDart*>(dart)) {
            CInnerVDartParams p;
            v->GetParams(&p);
            // An inner dart has no border to correct, so the corner step is skipped through the
            // null curve.
            LinesForVDart(dart, p.legStart, p.legEnd, p.apex, p.dartLine, nullptr);
        }
        break;
    case 4:
        if (auto* t = dynamic_cast<CGTaperedDartBase*>(dart)) {
            CTaperedDartParams p;
            t->GetParams(&p);
            LinesForTaperedDart(dart, p.mouthStart, p.mouthEnd, p.waistPoint, p.tipPoint, p.upperLine, p.lowerLine,
                                p.border);
        }
        break;
    case 8:
        if (auto* d = dynamic_cast<CGDiamondDart*>(dart)) {
            CDiamondDartParams p;
            d->GetParams(&p);
            // Takes the same path as the tapered dart, with the two mouth points defining the
            // axis, but without border corners.
            LinesForTaperedDart(dart, p.mouthStart, p.mouthEnd, p.waistPoint, p.tipPoint, p.upperLine, p.lowerLine,
                                nullptr);
        }
        break;
    case 16:
        if (auto* t = dynamic_cast<CGInnerTaperedDart*>(dart)) {
            CInnerTaperedDartParams p;
            t->GetParams(&p);
            CGPattern* piece = dart->GetPattern();
            if (!piece || !p.firstTip || !p.secondTip || !p.waistPoint || !p.firstLine || !p.secondLine) break;
            // The two tips already give the axis, so no temporary midpoint is needed. The waist
            // point is mirrored once and shared by both new lines.
            CGDPPoint* side = MirroredPoint(piece, p.waistPoint, p.firstTip, p.secondTip);
            CGDPLine* d1m = MirrorDesignLine(p.firstLine, p.firstTip, p.secondTip, side, p.firstTip);
            CGDPLine* d2m = MirrorDesignLine(p.secondLine, p.firstTip, p.secondTip, side, p.secondTip);
            for (CGDPLine* line : {p.firstLine, p.secondLine, d1m, d2m}) AddAssistantCurveFor(piece, line, dart);
            DeleteFromEverySize(dart);
        }
        break;
    default:
        break;
    }
}

void PleatToAssistantLines(CGPleat* pleat) {
    if (!pleat || !pleat->GetPattern()) return;
    CPleatParams p;
    pleat->GetParams(&p);
    CGPattern* piece = pleat->GetPattern();
    CGDPLine* f = p.pleatLine;
    // Two nodes are the minimum, since the first and the last are bound to different points below.
    if (!f || f->GetNodeCount() < 2) return;
    // The pleat's own line is reused as the first fold line. Its end nodes are bound to the border
    // points, so the line follows them after the pleat has gone.
    FirstNode(f)->m_pPoint = p.lineStart1;
    LastNode(f)->m_pPoint = p.lineEnd1;
    f->MarkChanged(-1);
    AddAssistantCurveFor(piece, f, pleat);
    // Cloned after the ends were bound, so the copy starts out lying between lineStart1 and
    // lineEnd1.
    if (CGDPLine* f2 = CloneDesignLine(f)) {
        // The fit comes before the end nodes are bound. With lineStart2 already as its head, the
        // copy would measure no shift and its inner points would stay at the first fold line.
        FitDesignLineBetween(f2, p.lineStart2, p.lineEnd2);
        FirstNode(f2)->m_pPoint = p.lineStart2;
        LastNode(f2)->m_pPoint = p.lineEnd2;
        f2->MarkChanged(-1);
        AddAssistantCurveFor(piece, f2, pleat);
    }
    MakeCorner(p.firstBorder, p.lineStart1);
    MakeCorner(p.firstBorder, p.lineStart2);
    MakeCorner(p.secondBorder, p.lineEnd1);
    MakeCorner(p.secondBorder, p.lineEnd2);
    DeleteFromEverySize(pleat);
}

// Mirrors about the line q1-q2 in each size. With both e1 and e2 given, the result ends on those
// points instead of on clones; with either null it keeps its own ends.
CGDPLine* MirrorDesignLine(CGDPLine* line, CGDPPoint* q1, CGDPPoint* q2, CGDPPoint* e1, CGDPPoint* e2) {
    if (!line || !q1 || !q2) return nullptr;
    CGPattern* piece = OwnerOf(line);
    if (!piece) return nullptr;
    const int sizes = symops::SizesOf(piece);
    CGDCtrlPointList nodes;
    // Collects the clones node by node, without the sharing that CloneDesignLine keeps, and then
    // mirrors them in one pass.
    std::vector<CGDPPoint*> clones;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        CGDCtrlPoint* node =
            CopyNode(line->GetNextNode(pos), [&](const CGDPPoint* p) { return CloneDesignPoint(piece, p); });
        for (CGDPPoint* p : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent})
            if (p) clones.push_back(p);
        nodes.AddTail(node);
    }
    for (CGDPPoint* p : clones)
        for (int s = 0; s < sizes && s < p->GetPosCount(); ++s) {
            const CPoint a = q1->GetPos(s), b = q2->GetPos(s);
            // No axis in this size, so the clone stays where the original point is.
            if (a == b) continue;
            CPoint out;
            MirrorPoint2P(p->GetPos(s), a, b, out);
            p->SetPos(s, out.x, out.y);
        }
    // The source line may run either way, so the mirrored head decides which end it gets. For a
    // leg drawn from tip (0,100) to l1, with e1 (20,0) and e2 the tip, the squared distances are
    // 10400 and 0, so the head takes e2.
    if (e1 && e2 && !nodes.IsEmpty() && nodes.GetHead()->m_pPoint) {
        // The base size alone settles the direction for all sizes.
        const int base = symops::BaseOf(piece);
        const CPoint first = nodes.GetHead()->m_pPoint->GetPos(base);
        const auto dist2 = [&](const CGDPPoint* e) {
            // Converted to double before subtracting and squaring, so large coordinates cannot
            // overflow an int.
            const double dx = double(e->GetPos(base).x) - first.x, dy = double(e->GetPos(base).y) - first.y;
            return dx * dx + dy * dy;
        };
        const bool swapped = dist2(e2) < dist2(e1);
        // The clones standing in for the ends are left unused; the piece
        // tidies unused points away.
        CGDPPoint* oldFirst = nodes.GetHead()->m_pPoint;
        CGDPPoint* oldLast = nodes.GetTail()->m_pPoint;
        nodes.GetHead()->m_pPoint = swapped ? e2 : e1;
        nodes.GetTail()->m_pPoint = swapped ? e1 : e2;
        // A replaced clone is deleted only if neither end uses it now.
        for (CGDPPoint* p : {oldFirst, oldLast})
            if (p && p != nodes.GetHead()->m_pPoint && p != nodes.GetTail()->m_pPoint) piece->DeleteCtrlPoint(p);
    }
    auto* mirrored = new CGDPLine(piece, g_LineColor, 0);
    piece->AddCtrlPoint(mirrored);
    mirrored->SetNodes(nodes);
    mirrored->MarkChanged(-1);
    return mirrored;
}

CGDPPoint* DuplicateDesignPoint(CGDPPoint* point) {
    CGPattern* piece = OwnerOf(point);
    if (!point || !piece) return nullptr;
    auto* copy = new CGDPPoint(piece, g_MarkColor1, 0);
    // Copies no further than the shorter of the two position lists.
    for (int s = 0; s < copy->GetPosCount() && s < point->GetPosCount(); ++s)
        copy->SetPos(s, point->GetPos(s).x, point->GetPos(s).y);
    piece->AddCtrlPoint(copy);
    return copy;
}

CGDPLine* CloneDesignLine(CGDPLine* line) {
    CGPattern* piece = OwnerOf(line);
    if (!line || !piece) return nullptr;
    // sources and copies run in parallel: the copy of sources[i] is copies[i]. Two nodes sharing a
    // point in the original therefore share one copy too.
    const std::vector<CGDPPoint*> sources = DistinctPointsOf(line);
    std::vector<CGDPPoint*> copies;
    for (CGDPPoint* p : sources) copies.push_back(CloneDesignPoint(piece, p));
    const auto copyOf = [&](const CGDPPoint* p) -> CGDPPoint* {
        for (std::size_t i = 0; i < sources.size(); ++i)
            if (sources[i] == p) return copies[i];
        // A null tangent finds no match and stays null in the copied node.
        return nullptr;
    };
    CGDCtrlPointList nodes;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        nodes.AddTail(CopyNode(line->GetNextNode(pos), copyOf));
    }
    auto* copy = new CGDPLine(piece, line->GetColor(), line->IsVisible());
    copy->SetLineType(line->GetLineType());
    copy->SetLineWidth(line->GetLineWidth());
    int style = 0, variant = 0, height = 0, step = 0;
    line->GetDecoration(&style, &variant, &height, &step);
    copy->SetDecoration(style, variant, height, step);
    copy->SetClosed(line->IsClosed());
    piece->AddCtrlPoint(copy);
    copy->SetNodes(nodes);
    copy->MarkChanged(-1);
    return copy;
}

void FitDesignLineBetween(CGDPLine* line, CGDPPoint* p, CGDPPoint* q) {
    if (!line || !p || !q || line->GetNodeCount() < 1) return;
    CGDPPoint* head = FirstNode(line)->m_pPoint;
    CGDPPoint* tail = LastNode(line)->m_pPoint;
    if (!head || !tail) return;
    const std::vector<CGDPPoint*> points = DistinctPointsOf(line);
    const int sizes = symops::SizesOf(OwnerOf(line));
    for (int s = 0; s < sizes; ++s) {
        // The shift that puts the head on p. With head (0,0), tail (100,0) and p (10,10), d is
        // (10,10) and the shifted tail r is (110,10); the map then keeps p and carries r to q.
        const CSize d = p->GetPos(s) - head->GetPos(s);
        CPointList moved;
        for (CGDPPoint* x : points) moved.AddTail(x->GetPos(s) + d);
        // Read before the loop below writes positions, because the tail is one of the points being
        // moved.
        const CPoint r = tail->GetPos(s) + d;
        CPointList mapped;
        MapPolylineSimilar(p->GetPos(s), r, q->GetPos(s), moved, mapped);
        POSITION at = mapped.GetHeadPosition();
        for (CGDPPoint* x : points) {
            // Mapped points come back in the order of `points`. If the list runs short, the
            // remaining points keep their positions.
            const CPoint to = at ? mapped.GetNext(at) : x->GetPos(s);
            x->SetPos(s, to.x, to.y);
        }
    }
    line->MarkChanged(-1);
}
