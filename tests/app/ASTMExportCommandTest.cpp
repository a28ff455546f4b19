// The frame's AAMA/ASTM export command on Qt's offscreen platform: a style
// without pieces is refused with its message, the chooser and the options
// dialog are scripted, either Cancel ends the command, OK writes the file and
// keeps the choices.
#include "AppTestSupport.h"

#include "data/ui/FileChooser.h"
#include "app/MainFrame.h"
#include "exchange/ASTMExportDlg.h"
#include "exchange/ASTMExporter.h"
#include "exchange/ASTMStrings.h"
#include "exchange/ReadDXFFileDlg.h"
#include "model/piece/GBorder.h"
#include "app/CtrlStatusBar.h"
#include "platform/AppFolders.h"
#include "platform/ResourceStrings.h"
#include "model/DesignFileFixtures.h"
#include "platform/AppFolders.h"
#include "platform/ProfileFile.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "platform/TempDir.h"
#include "settings/FileSettings.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class CExportChooser : public CFileChooser {
public:
    CExportChooser() { SetFileChooser(this); }
    ~CExportChooser() override { SetFileChooser(nullptr); }
    std::string ChooseOpenFile(QWidget*, const std::string&, const std::string&) override { return {}; }
    std::string ChooseSaveFile(QWidget*, const std::string&, const std::string& initial, const std::string& filter,
                               const std::string& ext) override {
        m_initials.push_back(initial);
        m_filters.push_back(filter + " " + ext);
        return m_answer;
    }
    std::string m_answer;
    std::vector<std::string> m_initials, m_filters;
};

class ASTMExportCommandTest : public ::testing::Test {
protected:
    ASTMExportCommandTest() : m_profile(DataFilePath("Ini", "vl-gtz.ini")) {
        SetSystemDefaults(CSystemDefaults());
        m_frame = std::make_unique<CMainFrame>(&m_doc, &m_profile, m_folders.ProgramFolder());
        EXPECT_EQ(m_frame->OnCreate(), 0);
        m_doc.SetHasStyle(true);
        m_doc.SetPathName("/work/styles/shirt.gtz");
        std::fill(std::begin(g_ASTMExportOptions), std::end(g_ASTMExportOptions), 1);
    }
    void AddPiece() {
        CGStyle* style = m_doc.GetStyle();
        auto* piece = new CGPattern(style);
        piece->m_strName = "Front";
        style->AddPattern(piece);
        AddRectCurve<CGBorder>(piece, CRect(0, 0, 10000, 10000), 0, 0, style->GetSizeCount() - 1);
    }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    CTestDocument m_doc;
    CProfileFile m_profile;
    CScriptDialogRunner m_runner;
    CExportChooser m_chooser;
    CTempDir m_dir;
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(ASTMExportCommandTest, StyleWithoutPiecesIsRefused) {
    ASSERT_TRUE(m_frame->IsCommandEnabled(ID_EXPORT_ASTM));
    m_frame->OnCommand(ID_EXPORT_ASTM);
    ASSERT_EQ(m_reporter.Count(), 1u);
    EXPECT_EQ(m_reporter.Last().text, "款式中没有纸样，不能输出DXF!");
    EXPECT_TRUE(m_chooser.m_initials.empty());
    EXPECT_TRUE(m_runner.Opened().empty());
}

// Cancel in the chooser, then Cancel in the dialog: nothing is written.
// Then OK: the file is written with the dialog's choices, which are kept.
TEST_F(ASTMExportCommandTest, ChooserDialogAndExport) {
    AddPiece();
    // The chooser starts in the last folder used with the document's name,
    // in the work folder before any file was used.
    const std::string lastFile = g_LastFilePath;
    g_LastFilePath.clear();
    m_frame->OnCommand(ID_EXPORT_ASTM);
    g_LastFilePath = m_dir.Path("coat.gtz");
    m_frame->OnCommand(ID_EXPORT_ASTM);
    ASSERT_EQ(m_chooser.m_initials.size(), 2u);
    EXPECT_EQ(m_chooser.m_initials[0], GetDataRoot() + "shirt.dxf");
    EXPECT_EQ(m_chooser.m_initials[1], m_dir.Path("shirt.dxf"));
    EXPECT_EQ(m_chooser.m_filters[0], "ASTM 文件 (*.dxf)|*.dxf| dxf");
    EXPECT_TRUE(m_runner.Opened().empty());

    const std::string path = m_dir.Path("shirt.dxf");
    m_chooser.m_answer = path;
    m_runner.ExpectDialog<CASTMExportDlg>(CASTMExportDlg::IDD, [](CASTMExportDlg& dlg) { dlg.OnCancel(); });
    m_frame->OnCommand(ID_EXPORT_ASTM);
    EXPECT_FALSE(std::filesystem::exists(path));

    m_runner.ExpectDialog<CASTMExportDlg>(CASTMExportDlg::IDD, [](CASTMExportDlg& dlg, CScriptDialogSite& site) {
        EXPECT_EQ(dlg.m_nContent, 1);
        EXPECT_TRUE(site.Control(CASTMExportDlg::kNotchCtrlPoints).enabled);
        dlg.m_bOutputNotches = 0;
        dlg.OnOutputNotches();
        EXPECT_FALSE(site.Control(CASTMExportDlg::kNotchCtrlPoints).enabled);
        dlg.m_nContent = 2;
        dlg.m_bEnglishText = 0;
        dlg.OnOK();
    });
    m_frame->OnCommand(ID_EXPORT_ASTM);
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("shirt.rul")));  // mode 2 has no rule file
    EXPECT_EQ(g_ASTMExportOptions[0], 0);
    EXPECT_EQ(g_ASTMExportOptions[1], 0);
    EXPECT_EQ(g_ASTMExportOptions[2], 2);
    EXPECT_EQ(m_doc.GetStyle()->GetPatternListCount(), 1);
    EXPECT_EQ(m_reporter.Count(), 0u);

    // The next dialog opens with the kept choices, 2472 disabled.
    m_runner.ExpectDialog<CASTMExportDlg>(CASTMExportDlg::IDD, [](CASTMExportDlg& dlg, CScriptDialogSite& site) {
        EXPECT_EQ(dlg.m_nContent, 2);
        EXPECT_EQ(dlg.m_bOutputNotches, 0);
        EXPECT_FALSE(site.Control(CASTMExportDlg::kNotchCtrlPoints).enabled);
        dlg.OnCancel();
    });
    m_frame->OnCommand(ID_EXPORT_ASTM);
    g_LastFilePath = lastFile;
}

