// The shipped simplified Chinese texts serve every lookup of the test program.
#include "common/LanguageFileTexts.h"

namespace {
[[maybe_unused]] ::testing::Environment* const g_chineseTexts =
    ::testing::AddGlobalTestEnvironment(new CLanguageTextsEnvironment("GTZ_Chs.LAN"));
}  // namespace
