// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

// Runs the pop-up box, the alert line, the help viewer and the date text against the fixture's
// fake devices and compares the display cell by cell. A pop-up is looked at in one of two ways.
// With no key queued, its wait throws keyboard_exhausted and leaves the pop-up on the screen to be
// read; with the needed keys queued, the call returns and the cells are compared with a copy taken
// before it. A call cut short by the throw never tidies up, so a test that goes on afterwards
// calls SetUp first and then sets up its screen, topic and files again.
class messages_test : public toolkit_test {
  protected:
    // Fills the screen with a pattern, so that whatever a pop-up fails to put back shows.
    void fill_screen() {
        // Neighbouring rows differ in colour, so a restore that is one row off shows even though
        // the text of the rows is the same. Text and background never match either: row 23 gets 7
        // on 0, row 22 gets 6 on 7.
        for (int r = 0; r < 25; r++) {
            set_colour(r % 8, (r + 1) % 8);
            print_at(r, 0,
                     "-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+");
        }
        // Leaves 0x17 as the current attribute, the value the tests expect to find again after a
        // pop-up has closed.
        colour_normal();
    }
    void blank_screen() {
        colour_normal();
        clear_area(0, 0, 24, 79);
    }
    // Runs call until it waits for a key that was not queued: the screen is then as the user sees it.
    template <typename F>
    void run_until_waiting(F call) {
        // The exception leaves call at its first unanswered wait, so nothing that would follow the
        // key, such as putting the screen back, has happened yet. A call that returns without
        // waiting fails here.
        EXPECT_THROW(call(), keyboard_exhausted);
    }
    void set_topic(const char* topic) {
        // Clearing the array first keeps its last byte zero: strncpy copies at most
        // HELP_TOPIC_SIZE - 1 characters and writes no terminator when the topic fills them.
        help_topic = {};
        std::strncpy(help_topic.data(), topic, HELP_TOPIC_SIZE - 1);
    }
    // A help file of count lines "Line 1" ... "Line count".
    static std::string numbered_lines(int count) {
        std::string text;
        for (int i = 1; i <= count; i++) text += "Line " + std::to_string(i) + "\n";
        return text;
    }
};

// 67 characters, which fill columns 1 to 67 of row 23. PAGE_PROMPT has 76, so the end prompt alone
// cannot cover what an earlier page prompt left behind.
inline constexpr const char* END_PROMPT =
    "                        Press any Key to Continue.                 ";
inline constexpr const char* PAGE_PROMPT =
    "            Press any Key to Continue or <ESC> to Return to Menu            ";

// The field is at row 22, column 55. The box ends six rows above it, at row 16, and a line in the
// field's column leads down through rows 17 to 20; the cursor waits at the end of that line, in
// row 21, next to the field.
TEST_F(messages_test, a_box_for_a_field_low_on_the_screen_opens_above_it) {
    blank_screen();
    run_until_waiting([] { message_box(MESSAGE_ERROR, "Illegal move", 22, 55); });
    EXPECT_EQ(shown_rows(12, 21), R"(

  ╔═════════════════════════════════════════════════════════════════════════╗
  ║ERROR---->Illegal move                                                   ║
  ║                        Press any key to Continue.                       ║
  ╚════════════════════════════════════════════════════╦════════════════════╝
                                                       ║
                                                       ║
                                                       ║
                                                       ║
)");
    EXPECT_EQ(attr(14, 3), 0x74);
    EXPECT_EQ(attr(13, 2), 0x17);
    EXPECT_EQ(dev->display.beeps, 2);
    EXPECT_EQ(dev->display.cursor_row, 21);
    EXPECT_EQ(dev->display.cursor_col, 55);
    EXPECT_EQ(dev->display.cursor_shape, CURSOR_SHAPE_BLOCK);
}

// The mirror image of the case above: for a field at row 10 the line runs down through rows 12 to
// 15 to a box whose top is row 16, and the cursor stands in row 11, just below the field.
TEST_F(messages_test, a_box_for_a_field_high_on_the_screen_opens_below_it) {
    blank_screen();
    run_until_waiting([] { message_box(MESSAGE_WARNING, "Careful", 10, 20); });
    EXPECT_EQ(shown_rows(11, 20), R"(

                    ║
                    ║
                    ║
                    ║
  ╔═════════════════╩═══════════════════════════════════════════════════════╗
  ║WARNING---->Careful                                                      ║
  ║                        Press any key to Continue.                       ║
  ╚═════════════════════════════════════════════════════════════════════════╝
)");
    EXPECT_EQ(dev->display.cursor_row, 11);
    EXPECT_EQ(dev->display.cursor_col, 20);
}

