// The scale tool's dialogs ("比例尺"): the measured old length, the new length
// it should have and the ratio between them in per cent, kept in step while
// either is typed; OK gives the ratio as a factor (1.0 unchanged). Dialog 973
// serves a measure in the drafting area, 974 a measure on a piece and adds
// which pieces to scale.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

constexpr UINT IDD_SCALE_RULER = 973;
constexpr UINT IDD_SCALE_RULER_SCOPE = 974;
constexpr int IDC_SCALE_OLD_LENGTH = 2247;
constexpr int IDC_SCALE_NEW_LENGTH = 2079;
constexpr int IDC_SCALE_RATIO = 2252;
constexpr int IDC_SCALE_SCOPE_PIECE = 2939;
constexpr int IDC_SCALE_SCOPE_SHOWN = 2940;
constexpr int IDC_SCALE_SCOPE_ALL = 1072;

// Which pieces a piece measure scales.
enum : int { SCALE_SCOPE_PIECE = 0, SCALE_SCOPE_SHOWN = 1, SCALE_SCOPE_ALL = 2 };

class CScaleRulerDlg : public CCalcCursorDlg {
public:
    explicit CScaleRulerDlg(UINT id = IDD_SCALE_RULER) : CCalcCursorDlg(id) {}

    BOOL OnInitDialog() override;
    // OK is refused while there is no old length to relate the new one to.
    void OnOK() override;
    // The change notifications of the new-length and ratio edits.
    void OnChangeNewLength();
    void OnChangeRatio();

    std::string m_strNewLength, m_strOldLength, m_strRatio;
    int m_nOldLength = 0;  // model units, set by the tool
    double m_dRatio = 1.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CScaleRulerScopeDlg : public CScaleRulerDlg {
public:
    CScaleRulerScopeDlg() : CScaleRulerDlg(IDD_SCALE_RULER_SCOPE) {}

    int m_nScope = SCALE_SCOPE_PIECE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
