// The small helpers dialogs and tools share: two-decimal text, a point towards
// another, setting lengths in the current style's units and in screen pixels,
// lengths in the display unit, the interface font of the language, a window
// beside a point and the drill attribute record. Every table runs in the "C"
// locale and under a decimal comma, as the program runs with Qt's locale.
#include "ModelFixtures.h"
#include "common/CommaLocale.h"
#include "geometry/LengthUnits.h"
#include "geometry/Offsets.h"
#include "model/CurrentUnits.h"
#include "model/kinds/GDrillHole.h"
#include "platform/Dc.h"
#include "platform/PlaceBeside.h"
#include "platform/TextMetrics.h"
#include "settings/SettingUnits.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

// A screen of the given resolution whose GUI font is not the fake's.
class CScreenAt : public CFakeTextMetrics {
public:
    explicit CScreenAt(int dpi) : m_nDpi(dpi) {}
    int GetLogPixels() const override { return m_nDpi; }
    LOGFONT GetDefaultGuiFont() const override {
        LOGFONT lf;
        lf.lfHeight = -11;
        lf.lfWidth = 5;
        lf.lfWeight = FW_BOLD;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.SetFaceName("Noto Sans");
        return lf;
    }

private:
    int m_nDpi;
};

class UnitHelpersTest : public CCommaLocaleTest {
protected:
    void SetUp() override {
        CCommaLocaleTest::SetUp();
        ResetModelSettings();
    }
    void TearDown() override {
        SetModelDocument(nullptr);
        SetScreenTextMetrics(nullptr);
        ResetModelSettings();
        CCommaLocaleTest::TearDown();
    }
    // Installs a document whose current style has u units per millimetre.
    void UseStyleWithUnits(int u) {
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, u);
        m_doc.m_pStyle = m_style.get();
        SetModelDocument(&m_doc);
    }
    CCountingDocument m_doc;
    std::unique_ptr<CGStyle> m_style;
};

TEST_P(UnitHelpersTest, DoubleToText2) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3.14159, "3.14"},
        {0.125, "0.13"},
        {99.995, "100.00"},
        {1.005, "1.00"},  // 1.005 + 0.005 lies just below 1.01
        {-0.001, "-0.00"},
        {0.0, "0.00"},
        {-0.0, "0.00"},  // not below 0
        {12.0, "12.00"},
        {-3.14159, "-3.14"},
        {0.999, "1.00"},
        {1234567.891, "1234567.89"},
        // Beyond the int range the digits are still the number's own.
        {1e10, "10000000000.00"},
        {-21474836.48, "-21474836.48"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DoubleToText2(c.value), c.text);
    }
    // The largest double: every digit place is filled and the loop ends.
    const std::string largest = DoubleToText2(std::numeric_limits<double>::max());
    EXPECT_EQ(largest.size(), 309u + 3u);
    EXPECT_EQ(largest.substr(0, 3), "179");
    EXPECT_EQ(largest.substr(largest.size() - 3), ".00");
}

TEST_P(UnitHelpersTest, PointTowards) {
    const struct {
        CPoint p1, p2;
        double d;
        CPoint expected;
    } cases[] = {
        {{0, 0}, {3, 4}, 10, {6, 8}},
        {{0, 0}, {3, 4}, 0, {0, 0}},
        {{0, 0}, {3, 4}, -5, {-3, -4}},  // the far side of P1
        {{10, 10}, {10, 20}, -2.5, {10, 8}},
        {{0, 0}, {0, 10}, 2.5, {0, 3}},    // halves away from zero
        {{0, 0}, {0, -10}, 2.5, {0, -3}},
        {{5, 5}, {5, 5}, 7, {5, 5}},   // coincident points: P1
        {{5, 5}, {5, 5}, -7, {5, 5}},
        {{2147483000, 0}, {2147483647, 0}, 1000, {2147483646, 0}},  // clamped, not wrapped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.p1.x << "," << c.p1.y << ") to (" << c.p2.x << "," << c.p2.y
                                        << ") by " << c.d);
        EXPECT_EQ(PointTowards(c.p1, c.p2, c.d), c.expected);
    }
}

