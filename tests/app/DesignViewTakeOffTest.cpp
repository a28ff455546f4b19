// Taking a piece off the work area in the real program under the test X
// display: U or F6 held, a left press on a piece's outline with seam
// allowance takes it out of the work area and out of the selection, resets
// the tool and keeps the press and its release from it, with one undo entry;
// a press on no piece, or with no key held, is the tool's as ever.
#include "AppTestSupport.h"
#include "PieceTestStyle.h"

#include "app/DesignApp.h"
#include "app/DesignView.h"
#include "app/MainFrame.h"
#include "app/document/DesignDoc.h"
#include "data/ui/PttnListBar.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/RecordingReporter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Logs the left button and its reset.
class CClickLogTool : public CTKSTool {
public:
    explicit CClickLogTool(Log* log) : m_pLog(log) {}
    int OnLButtonDown(UINT, CPoint) override { return Note("LDown"); }
    int OnLButtonUp(UINT, CPoint) override { return Note("LUp"); }
    void Reset() override {
        Note("Reset");
        CTKSTool::Reset();
    }

private:
    int Note(const char* what) {
        m_pLog->push_back(what);
        return 0;
    }
    Log* m_pLog;
};

class DesignViewTakeOffTest : public ::testing::Test {
protected:
    DesignViewTakeOffTest() {
        m_app = StartShownProgram(m_folders.ProgramFolder());
        EXPECT_NE(m_app, nullptr);
        m_pFrame = m_app->MainFrame();
        m_pDoc = m_app->Document();
        View().InstallTool(24221, std::make_unique<CClickLogTool>(&m_log));
        EXPECT_TRUE(View().OnToolCommand(24221));
        g_PatternSelection.Clear();
    }
    ~DesignViewTakeOffTest() override {
        g_PatternSelection.Clear();
        CloseShownProgram(&m_app);
    }
    CDesignView& View() { return *m_pFrame->View(); }
    CGStyle* Style() { return m_pDoc->GetStyle(); }
    // Pieces in the style's order, each a 5000-unit square whose placement
    // offset is (x, 0); the view shows all of them.
    std::vector<CGPattern*> AddPieces(std::initializer_list<int> offsets) {
        std::vector<CGPattern*> out;
        for (int x : offsets) {
            CGPattern* piece = piece_test::AddPiece(Style(), 0, true);
            piece->SetPlacement(1, CPoint(x, 0), CPoint(0, 0), 0.0);
            out.push_back(piece);
        }
        View().ZoomToFit();
        View().InvalidateView();
        m_pFrame->RedrawPieceList();
        return out;
    }
    // A seam allowance of the width all round the piece's border (negative
    // lies outside this border, which runs anticlockwise).
    static void GiveAllowance(CGPattern* piece, int width) {
        CGPPrimitive* found = nullptr;
        ASSERT_TRUE(piece->FindInSize(piece->GetStyle()->GetBaseSizeIndex(), PK_BORDER, &found));
        auto* border = dynamic_cast<CGPCurve*>(found);
        ASSERT_NE(border, nullptr);
        border->SetSeamAllowanceWhole(new CGSeamAllowance(border->GetCtrlPointByIndex(0), width, width, 1, 0, nullptr));
        border->SetModified(-1);
    }
    QPoint ScreenOf(CGPattern* piece, int x, int y) {
        const CPoint p = piece->PatternToScreen(x, y);
        return QPoint(p.x, p.y);
    }
    void Key(int qtKey, bool press) {
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, Qt::NoModifier);
        QApplication::sendEvent(&View(), &event);
    }
    void Click(QPoint at) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, QPointF(at), View().mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(&View(), &event);
        }
    }
    // The click with the key held down around it, as a user gives it.
    void ClickHolding(int qtKey, QPoint at) {
        if (qtKey) Key(qtKey, true);
        Click(at);
        if (qtKey) Key(qtKey, false);
    }
    int UndoEntries() { return m_pDoc->GetUndoList().GetCount(); }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    std::unique_ptr<CDesignApp> m_app;
    CMainFrame* m_pFrame = nullptr;
    CDesignDoc* m_pDoc = nullptr;
    Log m_log;
};

