// The updates every editing tool calls after it moves design points: sections
// of graded lines and curves between grading points are refitted in the other
// sizes from their base-size shape, shared points are detached first, and the
// change is passed on to everything that rests on the edited element.
#pragma once

#include "model/pick/SelItem.h"
#include "platform/Types.h"

#include <algorithm>
#include <vector>

class CGDPPoint;
class CGDPLine;
class CGDCtrlPoint;
class CGPattern;
class CGPPrimitive;
class CGPCurve;
class CGPCtrlPoint;

using CDesignPointRun = std::vector<CGDPPoint*>;
using CNodeRun = std::vector<CGDCtrlPoint*>;
using CCtrlPointRun = std::vector<CGPCtrlPoint*>;

// Section mode bits of a grading node or control point (a curve control point
// keeps them in its second flag word, m_nFlagB).
enum : int {
    SECTION_EQUAL_HEIGHT_END = 1,
    SECTION_EQUAL_HEIGHT_START = 2,
    SECTION_FIXED_SHAPE_END = 4,
    SECTION_FIXED_SHAPE_START = 8,
};

// Size s is a size index or -1 for every size; the base size is never refitted.
void UpdatePatternInSize(int s, CGPattern* pattern);
void UpdateElementInSize(int s, CGPPrimitive* primitive, CSelItemList& items);
void UpdateLineInSize(int s, CGDPLine* line, CSelItemList& items);
// Refits the touched sections of a border, inner border or seam line, rebuilds
// it, and lets the ends of assistant lines that follow it slide along.
// rebuildNow false leaves its sizes marked changed for whoever reads them next
// (what is read during the update is built then): for callers that mark the
// piece changed afterwards or build many curves at once.
void UpdateCurveInSize(int s, CGPCurve* curve, CSelItemList& items, bool rebuildNow = true);
void UpdatePickedElement(CSelItem& item);

// The refit of one section (ends included): equal height when the start has
// bit 2 and the end bit 1, else fixed shape for bits 8 and 4, else similar.
void RefitSectionPoints(int s, const CDesignPointRun& points, int startBits, int endBits);
void RefitSectionSimilar(int s, const CDesignPointRun& points);
void RefitSectionEqualHeight(int s, const CDesignPointRun& points);
void RefitSectionProportionalXY(int s, const CDesignPointRun& points);

// The similarity that carries the chord a-b of size p onto the chord of size q;
// translation (0, 0), angle 0 and scale 1 where it is not defined.
void ChordTransform(int p, int q, const CGDPPoint* a, const CGDPPoint* b, CPoint* translation, double* angle,
                    double* scale);
void OffsetPointsInSize(const CDesignPointRun& points, int s, int dx, int dy);

// The nodes of a line in order; none for no line.
CNodeRun NodesOf(const CGDPLine* line);
// 1 with the runs of nodes from grading node to grading node; 0 for none.
int SplitLineSections(const CGDPLine* line, std::vector<CNodeRun>* sections);

// 1 with the runs of control points from grading point to grading point round
// the closed curve (the first grading point starts and ends the ring); 0 when
// the curve has no grading point.
int SplitCurveSections(const CGPCurve* curve, std::vector<CCtrlPointRun>* sections);

// The curve takes copies of the listed points where a design line has a plain
// (non-grading) node on them, or an assistant line a grading node that does not
// follow this curve; the primitives and length records that measure the curve
// move to the copies with it. The lines keep the originals.
void DetachPointsSharedWithLines(CGPCurve* curve, const CDesignPointRun& points);
void DetachPointsSharedWithAssistantLines(CGPCurve* curve, const CDesignPointRun& points);
// Refits, in every size, the sections on both sides of each listed grading point.
void RefitAroundGradingPoints(CGPCurve* curve, const CDesignPointRun& points);

// The section before (after) a control point: its design points from the
// earlier to the later grading point; returns the grading point at its other
// end, or null (with an empty list) when there is none but cp itself.
CGPCtrlPoint* CollectSectionBefore(const CGPCurve* curve, const CGPCtrlPoint* cp, CDesignPointRun* out);
CGPCtrlPoint* CollectSectionAfter(const CGPCurve* curve, const CGPCtrlPoint* cp, CDesignPointRun* out);
// The neighbouring grading control point on cp's curve; null when cp is the
// only one.
CGPCtrlPoint* PrevGradingCtrlPoint(const CGPCtrlPoint* cp);
CGPCtrlPoint* NextGradingCtrlPoint(const CGPCtrlPoint* cp);
// The distinct design points from a forward round to b on their common curve.
void CollectPointsBetween(const CGPCtrlPoint* a, const CGPCtrlPoint* b, CDesignPointRun* out);

// Shared by the line and curve updates: with moved points, only the sections
// of two or more entries that begin or end on a moved point stay; without
// moved points every section stays.
template <class Run, class PointOf>
void KeepTouchedSections(std::vector<Run>* sections, const CDesignPointRun& moved, PointOf pointOf) {
    if (moved.empty()) return;
    auto isMoved = [&](const CGDPPoint* p) { return std::find(moved.begin(), moved.end(), p) != moved.end(); };
    std::erase_if(*sections, [&](const Run& run) {
        return run.size() < 2 || (!isMoved(pointOf(run.front())) && !isMoved(pointOf(run.back())));
    });
}
