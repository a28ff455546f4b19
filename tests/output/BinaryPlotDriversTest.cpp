// The binary plot files: FLYPEN's records byte for byte, and the scrambled
// block file read back by a decoder that checks both checksum rules and the
// fixed masks, then compares the drawn range with the plot's.
#include "output/BinaryPlotDrivers.h"

#include "DrawRange.h"
#include "DriverScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

std::string Hex(const std::string& bytes) {
    std::string s;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        s += (s.empty() ? "" : " ") + std::string(buf);
    }
    return s;
}

// ---- FLYPEN ------------------------------------------------------------------------

const char* const kFlypenHeader1000x500 = "46 31 00 00 00 00 00 00 00 00 00 00 03 E8 00 00 01 F4";
const char* const kPageEnd1000 = "80 9F 46 1A 00 03 01 00 00 9F 46 9E 9F 46 9E 9F 46 2F 00 03 E8 9F";
const char* const kPlotEnd = "46 9E 9F 46 9E 9F 49 49 53";

TEST(BinaryPlotDrivers, FlypenRecords) {
    struct Case {
        const char* name;
        bool trace;
        std::function<void(CPlotDriver&)> script;  // after BeginPlot (1000, 500)
        std::string want;                          // what the script writes
    };
    auto draws = [](int n) {
        return [n](CPlotDriver& d) {
            d.SelectPen(1, 0, 0.3, 2);
            d.MoveTo(0, 0);
            for (int i = 1; i <= n; ++i) d.LineTo(i, 0);
            d.MoveTo(0, 5);
        };
    };
    const std::string point00 = "00 00 01 00 00 00 00 00 00";
    std::string fiveDraws = point00 + " 81";
    for (int i = 1; i <= 5; ++i) fiveDraws += " 00 00 01 00 00 0" + std::to_string(i) + " 00 00 00";
    const std::string sixDraws = fiveDraws + " 00 00 01 00 00 06 00 00 00";
    const Case cases[] = {
        {"solid already sent: only the point", false,
         [](CPlotDriver& d) {
             d.SelectPen(1, 0, 0.3, 2);
             d.MoveTo(10, -1);
         },
         "00 00 01 00 00 0A FF FF FF"},
        {"no selection yet: dashed", false, [](CPlotDriver& d) { d.MoveTo(10, -1); },
         "80 89 00 00 01 00 00 0A FF FF FF"},
        {"line type 2 is dashed; told once", false,
         [](CPlotDriver& d) {
             d.SelectPen(1, 2, 0.3, 2);
             d.MoveTo(1, 1);
             d.SelectPen(1, 3, 0.3, 2);
             d.MoveTo(2, 2);
         },
         "80 89 00 00 01 00 00 01 00 00 01 00 00 01 00 00 02 00 00 02"},
        {"pen down once, up again at the move", false,
         [](CPlotDriver& d) {
             d.SelectPen(1, 0, 0.3, 2);
             d.MoveTo(0, 0);
             d.LineTo(1, 0);
             d.LineTo(2, 0);
             d.LineTo(3, 0);
             d.MoveTo(9, 9);
         },
         point00 + " 81 00 00 01 00 00 01 00 00 00 00 00 01 00 00 02 00 00 00 00 00 01 00 00 03 00 00 00"
                   " 80 00 00 01 00 00 09 00 00 09"},
        {"five draws: no restart", false, draws(5), fiveDraws + " 80 00 00 01 00 00 00 00 00 05"},
        {"six draws: the move restarts the frame", false, draws(6),
         sixDraws + " 9F 46 31 00 00 00 00 00 00 00 00 00 00 03 E8 00 00 01 F4 80 88 00 00 01 00 00 00 00 00 05"},
        {"TRACEFLYPEN: no restart", true, draws(6), sixDraws + " 80 00 00 01 00 00 00 00 00 05"},
        {"the end of the plot", false, [](CPlotDriver& d) { d.EndPlot(); }, kPageEnd1000 + std::string(" ") + kPlotEnd},
    };
    for (const Case& c : cases) {
        CStringPlotOutput out;
        std::unique_ptr<CPlotDriver> d = c.trace ? std::make_unique<CPlotDriver_TRACEFLYPEN>(out, nullptr)
                                                 : std::make_unique<CPlotDriver_FLYPEN>(out, nullptr);
        d->BeginPlot(1000, 500, 1);
        const std::string tail = c.trace ? " 88 84 87 80 9E 86 80 9F 46 88 84 87 80 9E 86" : " 80 88";
        EXPECT_EQ(Hex(out.m_bytes), kFlypenHeader1000x500 + tail) << c.name;
        out.m_bytes.clear();
        c.script(*d);
        EXPECT_EQ(Hex(out.m_bytes), c.want) << c.name;
        EXPECT_EQ(d->GetUnitsPerMM(), 10.0);
    }
}

std::int32_t Signed24(const unsigned char* p) {
    std::int32_t v = (p[0] << 16) | (p[1] << 8) | p[2];
    return v & 0x800000 ? v - 0x1000000 : v;
}

