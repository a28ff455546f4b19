// The corner tool: the picks, the corner and kept parts (crossing lines,
// prolonged ends, sectors around the corner) and the new lines.
#include "tools/drafting/Corner.h"

#include "tools/drafting/Parallel.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kCursorCorner = 637;
constexpr UINT kPromptCornerLines = 39026;
constexpr UINT kPromptCornerParts = 39027;
// An arm shorter than this in both x and y does not count.
constexpr int kArmSlack = 5;

// One line's ends, the points 1 mm inside them, and which end is near.
struct CCornerEnds {
    CPoint nearEnd, farEnd, nearInner, farInner;
    bool nearIsLast = false;
};

CCornerEnds EndsOf(int u, const CPointList& p, bool nearIsLast) {
    CCornerEnds e;
    CPoint inFirst = p.GetHead(), inLast = p.GetTail();
    PointAtDistanceOnOpen(u, p, p.GetHead().x, p.GetHead().y, u, inFirst);
    PointAtDistanceOnOpen(u, p, p.GetTail().x, p.GetTail().y, -u, inLast);
    e.nearIsLast = nearIsLast;
    e.nearEnd = nearIsLast ? p.GetTail() : p.GetHead();
    e.farEnd = nearIsLast ? p.GetHead() : p.GetTail();
    e.nearInner = nearIsLast ? inLast : inFirst;
    e.farInner = nearIsLast ? inFirst : inLast;
    return e;
}

// The first meeting, in the order of the other line's points, of the ray from
// the inner point through the end.
bool RayMeets(const CPoint& inner, const CPoint& end, const CPointList& other, CPoint* at) {
    if (inner == end) return false;
    CPointList hits;
    if (IntersectRayPolyline(inner.x, inner.y, end.x, end.y, other, hits) <= 0 || hits.IsEmpty()) return false;
    *at = hits.GetHead();
    return true;
}

// Where the rays out of one end of each line meet (near or far end of each);
// false when an end has no direction or the rays do not meet.
bool EndRaysMeet(const CCornerEnds& e1, bool near1, const CCornerEnds& e2, bool near2, CPoint* at) {
    const CPoint& i1 = near1 ? e1.nearInner : e1.farInner;
    const CPoint& n1 = near1 ? e1.nearEnd : e1.farEnd;
    const CPoint& i2 = near2 ? e2.nearInner : e2.farInner;
    const CPoint& n2 = near2 ? e2.nearEnd : e2.farEnd;
    return i1 != n1 && i2 != n2 && IntersectRays(i1, n1, i2, n2, *at);
}

// The polyline with C added at one end; it keeps its direction.
CPointList WithCornerAt(const CPointList& p, const CPoint& c, bool atLast) {
    CPointList out(p);
    if (atLast) {
        if (!(out.GetTail() == c)) out.AddTail(c);
    } else if (!(out.GetHead() == c)) {
        out.AddHead(c);
    }
    return out;
}

// The part of P from C towards the pick, in P's direction.
CPointList PartToward(int u, const CPointList& p, const CPoint& c, const CPoint& pick) {
    CPointList part;
    PolylineFromPointToward(u, c.x, c.y, pick.x, pick.y, p, part);
    if (part.GetCount() > 1 && part.GetTail() == p.GetHead() && !(part.GetHead() == p.GetHead()))
        ReversePointList(part, part);
    // The walk may pass the pick as a vertex of its own: only the line's own
    // points stay inside the part, or the new line would get a node there.
    CPointList kept;
    for (POSITION pos = part.GetHeadPosition(); pos;) {
        const bool end = pos == part.GetHeadPosition() || pos == part.GetTailPosition();
        const CPoint q = part.GetNext(pos);
        if (end || PointListIndexOf(q.x, q.y, p) >= 0) kept.AddTail(q);
    }
    return kept;
}

int SegmentLength(int u, const CPointList& p, const CPoint& at, bool toEnd) {
    CPointList part;
    if (toEnd) PolylinePointToEnd(u, p, at.x, at.y, part);
    else PolylineStartToPoint(u, p, at.x, at.y, part);
    return PolylineLength(part);
}

CPointList Crossings(int u, const CPointList& a, const CPointList& b) {
    CPointList x;
    IntersectPolylines(a, b, x);
    RemoveClosePoints(x, 0.1 * u);
    return x;
}

