// The pieces-by-fabric dialog (642): every distinct fabric name of the
// style's pieces in a list where several may be chosen; OK places in the work
// area every piece cut from a chosen fabric, after taking every piece out of
// it when "clear the work area" is checked (remembered in config.dat), and
// fits the view. One undo entry covers the whole change.
#pragma once

#include "platform/Dialog.h"

#include <functional>
#include <string>
#include <vector>

class CGStyle;

constexpr UINT IDD_PATTERNS_BY_FABRIC = 642;
constexpr int IDC_BY_FABRIC_LIST = 2485;
constexpr int IDC_BY_FABRIC_CLEAR = 2486;
constexpr UINT IDS_BY_FABRIC_CAPTION = 48406;
constexpr UINT IDS_BY_FABRIC_CLEAR = 48407;

class CPatternsByFabricDlg : public CDialog {
public:
    explicit CPatternsByFabricDlg(CGStyle* style) : CDialog(IDD_PATTERNS_BY_FABRIC), m_pStyle(style) {}

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The distinct fabric names of the non-shadow pieces in order (letter
    // case counts); which of them are chosen.
    std::vector<std::string> m_Names;
    std::vector<bool> m_Chosen;
    int m_bClearWorkArea = 1;
    // Run before the first change (one undo entry) and after it (the view
    // fitted to the placed pieces).
    std::function<void()> m_fnBeforeChange;
    std::function<void()> m_fnAfterChange;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CGStyle* m_pStyle;
};
