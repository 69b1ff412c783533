// SPDX-License-Identifier: GPL-3.0-or-later
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>

#include "platform/web/web_devices.h"

namespace {

// The local date and time from the browser's clock: year, month 1-12, day, hour, minute, second,
// weekday 0 (Sunday) to 6, and the milliseconds since local midnight.
EM_JS(void, read_page_clock, (int* fields), {
    var now = new Date();
    var base = fields >> 2;
    HEAP32[base] = now.getFullYear();
    HEAP32[base + 1] = now.getMonth() + 1;
    HEAP32[base + 2] = now.getDate();
    HEAP32[base + 3] = now.getHours();
    HEAP32[base + 4] = now.getMinutes();
    HEAP32[base + 5] = now.getSeconds();
    HEAP32[base + 6] = now.getDay();
    HEAP32[base + 7] =
        ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 + now.getMilliseconds();
});

constexpr int FIELD_COUNT = 8;
constexpr int MS_TODAY = 7;

bool never_ready() {
    return false;
}

struct web_clock_device : clock_device {
    // Calendar time: milliseconds since 1970 from the browser's clock, in whole seconds. The search
    // reads it every 50 nodes, which makes it the place where a long search lets the browser paint
    // the thinking display and take the player's keys.
    int32_t seconds() override {
        yield_web_if_due();
        return static_cast<int32_t>(emscripten_date_now() / 1000);
    }
    int32_t ticks() override {
        std::array<int, FIELD_COUNT> fields{};
        read_page_clock(fields.data());
        // In timer input periods (1193180 a second) first, then whole ticks of 65536 periods.
        const int64_t periods = static_cast<int64_t>(fields[MS_TODAY]) * TIMER_INPUT_HZ / 1000;
        return static_cast<int32_t>(std::min<int64_t>(periods / TIMER_TICK_DIVISOR, TICKS_PER_DAY - 1));
    }
    calendar_fields local_time() override {
        std::array<int, FIELD_COUNT> fields{};
        read_page_clock(fields.data());
        calendar_fields local;
        local.year = static_cast<int16_t>(fields[0]);
        local.month = static_cast<int16_t>(fields[1]);
        local.day = static_cast<int16_t>(fields[2]);
        local.hour = static_cast<int16_t>(fields[3]);
        local.minute = static_cast<int16_t>(fields[4]);
        local.second = static_cast<int16_t>(fields[5]);
        local.weekday = static_cast<int16_t>(fields[6]);
        return local;
    }
    // The browser paints and takes input meanwhile; keys typed during the wait are kept.
    void sleep_ms(int32_t milliseconds) override {
        if (milliseconds <= 0) return;
        wait_web_input(milliseconds, never_ready);
    }
};

web_clock_device the_clock;

}  // namespace

clock_device& web_clock() {
    return the_clock;
}
