// The tablet's byte stream as a port hands it over, read into the reading
// window on a three-size style. The first bytes choose the model, the
// use-settings flag with its resolution, the tablet size, the key table and
// how the stream is cut into reads; the rest is the stream. Every event must
// be one of the window's, at a point within the model's bound, the link may
// keep at most one unfinished packet between polls, and the window's undo
// records must name only its previews and the piece's elements.
//
// A first byte of 128 or more reads through the whole reading dialog instead,
// with a tablet menu (cells of 10 mm from (10 mm, 10 mm), turned by the fifth
// byte's angle, the sixth byte's columns; none for a zero fifth byte), so the
// stream also reaches the menu's cells and the finishing of pieces.
#include "digitize/tablet/Digitizer.h"
#include "digitize/tablet/DigitizerReadDlg.h"
#include "digitize/tablet/DigitizerWnd.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPattern.h"
#include "platform/MessageReporter.h"
#include "platform/Tone.h"
#include "settings/DigitizerSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class CChunkPort : public IDigitizerPort {
public:
    CChunkPort(const uint8_t* data, size_t size, size_t chunk) : m_pData(data), m_nSize(size), m_nChunk(chunk) {}
    int Read(unsigned char* buffer, int max) override {
        const size_t n = std::min({m_nChunk, m_nSize - m_nAt, static_cast<size_t>(max)});
        if (n) std::memcpy(buffer, m_pData + m_nAt, n);
        m_nAt += n;
        return static_cast<int>(n);
    }
    bool Done() const { return m_nAt >= m_nSize; }

private:
    const uint8_t* m_pData;
    size_t m_nSize, m_nChunk, m_nAt = 0;
};

class CCheckingSink : public CQueuedWindowSink {
public:
    using CQueuedWindowSink::CQueuedWindowSink;
    void Post(UINT message, CPoint point) override {
        if (message < DM_CIRCLE || message > DM_MOVE) std::abort();
        if (std::abs(point.x) > kModelValueLimit || std::abs(point.y) > kModelValueLimit) std::abort();
        CQueuedWindowSink::Post(message, point);
    }
};

class CHost : public IDigitizerReadHost {
public:
    int SizeChoice() const override { return m_nChoice; }
    int CurrentKind() const override { return m_nKind; }
    void SetCurrentKind(int kind) override { m_nKind = kind; }
    int m_nChoice = 0;
    int m_nKind = DIGI_KIND_BORDER;
};

class CSilence : public CToneBackend {
public:
    bool Play(double, double) override { return true; }
};

// Questions are answered yes and no in turn.
class CAnswers : public CMessageReporter {
public:
    int MessageBox(const std::string&, const std::string&, UINT) override { return (++m_nAsked & 1) ? IDNO : IDYES; }
    int m_nAsked = 0;
};

void CheckRecords(const CDigitizerWnd& window) {
    for (const CDigitizerWnd::CUndoRecord& r : window.UndoRecords()) {
        bool known = window.GetPiece()->FindPrimitive(r.element) != nullptr;
        for (int slot = 0; slot < DIGI_SLOT_COUNT && !known; ++slot) known = window.Handler(slot)->GetPreview() == r.element;
        if (!known) std::abort();
    }
}

int ThroughTheDialog(const uint8_t* data, size_t size, const CDigitizerSettings& settings, size_t chunk) {
    if (size < 6) return 0;
    g_DigitizerSettings = settings;
    const int columns = data[5] == 255 ? 0 : 1 + data[5] % 16;
    g_DigitizerSettings.m_nMenuColumns = columns;
    g_DigitizerSettings.m_nMenuRows = columns > 0 ? (columns + 151) / columns : 0;
    if (data[4]) {
        // In tenths of a millimetre: the origin, along the vertical edge, the far corner.
        const double a = (data[4] >> 1) * 3.0 * 3.14159265358979 / 180;
        const double w = 100.0 * std::max(columns, 1), h = 100.0 * std::max(g_DigitizerSettings.m_nMenuRows, 1);
        const double corners[3][2] = {{0, 0}, {0, h}, {w, h}};
        for (int i = 0; i < 3; ++i) {
            g_DigitizerSettings.m_nMenuCorners[2 * i] =
                static_cast<int>(std::lround(100 + corners[i][0] * std::cos(a) - corners[i][1] * std::sin(a)));
            g_DigitizerSettings.m_nMenuCorners[2 * i + 1] =
                static_cast<int>(std::lround(100 + corners[i][0] * std::sin(a) + corners[i][1] * std::cos(a)));
        }
    }
    static CAnswers answers;
    CMessageReporter* previous = SetMessageReporter(&answers);
    auto port = std::make_unique<CChunkPort>(data + 6, size - 6, chunk);
    CChunkPort* source = port.get();
    CGStyle style("", "fuzz", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 3; ++i) style.InsertSize(i, std::string(1, "SML"[i]), RGB(40 * i, 0, 0), 1, "", 0);
    style.SetBaseSize(1);
    {
        CDigitizerReadDlg dialog(&style, nullptr, std::move(port));
        dialog.OnInitDialog();
        for (int polls = 0; !source->Done() || dialog.Link()->PendingBytes() > 8; ++polls) {
            dialog.OnTimer();
            CheckRecords(*dialog.Window());
            if (polls > 1 << 20) std::abort();
        }
        dialog.OnTimer();
        if (dialog.Link()->PendingBytes() >= CTabletDecoder::kMaxPacket) std::abort();
        dialog.OnEndReading();
    }
    SetMessageReporter(previous);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    static CSilence silence;
    SetToneBackend(&silence);
    SetDigitizerDefaults();
    CDigitizerSettings s = g_DigitizerSettings;
    s.m_nModel = data[0] % 28;  // 26 and 27: no such model
    s.m_nUseConfig = data[1] & 1;
    s.m_nResolution = ((data[1] >> 1) & 7) - 1;
    const int sizeIndex = ((data[1] >> 4) & 7) - 1;
    static constexpr int kFunctions[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 254, 255};
    for (int k = 0; k < 16; ++k) s.m_nKeyFunctions[k] = kFunctions[(data[3] + k * 7) % 20];
    const size_t chunk = 1 + data[2] % 16;
    if (data[0] & 0x80) {
        ThroughTheDialog(data, size, s, chunk);
        SetToneBackend(nullptr);
        return 0;
    }
    auto port = std::make_unique<CChunkPort>(data + 4, size - 4, chunk);
    CChunkPort* source = port.get();
    CGStyle style("", "fuzz", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 3; ++i) style.InsertSize(i, std::string(1, "SML"[i]), RGB(40 * i, 0, 0), 1, "", 0);
    style.SetBaseSize(1);
    CHost host;
    host.m_nChoice = (data[1] >> 7) ? 1 + data[2] % 3 : 0;
    CDigitizerWnd window(&style, &host);
    window.CreateElementHandlers();
    window.SetPiece(new CGPattern(&style), false);
    window.UpdateScale(730, 428, sizeIndex);
    CCheckingSink sink(&window);
    {
        CDigitizer digitizer(&sink, sizeIndex, s, 100, std::move(port));
        for (int polls = 0; !source->Done() || digitizer.PendingBytes() > 8; ++polls) {
            digitizer.Poll();
            sink.Deliver();
            if (polls > 1 << 20) std::abort();  // a stream that never drains
        }
        digitizer.Poll();
        sink.Deliver();
        if (digitizer.PendingBytes() >= CTabletDecoder::kMaxPacket) std::abort();
    }
    CheckRecords(window);
    SetToneBackend(nullptr);
    return 0;
}
