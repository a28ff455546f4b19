// The notch position dialog's conversions between placements: a distance
// along the curve to a ratio between two control points and back, and a new
// reference point picked on the piece. Each keeps the notch where it is in
// every size.
#include "tooldialogs/details/NotchPositionDlg.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "sizes/GradeSteps.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Falls back to 100 when the curve, its piece or its style is missing, or when the style's units
// are not positive, so the polyline helpers below are handed a positive scale in each case.
int CurveScale(const CGPCurve* curve) {
    const CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    return style && style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : 100;
}

// Keeps the index order, which the two measuring functions below take as the order along the
// outline when they walk from one reference point towards the other.
std::vector<CGPCtrlPoint*> CurveCtrlPoints(const CGPCurve* curve) {
    std::vector<CGPCtrlPoint*> out;
    for (int i = 0; i < curve->GetCtrlPointCount(); ++i) out.push_back(curve->GetCtrlPointByIndex(i));
    return out;
}

// Returns false without touching the output when the control point is null, has no point, or has
// no position for this size. Callers must test the result before they use the position.
bool CtrlPointPos(const CGPCtrlPoint* c, int size, CPoint* out) {
    if (!c || !c->m_pPoint || size < 0 || size >= c->m_pPoint->GetPosCount()) return false;
    *out = c->m_pPoint->GetPos(size);
    return true;
}

// A type-32 point splits the last piece at itself; a type-64 point keeps the
// last piece from itself on. False when the point is not on the last piece.
bool CutAt(int scale, std::vector<CPointList>* pieces, const CGPCtrlPoint* c, CPoint at) {
    // Both halves are cut before anything is stored, so a point that is off the last piece leaves
    // the list unchanged. A control point with neither opening flag also changes nothing but still
    // returns true, which tells the caller that the point does lie on the measured part.
    CPointList before, after;
    if (!PolylineStartToPoint(scale, pieces->back(), at.x, at.y, before) ||
        !PolylinePointToEnd(scale, pieces->back(), at.x, at.y, after))
        return false;
    if (c->m_nType & CPT_OPENING_FIRST) {
        pieces->back() = before;
        pieces->push_back(after);
    } else if (c->m_nType & CPT_OPENING_SECOND) {
        pieces->back() = after;
    }
    return true;
}

constexpr int kNposSignPositive = 2;
constexpr int kNposSignNegative = 1;

int DistanceSignCode(int distance) {
    return distance > 0 ? kNposSignPositive : distance < 0 ? kNposSignNegative : 0;
}

}  // namespace

// Cuts the stretch between the two places out of the closed outline, trims it at the openings and
// adds up what is left. The result is 0 when the places coincide, when the control point has no
// position in this size, or when no stretch can be cut, so 0 does not prove that P lies on C.
int AlongCurveDistance(int size, CGPCurve* curve, CPoint p, const CGPCtrlPoint* c, bool forward) {
    CPoint from;
    if (!curve || !CtrlPointPos(c, size, &from)) return 0;
    if (from == p) return 0;
    const int scale = CurveScale(curve);
    CPointList outline, part;
    curve->GetPolyline(size, &outline);
    // The extraction only runs counter-clockwise, so a backward measurement swaps the ends and
    // walks from P to the control point. The sign is put on at the end.
    const bool cut = forward ? ExtractClosedPartCCW(scale, outline, from.x, from.y, p.x, p.y, part)
                             : ExtractClosedPartCCW(scale, outline, p.x, p.y, from.x, from.y, part);
    if (!cut) return 0;
    std::vector<CPointList> pieces{part};
    const std::vector<CGPCtrlPoint*> points = CurveCtrlPoints(curve);
    const auto at = std::find(points.begin(), points.end(), c);
    if (at != points.end()) {
        // Stops the walk at the first control point that has no position or is not on the last
        // piece. Without that stop, points beyond P would be tried as well.
        auto step = [&](const CGPCtrlPoint* cp) {
            CPoint q;
            return CtrlPointPos(cp, size, &q) && CutAt(scale, &pieces, cp, q);
        };
        if (forward) {
            for (auto it = at + 1; it != points.end() && step(*it);) ++it;
        } else {
            for (auto it = at; it != points.begin() && step(*(it - 1));) --it;
        }
    }
    // Summed in 64 bits and clamped to INT_MAX before the cast, so a very long outline cannot
    // overflow, and the negated value still fits in an int.
    long long length = 0;
    for (const CPointList& piece : pieces) length += PolylineLength(piece);
    length = std::min<long long>(length, INT_MAX);
    return static_cast<int>(forward ? length : -length);
}

