// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_screen/game_commands.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "book/opening_book.h"
#include "devices/sounds.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/board_display.h"
#include "game_screen/move_entry.h"
#include "game_screen/panel.h"
#include "game_screen/thinking_display.h"
#include "platform/devices.h"
#include "position/attacks.h"
#include "position/board_model.h"
#include "position/game_record.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/notation.h"
#include "search/computer_turn.h"
#include "toolkit/menus.h"
#include "toolkit/messages.h"
#include "toolkit/windows.h"

namespace {

inline constexpr int MAX_PIECES = 16;  // pieces of one side, king included

// clang-format off
const std::array<menu_item, 5> PROMOTION_MENU = {{
    {1, "Queen", "", ""}, {2, "Knight", "", ""}, {3, "Bishop", "", ""}, {4, "Rook", "", ""},
    {-1, nullptr, nullptr, nullptr},
}};
const std::array<menu_item, 4> EDIT_MENU = {{
    {1, "Return To Main Menu", "", ""}, {2, "Edit Board", "", ""}, {3, "Clear Board", "", ""},
    {-1, nullptr, nullptr, nullptr},
}};
const std::array<menu_item, 3> COLOUR_MENU = {{
    {1, "White", "", ""}, {2, "Black", "", ""},
    {-1, nullptr, nullptr, nullptr},
}};
const std::array<menu_item, 8> TYPE_MENU = {{
    {1, "Queen", "", ""}, {2, "Knight", "", ""}, {3, "Bishop", "", ""}, {4, "Rook", "", ""},
    {5, "Pawn", "", ""}, {6, "King", "", ""}, {7, "Empty Square", "", ""},
    {-1, nullptr, nullptr, nullptr},
}};
// clang-format on

// Piece kinds of the type menu's items, by id.
inline constexpr std::array<int16_t, 8> TYPE_KINDS = {NO_PIECE, QUEEN, KNIGHT, BISHOP,
                                                      ROOK,     PAWN,  KING,   NO_PIECE};

void hint_box(const char* text) {
    constexpr rect HINT_FRAME = {11, 16, 13, 64};
    save_window(4, HINT_FRAME);
    frame_window(HINT_FRAME);
    colour_title();
    print_at(12, 18, text);
    colour_normal();
    wait_seconds(5);
    restore_window(4, HINT_FRAME);
}

// Asks for a square until the text is a file letter and a rank digit.
int ask_square() {
    for (;;) {
        clear_area(MENU_TOP, PANEL_LEFT, MENU_BOTTOM, PANEL_RIGHT);
        candidate_text text{};
        read_entry_field("Enter Square:", text);
        if (text[0] >= 'a' && text[0] <= 'h' && text[1] >= '1' && text[1] <= '8') {
            return (text[1] - '1') * 8 + (text[0] - 'a');
        }
        print_at(10, PANEL_LEFT, "Illegal Entry");
        sound_error();
        wait_seconds(3);
        print_at(10, PANEL_LEFT, "             ");
    }
}

// The rule of a playable position that the board breaks, or nullptr when it keeps them all.
const char* broken_rule() {
    std::array<int, 2> kings{};
    std::array<int, 2> pieces{};
    for (int square = 0; square < 64; square++) {
        const int side = position.board[square].side;
        if (side == NEUTRAL || position.board[square].kind == NO_PIECE) continue;
        pieces[side]++;
        if (position.board[square].kind == KING) kings[side]++;
    }
    if (kings[WHITE] != 1) return "White Must Have Exactly One King.";
    if (kings[BLACK] != 1) return "Black Must Have Exactly One King.";
    if (pieces[WHITE] > MAX_PIECES) return "White Has More Than 16 Pieces.";
    if (pieces[BLACK] > MAX_PIECES) return "Black Has More Than 16 Pieces.";
    refresh_position_data();
    if (is_in_check(game_state.computer_side)) {
        return "My King Is In Check On Your Move.";
    }
    return nullptr;
}

// Piece lists hold 16 pieces a side; a board with more is rebuilt only once it fits again.
bool fits_piece_lists() {
    std::array<int, 2> pieces{};
    for (int square = 0; square < 64; square++) {
        const int side = position.board[square].side;
        if (side != NEUTRAL && position.board[square].kind != NO_PIECE) pieces[side]++;
    }
    return pieces[WHITE] <= MAX_PIECES && pieces[BLACK] <= MAX_PIECES;
}

void after_edit() {
    for (int square = 0; square < 64; square++) {
        position.touch_count[square] = position.board[square].kind == start_kind[square] ? 0 : 10;
    }
    last_played = -1;
    irreversible_at = 0;
    turn.search_depth = 0;
    // The record that held the mate, draw or resignation is gone: the edited position is played on,
    // and a mate line announced on the old board is no line on this one (following it looks up the
    // last move, and there is none).
    game_state.game_over = 0;
    thinking.mate_line = {};
    thinking.mate_moves = -1;
    if (fits_piece_lists()) refresh_position_data();
    for (int square = 0; square < 64; square++) {
        draw_square(square, position.board[square].side, position.board[square].kind);
    }
}

}  // namespace

