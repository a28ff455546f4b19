// The tools' small dialogs without a window: placement beside the cursor, the
// move-amount and offset dialogs recomputing their fields and feeding the
// owner, and the length and point-position dialogs.
#include "model/ModelSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tooldialogs/drafting/ParallelLineDlg.h"
#include "tooldialogs/ParallelMoveDlg.h"
#include "tooldialogs/drafting/RefLineDlg.h"
#include "tooldialogs/drafting/ReverseDivisionDlg.h"
#include "tooldialogs/ScaleDlg.h"
#include "model/elements/GDPRefLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CRecordingOwner : public CPointEntryOwner {
public:
    void MoveToPoint(int dx, int dy) override { m_moves.emplace_back(dx, dy); }
    void PlacePickPoint(CPoint point) override { m_placed.push_back(point); }
    void SwapReferenceEnd() override { ++m_nSwaps; }
    int PointAtPickLength(int, CPoint*) const override { return 0; }
    std::vector<CPoint> m_moves, m_placed;
    int m_nSwaps = 0;
};

class ToolDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres, 100 units each without a style
    }
    CRecordingOwner m_owner;
};

TEST_F(ToolDialogs, CursorDialogOpensBesideTheCursor) {
    CCursorDlg dlg(153);
    const CRect view(0, 0, 1000, 800);
    const CSize size(200, 100);
    struct Case {
        const char* name;
        CPoint cursor, corner;
    } cases[] = {
        {"upper left", {100, 100}, {120, 120}},
        {"upper right", {900, 100}, {680, 120}},
        {"lower left", {100, 700}, {120, 580}},
        {"lower right", {900, 700}, {680, 580}},
        {"near the right edge, left half", {450, 100}, {470, 120}},
        {"pushed back at the right edge", {499, 100}, {519, 120}},
        {"near the left edge, right half", {510, 100}, {290, 120}},
        {"pushed back at the bottom", {100, 399}, {120, 419}},
        {"never left of the view", {150, 100}, {170, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dlg.PlaceBesideCursor(size, c.cursor, view), c.corner);
    }
    // A dialog that would stick out beyond the right edge ends there.
    EXPECT_EQ(dlg.PlaceBesideCursor(CSize(600, 100), CPoint(450, 100), view).x, 400);
    EXPECT_EQ(dlg.PlaceBesideCursor(CSize(600, 100), CPoint(550, 100), view).x, 0);
}

TEST_F(ToolDialogs, MoveAmountFieldsFollowEachOther) {
    CMoveAmountDlg dlg(&m_owner);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_strDistance, "0");
    EXPECT_EQ(dlg.m_strAngle, "0");

    CMoveAmountDlg shown(&m_owner);
    shown.m_nX = 3000;
    shown.m_nY = -4000;  // shown as 40 mm up
    shown.OnInitDialog();
    EXPECT_EQ(shown.m_strY, DialogLengthText(4000));
    EXPECT_EQ(shown.m_strDistance, DialogLengthText(5000));
    EXPECT_EQ(shown.m_strAngle, "53.130102");

    shown.m_strAngle = "90";
    shown.m_strDistance = DialogLengthText(1000);
    shown.OnChangeDistanceAngle();
    EXPECT_EQ(shown.m_nX, 0);
    EXPECT_EQ(shown.m_nY, -1000);
    EXPECT_EQ(shown.m_strY, DialogLengthText(1000));
    ASSERT_EQ(m_owner.m_moves.size(), 1u);
    EXPECT_EQ(m_owner.m_moves.back(), CPoint(0, -1000));

    shown.m_strX = DialogLengthText(500);
    shown.OnChangeXY();
    EXPECT_EQ(shown.m_nX, 500);
    EXPECT_EQ(m_owner.m_moves.size(), 2u);
    EXPECT_EQ(m_owner.m_moves.back(), CPoint(500, -1000));
    EXPECT_EQ(shown.m_strAngle, DialogNumberText(63.434949, 6));

    // Without an owner the fields still follow each other.
    CMoveAmountDlg alone(nullptr);
    alone.m_strX = DialogLengthText(3000);
    alone.m_strY = DialogLengthText(4000);
    alone.OnChangeXY();
    EXPECT_EQ(alone.m_strDistance, DialogLengthText(5000));
}

