// The craft picture library file: the three layouts built byte by byte and
// read into the same kind of records, a written library read back unchanged,
// the preview, the placement at the style's scale (current files truncate,
// old ones round), and damaged files: every prefix refused, flipped bytes
// read or refused, the caller's library never half filled. The fuzz entry
// runs over the layouts and a fixed sample of mutations.
#include "model/file/CraftLibraryFile.h"

#include "common/FuzzMutate.h"
#include "geometry/Palette.h"
#include "platform/File.h"
#include "platform/ResourceStrings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace craftlib {

// A little-endian byte writer for the layouts.
struct CBytes {
    std::vector<BYTE> b;
    CBytes& I32(long long v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(u >> (8 * i)));
        return *this;
    }
    CBytes& I16(int v) {
        b.push_back(static_cast<BYTE>(v));
        b.push_back(static_cast<BYTE>(v >> 8));
        return *this;
    }
    CBytes& U8(int v) {
        b.push_back(static_cast<BYTE>(v));
        return *this;
    }
    CBytes& Pt(int x, int y) { return I32(x).I32(y); }
    CBytes& Str(const std::string& s) {
        U8(static_cast<int>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    CBytes& Font(int height, int width, const std::string& face) {
        I32(height).I32(width).I32(0).I32(0).I32(400);
        for (int i = 0; i < 8; ++i) U8(i == 3 ? 134 : 0);
        return Str(face);
    }
};

// Bounds (100, 200)-(1100, 700), one preview of two points, then the records.
CBytes Head(int version, int unitsPerMM = 0) {
    CBytes f;
    f.I32(kCraftLibraryMagic).I32(version);
    if (version >= 163) f.I32(0);
    if (version >= 400) f.I32(unitsPerMM);
    f.I32(100).I32(200).I32(1100).I32(700);
    f.I32(1).I32(2).Pt(0, 30).Pt(60, 30);
    return f;
}

CBytes Current(int version, int unitsPerMM) {
    CBytes f = Head(version, unitsPerMM);
    f.I32(3);
    f.I32(4).I32(0xFF0000).I32(1).Pt(100, 200).Str("Logo").Font(-300, 0, "Arial");
    f.I32(1).Pt(600, 450);
    f.I32(2).I32(0).I32(1).I32(1).I32(0).I32(0).I32(0).I32(0).I32(2);
    f.I32(2).I32(2).Pt(100, 700).Pt(600, 200);
    f.I32(8).I32(2).Pt(600, 200).Pt(1100, 700);
    return f;
}

CBytes Old(int version) {
    CBytes f = Head(version);
    f.I32(4);
    f.I32(8).I32(1).I16(3).Pt(100, 200).Str("Old").Font(-300, 150, "SimSun");
    f.I32(1).I32(0).I32(0).Pt(600, 450);
    // Line kind 6 (a polygon of corners): pen style 2, width only from 114 on.
    f.I32(6).I32(6).I32(2);
    if (version >= 114) f.I32(3);
    f.I32(3).I32(0).Pt(100, 200).I32(0).Pt(1100, 200).I32(0).Pt(1100, 700);
    // Line kind 8: a circle about the first point through the last.
    f.I32(9).I32(8).I32(0);
    if (version >= 114) f.I32(1);
    f.I32(2).I32(0).Pt(600, 450).I32(0).Pt(1100, 450);
    return f;
}

CCraftLibrary Read(const CBytes& f) {
    CCraftLibrary lib;
    EXPECT_EQ(ReadCraftLibrary(f.b.data(), f.b.size(), &lib), ECraftLibraryRead::kRead);
    return lib;
}

TEST(CraftLibraryFile, EveryLayoutReadsIntoRecords) {
    const CCraftLibrary current = Read(Current(400, 100));
    EXPECT_EQ(current.unitsPerMM, 100);
    EXPECT_EQ(current.bounds, CRect(100, 200, 1100, 700));
    ASSERT_EQ(current.elements.size(), 3u);
    EXPECT_EQ(current.elements[0].kind, CCraftLibElement::kText);
    EXPECT_EQ(current.elements[0].text, "Logo");
    EXPECT_EQ(current.elements[0].font.FaceName(), "Arial");
    EXPECT_EQ(current.elements[1].position, CPoint(600, 450));
    ASSERT_EQ(current.elements[2].segments.size(), 2u);
    EXPECT_EQ(current.elements[2].segments[1].type, 8);
    EXPECT_EQ(Read(Current(350, 0)).unitsPerMM, 10000);

    for (const int version : {162, 200}) {
        SCOPED_TRACE(version);
        const CCraftLibrary old = Read(Old(version));
        EXPECT_EQ(old.unitsPerMM, 100);
        ASSERT_EQ(old.elements.size(), 4u);
        EXPECT_EQ(old.elements[0].kind, CCraftLibElement::kText);
        EXPECT_EQ(old.elements[0].colour, GetPaletteColor(3));
        EXPECT_EQ(old.elements[0].font.lfWidth, 150);
        const CCraftLibElement& polygon = old.elements[2];
        EXPECT_EQ(polygon.closed, 1);
        EXPECT_EQ(polygon.lineType, 2);
        EXPECT_EQ(polygon.lineWidth, version >= 114 ? 3 : 1);
        ASSERT_EQ(polygon.segments.size(), 1u);
        EXPECT_EQ(polygon.segments[0].type, 0x10);
        const CCraftLibElement& circle = old.elements[3];
        ASSERT_EQ(circle.segments.size(), 1u);
        EXPECT_EQ(circle.segments[0].type, 0x40);
        EXPECT_EQ(circle.segments[0].points,
                  (std::vector<CPoint>{{1100, 450}, {600, 950}, {100, 450}}));
    }
}

TEST(CraftLibraryFile, AWrittenLibraryReadsBackAndItsPreviewIsCentred) {
    CCraftLibrary lib = Read(Current(400, 100));
    lib.previews = MakeCraftPreviews({CPointList{{100, 200}, {1100, 700}, {1100, 700}}}, lib.bounds);
    // 1000 wide, 500 high: the width fills 60, the centre lands on (30, 30).
    ASSERT_EQ(lib.previews.size(), 1u);
    EXPECT_EQ(lib.previews[0], (std::vector<CPoint>{{0, 15}, {60, 45}}));
    EXPECT_EQ(MakeCraftPreviews({CPointList{{5, 5}}}, CRect(5, 5, 5, 5))[0], (std::vector<CPoint>{{30, 30}}));
    const std::vector<BYTE> bytes = WriteCraftLibrary(lib);
    CCraftLibrary back;
    ASSERT_EQ(ReadCraftLibrary(bytes.data(), bytes.size(), &back), ECraftLibraryRead::kRead);
    EXPECT_EQ(back.elements, lib.elements);
    EXPECT_EQ(back.previews, lib.previews);
    EXPECT_EQ(back.version, 400);

    const std::string path = (std::filesystem::temp_directory_path() / "vl-craft-lib-test.tlb").string();
    std::string error;
    ASSERT_TRUE(SaveCraftLibrary(path, lib, &error)) << error;
    EXPECT_EQ(std::filesystem::file_size(path), bytes.size());
    std::filesystem::remove(path);
    EXPECT_FALSE(SaveCraftLibrary("/nonexistent-folder/x.tlb", lib, &error));
}

// A library that cannot be written says why in the interface language: a
// folder that does not exist gives the path and the cause, a position beyond
// what the file can hold the out-of-range text; the file there is untouched.
TEST(CraftLibraryFile, AFailedSaveSaysWhy) {
    CStringTable texts{{kFileCauseFirstId + CFileException::fileNotFound - 1, "not found"}, {47500, "out of range"}};
    CStringSourceScope scope(&texts);
    const std::string kept = (std::filesystem::temp_directory_path() / "vl-craft-lib-kept.tlb").string();
    std::filesystem::remove(kept);
    CCraftLibrary far = Read(Current(400, 100));
    far.elements[0].position = CPoint(1 << 29, 0);
    const struct {
        const char* name;
        std::string path;
        CCraftLibrary library;
        std::string message;
    } cases[] = {{"no folder", "/nonexistent-folder/x.tlb", Read(Current(400, 100)), "/nonexistent-folder/x.tlb\r\nnot found"},
                 {"out of range", kept, far, "out of range"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(SaveCraftLibrary(c.path, c.library, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}

// At 100 units a millimetre: a version 400 file of 100 units lands 1:1; one of
// 300 (1/10000 mm) shrinks by 0.01 with truncation towards zero (1.99 → 1,
// -1.99 → -1); an old file (1/100 mm) scales about the drop point and rounds.
TEST(CraftLibraryFile, PointsLandAtTheStylesScale) {
    const CPoint drop(5000, 5000);
    const CCraftLibrary same = Read(Current(400, 100));
    EXPECT_EQ(PlaceCraftPoint(same, 100, drop, {600, 450}), CPoint(5500, 5250));
    CCraftLibrary fine = Read(Current(300, 0));
    fine.bounds = CRect(0, 0, 1000, 1000);
    EXPECT_EQ(PlaceCraftPoint(fine, 100, drop, {199, -199}), CPoint(5001, 4999));
    EXPECT_EQ(PlaceCraftFont(fine, 100, fine.elements[0].font).lfHeight, -3);
    CCraftLibrary old = Read(Old(162));
    old.bounds = CRect(0, 0, 1000, 1000);
    EXPECT_EQ(PlaceCraftPoint(old, 50, drop, {3, -3}), CPoint(5002, 4998));
    EXPECT_EQ(PlaceCraftFont(old, 50, old.elements[0].font).lfWidth, 75);
}

// Refusals leave the caller's library as it was: no bytes, another magic, an
// unknown record kind, a count past the end, and every prefix of a good file.
TEST(CraftLibraryFile, DamagedFilesAreRefusedWhole) {
    CCraftLibrary kept;
    kept.unitsPerMM = 7;
    const CBytes good = Current(400, 100);
    EXPECT_EQ(ReadCraftLibrary(good.b.data(), 0, &kept), ECraftLibraryRead::kEmpty);
    CBytes other = good;
    other.b[0] ^= 1;
    EXPECT_EQ(ReadCraftLibrary(other.b.data(), other.b.size(), &kept), ECraftLibraryRead::kNotLibrary);
    CBytes unknown = Head(400, 100);
    unknown.I32(1).I32(5);
    EXPECT_EQ(ReadCraftLibrary(unknown.b.data(), unknown.b.size(), &kept), ECraftLibraryRead::kDamaged);
    CBytes huge = Head(400, 100);
    huge.I32(0x7FFFFFFF);
    EXPECT_EQ(ReadCraftLibrary(huge.b.data(), huge.b.size(), &kept), ECraftLibraryRead::kDamaged);
    for (std::size_t n = 4; n < good.b.size(); ++n)
        ASSERT_EQ(ReadCraftLibrary(good.b.data(), n, &kept), ECraftLibraryRead::kDamaged) << n;
    EXPECT_EQ(kept.unitsPerMM, 7);
    EXPECT_TRUE(kept.elements.empty());
}

// The thumbnail's reader takes the head alone: the optional words by version,
// the outlines and nothing after them; an outline of no point fails the
// preview and leaves the others; a file ending inside the head, a foreign
// file and an empty one fail it.
TEST(CraftLibraryFile, ThePreviewHeadAloneGivesTheOutlines) {
    using COutlines = std::vector<std::vector<CPoint>>;
    const auto head = [](int version) {
        CBytes f;
        f.I32(kCraftLibraryMagic).I32(version);
        if (version >= 163) f.I32(7);
        if (version >= 400) f.I32(100);
        f.I32(1).I32(2).I32(3).I32(4);
        return f;
    };
    CBytes gap = head(400);
    gap.I32(3).I32(2).Pt(1, 2).Pt(3, 4).I32(0).I32(1).Pt(9, 9);
    CBytes negative = head(300);
    negative.I32(2).I32(-5).I32(1).Pt(5, 6);
    CBytes v162 = head(162);
    v162.I32(1).I32(3).Pt(0, 0).Pt(60, 0).Pt(60, 60).I32(99);  // what follows is not read
    CBytes v163 = head(163);
    v163.I32(1).I32(1).Pt(30, 30);
    CBytes huge = head(400);
    huge.I32(1).I32(0x10000000).Pt(1, 1);
    CBytes foreign = head(400);
    foreign.b[0] ^= 1;
    const CBytes whole = Current(400, 100);
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        int result;
        COutlines outlines;
    } cases[] = {
        {"version 400, an outline of no point between two", gap.b, 0, {{{1, 2}, {3, 4}}, {}, {{9, 9}}}},
        {"a negative count", negative.b, 0, {{}, {{5, 6}}}},
        {"version 162, no optional word", v162.b, 1, {{{0, 0}, {60, 0}, {60, 60}}}},
        {"version 163, one word", v163.b, 1, {{{30, 30}}}},
        {"a whole library", whole.b, 1, {{{0, 30}, {60, 30}}}},
        {"more points than bytes", huge.b, 0, {{}}},
        {"ends inside the head", std::vector<BYTE>(whole.b.begin(), whole.b.begin() + 30), 0, {}},
        {"another magic", foreign.b, 0, {}},
        {"empty", {}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COutlines outlines{{{7, 7}}};
        EXPECT_EQ(ReadCraftPreviewHead(c.bytes.data(), c.bytes.size(), &outlines), c.result);
        EXPECT_EQ(outlines, c.outlines);
    }
}

TEST(CraftLibraryFile, TheFuzzEntryOverTheLayoutsAndMutations) {
    std::vector<std::string> seeds;
    for (const CBytes& f : {Current(400, 100), Current(350, 0), Old(162), Old(100)})
        seeds.emplace_back(f.b.begin(), f.b.end());
    static const std::string kPieces[] = {std::string(4, '\0'), "\xFF\xFF\xFF\x7F", "\x00\x00\x00\x80",
                                          "\x02\x00\x00\x00", "\x04\x00\x00\x00", "\x08\x00\x00\x00", "\xFF"};
    std::mt19937 rng(20261219);
    for (int i = 0; i < 3000; ++i) {
        const std::string input =
            i < static_cast<int>(seeds.size()) ? seeds[static_cast<std::size_t>(i)]
                                               : MutateFuzzInput(seeds[static_cast<std::size_t>(i) % seeds.size()], rng, kPieces, 16, 64);
        ASSERT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0) << i;
    }
}

}  // namespace craftlib
