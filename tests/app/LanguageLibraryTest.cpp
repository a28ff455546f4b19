// Language files: the format's parser with damaged input, the file of each
// language index, the fallbacks to English and to the built-in texts, and the
// shipped files themselves, with the commands' own texts.
#include "app/LanguageLibrary.h"
#include "widgets/grid/LengthMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// VL_TEST_DATA names the fixtures folder, and the resources folder lies two levels above it.
// Without the variable the tests have to run from the folder that holds tests/fixtures.
std::string SourceFile(const std::string& name) {
    const char* data = std::getenv("VL_TEST_DATA");
    return (fs::path(data ? data : "tests/fixtures") / ".." / ".." / "resources" / name).lexically_normal().string();
}

// Owns one fresh folder on disk for the length of a test. The destructor deletes it with its
// contents, so a library path built from it is good only while the object lives.
class CTempFolder {
public:
    CTempFolder() {
        // A writable array rather than a pointer to a literal, because mkdtemp replaces the six X
        // characters in place.
        char pattern[] = "/tmp/vl_lan_XXXXXX";
        m_path = ::mkdtemp(pattern);
        // The trailing slash lets file names be appended directly, here and in the tests that
        // compare full paths.
        m_path += '/';
    }
    ~CTempFolder() { fs::remove_all(m_path); }
    const std::string& Path() const { return m_path; }
    // Replaces an existing file of that name. The stream is a temporary, so it is flushed and
    // closed before the function returns and the next load sees the whole text.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(m_path + name, std::ios::binary) << text;
    }
    // copy_file throws when the target already exists, so a file is copied in first and
    // overwritten with Write afterwards.
    void Copy(const std::string& name) const { fs::copy_file(SourceFile(name), m_path + name); }

private:
    std::string m_path;
};

// One text runs through the three section kinds, with ids in hexadecimal and in decimal, a comment
// line, indented menu lines and a popup inside a popup.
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
    // The file text holds a backslash and the letter n, and the parser turns the pair into a real
    // line feed.
    EXPECT_EQ(lib.LoadString(24192), "撤消最后一步操作\n撤消");
    // An id the library lacks loads as an empty string, not as an error.
    EXPECT_EQ(lib.LoadString(7), "");
    const auto* menu = lib.FindMenu(101);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->size(), 1u);
    const CMenuEntry& file = menu->front();
    EXPECT_EQ(file.m_kind, CMenuEntry::Popup);
    // The item, the separator and the inner popup. The first END closes the inner popup and the
    // second the outer one, so "更多" counts as a child and not as a second top-level entry.
    ASSERT_EQ(file.m_children.size(), 3u);
    EXPECT_EQ(file.m_children[0].m_nId, 24183u);
    EXPECT_EQ(file.m_children[0].m_strText, "新建(&N)\tCtrl+N");
    EXPECT_EQ(file.m_children[1].m_kind, CMenuEntry::Separator);
    EXPECT_EQ(file.m_children[2].m_children.size(), 1u);
    const auto* accels = lib.FindAccelerators(101);
    ASSERT_NE(accels, nullptr);
    ASSERT_EQ(accels->size(), 3u);
    // Entries keep the order of the file. The modifiers become flags beside FVIRTKEY, and the key
    // itself is a virtual key code.
    EXPECT_EQ((*accels)[0], (CAccelEntry{FVIRTKEY | FCONTROL | FALT | FSHIFT, 'G', 24708}));
    EXPECT_EQ((*accels)[1], (CAccelEntry{FVIRTKEY, 0x1B, 24217}));
    // A lower-case letter in the file means the same key as the capital and does not add FSHIFT.
    EXPECT_EQ((*accels)[2], (CAccelEntry{FVIRTKEY, 'F', 24221}));
    // The name is built back from the flags and the key, in the same modifier order as the file's
    // spelling.
    EXPECT_EQ(AccelKeyName((*accels)[0]), "Ctrl+Alt+Shift+G");
}