// The two-extent scale dialog: opened on 200 by 100 mm both rows show 100 %;
// a typed percentage gives its share of the old length (a negative one its
// absolute value), a typed length its percentage to two decimals, and OK
// hands back the new lengths. An old length of 0 keeps 100 % and its field
// off, whatever is typed.
TEST_F(ToolDialogs, ScaleDialogRowsFollowTheirOldLengths) {
    CScaleDlg dlg;
    dlg.m_nLength1 = 20000;
    dlg.m_nLength2 = 10000;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_strOld1, "200");
    EXPECT_EQ(dlg.m_strNew1, "200");
    EXPECT_EQ(dlg.m_strOld2, "100");
    EXPECT_EQ(dlg.m_strPercent1, "100");
    EXPECT_EQ(dlg.m_strPercent2, "100");
    EXPECT_EQ(dlg.m_strUnit1, "mm");
    EXPECT_EQ(dlg.m_strUnit2, "mm");

    struct Case {
        const char* name;
        int row;
        const char* typed;  // into the percentage (p) or the new length (l)
        char field;
        const char* shown;  // the other field of the row
    } cases[] = {
        {"half the width", 1, "50", 'p', "100"},
        {"a negative percentage", 1, "-50", 'p', "100"},
        {"a third of the height", 2, "33.333", 'p', "33.33"},
        {"150 of 200 mm", 1, "150", 'l', "75"},
        {"a length to two decimals of a per cent", 2, "33.333", 'l', "33.33"},
        {"rounded, not cut, to 0.01 %", 2, "12.3456", 'l', "12.35"},
        {"twice the height", 2, "200", 'l', "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string& typed = c.field == 'p' ? (c.row == 1 ? dlg.m_strPercent1 : dlg.m_strPercent2)
                                            : (c.row == 1 ? dlg.m_strNew1 : dlg.m_strNew2);
        typed = c.typed;
        if (c.field == 'p')
            c.row == 1 ? dlg.OnChangePercent1() : dlg.OnChangePercent2();
        else
            c.row == 1 ? dlg.OnChangeNewLength1() : dlg.OnChangeNewLength2();
        const std::string& shown = c.field == 'p' ? (c.row == 1 ? dlg.m_strNew1 : dlg.m_strNew2)
                                                  : (c.row == 1 ? dlg.m_strPercent1 : dlg.m_strPercent2);
        EXPECT_EQ(shown, c.shown);
    }
    // The percentages relate to the lengths as opened, not to the last typed.
    dlg.m_strPercent1 = "25";
    dlg.OnChangePercent1();
    EXPECT_EQ(dlg.m_strNew1, "50");
    dlg.OnOK();
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(dlg.m_nLength1, 5000);
    EXPECT_EQ(dlg.m_nLength2, 20000);

    CScaleDlg flat;
    flat.m_nLength1 = 0;
    flat.m_nLength2 = 4000;
    flat.OnInitDialog();
    flat.m_strNew1 = "30";
    flat.OnChangeNewLength1();
    EXPECT_EQ(flat.m_strPercent1, "100");
    flat.m_strPercent1 = "50";
    flat.OnChangePercent1();
    EXPECT_EQ(flat.m_strNew1, "30");
    flat.OnOK();
    EXPECT_EQ(flat.m_nLength1, 3000);
    EXPECT_EQ(flat.m_nLength2, 4000);
}

