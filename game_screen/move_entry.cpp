// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_screen/move_entry.h"

#include <array>
#include <cstring>

#include "book/opening_book.h"
#include "devices/mouse.h"
#include "devices/sounds.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/board_display.h"
#include "game_screen/computer_move.h"
#include "game_screen/game_commands.h"
#include "game_screen/panel.h"
#include "game_screen/pointer_entry.h"
#include "game_screen/thinking_display.h"
#include "platform/devices.h"
#include "position/attacks.h"
#include "position/board_model.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/notation.h"
#include "search/computer_turn.h"
#include "search/turn_clock.h"
#include "toolkit/input_fields.h"
#include "toolkit/menus.h"
#include "toolkit/messages.h"
#include "toolkit/windows.h"

move_entry_data move_entry;

namespace {

// The move made by the last ACCEPT_TRY, kept for the UNDO.
move_node tried_move{};

// The entry field of the move form: a label line and a 20-column input line below it.
// clang-format off
field_spec MOVE_LABEL_SPEC = {16, "Enter Your Move:", "", 's', 0, 0};
field_spec MOVE_INPUT_SPEC = {0, "", "", 's', 20, 0};
std::array<input_field, 4> move_form = {{
    {0, 0, 0, 0, nullptr},
    {1, 'D', PROMPT_ROW, PANEL_LEFT, &MOVE_LABEL_SPEC},
    {2, 'I', INPUT_ROW, PANEL_LEFT, &MOVE_INPUT_SPEC},
    {0, 0, 0, 0, nullptr},
}};
// clang-format on

// Shows text over the board between columns left and right for two seconds with the error sound.
void error_box(const char* text, int left, int right) {
    const rect box = make_rect(10, left, 12, right);
    save_window(1, box);
    frame_window(box);
    colour_title();
    print_at(11, left + 1, text);
    sound_error();
    wait_seconds(2);
    colour_normal();
    restore_window(1, box);
}

// clang-format off
const std::array<menu_item, 5> INPUT_MENU = {{
    {1, "Return To Main Menu", "", ""}, {2, "Algebraic Entry", "", ""}, {3, "Cursor Entry", "", ""},
    {4, "Mouse Entry", "", ""},
    {-1, nullptr, nullptr, nullptr},
}};
// clang-format on

// Mouse entry when a mouse answers, with the pointer kept over the board; false when none does.
bool take_mouse() {
    if (pointer_reset() == 0) return false;
    move_entry.input_method = INPUT_MOUSE;
    pointer_limits_x(POINTER_MIN_X, POINTER_MAX_X);
    pointer_limits_y(POINTER_MIN_Y, POINTER_MAX_Y);
    return true;
}

// True when text and move_text agree over at most limit characters, stopping at the end of text.
bool same_move(const candidate_text& text, int limit) {
    for (int i = 0; i < limit; i++) {
        if (text[i] != move_text[i]) return false;
        if (text[i] == 0) return true;
    }
    return true;
}

// Typed entry: the instructions, the field, then the normalised candidate. -1 asks for the menu.
int typed_entry(candidate_text& text) {
    set_help_topic("typed.txt");
    titled_frame(9, PANEL_LEFT, 15, PANEL_RIGHT, "Move Instructions");
    print_at(10, 54, "To Move Algebraically:");
    print_at(11, 54, "Give <from sq><to sq>");
    print_at(12, 54, "Pawn to King 4 is e2e4.");
    print_at(14, 54, "M Returns to Main Menu.");
    read_entry_field(move_form[1].spec->label, text);
    return text[0] == 'm' ? -1 : 0;
}

}  // namespace

