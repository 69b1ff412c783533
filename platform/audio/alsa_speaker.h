// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/speaker.h"

inline constexpr int SPEAKER_SAMPLE_RATE = 44100;   // samples a second, 16-bit signed, one channel
inline constexpr int16_t SPEAKER_AMPLITUDE = 6000;  // of the square wave, a quiet fifth of full scale

struct _snd_pcm;

// Square waves on ALSA's default playback device. The device is opened at the first tone; when it
// cannot be opened, tones are silent. Either way each call lasts its duration on the monotonic clock,
// since sinks such as files or the null device take samples faster than they play. Nothing is ever
// printed: alsa-lib's own error messages are switched off.
struct alsa_speaker : speaker_device {
    _snd_pcm* pcm = nullptr;  // the open device; nullptr before the first tone or when none opened
    bool tried = false;       // an open was tried

    void play_tone(int frequency, int32_t milliseconds) override;
    void play_silence(int32_t milliseconds) override;
    // Plays out what is queued and closes the device; the next tone opens it again.
    void close();

  private:
    void write_samples(int frequency, int32_t milliseconds);
};

extern alsa_speaker the_alsa_speaker;
