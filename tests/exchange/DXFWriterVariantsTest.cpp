// The AAMA import over files as other systems write them (the fixtures of
// tests/fixtures/dxf/make_writer_variants.py): entity groups in any order,
// handles, subclass markers, extended data, padded codes, CR LF, no size
// texts, names from plain texts and block names, repeated names, and names
// in the code pages of the header. Also the shared entity reader and the text
// decoding on their own.
#include "ASTMImportFixtures.h"
#include "common/LanguageFileTexts.h"

#include "exchange/ASTMText.h"
#include "exchange/DXFEntity.h"
#include "exchange/DXFText.h"
#include "exchange/TIIPReader.h"
#include "platform/ResourceStrings.h"

#include <algorithm>

namespace {

struct CPieceExpect {
    std::string name;
    std::size_t points;  // border control points in every size
};

int CountPieces(CGStyle* style) {
    int n = 0;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) n += !style->GetNextPattern(pos)->IsShadow();
    return n;
}

std::string WithoutCR(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

}  // namespace

TEST_F(ASTMImportTest, WriterVariantsImportTheirPiecesSizesAndNames) {
    // The base size's name as the Chinese interface gives it.
    CLanguageFileTexts texts("GTZ_Chs.LAN");
    const std::string base = LoadResString(20015);
    ASSERT_EQ(base, "基码");
    struct {
        const char* file;
        bool lf;  // read with its CR LF turned into LF
        std::vector<std::string> sizes;
        int sample;
        std::vector<CPieceExpect> pieces;
        std::string lostIn;  // the warning's piece list; "" for no warning
    } cases[] = {
        {"writer-ezdxf-r12.dxf", false, {"M"}, 0, {{"FRONT", 6}, {"BACK", 4}}, ""},
        {"writer-ezdxf-r12-nosize.dxf", false, {"38"}, 0, {{"FRONT", 6}, {"BACK", 4}}, ""},
        {"writer-ezdxf-r2000.dxf", false, {"S", "M"}, 1, {{"FRONT", 6}, {"BACK", 4}}, ""},
        {"writer-ezdxf-r2013.dxf", false, {base}, 0, {{"前片", 5}, {"后片", 4}}, ""},
        {"writer-ezdxf-r12-escapes.dxf", false, {base}, 0, {{"前片", 6}, {"后片", 4}}, ""},
        {"writer-padded-crlf.dxf", false, {"M"}, 0, {{"FRONT", 6}}, ""},
        {"writer-padded-crlf.dxf", true, {"M"}, 0, {{"FRONT", 6}}, ""},
        {"writer-bare-names.dxf", false, {base}, 0, {{"SLEEVE", 4}, {"CUFF", 4}, {"POCKET", 4}, {"POCKET 2", 4}}, ""},
        {"writer-ansi1252.dxf", false, {base}, 0, {{"Überteil", 6}, {"Ärmel", 4}}, ""},
        {"writer-ansi936.dxf", false, {"基码"}, 0, {{"前片", 6}, {"后片", 4}}, ""},
        {"writer-broken-bytes.dxf", false, {base}, 0, {{"前?", 6}, {"后片", 4}}, "前?"},
        {"writer-ac1027-gbk.dxf", false, {base}, 0,
         {{"前中片", 6}, {"后中片", 4}, {"前侧片", 4}, {"后侧片", 4}, {"大袖片", 4}, {"小袖片", 4}, {"领面片", 4}, {"挂面片", 4}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.lf ? " LF" : ""));
        const std::string text = ReadDxfFixture(c.file);
        ASSERT_FALSE(text.empty());
        CImportRun run = ImportText(c.lf ? WithoutCR(text) : text);
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CGStyle* style = run.style.get();
        ASSERT_EQ(style->GetSizeCount(), static_cast<int>(c.sizes.size()));
        for (int s = 0; s < style->GetSizeCount(); ++s)
            EXPECT_EQ(style->GetSize(s)->GetName(), c.sizes[static_cast<std::size_t>(s)]);
        EXPECT_EQ(style->GetBaseSizeIndex(), c.sample);
        EXPECT_EQ(CountPieces(style), static_cast<int>(c.pieces.size()));
        for (const CPieceExpect& want : c.pieces) {
            SCOPED_TRACE(want.name);
            CGPattern* piece = PieceNamed(style, want.name);
            ASSERT_NE(piece, nullptr);
            for (int s = 0; s < style->GetSizeCount(); ++s) EXPECT_EQ(BorderPoints(piece, s).size(), want.points);
        }
        const std::vector<std::string>& warnings = run.reader->Warnings();
        const std::string lost = c.lostIn.empty() ? "" : FormatResString(46203, {c.lostIn});
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), lost), c.lostIn.empty() ? 0 : 1);
        ExpectSavesByteForByte(*style);
    }
}

