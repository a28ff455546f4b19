// The line-adjust dialog without its view: the clipboard block refused when
// it is not whole, pastes aligned at the base size and only within one mode,
// the two value columns kept in step, and what OK hands to the tool.
#include "tooldialogs/curves/LineAdjustDlg.h"

#include "model/ModelDocument.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "platform/Clipboard.h"
#include "platform/ScriptDialogRunner.h"
#include "model/ModelSettings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Lays the words out as raw bytes in the machine's own order, four bytes each. The pad only
// lengthens the result with zero bytes and never cuts it, so a case without a pad has exactly the
// bytes of its words.
std::string Words(std::initializer_list<std::int32_t> words, std::size_t pad = 0) {
    std::string out;
    for (std::int32_t w : words) out.append(reinterpret_cast<const char*>(&w), 4);
    if (out.size() < pad) out.resize(pad, '\0');
    return out;
}

// Stands in for the tool: it answers the dialog's questions from plain members and keeps the three
// lists of the last ApplyAdjust call. The call counter lets a test tell a cancelled run from one
// that handed over empty lists.
class CAdjustOwner : public CLineAdjustOwner {
public:
    CGPattern* GetPiece() const override { return m_pPiece; }
    int GetAdjustDirection() const override { return m_nDirection; }
    void SetAdjustDirection(int d) override { m_nDirection = d; }
    int GetAdjustKind() const override { return m_nKind; }
    void SetAdjustKind(int k) override { m_nKind = k; }
    // A size past the end of the list measures -1. The index is not checked below 0, so callers
    // must pass a size of 0 or more.
    int MeasureRunLength(int size) override { return size < static_cast<int>(m_lengths.size()) ? m_lengths[size] : -1; }
    void ApplyAdjust(const std::vector<int>& c, const std::vector<int>& t, const std::vector<int>& d) override {
        ++m_nApplied;
        m_current = c;
        m_target = t;
        m_third = d;
    }
    CGPattern* m_pPiece = nullptr;
    int m_nDirection = 0, m_nKind = 0, m_nApplied = 0;
    std::vector<int> m_lengths, m_current, m_target, m_third;
};

class LineAdjustDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 2;  // centimetres
        g_LengthPrecision = 10;
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
        // Five sizes with the base at index 2. The measured lengths set below rise by 500 a size,
        // so the base measures 10000, or 10 cm, and has two sizes on either side.
        for (int i = 0; i < 5; ++i) m_style->InsertSize(i, "S" + std::to_string(i), 0, 1, "", 0);
        m_style->SetBaseSize(2);
        m_doc.m_pStyle = m_style.get();
        SetModelDocument(&m_doc);
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
        m_owner.m_lengths = {9000, 9500, 10000, 10500, 11000};
        // The clipboard outlives a single test, so a block left by an earlier one must not be
        // there to paste.
        ClearMemoryClipboard();
    }
    // The registered document is a member of this fixture and must be unregistered before it goes
    // away.
    void TearDown() override { SetModelDocument(nullptr); }

    // Runs the dialog on the piece (or the drafting area) through a script.
    void Run(bool onPiece, const std::function<void(CLineAdjustDlg&)>& script) {
        // Only the owner's piece decides between piece and drafting area; the end points are built
        // on the same piece in both cases.
        m_owner.m_pPiece = onPiece ? m_piece : nullptr;
        CLineAdjustDlg dlg(&m_owner);
        auto* a = new CGDPPoint(m_piece, 0, 1);
        auto* b = new CGDPPoint(m_piece, 0, 1);
        for (int s = 0; s < 5; ++s) {
            a->SetPos(s, 0, 0);
            // The ends lie 5000 apart at size 0 and about 5250 at size 4, well below the measured
            // lengths. The lengths the tests check come from the owner's list, not from these
            // positions.
            b->SetPos(s, 3000 + 100 * s, 4000);
        }
        m_piece->AddCtrlPoint(a);
        m_piece->AddCtrlPoint(b);
        dlg.m_EndPoints = {a, b};
        // The expectation must be in place before DoModal, which runs the script. The site is
        // stored so that scripts can look at control visibility, and they use it only while the
        // dialog is running.
        m_runner.Expect(IDD_LINE_ADJUST, [&](CDialog& d, CScriptDialogSite& site) {
            m_site = &site;
            script(static_cast<CLineAdjustDlg&>(d));
        });
        dlg.DoModal();
        EXPECT_TRUE(m_runner.Problems().empty());
    }

    struct CDoc : public CModelDocument {
        CGStyle* GetStyle() const override { return m_pStyle; }
        void PushUndo() override {}
        CGStyle* m_pStyle = nullptr;
    } m_doc;
    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
    CAdjustOwner m_owner;
    CScriptDialogRunner m_runner;
    CScriptDialogSite* m_site = nullptr;
};

