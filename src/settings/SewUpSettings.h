// The walk tool's return-to-start option, kept in the profile file rather
// than the settings file: whether a walk ended by the right click puts every
// piece and the view back where they were when it began.
#pragma once

class CProfileFile;

extern int g_SewUpReturnToStart;

// A value other than 0 or 1 in the file keeps the default (off).
void ReadSewUpSettings(const CProfileFile& profile);
void WriteSewUpSettings(CProfileFile& profile);
// The user's choice: g_SewUpReturnToStart takes it and, when it changed,
// the profile the program installs keeps it at once, so that a crash does
// not lose it (null: none, as in tests that drive the walk window alone).
void RememberSewUpReturnToStart(int flag);
void SetSewUpSettingsStore(CProfileFile* profile);