// Cuts the stretch from front to back into pieces at the openings, finds the piece that holds P
// and divides the length on the reference's side by the total. With pieces of 300 and 100 and P 60
// into the second, the front reference gives (300 + 60) / 400 = 0.9 and the back reference gives
// -40 / 400 = -0.1.
double NotchRatio(int size, CGPCurve* curve, CPoint p, const CGPCtrlPoint* front, const CGPCtrlPoint* back,
                  const CGPCtrlPoint* reference) {
    const double fallback = reference == front ? 0.0 : 1.0;
    CPoint f, b;
    if (!curve || !CtrlPointPos(front, size, &f) || !CtrlPointPos(back, size, &b)) return fallback;
    const int scale = CurveScale(curve);
    CPointList outline, part;
    curve->GetPolyline(size, &outline);
    if (!ExtractClosedPartCCW(scale, outline, f.x, f.y, b.x, b.y, part)) return fallback;
    std::vector<CPointList> pieces{part};
    const std::vector<CGPCtrlPoint*> points = CurveCtrlPoints(curve);
    const auto start = std::find(points.begin(), points.end(), front);
    if (start != points.end() && !points.empty()) {
        const std::size_t n = points.size();
        std::size_t i = static_cast<std::size_t>(start - points.begin());
        // Wraps past the end of the control point list, because the stretch may run over the
        // outline's start. With five points, front at index 3 and back at index 1, it visits 4 and
        // 0 and stops at 1. A point that is not on the last piece is passed over and the walk goes
        // on.
        for (std::size_t k = 1; k < n; ++k) {
            const CGPCtrlPoint* cp = points[(i + k) % n];
            if (cp == back) break;
            CPoint q;
            if (CtrlPointPos(cp, size, &q)) CutAt(scale, &pieces, cp, q);
        }
    }
    double total = 0.0;
    std::vector<double> lengths;
    for (const CPointList& piece : pieces) {
        lengths.push_back(ExactPolylineLength(piece));
        total += lengths.back();
    }
    // A front and back at one place leave nothing to divide.
    if (!(total > 0.0)) return 0.0;
    // The first piece that contains P decides. A P on none of them, for example inside a dropped
    // opening, ends at the fallback.
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        CPointList head, tail;
        if (!PolylineStartToPoint(scale, pieces[k], p.x, p.y, head) ||
            !PolylinePointToEnd(scale, pieces[k], p.x, p.y, tail))
            continue;
        if (reference == front) {
            double before = ExactPolylineLength(head);
            for (std::size_t j = 0; j < k; ++j) before += lengths[j];
            return before / total;
        }
        // Mirror of the front case: the rest of this piece plus all later pieces. A plain zero
        // would lose the side, since -0.0 >= 0 is true and ToRatioPlacement would take the notch
        // as measured from the front; the tiny negative value keeps it on the back.
        double w = ExactPolylineLength(tail);
        for (std::size_t j = k + 1; j < pieces.size(); ++j) w += lengths[j];
        return w < DBL_MIN ? -DBL_MIN : -w / total;
    }
    return fallback;
}

