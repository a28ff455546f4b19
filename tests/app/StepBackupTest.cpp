// The per-edit backup in the real program under the test X display, through
// the paths a user takes: the text tool's own dialog, a design point carried
// by the adjust tool to its next click, a menu command with its dialog and
// Undo, the notch tool's dialog that stays open (its grid's Enter, its apply
// button) and the seam tool's dialog. Each finished edit ends with one backup
// that holds it; none is written while the edit's dialog is open, a value is
// being typed or the point still follows the cursor.
#define QTEST_QPA_MOUSE_HANDLING  // presses through the window system: the held buttons are known
#include "ShownProgramFixture.h"

#include "app/DesignApp.h"
#include "app/DesignView.h"
#include "app/MainFrame.h"
#include "app/ToolFamilies.h"
#include "app/document/Backups.h"
#include "app/document/DesignDoc.h"
#include "data/ui/DataDialogViews.h"
#include "data/ui/RegularPatternDlg.h"
#include "model/ModelFixtures.h"
#include "model/elements/GDPText.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/AppFolders.h"
#include "platform/QtDialogRunner.h"
#include "platform/RecordingReporter.h"
#include "settings/CommandIds.h"
#include "settings/FileSettings.h"
#include "settings/Settings.h"
#include "tooldialogs/details/NotchPositionDlg.h"
#include "tooldialogs/editing/TextDialogs.h"
#include "tooldialogs/cutting/SeamDialogs.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "tools/details/Notch.h"
#include "tools/grading/LengthComparison.h"
#include "tools/grading/ui/CompareLengthDlg.h"

#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

// GridCellClick.cpp
void ClickGridCell(QWidget* gridWindow, int row, int col, int line);

