// The line colour and type tool and the temporary assistant line tool: what
// a click, a box and Shift change, the typed decoration step and height, the
// tool-bar boxes, and undo giving back the bytes of before.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "platform/RecordingDC.h"
#include "settings/ToolSettings.h"
#include "tools/editing/LineStyleTools.h"
#include "tools/editing/Relevant.h"
#include "tools/editing/TextTool.h"
#include "tools/editing/VHAdjust.h"

namespace {

// Keeps each show or hide request in call order, so a test can compare the whole sequence and
// notice a missing or repeated call.
class CComboHost : public CDraftHost {
public:
    void ShowLineStyleCombos(bool show) override { m_shown.push_back(show); }
    std::vector<bool> m_shown;
};

class LineStyleToolTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        // The global host is replaced after the base set-up has run, so the requests and repaint
        // counts of the tools end up in m_comboHost, where the tests read them.
        g_ToolHost = &m_comboHost;
        g_LineStyle = 1;
        g_LineKind = 2;
        g_CurveShapeKind = 4;
        g_CurveShapeVariant = 2;
        // The decoration settings hold 10000 to the millimetre, the model 100: 30000 is 3 mm and
        // reaches a line as a height of 300, and 20000 as a step of 200.
        g_SpreadLength1 = 30000;
        g_SpreadLength2 = 20000;
        g_AssistLineOutput = 2;
        g_LineColor = RGB(0, 0, 255);
        g_ShowAssistLines = 1;
        g_ShowTempAssistLines = 1;
    }
    // A horizontal line from x 2000 to 8000 at height y. Clicks at x 5000 meet its middle, well
    // away from both ends.
    CGAssistantCurve* Curve(CGPattern* piece, int y) {
        return AddPieceLine(piece, {{{2000, y}}, {{8000, y}}});
    }
    CComboHost m_comboHost;
    CTSetLineColorType m_tool;
    CTSetTempAssistantCurve m_temp;
};

TEST_F(LineStyleToolTest, LeftSetsTheLineSettingsRightTheColour) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}});
    CGAssistantCurve* curve = Curve(piece, 5000);
    CGDPPoint* a = Point({20000, 0});
    // The line starts at the point a, so a pick at x 20000 meets the design point and one at 25000
    // the line alone.
    CGDPLine* line = Line({a, Point({30000, 0})});
    // Taken before the tool is activated, so the comparison at the end covers whatever the tool
    // did to the model.
    const std::vector<BYTE> before = Bytes();
    m_tool.Activate();
    EXPECT_EQ(m_comboHost.m_shown, std::vector<bool>{true});
    const struct {
        const char* what;
        bool right;
        CPoint at;
        bool pushes;
    } cases[] = {
        {"left on a design point: nothing, no entry", false, {20000, 0}, false},
        {"left on the drafting line", false, {25000, 0}, true},
        {"right on the assistant curve", true, {5000, 5000}, true},
        {"left on the assistant curve", false, {5000, 5000}, true},
        {"right on the design point", true, {20000, 0}, true},
    };
    // The cases run in order on one model that is not reset between them; the checks after the
    // loop see their combined result. The assistant curve gets its colour from the right click and
    // its line type from the left click that follows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int pushes = m_bytes.m_nPushes;
        if (c.right) RightClick(m_tool, c.at);
        else Click(m_tool, c.at);
        EXPECT_EQ(m_bytes.m_nPushes - pushes, c.pushes ? 1 : 0);
    }
    int decoration = 0, variant = 0, height = 0, step = 0;
    line->GetDecoration(&decoration, &variant, &height, &step);
    EXPECT_EQ(line->GetLineType(), 1);
    EXPECT_EQ(line->GetLineWidth(), 2);
    EXPECT_EQ(decoration, 4);
    EXPECT_EQ(variant, 2);
    EXPECT_EQ(height, 300);
    EXPECT_EQ(step, 200);
    // Still 0 although the colour setting is blue: the left click took over type, width and
    // decoration but left the colour alone.
    EXPECT_EQ(line->GetColor(), 0u);
    EXPECT_EQ(curve->GetLine()->GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(curve->GetLine()->GetLineType(), 1);
    EXPECT_EQ(curve->GetLineStyle(), 2);
    EXPECT_EQ(a->GetColor(), RGB(0, 0, 255));
    CheckModelInEverySize();
    while (!m_bytes.m_entries.empty()) ASSERT_EQ(m_bytes.RollBack(), 1);
    // Four of the five clicks pushed an entry. Rolling them all back must give the same bytes, not
    // just equal visible properties.
    EXPECT_EQ(Bytes(), before);
    m_tool.Deactivate();
    EXPECT_EQ(m_comboHost.m_shown, (std::vector<bool>{true, false}));
}

TEST_F(LineStyleToolTest, ShiftSwitchesTemporaryByClickAndBox) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}});
    CGAssistantCurve* first = Curve(piece, 3000);
    CGAssistantCurve* second = Curve(piece, 6000);
    // Set directly on the model, without an entry. After the click on the first curve both are
    // temporary, so the box has to turn both off.
    second->SetTemporary(1);
    m_tool.Activate();
    Click(m_tool, {5000, 3000}, MK_SHIFT);
    EXPECT_EQ(first->IsTemporary(), 1);
    // A box over both switches each.
    m_tool.OnMouseMove(MK_SHIFT, Px({1000, 1000}));
    // The box spans x 1000 to 9000 and y 1000 to 8000 and so encloses both curves whole.
    m_tool.OnLButtonDown(MK_SHIFT | MK_LBUTTON, Px({1000, 1000}));
    m_tool.OnMouseMove(MK_SHIFT, Px({9000, 8000}));
    m_tool.OnLButtonUp(MK_SHIFT, Px({9000, 8000}));
    EXPECT_EQ(first->IsTemporary(), 0);
    EXPECT_EQ(second->IsTemporary(), 0);
    // One entry for the click and one for the box, however many curves the box switches.
    EXPECT_EQ(m_bytes.m_nPushes, 2);
    // A box over nothing pushes nothing.
    DragPx(m_tool, Px({50000, 50000}), Px({60000, 60000}));
    EXPECT_EQ(m_bytes.m_nPushes, 2);
}

