// Knife and box pleats following the seam-line / cut-line exchange: a copy on
// the cut line whose fold points move to where the folds meet it, the cut
// line taking opening points where it had none, and the old pleat kept on the
// sewing line as the copy's seam-line counterpart.
#include "tools/cutting/SeamToBorder.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GKnifePleat.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Any sub-kind other than PLEAT_BOX gives a knife pleat, and onSeamLine chooses the seam-line
// class of the same shape. The cast on one arm gives both arms of each conditional a common
// pointer type. The pleat comes back without parameters or attributes: the caller sets both, then
// hands it to AddItemToPiece.
CGPleat* NewPleat(CGPattern* piece, int subKind, int endsInside, bool onSeamLine) {
    if (subKind == PLEAT_BOX)
        return onSeamLine ? static_cast<CGPleat*>(new CGSeamLineBoxPleat(piece, endsInside))
                          : new CGBoxPleat(piece, endsInside);
    return onSeamLine ? static_cast<CGPleat*>(new CGSeamLineKnifePleat(piece, endsInside))
                      : new CGKnifePleat(piece, endsInside);
}

// Carries the notch and line settings across by their own getters and setters. Both places that
// build a pleat here call it next to SetParams, before the pleat joins the piece.
void CopyPleatAttributes(const CGPleat& from, CGPleat* to) {
    int command = 0, type = 0, depth = 0, width = 0;
    from.GetNotches(&command, &type, &depth, &width);
    to->SetNotches(command, type, depth, width);
    int interval = 0, count = 0, start = 0;
    from.GetLineAttributes(&interval, &count, &start);
    to->SetLineAttributes(interval, count, start);
}

// The fold points of the pleat's cut shape in the size (P1 to P4) and its
// first pleat line, cut to the pleat's depth.
bool CutFolds(CGPleat* pleat, int size, CPoint folds[4], CPointList* line) {
    // Both base classes are tried, so cut-line and seam-line pleats are read alike. The folds are
    // filled even when the first line turns out empty, so a caller must go by the result and not
    // by the points.
    if (auto* knife = dynamic_cast<CGKnifePleatBase*>(pleat)) {
        const CGKnifePleatShape cut = knife->GetSizeCutShape(size);
        folds[0] = cut.P1, folds[1] = cut.P2, folds[2] = cut.P3, folds[3] = cut.P4;
        *line = cut.A;
        return !cut.A.IsEmpty();
    }
    if (auto* box = dynamic_cast<CGBoxPleatBase*>(pleat)) {
        const CGBoxPleatShape cut = box->GetSizeCutShape(size);
        folds[0] = cut.P1, folds[1] = cut.P2, folds[2] = cut.P3, folds[3] = cut.P4;
        *line = cut.A;
        return !cut.A.IsEmpty();
    }
    return false;
}

// The coordinates become double before the subtraction, so two far-apart integer positions cannot
// overflow.
double Gap(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

}  // namespace

// Builds a pleat of the same sub-kind on another curve from the item's own parameters. The point
// and line pointers are passed on as they are and just the borders change, whereas FitPleat
// duplicates the design points first because it moves them.
CGPleat* CTSeamToBorder::PleatCounterpart(const CGPleat* item, CGPCurve* curve, bool toSeamLine) {
    CGPattern* piece = curve->GetPattern();
    CPleatParams params;
    item->GetParams(&params);
    // A through pleat runs from the curve back to it: both ends move together.
    params.secondBorder = params.secondBorder ? curve : nullptr;
    params.firstBorder = curve;
    CGPleat* made = NewPleat(piece, item->GetSubKind(), item->GetParam(), toSeamLine);
    made->SetParams(params);
    CopyPleatAttributes(*item, made);
    AddItemToPiece(piece, made);
    return made;
}

