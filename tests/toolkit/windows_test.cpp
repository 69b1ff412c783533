// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using windows_test = toolkit_test;

// Drives the colour, frame, window slot, display state and cursor operations on the in-memory
// devices, then compares what reached the display with what window_state and screen_state
// remember. An attribute byte holds the background in its high digit and the text colour in its
// low one, so 0x17 is 7 on 1. Rectangles in braces run top, left, bottom, right with both ends
// included. The output position is checked often because operations differ in whether they keep
// it: frame_window does, while clear_area, fill_box, help_frame and restore_window leave it
// somewhere new.
TEST_F(windows_test, init_selects_the_normal_colour_and_hides_the_cursor) {
    EXPECT_EQ(window_state.current_attr, 0x17);
    EXPECT_EQ(window_state.cursor_shape, CURSOR_SHAPE_HIDDEN);
    EXPECT_FALSE(dev->display.cursor_visible());
    EXPECT_EQ(screen_state.output_live, 1);
}

TEST_F(windows_test, the_colour_scheme_and_its_attributes) {
    struct colour_case {
        void (*select)();
        int attr;
    };
    // Title and prompt share 0x1E; with the alert colour between them, the prompt's value cannot
    // be one left over from the title.
    const colour_case cases[] = {
        {colour_normal, 0x17}, {colour_bar, 0x4F},    {colour_title, 0x1E},
        {colour_alert, 0x74},  {colour_prompt, 0x1E},
    };
    for (const colour_case& c : cases) {
        c.select();
        EXPECT_EQ(window_state.current_attr, c.attr);
    }
    // Bit 7 is never set: 4 on 15 is the alert colour.
    set_colour(4, 15);
    // 15 without its top bit is 7, so the byte is 0x70 + 0x04.
    EXPECT_EQ(window_state.current_attr, 0x74);
}

TEST_F(windows_test, clear_area_blanks_the_whole_screen_in_the_current_attribute) {
    // A colour other than the initial 0x17 shows that the blanks take the selected attribute.
    colour_title();
    clear_area(0, 0, 24, 79);
    for (int r = 0; r < 25; r++) {
        // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
        ASSERT_EQ(dev->display.row_bytes(r), std::string(80, ' '));
        for (int c = 0; c < 80; c++) ASSERT_EQ(attr(r, c), 0x1E);
    }
    EXPECT_EQ(position(), std::make_pair(24, 0));
}

TEST_F(windows_test, frame_window_draws_a_blanked_double_frame_and_keeps_the_position) {
    clear_area(0, 0, 24, 79);
    move_cursor(9, 6);
    // Lies inside the coming frame, so the empty rows expected below prove that frame_window
    // blanks its interior.
    print_at(11, 30, "gone");
    move_cursor(3, 4);
    frame_window({9, 5, 14, 79});
    EXPECT_EQ(shown_rows(8, 14), R"(

     ╔═════════════════════════════════════════════════════════════════════════╗
     ║                                                                         ║
     ║                                                                         ║
     ║                                                                         ║
     ║                                                                         ║
     ╚═════════════════════════════════════════════════════════════════════════╝)");
    EXPECT_EQ(position(), std::make_pair(3, 4));
}

TEST_F(windows_test, frames_ignore_reverse_colour) {
    set_colour(7, 1);
    reverse_colour();
    print_at(0, 0, "x");
    EXPECT_EQ(attr(0, 0), 0x71);
    frame_window({2, 0, 4, 10});
    // The pair 7 on 1 gives 0x71 reversed; the frame and its blanked inside use the plain 0x17,
    // which also stays selected afterwards.
    EXPECT_EQ(attr(2, 0), 0x17);
    EXPECT_EQ(attr(3, 5), 0x17);
    EXPECT_EQ(window_state.current_attr, 0x17);
}

TEST_F(windows_test, titled_frame_centres_the_bracketed_title) {
    clear_area(0, 0, 24, 79);
    colour_bar();
    titled_frame(6, 50, 9, 79, "Main Menu");
    EXPECT_EQ(shown_rows(6, 7), R"(
                                                  ╔═════════[Main Menu]════════╗
                                                  ║                            ║)");
    // The opening bracket: nine line cells fill columns 51 to 59, the eleven cells of the title
    // end at 70, and eight more reach the corner at 79.
    EXPECT_EQ(attr(6, 60), 0x1E);  // the title
    EXPECT_EQ(attr(6, 50), 0x4F);  // the frame: the colour selected before
    EXPECT_EQ(window_state.current_attr, 0x17);

    // From column 20 to 60 a five-letter title starts at 20 + (20 - 3) + 1 = 38.
    titled_frame(12, 20, 14, 60, "Level");
    EXPECT_EQ(cells(12, 38, 7), "[Level]");
}

TEST_F(windows_test, help_frame_has_its_divider_on_row_22) {
    move_cursor(5, 5);
    help_frame();
    EXPECT_EQ(shown(0), R"(╔═════════════════════════════════════════════════════════════════════════════╗)");
    EXPECT_EQ(shown_rows(21, 24), R"(
║                                                                             ║
╠═════════════════════════════════════════════════════════════════════════════╣
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝)");
    // The position is not put back to (5, 5) as frame_window would do; it ends on the divider row,
    // just before the right border.
    EXPECT_EQ(position(), std::make_pair(22, 78));
}

