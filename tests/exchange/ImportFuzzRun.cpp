// A short run of an import's fuzz target in the ordinary test build: its
// entry point over the seed files of its corpus folder and a fixed sample of
// mutations of them. The target aborts when an input is neither refused nor
// made a style, or when the style does not read back byte-identical. One
// program per target: VL_FUZZ_SEEDS names the corpus folder.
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

int RunImportInput(const std::string& bytes) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string MutateImportInput(std::string s, std::mt19937& rng) {
    static const std::string kPieces[] = {"\n",     "\r\n",     "\r",       "0\n",       "999\n",   "10\n",
                                          "VERTEX", "SEQEND",   "ENDBLK",   "BLOCK\n",   "1e300\n", "nan\n",
                                          "70\n1\n", "90\n9999\n", "0,1,1\n", "\xFF", "-1\n", "SPLINE\n"};
    return MutateFuzzInput(std::move(s), rng, kPieces, 64, 256);
}

TEST(ImportFuzzRun, SeedsAndASampleOfMutations) {
    std::vector<std::string> seeds = {""};
    for (const auto& entry : std::filesystem::directory_iterator(VL_FUZZ_SEEDS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(seeds.size(), 1u) << VL_FUZZ_SEEDS;
    for (const std::string& seed : seeds) EXPECT_EQ(RunImportInput(seed), 0);
    std::mt19937 rng(20261217);
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(RunImportInput(MutateImportInput(seeds[static_cast<std::size_t>(i) % seeds.size()], rng)), 0) << i;
}

}  // namespace
