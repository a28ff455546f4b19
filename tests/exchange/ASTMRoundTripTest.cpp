// The export's files read back by the import: styles with Chinese piece,
// style and size names and every kind of piece element, in the grade-rule and
// the every-size mode. The import gives back the names the export wrote (the
// pieces' own, as the blocks' texts hold them), the same sizes,
// and per block a border of as many points as the export's cut line has.
#include "exchange/ASTMFixtures.h"
#include "exchange/ASTMImportFixtures.h"
#include "exchange/ASTMStrings.h"
#include "exchange/ASTMText.h"
#include "exchange/ASTMWriter.h"
#include "model/DesignFileFixtures.h"
#include "model/kinds/GPatternText.h"
#include "platform/ResourceStrings.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

// Per written block: the piece name and size of its texts and the points of
// its layer-1 outline (a closing repeat of the first point not counted).
struct CWrittenBlock {
    std::string piece, size;
    std::size_t points = 0;
};

std::vector<CWrittenBlock> WrittenBlocks(const std::string& dxf) {
    const std::vector<std::string> lines = FileLines(dxf);
    std::vector<CWrittenBlock> blocks;
    std::string entity, layer;
    bool inOutline = false, outlineDone = false;
    std::vector<std::string> vertices;
    auto closeOutline = [&] {
        if (!inOutline) return;
        inOutline = false;
        outlineDone = true;
        if (vertices.size() > 1 && vertices.front() == vertices.back()) vertices.pop_back();
        blocks.back().points = vertices.size();
    };
    std::string x;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string code = astm::Trim(lines[i]);
        const std::string& value = lines[i + 1];
        if (code == "0") {
            if (value != "VERTEX") closeOutline();
            entity = value;
            if (value == "BLOCK") {
                blocks.emplace_back();
                outlineDone = false;
            }
        } else if (code == "8") {
            layer = value;
            if (entity == "POLYLINE" && value == "1" && !outlineDone && !blocks.empty()) {
                inOutline = true;
                vertices.clear();
            }
        } else if (code == "10" && entity == "VERTEX" && inOutline) {
            x = value;
        } else if (code == "20" && entity == "VERTEX" && inOutline) {
            vertices.push_back(x + "," + value);
        } else if (code == "1" && entity == "TEXT" && layer == "1" && !blocks.empty()) {
            const std::string text = GbkToUtf8(value);
            for (const char* key : {"Piece Name: ", "SIZE: ", "SAMPLE SIZE: "})
                if (text.rfind(key, 0) == 0)
                    (std::string(key) == "Piece Name: " ? blocks.back().piece : blocks.back().size) =
                        text.substr(std::string(key).size());
        }
    }
    return blocks;
}

int SizeIndex(CGStyle* style, const std::string& name) {
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (style->GetSize(s)->GetName() == name) return s;
    return -1;
}

std::unique_ptr<CGStyle> ChineseRichStyle() {
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    style->SetStyleName("夹克 A/B");
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (piece->m_strName == "Front") piece->m_strName = "前片";
        else if (piece->m_strName == "Back") piece->m_strName = "后片";
    }
    return style;
}

std::unique_ptr<CGStyle> ChineseSizesStyle() {
    std::unique_ptr<CGStyle> style(new CGStyle("", "款式 A/B", "", "", "", CGStyle::kCurrentVersion, 100));
    const char* sizes[] = {"S/M", "L:XL", "大 码"};
    for (int i = 0; i < 3; ++i) style->InsertSize(i, sizes[i], RGB(0, 0, 0), 1, "", 0);
    style->SetBaseSize(1);
    AddRichPiece(style.get(), "前片/Front:1", 0);
    AddRichPiece(style.get(), "Back", 30000, true);
    return style;
}

}  // namespace