// A TIIP file as another writer lays it out (codes padded, CR LF, handles
// after the entity's type) reads as the plain one does.
TEST_F(ASTMImportTest, TIIPReadsPaddedCodesAndHandles) {
    const std::string plain = ReadDxfFixture("tiip-two-pieces.dxf");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = plain.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(plain.substr(start, end - start));
    std::string padded;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string code = astm::Trim(lines[i]);
        padded += std::string(code.size() < 3 ? 3 - code.size() : 0, ' ') + code + "\r\n" + lines[i + 1] + "\r\n";
        if (code == "0" && lines[i + 1] != "SECTION" && lines[i + 1] != "EOF") padded += "  5\r\n1F\r\n";
    }
    std::vector<BYTE> written[2];
    int k = 0;
    for (const std::string* text : {&plain, static_cast<const std::string*>(&padded)}) {
        CTIIPReader reader;
        ASSERT_EQ(reader.ImportBytes(Bytes(*text)), 1) << reader.Result().Message();
        std::unique_ptr<CGStyle> style = reader.TakeStyle();
        CTIIPReader::FinishStyle(style.get());
        written[k++] = WriteStyleBytes(*style, 1);
    }
    EXPECT_EQ(written[0], written[1]);
}

// Blocks without a single outline are refused as before, saying where the
// reader looked.
TEST_F(ASTMImportTest, FilesWithoutOutlinesSayWhichLayersWereEmpty) {
    const std::string dxf =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB1\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nPiece Name: A\n"
        "0\nPOINT\n8\n2\n10\n0\n20\n0\n0\nENDBLK\n0\nENDSEC\n0\nEOF\n";
    CImportRun run = ImportText(dxf);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.reader->Result().messageId, 46253u);
    EXPECT_EQ(run.reader->Result().detail, FormatResString(46204, {"1, 84"}));
}

// The grain line of an ezdxf block (layer 7) is the piece's, not a default one.
TEST_F(ASTMImportTest, WriterVariantsKeepTheirGrainLines) {
    CImportRun run = ImportText(ReadDxfFixture("writer-ezdxf-r12.dxf"));
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    CGPattern* front = PieceNamed(run.style.get(), "FRONT");
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(CountKind(front, 0, PK_GRAIN_LINE), 1);
    CGPPrimitive* grain = nullptr;
    ASSERT_TRUE(front->FindInSize(0, PK_GRAIN_LINE, &grain));
}

TEST(DXFEntityReaderTest, GroupsInAnyOrderUpToTheNextZero) {
    const std::string text =
        "999\ncomment\n  0\nSECTION\n  2\nHEADER\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n  0\nENDSEC\n"
        "0\nLINE\n5\n2F\n330\n1F\n102\n{ACAD_REACTORS\n330\n20\n1\nin a reactor\n102\n}\n100\nAcDbEntity\n"
        "  8  \nL7\n100\nAcDbLine\n10\n1\n20\n2\n11\n3\n21\n4\n1001\nAPP\n1000\nx\n1070\n5\n"
        "0\nTEXT\n8\nGRAIN\n1\n\n0\nTEXT\n1\n\xC4rmel\n0\nEOF\n";
    const std::vector<BYTE> bytes = Bytes(text);
    CDXFLineSource src(bytes);
    CDXFEntityReader reader(src);
    CDXFEntity e;
    ASSERT_TRUE(reader.Next(&e));
    EXPECT_EQ(e.type, "SECTION");
    EXPECT_EQ(reader.CodePage(), "ANSI_1252");
    ASSERT_TRUE(reader.Next(&e));
    ASSERT_TRUE(reader.Next(&e));
    EXPECT_EQ(e.type, "LINE");
    EXPECT_EQ(e.line, 14);
    // The reactor block and the extended data are gone; the layer's padded
    // code and its name read by number.
    EXPECT_FALSE(e.Has(1));
    EXPECT_FALSE(e.Has(1000));
    EXPECT_EQ(e.Layer(), 7);
    EXPECT_EQ(e.Text(21), "4");
    EXPECT_TRUE(e.Follows(10, 20));
    EXPECT_FALSE(e.Follows(20, 70));
    // An empty value keeps the pairs in step.
    ASSERT_TRUE(reader.Next(&e));
    EXPECT_EQ(e.Layer(), 7);
    ASSERT_TRUE(e.Has(1));
    EXPECT_EQ(*e.Find(1), "");
    ASSERT_TRUE(reader.Next(&e));
    EXPECT_EQ(e.Text(1), "Ärmel");
    ASSERT_TRUE(reader.Next(&e));
    EXPECT_EQ(e.type, "EOF");
    EXPECT_FALSE(reader.Next(&e));
}

