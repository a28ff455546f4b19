// The tablet's byte stream as a port hands it over, read into the reading
// window on a three-size style. The first bytes choose the model, the
// use-settings flag with its resolution, the tablet size, the key table and
// how the stream is cut into reads; the rest is the stream. Every event must
// be one of the window's, at a point within the model's bound, the link may
// keep at most one unfinished packet between polls, and the window's undo
// records must name only its previews and the piece's elements.
#include "digitize/tablet/Digitizer.h"
#include "digitize/tablet/DigitizerWnd.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPattern.h"
#include "platform/Tone.h"
#include "settings/DigitizerSettings.h"

#include <algorithm>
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
    for (const CDigitizerWnd::CUndoRecord& r : window.UndoRecords()) {
        bool known = window.GetPiece()->FindPrimitive(r.element) != nullptr;
        for (int slot = 0; slot < DIGI_SLOT_COUNT && !known; ++slot) known = window.Handler(slot)->GetPreview() == r.element;
        if (!known) std::abort();
    }
    SetToneBackend(nullptr);
    return 0;
}
