// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_screen/computer_move.h"

#include "devices/sounds.h"
#include "game/game_state.h"
#include "game_screen/board_display.h"
#include "game_screen/move_entry.h"
#include "game_screen/panel.h"
#include "game_screen/thinking_display.h"
#include "platform/devices.h"
#include "position/attacks.h"
#include "position/legal_moves.h"
#include "position/move_generation.h"
#include "search/computer_turn.h"
#include "search/search_report.h"
#include "search/turn_clock.h"
#include "toolkit/input_fields.h"
#include "toolkit/messages.h"
#include "toolkit/windows.h"

void clock_poll(int reset) {
    if (!poll_turn_clock(reset)) return;
    // A key stops the search, F1 excepted: it shows the help and the thinking goes on. The whole
    // of an extended key is taken, so that its scan code is not left to pass for a typed letter.
    bool key = devices.keyboard->key_waiting();
    if (key && devices.keyboard->read_raw() == 0 && devices.keyboard->read_raw() == -KEY_F1) {
        show_help();
        key = false;
    }
    stop_on_key(key);
}

void computer_move(int side, int mode) {
    set_help_topic("thinking.txt");
    // 1. The panel, with the prompt for the key that ends the thinking.
    clear_area(REPORT_TOP, PANEL_LEFT, INPUT_ROW, PANEL_RIGHT);
    colour_title();
    if (mode == TURN_THINK_AHEAD) {
        print_at(PROMPT_ROW, 52, "Hit Any Key To Enter Move.");
    } else {
        print_at(PROMPT_ROW, 58, "It's My Move.");
        print_at(INPUT_ROW, 52, "Hit Any Key To Force Move.");
    }
    colour_normal();

    // 2. The search, drawn on the panel; thinking ahead ends there.
    reporting = screen_report;
    if (!search_computer_move(side, mode)) {
        reporting = {};
        return;
    }

    // 3. The move and what it means for the game.
    announce_move();
    settle_game_end();

    // 4. A check given, shown for three seconds.
    check_box(1);
    if (game_state.game_over == 0 && is_in_check(game_state.human_side)) {
        colour_title();
        print_at(CHECK_ROW, PANEL_LEFT, "Check!");
        colour_normal();
        check_box(0);
        wait_seconds(3);
        check_box(1);
    }

    // 5. The pawn taken en passant leaves a square the move's animation did not touch.
    const move_node& best = move_buffer[ply_first[1]];
    if (computer_move_played() && (best.flags & EN_PASSANT) != 0) {
        draw_square(best.to < best.from ? best.to + 8 : best.to - 8, 0, 0);
    }

    // 6. The record and the clock.
    record_computer_move(side);
    reporting = {};
}
