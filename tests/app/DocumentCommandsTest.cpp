// The program on the real document under the test X display: a design file
// named on the command line reaches the view, Save and Save As write files
// that open again, a failed save keeps the work, a damaged file changes
// nothing, undo and redo through the document reset the current tool, and a
// stored fixture plots through the plot dialog.
#include "AppTestSupport.h"

#include "app/DesignApp.h"
#include "app/DesignView.h"
#include "app/DialogViews.h"
#include "data/ui/FileChooser.h"
#include "app/MainFrame.h"
#include "app/document/Backups.h"
#include "app/document/DesignDoc.h"
#include "model/file/StyleFile.h"
#include "output/DevicePlotJob.h"
#include "output/PlotSettingsFile.h"
#include "output/dialogs/PlotDialogs.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"
#include "model/ModelFixtures.h"
#include "platform/AppFolders.h"
#include "platform/PictureDecoder.h"
#include "platform/QtDialogRunner.h"
#include "platform/RecordingReporter.h"
#include "platform/TempDir.h"
#include "settings/FileSettings.h"
#include "settings/Settings.h"

#include "common/QtModal.h"
#include "data/PictureFormatWriters.h"
#include "data/ui/StylePictureBar.h"
#include "data/ui/StylePictureView.h"
#include "data/ui/StylePictureWnd.h"

#include <QAction>
#include <QListWidget>
#include <QMimeData>
#include <QDropEvent>
#include <QUrl>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

// A tool that logs its activation.
class CLoggingTool : public CTKSTool {
public:
    explicit CLoggingTool(std::vector<std::string>* log) : m_pLog(log) {}
    ~CLoggingTool() override {
        // The view stops the document's undo worker only after its tools.
        if (g_DesignDoc) m_bWorkerRanAtDelete = g_DesignDoc->GetUndoList().IsTrimming();
    }
    void Activate() override {
        m_pLog->push_back("Activate");
        CTKSTool::Activate();
    }
    void Deactivate() override {
        m_pLog->push_back("Deactivate");
        CTKSTool::Deactivate();
    }
    static inline bool m_bWorkerRanAtDelete = false;

private:
    std::vector<std::string>* m_pLog;
};

// A tool whose unfinished step keeps a working copy in the style, as the
// parallels' copy mode does; its reset takes the copy out again.
class CCopyingTool : public CTKSTool {
public:
    void StartStep() { m_pCopy = AddGradedPoint(GetStyle(), 7000, 7000, 7000); }
    int HasWorkingCopies() const override { return m_pCopy ? 1 : 0; }
    void Reset() override {
        if (m_pCopy) GetStyle()->DeleteCtrlPoint(m_pCopy);
        m_pCopy = nullptr;
        ++m_nResets;
        CTKSTool::Reset();
    }
    CGDPPrimitive* m_pCopy = nullptr;
    int m_nResets = 0;
};

// Opens a design file with a document of its own, leaving the program's as
// g_DesignDoc; the style's name and element count, or -1 when it failed.
int ElementsInFile(const std::string& path, std::string* styleName) {
    CDesignDoc* program = g_DesignDoc;
    int count = -1;
    {
        CDesignDoc reader;
        if (reader.Open(path) == 1) {
            count = reader.GetStyle()->GetCtrlPointCount();
            *styleName = reader.GetStyle()->GetStyleName();
        }
    }
    g_DesignDoc = program;
    return count;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program's own file dialog when it opens: the name typed into its name
// box and Enter pressed, as a user does; the question the dialog itself asks
// about a name that exists gets Yes. *shown is what the name box offered.
void TypeIntoFileDialog(const std::string& name, std::string* shown, bool* askedToReplace) {
    WhenModal([=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        *shown = edit->text().toStdString();
        // Lives as long as the dialog.
        auto* replace = new QTimer(dialog);
        QObject::connect(replace, &QTimer::timeout, [askedToReplace] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            *askedToReplace = true;
            box->button(QMessageBox::Yes)->click();
        });
        replace->start(5);
        // The name as the box shows a name picked or typed (typed key by key,
        // the completer's list would take the Enter), then Enter.
        edit->setFocus();
        dialog->selectFile(QString::fromStdString(name));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
    });
}

class DocumentCommandsTest : public ::testing::Test {
protected:
    // A design file with a style name, a graded line and a piece, written by
    // the document's own save.
    void WriteDesignFile(const std::string& path, const std::string& name, const std::string& picture = {}) {
        CDesignDoc doc;
        doc.New();
        CGStyle* style = doc.GetStyle();
        style->SetStyleName(name);
        if (!picture.empty()) style->SetPictureFile(picture);
        AddCornerLine(style, {AddGradedPoint(style, 0, 0, 0), AddGradedPoint(style, 30000, 0, 20000)});
        auto* piece = new CGPattern(style);
        piece->m_strName = "Front";
        style->AddPattern(piece);
        ASSERT_EQ(doc.Save(path, 0), 1);
    }
    static CDesignView& View(CDesignApp& app) { return *app.MainFrame()->View(); }
    // A damaged design file: `lines` lines of two points each, every one with a
    // third node naming a point the file does not hold.
    void WriteLostNodesFile(const std::string& path, int lines) {
        CDesignDoc doc;
        doc.New();
        CGStyle* style = doc.GetStyle();
        // A point in no list keeps the number given here, one the file does not hold.
        CGDPPoint lost(style, 0, 1);
        lost.SetNumber(500);
        for (int i = 0; i < lines; ++i) {
            CGDPLine* line = AddCornerLine(style, {AddGradedPoint(style, 0, 1000 * i, 0),
                                                   AddGradedPoint(style, 30000, 1000 * i, 20000)});
            line->InsertNode(nullptr, Node(&lost, NODE_CORNER));
        }
        ASSERT_EQ(doc.Save(path, 0), 1);
        // The lines go before the point they name.
        doc.New();
    }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    CTempDir m_dir;
    CScriptChooser m_chooser;
};