// A block is a row of 32-bit words: mode, count, base index, then the values and a closing 0. Mode
// 2 carries two columns, so it has twice the count in values. A count of 100 in mode 2 therefore
// needs 204 words, far more than the five given. The count of 0x7FFFFFFF shows that the size
// needed must be worked out in more than 32 bits, or it would wrap to something small and pass.
TEST(LineAdjustBlock, WholeBlocksParseAndOthersAreRefused) {
    const struct {
        const char* what;
        std::string bytes;
        bool parses;
    } cases[] = {
        {"three sizes in mode 0", Words({0, 3, 1, 10, 20, 30, 0}, 261), true},
        {"two columns in mode 2", Words({2, 2, 0, 1, 2, 3, 4, 0}, 261), true},
        {"a count of -1", Words({0, -1, 0, 0}, 261), false},
        {"a count of 0", Words({0, 0, 0, 0}, 261), false},
        {"the base equal to the count", Words({1, 3, 3, 1, 2, 3, 0}, 261), false},
        {"a negative base", Words({1, 3, -1, 1, 2, 3, 0}, 261), false},
        {"fewer bytes than the words", Words({2, 100, 0, 1, 2}), false},
        {"a count whose words overflow 32 bits", Words({0, 0x7FFFFFFF, 0}), false},
        {"a mode beyond 2", Words({3, 1, 0, 5, 0}, 261), false},
        {"a value beyond a design file's range", Words({0, 1, 0, 0x7FFFFFFF, 0}, 261), false},
        {"under three words", std::string("\x01\x00\x00\x00", 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CLineAdjustBlock block;
        // The 42 is a marker: a refused block must leave the caller's result untouched, not half
        // filled.
        block.m_nBase = 42;
        EXPECT_EQ(ParseLineAdjustBlock(c.bytes, &block), c.parses);
        if (!c.parses) {
            EXPECT_EQ(block.m_nBase, 42);
        }
    }
    // Ten sizes in mode 2: 261 bytes, words 0 to 23 used and word 23 the closing 0.
    std::vector<int> first(10), second(10);
    for (int i = 0; i < 10; ++i) {
        // The columns differ in sign and every value in them is distinct, so swapped columns or a
        // shift by one place would show.
        first[static_cast<std::size_t>(i)] = 100 + i;
        second[static_cast<std::size_t>(i)] = -200 - i;
    }
    const std::string block = MakeLineAdjustBlock(2, 4, first, second);
    ASSERT_EQ(block.size(), 261u);
    std::int32_t w[24];
    // The words are copied out because a string's bytes need not be aligned for 32-bit reads.
    std::memcpy(w, block.data(), sizeof w);
    EXPECT_EQ(w[0], 2);
    EXPECT_EQ(w[1], 10);
    EXPECT_EQ(w[2], 4);
    EXPECT_EQ(w[3], 100);
    // The second column starts right after the first, at word 3 + 10 = 13, and ends at word 22.
    EXPECT_EQ(w[13], -200);
    EXPECT_EQ(w[22], -209);
    EXPECT_EQ(w[23], 0);
    CLineAdjustBlock back;
    ASSERT_TRUE(ParseLineAdjustBlock(block, &back));
    EXPECT_EQ(back.m_First, first);
    EXPECT_EQ(back.m_Second, second);
    // Seventy sizes need more than 261 bytes.
    EXPECT_EQ(MakeLineAdjustBlock(0, 0, std::vector<int>(70, 1), {}).size(), 4u * (4 + 70));
}

// Place i of the target takes the pasted value at i - base + pastedBase, if there is one. With
// pasted base 0 and target base 2, place 2 takes the first value and places 0 and 1 would need
// values before the start, so they stay as they were.
TEST(LineAdjustBlock, PastedValuesAlignAtTheBaseSizes) {
    const struct {
        const char* what;
        std::vector<int> pasted;
        int pastedBase;
        int base;
        std::vector<int> expected;
    } cases[] = {
        {"same table", {1, 2, 3}, 1, 1, {1, 2, 3}},
        {"fewer sizes above the base in the target", {1, 2, 3, 4, 5}, 1, 1, {1, 2, 3}},
        {"bases at different places", {1, 2, 3}, 0, 2, {0, 0, 1}},
        {"a short source fills only what both have", {7}, 0, 1, {0, 7, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The zeros mark places the merge did not write, and comparing whole vectors also shows
        // that it does not resize the target.
        std::vector<int> values(c.expected.size(), 0);
        MergePastedValues(c.pasted, c.pastedBase, c.base, &values);
        EXPECT_EQ(values, c.expected);
    }
}

TEST_F(LineAdjustDlgTest, TypedTargetsAndChangesKeepTheColumnsInStep) {
    // The first argument of OnCellEdited and CellText is a size index, not a row of the table;
    // column 2 holds the target length and column 3 the change from the measured one. Editing
    // either recalculates the other. A return of 1 means the text was taken, 0 that it was refused
    // and the old value stays.
    Run(true, [&](CLineAdjustDlg& dlg) {
        EXPECT_EQ(dlg.Rows().size(), 1u);
        EXPECT_EQ(dlg.m_Measured, m_owner.m_lengths);
        // Typing 12 cm for a size measuring 10 cm shows a change of 2 cm.
        EXPECT_EQ(dlg.OnCellEdited(2, 2, "12"), 1);
        EXPECT_EQ(dlg.CellText(2, 3), "2");
        // A change of -1 cm shows 9 cm.
        EXPECT_EQ(dlg.OnCellEdited(2, 3, "-1"), 1);
        EXPECT_EQ(dlg.CellText(2, 2), "9");
        // Columns 0 and 1 take no text; a value beyond a design file's range is refused.
        EXPECT_EQ(dlg.OnCellEdited(2, 1, "5"), 0);
        EXPECT_EQ(dlg.OnCellEdited(2, 2, "1e12"), 0);
        EXPECT_EQ(dlg.CellText(2, 2), "9");
        // A negative target goes to the tool as its absolute value.
        EXPECT_EQ(dlg.OnCellEdited(4, 2, "-13"), 1);
        dlg.m_nDirection = 3;
        dlg.OnOK();
    });
    ASSERT_EQ(m_owner.m_nApplied, 1);
    EXPECT_EQ(m_owner.m_nDirection, 3);
    // Sizes nobody edited go out at their measured length. Size 2 holds 10000 - 1000 from the last
    // edit, which replaced the typed 12, and size 4 has lost its minus sign.
    EXPECT_EQ(m_owner.m_target, (std::vector<int>{9000, 9500, 9000, 10500, 13000}));
    EXPECT_EQ(m_owner.m_third[2], -1000);
}

TEST_F(LineAdjustDlgTest, ADraftingLineShowsOneRowUsedForEverySizeAndHidesTheGrading) {
    Run(false, [&](CLineAdjustDlg& dlg) {
        ASSERT_EQ(dlg.Rows().size(), 1u);
        // The one row stands for the base size, index 2, so that is the size the cell calls below
        // must name.
        EXPECT_EQ(dlg.Rows()[0].m_Sizes, std::vector<int>{2});
        for (int id : {IDC_ADJUST_GRADE_STEPS, IDC_ADJUST_EVEN, IDC_ADJUST_EQUAL, IDC_ADJUST_ALL_GROUPS})
            EXPECT_FALSE(m_site->Control(id).visible) << id;
        EXPECT_EQ(dlg.OnCellEdited(2, 2, "11"), 1);
        dlg.OnOK();
    });
    // On OK the base size's values are repeated for all five sizes. The current lengths are
    // repeated too: 10000 everywhere, although the owner would measure 9000 for size 0.
    EXPECT_EQ(m_owner.m_target, std::vector<int>(5, 11000));
    EXPECT_EQ(m_owner.m_current, std::vector<int>(5, 10000));
}

TEST_F(LineAdjustDlgTest, GradeStepsLockTheBaseAndRebuildTheValues) {
    Run(true, [&](CLineAdjustDlg& dlg) {
        EXPECT_FALSE(m_site->Control(IDC_ADJUST_ALL_GROUPS).visible);  // one size group
        dlg.m_bGradeSteps = 1;
        // Setting the member does not tell the dialog anything, so the handler is called by hand,
        // as a click on the box would do.
        dlg.OnGradeSteps();
        EXPECT_EQ(dlg.IsBaseLineEditable(), 0);
        EXPECT_TRUE(dlg.IsColumnReadOnly(2));
        EXPECT_EQ(dlg.OnCellEdited(2, 3, "1"), 0);  // the base line
        // In this view column 3 shows the step from the neighbouring size: 10500 - 10000 is 0.5
        // cm.
        EXPECT_EQ(dlg.CellText(3, 3), "0.5");
        // A step of 1 cm above the base rebuilds that size's absolute value.
        EXPECT_EQ(dlg.OnCellEdited(3, 3, "1"), 1);
        EXPECT_EQ(dlg.CellText(3, 2), "11");
        // Size 4 was not edited, but it keeps its step of 0.5 cm on top of the new 11 cm, so a
        // changed step moves every size beyond it.
        EXPECT_EQ(dlg.CellText(4, 2), "11.5");
        dlg.OnOK();
    });
    EXPECT_EQ(m_owner.m_target, (std::vector<int>{9000, 9500, 10000, 11000, 11500}));
    // The tool gets the change against the measured length, not the step shown: 11000 - 10500 and
    // 11500 - 11000 both give 500, though the step typed for size 3 was 1000.
    EXPECT_EQ(m_owner.m_third, (std::vector<int>{0, 0, 0, 500, 500}));
}

TEST_F(LineAdjustDlgTest, PastesStayWithinTheirModeAndAlignAtTheBase) {
    // Copied in curve mode from a table of three sizes, base in the middle.
    GetClipboard().SetData(kLineAdjustMime, MakeLineAdjustBlock(0, 1, {20000, 21000, 22000}, {}));
    Run(true, [&](CLineAdjustDlg& dlg) {
        dlg.m_nMode = 1;
        dlg.OnMode();
        const std::string before = dlg.CellText(2, 2);
        dlg.OnPaste();  // straightness mode: nothing changes
        EXPECT_EQ(dlg.CellText(2, 2), before);
        dlg.m_nMode = 0;
        dlg.OnMode();
        dlg.OnPaste();
        EXPECT_EQ(dlg.CellText(1, 2), "20");
        EXPECT_EQ(dlg.CellText(2, 2), "21");
        EXPECT_EQ(dlg.CellText(3, 2), "22");
        EXPECT_EQ(dlg.CellText(4, 2), "11");  // not covered: kept
        // The paste also recalculates the change column: 22 - 10.5 gives 11.5.
        EXPECT_EQ(dlg.CellText(3, 3), "11.5");
        // A block that is not whole changes nothing.
        GetClipboard().SetData(kLineAdjustMime, Words({0, 5, 5, 1, 2, 3, 4, 5, 0}, 261));
        dlg.OnPaste();
        EXPECT_EQ(dlg.CellText(3, 2), "22");
        // What is copied reads back as the table shown.
        dlg.OnCopy();
        CLineAdjustBlock block;
        ASSERT_TRUE(ParseLineAdjustBlock(GetClipboard().GetData(kLineAdjustMime), &block));
        EXPECT_EQ(block.m_nBase, 2);
        // The copy holds all five sizes with the table's own base: the pasted values in the
        // middle, and the measured lengths at both ends.
        EXPECT_EQ(block.m_First, (std::vector<int>{9000, 20000, 21000, 22000, 11000}));
        dlg.OnCancel();
    });
    EXPECT_EQ(m_owner.m_nApplied, 0);
}

TEST_F(LineAdjustDlgTest, EndOffsetsTakeBothColumnsAndAnEvenGrade) {
    Run(true, [&](CLineAdjustDlg& dlg) {
        dlg.m_nMode = 2;
        dlg.OnMode();
        EXPECT_FALSE(m_site->Control(IDC_ADJUST_DIRECTION0).visible);
        EXPECT_TRUE(m_site->Control(IDC_ADJUST_EQUAL).visible);
        // In this mode the two columns are independent amounts that start at 0, so an edit in one
        // leaves the other alone.
        EXPECT_EQ(dlg.OnCellEdited(4, 2, "2"), 1);
        EXPECT_EQ(dlg.OnCellEdited(3, 3, "-1"), 1);
        // Even grade from the last size: 0.5 cm a size from the base.
        dlg.m_nCurSize = 4;
        dlg.m_nCurColumn = 2;
        // The current size and column name the cell to grade from, so both must be set before the
        // call.
        dlg.OnEvenGrade();
        dlg.OnOK();
    });
    EXPECT_EQ(m_owner.m_nKind, 2);
    // Size 4 is two sizes above the base, so its 2000 spreads as 1000 a size and continues below
    // the base as -1000 and -2000. Only column 2 is graded; the -1000 typed in column 3 stays on
    // size 3 alone.
    EXPECT_EQ(m_owner.m_target, (std::vector<int>{-2000, -1000, 0, 1000, 2000}));
    EXPECT_EQ(m_owner.m_third, (std::vector<int>{0, 0, 0, -1000, 0}));
}

}  // namespace
