// The further HPGL dialects byte for byte: the shared two-strip script through
// every class, then the selection rules each family has of its own. Expected
// texts are written from the command tables, not captured from a run.
#include "output/FurtherHpglDrivers.h"

#include "DriverScript.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each instantiation is an ordinary function, so the case tables can hold it as a plain function
// pointer. T must derive from CPlotDriver and take an output and a job-info pointer; the null
// passed here means no total length is available to these drivers.
template <class T>
std::unique_ptr<CPlotDriver> MakeHpgl(CPlotOutput& out) {
    return std::make_unique<T>(out, nullptr);
}

// Drivers that place the pages along the roll add the lengths already used: the tiles start at 0,
// 100, 160 and 260, so the third page's (1, 2) becomes 161,2 and the closing move goes to 320.
// Centring drivers also subtract half the page: CT puts the same point at 160 + 1 - 50 = 111 and 2
// - 25 = -23.
TEST(FurtherHpglDrivers, TwoStripsOfTwoPages) {
    struct Case {
        const char* name;
        std::unique_ptr<CPlotDriver> (*make)(CPlotOutput&);
        // Compared exactly further down, so a driver has to arrive at the same double as the
        // expression in the table. 1000 / 25.4 is a thousandth of an inch per unit, 40 is 0.025 mm
        // per unit.
        double unitsPerMM;
        bool singlePen, hasCutter;
        const char* want;
    } cases[] = {
        {"LITU: pages from x = 0, nothing between", MakeHpgl<CPlotDriver_HPGL_LITU>, 40, false, true,
         "IN;DF;PA;PU;SP1;PU0,0;PD0,0;SP1;LT2,3,1;PU10,20;PD30,20;SP4;LT;PU5,5;PD5,15;"
         "SP-1;PU1,2;PD3,4;SP2;LT;PU7,8;PD9,8;PU0,0;SP0;"},
        {"AOKE", MakeHpgl<CPlotDriver_HPGL_AOKE>, 40, false, true,
         "IN;DF;PA;PU;SP1;PU0,0;PD0,0;SP1;LT2,3,1;PU10,20;PD30,20;SP4;LT;PU105,5;PD105,15;"
         "SP-1;PU161,2;PD163,4;SP2;LT;PU267,8;PD269,8;PU320,0;SP0;"},
        {"LINGQI", MakeHpgl<CPlotDriver_HPGL_LINGQI>, 40, true, false,
         "IN;DF;PA;PU0,0;PD0,0;SP1;LT2,3,1;PU10,20;PD30,20;LT;PU105,5;PD105,15;"
         "PU161,2;PD163,4;SP2;LT;PU267,8;PD269,8;PU320,0;SP0;PG;"},
        {"LIYU: no SP and no LT", MakeHpgl<CPlotDriver_HPGL_LIYU>, 40, false, false,
         "IN;DF;PA;PU0,0;PD0,0;PU10,20;PD30,20;PU105,5;PD105,15;PU161,2;PD163,4;PU267,8;PD269,8;PU320,0;"},
        {"VLP", MakeHpgl<CPlotDriver_HPGL_VLP>, 40, true, false,
         "IN;PU0,0;LT2,3,1;SP1;PU10,20;PD30,20;PU100,0;PG;IN;PU0,0;LT;SP3;PU5,5;PD5,15;PU60,0;PG;"
         "IN;PU0,0;PU1,2;PD3,4;PU100,0;PG;IN;PU0,0;LT;SP2;PU7,8;PD9,8;PU60,0;PG;"},
        {"VLQ", MakeHpgl<CPlotDriver_HPGL_VLQ>, 40, true, false,
         "IN;DF;PA;PU;SP1;PU0,0;PD0,0;LT2,3,1;SP1;PU10,20;PD30,20;PU;LT;SP3;PU105,5;PD105,15;"
         "PU161,2;PD163,4;PU;LT;SP2;PU267,8;PD269,8;PU320,0;PG;"},
        {"CT_FRPG: the origin in the page's middle", MakeHpgl<CPlotDriver_HPGL_CT_FRPG>, 40, false, false,
         "IN;DF;PA;PU;SP1;LT2,3,1;SP1;PU-40,-5;PD-20,-5;PU;SP0;FR;PG;LT;SP3;PU-25,-20;PD-25,-10;PU60,-50;PUSP0;"
         "IN;DF;PA;PU;SP1;PU-49,-23;PD-47,-21;PU;SP0;FR;PG;LT;SP2;PU-23,-17;PD-21,-17;PU60,-50;PUSP0;"},
        {"LL_FRPG", MakeHpgl<CPlotDriver_HPGL_LL_FRPG>, 40, false, false,
         "IN;DF;PA;PU;SP1;LT2,3,1;SP1;PU10,20;PD30,20;PU;SP0;FR;PG;LT;SP3;PU5,5;PD5,15;PU60,50;PU;SP0;FR;PG;"
         "IN;DF;PA;PU;SP1;PU1,2;PD3,4;PU;SP0;FR;PG;LT;SP2;PU7,8;PD9,8;PU60,50;PU;SP0;FR;PG;"},
        {"CT: the roll shifted to each page's middle", MakeHpgl<CPlotDriver_HPGL_CT>, 1000 / 25.4, false, false,
         "IN;DF;PA;PU;SP1;PU-50,-25;PD-50,-25;LT2,3,1;SP1;PU-40,-5;PD-20,-5;LT;SP3;PU75,-20;PD75,-10;"
         "PU111,-23;PD113,-21;LT;SP2;PU237,-17;PD239,-17;PU290,0;SP0;"},
        {"LL", MakeHpgl<CPlotDriver_HPGL_LL>, 1000 / 25.4, false, false,
         "IN;DF;PA;PU;SP1;PU0,0;PD0,0;LT2,3,1;SP1;PU10,20;PD30,20;PU;LT;SP3;PU105,5;PD105,15;"
         "PU161,2;PD163,4;PU;LT;SP2;PU267,8;PD269,8;PU320,0;PG;"},
    };
    for (const Case& c : cases) {
        // A new output and driver for each case, because drivers remember the selected pen and
        // line type. The output is declared first so that it outlives the driver that was given a
        // reference to it.
        CStringPlotOutput out;
        std::unique_ptr<CPlotDriver> d = c.make(out);
        RunTwoStrips(*d);
        EXPECT_EQ(out.m_bytes, c.want) << c.name;
        EXPECT_EQ(d->GetUnitsPerMM(), c.unitsPerMM) << c.name;
        EXPECT_EQ(d->IsSinglePen(), c.singlePen) << c.name;
        EXPECT_EQ(d->HasCutter(), c.hasCutter) << c.name;
        EXPECT_FALSE(d->IsDigitalCutter()) << c.name;
    }
}

