// The tool catalog: what each tool command switches to (tool, remembered
// command, cursor, guarded or always, redraw), the check marks, and the
// registration of factories and after-switch steps.
#include "settings/Settings.h"
#include "tools/TKSTool.h"
#include "tools/ToolCatalog.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class ToolCatalogTest : public ::testing::Test {
protected:
    void SetUp() override { SetDefaultSettings(); }
    void TearDown() override { SetDefaultSettings(); }
    CToolCatalog m_catalog;
};

// Ordered and unique ids (the look-up is a binary search), and every command
// that borrows another's tool names one that owns a tool object.
TEST_F(ToolCatalogTest, RowsAreOrderedAndReferToToolOwners) {
    const std::vector<CToolCommand>& rows = m_catalog.Commands();
    ASSERT_FALSE(rows.empty());
    std::set<UINT> seen;
    UINT previous = 0;
    for (const CToolCommand& row : rows) {
        SCOPED_TRACE(row.m_nId);
        EXPECT_GT(row.m_nId, previous);
        previous = row.m_nId;
        EXPECT_TRUE(seen.insert(row.m_nId).second);
        EXPECT_EQ(row.m_pMake, nullptr);  // no tool family is registered here
        for (UINT other : {row.m_nStoredId, row.m_nSwitchOf}) {
            if (!other) continue;
            const CToolCommand* owner = m_catalog.Find(other);
            ASSERT_NE(owner, nullptr);
            EXPECT_TRUE(owner->OwnsTool());
        }
        EXPECT_EQ(m_catalog.Find(row.m_nId), &row);
    }
    EXPECT_TRUE(m_catalog.IsToolCommand(ID_TOOL_IPEN));
    for (UINT id : {0u, 24012u, 24014u, 24733u, 57600u}) EXPECT_FALSE(m_catalog.IsToolCommand(id)) << id;
}

