// Setting lengths and the interface font. The settings store lengths as
// integers in 1/10000 mm, whatever a style's units per millimetre; these turn
// them into model units and screen pixels and back. Each conversion rounds
// once (RoundClamp: halves away from zero, clamped to the int range) from a
// quotient of exact products, so a value that lies exactly half-way between
// two results always goes away from zero.
#pragma once

#include "platform/Types.h"

class CFont;

// Setting-length units per millimetre.
constexpr int kSettingUnitsPerMM = 10000;

// Between setting lengths and the model units of a style with u units per
// millimetre; u is positive (the current-style forms in model/CurrentUnits.h
// see to it).
int SettingToUnits(int value, int unitsPerMM);
int UnitsToSetting(int value, int unitsPerMM);

// Between pixels at dpi pixels per inch (positive) and setting lengths.
int PixelsToSettingAtDpi(int pixels, int dpi);
int SettingToPixelsAtDpi(int value, int dpi);
// The same at the screen's logical resolution, read at each call: horizontal
// for a nonzero flag, vertical for 0 (font heights use the vertical one).
int PixelsToSetting(int pixels, int horizontal);
int SettingToPixels(int value, int horizontal);
int GetScreenLogPixels(int horizontal);

// The interface font of a language, height pixels high (the platform's
// negative form), width 0: index 0 the simplified-Chinese face "宋体",
// index 1 the traditional-Chinese (Big5) "System", index 4 the face of the
// size-variable font setting (g_SizeVariableFont), each of normal weight
// with character precisions; any other index the screen's default GUI font.
LOGFONT LanguageFont(int languageIndex, int height);
// Creates the font of the current interface language (g_LanguageIndex).
BOOL CreateLanguageFont(CFont* font, int height);