TEST_F(ToolDialogs, OffsetBetweenPointsTakesTheDirectionsSign) {
    COffsetPointDlg dlg(&m_owner);
    dlg.m_ptA = CPoint(100, 100);
    dlg.m_ptB = CPoint(50, 300);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_strX, DialogLengthText(50));
    EXPECT_EQ(dlg.m_strY, DialogLengthText(200));
    dlg.m_strX = DialogLengthText(70);
    dlg.OnChangeXY();
    EXPECT_EQ(dlg.m_nX, -70);  // A lies right of B
    EXPECT_EQ(dlg.m_nY, 200);
    // A typed minus stands where the direction is positive.
    dlg.m_strY = "-" + DialogLengthText(30);
    dlg.OnChangeXY();
    EXPECT_EQ(dlg.m_nY, -30);
}

// Typed negative: the distance and number reach the tool as absolute values,
// the spacing as typed; the dialog opens with the tool's values.
TEST_F(ToolDialogs, ParallelLineValuesReachTheTool) {
    struct CValues : CParallelLineOwner {
        void SetParallelValues(int distance, int number, int spacing) override {
            seen = {distance, number, spacing};
        }
        std::vector<int> seen;
    } owner;
    CParallelLineDlg dlg(&owner);
    dlg.m_nDistance = 500;
    dlg.m_nSpacing = 200;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_strDistance, DialogLengthText(500));
    EXPECT_EQ(dlg.m_strSpacing, DialogLengthText(200));
    dlg.m_strDistance = "-7";
    dlg.m_nNumber = -5;
    dlg.m_strSpacing = "-2";
    dlg.OnChangeValues();
    EXPECT_EQ(owner.seen, (std::vector<int>{700, 5, -200}));
    // Without a tool nothing is handed on.
    CParallelLineDlg alone(nullptr);
    alone.OnChangeValues();
}

// The two-way total is halved half away from zero (30 units give 15, 7 give
// 4); a negative length reaches the tool as its absolute value; the typed
// field's partner follows; the mode radios hand nothing over.
TEST_F(ToolDialogs, ReverseDivisionHandsTheOneWayLengthToTheTool) {
    struct CLengths : CReverseDivisionOwner {
        void OnReverseLengthChanged(int length) override { seen.push_back(length); }
        std::vector<int> seen;
    } owner;
    CReverseDivisionDlg dlg(&owner);
    dlg.m_nLength = 1250;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_strOneWay, DialogLengthText(1250));
    EXPECT_EQ(dlg.m_strTwoWay, DialogLengthText(2500));
    struct Case {
        const char* what;
        bool twoWay;
        const char* text;
        int handed;
        const char* partner;
    } cases[] = {
        {"total 30 units", true, "0.3", 15, "0.15"},
        {"odd total 7 units", true, "0.07", 4, "0.04"},
        {"negative total", true, "-0.07", 4, "-0.04"},
        {"negative one way", false, "-12", 1200, "-24"},
        {"not a number", false, "abc", 0, "0"},
        {"one way", false, "5", 500, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.twoWay) {
            dlg.OnTwoWayMode();
            dlg.m_strTwoWay = c.text;
            dlg.OnChangeTwoWay();
            EXPECT_EQ(dlg.m_strOneWay, c.partner);
        } else {
            dlg.OnOneWayMode();
            dlg.m_strOneWay = c.text;
            dlg.OnChangeOneWay();
            EXPECT_EQ(dlg.m_strTwoWay, c.partner);
        }
        ASSERT_FALSE(owner.seen.empty());
        EXPECT_EQ(owner.seen.back(), c.handed);
        EXPECT_EQ(dlg.m_nLength, c.handed);
    }
    EXPECT_EQ(owner.seen.size(), std::size(cases));
    CReverseDivisionDlg alone(nullptr);
    alone.m_strOneWay = "3";
    alone.OnChangeOneWay();
    EXPECT_EQ(alone.m_nLength, 300);
}

