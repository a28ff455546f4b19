// Edge cases of the AAMA/ASTM reader: the line source, numbers, refusals with
// their messages and lines, and hostile bytes (cut and flipped at every record).
#include "ASTMImportFixtures.h"
#include "common/DamageSweep.h"

#include "exchange/ASTMText.h"
#include "exchange/AutoCADDXFReader.h"
#include "exchange/DXFLineSource.h"
#include "exchange/TIIPReader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> AllLines(const std::string& text) {
    const std::vector<BYTE> bytes = Bytes(text);
    CDXFLineSource src(bytes);
    std::vector<std::string> out;
    std::string line;
    while (src.ReadLine(&line)) out.push_back(line);
    return out;
}

// A one-block file around the given block body.
std::string OneBlock(const std::string& body, const std::string& tail = "0\nENDBLK\n0\nENDSEC\n0\nEOF\n") {
    return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n" + body + tail;
}

const char* const kSquare =
    "0\nPOLYLINE\n8\n1\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n10\n20\n0\n"
    "0\nVERTEX\n10\n10\n20\n10\n0\nVERTEX\n10\n0\n20\n10\n0\nSEQEND\n";

}  // namespace

TEST(DXFLineSourceTest, LineEndsEmptyLinesAndLongLines) {
    const std::vector<std::string> want = {"0", "SECTION", "  2", "BLOCKS"};
    for (const char* text : {"0\nSECTION\n  2\nBLOCKS\n", "0\r\nSECTION\r\n  2\r\nBLOCKS\r\n", "0\rSECTION\r  2\rBLOCKS",
                             "\n\n0\n\r\n\nSECTION\n\n  2\r\rBLOCKS\n\n"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(AllLines(text), want);
    }
    const std::vector<std::string> cut = AllLines(std::string(3000, 'x') + "\nEND");
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[0].size(), 2048u);
    EXPECT_EQ(cut[1].size(), 952u);
    // Line numbers count every physical line, whatever ends it.
    const std::vector<BYTE> bytes = Bytes("a\r\n\r\nb\rc\n");
    CDXFLineSource src(bytes);
    std::string line;
    src.ReadLine(&line);
    src.ReadLine(&line);
    EXPECT_EQ(line, "b");
    EXPECT_EQ(src.LineNumber(), 3);
    src.ReadLine(&line);
    EXPECT_EQ(src.LineNumber(), 4);
}

// The running count gives the number a count from the start gives, asked at
// every line or only now and then, through a CR LF split across the place it
// last stopped, after numbers scanned mid-line and after a rewind.
TEST(DXFLineSourceTest, RunningLineCount) {
    const std::string text = "a\r\n\r\nb\rc\n\n  1.5, 2\r\n3\rd\r\ne\n\rf";
    const std::vector<BYTE> bytes = Bytes(text);
    const auto counted = [&](std::size_t upTo) {
        int line = 1;
        for (std::size_t i = 0; i < upTo; ++i)
            line += text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
        return line;
    };
    for (const int every : {1, 2, 3}) {
        SCOPED_TRACE(every);
        CDXFLineSource src(bytes);
        for (int round = 0; round < 2; ++round) {
            std::vector<int> numbers, expected;
            std::string_view line;
            for (int k = 0; src.ReadRawLineView(&line); ++k) {
                const std::size_t start =
                    static_cast<std::size_t>(line.data() - reinterpret_cast<const char*>(bytes.data()));
                if (k % every != 0) continue;
                numbers.push_back(src.LineNumber());
                expected.push_back(counted(start));
            }
            EXPECT_EQ(numbers, expected) << round;
            src.Rewind();
        }
        // Numbers scanned across line ends, the count taken where each stops.
        CDXFLineSource scan(bytes);
        std::string skipped;
        for (int k = 0; k < 3; ++k) scan.ReadLine(&skipped);
        EXPECT_EQ(scan.LineNumber(), 4);
        double value = 0;
        ASSERT_TRUE(scan.ScanNumber(&value));
        EXPECT_EQ(scan.LineNumber(), 6);
        ASSERT_TRUE(scan.ScanChar(',', false));
        ASSERT_TRUE(scan.ScanNumber(&value));
        ASSERT_TRUE(scan.ScanNumber(&value));
        EXPECT_EQ(value, 3.0);
        EXPECT_EQ(scan.LineNumber(), counted(text.find("3\r")));
    }
}

