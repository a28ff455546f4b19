// One queued plot file of the plot-queue program. The item being sent is shared with
// the sender thread: its state and percentage are read and written under the sender
// lock of CSpindrelDlg; every other field belongs to the user-interface thread.
#pragma once

#include <string>

class CQueueItem {
public:
    enum EState : int { Sending = 0, Waiting = 1, Paused = 2 };

    CQueueItem() = default;
    CQueueItem(std::string fileName, int state, bool deleteAfterSend)
        : m_strFileName(std::move(fileName)), m_nState(state),
          m_bDeleteAfterSend(deleteAfterSend ? 1 : 0) {}

    std::string m_strFileName;  // full path
    int m_nState = Waiting;
    int m_bDeleteAfterSend = 1;  // delete the file when it leaves the queue after sending
    double m_dPercent = 0.0;     // 0 to 100
    // Why a waiting item is held back for now (the port did not open, its file changed
    // while it was sent); shown in its row until the next send of it starts.
    std::string m_strNote;
};
