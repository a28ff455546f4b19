// The two-extent scale dialog (176 "比例"): a width and a height each get a
// new length, typed as a length or as a percentage of the old one, the two
// fields of a row following each other. The opener puts the old extents into
// m_nLength1 and m_nLength2; after OK they hold the new lengths in model
// units (unchecked: the opener decides what it accepts).
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

constexpr UINT IDD_SCALE = 176;
constexpr int IDC_SCALE_NEW_1 = 2020;
constexpr int IDC_SCALE_NEW_2 = 2021;
constexpr int IDC_SCALE_UNIT_1 = 2022;
constexpr int IDC_SCALE_UNIT_2 = 2023;
constexpr int IDC_SCALE_PERCENT_1 = 2436;
constexpr int IDC_SCALE_PERCENT_2 = 2435;
constexpr int IDC_SCALE_OLD_1 = 2437;
constexpr int IDC_SCALE_OLD_2 = 2438;
// The pictures that mark the rows: the width and the height.
constexpr UINT IDB_SCALE_WIDTH = 194;
constexpr UINT IDB_SCALE_HEIGHT = 195;
constexpr UINT IDS_SCALE_DLG_CAPTION = 52900;

class CScaleDlg : public CDialog {
public:
    CScaleDlg() : CDialog(IDD_SCALE) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The change notifications of the new-length and percentage edits of
    // row 1 (the width) and row 2 (the height).
    void OnChangeNewLength1() { OnChangeNewLength(1); }
    void OnChangeNewLength2() { OnChangeNewLength(2); }
    void OnChangePercent1() { OnChangePercent(1); }
    void OnChangePercent2() { OnChangePercent(2); }

    std::string m_strNew1, m_strPercent1, m_strUnit1, m_strNew2, m_strPercent2, m_strUnit2, m_strOld1, m_strOld2;
    // In: the old lengths; out after OK: the new ones (model units).
    int m_nLength1 = 0, m_nLength2 = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnChangeNewLength(int row);
    void OnChangePercent(int row);

    // The old lengths as opened: the percentages relate to them.
    int m_nOld1 = 0, m_nOld2 = 0;
};
