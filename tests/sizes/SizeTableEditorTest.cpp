// The size table editor without its window, on the model's rich style: OK
// with the table unchanged, renamed, with a size inserted, with the base size
// deleted, with every group replaced, with a group row whose lines were all
// retyped and without titled columns; each compared byte for byte (so every
// per-size array of the style is checked) with the style the edit should
// give. Then the checks before OK, the blank input slots and the shown box.

#include "sizes/SizeTableEditor.h"

#include "SizeDataRoot.h"
#include "model/DesignFileFixtures.h"
#include "settings/FileSettings.h"
#include "sizes/SizeStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const CSizeUnits kMm{100, 3, 10};

class SizeTableEditorTest : public ::testing::Test {
public:
    void SetUp() override {
        m_style = MakeRichStyle();
        m_editor.FillFromStyle(*m_style, kMm);
        m_editor.PrepareInputCells();
    }

    // The grid cell of a size name (row from 1, column 1).
    CTableCell Find(const std::string& name) {
        const CSizeTableData& t = m_editor.GetTable();
        for (std::size_t r = 0; r < t.m_rows.size(); ++r)
            for (std::size_t l = 0; l < t.m_rows[r].m_lines.size(); ++l)
                if (t.m_rows[r].m_lines[l].m_strName == name) return {static_cast<int>(r) + 1, 1, static_cast<int>(l)};
        ADD_FAILURE() << name << " not in the table";
        return {};
    }
    CSizeTableLine& LineAt(const CTableCell& c) {
        return m_editor.GetTable().m_rows[static_cast<std::size_t>(c.m_nRow - 1)].m_lines[static_cast<std::size_t>(c.m_nLine)];
    }
    // OK as the dialog runs it: the checks, then the style rewritten.
    void Ok() {
        const CTableCheck check = m_editor.Validate();
        ASSERT_EQ(check.m_nMessageId, 0u);
        m_editor.ApplyToStyle(m_style.get(), kMm);
    }
    ::testing::AssertionResult StyleIs(CGStyle& expected) {
        return SameBytes(WriteStyleBytes(*m_style, 0), WriteStyleBytes(expected, 0));
    }

    std::unique_ptr<CGStyle> m_style;
    CSizeTableEditor m_editor;
};

TEST_F(SizeTableEditorTest, UnchangedOkKeepsEverySizeAndExactValues) {
    // A value the display precision rounds must come back exact.
    m_style->GetMeasureAt(0)->SetValue(0, 90004);
    m_editor.FillFromStyle(*m_style, kMm);
    m_editor.PrepareInputCells();
    EXPECT_EQ(LineAt(Find("S")).m_values[0], "900");
    const std::vector<BYTE> before = WriteStyleBytes(*m_style, 0);
    Ok();
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*m_style, 0), before));
    EXPECT_EQ(g_BaseSizeName, "M");
}

TEST_F(SizeTableEditorTest, ExactValuesSurviveAUnitSwitchUntilRetyped) {
    m_style->GetMeasureAt(0)->SetValue(0, 90004);
    m_style->GetMeasureAt(0)->SetValue(2, 98004);
    m_editor.FillFromStyle(*m_style, kMm);
    const CSizeUnits cm{100, 2, 10};
    m_editor.ChangeUnits(kMm, cm);
    EXPECT_EQ(LineAt(Find("S")).m_values[0], "90");
    m_editor.ChangeUnits(cm, kMm);
    LineAt(Find("M")).m_values[0] = "940";  // typed as it stood: still exact
    LineAt(Find("XL")).m_values[0] = "981";  // retyped: the text's value
    Ok();
    EXPECT_EQ(m_style->GetMeasureAt(0)->GetValue(0), 90004);
    EXPECT_EQ(m_style->GetMeasureAt(0)->GetValue(1), 94000);
    EXPECT_EQ(m_style->GetMeasureAt(0)->GetValue(2), 98100);
}

TEST_F(SizeTableEditorTest, RenamingASizeRenamesTheStylesSize) {
    LineAt(Find("M")).m_strName = "M2";
    m_editor.GetTable().m_rows[static_cast<std::size_t>(Find("XL").m_nRow - 1)].m_strName = "Big";
    Ok();
    auto expected = MakeRichStyle();
    expected->GetSize(1)->SetName("M2");
    expected->GetSize(2)->SetGroupName("Big");
    EXPECT_TRUE(StyleIs(*expected));
    EXPECT_EQ(g_BaseSizeName, "M2");
}

