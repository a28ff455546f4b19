// The angle-measurement dialog (752 "角度测量") of the protractor: one row per
// size, grouped by size group, with the measured angle between two lines
// ("夹角"), or a line's angles to the horizontal ("水平夹角") and to the
// vertical ("垂直夹角"), in degrees with two decimals. It only shows; nothing
// is handed back. The tool fills the values and the size names before DoModal.
#pragma once

#include "platform/Dialog.h"

#include <string>
#include <vector>

class CGStyle;

constexpr UINT IDD_PROTRACTOR = 752;
// The placeholder of the grid.
constexpr int IDC_PROTRACTOR_GRID = 2668;

class CProtractorDlg : public CDialog {
public:
    CProtractorDlg() : CDialog(IDD_PROTRACTOR) {}

    // One group of sizes: its name, the sizes' indices in the style's order
    // and the place of its base size among them.
    struct CGroup {
        std::string m_strName;
        std::vector<int> m_sizes;
        int m_nBase = 0;
    };
    // The style's size groups, size names and colours, as the rows show them.
    // The base size's line of each group is marked: light green in the base
    // size's own group, light yellow in the others.
    void SetSizes(const CGStyle& style);
    // The background of a value cell of a size's line (RGB).
    COLORREF ValueBackground(int group, int line) const;
    // The texts of a size's row: its name, then one value, or two without
    // the two-line flag.
    std::vector<std::string> RowTexts(int size) const;
    static std::string AngleText(double degrees);

    int m_bTwoLines = 0;
    std::vector<double> m_first;   // per size: the angle between the lines, or to the horizontal
    std::vector<double> m_second;  // per size: to the vertical (one line or two points)
    std::vector<CGroup> m_groups;
    std::vector<std::string> m_sizeNames;
    std::vector<COLORREF> m_sizeColours;
    int m_nBaseGroup = 0;
};