// What goes between pages when the machine is to pause after each.
TEST(FurtherHpglDrivers, PauseBetweenPages) {
    // Only the bytes of one NextFrame call count here. Against the shared script, which runs with
    // the pause off, AOKE goes from nothing to "NR3600;", while VLP keeps its "PU100,0;PG;" and
    // gains "NR;".
    struct Case {
        const char* name;
        std::unique_ptr<CPlotDriver> (*make)(CPlotOutput&);
        const char* between;
    } cases[] = {
        {"LITU", MakeHpgl<CPlotDriver_HPGL_LITU>, "PG;"},
        {"AOKE", MakeHpgl<CPlotDriver_HPGL_AOKE>, "NR3600;"},
        {"LINGQI", MakeHpgl<CPlotDriver_HPGL_LINGQI>, "NR;"},
        {"LIYU", MakeHpgl<CPlotDriver_HPGL_LIYU>, ""},
        {"VLP", MakeHpgl<CPlotDriver_HPGL_VLP>, "PU100,0;PG;NR;"},
        {"VLQ", MakeHpgl<CPlotDriver_HPGL_VLQ>, "PU;NR;"},
        {"CT_FRPG", MakeHpgl<CPlotDriver_HPGL_CT_FRPG>, "PU;SP0;FR;PG;NR;"},
        {"LL_FRPG", MakeHpgl<CPlotDriver_HPGL_LL_FRPG>, "PU;SP0;FR;PG;NR;"},
        {"CT", MakeHpgl<CPlotDriver_HPGL_CT>, "NR;"},
        {"LL", MakeHpgl<CPlotDriver_HPGL_LL>, "PU;NR;"},
    };
    for (const Case& c : cases) {
        CStringPlotOutput out;
        std::unique_ptr<CPlotDriver> d = c.make(out);
        // Pages 0 and 1 are in range, so the frame change happens with another page still to come.
        d->SetPlotRange(0, 1);
        d->SetPausePerPage(1);
        d->BeginPlot(100, 50, 1);
        // Drops the header that BeginPlot wrote, leaving just the text between the pages.
        out.m_bytes.clear();
        d->NextFrame();
        EXPECT_EQ(out.m_bytes, c.between) << c.name;
    }
}

