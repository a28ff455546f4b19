// Seam allowance recognition of imported pieces: the cut line kept beside the
// border as a temporary inner line becomes the border's seam allowance. The
// border gets seam records whose widths, and at corners whose corner shapes,
// make its seam outline follow the cut line; a shadow copy keeps the piece as
// it was read.
#include "exchange/ASTMReader.h"
#include "exchange/ASTMReaderLists.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/ResourceStrings.h"

#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace {

// How far (mm) the seam widths may miss a straight cut line before it is kept
// as the border's seam-line copy.
constexpr double kExactCutLineMM = 0.1;

// Repeats the head point at the tail so that the closing edge is a stretch like the others. An
// empty list, or one that already ends on its head, is left alone, so a second call adds nothing.
void CloseRing(CPointList& list) {
    if (!list.IsEmpty() && list.GetTail() != list.GetHead()) list.AddTail(list.GetHead());
}

CPointList ClosedPolyline(CGPCurve* curve, int size) {
    CPointList out;
    curve->GetPolyline(size, &out);
    CloseRing(out);
    return out;
}

// Widths and corner types are written straight into the records' fields, so the size is marked
// modified before the seam outline is asked for; otherwise the outline could still show the values
// from before the write.
CPointList ClosedSeamOutline(CGPCurve* curve, int size) {
    CPointList out;
    curve->SetModified(size);
    curve->GetSeamPolyline(size, &out);
    CloseRing(out);
    return out;
}

// The point a signed distance along a closed outline from a point on it; the
// point itself when it is not on the outline.
CPoint AlongClosed(const CPointList& ring, CPoint p, double distance) {
    CPoint out = p;
    if (!PointAtDistanceOnClosed(ring, p.x, p.y, distance, out)) out = p;
    return out;
}

// The same on an open polyline; past an end the walk stops there.
CPoint AlongOpen(int u, const CPointList& line, CPoint p, double distance) {
    CPoint out = p;
    PointAtDistanceOnOpen(u, line, p.x, p.y, distance, out);
    return out;
}

// The part of a closed outline from a to b, counter-clockwise; empty when
// either point is not on it.
CPointList PartOf(int u, const CPointList& ring, CPoint a, CPoint b) {
    CPointList part;
    if (!ExtractClosedPartCCW(u, ring, a.x, a.y, b.x, b.y, part)) part.RemoveAll();
    return part;
}

// The crossings of the line from p1 through p2 with the polyline, at or
// beyond p1: none gives p2, several the one nearest to p2.
CPoint RayHit(CPoint p1, CPoint p2, const CPointList& poly) {
    CPointList hits;
    // Two equal points give no direction. BisectorPoint returns its own input when it finds none,
    // and that case ends here with p2.
    if (p1 == p2 || !IntersectRayPolyline(p1.x, p1.y, p2.x, p2.y, poly, hits) || hits.IsEmpty()) return p2;
    int dist = 0;
    return NearestPointInList(p2.x, p2.y, hits, dist);
}

// The list point farthest from p and its distance; p and 0 for an empty list.
CPoint FarthestPointInList(CPoint p, const CPointList& list, int* distance) {
    CPoint best = p;
    *distance = 0;
    for (const CPoint& q : list) {
        const int d = PointDistance(p, q);
        if (d > *distance) *distance = d, best = q;
    }
    return best;
}

// The smoothing steps treat this list as a ring, in which the width after one record and the width
// before the next one describe the same stretch.
std::vector<CGPCtrlPoint*> WithRecords(const CGPCurve* curve) {
    std::vector<CGPCtrlPoint*> out;
    for (CGPCtrlPoint* c : astm::CtrlPointsOf(curve))
        if (c->m_pSeam) out.push_back(c);
    return out;
}

// The record of a control point, made with the given widths when missing.
CGSeamAllowance* RecordOf(CGPCtrlPoint* c, int before, int after) {
    // The widths count for a new record alone. One that exists comes back unchanged, so a caller
    // that wants its widths set must write the fields itself, as AssignStretchWidths does.
    if (!c->m_pSeam) c->m_pSeam = new CGSeamAllowance(c, before, after, SEAM_CORNER_MITRE, 0, nullptr);
    return c->m_pSeam;
}

// Drops a control point's record. The records the import makes link nowhere
// and nothing links to them, so this spares the model's search of the whole
// style for links (which made dropping a record per point quadratic).
void DropImportRecord(CGPCtrlPoint* c) {
    delete c->m_pSeam;
    c->m_pSeam = nullptr;
}

}  // namespace

// ---- helpers ---------------------------------------------------------------

bool CASTMReader::SeamWork(long long amount) {
    // The flag latches: once the budget has refused an amount, SpendWork is not asked again and
    // later calls fail at once. Callers answer false by leaving their loops, and
    // RecogniseSeamAllowance then undoes the piece.
    if (!m_bSeamWorkOut && !SpendWork(amount)) m_bSeamWorkOut = true;
    return !m_bSeamWorkOut;
}

// A point 1 mm from p on the line that halves the angle between the outline's two directions at p.
// On a straight run these are half a turn apart, so half is a quarter turn and the point lies
// square to the outline.
CPoint CASTMReader::BisectorPoint(CPoint p, const CPointList& ring) const {
    const CPoint back = AlongClosed(ring, p, -m_nUnitsPerMM), ahead = AlongClosed(ring, p, m_nUnitsPerMM);
    if (back == p || ahead == p) return p;
    const double half = LineAngleDiff(p, ahead, p, back) / 2.0;
    CPoint out = ahead;
    RotatePointInPlace(out, p, std::sin(half), std::cos(half));
    return out;
}

// A section is a line across the outline. Passed to RayHit with the border's seam outline and with
// the cut line, it marks the same place on both, so that the parts between two sections can be
// compared.
CASTMReader::CSeamSection CASTMReader::SectionAt(CPoint at, const CPointList& ring) const {
    return CSeamSection{BisectorPoint(at, ring), at};
}

