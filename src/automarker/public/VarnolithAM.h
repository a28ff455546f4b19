/* VarnolithAM: the auto-marker bridge library for programs outside the suite.
 * Declares the record layouts, the caller's callback types, the result codes and
 * the four exports of libVarnolithAM.so. Usable from C (C99) and C++.
 */
#ifndef VARNOLITH_AM_H
#define VARNOLITH_AM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ABI on x86-64 Linux:
 * - The exports use the platform's C calling convention (System V); there is no
 *   callee-cleans convention on this platform.
 * - Every record is a packed array of 32-bit little-endian words; the structs below
 *   hold nothing else, so their sizes are 4 bytes per word.
 * - Counts, the values passed on to the engine, the mode and every result are int32_t.
 * - Record arrays, the array of vertex counts and the array of outline pointers are
 *   passed as pointers (64 bits); the outline pointer array holds native pointers.
 * - The caller's callbacks are plain C functions taking and returning int32_t.
 * The library moves the words without reading their meaning; the engine it loads
 * defines them. What each word means below is how the stand-in marker engine
 * "libtnapi.so", built beside this library, reads it; another engine brings its
 * own meaning for every word, value, callback argument and result.
 */

/* The stand-in engine's conventions.
 *
 * Units: whole numbers in one length unit of the caller's choice (tenths of a
 * millimetre, say); outline coordinates, marker width, gap, offsets, sizes and
 * marker length are all in it. The marker: x runs along the fabric (the marker
 * length), y across it; the marker width W is the fabric width. A placed piece
 * lies inside 0 <= y <= W and x >= 0; the marker length is the largest x reached.
 *
 * The layout is a column packing of each outline's bounding box: pieces go down
 * a column across the width, a new column starts right of the widest piece of the
 * last one, with the gap between pieces and columns. Pieces are not rotated.
 *
 * Arguments of TessellonAM (TessellonOpt's in brackets) that it reads:
 *   pieces, pieceCount      the pieces (AMPiece below)
 *   vertexCounts, outlines, outlineCount
 *                           outline j has vertexCounts[j] vertices at outlines[j]
 *                           (AMVertex below); pieces name their outline by index
 *   v17 [v16]               marker width W, > 0
 *   v18 [v17]               gap kept between pieces, >= 0
 *   [value1]                environment handle from GetTNOptEnvironment, or 0
 *   [mode]                  0: place every piece afresh, in the given order;
 *                           1: keep every piece whose placed flag is set, whose
 *                              rotation is 0 and whose box at its offsets lies on
 *                              the marker, and place the others after the kept
 *                              ones; flag and offsets come from the environment
 *                              named by value1 for the pieces it holds, else from
 *                              the piece itself;
 *                           4: place every piece afresh, longest (x extent)
 *                              first, which shortens the marker.
 * The other passed-on values (v19 to v42 [v18 to v41]), value11 [value12] and the
 * records AMRecord8, AMRecord44, AMRecord20, AMRecord16 and AMRecord68 reach the
 * engine but are not read by it.
 *
 * Callbacks, in this order: after each piece handled, callback 2 (pieces handled,
 * piece count), whose non-zero answer stops the run, and callback 3 (percent
 * handled, 0 to 100); at the end, once, callback 1 (pieces placed, marker
 * length). The placement words reach the caller's pieces just before callback 1
 * runs (also when the caller's callback 1 is null); a run that stops or fails
 * leaves every word of the caller's pieces as it was.
 */

/* The caller's piece: 29 words. Words 1 to 7 and 16 are written back while the
 * engine runs (through callback 1 only); no other word of any record is written.
 * Every word is passed on to the engine. */
typedef struct AMPiece { int32_t m_words[29]; } AMPiece;
/* AMPiece words as the stand-in reads them. Input: */
#define VAM_PIECE_OUTLINE 8   /* index of the piece's outline, 0 to outlineCount - 1 */
/* Output, written for every piece at the end of a run: */
#define VAM_PIECE_X 1         /* x offset: vertex (vx, vy) of the outline lands at */
#define VAM_PIECE_Y 2         /* (vx + word 1, vy + word 2) on the marker */
#define VAM_PIECE_ROTATION 3  /* rotation in degrees; always 0 */
#define VAM_PIECE_COLUMN 4    /* column, counted from 0; -1 for a piece kept in place */
#define VAM_PIECE_ORDER 5     /* placing order, counted from 0 */
#define VAM_PIECE_WIDTH 6     /* x extent of the placed bounding box */
#define VAM_PIECE_HEIGHT 7    /* y extent of the placed bounding box */
/* Output, and input of TessellonOpt mode 1: 1 placed, 0 not placed (no outline,
 * an empty one, or one taller than the marker width); words 1 to 7 of a piece not
 * placed are 0. */
