// Stitch lines of a curve: up to three lines parallel to the edge per record,
// between two records or over a length, or around the whole piece, and the
// repeated patterns (wave, zigzag, square wave, scallops) along them.
#include "model/piece/GPCurve.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GSeamParam.h"
#include "model/elements/GStyle.h"

#include <cmath>
#include <cstdlib>

namespace {
// Each code is a single bit, but a group holds one code, not a combination: ValidLineType compares
// for equality, so 3 is refused.
constexpr int kLineTypes[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192};
// Which of the three lines are solid (1) or dashed (0) per line-type code; -1
// for no such line.
struct CLineStyles {
    int code;
    int style[3];
};
// The order of the codes carries the number of lines: 1 and 2 have one, 4 to 32 have two, 64 to
// 8192 have three. The builders below decide by comparing with 4 and 64, so a new code must fit
// these ranges.
constexpr CLineStyles kStyles[] = {
    {1, {1, -1, -1}},  {2, {0, -1, -1}},  {4, {0, 0, -1}},     {8, {0, 1, -1}},     {16, {1, 0, -1}},
    {32, {1, 1, -1}},  {64, {0, 0, 0}},   {128, {0, 0, 1}},    {256, {0, 1, 0}},    {512, {0, 1, 1}},
    {1024, {1, 0, 0}}, {2048, {1, 0, 1}}, {4096, {1, 1, 0}},   {8192, {1, 1, 1}}};

bool ValidLineType(int t) {
    // Code 0 is valid and means no lines; a group may still have a pattern.
    if (t == 0) return true;
    for (int c : kLineTypes)
        if (c == t) return true;
    return false;
}

// The part type of a line: 0 solid, 1 dashed; -1 when the type has no such line.
int PartStyle(int lineType, int line) {
    // The table's 1 for solid becomes part type 0, and its 0 becomes 1. Code 8 with {0, 1, -1}
    // gives 1 for the first line, 0 for the second and -1 for the third. Code 0 is not in the
    // table and gives -1 for each line.
    for (const CLineStyles& s : kStyles)
        if (s.code == lineType) return s.style[line] < 0 ? -1 : (s.style[line] ? 0 : 1);
    return -1;
}

// These are the cases StitchPatternUnit draws, with 0 for no pattern.
bool ValidPatternType(int t) { return t == 0 || t == 1 || t == 2 || t == 4 || t == 8; }

CPoint PosOf(const CGPCtrlPoint* c, int size) { return c && c->m_pPoint ? c->m_pPoint->GetPos(size) : CPoint(); }

// Offsets to the left (side 0) when inside, to the right otherwise.
void Offset(const CPointList& line, double w0, double w1, int inside, CPointList* out, int u) {
    // The offset works on a copy, so the caller's line keeps its points. The widths lose their
    // sign: the side comes from inside alone.
    CPointList work = line;
    OffsetPolylineTapered(work, std::abs(w0), std::abs(w1), inside ? 0 : 1, *out, 0.05 * u);
}

// The first piece of a line inside the outline.
bool ClipFirst(int u, CPointList* line, const CPointList& closedOutline, bool reverse) {
    CPointListArray pieces;
    ClipPolylineByOutline(u, *line, closedOutline, pieces);
    // With no piece inside, the line is left as it was, and the callers empty it themselves.
    if (pieces.GetSize() == 0) return false;
    if (reverse)
        ReversePointList(pieces[0], *line);
    else
        *line = pieces[0];
    return true;
}

void AddPart(CGPolyPartList* out, int type, const CPointList& points, CObject* a, CObject* b) {
    // Fewer than two points draw nothing, so callers may pass lines that were never built or were
    // clipped away.
    if (points.GetCount() < 2) return;
    CGPolyPart part;
    part.m_nType = type;
    part.m_points = points;
    part.m_pElement1 = a;
    part.m_pElement2 = b;
    out->AddTail(part);
}

// The ray from p through e meets the closed outline: the crossing nearest p.
bool EndToOutline(CPoint p, CPoint e, const CPointList& closed, CPoint* out) {
    CPointList hits;
    // Two equal points give no direction for a ray.
    if (p == e || IntersectRayPolyline(p.x, p.y, e.x, e.y, closed, hits) == 0) return false;
    int d = 0;
    *out = NearestPointInList(p.x, p.y, hits, d);
    // A nearest crossing at p itself counts as a failure, so no stretch of zero length is added.
    return *out != p;
}

// The outline must repeat its first point at the end, or points on its closing side would not be
// found. The part up to p is only a by-product and is dropped.
bool OnOutline(int u, const CPointList& closed, CPoint p) {
    CPointList part;
    return PolylineStartToPoint(u, closed, p.x, p.y, part) != 0;
}

// Carries the line's start (and end) straight on to the outline.
void ExtendStart(int u, CPointList* line, const CPointList& closed) {
    const CPoint P = line->GetHead();
    if (OnOutline(u, closed, P)) return;
    CPoint E, X;
    // A distance of -u asks for a point one millimetre before the start, so the ray from P through
    // E leaves the line backwards in its own direction.
    PointAtDistanceFromPosExtend(u, *line, line->GetHeadPosition(), -u, E);
    if (EndToOutline(P, E, closed, &X)) line->AddHead(X);
}

// The end is handled as the start of the reversed line, which is then turned back.
void ExtendEnd(int u, CPointList* line, const CPointList& closed) {
    CPointList reversed;
    ReversePointList(*line, reversed);
    ExtendStart(u, &reversed, closed);
    ReversePointList(reversed, *line);
}
}  // namespace