TEST_F(ASTMImportTest, ExportsReadBackWithTheirNamesSizesAndOutlines) {
    std::vector<std::unique_ptr<CGStyle>> styles;
    styles.push_back(ChineseRichStyle());
    styles.push_back(ChineseSizesStyle());
    CSquareStyle square({"S", "M", "L"}, 1);
    square.piece->m_strName = "前片";
    styles.push_back(std::move(square.style));
    for (auto& style : styles) {
        for (int mode : {ASTM_MODE_RULE_FILE, ASTM_MODE_ALL_SIZES}) {
            SCOPED_TRACE(style->GetStyleName() + " mode " + std::to_string(mode));
            const CASTMOutput out = ExportCopy(style.get(), mode, false, "/tmp/out/rt.dxf");
            ASSERT_NE(out.dxf.find("$ACADVER\r\n  1\r\nAC1009\r\n  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_936\r\n"), std::string::npos);
            CImportRun run = ImportText(out.dxf, {{"rt.rul", out.rul}}, "1.0", 0, 0, "/tmp/out/rt.dxf");
            ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
            CGStyle* back = run.style.get();
            EXPECT_EQ(back->GetStyleName(), style->GetStyleName());
            ASSERT_EQ(back->GetSizeCount(), style->GetSizeCount());
            for (int s = 0; s < back->GetSizeCount(); ++s)
                EXPECT_EQ(back->GetSize(s)->GetName(), style->GetSize(s)->GetName());
            EXPECT_EQ(back->GetBaseSizeIndex(), style->GetBaseSizeIndex());
            const std::vector<CWrittenBlock> blocks = WrittenBlocks(out.dxf);
            ASSERT_FALSE(blocks.empty());
            // Every style's first piece is 前片 (or 前片/Front:1). The file's
            // texts name each piece as it is named; the blocks' names carry
            // the running number. The import gives the piece its name back.
            EXPECT_EQ(blocks.front().piece.rfind("前片", 0), 0u);
            for (const CWrittenBlock& block : blocks) {
                SCOPED_TRACE(block.piece + " " + block.size);
                CGPattern* piece = PieceNamed(back, block.piece);
                ASSERT_NE(piece, nullptr);
                const int size = SizeIndex(back, block.size);
                ASSERT_GE(size, 0);
                EXPECT_EQ(BorderPoints(piece, size).size(), block.points);
            }
            EXPECT_TRUE(run.reader->Warnings().empty() ||
                        std::none_of(run.reader->Warnings().begin(), run.reader->Warnings().end(),
                                     [](const std::string& w) { return w.find('?') != std::string::npos; }));
        }
    }
}

// The piece texts of an export, written to its files as File > Export writes
// them and read back from there as File > Open AAMA/ASTM file reads them,
// keep their heights and turns (a 5 mm text and a 12 mm one turned 45
// degrees, in millimetres and inches, in the grade-rule and the every-size
// mode): the file's text height and angle are the text's own, as the import
// takes them.
TEST_F(ASTMImportTest, PieceTextsComeBackWithTheirHeightsAndTurns) {
    CSquareStyle square({"S", "M", "L"}, 1);
    CGDPPoint* anchor = AddPieceGradedPoint(square.piece, 6000, 6000, 0, 2);
    LOGFONT tall{};
    tall.lfHeight = 1200;
    tall.lfEscapement = 450;
    square.Add(CGPatternText::CGPatternTextFromParams(square.piece, anchor, tall, "Cut 2"));
    const std::string folder = ::testing::TempDir() + "astm-text-heights";
    ASSERT_TRUE(CreateFolderForTest(folder));
    for (const bool inch : {false, true})
        for (const int mode : {ASTM_MODE_RULE_FILE, ASTM_MODE_ALL_SIZES}) {
            SCOPED_TRACE(std::string(inch ? "inch" : "mm") + " mode " + std::to_string(mode));
            std::unique_ptr<CGStyle> copy(new CGStyle());
            copy->CopyFrom(square.style.get());
            CASTMExporter exporter;
            exporter.m_nMode = mode;
            exporter.m_bInch = inch ? 1 : 0;
            exporter.m_bOutputText = 1;
            CRecordingReporter reporter;
            const std::string path = folder + "/texts.dxf";
            ASSERT_EQ(exporter.Export(copy.get(), path, kASTMTestClock, reporter), EASTMExportResult::Written);
            CASTMReader reader(path);
            ASSERT_EQ(reader.Import(path), 1) << reader.Result().Message();
            std::unique_ptr<CGStyle> back = reader.TakeStyle();
            CGPattern* piece = PieceNamed(back.get(), "Front");
            ASSERT_NE(piece, nullptr);
            std::map<std::string, LONG> heights, turns;
            for (int s = 0; s < back->GetSizeCount(); ++s)
                for (POSITION pos = piece->GetFirstInSize(s); pos;) {
                    CGPPrimitive* p = piece->GetNextInSize(s, pos);
                    if (p->GetKind() != PK_TEXT) continue;
                    CGDPPoint* at = nullptr;
                    std::vector<std::string> texts;
                    LOGFONT font{};
                    static_cast<CGPatternText*>(p)->GetTextAttributes(&at, &texts, &font);
                    ASSERT_LT(static_cast<std::size_t>(s), texts.size());
                    const std::string key = texts[static_cast<std::size_t>(s)] + " in " + std::to_string(s);
                    heights[key] = font.lfHeight;
                    turns[key] = font.lfEscapement;
                }
            // Every size shows both texts (and the block's annotation, at the
            // format's label height); a height in inches comes back within a
            // unit (four decimals of an inch are a quarter unit).
            ASSERT_EQ(heights.size(), 9u);
            for (const auto& [text, height] : heights) {
                if (text.rfind("front piece", 0) == 0) continue;
                const bool front = text.rfind("Front", 0) == 0;
                EXPECT_NEAR(height, front ? 500 : 1200, inch ? 1 : 0) << text;
                EXPECT_EQ(turns[text], front ? 0 : 450) << text;
            }
        }
}

