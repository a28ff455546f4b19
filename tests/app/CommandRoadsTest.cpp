// Every tool command and every switch of the frame can be reached in a fresh
// profile: a menu item, a key or a fixed toolbar (a group's button or its
// fly-out). The custom toolbars and the tool panel start empty, so they count
// for nothing here.
#include "app/CommandRoads.h"
#include "app/LanguageLibrary.h"
#include "app/MainFrame.h"
#include "settings/CommandIds.h"
#include "tools/ToolCatalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path RoadsSourceRoot() {
    const char* data = std::getenv("VL_TEST_DATA");
    return (std::filesystem::path(data ? data : "tests/fixtures") / ".." / "..").lexically_normal();
}

CLanguageLibrary LoadRoadsLibrary(const char* name) {
    CLanguageLibrary library;
    std::string error;
    EXPECT_TRUE(library.LoadFile((RoadsSourceRoot() / "resources" / name).string(), &error)) << name << ": " << error;
    return library;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : "; ") + part;
    return joined;
}

TEST(CommandRoadsTest, EveryToolCommandAndSwitchIsReachableInBothLanguages) {
    std::vector<UINT> commands;
    for (const CToolCommand& row : GetToolCatalog().Commands()) commands.push_back(row.m_nId);
    for (const CViewSwitch& row : ViewSwitches()) commands.push_back(row.m_nId);
    ASSERT_GT(commands.size(), 120u);
    for (const char* file : {"GTZ_En.LAN", "GTZ_Chs.LAN"}) {
        SCOPED_TRACE(file);
        const CLanguageLibrary library = LoadRoadsLibrary(file);
        const CCommandRoadMap roads(library);
        for (UINT id : commands)
            EXPECT_TRUE(roads.IsReachable(id))
                << "command " << id << " (" << library.LoadString(id) << ") is on no menu, key or fixed toolbar";
    }
}

