// The updates every editing tool calls after it moves design points: sections
// of graded lines and curves between grading points are refitted in the other
// sizes from their base-size shape, shared points are detached first, and the
// change is passed on to everything that rests on the edited element.
#pragma once

#include "model/SelItem.h"
#include "platform/Types.h"

#include <vector>

class CGDPPoint;
class CGDPLine;
class CGDCtrlPoint;
class CGPattern;
class CGPPrimitive;

using CDesignPointRun = std::vector<CGDPPoint*>;
using CNodeRun = std::vector<CGDCtrlPoint*>;

// Section mode bits of a grading node or control point.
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

// 1 with the runs of nodes from grading node to grading node; 0 for none.
int SplitLineSections(const CGDPLine* line, std::vector<CNodeRun>* sections);
