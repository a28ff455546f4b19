/*
 * Keeps three things in step: the expression text, the result line and the value handed back.
 * Typing, inserting, deleting and clearing all end in the same re-evaluation, which rewrites the
 * result line and, if the expression is valid, the value. An invalid expression leaves the last
 * valid value in place, which is why OK checks the expression itself before closing. Names are
 * looked up in the current style during evaluation. The dialog site is optional throughout:
 * without one the members are still updated, but nothing is displayed.
 */
#include "tooldialogs/CalculatorDlg.h"

#include "geometry/LengthUnits.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GMeasure.h"
#include "model/elements/GStyle.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/DialogText.h"

#include <algorithm>

namespace {

bool IsInchUnit(int unit) { return unit == kUnitInchFraction || unit == kUnitInchDecimal; }

// A model length as a number in the current unit (decimal inches for both inch units).
double LengthInUnit(int length) {
    // The length goes through text and back, and a fraction such as 5"3/8 is not one plain number,
    // so fractional inches are replaced by decimal inches here.
    const int unit = IsInchUnit(g_LengthUnit) ? kUnitInchDecimal : g_LengthUnit;
    return ReadLeadingNumber(LengthToText(length, GetCurrentUnitsPerMM(), unit, 10000));
}

// Length records first, then measurement rows, by exact name, in the base size.
bool StyleNameValue(const std::string& name, double* value) {
    const CGStyle* style = GetCurrentStyle();
    if (!style) return false;
    const int base = style->GetBaseSizeIndex();
    int index = -1;
    if (const CGLengthRecord* record = style->FindLengthRecord(name, &index)) {
        *value = LengthInUnit(record->GetLength(base));
        return true;
    }
    const int row = style->GetMeasureIndexByName(name);
    if (row < 0) return false;
    const CGMeasure* measure = style->GetMeasureAt(row);
    // A row without a value at the base size counts as an unknown name, which makes the whole
    // expression invalid.
    if (!measure || base < 0 || base >= measure->GetValueCount()) return false;
    *value = LengthInUnit(measure->GetValue(base));
    return true;
}

}  // namespace

// Built anew for each evaluation, so the unit settings in force at that moment apply.
CCalcContext CCalculatorDlg::Context() const {
    CCalcContext context;
    context.m_nUnit = g_LengthUnit;
    context.m_nFractionOption = g_FractionDefaultDenominator;
    context.m_nDefaultDenominator = g_LengthPrecision;
    // With no lookup set, the tokenizer refuses every name, so a plain number can't pick up a
    // length.
    if (m_bPlainNumber) context.m_nUnit = kUnitMm;  // decimals only, no inch marks
    else context.m_lookup = StyleNameValue;
    return context;
}

bool CCalculatorDlg::Evaluate(double* value) const { return EvaluateCalcExpression(m_strExpression, Context(), value); }

BOOL CCalculatorDlg::OnInitDialog() {
    m_strExpression.clear();
    CDialog::OnInitDialog();
    m_strExpression = m_bPlainNumber ? DialogNumberText(m_dNumber, 6) : LengthToTextCurrent(m_nValue);
    // The opening result line repeats the text without evaluating it; the caller's m_nValue and
    // m_dNumber are not recalculated here.
    m_strResult = "=" + m_strExpression + (m_bPlainNumber ? std::string() : UnitSuffixText(g_LengthUnit));
    if (CDialogSite* site = GetSite()) {
        site->EnableControl(IDC_CALC_INCH_MARK, !m_bPlainNumber && IsInchUnit(g_LengthUnit));
        site->ResetContent(IDC_CALC_NAMES);
        if (const CGStyle* style = m_bPlainNumber ? nullptr : GetCurrentStyle()) {
            for (int i = 0; i < style->GetLengthRecordCount(); ++i)
                if (const CGLengthRecord* record = style->GetLengthRecordAt(i))
                    site->AddString(IDC_CALC_NAMES, record->GetName());
            for (int i = 0; i < style->GetMeasureCount(); ++i)
                if (const CGMeasure* measure = style->GetMeasureAt(i)) site->AddString(IDC_CALC_NAMES, measure->GetName());
        }
        ShowExpression();
        site->SetText(IDC_CALC_RESULT, m_strResult);
        site->SetFocus(IDC_CALC_EXPRESSION, true);
    }
    return TRUE;
}

