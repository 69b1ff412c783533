// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using screen_test = toolkit_test;

// Checks the cell routines underneath the windows by comparing the program's position, its own
// screen image and what the fake display received. The position is a single index, row * 80 +
// column, and the image holds two bytes a cell, the character and then the attribute. A test moves
// to a cell, calls a routine that works from there, and checks both the cells and where the
// position ended: writing text or cells moves it on, while filling and reading leave it alone.
// Output normally goes straight to the display; the last test covers the deferred mode, where it
// waits for show_screen.
TEST_F(screen_test, move_cursor_wraps_only_the_row_and_moves_the_hardware_cursor) {
    move_cursor(25, 3);
    EXPECT_EQ(position(), std::make_pair(0, 3));
    EXPECT_EQ(dev->display.cursor_row, 0);
    EXPECT_EQ(dev->display.cursor_col, 3);
    move_cursor(24, 79);
    EXPECT_EQ(screen_state.cell_index, 1999);
    EXPECT_EQ(dev->display.cursor_row, 24);
    EXPECT_EQ(dev->display.cursor_col, 79);
    // A column past 79 addresses the next row's cells.
    move_cursor(3, 85);
    // 3 * 80 + 85 is 325, the same cell as row 4, column 5.
    EXPECT_EQ(screen_state.cell_index, 4 * 80 + 5);
}

struct text_case {
    int row, col;
    const char* text;
    int written;  // cells written
    int end_row, end_col;
};

TEST_F(screen_test, write_text_runs_on_across_rows_and_stops_at_the_end_of_the_screen) {
    const text_case cases[] = {
        {24, 75, "ABCDEFGHIJ", 5, 0, 0},  // cut at the last cell; the position wraps to (0, 0)
        {3, 75, "ABCDEFGHIJ", 10, 4, 5},  // runs on into row 4
        {5, 10, "", 0, 5, 10},            // nothing written, nothing moves
        {24, 79, "XY", 1, 0, 0},         {2, 0, "Hello", 5, 2, 5},
    };
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        move_cursor(c.row, c.col);
        // The display's counter keeps running, so the case is judged by the difference.
        int cells_before = dev->display.cells_written;
        write_text(c.text, 0x17, 0);
        EXPECT_EQ(dev->display.cells_written - cells_before, c.written);
        EXPECT_EQ(position(), std::make_pair(c.end_row, c.end_col));
        EXPECT_EQ(dev->display.cursor_row, c.end_row);
        EXPECT_EQ(dev->display.cursor_col, c.end_col);
        for (int i = 0; i < c.written; i++) {
            // Counting by index follows the text over a row's end: from (3, 75) the sixth letter
            // has index 320, which is (4, 0).
            int index = c.row * 80 + c.col + i;
            EXPECT_EQ(screen_state.screen_image[2 * index], static_cast<uint8_t>(c.text[i]));
            EXPECT_EQ(dev->display.character(index / 80, index % 80), static_cast<uint8_t>(c.text[i]));
            EXPECT_EQ(dev->display.attribute(index / 80, index % 80), 0x17);
        }
    }
    // Nothing of the cut text reached row 0.
    EXPECT_EQ(shown(0), "");
}

TEST_F(screen_test, write_text_without_text_changes_only_the_attributes) {
    move_cursor(4, 78);
    write_text("abcd", 0x17, 0);
    move_cursor(4, 79);
    // Without text the last argument gives the number of cells. The two recoloured here are (4,
    // 79) and (5, 0), the "b" and the "c", so the run also crosses a row's end.
    write_text(nullptr, 0x4F, 2);
    EXPECT_EQ(cells(4, 78, 2), "ab");
    EXPECT_EQ(attr(4, 78), 0x17);
    EXPECT_EQ(attr(4, 79), 0x4F);
    EXPECT_EQ(attr(5, 0), 0x4F);
    EXPECT_EQ(attr(5, 1), 0x17);
    EXPECT_EQ(cells(5, 0, 2), "cd");
    EXPECT_EQ(position(), std::make_pair(5, 1));
}

TEST_F(screen_test, fill_cells_never_moves_the_position) {
    move_cursor(2, 0);
    fill_cells('x', 0x17, 0);
    fill_cells('x', 0x17, -4);
    EXPECT_EQ(shown(2), "");
    EXPECT_EQ(position(), std::make_pair(2, 0));

    // One cell more than a row, so the fill has to run on into the first cell of row 3.
    fill_cells('x', 0x1E, 81);
    EXPECT_EQ(shown(2), std::string(80, 'x'));
    EXPECT_EQ(shown(3), "x");
    EXPECT_EQ(attr(3, 0), 0x1E);
    EXPECT_EQ(position(), std::make_pair(2, 0));
    EXPECT_EQ(dev->display.cursor_row, 2);
    EXPECT_EQ(dev->display.cursor_col, 0);

    move_cursor(24, 70);
    // Ten cells are left before the end of the screen; the other 490 are dropped and do not start
    // again at row 0.
    fill_cells('y', 0x17, 500);
    EXPECT_EQ(cells(24, 70, 10), std::string(10, 'y'));
    EXPECT_EQ(shown(0), "");
}

