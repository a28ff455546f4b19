// A short run of the oldest files' open-and-convert fuzz target in the
// ordinary test build: its entry point over the old seeds, every prefix and
// every flipped byte of the conversion's own seeds, and a fixed sample of
// mutations. The target aborts when a refusal leaves a container current or
// an early piece behind, or a converted style does not save and read back.
#include "common/FuzzMutate.h"

#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int RunConvert(const std::string& bytes) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(OldConvertFuzzRun, SeedsPrefixesFlipsAndASampleOfMutations) {
    SetDefaultSettings();
    std::vector<std::string> seeds = {""};
    std::vector<std::string> own;
    for (const auto& entry : std::filesystem::directory_iterator(VL_FUZZ_SEEDS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (entry.path().filename().string().rfind("convert-", 0) == 0) own.push_back(seeds.back());
    }
    ASSERT_GE(own.size(), 3u) << VL_FUZZ_SEEDS;
    for (const std::string& seed : seeds) EXPECT_EQ(RunConvert(seed), 0);
    for (const std::string& seed : own) {
        for (std::size_t n = 0; n < seed.size(); ++n) ASSERT_EQ(RunConvert(seed.substr(0, n)), 0) << n;
        for (std::size_t at = 0; at < seed.size(); ++at) {
            std::string flipped = seed;
            flipped[at] = static_cast<char>(~flipped[at]);
            ASSERT_EQ(RunConvert(flipped), 0) << at;
        }
    }
    static const std::string kPieces[] = {std::string(4, '\0'), "\xFF\xFF\xFF\x7F", "\x00\x00\x00\x80",
                                          "\xFF\xFF\xFF\xFF", "\x01\x00\x00\x00", "\x02\x00\x00\x00",
                                          "\x04\x00\x00\x00", "\x80\x00\x00\x00", "\x9D\x6E\x68\xB5", "\xFF"};
    std::mt19937 rng(20261229);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(RunConvert(MutateFuzzInput(seeds[static_cast<std::size_t>(i) % seeds.size()], rng, kPieces, 16, 64)), 0) << i;
}

}  // namespace
