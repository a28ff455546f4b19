// The AAMA/ASTM export of whole styles: the golden files of the square piece
// in millimetres and inches and under a decimal-comma locale, rule files of
// several sizes, the header texts, the modes, the check before a grade-rule
// export, and the document's style left as it was.
#include "exchange/ASTMFixtures.h"
#include "exchange/ASTMGolden.h"
#include "model/elements/DecoratedLine.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GQuiltLines.h"
#include "model/piece/GPCurve.h"
#include "common/CommaLocale.h"
#include "platform/RecordingReporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

namespace {

// The value lines that follow a group-code line with that value, in order.
std::vector<std::string> ValuesAfter(const std::string& bytes, const std::string& code) {
    std::vector<std::string> values;
    const std::vector<std::string> lines = FileLines(bytes);
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] == code) values.push_back(lines[i + 1]);
    return values;
}

std::size_t Count(const std::vector<std::string>& values, const std::string& value) {
    return static_cast<std::size_t>(std::count(values.begin(), values.end(), value));
}

class ASTMGoldenTest : public CCommaLocaleTest {};

// The square piece in millimetres against the file written by hand, the
// same bytes under a decimal-comma locale; the inch file differs exactly in
// its units.
TEST_P(ASTMGoldenTest, SquarePiece) {
    CSquareStyle square({"M"});
    square.piece->GetFabrics().RemoveAll();
    const CASTMOutput mm = ExportCopy(square.style.get(), ASTM_MODE_RULE_FILE, false);
    EXPECT_EQ(mm.dxf, GoldenLines(kSquareGoldenMM));
    EXPECT_EQ(mm.rul, GoldenLines(kSquareGoldenRuleMM));

    const CASTMOutput inch = ExportCopy(square.style.get(), ASTM_MODE_RULE_FILE, true);
    const std::vector<std::string> heights = ValuesAfter(inch.dxf, " 40");
    ASSERT_FALSE(heights.empty());
    // The labels at the format's height; the piece text (5 mm) at its own.
    EXPECT_EQ(Count(heights, "0.1400"), heights.size() - 1);
    EXPECT_EQ(Count(heights, "0.1969"), 1u);
    EXPECT_EQ(ValuesAfter(inch.dxf, "  2").back(), "Front_M1");
    // The INSERT: 5 inches; the cut line's corners 10 mm left and 110 mm
    // right are -0.3937 in and 4.3307 in, its notch node at 50 mm 1.9685 in.
    const std::vector<std::string> xs = ValuesAfter(inch.dxf, " 10");
    EXPECT_EQ(xs.back(), "5.0000");
    EXPECT_EQ(xs[6], "-0.3937");
    EXPECT_EQ(xs[7], "1.9685");
    EXPECT_EQ(xs[8], "4.3307");
    const std::vector<std::string> texts = ValuesAfter(inch.dxf, "  1");
    EXPECT_EQ(Count(texts, "Units: ENGLISH"), 1u);
    EXPECT_EQ(Count(texts, "Units: METRIC"), 0u);
    // The second header text one step of 0.16 in above the first.
    const std::vector<std::string> ys = ValuesAfter(inch.dxf, " 20");
    EXPECT_EQ(ys[1], "-1.9685");
    EXPECT_EQ(ys[2], "-1.8085");
    EXPECT_NE(inch.rul.find("UNITS: ENGLISH\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Locales, ASTMGoldenTest, testing::Bool());

// Grade-rule files for one, three and nine sizes: the rule table four sizes
// a line, the base size's entry zero, deltas in file units.
TEST(ASTMRuleFileTest, RuleTables) {
    CSquareStyle three({"S", "M", "L"}, 1);
    // Without control points at the notches: the table holds the corners only.
    const CASTMOutput out = ExportCopy(three.style.get(), ASTM_MODE_RULE_FILE, false, "/tmp/out/square.dxf", 0, 1, 0);
    const std::string zero = "      0.00,     0.00      0.00,     0.00      0.00,     0.00";
    // The graded cut line's corners (rules 1 to 4) move with the sew line's.
    const std::string table = "NUMBER OF SIZES: 3\r\n"
                              "SIZE LIST:  S M L\r\n"
                              "SAMPLE SIZE: M\r\n"
                              "RULE: DELTA 0\r\n"
                              "     0.00,    0.00     0.00,    0.00     0.00,    0.00\r\n"
                              "RULE: DELTA 1\r\n" +
                              zero +
                              "\r\n"
                              "RULE: DELTA 2\r\n"
                              "     -1.00,     0.00      0.00,     0.00      1.00,     0.00\r\n"
                              "RULE: DELTA 3\r\n"
                              "     -1.00,     1.00      0.00,     0.00      1.00,    -1.00\r\n"
                              "RULE: DELTA 4\r\n"
                              "      0.00,     1.00      0.00,     0.00      0.00,    -1.00\r\n"
                              "RULE: DELTA 5\r\n" +
                              zero +
                              "\r\n"
                              "RULE: DELTA 6\r\n"
                              "     -1.00,     0.00      0.00,     0.00      1.00,     0.00\r\n"
                              "RULE: DELTA 7\r\n"
                              "     -1.00,     1.00      0.00,     0.00      1.00,    -1.00\r\n"
                              "RULE: DELTA 8\r\n"
                              "      0.00,     1.00      0.00,     0.00      0.00,    -1.00\r\n"
                              "RULE: DELTA 9\r\n" +
                              zero + "\r\nRULE: DELTA 10\r\n" + zero + "\r\nRULE: DELTA 11\r\n" + zero + "\r\nEND\r\n";
    ASSERT_NE(out.rul.find("NUMBER OF SIZES"), std::string::npos);
    EXPECT_EQ(out.rul.substr(out.rul.find("NUMBER OF SIZES")), table);
    // In inches a delta that shows as zero carries no sign either.
    const std::string inch = ExportCopy(three.style.get(), ASTM_MODE_RULE_FILE, true, "/tmp/out/square.dxf", 0, 1, 0).rul;
    EXPECT_NE(inch.find("     -0.04,     0.00      0.00,     0.00      0.04,     0.00\r\n"), std::string::npos) << inch;
    EXPECT_EQ(inch.find("-0.00"), std::string::npos) << inch;

    std::vector<std::string> nine;
    for (int i = 0; i < 9; ++i) nine.push_back("Z" + std::to_string(i));
    CSquareStyle large(nine, 4);
    const std::vector<std::string> lines = FileLines(ExportCopy(large.style.get(), 1, false, "/tmp/out/square.dxf", 0, 1, 0).rul);
    const auto rule = std::find(lines.begin(), lines.end(), "RULE: DELTA 3");
    ASSERT_NE(rule, lines.end());
    ASSERT_LT(rule + 3, lines.end());
    // 4, 4 and 1 entries of 20 characters.
    EXPECT_EQ(rule[1].size(), 80u);
    EXPECT_EQ(rule[2].size(), 80u);
    EXPECT_EQ(rule[3], "      4.00,    -4.00");
    EXPECT_EQ(rule[1].substr(0, 20), "     -4.00,     4.00");
    EXPECT_EQ(lines.back(), "END");
}

// The header texts of a block: fabric entries with their counts, a Chinese
// name made 7-bit, an annotation cut to 255 bytes on a character boundary,
// names that DXF readers refuse as block names, blanks in size names.
TEST(ASTMBlockHeaderTest, Texts) {
    CSquareStyle square({"S M", "L/XL"});
    square.piece->GetFabrics().RemoveAll();
    CArray<int> shell, lining;
    shell.Add(12);
    shell.Add(13);
    lining.Add(2);
    lining.Add(3);
    square.piece->GetFabrics().AddTail(CGPieceFabric("Shell", shell));
    square.piece->GetFabrics().AddTail(CGPieceFabric("Lining", lining));
    square.piece->m_strName = "前片/A:B";
    square.piece->m_strDescription = "line one\nline two " + std::string(300, 'x');

    const CASTMOutput out = ExportCopy(square.style.get(), ASTM_MODE_ALL_SIZES, false);
    const std::vector<std::string> texts = ValuesAfter(out.dxf, "  1");
    EXPECT_EQ(Count(texts, "CATEGORY: Shell"), 1u);
    EXPECT_EQ(Count(texts, "QUANTITY: 12"), 1u);
    EXPECT_EQ(Count(texts, "CATEGORY: Lining"), 1u);
    EXPECT_EQ(Count(texts, "QUANTITY: 2"), 1u);
    // The size text holds the name as it stands; the rule file's list, "S_M".
    EXPECT_EQ(Count(texts, "SAMPLE SIZE: S M"), 1u);
    EXPECT_EQ(Count(texts, "SIZE: L/XL"), 1u);
    const auto annotation = std::find_if(texts.begin(), texts.end(),
                                         [](const std::string& t) { return t.rfind("ANNOTATION: ", 0) == 0; });
    ASSERT_NE(annotation, texts.end());
    EXPECT_EQ(annotation->size(), 255u);
    EXPECT_EQ(annotation->substr(0, 30), "ANNOTATION: line one line two ");
    // Block names: GBK bytes of the name, refused characters as "_".
    const std::vector<std::string> names = ValuesAfter(out.dxf, "  2");
    const std::string gbkName = FileText("前片", false);
    EXPECT_EQ(Count(names, gbkName + "_A_B_S_M1"), 2u);   // the BLOCK and its INSERT
    EXPECT_EQ(Count(names, gbkName + "_A_B_L_XL1"), 2u);
    EXPECT_EQ(Count(names, "BLOCKS"), 1u);

    // English characters: the Chinese bytes lose their high bit, the piece
    // name line names the piece by number.
    const CASTMOutput seven = ExportCopy(square.style.get(), ASTM_MODE_BASE_SIZE, false, "/tmp/a.dxf", 1);
    const std::vector<std::string> sevenTexts = ValuesAfter(seven.dxf, "  1");
    EXPECT_EQ(Count(sevenTexts, "Piece Name: Piece1"), 1u);
    for (char c : seven.dxf) EXPECT_LT(static_cast<unsigned char>(c), 128u);
}

// The modes: blocks per piece and size, the rule texts, the rule file only in
// mode 1; a design point shared by two elements carries one number.
TEST(ASTMModesTest, BlocksAndRules) {
    CSquareStyle square({"S", "M", "L"}, 1);
    // The grain line starts on the border's first corner.
    CGPPrimitive* grain = nullptr;
    square.piece->FindInSize(0, PK_GRAIN_LINE, &grain);
    ASSERT_TRUE(grain);
    CGDPPoint *a = nullptr, *b = nullptr;
    static_cast<CGGrainLine*>(grain)->GetEnds(&a, &b);
    static_cast<CGGrainLine*>(grain)->SetEnds(square.border->GetCtrlPointByIndex(0)->m_pPoint, b);

    struct Case {
        int mode;
        std::size_t blocks;
        std::size_t ruleTexts;
        bool rul;
        const char* shared;
        const char* unused;
    };
    // The graded cut line's four corners come first (numbers 1 to 4), then the
    // border's four corners, the grain line's ends (its start is the border's
    // first corner) and the hole: ten numbers, eleven texts per written block.
    for (const Case& c : {Case{0, 1, 11, false, "# 5", "# 11"}, Case{1, 1, 11, true, "# 5", "# 11"},
                          Case{2, 3, 33, false, "# 5", "# 11"}}) {
        SCOPED_TRACE(c.mode);
        const CASTMOutput out = ExportCopy(square.style.get(), c.mode, false, "/tmp/out/square.dxf", 0, 1, 0);
        const std::vector<std::string> entities = ValuesAfter(out.dxf, "  0");
        EXPECT_EQ(Count(entities, "BLOCK"), c.blocks);
        EXPECT_EQ(Count(entities, "INSERT"), c.blocks);
        const std::vector<std::string> texts = ValuesAfter(out.dxf, "  1");
        const auto rules = static_cast<std::size_t>(std::count_if(
            texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("# ", 0) == 0; }));
        EXPECT_EQ(rules, c.ruleTexts);
        EXPECT_EQ(Count(texts, c.shared), 2 * c.blocks);
        EXPECT_EQ(Count(texts, c.unused), 0u);
        EXPECT_EQ(!out.rul.empty(), c.rul);
    }
}

// The check before a grade-rule export of several sizes: an element in one
// size only lists its piece; Cancel writes nothing, OK writes both files.
TEST(ASTMCheckTest, ListsAndAnswer) {
    CSquareStyle square({"S", "M"});
    auto* second = new CGPattern(square.style.get());
    square.style->AddPattern(second);
    second->m_strName = "Back";
    AddRectCurve<CGBorder>(second, CRect(0, 0, 5000, 5000), 0, 0, 1);
    auto* third = new CGPattern(square.style.get());
    square.style->AddPattern(third);
    third->m_strName = "Sleeve";
    AddRectCurve<CGBorder>(third, CRect(0, 0, 5000, 5000), 0, 0, 0);  // in size S only

    CASTMExporter checker;
    std::string counts, quilts;
    EXPECT_EQ(checker.CheckGradedContent(square.style.get(), &counts, &quilts), 1);
    EXPECT_EQ(counts, "3   ,");
    EXPECT_EQ(quilts, "");

    const std::string folder = ::testing::TempDir() + "astm-check";
    std::remove((folder + "/style.dxf").c_str());
    std::remove((folder + "/style.rul").c_str());
    ASSERT_TRUE(CreateFolderForTest(folder));
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        CRecordingReporter reporter;
        reporter.Answer(answer);
        std::unique_ptr<CGStyle> copy(new CGStyle());
        copy->CopyFrom(square.style.get());
        CASTMExporter exporter;
        const EASTMExportResult result = exporter.Export(copy.get(), folder + "/style.dxf", kASTMTestClock, reporter);
        ASSERT_EQ(reporter.Count(), 1u);
        EXPECT_EQ(reporter.Last().flags & MB_TYPEMASK, MB_OKCANCEL);
        EXPECT_NE(reporter.Last().text.find("Piece numbers:  3   ,\n"), std::string::npos);
        EXPECT_EQ(result, answer == IDOK ? EASTMExportResult::Written : EASTMExportResult::Cancelled);
        EXPECT_EQ(FileExistsForTest(folder + "/style.dxf"), answer == IDOK);
        EXPECT_EQ(FileExistsForTest(folder + "/style.rul"), answer == IDOK);
    }
}

// A style without sizes: a file without blocks, nothing read out of range.
TEST(ASTMCopyTest, StyleWithoutSizes) {
    std::unique_ptr<CGStyle> style(new CGStyle("", "empty", "", "", "", CGStyle::kCurrentVersion, 100));
    auto* piece = new CGPattern(style.get());
    style->AddPattern(piece);
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        const CASTMOutput out = ExportCopy(style.get(), mode, false);
        EXPECT_EQ(Count(ValuesAfter(out.dxf, "  0"), "BLOCK"), 0u);
        EXPECT_EQ(FileLines(out.dxf).back(), "EOF");
    }
}

