// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/alsa_speaker.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>

alsa_speaker the_alsa_speaker;

namespace {

constexpr unsigned int LATENCY_US = 100000;  // the device's buffer: short, so sound follows the screen
constexpr int CHUNK_SAMPLES = 1024;

void silent_alsa_errors(const char*, int, const char*, int, const char*, ...) {}

timespec monotonic_now() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

timespec add_ms(timespec t, int32_t milliseconds) {
    t.tv_sec += milliseconds / 1000;
    t.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
    return t;
}

void sleep_until(const timespec& deadline) {
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

snd_pcm_t* open_default_device() {
    snd_lib_error_set_handler(silent_alsa_errors);
    snd_pcm_t* pcm = nullptr;
    // Opened without blocking, so that a device held by another program fails at once instead of
    // hanging the game; the writes then block as usual.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
    if (snd_pcm_nonblock(pcm, 0) < 0 ||
        snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SPEAKER_SAMPLE_RATE,
                           1, LATENCY_US) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

}  // namespace

void alsa_speaker::write_samples(int frequency, int32_t milliseconds) {
    if (!tried) {
        tried = true;
        pcm = open_default_device();
    }
    if (pcm == nullptr) return;
    const int64_t total = static_cast<int64_t>(SPEAKER_SAMPLE_RATE) * milliseconds / 1000;
    std::array<int16_t, CHUNK_SAMPLES> chunk{};
    for (int64_t done = 0; done < total;) {
        const int64_t count = std::min<int64_t>(CHUNK_SAMPLES, total - done);
        for (int64_t i = 0; i < count; ++i) {
            // Sample n lies in half period n * 2f / rate: even halves high, odd halves low.
            const int64_t n = done + i;
            const bool high = frequency > 0 && (n * 2 * frequency / SPEAKER_SAMPLE_RATE) % 2 == 0;
            chunk[static_cast<size_t>(i)] =
                frequency > 0 ? (high ? SPEAKER_AMPLITUDE : -SPEAKER_AMPLITUDE) : 0;
        }
        const snd_pcm_sframes_t written =
            snd_pcm_writei(pcm, chunk.data(), static_cast<snd_pcm_uframes_t>(count));
        if (written < 0) {
            // An underrun between tones is normal: the device ran dry while the game was silent.
            if (snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) {
                snd_pcm_close(pcm);
                pcm = nullptr;
                return;
            }
            continue;
        }
        done += written;
    }
}

void alsa_speaker::play_tone(int frequency, int32_t milliseconds) {
    if (milliseconds <= 0) return;
    const timespec deadline = add_ms(monotonic_now(), milliseconds);
    write_samples(frequency > 0 ? frequency : 0, milliseconds);
    sleep_until(deadline);
}

void alsa_speaker::play_silence(int32_t milliseconds) {
    play_tone(0, milliseconds);
}

void alsa_speaker::close() {
    if (pcm != nullptr) {
        snd_pcm_drain(pcm);
        snd_pcm_close(pcm);
        pcm = nullptr;
    }
    tried = false;
}
