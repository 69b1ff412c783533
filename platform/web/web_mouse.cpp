// SPDX-License-Identifier: GPL-3.0-or-later
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <deque>

#include "platform/web/web_devices.h"

namespace {

constexpr int DOM_LEFT_BUTTON = 0;   // PointerEvent.button of the main button
constexpr int DOM_RIGHT_BUTTON = 2;  // and of the secondary one

struct web_mouse_data {
    std::deque<mouse_state> events;             // mouse states not yet read, in order
    mouse_state mouse{};                        // the last mouse state read
    int buttons = 0;                            // buttons held according to the events so far
    std::array<int, 4> limits{0, 639, 0, 199};  // horizontal min, max, vertical min, max
    bool reporting = false;                     // the page passes presses on the grid
    std::deque<tap_cell> taps;                  // taps the page passed while the pointer was hidden
};
web_mouse_data web_pointer;

// The page shows the pointer over the grid and passes its presses while visible; otherwise a drag
// over the grid selects text as on any page.
EM_JS(void, show_page_pointer, (int visible), { Module.ochessPage.setPointerVisible(visible != 0); });

// The page opens the device's keyboard when the field's row is tapped.
EM_JS(void, set_page_text_field, (int row, int col, int width),
      { Module.ochessPage.setTextField(row, col, width); });

bool has_key_or_event() {
    return !web_pointer.events.empty() || !web_pointer.taps.empty() || web_key_queued();
}

struct web_mouse_device : mouse_device {
    int reset() override {
        web_pointer.events.clear();
        web_pointer.mouse = {};
        web_pointer.buttons = 0;
        // A page always has a pointer: a mouse, a touch pad or a finger on the screen.
        return 2;
    }
    void set_visible(bool visible) override {
        if (visible == web_pointer.reporting) return;
        web_pointer.reporting = visible;
        if (!visible) {
            web_pointer.buttons = 0;
            web_pointer.events.clear();
        }
        show_page_pointer(visible ? 1 : 0);
    }
    void set_limits(bool vertical, int min, int max) override {
        const size_t base = vertical ? 2 : 0;
        web_pointer.limits[base] = std::min(min, max);
        web_pointer.limits[base + 1] = std::max(min, max);
    }
    mouse_state read_state() override {
        if (web_pointer.events.empty()) take_web_events();
        if (!web_pointer.events.empty()) {
            web_pointer.mouse = web_pointer.events.front();
            web_pointer.events.pop_front();
        }
        mouse_state state = web_pointer.mouse;
        state.x =
            static_cast<int16_t>(std::clamp<int>(state.x, web_pointer.limits[0], web_pointer.limits[1]));
        state.y =
            static_cast<int16_t>(std::clamp<int>(state.y, web_pointer.limits[2], web_pointer.limits[3]));
        return state;
    }
    bool wait_event(int32_t milliseconds) override { return wait_web_input(milliseconds, has_key_or_event); }
    bool take_tap(tap_cell& tap) override {
        if (web_pointer.taps.empty()) take_web_events();
        if (web_pointer.taps.empty()) return false;
        tap = web_pointer.taps.front();
        web_pointer.taps.pop_front();
        return true;
    }
    // A page always has a pointer, and the page passes its taps from the start.
    bool reports_taps() override { return true; }
    void set_text_field(int row, int col, int width) override { set_page_text_field(row, col, width); }
};

web_mouse_device the_mouse;

}  // namespace

void take_web_pointer(int row, int col, int button, bool pressed) {
    if (!web_pointer.reporting) return;
    int bit = 0;
    if (button == DOM_LEFT_BUTTON) bit = MOUSE_LEFT_BUTTON;
    if (button == DOM_RIGHT_BUTTON) bit = MOUSE_RIGHT_BUTTON;
    if (bit == 0) return;
    web_pointer.buttons = pressed ? web_pointer.buttons | bit : web_pointer.buttons & ~bit;
    mouse_state state;
    state.y = static_cast<int16_t>(std::clamp(row, 0, DISPLAY_ROWS - 1) * MOUSE_UNITS_PER_CELL);
    state.x = static_cast<int16_t>(std::clamp(col, 0, DISPLAY_COLUMNS - 1) * MOUSE_UNITS_PER_CELL);
    state.buttons = static_cast<int16_t>(web_pointer.buttons);
    web_pointer.events.push_back(state);
}

void take_web_tap(int row, int col) {
    web_pointer.taps.push_back({static_cast<int16_t>(std::clamp(row, 0, DISPLAY_ROWS - 1)),
                                static_cast<int16_t>(std::clamp(col, 0, DISPLAY_COLUMNS - 1))});
}

mouse_device& web_mouse() {
    return the_mouse;
}
