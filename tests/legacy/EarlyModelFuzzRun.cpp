// A short run of the early model's fuzz target in the ordinary test build:
// its entry point over the seed files and a fixed sample of 3,000 mutations.
#include "common/FuzzMutate.h"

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

int RunEarlyInput(const std::string& bytes) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(EarlyModelFuzzRun, SeedsAndASampleOfMutations) {
    std::vector<std::string> seeds = {""};
    for (const auto& entry : std::filesystem::directory_iterator(VL_FUZZ_SEEDS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(seeds.size(), 1u) << VL_FUZZ_SEEDS;
    for (const std::string& seed : seeds) EXPECT_EQ(RunEarlyInput(seed), 0);
    static const std::string kPieces[] = {std::string(4, '\0'), "\xFF\xFF\xFF\x7F", "\x00\x00\x00\x80", "\x80",
                                          "\x40", "\x64", "\x65", "\x67", "\x03", "\x0D", "\xFF"};
    std::mt19937 rng(20261229);
    for (int i = 0; i < 3000; ++i) {
        const std::string input = MutateFuzzInput(seeds[static_cast<std::size_t>(i) % seeds.size()], rng, kPieces, 16, 64);
        ASSERT_EQ(RunEarlyInput(input), 0) << i;
    }
}

}  // namespace
