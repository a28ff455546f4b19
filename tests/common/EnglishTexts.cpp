// The shipped English texts serve every lookup of the test program: messages
// of the model and its readers read as the user sees them.
#include "common/LanguageFileTexts.h"

namespace {
[[maybe_unused]] ::testing::Environment* const g_englishTexts =
    ::testing::AddGlobalTestEnvironment(new CLanguageTextsEnvironment("GTZ_En.LAN"));
}  // namespace
