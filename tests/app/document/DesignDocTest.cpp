// The document's new, open and save: the new style, open by the first word,
// failed opens that change nothing, saves that never truncate the previous
// file (a failing writer, a size-limited process, a process killed mid-save),
// the save busy count, the save questions and the converted-style rule.
#include "app/document/DesignDoc.h"
#include "legacy/entities/OldHelpers.h"
#include "legacy/style/OldStyle.h"
#include "template/TksWriter.h"
#include "legacy/OldDartRecords.h"
#include "legacy/OldRecordWriter.h"
#include "legacy/convert/ConvertPieceFixtures.h"

#include "TestCodec.h"
#include "geometry/GeometryTestPrint.h"
#include "app/document/DocumentHost.h"
#include "geometry/Palette.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GMeasure.h"
#include "model/elements/GSize.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "platform/AppFolders.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "common/LanguageFileTexts.h"
#include "model/file/ReadMessages.h"
#include "platform/RecordingReporter.h"
#include "platform/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace {

// Records what the document asks of the windows and answers file names.
class CRecordingHost : public CDocumentHost {
public:
    void ReactivateTool() override { ++m_nReactivate; }
    void ClearPieceSelection() override { ++m_nClearSelection; }
    void SyncPieceList(int oldCount, const CGStyle* style) override {
        m_syncs.push_back({oldCount, style->GetPatternCount()});
    }
    void ResetAfterOpen() override { ++m_nResets; }
    std::string AskSaveFileName(const std::string& current) override {
        m_asked.push_back(current);
        return m_strAnswer;
    }
    CRect GetShownPiecesBounds() override { return ShownPiecesBounds(m_pPiecesOf); }
    int m_nReactivate = 0;
    int m_nClearSelection = 0;
    int m_nResets = 0;
    std::vector<std::pair<int, int>> m_syncs;
    std::vector<std::string> m_asked;
    std::string m_strAnswer;
    // The style whose shown pieces the work area reports; none by default.
    const CGStyle* m_pPiecesOf = nullptr;
};

class DesignDocTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        g_AutoBackup.m_nUse = 0;
        SetDataRootOverride(m_dir.Path("root"));
        m_doc.SetHost(&m_host);
        m_doc.New();
    }
    void TearDown() override { SetDataRootOverride({}); }

    // Makes the document hold a named, saved style.
    void SaveNamed(const std::string& file, const std::string& styleName, int pieces = 0) {
        m_doc.GetStyle()->SetStyleName(styleName);
        for (int i = 0; i < pieces; ++i) AddTestPiece(m_doc.GetStyle(), "P" + std::to_string(i));
        ASSERT_EQ(m_doc.Save(m_dir.Path(file), 1), 1);
        m_doc.SetPathName(m_dir.Path(file));
    }

    CTempDir m_dir;
    CRecordingReporter m_reporter;
    CTestCodec m_codec;
    CRecordingHost m_host;
    CDesignDoc m_doc;
};

TEST_F(DesignDocTest, NewMakesAnEmptyStyleWithOneBaseSize) {
    for (const char* setting : {"", "M"}) {
        SCOPED_TRACE(setting);
        g_BaseSizeName = setting;
        m_doc.SetPathName("/x/keep.gtz");
        m_doc.SetModifiedFlag(1);
        m_doc.PushUndo();
        g_ShowDrafting = 0;
        ASSERT_EQ(m_doc.New(), 1);
        const CGStyle* style = m_doc.GetStyle();
        EXPECT_EQ(style->GetVersion(), 112);
        EXPECT_EQ(style->GetUnitsPerMM(), 100);
        ASSERT_EQ(style->GetSizeCount(), 1);
        EXPECT_EQ(style->GetSize(0)->GetName(), *setting ? setting : "基码");
        EXPECT_EQ(style->GetBaseSizeIndex(), 0);
        EXPECT_EQ(style->GetSize(0)->IsGroupBase(), 1);
        EXPECT_EQ(style->GetViewScale(), 100.0);
        EXPECT_EQ(style->GetViewOrigin(), CPoint(0, 0));
        EXPECT_EQ(g_ShowDrafting, 1);
        // New leaves the name, the flag and the undo list to its callers.
        EXPECT_EQ(m_doc.GetPathName(), "/x/keep.gtz");
        EXPECT_EQ(m_doc.IsModified(), 1);
        EXPECT_EQ(m_doc.CanUndo(), 1);
        m_doc.ClearUndoList();
    }
}

TEST_F(DesignDocTest, SaveAndOpenRoundTrip) {
    SaveNamed("shirt.dat", "Shirt", 3);
    m_doc.PushUndo();
    m_doc.Undo();  // something in both lists

    CDesignDoc other;
    other.SetHost(&m_host);
    other.New();
    AddTestPiece(other.GetStyle(), "old");
    m_host.m_syncs.clear();
    ASSERT_EQ(other.Open(m_dir.Path("shirt.dat")), 1);
    EXPECT_EQ(other.GetStyle()->GetStyleName(), "Shirt");
    EXPECT_EQ(other.GetStyle()->GetPatternCount(), 3);
    // Whatever the file was called, the document is now a design file.
    EXPECT_EQ(other.GetPathName(), m_dir.Path("shirt.gtz"));
    EXPECT_EQ(g_LastFilePath, m_dir.Path("shirt.gtz"));
    EXPECT_EQ(other.IsModified(), 0);
    ASSERT_EQ(m_host.m_syncs.size(), 1u);
    EXPECT_EQ(m_host.m_syncs[0], std::make_pair(1, 3));
    EXPECT_EQ(m_host.m_nResets, 1);
    EXPECT_EQ(m_reporter.Count(), 0u);

    // Opening replaces the undo lists of the document that opens.
    ASSERT_EQ(m_doc.CanRedo(), 1);
    ASSERT_EQ(m_doc.Open(m_dir.Path("shirt.dat")), 1);
    EXPECT_EQ(m_doc.CanUndo(), 0);
    EXPECT_EQ(m_doc.CanRedo(), 0);
}

std::string TemplateOfVersion(int version) {
    CTksFile f;
    f.version = version;
    const int a = f.FreePoint(0, 0);
    const int b = f.FreePoint(1000, 500);
    f.Line(a, b);
    const std::vector<BYTE> bytes = f.Bytes();
    return {bytes.begin(), bytes.end()};
}

std::string ReadableTemplate() { return TemplateOfVersion(123); }

