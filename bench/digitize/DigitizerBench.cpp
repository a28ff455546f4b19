// The tablet link and the reading window: one poll that frames, decodes and
// dispatches 4 KB of packets (a poll may come every 3 ms), and the paint of a
// read piece at the window's default size.
#include "digitize/TabletPackets.h"
#include "digitize/tablet/Digitizer.h"
#include "digitize/tablet/DigitizerWnd.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/QtPainterDC.h"
#include "platform/Tone.h"
#include "settings/DigitizerSettings.h"

#include <benchmark/benchmark.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

class CSilence : public CToneBackend {
public:
    bool Play(double, double) override { return true; }
};

class CRepeatPort : public IDigitizerPort {
public:
    std::vector<uint8_t> m_bytes;
    int Read(unsigned char* buffer, int max) override {
        const int n = std::min<int>(max, static_cast<int>(m_bytes.size()));
        std::memcpy(buffer, m_bytes.data(), static_cast<size_t>(n));
        return n;
    }
};

class CCountingSink : public IDigitizerSink {
public:
    void Post(UINT, CPoint) override { ++m_nEvents; }
    void Repaint(bool) override {}
    void SetTabletActive() override {}
    bool IsReadingBorder() const override { return false; }
    long m_nEvents = 0;
};

// One model of each packet layout.
void BM_PollOf4KB(benchmark::State& state) {
    static CSilence silence;
    SetToneBackend(&silence);
    const int model = static_cast<int>(state.range(0));
    SetDigitizerDefaults();
    CDigitizerSettings s = g_DigitizerSettings;
    s.m_nModel = model;
    auto port = std::make_unique<CRepeatPort>();
    for (int i = 0; port->m_bytes.size() < 4096; ++i) {
        const auto packet = i % 4 == 0 ? tablet_packets::Press(model, i % 4, 1000 + i, 2000 + i)
                                       : tablet_packets::Move(model, 1000 + i, 2000 + i);
        port->m_bytes.insert(port->m_bytes.end(), packet.begin(), packet.end());
    }
    port->m_bytes.resize(4096);
    CCountingSink sink;
    CDigitizer link(&sink, 1, s, 100, std::move(port));
    for (auto _ : state) benchmark::DoNotOptimize(link.Poll());
    state.counters["events/poll"] = static_cast<double>(sink.m_nEvents) / static_cast<double>(state.iterations());
    SetToneBackend(nullptr);
}
BENCHMARK(BM_PollOf4KB)->Arg(0)->Arg(5)->Arg(8)->Arg(23)->Arg(10)->Arg(15)->Arg(16)->Arg(22);

class CHost : public IDigitizerReadHost {
public:
    int SizeChoice() const override { return m_nChoice; }
    int CurrentKind() const override { return m_nKind; }
    void SetCurrentKind(int kind) override { m_nKind = kind; }
    int m_nChoice = 0;
    int m_nKind = DIGI_KIND_BORDER;
};

// A five-size piece of 400 border points, 40 notches and 6 darts read with
// their legs, every size shown.
void BM_PaintReadPiece(benchmark::State& state) {
    static CSilence silence;
    SetToneBackend(&silence);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "digitizer_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    CGStyle style("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 5; ++i) style.InsertSize(i, std::string(1, static_cast<char>('A' + i)), RGB(40 * i, 0, 0), 1, "", 0);
    style.SetBaseSize(2);
    CHost host;
    CDigitizerWnd window(&style, &host);
    window.CreateElementHandlers();
    window.SetPiece(new CGPattern(&style), false);
    window.UpdateScale(730, 428, 1);
    for (int i = 0; i < 400; ++i) {
        const double a = 2 * M_PI * i / 400;
        window.HandleMessage(DM_NONGRADE_CURVE, CPoint(static_cast<int>(60000 + 40000 * std::cos(a)),
                                                       static_cast<int>(45000 + 30000 * std::sin(a))));
    }
    window.HandleMessage(DM_CLOSE, CPoint());
    CGPattern* piece = window.GetPiece();
    CGPCurve* border = nullptr;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos && !border;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (p->GetKind() == PK_BORDER) border = static_cast<CGPCurve*>(p);
    }
    for (int i = 0; border && i < 40; ++i) {
        auto* notch = new CGNotch(piece, border, border->GetCtrlPointByIndex(i * 10)->m_pPoint, 300, 1, 0);
        piece->AddPrimitive(notch);
        piece->AddToSize(-1, notch);
    }
    window.m_nDartKind = 5;  // inner V-darts, read point by point
    for (int d = 0; d < 6; ++d) {
        const int x = 40000 + d * 7000;
        window.HandleMessage(DM_DART_PLEAT, CPoint(x, 35000));
        window.HandleMessage(DM_NONGRADE_CURVE, CPoint(x + 1000, 42000));
        window.HandleMessage(DM_DART_PLEAT, CPoint(x + 1500, 50000));
        window.HandleMessage(DM_DART_PLEAT, CPoint(x + 3000, 35000));
    }
    host.m_nChoice = 1;  // a chosen size: every size drawn
    QImage image(730, 428, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        CQtPainterDC dc(&image);
        window.Paint(&dc, CRect(0, 0, 730, 428));
    }
    SetToneBackend(nullptr);
}
BENCHMARK(BM_PaintReadPiece)->Unit(benchmark::kMillisecond);

}  // namespace
