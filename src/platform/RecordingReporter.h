// A message reporter for tests: records every box and answers from a script
// queue, then with a default answer. It installs itself while it lives, so a
// test or fixture just holds one.
#pragma once

#include "platform/MessageReporter.h"

#include <deque>
#include <mutex>
#include <vector>

class CRecordingReporter : public CMessageReporter {
public:
    struct CMessage {
        std::string text;
        std::string caption;
        UINT flags = 0;
        int answer = 0;
    };

    CRecordingReporter();
    ~CRecordingReporter() override;
    CRecordingReporter(const CRecordingReporter&) = delete;
    CRecordingReporter& operator=(const CRecordingReporter&) = delete;

    int MessageBox(const std::string& text, const std::string& caption, UINT flags) override;

    // Queues the answer of the next box that nothing earlier in the queue answers.
    void Answer(int id);
    // The answer once the queue is empty; 0 (the initial value) answers each
    // box's own default button.
    void SetDefaultAnswer(int id);

    std::vector<CMessage> Messages() const;
    std::size_t Count() const;
    // The last box; an empty record when there was none.
    CMessage Last() const;
    std::size_t PendingAnswers() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<CMessage> m_messages;
    std::deque<int> m_answers;
    int m_defaultAnswer = 0;
    CMessageReporter* m_previous;
};