// Both tools draw their box as a one-pixel outline, whatever the line
// width setting.
TEST_F(LineStyleToolTest, TheBoxIsOnePixelWide) {
    g_LineThickness = 3.0f;
    for (CTKSTool* tool : std::initializer_list<CTKSTool*>{&m_tool, &m_temp}) {
        tool->Activate();
        const CPoint from(20000, 20000), to(26000, 23000);
        Press(*tool, from);
        Move(*tool, to, MK_LBUTTON);
        // Without a box in progress Draw would have no outline to measure, so the test stops here.
        ASSERT_TRUE(tool->m_bBoxPick);
        CRecordingDC dc;
        tool->Draw(&dc);
        EXPECT_EQ(BoxOutlinePenWidth(dc, Px(from), Px(to)), 1);
        Release(*tool, to);
        tool->Deactivate();
    }
}

TEST_F(LineStyleToolTest, TypedStepAndHeight) {
    m_tool.Activate();
    Rest(m_tool, {0, 0});
    // The typed value counts at once, before Enter: 5 mm is stored as 50000.
    Type(m_tool, "5");
    EXPECT_EQ(g_SpreadLength2, 50000);
    bool shown = false;
    // Text and highlight must belong to the same cursor text; the leading space is part of it.
    for (const CCursorText& t : m_tool.m_PickState.m_CursorTexts)
        shown = shown || (t.m_strText == " W=5" && t.m_bHighlight);
    EXPECT_TRUE(shown);
    // This Enter closes the step and hands typing to the height, which is why the next empty Enter
    // changes g_SpreadLength1 and the one after it the step again.
    m_tool.OnEnterDown();
    m_tool.OnEnterUp();
    EXPECT_EQ(m_tool.m_bTypingStep, 0);
    // Enter with nothing typed: the height becomes 0.1 mm, then the step.
    m_tool.OnEnterDown();
    m_tool.OnEnterUp();
    EXPECT_EQ(g_SpreadLength1, 1000);
    m_tool.OnEnterDown();
    m_tool.OnEnterUp();
    EXPECT_EQ(g_SpreadLength2, 1000);
}

TEST_F(LineStyleToolTest, MarkedCurvesBecomeTemporaryAndUndoBringsThemBack) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}});
    CGAssistantCurve* first = Curve(piece, 3000);
    CGAssistantCurve* second = Curve(piece, 6000);
    CGAssistantCurve* third = Curve(piece, 9000);
    const std::vector<BYTE> before = Bytes();
    m_temp.Activate();
    Click(m_temp, {5000, 3000});
    EXPECT_EQ(first->IsTemporary(), 1);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    // A box over the other two; a box over nothing changes nothing.
    DragPx(m_temp, Px({1000, 5000}), Px({9000, 9500}));
    // The box from y 5000 to 9500 takes in the curves at 6000 and 9000; the one at 3000 was
    // already switched by the click.
    EXPECT_EQ(second->IsTemporary(), 1);
    EXPECT_EQ(third->IsTemporary(), 1);
    DragPx(m_temp, Px({50000, 50000}), Px({60000, 60000}));
    EXPECT_EQ(m_bytes.m_nPushes, 2);
    // Undo during a box cancels the box.
    m_temp.OnMouseMove(0, Px({50000, 50000}));
    // Pressed on empty ground and not released, so the box is still open when the undo step is
    // asked for.
    m_temp.OnLButtonDown(MK_LBUTTON, Px({50000, 50000}));
    EXPECT_EQ(m_temp.CanUndoStep(), 1);
    m_temp.UndoStep();
    EXPECT_EQ(m_temp.m_bBoxPick, 0);
    while (!m_bytes.m_entries.empty()) ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(LineStyleToolTest, MouseMovesRepaintOnlyTheToolsGraphics) {
    Line({Point({0, 0}), Point({5000, 0})});
    CGPattern* piece = Piece({{20000, 0}, {30000, 0}, {30000, 10000}, {20000, 10000}});
    Curve(piece, 5000);
    CTVHAdjust correction;
    CTString text;
    CTRelevant relevant;
    const struct {
        const char* what;
        CTKSTool* tool;
    } tools[] = {{"correction", &correction}, {"text", &text}, {"line style", &m_tool},
                 {"temporary lines", &m_temp}, {"association", &relevant}};
    for (const auto& t : tools) {
        SCOPED_TRACE(t.what);
        t.tool->Activate();
        for (CPoint at : {CPoint(2500, 0), CPoint(25000, 5000), CPoint(40000, 40000)}) {
            // Cleared before each move, so that repaints from Activate or an earlier position are
            // not counted.
            m_comboHost.m_nInvalidated = m_comboHost.m_nToolGraphics = 0;
            Move(*t.tool, at);
            EXPECT_EQ(m_comboHost.m_nInvalidated, 0);
            // At least one repaint of the tool's graphics is due even at the last position, which
            // is clear of the drafting line and the piece.
            EXPECT_GE(m_comboHost.m_nToolGraphics, 1);
        }
        t.tool->Deactivate();
    }
}

}  // namespace