// Measures along a ray that starts beside the outline and passes through p to the target. 0 stands
// for no direction or no crossing as well as for a target that touches p; hit is then p.
int CASTMReader::SeamWidthAt(CPoint p, const CPointList& reference, const CPointList& target, CPoint* hit) const {
    *hit = p;
    if (reference.GetCount() < 2 || target.GetCount() < 2) return 0;
    // Across the outline at p, towards its inside: 1 mm ahead turned a quarter
    // turn; at the end of an open line, 1 mm back turned the other way.
    CPoint t = AlongOpen(m_nUnitsPerMM, reference, p, m_nUnitsPerMM);
    if (t != p) {
        RotatePointInPlace(t, p, 1.0, 0.0);
    } else {
        // Both ways end on the same side. On a line running in +x, the point ahead (1, 0) turned a
        // quarter gives, say, (0, 1), and the point behind (-1, 0) turned the opposite way gives
        // (0, 1) too.
        t = AlongOpen(m_nUnitsPerMM, reference, p, -m_nUnitsPerMM);
        if (t == p) return 0;
        RotatePointInPlace(t, p, -1.0, 0.0);
    }
    CPointList crossings;
    IntersectRayPolyline(t.x, t.y, p.x, p.y, target, crossings);
    if (crossings.IsEmpty()) return 0;
    const CRect box = RectFromPoints(p.x, p.y, t.x, t.y);
    CPoint best;
    double bestD = -1.0;
    // With several crossings, those in the box between p and t are passed over, as the ray meets
    // them before it reaches p. bestD stays negative when there is a single crossing or none is
    // left, and the plain nearest one is taken instead.
    if (crossings.GetCount() > 1) {
        for (const CPoint& c : crossings) {
            if (IsPointInBox(c.x, c.y, box.left, box.top, box.right, box.bottom)) continue;
            const double d = SquaredDistance(c, p);
            if (bestD < 0.0 || d < bestD) bestD = d, best = c;
        }
    }
    if (bestD < 0.0) {
        int dist = 0;
        best = NearestPointInList(p.x, p.y, crossings, dist);
    }
    *hit = best;
    return PointDistance(p, best);
}

// Returns 1 also when a line is empty or the work budget gives out, so the steps that open with
// this test stop rather than change widths without a comparison. Otherwise the outlines must run
// together within 2 mm.
int CASTMReader::SeamMatchesTarget(CGPCurve* border, const CPointList& target, int b) {
    const CPointList seam = ClosedSeamOutline(border, b);
    if (seam.IsEmpty() || target.IsEmpty()) return 1;
    if (!SeamWork(4LL * (seam.GetCount() + target.GetCount()) * 8)) return 1;
    return astm::RunTogether(ListToVector(seam), ListToVector(target), 2.0 * m_nUnitsPerMM + 1e-6);
}

std::unordered_set<const CGDPPoint*> CASTMReader::NotchedPoints(int size, const CGPattern* piece) const {
    std::unordered_set<const CGDPPoint*> out;
    for (POSITION pos = piece->GetFirstInSize(size); pos;) {
        CGPPrimitive* p = piece->GetNextInSize(size, pos);
        if (p->GetKind() != PK_NOTCH) continue;
        CNotchPlacement placement;
        static_cast<CGNotchBase*>(p)->GetPlacement(&placement);
        if (placement.pointA) out.insert(placement.pointA);
    }
    return out;
}

// ---- the steps -------------------------------------------------------------

int CASTMReader::FindSeamPair(CGPattern* piece, int b, CGPCurve** border, CGAssistantCurve** target) {
    *border = nullptr;
    *target = nullptr;
    // The first temporary inner line becomes the target. Further ones are not measured, but share
    // its treatment below: deleted with it, or turned into ordinary inner lines.
    for (POSITION pos = piece->GetFirstInSize(b); pos && !(*border && *target);) {
        CGPPrimitive* p = piece->GetNextInSize(b, pos);
        if (p->GetKind() == PK_BORDER) *border = static_cast<CGPCurve*>(p);
        else if (p->GetKind() == PK_ASSISTANT_CURVE && !*target && static_cast<CGAssistantCurve*>(p)->IsTemporary())
            *target = static_cast<CGAssistantCurve*>(p);
    }
    // 0 tells the caller that there is nothing to recognise: no pair here, or, further down, a cut
    // line that lies on the border. 1 means that there is a pair to deal with.
    if (!*border || !*target) return 0;
    // Gathered from the whole piece, not just from size b, and before the first deletion, so that
    // the loop below does not walk the piece's own list while changing it.
    std::vector<CGAssistantCurve*> temporary;
    for (CGPPrimitive* p : astm::PrimitivesOf(piece))
        if (p->GetKind() == PK_ASSISTANT_CURVE && static_cast<CGAssistantCurve*>(p)->IsTemporary())
            temporary.push_back(static_cast<CGAssistantCurve*>(p));
    CPointList borderLine, targetLine;
    (*border)->GetPolyline(b, &borderLine);
    (*target)->GetPolyline(b, &targetLine);
    CloseRing(borderLine);
    CloseRing(targetLine);
    const long long pairs = static_cast<long long>(borderLine.GetCount()) * targetLine.GetCount();
    if (!SeamWork(pairs)) return 1;  // the caller says why and keeps the cut line
    // A cut line within 1 mm of the border holds no allowance to recognise, so the temporary lines
    // go and the border stays as it is.
    if (astm::LiesWithin(ListToVector(borderLine), ListToVector(targetLine), m_nUnitsPerMM)) {
        for (CGAssistantCurve* t : temporary) piece->DeletePrimitive(-1, t);
        return 0;
    }
    for (CGAssistantCurve* t : temporary) t->SetTemporary(0);
    return 1;
}

