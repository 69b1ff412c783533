// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/mouse.h"

#include <gtest/gtest.h>

#include "platform/memory/memory_devices.h"

namespace {

// Drives the pointer functions with a scripted mouse, a key queue and a clock held in memory.
// Setup installs new devices and clears the shared pointer state, so a test that needs a mouse
// must call pointer_reset before reading. Tests then queue mouse states or keys and check what
// pointer_read or pointer_or_key hands back; once the input runs out, waiting ends in
// keyboard_exhausted.
struct mouse_test : ::testing::Test {
    memory_devices* m = nullptr;
    void SetUp() override {
        m = &install_memory_devices();
        pointer = {};
    }
};

TEST_F(mouse_test, no_mouse_is_a_plain_key_wait) {
    m->mouse.buttons_present = 0;
    EXPECT_EQ(pointer_reset(), 0);
    EXPECT_EQ(pointer.pointer_buttons, 0);
    // The fives are stale values, so the checks below show that all three outputs are written even
    // when there is no mouse.
    int y = 5, x = 5, buttons = 5;
    pointer_read(y, x, buttons);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(buttons, 0);
    pointer_wait_release();
    m->keyboard.push_key('e');
    m->keyboard.push_key(-72);
    m->keyboard.push_key(-59);
    EXPECT_EQ(pointer_or_key(y, x, buttons), 'e');
    // Extended keys come back as 256 plus the scan code, here 328, which keeps them positive and
    // apart from plain characters such as 'e'.
    EXPECT_EQ(pointer_or_key(y, x, buttons), 256 + 72);  // Up: get_key would give -72
    EXPECT_EQ(pointer_or_key(y, x, buttons), 256 + 59);  // F1 is a key like any other here
    EXPECT_THROW(pointer_or_key(y, x, buttons), keyboard_exhausted);
}

TEST_F(mouse_test, reset_keeps_the_count_when_the_mouse_goes) {
    m->mouse.buttons_present = 3;
    EXPECT_EQ(pointer_reset(), 1);
    EXPECT_EQ(pointer.pointer_buttons, 3);
    m->mouse.buttons_present = 0;
    EXPECT_EQ(pointer_reset(), 0);
    // The old count survives a failed reset, so only the return value tells whether a mouse is
    // there now.
    EXPECT_EQ(pointer.pointer_buttons, 3);
}

TEST_F(mouse_test, click_returns_after_release_with_the_press_position) {
    ASSERT_EQ(pointer_reset(), 1);
    // Positions are in units of 8 per character cell: 16 / 8 = 2 and 40 / 8 = 5.
    m->mouse.push_state(16, 40, 1);  // pressed at row 2, column 5
    m->mouse.push_state(16, 40, 1);  // still held
    m->mouse.push_state(24, 48, 1);  // dragged while held
    m->mouse.push_state(24, 48, 0);  // released elsewhere
    int y = 0, x = 0, buttons = 0;
    EXPECT_EQ(pointer_or_key(y, x, buttons), POINTER_CLICK);
    EXPECT_EQ(y, 16);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(buttons, 1);
    // An empty script shows that the release was consumed too, so the same press cannot be
    // reported twice.
    EXPECT_TRUE(m->mouse.script.empty());
}

TEST_F(mouse_test, key_pressed_while_a_button_is_held_comes_first) {
    ASSERT_EQ(pointer_reset(), 1);
    m->mouse.push_click(3, 10);
    m->keyboard.push_key(27);
    int y = 0, x = 0, buttons = 0;
    EXPECT_EQ(pointer_or_key(y, x, buttons), 27);
    // The click queued before the key is delayed, not lost; row 3 and column 10 become 24 and 80.
    EXPECT_EQ(pointer_or_key(y, x, buttons), POINTER_CLICK);
    EXPECT_EQ(y, 24);
    EXPECT_EQ(x, 80);
}

TEST_F(mouse_test, buttons_masked_and_limits_applied) {
    ASSERT_EQ(pointer_reset(), 1);
    pointer_limits_x(8, 384);
    pointer_limits_y(0, 184);
    // Both coordinates lie beyond the limits and are clamped to 184 and 384; of the eight button
    // bits only the low two remain, giving 3.
    m->mouse.push_state(300, 600, 0xFF);
    int y = 0, x = 0, buttons = 0;
    pointer_read(y, x, buttons);
    EXPECT_EQ(y, 184);
    EXPECT_EQ(x, 384);
    EXPECT_EQ(buttons, 3);
}

TEST_F(mouse_test, show_and_hide_switch_the_pointer) {
    pointer_show();
    EXPECT_FALSE(m->mouse.visible);  // no reset yet: no mouse
    ASSERT_EQ(pointer_reset(), 1);
    pointer_show();
    EXPECT_TRUE(m->mouse.visible);
    pointer_hide();
    EXPECT_FALSE(m->mouse.visible);
}

TEST_F(mouse_test, waiting_sleeps_instead_of_polling) {
    ASSERT_EQ(pointer_reset(), 1);
    int y = 0, x = 0, buttons = 0;
    EXPECT_THROW(pointer_or_key(y, x, buttons), keyboard_exhausted);
    // Each empty wait slept; the reads did not outnumber the waits.
    EXPECT_GT(m->clock.slept_ms, 0);
    // A loop that polled without sleeping would read the mouse far more often than this bound
    // allows.
    EXPECT_LE(m->mouse.reads, MAX_EMPTY_WAITS + 2);
}

}  // namespace
