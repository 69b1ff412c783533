// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/game_screen/screen_fixture.h"

#include <cctype>

#include "control/new_game.h"
#include "devices/mouse.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/board_display.h"
#include "game_screen/move_entry.h"
#include "game_screen/pointer_entry.h"
#include "game_screen/thinking_display.h"
#include "platform/code_page_437.h"
#include "position/board_model.h"
#include "position/make_unmake.h"
#include "search/computer_turn.h"
#include "toolkit/windows.h"

namespace {

// Blank cells come back as spaces, so tests can compare a row with a short literal; a row of
// nothing but spaces becomes "".
std::string trim_right(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Both column bounds are inclusive. One cell can take several bytes in UTF-8, so the length of the
// result is not a number of columns.
std::string cells_text(const memory_display& display, int row, int first, int last) {
    std::string text;
    for (int col = first; col <= last; col++) {
        char utf8[4];
        const int length = cp437_to_utf8(display.character(row, col), utf8);
        text.append(utf8, static_cast<size_t>(length));
    }
    return text;
}

// A screen equal to the last one kept is dropped, so a long run of sleeps on the same picture adds
// one entry. A picture that comes back after a different one is kept again.
void keep_screen(const memory_display& display, std::vector<std::string>& screens) {
    std::string text = display.screen_text();
    if (screens.empty() || screens.back() != text) screens.push_back(std::move(text));
}

}  // namespace

// The copy is taken before the wait, so it holds what the user would be looking at during the
// sleep.
void watching_clock::sleep_ms(int32_t milliseconds) {
    keep_screen(*display, *screens);
    inner->sleep_ms(milliseconds);
}

// Copied before the key is fetched, because the program may take its box down as soon as it has
// the key.
int watching_keyboard::read_raw() {
    keep_screen(*display, *screens);
    return inner->read_raw();
}

// Needs dev, so it must come after SetUp. The wrappers pass the calls on to the memory devices, so
// scripted keys and sleep counters keep working through dev.
void game_screen_test::watch_screen() {
    watch_clock.inner = &dev->clock;
    watch_clock.display = &dev->display;
    watch_clock.screens = &screens;
    watch_keyboard.inner = &dev->keyboard;
    watch_keyboard.display = &dev->display;
    watch_keyboard.screens = &screens;
    devices.clock = &watch_clock;
    devices.keyboard = &watch_keyboard;
}

bool game_screen_test::seen(const std::string& text) const {
    for (const std::string& screen : screens) {
        if (screen.find(text) != std::string::npos) return true;
    }
    return false;
}

// These are globals that outlive a test, so whatever one test changes must be put back here for
// the next. A test may also call this again to start afresh in mid-run.
void game_screen_test::SetUp() {
    dev = &install_memory_devices();
    screens.clear();
    toolkit_init();
    init_distances();
    build_ray_tables();
    reset_game_state();
    last_played = -1;
    irreversible_at = 0;
    game_state.human_side = WHITE;
    game_state.computer_side = BLACK;
    game_state.game_over = 0;
    game_state.back_to_menu = 0;
    user_options.announce_openings = 1;
    user_options.show_thinking = 1;
    user_options.think_ahead = 0;
    user_options.sound_on = 1;
    user_options.alarm_on = 0;
    thinking = {};
    move_entry = {};
    move_entry.input_method = INPUT_TYPED;
    pointer_entry = {};
    turn = {};
    pointer = {};
    for (auto& entry : game_record.entries) entry = {};
    // The board has to be on the screen first, since place draws its 64 squares over it.
    draw_board(1);
    place("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
}

void game_screen_test::place(const char* board) {
    int rank = 7;
    int file = 0;
    for (const char* p = board; *p != 0 && *p != ' '; p++) {
        if (*p == '/') {
            rank--;
            file = 0;
        } else if (*p >= '1' && *p <= '8') {
            for (int i = 0; i < *p - '0'; i++) {
                position.board[square_at(rank, file)].kind = NO_PIECE;
                position.board[square_at(rank, file)].side = NEUTRAL;
                file++;
            }
        } else {
            // The index in this string is the piece code: p gives 1, n gives 2, up to k with 6.
            // The leading space keeps 0 away from the letters.
            static const std::string KINDS = " pnbrqk";
            const int square = square_at(rank, file++);
            position.board[square].kind =
                static_cast<int16_t>(KINDS.find(static_cast<char>(std::tolower(*p))));
            position.board[square].side = static_cast<int16_t>(std::isupper(*p) ? WHITE : BLACK);
        }
    }
    // A piece on its own starting square counts as unmoved. In "3k4/8/8/8/8/8/8/4K3" the king on
    // e1 gets 0, while the king on d8 stands on the queen's square and gets 10.
    for (int square = 0; square < SQUARE_COUNT; square++) {
        position.touch_count[square] = position.board[square].kind == start_kind[square] &&
                                               position.board[square].side == start_side[square]
                                           ? 0
                                           : 10;
    }
    position.castled_flag = {};
    refresh_position_data();
    // Empty squares are drawn too, which wipes the pieces of the position shown before.
    for (int square = 0; square < SQUARE_COUNT; square++) {
        draw_square(square, position.board[square].side, position.board[square].kind);
    }
}

std::string game_screen_test::board_row(int r) const {
    return trim_right(cells_text(dev->display, r, 0, 49));
}
std::string game_screen_test::panel_row(int r) const {
    return trim_right(cells_text(dev->display, r, 50, 79));
}
std::string game_screen_test::row(int r) const {
    return trim_right(cells_text(dev->display, r, 0, 79));
}

void game_screen_test::type(const char* text, bool enter) {
    dev->keyboard.push_text(text);
    if (enter) dev->keyboard.push_char(13);
}

// The rows are joined by bars with none after the last, so three rows give two bars.
std::string square_rows(const memory_display& display, int square) {
    const square_place& place = board_display.square_layout[square];
    std::string text;
    for (int i = 0; i < SQUARE_HEIGHT; i++) {
        text += cells_text(display, place.top + i, place.left, place.left + SQUARE_WIDTH - 1);
        if (i < SQUARE_HEIGHT - 1) text += "|";
    }
    return text;
}
