// The dictionary editor: the category shown first, saving before a switch,
// new, save as and delete, and the name checks.

#include "sizes/DictionaryEditor.h"

#include "SizeDataRoot.h"
#include "sizes/Dictionary.h"
#include "sizes/SizeStrings.h"

#include <gtest/gtest.h>

namespace {

using DictionaryEditorTest = SizeDataRootTest;

// Walks one CDictionaryEditor through a user's steps: Begin picks a category by prefix, the test
// edits m_strEntries directly, and Select stores that text under the category being left before it
// shows the next. Each step starts from the state the previous one left, so the order of the calls
// matters.
TEST_F(DictionaryEditorTest, SwitchingSavesUnderTheCategoryShownBefore) {
    PutFile("Dict/alpha.d06", "a1\r\n");
    PutFile("Dict/beta.d06", "b1\r\n");
    PutFile("Dict/Bravo.d06", "B\r\n");
    CDictionaryEditor editor;
    editor.Begin(".d06", "b");
    EXPECT_EQ(editor.GetCategory(), "beta") << "a prefix search from the second entry (Bravo is first)";
    editor.Begin(".d06", "bra");
    EXPECT_EQ(editor.GetCategory(), "Bravo") << "wrapping to the first, case ignored";
    editor.Begin(".d06", "zzz");
    EXPECT_EQ(editor.GetCategory(), "Bravo") << "sorted: Bravo, alpha, beta; no match shows the first";
    editor.Begin(".d06", "alp");
    ASSERT_EQ(editor.GetCategory(), "alpha");
    EXPECT_EQ(editor.m_strEntries, "a1");
    editor.m_strEntries = "A\r\nB\r\nA";
    // Index 2 counts in the sorted list Bravo, alpha, beta. The text A, B, A is stored as B, A
    // because the later duplicate wins.
    ASSERT_TRUE(editor.Select(2));
    EXPECT_EQ(editor.GetCategory(), "beta");
    EXPECT_EQ(ReadDictCategory(".d06", "alpha"), (std::vector<std::string>{"B", "A"}));
}

TEST_F(DictionaryEditorTest, NewSaveAsAndDelete) {
    CDictionaryEditor editor;
    editor.Begin(".d02", "");
    EXPECT_FALSE(editor.CanEdit()) << "no category yet";
    EXPECT_EQ(editor.CheckNewName("  "), IDS_DICT_NAME_EMPTY);
    EXPECT_EQ(editor.CheckNewName("../x"), IDS_DICT_NAME_UNSAFE);
    // The padding is trimmed, so " body " becomes the category "body".
    ASSERT_TRUE(editor.New(" body "));
    EXPECT_EQ(editor.GetCategory(), "body");
    EXPECT_EQ(editor.CheckNewName("body"), IDS_DICT_NAME_EXISTS);
    EXPECT_EQ(editor.CheckNewName("Body"), 0u) << "exact comparison";
    editor.m_strEntries = "chest\r\nwaist";
    // From here the text belongs to "copy", so Ok leaves no file for "body".
    ASSERT_TRUE(editor.SaveAs("copy"));
    ASSERT_TRUE(editor.Ok());
    EXPECT_EQ(ReadDictCategory(".d02", "copy"), (std::vector<std::string>{"chest", "waist"}));
    EXPECT_FALSE(Exists("Dict/body.d02")) << "New writes only at the next save";
    // The fallback "body" is still listed although it has no file, hence the empty text below.
    editor.Delete();
    EXPECT_FALSE(Exists("Dict/copy.d02"));
    EXPECT_EQ(editor.GetCategory(), "body");
    EXPECT_EQ(editor.m_strEntries, "");
}

}  // namespace
