// The one object that talks to the tablet while the reading dialog is open: it
// opens the serial port with the model's line, is polled by the dialog's
// timer, frames and decodes the packets, turns tablet counts into calibrated
// model units and hands key presses and puck movements to the reading window
// as events. It lives as long as the dialog; the port is open for that time.
//
// Polls never block: a poll drains what the port holds (at most kReadChunk
// bytes), runs every complete packet and keeps an unfinished one for the next
// poll. A packet runs once, when it is decoded; noise and packets failing
// their tests change nothing. Events carry signed 32-bit points.
//
// A key held down shows as the same key in packet after packet, and counts as
// one press. A release packet can be lost (the tablet stops mid-packet, then
// sends again): a key down after the port was quiet for longer than the
// release gap, or after the stream lost bytes, counts as a new press, so a
// lost release never eats a point.
//
// A port that is gone (hung up, a read error) makes Poll return -1 and the
// link lost; the piece being read stays as it is, and Reconnect opens the
// port again, going on with the same piece.
#pragma once

#include "digitize/tablet/TabletDecoder.h"
#include "platform/SerialPort.h"
#include "platform/Types.h"
#include "settings/DigitizerSettings.h"

class CGPattern;

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>


// The events the window receives.
enum EDigitizerMessage : UINT {
    DM_CIRCLE = 0x401,
    DM_GRADE_CORNER = 0x402,
    DM_CLOSE = 0x403,
    DM_NOTCH = 0x404,
    DM_NONGRADE_CURVE = 0x405,
    DM_DART_PLEAT = 0x406,
    DM_DRILL = 0x407,
    DM_GRADE_CURVE = 0x408,
    DM_UNDEFINED = 0x409,
    DM_BUTTONHOLE = 0x40A,
    DM_NONGRADE_CORNER = 0x40B,
    DM_READ_NEW = 0x40C,
    DM_UNDO = 0x40D,
    DM_GRAIN_LINE = 0x40E,
    DM_GRADE = 0x40F,
    DM_AUX = 0x410,
    DM_MOVE = 0x411,
};

// The message of a puck function 1-16; 0 for any other.
UINT DigitizerMessageOf(int function);

// Where the bytes come from: the serial port, or a test's script.
class IDigitizerPort {
public:
    virtual ~IDigitizerPort() = default;
    // As CSerialPort::Read: count, 0 nothing waiting, -1 closed, gone or failed.
    virtual int Read(unsigned char* buffer, int max) = 0;
    // The descriptor to watch for bytes, -1 without one.
    virtual int Fd() const { return -1; }
    // Opens a port that is gone again; false while it is still away.
    virtual bool Reopen() { return false; }
    // The device's path, watched for its coming back; empty without one.
    virtual std::string Device() const { return {}; }
};

// The reading window as the link sees it.
class IDigitizerSink {
public:
    virtual ~IDigitizerSink() = default;
    // Queues an event; the window handles it after the poll, in order.
    virtual void Post(UINT message, CPoint point) = 0;
    virtual void Repaint(bool erase) = 0;
    // The first poll: the tablet is live.
    virtual void SetTabletActive() = 0;
    // True while a border or an inner border is being read (the auxiliary key
    // is refused then).
    virtual bool IsReadingBorder() const = 0;
    // A tablet menu cell was clicked: queued behind the events posted before it.
    virtual void PostMenuCell(int) {}
};

// The serial port as a digitizer port.
class CSerialDigitizerPort : public IDigitizerPort {
public:
    CSerialPort& Port() { return m_port; }
    int Read(unsigned char* buffer, int max) override { return m_port.Read(buffer, max); }
    int Fd() const override { return m_port.Fd(); }
    bool Reopen() override { return m_port.Reopen(nullptr) == ESerialOpen::ok; }
    std::string Device() const override { return m_port.LastDevice(); }

private:
    CSerialPort m_port;
};

class CDigitizer {
public:
    static constexpr int kReadChunk = 4096;
    static constexpr int kEntryTextCount = 10;

    // Opens the settings' port (reporting a failure in a message box) unless a
    // port is given. unitsPerMM is the current style's.
    CDigitizer(IDigitizerSink* sink, int tabletSize, const CDigitizerSettings& settings, int unitsPerMM,
               std::unique_ptr<IDigitizerPort> port = nullptr);
    ~CDigitizer();
    CDigitizer(const CDigitizer&) = delete;
    CDigitizer& operator=(const CDigitizer&) = delete;

