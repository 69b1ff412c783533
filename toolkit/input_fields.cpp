// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/input_fields.h"

#include <cstring>

#include "platform/devices.h"
#include "toolkit/messages.h"
#include "toolkit/windows.h"

input_buffer input_text{};

namespace {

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
    set_colour(window_state.pair.fg, window_state.pair.bg);
    print_at(row, text_col, input_text.data());
    return field.id;
}
