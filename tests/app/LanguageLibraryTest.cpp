// Language files: the format's parser with damaged input, the file of each
// language index, the fallbacks to English and to the built-in texts, and the
// shipped files themselves.
#include "app/LanguageLibrary.h"
#include "widgets/grid/LengthMenu.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string SourceFile(const std::string& name) {
    const char* data = std::getenv("VL_TEST_DATA");
    return (fs::path(data ? data : "tests/fixtures") / ".." / ".." / "resources" / name).lexically_normal().string();
}

class CTempFolder {
public:
    CTempFolder() {
        char pattern[] = "/tmp/vl_lan_XXXXXX";
        m_path = ::mkdtemp(pattern);
        m_path += '/';
    }
    ~CTempFolder() { fs::remove_all(m_path); }
    const std::string& Path() const { return m_path; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(m_path + name, std::ios::binary) << text;
    }
    void Copy(const std::string& name) const { fs::copy_file(SourceFile(name), m_path + name); }

private:
    std::string m_path;
};

TEST(LanguageLibrary, ParsesStringsMenusAndAccelerators) {
    CLanguageLibrary lib;
    std::string error;
    ASSERT_TRUE(lib.LoadText("VLLAN 1\n# comment\n[Strings]\n0xE000 = 标题\n24192 = 撤消最后一步操作\\n撤消\n"
                             "[Menu 101]\nPOPUP 文档(&F)\n  ITEM 24183 新建(&N)\\tCtrl+N\n  SEPARATOR\n"
                             "  POPUP 更多\n    ITEM 1 a\n  END\nEND\n"
                             "[Accelerators 101]\nCtrl+Alt+Shift+G = 24708\nEsc = 24217\nf = 24221\n",
                             &error))
        << error;
    EXPECT_EQ(lib.LoadString(0xE000), "标题");
    EXPECT_EQ(lib.LoadString(24192), "撤消最后一步操作\n撤消");
    EXPECT_EQ(lib.LoadString(7), "");
    const auto* menu = lib.FindMenu(101);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->size(), 1u);
    const CMenuEntry& file = menu->front();
    EXPECT_EQ(file.m_kind, CMenuEntry::Popup);
    ASSERT_EQ(file.m_children.size(), 3u);
    EXPECT_EQ(file.m_children[0].m_nId, 24183u);
    EXPECT_EQ(file.m_children[0].m_strText, "新建(&N)\tCtrl+N");
    EXPECT_EQ(file.m_children[1].m_kind, CMenuEntry::Separator);
    EXPECT_EQ(file.m_children[2].m_children.size(), 1u);
    const auto* accels = lib.FindAccelerators(101);
    ASSERT_NE(accels, nullptr);
    ASSERT_EQ(accels->size(), 3u);
    EXPECT_EQ((*accels)[0], (CAccelEntry{FVIRTKEY | FCONTROL | FALT | FSHIFT, 'G', 24708}));
    EXPECT_EQ((*accels)[1], (CAccelEntry{FVIRTKEY, 0x1B, 24217}));
    EXPECT_EQ((*accels)[2], (CAccelEntry{FVIRTKEY, 'F', 24221}));
    EXPECT_EQ(AccelKeyName((*accels)[0]), "Ctrl+Alt+Shift+G");
}

