// The rule library reader's fuzz target over its seed files and a fixed
// sample of mutations (counts at their limits among the pieces spliced in).
#include "digitize/PhotoFuzzRun.h"

namespace {

TEST(SrlReaderFuzzRun, SeedsAndASampleOfMutations) {
    static const std::string kPieces[] = {std::string(4, '\0'), "\xFF\xFF\xFF\x7F", std::string("\x00\x00\x00\x80", 4),
                                          "\xFF\xFF\xFF\xFF", std::string("\x01\x00\x00\x00", 4), "\xFF\xFF\xFF",
                                          std::string("\x02\x00\x00\x00\x01\x00\x00\x00", 8)};
    RunSeedsAndMutations(VL_FUZZ_SEEDS, kPieces, 20261229);
}

}  // namespace
