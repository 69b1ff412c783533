// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/mouse.h"

#include "platform/devices.h"

pointer_data pointer;

namespace {

// How long one wait for input lasts before the loop looks again; input ends it at once.
constexpr int32_t INPUT_WAIT_MS = 1000;

}  // namespace

int pointer_reset() {
    const int buttons = devices.mouse->reset();
    if (buttons == 0) return 0;
    pointer.pointer_buttons = static_cast<int16_t>(buttons);
    return 1;
}

void pointer_show() {
    if (pointer.pointer_buttons != 0) devices.mouse->set_visible(true);
}

void pointer_hide() {
    if (pointer.pointer_buttons != 0) devices.mouse->set_visible(false);
}

void pointer_limits_x(int min, int max) {
    if (pointer.pointer_buttons != 0) devices.mouse->set_limits(false, min, max);
}

void pointer_limits_y(int min, int max) {
    if (pointer.pointer_buttons != 0) devices.mouse->set_limits(true, min, max);
}

void pointer_read(int& y, int& x, int& buttons) {
    if (pointer.pointer_buttons == 0) {
        y = -1;
        x = -1;
        buttons = 0;
        return;
    }
    const mouse_state state = devices.mouse->read_state();
    y = state.y;
    x = state.x;
    buttons = state.buttons & 3;
}

void pointer_wait_release() {
    if (pointer.pointer_buttons == 0) return;
    while ((devices.mouse->read_state().buttons & 3) != 0) devices.mouse->wait_event(INPUT_WAIT_MS);
}

int pointer_or_key(int& y, int& x, int& buttons) {
    buttons = 0;
    for (;;) {
        // 1. A key comes first, even while a button is held.
        if (devices.keyboard->key_waiting()) {
            const int key = devices.keyboard->read_raw();
            if (key == 0) return 256 + devices.keyboard->read_raw();
            return key;
        }
        // 2. A press: the state as it was seen, returned once the button is let go.
        pointer_read(y, x, buttons);
        if (buttons != 0) {
            pointer_wait_release();
            return POINTER_CLICK;
        }
        // 3. Nothing yet: sleep until input arrives instead of polling.
        if (pointer.pointer_buttons == 0)
            devices.keyboard->wait_key(INPUT_WAIT_MS);
        else
            devices.mouse->wait_event(INPUT_WAIT_MS);
    }
}