// Takes a snapshot of the pleats on the border: for every size the four folds, the first pleat
// line and whether they were found. FitPleat works from these stored values, so they have to be
// collected while the old shapes can still be read.
std::vector<CTSeamToBorder::COldPleat> CTSeamToBorder::CollectBorderPleats(CGPattern* piece, CGPCurve* border) {
    std::vector<COldPleat> out;
    const CGStyle* style = piece->GetStyle();
    const int n = style->GetSizeCount();
    const int b = style->GetBaseSizeIndex();
    for (POSITION pos = piece->GetFirstInSize(b); pos;) {
        CGPPrimitive* p = piece->GetNextInSize(b, pos);
        if (p->GetKind() != PK_PLEAT || !IsFollowingItem(p)) continue;
        auto* pleat = static_cast<CGPleat*>(p);
        CGPCurve *first = nullptr, *second = nullptr;
        pleat->GetBorders(&first, &second);
        // A pleat is matched by its first border alone, so a through pleat that has this border on
        // both sides is entered once.
        if (first != border) continue;
        COldPleat entry;
        entry.pleat = pleat;
        for (int s = 0; s < n; ++s) {
            std::array<CPoint, 4> folds;
            CPointList line;
            // A size without a cut shape still gets its entry in all three lists. That keeps the
            // list index equal to the size index, which FitPleat relies on.
            entry.found.push_back(CutFolds(pleat, s, folds.data(), &line));
            entry.folds.push_back(folds);
            entry.lines.push_back(std::move(line));
        }
        out.push_back(std::move(entry));
    }
    return out;
}

// Compares the two ways round the closed outline and returns 1 when going forward from a to b is
// the shorter one. On an outline 100 long with 30 ahead and 70 back the result is 1; with 70 ahead
// and 30 back it is 0. A tie, a very short outline or a failed extraction counts as forward.
int CTSeamToBorder::IsForwardOnCurve(const CPointList& outline, CPoint a, CPoint b, int unitsPerMM) {
    if (outline.GetCount() <= 3) return 1;
    CPointList ahead, back;
    if (!ExtractClosedPartForward(unitsPerMM, outline, a.x, a.y, b.x, b.y, ahead) ||
        !ExtractClosedPartForward(unitsPerMM, outline, b.x, b.y, a.x, a.y, back))
        return 1;
    return ExactPolylineLength(back) >= ExactPolylineLength(ahead) ? 1 : 0;
}

// Measures how far along the new line the old shape reached. With a line from (0,0) to (100,0) and
// a shape from (10,0) to (60,0), the shape's ends lie 10 and 40 from the nearest line end, so
// (60,0) is the inner end and the depth is 60, not the shape's own 50. A result of 0 means that
// nothing could be measured.
int CTSeamToBorder::PleatDepthOnLine(const CPointList& line, const CPointList& shape, int unitsPerMM) {
    if (line.GetCount() < 2 || shape.GetCount() < 2) return 0;
    const CPoint head = line.GetHead(), tail = line.GetTail();
    auto offEnds = [&](CPoint e) { return std::min(Gap(e, head), Gap(e, tail)); };
    const bool headFar = offEnds(shape.GetHead()) > offEnds(shape.GetTail());
    const CPoint far = headFar ? shape.GetHead() : shape.GetTail();
    const CPoint other = headFar ? shape.GetTail() : shape.GetHead();
    CPoint on;
    double distance = 0;
    POSITION start = nullptr, vertex = nullptr, end = nullptr;
    // The largest double as the limit accepts the nearest place on the line however far off the
    // point lies.
    if (!LocateOnPolyline(line, std::numeric_limits<double>::max(), far.x, far.y, on, distance, start, vertex, end))
        return 0;
    // The length is counted from the line end beside the shape's outer end, so the line may run in
    // either direction.
    const CPoint from = Gap(other, head) <= Gap(other, tail) ? head : tail;
    return PolylineLengthBetween(unitsPerMM, from.x, from.y, on.x, on.y, line);
}

