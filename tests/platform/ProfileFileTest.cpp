// The profile file: raw values, case-insensitive names, defaults for missing
// or damaged files, writes that keep the rest of the file.
#include "platform/ProfileFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

// Values are written through one object and read back through a second one on the same path, so
// what is checked is what reached the disk.
TEST(ProfileFileTest, ValuesRoundTripAsPlainStrings) {
    CTempDir dir;
    CProfileFile ini(dir.Path("vl-gtz.ini"));
    EXPECT_EQ(ini.GetProfileString("Settings", "WindowPos", "none"), "none");
    ASSERT_TRUE(ini.WriteProfileString("Settings", "WindowPos", "2,3,-1,-1,-1,-1,10,10,810,610"));
    ASSERT_TRUE(ini.WriteProfileString("Settings", "Quoted", "\"a b\" ; not a comment"));
    ASSERT_TRUE(ini.WriteProfileString("GTZ-Bar0", "Name", "自定义工具栏1"));
    ASSERT_TRUE(ini.WriteProfileInt("GTZ-Bar0", "Visible", -1));
    // An empty value counts as present, so reading it back gives "" and not the caller's default.
    // It is also written after GTZ-Bar0 exists, so it has to be inserted into the earlier section
    // and not appended to the file.
    ASSERT_TRUE(ini.WriteProfileString("Settings", "Empty", ""));

    CProfileFile again(dir.Path("vl-gtz.ini"));
    EXPECT_EQ(again.GetProfileString("Settings", "WindowPos"), "2,3,-1,-1,-1,-1,10,10,810,610");
    EXPECT_EQ(again.GetProfileString("Settings", "Quoted"), "\"a b\" ; not a comment");
    EXPECT_EQ(again.GetProfileString("GTZ-Bar0", "Name"), "自定义工具栏1");
    EXPECT_EQ(again.GetProfileInt("GTZ-Bar0", "Visible", 5), -1);
    EXPECT_EQ(again.GetProfileString("Settings", "Empty", "default"), "");
    // Pins the exact bytes: no spaces around the equals sign, quotes kept as typed, LF line ends
    // and one blank line between sections.
    EXPECT_EQ(dir.ReadFile("vl-gtz.ini"),
              "[Settings]\nWindowPos=2,3,-1,-1,-1,-1,10,10,810,610\nQuoted=\"a b\" ; not a comment\nEmpty=\n"
              "\n[GTZ-Bar0]\nName=自定义工具栏1\nVisible=-1\n");
}

TEST(ProfileFileTest, NamesCompareWithoutCaseAndWritesKeepTheRest) {
    CTempDir dir;
    // The input mixes CRLF ends, padded names, lower-case spellings and a repeated section, to
    // show what a write normalises and what it leaves.
    dir.WriteFile("a.ini",
                  "; written by hand\r\n"
                  "[settings]\r\n"
                  "  windowpos  =  1,2,3  \r\n"
                  "other=x\r\n"
                  "\r\n"
                  "[Settings]\r\n"
                  "Late=ignored\r\n"
                  "[Next]\r\n"
                  "k=v\r\n");
    CProfileFile ini(dir.Path("a.ini"));
    EXPECT_EQ(ini.GetProfileString("SETTINGS", "WindowPos"), "1,2,3");
    // Only the first section of a name is read.
    EXPECT_EQ(ini.GetProfileString("Settings", "Late", "missing"), "missing");
    // The name matches without case, so the existing line is replaced in place and keeps the
    // file's spelling: "  windowpos  =  1,2,3  " becomes "windowpos=4,5,6".
    ASSERT_TRUE(ini.WriteProfileString("Settings", "WINDOWPOS", "4,5,6"));
    // A new key joins the first matching section, after its last entry and ahead of the blank
    // line, so the second [Settings] is not touched.
    ASSERT_TRUE(ini.WriteProfileInt("Settings", "Added", 7));
    EXPECT_EQ(dir.ReadFile("a.ini"),
              "; written by hand\n[settings]\nwindowpos=4,5,6\nother=x\nAdded=7\n\n[Settings]\nLate=ignored\n"
              "[Next]\nk=v\n");
    // The key exists but "v" has no leading digits, so the result is 0; the default 3 is for a
    // missing key.
    EXPECT_EQ(ini.GetProfileInt("next", "K", 3), 0);
}

