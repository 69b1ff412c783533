// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Waits and the five speaker sounds. Waits sleep on the clock device; they never spin.

// Carries the tick count across midnight: the clock's ticks restart at 0 each day, and every reading
// that finds them lower than the last adds a day to day_offset, so read_ticks never goes back.
struct tick_state {
    int32_t last_ticks = -1;  // the clock's ticks at the last reading; -1 before the first
    int32_t day_offset = 0;   // ticks added for the midnights seen so far
};
extern tick_state ticks_carried;

// Returns once the calendar time has reached its value at the call plus n seconds (at once for
// n <= 0); lasts between n - 1 and n seconds, as whole seconds are counted.
void wait_seconds(int n);

// The tick count since midnight, 18.2 a second, with a day of ticks (1573040) added for each
// midnight passed since the program's first reading.
int32_t read_ticks();

// Waits n * 18 / 10 ticks and a fraction of one: until the tick count passes the count at the call
// plus that many.
void delay_tenths(int n);

// The timer divisor that the speaker would be programmed with for freq hertz.
int32_t tone_divisor(int freq);

// Sounds freq hertz for delay_tenths(tenths), then stops.
void tone(int freq, int tenths);

void sound_error();    // 440 Hz, then 100 Hz
void sound_move();     // 440 Hz, then 880 Hz
void sound_warning();  // 600 Hz
void sound_siren();    // 600 up to 1200 Hz and down again, 36 short tones
void sound_alarm();    // 1200 and 600 Hz alternating, 10 short tones