TEST_F(messages_test, a_long_message_is_cut_to_the_line_inside_the_box) {
    blank_screen();
    const std::string text(80, 'x');
    // The inside of the box is 73 cells wide, columns 3 to 75. "ERROR---->" takes 10 of them, so
    // 63 of the 80 letters fit, and the frame in column 76 must still be whole.
    run_until_waiting([&] { message_box(MESSAGE_ERROR, text.c_str(), 2, 40); });
    EXPECT_EQ(cells(9, 3, 73), "ERROR---->" + std::string(63, 'x'));
    EXPECT_EQ(cells(9, 76, 1), "\xBA");
}

TEST_F(messages_test, the_box_puts_back_the_screen_after_a_key) {
    fill_screen();
    const auto before = dev->display.cells;
    keys({'k'});
    message_box(MESSAGE_ERROR, "Illegal move", 22, 55);
    EXPECT_EQ(dev->display.cells, before);
    EXPECT_EQ(window_state.current_attr, 0x17);
    EXPECT_FALSE(dev->display.cursor_visible());
    // A slot still marked as used would mean that the saved screen area was not given back.
    EXPECT_EQ(window_state.slot_used[MESSAGE_SLOT], 0);
}

TEST_F(messages_test, alert_line_shows_its_text_in_the_alert_colour_until_a_key) {
    fill_screen();
    const auto before = dev->display.cells;
    run_until_waiting([] { alert_line("Printer not ready", 23); });
    EXPECT_EQ(shown(23), "-Printer not ready                                                            -+");
    EXPECT_EQ(attr(23, 1), 0x74);
    EXPECT_EQ(attr(23, 77), 0x74);
    // The pattern gives row 23 the attribute 0x07 (23 % 8 on 24 % 8), so this shows that the
    // alert's colour ends at column 77.
    EXPECT_NE(attr(23, 78), 0x74);
    EXPECT_EQ(dev->display.beeps, 2);
    EXPECT_FALSE(dev->display.cursor_visible());

    SetUp();
    fill_screen();
    keys({'k'});
    alert_line("Printer not ready", 23);
    EXPECT_EQ(dev->display.cells, before);
    EXPECT_EQ(window_state.current_attr, 0x17);
}

TEST_F(messages_test, help_without_a_topic_says_there_is_none) {
    fill_screen();
    const auto before = dev->display.cells;
    cursor_underline();
    // An attribute of 0x03 instead of the normal 0x17, with an underline cursor at (5, 6), tells a
    // real restore from a viewer that merely ends in the normal state.
    set_colour(3, 0);
    move_cursor(5, 6);
    run_until_waiting([] { show_help(); });
    EXPECT_EQ(shown(23), "-             There is no Help on this Topic.  Hit any key to continue        -+");

    SetUp();
    fill_screen();
    cursor_underline();
    set_colour(3, 0);
    move_cursor(5, 6);
    keys({'k'});
    show_help();
    EXPECT_EQ(dev->display.cells, before);
    EXPECT_EQ(window_state.current_attr, 0x03);
    EXPECT_EQ(dev->display.cursor_shape, CURSOR_SHAPE_UNDERLINE);
    EXPECT_EQ(position(), std::make_pair(5, 6));
    // While help_showing is set, F1 is ignored, so a flag left on would shut the user out of help
    // from then on.
    EXPECT_EQ(help_showing, 0);
}

TEST_F(messages_test, help_for_a_topic_without_a_file_says_there_is_none) {
    // A file for a different topic is there, so the alert has to come from looking up the topic's
    // own name.
    dev->files.files["help/other"] = "text\n";
    set_topic("rules");
    run_until_waiting([] { show_help(); });
    EXPECT_EQ(shown(23), "              There is no Help on this Topic.  Hit any key to continue");
}

