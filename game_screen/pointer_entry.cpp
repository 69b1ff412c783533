// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_screen/pointer_entry.h"

#include "devices/mouse.h"
#include "game_screen/board_display.h"
#include "game_screen/panel.h"
#include "platform/devices.h"
#include "position/board_model.h"
#include "toolkit/input_fields.h"
#include "toolkit/messages.h"
#include "toolkit/windows.h"

// Turns pointer movements and picks on the board into the four coordinate characters of a move,
// such as "e2e4", without checking that the move is legal. Both entry loops draw their
// instructions, clear the text and then hand picks to one shared routine, which edits the text,
// echoes it and returns how many squares are picked. A loop ends when that count reaches 2 or on
// Esc. The picked square lives only for one call, while the starting square of the cursor pointer
// is kept in the shared data between calls.
pointer_entry_data pointer_entry;

namespace {

// Lies outside the board's 0 to 63, so it can't be confused with a1, which is square 0.
inline constexpr int NO_SQUARE = -1;
inline constexpr int SCAN_UP = 72;
inline constexpr int SCAN_DOWN = 80;
inline constexpr int SCAN_LEFT = 75;
inline constexpr int SCAN_RIGHT = 77;
// pointer_or_key gives an extended key as this plus its scan code.
inline constexpr int POINTER_EXTENDED_KEY = 256;

using instruction_lines = std::array<const char*, 8>;

const instruction_lines CURSOR_LINES = {
    "1) Using Arrow Keys Move", "   Pointer To Desired", "   Piece To Move.",
    "2) Press ENTER To Pick",   "   Up Piece.",          "3) Move Pointer And Press",
    "   ENTER To Set Piece On", "   New Square."};
const instruction_lines MOUSE_LINES = {
    "1) Using Mouse Move",       "   Pointer To Desired", "   Piece To Move.",
    "2) Press Button To Pick",   "   Up Piece.",          "3) Move Pointer And Press",
    "   Button To Set Piece On", "   New Square."};

void show_instructions(const char* heading, const instruction_lines& lines) {
    titled_frame(9, PANEL_LEFT, 21, PANEL_RIGHT, "Move Instructions");
    print_at(10, 55, heading);
    for (int i = 0; i < 8; i++) print_at(11 + i, 52, lines[i]);
    print_at(20, 53, "ESC Returns to Main Menu.");
    print_at(INPUT_ROW, PANEL_LEFT, "Your Move Is:");
}

// The pick shared by both entries: a second pick of the picked square cancels it, otherwise the
// square's name is taken or appended. Returns the new count of picked squares.
int pick_square(int square, int& picked, int count, candidate_text& text) {
    // Because a repeated pick cancels, a finished text names two different squares. The square's
    // mark is left to the caller: the cursor pointer still stands there, but a mouse click must
    // clear it.
    if (picked != NO_SQUARE && picked == square) {
        print_at(INPUT_ROW, 64, "    ");
        picked = NO_SQUARE;
        text = {};
        return 0;
    }
    // The first pick fills characters 0 and 1, the second 2 and 3. Picking 12 and then 28 gives
    // "e2", then "e2e4".
    const int at = picked == NO_SQUARE ? 0 : 2;
    text[at] = square_names[square][0];
    text[at + 1] = square_names[square][1];
    text[at + 2] = 0;
    print_at(INPUT_ROW, 64, text.data());
    if (picked == NO_SQUARE) {
        draw_square(square, 0, MARK_SQUARE);
    } else {
        draw_square(picked, 0, UNMARK_SQUARE);
        draw_square(square, 0, UNMARK_SQUARE);
    }
    picked = square;
    return count + 1;
}

// Moves one square and wraps at the edges, so the result stays within 0 to 63. Up from 60 (e8)
// gives 4 (e1), and left from 8 (a2) gives 15 (h2) on the same rank.
int step_pointer(int square, int scan) {
    switch (scan) {
        case SCAN_UP:
            return square >= 56 ? square - 56 : square + 8;
        case SCAN_DOWN:
            return square < 8 ? square + 56 : square - 8;
        case SCAN_LEFT:
            return (square & 7) == 0 ? square + 7 : square - 1;
        case SCAN_RIGHT:
            return (square & 7) == 7 ? square - 7 : square + 1;
        default:
            return square;
    }
}

}  // namespace

