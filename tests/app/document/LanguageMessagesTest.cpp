// The document's messages in the interface language: with the English file a
// missing file, a file cut short and failed saves say so in English, with the
// Chinese file in Chinese, through the real design file reader; the internal
// name of a cause goes to the log only.
#include "app/document/DesignDoc.h"

#include "common/LanguageFileTexts.h"
#include "platform/AppFolders.h"
#include "platform/Log.h"
#include "platform/RecordingReporter.h"
#include "platform/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LanguageMessagesTest, OpenAndSaveFailuresSpeakTheInterfaceLanguage) {
    struct Language {
        const char* file;
        const char* missing;   // then the path and the cause
        const char* endsEarly;
        const char* saveCreate;
        const char* fixedFolder;
        const char* notFound;  // the cause in the system's own words
    } languages[] = {
        {"GTZ_En.LAN", "Failed to open document.", "This file ends early: it is incomplete or damaged and cannot be read.",
         "Error saving the file!",
         "The save folder is not the fixed folder!", "The file was not found."},
        {"GTZ_Chs.LAN", "打开文档失败。", "此文件提前结束：文件不完整或已损坏，不能读取。", "保存文件错误!",
         "存盘目录与限定的目录不符!", "找不到文件。"},
    };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.file);
        CLanguageFileTexts texts(language.file);
        SetDefaultSettings();
        CTempDir dir;
        SetDataRootOverride(dir.Path("root"));
        CRecordingReporter reporter;
        CDesignDoc doc;
        doc.New();

        std::vector<std::string> log;
        const CLogSink previousSink = SetLogSink([&](const std::string& line) { log.push_back(line); });
        ASSERT_LT(doc.Open(dir.Path("missing.gtz")), 1);
        SetLogSink(previousSink);
        ASSERT_EQ(reporter.Count(), 1u);
        // The internal name and the system's reason go to the log, not the box.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("CFileException::fileNotFound"), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(dir.Path("missing.gtz")), std::string::npos) << log[0];
        EXPECT_EQ(reporter.Last().text,
                  std::string(language.missing) + "\r\n" + dir.Path("missing.gtz") + "\r\n" + language.notFound);

        dir.WriteFile("bad.gtz", std::string("EGLV") + std::string(3, '\x7f'));
        EXPECT_LT(doc.Open(dir.Path("bad.gtz")), 1);
        ASSERT_EQ(reporter.Count(), 2u);
        EXPECT_EQ(reporter.Last().text, language.endsEarly);

        EXPECT_EQ(doc.Save(dir.Path("no/such/folder/x.gtz"), 1), 0);
        ASSERT_EQ(reporter.Count(), 3u);
        EXPECT_EQ(reporter.Last().text, language.saveCreate);

        g_FixedSaveFolderOnly = 1;
        g_FixedSaveFolder = dir.Path("fixed/");
        EXPECT_EQ(doc.Save(dir.Path("x.gtz"), 1), 0);
        ASSERT_EQ(reporter.Count(), 4u);
        EXPECT_EQ(reporter.Last().text,
                  std::string(language.fixedFolder) + "\r\n" + dir.Path("x.gtz") + "\r\n" + dir.Path("fixed/"));
        SetDataRootOverride({});
    }
}

}  // namespace
