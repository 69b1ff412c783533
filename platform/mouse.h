// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

inline constexpr int MOUSE_UNITS_PER_CELL = 8;  // driver units per character cell, both axes

inline constexpr int MOUSE_LEFT_BUTTON = 1;   // bit 0 of the button bits
inline constexpr int MOUSE_RIGHT_BUTTON = 2;  // bit 1

// What the mouse shows at one moment, in driver units (column * 8, row * 8).
struct mouse_state {
    int16_t y = 0;        // vertical position
    int16_t x = 0;        // horizontal position
    int16_t buttons = 0;  // button bits held down now; 0 none
    bool operator==(const mouse_state&) const = default;
};

// A tap: a press and a release of a button on one cell while the pointer is hidden, which the
// toolkit reads as a key (a menu item chosen, a Y/N question answered, a wait ended).
struct tap_cell {
    int16_t row = 0;  // the cell tapped
    int16_t col = 0;
    bool operator==(const tap_cell&) const = default;
};

// The pointing device of the terminal. While the pointer is shown (mouse entry) its presses and
// releases come as states; while it is hidden, as taps.
struct mouse_device {
    virtual ~mouse_device() = default;
    virtual int reset() = 0;                     // number of buttons; 0 when there is no mouse
    virtual void set_visible(bool visible) = 0;  // shows the pointer and reports clicks, or stops both
    virtual void set_limits(bool vertical, int min, int max) = 0;  // keeps the position in [min, max]
    virtual mouse_state read_state() = 0;  // position and buttons now, after the events that came in
    // Sleeps until a key or a mouse event is waiting or the time is up; true when something is waiting.
    virtual bool wait_event(int32_t milliseconds) = 0;
    virtual bool take_tap(tap_cell& tap) = 0;  // the oldest tap not yet taken; false when there is none
    virtual bool reports_taps() = 0;           // taps can come, so a wait for a key waits for them too
    // The field that typed text goes to now (width 0: none), so that a tap on it can bring up a touch
    // screen's keyboard.
    virtual void set_text_field(int row, int col, int width) = 0;
};
