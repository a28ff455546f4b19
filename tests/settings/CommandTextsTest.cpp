// The commands that only a key reaches (the display switches of the switches
// page and the smallest-segment pick) and the equal-parts notice carry their
// prompt and tip in both shipped files, so their actions are not nameless;
// the pieces-by-fabric command's tip is its own text, not its prompt again.
#include "app/LanguageLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string ShippedFile(const char* name) {
    const char* data = std::getenv("VL_TEST_DATA");
    return (std::filesystem::path(data ? data : "tests/fixtures") / ".." / ".." / "resources" / name)
        .lexically_normal()
        .string();
}

TEST(CommandTextsTest, KeyOnlyCommandsAndTheFabricViewHaveTheirTexts) {
    const struct {
        UINT id;
        const char* chinese;  // prompt, line feed, tip
    } rows[] = {
        {24541, "显示/隐藏放码点\n显示/隐藏放码点"},
        {24542, "显示/隐藏非放码点\n显示/隐藏非放码点"},
        {24543, "纸样填充颜色\n纸样填充颜色"},
        {24030, "选择最小曲线段\n选择最小曲线段"},
        {24503, "等份数改变\n等份数改变"},
        {24227, "按布料种类分类显示纸样\n纸样按布料种类分类显示"},
    };
    for (const char* name : {"GTZ_Chs.LAN", "GTZ_En.LAN"}) {
        SCOPED_TRACE(name);
        CLanguageLibrary library;
        std::string error;
        ASSERT_TRUE(library.LoadFile(ShippedFile(name), &error)) << error;
        const bool chinese = std::string(name) == "GTZ_Chs.LAN";
        for (const auto& row : rows) {
            SCOPED_TRACE(row.id);
            const std::string text = library.LoadString(row.id);
            if (chinese) {
                EXPECT_EQ(text, row.chinese);
            } else {
                // A prompt and a tip, each of some words.
                const std::size_t br = text.find('\n');
                ASSERT_NE(br, std::string::npos) << text;
                EXPECT_GT(br, 3u);
                EXPECT_GT(text.size() - br - 1, 3u);
            }
        }
    }
}

}  // namespace