TEST_F(DocumentCommandsTest, ACommandLineFileIsOpenedIntoTheView) {
    const std::string path = m_dir.Path("衬衫.gtz");
    WriteDesignFile(path, "衬衫");
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({path}));
    QApplication::processEvents();
    EXPECT_EQ(m_reporter.Count(), 0u);
    EXPECT_TRUE(app.OpenedFileAtStart());

    // The view draws the document's style: the one read from the file.
    CDesignDoc* doc = app.Document();
    ASSERT_EQ(View(app).GetDocument(), doc);
    ASSERT_TRUE(doc->HasStyle());
    EXPECT_EQ(doc->GetStyle()->GetStyleName(), "衬衫");
    EXPECT_EQ(doc->GetStyle()->GetCtrlPointCount(), 3);
    EXPECT_EQ(doc->GetPatternCount(), 1);
    CRect extent;
    EXPECT_TRUE(View(app).GetDrawingExtent(&extent));
    EXPECT_GE(extent.Width(), 30000);
    EXPECT_GE(extent.Height(), 20000);

    // No File New followed: the name, the recent files and the title are the file's.
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(app.RecentFiles(), (std::vector<std::string>{path}));
    EXPECT_EQ(g_LastFilePath, path);
    EXPECT_NE(app.MainFrame()->windowTitle().toStdString().find(path), std::string::npos);
    EXPECT_TRUE(doc->GetUndoList().IsTrimming());
}

TEST_F(DocumentCommandsTest, AStyleWhoseWmfPictureOnceEndedTheProgramOpensWithItShown) {
    // A style naming a wmf whose one POLYPOLYGON holds 14,000 small triangles
    // in a picture of 960 x 960 ended the program as it started on it (the
    // style picture window drew it); it opens now, its picture shown.
    const std::string picture = m_dir.Path("rings.wmf");
    const std::vector<unsigned char> bytes = picture_fixture::WmfRings(14000, 3);
    std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    const std::string path = m_dir.Path("rings.gtz");
    WriteDesignFile(path, "rings", picture);
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({path}));
    // The picture is decoded beside the window and handed back through its event loop.
    while (PicturesDecoding() > 0) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    EXPECT_EQ(m_reporter.Count(), 0u);
    ASSERT_TRUE(app.Document()->HasStyle());
    EXPECT_EQ(app.Document()->GetStyle()->GetStyleName(), "rings");
    const CPictureFile* shown = app.MainFrame()->StylePictureBar()->PictureView()->Picture().GetPicture();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsValid()) << shown->GetResult().messageId;
    EXPECT_EQ(shown->GetWidth(), 960);
    EXPECT_EQ(shown->Pixels().GetPixel(2, 1), RGB(255, 0, 0));
}

TEST_F(DocumentCommandsTest, AStoredFixtureOpensFromTheCommandLine) {
    const char* data = std::getenv("VL_TEST_DATA");
    const std::string fixture = std::string(data ? data : "tests/fixtures") + "/gtz/length-item-on-deleted-shadow.gtz";
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({fixture}));
    EXPECT_TRUE(app.OpenedFileAtStart());
    EXPECT_EQ(m_reporter.Count(), 0u);
    const CGStyle* style = View(app).GetDocument()->GetStyle();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetSizeCount(), 3);
    EXPECT_EQ(style->GetCtrlPointCount(), 5);
    EXPECT_EQ(style->GetFirstPatternPosition() != nullptr, true);
    EXPECT_EQ(app.Document()->GetPathName(), fixture);
    // Its stored view scale is a damaged value (a denormal): the view shows
    // the style at a usable scale, with scroll bars in range.
    EXPECT_GE(View(app).GetScale(), 1.0);
    for (bool horizontal : {true, false}) {
        const CScrollInfo& bar = View(app).GetScrollInfo(horizontal);
        EXPECT_GE(bar.nMax, 0);
        EXPECT_TRUE(bar.nMax == 0 || bar.nMax >= bar.nPage);
        EXPECT_LE(bar.nPos, bar.nMax);
    }

    // The piece outside the work area goes in where its placement says.
    CDesignDoc* doc = app.Document();
    ASSERT_EQ(doc->GetShownPatternCount(), 1);
    CGPattern* hidden = nullptr;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!piece->IsShadow() && !piece->IsShown()) hidden = piece;
    }
    ASSERT_NE(hidden, nullptr);
    const CPoint offset = hidden->GetPlacementOffset();
    View(app).ShowPieceInWorkArea(hidden);
    EXPECT_EQ(doc->GetShownPatternCount(), 2);
    EXPECT_EQ(hidden->GetPlacementOffset(), offset);
}