// The export works on a copy: the document's design file is the same byte for
// byte afterwards, even when the copy's hole rows were split.
TEST(ASTMCopyTest, DocumentUnchanged) {
    std::unique_ptr<CGStyle> style(MakeStyle({"", "", ""}, 1));
    AddRichPiece(style.get(), "Front", 0);
    AddRichPiece(style.get(), "Back", 30000, true);
    const std::vector<BYTE> before = WriteStyleBytes(*style, 1);
    for (int mode : {0, 1, 2}) ExportCopy(style.get(), mode, mode == 1);
    EXPECT_EQ(WriteStyleBytes(*style, 1), before);
}

}  // namespace

namespace {

// Holes on layer 13 in each block, in writing order.
std::vector<int> HolesPerBlock(const std::string& dxf) {
    std::vector<int> holes;
    const std::vector<std::string> lines = FileLines(dxf);
    std::string entity;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "  0") {
            entity = lines[i + 1];
            if (entity == "BLOCK") holes.push_back(0);
        } else if (lines[i] == "  8" && entity == "POINT" && lines[i + 1] == "13" && !holes.empty()) {
            ++holes.back();
        }
    }
    return holes;
}

// A drill row of 3 holes in size S and 4 in size L: in the all-sizes mode four
// single holes, the fourth in L only; in the grade-rule mode the base size's
// three in every size, each numbered.
TEST(ASTMHoleRowTest, SplitBySizes) {
    CSquareStyle square({"S", "L"});
    CGDPPoint* a = AddPieceGradedPoint(square.piece, 1000, 9000, 0, 1);
    CGDPPoint* b = AddPieceGradedPoint(square.piece, 9000, 9000, 0, 1);
    CGDPLine* line = AddLine(square.piece, {a, b}, NODE_CORNER, 0);
    square.Add(new CGDrillHole(square.piece, line, {3, 4}, a, 1, {1000, 1000}, {{2000, 2000}, {2000, 2000, 2000}},
                               CGDrillAttr{}));
    // One hole on a point besides.
    EXPECT_EQ(HolesPerBlock(ExportCopy(square.style.get(), ASTM_MODE_ALL_SIZES, false).dxf),
              (std::vector<int>{4, 5}));
    const CASTMOutput graded =
        ExportCopy(square.style.get(), ASTM_MODE_RULE_FILE, false, "/tmp/out/square.dxf", 0, 1, 0);
    EXPECT_EQ(HolesPerBlock(graded.dxf), (std::vector<int>{4}));
    // Rules 8 to 10 are the row's holes: 2 mm apart in both sizes, no delta.
    EXPECT_NE(graded.rul.find("RULE: DELTA 10\r\n      0.00,     0.00      0.00,     0.00\r\n"), std::string::npos);
}

