// What the line-adjust dialog's OK does to the run: its length fitted to a
// wanted value (the head moved, or the bulge scaled between fixed ends), its
// ends set a wanted distance apart, or its head offset; each size on a piece
// from its own positions, the drafting area's base size for every size.
//
// A length fit measures the line rebuilt through the trial points in that
// size, its own polyline only; what depends on the run (other lines, seam
// outlines, the view) is updated once when the fit is done.
#include "tools/curves/CurveAdjust.h"
#include "tools/curves/BorderRunLength.h"
#include "tools/curves/CurveAdjustParts.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace curve_adjust;

namespace {
// A size whose wanted length is this close (mm) to its current one is left alone.
constexpr double kUnchangedMM = 0.01;
// A fit is done within this (mm).
constexpr double kFitMM = 0.05;
// The bulge factor starts at 1 or -1 and doubles after each miss, so twenty trials reach a factor
// of 524288 before the fit gives up.
constexpr int kBracketTrials = 20;
// Twenty halvings narrow the bracket to about a millionth of its width.
constexpr int kBisectTrials = 20;
// The end move walks on in equal steps and halves them only after passing the wanted length, so it
// may need far more trials than a bisection.
constexpr int kEndMoveTrials = 1000;

// A line's whole length from its first node to its last.
double WholeLength(CGDPLine* line, int size) {
    CPointList polyline;
    line->BuildSizePolyline(size, &polyline);
    return ExactPolylineLength(polyline);
}

// The length between two points along one line: the shorter way round on a closed one.
double LengthBetween(CGDPLine* line, int size, const CGDPPoint* a, const CGDPPoint* b) {
    const int forward = line->GetLengthBetween(size, a, b, 1);
    // The last argument of GetLengthBetween picks the way round. An open line has just the forward
    // way, so the comparison is left to closed ones.
    if (!line->IsClosed()) return forward;
    return std::min(forward, line->GetLengthBetween(size, a, b, 0));
}
}  // namespace

// The list keeps the order and count of the points, which WritePositions relies on when it pairs
// them again. A null point or a size out of range still takes its place, as (0, 0) from PosOf.
CPointList CTCurveAdjust::PositionsOf(const std::vector<CGDPPoint*>& points, int size) {
    CPointList out;
    for (const CGDPPoint* p : points) out.AddTail(PosOf(p, size));
    return out;
}

// Points and positions are paired by order, and the shorter of the two ends the loop, leaving
// surplus points where they are. A size of -1 sets the position in every size.
void CTCurveAdjust::WritePositions(const std::vector<CGDPPoint*>& points, const CPointList& positions, int size) {
    POSITION pos = positions.GetHeadPosition();
    for (CGDPPoint* p : points) {
        if (!pos) break;
        const CPoint at = positions.GetNext(pos);
        p->SetPos(size, at.x, at.y);
    }
}

// The variant decides whose handles are left out: 0 leaves out the tail's, 1 leaves out none, 2
// leaves out both the head's and the tail's. Without two points there is no head and tail to tell
// apart, so the result is empty.
std::vector<CGDPPoint*> CTCurveAdjust::TangentPoints(int variant) const {
    std::vector<CGDPPoint*> out;
    if (m_Points.size() < 2) return out;
    const CGDPPoint* head = m_Points.front();
    const CGDPPoint* tail = m_Points.back();
    auto skip = [&](const CGDPPoint* own) { return own == tail ? variant != 1 : own == head && variant == 2; };
    auto add = [&](const CGDPPoint* own, CGDPPoint* start, CGDPPoint* end) {
        if (skip(own)) return;
        if (start) out.push_back(start);
        if (end) out.push_back(end);
    };
    for (const CGDCtrlPoint* n : m_DesignTangentNodes) add(n->m_pPoint, n->m_pStartTangent, n->m_pEndTangent);
    for (const CGPCtrlPoint* cp : m_PieceTangentNodes) add(cp->m_pPoint, cp->m_pStartTangent, cp->m_pEndTangent);
    return out;
}

