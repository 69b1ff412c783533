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

// The pointing device of the terminal.
struct mouse_device {
    virtual ~mouse_device() = default;
    virtual int reset() = 0;                     // number of buttons; 0 when there is no mouse
    virtual void set_visible(bool visible) = 0;  // shows the pointer and reports clicks, or stops both
    virtual void set_limits(bool vertical, int min, int max) = 0;  // keeps the position in [min, max]
    virtual mouse_state read_state() = 0;  // position and buttons now, after the events that came in
    // Sleeps until a key or a mouse event is waiting or the time is up; true when something is waiting.
    virtual bool wait_event(int32_t milliseconds) = 0;
};