void CCalculatorDlg::Reevaluate() {
    double result = 0.0;
    if (!Evaluate(&result)) {
        // Only the display changes; m_nValue and m_dNumber keep the last valid result.
        m_strResult = "? ";
    } else {
        // Six decimals without the locale: the text is read back in the C locale.
        std::string text = DialogNumberText(result, 6);
        if (m_bPlainNumber) {
            // The number is kept unrounded, while the text beside it is limited to six decimals.
            m_dNumber = result;
            m_strResult = "=" + text;
            if (CDialogSite* site = GetSite()) site->SetText(IDC_CALC_RESULT, m_strResult);
            return;
        }
        const int u = GetCurrentUnitsPerMM();
        // The length is taken from the text, not from result, so it matches the decimals shown.
        // This has to happen before the fraction in parentheses is appended to the same string.
        if (IsInchUnit(g_LengthUnit)) m_nValue = TextToLength(text, u, kUnitInchDecimal, 0, 10000);
        else m_nValue = TextToLengthCurrent(text);
        if (g_LengthUnit == kUnitInchFraction) text += "(" + LengthToText(m_nValue, u, kUnitInchFraction, 64) + ")";
        m_strResult = "=" + text + UnitSuffixText(g_LengthUnit);
    }
    if (CDialogSite* site = GetSite()) site->SetText(IDC_CALC_RESULT, m_strResult);
}

void CCalculatorDlg::ShowExpression() {
    if (CDialogSite* site = GetSite()) site->SetText(IDC_CALC_EXPRESSION, m_strExpression);
}

// The text is not written back with ShowExpression, since the edit is where it came from.
void CCalculatorDlg::OnChangeExpression() {
    if (CDialogSite* site = GetSite(); site && site->ExchangesData())
        m_strExpression = site->GetText(IDC_CALC_EXPRESSION);
    Reevaluate();
}

// Selection ends may be swapped or out of range. Inserting "45" over bytes 1 to 2 of "12+3" gives
// "145+3" and returns caret 3, which is start 1 plus 2 inserted bytes.
int CCalculatorDlg::InsertText(const std::string& text, int selectionStart, int selectionEnd) {
    const int size = static_cast<int>(m_strExpression.size());
    const auto start = static_cast<std::size_t>(std::clamp(std::min(selectionStart, selectionEnd), 0, size));
    const auto end = static_cast<std::size_t>(std::clamp(std::max(selectionStart, selectionEnd), 0, size));
    m_strExpression = m_strExpression.substr(0, start) + text + m_strExpression.substr(end);
    ShowExpression();
    Reevaluate();
    return static_cast<int>(start + text.size());
}

int CCalculatorDlg::OnBack(int selectionStart, int selectionEnd) {
    int caret = 0;
    m_strExpression = CalcBackspace(m_strExpression, selectionStart, selectionEnd, &caret);
    ShowExpression();
    Reevaluate();
    return caret;
}

// An empty expression is invalid, so the result line turns to "? " and OK won't close until
// something is entered.
int CCalculatorDlg::OnClear() {
    m_strExpression.clear();
    ShowExpression();
    Reevaluate();
    return 0;
}

std::string CCalculatorDlg::KeyText(int id) {
    if (id >= IDC_CALC_DIGIT0 && id <= IDC_CALC_DIGIT0 + 9) return std::string(1, static_cast<char>('0' + id - IDC_CALC_DIGIT0));
    // The order must follow the control ids from IDC_CALC_POINT to IDC_CALC_INCH_MARK, because the
    // id's distance from the first is the index: 2614 gives 1, the plus.
    static const char* const kKeys[] = {".", "+", "-", "*", "/", "(", ")", "\""};
    if (id >= IDC_CALC_POINT && id <= IDC_CALC_INCH_MARK) return kKeys[id - IDC_CALC_POINT];
    return {};
}

void CCalculatorDlg::OnOK() {
    double value = 0.0;
    if (CDialogSite* site = GetSite(); site && site->ExchangesData())
        m_strExpression = site->GetText(IDC_CALC_EXPRESSION);
    // Checked on the freshly read text. Reevaluate must follow, as it is what stores the value the
    // caller reads after IDOK.
    if (!Evaluate(&value)) return;
    Reevaluate();
    EndDialog(IDOK);
}
