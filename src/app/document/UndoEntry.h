// CUndoEntry, one snapshot of the style, and CUndoList, the undo list guarded
// by one lock together with its trimming worker: a thread that deletes the
// oldest snapshot, one per step, while too many stand, so that a burst of
// pushes never keeps more than about 20 snapshots for long.
// A snapshot pushed before a change is the style's saved form (the bytes of a
// backup file, a few bytes a point and size, in parts: a part a piece, those
// alike shared with the form before, so a step that changed one piece holds
// about that piece), read back into a style when an Undo takes it. A whole
// copy held every element, list node and per-size array as its own
// allocation: four times the bytes of the form alone and three times its
// time. The style an Undo or Redo replaces goes to the other list as its saved
// form too (the style itself deleted once the restored one has taken its
// place), or as it is where the codec gives no form or a tool's Cancel drops
// the entry at once.
#pragma once

#include "platform/Types.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CGStyle;
class CSavedForm;

// Either a style (a whole copy, or a style an Undo or Redo replaced that has no
// saved form) or the
// saved form of one (CStyleCodec::SavedForm). Owns its style; TakeStyle hands
// it over.
class CUndoEntry : public CObject {
public:
    explicit CUndoEntry(CGStyle* style);
    explicit CUndoEntry(std::shared_ptr<const CSavedForm> savedForm);
    ~CUndoEntry() override;
    CUndoEntry(const CUndoEntry&) = delete;
    CUndoEntry& operator=(const CUndoEntry&) = delete;

    // The style, read from the saved form if that is what the entry holds;
    // the caller owns it. Null when the saved form does not read (the entry
    // is left as it was).
    CGStyle* TakeStyle();
    // The style held (null for a saved form), as the backup waits for it.
    const CGStyle* GetHeldStyle() const { return m_pStyle; }
    // The style, read from the saved form once, for a look without taking.
    const CGStyle* Peek() const;
    // The saved form held (null for a style).
    const std::shared_ptr<const CSavedForm>& GetSavedForm() const { return m_savedForm; }

private:
    CGStyle* m_pStyle = nullptr;
    std::shared_ptr<const CSavedForm> m_savedForm;
    mutable std::unique_ptr<CGStyle> m_peeked;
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
    // that look without taking. A saved form is read for it and kept with the
    // entry.
    const CGStyle* PeekStyle(int i) const;
    // Bytes the saved forms of the list hold, each shared block once.
    std::size_t GetSavedBytes() const;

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
