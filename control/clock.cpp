#include "control/clock.h"

#include <cstdio>

#include "control/game_state.h"
#include "platform/devices.h"
#include "position/move_generation.h"
#include "search/alpha_beta.h"
#include "search/computer_turn.h"
#include "toolkit/input_fields.h"
#include "toolkit/menus.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

clock_data game_clock;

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
    {FIELD_MOVES_LABEL, 'D', 21, 50, &moves_label},
    {FIELD_MOVES, 'I', 22, 50, &number_input},
    {FIELD_MINUTES_LABEL, 'D', 21, 50, &minutes_label},
    {FIELD_MINUTES, 'I', 22, 50, &number_input},
    {FIELD_SECONDS_LABEL, 'D', 21, 50, &seconds_label},
    {FIELD_SECONDS, 'I', 22, 50, &number_input},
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

// The level line of the title, row 2 from column 57.
void show_level_line(const char* text) {
    print_at(2, 57, blanks(23));
    print_at(2, 57, text);
}

// Narrows a 64-bit intermediate to the 32-bit seconds it is stored in.
int32_t to_seconds(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Narrows a typed number to the 16 bits of a move or minute count, saturating instead of wrapping.
int16_t to_count(int32_t value) {
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(value);
}

}  // namespace

int32_t calendar_seconds() {
    return devices.clock->seconds();
}

void clock_poll(int reset) {
    clock_data& c = game_clock;
    const int32_t now = calendar_seconds();
    // 1. A clock that went backwards counts as no time.
    c.elapsed = now - c.turn_start;
    if (c.elapsed < 0) c.elapsed = 0;
    // 2. The next poll is due in another 50 nodes in any case.
    search.poll_threshold += POLL_INTERVAL;
    // 3. The rest at most once per clock second: the time is known to the second only.
    if (c.elapsed <= c.elapsed_seen && reset != 1) return;
    // The first iteration is never cut short, so root entry 0 is always a searched move.
    if (c.elapsed > turn.base_time + turn.extra_time && turn.search_depth > 1) turn.stop_search = 1;
    c.elapsed_seen = c.elapsed;
    if (reset == 1) {
        c.turn_start = now;
        c.elapsed_seen = 0;
    }
    const int32_t seconds = c.elapsed + c.ahead_seconds;
    c.node_rate = c.elapsed > 0 && seconds > 0 ? search.node_count / seconds : 0;
    // The key is taken even in the first iteration, where it does not stop the search.
    if (key_waiting() != 0 && turn.search_depth > 1) turn.stop_search = 1;
    search.poll_threshold = search.node_count + POLL_INTERVAL;
}

void set_time_control() {
    clock_data& c = game_clock;
    c.moves_to_go = {c.control_moves, c.control_moves};
    const int32_t period = 60 * static_cast<int32_t>(c.control_minutes);
    c.seconds_left = {period, period};
    c.elapsed = 0;
    clock_poll(1);
}

void allot_time(int side, int mode) {
    const clock_data& c = game_clock;
    int32_t base = 0;
    // 1. An even share of the clock over the moves to go and three more, plus more while many
    //    moves of the period remain.
    if (c.tournament_mode != 0) {
        const int64_t share = static_cast<int64_t>(c.moves_to_go[side]) + 3;
        base = share != 0 ? to_seconds(c.seconds_left[side] / share - c.operator_seconds) : 0;
        const int64_t bonus = static_cast<int64_t>(base) * c.moves_to_go[side] / (2 * c.control_moves + 1);
        base = to_seconds(base + bonus);
    } else {
        base = c.seconds_per_move;
    }
    // 2. Thinking on the human's time lasts until a key.
    if (mode == TURN_THINK_AHEAD) base = THINK_AHEAD_SECONDS;
    // 3. A continued think-ahead search that still looks as good counts the time it has had.
    if (turn.search_depth > 0 && turn.score_average - turn.score_margin < move_buffer[ply_first[1]].score) {
        base -= c.ahead_seconds;
    } else if (base < 1) {
        base = 1;
    }
    turn.base_time = base;
    turn.extra_time = 0;
}

void charge_time(int side) {
    clock_data& c = game_clock;
    game_record[last_played].seconds = static_cast<int16_t>(c.elapsed & 0xFFFF);
    if (c.tournament_mode == 0) return;
    c.seconds_left[side] -= c.elapsed + c.operator_seconds;
    c.moves_to_go[side] = static_cast<int16_t>(c.moves_to_go[side] - 1);
    // The computer's period is over: both sides start a new one.
    if (c.moves_to_go[side] == 0) set_time_control();
}

int32_t parse_level_number(const char* text) {
    int i = 0;
    while (text[i] == ' ') i++;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') {
        negative = text[i] == '-';
        i++;
    }
    int64_t value = 0;
    while (text[i] >= '0' && text[i] <= '9') {
        if (value < INT32_MAX) value = value * 10 + (text[i] - '0');
        i++;
    }
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(negative ? -value : value);
}

void level_dialog() {
    clock_data& c = game_clock;
    clear_area(6, 50, 21, 79);
    for (;;) {
        titled_frame(6, 50, 10, 79, "Level Menu");
        show_menu(6, 50, level_menu.data());
        const int id = choose_menu(0);
        if (id == LEVEL_TOURNAMENT) {
            c.tournament_mode = 1;
            c.seconds_per_move = 0;
            c.control_moves = to_count(ask_level_number(FIELD_MOVES_LABEL, FIELD_MOVES));
            print_at(21, 50, blanks(22));
            print_at(22, 50, blanks(20));
            c.control_minutes = to_count(ask_level_number(FIELD_MINUTES_LABEL, FIELD_MINUTES));
            print_at(21, 50, blanks(24));
            print_at(22, 50, blanks(20));
            // The new period lengths take effect at the next set_time_control.
            char text[40];
            std::snprintf(text, sizeof text, "%d Moves In %d Minutes", c.control_moves, c.control_minutes);
            show_level_line(text);
            return;
        }
        if (id == LEVEL_PER_MOVE) {
            c.tournament_mode = 0;
            c.seconds_per_move = ask_level_number(FIELD_SECONDS_LABEL, FIELD_SECONDS);
            print_at(21, 50, blanks(26));
            print_at(22, 50, blanks(20));
            char text[40];
            std::snprintf(text, sizeof text, "%ld Seconds Per Move", static_cast<long>(c.seconds_per_move));
            show_level_line(text);
            c.seconds_left = {0, 0};
            return;
        }
        if (id == LEVEL_RETURN || id == MENU_END) return;
    }
}