// Old design files: one that reads (sizes, measurements, dimensions), one
// without sizes and one holding a drafting point.
std::string OldFileText() { return COldFile().Text(); }
std::string OldFileWithoutSizes() {
    COldFile f;
    f.sizes.clear();
    return f.Text();
}
// An early file (first word 0x55555555) that stores no piece.
std::string EarlyFileWithoutPieces() {
    const std::vector<BYTE> bytes = COldEarlyFileRecord().Write();
    return std::string(bytes.begin(), bytes.end());
}
// A point where two circles about a free point cross, and a text: every kind
// of the format reads now.
std::string OldFileWithDrafting() {
    COldFile f;
    COldDraftedPointBody a;
    f.elements = {{5, 0, 1, 1, a.Write(f.version, f.mode)},
                  {6, 0, 1, 10, OldCircleCirclePointBody(f.version, 1, 0, OldConstant(50), 0, OldConstant(50), 0)},
                  {7, 0, 8, 0, OldTextBody(1, 0, 0, 0, "FRONT", {})}};
    return f.Text();
}
// Two free points and the line between them: drafting this version reads.
std::string OldFileWithReadDrafting() {
    COldFile f;
    COldDraftedPointBody a, b;
    b.x = 1000;
    f.elements = {{5, 0, 1, 1, a.Write(f.version, f.mode)}, {6, 0, 1, 1, b.Write(f.version, f.mode)},
                  {7, 0, 2, 0, COldLineBody{}.Write(f.version)}};
    return f.Text();
}

// A piece with a grain line, a drill and a point mark on that drafting (read
// here), or with an item of a kind the format does not know.
std::string OldFileWithPieces(int itemKind, int version = 164) {
    COldFile f;
    f.version = version;
    COldDraftedPointBody a;
    f.elements = {{5, 0, 1, 1, a.Write(f.version, f.mode)}};
    COldPieceRecord p;
    COldGrainLineBody g;
    g.perSize.assign(f.sizes.size(), {{0, 0}, {0, 1000}});
    COldDrillBody d;
    d.point = 0;
    p.items = {{1, 0, 2, 0, g.Write(f.version)}, {2, 0, 4, 0, d.Write(f.version)}, {3, 0, 128, 0, {0, 0, 0, 0, 0, 0}}};
    if (itemKind) p.items.push_back({4, 0, itemKind, 0, std::vector<BYTE>(16, 0)});
    SetOldPieces(f, {p});
    return f.Text();
}

// An old file at one unit per millimetre with two points 3,000 m apart: once
// the first lies at the origin, the second lies beyond any design file.
std::string FarOldFile() {
    COldFile f;
    f.scale = 1;
    COldDraftedPointBody a, b;
    b.x = 3000000;
    f.elements = {{5, 0, 1, 1, a.Write(f.version, f.mode)}, {6, 0, 1, 1, b.Write(f.version, f.mode)}};
    return f.Text();
}

// A template at one unit per millimetre whose point lies 3,000 m out: a
// hundred units per millimetre put it beyond any design file.
std::string FarTemplate() {
    CTksFile f;
    f.scale = 1;
    f.FreePoint(3000000, 0);
    const std::vector<BYTE> bytes = f.Bytes();
    return {bytes.begin(), bytes.end()};
}

TEST_F(DesignDocTest, FailedOpenChangesNothing) {
    SaveNamed("good.gtz", "Good");
    const std::string good = m_dir.ReadFile("good.gtz");
    auto word = [](DWORD w) { return std::string(reinterpret_cast<const char*>(&w), 4) + std::string(64, '\0'); };
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // none: no file at all
        int readResult;     // forced result of the design-file reader
        const char* message;  // what the user is told, once
        const char* readMessage = "";  // the reader's own text for its failure
    } cases[] = {
        {"missing file", std::nullopt, 0, "打开文档失败。"},
        {"empty file", "", 0, "不明文件!"},
        {"unknown first word", word(0x12345678), 0, "不明文件!"},
        {"reserved word", word(0x99999999), 0, "不明文件!"},
        {"reserved word 2", word(0xB5686E99), 0, "不明文件!"},
        {"oldest early file cut short", word(kOldFileMagic1), 0, "此旧款式文件已损坏或不完整，无法读取。"},
        {"oldest early file without pieces", EarlyFileWithoutPieces(), 0, "此旧款式文件中没有可以读取的纸样。"},
        {"oldest format cut short", word(kOldFileMagic3), 0, "此旧款式文件已损坏或不完整，无法读取。"},
        {"oldest format damaged", OldFileText().substr(0, 200), 0, "此旧款式文件已损坏或不完整，无法读取。"},
        {"oldest format without sizes", OldFileWithoutSizes(), 0, "此旧款式文件已损坏：没有尺码。"},
        {"oldest format converted out of range", FarOldFile(), 0, "此文件无法转换：其中的点或长度超出了设计文件的范围。"},
        {"oldest format piece item of no kind", OldFileWithPieces(2048), 0,
         "此旧款式文件已损坏：纸样1的第4项为未知类型2048（子类型0）。"},
        {"damaged template", word(kTemplateFileMagic), 0, "此打板模板已损坏或不完整，无法读取。"},
        {"truncated template", ReadableTemplate().substr(0, 90), 0, "此打板模板已损坏或不完整，无法读取。"},
        {"newer template", TemplateOfVersion(124), 0, "此文件由较新版本的程序写成（文件版本 124）"},
        {"template converted out of range", FarTemplate(), 0, "此文件无法转换：其中的点或长度超出了设计文件的范围。"},
        {"reader says no", good, -1, "不明文件!"},
        {"reader misses a block", good, -7, "不明文件!"},
        {"reader says why", good, -9, "Written by a newer program.", "Written by a newer program."},
        {"truncated", good.substr(0, good.size() - 2), 0, "不明文件!\r\n文件在全部数据之前就结束了: 文件不完整或已损坏。"},
    };
    m_doc.SetModifiedFlag(1);
    m_doc.PushUndo();
    m_doc.PushUndo();
    m_doc.Undo();
    CGStyle* style = m_doc.GetStyle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_reporter.Clear();
        m_host = CRecordingHost();
        std::filesystem::remove(m_dir.Path("bad.gtz"));
        if (c.bytes) m_dir.WriteFile("bad.gtz", *c.bytes);
        m_codec.m_forcedRead = {c.readResult};
        m_codec.m_forcedRead.detail = c.readMessage;
        const int result = m_doc.Open(m_dir.Path("bad.gtz"));
        m_codec.m_forcedRead = {};
        EXPECT_LE(result, 0);
        if (c.readResult) {
            EXPECT_EQ(result, c.readResult);  // the reader's own code
        }
        ASSERT_EQ(m_reporter.Count(), 1u);
        EXPECT_EQ(m_reporter.Last().text.rfind(c.message, 0), 0u) << m_reporter.Last().text;
        EXPECT_EQ(m_reporter.Last().flags & MB_ICONMASK, MB_ICONERROR);
        EXPECT_EQ(m_doc.GetStyle(), style);
        EXPECT_EQ(style->GetStyleName(), "Good");
        EXPECT_EQ(m_doc.GetPathName(), m_dir.Path("good.gtz"));
        EXPECT_EQ(m_doc.IsModified(), 1);
        EXPECT_EQ(m_doc.GetUndoList().GetCount(), 1);
        EXPECT_EQ(m_doc.GetRedoCount(), 1);
        EXPECT_EQ(m_host.m_nClearSelection, 0);
        EXPECT_EQ(m_host.m_nReactivate, 0);
        EXPECT_EQ(g_StyleLoading, 0);
        EXPECT_EQ(g_OldStyle, nullptr);
    }
}