// Rebuilds the stitch parts of one size from the records on the control points. A record's forward
// group with length 0 runs to the next record, and one with a length stops after it; a backward
// group draws a line of its own only with a length, and otherwise serves as the far end of the
// previous record's line.
void CGPCurve::BuildStitchLines(int size) {
    if (!ValidSize(size)) return;
    CGPolyPartList& lines = BuiltForRebuild(static_cast<std::size_t>(size)).stitchParts;
    lines.RemoveAll();
    std::vector<CGPCtrlPoint*> points;
    for (CGPCtrlPoint* c : m_CtrlPoints) {
        if (!c->m_pStitch) continue;
        // Codes a damaged file or an old tool left are reset here, and stay so.
        for (CGStitchGroup* g : {&c->m_pStitch->m_backward, &c->m_pStitch->m_forward}) {
            if (!ValidLineType(g->m_nLineType)) g->m_nLineType = 0;
            if (!ValidPatternType(g->m_nPatternType)) g->m_nPatternType = 0;
            // Lengths are kept without a sign; BuildStitchLinesAt puts the minus back for the
            // backward group.
            g->m_nLength = std::abs(g->m_nLength);
        }
        points.push_back(c);
    }
    // A lone record with an enabled group of length 0 has no second record to run to, so its
    // stitching goes round the whole piece, and nothing else of the record is built.
    if (points.size() == 1) {
        const CGSeamParam& r = *points[0]->m_pStitch;
        if ((r.m_forward.m_bEnabled && r.m_forward.m_nLength == 0) ||
            (r.m_backward.m_bEnabled && r.m_backward.m_nLength == 0)) {
            CGPolyPartList closed;
            BuildClosedStitchLines(size, points[0], &closed);
            lines.AddTail(closed);
            return;
        }
    }
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CGSeamParam& r = *points[i]->m_pStitch;
        CGPolyPartList part;
        if (r.m_backward.m_bEnabled && r.m_backward.m_nLength > 0) {
            BuildStitchLinesAt(size, points[i], nullptr, 0, &part);
            lines.AddTail(part);
        }
        if (r.m_forward.m_bEnabled) {
            // The index wraps: with three records the last one's line runs to the first.
            BuildStitchLinesAt(size, points[i], r.m_forward.m_nLength == 0 ? points[(i + 1) % n] : nullptr, 1, &part);
            lines.AddTail(part);
        }
    }
}

