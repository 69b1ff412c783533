// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_files/saved_games.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "book/opening_book.h"
#include "devices/printer_errors.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_files/game_check.h"
#include "game_screen/board_display.h"
#include "game_screen/book_notices.h"
#include "game_screen/panel.h"
#include "game_screen/thinking_display.h"
#include "platform/devices.h"
#include "position/board_model.h"
#include "position/make_unmake.h"
#include "search/computer_turn.h"
#include "toolkit/input_fields.h"
#include "toolkit/menus.h"
#include "toolkit/windows.h"

saved_game restore_scratch;

namespace {

constexpr int SIDE_CODE_EMPTY = 0;  // the side code of an empty square or of no captured piece
constexpr int KING_KIND = 6;
constexpr int MAX_PIECES_A_SIDE = 16;

void append_line(std::string& out, const char* format, auto... values) {
    char line[128];
    std::snprintf(line, sizeof line, format, values...);
    out += line;
    out += "\r\n";
}

// The side code of a file: 0 for no side, the side + 1 otherwise.
int side_code(int side) {
    return side == 0 || side == 1 ? side + 1 : SIDE_CODE_EMPTY;
}

int side_from_code(int code) {
    return code == SIDE_CODE_EMPTY ? 2 : code - 1;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Reads the whitespace-separated numbers after the name, each a whole token of an optional sign and
// decimal digits; stops at the end of the text or at a token that is not a number.
struct number_reader {
    const char* at;
    const char* end;
    bool failed = false;

    bool at_end() {
        while (at < end && is_blank(*at)) ++at;
        return at == end;
    }

    // The next number, which must lie in [low, high]; sets failed otherwise. 64 bits on every target,
    // so the cap on a long digit run holds where long is 32 bits too (WebAssembly).
    int64_t next(int64_t low, int64_t high) {
        if (failed || at_end()) {
            failed = true;
            return 0;
        }
        const char* p = at;
        bool negative = false;
        if (*p == '+' || *p == '-') negative = *p++ == '-';
        int64_t value = 0;
        int digits = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            if (value <= 100000000000LL) value = value * 10 + (*p - '0');
            ++p;
            ++digits;
        }
        if (digits == 0 || (p < end && !is_blank(*p))) {
            failed = true;
            return 0;
        }
        at = p;
        if (negative) value = -value;
        if (value < low || value > high) failed = true;
        return value;
    }
    int16_t next16() { return static_cast<int16_t>(next(INT16_MIN, INT16_MAX)); }
    int32_t next32() { return static_cast<int32_t>(next(INT32_MIN, INT32_MAX)); }
};

// A board the program can play on: one king and at most 16 pieces a side.
bool is_playable_board(const saved_game& game) {
    std::array<int, 2> kings{}, pieces{};
    for (int square = 0; square < 64; ++square) {
        int kind = game.square_kind[square];
        if (kind == 0) continue;
        int side = game.square_side[square];
        ++pieces[side];
        if (kind == KING_KIND) ++kings[side];
    }
    return kings[0] == 1 && kings[1] == 1 && pieces[0] <= MAX_PIECES_A_SIDE && pieces[1] <= MAX_PIECES_A_SIDE;
}

}  // namespace

std::string format_saved_game(const saved_game& game) {
    std::string out;
    out.reserve(4096 + 40 * (game.last_played + 1));
    out += game.description.data();
    out += "\r\n";
    out += game.player_name.data();
    append_line(out, "%d %d %d", game.computer_side + 1, game.human_side + 1, game.irreversible_at);
    append_line(out, "%d %d %d", game.castled_flag[0], game.castled_flag[1], game.game_over);
    append_line(out, "%d %d %d %d", game.tournament_mode, game.control_minutes,
                static_cast<int>(game.seconds_per_move), game.operator_seconds);
    append_line(out, "%ld %ld %d %d", static_cast<long>(game.seconds_left[0]),
                static_cast<long>(game.seconds_left[1]), game.moves_to_go[0], game.moves_to_go[1]);
    for (int square = 0; square < 64; ++square) {
        int kind = game.square_kind[square];
        int code = kind == 0 ? SIDE_CODE_EMPTY : side_code(game.square_side[square]);
        append_line(out, "%d %d", kind * 256 + code, game.touch_count[square]);
    }
    for (int i = 0; i <= game.last_played && i < MAX_SAVED_ENTRIES; ++i) {
        const saved_entry& e = game.record[i];
        // A castling entry takes nothing but names the side that castled: take back needs it.
        append_line(out, "%d %d %d %ld %d %d %d %d", e.move, e.score, e.depth, static_cast<long>(e.nodes),
                    e.seconds, e.marks, e.captured_kind, side_code(e.captured_side));
    }
    return out;
}