// A template opens as a style of its sizes in one group named after its base
// size, marked converted so that a plain Save asks for a name.
TEST_F(DesignDocTest, ATemplateOpensAsAConvertedStyle) {
    CTksFile f;
    f.scale = 10;
    f.measures = {{"Waist", {700, 720, 740}}};
    const int a = f.FreePoint(0, 0);
    const int b = f.FreePoint(1000, 500);
    f.Line(a, b);
    const std::vector<BYTE> bytes = f.Bytes();
    m_dir.WriteFile("shirt.tks", {bytes.begin(), bytes.end()});
    SaveNamed("shirt.gtz", "Design file of that name");
    const std::string designFile = m_dir.ReadFile("shirt.gtz");
    m_reporter.Clear();
    m_host = CRecordingHost();

    ASSERT_EQ(m_doc.Open(m_dir.Path("shirt.tks")), 1);
    EXPECT_EQ(m_reporter.Count(), 0u);
    const CGStyle* style = m_doc.GetStyle();
    EXPECT_EQ(style->GetOrderNo(), "A-100");
    EXPECT_EQ(style->GetStyleName(), "Shirt");
    EXPECT_EQ(style->GetPictureFile(), "shirt.bmp");
    ASSERT_EQ(style->GetSizeCount(), 3);
    EXPECT_EQ(style->GetGroupCount(), 1);
    EXPECT_EQ(style->GetBaseSizeIndex(), 1);
    const char* names[] = {"S", "M", "L"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(style->GetSize(i)->GetName(), names[i]);
        EXPECT_EQ(style->GetSize(i)->GetGroupName(), "M");
        EXPECT_EQ(style->GetSize(i)->IsGroupBase(), i == 1 ? 1 : 0);
        EXPECT_EQ(style->GetSize(i)->GetColor(), GetPaletteColor(i + 1));
    }
    int row = -1;
    const CGMeasure* waist = style->FindMeasure("Waist", &row);
    ASSERT_TRUE(waist);
    EXPECT_EQ(waist->GetValue(2), 7400);
    EXPECT_EQ(style->GetCtrlPointCount(), 3);
    EXPECT_EQ(m_doc.GetPathName(), m_dir.Path("shirt.gtz"));
    EXPECT_EQ(m_doc.IsConverted(), 1);
    EXPECT_EQ(m_host.m_nResets, 1);

    // A plain Save asks for a name; cancelled, the design file is untouched.
    EXPECT_EQ(m_doc.SaveDocument(0), 0);
    EXPECT_EQ(m_host.m_asked.size(), 1u);
    EXPECT_EQ(m_dir.ReadFile("shirt.gtz"), designFile);

    // Opening a design file after it is not converted.
    ASSERT_EQ(m_doc.Open(m_dir.Path("shirt.gtz")), 1);
    EXPECT_EQ(m_doc.IsConverted(), 0);
}

