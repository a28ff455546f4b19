// Grade steps: conversions both ways over size groups and even grading, with
// styles whose groups, group bases and base size are set per case.

#include "sizes/GradeSteps.h"

#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SizeSpec {
    std::string group;
    int groupBase;
};

// A style with the given sizes (group name and group-base flag); the base size
// is set without touching the flags, as a style read from a file keeps them.
std::unique_ptr<CGStyle> GroupedStyle(const std::vector<SizeSpec>& sizes, int base) {
    auto style = std::make_unique<CGStyle>("", "grades", "", "", "", CGStyle::kCurrentVersion, 100);
    for (std::size_t i = 0; i < sizes.size(); ++i)
        style->InsertSize(static_cast<int>(i), "S" + std::to_string(i), RGB(0, 0, 0), 1,
                          sizes[i].group, sizes[i].groupBase);
    style->SetBaseSize(base);
    return style;
}

// Six sizes: group A = 0-2 with base 1, group B = 3-5 with base 4, base size 1.
std::unique_ptr<CGStyle> WorkedExampleStyle() {
    return GroupedStyle({{"A", 0}, {"A", 1}, {"A", 0}, {"B", 0}, {"B", 1}, {"B", 0}}, 1);
}

// Seven sizes in three groups, the base group in the middle:
// X = 0-1 (base 1), Y = 2-4 (base 3 = base size), Z = 5-6 (base 5).
std::unique_ptr<CGStyle> ThreeGroupStyle() {
    return GroupedStyle({{"X", 0}, {"X", 1}, {"Y", 0}, {"Y", 1}, {"Y", 0}, {"Z", 1}, {"Z", 0}}, 3);
}

using Ints = std::vector<int>;

TEST(GradeStepsTest, WorkedExampleBothWaysAndEvenGrading) {
    auto style = WorkedExampleStyle();
    const Ints values{100, 110, 125, 140, 150, 165};
    Ints steps;
    GradeValuesToSteps(values, &steps, style.get());
    EXPECT_EQ(steps, (Ints{-10, 110, 15, -10, 40, 15}));
    Ints back;
    GradeStepsToValues(steps, &back, style.get());
    EXPECT_EQ(back, values);

    Ints even = values;
    DistributeGradeEvenly(&even, GRADE_ABSOLUTE, 0, 0, 0, style.get());
    EXPECT_EQ(even, (Ints{100, 110, 120, 140, 150, 165}));
    even = values;
    DistributeGradeEvenly(&even, GRADE_ABSOLUTE, 0, 0, 1, style.get());
    EXPECT_EQ(even, (Ints{100, 110, 120, 140, 150, 160}));

    // The same on the steps form: mode 2 gives the same grading as mode 1 with
    // the lower side's step, followed by the dialogs' calling pattern.
    Ints evenSteps = steps;
    DistributeGradeEvenly(&evenSteps, GRADE_STEPS, 0, 0, 1, style.get());
    EXPECT_EQ(evenSteps, (Ints{-10, 110, 10, -10, 40, 10}));
    Ints evenValues;
    GradeStepsToValues(evenSteps, &evenValues, style.get());
    EXPECT_EQ(evenValues, (Ints{100, 110, 120, 140, 150, 160}));
}

TEST(GradeStepsTest, NullStyleMeansTheCurrentStyle) {
    struct Doc : CModelDocument {
        void PushUndo() override {}
        CGStyle* GetStyle() const override { return style; }
        CGStyle* style = nullptr;
    } doc;
    auto style = WorkedExampleStyle();
    doc.style = style.get();
    SetModelDocument(&doc);
    Ints steps;
    GradeValuesToSteps({100, 110, 125, 140, 150, 165}, &steps);
    SetModelDocument(nullptr);
    EXPECT_EQ(steps, (Ints{-10, 110, 15, -10, 40, 15}));

    // Without a document there is no style: nothing changes.
    Ints untouched{7};
    GradeValuesToSteps({1, 2, 3, 4, 5, 6}, &untouched);
    EXPECT_EQ(untouched, (Ints{7}));
}