// A row whose base size has more holes than another size: in the grade-rule
// mode the extra hole of that size slides with the row's line. The line runs
// 8000 long in L (the base size) and 6000 in S; L's fourth hole at 7000 along
// it stands at 5250 along S's line, 17.50 mm to the left, not where L has it.
TEST(ASTMHoleRowTest, ExtraHolesFollowTheirLineInTheGradeRules) {
    CSquareStyle square({"S", "L"}, 1);
    CGDPPoint* a = AddPieceGradedPoint(square.piece, 1000, 9000, 0, 1);
    CGDPPoint* b = AddPieceGradedPoint(square.piece, 9000, 9000, 0, 1);
    b->SetPos(0, 7000, 9000);
    CGDPLine* line = AddLine(square.piece, {a, b}, NODE_CORNER, 0);
    square.Add(new CGDrillHole(square.piece, line, {3, 4}, a, 1, {1000, 1000}, {{2000, 2000}, {2000, 2000, 2000}},
                               CGDrillAttr{}));
    const CASTMOutput graded =
        ExportCopy(square.style.get(), ASTM_MODE_RULE_FILE, false, "/tmp/out/square.dxf", 0, 1, 0);
    EXPECT_EQ(HolesPerBlock(graded.dxf), (std::vector<int>{5}));
    EXPECT_NE(graded.rul.find("\r\n    -17.50,     0.00      0.00,     0.00\r\n"), std::string::npos) << graded.rul;
}

