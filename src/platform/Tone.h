// Signal tones: PlayTone sounds a sine of a frequency for a duration and
// returns when it has ended; the patterns below are the digitizer's signals.
// The sound goes to the installed backend, else to the sound card through
// ALSA when a device answers, else nowhere (silence). A tone blocks the
// caller at most for its duration plus a short time-out.
#pragma once

class CToneBackend {
public:
    virtual ~CToneBackend() = default;
    // Sounds the tone; false when nothing could sound it.
    virtual bool Play(double frequency, double seconds) = 0;
};

// Installs a backend (the caller keeps it) and returns the previous one;
// null: the sound card again.
CToneBackend* SetToneBackend(CToneBackend* backend);
// True when the tone sounded.
bool PlayTone(double frequency, double seconds);
// The sound card's backend: a 16-bit mono sine at 44.1 kHz on the default
// ALSA device (or the one named); false without one.
bool PlayToneOnSoundCard(double frequency, double seconds, const char* device = "default");

void ToneRefused();
void ToneLow();
void ToneMarkedPoint();
void TonePoint();
void ToneGradePoint();
void ToneGradeDone();
void ToneRising();
void ToneFalling();