void read_entry_field(const char* label, candidate_text& text) {
    std::memset(input_text.data(), 0, input_text.size());
    std::memset(input_text.data(), ' ', 5);
    colour_title();
    print_at(PROMPT_ROW, PANEL_LEFT, label);
    get_input(move_form.data(), 2);
    colour_normal();
    text = {};
    for (int i = 0; i < CANDIDATE_SIZE - 1 && input_text[i] != 0; i++) text[i] = input_text[i];
    print_at(PROMPT_ROW, PANEL_LEFT, "                      ");
    print_at(INPUT_ROW, PANEL_LEFT, "                      ");
    // The first blank ends the text; what comes before it is lowered.
    for (int i = 0; i < CANDIDATE_SIZE; i++) {
        if (text[i] == ' ' || text[i] == 0) {
            for (int j = i; j < CANDIDATE_SIZE; j++) text[j] = 0;
            break;
        }
        if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
    }
}

int human_turn() {
    game_state.back_to_menu = 0;
    game_clock.ahead_seconds = 0;
    move_code move = 0;

    // A turn without a legal move would wait for ever for one: the game ends here instead.
    if (legal_moves(game_state.human_side, 2).empty()) {
        announce_human_without_move();
        return 0;
    }

    // 1. Think ahead on the human's time, with the expected reply made silently on the board. A
    // reply expected before a new game, a take back, an edited or a restored board may not fit the
    // board now; trying it would greet the human with an illegal-move box.
    if (user_options.think_ahead && book_open == nullptr &&
        is_legal(game_state.human_side, turn.expected_reply, MOVE_ENTRY_PLY)) {
        game_clock.turn_start = calendar_seconds();
        format_move(code_from(turn.expected_reply), code_to(turn.expected_reply), 0);
        candidate_text text{};
        for (int i = 0; i < CANDIDATE_SIZE - 1 && move_text[i] != 0; i++) text[i] = move_text[i];
        if (accept_move(text, ACCEPT_TRY, move) == 1) {
            computer_move(game_state.computer_side, 2);
            candidate_text unused{};
            accept_move(unused, ACCEPT_UNDO, move);
            if (turn.search_depth > 0) turn.search_depth--;
        }
        game_clock.ahead_seconds = calendar_seconds() - game_clock.turn_start;
    }

    // 2. Ask until a move is accepted.
    for (;;) {
        clear_area(9, PANEL_LEFT, INPUT_ROW, PANEL_RIGHT);
        candidate_text text{};
        int result = 0;
        if (move_entry.input_method == INPUT_CURSOR) {
            result = cursor_entry(text);
        } else if (move_entry.input_method == INPUT_MOUSE) {
            result = click_entry(text);
        } else {
            result = typed_entry(text);
        }
        if (result != 0) return -1;
        if (accept_move(text, ACCEPT_PLAY, move) == 1) {
            if (move != turn.expected_reply) {
                turn.search_depth = 0;
                game_clock.ahead_seconds = 0;
            }
            break;
        }
    }
    clock_poll(1);
    return 0;
}

