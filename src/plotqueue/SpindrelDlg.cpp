// The queue, folder scan, port, sender and commands of the plot-queue program.
#include "plotqueue/SpindrelDlg.h"

#include "plotqueue/CommSetupDlg.h"
#include "plotqueue/DataDirDlg.h"
#include "plotqueue/SpindrelStrings.h"
#include "plotqueue/SpindrelUi.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A printf form of the string table with its values (positional forms allowed).
template <typename... Args>
std::string FormatSpindrelString(int id, Args... args) {
    // The first snprintf only counts, so no text is cut off: a result of 12 characters gets a
    // 13-byte buffer, because snprintf also writes a terminating null, and is then trimmed to 12.
    // An empty or failed result yields the unformatted form.
    const std::string form = LoadSpindrelString(id);
    const int length = std::snprintf(nullptr, 0, form.c_str(), args...);
    if (length <= 0) return form;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), form.c_str(), args...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

// After the common first line comes either the hint that the name has no device, or the device
// with its reason and the place of its mapping: a line of the map file, or the default when
// mapLine is 0. OpenPort turns the newlines into spaces for the row and status line.
std::string PortOpenFailureText(const std::string& portName, const CPortOpenResult& result,
                                const std::string& mapFile) {
    std::string text = LoadSpindrelString(IDS_PORT_OPEN_FAILED) + "\n";
    if (result.m_device.path.empty())
        return text + FormatSpindrelString(IDS_PORT_NO_DEVICE, portName.c_str(), mapFile.c_str());
    text += FormatSpindrelString(IDS_PORT_DEVICE_REASON, result.m_device.path.c_str(), result.m_strError.c_str());
    text += "\n";
    if (result.m_device.mapLine > 0)
        text += FormatSpindrelString(IDS_PORT_MAPPED_LINE, portName.c_str(), mapFile.c_str(), result.m_device.mapLine);
    else
        text += FormatSpindrelString(IDS_PORT_MAPPED_DEFAULT, portName.c_str(), mapFile.c_str());
    return text;
}

// Runs on the sender thread with its own copy of the parameters, but the port, item, lock, channel
// and file descriptor behind them stay with the dialog, which must join this thread before it
// frees or closes them. An item state other than Sending is the stop signal; it is checked before
// each block and, through the callback, by Write.
unsigned SendThreadProc(CSenderParams p) {
    std::vector<unsigned char> block(static_cast<std::size_t>(p.m_nBlockSize));
    long long total = 0;
    const auto sending = [&] {
        std::lock_guard guard(*p.m_pLock);
        return p.m_pItem->m_nState == CQueueItem::Sending;
    };
    const auto fail = [&](std::string why) {
        p.m_pChannel->Send({CSenderMessage::SendFailed, std::move(why)});
    };
    while (sending()) {
        ssize_t n = read(p.m_fdData, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fail(std::strerror(errno));
            break;
        }
        // End of file. An empty file arrives here on the first read with total 0 equal to length
        // 0, so it counts as sent.
        if (n == 0) {
            // Fewer or more bytes than the file held when the send began: it was
            // cut or rewritten meanwhile, and what the plotter got is no whole file.
            if (total != p.m_nLength) {
                p.m_pChannel->Send({CSenderMessage::FileChanged, {}});
                break;
            }
            {
                std::lock_guard guard(*p.m_pLock);
                p.m_pItem->m_dPercent = 100.0;
            }
            p.m_pChannel->Send({CSenderMessage::Progress, {}});
            p.m_pChannel->Send({CSenderMessage::FileSent, {}});
            break;
        }
        std::string why;
        const CPlotPort::EWrite written = p.m_pPort->Write(
            block.data(), static_cast<std::size_t>(n), [&] { return !sending(); }, &why);
        // A stopped send posts no last message: StopSender changed the state itself and watches
        // m_pDone instead.
        if (written == CPlotPort::Stopped) break;
        if (written == CPlotPort::Failed) {
            fail(why);
            break;
        }
        total += n;
        {
            // With a 10000-byte file and 4096-byte blocks the item passes through 41.0, 81.9 and
            // 100.0 percent, rounded as the list shows them.
            std::lock_guard guard(*p.m_pLock);
            // A file that grew after its length was taken would pass 100.
            p.m_pItem->m_dPercent =
                p.m_nLength > 0 ? std::min(100.0, static_cast<double>(total) /
                                                      static_cast<double>(p.m_nLength) * 100.0)
                                : 100.0;
        }
        p.m_pChannel->Send({CSenderMessage::Progress, {}});
    }
    // Set after the last Send has returned, so StopSender goes on serving messages for as long as
    // one can still be posted.
    p.m_pDone->store(true);
    return 0;
}

