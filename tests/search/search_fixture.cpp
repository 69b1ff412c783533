// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/search/search_fixture.h"

#include <cctype>
#include <cstring>

#include "book/opening_book.h"
#include "control/new_game.h"
#include "eval/stage.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/computer_move.h"
#include "game_screen/thinking_display.h"
#include "position/make_unmake.h"
#include "position/move_ordering.h"
#include "search/alpha_beta.h"
#include "search/computer_turn.h"
#include "search/turn_clock.h"
#include "toolkit/windows.h"

// Brings the program's global state to a known start for each search test and gives the tests
// short ways to set a board, play moves and run a turn. All of it works on shared globals, so the
// order matters: SetUp comes first, then place, then play or think. A test may call SetUp again
// midway to begin a second game.
void search_test::SetUp() {
    dev = &install_memory_devices();
    toolkit_init();
    init_distances();
    build_ray_tables();
    reset_game_state();
    game_clock = {};
    clock_poll(1);
    turn = {};
    search = {};
    search.move_score_at[0] = 32000;
    set_up_headless_game();
    reporting = {};
}

// Letters other than the six piece letters are not handled, so the board text must be well formed.
// Squares the text skips stay empty from clear_men.
void search_test::place(const char* board, const char* rights, int side) {
    position.clear_men();
    position.touch_count = {};
    position.castled_flag = {};
    int rank = 7;
    int file = 0;
    for (const char* c = board; *c != '\0'; c++) {
        if (*c == '/') {
            rank--;
            file = 0;
        } else if (std::isdigit(static_cast<unsigned char>(*c))) {
            file += *c - '0';
        } else {
            const char* kinds = "pnbrqk";
            // The index in kinds plus one is the piece kind: 'n' is at index 1 and gives 2.
            const int kind = static_cast<int>(std::strchr(kinds, std::tolower(*c)) - kinds) + 1;
            const int square = square_at(rank, file);
            position.board[square].kind = static_cast<int16_t>(kind);
            position.board[square].side = std::isupper(static_cast<unsigned char>(*c)) ? WHITE : BLACK;
            file++;
        }
    }
    // A right that the text does not give is gone: its rook has moved.
    const std::array<std::pair<char, int>, 4> rooks = {{{'K', 7}, {'Q', 0}, {'k', 63}, {'q', 56}}};
    // With "-" no letter matches, so all four corners count as touched.
    for (const auto& [letter, square] : rooks) {
        if (std::strchr(rights, letter) == nullptr) position.touch_count[square] = 1;
    }
    refresh_position_data();
    game_state.computer_side = static_cast<int16_t>(side);
    game_state.human_side = opponent_of[side];
    // No move is recorded yet, so the first one played lands in entry 0.
    last_played = -1;
    irreversible_at = 0;
}

// Reads just four characters, so play can pass a pointer into a longer list: "e2e4" gives rank 1,
// file 4 and rank 3, file 4.
move_code parse_move(const char* text) {
    const int from = square_at(text[1] - '1', text[0] - 'a');
    const int to = square_at(text[3] - '1', text[2] - 'a');
    return make_move_code(from, to);
}

void search_test::play(const char* moves, int side) {
    const char* c = moves;
    while (*c != '\0') {
        while (*c == ' ') c++;
        if (*c == '\0') break;
        const move_code code = parse_move(c);
        // The list is written from the start of move_buffer, over whatever root entries were
        // there.
        ply_first[2] = 0;
        list_moves(side, 2);
        bool found = false;
        for (int i = ply_first[2]; i < ply_first[3]; i++) {
            const move_node node = move_buffer[i];
            // The code holds only the two squares, so of several promotions on the same squares
            // the first listed is played.
            if (make_move_code(node.from, node.to) != code) continue;
            apply_move(side, node);
            found = true;
            break;
        }
        ASSERT_TRUE(found) << "no move " << std::string(c, 4);
        side = opponent_of[side];
        c += 4;
    }
}

void search_test::think(int side, int depth, int32_t seconds) {
    game_clock.tournament_mode = 0;
    game_clock.seconds_per_move = seconds;
    // Zero makes the turn start afresh; a depth left here would be continued from.
    turn.search_depth = 0;
    turn.max_search_depth = static_cast<int16_t>(depth);
    computer_move(side, TURN_PLAY);
}

void search_test::prepare_inner_node(int search_depth) {
    prepare_evaluation();
    reset_move_ordering();
    turn.search_depth = static_cast<int16_t>(search_depth);
    search.node_count = 0;
    search.poll_threshold = 1 << 30;
    // Equal bounds make the root list empty, so root_entry finds nothing.
    ply_first[1] = 0;
    ply_first[2] = 0;
}

const move_node* search_test::root_entry(const char* move) const {
    const move_code code = parse_move(move);
    for (int i = ply_first[1]; i < ply_first[2]; i++) {
        if (make_move_code(move_buffer[i].from, move_buffer[i].to) == code) return &move_buffer[i];
    }
    return nullptr;
}