// Every written outline begins at a corner: a border whose first two points
// are curve points is written from its third.
TEST(ASTMOutlineTest, StartsAtACorner) {
    CSquareStyle square({"M"}, 0, false);
    auto* second = new CGPattern(square.style.get());
    square.style->AddPattern(second);
    auto* border = new CGBorder(second);
    AddCurvePoint(second, border, 5000, 20000, CPT_CURVE);
    AddCurvePoint(second, border, 0, 15000, CPT_CURVE);
    AddCurvePoint(second, border, 0, 12000, CPT_STRAIGHT);
    AddCurvePoint(second, border, 10000, 12000, CPT_STRAIGHT);
    second->AddPrimitive(border);
    second->AddToSize(-1, border);
    const CASTMOutput out = ExportCopy(square.style.get(), ASTM_MODE_BASE_SIZE, false);
    const std::vector<std::string> lines = FileLines(out.dxf);
    // The second block's cut line: its first vertex.
    std::size_t blocks = 0, at = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "  0" && lines[i + 1] == "BLOCK") ++blocks;
        if (blocks == 2 && lines[i] == "  0" && lines[i + 1] == "VERTEX") {
            at = i;
            break;
        }
    }
    ASSERT_GT(at, 0u);
    EXPECT_EQ(lines[at + 3], "1");
    EXPECT_EQ(lines[at + 5], "0.0000");
    EXPECT_EQ(lines[at + 7], "-120.0000");
}

}  // namespace

