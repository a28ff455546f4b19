// The template reader: every version's shape, both magics, refusals with
// their texts, count and base-size bombs, references by kind, the purge after
// loading, and every prefix and flipped byte of a rich file.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/TplMessages.h"
#include "template/TplSizes.h"
#include "template/elements/TplLine.h"
#include "template/points/TplPointConstructions.h"

#include "model/file/ReadMessages.h"
#include "common/FileWriters.h"

#include <climits>
#include <cstdlib>
#include <fstream>

namespace {

using TemplateReaderTest = TemplateTest;

// A small drafting of every construction read so far: A(0,0), B(1000,0),
// a line A-B, C offset (300, -400) from A, D(500, 500), E(500,-500), a line
// D-E crossing A-B at (500, 0), F relative to A-B.
CTksFile RichFile(int version, int mode = 1) {
    CTksFile f;
    f.version = version;
    f.mode = mode;
    f.measures = {{"Bust", {880, 920, 960}}, {"Waist", {700, 740, 780}}};
    const int a = f.FreePoint(0, 0);
    const int b = f.FreePoint(1000, 0);
    const int ab = f.Line(a, b);
    CTksFormula fx;
    fx.constant = 300;
    CTksFormula fy;
    fy.constant = 400;
    f.OffsetPoint(a, fx, fy);
    const int d = f.FreePoint(500, 500);
    const int e = f.FreePoint(500, -500);
    const int de = f.Line(d, e);
    f.LineLinePoint(ab, de);
    f.RelativePoint(500, 100, 1, a, b);
    f.Dimension("AB", 1, a, b);
    return f;
}

TEST_F(TemplateReaderTest, EveryVersionReadsItsShape) {
    for (const int version : {100, 101, 103, 105, 108, 109, 110, 113, 121, 122, 123}) {
        SCOPED_TRACE(version);
        CTksFile f = RichFile(version);
        CReadResult result;
        auto style = ReadTks(f.Bytes(), &result);
        ASSERT_TRUE(style) << result.messageId;
        EXPECT_EQ(style->GetVersion(), 123);
        EXPECT_EQ(style->GetScale(), 100);
        EXPECT_EQ(style->GetText2(), "Shirt");
        EXPECT_EQ(style->GetText5(), version >= 109 ? "shirt.bmp" : "");
        LOGFONT font1, font2;
        style->GetFont1(font1);
        style->GetFont2(font2);
        EXPECT_EQ(font1.FaceName(), "Arial");
        EXPECT_EQ(font2.FaceName(), version >= 105 ? "SimSun" : "Arial");
        ASSERT_EQ(style->GetSizeCount(), 3);
        EXPECT_EQ(style->GetSizeAt(2)->GetName(), "L");
        EXPECT_EQ(style->GetSizeAt(2)->GetColor(), 3);
        EXPECT_EQ(style->GetBaseSizeIndex(), 1);
        ASSERT_EQ(style->GetMeasureCount(), 2);
        EXPECT_EQ(style->GetMeasureAt(1)->GetValue(2), 780);
        ASSERT_EQ(style->GetElementCount(), 9);
        auto* line = style->GetLineAt(2);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->GetColor(), version > 103 ? 2 : 0);
        EXPECT_EQ(line->GetPenWidth(), 1);
        EXPECT_TRUE(line->IsUntrimmed());
        CPoint p;
        for (int size = 0; size < 3; ++size) {
            EXPECT_EQ(style->GetPointAt(3)->GetPosition(size, p), 1);
            // Version 100 stores the offsets themselves; both read as (300, -400)
            // pointing up: the y offset is turned round once on reading and once
            // on evaluation, or twice by the formula's sign.
            EXPECT_EQ(p, version <= 100 ? CPoint(300, 400) : CPoint(300, -400));
            EXPECT_EQ(style->GetPointAt(7)->GetPosition(size, p), 1);
            EXPECT_EQ(p, CPoint(500, 0));
        }
        EXPECT_EQ(style->GetDimensionAt(0)->GetValue(0), 1000);
        EXPECT_EQ(style->GetDimensionAt(0)->GetLayoutKind(), version > 101 ? 2 : 4);
        EXPECT_EQ(style->GetDimensionAt(0)->GetOffset(), version > 101 ? -700 : 1000);
        // Relative points keep their drafted position before version 123.
        auto* relative = static_cast<CTplPointRelative*>(style->GetPointAt(8));
        EXPECT_EQ(relative->GetMode(), version > 122 ? 1 : 0);
    }
}

