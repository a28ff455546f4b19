// The grading bar's numbers: grade values in the three modes with and without
// a rotated axis, the shown texts (a negative zero shown as "0") and the size
// labels by grade type, on six sizes in two groups.

#include "sizes/GradeBarValues.h"

#include "model/elements/GStyle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Group A = S0..S3 with base S1 (the base size), group B = S4 (base), S5.
std::unique_ptr<CGStyle> BarStyle() {
    auto style = std::make_unique<CGStyle>("", "bar", "", "", "", CGStyle::kCurrentVersion, 100);
    const char* groups[] = {"A", "A", "A", "A", "B", "B"};
    const int bases[] = {0, 1, 0, 0, 1, 0};
    // The last two arguments are the group name and the group-base flag, so S1 and S4 are flagged.
    for (int i = 0; i < 6; ++i) style->InsertSize(i, "S" + std::to_string(i), 0, 1, groups[i], bases[i]);
    style->SetBaseSize(1);
    return style;
}

// The gaps are uneven on purpose of telling the modes apart: S3 lies 150 from S2 but 300 from S1.
const std::vector<CPoint> kPositions = {CPoint(100, 10),  CPoint(200, 20), CPoint(350, 40),
                                        CPoint(500, 45),  CPoint(800, 100), CPoint(1000, 130)};