// Quilting lines go to the all-sizes file only: one internal line per
// drawn line in every block, none in the grade-rule file.
TEST(ASTMQuiltTest, OnlyInModeTwo) {
    CSquareStyle square({"S", "M", "L"}, 1, false);
    CGCurveRangeList ranges;
    for (int i = 0; i < 4; ++i)
        ranges.push_back(new CGCurveRange(nullptr, nullptr, square.border->GetCtrlPointByIndex(i)->m_pPoint,
                                          square.border->GetCtrlPointByIndex((i + 1) % 4)->m_pPoint));
    CQuiltParams v;
    v.straightPattern = 1;
    v.ref1 = AddPieceGradedPoint(square.piece, 0, 5000, 0, 0);
    v.ref2 = AddPieceGradedPoint(square.piece, 10000, 5000, 0, 0);
    v.spacing = 1000;
    auto* quilt = new CGQuiltLines(square.piece);
    quilt->SetParams(v, ranges);
    quilt->SetModified(-1);
    square.Add(quilt);
    std::size_t drawn = 0;
    for (int size = 0; size < 3; ++size) {
        CGPolyPartList lines;
        quilt->GetLines(size, &lines);
        drawn += static_cast<std::size_t>(lines.GetCount());
    }
    ASSERT_GT(drawn, 6u);

    const auto internalLines = [](const std::string& dxf) {
        const std::vector<std::string> l = FileLines(dxf);
        std::size_t n = 0;
        for (std::size_t i = 0; i + 3 < l.size(); i += 2)
            if (l[i] == "  0" && l[i + 1] == "POLYLINE" && l[i + 2] == "  8" && l[i + 3] == "8") ++n;
        return n;
    };
    const CASTMOutput all = ExportCopy(square.style.get(), ASTM_MODE_ALL_SIZES, false);
    EXPECT_EQ(internalLines(all.dxf), drawn);
    const CASTMOutput graded =
        ExportCopy(square.style.get(), ASTM_MODE_RULE_FILE, false, "/tmp/out/square.dxf", 0, 1, 0);
    EXPECT_EQ(internalLines(graded.dxf), 0u);
}

// The rule numbers of a zig-zag or wave line stand on the line as written:
// its first and last vertex for its first and last node, and each node
// between where it is carried onto the decorated line, not at the node's own
// place off it.
TEST(ASTMDecoratedLineTest, RuleNumbersStandOnTheDrawnLine) {
    for (const int decoration : {DECO_ZIGZAG, DECO_WAVES, DECO_SQUARE}) {
        SCOPED_TRACE(decoration);
        CSquareStyle square({"S", "M"}, 0, false);
        CGDPPoint* a = AddPieceGradedPoint(square.piece, 1000, 6000, 0, 0);
        CGDPPoint* b = AddPieceGradedPoint(square.piece, 5250, 6000, 0, 0);
        CGDPPoint* c = AddPieceGradedPoint(square.piece, 9000, 6000, 0, 0);
        CGDPLine* line = AddLine(square.piece, {a, b, c}, NODE_CORNER, 0);
        line->SetDecoration(decoration, 1, 400, 1000);
        square.Add(new CGAssistantCurve(square.piece, line));
        const CASTMOutput out = ExportCopy(square.style.get(), ASTM_MODE_RULE_FILE, false);
        const std::vector<std::string> l = FileLines(out.dxf);
        // The decorated line's vertices on layer 85 and the rule texts on layer 8.
        std::vector<std::pair<double, double>> vertices, rules;
        for (std::size_t i = 0; i + 7 < l.size(); i += 2) {
            if (l[i] == "  0" && l[i + 1] == "VERTEX" && l[i + 3] == "85")
                vertices.emplace_back(std::stod(l[i + 5]), std::stod(l[i + 7]));
            if (l[i] == "  0" && l[i + 1] == "TEXT" && l[i + 3] == "8")
                rules.emplace_back(std::stod(l[i + 5]), std::stod(l[i + 7]));
        }
        ASSERT_GT(vertices.size(), 10u);
        ASSERT_EQ(rules.size(), 3u);
        EXPECT_EQ(rules.front(), vertices.front());
        EXPECT_EQ(rules.back(), vertices.back());
        // The middle node, at (52.5, -60) mm, a quarter into a motif, lies
        // off the drawn line; its rule stands on one of the line's segments,
        // within the motif's height of the node.
        const auto [x, y] = rules[1];
        EXPECT_LE(std::hypot(x - 52.5, y + 60.0), 4.0 + 0.01);
        double nearest = 1e9;
        for (std::size_t k = 0; k + 1 < vertices.size(); ++k) {
            const auto [x1, y1] = vertices[k];
            const auto [x2, y2] = vertices[k + 1];
            const double dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
            const double t = len2 > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / len2, 0.0, 1.0) : 0.0;
            nearest = std::min(nearest, std::hypot(x1 + t * dx - x, y1 + t * dy - y));
        }
        EXPECT_LT(nearest, 0.02);
    }
}