int parse_saved_game(const char* text, size_t size, saved_game& game) {
    game = {};
    const char* at = text;
    const char* end = text + size;

    // 1. The description: the first line, less its line end, its first 45 characters kept.
    const char* line_end = static_cast<const char*>(std::memchr(at, '\n', size));
    if (line_end == nullptr) return SAVED_GAME_DAMAGED;
    game.description.fill(' ');
    game.description[DESCRIPTION_SIZE] = 0;
    const char* stop = line_end > at && line_end[-1] == '\r' ? line_end - 1 : line_end;
    for (int i = 0; i < DESCRIPTION_SIZE && at + i < stop; ++i)
        game.description[i] = at[i] == 0 ? ' ' : at[i];
    at = line_end + 1;

    // 2. The name: exactly 20 characters, printable, directly followed by the first number.
    if (end - at < SAVED_NAME_SIZE) return SAVED_GAME_DAMAGED;
    for (int i = 0; i < SAVED_NAME_SIZE; ++i) {
        unsigned char c = static_cast<unsigned char>(at[i]);
        if (c < 32 || c == 127) return SAVED_GAME_DAMAGED;
        game.player_name[i] = static_cast<char>(c);
    }
    game.player_name[SAVED_NAME_SIZE] = 0;
    at += SAVED_NAME_SIZE;

    // 3. The numbers, each checked against the range its variable can hold.
    number_reader in{at, end};
    game.computer_side = static_cast<int16_t>(in.next(1, 2) - 1);
    game.human_side = static_cast<int16_t>(in.next(1, 2) - 1);
    game.irreversible_at = static_cast<int16_t>(in.next(0, MAX_SAVED_ENTRIES));
    game.castled_flag[0] = static_cast<int16_t>(in.next(0, 1));
    game.castled_flag[1] = static_cast<int16_t>(in.next(0, 1));
    game.game_over = static_cast<int16_t>(in.next(0, 1));
    game.tournament_mode = static_cast<int16_t>(in.next(0, 1));
    game.control_minutes = in.next16();
    game.seconds_per_move = in.next32();
    game.operator_seconds = in.next16();
    game.seconds_left[0] = in.next32();
    game.seconds_left[1] = in.next32();
    game.moves_to_go[0] = in.next16();
    game.moves_to_go[1] = in.next16();
    for (int square = 0; square < 64; ++square) {
        long value = in.next(0, KING_KIND * 256 + 2);
        int kind = static_cast<int>(value >> 8), code = static_cast<int>(value & 0xFF);
        if (code > 2 || (kind == 0) != (code == SIDE_CODE_EMPTY)) in.failed = true;
        game.square_kind[square] = static_cast<int16_t>(kind);
        game.square_side[square] = static_cast<int16_t>(side_from_code(code));
        game.touch_count[square] = in.next16();
    }
    if (in.failed || game.computer_side == game.human_side || !is_playable_board(game))
        return SAVED_GAME_DAMAGED;

    // 4. The entries, until the end of the text; at most as many as the game record holds.
    int count = 0;
    while (!in.at_end()) {
        if (count == MAX_SAVED_ENTRIES) return SAVED_GAME_DAMAGED;
        saved_entry& e = game.record[count];
        e.move = static_cast<int16_t>(in.next(0, 63 * 256 + 63));
        if ((e.move & 0xFF) > 63) in.failed = true;
        e.score = in.next16();
        e.depth = in.next16();
        e.nodes = in.next32();
        e.seconds = in.next16();
        e.marks = in.next16();
        e.captured_kind = static_cast<int16_t>(in.next(0, KING_KIND));
        int code = static_cast<int>(in.next(0, 2));
        e.captured_side = static_cast<int16_t>(side_from_code(code));
        if (in.failed) return SAVED_GAME_DAMAGED;
        ++count;
    }
    game.last_played = static_cast<int16_t>(count - 1);
    // Older builds left irreversible_at where it stood when moves were taken back, beyond the end of
    // the record; the repetition and fifty-move tests need an entry still in the game, found as take
    // back finds it.
    if (game.irreversible_at > std::max<int>(game.last_played, 0))
        game.irreversible_at = last_irreversible_entry(game.square_kind, game.record, game.last_played);
    return SAVED_GAME_OK;
}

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
    window_store('s', FILE_MENU_SLOT, FILE_MENU_TOP, bottom, FILE_MENU_LEFT, FILE_MENU_RIGHT);
    titled_frame(FILE_MENU_TOP, FILE_MENU_LEFT, bottom, FILE_MENU_RIGHT, title);
    show_menu(FILE_MENU_TOP, FILE_MENU_LEFT + 2, file_menu.items.data());
    int id = choose_menu(0);
    window_store('r', FILE_MENU_SLOT, FILE_MENU_TOP, bottom, FILE_MENU_LEFT, FILE_MENU_RIGHT);
    if (id < 1 || id > file_menu.count) id = 1;
    return id - 1;
}