    // Opens the port of the settings; false after telling the user why.
    bool OpenPort();
    // One timer tick: the bytes read from the port (0 none, -1 no port or the
    // port is gone: the link is lost then).
    int Poll();
    // The port went away during the reading.
    bool IsPortLost() const { return m_bPortLost; }
    // Opens a lost port again, quietly; true when the link is back (the next
    // key down is a new press: what the tablet held before is not known).
    bool Reconnect();
    // Milliseconds of quiet on the port after which a key down is a new press:
    // twice the poll interval, at least 100 (a held key streams much faster,
    // no hand presses twice as fast).
    int ReleaseGapMs() const;
    // The clock of the release gap, in milliseconds (tests set their own).
    std::function<std::uint32_t()> m_clock;
    // Posts the event of a function or a movement at a point.
    void Dispatch(CPoint point, int function);

    // Adds or updates a fabric entry of a piece from the entry texts: the copies
    // text's leading digits (saturating; empty: the default number of pieces)
    // in one size, or in every size for -1. An untouched default entry (no
    // name, one copy) gives way to the first real one.
    static void AddFabric(CGPattern* piece, int size, const std::string& name, const std::string& copies);

    // The tablet menu: 1 when the point lies inside it (a press of the first
    // key's function, not held, posts its cell), 0 outside or untaught. A grid
    // without rows or columns is no menu; cells past the last do nothing.
    static constexpr int kMenuCells = 152;
    int MenuHit(CPoint point, int function);
    // The cell under a point inside the menu, -1 outside.
    int MenuCellAt(CPoint point) const;
    void StartMenuTeach() {
        m_bMenuTeach = 1;
        m_nTeachCount = 0;
    }
    bool IsTeachingMenu() const { return m_bMenuTeach != 0; }
    // From three taught points in model units: the origin, a point along its
    // vertical edge, the far corner. The settings keep them in tenths of a mm.
    void SetMenu(int x0, int y0, int x1, int y1, int x2, int y2);
    // The menu as the settings keep it.
    void RestoreMenu();
    bool HasMenu() const { return m_ptMenuFar.x > m_ptMenuOrigin.x && m_ptMenuFar.y > m_ptMenuOrigin.y; }
    CPoint MenuOrigin() const { return m_ptMenuOrigin; }
    CPoint MenuFarCorner() const { return m_ptMenuFar; }
    double MenuSine() const { return m_fMenuSine; }
    double MenuCosine() const { return m_fMenuCosine; }

    IDigitizerPort* Port() const { return m_port.get(); }
    int Model() const { return m_nModel; }
    int Resolution() const { return m_nResolution; }
    double HorizontalRatio() const { return m_fRatioX; }
    double VerticalRatio() const { return m_fRatioY; }
    const DigitizerSample& Sample() const { return m_sample; }
    CPoint LastPoint() const { return m_ptLast; }
    int LastKey() const { return m_nLastKey; }
    int PendingBytes() const { return static_cast<int>(m_input.size()) - m_nInputPos + m_decoder.Pending(); }

    int m_bUpperCase = 1;
    int m_nTextTarget = -1;
    std::string m_strEntry[kEntryTextCount];

private:
    // Steps after a packet is decoded; false ends the poll.
    bool RunSample();
    CPoint ToModel(const DigitizerSample& sample) const;

    IDigitizerSink* m_pSink;
    int m_nTabletSize;
    int m_nModel;
    int m_nUnitsPerMM;
    int m_nKeyIndex0Function;
    CDigitizerSettings m_settings;
    CPoint m_ptLast {0, 0};
    int m_nLastKey = 0;
    int m_bMenuTeach = 0;
    CPoint m_ptTeach[3] {};
    CPoint m_ptMenuOrigin {0, 0}, m_ptMenuFar {0, 0};
    double m_fMenuSine = 0.0, m_fMenuCosine = 1.0;
    int m_nTeachCount = 0;
    int m_nResolution = 40;
    std::unique_ptr<IDigitizerPort> m_port;
    DigitizerSample m_sample;
    double m_fRatioX = 1.0;
    double m_fRatioY = 1.0;
    bool m_bStarted = false;
    bool m_bPortLost = false;
    bool m_bQuiet = false;     // a read found nothing since the last bytes
    bool m_bNewPress = false;  // the next key down is a press, held or not
    std::uint32_t m_nLastBytesAt = 0;
    CTabletDecoder m_decoder;
    std::vector<unsigned char> m_input;  // read, not yet framed
    int m_nInputPos = 0;
};