int CASTMReader::IsNotSingleBorder(const CGPattern* piece) const {
    int borders = 0;
    for (CGPPrimitive* p : astm::PrimitivesOf(piece)) borders += p->GetKind() == PK_BORDER;
    return borders != 1;
}

CGPattern* CASTMReader::KeepShadowCopy(CGPattern* piece) {
    int shadow = 0;
    CGPattern* linked = nullptr;
    piece->GetShadowLink(&shadow, &linked);
    // A piece that is no shadow itself but has a link holds a copy from before. Both ends of the
    // link are cleared before that copy is deleted, so the piece is not left pointing at it.
    if (!shadow && linked && linked != piece) {
        linked->SetShadowLink(0, nullptr);
        piece->SetShadowLink(0, nullptr);
        piece->SetShadowShown(0);
        m_pStyle->DeletePattern(linked);
    }
    auto* copy = new CGPattern(m_pStyle.get(), CGPattern::CopyTarget{});
    // The piece's control points carry numbers just while CopyFrom runs. The copy's references are
    // resolved after it, when its primitives are there to refer to.
    piece->NumberCtrlPoints();
    copy->CopyFrom(piece);
    piece->ClearCtrlPointNumbers();
    for (CGPPrimitive* p : astm::PrimitivesOf(copy)) p->ResolveRefs();
    m_pStyle->AddPattern(copy);
    // The flag tells the two ends of the link apart: 1 on the copy, 0 on the piece, which is what
    // the test at the start of this method relies on.
    copy->SetShadowLink(1, piece);
    piece->SetShadowLink(0, copy);
    piece->SetShadowShown(1);
    copy->SetShown(0);
    return copy;
}

// Returns 1 when the refining steps have nothing to do: the cut line has no points, or one width
// all round already reproduces it. 0 sends the caller through them. An empty line returns before
// the shadow copy is made, so m_pShadowCopy stays null.
int CASTMReader::PrepareSeamRecognition(CGPCurve* border, CGAssistantCurve* target, int b, CPointList* targetLine) {
    target->GetPolyline(b, targetLine);
    if (targetLine->IsEmpty()) return 1;
    CGPattern* piece = border->GetPattern();
    // Has to come before CopySampleSizeOfPiece and AssignSeamWidths, which change the piece; a
    // later copy would hold their results.
    m_pShadowCopy = KeepShadowCopy(piece);
    CloseRing(*targetLine);
    if (IsNotSingleBorder(piece)) CopySampleSizeOfPiece(piece);
    return AssignSeamWidths(border, *targetLine, b);
}

// Tries one width for the whole border and returns 1 if that reproduces the cut line. Otherwise it
// clears the trial, measures the stretches between corners one by one and returns 0. A spent
// budget gives 0 too; the caller finds it in m_bSeamWorkOut.
int CASTMReader::AssignSeamWidths(CGPCurve* border, const CPointList& target, int b) {
    const CPointList ring = ClosedPolyline(border, b);
    const std::vector<CGPCtrlPoint*> points = astm::CtrlPointsOf(border);
    const long long perWidth = ring.GetCount() + target.GetCount();
    const double u = m_nUnitsPerMM;
    for (CGPCtrlPoint* cp : points) {
        if (!SeamWork(perWidth * 4)) return 0;
        const CPoint at = cp->m_pPoint->GetPos(b);
        CPoint hit;
        const int w1 = SeamWidthAt(AlongClosed(ring, at, 10.0 * u), ring, target, &hit);
        const int w2 = SeamWidthAt(AlongClosed(ring, at, -10.0 * u), ring, target, &hit);
        // Compares the widths 10 mm to either side of the point, away from the corner itself. At
        // 10 units per mm, 100 and 104 differ by less than 10, so 100 is tried all round; 100 and
        // 115 send the loop on to the next point.
        if (std::abs(w1 - w2) >= u) continue;
        border->SetSeamAllowanceWhole(new CGSeamAllowance(cp, w1, w1, SEAM_CORNER_MITRE, 0, nullptr));
        const CPointList seam = ClosedSeamOutline(border, b);
        if (SeamWork(4LL * (seam.GetCount() + target.GetCount()) * 8) &&
            astm::RunTogether(ListToVector(seam), ListToVector(target), 2.0 * u))
            return 1;
        // The first point with even widths is the sole candidate. Going on would repeat the
        // comparison of the whole outlines for point after point.
        break;
    }
    // The trial's record must go. It could sit on a point that the stretches below do not measure,
    // such as one without the grading mark, and would hold the outline at the rejected width
    // there.
    for (CGPCtrlPoint* cp : points) DropImportRecord(cp);
    POSITION stop = nullptr;
    POSITION pos = border->FindFirstCorner(&stop);
    // Without a stop position there is no corner to start from, and the outline is measured as one
    // closed stretch on which the walks wrap round.
    if (stop) {
        CCtrlPointList segment;
        for (int type; (type = border->GetNextSegment(stop, &pos, &segment)) != 0;) {
            CPointList poly;
            border->BuildSegmentPolyline(type, b, segment, &poly);
            AssignStretchWidths(ListToVector(segment), poly, target, b, 0);
        }
    } else {
        AssignStretchWidths(points, ring, target, b, 1);
    }
    border->SetModified(b);
    return 0;
}