// A FLYPEN reader: the pages (frame header to page end) and the range of
// every drawn segment's ends on each.
std::vector<CDrawRange> ReadFlypen(const std::string& file, std::size_t tailLength) {
    const auto* b = reinterpret_cast<const unsigned char*>(file.data());
    const std::size_t n = file.size();
    std::vector<CDrawRange> pages;
    bool down = false;
    int px = 0, py = 0;
    for (std::size_t i = 0; i < n;) {
        if (b[i] == 0x46 && i + 1 < n && b[i + 1] == 0x31) {  // frame header: the pen is up
            pages.emplace_back();
            down = false;
            i += 18 + tailLength;
        } else if (b[i] == 0x9F && i + 2 < n && b[i + 1] == 0x46 && b[i + 2] == 0x31) {  // restart
            i += 21;
        } else if (b[i] == 0x80 && i + 1 < n && b[i + 1] == 0x9F) {  // page end
            down = false;
            i += 22;
        } else if (b[i] == 0x46 && i + 1 < n && b[i + 1] == 0x9E) {  // plot end
            i += 9;
        } else if (b[i] == 0x80 || b[i] == 0x88 || b[i] == 0x89 || b[i] == 0x81) {
            if (b[i] == 0x80) down = false;
            if (b[i] == 0x81) down = true;
            ++i;
        } else if (b[i] == 0x00 && i + 9 <= n) {
            const int x = Signed24(b + i + 3), y = Signed24(b + i + 6);
            if (down && !pages.empty()) pages.back().AddSegment(px, py, x, y);
            px = x;
            py = y;
            i += 9;
        } else {
            ADD_FAILURE() << "unknown byte at " << i;
            break;
        }
    }
    return pages;
}

TEST(BinaryPlotDrivers, FlypenPagesReadBack) {
    const std::vector<CDrawRange> want = {{10, 20, 30, 20}, {5, 5, 5, 15}, {1, 2, 3, 4}, {7, 8, 9, 8}};
    CStringPlotOutput flypen, trace;
    CPlotDriver_FLYPEN f(flypen, nullptr);
    CPlotDriver_TRACEFLYPEN t(trace, nullptr);
    RunTwoStrips(f);
    RunTwoStrips(t);
    EXPECT_EQ(ReadFlypen(flypen.m_bytes, 2), want);
    EXPECT_EQ(ReadFlypen(trace.m_bytes, 15), want);
}

// ---- the block file ----------------------------------------------------------------

struct CBlockFile {
    int headers = 0;
    std::vector<std::vector<unsigned char>> payloads;  // unscrambled, per block
    std::string error;
};

// Unscrambles every block, checking the trailer and the header sum (124
// bytes for a file's first block, 198 for every later one).
CBlockFile DecodeBlocks(const std::string& file) {
    using namespace PlotBlockFile;
    CBlockFile out;
    const auto* b = reinterpret_cast<const unsigned char*>(file.data());
    std::size_t i = 0;
    while (i < file.size()) {
        if (file.compare(i, sizeof kHeader, std::string(kHeader, sizeof kHeader)) == 0) {
            ++out.headers;
            i += sizeof kHeader;
            continue;
        }
        if (i + 256 > file.size()) {
            out.error = "a short block";
            break;
        }
        const unsigned char* blk = b + i;
        const unsigned p0 = blk[0] ^ blk[254], p1 = blk[1] ^ blk[255];
        std::vector<unsigned char> payload(kPayload);
        unsigned sumA = 0, sumB = 0, total = 0;
        for (std::size_t k = 2; k < 2 + kPayload; ++k) {
            const unsigned char v = blk[k] ^ (k % 2 == 0 ? p0 ^ kEvenMask : p1 ^ kOddMask);
            payload[k - 2] = v;
            if (k < 126) sumA += v;
            if (k < 200) sumB += v;
            total += v;
        }
        if (((total ^ kTrailerMask) & 0xFFFF) != (unsigned(blk[254]) << 8 | blk[255])) out.error = "trailer sum";
        const unsigned header = out.payloads.empty() ? sumA : sumB;
        if ((header & 0xFFFF) != (p0 | p1 << 8)) out.error = "header sum";
        out.payloads.push_back(payload);
        i += 256;
    }
    return out;
}