// Labels and dimensions start ten units of the scale from their element; a
// file's scale near the int limit gives the largest offset instead of an
// overflow. Before version 102 a dimension keeps that start.
TEST_F(TemplateReaderTest, HugeScaleSaturatesTheDefaultOffset) {
    for (const int version : {100, 101, 105, 123}) {
        SCOPED_TRACE(version);
        CTksFile f = RichFile(version);
        f.scale = INT_MAX;
        CReadResult result;
        auto style = ReadTks(f.Bytes(), &result);
        ASSERT_TRUE(style) << result.messageId;
        EXPECT_EQ(style->GetScale(), INT_MAX);
        EXPECT_EQ(style->GetDefaultOffset(), INT_MAX);
        EXPECT_EQ(style->GetDimensionAt(0)->GetOffset(), version > 101 ? -700 : INT_MAX);
    }
}

TEST_F(TemplateReaderTest, Version100OffsetsAreConstantFormulas) {
    CTksFile f;
    f.version = 100;
    const int a = f.FreePoint(0, 0);
    CTksFormula fx;
    fx.constant = 30;
    CTksFormula fy;
    fy.constant = 40;
    f.OffsetPoint(a, fx, fy);
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    CPoint p;
    style->GetPointAt(1)->GetPosition(0, p);
    EXPECT_EQ(p, CPoint(30, 40));
}

TEST_F(TemplateReaderTest, Version110ModeTwoKeepsPerSizePositions) {
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        CTksFile f;
        f.version = 110;
        f.mode = mode;
        f.FreePoint(100, 200, 1, 5, {{10, 20}, {100, 200}, {30, 40}});
        f.FreePoint(7, 8);
        auto style = ReadTks(f.Bytes());
        ASSERT_TRUE(style);
        CTplPoint* point = style->GetPointAt(0);
        EXPECT_EQ(point->IsParametric(), mode == 2 ? 0 : 1);
        CPoint p;
        const CPoint expected[3] = {{10, 20}, {100, 200}, {30, 40}};
        for (int size = 0; size < 3; ++size) {
            point->GetPosition(size, p);
            EXPECT_EQ(p, mode == 2 ? expected[size] : CPoint(100, 200)) << size;
            style->GetPointAt(1)->GetPosition(size, p);
            EXPECT_EQ(p, CPoint(7, 8));
        }
    }
}

TEST_F(TemplateReaderTest, LineFieldsFollowTheVersion) {
    struct Case {
        int version;
        int colour, lineType, penWidth;
        bool untrimmed;
    } cases[] = {{103, 0, 0, 1, true}, {108, 9, 0, 1, true}, {113, 9, 2, 1, false}, {114, 9, 2, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CTksFile f;
        f.version = c.version;
        const int a = f.FreePoint(0, 0);
        const int b = f.FreePoint(100, 0);
        const int m = f.FreePoint(50, 0);
        f.Line(a, b, 1, 9, 2, 3, a, m);
        // A hidden line is whole whatever trims it stores; reversed trims are whole.
        f.Line(a, b, 0, 9, 2, 3, a, m);
        f.Line(a, b, 1, 9, 2, 3, b, a);
        // Keeps the hidden line from the purge after reading.
        f.LineLinePoint(3, 4);
        auto style = ReadTks(f.Bytes());
        ASSERT_TRUE(style);
        CTplLine* line = style->GetLineAt(3);
        EXPECT_EQ(line->GetColor(), c.colour);
        EXPECT_EQ(line->GetLineType(), c.lineType);
        EXPECT_EQ(line->GetPenWidth(), c.penWidth);
        EXPECT_EQ(line->IsUntrimmed() != 0, c.untrimmed);
        EXPECT_TRUE(style->GetLineAt(4)->IsUntrimmed());
        EXPECT_TRUE(style->GetLineAt(5)->IsUntrimmed());
    }
}

TEST_F(TemplateReaderTest, BothMagicsReadAlike) {
    CTksFile f = RichFile(123);
    auto first = ReadTks(f.Bytes());
    f.magic = 0xB5686E9D;
    auto second = ReadTks(f.Bytes());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetElementCount(), second->GetElementCount());
    for (int size = 0; size < 3; ++size) EXPECT_EQ(first->GetBounds(size), second->GetBounds(size));
}

