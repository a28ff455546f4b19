// The option dialogs of the hole tools: holes at a point (drill 116 "钻孔",
// buttonhole 173 "加扣眼") and holes along an assistant curve (drill 122
// "线上钻孔", buttonhole 174 "线上扣眼"). The tool fills them, runs them and
// reads their per-size values after OK; every per-size array holds one
// entry per size of the style. Lengths are model units.
#pragma once

#include "platform/Dialog.h"

#include <vector>

class CGHoleRow;

constexpr UINT IDD_DRILL_POINT = 116;
constexpr UINT IDD_DRILL_LINE = 122;
constexpr UINT IDD_BUTTONHOLE_POINT = 173;
constexpr UINT IDD_BUTTONHOLE_LINE = 174;

// What the point dialogs hand back.
struct CHolePointValues {
    std::vector<int> counts;  // groups when grouped
    std::vector<int> startX, startY;
    std::vector<int> offsetX, offsetY;
    int grouped = 0;
    int perGroup = 1;
    std::vector<int> groupSpacings;
    int linked = 0;  // "关联": one row on a new line
    // Every array sized to the sizes, counts 1, the rest 0.
    void Fresh(int sizes);
};

// What the on-line dialogs hand back.
struct CHoleLineValues {
    int evenly = 1;  // "等分线段": spread between the two distances
    std::vector<int> counts;
    std::vector<int> firstDistances, lastDistances;
    std::vector<int> spacings;
    int hideFirst = 0, hideLast = 0;
    int grouped = 0;
    int perGroup = 1;
    std::vector<int> groupSpacings;
    int fixedAngle = 0;  // buttonholes: "与线成固定角度"
    // Every array sized to the sizes, counts 2, the rest 0.
    void Fresh(int sizes);
};

class CHolePointDlg : public CDialog {
public:
    explicit CHolePointDlg(UINT id) : CDialog(id) {}
    // The hole being made (its attributes may be edited here) and its anchor.
    CGHoleRow* m_pHole = nullptr;
    CPoint m_ptAnchor{0, 0};
    CHolePointValues m_Values;
};

class CHoleLineDlg : public CDialog {
public:
    explicit CHoleLineDlg(UINT id) : CDialog(id) {}
    CGHoleRow* m_pHole = nullptr;
    int m_nDirection = 1;
    std::vector<int> m_Lengths;  // the line's length per size
    int m_bFixedAngleEnabled = 0;
    CHoleLineValues m_Values;
};