TEST_F(DocumentCommandsTest, DamagedFilesAreReportedAndChangeNothing) {
    const std::string good = m_dir.Path("good.gtz");
    WriteDesignFile(good, "good");
    const std::string bytes = ReadBytes(good);
    m_dir.WriteFile("cut.gtz", bytes.substr(0, bytes.size() / 2));
    m_dir.WriteFile("foreign.gtz", "not a design file at all");

    // On the command line: reported, then a new style.
    {
        CDesignApp app(m_folders.ProgramFolder());
        ASSERT_TRUE(app.InitInstance({m_dir.Path("cut.gtz")}));
        EXPECT_FALSE(app.OpenedFileAtStart());
        EXPECT_EQ(m_reporter.Count(), 1u);
        EXPECT_TRUE(app.Document()->HasStyle());
        EXPECT_EQ(app.Document()->GetPathName(), m_folders.ProgramFolder() + "未命名.gtz");
        EXPECT_EQ(app.Document()->GetStyle()->GetCtrlPointCount(), 0);
        EXPECT_TRUE(app.RecentFiles().empty());
    }

    // Into an open, changed document: style, name, flag and undo stay.
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({good}));
    CDesignDoc* doc = app.Document();
    doc->PushUndo();
    CGStyle* style = doc->GetStyle();
    for (const char* name : {"cut.gtz", "foreign.gtz", "missing.gtz"}) {
        SCOPED_TRACE(name);
        const std::size_t reported = m_reporter.Count();
        EXPECT_FALSE(app.MainFrame()->OpenDocumentFile(m_dir.Path(name)));
        EXPECT_EQ(m_reporter.Count(), reported + 1);
        EXPECT_EQ(doc->GetStyle(), style);
        EXPECT_EQ(doc->GetPathName(), good);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(doc->CanUndo());
    }
}

// A damaged file whose lines name points it does not hold: the open drops
// those nodes and warns once, not once for every node, and the lines keep
// their other nodes.
TEST_F(DocumentCommandsTest, AFileWithManyLostLineNodesWarnsOnceAsItOpens) {
    const std::string path = m_dir.Path("lost.gtz");
    constexpr int kLines = 5;
    WriteLostNodesFile(path, kLines);
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    const std::size_t before = m_reporter.Count();
    ASSERT_TRUE(app.MainFrame()->OpenDocumentFile(path));
    ASSERT_EQ(m_reporter.Count(), before + 1);
    EXPECT_EQ(m_reporter.Last().caption, "Varnolith");
    EXPECT_NE(m_reporter.Last().text.find("varnolith"), std::string::npos) << m_reporter.Last().text;
    const CGStyle* style = app.Document()->GetStyle();
    int lines = 0;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
        if (const auto* line = dynamic_cast<const CGDPLine*>(style->GetNextCtrlPoint(pos))) {
            ++lines;
            EXPECT_EQ(line->GetNodeCount(), 2);
        }
    EXPECT_EQ(lines, kLines);
}

// The style mended as it opened is changed: File > Open of the damaged file
// leaves it modified, Ctrl+S writes the mended style, and the file opens
// again without a warning.
TEST_F(DocumentCommandsTest, AStyleMendedAsItOpensIsSavedByCtrlS) {
    const std::string path = m_dir.Path("lost.gtz");
    WriteLostNodesFile(path, 3);
    std::unique_ptr<CDesignApp> app = StartShownProgram(m_folders.ProgramFolder());
    ASSERT_NE(app, nullptr);
    CMainFrame* frame = app->MainFrame();
    CDesignDoc* doc = app->Document();
    const std::size_t before = m_reporter.Count();
    m_chooser.m_answers = {path};
    frame->OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(m_reporter.Count(), before + 1);
    ASSERT_EQ(doc->GetPathName(), path);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(frame->IsCommandEnabled(ID_FILE_SAVE));
    const std::string damaged = ReadBytes(path);
    QWidget* view = frame->View();
    ASSERT_TRUE(RunEventLoopUntil([&] {
        if (QApplication::activeWindow() != frame || !view->hasFocus()) {
            frame->activateWindow();
            view->setFocus();
            return false;
        }
        return true;
    }));
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(ReadBytes(path), damaged);
    // Opened again: no warning, nothing to save, the lines with their two nodes.
    m_chooser.m_answers = {path};
    frame->OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(m_reporter.Count(), before + 1);
    EXPECT_FALSE(doc->IsModified());
    int lines = 0;
    for (POSITION pos = doc->GetStyle()->GetFirstCtrlPointPosition(); pos;)
        if (const auto* line = dynamic_cast<const CGDPLine*>(doc->GetStyle()->GetNextCtrlPoint(pos))) {
            ++lines;
            EXPECT_EQ(line->GetNodeCount(), 2);
        }
    EXPECT_EQ(lines, 3);
}

