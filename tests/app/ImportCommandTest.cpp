// File > Open AAMA/ASTM file and Open TIIP file on the real document: the dialog answered by a
// script, an import that replaces the style as Open does (name, modified,
// converted, last path, undo emptied), and refusals that say why once and
// leave the open document exactly as it was.
#include "AppTestSupport.h"

#include "app/DesignApp.h"
#include "data/ui/FileChooser.h"
#include "app/MainFrame.h"
#include "app/document/DesignDoc.h"
#include "common/QtModal.h"
#include "exchange/AutoCADDXFFileDlg.h"
#include "exchange/ReadDXFFileDlg.h"
#include "model/ModelFixtures.h"
#include "model/file/StyleFile.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/AppFolders.h"
#include "platform/RecordingReporter.h"
#include "platform/TempDir.h"
#include "settings/FileSettings.h"
#include "settings/ToolSettings.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>

namespace {

std::string ImportFixtureText(const std::string& name) {
    const char* data = std::getenv("VL_TEST_DATA");
    std::ifstream in(std::string(data ? data : "tests/fixtures") + "/dxf/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Answers the import dialog with a file and the row's states; counts the runs.
class CScriptedDxfDialog {
public:
    CScriptedDxfDialog() {
        CReadDXFFileDlg::SetView([this](CReadDXFFileDlg& dlg) {
            ++m_nRuns;
            if (m_strPath.empty()) return IDCANCEL;
            m_strShownAt = dlg.m_strInitial;
            dlg.OnFileNameOK(m_strPath, 1, m_nBaseOnly, 0, 0);
            return IDOK;
        });
    }
    ~CScriptedDxfDialog() { CReadDXFFileDlg::SetView({}); }
    std::string m_strPath;
    std::string m_strShownAt;  // where the last run's dialog started
    int m_nBaseOnly = 0;
    int m_nRuns = 0;
};

class CSaveAsAnswer : public CFileChooser {
public:
    CSaveAsAnswer() { SetFileChooser(this); }
    ~CSaveAsAnswer() override { SetFileChooser(nullptr); }
    std::string ChooseOpenFile(QWidget*, const std::string&, const std::string&) override { return {}; }
    std::string ChooseSaveFile(QWidget*, const std::string&, const std::string& initial, const std::string&,
                               const std::string&) override {
        m_asked.push_back(initial);
        return m_answer;
    }
    std::vector<std::string> m_asked;
    std::string m_answer;
};

class ImportCommandTest : public ::testing::Test {
protected:
    struct CRefusalCase {
        const char* file;
        const char* says;
    };
    // The open document before an import: a line, an undo entry, a name.
    CGStyle* PrepareOpenDocument(CDesignDoc* doc) {
        CGStyle* style = doc->GetStyle();
        AddCornerLine(style, {AddGradedPoint(style, 0, 0, 0), AddGradedPoint(style, 30000, 0, 20000)});
        doc->PushUndo();
        doc->SetPathName(m_dir.Path("work.gtz"), false);
        return style;
    }
    // Each file refused by the command (the save question of a modified
    // document answered No): one message saying why, and the open document
    // exactly as it was.
    void ExpectRefusals(CDesignApp& app, UINT command, const std::function<void(const std::string&)>& choose,
                        const std::vector<CRefusalCase>& cases, std::initializer_list<int> modifiedStates) {
        CDesignDoc* doc = app.Document();
        CGStyle* style = doc->GetStyle();
        const std::vector<BYTE> before = WriteStyleBytes(*style, 1);
        for (int modified : modifiedStates)
            for (const CRefusalCase& c : cases) {
                SCOPED_TRACE(std::string(c.file) + (modified ? " modified" : ""));
                doc->SetModifiedFlag(modified);
                if (modified) m_reporter.Answer(IDNO);
                const std::size_t shown = m_reporter.Count();
                choose(m_dir.Path(c.file));
                app.MainFrame()->OnCommand(command);
                EXPECT_EQ(m_reporter.Count(), shown + (modified ? 2u : 1u));
                EXPECT_NE(m_reporter.Last().text.find(c.says), std::string::npos) << m_reporter.Last().text;
                EXPECT_EQ(doc->GetStyle(), style);
                EXPECT_EQ(WriteStyleBytes(*doc->GetStyle(), 1), before);
                EXPECT_EQ(doc->GetPathName(), m_dir.Path("work.gtz"));
                EXPECT_EQ(doc->IsModified(), modified);
                EXPECT_TRUE(doc->CanUndo());
                EXPECT_FALSE(doc->IsConverted());
                // The next file dialog starts beside the refused file.
                EXPECT_EQ(g_LastFilePath, m_dir.Path(c.file));
            }
    }

    // File > Open AAMA/ASTM file of a file that imports with one warning:
    // the style of `sizes` sizes and one piece, named A; that piece.
    CGPattern* ImportWarnedOnce(CDesignApp& app, const std::string& file, const std::string& warning, int sizes) {
        const std::size_t shown = m_reporter.Count();
        m_dialog.m_strPath = m_dir.Path(file);
        app.MainFrame()->OnCommand(ID_IMPORT_ASTM);
        QApplication::processEvents();
        EXPECT_EQ(m_reporter.Count(), shown + 1);
        EXPECT_EQ(m_reporter.Last().text, warning);
        CDesignDoc* doc = app.Document();
        if (!doc->HasStyle() || doc->GetStyle()->GetSizeCount() != sizes || doc->GetPatternCount() != 1) {
            ADD_FAILURE() << "not one piece in " << sizes << " sizes";
            return nullptr;
        }
        POSITION pos = doc->GetStyle()->GetFirstPatternPosition();
        CGPattern* a = doc->GetStyle()->GetNextPattern(pos);
        EXPECT_EQ(a->m_strName, "A");
        return a;
    }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    CTempDir m_dir;
    CScriptedDxfDialog m_dialog;
    CSaveAsAnswer m_saveAs;
};

TEST_F(ImportCommandTest, AnImportReplacesTheStyleAsOpenDoes) {
    m_dir.WriteFile("shirt.dxf", ImportFixtureText("aama-shirt.dxf"));
    m_dir.WriteFile("shirt-rules.rul", ImportFixtureText("shirt-rules.rul"));
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CDesignDoc* doc = app.Document();
    doc->PushUndo();
    doc->SetModifiedFlag(0);
    m_dialog.m_strPath = m_dir.Path("shirt.dxf");
    app.MainFrame()->OnCommand(ID_IMPORT_ASTM);
    QApplication::processEvents();
    EXPECT_EQ(m_dialog.m_nRuns, 1);
    EXPECT_EQ(m_reporter.Count(), 0u) << m_reporter.Last().text;
    ASSERT_TRUE(doc->HasStyle());
    EXPECT_EQ(doc->GetStyle()->GetStyleName(), "SHIRT");
    EXPECT_EQ(doc->GetStyle()->GetSizeCount(), 3);
    EXPECT_EQ(doc->GetPatternCount(), 2);
    // Untitled: the source's base name in the work folder (no design opened or
    // saved yet: the data root), never beside the other program's file.
    EXPECT_EQ(doc->GetPathName(), GetDataRoot() + "shirt.gtz");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->IsConverted());
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_EQ(g_LastFilePath, m_dir.Path("shirt.dxf"));
    // The pieces wait in the piece list, none placed in the work area yet.
    EXPECT_EQ(doc->GetShownPatternCount(), 0);
    // Edits with their backups (by style name too) and an autosave tick
    // write nothing into the source's folder.
    const auto listing = [this] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path("")))
            names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> source = listing();
    const int byName = g_BackupByStyleName;
    g_BackupByStyleName = 1;
    for (int edit = 0; edit < 2; ++edit) {
        doc->PushUndo();
        doc->GetStyle()->SetStyleName("SHIRT " + std::to_string(edit));
        QApplication::processEvents();
    }
    doc->WaitForBackups();
    app.MainFrame()->OnTimer(kAutosaveTimerId);
    g_BackupByStyleName = byName;
    EXPECT_EQ(listing(), source);
    // The first Save asks for a name instead of writing shirt.gtz.
    m_saveAs.m_answer = m_dir.Path("saved.gtz");
    app.MainFrame()->OnCommand(ID_FILE_SAVE);
    ASSERT_EQ(m_saveAs.m_asked.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("shirt.gtz")));
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path("saved.gtz")));
    EXPECT_FALSE(doc->IsConverted());
    EXPECT_FALSE(doc->IsModified());
}