// A template's or an oldest file's open tells the user once, after the open,
// what its conversion left out, piece by piece with counts (darts with a leg
// off the outline, darts whose reference names no point), and opens the rest;
// a file that lost nothing opens without a word.
TEST_F(DesignDocTest, AConvertedOpenNamesWhatItLeftOutPieceByPiece) {
    // Square points: 0-3 the corners, 11 inside, 15 10 mm off the border, 99 none.
    auto tks = [](const std::vector<std::vector<int>>& darts) {
        CTksFile f = SquareWithDartPoints();
        f.Piece({}, 1 + static_cast<int>(darts.size()));
        f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
        for (const std::vector<int>& refs : darts) DartItem(f, 16, refs, {}, kBorderValues);
        const std::vector<BYTE> bytes = f.Bytes();
        return std::string(bytes.begin(), bytes.end());
    };
    auto old = [](const std::vector<std::pair<std::string, std::vector<std::vector<int>>>>& pieces) {
        const std::vector<BYTE> bytes = LeftOutFile(pieces);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string head = "已打开，但转换时有无法放置的部件被略去；请检查以下纸样：\r\n";
    struct Row {
        const char* what;
        const char* file;
        std::string bytes;
        std::size_t darts;  // made
        std::string warning;
    } rows[] = {
        {"template, every dart made", "a.tks", tks({{0, 1, 11}}), 1, ""},
        {"template, a leg off and a reference naming nothing", "b.tks", tks({{15, 1, 11}, {0, 1, 11}, {0, 1, 99}}), 1,
         head + "纸样“Front”：1 个省的边偏离轮廓线超过 1 毫米，1 个省缺少参考点"},
        {"oldest file, every dart made", "c.old", old({{"Front", {{0, 1, 8}}}}), 1, ""},
        {"oldest file, piece by piece", "d.old",
         old({{"Front", {{0, 9, 8}, {0, 1, 8}}}, {"Back", {{0, 1, 8}}}, {"", {{0, 4, 8}, {0, 4, 8}}}}), 2,
         head + "纸样“Front”：1 个省的边偏离轮廓线超过 1 毫米\r\n第 3 个纸样：2 个省缺少参考点"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        m_dir.WriteFile(r.file, r.bytes);
        m_reporter.Clear();
        ASSERT_EQ(m_doc.Open(m_dir.Path(r.file)), 1);
        if (r.warning.empty()) {
            EXPECT_EQ(m_reporter.Count(), 0u);
        } else {
            ASSERT_EQ(m_reporter.Count(), 1u);
            EXPECT_EQ(m_reporter.Last().text, r.warning);
        }
        // The rest opened as it does without the warning.
        std::size_t darts = 0;
        for (POSITION pos = m_doc.GetStyle()->GetFirstPatternPosition(); pos;) {
            const CGPattern* piece = m_doc.GetStyle()->GetNextPattern(pos);
            for (POSITION p = piece->GetFirstPrimitivePosition(); p;)
                darts += piece->GetNextPrimitive(p)->GetKind() == PK_DART;
        }
        EXPECT_EQ(darts, r.darts);
        EXPECT_EQ(m_doc.IsConverted(), 1);
    }
}

// The square old file with one piece per name; a piece marked far
// holds a grain line 3,000 m out, beyond any design file, while the drafting
// stays in range.
std::string FarPieceOldFile(const std::vector<std::pair<std::string, bool>>& pieces) {
    COldFile f = SquareOldFile();
    std::vector<COldPieceRecord> records;
    for (const auto& [name, far] : pieces) {
        COldPieceRecord p = SquarePiece(name, static_cast<int>(records.size()));
        COldGrainLineBody g;
        g.x1 = g.x2 = 500;
        g.y1 = 100;
        g.y2 = far ? 30000000 : 900;
        g.perSize.assign(f.sizes.size(), {{g.x1, g.y1}, {g.x2, g.y2}});
        p.items.push_back(Item(2, g.Write(130), 4));
        records.push_back(p);
    }
    SetOldPieces(f, records);
    const std::vector<BYTE> bytes = f.Write();
    return {bytes.begin(), bytes.end()};
}

// The square template at one unit per millimetre with one piece per name;
// a far piece's grain line lies 3,000 m out.
std::string FarPieceTemplate(const std::vector<std::pair<std::string, bool>>& pieces) {
    CTksFile f = Square();
    f.scale = 1;
    for (const auto& [name, far] : pieces) {
        CTksFile::CPieceHead head;
        head.text1 = name;
        f.Piece(head, 2);
        f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
        f.GrainLineItem({1000, 2000}, {1000, far ? 3000000 : 8000});
    }
    const std::vector<BYTE> bytes = f.Bytes();
    return {bytes.begin(), bytes.end()};
}

// A piece past the design file's range is left out by name and the rest
// opens, saves and reads back; a file with no piece in range is refused and
// the open document stays as it was.
TEST_F(DesignDocTest, AConvertedOpenLeavesOutAPiecePastTheRangeByName) {
    const std::string head = "已打开，但转换时有无法放置的部件被略去；请检查以下纸样：\r\n";
    struct Row {
        const char* what;
        const char* file;
        std::string bytes;
        std::vector<std::string> kept;  // empty: refused
        std::string message;
    } rows[] = {
        {"template, one far piece",
         "far.tks",
         FarPieceTemplate({{"Far", true}, {"Near", false}}),
         {"Near"},
         head + "纸样“Far”：整个纸样已略去：其中的点或长度超出了设计文件的范围"},
        {"template, every piece far",
         "far.tks",
         FarPieceTemplate({{"Far", true}, {"Farther", true}}),
         {},
         "此文件无法转换：其中的点或长度超出了设计文件的范围。"},
        {"oldest file, one far piece",
         "far.old",
         FarPieceOldFile({{"Far", true}, {"Near", false}}),
         {"Near"},
         head + "纸样“Far”：整个纸样已略去：其中的点或长度超出了设计文件的范围"},
        {"oldest file, every piece far",
         "far.old",
         FarPieceOldFile({{"Far", true}, {"Farther", true}}),
         {},
         "此文件无法转换：其中的点或长度超出了设计文件的范围。"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SaveNamed("good.gtz", "Good");
        ASSERT_EQ(m_doc.Open(m_dir.Path("good.gtz")), 1);
        const CGStyle* before = m_doc.GetStyle();
        m_dir.WriteFile(r.file, r.bytes);
        m_reporter.Clear();
        const int opened = m_doc.Open(m_dir.Path(r.file));
        ASSERT_EQ(m_reporter.Count(), 1u);
        EXPECT_EQ(m_reporter.Last().text.rfind(r.message, 0), 0u) << m_reporter.Last().text;
        if (r.kept.empty()) {
            EXPECT_LE(opened, 0);
            EXPECT_EQ(m_doc.GetStyle(), before);
            EXPECT_EQ(m_doc.GetStyle()->GetStyleName(), "Good");
            continue;
        }
        ASSERT_EQ(opened, 1);
        std::vector<std::string> names;
        for (POSITION pos = m_doc.GetStyle()->GetFirstPatternPosition(); pos;)
            names.push_back(m_doc.GetStyle()->GetNextPattern(pos)->m_strName);
        EXPECT_EQ(names, r.kept);
        // What is left saves and reads back.
        const std::vector<BYTE> saved = WriteStyleBytes(*m_doc.GetStyle(), 1);
        CReadResult read;
        std::unique_ptr<CGStyle> back = ReadStyleBytes(saved, &read);
        ASSERT_TRUE(back) << read.messageId;
        EXPECT_EQ(back->GetPatternCount(), static_cast<int>(r.kept.size()));
    }
}

// An oldest design file opens as a style: its sizes in one group with the old
// palette's colours, its measurements, drafting and pieces, marked converted.
TEST_F(DesignDocTest, AnOldestFileOpensAsAConvertedStyle) {
    struct Case {
        const char* what;
        std::string bytes;
        int drafting;  // design elements of the style
        int pieces;
    } cases[] = {
        {"header, sizes and measurements", OldFileText(), 0, 0},
        {"two points and a line", OldFileWithReadDrafting(), 3, 0},
        {"a point where two circles cross, and a text", OldFileWithDrafting(), 3, 0},
        // Before 150 the pieces are the container's; later ones come from the
        // early-piece block.
        {"a piece on a point", OldFileWithPieces(0, 130), 1, 1},
        {"a later file's old piece", OldFileWithPieces(0), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_dir.WriteFile("blouse.old", c.bytes);
        SaveNamed("blouse.gtz", "Design file of that name");
        const std::string designFile = m_dir.ReadFile("blouse.gtz");
        m_reporter.Clear();
        m_host = CRecordingHost();

        ASSERT_EQ(m_doc.Open(m_dir.Path("blouse.old")), 1);
        EXPECT_EQ(m_reporter.Count(), 0u);
        EXPECT_EQ(g_OldStyle, nullptr);
        const CGStyle* style = m_doc.GetStyle();
        EXPECT_EQ(style->GetOrderNo(), "Order 7");
        EXPECT_EQ(style->GetPictureFile(), "pic.bmp");
        ASSERT_EQ(style->GetSizeCount(), 3);
        EXPECT_EQ(style->GetGroupCount(), 1);
        EXPECT_EQ(style->GetBaseSizeIndex(), 1);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(style->GetSize(i)->GetGroupName(), "M");
            EXPECT_EQ(style->GetSize(i)->IsGroupBase(), i == 1 ? 1 : 0);
            EXPECT_EQ(style->GetSize(i)->GetColor(), GetOldPaletteColor(i + 1));
        }
        int row = -1;
        const CGMeasure* bust = style->FindMeasure("Bust", &row);
        ASSERT_TRUE(bust);
        // 960 units at 250 a millimetre in a style of 100.
        EXPECT_EQ(bust->GetValue(2), 384);
        EXPECT_EQ(style->GetCtrlPointCount(), c.drafting);
        EXPECT_EQ(style->GetPatternCount(), c.pieces);
        EXPECT_EQ(m_doc.GetPathName(), m_dir.Path("blouse.gtz"));
        EXPECT_EQ(m_doc.IsConverted(), 1);

        // A plain Save asks for a name; cancelled, the design file is untouched.
        EXPECT_EQ(m_doc.SaveDocument(0), 0);
        EXPECT_EQ(m_host.m_asked.size(), 1u);
        EXPECT_EQ(m_dir.ReadFile("blouse.gtz"), designFile);
    }
}

// A read that left something out opens the style and the user is told once.
TEST_F(DesignDocTest, OpenShowsTheReadersNoticeOnce) {
    SaveNamed("good.gtz", "Good");
    m_reporter.Clear();
    CLanguageFileTexts english("GTZ_En.LAN");
    const char* notice = "2 items of the file name nothing they can stand on and were removed.";
    m_codec.m_forcedRead = ReadFailure(1, IDS_READ_UNRESOLVED, {"2"});
    EXPECT_EQ(m_doc.Open(m_dir.Path("good.gtz")), 1);
    m_codec.m_forcedRead = {};
    ASSERT_EQ(m_reporter.Count(), 1u);
    EXPECT_EQ(m_reporter.Last().text, notice);
    EXPECT_EQ(m_reporter.Last().caption, "File Error");
    EXPECT_EQ(m_reporter.Last().flags & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(m_doc.GetPathName(), m_dir.Path("good.gtz"));
    EXPECT_EQ(m_doc.IsModified(), 0);
}

TEST_F(DesignDocTest, ReadStyleFileLeavesTheDocumentAlone) {
    SaveNamed("other.gtz", "Other", 2);
    m_doc.New();
    m_doc.GetStyle()->SetViewScale(40.0);
    CGStyle* current = m_doc.GetStyle();
    CGStyle* read = nullptr;
    ASSERT_EQ(m_doc.ReadStyleFile(m_dir.Path("other.gtz"), &read), 1);
    std::unique_ptr<CGStyle> owned(read);
    EXPECT_EQ(read->GetStyleName(), "Other");
    EXPECT_EQ(read->GetPatternCount(), 2);
    EXPECT_EQ(read->GetViewScale(), 40.0);
    EXPECT_EQ(m_doc.GetStyle(), current);
    EXPECT_EQ(current->GetPatternCount(), 0);

    // A failed read hands back a new empty style and reports.
    m_dir.WriteFile("junk.gtz", "junk and more junk");
    ASSERT_EQ(m_doc.ReadStyleFile(m_dir.Path("junk.gtz"), &read), 0);
    owned.reset(read);
    EXPECT_EQ(read->GetSizeCount(), 1);
    EXPECT_EQ(read->GetPatternCount(), 0);
    EXPECT_EQ(m_reporter.Count(), 1u);
    EXPECT_EQ(m_doc.GetStyle(), current);
}

TEST_F(DesignDocTest, WriteFailingHalfWayKeepsThePreviousFile) {
    SaveNamed("shirt.gtz", "First");
    const std::string before = m_dir.ReadFile("shirt.gtz");
    m_doc.GetStyle()->SetStyleName("Second");
    struct Case {
        const char* what;
        std::function<void(CArchive&)> fail;
        const char* message;
    } cases[] = {
        {"disk full", [](CArchive& ar) {
             ar << std::string(20000, 'x');
             throw CFileException(CFileException::diskFull, "shirt.gtz", ENOSPC);
         }, "保存文件出现错误！\n磁盘已满。"},
        {"archive", [](CArchive&) { throw CArchiveException(CArchiveException::badIndex, "shirt.gtz"); },
         "保存文件出现错误！\n文件中有指向不存在内容的引用: 文件已损坏。"},
        {"value outside the model range",
         [](CArchive&) { throw CArchiveException(CArchiveException::outOfRange, "shirt.gtz"); },
         "保存文件出现错误！\n有位置或长度超出款式文件可保存的范围，文件未写入。"},
        {"cause without a text", [](CArchive&) { throw CArchiveException(CArchiveException::badLength, ""); },
         "保存文件出现错误！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_reporter.Clear();
        m_codec.m_onWrite = c.fail;
        EXPECT_EQ(m_doc.Save(m_dir.Path("shirt.gtz"), 1), 0);
        ASSERT_EQ(m_reporter.Count(), 1u);
        EXPECT_EQ(m_reporter.Last().text, c.message);
        EXPECT_EQ(m_reporter.Last().flags & MB_ICONMASK, MB_ICONERROR);
        EXPECT_EQ(m_dir.ReadFile("shirt.gtz"), before);
        EXPECT_EQ(m_doc.GetSaveBusy(), 0);
    }
    // No temporary file is left behind, and the next save goes at once.
    m_codec.m_onWrite = nullptr;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Root()))
        EXPECT_EQ(entry.path().filename(), "shirt.gtz");
    EXPECT_EQ(m_doc.Save(m_dir.Path("shirt.gtz"), 1), 1);
    EXPECT_NE(m_dir.ReadFile("shirt.gtz"), before);

    // A file that cannot be created.
    m_reporter.Clear();
    EXPECT_EQ(m_doc.Save(m_dir.Path("no/such/folder.gtz"), 1), 0);
    EXPECT_EQ(m_reporter.Last().text, "保存文件错误!");
    EXPECT_EQ(m_doc.GetSaveBusy(), 0);
}

// A style whose sizes times elements pass the design file reader's cell limit
// would be written as a file that never opens again: the save refuses with a
// message and keeps the previous file. At the limit the save goes, and the
// reader takes the real file back; one element more is refused by both.
TEST_F(DesignDocTest, SaveOfAStylePastTheReadersCellLimitKeepsThePreviousFile) {
    SaveNamed("big.gtz", "First");
    CGStyle* style = m_doc.GetStyle();
    const int sizes = 200;
    while (style->GetSizeCount() < sizes)
        style->InsertSize(style->GetSizeCount(), "S" + std::to_string(style->GetSizeCount()), 0, 1, "", 0);
    int i = 0;
    while (StyleReadCells(*style) < kMaxReadCells / sizes) {
        auto* point = new CGDPPoint(style, 0, 1);
        point->SetPos(-1, i % 1000, i / 1000);
        style->AddCtrlPoint(point);
        ++i;
    }
    EXPECT_EQ(StyleReadLimitPassed(*style), 0u);
    m_reporter.Clear();
    ASSERT_EQ(m_doc.Save(m_dir.Path("big.gtz"), 1), 1) << (m_reporter.Count() ? m_reporter.Last().text : "");
    const std::string atLimit = m_dir.ReadFile("big.gtz");
    CReadResult read;
    ASSERT_TRUE(ReadStyleBytes(WriteStyleBytes(*style, 1), &read)) << read.Message();

    auto* more = new CGDPPoint(style, 0, 1);
    more->SetPos(-1, -1, -1);
    style->AddCtrlPoint(more);
    EXPECT_EQ(StyleReadLimitPassed(*style), IDS_READ_TOO_MANY_CELLS);
    EXPECT_FALSE(ReadStyleBytes(WriteStyleBytes(*style, 1), &read));
    EXPECT_EQ(read.messageId, IDS_READ_TOO_MANY_CELLS);
    EXPECT_EQ(m_doc.Save(m_dir.Path("big.gtz"), 1), 0);
    ASSERT_EQ(m_reporter.Count(), 1u);
    EXPECT_EQ(m_reporter.Last().text,
              FormatResString(58206, {std::to_string(sizes), std::to_string(kMaxReadCells)}));
    EXPECT_EQ(m_dir.ReadFile("big.gtz"), atLimit);
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Root()))
        EXPECT_EQ(entry.path().filename(), "big.gtz");
}

TEST_F(DesignDocTest, FileSizeLimitMidSaveKeepsThePreviousFile) {
    // A process that may not grow a file beyond 64 KiB meets a full disk half
    // way through the save.
    SaveNamed("coat.gtz", "Coat");
    const std::string before = m_dir.ReadFile("coat.gtz");
    m_codec.m_onWrite = [](CArchive& ar) { ar << std::string(200000, 'y'); };
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IgnoreFileSizeLimitSignal();  // as the program does at start-up
        rlimit limit{65536, 65536};
        setrlimit(RLIMIT_FSIZE, &limit);
        const int saved = m_doc.Save(m_dir.Path("coat.gtz"), 1);
        const auto last = m_reporter.Last();
        _exit(saved == 0 && last.text == "保存文件出现错误！\n磁盘已满。" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(m_dir.ReadFile("coat.gtz"), before);
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Root()))
        EXPECT_EQ(entry.path().filename(), "coat.gtz") << "a temporary file was left";
}

