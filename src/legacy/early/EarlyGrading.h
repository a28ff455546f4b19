// Per-size split and write-back of graded curves, and the grading of the
// points that follow their graded neighbours. The split functions fill an
// array of N lists (N = g_EarlyBlock's size count) that the caller owns and
// must empty (COldNodeList::DeleteAll) afterwards.
#pragma once

#include "legacy/early/EarlyCurve.h"

#include <memory>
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
// The same walk along the previous links, following points of codes 1 and 2
// (spline points, 100, are not counted): S lies after E in the curve's order.
int FindEarlyCurveSpanBack(const COldEarlyCurve& curve, COldCurveNode* start, COldCurveNode** runStart,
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
// The nodes of the interpolating spline through key points (closed: the
// first repeated at the end): a chain linked both ways (none before the first,
// none after the last) holding every key point, repetitions included, and
// between them nodes of code 100 wherever the curve leaves the chord by the
// tolerance (0 or below: 1/20 mm). Two distinct points, three closed ones or a
// system without solution give the key points alone. Out: the node count.
COldCurveNode* BuildEarlySplineNodes(const CEarlyKeyPoint* points, int count, int tolerance, int closed,
                                     int* outCount);

// Spline points of every run of a polyline (FindEarlyCurveSpanAlt's runs, from
// the head until the first run's start comes round, each run once), each
// inserted before the key point it precedes. Lists of fewer than three nodes
// stay as they are.
void FillEarlySplineRuns(COldNodeList* list);

// While one is alive on a thread, FillEarlySplineRuns keeps each run's spline
// nodes by the run's key points and gives them again for the same keys (and
// units) without sampling: a cut line rebuilt after a mark's crossing went in
// samples only the run the crossing split.
class CEarlySplineMemo {
public:
    CEarlySplineMemo();
    ~CEarlySplineMemo();
    CEarlySplineMemo(const CEarlySplineMemo&) = delete;
    CEarlySplineMemo& operator=(const CEarlySplineMemo&) = delete;

    struct CRuns;

private:
    CEarlySplineMemo* m_outer;
    std::unique_ptr<CRuns> m_runs;

    friend void FillEarlySplineRuns(COldNodeList* list);
};