// The question before each import is "Save the document?" with Yes and No
// (the file dialog after it cancels); Yes is the plain save: a named design
// is written to its own file, an unnamed one asks for a name first.
TEST_F(ImportCommandTest, AYesToTheSaveQuestionOfAnImportSavesTheDesign) {
    m_dir.WriteFile("shirt.dxf", ImportFixtureText("aama-shirt.dxf"));
    m_dir.WriteFile("shirt-rules.rul", ImportFixtureText("shirt-rules.rul"));
    m_dir.WriteFile("jacket.dxf", ImportFixtureText("tiip-two-pieces.dxf"));
    m_dir.WriteFile("plan.dxf", ImportFixtureText("acad-r2013.dxf"));
    CAutoCADDXFFileDlg::SetView([this](CAutoCADDXFFileDlg& dlg) {
        dlg.OnFileNameOK(m_dialog.m_strPath, 0, 1);
        return IDOK;
    });
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CDesignDoc* doc = app.Document();
    const struct { UINT command; const char* file; const char* kept; } rows[] = {
        {ID_IMPORT_ASTM, "shirt.dxf", "kept-1.gtz"},
        {ID_IMPORT_TIIP, "jacket.dxf", "kept-2.gtz"},
        {ID_IMPORT_AUTOCAD_DXF, "plan.dxf", "kept-3.gtz"},
    };
    // An unnamed document with a change asks for a name first.
    CGStyle* fresh = doc->GetStyle();
    doc->PushUndo();
    AddCornerLine(fresh, {AddGradedPoint(fresh, 0, 0, 0), AddGradedPoint(fresh, 30000, 0, 20000)});
    ASSERT_TRUE(doc->IsModified());
    m_saveAs.m_asked.clear();
    m_saveAs.m_answer = m_dir.Path("named-now.gtz");
    m_reporter.Answer(IDYES);
    m_dialog.m_strPath = m_dir.Path("shirt.dxf");
    app.MainFrame()->OnCommand(ID_IMPORT_ASTM);
    QApplication::processEvents();
    EXPECT_EQ(m_saveAs.m_asked.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path("named-now.gtz")));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // A named, saved design with a change since.
        m_saveAs.m_answer = m_dir.Path("work.gtz");
        app.MainFrame()->OnCommand(ID_FILE_SAVE_AS);
        ASSERT_FALSE(doc->IsConverted());
        ASSERT_EQ(doc->GetPathName(), m_dir.Path("work.gtz"));
        const std::string saved = m_dir.ReadFile("work.gtz");
        CGStyle* style = doc->GetStyle();
        doc->PushUndo();
        AddCornerLine(style, {AddGradedPoint(style, 0, 0, 0), AddGradedPoint(style, 30000, 0, 20000)});
        ASSERT_TRUE(doc->IsModified());
        m_saveAs.m_asked.clear();
        m_saveAs.m_answer = m_dir.Path(row.kept);
        m_reporter.Answer(IDYES);
        m_dialog.m_strPath = m_dir.Path(row.file);
        const std::size_t shown = m_reporter.Count();
        app.MainFrame()->OnCommand(row.command);
        QApplication::processEvents();
        ASSERT_GT(m_reporter.Count(), shown);
        const CRecordingReporter::CMessage question = m_reporter.Messages()[shown];
        EXPECT_EQ(question.text, "存储档案吗?");
        EXPECT_EQ(question.flags & 0xF, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(question.flags & MB_ICONMASK, static_cast<UINT>(MB_ICONQUESTION));
        EXPECT_TRUE(m_saveAs.m_asked.empty());
        EXPECT_FALSE(std::filesystem::exists(m_dir.Path(row.kept)));
        EXPECT_NE(m_dir.ReadFile("work.gtz"), saved);  // the change is in the design's own file
        EXPECT_NE(doc->GetStyle(), style);
    }
    CAutoCADDXFFileDlg::SetView({});
}

