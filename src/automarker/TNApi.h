// The marker engine's side of the bridge: the engine's own records and the
// prototypes of the four entry points of "libtnapi.so". Shared by the bridge,
// which looks the entry points up by name, and by the stand-in engine.
#pragma once

#include "automarker/public/VarnolithAM.h"

#include <cstdint>

// The engine's piece: 32 words, built from one AMPiece (see TNInput.h).
struct TNPiece { std::int32_t m_words[32]; };
// One entry of the outline table: the vertex count, then two words left 0.
struct TNOutline { std::int32_t m_words[3]; };
// The engine's copy of an AMRecord44: word 0 = caller word 10, words 1 to 9 =
// caller words 1 to 9, word 10 = 0.
struct TNRecord44 { std::int32_t m_words[11]; };

static_assert(sizeof(AMPiece) == 116);
static_assert(sizeof(TNPiece) == 128);
static_assert(sizeof(AMVertex) == 16);
static_assert(sizeof(TNOutline) == 12);
static_assert(sizeof(AMRecord8) == 8);
static_assert(sizeof(AMRecord44) == 44);
static_assert(sizeof(TNRecord44) == 44);
static_assert(sizeof(AMRecord20) == 20);
static_assert(sizeof(AMRecord16) == 16);
static_assert(sizeof(AMRecord68) == 68);

// The engine's entry points (C calling convention). Numbers in the parameter names
// are the argument positions; the callbacks the engine gets are the bridge's own.
#define TN_API __attribute__((visibility("default")))

extern "C" {

TN_API std::int32_t Tessellon(
    std::int32_t a1One, TNPiece* a2Pieces, std::int32_t a3PieceCount,
    TNOutline* a4Outlines, AMVertex** a5Vertices, std::int32_t a6OutlineCount,
    AMRecord8* a7Records8, std::int32_t a8Records8Count,
    TNRecord44* a9Records44, std::int32_t a10Records44Count,
    AMRecord20* a11Records20, std::int32_t a12Value, std::int32_t a13Records20Count,
    AMRecord16* a14Records16, std::int32_t a15Records16Count,
    AMRecord68* a16Records68, std::int32_t a17Records68Count,
    std::int32_t a18, std::int32_t a19, std::int32_t a20, std::int32_t a21,
    std::int32_t a22, std::int32_t a23, std::int32_t a24, std::int32_t a25,
    std::int32_t a26, std::int32_t a27, std::int32_t a28, std::int32_t a29,
    std::int32_t a30, std::int32_t a31, std::int32_t a32, std::int32_t a33,
    std::int32_t a34, std::int32_t a35,
    std::int32_t a36Zero, std::int32_t a37Zero, std::int32_t a38Zero,
    std::int32_t a39Zero, std::int32_t a40Zero, std::int32_t a41Zero,
    std::int32_t a42, std::int32_t a43, std::int32_t a44, std::int32_t a45,
    std::int32_t a46, std::int32_t a47, std::int32_t a48, std::int32_t a49,
    AMTwoIntCallback a50Callback1, AMTwoIntCallback a51Callback2,
    AMOneIntCallback a52Callback3, std::int32_t a53Zero);

TN_API std::int32_t TessellonMOS(
    std::int32_t a1One, std::int32_t a2Value, TNPiece* a3Pieces,
    std::int32_t a4PieceCount, TNOutline* a5Outlines, AMVertex** a6Vertices,
    std::int32_t a7OutlineCount,
    AMRecord8* a8Records8, std::int32_t a9Records8Count,
    TNRecord44* a10Records44, std::int32_t a11Records44Count,
    AMRecord20* a12Records20, std::int32_t a13Value, std::int32_t a14Records20Count,
    AMRecord16* a15Records16, std::int32_t a16Records16Count,
    std::int32_t a17Zero, std::int32_t a18Zero, std::int32_t a19Zero,
    std::int32_t a20Zero, std::int32_t a21Zero, std::int32_t a22Zero,
    std::int32_t a23, std::int32_t a24, std::int32_t a25, std::int32_t a26,
    std::int32_t a27, std::int32_t a28, std::int32_t a29, std::int32_t a30,
    std::int32_t a31, std::int32_t a32, std::int32_t a33, std::int32_t a34,
    std::int32_t a35, std::int32_t a36, std::int32_t a37, std::int32_t a38,
    std::int32_t a39, std::int32_t a40,
    std::int32_t a41Zero, std::int32_t a42Zero, std::int32_t a43Zero,
    std::int32_t a44Zero, std::int32_t a45Zero, std::int32_t a46Zero,
    std::int32_t a47, std::int32_t a48, std::int32_t a49, std::int32_t a50,
    std::int32_t a51, std::int32_t a52, std::int32_t a53, std::int32_t a54,
    std::int32_t a55Mode,
    AMTwoIntCallback a56Callback1, AMTwoIntCallback a57Callback2,
    AMOneIntCallback a58Callback3, std::int32_t a59Zero);

TN_API std::int32_t GetTNEnvironment(TNPiece* pieces, std::int32_t pieceCount);

TN_API std::int32_t DeleteTNEnvironment(std::int32_t value);

}  // extern "C"

using PFNTessellon = decltype(&Tessellon);
using PFNTessellonMOS = decltype(&TessellonMOS);
using PFNGetTNEnvironment = decltype(&GetTNEnvironment);
using PFNDeleteTNEnvironment = decltype(&DeleteTNEnvironment);

// The engine library's file name; it must lie beside the bridge.
inline constexpr const char* kTNEngineFileName = "libtnapi.so";
