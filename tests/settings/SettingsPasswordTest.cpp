// The settings lock: which entries open it, what a missing or damaged lock
// file does, which of two lock files is in force, what the lock file holds,
// what the set-password option refuses, and the two dialogs on top of it.
#include "settings/SettingsPassword.h"

#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "sizes/SizeDataRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

// Lock files are written below a test data root, and the checks then read them back by explicit
// path or by the default lookup. The checks depend on the file's state: absent lets everyone in,
// valid compares the entry, damaged refuses every entry tried. Lock() supplies the valid file, and
// tests that need another state overwrite it or never call it. The last test drives the two
// dialogs through a scripted runner, while a recording reporter counts the messages they raise.
class SettingsLockTest : public SizeDataRootTest {
protected:
    std::string LockPath() const { return m_root + "Ini/" + kSettingsLockFileName; }
    // The code is passed twice because the writer wants an entry and its repetition to agree. The
    // folder is created first, as the data root may not have "Ini" yet.
    void Lock(const std::string& code) {
        std::filesystem::create_directories(m_root + "Ini");
        std::string error;
        ASSERT_TRUE(WriteSettingsLock(code, code, LockPath(), &error)) << error;
    }
};

// The entry has to match exactly: nothing is trimmed, a longer or shorter text fails, and
// full-width digits do not count as the ASCII ones.
TEST_F(SettingsLockTest, EntriesAgainstTheStoredCode) {
    Lock("24680");
    const struct {
        const char* entry;
        bool opens;
    } cases[] = {
        {"24680", true},   {"", false},        {" 24680", false}, {"24680 ", false},
        {"246801", false}, {"2468", false},    {"13579", false},  {"２４６８０", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(CheckSettingsPassword(c.entry), c.opens);
    }
    EXPECT_TRUE(SettingsPasswordRequired());
    EXPECT_EQ(ReadSettingsLock(LockPath()), ESettingsLock::valid);
}

TEST_F(SettingsLockTest, NoLockFileAsksNothingAndADamagedOneRefusesEverything) {
    EXPECT_FALSE(SettingsPasswordRequired());
    EXPECT_TRUE(CheckSettingsPassword(""));
    {
        CScriptDialogRunner runner;  // any dialog would be a problem
        EXPECT_TRUE(AskSettingsPassword());
        EXPECT_TRUE(AskLockPassword());
        EXPECT_TRUE(runner.Opened().empty());
    }
    Lock("24680");
    // Four of the damaged files are made from these valid bytes, so each of them differs from a
    // working lock in one respect.
    std::string good = FileBytes("Ini/settings.lock");
    const std::string damaged[] = {
        "",
        "garbage",
        good.substr(0, good.size() - 3),                          // digest cut short
        std::string(good).replace(good.find("100000"), 6, "0"),  // iterations out of range
        std::string(good).replace(0, 7, "VLLOCK9"),
        good + " extra",
        std::string(600, 'a'),
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes);
        PutFile("Ini/settings.lock", bytes);
        EXPECT_EQ(ReadSettingsLock(LockPath()), ESettingsLock::damaged);
        EXPECT_TRUE(SettingsPasswordRequired());
        // The right code is among the refused entries: a damaged file must not fall back to the
        // state without a lock, where even an empty entry passes.
        for (const char* entry : {"24680", "", "00000"}) EXPECT_FALSE(CheckSettingsPassword(entry));
    }
}

TEST_F(SettingsLockTest, TheProgramFolderCopyWins) {
    Lock("11111");
    const std::string program = m_root + "program/";
    std::filesystem::create_directories(program + "Ini");
    std::string error;
    ASSERT_TRUE(WriteSettingsLock("22222", "22222", program + "Ini/settings.lock", &error)) << error;
    const std::string active = ActiveSettingsLockFile(program, m_root);
    EXPECT_EQ(active, program + "Ini/settings.lock");
    EXPECT_TRUE(CheckSettingsPassword("22222", active));
    EXPECT_FALSE(CheckSettingsPassword("11111", active));
    // A program folder without a lock file hands over to the data root's copy; with neither
    // present the path is empty.
    EXPECT_EQ(ActiveSettingsLockFile(m_root + "elsewhere/", m_root), LockPath());
    EXPECT_EQ(ActiveSettingsLockFile(m_root + "elsewhere/", m_root + "none/"), "");
}

