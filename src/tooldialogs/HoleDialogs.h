// The option dialogs of the hole tools: holes at a point (drill 116 "钻孔",
// buttonhole 173 "加扣眼") and holes along an assistant curve (drill 122
// "线上钻孔", buttonhole 174 "线上扣眼"). The tool fills them, runs them and
// reads their per-size values after OK; every per-size array holds one
// entry per size of the style. Lengths are model units.
#pragma once

#include "platform/Dialog.h"
#include "tooldialogs/ButtonHoleAttrDlg.h"

#include <functional>
#include <vector>

class CGHoleRow;

// The drill attribute dialog for the drill hole being made, its record
// given to the hole after OK (then redraw, when given, repaints the view);
// 1 when OK changed every drill hole of the style.
int RunDrillAttributes(CGHoleRow* hole, int matching, const std::function<void()>& redraw);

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
    int perGroup = 2;  // shown ready for grouping; ignored while not grouped
    std::vector<int> groupSpacings;
    int linked = 0;  // "关联": one row on a new line
    // Set when the drill attributes changed every drill hole of the style:
    // a cancelled action keeps that change undoable.
    int styleChanged = 0;
    // Every array sized to the sizes, counts 1, the rest 0; groups of 2.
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
    int perGroup = 2;  // shown ready for grouping; ignored while not grouped
    std::vector<int> groupSpacings;
    int fixedAngle = 0;  // buttonholes: "与线成固定角度"
    // 1 when the row's first point is the line's first node: the row then
    // runs along the line's own direction.
    int direction = 1;
    int styleChanged = 0;  // as in CHolePointValues
    // Every array sized to the sizes, counts 2, the rest 0; groups of 2.
    void Fresh(int sizes);
    // The end hole at the first (last) distance can be hidden only while the
    // row divides evenly and that distance is 0 in every size.
    bool CanHideFirst() const;
    bool CanHideLast() const;
};

// Writes the on-line values into a row on a line: evenly or at a fixed
// spacing (count - 1 gaps per size, one hole where the spacing is 0), counts
// and lengths as their sizes, the end holes shown unless hidden where they
// can be, the direction as given; the row's line, ends and attributes stay. A row that does not lie
// on a line is left alone.
void WriteHoleRow(CGHoleRow* hole, const CHoleLineValues& values);

// The controls of the point dialogs.
constexpr int IDC_HOLE_START_X = 2146;
constexpr int IDC_HOLE_START_Y = 2150;
constexpr int IDC_HOLE_OFFSET_X = 2161;
constexpr int IDC_HOLE_OFFSET_Y = 2163;
constexpr int IDC_HOLE_LINKED = 2913;
constexpr int IDC_HOLE_DRILL_ATTR_POINT = 2254;
constexpr int IDC_HOLE_DRILL_ATTR_LINE = 2081;
constexpr UINT IDS_HOLE_DRILL_ATTR = 43060;
constexpr int IDC_HOLE_PER_SIZE_POINT = 2914;
constexpr int IDC_HOLE_PER_SIZE_LINE = 2920;
constexpr UINT IDS_HOLE_PER_SIZE = 43061;
// The controls of the on-line dialogs.
constexpr int IDC_HOLE_SPACING = 2120;
constexpr int IDC_HOLE_EVENLY = 2919;
constexpr int IDC_HOLE_HIDE_LAST = 2098;
constexpr int IDC_HOLE_GROUP_COUNT_LINE = 2575;
constexpr int IDC_HOLE_GROUP_SPACING_LINE = 2923;
constexpr int IDC_HOLE_GROUPED_LINE = 2922;
constexpr int IDC_HOLE_FIXED_ANGLE = 2593;