void DeleteNodeList(CGDPLine* line, CGDCtrlPointList* nodes) {
    CGStyle* style = CTKSTool::GetStyle();
    CGPattern* piece = line ? line->GetOwnerPattern() : nullptr;
    while (!nodes->IsEmpty()) {
        CGDCtrlPoint* node = nodes->RemoveHead();
        CGDPPoint* point = node->m_pPoint;
        delete node;
        // Points made for these nodes are hidden and used by nothing else.
        if (!point || point->IsVisible()) continue;
        if (piece) piece->DeleteCtrlPointIfUnused(nullptr, point);
        else if (style) style->DeleteCtrlPointIfUnused(nullptr, point);
    }
}
}  // namespace

CTCorner::CTCorner() {
    CTCorner::Reset();
}

void CTCorner::Reset() {
    CTKSTool::Reset();
    m_Pick1.Clear();
    m_Pick2.Clear();
    m_Part1.RemoveAll();
    m_Part2.RemoveAll();
}

void CTCorner::Cancel() {
    Reset();
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

int CTCorner::UndoStep() {
    Cancel();
    return 1;
}

CGDPLine* CTCorner::LineOf(const CPickInfo& pick) {
    if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement); line && pick.m_nKind == PICK_ELEMENT) return line;
    if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost)) return curve->GetLine();
    return nullptr;
}

// ---- picks.

int CTCorner::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorCorner);
    CGStyle* style = GetStyle();
    int result = 0;
    if (m_nStep < 2) {
        SetPrompt(kPromptCornerLines);
        m_PickState.Reset();
        m_PickState.m_nSizeFilter = style ? style->GetBaseSizeIndex() : -1;
        m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        if (m_nStep == 1) m_PickState.m_nKindMask = m_Pick1.m_pPiece ? PICK_AREA_PIECES : PICK_AREA_DRAFTING;
        m_PickState.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT;
        m_PickState.m_nElementKinds = 2;
        m_PickState.m_nPieceKinds = PK_ASSISTANT_CURVE;
        result = CTKSTool::OnMouseMove(flags, pt);
        if (result && !LineOf(m_PickState.m_Pick)) result = 0;
        if (m_nStep == 1) {
            m_Part1.RemoveAll();
            m_Part2.RemoveAll();
            // The first line again makes no corner.
            if (result && LineOf(m_PickState.m_Pick) != LineOf(m_Pick1)) {
                m_Pick2 = m_PickState.m_Pick;
                result = ComputeByPicks();
            } else {
                result = 0;
            }
        }
    } else {
        SetPrompt(kPromptCornerParts);
        m_PickState.Reset();
        if (style)
            m_ChoicePoint = m_Pick1.m_pPiece ? m_Pick1.m_pPiece->ScreenToPattern(pt.x, pt.y) : style->ScreenToModel(pt);
        result = ComputeByChoicePoint();
    }
    // The corner is only worked out here; the click makes it.
    RedrawToolGraphics();
    return result;
}

int CTCorner::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 0) {
        if (OnMouseMove(flags, pt)) {
            m_Pick1 = m_PickState.m_Pick;
            m_nStep = 1;
        }
    } else if (m_nStep == 1) {
        const bool sameLine = LineOf(m_PickState.m_Pick) == LineOf(m_Pick1);
        m_Pick2 = m_PickState.m_Pick;
        if (OnMouseMove(flags, pt)) Finish();
        // A click on the first line again is refused: the tool waits on.
        else if (!(sameLine || LineOf(m_PickState.m_Pick) == LineOf(m_Pick1))) Reset();
    } else {
        if (OnMouseMove(flags, pt)) Finish();
        else Reset();
    }
    Redraw();
    return 1;
}

int CTCorner::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep > 0) OnLButtonDown(flags, pt);
    else CTKSTool::OnRButtonDown(flags, pt);
    return 1;
}

// ---- the corner.

int CTCorner::LinePolylines(CPointList* p1, CPointList* p2, int* u) {
    m_Part1.RemoveAll();
    m_Part2.RemoveAll();
    CGStyle* style = GetStyle();
    CGDPLine* l1 = LineOf(m_Pick1);
    CGDPLine* l2 = LineOf(m_Pick2);
    if (!style || !l1 || !l2 || l1 == l2) return 0;
    *u = style->GetUnitsPerMM();
    l1->BuildSizePolyline(m_Pick1.m_nSize, p1);
    l2->BuildSizePolyline(m_Pick2.m_nSize, p2);
    return p1->GetCount() >= 2 && p2->GetCount() >= 2 ? 1 : 0;
}