TEST_F(DesignViewTakeOffTest, UOrF6HeldTakesTheClickedPieceOffAndUndoPutsItBack) {
    for (int qtKey : {int(Qt::Key_U), int(Qt::Key_F6)}) {
        SCOPED_TRACE(qtKey);
        const std::vector<CGPattern*> pieces = AddPieces({0, 20000});
        CGPattern* taken = pieces[1];
        int shown = 0;
        CPoint offset, centre;
        double angle = 0.0;
        taken->SetPlacement(1, CPoint(20000, 0), CPoint(2500, 2500), 30.0);
        taken->GetPlacement(&shown, &offset, &centre, &angle);
        g_PatternSelection.Add(pieces[0]);
        g_PatternSelection.Add(taken);
        const int entries = UndoEntries();
        m_log.clear();

        // Outside the border, inside its seam allowance; the piece is turned.
        GiveAllowance(taken, -1000);
        ClickHolding(qtKey, ScreenOf(taken, -600, 2500));
        EXPECT_FALSE(taken->IsShown());
        EXPECT_TRUE(pieces[0]->IsShown());
        int nowShown = 1;
        CPoint nowOffset, nowCentre;
        double nowAngle = 0.0;
        taken->GetPlacement(&nowShown, &nowOffset, &nowCentre, &nowAngle);
        EXPECT_EQ(nowShown, 0);
        EXPECT_EQ(nowOffset, offset);
        EXPECT_EQ(nowCentre, centre);
        EXPECT_DOUBLE_EQ(nowAngle, angle);
        EXPECT_EQ(g_PatternSelection.GetSelected(), (std::vector<CGPattern*>{pieces[0]}));
        // The tool was reset and saw neither the press nor its release.
        EXPECT_EQ(m_log, (Log{"Reset"}));
        EXPECT_EQ(UndoEntries(), entries + 1);
        // The piece waits in the piece list, where it can be chosen again.
        CPttnListBox& list = m_pFrame->PieceListBar()->GetListBox();
        bool listed = false;
        for (int row = 0; row < list.GetCount(); ++row) listed = listed || list.GetRowPattern(row) == taken;
        EXPECT_TRUE(listed);

        // The next click is the tool's again.
        m_log.clear();
        Click(ScreenOf(pieces[0], 2500, 2500));
        EXPECT_EQ(m_log, (Log{"LDown", "LUp"}));

        // One Undo brings the piece back to where it stood.
        View().OnUndo();
        ASSERT_EQ(Style()->GetPatternCount(), 2);
        CGPattern* back = Style()->GetPatternAt(1);
        EXPECT_TRUE(back->IsShown());
        EXPECT_EQ(back->GetPlacementOffset(), offset);
        EXPECT_DOUBLE_EQ(back->GetRotation(), angle);

        // A fresh style for the next key.
        g_PatternSelection.Clear();
        m_pDoc->New();
        ASSERT_TRUE(View().OnToolCommand(24221));
    }
}

TEST_F(DesignViewTakeOffTest, AMissOrNoKeyHeldLeavesTheClickToTheTool) {
    const std::vector<CGPattern*> pieces = AddPieces({0, 20000});
    g_PatternSelection.Add(pieces[0]);
    struct CCase {
        const char* what;
        int qtKey;
        QPoint at;
    };
    const CCase cases[] = {
        // Between the two pieces, well beyond the pick radius of either.
        {"U held, no piece", Qt::Key_U, ScreenOf(pieces[0], 12500, 2500)},
        {"F6 held, no piece", Qt::Key_F6, ScreenOf(pieces[0], 12500, 2500)},
        {"no key, on a piece", 0, ScreenOf(pieces[0], 2500, 2500)},
        // A key that is neither U nor F6.
        {"T held, on a piece", Qt::Key_T, ScreenOf(pieces[0], 2500, 2500)},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int entries = UndoEntries();
        m_log.clear();
        ClickHolding(c.qtKey, c.at);
        EXPECT_TRUE(pieces[0]->IsShown());
        EXPECT_TRUE(pieces[1]->IsShown());
        EXPECT_EQ(g_PatternSelection.GetSelected(), (std::vector<CGPattern*>{pieces[0]}));
        EXPECT_EQ(UndoEntries(), entries);
        EXPECT_EQ(m_log, (Log{"LDown", "LUp"}));
    }
}

TEST_F(DesignViewTakeOffTest, OfOverlappingPiecesTheFirstInTheStyleIsTaken) {
    // The second lies over the first; a click on both takes the first, a
    // second click there the one left (the view may have scrolled to the
    // smaller work area in between: the point is the piece's again).
    const std::vector<CGPattern*> pieces = AddPieces({0, 0});
    m_log.clear();
    ClickHolding(Qt::Key_U, ScreenOf(pieces[1], 1500, 2500));
    EXPECT_FALSE(pieces[0]->IsShown());
    EXPECT_TRUE(pieces[1]->IsShown());
    ClickHolding(Qt::Key_U, ScreenOf(pieces[1], 1500, 2500));
    EXPECT_FALSE(pieces[1]->IsShown());
    EXPECT_EQ(m_log, (Log{"Reset", "Reset"}));
}

}  // namespace