namespace {

class StepBackupTest : public ShownProgramTest {
protected:
    // Backups on, every step, from the start.
    StepBackupTest() : ShownProgramTest([] { g_AutoBackup = CAutoBackup(); }) {}
    // Runs the event loop as the program's own does (waiting for events,
    // going idle) until the condition holds or 10 s have passed.
    static bool RunUntil(const std::function<bool()>& done) { return RunEventLoopUntil(done); }
    // The loop run idle for a while: what is due by then is done.
    static void Idle(int ms = 200) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    int Written() { return m_pDoc->GetBackupWorker().GetWrittenCount(); }
    // Waits for the backup after `before` backups, then the newest backup as
    // the recovery reads it back.
    std::unique_ptr<CDesignDoc> NewestBackupAfter(int before) {
        EXPECT_TRUE(RunUntil([&] { return Written() > before; })) << "no backup written";
        m_pDoc->WaitForBackups();
        CRestoreIndex index;
        index.Read(GetRestoreIndexPath());
        if (index.m_entries.empty()) return nullptr;
        CDesignDoc* program = g_DesignDoc;
        auto reader = std::make_unique<CDesignDoc>();
        const int opened = reader->Open(index.m_entries.front().m_strPath);
        g_DesignDoc = program;
        EXPECT_EQ(opened, 1);
        return opened == 1 ? std::move(reader) : nullptr;
    }
    QWidget* ViewWidget() { return m_pFrame->View(); }
    QPoint ScreenOf(CPoint model) {
        const CPoint p = m_pDoc->GetStyle()->ModelToScreen(model);
        return QPoint(p.x, p.y);
    }
    // A rectangle piece made through the regular piece dialog, the edit's
    // backup written.
    CGPattern* MakeRectanglePiece() {
        CGPattern* piece = MakeRegularPieceByDialog("30", "20");
        if (!piece) return nullptr;
        // Put in the work area, whole in the view and clear of its edges.
        const int before = Written();
        m_pDoc->PushUndo();
        piece->SetShownInWorkArea(1);
        m_pFrame->View()->SetScaleAndOrigin(50.0, -5000, -5000, TRUE);
        EXPECT_NE(NewestBackupAfter(before), nullptr);
        return piece;
    }
    static CGPCurve* BorderOf(const CGPattern* piece) {
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
            auto* curve = dynamic_cast<CGPCurve*>(piece->GetNextPrimitive(pos));
            if (curve && curve->GetKind() == PK_BORDER && curve->GetCtrlPointCount() >= 2) return curve;
        }
        return nullptr;
    }
    // The middle of the border's first segment in the view, the size given.
    static QPoint FirstSegmentMiddle(const CGPattern* piece, int size) {
        CGPCurve* border = BorderOf(piece);
        POSITION pos = border->GetFirstCtrlPointPosition();
        const CPoint a = border->GetNextCtrlPoint(pos)->m_pPoint->GetPos(size);
        const CPoint b = border->GetNextCtrlPoint(pos)->m_pPoint->GetPos(size);
        const CPoint p = piece->PatternToScreen((a.x + b.x) / 2, (a.y + b.y) / 2);
        return QPoint(p.x, p.y);
    }
    template <class Item>
    static std::vector<Item*> ItemsOf(const CGStyle* style) {
        std::vector<Item*> out;
        for (POSITION p = style->GetFirstPatternPosition(); p;) {
            const CGPattern* piece = style->GetNextPattern(p);
            for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
                if (auto* item = dynamic_cast<Item*>(piece->GetNextPrimitive(pos))) out.push_back(item);
        }
        return out;
    }
    static std::vector<int> NotchDistances(const CGStyle* style) {
        std::vector<int> out;
        for (CGNotchBase* notch : ItemsOf<CGNotchBase>(style)) {
            CNotchPlacement p;
            notch->GetPlacement(&p);
            out.insert(out.end(), p.distances.begin(), p.distances.end());
        }
        return out;
    }
    // The widths after each control point of the style's borders.
    static std::vector<int> SeamWidths(const CGStyle* style) {
        std::vector<int> out;
        for (CGPCurve* curve : ItemsOf<CGPCurve>(style)) {
            if (curve->GetKind() != PK_BORDER) continue;
            for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
                const CGPCtrlPoint* point = curve->GetNextCtrlPoint(pos);
                out.push_back(point->m_pSeam ? point->m_pSeam->m_nWidthAfter : 0);
            }
        }
        return out;
    }
    // Where the style's design points lie in the size.
    static std::vector<CPoint> PointPositions(const CGStyle* style, int size) {
        std::vector<CPoint> out;
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
            if (auto* p = dynamic_cast<CGDPPoint*>(style->GetNextCtrlPoint(pos))) out.push_back(p->GetPos(size));
        return out;
    }
    static std::vector<std::string> Texts(const CGStyle* style) {
        std::vector<std::string> out;
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
            if (auto* text = dynamic_cast<CGDPText*>(style->GetNextCtrlPoint(pos))) out.push_back(text->GetText());
        return out;
    }
};

}  // namespace

// The text tool pushes when its dialog opens; the backup waits for OK and
// holds the text typed, one backup for the edit. Cancel writes the style as
// it was back.
TEST_F(StepBackupTest, TheTextToolsBackupFollowsItsDialogsOkAndHoldsTheText) {
    m_pFrame->OnCommand(ID_TOOL_STRING);
    const int before = Written();
    int writtenWhileOpen = -1;
    bool pushedWhileOpen = false;
    WhenModal([&](QWidget* dialog) {
        // The posted backup has had its turn in the dialog's own loop.
        Idle();
        writtenWhileOpen = Written();
        pushedWhileOpen = m_pDoc->GetUndoList().GetCount() > 0;
        auto* text = DialogControl<QPlainTextEdit>(dialog, IDC_TEXT_TEXT);
        if (text) {
            text->setFocus();
            QTest::keyClicks(text, "Front");
        }
        if (auto* ok = DialogControl<QPushButton>(dialog, IDOK)) ok->click();
    });
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, ScreenOf(CPoint(5000, 5000)));
    EXPECT_TRUE(pushedWhileOpen);
    EXPECT_EQ(writtenWhileOpen, before);
    std::unique_ptr<CDesignDoc> backup = NewestBackupAfter(before);
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(Texts(backup->GetStyle()), std::vector<std::string>{"Front"});
    Idle();
    EXPECT_EQ(Written(), before + 1);
    EXPECT_EQ(m_reporter.Count(), 0u);
}

