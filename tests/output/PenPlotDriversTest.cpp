// The pen plotter and HP-GL/2 drivers, byte for byte. Every expected text is
// written from the command tables, not captured from a run.
#include "output/HPGL2Drivers.h"
#include "output/PenPlotDrivers.h"
#include "DriverScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
using DriverFactory = std::function<std::unique_ptr<CPlotDriver>(CPlotOutput&, const CPlotJobInfo*)>;

// Wraps the constructor of T in a std::function, so one table can mix driver classes and each test
// decides whether to pass job info or null.
template <class T>
DriverFactory Make() {
    return [](CPlotOutput& out, const CPlotJobInfo* job) { return std::make_unique<T>(out, job); };
}

// SetCornerAngle is given radians. The turn cases below are built around this limit of 8 degrees.
constexpr double kEightDegrees = 8 * 3.14159265 / 180;

// Returns everything a driver writes for the shared script. The default total of 1001 is odd on
// purpose of the arithmetic: a driver that centres the strips has to round 500.5, and MUTOH's
// first x of 10 comes out as 10 - 501 = -491.
std::string RunScript(const DriverFactory& make, int width = 50, int total = 1001) {
    CStringPlotOutput out;
    // The driver receives a pointer to this object, so it is declared before the driver and
    // destroyed after it.
    CFixedTotalLength job(total);
    auto driver = make(out, &job);
    driver->SetCornerAngle(kEightDegrees);
    RunTwoStrips(*driver, width);
    // The text is copied before the driver is destroyed, so whatever a driver buffers must have
    // been written by EndPlot to appear in the result.
    return out.m_bytes;
}

// An ACCUPLOT packet as the device reads it, padded when short.
std::string Packet(const std::string& chars, bool pad) {
    // The sum starts with the length byte (character count + 32) and the 'N' (78); the leading
    // 0x05 is not part of it. For "PU;" that is 35 + 78 + 80 + 85 + 59 = 337.
    unsigned sum = static_cast<unsigned>(chars.size()) + 32 + 78;
    // Taken as unsigned char so that a code above 127 would add its positive value.
    for (unsigned char c : chars) sum += c;
    std::string p = "\x05";
    p += static_cast<char>(chars.size() + 32);
    p += 'N';
    p += chars;
    // High byte first. At most 94 characters keep the sum well below 65536, so two bytes hold it.
    p += static_cast<char>(sum >> 8);
    p += static_cast<char>(sum & 0xFF);
    // The spaces follow the sum and are counted neither in it nor in the length byte; a padded
    // packet is 99 bytes long. Callers must keep to 94 characters, since the unsigned subtraction
    // would wrap for more.
    if (pad) p += std::string(94 - chars.size(), ' ');
    return p;
}
}  // namespace