TEST_F(DesignDocTest, KilledSaveLeavesTheOldOrTheNewFile) {
    // Each version is large enough that a kill lands inside the write.
    auto payload = [](int version) { return std::string(1 << 20, static_cast<char>('a' + version % 26)); };
    m_codec.m_onWrite = [&](CArchive& ar) { ar << payload(std::stoi(m_doc.GetStyle()->GetStyleName())); };
    SaveNamed("pants.gtz", "0");
    std::set<std::string> versions;
    for (int v = 0; v < 8; ++v) {
        m_doc.GetStyle()->SetStyleName(std::to_string(v));
        ASSERT_EQ(m_doc.Save(m_dir.Path("v.gtz"), 1), 1);
        versions.insert(m_dir.ReadFile("v.gtz"));
    }
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            (void)!write(ready[1], "r", 1);
            for (int v = 1;; v = v % 7 + 1) {
                m_doc.GetStyle()->SetStyleName(std::to_string(v));
                m_doc.Save(m_dir.Path("pants.gtz"), 1);
            }
        }
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 37 * round));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        EXPECT_TRUE(versions.count(m_dir.ReadFile("pants.gtz"))) << "a truncated or mixed file";
    }
}

TEST_F(DesignDocTest, SaveBusyCount) {
    // Re-entered on the saving thread (a timer inside a message box): returns
    // at once without writing.
    int inner = -1;
    m_codec.m_onWrite = [&](CArchive&) {
        EXPECT_EQ(m_doc.GetSaveBusy(), 1);
        inner = m_doc.Save(m_dir.Path("inner.gtz"), 1);
    };
    EXPECT_EQ(m_doc.Save(m_dir.Path("outer.gtz"), 1), 1);
    EXPECT_EQ(inner, 0);
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("inner.gtz")));
    EXPECT_EQ(m_doc.GetSaveBusy(), 0);

    // A save from another thread waits for the running one.
    std::mutex lock;
    std::condition_variable cv;
    bool inside = false, release = false;
    m_codec.m_onWrite = [&](CArchive&) {
        std::unique_lock<std::mutex> l(lock);
        if (inside) return;  // the second save
        inside = true;
        cv.notify_all();
        cv.wait(l, [&] { return release; });
    };
    std::thread first([&] { EXPECT_EQ(m_doc.Save(m_dir.Path("a.gtz"), 1), 1); });
    {
        std::unique_lock<std::mutex> l(lock);
        cv.wait(l, [&] { return inside; });
    }
    std::atomic<bool> secondDone{false};
    std::thread second([&] {
        EXPECT_EQ(m_doc.Save(m_dir.Path("b.gtz"), 1), 1);
        secondDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(secondDone);
    {
        std::lock_guard<std::mutex> l(lock);
        release = true;
    }
    cv.notify_all();
    first.join();
    second.join();
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(m_doc.GetSaveBusy(), 0);
}

TEST_F(DesignDocTest, FixedFolderRefusesUserSavesOnly) {
    g_FixedSaveFolderOnly = 1;
    g_FixedSaveFolder = m_dir.Path("fixed") + "/";
    std::filesystem::create_directories(m_dir.Path("fixed/shirts"));
    EXPECT_EQ(m_doc.Save(m_dir.Path("outside.gtz"), 1), 0);
    EXPECT_EQ(m_reporter.Last().text.rfind("存盘目录与限定的目录不符!", 0), 0u);
    EXPECT_EQ(m_doc.GetSaveBusy(), 0);
    EXPECT_EQ(m_doc.Save(m_dir.Path("fixed/shirts/in.gtz"), 1), 1);
    // A backup (not a user save) is not held to the fixed folder.
    EXPECT_EQ(m_doc.Save(m_dir.Path("outside.tmp"), 0), 1);
}

TEST_F(DesignDocTest, ConfirmSaveModified) {
    // Not modified: nothing asked.
    EXPECT_EQ(m_doc.ConfirmSaveModified(), 1);
    EXPECT_EQ(m_reporter.Count(), 0u);

    SaveNamed("vest.gtz", "Vest");
    m_doc.SetModifiedFlag(1);
    m_reporter.Answer(IDCANCEL);
    EXPECT_EQ(m_doc.ConfirmSaveModified(), 0);
    EXPECT_EQ(m_reporter.Last().text, "将改动保存到 " + m_dir.Path("vest.gtz") + "？");
    EXPECT_EQ(m_doc.IsModified(), 1);

    // No goes on; the flag waits for the file that replaces the style.
    m_reporter.Answer(IDNO);
    EXPECT_EQ(m_doc.ConfirmSaveModified(), 1);
    EXPECT_EQ(m_doc.IsModified(), 1);

    m_doc.GetStyle()->SetStyleName("Vest 2");
    m_doc.SetModifiedFlag(1);
    m_reporter.Answer(IDYES);
    EXPECT_EQ(m_doc.ConfirmSaveModified(), 1);
    EXPECT_EQ(m_doc.IsModified(), 0);
    CDesignDoc check;
    ASSERT_EQ(check.Open(m_dir.Path("vest.gtz")), 1);
    EXPECT_EQ(check.GetStyle()->GetStyleName(), "Vest 2");

    // Yes, but the save fails: the changes are kept and the caller stops.
    m_doc.SetModifiedFlag(1);
    m_codec.m_onWrite = [](CArchive&) { throw CFileException(CFileException::diskFull, "", ENOSPC); };
    m_reporter.Answer(IDYES);
    EXPECT_EQ(m_doc.ConfirmSaveModified(), 0);
    EXPECT_EQ(m_doc.IsModified(), 1);
    m_codec.m_onWrite = nullptr;

    // An unnamed document asks for a name; cancelling it stops the caller.
    m_doc.New();
    m_doc.SetPathName("");
    m_doc.SetModifiedFlag(1);
    m_reporter.Answer(IDYES);
    EXPECT_EQ(m_doc.ConfirmSaveModified(), 0);
    EXPECT_EQ(m_host.m_asked.size(), 1u);
    m_host.m_strAnswer = m_dir.Path("named.gtz");
    m_reporter.Answer(IDYES);
    EXPECT_EQ(m_doc.ConfirmSaveModified(), 1);
    EXPECT_EQ(m_doc.GetPathName(), m_dir.Path("named.gtz"));
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path("named.gtz")));
}

