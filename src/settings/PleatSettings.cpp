/*
 * Holds the pleat defaults and moves them to and from the "Pleat" section of the profile, checking
 * ranges on reading only.
 */
#include "settings/PleatSettings.h"

#include "platform/ProfileFile.h"

namespace {

constexpr const char* kPleatSection = "Pleat";
constexpr int kMaxSlashCount = 100;
constexpr int kMaxSlashLength = 10000000;  // one metre in mm x 10000

// An out-of-range value is replaced by the default, not clamped: a SlashCount of 101 gives 3, not
// 100. Both bounds themselves are accepted.
int ReadBounded(const CProfileFile& profile, const char* key, int def, int low, int high) {
    const int v = profile.GetProfileInt(kPleatSection, key, def);
    return v < low || v > high ? def : v;
}

}  // namespace

CPleatLineSettings g_PleatLineSettings;
int g_PleatAttrFlag = 1;

void SetDefaultPleatSettings() {
    g_PleatLineSettings = CPleatLineSettings{};
    g_PleatAttrFlag = 1;
}

void ReadPleatSettings(const CProfileFile& profile) {
    // Fallbacks come from a fresh struct, so a missing or bad key gives the built-in default
    // whatever the globals held before, and each key falls back on its own.
    const CPleatLineSettings def;
    g_PleatLineSettings.count = ReadBounded(profile, "SlashCount", def.count, 0, kMaxSlashCount);
    g_PleatLineSettings.spacing = ReadBounded(profile, "SlashSpacing", def.spacing, 0, kMaxSlashLength);
    g_PleatLineSettings.start = ReadBounded(profile, "SlashStart", def.start, 0, kMaxSlashLength);
    g_PleatAttrFlag = ReadBounded(profile, "AttrFlag", 1, 0, 1);
}

void WritePleatSettings(CProfileFile& profile) {
    profile.WriteProfileInt(kPleatSection, "SlashCount", g_PleatLineSettings.count);
    profile.WriteProfileInt(kPleatSection, "SlashSpacing", g_PleatLineSettings.spacing);
    profile.WriteProfileInt(kPleatSection, "SlashStart", g_PleatLineSettings.start);
    profile.WriteProfileInt(kPleatSection, "AttrFlag", g_PleatAttrFlag);
}