// The commands of the windows' own menus are reached there: each pop-up of
// the length menu by the unit and precision that show it, the size table's
// menus on a name and on a value.
TEST(CommandRoadsTest, TheWindowsMenusAreRoadsOfTheirCommands) {
    const CLanguageLibrary library = LoadRoadsLibrary("GTZ_En.LAN");
    const CCommandRoadMap roads(library);
    const struct {
        UINT id;
        const char* menus;
    } cases[] = {
        {ID_FRACTION_5_16, "Length box or cell: right click (inches in sixteenths)"},
        {ID_FRACTION32_5_16, "Length box or cell: right click (inches in thirty-seconds)"},
        {ID_FRACTION8_1_8, "Length box or cell: right click (inches in halves to eighths)"},
        {ID_DECIMAL_0_5, "Length box or cell: right click (decimal units)"},
        {ID_SIZE_COMPUTE, "Size table: right click on a value"},
        {ID_SIZE_INSERT,
         "Size table: right click on a group, size name or measurement; Automatic pattern making: right click on a "
         "size name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Joined(roads.Of(c.id).m_menus), c.menus);
        EXPECT_TRUE(roads.IsReachable(c.id));
    }
}

// A command that only a key reaches still has its prompt and name: the
// command table shows them, as a menu item or a button shows its own.
TEST(CommandRoadsTest, EveryKeyNamesACommandWithATextInBothLanguages) {
    for (const char* file : {"GTZ_En.LAN", "GTZ_Chs.LAN"}) {
        SCOPED_TRACE(file);
        const CLanguageLibrary library = LoadRoadsLibrary(file);
        const std::vector<CAccelEntry>* keys = library.FindAccelerators(IDR_MAINFRAME);
        ASSERT_NE(keys, nullptr);
        const CCommandRoadMap roads(library);
        for (const CAccelEntry& key : *keys) {
            // A menu item or a button names its command itself.
            const CCommandRoads road = roads.Of(key.m_wCmd);
            if (!road.m_menus.empty() || !road.m_bars.empty()) continue;
            const std::string text = library.LoadString(key.m_wCmd);
            EXPECT_NE(text, "") << "command " << key.m_wCmd;
            EXPECT_NE(text.find('\n'), std::string::npos) << "command " << key.m_wCmd << ": " << text;
        }
    }
}

// The seam line and chord height switches have keys, and the View menu shows
// them with their keys too; the point offset switch sits under Options. Each
// has its prompt text in both languages.
TEST(CommandRoadsTest, TheSeamChordAndOffsetSwitchesAreOnTheirMenus) {
    const struct {
        const char* file;
        UINT id;
        const char* menu;
        const char* key;
    } rows[] = {
        {"GTZ_Chs.LAN", 24544, "显示 > 显示/隐藏缝份线", "F7"},
        {"GTZ_Chs.LAN", 24546, "显示 > 显示/隐藏弦高", "Ctrl+H"},
        {"GTZ_Chs.LAN", 24618, "选项 > 启用点偏移对话框", ""},
        {"GTZ_En.LAN", 24544, "View > Show/hide seam lines", "F7"},
        {"GTZ_En.LAN", 24546, "View > Show/hide chord heights", "Ctrl+H"},
        {"GTZ_En.LAN", 24618, "Options > Use the point offset dialog", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " " + std::to_string(row.id));
        const CLanguageLibrary library = LoadRoadsLibrary(row.file);
        const CCommandRoads road = CCommandRoadMap(library).Of(row.id);
        EXPECT_EQ(Joined(road.m_menus), row.menu);
        EXPECT_EQ(Joined(road.m_keys), row.key);
        EXPECT_NE(library.LoadString(row.id), "");
    }
}

// The view's reference-line commands sit under View beside the show switch;
// the key-only commands of the view and the frame have their texts too, so
// the status bar and the toolbar customising can name them.
TEST(CommandRoadsTest, TheViewsReferenceLineAndKeyOnlyCommandsHaveTextsAndRoads) {
    const struct {
        const char* file;
        UINT id;
        const char* menu;
        const char* key;
        const char* text;
    } rows[] = {
        {"GTZ_Chs.LAN", 24707, "显示 > 角度基准线", "", "基准线与选择的两点平行\n角度基准线"},
        {"GTZ_Chs.LAN", 24708, "显示 > 删除所有基准线", "Ctrl+Alt+Shift+G", "删除所有基准线\n删除所有基准线"},
        {"GTZ_Chs.LAN", 24030, "", "F9", "选择最小曲线段\n选择最小曲线段"},
        {"GTZ_Chs.LAN", 24541, "", "Ctrl+F", "显示/隐藏放码点\n显示/隐藏放码点"},
        {"GTZ_Chs.LAN", 24542, "", "Ctrl+K", "显示/隐藏非放码点\n显示/隐藏非放码点"},
        {"GTZ_Chs.LAN", 24711, "", "Ctrl+U", "所有临时辅助线改为非临时辅助线\n所有临时辅助线改为非临时辅助线"},
        {"GTZ_En.LAN", 24707, "View > Angle reference line", "", nullptr},
        {"GTZ_En.LAN", 24708, "View > Delete all reference lines", "Ctrl+Alt+Shift+G", nullptr},
        {"GTZ_En.LAN", 24030, "", "F9", nullptr},
        {"GTZ_En.LAN", 24541, "", "Ctrl+F", nullptr},
        {"GTZ_En.LAN", 24542, "", "Ctrl+K", nullptr},
        {"GTZ_En.LAN", 24711, "", "Ctrl+U", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " " + std::to_string(row.id));
        const CLanguageLibrary library = LoadRoadsLibrary(row.file);
        const CCommandRoads road = CCommandRoadMap(library).Of(row.id);
        EXPECT_EQ(Joined(road.m_menus), row.menu);
        EXPECT_EQ(Joined(road.m_keys), row.key);
        const std::string text = library.LoadString(row.id);
        if (row.text) {
            EXPECT_EQ(text, row.text);
        }
        // A status text and a name, each of its own.
        const std::size_t cut = text.find('\n');
        ASSERT_NE(cut, std::string::npos) << text;
        EXPECT_GT(cut, 0u);
        EXPECT_LT(cut + 1, text.size());
    }
}

// A menu item counts once per place, the popup path as the menu shows it; a
// fly-out member is told from a group's button; a menu twin takes its toolbar
// command's roads and keeps its own.
TEST(CommandRoadsTest, RoadsComeFromMenusKeysAndBars) {
    CLanguageLibrary library;
    std::string error;
    ASSERT_TRUE(
        library.LoadText("VLLAN 1\n"
                         "[Strings]\n"
                         "10002 = Design toolbar\n"
                         "10003 = Grading toolbar\n"
                         "[Menu 101]\n"
                         "POPUP &View\n"
                         "  ITEM 24709 Show reference lines\n"
                         "  POPUP &More\n"
                         "    ITEM 24185 &Rulers\\tF6\n"
                         "  END\n"
                         "END\n"
                         "POPUP Tools(&T)\n"
                         "  ITEM 24567 Adjust tool\n"
                         "END\n"
                         "[Accelerators 101]\n"
                         "Ctrl+F7 = 24714\n"
                         "F6 = 24185\n",
                         &error))
        << error;
    const CCommandRoadMap roads(library);
    struct Case {
        UINT id;
        const char* menus;
        const char* keys;
        const char* bars;
        UINT twin;
    };
    const Case cases[] = {
        {ID_SHOW_REFERENCE_LINES, "View > Show reference lines", "", "", 0},
        {ID_VIEW_RULERS, "View > More > Rulers", "F6", "", 0},
        {ID_SHOW_SEAM_AMOUNT, "", "Ctrl+F7", "", 0},
        {ID_TOOL_IPEN, "", "", "Design toolbar", 0},
        {ID_TOOL_HVLINE, "", "", "Design toolbar (fly-out)", 0},
        {ID_TOOL_EQUAL_ANGLE_GRADE_XY, "", "", "Grading toolbar (fly-out)", 0},
        {ID_TOOL_MODIFY_MENU, "Tools > Adjust tool", "", "Design toolbar", ID_TOOL_MODIFY},
        {ID_TOOL_IPEN_MENU, "", "", "Design toolbar", ID_TOOL_IPEN},
        {ID_SHOW_STITCH_LINES, "", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const CCommandRoads road = roads.Of(c.id);
        EXPECT_EQ(Joined(road.m_menus), c.menus);
        EXPECT_EQ(Joined(road.m_keys), c.keys);
        EXPECT_EQ(Joined(road.m_bars), c.bars);
        EXPECT_EQ(road.m_nTwinOf, c.twin);
        EXPECT_EQ(roads.IsReachable(c.id), !road.IsEmpty());
    }
    EXPECT_FALSE(roads.IsReachable(ID_SHOW_STITCH_LINES));
}

}  // namespace