TEST_F(windows_test, fill_box_takes_its_arguments_right_bottom_left_top) {
    fill_box(0x4F, '#', 12, 3, 10, 2);
    // The screen was not cleared first: untouched cells hold character 0, and row text shows them
    // as blanks.
    EXPECT_EQ(shown(1), "");
    EXPECT_EQ(shown(2), "          ###");
    EXPECT_EQ(shown(3), "          ###");
    EXPECT_EQ(shown(4), "");
    EXPECT_EQ(attr(3, 12), 0x4F);
    EXPECT_EQ(position(), std::make_pair(3, 10));
}

TEST_F(windows_test, a_window_slot_gives_back_exactly_the_cells_it_saved) {
    for (int r = 0; r < 25; r++) {
        set_colour(r % 16, r % 8);
        // The text is exactly 80 characters, so it fills the row, and neighbouring rows differ in
        // attribute, so a row put back one line off would show.
        print_at(r, 0, "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%^&*()-_=+[]{}");
    }
    // Both the device's cells and the program's own image are copied before the save, since
    // restore_window has to bring back the two together.
    const auto before = dev->display.cells;
    const screen_cells image = screen_state.screen_image;
    save_window(2, {9, 5, 14, 79});
    EXPECT_EQ(window_state.slot_used[2], 1);
    colour_alert();
    frame_window({9, 5, 14, 79});
    clear_area(10, 6, 13, 78);
    restore_window(2, {9, 5, 14, 79});
    EXPECT_EQ(dev->display.cells, before);
    EXPECT_EQ(screen_state.screen_image, image);
    EXPECT_EQ(window_state.slot_used[2], 0);
    // The last cell is (14, 79), so the position wraps to the start of the next row.
    EXPECT_EQ(position(), std::make_pair(15, 0));  // after the last cell put back
}

TEST_F(windows_test, slots_past_the_screen_edges_stay_inside_their_buffers) {
    print_at(24, 0, "bottom row");
    // 10 is the highest valid slot, and the rectangle passes the left, bottom and right edges of
    // the 25 by 80 screen. The restore is given the same rectangle.
    save_window(10, {20, -5, 30, 200});
    clear_area(0, 0, 24, 79);
    restore_window(10, {20, -5, 30, 200});
    EXPECT_EQ(shown(24), "bottom row");
}

TEST_F(windows_test, an_invalid_window_slot_ends_the_program) {
    for (int slot : {0, 11, -1}) {
        for (auto store : {save_window, restore_window}) {
            SCOPED_TRACE(slot);
            try {
                // The rectangle is valid, so the slot number alone causes the exit. Here the exit
                // arrives as a process_exit exception, which lets the loop carry on with the next
                // case.
                store(slot, {0, 0, 1, 1});
                ADD_FAILURE() << "the program went on";
            } catch (const process_exit& e) {
                EXPECT_EQ(e.status, 1);
                EXPECT_EQ(e.message, "Invalid window number.");
            }
        }
    }
}

TEST_F(windows_test, display_state_brings_back_colours_cursor_and_position) {
    set_colour(3, 2);
    reverse_colour();
    cursor_underline();
    move_cursor(7, 20);
    display_state(0);
    // Colour, cursor shape and position all change after the save, so each value checked at the
    // end must come from display_state(1).
    colour_alert();
    cursor_off();
    print_at(23, 1, "alert");
    display_state(2);  // does nothing
    EXPECT_EQ(window_state.current_attr, 0x74);
    display_state(1);
    EXPECT_EQ(window_state.pair, (colour_pair{3, 2}));
    // 3 on 2 is 0x23; 0x32 shows that the reversal was saved along with the pair.
    EXPECT_EQ(window_state.current_attr, 0x32);
    EXPECT_EQ(window_state.cursor_shape, CURSOR_SHAPE_UNDERLINE);
    EXPECT_EQ(dev->display.cursor_shape, CURSOR_SHAPE_UNDERLINE);
    EXPECT_EQ(position(), std::make_pair(7, 20));
    EXPECT_EQ(dev->display.cursor_row, 7);
    EXPECT_EQ(dev->display.cursor_col, 20);
}

// The fixture starts with a hidden cursor, so cursor_off is tried last, when there is a visible
// shape to replace.
TEST_F(windows_test, cursor_operations_set_and_remember_the_shape) {
    cursor_block();
    EXPECT_EQ(dev->display.cursor_shape, CURSOR_SHAPE_BLOCK);
    cursor_underline();
    EXPECT_EQ(dev->display.cursor_shape, CURSOR_SHAPE_UNDERLINE);
    cursor_off();
    EXPECT_EQ(dev->display.cursor_shape, CURSOR_SHAPE_HIDDEN);
    EXPECT_EQ(window_state.cursor_shape, CURSOR_SHAPE_HIDDEN);
}

}  // namespace