TEST(LanguageLibrary, RefusesDamagedFilesAndKeepsWhatItHad) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"no signature", "[Strings]\n1 = a\n", "line 1: not a language file"},
        {"empty", "", "line 1: not a language file"},
        {"entry before section", "VLLAN 1\n1 = a\n", "line 2: an entry before"},
        {"id zero", "VLLAN 1\n[Strings]\n0 = a\n", "line 3: expected <id>"},
        {"id too large", "VLLAN 1\n[Strings]\n65536 = a\n", "line 3: expected <id>"},
        {"duplicate id", "VLLAN 1\n[Strings]\n5 = a\n0x5 = b\n", "line 4: the string id is given twice"},
        {"bad escape", "VLLAN 1\n[Strings]\n5 = a\\q\n", "line 3: a bad escape"},
        {"not utf-8", "VLLAN 1\n[Strings]\n5 = \xB4\xE6\n", "line 3: the line is not UTF-8"},
        {"overlong utf-8", "VLLAN 1\n[Strings]\n5 = \xC0\xAF\n", "line 3: the line is not UTF-8"},
        {"unclosed popup", "VLLAN 1\n[Menu 101]\nPOPUP a\nITEM 1 b\n", "line 4: a popup is not closed"},
        {"end without popup", "VLLAN 1\n[Menu 101]\nEND\n", "line 3: END without POPUP"},
        {"nested too deep",
         "VLLAN 1\n[Menu 1]\nPOPUP a\nPOPUP a\nPOPUP a\nPOPUP a\nPOPUP a\nPOPUP a\nPOPUP a\nPOPUP a\nPOPUP a\n",
         "line 11: popups nested too deep"},
        {"unknown key", "VLLAN 1\n[Accelerators 101]\nHyper+A = 5\n", "line 3: unknown key name"},
        {"unknown section", "VLLAN 1\n[Dialogs]\n", "line 2: unknown section"},
        {"long line", "VLLAN 1\n[Strings]\n5 = " + std::string(9000, 'x') + "\n", "line 3: the line is too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLanguageLibrary lib;
        std::string error;
        ASSERT_TRUE(lib.LoadText("VLLAN 1\n[Strings]\n9 = kept\n", &error));
        EXPECT_FALSE(lib.LoadText(c.text, &error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(lib.LoadString(9), "kept");
    }
}

TEST(LanguageLibrary, FileAndCodeOfEveryIndex) {
    struct Case {
        int index;
        const char* file;
        int code;
    };
    const Case cases[] = {{0, "GTZ_Chs.LAN", 1}, {1, "GTZ_Cht.LAN", 2}, {2, "GTZ_En.LAN", 3}, {3, "GTZ_Thi.LAN", 4},
                          {4, "GTZ_VIT.LAN", 3}, {8, "GTZ_RUS.LAN", 3}, {9, "GTZ_En.LAN", 3},  {-1, "GTZ_En.LAN", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CLanguageFile f = LanguageFileForIndex(c.index);
        EXPECT_STREQ(f.m_pszFile, c.file);
        EXPECT_EQ(f.m_nCode, c.code);
    }
}

TEST(LanguageLibrary, FallsBackToEnglishThenToBuiltInTexts) {
    CTempFolder folder;
    folder.Copy("GTZ_Chs.LAN");
    folder.Copy("GTZ_En.LAN");

    CLanguageChoice chinese = ChooseLanguageLibrary(folder.Path(), 0);
    EXPECT_EQ(chinese.m_nCode, 1);
    EXPECT_TRUE(chinese.m_strNotice.empty());
    EXPECT_EQ(chinese.m_pLibrary->LoadString(20017), "存储档案吗?");
    EXPECT_EQ(chinese.m_pLibrary->GetPath(), folder.Path() + "GTZ_Chs.LAN");

    // Traditional Chinese is not shipped: English, with a notice naming the file.
    CLanguageChoice missing = ChooseLanguageLibrary(folder.Path(), 1);
    EXPECT_EQ(missing.m_nCode, 3);
    EXPECT_NE(missing.m_strNotice.find("GTZ_Cht.LAN"), std::string::npos);
    EXPECT_EQ(missing.m_pLibrary->GetPath(), folder.Path() + "GTZ_En.LAN");

    // A damaged file counts as missing.
    folder.Write("GTZ_Chs.LAN", "VLLAN 1\n[Strings]\nnonsense\n");
    CLanguageChoice damaged = ChooseLanguageLibrary(folder.Path(), 0);
    EXPECT_EQ(damaged.m_pLibrary->GetPath(), folder.Path() + "GTZ_En.LAN");
    EXPECT_NE(damaged.m_strNotice.find("line 3"), std::string::npos);

    // Without the English file the program's own texts remain.
    fs::remove(folder.Path() + "GTZ_En.LAN");
    CLanguageChoice builtIn = ChooseLanguageLibrary(folder.Path(), 0);
    EXPECT_EQ(builtIn.m_nCode, 3);
    EXPECT_TRUE(builtIn.m_pLibrary->GetPath().empty());
    EXPECT_EQ(builtIn.m_pLibrary->LoadString(IDS_IDLE_PROMPT), "Ready");
    EXPECT_NE(builtIn.m_strNotice.find("built-in"), std::string::npos);
}

TEST(LanguageLibrary, ShippedFilesAgreeOnMenusAndAccelerators) {
    CLanguageLibrary chs, en;
    std::string error;
    ASSERT_TRUE(chs.LoadFile(SourceFile("GTZ_Chs.LAN"), &error)) << error;
    ASSERT_TRUE(en.LoadFile(SourceFile("GTZ_En.LAN"), &error)) << error;
    EXPECT_EQ(BuiltInEnglishLibrary()->Strings(), en.Strings());

    // The accelerator table has its 57 key bindings in both languages.
    ASSERT_NE(chs.FindAccelerators(IDR_MAINFRAME), nullptr);
    EXPECT_EQ(chs.FindAccelerators(IDR_MAINFRAME)->size(), 57u);
    EXPECT_EQ(*chs.FindAccelerators(IDR_MAINFRAME), *en.FindAccelerators(IDR_MAINFRAME));

    // Both menus hold the same commands, and the two files hold the same
    // strings: a text missing from one language shows the built-in English
    // or nothing at all.
    auto commands = [](const CLanguageLibrary& lib) {
        std::multiset<UINT> ids;
        auto walk = [&](auto&& self, const std::vector<CMenuEntry>& entries) -> void {
            for (const CMenuEntry& e : entries) {
                if (e.m_kind == CMenuEntry::Command) ids.insert(e.m_nId);
                self(self, e.m_children);
            }
        };
        walk(walk, *lib.FindMenu(IDR_MAINFRAME));
        return ids;
    };
    EXPECT_EQ(commands(chs), commands(en));
    for (const auto& [id, text] : en.Strings()) {
        SCOPED_TRACE(id);
        EXPECT_NE(chs.FindString(id), nullptr);
    }
    for (const auto& [id, text] : chs.Strings()) {
        SCOPED_TRACE(id);
        EXPECT_NE(en.FindString(id), nullptr);
    }
    EXPECT_EQ(chs.LoadString(21008), "未命名.gtz");
    EXPECT_EQ(chs.LoadString(21104), "总纸样数=");
}

// In every menu of both files each item's key (the letter after "&") is its
// own: with two items on one letter Alt+letter lands on the first only, or
// on neither until Enter.
TEST(LanguageLibrary, NoShippedMenuGivesTwoItemsOneKey) {
    for (const char* name : {"GTZ_En.LAN", "GTZ_Chs.LAN"}) {
        SCOPED_TRACE(name);
        CLanguageLibrary library;
        std::string error;
        ASSERT_TRUE(library.LoadFile(SourceFile(name), &error)) << error;
        const bool chinese = std::string(name) == "GTZ_Chs.LAN";
        int keys = 0;
        auto key = [](const std::string& text) -> int {
            for (size_t i = 0; i + 1 < text.size() && text[i] != '\t'; ++i) {
                if (text[i] != '&') continue;
                if (text[i + 1] == '&') {
                    ++i;
                    continue;
                }
                return std::tolower(static_cast<unsigned char>(text[i + 1]));
            }
            return 0;
        };
        auto walk = [&](auto&& self, const std::vector<CMenuEntry>& entries) -> void {
            std::map<int, const CMenuEntry*> taken;
            for (const CMenuEntry& e : entries) {
                self(self, e.m_children);
                const int k = key(e.m_strText);
                if (!k) continue;
                ++keys;
                const auto [at, fresh] = taken.emplace(k, &e);
                if (fresh) continue;
                ADD_FAILURE() << "\"" << at->second->m_strText << "\" and \"" << e.m_strText << "\" share one key";
            }
        };
        for (const auto& [id, menu] : library.Menus()) {
            SCOPED_TRACE(id);
            walk(walk, menu);
        }
        EXPECT_GT(keys, 40);
        // Every "(&X" of a Chinese item is closed.
        if (chinese)
            for (const auto& [id, menu] : library.Menus()) {
                auto closed = [&](auto&& self, const std::vector<CMenuEntry>& entries) -> void {
                    for (const CMenuEntry& e : entries) {
                        self(self, e.m_children);
                        const std::string text = e.m_strText.substr(0, e.m_strText.find('\t'));
                        const size_t open = text.find("(&");
                        if (open != std::string::npos) {
                            EXPECT_EQ(text.find(')', open), open + 3) << text;
                        }
                    }
                };
                closed(closed, menu);
            }
    }
}

// Menu 904, the length pop-ups: the same captions in both files, each the
// text its command types.
TEST(LanguageLibrary, ShippedFilesGiveTheLengthMenu) {
    for (const char* name : {"GTZ_Chs.LAN", "GTZ_En.LAN"}) {
        SCOPED_TRACE(name);
        CLanguageLibrary library;
        std::string error;
        ASSERT_TRUE(library.LoadFile(SourceFile(name), &error)) << error;
        CStringSourceScope scope(&library);
        struct Case {
            UINT id;
            const char* text;
        } cases[] = {
            {24626, "1/16"}, {24631, "3/8"},  {24640, "15/16"}, {24641, "1"},     {24642, "1\"1/2"}, {24643, "2"},
            {24644, "1.0"},  {24654, "0.125"}, {24662, "0.875"}, {24663, "1/8"},  {24669, "7/8"},    {24670, "1/32"},
            {24671, "1/16"}, {24685, "1/2"},  {24700, "31/32"}, {24625, ""},      {24701, ""},       {0, ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            EXPECT_EQ(LengthMenuText(c.id), c.text);
        }
        EXPECT_EQ(LengthPopupItems(LENGTH_POPUP_THIRTYSECONDS).size(), 31u);
        EXPECT_EQ(LengthPopupItems(LENGTH_POPUP_SIXTEENTHS).size(), 19u);  // with the separator
        EXPECT_EQ(LengthPopupItems(LENGTH_POPUP_DECIMAL).size(), 20u);
        EXPECT_EQ(LengthPopupItems(LENGTH_POPUP_EIGHTHS).size(), 7u);
    }
}

}  // namespace
