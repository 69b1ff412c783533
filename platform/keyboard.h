// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Raw keystrokes as the PC console gives them: an ordinary key as its character code, an extended key
// as 0 followed by its PC scan code (72 Up, 59 F1, 15 Shift-Tab...).
struct keyboard_device {
    virtual ~keyboard_device() = default;
    virtual bool key_waiting() = 0;  // true when read_raw would not block; never blocks
    virtual int read_raw() = 0;      // sleeps until a key; an extended key gives 0, then its PC scan code
    virtual bool wait_key(int32_t milliseconds) = 0;  // sleeps until a key is waiting or the time is up
};