TEST_F(DocumentCommandsTest, SaveAndSaveAsWriteFilesThatOpenAgain) {
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.MainFrame();
    CDesignDoc* doc = app.Document();
    doc->GetStyle()->SetStyleName("上衣");
    doc->PushUndo();
    AddCornerLine(doc->GetStyle(), {AddGradedPoint(doc->GetStyle(), 0, 0, 0),
                                    AddGradedPoint(doc->GetStyle(), 10000, 0, 0)});

    // Save of the unnamed document is Save As, suggesting the style's name.
    const std::string first = m_dir.Path("first.gtz");
    m_chooser.m_answers = {first};
    EXPECT_TRUE(frame.IsCommandEnabled(ID_FILE_SAVE));
    frame.OnCommand(ID_FILE_SAVE);
    ASSERT_EQ(m_chooser.m_initials.size(), 1u);
    EXPECT_EQ(m_chooser.m_initials[0], m_folders.ProgramFolder() + "上衣.gtz");
    EXPECT_EQ(doc->GetPathName(), first);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(app.RecentFiles().front(), first);
    EXPECT_EQ(g_LastFilePath, first);

    // A plain Save writes the named file again, with the change, and with
    // the copy setting a copy into the copy folder first.
    std::filesystem::create_directories(m_dir.Path("copies"));
    g_SaveCopyOnSave = 1;
    g_SaveCopyFolder = m_dir.Path("copies") + "/";
    doc->PushUndo();
    AddGradedPoint(doc->GetStyle(), 500, 0, 500);
    frame.OnCommand(ID_FILE_SAVE);
    g_SaveCopyOnSave = 0;
    EXPECT_EQ(m_chooser.m_initials.size(), 1u);
    EXPECT_FALSE(doc->IsModified());
    std::string styleName;
    EXPECT_EQ(ElementsInFile(first, &styleName), 4);
    EXPECT_EQ(styleName, "上衣");
    EXPECT_EQ(ReadBytes(m_dir.Path("copies/first.gtz")), ReadBytes(first));
    EXPECT_EQ(g_LastFilePath, first);

    // Save As to another name; the autosave copy beside it keeps the last path.
    const std::string second = m_dir.Path("second.gtz");
    m_chooser.m_answers = {second};
    frame.OnCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(m_chooser.m_initials.back(), first);
    EXPECT_EQ(doc->GetPathName(), second);
    EXPECT_EQ(app.RecentFiles(), (std::vector<std::string>{second, first}));
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));
    doc->SetModifiedFlag(1);
    g_LastFilePath = "/elsewhere/x.gtz";
    frame.OnTimer(kAutosaveTimerId);
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path("second.bak")));
    EXPECT_EQ(g_LastFilePath, "/elsewhere/x.gtz");
    EXPECT_TRUE(doc->IsModified());

    // Opening through the menu: No keeps the flag until the file replaced
    // the style, so a cancelled dialog still leaves the changes marked.
    m_reporter.Answer(IDNO);
    frame.OnCommand(ID_FILE_OPEN);
    EXPECT_TRUE(doc->IsModified());
    m_reporter.Answer(IDNO);
    m_chooser.m_answers = {first};
    frame.OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(doc->GetPathName(), first);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetStyle()->GetCtrlPointCount(), 4);
    EXPECT_FALSE(doc->CanUndo());
}

