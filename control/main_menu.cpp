// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/main_menu.h"

#include <array>
#include <cstring>

#include "control/level_dialog.h"
#include "control/new_game.h"
#include "devices/printer_errors.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_files/history_listing.h"
#include "game_files/saved_games.h"
#include "game_screen/board_display.h"
#include "game_screen/computer_move.h"
#include "game_screen/game_commands.h"
#include "game_screen/move_entry.h"
#include "game_screen/panel.h"
#include "game_screen/pointer_entry.h"
#include "game_screen/thinking_display.h"
#include "game_screen/title_lines.h"
#include "platform/devices.h"
#include "position/board_model.h"
#include "search/computer_turn.h"
#include "search/turn_clock.h"
#include "toolkit/input_fields.h"
#include "toolkit/menus.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

main_menu_data main_menu_state;

namespace {

constexpr int SECONDARY_MENU_BOTTOM = 17;
constexpr int PROMPT_WIDTH = 27;
constexpr int RESIGN_PROMPT_WIDTH = 30;

// The name dialog: a label line at (21, 50) and the 20-character input line below it.
const field_spec NAME_LABEL_SPEC = {15, "Enter Your Name", "", 's', 0, 0};
const field_spec NAME_INPUT_SPEC = {0, "", "", 's', 0, 0};
const std::array<input_field, 4> NAME_FORM = {{
    {0, 0, 0, 0, nullptr},
    {1, 'D', PROMPT_ROW, PANEL_LEFT, &NAME_LABEL_SPEC},
    {2, 'I', INPUT_ROW, PANEL_LEFT, &NAME_INPUT_SPEC},
    {0, 0, 0, 0, nullptr},
}};

void blanks_at(int row, int col, int count) {
    char text[81];
    std::memset(text, ' ', static_cast<std::size_t>(count));
    text[count] = 0;
    print_at(row, col, text);
}

// Most items first blank the panel's two prompt lines.
void blank_prompts() {
    blanks_at(PROMPT_ROW, PANEL_LEFT, PROMPT_WIDTH);
    blanks_at(INPUT_ROW, PANEL_LEFT, PROMPT_WIDTH);
}

// One raw keystroke: the console read without echo and without the help key. An extended key
// comes as 0 and its scan code; both are read, and the key counts as no character at all, so that
// a scan code never passes for a letter.
int read_raw_character() {
    devices.display->flush();
    int c = devices.keyboard->read_raw();
    if (c == 0) {
        devices.keyboard->read_raw();
        return -1;
    }
    return c;
}

// "Start A New Game" after its confirmation: a new game on a redrawn board.
void start_new_game() {
    if (confirm("New Game ?    Confirm (Y/N)", PROMPT_WIDTH)) {
        clear_area(REPORT_TOP, PANEL_LEFT, REPORT_BOTTOM, PANEL_RIGHT);
        new_game();
        draw_board(0);
    }
}

// "Resign The Current Game": the game ends, and the secondary menu with it, only when confirmed.
bool confirm_resignation() {
    blanks_at(PROMPT_ROW, PANEL_LEFT, RESIGN_PROMPT_WIDTH);
    if (!confirm("Resign Game ?    Confirm (Y/N)", RESIGN_PROMPT_WIDTH)) return false;
    resign_game();
    return true;
}

void toggle(int16_t& flag) {
    flag = static_cast<int16_t>(!flag);
}

// clang-format off
constexpr auto MAIN_COMMANDS = std::to_array<menu_command>({
    {"Announce Openings (Toggle)",   [] { toggle(user_options.announce_openings); return false; }},
    {"Ask For A Hint",               [] { blank_prompts(); give_hint(); return false; }},
    {"Enter Players Name",           [] { blank_prompts(); name_dialog(); return false; }},
    {"Make A Move",                  [] { game_loop(); return false; }},
    {"Print Move History",           [] { blank_prompts(); print_history(); return false; }},
    {"Quit Chess",                   [] { return confirm("Exit To DOS ? Confirm (Y/N)", PROMPT_WIDTH); }},
    {"Restore A Saved Game",         [] { blank_prompts(); restore_game(); return false; }},
    {"Save The Current Game",        [] { blank_prompts(); save_game(); return false; }},
    {"Set The Level Of Play",        [] { blank_prompts(); level_dialog(); return false; }},
    {"Start A New Game",             [] { start_new_game(); return false; }},
    {"Switch Sides With Computer",   [] { blank_prompts(); switch_sides(); return false; }},
    {"Take Back A Move",             [] { blank_prompts(); take_back_ply(); take_back_ply(); return false; }},
    {"Go To Secondary Menu",         [] { run_secondary_menu(); return false; }},
});

constexpr auto SECONDARY_COMMANDS = std::to_array<menu_command>({
    {"Return To Main Menu",          [] { return true; }},
    {"Erase A Saved Game",           [] { erase_game(); return false; }},
    {"Resign The Current Game",      [] { return confirm_resignation(); }},
    {"Edit Board",                   [] { edit_board(); return false; }},
    {"Toggle Sound",                 [] { blank_prompts(); toggle(user_options.sound_on); return false; }},
    {"Toggle Show Thinking Process", [] { blank_prompts(); toggle(user_options.show_thinking); return false; }},
    {"Toggle Alarm",                 [] { blank_prompts(); toggle(user_options.alarm_on); return false; }},
    {"Toggle Think Ahead",           [] { blank_prompts(); toggle(user_options.think_ahead); return false; }},
    {"Select Input Method",          [] { blank_prompts(); choose_input_method(); return false; }},
    {"Show Principal Variation",     [] { blank_prompts(); show_line_screen(); return false; }},
});
// clang-format on

// The toolkit's list of a menu: the labels with ids 1 .., then the ending record.
template <std::size_t N>
constexpr std::array<menu_item, N + 1> make_menu(const std::array<menu_command, N>& commands) {
    std::array<menu_item, N + 1> items{};
    for (std::size_t i = 0; i < N; ++i) items[i] = {static_cast<int16_t>(i + 1), commands[i].label, "", ""};
    items[N] = {MENU_END, nullptr, nullptr, nullptr};
    return items;
}

constexpr auto MAIN_MENU = make_menu(MAIN_COMMANDS);
constexpr auto SECONDARY_MENU = make_menu(SECONDARY_COMMANDS);

// Carries out the item with the given id; an id outside the list does nothing.
template <std::size_t N>
bool run_command(const std::array<menu_command, N>& commands, int id) {
    if (id < 1 || id > static_cast<int>(N)) return false;
    return commands[static_cast<std::size_t>(id - 1)].run();
}

}  // namespace