TEST(ASTMTextTest, GroupCodesAndNumbers) {
    struct {
        const char* line;
        int code;
    } codes[] = {{"  10", 10}, {"10.5", 10}, {"70.0", 70}, {"abc", 0}, {"-7", -7}, {"99999999999999", 2147483647}};
    for (const auto& c : codes) EXPECT_EQ(astm::GroupCode(c.line), c.code) << c.line;
    EXPECT_DOUBLE_EQ(astm::ParseNumber(" 12.5mm"), 12.5);
    EXPECT_DOUBLE_EQ(astm::ParseNumber("+3"), 3.0);
    EXPECT_DOUBLE_EQ(astm::ParseNumber("x"), 0.0);
    EXPECT_FALSE(std::isfinite(astm::ParseNumber("1e999")));
    EXPECT_FALSE(std::isfinite(astm::ParseRatio("1/0")));
    EXPECT_NEAR(astm::ParseRatio("1/25.4"), 1.0 / 25.4, 1e-12);
}

// Numbers read bit for bit as the library's own reading gives them (after
// blanks and a sign), with the same bytes taken: short decimals, which are
// read another way, and their edges (no digit before or after the point,
// 15 and 16 digits, leading zeros, an exponent, a second point, words).
TEST(ASTMTextTest, NumbersReadAsTheLibraryReadsThem) {
    auto library = [](const std::string& text, std::size_t* consumed) {
        std::size_t i = 0;
        while (i < text.size() && astm::IsBlankByte(text[i])) ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        double v = 0.0;
        const auto r = std::from_chars(text.data() + i, text.data() + text.size(), v, std::chars_format::general);
        if (r.ec != std::errc() || r.ptr == text.data() + i) {
            *consumed = 0;
            return 0.0;
        }
        *consumed = static_cast<std::size_t>(r.ptr - text.data());
        return negative ? -v : v;
    };
    std::vector<std::string> texts = {
        "0", "-0", "-0.0", ".5", "5.", ".", "-.", "+", "", " \t 7", "0.1", "0.3", "-123.456", "123.456.7",
        "123456789012345", "1234567890123456", "12345678901234.5", "1234567890123.45", ".123456789012345",
        "9.99999999999999", "9.999999999999999", "000000000000001.5", "0000000000000000", "1.5e3", "1.5E-2",
        "1.5e", "2e+", "1.5x", "12,5", "inf", "-nan", "0x10", "4503599627370497", "999999999999999"};
    // Decimals of every length up to 17 digits, the point anywhere.
    unsigned long long seed = 12345;
    for (int k = 0; k < 20000; ++k) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const int digits = 1 + static_cast<int>((seed >> 33) % 17);
        const int point = static_cast<int>((seed >> 40) % static_cast<unsigned long long>(digits + 2)) - 1;
        std::string t = (seed >> 50) % 2 ? "-" : "";
        unsigned long long d = seed;
        for (int i = 0; i < digits; ++i) {
            if (i == point) t += '.';
            d = d * 2862933555777941757ULL + 3037000493ULL;
            t += static_cast<char>('0' + (d >> 60) % 10);
        }
        if (point == digits) t += '.';
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        std::size_t want = 0, got = 0;
        const double expected = library(t, &want);
        const double read = astm::ParseNumber(t, &got);
        EXPECT_EQ(std::bit_cast<unsigned long long>(read), std::bit_cast<unsigned long long>(expected)) << t;
        EXPECT_EQ(got, want) << t;
    }
}

TEST_F(ASTMImportTest, FileToModelTruncatesTowardZero) {
    CASTMReader reader("/in/x.dxf");
    EXPECT_EQ(reader.FileToModel(-0.004, 10.0), CPoint(0, -1000));
    EXPECT_EQ(reader.FileToModel(1.239, -2.999), CPoint(123, 299));
}