CSpindrelDlg::CSpindrelDlg(CSpindrelPaths paths, CSpindrelUi& ui, CSpindrelTimings timings)
    : m_paths(std::move(paths)), m_ui(ui), m_timings(timings) {
    // The name is mapped to its device anew at each open. COM1 is opened with the serial settings
    // in force, LPT1 as a port that is not serial. The device goes into the result because
    // PortOpenFailureText needs its path and map line.
    m_fnOpenPort = [this](const std::string& name, const CSerialSettings& serial) {
        const bool isSerial = name.compare(0, 3, "COM") == 0;
        const CPortDevice device = FindPortDevice(m_paths.PortMapPath(), name);
        CPortOpenResult result = OpenDevicePort(device.path, isSerial, serial, m_timings.m_port);
        result.m_device = device;
        return result;
    };
    ReadSettings(true);
}

CSpindrelDlg::~CSpindrelDlg() { OnDestroy(); }

// Without a readable settings file the program counts as not configured, and the warning flag is
// cleared so that DispatchQueue warns again. withDataFolder is false after the port setup, which
// must not replace the data folder in use.
void CSpindrelDlg::ReadSettings(bool withDataFolder) {
    std::optional<CPlotterIni> ini = CPlotterIni::Read(m_paths.IniPath());
    if (!ini) {
        m_bConfigured = 0;
        m_bNoPortWarned = 0;
        if (withDataFolder) m_strDataFolder = m_paths.PlotFolder();
        return;
    }
    // COM2 in the file becomes "COM2:" here; OpenPort takes the colon off again.
    m_strPortName = ini->m_strPort ? *ini->m_strPort + ":" : std::string();
    // Values the file lacks keep what the fields held.
    ini->FillSerial(&m_serial);
    if (withDataFolder) m_strDataFolder = ResolveDataFolder(ini->m_strDataFolder, m_paths.m_strDataRoot);
    m_bConfigured = 1;
}

void CSpindrelDlg::OnInitDialog() {
    std::error_code ec;
    fs::create_directories(m_paths.PlotFolder(), ec);
    RebuildList();
}

void CSpindrelDlg::OnTimer(int id) {
    ++m_nTickCount;
    if (id != IDT_SCAN) return;
    ScanFolders();
    DispatchQueue();
}

// With exactNames false, A.PLT and a.plt count as the same file; with true they are two files and
// both can be queued.
bool CSpindrelDlg::IsQueued(const std::string& path, bool exactNames) const {
    return std::any_of(m_queue.begin(), m_queue.end(), [&](const auto& item) {
        return exactNames ? item->m_strFileName == path : EqualNoCase(item->m_strFileName, path);
    });
}

// The folder must end in a slash, since the file name is simply appended to it. A folder that
// cannot be read sets ec and adds nothing. Files already queued, even paused ones, are passed
// over, so repeated scans do not add them twice.
void CSpindrelDlg::ScanFolder(const std::string& folder, bool exactNames, bool* added) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind)) continue;
        const std::string path = folder + it->path().filename().string();
        if (IsQueued(path, exactNames) || !IsPlotFileName(path) || !TestOpenPlotFile(path))
            continue;
        // Files found by a scan are marked for deletion after sending; otherwise the next scan
        // would find a sent file and queue it again.
        m_queue.push_back(std::make_unique<CQueueItem>(path, CQueueItem::Waiting, true));
        *added = true;
    }
}