// Names of blanks: a piece named by blanks only and sizes with blanks in and
// round their names come back from every mode of our own export whole, the
// piece under its name (or the name the import gives a piece without one)
// with every size, each size under its own name.
TEST_F(ASTMImportTest, BlankPieceAndSizeNamesComeBackWhole) {
    for (const char* pieceName : {" ", "  ", "Front"}) {
        CSquareStyle square({" S", "M ", "L L"}, 1);
        square.piece->m_strName = pieceName;
        for (int mode : {ASTM_MODE_RULE_FILE, ASTM_MODE_ALL_SIZES, ASTM_MODE_BASE_SIZE}) {
            SCOPED_TRACE("\"" + std::string(pieceName) + "\" mode " + std::to_string(mode));
            const CASTMOutput out = ExportCopy(square.style.get(), mode, false, "/tmp/out/rt.dxf");
            std::map<std::string, std::string> rules;
            if (mode == ASTM_MODE_RULE_FILE) rules["rt.rul"] = out.rul;
            CImportRun run = ImportText(out.dxf, rules, "1.0", 0, 0, "/tmp/out/rt.dxf");
            ASSERT_EQ(run.result, 1) << run.reader->Result().Message();
            EXPECT_TRUE(run.reader->Warnings().empty()) << run.reader->Warnings().front();
            CGStyle* back = run.style.get();
            const std::vector<std::string> sizes =
                mode == ASTM_MODE_BASE_SIZE ? std::vector<std::string>{"M "} : std::vector<std::string>{" S", "M ", "L L"};
            ASSERT_EQ(back->GetSizeCount(), static_cast<int>(sizes.size()));
            for (int s = 0; s < back->GetSizeCount(); ++s) EXPECT_EQ(back->GetSize(s)->GetName(), sizes[static_cast<std::size_t>(s)]);
            ASSERT_EQ(back->GetPatternCount(), 1);
            POSITION pos = back->GetFirstPatternPosition();
            CGPattern* piece = back->GetNextPattern(pos);
            // A piece of blanks comes back under its own name or as the
            // import names a piece without one: its running number.
            if (std::string(pieceName) == "Front") EXPECT_EQ(piece->m_strName, "Front");
            else EXPECT_TRUE(piece->m_strName == pieceName || piece->m_strName == "1") << "\"" << piece->m_strName << "\"";
            // Every size has the piece's outline (the square's, with its notch points).
            const std::size_t sample = BorderPoints(piece, back->GetBaseSizeIndex()).size();
            EXPECT_GE(sample, 4u);
            for (int s = 0; s < back->GetSizeCount(); ++s) EXPECT_EQ(BorderPoints(piece, s).size(), sample) << s;
        }
    }
}

