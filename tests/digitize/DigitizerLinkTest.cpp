// Polling: packets into window events at calibrated model points, held keys,
// the auxiliary key's refusal, packets split across polls, stop keys, and the
// settings file's values outside their lists.
#include "DigitizeSupport.h"

#include "digitize/tablet/TabletModels.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"

#include <gtest/gtest.h>

namespace {

using namespace digitize_test;
using tablet_packets::Bytes;

struct CLink {
    explicit CLink(const CDigitizerSettings& s, int units = 100) {
        auto port = std::make_unique<CScriptPort>();
        m_pPort = port.get();
        m_digitizer = std::make_unique<CDigitizer>(&m_sink, s.m_nSize, s, units, std::move(port));
    }
    std::vector<CEvent> PollAll() {
        while (!m_pPort->m_chunks.empty()) m_digitizer->Poll();
        return m_sink.m_events;
    }
    CRecordingSink m_sink;
    CScriptPort* m_pPort;
    std::unique_ptr<CDigitizer> m_digitizer;
};

TEST(DigitizerLink, WacomPacketBecomesTheCloseEventAtModelUnits) {
    CDigitizerSettings s = Settings(10);
    for (int k = 0; k < 16; ++k) s.m_nKeyFunctions[k] = k + 1;  // key index 1: close
    CLink link(s);
    link.m_pPort->Add({0xC8, 0x05, 0x06, 0x10, 0x07, 0x08, 0x00});
    EXPECT_EQ(link.PollAll(), (std::vector<CEvent> {{DM_CLOSE, CPoint(1615, 2260)}}));
    EXPECT_EQ(link.m_sink.m_nActive, 1);
    EXPECT_DOUBLE_EQ(link.m_digitizer->HorizontalRatio(), 1.0);
    EXPECT_DOUBLE_EQ(link.m_digitizer->VerticalRatio(), 1.0);
}

TEST(DigitizerLink, HeldKeysPostMovesOnlyWhenThePuckMoves) {
    CDigitizerSettings s = Settings(10);
    for (int k = 0; k < 16; ++k) s.m_nKeyFunctions[k] = k + 1;
    CLink link(s);
    using namespace tablet_packets;
    link.m_pPort->Add(Join({Press(10, 0, 400, 400), Press(10, 0, 400, 400), Press(10, 0, 400, 400)}));
    link.m_pPort->Add(Join({Press(10, 0, 404, 400), Release(10, 404, 400), Release(10, 408, 400)}));
    const std::vector<CEvent> want = {{DM_GRADE_CORNER, CPoint(1000, 1000)},
                                      {DM_MOVE, CPoint(1010, 1000)},
                                      {DM_MOVE, CPoint(1020, 1000)}};
    EXPECT_EQ(link.PollAll(), want);
}

TEST(DigitizerLink, EachFunctionPostsItsEvent) {
    const UINT want[17] = {0,           DM_GRADE_CORNER, DM_CLOSE,      DM_NOTCH,          DM_UNDO,     DM_NONGRADE_CURVE,
                           DM_DART_PLEAT, DM_DRILL,      DM_GRAIN_LINE, DM_GRADE_CURVE,    DM_UNDEFINED, DM_BUTTONHOLE,
                           DM_GRADE,    DM_NONGRADE_CORNER, DM_CIRCLE, DM_READ_NEW,       DM_AUX};
    for (int f = 1; f <= 16; ++f) {
        SCOPED_TRACE("function " + std::to_string(f));
        CDigitizerSettings s = Settings(23);
        s.m_nKeyFunctions[5] = f;
        CLink link(s);
        link.m_pPort->Add(tablet_packets::Press(23, 5, 100, 100));
        const std::vector<CEvent> got = link.PollAll();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, want[f]);
        EXPECT_EQ(link.m_sink.m_nErasing, f == 4 ? 2 : 1);  // the first poll's repaint erases too
    }
}

TEST(DigitizerLink, AuxiliaryKeyDuringABorderOnlySounds) {
    CRecordingTones tones;
    CDigitizerSettings s = Settings(23);
    s.m_nKeyFunctions[3] = 16;
    for (bool reading : {true, false}) {
        SCOPED_TRACE(reading ? "reading a border" : "idle");
        tones.m_tones.clear();
        CLink link(s);
        link.m_sink.m_bReadingBorder = reading;
        link.m_pPort->Add(tablet_packets::Press(23, 3, 100, 100));
        const std::vector<CEvent> got = link.PollAll();
        if (reading) {
            EXPECT_TRUE(got.empty());
            EXPECT_EQ(tones.m_tones, (std::vector<std::pair<double, double>> {{1400, 0.2}}));
        } else {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].message, DM_AUX);
            EXPECT_TRUE(tones.m_tones.empty());
        }
    }
}

