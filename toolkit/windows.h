// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/screen.h"

// The toolkit's drawing interface: text at a place, blank boxes, double-line frames, the fixed colour
// scheme, the cursor shapes, screen rectangles kept in numbered window slots, and the drawing state
// saved around a pop-up.

// A screen rectangle, all four sides inclusive.
struct rect {
    int16_t top = 0;     // first row
    int16_t left = 0;    // first column
    int16_t bottom = 0;  // last row
    int16_t right = 0;   // last column
    bool operator==(const rect&) const = default;
};

// The rectangle with these sides, for sides worked out at run time.
inline constexpr rect make_rect(int top, int left, int bottom, int right) {
    return {static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
            static_cast<int16_t>(right)};
}

// A foreground and background colour of the PC text palette, 0 to 15 each.
struct colour_pair {
    int16_t fg = 0;  // foreground colour
    int16_t bg = 0;  // background colour
    bool operator==(const colour_pair&) const = default;
};

// The five pairs of the colour scheme, by selector.
enum colour_scheme_index : int16_t {
    SCHEME_NORMAL = 0,  // light grey on blue: ordinary text
    SCHEME_BAR = 1,     // bright white on red: the selection bar of menus
    SCHEME_TITLE = 2,   // yellow on blue: frame titles, field labels
    SCHEME_ALERT = 3,   // red on light grey: error boxes and alert lines
    SCHEME_PROMPT = 4,  // yellow on blue: the help line and the title page's opening lines
    SCHEME_SIZE = 5,
};
using colour_scheme = std::array<colour_pair, SCHEME_SIZE>;

inline constexpr int16_t WINDOW_SLOTS = 10;                // slots 1 to 10
inline constexpr int16_t NO_WINDOW_SLOT = 0;               // below the first slot number
inline constexpr rect FULL_SCREEN_FRAME = {0, 0, 24, 78};  // the frame of screen_frame and help_frame
inline constexpr int HELP_DIVIDER_OFFSET = 22;             // help_frame's divider: row 22

// The box-drawing characters of code page 437 that frames use.
inline constexpr uint8_t BOX_TOP_LEFT = 0xC9;
inline constexpr uint8_t BOX_TOP_RIGHT = 0xBB;
inline constexpr uint8_t BOX_BOTTOM_LEFT = 0xC8;
inline constexpr uint8_t BOX_BOTTOM_RIGHT = 0xBC;
inline constexpr uint8_t BOX_HORIZONTAL = 0xCD;
inline constexpr uint8_t BOX_VERTICAL = 0xBA;
inline constexpr uint8_t BOX_LEFT_TEE = 0xCC;
inline constexpr uint8_t BOX_RIGHT_TEE = 0xB9;
inline constexpr uint8_t BOX_UP_TEE = 0xCA;    // a vertical line meeting a horizontal one from below
inline constexpr uint8_t BOX_DOWN_TEE = 0xCB;  // a vertical line meeting a horizontal one from above

// A window slot number outside 1 to 10 is a fault of the program: this goes to standard output and
// the program ends with status 1.
inline constexpr const char* INVALID_WINDOW_MESSAGE = "Invalid window number.";
inline constexpr int FATAL_EXIT_STATUS = 1;

// One saved rectangle, laid out as a full screen: row r of it from byte r * 160, first cell first.
using window_buffer = std::array<uint8_t, SCREEN_BYTES>;

struct window_data {
    colour_pair pair{};         // the pair last given to set_colour
    int16_t current_attr = 0;   // the attribute of all output: (bg << 4 | fg) & 0x7F
    uint16_t cursor_shape = 0;  // the shape last set by a cursor operation; 0 before the first
    colour_scheme scheme{};     // set once by toolkit_init
    colour_pair saved_pair{};   // the drawing state kept by display_state(0)
    int16_t saved_attr = 0;
    uint16_t saved_shape = 0;
    std::array<int16_t, WINDOW_SLOTS + 1> slot_used{};  // by slot number (index 0 unused): 1 holds a save
};
extern window_data window_state;  // the drawing state of the whole program

// The rectangles saved in the slots, by slot number - 1. Held for the whole run, so that opening a
// pop-up never needs memory it might not get.
using window_buffer_table = std::array<window_buffer, WINDOW_SLOTS>;
extern window_buffer_table window_buffers;

// Starts the screen (the display path, then live output), sets the colour scheme, selects
// colour_normal and hides the cursor. Called once before any other screen operation; returns 1.
int toolkit_init();

// Does nothing; the main program calls it last.
void toolkit_exit();

// Writes text in current_attr from (row, col); the output position ends after the text.
void print_at(int row, int col, const char* text);

// Writes count copies of ch in current_attr from the output position, which does not move.
void put_chars(int ch, int count);

// Fills the rectangle with ch in attr, row by row (note the argument order); the output position
// ends at (bottom, left).
void fill_box(int attr, int ch, int right, int bottom, int left, int top);

// Blanks the rectangle in current_attr.
void clear_area(int top, int left, int bottom, int right);

// Draws a double-line frame around a blanked inside in the remembered pair's attribute (so a
// reverse_colour does not reach frames), which becomes current_attr; the output position stays.
// The frame needs at least one inner row.
void frame_window(rect area);

// Draws a divider across the frame at row top + offset, joined to its sides by tees, in the
// remembered pair's attribute; the output position ends at (top + offset, right).
void frame_divider(rect area, int offset);

// Draws a frame with "[title]" centred on its top line in colour_title; leaves colour_normal selected.
void titled_frame(int top, int left, int bottom, int right, const char* title);

// The frame around the whole screen, and the same with the help viewer's divider on row 22.
void screen_frame();
void help_frame();

// Remembers the pair and sets current_attr = (bg << 4 | fg) & 0x7F: bit 7 is never set.
void set_colour(int fg, int bg);

// Sets current_attr to the remembered pair swapped; the pair itself stays.
void reverse_colour();

// Select a pair of the colour scheme.
void colour_normal();
void colour_bar();
void colour_title();
void colour_alert();
void colour_prompt();

// Set and remember the cursor shape: hidden, a full block, a thin underline.
void cursor_off();
void cursor_block();
void cursor_underline();

// Saves what the rectangle covers into slot 1 to 10, for a pop-up drawn over it. Each save must be
// followed by its own restore_window with the same slot and rectangle. A slot outside 1 to 10 ends the
// program with "Invalid window number." and status 1.
void save_window(int slot, rect area);

// Puts the slot's rectangle back and empties the slot; the output position ends after the last cell
// written. A slot outside 1 to 10 ends the program as save_window does.
void restore_window(int slot, rect area);

// 0 saves the colour pair, current_attr, the cursor shape and the output position; 1 restores them
// all; any other value does nothing. One state is kept: a second save replaces the first.
void display_state(int op);
