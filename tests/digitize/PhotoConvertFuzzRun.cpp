// The photo conversion's fuzz target over its seeds and mutations.
#include "digitize/PhotoFuzzRun.h"

namespace {

TEST(PhotoConvertFuzzRun, SeedsAndASampleOfMutations) {
    static const std::string kPieces[] = {std::string(4, '\0'), "\xFF\xFF\xFF\x7F", "\x00\x00\x00\x80",
                                          "\xFF\xFF\xFF\xFF", std::string("\xC8\x10", 2), "VLOR"};
    RunSeedsAndMutations(VL_FUZZ_SEEDS, kPieces, 20261229);
}

}  // namespace