TEST_F(DesignDocTest, ConvertedStyleNeedsSaveAsBeforeOverwriting) {
    SaveNamed("old.gtz", "Old file");
    const std::string before = m_dir.ReadFile("old.gtz");
    m_doc.GetStyle()->SetStyleName("Converted");
    m_doc.SetConverted(1);

    // A plain save asks for a name; cancelled, nothing is written.
    EXPECT_EQ(m_doc.SaveDocument(0), 0);
    ASSERT_EQ(m_host.m_asked.size(), 1u);
    EXPECT_EQ(m_dir.ReadFile("old.gtz"), before);

    // The name chosen exists: overwritten only when the user agrees.
    m_host.m_strAnswer = m_dir.Path("old.gtz");
    m_reporter.Answer(IDNO);
    EXPECT_EQ(m_doc.SaveDocument(0), 0);
    EXPECT_EQ(m_reporter.Last().flags & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(m_dir.ReadFile("old.gtz"), before);
    m_reporter.Answer(IDYES);
    EXPECT_EQ(m_doc.SaveDocument(0), 1);
    EXPECT_NE(m_dir.ReadFile("old.gtz"), before);
    EXPECT_EQ(m_doc.IsConverted(), 0);

    // From then on a plain save asks nothing.
    m_host.m_asked.clear();
    m_reporter.Clear();
    EXPECT_EQ(m_doc.SaveDocument(0), 1);
    EXPECT_TRUE(m_host.m_asked.empty());
    EXPECT_EQ(m_reporter.Count(), 0u);
}

TEST_F(DesignDocTest, PieceCountsThatDifferBetweenSizesAreReported) {
    m_doc.GetStyle()->InsertSize(1, "L", 0, 1, "", 0);
    AddTestPiece(m_doc.GetStyle(), "Front");
    AddTestPiece(m_doc.GetStyle(), "Back");
    m_doc.CheckPieceCopyCounts();
    EXPECT_EQ(m_reporter.Count(), 0u);
    CGPattern* back = m_doc.GetStyle()->GetPatternByIndex(1);
    back->GetFabrics().GetHead().m_counts[1] = 2;
    EXPECT_EQ(m_doc.Save(m_dir.Path("x.gtz"), 1), 1);  // the save goes on
    ASSERT_EQ(m_reporter.Count(), 1u);
    EXPECT_EQ(m_reporter.Last().text, "Back : 纸样的各号型的份数不一样 !");
    EXPECT_EQ(m_reporter.Last().flags & MB_ICONMASK, MB_ICONWARNING);
    // A backup does not ask.
    m_reporter.Clear();
    EXPECT_EQ(m_doc.Save(m_dir.Path("x.tmp"), 0), 1);
    EXPECT_EQ(m_reporter.Count(), 0u);
}

TEST_F(DesignDocTest, PreviewHoldsTheVisibleDesignLinesOfTheBaseSize) {
    CGStyle* style = m_doc.GetStyle();
    auto addLine = [&](CPoint a, CPoint b, int visible) {
        AddTestLine(style, a, b, RGB(10, 20, 30), visible, visible)->SetLineType(1);
    };
    CPreviewList preview;
    // Smaller than 10 units: no preview at all.
    addLine(CPoint(0, 0), CPoint(5, 5), 1);
    m_doc.BuildPreview(166, 130, &preview);
    EXPECT_TRUE(preview.IsEmpty());

    addLine(CPoint(0, 0), CPoint(16400, 12000), 1);
    addLine(CPoint(0, 0), CPoint(900000, 900000), 0);  // hidden: neither drawn nor framing
    m_doc.BuildPreview(166, 130, &preview);
    // The short line collapses to one pixel and is left out.
    ASSERT_EQ(preview.GetCount(), 1);
    const CPreviewLine& record = preview.GetHead();
    EXPECT_EQ(record.m_crColor, RGB(10, 20, 30));
    EXPECT_EQ(record.m_nKind, 0);
    EXPECT_EQ(record.m_nLineType, 1);
    ASSERT_EQ(record.m_points.GetCount(), 2);
    // 100 units per preview pixel, centred in the 166 x 130 frame.
    EXPECT_NEAR(record.m_points.GetHead().x, 1, 1);
    EXPECT_NEAR(record.m_points.GetHead().y, 5, 1);
    EXPECT_NEAR(record.m_points.GetTail().x, 165, 1);
    EXPECT_NEAR(record.m_points.GetTail().y, 125, 1);

    // A save stores it with the view's background colour.
    g_ViewBackColor = RGB(1, 2, 3);
    ASSERT_EQ(m_doc.Save(m_dir.Path("p.gtz"), 1), 1);
    COLORREF background = 0;
    CPreviewList stored;
    style->GetPreview(&background, &stored);
    EXPECT_EQ(background, RGB(1, 2, 3));
    EXPECT_EQ(stored, preview);
}

TEST_F(DesignDocTest, PreviewHoldsTheCutLinesOfShownPiecesWhereTheWorkAreaPlacesThem) {
    CGStyle* style = m_doc.GetStyle();
    style->GetSize(0)->SetColor(RGB(70, 80, 90));
    style->SetViewport(CViewTransform(style->GetViewScale(), CPoint(300, 200)));
    m_host.m_pPiecesOf = style;
    // A line on hidden points frames the picture at 100 units per pixel,
    // preview pixel = (model + 50) / 100.
    AddTestLine(style, CPoint(0, 0), CPoint(16399, 12799), RGB(10, 20, 30), 0);

    // A 4000 x 2000 outline with 1000 of seam all round; with seam records
    // the cut line, not the net line, is what the preview shows.
    auto addPiece = [&](int withBorder) {
        auto* piece = new CGPattern(style);
        style->AddPattern(piece);
        if (!withBorder) return piece;
        auto* border = new CGBorder(piece);
        for (CPoint p : {CPoint(0, 0), CPoint(4000, 0), CPoint(4000, 2000), CPoint(0, 2000)}) {
            auto* point = new CGDPPoint(piece, 0, 0);
            point->SetPos(-1, p.x, p.y);
            piece->AddCtrlPoint(point);
            auto* corner = new CGPCtrlPoint(border);
            corner->m_nType = CPT_CORNER;
            corner->m_pPoint = point;
            corner->m_pSeam = new CGSeamAllowance(corner, 1000, 1000, 1, 0, nullptr);
            border->AddCtrlPointTail(corner, 0);
        }
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        return piece;
    };
    // Turned a quarter about its origin, (x, y) -> (-y, x), then moved by
    // the view origin less the offset: (8050, 4050).
    const double quarter = std::acos(-1.0) / 2;
    CGPattern* placed = addPiece(1);
    placed->SetPlacement(1, CPoint(300 - 8050, 200 - 4050), CPoint(0, 0), quarter);
    auto* shadow = addPiece(1);  // lies where its piece lies, never drawn itself
    shadow->SetShadowLink(1, placed);
    placed->SetShadowLink(0, shadow);
    placed->SetShadowShown(1);
    addPiece(1)->SetPlacement(0, CPoint(0, 0), CPoint(0, 0), 0.0);  // not in the work area
    addPiece(0)->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);  // no outline

    struct Case {
        int showPieces;
        int records;
    };
    for (const Case& c : {Case{1, 2}, Case{0, 1}}) {
        SCOPED_TRACE(c.showPieces);
        g_ShowPieces = c.showPieces;
        CPreviewList preview;
        m_doc.BuildPreview(166, 130, &preview);
        ASSERT_EQ(preview.GetCount(), c.records);
        EXPECT_EQ(preview.GetHead().m_nKind, 0);
        EXPECT_EQ(preview.GetHead().m_points, CPointList({CPoint(1, 1), CPoint(164, 128)}));
        if (c.records < 2) continue;
        const CPreviewLine& outline = preview.GetTail();
        EXPECT_EQ(outline.m_crColor, RGB(70, 80, 90));
        EXPECT_EQ(outline.m_nKind, 1);
        EXPECT_EQ(outline.m_nLineType, 0);
        // The cut corners (-1000, -1000), (5000, -1000), (5000, 3000),
        // (-1000, 3000) turned and moved; the ring is left open as stored.
        EXPECT_EQ(outline.m_points, CPointList({CPoint(91, 31), CPoint(91, 91), CPoint(51, 91), CPoint(51, 31)}));
    }
    g_ShowPieces = 1;
}

