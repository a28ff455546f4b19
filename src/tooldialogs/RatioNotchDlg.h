// The ratio and equal-division notch dialog (874 "比例剪口,等分剪口"): notches
// between two control points of a piece curve, at one ratio per size from the
// reference point (mode 0) or at the points dividing the stretch into equal
// parts (mode 1). The notches are made on the piece while the dialog is open
// and remade after every change; OK keeps them, Cancel deletes them. The
// caller takes the undo entry before the dialog makes its first notch.
#pragma once

#include "model/kinds/GNotchBase.h"
#include "platform/Dialog.h"

#include <functional>
#include <string>
#include <vector>

class CGPCtrlPoint;

constexpr UINT IDD_RATIO_NOTCH = 874;
constexpr int IDC_RATIO_NOTCH_BY_RATIO = 2252;
constexpr int IDC_RATIO_NOTCH_EQUAL = 2811;
constexpr int IDC_RATIO_NOTCH_PARTS = 2430;
constexpr int IDC_RATIO_NOTCH_RATIO = 2131;
constexpr int IDC_RATIO_NOTCH_OTHER_END = 2805;
constexpr UINT IDS_RATIO_NOTCH_CAPTION = 44523;
constexpr UINT IDS_RATIO_NOTCH_BY_RATIO = 44524;
constexpr UINT IDS_RATIO_NOTCH_EQUAL = 44525;
constexpr UINT IDS_RATIO_NOTCH_PARTS = 44526;
constexpr UINT IDS_RATIO_NOTCH_RATIO = 44527;
constexpr UINT IDS_RATIO_NOTCH_OTHER_END = 44528;

class CRatioNotchDlg : public CDialog {
public:
    CRatioNotchDlg() : CDialog(IDD_RATIO_NOTCH) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Mode radios, the parts edit, the ratio edit (every size), the other end.
    void OnModeClicked();
    void OnPartsChanged();
    void OnRatioChanged();
    void OnOtherReference();
    // One size's ratio from the reference point (a text that is no finite
    // number counts as 0).
    void SetSizeRatio(int size, double ratio);

    // The notches now on the piece.
    const std::vector<CGNotch*>& LiveNotches() const { return m_Live; }

    CGPCtrlPoint* m_pFirst = nullptr;
    CGPCtrlPoint* m_pSecond = nullptr;
    CGPCtrlPoint* m_pReference = nullptr;
    CNotchAttributes m_Attributes;
    int m_nPerPosition = 1;
    int m_nSpacing = 0;
    // Pushes the undo entry when none was taken yet.
    std::function<void()> m_fnPushUndo;
    int m_bUndoTaken = 0;
    int m_nMode = 1;  // 0 by ratio, 1 equal parts
    int m_nParts = 2;
    std::string m_strRatio = "0";
    std::vector<double> m_Ratios;  // per size, from the reference point

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void DeleteLive();
    CGNotch* NewNotch(double ratio);
    void MakeEqualNotches();
    void MakeRatioNotch();
    // The stored ratio of a fraction from the reference point: negative
    // (and never -0) from the second point.
    double Stored(double fraction) const;
    void TakeUndo();

    std::vector<CGNotch*> m_Live;
};