// Builds up to three lines for one group of record a, each offset from the one before, then the
// pattern along a base line. out is emptied first and stays empty if the group is disabled, has
// neither line nor pattern, or its first line cannot be built.
void CGPCurve::BuildStitchLinesAt(int size, CGPCtrlPoint* a, CGPCtrlPoint* b, int forward, CGPolyPartList* out) {
    out->RemoveAll();
    if (!a || !a->m_pStitch || !ValidSize(size)) return;
    const CGStitchGroup& g = forward ? a->m_pStitch->m_forward : a->m_pStitch->m_backward;
    if ((g.m_nLineType == 0 && g.m_nPatternType == 0) || !g.m_bEnabled) return;
    const bool between = forward && g.m_nLength == 0;
    // A line between two records needs the backward group of the far one enabled as well.
    if (between && (!b || !b->m_pStitch || !b->m_pStitch->m_backward.m_bEnabled)) return;
    const int length = forward ? g.m_nLength : -g.m_nLength;
    int A = g.m_nDistanceA, B = g.m_nDistanceB, C = g.m_nDistanceC;
    int A2 = A, B2 = B, C2 = C;
    // Between two records the distances taper: they start with a's forward values and end with b's
    // backward ones.
    if (forward && g.m_nLength < 1 && b && b->m_pStitch) {
        A2 = b->m_pStitch->m_backward.m_nDistanceA;
        B2 = b->m_pStitch->m_backward.m_nDistanceB;
        C2 = b->m_pStitch->m_backward.m_nDistanceC;
    }
    const int type = g.m_nLineType;
    // The sign of A picks the side, and with A at 0 and at least two lines the sign of B does.
    // With A = 0 and B = -20, code 4 goes outside, while code 1 has no second line and stays
    // inside.
    const int inside = A < 0 ? 0 : (A == 0 && type >= 4 && B < 0) ? 0 : 1;
    const CPointList& D = BuiltAt(static_cast<std::size_t>(size)).polyline;
    CPointList R = D;
    // R closes the outline by repeating its first point, so clipping and the on-outline test see
    // the closing side too.
    if (!R.IsEmpty()) R.AddTail(R.GetHead());
    const int u = UnitsPerMM();
    CPointList line1, line2, line3, base;
    bool ok = false;
    if (between) {
        ok = StitchLineBetween(D, PosOf(a, size), PosOf(b, size), A, A2, inside, g.m_bKeepEnds, &line1) != 0;
    } else if (length != 0) {
        ok = StitchLineFrom(size, D, a, nullptr, A, inside, length, g.m_bKeepEnds, &line1) != 0;
        // Over a length there is no far record to taper towards, so the widths stay the same to
        // the end.
        B2 = B;
        C2 = C;
    }
    if (!ok) return;
    if (type >= 4) {
        Offset(line1, B, B2, inside, &line2, u);
        if (inside && line2.GetCount() >= 2 && !ClipFirst(u, &line2, R, !between)) line2.RemoveAll();
    }
    if (type >= 64 && line2.GetCount() >= 2) {
        Offset(line2, C, C2, inside, &line3, u);
        if (inside && line3.GetCount() >= 2 && !ClipFirst(u, &line3, R, !between)) line3.RemoveAll();
    }
    // The pattern follows the only line, runs halfway between two, or follows the middle one of
    // three. Line code 0 also comes here, so a pattern without lines has line1 to run along. B / 2
    // is an integer division: 15 gives 7.
    if (type <= 2)
        base = line1;
    else if (type <= 32)
        Offset(line1, B / 2, B2 / 2, inside, &base, u);
    else
        base = line2;
    CPointList pattern;
    CPointListArray pieces;
    if (g.m_nPatternType != 0) {
        int mode = 1;
        // Scallops stand on the first line whatever the line code. Mode 4 builds each unit
        // backwards, which turns the arcs to the other side for stitching inside the piece.
        if (g.m_nPatternType == 8) {
            mode = inside ? 4 : 2;
            base = line1;
        }
        StitchPattern(u, g.m_nPatternType, mode, std::abs(g.m_nPatternLength), std::abs(g.m_nPatternHeight), base,
                      &pattern);
        // All pieces of the pattern inside the outline are kept, while of a line only the first
        // is.
        if (inside && pattern.GetCount() >= 2) ClipPolylineByOutline(u, pattern, R, pieces);
    }
    const CPointList* lines[3] = {&line1, &line2, &line3};
    for (int i = 0; i < 3; ++i) {
        const int style = PartStyle(type, i);
        if (style >= 0) AddPart(out, style, *lines[i], a, b);
    }
    if (g.m_nPatternType != 0) {
        if (inside) {
            for (int i = 0; i < pieces.GetSize(); ++i) AddPart(out, 0, pieces[i], a, b);
        } else {
            AddPart(out, 0, pattern, a, b);
        }
    }
}

