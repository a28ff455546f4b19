// Snapshots of the style, the locked undo list and its trimming worker.
#include "app/document/UndoEntry.h"

#include "model/elements/GStyle.h"

CUndoEntry::~CUndoEntry() { delete m_pStyle; }

CUndoList::~CUndoList() {
    StopTrimming();
    Clear();
}

int CUndoList::GetCount() const {
    std::lock_guard<std::mutex> lock(m_UndoListLock);
    return static_cast<int>(m_entries.size());
}

void CUndoList::AddTail(CUndoEntryPtr entry) {
    std::lock_guard<std::mutex> lock(m_UndoListLock);
    m_entries.push_back(std::move(entry));
}

CUndoEntryPtr CUndoList::Released(CUndoEntryPtr entry) const {
    if (entry && m_releaseWait) m_releaseWait(entry->m_pStyle);
    return entry;
}

CUndoEntryPtr CUndoList::RemoveTail() {
    CUndoEntryPtr entry;
    {
        std::lock_guard<std::mutex> lock(m_UndoListLock);
        if (m_entries.empty()) return nullptr;
        entry = std::move(m_entries.back());
        m_entries.pop_back();
    }
    return Released(std::move(entry));
}

CUndoEntryPtr CUndoList::RemoveHeadIfAtLeast(int atLeast) {
    CUndoEntryPtr entry;
    {
        std::lock_guard<std::mutex> lock(m_UndoListLock);
        if (m_entries.empty() || static_cast<int>(m_entries.size()) < atLeast) return nullptr;
        entry = std::move(m_entries.front());
        m_entries.pop_front();
    }
    return Released(std::move(entry));
}

CUndoEntryPtr CUndoList::RemoveHeadIfExactly(int count) {
    CUndoEntryPtr entry;
    {
        std::lock_guard<std::mutex> lock(m_UndoListLock);
        if (m_entries.empty() || static_cast<int>(m_entries.size()) != count) return nullptr;
        entry = std::move(m_entries.front());
        m_entries.pop_front();
    }
    return Released(std::move(entry));
}

void CUndoList::Clear() {
    std::list<CUndoEntryPtr> taken;
    {
        std::lock_guard<std::mutex> lock(m_UndoListLock);
        taken.swap(m_entries);
    }
    // The styles are deleted after the lock is released.
    for (CUndoEntryPtr& entry : taken) entry = Released(std::move(entry));
}

const CGStyle* CUndoList::PeekStyle(int i) const {
    std::lock_guard<std::mutex> lock(m_UndoListLock);
    if (i < 0 || i >= static_cast<int>(m_entries.size())) return nullptr;
    auto it = m_entries.begin();
    std::advance(it, i);
    return (*it)->m_pStyle;
}

void CUndoList::WaitWhileFull() {
    // Without a running worker nothing would ever make room: waiting then
    // would hang the program, so the push goes on.
    while (GetCount() >= kPushWaitAt && IsTrimming()) std::this_thread::sleep_for(GetStepInterval());
}

void CUndoList::SetStepInterval(std::chrono::milliseconds step) {
    std::lock_guard<std::mutex> lock(m_workerLock);
    m_step = step;
}

std::chrono::milliseconds CUndoList::GetStepInterval() const {
    std::lock_guard<std::mutex> lock(m_workerLock);
    return m_step;
}

void CUndoList::StartTrimming() {
    std::lock_guard<std::mutex> lock(m_workerLock);
    if (m_bRunning) return;
    m_bStop = false;
    m_bRunning = true;
    m_worker = std::thread(&CUndoList::UndoTrimThreadProc, this);
}

void CUndoList::StopTrimming() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(m_workerLock);
        if (!m_bRunning) return;
        m_bStop = true;
        worker = std::move(m_worker);
    }
    m_UndoTrimStopSignal.notify_all();
    worker.join();
    std::lock_guard<std::mutex> lock(m_workerLock);
    m_bRunning = false;
}

bool CUndoList::IsTrimming() const {
    std::lock_guard<std::mutex> lock(m_workerLock);
    return m_bRunning && !m_bStop;
}

void CUndoList::UndoTrimThreadProc() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_workerLock);
            if (m_UndoTrimStopSignal.wait_for(lock, m_step, [this] { return m_bStop; })) return;
        }
        // At most one entry per cycle; it is deleted outside the list's lock.
        CUndoEntryPtr oldest = RemoveHeadIfAtLeast(kTrimAt);
    }
}
