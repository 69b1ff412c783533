// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_screen/thinking_display.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/opening_book.h"
#include "devices/sounds.h"
#include "eval/position_score.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/board_display.h"
#include "game_screen/book_notices.h"
#include "game_screen/computer_move.h"
#include "game_screen/panel.h"
#include "platform/devices.h"
#include "position/attacks.h"
#include "position/board_model.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/notation.h"
#include "search/alpha_beta.h"
#include "search/computer_turn.h"
#include "toolkit/input_fields.h"
#include "toolkit/windows.h"

namespace {

inline constexpr int RESIGN_SCORE = 2000;  // beyond this the game is lost for one side

// Writes text from (row, col) of the panel and cuts it at the panel's right edge: a longer text,
// such as the counters once they have seven digits, would run on into the board at column 0 of the
// next row.
void print_in_panel(int row, int col, const char* text) {
    std::array<char, PANEL_RIGHT - PANEL_LEFT + 2> cut{};  // a whole panel row and its end
    std::snprintf(cut.data(), cut.size(), "%.*s", std::max(0, PANEL_RIGHT - col + 1), text);
    print_at(row, col, cut.data());
}

// Writes up to MAX_SHOWN_MOVES moves of line, two to a row from first_row, odd entries at
// odd_column and even entries at even_column.
void write_line(const line_table& line, int first_row, int odd_column, int even_column) {
    int row = first_row;
    for (int i = 1; i < LINE_SIZE && i <= MAX_SHOWN_MOVES && line[i] != 0; i++) {
        format_move(code_from(line[i]), code_to(line[i]), 0);
        if (i % 2 == 1) {
            print_at(row, odd_column, move_text.data());
        } else {
            print_at(row, even_column, move_text.data());
            row++;
        }
    }
}

// Reads raw keys until one of Y, y, N or n; true for yes.
bool read_yes_no() {
    for (;;) {
        const int key = read_whole_key();
        if (key == 'Y' || key == 'y') return true;
        if (key == 'N' || key == 'n') return false;
    }
}

game_entry& last_entry() {
    return game_record[last_played];
}

// The computer has no move. In check it is mated; otherwise it is stalemated, which is a draw.
bool computer_is_mated() {
    return is_in_check(game_state.computer_side);
}

// The computer's move has mated the human: the text, the fallen king and the siren.
void announce_human_mated() {
    colour_title();
    print_in_panel(REPORT_MIDDLE, PANEL_LEFT, "Checkmate! Orvandelkin Wins!  ");
    draw_square(position.piece_squares[game_state.human_side][0], game_state.human_side, SHOW_MATED_KING);
    colour_normal();
    if (user_options.sound_on) sound_siren();
}

void announce_draw() {
    print_in_panel(REPORT_MIDDLE, PANEL_LEFT, "The Game Is A Draw!           ");
    if (user_options.sound_on) sound_siren();
    game_state.game_over = 1;
    if (last_played >= 0) last_entry().marks |= GM_DRAW;
}

void offer_resignation() {
    thinking.resign_offered = 1;
    char text[64];
    std::snprintf(text, sizeof text, "You have Outplayed Me %s", game_state.player_name.data());
    constexpr rect OFFER_FRAME = {10, 17, 15, 63};
    save_window(1, OFFER_FRAME);
    frame_window(OFFER_FRAME);
    colour_title();
    print_at(12, 19, text);
    print_at(13, 19, "Will You Accept My Resignation? (Y/N)");
    if (user_options.sound_on) sound_siren();
    if (read_yes_no()) {
        game_state.game_over = 1;
        last_entry().marks |= GM_RESIGNED;
    }
    restore_window(1, OFFER_FRAME);
}

void urge_resignation() {
    thinking.resign_urged = 1;
    char text[80];
    std::snprintf(text, sizeof text, "You're Getting Dusted, Maybe You Should Resign %s",
                  game_state.player_name.data());
    if (user_options.sound_on) sound_warning();
    constexpr rect URGE_FRAME = {10, 5, 12, 75};
    save_window(1, URGE_FRAME);
    frame_window(URGE_FRAME);
    colour_title();
    print_at(11, 7, text);
    wait_seconds(7);
    restore_window(1, URGE_FRAME);
}

void ring_alarm() {
    constexpr rect ALARM_FRAME = {10, 10, 12, 61};
    save_window(1, ALARM_FRAME);
    frame_window(ALARM_FRAME);
    colour_title();
    print_at(11, 12, "I've made my move.  Hit any key to cancel alarm.");
    do {
        sound_alarm();
    } while (!devices.keyboard->key_waiting());
    read_whole_key();
    restore_window(1, ALARM_FRAME);
    colour_normal();
}

void report_start(void*, int side) {
    show_thinking_header(side);
}

void report_opening(void*, const char* name) {
    announce_book_opening(name);
}

void report_root_move(void*, int score, const move_code* line, char marker) {
    show_iteration(score, line, marker);
}

void report_iteration(void*, int score, const move_code* line) {
    show_iteration(score, line, '.');
}

void poll_keyboard(void*, int reset) {
    clock_poll(reset);
}

}  // namespace