// The families differ mostly in how a page ends. VL feeds from the last drawn y ("PU100,20;PG;")
// and VL_MJ from y = 0. ACCUPLOT moves its window by the page length between pages, but by one
// unit more at the end of a strip: 60 gives "IW61,0". Roll drivers write no feed between pages and
// add the lengths used so far to x.
TEST(PenPlotDrivers, TwoStripsOfTwoPages) {
    // The switch into HP-GL/2 mode followed by the start of the plot. HPGL/2 writes it for each
    // strip, PROJET once for the whole plot, and STREAMJET begins with a bare "IN" instead.
    const std::string esc = "\033%-1BBPIN\r\n";
    struct Case {
        const char* name;
        DriverFactory make;
        // 50 except for MUTOH, whose 51 shows that half of an odd width is cut down to 25: y = 20
        // becomes -5.
        int width;
        // A std::string rather than a C string, because ACCUPLOT packets carry binary length and
        // sum bytes and are joined from several pieces.
        std::string want;
    } cases[] = {
        {"HPGL_VL", Make<CPlotDriver_HPGL_VL>(), 50,
         "IN;SP1;LT2,3,1;PU10,20;PD30,20;PU100,20;PG;"
         "IN;PU0,0;SP1;LT;PU5,5;PD5,15;PU60,15;PG;"
         "IN;SP1;PU1,2;PD3,4;PU100,4;PG;"
         "IN;PU0,0;SP2;LT;PU7,8;PD9,8;PU60,8;PG;"},
        {"HPGL_VL_MJ", Make<CPlotDriver_HPGL_VL_MJ>(), 50,
         "IN;SP1;LT2,3,1;PU10,20;PD30,20;PU100,0;PG;"
         "IN;PU0,0;SP1;LT;PU5,5;PD5,15;PU60,0;PG;"
         "IN;SP1;PU1,2;PD3,4;PU100,0;PG;"
         "IN;PU0,0;SP2;LT;PU7,8;PD9,8;PU60,0;PG;"},
        {"HPGL_ASC_137A", Make<CPlotDriver_HPGL_ASC_137A>(), 50,
         "IN;SP1;PA;PU0,0;PD0,0;SP1;LT2,2.500000,1;PU10,20;PD30,20;"
         "SP2;LT;PU105,5;PD105,15;"
         "SP1;PU161,2;PD163,4;"
         "SP1;LT;PU267,8;PD269,8;"
         "PU320,0;PU;!PG400;EC;PG2;"},
        {"HPGL_GRAPHTEC", Make<CPlotDriver_HPGL_GRAPHTEC>(), 50,
         "IN;DF;SP1;PA;PU0,0;PD0,0;SP1;LT2,0.250000,1;PU10,20;PD30,20;"
         "SP2;LT;PU105,5;PD105,15;"
         "SP1;PU161,2;PD163,4;"
         "SP1;LT;PU267,8;PD269,8;"
         "PU320,0;PG;"},
        {"HPGL_SB", Make<CPlotDriver_HPGL_SB>(), 50,
         "IN;PU0,0;PD0,0;SP1;LT2,3,1;PU10,20;PD30,20;"
         "LT;PU105,5;PD105,15;"
         "PU161,2;PD163,4;"
         "SP2;LT;PU267,8;PD269,8;"
         "PU320,0;PG;"},
        {"HPGL_EVOLUTION", Make<CPlotDriver_HPGL_EVOLUTION>(), 50,
         "IN;DF;PA;PU0,0;PD0,0;SP1;LT2,3,1;PU10,20;PD30,20;"
         "LT;PU105,5;PD105,15;"
         "PU161,2;PD163,4;"
         "SP2;LT;PU267,8;PD269,8;"
         "PU320,0;SP0;PG;"},
        // T = 1001: the strips start at -501; W = 51 shifts y by 25.
        {"HPGL_MUTOH", Make<CPlotDriver_HPGL_MUTOH>(), 51,
         "IN;DF;PA;PU;PS1001;SP1;LT2,3,1;PU-491,-5;PD-471,-5;"
         "SP2;LT;PU-396,-20;PD-396,-10;"
         "PU-500,-23;PD-498,-21;"
         "SP2;LT;PU-394,-17;PD-392,-17;"
         "PU-392,0;SP0;PG;"},
        {"HPGL_GRAPHTEC_NEW", Make<CPlotDriver_HPGL_GRAPHTEC_NEW>(), 50,
         "IN;IP0,0,1000,1000;SC0,1000,0,1000;SP1;LT;PU0,0;PD0,0;LT3,40;PU10,20;PD30,20;"
         "SP2;LT;PU105,5;PD105,15;"
         "SP1;PU161,2;PD163,4;"
         "LT;PU267,8;PD269,8;"
         "PU320,0;PG;"},
        {"WILD", Make<CPlotDriver_WILD>(), 50,
         "IN;DF;\r\nSP2\r\nLT2,3,1\r\nPU10,20\r\nPD30,20\r\nFL 100\r\nFF;\r\n"
         "SP1;LT;PU5,5\r\nPD5,15\r\nPU60,0;\r\nNR;"
         "IN;DF;\r\nPU1,2\r\nPD3,4\r\nFL 100\r\nFF;\r\n"
         "SP2\r\nPU7,8\r\nPD9,8\r\nPU60,0;\r\nNR;"},
        {"DMPL_SB", Make<CPlotDriver_DMPL_SB>(), 50,
         ";:H A L0 EC1 U,L5,U10,20,D30,20,UF,"
         "L0,U5,5,D5,15,UF,@"
         ";:H A L0 EC1 U,U1,2,D3,4,UF,"
         "U7,8,D9,8,UF,@"},
        {"ACCUPLOT", Make<CPlotDriver_ACCUPLOT>(), 50,
         Packet("IN;IW0,0,100,50;SP0;IN;IW0,0,100,50;SP0;LT1;PU10,20;PD30,20;PU;", true) +
             Packet("IW100,0;PG;SP0;", true) + Packet("IN;IW0,0,60,50;SP0;LT0;PU5,5;PD5,15;PU;", true) +
             Packet("IW61,0;PG;SP0;", true) +
             Packet("IN;IW0,0,100,50;SP0;IN;IW0,0,100,50;SP0;LT1;PU1,2;PD3,4;PU;", true) +
             Packet("IW100,0;PG;SP0;", true) + Packet("IN;IW0,0,60,50;SP0;LT0;PU7,8;PD9,8;PU;", true) +
             Packet("IW61,0;PG;EF;", true)},
        {"HPGL/2", Make<CPlotDriver_HPGL2>(), 50,
         esc + "PS100,50\r\nDFPAPU\r\nSP1\r\nPU0,0PD0,0\r\nSP1\r\nLT2,3,1\r\nPW0.35\r\nPU10,20\r\nPD30,20\r\nPU;FR;\r\n"
               "DFSP1\r\nSP4\r\nLT\r\nPU5,5\r\nPD5,15\r\nPUSP0PG;\r\n" +
             esc + "PS100,50\r\nDFPAPU\r\nSP1\r\nPU0,0PD0,0\r\nPU1,2\r\nPD3,4\r\nPU;FR;\r\n"
                   "DFSP1\r\nSP2\r\nLT\r\nPW0.35\r\nPU7,8\r\nPD9,8\r\nPUSP0PG;\r\n"},
        {"HPGL/2_PROJET", Make<CPlotDriver_HPGL2_PROJET>(), 50,
         esc + "DFPAPU\r\nSP1\r\nPU0,0PD0,0\r\nSP1\r\nLT2,3,1\r\nPW0.35\r\nPU10,20\r\nPD30,20\r\n"
               "SP1\r\nLT\r\nPW0.50\r\nPU105,5\r\nPD105,15\r\n"
               "PU161,2\r\nPD163,4\r\n"
               "SP1\r\nPW0.35\r\nPU267,8\r\nPD269,8\r\nPUSP0PG;\r\n"},
        {"HPGL/2_STREAMJET", Make<CPlotDriver_HPGL2_STREAMJET>(), 50,
         "IN\r\nDFPAPU\r\nSP1\r\nPU0,0PD0,0\r\nSP1\r\nLT2,3,1\r\nPW0.10\r\nPU10,20\r\nPD30,20\r\n"
         "SP1\r\nLT\r\nPU105,5\r\nPD105,15\r\n"
         "PU161,2\r\nPD163,4\r\n"
         "SP1\r\nPU267,8\r\nPD269,8\r\nPUSP0PG;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunScript(c.make, c.width), c.want);
    }
}

// In this table no driver has both a cutter and a single pen. The units are 0.025 mm (40), a
// thousandth of an inch (1000 / 25.4) and 0.01 mm (100).
TEST(PenPlotDrivers, UnitsCuttersAndSinglePens) {
    struct Case {
        const char* name;
        DriverFactory make;
        double units;
        bool cutter, singlePen;
    } cases[] = {
        {"HPGL_VL", Make<CPlotDriver_HPGL_VL>(), 40.0, false, true},
        {"HPGL_VL_MJ", Make<CPlotDriver_HPGL_VL_MJ>(), 40.0, false, true},
        {"HPGL_ASC_137A", Make<CPlotDriver_HPGL_ASC_137A>(), 40.0, true, false},
        {"HPGL_SB", Make<CPlotDriver_HPGL_SB>(), 40.0, false, true},
        {"HPGL_EVOLUTION", Make<CPlotDriver_HPGL_EVOLUTION>(), 40.0, false, true},
        {"HPGL_MUTOH", Make<CPlotDriver_HPGL_MUTOH>(), 1000 / 25.4, true, false},
        {"HPGL_GRAPHTEC", Make<CPlotDriver_HPGL_GRAPHTEC>(), 40.0, true, false},
        {"HPGL_GRAPHTEC_NEW", Make<CPlotDriver_HPGL_GRAPHTEC_NEW>(), 40.0, true, false},
        {"WILD", Make<CPlotDriver_WILD>(), 100.0, false, false},
        {"DMPL_SB", Make<CPlotDriver_DMPL_SB>(), 1000 / 25.4, false, false},
        {"ACCUPLOT", Make<CPlotDriver_ACCUPLOT>(), 1000 / 25.4, false, false},
        {"HPGL/2", Make<CPlotDriver_HPGL2>(), 40.0, false, false},
        {"HPGL/2_PROJET", Make<CPlotDriver_HPGL2_PROJET>(), 40.0, false, false},
        {"HPGL/2_STREAMJET", Make<CPlotDriver_HPGL2_STREAMJET>(), 40.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringPlotOutput out;
        // No job info here: these properties are asked for before any plotting starts.
        auto d = c.make(out, nullptr);
        EXPECT_DOUBLE_EQ(d->GetUnitsPerMM(), c.units);
        EXPECT_EQ(d->HasCutter(), c.cutter);
        EXPECT_EQ(d->IsSinglePen(), c.singlePen);
        EXPECT_FALSE(d->IsDigitalCutter());
        EXPECT_EQ(d->GetDialect(), "");
    }
}

// VL extends an open "PD" while the direction turns by little, and starts a new command at a
// corner. The limit is the corner angle, 8 degrees here, and seven times that inside a glyph. The
// steps are about 1000 units long so that rounding to whole units hardly disturbs the angle: (643,
// 766) points to 50 degrees and (500, 866) to 60.
TEST(PenPlotDrivers, VlJoinsGentleTurnsOnly) {
    struct Case {
        const char* name;
        int stateFlag;
        std::vector<CPoint> draws;  // from a move to (0, 0)
        // Ends without a semicolon, because the last "PD" stays open for a further LineTo to
        // extend; the next command closes it.
        std::string want;
    } cases[] = {
        {"straight run is one command", 0, {{10, 0}, {20, 0}, {30, 0}}, "PU0,0;PD10,0,20,0,30,0"},
        {"a right angle starts anew", 0, {{10, 0}, {20, 0}, {20, 10}}, "PU0,0;PD10,0,20,0;PD20,10"},
        // 50 degrees continues inside a glyph (7 x 8 = 56), 60 does not.
        {"glyph turn of 50", 1, {{1000, 0}, {1643, 766}}, "PU0,0;PD1000,0,1643,766"},
        {"glyph turn of 60", 1, {{1000, 0}, {1500, 866}}, "PU0,0;PD1000,0;PD1500,866"},
        {"same turns outside a glyph", 0, {{1000, 0}, {1643, 766}}, "PU0,0;PD1000,0;PD1643,766"},
        // 179 then -179 degrees: raw 358 right after a command begins ...
        {"179/-179 in open state 1", 0, {{-1000, 17}, {-2000, 0}}, "PU0,0;PD-1000,17;PD-2000,0"},
        // ... but wrapped to -2 once the command continues.
        {"179/-179 in open state 2", 0, {{-1000, 17}, {-2000, 34}, {-3000, 17}},
         "PU0,0;PD-1000,17,-2000,34,-3000,17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringPlotOutput out;
        CPlotDriver_HPGL_VL d(out, nullptr);
        d.SetCornerAngle(kEightDegrees);
        // 1 means the strokes belong to a glyph, which widens the permitted turn; it has to be set
        // before the strokes are drawn.
        d.SetStateFlag(c.stateFlag);
        // Writes "PU0,0;" and fixes the point from which the first stroke's direction is measured.
        d.MoveTo(0, 0);
        for (CPoint p : c.draws) d.LineTo(p.x, p.y);
        EXPECT_EQ(out.m_bytes, c.want);
    }
}

// The y of the feed belongs to the page: with nothing drawn it is 0 ("PU400,0;"), and after the
// stroke to (5, 7) it is 7 ("PU300,7;").
TEST(PenPlotDrivers, VlFeedsAtLastDrawnY) {
    CStringPlotOutput out;
    CPlotDriver_HPGL_VL d(out, nullptr);
    d.SetCornerAngle(kEightDegrees);
    d.SetPlotRange(0, 1);
    d.BeginPlot(400, 50, 1);
    d.NextFrame();
    d.NewPage(300, 50, 1);
    d.MoveTo(1, 2);
    d.LineTo(5, 7);
    d.NextFrame();
    EXPECT_EQ(out.m_bytes, "IN;PU400,0;PG;IN;PU0,0;PU1,2;PD5,7;PU300,7;PG;");
}

// The same selection twice on a new driver. The first call has nothing stored to match and writes
// in full; the second shows what the driver caches. VL lies between the two extremes: it repeats
// the pen but not the line type, and sends pen 3 as "SP1;".
TEST(PenPlotDrivers, SelectionsRepeatedOrCached) {
    struct Case {
        const char* name;
        DriverFactory make;
        std::string want;
    } cases[] = {
        // SB and EVOLUTION send pen and line type on every selection.
        {"HPGL_SB", Make<CPlotDriver_HPGL_SB>(), "SP3;LT2,3,1;SP3;LT2,3,1;"},
        {"HPGL_EVOLUTION", Make<CPlotDriver_HPGL_EVOLUTION>(), "SP3;LT2,3,1;SP3;LT2,3,1;"},
        {"HPGL_MUTOH", Make<CPlotDriver_HPGL_MUTOH>(), "SP3;LT2,3,1;"},
        {"HPGL/2", Make<CPlotDriver_HPGL2>(), "SP3\r\nLT2,3,1\r\nPW0.35\r\n"},
        {"HPGL_VL", Make<CPlotDriver_HPGL_VL>(), "SP1;LT2,3,1;SP1;"},
        {"DMPL_SB", Make<CPlotDriver_DMPL_SB>(), "L5,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringPlotOutput out;
        auto d = c.make(out, nullptr);
        d->SelectPen(3, 1, 0.35, 2.5);
        d->SelectPen(3, 1, 0.35, 2.5);
        EXPECT_EQ(out.m_bytes, c.want);
    }
}

// Line type 4 has no command of its own, yet it replaces the stored type. HPGL/2 shows both
// effects: the second call repeats pen and width because something changed, but has no "LT" to
// send.
TEST(PenPlotDrivers, LineTypeFourWritesNothingButCountsAsAChange) {
    struct Case {
        const char* name;
        DriverFactory make;
        std::string want;
    } cases[] = {
        {"HPGL_MUTOH", Make<CPlotDriver_HPGL_MUTOH>(), "SP1;LT;SP1;LT;"},
        {"HPGL/2", Make<CPlotDriver_HPGL2>(), "SP1\r\nLT\r\nPW0.35\r\nSP1\r\nPW0.35\r\nSP1\r\nLT\r\nPW0.35\r\n"},
        {"HPGL_VL", Make<CPlotDriver_HPGL_VL>(), "SP1;LT;SP1;SP1;LT;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringPlotOutput out;
        auto d = c.make(out, nullptr);
        d->SelectPen(1, 0, 0.35, 2.5);
        // MUTOH forgets its pen here on purpose: a negative pen is stored too.
        d->SelectPen(c.name == std::string("HPGL_MUTOH") ? -1 : 1, 4, 0.35, 2.5);
        // Back to line type 0: "LT" has to appear again, which it would not if the driver still
        // held the 0 from the first call.
        d->SelectPen(1, 0, 0.35, 2.5);
        EXPECT_EQ(out.m_bytes, c.want);
    }
}

// The driver collects characters and sends them as a packet once 94 are reached, so the moves are
// chosen by length to fill one exactly. The running count stands beside each call.
TEST(PenPlotDrivers, AccuplotPackets) {
    CStringPlotOutput out;
    CPlotDriver_ACCUPLOT d(out, nullptr);
    d.SetPlotRange(0, 1);
    d.NewPage(1, 2, 1);                        // "IN;IW0,0,1,2;SP0;": 17 characters
    d.MoveTo(1, 2);                            // "PU1,2;": 23
    // Written as a subtraction because 2147483648 does not fit an int. The smallest int gives the
    // longest possible number, 11 characters with its sign.
    d.MoveTo(-2147483647 - 1, -2147483647 - 1);  // 26: 49
    d.MoveTo(-2147483647 - 1, -2147483647 - 1);  // 75
    // At 75 characters everything is still held back.
    EXPECT_EQ(out.m_bytes, "");
    d.MoveTo(1234567, 12345678);  // 19: exactly 94, sent at once
    const std::string full = "IN;IW0,0,1,2;SP0;PU1,2;PU-2147483648,-2147483648;PU-2147483648,-2147483648;"
                             "PU1234567,12345678;";
    // Fatal, since the packet comparisons below mean nothing if this text is not exactly one full
    // packet.
    ASSERT_EQ(full.size(), 94u);
    EXPECT_EQ(out.m_bytes, Packet(full, false));
    // The length byte at its largest: 94 + 32 = 126 = 0x7E.
    EXPECT_EQ(out.m_bytes.substr(0, 3), std::string("\x05\x7EN"));
    out.m_bytes.clear();
    // The buffer was left empty: the closing "PU;" is a packet of its own, the
    // sum 35 + 78 + 80 + 85 + 59 = 337 = 0x0151, then 91 spaces.
    d.NextFrame();
    // Spelled out by hand instead of through Packet, so the helper's own length and sum rules are
    // checked too. '#' is 35, that is 3 characters + 32.
    const std::string closing = std::string("\x05#NPU;\x01\x51") + std::string(91, ' ');
    EXPECT_EQ(out.m_bytes.substr(0, closing.size()), closing);
    // The frame advance follows in a second packet and uses the length 1 given to NewPage.
    EXPECT_EQ(out.m_bytes.substr(closing.size()), Packet("IW1,0;PG;SP0;", true));
}

// "RO90" is written only when the length is strictly less than the width, so the square page of 50
// x 50 stays unturned and 49 x 50 is turned.
TEST(HPGL2Drivers, TurnsWidePagesOnly) {
    struct Case {
        int length, width;
        bool turned;
    } cases[] = {{100, 50, false}, {50, 50, false}, {49, 50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CStringPlotOutput out;
        CPlotDriver_HPGL2 d(out, nullptr);
        d.BeginPlot(c.length, c.width, 9);
        // The size is given as length, width in either case; the rotation comes after it and does
        // not swap the two.
        const std::string head = "\033%-1BBPIN\r\nPS" + std::to_string(c.length) + "," + std::to_string(c.width) + "\r\n";
        EXPECT_EQ(out.m_bytes, head + (c.turned ? "RO90\r\n" : "") + "DFPAPU\r\nSP1\r\nPU0,0PD0,0\r\n");
    }
}

// The knife is always "SP4" with a solid line, whichever number is asked for, and is sent again on
// each call. A pen colour is skipped only when it belongs to the current pen and equals the colour
// already set.
TEST(HPGL2Drivers, KnifeEveryTimeAndColoursCached) {
    CStringPlotOutput out;
    CPlotDriver_HPGL2 d(out, nullptr);
    d.SelectKnife(1, 0, 0.35, 2.0);
    d.SelectKnife(7, 0, 0.35, 2.0);
    EXPECT_EQ(out.m_bytes, "SP4\r\nLT\r\nSP4\r\nLT\r\n");  // the knife stores no line type
    out.m_bytes.clear();
    d.SelectPen(2, 0, 0.35, 2.0);
    d.SetPenColor(2, RGB(1, 2, 3));  // not yet in the table
    d.SetPenColor(2, RGB(1, 2, 3));  // current pen, same colour: nothing
    d.SetPenColor(3, RGB(1, 2, 3));  // another pen: always
    d.SetPenColor(3, RGB(1, 2, 3));
    // The current pen with a different colour, so it is sent.
    d.SetPenColor(2, RGB(4, 5, 6));
    // A negative pen has no entry to set and writes nothing.
    d.SetPenColor(-1, RGB(4, 5, 6));
    d.SelectPen(2, 0, 0.5, 2.0);     // width alone: nothing
    EXPECT_EQ(out.m_bytes,
              "SP2\r\nLT\r\nPW0.35\r\nPC2,1,2,3\r\nPC3,1,2,3\r\nPC3,1,2,3\r\nPC2,4,5,6\r\n");
}
