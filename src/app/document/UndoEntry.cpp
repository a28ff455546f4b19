// Snapshots of the style, the locked undo list and its trimming worker.
#include "app/document/UndoEntry.h"

#include "app/document/DesignFileCodec.h"
#include "model/elements/GStyle.h"

#include <unordered_set>
#include <utility>

CUndoEntry::CUndoEntry(CGStyle* style) : m_pStyle(style) {}

CUndoEntry::CUndoEntry(std::shared_ptr<const CSavedForm> savedForm) : m_savedForm(std::move(savedForm)) {}

CUndoEntry::~CUndoEntry() { delete m_pStyle; }

CGStyle* CUndoEntry::TakeStyle() {
    if (m_pStyle) return std::exchange(m_pStyle, nullptr);
    if (m_peeked) return m_peeked.release();
    if (!m_savedForm) return nullptr;
    return StyleFromSavedForm(*m_savedForm).release();
}

const CGStyle* CUndoEntry::Peek() const {
    if (m_pStyle || !m_savedForm) return m_pStyle;
    if (!m_peeked) m_peeked = StyleFromSavedForm(*m_savedForm);
    return m_peeked.get();
}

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
    if (entry && m_releaseWait && entry->GetHeldStyle()) m_releaseWait(entry->GetHeldStyle());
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
    return (*it)->Peek();
}

std::size_t CUndoList::GetSavedBytes() const {
    std::lock_guard<std::mutex> lock(m_UndoListLock);
    std::unordered_set<const std::vector<BYTE>*> blocks;
    std::size_t bytes = 0;
    for (const CUndoEntryPtr& entry : m_entries) {
        if (!entry->GetSavedForm()) continue;
        for (const CSavedForm::CPart& part : entry->GetSavedForm()->Parts())
            if (blocks.insert(part.block.get()).second) bytes += part.block->size();
    }
    return bytes;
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