// The lines for a lone record are closed rings round the whole outline, built by the seam builder
// and not by offsetting an open line. They have no far record, so their parts carry null as second
// element.
void CGPCurve::BuildClosedStitchLines(int size, CGPCtrlPoint* a, CGPolyPartList* out) {
    out->RemoveAll();
    if (!a || !a->m_pStitch || !ValidSize(size)) return;
    const CGSeamParam& r = *a->m_pStitch;
    // The forward group goes first if it is enabled with length 0; otherwise the backward one is
    // used.
    const CGStitchGroup& g = r.m_forward.m_bEnabled && r.m_forward.m_nLength == 0 ? r.m_forward : r.m_backward;
    const int A = g.m_nDistanceA, B = g.m_nDistanceB, C = g.m_nDistanceC;
    // The first distance that is not 0 decides the side for all rings: A, then B, then C. With all
    // three at 0 the side is inside.
    const int inside = A != 0 ? A > 0 : B != 0 ? B > 0 : C != 0 ? C > 0 : 1;
    const CPointList& D = BuiltAt(static_cast<std::size_t>(size)).polyline;
    CSeamOutline builder = SeamBuilder(size);
    // Negative widths lie to the left of the direction of travel: inside. A
    // negative distance puts the ring on the other side.
    auto ring = [&](int distance) {
        CSeamVertexList V;
        const int w = inside ? -distance : distance;
        // Each outline point becomes a mitred corner with the same width before and after it, so
        // the ring keeps one distance all round.
        for (const CPoint& p : D) V.push_back(CSeamVertex{p.x, p.y, SEAM_CORNER_MITRE, w, w, 0});
        CPointList line;
        builder.BuildSeamOutline(V, line);
        // The ring is closed by repeating its first point, unless the builder already did so.
        if (!line.IsEmpty() && line.GetTail() != line.GetHead()) line.AddTail(line.GetHead());
        return line;
    };
    const int type = g.m_nLineType;
    const CPointList line1 = ring(std::abs(A));
    CPointList line2, line3, base;
    // Each ring is offset from the outline itself, so the distances are summed here: 20, 10 and 10
    // give rings at 20, 30 and 40.
    if (type >= 4) line2 = ring(std::abs(A) + std::abs(B));
    if (type >= 64) line3 = ring(std::abs(A) + std::abs(B) + std::abs(C));
    if (type == 1 || type == 2)
        base = line1;
    else if (type >= 4 && type <= 32)
        // The pattern's ring keeps B's sign: a negative B moves it back
        // towards the edge, and past it.
        base = ring(std::abs(A) + RoundClamp(B / 2.0));
    else if (type >= 64 && type <= 8192)
        base = line2;
    else
        // Any other code, a damaged file's among them, patterns along the
        // first ring.
        base = line1;
    int mode = 1;
    if (g.m_nPatternType == 8) {
        mode = inside ? 4 : 2;
        base = line1;
    }
    const CPointList* lines[3] = {&line1, &line2, &line3};
    for (int i = 0; i < 3; ++i) {
        const int style = PartStyle(type, i);
        if (style >= 0) AddPart(out, style, *lines[i], a, nullptr);
    }
    if (g.m_nPatternType != 0) {
        CPointList pattern;
        StitchPattern(UnitsPerMM(), g.m_nPatternType, mode, std::abs(g.m_nPatternLength),
                      std::abs(g.m_nPatternHeight), base, &pattern);
        AddPart(out, 0, pattern, a, nullptr);
    }
}

// Gives the line from a to b in the direction of the outline, d0 from the edge at a and d1 at b.
// Returns 0 with out empty or not usable if a is no vertex of D, a and b coincide, or nothing is
// left after the offset or the clip.
int CGPCurve::StitchLineBetween(const CPointList& D, CPoint a, CPoint b, int d0, int d1, int inside, int keepEnds,
                                CPointList* out) const {
    out->RemoveAll();
    d0 = std::abs(d0);
    d1 = std::abs(d1);
    if (D.GetCount() <= 3 || a == b) return 0;
    const POSITION start = FindPointInList(D, a.x, a.y);
    if (!start) return 0;
    CPointList W;
    for (POSITION pos = start;;) {
        const CPoint p = D.GetAt(pos);
        if (p == b) break;
        W.AddTail(p);
        pos = CPointList::NextPosition(pos);
        if (!pos) pos = D.GetHeadPosition();
        // Coming back to the start ends the walk, so a b that is no vertex of D cannot keep it
        // going for ever.
        if (pos == start) break;
    }
    if (W.IsEmpty() || W.GetTail() != b) W.AddTail(b);
    // With no distance at either end the line is the edge itself and needs no clipping.
    if (d0 == 0 && d1 == 0) {
        *out = W;
        return 1;
    }
    const int u = UnitsPerMM();
    Offset(W, d0, d1, inside, out, u);
    if (out->GetCount() < 2) return 0;
    CPointList R = D;
    R.AddTail(R.GetHead());
    if (!inside) return 1;
    // Offsetting leaves the ends short of or past the outline. Unless they are to be kept, both
    // are carried on to it first; the clip then cuts what lies beyond.
    if (!keepEnds) {
        ExtendStart(u, out, R);
        ExtendEnd(u, out, R);
    }
    if (!ClipFirst(u, out, R, false)) {
        out->RemoveAll();
        return 0;
    }
    return 1;
}