// Texts of the views.
constexpr UINT IDS_HOLE_DRILL_POINT = 44502;
constexpr UINT IDS_HOLE_BUTTONHOLE_POINT = 44503;
constexpr UINT IDS_HOLE_DRILL_LINE = 44504;
constexpr UINT IDS_HOLE_BUTTONHOLE_LINE = 44505;
constexpr UINT IDS_HOLE_COUNT = 44506;
constexpr UINT IDS_HOLE_COUNT_GROUPS = 20313;     // "组数": the count while grouped
constexpr UINT IDS_HOLE_COUNT_UNGROUPED = 20314;  // "个数": the count of a row not grouped
constexpr UINT IDS_HOLE_START_X = 44507;
constexpr UINT IDS_HOLE_START_Y = 44508;
constexpr UINT IDS_HOLE_START_OFFSET = 44530;  // "起始点偏移": the box of both start offsets
constexpr UINT IDS_HOLE_OFFSET_X = 44509;
constexpr UINT IDS_HOLE_OFFSET_Y = 44510;
constexpr UINT IDS_HOLE_DRILL_GROUP = 44511;
constexpr UINT IDS_HOLE_BUTTONHOLE_GROUP = 44512;
constexpr UINT IDS_HOLE_PER_GROUP = 44513;
constexpr UINT IDS_HOLE_GROUP_SPACING = 44514;
constexpr UINT IDS_HOLE_LINKED = 44515;
constexpr UINT IDS_HOLE_FIRST_DISTANCE = 44516;
constexpr UINT IDS_HOLE_LAST_DISTANCE = 44517;
constexpr UINT IDS_HOLE_SPACING = 44518;
constexpr UINT IDS_HOLE_HIDE_FIRST = 44519;
constexpr UINT IDS_HOLE_HIDE_LAST = 44520;
constexpr UINT IDS_HOLE_EVENLY = 44521;
constexpr UINT IDS_HOLE_FIXED_ANGLE = 44522;
// The buttonhole forms name their count, end boxes and group distance
// after buttonholes ("扣眼数", "隐藏首点扣眼", "隐藏尾点扣眼", "组间距离").
constexpr UINT IDS_HOLE_BUTTONHOLE_COUNT = 64300;
constexpr UINT IDS_HOLE_BUTTONHOLE_HIDE_FIRST = 64301;
constexpr UINT IDS_HOLE_BUTTONHOLE_HIDE_LAST = 64302;
constexpr UINT IDS_HOLE_BUTTONHOLE_GROUP_SPACING = 64303;

// The views edit one value for every size: the base size's is shown, and
// what is typed is taken by every size; values that differ between sizes are
// greyed and edited through "各码不同". The buttonhole forms carry the
// buttonhole's shape (type, values, angle) in their own window: it changes
// the buttonhole being made live, OK refuses a bad value as the buttonhole
// dialog does and keeps the shape as the defaults, Cancel gives it back.
class CHolePointDlg : public CDialog, public CButtonHoleShape {
public:
    explicit CHolePointDlg(UINT id);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool HasShape() const { return m_bShape != 0; }
    // The hole being made (its attributes may be edited here) and its anchor.
    CGHoleRow* m_pHole = nullptr;
    CPoint m_ptAnchor{0, 0};
    int m_nBaseSize = 0;
    CHolePointValues m_Values;
    // The controls that differ between the drill and buttonhole forms.
    int m_idCount, m_idGrouped, m_idPerGroup, m_idGroupSpacing;
    // "钻孔属性" (drill form): the plaid matching only for one hole.
    void OnDrillAttributes();
    // "各码不同": count, start offsets, steps (and group spacing) per size.
    void OnPerSizeValues();
    // A count, grouping or group size changed: the steps take input only
    // for more than one hole, and "关联" is offered only for more than one
    // hole in all (ticked when it becomes available).
    void OnCountChanged();
    // A start offset typed: the hole being made moves there in the base size
    // at once (the other sizes follow when the holes are made).
    void OnStartChanged();
    // An edit takes input only while its value is the same in every size.
    void EnableEdits();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OfferLinked();
    int m_bShape = 0;
    int m_bLinkedOffered = 0;
};

class CHoleLineDlg : public CDialog, public CButtonHoleShape {
public:
    explicit CHoleLineDlg(UINT id);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool HasShape() const { return m_bShape != 0; }
    CGHoleRow* m_pHole = nullptr;
    // 1 for a row being made: at opening the dialog writes its first values
    // into it; 0 for a row loaded into m_Values.
    int m_bNewRow = 1;
    std::vector<int> m_Lengths;  // the line's length per size
    int m_bFixedAngleEnabled = 0;
    int m_nBaseSize = 0;
    CHoleLineValues m_Values;
    int m_idCount, m_idFirst, m_idLast, m_idHideFirst;
    // "钻孔属性" (drill form): no plaid matching along a line.
    void OnDrillAttributes();
    // "各码不同": count, first distance, last distance or spacing (and
    // group spacing) per size.
    void OnPerSizeValues();
    void EnableEdits();
    // The equal-division spacing of a size: the line less both distances
    // (and, grouped, the gaps inside the groups) over count - 1, in whole
    // model units; 0 when that is negative, the line's length for fewer
    // than two holes. Grouped, it is the gap between groups.
    int ComputeEqualSpacing(int size) const;
    // While dividing evenly the spacing edit shows the base size's spacing.
    void ShowEqualSpacing();
    // A count, distance or group value edited, or a check clicked: the
    // values are read, the spacing shown again and the row being made or
    // edited takes them at once. Turning the even division off keeps the
    // shown spacing as every size's fixed spacing.
    void OnValuesChanged();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_bShape = 0;
};