// Save As writes design bytes under the design file's extension only: a name
// typed with another program's extension gets ".gtz" after it, and the file
// of that name stays as it was. Through the program's own file dialog.
// A style recovered at the start after a killed run comes back under a name
// of its own, never its backup's slot number ("Backup/0.gtz", Save offering
// "0.gtz"): from a numbered slot untitled, or by its style name when it has
// one; from the ".bak" beside its design file by that file's name. The title
// shows that name (an untitled one without its folder) and Save asks,
// offering it.
TEST_F(DocumentCommandsTest, ARecoveredStyleComesBackUnderANameOfItsOwn) {
    const std::string shirt = m_dir.Path("shirt.gtz");
    const struct {
        const char* what;
        bool byStyleName;
        const char* styleName;
        std::string shown;  // the document's name after the recovery
        std::string offered;
    } cases[] = {
        {"a numbered slot, no style name", false, "", GetDataRoot() + "未命名.gtz", GetDataRoot() + "未命名.gtz"},
        {"a numbered slot, a style name", false, "衬衫", GetDataRoot() + "衬衫.gtz", GetDataRoot() + "衬衫.gtz"},
        {"beside its design file", true, "", shirt, shirt},
    };
    // The real recovery list, put back however the test ends.
    RegisterDialogViews();
    CQtDialogRunner runner;
    // Put back even when there was none before: a later test would else find
    // this runner gone from under it.
    struct CRestoreRunner {
        CDialogRunner* previous;
        ~CRestoreRunner() { SetDialogRunner(previous); }
    } restore{SetDialogRunner(&runner)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(GetRestoreIndexPath());
        std::filesystem::remove_all(DataFilePath("Backup", ""));
        std::filesystem::create_directories(DataFilePath("Backup", ""));
        // The killed run: a named style, one edit and its backup.
        {
            SetDefaultSettings();
            g_AutoBackup = CAutoBackup();
            g_BackupByStyleName = c.byStyleName ? 1 : 0;
            CDesignDoc doc;
            doc.New();
            doc.GetStyle()->SetStyleName(c.styleName);
            ASSERT_EQ(doc.Save(shirt, 0), 1);
            doc.SetPathName(shirt, false);
            doc.PushUndo();
            AddGradedPoint(doc.GetStyle(), 1000, 0, 1000);
            doc.BackupAfterChange();
            doc.WaitForBackups();
        }
        CRestoreIndex index;
        index.Read(GetRestoreIndexPath());
        ASSERT_FALSE(index.m_entries.empty());
        EXPECT_EQ(index.m_entries.front().m_strPath.find(DataFilePath("Backup", "")) == 0, !c.byStyleName);
        std::ofstream(GetRunMarkerPath()).flush();

        // The next start offers the backups; the user takes the newest.
        bool offered = false;
        WhenModal([&offered](QWidget* modal) {
            auto* list = modal->findChild<QListWidget*>("c2819");
            auto* ok = modal->findChild<QPushButton*>("c1");
            if (!list || !ok) return;
            offered = true;
            list->setCurrentRow(0);
            ok->click();
        });
        CDesignApp app(m_folders.ProgramFolder());
        ASSERT_TRUE(app.InitInstance({}));
        for (int i = 0; i < 200 && !offered; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::processEvents();
        ASSERT_TRUE(offered);
        CDesignDoc* doc = app.Document();
        ASSERT_EQ(doc->GetStyle()->GetCtrlPointCount(), 1);
        EXPECT_EQ(doc->GetPathName(), c.shown);
        const std::string title = app.MainFrame()->windowTitle().toStdString();
        // An untitled one is named without its folder.
        const std::string named = c.shown == GetDataRoot() + "未命名.gtz" ? std::string("未命名.gtz") : c.shown;
        EXPECT_NE(title.find("[" + named + "]"), std::string::npos) << title;
        EXPECT_EQ(title.find("Backup"), std::string::npos) << title;
        EXPECT_TRUE(doc->IsModified());

        const std::string saved = m_dir.Path("saved.gtz");
        std::filesystem::remove(saved);
        m_chooser.m_initials.clear();
        m_chooser.m_answers = {saved};
        app.MainFrame()->OnCommand(ID_FILE_SAVE);
        ASSERT_EQ(m_chooser.m_initials.size(), 1u);
        EXPECT_EQ(m_chooser.m_initials[0], c.offered);
        EXPECT_EQ(doc->GetPathName(), saved);
        EXPECT_FALSE(doc->IsModified());
        app.MainFrame()->close();
        app.ExitInstance();
    }
}

TEST_F(DocumentCommandsTest, SaveAsGivesTheFileTheDesignExtension) {
    SetFileChooser(nullptr);  // the real dialog
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.MainFrame();
    CDesignDoc* doc = app.Document();
    doc->GetStyle()->SetStyleName("裙");
    AddGradedPoint(doc->GetStyle(), 0, 0, 0);
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"d-123.tks", "d-123.tks.gtz"}, {"plan.dxf", "plan.dxf.gtz"}, {"early.old", "early.old.gtz"},
        {"skirt.gtz", "skirt.gtz"},     {"coat", "coat.gtz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string typed = m_dir.Path(c.typed);
        // The other program's file of the typed name is there, as a template just opened is.
        const bool other = std::string(c.typed) != c.written && std::string(c.typed).find('.') != std::string::npos;
        if (other) std::ofstream(typed, std::ios::binary) << "not a design";
        std::string shown;
        bool asked = false;
        TypeIntoFileDialog(typed, &shown, &asked);
        frame.CommandAction(ID_FILE_SAVE_AS)->trigger();
        EXPECT_EQ(asked, other);
        EXPECT_EQ(doc->GetPathName(), m_dir.Path(c.written));
        std::string styleName;
        EXPECT_EQ(ElementsInFile(m_dir.Path(c.written), &styleName), 1);
        EXPECT_EQ(styleName, "裙");
        if (other) {
            EXPECT_EQ(ReadBytes(typed), "not a design");
        }
    }
    // The name with ".gtz" added is a file already: the program asks, and No
    // writes nothing.
    const std::string kept = ReadBytes(m_dir.Path("d-123.tks.gtz"));
    doc->GetStyle()->SetStyleName("changed");
    std::string shown;
    bool asked = false;
    m_reporter.Answer(IDNO);
    const std::size_t told = m_reporter.Count();
    TypeIntoFileDialog(m_dir.Path("d-123.tks"), &shown, &asked);
    frame.CommandAction(ID_FILE_SAVE_AS)->trigger();
    ASSERT_EQ(m_reporter.Count(), told + 1);
    EXPECT_NE(m_reporter.Last().text.find(m_dir.Path("d-123.tks.gtz")), std::string::npos);
    EXPECT_EQ(ReadBytes(m_dir.Path("d-123.tks.gtz")), kept);
    EXPECT_EQ(ReadBytes(m_dir.Path("d-123.tks")), "not a design");
    EXPECT_EQ(doc->GetPathName(), m_dir.Path("coat.gtz"));
    doc->SetModifiedFlag(0);
    SetFileChooser(&m_chooser);
}