// The status line names the files each content mode wrote (the rule file
// beside the DXF file in the grade-rule mode) until the tool's next step; a
// write that fails or a Cancel leaves the line as it was.
TEST_F(ASTMExportCommandTest, TheStatusLineSaysWhereTheFilesWent) {
    AddPiece();
    constexpr UINT kToolPrompt = 40064;  // the interlining tool's steps
    const std::string before = "before the export";
    const struct {
        const char* name;
        int content;
        bool writable;
        bool cancel;
    } cases[] = {
        {"base size", 0, true, false},  {"with rule file", 1, true, false}, {"all sizes", 2, true, false},
        {"unwritable folder", 1, false, false}, {"cancelled", 0, true, true},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "coat" + std::to_string(++run) + ".dxf";
        const std::string path = m_dir.Path(c.writable ? name : "missing/" + name);
        m_chooser.m_answer = path;
        m_frame->ShowPrompt(kToolPrompt);
        m_frame->SetStatusText(before);
        m_runner.ExpectDialog<CASTMExportDlg>(CASTMExportDlg::IDD, [&c](CASTMExportDlg& dlg) {
            if (c.cancel) return dlg.OnCancel();
            dlg.m_nContent = c.content;
            dlg.OnOK();
        });
        m_frame->OnCommand(ID_EXPORT_ASTM);
        EXPECT_TRUE(m_runner.Problems().empty());
        const std::string shown = m_frame->StatusBar()->GetPaneText(0);
        if (!c.writable || c.cancel) {
            EXPECT_EQ(shown, before);
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(path));
        const std::string rules = CASTMExporter::RulePath(path);
        EXPECT_EQ(std::filesystem::exists(rules), c.content == 1);
        EXPECT_NE(shown.find(path), std::string::npos) << shown;
        EXPECT_EQ(shown.find(rules) != std::string::npos, c.content == 1) << shown;
        EXPECT_EQ(shown, c.content == 1 ? FormatResString(IDS_ASTM_WRITTEN_WITH_RULES, {path, rules})
                                        : FormatResString(IDS_ASTM_WRITTEN, {path}));
        // The tool repeating its prompt as the pointer comes back over the
        // view leaves the notice; its next step's prompt replaces it.
        m_frame->ShowPrompt(kToolPrompt);
        EXPECT_EQ(m_frame->StatusBar()->GetPaneText(0), shown);
        m_frame->ShowPrompt(kToolPrompt + 1);
        EXPECT_EQ(m_frame->StatusBar()->GetPaneText(0), LoadResString(kToolPrompt + 1));
    }
    // The failed write was told in a box; nothing else was.
    EXPECT_EQ(m_reporter.Count(), 1u);
}