// On an open stretch the first point gets its after width and the last its before width, because
// the other side of each belongs to the neighbouring stretch. Points between them get both sides.
void CASTMReader::AssignStretchWidths(const std::vector<CGPCtrlPoint*>& points, const CPointList& stretch,
                                      const CPointList& target, int b, int wholeOutline) {
    if (points.size() < 2) return;
    const double u = m_nUnitsPerMM;
    const long long perWidth = stretch.GetCount() + target.GetCount();
    CPoint hit;
    // Measures 1 mm to either side of the point, not at it, so that a step in the width there
    // shows as two values. The fields are written after RecordOf because an existing record keeps
    // its old widths.
    auto widthsAround = [&](CGPCtrlPoint* cp) {
        const CPoint at = cp->m_pPoint->GetPos(b);
        const CPoint back = wholeOutline ? AlongClosed(stretch, at, -u) : AlongOpen(m_nUnitsPerMM, stretch, at, -u);
        const CPoint ahead = wholeOutline ? AlongClosed(stretch, at, u) : AlongOpen(m_nUnitsPerMM, stretch, at, u);
        const int wb = SeamWidthAt(back, stretch, target, &hit), wf = SeamWidthAt(ahead, stretch, target, &hit);
        CGSeamAllowance* r = RecordOf(cp, wb, wf);
        r->m_nWidthBefore = wb;
        r->m_nWidthAfter = wf;
    };
    if (wholeOutline) {
        for (CGPCtrlPoint* cp : points) {
            if (!SeamWork(perWidth * 4)) return;
            widthsAround(cp);
        }
        return;
    }
    if (stretch.GetCount() < 2 || !SeamWork(perWidth * 4)) return;
    const CPoint first = stretch.GetHead(), last = stretch.GetTail();
    int wf = 0, wb = 0;
    // A stretch shorter than 1 mm has no room for a probe from each end, so one width measured at
    // its first point serves both.
    if (PolylineLength(stretch) < u) {
        wf = wb = SeamWidthAt(first, stretch, target, &hit);
    } else {
        wf = SeamWidthAt(AlongOpen(m_nUnitsPerMM, stretch, first, u), stretch, target, &hit);
        wb = SeamWidthAt(AlongOpen(m_nUnitsPerMM, stretch, last, -u), stretch, target, &hit);
    }
    // The corner's record may exist already, made by the neighbouring stretch with its own side
    // set, so just this stretch's side is written. The 0 fills the other side of a new record
    // until its stretch is measured.
    RecordOf(points.front(), 0, wf)->m_nWidthAfter = wf;
    RecordOf(points.back(), wb, 0)->m_nWidthBefore = wb;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        CGPCtrlPoint* cp = points[i];
        if (!cp->m_bGrading) continue;
        const CPoint at = cp->m_pPoint->GetPos(b);
        // Within 1 mm of an end the probe would run out of the stretch, and the end's own record
        // covers that place.
        if (PointDistance(at, first) < u || PointDistance(at, last) < u) continue;
        if (!SeamWork(perWidth * 4)) return;
        widthsAround(cp);
    }
}

// Pulls a width towards its neighbours where measuring gave a step that the cut line does not bear
// out. A changed width is what the next record is compared with, so the result depends on the
// order of the walk.
void CASTMReader::SmoothWidthSteps(CGPCurve* border, const CPointList& target, int b) {
    const std::vector<CGPCtrlPoint*> records = WithRecords(border);
    const std::size_t n = records.size();
    if (n == 0) return;
    if (n == 1) {
        records[0]->m_pSeam->m_nWidthBefore = records[0]->m_pSeam->m_nWidthAfter;
        return;
    }
    const double u = m_nUnitsPerMM;
    if (n == 2) {
        CGSeamAllowance* f = records[0]->m_pSeam;
        CGSeamAllowance* g = records[1]->m_pSeam;
        // The two widths that face each other along this stretch may differ threefold at most;
        // beyond that the wider takes the narrower. 10 against 40 becomes 10, since 30 < 40, while
        // 10 against 30 stays.
        if (3LL * f->m_nWidthAfter < g->m_nWidthBefore) g->m_nWidthBefore = f->m_nWidthAfter;
        if (3LL * g->m_nWidthBefore < f->m_nWidthAfter) f->m_nWidthAfter = g->m_nWidthBefore;
        return;
    }
    const CPointList ring = ClosedPolyline(border, b);
    const long long perStep = (ring.GetCount() + target.GetCount()) * 8LL;
    auto near = [u](double a, double c) { return std::fabs(a - c) <= u; };
    auto lengthAlong = [&](CGPCtrlPoint* from, CGPCtrlPoint* to) {
        return PolylineLength(PartOf(m_nUnitsPerMM, ring, from->m_pPoint->GetPos(b), to->m_pPoint->GetPos(b)));
    };
    // Widths at a quarter, a half and three quarters of a length from a point
    // (back for a negative length).
    auto quarterWidths = [&](CPoint at, double length, int* w) {
        CPoint hit;
        for (int k = 1; k <= 3; ++k)
            w[k - 1] = SeamWidthAt(AlongClosed(ring, at, std::trunc(length * k / 4.0)), ring, target, &hit);
    };
    // One side of a record, the start side looking back or the end side ahead:
    // width is the record's width on that side, other its width on the other
    // side, from and to the stretch's ends, nearW and farW the neighbour's
    // widths next to and away from it, crossW the width the rule of a small
    // step compares with. True when the widths along the stretch confirm the
    // record's own: it then stands as the previous record for the end side.
    auto smoothSide = [&](int& width, int other, int nearW, int farW, int crossW, CPoint at, CGPCtrlPoint* from,
                          CGPCtrlPoint* to, bool back) {
        if (std::abs(width - nearW) <= 0.5 * u) return false;
        const int length = lengthAlong(from, to);
        // Up to 10 mm the stretch is not probed at its quarters; the narrower of the two facing
        // widths is taken.
        if (length <= 10.0 * u) {
            if (nearW < width) width = nearW;
            return false;
        }
        int w[3];
        quarterWidths(at, back ? -static_cast<double>(length) : static_cast<double>(length), w);
        // The stretch is even all along, so the width at the first quarter replaces the one taken
        // right beside the point.
        if (near(w[1], w[0]) && near(w[2], w[0])) {
            width = w[0];
            return true;
        }
        // The record's width holds over the half of the stretch next to it, so the step lies
        // farther off and the width stands.
        if (near(w[0], width) && near(w[1], width)) return true;
        // Here the stretch has the neighbour's width from its middle on. Failing that, the
        // record's other side is taken if it is less than 3 mm away and crossW agrees with it, and
        // last the neighbour's width if the record has more than twice as much: 100 against 40
        // becomes 40, against 50 it stays.
        if (near(w[1], nearW) && near(w[2], nearW) && near(w[2], farW)) width = nearW;
        else if (std::abs(other - width) < 3.0 * u && near(crossW, other)) width = other;
        else if (2LL * nearW < width) width = nearW;
        return false;
    };
    // The ring's last record stands before the first. Its widths are not smoothed yet at that
    // moment, unlike those of the previous record in later rounds.
    CGSeamAllowance* prev = records[n - 1]->m_pSeam;
    for (std::size_t i = 0; i < n; ++i) {
        if (!SeamWork(perStep)) return;
        CGSeamAllowance* e = records[i]->m_pSeam;
        CGSeamAllowance* next = records[(i + 1) % n]->m_pSeam;
        const CPoint at = records[i]->m_pPoint->GetPos(b);
        const CGSeamAllowance* prevForEnd = prev;
        // The start side goes first, so that the end side is judged with the start width as
        // settled here, and with this record in place of the previous one when the start side was
        // confirmed.
        if (smoothSide(e->m_nWidthBefore, e->m_nWidthAfter, prev->m_nWidthAfter, prev->m_nWidthBefore,
                       next->m_nWidthBefore, at, prev->m_pOwner, records[i], true))
            prevForEnd = e;
        smoothSide(e->m_nWidthAfter, e->m_nWidthBefore, next->m_nWidthBefore, next->m_nWidthAfter,
                   prevForEnd->m_nWidthAfter, at, records[i], next->m_pOwner, false);
        prev = e;
    }
    border->SetModified(b);
}

