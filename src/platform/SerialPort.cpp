/*
 * Opens a serial device as a raw line that never waits, and reads bytes from it. A port index is
 * turned into a device path through a small text file, with /dev/ttyS as the default; the device
 * is then locked, given its framing and flow control, and stored in the object only when all of
 * that worked. The last device and line opened are remembered apart from the open descriptor, so
 * that Reopen can restore them after Close. Read closes the port itself when the device has gone,
 * and a negative m_fd marks the closed state throughout.
 */
#include "platform/SerialPort.h"

#include "platform/AppFolders.h"
#include "platform/File.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::string Reason(int error) { return std::strerror(error); }

// The termios speeds are codes rather than plain numbers, so a rate that is not listed is refused
// and *out stays as it was.
bool BaudConstant(int baud, speed_t* out) {
    switch (baud) {
        case 1200: *out = B1200; return true;
        case 2400: *out = B2400; return true;
        case 4800: *out = B4800; return true;
        case 9600: *out = B9600; return true;
        case 19200: *out = B19200; return true;
        case 38400: *out = B38400; return true;
        default: return false;
    }
}

}  // namespace

bool SerialLineToTermios(const CSerialLine& line, termios* out, std::string* why) {
    termios& tio = *out;
    cfmakeraw(&tio);
    speed_t speed = B9600;
    if (!BaudConstant(line.m_nBaud, &speed)) {
        *why = std::to_string(line.m_nBaud) + " baud";
        return false;
    }
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    // CSIZE covers all the character size bits and has to be cleared before one size is set:
    // cfmakeraw leaves CS8, and CS7 merged into it would still read as CS8.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
#ifdef CMSPAR
    tio.c_cflag &= ~static_cast<tcflag_t>(CMSPAR);
#endif
    switch (line.m_nDataBits) {
        case 5: tio.c_cflag |= CS5; break;
        case 6: tio.c_cflag |= CS6; break;
        case 7: tio.c_cflag |= CS7; break;
        case 8: tio.c_cflag |= CS8; break;
        default: *why = std::to_string(line.m_nDataBits) + " data bits"; return false;
    }
    switch (line.m_nParity) {
        case 0: break;
        case 1: tio.c_cflag |= PARENB | PARODD; break;
        case 2: tio.c_cflag |= PARENB; break;
#ifdef CMSPAR
        // With CMSPAR the parity bit is constant: 1 (mark) when PARODD is set, 0 (space) when it
        // is not. Where the platform lacks CMSPAR, 3 and 4 are refused as unknown parities.
        case 3: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
        case 4: tio.c_cflag |= PARENB | CMSPAR; break;
#endif
        default: *why = "parity " + std::to_string(line.m_nParity); return false;
    }
    // A UART's second stop bit lasts half a bit with 5-bit characters: CSTOPB gives
    // 1.5 stop bits there, and 2 with 6 to 8 bits.
    switch (line.m_nStopBits) {
        case 0: break;
        case 1:
            if (line.m_nDataBits != 5) {
                *why = "1.5 stop bits";
                return false;
            }
            tio.c_cflag |= CSTOPB;
            break;
        case 2: tio.c_cflag |= CSTOPB; break;
        default: *why = "stop bits " + std::to_string(line.m_nStopBits); return false;
    }
    // CREAD turns the receiver on; CLOCAL ignores the modem status lines, so a cable without
    // carrier detect still works.
    tio.c_cflag |= CREAD | CLOCAL;
    if (line.m_bXonXoff)
        tio.c_iflag |= IXON | IXOFF;
    else
        tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cc[VSTART] = static_cast<cc_t>(line.m_cXon);
    tio.c_cc[VSTOP] = static_cast<cc_t>(line.m_cXoff);
    // With both at 0 a read returns at once, with 0 bytes when none are waiting. Read therefore
    // needs poll to tell an idle line from a lost one.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return true;
}

namespace {

// Sets the raw line: ok, badSetting with the setting named, or failed with
// the reason.
ESerialOpen SetLine(int fd, const CSerialLine& line, std::string* why) {
    termios tio {};
    // Starts from the device's present settings, so that fields not set by SerialLineToTermios
    // keep their values.
    if (tcgetattr(fd, &tio) != 0) {
        *why = Reason(errno);
        return ESerialOpen::failed;
    }
    if (!SerialLineToTermios(line, &tio, why)) return ESerialOpen::badSetting;
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        // A line without framing of its own (a pseudo-terminal, some adapters)
        // drops parity and character size and the C library calls that a
        // failure; the speed and the flow control taken are what matter then.
        termios now {};
        // Saved before the tcgetattr below, which can overwrite errno.
        const int error = errno;
        if (error != EINVAL || tcgetattr(fd, &now) != 0 || cfgetospeed(&now) != cfgetospeed(&tio) ||
            (now.c_iflag & (IXON | IXOFF)) != (tio.c_iflag & (IXON | IXOFF))) {
            *why = Reason(error);
            return ESerialOpen::failed;
        }
    }
    // DTR and RTS up for the tablet's handshake lines; a pseudo-terminal has none.
    int bits = TIOCM_DTR | TIOCM_RTS;
    (void)ioctl(fd, TIOCMBIS, &bits);
    // Drops bytes that were queued before the new settings took effect, as they may have been
    // received with another speed or framing.
    tcflush(fd, TCIOFLUSH);
    return ESerialOpen::ok;
}

}  // namespace

// Names count from 1: index 0 is "COM1", and a negative index gives "COM1" as well.
std::string CSerialPort::PortName(int index) { return "COM" + std::to_string(index < 0 ? 1 : index + 1); }