// Sizes "L L" and "L_L", which the file would both name "L_L": File >
// Export AAMA/ASTM with a rule file or with all sizes stops in a box naming
// both, writes neither file and leaves the status line; the base size alone
// is written.
TEST_F(ASTMExportCommandTest, SizesTheFileWouldNameAlikeStopTheExport) {
    CGStyle* style = m_doc.GetStyle();
    while (style->GetSizeCount() < 3) style->InsertSize(style->GetSizeCount(), "S", RGB(0, 0, 0), 1, "", 0);
    while (style->GetSizeCount() > 3) style->RemoveSize(style->GetSizeCount() - 1);
    const char* names[] = {"L L", "L_L", "M"};
    for (int i = 0; i < 3; ++i) style->GetSize(i)->SetName(names[i]);
    AddPiece();
    const std::string before = "before the export";
    const struct {
        const char* name;
        int content;
        bool written;
    } cases[] = {{"with rule file", 1, false}, {"all sizes", 2, false}, {"base size", 0, true}};
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir.Path("meet" + std::to_string(++run) + ".dxf");
        m_chooser.m_answer = path;
        m_frame->SetStatusText(before);
        const std::size_t told = m_reporter.Count();
        m_runner.ExpectDialog<CASTMExportDlg>(CASTMExportDlg::IDD, [&c](CASTMExportDlg& dlg) {
            dlg.m_nContent = c.content;
            dlg.OnOK();
        });
        m_frame->OnCommand(ID_EXPORT_ASTM);
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(std::filesystem::exists(path), c.written);
        EXPECT_FALSE(std::filesystem::exists(CASTMExporter::RulePath(path)));
        if (c.written) {
            EXPECT_EQ(m_reporter.Count(), told);
            continue;
        }
        ASSERT_EQ(m_reporter.Count(), told + 1);
        EXPECT_EQ(m_reporter.Last().text, FormatResString(IDS_ASTM_SIZE_NAMES_MEET, {"L L", "L_L"}));
        EXPECT_EQ(m_frame->StatusBar()->GetPaneText(0), before);
    }
    EXPECT_EQ(style->GetSizeCount(), 3);
    EXPECT_EQ(style->GetSize(0)->GetName(), "L L");
}

}  // namespace

