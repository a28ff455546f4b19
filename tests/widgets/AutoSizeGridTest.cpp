// The automatic pattern making size grid: presets in the unit of its making,
// the marked column going with the columns, the right-button menus on the
// cell under the pointer, and the marked column painted like a header.
#include "widgets/AutoSizeGrid.h"

#include "platform/PopupMenu.h"
#include "platform/RecordingDC.h"
#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Three sizes by two measurements, every cell editable; columns 70 wide,
// rows 22 high (cell (r, c) centred at (35 + 70c, 11 + 22r)).
void Fill(CAutoSizeGridWnd& grid) {
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) grid.SetCell(row, col, std::to_string(row * 10 + col), 0);
    for (int row = 0; row < 3; ++row) grid.SetRowFormat(row, kHeaderRowHeight, 1);
    for (int col = 0; col < 4; ++col) grid.SetColumnFormat(col, kHeaderColumnWidth, 1);
}
CPoint Centre(int row, int col) { return CPoint(35 + 70 * col, 11 + 22 * row); }

TEST(AutoSizeGridTest, PresetsAreTheLengthsOfTheUnitAtConstruction) {
    const int unit = g_LengthUnit, precision = g_LengthPrecision;
    g_LengthUnit = 2;  // centimetres to a tenth
    g_LengthPrecision = 10;
    CAutoSizeGridWnd grid;
    g_LengthUnit = 3;  // a later change rewrites nothing
    // As the size table's step menu writes lengths: trailing zeros go.
    EXPECT_EQ(grid.GetPresetText(0), "0.5");
    EXPECT_EQ(grid.GetPresetText(1), "1");
    EXPECT_EQ(grid.GetPresetText(9), "5");
    EXPECT_EQ(grid.GetPresetText(12), "0");
    grid.SetPresetText(3, "2.2");
    grid.SetPresetText(10, "9");
    EXPECT_EQ(grid.GetPresetText(3), "2.2");
    EXPECT_EQ(grid.GetPresetText(10), "0");
    g_LengthUnit = unit;
    g_LengthPrecision = precision;
}

