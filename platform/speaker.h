// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The loudspeaker: square-wave tones. Each call blocks for its duration, sound device or not, so
// sequences keep their rhythm when nothing can be heard. The console bell is the display's beep().
struct speaker_device {
    virtual ~speaker_device() = default;
    virtual void play_tone(int frequency, int32_t milliseconds) = 0;  // frequency in hertz, 1 or more
    virtual void play_silence(int32_t milliseconds) = 0;
};
