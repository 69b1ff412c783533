// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/sounds.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/memory/memory_devices.h"

namespace {

constexpr int64_t TICK_NS = 54925439;  // 65536 / 1193180 s, in nanoseconds

struct sounds_test : ::testing::Test {
    memory_devices* m = nullptr;
    void SetUp() override {
        m = &install_memory_devices();
        ticks_carried = {};
        m->clock.set_local(2026, 3, 14, 10, 0, 0);
    }
    int64_t elapsed_since(int64_t start_ms) const { return m->clock.now_ms - start_ms; }
};

TEST_F(sounds_test, tone_divisors_are_the_integer_part) {
    EXPECT_EQ(tone_divisor(440), 1193180 / 440);
    EXPECT_EQ(tone_divisor(440), 2711);
    EXPECT_EQ(tone_divisor(100), 11931);
}

TEST_F(sounds_test, tone_of_three_tenths_lasts_five_ticks) {
    // Start at several phases within a tick: the tone lasts at least 5 and less than 6 ticks.
    for (int offset_ms : {0, 13, 27, 54}) {
        SCOPED_TRACE(offset_ms);
        m = &install_memory_devices();
        ticks_carried = {};
        m->clock.set_local(2026, 3, 14, 10, 0, 0);
        m->clock.advance_ms(offset_ms);
        const int64_t start = m->clock.now_ms;
        tone(440, 3);
        ASSERT_EQ(m->speaker.tones.size(), 1u);
        EXPECT_EQ(m->speaker.tones[0], (tone_record{440, 274}));
        EXPECT_GE(elapsed_since(start) * 1000000, 5 * TICK_NS - 1000000);
        EXPECT_LT(elapsed_since(start) * 1000000, 6 * TICK_NS + 1000000);
    }
}

TEST_F(sounds_test, delay_tenths_waits_n_times_18_over_10_ticks) {
    struct delay_case {
        int tenths;
        int ticks;
    };
    for (const delay_case& c : std::vector<delay_case>{{1, 1}, {3, 5}, {10, 18}, {0, 0}}) {
        SCOPED_TRACE(c.tenths);
        const int32_t before = read_ticks();
        delay_tenths(c.tenths);
        const int32_t after = read_ticks();
        EXPECT_EQ(after - before, c.ticks + 1);  // ends on the first tick past the end
    }
    // The wait sleeps in a few long steps rather than reading the clock in a loop.
    EXPECT_LT(m->clock.sleep_calls, 60);
}

TEST_F(sounds_test, delay_across_the_low_word_rollover_keeps_its_length) {
    // Tick 65534: a little before the low 16 bits of the count roll over.
    const int64_t ms_at_65534 = 65534LL * 65536000 / 1193180 + 1;
    m->clock.set_local(2026, 3, 14, 0, 0, 0);
    m->clock.advance_ms(ms_at_65534);
    ASSERT_EQ(read_ticks(), 65534);
    const int64_t start = m->clock.now_ms;
    delay_tenths(3);
    EXPECT_GE(elapsed_since(start) * 1000000, 5 * TICK_NS - 1000000);
    EXPECT_LT(elapsed_since(start) * 1000000, 7 * TICK_NS);
}

TEST_F(sounds_test, delay_across_midnight_keeps_its_length_and_ticks_go_on) {
    m->clock.set_local(2026, 3, 14, 23, 59, 59);
    m->clock.advance_ms(900);
    const int32_t before = read_ticks();
    const int64_t start = m->clock.now_ms;
    delay_tenths(10);
    EXPECT_GE(elapsed_since(start) * 1000000, 18 * TICK_NS - 1000000);
    EXPECT_LT(elapsed_since(start) * 1000000, 20 * TICK_NS);
    EXPECT_GT(read_ticks(), before);
    EXPECT_GE(read_ticks(), TICKS_PER_DAY);
}

TEST_F(sounds_test, wait_seconds) {
    const int64_t start = m->clock.now_ms;
    wait_seconds(0);
    wait_seconds(-3);
    EXPECT_EQ(m->clock.now_ms, start);
    // From the start of a second the wait lasts n seconds; from its middle between n - 1 and n.
    wait_seconds(3);
    EXPECT_GE(elapsed_since(start), 3000);
    EXPECT_LT(elapsed_since(start), 3030);
    m->clock.advance_ms(500);
    const int64_t middle = m->clock.now_ms;
    wait_seconds(2);
    EXPECT_GE(elapsed_since(middle), 1500);
    EXPECT_LT(elapsed_since(middle), 2000);
    EXPECT_LT(m->clock.sleep_calls, 400);
}

std::vector<tone_record> played(void (*sound)()) {
    memory_devices& m = install_memory_devices();
    ticks_carried = {};
    sound();
    return m.speaker.tones;
}

TEST_F(sounds_test, the_five_sounds) {
    EXPECT_EQ(played(sound_error), (std::vector<tone_record>{{440, 274}, {100, 274}}));
    EXPECT_EQ(played(sound_move), (std::vector<tone_record>{{440, 274}, {880, 274}}));
    EXPECT_EQ(played(sound_warning), (std::vector<tone_record>{{600, 274}}));
    const std::vector<tone_record> alarm = played(sound_alarm);
    ASSERT_EQ(alarm.size(), 10u);
    for (size_t i = 0; i < alarm.size(); ++i) EXPECT_EQ(alarm[i], (tone_record{i % 2 == 0 ? 1200 : 600, 54}));
}

TEST_F(sounds_test, siren_rises_then_falls_with_one_tone_at_each_end) {
    const std::vector<tone_record> siren = played(sound_siren);
    ASSERT_EQ(siren.size(), 36u);
    int at_1200 = 0;
    int at_600 = 0;
    for (size_t i = 0; i < siren.size(); ++i) {
        EXPECT_EQ(siren[i].milliseconds, 54);
        if (siren[i].frequency == 1200) {
            ++at_1200;
            EXPECT_EQ(i, 18u);
        }
        if (siren[i].frequency == 600) {
            ++at_600;
            EXPECT_EQ(i, 0u);
        }
    }
    EXPECT_EQ(at_1200, 1);
    EXPECT_EQ(at_600, 1);
    EXPECT_EQ(siren[17].frequency, 1195);
    EXPECT_EQ(siren[35].frequency, 605);
}

// A clock that notes, at each sleep, whether the screen had been sent out before it.
struct flush_watching_clock : memory_clock {
    const memory_display* display = nullptr;
    int32_t unflushed_sleeps = 0;
    void sleep_ms(int32_t milliseconds) override {
        if (display->flushes == 0) ++unflushed_sleeps;
        memory_clock::sleep_ms(milliseconds);
    }
};

// A box drawn before a timed wait (the illegal-move box, the hint, the check box) must be on the
// screen during the wait, not only when the next key is read.
TEST_F(sounds_test, timed_waits_send_the_screen_out_before_sleeping) {
    const std::vector<std::pair<const char*, void (*)()>> waits = {
        {"wait_seconds", [] { wait_seconds(2); }},
        {"delay_tenths", [] { delay_tenths(3); }},
        {"a tone", sound_error},
    };
    for (const auto& [name, wait] : waits) {
        SCOPED_TRACE(name);
        flush_watching_clock clock;
        clock.now_ms = m->clock.now_ms;
        clock.display = &m->display;
        m->display.flushes = 0;
        clock_device* const saved = devices.clock;
        devices.clock = &clock;
        wait();
        devices.clock = saved;
        EXPECT_GT(clock.sleep_calls, 0);
        EXPECT_EQ(clock.unflushed_sleeps, 0);
    }
}

}  // namespace
