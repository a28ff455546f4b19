// CUndoEntry, one snapshot of the style, and CUndoList, the undo list guarded
// by one lock together with its trimming worker: a thread that deletes the
// oldest snapshot, one per step, while too many stand, so that a burst of
// pushes never keeps more than about 20 full copies of the style for long.
#pragma once

#include "platform/Types.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class CGStyle;

// Owns its style; set m_pStyle to null to take the style out before deleting.
class CUndoEntry : public CObject {
public:
    explicit CUndoEntry(CGStyle* style) : m_pStyle(style) {}
    ~CUndoEntry() override;
    CUndoEntry(const CUndoEntry&) = delete;
    CUndoEntry& operator=(const CUndoEntry&) = delete;

    CGStyle* m_pStyle;
};

using CUndoEntryPtr = std::unique_ptr<CUndoEntry>;

// A list of snapshots, oldest first. Every operation takes the list's lock for
// itself; entries taken out are deleted after the lock is released.
class CUndoList {
public:
    // The worker deletes the oldest entry while at least this many stand.
    static constexpr int kTrimAt = 20;
    // A push waits while at least this many stand.
    static constexpr int kPushWaitAt = 30;
    static constexpr std::chrono::milliseconds kDefaultStep{500};

    CUndoList() = default;
    ~CUndoList();
    CUndoList(const CUndoList&) = delete;
    CUndoList& operator=(const CUndoList&) = delete;

    int GetCount() const;
    bool IsEmpty() const { return GetCount() == 0; }
    void AddTail(CUndoEntryPtr entry);
    // Null when the list is empty.
    CUndoEntryPtr RemoveTail();
    // The oldest entry, when the list holds at least `atLeast` entries.
    CUndoEntryPtr RemoveHeadIfAtLeast(int atLeast);
    // The oldest entry when the list holds exactly `count` entries.
    CUndoEntryPtr RemoveHeadIfExactly(int count);
    void Clear();
    // Called, outside the list's lock, with the style of every entry taken
    // out of the list before the taker gets or deletes it: a writer still
    // reading the snapshot is waited for. Set while no other thread uses the list.
    void SetReleaseWait(std::function<void(const CGStyle*)> wait) { m_releaseWait = std::move(wait); }
    // The style of the entry at index i (0 the oldest); for tests and tools
    // that look without taking.
    const CGStyle* PeekStyle(int i) const;

    // The push's wait: sleeps one step at a time, without the lock, while at
    // least kPushWaitAt entries stand. Returns at once when none of them is
    // going to be trimmed (the worker is not running).
    void WaitWhileFull();

    // The trimming worker. The step is the worker's cycle and the push's wait
    // step; tests shorten it.
    void SetStepInterval(std::chrono::milliseconds step);
    std::chrono::milliseconds GetStepInterval() const;
    void StartTrimming();
    // Signals the worker and waits for it; it ends within one step and
    // deletes nothing afterwards.
    void StopTrimming();
    bool IsTrimming() const;

private:
    void UndoTrimThreadProc();
    CUndoEntryPtr Released(CUndoEntryPtr entry) const;

    std::function<void(const CGStyle*)> m_releaseWait;

    mutable std::mutex m_UndoListLock;
    std::list<CUndoEntryPtr> m_entries;

    mutable std::mutex m_workerLock;
    std::condition_variable m_UndoTrimStopSignal;
    bool m_bStop = false;
    bool m_bRunning = false;
    std::chrono::milliseconds m_step{kDefaultStep};
    std::thread m_worker;
};
