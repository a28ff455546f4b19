// The two notch-type dialogs of the notch-type tool (caption "修改剪口类型"):
// 982 asks for new attributes of notches the tool picked (the tool applies
// them); 983, opened when nothing is picked, replaces chosen old notch types
// by a new one over a scope of pieces itself, with depth, width and, when
// asked, cut mode and angle. Both start from the default notch settings.
#pragma once

#include "platform/Dialog.h"

#include <functional>
#include <string>

class CGStyle;
struct CAssistantNotchParams;
struct CNotchAttributes;

constexpr UINT IDD_NOTCH_TYPE = 982;
constexpr UINT IDD_REPLACE_NOTCH_TYPE = 983;
constexpr int IDC_NTYPE_TYPE = 2110;
constexpr int IDC_NTYPE_DEPTH = 2103;
constexpr int IDC_NTYPE_WIDTH = 2226;
constexpr int IDC_NTYPE_CHANGE_CUT = 2949;
constexpr int IDC_NTYPE_CUT = 2126;
constexpr int IDC_NTYPE_DRAW_ONLY = 2124;
constexpr int IDC_NTYPE_CHANGE_ANGLE = 2098;
constexpr int IDC_NTYPE_ANGLE = 2089;
// 983: the scope radios and the old- and new-type boxes, in type order.
constexpr int IDC_NTYPE_SCOPE_SELECTED = 2653;
constexpr int IDC_NTYPE_SCOPE_WORK_AREA = 2654;
constexpr int IDC_NTYPE_SCOPE_ALL = 2655;
constexpr int kOldNotchTypeChecks[5] = {2953, 2955, 2954, 2956, 2957};
constexpr int kNewNotchTypeRadios[5] = {2008, 2177, 2958, 2959, 2960};
// "修改剪口类型", "命令类型", "旧的剪口类型", "新的剪口类型"; the other labels are
// the notch attribute dialog's, the scope texts the shrinkage dialog's.
constexpr UINT IDS_NTYPE_CAPTION = 53600;
constexpr UINT IDS_NTYPE_CHANGE_CUT = 53601;
constexpr UINT IDS_NTYPE_OLD_TYPES = 53602;
constexpr UINT IDS_NTYPE_NEW_TYPE = 53603;
constexpr UINT IDS_NTYPE_SCOPE_SELECTED = 52111;
constexpr UINT IDS_NTYPE_SCOPE_WORK_AREA = 52112;
constexpr UINT IDS_NTYPE_SCOPE_ALL = 52113;

// What both dialogs share: depth and width from the default settings, the
// cut-mode radios only while "命令类型" is checked, the angle edit only while
// "角度" is.
class CNotchTypeDlgBase : public CDialog {
public:
    void OnChangeCutMode();
    void OnChangeAngle();
    // A border notch's and an assistant line's notch values after OK, with
    // the type given: depth and width from the dialog, the cut mode and (on
    // a notch) the angle when their checks are ticked, the rest kept.
    CNotchAttributes Edited(const CNotchAttributes& was, int type) const;
    CAssistantNotchParams Edited(const CAssistantNotchParams& was, int type) const;

    // Results after OK: lengths in model units, made absolute; cut mode 0
    // cut, 1 draw only; the angle in degrees (text without a number: 0).
    int m_nDepth = 0;
    int m_nWidth = 0;
    int m_nCutMode = 0;
    double m_dAngle = 0.0;
    // Exchanged with the controls.
    std::string m_strDepth;
    std::string m_strWidth;
    std::string m_strAngle;
    int m_bChangeCutMode = 0;
    int m_nCutRadio = -1;
    int m_bChangeAngle = 0;

protected:
    explicit CNotchTypeDlgBase(UINT id);
    void DoDataExchange(CDataExchange* pDX) override;
    // The shared part of OnInitDialog (before the controls are filled) and of OnOK.
    void InitShared();
    void ReadShared();
    void EnableShared();
};

// 982: the type, depth, width, and on request cut mode and angle, for the
// notches the tool picked.
class CNotchTypeDlg : public CNotchTypeDlgBase {
public:
    CNotchTypeDlg();
    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nType = 1;
    int m_nTypeIndex = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// 983: old types replaced by a new type over the pieces of a scope; depth
// and width set on every notch and assistant-line end notch there, cut mode
// and angle (border notches) when asked. One undo entry goes before the
// first change; a run that changes nothing pushes none.
class CReplaceNotchTypeDlg : public CNotchTypeDlgBase {
public:
    CReplaceNotchTypeDlg();
    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nScope = -1;
    int m_bOldTypes[5] = {0, 0, 0, 0, 0};
    int m_nNewTypeIndex = -1;
    int m_nNewType = 1;
    // The style worked on (the current one when null), the undo entry before
    // the first change (the model document's when empty), and how many
    // notches and lines the run changed.
    CGStyle* m_pStyle = nullptr;
    std::function<void()> m_fnBeforeChange;
    int m_nChanged = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ApplyToScope();
};