// The adjust tool carries a lone design point to the next click: nothing new
// is backed up while it follows the cursor, and the backup after the click
// that puts it down holds it there.
TEST_F(StepBackupTest, ACarriedPointsBackupFollowsTheClickThatPutsItDown) {
    // A first edit, so that a backup stands before the carry starts.
    CGStyle* style = m_pDoc->GetStyle();
    m_pDoc->PushUndo();
    CGDPPoint* point = AddGradedPoint(style, 10000, 0, 10000);
    m_pFrame->View()->InvalidateView();
    int before = Written();
    ASSERT_NE(NewestBackupAfter(before), nullptr);
    m_pFrame->OnCommand(ID_TOOL_MODIFY);
    Idle();
    before = Written();
    const QPoint from = ScreenOf(CPoint(10000, 10000));
    MovePointerTo(ViewWidget(), from);
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, from);
    Idle();
    const QPoint to = from + QPoint(120, 60);
    for (int i = 1; i <= 4; ++i) {
        MovePointerTo(ViewWidget(), from + (to - from) * i / 4);
        Idle(50);
    }
    const int base = m_pDoc->GetStyle()->GetBaseSizeIndex();
    EXPECT_EQ(Written(), before);  // the point still follows the cursor
    EXPECT_NE(point->GetPos(base), CPoint(10000, 10000));
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, to);
    std::unique_ptr<CDesignDoc> backup = NewestBackupAfter(before);
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(PointPositions(backup->GetStyle(), base), std::vector<CPoint>{point->GetPos(base)});
    Idle();
    EXPECT_EQ(Written(), before + 1);
}

// The program with its length-comparison window, as it makes it.
struct CCompareWindowMaker {
    CCompareWindowMaker() { RegisterCompareLengthWindow(); }
    ~CCompareWindowMaker() { SetCompareLengthWindowMaker(nullptr); }
};
class EditEndCompareTest : CCompareWindowMaker, public StepBackupTest {};

// A point carried by the adjust tool is an edit like any other: once the
// click that puts it down is done, the length comparison shows the length
// its line has now, backups on or off (not only after a typed offset).
TEST_F(EditEndCompareTest, TheLengthComparisonMeasuresAgainAfterTheAdjustToolMovesAPoint) {
    g_AutoBackup.m_nUse = 0;
    CGStyle* style = m_pDoc->GetStyle();
    CGDPPoint* start = AddGradedPoint(style, 0, 0, 10000);
    CGDPPoint* end = AddGradedPoint(style, 10000, 0, 10000);
    CGDPLine* line = AddCornerLine(style, {start, end});
    auto* window = dynamic_cast<CCompareLengthDlg*>(GetCompareLengthWindow());
    ASSERT_NE(window, nullptr);
    CLengthEnds ends;
    ends[0].m_pPoint = start;
    ends[1].m_pPoint = end;
    window->ShowWindow();
    window->Comparison().Clear(style);
    window->Comparison().AddLine(0, line, ends);
    window->Update(style);
    const int base = style->GetBaseSizeIndex();
    const auto shown = [&] { return window->GetCellText(1, 2, base - style->GetGroupFirstSize(0)); };
    ASSERT_EQ(shown(), CompareValueText(10000, style->GetUnitsPerMM()));
    m_pFrame->View()->InvalidateView();
    m_pFrame->OnCommand(ID_TOOL_MODIFY);
    Idle();
    const QPoint from = ScreenOf(CPoint(10000, 10000));
    MovePointerTo(ViewWidget(), from);
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, from);
    Idle();
    const QPoint to = from + QPoint(120, 0);
    for (int i = 1; i <= 4; ++i) {
        MovePointerTo(ViewWidget(), from + (to - from) * i / 4);
        Idle(50);
    }
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, to);
    Idle();
    const CPoint moved = end->GetPos(base);
    ASSERT_NE(moved, CPoint(10000, 10000)) << "the adjust tool moved the point";
    const int length = static_cast<int>(std::lround(std::hypot(double(moved.x), double(moved.y - 10000))));
    EXPECT_EQ(shown(), CompareValueText(length, style->GetUnitsPerMM()));
    EXPECT_EQ(window->Comparison().Plus().Count(), 1);
    window->ResetTable();
}