TEST(DigitizerLink, PacketSplitAcrossPollsRunsOnceWhole) {
    for (int model = 0; model < tablet::kModelCount; ++model) {
        SCOPED_TRACE("model " + std::to_string(model));
        CDigitizerSettings s = Settings(model);
        CLink link(s);
        const Bytes press = tablet_packets::Press(model, 0, 200, 300);
        link.m_pPort->Add(Bytes(press.begin(), press.begin() + 3));
        link.m_digitizer->Poll();
        EXPECT_TRUE(link.m_sink.m_events.empty());
        EXPECT_EQ(link.m_digitizer->PendingBytes(), 3);
        link.m_pPort->Add(Bytes(press.begin() + 3, press.end()));
        link.m_digitizer->Poll();
        ASSERT_EQ(link.m_sink.m_events.size(), 1u);
        EXPECT_EQ(link.m_sink.m_events[0].message, DigitizerMessageOf(16));
    }
}

TEST(DigitizerLink, NoiseAfterAPacketPostsNoPhantomPress) {
    // The Lectra tablet counts every packet as a new press: noise must not
    // run the last one again.
    CDigitizerSettings s = Settings(22);
    CLink link(s);
    link.m_pPort->Add(tablet_packets::Press(22, 0, 200, 300));
    link.m_pPort->Add({0x01, 0x02});
    link.m_pPort->Add({0x7F});
    EXPECT_EQ(link.PollAll().size(), 1u);
    // A second press of the same key at the same place is a new press there.
    link.m_pPort->Add(tablet_packets::Press(22, 0, 200, 300));
    EXPECT_EQ(link.PollAll().size(), 2u);
}

TEST(DigitizerLink, StopKeyEndsThePollAndKeepsTheRest) {
    CDigitizerSettings s = Settings(23);
    s.m_nKeyFunctions[0] = 254;
    s.m_nKeyFunctions[1] = 1;
    CLink link(s);
    link.m_pPort->Add(tablet_packets::Join({tablet_packets::Press(23, 0, 1, 1), tablet_packets::Press(23, 1, 5, 5)}));
    EXPECT_EQ(link.m_digitizer->Poll(), 12);
    EXPECT_TRUE(link.m_sink.m_events.empty());
    EXPECT_EQ(link.m_digitizer->PendingBytes(), 6);
    link.m_digitizer->Poll();
    ASSERT_EQ(link.m_sink.m_events.size(), 1u);
    EXPECT_EQ(link.m_sink.m_events[0].message, DM_GRADE_CORNER);
}

// A key seen down in packet after packet is one press, unless its release
// may have been lost in between: the port quiet for longer than the release
// gap, or bytes lost mid-packet. Then the key down is a press of its own.
TEST(DigitizerLink, AKeyDownAfterAGapOrLostBytesIsANewPress) {
    using namespace tablet_packets;
    const Bytes press = Press(23, 0, 400, 400);
    const Bytes release = Release(23, 400, 400);
    struct CStep {
        Bytes bytes;  // empty: a poll that finds nothing waiting
        int after;    // milliseconds after the step before
    };
    struct CCase {
        const char* name;
        int interval;  // the settings' interval index, -1 without use-settings
        std::vector<CStep> steps;
        size_t presses;
    };
    const Bytes cut(release.begin(), release.begin() + 3);
    Bytes broken = press;
    broken[3] = 0x7F;  // fails the layout's tests
    const CCase cases[] = {
        {"held, quiet shorter than the gap", -1, {{press, 0}, {{}, 5}, {press, 90}}, 1},
        {"released, pressed again", -1, {{press, 0}, {release, 5}, {press, 5}}, 2},
        {"release lost: quiet past the gap", -1, {{press, 0}, {{}, 5}, {press, 150}}, 2},
        {"bytes waiting through a busy spell are no gap", -1, {{press, 0}, {press, 500}}, 1},
        {"release cut mid-packet, then a press", -1, {{press, 0}, {cut, 5}, {press, 5}}, 2},
        {"a packet failing its tests, then a press", -1, {{press, 0}, {broken, 5}, {press, 5}}, 2},
        {"100 ms polls: the gap is twice that", 12, {{press, 0}, {{}, 100}, {press, 50}}, 1},
        {"100 ms polls: past the gap", 12, {{press, 0}, {{}, 100}, {press, 150}}, 2},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDigitizerSettings s = Settings(23);
        s.m_nKeyFunctions[0] = 1;
        if (c.interval >= 0) {
            s.m_nUseConfig = 1;
            s.m_nInterval = c.interval;
        }
        CLink link(s);
        std::uint32_t now = 1000;
        link.m_digitizer->m_clock = [&now] { return now; };
        for (const CStep& step : c.steps) {
            now += static_cast<std::uint32_t>(step.after);
            if (!step.bytes.empty()) link.m_pPort->Add(step.bytes);
            link.m_digitizer->Poll();
        }
        size_t presses = 0;
        for (const CEvent& e : link.m_sink.m_events) presses += e.message == DM_GRADE_CORNER;
        EXPECT_EQ(presses, c.presses);
    }
}