// The program's own Save As dialog when it opens: what its name box offers,
// Enter pressed on it, and the question Qt's dialog asks about a file of that
// name answered (its text kept); a dialog left open after it is closed.
void AnswerSaveAsDialog(int replace, std::string* offered, std::string* question) {
    WhenModal([=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        *offered = edit->text().toStdString();
        auto* asked = new QTimer(dialog);
        QObject::connect(asked, &QTimer::timeout, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            *question = box->text().toStdString();
            box->button(replace == IDYES ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        asked->start(5);
        edit->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        if (dialog->isVisible()) dialog->reject();
    });
}

// bodice-again.dxf, exported beside the design bodice-again.gtz it was made
// from, comes in as an import of that file, not as the design: the title and
// the question of File New name the DXF file. Yes asks for a name in the
// program's own dialog, which offers the design's name; the design is
// replaced only after the question naming it, and No there keeps it and the
// import alike.
TEST_F(ImportCommandTest, AnImportIsNamedByItsSourceAndReplacesADesignOnlyAfterAsking) {
    m_dir.WriteFile("bodice-again.dxf", ImportFixtureText("aama-shirt.dxf"));
    m_dir.WriteFile("shirt-rules.rul", ImportFixtureText("shirt-rules.rul"));
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CDesignDoc* doc = app.Document();
    PrepareOpenDocument(doc);
    const std::string design = m_dir.Path("bodice-again.gtz");
    m_saveAs.m_answer = design;
    app.MainFrame()->OnCommand(ID_FILE_SAVE_AS);
    ASSERT_TRUE(app.MainFrame()->OpenDocumentFile(design));
    const std::string saved = m_dir.ReadFile("bodice-again.gtz");

    m_dialog.m_strPath = m_dir.Path("bodice-again.dxf");
    app.MainFrame()->OnCommand(ID_IMPORT_ASTM);
    QApplication::processEvents();
    ASSERT_EQ(doc->GetStyle()->GetStyleName(), "SHIRT");
    const std::string title = app.MainFrame()->windowTitle().toStdString();
    EXPECT_NE(title.find(FormatResString(IDS_IMPORTED_TITLE, {"bodice-again.dxf"})), std::string::npos) << title;
    EXPECT_EQ(title.find("bodice-again.gtz"), std::string::npos) << title;

    // The program's own file dialogs from here on.
    SetFileChooser(nullptr);
    const std::string asked = FormatResString(IDS_SAVE_IMPORTED_STYLE, {"bodice-again.dxf"});
    for (const int replace : {IDNO, IDYES}) {
        SCOPED_TRACE(replace == IDYES ? "replaced" : "kept");
        const std::size_t shown = m_reporter.Count();
        m_reporter.Answer(IDYES);
        std::string offered, question;
        AnswerSaveAsDialog(replace, &offered, &question);
        app.MainFrame()->OnCommand(ID_FILE_NEW);
        QApplication::processEvents();
        ASSERT_EQ(m_reporter.Count(), shown + 1);
        EXPECT_EQ(m_reporter.Last().text, asked);
        EXPECT_EQ(offered, "bodice-again.gtz");
        EXPECT_NE(question.find("bodice-again.gtz"), std::string::npos) << question;
        if (replace == IDNO) {
            // The design as it was, and the import still open and unsaved.
            EXPECT_EQ(m_dir.ReadFile("bodice-again.gtz"), saved);
            EXPECT_EQ(doc->GetStyle()->GetStyleName(), "SHIRT");
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(doc->ImportedFrom(), "bodice-again.dxf");
        } else {
            // The import written over the design, then the new style.
            EXPECT_NE(m_dir.ReadFile("bodice-again.gtz"), saved);
            std::string styleName;
            {
                CDesignDoc reader;
                ASSERT_EQ(reader.Open(design), 1);
                styleName = reader.GetStyle()->GetStyleName();
            }
            g_DesignDoc = doc;
            EXPECT_EQ(styleName, "SHIRT");
            EXPECT_NE(doc->GetStyle()->GetStyleName(), "SHIRT");
            EXPECT_EQ(doc->ImportedFrom(), "");
        }
    }
}

// The imports' dialogs start in a folder, never at a file (Qt's dialog given a
// file shows an empty "Look in"): at first the work folder, then the folder of
// the last file used, a design file or an import alike.
TEST_F(ImportCommandTest, TheImportDialogsStartInTheLastFolderUsed) {
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    app.Document()->SetModifiedFlag(0);
    m_dialog.m_strPath = m_dir.Path("missing.dxf");  // refused: nothing else changes
    const struct {
        const char* name;
        std::string last;
        std::string shown;
    } cases[] = {
        {"first use", "", GetDataRoot()},
        {"after a design file", m_dir.Path("work.gtz"), m_dir.Path("")},
        {"after an import", m_dir.Path("coat.dxf"), m_dir.Path("")},
    };
    for (UINT command : {ID_IMPORT_ASTM, ID_IMPORT_TIIP})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(command == ID_IMPORT_ASTM ? "AAMA/ASTM" : "TIIP");
            g_LastFilePath = c.last;
            m_dialog.m_strShownAt.clear();
            app.MainFrame()->OnCommand(command);
            ASSERT_FALSE(m_dialog.m_strShownAt.empty());
            EXPECT_EQ(FileDialogStart(m_dialog.m_strShownAt), c.shown + "*.dxf");
        }
}

TEST_F(ImportCommandTest, RefusalsLeaveTheOpenDocumentAsItWas) {
    m_dir.WriteFile("blocked.dxf", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n0\nPOLYLINE\n999\nx\n0\nENDBLK\n");
    m_dir.WriteFile("cut.dxf", ImportFixtureText("aama-shirt.dxf").substr(0, 700));
    m_dir.WriteFile("nan.dxf", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n0\nPOLYLINE\n8\n1\n0\nVERTEX\n10\nnan\n20\n0\n0\nSEQEND\n"
                               "0\nENDBLK\n");
    m_dir.WriteFile("empty.dxf", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n0\nENDBLK\n0\nENDSEC\n0\nEOF\n");
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CDesignDoc* doc = app.Document();
    CGStyle* style = PrepareOpenDocument(doc);
    ExpectRefusals(
        app, ID_IMPORT_ASTM, [this](const std::string& path) { m_dialog.m_strPath = path; },
        {{"missing.dxf", "文件不能打开"},
         {"blocked.dxf", "非AAMA/ASTM格式文件"},
         {"cut.dxf", "文件数据不全"},
         {"nan.dxf", "数值无效"},
         {"empty.dxf", "没有纸样"}},
        {1, 0});
    // The last dialog opened in the folder of the file refused before it.
    EXPECT_EQ(m_dialog.m_strShownAt, m_dir.Path("*.dxf"));
    // Cancel in the dialog does nothing at all.
    m_dialog.m_strPath.clear();
    const std::size_t shown = m_reporter.Count();
    doc->SetModifiedFlag(0);
    app.MainFrame()->OnCommand(ID_IMPORT_ASTM);
    EXPECT_EQ(m_reporter.Count(), shown);
    EXPECT_EQ(doc->GetStyle(), style);
}

TEST_F(ImportCommandTest, TIIPImportReplacesTheStyleAndRefusalsChangeNothing) {
    m_dir.WriteFile("jacket.dxf", ImportFixtureText("tiip-two-pieces.dxf"));
    m_dir.WriteFile("astm.dxf", ImportFixtureText("aama-shirt.dxf"));
    m_dir.WriteFile("cut.dxf", ImportFixtureText("tiip-two-pieces.dxf").substr(0, 900));
    m_dir.WriteFile("layer.dxf", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n0\nPOLYLINE\n8\n1\n0\nENDBLK\n");
    m_dir.WriteFile("huge.dxf", "0\nBLOCK\n0\nTEXT\n10\n0\n20\n0\n1\nSIZE: M\n0\nPOLYLINE\n999\n1\n0\nVERTEX\n999\n"
                                "0\n10\n1e30\n20\n0\n0\nSEQEND\n0\nENDBLK\n");
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CDesignDoc* doc = app.Document();
    CGStyle* style = PrepareOpenDocument(doc);
    ExpectRefusals(
        app, ID_IMPORT_TIIP, [this](const std::string& path) { m_dialog.m_strPath = path; },
        {{"missing.dxf", "文件不能打开"},
         {"astm.dxf", "非TIIP格式文件"},
         {"layer.dxf", "非TIIP格式文件"},
         {"cut.dxf", "文件数据不全"},
         {"huge.dxf", "数值无效"}},
        {1, 0});
    doc->SetModifiedFlag(0);
    const std::size_t shown = m_reporter.Count();
    m_dialog.m_strPath = m_dir.Path("jacket.dxf");
    app.MainFrame()->OnCommand(ID_IMPORT_TIIP);
    QApplication::processEvents();
    EXPECT_EQ(m_reporter.Count(), shown) << m_reporter.Last().text;
    ASSERT_TRUE(doc->HasStyle());
    EXPECT_NE(doc->GetStyle(), style);
    EXPECT_EQ(doc->GetStyle()->GetStyleName(), "JACKET");
    EXPECT_EQ(doc->GetStyle()->GetSizeCount(), 3);
    EXPECT_EQ(doc->GetStyle()->GetBaseSizeIndex(), 1);
    EXPECT_EQ(doc->GetPatternCount(), 2);
    EXPECT_EQ(doc->GetPathName(), GetDataRoot() + "jacket.gtz");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->IsConverted());
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_EQ(g_LastFilePath, m_dir.Path("jacket.dxf"));
    EXPECT_TRUE(app.MainFrame()->IsCommandEnabled(ID_IMPORT_TIIP));
}

TEST_F(ImportCommandTest, AutoCADImportTakesTheDialogsChoicesAndRefusalsChangeNothing) {
    m_dir.WriteFile("plan.dxf", ImportFixtureText("acad-r2013.dxf"));
    m_dir.WriteFile("binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22));
    m_dir.WriteFile("tiny.dxf", "0\nLINE\n10\n0\n20\n0\n11\n0.5\n21\n0.5\n0\nEOF\n");
    m_dir.WriteFile("huge.dxf", "0\nLINE\n10\n0\n20\n0\n11\n1e300\n21\n0\n0\nEOF\n");
    struct CScriptedAcadDialog {
        std::string path;
        int unit = 0;
        int runs = 0;
        int sawUnit = -1, sawText = -1;
    } script;
    CAutoCADDXFFileDlg::SetView([&script](CAutoCADDXFFileDlg& dlg) {
        ++script.runs;
        script.sawUnit = dlg.m_nUnit;
        script.sawText = dlg.m_bReadText;
        if (script.path.empty()) return IDCANCEL;
        dlg.OnFileNameOK(script.path, script.unit, 1);
        return IDOK;
    });
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CDesignDoc* doc = app.Document();
    CGStyle* style = PrepareOpenDocument(doc);
    ExpectRefusals(
        app, ID_IMPORT_AUTOCAD_DXF, [&script](const std::string& path) { script.path = path; },
        {{"missing.dxf", "文件不能打开"}, {"binary.dxf", "二进制"}, {"tiny.dxf", "10毫米"}, {"huge.dxf", "数值无效"}},
        {1, 0});
    // The dialog starts from the settings every time; the choice (mm) is not
    // written back.
    EXPECT_EQ(script.sawUnit, 1);
    EXPECT_EQ(script.sawText, 0);
    EXPECT_EQ(g_DXFImportOption1, 1);
    const std::size_t shown = m_reporter.Count();
    script.path = m_dir.Path("plan.dxf");
    app.MainFrame()->OnCommand(ID_IMPORT_AUTOCAD_DXF);
    QApplication::processEvents();
    EXPECT_EQ(m_reporter.Count(), shown) << m_reporter.Last().text;
    ASSERT_NE(doc->GetStyle(), style);
    EXPECT_EQ(doc->GetStyle()->GetStyleName(), "A1");
    EXPECT_EQ(doc->GetPatternCount(), 2);
    EXPECT_EQ(doc->GetPathName(), GetDataRoot() + "plan.gtz");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_EQ(g_DXFImportOption1, 1);
    EXPECT_EQ(g_DXFImportOption2, 0);
    // Cancel does nothing.
    script.path.clear();
    CGStyle* imported = doc->GetStyle();
    app.MainFrame()->OnCommand(ID_IMPORT_AUTOCAD_DXF);
    EXPECT_EQ(doc->GetStyle(), imported);
    CAutoCADDXFFileDlg::SetView({});
}

// A file of each import with a piece drawn past the design file's range
// (3000 m out, at 100 units a millimetre) beside one that is not: the
// command adopts the rest, says once what it left out, and the style saves
// and opens again; a file of the far piece only is refused and changes nothing.
TEST_F(ImportCommandTest, APiecePastTheDesignFileRangeIsLeftOutAndTheStyleSaves) {
    auto square = [](double x) {
        return std::vector<std::pair<std::string, std::string>>{{std::to_string(x), "0"},
                                                                {std::to_string(x + 100), "0"},
                                                                {std::to_string(x + 100), "100"},
                                                                {std::to_string(x), "100"}};
    };
    // A block per piece: its name text(s), then its outline's vertices.
    using CPieces = std::vector<std::pair<std::string, double>>;
    auto blocks = [&](const CPieces& pieces, const std::string& texts, const std::string& polyline,
                      const std::string& vertex) {
        std::string out = "0\nSECTION\n2\nBLOCKS\n";
        for (const auto& [name, x] : pieces) {
            out += "0\nBLOCK\n2\n" + name + texts + name + polyline;
            for (const auto& [px, py] : square(x)) out += "0\nVERTEX\n" + vertex + "10\n" + px + "\n20\n" + py + "\n";
            out += "0\nSEQEND\n0\nENDBLK\n";
        }
        return out + "0\nENDSEC\n0\nEOF\n";
    };
    auto astm = [&](const CPieces& pieces) {
        return blocks(pieces, "\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nPiece Name: ", "\n0\nPOLYLINE\n8\n1\n70\n1\n", "8\n1\n");
    };
    auto tiip = [&](const CPieces& pieces) {
        return blocks(pieces, "\n0\nTEXT\n8\n1\n10\n5\n20\n5\n1\nPIECE NAME: ",
                      "\n0\nTEXT\n8\n1\n10\n5\n20\n5\n1\nSIZE: M\n0\nPOLYLINE\n999\n1\n8\n1\n66\n1\n70\n1\n",
                      "999\n0,1,0\n");
    };
    auto acad = [&](const std::vector<std::pair<std::string, double>>& pieces) {
        std::string out = "0\nSECTION\n2\nENTITIES\n";
        for (const auto& piece : pieces) {
            out += "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n";
            for (const auto& [px, py] : square(piece.second)) out += "10\n" + px + "\n20\n" + py + "\n";
        }
        return out + "0\nENDSEC\n0\nEOF\n";
    };
    struct CAcadMillimetres {
        CAcadMillimetres() {
            CAutoCADDXFFileDlg::SetView([this](CAutoCADDXFFileDlg& dlg) {
                if (path.empty()) return IDCANCEL;
                dlg.OnFileNameOK(path, 0, 1);
                return IDOK;
            });
        }
        ~CAcadMillimetres() { CAutoCADDXFFileDlg::SetView({}); }
        std::string path;
    } acadDialog;
    const std::vector<std::pair<std::string, double>> both = {{"A", 0}, {"B", 3.0e6}}, farOnly = {{"B", 3.0e6}};
    struct {
        const char* format;
        UINT command;
        std::function<std::string(const std::vector<std::pair<std::string, double>>&)> file;
        const char* named;  // the AutoCAD import numbers its pieces
    } formats[] = {{"astm", ID_IMPORT_ASTM, astm, "B"},
                   {"tiip", ID_IMPORT_TIIP, tiip, "B"},
                   {"acad", ID_IMPORT_AUTOCAD_DXF, acad, ""}};
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CDesignDoc* doc = app.Document();
    auto choose = [&](const std::string& path) {
        m_dialog.m_strPath = path;
        acadDialog.path = path;
    };
    PrepareOpenDocument(doc);
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        const std::string name = std::string(f.format) + "-far";
        m_dir.WriteFile(name + ".dxf", f.file(both));
        m_dir.WriteFile(name + "-only.dxf", f.file(farOnly));
        ExpectRefusals(app, f.command, choose, {{(name + "-only.dxf").c_str(), "超出设计文件范围"}}, {1, 0});
    }
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        const std::string name = std::string(f.format) + "-far";
        doc->SetModifiedFlag(0);
        const std::size_t shown = m_reporter.Count();
        choose(m_dir.Path(name + ".dxf"));
        app.MainFrame()->OnCommand(f.command);
        QApplication::processEvents();
        ASSERT_EQ(m_reporter.Count(), shown + 1);
        const std::string warning = m_reporter.Last().text;
        EXPECT_EQ(warning.rfind("以下纸样含有超出设计文件范围的点或长度，已略去：", 0), 0u) << warning;
        EXPECT_NE(warning.find(f.named), std::string::npos) << warning;
        ASSERT_TRUE(doc->HasStyle());
        EXPECT_EQ(doc->GetPatternCount(), 1);
        // The style saves as the user saves it, and opens again.
        const std::string saved = m_dir.Path(name + ".gtz");
        ASSERT_TRUE(doc->SaveTo(saved, 0));
        std::ifstream in(saved, std::ios::binary);
        const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), {}};
        CReadResult read;
        std::unique_ptr<CGStyle> back = ReadStyleBytes(bytes, &read);
        ASSERT_TRUE(back) << read.Message();
        EXPECT_EQ(back->GetPatternCount(), 1);
    }
}

