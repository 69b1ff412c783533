// SPDX-License-Identifier: GPL-3.0-or-later
// A whole game on the in-memory devices: the human's moves are chosen here from the legal moves
// and given by typing, the cursor keys and the mouse in turn; the computer searches and plays its
// own, and the game runs until one of them ends it.

#include <iostream>
#include <string>

#include "book/opening_book.h"
#include "devices/mouse.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/board_display.h"
#include "game_screen/computer_move.h"
#include "game_screen/game_commands.h"
#include "game_screen/move_entry.h"
#include "game_screen/pointer_entry.h"
#include "game_screen/thinking_display.h"
#include "position/attacks.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/notation.h"
#include "search/computer_turn.h"
#include "tests/game_screen/screen_fixture.h"

namespace {

// Hides the waiting keys from the search during its first two iterations, so that the key that
// ends a think-ahead is seen once the search is deep enough to stop for it.
struct late_keyboard : keyboard_device {
    memory_keyboard* inner = nullptr;
    bool key_waiting() override {
        if (turn.search_depth > 0 && turn.search_depth < 3) return false;
        return inner->key_waiting();
    }
    int read_raw() override { return inner->read_raw(); }
    bool wait_key(int32_t milliseconds) override { return inner->wait_key(milliseconds); }
};

class whole_game_test : public game_screen_test {
  protected:
    void SetUp() override {
        game_screen_test::SetUp();
        board_display.pace_ms = 0;
        user_options.sound_on = 0;
        book_open = nullptr;
        game_clock.tournament_mode = 0;
        game_clock.seconds_per_move = 1;
        // Time passes as the program looks at the clock, so that each search ends after a few
        // thousand nodes.
        dev->clock.advance_per_read_ms = 5;
        pointer_reset();
        pointer_limits_x(POINTER_MIN_X, POINTER_MAX_X);
        pointer_limits_y(POINTER_MIN_Y, POINTER_MAX_Y);
    }

    // The legal moves of the human, in list order.
    std::vector<move_node> legal_moves() {
        std::vector<move_node> moves;
        list_moves(game_state.human_side, 2);
        const int first = ply_first[2];
        const int last = ply_first[3];
        std::vector<move_node> listed(move_buffer.begin() + first, move_buffer.begin() + last);
        for (const move_node& node : listed) {
            if (try_move(game_state.human_side, node)) moves.push_back(node);
        }
        return moves;
    }

    void cursor_keys(int from, int to) {
        for (int r = rank_of(from); r < rank_of(to); r++) dev->keyboard.push_extended(72);
        for (int r = rank_of(from); r > rank_of(to); r--) dev->keyboard.push_extended(80);
        for (int f = file_of(from); f < file_of(to); f++) dev->keyboard.push_extended(77);
        for (int f = file_of(from); f > file_of(to); f--) dev->keyboard.push_extended(75);
    }

    void click(int square) {
        const square_place& place = board_display.square_layout[square];
        dev->mouse.push_click(place.top + 2, place.left + 5);
    }

    // Queues the keys or clicks of one move by the given method, and selects that method.
    void give(const move_node& node, int method) {
        if ((node.flags & PROMOTION) != 0) method = INPUT_TYPED;  // the menu needs a key after the text
        move_entry.input_method = static_cast<int16_t>(method);
        if (method == INPUT_TYPED) {
            format_move(node.from, node.to, 0);
            type(move_text.data());
        } else if (method == INPUT_CURSOR) {
            cursor_keys(pointer_entry.cursor_square, node.from);
            dev->keyboard.push_char(13);
            cursor_keys(node.from, node.to);
            dev->keyboard.push_char(13);
        } else {
            click(node.from);
            click(node.to);
        }
        if ((node.flags & PROMOTION) != 0) dev->keyboard.push_char(13);  // a queen
    }
};

TEST_F(whole_game_test, played_to_its_end_with_every_way_of_entering_a_move) {
    int human_moves = 0;
    bool took_back = false;
    while (game_state.game_over == 0 && human_moves < 250) {
        const std::vector<move_node> moves = legal_moves();
        ASSERT_FALSE(moves.empty());  // the computer's turn ends the game before the human is mated
        const move_node chosen = moves[(human_moves * 7) % moves.size()];
        const int16_t played_before = last_played;
        give(chosen, human_moves % 3);
        ASSERT_EQ(human_turn(), 0);
        ASSERT_TRUE(dev->keyboard.raw.empty());
        ASSERT_EQ(last_played, played_before + 1);
        EXPECT_EQ(game_record[last_played].move, make_move_code(chosen.from, chosen.to));
        EXPECT_EQ(position.board[chosen.to].side, game_state.human_side);
        human_moves++;
        if (game_state.game_over != 0) break;
        computer_move(game_state.computer_side, 1);
        if (!took_back && human_moves == 6) {
            // Take both plies back, ask for a hint, and go on from there.
            take_back_ply();
            take_back_ply();
            EXPECT_EQ(last_played, played_before);
            EXPECT_EQ(game_state.human_side, WHITE);
            give_hint();
            took_back = true;
        }
    }
    ASSERT_EQ(game_state.game_over, 1) << dev->display.screen_text();
    EXPECT_GT(human_moves, 10);
    std::cout << "game over after " << human_moves << " human moves: " << panel_row(4) << "\n";
    const std::string panel = panel_row(4);
    EXPECT_TRUE(panel == "Checkmate! Orvandelkin Wins!" || panel == "The Game Is A Draw!" ||
                panel == "Checkmate! You Win!")
        << dev->display.screen_text();
    // The board on the screen is the board of the position.
    for (int square = 0; square < 64; square++) {
        const square_place& place = board_display.square_layout[square];
        const uint8_t middle = dev->display.character(place.top + 1, place.left + 2);
        const int kind = position.board[square].kind;
        const char letters[] = "?PNBRQK";
        if (kind == NO_PIECE) {
            EXPECT_TRUE(middle == LIGHT_SHADE || middle == DARK_SHADE) << square;
        } else if (kind == KING && panel.rfind("Checkmate", 0) == 0 && middle == 'K') {
            // the fallen king keeps its letter in the middle
        } else if (kind != PAWN) {
            EXPECT_EQ(middle, letters[kind]) << square;
        }
    }
}

TEST_F(whole_game_test, think_ahead_searches_until_a_key_and_takes_the_reply_back) {
    user_options.think_ahead = 1;
    type("e2e4");
    ASSERT_EQ(human_turn(), 0);
    computer_move(game_state.computer_side, 1);
    ASSERT_NE(turn.expected_reply, 0);
    const position_data before = position;
    const int16_t played = last_played;
    // The key that ends the think-ahead is the first key of the move; the search reads it.
    const move_code expected = turn.expected_reply;
    late_keyboard keyboard;
    keyboard.inner = &dev->keyboard;
    devices.keyboard = &keyboard;
    dev->keyboard.push_char(' ');  // "Hit Any Key To Enter Move.": the search takes this key
    type("m");
    EXPECT_EQ(human_turn(), -1);
    EXPECT_GE(turn.search_depth, 2);
    EXPECT_EQ(last_played, played);
    EXPECT_EQ(position.kinds(), before.kinds());
    EXPECT_EQ(position.sides(), before.sides());
    EXPECT_EQ(turn.expected_reply, expected);
}

}  // namespace