void CSpindrelDlg::ScanFolders() {
    bool added = false;
    ScanFolder(m_paths.PlotFolder(), false, &added);
    // When both settings name the same folder, one scan is enough.
    if (!EqualNoCase(WithSlash(m_strDataFolder), m_paths.PlotFolder()))
        ScanFolder(WithSlash(m_strDataFolder), true, &added);
    if (added) RebuildList();
}

bool CSpindrelDlg::HasWaiting() const {
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [](const auto& item) { return item->m_nState == CQueueItem::Waiting; });
}

// An open port means a send is under way, and OnFileSent then starts the next item itself. This
// method only gets an idle queue going.
void CSpindrelDlg::DispatchQueue() {
    if (m_pPort || !HasWaiting()) return;
    if (m_bConfigured) {
        // A busy port is tried less often than at every scan: with m_nRetryTicks at 5 and the
        // count just reset, ticks 1 to 5 pass and the sixth opens it again.
        if (!m_bPortBusy) {
            OpenPort();
        } else if (m_nTickCount > m_timings.m_nRetryTicks) {
            OpenPort();
            m_nTickCount = 0;
        }
        if (m_pPort) StartSending();
    } else if (!m_bNoPortWarned) {
        m_ui.Activate();
        // The flag is set before the box opens, so a timer tick that arrives while the box waits
        // does not open a second one.
        m_bNoPortWarned = 1;
        m_ui.MessageBox(LoadSpindrelString(IDS_NO_PORT), CSpindrelUi::IconWarning,
                        CSpindrelUi::ButtonsOk);
    }
}

void CSpindrelDlg::OpenPort() {
    std::string name = m_strPortName;
    if (!name.empty() && name.back() == ':') name.pop_back();
    CPortOpenResult result = m_fnOpenPort(name, m_serial);
    if (result.m_eStatus == CPortOpenResult::Opened && result.m_pPort) {
        m_pPort = std::move(result.m_pPort);
        m_bPortBusy = 0;
        if (m_bOpenFailWarned) {
            m_bOpenFailWarned = 0;
            m_strStatus.clear();
            // The notes told why the port did not open, so they go from the waiting rows once it
            // is open.
            for (const auto& item : m_queue)
                if (item->m_nState == CQueueItem::Waiting) item->m_strNote.clear();
        }
        return;
    }
    if (result.m_eStatus == CPortOpenResult::Busy) {
        m_bPortBusy = 1;
        return;
    }
    // No box that waits for OK: an unattended queue tries the port again at every
    // scan and goes on by itself once it is back. The reason stands in the row of the
    // item that waits for it and in the status line.
    std::string why = PortOpenFailureText(name, result, m_paths.PortMapPath());
    std::replace(why.begin(), why.end(), '\n', ' ');
    m_strStatus = why;
    m_bOpenFailWarned = 1;
    const auto first = std::find_if(m_queue.begin(), m_queue.end(),
                                    [](const auto& item) { return item->m_nState == CQueueItem::Waiting; });
    // RebuildList drops the user's selection, so it runs only when the note is new. The same
    // failure at the next scan just refreshes the view.
    if (first != m_queue.end() && (*first)->m_strNote != why) {
        (*first)->m_strNote = why;
        RebuildList();
    } else {
        m_ui.ListChanged();
    }
}