// Gives a line of the wanted length starting at a, with the outline for a positive length and
// against it for a negative one. Each round takes the whole part from a to one more control point,
// offsets it and measures it, so the length counts along the stitch line, not along the edge.
int CGPCurve::StitchLineFrom(int size, const CPointList& D, CGPCtrlPoint* a, CGPCtrlPoint* b, int d, int inside,
                             int length, int keepEnds, CPointList* out) const {
    out->RemoveAll();
    if (D.GetCount() < 3 || !a || a == b || length == 0) return 0;
    const int u = UnitsPerMM();
    CPointList R = D;
    R.AddTail(R.GetHead());
    // A length longer than the outline grows the part control point by control
    // point until it comes back to a, then gives up.
    for (CGPCtrlPoint* from = b ? b : a;;) {
        CGPCtrlPoint* next = nullptr;
        if (length > 0)
            GetNextCtrlPointWrapped(from, &next);
        else
            GetPrevCtrlPointWrapped(from, &next);
        if (!next || next == a) return 0;
        from = next;
        const CPoint A = PosOf(a, size), B = PosOf(next, size);
        CPointList part;
        // The part is cut out in the outline's direction in both cases; for a negative length it
        // therefore ends at a.
        const bool got = length > 0 ? ExtractClosedPartCCW(u, D, A.x, A.y, B.x, B.y, part)
                                    : ExtractClosedPartCCW(u, D, B.x, B.y, A.x, A.y, part);
        if (!got) continue;
        CPointList line;
        if (d != 0)
            Offset(part, d, d, d > 0 ? 1 : 0, &line, u);
        else
            line = part;
        // Turned only after the offset: turned before, left and right would change places and the
        // line would land on the wrong side. From here the line starts at a in both cases.
        if (length < 0) ReversePointList(line, line);
        if (line.GetCount() < 2) continue;
        if (inside && !keepEnds) ExtendStart(u, &line, R);
        // If the start still lies off the outline, the stretch before the nearest crossing is
        // dropped.
        if (inside && !OnOutline(u, R, line.GetHead())) {
            CPointList hits;
            if (IntersectPolylines(line, R, hits) > 0) {
                int dist = 0;
                const CPoint x = NearestPointInList(line.GetHead().x, line.GetHead().y, hits, dist);
                CPointList rest;
                if (PolylinePointToEnd(u, line, x.x, x.y, rest)) line = rest;
            }
        }
        const double L = PolylineLength(line);
        const int want = std::abs(length);
        // Within one millimetre of the wanted length, the line is taken whole.
        if (std::abs(L - want) < u) {
            // The result is turned back, so the caller gets the outline's direction for both
            // signs.
            if (length < 0) ReversePointList(line, line);
            *out = line;
            return 1;
        }
        CPoint end;
        // If there is no point at the wanted length, the part is too short and the loop takes one
        // more control point.
        if (PointAtDistanceFromPos(line, line.GetHeadPosition(), want, end)) {
            CPointList head;
            PolylineStartToPoint(u, line, end.x, end.y, head);
            if (length < 0) ReversePointList(head, head);
            *out = head;
            return out->GetCount() >= 2;
        }
    }
}

