// The photo conversion's fuzz target over its seeds and mutations.
#include "digitize/PhotoFuzzRun.h"

namespace {

TEST(PhotoConvertFuzzRun, SeedsAndASampleOfMutations) {
    static const std::string kPieces[] = {std::string(4, '\0'), "\xFF\xFF\xFF\x7F", "\x00\x00\x00\x80",
                                          "\xFF\xFF\xFF\xFF", std::string("\xC8\x10", 2), "VLOR"};
    RunSeedsAndMutations(VL_FUZZ_SEEDS, kPieces, 20261229);
}

}  // namespace

namespace {

// Every one-bit flip of every seed: a damaged data file is one flipped bit
// away from a sound one, and the conversion either refuses it or makes what
// saves (a flip once built a notch past the design file's range).
TEST(PhotoConvertFuzzRun, EveryOneBitFlipOfTheSeeds) {
    for (const auto& entry : std::filesystem::directory_iterator(VL_FUZZ_SEEDS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string seed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::size_t bit = 0; bit < 8 * seed.size(); ++bit) {
            std::string flipped = seed;
            flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
            if (std::getenv("VL_TRACE_FLIPS"))
                std::fprintf(stderr, "%s bit %zu\n", entry.path().filename().c_str(), bit);
            ASSERT_EQ(RunFuzzInput(flipped), 0) << entry.path().filename() << " bit " << bit;
        }
    }
}

}  // namespace
