// The design view under a real X display: input routing to a recording tool
// (Space zoom, keys, digits, characters, the wheel), the tool switch, the
// tools made from the tool catalog, undo and cancel, the zooms and scroll
// bars, and the clear colour of the drawing.
#include "AppTestSupport.h"
#include "PieceTestStyle.h"

#include "app/DesignView.h"
#include "app/LanguageLibrary.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "output/PlotSettingsFile.h"
#include "output/dialogs/PlotDialogs.h"
#include "platform/ScriptDialogRunner.h"
#include "geometry/PointsLines.h"
#include "platform/RecordingReporter.h"
#include "settings/Settings.h"
#include "tools/ToolCatalog.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Log = std::vector<std::string>;

// A tool that writes every slot it receives into a shared log.
class CRecordingTool : public CTKSTool {
public:
    CRecordingTool(std::string name, Log* log) : m_strName(std::move(name)), m_pLog(log) {}
    void Activate() override { Note("Activate"); CTKSTool::Activate(); }
    void Deactivate() override { Note("Deactivate"); CTKSTool::Deactivate(); }
    void Cancel() override { Note("Cancel"); CTKSTool::Cancel(); }
    int CanUndoStep() override { return m_nUndoSteps > 0; }
    int UndoStep() override { Note("UndoStep"); --m_nUndoSteps; return 1; }
    int OnLButtonDown(UINT, CPoint pt) override { return Note("LDown", pt); }
    int OnLButtonUp(UINT, CPoint pt) override { return Note("LUp", pt); }
    int OnLButtonDblClk(UINT, CPoint pt) override { return Note("LDbl", pt); }
    int OnRButtonDown(UINT, CPoint pt) override { return Note("RDown", pt); }
    int OnRButtonUp(UINT, CPoint pt) override { return Note("RUp", pt); }
    int OnMouseMove(UINT, CPoint pt) override { return Note("Move", pt); }
    int OnShiftDown() override { return Note("ShiftDown"); }
    int OnShiftUp() override { return Note("ShiftUp"); }
    int OnCtrlDown() override { return Note("CtrlDown"); }
    int OnCtrlUp() override { return Note("CtrlUp"); }
    int OnSpaceDown() override { Note("SpaceDown"); return m_bKeepSpace; }
    int OnSpaceUp() override { return Note("SpaceUp"); }
    int OnEnterDown() override { return Note("EnterDown"); }
    int OnEnterUp() override { return Note("EnterUp"); }
    int OnDeleteDown() override { return Note("DeleteDown"); }
    int OnDeleteUp() override { return Note("DeleteUp"); }
    int OnInsertDown() override { return Note("InsertDown"); }
    int OnEndDown() override { return Note("EndDown"); }
    int OnBackspaceDown() override { return Note("BackDown"); }
    int OnDigitDown(char c) override { return Note(std::string("DigitDown:") + c); }
    int OnDigitUp(char c) override { return Note(std::string("DigitUp:") + c); }
    int OnCharDown(char c) override { return Note(std::string("CharDown:") + c); }
    int OnCharUp(char c) override { return Note(std::string("CharUp:") + c); }

    bool m_bKeepSpace = false;
    int m_nUndoSteps = 0;

private:
    int Note(const std::string& what) {
        m_pLog->push_back(m_strName + "." + what);
        return 0;
    }
    int Note(const std::string& what, CPoint pt) {
        return Note(what + ":" + std::to_string(pt.x) + "," + std::to_string(pt.y));
    }
    std::string m_strName;
    Log* m_pLog;
};

class DesignViewTest : public ::testing::Test {
protected:
    DesignViewTest() : m_area(&m_doc) {
        // The built-in English texts, whatever language an earlier program
        // of this test binary left loaded.
        SetResourceLibrary(nullptr);
        m_doc.SetExtent(CRect(0, 0, 200000, 100000));
        m_doc.SetViewport(CViewTransform(500.0, CPoint(0, 0)));
        ShowViewAndWaitForFocus(m_area, 800, 600);
        auto pen = std::make_unique<CRecordingTool>("pen", &m_log);
        m_pPen = pen.get();
        View().InstallTool(24221, std::move(pen));
        auto zoom = std::make_unique<CRecordingTool>("zoom", &m_log);
        m_pZoom = zoom.get();
        View().InstallZoomTool(std::move(zoom));
        View().OnToolCommand(24221);
        m_log.clear();
    }

