/*
 * Moves the notch snapping switch between its global and the profile's "Notch" section.
 */
#include "settings/DetailSettings.h"

#include "platform/ProfileFile.h"

namespace {

constexpr const char* kDetailSection = "Notch";

}  // namespace

int g_SnapToDrafting = 1;

void ReadDetailSettings(const CProfileFile& profile) {
    const int v = profile.GetProfileInt(kDetailSection, "SnapToDrafting", 1);
    // Any nonzero number counts as on, so 5 becomes 1.
    g_SnapToDrafting = v == 0 ? 0 : 1;
}

void WriteDetailSettings(CProfileFile& profile) {
    profile.WriteProfileInt(kDetailSection, "SnapToDrafting", g_SnapToDrafting);
}
