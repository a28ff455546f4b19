// The craft picture library chooser without windows, over a folder made for
// the test: it opens in the last library's folder with the first filter,
// lists the matching files (folders never), follows the tree and the filter,
// and OK or a double click gives the chosen path while OK with nothing chosen
// keeps it open. The thumbnails drawn from the stored outlines or crossed, the
// file-name dialog's refusals, and a right click renaming the selected file.
#include "tooldialogs/details/CraftPictureLibDlg.h"

#include "model/file/CraftLibraryFile.h"
#include "platform/RecordingDC.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"
#include "platform/SysColors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace craftpicturelibdlg {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A library whose preview holds the given outlines.
std::vector<BYTE> Library(const std::vector<std::vector<CPoint>>& previews) {
    CCraftLibrary lib;
    lib.bounds = CRect(0, 0, 6000, 6000);
    lib.previews = previews;
    return WriteCraftLibrary(lib);
}

class CraftPictureLibDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = SetDialogRunner(&m_runner);
        std::string pattern = (fs::temp_directory_path() / "vl-piclib-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern + "/";
        fs::create_directories(m_root + "sub");
        fs::create_directories(m_root + "folder.tlb");
        Write(m_root + "a.tlb", Library({{{10, 10}, {50, 10}}}));
        Write(m_root + "B.TLB", Library({{{30, 30}}}));
        Write(m_root + "notes.txt", {'x'});
        Write(m_root + "sub/c.tlb", Library({}));
    }
    void TearDown() override {
        SetDialogRunner(m_previous);
        fs::remove_all(m_root);
    }
    int Run(CDialog& dlg, std::function<void(CCraftPictureLibDlg&)> script) {
        m_runner.ExpectDialog<CCraftPictureLibDlg>(IDD_CRAFT_PICTURE_LIB, script);
        const int result = dlg.DoModal();
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        return result;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> paths) {
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    static int IndexOf(const CCraftPictureLibDlg& d, const std::string& path) {
        const auto at = std::find(d.m_Paths.begin(), d.m_Paths.end(), path);
        return at == d.m_Paths.end() ? -1 : static_cast<int>(at - d.m_Paths.begin());
    }

    CStringTable m_texts{{IDS_CRAFT_LIBRARY_FILTERS, "工艺图库(*.tlb)|*.tlb|All Files (*.*)|*.*|"},
                         {IDS_DUPLICATE_FILE_NAME, "文件重名!"},
                         {IDS_EMPTY_FILE_NAME, "名字不能为空"},
                         {IDS_RENAME_FAILED, "not renamed"}};
    CStringSourceScope m_scope{&m_texts};
    std::string m_root;
    CScriptDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
};

