// The bridge against the recording engine: the record mappings word by word, the
// argument positions of both engine calls, the results, the refusals of bad counts
// and of calls made while another runs, and the back-copy through callback 1.
#include "BridgeCopy.h"
#include "CallerLog.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <thread>

namespace {

constexpr std::int64_t kAnyPointer = LLONG_MIN;  // a non-null pointer to a copy

class CRecordingBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_bridge.Load());
        m_recorder = m_bridge.HoldEngine();
        ASSERT_NE(m_recorder, nullptr);
        m_recorder->Reset();
        m_recorder->m_result = 4242;
        const std::int32_t words[8] = {51, 52, 53, 54, 55, 56, 57, 60};
        std::copy(std::begin(words), std::end(words), m_recorder->m_words);
        const std::int32_t args[5] = {7, 8, 9, 10, 6};
        std::copy(std::begin(args), std::end(args), m_recorder->m_callbackArgs);
        g_callerLog.Reset();
        m_sample = CAMSample::Make(3, {4, 0, 2});
        m_sample.PointAtVectors();
        m_sample.m_values[3] = -5003;  // negative values must keep their sign
        m_sample.m_pfnCallback1 = CallerCallback1;
        m_sample.m_pfnCallback2 = CallerCallback2;
        m_sample.m_pfnCallback3 = CallerCallback3;
        g_callerLog.Watch(m_sample.m_pieces);
    }
    void TearDown() override { g_callerLog.Reset(); }

    // Checks the recorded arguments against expected values; kAnyPointer asks for
    // a non-null pointer that is none of the caller's arrays.
    void ExpectArguments(const std::vector<std::int64_t>& expected) {
        ASSERT_EQ(m_recorder->m_args.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            SCOPED_TRACE("argument " + std::to_string(k + 1));
            const std::int64_t got = m_recorder->m_args[k];
            if (expected[k] != kAnyPointer) {
                EXPECT_EQ(got, expected[k]);
                continue;
            }
            EXPECT_NE(got, 0);
            const CAMArrays& a = m_sample.m_arrays;
            for (const void* caller : {static_cast<const void*>(a.m_pPieces),
                                       static_cast<const void*>(a.m_ppOutlines),
                                       static_cast<const void*>(a.m_pRecords8),
                                       static_cast<const void*>(a.m_pRecords44),
                                       static_cast<const void*>(a.m_pRecords20),
                                       static_cast<const void*>(a.m_pRecords16),
                                       static_cast<const void*>(a.m_pRecords68)})
                EXPECT_NE(got, static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(caller)));
        }
    }

    // The value a passed-on value has at the engine: caller value k (0 to 25).
    std::vector<std::int64_t> Values(int from, int to) const {
        std::vector<std::int64_t> values;
        for (int k = from; k <= to; ++k) values.push_back(m_sample.m_values[k]);
        return values;
    }

    CBridgeCopy m_bridge{VL_RECORDING_ENGINE_FILE};
    CTNRecorder* m_recorder = nullptr;
    CAMSample m_sample;
};