TEST_P(UnitHelpersTest, SettingLengthsInTheCurrentStylesUnits) {
    const struct {
        int setting, units;  // SettingToUnits(setting) == units
    } toUnits[] = {
        {10000, 100}, {49, 0}, {50, 1}, {-50, -1}, {-49, 0}, {150, 2}, {0, 0},
        // Exactly half-way: dividing before multiplying would land a hair below.
        {199550, 1996}, {-199550, -1996},
        {INT_MAX, 21474836}, {INT_MIN, -21474836},
    };
    const struct {
        int units, setting;  // UnitsToSetting(units) == setting
    } toSetting[] = {
        {100, 10000}, {1, 100}, {-1, -100}, {0, 0},
        {INT_MAX, 2147483646}, {INT_MIN, -2147483647},  // clamped
    };
    // No document: every style the system makes has 100 units per mm.
    EXPECT_EQ(GetCurrentUnitsPerMM(), 100);
    for (int installed = 0; installed < 2; ++installed) {
        SCOPED_TRACE(installed ? "document with a 100-unit style" : "no document");
        if (installed) UseStyleWithUnits(100);
        for (const auto& c : toUnits) {
            SCOPED_TRACE(c.setting);
            EXPECT_EQ(SettingToUnits(c.setting), c.units);
            EXPECT_EQ(SettingToUnits(c.setting, 100), c.units);
        }
        for (const auto& c : toSetting) {
            SCOPED_TRACE(c.units);
            EXPECT_EQ(UnitsToSetting(c.units), c.setting);
        }
    }

    // The current style is read at each call.
    UseStyleWithUnits(40);
    EXPECT_EQ(GetCurrentUnitsPerMM(), 40);
    EXPECT_EQ(SettingToUnits(10000), 40);
    EXPECT_EQ(SettingToUnits(125), 1);  // 0.5
    EXPECT_EQ(UnitsToSetting(1), 250);
    EXPECT_EQ(UnitsToSetting(3), 750);
    // A document without a style, or a style without a usable value, falls
    // back to 100 instead of dividing by zero.
    m_doc.m_pStyle = nullptr;
    EXPECT_EQ(GetCurrentUnitsPerMM(), 100);
    UseStyleWithUnits(0);
    EXPECT_EQ(GetCurrentUnitsPerMM(), 100);
    EXPECT_EQ(UnitsToSetting(7), 700);
}

TEST_P(UnitHelpersTest, PixelsAndSettingLengthsAtTheScreensResolution) {
    const struct {
        int dpi, pixels, setting;  // PixelsToSetting(pixels) == setting
    } toSetting[] = {
        {96, 96, 254000}, {96, 1, 2646}, {96, 12, 31750}, {96, -96, -254000}, {96, 0, 0},
        {192, 192, 254000}, {192, 96, 127000}, {192, 1, 1323}, {192, 12, 15875},
    };
    const struct {
        int dpi, setting, pixels;  // SettingToPixels(setting) == pixels
    } toPixels[] = {
        {96, 254000, 96}, {96, 10000, 4}, {96, 1322, 0}, {96, 1323, 1}, {96, -254000, -96},
        {192, 254000, 192}, {192, 10000, 8}, {192, 661, 0}, {192, 662, 1},  // half a pixel: 661.46
        {192, INT_MAX, 1623295},
    };
    for (int dpi : {96, 192}) {
        CScreenAt screen(dpi);
        SetScreenTextMetrics(&screen);
        SCOPED_TRACE(dpi);
        for (int horizontal : {0, 1}) {
            SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
            EXPECT_EQ(GetScreenLogPixels(horizontal), dpi);
            for (const auto& c : toSetting) {
                if (c.dpi != dpi) continue;
                SCOPED_TRACE(c.pixels);
                EXPECT_EQ(PixelsToSetting(c.pixels, horizontal), c.setting);
                EXPECT_EQ(PixelsToSettingAtDpi(c.pixels, dpi), c.setting);
            }
            for (const auto& c : toPixels) {
                if (c.dpi != dpi) continue;
                SCOPED_TRACE(c.setting);
                EXPECT_EQ(SettingToPixels(c.setting, horizontal), c.pixels);
                EXPECT_EQ(SettingToPixelsAtDpi(c.setting, dpi), c.pixels);
            }
        }
        SetScreenTextMetrics(nullptr);
    }
}

