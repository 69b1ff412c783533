// SPDX-License-Identifier: GPL-3.0-or-later
#define NCURSES_WIDECHAR 1

#include "platform/terminal/terminal_devices.h"

#include <langinfo.h>
#include <ncurses.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <string>

#include "platform/audio/alsa_speaker.h"
#include "platform/code_page_437.h"
#include "platform/devices.h"
#include "platform/print/cups_printer.h"
#include "platform/system/error_log.h"
#include "platform/system/system_devices.h"
#include "platform/terminal/terminal_mapping.h"

namespace {

constexpr int32_t LONG_WAIT_MS = 1000;        // the longest single wait for input; input ends it at once
constexpr int ESCAPE_DELAY_MS = 25;           // Esc alone is told from a key's escape sequence by this gap
constexpr int HANG_UP_STATUS = 128 + SIGHUP;  // the status a shell reports for a hang-up signal
constexpr mmask_t MOUSE_EVENTS = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED | BUTTON3_PRESSED |
                                 BUTTON3_RELEASED | BUTTON3_CLICKED;

struct terminal_data {
    std::array<uint8_t, DISPLAY_CELLS * 2> cells{};  // the game's screen: character, attribute per cell
    int cursor_row = 0;                              // the hardware cursor the game asked for
    int cursor_col = 0;
    uint16_t cursor_shape = CURSOR_SHAPE_UNDERLINE;
    int shown_visibility = -1;    // curs_set value last sent; -1 none
    bool started = false;         // ncurses is running
    bool utf8 = false;            // the locale's code set is UTF-8
    bool too_small = false;       // the window is below 80 x 25: the notice shows
    bool output_pending = false;  // changes not yet sent to the terminal
    colour_mode mode = COLOUR_MONO;
    SCREEN* screen = nullptr;
    int output_fd = -1;
    int input_fd = -1;
    termios saved_modes{};  // the input terminal's modes before the start
    bool have_saved_modes = false;
    std::deque<uint8_t> keys;                   // raw console bytes not yet read
    std::deque<mouse_state> mouse_events;       // mouse states not yet read, in order
    mouse_state mouse{};                        // the last mouse state read
    int mouse_buttons = 0;                      // buttons held according to the events so far
    std::array<int, 4> limits{0, 639, 0, 199};  // horizontal min, max, vertical min, max
    bool mouse_reporting = false;               // the terminal sends the mouse's presses and releases
    bool pointer_shown = false;                 // they are mouse states (mouse entry); otherwise taps
    std::deque<tap_cell> taps;                  // taps not yet taken, in order
    tap_cell tap_press{};                       // where the press of a coming tap was
    bool tap_pressed = false;                   // a button is down for a tap
};
terminal_data terminal;

// What a signal handler writes to put the terminal back: the terminal's own sequences, looked up
// while it was started, since nothing else can be called safely in a handler.
std::array<char, 256> emergency_reset{};
int emergency_reset_length = 0;

void add_emergency(const char* sequence) {
    if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) return;
    const int length = static_cast<int>(std::strlen(sequence));
    if (emergency_reset_length + length >= static_cast<int>(emergency_reset.size())) return;
    std::memcpy(emergency_reset.data() + emergency_reset_length, sequence, static_cast<size_t>(length));
    emergency_reset_length += length;
}

