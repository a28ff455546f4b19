#include "tools/BorderPointRemoval.h"

#include "model/elements/GDPPoint.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "tools/SeamLineFollow.h"
#include "tools/TKSTool.h"

bool IsPinnedBorderCtrlPoint(const CGPattern* piece, const CGPCtrlPoint* cp) {
    if (cp->m_nType == CPT_OPENING_FIRST || cp->m_nType == CPT_OPENING_SECOND) return true;
    if (!piece->HasSymmetryAxis()) return false;
    CGDPPoint *a = nullptr, *b = nullptr;
    piece->GetSymmetryAxis(&a, &b);
    return cp->m_pPoint == a || cp->m_pPoint == b;
}

bool CanRemoveBorderCtrlPoint(const CGPCurve* curve, const CGPCtrlPoint* cp) {
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    if (!piece || !cp || curve->FindCtrlPoint(cp) == nullptr || IsPinnedBorderCtrlPoint(piece, cp)) return false;
    int single = 0;
    const bool oneSegment = curve->GetSingleSegmentType(&single);
    return curve->GetCtrlPointCount() > 3 && (!oneSegment || single == SEG_CLOSED_SPLINE || single == SEG_POLYGON);
}

bool RemoveBorderCtrlPoint(CGPCurve* curve, CGPCtrlPoint* cp, BorderEndRule rule) {
    if (!CanRemoveBorderCtrlPoint(curve, cp)) return false;
    CGPattern* piece = curve->GetPattern();
    CSeamLineFollower copy;
    copy.Capture(curve);
    CCtrlPointList points;
    curve->CopyCtrlPoints(&points);
    int single = 0;
    const bool oneSegment = curve->GetSingleSegmentType(&single);
    CGDPPoint* point = cp->m_pPoint;
    const bool first = points.GetHead() == cp, last = points.GetTail() == cp;
    points.RemoveAt(points.Find(cp));
    if (!oneSegment && (first || last)) {
        // The closing join loses its tangents on both sides, or under the
        // straight-start rule on the side that moved and, with the first,
        // on the last's side too.
        CGPCtrlPoint *head = points.GetHead(), *tail = points.GetTail();
        const bool both = rule == BorderEndRule::BothEnds || first;
        for (CGPCtrlPoint* end : {head, tail})
            if (both || end == tail) end->m_pStartTangent = end->m_pEndTangent = nullptr;
        // A straight or corner point starts the outline as a straight point.
        // A curved one keeps its type: the curve through it would turn into a
        // straight line up to it; so does a dart's or pleat's opening point,
        // which would lose its opening.
        if (rule == BorderEndRule::StraightStart && first && (head->m_nType == CPT_STRAIGHT || head->m_nType == CPT_CORNER))
            head->m_nType = CPT_STRAIGHT;
    }
    curve->SetCtrlPoints(points, copy.NotifyFlag(curve));
    copy.Follow();
    // What stood on the point goes with it.
    for (bool again = true; again;) {
        again = false;
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
            CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
            const int kind = primitive->GetKind();
            if ((kind == PK_NOTCH || kind == PK_DART || kind == PK_PLEAT || kind == PK_QUILT_LINES) &&
                primitive->UsesElement(point)) {
                if (kind == PK_DART || kind == PK_PLEAT) CTKSTool::MarkDartPleatPoints(primitive);
                piece->DeletePrimitive(-1, primitive);
                again = true;
                break;
            }
        }
    }
    piece->DeleteCtrlPointIfUnused(nullptr, point);
    return true;
}
