// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The PC timer ticks 1193180 / 65536 times a second: about 18.2 ticks a second, 1573040 in a day.
inline constexpr int32_t TICKS_PER_DAY = 1573040;
inline constexpr int32_t TIMER_INPUT_HZ = 1193180;
inline constexpr int32_t TIMER_TICK_DIVISOR = 65536;

// Local calendar date and time, as the date line shows it.
struct calendar_fields {
    int16_t year = 0;     // four digits
    int16_t month = 0;    // 1 to 12
    int16_t day = 0;      // 1 to 31
    int16_t hour = 0;     // 0 to 23
    int16_t minute = 0;   // 0 to 59
    int16_t second = 0;   // 0 to 59 (60 on a leap second)
    int16_t weekday = 0;  // 0 Sunday to 6 Saturday
    bool operator==(const calendar_fields&) const = default;
};

// Calendar time, timer ticks and sleeping.
struct clock_device {
    virtual ~clock_device() = default;
    virtual int32_t seconds() = 0;                    // calendar time in whole seconds, like time()
    virtual int32_t ticks() = 0;                      // timer ticks since local midnight, 0 to 1573039
    virtual calendar_fields local_time() = 0;         // the local date and time of seconds()
    virtual void sleep_ms(int32_t milliseconds) = 0;  // sleeps (never spins); nothing at 0 or below
};
