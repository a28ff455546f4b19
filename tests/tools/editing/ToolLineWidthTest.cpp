// The line width the drafting-line editing tools draw their own lines at:
// one pixel and the line thickness setting, through each tool's own mouse
// events: the line under the cursor, the lines chosen, and a box.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "platform/RecordingDC.h"
#include "settings/ViewSettings.h"
#include "tools/SymmetryAdjust.h"
#include "tools/curves/CurveAdjust.h"
#include "tools/curves/CurveFixLength.h"
#include "tools/curves/ReplaceCurve.h"
#include "tools/editing/DesignSymmetryAdjust.h"

#include <algorithm>
#include <functional>

namespace {

class DraftToolWidth : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        m_draft.m_classTools[kSymmetryDesignClass] = &m_design;
        // A centre line and a bent line beside it.
        m_axis = Line({Point({0, 0}), Point({0, 20000})});
        m_line = Line({Point({8000, 1000}), Point({5000, 4000}), Point({2000, 5000})});
    }

    CTCurveAdjust m_adjust;
    CTCurveFixLength m_fixLength;
    CTSymmetryAdjust m_symmetry;
    CTDesignSymmetryAdjust m_design;
    CTReplaceCurve m_replace;
    CGDPLine* m_axis = nullptr;
    CGDPLine* m_line = nullptr;
};

TEST_F(DraftToolWidth, EachToolDrawsItsLinesAtTheToolWidth) {
    const CPoint onLine{6500, 2500};
    const struct {
        const char* what;
        CTKSTool* tool;
        std::function<void()> events;
    } cases[] = {
        {"line adjust: the line under the cursor", &m_adjust, [&] { Move(m_adjust, onLine); }},
        {"line adjust: a line end moved", &m_adjust,
         [&] {
             if (!m_adjust.m_bMoveEnd) {  // Shift switches, and the switch outlasts the run
                 m_adjust.OnShiftDown();
                 m_adjust.OnShiftUp();
             }
             ASSERT_EQ(m_adjust.m_bMoveEnd, 1);
             Click(m_adjust, {7800, 1200});
             ASSERT_EQ(m_adjust.m_nStep, 1);
             Move(m_adjust, {12000, 3000});
         }},
        {"fixed-length adjust: the line under the cursor", &m_fixLength, [&] { Move(m_fixLength, onLine); }},
        {"fixed-length adjust: the line being reshaped", &m_fixLength,
         [&] {
             Click(m_fixLength, onLine);
             ASSERT_NE(m_fixLength.m_pWorkLine, nullptr);
             Move(m_fixLength, {7000, 3500});
         }},
        {"symmetric adjust: the line under the cursor", &m_symmetry, [&] { Move(m_symmetry, onLine); }},
        {"symmetric adjust of drafting lines: a chosen line", &m_symmetry,
         [&] {
             Click(m_symmetry, {0, 18000});
             ASSERT_EQ(m_symmetry.GetHelper(), &m_design);
             Click(m_symmetry, onLine);
             ASSERT_EQ(m_design.m_Lines.size(), 1u);
             Move(m_symmetry, {20000, 20000});
         }},
        {"curve replacement: the line under the cursor", &m_replace, [&] { Move(m_replace, onLine); }},
        {"curve replacement: the lines a box chose", &m_replace,
         [&] {
             DragPx(m_replace, Px({1000, 500}), Px({9000, 5500}));
             ASSERT_EQ(m_replace.m_SrcLines.size(), 1u);
             Move(m_replace, {20000, 20000});
         }},
    };
    for (float thickness : {1.0f, 2.0f}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", thickness " << thickness);
            g_LineThickness = thickness;  // the fixture's set-up puts the settings back
            c.tool->Activate();
            c.events();
            const std::vector<int> widths = PolylinePenWidths(*c.tool);
            ASSERT_FALSE(widths.empty());
            for (int w : widths) EXPECT_EQ(w, static_cast<int>(ToolLineWidth()));
            c.tool->Cancel();
            c.tool->Deactivate();
        }
    }
}

// The symmetric adjust tool's box over the drafting area is drawn at the tool
// width too, not as a thin outline.
TEST_F(DraftToolWidth, TheSymmetricAdjustBoxIsAtTheToolWidth) {
    g_LineThickness = 2.0f;
    m_symmetry.Activate();
    Press(m_symmetry, {20000, 20000});
    Move(m_symmetry, {26000, 23000}, MK_LBUTTON);
    CRecordingDC dc;
    m_symmetry.Draw(&dc);
    EXPECT_EQ(BoxOutlinePenWidth(dc, Px({20000, 20000}), Px({26000, 23000})), static_cast<int>(ToolLineWidth()));
    m_symmetry.Cancel();
}

}  // namespace
