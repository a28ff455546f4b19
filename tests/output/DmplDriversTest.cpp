// The DMPL drivers byte for byte, and their files read back by a small DMPL
// reader: the pen-down range must be the plot's.
#include "output/DmplDrivers.h"

#include "DrawRange.h"
#include "DriverScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <regex>

namespace {

template <class T>
std::unique_ptr<CPlotDriver> MakeDmpl(CPlotOutput& out) {
    return std::make_unique<T>(out, nullptr);
}

// Reads the pen moves of a DMPL program (the page feeds "UF" are no moves)
// and gives the range of every drawn segment's ends, per program ("@").
std::vector<CDrawRange> ReadDmpl(const std::string& text) {
    static const std::regex token(R"(UF-?\d+|@|([UD])(-?\d+),(-?\d+))");
    std::vector<CDrawRange> programs(1);
    int px = 0, py = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator(); ++it) {
        const std::string t = (*it)[0];
        if (t == "@") {
            programs.emplace_back();
            continue;
        }
        if (t.rfind("UF", 0) == 0) continue;
        const int x = std::stoi((*it)[2]), y = std::stoi((*it)[3]);
        if ((*it)[1] == "D") programs.back().AddSegment(px, py, x, y);
        px = x;
        py = y;
    }
    programs.pop_back();  // after the last "@"
    return programs;
}

TEST(DmplDrivers, TwoStripsOfTwoPages) {
    const CDrawRange roll{10, 2, 269, 20};
    struct Case {
        const char* name;
        std::unique_ptr<CPlotDriver> (*make)(CPlotOutput&);
        double unitsPerMM;
        const char* want;
        std::vector<CDrawRange> programs;
    } cases[] = {
        {"ZLL: pens only stored", MakeDmpl<CPlotDriver_DMPL_ZLL>, 1000 / 25.4,
         ";:H A L0 EC1 U V10 U10,20 D30,20 U105,5 D105,15 U161,2 D163,4 U267,8 D269,8 U320,0 F @ ", {roll}},
        {"PCUT: pens only stored", MakeDmpl<CPlotDriver_DMPL_PCUT>, 40,
         ";:H A L0 ECN U V10 U10,20 D30,20 U105,5 D105,15 U161,2 D163,4 U267,8 D269,8 U320,0 F @ ", {roll}},
        {"SNARTRAC_IS: L on every call", MakeDmpl<CPlotDriver_DMPL_SNARTRAC_IS>, 40,
         ";:H A L0 ECN U V10 L5,\r\nU10,20 D30,20 L0,\r\nU105,5 D105,15 U161,2 D163,4 L0,\r\nU267,8 D269,8 "
         "U320,0 F @ ",
         {roll}},
        {"IS110_CUTTER: the knife home at the end", MakeDmpl<CPlotDriver_DMPL_IS110_CUTTER>, 40,
         ";:H A L0 ECN U V10 L5,\r\nU10,20 D30,20 L0,\r\nU105,5 D105,15 U161,2 D163,4 L0,\r\nU267,8 D269,8 "
         "U320,0 F320 H@",
         {roll}},
        {"DOT: L1 on every selection", MakeDmpl<CPlotDriver_DMPL_DOT>, 40,
         ";:ECNA\r\nL1,\r\nU10,20,\r\nD30,20,\r\nUF100\r\nL1,\r\nU5,5,\r\nD5,15,\r\nUF60\r\n@\r\n"
         ";:ECNA\r\nU1,2,\r\nD3,4,\r\nUF100\r\nL1,\r\nU7,8,\r\nD9,8,\r\nUF60\r\n@\r\n",
         {{5, 5, 30, 20}, {1, 2, 9, 8}}},
        {"DMPL: L on change", MakeDmpl<CPlotDriver_DMPL>, 40,
         ";:ECNA\r\nL5,\r\nU10,20,\r\nD30,20,\r\nUF100\r\nL0,\r\nU5,5,\r\nD5,15,\r\nUF60\r\n@\r\n"
         ";:ECNA\r\nU1,2,\r\nD3,4,\r\nUF100\r\nU7,8,\r\nD9,8,\r\nUF60\r\n@\r\n",
         {{5, 5, 30, 20}, {1, 2, 9, 8}}},
    };
    for (const Case& c : cases) {
        CStringPlotOutput out;
        std::unique_ptr<CPlotDriver> d = c.make(out);
        RunTwoStrips(*d);
        EXPECT_EQ(out.m_bytes, c.want) << c.name;
        EXPECT_EQ(d->GetUnitsPerMM(), c.unitsPerMM) << c.name;
        EXPECT_FALSE(d->IsSinglePen() || d->HasCutter() || d->IsDigitalCutter()) << c.name;
        EXPECT_TRUE(ReadDmpl(out.m_bytes) == c.programs) << c.name;
    }
}

// Tiles of 8000 and 3000 on paper 4000 wide: the pause crosses the paper four
// times at the first tile's end, and the second tile continues the roll.
TEST(DmplDrivers, RollPauseBetweenTiles) {
    CStringPlotOutput out;
    CPlotDriver_DMPL_IS110_CUTTER d(out, nullptr);
    d.SetPlotRange(0, 1);
    d.SetPausePerPage(1);
    d.BeginPlot(8000, 4000, 1);
    d.MoveTo(0, 0);
    d.LineTo(-10, -20);
    d.NextFrame();
    d.NewPage(3000, 4000, 1);
    d.MoveTo(0, 0);
    d.EndPlot();
    std::string pause;
    for (int i = 0; i < 4; ++i) pause += "U8000,0 U8000,4000 ";
    EXPECT_EQ(out.m_bytes, ";:H A L0 ECN U V10 U0,0 D-10,-20 " + pause + "U8000,0 U11000,0 F11000 H@");
}

TEST(DmplDrivers, NegativePensSelectNothing) {
    CStringPlotOutput out;
    CPlotDriver_DMPL d(out, nullptr);
    d.SelectPen(1, 0, 0.3, 2);
    d.SelectPen(1, 0, 0.3, 2);   // a repeat
    d.SelectPen(1, 4, 0.3, 2);   // no command, but stored
    d.SelectPen(1, 0, 0.3, 2);   // so 0 is a change again
    d.SelectPen(-1, 2, 0.3, 2);  // neither written nor stored
    d.SelectPen(1, 0, 0.3, 2);
    EXPECT_EQ(out.m_bytes, "L0,\r\nL0,\r\n");
    EXPECT_EQ(d.GetCurrentPen(), 1);
    // The knife of the silent dialects only stores and flags.
    CStringPlotOutput silent;
    CPlotDriver_DMPL_ZLL z(silent, nullptr);
    z.SelectKnife(3, 2, 0.3, 2);
    EXPECT_TRUE(z.IsKnifeSelected());
    EXPECT_EQ(z.GetCurrentPen(), 3);
    EXPECT_EQ(silent.m_bytes, "");
}

}  // namespace
