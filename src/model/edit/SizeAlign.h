// Size-nest alignment of a piece: every size is moved (and turned) so that the
// sizes share one point, or one point and the direction of a line, and the two
// grain-line reference points that serve as the default alignment line.
#pragma once

class CGPattern;
class CGDPPoint;

enum : int { ALIGN_BY_POINT = 1, ALIGN_BY_LINE = 2 };

// Stores the settings and aligns every size; nothing at all when a and b are
// both none. By point every size is moved by the drift of a when a is set,
// else of b: a set aligns the work-area X, b set the Y (with both, a's Y);
// by line the sizes share a and the direction from a to b.
void AlignSizes(CGPattern* piece, int mode, CGDPPoint* a, CGDPPoint* b);
void GetAlignment(const CGPattern* piece, int* mode, CGDPPoint** a, CGDPPoint** b);
// Aligns every size on the reference points as a line, then makes them
// ungraded and clears the alignment points.
void AlignSizesOnRefPoints(CGPattern* piece);
void EnsureGrainlineRefPoints(CGPattern* piece);
// New first and/or second reference points; the replaced points stay in the
// piece for the caller to dispose of.
void RecreateGrainlineRefPoints(CGPattern* piece, int newFirst, int newSecond);