TEST(ProfileFileTest, IntegersAreReadLikeThePlatformDoes) {
    CTempDir dir;
    dir.WriteFile("n.ini", "[N]\na=42\nb= -17 \nc=12abc\nd=abc\ne=99999999999\nf=-99999999999\ng=+8\n");
    CProfileFile ini(dir.Path("n.ini"));
    struct Case { const char* key; int value; };
    // Parsing stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives
    // 0. Values beyond the int range clamp to its ends, and the default 5 shows up for the missing
    // key alone.
    const Case cases[] = {{"a", 42}, {"b", -17}, {"c", 12}, {"d", 0}, {"e", INT_MAX}, {"f", INT_MIN},
                          {"g", 8}, {"missing", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.GetProfileInt("N", c.key, 5), c.value);
    }
}

TEST(ProfileFileTest, MissingOrDamagedFilesReadAsDefaults) {
    CTempDir dir;
    EXPECT_EQ(CProfileFile(dir.Path("missing.ini")).GetProfileInt("S", "k", 9), 9);
    EXPECT_EQ(CProfileFile(dir.Root().string()).GetProfileString("S", "k", "d"), "d");  // a folder

    std::string junk = "[S]\nk";
    // The NUL is appended as a counted string because a literal would end at it. The name in the
    // file is then "k" plus a NUL, which must not match "k".
    junk += std::string(1, '\0') + "=1\n";
    junk += "\xFF\xFE garbage without equals\n";
    // The "long=" prefix takes this line five bytes over the limit, so its value is ignored while
    // the lines after it are still read.
    junk += "long=" + std::string(CProfileFile::kMaxLineBytes, 'x') + "\n";
    junk += "[S\nj=2\n";
    dir.WriteFile("junk.ini", junk);
    CProfileFile ini(dir.Path("junk.ini"));
    EXPECT_EQ(ini.GetProfileInt("S", "k", 9), 9);
    EXPECT_EQ(ini.GetProfileString("S", "long", "d"), "d");
    EXPECT_EQ(ini.GetProfileInt("S", "j", 9), 2);  // "[S" is no header: j stays in [S]
    // A write keeps the damaged lines it does not understand.
    ASSERT_TRUE(ini.WriteProfileInt("S", "n", 1));
    // The four extra bytes are "n=1" and its newline. The junk already uses LF ends, so nothing
    // else may change the size.
    EXPECT_EQ(dir.ReadFile("junk.ini").size(), junk.size() + 4);

    // The eight leading bytes push the file over the size limit. It is then ignored as a whole,
    // even though k=1 stands right at the start.
    dir.WriteFile("huge.ini", "[S]\nk=1\n" + std::string(CProfileFile::kMaxFileBytes, ';'));
    EXPECT_EQ(CProfileFile(dir.Path("huge.ini")).GetProfileInt("S", "k", 9), 9);
}

TEST(ProfileFileTest, RejectedWritesLeaveTheFileAlone) {
    CTempDir dir;
    CProfileFile ini(dir.Path("r.ini"));
    // A line break in a value does not fail the write: the value is cut there, so "second" cannot
    // become a line of its own.
    ASSERT_TRUE(ini.WriteProfileString("S", "k", "first\nsecond"));
    EXPECT_EQ(ini.GetProfileString("S", "k"), "first");
    std::string before = dir.ReadFile("r.ini");
    // These names could not be read back as written: "=" would end the key early, "]" would end
    // the header early, and a line break would start a new section.
    EXPECT_FALSE(ini.WriteProfileString("S", "a=b", "v"));
    EXPECT_FALSE(ini.WriteProfileString("S", "", "v"));
    EXPECT_FALSE(ini.WriteProfileString("S]", "k", "v"));
    EXPECT_FALSE(ini.WriteProfileString("S", "k\n[T]", "v"));
    EXPECT_FALSE(CProfileFile(dir.Path("no/folder/r.ini")).WriteProfileString("S", "k", "v"));
    EXPECT_EQ(dir.ReadFile("r.ini"), before);
}

TEST(ProfileFileTest, ChangesByAnotherWriterAreSeen) {
    CTempDir dir;
    CProfileFile reader(dir.Path("s.ini"));
    CProfileFile writer(dir.Path("s.ini"));
    // The first read happens before the file exists, so the reader must also notice a file that
    // appears later.
    EXPECT_EQ(reader.GetProfileInt("S", "k", 0), 0);
    ASSERT_TRUE(writer.WriteProfileInt("S", "k", 1));
    EXPECT_EQ(reader.GetProfileInt("S", "k", 0), 1);
    // Going from 1 to 22 makes the file one byte longer, so the two versions differ in size as
    // well as in content.
    ASSERT_TRUE(writer.WriteProfileInt("S", "k", 22));
    EXPECT_EQ(reader.GetProfileInt("S", "k", 0), 22);
}
