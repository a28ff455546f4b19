// The calculator (708 "计算器"): an expression of numbers, inch fractions and
// the names of the style's length records and measurement rows, evaluated
// in the current length unit on every change; OK hands the result back as a
// model length. Its keys insert at the selection of the expression edit,
// whose byte offsets the view passes in.
#pragma once

#include "platform/Dialog.h"
#include "tooldialogs/CalcExpression.h"

#include <string>

constexpr UINT IDD_CALCULATOR = 708;
constexpr int IDC_CALC_NAMES = 2556;
constexpr int IDC_CALC_EXPRESSION = 2598;
constexpr int IDC_CALC_RESULT = 2599;
constexpr int IDC_CALC_BACK = 2601;
constexpr int IDC_CALC_CLEAR = 2602;
constexpr int IDC_CALC_DIGIT0 = 2603;  // to 2612 for "9"
constexpr int IDC_CALC_POINT = 2613;
constexpr int IDC_CALC_PLUS = 2614;     // "+", "-", "*", "/", "(", ")" to 2619
constexpr int IDC_CALC_INCH_MARK = 2620;

class CCalculatorDlg : public CDialog {
public:
    CCalculatorDlg() : CDialog(IDD_CALCULATOR) {}
    BOOL OnInitDialog() override;
    // Evaluates; stays open while the expression is invalid.
    void OnOK() override;

    // The expression evaluated in the current unit; false when invalid.
    bool Evaluate(double* value) const;
    // The change notification of the expression edit (its text is taken).
    void OnChangeExpression();
    // A key or a name inserted over the selection; the caret after it.
    int InsertText(const std::string& text, int selectionStart, int selectionEnd);
    // "B" and "C"; the caret where the view puts it.
    int OnBack(int selectionStart, int selectionEnd);
    int OnClear();
    // The text a key of the dialog inserts; empty for other controls.
    static std::string KeyText(int id);

    // The length in model units: the caller's before opening, the result after OK.
    int m_nValue = 0;
    // Set by the caller for an edit that holds a plain number (an angle):
    // the expression is that number, shown and handed back as m_dNumber
    // without a unit; names of lengths are not offered.
    int m_bPlainNumber = 0;
    double m_dNumber = 0.0;
    std::string m_strExpression;
    std::string m_strResult;

private:
    CCalcContext Context() const;
    void Reevaluate();
    void ShowExpression();
};
