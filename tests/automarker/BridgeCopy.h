// CBridgeCopy: a temporary folder holding a copy of libVarnolithAM.so beside one
// engine variant (or none), with the bridge loaded by dlopen as an outside program
// loads it. Also the sample records the bridge tests pass in.
#pragma once

#include "TNRecorder.h"
#include "automarker/TNInput.h"
#include "automarker/public/VarnolithAM.h"

#include <filesystem>
#include <string>
#include <vector>

class CBridgeCopy {
public:
    // enginePath: the engine file to place beside the bridge as libtnapi.so, or
    // empty for a folder without an engine.
    explicit CBridgeCopy(const std::string& enginePath);
    CBridgeCopy(const CBridgeCopy&) = delete;
    CBridgeCopy& operator=(const CBridgeCopy&) = delete;
    ~CBridgeCopy();

    // Loads the bridge copy; bridgeName is how dlopen is asked (default: the
    // absolute path). False when it failed.
    bool Load(const std::string& bridgeName = {});
    // Loads the engine copy into the test too, so it stays loaded between the
    // bridge's calls and the test can steer it; its recorder, or null.
    CTNRecorder* HoldEngine();
    // The load and unload marks the engine left in the folder.
    std::vector<std::string> Events() const;

    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path BridgePath() const { return m_folder / "libVarnolithAM.so"; }
    std::filesystem::path EnginePath() const { return m_folder / "libtnapi.so"; }

    decltype(&TessellonAM) m_pfnTessellonAM = nullptr;
    decltype(&TessellonOpt) m_pfnTessellonOpt = nullptr;
    decltype(&GetTNOptEnvironment) m_pfnGetTNOptEnvironment = nullptr;
    decltype(&DeleteTNOptEnvironment) m_pfnDeleteTNOptEnvironment = nullptr;

private:
    std::filesystem::path m_folder;
    void* m_bridge = nullptr;
    void* m_engine = nullptr;
};

// A complete set of caller arguments; every word is a distinct sentinel, and the
// argument fields point at the vectors until a test changes them.
struct CAMSample {
    std::vector<AMPiece> m_pieces;
    std::vector<std::vector<AMVertex>> m_outlineVertices;
    std::vector<std::int32_t> m_vertexCounts;
    std::vector<AMVertex*> m_outlinePointers;
    std::vector<AMRecord8> m_records8;
    std::vector<AMRecord44> m_records44;
    std::vector<AMRecord20> m_records20;
    std::vector<AMRecord16> m_records16;
    std::vector<AMRecord68> m_records68;

    CAMArrays m_arrays;  // the arrays as passed, with their counts
    std::int32_t m_records20Value = 0;
    std::int32_t m_values[26] = {};
    std::int32_t m_optValue = 0;
    std::int32_t m_mode = 0;
    AMTwoIntCallback m_pfnCallback1 = nullptr;
    AMTwoIntCallback m_pfnCallback2 = nullptr;
    AMOneIntCallback m_pfnCallback3 = nullptr;

    // Sentinel records: pieceCount pieces, outlines with the given vertex counts,
    // 2, 3, 4, 5 and 6 records of kinds 8, 44, 20, 16 and 68, values 5000 to 5025.
    static CAMSample Make(int pieceCount, const std::vector<int>& vertexCounts);
    // Points the argument fields at the vectors again.
    void PointAtVectors();

    std::int32_t CallAM(const CBridgeCopy& bridge) const;
    std::int32_t CallOpt(const CBridgeCopy& bridge) const;
};