// A port that goes away is a lost link, not a quiet one: no read is tried
// until it is back, and the key held when it went is not taken for held after.
TEST(DigitizerLink, AGonePortIsLostUntilItReopens) {
    CDigitizerSettings s = Settings(23);
    s.m_nKeyFunctions[0] = 1;
    CLink link(s);
    link.m_pPort->Add(tablet_packets::Press(23, 0, 400, 400));
    EXPECT_EQ(link.m_digitizer->Poll(), 6);
    EXPECT_FALSE(link.m_digitizer->IsPortLost());
    link.m_pPort->m_bGone = true;
    EXPECT_EQ(link.m_digitizer->Poll(), -1);
    EXPECT_TRUE(link.m_digitizer->IsPortLost());
    const int reads = link.m_pPort->m_nReads;
    EXPECT_EQ(link.m_digitizer->Poll(), -1);
    EXPECT_EQ(link.m_pPort->m_nReads, reads);  // a dead port is not read
    EXPECT_FALSE(link.m_digitizer->Reconnect());
    EXPECT_TRUE(link.m_digitizer->IsPortLost());
    link.m_pPort->m_bCanReopen = true;
    EXPECT_TRUE(link.m_digitizer->Reconnect());
    EXPECT_FALSE(link.m_digitizer->IsPortLost());
    link.m_pPort->Add(tablet_packets::Press(23, 0, 800, 400));
    EXPECT_EQ(link.m_digitizer->Poll(), 6);
    ASSERT_EQ(link.m_sink.m_events.size(), 2u);
    EXPECT_EQ(link.m_sink.m_events[1].message, DM_GRADE_CORNER);
}

TEST(DigitizerLink, CalibrationsScaleAndBadOnesGiveOne) {
    struct {
        int calX, calY;
        double ratioX, ratioY;
    } const cases[] = {
        {10000000, 5000000, 1.0, 1.0}, {0, -5, 1.0, 1.0}, {-5, 0, 1.0, 1.0}, {11000000, 4000000, 1.1, 0.8},
        {1, 1, 1.0, 1.0},  // too small to reach a model unit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.calX) + " " + std::to_string(c.calY));
        CDigitizerSettings s = Settings(23);
        s.m_nCalibrationX = c.calX;
        s.m_nCalibrationY = c.calY;
        CLink link(s);
        EXPECT_DOUBLE_EQ(link.m_digitizer->HorizontalRatio(), c.ratioX);
        EXPECT_DOUBLE_EQ(link.m_digitizer->VerticalRatio(), c.ratioY);
    }
    CDigitizerSettings s = Settings(10);
    s.m_nCalibrationX = 11000000;
    CLink link(s);
    link.m_pPort->Add({0xC8, 0x05, 0x06, 0x10, 0x07, 0x08, 0x00});
    ASSERT_EQ(link.PollAll().size(), 1u);
    EXPECT_EQ(link.m_sink.m_events[0].point, CPoint(1468, 2260));  // 1615 / 1.1 rounded
}

TEST(DigitizerLink, ValuesOutsideTheirListsTakeTheFallback) {
    CDigitizerSettings s = Settings(7);
    s.m_nUseConfig = 1;
    for (int index : {-1, 6, 1000}) {
        s.m_nResolution = index;
        EXPECT_EQ(tablet::ResolutionOf(7, s).m_nLinesPerMM, 100);
        EXPECT_EQ(tablet::ResolutionOf(7, s).m_fScale, 1.0);
        s.m_nBaudRate = index;
        EXPECT_EQ(tablet::LineOf(7, s).m_nBaud, 9600);
    }
    for (int index : {-1, 13, 1000}) EXPECT_EQ(tablet::PollIntervalMs(index), 5);
    EXPECT_EQ(tablet::PollIntervalMs(0), 3);
    EXPECT_EQ(tablet::PollIntervalMs(12), 100);
}

TEST(DigitizerLink, PointsStayWithinTheModelBound) {
    // Counts far out, in a style of a million units per millimetre, lie beyond
    // any model value, on both sides of the origin.
    for (int model : {17, 0}) {
        SCOPED_TRACE("model " + std::to_string(model));
        CDigitizerSettings s = Settings(model);
        s.m_nSize = 6;  // no flip
        CLink link(s, 1000000);
        link.m_pPort->Add({0x40, 0, 0x3F, 0x3F, 0x1F, 0, 0, 0x10});
        ASSERT_EQ(link.PollAll().size(), 1u);
        const int bound = 1 << 28;
        EXPECT_EQ(link.m_sink.m_events[0].point, model == 17 ? CPoint(bound, bound) : CPoint(-bound, 0));
    }
}

TEST(DigitizerLink, UnknownModelOpensNoPort) {
    CRecordingReporter reporter;
    CStringTable texts {{49802, "model %1"}};
    CStringSourceScope scope(&texts);
    for (int model : {40, -1, 26}) {
        reporter.Clear();
        CDigitizerSettings s = Settings(model);
        CRecordingSink sink;
        CDigitizer digitizer(&sink, 1, s, 100);
        EXPECT_EQ(digitizer.Port(), nullptr);
        ASSERT_EQ(reporter.Count(), 1u);
        EXPECT_EQ(reporter.Last().text, "model " + std::to_string(model));
        EXPECT_EQ(digitizer.Poll(), -1);  // and polls find nothing
        EXPECT_TRUE(sink.m_events.empty());
    }
}

}  // namespace
