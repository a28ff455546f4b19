// The partial dart transfer dialog (660 "转省"): the width of the dart that
// closes, and the share of it to move, as a percentage or as a length. Every
// edit becomes a target for the closing side's outer end, handed to the tool
// that opened the dialog so that its preview follows; OK keeps the last one.
#pragma once

#include "platform/Dialog.h"

#include <string>

constexpr UINT IDD_TRANSFER_DART = 660;
constexpr int IDC_TRANSFER_DART_WIDTH = 2505;
constexpr int IDC_TRANSFER_DART_BY_RATIO = 2506;
constexpr int IDC_TRANSFER_DART_RATIO = 2507;
constexpr int IDC_TRANSFER_DART_BY_DISTANCE = 2508;
constexpr int IDC_TRANSFER_DART_DISTANCE = 2509;
constexpr UINT IDS_TRANSFER_DART_CAPTION = 44126;
constexpr UINT IDS_TRANSFER_DART_WIDTH = 44127;
constexpr UINT IDS_TRANSFER_DART_SHARE = 44128;
constexpr UINT IDS_TRANSFER_DART_BY_RATIO = 44129;
constexpr UINT IDS_TRANSFER_DART_BY_DISTANCE = 44130;

// What the dialog needs of the tool that opened it.
class CTransferDartOwner {
public:
    virtual ~CTransferDartOwner() = default;
    // Turns the preview so that the closing side's outer end lies at the target.
    virtual void ApplyTargetPoint(CPoint target) = 0;
    // The view shows the new preview.
    virtual void RedrawPreview() {}
};

class CTransferDartDlg : public CDialog {
public:
    CTransferDartDlg(CTransferDartOwner* owner, int unitsPerMM)
        : CDialog(IDD_TRANSFER_DART), m_pOwner(owner), m_nUnitsPerMM(unitsPerMM > 0 ? unitsPerMM : 100) {}
    BOOL OnInitDialog() override;
    // The mode radios: the edit of the chosen mode is enabled and focused.
    void OnModeChanged();
    // The ratio or the distance edit changed: a new target, handed to the owner.
    void OnValueChanged();

    // "%-.2f" of the ratio in percent, trailing zeros removed.
    static std::string PercentText(double ratio);

    double m_dRatio = 1.0;  // 0..1
    int m_nDartWidth = 0;
    CTransferDartOwner* m_pOwner = nullptr;
    int m_nTransferWidth = 0;
    CPoint m_ptTarget{0, 0};
    CPoint m_ptEndLegEnd{0, 0};
    CPoint m_ptStartLegEnd{0, 0};
    CPoint m_ptApex{0, 0};
    std::string m_strDartWidth;
    int m_nMode = 0;  // 0 by ratio, 1 by distance
    std::string m_strDistance;
    std::string m_strRatio;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::string LengthText(int length) const;
    void EnableModeEdits(bool focus);

    int m_nUnitsPerMM = 100;
};
