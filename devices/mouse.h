// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The pointer operations of the mouse entry: positions in driver units, 8 per character cell.

struct pointer_data {
    int16_t pointer_buttons = 0;  // buttons reported by the last successful reset; 0 no mouse
};
extern pointer_data pointer;

inline constexpr int POINTER_CLICK = -1;  // what pointer_or_key returns for a click

// Resets the mouse: 1 and the button count in pointer.pointer_buttons when there is one, else 0
// (pointer_buttons is then left as it was).
int pointer_reset();
void pointer_show();
void pointer_hide();
void pointer_limits_x(int min, int max);
void pointer_limits_y(int min, int max);
// With a mouse, the position and the two low button bits; without one, -1, -1 and 0.
void pointer_read(int& y, int& x, int& buttons);
// With a mouse, waits until no button is held; without one, returns at once.
void pointer_wait_release();
// Waits for a key or a click: a key gives its character code, an extended key 256 + its scan code; a
// click gives -1 once the button is released, with the state seen when it was pressed.
int pointer_or_key(int& y, int& x, int& buttons);