// Makes the two fold points control points of the cut line. Both positions are base-size
// positions, and callers rebuild the base size first because the direction test and the picks read
// it. A fold that no segment lies near may be left without a control point, which OpenSeamLineCopy
// tests for afterwards.
void CTSeamToBorder::FitFoldPair(CGPCurve* cut, CGDPPoint* first, CGDPPoint* second, CPoint firstMeet,
                                 CPoint secondMeet) {
    CGPattern* piece = cut->GetPattern();
    const CGStyle* style = cut->GetStyle();
    const int n = style->GetSizeCount();
    const int b = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    // A tenth of a millimetre in style units: 10 units at 100 units per mm.
    const double near = 0.1 * u;
    // The fold met first along the cut line opens the pleat.
    if (!IsForwardOnCurve(cut->UnfoldedPolylineRef(b), firstMeet, secondMeet, u)) {
        // Points and meeting positions are swapped together, so each point stays paired with its
        // own place.
        std::swap(first, second);
        std::swap(firstMeet, secondMeet);
    }
    CGPCtrlPoint* Z = cut->FindCtrlPointByPoint(first);
    CGPCtrlPoint* W = cut->FindCtrlPointByPoint(second);
    // Both folds are already points of the line, so they are kept as corners there and nothing is
    // inserted.
    if (Z && W) {
        KeepCornerAt(cut, first, firstMeet, true);
        KeepCornerAt(cut, second, secondMeet, false);
        return;
    }
    auto pick = [&](CPoint at, CGPCtrlPoint** start, CGPCtrlPoint** end) {
        CPoint hit;
        double distance = 0;
        CGPCtrlPoint* onPoint = nullptr;
        return cut->PickSegmentEx(b, near, at.x, at.y, &hit, &distance, start, &onPoint, end) != 0;
    };
    CGPCtrlPoint *startN = nullptr, *endN = nullptr, *startM = nullptr, *endM = nullptr;
    const bool hasN = pick(firstMeet, &startN, &endN);
    const bool hasM = pick(secondMeet, &startM, &endM);
    auto opening = [&](CGDPPoint* point, int type) {
        auto* cp = new CGPCtrlPoint(cut);
        cp->m_pPoint = point;
        cp->m_nType = type;
        cp->m_bGrading = 1;
        cp->m_nFlagA = 1;
        cp->m_nFlagB = 0;
        return cp;
    };
    // Both folds fall on one segment. At most one of Z and W is set at this stage, and that
    // control point gets a new design point with the same position in every size, so the line
    // keeps its place while the fold point is free to serve the opening.
    if (hasN && hasM && startN == startM) {
        // The cut line's own points let go of the fold points, which become
        // the two opening points of the segment, in order along it.
        for (CGPCtrlPoint* own : {Z, W}) {
            if (!own) continue;
            auto* kept = new CGDPPoint(piece, g_LineColor, 1);
            piece->AddCtrlPoint(kept);
            for (int s = 0; s < n; ++s) kept->SetPos(s, own->m_pPoint->GetPos(s).x, own->m_pPoint->GetPos(s).y);
            own->m_pPoint = kept;
            own->m_nType = CPT_STRAIGHT;
            own->m_bGrading = 1;
        }
        POSITION at = cut->FindCtrlPoint(startN);
        // Both insertions go directly after startN, so the second point is inserted first. The
        // result runs startN, first, second.
        cut->InsertCtrlPointAfter(at, opening(second, CPT_OPENING_SECOND), 0);
        cut->InsertCtrlPointAfter(at, opening(first, CPT_OPENING_FIRST), 0);
        return;
    }
    // On different segments the first point goes just after the start of its segment and the
    // second just before the end of its own, so the points between the two folds end up inside the
    // opening.
    if (!Z && hasN) cut->InsertCtrlPointAfter(cut->FindCtrlPoint(startN), opening(first, CPT_OPENING_FIRST), 0);
    if (!W && hasM) cut->InsertCtrlPointBefore(cut->FindCtrlPoint(endM), opening(second, CPT_OPENING_SECOND), 0);
}