// A template just opened is converted work without a file of its own: Save
// is there before any change and asks for a name in the program's file
// dialog, offering the design file's name, and never writes the template.
TEST_F(DocumentCommandsTest, SaveOnAnOpenedTemplateAsksForADesignFilesName) {
    const char* data = std::getenv("VL_TEST_DATA");
    const std::string source = std::string(data ? data : "tests/fixtures") + "/../fuzz/corpus-tks/block-123.tks";
    const std::string tks = m_dir.Path("d-123.tks");
    std::filesystem::copy_file(source, tks);
    const std::string templateBytes = ReadBytes(tks);
    SetFileChooser(nullptr);  // the real dialog
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({tks}));
    CMainFrame& frame = *app.MainFrame();
    CDesignDoc* doc = app.Document();
    ASSERT_TRUE(doc->IsConverted());
    EXPECT_FALSE(doc->IsModified());
    frame.UpdateCommandStates();
    QAction* save = frame.CommandAction(ID_FILE_SAVE);
    EXPECT_TRUE(save->isEnabled());
    std::string shown;
    bool asked = false;
    TypeIntoFileDialog(m_dir.Path("d-123.tks"), &shown, &asked);
    save->trigger();
    EXPECT_EQ(shown, "d-123.gtz");
    EXPECT_TRUE(asked);  // the dialog's own question about the template's name
    EXPECT_EQ(ReadBytes(tks), templateBytes);
    EXPECT_EQ(doc->GetPathName(), m_dir.Path("d-123.tks.gtz"));
    EXPECT_FALSE(doc->IsConverted());
    std::string styleName;
    EXPECT_GT(ElementsInFile(m_dir.Path("d-123.tks.gtz"), &styleName), 0);
    // Saved, it has its file: Save waits for a change again.
    frame.UpdateCommandStates();
    EXPECT_FALSE(save->isEnabled());
    SetFileChooser(&m_chooser);
}

TEST_F(DocumentCommandsTest, ARecentFileThatIsGoneLeavesTheListAndKeepsTheChanges) {
    const std::string kept = m_dir.Path("kept.gtz");
    const std::string gone = m_dir.Path("gone.gtz");
    WriteDesignFile(kept, "kept");
    WriteDesignFile(gone, "gone");
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({gone}));
    ASSERT_TRUE(app.MainFrame()->OpenDocumentFile(kept));
    ASSERT_EQ(app.RecentFiles(), (std::vector<std::string>{kept, gone}));
    std::filesystem::remove(gone);
    CDesignDoc* doc = app.Document();
    doc->PushUndo();

    // Cancel opens nothing; No and a file that is gone keep the changes marked.
    m_reporter.Answer(IDCANCEL);
    app.MainFrame()->OnCommand(ID_FILE_MRU_FIRST + 1);
    EXPECT_EQ(app.RecentFiles().size(), 2u);
    const std::size_t reported = m_reporter.Count();
    m_reporter.Answer(IDNO);
    app.MainFrame()->OnCommand(ID_FILE_MRU_FIRST + 1);
    EXPECT_EQ(m_reporter.Count(), reported + 2);  // the question and the failure
    EXPECT_EQ(app.RecentFiles(), (std::vector<std::string>{kept}));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), kept);
}

// A file dropped on the window and a recent file ask the document's own
// question, which names the file the changes go to; Cancel keeps everything,
// Yes saves through the Save command, then the other file opens.
TEST_F(DocumentCommandsTest, ADroppedOrRecentFileAsksTheDocumentsQuestionAndSavesFirst) {
    const std::string first = m_dir.Path("first.gtz"), second = m_dir.Path("second.gtz");
    WriteDesignFile(first, "first");
    WriteDesignFile(second, "second");
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({second}));
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(frame.OpenDocumentFile(first));
    CDesignDoc* doc = app.Document();
    std::string name;
    const int elements = ElementsInFile(first, &name);
    const auto change = [doc] {
        doc->PushUndo();
        AddGradedPoint(doc->GetStyle(), 1, 0, 1);
    };
    const auto drop = [&frame](const std::string& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        // The drag enters first: the drop goes where the entering drag was taken.
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &enter);
        QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &event);
    };
    change();
    m_reporter.Answer(IDCANCEL);
    drop(second);
    EXPECT_EQ(m_reporter.Last().text, "将改动保存到 " + first + "？");
    EXPECT_EQ(doc->GetPathName(), first);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ElementsInFile(first, &name), elements) << "nothing saved";

    m_reporter.Answer(IDYES);
    drop(second);
    EXPECT_EQ(ElementsInFile(first, &name), elements + 1) << "saved before the other file opened";
    EXPECT_EQ(doc->GetPathName(), second);
    EXPECT_FALSE(doc->IsModified());

    // The recent file: the same question about the open one.
    ASSERT_EQ(app.RecentFiles().front(), second);
    change();
    m_reporter.Answer(IDYES);
    app.MainFrame()->OnCommand(ID_FILE_MRU_FIRST + 1);
    EXPECT_EQ(m_reporter.Last().text, "将改动保存到 " + second + "？");
    EXPECT_EQ(ElementsInFile(second, &name), elements + 1);
    EXPECT_EQ(doc->GetPathName(), first);
}

