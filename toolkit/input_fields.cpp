// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/input_fields.h"

#include <array>
#include <cstring>

#include "platform/devices.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

input_buffer input_text{};
tap_data last_tap;

namespace {

constexpr int32_t TAP_WAIT_MS = 1000;  // one wait for a key or a tap; either ends it at once

// The raw key a tap at (row, col) stands for: the letter of a "(Y/N)" question when the tap is on
// its "(Y" or its "N)", else 0 (a plain tap).
int yes_no_at(int row, int col) {
    static constexpr char QUESTION[] = "(Y/N)";
    constexpr int LENGTH = sizeof QUESTION - 1;
    const auto at = [row](int c) {
        return static_cast<char>(
            screen_state.screen_image[static_cast<size_t>((row * SCREEN_COLUMNS + c) * CELL_BYTES)]);
    };
    for (int start = col - LENGTH + 1; start <= col; start++) {
        if (start < 0 || start + LENGTH > SCREEN_COLUMNS) continue;
        bool match = true;
        for (int k = 0; k < LENGTH && match; k++) match = at(start + k) == QUESTION[k];
        if (!match) continue;
        if (col <= start + 1) return 'Y';
        if (col >= start + 3) return 'N';
    }
    return 0;
}

// The keyboard the program reads: the back end's keys first, then the mouse's taps as keys. The
// bytes of one tap are read together, before any key typed meanwhile.
struct tap_keyboard : keyboard_device {
    keyboard_device* keys = nullptr;   // the back end's keyboard
    std::array<uint8_t, 2> pending{};  // the raw bytes of the tap being read
    int pending_at = 0;                // the next of them to read
    int pending_count = 0;             // how many there are
    tap_cell pending_cell{};           // where that tap was

    bool tap_pending() const { return pending_at < pending_count; }

    // Turns the mouse's next tap, if any, into its pending bytes.
    bool load_tap() {
        tap_cell tap;
        if (devices.mouse == nullptr || !devices.mouse->take_tap(tap)) return false;
        if (tap.row < 0 || tap.row >= SCREEN_ROWS || tap.col < 0 || tap.col >= SCREEN_COLUMNS) return false;
        const int letter = yes_no_at(tap.row, tap.col);
        pending = {static_cast<uint8_t>(letter), static_cast<uint8_t>(SCAN_TAP)};
        pending_count = letter != 0 ? 1 : 2;
        pending_at = 0;
        pending_cell = tap;
        return true;
    }
    bool taps_can_come() const { return devices.mouse != nullptr && devices.mouse->reports_taps(); }

    bool key_waiting() override { return tap_pending() || keys->key_waiting() || load_tap(); }
    int read_raw() override {
        for (;;) {
            if (!tap_pending() && keys->key_waiting()) return keys->read_raw();
            if (tap_pending() || load_tap()) {
                const int byte = pending[static_cast<size_t>(pending_at++)];
                if (!tap_pending()) last_tap = {pending_cell.row, pending_cell.col};
                return byte;
            }
            if (!taps_can_come()) return keys->read_raw();
            devices.mouse->wait_event(TAP_WAIT_MS);
        }
    }
    bool wait_key(int32_t milliseconds) override {
        if (key_waiting()) return true;
        if (!taps_can_come()) return keys->wait_key(milliseconds);
        devices.mouse->wait_event(milliseconds);
        return key_waiting();
    }
};
tap_keyboard the_tap_keyboard;

inline constexpr int FIRST_TEXT_KEY = 32;  // the characters a text field takes: 32 ...
inline constexpr int LAST_TEXT_KEY = 125;  // ... to 125; '~' (126) counts as Enter

// Reads one raw key: an extended key arrives as 0 and then its scan code.
int read_key_code() {
    int code = devices.keyboard->read_raw();
    if (code == 0) code = -devices.keyboard->read_raw();
    return code;
}

// Moves the characters after position i one place left and blanks the last position.
void close_gap(int i, int last) {
    for (int j = i; j < last; j++) input_text[j] = input_text[j + 1];
    input_text[last] = ' ';
}

}  // namespace

void install_tap_keys() {
    if (devices.keyboard == &the_tap_keyboard) return;
    the_tap_keyboard = {};
    the_tap_keyboard.keys = devices.keyboard;
    devices.keyboard = &the_tap_keyboard;
    last_tap = {};
}