// Needs an open port and no send in progress. It takes the first waiting item whose file opens,
// hands it to a new sender thread and returns; the rest follows through messages. Removing an item
// invalidates the iterators, so each round searches from the front again.
void CSpindrelDlg::StartSending() {
    if (!m_pPort || m_pSending) return;
    m_nTickCount = 0;
    std::vector<CQueueItem*> locked;  // being rewritten: they wait for a later tick
    for (;;) {
        auto it = std::find_if(m_queue.begin(), m_queue.end(), [&](const auto& item) {
            return item->m_nState == CQueueItem::Waiting &&
                   std::find(locked.begin(), locked.end(), item.get()) == locked.end();
        });
        if (it == m_queue.end()) break;
        CQueueItem* item = it->get();
        const CPlotFile::EOpen opened = m_dataFile.Open(item->m_strFileName);
        if (opened == CPlotFile::Locked) {
            // The item stays Waiting, so without this note the search would find it again forever.
            locked.push_back(item);
            continue;
        }
        if (opened == CPlotFile::Missing) {
            // The file is gone, so its item leaves the queue and the next one gets its turn.
            RemoveItem(item, item->m_bDeleteAfterSend != 0);
            continue;
        }
        {
            // The state must be Sending before the thread starts, because the thread's loop ends
            // at once on any other state.
            std::lock_guard guard(m_senderLock);
            item->m_nState = CQueueItem::Sending;
            item->m_dPercent = 0.0;
        }
        item->m_strNote.clear();
        m_pSending = item;
        // Cleared before the thread exists; a true left from the last send would make StopSender
        // skip serving and block in join while the sender waits in Send.
        m_bSenderDone = false;
        CSenderParams params;
        params.m_pChannel = &m_channel;
        params.m_pPort = m_pPort.get();
        params.m_fdData = m_dataFile.Fd();
        params.m_nLength = m_dataFile.Length();
        // The sender keeps this raw pointer. Items are held by unique_ptr, so adding files to the
        // queue meanwhile does not move them.
        params.m_pItem = item;
        params.m_pLock = &m_senderLock;
        params.m_nBlockSize = m_timings.m_nBlockSize;
        params.m_pDone = &m_bSenderDone;
        // Assigning to a thread that is still joinable ends the program, so the previous sender
        // must have been joined by FinishSend or StopSender.
        m_sender = std::thread(SendThreadProc, params);
        break;
    }
    // Nothing could be sent, for example because each waiting file is locked. With the port
    // closed, DispatchQueue opens it and tries again at a later scan.
    if (!m_pSending) ClosePort();
    RebuildList();
    UpdateProgressText();
}

bool CSpindrelDlg::PumpSender(int waitMs) {
    return m_channel.Serve(waitMs, [this](const CSenderMessage& m) { HandleSenderMessage(m, false); });
}

// The sender has acknowledged its last message and ends by itself.
void CSpindrelDlg::FinishSend() {
    // Join comes before Close because the sender reads from the file's descriptor until it ends.
    if (m_sender.joinable()) m_sender.join();
    m_dataFile.Close();
}

// stopping is true when StopSender serves the message: the handlers then settle the item but start
// no further send, show no box and do not end the program.
void CSpindrelDlg::HandleSenderMessage(const CSenderMessage& message, bool stopping) {
    switch (message.m_eKind) {
    case CSenderMessage::Progress: OnSendProgress(); return;
    case CSenderMessage::FileSent: OnFileSent(stopping); return;
    case CSenderMessage::SendFailed: OnSendFailed(message.m_strError, stopping); return;
    case CSenderMessage::FileChanged: OnFileChanged(stopping); return;
    }
}

void CSpindrelDlg::OnSendProgress() { UpdateProgressText(); }

void CSpindrelDlg::OnFileSent(bool stopping) {
    // The identity is taken before FinishSend closes the file it belongs to.
    const CPlotFileIdentity began = m_dataFile.Identity();
    FinishSend();
    // A file replaced under its name, or written again in place, while the old one
    // was sent is a new plot: it is kept and sent again, never deleted unsent.
    if (m_pSending && PlotFileIdentityOf(m_pSending->m_strFileName) != began) {
        OnFileChanged(stopping);
        return;
    }
    CQueueItem* sent = m_pSending;
    // StartSending returns at once while m_pSending is set, and RemoveItem frees the item, so the
    // pointer is cleared first.
    m_pSending = nullptr;
    if (sent) RemoveItem(sent, sent->m_bDeleteAfterSend != 0);
    // While stopping, the sent item only leaves the queue: no next send, no end.
    if (stopping) return;
    // The port is kept open between files and released when no item waits.
    if (m_pPort && !HasWaiting()) ClosePort();
    if (!m_pPort) {
        RebuildList();
        UpdateProgressText();
    } else {
        StartSending();
    }
    // Paused items and files that are still locked keep the queue from being empty, and so keep
    // the program open.
    if (m_bExitWhenDone && m_queue.empty()) OnOK();
}