int CTCorner::ComputeByPicks() {
    CPointList p1, p2;
    int u = 0;
    if (!LinePolylines(&p1, &p2, &u)) return 0;
    const CPoint k1 = m_Pick1.m_pt, k2 = m_Pick2.m_pt;
    CPointList part1, part2;
    CPoint c;
    const CPointList x = Crossings(u, p1, p2);
    if (!x.IsEmpty()) {
        int d = 0;
        c = NearestPointInList(k2.x, k2.y, x, d);
        part1 = PartToward(u, p1, c, k1);
        part2 = PartToward(u, p2, c, k2);
    } else {
        const CCornerEnds e1 = EndsOf(u, p1, SegmentLength(u, p1, k1, true) < SegmentLength(u, p1, k1, false));
        const CCornerEnds e2 = EndsOf(u, p2, SegmentLength(u, p2, k2, true) < SegmentLength(u, p2, k2, false));
        bool found = true;
        if (RayMeets(e1.nearInner, e1.nearEnd, p2, &c)) {
            part2 = PartToward(u, p2, c, k2);
            part1 = WithCornerAt(p1, c, e1.nearIsLast);
        } else if (RayMeets(e2.nearInner, e2.nearEnd, p1, &c)) {
            part1 = PartToward(u, p1, c, k1);
            part2 = WithCornerAt(p2, c, e2.nearIsLast);
        } else if (RayMeets(e1.farInner, e1.farEnd, p2, &c)) {
            part2 = PartToward(u, p2, c, k2);
            part1 = WithCornerAt(p1, c, !e1.nearIsLast);
        } else if (RayMeets(e2.farInner, e2.farEnd, p1, &c)) {
            part1 = PartToward(u, p1, c, k1);
            part2 = WithCornerAt(p2, c, !e2.nearIsLast);
        } else {
            found = false;
            const bool ends[4][2] = {{true, true}, {false, true}, {true, false}, {false, false}};
            for (const auto& pair : ends) {
                if (!EndRaysMeet(e1, pair[0], e2, pair[1], &c)) continue;
                part1 = WithCornerAt(p1, c, pair[0] == e1.nearIsLast);
                part2 = WithCornerAt(p2, c, pair[1] == e2.nearIsLast);
                found = true;
                break;
            }
        }
        if (!found) return 0;
    }
    m_Corner = c;
    if (part1.GetCount() < 2 || part2.GetCount() < 2) return 0;
    m_Part1 = part1;
    m_Part2 = part2;
    return 1;
}

namespace {
// An arm of the corner: a line's stretch from its first point to C (toC) or
// from C to its last point, and the point that gives its direction.
struct CCornerArm {
    int line = 1;
    bool startToC = true;
    CPoint direction;
};
}  // namespace

