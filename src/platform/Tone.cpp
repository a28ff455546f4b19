/*
 * Plays short sine tones through an installed backend, else through ALSA, where the caller is held
 * until the tone has sounded, failed or run past its deadline. The backend is not owned here:
 * whoever installs it keeps it alive until it is replaced. The named tones ignore the result, so a
 * machine without sound stays silent.
 */
#include "platform/Tone.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

CToneBackend* g_pToneBackend = nullptr;
constexpr unsigned kToneRate = 44100;
// What a tone may take beyond its own length before it is dropped.
constexpr double kToneGraceSeconds = 0.5;

// ALSA reports its errors on stderr unless told otherwise.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

CToneBackend* SetToneBackend(CToneBackend* backend) {
    CToneBackend* previous = g_pToneBackend;
    g_pToneBackend = backend;
    return previous;
}

bool PlayTone(double frequency, double seconds) {
    if (g_pToneBackend) return g_pToneBackend->Play(frequency, seconds);
    return PlayToneOnSoundCard(frequency, seconds);
}

bool PlayToneOnSoundCard(double frequency, double seconds, const char* device) {
    // The negated comparisons also refuse NaN; the cap keeps the buffer to 441000 samples.
    if (!(frequency > 0) || !(seconds > 0) || seconds > 10) return false;
    snd_lib_error_set_handler(QuietAlsa);
    snd_pcm_t* pcm = nullptr;
    // Opened without blocking: a device held by another program answers at once.
    if (snd_pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kToneRate, 1, 100000) < 0) {
        snd_pcm_close(pcm);
        return false;
    }
    // One channel, so a frame is one sample: 0.1 s gives 4410.
    const auto frames = static_cast<std::size_t>(seconds * kToneRate);
    std::vector<short> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<short>(12000 * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / kToneRate));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds + kToneGraceSeconds);
    std::size_t done = 0;
    bool sounded = true;
    while (done < frames && std::chrono::steady_clock::now() < deadline) {
        const snd_pcm_sframes_t n = snd_pcm_writei(pcm, samples.data() + done, frames - done);
        // The device's buffer is full: wait at most 20 ms for room, then test the deadline again.
        if (n == -EAGAIN) {
            snd_pcm_wait(pcm, 20);
        } else if (n < 0) {
            // After a recovered underrun or suspend, done is unchanged and writing resumes at the
            // same sample.
            if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) {
                sounded = false;
                break;
            }
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    // Wait for the card to play what it holds, never past the deadline.
    snd_pcm_sframes_t delay = 0;
    while (sounded && std::chrono::steady_clock::now() < deadline && snd_pcm_delay(pcm, &delay) == 0 && delay > 0)
        snd_pcm_wait(pcm, 20);
    // Discards what is still queued, so without the wait above the end of the tone would be cut
    // off.
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
    // A tone handed over in full counts as played even when the deadline ended the wait.
    return sounded && done == frames;
}

void ToneRefused() { PlayTone(1400, 0.2); }
void ToneLow() { PlayTone(200, 0.1); }
void ToneMarkedPoint() { PlayTone(400, 0.1); }
void TonePoint() { PlayTone(600, 0.1); }
void ToneGradePoint() { PlayTone(900, 0.1); }
void ToneGradeDone() {
    PlayTone(900, 0.1);
    PlayTone(200, 0.1);
}
void ToneRising() {
    PlayTone(200, 0.14);
    PlayTone(400, 0.07);
}
void ToneFalling() {
    PlayTone(400, 0.14);
    PlayTone(200, 0.07);
}
