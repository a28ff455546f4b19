// Laser templates on the graded piece turned 30 degrees: a segment, two
// control points (clicked or dragged) or an assistant line make the path; the
// dialog's values go in as absolute lengths and are kept for the next
// template; a refused dialog or a width of 0 changes nothing; a right click
// edits a template in one entry.
#include "DetailFixture.h"

#include "model/kinds/GCurveRange.h"
#include "model/kinds/GLaserTemplate.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/details/LaserTemplateDlg.h"
#include "tools/details/LaserTemplate.h"

#include <functional>
#include <string>
#include <vector>

namespace lasertool {

using LaserTool = DetailToolTest<CTLaserTemplate>;

struct CAnswer {
    std::string width, start, end;
    bool ok = true;
};

class LaserTemplateTool : public LaserTool {
protected:
    void Answer(const CAnswer& a) {
        m_runner.ExpectDialog<CLaserTemplateDlg>(IDD_LASER_TEMPLATE, [a](CLaserTemplateDlg& d, CScriptDialogSite&) {
            d.m_strWidth = a.width;
            d.m_strStartLength = a.start;
            d.m_strEndLength = a.end;
            if (a.ok) d.OnOK();
            else d.OnCancel();
        });
    }
    CGLaserTemplate* OnlyTemplate() {
        const std::vector<CGLaserTemplate*> all = Items<CGLaserTemplate>();
        return all.size() == 1 ? all.front() : nullptr;
    }
};

// Each way of giving the path makes one template over it, with the typed
// values made absolute, in one entry whose bytes are those of before.
TEST_F(LaserTemplateTool, EveryWayOfPickingThePathMakesOneTemplate) {
    const struct {
        const char* what;
        std::function<void()> pick;
        bool onLine;
        CPoint start, end;  // in the piece's frame, the base size
    } cases[] = {
        {"a border segment", [this] { Click(m_tool, At({30000, 10000})); }, false,
         {30000, 0}, {30000, 20000}},
        {"two control points",
         [this] {
             Click(m_tool, At({15000, 2000}));
             Click(m_tool, At({30000, 20000}));
         },
         false, {15000, 2000}, {30000, 20000}},
        {"a drag from one point to the other",
         [this] {
             Press(m_tool, At({15000, 2000}));
             Move(m_tool, At({30000, 20000}), MK_LBUTTON);
             Release(m_tool, At({30000, 20000}));
         },
         false, {15000, 2000}, {30000, 20000}},
        {"the whole assistant line", [this] { Click(m_tool, At({12000, 10000})); }, true,
         {5000, 10000}, {20000, 10000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::vector<BYTE> before = Bytes();
        Answer({"10", "-5", "2"});
        c.pick();
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(m_tool.m_nStep, 0);
        CGLaserTemplate* laser = OnlyTemplate();
        ASSERT_NE(laser, nullptr);
        CGCurveRangeList ranges;
        int width = 0, start = 0, end = 0;
        laser->GetParams(&ranges, &width, &start, &end);
        EXPECT_EQ(width, 1000);
        EXPECT_EQ(start, 500);
        EXPECT_EQ(end, 200);
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_EQ(ranges[0]->m_pLine != nullptr, c.onLine);
        EXPECT_EQ(ranges[0]->m_pCurve != nullptr, !c.onLine);
        EXPECT_EQ(ranges[0]->m_pStart->GetPos(1), c.start);
        EXPECT_EQ(ranges[0]->m_pEnd->GetPos(1), c.end);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        ExpectUndoGives(before);
        // The values are kept, as typed, for the next template.
        EXPECT_EQ(g_HatchLength1, 100000);
        EXPECT_EQ(g_HatchLength2, -50000);
    }
}

// Cancel, a width of 0, Esc at the second point, or Ctrl held: no template and no entry.
TEST_F(LaserTemplateTool, WhatMakesNoTemplate) {
    const std::vector<BYTE> before = Bytes();
    Answer({"10", "5", "5", false});
    Click(m_tool, At({30000, 10000}));
    ExpectUntouched(before, 0);
    Answer({"0", "5", "5"});
    Click(m_tool, At({30000, 10000}));
    ExpectUntouched(before, 0);
    Click(m_tool, At({15000, 2000}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nStep, 0);
    Click(m_tool, At({30000, 10000}), MK_CONTROL);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ExpectUntouched(before, 0);
    EXPECT_TRUE(Items<CGLaserTemplate>().empty());
}

// A right click on a template opens it on its own values and changes them
// in one entry; on a control point it does nothing.
TEST_F(LaserTemplateTool, ARightClickEditsATemplate) {
    Answer({"10", "5", "5"});
    Click(m_tool, At({30000, 10000}));
    ASSERT_NE(OnlyTemplate(), nullptr);
    const std::vector<BYTE> made = Bytes();
    int shownWidth = 0;
    m_runner.ExpectDialog<CLaserTemplateDlg>(IDD_LASER_TEMPLATE, [&](CLaserTemplateDlg& d, CScriptDialogSite&) {
        shownWidth = d.m_nWidth;
        d.m_strWidth = "-20";
        d.m_strStartLength = "1";
        d.m_strEndLength = "1";
        d.OnOK();
    });
    // On the template's outline half its width right of the edge.
    RightClick(m_tool, At({30500, 10000}));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(shownWidth, 1000);
    CGCurveRangeList ranges;
    int width = 0, start = 0, end = 0;
    OnlyTemplate()->GetParams(&ranges, &width, &start, &end);
    EXPECT_EQ(width, 2000);
    EXPECT_EQ(start, 100);
    EXPECT_EQ(m_bytes.m_entries.size(), 2u);
    ExpectUndoGives(made);
    // On a control point: nothing opens.
    EXPECT_EQ(m_tool.OnRButtonDown(MK_RBUTTON, Px(At({0, 20000}))), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
}

}  // namespace lasertool