TEST_F(SizeTableEditorTest, InsertingBetweenSizesTakesTheNeighboursData) {
    const CTableCell m = Find("M");
    m_editor.Insert(m);
    CSizeTableLine& fresh = LineAt(m);
    fresh.m_strName = "SM";
    fresh.m_values[0] = "920";
    Ok();
    auto expected = MakeRichStyle();
    expected->InsertSize(1, "SM", kNewSizeLineColor, 1, "A", 0);
    expected->GetMeasureAt(0)->SetValue(1, 92000);
    EXPECT_TRUE(StyleIs(*expected));
    EXPECT_EQ(m_style->GetBaseSizeIndex(), 2) << "still on M";
}

TEST_F(SizeTableEditorTest, DeletingTheBaseAndChoosingOneInAnotherGroup) {
    m_editor.Delete(Find("M"));
    const CTableCell s = Find("S");
    m_editor.SetBase(s);  // A's group base
    const CTableCell xl = Find("XL");
    m_editor.SetBase({xl.m_nRow, 0, 0});  // B becomes the base group
    Ok();
    auto expected = MakeRichStyle();
    expected->RemoveSize(1);
    expected->SetBaseSize(1);
    expected->GetSize(0)->SetGroupBase(1);
    EXPECT_TRUE(StyleIs(*expected));
    EXPECT_EQ(g_BaseSizeName, "XL");
}

TEST_F(SizeTableEditorTest, ANewTableStartsFromTheOldBaseSize) {
    while (!m_editor.GetTable().m_rows.empty()) m_editor.Delete({1, 0, 0});
    m_editor.GetTable().m_rows.push_back(CSizeTableRow{});
    m_editor.Insert({1, 0, 0});  // a blank group row
    CSizeTableRow& row = m_editor.GetTable().m_rows[0];
    row.m_strName = "G";
    row.m_lines[0].m_strName = "X";
    row.m_lines[0].m_values = {"880"};
    CSizeTableLine y;
    y.m_strName = "Y";
    y.m_values = {"910"};
    row.m_lines.push_back(y);
    m_editor.SetBase({1, 0, 0});
    m_editor.SetBase({1, 1, 1});
    m_editor.ClearEmptyRowsAndColumns();
    Ok();
    // The old base size alone, copied into both new sizes.
    auto expected = MakeRichStyle();
    expected->RemoveSize(2);
    expected->RemoveSize(0);
    expected->SetBaseSize(0);
    expected->InsertSize(0, "X", kNewSizeLineColor, 1, "G", 0);
    expected->InsertSize(1, "Y", kNewSizeLineColor, 1, "G", 1);
    expected->RemoveSize(2);
    expected->SetBaseSize(1);
    expected->GetMeasureAt(0)->SetValue(0, 88000);
    expected->GetMeasureAt(0)->SetValue(1, 91000);
    EXPECT_TRUE(StyleIs(*expected));
    ASSERT_EQ(m_style->GetSizeCount(), 2);
    EXPECT_EQ(m_style->GetBaseSizeIndex(), 1);
}

TEST_F(SizeTableEditorTest, AGroupRowWhoseLinesWereRetypedKeepsTheBaseSizeObject) {
    CGSize* oldBase = m_style->GetSize(1);
    m_editor.Delete({Find("XL").m_nRow, 0, 0});  // the whole group B
    m_editor.Delete(Find("S"));
    CSizeTableLine& m = LineAt(Find("M"));
    m.m_strName = "Q";  // typed over: a new line, not M any more
    m.m_nStyleIndex = -1;
    m.m_exact.clear();
    Ok();
    ASSERT_EQ(m_style->GetSizeCount(), 1);
    EXPECT_EQ(m_style->GetSize(0), oldBase) << "the base size object itself";
    EXPECT_EQ(m_style->GetSize(0)->GetName(), "Q");
}