std::string CSerialPort::MapPath() { return DataFilePath("Ini", "DigitizerPorts.ini"); }

bool CSerialPort::EnsureMap() {
    const std::string path = MapPath();
    struct stat st {};
    // An existing map is left untouched, so edits made to it survive.
    if (stat(path.c_str(), &st) == 0) return true;
    const std::string folder = path.substr(0, path.rfind('/'));
    // The result is ignored because the folder usually exists already; if it could not be made,
    // writing the file fails instead.
    mkdir(folder.c_str(), 0777);
    try {
        CAtomicSaveFile file(path);
        std::string text;
        for (int i = 0; i < kPortCount; ++i) text += PortName(i) + "=/dev/ttyS" + std::to_string(i) + "\n";
        file.Write(text.data(), static_cast<UINT>(text.size()));
        file.Commit();
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

std::string CSerialPort::DeviceOf(int index) {
    if (index < 0) index = 0;
    // This default stands when the map cannot be opened, has no line for the port, or gives a
    // value that is not an absolute path.
    std::string device = "/dev/ttyS" + std::to_string(index);
    FILE* file = std::fopen(MapPath().c_str(), "rb");
    if (!file) return device;
    const std::string key = PortName(index) + "=";
    // Two bytes above the bound: one for the newline, one for the terminating null.
    char buffer[kMapMaxLineBytes + 2];
    bool skipping = false;  // inside a line longer than the bound
    // fgets hands out an overlong line in pieces, so lines are counted in the body, once each, and
    // not per call.
    for (int lines = 0; lines < kMapMaxLines && std::fgets(buffer, sizeof buffer, file);) {
        const size_t length = std::strlen(buffer);
        const bool ended = length > 0 && buffer[length - 1] == '\n';
        // An overlong line is dropped piece by piece until its newline arrives. A last line
        // without a newline is still accepted when it is within the bound.
        if (skipping || (!ended && length > kMapMaxLineBytes)) {
            skipping = !ended;
            if (ended) ++lines;
            continue;
        }
        ++lines;
        std::string text(buffer, length);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
        // The key includes the '=', so "COM1=" does not match a "COM10=" line. The first match
        // ends the search, even if its path is then rejected.
        if (text.compare(0, key.size(), key) == 0) {
            std::string path = text.substr(key.size());
            if (!path.empty() && path[0] == '/' && path.find('\0') == std::string::npos) device = path;
            break;
        }
    }
    std::fclose(file);
    return device;
}

ESerialOpen CSerialPort::Open(int index, const CSerialLine& line, std::string* detail) {
    return OpenDevice(DeviceOf(index), line, detail);
}

ESerialOpen CSerialPort::OpenDevice(const std::string& device, const CSerialLine& line, std::string* detail) {
    // Any port held so far is given up first, so after a failed open the object is closed, while
    // the last successful device stays remembered.
    Close();
    std::string why;
    // O_NONBLOCK keeps the open from waiting for a carrier and later reads from blocking; O_NOCTTY
    // keeps the device from becoming the controlling terminal of the process.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (detail) *detail = Reason(error);
        return error == EBUSY ? ESerialOpen::busy : ESerialOpen::failed;
    }
    if (!isatty(fd)) {
        ::close(fd);
        if (detail) *detail = Reason(ENOTTY);
        return ESerialOpen::failed;
    }
    // The lock is advisory and stops only programs that also use flock; TIOCEXCL below makes
    // ordinary later opens fail with EBUSY. Both cases are reported as busy.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (detail) *detail = Reason(error == EWOULDBLOCK ? EBUSY : error);
        return error == EWOULDBLOCK ? ESerialOpen::busy : ESerialOpen::failed;
    }
    (void)ioctl(fd, TIOCEXCL);
    if (const ESerialOpen set = SetLine(fd, line, &why); set != ESerialOpen::ok) {
        ::close(fd);
        if (detail) *detail = why;
        return set;
    }
    m_fd = fd;
    m_strDevice = device;
    m_strLastDevice = device;
    m_lastLine = line;
    return ESerialOpen::ok;
}

void CSerialPort::Close() {
    if (m_fd < 0) return;
    (void)ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
    // m_strLastDevice and m_lastLine are kept on purpose, since Reopen works from them.
    m_strDevice.clear();
}

ESerialOpen CSerialPort::Reopen(std::string* detail) {
    // A port that is already open counts as success and is not configured again.
    if (m_fd >= 0) return ESerialOpen::ok;
    if (m_strLastDevice.empty()) {
        if (detail) *detail = Reason(ENODEV);
        return ESerialOpen::failed;
    }
    const std::string device = m_strLastDevice;
    return OpenDevice(device, m_lastLine, detail);
}

int CSerialPort::Read(unsigned char* buffer, int max) {
    // The result is the number of bytes read, 0 for an open but idle line, and -1 for a closed
    // port or a max that is not positive.
    if (m_fd < 0 || max <= 0) return -1;
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, static_cast<size_t>(max));
        if (got > 0) return static_cast<int>(got);
        if (got < 0 && errno == EINTR) continue;
        if (got == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            // Nothing read: nothing waiting, or a line hung up (end of file on
            // a raw line without a wait looks the same). The flags decide.
            pollfd watched{m_fd, POLLIN, 0};
            // A poll with no timeout only looks at the state: without a hang-up or error flag the
            // line is merely idle and stays open.
            if (::poll(&watched, 1, 0) < 0 || !(watched.revents & (POLLHUP | POLLERR | POLLNVAL))) return 0;
        }
        // Hung up or a read error (EIO of a vanished device): the port is gone.
        Close();
        // After the Close, further reads also give -1 until the port is opened again.
        return -1;
    }
}
