// The recording test engine: every entry point copies its arguments and arrays
// into CTNRecorder, runs the test's hook, writes the steered piece words and calls
// the bridge's callbacks as told.
#include "EngineEvents.h"
#include "TNRecorder.h"

#include <cstdint>

VL_ENGINE_EVENTS()

namespace {

CTNRecorder g_recorder;

template <class T>
std::int64_t Word(T value) {
    if constexpr (std::is_pointer_v<T>)
        return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(value));
    else
        return static_cast<std::int64_t>(value);
}

template <class T>
std::vector<T> CopyOf(const T* pArray, std::int32_t count) {
    if (!pArray || count <= 0) return {};
    return std::vector<T>(pArray, pArray + count);
}

struct CMarkerArrays {
    TNPiece* m_pPieces;
    std::int32_t m_pieceCount;
    TNOutline* m_pOutlines;
    AMVertex** m_ppVertices;
    std::int32_t m_outlineCount;
    AMRecord8* m_pRecords8;
    std::int32_t m_records8Count;
    TNRecord44* m_pRecords44;
    std::int32_t m_records44Count;
    AMRecord20* m_pRecords20;
    std::int32_t m_records20Count;
    AMRecord16* m_pRecords16;
    std::int32_t m_records16Count;
    AMRecord68* m_pRecords68;
    std::int32_t m_records68Count;
};

template <class... TArgs>
void Begin(const char* entry, TArgs... args) {
    CTNRecorder& r = g_recorder;
    ++r.m_calls;
    r.m_entry = entry;
    r.m_args = {Word(args)...};
}

std::int32_t RunMarker(const CMarkerArrays& a, AMTwoIntCallback pfn1, AMTwoIntCallback pfn2,
                       AMOneIntCallback pfn3) {
    CTNRecorder& r = g_recorder;
    r.m_pieces = CopyOf(a.m_pPieces, a.m_pieceCount);
    r.m_outlines = CopyOf(a.m_pOutlines, a.m_outlineCount);
    r.m_vertices.clear();
    for (std::int32_t j = 0; j < a.m_outlineCount; ++j)
        r.m_vertices.push_back(CopyOf(a.m_ppVertices[j], a.m_pOutlines[j].m_words[0]));
    r.m_records8 = CopyOf(a.m_pRecords8, a.m_records8Count);
    r.m_records44 = CopyOf(a.m_pRecords44, a.m_records44Count);
    r.m_records20 = CopyOf(a.m_pRecords20, a.m_records20Count);
    r.m_records16 = CopyOf(a.m_pRecords16, a.m_records16Count);
    r.m_records68 = CopyOf(a.m_pRecords68, a.m_records68Count);
    r.m_pfnCallback1 = pfn1;
    r.m_pfnCallback2 = pfn2;
    r.m_pfnCallback3 = pfn3;
    r.m_pLivePieces = a.m_pPieces;
    r.m_liveCount = a.m_pieceCount;
    if (r.m_during) r.m_during(r);
    if (r.m_callBack) {
        for (std::int32_t i = 0; i < a.m_pieceCount; ++i) {
            for (int w = 1; w <= 7; ++w) a.m_pPieces[i].m_words[w] = r.m_words[w - 1] + i;
            a.m_pPieces[i].m_words[20] = r.m_words[7] + i;
        }
        r.m_answers[1] = pfn2(r.m_callbackArgs[2], r.m_callbackArgs[3]);
        r.m_answers[2] = pfn3(r.m_callbackArgs[4]);
        r.m_answers[0] = pfn1(r.m_callbackArgs[0], r.m_callbackArgs[1]);
    }
    r.m_pLivePieces = nullptr;
    return r.m_result;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) CTNRecorder* TNRecorder() { return &g_recorder; }

