// The scanner recognition's fuzz target over its seed pictures and mutations.
#include "digitize/PhotoFuzzRun.h"

namespace {

TEST(PhotoRecogniseFuzzRun, SeedsAndASampleOfMutations) {
    static const std::string kPieces[] = {std::string(4, '\0'), "\xFF\xFF\xFF\xFF", "\x5F\x5F", "\x00\x01",
                                          std::string(8, '\x14'), std::string(8, '\xE6')};
    RunSeedsAndMutations(VL_FUZZ_SEEDS, kPieces, 20261231);
}

}  // namespace