TEST(AutoSizeGridTest, TheMarkedColumnGoesWithItsColumn) {
    struct Case {
        const char* what;
        int marked;
        bool insert;
        int at, expected;
    };
    const Case cases[] = {
        {"delete the marked column", 1, false, 1, -1}, {"delete one before it", 3, false, 2, 2},
        {"delete the header column", 1, false, 0, -1}, {"delete one after it", 1, false, 3, 1},
        {"delete past the table", 2, false, 9, 2},     {"insert at it", 2, true, 2, 3},
        {"insert after it", 2, true, 3, 2},            {"insert before nothing marked", -1, true, 1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CAutoSizeGridWnd grid;
        Fill(grid);
        grid.SetMarkedColumn(k.marked);
        if (k.insert) grid.InsertColumn(k.at, 70, 1);
        else grid.DeleteColumn(k.at);
        EXPECT_EQ(grid.GetMarkedColumn(), k.expected);
    }
}

// Marking another column repaints the grid whole, so that the column marked
// before loses its header fill, not only the new column's cells.
TEST(AutoSizeGridTest, MarkingAColumnRepaintsTheOldOneToo) {
    CAutoSizeGridWnd grid;
    Fill(grid);
    grid.SetClientSize(CSize(400, 100));
    grid.SetMarkedColumn(1);
    int whole = 0;
    std::vector<CRect> rects;
    grid.SetRepaintHook([&] { ++whole; });
    grid.SetRectRepaintHook([&](const CRect& r) { rects.push_back(r); });
    grid.SetMarkedColumn(3);
    const CRect old = grid.GetCellRect(1, 1);
    const bool oldRepainted =
        whole > 0 || std::any_of(rects.begin(), rects.end(), [&](const CRect& r) { return r.PtInRect(old.CenterPoint()); });
    EXPECT_TRUE(oldRepainted);
}

// Menus 178 and 873 as the language files hold them.
CMenuEntry Popup(std::vector<std::pair<UINT, std::string>> items) {
    CMenuEntry popup;
    popup.m_kind = CMenuEntry::Popup;
    for (auto& [id, text] : items) popup.m_children.push_back({CMenuEntry::Command, id, text, {}});
    return popup;
}

TEST(AutoSizeGridTest, RightPressesOpenTheMenuOfTheCellUnderThePointer) {
    CStringTable texts;
    std::vector<std::pair<UINT, std::string>> steps = {{ID_SIZE_COMPUTE, "计算尺寸"}};
    for (UINT i = 0; i < 10; ++i) steps.push_back({ID_SIZE_STEP_1 + i, std::to_string(i)});
    texts.SetMenu(IDR_AUTO_SIZE_STEP_MENU, {Popup(steps)});
    texts.SetMenu(IDR_AUTO_SIZE_EDIT_MENU, {Popup({{ID_SIZE_INSERT, "插入"}, {ID_SIZE_APPEND, "附加"},
                                                   {ID_SIZE_DELETE, "删除"}, {ID_SIZE_SET_BASE, "基码"}})});
    CStringSourceScope scopeTexts(&texts);
    CScriptedPopups popups;
    CPopupsScope scope(&popups);
    CAutoSizeGridWnd grid;
    Fill(grid);
    for (int i = 0; i < 10; ++i) grid.SetPresetText(i, "p" + std::to_string(i));
    std::vector<UINT> commands;
    grid.SetCommandHandler([&](UINT id) { commands.push_back(id); });
    grid.SetScreenMapper([](CPoint p) { return CPoint(p.x + 1000, p.y + 500); });

    // A value: compute, then the ten steps showing the presets; the cell
    // under the pointer became current first.
    popups.m_nAnswer = ID_SIZE_STEP_1 + 2;
    EXPECT_EQ(grid.OnRButtonDown(Centre(2, 3).x, Centre(2, 3).y), 1);
    int row = -1, col = -1;
    ASSERT_TRUE(grid.GetCurrentCell(&row, &col));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 3);
    ASSERT_EQ(popups.m_menus.size(), 1u);
    ASSERT_EQ(popups.m_menus[0].size(), 11u);
    EXPECT_EQ(popups.m_menus[0][0].m_nId, ID_SIZE_COMPUTE);
    for (UINT i = 1; i <= 10; ++i) {
        EXPECT_EQ(popups.m_menus[0][i].m_nId, ID_SIZE_STEP_1 + i - 1);
        EXPECT_EQ(popups.m_menus[0][i].m_strText, "p" + std::to_string(i - 1));
    }
    EXPECT_EQ(popups.m_menuPoints[0], Centre(2, 3) + CPoint(1000, 500));
    EXPECT_EQ(commands, (std::vector<UINT>{ID_SIZE_STEP_1 + 2}));

    // A size name: insert, append, delete, base.
    popups.m_nAnswer = ID_SIZE_SET_BASE;
    grid.OnRButtonDown(Centre(0, 2).x, Centre(0, 2).y);
    ASSERT_EQ(popups.m_menus.size(), 2u);
    std::vector<UINT> ids;
    for (const CPopupMenuEntry& e : popups.m_menus[1]) ids.push_back(e.m_nId);
    EXPECT_EQ(ids, (std::vector<UINT>{ID_SIZE_INSERT, ID_SIZE_APPEND, ID_SIZE_DELETE, ID_SIZE_SET_BASE}));
    EXPECT_EQ(commands.back(), ID_SIZE_SET_BASE);

    // No menu on a measurement name, outside the cells, or with menus off.
    grid.OnRButtonDown(Centre(1, 0).x, Centre(1, 0).y);
    grid.OnRButtonDown(2000, 2000);
    grid.SetMenusOn(0);
    grid.OnRButtonDown(Centre(1, 1).x, Centre(1, 1).y);
    EXPECT_EQ(popups.m_menus.size(), 2u);
    EXPECT_EQ(commands.size(), 2u);
}

TEST(AutoSizeGridTest, TheMarkedColumnIsFilledLikeAHeader) {
    CAutoSizeGridWnd grid;
    Fill(grid);
    grid.SetMarkedColumn(2);
    // The colour of the first brush the cell is filled with.
    auto fillOf = [&](int row, int col) {
        CRecordingDC dc;
        grid.DrawCell(&dc, row, col, CRect(0, 0, 70, 22), "12", 0);
        for (const SDCCall& call : dc.GetCalls())
            if (call.kind == SDCCall::EKind::SelectBrush) return static_cast<long long>(call.colour);
        return -1LL;
    };
    const long long header = fillOf(0, 1), marked = fillOf(1, 2), plain = fillOf(1, 1);
    EXPECT_GE(header, 0);
    EXPECT_EQ(marked, header);
    EXPECT_EQ(plain, static_cast<long long>(RGB(255, 255, 255)));
    EXPECT_NE(plain, header);
}

}  // namespace