TEST_F(TemplateReaderTest, FaceNameIsCutTo31AndTrailingBlockIsLeft) {
    CTksFile f = RichFile(123);
    f.face1 = std::string(40, 'F');
    f.AddTrailingBlock();
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    LOGFONT font;
    style->GetFont1(font);
    EXPECT_EQ(font.FaceName(), std::string(31, 'F'));
}

TEST_F(TemplateReaderTest, RefusalsNameTheirCause) {
    struct Case {
        const char* name;
        void (*change)(CTksFile&);
        UINT id;
        std::vector<std::string> args;
    } cases[] = {
        {"newer version", [](CTksFile& f) { f.version = 124; }, IDS_READ_NEWER_VERSION, {"124"}},
        {"foreign magic", [](CTksFile& f) { f.magic = 0x12345678; }, IDS_TPL_DAMAGED, {}},
        {"no sizes", [](CTksFile& f) { f.sizes.clear(); f.measures.clear(); }, IDS_TPL_NO_SIZES, {}},
        {"base past sizes", [](CTksFile& f) { f.base = 3; }, IDS_TPL_BASE_SIZE, {"3", "3"}},
        {"negative base", [](CTksFile& f) { f.base = -1; }, IDS_TPL_BASE_SIZE, {"-1", "3"}},
        {"zero scale", [](CTksFile& f) { f.scale = 0; }, IDS_TPL_SCALE, {"0"}},
        {"drill hole cut short", [](CTksFile& f) { f.Piece({}, 1); f.pieces.I32(4).I32(0).I32(1); },
         IDS_TPL_DAMAGED, {}},
        {"point 49", [](CTksFile& f) { f.Unknown(1, 49); }, IDS_TPL_UNKNOWN_KIND, {"10", "1", "49"}},
        {"curve 9", [](CTksFile& f) { f.Unknown(4, 9); }, IDS_TPL_UNKNOWN_KIND, {"10", "4", "9"}},
        {"kind 3", [](CTksFile& f) { f.Unknown(3, 0); }, IDS_TPL_UNKNOWN_KIND, {"10", "3", "0"}},
        {"kind 5 now", [](CTksFile& f) { f.Unknown(5, 0); }, IDS_TPL_UNKNOWN_KIND, {"10", "5", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTksFile f = RichFile(123);
        c.change(f);
        CReadResult result;
        EXPECT_FALSE(ReadTks(f.Bytes(), &result));
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.messageId, c.id);
        EXPECT_EQ(result.args, c.args);
    }
    // Below version 119 a kind 5 is a text.
    CTksFile old = RichFile(118);
    old.Text(10, 20, "Front", 300);
    auto style = ReadTks(old.Bytes());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetElementAt(9)->GetKind(), CTplElement::kText);
}