const std::span<const menu_command> MAIN_MENU_COMMANDS = MAIN_COMMANDS;
const std::span<const menu_command> SECONDARY_MENU_COMMANDS = SECONDARY_COMMANDS;

void start_up() {
    // 1. The time control, the handler of device errors and the player's name come first: the
    //    title lines and the first game read them.
    game_clock.control_moves = 40;
    game_clock.control_minutes = 120;
    game_clock.tournament_mode = 1;
    install_critical_error_handler();
    std::memcpy(game_state.player_name.data(), "Human               ", SAVED_NAME_SIZE + 1);

    // 2. The title page, then the game screen: the notice, the title lines and the board.
    toolkit_init();
    show_about();
    clear_area(0, 0, 25, 80);
    colour_prompt();
    print_at(23, 54, OWNERSHIP_LINE_1);
    print_at(24, 51, OWNERSHIP_LINE_2);
    show_title_lines();
    draw_board(0);

    // 3. The input defaults, the tables and the first game.
    ui_defaults();
    init_distances();
    // The notice stays until the book loader blanks the row.
    colour_title();
    print_at(REPORT_BOTTOM, PANEL_LEFT, "Initializing ...");
    init_ray_tables();
    new_game();
}

bool confirm(const char* prompt, int width) {
    blanks_at(INPUT_ROW, PANEL_LEFT, width);
    colour_title();
    print_at(PROMPT_ROW, PANEL_LEFT, prompt);
    colour_normal();
    int key = 0;
    do key = read_raw_character();
    while (key != 'Y' && key != 'y' && key != 'N' && key != 'n');
    blanks_at(PROMPT_ROW, PANEL_LEFT, width);
    return key == 'Y' || key == 'y';
}

