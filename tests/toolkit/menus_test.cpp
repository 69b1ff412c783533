// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

// clang-format off
const std::array<menu_item, 14> THIRTEEN = {{
    {1, "Announce Openings (Toggle)", "", ""}, {2, "Ask For A Hint", "", ""}, {3, "Enter Players Name", "", ""},
    {4, "Make A Move", "", ""}, {5, "Print Move History", "", ""}, {6, "Quit Chess", "", ""},
    {7, "Restore A Saved Game", "", ""}, {8, "Save The Current Game", "", ""}, {9, "Set The Level Of Play", "", ""},
    {10, "Start A New Game", "", ""}, {11, "Switch Sides With Computer", "", ""}, {12, "Take Back A Move", "", ""},
    {13, "Go To Secondary Menu", "", ""},
    {-1, nullptr, nullptr, nullptr},
}};
// The labels are 19, 4 and 11 characters long, so a bar that moves between them has to change its
// width.
const std::array<menu_item, 4> THREE = {{
    {1, "Return To Main Menu", "", ""}, {2, "Edit", "", ""}, {3, "Clear Board", "", ""},
    {-1, nullptr, nullptr, nullptr},
}};
// clang-format on

class menus_test : public toolkit_test {
  protected:
    // The frame's corner is at row 6, column 50, so labels start at row 7, column 51. Thirteen
    // items fill rows 7 to 19, which is why their frame has its bottom at 20.
    void open(const menu_item* items, int bottom) {
        clear_area(0, 0, 24, 79);
        titled_frame(6, 50, bottom, 79, "Main Menu");
        show_menu(6, 50, items);
    }
    // The item whose label carries the bar colour, or -1; fails when more than one does.
    int bar_item() const {
        int found = -1;
        for (int i = 0; i < menu_state.count; i++) {
            // One cell per row is enough, because the bar starts at the label's first character.
            if (attr(7 + i, 51) == 0x4F) {
                EXPECT_EQ(found, -1) << "two bars";
                found = i;
            }
        }
        return found;
    }
};

TEST_F(menus_test, show_menu_writes_the_labels_inside_the_frame_without_a_bar) {
    open(THIRTEEN.data(), 20);
    // The closing entry with id -1 is not counted.
    EXPECT_EQ(menu_state.count, 13);
    EXPECT_EQ(shown_rows(6, 7), R"(
                                                  ╔═════════[Main Menu]════════╗
                                                  ║Announce Openings (Toggle)  ║)");
    EXPECT_EQ(shown(10),
              R"(                                                  ║Make A Move                 ║)");
    EXPECT_EQ(shown_rows(19, 20), R"(
                                                  ║Go To Secondary Menu        ║
                                                  ╚════════════════════════════╝)");
    EXPECT_EQ(bar_item(), -1);
}

struct menu_case {
    const char* name;
    // This is an index from 0, while the ids start at 1: an initial of 3 followed by Enter chooses
    // id 4.
    int initial;
    std::vector<int> keys;  // get_key codes, the last one ending the choice
    int id;                 // the id chosen
};

// Esc ignores where the bar is. Starting at 7, Down and then Esc still gives id 1, and the bar is
// moved to the first item as well. An initial outside 0 to 12 is not clipped to the nearest end
// but starts on the first item.
TEST_F(menus_test, keys_move_the_bar_with_wrap_around) {
    const menu_case cases[] = {
        {"Enter at once", 0, {KEY_ENTER}, 1},
        {"start on the item given", 3, {KEY_ENTER}, 4},
        {"Up from the first wraps to the last", 0, {KEY_UP, KEY_ENTER}, 13},
        {"Down from the last wraps to the first", 12, {KEY_DOWN, KEY_ENTER}, 1},
        {"Space from the last wraps to the first", 12, {KEY_SPACE, KEY_ENTER}, 1},
        {"Space and Down step on", 3, {KEY_SPACE, KEY_DOWN, KEY_ENTER}, 6},
        {"Home goes to the first", 8, {KEY_HOME, KEY_ENTER}, 1},
        {"Shift-Tab goes to the last", 2, {KEY_SHIFT_TAB, KEY_ENTER}, 13},
        {"Esc chooses the first", 7, {KEY_DOWN, KEY_ESC}, 1},
        {"digits, letters and other keys do nothing",
         5,
         {'1', '9', 'a', KEY_F2, KEY_LEFT, KEY_PGDN, KEY_ENTER},
         6},
        {"an initial past the end starts on the first", 20, {KEY_ENTER}, 1},
        {"a negative initial starts on the first", -3, {KEY_ENTER}, 1},
    };
    for (const menu_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        open(THIRTEEN.data(), 20);
        for (int key : c.keys) dev->keyboard.push_key(key);
        EXPECT_EQ(choose_menu(c.initial), c.id);
        EXPECT_TRUE(dev->keyboard.raw.empty());
        // The bar stays on the chosen item after the menu closes. Subtracting 1 works because the
        // ids of this menu run from 1 without a gap.
        EXPECT_EQ(bar_item(), c.id - 1);
        EXPECT_EQ(window_state.current_attr, 0x17);
        EXPECT_FALSE(dev->display.cursor_visible());
    }
}