TEST(GradeBarValuesTest, ValuesInEachMode) {
    auto style = BarStyle();
    struct Case {
        int mode;
        std::vector<CPoint> expected;
    };
    // Relative steps from the neighbour nearer the base, so S3 is 500 - 350 = 150; absolute
    // measures from the group base, so S3 is 500 - 200 = 300. In both, S4 as a group base is
    // measured from the base size: 800 - 200 = 600. Small to large subtracts the next size, S0
    // being 100 - 200 = -100, and the last size of a group gets 0.
    const std::vector<Case> cases = {
        {GRADE_RELATIVE, {{-100, -10}, {0, 0}, {150, 20}, {150, 5}, {600, 80}, {200, 30}}},
        {GRADE_ABSOLUTE_MODE, {{-100, -10}, {0, 0}, {150, 20}, {300, 25}, {600, 80}, {200, 30}}},
        {GRADE_SMALL_TO_LARGE, {{-100, -10}, {-150, -20}, {-150, -5}, {0, 0}, {-200, -30}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(GradeValuesFromPositions(kPositions, *style, c.mode, 0, 30.0), c.expected) << "angle off: unused";
        // A 90 degree axis: (dx, dy) turns into (-dy, dx), then Y is negated.
        std::vector<CPoint> turned;
        // Both steps together map (x, y) to (-y, -x), for example (150, 20) to (-20, -150).
        for (CPoint v : c.expected) turned.push_back(CPoint(-v.y, -v.x));
        EXPECT_EQ(GradeValuesFromPositions(kPositions, *style, c.mode, 1, 90.0), turned);
    }
    EXPECT_TRUE(GradeValuesFromPositions({CPoint(0, 0)}, *style, 1, 0, 0).empty()) << "one position for six sizes";
    // Mode 3 is none of the three modes and gives an empty result, as a wrong number of positions
    // does.
    EXPECT_TRUE(GradeValuesFromPositions(kPositions, *style, 3, 0, 0).empty());
    // A 45 degree axis rounds halves away from zero.
    const std::vector<CPoint> tilted = GradeValuesFromPositions(kPositions, *style, 1, 1, 45.0);
    EXPECT_EQ(tilted[2], CPoint(92, -120)) << "(150, 20) turned: (91.92, 120.21)";
}

TEST(GradeBarValuesTest, ValuesWriteThePositionsBackInEachMode) {
    auto style = BarStyle();
    for (int mode : {GRADE_RELATIVE, GRADE_ABSOLUTE_MODE, GRADE_SMALL_TO_LARGE}) {
        for (int angle : {0, 90}) {
            SCOPED_TRACE(std::to_string(mode) + " at " + std::to_string(angle));
            const std::vector<CPoint> values = GradeValuesFromPositions(kPositions, *style, mode, angle != 0, angle);
            // From positions that only keep the anchors, the values give them all back.
            std::vector<CPoint> w(kPositions.size(), CPoint(-7, -7));
            w[1] = kPositions[1];
            // From small to large no value links group B to group A, so S4 must be supplied. In
            // the other modes S4 is rebuilt from S1 plus its own value, and -7 marks it as not yet
            // known.
            if (mode == GRADE_SMALL_TO_LARGE) w[4] = kPositions[4];
            else w[4] = CPoint(-7, -7);
            ASSERT_TRUE(GradePositionsFromValues(values, *style, mode, angle != 0, angle, &w));
            EXPECT_EQ(w, kPositions);
        }
    }
    // Negated X in absolute mode mirrors every size about the base size's X.
    std::vector<CPoint> values = GradeValuesFromPositions(kPositions, *style, GRADE_ABSOLUTE_MODE, 0, 0);
    for (CPoint& v : values) v.x = -v.x;
    std::vector<CPoint> w = kPositions;
    ASSERT_TRUE(GradePositionsFromValues(values, *style, GRADE_ABSOLUTE_MODE, 0, 0, &w));
    // The value of S0 turns from -100 to 100, so its X becomes 200 + 100 = 300 while Y stays.
    EXPECT_EQ(w[0], CPoint(300, 10));
    EXPECT_EQ(w[1], kPositions[1]);
    EXPECT_EQ(w[5], CPoint(-600, 130)) << "B's base at -400, S5 200 before it";
    // Three positions for six sizes are refused.
    std::vector<CPoint> shortList(3);
    EXPECT_FALSE(GradePositionsFromValues(values, *style, GRADE_ABSOLUTE_MODE, 0, 0, &shortList));
}

TEST(GradeBarValuesTest, ShownTextsFollowTheSignRules) {
    const CSizeUnits mm{100, 3, 10};
    const std::vector<CPoint> values = {{-100, -10}, {0, 0}, {150, 20}};
    using Texts = std::vector<std::pair<std::string, std::string>>;
    // With the axis off, mode 1 shows X as it is and Y with its sign flipped, so -10 reads "0.1";
    // with the axis on, Y keeps its sign. Mode 2 flips both compared with mode 1.
    EXPECT_EQ(GradeValueTexts(values, 1, 0, mm), (Texts{{"-1", "0.1"}, {"0", "0"}, {"1.5", "-0.2"}}));
    EXPECT_EQ(GradeValueTexts(values, 1, 1, mm), (Texts{{"-1", "-0.1"}, {"0", "0"}, {"1.5", "0.2"}}));
    EXPECT_EQ(GradeValueTexts(values, 2, 0, mm), (Texts{{"1", "-0.1"}, {"0", "0"}, {"-1.5", "0.2"}}));
    EXPECT_EQ(GradeValueText(-4, mm), "0") << "a negative zero";
    // The finer rounding keeps -0.04 visible, where the coarser one above leaves only a zero that
    // must lose its sign.
    EXPECT_EQ(GradeValueText(-4, CSizeUnits{100, 3, 100}), "-0.04");
    EXPECT_EQ(GradeValueText(-4, CSizeUnits{100, 2, 100}), "0") << "-0.00 cm";
}

TEST(GradeBarValuesTest, SizeLabelsByGradeType) {
    auto style = BarStyle();
    using Labels = std::vector<std::string>;
    EXPECT_EQ(GradeSizeLabels(*style, 0, 0), (Labels{"S0", "S1", "S2", "S3", "S4", "S5"}));
    // The second size in a label is the one the value is measured from: S3 pairs with S2 in
    // relative mode, with S1 in absolute mode and with no one from small to large, being the last
    // of its group.
    EXPECT_EQ(GradeSizeLabels(*style, 0, 1), (Labels{"S0 - S1", "S1", "S2 - S1", "S3 - S2", "S4 - S1", "S5 - S4"}));
    EXPECT_EQ(GradeSizeLabels(*style, 1, 1), (Labels{"S0 - S1", "S1", "S2 - S1", "S3 - S1", "S4 - S1", "S5 - S4"}));
    EXPECT_EQ(GradeSizeLabels(*style, 2, 1), (Labels{"S0 - S1", "S1 - S2", "S2 - S3", "S3", "S4 - S5", "S5"}));
}

}  // namespace

namespace {

TEST(GradeBarValuesTest, EqualStepsSpreadTheReferenceStepByMode) {
    auto style = BarStyle();
    const CPoint o(7, 7);  // every value before; untouched ones keep it
    struct Case {
        const char* what;
        // Group and line locate the typed cell, the line counting from 0 inside its group.
        // Component 1 sets X, 2 sets Y and 4 sets both.
        int mode, group, line, component, allGroups;
        CPoint typed;
        std::vector<CPoint> expected;
    };
    // In the first case S0 gets the typed 50, and the sizes above the base get -50 because they
    // step the other way. In the third, S3 lies two steps above S1, so (300, 60) means (150, 30)
    // per step: S0 gets the negative of it, S2 one step and S3 two.
    const std::vector<Case> cases = {
        {"relative, below the base, X", 0, 0, 0, 1, 0, {50, 9}, {{50, 7}, o, {-50, 7}, {-50, 7}, o, o}},
        {"relative, above the base, Y, all groups", 0, 0, 2, 2, 1, {5, 30}, {{7, -30}, o, {7, 30}, {7, 30}, o, {7, 30}}},
        {"absolute: the typed value covers two steps", 1, 0, 3, 4, 0, {300, 60},
         {{-150, -30}, o, {150, 30}, {300, 60}, o, o}},
        {"absolute, a group base after the base group", 1, 1, 0, 1, 0, {80, 0}, {o, o, o, o, {80, 7}, o}},
        {"small to large: the group's last gets 0", 2, 1, 0, 1, 0, {40, 1}, {o, o, o, o, {40, 7}, {0, 0}}},
        {"the base size takes no step", 1, 0, 1, 4, 1, {40, 40}, {o, o, o, o, o, o}},
        {"nor a group's last from small to large", 2, 1, 1, 4, 1, {40, 40}, {o, o, o, o, o, o}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CPoint> values(6, o);
        SetEqualSteps(&values, *style, c.mode, c.group, c.line, c.component, c.typed, c.allGroups);
        EXPECT_EQ(values, c.expected);
    }
    std::vector<CPoint> few(2, o);
    // Two values for six sizes leave the array as it was.
    SetEqualSteps(&few, *style, 0, 0, 0, 4, {1, 1}, 0);
    EXPECT_EQ(few, std::vector<CPoint>(2, o)) << "values for other sizes";
}

}  // namespace
