// The pleat dialog without its window: a new pleat starts from the pleat
// defaults, its grid has the width columns (and the length column when asked),
// every typed width previews halved in the owner's size, OK keeps the
// defaults and refuses to close while every width is 0, and the controls
// follow the type and the flags.
#include "tooldialogs/PleatDlg.h"
#include "tooldialogs/PleatLengthsDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GStyle.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"
#include "platform/TextMetrics.h"
#include "settings/PleatSettings.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/NotchDlg.h"
#include "settings/ViewSettings.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/grid/SizeValueGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pleatdlg {

class PleatStyleDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

// Records what the dialog asks of its owner.
class CPreviewOwner : public IPleatDlgOwner {
public:
    struct CCall {
        int count, single, upper, lower, length, line, fold;
    };
    void SetPreviewType(int type) override { m_nType = type; }
    void UpdatePreview(int single, int upper, int lower, int length, int line, int fold) override {
        m_calls.push_back({-1, single, upper, lower, length, line, fold});
    }
    void UpdatePreviewCount(int count, int single, int upper, int lower, int length, int line, int fold) override {
        m_calls.push_back({count, single, upper, lower, length, line, fold});
    }
    int PreviewSize() const override { return m_nSize; }
    std::vector<CCall> m_calls;
    int m_nType = -1;
    int m_nSize = 1;
};

class PleatDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres
        g_PleatSpreadMode = 1;
        g_PleatSpreadValue2 = 0;
        SetModelDocument(&m_doc);
        m_runner.SetExchangesData(true);
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
        for (int i = 0; i < 3; ++i) m_style->InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
        m_style->SetBaseSize(1);
        m_doc.m_pStyle = m_style.get();
    }
    void TearDown() override {
        SetModelDocument(nullptr);
        g_PleatSpreadMode = 0;
        g_PleatSpreadFlag1 = 1;
    }
    int Run(CPleatDlg& dlg, std::function<void(CPleatDlg&, CScriptDialogSite&)> script) {
        m_runner.ExpectDialog<CPleatDlg>(IDD_PLEAT, script);
        const int result = dlg.DoModal();
        EXPECT_TRUE(m_runner.Problems().empty());
        return result;
    }

    std::unique_ptr<CGStyle> m_style;
    PleatStyleDocument m_doc;
    CScriptDialogRunner m_runner;
    CPreviewOwner m_owner;
};