// The mapping keeps the origin in place and carries the reference point to the target, taking the
// other points along. Positions are read in one size and written to another, so the drafting area
// can read its base size and write with -1. A negative tangent variant leaves the handles alone.
void CTCurveAdjust::MapRun(const std::vector<CGDPPoint*>& points, int size, CPoint origin, CPoint reference,
                           CPoint target, int tangentVariant, int writeSize) {
    CPointList mapped;
    MapPolylineSimilar(origin, reference, target, PositionsOf(points, size), mapped);
    WritePositions(points, mapped, writeSize);
    if (tangentVariant < 0) return;
    const std::vector<CGDPPoint*> handles = TangentPoints(tangentVariant);
    CPointList mappedHandles;
    MapPolylineSimilar(origin, reference, target, PositionsOf(handles, size), mappedHandles);
    WritePositions(handles, mappedHandles, writeSize);
}

void CTCurveAdjust::UpdateRunTangents() {
    const std::vector<CGDPPoint*> handles = TangentPoints(1);
    if (handles.empty() || m_Points.empty()) return;
    CGDPPrimitiveList list;
    for (CGDPPoint* p : handles) list.AddTail(p);
    if (CGPattern* piece = m_Points.front()->GetOwnerPattern()) piece->UpdateCtrlPoints(-1, list);
    else if (CGStyle* style = GetStyle()) style->UpdateCtrlPoints(list);
}

// ---- measuring.

double CTCurveAdjust::RunLength(int size) {
    // The negative result means there is no run at all; 0.0 is returned for a run whose make-up
    // cannot be measured here. MeasureRunLength passes the difference on as -1 against 0.
    if (m_Points.size() < 2) return -1.0;
    const CGDPPoint* head = m_Points.front();
    const CGDPPoint* tail = m_Points.back();
    // Lines listed directly come first; the lines inside assistant curves are looked up just when
    // that list is empty.
    std::vector<CGDPLine*> lines = m_Lines;
    if (lines.empty())
        for (CGPPrimitive* e : m_Elements)
            if (CGDPLine* line = AssistLine(e)) lines.push_back(line);
    if (lines.empty() && m_Elements.empty()) {
        // A closed drafting line chosen whole: the points are its own nodes.
        CGStyle* style = GetStyle();
        if (!style) return 0.0;
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
            if (auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos)); line && line->IsClosed() &&
                line->HasPoint(head) && line->HasPoint(tail))
                return LengthBetween(line, size, head, tail);
        return 0.0;
    }
    if (lines.size() == 1) return LengthBetween(lines.front(), size, head, tail);
    // With two lines no stretch between head and tail is looked for: both count from first node to
    // last. A closed line has no such ends, so it gives 0.0.
    if (lines.size() == 2) {
        if (lines[0]->IsClosed() || lines[1]->IsClosed()) return 0.0;
        return WholeLength(lines[0], size) + WholeLength(lines[1], size);
    }
    if (m_Elements.size() == 1) {
        auto* curve = dynamic_cast<CGPCurve*>(m_Elements.front());
        if (!curve) return 0.0;
        return CBorderRunLength(*curve, size).Shorter(tail, head);
    }
    return 0.0;
}

int CTCurveAdjust::MeasureRunLength(int size) {
    const double length = RunLength(size);
    return length < 0.0 ? -1 : RoundClamp(length);
}

