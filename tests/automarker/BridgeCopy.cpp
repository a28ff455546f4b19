// The temporary bridge folders and the sample records of the bridge tests.
#include "BridgeCopy.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <fstream>

CBridgeCopy::CBridgeCopy(const std::string& enginePath) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vam-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_folder = pattern;
    std::filesystem::copy_file(VL_BRIDGE_FILE, BridgePath());
    if (!enginePath.empty()) std::filesystem::copy_file(enginePath, EnginePath());
}

CBridgeCopy::~CBridgeCopy() {
    if (m_bridge) dlclose(m_bridge);
    if (m_engine) dlclose(m_engine);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

bool CBridgeCopy::Load(const std::string& bridgeName) {
    const std::string name = bridgeName.empty() ? BridgePath().string() : bridgeName;
    m_bridge = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_bridge) return false;
    m_pfnTessellonAM = reinterpret_cast<decltype(m_pfnTessellonAM)>(dlsym(m_bridge, "TessellonAM"));
    m_pfnTessellonOpt =
        reinterpret_cast<decltype(m_pfnTessellonOpt)>(dlsym(m_bridge, "TessellonOpt"));
    m_pfnGetTNOptEnvironment = reinterpret_cast<decltype(m_pfnGetTNOptEnvironment)>(
        dlsym(m_bridge, "GetTNOptEnvironment"));
    m_pfnDeleteTNOptEnvironment = reinterpret_cast<decltype(m_pfnDeleteTNOptEnvironment)>(
        dlsym(m_bridge, "DeleteTNOptEnvironment"));
    return m_pfnTessellonAM && m_pfnTessellonOpt && m_pfnGetTNOptEnvironment &&
           m_pfnDeleteTNOptEnvironment;
}

CTNRecorder* CBridgeCopy::HoldEngine() {
    if (!m_engine) m_engine = dlopen(EnginePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_engine) return nullptr;
    auto pfn = reinterpret_cast<PFNTNRecorder>(dlsym(m_engine, "TNRecorder"));
    return pfn ? pfn() : nullptr;
}

std::vector<std::string> CBridgeCopy::Events() const {
    std::vector<std::string> events;
    std::ifstream file(m_folder / "engine-events.txt");
    for (std::string line; std::getline(file, line);) events.push_back(line);
    return events;
}

CAMSample CAMSample::Make(int pieceCount, const std::vector<int>& vertexCounts) {
    CAMSample s;
    s.m_pieces.resize(static_cast<std::size_t>(pieceCount));
    for (int i = 0; i < pieceCount; ++i)
        for (int w = 0; w < 29; ++w) s.m_pieces[i].m_words[w] = 1000 * (i + 1) + w;
    for (std::size_t j = 0; j < vertexCounts.size(); ++j) {
        std::vector<AMVertex> vertices(static_cast<std::size_t>(vertexCounts[j]));
        for (std::size_t k = 0; k < vertices.size(); ++k)
            for (int w = 0; w < 4; ++w)
                vertices[k].m_words[w] = static_cast<std::int32_t>(100000 * (j + 1) + 10 * k) + w;
        s.m_outlineVertices.push_back(std::move(vertices));
        s.m_vertexCounts.push_back(vertexCounts[j]);
    }
    // Distinct counts, so that a count passed in the wrong place shows.
    auto fill = [](auto& records, std::size_t count, std::int32_t base) {
        records.resize(count);
        for (std::size_t r = 0; r < records.size(); ++r)
            for (std::size_t w = 0; w < std::size(records[r].m_words); ++w)
                records[r].m_words[w] = base + static_cast<std::int32_t>(100 * r + w);
    };
    fill(s.m_records8, 2, 800000);
    fill(s.m_records44, 3, 440000);
    fill(s.m_records20, 4, 200000);
    fill(s.m_records16, 5, 160000);
    fill(s.m_records68, 6, 680000);
    for (int k = 0; k < 26; ++k) s.m_values[k] = 5000 + k;
    s.m_records20Value = 4711;
    s.m_optValue = 4712;
    s.PointAtVectors();
    return s;
}

void CAMSample::PointAtVectors() {
    m_outlinePointers.clear();
    for (auto& vertices : m_outlineVertices) m_outlinePointers.push_back(vertices.data());
    m_arrays.m_pPieces = m_pieces.data();
    m_arrays.m_pieceCount = static_cast<std::int32_t>(m_pieces.size());
    m_arrays.m_pVertexCounts = m_vertexCounts.data();
    m_arrays.m_ppOutlines = m_outlinePointers.data();
    m_arrays.m_outlineCount = static_cast<std::int32_t>(m_vertexCounts.size());
    m_arrays.m_pRecords8 = m_records8.data();
    m_arrays.m_records8Count = static_cast<std::int32_t>(m_records8.size());
    m_arrays.m_pRecords44 = m_records44.data();
    m_arrays.m_records44Count = static_cast<std::int32_t>(m_records44.size());
    m_arrays.m_pRecords20 = m_records20.data();
    m_arrays.m_records20Count = static_cast<std::int32_t>(m_records20.size());
    m_arrays.m_pRecords16 = m_records16.data();
    m_arrays.m_records16Count = static_cast<std::int32_t>(m_records16.size());
    m_arrays.m_pRecords68 = m_records68.data();
    m_arrays.m_records68Count = static_cast<std::int32_t>(m_records68.size());
}

std::int32_t CAMSample::CallAM(const CBridgeCopy& b) const {
    const std::int32_t* v = m_values;
    const CAMArrays& a = m_arrays;
    return b.m_pfnTessellonAM(
        const_cast<AMPiece*>(a.m_pPieces), a.m_pieceCount, a.m_pVertexCounts, a.m_ppOutlines,
        a.m_outlineCount, a.m_pRecords8, a.m_records8Count, a.m_pRecords44, a.m_records44Count,
        a.m_pRecords20, m_records20Value, a.m_records20Count, a.m_pRecords16,
        a.m_records16Count, a.m_pRecords68, a.m_records68Count, v[0], v[1], v[2], v[3], v[4],
        v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16], v[17],
        v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], m_pfnCallback1, m_pfnCallback2,
        m_pfnCallback3);
}

std::int32_t CAMSample::CallOpt(const CBridgeCopy& b) const {
    const std::int32_t* v = m_values;
    const CAMArrays& a = m_arrays;
    return b.m_pfnTessellonOpt(
        m_optValue, const_cast<AMPiece*>(a.m_pPieces), a.m_pieceCount, a.m_pVertexCounts,
        a.m_ppOutlines, a.m_outlineCount, a.m_pRecords8, a.m_records8Count, a.m_pRecords44,
        a.m_records44Count, a.m_pRecords20, m_records20Value, a.m_records20Count,
        a.m_pRecords16, a.m_records16Count, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
        v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16], v[17], v[18], v[19],
        v[20], v[21], v[22], v[23], v[24], v[25], m_mode, m_pfnCallback1, m_pfnCallback2,
        m_pfnCallback3);
}