TEST_F(ToolCatalogTest, SwitchOfEachKindOfCommand) {
    struct Case {
        const char* name;
        UINT id;
        int adjustMode;
        UINT toolCmd;
        int cursor;
        bool always;
        bool redraw;
        bool after;
    } cases[] = {
        {"guarded", 24200, 0, 24200, 588, false, false, false},
        {"always", 24279, 0, 24279, 612, true, false, false},
        {"pen", 24221, 0, 24221, 625, false, false, false},
        {"pen from the menu", 24566, 0, 24221, 625, false, false, false},
        {"adjust, mode on", 24220, 1, 24220, 592, false, false, false},
        {"adjust, mode off", 24220, 0, 24220, 589, false, false, false},
        {"adjust from the menu", 24567, 0, 24220, 589, false, false, false},
        {"select from the menu", 24568, 0, 24270, 2061, false, false, false},
        {"curve stretch runs the line adjust", 24705, 0, 24449, 778, true, false, false},
        {"temporary assistant line", 24710, 0, 24710, 976, false, true, true},
        {"second pen", 24729, 0, 24729, 996, false, true, false},
        {"laser template", 24732, 0, 24732, 998, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_AdjustToolMode = c.adjustMode;
        const std::optional<CToolSwitch> change = m_catalog.SwitchFor(c.id);
        ASSERT_TRUE(change);
        EXPECT_EQ(change->m_nToolCmd, c.toolCmd);
        EXPECT_EQ(change->m_nCursor, c.cursor);
        EXPECT_EQ(change->m_bAlways, c.always);
        EXPECT_EQ(change->m_bRedraw, c.redraw);
        EXPECT_EQ(change->m_pAfterSwitch != nullptr, c.after);
    }
    EXPECT_FALSE(m_catalog.SwitchFor(12345));
}

// One button shows pressed, the current tool's; a menu twin follows its
// toolbar command, and curve stretch never shows pressed itself.
TEST_F(ToolCatalogTest, CheckMarksFollowTheRememberedCommand) {
    struct Case {
        UINT id;
        UINT current;
        bool checked;
    } cases[] = {
        {24221, 24221, true}, {24566, 24221, true},  {24221, 24729, false}, {24729, 24729, true},
        {24449, 24449, true}, {24705, 24449, false}, {24705, 24705, true},  {24567, 24220, true},
        {24568, 24221, false}, {12345, 12345, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " while " << c.current);
        EXPECT_EQ(m_catalog.IsChecked(c.id, c.current), c.checked);
    }
}

// A family registers a factory on the command that owns the tool; the menu
// twins and curve stretch borrow that tool and take none.
TEST_F(ToolCatalogTest, FactoriesGoOnlyToToolOwners) {
    struct Case {
        UINT id;
        bool taken;
    } cases[] = {{24221, true}, {24729, true}, {24449, true}, {24566, false},
                 {24567, false}, {24705, false}, {12345, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(m_catalog.SetFactory(c.id, MakeTool<CTKSTool>), c.taken);
        if (const CToolCommand* row = m_catalog.Find(c.id)) {
            EXPECT_EQ(row->m_pMake != nullptr, c.taken);
        }
    }
    std::unique_ptr<CTKSTool> made = m_catalog.Find(24221)->m_pMake();
    EXPECT_NE(made, nullptr);
    // The program's catalog is another object: nothing registered here shows there.
    EXPECT_EQ(GetToolCatalog().Find(24221)->m_pMake, nullptr);
}

TEST_F(ToolCatalogTest, AfterSwitchSteps) {
    // Setting temporary assistant lines starts with none shown.
    g_ShowTempAssistLines = 1;
    CTKSTool tool;
    m_catalog.SwitchFor(24710)->m_pAfterSwitch(tool);
    EXPECT_EQ(g_ShowTempAssistLines, 0);

    // A family adds the step of a command, here the stretch switch of curve
    // stretch; the switch itself stays that of the line adjust.
    static int s_nStretched = 0;
    ASSERT_TRUE(m_catalog.SetAfterSwitch(24705, [](CTKSTool&) { ++s_nStretched; }));
    const std::optional<CToolSwitch> stretch = m_catalog.SwitchFor(24705);
    ASSERT_TRUE(stretch && stretch->m_pAfterSwitch);
    stretch->m_pAfterSwitch(tool);
    EXPECT_EQ(s_nStretched, 1);
    EXPECT_EQ(stretch->m_nToolCmd, 24449u);
    EXPECT_EQ(m_catalog.SwitchFor(24449)->m_pAfterSwitch, nullptr);
    EXPECT_FALSE(m_catalog.SetAfterSwitch(12345, [](CTKSTool&) {}));
}

// Tools without a command have rows under their class name; the catalog
// makes and owns every tool object and finds a sub-tool by class.
class CClassTool1 : public CTKSTool {};
class CClassTool2 : public CTKSTool {};

TEST_F(ToolCatalogTest, ClassRowsAndTheToolObjects) {
    // A class row takes a factory, a new one replaces it; no row for an empty
    // name or for the class of a command (that tool is reached by its command).
    EXPECT_TRUE(m_catalog.RegisterClassTool("CTScissors_A", MakeTool<CClassTool2>));
    EXPECT_TRUE(m_catalog.RegisterClassTool("CTScissors_A", MakeTool<CClassTool1>));
    EXPECT_TRUE(m_catalog.RegisterClassTool("CTScissors_P", nullptr));
    EXPECT_FALSE(m_catalog.RegisterClassTool("", MakeTool<CTKSTool>));
    EXPECT_FALSE(m_catalog.RegisterClassTool("CTSeam", MakeTool<CTKSTool>));
    ASSERT_EQ(m_catalog.ClassTools().size(), 2u);
    EXPECT_EQ(m_catalog.Find(0), nullptr);  // class rows are no commands
    ASSERT_TRUE(m_catalog.SetFactory(24013, MakeTool<CClassTool2>));
    ASSERT_TRUE(m_catalog.SetFactory(24221, MakeTool<CTKSTool>));

    EXPECT_EQ(m_catalog.ToolForClass("CTScissors_A"), nullptr);  // nothing made yet
    m_catalog.MakeTools();
    CTKSTool* completion = m_catalog.ToolForClass("CTScissors_A");
    EXPECT_NE(dynamic_cast<CClassTool1*>(completion), nullptr);
    EXPECT_EQ(m_catalog.ToolForClass("CTScissors_P"), nullptr);  // a row without factory
    EXPECT_EQ(m_catalog.ToolForClass("CTNoSuchTool"), nullptr);
    // A command's tool is found by its command, its menu twin and its class.
    CTKSTool* seam = m_catalog.ToolForCommand(24013);
    EXPECT_NE(dynamic_cast<CClassTool2*>(seam), nullptr);
    EXPECT_EQ(m_catalog.ToolForClass("CTSeam"), seam);
    EXPECT_EQ(m_catalog.ToolForCommand(24566), m_catalog.ToolForCommand(24221));
    EXPECT_EQ(m_catalog.ToolForCommand(24200), nullptr);

    // A second user shares the objects; they go with the last release.
    m_catalog.MakeTools();
    EXPECT_EQ(m_catalog.ToolForClass("CTScissors_A"), completion);
    m_catalog.ReleaseTools();
    EXPECT_EQ(m_catalog.ToolForClass("CTScissors_A"), completion);
    m_catalog.InstallClassTool("CTScissors_P", std::make_unique<CClassTool2>());
    EXPECT_NE(m_catalog.ToolForClass("CTScissors_P"), nullptr);
    m_catalog.ReleaseTools();
    EXPECT_EQ(m_catalog.ToolForClass("CTScissors_A"), nullptr);
    EXPECT_EQ(m_catalog.ToolForClass("CTScissors_P"), nullptr);
    EXPECT_EQ(m_catalog.ToolForCommand(24013), nullptr);
    m_catalog.ReleaseTools();  // one release too many changes nothing
}

// A tool looks its sub-tool up through the view; a missing one says "Not
// available yet" on the prompt line.
TEST_F(ToolCatalogTest, SubToolLookUpThroughTheView) {
    struct CHost : CToolHost {
        void DisengageZoom() override {}
        void ShowPrompt(UINT id) override { m_prompts.push_back(id); }
        CTKSTool* GetToolByClass(std::string_view name) const override { return m_pCatalog->ToolForClass(name); }
        CToolCatalog* m_pCatalog = nullptr;
        std::vector<UINT> m_prompts;
    } host;
    host.m_pCatalog = &m_catalog;
    CToolHost* saved = g_ToolHost;
    g_ToolHost = &host;
    m_catalog.RegisterClassTool("CTScissors_A", MakeTool<CClassTool1>);
    m_catalog.MakeTools();
    CTKSTool owner;
    EXPECT_EQ(owner.FindSubTool("CTScissors_A"), m_catalog.ToolForClass("CTScissors_A"));
    EXPECT_TRUE(host.m_prompts.empty());
    EXPECT_EQ(owner.FindSubTool("CTScissors_M"), nullptr);
    EXPECT_EQ(host.m_prompts, std::vector<UINT>{kPromptNotAvailable});
    g_ToolHost = nullptr;
    EXPECT_EQ(owner.FindSubTool("CTScissors_A"), nullptr);  // no view: nothing to hand over to
    m_catalog.ReleaseTools();
    g_ToolHost = saved;
}

}  // namespace