// Looks for a stretch between two records that the cut line cuts short instead of following round.
// The stretch's own widths are then given up, and each end carries on the width of its far side.
void CASTMReader::SettleNarrowings(CGPCurve* border, const CPointList& target, int b) {
    if (SeamMatchesTarget(border, target, b)) return;
    const std::vector<CGPCtrlPoint*> records = WithRecords(border);
    const std::size_t n = records.size();
    if (n == 1) records[0]->m_pSeam->m_nWidthBefore = records[0]->m_pSeam->m_nWidthAfter;
    if (n < 3) return;
    const CPointList ring = ClosedPolyline(border, b);
    const long long perStep = (ring.GetCount() + target.GetCount()) * 8LL;
    const double u = m_nUnitsPerMM;
    for (std::size_t i = 0; i < n; ++i) {
        CGSeamAllowance* e = records[i]->m_pSeam;
        CGSeamAllowance* p = records[(i + n - 1) % n]->m_pSeam;
        // A drop to less than half marks the end of such a stretch: 100 before and 40 after
        // qualifies, 100 and 50 does not.
        if (!(2LL * e->m_nWidthAfter < e->m_nWidthBefore)) continue;
        if (!SeamWork(perStep)) return;
        // The stretch is taken 1 mm longer at both ends and carried over to the cut line by
        // sections there, so that the two lengths cover the same piece of outline.
        const CPoint t1 = AlongClosed(ring, p->m_pOwner->m_pPoint->GetPos(b), -u);
        const CPoint t2 = AlongClosed(ring, records[i]->m_pPoint->GetPos(b), u);
        const CPoint x1 = RayHit(BisectorPoint(t1, ring), t1, target);
        const CPoint x2 = RayHit(BisectorPoint(t2, ring), t2, target);
        const int m = PolylineLength(PartOf(m_nUnitsPerMM, ring, t1, t2));
        const int len = PolylineLength(PartOf(m_nUnitsPerMM, target, x1, x2));
        // With widths of 100 and 300 at the previous record and 300 and 100 at this one, a shorter
        // cut line turns the four into 100. If the sections meet it less than 2 mm apart, there is
        // next to no cut line along the stretch and its two widths become 0.
        if (len < m) {
            p->m_nWidthAfter = p->m_nWidthBefore;
            e->m_nWidthBefore = e->m_nWidthAfter;
            if (PointDistance(x1, x2) < 2.0 * u) p->m_nWidthAfter = e->m_nWidthBefore = 0;
        }
    }
    border->SetModified(b);
}

// Runs when the outlines still miss each other, and is stricter than SmoothWidthSteps: between two
// records the facing widths may differ twofold at most, not threefold.
void CASTMReader::EvenOutWidths(CGPCurve* border, const CPointList& target, int b) {
    if (SeamMatchesTarget(border, target, b)) return;
    const std::vector<CGPCtrlPoint*> records = WithRecords(border);
    const std::size_t n = records.size();
    const double u = m_nUnitsPerMM;
    if (n == 1) {
        records[0]->m_pSeam->m_nWidthBefore = records[0]->m_pSeam->m_nWidthAfter;
    } else if (n == 2) {
        CGSeamAllowance* f = records[0]->m_pSeam;
        CGSeamAllowance* g = records[1]->m_pSeam;
        if (2LL * f->m_nWidthAfter < g->m_nWidthBefore) g->m_nWidthBefore = f->m_nWidthAfter;
        if (2LL * g->m_nWidthBefore < f->m_nWidthAfter) f->m_nWidthAfter = g->m_nWidthBefore;
    } else if (n >= 3) {
        for (std::size_t i = 0; i < n; ++i) {
            CGSeamAllowance* e = records[i]->m_pSeam;
            const CGSeamAllowance* p = records[(i + n - 1) % n]->m_pSeam;
            const CGSeamAllowance* q = records[(i + 1) % n]->m_pSeam;
            // Neighbours that agree to within 1 mm overrule a wider record between them. At 10
            // units per mm, 50 and 52 around a record with 120 after it give 50 on both its sides.
            if (std::abs(p->m_nWidthAfter - q->m_nWidthBefore) < u && p->m_nWidthAfter < e->m_nWidthAfter)
                e->m_nWidthBefore = e->m_nWidthAfter = p->m_nWidthAfter;
        }
        for (std::size_t i = 0; i < n; ++i) {
            CGSeamAllowance* e = records[i]->m_pSeam;
            CGSeamAllowance* p = records[(i + n - 1) % n]->m_pSeam;
            // The widths outside the stretch agree, so one inside it that is more than ten times
            // as wide is not believed and becomes 0: with 20 outside, 250 goes to 0 and 200 stays.
            if (std::abs(p->m_nWidthBefore - e->m_nWidthAfter) >= u) continue;
            if (10LL * p->m_nWidthBefore < p->m_nWidthAfter) p->m_nWidthAfter = 0;
            if (10LL * e->m_nWidthAfter < e->m_nWidthBefore) e->m_nWidthBefore = 0;
        }
    }
    border->SetModified(b);
}