// Carries one after another, each ended by the click that puts the point
// down and nothing after it: each ends with one backup holding the point where
// it lies. A modifier pressed while the point follows the cursor ends no edit
// and writes nothing.
TEST_F(StepBackupTest, EachCarryEndsWithOneBackupAndKeysOnTheWayWriteNone) {
    CGStyle* style = m_pDoc->GetStyle();
    m_pDoc->PushUndo();
    CGDPPoint* point = AddGradedPoint(style, 10000, 0, 10000);
    m_pFrame->View()->InvalidateView();
    ASSERT_NE(NewestBackupAfter(Written()), nullptr);
    m_pFrame->OnCommand(ID_TOOL_MODIFY);
    Idle();
    const int base = style->GetBaseSizeIndex();
    for (const QPoint step : {QPoint(120, 60), QPoint(-40, 90)}) {
        SCOPED_TRACE(step.x());
        const int before = Written();
        const CPoint start = point->GetPos(base);
        const QPoint from = ScreenOf(start);
        MovePointerTo(ViewWidget(), from);
        QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, from);
        Idle();
        const int afterPickUp = Written();
        MovePointerTo(ViewWidget(), from + step / 2);
        Idle(50);
        QTest::keyClick(ViewWidget(), Qt::Key_Shift);
        MovePointerTo(ViewWidget(), from + step);
        Idle();
        EXPECT_NE(point->GetPos(base), start);
        EXPECT_EQ(Written(), afterPickUp) << "backed up while the point follows the cursor";
        QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, from + step);
        std::unique_ptr<CDesignDoc> backup = NewestBackupAfter(afterPickUp);
        ASSERT_NE(backup, nullptr);
        EXPECT_EQ(PointPositions(backup->GetStyle(), base), std::vector<CPoint>{point->GetPos(base)});
        Idle();
        EXPECT_EQ(Written(), afterPickUp + 1);
        EXPECT_LE(afterPickUp, before + 1);
    }
}

// A menu command's dialog: the backup follows its OK and holds the piece it
// made; the Undo after it ends with a backup of the style without it.
TEST_F(StepBackupTest, AMenuCommandsDialogAndAnUndoEachEndWithTheirBackup) {
    QAction* regular = m_pFrame->CommandAction(ID_REGULAR_PIECE);
    ASSERT_NE(regular, nullptr);
    int before = Written();
    int writtenWhileOpen = -1;
    WhenModal([&](QWidget* dialog) {
        Idle();
        writtenWhileOpen = Written();
        if (auto* height = DialogControl<QLineEdit>(dialog, IDC_REGULAR_HEIGHT)) TypeInto(height, "30");
        if (auto* width = DialogControl<QLineEdit>(dialog, IDC_REGULAR_WIDTH)) TypeInto(width, "20");
        if (auto* ok = DialogControl<QPushButton>(dialog, IDOK)) ok->click();
    });
    regular->trigger();
    EXPECT_EQ(writtenWhileOpen, before);
    ASSERT_EQ(m_pDoc->GetStyle()->GetPatternCount(), 1);
    std::unique_ptr<CDesignDoc> backup = NewestBackupAfter(before);
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->GetStyle()->GetPatternCount(), 1);

    before = Written();
    m_pFrame->CommandAction(ID_EDIT_UNDO)->trigger();
    ASSERT_EQ(m_pDoc->GetStyle()->GetPatternCount(), 0);
    backup = NewestBackupAfter(before);
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->GetStyle()->GetPatternCount(), 0);
    Idle();
    EXPECT_EQ(Written(), before + 1);
}

