// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_screen/title_lines.h"

#include <cstdio>

#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/panel.h"
#include "position/board_model.h"
#include "toolkit/windows.h"

namespace {

// The level line runs from the names' column to the screen's edge.
inline constexpr int LEVEL_WIDTH = PANEL_RIGHT - TITLE_TEXT_COL + 1;

// The level before any is chosen, as the program has always written it (unlike the chosen levels,
// with a small "in").
inline constexpr const char* START_LEVEL_TEXT = "40 Moves in 120 Minutes";

}  // namespace

void show_title_lines() {
    colour_normal();
    print_at(WHITE_ROW, PANEL_LEFT, "White:");
    print_at(BLACK_ROW, PANEL_LEFT, "Black:");
    show_title_names();
    print_at(LEVEL_ROW, PANEL_LEFT, "Level:");
    print_at(LEVEL_ROW, TITLE_TEXT_COL, START_LEVEL_TEXT);
}

void show_title_names() {
    colour_normal();
    const bool computer_white = game_state.computer_side == WHITE;
    print_at(WHITE_ROW, TITLE_TEXT_COL,
             computer_white ? game_state.computer_name.data() : game_state.player_name.data());
    print_at(BLACK_ROW, TITLE_TEXT_COL,
             computer_white ? game_state.player_name.data() : game_state.computer_name.data());
}

void show_player_name() {
    colour_normal();
    print_at(game_state.computer_side == WHITE ? BLACK_ROW : WHITE_ROW, TITLE_TEXT_COL,
             game_state.player_name.data());
}

void show_level(bool per_move) {
    char text[40];
    if (per_move)
        std::snprintf(text, sizeof text, "%ld Seconds Per Move",
                      static_cast<long>(game_clock.seconds_per_move));
    else
        std::snprintf(text, sizeof text, "%d Moves In %d Minutes", game_clock.control_moves,
                      game_clock.control_minutes);
    colour_normal();
    char blanks[LEVEL_WIDTH + 1];
    std::snprintf(blanks, sizeof blanks, "%*s", LEVEL_WIDTH, "");
    print_at(LEVEL_ROW, TITLE_TEXT_COL, blanks);
    print_at(LEVEL_ROW, TITLE_TEXT_COL, text);
}