TEST_F(screen_test, writes_off_either_end_of_the_screen_touch_no_cell_outside_it) {
    // A negative position addresses cells before the screen: those are dropped, the rest is written.
    move_cursor(0, -3);
    write_text("abcdef", 0x17, 0);
    // Index -3 puts "abc" before the first cell and "def" in cells 0 to 2, and the position still
    // counts all six letters: -3 + 6 = 3.
    EXPECT_EQ(shown(0), "def");
    EXPECT_EQ(position(), std::make_pair(0, 3));
    // Index 24 * 80 + 90 = 2010 lies past the last cell, 1999.
    move_cursor(24, 90);
    write_text("zz", 0x17, 0);
    fill_cells('q', 0x17, 5);
    EXPECT_EQ(shown(24), "");
}

TEST_F(screen_test, the_position_stack_keeps_the_last_32_pushes) {
    for (int i = 1; i <= 33; i++) {
        move_cursor(i % 25, i);
        push_position();
    }
    // Push 1 is the one lost to the 33rd, so 32 pops give back pushes 33 down to 2. Moving to (0,
    // 0) before each pop makes sure that the pop itself sets the position.
    for (int i = 33; i >= 2; i--) {
        move_cursor(0, 0);
        pop_position();
        ASSERT_EQ(position(), std::make_pair(i % 25, i)) << "pop of push " << i;
    }
}

TEST_F(screen_test, a_pop_with_nothing_pushed_reads_the_first_entry) {
    move_cursor(7, 7);
    pop_position();
    EXPECT_EQ(position(), std::make_pair(0, 0));
    move_cursor(12, 40);
    // Pushing has to work normally again after the pop that found nothing.
    push_position();
    push_position();
    move_cursor(1, 1);
    pop_position();
    EXPECT_EQ(position(), std::make_pair(12, 40));
}

TEST_F(screen_test, next_cell_wraps_at_the_end_of_a_row_and_of_the_screen) {
    move_cursor(3, 79);
    next_cell();
    EXPECT_EQ(position(), std::make_pair(4, 0));
    move_cursor(24, 79);
    next_cell();
    EXPECT_EQ(position(), std::make_pair(0, 0));
}

TEST_F(screen_test, reading_and_writing_back_the_same_cells_changes_nothing) {
    for (int r = 0; r < 25; r++) {
        // Each row has an attribute of its own, 0x10 to 0x28, so cells put back in the wrong row
        // are noticed.
        move_cursor(r, 0);
        write_text("The quick brown fox jumps over the lazy dog", static_cast<uint8_t>(0x10 + r), 0);
    }
    const screen_cells image = screen_state.screen_image;
    const auto shown_before = dev->display.cells;
    std::array<uint8_t, 2 * 200> buffer{};
    move_cursor(10, 40);
    read_cells(buffer.data(), 200);
    EXPECT_EQ(position(), std::make_pair(10, 40));
    // Reading left the position at (10, 40), so the cells go back where they came from. Index 840
    // + 200 is 1040, which is (13, 0).
    write_cells(buffer.data(), 200);
    EXPECT_EQ(position(), std::make_pair(13, 0));
    EXPECT_EQ(screen_state.screen_image, image);
    EXPECT_EQ(dev->display.cells, shown_before);
}

TEST_F(screen_test, deferred_output_reaches_the_display_only_with_show_screen) {
    display_init();
    move_cursor(1, 2);
    write_text("later", 0x17, 0);
    EXPECT_EQ(shown(1), "");
    // Cell 82 is row 1, column 2. Until show_screen the text is in back_image, and screen_image
    // still matches the untouched display.
    EXPECT_EQ(screen_state.screen_image[2 * 82], 0);
    EXPECT_EQ(screen_state.back_image[2 * 82], 'l');
    show_screen();
    EXPECT_EQ(shown(1), "  later");
    EXPECT_EQ(screen_state.output_live, 1);
    EXPECT_EQ(position(), std::make_pair(1, 7));
    // A second call changes nothing.
    move_cursor(1, 2);
    write_text("now", 0x17, 0);
    show_screen();
    // Output is live by now, so "now" went over the first three letters of "later" at once, and
    // the second call must not bring the old text back.
    EXPECT_EQ(shown(1), "  nower");
}

}  // namespace