void CSpindrelDlg::OnFileChanged(bool stopping) {
    // OnFileSent may have done this already; the joinable test in FinishSend then skips the second
    // join.
    FinishSend();
    CQueueItem* changed = m_pSending;
    m_pSending = nullptr;
    if (changed) {
        std::lock_guard guard(m_senderLock);
        changed->m_nState = CQueueItem::Waiting;
        changed->m_strNote = LoadSpindrelString(IDS_FILE_CHANGED);
    }
    // The note in the row is cleared as soon as StartSending sends the item again, so the reason
    // is put in the status text too.
    if (changed) m_strStatus = PlotFileTitle(changed->m_strFileName) + ": " + LoadSpindrelString(IDS_FILE_CHANGED);
    if (stopping) return;
    // The port stays open: the file as it is now is the next to go.
    RebuildList();
    StartSending();
}

void CSpindrelDlg::OnSendFailed(const std::string& why, bool stopping) {
    // The port vanished or stalled: keep the file, pause its item and let the queue go
    // on; the port is opened afresh for the next item.
    FinishSend();
    CQueueItem* failed = m_pSending;
    m_pSending = nullptr;
    if (failed) {
        std::lock_guard guard(m_senderLock);
        failed->m_nState = CQueueItem::Paused;
    }
    // The port may go only after the sender has been joined, since the sender writes through a raw
    // pointer to it. DispatchQueue does nothing while a port is held, so closing it is also what
    // lets the queue go on.
    ClosePort();
    RebuildList();
    if (!stopping && failed) {
        m_ui.MessageBox(LoadSpindrelString(IDS_SEND_FAILED) + "\n" +
                            PlotFileTitle(failed->m_strFileName) + "\n" + why,
                        CSpindrelUi::IconError, CSpindrelUi::ButtonsOk);
    }
}

// Moves the item out of Sending as the stop signal, then serves messages until the sender is done.
// The file stays open when the send was cut short, so the callers close it.
void CSpindrelDlg::StopSender() {
    if (!m_sender.joinable()) return;
    if (m_pSending) {
        std::lock_guard guard(m_senderLock);
        if (m_pSending->m_nState == CQueueItem::Sending) m_pSending->m_nState = CQueueItem::Waiting;
    }
    // A plain join could hang: the sender may be inside Send, waiting for this thread to handle
    // its message. A file whose last block went out just before the stop still reports FileSent
    // here and leaves the queue.
    while (!m_bSenderDone.load()) {
        m_channel.Serve(m_timings.m_port.m_nPollMs,
                        [this](const CSenderMessage& m) { HandleSenderMessage(m, true); });
    }
    // A handler that ran FinishSend has joined the thread already.
    if (m_sender.joinable()) m_sender.join();
    m_pSending = nullptr;
}

void CSpindrelDlg::ClosePort() { m_pPort.reset(); }

// The unlink comes first because the file name is freed with the item. Afterwards the pointers in
// m_rowItems are out of date until RebuildList runs.
void CSpindrelDlg::RemoveItem(CQueueItem* item, bool deleteFile) {
    if (deleteFile) unlink(item->m_strFileName.c_str());
    std::erase_if(m_queue, [&](const auto& owned) { return owned.get() == item; });
}

// Takes the sender lock itself for the percentage, so it is called without holding it.
std::string CSpindrelDlg::StateText(const CQueueItem& item) const {
    switch (item.m_nState) {
    case CQueueItem::Sending: {
        double percent = 0;
        {
            std::lock_guard guard(m_senderLock);
            percent = item.m_dPercent;
        }
        char buffer[32];
        // to_chars writes a point whatever the locale, where printf could write a comma: 33.333
        // gives "33.3".
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, percent,
                                       std::chars_format::fixed, 1);
        if (ec != std::errc()) end = buffer;
        return LoadSpindrelString(IDS_SENDING) + std::string(buffer, end) + "%";
    }
    case CQueueItem::Paused:
        return LoadSpindrelString(IDS_PAUSED);
    default:
        // An item held back for now reads as paused with its reason, yet its state is still
        // Waiting, so the queue picks it up without Send Again.
        if (!item.m_strNote.empty()) return LoadSpindrelString(IDS_PAUSED) + " - " + item.m_strNote;
        return LoadSpindrelString(IDS_WAITING);
    }
}