// The notch tool's one-notch dialog stays open beside the work: the click that
// places the notch is one edit; a distance typed into its grid is another,
// ended by Enter in the grid or by the dialog's apply button, whose backup
// follows and holds the distance. Nothing is backed up while it is typed,
// nor by the click that chooses the cell.
TEST_F(StepBackupTest, TheNotchGridsEnterOrApplyEndsTheEditAndItsBackupHoldsTheDistance) {
    CGPattern* piece = MakeRectanglePiece();
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(m_pDoc->GetStyle()->GetSizeCount(), 1);
    m_pFrame->OnCommand(ID_TOOL_NOTCH);
    Idle();
    auto* tool = dynamic_cast<CTNotch*>(m_pFrame->View()->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    int before = Written();
    const QPoint at = FirstSegmentMiddle(piece, 0);
    MovePointerTo(ViewWidget(), at);
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, at);
    std::unique_ptr<CDesignDoc> backup = NewestBackupAfter(before);
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(ItemsOf<CGNotchBase>(backup->GetStyle()).size(), 1u);
    ASSERT_NE(tool->PositionDialog(), nullptr);
    QDialog* view = CQtDialogRunner::ModelessView(*tool->PositionDialog());
    ASSERT_NE(view, nullptr);
    auto* grid = DialogControl<QWidget>(view, IDC_NPOS_GRID);
    ASSERT_NE(grid, nullptr);

    // Keys as the window system delivers them to the focus widget: the
    // first opens the cell's editor, which takes the rest.
    const auto key = [&](int code, const QString& text) {
        QWidget* target = view->focusWidget() ? view->focusWidget() : grid;
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
        Idle(50);
    };
    const struct {
        const char* name;
        QString digits;
        bool byApply;
    } cases[] = {{"Enter in the grid", "42", false}, {"the apply button", "17", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Idle();
        before = Written();
        const std::vector<int> placed = NotchDistances(m_pDoc->GetStyle());
        ClickGridCell(grid, 1, 2, 0);  // the distance of the one size
        Idle(50);
        for (QChar digit : c.digits) key(Qt::Key_0 + digit.digitValue(), QString(digit));
        Idle();
        EXPECT_EQ(Written(), before) << "backed up while the distance was typed";
        if (c.byApply) {
            auto* apply = DialogControl<QPushButton>(view, IDOK);
            ASSERT_NE(apply, nullptr);
            QTest::mouseClick(apply, Qt::LeftButton);
        } else {
            key(Qt::Key_Return, "\r");
        }
        const std::vector<int> typed = NotchDistances(m_pDoc->GetStyle());
        ASSERT_NE(typed, placed);
        backup = NewestBackupAfter(before);
        ASSERT_NE(backup, nullptr);
        EXPECT_EQ(NotchDistances(backup->GetStyle()), typed);
        Idle();
        EXPECT_EQ(Written(), before + 1);
    }
    EXPECT_EQ(m_reporter.Count(), 0u);
}

// The seam tool's range dialog, opened by a click on a border segment: the
// width typed and OK; the backup follows and holds the seam.
TEST_F(StepBackupTest, TheSeamDialogsOkEndsWithABackupThatHoldsTheSeam) {
    CGPattern* piece = MakeRectanglePiece();
    ASSERT_NE(piece, nullptr);
    m_pFrame->OnCommand(ID_TOOL_SEAM);
    Idle();
    const int before = Written();
    int writtenWhileOpen = -1;
    WhenModal([&](QWidget* dialog) {
        Idle();
        writtenWhileOpen = Written();
        if (auto* width = DialogControl<QLineEdit>(dialog, IDC_SEAM_START_WIDTH)) TypeInto(width, "12");
        if (auto* width = DialogControl<QLineEdit>(dialog, IDC_SEAM_END_WIDTH)) TypeInto(width, "12");
        if (auto* ok = DialogControl<QPushButton>(dialog, IDOK)) ok->click();
    });
    const QPoint at = FirstSegmentMiddle(piece, m_pDoc->GetStyle()->GetBaseSizeIndex());
    MovePointerTo(ViewWidget(), at);
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(writtenWhileOpen, before);
    const std::vector<int> widths = SeamWidths(m_pDoc->GetStyle());
    ASSERT_NE(std::count(widths.begin(), widths.end(), 0), static_cast<long>(widths.size())) << "no seam made";
    std::unique_ptr<CDesignDoc> backup = NewestBackupAfter(before);
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(SeamWidths(backup->GetStyle()), widths);
    Idle();
    EXPECT_EQ(Written(), before + 1);
    EXPECT_EQ(m_reporter.Count(), 0u);
}