#define VAM_PIECE_PLACED 16
/* Words 0, 9 to 15 and 17 to 28 are passed on and not read. */

/* One outline vertex: 4 words; the stand-in reads x and y, not words 2 and 3. */
typedef struct AMVertex { int32_t m_words[4]; } AMVertex;
#define VAM_VERTEX_X 0
#define VAM_VERTEX_Y 1

/* The other records are passed on unread by the stand-in engine. */
typedef struct AMRecord8 { int32_t m_words[2]; } AMRecord8;
/* Word 0 is not passed on; the engine receives word 10 first, then words 1 to 9. */
typedef struct AMRecord44 { int32_t m_words[11]; } AMRecord44;
typedef struct AMRecord20 { int32_t m_words[5]; } AMRecord20;
typedef struct AMRecord16 { int32_t m_words[4]; } AMRecord16;
/* TessellonAM only. */
typedef struct AMRecord68 { int32_t m_words[17]; } AMRecord68;

/* Callbacks 1 and 2 take two ints, callback 3 takes one; each returns an int that
 * is handed back to the engine. A null callback is skipped and 0 is returned. */
typedef int32_t (*AMTwoIntCallback)(int32_t, int32_t);
typedef int32_t (*AMOneIntCallback)(int32_t);

/* Results of the library itself; every other result is the engine's, unchanged. */
#define VAM_NOT_AVAILABLE 0  /* the engine library or its entry point is missing;
                                also GetTNOptEnvironment's and
                                DeleteTNOptEnvironment's result for every refusal */
#define VAM_BAD_MODE (-1)    /* TessellonOpt: mode other than 0, 1 or 4 */
#define VAM_BAD_COUNT (-111) /* a piece count of 0 or less, any other count below 0,
                                or a missing array where the count asks for items */
#define VAM_BUSY (-112)      /* another call of this library is still running
                                (including a call made from inside a callback) */
#define VAM_NO_MEMORY (-113) /* the converted arrays could not be allocated */

/* Results of the stand-in engine's TessellonAM and TessellonOpt: the number of
 * pieces placed (0 or more), or one of these. Its 0 (nothing placed) looks like
 * the library's VAM_NOT_AVAILABLE; callback 1 is called only when the engine ran
 * to its end, which tells the two apart. */
#define VAM_STANDIN_BAD_WIDTH (-201)     /* width <= 0 or gap < 0 */
#define VAM_STANDIN_BAD_ARGUMENTS (-202) /* a count < 0 or an array missing; the
                                            library refuses these first */
#define VAM_STANDIN_BAD_MODE (-203)      /* the library refuses these first */
#define VAM_STANDIN_CANCELLED (-204)     /* callback 2 answered non-zero */
#define VAM_STANDIN_NO_ENVIRONMENT (-205) /* value1 names no open environment */
#define VAM_STANDIN_NO_MEMORY (-206)      /* the engine ran out of memory */

#if defined(__GNUC__)
#define VAM_API __attribute__((visibility("default")))
#else
#define VAM_API
#endif

/* The engine library "libtnapi.so" is loaded from the folder that holds this
 * library, never through the search path, at the start of every call and unloaded
 * at its end. One call runs at a time per process: a call made while another one
 * is running (from any thread, or from a callback) is refused at once. */