TEST_F(TemplateReaderTest, CountBombsAreRefusedBeforeAllocating) {
    const auto patched = [](std::vector<BYTE> bytes, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
        return bytes;
    };
    const CTksFile f = RichFile(123);
    const std::vector<BYTE> bytes = f.Bytes();
    // The header is the same without sizes: six counts and the base end that file.
    CTksFile empty;
    empty.sizes.clear();
    const std::size_t sizeCountAt = empty.Bytes().size() - 24;
    // Three sizes of a one-letter name and a colour, then the base size.
    const std::size_t measureCountAt = sizeCountAt + 4 + 3 * 4 + 4;
    const std::size_t dimensionCountAt = measureCountAt + 4 + 2 * (1 + 4 + 3 * 4);
    for (const std::uint32_t value : {0x7FFFFFFFu, 0x80000000u, 100000u}) {
        SCOPED_TRACE(value);
        for (const std::size_t at : {sizeCountAt, measureCountAt, dimensionCountAt}) {
            CReadResult result;
            EXPECT_FALSE(ReadTks(patched(bytes, at, value), &result)) << at;
            EXPECT_NE(result.messageId, 0u);
        }
    }
    CTksFile elements = RichFile(123);
    elements.elementCount = 0x10000000;
    CReadResult result;
    EXPECT_FALSE(ReadTks(elements.Bytes(), &result));
    // Legacy bytes beyond the file: magic, version, mode, an int16 and 17 ints come first.
    CTksFile legacy;
    legacy.version = 110;
    const std::vector<BYTE> legacyBytes = legacy.Bytes();
    for (const std::uint32_t value : {0x7FFFFFF0u, 0xFFFFFFF0u})
        EXPECT_FALSE(ReadTks(patched(legacyBytes, 4 * 3 + 2 + 17 * 4, value), &result));
    // Formula terms beyond the file.
    CTksFile terms;
    CTksFormula fx;
    fx.terms.resize(1);
    terms.OffsetPoint(-1, fx, CTksFormula{});
    std::vector<BYTE> termBytes = terms.Bytes();
    CTksFile noTerms;
    const std::size_t termCountAt = noTerms.Bytes().size() - 4 + 4 + 4 + 4 + 2 + 4;
    EXPECT_FALSE(ReadTks(patched(termBytes, termCountAt, 0x08000000u), &result));
    EXPECT_EQ(result.messageId, IDS_TPL_DAMAGED);
}

TEST_F(TemplateReaderTest, SizesTimesElementsAreChargedAsCells) {
    CTksFile f;
    f.sizes.assign(4000, {"S", 1});
    f.base = 0;
    for (int i = 0; i < 600; ++i) f.FreePoint(i, i);
    CReadResult result;
    EXPECT_FALSE(ReadTks(f.Bytes(), &result));
    EXPECT_TRUE(result.messageId == IDS_READ_TOO_MANY_CELLS || result.messageId == IDS_READ_CELLS_PER_BYTE);
}

TEST_F(TemplateReaderTest, ReferencesLinkByKind) {
    CTksFile f;
    const int a = f.FreePoint(0, 0);
    const int b = f.FreePoint(100, 0);
    const int ab = f.Line(a, b);
    // A line whose end is a line, an offset point on a line, a crossing of points.
    f.Line(a, ab);
    CTksFormula fx;
    fx.constant = 10;
    f.OffsetPoint(ab, fx, CTksFormula{});
    f.LineLinePoint(a, 99);
    f.Dimension("bad", 1, ab, 77);
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    CTplLine* broken = style->GetLineAt(3);
    ASSERT_TRUE(broken);
    CTplPoint* p1 = nullptr;
    CTplPoint* p2 = nullptr;
    broken->GetEndElements(p1, p2);
    EXPECT_EQ(p1, style->GetPointAt(a));
    EXPECT_EQ(p2, nullptr);
    CPoint x, y;
    EXPECT_EQ(broken->GetEndPositions(1, x, y), 0);
    EXPECT_EQ(broken->GetBounds(1), CRect());
    EXPECT_EQ(broken->HitTest(0, 0, 5.0, 1, nullptr, nullptr), 0);
    broken->RecomputeAll();
    auto* offset = static_cast<CTplPointOffset*>(style->GetPointAt(4));
    EXPECT_EQ(offset->GetReference(), nullptr);
    CPoint p;
    EXPECT_EQ(offset->GetPosition(1, p), 1);
    EXPECT_EQ(p, CPoint(10, 0));
    EXPECT_EQ(style->GetPointAt(5)->GetPosition(1, p), 0);
    EXPECT_EQ(style->GetDimensionAt(0)->GetValue(1), 0);
    style->PropagateChange(style->GetPointAt(a), 1);
    EXPECT_GE(style->GetBounds(1).Width(), 100);
}