double CTCurveAdjust::MeasureAdjustedLength(int size, const CPointList& candidate) {
    // The candidate is paired by order with the list chosen here. The trial is written into the
    // model's own points, so a fit that fails leaves its last trial behind, and AdjustLength has
    // to put the old positions back.
    const bool whole = m_nDirection == 3 || m_Elements.empty();
    // In the drafting area trials touch the base size alone; the other sizes get the result when
    // the fit has succeeded.
    const int writeSize = m_bPerSize ? size : BaseSize();
    WritePositions(whole ? m_Points : m_LeadPoints, candidate, writeSize);
    if (m_pTrialLength) {
        // A border: only the segments the run's points move are built again.
        m_pTrialLength->Refresh();
        return m_pTrialLength->Shorter(m_Points.back(), m_Points.front());
    }
    // Only the run's own lines are rebuilt for the trial.
    for (CGDPLine* line : m_Lines) line->MarkChanged(writeSize);
    for (CGPPrimitive* e : m_Elements)
        if (CGDPLine* line = AssistLine(e)) line->MarkChanged(writeSize);
    if (m_Lines.empty() && m_Elements.empty())
        if (CGStyle* style = GetStyle())
            for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
                if (auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos)); line && line->HasPoint(m_Points.front()))
                    line->MarkChanged(writeSize);
    return RunLength(writeSize);
}

// ---- the dispatch.

void CTCurveAdjust::ApplyAdjust(const std::vector<int>& current, const std::vector<int>& target,
                                const std::vector<int>& third) {
    // The undo state is saved before anything moves, and before it is known whether the fit will
    // succeed.
    SaveUndo();
    m_bPerSize = m_pPiece ? 1 : 0;
    m_bFitFailed = 0;
    const std::size_t n = static_cast<std::size_t>(SizeCount());
    // An empty list means the values already held stay in use. Resizing to the size count then
    // makes every size a valid index; sizes added this way get 0 for each value, which a length
    // fit sees as no change and skips.
    if (!current.empty()) m_CurValues = current;
    if (!target.empty()) m_NewValues = target;
    if (!third.empty()) m_DeltaValues = third;
    for (auto* values : {&m_CurValues, &m_NewValues, &m_DeltaValues}) values->resize(n, 0);
    // The run's own handles stay where they are: every listed node is one of
    // the run's, so the lists are emptied before reshaping.
    std::erase_if(m_PieceTangentNodes, [&](CGPCtrlPoint* cp) {
        return std::find(m_Points.begin(), m_Points.end(), cp->m_pPoint) != m_Points.end();
    });
    std::erase_if(m_DesignTangentNodes, [&](CGDCtrlPoint* node) {
        return std::find(m_Points.begin(), m_Points.end(), node->m_pPoint) != m_Points.end();
    });
    if (m_Points.size() < 2) {
        if (m_nAdjustKind == 0) {
            m_bFitFailed = 1;
        }
        return;
    }
    // Kind 0 fits the length, 1 sets the distance between the ends, 2 offsets the head. The
    // updates come after the reshaping, so the derived outlines are built from the final points,
    // or from the restored ones if a length fit failed.
    if (m_nAdjustKind == 0) AdjustLength();
    else if (m_nAdjustKind == 1) AdjustStraightness();
    else if (m_nAdjustKind == 2) OffsetEnd();
    UpdateRun();
    UpdateRunTangents();
}

void CTCurveAdjust::UpdateRun() {
    if (m_Points.size() < 2) return;
    CGDPPrimitiveList list;
    for (CGDPPoint* p : m_Points) list.AddTail(p);
    // On a piece the points are updated first, then the elements built on them, and the piece is
    // marked last. In the drafting area the style's update of the points is enough.
    if (m_pPiece) {
        m_pPiece->UpdateCtrlPoints(-1, list);
        for (CGPPrimitive* e : m_Elements) {
            CSelItemList items;
            if (auto* curve = dynamic_cast<CGPCurve*>(e)) {
                curve->SetModified(-1);
            } else if (CGDPLine* line = AssistLine(e)) {
                line->MarkChanged(-1);
                UpdateLineInSize(-1, line, items);
            }
        }
        m_pPiece->MarkChanged(-1);
    } else if (CGStyle* style = GetStyle()) {
        style->UpdateCtrlPoints(list);
    }
}

// ---- length.

