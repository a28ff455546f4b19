// Defaults of the program-wide settings: the reset restores what a session
// changed and fonts come from the screen's GUI font.
#include "settings/DetailSettings.h"
#include "settings/Settings.h"
#include "settings/Themes.h"

#include "platform/ProfileFile.h"
#include "platform/TextMetrics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Settings live in global variables, so the fixture resets them before and after its tests. The
// reset draws on two replaceable sources, the screen's text metrics and the system defaults, which
// tests exchange before calling it again. Most tests here change globals, call SetDefaultSettings
// and read the globals back. The last test stands outside the fixture and moves one setting
// through a profile file on disk.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { SetDefaultSettings(); }
    void TearDown() override {
        // The screen a test installed is a local object that is gone by now. The pointer must be
        // dropped before the reset below, which asks the current screen for its font.
        SetScreenTextMetrics(nullptr);
        SetSystemDefaults(CSystemDefaults());
        SetDefaultSettings();
    }
};

// A screen whose GUI font is 16 pixels high at 120 pixels per inch.
class CLargeScreen : public CFakeTextMetrics {
public:
    int GetLogPixels() const override { return 120; }
    LOGFONT GetDefaultGuiFont() const override {
        LOGFONT lf;
        // A negative height in LOGFONT means the character height without internal leading. This
        // one, the width and the quality differ from what the reset should store, so a plain copy
        // of the font would be noticed.
        lf.lfHeight = -16;
        lf.lfWidth = 7;
        lf.lfWeight = FW_BOLD;
        lf.lfQuality = 4;
        lf.SetFaceName("Noto Sans CJK SC");
        return lf;
    }
};

// Values unlike the defaults go into scalars, texts, arrays, lists and structures. For several
// arrays the last element is used, so that a reset stopping one short would show.
TEST_F(SettingsTest, ResetRestoresEveryKindOfSetting) {
    g_LengthUnit = 0;
    g_LineThickness = 0.9f;
    g_NotchAngle = 12.5;
    g_GrainLineText1 = "x";
    g_DrillPresets[14][4] = 1;
    g_LineColorPalette[63] = 0;
    g_PhotoPoints.AddTail(CPoint(1, 2));
    g_AutoBackup.m_nInterval = 99;
    g_DictionaryNames[29] = "dict";
    g_DigitizerSettings.m_nMenuRows = 3;
    g_CustomCommandLists[0].RemoveAll();
    g_CustomBarNames[4] = "mine";
    g_LabelSize = 3;

    SetDefaultSettings();

    EXPECT_EQ(g_LengthUnit, 2);
    EXPECT_FLOAT_EQ(g_LineThickness, 0.4f);
    EXPECT_EQ(g_NotchAngle, 0.0);
    EXPECT_EQ(g_GrainLineText1, "&P");
    EXPECT_EQ(g_DrillPresets[14][4], 60000);
    // COLORREF keeps red in the lowest byte: 0xCEC8FF is red 255, green 200, blue 206.
    EXPECT_EQ(g_LineColorPalette[0], 0xCEC8FFu);
    EXPECT_EQ(g_LineColorPalette[63], 0xFC03F4u);
    EXPECT_EQ(g_PhotoPoints.GetCount(), 0);
    EXPECT_EQ(g_AutoBackup, CAutoBackup());
    EXPECT_EQ(g_DictionaryNames[29], "");
    EXPECT_EQ(g_DigitizerSettings.m_nMenuRows, 19);
    EXPECT_EQ(g_DigitizerSettings.m_strFreeAreaTexts[37], "实样");
    EXPECT_EQ(g_DigitizerSettings.m_strFreeAreaTexts[38], "");
    EXPECT_EQ(g_DigitizerNotchPointType, 2);
    ASSERT_EQ(g_CustomCommandLists[0].GetSize(), 4);
    EXPECT_EQ(g_CustomCommandLists[0][0], 24220u);
    EXPECT_EQ(g_CustomCommandLists[0][3], 24217u);
    EXPECT_EQ(g_CustomBarNames[4], "自定义工具栏5");
    EXPECT_EQ(g_BaseSizeName, "基码");
    EXPECT_EQ(g_LabelSize, -1);
    EXPECT_EQ(g_EqualParts, 2);
    EXPECT_EQ(g_ParallelDistance, 20000);
}

