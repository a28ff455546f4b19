// The old design-file reader: every version's shape by magic and version,
// refusals with their texts (damage, bombs, classes not read yet), and every
// prefix and flipped byte of the fixtures.
#include "OldReaderFixture.h"

#include "common/DamageSweep.h"

#include "legacy/style/OldMessages.h"

#include "model/file/ReadMessages.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// COldBytes::U32 stores this word low byte first, so such a file begins with the bytes 9D 6E 68
// B5. It is also COldFile's default magic, so tests that leave the magic alone take the
// full-content path.
constexpr std::uint32_t kFull = 0xB5686E9D;
// Under either early word COldFile::Write stores only the head and the trailing bytes when the
// version is below 150. From 150 on both carry the same content as kFull, which is why the shape
// table pairs them with 150 and 152.
constexpr std::uint32_t kEarly1 = 0x55555555;
constexpr std::uint32_t kEarly2 = 0xAAAAAAAA;

// Everything but magic and version keeps COldFile's defaults, such as three sizes, base index 1
// and two measurements. The literals expected below are those defaults, so changing one there
// breaks assertions here.
COldFile FileOf(std::uint32_t magic, int version) {
    COldFile f;
    f.magic = magic;
    f.version = version;
    return f;
}

TEST(OldReaderTest, ReadsEveryVersionShape) {
    struct Row {
        std::uint32_t magic;
        int version;
        int result;
        // ReadOldBytes starts its kind at -1, so that value shows Read left it alone. Loaded rows
        // expect 1 below version 150 and 2 from there on.
        int kind;           // -1: not written
        // A loaded file ends at 162 whatever version it stored. A magic refused after its version
        // was read leaves the file's own number, while 0x12345678 leaves the 162 that ReadOldBytes
        // gave the constructor.
        int versionAfter;
        // For a refusal this is how far the head was read: 4 for the magic alone, 8 with the
        // version, and 12 for version 160, because a reserved word follows from 158.
        int bytes;          // -1: the whole file
    } rows[] = {
        {kFull, 104, 1, 1, 162, -1},       {kFull, 108, 1, 1, 162, -1}, {kFull, 109, 1, 1, 162, -1},
        {kFull, 118, 1, 1, 162, -1},       {kFull, 119, 1, 1, 162, -1}, {kFull, 120, 1, 1, 162, -1},
        {kFull, 122, 1, 1, 162, -1},       {kFull, 130, 1, 1, 162, -1}, {kFull, 149, 1, 1, 162, -1},
        {kFull, 150, 1, 2, 162, -1},       {kFull, 155, 1, 2, 162, -1}, {kFull, 158, 1, 2, 162, -1},
        {kFull, 159, 1, 2, 162, -1},       {kFull, 163, 1, 2, 162, -1}, {kFull, 164, 1, 2, 162, -1},
        {kEarly1, 150, 1, 2, 162, -1},     {kEarly2, 152, 1, 2, 162, -1},
        {0x99999999, 140, 0, -1, 140, 8},  {0x99999999, 160, 0, -1, 160, 12},
        {0xB5686E99, 150, 0, -1, 150, 8},  {0x12345678, 150, 0, -1, 162, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.magic << std::dec << " v" << row.version);
        COldFile f = FileOf(row.magic, row.version);
        f.trailing = {9, 9, 9, 9};  // never read
        const std::vector<BYTE> bytes = f.Write();
        COldRead r = ReadOldBytes(bytes);
        EXPECT_EQ(r.result, row.result) << r.read.Message();
        EXPECT_EQ(r.kind, row.kind);
        EXPECT_EQ(r.style->GetVersion(), row.versionAfter);
        // The 4 taken off is the trailing filler, so a loaded file must be consumed exactly to the
        // end of its content. A reader that skips or adds a field for some version fails here even
        // if the values look right.
        EXPECT_EQ(r.consumed, row.bytes < 0 ? static_cast<long long>(bytes.size()) - 4 : row.bytes);
        EXPECT_EQ(r.style->IsLoadIndexMode(), 0);
        if (row.result != 1) {
            EXPECT_FALSE(r.read.HasMessage());  // the caller's own text
            continue;
        }
        COldStyle& s = *r.style;
        // Expectations must use the row's version, because the container already reports 162 after
        // a successful read.
        const int v = row.version;
        // Header values by version.
        EXPECT_EQ(s.GetScale(), 250);  // the spare word never is the scale
        EXPECT_EQ(s.GetMode(), 1);
        EXPECT_EQ(s.GetLegacyFlag(), v >= 150 && v <= 158 ? 1 : 0);
        // Fields the version does not store keep a default: below 150 no counter is written and 1
        // is expected, and the second counter stays 1 until 155.
        EXPECT_EQ(s.GetElementIdCounter(), v >= 150 ? 40 : 1);
        EXPECT_EQ(s.GetSecondIdCounter(), v >= 155 ? 7 : 1);
        EXPECT_EQ(s.GetReserved1(), v >= 150 ? 11 : 0);
        EXPECT_EQ(s.GetReserved2(), v >= 150 ? 12 : 0);
        EXPECT_EQ(s.GetText1(), "Order 7");
        EXPECT_EQ(s.GetText4(), "Summer");
        EXPECT_EQ(s.GetText5(), v >= 109 ? "pic.bmp" : "");
        LOGFONT f1, f2;
        s.GetLabelFont(f1);
        s.GetFont2(f2);
        EXPECT_EQ(f1.lfHeight, -120);
        EXPECT_EQ(f1.FaceName(), "Song");
        // Below 105 the file holds a single font record, and the second font is expected to take
        // its values. Row 104 therefore gives Song at weight 400 instead of Hei at 700.
        EXPECT_EQ(f2.FaceName(), v >= 105 ? "Hei" : "Song");
        EXPECT_EQ(f2.lfWeight, v >= 105 ? 700 : 400);
        // Sizes, base, measurements and dimensions.
        ASSERT_EQ(s.GetSizeCount(), 3);
        EXPECT_EQ(s.GetSizeAt(2)->GetName(), "L");
        EXPECT_EQ(s.GetSizeAt(2)->GetColor(), 3);
        EXPECT_EQ(s.GetBaseSizeIndex(), 1);
        // The weights give each combination of base flags its own sum. Only size 1 flagged gives 0
        // + 2 + 0 = 2, while a stray flag on size 0 as well would give 3.
        EXPECT_EQ(s.GetSizeAt(0)->IsBase() + 2 * s.GetSizeAt(1)->IsBase() + 4 * s.GetSizeAt(2)->IsBase(), 2);
        ASSERT_EQ(s.GetMeasureCount(), 2);
        EXPECT_EQ(s.GetMeasureAt(1)->GetName(), "Waist");
        EXPECT_EQ(s.GetMeasureAt(1)->GetValue(2), 780);
        ASSERT_EQ(s.GetDimensionCount(), 2);
        int orientation = 0, offset = 0;
        CPoint label;
        s.GetDimensionAt(1)->GetLabelPlacement(orientation, offset, label);
        EXPECT_EQ(s.GetDimensionAt(1)->GetName(), "Arc");
        EXPECT_EQ(s.GetDimensionAt(1)->GetType(), 2);
        EXPECT_EQ(orientation, 3);
        EXPECT_EQ(offset, -500);
        EXPECT_EQ(label, CPoint(10, 20));
        // From version 164 the stored object count is 14 higher than the number of elements, so
        // this file stores 14 and must still produce none.
        EXPECT_EQ(s.GetElementCount(), 0);
    }
}

