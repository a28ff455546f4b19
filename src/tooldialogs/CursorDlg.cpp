// The cursor-placed dialog base.
#include "tooldialogs/CursorDlg.h"

#include "model/CurrentUnits.h"
#include "platform/PlaceBeside.h"
#include "tooldialogs/CalculatorDlg.h"
#include "tooldialogs/DialogText.h"
#include "widgets/grid/GridWnd.h"

CPoint CCursorDlg::PlaceBesideCursor(const CSize& size, const CPoint& cursor, const CRect& view) const {
    return PlaceWindowBeside(size, cursor, view, m_nCursorOffset);
}

// Returns true only when a result was written to the edit. Without an edit the answer is false
// even after OK.
bool CCalcCursorDlg::RunCalculator(int editId) {
    CDialogSite* site = GetSite();
    const bool onEdit = editId != 0 && site && site->HasControl(editId);
    CCalculatorDlg calculator;
    if (onEdit && HoldsNumber(editId)) {
        // Plain numbers leave m_nCalcValue alone, so the last length handled survives such a run.
        calculator.m_bPlainNumber = 1;
        calculator.m_dNumber = DialogTextNumber(site->GetText(editId));
        if (calculator.DoModal() != IDOK) return false;
        site->SetText(editId, DialogNumberText(calculator.m_dNumber, 6));
        // The edit is filled first, so OnOK runs with the new text in place.
        if (m_bCloseAfterCalc) OnOK();
        return true;
    }
    // The edit's length becomes the last length handled, whether or not the
    // run ends with OK; a run on no edit starts from it and keeps it.
    if (onEdit) m_nCalcValue = TextToLengthCurrent(site->GetText(editId));
    calculator.m_nValue = m_nCalcValue;
    if (calculator.DoModal() != IDOK || !onEdit) return false;
    m_nCalcValue = calculator.m_nValue;
    site->SetText(editId, LengthToTextCurrent(m_nCalcValue));
    if (m_bCloseAfterCalc) OnOK();
    return true;
}

// Does nothing unless a cell is being edited, and treats its text as a length in every case. The
// cell's position is taken before the calculator opens, so the result goes back to that cell.
bool CCalcCursorDlg::RunCalculatorOnGrid(CGridWnd& grid) {
    int row = -1, col = -1, line = -1;
    if (!grid.IsEditing() || !grid.GetCurrentCell(&row, &col, &line)) return false;
    CCalculatorDlg calculator;
    // Overwritten before the run, so after a cancel it holds the cell's length.
    m_nCalcValue = TextToLengthCurrent(grid.GetInPlace().text);
    calculator.m_nValue = m_nCalcValue;
    if (calculator.DoModal() != IDOK) return false;
    m_nCalcValue = calculator.m_nValue;
    grid.OnInPlaceText(LengthToTextCurrent(m_nCalcValue));
    grid.SetCurrentCell(row, col, line);
    if (m_bCloseAfterCalc) OnOK();
    return true;
}
