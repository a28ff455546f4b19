// The photo window's worker: it takes the queued pictures one after the
// other, loads each, recognises it whenever the user asks and moves on once
// the user has finished it. It never polls: each wait is on m_WorkerWake
// under m_DataLock, and whoever changes the queue or a flag it waits on
// (new files, a recognition request, a finished picture, a stop) does so
// under the lock and wakes it. The lock is released for loading and
// recognising, which take it themselves to store their results.
#include "digitize/photo/OPRWnd.h"

#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "platform/MessageReporter.h"

#include <algorithm>

int COPRHost::ShowMessage(const std::string& text, UINT flags) { return VLMessageBox(text, flags); }

int COPRWnd::Say(const std::string& text, UINT flags) {
    return m_pHost ? m_pHost->ShowMessage(text, flags) : VLMessageBox(text, flags);
}

void COPRWnd::StartWorker() {
    if (m_Worker.joinable()) return;
    {
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        m_bStopWorker = 0;
        m_StopRecognition = 0;
        m_WorkerEntry = -1;
        m_WorkerNext = 0;
    }
    m_Worker = std::thread([this] { WorkerProc(); });
}

void COPRWnd::RequestStopWorker() {
    {
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        m_bStopWorker = 1;
    }
    m_StopRecognition = 1;
    WakeWorker();
}

void COPRWnd::StopWorker() {
    if (!m_Worker.joinable()) return;
    RequestStopWorker();
    m_Worker.join();
}

void COPRWnd::FinishPicture() {
    {
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        m_bPictureOpen = 0;
        ++m_nPictureSerial;
    }
    WakeWorker();
}

void COPRWnd::RequestRecognition() {
    // The style is the interface thread's: its unit is taken with the request.
    const CGStyle* style = GetCurrentStyle();
    const int units = style && style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : 100;
    {
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        m_nRequestUnitsPerMM = units;
        m_bRecogniseRequest = 1;
        m_bPictureOpen = 1;
    }
    WakeWorker();
}

int COPRWnd::PicturesQueuedBehind() {
    std::lock_guard<std::recursive_mutex> lock(m_DataLock);
    const int count = static_cast<int>(m_PictureFiles.GetCount());
    const int done = m_WorkerEntry >= 0 ? m_WorkerEntry + 1 : m_WorkerNext;
    return std::max(0, count - done);
}

int COPRWnd::WorkerWakeups() {
    std::lock_guard<std::recursive_mutex> lock(m_DataLock);
    return m_nWorkerWakeups;
}

template <class Pred>
bool COPRWnd::WorkerWait(std::unique_lock<std::recursive_mutex>& lock, Pred pred) {
    while (!m_bStopWorker && !pred()) {
        m_WorkerWake.wait(lock);
        ++m_nWorkerWakeups;
    }
    return !m_bStopWorker;
}

void COPRWnd::RunRecognition(bool clearFirst) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        if (clearFirst) ClearRecognition();
        m_bRecognising = 1;
    }
    RecognisePhoto();
    {
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        m_bRecognising = 0;
        m_bRecogniseRequest = 0;
    }
    if (m_pHost) m_pHost->RecognitionEnded();
}

void COPRWnd::WorkerProc() {
    std::unique_lock<std::recursive_mutex> lock(m_DataLock);
    for (;;) {
        // Idle until a file is queued.
        if (!WorkerWait(lock, [this] { return m_WorkerNext < static_cast<int>(m_PictureFiles.GetCount()); })) break;
        const int entry = m_WorkerNext;
        const int length = static_cast<int>(m_PictureFiles.GetCount());
        const std::string path = m_PictureFiles.GetAt(m_PictureFiles.FindIndex(entry));
        m_WorkerEntry = entry;
        m_WorkerNext = entry + 1;
        lock.unlock();
        LoadPhotoFile(path);
        lock.lock();
        // Files chosen while this one loaded finish it at once: their
        // choice cleared m_bPictureOpen before there was a picture to open.
        const bool overtaken = static_cast<int>(m_PictureFiles.GetCount()) > length;
        m_bPictureOpen = overtaken ? 0 : 1;
        lock.unlock();
        if (m_pHost && !overtaken) m_pHost->PictureLoaded();
        lock.lock();
        // A scanned picture under manual recognition has its traced items
        // cleared before its first recognition too; otherwise only a repeated
        // recognition clears the last one's.
        bool clearFirst = !PhotoUseCamera() && PhotoManualRecognition();
        bool stopped = false;
        for (;;) {
            if (!WorkerWait(lock, [this] { return !m_bPictureOpen || m_bRecogniseRequest; })) {
                stopped = true;
                break;
            }
            if (!m_bPictureOpen) break;
            lock.unlock();
            RunRecognition(clearFirst);
            clearFirst = true;
            lock.lock();
        }
        if (stopped) break;
        // Finished: new files chosen meanwhile drop every older entry with
        // this one; otherwise only this entry goes.
        const int count = static_cast<int>(m_PictureFiles.GetCount());
        if (count > length) {
            for (int k = 0; k < length; ++k) m_PictureFiles.RemoveHead();
            m_WorkerNext = 0;
        } else {
            m_PictureFiles.RemoveAt(m_PictureFiles.FindIndex(entry));
            m_WorkerNext = entry;
        }
        m_WorkerEntry = -1;
    }
    lock.unlock();
    if (m_pHost) m_pHost->WorkerEnded();
}
