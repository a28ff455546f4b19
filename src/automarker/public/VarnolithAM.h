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
 * defines them (see the engine's documentation).
 */

/* The caller's piece: 29 words. Words 1 to 7 and 16 are written back while the
 * engine runs (through callback 1 only); no other word of any record is written. */
typedef struct AMPiece { int32_t m_words[29]; } AMPiece;
/* One outline vertex: 4 words. */
typedef struct AMVertex { int32_t m_words[4]; } AMVertex;
typedef struct AMRecord8 { int32_t m_words[2]; } AMRecord8;
/* Word 0 is not passed on; the engine receives word 10 first, then words 1 to 9. */
typedef struct AMRecord44 { int32_t m_words[11]; } AMRecord44;
typedef struct AMRecord20 { int32_t m_words[5]; } AMRecord20;
typedef struct AMRecord16 { int32_t m_words[4]; } AMRecord16;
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

#if defined(__GNUC__)
#define VAM_API __attribute__((visibility("default")))
#else
#define VAM_API
#endif

/* The engine library "libtnapi.so" is loaded from the folder that holds this
 * library, never through the search path, at the start of every call and unloaded
 * at its end. One call runs at a time per process: a call made while another one
 * is running (from any thread, or from a callback) is refused at once. */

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

VAM_API int32_t GetTNOptEnvironment(const AMPiece* pieces, int32_t pieceCount);

/* Non-zero when the engine library was loaded, its entry point ran and the library
 * was unloaded again; the entry point's own result is not passed on. */
VAM_API int32_t DeleteTNOptEnvironment(int32_t value);

#ifdef __cplusplus
}
#endif

#endif
