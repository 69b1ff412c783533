// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Vertical lists of labels with a selection bar that the cursor keys and the space bar move and
// Enter confirms. The caller draws the frame (titled_frame) and acts on the returned id.

// One line of a menu. A menu is an array of these ended by a record whose id is -1 and whose
// texts are null.
struct menu_item {
    int16_t id = -1;                 // returned when the item is chosen; -1 ends the list
    const char* label = nullptr;     // the text shown
    const char* help = nullptr;      // empty in every list; not read by the menu operations
    const char* shortcut = nullptr;  // empty in every list; not read by the menu operations
};
inline constexpr int16_t MENU_END = -1;  // the id of the record that ends a list

// The menu that choose_menu runs: one at a time, replaced by show_menu.
struct menu_data {
    const menu_item* items = nullptr;  // the list; null before the first show_menu
    int16_t count = 0;                 // items before the ending record
    int16_t first_row = 0;             // row of the first label: top + 1
    int16_t first_col = 0;             // column of the labels: left + 1
    int16_t highlighted = 0;           // the item now shown in the bar; 0 after show_menu
};
extern menu_data menu_state;  // the current menu

// Writes every label of items in colour_normal, label i at (top + 1 + i, left + 1), and makes the
// list the current menu with item 0 as the highlighted one. Draws no frame and no bar.
void show_menu(int top, int left, const menu_item* items);

// Runs the selection on the current menu from item initial (item 0 when initial is out of range)
// and returns the id of the chosen item; Esc chooses item 0. Leaves colour_normal selected and the
// cursor hidden. A menu without items returns MENU_END at once.
int choose_menu(int initial);