TEST_F(DesignDocTest, PiecesFollowTheViewOriginOnceWithTheirShadows) {
    CGStyle* style = m_doc.GetStyle();
    auto* front = new CGPattern(style);
    style->AddPattern(front);
    auto* shadow = new CGPattern(style);
    shadow->SetShadowLink(1, front);
    style->AddPattern(shadow);
    front->SetShadowLink(0, shadow);
    auto* back = new CGPattern(style);
    style->AddPattern(back);
    front->SetPlacement(1, CPoint(100, 200), CPoint(5, 6), 0.5);
    back->SetPlacement(0, CPoint(-7, 8), CPoint(0, 0), 0.0);
    EXPECT_EQ(m_doc.GetPatternCount(), 2);
    EXPECT_EQ(m_doc.GetShownPatternCount(), 1);

    // The shadow takes the piece's new placement, and is not moved a second time.
    m_doc.ShiftPiecePlacements(10, -20);
    EXPECT_EQ(front->GetPlacementOffset(), CPoint(110, 180));
    EXPECT_EQ(shadow->GetPlacementOffset(), CPoint(110, 180));
    EXPECT_EQ(back->GetPlacementOffset(), CPoint(3, -12));
    EXPECT_EQ(front->GetRotation(), 0.5);
    EXPECT_TRUE(front->IsShown());
    EXPECT_FALSE(back->IsShown());
}

}  // namespace
