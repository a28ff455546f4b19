// The document on the real design file and style copy: a saved style opens
// again with its design elements and pieces, a per-step backup of it opens,
// and undo restores the copy taken by the push.
#include "app/document/DesignDoc.h"

#include "TestCodec.h"
#include "common/LanguageFileTexts.h"

#include "model/elements/GDPPoint.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GPatternText.h"
#include "model/file/StyleFile.h"
#include "platform/AppFolders.h"
#include "platform/RecordingReporter.h"
#include "platform/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

void AddLine(CGStyle* style, CPoint a, CPoint b) { AddTestLine(style, a, b, RGB(200, 0, 0)); }

TEST(RealStyleTest, SaveOpenBackupAndUndoWithTheDesignFile) {
    SetDefaultSettings();
    CTempDir dir;
    SetDataRootOverride(dir.Path("root"));
    std::filesystem::create_directories(dir.Path("root/Backup"));
    CRecordingReporter reporter;
    CDesignDoc doc;
    doc.New();
    CGStyle* style = doc.GetStyle();
    style->SetStyleName("衬衫");
    AddLine(style, CPoint(0, 0), CPoint(30000, 20000));
    auto* piece = new CGPattern(style);
    piece->m_strName = "Front";
    style->AddPattern(piece);
    ASSERT_EQ(doc.Save(dir.Path("shirt.gtz"), 1), 1);
    doc.SetPathName(dir.Path("shirt.gtz"));

    CDesignDoc other;
    ASSERT_EQ(other.Open(dir.Path("shirt.gtz")), 1);
    EXPECT_EQ(other.GetStyle()->GetStyleName(), "衬衫");
    EXPECT_EQ(other.GetStyle()->GetCtrlPointCount(), style->GetCtrlPointCount());
    EXPECT_EQ(other.GetStyle()->GetPatternCount(), 1);
    COLORREF background = 0;
    CPreviewList preview;
    other.GetStyle()->GetPreview(&background, &preview);
    EXPECT_EQ(preview.GetCount(), 1);  // the line

    // The edit's backup goes beside the file and holds the change; the push
    // keeps a real copy.
    const int elements = style->GetCtrlPointCount();
    doc.PushUndo();
    AddLine(style, CPoint(0, 5000), CPoint(10000, 5000));
    doc.BackupAfterChange();
    doc.WaitForBackups();
    ASSERT_EQ(other.Open(dir.Path("shirt.bak")), 1);
    EXPECT_EQ(other.GetStyle()->GetCtrlPointCount(), elements + 3);
    ASSERT_EQ(doc.Undo(), 1);
    EXPECT_EQ(doc.GetStyle()->GetCtrlPointCount(), elements);
    EXPECT_EQ(doc.GetStyle()->GetStyleName(), "衬衫");
    ASSERT_EQ(doc.Redo(), 1);
    EXPECT_EQ(doc.GetStyle()->GetCtrlPointCount(), elements + 3);

    // A file of another kind with the design file's first word is refused
    // with the reader's code, and nothing changes. The user is told why once:
    // in the reader's words where it names the failure, else in the
    // document's, under the product title.
    std::string newer = dir.ReadFile("shirt.gtz");
    newer[4] = 113;  // the version after the magic
    std::string noUnits = dir.ReadFile("shirt.gtz");
    noUnits.replace(12, 4, std::string(4, '\0'));  // units per millimetre
    struct Case {
        const char* name;
        std::string bytes;
        const char* text;
        std::string caption;
    } cases[] = {
        {"damaged", noUnits, "不明文件!", GetDefaultMessageCaption()},
        {"cut short", std::string("EGLV") + std::string(3, '\x7f'), "此文件提前结束：文件不完整或已损坏，不能读取。",
         "文件错误"},
        {"newer program", newer,
         "此文件由较新版本的程序写成（文件版本 113），不能读取。", "文件错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.Clear();
        dir.WriteFile("bad.gtz", c.bytes);
        CGStyle* before = doc.GetStyle();
        EXPECT_LT(doc.Open(dir.Path("bad.gtz")), 0);
        EXPECT_EQ(doc.GetStyle(), before);
        ASSERT_EQ(reporter.Count(), 1u);
        EXPECT_EQ(reporter.Last().text, c.text);
        EXPECT_EQ(reporter.Last().caption, c.caption);
    }
    SetDataRootOverride({});
}

// A file whose piece text stands on nothing opens without it, and the user
// is told once how many items went; opened again as saved, nothing is said.
TEST(RealStyleTest, RemovedItemsAreToldOnceOnOpening) {
    SetDefaultSettings();
    CTempDir dir;
    SetDataRootOverride(dir.Path("root"));
    CLanguageFileTexts english("GTZ_En.LAN");
    CRecordingReporter reporter;
    CDesignDoc doc;
    doc.New();
    CGStyle* style = doc.GetStyle();
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    auto* anchor = new CGDPPoint(piece, 0, 1);
    anchor->SetPos(-1, 100, 200);
    piece->AddCtrlPoint(anchor);
    LOGFONT font;
    font.lfHeight = 300;
    auto* text = CGPatternText::CGPatternTextFromParams(piece, anchor, font, "label");
    piece->AddPrimitive(text);
    piece->AddToSize(-1, text);
    ASSERT_EQ(doc.Save(dir.Path("good.gtz"), 1), 1);
    std::string bytes = dir.ReadFile("good.gtz");
    const int pattern[2] = {PK_TEXT, piece->GetCtrlPointIndex(anchor)};
    const std::string needle(reinterpret_cast<const char*>(pattern), sizeof pattern);
    const std::size_t at = bytes.find(needle);
    ASSERT_NE(at, std::string::npos);
    const int nothing = 999;
    std::memcpy(&bytes[at + 4], &nothing, 4);
    dir.WriteFile("damaged.gtz", bytes);

    CDesignDoc other;
    ASSERT_EQ(other.Open(dir.Path("damaged.gtz")), 1);
    EXPECT_EQ(other.GetStyle()->GetPatternAt(0)->GetPrimitiveCount(), 0);
    ASSERT_EQ(reporter.Count(), 1u);
    EXPECT_EQ(reporter.Last().caption, "File Error");
    EXPECT_NE(reporter.Last().text.find('1'), std::string::npos) << reporter.Last().text;
    reporter.Clear();
    ASSERT_EQ(other.Open(dir.Path("good.gtz")), 1);
    EXPECT_EQ(reporter.Count(), 0u);
    SetDataRootOverride({});
}

// A file whose dart lost its border opens without the dart, and the document
// says once, as a warning, how many items went.
TEST(RealStyleTest, ItemsOfADamagedFileRemovedWithOneNotice) {
    SetDefaultSettings();
    CTempDir dir;
    SetDataRootOverride(dir.Path("root"));
    CRecordingReporter reporter;
    CDesignDoc doc;
    doc.New();
    CGStyle* style = doc.GetStyle();
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    std::vector<CGDPPoint*> points;
    for (CPoint p : {CPoint(0, 0), CPoint(2000, 0), CPoint(1000, 5000)}) {
        points.push_back(new CGDPPoint(piece, 0, 1));
        points.back()->SetPos(-1, p.x, p.y);
        piece->AddCtrlPoint(points.back());
    }
    auto* line = new CGDPLine(piece, 0, 1);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : {points[0], points[2]}) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = p;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    auto* dart = new CGVDart(piece);  // on no border: a file cannot hold that
    dart->SetParams(CVDartParams{nullptr, points[0], points[1], points[2], line, 1500});
    piece->AddPrimitive(dart);
    piece->AddToSize(-1, dart);
    ASSERT_EQ(doc.Save(dir.Path("darts.gtz"), 1), 1);
    reporter.Clear();

    CDesignDoc other;
    ASSERT_EQ(other.Open(dir.Path("darts.gtz")), 1);
    EXPECT_EQ(other.GetStyle()->GetPatternAt(0)->GetPrimitiveCount(), 0);
    ASSERT_EQ(reporter.Count(), 1u);
    // The document tests run with the Chinese texts.
    EXPECT_EQ(reporter.Last().text, "文件中有 1 个元素找不到它所依附的对象，已被删除。");
    EXPECT_EQ(reporter.Last().caption, "文件错误");
    EXPECT_TRUE(reporter.Last().flags & MB_ICONWARNING);
    SetDataRootOverride({});
}

