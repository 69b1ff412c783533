// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/sounds.h"

#include "platform/devices.h"

tick_state ticks_carried;

namespace {

// A timed wait shows what was drawn before it: a box meant to stay up for two seconds must be on
// the screen for those seconds, not only when the next key is read.
void show_before_waiting() {
    if (devices.display != nullptr) devices.display->flush();
}

// Milliseconds per tick, as a fraction: 65536000 / 1193180 ~ 54.9 ms.
constexpr int64_t TICK_MS_NUMERATOR = static_cast<int64_t>(TIMER_TICK_DIVISOR) * 1000;

int32_t ticks_to_ms(int32_t ticks) {
    return static_cast<int32_t>(static_cast<int64_t>(ticks) * TICK_MS_NUMERATOR / TIMER_INPUT_HZ);
}

// Sleeps until the tick count is above end. The phase within the current tick is unknown, so it
// sleeps whole ticks while two or more remain and then short steps.
void wait_ticks_past(int32_t end) {
    show_before_waiting();
    for (int32_t now = read_ticks(); now <= end; now = read_ticks()) {
        const int32_t remaining = end + 1 - now;
        devices.clock->sleep_ms(remaining > 1 ? ticks_to_ms(remaining - 1) : 5);
    }
}

}  // namespace

void wait_seconds(int n) {
    if (n <= 0) return;
    show_before_waiting();
    const int32_t end = devices.clock->seconds() + n;
    // Short sleeps: the calendar clock shows only whole seconds, so the next one may start at any
    // moment; 25 ms keeps the wait close to its end at a few wake-ups a second.
    while (devices.clock->seconds() < end) devices.clock->sleep_ms(25);
}

int32_t read_ticks() {
    const int32_t now = devices.clock->ticks();
    tick_state& carried = ticks_carried;
    if (carried.last_ticks >= 0 && now < carried.last_ticks) {
        // A drop of more than half a day is midnight: one day of ticks, as the BIOS flag says. A
        // smaller one (the clock set back) is bridged so that the count goes on where it was.
        const int32_t drop = carried.last_ticks - now;
        carried.day_offset += drop > TICKS_PER_DAY / 2 ? TICKS_PER_DAY : drop;
    }
    carried.last_ticks = now;
    return now + carried.day_offset;
}

void delay_tenths(int n) {
    const int32_t end = read_ticks() + n * 18 / 10;
    wait_ticks_past(end);
}

int32_t tone_divisor(int freq) {
    return freq > 0 ? TIMER_INPUT_HZ / freq : 0;
}

void tone(int freq, int tenths) {
    // 1. A frequency the timer cannot divide down to (0 or below) gives silence for the length.
    const int32_t divisor = tone_divisor(freq);
    const int32_t ticks = tenths * 18 / 10;
    const int32_t end = read_ticks() + ticks;
    show_before_waiting();
    // 2. The tone sounds for the whole ticks of the delay; the wait for the tick count to pass the
    // end then covers the part of a tick left over, in silence.
    if (divisor > 0 && ticks > 0) devices.speaker->play_tone(freq, ticks_to_ms(ticks));
    wait_ticks_past(end);
}

void sound_error() {
    tone(440, 3);
    tone(100, 3);
}

void sound_move() {
    tone(440, 3);
    tone(880, 3);
}

void sound_warning() {
    tone(600, 3);
}

void sound_siren() {
    for (int freq = 600; freq < 1200; freq += 35) tone(freq, 1);
    for (int freq = 1200; freq > 600; freq -= 35) tone(freq, 1);
}

void sound_alarm() {
    for (int i = 0; i < 10; ++i) tone(i % 2 == 0 ? 1200 : 600, 1);
}
