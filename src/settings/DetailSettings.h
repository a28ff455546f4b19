// Detail-tool defaults kept in the profile file rather than the settings
// file: whether a notch clicked on a piece segment snaps to the drafting
// area's points and crossings under the cursor.
#pragma once

class CProfileFile;

extern int g_SnapToDrafting;

// A value other than 0 or 1 in the file keeps the default (on).
void ReadDetailSettings(const CProfileFile& profile);
void WriteDetailSettings(CProfileFile& profile);