// Rows, row items and queue run in parallel, so this must follow each change to the queue. Old row
// numbers may now mean other items; the selection is therefore cleared and the generation raised.
// A sending row carries no percentage until UpdateProgressText fills it in.
void CSpindrelDlg::RebuildList() {
    m_rows.clear();
    m_rowItems.clear();
    m_selected.clear();
    ++m_nListGeneration;
    for (const auto& item : m_queue) {
        m_rows.push_back({PlotFileTitle(item->m_strFileName),
                          item->m_nState == CQueueItem::Sending ? LoadSpindrelString(IDS_SENDING)
                                                                 : StateText(*item)});
        m_rowItems.push_back(item.get());
    }
    m_ui.ListChanged();
}

void CSpindrelDlg::UpdateProgressText() {
    // Different sizes mean the queue has changed since the last RebuildList, and m_rowItems may
    // point to freed items.
    if (m_rows.size() != m_queue.size()) return;
    for (std::size_t i = 0; i < m_rowItems.size(); ++i)
        if (m_rowItems[i]->m_nState == CQueueItem::Sending) m_rows[i].m_strState = StateText(*m_rowItems[i]);
    m_ui.ListChanged();
}

// Copies the items under the sender lock, so the percentage is not read while the sender writes
// it.
std::vector<CQueueItem> CSpindrelDlg::QueueSnapshot() const {
    std::lock_guard guard(m_senderLock);
    std::vector<CQueueItem> items;
    for (const auto& item : m_queue) items.push_back(*item);
    return items;
}

// Chosen files are queued unchecked, even twice; StartSending finds out whether they open. They
// are not deleted after sending.
void CSpindrelDlg::OnOpen() {
    const std::vector<std::string> files = m_ui.ChooseFilesToOpen(m_paths.m_strDataRoot);
    for (const std::string& file : files)
        m_queue.push_back(std::make_unique<CQueueItem>(file, CQueueItem::Waiting, false));
    RebuildList();
}

void CSpindrelDlg::OnDelete() {
    if (m_selected.empty()) return;
    if (m_ui.MessageBox(LoadSpindrelString(IDS_DELETE_QUESTION), CSpindrelUi::IconQuestion,
                        CSpindrelUi::ButtonsYesNo) != CSpindrelUi::AnswerYes)
        return;
    // The items are collected before the first is removed, and the one being sent is left out
    // because the sender still uses it. Removal here deletes the file from disk too, whatever
    // m_bDeleteAfterSend says.
    std::vector<CQueueItem*> doomed;
    for (int row : m_selected)
        if (row >= 0 && static_cast<std::size_t>(row) < m_rowItems.size() &&
            m_rowItems[row]->m_nState != CQueueItem::Sending)
            doomed.push_back(m_rowItems[row]);
    for (CQueueItem* item : doomed) RemoveItem(item, true);
    RebuildList();
}

bool CSpindrelDlg::OnUpdateSendAgain() const {
    return std::any_of(m_selected.begin(), m_selected.end(), [&](int row) {
        return row >= 0 && static_cast<std::size_t>(row) < m_rowItems.size() &&
               m_rowItems[row]->m_nState == CQueueItem::Paused;
    });
}

// Paused items only change state here; the next scan tick sends them if no send is running.
void CSpindrelDlg::OnSendAgain() {
    for (int row : m_selected)
        if (row >= 0 && static_cast<std::size_t>(row) < m_rowItems.size() &&
            m_rowItems[row]->m_nState == CQueueItem::Paused)
            m_rowItems[row]->m_nState = CQueueItem::Waiting;
    RebuildList();
}

void CSpindrelDlg::OnCommSetup() {
    CCommSetupDlg dlg(m_paths);
    if (!m_ui.RunCommSetup(dlg) || m_bPortBusy) return;
    ReadSettings(false);
    m_bOpenFailWarned = 0;
}

