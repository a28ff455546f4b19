// The calculator dialog on the script runner: the value it opens with, the
// result line in each unit (the inch fraction in 64ths), names of the style,
// "? " for a failing expression with the value kept, OK refused until valid,
// and the keys at the selection.
#include "tooldialogs/CalculatorDlg.h"

#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GMeasure.h"
#include "model/elements/GStyle.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class StyleDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

class CalculatorDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 2;  // centimetres
        g_LengthPrecision = 10;
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
        for (int i = 0; i < 3; ++i) m_style->InsertSize(i, "S" + std::to_string(i), 0, 1, "", 0);
        m_style->SetBaseSize(1);
        // A measurement row of 58.5 cm in the base size, and a row and a
        // length record of one name (the record, of no parts, measures 0).
        CGMeasure* sleeve = m_style->AddMeasure("袖长");
        for (int s = 0; s < 3; ++s) sleeve->SetValue(s, 57000 + 1500 * s);
        CGMeasure* both = m_style->AddMeasure("Waist");
        for (int s = 0; s < 3; ++s) both->SetValue(s, 70000);
        auto* record = new CGLengthRecord(m_style.get());
        record->SetName("Waist");
        m_style->AddLengthRecord(record);
        m_doc.m_pStyle = m_style.get();
        SetModelDocument(&m_doc);
    }
    void TearDown() override { SetModelDocument(nullptr); }

    // Opens the dialog on a value, types the expression and answers OK (or
    // cancels when OK is refused); the result line, the value and the result.
    struct Run {
        int result;
        int value;
        std::string line;
    };
    Run Calculate(int value, const std::string& expression) {
        CCalculatorDlg dlg;
        dlg.m_nValue = value;
        Run run{};
        m_runner.ExpectDialog<CCalculatorDlg>(IDD_CALCULATOR, [&](CCalculatorDlg& d, CScriptDialogSite& site) {
            d.m_strExpression = expression;
            d.OnChangeExpression();
            run.line = site.GetText(IDC_CALC_RESULT);
            double ignored = 0.0;
            const bool valid = d.Evaluate(&ignored);
            d.OnOK();
            // OK refused: the dialog is still open.
            if (!valid) d.OnCancel();
        });
        run.result = dlg.DoModal();
        run.value = dlg.m_nValue;
        return run;
    }

    std::unique_ptr<CGStyle> m_style;
    StyleDocument m_doc;
    CScriptDialogRunner m_runner;
};

TEST_F(CalculatorDlg, OpensOnTheValueWithTheStylesNames) {
    g_LengthUnit = 0;
    g_LengthPrecision = 8;
    CCalculatorDlg dlg;
    dlg.m_nValue = 2540 * 5 + 2540 * 3 / 8;
    m_runner.ExpectDialog<CCalculatorDlg>(IDD_CALCULATOR, [&](CCalculatorDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(site.Control(IDC_CALC_EXPRESSION).text, d.m_strExpression);
        EXPECT_EQ(site.GetText(IDC_CALC_RESULT), "=" + d.m_strExpression + "in.");
        EXPECT_TRUE(site.Control(IDC_CALC_INCH_MARK).enabled);
        EXPECT_EQ(site.Control(IDC_CALC_NAMES).items, (std::vector<std::string>{"Waist", "袖长", "Waist"}));
        EXPECT_EQ(site.Focus(), IDC_CALC_EXPRESSION);
        EXPECT_TRUE(site.FocusSelectsAll());
        d.OnCancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    g_LengthUnit = 3;
    m_runner.ExpectDialog<CCalculatorDlg>(IDD_CALCULATOR, [&](CCalculatorDlg&, CScriptDialogSite& site) {
        EXPECT_FALSE(site.Control(IDC_CALC_INCH_MARK).enabled);
    });
    dlg.DoModal();
}

TEST_F(CalculatorDlg, ResultLinesAndValuesInEachUnit) {
    struct Case {
        int unit;
        const char* expression;
        int result;
        int value;  // model units (100 a millimetre)
        const char* line;
    } cases[] = {
        {2, "1+2*3", IDOK, 7000, "=7cm"},
        {3, "12.", IDOK, 1200, "=12mm"},
        {2, "袖长/2", IDOK, 29250, "=29.25cm"},
        {2, "Waist+1", IDOK, 1000, "=1cm"},  // the length record, not the row
        {0, "5\"3/8", IDOK, 13653, "=5.375(5\"3/8)in."},
        {1, "2.5", IDOK, 6350, "=2.5in."},
        // Failing forms keep the value the dialog opened with, and OK is refused.
        {2, "1/0", IDCANCEL, 4200, "? "},
        {2, "2*(1+2)", IDCANCEL, 4200, "? "},
        {1, "5\"3/8", IDCANCEL, 4200, "? "},
        {2, "", IDCANCEL, 4200, "? "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        g_LengthUnit = c.unit;
        g_LengthPrecision = c.unit == 0 ? 16 : 100;
        const Run run = Calculate(4200, c.expression);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.value, c.value);
        EXPECT_EQ(run.line, c.line);
    }
}

TEST_F(CalculatorDlg, KeysInsertAtTheSelectionAndBackRemovesWholeCharacters) {
    CCalculatorDlg dlg;
    m_runner.ExpectDialog<CCalculatorDlg>(IDD_CALCULATOR, [&](CCalculatorDlg& d, CScriptDialogSite& site) {
        d.m_strExpression.clear();
        EXPECT_EQ(d.InsertText(CCalculatorDlg::KeyText(IDC_CALC_DIGIT0 + 2), 0, 0), 1);
        EXPECT_EQ(d.InsertText(CCalculatorDlg::KeyText(IDC_CALC_PLUS + 2), 1, 1), 2);
        EXPECT_EQ(d.InsertText("袖长", 2, 2), 8);
        EXPECT_EQ(site.GetText(IDC_CALC_EXPRESSION), "2*袖长");
        EXPECT_EQ(site.GetText(IDC_CALC_RESULT), "=117cm");
        EXPECT_EQ(d.OnBack(8, 8), 5);
        EXPECT_EQ(d.m_strExpression, "2*袖");
        EXPECT_EQ(site.GetText(IDC_CALC_RESULT), "? ");
        EXPECT_EQ(d.InsertText("3", 2, 5), 3);  // over the selection
        EXPECT_EQ(d.m_strExpression, "2*3");
        EXPECT_EQ(d.OnClear(), 0);
        EXPECT_EQ(site.GetText(IDC_CALC_EXPRESSION), "");
        EXPECT_EQ(site.GetText(IDC_CALC_RESULT), "? ");
        d.OnCancel();
    });
    dlg.DoModal();
    EXPECT_EQ(CCalculatorDlg::KeyText(IDC_CALC_INCH_MARK), "\"");
    EXPECT_EQ(CCalculatorDlg::KeyText(IDC_CALC_POINT), ".");
    EXPECT_EQ(CCalculatorDlg::KeyText(1), "");
}

}  // namespace
