// The driver base: pen colour table, page counting, rounding and the segment snap.
#include "output/PlotDriver.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {
// Checks what the driver base does by itself, through a driver that adds nothing but a unit scale
// and writes to a string. Tool, pen colour and page state is driven through an object and read
// back, while rounding and the segment snap are static and are called without one.
struct CBareDriver : CPlotDriver {
    using CPlotDriver::CPlotDriver;
    double GetUnitsPerMM() const override { return 40.0; }
};
}  // namespace

TEST(PlotDriverBase, OverridingOnlyUnitsWritesNothing) {
    CStringPlotOutput out;
    CBareDriver d(out, nullptr);
    d.SetPlotRange(0, 0);
    d.BeginPlot(100, 50, 1);
    d.SelectPen(1, 0, 0.35, 3.0);
    d.SelectKnife(2, 1, 0.35, 3.0);
    d.MoveTo(1, 2);
    d.LineTo(3, 4);
    d.PlotMark(1, 1, 1, 1);
    d.DriverText(0, 0, "x");
    d.EndPlot();
    EXPECT_EQ(out.m_bytes, "");
    // The knife stays selected through EndPlot, and SelectTool2 does not change that; SelectPen
    // clears it.
    EXPECT_TRUE(d.IsKnifeSelected());
    d.SelectTool2(1, 0, 0.35, 3.0);
    EXPECT_TRUE(d.IsKnifeSelected());
    d.SelectPen(1, 0, 0.35, 3.0);
    EXPECT_FALSE(d.IsKnifeSelected());
}

TEST(PlotDriverBase, PenColourTableGrowsAndTellsUnsetFromBlack) {
    CStringPlotOutput out;
    CBareDriver d(out, nullptr);
    COLORREF c = 0x123456;
    // A negative pen is ignored. Setting pen 5 makes room for the lower pens, but they still read
    // as unset.
    d.SetPenColor(-1, 0xFF);
    EXPECT_FALSE(d.GetPenColor(1, &c));
    d.SetPenColor(5, 0xFF);
    for (int pen = 0; pen < 5; ++pen) {
        SCOPED_TRACE(pen);
        EXPECT_FALSE(d.GetPenColor(pen, &c));
    }
    ASSERT_TRUE(d.GetPenColor(5, &c));
    EXPECT_EQ(c, 0xFFu);
    EXPECT_FALSE(d.GetPenColor(6, &c));
    // Colour 0 is a real entry, so the return value, not the colour, tells whether a pen was set.
    // Pen 0 stays unset even after a set.
    d.SetPenColor(2, 0);
    ASSERT_TRUE(d.GetPenColor(2, &c));
    EXPECT_EQ(c, 0u);
    d.SetPenColor(0, 0xAA);
    EXPECT_FALSE(d.GetPenColor(0, &c));
}

TEST(PlotDriverBase, PageCounterAndPackedEnd) {
    CStringPlotOutput out;
    CBareDriver d(out, nullptr);
    EXPECT_EQ(d.GetPageCounter(), -1);
    d.SetPlotRange(0, 3);
    // Cut pages leave the counter at -1; BeginPlot brings it to 0 and NewPage to 1.
    d.BeginCutPlot(10, 20, 1);
    d.NewCutPage(10, 20, 1);
    EXPECT_EQ(d.GetPageCounter(), -1);
    d.BeginPlot(10, 20, 1);
    EXPECT_EQ(d.GetPageCounter(), 0);
    d.NewPage(10, 20, 1);
    EXPECT_EQ(d.GetPageCounter(), 1);
    // The low 16 bits are the length, the high 16 the width. Both are signed: a high half of
    // 0xFFFF reads as -1.
    d.EndPlotAt(1 | (2 << 16));
    EXPECT_EQ(d.GetPageLength(), 1);
    EXPECT_EQ(d.GetPageWidth(), 2);
    d.EndPlotAt(static_cast<int>(0xFFFF0001u));
    EXPECT_EQ(d.GetPageLength(), 1);
    EXPECT_EQ(d.GetPageWidth(), -1);
}

TEST(PlotDriverBase, RoundHalvesAwayFromZeroAndClamps) {
    // Values outside the int range stop at its ends, and NaN gives INT_MIN.
    struct Case {
        double v;
        int want;
    } cases[] = {{2.5, 3},        {-2.5, -3},          {2.49, 2},
                 {1e12, INT_MAX}, {-1e12, INT_MIN},    {std::nan(""), INT_MIN},
                 {INFINITY, INT_MAX}, {-INFINITY, INT_MIN}, {2147483646.6, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(CPlotDriver::Round(c.v), c.want);
    }
}

TEST(PlotDriverBase, NearestPointOnSegment) {
    struct Case {
        const char* name;
        CPoint p;
        double tolerance;
        bool ok;
        CPoint want;
    } cases[] = {
        {"on A whatever the tolerance", {0, 0}, -1.0, true, {0, 0}},
        {"foot inside", {5, 3}, 3.0, true, {5, 0}},
        {"foot too far", {5, 3}, 2.9, false, {-7, -7}},
        {"beyond B, near B", {12, 1}, 3.0, true, {10, 0}},
        {"before A, near A", {-1, 1}, 2.0, true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused snap has to leave the output untouched, which this start value shows.
        CPoint out(-7, -7);
        EXPECT_EQ(CPlotDriver::NearestPointOnSegment(c.p, c.tolerance, {0, 0}, {10, 0}, &out), c.ok);
        EXPECT_EQ(out, c.want);
    }
    CPoint out;
    // A segment of zero length acts as a point: (3, 4) is 5 away.
    ASSERT_TRUE(CPlotDriver::NearestPointOnSegment({3, 4}, 5.0, {0, 0}, {0, 0}, &out));
    EXPECT_EQ(out, CPoint(0, 0));
    ASSERT_TRUE(CPlotDriver::NearestPointOnSegment({4, 6}, 2.0, {0, 0}, {10, 10}, &out));
    EXPECT_EQ(out, CPoint(5, 5));
}