TEST_F(TemplateReaderTest, AfterLoadPurgesInTwoPasses) {
    CTksFile f;
    const int a = f.FreePoint(0, 0, 0);        // hidden, used by the visible line
    const int b = f.FreePoint(100, 0, 0);      // hidden, used by the visible line
    const int c = f.FreePoint(0, 100, 0);      // hidden, used only by a hidden line
    const int d = f.FreePoint(100, 100, 0);    // hidden, used only by a hidden line
    f.FreePoint(5, 5, 0);                      // hidden, used by nothing
    const int g = f.FreePoint(9, 9, 0);        // hidden, measured by a dimension
    const int h = f.FreePoint(8, 8, 1);        // visible
    f.Line(a, b, 1);
    f.Line(c, d, 0);
    f.Dimension("GH", 1, g, h);
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    ASSERT_EQ(style->GetElementCount(), 5);
    // a, b, g, h and the visible line, in file order.
    EXPECT_EQ(style->GetElementAt(0)->GetKind(), 1);
    EXPECT_EQ(style->GetElementAt(4)->GetKind(), 2);
    EXPECT_EQ(style->GetDimensionAt(0)->GetValue(0), 1);
}

// A length along a polyline or polygon is shown with its curve alone; along
// any other curve its two points must be shown too.
TEST_F(TemplateReaderTest, ADimensionAlongAPolylineIsShownWithItsCurve) {
    CTksFile f;
    const int a = f.FreePoint(0, 0);
    const int b = f.FreePoint(100, 50);
    const int c = f.FreePoint(200, 0);
    const int g = f.FreePoint(9, 9, 0);  // hidden, measured only
    const int h = f.FreePoint(8, 8, 0);  // hidden, measured only
    const int polyline = f.Polyline(5, {a, b, c}, a, c);
    const int spline = f.Spline({a, b, c});
    const int hiddenPolygon = f.Polyline(6, {a, b, c}, a, a, 0);
    f.Dimension("polyline", 2, g, h, polyline);
    f.Dimension("spline", 2, g, h, spline);
    f.Dimension("hidden polygon", 2, g, h, hiddenPolygon);
    f.Dimension("points", 1, g, h);
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    ASSERT_EQ(style->GetDimensionCount(), 4);
    style->RefreshAllDimensions(1);
    EXPECT_EQ(style->GetDimensionAt(0)->IsShown(), 1);
    EXPECT_EQ(style->GetDimensionAt(1)->IsShown(), 0);
    EXPECT_EQ(style->GetDimensionAt(2)->IsShown(), 0);
    EXPECT_EQ(style->GetDimensionAt(3)->IsShown(), 0);
    style->RefreshAllDimensions(0);
    EXPECT_EQ(style->GetDimensionAt(0)->IsShown(), 0);
}

// Every prefix of a rich file is refused cleanly; flipped bytes read or are
// refused, and whatever reads answers every position and bound.
TEST_F(TemplateReaderTest, PrefixesAndFlippedBytes) {
    for (const int version : {100, 123}) {
        CTksFile f = RichFile(version, 2);
        const std::vector<BYTE> bytes = f.Bytes();
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            CReadResult result;
            EXPECT_FALSE(ReadTks({bytes.begin(), bytes.begin() + static_cast<long>(n)}, &result)) << n;
            EXPECT_NE(result.messageId, 0u) << n;
        }
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            for (const BYTE mask : {BYTE(0x01), BYTE(0x80), BYTE(0xFF)}) {
                std::vector<BYTE> flipped = bytes;
                flipped[i] ^= mask;
                auto style = ReadTks(flipped);
                if (!style) continue;
                for (int size = 0; size < style->GetSizeCount(); ++size) {
                    for (int e = 0; e < style->GetElementCount(); ++e) {
                        CPoint p;
                        if (CTplPoint* point = style->GetPointAt(e)) point->GetPosition(size, p);
                        style->GetElementAt(e)->GetBounds(size);
                    }
                    style->GetBounds(size);
                }
            }
        }
    }
}