TEST_F(ASTMImportTest, RefusalsSayWhyAndWhere) {
    std::string manySizes = "0\nSECTION\n2\nBLOCKS\n";
    for (int i = 0; i < 300; ++i)
        manySizes += "0\nBLOCK\n0\nTEXT\n8\n1\n1\nSIZE: S" + std::to_string(i) + "\n" + kSquare + "0\nENDBLK\n";
    struct Case {
        const char* name;
        std::string dxf;
        std::string scale;
        UINT id;
        int line;  // 0: no line given
    } cases[] = {
        {"no block", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", "1.0", 20273, 0},
        {"group 999 after POLYLINE", OneBlock("0\nPOLYLINE\n999\nx\n"), "1.0", 20273, 9},
        {"end inside a block", OneBlock(kSquare, ""), "1.0", 20275, 39},
        {"infinite coordinate", OneBlock("0\nPOLYLINE\n8\n1\n0\nVERTEX\n10\n1e400\n20\n0\n0\nSEQEND\n"), "1.0", 46250,
         14},
        {"not a number", OneBlock("0\nPOLYLINE\n8\n1\n0\nVERTEX\n10\nnan\n20\n0\n0\nSEQEND\n"), "1.0", 46250, 14},
        // A point a little past the design file's range leaves its piece out
        // (ImportRangeTest.cpp); one past twice it is damage.
        {"beyond twice the model range", OneBlock("0\nPOLYLINE\n8\n1\n0\nVERTEX\n10\n6000000\n20\n0\n0\nSEQEND\n"),
         "1.0", 46250, 16},
        // Angles are brought into one turn by a remainder; a notch that turns
        // more than a million degrees is damage all the same.
        {"notch angle 1e308", OneBlock(std::string(kSquare) + "0\nPOINT\n8\n4\n10\n0\n20\n0\n50\n1e308\n"), "1.0",
         46250, 48},
        {"notch angle -1e17", OneBlock(std::string(kSquare) + "0\nPOINT\n8\n4\n10\n0\n20\n0\n50\n-1e17\n"), "1.0",
         46250, 48},
        {"scale a/0", OneBlock(kSquare), "1/0", 46251, 0},
        {"scale 0", OneBlock(kSquare), "0", 46251, 0},
        {"scale text", OneBlock(kSquare), "big", 46251, 0},
        {"no piece", OneBlock("0\nLINE\n8\n1\n10\n0\n20\n0\n11\n5\n21\n0\n"), "1.0", 46253, 0},
        {"more than 256 sizes", manySizes, "1.0", 46252, 10764},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImportRun run = ImportText(c.dxf, {}, c.scale);
        EXPECT_EQ(run.result, 0);
        EXPECT_FALSE(run.style);
        EXPECT_EQ(run.reader->Result().messageId, c.id);
        EXPECT_EQ(run.reader->RefusalLine(), c.line);
    }
    // More lines in one block than a piece can sensibly hold.
    std::string manyLines = std::string(kSquare);
    for (int i = 0; i < 5001; ++i) manyLines += "0\nLINE\n8\n8\n10\n0\n20\n0\n11\n1\n21\n1\n";
    CImportRun run = ImportText(OneBlock(manyLines));
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.reader->Result().messageId, 46252u);
    EXPECT_GT(run.reader->RefusalLine(), 32);
}

// A comment (group 999) right after a POLYLINE keyword is a TIIP file's and
// refuses the file; one further on in the entity is another writer's note.
TEST_F(ASTMImportTest, OnlyACommentRightAfterThePolylineKeywordRefusesTheFile) {
    const struct {
        const char* what;
        std::string polyline;
        bool refused;
    } cases[] = {
        {"right after the keyword", "0\nPOLYLINE\n999\n1,0,0\n8\n1\n70\n1\n", true},
        {"after the layer", "0\nPOLYLINE\n8\n1\n999\nnote\n70\n1\n", false},
        {"at the end of the entity", "0\nPOLYLINE\n8\n1\n70\n1\n999\nnote\n", false},
    };
    const std::string vertices = "0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n10\n20\n0\n"
                                 "0\nVERTEX\n10\n10\n20\n10\n0\nVERTEX\n10\n0\n20\n10\n0\nSEQEND\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CImportRun run = ImportText(OneBlock("0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nPiece Name: A\n" + c.polyline + vertices));
        if (c.refused) {
            EXPECT_EQ(run.result, 0);
            EXPECT_EQ(run.reader->Result().messageId, 20273u);
            EXPECT_FALSE(run.style);
            continue;
        }
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CGPattern* piece = PieceNamed(run.style.get(), "A");
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(BorderPoints(piece, 0).size(), 4u);
    }
}