void CTCurveAdjust::AdjustLength() {
    const int n = SizeCount();
    // Directions 0 and 1 move the head along the shown x or y axis, 2 moves it along the line from
    // tail to head, and 3 scales the bulge between fixed ends.
    if (m_nDirection >= 0 && m_nDirection <= 3) {
        // All or nothing: every size's positions are kept to go back to.
        std::vector<CPointList> backup;
        // One list per point, with its positions in size order, so that the restoring loop can
        // count the sizes up again from 0. The copy has to be made before the fit, since even the
        // first trial overwrites points.
        for (CGDPPoint* p : m_Points) {
            CPointList all;
            for (int s = 0; s < p->GetPosCount(); ++s) all.AddTail(p->GetPos(s));
            backup.push_back(all);
        }
        if (!AdjustLengthAllSizes()) {
            m_bFitFailed = 1;
            for (std::size_t i = 0; i < m_Points.size(); ++i) {
                int s = 0;
                for (const CPoint& at : backup[i]) m_Points[i]->SetPos(s++, at.x, at.y);
            }
            // The lines were last built through trial points, so after the positions are put back
            // their polylines have to be built again.
            for (CGDPLine* line : m_Lines) line->MarkChanged(-1);
        }
    }
    if (!m_bPerSize || n < 2) return;
    // The moved end becomes a grading point, also when the fit failed.
    std::vector<CGDPPoint*> moved;
    // Scaling the bulge can move the whole run, so all its points are marked; the other directions
    // move the head, which is the one point marked then.
    if (m_nDirection == 3) moved = m_Points;
    else moved.push_back(m_Points.front());
    for (CGDPPoint* point : moved) {
        for (CGPPrimitive* e : m_Elements) {
            if (auto* curve = dynamic_cast<CGPCurve*>(e)) {
                if (CGPCtrlPoint* cp = curve->FindCtrlPointByPoint(point)) {
                    cp->m_bGrading = 1;
                    break;
                }
            } else if (CGDPLine* line = AssistLine(e)) {
                if (CGDCtrlPoint* node = line->FindNodeOfPoint(point)) {
                    node->m_nGrading = 1;
                    break;
                }
            }
        }
    }
}

bool CTCurveAdjust::AdjustLengthAllSizes() {
    CGStyle* style = GetStyle();
    if (!style) return false;
    // The product is cut to a whole number of units. With 40 units per mm, 0.4 becomes 0, and then
    // only equal values count as unchanged.
    const int tolerance = static_cast<int>(style->GetUnitsPerMM() * kUnchangedMM);
    auto fitSize = [&](int s, bool whole) {
        const std::size_t k = static_cast<std::size_t>(s);
        const int d = m_NewValues[k] - m_CurValues[k];
        if (std::abs(d) <= tolerance) return true;
        // On a border the trials keep the polylines of the segments they leave alone.
        std::optional<CBorderRunLength> trialLength;
        if (auto* curve = m_Elements.size() == 1 ? dynamic_cast<CGPCurve*>(m_Elements.front()) : nullptr)
            trialLength.emplace(*curve, m_bPerSize ? s : BaseSize(),
                                m_nDirection == 3 || whole ? m_Points : m_LeadPoints);
        m_pTrialLength = trialLength ? &*trialLength : nullptr;
        // m_pTrialLength points at a local object, and the lambda has several ways out. This guard
        // is declared after that object, so it is destroyed first and clears the pointer while the
        // object still exists.
        struct CClear {
            CBorderRunLength*& pointer;
            ~CClear() { pointer = nullptr; }
        } clear{m_pTrialLength};
        CPointList out;
        if (m_nDirection == 3) {
            if (!FitLengthByBulge(s, PositionsOf(m_Points, s), m_NewValues[k], d, &out)) return false;
        } else if (!FitLengthByEndMove(s, PositionsOf(whole ? m_Points : m_LeadPoints, s), m_NewValues[k], d, &out)) {
            return false;
        }
        // The fitted positions are written once more because the trials in the drafting area
        // reached the base size only; -1 now gives every size the same geometry.
        WritePositions(m_nDirection == 3 || whole ? m_Points : m_LeadPoints, out, m_bPerSize ? s : -1);
        return true;
    };
    // The first size that fails ends the loop, though earlier sizes may already be changed;
    // AdjustLength then restores them all.
    if (m_bPerSize) {
        for (int s = 0; s < SizeCount(); ++s)
            if (!fitSize(s, false)) return false;
        return true;
    }
    return fitSize(BaseSize(), true);
}