namespace {

// An entity as text, with the line number the reader stood at after it.
std::string EntityText(const CDXFEntity& e, int lineAfter) {
    std::string out = e.type + "@" + std::to_string(e.line) + (e.lostCharacters ? "!" : "") + "[";
    for (const CDXFGroup& g : e.groups) out += std::to_string(g.code) + ":" + std::to_string(g.line) + "=" + g.value + ";";
    return out + "]" + std::to_string(lineAfter) + "\n";
}

// Every entity to the end, then the line number and the refusal at the end.
// keptFrom: calls from this one on go through NextKept (-1: none); plainAt:
// this call goes through Next all the same.
std::string ReadPass(CDXFEntityReader* reader, int keptFrom, int plainAt) {
    std::string out;
    CDXFEntity e;
    for (int k = 0;; ++k) {
        const CDXFEntity* got = nullptr;
        if (keptFrom < 0 || k < keptFrom || k == plainAt) got = reader->Next(&e) ? &e : nullptr;
        else got = reader->NextKept();
        if (!got) break;
        out += EntityText(*got, reader->LineNumber());
    }
    out += "end " + std::to_string(reader->LineNumber()) + (reader->TooLarge() ? " too large" : "");
    // Nothing more after the end.
    if (reader->Next(&e)) out += " and more";
    return out;
}

}  // namespace

// A pass that keeps what it reads hands out after Rewind exactly what a
// second reading of the file gives: the same groups and lines, decoded in the
// encoding a second reading would use (a text before the header reads in the
// header's encoding then), the line at the end; also where it stops keeping
// (too many groups, a plain Next in between).
TEST(DXFEntityReaderTest, KeptPassReplaysAsASecondReading) {
    const std::string headerFirst =
        "999\ncomment\n  0\nSECTION\n  2\nHEADER\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n  0\nENDSEC\n"
        "0\nLINE\n5\n1F\n102\n{ACAD_REACTORS\n330\n2\n102\n}\n8\nGRAIN\n10\n1\n20\n2\n1001\nAPP\n1000\nx\n"
        "0\nTEXT\n8\n1\n1\n\n0\nTEXT\n1\n\xC4rmel\n0\nEOF\n";
    const std::string textBeforeHeader =
        "0\nTEXT\n1\n\xC4rmel \xE9\n0\nSECTION\n2\nHEADER\n9\n$DWGCODEPAGE\n3\nANSI_1251\n0\nENDSEC\n"
        "0\nTEXT\n1\n\xC4\n0\nEOF\n";
    const std::string twoHeaders =
        "0\nSECTION\n2\nHEADER\n9\n$DWGCODEPAGE\n3\nANSI_1252\n0\nENDSEC\n0\nTEXT\n1\n\xC4rmel\n"
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n0\nENDSEC\n0\nTEXT\n1\n\xC4\n";
    const struct {
        const char* name;
        std::string text;
        std::size_t maxKept;
        int plainAt;
        bool secondDiffers;  // a second reading decodes otherwise than the first
    } cases[] = {
        {"header first", headerFirst, CDXFEntityReader::kMaxKeptGroups, -1, false},
        {"text before the header", textBeforeHeader, CDXFEntityReader::kMaxKeptGroups, -1, true},
        {"a second header", twoHeaders, CDXFEntityReader::kMaxKeptGroups, -1, true},
        {"too many to keep", headerFirst, 5, -1, false},
        {"a plain Next between", headerFirst, CDXFEntityReader::kMaxKeptGroups, 2, false},
        {"no entity", "999\ncomment\n", CDXFEntityReader::kMaxKeptGroups, -1, false},
        {"cut off in a pair", "0\nLINE\n10\n1\n20", CDXFEntityReader::kMaxKeptGroups, -1, false},
        {"a code line without a value", "0\nLINE\n8\n", CDXFEntityReader::kMaxKeptGroups, -1, false},
    };
    for (const auto& c : cases) {
        const std::vector<BYTE> bytes = Bytes(c.text);
        CDXFLineSource plainSource(bytes), keptSource(bytes);
        CDXFEntityReader plain(plainSource), kept(keptSource, c.maxKept);
        const std::string first = ReadPass(&plain, -1, -1);
        EXPECT_EQ(ReadPass(&kept, 0, c.plainAt), first) << c.name;
        plain.Rewind();
        kept.Rewind();
        const std::string second = ReadPass(&plain, -1, -1);
        EXPECT_EQ(ReadPass(&kept, -1, -1), second) << c.name;
        EXPECT_EQ(second != first, c.secondDiffers) << c.name;
        // A third reading reads the file again (the kept ones were handed out).
        plain.Rewind();
        kept.Rewind();
        EXPECT_EQ(ReadPass(&kept, -1, -1), ReadPass(&plain, -1, -1)) << c.name;
    }
}

