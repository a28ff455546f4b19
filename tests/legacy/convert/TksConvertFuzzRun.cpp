// A short run of the template conversion's fuzz target in the ordinary test
// build: its entry point over the seed templates and a fixed sample of 1,500
// mutations of them. The target aborts when a converted style does not save
// and read back.
#include "template/TksFuzzSample.h"

namespace {

TEST(TksConvertFuzzRun, SeedsAndASampleOfMutations) { RunTemplateSeedsAndMutations(VL_FUZZ_SEEDS, 1500); }

}  // namespace
