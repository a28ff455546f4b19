// The corner types of a seam-allowance record: how the cut line turns the
// corner at the record's control point. The numbers are the ones design files
// store. "At end" types shape the stretch that arrives at the point, "at start"
// types, their mirror images, the stretch that leaves it.
#pragma once

enum ESeamCorner : int {
    SEAM_CORNER_NONE = -1,  // a cut-line vertex that carries no record
    SEAM_CORNER_MITRE = 1,  // the offset lines meet in their crossing; the tools' default
    SEAM_CORNER_HEM_AT_END = 2,
    SEAM_CORNER_HEM_AT_START = 3,
    SEAM_CORNER_SQUARE_AT_END = 4,
    SEAM_CORNER_SQUARE_AT_START = 5,
    SEAM_CORNER_EXTENDED_SQUARE_AT_END = 6,
    SEAM_CORNER_EXTENDED_SQUARE_AT_START = 7,
    SEAM_CORNER_STEPPED_AT_END = 8,
    SEAM_CORNER_STEPPED_AT_START = 9,
    SEAM_CORNER_PERPENDICULAR = 10,
    SEAM_CORNER_EDGE_LINES = 11,
    SEAM_CORNER_BISECTOR_CUT = 12,
    SEAM_CORNER_REFLECTED_CUT = 13,
};

// The square corners that a record of another curve may link to.
constexpr bool IsSquareCorner(int type) {
    return type == SEAM_CORNER_SQUARE_AT_END || type == SEAM_CORNER_SQUARE_AT_START;
}
// The extended and stepped corners, which take their extension from a linked
// square corner.
constexpr bool IsLinkedCorner(int type) {
    return type >= SEAM_CORNER_EXTENDED_SQUARE_AT_END && type <= SEAM_CORNER_STEPPED_AT_START;
}