std::vector<std::int64_t> Join(std::initializer_list<std::vector<std::int64_t>> parts) {
    std::vector<std::int64_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(CRecordingBridgeTest, PieceBecomesEnginePieceWordByWord) {
    for (int w = 0; w < 29; ++w) m_sample.m_pieces[0].m_words[w] = w;
    const std::vector<AMPiece> sent = m_sample.m_pieces;  // before the back-copy
    EXPECT_EQ(m_sample.CallAM(m_bridge), 4242);
    ASSERT_EQ(m_recorder->m_pieces.size(), 3u);
    const std::vector<std::int32_t> first(m_recorder->m_pieces[0].m_words,
                                          m_recorder->m_pieces[0].m_words + 32);
    EXPECT_EQ(first, (std::vector<std::int32_t>{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                11, 12, 13, 14, 15, 28, -1, 0,  0,  16, 17,
                                                18, 19, 20, 21, 22, 23, 24, 25, 26, 27}));
    // Source word of every engine word: -1 and -2 stand for the constants -1 and 0.
    const int source[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                            28, -1, -2, -2, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    for (int i = 1; i < 3; ++i)
        for (int w = 0; w < 32; ++w) {
            SCOPED_TRACE("piece " + std::to_string(i) + " word " + std::to_string(w));
            const std::int32_t expected = source[w] >= 0 ? sent[i].m_words[source[w]]
                                                         : (source[w] == -1 ? -1 : 0);
            EXPECT_EQ(m_recorder->m_pieces[i].m_words[w], expected);
        }
}

TEST_F(CRecordingBridgeTest, OutlinesAndRecordsReachTheEngineAsCopies) {
    for (int w = 0; w < 11; ++w) m_sample.m_records44[1].m_words[w] = w;
    EXPECT_EQ(m_sample.CallAM(m_bridge), 4242);
    const CTNRecorder& r = *m_recorder;

    ASSERT_EQ(r.m_outlines.size(), 3u);
    for (std::size_t j = 0; j < 3; ++j) {
        SCOPED_TRACE("outline " + std::to_string(j));
        EXPECT_EQ(r.m_outlines[j].m_words[0], m_sample.m_vertexCounts[j]);
        EXPECT_EQ(r.m_outlines[j].m_words[1], 0);
        EXPECT_EQ(r.m_outlines[j].m_words[2], 0);
        ASSERT_EQ(r.m_vertices[j].size(), m_sample.m_outlineVertices[j].size());
        for (std::size_t k = 0; k < r.m_vertices[j].size(); ++k)
            EXPECT_EQ(0, std::memcmp(&r.m_vertices[j][k], &m_sample.m_outlineVertices[j][k],
                                     sizeof(AMVertex)));
    }

    // The 44-byte record: caller word 10 first, words 1 to 9, and a zeroed last word.
    ASSERT_EQ(r.m_records44.size(), 3u);
    const std::vector<std::int32_t> converted(r.m_records44[1].m_words,
                                              r.m_records44[1].m_words + 11);
    EXPECT_EQ(converted, (std::vector<std::int32_t>{10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    for (std::size_t k : {0u, 2u}) {
        const std::int32_t* from = m_sample.m_records44[k].m_words;
        const std::int32_t* to = r.m_records44[k].m_words;
        EXPECT_EQ(to[0], from[10]);
        for (int w = 1; w <= 9; ++w) EXPECT_EQ(to[w], from[w]);
        EXPECT_EQ(to[10], 0);
    }

    auto same = [](const auto& copies, const auto& originals) {
        return copies.size() == originals.size() &&
               std::memcmp(copies.data(), originals.data(),
                           copies.size() * sizeof(originals[0])) == 0;
    };
    EXPECT_TRUE(same(r.m_records8, m_sample.m_records8));
    EXPECT_TRUE(same(r.m_records20, m_sample.m_records20));
    EXPECT_TRUE(same(r.m_records16, m_sample.m_records16));
    EXPECT_TRUE(same(r.m_records68, m_sample.m_records68));
}

TEST_F(CRecordingBridgeTest, TessellonGetsEveryArgumentInItsPlace) {
    EXPECT_EQ(m_sample.CallAM(m_bridge), 4242);
    EXPECT_EQ(m_recorder->m_entry, "Tessellon");
    ExpectArguments(Join({{1, kAnyPointer, 3, kAnyPointer, kAnyPointer, 3, kAnyPointer, 2,
                           kAnyPointer, 3, kAnyPointer, 4711, 4, kAnyPointer, 5, kAnyPointer, 6},
                          Values(0, 17),
                          {0, 0, 0, 0, 0, 0},
                          Values(18, 25),
                          {kAnyPointer, kAnyPointer, kAnyPointer, 0}}));
    const auto& a = m_recorder->m_args;
    EXPECT_NE(a[49], a[50]);
    EXPECT_NE(a[49], a[51]);
    EXPECT_NE(a[50], a[51]);
}

TEST_F(CRecordingBridgeTest, TessellonMOSGetsEveryArgumentInItsPlace) {
    for (std::int32_t mode : {0, 1, 4}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        m_sample.m_mode = mode;
        EXPECT_EQ(m_sample.CallOpt(m_bridge), 4242);
        EXPECT_EQ(m_recorder->m_entry, "TessellonMOS");
        ExpectArguments(Join({{1, 4712, kAnyPointer, 3, kAnyPointer, kAnyPointer, 3, kAnyPointer,
                               2, kAnyPointer, 3, kAnyPointer, 4711, 4, kAnyPointer, 5},
                              {0, 0, 0, 0, 0, 0},
                              Values(0, 17),
                              {0, 0, 0, 0, 0, 0},
                              Values(18, 25),
                              {mode, kAnyPointer, kAnyPointer, kAnyPointer, 0}}));
        EXPECT_EQ(m_recorder->m_pieces.size(), 3u);
        EXPECT_EQ(m_recorder->m_records44.size(), 3u);
    }
}

TEST_F(CRecordingBridgeTest, PositionsTravelBackOnlyThroughCallback1) {
    for (bool marker : {true, false}) {
        SCOPED_TRACE(marker ? "TessellonAM" : "TessellonOpt");
        g_callerLog.Reset();
        g_callerLog.Watch(m_sample.m_pieces);
        const std::vector<AMPiece> before = m_sample.m_pieces;
        // The engine has written its words before it calls 2 and 3; only 1 copies.
        EXPECT_EQ(marker ? m_sample.CallAM(m_bridge) : m_sample.CallOpt(m_bridge), 4242);
        const auto calls = g_callerLog.Calls();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].m_which, 2);
        EXPECT_EQ(calls[1].m_which, 3);
        EXPECT_EQ(calls[2].m_which, 1);
        for (std::size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE("piece " + std::to_string(i));
            EXPECT_TRUE(SameWords(calls[0].m_pieces[i], before[i]));
            EXPECT_TRUE(SameWords(calls[1].m_pieces[i], before[i]));
            const auto n = static_cast<std::int32_t>(i);
            for (int w = 0; w < 29; ++w) {
                std::int32_t expected = before[i].m_words[w];
                if (w >= 1 && w <= 7) expected = 50 + w + n;
                if (w == 16) expected = 60 + n;
                EXPECT_EQ(calls[2].m_pieces[i].m_words[w], expected) << "word " << w;
                EXPECT_EQ(m_sample.m_pieces[i].m_words[w], expected) << "word " << w;
            }
        }
        m_sample.m_pieces = before;
        m_sample.PointAtVectors();
    }
}

TEST_F(CRecordingBridgeTest, CallbacksPassArgumentsAndAnswersThrough) {
    for (bool marker : {true, false}) {
        SCOPED_TRACE(marker ? "TessellonAM" : "TessellonOpt");
        g_callerLog.Reset();
        (marker ? m_sample.CallAM(m_bridge) : m_sample.CallOpt(m_bridge));
        const auto calls = g_callerLog.Calls();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].m_a, 9);
        EXPECT_EQ(calls[0].m_b, 10);
        EXPECT_EQ(calls[1].m_a, 6);
        EXPECT_EQ(calls[2].m_a, 7);
        EXPECT_EQ(calls[2].m_b, 8);
        EXPECT_EQ(m_recorder->m_answers[0], 107);
        EXPECT_EQ(m_recorder->m_answers[1], 209);
        EXPECT_EQ(m_recorder->m_answers[2], 306);
    }
    // Missing caller callbacks are skipped; the back-copy still happens.
    m_sample.m_pfnCallback1 = nullptr;
    m_sample.m_pfnCallback2 = nullptr;
    m_sample.m_pfnCallback3 = nullptr;
    EXPECT_EQ(m_sample.CallAM(m_bridge), 4242);
    EXPECT_EQ(m_recorder->m_answers[0], 0);
    EXPECT_EQ(m_sample.m_pieces[2].m_words[16], 62);
}

TEST_F(CRecordingBridgeTest, WithoutCallback1TheCallerRecordsStayUntouched) {
    const CAMSample original = m_sample;
    m_recorder->m_callBack = false;
    m_recorder->m_result = -7;
    EXPECT_EQ(m_sample.CallAM(m_bridge), -7);
    EXPECT_EQ(m_sample.CallOpt(m_bridge), -7);
    for (std::size_t i = 0; i < original.m_pieces.size(); ++i)
        EXPECT_TRUE(SameWords(m_sample.m_pieces[i], original.m_pieces[i]));
    EXPECT_EQ(0, std::memcmp(m_sample.m_records44.data(), original.m_records44.data(),
                             sizeof(AMRecord44) * original.m_records44.size()));
    EXPECT_TRUE(g_callerLog.Calls().empty());
}

TEST_F(CRecordingBridgeTest, EngineResultsAndPieceCountResults) {
    struct SCase {
        const char* m_name;
        std::int32_t m_pieceCount;
        std::int32_t m_engineResult;
        std::int32_t m_expected;
        bool m_engineRuns;
    } const cases[] = {
        {"engine result passed on", 3, 123456, 123456, true},
        {"negative engine result passed on", 3, -111, -111, true},
        {"no pieces", 0, 5, -111, false},
        {"negative piece count", -4, 5, -111, false},
    };
    for (const SCase& c : cases)
        for (bool marker : {true, false}) {
            SCOPED_TRACE(std::string(c.m_name) + (marker ? " / TessellonAM" : " / TessellonOpt"));
            m_recorder->m_calls = 0;
            m_recorder->m_result = c.m_engineResult;
            m_sample.m_arrays.m_pieceCount = c.m_pieceCount;
            EXPECT_EQ(marker ? m_sample.CallAM(m_bridge) : m_sample.CallOpt(m_bridge),
                      c.m_expected);
            EXPECT_EQ(m_recorder->m_calls, c.m_engineRuns ? 1 : 0);
        }
    m_sample.m_arrays.m_pieceCount = 3;
    for (std::int32_t mode : {-1, 2, 3, 5}) {
        m_sample.m_mode = mode;
        EXPECT_EQ(m_sample.CallOpt(m_bridge), -1) << "mode " << mode;
    }
}

TEST_F(CRecordingBridgeTest, BadCountsAndMissingArraysAreRefusedBeforeTheEngineRuns) {
    struct SCase {
        const char* m_name;
        std::function<void(CAMSample&)> m_spoil;
        bool m_opt;  // TessellonOpt reads this argument too
    } const cases[] = {
        {"outline count", [](CAMSample& s) { s.m_arrays.m_outlineCount = -1; }, true},
        {"vertex count", [](CAMSample& s) { s.m_vertexCounts[2] = -2; }, true},
        {"records8 count", [](CAMSample& s) { s.m_arrays.m_records8Count = -1; }, true},
        {"records44 count", [](CAMSample& s) { s.m_arrays.m_records44Count = INT32_MIN; }, true},
        {"records20 count", [](CAMSample& s) { s.m_arrays.m_records20Count = -1; }, true},
        {"records16 count", [](CAMSample& s) { s.m_arrays.m_records16Count = -1; }, true},
        {"records68 count", [](CAMSample& s) { s.m_arrays.m_records68Count = -1; }, false},
        {"no piece array", [](CAMSample& s) { s.m_arrays.m_pPieces = nullptr; }, true},
        {"no vertex counts", [](CAMSample& s) { s.m_arrays.m_pVertexCounts = nullptr; }, true},
        {"no outline pointers", [](CAMSample& s) { s.m_arrays.m_ppOutlines = nullptr; }, true},
        {"no outline", [](CAMSample& s) { s.m_outlinePointers[0] = nullptr; }, true},
        {"no records44", [](CAMSample& s) { s.m_arrays.m_pRecords44 = nullptr; }, true},
        {"no records68", [](CAMSample& s) { s.m_arrays.m_pRecords68 = nullptr; }, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_name);
        CAMSample spoiled = m_sample;
        spoiled.PointAtVectors();
        c.m_spoil(spoiled);
        m_recorder->m_calls = 0;
        EXPECT_EQ(spoiled.CallAM(m_bridge), -111);
        EXPECT_EQ(spoiled.CallOpt(m_bridge), c.m_opt ? -111 : 4242);
        EXPECT_EQ(m_recorder->m_calls, c.m_opt ? 0 : 1);
    }
    // An empty outline may come without vertices; empty record arrays without arrays.
    m_sample.m_outlinePointers[1] = nullptr;
    m_sample.m_arrays.m_pRecords8 = nullptr;
    m_sample.m_arrays.m_records8Count = 0;
    EXPECT_EQ(m_sample.CallAM(m_bridge), 4242);
    EXPECT_NE(m_recorder->m_args[4], 0);
    EXPECT_NE(m_recorder->m_args[6], 0);
    EXPECT_EQ(m_recorder->m_args[7], 0);
    EXPECT_TRUE(m_recorder->m_vertices[1].empty());

    EXPECT_EQ(m_bridge.m_pfnGetTNOptEnvironment(m_sample.m_arrays.m_pPieces, -1), 0);
    EXPECT_EQ(m_bridge.m_pfnGetTNOptEnvironment(nullptr, 2), 0);
    EXPECT_EQ(m_recorder->m_entry, "Tessellon");
}

TEST_F(CRecordingBridgeTest, EnvironmentCallsPassTheirArguments) {
    m_recorder->m_result = 31;
    EXPECT_EQ(m_bridge.m_pfnGetTNOptEnvironment(m_sample.m_arrays.m_pPieces, 3), 31);
    EXPECT_EQ(m_recorder->m_entry, "GetTNEnvironment");
    ASSERT_EQ(m_recorder->m_pieces.size(), 3u);
    EXPECT_EQ(m_recorder->m_pieces[2].m_words[16], m_sample.m_pieces[2].m_words[28]);
    EXPECT_EQ(m_recorder->m_pieces[2].m_words[17], -1);
    EXPECT_EQ(m_recorder->m_args[1], 3);

    // No pieces still reaches the engine, with an empty but valid array.
    EXPECT_EQ(m_bridge.m_pfnGetTNOptEnvironment(nullptr, 0), 31);
    EXPECT_EQ(m_recorder->m_entry, "GetTNEnvironment");
    EXPECT_NE(m_recorder->m_args[0], 0);
    EXPECT_EQ(m_recorder->m_args[1], 0);

    // The engine's answer is dropped: the caller learns that the unload worked.
    for (std::int32_t engineResult : {0, -5, 9}) {
        m_recorder->m_result = engineResult;
        EXPECT_NE(m_bridge.m_pfnDeleteTNOptEnvironment(-98765), 0);
        EXPECT_EQ(m_recorder->m_entry, "DeleteTNEnvironment");
        EXPECT_EQ(m_recorder->m_args, (std::vector<std::int64_t>{-98765}));
    }
}

TEST_F(CRecordingBridgeTest, CallsMadeWhileACallRunsAreRefused) {
    std::vector<std::int32_t> nested;
    auto callAll = [&] {
        CAMSample inner = m_sample;
        inner.PointAtVectors();
        inner.m_pfnCallback1 = inner.m_pfnCallback2 = nullptr;
        inner.m_pfnCallback3 = nullptr;
        nested.push_back(inner.CallAM(m_bridge));
        nested.push_back(inner.CallOpt(m_bridge));
        nested.push_back(m_bridge.m_pfnGetTNOptEnvironment(inner.m_arrays.m_pPieces, 3));
        nested.push_back(m_bridge.m_pfnDeleteTNOptEnvironment(1));
    };
    // From inside the engine, from another thread, and from the caller's callback.
    m_recorder->m_during = [&](CTNRecorder&) {
        callAll();
        std::thread other(callAll);
        other.join();
    };
    g_callerLog.m_inCallback1 = callAll;
    const int runsBefore = m_recorder->m_calls;
    EXPECT_EQ(m_sample.CallAM(m_bridge), 4242);
    EXPECT_EQ(m_recorder->m_calls, runsBefore + 1);
    EXPECT_EQ(nested, (std::vector<std::int32_t>{-112, -112, 0, 0, -112, -112, 0, 0,
                                                 -112, -112, 0, 0}));
    // A refused call leaves the running one intact: its back-copy still happened.
    EXPECT_EQ(m_sample.m_pieces[0].m_words[1], 51);

    nested.clear();
    m_recorder->m_during = [&](CTNRecorder&) { callAll(); };
    g_callerLog.m_inCallback1 = nullptr;
    EXPECT_EQ(m_bridge.m_pfnGetTNOptEnvironment(m_sample.m_arrays.m_pPieces, 3), 4242);
    EXPECT_EQ(nested, (std::vector<std::int32_t>{-112, -112, 0, 0}));

    // Once the call is over, the library serves the next one.
    m_recorder->m_during = nullptr;
    EXPECT_EQ(m_sample.CallOpt(m_bridge), 4242);
}

TEST_F(CRecordingBridgeTest, CallbacksWorkFromAnyThreadDuringTheCall) {
    std::thread::id engineThread;
    m_recorder->m_callBack = false;
    m_recorder->m_during = [&](CTNRecorder& r) {
        for (std::int32_t i = 0; i < r.m_liveCount; ++i) r.m_pLivePieces[i].m_words[20] = 70 + i;
        std::thread other([&] {
            engineThread = std::this_thread::get_id();
            r.m_answers[0] = r.m_pfnCallback1(1, 2);
            r.m_answers[1] = r.m_pfnCallback2(3, 4);
            r.m_answers[2] = r.m_pfnCallback3(5);
        });
        other.join();
    };
    EXPECT_EQ(m_sample.CallOpt(m_bridge), 4242);
    EXPECT_EQ(m_recorder->m_answers[0], 101);
    EXPECT_EQ(m_recorder->m_answers[1], 203);
    EXPECT_EQ(m_recorder->m_answers[2], 305);
    const auto calls = g_callerLog.Calls();
    ASSERT_EQ(calls.size(), 3u);
    for (const CCallerCall& call : calls) EXPECT_EQ(call.m_thread, engineThread);
    EXPECT_EQ(m_sample.m_pieces[1].m_words[16], 71);
}

TEST_F(CRecordingBridgeTest, CallbacksOutsideTheirCallDoNothing) {
    EXPECT_EQ(m_sample.CallAM(m_bridge), 4242);
    const AMTwoIntCallback markerCallback1 = m_recorder->m_pfnCallback1;
    const AMTwoIntCallback markerCallback2 = m_recorder->m_pfnCallback2;
    const AMOneIntCallback markerCallback3 = m_recorder->m_pfnCallback3;
    const std::vector<AMPiece> after = m_sample.m_pieces;
    g_callerLog.Reset();
    g_callerLog.Watch(m_sample.m_pieces);

    // After the call has returned.
    EXPECT_EQ(markerCallback1(1, 2), 0);
    EXPECT_EQ(markerCallback2(1, 2), 0);
    EXPECT_EQ(markerCallback3(1), 0);
    // During a call of the other kind: TessellonAM's callbacks in a TessellonOpt call.
    m_recorder->m_callBack = false;
    std::int32_t answers[3] = {-1, -1, -1};
    m_recorder->m_during = [&](CTNRecorder& r) {
        for (std::int32_t i = 0; i < r.m_liveCount; ++i) r.m_pLivePieces[i].m_words[1] = -9;
        answers[0] = markerCallback1(1, 2);
        answers[1] = markerCallback2(1, 2);
        answers[2] = markerCallback3(1);
    };
    EXPECT_EQ(m_sample.CallOpt(m_bridge), 4242);
    EXPECT_EQ(answers[0], 0);
    EXPECT_EQ(answers[1], 0);
    EXPECT_EQ(answers[2], 0);
    EXPECT_TRUE(g_callerLog.Calls().empty());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_TRUE(SameWords(m_sample.m_pieces[i], after[i]));
}

}  // namespace