TEST_F(SettingsLockTest, TheLockFileHoldsOnlyASaltedDigestReadableByItsOwner) {
    Lock("97531");
    const std::string first = FileBytes("Ini/settings.lock");
    EXPECT_EQ(first.find("97531"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(LockPath().c_str(), &st), 0);
    // The mask drops the file type bits of st_mode, leaving the permissions: read and write for
    // the owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The same code again gives another file: the salt is new every time.
    Lock("97531");
    EXPECT_NE(FileBytes("Ini/settings.lock"), first);
    EXPECT_TRUE(CheckSettingsPassword("97531"));
}

// The accepted codes in these tests have five digits. Refused here are a differing repetition, a
// letter, four and six digits, nothing at all, and a leading space that brings the length to five.
TEST_F(SettingsLockTest, TheSetPasswordOptionRefusesBadEntries) {
    std::filesystem::create_directories(m_root + "Ini");
    const struct {
        const char* first;
        const char* second;
    } refused[] = {{"12345", "12346"}, {"1234a", "1234a"}, {"1234", "1234"}, {"123456", "123456"}, {"", ""},
                   {" 1234", " 1234"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.first);
        std::string error;
        EXPECT_FALSE(WriteSettingsLock(c.first, c.second, LockPath(), &error));
        EXPECT_FALSE(error.empty());
        // The message must not repeat what was typed. An empty text would be found in any string,
        // so for the empty entry a character that no message should hold is searched instead.
        EXPECT_EQ(error.find(c.first[0] ? c.first : "\x01"), std::string::npos);
        EXPECT_FALSE(Exists("Ini/settings.lock"));
    }
}

TEST_F(SettingsLockTest, TheTwoDialogsShareTheCheck) {
    Lock("24680");
    CScriptDialogRunner runner;
    CRecordingReporter reporter;
    // The settings password dialog: a wrong entry ends as Cancel, silently.
    runner.ExpectDialog<CSettingsPasswordDlg>(CSettingsPasswordDlg::IDD, [](CSettingsPasswordDlg& d) {
        d.m_strEntry = "24680 ";
        d.OnOK();
    });
    // Expected dialogs are used up in order, so this script serves the second call. The empty
    // entry shows that the wrong text of the first run is not carried over.
    runner.ExpectDialog<CSettingsPasswordDlg>(CSettingsPasswordDlg::IDD, [](CSettingsPasswordDlg& d) {
        EXPECT_EQ(d.m_strEntry, "");
        d.m_strEntry = "24680";
        d.OnOK();
    });
    EXPECT_FALSE(AskSettingsPassword());
    EXPECT_TRUE(AskSettingsPassword());
    EXPECT_EQ(reporter.Count(), 0u);
    // The lock dialog: a wrong entry is reported and the dialog stays open.
    runner.ExpectDialog<CPasswordDlg>(CPasswordDlg::IDD, [&](CPasswordDlg& d) {
        d.m_strEntry = "13579";
        d.OnOK();
        // As the dialog is still open, the second entry is typed into the same object, and its OK
        // is what makes AskLockPassword return true.
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(reporter.Count(), 1u);
        d.m_strEntry = "24680";
        d.OnOK();
    });
    EXPECT_TRUE(AskLockPassword());
    runner.ExpectDialog<CPasswordDlg>(CPasswordDlg::IDD, [](CPasswordDlg& d) { d.OnCancel(); });
    EXPECT_FALSE(AskLockPassword());
    EXPECT_TRUE(runner.Problems().empty());
}

}  // namespace
