// A short run of the template reader's fuzz target in the ordinary test build:
// its entry point over the seed templates and a fixed sample of 3,000
// mutations of them. The target aborts when a refusal gives no reason.
#include "TksFuzzSample.h"

namespace {

TEST(TksReaderFuzzRun, SeedsAndASampleOfMutations) { RunTemplateSeedsAndMutations(VL_FUZZ_SEEDS, 3000); }

}  // namespace
