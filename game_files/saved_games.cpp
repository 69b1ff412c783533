// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_files/saved_games.h"

#include <cstdio>

#include "book/opening_book.h"
#include "devices/printer_errors.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_files/game_check.h"
#include "game_screen/board_display.h"
#include "game_screen/book_notices.h"
#include "game_screen/panel.h"
#include "game_screen/thinking_display.h"
#include "game_screen/title_lines.h"
#include "platform/devices.h"
#include "position/board_model.h"
#include "search/computer_turn.h"
#include "toolkit/input_fields.h"
#include "toolkit/menus.h"
#include "toolkit/messages.h"
#include "toolkit/windows.h"

saved_game restore_scratch;

namespace {

constexpr int FILE_MENU_SIZE = MAX_LISTED_FILES + 1;  // the abort item of erase and ten files
constexpr int FILE_MENU_TOP = 5;
constexpr int FILE_MENU_LEFT = 17;
constexpr int FILE_MENU_RIGHT = 66;
constexpr int FILE_MENU_SLOT = 1;

using label_text = std::array<char, DESCRIPTION_SIZE + 1>;

// The file menu of restore, save's reuse and erase: labels, items, and the names they stand for.
struct file_menu_data {
    std::array<label_text, FILE_MENU_SIZE> labels{};    // 45 characters and a zero each
    std::array<menu_item, FILE_MENU_SIZE + 1> items{};  // ids 1 .., then id -1
    std::array<std::string, FILE_MENU_SIZE> names{};    // the file of each item; empty for abort
    int count = 0;                                      // items in use
};
file_menu_data file_menu;

// The description form: one input line at row 10, column 18, 45 characters wide.
const field_spec DESCRIPTION_SPEC = {0, "", "", 's', DESCRIPTION_SIZE, 0};
const std::array<input_field, 3> DESCRIPTION_FORM = {{
    {0, 0, 0, 0, nullptr},
    {1, 'I', 10, 18, &DESCRIPTION_SPEC},
    {0, 0, 0, 0, nullptr},
}};

const menu_item SAVE_TYPE_MENU[] = {
    {1, "Return To Main Menu", "", ""},
    {2, "Save To New File", "", ""},
    {3, "Reuse A Save Game File", "", ""},
    {-1, nullptr, nullptr, nullptr},
};
const menu_item DESCRIPTION_TYPE_MENU[] = {
    {1, "Reuse Same Game Description", "", ""},
    {2, "Create New Game Description", "", ""},
    {-1, nullptr, nullptr, nullptr},
};

void notice_with_name(const char* format, const std::string& name) {
    char text[80];
    std::snprintf(text, sizeof text, format, name.c_str());
    notice_box(text);
}

// The label of a saved game: its first line less the line end, at most 45 characters, control
// characters shown as blanks.
void set_label(label_text& label, const std::string& contents) {
    label.fill(0);
    int i = 0;
    for (; i < DESCRIPTION_SIZE && i < FIRST_LINE_SIZE && i < static_cast<int>(contents.size()); ++i) {
        unsigned char c = static_cast<unsigned char>(contents[i]);
        if (c == '\n' ||
            (c == '\r' && (i + 1 == static_cast<int>(contents.size()) || contents[i + 1] == '\n')))
            break;
        label[i] = static_cast<char>(c < 32 ? ' ' : c);
    }
}

// Builds the file menu from the saved games of the directory, shows it and lets the user choose.
// Returns the chosen item's index (0 is the first item), or -1 when the command must stop (no
// files, or a listed file that cannot be read, each with its notice).
int choose_saved_file(bool with_abort, int bottom, const char* title) {
    // 1. The names, at most ten of them, and their first lines as labels.
    std::vector<std::string> names = list_files(SAVED_GAME_PATTERN, 0);
    if (names.empty()) {
        notice_box("No Saved Game Files In This Directory.");
        return -1;
    }
    file_menu = {};
    if (with_abort) {
        set_label(file_menu.labels[0], ABORT_ERASE_LABEL);
        file_menu.count = 1;
    }
    for (const std::string& name : names) {
        if (file_menu.count == (with_abort ? FILE_MENU_SIZE : MAX_LISTED_FILES)) break;
        std::string contents;
        if (devices.files->read_file(name.c_str(), contents) != FILE_OK) {
            system_error_text();  // the notice below says what matters; drop the record
            notice_with_name("Saved Game File %s Does Not Exist.", name);
            return -1;
        }
        set_label(file_menu.labels[file_menu.count], contents);
        file_menu.names[file_menu.count] = name;
        ++file_menu.count;
    }
    for (int i = 0; i < file_menu.count; ++i)
        file_menu.items[i] = {static_cast<int16_t>(i + 1), file_menu.labels[i].data(), "", ""};
    file_menu.items[file_menu.count] = {-1, nullptr, nullptr, nullptr};

    // 2. The menu over the board, in a window put back afterwards. Esc chooses the first item.
    const rect menu_area = make_rect(FILE_MENU_TOP, FILE_MENU_LEFT, bottom, FILE_MENU_RIGHT);
    save_window(FILE_MENU_SLOT, menu_area);
    titled_frame(FILE_MENU_TOP, FILE_MENU_LEFT, bottom, FILE_MENU_RIGHT, title);
    show_menu(FILE_MENU_TOP, FILE_MENU_LEFT + 2, file_menu.items.data());
    int id = choose_menu(0);
    restore_window(FILE_MENU_SLOT, menu_area);
    if (id < 1 || id > file_menu.count) id = 1;
    return id - 1;
}

// Asks for a new description in a box over the board; returns it, 45 characters.
void ask_description(description_text& description) {
    save_window(FILE_MENU_SLOT, {9, 17, 11, 64});
    titled_frame(9, 17, 11, 64, "Saved Game Description");
    std::snprintf(input_text.data(), input_text.size(), "%*s", DESCRIPTION_SIZE, "");
    colour_title();
    get_input(DESCRIPTION_FORM.data(), 1);
    description.fill(' ');
    description[DESCRIPTION_SIZE] = 0;
    for (int i = 0; i < DESCRIPTION_SIZE && input_text[i] != 0; ++i) description[i] = input_text[i];
    restore_window(FILE_MENU_SLOT, {9, 17, 11, 64});
}

// Tells why a file could not be written: the recorded device error when there is one.
void report_write_failure() {
    colour_normal();
    const char* reason = system_error_text();
    notice_box(reason != nullptr ? reason : "Could not open file.");
}

// A restored game goes on with the human's move, which must not be able to take the computer's king
// (a record that ends on the human's own check, or an edited board without moves).
bool human_could_take_king(const saved_game& game, const game_replay& replay) {
    return game.game_over == 0 && replay.in_check[game.computer_side];
}

}  // namespace

