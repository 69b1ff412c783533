// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_screen/pointer_entry.h"

#include "devices/mouse.h"
#include "game_screen/board_display.h"
#include "game_screen/move_entry.h"
#include "position/board_model.h"
#include "tests/game_screen/screen_fixture.h"
#include "tests/support/squares.h"

namespace {

class pointer_entry_test : public game_screen_test {
  protected:
    // True when the square's outer columns are open (the pointer mark).
    bool marked(int square) const {
        const square_place& place = board_display.square_layout[square];
        return dev->display.character(place.top + 1, place.left) == ' ';
    }
    int marked_count() const {
        int count = 0;
        for (int square = 0; square < 64; square++) count += marked(square) ? 1 : 0;
        return count;
    }
    void use_mouse() {
        ASSERT_EQ(pointer_reset(), 1);
        pointer_limits_x(POINTER_MIN_X, POINTER_MAX_X);
        pointer_limits_y(POINTER_MIN_Y, POINTER_MAX_Y);
    }
    // A click on the middle cell of a square.
    void click(int square) {
        const square_place& place = board_display.square_layout[square];
        dev->mouse.push_click(place.top + 1, place.left + 2);
    }
};

struct wrap_case {
    int start;     // the pointer's square
    int scan;      // the arrow key's scan code, or the capital letter with the same code
    bool raw;      // sent as the plain character instead of 0 and the scan code
    int expected;  // where the pointer goes
};

TEST_F(pointer_entry_test, pointer_wraps_around_the_board) {
    const wrap_case cases[] = {
        {56, 72, false, 0},   // Up on a8: a1
        {0, 75, false, 7},    // Left on a1: h1
        {63, 77, false, 56},  // Right on h8: a8
        {3, 80, false, 59},   // Down on d1: d8
        {12, 72, false, 20},  // Up on e2: e3
        {12, 'H', true, 20},  // a capital H is Up
        {12, 'P', true, 4},   // P is Down
        {12, 'K', true, 11},  // K is Left
        {12, 'M', true, 13},  // M is Right
    };
    for (const wrap_case& c : cases) {
        SCOPED_TRACE(c.start * 1000 + c.scan);
        draw_board(0);
        pointer_entry.cursor_square = static_cast<int16_t>(c.start);
        if (c.raw) {
            dev->keyboard.push_char(c.scan);
        } else {
            dev->keyboard.push_extended(c.scan);
        }
        dev->keyboard.push_char(13);
        dev->keyboard.push_char(27);
        candidate_text text{};
        EXPECT_EQ(cursor_entry(text), ENTRY_ESC);
        EXPECT_EQ(pointer_entry.cursor_square, c.expected);
        EXPECT_EQ(marked_count(), 0);
    }
}

TEST_F(pointer_entry_test, cursor_picks_two_squares_and_enter_twice_cancels) {
    pointer_entry.cursor_square = "e2"_sq;
    dev->keyboard.push_char(13);  // pick e2
    dev->keyboard.push_char(13);  // again: cancelled
    dev->keyboard.push_extended(72);
    dev->keyboard.push_char(13);      // pick e3 ...
    dev->keyboard.push_extended(80);  // ... back to e2 and pick it: the text starts again
    dev->keyboard.push_char(13);
    candidate_text text{};
    // The script ends after the second pick; the pick of e3 then e2 completes the move.
    EXPECT_EQ(cursor_entry(text), ENTRY_DONE);
    EXPECT_STREQ(text.data(), "e3e2");
    EXPECT_EQ(pointer_entry.cursor_square, "e2"_sq);
    EXPECT_EQ(marked_count(), 0);
    EXPECT_EQ(panel_row(22), "Your Move Is: e3e2");
    EXPECT_EQ(panel_row(10), "║    To Move With Cursor:    ║");
    EXPECT_EQ(panel_row(20), "║  ESC Returns to Main Menu. ║");
}

TEST_F(pointer_entry_test, cancelled_pick_erases_the_square_name) {
    pointer_entry.cursor_square = "e2"_sq;
    dev->keyboard.push_char(13);
    dev->keyboard.push_char(13);
    dev->keyboard.push_char(27);
    candidate_text text{};
    EXPECT_EQ(cursor_entry(text), ENTRY_ESC);
    EXPECT_EQ(panel_row(22), "");
    EXPECT_EQ(marked_count(), 0);
}

TEST_F(pointer_entry_test, esc_after_a_pick_leaves_no_square_marked) {
    pointer_entry.cursor_square = "e2"_sq;
    dev->keyboard.push_char(13);
    dev->keyboard.push_extended(72);
    dev->keyboard.push_extended(72);
    dev->keyboard.push_char(27);
    candidate_text text{};
    EXPECT_EQ(cursor_entry(text), ENTRY_ESC);
    EXPECT_EQ(marked_count(), 0);
    // Esc erases the prompt; the picked square's name stays until the prompt rows are blanked.
    EXPECT_EQ(panel_row(22), "              e2");
}

TEST_F(pointer_entry_test, every_cell_of_a_square_picks_that_square) {
    for (int square = 0; square < 64; square++) {
        const square_place& place = board_display.square_layout[square];
        for (int r = 0; r < SQUARE_HEIGHT; r++) {
            for (int c = 0; c < SQUARE_WIDTH; c++) {
                const int y = (place.top + r) * 8;
                const int x = (place.left + c) * 8;
                ASSERT_EQ(square_at_pointer(y, x), square)
                    << "cell " << place.top + r << "," << place.left + c;
            }
        }
    }
}

TEST_F(pointer_entry_test, mouse_clicks_build_the_move) {
    use_mouse();
    click(12);
    click(12);  // the picked square again: cancelled
    click(12);
    click(28);
    candidate_text text{};
    EXPECT_EQ(click_entry(text), ENTRY_DONE);
    EXPECT_STREQ(text.data(), "e2e4");
    EXPECT_EQ(marked_count(), 0);
    EXPECT_EQ(panel_row(10), "║    To Move With Mouse:     ║");
    EXPECT_EQ(panel_row(22), "Your Move Is: e2e4");
    EXPECT_EQ(pointer_entry.cursor_square, "a1"_sq);
    EXPECT_FALSE(dev->mouse.visible);
}

TEST_F(pointer_entry_test, mouse_esc_leaves_no_square_marked_and_other_keys_do_nothing) {
    use_mouse();
    // A waiting key comes before any click, so the script's click is never read.
    click(52);
    dev->keyboard.push_char('x');
    dev->keyboard.push_extended(72);
    dev->keyboard.push_char(27);
    candidate_text text{};
    EXPECT_EQ(click_entry(text), ENTRY_ESC);
    EXPECT_EQ(marked_count(), 0);
    EXPECT_EQ(panel_row(22), "");
    EXPECT_EQ(dev->mouse.script.size(), 2u);
}

TEST_F(pointer_entry_test, input_method_menu_and_the_missing_mouse) {
    dev->mouse.buttons_present = 0;
    dev->keyboard.push_extended(80);
    dev->keyboard.push_extended(80);
    dev->keyboard.push_char(13);  // from "Algebraic Entry" down to "Mouse Entry"
    const std::string board_before = board_row(10) + board_row(11) + board_row(12);
    const int64_t slept_before = dev->clock.slept_ms;
    choose_input_method();
    EXPECT_EQ(move_entry.input_method, INPUT_TYPED);
    EXPECT_GE(dev->clock.slept_ms - slept_before, 4000);
    ASSERT_GE(dev->speaker.tones.size(), 2u);
    EXPECT_EQ(dev->speaker.tones[0].frequency, 440);
    EXPECT_EQ(dev->speaker.tones[1].frequency, 100);
    EXPECT_NE(panel_row(6).find("[Select Input Type]"), std::string::npos);
    EXPECT_EQ(board_row(10) + board_row(11) + board_row(12), board_before);  // the box is gone again

    dev->keyboard.push_extended(80);
    dev->keyboard.push_char(13);
    choose_input_method();
    EXPECT_EQ(move_entry.input_method, INPUT_CURSOR);

    dev->mouse.buttons_present = 2;
    dev->keyboard.push_extended(80);
    dev->keyboard.push_char(13);
    choose_input_method();
    EXPECT_EQ(move_entry.input_method, INPUT_MOUSE);
    EXPECT_EQ(dev->mouse.limits, (std::array<int, 4>{8, 384, 0, 184}));

    dev->keyboard.push_char(27);  // Esc: "Return To Main Menu", nothing changes
    choose_input_method();
    EXPECT_EQ(move_entry.input_method, INPUT_MOUSE);
}

}  // namespace
