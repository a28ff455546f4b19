// The signal tones: every pattern's sequence on a recording backend, and
// silence (no fault, no wait) where no sound device answers.
#include "platform/Tone.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Takes the place of the sound output: Play keeps each call as a frequency and length pair, in
// call order, and reports success.
class CRecordingTones : public CToneBackend {
public:
    bool Play(double frequency, double seconds) override {
        tones.emplace_back(frequency, seconds);
        return true;
    }
    std::vector<std::pair<double, double>> tones;
};

}  // namespace

TEST(ToneTest, EveryPatternSoundsItsSequence) {
    using Tones = std::vector<std::pair<double, double>>;
    const struct {
        const char* name;
        void (*pattern)();
        Tones tones;
    } cases[] = {
        {"refused", ToneRefused, {{1400, 0.2}}},
        {"low", ToneLow, {{200, 0.1}}},
        {"marked point", ToneMarkedPoint, {{400, 0.1}}},
        {"point", TonePoint, {{600, 0.1}}},
        {"grade point", ToneGradePoint, {{900, 0.1}}},
        {"grade done", ToneGradeDone, {{900, 0.1}, {200, 0.1}}},
        {"rising", ToneRising, {{200, 0.14}, {400, 0.07}}},
        {"falling", ToneFalling, {{400, 0.14}, {200, 0.07}}},
    };
    CRecordingTones recorder;
    // SetToneBackend hands back the backend it replaces. It has to be put back at the end, because
    // recorder is a local and the pointer to it would outlive it.
    CToneBackend* previous = SetToneBackend(&recorder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One recorder serves all the cases. Without the clear, "low" would be compared with the
        // 1400 tone of "refused" still in front of its own.
        recorder.tones.clear();
        c.pattern();
        // The doubles are compared exactly, so a pattern must pass the very values of the table.
        EXPECT_EQ(recorder.tones, c.tones);
    }
    SetToneBackend(previous);
}

TEST(ToneTest, NoSoundDeviceIsSilence) {
    EXPECT_FALSE(PlayToneOnSoundCard(600, 0.1, "vl-no-such-device"));
    // Nonsense asks sound nothing.
    EXPECT_FALSE(PlayToneOnSoundCard(0, 0.1));
    EXPECT_FALSE(PlayToneOnSoundCard(600, -1));
}