std::int32_t Tessellon(
    std::int32_t p1, TNPiece* p2, std::int32_t p3, TNOutline* p4, AMVertex** p5,
    std::int32_t p6, AMRecord8* p7, std::int32_t p8, TNRecord44* p9, std::int32_t p10,
    AMRecord20* p11, std::int32_t p12, std::int32_t p13, AMRecord16* p14, std::int32_t p15,
    AMRecord68* p16, std::int32_t p17, std::int32_t p18, std::int32_t p19, std::int32_t p20,
    std::int32_t p21, std::int32_t p22, std::int32_t p23, std::int32_t p24, std::int32_t p25,
    std::int32_t p26, std::int32_t p27, std::int32_t p28, std::int32_t p29, std::int32_t p30,
    std::int32_t p31, std::int32_t p32, std::int32_t p33, std::int32_t p34, std::int32_t p35,
    std::int32_t p36, std::int32_t p37, std::int32_t p38, std::int32_t p39, std::int32_t p40,
    std::int32_t p41, std::int32_t p42, std::int32_t p43, std::int32_t p44, std::int32_t p45,
    std::int32_t p46, std::int32_t p47, std::int32_t p48, std::int32_t p49,
    AMTwoIntCallback p50, AMTwoIntCallback p51, AMOneIntCallback p52, std::int32_t p53) {
    Begin("Tessellon",
          p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14,
          p15, p16, p17, p18, p19, p20, p21, p22, p23, p24, p25, p26, p27, p28,
          p29, p30, p31, p32, p33, p34, p35, p36, p37, p38, p39, p40, p41, p42,
          p43, p44, p45, p46, p47, p48, p49, p50, p51, p52, p53);
    return RunMarker({p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p13, p14, p15, p16, p17}, p50,
                     p51, p52);
}

std::int32_t TessellonMOS(
    std::int32_t p1, std::int32_t p2, TNPiece* p3, std::int32_t p4, TNOutline* p5,
    AMVertex** p6, std::int32_t p7, AMRecord8* p8, std::int32_t p9, TNRecord44* p10,
    std::int32_t p11, AMRecord20* p12, std::int32_t p13, std::int32_t p14, AMRecord16* p15,
    std::int32_t p16, std::int32_t p17, std::int32_t p18, std::int32_t p19, std::int32_t p20,
    std::int32_t p21, std::int32_t p22, std::int32_t p23, std::int32_t p24, std::int32_t p25,
    std::int32_t p26, std::int32_t p27, std::int32_t p28, std::int32_t p29, std::int32_t p30,
    std::int32_t p31, std::int32_t p32, std::int32_t p33, std::int32_t p34, std::int32_t p35,
    std::int32_t p36, std::int32_t p37, std::int32_t p38, std::int32_t p39, std::int32_t p40,
    std::int32_t p41, std::int32_t p42, std::int32_t p43, std::int32_t p44, std::int32_t p45,
    std::int32_t p46, std::int32_t p47, std::int32_t p48, std::int32_t p49, std::int32_t p50,
    std::int32_t p51, std::int32_t p52, std::int32_t p53, std::int32_t p54, std::int32_t p55,
    AMTwoIntCallback p56, AMTwoIntCallback p57, AMOneIntCallback p58, std::int32_t p59) {
    Begin("TessellonMOS",
          p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14,
          p15, p16, p17, p18, p19, p20, p21, p22, p23, p24, p25, p26, p27, p28,
          p29, p30, p31, p32, p33, p34, p35, p36, p37, p38, p39, p40, p41, p42,
          p43, p44, p45, p46, p47, p48, p49, p50, p51, p52, p53, p54, p55, p56,
          p57, p58, p59);
    return RunMarker({p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p14, p15, p16, nullptr, 0},
                     p56, p57, p58);
}

std::int32_t GetTNEnvironment(TNPiece* pieces, std::int32_t pieceCount) {
    Begin("GetTNEnvironment", pieces, pieceCount);
    g_recorder.m_pieces = CopyOf(pieces, pieceCount);
    if (g_recorder.m_during) g_recorder.m_during(g_recorder);
    return g_recorder.m_result;
}

std::int32_t DeleteTNEnvironment(std::int32_t value) {
    Begin("DeleteTNEnvironment", value);
    if (g_recorder.m_during) g_recorder.m_during(g_recorder);
    return g_recorder.m_result;
}

}  // extern "C"
