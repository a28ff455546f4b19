// The photo data file reader's fuzz target over its seed files and mutations.
#include "digitize/PhotoFuzzRun.h"

namespace {

TEST(OprFileFuzzRun, SeedsAndASampleOfMutations) {
    static const std::string kPieces[] = {std::string(4, '\0'), "\xFF\xFF\xFF\x7F", "\x00\x00\x00\x80",
                                          "\xFF\xFF\xFF\xFF", std::string("\x01\x00\x00\x00", 4),
                                          std::string("\x2C\x01\x00\x00", 4), "VLOR"};
    RunSeedsAndMutations(VL_FUZZ_SEEDS, kPieces, 20261230);
}

}  // namespace