// The row search stops at -1 for rank 1, which the final + 8 brings back to 0. For y = 100 and x =
// 120, row is 2 and column is 2, giving 2 * 8 + 2 + 8 = 26, which is c4.
int square_at_pointer(int y, int x) {
    int row = 6;
    while (row >= 0 && MOUSE_ROW_BOUNDS[row] < y) row--;
    int column = 0;
    while (column < 7 && MOUSE_COLUMN_BOUNDS[column] <= x) column++;
    return row * 8 + column + 8;
}

int cursor_entry(candidate_text& text) {
    set_help_topic("cursor.txt");
    show_instructions("To Move With Cursor:", CURSOR_LINES);
    text = {};
    int picked = NO_SQUARE;
    int pointed = pointer_entry.cursor_square;
    draw_square(pointed, 0, MARK_SQUARE);
    int count = 0;
    while (count != 2) {
        // An extended key's scan code acts as the key, so H, P, K and M move the pointer too; F1
        // alone, known by the 0 before it, opens the help.
        int key = devices.keyboard->read_raw();
        if (key == 0 && (key = devices.keyboard->read_raw()) == -KEY_F1) {
            show_help();
            continue;
        }
        if (key == KEY_ENTER) {
            count = pick_square(pointed, picked, count, text);
            if (count > 0) pointer_entry.cursor_square = static_cast<int16_t>(pointed);
        } else if (key == KEY_ESC) {
            if (picked != NO_SQUARE) draw_square(picked, 0, UNMARK_SQUARE);
            draw_square(pointed, 0, UNMARK_SQUARE);
            print_at(INPUT_ROW, PANEL_LEFT, "             ");
            return ENTRY_ESC;
        } else if (key == SCAN_UP || key == SCAN_DOWN || key == SCAN_LEFT || key == SCAN_RIGHT) {
            // The picked square keeps its mark when the pointer leaves it, so the human still sees
            // which piece is to move.
            if (pointed != picked) draw_square(pointed, 0, UNMARK_SQUARE);
            pointed = step_pointer(pointed, key);
            draw_square(pointed, 0, MARK_SQUARE);
        }
    }
    return ENTRY_DONE;
}

int click_entry(candidate_text& text) {
    set_help_topic("mouse.txt");
    show_instructions("To Move With Mouse:", MOUSE_LINES);
    text = {};
    int picked = NO_SQUARE;
    int square = 0;
    int count = 0;
    while (count != 2) {
        int y = 0;
        int x = 0;
        int buttons = 0;
        // The mouse pointer is shown only during the wait and hidden before squares, text or help
        // are drawn.
        pointer_show();
        const int result = pointer_or_key(y, x, buttons);
        pointer_hide();
        if (result == POINTER_CLICK) {
            square = square_at_pointer(y, x);
            // Must be worked out before the pick, which resets picked on a cancel.
            const bool cancel = picked != NO_SQUARE && picked == square;
            count = pick_square(square, picked, count, text);
            if (cancel) draw_square(square, 0, UNMARK_SQUARE);
        } else if (result == POINTER_EXTENDED_KEY - KEY_F1) {
            show_help();
        } else if (result == KEY_ESC) {
            if (picked != NO_SQUARE) draw_square(picked, 0, UNMARK_SQUARE);
            draw_square(square, 0, UNMARK_SQUARE);
            print_at(INPUT_ROW, PANEL_LEFT, "             ");
            return ENTRY_ESC;
        }
    }
    return ENTRY_DONE;
}
