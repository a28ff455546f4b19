// The piece clipboard block's fuzz target in the ordinary test build: its
// entry point over a few seeds and a fixed sample of mutations of them.
#include "app/document/PieceClipboard.h"
#include "common/FuzzMutate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int RunBlock(const std::string& bytes) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(PieceClipFuzzRun, SeedsAndASampleOfMutations) {
    const std::vector<std::string> seeds = {
        "", MakePieceClipBlock("/home/u/.local/share/vl/Clipboard.dat"), MakePieceClipBlock("Clipboard.dat"),
        std::string("/tmp/Clipboard.dat"), std::string(300, 'a'), MakePieceClipBlock("/tmp/other.dat")};
    for (const std::string& seed : seeds) EXPECT_EQ(RunBlock(seed), 0);
    static const std::string kPieces[] = {std::string(1, '\0'), "/", "Clipboard.dat", "..", "\xFF"};
    std::mt19937 rng(20261218);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(RunBlock(MutateFuzzInput(seeds[static_cast<std::size_t>(i) % seeds.size()], rng, kPieces, 16, 400)), 0)
            << i;
}

}  // namespace