// Collects the control points of the wanted grading kind, then adds the ends of the notch's own
// segment whatever their kind. An end that already matched is therefore listed twice, so callers
// must not take the size of the list as a number of different points.
std::vector<CGPCtrlPoint*> CNotchPositionDlg::Candidates(CGNotchBase* notch, bool gradePoints) const {
    std::vector<CGPCtrlPoint*> out;
    CGPCurve* curve = notch ? notch->GetCurve() : nullptr;
    if (!curve) return out;
    for (CGPCtrlPoint* cp : CurveCtrlPoints(curve))
        if ((cp->m_bGrading != 0) == gradePoints && cp->m_pPoint) out.push_back(cp);
    int type = 0;
    // A curve of one single segment has no corners to search between, so its first control point
    // stands in for the segment ends.
    if (curve->GetSingleSegmentType(&type)) {
        if (curve->GetCtrlPointCount() > 0) out.push_back(curve->GetCtrlPointByIndex(0));
        return out;
    }
    // The ends of the segment the notch lies on in the base size.
    const int b = BaseSize();
    const CPoint at = notch->LocateOnCurve(b);
    const int scale = CurveScale(curve);
    POSITION stop = nullptr;
    POSITION pos = curve->FindFirstCorner(&stop);
    CCtrlPointList segment;
    // Walks the segments from corner to corner and stops at the first whose base-size polyline
    // contains the notch. A notch exactly on a corner thus gets the ends of the earlier segment.
    for (int t; (t = curve->GetNextSegment(stop, &pos, &segment)) != 0;) {
        if (segment.IsEmpty()) continue;
        CPointList polyline, head;
        curve->BuildSegmentPolyline(t, b, segment, &polyline);
        if (!PolylineStartToPoint(scale, polyline, at.x, at.y, head)) continue;
        out.push_back(segment.GetHead());
        out.push_back(segment.GetTail());
        break;
    }
    return out;
}

// Takes the curve, count, spacing and one-way flag from the present placement and replaces only
// the references and ratios. It takes no undo entry itself, so callers must run TakeUndo first.
void CNotchPositionDlg::PlaceByRatio(CGNotchBase* notch, CGDPPoint* front, CGDPPoint* back,
                                     const std::vector<double>& ratios) {
    CNotchPlacement p;
    notch->GetPlacement(&p);
    notch->SetByPosition(p.curve, front, back, ratios, p.count, p.spacing, p.oneWay);
    notch->SetModified(-1);
}

// The signs in the distances carry the side: positive is forward from the reference, negative
// backward. As with PlaceByRatio, the undo entry is the caller's business.
void CNotchPositionDlg::PlaceByDistance(CGNotchBase* notch, CGDPPoint* reference, const std::vector<int>& distances) {
    CNotchPlacement p;
    notch->GetPlacement(&p);
    notch->SetByDistance(p.curve, reference, distances, p.count, p.spacing, p.oneWay);
    notch->SetModified(-1);
}

// Points into m_Signs, so the result is valid only until that vector changes. Null when the notch
// has no entry, which callers have to check.
CNotchSizeSigns* CNotchPositionDlg::SignsOf(CGNotchBase* notch) {
    for (CNotchSizeSigns& s : m_Signs)
        if (s.notch == notch) return &s;
    return nullptr;
}

void CNotchPositionDlg::ToRatioPlacement(CGNotchBase* notch, bool gradePoints) {
    const std::vector<CGPCtrlPoint*> candidates = Candidates(notch, gradePoints);
    if (candidates.size() < 2) return;
    CNotchPlacement p;
    notch->GetPlacement(&p);
    const int b = BaseSize();
    // The sign of the base size's value tells which side the notch was measured from, and that
    // side is kept through the conversion. Zero or a missing value counts as the front.
    const bool fromFront = p.mode == NOTCH_BY_DISTANCE
                               ? (b < static_cast<int>(p.distances.size()) ? p.distances[static_cast<std::size_t>(b)] >= 0 : true)
                               : (b < static_cast<int>(p.ratios.size()) ? p.ratios[static_cast<std::size_t>(b)] >= 0 : true);
    // The nearest candidate forward of the notch is the front; the nearest
    // backward among the others the back; the earlier one wins a tie.
    const CPoint at = notch->LocateOnCurve(b);
    // Lengths are taken from the candidate to the notch. On an outline of 1000 without openings, A
    // lying 120 before the notch and B 300 after it give forward lengths 120 and 700, so A is the
    // front; backward B gives 300 and becomes the back.
    CGPCtrlPoint *front = nullptr, *back = nullptr;
    long long best = LLONG_MAX;
    for (CGPCtrlPoint* c : candidates) {
        const long long d = std::llabs(AlongCurveDistance(b, p.curve, at, c, true));
        if (d < best) best = d, front = c;
    }
    best = LLONG_MAX;
    for (CGPCtrlPoint* c : candidates) {
        if (c == front) continue;
        const long long d = std::llabs(AlongCurveDistance(b, p.curve, at, c, false));
        if (d < best) best = d, back = c;
    }
    // Still needed after the size test above: one control point listed twice passes that test, but
    // the second loop skips both entries and finds no back.
    if (!front || !back) return;
    CGPCtrlPoint* current = fromFront ? front : back;
    // All ratios are worked out while the notch still has its old placement, because LocateOnCurve
    // has to give the old place in every size.
    std::vector<double> ratios(static_cast<std::size_t>(SizeCount()), 0.0);
    for (int s = 0; s < SizeCount(); ++s)
        ratios[static_cast<std::size_t>(s)] = NotchRatio(s, p.curve, notch->LocateOnCurve(s), front, back, current);
    // Comes after every early return and before the first write, so a notch that stays as it is
    // does not ask for an undo entry.
    TakeUndo();
    PlaceByRatio(notch, front->m_pPoint, back->m_pPoint, ratios);
    if (notch == m_Notches.front()) {
        m_pFront = front;
        m_pBack = back;
        m_pCurrent = current;
    }
}