int CTCorner::ComputeByChoicePoint() {
    CPointList p[3];
    int u = 0;
    if (!LinePolylines(&p[1], &p[2], &u)) return 0;
    const CPoint k = m_ChoicePoint;
    std::vector<CCornerArm> arms;
    auto bothArms = [&](int line, const CPoint& c) {
        const CPoint ends[2] = {p[line].GetHead(), p[line].GetTail()};
        for (int i = 0; i < 2; ++i)
            if (std::abs(ends[i].x - c.x) > kArmSlack || std::abs(ends[i].y - c.y) > kArmSlack)
                arms.push_back({line, i == 0, ends[i]});
    };
    auto extended = [&](int line, const CPoint& c, bool atLast) {
        p[line] = WithCornerAt(p[line], c, atLast);
        // C after the last point: the arm runs from the first point to C.
        arms.push_back({line, atLast, atLast ? p[line].GetHead() : p[line].GetTail()});
    };
    CPoint c;
    CPointList x = Crossings(u, p[1], p[2]);
    if (!x.IsEmpty()) {
        int d = 0;
        c = NearestPointInList(k.x, k.y, x, d);
        bothArms(1, c);
        bothArms(2, c);
    } else {
        auto nearIsLast = [&](const CPointList& q) { return PointDistance(q.GetTail(), k) < PointDistance(q.GetHead(), k); };
        const CCornerEnds e1 = EndsOf(u, p[1], nearIsLast(p[1]));
        const CCornerEnds e2 = EndsOf(u, p[2], nearIsLast(p[2]));
        const CPointList q1 = p[1], q2 = p[2];
        if (RayMeets(e1.nearInner, e1.nearEnd, q2, &c)) {
            bothArms(2, c);
            extended(1, c, e1.nearIsLast);
        } else if (RayMeets(e2.nearInner, e2.nearEnd, q1, &c)) {
            bothArms(1, c);
            extended(2, c, e2.nearIsLast);
        } else if (EndRaysMeet(e1, true, e2, true, &c)) {
            extended(1, c, e1.nearIsLast);
            extended(2, c, e2.nearIsLast);
        } else if (RayMeets(e1.farInner, e1.farEnd, q2, &c)) {
            bothArms(2, c);
            extended(1, c, !e1.nearIsLast);
        } else if (RayMeets(e2.farInner, e2.farEnd, q1, &c)) {
            bothArms(1, c);
            extended(2, c, !e2.nearIsLast);
        } else {
            const bool ends[3][2] = {{true, false}, {false, true}, {false, false}};
            bool found = false;
            for (const auto& pair : ends) {
                if (!EndRaysMeet(e1, pair[0], e2, pair[1], &c)) continue;
                extended(1, c, pair[0] == e1.nearIsLast);
                extended(2, c, pair[1] == e2.nearIsLast);
                found = true;
                break;
            }
            if (!found) return 0;
        }
    }
    m_Corner = c;
    std::stable_sort(arms.begin(), arms.end(), [&](const CCornerArm& a, const CCornerArm& b) {
        return GetLineAngle(c, a.direction) < GetLineAngle(c, b.direction);
    });
    // The arm as a polyline: running towards C, or away from it.
    auto armPolyline = [&](const CCornerArm& arm, bool towardC) {
        CPointList out;
        if (arm.startToC) PolylineStartToPoint(u, p[arm.line], c.x, c.y, out);
        else PolylinePointToEnd(u, p[arm.line], c.x, c.y, out);
        const bool runsTowardC = arm.startToC;
        if (runsTowardC != towardC) ReversePointList(out, out);
        return out;
    };
    for (std::size_t i = 0; i < arms.size(); ++i) {
        const CCornerArm& a = arms[i];
        const CCornerArm& b = arms[(i + 1) % arms.size()];
        if (a.line == b.line) continue;
        const CCornerArm& arm1 = a.line == 1 ? a : b;
        const CCornerArm& arm2 = a.line == 1 ? b : a;
        const CPointList a1 = armPolyline(arm1, true), a2 = armPolyline(arm2, false);
        if (a1.GetCount() < 2 || a2.GetCount() < 2) continue;
        CPoint q1 = a1.GetHead(), q2 = a2.GetTail();
        PointAtDistanceOnOpen(u, a1, c.x, c.y, -u, q1);
        PointAtDistanceOnOpen(u, a2, c.x, c.y, u, q2);
        const CPoint m(RoundClamp((static_cast<double>(q1.x) + q2.x) / 2.0),
                       RoundClamp((static_cast<double>(q1.y) + q2.y) / 2.0));
        const CPoint w = PointTowards(c, m, 50000.0 * u);
        CPointList sector(a1);
        for (POSITION pos = a2.GetHeadPosition(); pos;) sector.AddTail(a2.GetNext(pos));
        sector.AddTail(w);
        if (!IsPointInPolygonOrOn(k.x, k.y, sector)) continue;
        m_Part1 = armPolyline(arm1, arm1.startToC);
        m_Part2 = armPolyline(arm2, arm2.startToC);
        return 1;
    }
    return 0;
}

// ---- the new lines.

CGDPLine* CTCorner::MakeLineFromPart(int size, CGDPLine* line, const CPointList& part) {
    CGStyle* style = GetStyle();
    if (!style || !line || part.GetCount() < 2) return nullptr;
    CGDCtrlPointList nodes;
    BuildLinePartNodes(size, line, part, &nodes);
    if (nodes.GetCount() < 2) {
        DeleteNodeList(line, &nodes);
        return nullptr;
    }
    int single = 0;
    if (line->GetSingleSegmentType(&single) && single == SEG_CIRCLE && nodes.GetCount() == 3) {
        const int types[3] = {NODE_CORNER, NODE_ARC, NODE_CORNER}, grading[3] = {1, 0, 1};
        int i = 0;
        for (POSITION pos = nodes.GetHeadPosition(); pos; ++i) {
            CGDCtrlPoint* node = nodes.GetNext(pos);
            node->m_nType = types[i];
            node->m_nGrading = grading[i];
        }
    }
    for (POSITION pos = nodes.GetHeadPosition(); pos;) line->GradePointAlong(size, nodes.GetNext(pos)->m_pPoint);
    CGPattern* piece = line->GetOwnerPattern();
    CGDPLine* made = piece ? new CGDPLine(piece, g_LineColor, 1) : new CGDPLine(style, g_LineColor, 1);
    if (piece) piece->AddCtrlPoint(made);
    else style->AddCtrlPoint(made);
    made->SetNodes(nodes);
    CTParallel::CopyLineLook(line, made);
    return made;
}