TEST_F(messages_test, a_help_file_of_one_page_ends_without_offering_esc) {
    // Twenty lines fill rows 1 to 20 exactly. The viewer has to notice that nothing follows before
    // it picks the prompt, or it would offer an empty second page.
    dev->files.files["help/rules"] = numbered_lines(20);
    set_topic("rules");
    run_until_waiting([] { show_help(); });
    EXPECT_EQ(shown_rows(0, 1), R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║ Line 1                                                                      ║)");
    EXPECT_EQ(shown_rows(20, 22), R"(
║ Line 20                                                                     ║
║                                                                             ║
╠═════════════════════════════════════════════════════════════════════════════╣)");
    EXPECT_EQ(cells(23, 1, 67), END_PROMPT);
    EXPECT_EQ(shown(24),
              R"(╚═════════════════════════════════════════════════════════════════════════════╝)");
}

TEST_F(messages_test, a_help_file_of_21_lines_has_a_second_page_starting_in_column_1) {
    dev->files.files["help/rules"] = numbered_lines(21);
    set_topic("rules");
    run_until_waiting([] { show_help(); });
    EXPECT_EQ(cells(23, 1, 76), PAGE_PROMPT);
    EXPECT_EQ(cells(20, 2, 7), "Line 20");

    SetUp();
    dev->files.files["help/rules"] = numbered_lines(21);
    set_topic("rules");
    // The one key answers the prompt of page 1; the viewer then stops at the end of page 2, where
    // the screen is read.
    keys({' '});
    run_until_waiting([] { show_help(); });
    EXPECT_EQ(shown_rows(1, 2), R"(
║Line 21                                                                      ║
║                                                                             ║)");
    EXPECT_EQ(cells(23, 1, 67), END_PROMPT);
    // Page 1's longer prompt reached column 76, so its tail has to be blanked when the end prompt
    // replaces it.
    EXPECT_EQ(cells(23, 68, 10), std::string(10, ' '));
}

TEST_F(messages_test, esc_at_the_page_prompt_closes_the_viewer_at_once) {
    dev->files.files["help/rules"] = numbered_lines(45);
    set_topic("rules");
    fill_screen();
    const auto before = dev->display.cells;
    colour_bar();
    cursor_block();
    move_cursor(3, 9);
    // Of the three pages (20, 20 and 5 lines) the first is shown. With a single key queued, a
    // second wait after Esc would throw and fail the test.
    keys({KEY_ESC});
    show_help();
    EXPECT_TRUE(dev->keyboard.raw.empty());
    EXPECT_EQ(dev->display.cells, before);
    EXPECT_EQ(window_state.current_attr, 0x4F);
    EXPECT_EQ(dev->display.cursor_shape, CURSOR_SHAPE_BLOCK);
    EXPECT_EQ(position(), std::make_pair(3, 9));
    EXPECT_EQ(help_showing, 0);
    EXPECT_EQ(window_state.slot_used[HELP_SLOT], 0);
}

TEST_F(messages_test, every_page_of_a_long_file_is_shown_and_the_end_waits_once) {
    dev->files.files["help/rules"] = numbered_lines(45);
    set_topic("rules");
    // The count is exact in both directions: a fourth wait would throw, and a skipped one would
    // leave a key in the queue.
    keys({' ', ' ', ' '});  // pages 1 and 2, then the end of page 3
    show_help();
    EXPECT_TRUE(dev->keyboard.raw.empty());
    EXPECT_EQ(help_showing, 0);
}

TEST_F(messages_test, help_lines_longer_than_77_arrive_in_pieces_and_lose_their_last_character) {
    // A DOS line end counts as one; a last line without one loses its last character too.
    dev->files.files["help/rules"] = std::string(80, 'a') + "bcd\r\nshort\r\nlast";
    set_topic("rules");
    run_until_waiting([] { show_help(); });
    // The first line has 83 characters and its line end. The first piece takes 77 letters and
    // shows 76; the second holds "aaabcd" and the line end, and loses just the line end. One
    // letter of the 80 is therefore never shown.
    EXPECT_EQ(cells(1, 0, 79), "\xBA " + std::string(76, 'a') + "\xBA");
    EXPECT_EQ(shown_rows(2, 4), R"(
║ aaabcd                                                                      ║
║ short                                                                       ║
║ las                                                                         ║)");
}