// The records are told apart by their kind and sub-kind, read the version's
// way: every class of the format reads (a text's kind is 5 before 119), any
// other kind or sub-kind is "File bad!".
TEST(OldReaderTest, ElementFramingByVersion) {
    // Filler behind a refused framing, so that the refusal comes from the kind and not from
    // running out of bytes.
    const std::vector<BYTE> zeros(40, 0);
    struct Row {
        int version;
        int kind;
        int subKind;
        std::vector<BYTE> body;
        const char* message;  // empty: read, as kind readKind
        int readKind;
    } rows[] = {
        {109, 1, 12, OldCrossingNumberPointBody(109, 1, -1, -1, 1), "", 1},
        {164, 1, 14, OldRefsPointBody(164, 1, {-1, -1}), "", 1},
        {118, 5, 0, OldTextBody(1, 0, 0, 0, "A", {}), "", 8},
        {119, 5, 0, zeros, "File bad!", 0},
        {149, 1, 10, OldCircleCirclePointBody(149, 1, -1, OldConstant(5), -1, OldConstant(5), 0), "", 1},
        {150, 1, 11, OldCrossingNumberPointBody(150, 1, -1, -1, 1), "", 1},
        {164, 1, 48, OldColouredIntsPointBody(1, 5, {-1, -1, 1, 1}), "", 1},
        {164, 8, 0, OldTextBody(1, 0, 0, 0, "A", {}), "", 8},
        {164, 3, 0, zeros, "File bad!", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "v" << row.version << " kind " << row.kind << "/" << row.subKind);
        COldFile f = FileOf(kFull, row.version);
        // Id 5 and tag 0 reach the file only from version 150. The sub-kind is written for kind 1,
        // and for kind 4 from 109, so in the other rows it is just a label in the trace.
        f.elements = {{5, 0, row.kind, row.subKind, row.body}};
        COldRead r = ReadOld(f);
        EXPECT_EQ(r.style->IsLoadIndexMode(), 0);
        if (*row.message) {
            EXPECT_EQ(r.result, 0);
            EXPECT_EQ(r.read.Message(), row.message);
            // This caption sets an unknown record kind apart from damage, which is reported under
            // "File Error".
            EXPECT_EQ(r.read.Caption(), "Read Error");
            EXPECT_EQ(r.style->GetElementCount(), 0);
            continue;
        }
        ASSERT_EQ(r.result, 1) << r.read.Message();
        // There are no trailing bytes here, so the body must be consumed to its exact length and
        // the pieces and early block behind it must still line up.
        EXPECT_EQ(r.consumed, static_cast<long long>(f.Write().size()));
        ASSERT_EQ(r.style->GetElementCount(), 1);
        EXPECT_EQ(r.style->GetElementAt(0)->GetKind(), row.readKind);
        if (row.kind == 1) {
            EXPECT_EQ(r.style->GetElementAt(0)->GetSubKind(), row.subKind);
        }
    }
    // A point or curve of a sub-kind without a class: its header read and
    // nothing made, no message; the record after it reads on.
    const struct {
        int version, kind, subKind;
    } unknown[] = {{164, 1, 49}, {164, 1, 0}, {164, 4, 9}, {109, 4, 0}, {150, 1, -1}};
    for (const auto& u : unknown) {
        SCOPED_TRACE(testing::Message() << "v" << u.version << " kind " << u.kind << "/" << u.subKind);
        COldFile f = FileOf(kFull, u.version);
        // The unknown record has no body, so the text starts right after its framing: 16 bytes
        // from version 150, 8 bytes at 109. If the reader took any body bytes, the text would be
        // misread. The text is stored as kind 8 in the 109 row too and must read as such.
        f.elements = {{5, 0, u.kind, u.subKind, {}}, {6, 0, 8, 0, OldTextBody(1, 0, 0, 0, "A", {})}};
        COldRead r = ReadOld(f);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        EXPECT_EQ(r.read.Message(), "");
        EXPECT_EQ(r.consumed, static_cast<long long>(f.Write().size()));
        ASSERT_EQ(r.style->GetElementCount(), 1);
        EXPECT_EQ(r.style->GetElementAt(0)->GetKind(), 8);
    }
}

