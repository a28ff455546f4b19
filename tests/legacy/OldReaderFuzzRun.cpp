// A short run of the old reader's fuzz target in the ordinary test build: its
// entry point over the seed files and a fixed sample of 3,000 mutations of
// them. The target aborts when a refusal gives no reason or a read container
// breaks an invariant.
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

int RunOldInput(const std::string& bytes) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string MutateOld(std::string s, std::mt19937& rng) {
    static const std::string kPieces[] = {std::string(4, '\0'), "\xFF\xFF\xFF\x7F", "\x00\x00\x00\x80", "\xFF\xFF\xFF\xFF",
                                          "\x01\x00\x00\x00", "\x02\x00\x00\x00", "\x04\x00\x00\x00",
                                          "\x08\x00\x00\x00", "\x0E\x00\x00\x00", "\x9D\x6E\x68\xB5", "\xFF"};
    return MutateFuzzInput(std::move(s), rng, kPieces, 16, 64);
}

TEST(OldReaderFuzzRun, SeedsAndASampleOfMutations) {
    SetDefaultSettings();
    std::vector<std::string> seeds = {""};
    for (const auto& entry : std::filesystem::directory_iterator(VL_FUZZ_SEEDS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(seeds.size(), 1u) << VL_FUZZ_SEEDS;
    for (const std::string& seed : seeds) EXPECT_EQ(RunOldInput(seed), 0);
    std::mt19937 rng(20261229);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(RunOldInput(MutateOld(seeds[static_cast<std::size_t>(i) % seeds.size()], rng)), 0) << i;
}

}  // namespace
