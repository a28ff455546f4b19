// The dart drill-hole dialog (136 "钻孔属性"): how a dart's drill holes are
// made (drilled, drawn only, or one of three drill commands) and how far from
// the dart's tip, waist and base they are punched, with their radius. It only
// carries the values between the user and the dart dialog that opens it.
#pragma once

#include "platform/Dialog.h"

#include <string>

constexpr UINT IDD_DART_DRILL = 136;
constexpr int IDC_DDRILL_DRILL = 2180;
constexpr int IDC_DDRILL_DRAW_ONLY = 2182;
constexpr int IDC_DDRILL_M43 = 2354;
constexpr int IDC_DDRILL_M44 = 2356;
constexpr int IDC_DDRILL_M45 = 2717;
constexpr int IDC_DDRILL_TIP = 2135;
constexpr int IDC_DDRILL_WAIST = 2137;
constexpr int IDC_DDRILL_BASE = 2139;
constexpr int IDC_DDRILL_RADIUS = 2153;
// The caption (also the dart dialogs' button that opens it) and the group
// titles; the labels and radios share the settings' and drill dialog's texts.
constexpr UINT IDS_DDRILL_CAPTION = 52700;
constexpr UINT IDS_DDRILL_DISTANCES = 52701;
constexpr UINT IDS_DDRILL_TIP = 47634;
constexpr UINT IDS_DDRILL_WAIST = 47635;
constexpr UINT IDS_DDRILL_BASE = 47636;
constexpr UINT IDS_DDRILL_RADIUS = 47638;

// A dart's drill values in model units; operation 0 drill, 1 draw only,
// 2 to 4 the commands M43 to M45.
struct CDartDrillValues {
    int operation = 0;
    int tip = 0;
    int waist = 0;
    int base = 0;
    int radius = 0;
};

class CDartDrillDlg : public CDialog {
public:
    CDartDrillDlg() : CDialog(IDD_DART_DRILL) {}

    // The texts from the values (an operation outside 0 to 4 chooses no radio).
    void SetValues(const CDartDrillValues& values);
    // After OK: the operation when a radio is chosen (else the caller's), the
    // lengths as typed; a text that holds no model length keeps the caller's.
    void GetValues(CDartDrillValues* values) const;

    int m_nOperation = -1;
    std::string m_strTip, m_strWaist, m_strBase, m_strRadius;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Opens the dialog on the values and takes them back after OK (1), or leaves
// them (0).
int EditDartDrillValues(CDartDrillValues* values);