const search_report screen_report = {nullptr,          report_start,     report_opening,
                                     report_root_move, report_iteration, poll_keyboard};

void show_thinking_header(int side) {
    if (!user_options.show_thinking) return;
    char text[64];
    std::snprintf(text, sizeof text, "M = %d  T = %ld  Clock: %ld",
                  game_clock.control_moves - game_clock.moves_to_go[side] + 1,
                  static_cast<long>(turn.base_time), static_cast<long>(game_clock.seconds_left[side]));
    print_in_panel(REPORT_TOP, PANEL_LEFT, text);
    print_in_panel(REPORT_MIDDLE, PANEL_LEFT, "Level  Score  Time  Node Count");
    titled_frame(7, 56, 20, 73, "Line Of Play");
}

void show_iteration(int score, const move_code* line, char marker) {
    thinking.shown_score = static_cast<int16_t>(score);
    for (int i = 0; i < LINE_SIZE; i++) thinking.shown_line[i] = line[i];
    if (!user_options.show_thinking) return;
    char text[64];
    std::snprintf(text, sizeof text, "%2d%c   %6d  %4ld  %8ld", static_cast<int>(turn.search_depth), marker,
                  score, static_cast<long>(game_clock.elapsed), static_cast<long>(search.node_count));
    print_in_panel(REPORT_BOTTOM, PANEL_LEFT, text);
    clear_area(8, 57, 17, 72);
    write_line(thinking.shown_line, 8, 60, 66);
}

void show_my_move() {
    // 1. The text is empty when the computer has no move (older characters may stand behind its
    // end, so the length counts too); the sound still plays.
    const char to_rank = move_text[3];
    if (std::strlen(move_text.data()) >= 4 && to_rank >= '1' && to_rank <= '8') {
        const int from = (move_text[1] - '1') * 8 + (move_text[0] - 'a');
        const int to = (move_text[3] - '1') * 8 + (move_text[2] - 'a');
        static constexpr std::array<const char*, 7> PIECE_NAMES = {"      ", "Pawn  ", "Knight", "Bishop",
                                                                   "Rook  ", "Queen ", "King  "};
        const int kind = position.board[to].kind;
        char text[64];
        std::snprintf(text, sizeof text, "My Move: %s From %c%c To %c%c.", PIECE_NAMES[kind], move_text[0],
                      move_text[1], move_text[2], move_text[3]);
        colour_title();
        print_in_panel(REPORT_TOP, PANEL_LEFT, text);
        colour_normal();
        std::snprintf(text, sizeof text, "N=%ld  E=%ld  R=%ld", static_cast<long>(search.node_count),
                      static_cast<long>(eval_score.eval_count), static_cast<long>(game_clock.node_rate));
        print_in_panel(REPORT_BOTTOM, PANEL_LEFT, text);
        std::snprintf(text, sizeof text, "Score = %d.", static_cast<int>(move_buffer[0].score));
        print_in_panel(REPORT_MIDDLE, PANEL_LEFT, text);

        // 2. The move, and the rook of a castling king move.
        animate_move(from, to);
        if (kind == KING && std::abs(file_of(to) - file_of(from)) == 2) {
            const rook_move rook = castling_rook(from, to);
            animate_move(rook.from, rook.to);
        }
    }
    if (user_options.sound_on) sound_move();
}

