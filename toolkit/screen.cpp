// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/screen.h"

#include <cstring>

#include "platform/devices.h"

screen_data screen_state;

namespace {

// How many of count cells from index lie before the end of the screen; writes stop at its last cell.
int cut_at_screen_end(int index, int count) {
    if (index + count > SCREEN_CELLS) count = SCREEN_CELLS - index;
    return count;
}

// Stores one cell in the image that receives output now and, when output is live, in the display.
// Cells before the start of the screen (a negative position) are dropped.
void store_cell(int index, uint8_t ch, uint8_t attr) {
    if (index < 0 || index >= SCREEN_CELLS) return;
    screen_cells& image = screen_state.output_live != 0 ? screen_state.screen_image : screen_state.back_image;
    image[CELL_BYTES * index] = ch;
    image[CELL_BYTES * index + 1] = attr;
}

// Sends the cells first to first + count - 1 of screen_image to the display, clipped to the screen.
void show_cells(int first, int count) {
    if (first < 0) {
        count += first;
        first = 0;
    }
    if (first + count > SCREEN_CELLS) count = SCREEN_CELLS - first;
    if (count <= 0) return;
    devices.display->put_cells(first, &screen_state.screen_image[CELL_BYTES * first], count);
}

// Puts the output position at a cell index, as move_cursor would from its row and column.
void move_to_index(int index) {
    move_cursor(index / SCREEN_COLUMNS, index % SCREEN_COLUMNS);
}

}  // namespace

void display_init() {
    // One path serves every display here: the device takes whole runs of cells.
    screen_state = {};
    screen_state.output_live = 0;
    move_cursor(0, 0);
}

void show_screen() {
    if (screen_state.output_live != 0) return;
    screen_state.output_live = 1;
    push_position();
    move_cursor(0, 0);
    screen_state.screen_image = screen_state.back_image;
    show_cells(0, SCREEN_CELLS);
    pop_position();
}

void move_cursor(int row, int col) {
    if (row >= SCREEN_ROWS) row = 0;
    screen_state.output_row = static_cast<int16_t>(row);
    screen_state.output_col = static_cast<int16_t>(col);
    screen_state.cell_index = row * SCREEN_COLUMNS + col;
    if (screen_state.output_live == 0) return;
    // The hardware cursor can only stand on the screen; an off-screen position leaves it where it is.
    int index = screen_state.cell_index;
    if (index >= 0 && index < SCREEN_CELLS)
        devices.display->set_cursor(index / SCREEN_COLUMNS, index % SCREEN_COLUMNS);
}

void push_position() {
    if (screen_state.stack_index <= 0) screen_state.stack_index = POSITION_STACK_SIZE;
    screen_state.stack_index = static_cast<int16_t>(screen_state.stack_index - 1);
    int entry = screen_state.output_row * 256 + (screen_state.output_col & 0xFF);
    screen_state.position_stack[screen_state.stack_index] = static_cast<uint16_t>(entry);
}

void pop_position() {
    if (screen_state.stack_index >= POSITION_STACK_SIZE) screen_state.stack_index = 0;
    int entry = screen_state.position_stack[screen_state.stack_index];
    int row = static_cast<int16_t>(entry) >> 8;  // the row is signed: the high byte, sign-extended
    int col = entry & 0xFF;
    screen_state.stack_index = static_cast<int16_t>(screen_state.stack_index + 1);
    move_cursor(row, col);
}

void next_cell() {
    int row = screen_state.output_row;
    int col = screen_state.output_col + 1;
    if (col >= SCREEN_COLUMNS) {
        col = 0;
        row++;
    }
    if (row >= SCREEN_ROWS) row = 0;
    move_cursor(row, col);
}

void write_text(const char* text, int attr, int count) {
    int index = screen_state.cell_index;
    if (text != nullptr) count = static_cast<int>(std::strlen(text));
    if (count < 0) count = 0;
    count = cut_at_screen_end(index, count);
    // A write cut at the end of the screen leaves the position on cell 2000, which is (0, 0).
    int end = index + count;
    if (count < 0) count = 0;
    const screen_cells& image =
        screen_state.output_live != 0 ? screen_state.screen_image : screen_state.back_image;
    for (int i = 0; i < count; i++) {
        int cell = index + i;
        // With no text only the attribute changes: the character is the one already there.
        uint8_t ch = text != nullptr ? static_cast<uint8_t>(text[i])
                                     : (cell >= 0 ? image[CELL_BYTES * cell] : static_cast<uint8_t>(' '));
        store_cell(cell, ch, static_cast<uint8_t>(attr));
    }
    if (screen_state.output_live != 0) show_cells(index, count);
    move_to_index(end);
}

void fill_cells(int ch, int attr, int count) {
    if (count < 1) return;
    int index = screen_state.cell_index;
    count = cut_at_screen_end(index, count);
    for (int i = 0; i < count; i++)
        store_cell(index + i, static_cast<uint8_t>(ch), static_cast<uint8_t>(attr));
    if (screen_state.output_live != 0) show_cells(index, count);
    move_cursor(screen_state.output_row, screen_state.output_col);
}

void read_cells(uint8_t* buffer, int count) {
    int index = screen_state.cell_index;
    count = cut_at_screen_end(index, count);
    for (int i = 0; i < count; i++) {
        int cell = index + i;
        if (cell < 0) continue;
        buffer[CELL_BYTES * i] = screen_state.screen_image[CELL_BYTES * cell];
        buffer[CELL_BYTES * i + 1] = screen_state.screen_image[CELL_BYTES * cell + 1];
    }
}

void write_cells(const uint8_t* buffer, int count) {
    int index = screen_state.cell_index;
    if (count < 0) count = 0;
    count = cut_at_screen_end(index, count);
    int end = index + count;
    if (count < 0) count = 0;
    // These cells go to the display even while output is deferred: they put back what was there.
    for (int i = 0; i < count; i++) {
        int cell = index + i;
        if (cell < 0) continue;
        screen_state.screen_image[CELL_BYTES * cell] = buffer[CELL_BYTES * i];
        screen_state.screen_image[CELL_BYTES * cell + 1] = buffer[CELL_BYTES * i + 1];
    }
    show_cells(index, count);
    move_to_index(end);
}

void set_cursor_shape(uint16_t shape) {
    devices.display->set_cursor_shape(shape);
}