// The every-kind file with one value of a dart, a pleat, a drill hole, a
// buttonhole, a picture, a quilting or a laser template beyond what the
// model can hold, or a count beyond
// the bytes left, is damaged: the open document keeps its style, name,
// changes and undo, and the user is told once.
TEST(RealStyleTest, DamagedHoleDartAndPleatValuesLeaveTheDocument) {
    SetDefaultSettings();
    CTempDir dir;
    SetDataRootOverride(dir.Path("root"));
    CRecordingReporter reporter;
    const char* root = std::getenv("VL_TEST_DATA");
    std::ifstream in(std::string(root ? root : "tests/fixtures") + "/gtz/every-kind.gtz", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(good.empty());
    // Where a run of ints first stands in the file: the pieces' records come
    // before the trailing block, so each run below names a field of the
    // record itself.
    const auto find = [&](std::initializer_list<int> ints) {
        std::string run;
        for (int v : ints) run.append(reinterpret_cast<const char*>(&v), 4);
        return good.find(run);
    };
    const int beyond = (1 << 28) + 1;
    struct Case {
        const char* name;
        std::size_t at;
        int value;
    } cases[] = {
        {"V dart drill radius", find({64, 1, 0, 0, 0, 300, 0, 1, 500, 200, 0, 10, 11, 12, 13}) + 5 * 4, beyond},
        {"tapered dart notch depth", find({64, 4, 1, 2, 4, 250, 2, 3, 400, 300, 0, 14}) + 8 * 4, -beyond},
        {"knife pleat length count", find({0, 1, 0, -1, 10, 11, 12, 13, 14, 2}) + 9 * 4, 3},
        {"box pleat length", find({0, 0, 0, 15, 16, 17, 18, 19, 2, 0, 2000}) + 10 * 4, beyond},
        {"drill radius", find({8, 9, 7, -1, 1, 1, 1, 1, 1, 1, 150}) + 10 * 4, beyond},
        {"drill gap count", find({3, 1000, 0, 0, 2, 2000, 3000}) + 4 * 4, 0x40000000},
        {"buttonhole dimension", find({1024, 10, -1, -1, 0, 1, 1, 1, 1, 0}) + 12 * 4, -beyond},
        {"picture point", find({2048, 6, 0, 0, 1, 1, 2000, 4500}) + 6 * 4, beyond},
        {"quilting spacing", find({4096, 1, 0, 0, 0, 0, 0, 0, 6, 7}) + 14 * 4, beyond},
        {"laser template width", find({0x40000, 200, 0, 0, 1}) + 4, -beyond},
    };
    CDesignDoc doc;
    doc.New();
    doc.GetStyle()->SetStyleName("Open");
    AddLine(doc.GetStyle(), CPoint(0, 0), CPoint(1000, 0));
    doc.SetModifiedFlag(1);
    doc.PushUndo();
    CGStyle* style = doc.GetStyle();
    const int elements = style->GetCtrlPointCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.at, good.size());
        std::string bytes = good;
        std::memcpy(&bytes[c.at], &c.value, 4);
        dir.WriteFile("bad.gtz", bytes);
        reporter.Clear();
        EXPECT_EQ(doc.Open(dir.Path("bad.gtz")), kReadDamaged);
        EXPECT_EQ(doc.GetStyle(), style);
        EXPECT_EQ(style->GetStyleName(), "Open");
        EXPECT_EQ(style->GetCtrlPointCount(), elements);
        EXPECT_EQ(doc.IsModified(), 1);
        EXPECT_EQ(doc.CanUndo(), 1);
        EXPECT_EQ(reporter.Count(), 1u);
    }
    // The file itself opens.
    dir.WriteFile("good.gtz", good);
    EXPECT_EQ(doc.Open(dir.Path("good.gtz")), 1);
    EXPECT_EQ(doc.GetStyle()->GetPatternCount(), 8);
    SetDataRootOverride({});
}

}  // namespace
