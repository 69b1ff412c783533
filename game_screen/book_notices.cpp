// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_screen/book_notices.h"

#include <array>
#include <cstring>

#include "book/opening_book.h"
#include "devices/sounds.h"
#include "game/game_state.h"
#include "game_screen/panel.h"
#include "platform/devices.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace {

// The reader shows its progress on the bottom report row of the panel, and a chosen opening is
// announced in a box of its own.
inline constexpr int NOTICE_WIDTH = 24;  // blanks that clear the notice and "Initializing ..."
inline constexpr rect READING_FRAME = {10, 5, 12, 75};
inline constexpr int READING_NAME_COL = 7;     // where each name is shown as it is stored
inline constexpr int READING_NAME_WIDTH = 53;  // blanks that clear the name shown last
inline constexpr rect ANNOUNCE_FRAME = {11, 10, 13, 60};
inline constexpr int ANNOUNCE_CENTRE = 35;  // column the announced name is centred on
inline constexpr int ANNOUNCE_SECONDS = 5;
inline constexpr int READING_SLOT = 1;
inline constexpr int ANNOUNCE_SLOT = 3;

void put_spaces_at(int row, int col, int count) {
    std::array<char, SCREEN_COLUMNS + 1> blanks{};
    for (int i = 0; i < count && i < SCREEN_COLUMNS; ++i) blanks[static_cast<std::size_t>(i)] = ' ';
    print_at(row, col, blanks.data());
}

// The name announced last is compared as the text it is: a longer or shorter one differs.
bool same_opening_name(const char* name) {
    const std::size_t length = std::strlen(name);
    return std::strlen(game_state.opening_shown.data()) == length &&
           std::memcmp(game_state.opening_shown.data(), name, length) == 0;
}

void announce_opening(const char* name) {
    std::strncpy(game_state.opening_shown.data(), name, game_state.opening_shown.size() - 1);
    game_state.opening_shown.back() = 0;
    save_window(ANNOUNCE_SLOT, ANNOUNCE_FRAME);
    frame_window(ANNOUNCE_FRAME);
    colour_title();
    print_at(ANNOUNCE_FRAME.top + 1, ANNOUNCE_CENTRE - static_cast<int>(std::strlen(name)) / 2, name);
    colour_normal();
    wait_seconds(ANNOUNCE_SECONDS);
    restore_window(ANNOUNCE_SLOT, ANNOUNCE_FRAME);
}

// The notice, then a box that shows each opening's name as it is stored.
void show_reading(void*) {
    colour_title();
    print_at(REPORT_BOTTOM, PANEL_LEFT, "Reading Opening Book ...");
    save_window(READING_SLOT, READING_FRAME);
    frame_window(READING_FRAME);
}

void show_stored(void*, const char* name) {
    put_spaces_at(READING_FRAME.top + 1, READING_NAME_COL, READING_NAME_WIDTH);
    print_at(READING_FRAME.top + 1, READING_NAME_COL, name);
}

void close_reading(void*) {
    restore_window(READING_SLOT, READING_FRAME);
    colour_normal();
}

}  // namespace

void read_book() {
    if (!read_book_file(devices.files, {nullptr, show_reading, show_stored, close_reading})) return;
    put_spaces_at(REPORT_BOTTOM, PANEL_LEFT, NOTICE_WIDTH);
    colour_normal();
}

void announce_book_opening(const char* name) {
    if (name != nullptr && user_options.announce_openings != 0 && !same_opening_name(name))
        announce_opening(name);
}
