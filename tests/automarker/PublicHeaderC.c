/* The public header as a C caller sees it: it compiles as C, the records have
 * the sizes of their words, and a caller's own outline array passes as is. */
#include "automarker/public/VarnolithAM.h"

_Static_assert(sizeof(AMPiece) == 116, "AMPiece");
_Static_assert(sizeof(AMVertex) == 16, "AMVertex");
_Static_assert(sizeof(AMRecord8) == 8, "AMRecord8");
_Static_assert(sizeof(AMRecord44) == 44, "AMRecord44");
_Static_assert(sizeof(AMRecord20) == 20, "AMRecord20");
_Static_assert(sizeof(AMRecord16) == 16, "AMRecord16");
_Static_assert(sizeof(AMRecord68) == 68, "AMRecord68");

static int32_t CountOutlines(AMVertex* const* outlines, int32_t count) {
    int32_t found = 0;
    for (int32_t j = 0; j < count; ++j)
        if (outlines[j]) ++found;
    return found;
}

int32_t VamOutlinesSeenFromC(void);

int32_t VamOutlinesSeenFromC(void) {
    AMVertex square[4] = {{{0, 0, 0, 0}}, {{10, 0, 0, 0}}, {{10, 10, 0, 0}}, {{0, 10, 0, 0}}};
    AMVertex* outlines[2] = {square, 0};
    return CountOutlines(outlines, 2);
}