TEST_F(menus_test, a_shorter_label_leaves_no_bar_colour_behind) {
    open(THREE.data(), 11);
    // The bar goes from item 0 to 1, 2 and back to 1, so it has stood on all three labels before
    // the colours are checked.
    keys({KEY_DOWN, KEY_DOWN, KEY_UP, KEY_ENTER});
    EXPECT_EQ(choose_menu(0), 2);
    // "Edit" has the bar over its four characters only; the longer labels are plain again.
    for (int c = 51; c < 51 + 19; c++) EXPECT_EQ(attr(7, c), 0x17) << c;
    for (int c = 51; c < 55; c++) EXPECT_EQ(attr(8, c), 0x4F) << c;
    for (int c = 55; c < 70; c++) EXPECT_EQ(attr(8, c), 0x17) << c;
    for (int c = 51; c < 62; c++) EXPECT_EQ(attr(9, c), 0x17) << c;
}

TEST_F(menus_test, f1_opens_help_and_the_menu_goes_on) {
    open(THREE.data(), 11);
    keys({KEY_DOWN, KEY_F1, ' ', KEY_ENTER});  // the space answers the alert that there is no help
    // A copy of the screen with the menu drawn but no bar yet. Each cell takes two bytes, so row
    // 23, where the alert appears, is bytes 3680 to 3839.
    const auto before = dev->display.cells;
    EXPECT_EQ(choose_menu(0), 2);
    EXPECT_EQ(dev->display.beeps, 2);
    // The alert's row is back as it was; only the bar moved.
    for (int i = 2 * 23 * 80; i < 2 * 24 * 80; i++) ASSERT_EQ(dev->display.cells[i], before[i]) << i;
    // Help leaves the bar where Down had put it, and Enter then chooses that item.
    EXPECT_EQ(bar_item(), 1);
}

// A tap on an item's line chooses it at once, with the bar there; taps off the items (the frame's
// title, the blank part of the line past the longest label, below the list) change nothing.
TEST_F(menus_test, a_tap_on_an_item_chooses_it) {
    struct tap_case {
        int row, col, start, id;
    };
    const tap_case cases[] = {
        {10, 51, 0, 4},   // "Make A Move"
        {19, 60, 3, 13},  // "Go To Secondary Menu", in the middle of the label
        {7, 50, 5, 1},    // on the frame's side, beside the first item
        {8, 77, 0, 2},    // one cell past the longest label
    };
    for (const tap_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col);
        open(THIRTEEN.data(), 20);
        dev->mouse.push_tap(c.row, c.col);
        EXPECT_EQ(choose_menu(c.start), c.id);
        EXPECT_EQ(bar_item(), c.id - 1);
    }
    open(THIRTEEN.data(), 20);
    for (const auto& [row, col] : {std::pair{6, 60}, std::pair{8, 78}, std::pair{20, 55}, std::pair{3, 10}})
        dev->mouse.push_tap(row, col);
    EXPECT_THROW(choose_menu(3), keyboard_exhausted);
    EXPECT_TRUE(dev->mouse.taps.empty());
    EXPECT_EQ(bar_item(), 3);
}

}  // namespace