int get_key() {
    for (;;) {
        int code = read_key_code();
        if (code != KEY_F1) return code;
        if (help_showing == 0) show_help();
    }
}

int key_waiting() {
    if (!devices.keyboard->key_waiting()) return 0;
    devices.keyboard->read_raw();
    return 1;
}

int get_input(const input_field* fields, int index) {
    const input_field& field = fields[index];
    const field_spec* spec = field.spec;
    int row = field.row;
    int text_col = field.col + (spec != nullptr ? spec->label_len : 0);

    // 1. The label, then the text in the inverse of the normal colour.
    colour_title();
    print_at(field.row, field.col, spec != nullptr ? spec->label : "");
    colour_normal();
    reverse_colour();

    // 2. The text keeps its length while it is edited: its positions are 0 to last.
    input_text[INPUT_TEXT_SIZE - 1] = 0;
    const input_buffer start_text = input_text;
    const int last = static_cast<int>(std::strlen(input_text.data())) - 1;
    // A tap on the field's row brings up a touch screen's keyboard for it.
    if (devices.mouse != nullptr) devices.mouse->set_text_field(row, text_col, last + 1);
    int i = 0;
    bool insert_mode = false;
    bool text_changed = true;
    bool cursor_moved = true;
    bool beep_due = false;

    // 3. The editing loop, one key a pass, until a key ends the field.
    for (bool done = false; !done;) {
        if (text_changed) print_at(row, text_col, input_text.data());
        if (text_changed || cursor_moved) print_at(row, text_col + i, "");
        text_changed = false;
        cursor_moved = false;
        if (beep_due) devices.display->beep();
        beep_due = false;
        if (insert_mode) {
            cursor_block();
        } else {
            cursor_underline();
        }
        int key = get_key();
        cursor_off();
        if (key == '~') key = KEY_ENTER;

        if (key >= FIRST_TEXT_KEY && key <= LAST_TEXT_KEY) {
            if (i > last) {
                beep_due = true;
                continue;
            }
            if (insert_mode)
                for (int j = last; j > i; j--) input_text[j] = input_text[j - 1];
            input_text[i] = static_cast<char>(key);
            i++;
            text_changed = true;
            continue;
        }
        if (key == KEY_INS) {
            insert_mode = !insert_mode;
            continue;
        }
        // A tap only brings up a keyboard (the device does that itself); the text stays as it is.
        if (key == KEY_TAP) continue;

        insert_mode = false;
        switch (key) {
            case KEY_ENTER:
            case KEY_TAB:
            case KEY_DOWN:
                // What stands from the cursor on is dropped; with the cursor still at the start, the
                // field was only passed through and keeps its starting text.
                if (i == 0) {
                    input_text = start_text;
                } else if (i < last) {
                    for (int j = i; j <= last; j++) input_text[j] = ' ';
                }
                done = true;
                break;
            case KEY_UP:
            case KEY_SHIFT_TAB:
                input_text = start_text;
                done = true;
                break;
            case KEY_ESC:
            case KEY_PGUP:
            case KEY_PGDN:
            case KEY_END:
                done = true;
                break;
            case KEY_BACKSPACE:
                if (i == 0) {
                    beep_due = true;
                    break;
                }
                i--;
                close_gap(i, last);
                text_changed = true;
                break;
            case KEY_DEL:
                if (i >= last) {
                    beep_due = true;
                    break;
                }
                close_gap(i, last);
                text_changed = true;
                break;
            case KEY_LEFT:
                if (i == 0) {
                    beep_due = true;
                    break;
                }
                i--;
                cursor_moved = true;
                break;
            case KEY_RIGHT:
                if (i > last) {
                    beep_due = true;
                    break;
                }
                i++;
                cursor_moved = true;
                break;
            default:
                if (key <= KEY_F2 && key >= KEY_F10) {
                    done = true;
                } else {
                    beep_due = true;
                }
                break;
        }
    }

    // 4. Back to the pair's own colour, and the result shown in it.
    if (devices.mouse != nullptr) devices.mouse->set_text_field(0, 0, 0);
    set_colour(window_state.pair.fg, window_state.pair.bg);
    print_at(row, text_col, input_text.data());
    return field.id;
}