TEST_F(ASTMImportTest, RuleFileEdgeCases) {
    const std::string dxf = OneBlock(std::string("0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nSIZE: M\n") + kSquare +
                                     "0\nTEXT\n8\n1\n10\n10\n20\n0\n1\n# 7\n");
    struct Case {
        const char* name;
        std::string rules;
        int sizes;
        CPoint inFirst;  // the graded corner (10, 0) mm in size 0
    } cases[] = {
        {"count of one", "NUMBER OF SIZES: 1\nSIZE LIST: M\nRULE: DELTA 7\n1,1\n", 1, CPoint(1000, 0)},
        {"rule -7 on the line", "SIZE LIST: S M\nSAMPLE SIZE: M\nRULE: DELTA -7 2 3 0 0\n", 2, CPoint(1200, -300)},
        {"later rule wins", "SIZE LIST: S M\nSAMPLE SIZE: M\nRULE: DELTA 7\n1,1 0,0\nRULE: DELTA 7\n2,2 0,0\n", 2,
         CPoint(1200, -200)},
        {"sample before the list", "SAMPLE SIZE: M\nSIZE LIST: S M\nRULE: DELTA 7\n1,0 0,0\n", 2, CPoint(1100, 0)},
        {"rule number beyond the table", "SIZE LIST: S M\nSAMPLE SIZE: M\nRULE: DELTA 100007\n5,5 0,0\n", 2,
         CPoint(1000, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImportRun run = ImportText(dxf, {{"import.rul", c.rules}});
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        ASSERT_EQ(run.style->GetSizeCount(), c.sizes);
        CGPattern* piece = run.style->GetFirstPattern();
        CCtrlPointList list;
        BorderIn(piece, run.style->GetBaseSizeIndex())->CopyCtrlPoints(&list);
        bool found = false;
        for (CGPCtrlPoint* cp : list)
            if (cp->m_pPoint->GetPos(run.style->GetBaseSizeIndex()) == CPoint(1000, 0)) {
                EXPECT_EQ(cp->m_pPoint->GetPos(0), c.inFirst);
                found = true;
            }
        EXPECT_TRUE(found);
    }
    // A sample name that differs only in case is the list's size of that
    // name: the file's M blocks are the sample's, graded by the rules.
    CImportRun run = ImportText(dxf, {{"import.rul", "SIZE LIST: S M\nSAMPLE SIZE: m\nRULE: DELTA 7\n1,0 0,0\n"}});
    ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
    ASSERT_EQ(run.style->GetSizeCount(), 2);
    EXPECT_EQ(run.style->GetBaseSizeIndex(), 1);
    EXPECT_EQ(run.style->GetSize(1)->GetName(), "M");
    EXPECT_TRUE(run.reader->Warnings().empty());
    CCtrlPointList list;
    BorderIn(run.style->GetFirstPattern(), 1)->CopyCtrlPoints(&list);
    bool graded = false;
    for (CGPCtrlPoint* cp : list)
        graded = graded || (cp->m_pPoint->GetPos(1) == CPoint(1000, 0) && cp->m_pPoint->GetPos(0) == CPoint(1100, 0));
    EXPECT_TRUE(graded);
}

// A graded position is the sample position plus the rule's delta: where the
// sum leaves the model range the piece is past the range, and is left out by
// name as a piece drawn there is (here the only one: the file is refused
// naming it); a delta past the range itself is no number the file can hold,
// refused at its line of the rule file; just inside, the style saves and
// opens again.
TEST_F(ASTMImportTest, GradedPositionsStayInTheModelRange) {
    const std::string square =
        "0\nPOLYLINE\n8\n1\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n2000000\n20\n0\n"
        "0\nVERTEX\n10\n2000000\n20\n10\n0\nVERTEX\n10\n0\n20\n10\n0\nSEQEND\n";
    const std::string dxf = OneBlock("0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nSIZE: M\n" + square +
                                     "0\nTEXT\n8\n1\n10\n2000000\n20\n0\n1\n# 7\n");
    struct Case {
        const char* name;
        const char* pair;  // the delta of size S
        bool accepted;
        UINT refusal;
    } cases[] = {
        {"a metre further", "1000000,0", false, IDS_IMPORT_NO_PIECE_IN_RANGE},
        {"a delta past the range", "-4700000,0", false, 46250},
        {"just inside", "684000,0", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rules = std::string("SIZE LIST: S M\nSAMPLE SIZE: M\nRULE: DELTA 7\n") + c.pair + " 0,0\n";
        CImportRun run = ImportText(dxf, {{"import.rul", rules}});
        if (!c.accepted) {
            EXPECT_EQ(run.result, 0);
            EXPECT_FALSE(run.style);
            EXPECT_EQ(run.reader->Result().messageId, c.refusal);
            if (c.refusal == 46250) {
                EXPECT_EQ(run.reader->RefusalLine(), 4);
                EXPECT_EQ(run.reader->Result().detail, FormatResString(IDS_IMPORT_LINE_OF_FILE, {"4", "import.rul"}));
            }
            continue;
        }
        ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
        CReadResult read;
        EXPECT_TRUE(ReadStyleBytes(WriteStyleBytes(*run.style, 1), &read)) << read.Message();
    }
}

// Each fixture cut at every record and at a sample inside records, and with
// the record heads and a sample of other bytes flipped, reads as a style or
// is refused: never a crash, a hang or a half-built style.
TEST_F(ASTMImportTest, HostileBytesNeverCrash) {
    for (const char* file : {"aama-shirt.dxf", "astm-jacket.dxf", "per-size-blocks.dxf", "aama-seams.dxf"}) {
        SCOPED_TRACE(file);
        // The seam fixture goes through the seam recognition too.
        const int seams = std::string(file) == "aama-seams.dxf";
        const std::string text = ReadDxfFixture(file);
        const std::map<std::string, std::string> rules = {{"import.rul", ReadDxfFixture("shirt-rules.rul")},
                                                          {"shirt-rules.rul", ReadDxfFixture("shirt-rules.rul")}};
        const CDamagePlan plan = PlanDxfDamage(text);
        for (std::size_t n : plan.cuts) {
            CImportRun run = ImportText(text.substr(0, n), rules, "1.0", 0, seams);
            EXPECT_EQ(run.result == 1, static_cast<bool>(run.style));
        }
        for (std::size_t i : plan.flips) {
            CImportRun run = ImportText(FlippedAt(text, i), rules, "1.0", 0, seams);
            EXPECT_EQ(run.result == 1, static_cast<bool>(run.style));
        }
    }
    // And the rule file's prefixes.
    const std::string rules = ReadDxfFixture("shirt-rules.rul");
    for (std::size_t n = 0; n <= rules.size(); ++n) {
        CImportRun run = ImportText(ReadDxfFixture("aama-shirt.dxf"), {{"shirt-rules.rul", rules.substr(0, n)}});
        EXPECT_EQ(run.result, 1);
    }
}

namespace {

// Where the blank lines go: after every code, only after the code of the
// first polyline, or only after the first layer code whose value is a number
// (a value that itself reads as a code).
enum class EBlanks { EveryCode, BeforeAPolyline, BeforeANumberedLayer };

// A DXF text (pairs of lines) with a blank line between a group code and its
// value, where `where` says.
std::string WithBlankAfterCodes(const std::string& text, EBlanks where) {
    std::string out;
    bool code = true, placed = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const std::size_t next = end + 1;
        const bool polylineNext = text.compare(next, 8, "POLYLINE") == 0 || text.compare(next, 10, "LWPOLYLINE") == 0;
        const std::size_t nextEnd = std::min(text.find('\n', next), text.size());
        const std::string value = next < text.size() ? astm::Trim(text.substr(next, nextEnd - next)) : std::string();
        const bool numberNext = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
        bool blank = where == EBlanks::EveryCode;
        if (where == EBlanks::BeforeAPolyline) blank = astm::Trim(line) == "0" && polylineNext;
        if (where == EBlanks::BeforeANumberedLayer) blank = astm::Trim(line) == "8" && numberNext;
        out += line + "\n";
        if (code && !placed && blank) {
            if (where != EBlanks::EveryCode) placed = true;
            out += "\n";
        }
        code = !code;
        start = next;
    }
    return out;
}

}  // namespace

// Blank lines between group codes and their values (a blank after every
// code, as some writers put them, or one before a polyline's value) read as
// the file without them in each import, down to the last byte of the style
// (also where the value after the blank is a number, as a layer "1" is):
// no entity loses its type, no outline its points; an empty value ("1" and
// an empty text, "3" and an empty name in the AutoCAD drawings) stays one.
TEST_F(ASTMImportTest, BlankLinesBetweenCodesAndValuesAreSkipped) {
    // An empty text in the block before the FRONT outline.
    std::string shirt = ReadDxfFixture("aama-shirt.dxf");
    const std::size_t polyline = shirt.find("0\nPOLYLINE\n");
    ASSERT_NE(polyline, std::string::npos);
    shirt.insert(polyline, "0\nTEXT\n8\n1\n10\n0\n20\n0\n1\n\n");
    const struct {
        const char* name;
        std::string text;
        std::function<std::vector<BYTE>(const std::string&, std::string*)> import;
    } files[] = {
        {"AAMA/ASTM", shirt,
         [](const std::string& text, std::string* why) {
             CImportRun run = ImportText(text, {{"shirt-rules.rul", ReadDxfFixture("shirt-rules.rul")}});
             *why = run.reader->Result().Message();
             return run.result == 1 ? WriteStyleBytes(*run.style, 1) : std::vector<BYTE>();
         }},
        {"TIIP", ReadDxfFixture("tiip-two-pieces.dxf"),
         [](const std::string& text, std::string* why) {
             CTIIPReader reader;
             const int result = reader.ImportBytes(Bytes(text));
             *why = reader.Result().Message();
             std::unique_ptr<CGStyle> style = reader.TakeStyle();
             return result == 1 && style ? WriteStyleBytes(*style, 1) : std::vector<BYTE>();
         }},
        {"AutoCAD R12", ReadDxfFixture("acad-r12.dxf"), nullptr},
        {"AutoCAD R2013", ReadDxfFixture("acad-r2013.dxf"), nullptr},
    };
    for (const auto& file : files) {
        auto import = file.import ? file.import : [](const std::string& text, std::string* why) {
            CAutoCADDXFReader reader;
            const int result = reader.ImportBytes(Bytes(text));
            *why = reader.Result().Message();
            std::unique_ptr<CGStyle> style = reader.TakeStyle();
            return result == 1 && style ? WriteStyleBytes(*style, 1) : std::vector<BYTE>();
        };
        std::string why;
        const std::vector<BYTE> plain = import(file.text, &why);
        ASSERT_FALSE(plain.empty()) << file.name << ": " << why;
        const std::pair<EBlanks, const char*> ways[] = {{EBlanks::EveryCode, ", a blank after every code"},
                                                         {EBlanks::BeforeAPolyline, ", a blank before a polyline"},
                                                         {EBlanks::BeforeANumberedLayer, ", a blank before a layer \"1\""}};
        for (const auto& [where, what] : ways) {
            SCOPED_TRACE(std::string(file.name) + what);
            const std::string blanks = WithBlankAfterCodes(file.text, where);
            if (where == EBlanks::BeforeANumberedLayer && blanks == file.text) continue;  // no layer of a number
            ASSERT_NE(blanks, file.text);
            const std::vector<BYTE> read = import(blanks, &why);
            EXPECT_FALSE(read.empty()) << why;
            EXPECT_TRUE(read == plain);
        }
    }
}
