// The photo BMP reader's fuzz target over its seed pictures and mutations.
#include "digitize/PhotoFuzzRun.h"

namespace {

TEST(PhotoBmpFuzzRun, SeedsAndASampleOfMutations) {
    static const std::string kPieces[] = {std::string(4, '\0'), "\xFF\xFF\xFF\x7F", "\x00\x00\x00\x80",
                                          "\xFF\xFF\xFF\xFF", "\x01\x00", "\x04\x00", "\x08\x00",
                                          "\x10\x00", "\x20\x00", "\x7C\x00\x00\x00", "BM"};
    RunSeedsAndMutations(VL_FUZZ_SEEDS, kPieces, 20261229);
}

}  // namespace
