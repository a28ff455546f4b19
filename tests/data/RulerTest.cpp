// The rulers: the tick spacing by unit and zoom, signed labels counted from
// the zero point, the label that would run into the unit text, repaints asked
// only for a change, a scale of 0, and the cursor line's strips.
#include "data/ui/RulerView.h"

#include "common/QtTestApp.h"
#include "data/PieceListStyle.h"
#include "geometry/LengthUnits.h"
#include "platform/RecordingDC.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace piece_data_test;

namespace {

constexpr double kPixelsPerCm = 40;

class RulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        SetDefaultSettings();
        g_LengthUnit = kUnitCm;
        g_LengthPrecision = 10;
    }
    // A scale at which one screen centimetre shows `mm` of the model (u = 100).
    static double ScaleShowing(double mm) { return mm * 100 / kPixelsPerCm; }

    CSquareStyle m_style{1};
    CRecordingListHost m_host{m_style.style.get()};
};

// A ruler `length` pixels long at kPixelsPerCm.
struct CTestRuler : CRulerBar {
    CTestRuler(bool horizontal, int length) : CRulerBar(horizontal) {
        SetPixelsPerCm(kPixelsPerCm);
        if (horizontal) SetClientSize(length, kThickness);
        else SetClientSize(kThickness, length);
    }
};

std::vector<std::string> TextsOf(const CRecordingDC& dc) {
    std::vector<std::string> texts;
    for (const SDCCall& call : dc.GetCalls())
        if (call.kind == SDCCall::EKind::TextOut) texts.push_back(call.text);
    return texts;
}

}  // namespace

TEST_F(RulerTest, SpacingFollowsZoomAndUnit) {
    struct Case {
        int unit;
        double mmPerScreenCm;
        double major, middle, minor;  // model units, 100 a millimetre
    };
    const Case cases[] = {
        {kUnitCm, 37, 4000, 2000, 400},            // R(3.7) = 4 cm
        {kUnitCm, 3, 1000, 500, 100},              // 3 doubled twice to 12: 1 cm, 1 mm
        {kUnitMm, 37, 4000, 2000, 400},            // millimetres tick like centimetres
        {kUnitInchFraction, 37, 2540, 1270, 317.5},  // an inch in eighths
        {kUnitInchFraction, 5, 2540, 1270, 317.5},   // 0.197 in doubled to 0.79: one inch
        {kUnitInchFraction, 45, 5080, 2540, 635},    // 1.77 in rounds to two
        {kUnitInchDecimal, 37, 2540, 1270, 254},     // tenths
        {kUnitCun, 37, 100 * 33.333333333333336, 50 * 33.333333333333336, 10 * 33.333333333333336},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + " at " + std::to_string(c.mmPerScreenCm));
        g_LengthUnit = c.unit;
        CTestRuler ruler(true, 400);
        ruler.SetScale(ScaleShowing(c.mmPerScreenCm), 0);
        EXPECT_NEAR(ruler.GetMajorSpacing(), c.major, 1e-6);
        EXPECT_NEAR(ruler.GetMiddleSpacing(), c.middle, 1e-6);
        EXPECT_NEAR(ruler.GetMinorSpacing(), c.minor, 1e-6);
    }
}