// Drawing fonts store their height in ten-thousandths of a millimetre, so 3.175 mm becomes 31750,
// while the hint and display fonts keep a negative pixel height.
TEST_F(SettingsTest, FontsStartFromTheScreensGuiFont) {
    // The fallback screen: 12 pixels at 96 per inch is 3.175 mm.
    EXPECT_EQ(g_GrainLineFont.lfHeight, 31750);
    EXPECT_EQ(g_GrainLineFont.lfWidth, 0);
    EXPECT_EQ(g_GrainLineFont.lfQuality, 1);
    EXPECT_EQ(g_GrainLineFont.lfWeight, FW_NORMAL);
    EXPECT_EQ(g_GrainLineFont.FaceName(), "Sans Serif");
    EXPECT_EQ(g_ToolHintFont.lfHeight, -12);
    EXPECT_EQ(g_SystemDisplayFont.lfHeight, -12);

    CLargeScreen screen;
    SetScreenTextMetrics(&screen);
    SetDefaultSettings();
    // 16 / 120 x 25.4 mm = 3.38667 mm.
    for (const LOGFONT* font : {&g_GrainLineFont, &g_SizeVariableFont, &g_SeamAmountFont, &g_GradeNoteFont,
                                &g_TextToolFont}) {
        // 3.38667 mm is 33866.7 units, rounded to 33867; cutting off the fraction would give
        // 33866. Weight and face come from the screen's font, width and quality do not.
        EXPECT_EQ(font->lfHeight, 33867);
        EXPECT_EQ(font->lfWidth, 0);
        EXPECT_EQ(font->lfWeight, FW_BOLD);
        EXPECT_EQ(font->lfQuality, 1);
        EXPECT_EQ(font->FaceName(), "Noto Sans CJK SC");
    }
    // The hint font takes the face name from the new screen but keeps its own height, although
    // that screen's font has -16.
    EXPECT_EQ(g_ToolHintFont.lfHeight, -12);
    EXPECT_EQ(g_ToolHintFont.FaceName(), "Noto Sans CJK SC");
}

TEST_F(SettingsTest, SystemValuesReachTheirSettings) {
    CSystemDefaults sys;
    sys.m_dScreenWidthMM = 527.0;
    sys.m_crButtonFace = RGB(1, 2, 3);
    sys.m_crWindowText = RGB(4, 5, 6);
    sys.m_nLanguageIndex = 2;
    // Handing over the system values comes first; the reset after it is what copies them into the
    // settings.
    SetSystemDefaults(sys);
    SetDefaultSettings();
    EXPECT_EQ(g_ScreenWidthMM, 527.0);
    EXPECT_EQ(g_RulerColor, RGB(1, 2, 3));
    EXPECT_EQ(g_RulerTickColor, RGB(4, 5, 6));
    EXPECT_EQ(g_LanguageIndex, 2);
}

TEST_F(SettingsTest, PointMarksAndLineColourResetToTheirDefaults) {
    g_PointDotSize = 7;
    g_PointMarkSize3 = 9;
    g_LineColor = RGB(10, 20, 30);
    SetDefaultSettings();
    EXPECT_EQ(g_PointDotSize, 2);
    EXPECT_EQ(g_PointMarkSize3, 6);
    EXPECT_EQ(g_LineColor, RGB(0, 0, 0));
}

// The theme colours in file order hold their defaults (the rulers' two
// come from the system: the fixed test values).
TEST_F(SettingsTest, ThemeColoursInFileOrderHoldTheirDefaults) {
    const COLORREF defaults[kThemeColorCount] = {
        0xFFFFFF, 0x7B7B7B, 0x0000C8, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x7B7B7B,
        0x000000, 0xF1F1D6, 0xC8C8FF, 0x4080FF, 0xFF00FF, 0x7B7B7B, 0x7B7B7B, 0xD8E9EC,
        RGB(240, 240, 240), RGB(0, 0, 0), 0xF05600, 0x7B7B7B, 0x808080, 0x808080, 0x808080, 0xFF0000};
    for (int i = 0; i < kThemeColorCount; ++i) {
        // The trace counts from 1, as the theme file's colours are numbered, so index 19 below is
        // colour 20.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(*ThemeColors()[std::size_t(i)].m_pSetting, defaults[i]);
    }
    EXPECT_EQ(ThemeColors()[19].m_pSetting, &g_AnnotationColor);
    EXPECT_EQ(ThemeColors()[23].m_nLabelId, 21109u);
}

}  // namespace

// The drafting snap of the notch tool is kept in the profile file: written
// and read back; a damaged value keeps it on.
TEST(DetailSettingsTest, SnapToDraftingInTheProfile) {
    const std::string path = ::testing::TempDir() + "detail-settings.ini";
    std::remove(path.c_str());
    {
        // The block ends the writing object before another one opens the same path, so the value
        // read back has to come from the file.
        CProfileFile profile(path);
        g_SnapToDrafting = 0;
        WriteDetailSettings(profile);
    }
    // Set to the opposite of what was written, so that the 0 expected below can only come from
    // reading.
    g_SnapToDrafting = 1;
    ReadDetailSettings(CProfileFile(path));
    EXPECT_EQ(g_SnapToDrafting, 0);
    for (const char* text : {"7", "-1"}) {
        // The temporary stream is closed at the end of this statement, which puts the text on disk
        // before the profile is read.
        std::ofstream(path) << "[Notch]\nSnapToDrafting=" << text << "\n";
        // Starting from 0 proves that the damaged value is replaced by 1 and does not just leave
        // the setting alone.
        g_SnapToDrafting = 0;
        ReadDetailSettings(CProfileFile(path));
        EXPECT_EQ(g_SnapToDrafting, 1) << text;
    }
    std::remove(path.c_str());
}
