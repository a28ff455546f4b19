// The grade-value clipboard reader's fuzz target over its seed texts and a
// fixed sample of mutations (counts and values at their limits spliced in).
#include "digitize/PhotoFuzzRun.h"

namespace {

TEST(GradeClipFuzzRun, SeedsAndASampleOfMutations) {
    static const std::string kPieces[] = {",",          "0,",          "-1,",          "2147483647,", "-2147483648,",
                                          "99999999999,", "1e308,",     "nan,",         "0.000000,",   ",,",
                                          "1,1,1,1,1,", std::string(1, '\0')};
    RunSeedsAndMutations(VL_FUZZ_SEEDS, kPieces, 20270101);
}

}  // namespace
