// Cut, Copy and Paste of pieces on the real document: pieces into a new
// document (which takes the size table), the size questions with Yes and No,
// one undo entry a cut and one a paste, a failing scratch write, hostile blocks on
// the clipboard, and a second program pasting.
#include "AppTestSupport.h"
#include "PieceTestStyle.h"

#include "app/DesignApp.h"
#include "app/DesignView.h"
#include "app/MainFrame.h"
#include "app/ToolFamilies.h"
#include "app/document/DesignDoc.h"
#include "app/document/PieceClipboard.h"
#include "model/elements/GSize.h"
#include "model/pick/PatternSelection.h"
#include "platform/AppFolders.h"
#include "platform/Clipboard.h"
#include "platform/RecordingReporter.h"
#include "tools/ToolCatalog.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace piece_test;

class PieceClipboardTest : public ::testing::Test {
protected:
    PieceClipboardTest() { ClearMemoryClipboard(); }
    ~PieceClipboardTest() override { ClearMemoryClipboard(); }

    // The document takes the style; its pieces are selected.
    static void Open(CDesignDoc* doc, std::unique_ptr<CGStyle> style) {
        // Below the data root: the timed copy of the style lands beside it.
        doc->AdoptImportedStyle(std::move(style), GetDataRoot() + "/clip.gtz");
        g_PatternSelection.Clear();
        for (POSITION pos = doc->GetStyle()->GetFirstPatternPosition(); pos;)
            g_PatternSelection.Add(doc->GetStyle()->GetNextPattern(pos));
    }
    // Copies one piece graded over the sizes.
    static void CopyFrom(CDesignApp& app, const std::vector<std::string>& sizes, int base) {
        auto style = MakePieceStyle(sizes, base);
        AddPiece(style.get(), 0, true);
        Open(app.Document(), std::move(style));
        app.MainFrame()->OnCommand(ID_COPY_PIECES);
        ASSERT_TRUE(GetClipboard().HasData(kPieceClipMime));
    }
    static std::vector<std::string> SizeNames(const CGStyle* style) {
        std::vector<std::string> names;
        for (int s = 0; s < style->GetSizeCount(); ++s) names.push_back(style->GetSize(s)->GetName());
        return names;
    }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
};

TEST_F(PieceClipboardTest, TwoPiecesIntoANewDocumentOfASecondProgram) {
    CPoint offsets[2];
    {
        CDesignApp first(m_folders.ProgramFolder());
        ASSERT_TRUE(first.InitInstance({}));
        auto style = MakePieceStyle({"S", "M", "L", "XL", "XXL"}, 2);
        for (int i = 0; i < 2; ++i) offsets[i] = AddPiece(style.get(), i, true)->GetPlacementOffset();
        Open(first.Document(), std::move(style));
        EXPECT_TRUE(first.MainFrame()->IsCommandEnabled(ID_COPY_PIECES));
        first.MainFrame()->OnCommand(ID_COPY_PIECES);
        g_PatternSelection.Clear();
    }
    CDesignApp second(m_folders.ProgramFolder());
    ASSERT_TRUE(second.InitInstance({}));
    CDesignDoc* doc = second.Document();
    EXPECT_TRUE(second.MainFrame()->IsCommandEnabled(ID_PASTE_PIECES));
    second.MainFrame()->OnCommand(ID_PASTE_PIECES);
    CGStyle* style = doc->GetStyle();
    EXPECT_EQ(SizeNames(style), (std::vector<std::string>{"S", "M", "L", "XL", "XXL"}));
    EXPECT_EQ(style->GetBaseSizeIndex(), 2);
    ASSERT_EQ(style->GetPatternCount(), 2);
    for (int i = 0; i < 2; ++i) {
        CGPattern* piece = style->GetPatternAt(i);
        // Moved left by the width of the largest size (its bounds hold the
        // others) plus 5 mm.
        const int width = piece->GetSizeBounds(4).Width();
        EXPECT_GE(width, 6000);
        EXPECT_EQ(piece->GetPlacementOffset(), CPoint(offsets[i].x - width - 5 * style->GetUnitsPerMM(), offsets[i].y));
        EXPECT_EQ(FarCorner(piece, 4), CPoint(6000, 6000));
    }
    EXPECT_TRUE(m_reporter.Messages().empty());
    // One entry a paste: Undo takes both pieces and the size table taken over.
    doc->Undo();
    EXPECT_EQ(doc->GetStyle()->GetPatternCount(), 0);
    EXPECT_EQ(doc->GetStyle()->GetSizeCount(), 1);
}

