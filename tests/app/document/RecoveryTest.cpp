// Backups that hold the last change, recovery after a killed run, and imports
// that never write beside their source: the per-step backup taken once the
// change is done, the run mark that tells a killed run from a clean end, the
// recovered style as unsaved untitled work that Save writes where the user
// says, and an imported style's backups kept out of the import's folder.
#include "app/document/Backups.h"
#include "app/document/DesignDoc.h"
#include "app/document/DocumentHost.h"

#include "TestCodec.h"
#include "model/elements/GStyle.h"
#include "platform/AppFolders.h"
#include "platform/RecordingReporter.h"
#include "platform/TempDir.h"
#include "settings/FileSettings.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class CSaveAsHost : public CDocumentHost {
public:
    std::string AskSaveFileName(const std::string& current) override {
        m_asked.push_back(current);
        return m_strAnswer;
    }
    void StepBackupDue() override { ++m_nDue; }
    std::vector<std::string> m_asked;
    std::string m_strAnswer;
    int m_nDue = 0;
};

// Every file below a folder, by its path relative to it.
std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(std::filesystem::relative(entry.path(), folder).string());
    return names;
}

class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        g_AutoBackup = CAutoBackup();  // on, every step
        SetDataRootOverride(m_dir.Path("root/"));
        std::filesystem::create_directories(m_dir.Path("root/Backup"));
        m_doc = std::make_unique<CDesignDoc>();
        m_doc->SetHost(&m_host);
        m_doc->New();
    }
    void TearDown() override {
        m_doc.reset();
        SetDataRootOverride({});
    }
    // The style name the newest backup of the recovery index holds.
    std::string NewestBackupName() {
        CRestoreIndex index;
        index.Read(GetRestoreIndexPath());
        if (index.m_entries.empty()) return "(no backup)";
        CDesignDoc reader;
        if (reader.Open(index.m_entries.front().m_strPath) != 1) return "(unreadable)";
        return reader.GetStyle()->GetStyleName();
    }
    // One edit as a tool makes it: the push before, the change after, and
    // the shell's call once the event is done.
    void Edit(const std::string& name) {
        m_doc->PushUndo();
        m_doc->GetStyle()->SetStyleName(name);
        m_doc->BackupAfterChange();
        m_doc->WaitForBackups();
    }

    CTempDir m_dir;
    CTestCodec m_codec;
    CRecordingReporter m_reporter;
    CSaveAsHost m_host;
    std::unique_ptr<CDesignDoc> m_doc;
};