void name_dialog() {
    std::snprintf(input_text.data(), input_text.size(), "%*s", SAVED_NAME_SIZE, "");
    set_help_topic("name.txt");
    colour_title();
    print_at(PROMPT_ROW, PANEL_LEFT, "Enter Your Name");
    get_input(NAME_FORM.data(), 2);
    colour_normal();
    for (int i = 0; i < SAVED_NAME_SIZE; ++i) game_state.player_name[i] = input_text[i];
    game_state.player_name[SAVED_NAME_SIZE] = 0;
    blanks_at(PROMPT_ROW, PANEL_LEFT, 22);
    blanks_at(INPUT_ROW, PANEL_LEFT, 20);
    show_player_name();
}

void switch_sides() {
    game_state.computer_side = opponent_of[game_state.computer_side];
    game_state.human_side = opponent_of[game_state.human_side];
    turn.search_depth = 0;
    show_title_names();
    game_clock.elapsed = 0;
    clock_poll(1);
    // After a mate, a draw or a resignation nothing more is played: the sides change, the board
    // and the record stay as the game ended.
    if (game_state.game_over == 0) computer_move(game_state.computer_side, TURN_PLAY);
}

void game_loop() {
    clear_area(MENU_TOP, PANEL_LEFT, 9, PANEL_RIGHT);
    game_state.back_to_menu = 0;
    while (game_state.back_to_menu == 0 && game_state.game_over == 0) {
        if (human_turn() == -1) game_state.back_to_menu = 1;
        if (game_state.back_to_menu == 0 && game_state.game_over == 0)
            computer_move(game_state.computer_side, TURN_PLAY);
    }
}

void resign_game() {
    game_state.game_over = 1;
    // A full record cannot take another entry (nor could a saved game hold it): the last move
    // carries the resignation, as when the computer resigns.
    if (last_played + 1 >= MAX_GAME_PLIES) {
        game_record[last_played].marks |= GM_RESIGNED;
        return;
    }
    last_played = static_cast<int16_t>(last_played + 1);
    // The entry may still hold a move that was taken back; the resignation is an entry without a
    // move, which take back and the listing recognise.
    game_record[last_played] = game_entry{};
    game_record[last_played].marks = GM_RESIGNED;
}

void run_secondary_menu() {
    for (bool done = false; !done;) {
        clear_area(MENU_TOP, PANEL_LEFT, MENU_BOTTOM, PANEL_RIGHT);
        titled_frame(MENU_TOP, PANEL_LEFT, SECONDARY_MENU_BOTTOM, PANEL_RIGHT, "Secondary Menu");
        show_menu(MENU_TOP, PANEL_LEFT, SECONDARY_MENU.data());
        set_help_topic("secondary.txt");
        done = run_command(SECONDARY_COMMANDS, choose_menu(0));
    }
}

bool do_main_item(int id) {
    return run_command(MAIN_COMMANDS, id);
}

void run_main_menu() {
    for (;;) {
        clear_area(MENU_TOP, PANEL_LEFT, PROMPT_ROW, PANEL_RIGHT);
        titled_frame(MENU_TOP, PANEL_LEFT, MENU_BOTTOM, PANEL_RIGHT, "Main Menu");
        show_menu(MENU_TOP, PANEL_LEFT, MAIN_MENU.data());
        set_help_topic("main.txt");
        int id = choose_menu(main_menu_state.highlight);
        main_menu_state.highlight = static_cast<int16_t>(id - 1);
        if (do_main_item(id)) {
            leave_program();
            return;
        }
    }
}

void leave_program() {
    set_colour(15, 0);
    clear_area(0, 0, 25, 80);
    cursor_underline();
    move_cursor(0, 0);
    toolkit_exit();
    devices.display->flush();
    devices.process->exit_program(0);
}