TEST_F(messages_test, f1_inside_the_viewer_does_not_open_it_again) {
    dev->files.files["help/rules"] = numbered_lines(3);
    set_topic("rules");
    // If F1 closed the viewer, 'k' would stay queued; if it opened a second viewer, 'k' would
    // close that one and the outer wait would throw.
    keys({KEY_F1, 'k'});
    show_help();
    EXPECT_TRUE(dev->keyboard.raw.empty());
}

// The help texts are looked for where the book is: help/ of the current directory, of the installed
// data directory, then beside the program. Only a text counts: a file too large for one, or with a
// zero byte in it, is passed over like a missing one, and with none left F1 says there is no help.
TEST_F(messages_test, help_is_read_from_the_first_place_holding_a_text) {
    const std::string current = "current\n", installed = "installed\n", beside = "beside\n";
    // One byte over the limit and free of zero bytes, so its size alone rules it out.
    const std::string too_large(HELP_MAX_SIZE + 1, '\n');
    // The length is given because a string built from the literal alone would end at the first
    // zero byte. The literal is split because the E of "ELF" would otherwise be read as another
    // digit of the \x escape.
    const std::string binary(
        "\x7f"
        "ELF\0\0\x01\n",
        8);
    struct place_case {
        const char* trace;
        const std::string* current;  // the file at each place; nullptr for none
        const std::string* installed;
        const std::string* beside;
        const char* shown;  // the first line shown, or nullptr for the alert
    };
    const place_case cases[] = {
        {"all three", &current, &installed, &beside, "current"},
        {"installed and beside", nullptr, &installed, &beside, "installed"},
        {"beside only", nullptr, nullptr, &beside, "beside"},
        {"a too large text first", &too_large, &installed, nullptr, "installed"},
        {"a binary file first", &binary, nullptr, &beside, "beside"},
        {"only bad files", &too_large, &binary, nullptr, nullptr},
        {"none", nullptr, nullptr, nullptr, nullptr},
    };
    for (const place_case& c : cases) {
        SCOPED_TRACE(c.trace);
        SetUp();
        set_help_places("/opt/games/bin");
        if (c.current != nullptr) dev->files.files["help/rules"] = *c.current;
        if (c.installed != nullptr)
            dev->files.files["/opt/games/bin/../share/ochess/help/rules"] = *c.installed;
        if (c.beside != nullptr) dev->files.files["/opt/games/bin/help/rules"] = *c.beside;
        set_topic("rules");
        run_until_waiting([] { show_help(); });
        if (c.shown != nullptr) {
            // One cell more than the word is compared, so "current" needs "current " and a longer
            // line starting with the same word would not pass.
            EXPECT_EQ(cells(1, 2, static_cast<int>(std::strlen(c.shown)) + 1), std::string(c.shown) + " ");
        } else {
            EXPECT_EQ(shown(23), "              There is no Help on this Topic.  Hit any key to continue");
        }
    }
    // Takes /opt/games/bin away again, so that later tests do not look there.
    set_help_places("");
}

TEST_F(messages_test, format_date_time_writes_the_local_date_and_time) {
    struct date_case {
        int year, month, day, hour, minute, second;
        const char* text;
    };
    // The cases cover padding with zeros, a leap day and midnight, which is written as hour 00.
    const date_case cases[] = {
        {1991, 12, 17, 7, 30, 5, "12/17/1991  07:30:05"},
        {2026, 1, 2, 23, 59, 59, "01/02/2026  23:59:59"},
        {2000, 2, 29, 0, 0, 0, "02/29/2000  00:00:00"},
    };
    for (const date_case& c : cases) {
        dev->clock.set_local(c.year, c.month, c.day, c.hour, c.minute, c.second);
        date_time_text text;
        // The filler makes a missing terminator or a character left unwritten show up in the
        // comparison.
        text.fill('?');
        format_date_time(text.data());
        EXPECT_STREQ(text.data(), c.text);
    }
    // Local time is what counts, not the clock's universal time.
    dev->clock.utc_offset_seconds = 3600;
    // The local time is the same as in the first case but universal time now differs from it by an
    // hour, so text made from universal time would be an hour off.
    dev->clock.set_local(1991, 12, 17, 7, 30, 5);
    date_time_text text;
    format_date_time(text.data());
    EXPECT_STREQ(text.data(), "12/17/1991  07:30:05");
}

}  // namespace
