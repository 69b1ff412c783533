// SPDX-License-Identifier: GPL-3.0-or-later
#include <emscripten.h>

#include <array>
#include <cstdint>

#include "platform/code_page_437.h"
#include "platform/web/web_devices.h"

namespace {

constexpr int CURSOR_HIDDEN = 0;  // how the page draws the cursor
constexpr int CURSOR_UNDERLINE = 1;
constexpr int CURSOR_BLOCK = 2;
constexpr uint32_t ALL_ROWS = (1u << DISPLAY_ROWS) - 1;

struct web_screen_data {
    std::array<uint16_t, DISPLAY_CELLS> text{};       // each cell's character as Unicode (all in the BMP)
    std::array<uint8_t, DISPLAY_CELLS> attributes{};  // each cell's PC attribute
    uint32_t changed_rows = ALL_ROWS;                 // bit r: row r differs from what the page shows
    int cursor_row = 0;                               // the hardware cursor the game asked for
    int cursor_col = 0;
    uint16_t cursor_shape = CURSOR_SHAPE_UNDERLINE;
    int shown_cursor_row = -1;  // the row on which the page shows the cursor; -1 none
};
web_screen_data web_screen = [] {
    web_screen_data screen;
    screen.text.fill(static_cast<uint16_t>(CP437_UNICODE[0]));
    return screen;
}();

// The page redraws the rows whose bits are set, from the two arrays, and puts the cursor there.
EM_JS(void, show_page_rows,
      (const uint16_t* text, const uint8_t* attributes, uint32_t rows, int cursor_row, int cursor_col,
       int cursor_kind),
      {
          Module.ochessPage.showRows(HEAPU16.subarray(text >> 1, (text >> 1) + 2000),
                                     HEAPU8.subarray(attributes, attributes + 2000), rows, cursor_row,
                                     cursor_col, cursor_kind);
      });

// A short tone for the console bell; it does not hold the game up.
EM_JS(void, page_beep, (), { Module.ochessPage.beep(); });

// Hidden with bit 5 of the high byte; a cursor of more than two scan lines is a block, else the
// PC's thin underline.
int cursor_kind_for(uint16_t shape) {
    if ((shape & CURSOR_SHAPE_HIDDEN) != 0) return CURSOR_HIDDEN;
    const int first = (shape >> 8) & 0x1F;
    const int last = shape & 0x1F;
    return last - first >= 2 ? CURSOR_BLOCK : CURSOR_UNDERLINE;
}

// The cursor is drawn inside its row: moving it redraws the row it leaves and the row it enters.
void mark_cursor_rows() {
    if (web_screen.shown_cursor_row >= 0) web_screen.changed_rows |= 1u << web_screen.shown_cursor_row;
    if (web_screen.cursor_row >= 0 && web_screen.cursor_row < DISPLAY_ROWS)
        web_screen.changed_rows |= 1u << web_screen.cursor_row;
}

struct web_display_device : display_device {
    void put_cells(int index, const uint8_t* cells, int count) override {
        for (int i = 0; i < count; ++i) {
            const int cell = index + i;
            if (cell < 0 || cell >= DISPLAY_CELLS) continue;
            const auto at = static_cast<size_t>(cell);
            web_screen.text[at] = static_cast<uint16_t>(CP437_UNICODE[cells[2 * i]]);
            web_screen.attributes[at] = cells[2 * i + 1];
            web_screen.changed_rows |= 1u << (cell / DISPLAY_COLUMNS);
        }
    }
    void set_cursor(int row, int col) override {
        if (row == web_screen.cursor_row && col == web_screen.cursor_col) return;
        mark_cursor_rows();
        web_screen.cursor_row = row;
        web_screen.cursor_col = col;
        mark_cursor_rows();
    }
    void set_cursor_shape(uint16_t shape) override {
        if (shape == web_screen.cursor_shape) return;
        web_screen.cursor_shape = shape;
        mark_cursor_rows();
    }
    void beep() override { page_beep(); }
    void flush() override { show_web_screen(); }
};

web_display_device the_display;

}  // namespace

void show_web_screen() {
    if (web_screen.changed_rows == 0) return;
    const int kind = cursor_kind_for(web_screen.cursor_shape);
    const bool on_screen = web_screen.cursor_row >= 0 && web_screen.cursor_row < DISPLAY_ROWS &&
                           web_screen.cursor_col >= 0 && web_screen.cursor_col < DISPLAY_COLUMNS;
    const int row = on_screen && kind != CURSOR_HIDDEN ? web_screen.cursor_row : -1;
    show_page_rows(web_screen.text.data(), web_screen.attributes.data(), web_screen.changed_rows, row,
                   web_screen.cursor_col, kind);
    web_screen.changed_rows = 0;
    web_screen.shown_cursor_row = row;
}

display_device& web_display() {
    return the_display;
}