TEST_F(PieceClipboardTest, SizeQuestionsWithYesAndNo) {
    struct CCase {
        std::vector<std::string> from;
        int fromBase;
        const char* asks;  // null: no question
        CPoint lastSizeCorner;  // the pasted far corner in the target's last size
    };
    const CCase cases[] = {
        {{"A", "B", "C"}, 1, nullptr, {5500, 5500}},
        {{"A", "X", "C"}, 1, "号型名字不同！您是否需要粘贴？", {5500, 5500}},
        {{"A", "B", "C"}, 0, "基码位置不对应！您是否需要粘贴？", {5500, 5500}},
        // Five sizes, base 2: the first and the last go, the values of the
        // middle three stay.
        {{"1", "2", "3", "4", "5"}, 2, "号型个数不同！您是否需要粘贴？", {5500, 5500}},
        // Fewer sizes: the missing one is extended from its neighbours.
        {{"A", "B"}, 1, "号型个数不同！您是否需要粘贴？", {5500, 5500}},
    };
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CDesignDoc* doc = app.Document();
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.from.size() * 10 + c.fromBase);
        for (int answer : {IDNO, IDYES}) {
            CopyFrom(app, c.from, c.fromBase);
            auto target = MakePieceStyle({"A", "B", "C"}, 1);
            AddPiece(target.get(), 3, true);
            Open(doc, std::move(target));
            m_reporter.Clear();
            m_reporter.Answer(answer);
            app.MainFrame()->OnCommand(ID_PASTE_PIECES);
            if (c.asks) {
                ASSERT_EQ(m_reporter.Count(), 1u);
                EXPECT_EQ(m_reporter.Last().text, c.asks);
            } else {
                EXPECT_EQ(m_reporter.Count(), 0u);
            }
            CGStyle* style = doc->GetStyle();
            EXPECT_EQ(SizeNames(style), (std::vector<std::string>{"A", "B", "C"}));
            const bool pasted = !c.asks || answer == IDYES;
            ASSERT_EQ(style->GetPatternCount(), pasted ? 2 : 1);
            if (!pasted) continue;
            CGPattern* piece = style->GetPatternAt(1);
            EXPECT_EQ(FarCorner(piece, 1), CPoint(5000, 5000));
            EXPECT_EQ(FarCorner(piece, 2), c.lastSizeCorner);
        }
    }
}

