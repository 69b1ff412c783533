// SPDX-License-Identifier: GPL-3.0-or-later
#include <emscripten.h>

#include "platform/web/web_devices.h"

namespace {

// A square wave through the Web Audio API, starting now; silent until the player's first key or
// click, since browsers allow sound only after one.
EM_JS(void, play_page_tone, (int frequency, int milliseconds),
      { Module.ochessPage.playTone(frequency, milliseconds); });

// The tone plays while the game waits for its length, so that sequences keep their rhythm.
struct web_speaker_device : speaker_device {
    void play_tone(int frequency, int32_t milliseconds) override {
        if (milliseconds <= 0) return;
        if (frequency >= 1) play_page_tone(frequency, static_cast<int>(milliseconds));
        web_clock().sleep_ms(milliseconds);
    }
    void play_silence(int32_t milliseconds) override { web_clock().sleep_ms(milliseconds); }
};

web_speaker_device the_speaker;

}  // namespace

speaker_device& web_speaker() {
    return the_speaker;
}
