// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "control/new_game.h"
#include "eval/stage.h"
#include "game/clock.h"
#include "platform/memory/memory_devices.h"
#include "position/board_model.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "search/alpha_beta.h"
#include "search/computer_turn.h"
#include "toolkit/windows.h"

namespace {

// Checks what starting a new game resets and what it leaves alone, and how the game record reads
// at its edges. SetUp installs in-memory devices and builds the distance and ray tables before any
// position is used. The tests change the shared globals for position, record, options and clocks
// directly or by playing moves, then call new_game or reset_game_state and compare. Since new_game
// keeps the player's name and options, TearDown has to put those back itself.
class game_state_test : public ::testing::Test {
  protected:
    void SetUp() override {
        memory = &install_memory_devices();
        toolkit_init();
        init_distances();
        build_ray_tables();
    }
    void TearDown() override {
        // The other tests of this program expect the start-up name and options.
        std::memcpy(game_state.player_name.data(), "Human               ", NAME_SIZE);
        user_options.sound_on = 1;
        user_options.think_ahead = 0;
        turn.max_search_depth = MAX_SEARCH_DEPTH;
    }
    memory_devices* memory = nullptr;
};

// Plays from -> to for side as the game does, through the move list of ply 2.
void play(int side, int from, int to) {
    // Fills move_buffer from ply_first[2] up to, but not including, ply_first[3]. Applying the
    // listed entry rather than one built here lets castling be asked for by the king's two squares
    // alone.
    list_moves(side, 2);
    for (int i = ply_first[2]; i < ply_first[3]; i++) {
        if (move_buffer[i].from == from && move_buffer[i].to == to) {
            apply_move(side, move_buffer[i]);
            return;
        }
    }
    // Leaves only this helper; the calling test carries on after the failure.
    FAIL() << "no move " << from << "-" << to;
}

TEST_F(game_state_test, new_game_starts_from_the_initial_position) {
    // A game in progress, with marks, a name and options set.
    new_game();
    // Squares count from a1 = 0 along the ranks, so these two moves are e2-e4 and e7-e5. They fill
    // record entries 0 and 1, which are marked next.
    play(WHITE, 12, 28);
    play(BLACK, 52, 36);
    game_record[0].marks = GM_CHECK;
    game_record[1].marks = GM_FINAL;
    game_state.game_over = 1;
    game_state.computer_side = WHITE;
    game_state.human_side = BLACK;
    position.castled_flag[BLACK] = 1;
    std::memcpy(game_state.player_name.data(), "Ada                 ", NAME_SIZE);
    user_options.sound_on = 0;
    user_options.think_ahead = 1;
    turn.max_search_depth = 3;
    // Together with the values above, this differs from the starting state, so a field that
    // new_game forgot would show up below.
    eval_stage.stage = 4;

    new_game();
    EXPECT_EQ(position.kinds(), start_kind);
    EXPECT_EQ(position.sides(), start_side);
    EXPECT_EQ(position.touch_count, square_table{});
    EXPECT_EQ(position.castled_flag, side_pair{});
    // The king counts as 1200, which brings one side's total to 5610.
    EXPECT_EQ(position.material[WHITE], 8 * 100 + 2 * 350 + 2 * 355 + 2 * 550 + 1100 + 1200);
    // No move has been played; the first one goes to entry 0.
    EXPECT_EQ(last_played, -1);
    EXPECT_EQ(irreversible_at, 0);
    EXPECT_EQ(game_state.human_side, WHITE);
    EXPECT_EQ(game_state.computer_side, BLACK);
    EXPECT_EQ(game_state.game_over, 0);
    // Covers the whole record, not just the two entries marked above, as later entries could hold
    // old marks as well.
    for (int i = 0; i < GAME_RECORD_SIZE; i++) ASSERT_EQ(game_record[i].marks, 0) << i;
    EXPECT_EQ(std::string(game_state.opening_shown.data()), std::string(49, ' '));
    EXPECT_EQ(turn.max_search_depth, 29);
    // Real stages start at 0, so -1 equals none of them and the next stage worked out differs from
    // the stored one.
    EXPECT_EQ(eval_stage.stage, -1);
    EXPECT_EQ(search.move_score_at[0], 32000);
    // Kept: the name and the options.
    EXPECT_STREQ(game_state.player_name.data(), "Ada                 ");
    EXPECT_EQ(user_options.sound_on, 0);
    EXPECT_EQ(user_options.think_ahead, 1);
    // The names in the title lines.
    EXPECT_EQ(memory->display.row_text(0).substr(57, 20), "Ada                 ");
    EXPECT_EQ(memory->display.row_text(1).substr(57, 20), "Orvandelkin         ");
}

// Uneven counts of 3 and 7 show whether the clocks were touched: tournament play sets both to
// control_moves, while a fixed time per move leaves them and the seconds as they were.
TEST_F(game_state_test, tournament_clocks_restart_fixed_time_clocks_stay) {
    game_clock.tournament_mode = 1;
    game_clock.moves_to_go = {3, 7};
    new_game();
    EXPECT_EQ(game_clock.moves_to_go[WHITE], game_clock.control_moves);
    EXPECT_EQ(game_clock.moves_to_go[BLACK], game_clock.control_moves);

    game_clock.tournament_mode = 0;
    game_clock.moves_to_go = {3, 7};
    game_clock.seconds_left = {100, 200};
    new_game();
    EXPECT_EQ(game_clock.moves_to_go, (side_moves{3, 7}));
    EXPECT_EQ(game_clock.seconds_left, (side_seconds{100, 200}));
    // TearDown does not cover the clock, so the mode is put back here.
    game_clock.tournament_mode = 1;
}

TEST_F(game_state_test, reset_writes_nothing_on_the_screen) {
    // Compared with a snapshot instead of a blank screen, so whatever SetUp left there does not
    // matter.
    const std::string before = memory->display.screen_text();
    reset_game_state();
    EXPECT_EQ(memory->display.screen_text(), before);
    EXPECT_EQ(position.kinds(), start_kind);
    EXPECT_EQ(last_played, -1);
}

TEST_F(game_state_test, record_entry_before_the_first_reads_as_no_move) {
    new_game();
    // last_played is -1 here, so the record must accept that index and give an empty entry. Code
    // can then look at the last move without first asking whether there is one.
    EXPECT_EQ(game_record[last_played], game_entry{});
    EXPECT_EQ(game_record[last_played].move, 0);
    // The record holds the deepest search line on top of a full game.
    EXPECT_GE(GAME_RECORD_SIZE, MAX_GAME_PLIES + 29 + 12);
}

TEST_F(game_state_test, castling_entry_holds_the_side_that_castled) {
    new_game();
    // Empties f1, g1, f8 and g8, the squares between king and rook on the king's side.
    for (const int square : {5, 6, 61, 62}) {
        position.board[square].kind = NO_PIECE;
        position.board[square].side = NEUTRAL;
    }
    // The board was written directly, so the data derived from it has to be rebuilt before moves
    // are listed.
    refresh_position_data();
    play(WHITE, 12, 20);
    // Black castles, e8 to g8. Nothing is taken, yet captured_side holds BLACK, so captured_kind
    // is what tells whether a move was a capture.
    play(BLACK, 60, 62);
    EXPECT_EQ(game_record[last_played].captured_kind, NO_PIECE);
    EXPECT_EQ(game_record[last_played].captured_side, BLACK);
}

}  // namespace