// A cut and a paste are two actions, undone in two steps through the Undo
// key, for one piece or two: the first takes the pasted pieces away, the
// second brings the cut ones back where they were, and the style is as it
// was. The pieces are chosen in the shown view, cut, pasted and undone by the
// keys.
TEST_F(PieceClipboardTest, ACutAndAPasteAreUndoneInTwoSteps) {
    // The catalog is the process's: the tests after this one start without the tools.
    struct CToolsUntilTheEnd {
        CToolsUntilTheEnd() { RegisterToolFamilies(); }
        ~CToolsUntilTheEnd() {
            for (const CToolCommand& row : GetToolCatalog().Commands())
                if (row.OwnsTool()) GetToolCatalog().SetFactory(row.m_nId, nullptr);
        }
    } tools;
    std::unique_ptr<CDesignApp> app = StartShownProgram(m_folders.ProgramFolder());
    ASSERT_NE(app, nullptr);
    CDesignDoc* doc = app->Document();
    CMainFrame* frame = app->MainFrame();
    QWidget* view = frame->View();
    m_reporter.SetDefaultAnswer(IDYES);
    // Other programs of a test run share the display and may take the
    // focus: each key goes to the view once its window is active again, as
    // the user's would.
    const auto press = [&](Qt::Key key) {
        RunEventLoopUntil([&] {
            if (QApplication::activeWindow() != frame || !view->hasFocus()) {
                frame->activateWindow();
                view->setFocus();
                return false;
            }
            return true;
        });
        QTest::keyClick(view, key, Qt::ControlModifier);
        QApplication::processEvents();
    };
    for (int chosen : {1, 2}) {
        SCOPED_TRACE(chosen);
        auto style = MakePieceStyle({"S", "M", "L"}, 1);
        for (int i = 0; i < 3; ++i) AddPiece(style.get(), i, true);
        Open(doc, std::move(style));
        g_PatternSelection.Clear();
        frame->OnCommand(ID_TOOL_SELECT);
        frame->View()->SetScaleAndOrigin(80.0, -5000, -5000, TRUE);
        QApplication::processEvents();
        std::vector<CGPattern*> cut;
        for (int i = 0; i < chosen; ++i) cut.push_back(doc->GetStyle()->GetPatternAt(i));
        // The first by a click inside it, clear of its lines; the second
        // joins the selection as the piece list's Ctrl-click adds it.
        const CPoint on = doc->GetStyle()->ModelToScreen(CPoint(2500, 3500));
        MovePointerTo(view, QPoint(on.x, on.y));
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(on.x, on.y));
        QApplication::processEvents();
        if (chosen > 1) g_PatternSelection.Add(cut[1]);
        std::vector<CGPattern*> selected = g_PatternSelection.GetSelected();
        std::sort(selected.begin(), selected.end());
        std::sort(cut.begin(), cut.end());
        ASSERT_EQ(selected, cut);
        // The pieces come back first in the list, in their order.
        std::vector<CPoint> wereAt;
        for (int i = 0; i < chosen; ++i) wereAt.push_back(doc->GetStyle()->GetPatternAt(i)->GetPlacementOffset());
        const int before = doc->GetUndoList().GetCount();
        press(Qt::Key_X);
        ASSERT_EQ(doc->GetStyle()->GetPatternCount(), 3 - chosen);
        EXPECT_EQ(doc->GetUndoList().GetCount(), before + 1) << "the cut: one entry";
        press(Qt::Key_V);
        ASSERT_EQ(doc->GetStyle()->GetPatternCount(), 3);
        EXPECT_EQ(doc->GetUndoList().GetCount(), before + 2) << "the paste: one entry";
        press(Qt::Key_Z);
        EXPECT_EQ(doc->GetStyle()->GetPatternCount(), 3 - chosen) << "the first Undo takes the paste back";
        press(Qt::Key_Z);
        ASSERT_EQ(doc->GetStyle()->GetPatternCount(), 3) << "the second Undo takes the cut back";
        for (int i = 0; i < chosen; ++i) EXPECT_EQ(doc->GetStyle()->GetPatternAt(i)->GetPlacementOffset(), wereAt[i]);
        EXPECT_EQ(doc->GetUndoList().GetCount(), before);
    }
    doc->SetModifiedFlag(0);
    CloseShownProgram(&app);
}

