// The program-wide reporter and the recording reporter the tests use.
#include "platform/RecordingReporter.h"

#include <gtest/gtest.h>

// Sends message boxes through VLMessageBox to a CRecordingReporter, which stores each box and
// answers in place of a user. Answers queued with Answer are used up first, in order; after that
// comes the box's default button, or the answer given to SetDefaultAnswer. A reporter is in force
// from its construction to its destruction, so nested ones have to end in reverse order.
TEST(MessageReporterTest, RecordsBoxesAndAnswersFromTheScript) {
    CRecordingReporter reporter;
    reporter.Answer(IDNO);
    reporter.Answer(IDCANCEL);
    EXPECT_EQ(VLMessageBox("是否翻转该纸样?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "纸样"), IDNO);
    EXPECT_EQ(VLMessageBox("Save?", MB_YESNOCANCEL), IDCANCEL);
    // Script used up: each box's default button.
    EXPECT_EQ(VLMessageBox("Flip?", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(VLMessageBox("Retry?", MB_RETRYCANCEL), IDRETRY);
    reporter.SetDefaultAnswer(IDYES);
    EXPECT_EQ(VLMessageBox("Go on?", MB_YESNO), IDYES);

    std::vector<CRecordingReporter::CMessage> boxes = reporter.Messages();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].text, "是否翻转该纸样?");
    EXPECT_EQ(boxes[0].caption, "纸样");
    EXPECT_EQ(boxes[0].flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(boxes[0].answer, IDNO);
    // No caption given: the product title.
    EXPECT_EQ(boxes[1].caption, GetDefaultMessageCaption());
    EXPECT_EQ(reporter.Last().text, "Go on?");
    EXPECT_EQ(reporter.PendingAnswers(), 0u);
}

TEST(MessageReporterTest, ReportersNestAndRestore) {
    // The address is kept to show that the very same reporter is back at the end.
    CMessageReporter* before = &GetMessageReporter();
    {
        CRecordingReporter outer;
        {
            CRecordingReporter inner;
            VLMessageBox("to inner");
            EXPECT_EQ(inner.Count(), 1u);
        }
        VLMessageBox("to outer");
        EXPECT_EQ(outer.Count(), 1u);
        EXPECT_EQ(outer.Last().text, "to outer");
    }
    EXPECT_EQ(&GetMessageReporter(), before);
}

TEST(MessageReporterTest, DefaultButtonOfEveryBoxType) {
    struct Case { UINT flags; int answer; };
    // A default button beyond the last one falls back to the last: MB_YESNO with MB_DEFBUTTON3
    // gives IDNO. Icon flags have no influence on the result.
    const Case cases[] = {
        {MB_OK, IDOK}, {MB_OK | MB_DEFBUTTON2, IDOK}, {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE}, {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_ICONWARNING, IDYES}, {MB_YESNO | MB_DEFBUTTON3, IDNO}, {0x000F, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(DefaultButtonOf(c.flags), c.answer);
    }
}