TEST_F(SizeTableEditorTest, AGroupRowWithoutLinesHasNoGroupBaseUntilItIsEmpty) {
    CSizeTableRow empty;
    empty.m_strName = "C";
    m_editor.GetTable().m_rows.push_back(empty);
    const int row = static_cast<int>(m_editor.GetTable().m_rows.size());
    const CTableCheck check = m_editor.Validate();
    EXPECT_EQ(check.m_nMessageId, IDS_NO_GROUP_BASE);
    EXPECT_EQ(check.m_cell, (CTableCell{row, 1, 0}));
    // Without its name the row is empty: OK drops it and keeps the style.
    m_editor.GetTable().m_rows.back().m_strName.clear();
    Ok();
    EXPECT_TRUE(StyleIs(*MakeRichStyle()));
}

TEST_F(SizeTableEditorTest, WithoutTitledColumnsNamesAloneFillLines) {
    m_editor.GetTable().m_titles[0] = "  ";
    EXPECT_EQ(m_editor.GetTitledColumnCount(), 0);
    Ok();
    EXPECT_EQ(m_style->GetMeasureCount(), 0);
    EXPECT_EQ(m_style->GetSizeCount(), 3);
}

TEST_F(SizeTableEditorTest, TheChecksBeforeOk) {
    struct Case {
        const char* what;
        std::function<void(SizeTableEditorTest&)> edit;
        UINT message;
        CTableCell cell;
    };
    const std::vector<Case> cases = {
        {"an untitled column before a titled one",
         [](SizeTableEditorTest& t) {
             t.m_editor.GetTable().m_titles.insert(t.m_editor.GetTable().m_titles.begin(), "");
             for (CSizeTableRow& r : t.m_editor.GetTable().m_rows)
                 for (CSizeTableLine& l : r.m_lines) l.m_values.insert(l.m_values.begin(), "");
         },
         IDS_NO_MEASURE_NAME, {0, 2, 0}},
        {"values without a size name", [](SizeTableEditorTest& t) { t.LineAt(t.Find("S")).m_strName = ""; },
         IDS_NO_SIZE_NAME, {2, 1, 1}},
        {"two sizes of one name", [](SizeTableEditorTest& t) { t.LineAt(t.Find("M")).m_strName = "S"; },
         IDS_DUPLICATE_SIZE_NAME, {2, 1, 2}},
        {"no sizes",
         [](SizeTableEditorTest& t) {
             for (CSizeTableRow& r : t.m_editor.GetTable().m_rows) {
                 r.m_strName.clear();
                 for (CSizeTableLine& l : r.m_lines) {
                     l = CSizeTableLine{};
                     l.m_values = {""};
                 }
             }
         },
         IDS_NO_SIZES, {-1, 0, 0}},
        {"two groups of one name",
         [](SizeTableEditorTest& t) { t.m_editor.GetTable().m_rows[2].m_strName = "A"; }, IDS_DUPLICATE_GROUP_NAME,
         {3, 0, 0}},
        {"a size name in two groups", [](SizeTableEditorTest& t) { t.LineAt(t.Find("XL")).m_strName = "S"; },
         IDS_SIZE_NAME_IN_TWO_GROUPS, {3, 1, 1}},
        {"the base group on a blank row", [](SizeTableEditorTest& t) { t.m_editor.SetBase({1, 0, 0}); },
         IDS_NO_BASE_GROUP, {-1, 0, 0}},
        {"a group base on a blank line", [](SizeTableEditorTest& t) { t.m_editor.SetBase({3, 1, 0}); },
         IDS_NO_GROUP_BASE, {3, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.edit(*this);
        const CTableCheck check = m_editor.Validate();
        EXPECT_EQ(check.m_nMessageId, c.message);
        EXPECT_EQ(check.m_cell, c.cell);
    }
    SetUp();
    LineAt(Find("S")).m_values[0] = " ";
    EXPECT_EQ(m_editor.Validate().m_nMessageId, 0u);
    EXPECT_EQ(LineAt(Find("S")).m_values[0], "0") << "a named line's empty value";
}

TEST_F(SizeTableEditorTest, BlankSlotsStayOnePerGroupAndOneRowFirst) {
    // After filling: a blank first row, a blank first and last line per
    // group, a blank last row and a blank last column.
    const CSizeTableData& t = m_editor.GetTable();
    ASSERT_EQ(t.m_rows.size(), 4u);
    EXPECT_TRUE(m_editor.IsGroupRowEmpty(t.m_rows[0]));
    EXPECT_TRUE(m_editor.IsGroupRowEmpty(t.m_rows[3]));
    EXPECT_EQ(t.m_nBaseRow, 1) << "still group A";
    EXPECT_EQ(t.m_rows[1].m_lines.size(), 4u);
    EXPECT_EQ(t.m_rows[1].m_nBaseLine, 2) << "still M";
    EXPECT_EQ(t.m_titles, (std::vector<std::string>{"Chest", ""}));

    // A click on the blank first line puts another blank before it: the
    // clicked line, moved on by one, stays current.
    EXPECT_EQ(m_editor.KeepOneBlankLine({2, 1, 0}), (CTableCell{2, 1, 1}));
    ASSERT_EQ(t.m_rows[1].m_lines.size(), 5u);
    EXPECT_EQ(t.m_rows[1].m_lines[2].m_strName, "S");
    // A name typed there moves nothing: a blank is first already.
    LineAt({2, 1, 1}).m_strName = "XS";
    CTableCell current{2, 1, 1};
    m_editor.KeepBlankEndLines(2, &current);
    EXPECT_EQ(current, (CTableCell{2, 1, 1}));
    ASSERT_EQ(t.m_rows[1].m_lines.size(), 5u);
    EXPECT_EQ(t.m_rows[1].m_lines[1].m_strName, "XS");
    // The name wiped again leaves two blanks first: a click on a filled line
    // leaves exactly one.
    LineAt({2, 1, 1}).m_strName.clear();
    EXPECT_EQ(m_editor.KeepOneBlankLine({2, 1, 2}), (CTableCell{2, 1, 1}));
    EXPECT_EQ(t.m_rows[1].m_lines.size(), 4u);
    EXPECT_EQ(t.m_rows[1].m_lines[1].m_strName, "S");
    EXPECT_EQ(t.m_rows[1].m_nBaseLine, 2);
    // A name typed into the blank first line reached without a click gets a
    // blank before it once typed, and the current cell follows the name.
    LineAt({2, 1, 0}).m_strName = "XS";
    current = CTableCell{2, 1, 0};
    m_editor.KeepBlankEndLines(2, &current);
    EXPECT_EQ(current, (CTableCell{2, 1, 1}));
    ASSERT_EQ(t.m_rows[1].m_lines.size(), 5u);
    EXPECT_EQ(t.m_rows[1].m_lines[1].m_strName, "XS");
    EXPECT_EQ(t.m_rows[1].m_lines[2].m_strName, "S");
    LineAt({2, 1, 1}).m_strName.clear();
    // The same for group rows.
    EXPECT_EQ(m_editor.KeepOneBlankRow({1, 0, 0}), (CTableCell{2, 0, 0}));
    EXPECT_EQ(m_editor.KeepOneBlankRow({3, 0, 0}), (CTableCell{2, 0, 0}));
    EXPECT_EQ(t.m_rows.size(), 4u);
    EXPECT_EQ(t.m_nBaseRow, 1);
    // OK clears every slot.
    Ok();
    EXPECT_EQ(m_style->GetSizeCount(), 3);
}

TEST_F(SizeTableEditorTest, AShownBoxChangesTheSizeItsLineStandsFor) {
    // The blank first row and first lines shift the grid's places: the line
    // of XL is row 3, line 1, which the group's first size plus the line
    // would take for a size that does not exist.
    const CTableCell xl = Find("XL");
    ASSERT_EQ(xl, (CTableCell{3, 1, 1}));
    m_editor.SetLineShown(m_style.get(), xl.m_nRow, xl.m_nLine, 1);
    EXPECT_EQ(m_style->GetSize(2)->IsShown(), 1);
    const CTableCell s = Find("S");
    m_editor.SetLineShown(m_style.get(), s.m_nRow, s.m_nLine, 0);
    EXPECT_EQ(m_style->GetSize(0)->IsShown(), 0);
    EXPECT_EQ(m_style->GetSize(1)->IsShown(), 1) << "not the size after it";
    m_editor.SetLineShown(m_style.get(), 2, 0, 0);  // the blank line: no size
    EXPECT_EQ(m_style->GetSize(0)->IsShown(), 0);
    EXPECT_EQ(m_style->GetSize(1)->IsShown(), 1);
}

TEST_F(SizeTableEditorTest, ColoursGoToTheMemoryByName) {
    CSizeColorMemory memory;
    const CTableCell s = Find("S");
    m_editor.SetLineColor(&memory, s.m_nRow, s.m_nLine, 123);
    EXPECT_EQ(LineAt(s).m_crColor, 123u);
    EXPECT_EQ(memory.FindSizeColor("s"), 123);
    m_editor.CollectSizeColors(&memory);
    EXPECT_EQ(memory.FindSizeColor("XL"), static_cast<long long>(RGB(0, 0, 255)));
}

}  // namespace

namespace {

using SizeTableFileCommandsTest = SizeDataRootTest;

TEST_F(SizeTableFileCommandsTest, OpenAndSaveReplaceTheTableOrReportWhy) {
    auto style = MakeRichStyle();
    CSizeTableEditor editor;
    editor.FillFromStyle(*style, kMm);
    editor.PrepareInputCells();
    const CSizeReadContext context{kMm, nullptr};
    for (const char* name : {"t.siz", "t.XLSX"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(editor.SaveTableFile(m_root + name).Succeeded());
        CSizeTableEditor other;
        ASSERT_TRUE(other.OpenTableFile(m_root + name, context).Succeeded());
        EXPECT_TRUE(other.IsReplaced());
        ASSERT_EQ(other.GetTable().m_rows.size(), 2u);
        EXPECT_EQ(other.GetTable().m_rows[0].m_lines[1].m_strName, "M");
        EXPECT_EQ(other.GetTable().m_rows[0].m_lines[1].m_values, std::vector<std::string>{"940"});
        EXPECT_EQ(other.GetTable().m_rows[0].m_lines[1].m_nStyleIndex, -1) << "stands for no style size";
    }
    EXPECT_EQ(g_SizeDlgText, m_root + "t.siz");

    PutFile("bad.siz", "\x28\xF8\xFF\xFF");
    PutFile("bad.xlsx", "PK\x03\x04 not a zip");
    const CSizeTableData before = editor.GetTable();
    EXPECT_EQ(editor.OpenTableFile(m_root + "bad.siz", context).messageId, IDS_SIZE_FILE_ERROR);
    EXPECT_EQ(editor.OpenTableFile(m_root + "bad.xlsx", context).messageId, IDS_EXCEL_IMPORT_ERROR);
    EXPECT_EQ(editor.ImportSmlFile(m_root + "bad.siz", context).messageId, IDS_SML_FILE_ERROR) << "not .SML";
    EXPECT_EQ(editor.GetTable(), before);
    EXPECT_FALSE(editor.IsReplaced());

    std::filesystem::permissions(m_root + "t.siz", std::filesystem::perms::owner_read);
    const CReadResult failed = editor.SaveTableFile(m_root + "t.siz");
    EXPECT_EQ(failed.messageId, IDS_SIZE_SAVE_ERROR);
    EXPECT_FALSE(failed.detail.empty());
}

}  // namespace

// A size typed into a blank slot lands where that slot stands: before the
// group's first size or after its last one; the base size stays.
TEST_F(SizeTableEditorTest, ASizeTypedIntoABlankSlotLandsThere) {
    const struct {
        const char* what;
        CTableCell slot;
        std::vector<std::string> order;
    } cases[] = {
        {"the group's first blank line", {2, 1, 0}, {"XS", "S", "M", "XL"}},
        {"the group's last blank line", {2, 1, 3}, {"S", "M", "XS", "XL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        CSizeTableLine& fresh = LineAt(c.slot);
        ASSERT_TRUE(CSizeTableEditor::IsLineBlank(fresh));
        fresh.m_strName = "XS";
        Ok();
        std::vector<std::string> order;
        for (int s = 0; s < m_style->GetSizeCount(); ++s) order.push_back(m_style->GetSize(s)->GetName());
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(m_style->GetSize(m_style->GetBaseSizeIndex())->GetName(), "M");
    }
}
