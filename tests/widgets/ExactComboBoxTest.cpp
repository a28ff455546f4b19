// The sorted text list's exact lookup: whole text, letter case included,
// the first of equal items.
#include "widgets/ExactComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ExactComboBox, FindExactMatchesTheWholeTextInItsCase) {
    struct Case {
        const char* what;
        std::vector<std::string> items;
        std::string text;
        int expected;
    };
    const Case cases[] = {
        {"an empty box", {}, "A", -1},
        {"the first of equal items", {"A", "B", "A"}, "A", 0},
        {"another case", {"A", "B", "A"}, "a", -1},
        {"no prefix match", {"A", "B"}, "AB", -1},
        {"no match of a longer item", {"AB", "B"}, "A", -1},
        {"kept sorted as added", {"Lining", "Cotton"}, "Lining", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CExactComboBox box;
        for (const std::string& item : c.items) box.AddString(item);
        EXPECT_EQ(box.FindExact(c.text), c.expected);
    }
}

}  // namespace
