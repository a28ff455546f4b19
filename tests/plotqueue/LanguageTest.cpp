// The plot queue speaks the design program's language: the file the design
// program writes is read back as Chinese or English, a damaged one leaves the
// default (Chinese), and every text has both forms.
#include "TestSupport.h"

#include "output/PlotHandOver.h"
#include "plotqueue/SpindrelStrings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Leaves the default language behind for the other tests.
struct CChineseAfter {
    ~CChineseAfter() { SetSpindrelChinese(true); }
};

TEST(SpindrelLanguageTest, TheFileSaysChineseOrEnglish) {
    const struct {
        const char* text;
        bool chinese;
    } cases[] = {
        {"1\n", true},  {"2\n", true},  {"3\n", false}, {"4\r\n", false}, {"3", false},      {"  3\n", true},
        {"", true},     {"x", true},    {"3 x\n", true}, {"33\n", true},   {"0003\n", true}, {"-3\n", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageTextIsChinese(c.text), c.chinese) << '"' << c.text << '"';
}

// What the design program writes is what the queue reads; the file is
// rewritten only when the choice changes, and a missing file is Chinese.
TEST(SpindrelLanguageTest, TheQueueFollowsWhatTheDesignProgramWrote) {
    const CChineseAfter restore;
    CTempRoot root;
    const CSpindrelPaths paths = root.Paths();
    LoadSpindrelLanguage(paths.LanguagePath());
    EXPECT_TRUE(IsSpindrelChinese());

    std::string error;
    ASSERT_TRUE(WritePlotQueueLanguage(paths.m_strDataRoot, 3, &error)) << error;
    LoadSpindrelLanguage(paths.LanguagePath());
    EXPECT_FALSE(IsSpindrelChinese());
    EXPECT_EQ(LoadSpindrelString(IDS_PORT_OPEN_FAILED), "The port cannot be opened!");
    EXPECT_EQ(LoadSpindrelString(IDS_LABEL_BAUD), "&Baud rate");

    ASSERT_TRUE(WritePlotQueueLanguage(paths.m_strDataRoot, 1, &error)) << error;
    LoadSpindrelLanguage(paths.LanguagePath());
    EXPECT_TRUE(IsSpindrelChinese());
    EXPECT_EQ(LoadSpindrelString(IDS_PORT_OPEN_FAILED), "通讯口不能打开!");

    // A long file is no choice of the design program's.
    std::ofstream(paths.LanguagePath()) << "3" << std::string(100, ' ') << "\n";
    LoadSpindrelLanguage(paths.LanguagePath());
    EXPECT_TRUE(IsSpindrelChinese());
}

TEST(SpindrelLanguageTest, EveryTextHasBothLanguages) {
    const CChineseAfter restore;
    const int ids[] = {IDS_PARITY_EVEN,        IDS_PARITY_ODD,        IDS_PARITY_NONE,       IDS_PARITY_MARK,
                       IDS_PARITY_SPACE,       IDS_DELETE_QUESTION,   IDS_COLUMN_FILE,       IDS_COLUMN_STATE,
                       IDS_CAPTION,            IDS_EXIT_QUESTION,     IDS_NO_PORT,           IDS_PORT_OPEN_FAILED,
                       IDS_SENDING,            IDS_WAITING,           IDS_PAUSED,            IDS_NO_DATA_FOLDER,
                       IDS_SEND_FAILED,        IDS_SERIAL_UNSUPPORTED, IDS_PORT_DEVICE_REASON, IDS_PORT_MAPPED_LINE,
                       IDS_PORT_MAPPED_DEFAULT, IDS_PORT_NO_DEVICE,   IDS_FILE_CHANGED,      IDS_BUTTON_OK,
                       IDS_BUTTON_CANCEL,      IDS_COMM_SETUP_CAPTION, IDS_DATA_DIR_CAPTION,  IDS_LABEL_BAUD,
                       IDS_LABEL_DATA_BITS,    IDS_LABEL_PARITY,      IDS_LABEL_STOP_BITS,   IDS_LABEL_FLOW,
                       IDS_LABEL_PORT};
    for (int id : ids) {
        SetSpindrelChinese(true);
        const std::string chinese = LoadSpindrelString(id);
        SetSpindrelChinese(false);
        const std::string english = LoadSpindrelString(id);
        EXPECT_FALSE(chinese.empty()) << id;
        EXPECT_FALSE(english.empty()) << id;
        // The English texts are plain ASCII but for the arrows of the port rule.
        for (unsigned char c : english)
            if (id != IDS_PORT_MAPPED_DEFAULT) {
                EXPECT_LT(c, 0x80) << id << ": " << english;
            }
        // The printf forms keep their markers in both.
        for (const char* marker : {"%s", "%d", "%1$s", "%2$s"})
            EXPECT_EQ(chinese.find(marker) == std::string::npos, english.find(marker) == std::string::npos)
                << id << " " << marker;
    }
}

}  // namespace
