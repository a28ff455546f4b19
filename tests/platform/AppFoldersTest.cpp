// Program folder and data root: the executable's folder, the override tests use,
// and the folders the program writes.
#include "platform/AppFolders.h"
#include "platform/ResourceStrings.h"

#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// The returned folder is absolute and ends in a slash, so a file name can be appended to it
// directly. The last check holds only while the test binary is called platform_tests; renaming
// that target breaks it.
TEST(AppFoldersTest, ProgramFolderHoldsTheExecutable) {
    const std::string folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder.front(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "platform_tests"));
}

TEST(AppFoldersTest, OverriddenRootGetsTheWrittenFolders) {
    CTempDir dir;
    const std::string root = (dir.Root() / "deep" / "root").string();
    // The override is state shared by the whole process. It is given without a closing slash and
    // GetDataRoot supplies one. Neither "deep" nor "root" exists yet, so CreateDataFolders has to
    // make the parents as well.
    SetDataRootOverride(root);
    EXPECT_EQ(GetDataRoot(), root + "/");
    EXPECT_EQ(DataFilePath("data", "config.dat"), root + "/data/config.dat");
    std::string error;
    ASSERT_TRUE(CreateDataFolders(&error)) << error;
    for (const char* folder : {"Ini", "data", "Backup", "Plot"})
        EXPECT_TRUE(std::filesystem::is_directory(root + "/" + folder)) << folder;
    // Running again over existing folders is fine.
    EXPECT_TRUE(CreateDataFolders(&error)) << error;

    // A file where a folder should be is reported, in the interface language.
    const CStringTable texts{{46401, "cannot create folder %1: %2"}, {46402, "%1 is not a folder"}};
    // The table has to be in place before CreateDataFolders runs, because the prefix checked below
    // is the text of string 46401 with %1 filled in.
    CStringSourceScope language(&texts);
    dir.WriteFile("blocked", "x");
    SetDataRootOverride(dir.Path("blocked"));
    EXPECT_FALSE(CreateDataFolders(&error));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // starts-with test. The reason put in for %2 is left unchecked.
    EXPECT_EQ(error.rfind("cannot create folder " + dir.Path("blocked") + "/", 0), 0u) << error;

    // An empty string removes the override. Without this, later tests in the same process would
    // still get a root under this test's temporary folder.
    SetDataRootOverride("");
    EXPECT_NE(GetDataRoot(), dir.Path("blocked") + "/");
}

// The branch taken depends on the rights of the user running the test, so either result is
// accepted as long as it fits what access reports.
TEST(AppFoldersTest, WithoutOverrideTheRootIsTheWritableProgramFolder) {
    SetDataRootOverride("");
    const std::string program = GetProgramFolder();
    if (access(program.c_str(), W_OK) == 0) {
        EXPECT_EQ(GetDataRoot(), program);
    } else {
        EXPECT_NE(GetDataRoot().find("vl-gtz/"), std::string::npos);
    }
}

// All inputs arrive as arguments, so the cases need neither real folders nor changed environment
// variables. A writable program folder wins even with XDG and home set, and "/xdg/" and "/home/u"
// both end up with single slashes.
TEST(AppFoldersTest, DataRootRule) {
    struct Case {
        const char* name;
        bool writable;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"writable program folder", true, "/xdg", "/home/u", "/opt/vl/"},
        {"XDG data home", false, "/xdg/", "/home/u", "/xdg/vl-gtz/"},
        {"relative XDG is ignored", false, "rel", "/home/u", "/home/u/.local/share/vl-gtz/"},
        {"no XDG", false, nullptr, "/home/u", "/home/u/.local/share/vl-gtz/"},
        {"empty XDG", false, "", "/home/u/", "/home/u/.local/share/vl-gtz/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseDataRoot("/opt/vl/", c.writable, c.xdg, c.home), c.expected);
    }
}

}  // namespace

namespace {

// Where a file dialog opens: the last folder of that kind while it exists,
// else the data root, else home; never the program's own folder.
TEST(AppFoldersTest, FileDialogsStartInTheLastFolderElseTheDataRootElseHome) {
    CTempDir dir;
    for (const char* folder : {"program", "data", "home", "styles"})
        std::filesystem::create_directories(dir.Root() / folder);
    // The cases below also name "gone" and "missing", which are deliberately not among the folders
    // created here.
    const std::string root = dir.Root().string() + "/";
    const std::string program = root + "program/", data = root + "data/", home = root + "home/";
    const struct {
        const char* name;
        std::string initial, dataRoot, expected;
    } cases[] = {
        {"the last folder", root + "styles/coat.gtz", data, root + "styles/coat.gtz"},
        {"a pattern in the last folder", root + "styles/*.gtz", data, root + "styles/*.gtz"},
        {"the program folder", program + "*.gtz", data, data + "*.gtz"},
        {"a folder that is gone", root + "gone/coat.gtz", data, data + "coat.gtz"},
        {"no folder", "coat.gtz", data, data + "coat.gtz"},
        {"nothing", "", data, data},
        {"the data root is the program folder", program + "coat.gtz", program, home + "coat.gtz"},
        {"no data root yet", "", root + "missing/", home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // When the folder is rejected only the folder part changes: program + "*.gtz" becomes data
        // + "*.gtz", so the name or pattern survives. The exact strings also pin that an empty
        // start gives the bare folder with its slash.
        EXPECT_EQ(FileDialogStart(c.initial, program, c.dataRoot, home), c.expected);
    }
}

}  // namespace