// For a notch already placed by ratio. Its references stay when both have the wanted grading kind;
// a reference no longer found on the curve counts as not fitting and leads to a new choice.
void CNotchPositionDlg::ReselectRatioReferences(CGNotchBase* notch, bool gradePoints) {
    CNotchPlacement p;
    notch->GetPlacement(&p);
    const CGPCtrlPoint* a = p.curve ? p.curve->FindCtrlPointByPoint(p.pointA) : nullptr;
    const CGPCtrlPoint* b = p.curve ? p.curve->FindCtrlPointByPoint(p.pointB) : nullptr;
    auto fits = [gradePoints](const CGPCtrlPoint* c) { return c && (c->m_bGrading != 0) == gradePoints; };
    if (fits(a) && fits(b)) return;
    ToRatioPlacement(notch, gradePoints);
}

// Serves distance and ratio placements alike, and leaves a notch set on a control point alone.
// Nothing is rewritten when the references already have the wanted grading kind and the base
// size's value lies on the wanted side.
void CNotchPositionDlg::ToDistancePlacement(CGNotchBase* notch, bool gradePoints, int side) {
    CNotchPlacement p;
    notch->GetPlacement(&p);
    if (p.mode == NOTCH_AT_CTRL_POINT || !p.curve) return;
    const int b = BaseSize();
    auto grading = [&](CGDPPoint* point) {
        const CGPCtrlPoint* c = p.curve->FindCtrlPointByPoint(point);
        return c && c->m_bGrading != 0;
    };
    bool needed = false;
    if (p.mode == NOTCH_BY_DISTANCE) {
        // A distance of 0 fits both sides, while -40 needs converting for the front and +40 for
        // the back. Ratios are tested by sign bit instead, so the tiny negative value from
        // NotchRatio counts as the back.
        const int d = b < static_cast<int>(p.distances.size()) ? p.distances[static_cast<std::size_t>(b)] : 0;
        needed = grading(p.pointA) != gradePoints || (side == NPOS_FROM_FRONT ? d < 0 : d > 0);
    } else {
        const double r = b < static_cast<int>(p.ratios.size()) ? p.ratios[static_cast<std::size_t>(b)] : 0.0;
        needed = grading(p.pointA) != gradePoints || grading(p.pointB) != gradePoints ||
                 (side == NPOS_FROM_FRONT ? std::signbit(r) : !std::signbit(r));
    }
    if (!needed) return;
    const std::vector<CGPCtrlPoint*> candidates = Candidates(notch, gradePoints);
    if (candidates.empty()) return;
    const bool forward = side == NPOS_FROM_FRONT;
    // Where the notch is measured: a one-way group from its last notch.
    auto measured = [&](int s) {
        if (p.oneWay && p.count > 1) {
            CGNotchGeometryList drawn;
            notch->GetGeometry(s, &drawn);
            if (!drawn.IsEmpty()) return drawn.GetTail().m_Base;
        }
        return notch->LocateOnCurve(s);
    };
    // The reference is chosen in the base size alone and then used for every size, since the
    // placement holds one reference point for all of them.
    CGPCtrlPoint* reference = nullptr;
    long long best = LLONG_MAX;
    const CPoint at = measured(b);
    for (CGPCtrlPoint* c : candidates) {
        const long long d = std::llabs(AlongCurveDistance(b, p.curve, at, c, forward));
        if (d < best) best = d, reference = c;
    }
    std::vector<int> distances(static_cast<std::size_t>(SizeCount()), 0);
    for (int s = 0; s < SizeCount(); ++s) {
        // The chosen side fixes the sign for all sizes: a length of 250 is stored as 250 from the
        // front and as -250 from the back.
        const int d = std::abs(AlongCurveDistance(s, p.curve, measured(s), reference, forward));
        distances[static_cast<std::size_t>(s)] = forward ? d : -d;
    }
    TakeUndo();
    PlaceByDistance(notch, reference->m_pPoint, distances);
    // The sign codes must follow the new distances, as a common absolute value is later written
    // back with them. Distances of -300, 0 and 120 give the codes 1, 0 and 2.
    CNotchSizeSigns* signs = SignsOf(notch);
    if (signs) {
        signs->codes.clear();
        for (int d : distances) signs->codes.push_back(DistanceSignCode(d));
    }
}

