// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/level_dialog.h"

#include <array>

#include "game/clock.h"
#include "game_screen/panel.h"
#include "game_screen/title_lines.h"
#include "toolkit/input_fields.h"
#include "toolkit/menus.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace {

inline constexpr int LEVEL_RETURN = 1;       // "Return To Main Menu"
inline constexpr int LEVEL_TOURNAMENT = 2;   // "Tournament Play"
inline constexpr int LEVEL_PER_MOVE = 3;     // "Time Per Move"
inline constexpr int LEVEL_FIELD_WIDTH = 5;  // characters of the number typed

inline constexpr std::array<menu_item, 4> level_menu = {{
    {LEVEL_RETURN, "Return To Main Menu", "", ""},
    {LEVEL_TOURNAMENT, "Tournament Play", "", ""},
    {LEVEL_PER_MOVE, "Time Per Move", "", ""},
    {MENU_END, nullptr, nullptr, nullptr},
}};

// The level form: a label line and an input line for each of the three numbers.
inline constexpr int FIELD_MOVES_LABEL = 1;
inline constexpr int FIELD_MOVES = 2;
inline constexpr int FIELD_MINUTES_LABEL = 3;
inline constexpr int FIELD_MINUTES = 4;
inline constexpr int FIELD_SECONDS_LABEL = 5;
inline constexpr int FIELD_SECONDS = 6;
constexpr field_spec moves_label{21, "Enter Number Of Moves", "", 's', LEVEL_FIELD_WIDTH, 0};
constexpr field_spec minutes_label{23, "Enter Number Of Minutes", "", 's', LEVEL_FIELD_WIDTH, 0};
constexpr field_spec seconds_label{23, "Enter Number Of Seconds", "", 's', LEVEL_FIELD_WIDTH, 0};
constexpr field_spec number_input{0, "", "", 's', LEVEL_FIELD_WIDTH, 0};
constexpr std::array<input_field, 8> level_form = {{
    {},
    {FIELD_MOVES_LABEL, 'D', PROMPT_ROW, PANEL_LEFT, &moves_label},
    {FIELD_MOVES, 'I', INPUT_ROW, PANEL_LEFT, &number_input},
    {FIELD_MINUTES_LABEL, 'D', PROMPT_ROW, PANEL_LEFT, &minutes_label},
    {FIELD_MINUTES, 'I', INPUT_ROW, PANEL_LEFT, &number_input},
    {FIELD_SECONDS_LABEL, 'D', PROMPT_ROW, PANEL_LEFT, &seconds_label},
    {FIELD_SECONDS, 'I', INPUT_ROW, PANEL_LEFT, &number_input},
    {},
}};

inline constexpr int MAX_BLANKS = 30;
inline constexpr char BLANK_LINE[MAX_BLANKS + 1] = "                              ";

// A text of count blanks, for wiping a prompt.
const char* blanks(int count) {
    return BLANK_LINE + (MAX_BLANKS - count);
}

// Shows the label of record label_index in the title colour, edits a five-character field in
// record input_index and returns the number typed.
int32_t ask_level_number(int label_index, int input_index) {
    input_text = {};
    for (int i = 0; i < LEVEL_FIELD_WIDTH; i++) input_text[i] = ' ';
    const input_field& label = level_form[label_index];
    colour_title();
    print_at(label.row, label.col, label.spec->label);
    get_input(level_form.data(), input_index);
    colour_normal();
    return parse_level_number(input_text.data());
}

// Narrows a typed number to the 16 bits of a move or minute count, saturating instead of wrapping.
int16_t to_count(int32_t value) {
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(value);
}

}  // namespace

void level_dialog() {
    clock_data& c = game_clock;
    set_help_topic("level.txt");
    clear_area(MENU_TOP, PANEL_LEFT, PROMPT_ROW, PANEL_RIGHT);
    for (;;) {
        titled_frame(MENU_TOP, PANEL_LEFT, 10, PANEL_RIGHT, "Level Menu");
        show_menu(MENU_TOP, PANEL_LEFT, level_menu.data());
        const int id = choose_menu(0);
        if (id == LEVEL_TOURNAMENT) {
            c.tournament_mode = 1;
            c.seconds_per_move = 0;
            c.control_moves = to_count(ask_level_number(FIELD_MOVES_LABEL, FIELD_MOVES));
            print_at(PROMPT_ROW, PANEL_LEFT, blanks(22));
            print_at(INPUT_ROW, PANEL_LEFT, blanks(20));
            c.control_minutes = to_count(ask_level_number(FIELD_MINUTES_LABEL, FIELD_MINUTES));
            print_at(PROMPT_ROW, PANEL_LEFT, blanks(24));
            print_at(INPUT_ROW, PANEL_LEFT, blanks(20));
            // The new period lengths take effect at the next set_time_control.
            show_level(false);
            return;
        }
        if (id == LEVEL_PER_MOVE) {
            c.tournament_mode = 0;
            c.seconds_per_move = ask_level_number(FIELD_SECONDS_LABEL, FIELD_SECONDS);
            print_at(PROMPT_ROW, PANEL_LEFT, blanks(26));
            print_at(INPUT_ROW, PANEL_LEFT, blanks(20));
            show_level(true);
            c.seconds_left = {0, 0};
            return;
        }
        if (id == LEVEL_RETURN || id == MENU_END) return;
    }
}