bool CTCurveAdjust::FitLengthByBulge(int size, const CPointList& run, int wanted, int change, CPointList* out) {
    CGStyle* style = GetStyle();
    if (!style || run.GetCount() < 2) return false;
    const CPoint first = run.GetHead(), last = run.GetTail();
    // The ends stay fixed, so the run cannot become shorter than the straight distance between
    // them.
    if (Exact(first, last) > wanted) return false;
    std::vector<CPoint> points;
    for (const CPoint& p : run) points.push_back(p);
    // Each point is moved along the line through itself and its foot on the chord. When the ends
    // coincide there is no chord direction, and the shared end point serves as the foot.
    std::vector<CPoint> feet(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (first == last) feet[k] = first;
        else FootOnLinePts(first, last, points[k], feet[k]);
    }
    const double tolerance = style->GetUnitsPerMM() * kFitMM;
    // The sign is turned round so that g is positive for shortening. Positive t moves points
    // towards the chord, negative t away from it: a point 10 above the chord lands on it at t = 1
    // and stands 20 above it at t = -1.
    const double g = -static_cast<double>(change);
    auto trial = [&](double t) {
        CPointList candidate;
        for (std::size_t k = 0; k < points.size(); ++k) {
            // The two ends and points already on the chord keep their place for every t. If that
            // is true of the whole run, every trial is the same candidate and t has no effect on
            // it.
            const bool end = k == 0 || k + 1 == points.size();
            candidate.AddTail(end || points[k] == feet[k]
                                  ? points[k]
                                  : PointAtFraction(points[k].x, points[k].y, feet[k].x, feet[k].y, t));
        }
        *out = candidate;
        return MeasureAdjustedLength(size, candidate);
    };
    double t = g >= 0 ? 1.0 : -1.0;
    bool bracketed = false;
    for (int i = 0; i < kBracketTrials && !bracketed; ++i) {
        const double length = trial(t);
        if (std::abs(wanted - length) < tolerance) return true;
        // The product is not negative while the length has yet to pass the wanted one. Shortening
        // from 100 to 90 gives g = 10: a trial of 95 yields 50 and t doubles, a trial of 88 yields
        // -20 and the wanted length is bracketed.
        if (g * (length - wanted) >= 0) t *= 2.0;
        else bracketed = true;
    }
    if (!bracketed) return false;
    // The bracket starts at 0, the unchanged run, and the same sign test decides which half is
    // kept. On success out holds the trial that met the tolerance; on failure it holds the last
    // one tried and must not be used.
    double low = 0.0, high = t;
    for (int i = 0; i < kBisectTrials; ++i) {
        const double mid = (low + high) / 2.0;
        const double length = trial(mid);
        if (std::abs(wanted - length) < tolerance) return true;
        if (g * (length - wanted) >= 0) low = mid;
        else high = mid;
    }
    return false;
}

CPoint CTCurveAdjust::MovedEndForStep(CPoint tail, CPoint head, double step) const {
    // Direction 2 changes the distance from the tail by the step. The other two step in shown
    // coordinates and round to whole units, so a step below half a unit leaves the head where it
    // was.
    if (m_nDirection == 2) return PointTowards(tail, head, Exact(tail, head) + step);
    const CPoint shown = ToShown(head);
    const int d = RoundClamp(step);
    return FromShown(m_nDirection == 0 ? CPoint(shown.x + d, shown.y) : CPoint(shown.x, shown.y + d));
}

