/* An outside C program's call of the bridge: three rectangles placed on a marker
 * 1000 units wide by the stand-in engine beside libVarnolithAM.so. It sees only
 * the public header, links against the library as a caller would, and fails
 * (exit status 1, a line on stderr) unless every piece was placed on the marker
 * without touching another. */
#include "VarnolithAM.h"

#include <stdio.h>

enum { kPieces = 3, kMarkerWidth = 1000, kGap = 5 };
/* Rectangle i is kSizes[i][0] by kSizes[i][1], its outline starting at (0, 0). */
static const int32_t kSizes[kPieces][2] = {{300, 200}, {250, 400}, {100, 100}};

static int32_t g_placedSeen = -1, g_markerLength = -1;

/* Callback 1: the run's end; the placements are in the caller's pieces now. */
static int32_t OnPlaced(int32_t placed, int32_t markerLength) {
    g_placedSeen = placed;
    g_markerLength = markerLength;
    return 0;
}

/* The example: the outlines, each piece naming its own, and the call. */
static int32_t PlaceRectangles(AMPiece pieces[kPieces]) {
    AMVertex corners[kPieces][4];
    AMVertex* outlines[kPieces];
    int32_t vertexCounts[kPieces];
    for (int i = 0; i < kPieces; ++i) {
        const int32_t w = kSizes[i][0], h = kSizes[i][1];
        const int32_t xy[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        for (int k = 0; k < 4; ++k) {
            corners[i][k].m_words[VAM_VERTEX_X] = xy[k][0];
            corners[i][k].m_words[VAM_VERTEX_Y] = xy[k][1];
        }
        outlines[i] = corners[i];
        vertexCounts[i] = 4;
        pieces[i].m_words[VAM_PIECE_OUTLINE] = i;
    }
    return TessellonAM(pieces, kPieces, vertexCounts, outlines, kPieces,
                       NULL, 0, NULL, 0, NULL, 0, 0, NULL, 0, NULL, 0,
                       kMarkerWidth, kGap, /* then 24 values this engine does not read */
                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       OnPlaced, NULL, NULL);
}

static int Fail(const char* what, int piece) {
    fprintf(stderr, "PlaceRectanglesExample: piece %d %s\n", piece, what);
    return 1;
}

int main(void) {
    AMPiece pieces[kPieces] = {{{0}}};
    const int32_t result = PlaceRectangles(pieces);
    if (result != kPieces || g_placedSeen != kPieces) {
        fprintf(stderr, "PlaceRectanglesExample: TessellonAM returned %d, callback 1 saw %d\n",
                (int)result, (int)g_placedSeen);
        return 1;
    }
    /* Boxes from the caller's own sizes, so wrong size words cannot hide an overlap. */
    int32_t box[kPieces][4]; /* left, top, right, bottom */
    for (int i = 0; i < kPieces; ++i) {
        const int32_t* p = pieces[i].m_words;
        if (p[VAM_PIECE_PLACED] != 1) return Fail("is not placed", i);
        if (p[VAM_PIECE_WIDTH] != kSizes[i][0] || p[VAM_PIECE_HEIGHT] != kSizes[i][1])
            return Fail("has the wrong size", i);
        box[i][0] = p[VAM_PIECE_X];
        box[i][1] = p[VAM_PIECE_Y];
        box[i][2] = p[VAM_PIECE_X] + kSizes[i][0];
        box[i][3] = p[VAM_PIECE_Y] + kSizes[i][1];
        if (box[i][0] < 0 || box[i][1] < 0 || box[i][3] > kMarkerWidth ||
            box[i][2] > g_markerLength)
            return Fail("lies off the marker", i);
        for (int j = 0; j < i; ++j)
            if (box[i][0] <= box[j][2] && box[j][0] <= box[i][2] && box[i][1] <= box[j][3] &&
                box[j][1] <= box[i][3])
                return Fail("touches an earlier piece", i);
    }
    printf("PlaceRectanglesExample: %d pieces placed, marker length %d\n", kPieces,
           (int)g_markerLength);
    return 0;
}