// A new one-sided pleat with the length column: the defaults' box pleat,
// three value columns, a typed width previews halved toward zero (7 units
// give 3), and OK reads the widths back absolute.
TEST_F(PleatDlg, NewPleatPreviewsEveryTypedWidthAndReadsThemBack) {
    CPleatDlg dlg(&m_owner);
    dlg.m_bNewPleat = 1;
    dlg.m_bLengthColumn = 1;
    const int result = Run(dlg, [&](CPleatDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(d.m_nType, 1);
        EXPECT_EQ(d.m_nEffect, 0);
        EXPECT_EQ(d.ValueColumns(), 3);
        EXPECT_EQ(d.GetGrid()->GetCellText(0, 4, 0), LoadResString(IDS_PLEAT_LENGTH));
        EXPECT_FALSE(site.Control(IDC_PLEAT_FOLD_OVER).visible);
        EXPECT_FALSE(site.Control(IDC_PLEAT_ALL_GROUPS).visible);
        d.GetGrid()->SetCellText(1, 2, 1, "0.07");
        d.GetGrid()->SetCellText(1, 3, 1, "-0.05");
        d.GetGrid()->SetCellText(1, 4, 1, "40");
        d.OnGridTextChanged(d.GetGrid());
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_FALSE(m_owner.m_calls.empty());
    const CPreviewOwner::CCall& last = m_owner.m_calls.back();
    EXPECT_EQ(last.count, -1);
    EXPECT_EQ(last.upper, 3);
    EXPECT_EQ(last.lower, 2);
    EXPECT_EQ(last.length, 4000);
    EXPECT_EQ(m_owner.m_nType, 1);
    EXPECT_EQ(dlg.m_upper, (std::vector<int>{0, 7, 0}));
    EXPECT_EQ(dlg.m_lower, (std::vector<int>{0, 5, 0}));
    EXPECT_EQ(dlg.m_lengths, (std::vector<int>{0, 4000, 0}));
}

// OK with every width 0 shows 20287 and stays open; the type and effect
// chosen are the defaults already; Cancel then closes.
TEST_F(PleatDlg, OkWithoutWidthsStaysOpen) {
    CRecordingReporter reporter;
    CPleatDlg dlg(&m_owner);
    dlg.m_bNewPleat = 1;
    dlg.m_bSingleLength = 1;
    const int result = Run(dlg, [&](CPleatDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(d.ValueColumns(), 2);
        EXPECT_TRUE(site.Control(IDC_PLEAT_LENGTH).visible);
        EXPECT_FALSE(site.Control(IDC_PLEAT_LINE_CENTRE).visible);
        site.SetCheck(IDC_PLEAT_KNIFE, 1);
        site.SetCheck(IDC_PLEAT_BOX, 0);
        d.OnTypeChanged();
        EXPECT_TRUE(site.Control(IDC_PLEAT_FOLD_OVER).visible);
        site.SetCheck(IDC_PLEAT_HIDDEN, 0);
        site.SetCheck(IDC_PLEAT_VISIBLE, 1);
        d.OnOK();
        EXPECT_FALSE(d.IsEnded());
        d.OnCancel();
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(reporter.Count(), 1u);
    EXPECT_EQ(reporter.Last().text, LoadResString(IDS_PLEAT_NO_WIDTHS));
    EXPECT_EQ(g_PleatSpreadMode, 0);
    EXPECT_EQ(g_PleatSpreadValue1, 1);
}

// The counted mode previews with the number of pleats; measured widths
// cannot be typed.
TEST_F(PleatDlg, CountedAndFixedModes) {
    CPleatDlg dlg(&m_owner);
    dlg.m_bNewPleat = 1;
    dlg.m_bCounted = 1;
    dlg.m_bFixedWidths = 1;
    dlg.m_upper = {1000, 2000, 3000};
    dlg.m_lower = {1000, 2000, 3000};
    const int result = Run(dlg, [&](CPleatDlg& d, CScriptDialogSite& site) {
        EXPECT_TRUE(site.Control(IDC_PLEAT_COUNT).visible);
        EXPECT_EQ(d.GetGrid()->GetCellText(1, 2, 2), "30");
        site.SetText(IDC_PLEAT_COUNT, "4");
        d.OnOptionChanged();
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_FALSE(m_owner.m_calls.empty());
    EXPECT_EQ(m_owner.m_calls.back().count, 4);
    EXPECT_EQ(m_owner.m_calls.back().upper, 1000);
}

}  // namespace pleatdlg

namespace pleatdlg {

// A through pleat's one length holds for every size; a length beyond what the
// model holds, or no number, reads as 0.
TEST_F(PleatDlg, SingleLengthForEverySize) {
    for (auto [text, want] : {std::pair<const char*, int>{"25", 2500}, {"-25", 2500}, {"1e9", 0}, {"abc", 0}}) {
        SCOPED_TRACE(text);
        CPleatDlg dlg(&m_owner);
        dlg.m_bNewPleat = 1;
        dlg.m_bSingleLength = 1;
        Run(dlg, [&, text = text](CPleatDlg& d, CScriptDialogSite& site) {
            site.SetText(IDC_PLEAT_LENGTH, text);
            d.GetGrid()->SetCellText(1, 2, 0, "10");
            d.OnOK();
        });
        EXPECT_EQ(dlg.m_lengths, (std::vector<int>{want, want, want}));
    }
}

}  // namespace pleatdlg

namespace pleatdlg {

// The slash lines: with them off the slash dialog opens on its own values and
// a Cancel leaves none; with them on it takes the pleat's values, and OK of
// the pleat dialog keeps them as the defaults. The notch dialog gives the
// notch type (its index + 1) and lengths.
TEST_F(PleatDlg, SlashAndNotchAttributes) {
    g_PleatSpreadFlag1 = 0;
    CPleatDlg dlg(&m_owner);
    dlg.m_bNewPleat = 1;
    dlg.m_bSingleLength = 1;
    const int result = Run(dlg, [&](CPleatDlg& d, CScriptDialogSite&) {
        EXPECT_EQ(d.m_nSlashCount, 0);
        m_runner.ExpectDialog<CSlashAttrDlg>(IDD_SLASH_ATTR, [](CSlashAttrDlg& s, CScriptDialogSite& site) {
            EXPECT_EQ(s.m_bUse, 0);
            EXPECT_EQ(s.m_nCount, 3);
            EXPECT_EQ(s.m_strStart, "1");
            EXPECT_FALSE(site.Control(IDC_SLASH_COUNT).enabled);
            s.OnCancel();
        });
        d.OnSlashAttr();
        EXPECT_EQ(d.m_nSlashCount, 0);
        m_runner.ExpectDialog<CSlashAttrDlg>(IDD_SLASH_ATTR, [](CSlashAttrDlg& s, CScriptDialogSite& site) {
            site.SetCheck(IDC_SLASH_USE, 1);
            s.OnUseChanged();
            EXPECT_TRUE(site.Control(IDC_SLASH_COUNT).enabled);
            site.SetText(IDC_SLASH_COUNT, "5");
            site.SetText(IDC_SLASH_START, "20");
            site.SetText(IDC_SLASH_INTERVAL, "15");
            s.OnOK();
        });
        d.OnSlashAttr();
        EXPECT_EQ(d.m_nSlashCount, 5);
        EXPECT_EQ(d.m_nSlashStart, 2000);
        EXPECT_EQ(d.m_nSlashSpacing, 1500);
        m_runner.ExpectDialog<CNotchDlg>(IDD_NOTCH, [](CNotchDlg& n, CScriptDialogSite&) {
            n.m_nType = 2;
            n.m_strDepth = "6";
            n.m_strWidth = "4";
            n.EndDialog(IDOK);
        });
        d.OnNotchAttr();
        EXPECT_EQ(d.m_nNotchType, 3);
        EXPECT_EQ(d.m_nNotchDepth, 600);
        EXPECT_EQ(d.m_nNotchWidth, 400);
        d.GetGrid()->SetCellText(1, 2, 0, "10");
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(g_PleatSpreadFlag1, 1);
    EXPECT_EQ(g_PleatLineSettings.count, 5);
    EXPECT_EQ(g_PleatLineSettings.start, 200000);
    EXPECT_EQ(g_PleatLineSettings.spacing, 150000);
    g_PleatLineSettings = CPleatLineSettings();
}

}  // namespace pleatdlg

namespace pleatdlg {

// "各码不同": the lengths dialog starts from the typed length in every size;
// lengths that differ turn the length edit off and are kept on OK.
TEST_F(PleatDlg, LengthsPerSize) {
    CPleatDlg dlg(&m_owner);
    dlg.m_bNewPleat = 1;
    dlg.m_bSingleLength = 1;
    const int result = Run(dlg, [&](CPleatDlg& d, CScriptDialogSite& site) {
        site.SetText(IDC_PLEAT_LENGTH, "30");
        m_runner.ExpectDialog<CPleatLengthsDlg>(IDD_PLEAT_LENGTHS, [](CPleatLengthsDlg& l, CScriptDialogSite&) {
            EXPECT_EQ(l.GetGrid()->GetCellText(1, 2, 2), "30");
            l.GetGrid()->SetCellText(1, 2, 2, "35");
            l.OnOK();
        });
        d.OnLengthsPerSize();
        EXPECT_FALSE(site.Control(IDC_PLEAT_LENGTH).enabled);
        d.GetGrid()->SetCellText(1, 2, 0, "10");
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_lengths, (std::vector<int>{3000, 3000, 3500}));
}

}  // namespace pleatdlg

namespace pleatdlg {

// Grade steps: the base size shows 0 and is locked, the others their step
// from the neighbour toward the base; a step typed beside the base makes that
// size the base value + the step; switching back shows absolute values, and
// OK hands back absolute widths.
TEST_F(PleatDlg, GradeStepsViewEditsRelativeToTheBase) {
    CPleatDlg dlg(&m_owner);
    dlg.m_bNewPleat = 1;
    dlg.m_upper = {1000, 1200, 1500};
    dlg.m_lower = {800, 800, 800};
    const int result = Run(dlg, [&](CPleatDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(d.GetGrid()->GetBaseLineEditable(), 1);
        site.SetCheck(IDC_PLEAT_GRADE_STEPS, 1);
        d.OnGradeSteps();
        EXPECT_EQ(d.GetGrid()->GetBaseLineEditable(), 0);
        EXPECT_EQ(d.GetGrid()->GetCellText(1, 2, 0), "-2");
        EXPECT_EQ(d.GetGrid()->GetCellText(1, 2, 1), "0");
        EXPECT_EQ(d.GetGrid()->GetCellText(1, 2, 2), "3");
        EXPECT_EQ(d.GetGrid()->GetCellText(1, 3, 2), "0");
        d.GetGrid()->SetCurrentCell(1, 2, 2);
        d.GetGrid()->SetCellText(1, 2, 2, "5");
        d.OnGridTextChanged(d.GetGrid());
        EXPECT_EQ(d.m_upper, (std::vector<int>{1000, 1200, 1700}));
        ASSERT_FALSE(m_owner.m_calls.empty());
        EXPECT_EQ(m_owner.m_calls.back().upper, 600);  // the base size, unchanged
        site.SetCheck(IDC_PLEAT_GRADE_STEPS, 0);
        d.OnGradeSteps();
        EXPECT_EQ(d.GetGrid()->GetBaseLineEditable(), 1);
        EXPECT_EQ(d.GetGrid()->GetCellText(1, 2, 2), "17");
        site.SetCheck(IDC_PLEAT_GRADE_STEPS, 1);
        d.OnGradeSteps();
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_upper, (std::vector<int>{1000, 1200, 1700}));
    EXPECT_EQ(dlg.m_lower, (std::vector<int>{800, 800, 800}));
}

// "各码相等" and "均   码" on the current cell's column, in both views: the
// other column is left alone, the base size keeps its value, a new pleat is
// previewed with the result; measured widths are not graded.
TEST_F(PleatDlg, EqualAndEvenGradeOnTheCurrentColumn) {
    struct Case {
        const char* name;
        int steps, even, fixed, line;
        std::vector<int> upper;
    };
    const Case cases[] = {
        {"equal, values", 0, 0, 0, 2, {1500, 1500, 1500}},
        {"equal, steps", 1, 0, 0, 2, {1200, 1200, 1200}},
        {"even, values", 0, 1, 0, 2, {900, 1200, 1500}},
        {"even, steps", 1, 1, 0, 2, {900, 1200, 1500}},
        {"even from the smallest", 0, 1, 0, 0, {1000, 1200, 1400}},
        {"measured widths", 0, 0, 1, 2, {1000, 1200, 1500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_owner.m_calls.clear();
        m_owner.m_nSize = 2;
        CPleatDlg dlg(&m_owner);
        dlg.m_bNewPleat = 1;
        dlg.m_bFixedWidths = c.fixed;
        dlg.m_upper = {1000, 1200, 1500};
        dlg.m_lower = {700, 800, 900};
        Run(dlg, [&](CPleatDlg& d, CScriptDialogSite& site) {
            site.SetCheck(IDC_PLEAT_GRADE_STEPS, c.steps);
            d.OnGradeSteps();
            d.GetGrid()->SetCurrentCell(1, 2, c.line);
            if (c.even)
                d.OnEvenGrade();
            else
                d.OnEqualSizes();
            EXPECT_EQ(d.m_upper, c.upper);
            if (!c.fixed) {
                ASSERT_FALSE(m_owner.m_calls.empty());
                EXPECT_EQ(m_owner.m_calls.back().upper, c.upper[2] / 2);
            }
            d.OnOK();
        });
        EXPECT_EQ(dlg.m_upper, c.upper);
        EXPECT_EQ(dlg.m_lower, (std::vector<int>{700, 800, 900}));
    }
}

// The length column takes input for a new pleat only: a click on an
// existing pleat's length opens no editor, "各码相等" leaves its lengths,
// and OK hands them back as they came (not rounded to the shown text).
TEST_F(PleatDlg, TheLengthColumnTakesInputForANewPleatOnly) {
    for (const int isNew : {1, 0}) {
        SCOPED_TRACE(isNew ? "new pleat" : "existing pleat");
        CPleatDlg dlg(&m_owner);
        dlg.m_bNewPleat = isNew;
        dlg.m_bLengthColumn = 1;
        dlg.m_upper = {1000, 1000, 1000};
        dlg.m_lower = {1000, 1000, 1000};
        dlg.m_lengths = {10001, 12000, 15000};
        const int result = Run(dlg, [&](CPleatDlg& d, CScriptDialogSite&) {
            CSizeValueGrid* grid = d.GetGrid();
            ASSERT_EQ(d.ValueColumns(), 3);
            const CRect r = grid->GetRow(1)->GetCell(5, 2)->GetRect();
            grid->OnLButtonDown((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            grid->OnLButtonUp((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            EXPECT_EQ(grid->IsEditing(), isNew);
            const CRect w = grid->GetRow(1)->GetCell(3, 2)->GetRect();
            grid->OnLButtonDown((w.left + w.right) / 2, (w.top + w.bottom) / 2);
            grid->OnLButtonUp((w.left + w.right) / 2, (w.top + w.bottom) / 2);
            EXPECT_EQ(grid->IsEditing(), 1) << "a width";
            grid->HideInPlace();
            grid->SetCurrentCell(1, 4, 2);
            d.OnEqualSizes();
            d.OnOK();
        });
        EXPECT_EQ(result, IDOK);
        const std::vector<int> expected = isNew ? std::vector<int>{15000, 15000, 15000} : std::vector<int>{10001, 12000, 15000};
        EXPECT_EQ(dlg.m_lengths, expected);
    }
}

// Every title fits its column: the English titles are wider than the
// narrow columns of a per-size grid, the Chinese ones keep the usual widths
// (65 with one size group, the name columns 10 less).
TEST_F(PleatDlg, ColumnsAreWideEnoughForTheirTitles) {
    struct Case {
        const char* name;
        const char *size, *upper, *lower, *length;
        bool wider;
    };
    const Case cases[] = {
        {"English", "Size", "Upper width", "Lower width", "Pleat length", true},
        {"Chinese", "号型", "上褶宽", "下褶宽", "褶长", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringTable strings{{20148, c.size}, {IDS_PLEAT_UPPER_WIDTH, c.upper}, {IDS_PLEAT_LOWER_WIDTH, c.lower},
                             {IDS_PLEAT_LENGTH, c.length}};
        CStringSourceScope scope(&strings);
        CPleatDlg dlg(&m_owner);
        dlg.m_bNewPleat = 1;
        dlg.m_bLengthColumn = 1;
        Run(dlg, [&](CPleatDlg& d, CScriptDialogSite&) {
            const CGridRow* titles = d.GetGrid()->GetRow(0);
            ASSERT_NE(titles, nullptr);
            for (int col = 1; col < 5; ++col) {
                SCOPED_TRACE(col);
                const CGridCell* cell = titles->GetCell(col + 1, 1);
                ASSERT_NE(cell, nullptr);
                ASSERT_NE(cell->GetFont(), nullptr);
                const int text =
                    static_cast<int>(GetScreenTextMetrics().GetTextExtent(*cell->GetFont(), cell->GetText()).cx);
                const int usual = col < 2 ? 55 : 65;
                EXPECT_GT(cell->GetWidth(), text);
                if (col >= 2) {
                    EXPECT_EQ(cell->GetWidth() > usual, c.wider);
                }
                if (!c.wider) {
                    EXPECT_EQ(cell->GetWidth(), usual);
                }
            }
            d.OnCancel();
        });
    }
}

}  // namespace pleatdlg