// Moves one collected pleat to the cut line: duplicate its design points, open the line, place the
// folds, measure the depths again, then build the new pleat. The old pleat and its copy are
// appended to m_OldItems and m_NewItems together, so equal indexes belong together.
void CTSeamToBorder::FitPleat(CGPCurve* cut, const COldPleat& old, CGSeamLineBase* seam) {
    CGPattern* piece = cut->GetPattern();
    const CGStyle* style = cut->GetStyle();
    const int n = style->GetSizeCount();
    const int b = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    CPleatParams params;
    old.pleat->GetParams(&params);
    // A through pleat's far folds meet the same cut line.
    const bool through = old.pleat->GetParam() == 0 && params.secondBorder;
    // The copies are what gets moved below. The seam-line counterpart is built from the old
    // pleat's parameters at the end and must still find the old points where they were.
    params.lineStart1 = CopyDesignPoint(piece, params.lineStart1);
    params.lineEnd1 = CopyDesignPoint(piece, params.lineEnd1);
    params.lineStart2 = CopyDesignPoint(piece, params.lineStart2);
    params.lineEnd2 = CopyDesignPoint(piece, params.lineEnd2);
    params.pleatLine = CopyDesignLine(piece, params.pleatLine);
    // The order matches the stored folds P1 to P4, so one index serves both arrays: 0 and 2 are
    // the folds on the first border, 1 and 3 the far ends.
    CGDPPoint* const points[4] = {params.lineStart1, params.lineEnd1, params.lineStart2, params.lineEnd2};

    const std::size_t bk = static_cast<std::size_t>(b);
    // Without base-size folds or with a point missing, the cut line is not opened and no point
    // moves, but the pleat is still built from the copied parameters.
    if (bk < old.found.size() && old.found[bk] && points[0] && points[1] && points[2] && points[3]) {
        // The picks read the base size only; the other sizes are built when read.
        cut->EnsureRebuilt(b);
        FitFoldPair(cut, points[0], points[2], old.folds[bk][0], old.folds[bk][2]);
        if (through) FitFoldPair(cut, points[3], points[1], old.folds[bk][3], old.folds[bk][1]);
        for (int s = 0; s < n; ++s) {
            const std::size_t k = static_cast<std::size_t>(s);
            if (k >= old.found.size() || !old.found[k]) continue;
            for (int i = 0; i < 4; ++i) {
                // The inner ends of a pleat that does not run through stay where the copies put
                // them.
                if (!through && (i == 1 || i == 3)) continue;
                points[i]->SetPos(s, old.folds[k][static_cast<std::size_t>(i)].x,
                                  old.folds[k][static_cast<std::size_t>(i)].y);
            }
        }
        cut->SetModified(-1);
        if (through && params.pleatLine) {
            // The depth runs from the cut line now: measured again to end
            // where the old one ended.
            params.pleatLine->MarkChanged(-1);
            for (int s = 0; s < n && static_cast<std::size_t>(s) < params.lengths.size(); ++s) {
                const std::size_t k = static_cast<std::size_t>(s);
                int& depth = params.lengths[k];
                // A zero depth or a size without folds is left alone. The length test after it
                // allows one millimetre: at 100 units per mm and an old line of 4000, a depth of
                // 4100 is measured again while 4101 stays.
                if (depth == 0 || k >= old.found.size() || !old.found[k]) continue;
                // A depth past the old line's end cut nothing and stays.
                if (ExactPolylineLength(old.lines[k]) + u < std::abs(depth)) continue;
                CPointList line;
                params.pleatLine->BuildSizePolyline(s, &line);
                const int measured = PleatDepthOnLine(line, old.lines[k], u);
                // The sign of the depth is kept: -500 measured as 620 becomes -620. A failed
                // measurement leaves the old value.
                if (measured > 0) depth = depth < 0 ? -measured : measured;
            }
        }
    }
    params.firstBorder = cut;
    params.secondBorder = through ? cut : nullptr;
    CGPleat* copy = NewPleat(piece, old.pleat->GetSubKind(), old.pleat->GetParam(), false);
    copy->SetParams(params);
    CopyPleatAttributes(*old.pleat, copy);
    AddItemToPiece(piece, copy);
    m_OldItems.push_back(old.pleat);
    m_NewItems.push_back(copy);
    // The counterpart is made from the old pleat, not from the copy, so it takes the unmoved
    // design points and lies on the seam curve.
    LinkCounterparts(copy, PleatCounterpart(old.pleat, seam, true), 0);
}