namespace {

// Answers File > Open AAMA/ASTM file with a path.
class CImportAnswer {
public:
    explicit CImportAnswer(std::string path) : m_path(std::move(path)) {
        CReadDXFFileDlg::SetView([this](CReadDXFFileDlg& dlg) {
            dlg.OnFileNameOK(m_path, 1, 0, 0, 0);
            return IDOK;
        });
    }
    ~CImportAnswer() { CReadDXFFileDlg::SetView({}); }

private:
    std::string m_path;
};

// Sizes that differ only in blanks at the ends of their names or in the case
// of their letters, exported with File > Export AAMA/ASTM in each mode and
// read back with File > Open AAMA/ASTM file: the base size alone and every
// size through the rule file come back as they were, each size its own with
// the piece whole and graded; every size in its blocks, whose size texts a
// reader takes trimmed and in any case, stops in a box naming two of them
// and writes nothing. So do sizes that English characters write alike ("大"
// is written "4s"). Sizes apart in every way come back so in every mode.
TEST_F(ASTMExportCommandTest, SizesTheImportWouldMakeOneStopTheExportOrComeBackApart) {
    struct CSet {
        const char* name;
        std::vector<std::string> sizes;  // the second is the base size
        int english;                     // "输出字符为英文字符"
        bool meet;                       // with every size in its blocks
    };
    const CSet sets[] = {{"blanks at the ends", {" S", "S", "S "}, 0, true},
                         {"letter case", {"A", "a", "B"}, 0, true},
                         {"English characters", {"大", "4s", "L"}, 1, true},
                         {"apart", {"S", "M", "L"}, 0, false},
                         {"apart in English characters", {"S", "M", "L"}, 1, false}};
    int run = 0;
    for (const CSet& set : sets)
        for (int mode : {0, 1, 2}) {
            SCOPED_TRACE(std::string(set.name) + ", mode " + std::to_string(mode));
            m_doc.NewDocument();
            CGStyle* style = m_doc.GetStyle();
            for (int i = 0; i < 3; ++i)
                style->InsertSize(i, set.sizes[static_cast<std::size_t>(i)], RGB(0, 0, 0), 1, "", 0);
            style->SetBaseSize(1);
            auto* piece = new CGPattern(style);
            piece->m_strName = "Back";
            style->AddPattern(piece);
            AddRectCurve<CGBorder>(piece, CRect(0, 0, 10000, 10000), 500, 0, 2);
            std::vector<CRect> bounds;
            for (int s = 0; s < 3; ++s) bounds.push_back(piece->GetSizeBounds(s));
            const std::string path = m_dir.Path("sizes" + std::to_string(++run) + ".dxf");
            m_chooser.m_answer = path;
            const std::size_t told = m_reporter.Count();
            m_runner.ExpectDialog<CASTMExportDlg>(CASTMExportDlg::IDD, [mode, &set](CASTMExportDlg& dlg) {
                dlg.m_nContent = mode;
                dlg.m_bEnglishText = set.english;
                dlg.OnOK();
            });
            m_frame->OnCommand(ID_EXPORT_ASTM);
            EXPECT_TRUE(m_runner.Problems().empty());
            if (mode == 2 && set.meet) {
                EXPECT_FALSE(std::filesystem::exists(path));
                ASSERT_EQ(m_reporter.Count(), told + 1);
                EXPECT_EQ(m_reporter.Last().text,
                          FormatResString(IDS_ASTM_SIZE_TEXTS_MEET, {set.sizes[0], set.sizes[1]}));
                continue;
            }
            ASSERT_TRUE(std::filesystem::exists(path));
            CImportAnswer answer(path);
            m_frame->OnCommand(ID_IMPORT_ASTM);
            EXPECT_EQ(m_reporter.Count(), told) << m_reporter.Last().text;
            CGStyle* back = m_doc.GetStyle();
            ASSERT_NE(back, style);
            // The base size alone, or every size as it was named.
            const std::vector<std::string> expected = mode == 0 ? std::vector<std::string>{set.sizes[1]} : set.sizes;
            std::vector<std::string> names;
            for (int s = 0; s < back->GetSizeCount(); ++s) names.push_back(back->GetSize(s)->GetName());
            EXPECT_EQ(names, expected);
            ASSERT_EQ(back->GetPatternListCount(), 1);
            POSITION pos = back->GetFirstPatternPosition();
            CGPattern* read = back->GetNextPattern(pos);
            EXPECT_EQ(read->m_strName, "Back");
            const int base = mode == 0 ? 0 : 1;
            EXPECT_EQ(back->GetBaseSizeIndex(), base);
            for (int s = 0; s < back->GetSizeCount(); ++s) {
                CGPPrimitive* border = nullptr;
                EXPECT_TRUE(read->FindInSize(s, PK_BORDER, &border)) << s;
                EXPECT_EQ(read->GetSizeBounds(s).Size(), bounds[static_cast<std::size_t>(mode == 0 ? 1 : s)].Size())
                    << s;
            }
        }
}

}  // namespace
