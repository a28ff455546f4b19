// The tablet stream's fuzz target in the ordinary test build: its entry point
// over the seed packets of every layout and a fixed sample of mutations.
#include "common/FuzzMutate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int RunStream(const std::string& bytes) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(DigitizerStreamFuzzRun, SeedsAndASampleOfMutations) {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(DIGITIZER_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GE(seeds.size(), 8u);
    for (const std::string& seed : seeds) EXPECT_EQ(RunStream(seed), 0);
    static const std::string kPieces[] = {"\x80", "\x40", "\xC0", "\xC8\x05\x06\x10\x07\x08", std::string(1, '\0'),
                                          "\xFF\xFF"};
    std::mt19937 rng(20261229);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(RunStream(MutateFuzzInput(seeds[static_cast<std::size_t>(i) % seeds.size()], rng, kPieces, 8, 64)), 0) << i;
}

}  // namespace
