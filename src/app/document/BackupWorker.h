// The per-step backup off the editing thread: once an edit is finished the
// document hands the worker the style's saved form (or a copy) and returns. The worker writes
// one snapshot at a time through the backup step (temporary file, rename,
// recovery index); a newer snapshot replaces one still waiting. Whoever takes
// a snapshot out of the undo list waits until the worker is done with it, and
// closing waits for the write in progress. A failure is kept for the editing
// thread to tell the user once, however many backups fail in a row.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class CGStyle;
class CSavedForm;
class CStyleCodec;

struct CBackupJob {
    CGStyle* style = nullptr;        // the snapshot; no one else touches it meanwhile
    std::string docPathName;         // the document's name at the push
    bool byStyleName = false;
    CStyleCodec* codec = nullptr;    // the codec at the push
    // A copy taken for the backup alone (not in the undo list): the job owns it.
    std::shared_ptr<CGStyle> owned;
    // In place of a style: its saved form, the backup file's bytes as they
    // are (shared with the undo entry, which therefore never waits for it).
    std::shared_ptr<const CSavedForm> savedForm;
};

class CBackupWorker {
public:
    // Writes one job; returns empty when written, else the message for the user.
    using Writer = std::function<std::string(const CBackupJob&)>;

    // Called, on the submitting thread, for a job dropped unwritten.
    using Discard = std::function<void(const CBackupJob&)>;

    explicit CBackupWorker(Writer writer, Discard discard = {});
    // Writes what waits, then ends the thread.
    ~CBackupWorker();
    CBackupWorker(const CBackupWorker&) = delete;
    CBackupWorker& operator=(const CBackupWorker&) = delete;

    // Queues the job; a job still waiting is dropped for it. Starts the thread
    // on first use.
    void Submit(CBackupJob job);
    // Returns once no waiting or running job holds the style; a job waiting
    // for it is written first.
    void WaitFor(const CGStyle* style);
    // Returns once nothing waits and nothing is written.
    void WaitIdle();
    // WaitIdle, then the thread ends; a later Submit starts it again.
    void Stop();
    // The message of the first failure since the last success, once; empty
    // when there is nothing new to tell.
    std::string TakeFailure();
    // Jobs written, failed and dropped for a newer one (tests and benchmarks).
    int GetWrittenCount() const;
    int GetFailedCount() const;
    int GetReplacedCount() const;

private:
    void Run();

    Writer m_writer;
    Discard m_discard;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;  // a job or the stop for the thread
    std::condition_variable m_done;  // a job finished, for the waits
    std::optional<CBackupJob> m_waiting;
    const CGStyle* m_pWriting = nullptr;
    bool m_bBusy = false;  // a job is being written (its style may be null)
    bool m_bStop = false;
    bool m_bFailing = false;
    std::string m_strUntold;
    int m_nWritten = 0, m_nFailed = 0, m_nReplaced = 0;
    std::thread m_thread;
};
