// The packets of every tablet model decoded from bytes the fixture writes by
// the models' tables.
#include "DigitizeSupport.h"

#include "digitize/tablet/TabletDecoder.h"
#include "digitize/tablet/TabletModels.h"

#include <gtest/gtest.h>

namespace {

using namespace digitize_test;
using tablet_packets::Bytes;

// Feeds one fresh decoder byte by byte. The same s goes into each Push and is copied when Push
// returns true, so a change made to s by a Push that returns false may not show here; a test that
// cares about it has to call Push itself.
std::vector<DigitizerSample> Decode(const CTabletDecoder::CConfig& config, const Bytes& bytes) {
    CTabletDecoder decoder(config);
    std::vector<DigitizerSample> out;
    DigitizerSample s;
    for (uint8_t b : bytes)
        if (decoder.Push(b, &s)) out.push_back(s);
    return out;
}

// The size index goes into ConfigFrom, so Expected must be given the same index, or the flip of y
// is worked out for another tablet size.
std::vector<DigitizerSample> Decode(int model, const Bytes& bytes, int sizeIndex = 1) {
    return Decode(CTabletDecoder::ConfigFrom(Settings(model), sizeIndex), bytes);
}

// key is the function a sample reports, not the index of the puck key: 0 means no key is down.
DigitizerSample Sample(int key, std::pair<int, int> xy) {
    DigitizerSample s;
    s.m_nKey = static_cast<unsigned char>(key);
    s.m_nX = xy.first;
    s.m_nY = xy.second;
    return s;
}

// The expected functions run backwards from the key index: key 0 gives 16, key 15 gives 1. No key
// therefore maps to 0, which is left for moves and releases.
TEST(TabletDecoder, EveryModelGivesEachKeyAMoveAndARelease) {
    const int x = 0x1234, y = 0x0ABC, x2 = 0x0321, y2 = 0x1F00;
    for (int model = 0; model < tablet::kModelCount; ++model) {
        SCOPED_TRACE("model " + std::to_string(model));
        ASSERT_EQ(tablet::PacketLength(model), tablet_packets::PacketLength(model));
        for (int key = 0; key < tablet_packets::KeyCount(model); ++key) {
            SCOPED_TRACE("key " + std::string(tablet_packets::kLabels[key]));
            // The same press is sent twice because a held key repeats its packet. Each of the four
            // packets has to give its own sample; nothing is merged.
            const Bytes bytes = tablet_packets::Join({tablet_packets::Press(model, key, x, y),
                                                      tablet_packets::Press(model, key, x, y),
                                                      tablet_packets::Move(model, x2, y2),
                                                      tablet_packets::Release(model, x2, y2)});
            const std::vector<DigitizerSample> got = Decode(model, bytes);
            const std::vector<DigitizerSample> want = {Sample(16 - key, Expected(model, x, y, 1)),
                                                       Sample(16 - key, Expected(model, x, y, 1)),
                                                       Sample(0, Expected(model, x2, y2, 1)),
                                                       Sample(0, Expected(model, x2, y2, 1))};
            EXPECT_EQ(got, want);
        }
    }
}

// The Wacom packet of the tablet's own documentation, with its figures.
TEST(TabletDecoder, WacomPacketGivesTheSecondKeyAtItsCounts) {
    // Each coordinate is two 7-bit bytes, high one first: 5 * 128 + 6 = 646 and 7 * 128 + 8 = 904.
    // The figures are compared without Expected, so scaling or flipping these counts would fail
    // here.
    const std::vector<DigitizerSample> got = Decode(10, {0xC8, 0x05, 0x06, 0x10, 0x07, 0x08, 0x00});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], Sample(16 - 1, {646, 904}));
}

// Raw counts x, y: the expected sample is their scaled and flipped form.
struct CCase {
    const char* name;
    int model;
    Bytes bytes;
    // 0 still expects a sample, with a position but no key.
    int key;  // function expected; -1: no sample at all
    // Not looked at when key is -1.
    int x, y;
    int sizeIndex = 1;
};

