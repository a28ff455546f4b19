// The size variables dialog's work on the style: columns of per-size values,
// renames, deletions, and equal names refused.

#include "sizes/SizeVariables.h"

#include "model/DesignFileFixtures.h"

#include <gtest/gtest.h>

namespace {

// Walks two length records, the fixture's "waist" and an added "hip", through a refused rename, a
// deletion with a rename, and an empty column list.
TEST(SizeVariablesTest, RenamesAndDeletesRecordsOnOk) {
    auto style = MakeRichStyle();
    auto* second = new CGLengthRecord(style.get());
    second->SetName("hip");
    style->AddLengthRecord(second);
    std::vector<CSizeVariableColumn> columns = SizeVariableColumns(*style, CSizeUnits{100, 3, 10});
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].m_strTitle, "waist");
    EXPECT_EQ(columns[0].m_values.size(), 3u) << "one value per size";

    // Both titles are now "waist"; the result 1 is the index of the later column of the pair.
    columns[1].m_strTitle = "waist";
    EXPECT_EQ(FindDuplicateVariableName(columns), 1);
    EXPECT_FALSE(ApplySizeVariables(style.get(), columns));
    EXPECT_EQ(style->GetLengthRecordAt(1)->GetName(), "hip") << "unchanged while names repeat";

    // The column left was second and is now first, yet it must still rename its own record:
    // matched by position, "waist" would survive under the new name.
    columns.erase(columns.begin());  // the first column deleted
    columns[0].m_strTitle = "hip line";
    EXPECT_EQ(FindDuplicateVariableName(columns), -1);
    ASSERT_TRUE(ApplySizeVariables(style.get(), columns));
    ASSERT_EQ(style->GetLengthRecordCount(), 1);
    EXPECT_EQ(style->GetLengthRecordAt(0), second);
    EXPECT_EQ(second->GetName(), "hip line");

    ASSERT_TRUE(ApplySizeVariables(style.get(), {}));
    EXPECT_EQ(style->GetLengthRecordCount(), 0) << "every column deleted";
}

}  // namespace
