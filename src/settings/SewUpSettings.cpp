/*
 * Holds one option as a 0-or-1 global, loaded from a profile; a changed choice is written at once
 * through the installed store pointer, which is borrowed, not owned.
 */
#include "settings/SewUpSettings.h"

#include "platform/ProfileFile.h"

namespace {

constexpr const char* kSewUpSection = "SewUp";
constexpr const char* kReturnKey = "ReturnToStart";

CProfileFile* g_pSewUpStore = nullptr;

}  // namespace

int g_SewUpReturnToStart = 0;

void ReadSewUpSettings(const CProfileFile& profile) {
    g_SewUpReturnToStart = profile.GetProfileInt(kSewUpSection, kReturnKey, 0) == 1 ? 1 : 0;
}

void WriteSewUpSettings(CProfileFile& profile) {
    profile.WriteProfileInt(kSewUpSection, kReturnKey, g_SewUpReturnToStart);
}

void RememberSewUpReturnToStart(int flag) {
    // Any nonzero flag becomes 1, so 2 over a current 1 counts as unchanged.
    const int value = flag ? 1 : 0;
    if (value == g_SewUpReturnToStart) return;
    g_SewUpReturnToStart = value;
    if (g_pSewUpStore) WriteSewUpSettings(*g_pSewUpStore);
}

void SetSewUpSettingsStore(CProfileFile* profile) { g_pSewUpStore = profile; }
