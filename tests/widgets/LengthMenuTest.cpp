// Menu 904 of the length edits: the pop-up the unit and precision choose, the
// command texts, and how a fraction or decimal joins the typed text.
#include "widgets/grid/LengthMenu.h"

#include "LengthMenuTable.h"

#include <gtest/gtest.h>

namespace {

TEST(LengthMenu, PopupByUnitAndPrecision) {
    struct Case {
        int unit, precision;
        ELengthPopup popup;
    } cases[] = {
        {0, 16, LENGTH_POPUP_SIXTEENTHS}, {0, 2, LENGTH_POPUP_EIGHTHS},         {0, 4, LENGTH_POPUP_EIGHTHS},
        {0, 8, LENGTH_POPUP_EIGHTHS},     {0, 32, LENGTH_POPUP_THIRTYSECONDS}, {0, 64, LENGTH_POPUP_THIRTYSECONDS},
        {1, 16, LENGTH_POPUP_DECIMAL},    {2, 10, LENGTH_POPUP_DECIMAL},       {4, 8, LENGTH_POPUP_DECIMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + "/" + std::to_string(c.precision));
        EXPECT_EQ(LengthPopupFor(c.unit, c.precision), c.popup);
    }
}

// The captions are the language library's: without menu 904 there are none,
// and a translated caption is what the command types. (The shipped files'
// captions are checked by the application's language tests.)
// The captions come from the language library; what an item enters is its
// own, whatever its caption reads.
TEST(LengthMenu, CaptionsComeFromTheLanguageLibraryAndEntriesFromTheItem) {
    EXPECT_TRUE(LengthPopupItems(LENGTH_POPUP_DECIMAL).empty());
    EXPECT_EQ(LengthMenuText(24629), "1/4");
    CStringTable table = LengthMenuTable();
    CStringSourceScope scope(&table);
    EXPECT_EQ(LengthPopupItems(LENGTH_POPUP_THIRTYSECONDS).size(), 31u);
    EXPECT_EQ(LengthMenuText(24629), "1/4");
    CStringTable other;
    other.SetMenu(904, {LengthTestPopup("FractionData", 24626, {"a", "b", "¼", "3/ 8"})});
    CStringSourceScope translated(&other);
    ASSERT_EQ(LengthPopupItems(LENGTH_POPUP_SIXTEENTHS).size(), 4u);
    EXPECT_EQ(LengthPopupItems(LENGTH_POPUP_SIXTEENTHS)[2].m_strText, "¼");
    EXPECT_EQ(ApplyLengthMenuCommand(24628, "12\""), "12\"3/16");
    EXPECT_EQ(ApplyLengthMenuCommand(24631, "12\""), "12\"3/8");
    const struct {
        UINT id;
        const char* entered;
    } entries[] = {{24626, "1/16"}, {24640, "15/16"}, {24641, "1"},    {24642, "1\"1/2"}, {24643, "2"},
                   {24644, "1.0"},  {24652, "5.0"},   {24653, "0.1"},  {24662, "0.875"},  {24663, "1/8"},
                   {24666, "1/2"},  {24669, "7/8"},   {24670, "1/32"}, {24685, "1/2"},    {24700, "31/32"},
                   {24625, ""},     {24701, ""}};
    for (const auto& e : entries) EXPECT_EQ(LengthMenuText(e.id), e.entered) << e.id;
}

TEST(LengthMenu, FractionJoinsWholeInches) {
    CStringTable table = LengthMenuTable();
    CStringSourceScope scope(&table);
    const UINT quarter = 24629;  // "1/4"
    struct Case {
        const char* before;
        UINT id;
        const char* after;
    } cases[] = {
        {"12", quarter, "1/4"},
        {"12\"", quarter, "12\"1/4"},
        {"12'", quarter, "12'1/4"},
        {"12.", quarter, "12\"1/4"},
        {"12.5", quarter, "1/4"},
        {"1\"2", quarter, "1/4"},  // the quote is not last
        {"", quarter, "1/4"},
        {"12.5", 24658, "0.375"},  // a decimal replaces any text
        {"12\"", 24658, "0.375"},
        {"12", 24701, "12"},  // no such item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        EXPECT_EQ(ApplyLengthMenuCommand(c.id, c.before), c.after);
    }
}

}  // namespace
