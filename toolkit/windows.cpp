// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/windows.h"

#include <cstdio>
#include <cstring>

#include "platform/devices.h"
#include "toolkit/input_fields.h"

window_data window_state;
window_buffer_table window_buffers;

namespace {

// The pairs of the colour scheme, by selector. The alert's background 15 is taken modulo 8 by
// colour_alert, which gives red on light grey.
// clang-format off
inline constexpr colour_scheme SCHEME_PAIRS = {{
    {7, 1},   // normal
    {15, 4},  // bar
    {14, 1},  // title
    {4, 15},  // alert
    {14, 1},  // prompt
}};
// clang-format on

int attribute_of(int fg, int bg) {
    return (bg << 4 | fg) & 0x7F;
}

void select_scheme(int selector) {
    const colour_pair& pair = window_state.scheme[selector];
    set_colour(pair.fg, pair.bg);
}

void remember_cursor(uint16_t shape) {
    set_cursor_shape(shape);
    window_state.cursor_shape = shape;
}

// Writes one frame row: first at left, middle from left + 1 to right - 1, last at right.
void frame_row(int row, int left, int right, int first, int middle, int last) {
    int attr = window_state.current_attr;
    move_cursor(row, left);
    fill_cells(first, attr, 1);
    move_cursor(row, left + 1);
    fill_cells(middle, attr, right - left - 1);
    move_cursor(row, right);
    fill_cells(last, attr, 1);
}

// The part of a window slot's rectangle that lies on the screen and inside the slot's buffer: rows
// 0 to 24, and no more cells to a row than the buffer has from the rectangle's row onward.
struct slot_area {
    int top;
    int bottom;
    int width;
};

slot_area clip_to_slot(rect area) {
    slot_area clipped{area.top < 0 ? 0 : area.top, area.bottom >= SCREEN_ROWS ? SCREEN_ROWS - 1 : area.bottom,
                      area.right - area.left + 1};
    if (clipped.width > SCREEN_COLUMNS) clipped.width = SCREEN_COLUMNS;
    return clipped;
}

// A slot number out of range is a fault of the program, not of the player: it stops at once. The
// buffers are held for the whole run, so a save never lacks memory.
window_buffer& slot_buffer(int slot) {
    if (slot < 1 || slot > WINDOW_SLOTS)
        devices.process->exit_with_message(INVALID_WINDOW_MESSAGE, FATAL_EXIT_STATUS);
    return window_buffers[slot - 1];
}

}  // namespace

int toolkit_init() {
    display_init();
    show_screen();
    install_tap_keys();
    window_state.scheme = SCHEME_PAIRS;
    colour_normal();
    cursor_off();
    return 1;
}

void toolkit_exit() {}

void print_at(int row, int col, const char* text) {
    move_cursor(row, col);
    write_text(text != nullptr ? text : "", window_state.current_attr, 0);
}

void put_chars(int ch, int count) {
    fill_cells(ch, window_state.current_attr, count);
}

void fill_box(int attr, int ch, int right, int bottom, int left, int top) {
    for (int row = top; row <= bottom; row++) {
        move_cursor(row, left);
        fill_cells(ch, attr, right - left + 1);
    }
}

void clear_area(int top, int left, int bottom, int right) {
    fill_box(window_state.current_attr, ' ', right, bottom, left, top);
}

void frame_window(rect area) {
    // 1. Frames take the remembered pair's own attribute, never its inverse.
    int row_before = screen_state.output_row;
    int col_before = screen_state.output_col;
    set_colour(window_state.pair.fg, window_state.pair.bg);
    frame_row(area.top, area.left, area.right, BOX_TOP_LEFT, BOX_HORIZONTAL, BOX_TOP_RIGHT);
    for (int row = area.top + 1; row <= area.bottom - 1; row++)
        frame_row(row, area.left, area.right, BOX_VERTICAL, ' ', BOX_VERTICAL);
    frame_row(area.bottom, area.left, area.right, BOX_BOTTOM_LEFT, BOX_HORIZONTAL, BOX_BOTTOM_RIGHT);
    move_cursor(row_before, col_before);
}

void frame_divider(rect area, int offset) {
    set_colour(window_state.pair.fg, window_state.pair.bg);
    frame_row(area.top + offset, area.left, area.right, BOX_LEFT_TEE, BOX_HORIZONTAL, BOX_RIGHT_TEE);
}

void titled_frame(int top, int left, int bottom, int right, const char* title) {
    // The bracketed title is at most 81 characters: longer titles are cut.
    std::array<char, 82> bracketed{};
    std::snprintf(bracketed.data(), bracketed.size(), "[%s]", title != nullptr ? title : "");
    int length = static_cast<int>(std::strlen(bracketed.data()));
    frame_window(make_rect(top, left, bottom, right));
    colour_title();
    print_at(top, left + ((right - left) / 2 - length / 2) + 1, bracketed.data());
    colour_normal();
}

void screen_frame() {
    frame_window(FULL_SCREEN_FRAME);
}

void help_frame() {
    screen_frame();
    frame_divider(FULL_SCREEN_FRAME, HELP_DIVIDER_OFFSET);
}

void set_colour(int fg, int bg) {
    window_state.pair = {static_cast<int16_t>(fg), static_cast<int16_t>(bg)};
    window_state.current_attr = static_cast<int16_t>(attribute_of(fg, bg));
}

void reverse_colour() {
    window_state.current_attr =
        static_cast<int16_t>(attribute_of(window_state.pair.bg, window_state.pair.fg));
}

void colour_normal() {
    select_scheme(SCHEME_NORMAL);
}

void colour_bar() {
    select_scheme(SCHEME_BAR);
}

void colour_title() {
    select_scheme(SCHEME_TITLE);
}

void colour_alert() {
    const colour_pair& pair = window_state.scheme[SCHEME_ALERT];
    set_colour(pair.fg, pair.bg % 8);
}

void colour_prompt() {
    select_scheme(SCHEME_PROMPT);
}

void cursor_off() {
    remember_cursor(CURSOR_SHAPE_HIDDEN);
}

void cursor_block() {
    remember_cursor(CURSOR_SHAPE_BLOCK);
}

void cursor_underline() {
    remember_cursor(CURSOR_SHAPE_UNDERLINE);
}

// Rows off the screen and cells past a buffer row's end are left out, the same way on saving and on
// restoring.
void save_window(int slot, rect area) {
    window_buffer& buffer = slot_buffer(slot);
    const slot_area rows = clip_to_slot(area);
    for (int row = rows.top; row <= rows.bottom; row++) {
        move_cursor(row, area.left);
        read_cells(&buffer[row * ROW_BYTES], rows.width);
    }
    window_state.slot_used[slot] = 1;
}

// The cells go back even while output is deferred, and the slot is empty again.
void restore_window(int slot, rect area) {
    window_buffer& buffer = slot_buffer(slot);
    const slot_area rows = clip_to_slot(area);
    for (int row = rows.top; row <= rows.bottom; row++) {
        move_cursor(row, area.left);
        write_cells(&buffer[row * ROW_BYTES], rows.width);
    }
    window_state.slot_used[slot] = 0;
}

void display_state(int op) {
    if (op == 0) {
        window_state.saved_pair = window_state.pair;
        window_state.saved_attr = window_state.current_attr;
        window_state.saved_shape = window_state.cursor_shape;
        push_position();
    } else if (op == 1) {
        window_state.pair = window_state.saved_pair;
        window_state.current_attr = window_state.saved_attr;
        remember_cursor(window_state.saved_shape);
        pop_position();
    }
}
