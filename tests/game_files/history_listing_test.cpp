// SPDX-License-Identifier: GPL-3.0-or-later
// The move-history listing on the memory screen and printer: page breaks, the printed header and
// body, and the printer's failures.

#include "game_files/history_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "control/new_game.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "platform/memory/memory_devices.h"
#include "tests/support/squares.h"
#include "toolkit/input_fields.h"
#include "toolkit/windows.h"

namespace {

// Checks the move-history listing by playing the user's part: each test sets up the global game
// record, queues the keys that choose screen or printer, calls print_history() and then reads the
// memory display or the printed text. Keys have to be queued before the call, because the memory
// keyboard throws keyboard_exhausted when it is read empty. The screen tests use that exception to
// stop the listing at a page prompt, with the page still on the display.
class history_listing_test : public ::testing::Test {
  protected:
    // Not owned by the fixture; it has to be set again whenever a test installs new devices.
    memory_devices* machine = nullptr;

    void SetUp() override {
        machine = &install_memory_devices();
        toolkit_init();
        init_distances();
        init_ray_tables();
        new_game();
        // The printed header shows this date and time, so a fixed clock lets the text be compared
        // exactly.
        machine->clock.set_local(2026, 3, 7, 9, 5, 30);
        last_played = -1;
        // With the computer as Black, its name heads the right-hand column and the human the left.
        game_state.computer_side = BLACK;
        game_state.human_side = WHITE;
        game_clock.control_moves = 40;
        game_clock.control_minutes = 120;
        // Zero selects the "40 Moves In 120 Minutes" form of the level line; a non-zero value
        // selects seconds per move.
        game_clock.seconds_per_move = 0;
    }

    // Fills the record with plies of a1-b1 by the human and h8-g8 by the computer.
    void fill_record(int plies) {
        for (int i = 0; i < plies; ++i) {
            game_record[i] = {};
            game_record[i].move = static_cast<move_code>(i % 2 == 0 ? "a1b1"_move : "h8g8"_move);
            game_record[i].score = static_cast<int16_t>(i % 2 == 0 ? 0 : 15);
            game_record[i].depth = static_cast<int16_t>(i % 2 == 0 ? 0 : 4);
        }
        // last_played is the index of the last ply, not a count: 42 plies give 41, and 0 would
        // give -1, the empty record.
        last_played = static_cast<int16_t>(plies - 1);
    }