// The commands of the decoded payloads, as text, fillers left out.
std::string Commands(const CBlockFile& f, std::vector<CDrawRange>* pages = nullptr) {
    std::vector<unsigned char> all;
    for (const auto& p : f.payloads) all.insert(all.end(), p.begin(), p.end());
    std::string s;
    auto at32 = [&](std::size_t k) {
        return static_cast<std::int32_t>(std::uint32_t(all[k]) << 24 | std::uint32_t(all[k + 1]) << 16 |
                                         std::uint32_t(all[k + 2]) << 8 | all[k + 3]);
    };
    int px = 0, py = 0;
    for (std::size_t k = 0; k < all.size();) {
        switch (all[k]) {
        case 0x00: ++k; break;
        case 0x8A:
            s += "start ";
            if (pages) pages->emplace_back();
            ++k;
            break;
        case 0x97: s += "end "; ++k; break;
        case 0x7C: s += "pen" + std::to_string(all[k + 1]) + " "; k += 2; break;
        case 0xE6: s += "lt" + std::to_string(all[k + 1] ^ PlotBlockFile::kLineTypeMask) + " "; k += 2; break;
        case 0xB5:
        case 0x3D: {
            const int x = at32(k + 1), y = at32(k + 5);
            s += (all[k] == 0xB5 ? "U" : "D") + std::to_string(x) + "," + std::to_string(y) + " ";
            if (all[k] == 0x3D && pages && !pages->empty()) pages->back().AddSegment(px, py, x, y);
            px = x;
            py = y;
            k += 9;
            break;
        }
        default: return s + "?";
        }
    }
    return s;
}

TEST(BinaryPlotDrivers, BlockFile) {
    // An empty page: 22 header bytes and one padded block.
    {
        CStringPlotOutput out;
        CPlotDriver_HPGL_VL_GL d(out, nullptr);
        d.BeginPlot(1000, 500, 1);
        EXPECT_EQ(out.m_bytes.size(), 22u);  // commands wait for a whole block
        d.EndPlot();
        ASSERT_EQ(out.m_bytes.size(), 278u);
        EXPECT_EQ(out.m_bytes.substr(0, 22), std::string("\x66\x53\x64Varnolith plot file"));
        const CBlockFile f = DecodeBlocks(out.m_bytes);
        EXPECT_EQ(f.error, "");
        EXPECT_EQ(Commands(f), "start U1000,0 end ");
    }
    // Pens: 2 twice, then 3 (pen 1 again, and so the line type again); big-endian
    // signed coordinates. Enough commands for two blocks: both checksum rules.
    {
        CStringPlotOutput out;
        CPlotDriver_HPGL_VL_GL d(out, nullptr);
        d.BeginPlot(1000, 500, 1);
        d.SelectPen(2, 1, 0.3, 2);
        d.SelectPen(2, 1, 0.3, 2);
        d.SelectPen(3, 1, 0.3, 2);
        d.MoveTo(-1, 1000);
        std::string want = "start pen2 lt1 pen1 lt1 U-1,1000 ";
        for (int i = 0; i < 40; ++i) {
            d.LineTo(i, 2 * i);
            want += "D" + std::to_string(i) + "," + std::to_string(2 * i) + " ";
        }
        d.EndPlot();
        const CBlockFile f = DecodeBlocks(out.m_bytes);
        EXPECT_EQ(f.error, "");
        EXPECT_EQ(f.payloads.size(), 2u);
        EXPECT_EQ(Commands(f), want + "U1000,0 end ");
    }
    // 252 bytes waiting when the padding begins: a whole block of zeros more.
    {
        CStringPlotOutput out;
        CPlotDriver_HPGL_VL_GL d(out, nullptr);
        d.BeginPlot(1000, 500, 1);  // 1
        d.SelectPen(1, 0, 0.3, 2);  // 4
        for (int i = 0; i < 114; ++i) d.SelectPen(1, 1 - i % 2, 0.3, 2);  // 228
        d.MoveTo(1, 1);   // 9
        d.EndPlot();      // 10: 252 in all
        ASSERT_EQ(out.m_bytes.size(), 22u + 2 * 256u);
        const CBlockFile f = DecodeBlocks(out.m_bytes);
        EXPECT_EQ(f.error, "");
        EXPECT_EQ(f.payloads[1], std::vector<unsigned char>(252, 0));
    }
}

// Two strips: the second header between the first strip's padded block and
// the second's, every later command in a block of its own; the drawn ranges
// are the plot's.
TEST(BinaryPlotDrivers, BlockFileTwoStrips) {
    CStringPlotOutput out;
    CPlotDriver_HPGL_VL_GL d(out, nullptr);
    RunTwoStrips(d);
    const CBlockFile f = DecodeBlocks(out.m_bytes);
    EXPECT_EQ(f.error, "");
    EXPECT_EQ(f.headers, 2);
    EXPECT_EQ(out.m_bytes.compare(22 + 256, 22, std::string(PlotBlockFile::kHeader, 22)), 0);
    std::vector<CDrawRange> pages;
    EXPECT_EQ(Commands(f, &pages),
              "start pen1 lt1 U10,20 D30,20 U100,0 end start U0,0 lt0 U5,5 D5,15 U60,0 end "
              "start lt4 U1,2 D3,4 U100,0 end start U0,0 pen2 lt0 U7,8 D9,8 U60,0 end ");
    // Every command after the first padding comes in a block of its own.
    EXPECT_EQ(f.payloads.size(), 1u + 14u);
    EXPECT_EQ(pages, (std::vector<CDrawRange>{{10, 20, 30, 20}, {5, 5, 5, 15}, {1, 2, 3, 4}, {7, 8, 9, 8}}));
}

}  // namespace