// Pieces converted on several threads write the bytes of a conversion one
// piece after another, in every mode: eight graded pieces, each with a seam
// allowance and an inner border with its own, some with seam-line partners,
// notches, internal lines with end notches, darts, pleats and hole rows, so
// that every piece's conversion adds points, nodes and cut lines while the
// others do; the style has points and a line of its own that no piece uses.
TEST(ASTMExportThreadsTest, PiecesOnSeveralThreadsWriteAsOneAfterAnother) {
    std::unique_ptr<CGStyle> style(new CGStyle("", "Threads", "", "", "", CGStyle::kCurrentVersion, 100));
    for (int i = 0; i < 3; ++i) style->InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
    style->SetBaseSize(1);
    for (int k = 0; k < 8; ++k) {
        const int offset = 40000 * k;
        CGPattern* piece = AddRichPiece(style.get(), "P" + std::to_string(k), offset, k % 3 == 1);
        if (k % 2 == 0) AddRichNotchesAndAssistantCurves(piece, offset);
        if (k % 4 == 2) AddRichDartsAndPleats(piece, offset);
        if (k % 3 == 0) AddRichHolesAndPictures(piece, offset);
    }
    // Design points and a line of the style itself that no piece uses.
    AddLine(style.get(), {AddStylePoint(style.get(), 0, -5000, 100), AddStylePoint(style.get(), 9000, -5000, 50)},
            NODE_CORNER, 0);
    // The bytes made in memory, or (with a folder) those Export writes to
    // its files, which it hands on piece by piece as they are joined. Prepare
    // and Export convert each piece as it is written and drop its outlines
    // afterwards: the copy keeps none built. Convert then Write (whole)
    // converts every piece before the first is written.
    const auto builtOutlines = [](CGStyle* copy) {
        int built = 0;
        for (POSITION pos = copy->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = copy->GetNextPattern(pos);
            for (POSITION p = piece->GetFirstPrimitivePosition(); p;)
                if (auto* curve = dynamic_cast<CGPCurve*>(piece->GetNextPrimitive(p)))
                    for (int s = 0; s < copy->GetSizeCount(); ++s) built += curve->NeedsBuild(s) ? 0 : 1;
        }
        return built;
    };
    const auto run = [&](int mode, int threads, const std::string& folder = std::string(), bool whole = false) {
        std::unique_ptr<CGStyle> copy(new CGStyle());
        copy->CopyFrom(style.get());
        CASTMExporter exporter;
        exporter.m_nMode = mode;
        exporter.m_bOutputText = 1;
        exporter.m_nThreads = threads;
        if (whole) {
            exporter.Convert(copy.get(), "/tmp/out/threads.dxf");
            EXPECT_GT(builtOutlines(copy.get()), 0);
            exporter.Write(kASTMTestClock);
            return CASTMOutput{exporter.DxfBytes(), exporter.RuleBytes()};
        }
        if (folder.empty()) {
            exporter.Prepare(copy.get(), kASTMTestClock, "/tmp/out/threads.dxf");
            EXPECT_EQ(builtOutlines(copy.get()), 0) << threads;
            return CASTMOutput{exporter.DxfBytes(), exporter.RuleBytes()};
        }
        CRecordingReporter reporter;
        reporter.Answer(IDOK);
        EXPECT_EQ(exporter.Export(copy.get(), folder + "/threads.dxf", kASTMTestClock, reporter),
                  EASTMExportResult::Written);
        EXPECT_TRUE(exporter.DxfBytes().empty());
        return CASTMOutput{ReadFileForTest(folder + "/threads.dxf"),
                           mode == ASTM_MODE_RULE_FILE ? ReadFileForTest(folder + "/threads.rul") : std::string()};
    };
    const std::string folder = ::testing::TempDir() + "astm-stream";
    ASSERT_TRUE(CreateFolderForTest(folder));
    for (const int mode : {ASTM_MODE_BASE_SIZE, ASTM_MODE_RULE_FILE, ASTM_MODE_ALL_SIZES}) {
        SCOPED_TRACE(mode);
        const CASTMOutput one = run(mode, 1);
        EXPECT_EQ(Count(ValuesAfter(one.dxf, "  0"), "BLOCK"), mode == ASTM_MODE_ALL_SIZES ? 24u : 8u);
        // Enough grade points for the rule table to be made in several runs.
        if (mode == ASTM_MODE_RULE_FILE) {
            EXPECT_NE(one.rul.find("RULE: DELTA 300\r\n"), std::string::npos);
        }
        for (const int threads : {4, 8}) {
            const CASTMOutput several = run(mode, threads);
            EXPECT_EQ(several.dxf, one.dxf) << threads;
            EXPECT_EQ(several.rul, one.rul) << threads;
        }
        // Converting as written gives the bytes of the copy converted whole.
        for (const int threads : {1, 8}) {
            const CASTMOutput whole = run(mode, threads, std::string(), true);
            EXPECT_EQ(whole.dxf, one.dxf) << threads;
            EXPECT_EQ(whole.rul, one.rul) << threads;
        }
        // The files hold the same bytes as the output made whole in memory.
        for (const int threads : {1, 8}) {
            const CASTMOutput written = run(mode, threads, folder);
            EXPECT_EQ(written.dxf, one.dxf) << threads;
            if (mode == ASTM_MODE_RULE_FILE) {
                EXPECT_EQ(written.rul, one.rul) << threads;
            }
        }
    }
}