// A record can go when it is a mitre between mitres and its even widths match what its neighbours
// carry towards it. At 10 units per mm, 100 and 104 between neighbours of 100 goes, 100 and 112
// stays. A border that had records keeps at least one, which still gives it its width.
void CASTMReader::DropRedundantRecords(CGPCurve* border) {
    std::vector<CGPCtrlPoint*> records = WithRecords(border);
    const std::size_t n = records.size();
    const double u = m_nUnitsPerMM;
    auto even = [u](const CGSeamAllowance* r) { return std::abs(r->m_nWidthBefore - r->m_nWidthAfter) < u; };
    auto near = [u](int a, int c) { return std::abs(a - c) <= u; };
    auto redundant = [&](const CGSeamAllowance* p, const CGSeamAllowance* e, const CGSeamAllowance* q) {
        return e->m_nCornerType == SEAM_CORNER_MITRE && p->m_nCornerType == SEAM_CORNER_MITRE &&
               q->m_nCornerType == SEAM_CORNER_MITRE && even(e) && near(p->m_nWidthAfter, e->m_nWidthBefore) &&
               near(q->m_nWidthBefore, e->m_nWidthAfter);
    };
    if (n == 2) {
        const CGSeamAllowance* f = records[0]->m_pSeam;
        const CGSeamAllowance* g = records[1]->m_pSeam;
        if (f->m_nCornerType != SEAM_CORNER_MITRE || g->m_nCornerType != SEAM_CORNER_MITRE) return;
        if (even(g) && (near(f->m_nWidthAfter, g->m_nWidthBefore) || near(f->m_nWidthBefore, g->m_nWidthAfter)))
            DropImportRecord(records[1]);
        else if (even(f) && (near(g->m_nWidthAfter, f->m_nWidthBefore) || near(g->m_nWidthBefore, f->m_nWidthAfter)))
            DropImportRecord(records[0]);
        border->SetModifiedInPiece(-1);
        return;
    }
    if (n < 3) return;
    // prev is the last record kept, since the one just before in the list may have been dropped
    // and hold null. Records ahead are still untouched and the first one waits until the end, so
    // next has its record too, even when it wraps round.
    CGPCtrlPoint* prev = records[0];
    for (std::size_t i = 1; i < n; ++i) {
        CGPCtrlPoint* e = records[i];
        CGPCtrlPoint* next = i + 1 < n ? records[i + 1] : records[0];
        if (redundant(prev->m_pSeam, e->m_pSeam, next->m_pSeam)) DropImportRecord(e);
        else prev = e;
    }
    // The first record against the last one left and the next one that still
    // has its record.
    const std::vector<CGPCtrlPoint*> left = WithRecords(border);
    // The first record can be judged now that the neighbours on both its sides are settled. With
    // fewer than two left it must stay.
    if (left.size() >= 2 && left.front() == records[0]) {
        CGPCtrlPoint* last = left.back();
        CGPCtrlPoint* next = left[1];
        if (redundant(last->m_pSeam, records[0]->m_pSeam, next->m_pSeam)) DropImportRecord(records[0]);
    }
    border->SetModifiedInPiece(-1);
}

// Rebuilds the seam outline with the corner type under trial, cuts it at the two sections and asks
// for a match within 1 mm, where SeamMatchesTarget allows 2. A spent budget or an empty part
// counts as no match.
int CASTMReader::CornerMatches(CGPCurve* border, int b, const CPointList& part, const CSeamSection& s1,
                               const CSeamSection& s2) {
    const CPointList seam = ClosedSeamOutline(border, b);
    if (!SeamWork((seam.GetCount() + part.GetCount()) * 16LL)) return 0;
    const CPoint h1 = RayHit(s1.from, s1.through, seam), h2 = RayHit(s2.from, s2.through, seam);
    const CPointList piece = PartOf(m_nUnitsPerMM, seam, h1, h2);
    if (piece.IsEmpty() || !SeamWork(static_cast<long long>(piece.GetCount()) * part.GetCount() * 2)) return 0;
    return astm::RunTogether(ListToVector(piece), ListToVector(part), m_nUnitsPerMM);
}