// Loading is all or nothing: each case first gives a new library one good string, then loads a
// damaged text over it, and the string has to survive the refusal.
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
        // This load must succeed, otherwise the check for "kept" below would say nothing about the
        // refused one.
        ASSERT_TRUE(lib.LoadText("VLLAN 1\n[Strings]\n9 = kept\n", &error));
        EXPECT_FALSE(lib.LoadText(c.text, &error));
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test and the message may continue with details.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(lib.LoadString(9), "kept");
    }
}

// An index selects both a file name and a language code, and the two are independent: indexes 4
// and 8 have files of their own yet share code 3 with English.
TEST(LanguageLibrary, FileAndCodeOfEveryIndex) {
    struct Case {
        int index;
        const char* file;
        int code;
    };
    // The last two rows are the fallback: 9 and -1 both give the English file with code 3.
    const Case cases[] = {{0, "GTZ_Chs.LAN", 1}, {1, "GTZ_Cht.LAN", 2}, {2, "GTZ_En.LAN", 3}, {3, "GTZ_Thi.LAN", 4},
                          {4, "GTZ_VIT.LAN", 3}, {8, "GTZ_RUS.LAN", 3}, {9, "GTZ_En.LAN", 3},  {-1, "GTZ_En.LAN", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CLanguageFile f = LanguageFileForIndex(c.index);
        // Compares the characters, since comparing the two pointers would test addresses.
        EXPECT_STREQ(f.m_pszFile, c.file);
        EXPECT_EQ(f.m_nCode, c.code);
    }
}

// The steps build on each other: the folder starts with two good files, then the Chinese one is
// damaged, then the English one is removed. Moving a step changes what the later choices find.
TEST(LanguageLibrary, FallsBackToEnglishThenToBuiltInTexts) {
    CTempFolder folder;
    folder.Copy("GTZ_Chs.LAN");
    folder.Copy("GTZ_En.LAN");

    CLanguageChoice chinese = ChooseLanguageLibrary(folder.Path(), 0);
    EXPECT_EQ(chinese.m_nCode, 1);
    // An empty notice means that the requested language itself was loaded.
    EXPECT_TRUE(chinese.m_strNotice.empty());
    EXPECT_EQ(chinese.m_pLibrary->LoadString(20017), "存储档案吗?");
    EXPECT_EQ(chinese.m_pLibrary->GetPath(), folder.Path() + "GTZ_Chs.LAN");

    // Traditional Chinese is not shipped: English, with a notice naming the file.
    CLanguageChoice missing = ChooseLanguageLibrary(folder.Path(), 1);
    // The code follows the library really loaded: index 1 would have code 2, but the English
    // fallback reports 3.
    EXPECT_EQ(missing.m_nCode, 3);
    EXPECT_NE(missing.m_strNotice.find("GTZ_Cht.LAN"), std::string::npos);
    EXPECT_EQ(missing.m_pLibrary->GetPath(), folder.Path() + "GTZ_En.LAN");

    // A damaged file counts as missing.
    folder.Write("GTZ_Chs.LAN", "VLLAN 1\n[Strings]\nnonsense\n");
    CLanguageChoice damaged = ChooseLanguageLibrary(folder.Path(), 0);
    EXPECT_EQ(damaged.m_pLibrary->GetPath(), folder.Path() + "GTZ_En.LAN");
    // The parser's own message is carried into the notice, so the user can be told which line is
    // wrong.
    EXPECT_NE(damaged.m_strNotice.find("line 3"), std::string::npos);

    // Without the English file the program's own texts remain.
    fs::remove(folder.Path() + "GTZ_En.LAN");
    // By now the Chinese file is damaged and the English one gone, so neither can be loaded.
    CLanguageChoice builtIn = ChooseLanguageLibrary(folder.Path(), 0);
    EXPECT_EQ(builtIn.m_nCode, 3);
    // The built-in library comes from no file, and its empty path is what tells it from a loaded
    // one.
    EXPECT_TRUE(builtIn.m_pLibrary->GetPath().empty());
    EXPECT_EQ(builtIn.m_pLibrary->LoadString(IDS_IDLE_PROMPT), "Ready");
    EXPECT_NE(builtIn.m_strNotice.find("built-in"), std::string::npos);
}

TEST(LanguageLibrary, ShippedFilesAgreeOnMenusAndAccelerators) {
    CLanguageLibrary chs, en;
    std::string error;
    ASSERT_TRUE(chs.LoadFile(SourceFile("GTZ_Chs.LAN"), &error)) << error;
    ASSERT_TRUE(en.LoadFile(SourceFile("GTZ_En.LAN"), &error)) << error;
    // The texts compiled into the program equal those of the English file, id for id, so a string
    // changed in one has to be changed in the other as well.
    EXPECT_EQ(BuiltInEnglishLibrary()->Strings(), en.Strings());

    // The accelerator table has its 57 key bindings in both languages.
    ASSERT_NE(chs.FindAccelerators(IDR_MAINFRAME), nullptr);
    EXPECT_EQ(chs.FindAccelerators(IDR_MAINFRAME)->size(), 57u);
    EXPECT_EQ(*chs.FindAccelerators(IDR_MAINFRAME), *en.FindAccelerators(IDR_MAINFRAME));

    // Both menus hold the same commands, and the two files hold the same
    // strings: a text missing from one language shows the built-in English
    // or nothing at all.
    auto commands = [](const CLanguageLibrary& lib) {
        // A multiset counts repeats: a command that stands twice in one language's menu must stand
        // twice in the other's. Order and nesting are not compared.
        std::multiset<UINT> ids;
        // A lambda cannot call itself by name, so it receives itself as the first argument. Popups
        // add no id, only their children do.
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
    // Checks ids only, since the texts naturally differ. The second loop goes the other way, and
    // together they show that the two id sets are equal.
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
        // Only the Chinese captions put the key in brackets after the text, so the bracket check
        // further down is limited to that file.
        const bool chinese = std::string(name) == "GTZ_Chs.LAN";
        int keys = 0;
        // Returns the lower-case key or 0 for none. The scan stops at the tab, so the shortcut
        // text after it is ignored: "新建(&N)\tCtrl+N" gives 'n'. A doubled "&&" stands for a plain
        // ampersand and is stepped over, so "A && &B" gives 'b'.
        auto key = [](const std::string& text) -> int {
            for (size_t i = 0; i + 1 < text.size() && text[i] != '\t'; ++i) {
                if (text[i] != '&') continue;
                if (text[i + 1] == '&') {
                    ++i;
                    continue;
                }
                // The cast is needed because tolower is undefined for negative values, which UTF-8
                // bytes are where char is signed.
                return std::tolower(static_cast<unsigned char>(text[i + 1]));
            }
            return 0;
        };
        auto walk = [&](auto&& self, const std::vector<CMenuEntry>& entries) -> void {
            // A new map for each list of entries, so keys have to differ only among neighbours in
            // one menu, and a submenu may use its parent's letters again.
            std::map<int, const CMenuEntry*> taken;
            for (const CMenuEntry& e : entries) {
                self(self, e.m_children);
                const int k = key(e.m_strText);
                if (!k) continue;
                ++keys;
                // emplace leaves an existing entry alone, so on a clash "at" still points to the
                // first item with that key and the message can name both.
                const auto [at, fresh] = taken.emplace(k, &e);
                if (fresh) continue;
                // Records the failure without stopping, so one run lists all the clashes of both
                // files.
                ADD_FAILURE() << "\"" << at->second->m_strText << "\" and \"" << e.m_strText << "\" share one key";
            }
        };
        for (const auto& [id, menu] : library.Menus()) {
            SCOPED_TRACE(id);
            walk(walk, menu);
        }
        // Guards against an empty pass: if the menus or their "&" marks were not read, there would
        // be no clashes to find either.
        EXPECT_GT(keys, 40);
        // Every "(&X" of a Chinese item is closed.
        if (chinese)
            for (const auto& [id, menu] : library.Menus()) {
                auto closed = [&](auto&& self, const std::vector<CMenuEntry>& entries) -> void {
                    for (const CMenuEntry& e : entries) {
                        self(self, e.m_children);
                        // Without a tab, find returns npos and substr keeps the whole caption.
                        const std::string text = e.m_strText.substr(0, e.m_strText.find('\t'));
                        const size_t open = text.find("(&");
                        if (open != std::string::npos) {
                            // The bracket, the ampersand and a one-byte letter take three places,
                            // so in "(&F)" the closing bracket is at open + 3. A missing bracket
                            // gives npos and fails as well.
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
        // The length menu functions below take no library argument, so the scope has to be set up
        // before they are called. Declared after the library, it is also destroyed before it.
        CStringSourceScope scope(&library);
        // The three rows with empty text are ids outside the menu: 24625 and 24701 lie directly
        // beside its first and last command and belong to tools in the command table below. One
        // caption can belong to two commands, as "1/16" does to 24626 and 24671.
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
        // The counts follow from the ids: 24670 to 24700 are the 31 steps from 1/32 to 31/32, so
        // 24685 is 16/32, shown as "1/2". 24626 to 24643 are 18 commands, which the separator
        // brings to 19, and 24663 to 24669 are the 7 eighths.
        EXPECT_EQ(LengthPopupItems(LENGTH_POPUP_THIRTYSECONDS).size(), 31u);
        EXPECT_EQ(LengthPopupItems(LENGTH_POPUP_SIXTEENTHS).size(), 19u);  // with the separator
        EXPECT_EQ(LengthPopupItems(LENGTH_POPUP_DECIMAL).size(), 20u);
        EXPECT_EQ(LengthPopupItems(LENGTH_POPUP_EIGHTHS).size(), 7u);
    }
}

// The command texts the shipped files give: a command's string is its
// status-line text, a line feed, then its tooltip (the button's name). The
// Chinese file holds each command's own words, both halves; the English file
// says the same: where the two Chinese halves are one text, so are the
// English ones, and where the status text describes the command, the English
// one does too. A tool's step prompts are strings of their own, never a
// command's status text. The table: each command's status text (null where
// only its tooltip is given as its own word) and tooltip, as the Chinese file
// holds them.
struct CCommandText {
    UINT m_nId;
    const char* m_pszStatus;
    // Null where the tooltip is not compared, as in the row of 24400, which gives a status text
    // only.
    const char* m_pszTip;
};
// Spaces count here: the status text of 24534 ends in one and its tooltip does not, and the
// Chinese file is compared exactly. A null half switches off its own check and also the comparison
// of the two halves in the English test.
const CCommandText kCommandTexts[] = {
    {24013, "加缝份", "加缝份"},
    {24017, "锥型省", "锥型省"},
    {24021, "V型省", "V型省"},
    {24177, nullptr, "放大缩小"},
    {24182, nullptr, "颜色设置"},
    {24192, "撤消最后一步操作", "撤消"},
    {24194, "绘图", "绘图"},
    {24195, "量角器", "量角器"},
    {24200, "橡皮擦 (E)", "橡皮擦 (E)"},
    {24201, nullptr, "剪刀 (W)"},
    {24203, "剪口", "剪口"},
    {24205, "钻孔", "钻孔"},
    {24206, nullptr, "三角板"},
    {24208, "等份规 (D)", "等份规 (D)"},
    {24219, "圆规(C)", "圆规(C)"},
    {24220, nullptr, "调整工具(A)"},
    {24221, nullptr, "智能笔 (F)"},
    {24227, "按布料种类分类显示纸样", "纸样按布料种类分类显示"},
    {24228, nullptr, "矩形 (S)"},
    {24229, "水平垂直线", "水平垂直线"},
    {24233, "对称 (K)", "对称 (K)"},
    {24235, "合并调整(N)", "合并调整(N)"},
    {24237, nullptr, "曲线定长调整"},
    {24246, nullptr, "圆角"},
    {24252, "角度线(L)", "角度线(L)"},
    {24260, nullptr, "旋转(Ctrl+B)"},
    {24265, "做衬", "做衬"},
    {24270, nullptr, "选择纸样控制点"},
    {24273, "布纹线", "布纹线"},
    {24276, "绗缝线", "绗缝线"},
    {24279, "褶", "褶"},
    {24288, "与已相交的两边分别平行且相交的线", "平行交点"},
    {24289, nullptr, "辅助线平行放码"},
    {24291, "与参考线平行且指定距离的放码点", "肩斜线放码"},
    {24294, "对接(J)", "对接(J)"},
    {24301, nullptr, "比拼行走"},
    {24310, nullptr, "重新顺滑曲线"},
    {24322, "移动 (G)", "移动 (G)"},
    {24323, "纸样变闭合辅助线", "纸样变闭合辅助线"},
    {24331, "三点弧线", "三点弧线"},
    {24332, "给定圆心、起止点画圆弧", "CR圆弧"},
    {24349, "转省", "转省"},
    {24350, nullptr, "剪断线 (Shift+C)"},
    {24352, nullptr, "比较长度 (R)"},
    {24353, nullptr, "插入省褶"},
    {24359, "分割、展开、去除余量", "分割、展开、去除余量"},
    {24360, "加省山", "加省山"},
    {24361, "加入/调整工艺图片", "加入/调整工艺图片"},
    {24366, nullptr, "加文字"},
    {24368, nullptr, "对称调整 (M)"},
    {24370, nullptr, "比例尺"},
    {24376, "眼位", "眼位"},
    {24378, "做某点到圆/弧的切线,或者两圆弧之间的切线", "点到圆或两圆之间的切线"},
    {24396, nullptr, "收省"},
    {24400, "仅显示一个纸样", nullptr},
    {24418, "从数化板(数字化仪)读入纸样", "读纸样"},
    {24437, nullptr, "旋转衣片"},
    {24449, nullptr, "线调整"},
    {24452, nullptr, "水平/垂直校正"},
    {24455, "各码按点或线对齐", "各码对齐"},
    {24496, nullptr, "设置线的颜色类型"},
    {24497, "缝迹线", "缝迹线"},
    {24500, "等份数", "等份数"},
    {24520, "褶展开", "褶展开"},
    {24528, "线", "线"},
    {24529, "连角 (V)", "连角 (V)"},
    {24531, "平行调整", "平行调整"},
    {24533, "等距线 (Q)", "等距线 (Q)"},
    {24534, "相交等距线(B) ", "相交等距线(B)"},
    {24535, "靠边 (T)", "靠边 (T)"},
    {24536, "点(P)", "点(P)"},
    {24537, nullptr, "圆弧放码"},
    {24538, "比例调整", "比例调整"},
    {24539, nullptr, "省褶合起调整"},
    {24547, nullptr, "辅助线放码"},
    {24548, nullptr, "分割纸样"},
    {24552, "纸样对称", "纸样对称"},
    {24553, "合并纸样", "合并纸样"},
    {24554, "移动纸样", "移动纸样"},
    {24555, nullptr, "关联/不关联"},
    {24566, nullptr, "智能笔 (F)"},
    {24567, nullptr, "调整工具(A)"},
    {24568, nullptr, "选择纸样控制点"},
    {24569, nullptr, "缩水"},
    {24574, "水平垂直翻转", "水平垂直翻转"},
    {24575, nullptr, "拾取内轮廓"},
    {24576, "曲线替换", "曲线替换"},
    {24578, "对剪口", "对剪口"},
    {24579, nullptr, "袖对刀"},
    {24603, nullptr, "拷贝点放码量"},
    {24605, nullptr, "点随线段放码"},
    {24608, "荷叶边", "荷叶边"},
    {24614, "椭圆", "椭圆"},
    {24620, nullptr, "对称复制纸样局部"},
    {24621, "交接(调校XY值)", "交接(调校XY值)"},
    {24622, "平行移动", "平行移动"},
    {24623, "不平行增加/替换", "不平行增加/替换"},
    {24624, "圆弧展开", "圆弧展开"},
    {24625, "圆弧切角", "圆弧切角"},
    {24701, "旋转省", "旋转省"},
    {24704, "对应线长(调校XY值)", "对应线长(调校XY值)"},
    {24705, nullptr, "曲线拉伸"},
    {24706, nullptr, "整体放大/缩小纸样"},
    {24707, "基准线与选择的两点平行", "角度基准线"},
    {24710, nullptr, "设置临时辅助线"},
    {24712, nullptr, "设定/取消辅助线随边线放码"},
    {24713, nullptr, "修改剪口类型"},
    {24715, nullptr, "平行放码"},
    {24726, "等角放码", "等角放码"},
    {24727, "等角度(调校XY)", "等角度(调校XY)"},
    {24728, "等角度边线延长", "等角度边线延长"},
    {24729, nullptr, "档差标注"},
    {24732, "激光模版", "激光模版"},
};

// Takes a copy and strips spaces only, not tabs or line feeds. Both loops test for empty first, so
// a text of nothing but spaces ends as an empty string.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

// Each row of the table with the status text and the tooltip that the
// shipped file of that name gives its command.
template <class Check>
void ForEachCommandText(const std::string& file, Check check) {
    CLanguageLibrary lib;
    std::string error;
    // A failed ASSERT returns from this function alone, and a caller goes on after it. The
    // function has to return void for the macro to compile.
    ASSERT_TRUE(lib.LoadFile(SourceFile(file), &error)) << error;
    for (const CCommandText& row : kCommandTexts) {
        SCOPED_TRACE(row.m_nId);
        // LoadString gives an empty string for an unknown id, so a missing command is caught here
        // and not mistaken for an empty text.
        ASSERT_NE(lib.FindString(row.m_nId), nullptr);
        const std::string text = lib.LoadString(row.m_nId);
        // Without a line feed, find returns npos and the minimum makes it the text's length: the
        // whole text is then the status and the tooltip is empty. For "绘图\n绘图", 13 bytes in UTF-8,
        // lf is 6 and the tooltip starts at 7.
        const std::size_t lf = std::min(text.find('\n'), text.size());
        // The second minimum keeps the start within the text, because substr throws when it begins
        // past the end.
        check(row, text.substr(0, lf), text.substr(std::min(lf + 1, text.size())));
    }
}

TEST(LanguageLibrary, TheChineseFileGivesEveryCommandItsOwnWords) {
    ForEachCommandText("GTZ_Chs.LAN", [](const CCommandText& row, const std::string& status, const std::string& tip) {
        // The table's words are compared byte for byte, without trimming, so a stray space in the
        // file fails.
        if (row.m_pszStatus) {
            EXPECT_EQ(status, row.m_pszStatus);
        }
        if (row.m_pszTip) {
            EXPECT_EQ(tip, row.m_pszTip);
        }
    });
}

TEST(LanguageLibrary, TheEnglishFileSaysTheSameOfEachCommand) {
    ForEachCommandText("GTZ_En.LAN", [](const CCommandText& row, const std::string& status, const std::string& tip) {
        // Required for each row, also where the table has null for the Chinese status text.
        EXPECT_FALSE(Trimmed(status).empty());
        if (row.m_pszTip) {
            EXPECT_FALSE(Trimmed(tip).empty());
        }
        // Whether the halves are one name or two can be judged only where the table gives both.
        if (!row.m_pszStatus || !row.m_pszTip) return;
        // One name twice stays one name twice; a describing status text
        // stays a description, not the name again.
        if (Trimmed(row.m_pszStatus) == Trimmed(row.m_pszTip)) {
            EXPECT_EQ(Trimmed(status), Trimmed(tip));
        } else {
            EXPECT_NE(Trimmed(status), Trimmed(tip));
        }
    });
}

// Labels and buttons of the tool dialogs whose words their dialogs give
// exactly, in the Chinese file: the parallel adjustment's "Dx =" and
// "Dy =", the per-size values' spaced "均 码".
TEST(LanguageLibrary, TheChineseFileGivesTheDialogsTheirOwnWords) {
    CLanguageLibrary library;
    std::string error;
    ASSERT_TRUE(library.LoadFile(SourceFile("GTZ_Chs.LAN"), &error)) << error;
    const struct {
        UINT id;
        const char* text;
    } rows[] = {{43300, "Dx ="}, {43301, "Dy ="}, {43081, "均 码"}};
    for (const auto& r : rows) {
        // FindString returns null for an absent id, so the assertion has to come before the text
        // is read through the pointer. The comparison is exact, inner spaces included.
        const std::string* text = library.FindString(r.id);
        ASSERT_NE(text, nullptr) << r.id;
        EXPECT_EQ(*text, r.text) << r.id;
    }
}

}  // namespace
