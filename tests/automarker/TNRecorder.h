// CTNRecorder: the state of the recording test engine, which the test reaches by
// loading the same engine file itself. The test steers what the engine does and
// reads back every argument and a copy of every array the bridge handed over.
#pragma once

#include "automarker/TNApi.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CTNRecorder {
    // Steering.
    std::int32_t m_result = 0;          // what every entry point returns
    bool m_callBack = true;             // Tessellon(MOS): call callbacks 2, 3, then 1
    std::int32_t m_words[8] = {};       // + piece index: piece words 1 to 7 and 20
    std::int32_t m_callbackArgs[5] = {};  // callback 1 (a, b), 2 (a, b), 3 (a)
    std::function<void(CTNRecorder&)> m_during;  // runs inside the entry point first

    // Recorded by the last call.
    int m_calls = 0;
    std::string m_entry;
    std::vector<std::int64_t> m_args;  // m_args[k - 1] is argument k; pointers as addresses
    std::vector<TNPiece> m_pieces;
    std::vector<TNOutline> m_outlines;
    std::vector<std::vector<AMVertex>> m_vertices;
    std::vector<AMRecord8> m_records8;
    std::vector<TNRecord44> m_records44;
    std::vector<AMRecord20> m_records20;
    std::vector<AMRecord16> m_records16;
    std::vector<AMRecord68> m_records68;
    AMTwoIntCallback m_pfnCallback1 = nullptr;
    AMTwoIntCallback m_pfnCallback2 = nullptr;
    AMOneIntCallback m_pfnCallback3 = nullptr;
    std::int32_t m_answers[3] = {};      // what callbacks 1, 2 and 3 returned
    TNPiece* m_pLivePieces = nullptr;    // the bridge's array; valid during the call only
    std::int32_t m_liveCount = 0;

    void Reset() { *this = CTNRecorder{}; }
};

extern "C" CTNRecorder* TNRecorder();
using PFNTNRecorder = decltype(&TNRecorder);