TEST_F(DocumentCommandsTest, AFailedSaveKeepsTheDocumentOpenAndModified) {
    const std::string path = m_dir.Path("kept.gtz");
    WriteDesignFile(path, "kept");
    const std::string before = ReadBytes(path);
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({path}));
    CMainFrame& frame = *app.MainFrame();
    CDesignDoc* doc = app.Document();
    doc->PushUndo();
    AddGradedPoint(doc->GetStyle(), 1, 0, 1);

    // A folder that does not exist cannot take the file.
    const std::string nowhere = m_dir.Path("no-such-folder/kept.gtz");
    m_chooser.m_answers = {nowhere};
    const std::size_t reported = m_reporter.Count();
    EXPECT_FALSE(frame.OnFileSaveAs());
    EXPECT_EQ(m_reporter.Count(), reported + 1);
    EXPECT_EQ(m_reporter.Last().text, "保存文件错误!");
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(std::filesystem::exists(nowhere));

    // The fixed-folder rule: Save As starts there, refuses a file elsewhere,
    // and so does the timed copy, each with the rule's message.
    g_FixedSaveFolderOnly = 1;
    g_FixedSaveFolder = m_dir.Path("fixed") + "/";
    m_chooser.m_answers = {m_dir.Path("elsewhere.gtz")};
    EXPECT_FALSE(frame.OnFileSaveAs());
    EXPECT_EQ(m_chooser.m_initials.back(), g_FixedSaveFolder + "kept.gtz");
    EXPECT_EQ(m_reporter.Last().text.rfind("存盘目录与限定的目录不符!", 0), 0u);
    std::filesystem::remove(m_dir.Path("kept.bak"));  // the push's step backup
    frame.OnTimer(kAutosaveTimerId);
    EXPECT_EQ(m_reporter.Count(), reported + 3);
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("kept.bak")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("elsewhere.gtz")));
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_TRUE(doc->IsModified());
    g_FixedSaveFolderOnly = 0;

    // Closing answers Yes; the save that fails keeps the window and the work.
    doc->SetPathName(nowhere, false);
    m_reporter.Answer(IDYES);
    EXPECT_FALSE(frame.OnClose());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetStyle()->GetCtrlPointCount(), 4);
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(DocumentCommandsTest, ASaveGivesUpAToolStepThatKeepsWorkingCopies) {
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.MainFrame();
    CDesignView& view = View(app);
    auto owned = std::make_unique<CCopyingTool>();
    CCopyingTool* tool = owned.get();
    view.InstallTool(24221, std::move(owned));
    ASSERT_TRUE(view.OnToolCommand(24221));
    CDesignDoc* doc = app.Document();
    doc->PushUndo();
    AddGradedPoint(doc->GetStyle(), 0, 0, 0);
    const std::string path = m_dir.Path("copies.gtz");
    for (UINT command : {ID_FILE_SAVE_AS, ID_FILE_SAVE}) {
        SCOPED_TRACE(command);
        tool->StartStep();
        doc->SetModifiedFlag(1);
        const int resets = tool->m_nResets;
        m_chooser.m_answers = {path};
        frame.OnCommand(command);
        EXPECT_EQ(tool->m_nResets, resets + 1);
        EXPECT_EQ(tool->m_pCopy, nullptr);
        std::string styleName;
        EXPECT_EQ(ElementsInFile(path, &styleName), 1);
    }
    // Without working copies a save leaves the tool's step alone.
    const int resets = tool->m_nResets;
    doc->SetModifiedFlag(1);
    frame.OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(tool->m_nResets, resets);
}

TEST_F(DocumentCommandsTest, UndoAndRedoThroughTheDocumentResetTheTool) {
    std::vector<std::string> log;
    {
        CDesignApp app(m_folders.ProgramFolder());
        ASSERT_TRUE(app.InitInstance({}));
        CDesignView& view = View(app);
        view.InstallTool(24221, std::make_unique<CLoggingTool>(&log));
        ASSERT_TRUE(view.OnToolCommand(24221));
        CDesignDoc* doc = app.Document();
        CGStyle* first = doc->GetStyle();

        doc->PushUndo();
        AddGradedPoint(first, 0, 0, 0);
        log.clear();
        EXPECT_TRUE(view.OnUpdateUndo());
        view.OnUndo();
        // The snapshot replaced the style, and the tool let go of the old one once.
        EXPECT_NE(doc->GetStyle(), first);
        EXPECT_EQ(doc->GetStyle()->GetCtrlPointCount(), 0);
        EXPECT_EQ(log, (std::vector<std::string>{"Deactivate", "Activate"}));
        EXPECT_FALSE(view.OnUpdateUndo());

        log.clear();
        EXPECT_TRUE(view.OnUpdateRedo());
        view.OnRedo();
        // The redone state is read back from its saved form: the same point,
        // in a style object of its own (the replaced one deleted).
        EXPECT_EQ(doc->GetStyle()->GetCtrlPointCount(), 1);
        EXPECT_EQ(log, (std::vector<std::string>{"Deactivate", "Activate"}));
        EXPECT_FALSE(view.OnUpdateRedo());
        CLoggingTool::m_bWorkerRanAtDelete = false;
    }
    EXPECT_TRUE(CLoggingTool::m_bWorkerRanAtDelete);
}

}  // namespace

