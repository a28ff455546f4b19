// Serial ports by their "COMn" names. Port index i is "COM<i+1>"; its device is
// named in the data root's "Ini/DigitizerPorts.ini" ("COMn=/dev/path", any
// absolute path), else it is /dev/ttyS<n-1>. A port is opened exclusively
// (TIOCEXCL and a flock), never becomes the controlling terminal, and never
// blocks its reader: the caller polls the descriptor.
//
// A device that goes away (a pulled cable, a USB adapter that reconnects, the
// far end of a pseudo-terminal closed) hangs the line up: its descriptor stays
// readable for ever while a read gives nothing, which a raw line without a
// wait also gives when nothing is waiting. A read tells the two apart by the
// hang-up and error flags of the descriptor, and closes a port that is gone,
// so that nobody watches a dead descriptor; Reopen opens the same device
// with the same line again once it is back.
#pragma once

#include <string>
#include <termios.h>

// The line as the device control block of the tablet names it.
struct CSerialLine {
    int m_nBaud = 9600;
    int m_nDataBits = 8;   // 5 to 8
    int m_nParity = 2;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int m_nStopBits = 0;   // 0 one, 1 one and a half (5 data bits only), 2 two
    bool m_bXonXoff = true;
    unsigned char m_cXon = 0xBE;
    unsigned char m_cXoff = 0xBF;
};

// The raw termios of a line (speed, size, parity with mark and space, stop
// bits, XON/XOFF with the line's own characters, reads that never wait); false
// with the setting named ("4 data bits", "1.5 stop bits") when termios has none.
// 1.5 stop bits are the two-stop-bit flag at 5 data bits, where a UART makes them.
bool SerialLineToTermios(const CSerialLine& line, termios* tio, std::string* why);

enum class ESerialOpen {
    ok,
    busy,       // held by another program
    failed,     // no device, no right, not a terminal
    badSetting  // the line cannot take a setting (the detail names it)
};

class CSerialPort {
public:
    static constexpr int kPortCount = 16;
    static constexpr int kMapMaxLines = 1000;
    static constexpr int kMapMaxLineBytes = 4096;

    CSerialPort() = default;
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;
    ~CSerialPort() { Close(); }

    // "COM1" for index 0; an index below 0 is COM1.
    static std::string PortName(int index);
    // The data root's "Ini/DigitizerPorts.ini".
    static std::string MapPath();
    // Writes the map with its 16 default lines when there is none; false when it
    // could not be written.
    static bool EnsureMap();
    // The device of a port: the map's line for it (read bounded: at most
    // kMapMaxLines lines of kMapMaxLineBytes; a longer line is skipped, a
    // relative path ignored), else /dev/ttyS<index>.
    static std::string DeviceOf(int index);

    // Opens the port's device and sets the line. On failure the port stays closed
    // and detail holds the reason
    // (for badSetting: the setting, e.g. "1.5 stop bits").
    ESerialOpen Open(int index, const CSerialLine& line, std::string* detail);
    ESerialOpen OpenDevice(const std::string& device, const CSerialLine& line, std::string* detail);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    const std::string& Device() const { return m_strDevice; }

    // Reads what is waiting, at most max bytes, without waiting: the count, 0 when
    // nothing waits, -1 when the port is closed, hung up or failed (a port that
    // was open is closed then).
    int Read(unsigned char* buffer, int max);
    // Opens the device and line of the last successful open again; ok at once
    // while the port is open, failed when it never was.
    ESerialOpen Reopen(std::string* detail);
    // The device of the last successful open, kept after the port closed.
    const std::string& LastDevice() const { return m_strLastDevice; }

private:
    int m_fd = -1;
    std::string m_strDevice;
    std::string m_strLastDevice;
    CSerialLine m_lastLine;
};