// The first type that matches stays in the record, so the order decides where two would pass.
// Types without a measured length come first, then those whose extension is read off the cut line.
// If none passes, the plain mitre is put back and the border marked modified, because the last
// trial changed its outline.
void CASTMReader::TryCornerTypes(CGPCtrlPoint* corner, CGPCurve* border, int b, const CPointList& ring,
                                 const CPointList& part, const CSeamSection& s1, const CSeamSection& s2) {
    CGSeamAllowance* r = corner->m_pSeam;
    const CPoint p = corner->m_pPoint->GetPos(b);
    r->m_nExtension = 0;
    auto tryType = [&](int type, int extension) {
        r->m_nCornerType = type;
        r->m_nExtension = extension;
        return CornerMatches(border, b, part, s1, s2) != 0;
    };
    // The farthest crossing of the cut line with the line from the point 1 mm
    // along the outline (ahead or back) through the corner; 0 without one.
    auto alongEdge = [&](double step) {
        const CPoint from = AlongClosed(ring, p, step);
        CPointList hits;
        if (from == p) return 0;
        IntersectRayPolyline(from.x, from.y, p.x, p.y, part, hits);
        int d = 0;
        FarthestPointInList(p, hits, &d);
        return d;
    };
    for (int type : {SEAM_CORNER_HEM_AT_START, SEAM_CORNER_HEM_AT_END, SEAM_CORNER_SQUARE_AT_START,
                     SEAM_CORNER_SQUARE_AT_END})
        if (tryType(type, 0)) return;
    const double u = m_nUnitsPerMM;
    // The line starts 1 mm ahead and runs back through the corner, so ahead is how far the edge
    // after the corner, drawn on past it, reaches to the cut line. back is the same for the edge
    // before the corner.
    const int ahead = alongEdge(u), back = alongEdge(-u);
    if (tryType(SEAM_CORNER_EXTENDED_SQUARE_AT_START, ahead)) return;
    if (tryType(SEAM_CORNER_EXTENDED_SQUARE_AT_END, back)) return;
    int nearest = 0;
    NearestPointInList(p.x, p.y, part, nearest);
    if (part.IsEmpty()) nearest = 0;
    if (tryType(SEAM_CORNER_REFLECTED_CUT, nearest) || tryType(SEAM_CORNER_EDGE_LINES, nearest)) return;
    // Without a crossing RayHit gives the corner itself, and the extension tried is 0.
    const int across = PointDistance(p, RayHit(BisectorPoint(p, ring), p, part));
    if (tryType(SEAM_CORNER_BISECTOR_CUT, across) || tryType(SEAM_CORNER_PERPENDICULAR, across)) return;
    if (tryType(SEAM_CORNER_STEPPED_AT_START, ahead) || tryType(SEAM_CORNER_STEPPED_AT_END, back)) return;
    r->m_nCornerType = SEAM_CORNER_MITRE;
    r->m_nExtension = 0;
    border->SetModified(b);
}

// Gives a corner type to the control points round which the seam outline misses the cut line. The
// widths must be settled by then, because they set how far off the sections stand and what the
// outline looks like between them.
void CASTMReader::RecogniseCorners(CGPCurve* border, const CPointList& target, int b) {
    if (SeamMatchesTarget(border, target, b)) return;
    border->SetModified(b);
    const CPointList ring = ClosedPolyline(border, b);
    if (ring.IsEmpty()) return;
    CPointList seam = ClosedSeamOutline(border, b);
    const std::unordered_set<const CGDPPoint*> notched = NotchedPoints(b, border->GetPattern());
    const double u = m_nUnitsPerMM;
    // How far from the corner the sections stand, so that its shape lies between them: a width of
    // 8 mm gives 20 mm, 15 gives 30 and 40 gives 40.
    auto lookDistance = [u](int w) { return w < 10.0 * u ? 20.0 * u : w <= 30.0 * u ? 2.0 * w : w; };
    for (CGPCtrlPoint* c : astm::CtrlPointsOf(border)) {
        if (c->m_nType != CPT_STRAIGHT && c->m_nType != CPT_CORNER) continue;
        if (!c->m_pPoint || notched.count(c->m_pPoint)) continue;
        if (!SeamWork((ring.GetCount() + seam.GetCount() + target.GetCount()) * 16LL)) return;
        const CPoint at = c->m_pPoint->GetPos(b);
        int s = 0, e = 0, type = 0, extension = 0;
        border->GetSeamAllowanceAtPoint(b, at.x, at.y, &s, &e, &type, &extension);
        const CPoint t1 = AlongClosed(ring, at, -lookDistance(s)), t2 = AlongClosed(ring, at, lookDistance(e));
        const CSeamSection s1 = SectionAt(t1, ring), s2 = SectionAt(t2, ring);
        const CPoint y1 = RayHit(s1.from, s1.through, seam), x1 = RayHit(s1.from, s1.through, target);
        const CPoint y2 = RayHit(s2.from, s2.through, seam), x2 = RayHit(s2.from, s2.through, target);
        // Cut by the same two sections, q and r cover the same corner on the seam outline and on
        // the cut line. If either comes out empty there is nothing to compare, and the corner
        // keeps what it has.
        const CPointList q = PartOf(m_nUnitsPerMM, seam, y1, y2), r = PartOf(m_nUnitsPerMM, target, x1, x2);
        if (q.IsEmpty() || r.IsEmpty()) continue;
        if (!SeamWork(static_cast<long long>(q.GetCount()) * r.GetCount() * 2)) return;
        if (astm::RunTogether(ListToVector(q), ListToVector(r), u + 1e-6)) continue;
        // A new record takes the widths the border already has here, so that the trials change the
        // shape of the corner alone.
        RecordOf(c, s, e);
        TryCornerTypes(c, border, b, ring, r, s1, s2);
        if (m_bSeamWorkOut) return;
        // The next corner must be compared with the outline as this corner's new shape leaves it.
        seam = ClosedSeamOutline(border, b);
    }
}

void CASTMReader::ClearFoldSeam(CGPattern* piece, CGPCurve* border) {
    if (!piece->HasSymmetryAxis()) return;
    CGDPPoint *a = nullptr, *c = nullptr;
    piece->GetSymmetryAxis(&a, &c);
    CGPCtrlPoint* pa = border->FindCtrlPointByPoint(a);
    CGPCtrlPoint* pb = border->FindCtrlPointByPoint(c);
    if (!pa || !pb) return;
    // Both axis ends get a record with the widths in force before either is zeroed. Made
    // afterwards, the second record could take the zero for a width of its own.
    for (CGPCtrlPoint* p : {pa, pb}) {
        if (p->m_pSeam) continue;
        int before = 0, after = 0, type = SEAM_CORNER_MITRE, extension = 0;
        border->GetSeamAllowanceAt(p->m_pPoint, &before, &after, &type, &extension);
        p->m_pSeam = new CGSeamAllowance(p, before, after, type, extension, nullptr);
    }
    // Zeroes the sides that face each other, from the first axis end on to the second; the outer
    // sides keep their allowance.
    pa->m_pSeam->m_nWidthAfter = 0;
    pb->m_pSeam->m_nWidthBefore = 0;
    border->SetModifiedInPiece(-1);
}

