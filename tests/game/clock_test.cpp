// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/clock.h"

#include <gtest/gtest.h>

#include <array>

#include "control/level_dialog.h"
#include "control/new_game.h"
#include "game/game_state.h"
#include "game_screen/computer_move.h"
#include "platform/memory/memory_devices.h"
#include "position/move_generation.h"
#include "search/alpha_beta.h"
#include "search/computer_turn.h"
#include "search/turn_clock.h"
#include "toolkit/windows.h"

namespace {

// Checks how thinking time is allotted, spent, charged to a side and set through the level dialog,
// using an in-memory clock and keyboard so that seconds pass only when a test advances them. The
// functions under test share the globals game_clock, turn and search, so SetUp clears these before
// each test. Its closing clock_poll(1) starts a turn at the device's current second, and later
// advances count from there. A test then fills in the globals, calls a function and reads the
// globals back.
class clock_test : public ::testing::Test {
  protected:
    memory_devices* dev = nullptr;

    void SetUp() override {
        dev = &install_memory_devices();
        toolkit_init();
        game_clock = {};
        turn = {};
        search = {};
        reset_game_state();
        clock_poll(1);
    }
};

// One row for allot_time. With tournament 1 the moves and seconds left matter; with 0 only
// per_move does. The expected value is base_time in seconds.
struct allotment_case {
    const char* name;
    int16_t tournament;
    int16_t moves_to_go;
    int32_t seconds_left;
    int32_t per_move;
    int mode;
    int32_t expected;
};

// The tournament allotment is not the plain average: 7200 seconds over 40 moves would be 180 and
// 100 over 5 would be 20, but 249 and 12 are expected.
TEST_F(clock_test, allotments) {
    const std::array<allotment_case, 6> cases = {{
        {"40 moves in 120 minutes at the start", 1, 40, 7200, 0, TURN_PLAY, 249},
        {"5 moves left in 100 seconds", 1, 5, 100, 0, TURN_PLAY, 12},
        {"10 seconds per move", 0, 0, 0, 10, TURN_PLAY, 10},
        {"nothing entered gives the 1-second minimum", 0, 0, 0, 0, TURN_PLAY, 1},
        {"empty clocks in tournament play", 1, 0, 0, 0, TURN_PLAY, 1},
        {"thinking ahead lasts until a key", 1, 40, 7200, 0, TURN_THINK_AHEAD, 99999},
    }};
    for (const allotment_case& c : cases) {
        SCOPED_TRACE(c.name);
        game_clock.tournament_mode = c.tournament;
        game_clock.control_moves = 40;
        // Both sides get the same figures, so the result does not depend on which side is passed
        // to allot_time.
        game_clock.moves_to_go = {c.moves_to_go, c.moves_to_go};
        game_clock.seconds_left = {c.seconds_left, c.seconds_left};
        game_clock.seconds_per_move = c.per_move;
        // A leftover value, there to show that allot_time clears it.
        turn.extra_time = 7;
        allot_time(BLACK, c.mode);
        EXPECT_EQ(turn.base_time, c.expected);
        EXPECT_EQ(turn.extra_time, 0);
    }
}

// A think-ahead search being continued counts the seconds it has had while it still looks as good,
// even below the minimum; otherwise the allotment is the usual one.
TEST_F(clock_test, a_continued_search_counts_the_seconds_thought_ahead) {
    game_clock.tournament_mode = 0;
    game_clock.seconds_per_move = 10;
    game_clock.ahead_seconds = 14;
    turn.search_depth = 4;
    turn.score_average = 50;
    turn.score_margin = 24;
    // Makes move_buffer[0] the first move of ply 1, whose score is compared with the average.
    ply_first[1] = 0;
    // 40 is 10 below the average of 50, within the margin of 24, so the 14 seconds already spent
    // come off the 10 allowed: 10 - 14 = -4.
    move_buffer[0].score = 40;
    allot_time(BLACK, TURN_PLAY);
    EXPECT_EQ(turn.base_time, -4);
    // 20 is 30 below the average, beyond the margin of 24, so the full 10 seconds are given again.
    move_buffer[0].score = 20;
    allot_time(BLACK, TURN_PLAY);
    EXPECT_EQ(turn.base_time, 10);
}

// A key during the first iteration is taken without stopping the search; from the second on it
// stops it. The keyboard is looked at only when the clock has moved on a second.
TEST_F(clock_test, a_key_stops_the_search_only_from_iteration_two) {
    // Large enough that only a key, not the time used, can stop the search in this test.
    turn.base_time = 1000;
    turn.search_depth = 1;
    dev->keyboard.push_char('x');
    dev->clock.advance_ms(1000);
    clock_poll(0);
    EXPECT_EQ(turn.stop_search, 0);
    EXPECT_TRUE(dev->keyboard.raw.empty());

    turn.search_depth = 2;
    dev->keyboard.push_char('x');
    clock_poll(0);
    EXPECT_EQ(turn.stop_search, 0) << "the same second: the keyboard is not looked at";
    dev->clock.advance_ms(1000);
    clock_poll(0);
    EXPECT_EQ(turn.stop_search, 1);
    EXPECT_TRUE(dev->keyboard.raw.empty());

    // An extended key is taken whole, so that its scan code cannot reach the next field as a letter.
    turn.stop_search = 0;
    dev->keyboard.push_key(-72);  // Up: 0, then 72, the code of 'H'
    dev->clock.advance_ms(1000);
    clock_poll(0);
    EXPECT_EQ(turn.stop_search, 1);
    EXPECT_TRUE(dev->keyboard.raw.empty());
}

TEST_F(clock_test, the_allotment_stops_the_search_when_passed) {
    // The limit is the sum, 5 + 2 = 7 seconds. Exactly 7 elapsed lets the search go on; the eighth
    // second stops it.
    turn.base_time = 5;
    turn.extra_time = 2;
    turn.search_depth = 3;
    search.node_count = 1234;
    dev->clock.advance_ms(7000);
    clock_poll(0);
    EXPECT_EQ(turn.stop_search, 0);
    EXPECT_EQ(game_clock.elapsed, 7);
    // The next poll is due 50 nodes on: 1234 + 50 = 1284. The rate below is a whole number, 1234 /
    // 7 = 176 nodes a second.
    EXPECT_EQ(search.poll_threshold, 1284);
    EXPECT_EQ(game_clock.node_rate, 1234 / 7);
    dev->clock.advance_ms(1000);
    clock_poll(0);
    EXPECT_EQ(turn.stop_search, 1);
}

// A reset starts the next turn's timing but leaves elapsed with the time of the turn that ended.
TEST_F(clock_test, a_reset_starts_a_new_turn) {
    dev->clock.advance_ms(12000);
    clock_poll(1);
    EXPECT_EQ(game_clock.elapsed, 12);
    EXPECT_EQ(game_clock.elapsed_seen, 0);
    EXPECT_EQ(game_clock.turn_start, dev->clock.seconds());
}

TEST_F(clock_test, charging_the_computer_ends_its_period) {
    game_clock.tournament_mode = 1;
    game_clock.control_moves = 40;
    game_clock.control_minutes = 120;
    // White has moves to spare, while Black's next move is the last of the period.
    game_clock.moves_to_go = {3, 1};
    game_clock.seconds_left = {500, 300};
    game_clock.operator_seconds = 2;
    last_played = 0;
    // Too large for the 16-bit seconds of a game record entry, which keeps 70000 - 65536 = 4464.
    // The clock is still charged in full, with the operator's 2 seconds added: 500 - 70002 =
    // -69502.
    game_clock.elapsed = 70000;
    charge_time(WHITE);
    EXPECT_EQ(game_record[0].seconds, static_cast<int16_t>(70000 & 0xFFFF));
    EXPECT_EQ(game_clock.seconds_left[WHITE], 500 - 70002);
    EXPECT_EQ(game_clock.moves_to_go[WHITE], 2);

    // Black's count goes from 1 to 0, which opens a new period for both sides: 40 moves and 120 *
    // 60 = 7200 seconds each. White's 2 remaining moves and negative time are dropped, not carried
    // over.
    game_clock.elapsed = 10;
    charge_time(BLACK);
    EXPECT_EQ(game_clock.moves_to_go, (side_moves{40, 40}));
    EXPECT_EQ(game_clock.seconds_left, (side_seconds{7200, 7200}));
}

// Leading blanks and a sign are accepted, and reading ends at the first character that is not a
// digit, so "40 9 " gives 40 and not 409. Text without a leading number gives 0.
TEST(level_number_test, reads_the_leading_number) {
    const std::array<std::pair<const char*, int32_t>, 6> cases = {{
        {"   12", 12},
        {"-5   ", -5},
        {"+7x  ", 7},
        {"     ", 0},
        {"ab   ", 0},
        {"40 9 ", 40},
    }};
    for (const auto& [text, value] : cases) EXPECT_EQ(parse_level_number(text), value) << text;
}

TEST_F(clock_test, level_dialog_sets_tournament_play) {
    game_clock.tournament_mode = 0;
    game_clock.seconds_per_move = 30;
    // The keys are queued before level_dialog runs, since it takes its input from the keyboard
    // while it is open.
    dev->keyboard.push_extended(80);  // down to "Tournament Play"
    dev->keyboard.push_char(13);
    dev->keyboard.push_text("30");
    dev->keyboard.push_char(13);
    dev->keyboard.push_text("90");
    dev->keyboard.push_char(13);
    level_dialog();
    EXPECT_EQ(game_clock.tournament_mode, 1);
    // Choosing tournament play clears the 30 seconds per move set above, so that the two kinds of
    // level do not mix.
    EXPECT_EQ(game_clock.seconds_per_move, 0);
    EXPECT_EQ(game_clock.control_moves, 30);
    EXPECT_EQ(game_clock.control_minutes, 90);
    // The text fills the row from column 57 to its end, so the trailing blank is checked too.
    EXPECT_EQ(dev->display.row_text(2).substr(57), "30 Moves In 90 Minutes ");
}

TEST_F(clock_test, level_dialog_sets_a_time_per_move) {
    // Time left over from tournament play, which choosing a fixed time per move must set to zero.
    game_clock.seconds_left = {100, 200};
    dev->keyboard.push_extended(80);
    dev->keyboard.push_extended(80);
    dev->keyboard.push_char(13);
    dev->keyboard.push_text("10");
    dev->keyboard.push_char(13);
    level_dialog();
    EXPECT_EQ(game_clock.tournament_mode, 0);
    EXPECT_EQ(game_clock.seconds_per_move, 10);
    EXPECT_EQ(game_clock.seconds_left, (side_seconds{0, 0}));
    EXPECT_EQ(dev->display.row_text(2).substr(57), "10 Seconds Per Move    ");
}

}  // namespace
