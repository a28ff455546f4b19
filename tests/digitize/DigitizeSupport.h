// What the tablet tests share: settings with a telling key table, a port
// that hands out scripted chunks, a window that records its events and a
// tone backend that records its tones.
#pragma once

#include "digitize/tablet/Digitizer.h"
#include "platform/Tone.h"
#include "settings/DigitizerSettings.h"
#include "TabletPackets.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

namespace digitize_test {

// Defaults, with each key carrying a function of its own that differs from
// its index + 1, so that a key index taken for a function shows.
inline CDigitizerSettings Settings(int model) {
    SetDigitizerDefaults();
    CDigitizerSettings s = g_DigitizerSettings;
    s.m_nModel = model;
    for (int k = 0; k < 16; ++k) s.m_nKeyFunctions[k] = 16 - k;
    return s;
}

// The sample the decoder must give for raw counts of a model, by the rules
// of the models' scale and flip (lines per mm and tablet height given).
inline std::pair<int, int> Expected(int model, int x, int y, int sizeIndex, bool useSettings = false,
                                    double scale = 1.0, int linesPerMM = 0) {
    if (linesPerMM == 0) linesPerMM = tablet_packets::LinesPerMM(model);
    double fx = x, fy = y;
    const double factor = useSettings ? scale : (tablet_packets::IsInchModel(model) ? 1.016 : 1.0);
    fx = std::trunc(fx * factor);
    fy = std::trunc(fy * factor);
    static const int heights[] = {44, 36, 24, 18, 12, 12};
    int h = sizeIndex >= 0 && sizeIndex <= 5 ? heights[sizeIndex] : 0;
    if (model == 16 || model == 20) h = 12;
    if (tablet_packets::IsFlipped(model) && h > 0) fy = std::trunc(h * 25.4 * linesPerMM - fy);
    return {static_cast<int>(fx), static_cast<int>(fy)};
}

class CScriptPort : public IDigitizerPort {
public:
    std::deque<std::vector<uint8_t>> m_chunks;  // one per read
    int m_nReads = 0;
    bool m_bGone = false;       // reads fail as a hung-up line's do
    bool m_bCanReopen = false;  // the device is back: Reopen succeeds
    void Add(const std::vector<uint8_t>& bytes) { m_chunks.push_back(bytes); }
    bool Reopen() override {
        if (!m_bCanReopen) return false;
        m_bGone = false;
        return true;
    }
    int Read(unsigned char* buffer, int max) override {
        ++m_nReads;
        if (m_bGone) return -1;
        if (m_chunks.empty()) return 0;
        std::vector<uint8_t>& c = m_chunks.front();
        const int n = std::min<int>(max, static_cast<int>(c.size()));
        std::memcpy(buffer, c.data(), static_cast<size_t>(n));
        c.erase(c.begin(), c.begin() + n);
        if (c.empty()) m_chunks.pop_front();
        return n;
    }
};

struct CEvent {
    UINT message;
    CPoint point;
    bool operator==(const CEvent&) const = default;
};

class CRecordingSink : public IDigitizerSink {
public:
    std::vector<CEvent> m_events;
    int m_nRepaints = 0, m_nErasing = 0, m_nActive = 0;
    bool m_bReadingBorder = false;
    void Post(UINT message, CPoint point) override { m_events.push_back({message, point}); }
    void Repaint(bool erase) override {
        ++m_nRepaints;
        if (erase) ++m_nErasing;
    }
    void SetTabletActive() override { ++m_nActive; }
    bool IsReadingBorder() const override { return m_bReadingBorder; }
};

class CRecordingTones : public CToneBackend {
public:
    CRecordingTones() : m_pPrevious(SetToneBackend(this)) {}
    ~CRecordingTones() override { SetToneBackend(m_pPrevious); }
    std::vector<std::pair<double, double>> m_tones;
    bool Play(double frequency, double seconds) override {
        m_tones.emplace_back(frequency, seconds);
        return true;
    }

private:
    CToneBackend* m_pPrevious;
};

}  // namespace digitize_test