TEST_F(RulerTest, LabelsCountFromTheZeroPoint) {
    // One millimetre a pixel; 12 pixels a centimetre show 12 mm: 1 cm majors.
    struct Case {
        bool horizontal;
        int edge, zero;
        std::vector<std::pair<int, std::string>> majors;  // pixel, label
    };
    const Case cases[] = {
        {true, -2000, 0, {{0, "-2"}, {10, "-1"}, {20, "0"}, {30, "1"}, {40, "2"}}},
        {true, -1000, 500, {{5, "-1"}, {15, "0"}, {25, "1"}, {35, "2"}}},
        // Downwards the values fall.
        {false, -2000, 0, {{0, "2"}, {10, "1"}, {20, "0"}, {30, "-1"}, {40, "-2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.horizontal ? "horizontal" : "vertical") + " zero " + std::to_string(c.zero));
        CTestRuler ruler(c.horizontal, 40);
        ruler.SetPixelsPerCm(12);
        ruler.SetZero(c.zero);
        ruler.SetScale(100, c.edge);
        std::vector<std::pair<int, std::string>> majors;
        int ticks = 0;
        for (const CRulerBar::CTick& tick : ruler.Ticks()) {
            ++ticks;
            if (tick.m_nLength == CRulerBar::kMajorTick) majors.emplace_back(tick.m_nPixel, tick.m_strLabel);
            else EXPECT_TRUE(tick.m_strLabel.empty());
            if (tick.m_nLength == CRulerBar::kMiddleTick) {
                EXPECT_EQ(((tick.m_nPixel * 100 + c.edge - c.zero) % 1000 + 1000) % 1000, 500);
            }
        }
        EXPECT_EQ(majors, c.majors);
        EXPECT_EQ(ticks, 41);  // a tick every millimetre, both ends included
    }
}

TEST_F(RulerTest, LabelRunningIntoTheUnitTextIsLeftOut) {
    CTestRuler ruler(true, 200);
    ruler.SetScale(ScaleShowing(37), 0);  // 4 cm majors, 43.24 pixels apart
    CRecordingDC dc;
    ruler.Paint(dc);
    const int unitWidth = dc.GetTextExtent("cm").cx;
    std::vector<std::string> expected;
    int lastMajor = 0;
    for (const CRulerBar::CTick& tick : ruler.Ticks()) {
        if (tick.m_strLabel.empty()) continue;
        lastMajor = tick.m_nPixel;
        if (tick.m_nPixel + dc.GetTextExtent(tick.m_strLabel).cx + unitWidth + 3 < 200) expected.push_back(tick.m_strLabel);
    }
    expected.push_back("cm");
    // The last major tick (16 cm at pixel 173) has its line but no label.
    ASSERT_EQ(lastMajor, 173);
    EXPECT_EQ(TextsOf(dc), expected);
    EXPECT_EQ(expected.size(), 5u);  // 0, 4, 8 and 12 cm, then the unit
    bool lineAtLast = false;
    for (const SDCCall& call : dc.GetCalls())
        if (call.kind == SDCCall::EKind::LineTo && call.points[0] == CPoint(173, 20 - 8 - 1)) lineAtLast = true;
    EXPECT_TRUE(lineAtLast);
}

TEST_F(RulerTest, RepaintsOnlyForChangesAndKeepsSpacingForScaleZero) {
    CTestRuler ruler(true, 300);
    std::vector<std::string> asked;
    ruler.m_fnInvalidate = [&asked](const CRect* rect) {
        asked.push_back(rect ? std::to_string(rect->left) + "," + std::to_string(rect->top) + "," +
                                   std::to_string(rect->right) + "," + std::to_string(rect->bottom)
                             : "all");
    };
    ruler.SetScale(ScaleShowing(37), 100);
    ruler.SetScale(ScaleShowing(37), 100);
    ruler.SetZero(0);  // the zero it has
    ruler.SetZero(500);
    EXPECT_EQ(asked, (std::vector<std::string>{"all", "all"}));
    asked.clear();
    // The cursor line: its new strip, then the old and the new one.
    ruler.SetCursor(50, 7);
    ruler.SetCursor(50, 9);  // the horizontal ruler looks at x only
    ruler.SetCursor(60, 7);
    EXPECT_EQ(asked, (std::vector<std::string>{"50,0,51,20", "50,0,51,20", "60,0,61,20"}));

    // A scale that is no positive number keeps the spacing and draws no tick.
    for (double bad : {0.0, -3.0, std::nan("")}) {
        SCOPED_TRACE(bad);
        ruler.SetScale(bad, 100);
        EXPECT_DOUBLE_EQ(ruler.GetMajorSpacing(), 4000);
        EXPECT_DOUBLE_EQ(ruler.GetMinorSpacing(), 400);
        EXPECT_TRUE(ruler.Ticks().empty());
        CRecordingDC dc;
        ruler.Paint(dc);
        EXPECT_EQ(TextsOf(dc), std::vector<std::string>{"cm"});
    }
    ruler.SetPixelsPerCm(0);
    ruler.SetScale(ScaleShowing(3), 0);
    EXPECT_DOUBLE_EQ(ruler.GetMajorSpacing(), 4000);
}

TEST_F(RulerTest, NoTicksWithoutAStyle) {
    SetModelDocument(nullptr);
    CTestRuler ruler(true, 300);
    ruler.SetScale(100, 0);
    EXPECT_TRUE(ruler.Ticks().empty());
    CRecordingDC dc;
    ruler.Paint(dc);
    EXPECT_TRUE(TextsOf(dc).empty());
}

TEST_F(RulerTest, ViewPaintsTicksInTheTickColour) {
    g_RulerColor = RGB(240, 240, 200);
    g_RulerTickColor = RGB(200, 0, 0);
    CRulerView view(false, nullptr);
    view.Ruler().ResetRulerTickPen();
    view.Ruler().SetPixelsPerCm(12);
    view.resize(CRulerBar::kThickness, 120);
    view.Ruler().SetClientSize(CRulerBar::kThickness, 120);
    view.Ruler().SetScale(100, -5000);  // 1 cm majors, zero at pixel 50
    view.Ruler().SetCursor(3, 77);
    const QImage image = view.PaintImage();
    const auto at = [&image](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return RGB(c.red(), c.green(), c.blue());
    };
    EXPECT_EQ(at(0, 5), g_RulerColor);
    // The major tick at the zero point: 8 pixels in from the right edge.
    EXPECT_EQ(at(19, 50), g_RulerTickColor);
    EXPECT_EQ(at(12, 50), g_RulerTickColor);
    EXPECT_EQ(at(10, 50), g_RulerColor);
    // A minor tick is 3 pixels long.
    EXPECT_EQ(at(17, 51), g_RulerTickColor);
    EXPECT_EQ(at(15, 51), g_RulerColor);
    // The cursor line across the ruler.
    EXPECT_EQ(at(1, 77), g_RulerTickColor);
    EXPECT_EQ(at(10, 77), g_RulerTickColor);
}