bool CTCurveAdjust::FitLengthByEndMove(int size, const CPointList& run, int wanted, int firstStep, CPointList* out) {
    CGStyle* style = GetStyle();
    if (!style || run.GetCount() < 2) return false;
    const CPoint head = run.GetHead(), tail = run.GetTail();
    const CPoint shownHead = ToShown(head), shownTail = ToShown(tail);
    // A horizontal move cannot change the vertical gap between the ends, so a wanted length below
    // that gap is out of reach: with a gap of 50, a length of 40 is refused at once. The next test
    // does the same for vertical moves.
    if (m_nDirection == 0 && std::abs(static_cast<double>(shownTail.y) - shownHead.y) > wanted) return false;
    if (m_nDirection == 1 && std::abs(static_cast<double>(shownTail.x) - shownHead.x) > wanted) return false;
    const double tolerance = style->GetUnitsPerMM() * kFitMM;
    const double current = m_CurValues[static_cast<std::size_t>(m_bPerSize ? size : BaseSize())];
    // The first step is the whole change in length, sign included, and inc keeps that sign, so
    // adding it goes on in the same direction.
    double h = firstStep, inc = firstStep;
    bool reversible = true;
    for (int i = 0; i < kEndMoveTrials; ++i) {
        const CPoint moved = MovedEndForStep(tail, head, h);
        CPointList candidate;
        // Every candidate is mapped from the original run, not from the previous trial, so
        // rounding does not build up. The ends are then set outright to keep them exact.
        MapPolylineSimilar(tail, head, moved, run, candidate);
        candidate.GetHead() = moved;
        candidate.GetTail() = tail;
        *out = candidate;
        const double length = MeasureAdjustedLength(size, candidate);
        if (std::abs(wanted - length) <= tolerance) return true;
        // A horizontal or vertical step can bring the head nearer when the run should grow. Going
        // from 100 to 120 with the head left of the tail, a step of 20 may give 80; the step then
        // becomes -20. This turn is made once at most.
        if (reversible && ((length > current && wanted < current) || (length < current && wanted > current))) {
            h = -h;
            inc = -inc;
            reversible = false;
        } else if (wanted > current) {
            // Passing the wanted length halves the step and goes back by it; falling short goes on
            // by the present step. If 20 is too far, inc becomes 10 and h 10; if that is too
            // short, h returns to 20, and then inc becomes 5 and h 15.
            if (wanted < length) {
                inc /= 2.0;
                h -= inc;
            } else {
                h += inc;
            }
        } else if (wanted < length) {
            h += inc;
        } else {
            inc /= 2.0;
            h -= inc;
        }
    }
    return false;
}

// ---- straightness.

CPoint CTCurveAdjust::StraightEndPoint(CPoint tail, CPoint head, double length) const {
    if (m_nDirection != 0 && m_nDirection != 1) return PointTowards(tail, head, length);
    const CPoint e = ToShown(tail), h = ToShown(head);
    const double a = e.x, b = e.y, c = h.x, d = h.y;
    CPoint out;
    if (m_nDirection == 0) {
        // The head keeps its shown y, so the horizontal part follows from Pythagoras: tail (0, 0),
        // head (30, 40) and length 85 give the root of 7225 - 1600, which is 75. If the length is
        // no more than the vertical gap, r is 0 and the head lands at the tail's x. The sign of r
        // keeps the head on its side.
        const double m = length * length - (b - d) * (b - d);
        int r = m > 0 ? RoundClamp(std::sqrt(m)) : 0;
        if (c < a) r = -r;
        out = CPoint(RoundClamp(a + r), h.y);
    } else {
        const double m = length * length - (a - c) * (a - c);
        int r = m > 0 ? RoundClamp(std::sqrt(m)) : 0;
        if (d < b) r = -r;
        out = CPoint(h.x, RoundClamp(b + r));
    }
    return FromShown(out);
}