// The reader keeps an entity's groups (and their strings' room) from one
// entity to the next: reading into one entity gives what a fresh entity for
// each gives, whatever the entities before held (more groups, fewer, longer
// values, dropped reactor blocks and extended data, a long comment first).
TEST(DXFEntityReaderTest, AReusedEntityReadsAsAFreshOne) {
    const std::string longValue(40, 'w');
    const std::string text = "999\n" + longValue + " comment\n0\nLWPOLYLINE\n8\n" + longValue +
                             "\n10\n1.0000000000000001\n20\n2.0000000000000002\n42\n0.5\n10\n3\n20\n4\n"
                             "1001\nAPP\n1000\n" + longValue + "\n0\nPOINT\n102\n{ACAD_XDICTIONARY\n360\n" +
                             longValue + "\n102\n}\n10\n5\n0\n  text  \n0\nLINE\n1\n\n11\n" + longValue +
                             "x\n21\n6\n8\nshort\n0\nTEXT\n1\n" + longValue + "\n0\nEOF";
    const std::vector<BYTE> bytes = Bytes(text);
    CDXFLineSource reusedSource(bytes), freshSource(bytes);
    CDXFEntityReader reused(reusedSource), fresh(freshSource);
    CDXFEntity e;
    int count = 0;
    for (;; ++count) {
        CDXFEntity f;
        const bool got = reused.Next(&e);
        ASSERT_EQ(fresh.Next(&f), got) << count;
        if (!got) break;
        EXPECT_EQ(EntityText(e, reused.LineNumber()), EntityText(f, fresh.LineNumber())) << count;
    }
    EXPECT_EQ(count, 6);
    EXPECT_TRUE(e.groups.empty());
}

// The reader decodes a value that holds an escape or a high byte anywhere
// (first, last, both cases of the escape; without a header's encoding a
// high byte cannot be read) and leaves the others as read.
TEST(DXFEntityReaderTest, DecodesValuesWithEscapesAnywhere) {
    const struct {
        std::string value, utf8;
    } cases[] = {{"\\U+524D", "\xE5\x89\x8D"},     {"a\\u+524D", "a\xE5\x89\x8D"},
                 {"\\U+524Db", "\xE5\x89\x8D" "b"}, {"\xC4", "?"},
                 {"ab\xC4", "ab?"},          {"\\U524D", "\\U524D"},
                 {"x\\", "x\\"},                  {"\\u", "\\u"}};
    for (const auto& c : cases) {
        const std::vector<BYTE> bytes = Bytes("0\nTEXT\n1\n" + c.value + "\n0\nEOF\n");
        CDXFLineSource src(bytes);
        CDXFEntityReader reader(src);
        CDXFEntity e;
        ASSERT_TRUE(reader.Next(&e)) << c.value;
        ASSERT_TRUE(e.Has(1)) << c.value;
        EXPECT_EQ(*e.Find(1), c.utf8) << c.value;
    }
}

