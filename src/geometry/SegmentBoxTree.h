// A box tree over the segments of a polyline, kept in segment order, so that a
// query reports every segment whose box meets a given box in ascending (or
// descending) segment order. The fast polyline intersection and loop removal use
// it to skip pairs that the plain pairwise scans would reject anyway, without
// changing which pair is found first or the order of the output.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <vector>

// A closed integer box (min and max inclusive) with sides of type T.
template <class T>
struct TSegBoxSides {
    T minX = 0, minY = 0, maxX = 0, maxY = 0;

    bool Meets(const TSegBoxSides& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
    void Add(const TSegBoxSides& o) {
        if (o.minX < minX) minX = o.minX;
        if (o.minY < minY) minY = o.minY;
        if (o.maxX > maxX) maxX = o.maxX;
        if (o.maxY > maxY) maxY = o.maxY;
    }
};

// The box of a segment, in 64 bits so that widening never overflows.
struct CSegBox : TSegBoxSides<std::int64_t> {
    static CSegBox Of(CPoint a, CPoint b, std::int64_t widen = 0) {
        CSegBox r;
        r.minX = (a.x < b.x ? a.x : b.x) - widen;
        r.maxX = (a.x < b.x ? b.x : a.x) + widen;
        r.minY = (a.y < b.y ? a.y : b.y) - widen;
        r.maxY = (a.y < b.y ? b.y : a.y) + widen;
        return r;
    }
};

// A box as the tree keeps it: 32 bits a side, each side saturated at the int
// range, so a box takes half the memory and a query reads half the bytes. With
// widening never negative, a side pushed past the range meets exactly the boxes
// it met before: a min below the range is at most any max, and a max above it
// at least any min.
struct CSegBox32 : TSegBoxSides<std::int32_t> {
    static std::int32_t Saturate(std::int64_t v) {
        return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(v);
    }
    static CSegBox32 Of(const CSegBox& b) {
        CSegBox32 r;
        r.minX = Saturate(b.minX);
        r.minY = Saturate(b.minY);
        r.maxX = Saturate(b.maxX);
        r.maxY = Saturate(b.maxY);
        return r;
    }
};

// Segment i joins pts[i] and pts[i + 1] (and, for a ring, the last point the
// first). The tree is a complete binary tree over blocks of consecutive
// segments; a node holds the union box of its range, and a block's segments
// are scanned in order. Consecutive segments of a drawn polyline lie near each
// other, so the union boxes stay small.
class CSegmentBoxTree {
public:
    // widen must not be negative.
    CSegmentBoxTree(const CPoint* pts, int count, std::int64_t widen, bool ring = false);
    // Builds the tree anew over other points, keeping the arrays it has.
    void Rebuild(const CPoint* pts, int count, std::int64_t widen, bool ring);

    int SegmentCount() const { return m_count; }
    // The box of segment i as the tree keeps it (widened, saturated).
    const CSegBox32& SegmentBox(int i) const { return m_leaves[static_cast<std::size_t>(i)]; }

    // Appends to hits, in ascending order, every segment index in [lo, hi] whose
    // box meets q.
    void QueryAscending(const CSegBox& q, int lo, int hi, std::vector<int>& hits) const;
    // The same in descending order.
    void QueryDescending(const CSegBox& q, int lo, int hi, std::vector<int>& hits) const;
    // Appends, in ascending order, every segment whose box the line
    // a x + b y + c = 0 passes within `margin` of (no corner further than
    // that on the one side or the other): a superset of the segments whose
    // ends do not both lie more than `margin` off the line on one side.
    void QueryLine(double a, double b, double c, double margin, std::vector<int>& hits) const;

private:
    void Build(int node, int lo, int hi);
    void Query(const CSegBox32& q, int qlo, int qhi, bool ascending, std::vector<int>& hits) const;
    template <class Meets>
    void QueryWhere(const Meets& meets, int qlo, int qhi, bool ascending, std::vector<int>& hits) const;

    int m_count = 0;
    int m_blocks = 0;
    std::vector<CSegBox32> m_leaves;
    std::vector<CSegBox32> m_nodes;
};