// A style whose pieces share only length records (never written) or have a
// shadow (never converted or written) converts each piece just before its
// blocks, one after another, their outlines built a batch ahead: the copy
// keeps no outline built, and the bytes are those of the copy converted
// whole first, in every mode, with the records reaching across pieces, a
// shadow copy of a piece, both, and records over more pieces than a batch. A
// shared point of the style or a seam that follows another piece still
// converts the whole copy first.
TEST(ASTMExportThreadsTest, PiecesSharingRecordsOrShadowsConvertAsWritten) {
    const auto makeStyle = [](bool records, bool shadow, int count = 4) {
        std::unique_ptr<CGStyle> style(new CGStyle("", "InOrder", "", "", "", CGStyle::kCurrentVersion, 100));
        for (int i = 0; i < 3; ++i) style->InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
        style->SetBaseSize(1);
        std::vector<CGPattern*> pieces;
        for (int k = 0; k < count; ++k) {
            const int offset = 40000 * k;
            CGPattern* piece = AddRichPiece(style.get(), "P" + std::to_string(k), offset, k % 4 == 1);
            if (k % 2 == 0) AddRichNotchesAndAssistantCurves(piece, offset);
            if (k % 4 == 2) AddRichDartsAndPleats(piece, offset);
            if (k % 4 == 3) AddRichHolesAndPictures(piece, offset);
            pieces.push_back(piece);
        }
        if (records) {
            // One record over two pieces' borders, one over a piece's own.
            for (const auto& [a, b] : {std::pair{0, 2}, std::pair{3, 3}}) {
                auto* record = new CGLengthRecord(style.get());
                CGLengthItemList items;
                items.AddTail(new CGLengthItem(record, 1, RichBorder(pieces[a])->GetCtrlPointByIndex(0)->m_pPoint,
                                               RichBorder(pieces[a])->GetCtrlPointByIndex(1)->m_pPoint));
                items.AddTail(new CGLengthItem(record, 1, RichBorder(pieces[b])->GetCtrlPointByIndex(1)->m_pPoint,
                                               RichBorder(pieces[b])->GetCtrlPointByIndex(2)->m_pPoint));
                record->SetItems(items);
                style->AddLengthRecord(record);
            }
        }
        if (shadow) {
            // A shadow copy of the piece with darts and pleats, after the pieces.
            CGPattern* original = pieces[2];
            auto* copy = new CGPattern(style.get(), CGPattern::CopyTarget{});
            original->NumberCtrlPoints();
            copy->CopyFrom(original);
            original->ClearCtrlPointNumbers();
            for (POSITION pos = copy->GetFirstPrimitivePosition(); pos;) copy->GetNextPrimitive(pos)->ResolveRefs();
            style->AddPattern(copy);
            copy->SetShadowLink(1, original);
            original->SetShadowLink(0, copy);
            original->SetShadowShown(1);
        }
        return style;
    };
    const auto builtOutlines = [](CGStyle* copy) {
        int built = 0;
        for (POSITION pos = copy->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = copy->GetNextPattern(pos);
            if (piece->IsShadow()) continue;
            for (POSITION p = piece->GetFirstPrimitivePosition(); p;)
                if (auto* curve = dynamic_cast<CGPCurve*>(piece->GetNextPrimitive(p)))
                    for (int s = 0; s < copy->GetSizeCount(); ++s) built += curve->NeedsBuild(s) ? 0 : 1;
        }
        return built;
    };
    // how: 0 converted whole by Convert then Write; 1 Prepare converting in
    // order as written; 2 Prepare converting whole first.
    const auto run = [&](CGStyle* style, int mode, int how) {
        std::unique_ptr<CGStyle> copy(new CGStyle());
        copy->CopyFrom(style);
        CASTMExporter exporter;
        exporter.m_nMode = mode;
        exporter.m_bOutputText = 1;
        exporter.m_bConvertInOrder = how == 1 ? 1 : 0;
        if (how == 0) {
            exporter.Convert(copy.get(), "/tmp/out/in-order.dxf");
            exporter.Write(kASTMTestClock);
        } else {
            exporter.Prepare(copy.get(), kASTMTestClock, "/tmp/out/in-order.dxf");
            if (how == 1) {
                EXPECT_EQ(builtOutlines(copy.get()), 0);
            } else {
                EXPECT_GT(builtOutlines(copy.get()), 0);
            }
        }
        return CASTMOutput{exporter.DxfBytes(), exporter.RuleBytes()};
    };
    const struct {
        bool records, shadow;
        int pieces;
    } cases[] = {{true, false, 4}, {false, true, 4}, {true, true, 4}, {true, false, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.records ? "records " : "") + (c.shadow ? "shadow " : "") + std::to_string(c.pieces));
        const std::unique_ptr<CGStyle> style = makeStyle(c.records, c.shadow, c.pieces);
        const std::size_t blocks = static_cast<std::size_t>(c.pieces);
        {
            CASTMExporter exporter;
            exporter.SetStyle(style.get());
            EXPECT_FALSE(exporter.PiecesConvertApart());
            EXPECT_TRUE(exporter.PiecesConvertInOrder());
        }
        for (const int mode : {ASTM_MODE_BASE_SIZE, ASTM_MODE_RULE_FILE, ASTM_MODE_ALL_SIZES}) {
            SCOPED_TRACE(mode);
            const CASTMOutput whole = run(style.get(), mode, 0);
            EXPECT_EQ(Count(ValuesAfter(whole.dxf, "  0"), "BLOCK"), mode == ASTM_MODE_ALL_SIZES ? 3 * blocks : blocks);
            for (const int how : {1, 2}) {
                const CASTMOutput prepared = run(style.get(), mode, how);
                EXPECT_EQ(prepared.dxf, whole.dxf) << how;
                EXPECT_EQ(prepared.rul, whole.rul) << how;
            }
        }
    }
    // What reaches another piece's blocks keeps the whole conversion first.
    const std::unique_ptr<CGStyle> shared = makeStyle(true, false);
    AddCurveCorner(RichBorder(shared->GetPatternByIndex(1)), AddStylePoint(shared.get(), 40000, 30000, 10));
    const std::unique_ptr<CGStyle> followed = makeStyle(false, true);
    RichBorder(followed->GetPatternByIndex(1))->GetCtrlPointByIndex(0)->m_pSeam->m_pLink =
        RichBorder(followed->GetPatternByIndex(0))->GetCtrlPointByIndex(0)->m_pSeam;
    for (CGStyle* style : {shared.get(), followed.get()}) {
        CASTMExporter exporter;
        exporter.SetStyle(style);
        EXPECT_FALSE(exporter.PiecesConvertInOrder());
    }
}