TEST_F(CraftPictureLibDlgTest, TheLastFolderListsItsLibrariesAndOkGivesTheChosenPath) {
    CCraftPictureLibDlg dlg;
    dlg.m_strResultPath = m_root + "a.tlb";
    const int result = Run(dlg, [&](CCraftPictureLibDlg& d) {
        EXPECT_EQ(d.m_strCurrentFolder, m_root);
        EXPECT_EQ(d.m_FilterDescriptions, (std::vector<std::string>{"工艺图库(*.tlb)", "All Files (*.*)"}));
        EXPECT_EQ(d.m_strFilter, "工艺图库(*.tlb)");
        EXPECT_EQ(d.m_tree.GetItemPath(d.m_tree.GetSelectedItem()) + "/", m_root);
        // The extension in any case; a folder named like a library is no file.
        EXPECT_EQ(Sorted(d.m_Paths), (std::vector<std::string>{m_root + "B.TLB", m_root + "a.tlb"}));
        ASSERT_EQ(d.m_list.GetCount(), 2);
        EXPECT_EQ(*static_cast<const std::string*>(d.m_list.GetItemData(1)), d.m_Paths[1]);
        // OK with nothing chosen keeps the dialog open, without a message.
        CRecordingReporter boxes;
        d.OnOK();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(boxes.Count(), 0u);
        // Every file of the folder, folders still left out.
        d.m_nFilter = 1;
        d.OnFilterChanged();
        EXPECT_EQ(d.m_strFilter, "All Files (*.*)");
        EXPECT_EQ(Sorted(d.m_Paths), (std::vector<std::string>{m_root + "B.TLB", m_root + "a.tlb", m_root + "notes.txt"}));
        d.m_list.SetCurSel(IndexOf(d, m_root + "notes.txt"));
        d.OnOK();
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_strResultPath, m_root + "notes.txt");
}

TEST_F(CraftPictureLibDlgTest, TheTreeChoosesTheFolderAndADoubleClickChooses) {
    CCraftPictureLibDlg dlg;
    dlg.m_strResultPath = m_root + "sub/";
    const int result = Run(dlg, [&](CCraftPictureLibDlg& d) {
        EXPECT_EQ(d.m_Paths, (std::vector<std::string>{m_root + "sub/c.tlb"}));
        // Up to the test folder in the tree: its libraries, the filter kept.
        HTREEITEM sub = d.m_tree.GetSelectedItem();
        ASSERT_NE(sub, nullptr);
        ASSERT_NE(sub->parent, nullptr);
        d.m_tree.SelectItem(sub->parent);
        EXPECT_EQ(d.m_strCurrentFolder, m_root);
        EXPECT_EQ(Sorted(d.m_Paths), (std::vector<std::string>{m_root + "B.TLB", m_root + "a.tlb"}));
        d.m_list.SetCurSel(IndexOf(d, m_root + "B.TLB"));
        d.m_list.OnDblClk();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_strResultPath, m_root + "B.TLB");
}

TEST(CraftPictureLibFilters, DescriptionsAndTheirPatterns) {
    EXPECT_EQ(CCraftPictureLibDlg::FilterDescriptions("工艺图库(*.tlb)|*.tlb|All Files (*.*)|*.*|"),
              (std::vector<std::string>{"工艺图库(*.tlb)", "All Files (*.*)"}));
    EXPECT_TRUE(CCraftPictureLibDlg::FilterDescriptions("").empty());
    const struct {
        const char* description;
        std::vector<std::string> patterns;
    } cases[] = {{"工艺图库(*.tlb)", {"*.tlb"}},
                 {"Pictures (*.tlb;*.old) (*.x)", {"*.tlb", "*.old"}},
                 {"No patterns", {}},
                 {"Open (*.tlb", {}},
                 {"Empty ()", {}}};
    for (const auto& c : cases) EXPECT_EQ(CCraftPictureLibDlg::FilterPatterns(c.description), c.patterns) << c.description;
}

// The thumbnail: the outlines offset into the area above the name band, a
// dot for a single point; the cross when there is nothing to read or an
// outline has no point (the other outlines still drawn); the name band in
// the caption colour when selected.
TEST_F(CraftPictureLibDlgTest, ThumbnailsDrawTheStoredOutlinesOrACross) {
    Write(m_root + "gap.tlb", Library({{{0, 0}, {20, 0}}, {}, {{5, 5}}}));
    Write(m_root + "junk.tlb", {'j', 'u', 'n', 'k'});
    const CRect item(100, 200, 180, 280);
    const std::vector<CPoint> cross{{165, 255}, {115, 255}};  // the ends of the two lines
    const struct {
        const char* name;
        std::vector<CPoint> lineEnds;
    } cases[] = {
        {"a", {{160, 211}}},
        {"B", {{140, 232}}},
        {"gap", {{130, 201}, {115, 207}, cross[0], cross[1]}},
        {"junk", {cross[0], cross[1]}},
        {"missing", {cross[0], cross[1]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_root + c.name + (std::string(c.name) == "B" ? ".TLB" : ".tlb");
        for (const bool selected : {false, true}) {
            CRecordingDC dc;
            CPicLibListBox::DrawPreview(dc, item, path, selected);
            std::vector<CPoint> ends;
            bool named = false;
            std::vector<COLORREF> textColours;
            for (const SDCCall& call : dc.GetCalls()) {
                if (call.kind == SDCCall::EKind::LineTo) ends.push_back(call.points[0]);
                if (call.kind == SDCCall::EKind::SetTextColor) textColours.push_back(call.colour);
                if (call.kind == SDCCall::EKind::TextOut) named = named || call.text == c.name;
            }
            EXPECT_EQ(ends, c.lineEnds);
            EXPECT_TRUE(named);
            ASSERT_FALSE(textColours.empty());
            EXPECT_EQ(textColours[0], GetSysColor(selected ? COLOR_WINDOW : COLOR_WINDOWTEXT));
        }
    }
    // Drawn selected, an item becomes the list's current path.
    CPicLibListBox list;
    const std::string path = m_root + "a.tlb";
    CRecordingDC dc;
    DRAWITEMSTRUCT dis;
    dis.itemID = 0;
    dis.pDC = &dc;
    dis.rcItem = item;
    dis.itemData = &path;
    list.DrawItem(dis);
    EXPECT_EQ(list.m_strCurrentPath, "");
    dis.itemState = ODS_SELECTED;
    list.DrawItem(dis);
    EXPECT_EQ(list.m_strCurrentPath, path);
}

TEST_F(CraftPictureLibDlgTest, TheFileNameDialogRefusesEmptyAndTakenNames) {
    const struct {
        const char* typed;
        int result;  // 0: still open
        const char* message;
        const char* nameAfter;
    } cases[] = {{"a", IDCANCEL, "", "a"},
                 {"", 0, "名字不能为空", ""},
                 {"B", 0, "文件重名!", "a"},
                 {"b", IDOK, "", "b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CRecordingReporter boxes;
        CFileNameDlg dlg;
        dlg.m_strName = dlg.m_strStartName = "a";
        dlg.m_ExistingNames = {"a", "B"};
        m_runner.ExpectDialog<CFileNameDlg>(IDD_FILE_NAME, [&](CFileNameDlg& d) {
            d.m_strName = c.typed;
            d.OnOK();
            EXPECT_EQ(d.IsEnded(), c.result != 0);
            EXPECT_EQ(d.m_strName, c.nameAfter);
            if (!d.IsEnded()) d.OnCancel();
        });
        const int result = dlg.DoModal();
        EXPECT_EQ(result, c.result ? c.result : IDCANCEL);
        EXPECT_EQ(boxes.Count(), *c.message ? 1u : 0u);
        if (*c.message) {
            EXPECT_EQ(boxes.Last().text, c.message);
        }
    }
}

// A right click renames the selected file on disk, keeping its extension,
// and the list shows the new path with the same row selected. A name that
// would overwrite a file or leave the folder is refused and said.
TEST_F(CraftPictureLibDlgTest, ARightClickRenamesTheSelectedFile) {
    const struct {
        const char* typed;
        bool renamed;
    } cases[] = {{"folder", false}, {"../out", false}, {"logo", true}};
    CCraftPictureLibDlg dlg;
    dlg.m_strResultPath = m_root + "a.tlb";
    Run(dlg, [&](CCraftPictureLibDlg& d) {
        // Nothing selected: no name is asked for.
        d.m_list.OnRButtonUp();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            const int row = IndexOf(d, m_root + "a.tlb");
            ASSERT_GE(row, 0);
            d.m_list.SetCurSel(row);
            std::vector<std::string> existing;
            m_runner.ExpectDialog<CFileNameDlg>(IDD_FILE_NAME, [&](CFileNameDlg& names) {
                EXPECT_EQ(names.m_strStartName, "a");
                existing = names.m_ExistingNames;
                names.m_strName = c.typed;
                names.OnOK();
            });
            CRecordingReporter boxes;
            d.m_list.OnRButtonUp();
            EXPECT_EQ(m_runner.PendingScripts(), 0u);
            EXPECT_EQ(Sorted(existing), (std::vector<std::string>{"B", "a"}));
            const std::string renamed = m_root + c.typed + ".tlb";
            EXPECT_EQ(fs::is_regular_file(m_root + "a.tlb"), !c.renamed);
            EXPECT_EQ(boxes.Count(), c.renamed ? 0u : 1u);
            if (!c.renamed) continue;
            EXPECT_TRUE(fs::is_regular_file(renamed));
            EXPECT_EQ(d.m_Paths[static_cast<std::size_t>(row)], renamed);
            EXPECT_EQ(*static_cast<const std::string*>(d.m_list.GetItemData(row)), renamed);
            EXPECT_EQ(d.m_list.GetCurSel(), row);
        }
        EXPECT_TRUE(fs::is_directory(m_root + "folder.tlb"));
        EXPECT_FALSE(fs::exists(m_root + "out.tlb"));
        d.OnCancel();
    });
}

}  // namespace craftpicturelibdlg