// A bodice block graded over six sizes by the bust and the length: the
// drafting that tks-render draws.
CTksFile BlockFile() {
    CTksFile f;
    f.mode = 2;
    f.sizes = {{"36", 1}, {"38", 2}, {"40", 3}, {"42", 4}, {"44", 5}, {"46", 6}};
    f.base = 2;
    std::vector<int> bust, length;
    for (int s = 0; s < 6; ++s) {
        bust.push_back((800 + 40 * s) * 100);
        length.push_back((380 + 10 * s) * 100);
    }
    f.measures = {{"Bust", bust}, {"Length", length}};
    const auto part = [](int measure, double denominator, int add = 1) {
        CTksFormula formula;
        formula.terms.push_back({add, measure, -1, 1, 1.0, denominator});
        return formula;
    };
    const CTksFormula zero;
    const int a = f.FreePoint(0, 0);
    const int b = f.OffsetPoint(a, part(0, 4.0), zero);
    CTksFormula down = part(1, 1.0, 0);
    const int c = f.OffsetPoint(a, zero, down);
    const int d = f.OffsetPoint(b, zero, down);
    f.Line(a, b);
    f.Line(a, c);
    f.Line(b, d);
    f.Line(c, d);
    const int e = f.OffsetPoint(a, zero, part(1, 4.0, 0));
    const int g = f.OffsetPoint(b, zero, part(1, 4.0, 0));
    const int chest = f.Line(e, g, 1, 4);
    const int m1 = f.OffsetPoint(a, part(0, 8.0), zero);
    const int m2 = f.OffsetPoint(c, part(0, 8.0), zero);
    const int side = f.Line(m1, m2, 1, 3);
    f.LineLinePoint(chest, side);
    f.RelativePoint(5000, 3000, 2, a, b);
    return f;
}

// Writes the fuzz target's seeds into the folder given to --write-files:
// build/test/bin/template_tests --write-files tests/fuzz/corpus-tks (scripts/write-test-files.sh)
VL_FILE_WRITER_F(TemplateReaderTest, WriteSeedCorpus) {
    for (const auto& [version, mode] : {std::pair{100, 1}, {105, 1}, {110, 2}, {121, 2}, {123, 2}}) {
        const std::vector<BYTE> bytes = RichFile(version, mode).Bytes();
        std::ofstream out(std::string(dir) + "/rich-" + std::to_string(version) + ".tks", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::vector<BYTE> block = BlockFile().Bytes();
    std::ofstream out(std::string(dir) + "/block-123.tks", std::ios::binary);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
}

TEST_F(TemplateReaderTest, BlockGradesBySize) {
    auto style = ReadTks(BlockFile().Bytes());
    ASSERT_TRUE(style);
    // B sits a quarter bust from A, D a length below it; the crossing of the
    // chest and side lines an eighth bust across and a quarter length down.
    const struct {
        int size;
        CPoint d, cross;
    } rows[] = {{0, {20000, 38000}, {10000, 9500}}, {2, {22000, 40000}, {11000, 10000}}, {5, {25000, 43000}, {12500, 10750}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.size);
        CPoint p;
        style->GetPointAt(3)->GetPosition(r.size, p);
        EXPECT_EQ(p, r.d);
        style->GetPointAt(14)->GetPosition(r.size, p);
        EXPECT_EQ(p, r.cross);
    }
}

}  // namespace