void CTCorner::StraightenLine(CGDPLine* line) {
    if (!line || line->GetNodeCount() <= 2) return;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    CGDCtrlPointList ends;
    CGDCtrlPoint* first = nodes.RemoveHead();
    CGDCtrlPoint* last = nodes.RemoveTail();
    ends.AddTail(first);
    ends.AddTail(last);
    // The line owns its nodes: the inner ones go with the old list.
    line->SetNodes(ends);
    line->Invalidate();
}

void CTCorner::CopyGrading(CGDPPoint* to, const CGDPPoint* from, int size) {
    CGStyle* style = GetStyle();
    if (!to || !from || !style) return;
    const CPoint t = to->GetPos(size), f = from->GetPos(size);
    for (int i = 0; i < style->GetSizeCount(); ++i) {
        if (i == size) continue;
        const CPoint fi = from->GetPos(i);
        to->SetPos(i, t.x + (fi.x - f.x), t.y + (fi.y - f.y));
    }
}

void CTCorner::TransferKeyNodes(CGDPLine* newLine, CGDPLine* oldLine) {
    CGStyle* style = GetStyle();
    if (!newLine || !oldLine || !style || oldLine->GetNodeCount() <= 2) return;
    const int base = style->GetBaseSizeIndex();
    const double tol = 0.1 * style->GetUnitsPerMM();
    int index = 0;
    const int count = oldLine->GetNodeCount();
    for (POSITION pos = oldLine->GetFirstNodePosition(); pos; ++index) {
        CGDCtrlPoint* old = oldLine->GetNextNode(pos);
        if (index == 0 || index == count - 1 || !old->m_nGrading || !old->m_pPoint) continue;
        const CPoint at = old->m_pPoint->GetPos(base);
        CPoint hit;
        double distance = 0.0;
        CGDCtrlPoint *start = nullptr, *onNode = nullptr, *end = nullptr;
        if (!newLine->HitTestNodes(base, tol, at.x, at.y, &hit, &distance, &start, &onNode, &end) || !onNode ||
            onNode->m_nGrading)
            continue;
        onNode->m_nGrading = 1;
        CopyGrading(onNode->m_pPoint, old->m_pPoint, base);
    }
}