TEST(OldReaderTest, RefusesDamageWithItsReason) {
    const std::string damaged = "This old design file is damaged or incomplete and cannot be read.";
    // Each case edits a default version 164 file unless it sets another version. The two "e" cases
    // aim at the 14 taken off the stored object count: 13 gives -1, and INT32_MIN less 14 does not
    // fit in 32 bits. The "base below" case uses 120, where the base index is stored after the
    // sizes instead of before them.
    struct Case {
        const char* what;
        void (*edit)(COldFile&);
        // An empty string stands for the general damage text; the comparison below swaps it in.
        std::string message;
    } cases[] = {
        {"size count bomb", [](COldFile& f) { f.sizeCount = 0x7FFFFFFF; }, damaged},
        {"measurement bomb", [](COldFile& f) { f.measureCount = 50000000; }, damaged},
        {"dimension bomb", [](COldFile& f) { f.dimensionCount = 0x40000000; }, damaged},
        {"element bomb", [](COldFile& f) { f.objectCount = 0x7FFFFFF0; }, damaged},
        {"piece bomb", [](COldFile& f) { f.pieceCount = 0x7FFFFFF0; }, damaged},
        {"legacy byte bomb", [](COldFile& f) { f.legacyCount = 0x7FFFFFF0; }, damaged},
        {"e below 0", [](COldFile& f) { f.objectCount = 13; }, damaged},
        {"e far below 0", [](COldFile& f) { f.objectCount = INT32_MIN; }, damaged},
        {"no sizes", [](COldFile& f) { f.sizes.clear(); }, "This old design file is damaged: it has no sizes."},
        {"negative sizes", [](COldFile& f) { f.sizeCount = -3; f.sizes.clear(); },
         "This old design file is damaged: it has no sizes."},
        {"base outside", [](COldFile& f) { f.base = 3; },
         "This old design file is damaged: its base size 3 lies outside its 3 sizes."},
        {"base below", [](COldFile& f) { f.version = 120; f.base = -1; },
         "This old design file is damaged: its base size -1 lies outside its 3 sizes."},
        {"scale 0", [](COldFile& f) { f.scale = 0; }, "This old design file is damaged: its scale 0 is not above 0."},
        {"early piece cut short", [](COldFile& f) { f.block.pieceCount = 1; f.block.pieceBytes.assign(64, 0); }, ""},
        {"early pieces without sizes", [](COldFile& f) { f.block.pieceCount = 1; f.block.sizes.clear(); },
         "This old design file is damaged: its early-piece block holds pieces but no sizes."},
        {"early file of units 0", [](COldFile& f) { f.magic = kEarly1; f.version = 149; f.trailing.assign(64, 0); }, ""},
        {"early file 2 of units 0", [](COldFile& f) { f.magic = kEarly2; f.version = 104; f.trailing.assign(64, 0); }, ""},
        {"cut short", [](COldFile& f) { f.block.sizes.clear(); f.block.sizes.push_back({"", 0, 0, 0}); f.trailing = {}; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COldFile f;
        c.edit(f);
        std::vector<BYTE> bytes = f.Write();
        // The edits work on fields, so this cut has to be made on the bytes. The file then ends in
        // the early block's last size colour, and dropping 3 bytes leaves one of its four.
        if (std::string(c.what) == "cut short") bytes.resize(bytes.size() - 3);
        COldRead r = ReadOldBytes(bytes);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.read.Message(), c.message.empty() ? damaged : c.message);
        EXPECT_EQ(r.read.Caption(), "File Error");
        EXPECT_EQ(r.style->IsLoadIndexMode(), 0);
        EXPECT_EQ(g_OldStyle, nullptr);
    }
}

// Sizes times the records pass the design readers' limits: per byte of the
// file, and in all.
TEST(OldReaderTest, ChargesCellsAgainstTheLimits) {
    // With 1,000 sizes, 40 elements make 40,000 cells in a file of a little over 4,000 bytes,
    // about 10 per byte. With 70,000 sizes they make 2,800,000 cells at about 13 per byte, and the
    // limit on the total is the one that must be reported.
    struct Case {
        int sizes;
        int elements;
        UINT message;
    } cases[] = {{1000, 40, IDS_READ_CELLS_PER_BYTE}, {70000, 40, IDS_READ_TOO_MANY_CELLS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizes);
        COldFile f;
        f.sizes.assign(static_cast<std::size_t>(c.sizes), COldSizeRecord{"", 0});
        // A measurement holds one value per size, and the default rows hold three, so keeping them
        // would put everything after them out of step.
        f.measures.clear();
        f.elements.assign(static_cast<std::size_t>(c.elements), COldElementRecord{1, 0, 1, 1, {}});
        COldRead r = ReadOld(f);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.read.messageId, c.message);
        ASSERT_EQ(r.read.args.size(), 2u);
        EXPECT_EQ(r.read.args[0], std::to_string(c.sizes));
    }
}