// A graded AAMA/ASTM file with its rule file beside it, one of its pieces
// drawn past the design file's range: the command adopts the other piece with
// its grading and says once which piece it left out, as for an ungraded file.
// A refusal that points at a line says which of the two files holds it.
TEST_F(ImportCommandTest, AGradedPiecePastTheDesignFileRangeIsLeftOutAndTheRestKeepsItsGrading) {
    // Pieces A (100 x 100 mm at the origin, its corners graded by rule 1) and
    // B (5300 m out, rule 2: in size L 100 m further, past twice the range).
    auto graded = [](const std::string& rules, const std::string& bx, const std::string& bxRight) {
        std::string out = "0\nSECTION\n2\nBLOCKS\n";
        const std::vector<std::array<std::string, 4>> pieces = {{"A", "0", "100", "1"}, {"B", bx, bxRight, "2"}};
        for (const auto& [name, left, right, rule] : pieces) {
            out += "0\nBLOCK\n2\n" + name + "\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nPiece Name: " + name +
                   "\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nSIZE: M\n0\nPOLYLINE\n8\n1\n70\n1\n";
            std::string texts;
            for (const auto& [x, y] : std::vector<std::pair<std::string, std::string>>{
                     {left, "0"}, {right, "0"}, {right, "100"}, {left, "100"}}) {
                out += "0\nVERTEX\n8\n1\n10\n" + x + "\n20\n" + y + "\n";
                texts += "0\nTEXT\n8\n1\n10\n" + x + "\n20\n" + y + "\n1\n# " + rule + "\n";
            }
            out += "0\nSEQEND\n" + texts + "0\nENDBLK\n";
        }
        return out + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nUNITS: METRIC\n"
                     "0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nGRADE RULE TABLE: " + rules +
                     "\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nSAMPLE SIZE: M\n0\nENDSEC\n0\nEOF\n";
    };
    auto rules = [](const std::string& largest) {
        return "ASTM/D6673-01\nUNITS: METRIC\nNUMBER OF SIZES: 3\nSIZE LIST: S M L\nSAMPLE SIZE: M\nRULE: DELTA 1\n"
               "-1.0,-2.0 0.0,0.0 1.0,2.0\nRULE: DELTA 2\n-1.0,0.0 0.0,0.0 " + largest + ",0.0\nEND\n";
    };
    m_dir.WriteFile("far.dxf", graded("far.rul", "5300000", "5300100"));
    m_dir.WriteFile("far.rul", rules("100000"));
    // Refused: a delta past the model range on the rule file's line 9; an x
    // no number on the DXF's line 146.
    m_dir.WriteFile("far-bad.dxf", graded("far-bad.rul", "5300000", "5300100"));
    m_dir.WriteFile("far-bad.rul", rules("1e30"));
    m_dir.WriteFile("nan-x.dxf", graded("far.rul", "nan", "100"));
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CDesignDoc* doc = app.Document();
    PrepareOpenDocument(doc);
    ExpectRefusals(
        app, ID_IMPORT_ASTM, [this](const std::string& path) { m_dialog.m_strPath = path; },
        {{"far-bad.dxf", "far-bad.rul 第9行"}, {"nan-x.dxf", "nan-x.dxf 第146行"}},
        {0});
    CGPattern* a = ImportWarnedOnce(app, "far.dxf", "以下纸样含有超出设计文件范围的点或长度，已略去：B", 3);
    ASSERT_NE(a, nullptr);
    // The corner at (100, 100) mm in each size: rule 1 moves it by (-1, -2)
    // mm in S and (1, 2) mm in L, the file's y up, the model's down.
    CGPPrimitive* border = nullptr;
    ASSERT_TRUE(a->FindInSize(1, PK_BORDER, &border));
    CCtrlPointList corners;
    static_cast<CGPCurve*>(border)->CopyCtrlPoints(&corners);
    bool found = false;
    for (CGPCtrlPoint* c : corners) {
        if (c->m_pPoint->GetPos(1) != CPoint(10000, -10000)) continue;
        found = true;
        EXPECT_EQ(c->m_pPoint->GetPos(0), CPoint(9900, -9800));
        EXPECT_EQ(c->m_pPoint->GetPos(2), CPoint(10100, -10200));
    }
    EXPECT_TRUE(found);
    // The style saves as the user saves it, and opens again with its sizes.
    const std::string saved = m_dir.Path("far.gtz");
    ASSERT_TRUE(doc->SaveTo(saved, 0));
    std::ifstream in(saved, std::ios::binary);
    CReadResult read;
    std::unique_ptr<CGStyle> back = ReadStyleBytes(std::vector<BYTE>{std::istreambuf_iterator<char>(in), {}}, &read);
    ASSERT_TRUE(back) << read.Message();
    EXPECT_EQ(back->GetSizeCount(), 3);
    EXPECT_EQ(back->GetPatternCount(), 1);
}