void CTCorner::Finish() {
    CGStyle* style = GetStyle();
    CGDPLine* l1 = LineOf(m_Pick1);
    CGDPLine* l2 = LineOf(m_Pick2);
    if (!style || !l1 || !l2) {
        Reset();
        return;
    }
    SaveUndo();
    struct CSide {
        CPickInfo* pick;
        CGDPLine* old;
        CPointList* part;
        CPointList* otherPart;
        CGDPLine* made = nullptr;
        bool cornerAtFirst = false;
    } sides[2] = {{&m_Pick1, l1, &m_Part1, &m_Part2}, {&m_Pick2, l2, &m_Part2, &m_Part1}};
    for (CSide& side : sides) {
        const int size = side.pick->m_nSize;
        side.made = MakeLineFromPart(size, side.old, *side.part);
        if (!side.made) continue;
        if (side.old->GetNodeCount() == 2) StraightenLine(side.made);
        side.made->SetVisible(side.old->IsVisible());
        side.old->SetVisible(0);
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(side.pick->m_pHost); curve && side.pick->m_pPiece) {
            curve->SetLine(side.made);
            curve->SetModified(-1);
        }
        CPointList oldPoly, newPoly;
        side.old->BuildSizePolyline(size, &oldPoly);
        side.made->BuildSizePolyline(size, &newPoly);
        if (newPoly.GetCount() < 2 || oldPoly.GetCount() < 2) continue;
        const CPoint nf = newPoly.GetHead(), nl = newPoly.GetTail();
        const bool sameEnds = (nf == oldPoly.GetHead() || nf == oldPoly.GetTail()) &&
                              (nl == oldPoly.GetHead() || nl == oldPoly.GetTail());
        if (sameEnds) {
            const CPointList& other = *side.otherPart;
            side.cornerAtFirst = !other.IsEmpty() && (nf == other.GetHead() || nf == other.GetTail());
        } else {
            side.cornerAtFirst = !(nf == oldPoly.GetHead());
        }
    }
    CGPattern* piece = m_Pick1.m_pPiece;
    if (piece && sides[0].made && sides[1].made) {
        const int size = m_Pick1.m_nSize;
        for (int s = 0; s < style->GetSizeCount(); ++s) {
            if (s == size) continue;
            CPointList a, b;
            l1->BuildSizePolyline(s, &a);
            l2->BuildSizePolyline(s, &b);
            if (a.GetCount() < 2 || b.GetCount() < 2) continue;
            CPointList x;
            IntersectPolylines(a, b, x);
            CPoint cs;
            bool found = false;
            int d = 0;
            if (!x.IsEmpty()) {
                cs = NearestPointInList(m_Corner.x, m_Corner.y, x, d);
                found = true;
            } else {
                auto endAndInner = [&](const CPointList& poly, bool first, CPoint* e, CPoint* q) {
                    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
                    *e = first ? poly.GetHead() : poly.GetTail();
                    *q = *e;
                    PointAtDistanceFromEnds(poly, first ? 100.0 : -100.0, *q, segStart, vertex, segEnd);
                };
                CPoint e1, q1, e2, q2;
                endAndInner(a, sides[0].cornerAtFirst, &e1, &q1);
                endAndInner(b, sides[1].cornerAtFirst, &e2, &q2);
                CPointList hits;
                if (!(q1 == e1) && IntersectRayPolyline(q1.x, q1.y, e1.x, e1.y, b, hits) > 0) {
                    cs = NearestPointInList(m_Corner.x, m_Corner.y, hits, d);
                    found = true;
                } else if (!(q2 == e2) && IntersectRayPolyline(q2.x, q2.y, e2.x, e2.y, a, hits) > 0) {
                    cs = NearestPointInList(m_Corner.x, m_Corner.y, hits, d);
                    found = true;
                } else if (!(q1 == e1) && !(q2 == e2) && IntersectRays(q2, e2, q1, e1, cs)) {
                    found = true;
                }
            }
            if (!found) continue;
            for (CSide& side : sides) {
                POSITION pos = side.cornerAtFirst ? side.made->GetFirstNodePosition() : nullptr;
                CGDCtrlPoint* node = nullptr;
                if (pos) {
                    node = side.made->GetNodeAt(pos);
                } else {
                    CGDCtrlPointList nodes;
                    side.made->GetNodes(&nodes);
                    node = nodes.IsEmpty() ? nullptr : nodes.GetTail();
                }
                if (node && node->m_pPoint) node->m_pPoint->SetPos(s, cs.x, cs.y);
            }
        }
    }
    int made = 0;
    for (CSide& side : sides) {
        // A part that gave no line leaves its old line as it was.
        if (!side.made) continue;
        ++made;
        if (CGPattern* owner = side.old->GetOwnerPattern()) {
            TransferKeyNodes(side.made, side.old);
            owner->DeleteCtrlPoint(side.old);
            CSelItemList items;
            UpdateLineInSize(-1, side.made, items);
        } else {
            style->DeleteCtrlPoint(side.old);
        }
    }
    if (!made) DropUndo();
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// ---- drawing.

void CTCorner::Draw(CDC* dc) {
    if (m_nStep == 0) {
        CTKSTool::Draw(dc);
        return;
    }
    CGPattern* piece = m_Pick1.m_pPiece;
    const float width = ToolLineWidth();
    if (m_Part1.GetCount() < 2) {
        if (m_nStep == 1) {
            if (auto* curve = dynamic_cast<CGPPrimitive*>(m_Pick1.m_pHost); curve && piece)
                HighlightPrimitive(dc, curve, m_Pick1.m_nSize, false);
            else if (CGDPLine* line = LineOf(m_Pick1))
                HighlightDraftElement(dc, line);
        }
        return;
    }
    DrawPointList(piece, dc, m_Part1, 0, width, g_MarkColor1);
    DrawPointList(piece, dc, m_Part2, 0, width, g_MarkColor1);
}
