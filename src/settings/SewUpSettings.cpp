#include "settings/SewUpSettings.h"

#include "platform/ProfileFile.h"

namespace {

constexpr const char* kSewUpSection = "SewUp";
constexpr const char* kReturnKey = "ReturnToStart";

}  // namespace

int g_SewUpReturnToStart = 0;

void ReadSewUpSettings(const CProfileFile& profile) {
    g_SewUpReturnToStart = profile.GetProfileInt(kSewUpSection, kReturnKey, 0) == 1 ? 1 : 0;
}

void WriteSewUpSettings(CProfileFile& profile) {
    profile.WriteProfileInt(kSewUpSection, kReturnKey, g_SewUpReturnToStart);
}
