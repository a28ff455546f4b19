// A short run of the stroke font fuzz target in the ordinary test build: its
// entry point over hand-made fonts and damaged forms (a count beyond the
// file, an offset beyond it, code 9 without its terminator, code 11 cut
// short) and a fixed sample of mutations of them.
#include "StrokeFontFiles.h"
#include "common/FuzzMutate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int RunOne(const std::string& bytes) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(PlotFontFuzzRun, SeedsAndASampleOfMutationsReadWithoutFault) {
    std::string countPastEnd = SingleByteFont(30, 10, 8, {{'A', "\x10", 2}});
    countPastEnd[6] = 9;
    std::string offsetPastEnd = DoubleByteFont(50, 20, {{0xB0A1, "\x10", 0}});
    offsetPastEnd[12] = static_cast<char>(0xFF);
    std::vector<std::string> seeds = {
        "",
        SingleByteFont(30, 10, 8,
                       {{'A', std::string("\x10\x24\x0A\x02\x02\x0C\x04\x02\x40\x00", 10), 2},
                        {'B', std::string("\x0B\x10\x20\x00\x03\x12\x08\x01\xFF", 9), 3}}),
        DoubleByteFont(50, 20, {{0xB0A1, std::string("\x09\x01\x01\x02\x02\x00\x00\x0E\x30", 9), 0}}),
        SingleByteFont(30, 10, 8, {{'A', std::string("\x10\x09\x01\x01\x02", 5), 2}}),  // 9 unterminated
        SingleByteFont(30, 10, 8, {{'A', std::string("\x10\x0B\x00\x00", 4), 2}}),      // 11 cut short
        SingleByteFont(0, 0, 0, {{'A', "\x10", 2}}),                                     // no em
        countPastEnd,
        offsetPastEnd,
        ThaiFont({{44, std::string("KO\0\x10\x0A\x02\x02", 7)}, {78, std::string("\0\x09\x01", 3)}}),
    };
    for (const std::string& seed : seeds) EXPECT_EQ(RunOne(seed), 0);
    static const std::string kPieces[] = {"\x09", "\x0A", "\x0B", "\x0C", "\x0E", "\xFF\xFF", "\x80",
                                          std::string(1, '\0'), std::string("\xFF\xFF\xFF\x7F", 4)};
    std::mt19937 rng(20261217);
    for (int i = 0; i < 3000; ++i) {
        const std::string input =
            MutateFuzzInput(seeds[static_cast<std::size_t>(i) % seeds.size()], rng, kPieces, 16, 64);
        ASSERT_EQ(RunOne(input), 0) << i;
    }
}

}  // namespace
