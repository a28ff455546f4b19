// Initialisation and OK of the communication setup dialog.
#include "plotqueue/CommSetupDlg.h"

#include "plotqueue/PlotPort.h"
#include "plotqueue/PlotterIni.h"
#include "plotqueue/SpindrelStrings.h"
#include "plotqueue/SpindrelUi.h"

#include <algorithm>

namespace {

// PortEntries() puts LPT1 to LPT4 at 0 to 3, so COM1 is 4 and an index from here on means a serial
// port. This and kCom2Index must follow any change to the order or number of entries there.
constexpr int kFirstComIndex = 4;
constexpr int kCom2Index = 5;

// The match is exact and case-sensitive: among the ports "COM3" gives 6, while "com3" or an empty
// text gives the fallback.
int IndexOf(const std::vector<std::string>& entries, const std::string& text, int fallback) {
    auto it = std::find(entries.begin(), entries.end(), text);
    return it == entries.end() ? fallback : static_cast<int>(it - entries.begin());
}

}  // namespace

const std::vector<std::string>& CCommSetupDlg::PortEntries() {
    static const std::vector<std::string> s_entries = [] {
        std::vector<std::string> entries;
        for (int i = 1; i <= 4; ++i) entries.push_back("LPT" + std::to_string(i));
        for (int i = 1; i <= 12; ++i) entries.push_back("COM" + std::to_string(i));
        return entries;
    }();
    return s_entries;
}

const std::vector<std::string>& CCommSetupDlg::BaudEntries() {
    static const std::vector<std::string> s_entries = {"1200",  "2400",  "4800",  "9600",
                                                       "19200", "38400", "57600", "115200"};
    return s_entries;
}

const std::vector<std::string>& CCommSetupDlg::DataBitsEntries() {
    static const std::vector<std::string> s_entries = {"4", "5", "6", "7", "8"};
    return s_entries;
}

// The position is the code stored in m_nParity, so the order has to agree with the switch in
// ApplySerialSettings: 1 odd, 2 even, 3 mark, 4 space.
std::vector<std::string> CCommSetupDlg::ParityEntries() {
    return {LoadSpindrelString(IDS_PARITY_NONE), LoadSpindrelString(IDS_PARITY_ODD),
            LoadSpindrelString(IDS_PARITY_EVEN), LoadSpindrelString(IDS_PARITY_MARK),
            LoadSpindrelString(IDS_PARITY_SPACE)};
}

// The index, not the number shown, becomes m_nStopBits: code 1 means 1.5 stop bits and code 2
// means 2.
const std::vector<std::string>& CCommSetupDlg::StopBitsEntries() {
    static const std::vector<std::string> s_entries = {"1", "1.5", "2"};
    return s_entries;
}

// The defaults are set first and the file then overrides them value by value. Without a file the
// dialog shows LPT1, 9600 baud, 8 data bits, no parity, 1 stop bit and XON/XOFF.
void CCommSetupDlg::OnInitDialog() {
    m_nBaudIndex = 3;
    m_nDataBitsIndex = 4;
    m_nParityIndex = 0;
    m_nStopBitsIndex = 0;
    m_nPortIndex = 0;
    m_bDtrDsr = 0;
    m_bRtsCts = 0;
    m_bXonXoff = 1;
    // A file without line 4 gets the "Plot" folder, which the data folder rule keeps.
    m_strDataFolder = m_paths.PlotFolder();
    if (std::optional<CPlotterIni> ini = CPlotterIni::Read(m_paths.IniPath())) {
        // A file whose port name is absent or not in the list selects COM2, whereas no file at all
        // leaves LPT1.
        m_nPortIndex = IndexOf(PortEntries(), ini->m_strPort.value_or(std::string()), kCom2Index);
        if (ini->m_nBaudRate)
            m_nBaudIndex = IndexOf(BaudEntries(), std::to_string(*ini->m_nBaudRate), 3);
        // Values 4 to 7 map by subtraction, so 7 gives 3. An 8 takes the fallback, which is the
        // index of "8", and so does a value out of range.
        if (ini->m_nDataBits)
            m_nDataBitsIndex = *ini->m_nDataBits >= 4 && *ini->m_nDataBits <= 7 ? *ini->m_nDataBits - 4 : 4;
        // Codes outside the lists would leave a list without a selection: keep the default.
        if (ini->m_nParity && *ini->m_nParity >= 0 && *ini->m_nParity <= 4)
            m_nParityIndex = *ini->m_nParity;
        if (ini->m_nStopBits && *ini->m_nStopBits >= 0 && *ini->m_nStopBits <= 2)
            m_nStopBitsIndex = *ini->m_nStopBits;
        m_bDtrDsr = ini->m_bDtrDsr.value_or(m_bDtrDsr);
        m_bRtsCts = ini->m_bRtsCts.value_or(m_bRtsCts);
        m_bXonXoff = ini->m_bXonXoff.value_or(m_bXonXoff);
        if (ini->m_strDataFolder) m_strDataFolder = *ini->m_strDataFolder;
    }
    // The index was set here and not by a selection in the list, so the enabled state has to be
    // worked out again.
    OnSelChangePort();
}

void CCommSetupDlg::OnSelChangePort() { m_bSerialEnabled = m_nPortIndex >= kFirstComIndex; }

bool CCommSetupDlg::OnOK(CSpindrelUi& ui) {
    const auto valid = [](int index, std::size_t count) {
        return index >= 0 && static_cast<std::size_t>(index) < count;
    };
    // Indices are checked even for an LPT port, since each is used below to look up an entry or as
    // a code; one still at -1 ends the call without a message. The 5 is the number of parity
    // codes.
    if (!valid(m_nPortIndex, PortEntries().size()) || !valid(m_nBaudIndex, BaudEntries().size()) ||
        !valid(m_nDataBitsIndex, DataBitsEntries().size()) || !valid(m_nParityIndex, 5) ||
        !valid(m_nStopBitsIndex, StopBitsEntries().size()))
        return false;
    CSerialSettings serial;
    serial.m_nBaudRate = std::stoi(BaudEntries()[m_nBaudIndex]);
    serial.m_nDataBits = std::stoi(DataBitsEntries()[m_nDataBitsIndex]);
    serial.m_nParity = m_nParityIndex;
    serial.m_nStopBits = m_nStopBitsIndex;
    serial.m_bDtrDsr = m_bDtrDsr ? 1 : 0;
    serial.m_bRtsCts = m_bRtsCts ? 1 : 0;
    serial.m_bXonXoff = m_bXonXoff ? 1 : 0;
    // The serial driver has no 4-bit characters, and 1.5 stop bits at 5 data bits only.
    if (m_nPortIndex >= kFirstComIndex && SerialSettingsProblem(serial)) {
        // Reached for COM ports only: with LPT1, 4 data bits pass and are written as chosen. The
        // file is left untouched here.
        ui.MessageBox(LoadSpindrelString(IDS_SERIAL_UNSUPPORTED), CSpindrelUi::IconError,
                      CSpindrelUi::ButtonsOk);
        return false;
    }
    CPlotterIni::Write(m_paths.IniPath(), PortEntries()[m_nPortIndex], serial, m_strDataFolder);
    return true;
}
