// Serial and parallel ports on Linux, and the port map.
#include "plotqueue/PlotPort.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

class CDevicePort : public CPlotPort {
public:
    CDevicePort(int fd, bool waitForDsr, const CPortTimings& timings)
        : m_fd(fd), m_bWaitForDsr(waitForDsr), m_timings(timings) {}
    ~CDevicePort() override {
        // The exclusive mode outlives the descriptor on a device others keep open.
        ioctl(m_fd, TIOCNXCL);
        close(m_fd);
    }

    EWrite Write(const unsigned char* data, std::size_t size,
                 const std::function<bool()>& stopRequested, std::string* why) override {
        auto lastProgress = Clock::now();
        const auto stalled = [&] {
            return Clock::now() - lastProgress > std::chrono::milliseconds(m_timings.m_nStallMs);
        };
        // DTR/DSR handshake: the device lowers DSR while it cannot take data.
        if (m_bWaitForDsr) {
            const EWrite ready = WaitForDsr([this] { return DsrHigh(); }, stopRequested, m_timings);
            if (ready == Failed) return Fail(why, "the device kept DSR low");
            if (ready == Stopped) return Stopped;
        }
        std::size_t done = 0;
        while (done < size) {
            if (stopRequested()) return Stopped;
            pollfd pfd{m_fd, POLLOUT, 0};
            int ready = poll(&pfd, 1, m_timings.m_nPollMs);
            if (ready < 0 && errno != EINTR) return Fail(why, std::strerror(errno));
            if (ready > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)))
                return Fail(why, "the device was disconnected");
            if (ready > 0 && (pfd.revents & POLLOUT)) {
                ssize_t n = write(m_fd, data + done, size - done);
                if (n > 0) {
                    done += static_cast<std::size_t>(n);
                    lastProgress = Clock::now();
                    continue;
                }
                if (n < 0 && errno != EAGAIN && errno != EINTR)
                    return Fail(why, std::strerror(errno));
                // Some devices (lp) report writable and still refuse: wait a poll period.
                if (n < 0 && errno == EAGAIN)
                    std::this_thread::sleep_for(std::chrono::milliseconds(m_timings.m_nPollMs));
            }
            if (stalled()) return Fail(why, "the device took no data in time");
        }
        return Done;
    }

    int DeviceFd() const override { return m_fd; }

private:
    bool DsrHigh() const {
        int lines = 0;
        // A device without modem lines (a pseudo-terminal) cannot hold data back by DSR.
        if (ioctl(m_fd, TIOCMGET, &lines) != 0) return true;
        return (lines & TIOCM_DSR) != 0;
    }
    static EWrite Fail(std::string* why, const std::string& text) {
        if (why) *why = text;
        return Failed;
    }

    int m_fd;
    bool m_bWaitForDsr;
    CPortTimings m_timings;
};

}  // namespace

CPlotPort::EWrite WaitForDsr(const std::function<bool()>& dsrHigh,
                             const std::function<bool()>& stopRequested,
                             const CPortTimings& timings) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timings.m_nStallMs);
    while (!dsrHigh()) {
        if (stopRequested()) return CPlotPort::Stopped;
        if (Clock::now() > deadline) return CPlotPort::Failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(timings.m_nPollMs));
    }
    return CPlotPort::Done;
}

std::string DefaultPortMapText() {
    std::string text =
        "# Device of each port name of \"Plotter.ini\": NAME=/dev/path, one a line.\n";
    for (int i = 1; i <= 4; ++i)
        text += "LPT" + std::to_string(i) + "=/dev/lp" + std::to_string(i - 1) + "\n";
    for (int i = 1; i <= 12; ++i)
        text += "COM" + std::to_string(i) + "=/dev/ttyS" + std::to_string(i - 1) + "\n";
    return text;
}

CPortDevice FindPortDevice(const std::string& mapFile, const std::string& portName) {
    std::ifstream in(mapFile);
    std::string line;
    // A map of a few dozen lines; a line longer than this is not one of ours.
    for (int lines = 0; lines < 1000 && std::getline(in, line); ++lines) {
        if (line.size() > 4096) break;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || Trim(line.substr(0, eq)) != portName) continue;
        const std::string device = Trim(line.substr(eq + 1));
        if (!device.empty() && device[0] == '/') return {device, lines + 1};
    }
    auto numbered = [&](const char* prefix, const char* device, int last) -> std::string {
        const std::size_t n = std::strlen(prefix);
        if (portName.compare(0, n, prefix) != 0 || portName.size() <= n) return {};
        int number = 0;
        for (std::size_t i = n; i < portName.size(); ++i) {
            if (portName[i] < '0' || portName[i] > '9' || number > last) return {};
            number = number * 10 + (portName[i] - '0');
        }
        if (number < 1 || number > last) return {};
        return device + std::to_string(number - 1);
    };
    std::string device = numbered("COM", "/dev/ttyS", 12);
    if (device.empty()) device = numbered("LPT", "/dev/lp", 4);
    return {device, 0};
}

