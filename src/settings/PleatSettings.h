// Pleat defaults kept in the profile file rather than the settings file: the
// slash lines of a pleat (count, spacing and start, lengths mm x 10000) and the
// flag every new pleat attribute record copies. The pleat type, the effects
// of the two types and the slash switch are the g_PleatSpread* settings.
#pragma once

class CProfileFile;

struct CPleatLineSettings {
    int count = 3;
    int spacing = 100000;
    int start = 100000;
};

extern CPleatLineSettings g_PleatLineSettings;
extern int g_PleatAttrFlag;

void SetDefaultPleatSettings();
// Values out of range in the file (a negative count, lengths beyond a metre)
// keep their defaults.
void ReadPleatSettings(const CProfileFile& profile);
void WritePleatSettings(CProfileFile& profile);
