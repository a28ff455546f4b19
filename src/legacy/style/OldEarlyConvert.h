// What the conversions of one early piece's curves into old-format items
// share while that piece is upgraded (OldEarlyConvert.cpp): the border's
// points with their positions, which the V-dart and the notches find again
// by exact position, and the notch entries gathered until the piece stands in
// the style.
#pragma once

#include "platform/Types.h"

#include <vector>

class COldPoint;

// Two lists in the same order: a point made for the border (or a dart) and
// the position it was made at.
struct COldEarlyBorderPoints {
    std::vector<CPoint> positions;
    std::vector<COldPoint*> points;

    // The index of the first point made at exactly p, -1 when none was.
    int Find(CPoint p) const {
        for (std::size_t i = 0; i < positions.size(); ++i)
            if (positions[i] == p) return static_cast<int>(i);
        return -1;
    }
    void Add(CPoint p, COldPoint* point) {
        positions.push_back(p);
        points.push_back(point);
    }
};

// The notch curves' entries: a position and kind word per node, an id per
// notch point (code 0). Read in groups of four by BuildNotches.
struct COldEarlyNotchEntries {
    std::vector<CPoint> positions;
    std::vector<int> kinds;
    std::vector<int> ids;
};

// One entry of a curve walk: the position it gives, the node's kind word and
// the id the element made from it takes.
struct COldEarlyEntry {
    CPoint position;
    int kind = 0;
    int id = 0;
    int Code() const { return kind & 0xFF; }
};
using COldEarlyRun = std::vector<COldEarlyEntry>;