std::vector<std::string> list_files(const char* pattern, int) {
    std::vector<std::string> names;
    if (devices.files->list_files(pattern, names) != FILE_OK) names.clear();
    return names;
}

std::string saved_game_name(int n) {
    char name[24];
    std::snprintf(name, sizeof name, "ocsavgm.%03d", n);
    return name;
}

int first_free_save_number(int from) {
    for (int n = from;; ++n) {
        std::string contents;
        if (devices.files->read_file(saved_game_name(n).c_str(), contents) != FILE_OK) {
            system_error_text();  // a name that cannot be read is free: there is nothing to report
            return n;
        }
    }
}

std::string first_free_save_name() {
    return saved_game_name(first_free_save_number(0));
}

int16_t write_new_saved_game(const std::string& text, std::string& name) {
    // Bounded: a directory of saves that all refuse to be created is not waited on for ever.
    constexpr int MAX_TAKEN_NAMES = 1000;
    int number = first_free_save_number(0);
    for (int attempt = 0;; ++attempt) {
        name = saved_game_name(number);
        const int16_t result = devices.files->create_file(name.c_str(), text);
        if (result != DOS_FILE_EXISTS || attempt + 1 == MAX_TAKEN_NAMES) return result;
        number = first_free_save_number(number + 1);
    }
}