/* Example: three rectangles placed by the stand-in engine on a marker 1000 units
 * wide, 5 units between pieces. The whole program, which also checks the
 * placements, is built and run as a test of this library.
 *
 *   static int32_t g_placedSeen, g_markerLength;
 *   static int32_t OnPlaced(int32_t placed, int32_t markerLength) {
 *       g_placedSeen = placed;  // the pieces' placement words are filled now
 *       g_markerLength = markerLength;
 *       return 0;
 *   }
 *   ...
 *   const int32_t sizes[3][2] = {{300, 200}, {250, 400}, {100, 100}};
 *   AMPiece pieces[3] = {{{0}}};
 *   AMVertex corners[3][4];
 *   AMVertex* outlines[3];
 *   int32_t vertexCounts[3];
 *   for (int i = 0; i < 3; ++i) {
 *       const int32_t w = sizes[i][0], h = sizes[i][1];
 *       const int32_t xy[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
 *       for (int k = 0; k < 4; ++k) {
 *           corners[i][k].m_words[VAM_VERTEX_X] = xy[k][0];
 *           corners[i][k].m_words[VAM_VERTEX_Y] = xy[k][1];
 *       }
 *       outlines[i] = corners[i];
 *       vertexCounts[i] = 4;
 *       pieces[i].m_words[VAM_PIECE_OUTLINE] = i;
 *   }
 *   int32_t placed = TessellonAM(pieces, 3, vertexCounts, outlines, 3,
 *                                NULL, 0, NULL, 0, NULL, 0, 0, NULL, 0, NULL, 0,
 *                                1000, 5, // width, gap; 24 values not read:
 *                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
 *                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
 *                                OnPlaced, NULL, NULL);
 *   // placed == 3; for each piece, m_words[VAM_PIECE_PLACED] == 1 and its
 *   // outline lies moved by m_words[VAM_PIECE_X] and m_words[VAM_PIECE_Y].
 */

VAM_API int32_t TessellonAM(AMPiece* pieces, int32_t pieceCount,
                    const int32_t* vertexCounts, AMVertex* const* outlines,
                    int32_t outlineCount,
                    const AMRecord8* records8, int32_t records8Count,
                    const AMRecord44* records44, int32_t records44Count,
                    const AMRecord20* records20, int32_t value11, int32_t records20Count,
                    const AMRecord16* records16, int32_t records16Count,
                    const AMRecord68* records68, int32_t records68Count,
                    int32_t v17, int32_t v18, int32_t v19, int32_t v20, int32_t v21,
                    int32_t v22, int32_t v23, int32_t v24, int32_t v25, int32_t v26,
                    int32_t v27, int32_t v28, int32_t v29, int32_t v30, int32_t v31,
                    int32_t v32, int32_t v33, int32_t v34, int32_t v35, int32_t v36,
                    int32_t v37, int32_t v38, int32_t v39, int32_t v40, int32_t v41,
                    int32_t v42,
                    AMTwoIntCallback callback1, AMTwoIntCallback callback2,
                    AMOneIntCallback callback3);

VAM_API int32_t TessellonOpt(int32_t value1, AMPiece* pieces, int32_t pieceCount,
                     const int32_t* vertexCounts, AMVertex* const* outlines,
                     int32_t outlineCount,
                     const AMRecord8* records8, int32_t records8Count,
                     const AMRecord44* records44, int32_t records44Count,
                     const AMRecord20* records20, int32_t value12, int32_t records20Count,
                     const AMRecord16* records16, int32_t records16Count,
                     int32_t v16, int32_t v17, int32_t v18, int32_t v19, int32_t v20,
                     int32_t v21, int32_t v22, int32_t v23, int32_t v24, int32_t v25,
                     int32_t v26, int32_t v27, int32_t v28, int32_t v29, int32_t v30,
                     int32_t v31, int32_t v32, int32_t v33, int32_t v34, int32_t v35,
                     int32_t v36, int32_t v37, int32_t v38, int32_t v39, int32_t v40,
                     int32_t v41,
                     int32_t mode,
                     AMTwoIntCallback callback1, AMTwoIntCallback callback2,
                     AMOneIntCallback callback3);

/* The stand-in engine keeps a copy of the pieces (for TessellonOpt mode 1: their
 * placed flag and words 1 to 3) and returns its handle, 1 or more; 0 when the
 * pieces are refused or 64 environments are open. The copy outlives the
 * library's unloading the engine after the call. */
VAM_API int32_t GetTNOptEnvironment(const AMPiece* pieces, int32_t pieceCount);

/* Non-zero when the engine library was loaded, its entry point ran and the library
 * was unloaded again; the entry point's own result is not passed on. The stand-in
 * engine drops the environment that value names, if any. */
VAM_API int32_t DeleteTNOptEnvironment(int32_t value);

#ifdef __cplusplus
}
#endif

#endif