TEST_F(PieceClipboardTest, AFailedScratchWriteKeepsTheClipboardAndCutDeletesNothing) {
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    GetClipboard().SetData(kPieceClipMime, "earlier");
    // A folder where the scratch file belongs cannot be replaced by a file.
    std::filesystem::create_directories(PieceClipScratchPath() + "/inside");
    auto style = MakePieceStyle({"A"}, 0);
    AddPiece(style.get(), 0, true);
    Open(app.Document(), std::move(style));
    m_reporter.SetDefaultAnswer(IDYES);
    app.MainFrame()->OnCommand(ID_CUT_PIECES);
    ASSERT_EQ(m_reporter.Count(), 1u);
    EXPECT_NE(m_reporter.Last().text.find(PieceClipScratchPath()), std::string::npos);
    EXPECT_EQ(GetClipboard().GetData(kPieceClipMime), "earlier");
    EXPECT_EQ(app.Document()->GetStyle()->GetPatternCount(), 1);

    // Cut with No at the delete question keeps the pieces, and the clipboard
    // names them.
    std::filesystem::remove_all(PieceClipScratchPath());
    m_reporter.Clear();
    m_reporter.Answer(IDNO);
    app.MainFrame()->OnCommand(ID_CUT_PIECES);
    EXPECT_EQ(app.Document()->GetStyle()->GetPatternCount(), 1);
    EXPECT_EQ(GetClipboard().GetData(kPieceClipMime), MakePieceClipBlock(PieceClipScratchPath()));
}

TEST_F(PieceClipboardTest, HostileBlocksPasteNothing) {
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CopyFrom(app, {"A"}, 0);
    const std::string folder = m_folders.DataRoot() + "/hostile";
    std::filesystem::create_directories(folder + "/fifo");
    std::filesystem::create_directories(folder + "/link");
    std::filesystem::copy_file(PieceClipScratchPath(), folder + "/other.dat");
    ASSERT_EQ(::mkfifo((folder + "/fifo/Clipboard.dat").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder + "/link/Clipboard.dat");
    const std::string blocks[] = {
        MakePieceClipBlock(folder + "/other.dat"),
        MakePieceClipBlock(folder + "/fifo/Clipboard.dat"),
        MakePieceClipBlock(folder + "/link/Clipboard.dat"),
        std::string(kPieceClipBlockSize, 'a'),
        PieceClipScratchPath(),  // no terminator
    };
    const int before = app.Document()->GetStyle()->GetPatternListCount();
    for (const std::string& block : blocks) {
        m_reporter.Clear();
        GetClipboard().SetData(kPieceClipMime, block);
        app.MainFrame()->OnCommand(ID_PASTE_PIECES);
        ASSERT_EQ(m_reporter.Count(), 1u);
        EXPECT_EQ(m_reporter.Last().text, "剪贴板上的纸样数据无效，未粘贴任何纸样。");
        EXPECT_EQ(app.Document()->GetStyle()->GetPatternListCount(), before);
    }
}

// Merging through the real document: the same sizes float the pieces, the
// same names in another order are refused.
TEST_F(PieceClipboardTest, MergeFloatsOnlyTheSameSizeNamesInTheSameOrder) {
    CRecordingReporter& reporter = m_reporter;
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    CDesignDoc* doc = app.Document();
    struct CCase {
        std::vector<std::string> sizes;
        bool floats;
    };
    // Refusals first: a refusal leaves an object already floating as it is.
    const CCase cases[] = {{{"M", "S", "L"}, false}, {{"S", "M"}, false}, {{"S", "M", "L"}, true}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.sizes.size());
        const std::string path = GetDataRoot() + "/other.gtz";
        auto other = MakePieceStyle(c.sizes, 0);
        AddPiece(other.get(), 0, true);
        doc->AdoptImportedStyle(std::move(other), path);
        ASSERT_TRUE(doc->Save(path, 1, 0));
        auto style = MakePieceStyle({"S", "M", "L"}, 1);
        AddPiece(style.get(), 0, true);
        doc->AdoptImportedStyle(std::move(style), GetDataRoot() + "/merge.gtz");
        CScriptChooser chooser;
        chooser.m_answers = {path};
        const std::size_t messages = reporter.Count();
        app.MainFrame()->OnCommand(ID_MERGE_FILE);
        EXPECT_EQ(app.MainFrame()->View()->IsObjectFloating(), c.floats);
        EXPECT_EQ(reporter.Count(), messages + (c.floats ? 0 : 1));
        EXPECT_EQ(doc->GetStyle()->GetPatternCount(), 1);
    }
}

}  // namespace
