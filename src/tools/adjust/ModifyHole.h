// The drill-hole and buttonhole sub-tools of the adjust tool (and of the hole
// tools): a right press on a hole edits it in a dialog inside that one event.
// A hole on a design point gets the attribute dialog (121 for a drill hole, on
// a copy of its record; 172 for a buttonhole, previewing on it); a row on a
// line gets the row dialog (122, 174) with the line's length per size, and
// OK rebuilds the row (fixed spacing: gaps rebuilt, spacing 0 lowering a
// count to 1, both ends shown; grouping off: groups of 1; every count 0
// deletes it). One undo entry per edit; Cancel leaves the style, the undo and
// the redo lists as they were.
#pragma once

#include "tools/TKSTool.h"

#include <vector>

class CGHoleRow;
class CHoleLineDlg;
struct CHoleLineValues;

class CTModifyHole : public CTKSTool {
public:
    void Reset() override;
    int OnShiftDown() override { return 0; }
    int OnShiftUp() override { return 0; }
    int OnCtrlDown() override { return 0; }
    int OnCtrlUp() override { return 0; }
    int OnEnterDown() override { return 0; }
    int OnEnterUp() override { return 0; }
    int OnDeleteDown() override { return 0; }
    int OnDeleteUp() override { return 0; }
    int OnDigitUp(char) override { return 0; }
    int OnLButtonDown(UINT, CPoint) override { return 1; }
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT, CPoint) override { return 1; }
    void Cancel() override {}
    void Finish() override;
    int UndoStep() override {
        Cancel();
        return 1;
    }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return 0; }

    // The row rebuilt from the row dialog's values.
    static void ApplyRow(CGHoleRow* hole, const CHoleLineValues& values);
    // The row's stored values as the row dialog shows them.
    static CHoleLineValues RowValues(const CGHoleRow* hole, int sizes);

    CGHoleRow* m_pHole = nullptr;
    int m_nSize = 0;

protected:
    explicit CTModifyHole(int kind) : m_nKind(kind) {}
    // A hole on a point: the attribute dialog; 1 when the hole was edited.
    virtual int EditSingle(CGHoleRow* hole) = 0;
    // The row dialog prepared for the kind (id, fixed-angle box).
    virtual UINT RowDialogId() const = 0;
    virtual void PrepareRowDialog(CHoleLineDlg& dlg, CHoleLineValues& values) = 0;
    virtual void RowAccepted(const CHoleLineValues& values) = 0;
    // The dialogs, modal; IDOK or IDCANCEL.
    virtual int RunDialog(CDialog& dlg) { return static_cast<int>(dlg.DoModal()); }

private:
    int EditRow(CGHoleRow* hole);
    int m_nKind;
};

class CTModifyDrill : public CTModifyHole {
public:
    static constexpr const char* kClassName = "CTModifyDrill";
    CTModifyDrill();

protected:
    int EditSingle(CGHoleRow* hole) override;
    UINT RowDialogId() const override;
    void PrepareRowDialog(CHoleLineDlg&, CHoleLineValues&) override {}
    void RowAccepted(const CHoleLineValues&) override {}
};

class CTModifyButtonHole : public CTModifyHole {
public:
    static constexpr const char* kClassName = "CTModifyButtonHole";
    CTModifyButtonHole();

protected:
    int EditSingle(CGHoleRow* hole) override;
    UINT RowDialogId() const override;
    void PrepareRowDialog(CHoleLineDlg& dlg, CHoleLineValues& values) override;
    void RowAccepted(const CHoleLineValues& values) override;
};