// Works in the sample size. The widths are measured, smoothed and thinned out before the corners
// are tried, and the fold is cleared after them, since their comparison with the cut line would
// otherwise see its zero widths. m_pShadowCopy is reset first so that giving up on this piece
// cannot delete an earlier piece's copy.
void CASTMReader::RecogniseSeamAllowance(CGPattern* piece) {
    const int b = m_nSampleSize;
    CGPCurve* border = nullptr;
    CGAssistantCurve* target = nullptr;
    m_pShadowCopy = nullptr;
    if (!FindSeamPair(piece, b, &border, &target)) return;
    CPointList targetLine;
    // With the budget already spent nothing is prepared, and the branch below puts the piece back.
    // When one width was enough, the refining steps are skipped but the cut line is still checked
    // at the end.
    if (!m_bSeamWorkOut && !PrepareSeamRecognition(border, target, b, &targetLine)) {
        SmoothWidthSteps(border, targetLine, b);
        SettleNarrowings(border, targetLine, b);
        EvenOutWidths(border, targetLine, b);
        DropRedundantRecords(border);
        RecogniseCorners(border, targetLine, b);
        ClearFoldSeam(piece, border);
    }
    if (m_bSeamWorkOut) {
        // Past the work budget the piece stays as read: the cut line as an
        // inner line, no seam records, no shadow copy.
        for (CGPCtrlPoint* cp : astm::CtrlPointsOf(border)) DropImportRecord(cp);
        for (CGPPrimitive* p : astm::PrimitivesOf(piece))
            if (p->GetKind() == PK_ASSISTANT_CURVE) static_cast<CGAssistantCurve*>(p)->SetTemporary(0);
        if (m_pShadowCopy) {
            piece->SetShadowLink(0, nullptr);
            piece->SetShadowShown(0);
            m_pStyle->DeletePattern(m_pShadowCopy);
            m_pShadowCopy = nullptr;
        }
        border->SetModifiedInPiece(-1);
        m_warnings.push_back(FormatResString(46256, {piece->m_strName}));
        return;
    }
    // The order counts: KeepCutLineAsSeamLine reads the target's nodes and shares their points, so
    // the target may be deleted only after it.
    if (!CutLineReproduced(border, target, targetLine, b)) KeepCutLineAsSeamLine(border, target);
    piece->DeletePrimitive(-1, target);
    if (m_pShadowCopy) RebuildPiece(m_pShadowCopy);
}

bool CASTMReader::CutLineReproduced(CGPCurve* border, CGAssistantCurve* target, const CPointList& targetLine,
                                    int b) {
    // True is the answer that adds no seam line, here for an outline of another kind or one that
    // has a paired curve already. It also means that the cast to CGBorder in KeepCutLineAsSeamLine
    // meets borders alone.
    if (border->GetKind() != PK_BORDER || border->GetPairedCurve()) return true;
    // Straight lines only: the widths give the cut line exactly, so a miss
    // beyond 0.1 mm is the file's own cut line. A curve's polyline is laid out
    // afresh on either side, so there only a miss the recognition itself
    // would not take (2 mm) counts.
    bool straight = true;
    for (const CGPCtrlPoint* c : astm::CtrlPointsOf(border)) straight = straight && !(c->m_nType & CPT_MASK_CURVED);
    if (const CGDPLine* line = target->GetLine())
        for (POSITION pos = line->GetFirstNodePosition(); pos && straight;)
            straight = !(line->GetNextNode(pos)->m_nType & NODE_NON_CORNER);
    if (!straight) return SeamMatchesTarget(border, targetLine, b) != 0;
    const CPointList seam = ClosedSeamOutline(border, b);
    if (seam.IsEmpty() || targetLine.IsEmpty()) return true;
    if (!SeamWork(4LL * (seam.GetCount() + targetLine.GetCount()) * 8)) return true;
    return astm::RunTogether(ListToVector(seam), ListToVector(targetLine), kExactCutLineMM * m_nUnitsPerMM + 1e-6);
}

void CASTMReader::KeepCutLineAsSeamLine(CGPCurve* border, CGAssistantCurve* target) {
    CGDPLine* line = target->GetLine();
    if (!line || line->GetNodeCount() < 3) return;
    CGPattern* piece = border->GetPattern();
    auto* copy = new CGSeamLine(piece);
    CCtrlPointList points;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        if (!node->m_pPoint) continue;
        auto* cp = new CGPCtrlPoint(copy);
        cp->m_nType = node->m_nType & NODE_NON_CORNER ? CPT_CURVE : CPT_STRAIGHT;
        cp->m_bGrading = node->m_nGrading;
        // The new control point refers to the node's own point instead of a copy, so the seam line
        // has the cut line's positions without setting them size by size.
        cp->m_pPoint = node->m_pPoint;
        points.AddTail(cp);
    }
    copy->SetCtrlPoints(points, 0);
    copy->SetBorder(static_cast<CGBorder*>(border), 1);
    static_cast<CGBorder*>(border)->SetSeamLinePartner(copy);
    piece->AddPrimitive(copy);
    // In the sizes the border is in (a piece may lack an outline in some).
    for (int s = 0; s < m_pStyle->GetSizeCount(); ++s) {
        CGPPrimitive* found = nullptr;
        if (piece->FindInSize(s, PK_BORDER, &found) && found == border) piece->AddToSize(s, copy);
    }
    copy->SetModifiedInPiece(-1);
    border->SetModifiedInPiece(-1);
}