void CTCurveAdjust::AdjustStraightness() {
    if (m_nDirection == 3) {
        StretchBothEnds();
        return;
    }
    auto straighten = [&](int s, int writeSize) {
        const std::size_t k = static_cast<std::size_t>(s);
        // A wanted distance of 0 would put the head on the tail: that size stays.
        if (m_NewValues[k] <= 0) return;
        const CPoint head = PosOf(m_Points.front(), s), tail = PosOf(m_Points.back(), s);
        const CPoint moved = StraightEndPoint(tail, head, m_NewValues[k]);
        // The distance is set between the ends of the whole run, but on a piece just the lead
        // points are reshaped when there are any, about their own last point.
        const std::vector<CGDPPoint*>& run = m_bPerSize && !m_LeadPoints.empty() ? m_LeadPoints : m_Points;
        const CPoint origin = PosOf(run.back(), s);
        MapRun(run, s, origin, head, moved, 0, writeSize);
        run.front()->SetPos(writeSize, moved.x, moved.y);
        // Writing with -1 gives the tail its base size position in every size, matching the rest
        // of the run.
        if (!m_bPerSize) m_Points.back()->SetPos(writeSize, tail.x, tail.y);
    };
    if (m_bPerSize) {
        for (int s = 0; s < SizeCount(); ++s) straighten(s, s);
    } else {
        straighten(BaseSize(), -1);
    }
}

void CTCurveAdjust::StretchBothEnds() {
    auto pass = [&](int s, int writeSize, bool first) {
        const std::size_t k = static_cast<std::size_t>(s);
        const double wanted = static_cast<double>(m_CurValues[k]) + m_DeltaValues[k];
        if (wanted <= 0) return;
        CGDPPoint* fixedPoint = first ? m_Points.back() : m_Points.front();
        CGDPPoint* movingPoint = first ? m_Points.front() : m_Points.back();
        const CPoint fixed = PosOf(fixedPoint, s), moving = PosOf(movingPoint, s);
        // The first pass moves the head by half the change, the second moves the tail until the
        // full distance is reached. With a current distance of 100 and a change of 20, the head
        // goes out to 110 and then the tail to 120, so both ends move by 10.
        const double distance = first ? m_CurValues[k] + m_DeltaValues[k] / 2.0 : wanted;
        const CPoint moved = PointTowards(fixed, moving, distance);
        MapRun(m_Points, s, fixed, moving, moved, 1, writeSize);
        movingPoint->SetPos(writeSize, moved.x, moved.y);
        fixedPoint->SetPos(writeSize, fixed.x, fixed.y);
    };
    // The second pass reads the positions the first one wrote, so the two cannot be swapped or
    // merged.
    for (bool first : {true, false}) {
        if (m_bPerSize) {
            for (int s = 0; s < SizeCount(); ++s) pass(s, s, first);
        } else {
            pass(BaseSize(), -1, first);
        }
    }
}

// ---- end offset.

void CTCurveAdjust::OffsetEnd() {
    auto offset = [&](int s, int writeSize) {
        const std::size_t k = static_cast<std::size_t>(s);
        const CPoint head = PosOf(m_Points.front(), s), tail = PosOf(m_Points.back(), s);
        // The new values hold the x offset and the delta values the y offset, whose sign is turned
        // round. On a piece the offset is then turned back into the piece's own coordinates, in
        // which the points are stored.
        CPoint by(m_NewValues[k], -m_DeltaValues[k]);
        if (m_pPiece) by = m_pPiece->UnrotatePoint(by.x, by.y);
        // The sum is formed in double and clamped afterwards, so a large offset cannot overflow
        // the integer addition.
        const CPoint moved(RoundClamp(static_cast<double>(head.x) + by.x), RoundClamp(static_cast<double>(head.y) + by.y));
        MapRun(m_Points, s, tail, head, moved, 0, writeSize);
        // Both ends are written again after the mapping, so that rounding in it cannot shift the
        // tail or miss the offset.
        m_Points.front()->SetPos(writeSize, moved.x, moved.y);
        m_Points.back()->SetPos(writeSize, tail.x, tail.y);
    };
    if (m_bPerSize) {
        for (int s = 0; s < SizeCount(); ++s) offset(s, s);
    } else {
        offset(BaseSize(), -1);
    }
}