void emergency_restore(int signal_number) {
    if (terminal.started) {
        if (terminal.output_fd >= 0) [[maybe_unused]]
            const ssize_t written = ::write(terminal.output_fd, emergency_reset.data(),
                                            static_cast<size_t>(emergency_reset_length));
        if (terminal.have_saved_modes) ::tcsetattr(terminal.input_fd, TCSANOW, &terminal.saved_modes);
    }
    stop_error_log();
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

void install_signal_handlers() {
    struct sigaction action {};
    action.sa_handler = emergency_restore;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(signal_number, &action, nullptr);
}

bool window_fits() {
    return LINES >= DISPLAY_ROWS && COLS >= DISPLAY_COLUMNS;
}

void draw_cell(int index) {
    const uint8_t character = terminal.cells[static_cast<size_t>(2 * index)];
    const uint8_t attribute = terminal.cells[static_cast<size_t>(2 * index + 1)];
    const terminal_colour colour = terminal_colour_for(attribute, terminal.mode);
    attr_t attrs = A_NORMAL;
    if (colour.bold) attrs |= A_BOLD;
    if (colour.reverse) attrs |= A_REVERSE;
    const int row = index / DISPLAY_COLUMNS;
    const int col = index % DISPLAY_COLUMNS;
    if (terminal.utf8) {
        wchar_t text[2] = {static_cast<wchar_t>(CP437_UNICODE[character]), L'\0'};
        cchar_t cell;
        setcchar(&cell, text, attrs, colour.pair, nullptr);
        mvwadd_wch(stdscr, row, col, &cell);
    } else {
        const chtype plain = static_cast<chtype>(static_cast<unsigned char>(CP437_ASCII[character]));
        mvwaddch(stdscr, row, col, plain | attrs | COLOR_PAIR(colour.pair));
    }
}

void show_too_small() {
    werase(stdscr);
    curs_set(0);
    terminal.shown_visibility = 0;
    // The notice is wrapped at word boundaries to whatever width the window has.
    const std::string text = TOO_SMALL_TEXT;
    const int width = std::max(COLS, 1);
    int row = 0;
    size_t at = 0;
    while (at < text.size() && row < LINES) {
        size_t end = std::min(text.size(), at + static_cast<size_t>(width));
        if (end < text.size()) {
            const size_t space = text.rfind(' ', end);
            if (space != std::string::npos && space > at) end = space;
        }
        mvwaddnstr(stdscr, row++, 0, text.c_str() + at, static_cast<int>(end - at));
        at = end;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    wrefresh(stdscr);
}

// Draws the whole game screen from the copy: after a resize, or when the window fits again.
void repaint_all() {
    werase(stdscr);
    for (int index = 0; index < DISPLAY_CELLS; ++index) draw_cell(index);
    clearok(curscr, TRUE);
    terminal.shown_visibility = -1;
    terminal.output_pending = true;
}

void send_output() {
    if (!terminal.started || terminal.too_small || !terminal.output_pending) return;
    const int visibility = cursor_visibility_for(terminal.cursor_shape);
    if (visibility != terminal.shown_visibility) {
        curs_set(visibility);
        terminal.shown_visibility = visibility;
    }
    wmove(stdscr, std::clamp(terminal.cursor_row, 0, DISPLAY_ROWS - 1),
          std::clamp(terminal.cursor_col, 0, DISPLAY_COLUMNS - 1));
    wrefresh(stdscr);
    terminal.output_pending = false;
}

void on_resize() {
    if (!window_fits()) {
        terminal.too_small = true;
        show_too_small();
        return;
    }
    terminal.too_small = false;
    repaint_all();
    send_output();
}

void push_mouse_event(const MEVENT& event) {
    int pressed = 0;
    int released = 0;
    if ((event.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) != 0) pressed |= MOUSE_LEFT_BUTTON;
    if ((event.bstate & (BUTTON3_PRESSED | BUTTON3_CLICKED)) != 0) pressed |= MOUSE_RIGHT_BUTTON;
    // A click reported whole is a press followed by its release at the same place.
    if ((event.bstate & (BUTTON1_RELEASED | BUTTON1_CLICKED)) != 0) released |= MOUSE_LEFT_BUTTON;
    if ((event.bstate & (BUTTON3_RELEASED | BUTTON3_CLICKED)) != 0) released |= MOUSE_RIGHT_BUTTON;
    mouse_state state;
    state.x = static_cast<int16_t>(event.x * MOUSE_UNITS_PER_CELL);
    state.y = static_cast<int16_t>(event.y * MOUSE_UNITS_PER_CELL);
    const int held = terminal.mouse_buttons | pressed;
    if (pressed != 0) {
        state.buttons = static_cast<int16_t>(held);
        terminal.mouse_events.push_back(state);
    }
    const int after = held & ~released;
    if (pressed == 0 || after != held) {
        state.buttons = static_cast<int16_t>(after);
        terminal.mouse_events.push_back(state);
    }
    terminal.mouse_buttons = after;
}

// A press and its release on the same cell make a tap; a release elsewhere (a drag) makes none.
void push_tap_event(const MEVENT& event) {
    const tap_cell cell{static_cast<int16_t>(event.y), static_cast<int16_t>(event.x)};
    if ((event.bstate & (BUTTON1_CLICKED | BUTTON3_CLICKED)) != 0) {
        terminal.taps.push_back(cell);
        terminal.tap_pressed = false;
        return;
    }
    if ((event.bstate & (BUTTON1_PRESSED | BUTTON3_PRESSED)) != 0) {
        terminal.tap_press = cell;
        terminal.tap_pressed = true;
    }
    if ((event.bstate & (BUTTON1_RELEASED | BUTTON3_RELEASED)) != 0) {
        if (terminal.tap_pressed && terminal.tap_press == cell) terminal.taps.push_back(cell);
        terminal.tap_pressed = false;
    }
}

void take_one(int result, wint_t character) {
    raw_key key;
    if (result == KEY_CODE_YES) {
        if (character == KEY_RESIZE) {
            on_resize();
            return;
        }
        if (character == KEY_MOUSE) {
            // ncurses hands out the reports of one burst newest first, all behind one KEY_MOUSE: a
            // press and its release typed together must both be seen, in their order.
            std::array<MEVENT, 16> burst{};
            size_t count = 0;
            MEVENT event{};
            while (getmouse(&event) == OK)
                if (count < burst.size()) burst[count++] = event;
            if (!terminal.mouse_reporting || terminal.too_small) return;
            while (count > 0) {
                const MEVENT& next = burst[--count];
                if (terminal.pointer_shown)
                    push_mouse_event(next);
                else
                    push_tap_event(next);
            }
            return;
        }
        key = raw_key_for_curses_key(static_cast<int>(character));
    } else {
        key = raw_key_for_character(static_cast<char32_t>(character));
    }
    // Keys typed while the game cannot be seen would act blindly: they are dropped.
    if (terminal.too_small) return;
    for (int i = 0; i < key.count; ++i) terminal.keys.push_back(key.bytes[static_cast<size_t>(i)]);
}

// A terminal that has gone away (its window closed, its connection dropped) reports a hang-up on its
// input, and every read then returns at once with nothing: waiting for keys would spin for ever. This
// happens without a hang-up signal when the game runs under another user than the terminal's, so it
// ends the game as that signal would.
void end_if_hung_up() {
    pollfd input{terminal.input_fd, POLLIN, 0};
    if (::poll(&input, 1, 0) <= 0 || (input.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0) return;
    restore_terminal();
    std::exit(HANG_UP_STATUS);
}

// Sends pending output, waits up to timeout_ms (0: not at all) for input, and takes in everything
// that has arrived.
void take_input(int32_t timeout_ms) {
    if (!terminal.started) return;
    send_output();
    wint_t character = 0;
    wtimeout(stdscr, std::max<int32_t>(timeout_ms, 0));
    int result = wget_wch(stdscr, &character);
    if (result == ERR) {
        end_if_hung_up();
        return;
    }
    take_one(result, character);
    wtimeout(stdscr, 0);
    while ((result = wget_wch(stdscr, &character)) != ERR) take_one(result, character);
}

int64_t monotonic_ms() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Waits until ready() or until the time is up, sleeping in the terminal's input wait.
template <typename Ready>
bool wait_for_input(int32_t milliseconds, Ready ready) {
    if (ready()) return true;
    const int64_t deadline = monotonic_ms() + std::max<int32_t>(milliseconds, 0);
    for (;;) {
        const int64_t left = deadline - monotonic_ms();
        take_input(static_cast<int32_t>(std::clamp<int64_t>(left, 0, LONG_WAIT_MS)));
        if (ready()) return true;
        if (left <= 0) return false;
    }
}

struct terminal_display_device : display_device {
    void put_cells(int index, const uint8_t* cells, int count) override {
        for (int i = 0; i < count; ++i) {
            const int cell = index + i;
            if (cell < 0 || cell >= DISPLAY_CELLS) continue;
            terminal.cells[static_cast<size_t>(2 * cell)] = cells[2 * i];
            terminal.cells[static_cast<size_t>(2 * cell + 1)] = cells[2 * i + 1];
            if (terminal.started && !terminal.too_small) draw_cell(cell);
        }
        if (count > 0) terminal.output_pending = true;
    }
    void set_cursor(int row, int col) override {
        terminal.cursor_row = row;
        terminal.cursor_col = col;
        terminal.output_pending = true;
    }
    void set_cursor_shape(uint16_t shape) override {
        terminal.cursor_shape = shape;
        terminal.output_pending = true;
    }
    void beep() override {
        if (!terminal.started) return;
        send_output();
        ::beep();
    }
    void flush() override { send_output(); }
};

struct terminal_keyboard_device : keyboard_device {
    bool key_waiting() override {
        if (terminal.keys.empty()) take_input(0);
        return !terminal.keys.empty();
    }
    int read_raw() override {
        while (terminal.keys.empty()) {
            if (!terminal.started) std::exit(1);
            take_input(LONG_WAIT_MS);
        }
        const int byte = terminal.keys.front();
        terminal.keys.pop_front();
        return byte;
    }
    bool wait_key(int32_t milliseconds) override {
        return wait_for_input(milliseconds, [] { return !terminal.keys.empty(); });
    }
};

struct terminal_mouse_device : mouse_device {
    int reset() override {
        terminal.mouse_events.clear();
        terminal.mouse = {};
        terminal.mouse_buttons = 0;
        if (!terminal.started) return 0;
        // The terminal has a mouse when ncurses can switch its reporting on.
        if (!terminal.mouse_reporting) terminal.mouse_reporting = mousemask(MOUSE_EVENTS, nullptr) != 0;
        return terminal.mouse_reporting ? 2 : 0;
    }
    void set_visible(bool visible) override {
        if (!terminal.started || visible == terminal.pointer_shown) return;
        terminal.pointer_shown = visible && terminal.mouse_reporting;
        if (!visible) terminal.mouse_buttons = 0;
        terminal.tap_pressed = false;
    }
    void set_limits(bool vertical, int min, int max) override {
        const size_t base = vertical ? 2 : 0;
        terminal.limits[base] = std::min(min, max);
        terminal.limits[base + 1] = std::max(min, max);
    }
    mouse_state read_state() override {
        if (terminal.mouse_events.empty()) take_input(0);
        if (!terminal.mouse_events.empty()) {
            terminal.mouse = terminal.mouse_events.front();
            terminal.mouse_events.pop_front();
        }
        mouse_state state = terminal.mouse;
        state.x = static_cast<int16_t>(std::clamp<int>(state.x, terminal.limits[0], terminal.limits[1]));
        state.y = static_cast<int16_t>(std::clamp<int>(state.y, terminal.limits[2], terminal.limits[3]));
        return state;
    }
    bool wait_event(int32_t milliseconds) override {
        return wait_for_input(milliseconds, [] {
            return !terminal.keys.empty() || !terminal.mouse_events.empty() || !terminal.taps.empty();
        });
    }
    bool take_tap(tap_cell& tap) override {
        if (terminal.taps.empty()) take_input(0);
        if (terminal.taps.empty()) return false;
        tap = terminal.taps.front();
        terminal.taps.pop_front();
        return true;
    }
    bool reports_taps() override { return terminal.started && terminal.mouse_reporting; }
    void set_text_field(int, int, int) override {}
};

// Calendar time and ticks as the system gives them; a timed wait (a box held up for a few seconds, a
// tone) sleeps in the terminal's input wait, so that a resize meanwhile repaints at once rather than
// after the wait. Keys typed during it are kept for the reads that follow.
struct terminal_clock_device : system_clock {
    void sleep_ms(int32_t milliseconds) override {
        if (!terminal.started) {
            system_clock::sleep_ms(milliseconds);
            return;
        }
        wait_for_input(milliseconds, [] { return false; });
    }
};

terminal_display_device the_display;
terminal_keyboard_device the_keyboard;
terminal_clock_device the_clock;
terminal_mouse_device the_mouse;

colour_mode choose_colour_mode() {
    if (!has_colors() || start_color() == ERR) return COLOUR_MONO;
    // Pair 0 must be light grey on black like the PC's normal text, whatever the terminal's own
    // default colours are.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    if (COLORS >= 16 && COLOR_PAIRS >= colour_pairs_needed(COLOUR_16)) return COLOUR_16;
    if (COLORS >= 8 && COLOR_PAIRS >= colour_pairs_needed(COLOUR_8)) return COLOUR_8;
    return COLOUR_MONO;
}

void define_colour_pairs() {
    const int pairs = colour_pairs_needed(terminal.mode);
    const int foregrounds = terminal.mode == COLOUR_16 ? 16 : 8;
    for (int bg = 0; bg < pairs / foregrounds; ++bg)
        for (int fg = 0; fg < foregrounds; ++fg) {
            const terminal_colour colour =
                terminal_colour_for(static_cast<uint8_t>(bg * 16 + fg), terminal.mode);
            if (colour.pair != 0) init_pair(colour.pair, colour.foreground, colour.background);
        }
}

// Terminals and multiplexers send the cursor and editing keys in either of their two forms whatever
// keypad mode was asked for; both are taken.
void define_other_key_forms() {
    struct key_form {
        const char* sequence;
        int key;
    };
    static const key_form forms[] = {
        {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
        {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
        {"\033[H", KEY_HOME},   {"\033[F", KEY_END},    {"\033OH", KEY_HOME},   {"\033OF", KEY_END},
        {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},  {"\033[8~", KEY_END},
        {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
        {"\033[Z", KEY_BTAB},   {"\033OM", KEY_ENTER},  {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)},
        {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)}, {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},
        {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
    };
    for (const key_form& form : forms)
        if (key_defined(form.sequence) == 0) define_key(form.sequence, form.key);
}

// An exception nothing caught: its message comes after the terminal is back, where it can be read.
void restore_on_terminate() {
    restore_terminal();
    try {
        if (const std::exception_ptr pending = std::current_exception()) std::rethrow_exception(pending);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ochess: %s\n", error.what());
    } catch (...) {
        std::fputs("ochess: an unexpected error\n", stderr);
    }
    std::abort();
}

}  // namespace

bool start_terminal(FILE* output, FILE* input, const char* terminal_type) {
    if (terminal.started) return true;
    terminal = terminal_data{};
    terminal.input_fd = ::fileno(input);
    terminal.output_fd = ::fileno(output);
    terminal.have_saved_modes = ::tcgetattr(terminal.input_fd, &terminal.saved_modes) == 0;
    const char* codeset = nl_langinfo(CODESET);
    terminal.utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    set_escdelay(ESCAPE_DELAY_MS);
    terminal.screen = newterm(terminal_type, output, input);
    if (terminal.screen == nullptr) return false;
    set_term(terminal.screen);
    // A terminal that cannot place the cursor (TERM=dumb, a printing console) would show nothing
    // at all while the game waited for keys: refuse it like an unknown type.
    const char* addressing = tigetstr(const_cast<char*>("cup"));
    if (addressing == nullptr || addressing == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(terminal.screen);
        terminal.screen = nullptr;
        return false;
    }
    terminal.started = true;
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    define_other_key_forms();
    mouseinterval(0);
    // The mouse reports from the start: a click chooses a menu item or answers a wait, and mouse
    // entry takes the squares. Most terminals still select text with Shift held.
    terminal.mouse_reporting = mousemask(MOUSE_EVENTS, nullptr) != 0;
    terminal.mode = choose_colour_mode();
    define_colour_pairs();
    emergency_reset_length = 0;
    add_emergency("\033[?1000l\033[?1002l\033[?1006l");
    add_emergency(tigetstr(const_cast<char*>("sgr0")));
    add_emergency(tigetstr(const_cast<char*>("cnorm")));
    add_emergency(tigetstr(const_cast<char*>("rmkx")));
    add_emergency(tigetstr(const_cast<char*>("rmcup")));
    add_emergency("\r\n");
    if (window_fits())
        repaint_all();
    else
        on_resize();
    send_output();
    return true;
}

void restore_terminal() {
    stop_error_log();
    if (!terminal.started) return;
    if (terminal.mouse_reporting) mousemask(0, nullptr);
    terminal.mouse_reporting = false;
    curs_set(1);
    endwin();
    delscreen(terminal.screen);
    terminal.screen = nullptr;
    terminal.started = false;
    terminal.keys.clear();
    terminal.mouse_events.clear();
    terminal.taps.clear();
}

display_device& terminal_display() {
    return the_display;
}
keyboard_device& terminal_keyboard() {
    return the_keyboard;
}
clock_device& terminal_clock() {
    return the_clock;
}

mouse_device& terminal_mouse() {
    return the_mouse;
}

void install_terminal_devices() {
    std::setlocale(LC_ALL, "");
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fputs("ochess: standard input and output must be a terminal; start the game from one.\n",
                   stderr);
        std::exit(1);
    }
    const char* type = std::getenv("TERM");
    if (!start_terminal(stdout, stdin, nullptr)) {
        std::fprintf(stderr,
                     "ochess: cannot use the terminal type \"%s\"; set TERM to your terminal's type.\n",
                     type != nullptr ? type : "");
        std::exit(1);
    }
    std::atexit(restore_terminal);
    std::set_terminate(restore_on_terminate);
    install_signal_handlers();
    start_error_log();
    while (terminal.too_small) take_input(LONG_WAIT_MS);
    devices.display = &the_display;
    devices.keyboard = &the_keyboard;
    devices.mouse = &the_mouse;
    devices.clock = &the_clock;
    devices.speaker = &the_alsa_speaker;
    devices.printer = &the_cups_printer;
    devices.files = &the_system_files;
    devices.process = &the_system_process;
}