void announce_move() {
    const int score = move_buffer[0].score;
    clear_area(REPORT_TOP, PANEL_LEFT, INPUT_ROW, PANEL_RIGHT);
    colour_title();

    // 1. No move: mate when the computer's king is attacked, otherwise stalemate, a draw.
    if (score == MATED) {
        if (computer_is_mated()) {
            print_in_panel(REPORT_MIDDLE, PANEL_LEFT, "Checkmate! You Win!           ");
            draw_square(position.piece_squares[game_state.computer_side][0], game_state.computer_side,
                        SHOW_MATED_KING);
            colour_normal();
            if (user_options.sound_on) sound_siren();
        } else {
            colour_normal();
            announce_draw();
        }
        return;
    }

    // 2. The computer's move mates.
    if (score == MATES_AT_ONCE) {
        show_my_move();
        announce_human_mated();
        return;
    }

    // 3. The move, then the first announcement that applies.
    show_my_move();
    if ((move_buffer[0].flags & DRAWN) != 0) {
        announce_draw();
    } else if (score < -MATE_BOUND) {
        colour_title();
        print_in_panel(REPORT_MIDDLE, PANEL_LEFT, "You will soon win!            ");
        colour_normal();
    } else if (score > MATE_BOUND) {
        colour_title();
        // Mate at ply p scores MATE_SCORE - p, so the mover's moves to mate after this one are
        // (MATES_AT_ONCE - score) / 2.
        thinking.mate_moves = static_cast<int16_t>((MATES_AT_ONCE - score) / 2);
        char text[32];
        std::snprintf(text, sizeof text, "Mate In %d Move(s)!  ", static_cast<int>(thinking.mate_moves));
        print_in_panel(REPORT_MIDDLE, PANEL_LEFT, text);
        colour_normal();
        thinking.mate_line = thinking.shown_line;
        if (user_options.sound_on) sound_warning();
    } else if (score < -RESIGN_SCORE && thinking.resign_offered == 0) {
        offer_resignation();
    } else if (score > RESIGN_SCORE && thinking.resign_urged == 0) {
        urge_resignation();
    }

    // 4. The alarm, only when the human is not thinking on and the move was searched.
    colour_normal();
    if (!user_options.think_ahead && user_options.sound_on && user_options.alarm_on && book_open == nullptr)
        ring_alarm();
}

void announce_human_without_move() {
    clear_area(REPORT_TOP, PANEL_LEFT, INPUT_ROW, PANEL_RIGHT);
    if (is_in_check(game_state.human_side)) {
        announce_human_mated();
        game_state.game_over = 1;
    } else {
        colour_normal();
        announce_draw();
    }
    // What the computer's turn does once its move has ended the game.
    turn.expected_reply = 0;
    if (last_played >= 0) last_entry().marks |= GM_FINAL;
}

void show_line_screen() {
    if (user_options.think_ahead) {
        notice_box("You Must Toggle Think Ahead Off To Use This Option.");
        return;
    }
    save_window(2, {0, 0, 23, 79});
    save_window(3, {24, 0, 24, 78});
    clear_area(0, 0, 24, 79);
    colour_title();
    print_at(2, 30, "PRINCIPAL VARIATION");
    colour_normal();
    char text[32];
    const int score = move_buffer[0].score;
    if (score > MATE_BOUND) {
        std::snprintf(text, sizeof text, "Mate In %d Move(s)!", (MATES_AT_ONCE - score) / 2);
    } else {
        std::snprintf(text, sizeof text, "Score:  %6d", static_cast<int>(thinking.shown_score));
    }
    print_at(5, 39 - static_cast<int>(std::strlen(text)) / 2, text);
    write_line(thinking.shown_line, 8, 27, 47);
    colour_title();
    print_at(24, 26, "Hit Any Key To Continue ...");
    colour_normal();
    read_whole_key();
    restore_window(2, {0, 0, 23, 79});
    restore_window(3, {24, 0, 24, 78});
}

int read_whole_key() {
    const int key = devices.keyboard->read_raw();
    if (key == 0) devices.keyboard->read_raw();
    return key;
}

void notice_box(const char* text) {
    devices.display->beep();
    devices.display->beep();
    constexpr rect NOTICE_FRAME = {9, 5, 14, 79};
    save_window(2, NOTICE_FRAME);
    frame_window(NOTICE_FRAME);
    colour_alert();
    print_at(11, 42 - static_cast<int>(std::strlen(text)) / 2, text);
    print_at(12, 27, "Hit Any Key To Continue");
    colour_normal();
    read_whole_key();
    restore_window(2, NOTICE_FRAME);
}
