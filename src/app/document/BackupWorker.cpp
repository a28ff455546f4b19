// The backup worker's thread, its queue of one and the waits.
#include "app/document/BackupWorker.h"
#include "app/document/DocumentStrings.h"

#include <utility>

CBackupWorker::CBackupWorker(Writer writer, Discard discard)
    : m_writer(std::move(writer)), m_discard(std::move(discard)) {}

CBackupWorker::~CBackupWorker() { Stop(); }

void CBackupWorker::Submit(CBackupJob job) {
    std::optional<CBackupJob> dropped;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_waiting) {
            ++m_nReplaced;
            dropped = std::move(m_waiting);
        }
        m_waiting = std::move(job);
        if (!m_thread.joinable()) {
            m_bStop = false;
            m_thread = std::thread(&CBackupWorker::Run, this);
        }
    }
    m_wake.notify_one();
    // Out of the queue, the dropped job's snapshot belongs to its list alone.
    if (dropped && m_discard) m_discard(*dropped);
}

void CBackupWorker::WaitFor(const CGStyle* style) {
    if (!style) return;
    std::unique_lock<std::mutex> lock(m_lock);
    m_done.wait(lock, [&] { return m_pWriting != style && !(m_waiting && m_waiting->style == style); });
}

void CBackupWorker::WaitIdle() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_done.wait(lock, [&] { return !m_bBusy && !m_waiting; });
}

void CBackupWorker::Stop() {
    std::thread thread;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_done.wait(lock, [&] { return !m_bBusy && !m_waiting; });
        m_bStop = true;
        thread = std::move(m_thread);
    }
    m_wake.notify_all();
    if (thread.joinable()) thread.join();
}

std::string CBackupWorker::TakeFailure() {
    std::lock_guard<std::mutex> lock(m_lock);
    return std::exchange(m_strUntold, std::string());
}

int CBackupWorker::GetWrittenCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nWritten;
}

int CBackupWorker::GetFailedCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nFailed;
}

int CBackupWorker::GetReplacedCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nReplaced;
}

void CBackupWorker::Run() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [&] { return m_bStop || m_waiting; });
        if (!m_waiting) return;  // stopping with nothing left
        CBackupJob job = std::move(*m_waiting);
        m_waiting.reset();
        m_pWriting = job.style;
        m_bBusy = true;
        lock.unlock();
        std::string failure;
        try {
            failure = m_writer(job);
        } catch (...) {
            // Nothing a writer throws may end the program from this thread;
            // the writer reports the failures it knows by their causes.
            failure = LoadResString(IDS_SAVE_WRITE_ERROR);
        }
        lock.lock();
        m_pWriting = nullptr;
        m_bBusy = false;
        if (failure.empty()) {
            ++m_nWritten;
            m_bFailing = false;
        } else {
            ++m_nFailed;
            // One message for a run of failures: a full disk fails every step.
            if (!m_bFailing) m_strUntold = failure;
            m_bFailing = true;
        }
        m_done.notify_all();
    }
}
