// The shoulder-slope dialog's distances: steps shown with the base size at 0,
// the base distance kept whatever its line shows, and even grading.

#include "sizes/SizeDistanceGrading.h"

#include "model/elements/GStyle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A = sizes 0-2 with base 1 (the base size), B = sizes 3-5 with base 4.
std::unique_ptr<CGStyle> DistanceStyle() {
    auto style = std::make_unique<CGStyle>("", "slope", "", "", "", CGStyle::kCurrentVersion, 100);
    // Marks the base of each group. Size 4 is a group base without being the style's base size,
    // which SetBaseSize makes size 1.
    const int bases[] = {0, 1, 0, 0, 1, 0};
    for (int i = 0; i < 6; ++i) style->InsertSize(i, "S" + std::to_string(i), 0, 1, i < 3 ? "A" : "B", bases[i]);
    style->SetBaseSize(1);
    return style;
}

// A stored 100 shows as 1 mm with one decimal, so the multiples of 10 used here pass through their
// texts without rounding.
const CSizeUnits kSlopeUnits{100, 3, 10};

std::vector<std::string> Texts(const std::vector<int>& values) {
    std::vector<std::string> out;
    for (int v : values) out.push_back(SizeLengthText(v, kSlopeUnits));
    return out;
}

TEST(SizeDistanceGradingTest, StepFormShowsTheBaseAsZeroAndKeepsItsDistance) {
    auto style = DistanceStyle();
    CSizeDistanceGrading grading;
    grading.Begin(style.get(), {100, 200, 300, 1000, 1100, 1200});
    grading.m_bGradeSteps = 1;
    const std::vector<std::string> shown = grading.ShownTexts(kSlopeUnits);
    EXPECT_EQ(shown[1], "0");
    EXPECT_FALSE(grading.IsBaseLineEditable());
    std::vector<std::string> typed = shown;
    typed[1] = "99";  // the base line's text is ignored
    grading.ReadTexts(typed, kSlopeUnits);
    // The base keeps its stored 200 whatever its line says, and the other distances are built up
    // again from it and their steps, so an unchanged step form gives back the same values.
    EXPECT_EQ(grading.GetValues(), (std::vector<int>{100, 200, 300, 1000, 1100, 1200}));
    EXPECT_EQ(grading.GetSteps()[1], 0);
}

TEST(SizeDistanceGradingTest, EvenGradingFromOneSize) {
    struct Case {
        const char* what;
        int allGroups;
        int group, position;
        std::vector<int> expected;
    };
    // In the second case size 2 is typed as 260, 60 above its base 200, one place away. Size 0,
    // one place to the other side, becomes 200 - 60 = 140. With all groups chosen, B gets the same
    // 60 around its own base 1100: 1040 and 1160.
    const std::vector<Case> cases = {
        {"the base size: nothing changes", 0, 0, 1, {100, 200, 260, 1000, 1100, 1200}},
        {"inside its group", 0, 0, 2, {140, 200, 260, 1000, 1100, 1200}},
        {"inside every group", 1, 0, 2, {140, 200, 260, 1040, 1100, 1160}},
    };
    auto style = DistanceStyle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSizeDistanceGrading grading;
        grading.Begin(style.get(), {100, 200, 300, 1000, 1100, 1200});
        grading.m_bAllGroups = c.allGroups;
        // The texts hold 260 where Begin was given 300, so the result also shows that typed texts
        // are taken over before grading, even when the chosen size is the base.
        grading.GradeEvenly(Texts({100, 200, 260, 1000, 1100, 1200}), c.group, c.position, kSlopeUnits);
        EXPECT_EQ(grading.GetValues(), c.expected);
    }
}

}  // namespace
