// Setting lengths in model units and screen pixels, and the interface font of
// the current language.
#include "settings/SettingUnits.h"

#include "platform/Dc.h"
#include "platform/Rounding.h"
#include "platform/TextMetrics.h"
#include "settings/Settings.h"

namespace {
// Setting lengths in an inch: 25.4 mm.
constexpr double kSettingUnitsPerInch = 254000.0;
}  // namespace

// The products below are exact in a double (an int times a factor below 2^22
// stays below 2^53), so the one division is the only rounding before RoundClamp:
// 50 setting units at 100 units per mm are 0.5 and give 1, and 199550 are
// 1995.5 and give 1996, where dividing first would land a hair below the half.
int SettingToUnits(int value, int unitsPerMM) {
    return RoundClamp(static_cast<double>(value) * unitsPerMM / kSettingUnitsPerMM);
}

int UnitsToSetting(int value, int unitsPerMM) {
    return RoundClamp(static_cast<double>(value) * kSettingUnitsPerMM / unitsPerMM);
}

int PixelsToSettingAtDpi(int pixels, int dpi) {
    return RoundClamp(static_cast<double>(pixels) * kSettingUnitsPerInch / dpi);
}

int SettingToPixelsAtDpi(int value, int dpi) {
    return RoundClamp(static_cast<double>(value) * dpi / kSettingUnitsPerInch);
}

int GetScreenLogPixels(int horizontal) {
    // The screen DC reads the installed text-metrics provider; a provider that
    // reports no resolution gives 96.
    const CScreenDC screen;
    return screen.GetDeviceCaps(horizontal ? LOGPIXELSX : LOGPIXELSY);
}

int PixelsToSetting(int pixels, int horizontal) {
    return PixelsToSettingAtDpi(pixels, GetScreenLogPixels(horizontal));
}

int SettingToPixels(int value, int horizontal) {
    return SettingToPixelsAtDpi(value, GetScreenLogPixels(horizontal));
}

LOGFONT LanguageFont(int languageIndex, int height) {
    LOGFONT lf;
    if (languageIndex != 0 && languageIndex != 1 && languageIndex != 4) {
        // The platform always has a default GUI font, so the ANSI variable
        // font that stood in for a missing one is never needed.
        lf = GetScreenTextMetrics().GetDefaultGuiFont();
        lf.lfHeight = -height;
        lf.lfWidth = 0;
        return lf;
    }
    lf.lfHeight = -height;
    lf.lfWidth = 0;
    lf.lfWeight = FW_NORMAL;
    lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
    lf.lfClipPrecision = CLIP_CHARACTER_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    if (languageIndex == 0) {
        lf.lfCharSet = GB2312_CHARSET;
        lf.SetFaceName("宋体");  // ui-literal-ok: a font's name
    } else if (languageIndex == 1) {
        lf.lfCharSet = CHINESEBIG5_CHARSET;
        lf.SetFaceName("System");
    } else {
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.SetFaceName(g_SizeVariableFont.FaceName());
    }
    return lf;
}

BOOL CreateLanguageFont(CFont* font, int height) {
    if (!font) return FALSE;
    const LOGFONT lf = LanguageFont(g_LanguageIndex, height);
    return font->CreateFontIndirect(&lf);
}