// Whether the pieces may convert and write on several threads: not when a
// piece uses a point of the style itself, reads another piece's seam or is a
// shadow, or the style has length records; a point of the style that no
// piece uses leaves them apart.
TEST(ASTMExportThreadsTest, PiecesApartOnlyWhenTheyShareNothing) {
    const auto apart = [](const std::function<void(CGStyle*, CGPattern*, CGPattern*)>& change) {
        std::unique_ptr<CGStyle> style(new CGStyle("", "Apart", "", "", "", CGStyle::kCurrentVersion, 100));
        for (int i = 0; i < 2; ++i) style->InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
        style->SetBaseSize(0);
        CGPattern* first = AddRichPiece(style.get(), "A", 0);
        CGPattern* second = AddRichPiece(style.get(), "B", 40000);
        change(style.get(), first, second);
        CASTMExporter exporter;
        exporter.SetStyle(style.get());
        return exporter.PiecesConvertApart();
    };
    EXPECT_TRUE(apart([](CGStyle*, CGPattern*, CGPattern*) {}));
    EXPECT_TRUE(apart([](CGStyle* style, CGPattern*, CGPattern*) { AddStylePoint(style, 500, 500, 10); }));
    EXPECT_FALSE(apart([](CGStyle* style, CGPattern*, CGPattern* second) {
        CGDPPoint* shared = AddStylePoint(style, 40000, 30000, 10);
        AddCurveCorner(RichBorder(second), shared);
    }));
    EXPECT_FALSE(apart([](CGStyle* style, CGPattern*, CGPattern* second) {
        // Used by an element of the piece, not by a primitive.
        CGDPPoint* shared = AddStylePoint(style, 40000, 30000, 10);
        AddLine(second, {RichBorder(second)->GetCtrlPointByIndex(0)->m_pPoint, shared}, NODE_CORNER, 0);
    }));
    EXPECT_FALSE(apart([](CGStyle*, CGPattern* first, CGPattern* second) {
        RichBorder(second)->GetCtrlPointByIndex(0)->m_pSeam->m_pLink =
            RichBorder(first)->GetCtrlPointByIndex(0)->m_pSeam;
    }));
    EXPECT_FALSE(apart([](CGStyle* style, CGPattern* first, CGPattern*) {
        auto* shadow = new CGPattern(style);
        shadow->SetShadowLink(1, first);
        style->AddPattern(shadow);
        first->SetShadowLink(0, shadow);
    }));
    EXPECT_FALSE(apart([](CGStyle* style, CGPattern* first, CGPattern*) {
        auto* record = new CGLengthRecord(style);
        CGLengthItemList items;
        items.AddTail(new CGLengthItem(record, 1, RichBorder(first)->GetCtrlPointByIndex(0)->m_pPoint,
                                       RichBorder(first)->GetCtrlPointByIndex(1)->m_pPoint));
        record->SetItems(items);
        style->AddLengthRecord(record);
    }));
}