void give_hint() {
    char text[64];
    // The expected reply and the mating line may come from before a new game, a take back or an
    // edited or restored board: only a move that can be played now is offered.
    move_text[0] = 0;
    if (is_legal(game_state.human_side, turn.expected_reply, MOVE_ENTRY_PLY)) {
        format_move(code_from(turn.expected_reply), code_to(turn.expected_reply), 0);
    } else if (is_legal(game_state.human_side, thinking.mate_line[2], MOVE_ENTRY_PLY)) {
        format_move(code_from(thinking.mate_line[2]), code_to(thinking.mate_line[2]), 0);
    }
    if (move_text[0] != 0) {
        std::snprintf(text, sizeof text, "Why don't you try %s, %s.", move_text.data(),
                      game_state.player_name.data());
    } else {
        std::snprintf(text, sizeof text, "I have no hint for you %s.", game_state.player_name.data());
    }
    hint_box(text);
}

char choose_promotion() {
    set_help_topic("promotion.txt");
    clear_area(MENU_TOP, PANEL_LEFT, PROMPT_ROW, PANEL_RIGHT);
    for (;;) {
        titled_frame(MENU_TOP, PANEL_LEFT, 11, PANEL_RIGHT, "Promote To");
        show_menu(MENU_TOP, PANEL_LEFT, PROMOTION_MENU.data());
        switch (choose_menu(0)) {
            case 1:
                return 'q';
            case 2:
                return 'n';
            case 3:
                return 'b';
            case 4:
                return 'r';
            default:
                break;
        }
    }
}

void take_back_ply() {
    if (last_played < 0) return;
    // The human's resignation is an entry without a move (from and to both a1). Taking it back
    // ends the resignation and goes on with the move below it: the board is never touched for it,
    // and the sides stay in step with the side to move.
    if (game_record[last_played].move == 0) {
        game_record[last_played].marks = 0;
        last_played--;
        game_state.game_over = 0;
        if (last_played < 0) {
            irreversible_at = 0;
            return;
        }
    }
    game_entry& entry = game_record[last_played];
    const int from = code_from(entry.move);
    const int to = code_to(entry.move);
    int mover = NEUTRAL;  // the side whose move is taken back, which is to move afterwards

    // 1. Castling: the king moved two files. The side that castled is the king's: saved games
    //    written without it in the entry's captured side must take back as well.
    if (position.board[to].kind == KING && king_distance[to][from] > 1) {
        mover = position.board[to].side;
        castling(mover, from, to, CASTLE_UNDO);
        animate_move(to, from);
        const rook_move rook = castling_rook(from, to);
        animate_move(rook.to, rook.from);
    } else {
        // 2. A promotion always started as a pawn on the seventh or second rank.
        if ((entry.marks & GM_PROMOTED) != 0) position.board[to].kind = PAWN;
        position.board[from].kind = position.board[to].kind;
        position.board[from].side = position.board[to].side;
        position.board[to].kind = static_cast<int16_t>(entry.captured_kind);
        position.board[to].side = static_cast<int16_t>(entry.captured_side);
        mover = position.board[from].side;
        if ((entry.marks & GM_EN_PASSANT) != 0) {
            const int behind = from > to ? to + 8 : to - 8;
            const int taken_side = opponent_of[position.board[from].side];
            position.board[behind].kind = PAWN;
            position.board[behind].side = static_cast<int16_t>(taken_side);
            draw_square(behind, taken_side, PAWN);
            draw_square(from, position.board[from].side, PAWN);
        } else {
            animate_move(to, from);
        }
        draw_square(to, position.board[to].side, position.board[to].kind);
        if (position.board[to].kind != NO_PIECE) position.touch_count[to]--;
        position.touch_count[from]--;
    }

    // 3. The human gets the side to move, the one whose move this was. With the plies alternating
    //    this is the other side each time; it also holds when the human's own move was the only one
    //    left (a mate given from an edited board), where a plain swap would hand the human the side
    //    that is not to move.
    if (mover != WHITE && mover != BLACK) mover = opponent_of[game_state.human_side];
    // 4. The period count comes back; the seconds spent stay spent.
    if (game_clock.tournament_mode) game_clock.moves_to_go[mover]++;
    entry.marks = 0;
    last_played--;
    // 5. The repetition and fifty-move tests count from a move that is still in the game.
    irreversible_at = last_irreversible_entry(position.kinds(), game_record, last_played);
    game_state.human_side = static_cast<int16_t>(mover);
    game_state.computer_side = static_cast<int16_t>(opponent_of[mover]);
    const bool was_over = game_state.game_over != 0;
    game_state.game_over = 0;
    turn.search_depth = 0;
    // An announced mate line starts from a position that no longer stands; following it after the
    // first move is taken back looks up the last move of an empty record.
    thinking.mate_line = {};
    thinking.mate_moves = -1;
    refresh_position_data();
    // A mate leaves the fallen king drawn on its square; the game goes on, so both kings stand.
    if (was_over) {
        for (const int side : {WHITE, BLACK}) draw_square(position.piece_squares[side][0], side, KING);
    }
}