    CDesignView& View() { return *m_area.View(); }
    void Key(int qtKey, bool press, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false) {
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, mods, QString(), autoRepeat);
        QApplication::sendEvent(&View(), &event);
    }
    void Tap(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Key(qtKey, true, mods);
        Key(qtKey, false, mods);
    }
    void Wheel(int delta, QPointF at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWheelEvent event(at, View().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&View(), &event);
    }
    // The wheel is quiet for a moment after the view is made, as after a middle click.
    static void WaitOutWheelQuiet() { QThread::msleep(310); }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    CTestDocument m_doc;
    CDesignViewArea m_area;
    Log m_log;
    CRecordingTool* m_pPen = nullptr;
    CRecordingTool* m_pZoom = nullptr;
};

TEST_F(DesignViewTest, KeysReachTheirSlotsAsThePlatformWouldSendThem) {
    Tap(Qt::Key_Return);
    Tap(Qt::Key_Delete);
    Key(Qt::Key_Backspace, true);
    Key(Qt::Key_Shift, true, Qt::ShiftModifier);
    Key(Qt::Key_Shift, false);
    Key(Qt::Key_7, true);
    Key(Qt::Key_7, true, Qt::KeypadModifier);
    Key(Qt::Key_7, false, Qt::KeypadModifier);
    // Characters come without Shift: Shift+A is 'a', Shift+. is '.'.
    Key(Qt::Key_A, true, Qt::ShiftModifier);
    Key(Qt::Key_Greater, true, Qt::ShiftModifier);
    Key(Qt::Key_Greater, false, Qt::ShiftModifier);
    // The main row's '+' is a character, '+' as typed (Shift+= on a US
    // keyboard, its own key on others); '=' stays '='.
    Key(Qt::Key_Plus, true, Qt::ShiftModifier);
    Key(Qt::Key_Plus, false, Qt::ShiftModifier);
    Key(Qt::Key_Plus, true);
    Key(Qt::Key_Equal, true);
    // X11 repeats a held key as release and press pairs: a key the tools read
    // on press and release is pressed once until it is let go.
    for (int key : {Qt::Key_Q, Qt::Key_Shift, Qt::Key_Return}) {
        Key(key, true);
        Key(key, false, Qt::NoModifier, true);
        Key(key, true, Qt::NoModifier, true);
        Key(key, false);
    }
    const Log expected = {"pen.EnterDown", "pen.EnterUp",  "pen.DeleteDown", "pen.DeleteUp",   "pen.BackDown",
                          "pen.ShiftDown", "pen.ShiftUp",  "pen.DigitDown:7", "pen.DigitDown:7", "pen.DigitUp:7",
                          "pen.CharDown:a", "pen.CharDown:.", "pen.CharUp:.", "pen.CharDown:+", "pen.CharUp:+",
                          "pen.CharDown:+", "pen.CharDown:=", "pen.CharDown:q", "pen.CharUp:q",
                          "pen.ShiftDown", "pen.ShiftUp", "pen.EnterDown", "pen.EnterUp"};
    EXPECT_EQ(m_log, expected);
    EXPECT_FALSE(View().IsKeyDown('Q'));
    EXPECT_TRUE(View().IsKeyDown('A'));
}