TEST(TabletDecoder, FieldCases) {
    // Rows come in near pairs, so that one bit or byte decides the result. Code 5 is key index 4
    // and gives 16 - 4 = 12 on model 0, but no key on model 1. Bit 0x10 of byte 4 turns x = 3 into
    // 0x10003 on model 17 and into -3 on model 0. On model 15 the code sits above the two low bits
    // of the first byte: 0x80 | (16 << 2) is 0xC0, key index 15, function 1.
    const CCase cases[] = {
        {"4-key puck refuses code 5", 1, {0x40, 5, 1, 0, 0, 2, 0, 0}, 0, 1, 2},
        {"16-key puck takes code 5", 0, {0x40, 5, 1, 0, 0, 2, 0, 0}, 16 - 4, 1, 2},
        {"A00 high bit adds 0x10000", 17, {0x40, 1, 3, 0, 0x10, 2, 0, 0}, 16, 0x10003, 2},
        {"A0 high bit negates", 0, {0x40, 1, 3, 0, 0x10, 2, 0, 0x10}, 16, -3, -2},
        {"Wacom key bits 0x28 no key", 10, {0xC8, 0x05, 0x06, 0x28, 0x07, 0x08, 0x00}, 0, 646, 904},
        {"Wacom without the down bit", 10, {0xC0, 0x05, 0x06, 0x10, 0x07, 0x08, 0x00}, 0, 646, 904},
        {"Wacom byte 6 not 0", 10, {0xC8, 0x05, 0x06, 0x10, 0x07, 0x08, 0x01}, -1, 0, 0},
        {"Wacom bits 0x36 in b0", 10, {0xCA, 0x05, 0x06, 0x10, 0x07, 0x08, 0x00}, -1, 0, 0},
        {"Calcomp B code 0 no key", 15, {0x80, 0, 1, 0, 0, 1}, 0, 1, 1},
        {"Calcomp B code 20 dropped", 15, {0x80 | (20 << 2), 0, 1, 0, 0, 1}, -1, 0, 0},
        {"Calcomp B code 16: key F", 15, {0x80 | (16 << 2), 0, 1, 0, 0, 1}, 16 - 15, 1, 1},
        {"Summa grid b0 not exactly 0x40", 0, {0x41, 1, 1, 0, 0, 1, 0, 0}, -1, 0, 0},
        {"GTCO b3 above 3", 4, {0xC0, 0, 1, 4, 0, 1}, -1, 0, 0},
        {"Calcomp b3 32", 7, {0xC0, 0, 1, 0x20, 0, 1}, -1, 0, 0},
        {"Sketch start with 0x40", 16, {0xD9, 1, 0, 1, 0}, -1, 0, 0},
        {"Sketch sign bits clear negate", 16, {0x81, 1, 0, 1, 0}, 16, -1, -1},
        {"A4 flips at 12 inches", 23, {0x80, 0, 0, 0, 0, 0}, 0, 0, 0, 5},
        {"A3 flips at 12 inches", 23, {0x80, 0, 0, 0, 0, 0}, 0, 0, 0, 4},
        {"size 6 does not flip", 23, {0x80, 0, 0, 0, 0, 100}, 0, 0, 100, 6},
        {"size -1 does not flip", 23, {0x80, 0, 0, 0, 0, 100}, 0, 0, 100, -1},
        {"Varnolith 0x40 clear: no key", 23, {0x80 | (5 << 2), 0, 0, 0, 0, 0}, 0, 0, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DigitizerSample> got = Decode(c.model, c.bytes, c.sizeIndex);
        if (c.key < 0) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        // Must stop the test here, since got[0] below would read an empty vector.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], Sample(c.key, Expected(c.model, c.x, c.y, c.sizeIndex)));
    }
    // Sizes 4 and 5 are both 12 inches high; 6 is no size.
    EXPECT_EQ(Expected(23, 0, 0, 5).second, Expected(23, 0, 0, 4).second);
}

// A packet of the plus-one hex label layout with a code above 16 is ignored,
// but the key held before it is let go; a packet refused for its bytes leaves
// the key held.
TEST(TabletDecoder, AnIgnoredCodeLetsGoOfTheKey) {
    // One decoder serves both rows, so the second row also shows that it still takes a good packet
    // after an ignored one.
    CTabletDecoder decoder(CTabletDecoder::ConfigFrom(Settings(15), 1));
    DigitizerSample s;
    // Position 1, 1 here against 7, 7 in the rows' packets: a position leaking out of an ignored
    // packet would show.
    const Bytes held = {0x80 | (16 << 2), 0, 1, 0, 0, 1};
    const struct {
        const char* name;
        Bytes next;
        int key;
    } rows[] = {
        {"code 20", {0x80 | (20 << 2), 0, 7, 0, 0, 7}, 0},
        {"byte 3 out of range", {0x80 | (16 << 2), 0, 7, 0x20, 0, 7}, 16 - 15},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        int got = 0;
        for (uint8_t b : held) got += decoder.Push(b, &s) ? 1 : 0;
        ASSERT_EQ(got, 1);
        ASSERT_EQ(s.m_nKey, 16 - 15);
        const DigitizerSample before = s;
        // Push returns false for both rows, yet for code 20 it has still set the key in s to 0. A
        // caller must therefore look at the sample's key even when no new sample is announced.
        for (uint8_t b : r.next) EXPECT_FALSE(decoder.Push(b, &s));
        EXPECT_EQ(s.m_nKey, r.key);
        EXPECT_EQ(s.m_nX, before.m_nX);
        EXPECT_EQ(s.m_nY, before.m_nY);
    }
}

TEST(TabletDecoder, LaterStartDropsTheUnfinishedPacket) {
    for (int model = 0; model < tablet::kModelCount; ++model) {
        SCOPED_TRACE("model " + std::to_string(model));
        const Bytes first = tablet_packets::Press(model, 0, 100, 200);
        const Bytes second = tablet_packets::Press(model, 2, 300, 400);
        // Cut two bytes short. A decoder that merely counted bytes would fill the gap with the
        // first two bytes of the second packet and report a mixed position.
        Bytes bytes(first.begin(), first.begin() + static_cast<long>(first.size()) - 2);
        bytes.insert(bytes.end(), second.begin(), second.end());
        const std::vector<DigitizerSample> got = Decode(model, bytes);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], Sample(16 - 2, Expected(model, 300, 400, 1)));
    }
}