// Asks for a new description in a box over the board; returns it, 45 characters.
void ask_description(description_text& description) {
    window_store('s', FILE_MENU_SLOT, 9, 11, 17, 64);
    titled_frame(9, 17, 11, 64, "Saved Game Description");
    std::snprintf(input_text.data(), input_text.size(), "%*s", DESCRIPTION_SIZE, "");
    colour_title();
    get_input(DESCRIPTION_FORM.data(), 1);
    description.fill(' ');
    description[DESCRIPTION_SIZE] = 0;
    for (int i = 0; i < DESCRIPTION_SIZE && input_text[i] != 0; ++i) description[i] = input_text[i];
    window_store('r', FILE_MENU_SLOT, 9, 11, 17, 64);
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

void write_name_rows() {
    colour_normal();
    bool computer_white = computer_side == WHITE;
    print_at(WHITE_ROW, TITLE_TEXT_COL, computer_white ? computer_name.data() : player_name.data());
    print_at(BLACK_ROW, TITLE_TEXT_COL, computer_white ? player_name.data() : computer_name.data());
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

void capture_saved_game(saved_game& game, const char* description) {
    game = {};
    game.description.fill(' ');
    game.description[DESCRIPTION_SIZE] = 0;
    for (int i = 0; i < DESCRIPTION_SIZE && description[i] != 0; ++i) game.description[i] = description[i];
    for (int i = 0; i < SAVED_NAME_SIZE; ++i) {
        char c = player_name[i];
        game.player_name[i] = c == 0 ? ' ' : c;
    }
    game.player_name[SAVED_NAME_SIZE] = 0;
    game.computer_side = computer_side;
    game.human_side = human_side;
    game.irreversible_at = irreversible_at;
    game.castled_flag = {position.castled_flag[WHITE], position.castled_flag[BLACK]};
    game.game_over = game_over;
    game.tournament_mode = game_clock.tournament_mode;
    game.control_minutes = game_clock.control_minutes;
    game.seconds_per_move = game_clock.seconds_per_move;
    game.operator_seconds = game_clock.operator_seconds;
    game.seconds_left = {game_clock.seconds_left[WHITE], game_clock.seconds_left[BLACK]};
    game.moves_to_go = {game_clock.moves_to_go[WHITE], game_clock.moves_to_go[BLACK]};
    for (int square = 0; square < 64; ++square) {
        game.square_kind[square] = position.square_kind[square];
        game.square_side[square] = position.square_side[square];
        game.touch_count[square] = position.touch_count[square];
    }
    int last = last_played < MAX_SAVED_ENTRIES ? last_played : MAX_SAVED_ENTRIES - 1;
    for (int i = 0; i <= last; ++i) {
        const game_entry& e = game_record[i];
        game.record[i] = {static_cast<int16_t>(e.move),
                          e.score,
                          e.depth,
                          e.nodes,
                          e.seconds,
                          e.marks,
                          e.captured_kind,
                          e.captured_side};
    }
    game.last_played = static_cast<int16_t>(last);
}

void install_saved_game(const saved_game& game) {
    for (int i = 0; i < SAVED_NAME_SIZE; ++i) player_name[i] = game.player_name[i];
    player_name[SAVED_NAME_SIZE] = 0;
    computer_side = game.computer_side;
    human_side = game.human_side;
    irreversible_at = game.irreversible_at;
    position.castled_flag[WHITE] = game.castled_flag[0];
    position.castled_flag[BLACK] = game.castled_flag[1];
    game_over = game.game_over;
    game_clock.tournament_mode = game.tournament_mode;
    game_clock.control_minutes = game.control_minutes;
    game_clock.seconds_per_move = game.seconds_per_move;
    game_clock.operator_seconds = game.operator_seconds;
    game_clock.seconds_left[WHITE] = game.seconds_left[0];
    game_clock.seconds_left[BLACK] = game.seconds_left[1];
    game_clock.moves_to_go[WHITE] = game.moves_to_go[0];
    game_clock.moves_to_go[BLACK] = game.moves_to_go[1];
    for (int square = 0; square < 64; ++square) {
        position.square_kind[square] = game.square_kind[square];
        position.square_side[square] = game.square_side[square];
        position.touch_count[square] = game.touch_count[square];
    }
    for (int i = 0; i <= game.last_played; ++i) {
        const saved_entry& e = game.record[i];
        game_entry& g = game_record[i];
        g.move = static_cast<move_code>(e.move);
        g.score = e.score;
        g.depth = e.depth;
        g.nodes = e.nodes;
        g.seconds = e.seconds;
        g.marks = e.marks;
        g.captured_kind = e.captured_kind;
        g.captured_side = e.captured_side;
    }
    last_played = game.last_played;
    // A clock with time on it means tournament play, whatever the file's mode line says.
    if (game_clock.seconds_left[WHITE] > 0) game_clock.tournament_mode = 1;
    refresh_position_data();
}

int restore_game() {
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
        draw_square(square, position.square_side[square], position.square_kind[square]);
    turn.search_depth = 0;
    thinking.resign_offered = 0;
    thinking.resign_urged = 0;
    // A mate announced in the game on the board before is no line of this one: followed, it would
    // play its next move here without a search, or look up the last move of an empty record.
    thinking.mate_line = {};
    thinking.mate_moves = -1;
    colour_normal();
    print_at(LEVEL_ROW, TITLE_TEXT_COL, "                       ");
    char level[40];
    if (game_clock.seconds_per_move == 0)
        std::snprintf(level, sizeof level, "%d Moves In %d Minutes", game_clock.control_moves,
                      game_clock.control_minutes);
    else
        std::snprintf(level, sizeof level, "%d Seconds Per Move",
                      static_cast<int>(game_clock.seconds_per_move));
    print_at(LEVEL_ROW, TITLE_TEXT_COL, level);
    write_name_rows();
    read_book();
    return 0;
}

void save_game() {
    // 1. Where to: the first free name, or a listed file to replace, and the description.
    clear_area(MENU_TOP, PANEL_LEFT, PROMPT_ROW, PANEL_RIGHT);
    std::string name;
    int number = 0;
    bool new_file = false;
    description_text description{};
    for (;;) {
        titled_frame(MENU_TOP, PANEL_LEFT, 10, PANEL_RIGHT, "Select File Type");
        show_menu(MENU_TOP, PANEL_LEFT, SAVE_TYPE_MENU);
        int id = choose_menu(0);
        if (id == 1) return;
        if (id == 2) {
            number = first_free_save_number(0);
            name = saved_game_name(number);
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
    int16_t result = FILE_OK;
    if (new_file) {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            result = devices.files->create_file(name.c_str(), text);
            if (result != DOS_FILE_EXISTS) break;
            number = first_free_save_number(number + 1);
            name = saved_game_name(number);
        }
    } else {
        result = devices.files->replace_file(name.c_str(), text);
    }
    if (result != FILE_OK) {
        report_write_failure();
        return;
    }
    colour_normal();
}

int erase_game() {
    int chosen = choose_saved_file(true, 18, "Select Game To Erase");
    if (chosen < 0) return -1;
    if (chosen > 0) {
        devices.files->remove_file(file_menu.names[chosen].c_str());
        system_error_text();  // a failed deletion is not reported
    }
    return 0;
}