TEST_P(UnitHelpersTest, LengthTextInTheCurrentUnit) {
    const struct {
        int styleUnits, unit, precision, fractionDefault;
        int length;
        const char* text;       // LengthToTextCurrent(length)
        const char* typed;      // TextToLengthCurrent(typed) == read
        int read;
    } cases[] = {
        {100, kUnitCm, 100, 1, 1234, "1.23", "1.23", 1230},
        {100, kUnitMm, 10, 1, 1234, "12.3", "12.34", 1234},
        {100, kUnitCm, 100, 1, -1500, "-1.5", "-1.5", -1500},
        {40, kUnitCm, 100, 1, 400, "1", "2.5", 1000},
        {40, kUnitMm, 1, 1, 60, "2", "1.5", 60},
        {100, kUnitInchDecimal, 100, 1, 2540, "1", "2", 5080},
        // A typed inch fraction without a denominator counts in the display
        // precision's steps only when the option says so: 1"3 is 1 3/8 inch.
        {100, kUnitInchFraction, 8, 1, 3493, "1\"3/8", "1\"3", 3493},
        {100, kUnitCun, 10, 1, 10000, "3", "3", 10000},
        {100, kUnitCm, 100, 1, 0, "0", "abc", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "u " << c.styleUnits << " unit " << c.unit << " " << c.text);
        UseStyleWithUnits(c.styleUnits);
        g_LengthUnit = c.unit;
        g_LengthPrecision = c.precision;
        g_FractionDefaultDenominator = c.fractionDefault;
        EXPECT_EQ(LengthToTextCurrent(c.length), c.text);
        EXPECT_EQ(LengthToTextCurrent(c.length, c.styleUnits), c.text);
        EXPECT_EQ(TextToLengthCurrent(c.typed), c.read);
    }
    // A style the caller names rather than the current one.
    UseStyleWithUnits(100);
    g_LengthUnit = kUnitCm;
    g_LengthPrecision = 100;
    EXPECT_EQ(LengthToTextCurrent(1000, 40), "2.5");
}

TEST_P(UnitHelpersTest, InterfaceFontOfTheLanguage) {
    CScreenAt screen(96);
    SetScreenTextMetrics(&screen);
    g_SizeVariableFont.SetFaceName("Noto Serif CJK SC");
    const struct {
        int language;
        BYTE charset;
        const char* face;
        LONG weight, width;
        BYTE outPrecision, clipPrecision;
    } cases[] = {
        {0, GB2312_CHARSET, "宋体", FW_NORMAL, 0, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS},
        {1, CHINESEBIG5_CHARSET, "System", FW_NORMAL, 0, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS},
        {4, DEFAULT_CHARSET, "Noto Serif CJK SC", FW_NORMAL, 0, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS},
        // Any other language: the screen's GUI font at the height asked for.
        {2, DEFAULT_CHARSET, "Noto Sans", FW_BOLD, 0, 0, 0},
        {3, DEFAULT_CHARSET, "Noto Sans", FW_BOLD, 0, 0, 0},
        {-1, DEFAULT_CHARSET, "Noto Sans", FW_BOLD, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        g_LanguageIndex = c.language;
        CFont font;
        ASSERT_TRUE(CreateLanguageFont(&font, 14));
        const LOGFONT& lf = font.GetLogFontRef();
        EXPECT_EQ(lf.lfHeight, -14);
        EXPECT_EQ(lf.lfWidth, c.width);
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfItalic, 0);
        EXPECT_EQ(lf.lfUnderline, 0);
        EXPECT_EQ(lf.lfStrikeOut, 0);
        EXPECT_EQ(lf.lfCharSet, c.charset);
        EXPECT_EQ(lf.lfOutPrecision, c.outPrecision);
        EXPECT_EQ(lf.lfClipPrecision, c.clipPrecision);
        EXPECT_EQ(lf.lfQuality, DEFAULT_QUALITY);
        EXPECT_EQ(lf.lfPitchAndFamily, DEFAULT_PITCH);
        EXPECT_EQ(lf.FaceName(), c.face);
    }
    EXPECT_FALSE(CreateLanguageFont(nullptr, 14));
}

