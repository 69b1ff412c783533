// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_screen/move_entry.h"

#include "book/opening_book.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/board_display.h"
#include "position/board_model.h"
#include "position/make_unmake.h"
#include "search/computer_turn.h"
#include "tests/game_screen/screen_fixture.h"
#include "tests/support/squares.h"

namespace {

class move_entry_test : public game_screen_test {
  protected:
    void SetUp() override {
        game_screen_test::SetUp();
        // Set after the base SetUp so that nothing it resets can replace these values; later
        // checks expect exact remainders such as 7200 - 12 seconds and 39 moves.
        game_clock.seconds_left = {7200, 7200};
        game_clock.moves_to_go = {40, 40};
    }
};

TEST_F(move_entry_test, typed_move_is_played_on_the_board_and_recorded) {
    watch_screen();
    game_clock.turn_start = dev->clock.seconds();
    dev->clock.advance_ms(12000);
    type("E2E4");
    EXPECT_EQ(human_turn(), 0);
    EXPECT_TRUE(seen("║   To Move Algebraically:   ║"));
    EXPECT_TRUE(seen("Enter Your Move:"));
    EXPECT_EQ(position.board["e4"_sq].kind, PAWN);
    EXPECT_EQ(position.board["e2"_sq].kind, NO_PIECE);
    EXPECT_EQ(square_rows(dev->display, 28), "▓ P ▓▓|▓╔╧╗▓▓|▓▓▓▓▓▓");
    EXPECT_EQ(square_rows(dev->display, 12), "▓▓▓▓▓▓|▓▓▓▓▓▓|▓▓▓▓▓▓");
    EXPECT_EQ(last_played, 0);
    EXPECT_EQ(game_record[0].move, "e2e4"_move);
    EXPECT_EQ(game_record[0].seconds, 12);
    EXPECT_EQ(irreversible_at, 0);
    EXPECT_EQ(game_clock.seconds_left[WHITE], 7200 - 12);
    EXPECT_EQ(game_clock.moves_to_go[WHITE], 39);
    EXPECT_EQ(panel_row(21), "");
    EXPECT_EQ(panel_row(22), "");
}

struct no_move_case {
    const char* board;
    const char* text;         // on row 4 of the panel
    uint16_t marks;           // added to the last entry
    const char* king_square;  // the human's king, drawn fallen after a mate; "" for none
};

// The human's turn begins with no legal move: the game ends at once, as when the computer's move
// mates or stalemates, instead of waiting for a move that does not exist.
TEST_F(move_entry_test, a_turn_without_a_legal_move_ends_the_game) {
    const no_move_case cases[] = {
        {"7k/8/8/8/8/8/5PPP/r5K1", "Checkmate! Orvandelkin Wins!", GM_FINAL, "▒ ═╗▒▒|▒+K║▒▒|▒ ═╝▒▒"},
        {"7k/8/8/8/8/1q6/8/K7", "The Game Is A Draw!", GM_FINAL | GM_DRAW, ""},
    };
    for (const no_move_case& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        place(c.board);
        last_played = 0;  // the computer's move that left the human so
        game_record[0] = game_entry{};
        turn.expected_reply = "a1a2"_move;
        EXPECT_EQ(human_turn(), 0);  // no key is read
        EXPECT_EQ(panel_row(4), c.text);
        EXPECT_EQ(game_state.game_over, 1);
        EXPECT_EQ(game_record[0].marks, c.marks);
        EXPECT_EQ(last_played, 0);
        EXPECT_EQ(turn.expected_reply, 0);
        EXPECT_EQ(dev->speaker.tones.size(), 36u);  // the siren
        if (c.king_square[0] != 0) {
            EXPECT_EQ(square_rows(dev->display, "g1"_sq), c.king_square);
        }
    }
}

TEST_F(move_entry_test, text_is_cut_at_its_first_blank_and_its_fifth_character_ignored) {
    type("g1f3x");
    EXPECT_EQ(human_turn(), 0);
    EXPECT_EQ(position.board["f3"_sq].kind, KNIGHT);
    type("b1 c3");  // "b1": no move
    type("m");
    EXPECT_EQ(human_turn(), -1);
    EXPECT_EQ(position.board["b1"_sq].kind, KNIGHT);
}

TEST_F(move_entry_test, menu_letters_return_without_a_move) {
    // The first letter decides, in either case, and whatever follows it is ignored.
    for (const char* text : {"m", "M", "menu", "Mx"}) {
        SCOPED_TRACE(text);
        type(text);
        EXPECT_EQ(human_turn(), -1);
        EXPECT_EQ(last_played, -1);
    }
}

TEST_F(move_entry_test, illegal_texts_show_the_box_and_change_nothing) {
    watch_screen();
    const position_data before = position;
    for (const char* text : {"e2e", "", "e7e5", "e2e5", "z9z9"}) {
        SCOPED_TRACE(text);
        screens.clear();
        dev->speaker.tones.clear();
        candidate_text candidate{};
        for (int i = 0; text[i] != 0; i++) candidate[i] = text[i];
        move_code move = 1;
        EXPECT_EQ(accept_move(candidate, ACCEPT_PLAY, move), 0);
        EXPECT_EQ(move, 0);
        EXPECT_TRUE(seen("╔═════════════╗"));
        EXPECT_TRUE(seen("║Illegal Move.║"));
        ASSERT_EQ(dev->speaker.tones.size(), 2u);
        EXPECT_EQ(dev->speaker.tones[1].frequency, 100);
        EXPECT_EQ(position, before);
        EXPECT_EQ(last_played, -1);
    }
    EXPECT_EQ(board_row(11), " ▒▒▒▒▒▒▓▓▓▓▓▓▒▒▒▒▒▒▓▓▓▓▓▓▒▒▒▒▒▒▓▓▓▓▓▓▒▒▒▒▒▒▓▓▓▓▓▓");
}

TEST_F(move_entry_test, move_into_check_is_taken_back) {
    place("4r1k1/8/8/8/8/8/4B3/4K3");
    watch_screen();
    const position_data before = position;
    candidate_text candidate = {'e', '2', 'd', '3'};
    move_code move = 0;
    EXPECT_EQ(accept_move(candidate, ACCEPT_PLAY, move), 0);
    EXPECT_TRUE(seen("║Illegal Move (Trying To Move Into Check).║"));
    EXPECT_EQ(position.kinds(), before.kinds());
    EXPECT_EQ(position.sides(), before.sides());
    EXPECT_EQ(position.touch_count, before.touch_count);
    EXPECT_EQ(last_played, -1);
    EXPECT_EQ(game_clock.seconds_left[WHITE], 7200);
    EXPECT_EQ(game_clock.moves_to_go[WHITE], 40);
}

TEST_F(move_entry_test, castling_moves_the_rook_on_the_screen) {
    // King and rook stand on their starting squares, so place gives them a touch count of 0, as if
    // they had not moved yet.
    place("4k3/8/8/8/8/8/8/4K2R");
    type("e1g1");
    EXPECT_EQ(human_turn(), 0);
    // Castling changes four squares, e1 to h1 (4 to 7): the king lands on 6, the rook on 5, and
    // both 4 and 7 must be drawn empty.
    EXPECT_EQ(square_rows(dev->display, 6), "▒ ┼ ▒▒|▒║K║▒▒|▒╚═╝▒▒");
    EXPECT_EQ(square_rows(dev->display, 5), "▓╬╬╬▓▓|▓║R║▓▓|▓╚═╝▓▓");
    EXPECT_EQ(square_rows(dev->display, 7), "▓▓▓▓▓▓|▓▓▓▓▓▓|▓▓▓▓▓▓");
    EXPECT_EQ(square_rows(dev->display, 4), "▒▒▒▒▒▒|▒▒▒▒▒▒|▒▒▒▒▒▒");
    EXPECT_EQ(position.castled_flag[WHITE], 1);
    EXPECT_EQ(irreversible_at, 0);
}

TEST_F(move_entry_test, promotion_piece_comes_from_the_menu) {
    place("7k/P7/8/8/8/8/8/4K3");
    watch_screen();
    type("a7a8q");
    dev->keyboard.push_extended(80);  // Knight
    dev->keyboard.push_char(13);
    EXPECT_EQ(human_turn(), 0);
    EXPECT_TRUE(seen("[Promote To]"));
    EXPECT_EQ(position.board["a8"_sq].kind, KNIGHT);
    EXPECT_EQ(square_rows(dev->display, 56), "▓[^║▓▓|▓ N║▓▓|▓ ╘╨▓▓");
    EXPECT_EQ(game_record[0].marks & GM_PROMOTED, KNIGHT << GM_PROMOTED_SHIFT);
    // A promotion that does not capture leaves no pawn on the to-square: not irreversible.
    EXPECT_EQ(irreversible_at, 0);
}

TEST_F(move_entry_test, en_passant_capture_clears_the_taken_pawn) {
    place("4k3/8/8/3pP3/8/8/8/4K3");
    position.ep_target = "d6"_sq;  // black has just played d7d5
    type("e5d6");
    EXPECT_EQ(human_turn(), 0);
    EXPECT_EQ(position.board["d5"_sq].kind, NO_PIECE);
    EXPECT_EQ(square_rows(dev->display, 35), "▓▓▓▓▓▓|▓▓▓▓▓▓|▓▓▓▓▓▓");
    EXPECT_EQ(square_rows(dev->display, 43), "▒ P ▒▒|▒╔╧╗▒▒|▒▒▒▒▒▒");
    EXPECT_EQ(game_record[0].marks & GM_EN_PASSANT, GM_EN_PASSANT);
}

// Trying whether the expected reply fits the board (the hint, thinking ahead), or a move into
// check taken back, must not take the en passant square away: the human's capture en passant is
// still a move afterwards.
TEST_F(move_entry_test, trying_the_expected_reply_keeps_the_en_passant_capture) {
    place("4k3/8/8/3pP3/8/8/1n6/4K3");
    position.ep_target = "d6"_sq;  // black has just played d7d5
    EXPECT_TRUE(is_legal(game_state.human_side, "e1e2"_move, MOVE_ENTRY_PLY));
    EXPECT_EQ(position.ep_target, "d6"_sq);
    candidate_text into_check = {'e', '1', 'd', '1'};
    move_code move = 0;
    EXPECT_EQ(accept_move(into_check, ACCEPT_PLAY, move), 0);
    EXPECT_EQ(position.ep_target, "d6"_sq);
    type("e5d6");
    EXPECT_EQ(human_turn(), 0);
    EXPECT_EQ(position.board["d5"_sq].kind, NO_PIECE);
    EXPECT_EQ(game_record[0].marks & GM_EN_PASSANT, GM_EN_PASSANT);
}

TEST_F(move_entry_test, check_is_shown_on_the_panel_and_in_a_box_for_three_seconds) {
    // From a8 the rook attacks along the empty eighth rank to the king on g8.
    place("6k1/8/8/8/8/8/8/R3K3");
    watch_screen();
    const int64_t slept_before = dev->clock.slept_ms;
    type("a1a8");
    EXPECT_EQ(human_turn(), 0);
    EXPECT_TRUE(seen("║ Check! ║"));
    EXPECT_GE(dev->clock.slept_ms - slept_before, 2000);
    EXPECT_EQ(panel_row(7), "Check!");
    EXPECT_EQ(game_record[0].marks & GM_CHECK, GM_CHECK);
    // The box is removed before human_turn returns, so only the kept screens show it, while the
    // panel text stays.
    EXPECT_EQ(move_entry.check_box_up, 0);
    EXPECT_EQ(board_row(12).find("Check"), std::string::npos);
}

// A reply the computer expected before the board was edited (or a game restored, or moves taken
// back) is not tried: the human's turn starts without an illegal-move box and without thinking.
TEST_F(move_entry_test, think_ahead_skips_an_expected_reply_that_does_not_fit_the_board) {
    place("4k3/8/8/8/8/8/8/4K2R");
    user_options.think_ahead = 1;
    book_open = nullptr;
    watch_screen();
    for (const move_code stale : {"e2e4"_move, "e8e7"_move}) {
        SCOPED_TRACE(stale);
        screens.clear();
        dev->speaker.tones.clear();
        turn.expected_reply = stale;
        type("m");
        EXPECT_EQ(human_turn(), -1);
        EXPECT_FALSE(seen("Illegal Move."));
        EXPECT_FALSE(seen("Hit Any Key To Enter Move."));
        EXPECT_TRUE(dev->speaker.tones.empty());
        EXPECT_EQ(last_played, -1);
    }
}

TEST_F(move_entry_test, try_and_undo_leave_the_position_as_it_was) {
    const position_data before = position;
    candidate_text candidate = {'e', '2', 'e', '4'};
    move_code move = 0;
    EXPECT_EQ(accept_move(candidate, ACCEPT_TRY, move), 1);
    EXPECT_EQ(position.board["e4"_sq].kind, PAWN);
    EXPECT_EQ(square_rows(dev->display, 12), "▓ P ▓▓|▓╔╧╗▓▓|▓▓▓▓▓▓");  // nothing drawn
    accept_move(candidate, ACCEPT_UNDO, move);
    // The slot number left on an emptied square is never read, so it may differ.
    for (int s = 0; s < SQUARE_COUNT; s++) {
        if (position.board[s].kind == NO_PIECE) position.board[s].slot = before.board[s].slot;
    }
    EXPECT_EQ(position, before);
    EXPECT_EQ(last_played, -1);
}

TEST_F(move_entry_test, defaults_follow_the_mouse) {
    dev->mouse.buttons_present = 0;
    ui_defaults();
    EXPECT_EQ(move_entry.input_method, INPUT_CURSOR);
    EXPECT_EQ(user_options.announce_openings, 1);
    EXPECT_EQ(user_options.show_thinking, 1);
    EXPECT_EQ(user_options.think_ahead, 0);
    EXPECT_EQ(user_options.sound_on, 1);
    EXPECT_EQ(user_options.alarm_on, 0);
    dev->mouse.buttons_present = 2;
    ui_defaults();
    EXPECT_EQ(move_entry.input_method, INPUT_MOUSE);
    EXPECT_EQ(dev->mouse.limits, (std::array<int, 4>{8, 384, 0, 184}));
}

}  // namespace
