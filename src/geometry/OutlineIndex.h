// COutlineIndex: one closed outline asked many questions in a row (the
// notches and pleats of a piece in one size): its points in a vector with
// their list positions, its segments in a box tree, and its inside test
// made once. Every answer is the plain function's on the same list (the
// candidates are taken in the list's order), only the segments that cannot
// matter are never looked at.
//
// The index refers to the list's own positions: it stays valid while the
// list is alive and unchanged.
#pragma once

#include "geometry/PointInPolygon.h"
#include "geometry/SegmentBoxTree.h"
#include "platform/Lists.h"
#include "platform/Types.h"

#include <vector>

class COutlineIndex {
public:
    // The outline closed from its last point back to its first.
    explicit COutlineIndex(const CPointList& outline);

    const CPointList& List() const { return *m_list; }
    const std::vector<CPoint>& Ring() const { return m_ring; }
    POSITION PositionOf(int i) const { return m_positions[static_cast<std::size_t>(i)]; }
    int Count() const { return static_cast<int>(m_ring.size()); }
    // Segment i runs from point i to point i + 1 (the last back to the
    // first): in ascending order those whose box meets the box.
    void SegmentsMeeting(const CSegBox& box, std::vector<int>& out) const;
    // Those whose box the line a x + b y + c = 0 passes within the margin of.
    void SegmentsNearLine(double a, double b, double c, double margin, std::vector<int>& out) const;
    // PointInPolygon's answer: 1 inside, 0 on the outline, -1 outside.
    int Inside(CPoint p) const { return m_tester.Test(p); }
    // A copy of the list for a caller that adds vertices to it for a while:
    // it takes them out again before it returns (CScratchVertices).
    CPointList& Scratch() const { return m_scratch; }

private:
    const CPointList* m_list;
    std::vector<CPoint> m_ring;
    std::vector<POSITION> m_positions;
    CSegmentBoxTree m_tree;
    CPolygonTester m_tester;
    mutable CPointList m_scratch;
};

// Vertices added to an index's scratch copy, taken out when it goes.
class CScratchVertices {
public:
    explicit CScratchVertices(CPointList& scratch) : m_scratch(scratch) {}
    ~CScratchVertices() {
        for (POSITION p : added)
            if (p) m_scratch.RemoveAt(p);
    }
    CScratchVertices(const CScratchVertices&) = delete;
    CScratchVertices& operator=(const CScratchVertices&) = delete;
    POSITION added[2] = {nullptr, nullptr};

private:
    CPointList& m_scratch;
};