// Sizes named by blanks only, the base size among them, written to the files
// by the export and read back from there in every mode: each size comes back
// under its own name with its own grading (the square's right edge 1 mm
// further in each size).
TEST_F(ASTMImportTest, SizesNamedByBlanksComeBackGradedInEveryMode) {
    const std::string folder = ::testing::TempDir() + "astm-blank-sizes";
    ASSERT_TRUE(CreateFolderForTest(folder));
    const struct {
        std::vector<std::string> sizes;
        int base;
    } rows[] = {{{"S", " ", "L"}, 1}, {{" ", "M", "  "}, 0}, {{"S", "M", "L L", "   "}, 3}};
    for (const auto& row : rows) {
        CSquareStyle square(row.sizes, row.base);
        for (const int mode : {ASTM_MODE_RULE_FILE, ASTM_MODE_ALL_SIZES, ASTM_MODE_BASE_SIZE}) {
            SCOPED_TRACE("\"" + row.sizes[static_cast<std::size_t>(row.base)] + "\" the base of " +
                         std::to_string(row.sizes.size()) + ", mode " + std::to_string(mode));
            std::unique_ptr<CGStyle> copy(new CGStyle());
            copy->CopyFrom(square.style.get());
            CASTMExporter exporter;
            exporter.m_nMode = mode;
            CRecordingReporter reporter;
            const std::string path = folder + "/blanks.dxf";
            std::remove(CASTMExporter::RulePath(path).c_str());
            ASSERT_EQ(exporter.Export(copy.get(), path, kASTMTestClock, reporter), EASTMExportResult::Written);
            CASTMReader reader(path);
            ASSERT_EQ(reader.Import(path), 1) << reader.Result().Message();
            EXPECT_TRUE(reader.Warnings().empty()) << reader.Warnings().front();
            std::unique_ptr<CGStyle> back = reader.TakeStyle();
            std::vector<int> sizes;
            if (mode == ASTM_MODE_BASE_SIZE) sizes = {row.base};
            else
                for (int s = 0; s < static_cast<int>(row.sizes.size()); ++s) sizes.push_back(s);
            ASSERT_EQ(back->GetSizeCount(), static_cast<int>(sizes.size()));
            EXPECT_EQ(back->GetSize(back->GetBaseSizeIndex())->GetName(), row.sizes[static_cast<std::size_t>(row.base)]);
            CGPattern* piece = PieceNamed(back.get(), "Front");
            ASSERT_NE(piece, nullptr);
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                const int s = static_cast<int>(i);
                EXPECT_EQ(back->GetSize(s)->GetName(), row.sizes[static_cast<std::size_t>(sizes[i])]) << s;
                int right = 0;
                for (const CPoint& p : BorderPoints(piece, s)) right = std::max<int>(right, p.x);
                EXPECT_EQ(right, 11000 + 100 * sizes[i]) << "size " << s;
            }
        }
    }
}

// Two sizes the file would name alike ("L L" is written "L_L" in the size
// list and the block names): the export that writes both says which and
// writes nothing, since they would come back as one size with one grading;
// the base size alone is written as ever.
TEST_F(ASTMImportTest, SizesTheFileWouldNameAlikeStopTheExportNamingThem) {
    const std::string folder = ::testing::TempDir() + "astm-sizes-meet";
    ASSERT_TRUE(CreateFolderForTest(folder));
    const struct {
        std::vector<std::string> sizes;
        const char *first, *second;
    } rows[] = {{{"L L", "L_L", "M"}, "L L", "L_L"}, {{"S", "_", " "}, "_", " "}, {{"A B C", "M", "A_B C"}, "A B C", "A_B C"}};
    for (const auto& row : rows) {
        CSquareStyle square(row.sizes, 1);
        for (const int mode : {ASTM_MODE_RULE_FILE, ASTM_MODE_ALL_SIZES, ASTM_MODE_BASE_SIZE}) {
            SCOPED_TRACE(std::string(row.first) + " / " + row.second + ", mode " + std::to_string(mode));
            const std::string path = folder + "/meet.dxf";
            std::remove(path.c_str());
            std::remove(CASTMExporter::RulePath(path).c_str());
            std::unique_ptr<CGStyle> copy(new CGStyle());
            copy->CopyFrom(square.style.get());
            CASTMExporter exporter;
            exporter.m_nMode = mode;
            CRecordingReporter reporter;
            const EASTMExportResult result = exporter.Export(copy.get(), path, kASTMTestClock, reporter);
            if (mode != ASTM_MODE_BASE_SIZE) {
                EXPECT_EQ(result, EASTMExportResult::Failed);
                ASSERT_EQ(reporter.Count(), 1u);
                EXPECT_EQ(reporter.Last().text,
                          FormatResString(IDS_ASTM_SIZE_NAMES_MEET, {row.first, row.second}));
                EXPECT_FALSE(FileExistsForTest(path));
                EXPECT_FALSE(FileExistsForTest(CASTMExporter::RulePath(path)));
                continue;
            }
            ASSERT_EQ(result, EASTMExportResult::Written);
            EXPECT_EQ(reporter.Count(), 0u);
            CASTMReader reader(path);
            ASSERT_EQ(reader.Import(path), 1) << reader.Result().Message();
            std::unique_ptr<CGStyle> back = reader.TakeStyle();
            ASSERT_EQ(back->GetSizeCount(), 1);
            EXPECT_EQ(back->GetSize(0)->GetName(), row.sizes[1]);
        }
    }
}
