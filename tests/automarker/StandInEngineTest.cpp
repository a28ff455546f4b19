// The stand-in marker engine: its column packing on its own, and the whole road
// through the bridge: twenty rectangles and L-shapes placed without overlap inside
// the marker width, the positions reaching the caller through callback 1, and an
// environment that outlives the bridge's unloading of the engine.
#include "BridgeCopy.h"
#include "CallerLog.h"
#include "automarker/engine/MarkerMaker.h"

#include <gtest/gtest.h>

// The public header names the stand-in's results for outside callers.
static_assert(VAM_STANDIN_BAD_WIDTH == kTNBadWidth);
static_assert(VAM_STANDIN_BAD_ARGUMENTS == kTNBadArguments);
static_assert(VAM_STANDIN_BAD_MODE == kTNBadMode);
static_assert(VAM_STANDIN_CANCELLED == kTNCancelled);
static_assert(VAM_STANDIN_NO_ENVIRONMENT == kTNNoEnvironment);

namespace {

CMarkerItem Box(std::int64_t minX, std::int64_t minY, std::int64_t maxX, std::int64_t maxY) {
    CMarkerItem item;
    item.m_hasOutline = true;
    item.m_minX = minX;
    item.m_minY = minY;
    item.m_maxX = maxX;
    item.m_maxY = maxY;
    return item;
}

const auto kGoOn = [](std::int32_t) { return true; };

TEST(MarkerMakerTest, ColumnsFillAcrossTheWidthAndSkipWhatCannotFit) {
    CMarkerMaker maker(100, 2);
    std::vector<CMarkerItem> items = {Box(10, 10, 50, 70), Box(0, 0, 30, 50), Box(-5, -5, 15, 25),
                                      Box(0, 0, 10, 101), CMarkerItem{}, Box(0, 0, 90, 70)};
    ASSERT_TRUE(maker.Place(items, CMarkerMaker::EOrder::Given, kGoOn));
    const auto& p = maker.Placements();
    struct SExpected {
        bool m_placed;
        std::int32_t m_x, m_y, m_column, m_order;
    } const expected[] = {
        {true, -10, -10, 0, 0},  // (0, 0) to (40, 60)
        {true, 42, 0, 1, 1},     // 60 + 2 + 50 > 100: next column at 40 + 2
        {true, 47, 57, 1, 2},    // below it: y 52 to 82
        {false, 0, 0, 0, 0},     // taller than the marker
        {false, 0, 0, 0, 0},     // no outline
        {true, 74, 0, 2, 3},     // next column at 42 + 30 + 2
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(p[i].m_placed, expected[i].m_placed);
        EXPECT_EQ(p[i].m_offsetX, expected[i].m_x);
        EXPECT_EQ(p[i].m_offsetY, expected[i].m_y);
        EXPECT_EQ(p[i].m_column, expected[i].m_column);
        EXPECT_EQ(p[i].m_order, expected[i].m_order);
    }
    EXPECT_EQ(p[5].m_width, 90);
    EXPECT_EQ(p[5].m_height, 70);
    EXPECT_EQ(maker.PlacedCount(), 4);
    EXPECT_EQ(maker.Length(), 164);
}

TEST(MarkerMakerTest, KeptPiecesStayAndTheRestFollowThem) {
    CMarkerMaker maker(100, 0);
    std::vector<CMarkerItem> items = {Box(0, 0, 20, 20), Box(0, 0, 30, 40), Box(0, 0, 10, 10)};
    items[0].m_keep = true;  // stays at x 200..220
    items[0].m_keepX = 200;
    items[0].m_keepY = 5;
    items[2].m_keep = true;  // would lie across the far edge: placed afresh
    items[2].m_keepY = 95;
    ASSERT_TRUE(maker.Place(items, CMarkerMaker::EOrder::Given, kGoOn));
    const auto& p = maker.Placements();
    EXPECT_EQ(p[0].m_offsetX, 200);
    EXPECT_EQ(p[0].m_offsetY, 5);
    EXPECT_EQ(p[0].m_column, -1);
    EXPECT_EQ(p[1].m_offsetX, 220);
    EXPECT_EQ(p[1].m_offsetY, 0);
    EXPECT_EQ(p[2].m_offsetX, 220);
    EXPECT_EQ(p[2].m_offsetY, 40);
    EXPECT_EQ(maker.Length(), 250);
}

TEST(MarkerMakerTest, LongestFirstAndStopping) {
    CMarkerMaker maker(1000, 0);
    std::vector<CMarkerItem> items = {Box(0, 0, 10, 10), Box(0, 0, 30, 10), Box(0, 0, 20, 10)};
    ASSERT_TRUE(maker.Place(items, CMarkerMaker::EOrder::LongestFirst, kGoOn));
    EXPECT_EQ(maker.Placements()[1].m_order, 0);
    EXPECT_EQ(maker.Placements()[2].m_order, 1);
    EXPECT_EQ(maker.Placements()[0].m_order, 2);

    std::vector<std::int32_t> seen;
    EXPECT_FALSE(maker.Place(items, CMarkerMaker::EOrder::Given, [&](std::int32_t handled) {
        seen.push_back(handled);
        return handled < 2;
    }));
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2}));
}

