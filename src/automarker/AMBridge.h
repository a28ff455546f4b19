// The bridge's four operations behind the library's exports: load the engine
// beside the bridge, check and convert the caller's records, call the engine with
// its argument list, then free everything and unload the engine. None of them lets
// an exception out.
#pragma once

#include "automarker/TNInput.h"

#include <cstdint>

// The caller's arguments of TessellonAM or TessellonOpt.
struct CAMCall {
    CAMArrays m_arrays;
    AMPiece* m_pCallerPieces = nullptr;  // written back through callback 1
    std::int32_t m_optValue = 0;         // TessellonOpt argument 1
    std::int32_t m_records20Value = 0;   // the value passed beside the AMRecord20 array
    std::int32_t m_values[26] = {};      // the 26 values passed on to the engine
    std::int32_t m_mode = 0;             // TessellonOpt only
    AMTwoIntCallback m_pfnCallback1 = nullptr;
    AMTwoIntCallback m_pfnCallback2 = nullptr;
    AMOneIntCallback m_pfnCallback3 = nullptr;
};

std::int32_t RunTessellonAM(const CAMCall& call) noexcept;
// m_arrays.m_pRecords68 and its count are not used.
std::int32_t RunTessellonOpt(const CAMCall& call) noexcept;
std::int32_t RunGetTNOptEnvironment(const AMPiece* pPieces, std::int32_t pieceCount) noexcept;
std::int32_t RunDeleteTNOptEnvironment(std::int32_t value) noexcept;
