// The curve-length dialog (643, "调整曲线长度"): the old length of the line
// the stretching tool holds, and the new length or the change, each typed box
// recomputing the other; every edit previews the stretched line. A new length
// of 0 or below is refused: OK then keeps the dialog open on the new length.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

constexpr UINT IDD_STRETCH_CURVE = 643;
constexpr int IDC_STRETCH_CHANGE = 2488;
constexpr int IDC_STRETCH_OLD = 2489;
constexpr int IDC_STRETCH_NEW = 2490;

// What the dialog asks of the tool that opens it.
class CStretchCurveOwner {
public:
    virtual ~CStretchCurveOwner() = default;
    // The line stretched to the length, for the preview.
    virtual void PreviewStretch(int length) = 0;
};

class CStretchCurveDlg : public CCalcCursorDlg {
public:
    explicit CStretchCurveDlg(CStretchCurveOwner* owner) : CCalcCursorDlg(IDD_STRETCH_CURVE), m_pOwner(owner) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The change notifications of the new-length and change boxes.
    void OnNewLengthChanged();
    void OnChangeChanged();

    int m_nOldLength = 0;
    int m_nNewLength = 0;
    int m_nChange = 0;
    std::string m_strOld, m_strNew, m_strChange;

protected:
    // Another dialog of the same three boxes: its id, the change box's id,
    // and whether a new length of 0 or below is refused (else previewed and
    // taken as typed).
    CStretchCurveDlg(UINT dialogId, int changeBox, bool refuseNonPositive, CStretchCurveOwner* owner)
        : CCalcCursorDlg(dialogId), m_nChangeBox(changeBox), m_bRefuseNonPositive(refuseNonPositive),
          m_pOwner(owner) {}
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Writes a box only when its text changes, so that no exchange between
    // the two boxes starts.
    void ShowText(int id, std::string* member, int length);
    void Preview();

    int m_nChangeBox = IDC_STRETCH_CHANGE;
    bool m_bRefuseNonPositive = true;
    CStretchCurveOwner* m_pOwner;
};