// Steps along the base like a pair of compasses: each unit spans a straight chord of unitLength
// from Q to the next crossing X. On a straight base of 100 with units of 30, three whole units end
// at 30, 60 and 90, and the last one is cut after 10.
void CGPCurve::StitchPattern(int u, int type, int mode, int unitLength, int height, const CPointList& base,
                             CPointList* out) {
    out->RemoveAll();
    CPointList W = base;
    RemoveDuplicatePointsOpen(W);
    if (type == 0 || unitLength == 0 || height == 0 || W.GetCount() < 2) return;
    CPointList R;
    const double c = unitLength, h = height;
    const int radius = RoundClamp(c);
    while (W.GetCount() >= 2) {
        const CPoint Q = W.GetHead();
        bool found = false;
        CPoint X;
        while (W.GetCount() >= 2) {
            const CPoint C0 = W.RemoveHead();
            const CPoint C1 = W.GetHead();
            CPoint x1, x2;
            if (IntersectSegmentCirclePt(C0, C1, Q.x, Q.y, radius, x1, x2) > 0) {
                X = x1;
                // X takes the place of the base already used, so the next unit starts at it.
                if (X != C0) W.AddHead(X);
                found = true;
                break;
            }
        }
        if (found) {
            CPointList U;
            // In mode 4 the unit runs from X back to Q and goes to the front of R, so the finished
            // pattern runs against the base without a break.
            if (mode == 4)
                StitchPatternUnit(u, type, mode, X, Q, h, c, &U);
            else
                StitchPatternUnit(u, type, mode, Q, X, h, c, &U);
            if (mode == 4)
                R.AddHead(U);
            else
                R.AddTail(U);
            if (W.IsEmpty() || W.GetHead() != X) W.AddHead(X);
            continue;
        }
        // The rest of the base is shorter than one unit: one unit cut square at
        // the base's end, unless the rest is under 0.1 mm.
        const CPoint E = W.IsEmpty() ? Q : W.GetTail();
        if (PointDistance(Q, E) > RoundClamp(u / 10.0)) {
            const double len = std::hypot(static_cast<double>(E.x) - Q.x, static_cast<double>(E.y) - Q.y);
            // The last unit is built at full length past the end, to keep its shape, and then cut.
            // With Q = (0, 0), E = (10, 0) and c = 30, Rp is (30, 0) and E2 is (10, 30), so the
            // cut is the line x = 10.
            const CPoint Rp(Q.x + RoundClamp(c * (E.x - Q.x) / len), Q.y + RoundClamp(c * (E.y - Q.y) / len));
            CPointList U;
            if (mode == 4)
                StitchPatternUnit(u, type, mode, Rp, Q, h, c, &U);
            else
                StitchPatternUnit(u, type, mode, Q, Rp, h, c, &U);
            // The square cut: the line through E at right angles to Q -> Rp.
            const CPoint E2(E.x - (Rp.y - Q.y), E.y + (Rp.x - Q.x));
            CPointList hits;
            CPoint cut;
            bool located = false;
            POSITION s0 = nullptr, v0 = nullptr, e0 = nullptr;
            if (IntersectLine2PPolyline(E.x, E.y, E2.x, E2.y, U, hits) > 0) {
                double dd = 0.0;
                if (LocateOnPolyline(U, u / 10.0, hits.GetHead().x, hits.GetHead().y, cut, dd, s0, v0, e0)) {
                    located = true;
                    // The cut must be a vertex of the unit, because the loops below stop at its
                    // position.
                    if (!v0) v0 = U.InsertAfter(s0, hits.GetHead());
                }
            }
            CPointList piece;
            // Without a cut the unit stays whole.
            if (!located) {
                piece = U;
            } else if (mode != 4) {
                for (POSITION p = U.GetHeadPosition(); p;) {
                    const POSITION here = p;
                    piece.AddTail(U.GetNext(p));
                    if (here == v0) break;
                }
            } else {
                // A mode 4 unit starts at Rp, beyond the end, so the part to keep is the one from
                // the cut to its tail.
                for (POSITION p = U.GetTailPosition(); p;) {
                    const POSITION here = p;
                    piece.AddHead(U.GetPrev(p));
                    if (here == v0) break;
                }
            }
            if (mode == 4)
                R.AddHead(piece);
            else
                R.AddTail(piece);
        }
        break;
    }
    // Neighbouring units repeat the point they share.
    RemoveDuplicatePointsOpen(R);
    if (R.GetCount() > 1) *out = R;
}