// A code line is an integer of at most nine characters with blanks about
// it; any other line is passed over (and so is its value, which is no code
// either here).
TEST(DXFEntityReaderTest, CodeLines) {
    const struct {
        const char* line;
        int code;  // -1000: no code
    } cases[] = {{"10", 10},           {"  10  ", 10},       {"+10", 10},       {"-5", -5},
                 {"\t8\v", 8},         {"000000999", 999}, {"-99999999", -99999999},
                 {"0000000010", -1000}, {"1234567890", -1000}, {"12a", -1000}, {"-", -1000},
                 {"+", -1000},         {"", -1000},          {"   ", -1000},   {"1 0", -1000},
                 {"--1", -1000},       {"+-1", -1000},       {"0x1", -1000}};
    for (const auto& c : cases) {
        const std::vector<BYTE> bytes = Bytes(std::string("0\nLINE\n") + c.line + "\nvalue\n0\nEOF\n");
        CDXFLineSource src(bytes);
        CDXFEntityReader reader(src);
        CDXFEntity e;
        ASSERT_TRUE(reader.Next(&e)) << c.line;
        EXPECT_EQ(e.type, "LINE") << c.line;
        if (c.code == -1000) {
            EXPECT_TRUE(e.groups.empty()) << c.line;
        } else {
            ASSERT_EQ(e.groups.size(), 1u) << c.line;
            EXPECT_EQ(e.groups[0].code, c.code) << c.line;
            EXPECT_EQ(e.groups[0].value, "value") << c.line;
        }
        ASSERT_TRUE(reader.Next(&e)) << c.line;
        EXPECT_EQ(e.type, "EOF") << c.line;
    }
}

TEST(DXFEntityReaderTest, LayerNames) {
    const struct {
        const char* name;
        int layer;
    } cases[] = {{"1", 1},   {" 84 ", 84}, {"L1", 1},        {"l14", 14},        {"Layer 15", 15}, {"BOUNDARY", 1},
                 {"grain", 7}, {"0", 0},   {"Outline", -1}, {"L", -1},          {"12345678", -1}, {"1a", -1},
                 {"", -1}};
    for (const auto& c : cases) EXPECT_EQ(DXFLayerNumber(c.name), c.layer) << c.name;
}

TEST(DXFTextTest, CodePagesAndEscapes) {
    const struct {
        const char* what;
        std::string codePage, version, bytes, utf8;
        bool lost;
    } cases[] = {
        {"ANSI_1252", "ANSI_1252", "AC1009", "\xDC" "berteil", "Überteil", false},
        {"ANSI_936", "ANSI_936", "AC1009", "\xC7\xB0\xC6\xAC", "前片", false},
        {"ANSI_932", "ANSI_932", "AC1015", "\x83\x65", "テ", false},
        {"ANSI_1251", "ansi_1251", "AC1015", "\xC4", "Д", false},
        {"UTF-8 from AC1021 whatever the code page", "ANSI_1252", "AC1027", "前片", "前片", false},
        {"escapes in any version", "ANSI_1252", "AC1009", "\\U+524D\\U+7247 A", "前片 A", false},
        {"an escape of a pair", "", "", "\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80", false},
        {"a lone surrogate escape", "", "", "\\U+D83Dx", "?x", true},
        {"a cut escape stays as text", "", "", "\\U+52", "\\U+52", false},
        {"no code page: UTF-8 as it stands", "", "", "后片", "后片", false},
        {"no code page: else GB18030", "", "", "\xBA\xF3\xC6\xAC", "后片", false},
        {"a byte GBK cannot read", "ANSI_936", "AC1009", "\xC7\xB0\xFF", "前?", true},
        {"broken UTF-8", "", "AC1024", "a\xC3", "a?", true},
        {"GBK where the version says UTF-8", "ANSI_936", "AC1027", "\xC7\xB0\xD6\xD0\xC6\xAC", "前中片", false},
        {"neither UTF-8 nor GBK where the version says UTF-8", "", "AC1027", "\xC7\xB0\xFF", "前?", true},
        {"an unknown code page reads as none", "ANSI_9999", "", "\xBA\xF3", "后", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool lost = false;
        EXPECT_EQ(DXFTextToUtf8(c.bytes, DXFCharset(c.codePage, c.version), &lost), c.utf8);
        EXPECT_EQ(lost, c.lost);
    }
}