TEST_P(UnitHelpersTest, WindowBesideAPoint) {
    const CRect screen(0, 0, 1000, 800);  // centre (500, 400)
    const CSize dialog(200, 100);
    const struct {
        const char* where;
        CRect bounds;
        CSize window;
        CPoint at;
        int gap;
        CPoint topLeft;
    } cases[] = {
        // The four quadrants: the window goes on the side away from the centre.
        {"top left", screen, dialog, {100, 100}, 10, {110, 110}},
        {"top right", screen, dialog, {900, 100}, 10, {690, 110}},
        {"bottom left", screen, dialog, {100, 700}, 10, {110, 590}},
        {"bottom right", screen, dialog, {900, 700}, 10, {690, 590}},
        {"on the centre", screen, dialog, {500, 400}, 10, {290, 290}},
        {"just left of the centre", screen, dialog, {499, 399}, 10, {509, 409}},
        // At the bounds' edges.
        {"left and top edges", screen, dialog, {0, 0}, 10, {10, 10}},
        {"right and bottom edges", screen, dialog, {1000, 800}, 10, {790, 690}},
        {"sticks out right and below: moved back", screen, CSize(600, 500), {450, 350}, 10, {400, 300}},
        {"sticks out left and above: moved in", screen, CSize(600, 500), {500, 400}, 10, {0, 0}},
        {"fits exactly to the right and below", screen, CSize(500, 400), {490, 390}, 10, {500, 400}},
        {"no gap", screen, dialog, {100, 700}, 0, {100, 600}},
        {"wider than the bounds", screen, CSize(1200, 900), {100, 100}, 10, {-200, -100}},
        {"bounds of a second screen", CRect(1920, 0, 3840, 1080), dialog, {1925, 5}, 10, {1935, 15}},
        {"bounds of a second screen, far corner", CRect(1920, 0, 3840, 1080), dialog, {3835, 1075}, 10,
         {3625, 965}},
        // Sums beyond the int range neither wrap nor overflow.
        {"huge gap, left of the centre", screen, dialog, {100, 100}, INT_MAX, {800, 700}},
        {"huge gap, right of the centre", screen, dialog, {900, 700}, INT_MAX, {0, 0}},
        {"far-out bounds", CRect(INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN + 10), dialog, {INT_MIN + 9, INT_MIN + 9},
         INT_MAX, {INT_MIN, INT_MIN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(PlaceWindowBeside(c.window, c.at, c.bounds, c.gap), c.topLeft);
    }
}

TEST_P(UnitHelpersTest, DrillAttributeRecord) {
    const CGDrillAttr fresh;
    std::int32_t words[5] = {};
    static_assert(sizeof words == sizeof fresh);
    std::memcpy(words, &fresh, sizeof words);
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(words[1], 200);
    EXPECT_EQ(words[2], 0);
    EXPECT_EQ(words[3], 0);
    EXPECT_EQ(words[4], 0);

    const CGDrillAttr other{3, -4, 5, 1, 1};
    CGDrillAttr target;
    CGDrillAttr& result = (target = other);
    EXPECT_EQ(&result, &target);
    EXPECT_EQ(target, other);
    std::memcpy(words, &target, sizeof words);
    EXPECT_EQ(words[0], 3);
    EXPECT_EQ(words[1], -4);
    EXPECT_EQ(words[2], 5);
    EXPECT_EQ(words[3], 1);
    EXPECT_EQ(words[4], 1);
}

INSTANTIATE_TEST_SUITE_P(Locales, UnitHelpersTest, testing::Values(false, true), CommaLocaleName);

}  // namespace