TEST(OldReaderTest, CutsLongFaceNamesOnACharacterBoundary) {
    COldFile f;
    // 30 ASCII bytes and a three-byte character: 33 bytes, cut to 30.
    f.font1.face = std::string(30, 'a') + "\xE5\xAE\x8B";
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1);
    LOGFONT font;
    r.style->GetLabelFont(font);
    EXPECT_EQ(font.FaceName(), std::string(30, 'a'));
}

// Every prefix of a record and a flipped byte of each record head: the read
// ends in a refusal with a text, or reads, and never leaves the load-index
// mode on or g_OldStyle set.
TEST(OldReaderTest, EveryPrefixAndFlippedByte) {
    // The four versions differ in layout: 164 stores the base beside the size count, 150 has ids
    // and the early block, 120 has neither, and 163 adds an integer after each size.
    std::vector<COldFile> fixtures(4);
    fixtures[1].version = 150;
    fixtures[2].version = 120;
    fixtures[3].version = 163;
    fixtures[3].elements = {{1, 0, 1, 3, std::vector<BYTE>(20, 0)}};
    for (const COldFile& f : fixtures) {
        std::vector<std::size_t> starts, heads;
        // Write fills both lists in step, one offset and one head length per record, so they must
        // be passed on as a pair.
        const std::vector<BYTE> bytes = f.Write(&starts, &heads);
        const CDamagePlan plan = PlanRecordDamage(bytes.size(), starts, heads, 64);
        auto check = [](const std::vector<BYTE>& b, const char* how, std::size_t at) {
            COldRead r = ReadOldBytes(b);
            SCOPED_TRACE(testing::Message() << how << " " << at);
            std::uint32_t word = 0;
            for (std::size_t i = 0; i < 4 && i < b.size(); ++i) word |= std::uint32_t(b[i]) << (8 * i);
            // Only a first word that names no loaded old file is left to the
            // caller's own text.
            const bool loaded = b.size() < 4 || word == kFull || word == kEarly1 || word == kEarly2;
            if (r.result != 1 && loaded) {
                EXPECT_TRUE(r.read.HasMessage());
            }
            // Success is allowed, since a flip may land in a value that is just as valid, such as
            // a letter of a name.
            if (r.result == 1) {
                EXPECT_EQ(r.style->GetVersion(), 162);
            }
            EXPECT_EQ(r.style->IsLoadIndexMode(), 0);
            EXPECT_EQ(g_OldStyle, nullptr);
        };
        for (std::size_t cut : plan.cuts) check(std::vector<BYTE>(bytes.begin(), bytes.begin() + cut), "cut", cut);
        for (std::size_t at : plan.flips) {
            std::vector<BYTE> b = bytes;
            // Even offsets lose or gain the top bit and odd ones the lowest, giving both large and
            // small changes. At offset 4, for example, version 164 becomes 36.
            b[at] ^= static_cast<BYTE>(at % 2 ? 0x01 : 0x80);
            check(b, "flip", at);
        }
    }
}

}  // namespace