    std::string row(int r) const { return machine->display.row_bytes(r); }
};

TEST_F(history_listing_test, twenty_one_moves_take_two_screen_pages) {
    // 42 plies are 21 moves, one more than the 20 that fit on rows 3 to 22.
    fill_record(42);
    machine->keyboard.push_key(KEY_DOWN);
    machine->keyboard.push_key(KEY_DOWN);
    machine->keyboard.push_key(KEY_ENTER);
    EXPECT_THROW(print_history(), keyboard_exhausted);  // waiting on the first page
    EXPECT_EQ(row(0).substr(0, 50), "           White                             Black");
    EXPECT_EQ(row(1).substr(0, 53), "   Move    Human                Score Depth  Orvandel");
    // The number at column 2, White's move at 11 and its score at 31, Black's at 45 and 65.
    EXPECT_EQ(row(3).substr(0, 45), "    1.     a1-b1       " + std::string(8, ' ') + "     0     0  ");
    EXPECT_EQ(row(3).substr(45, 32), "h8-g8       " + std::string(8, ' ') + "    15     4");
    EXPECT_EQ(row(22).substr(0, 6), "   20.");
    EXPECT_EQ(row(23), std::string(80, ' '));
    EXPECT_EQ(row(24).substr(26, 27), "Hit Any Key To Continue ...");
}

TEST_F(history_listing_test, the_second_page_holds_move_21_and_the_screen_comes_back) {
    fill_record(42);
    // The space answers the first page's prompt. Its cast gives the braced list a single element
    // type, which the loop needs.
    for (int key : {KEY_DOWN, KEY_DOWN, KEY_ENTER, static_cast<int>(' ')}) machine->keyboard.push_key(key);
    EXPECT_THROW(print_history(), keyboard_exhausted);  // waiting on the second page
    EXPECT_EQ(row(1).substr(3, 4), "Move");
    EXPECT_EQ(row(3).substr(0, 6), "   21.");
    // Move 2 stood on this row on the first page, so a blank row shows that the old page was
    // cleared.
    EXPECT_EQ(row(4), std::string(80, ' '));

    // Run through both pages: the screen is as it was, but for the menu the command drew.
    fill_record(42);
    machine = &install_memory_devices();
    toolkit_init();
    // The listing writes its heading on row 0 and its prompt on row 24, so both texts survive only
    // if the screen is restored.
    print_at(0, 0, "under the listing");
    print_at(24, 0, "bottom row");
    // One space for each page, so print_history() returns instead of throwing.
    for (int key : {KEY_DOWN, KEY_DOWN, KEY_ENTER, static_cast<int>(' '), static_cast<int>(' ')})
        machine->keyboard.push_key(key);
    print_history();
    EXPECT_EQ(row(0).substr(0, 17), "under the listing");
    EXPECT_EQ(row(24).substr(0, 10), "bottom row");
}

TEST_F(history_listing_test, an_empty_record_shows_only_the_heads) {
    for (int key : {KEY_DOWN, KEY_DOWN, KEY_ENTER}) machine->keyboard.push_key(key);
    EXPECT_THROW(print_history(), keyboard_exhausted);
    EXPECT_EQ(row(1).substr(3, 4), "Move");
    EXPECT_EQ(row(3), std::string(80, ' '));
}

TEST_F(history_listing_test, the_printed_listing) {
    fill_record(3);
    // Index 2 is White's second move, the last ply: it prints with " +" and is followed directly
    // by the form feed, as Black has no reply.
    game_record[2].marks = GM_CHECK;
    for (int key : {KEY_DOWN, KEY_ENTER}) machine->keyboard.push_key(key);
    print_history();
    ASSERT_EQ(machine->printer.printed.size(), 1u);
    const std::string expected =
        "\n\nLEVEL: 40 Moves In 120 Minutes                    03/07/2026  09:05:30"
        "\n\n                White                             Black"
        "\n   Move   Human                Score Depth  Orvandelkin          Score Depth\n"
        "   -------------------------------------------------------------------------\n"
        "\n    1.         a1-b1        "
        "     0     0"
        "         h8-g8        "
        "    15     4"
        "\n    2.         a1-b1 +      "
        "     0     0"
        "\f";
    EXPECT_EQ(machine->printer.printed[0], expected);
}

TEST_F(history_listing_test, the_printed_header_of_fixed_time_and_an_empty_record) {
    game_clock.seconds_per_move = 30;
    for (int key : {KEY_DOWN, KEY_ENTER}) machine->keyboard.push_key(key);
    print_history();
    ASSERT_EQ(machine->printer.printed.size(), 1u);
    const std::string& text = machine->printer.printed[0];
    EXPECT_EQ(text.substr(0, 80),
              "\n\nLEVEL: 30 Seconds Per Move                        03/07/2026  09:05:30\n\n      ");
    EXPECT_EQ(text.back(), '\f');
    EXPECT_EQ(text.find("\n    1."), std::string::npos);
}

TEST_F(history_listing_test, printer_failures_on_row_21) {
    machine->printer.ready = false;
    for (int key : {KEY_DOWN, KEY_ENTER}) machine->keyboard.push_key(key);
    // The wait is measured on the memory machine's clock.
    int64_t start = machine->clock.now_ms;
    print_history();
    // The main menu blanks row 21 when it is drawn again: the text must stay up long enough to read.
    EXPECT_GE(machine->clock.now_ms - start, 2000);
    EXPECT_EQ(row(21).substr(50, 14), "Printer Error.");
    EXPECT_EQ(machine->display.attribute(21, 50), 0x74);
    EXPECT_EQ(machine->display.beeps, 2);
    EXPECT_TRUE(machine->printer.printed.empty());

    machine->printer.ready = true;
    machine->printer.accepting = false;
    for (int key : {KEY_DOWN, KEY_ENTER}) machine->keyboard.push_key(key);
    start = machine->clock.now_ms;
    print_history();
    EXPECT_GE(machine->clock.now_ms - start, 2000);
    EXPECT_EQ(row(21).substr(50, 19), "Can't Open Printer.");
    // The count runs on from the first failure: two beeps for each.
    EXPECT_EQ(machine->display.beeps, 4);

    machine->printer.accepting = true;
    for (int key : {KEY_DOWN, KEY_ENTER}) machine->keyboard.push_key(key);
    print_history();
    // A successful run leaves no trace of the earlier message in these 19 columns.
    EXPECT_EQ(row(21).substr(50, 19), std::string(19, ' '));
    // One entry after three runs: the failed attempts printed nothing.
    EXPECT_EQ(machine->printer.printed.size(), 1u);
}

}  // namespace
