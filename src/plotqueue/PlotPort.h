// The port a plot file is written to, and its opening on Linux: serial ports through
// termios, parallel ports through the lp device. Port names ("COM1", "LPT2") map to
// device paths through the port map file of this program ("SpindrelPorts.ini").
#pragma once

#include "plotqueue/PlotterIni.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct termios;

// How long a write waits between looks at the stop request, and how long a port may
// accept no byte at all before the send counts as failed.
struct CPortTimings {
    int m_nPollMs = 50;
    int m_nStallMs = 120000;
};

class CPlotPort {
public:
    enum EWrite { Done, Stopped, Failed };
    virtual ~CPlotPort() = default;
    // Writes every byte unless stopRequested() turns true (Stopped) or the device
    // fails, vanishes or stalls (Failed, with the reason in *why).
    virtual EWrite Write(const unsigned char* data, std::size_t size,
                         const std::function<bool()>& stopRequested, std::string* why) = 0;
    // The open device, for inspection; -1 for ports without one.
    virtual int DeviceFd() const { return -1; }
};

// The DTR/DSR handshake before a block: waits while dsrHigh() is false. Done once it
// is true, Stopped on a stop request, Failed when the stall time has passed.
CPlotPort::EWrite WaitForDsr(const std::function<bool()>& dsrHigh,
                             const std::function<bool()>& stopRequested,
                             const CPortTimings& timings);

// A port's device and the port map file's line (from 1) that named it, 0 when
// the default rule did.
struct CPortDevice {
    std::string path;
    int mapLine = 0;
};

struct CPortOpenResult {
    enum EStatus { Opened, Busy, Failed };
    EStatus m_eStatus = Failed;
    std::unique_ptr<CPlotPort> m_pPort;
    std::string m_strError;   // the system's reason
    CPortDevice m_device;     // what the port name was mapped to
};

// The device of a port name (no colon): from the port map file when it names the
// port ("COM1=/dev/ttyUSB0"), otherwise COMn gives /dev/ttyS(n-1), LPTn /dev/lp(n-1).
CPortDevice FindPortDevice(const std::string& mapFile, const std::string& portName);
// The default lines of the port map file, written once so users can edit it.
std::string DefaultPortMapText();

// Nothing when termios can express the settings, otherwise the reason.
std::optional<std::string> SerialSettingsProblem(const CSerialSettings& serial);
// Puts the settings into a termios block: raw binary data, the frame, the speed and the
// flow controls. False when termios cannot express them.
bool ApplySerialSettings(termios* tio, const CSerialSettings& serial);

// Opens the device for writing without sharing: TIOCEXCL and an exclusive flock, so a
// port another process holds reports Busy. Serial devices get the settings applied.
CPortOpenResult OpenDevicePort(const std::string& devicePath, bool serial,
                               const CSerialSettings& settings, const CPortTimings& timings);