int restore_game() {
    set_help_topic("restore.txt");
    // 1. The file, read whole and checked before anything of the game changes.
    int chosen = choose_saved_file(false, 17, "Select Game To Restore");
    if (chosen < 0) return -1;
    const std::string name = file_menu.names[chosen];
    std::string contents;
    if (devices.files->read_file(name.c_str(), contents) != FILE_OK) {
        system_error_text();
        notice_with_name("Saved Game File %s Does Not Exist.", name);
        return -1;
    }
    game_replay replay;
    std::string reason;
    if (parse_saved_game(contents.data(), contents.size(), restore_scratch) != SAVED_GAME_OK ||
        !check_saved_game(restore_scratch, replay, reason) ||
        human_could_take_king(restore_scratch, replay)) {
        notice_with_name("Saved Game File %s Is Damaged.", name);
        return -1;
    }
    // Take back knows a human's resignation as an entry without a move; older builds left the move
    // the entry held before in it.
    if (replay.resignation_entry) restore_scratch.record[restore_scratch.last_played].move = 0;

    // 2. The game, the board and the panel.
    install_saved_game(restore_scratch);
    draw_board(1);
    for (int square = 0; square < 64; ++square)
        draw_square(square, position.board[square].side, position.board[square].kind);
    reset_search_for_restore();
    show_level(game_clock.seconds_per_move != 0);
    show_title_names();
    read_book();
    return 0;
}

void save_game() {
    set_help_topic("save.txt");
    // 1. Where to: the first free name, or a listed file to replace, and the description.
    clear_area(MENU_TOP, PANEL_LEFT, PROMPT_ROW, PANEL_RIGHT);
    std::string name;
    bool new_file = false;
    description_text description{};
    for (;;) {
        titled_frame(MENU_TOP, PANEL_LEFT, 10, PANEL_RIGHT, "Select File Type");
        show_menu(MENU_TOP, PANEL_LEFT, SAVE_TYPE_MENU);
        int id = choose_menu(0);
        if (id == 1) return;
        if (id == 2) {
            new_file = true;
            ask_description(description);
            break;
        }
        if (id == 3) {
            int chosen = choose_saved_file(false, 17, "Select Game File To Reuse");
            if (chosen < 0) return;
            name = file_menu.names[chosen];
            clear_area(MENU_TOP, PANEL_LEFT, PROMPT_ROW, PANEL_RIGHT);
            int how = 0;
            while (how != 1 && how != 2) {
                titled_frame(MENU_TOP, PANEL_LEFT, 9, PANEL_RIGHT, "Select Description Type");
                show_menu(MENU_TOP, PANEL_LEFT, DESCRIPTION_TYPE_MENU);
                how = choose_menu(0);
            }
            if (how == 1) {
                description.fill(' ');
                description[DESCRIPTION_SIZE] = 0;
                const label_text& label = file_menu.labels[chosen];
                for (int i = 0; i < DESCRIPTION_SIZE && label[i] != 0; ++i) description[i] = label[i];
            } else {
                ask_description(description);
            }
            break;
        }
    }

    // 2. The file, whole: a new one is created only under a name nobody has taken (a name taken
    //    meanwhile moves on to the next free one); an old one is replaced only once the new text is
    //    complete on the disk.
    saved_game& game = restore_scratch;
    capture_saved_game(game, description.data());
    std::string text = format_saved_game(game);
    const int16_t result =
        new_file ? write_new_saved_game(text, name) : devices.files->replace_file(name.c_str(), text);
    if (result != FILE_OK) {
        report_write_failure();
        return;
    }
    colour_normal();
}

int erase_game() {
    set_help_topic("erase.txt");
    int chosen = choose_saved_file(true, 18, "Select Game To Erase");
    if (chosen < 0) return -1;
    if (chosen > 0) {
        devices.files->remove_file(file_menu.names[chosen].c_str());
        system_error_text();  // a failed deletion is not reported
    }
    return 0;
}