int accept_move(candidate_text& text, int mode, move_code& move) {
    move = 0;
    if (mode == ACCEPT_UNDO) {
        retract_move(game_state.human_side, tried_move);
        return 0;
    }

    // 1. The human's pseudo-legal moves; a match compares the four coordinate characters.
    list_moves(game_state.human_side, MOVE_ENTRY_PLY);
    const int first = ply_first[MOVE_ENTRY_PLY];
    const int last = ply_first[MOVE_ENTRY_PLY + 1];
    int matches = 0;
    move_node chosen{};
    for (int i = first; i < last; i++) {
        const move_node& node = move_buffer[i];
        format_move(node.from, node.to, node.flags);
        if (same_move(text, 4)) {
            matches++;
            chosen = node;
        }
    }

    // 2. The four promotions of one pawn move: the menu decides, whatever letter was typed.
    if (matches > 1) {
        text[4] = choose_promotion();
        text[5] = 0;
        matches = 0;
        for (int i = first; i < last; i++) {
            const move_node& node = move_buffer[i];
            format_move(node.from, node.to, node.flags);
            if (same_move(text, CANDIDATE_SIZE)) {
                matches++;
                chosen = node;
            }
        }
    }
    if (matches != 1) {
        error_box("Illegal Move.", 18, 32);
        return 0;
    }

    // 3. Make it, and take it back when it leaves the human's king attacked.
    tried_move = chosen;
    apply_move(game_state.human_side, chosen);
    if (is_in_check(game_state.human_side)) {
        retract_move(game_state.human_side, chosen);
        error_box("Illegal Move (Trying To Move Into Check).", 3, 45);
        return 0;
    }
    if (mode == ACCEPT_TRY) return 1;

    // 4. Show it, and record what the listing and the fifty-move count need.
    const int from = chosen.from;
    const int to = chosen.to;
    animate_move(from, to);
    if ((chosen.flags & CASTLING) != 0) {
        const rook_move rook = castling_rook(from, to);
        animate_move(rook.from, rook.to);
    }
    if ((chosen.flags & CASTLING) != 0 || position.board[to].kind == PAWN ||
        (chosen.flags & CAPTURING) != 0) {
        irreversible_at = last_played;
    }
    game_entry& entry = game_record[last_played];
    entry.score = 0;
    entry.depth = 0;
    entry.nodes = 0;
    if ((chosen.flags & EN_PASSANT) != 0) {
        // The record holds no captured kind for an en passant capture: the mark is what lets take
        // back put the taken pawn back and the listing show the capture.
        entry.marks |= GM_EN_PASSANT;
        draw_square(to > from ? to - 8 : to + 8, 0, 0);
    }
    if (game_state.game_over) {
        entry.marks |= GM_FINAL;
    } else if (is_in_check(game_state.computer_side)) {
        colour_title();
        print_at(CHECK_ROW, PANEL_LEFT, "Check!");
        colour_normal();
        check_box(0);
        entry.marks |= GM_CHECK;
        wait_seconds(3);
        check_box(1);
    }
    if ((chosen.flags & PROMOTION) != 0)
        entry.marks = static_cast<int16_t>(entry.marks | position.board[to].kind << GM_PROMOTED_SHIFT);

    // 5. Charge the human's clock.
    clock_poll(1);
    entry.seconds = static_cast<int16_t>(game_clock.elapsed & 0xFFFF);
    game_clock.seconds_left[game_state.human_side] -= game_clock.elapsed;
    game_clock.moves_to_go[game_state.human_side]--;
    move = make_move_code(from, to);
    format_move(from, to, 0);
    return 1;
}

void check_box(int op) {
    constexpr rect CHECK_FRAME = {11, 19, 13, 28};
    if (op == 0) {
        save_window(3, CHECK_FRAME);
        frame_window(CHECK_FRAME);
        colour_title();
        print_at(12, 21, "Check!");
        colour_normal();
        move_entry.check_box_up = 1;
    } else if (op == 1 && move_entry.check_box_up == 1) {
        restore_window(3, CHECK_FRAME);
        move_entry.check_box_up = 0;
    }
}

void ui_defaults() {
    if (!take_mouse()) move_entry.input_method = INPUT_CURSOR;
    user_options.announce_openings = 1;
    user_options.show_thinking = 1;
    user_options.think_ahead = 0;
    user_options.sound_on = 1;
    user_options.alarm_on = 0;
}

void choose_input_method() {
    clear_area(MENU_TOP, PANEL_LEFT, MENU_BOTTOM, PANEL_RIGHT);
    titled_frame(MENU_TOP, PANEL_LEFT, 11, PANEL_RIGHT, "Select Input Type");
    show_menu(MENU_TOP, PANEL_LEFT, INPUT_MENU.data());
    const int choice = choose_menu(move_entry.input_method + 1);
    if (choice == 2) move_entry.input_method = INPUT_TYPED;
    if (choice == 3) move_entry.input_method = INPUT_CURSOR;
    if (choice != 4 || take_mouse()) return;
    constexpr rect NO_MOUSE_FRAME = {10, 3, 12, 47};
    save_window(1, NO_MOUSE_FRAME);
    frame_window(NO_MOUSE_FRAME);
    colour_title();
    print_at(11, 4, " No Mouse Present !! Input Type Unchanged. ");
    sound_error();
    wait_seconds(5);
    colour_normal();
    restore_window(1, NO_MOUSE_FRAME);
}