// Reads the controls first, since the radio and the grade point switch steer the conversion. Each
// notch is converted according to its own present mode, so a mixed list is handled notch by notch,
// and the dialog's values are then taken again from the first one.
void CNotchPositionDlg::OnPositioning() {
    UpdateData(TRUE);
    if (m_Notches.empty()) return;
    const bool grade = m_bByGradePoints != 0;
    for (CGNotchBase* notch : m_Notches) {
        const int mode = notch->GetPlacementMode();
        if (IsRatio()) {
            if (mode == NOTCH_BY_DISTANCE) ToRatioPlacement(notch, grade);
            else if (mode == NOTCH_BY_RATIO) ReselectRatioReferences(notch, grade);
        } else if (m_nPositioning == NPOS_FROM_FRONT || m_nPositioning == NPOS_FROM_BACK) {
            ToDistancePlacement(notch, grade, m_nPositioning);
        }
    }
    EnableDlgItem(IDC_NPOS_OTHER_REFERENCE, IsRatio());
    TakeFirstNotch();
    // Grade steps exist for distances only. The switch is cleared after the first notch has been
    // read and before the grid and controls are filled, so that both show it off.
    if (IsRatio()) m_bGradeSteps = 0;
    TitleColumn();
    // The cell edit is closed before the refill, or it would stay open over a cell whose value has
    // changed underneath.
    if (m_pGrid) m_pGrid->HideInPlace();
    FillGrid();
    UpdateData(FALSE);
    Repaint();
}

