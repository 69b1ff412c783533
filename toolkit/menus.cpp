// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/menus.h"

#include <algorithm>
#include <cstring>

#include "toolkit/input_fields.h"
#include "toolkit/windows.h"

menu_data menu_state;

namespace {

void draw_item(int i) {
    print_at(menu_state.first_row + i, menu_state.first_col, menu_state.items[i].label);
}

// Moves the bar to item i. The old item is redrawn first so that a longer label leaves no bar
// colour behind.
void move_bar(int i) {
    if (i != menu_state.highlighted) {
        colour_normal();
        draw_item(menu_state.highlighted);
    }
    colour_bar();
    draw_item(i);
    colour_normal();
    menu_state.highlighted = static_cast<int16_t>(i);
}

// The item whose line holds the cell: from the frame's side to one cell past the longest label
// (the bar's reach, with a cell's give on either side for a finger); -1 for none.
int item_at(int row, int col) {
    const int item = row - menu_state.first_row;
    if (item < 0 || item >= menu_state.count) return -1;
    size_t widest = 0;
    for (int i = 0; i < menu_state.count; i++)
        if (menu_state.items[i].label != nullptr)
            widest = std::max(widest, std::strlen(menu_state.items[i].label));
    if (col < menu_state.first_col - 1 || col > menu_state.first_col + static_cast<int>(widest)) return -1;
    return item;
}

}  // namespace

void show_menu(int top, int left, const menu_item* items) {
    int count = 0;
    while (items[count].id != MENU_END) count++;
    menu_state = {items, static_cast<int16_t>(count), static_cast<int16_t>(top + 1),
                  static_cast<int16_t>(left + 1), 0};
    colour_normal();
    for (int i = 0; i < count; i++) draw_item(i);
}

int choose_menu(int initial) {
    int count = menu_state.count;
    if (count == 0) return MENU_END;
    // 1. An index off the list starts on the first item.
    int s = initial < 0 || initial > count - 1 ? 0 : initial;
    cursor_off();
    for (;;) {
        // 2. Show the bar where the last key left it.
        move_bar(s);
        cursor_off();
        // 3. Wait for the next key.
        int key = get_key();
        // 4. Act on it; every other key (digits included) leaves the bar where it is.
        switch (key) {
            case KEY_ENTER:
                return menu_state.items[s].id;
            case KEY_ESC:
                move_bar(0);
                return menu_state.items[0].id;
            case KEY_HOME:
                s = 0;
                break;
            case KEY_SPACE:
            case KEY_DOWN:
                s = s + 1 > count - 1 ? 0 : s + 1;
                break;
            case KEY_UP:
                s = s - 1 < 0 ? count - 1 : s - 1;
                break;
            case KEY_SHIFT_TAB:
                s = count - 1;
                break;
            case KEY_TAP:
                // A tap on an item moves the bar there and chooses it.
                if (const int item = item_at(last_tap.row, last_tap.col); item >= 0) {
                    move_bar(item);
                    return menu_state.items[item].id;
                }
                break;
            default:
                break;
        }
    }
}