// The newest backup holds the edit just made, whatever the document is called
// and wherever its backups go; the push alone asks the shell for the call.
TEST_F(RecoveryTest, TheNewestBackupHoldsTheLastChange) {
    struct Case {
        const char* name;
        const char* path;  // relative to the temporary folder; empty: untitled
        int byStyleName;
        const char* beside;  // the backup beside the file, or null for the slots
    };
    const Case cases[] = {
        {"untitled, numbered slots", "", 0, nullptr},
        {"named, numbered slots", "shirt.gtz", 0, nullptr},
        {"named, beside the file", "shirt.gtz", 1, "shirt.bak"},
        {"new document's name, slots", "untitled/未命名.gtz", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_BackupByStyleName = c.byStyleName;
        std::filesystem::remove_all(m_dir.Path("root/Backup"));
        std::filesystem::create_directories(m_dir.Path("root/Backup"));
        std::filesystem::create_directories(m_dir.Path("untitled"));
        std::filesystem::remove(GetRestoreIndexPath());
        m_doc->SetPathName(*c.path ? m_dir.Path(c.path) : std::string(), false);
        const int due = m_host.m_nDue;
        Edit("first");
        EXPECT_EQ(m_host.m_nDue, due + 1);
        EXPECT_EQ(NewestBackupName(), "first");
        Edit("second");
        EXPECT_EQ(NewestBackupName(), "second");
        // Nothing due: a second call writes nothing more.
        m_doc->BackupAfterChange();
        m_doc->WaitForBackups();
        CRestoreIndex index;
        index.Read(GetRestoreIndexPath());
        if (c.beside) {
            EXPECT_TRUE(std::filesystem::exists(m_dir.Path(c.beside)));
            ASSERT_FALSE(index.m_entries.empty());
            EXPECT_EQ(index.m_entries.front().m_strPath, m_dir.Path(c.beside));
        } else {
            EXPECT_EQ(Listing(m_dir.Path("untitled")), std::set<std::string>{});
            ASSERT_FALSE(index.m_entries.empty());
            EXPECT_EQ(index.m_entries.front().m_strPath.rfind(m_dir.Path("root/Backup/"), 0), 0u);
        }
        std::filesystem::remove(m_dir.Path("shirt.bak"));
    }
}

// The run mark: a fresh start and a clean end tell of nothing; a mark left
// with no holder tells of a run that did not end; a second program running
// beside keeps the mark and is not taken for a crash.
TEST_F(RecoveryTest, TheRunMarkTellsAKilledRunFromACleanEnd) {
    const std::string mark = GetRunMarkerPath();
    {
        CRunMarker first(mark);
        EXPECT_FALSE(first.LastRunEndedUnclean());
        CRunMarker beside(mark);
        EXPECT_FALSE(beside.LastRunEndedUnclean());
    }
    EXPECT_FALSE(std::filesystem::exists(mark));
    {
        // A mark nobody holds, as a killed program leaves it.
        std::FILE* left = std::fopen(mark.c_str(), "w");
        ASSERT_NE(left, nullptr);
        std::fclose(left);
        CRunMarker next(mark);
        EXPECT_TRUE(next.LastRunEndedUnclean());
    }
    CRunMarker after(mark);
    EXPECT_FALSE(after.LastRunEndedUnclean());
}

// A program killed with SIGKILL in the middle of its work: the next start sees
// the run did not end, its newest backup holds the last change, and the
// recovered style is unsaved untitled work that Save writes where asked.
TEST_F(RecoveryTest, AfterAKillTheLastChangeIsRecoveredAndSaveWorks) {
    m_doc.reset();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CRunMarker running(GetRunMarkerPath());
        CDesignDoc doc;
        doc.New();
        doc.PushUndo();
        doc.GetStyle()->SetStyleName("before");
        doc.BackupAfterChange();
        doc.PushUndo();
        doc.GetStyle()->SetStyleName("last change");
        doc.BackupAfterChange();
        doc.WaitForBackups();
        ::raise(SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    CRunMarker start(GetRunMarkerPath());
    EXPECT_TRUE(start.LastRunEndedUnclean());
    CRestoreIndex index;
    index.Read(GetRestoreIndexPath());
    ASSERT_FALSE(index.m_entries.empty());

    m_doc = std::make_unique<CDesignDoc>();
    m_doc->SetHost(&m_host);
    m_doc->New();
    std::filesystem::create_directories(m_dir.Path("work"));
    ASSERT_EQ(m_doc->Open(index.m_entries.front().m_strPath), 1);
    m_doc->MarkRecovered();
    EXPECT_EQ(m_doc->GetStyle()->GetStyleName(), "last change");
    EXPECT_EQ(m_doc->IsModified(), 1);
    EXPECT_EQ(m_doc->IsConverted(), 1);
    // Save asks where, starting from the style's name, never at the backup.
    m_host.m_strAnswer = m_dir.Path("work/recovered.gtz");
    ASSERT_EQ(m_doc->SaveDocument(0), 1);
    ASSERT_EQ(m_host.m_asked.size(), 1u);
    EXPECT_EQ(m_host.m_asked[0], GetDataRoot() + "last change.gtz");
    EXPECT_EQ(m_doc->GetPathName(), m_dir.Path("work/recovered.gtz"));
    EXPECT_EQ(m_doc->IsModified(), 0);
    CDesignDoc reader;
    ASSERT_EQ(reader.Open(m_dir.Path("work/recovered.gtz")), 1);
    EXPECT_EQ(reader.GetStyle()->GetStyleName(), "last change");
}

// An imported style is untitled: its name only suggests the source's base
// name in the work folder, Save asks, and neither its backups (by style name
// too) nor Save As's start touch the import's folder.
TEST_F(RecoveryTest, AnImportLeavesItsSourceFolderUntouched) {
    g_BackupByStyleName = 1;
    std::filesystem::create_directories(m_dir.Path("other/cad"));
    std::filesystem::create_directories(m_dir.Path("work"));
    for (const char* file : {"other/cad/shirt.dxf", "other/cad/shirt.rul"}) {
        std::FILE* f = std::fopen(m_dir.Path(file).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("0\nSECTION\n", f);
        std::fclose(f);
    }
    // The work folder is where the user keeps designs: the last one saved.
    m_host.m_strAnswer = m_dir.Path("work/first.gtz");
    ASSERT_EQ(m_doc->SaveDocument(1), 1);
    const std::set<std::string> before = Listing(m_dir.Path("other"));

    m_doc->AdoptImportedStyle(std::unique_ptr<CGStyle>(MakeTestStyle("Shirt", 3, 2)), m_dir.Path("other/cad/shirt.dxf"));
    EXPECT_EQ(m_doc->GetPathName(), m_dir.Path("work/shirt.gtz"));
    EXPECT_EQ(m_doc->IsModified(), 1);
    Edit("Shirt 2");
    Edit("Shirt 3");
    EXPECT_EQ(NewestBackupName(), "Shirt 3");
    EXPECT_EQ(Listing(m_dir.Path("other")), before);
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("work/shirt.bak")));

    m_host.m_asked.clear();
    m_host.m_strAnswer = m_dir.Path("work/shirt.gtz");
    ASSERT_EQ(m_doc->SaveDocument(0), 1);
    ASSERT_EQ(m_host.m_asked.size(), 1u);
    EXPECT_EQ(m_host.m_asked[0], m_dir.Path("work/shirt.gtz"));
    EXPECT_EQ(Listing(m_dir.Path("other")), before);
    // Saved and named, its backups go beside it again.
    Edit("Shirt 4");
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path("work/shirt.bak")));
}

}  // namespace