// Swaps one reference for the picked point and works out the values again so that the notch keeps
// its place. With nothing to change it only sets the controls back from the members.
void CNotchPositionDlg::ChangeReference(CGNotchBase* notch, CGDPPoint* oldPoint, CGDPPoint* newPoint) {
    if (!notch || !newPoint || oldPoint == newPoint) {
        UpdateData(FALSE);
        return;
    }
    CNotchPlacement p;
    notch->GetPlacement(&p);
    CGPCtrlPoint* n = p.curve ? p.curve->FindCtrlPointByPoint(newPoint) : nullptr;
    bool changed = false;
    const int b = BaseSize();
    const std::size_t sizes = static_cast<std::size_t>(SizeCount());
    // A point that already serves as front or back is not accepted, since using it for both ends
    // would leave no stretch to divide. A point that is not a control point of this curve is
    // passed over too.
    if (n && p.mode == NOTCH_BY_RATIO && newPoint != p.pointA && newPoint != p.pointB) {
        bool replaceBack = oldPoint == p.pointB;
        // When the old point is neither reference, the nearer side gives way: with 400 forward and
        // 150 backward between the new point and the notch, the back is replaced. A tie replaces
        // the front.
        if (oldPoint != p.pointA && oldPoint != p.pointB) {
            const CPoint at = notch->LocateOnCurve(b);
            const long long d0 = std::llabs(AlongCurveDistance(b, p.curve, at, n, true));
            const long long d1 = std::llabs(AlongCurveDistance(b, p.curve, at, n, false));
            replaceBack = d1 < d0;
        }
        CGPCtrlPoint* front = p.curve->FindCtrlPointByPoint(p.pointA);
        CGPCtrlPoint* back = p.curve->FindCtrlPointByPoint(p.pointB);
        // Read from the old ratios so that the notch goes on being measured from the same side,
        // even if the point on that side is the one replaced.
        const bool currentIsFront = b < static_cast<int>(p.ratios.size()) ? !std::signbit(p.ratios[static_cast<std::size_t>(b)]) : true;
        (replaceBack ? back : front) = n;
        std::vector<double> ratios(sizes, 0.0);
        for (std::size_t s = 0; s < sizes; ++s)
            ratios[s] = NotchRatio(static_cast<int>(s), p.curve, notch->LocateOnCurve(static_cast<int>(s)), front, back,
                                   currentIsFront ? front : back);
        TakeUndo();
        PlaceByRatio(notch, front->m_pPoint, back->m_pPoint, ratios);
        if (notch == m_Notches.front()) {
            m_pFront = front;
            m_pBack = back;
            m_pCurrent = currentIsFront ? front : back;
            // The dialog holds absolute ratios and leaves the side to m_pCurrent, so a ratio of
            // -0.1 is kept here as 0.1.
            m_Ratios.assign(sizes, 0.0);
            for (std::size_t s = 0; s < sizes; ++s) m_Ratios[s] = std::fabs(ratios[s]);
        }
        m_bByGradePoints = (front && front->m_bGrading) || (back && back->m_bGrading);
        changed = true;
    } else if (n && p.mode == NOTCH_BY_DISTANCE && newPoint != p.pointA) {
        std::vector<int> distances(sizes, 0);
        CNotchSizeSigns* signs = SignsOf(notch);
        if (signs) signs->codes.assign(sizes, 0);
        // The shorter way round is chosen for each size on its own, so sizes of one notch may
        // differ in sign. With 700 forward and 300 backward the size gets -300 and code 1; a tie
        // goes forward.
        for (std::size_t s = 0; s < sizes; ++s) {
            const CPoint at = notch->LocateOnCurve(static_cast<int>(s));
            const int d0 = std::abs(AlongCurveDistance(static_cast<int>(s), p.curve, at, n, true));
            const int d1 = std::abs(AlongCurveDistance(static_cast<int>(s), p.curve, at, n, false));
            distances[s] = d1 < d0 ? -d1 : d0;
            if (signs) signs->codes[s] = d1 < d0 ? kNposSignNegative : kNposSignPositive;
        }
        TakeUndo();
        PlaceByDistance(notch, newPoint, distances);
        if (notch == m_Notches.front()) {
            m_Values.assign(sizes, 0);
            for (std::size_t s = 0; s < sizes; ++s) m_Values[s] = std::abs(distances[s]);
            // The steps are derived again from the new absolute values, and the base size's step
            // is set to zero because the other sizes are graded from it.
            GradeValuesToSteps(m_Values, &m_Steps, Style());
            if (static_cast<std::size_t>(b) < m_Steps.size()) m_Steps[static_cast<std::size_t>(b)] = 0;
            // A distance has a single reference, held as front and current even when it is
            // measured backward. The radio follows the sign in the base size, whatever side the
            // other sizes took.
            m_pFront = m_pCurrent = n;
            m_pBack = nullptr;
            m_nPositioning = static_cast<std::size_t>(b) < sizes && distances[static_cast<std::size_t>(b)] < 0
                                 ? NPOS_FROM_BACK
                                 : NPOS_FROM_FRONT;
        }
        m_bByGradePoints = n->m_bGrading != 0;
        changed = true;
    }
    // The grid and the view are refreshed only after a real change, but the controls are written
    // back in either case.
    if (changed) {
        FillGrid();
        Repaint();
    }
    UpdateData(FALSE);
}
