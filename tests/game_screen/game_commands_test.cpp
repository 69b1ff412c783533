// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_screen/game_commands.h"

#include "book/opening_book.h"
#include "control/main_menu.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/board_display.h"
#include "game_screen/computer_move.h"
#include "game_screen/move_entry.h"
#include "game_screen/thinking_display.h"
#include "position/board_model.h"
#include "position/make_unmake.h"
#include "search/alpha_beta.h"
#include "search/computer_turn.h"
#include "tests/game_screen/screen_fixture.h"
#include "tests/support/squares.h"

namespace {

class game_commands_test : public game_screen_test {
  protected:
    void play(const char* text) {
        candidate_text candidate{};
        for (int i = 0; text[i] != 0; i++) candidate[i] = text[i];
        move_code move = 0;
        ASSERT_EQ(accept_move(candidate, ACCEPT_PLAY, move), 1) << text;
    }
    // The computer's reply, made as its turn makes it.
    void reply(int from, int to, uint16_t flags = 0) {
        move_node node{};
        node.from = static_cast<int16_t>(from);
        node.to = static_cast<int16_t>(to);
        node.flags = flags;
        apply_move(game_state.computer_side, node);
        animate_move(from, to);
    }
    std::string board_text() const {
        std::string text;
        for (int r = 0; r < 25; r++) text += board_row(r) + "\n";
        return text;
    }
};

TEST_F(game_commands_test, hint_texts) {
    watch_screen();
    give_hint();
    EXPECT_TRUE(seen("║ I have no hint for you Human               .  ║"));
    turn.expected_reply = "e2e4"_move;
    give_hint();
    EXPECT_TRUE(seen("Why don't you try e2e4, Human               ."));
    turn.expected_reply = 0;
    thinking.mate_line[2] = "g1f3"_move;
    give_hint();
    EXPECT_TRUE(seen("Why don't you try g1f3, Human               ."));
    EXPECT_GE(dev->clock.slept_ms, 3 * 4000);
    EXPECT_EQ(board_row(12), " ▓▓▓▓▓▓▒▒▒▒▒▒▓▓▓▓▓▓▒▒▒▒▒▒▓▓▓▓▓▓▒▒▒▒▒▒▓▓▓▓▓▓▒▒▒▒▒▒");
}

// What the computer expected before a new game, a take back or an edited board may not be a move
// on the board now: the hint offers only a move the human can play.
TEST_F(game_commands_test, hint_offers_no_move_that_cannot_be_played_now) {
    place("4k3/8/8/8/8/8/3r4/4K3");  // the white king may not step onto the d-file
    const position_data before = position;
    struct stale_case {
        const char* name;
        move_code expected;
        move_code mate_reply;
        const char* shown;
    };
    const stale_case cases[] = {
        {"a move of the computer's pieces", "d7d5"_move, 0, "I have no hint for you"},
        {"from an empty square", "e2e4"_move, 0, "I have no hint for you"},
        {"into check", "e1d1"_move, 0, "I have no hint for you"},
        {"a stale reply, a playable mate line", "e2e4"_move, "e1f1"_move, "Why don't you try e1f1,"},
        {"a stale mate line", 0, "g1f3"_move, "I have no hint for you"},
    };
    for (const stale_case& c : cases) {
        SCOPED_TRACE(c.name);
        watch_screen();
        screens.clear();
        turn.expected_reply = c.expected;
        thinking.mate_line[2] = c.mate_reply;
        give_hint();
        EXPECT_TRUE(seen(c.shown));
        EXPECT_EQ(position.kinds(), before.kinds());
        EXPECT_EQ(position.sides(), before.sides());
        EXPECT_EQ(last_played, -1);
    }
}

// The hint only names a move: asking for one whose trial takes a man of the computer leaves the
// computer's piece list in its order, so its next search counts the same nodes as without a hint.
TEST_F(game_commands_test, a_hint_that_captures_leaves_the_next_search_as_it_was) {
    const auto next_search = [&](bool hint) {
        SetUp();
        book_open = nullptr;
        place("rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR");
        turn.expected_reply = "e4d5"_move;
        if (hint) give_hint();
        play("g1f3");
        game_clock.seconds_per_move = 99999;
        turn.max_search_depth = 3;
        computer_move(game_state.computer_side, 1);
        return search.node_count;
    };
    const int32_t asked = next_search(true);
    EXPECT_EQ(asked, next_search(false));
}

TEST_F(game_commands_test, take_back_two_plies_restores_the_start) {
    const std::string start_screen = board_text();
    const position_data start = position;
    play("e2e4");
    reply("e7"_sq, "e5"_sq);
    thinking.mate_moves = 1;  // announced with the reply
    thinking.mate_line[2] = static_cast<move_code>("g1f3"_move);
    take_back_ply();
    take_back_ply();
    EXPECT_EQ(thinking.mate_moves, -1);
    EXPECT_EQ(thinking.mate_line, line_table{});
    EXPECT_EQ(board_text(), start_screen);
    EXPECT_EQ(position.kinds(), start.kinds());
    EXPECT_EQ(position.sides(), start.sides());
    EXPECT_EQ(position.touch_count, start.touch_count);
    EXPECT_EQ(last_played, -1);
    EXPECT_EQ(game_state.human_side, WHITE);
    EXPECT_EQ(game_state.computer_side, BLACK);
    EXPECT_EQ(game_record[0].marks, 0);
    take_back_ply();  // nothing left: nothing happens
    EXPECT_EQ(last_played, -1);
    EXPECT_EQ(game_state.human_side, WHITE);
}

// Take back leaves irreversible_at on the last capture, pawn move or castling still in the record:
// left on a capture that was taken back, the repetition test would look back from beyond the game
// and find nothing.
TEST_F(game_commands_test, a_repetition_after_a_take_back_is_found) {
    play("e2e4");
    reply("e7"_sq, "e5"_sq);
    play("g1f3");
    reply("b8"_sq, "c6"_sq);
    play("f3e5");
    reply("c6"_sq, "e5"_sq, CAPTURING);  // Nc6xe5, recorded as the computer's turn records a capture
    irreversible_at = last_played;
    take_back_ply();
    take_back_ply();
    EXPECT_EQ(irreversible_at, 1);
    play("f3g1");
    reply("c6"_sq, "b8"_sq);
    play("g1f3");
    reply("b8"_sq, "c6"_sq);  // the placement after 2... Nc6 again
    int16_t count = 0;
    count_repetitions(count);
    EXPECT_EQ(count, 1);

    // Every move taken back: nothing irreversible is left.
    while (last_played >= 0) take_back_ply();
    EXPECT_EQ(irreversible_at, 0);
}

// The human's resignation is an entry without a move. Taking back a move after it ends the
// resignation and takes back the two plies before it; nothing on a1 is touched.
TEST_F(game_commands_test, take_back_after_a_resignation_takes_back_the_moves_before_it) {
    const std::string start_screen = board_text();
    const position_data start = position;
    play("e2e4");
    reply("e7"_sq, "e5"_sq);
    resign_game();
    ASSERT_EQ(last_played, 2);
    take_back_ply();
    take_back_ply();
    EXPECT_EQ(board_text(), start_screen);
    EXPECT_EQ(position.kinds(), start.kinds());
    EXPECT_EQ(position.sides(), start.sides());
    EXPECT_EQ(position.touch_count, start.touch_count);
    EXPECT_EQ(last_played, -1);
    EXPECT_EQ(game_state.human_side, WHITE);
    EXPECT_EQ(game_state.computer_side, BLACK);
    EXPECT_EQ(game_state.game_over, 0);
    for (int i = 0; i < 3; i++) EXPECT_EQ(game_record[i].marks, 0) << i;
}

// A resignation entry takes the place of a move that was taken back: it must not keep that move,
// or take back would replay it backwards on the board.
TEST_F(game_commands_test, resignation_after_a_take_back_keeps_no_old_move) {
    play("e2e4");
    reply("e7"_sq, "e5"_sq);
    take_back_ply();
    take_back_ply();
    resign_game();
    EXPECT_EQ(game_record[0].move, 0);
    EXPECT_EQ(game_record[0].marks, GM_RESIGNED);
    EXPECT_EQ(game_record[0].captured_kind, NO_PIECE);
    const position_data start = position;
    take_back_ply();
    EXPECT_EQ(position.kinds(), start.kinds());
    EXPECT_EQ(position.sides(), start.sides());
    EXPECT_EQ(last_played, -1);
    EXPECT_EQ(game_state.game_over, 0);

    // With the record full, the last move carries the resignation.
    last_played = MAX_GAME_PLIES - 1;
    game_record[last_played] = game_entry{};
    game_record[last_played].move = "e2e4"_move;
    resign_game();
    EXPECT_EQ(last_played, MAX_GAME_PLIES - 1);
    EXPECT_EQ(game_record[last_played].move, "e2e4"_move);
    EXPECT_EQ(game_record[last_played].marks, GM_RESIGNED);
    last_played = -1;
}

// After a mate given from an edited board the record holds the human's move alone: taking it back
// leaves the human on the side to move, not on the side of the computer, which has no move to undo,
// and the fallen king is drawn standing again.
TEST_F(game_commands_test, take_back_of_the_humans_only_move_keeps_the_humans_side) {
    place("7k/6pp/8/8/8/8/8/R3K3");
    play("a1a8");
    game_state.game_over = 1;
    const std::string standing = square_rows(dev->display, 63);
    draw_square("h8"_sq, BLACK, SHOW_MATED_KING);  // as the mate announcement leaves it
    take_back_ply();
    take_back_ply();                                     // nothing left
    EXPECT_EQ(square_rows(dev->display, 63), standing);  // the king stands again
    EXPECT_EQ(position.board["a1"_sq].kind, ROOK);
    EXPECT_EQ(last_played, -1);
    EXPECT_EQ(game_state.human_side, WHITE);
    EXPECT_EQ(game_state.computer_side, BLACK);
    EXPECT_EQ(game_state.game_over, 0);
}

TEST_F(game_commands_test, take_back_of_one_ply_hands_the_human_the_other_side) {
    game_clock.tournament_mode = 1;
    game_clock.moves_to_go = {40, 39};
    reply("e7"_sq, "e5"_sq);  // the computer's first move only
    game_state.game_over = 1;
    take_back_ply();
    EXPECT_EQ(position.board["e7"_sq].kind, PAWN);
    EXPECT_EQ(game_state.human_side, BLACK);
    EXPECT_EQ(game_state.computer_side, WHITE);
    EXPECT_EQ(game_state.game_over, 0);
    EXPECT_EQ(game_clock.moves_to_go[BLACK], 40);
}

TEST_F(game_commands_test, take_back_of_castling_puts_king_and_rook_back) {
    place("4k3/8/8/8/8/8/8/R3K3");
    const std::string before = board_text();
    play("e1c1");
    EXPECT_EQ(position.board["d1"_sq].kind, ROOK);
    take_back_ply();
    EXPECT_EQ(position.board["e1"_sq].kind, KING);
    EXPECT_EQ(position.board["a1"_sq].kind, ROOK);
    EXPECT_EQ(position.board["d1"_sq].kind, NO_PIECE);
    EXPECT_EQ(position.castled_flag[WHITE], 0);
    EXPECT_EQ(board_text(), before);
}

// A castling entry restored from a file that did not name the side that castled.
TEST_F(game_commands_test, take_back_of_castling_without_the_side_in_the_entry) {
    place("r3k3/8/8/8/8/8/8/4K3");
    game_state.human_side = BLACK;
    game_state.computer_side = WHITE;
    const std::string before = board_text();
    play("e8c8");
    game_record[0].captured_side = NEUTRAL;
    take_back_ply();
    EXPECT_EQ(position.board["e8"_sq].kind, KING);
    EXPECT_EQ(position.board["e8"_sq].side, BLACK);
    EXPECT_EQ(position.board["a8"_sq].kind, ROOK);
    EXPECT_EQ(position.board["a8"_sq].side, BLACK);
    EXPECT_EQ(position.board["c8"_sq].kind, NO_PIECE);
    EXPECT_EQ(position.board["d8"_sq].kind, NO_PIECE);
    EXPECT_EQ(position.castled_flag[BLACK], 0);
    EXPECT_EQ(game_state.human_side, BLACK);
    EXPECT_EQ(board_text(), before);
}

TEST_F(game_commands_test, take_back_of_en_passant_redraws_the_taken_pawn) {
    place("4k3/8/8/3pP3/8/8/8/4K3");
    position.ep_target = "d6"_sq;
    const std::string before = board_text();
    play("e5d6");
    EXPECT_EQ(game_record[0].marks & GM_EN_PASSANT, GM_EN_PASSANT);
    take_back_ply();
    EXPECT_EQ(position.board["d5"_sq].kind, PAWN);
    EXPECT_EQ(position.board["d5"_sq].side, BLACK);
    EXPECT_EQ(position.board["e5"_sq].kind, PAWN);
    EXPECT_EQ(position.board["d6"_sq].kind, NO_PIECE);
    EXPECT_EQ(board_text(), before);
}

TEST_F(game_commands_test, take_back_of_a_capturing_promotion) {
    place("1r5k/P7/8/8/8/8/8/4K3");
    const std::string before = board_text();
    type("", false);
    dev->keyboard.push_char(13);  // Queen
    play("a7b8");
    EXPECT_EQ(position.board["b8"_sq].kind, QUEEN);
    take_back_ply();
    EXPECT_EQ(position.board["a7"_sq].kind, PAWN);
    EXPECT_EQ(position.board["a7"_sq].side, WHITE);
    EXPECT_EQ(position.board["b8"_sq].kind, ROOK);
    EXPECT_EQ(position.board["b8"_sq].side, BLACK);
    EXPECT_EQ(board_text(), before);
}

TEST_F(game_commands_test, promotion_menu_esc_gives_a_queen) {
    for (const auto& [keys, letter] : std::initializer_list<std::pair<int, char>>{{27, 'q'}, {13, 'q'}}) {
        dev->keyboard.push_char(keys);
        EXPECT_EQ(choose_promotion(), letter);
    }
    const std::pair<int, char> downs[] = {{1, 'n'}, {2, 'b'}, {3, 'r'}, {4, 'q'}};
    for (const auto& [count, letter] : downs) {
        for (int i = 0; i < count; i++) dev->keyboard.push_extended(80);
        dev->keyboard.push_char(13);
        EXPECT_EQ(choose_promotion(), letter);
    }
}

// Keys for one "Edit Board" choice: the square, the colour (0 White, 1 Black) and the type item
// index (0 Queen .. 5 King, 6 Empty Square).
void edit_square(memory_keyboard& keyboard, const char* square, int colour, int type) {
    keyboard.push_extended(80);
    keyboard.push_char(13);
    keyboard.push_text(square);
    keyboard.push_char(13);
    for (int i = 0; i < colour; i++) keyboard.push_extended(80);
    keyboard.push_char(13);
    for (int i = 0; i < type; i++) keyboard.push_extended(80);
    keyboard.push_char(13);
}

TEST_F(game_commands_test, edit_board_return_at_once_empties_the_record) {
    play("e2e4");
    book_open = reinterpret_cast<opening_entry*>(&dev);
    game_state.game_over = 1;  // a game that had ended: the edited position is played on
    thinking.mate_moves = 1;   // a mate announced on the old board
    thinking.mate_line[2] = static_cast<move_code>("e2e4"_move);
    dev->keyboard.push_char(13);
    edit_board();
    EXPECT_EQ(game_state.game_over, 0);
    EXPECT_EQ(thinking.mate_moves, -1);
    EXPECT_EQ(thinking.mate_line, line_table{});
    EXPECT_EQ(last_played, -1);
    EXPECT_EQ(irreversible_at, 0);
    EXPECT_EQ(book_open, nullptr);
    EXPECT_EQ(position.touch_count["e2"_sq], 10);  // empty now, a pawn there at the start
    EXPECT_EQ(position.touch_count["e4"_sq], 10);
    EXPECT_EQ(position.touch_count["e1"_sq], 0);
    EXPECT_EQ(game_state.human_side, WHITE);
}

TEST_F(game_commands_test, edit_board_places_pieces_and_esc_picks_white_and_queen) {
    edit_square(dev->keyboard, "h8", 0, 3);  // a white rook on h8 counts as unmoved
    dev->keyboard.push_extended(80);
    dev->keyboard.push_char(13);
    dev->keyboard.push_text("D4");
    dev->keyboard.push_char(13);
    dev->keyboard.push_char(27);             // Esc: White
    dev->keyboard.push_char(27);             // Esc: Queen
    edit_square(dev->keyboard, "e2", 0, 6);  // empty
    dev->keyboard.push_char(13);
    place("4kb2/8/8/8/8/8/4P3/4K3");  // the bishop keeps the rook from checking
    edit_board();
    EXPECT_EQ(position.board["h8"_sq].kind, ROOK);
    EXPECT_EQ(position.board["h8"_sq].side, WHITE);
    EXPECT_EQ(position.touch_count["h8"_sq], 0);
    EXPECT_EQ(position.board["d4"_sq].kind, QUEEN);
    EXPECT_EQ(position.board["d4"_sq].side, WHITE);
    EXPECT_EQ(position.touch_count["d4"_sq], 10);
    EXPECT_EQ(position.board["e2"_sq].kind, NO_PIECE);
    EXPECT_EQ(position.board["e2"_sq].side, NEUTRAL);
    EXPECT_EQ(square_rows(dev->display, 63), "▒╬╬╬▒▒|▒║R║▒▒|▒╚═╝▒▒");
    EXPECT_EQ(dev->display.attribute(1, 45), 0x70);
    EXPECT_EQ(square_rows(dev->display, 27), "▒╘╧╛▒▒|▒║Q║▒▒|▒╚═╝▒▒");
}

TEST_F(game_commands_test, edit_board_asks_again_for_an_illegal_square) {
    place("4k3/8/8/8/8/8/8/4K3");
    watch_screen();
    dev->keyboard.push_extended(80);
    dev->keyboard.push_char(13);
    dev->keyboard.push_text("z9");
    dev->keyboard.push_char(13);
    dev->keyboard.push_text("a");
    dev->keyboard.push_char(13);
    dev->keyboard.push_text("a3");
    dev->keyboard.push_char(13);
    dev->keyboard.push_char(13);
    dev->keyboard.push_char(13);
    dev->keyboard.push_char(13);
    edit_board();
    EXPECT_TRUE(seen("Illegal Entry"));
    EXPECT_TRUE(seen("Enter Square:"));
    EXPECT_EQ(position.board["a3"_sq].kind, QUEEN);
    EXPECT_GE(dev->speaker.tones.size(), 4u);
}

struct rule_case {
    const char* board;   // the position before the editor
    const char* added;   // a square where the editor adds a queen of side `black`, or null
    int black;           // 1: the added queen is Black's
    const char* notice;  // what the box says on "Return To Main Menu"; null: the editor ends
};

TEST_F(game_commands_test, edit_board_refuses_an_unplayable_position) {
    const rule_case cases[] = {
        {"8/8/8/8/8/8/8/4K3", nullptr, 0, "Black Must Have Exactly One King."},
        {"4k3/8/8/8/8/8/8/8", nullptr, 0, "White Must Have Exactly One King."},
        {"4k3/8/8/8/8/8/8/3KK3", nullptr, 0, "White Must Have Exactly One King."},
        {"4k3/8/8/8/8/8/PPPPPPPP/QQQQKQQQ", "a3", 0, "White Has More Than 16 Pieces."},
        {"qqqqkqqq/pppppppp/8/8/8/8/8/4K3", "e6", 1, "Black Has More Than 16 Pieces."},
        {"4k3/8/8/8/8/8/PPPPPPPP/QQQQKQQQ", nullptr, 0, nullptr},
        {"4k3/8/8/8/8/8/8/R3K3", nullptr, 0, nullptr},
        {"4k3/8/8/8/8/8/8/4R1K1", nullptr, 0, "My King Is In Check On Your Move."},
    };
    for (const rule_case& c : cases) {
        SCOPED_TRACE(c.board);
        SetUp();
        place(c.board);
        watch_screen();
        if (c.added != nullptr) edit_square(dev->keyboard, c.added, c.black, 0);
        dev->keyboard.push_char(13);  // Return To Main Menu
        if (c.notice == nullptr) {
            edit_board();
            EXPECT_FALSE(seen("Hit Any Key To Continue"));
            continue;
        }
        dev->keyboard.push_char(' ');  // the notice's key; then the editor menu again
        EXPECT_THROW(edit_board(), keyboard_exhausted);
        EXPECT_TRUE(seen(c.notice));
        EXPECT_TRUE(seen("[Edit Board]"));
    }
}

TEST_F(game_commands_test, edit_board_clear_then_kings_leaves_a_playable_position) {
    dev->keyboard.push_extended(80);
    dev->keyboard.push_extended(80);
    dev->keyboard.push_char(13);  // Clear Board
    dev->keyboard.push_char(13);  // Return: refused, no kings
    dev->keyboard.push_char(' ');
    edit_square(dev->keyboard, "e1", 0, 5);
    edit_square(dev->keyboard, "e8", 1, 5);
    dev->keyboard.push_char(13);
    edit_board();
    int pieces = 0;
    for (int square = 0; square < 64; square++) pieces += position.board[square].kind != NO_PIECE ? 1 : 0;
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(position.piece_squares[WHITE][0], "e1"_sq);
    EXPECT_EQ(position.piece_squares[BLACK][0], "e8"_sq);
    EXPECT_EQ(position.last_slot[WHITE], 0);
}

TEST_F(game_commands_test, title_page_waits_for_a_key) {
    dev->keyboard.push_char('x');
    show_about();
    EXPECT_TRUE(dev->keyboard.raw.empty());
    EXPECT_EQ(row(3), "                                Version 3.80");
    EXPECT_EQ(row(24), "                          Hit Any Key To Continue ...");
    EXPECT_EQ(dev->display.attribute(24, 26), 0x1E);
    EXPECT_EQ(dev->display.attribute(3, 32), 0x17);
    for (int r : {1, 5, 6, 8, 10, 11, 12, 13, 14, 16, 17, 19, 20, 21}) EXPECT_NE(row(r), "") << r;
    for (const int r : {5, 10, 16, 19}) EXPECT_LE(row(r).size(), 80u);
}

}  // namespace
