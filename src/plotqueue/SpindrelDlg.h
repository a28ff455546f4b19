// The main window of the plot-queue program without its widgets: the queue, the folder
// scan, the port, the sender thread and every command of the menu. A thin Qt view
// (CQtSpindrelDlg) shows the rows and forwards events; tests drive it directly.
// Owner of every queued item; the item being sent is shared with the sender thread,
// its state and percentage only under m_senderLock.
#pragma once

#include "plotqueue/PlotFile.h"
#include "plotqueue/PlotPort.h"
#include "plotqueue/PlotterIni.h"
#include "plotqueue/QueueItem.h"
#include "plotqueue/SenderChannel.h"
#include "plotqueue/SpindrelPaths.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CSpindrelUi;

// What the user is told when a port does not open: the device, the system's
// reason, and the line of the port map file that named the device (or that the
// default rule did, or that no device was found).
std::string PortOpenFailureText(const std::string& portName, const CPortOpenResult& result,
                                const std::string& mapFile);

struct CSpindrelTimings {
    int m_nTimerMs = 500;        // period of the scan timer
    int m_nRetryTicks = 1200;    // a busy port is tried again once the tick count exceeds it
    int m_nBlockSize = 512;      // one write and one progress message
    CPortTimings m_port;
};

// Parameters of one send, handed to the sender thread.
struct CSenderParams {
    CSenderChannel* m_pChannel = nullptr;
    CPlotPort* m_pPort = nullptr;
    int m_fdData = -1;
    long long m_nLength = 0;
    CQueueItem* m_pItem = nullptr;
    std::mutex* m_pLock = nullptr;
    int m_nBlockSize = 512;
    std::atomic<bool>* m_pDone = nullptr;
};

// Copies the data file to the port block by block while the item stays in the sending
// state; reports every block, the end or the failure through the channel.
unsigned SendThreadProc(CSenderParams params);

class CSpindrelDlg {
public:
    // Opens a port by its name (no colon) with the serial settings.
    using CPortOpener = std::function<CPortOpenResult(const std::string&, const CSerialSettings&)>;
    enum { IDT_SCAN = 1 };

    struct CRow {
        std::string m_strName;   // file name and extension
        std::string m_strState;  // state text, with the percentage while sending
    };

    // Reads "Plotter.ini" into the port name, the serial settings, the data folder
    // and the configured flag.
    CSpindrelDlg(CSpindrelPaths paths, CSpindrelUi& ui, CSpindrelTimings timings = {});
    ~CSpindrelDlg();
    CSpindrelDlg(const CSpindrelDlg&) = delete;
    CSpindrelDlg& operator=(const CSpindrelDlg&) = delete;

    void SetPortOpener(CPortOpener opener) { m_fnOpenPort = std::move(opener); }
    CSenderChannel& Channel() { return m_channel; }
    const CSpindrelTimings& Timings() const { return m_timings; }
    const CSpindrelPaths& Paths() const { return m_paths; }

    void OnInitDialog();
    void OnTimer(int id);
    void ScanFolders();
    void DispatchQueue();
    void OpenPort();
    void StartSending();
    // Handles a message of the sender thread, waiting up to waitMs for one.
    bool PumpSender(int waitMs);
    // Ends the running send: the item goes back to waiting. Keeps serving the sender's
    // messages meanwhile, so the thread always reaches its end.
    void StopSender();

    void OnOpen();
    void OnDelete();
    bool OnUpdateDelete() const { return !m_selected.empty(); }
    // Paused items selected in the list are queued for sending again.
    void OnSendAgain();
    bool OnUpdateSendAgain() const;
    void OnCommSetup();
    bool OnUpdateCommSetup() const { return !m_bPortBusy; }
    void OnDataDir();
    void OnAbout();
    void OnExit();
    void OnClose();
    void OnCancel();
    void OnOK();
    void OnDestroy();
    // A path handed over by a second start; an empty one only asks for the window.
    void OnRemoteFile(const std::string& path);

    void SetExitWhenDone(bool exitWhenDone) { m_bExitWhenDone = exitWhenDone ? 1 : 0; }
    const std::vector<CRow>& Rows() const { return m_rows; }
    // Changes whenever the rows are rebuilt (which clears the selection), and stays
    // while only their texts change.
    int ListGeneration() const { return m_nListGeneration; }
    void SetSelectedRows(std::vector<int> rows) { m_selected = std::move(rows); }

    // Read-only views for the window and for tests.
    std::vector<CQueueItem> QueueSnapshot() const;
    bool IsPortOpen() const { return m_pPort != nullptr; }
    bool IsPortBusy() const { return m_bPortBusy != 0; }
    bool IsConfigured() const { return m_bConfigured != 0; }
    bool IsSending() const { return m_pSending != nullptr; }
    int TickCount() const { return m_nTickCount; }
    const std::string& DataFolder() const { return m_strDataFolder; }
    const std::string& PortName() const { return m_strPortName; }
    const CSerialSettings& Serial() const { return m_serial; }
    // The status line: why the queue is held back (the port did not open), or what
    // last happened to a send; empty when there is nothing to say.
    const std::string& StatusText() const { return m_strStatus; }

private:
    void ReadSettings(bool withDataFolder);
    void ScanFolder(const std::string& folder, bool exactNames, bool* added);
    bool IsQueued(const std::string& path, bool exactNames) const;
    bool HasWaiting() const;
    void RemoveItem(CQueueItem* item, bool deleteFile);
    void HandleSenderMessage(const CSenderMessage& message, bool stopping);
    // The sender's messages: a block written, the file sent, the send failed.
    void OnSendProgress();
    void OnFileSent(bool stopping);
    void OnSendFailed(const std::string& why, bool stopping);
    // The file was cut, rewritten or replaced while it was sent: it is kept and waits.
    void OnFileChanged(bool stopping);
    void FinishSend();
    void ClosePort();
    void RebuildList();
    void UpdateProgressText();
    std::string StateText(const CQueueItem& item) const;
    bool InWatchedFolder(const std::string& path) const;

    CSpindrelPaths m_paths;
    CSpindrelUi& m_ui;
    CSpindrelTimings m_timings;
    CPortOpener m_fnOpenPort;

    std::vector<CRow> m_rows;
    std::vector<CQueueItem*> m_rowItems;  // the item of each row
    std::vector<int> m_selected;
    int m_nListGeneration = 0;
    int m_bExitRequested = 0;
    std::vector<std::unique_ptr<CQueueItem>> m_queue;
    std::string m_strDataFolder;
    std::string m_strPortName;  // with ':' appended; empty when none is configured
    std::unique_ptr<CPlotPort> m_pPort;
    CSerialSettings m_serial;
    int m_bConfigured = 0;
    int m_bNoPortWarned = 0;
    int m_bOpenFailWarned = 0;  // the port did not open: its reason is shown
    std::string m_strStatus;
    int m_bPortBusy = 0;
    int m_nTickCount = 0;
    CPlotFile m_dataFile;
    int m_bExitWhenDone = 0;

    CSenderChannel m_channel;
    CQueueItem* m_pSending = nullptr;
    std::thread m_sender;
    std::atomic<bool> m_bSenderDone{true};
    mutable std::mutex m_senderLock;
};