// 970: a line at 30 degrees on the screen opens as "角度" with 150 and gives
// 30 degrees back; 0 and 180 give pi, 90 gives pi/2, -30 the line of 150;
// angles far out, or texts that are no number, fold without hanging.
TEST_F(ToolDialogs, ReferenceLineDirectionsAndAngles) {
    constexpr double kPi = 3.14159265359;
    CGDPRefLine line(nullptr, 0, 1);
    line.SetAngleLine(0, 0, kPi / 6);
    CRefLineDlg dlg;
    dlg.m_pLine = &line;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_nDirection, 2);
    EXPECT_EQ(dlg.m_strAngle, "150");
    dlg.m_strDistance = "12";
    dlg.OnOK();
    EXPECT_EQ(dlg.m_nKind, 3);
    EXPECT_NEAR(dlg.m_dAngle, kPi / 6, 1e-9);
    EXPECT_EQ(dlg.m_nDistance, 1200);
    struct Case {
        const char* typed;
        double angle;
    } cases[] = {{"0", kPi},          {"180", kPi},     {"90", kPi / 2},  {"-30", kPi / 6},  {"150", kPi / 6},
                 {"1e300", -1.0},     {"-1e300", -1.0}, {"abc", kPi},     {"nan", kPi},      {"inf", kPi}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dlg.m_strAngle = c.typed;
        dlg.OnOK();
        EXPECT_GE(dlg.m_dAngle, 0.0);
        EXPECT_LE(dlg.m_dAngle, kPi + 1e-9);
        if (c.angle >= 0.0) {
            EXPECT_NEAR(dlg.m_dAngle, c.angle, 1e-9);
        }
    }
    for (auto [orientation, direction] : {std::pair{1, 0}, std::pair{2, 1}}) {
        line.SetAxisLine(orientation, 0, 0);
        CRefLineDlg axis;
        axis.m_pLine = &line;
        axis.OnInitDialog();
        EXPECT_EQ(axis.m_nDirection, direction);
        axis.OnOK();
        EXPECT_EQ(axis.m_nKind, orientation);
        EXPECT_EQ(axis.m_dAngle, 0.0);
    }
}

// A drag of (-30, 40) mm shows 30 and 40; Dx 50 moves the point to
// start - 50 (the drag's direction), -50 to start + 50; the point reaches the
// tool as a placed pick point.
TEST_F(ToolDialogs, ParallelAdjustKeepsTheDragsDirection) {
    CParallelAdjustDlg dlg(&m_owner);
    dlg.m_ptStart = CPoint(10000, 10000);
    dlg.m_ptEnd = CPoint(7000, 14000);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_strDx, DialogLengthText(3000));
    EXPECT_EQ(dlg.m_strDy, DialogLengthText(4000));
    struct Case {
        const char* dx;
        CPoint placed;
    } cases[] = {{"50", {5000, 14000}}, {"-50", {15000, 14000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        dlg.m_strDx = c.dx;
        dlg.OnChangeDelta();
        ASSERT_FALSE(m_owner.m_placed.empty());
        EXPECT_EQ(m_owner.m_placed.back(), c.placed);
    }
    EXPECT_EQ(dlg.CaptionId(), 22013u);
    dlg.m_nParallelMode = 0;
    EXPECT_EQ(dlg.CaptionId(), 22014u);
}

TEST_F(ToolDialogs, ParallelMoveNamesItsValueByItsTool) {
    struct CAmount : CParallelMoveOwner {
        int IsParallelMove() const override { return move; }
        void SetMoveAmount(int value) override { amount = value; }
        int move = 1, amount = 0;
    } owner;
    CParallelMoveDlg dlg(&owner);
    dlg.m_nValue = 1500;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_strValue, DialogLengthText(1500));
    dlg.m_strValue = "7";
    dlg.OnChangeValue();
    EXPECT_EQ(owner.amount, 700);
    EXPECT_EQ(dlg.CaptionId(), 20249u);
    EXPECT_EQ(dlg.LabelId(), 22000u);
    owner.move = 0;
    EXPECT_EQ(dlg.CaptionId(), 20326u);
    EXPECT_EQ(dlg.LabelId(), 20325u);
}