TEST(TabletDecoder, NoiseWithoutStartBytesGivesNothing) {
    Bytes noise;
    // The mask keeps bits 0x40 and 0x80 clear, and as 37 is odd, any 64 steps in a row go through
    // all values from 0 to 63.
    for (int i = 0; i < 200; ++i) noise.push_back(static_cast<uint8_t>((i * 37) & 0x3F));
    for (int model = 0; model < tablet::kModelCount; ++model) {
        SCOPED_TRACE("model " + std::to_string(model));
        EXPECT_TRUE(Decode(model, noise).empty());
        // Noise after a packet neither repeats it nor spoils the next one.
        const Bytes bytes = tablet_packets::Join({tablet_packets::Press(model, 1, 10, 20), noise,
                                                  tablet_packets::Move(model, 30, 40)});
        // One sample for the press and one for the move; their contents are not compared.
        EXPECT_EQ(Decode(model, bytes).size(), 2u);
    }
}

TEST(TabletDecoder, UseSettingsResolutionIndexFiveScalesEveryModel) {
    for (int model = 0; model < tablet::kModelCount; ++model) {
        SCOPED_TRACE("model " + std::to_string(model));
        CDigitizerSettings s = Settings(model);
        // Both fields have to be set before ConfigFrom, because the decoder is built from the
        // config alone.
        s.m_nUseConfig = 1;
        s.m_nResolution = 5;
        const CTabletDecoder::CConfig config = CTabletDecoder::ConfigFrom(s, 1);
        EXPECT_EQ(config.m_nLinesPerMM, 40);
        const std::vector<DigitizerSample> got = Decode(config, tablet_packets::Move(model, 1000, 2000));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], Sample(0, Expected(model, 1000, 2000, 1, true, 1.016, 40)));
    }
}

// 17 and -3 become 0, while 255 is passed on unchanged although it is above 16 too. A plain
// narrowing of -3 to unsigned char would give 253, not 0.
TEST(TabletDecoder, KeyFunctionsOutsideTheListGiveNoKey) {
    CDigitizerSettings s = Settings(23);
    s.m_nKeyFunctions[0] = 17;
    s.m_nKeyFunctions[1] = -3;
    s.m_nKeyFunctions[2] = 255;
    const CTabletDecoder::CConfig config = CTabletDecoder::ConfigFrom(s, 1);
    const std::vector<DigitizerSample> got = Decode(
        config, tablet_packets::Join({tablet_packets::Press(23, 0, 1, 1), tablet_packets::Press(23, 1, 1, 1),
                                      tablet_packets::Press(23, 2, 1, 1)}));
    // A key without a valid function still yields its sample, so the position is not lost.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].m_nKey, 0);
    EXPECT_EQ(got[1].m_nKey, 0);
    EXPECT_EQ(got[2].m_nKey, 255);
}

}  // namespace
