// Per-size split and write-back of graded curves, and the grading of the
// points that follow their graded neighbours. The split functions fill an
// array of N lists (N = g_EarlyBlock's size count) that the caller owns and
// must empty (COldNodeList::DeleteAll) afterwards.
#pragma once

#include "legacy/early/EarlyCurve.h"

#include <vector>

struct CEarlyOffset {
    double x = 0;
    double y = 0;
};

int SplitPointsPerSize(COldNodeList* lists, const COldEarlyCurve& curve);
int SplitRangePerSize(COldNodeList* lists, const COldEarlyCurve& curve, COldCurveNode* first, COldCurveNode* last);
int SplitRunPerSize(COldNodeList* lists, const COldEarlyCurve& curve, COldCurveNode* first, COldCurveNode* last);
void WriteBackPerSize(COldNodeList* lists, COldEarlyCurve& curve, COldCurveNode* first);

// The run of following points after a graded anchor from start: its start
// anchor S and end anchor E (S again when the curve has one anchor). 0 when
// the curve has no graded anchor or no following point.
int FindEarlyCurveSpan(const COldEarlyCurve& curve, COldCurveNode* start, COldCurveNode** runStart,
                       COldCurveNode** runEnd);

// Grades lists[1..N-1] from lists[0] and the start offsets (offsets[0] the
// start anchor's size-0 position, offsets[i] its shift in size i).
void GradeRun(COldNodeList* lists, const CEarlyOffset* offsets);
void GradeFollowingPoints(COldEarlyCurve& curve);
void GradeFirstThreePoints(COldEarlyCurve& curve);

// The spline run of a cache list from start: a corner (code 0 or 2) over one
// or more smooth points (1 or 3) to the next corner; a list without corners is
// one run from the head around to the head. 0 when the list has corners and
// no smooth point.
int FindEarlyCurveSpanAlt(const COldNodeList& list, COldCurveNode* start, COldCurveNode** runStart,
                          COldCurveNode** runEnd);

struct CEarlyKeyPoint {
    int kindWord;
    int x;
    int y;
};
// The nodes of a spline through key points: a chain (linked by next, none at
// the end) in which nodes with a code below 64 stand for the key points and
// the others are inserted between them. The entities' spline builder fills in
// the spline points; until it lands the chain holds the key points alone.
COldCurveNode* BuildEarlySplineNodes(const CEarlyKeyPoint* points, int count, int mode, int closed, int* outCount);

// Spline points of every run of a polyline (FindEarlyCurveSpanAlt's runs, from
// the head until the first run's start comes round), each inserted before the
// key point it precedes. Lists of fewer than three nodes stay as they are.
void FillEarlySplineRuns(COldNodeList* list);