// A held Backspace takes back a typed character with every repeat. The size
// alignment's F9 and F10 (its X-only and Y-only modifiers) are claimed
// before the frame's keys of those names run while it is current; with Ctrl,
// or for another tool, the frame's key runs.
TEST_F(DesignViewTest, HeldBackspaceRepeatsAndAToolsModifierKeysComeFirst) {
    Key(Qt::Key_Backspace, true);
    for (int i = 0; i < 2; ++i) {
        Key(Qt::Key_Backspace, false, Qt::NoModifier, true);
        Key(Qt::Key_Backspace, true, Qt::NoModifier, true);
    }
    Key(Qt::Key_Backspace, false);
    EXPECT_EQ(m_log, (Log{"pen.BackDown", "pen.BackDown", "pen.BackDown"}));

    const auto claimed = [this](int qtKey, Qt::KeyboardModifiers mods) {
        QKeyEvent event(QEvent::ShortcutOverride, qtKey, mods);
        event.ignore();
        QApplication::sendEvent(&View(), &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(claimed(Qt::Key_F10, Qt::NoModifier));
    View().InstallTool(ID_TOOL_ALIGN_SIZE, std::make_unique<CRecordingTool>("align", &m_log));
    View().OnToolCommand(ID_TOOL_ALIGN_SIZE);
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        bool claimed;
    } cases[] = {{Qt::Key_F9, Qt::NoModifier, true},
                 {Qt::Key_F10, Qt::NoModifier, true},
                 {Qt::Key_F10, Qt::ControlModifier, false},
                 {Qt::Key_F11, Qt::NoModifier, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(claimed(c.key, c.mods), c.claimed);
    }
    // Claimed, the key reaches the tool as held.
    Key(Qt::Key_F10, true);
    EXPECT_TRUE(View().IsKeyDown(VK_F1 + 9));
    Key(Qt::Key_F10, false);
    EXPECT_FALSE(View().IsKeyDown(VK_F1 + 9));
}

TEST_F(DesignViewTest, SpaceEngagesTheZoomToolUntilReleased) {
    int cursor = View().GetCursorId();
    Key(Qt::Key_Space, true);
    EXPECT_TRUE(View().IsZoomEngaged());
    EXPECT_EQ(View().GetCursorId(), 616);
    View().OnLButtonDown(MK_LBUTTON, CPoint(5, 6));
    // Held past the repeat delay: the repeats leave the first corner alone.
    for (int i = 0; i < 3; ++i) {
        Key(Qt::Key_Space, false, Qt::NoModifier, true);
        Key(Qt::Key_Space, true, Qt::NoModifier, true);
    }
    View().OnMouseMove(MK_LBUTTON, CPoint(7, 8));
    View().OnLButtonDblClk(MK_LBUTTON, CPoint(7, 8));  // never to the zoom tool
    Key(Qt::Key_Space, false);
    EXPECT_FALSE(View().IsZoomEngaged());
    EXPECT_EQ(View().GetCursorId(), cursor);
    View().OnLButtonDown(MK_LBUTTON, CPoint(9, 9));
    const Log expected = {"pen.SpaceDown", "zoom.SpaceDown", "zoom.LDown:5,6", "zoom.Move:7,8",
                          "pen.LDbl:7,8",  "zoom.SpaceUp",   "pen.LDown:9,9"};
    EXPECT_EQ(m_log, expected);

    // A tool that keeps Space for itself gets both halves and no zoom.
    m_log.clear();
    m_pPen->m_bKeepSpace = true;
    Tap(Qt::Key_Space);
    EXPECT_FALSE(View().IsZoomEngaged());
    EXPECT_EQ(m_log, (Log{"pen.SpaceDown", "pen.SpaceUp"}));
}

// While a merge style floats, only the left click that places it reaches the
// view: the right button and double clicks reach no tool, as the tool would
// change the style under the floating one.
TEST_F(DesignViewTest, WhileAMergeStyleFloatsNoToolTakesTheRightButtonOrADoubleClick) {
    auto floating = std::make_unique<CGStyle>("", "float", "", "", "", CGStyle::kCurrentVersion, 100);
    floating->InsertSize(0, "M", RGB(0, 0, 0), 1, "", 1);
    floating->SetBaseSize(0);
    View().BeginPlaceMergeStyle(std::move(floating));
    ASSERT_TRUE(View().IsObjectFloating());
    m_log.clear();
    View().OnRButtonDown(MK_RBUTTON, CPoint(40, 50));
    View().OnRButtonUp(0, CPoint(40, 50));
    View().OnRButtonDblClk(MK_RBUTTON, CPoint(40, 50));
    View().OnLButtonDblClk(MK_LBUTTON, CPoint(40, 50));
    EXPECT_EQ(m_log, Log{});
    View().DropFloatingObject();
    View().OnRButtonDown(MK_RBUTTON, CPoint(40, 50));
    View().OnRButtonUp(0, CPoint(40, 50));
    View().OnLButtonDblClk(MK_LBUTTON, CPoint(40, 50));
    EXPECT_EQ(m_log, (Log{"pen.RDown:40,50", "pen.RUp:40,50", "pen.LDbl:40,50"}));
}

TEST_F(DesignViewTest, ArrowsScrollByATenthOfTheScreenWithoutTheTool) {
    int step = QGuiApplication::primaryScreen()->geometry().height() / 10;
    Tap(Qt::Key_Right);
    Tap(Qt::Key_Down);
    // A held arrow goes on scrolling with every repeat.
    Key(Qt::Key_Left, true);
    Key(Qt::Key_Left, false, Qt::NoModifier, true);
    Key(Qt::Key_Left, true, Qt::NoModifier, true);
    Key(Qt::Key_Left, false);
    EXPECT_EQ(View().GetOrigin(), CPoint(-RoundClamp(step * 500.0), RoundClamp(step * 500.0)));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(DesignViewTest, WheelScrollsZoomsAndAddsUpPartNotches) {
    ASSERT_TRUE(View().hasFocus());
    WaitOutWheelQuiet();
    QPointF centre(View().width() / 2, View().height() / 2);
    // Two half notches make one notch of scrolling upwards.
    Wheel(60, centre);
    EXPECT_EQ(View().GetOrigin(), CPoint(0, 0));
    Wheel(60, centre);
    EXPECT_EQ(View().GetOrigin(), CPoint(0, -60000));
    Wheel(-120, centre, Qt::ShiftModifier);
    EXPECT_EQ(View().GetOrigin(), CPoint(60000, -60000));

    // With Space held the wheel zooms about the point under the cursor.
    m_pPen->m_bKeepSpace = true;  // keep the zoom tool out of it
    Key(Qt::Key_Space, true);
    CPoint under = View().ScreenToModel(CPoint(int(centre.x()), int(centre.y())));
    Wheel(-120, centre);
    EXPECT_DOUBLE_EQ(View().GetScale(), 400.0);
    EXPECT_EQ(View().ScreenToModel(CPoint(int(centre.x()), int(centre.y()))), under);
    Key(Qt::Key_Space, false);

    // A wheel turn right after a middle click does nothing.
    View().OnMButtonDown(MK_MBUTTON, CPoint(1, 1));
    CPoint origin = View().GetOrigin();
    Wheel(120, centre);
    EXPECT_EQ(View().GetOrigin(), origin);
    EXPECT_TRUE(m_log.size() == 2u);  // the pen's own Space halves
}

TEST_F(DesignViewTest, KeypadZoomKeepsThePointUnderTheCursorAndStopsAtItsFloor) {
    ASSERT_TRUE(View().hasFocus());
    QCursor::setPos(View().mapToGlobal(QPoint(200, 150)));
    QApplication::processEvents();
    m_log.clear();  // the pointer's move
    QPoint at = View().mapFromGlobal(QCursor::pos());
    CPoint cursor(at.x(), at.y());
    CPoint under = View().ScreenToModel(cursor);
    Key(Qt::Key_Plus, true, Qt::KeypadModifier);
    Key(Qt::Key_Plus, false, Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(View().GetScale(), 500.0 * 0.95);
    EXPECT_NEAR(View().ScreenToModel(cursor).x, under.x, 1);
    EXPECT_NEAR(View().ScreenToModel(cursor).y, under.y, 1);
    Key(Qt::Key_Minus, true, Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(View().GetScale(), 500.0);
    // Never closer than 0.02 mm a pixel (2 units at 100 units per millimetre).
    View().SetScale(2.05, TRUE);
    Key(Qt::Key_Plus, true, Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(View().GetScale(), 2.0);
    // The keypad keys are the view's own: the tool saw none of them.
    EXPECT_TRUE(m_log.empty());

    // Nothing to zoom: a style without elements or pieces keeps its scale.
    m_doc.SetExtent(CRect());
    Key(Qt::Key_Minus, true, Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(View().GetScale(), 2.0);
}

TEST_F(DesignViewTest, ToolSwitchDeactivatesThenActivatesAndKeepsCheckMarks) {
    auto eraser = std::make_unique<CRecordingTool>("eraser", &m_log);
    auto pleat = std::make_unique<CRecordingTool>("pleat", &m_log);
    View().InstallTool(24200, std::move(eraser));
    View().InstallTool(24279, std::move(pleat));

    EXPECT_TRUE(View().OnToolCommand(24200));
    EXPECT_EQ(View().GetCurToolCmd(), 24200u);
    EXPECT_EQ(View().GetCursorId(), 588);
    EXPECT_TRUE(View().IsToolCommandChecked(24200));
    EXPECT_FALSE(View().IsToolCommandChecked(24221));
    EXPECT_TRUE(View().OnToolCommand(24200));  // guarded: nothing happens
    EXPECT_TRUE(View().OnToolCommand(24279));
    EXPECT_TRUE(View().OnToolCommand(24279));  // "always": reset by going round
    EXPECT_TRUE(View().OnToolCommand(24566));  // the pen from the popup menu
    EXPECT_EQ(View().GetCurToolCmd(), 24221u);
    EXPECT_TRUE(View().IsToolCommandChecked(24566));
    EXPECT_TRUE(View().IsToolCommandChecked(24221));
    // Each tool made current has its mouse move where the pointer rests, so
    // that it shows its first prompt at once.
    const std::string rest =
        "Move:" + std::to_string(View().GetCursorPos().x) + "," + std::to_string(View().GetCursorPos().y);
    const Log expected = {"pen.Deactivate", "eraser.Activate",  "eraser." + rest,   "eraser.Deactivate",
                          "pleat.Activate", "pleat." + rest,    "pleat.Deactivate", "pleat.Activate",
                          "pleat." + rest,  "pleat.Deactivate", "pen.Activate",     "pen." + rest};
    EXPECT_EQ(m_log, expected);

    // A tool of the catalog not built yet: its command stays enabled, takes
    // the command (it says "Not available yet") and keeps the current tool;
    // an id the catalog does not hold is not the view's.
    EXPECT_TRUE(View().IsToolCommandEnabled(24013));
    EXPECT_TRUE(View().OnToolCommand(24013));
    EXPECT_FALSE(View().IsToolCommandEnabled(12345));
    EXPECT_FALSE(View().OnToolCommand(12345));
    EXPECT_EQ(View().GetCurrentTool(), m_pPen);
    EXPECT_EQ(View().GetCurToolCmd(), 24221u);
}

TEST_F(DesignViewTest, UndoTakesTheToolsStepFirst) {
    // The view started the document's undo worker when it was made.
    EXPECT_EQ(m_doc.m_nTrimStarts, 1);
    EXPECT_EQ(m_doc.m_nTrimStops, 0);
    m_doc.SetUndoDepth(1, 0);
    m_pPen->m_nUndoSteps = 1;
    EXPECT_TRUE(View().OnUpdateUndo());
    View().OnUndo();
    EXPECT_EQ(m_log, (Log{"pen.UndoStep"}));
    EXPECT_EQ(m_doc.m_nUndoCalls, 0);

    // The document's own undo; the tool's reactivation is the document's (its
    // host's), so the view adds none of its own.
    m_log.clear();
    View().OnUndo();
    EXPECT_EQ(m_doc.m_nUndoCalls, 1);
    EXPECT_TRUE(m_log.empty());
    EXPECT_FALSE(View().OnUpdateUndo());
    EXPECT_TRUE(View().OnUpdateRedo());

    // With Space held undo cancels the zoom tool's input and redo does nothing.
    m_log.clear();
    Key(Qt::Key_Space, true);
    View().OnRedo();
    EXPECT_EQ(m_doc.m_nRedoCalls, 0);
    View().OnUndo();
    EXPECT_EQ(m_doc.m_nUndoCalls, 1);
    EXPECT_EQ(m_log, (Log{"pen.SpaceDown", "zoom.SpaceDown", "zoom.Cancel"}));
    // Cancelling the zoom tool released its hold, so the release is the tool's.
    Key(Qt::Key_Space, false);
    EXPECT_EQ(m_log.back(), "pen.SpaceUp");

    m_log.clear();
    View().OnRedo();
    EXPECT_EQ(m_doc.m_nRedoCalls, 1);
    View().OnCancel();
    EXPECT_EQ(m_log, (Log{"pen.Cancel"}));
}

TEST_F(DesignViewTest, ZoomToFitCentresTheExtentInsideTheMargins) {
    const int w = View().width(), h = View().height();
    View().ZoomToFit();
    double expected = std::max(200000.0 / (w - 2 * g_ViewFitMargin - 1), 100000.0 / (h - 2 * g_ViewFitMargin - 1));
    EXPECT_DOUBLE_EQ(View().GetScale(), expected);
    EXPECT_EQ(View().GetOrigin(),
              CPoint(RoundClamp(100000 - (w - 1) / 2.0 * expected), RoundClamp(50000 - (h - 1) / 2.0 * expected)));
    // Everything inside: no bars, the scroll base is the window's top-left.
    EXPECT_EQ(View().GetScrollInfo(true).nMax, 0);
    EXPECT_EQ(View().GetScrollInfo(false).nMax, 0);
    EXPECT_EQ(View().GetScrollBase(), View().GetOrigin());

    // An extent of at most 10 units keeps scale and origin; so does a middle click on it.
    m_doc.SetExtent(CRect(5, 5, 15, 12));
    View().SetScaleAndOrigin(7.0, 3, 4, TRUE);
    View().OnMButtonDown(MK_MBUTTON, CPoint(0, 0));
    EXPECT_DOUBLE_EQ(View().GetScale(), 7.0);
    EXPECT_EQ(View().GetOrigin(), CPoint(3, 4));
}

TEST_F(DesignViewTest, ZoomToRectCentresTheWindowAndCapsTheScrollableArea) {
    // A window on a style that lies within it: the rectangle fills the view.
    View().ZoomToRect(10000, 10000, 29999, 19999);
    QApplication::processEvents();
    double scale = View().GetScale();
    EXPECT_GT(scale, 0.0);
    CPoint centre = View().ModelToScreen(CPoint(20000, 15000));
    // The bars have taken their room from the view by now.
    EXPECT_NEAR(centre.x, (View().width() - 1) / 2.0, 2);
    EXPECT_NEAR(centre.y, (View().height() - 1) / 2.0, 2);
    // The rest of the style lies outside: both bars are there.
    EXPECT_GT(View().GetScrollInfo(true).nMax, 0);
    EXPECT_GT(View().GetScrollInfo(false).nMax, 0);

    // A few units on a large style are widened to keep within 30000 pixels.
    m_doc.SetExtent(CRect(0, 0, 3000000, 2000000));
    View().ZoomToRect(100, 100, 104, 104);
    scale = View().GetScale();
    EXPECT_LE(RoundClamp(3000001 / scale), 30000);
    EXPECT_GE(RoundClamp(3000001 / scale), 29990);

    // A thumb drag moves the origin's x by whole positions from the scroll base.
    double s = View().GetScale();
    CPoint base = View().GetScrollBase();
    int y = View().GetOrigin().y;
    View().OnHScroll(SB_THUMBTRACK, 250);
    EXPECT_EQ(View().GetOrigin(), CPoint(base.x + RoundClamp(250 * s), y));
}

TEST_F(DesignViewTest, ClearColourDividesBy256) {
    g_ViewBackColor = RGB(255, 255, 255);
    QImage image = View().grabFramebuffer();
    ASSERT_FALSE(image.isNull());
    QColor pixel = image.pixelColor(10, 10);
    EXPECT_EQ(pixel.red(), 254);
    EXPECT_EQ(pixel.green(), 254);
    EXPECT_EQ(pixel.blue(), 254);

    // Without smooth curves the picture comes through the device context and
    // its back buffer: the colour is exact, and the tool draws there too.
    struct CDrawingTool : CTKSTool {
        void Draw(CDC* pDC) override { m_pLast = pDC; ++m_nCalls; }
        CDC* m_pLast = nullptr;
        int m_nCalls = 0;
    };
    auto tool = std::make_unique<CDrawingTool>();
    CDrawingTool* drawing = tool.get();
    View().InstallTool(24200, std::move(tool));
    View().OnToolCommand(24200);
    g_UseSmoothCurves = 0;
    g_ViewBackColor = RGB(10, 200, 30);
    image = View().grabFramebuffer();
    pixel = image.pixelColor(10, 10);
    EXPECT_EQ(pixel.red(), 10);
    EXPECT_EQ(pixel.green(), 200);
    EXPECT_EQ(pixel.blue(), 30);
    EXPECT_GE(drawing->m_nCalls, 1);
    EXPECT_NE(drawing->m_pLast, nullptr);
    g_UseSmoothCurves = 1;
    drawing->m_nCalls = 0;
    image = View().grabFramebuffer();
    EXPECT_EQ(image.pixelColor(10, 10).green(), 199);
    EXPECT_EQ(drawing->m_pLast, nullptr);
}

// A tool the catalog's factories make, counted.
struct CCountedTool : CTKSTool {
    CCountedTool() { ++s_nMade; }
    static inline int s_nMade = 0;
};

// The view makes one tool for every factory in the program's catalog, once,
// and starts with the pen; curve stretch switches to the line-adjust tool,
// remembers that command and sets its own cursor and step.
TEST(DesignViewCatalogTest, ToolsComeFromTheCatalogsFactories) {
    CTestFolders folders;
    CRecordingReporter reporter;
    static int s_nStretchSteps = 0;
    // Registers for this test only; the program's catalog is shared.
    struct CRegistration {
        CRegistration() {
            for (UINT id : {ID_TOOL_IPEN, 24449u}) GetToolCatalog().SetFactory(id, MakeTool<CCountedTool>);
            GetToolCatalog().SetAfterSwitch(24705, [](CTKSTool&) { ++s_nStretchSteps; });
        }
        ~CRegistration() {
            for (UINT id : {ID_TOOL_IPEN, 24449u}) GetToolCatalog().SetFactory(id, nullptr);
            GetToolCatalog().SetAfterSwitch(24705, nullptr);
        }
    } registration;
    CCountedTool::s_nMade = 0;
    CTestDocument doc;
    CDesignViewArea area(&doc);
    CDesignView& view = *area.View();
    EXPECT_EQ(CCountedTool::s_nMade, 2);

    CTKSTool* pen = view.GetToolForCommand(ID_TOOL_IPEN);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(view.GetCurrentTool(), pen);
    EXPECT_EQ(view.GetCurToolCmd(), ID_TOOL_IPEN);
    EXPECT_EQ(view.GetCursorId(), 625);
    EXPECT_EQ(view.GetToolForCommand(24566), pen);
    EXPECT_TRUE(view.IsToolCommandEnabled(24566));
    EXPECT_EQ(view.GetToolForCommand(24200), nullptr);  // not made: its command says so when used

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(view.OnToolCommand(24705));
        EXPECT_EQ(view.GetCurrentTool(), view.GetToolForCommand(24449));
        EXPECT_NE(view.GetCurrentTool(), pen);
        EXPECT_EQ(view.GetCurToolCmd(), 24449u);
        EXPECT_EQ(view.GetCursorId(), 778);
        EXPECT_TRUE(view.IsToolCommandChecked(24449));
        EXPECT_FALSE(view.IsToolCommandChecked(24705));
        EXPECT_EQ(s_nStretchSteps, round);  // the line adjust is an "always" tool
    }
    EXPECT_EQ(CCountedTool::s_nMade, 2);
}

}  // namespace

TEST_F(DesignViewTest, PlotCommandRunsTheDialogAndReportsWhatCannotBePlotted) {
    CGStyle* style = m_doc.GetStyle();
    style->InsertSize(0, "M", RGB(0, 0, 0), 0, "", 0);
    CScriptDialogRunner runner;
    // Cancel: nothing happens.
    runner.ExpectDialog<CPlotDlg>(IDD_PLOT, [](CPlotDlg& d) { d.OnCancel(); });
    View().OnPlot();
    EXPECT_EQ(m_reporter.Count(), 0u);
    // An empty work area: told there is nothing to plot, no file, and the
    // size shown as before.
    runner.ExpectDialog<CPlotDlg>(IDD_PLOT, [](CPlotDlg& d) {
        EXPECT_EQ(d.m_sizeSelected, std::vector<int>{0});
        d.m_sizeSelected = {1};
        d.OnOK();
    });
    View().OnPlot();
    ASSERT_EQ(m_reporter.Count(), 1u);
    // In the language in use: here the built-in English texts.
    EXPECT_EQ(m_reporter.Last().text, "There is nothing to plot: the work area shows no drafting and no pieces.");
    EXPECT_EQ(style->GetSize(0)->IsShown(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_folders.DataRoot() + "Plot/Style1.plt"));
    // A piece in the work area and a plotter set up: the plot file is
    // written and the user told where it went.
    piece_test::AddPiece(style, 0, true);
    std::string error;
    ASSERT_TRUE(WriteSettingsLines(m_folders.DataRoot() + kPlotSettingsFile,
                                   {"Pen", "A0", "HPGL_VL", "841", "1189", "0", "0", "0", "200", "100000", "100000",
                                    "1", "", "0", "0", "0", "4"},
                                   &error))
        << error;
    runner.ExpectDialog<CPlotDlg>(IDD_PLOT, [](CPlotDlg& d) {
        d.m_sizeSelected = {1};
        d.OnOK();
    });
    View().OnPlot();
    ASSERT_EQ(m_reporter.Count(), 2u);
    const std::string plotFile = m_folders.DataRoot() + "Plot/Style1.plt";
    EXPECT_TRUE(std::filesystem::exists(plotFile));
    EXPECT_NE(m_reporter.Last().text.find(plotFile), std::string::npos) << m_reporter.Last().text;
    EXPECT_TRUE(runner.Problems().empty());
}

// A fresh profile's settings name no driver: the refusal says so and offers
// the plotter setup; declined, nothing is written; a plotter chosen there
// plots at once, and the next plot needs no setup.
TEST_F(DesignViewTest, APlotWithNoPlotterChosenOffersThePlotterSetup) {
    CGStyle* style = m_doc.GetStyle();
    style->InsertSize(0, "M", RGB(0, 0, 0), 0, "", 0);
    piece_test::AddPiece(style, 0, true);
    // A fresh profile: no settings written yet (the data root outlives a test).
    std::filesystem::remove(m_folders.DataRoot() + kPlotSettingsFile);
    std::string error;
    ASSERT_TRUE(WriteSettingsLines(m_folders.DataRoot() + kPlotterListFile,
                                   {"list", "k1=Pen;HPGL_VL;A0;A0;0;0;0;200;100000;100000;1;0;0;1;4;", "[Paper]",
                                    "A0,841,1189"},
                                   &error))
        << error;
    const std::string plotFile = m_folders.DataRoot() + "Plot/Style1.plt";
    CScriptDialogRunner runner;
    const auto chooseAllSizes = [](CPlotDlg& d) {
        d.m_sizeSelected = {1};
        d.OnOK();
    };
    struct Case {
        const char* name;
        int answer;         // to the offer
        int setupResult;    // 0: the setup is not expected
        bool plotted;
    } cases[] = {
        {"declined", IDNO, 0, false},
        {"setup cancelled", IDYES, IDCANCEL, false},
        {"plotter chosen", IDYES, IDOK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_reporter.Clear();
        m_reporter.Answer(c.answer);
        runner.ExpectDialog<CPlotDlg>(IDD_PLOT, chooseAllSizes);
        if (c.setupResult == IDOK) {
            runner.ExpectDialog<CPlotterSetupDlg>(IDD_PLOTTER_SETUP, [](CPlotterSetupDlg& d) {
                d.m_nPlotter = 0;
                d.OnSelChangePlotter();
                d.m_nPaper = 0;
                d.OnOK();
            });
        } else if (c.setupResult == IDCANCEL) {
            runner.ExpectDialog<CPlotterSetupDlg>(IDD_PLOTTER_SETUP, [](CPlotterSetupDlg& d) { d.OnCancel(); });
        }
        View().OnPlot();
        ASSERT_GE(m_reporter.Count(), 1u);
        const CRecordingReporter::CMessage offer = m_reporter.Messages().front();
        // Only the question: no driver was chosen, so none is named missing.
        EXPECT_EQ(offer.text.find("HPGL_VL_MF"), std::string::npos) << offer.text;
        EXPECT_NE(offer.text.find("plotter setup"), std::string::npos) << offer.text;
        EXPECT_EQ(offer.flags & 0xF, MB_YESNO);
        EXPECT_EQ(std::filesystem::exists(plotFile), c.plotted);
        // Told where the plot went, or nothing more.
        EXPECT_EQ(m_reporter.Count(), c.plotted ? 2u : 1u);
        if (c.plotted) {
            EXPECT_NE(m_reporter.Last().text.find(plotFile), std::string::npos);
        }
        EXPECT_TRUE(runner.Problems().empty());
    }
    // The settings now name a driver: the next plot asks nothing first.
    std::filesystem::remove(plotFile);
    m_reporter.Clear();
    runner.ExpectDialog<CPlotDlg>(IDD_PLOT, chooseAllSizes);
    View().OnPlot();
    ASSERT_EQ(m_reporter.Count(), 1u);
    EXPECT_NE(m_reporter.Last().text.find(plotFile), std::string::npos) << m_reporter.Last().text;
    EXPECT_TRUE(runner.Problems().empty());
}