// Twenty pieces: rectangles and L-shapes of assorted sizes, anywhere in their own
// coordinates; piece i uses outline i.
CAMSample TwentyPieces() {
    std::vector<int> counts;
    for (int i = 0; i < 20; ++i) counts.push_back(i % 2 == 0 ? 4 : 6);
    CAMSample s = CAMSample::Make(20, counts);
    for (int i = 0; i < 20; ++i) {
        const int w = 120 + (37 * i) % 200, h = 80 + (53 * i) % 300, t = 40;
        const int x0 = -50 + 7 * i, y0 = 30 - 11 * i;
        std::vector<std::pair<int, int>> corners;
        if (i % 2 == 0)
            corners = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        else
            corners = {{0, 0}, {w, 0}, {w, t}, {t, t}, {t, h}, {0, h}};
        for (std::size_t k = 0; k < corners.size(); ++k) {
            s.m_outlineVertices[i][k].m_words[0] = x0 + corners[k].first;
            s.m_outlineVertices[i][k].m_words[1] = y0 + corners[k].second;
        }
        s.m_pieces[i].m_words[8] = i;
        s.m_pieces[i].m_words[16] = 0;
    }
    s.m_values[0] = 1000;  // marker width
    s.m_values[1] = 5;     // gap
    s.m_optValue = 0;      // no environment
    s.m_pfnCallback1 = CallerCallback1;
    s.m_pfnCallback2 = CallerCallback2;
    s.m_pfnCallback3 = CallerCallback3;
    s.PointAtVectors();
    return s;
}

struct SBox {
    std::int64_t m_left, m_top, m_right, m_bottom;
};

// The placed boxes of the pieces as the caller sees them; checks that each lies
// inside the marker and that no two touch.
std::vector<SBox> ExpectLaidOut(const CAMSample& s, const std::vector<AMPiece>& pieces,
                                std::int64_t width, std::int64_t length) {
    std::vector<SBox> boxes;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        const std::int32_t* w = pieces[i].m_words;
        EXPECT_EQ(w[16], 1);
        EXPECT_EQ(w[3], 0);
        SBox box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
        for (const AMVertex& v : s.m_outlineVertices[i]) {
            box.m_left = std::min<std::int64_t>(box.m_left, v.m_words[0] + w[1]);
            box.m_right = std::max<std::int64_t>(box.m_right, v.m_words[0] + w[1]);
            box.m_top = std::min<std::int64_t>(box.m_top, v.m_words[1] + w[2]);
            box.m_bottom = std::max<std::int64_t>(box.m_bottom, v.m_words[1] + w[2]);
        }
        EXPECT_EQ(box.m_right - box.m_left, w[6]);
        EXPECT_EQ(box.m_bottom - box.m_top, w[7]);
        EXPECT_GE(box.m_left, 0);
        EXPECT_GE(box.m_top, 0);
        EXPECT_LE(box.m_bottom, width);
        EXPECT_LE(box.m_right, length);
        boxes.push_back(box);
    }
    // Disjoint boxes: the outlines inside them cannot overlap either.
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            const SBox& p = boxes[a];
            const SBox& q = boxes[b];
            EXPECT_TRUE(p.m_right < q.m_left || q.m_right < p.m_left || p.m_bottom < q.m_top ||
                        q.m_bottom < p.m_top)
                << "pieces " << a << " and " << b << " overlap";
        }
    return boxes;
}

class CStandInTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_bridge.Load());
        g_callerLog.Reset();
        g_callerLog.m_callback2AnswersZero = true;
        m_sample = TwentyPieces();
        g_callerLog.Watch(m_sample.m_pieces);
    }
    void TearDown() override { g_callerLog.Reset(); }

    CBridgeCopy m_bridge{VL_STANDIN_ENGINE_FILE};
    CAMSample m_sample;
};

TEST_F(CStandInTest, TwentyPiecesArePlacedWithoutOverlapInsideTheWidth) {
    const std::vector<AMPiece> before = m_sample.m_pieces;
    EXPECT_EQ(m_sample.CallAM(m_bridge), 20);
    const auto calls = g_callerLog.Calls();
    ASSERT_EQ(calls.size(), 41u);  // callbacks 2 and 3 per piece, then 1
    EXPECT_EQ(calls[38].m_which, 2);
    EXPECT_EQ(calls[38].m_a, 20);
    EXPECT_EQ(calls[38].m_b, 20);
    EXPECT_EQ(calls[39].m_which, 3);
    EXPECT_EQ(calls[39].m_a, 100);
    const CCallerCall& last = calls[40];
    ASSERT_EQ(last.m_which, 1);
    EXPECT_EQ(last.m_a, 20);
    // The positions were in the caller's records when callback 1 ran.
    ExpectLaidOut(m_sample, last.m_pieces, 1000, last.m_b);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_TRUE(SameWords(calls[39].m_pieces[i], before[i]));
        EXPECT_TRUE(SameWords(last.m_pieces[i], m_sample.m_pieces[i]));
    }
    // Mode 4 lays out the same pieces, longest first, as soundly.
    g_callerLog.Reset();
    g_callerLog.m_callback2AnswersZero = true;
    g_callerLog.Watch(m_sample.m_pieces);
    m_sample.m_mode = 4;
    EXPECT_EQ(m_sample.CallOpt(m_bridge), 20);
    ASSERT_FALSE(g_callerLog.Calls().empty());
    ExpectLaidOut(m_sample, m_sample.m_pieces, 1000, g_callerLog.Calls().back().m_b);
}

TEST_F(CStandInTest, TooNarrowAMarkerOrAStopLeavesTheCallerAlone) {
    m_sample.m_values[0] = 0;
    const std::vector<AMPiece> before = m_sample.m_pieces;
    EXPECT_EQ(m_sample.CallAM(m_bridge), kTNBadWidth);
    g_callerLog.m_callback2AnswersZero = false;  // callback 2 asks to stop
    m_sample.m_values[0] = 1000;
    EXPECT_EQ(m_sample.CallAM(m_bridge), kTNCancelled);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(SameWords(m_sample.m_pieces[i], before[i]));
    for (const CCallerCall& call : g_callerLog.Calls()) EXPECT_NE(call.m_which, 1);
}

TEST_F(CStandInTest, AnEnvironmentOutlivesTheUnloadsBetweenCalls) {
    ASSERT_EQ(m_sample.CallAM(m_bridge), 20);
    const std::vector<AMPiece> placed = m_sample.m_pieces;
    const std::int32_t handle = m_bridge.m_pfnGetTNOptEnvironment(m_sample.m_arrays.m_pPieces, 20);
    ASSERT_GT(handle, 0);

    // Mode 1 with the environment puts back what it holds, whatever the pieces say.
    for (AMPiece& piece : m_sample.m_pieces) {
        piece.m_words[1] = piece.m_words[2] = 0;
        piece.m_words[16] = 0;
    }
    m_sample.m_optValue = handle;
    m_sample.m_mode = 1;
    EXPECT_EQ(m_sample.CallOpt(m_bridge), 20);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_EQ(m_sample.m_pieces[i].m_words[1], placed[i].m_words[1]);
        EXPECT_EQ(m_sample.m_pieces[i].m_words[2], placed[i].m_words[2]);
        EXPECT_EQ(m_sample.m_pieces[i].m_words[4], -1);  // kept, not packed again
    }

    EXPECT_NE(m_bridge.m_pfnDeleteTNOptEnvironment(handle), 0);
    EXPECT_EQ(m_sample.CallOpt(m_bridge), kTNNoEnvironment);
    EXPECT_EQ(m_bridge.m_pfnDeleteTNOptEnvironment(handle), 1);  // the unload still works
}

}  // namespace