TEST_F(ToolDialogs, LengthAngleOkKeepsTheOwnersValues) {
    CMoveAmountDlg dlg(&m_owner, IDD_LENGTH_ANGLE);
    dlg.m_nX = 123;
    dlg.m_nY = 456;
    dlg.OnInitDialog();
    dlg.OnOK();
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(dlg.m_nX, 123);
    EXPECT_EQ(dlg.m_nY, 456);
}

TEST_F(ToolDialogs, LengthDialogPlacesAlongTheLine) {
    CLengthDlg dlg(&m_owner);
    dlg.m_ptStart = CPoint(0, 0);
    dlg.m_ptEnd = CPoint(3000, 4000);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_nLength, 5000);
    dlg.m_strLength = DialogLengthText(1000);
    dlg.OnChangeLength();
    ASSERT_EQ(m_owner.m_placed.size(), 1u);
    EXPECT_EQ(m_owner.m_placed[0], CPoint(600, 800));
}

TEST_F(ToolDialogs, PointPositionOnALine) {
    CPointPositionDlg dlg(&m_owner);
    dlg.m_Line.AddTail(CPoint(0, 0));
    dlg.m_Line.AddTail(CPoint(10000, 0));  // 100 mm
    dlg.m_ptPoint = CPoint(2500, 0);
    dlg.m_ptRefEnd = CPoint(0, 0);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_nLength, 2500);
    EXPECT_EQ(dlg.m_strRatio, "0.25");
    EXPECT_EQ(dlg.m_bLengthActive, 1);

    dlg.m_strRatio = "3/4";
    dlg.OnRatioChanged();
    ASSERT_EQ(m_owner.m_placed.size(), 1u);
    EXPECT_EQ(m_owner.m_placed[0], CPoint(7500, 0));
    EXPECT_EQ(dlg.m_nLength, 7500);

    dlg.OnOtherEnd();
    EXPECT_EQ(m_owner.m_nSwaps, 1);
    EXPECT_EQ(dlg.m_nLength, 2500);
    EXPECT_EQ(dlg.m_strRatio, "0.25");

    // Measured from the other end now: 10 mm from the tail.
    dlg.m_bOtherEnd = 1;
    dlg.m_strLength = DialogLengthText(1000);
    dlg.OnChangeLength();
    EXPECT_EQ(m_owner.m_placed.back(), CPoint(9000, 0));

    dlg.OnByRatio();
    EXPECT_EQ(dlg.m_bLengthActive, 0);
    dlg.m_strRatio = "1/2";
    dlg.OnOK();
    EXPECT_EQ(g_PointPositionMode, 1);
    EXPECT_DOUBLE_EQ(dlg.m_dRatio, 0.5);
}

}  // namespace

// The readers: blanks and a '+' are allowed; the strict one wants nothing after
// the number. The writer gives every digit of a large value.
TEST(DialogText, NumbersReadLooselyOrWhole) {
    EXPECT_EQ(DialogTextNumber(" +2.5 "), 2.5);
    EXPECT_EQ(DialogTextNumber("2.5cm"), 2.5);
    EXPECT_EQ(DialogTextNumber("x"), 0.0);
    EXPECT_EQ(StrictTextNumber(" +2.5 "), 2.5);
    EXPECT_EQ(StrictTextNumber("2.5cm"), 0.0);
    EXPECT_EQ(StrictTextNumber("+"), 0.0);
    EXPECT_EQ(StrictTextNumber("   "), 0.0);
    EXPECT_EQ(DialogNumberText(2.5, 6), "2.5");
    EXPECT_EQ(DialogNumberText(1e100, 6).size(), 101u);
}