// AOKE sends the pen on each of these calls but the line type only when it differs from the stored
// one.
TEST(FurtherHpglDrivers, GivenPenSelections) {
    CStringPlotOutput out;
    CPlotDriver_HPGL_AOKE d(out, nullptr);
    // The knife goes out as pen 4 with a solid line, whatever number and line type are asked for:
    // "SP4;LT;". Line type 0 is what gets stored, which is why the next call needs no "LT;".
    d.SelectKnife(1, 2, 0.3, 7);
    d.SelectPen(4, 0, 0.3, 7);  // the knife's pen and line type again: "SP" all the same
    d.SelectPen(4, 1, 0.3, 7);  // the dash is the device's: 3 mm whatever is asked
    d.SelectPen(4, 1, 0.3, 9);
    // The second tool is pen 2 with a solid line although line type 1 is asked for, and it does
    // not count as a knife.
    d.SelectTool2(1, 1, 0.3, 7);
    EXPECT_FALSE(d.IsKnifeSelected());
    d.SelectPen(1, 2, 0.3, 7);
    EXPECT_EQ(out.m_bytes, "SP4;LT;SP4;SP4;LT2,3,1;SP4;SP2;LT;SP1;LT2,2,1;");
    // LITU's second tool is its knife.
    CStringPlotOutput litu;
    CPlotDriver_HPGL_LITU l(litu, nullptr);
    l.SelectTool2(1, 1, 0.3, 7);
    EXPECT_TRUE(l.IsKnifeSelected());
    EXPECT_EQ(litu.m_bytes, "SP4;LT;");
}

// LL writes only what changed, the line type before the pen. The pattern length is sent in whole
// millimetres, so 2.4 gives "LT2,2,1;" and 3.6 gives "LT2,4,1;".
TEST(FurtherHpglDrivers, ChangedItemsLineTypeFirst) {
    CStringPlotOutput out;
    CPlotDriver_HPGL_LL d(out, nullptr);
    d.SelectPen(1, 2, 0.3, 2.4);
    d.SelectPen(1, 2, 0.3, 3.6);  // the pattern alone: the line type again, no pen
    d.SelectPen(3, 2, 0.3, 3.6);  // the pen alone
    d.SelectPen(-1, 4, 0.3, 3.6);  // no command, but stored
    d.SelectPen(3, 0, 0.3, 3.6);   // so line type 0 is a change, and pen 3 too
    d.SelectPen(3, 3, 0.3, 3.6);
    EXPECT_EQ(out.m_bytes, "LT2,2,1;SP1;LT2,4,1;SP3;LT;SP3;LT5,4,1;");
}

// The knife calls never write an "SP", so the first two give just "LT2,2,1;" and "LT;", and the
// one numbered -1 gives nothing. Pens do send "SP", and repeat both commands even when nothing
// changed.
TEST(FurtherHpglDrivers, LingqiKnifeByLineTypeOnly) {
    CStringPlotOutput out;
    CPlotDriver_HPGL_LINGQI d(out, nullptr);
    d.SelectKnife(2, 1, 0.3, 2);
    d.SelectKnife(2, 0, 0.3, 2);
    d.SelectKnife(-1, 0, 0.3, 2);
    d.SelectPen(1, 3, 0.3, 2);
    d.SelectPen(1, 3, 0.3, 2);  // every call
    EXPECT_EQ(out.m_bytes, "LT2,2,1;LT;SP1;LT4,2,1;SP1;LT4,2,1;");
}

// Halves truncate toward zero, negative coordinates included.
TEST(FurtherHpglDrivers, CtOddPageHalves) {
    CStringPlotOutput out;
    CPlotDriver_HPGL_CT_FRPG d(out, nullptr);
    d.SetPlotRange(0, 0);
    // Odd sizes make the halving visible: 101 / 2 is taken as 50 and 51 / 2 as 25.
    d.BeginPlot(101, 51, 1);
    out.m_bytes.clear();
    d.MoveTo(0, 0);
    // The end point lies outside the page and is still written unclipped: -3 - 50 = -53 and 101 -
    // 25 = 76.
    d.LineTo(-3, 101);
    EXPECT_EQ(out.m_bytes, "PU-50,-25;PD-53,76;");
}

}  // namespace