namespace {

// A stored fixture opened from the command line, plotted with File > Plot:
// the plot dialog answered with the sizes chosen, apart, on a 300 mm roll of
// the HPGL_SB driver (joining marks every 200 mm). The plot file the plot
// went to, or empty.
std::string PlotFixture(CDesignApp& app, const std::string& fixture, std::vector<int> sizes,
                        const std::string& dataRoot) {
    std::string error;
    EXPECT_TRUE(WriteSettingsLines(
        dataRoot + kPlotSettingsFile,
        {"Roll", "300", "HPGL_SB", "300", "-1", "0", "0", "0", "200", "100000", "100000", "1", "", "0", "0", "0", "4"},
        &error))
        << error;
    CScriptDialogRunner runner;
    runner.ExpectDialog<CPlotDlg>(IDD_PLOT, [&sizes](CPlotDlg& d) {
        d.m_sizeSelected = sizes;
        d.m_nPlotMode = 1;  // "各码分开"
        d.OnOK();
    });
    app.MainFrame()->OnCommand(ID_PLOT);
    EXPECT_TRUE(runner.Problems().empty());
    const std::string title = std::filesystem::path(fixture).stem().string();
    const std::string file = dataRoot + "Plot/" + title + ".plt";
    return std::filesystem::exists(file) ? file : std::string();
}

std::string FixturePath(const char* name) {
    const char* data = std::getenv("VL_TEST_DATA");
    return std::string(data ? data : "tests/fixtures") + "/gtz/" + name;
}

// A piece of 4.2 by 5.4 km with its three sizes apart on a 300 mm roll would
// be laid out as 17919 strips of 25262 pages of 500 mm: the plot is refused
// in one box that says how many pages on what paper, before a page is laid
// out or a file written, and the style and its shown sizes stay as they were.
TEST_F(DocumentCommandsTest, APlotOfMillionsOfPagesIsRefusedBeforeAPageIsLaidOut) {
    const std::string fixture = FixturePath("mitre-limit-of-wide-seams.gtz");
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({fixture}));
    const std::vector<BYTE> before = WriteStyleBytes(*app.Document()->GetStyle(), 1);
    const std::size_t told = m_reporter.Count();
    EXPECT_EQ(PlotFixture(app, fixture, {1, 1, 1}, m_folders.DataRoot()), "");
    ASSERT_EQ(m_reporter.Count(), told + 1);
    EXPECT_EQ(m_reporter.Last().text,
              FormatResString(47309, {"452669778", "17919", "25262", FormatResString(47310, {"300", "500"}),
                                      std::to_string(kMaxPlotPages)}));
    EXPECT_EQ(m_reporter.Last().flags & 0xF0, static_cast<UINT>(MB_ICONERROR));
    EXPECT_TRUE(!std::filesystem::exists(m_folders.DataRoot() + "Plot") ||
                std::filesystem::is_empty(m_folders.DataRoot() + "Plot"));
    EXPECT_EQ(WriteStyleBytes(*app.Document()->GetStyle(), 1), before);
}

// The base size of two pieces 463.4 mm along and 400 mm across on a 300 mm
// roll plots as two strips one after the other, each 18537 units long; the
// joining marks along their shared edge, 30 mm long every 200 mm, end where
// the strip does (the one from 18400 would run to 19600, over the next
// strip's start): every line drawn stays in its own strip.
TEST_F(DocumentCommandsTest, JoiningMarksOnARollEndWhereTheirStripDoes) {
    const std::string fixture = FixturePath("merge-adjust-pieces.gtz");
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({fixture}));
    ASSERT_EQ(app.Document()->GetStyle()->GetBaseSizeIndex(), 1);
    const std::string file = PlotFixture(app, fixture, {0, 1, 0}, m_folders.DataRoot());
    ASSERT_NE(file, "");
    std::ifstream in(file, std::ios::binary);
    const std::string plot{std::istreambuf_iterator<char>(in), {}};
    constexpr int kStrip = 18537;
    // The roll's end: after both strips.
    EXPECT_NE(plot.find("PU" + std::to_string(2 * kStrip) + ",0;PG;"), std::string::npos);
    static const std::regex command("P([UD])(-?\\d+),(-?\\d+);");
    int lines = 0, marksAtTheEnd = 0;
    CPoint from;
    for (auto it = std::sregex_iterator(plot.begin(), plot.end(), command); it != std::sregex_iterator(); ++it) {
        const CPoint to(std::stoi((*it)[2]), std::stoi((*it)[3]));
        if ((*it)[1] == "D" && to != from) {
            ++lines;
            const int strip = std::min(from.x, to.x) / kStrip;
            EXPECT_LE(std::max(from.x, to.x), (strip + 1) * kStrip)
                << from.x << "," << from.y << " to " << to.x << "," << to.y;
            if (std::max(from.x, to.x) == kStrip) ++marksAtTheEnd;
        }
        from = to;
    }
    EXPECT_GT(lines, 50);
    // The first strip's last mark, cut: of its half on this strip (the other
    // is the neighbour's), its edge, its diagonal and its middle line.
    EXPECT_EQ(marksAtTheEnd, 3);
}

}  // namespace