// A DXF file of one piece A whose points carry rule 1, in sample size "08",
// naming graded.rul as its rule file.
std::string PieceInSample08Dxf() {
    std::string dxf = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nPiece Name: A\n"
                      "0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nSIZE: 08\n0\nPOLYLINE\n8\n1\n70\n1\n";
    std::string texts;
    for (const auto& [x, y] : std::vector<std::pair<std::string, std::string>>{{"0", "0"}, {"100", "0"}, {"100", "100"}, {"0", "100"}}) {
        dxf += "0\nVERTEX\n8\n1\n10\n" + x + "\n20\n" + y + "\n";
        texts += "0\nTEXT\n8\n1\n10\n" + x + "\n20\n" + y + "\n1\n# 1\n";
    }
    dxf += "0\nSEQEND\n" + texts +
           "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nUNITS: METRIC\n"
           "0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nGRADE RULE TABLE: graded.rul\n"
           "0\nTEXT\n8\n1\n10\n0\n20\n0\n1\nSAMPLE SIZE: 08\n0\nENDSEC\n0\nEOF\n";
    return dxf;
}

// A graded file whose rule file names a sample size its own size list lacks
// (a number of another system, a damaged "08"), whole or with its header cut
// or damaged: the DXF's pieces come in ungraded, and the one warning names
// the rule file's line, not "no piece".
TEST_F(ImportCommandTest, ARuleFileWhoseSampleSizeIsNotInItsListImportsUngradedNamingTheLine) {
    const std::string dxf = PieceInSample08Dxf();
    m_dir.WriteFile("graded.dxf", dxf);
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CDesignDoc* doc = app.Document();
    // The whole file, and one whose header is left unread besides: cut
    // inside its first rule line or after its sample size, its size list's
    // line damaged.
    const struct {
        const char* name;
        const char* list;
        const char* sample;
        const char* rules;
    } rows[] = {
        {"whole", "SIZE LIST: 06 08 10", "99", "RULE: DELTA 1\n-1.0,-2.0 0.0,0.0 1.0,2.0\nEND\n"},
        {"whole, a letter in the name", "SIZE LIST: 06 08 10", "0B", "RULE: DELTA 1\n-1.0,-2.0 0.0,0.0 1.0,2.0\nEND\n"},
        {"cut inside its first rule", "SIZE LIST: 06 08 10", "99", "RULE: DEL"},
        {"cut after its sample size", "SIZE LIST: 06 08 10", "99", ""},
        {"its size list damaged", "SIZE LSIT: 06 08 10", "99", "RULE: DELTA 1\n-1.0,-2.0 0.0,0.0 1.0,2.0\nEND\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string sample = row.sample;
        m_dir.WriteFile("graded.rul", "ASTM/D6673-01\nUNITS: METRIC\nNUMBER OF SIZES: 3\n" + std::string(row.list) +
                                          "\nSAMPLE SIZE: " + sample + "\n" + row.rules);
        CGPattern* a = ImportWarnedOnce(app, "graded.dxf",
                                        "放码规则文件 graded.rul 第5行: 基码 " + sample + " 不在其号型列表中: 款式未放码导入", 1);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(doc->GetStyle()->GetSize(0)->GetName(), "08");
        CGPPrimitive* border = nullptr;
        EXPECT_TRUE(a->FindInSize(0, PK_BORDER, &border));
        // The next import asks nothing about this one.
        doc->SetModifiedFlag(0);
    }
}

// Beside that DXF file, a rule file whose header cannot be taken as it stands:
// a sample size none of the DXF's pieces is in, a second sample size that
// names another, a size count its list does not give (before or after the
// list), a size its list names twice. Each imports the pieces ungraded in
// the DXF's sample size, with one warning that names the rule file's line
// and what is wrong there: no size is made up or doubled, and no piece is
// lost. A sound rule file grades the piece into its three sizes.
TEST_F(ImportCommandTest, ARuleFileHeaderThatCannotBeTakenAsItStandsIsNamedAndTheStyleComesInUngraded) {
    m_dir.WriteFile("graded.dxf", PieceInSample08Dxf());
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CDesignDoc* doc = app.Document();
    const std::string rule = "RULE: DELTA 1\n-1.0,-2.0 0.0,0.0 1.0,2.0\nEND\n";
    const struct {
        const char* name;
        std::string header;
        UINT says;
        std::vector<std::string> values;  // the line, then what the text names
    } rows[] = {
        {"a sample size the pieces are not in",
         "NUMBER OF SIZES: 3\nSIZE LIST: 06 08 10\nSAMPLE SIZE: 06\n",
         58233,
         {"5", "06", "08"}},
        {"a second sample size",
         "NUMBER OF SIZES: 3\nSAMPLE SIZE: 08\nSIZE LIST: 06 08 10\nSAMPLE SIZE: 06\n",
         58234,
         {"6", "06", "08"}},
        {"a second sample size first",
         "SAMPLE SIZE: 06\nNUMBER OF SIZES: 3\nSIZE LIST: 06 08 10\nSAMPLE SIZE: 08\n",
         58234,
         {"6", "08", "06"}},
        {"more sizes than listed",
         "NUMBER OF SIZES: 5\nSIZE LIST: 06 08 10\nSAMPLE SIZE: 08\n",
         58235,
         {"3", "5", "3"}},
        {"fewer sizes than listed",
         "NUMBER OF SIZES: 2\nSIZE LIST: 06 08 10\nSAMPLE SIZE: 08\n",
         58235,
         {"3", "2", "3"}},
        {"a count after the list",
         "SIZE LIST: 06 08 10\nNUMBER OF SIZES: 5\nSAMPLE SIZE: 08\n",
         58235,
         {"4", "5", "3"}},
        {"a size listed twice", "NUMBER OF SIZES: 4\nSIZE LIST: 06 08 08 10\nSAMPLE SIZE: 08\n", 58236, {"4", "08"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_dir.WriteFile("graded.rul", "ASTM/D6673-01\nUNITS: METRIC\n" + row.header + rule);
        std::vector<std::string> values = {"graded.rul"};
        values.insert(values.end(), row.values.begin(), row.values.end());
        CGPattern* a = ImportWarnedOnce(app, "graded.dxf", FormatResString(row.says, values), 1);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(doc->GetStyle()->GetSize(0)->GetName(), "08");
        CGPPrimitive* border = nullptr;
        EXPECT_TRUE(a->FindInSize(0, PK_BORDER, &border));
        doc->SetModifiedFlag(0);
    }
    // The same file sound: three sizes about 08, the piece graded by its rule.
    m_dir.WriteFile("graded.rul",
                    "ASTM/D6673-01\nUNITS: METRIC\nNUMBER OF SIZES: 3\nSIZE LIST: 06 08 10\nSAMPLE SIZE: 08\n" + rule);
    const std::size_t shown = m_reporter.Count();
    m_dialog.m_strPath = m_dir.Path("graded.dxf");
    app.MainFrame()->OnCommand(ID_IMPORT_ASTM);
    QApplication::processEvents();
    EXPECT_EQ(m_reporter.Count(), shown) << m_reporter.Last().text;
    CGStyle* style = doc->GetStyle();
    ASSERT_EQ(style->GetSizeCount(), 3);
    EXPECT_EQ(style->GetSize(0)->GetName(), "06");
    EXPECT_EQ(style->GetSize(2)->GetName(), "10");
    EXPECT_EQ(style->GetBaseSizeIndex(), 1);
    ASSERT_EQ(doc->GetPatternCount(), 1);
    POSITION pos = style->GetFirstPatternPosition();
    CGPattern* a = style->GetNextPattern(pos);
    EXPECT_NE(a->GetSizeBounds(0), a->GetSizeBounds(1));
}

}  // namespace