void CSpindrelDlg::OnDataDir() {
    std::string port;
    CSerialSettings serial{9600, 8, 0, 0, 1, 1, 1};
    std::string folder = m_paths.PlotFolder();
    // The whole settings file is written again below, so the port and serial values are read first
    // and carried over unchanged. Without a file, COM2 and the serial values above are written.
    if (std::optional<CPlotterIni> ini = CPlotterIni::Read(m_paths.IniPath())) {
        port = ini->m_strPort.value_or(std::string());
        ini->FillSerial(&serial);
        folder = ResolveDataFolder(ini->m_strDataFolder, m_paths.m_strDataRoot);
    } else {
        port = "COM2";
    }
    CDataDirDlg dlg(m_paths, folder);
    if (m_ui.RunDataDir(dlg)) {
        CPlotterIni::Write(m_paths.IniPath(), port, serial, dlg.m_strFolder);
        m_strDataFolder = dlg.m_strFolder;
    } else {
        // Cancelling falls back to the folder in the settings file, or to the plot folder when
        // there is none.
        m_strDataFolder = folder;
    }
}

void CSpindrelDlg::OnAbout() { m_ui.RunAbout(); }

void CSpindrelDlg::OnExit() {
    // OnCancel also serves Escape; this flag is how it tells a real exit from that.
    m_bExitRequested = 1;
    OnCancel();
}

void CSpindrelDlg::OnClose() { OnExit(); }

void CSpindrelDlg::OnCancel() {
    // Escape reaches here too; only Exit and the close box end the program.
    if (!m_bExitRequested) return;
    if (m_queue.empty()) {
        m_ui.EndDialog(CSpindrelUi::AnswerCancel);
        return;
    }
    // Yes ends the program and leaves the files on disk, No also deletes the queued files marked
    // for deletion, and Cancel keeps the window open.
    const int answer = m_ui.MessageBox(LoadSpindrelString(IDS_EXIT_QUESTION),
                                       CSpindrelUi::IconWarning, CSpindrelUi::ButtonsYesNoCancel);
    if (answer == CSpindrelUi::AnswerYes) {
        m_ui.EndDialog(CSpindrelUi::AnswerCancel);
    } else if (answer == CSpindrelUi::AnswerNo) {
        // The sender must have ended before its file is deleted and its item is freed by clearing
        // the queue.
        StopSender();
        m_dataFile.Close();
        for (const auto& item : m_queue)
            if (item->m_bDeleteAfterSend) unlink(item->m_strFileName.c_str());
        m_queue.clear();
        RebuildList();
        m_ui.EndDialog(CSpindrelUi::AnswerCancel);
    }
}

void CSpindrelDlg::OnOK() { m_ui.EndDialog(CSpindrelUi::AnswerOk); }

// Runs when the window has closed and again from the destructor; the second run finds no thread to
// join and no port to close.
void CSpindrelDlg::OnDestroy() {
    StopSender();
    ClosePort();
    m_dataFile.Close();
}

// Compares the folders themselves, not their spelling, so a path through a symbolic link matches
// too. A folder that cannot be examined counts as not watched.
bool CSpindrelDlg::InWatchedFolder(const std::string& path) const {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    return fs::equivalent(parent, m_paths.PlotFolder(), ec) ||
           fs::equivalent(parent, fs::path(WithSlash(m_strDataFolder)), ec);
}

// An empty path comes from a second start without a file and only brings the window to the front.
void CSpindrelDlg::OnRemoteFile(const std::string& path) {
    if (path.empty()) {
        m_ui.Activate();
        return;
    }
    // Only an absolute path to a regular file nobody is writing is queued; a file
    // from elsewhere is the user's own and is never deleted after its send.
    if (path[0] == '/' && !IsQueued(path, false) && TestOpenPlotFile(path)) {
        m_queue.push_back(
            std::make_unique<CQueueItem>(path, CQueueItem::Waiting, InWatchedFolder(path)));
    }
    RebuildList();
}
