// The recording message reporter of the tests.
#include "platform/RecordingReporter.h"

// Becomes the active reporter on construction and keeps the one it replaced, so nested reporters
// must be destroyed in the reverse order of their construction.
CRecordingReporter::CRecordingReporter() : m_previous(SetMessageReporter(this)) {}

CRecordingReporter::~CRecordingReporter() { SetMessageReporter(m_previous); }

int CRecordingReporter::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
    std::lock_guard lock(m_mutex);
    int answer = m_defaultAnswer ? m_defaultAnswer : DefaultButtonOf(flags);
    // A queued answer wins over the default and serves one box. With IDYES queued and a default of
    // IDNO, the first box returns IDYES and the second IDNO.
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    m_messages.push_back({text, caption, flags, answer});
    return answer;
}

void CRecordingReporter::Answer(int id) {
    std::lock_guard lock(m_mutex);
    m_answers.push_back(id);
}

void CRecordingReporter::SetDefaultAnswer(int id) {
    std::lock_guard lock(m_mutex);
    m_defaultAnswer = id;
}

// The copy is made under the lock, so the caller can walk it while further boxes are recorded.
std::vector<CRecordingReporter::CMessage> CRecordingReporter::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::size_t CRecordingReporter::Count() const {
    std::lock_guard lock(m_mutex);
    return m_messages.size();
}

CRecordingReporter::CMessage CRecordingReporter::Last() const {
    std::lock_guard lock(m_mutex);
    return m_messages.empty() ? CMessage{} : m_messages.back();
}

std::size_t CRecordingReporter::PendingAnswers() const {
    std::lock_guard lock(m_mutex);
    return m_answers.size();
}

// The default answer survives a clear; the recorded boxes and the unused answers go.
void CRecordingReporter::Clear() {
    std::lock_guard lock(m_mutex);
    m_messages.clear();
    m_answers.clear();
}
