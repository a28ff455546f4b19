// CMarkerMaker: the stand-in marker engine's layout, a column ("shelf") packing of
// the pieces' bounding boxes across the fabric width. The conventions below are
// those of the stand-in engine libtnapi.so, which the bridge loads; a real engine
// brings its own. The bridge moves the words without reading them.
//
// Marker: x runs along the fabric (the marker length), y across it; the marker
// width W is the fabric width. Every placed piece lies inside 0 <= y <= W and
// x >= 0; the marker length is the largest x reached.
//
// Passed-on values (the 26 values the caller hands the bridge): the first is the
// marker width W (> 0), the second the gap kept between pieces (>= 0); the others
// are not read. For "Tessellon" they are arguments 18 and 19 (TessellonAM
// arguments 17 and 18), for "TessellonMOS" arguments 23 and 24 (TessellonOpt
// arguments 16 and 17).
//
// Outlines: an AMVertex holds x in word 0 and y in word 1; words 2 and 3 are not
// read. TNOutline word 0 is the vertex count.
//
// Pieces (TNPiece words; the caller's AMPiece word in brackets):
//   read:    word 8 [8]   index of the piece's outline in the outline table
//            word 20 [16] placed flag, read by TessellonMOS mode 1 only
//   written: word 1 [1]   x offset: vertex (vx, vy) of the outline lands at
//            word 2 [2]   y offset: (vx + word 1, vy + word 2) on the marker
//            word 3 [3]   rotation in degrees; always 0 (the stand-in does not rotate)
//            word 4 [4]   column number, counted from 0; -1 for a piece kept in place
//            word 5 [5]   placing order, counted from 0
//            word 6 [6]   width of the placed bounding box (x extent)
//            word 7 [7]   height of the placed bounding box (y extent)
//            word 20 [16] placed flag: 1 placed, 0 not placed (outline missing or
//                         empty, or taller than the marker width); words 1 to 7
//                         of a piece not placed are 0
//
// Callbacks: after each piece, callback 2 (pieces handled, piece count) and
// callback 3 (percent handled, 0 to 100); a non-zero answer of callback 2 stops
// the run, which then returns kTNCancelled without writing any piece word and
// without calling callback 1. At the end every piece's words are written, then
// callback 1 (pieces placed, marker length) is called once.
//
// Results of "Tessellon" and "TessellonMOS": the number of pieces placed (>= 0),
// or one of the negative codes below.
//
// "TessellonMOS" modes (argument 55):
//   0  place every piece afresh, in the given order;
//   1  keep in place every piece whose placed flag is set and whose kept box lies
//      on the marker (rotation 0, inside the width, x >= 0), and place the others
//      after the kept pieces; the flag and words 1 to 3 come from the environment
//      named by argument 2 when it names one (for the pieces it holds), else from
//      the piece itself;
//   4  place every piece afresh, longest (largest x extent) first, which shortens
//      the marker.
// Argument 2 of "TessellonMOS" is an environment handle or 0; a non-zero value
// that names no environment fails with kTNNoEnvironment.
//
// Environments: "GetTNEnvironment" keeps a copy of the pieces it is given and
// returns its handle (1 or more), 0 when the count is negative, an array is
// missing or 64 environments are open. "DeleteTNEnvironment" drops one and
// returns 1, or 0 when the handle names none. The engine library is linked to stay
// loaded once loaded, so the environments outlive the bridge's unloading it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

inline constexpr std::int32_t kTNBadWidth = -201;      // width <= 0 or gap < 0
inline constexpr std::int32_t kTNBadArguments = -202;  // a count < 0 or an array missing
inline constexpr std::int32_t kTNBadMode = -203;
inline constexpr std::int32_t kTNCancelled = -204;
inline constexpr std::int32_t kTNNoEnvironment = -205;

// One piece to place: its outline's bounding box and, for a kept piece, where
// it stays.
struct CMarkerItem {
    bool m_hasOutline = false;
    std::int64_t m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
    bool m_keep = false;
    std::int32_t m_keepX = 0, m_keepY = 0;
};

// Where one piece went; the values of the piece words 1 to 7 and 20.
struct CMarkerPlacement {
    bool m_placed = false;
    std::int32_t m_offsetX = 0, m_offsetY = 0;
    std::int32_t m_column = 0, m_order = 0;
    std::int32_t m_width = 0, m_height = 0;
};

class CMarkerMaker {
public:
    enum class EOrder { Given, LongestFirst };

    CMarkerMaker(std::int32_t width, std::int32_t gap) : m_width(width), m_gap(gap) {}

    // Places the items; after each item handled, progress(handled) is asked whether
    // to go on. False when progress stopped the run.
    bool Place(const std::vector<CMarkerItem>& items, EOrder order,
               const std::function<bool(std::int32_t)>& progress);

    const std::vector<CMarkerPlacement>& Placements() const { return m_placements; }
    std::int32_t PlacedCount() const { return m_placedCount; }
    // The largest x reached by a placed piece, 0 when none was placed.
    std::int64_t Length() const { return m_length; }

private:
    bool Keep(const CMarkerItem& item, CMarkerPlacement& placement) const;
    void Record(CMarkerPlacement& placement, std::int64_t right);

    std::int32_t m_width;
    std::int32_t m_gap;
    std::vector<CMarkerPlacement> m_placements;
    std::int32_t m_placedCount = 0;
    std::int64_t m_length = 0;
};