std::optional<std::string> SerialSettingsProblem(const CSerialSettings& serial) {
    switch (serial.m_nBaudRate) {
    case 1200: case 2400: case 4800: case 9600: case 19200: case 38400: case 57600: case 115200:
        break;
    default:
        return "baud rate " + std::to_string(serial.m_nBaudRate) + " is not supported";
    }
    if (serial.m_nDataBits < 5 || serial.m_nDataBits > 8)
        return std::to_string(serial.m_nDataBits) + " data bits are not supported";
    if (serial.m_nParity < 0 || serial.m_nParity > 4) return "unknown parity";
    if (serial.m_nStopBits < 0 || serial.m_nStopBits > 2) return "unknown stop bits";
    if (serial.m_nStopBits == 1 && serial.m_nDataBits != 5) return "1.5 stop bits are supported with 5 data bits only";
    return std::nullopt;
}

bool ApplySerialSettings(termios* tio, const CSerialSettings& serial) {
    if (SerialSettingsProblem(serial)) return false;
    cfmakeraw(tio);
    speed_t speed = B9600;
    switch (serial.m_nBaudRate) {
    case 1200: speed = B1200; break;
    case 2400: speed = B2400; break;
    case 4800: speed = B4800; break;
    case 19200: speed = B19200; break;
    case 38400: speed = B38400; break;
    case 57600: speed = B57600; break;
    case 115200: speed = B115200; break;
    default: break;
    }
    cfsetispeed(tio, speed);
    cfsetospeed(tio, speed);

    tio->c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio->c_cflag |= CREAD | CLOCAL;
    static const tcflag_t s_sizes[] = {CS5, CS6, CS7, CS8};
    tio->c_cflag |= s_sizes[serial.m_nDataBits - 5];
    switch (serial.m_nParity) {
    case 1: tio->c_cflag |= PARENB | PARODD; break;
    case 2: tio->c_cflag |= PARENB; break;
    case 3: tio->c_cflag |= PARENB | CMSPAR | PARODD; break;  // parity bit always 1
    case 4: tio->c_cflag |= PARENB | CMSPAR; break;           // parity bit always 0
    default: break;
    }
    if (serial.m_nParity != 0) tio->c_iflag |= INPCK;
    // A UART's second stop bit lasts half a bit with 5-bit characters: CSTOPB gives
    // 1.5 stop bits there, and 2 with 6 to 8 bits.
    if (serial.m_nStopBits != 0) tio->c_cflag |= CSTOPB;
    if (serial.m_bRtsCts) tio->c_cflag |= CRTSCTS;
    if (serial.m_bXonXoff) tio->c_iflag |= IXON | IXOFF;
    tio->c_cc[VSTART] = 17;
    tio->c_cc[VSTOP] = 19;
    // Nothing is ever read from a plotter port: reads return at once.
    tio->c_cc[VMIN] = 0;
    tio->c_cc[VTIME] = 0;
    return true;
}

CPortOpenResult OpenDevicePort(const std::string& devicePath, bool serial,
                               const CSerialSettings& settings, const CPortTimings& timings) {
    CPortOpenResult result;
    if (devicePath.empty()) {
        result.m_strError = "no device for this port";
        return result;
    }
    int fd = open(devicePath.c_str(),
                  (serial ? O_RDWR : O_WRONLY) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.m_eStatus = errno == EBUSY ? CPortOpenResult::Busy : CPortOpenResult::Failed;
        result.m_strError = std::strerror(errno);
        return result;
    }
    // TIOCEXCL keeps out later opens by ordinary users; the flock tells other programs
    // that keep to the convention (and this one, run as another user) the port is taken.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        result.m_eStatus = CPortOpenResult::Busy;
        result.m_strError = "the port is in use";
        return result;
    }
    if (serial) {
        ioctl(fd, TIOCEXCL);
        termios tio {};
        if (tcgetattr(fd, &tio) != 0) {
            result.m_strError = std::string("not a serial device: ") + std::strerror(errno);
        } else if (!ApplySerialSettings(&tio, settings)) {
            result.m_strError = SerialSettingsProblem(settings).value_or(std::string());
        } else {
            // The result is not checked: a driver that cannot take part of a block (a
            // pseudo-terminal keeps 8 bits without parity) may refuse the whole call,
            // and the port works on with what it has.
            tcsetattr(fd, TCSANOW, &tio);
        }
        if (!result.m_strError.empty()) {
            ioctl(fd, TIOCNXCL);
            close(fd);
            return result;
        }
        // DTR and RTS raised: with the handshakes off the device sees a ready sender;
        // with RTS/CTS the driver drives RTS itself. Ports without modem lines ignore it.
        int lines = TIOCM_DTR | TIOCM_RTS;
        ioctl(fd, TIOCMBIS, &lines);
    }
    result.m_eStatus = CPortOpenResult::Opened;
    result.m_pPort = std::make_unique<CDevicePort>(fd, serial && settings.m_bDtrDsr, timings);
    return result;
}