// Draws one unit from p0 over the length c towards p1. Wave, zigzag and square wave swing h / 2 to
// each side of the line; the scallop rises the full h on one side.
void CGPCurve::StitchPatternUnit(int u, int type, int mode, CPoint p0, CPoint p1, double h, double c,
                                 CPointList* out) {
    out->RemoveAll();
    const double len = std::hypot(static_cast<double>(p1.x) - p0.x, static_cast<double>(p1.y) - p0.y);
    if (len == 0.0 || c == 0.0) return;
    // p1 has been rounded, so the unit's end is worked out again at the distance c.
    const CPoint e(p0.x + RoundClamp(c * (p1.x - p0.x) / len), p0.y + RoundClamp(c * (p1.y - p0.y) / len));
    const double dx = static_cast<double>(e.x) - p0.x, dy = static_cast<double>(e.y) - p0.y;
    const double theta = LineAngle(p0, e);
    // Half the height at right angles to the unit. From (0, 0) to (40, 0) with h = 20, nR is (0,
    // -10) and nL is (0, 10), and the zigzag runs (0, 0), (10, -10), (20, 0), (30, 10), (40, 0).
    const CPoint nR(RoundClamp(h / 2 * dy / c), RoundClamp(-(h / 2) * dx / c));
    const CPoint nL(RoundClamp(-(h / 2) * dy / c), RoundClamp(h / 2 * dx / c));
    const CPoint M(RoundClamp((p0.x + e.x) / 2.0), RoundClamp((p0.y + e.y) / 2.0));
    auto at = [&](double f) { return CPoint(RoundClamp(p0.x + f * dx), RoundClamp(p0.y + f * dy)); };
    const double tol = 0.05 * u;
    switch (type) {
    case 1: {
        // The quarters are sampled as circles with the smaller of c / 4 and h / 2 as radius, then
        // stretched to c / 4 by h / 2. With c = 40 and h = 10, r is 5, and the factors are 2 along
        // the line and 1 across it.
        const double r = c / 2 > h ? h / 2 : c / 4;
        const int ri = RoundClamp(r);
        auto quarter = [&](int sx, int sy, bool reverse, CPoint shift) {
            CPointList arc, turned;
            ArcPolylineByAngle(0, 0, sx, sy, 3.14159265358979 / 2, arc, tol);
            CPointList scaled;
            for (const CPoint& p : arc)
                scaled.AddTail(CPoint(RoundClamp(p.x * c / 4 / r), RoundClamp(p.y * h / 2 / r)));
            RotatePointList(scaled, 0, 0, std::sin(theta), std::cos(theta), turned);
            if (reverse) ReversePointList(turned, turned);
            for (const CPoint& p : turned) out->AddTail(CPoint(p.x + shift.x, p.y + shift.y));
        };
        const CPoint K1 = at(0.25), K3 = at(0.75);
        quarter(-ri, 0, false, K1);
        quarter(0, ri, false, K1);
        // The quarters about K3 are turned round, so the points run on from p0 to e.
        quarter(0, -ri, true, K3);
        quarter(ri, 0, true, K3);
        break;
    }
    case 2: {
        const CPoint q1 = at(0.25), q3 = at(0.75);
        out->AddTail(p0);
        out->AddTail(CPoint(q1.x + nR.x, q1.y + nR.y));
        out->AddTail(M);
        out->AddTail(CPoint(q3.x + nL.x, q3.y + nL.y));
        out->AddTail(e);
        break;
    }
    case 4:
        for (CPoint p : {p0, CPoint(p0.x + nR.x, p0.y + nR.y), CPoint(M.x + nR.x, M.y + nR.y), M,
                         CPoint(M.x + nL.x, M.y + nL.y), CPoint(e.x + nL.x, e.y + nL.y), e})
            out->AddTail(p);
        break;
    case 8: {
        // A half circle stretched to the width c and the height h. With c = 40 and h = 10, r is 10
        // and the arc's start at -10 lands 20 before M, at the unit's own start.
        const double r = c / 2 > h ? h : c / 2;
        const int ri = RoundClamp(r);
        CPointList arc;
        ArcPolylineByAngle(0, 0, -ri, 0, -3.14159265358979, arc, tol);
        for (const CPoint& p : arc) {
            CPoint q(M.x + RoundClamp(c * p.x / r / 2), M.y + RoundClamp(h * p.y / r));
            RotatePointInPlace(q, M, std::sin(theta), std::cos(theta));
            out->AddTail(q);
        }
        break;
    }
    default: break;
    }
    (void)mode;
}