TEST(GradeStepsTest, ThreeGroupsBaseInTheMiddle) {
    auto style = ThreeGroupStyle();
    const Ints values{80, 90, 95, 100, 106, 120, 127};
    Ints steps;
    GradeValuesToSteps(values, &steps, style.get());
    // Group bases 1 and 5 step from the base size 3; the others from their base.
    EXPECT_EQ(steps, (Ints{-10, -10, -5, 100, 6, 20, 7}));
    Ints back;
    GradeStepsToValues(steps, &back, style.get());
    EXPECT_EQ(back, values);

    struct Case {
        const char* name;
        int mode, group, position, allGroups;
        Ints in, out;
    };
    const Case cases[] = {
        // Size 2 is position 0 of group Y (base offset 1): d = 95 - 100 = -5 over
        // one position, so the step below is -5 and above +5 inside Y only.
        {"mode 1, inside the base group", GRADE_ABSOLUTE, 1, 0, 0, values,
         {80, 90, 95, 100, 105, 120, 127}},
        {"mode 1, inside every group", GRADE_ABSOLUTE, 1, 0, 1, values,
         {85, 90, 95, 100, 105, 120, 125}},
        // Group base of X edited: d = 90 - 100 = -10 over one group, bases only.
        {"mode 1, a group base", GRADE_ABSOLUTE, 0, 1, 0, values,
         {80, 90, 95, 100, 106, 110, 127}},
        {"mode 2, inside a group", GRADE_STEPS, 1, 0, 0, {1, 2, 3, 4, 5, 6, 7},
         {1, 2, 3, 4, -3, 6, 7}},
        {"mode 2, inside a group, all groups", GRADE_STEPS, 2, 1, 1, {1, 2, 3, 4, 5, 6, -6},
         {6, 2, 6, 4, -6, 6, -6}},
        {"mode 2, a group base", GRADE_STEPS, 2, 0, 0, {1, 2, 3, 4, 5, 6, 7},
         {1, -6, 3, 4, 5, 6, 7}},
        {"base size edited", GRADE_ABSOLUTE, 1, 1, 1, values, values},
        {"mode 3", 3, 0, 0, 1, values, values},
        {"no current cell: group -1", GRADE_ABSOLUTE, -1, 0, 1, values, values},
        {"no current cell: position -1", GRADE_ABSOLUTE, 0, -1, 1, values, values},
        {"group outside the style", GRADE_ABSOLUTE, 3, 0, 1, values, values},
        {"position outside the group", GRADE_ABSOLUTE, 0, 2, 1, values, values},
        {"short array", GRADE_ABSOLUTE, 0, 0, 1, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ints v = c.in;
        DistributeGradeEvenly(&v, c.mode, c.group, c.position, c.allGroups, style.get());
        EXPECT_EQ(v, c.out);
    }
}

TEST(GradeStepsTest, TruncatingDivisionBelowAndAbove) {
    // One group 0-4 with the base size 2 in the middle.
    auto style = GroupedStyle({{"G", 0}, {"G", 0}, {"G", 1}, {"G", 0}, {"G", 0}}, 2);
    struct Case {
        const char* name;
        int position;
        Ints in, out;
    };
    const Case cases[] = {
        {"d = 25 below", 0, {125, 0, 100, 0, 0}, {124, 112, 100, 88, 76}},
        {"d = -25 below", 0, {75, 0, 100, 0, 0}, {76, 88, 100, 112, 124}},
        {"d = 25 above", 4, {0, 0, 100, 0, 125}, {76, 88, 100, 112, 124}},
        {"d = -25 above", 4, {0, 0, 100, 0, 75}, {124, 112, 100, 88, 76}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ints v = c.in;
        DistributeGradeEvenly(&v, GRADE_ABSOLUTE, 0, c.position, 0, style.get());
        EXPECT_EQ(v, c.out);
    }
}

TEST(GradeStepsTest, SmallAndUnusualSizeTables) {
    struct Case {
        const char* name;
        std::vector<SizeSpec> sizes;
        int base;
        Ints values, steps;
    };
    const Case cases[] = {
        {"one size", {{"", 0}}, 0, {42}, {42}},
        {"one group grades from the base size", {{"", 0}, {"", 0}, {"", 0}, {"", 0}}, 1,
         {10, 20, 35, 55}, {-10, 20, 15, 20}},
        // A one-size group is its own base: it holds only its difference to the
        // neighbouring group's base.
        {"a one-size group", {{"A", 0}, {"A", 1}, {"B", 0}}, 1, {10, 20, 26}, {-10, 20, 6}},
        // No size of group B is flagged: its last size acts as its base.
        {"no flagged base", {{"A", 1}, {"B", 0}, {"B", 0}, {"B", 0}}, 0, {5, 9, 12, 20},
         {5, -3, -8, 15}},
        {"base group first", {{"A", 1}, {"B", 1}, {"C", 1}}, 0, {5, 7, 10}, {5, 2, 3}},
        {"base group last", {{"A", 1}, {"B", 1}, {"C", 1}}, 2, {5, 7, 10}, {-2, -3, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto style = GroupedStyle(c.sizes, c.base);
        Ints steps{-1};
        GradeValuesToSteps(c.values, &steps, style.get());
        EXPECT_EQ(steps, c.steps);
        Ints back{-1};
        GradeStepsToValues(steps, &back, style.get());
        EXPECT_EQ(back, c.values);
    }
}

TEST(GradeStepsTest, BadInputLeavesTheOutputUnchanged) {
    auto style = WorkedExampleStyle();
    const Ints before{9, 9};
    Ints out = before;
    GradeValuesToSteps({1, 2, 3}, &out, style.get());  // shorter than the size table
    EXPECT_EQ(out, before);
    GradeStepsToValues({1, 2, 3, 4, 5}, &out, style.get());
    EXPECT_EQ(out, before);
    GradeValuesToSteps({1, 2, 3, 4, 5, 6}, nullptr, style.get());  // no output: no crash

    // A base size outside the size table (a damaged style): nothing is read.
    auto damaged = WorkedExampleStyle();
    damaged->SetBaseSize(6);
    GradeValuesToSteps({1, 2, 3, 4, 5, 6}, &out, damaged.get());
    EXPECT_EQ(out, before);
    Ints v{1, 2, 3, 4, 5, 6};
    DistributeGradeEvenly(&v, GRADE_ABSOLUTE, 0, 0, 1, damaged.get());
    EXPECT_EQ(v, (Ints{1, 2, 3, 4, 5, 6}));
    DistributeGradeEvenly(nullptr, GRADE_ABSOLUTE, 0, 0, 1, style.get());

    // An empty size table gives an empty array.
    auto empty = GroupedStyle({}, -1);
    GradeValuesToSteps({}, &out, empty.get());
    EXPECT_TRUE(out.empty());
    out = before;
    GradeStepsToValues({}, &out, empty.get());
    EXPECT_TRUE(out.empty());
}

TEST(GradeStepsTest, LargeValuesSaturateInsteadOfOverflowing) {
    auto style = GroupedStyle({{"", 0}, {"", 1}, {"", 0}}, 1);
    Ints steps;
    GradeValuesToSteps({INT_MIN, INT_MAX, INT_MIN}, &steps, style.get());
    EXPECT_EQ(steps, (Ints{INT_MIN, INT_MAX, INT_MIN}));
    Ints values;
    GradeStepsToValues({INT_MAX, INT_MAX, INT_MAX}, &values, style.get());
    EXPECT_EQ(values, (Ints{INT_MAX, INT_MAX, INT_MAX}));
    Ints v{INT_MIN, 0, INT_MAX};
    DistributeGradeEvenly(&v, GRADE_STEPS, 0, 0, 0, style.get());
    EXPECT_EQ(v, (Ints{INT_MIN, 0, INT_MAX}));
}

TEST(GradeStepsTest, BaseSizeNotItsGroupsBaseMakesNoStepFromZeroDistance) {
    // Sizes 0-2 in one group, base size 0, but the flagged group base is 2 (a
    // style outside the design): editing the group base in mode 1 would divide
    // by a zero distance between the group bases.
    auto style = GroupedStyle({{"A", 0}, {"A", 0}, {"A", 0}, {"B", 1}}, 0);
    style->GetSize(0)->SetGroupBase(0);
    style->GetSize(2)->SetGroupBase(1);
    Ints v{10, 20, 30, 40};
    DistributeGradeEvenly(&v, GRADE_ABSOLUTE, 0, 2, 1, style.get());
    EXPECT_EQ(v, (Ints{10, 20, 30, 40}));
}

}  // namespace

namespace {

using Reals = std::vector<double>;

// The two buttons beside a per-size grid: "各码相等" and "均码", over whole
// numbers and reals.
TEST(GradeStepsTest, EqualizeGroupAndEvenGradingOverWholeNumbersAndReals) {
    // Three groups of two, the base size 0 in the first: X = 0-1, Y = 2-3, Z = 4-5,
    // group bases 0, 2, 4.
    auto style = GroupedStyle({{"X", 1}, {"X", 0}, {"Y", 1}, {"Y", 0}, {"Z", 1}, {"Z", 0}}, 0);
    auto single = GroupedStyle({{"A", 0}, {"A", 1}, {"A", 0}}, 1);
    struct Case {
        const char* what;
        const CGStyle* style;
        std::function<void(Ints*)> act;
        Ints in, expected;
    } cases[] = {
        {"one group, every group flag, steps: all but the base size step 0", single.get(),
         [&](Ints* a) { EqualizeGroupGrade(a, GRADE_STEPS, 0, 0, 1, single.get()); }, {-5, 100, 7}, {0, 100, 0}},
        {"values with the every group flag: only the edited group", style.get(),
         [&](Ints* a) { EqualizeGroupGrade(a, GRADE_ABSOLUTE, 1, 1, 1, style.get()); },
         {10, 11, 20, 23, 30, 34}, {10, 11, 23, 23, 30, 34}},
        {"values without it: only the edited group", style.get(),
         [&](Ints* a) { EqualizeGroupGrade(a, GRADE_ABSOLUTE, 1, 1, 0, style.get()); },
         {10, 11, 20, 23, 30, 34}, {10, 11, 23, 23, 30, 34}},
        {"steps of one group: its group base keeps its step", style.get(),
         [&](Ints* a) { EqualizeGroupGrade(a, GRADE_STEPS, 2, 0, 0, style.get()); },
         {10, 1, 10, 3, 10, 4}, {10, 1, 10, 3, 10, 0}},
        {"no current cell", style.get(),
         [&](Ints* a) {
             EqualizeGroupGrade(a, GRADE_ABSOLUTE, -1, 0, 0, style.get());
             EqualizeGroupGrade(a, GRADE_STEPS, 0, -1, 1, style.get());
             DistributeGradeEvenly(a, GRADE_ABSOLUTE, 2, -1, 0, style.get());
         },
         {10, 11, 20, 23, 30, 34}, {10, 11, 20, 23, 30, 34}},
        {"another mode", style.get(), [&](Ints* a) { EqualizeGroupGrade(a, 3, 0, 0, 1, style.get()); },
         {10, 11, 20, 23, 30, 34}, {10, 11, 20, 23, 30, 34}},
        // Two groups above the base, 7 over it: a truncated step of 3.
        {"even grade of group bases truncates", style.get(),
         [&](Ints* a) { DistributeGradeEvenly(a, GRADE_ABSOLUTE, 2, 0, 0, style.get()); },
         {100, 0, 0, 0, 107, 0}, {100, 0, 103, 0, 106, 0}},
        {"even grade from the base size changes nothing", style.get(),
         [&](Ints* a) { DistributeGradeEvenly(a, GRADE_ABSOLUTE, 0, 0, 1, style.get()); },
         {100, 3, 9, 1, 107, 5}, {100, 3, 9, 1, 107, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ints a = c.in;
        c.act(&a);
        EXPECT_EQ(a, c.expected);
    }

    // The real forms follow the same rules with exact division: 3.5 keeps the
    // edited group base at 7 over the base size.
    Reals r{100, 0, 0, 0, 107, 0};
    DistributeGradeEvenlyDbl(&r, GRADE_ABSOLUTE, 2, 0, 0, style.get());
    EXPECT_EQ(r, (Reals{100, 0, 103.5, 0, 107, 0}));
    Reals e{-5.5, 100.25, 7.5};
    EqualizeGroupGradeDbl(&e, GRADE_STEPS, 0, 0, 1, single.get());
    EXPECT_EQ(e, (Reals{0, 100.25, 0}));
    e = {1.5, 2.5, 3.5};
    EqualizeGroupGradeDbl(&e, GRADE_ABSOLUTE, 0, 2, 0, single.get());
    EXPECT_EQ(e, (Reals{3.5, 3.5, 3.5}));
    EqualizeGroupGradeDbl(nullptr, GRADE_ABSOLUTE, 0, 0, 0, single.get());

    // Values to steps and back over reals.
    const Reals values{100.5, 101.25, 110, 111.5, 120, 122.75};
    Reals steps, back;
    GradeValuesToStepsDbl(values, &steps, style.get());
    EXPECT_EQ(steps, (Reals{100.5, 0.75, 9.5, 1.5, 10, 2.75}));
    GradeStepsToValuesDbl(steps, &back, style.get());
    EXPECT_EQ(back, values);
}

}  // namespace