void edit_board() {
    set_help_topic("edit_board.txt");
    for (;;) {
        clear_area(MENU_TOP, PANEL_LEFT, MENU_BOTTOM, PANEL_RIGHT);
        titled_frame(MENU_TOP, PANEL_LEFT, 10, PANEL_RIGHT, "Edit Board");
        show_menu(MENU_TOP, PANEL_LEFT, EDIT_MENU.data());
        const int choice = choose_menu(0);
        if (choice == 2) {
            const int square = ask_square();
            clear_area(MENU_TOP, PANEL_LEFT, 10, PANEL_RIGHT);
            titled_frame(MENU_TOP, PANEL_LEFT, 9, PANEL_RIGHT, "Piece Color");
            show_menu(MENU_TOP, PANEL_LEFT, COLOUR_MENU.data());
            position.board[square].side = static_cast<int16_t>(choose_menu(0) == 2 ? BLACK : WHITE);
            clear_area(MENU_TOP, PANEL_LEFT, 9, PANEL_RIGHT);
            titled_frame(MENU_TOP, PANEL_LEFT, 14, PANEL_RIGHT, "Piece Type");
            show_menu(MENU_TOP, PANEL_LEFT, TYPE_MENU.data());
            const int type = choose_menu(0);
            if (type >= 1 && type <= 7) {
                position.board[square].kind = TYPE_KINDS[type];
                if (type == 7) position.board[square].side = NEUTRAL;
            }
        } else if (choice == 3) {
            for (int square = 0; square < 64; square++) {
                position.board[square].kind = NO_PIECE;
                position.board[square].side = NEUTRAL;
            }
        }
        after_edit();
        if (choice == 1) {
            // The game goes on from this position, so it must be one the program can play.
            const char* rule = broken_rule();
            if (rule == nullptr) break;
            notice_box(rule);
        }
    }
    book_open = nullptr;
}

void show_about() {
    clear_area(0, 0, 25, 80);
    print_at(1, 30, "O C H E S S   C H E S S");
    print_at(3, 32, "Version ");
    print_at(3, 40, "3.80");
    print_at(5, 14, "ochess is a chess game for the text terminal, in which you play");
    print_at(6, 24, "against the computer, Orvandelkin.");
    print_at(8, 4, "Terms of copying:");
    print_at(10, 9, "This program is free software. You may copy it, give it away");
    print_at(11, 9, "and change it, provided that you pass on these terms with it");
    print_at(12, 9, "and say what you changed. It comes with no warranty of any");
    print_at(13, 9, "kind: you use it at your own risk, and its authors answer for");
    print_at(14, 9, "no damage that its use may cause.");
    print_at(16, 9, "Updates come with the source: rebuild with ./play in its folder");
    print_at(17, 9, "to get the newest version of the game and its opening book.");
    print_at(19, 25, "The ochess authors");
    print_at(20, 25, "written for any terminal of 80 x 25");
    print_at(21, 25, "reach us where you found the source");
    colour_title();
    print_at(24, 26, "Hit Any Key To Continue ...");
    colour_normal();
    read_whole_key();
}
