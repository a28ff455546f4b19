// Saving the two files: a target that cannot be written is reported, leaves no
// temporary or half file and keeps an older file as it was; in the grade-rule
// mode both files are replaced or neither.
#include "exchange/ASTMFixtures.h"
#include "platform/RecordingReporter.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ASTMSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = ::testing::TempDir() + "astm-save-" + info->name();
        ASSERT_TRUE(CreateFolderForTest(m_folder));
        for (const std::string& name : FolderNames(m_folder)) {
            const std::string path = m_folder + "/" + name;
            if (::unlink(path.c_str()) != 0) ::rmdir(path.c_str());
        }
    }

    EASTMExportResult Run(const std::string& path, int mode, CRecordingReporter& reporter) {
        return Run(*m_square.style, path, mode, reporter);
    }

    static EASTMExportResult Run(CGStyle& style, const std::string& path, int mode, CRecordingReporter& reporter) {
        std::unique_ptr<CGStyle> copy(new CGStyle());
        copy->CopyFrom(&style);
        CASTMExporter exporter;
        exporter.m_nMode = mode;
        return exporter.Export(copy.get(), path, kASTMTestClock, reporter);
    }

    CSquareStyle m_square{{"M"}};
    std::string m_folder;
};

// A missing folder and a path through a regular file: reported with the
// path, nothing written. (Permission bits do not stop root, so they are not
// used here.)
TEST_F(ASTMSaveTest, UnwritableTargets) {
    WriteAll(m_folder + "/plain", "x");
    for (const std::string& path : {m_folder + "/missing/out.dxf", m_folder + "/plain/out.dxf"}) {
        SCOPED_TRACE(path);
        CRecordingReporter reporter;
        EXPECT_EQ(Run(path, ASTM_MODE_RULE_FILE, reporter), EASTMExportResult::Failed);
        ASSERT_EQ(reporter.Count(), 1u);
        EXPECT_NE(reporter.Last().text.find("Cannot write " + m_folder), std::string::npos);
        EXPECT_EQ(reporter.Last().flags & MB_ICONMASK, MB_ICONERROR);
    }
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"plain"});
}

// The rule file's target cannot be replaced (a folder stands there): the
// older DXF file stays, and no temporary file is left.
TEST_F(ASTMSaveTest, BothOrNeither) {
    const std::string dxf = m_folder + "/style.dxf";
    WriteAll(dxf, "older");
    ASSERT_TRUE(CreateFolderForTest(m_folder + "/style.rul"));
    CRecordingReporter reporter;
    EXPECT_EQ(Run(dxf, ASTM_MODE_RULE_FILE, reporter), EASTMExportResult::Failed);
    ASSERT_EQ(reporter.Count(), 1u);
    EXPECT_NE(reporter.Last().text.find("style.rul"), std::string::npos);
    EXPECT_EQ(ReadAll(dxf), "older");
    EXPECT_EQ(FolderNames(m_folder), (std::vector<std::string>{"style.dxf", "style.rul"}));

    // Without a rule file the DXF file alone is written.
    EXPECT_EQ(Run(dxf, ASTM_MODE_ALL_SIZES, reporter), EASTMExportResult::Written);
    EXPECT_EQ(ReadAll(dxf).substr(0, 9), "  0\r\nSECT");
    ::rmdir((m_folder + "/style.rul").c_str());
    EXPECT_EQ(Run(dxf, ASTM_MODE_RULE_FILE, reporter), EASTMExportResult::Written);
    EXPECT_EQ(ReadAll(m_folder + "/style.rul").substr(0, 18), "ASTM/D13Proposal 1");
}

// A child under a file-size limit smaller than the file: the write fails, the
// failure is reported, the older files stay and no temporary file is left.
TEST_F(ASTMSaveTest, FileSizeLimit) {
    const std::string dxf = m_folder + "/style.dxf";
    WriteAll(dxf, "older dxf");
    WriteAll(m_folder + "/style.rul", "older rul");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CRecordingReporter reporter;
        const EASTMExportResult result = Run(dxf, ASTM_MODE_RULE_FILE, reporter);
        const bool told = reporter.Count() == 1 && reporter.Last().text.find("Cannot write") != std::string::npos;
        ::_exit(result == EASTMExportResult::Failed && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadAll(dxf), "older dxf");
    EXPECT_EQ(ReadAll(m_folder + "/style.rul"), "older rul");
    EXPECT_EQ(FolderNames(m_folder), (std::vector<std::string>{"style.dxf", "style.rul"}));
}

}  // namespace

// A value the file's readers would refuse is never written: a seam pushed past
// the model's edge, or a grade delta between two far sizes (the rule file's;
// every size written whole stays in range). The export is refused with its
// reason and the older files stay.
TEST_F(ASTMSaveTest, ValuesBeyondTheReadersRangeAreNotWritten) {
    constexpr int kEdge = 1 << 28;
    struct Case {
        const char* name;
        bool seamPastTheEdge;
        int mode;
        bool written;
    };
    const Case cases[] = {
        {"seam past the edge, rule file", true, ASTM_MODE_RULE_FILE, false},
        {"seam past the edge, every size", true, ASTM_MODE_ALL_SIZES, false},
        {"far grade delta, rule file", false, ASTM_MODE_RULE_FILE, false},
        {"far grade delta, every size", false, ASTM_MODE_ALL_SIZES, true},
    };
    const std::string dxf = m_folder + "/style.dxf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(dxf, "older dxf");
        WriteAll(m_folder + "/style.rul", "older rul");
        CSquareStyle square({"M", "L"});
        if (c.seamPastTheEdge) {
            // The border's right side 1 mm inside the edge, under a 10 mm seam.
            for (int i = 0; i < 4; ++i) {
                CGDPPoint* corner = square.border->GetCtrlPointByIndex(i)->m_pPoint;
                for (int s = 0; s < 2; ++s) {
                    const CPoint at = corner->GetPos(s);
                    corner->SetPos(s, at.x + kEdge - 10100, at.y);
                }
            }
            square.border->SetModified(-1);
        } else {
            CGDPPoint* hole = PointInSizes(square.piece, {CPoint(-kEdge + 10, 0), CPoint(kEdge - 10, 0)});
            square.Add(new CGDrillHole(square.piece, hole, CGDrillAttr{}));
        }
        CRecordingReporter reporter;
        const EASTMExportResult result = Run(*square.style, dxf, c.mode, reporter);
        if (c.written) {
            EXPECT_EQ(result, EASTMExportResult::Written);
            EXPECT_EQ(ReadAll(dxf).substr(0, 9), "  0\r\nSECT");
            continue;
        }
        EXPECT_EQ(result, EASTMExportResult::Failed);
        ASSERT_EQ(reporter.Count(), 1u);
        EXPECT_EQ(reporter.Last().text, LoadResString(48700));
        EXPECT_EQ(ReadAll(dxf), "older dxf");
        EXPECT_EQ(ReadAll(m_folder + "/style.rul"), "older rul");
        EXPECT_EQ(FolderNames(m_folder), (std::vector<std::string>{"style.dxf", "style.rul"}));
    }
}
