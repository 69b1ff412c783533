// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_screen/board_display.h"

#include "platform/devices.h"
#include "position/board_model.h"
#include "toolkit/windows.h"

board_display_data board_display;

namespace {

using picture_row = std::array<char, 4>;  // three code page 437 characters and a zero
using piece_picture = std::array<picture_row, 3>;

// Indexed by kind; entry 7 is the mated king. The pawn has no third row.
// clang-format off
const std::array<piece_picture, 8> PIECE_PICTURES = {{
    {{"", "", ""}},
    {{" P ", "\xC9\xCF\xBB", ""}},
    {{"[^\xBA", " N\xBA", " \xD4\xD0"}},
    {{"\xD6\xEA\xB7", "\xBA" "B\xBA", "\xC8\xCD\xBC"}},
    {{"\xCE\xCE\xCE", "\xBA" "R\xBA", "\xC8\xCD\xBC"}},
    {{"\xD4\xCF\xBE", "\xBA" "Q\xBA", "\xC8\xCD\xBC"}},
    {{" \xC5 ", "\xBA" "K\xBA", "\xC8\xCD\xBC"}},
    {{" \xCD\xBB", "+K\xBA", " \xCD\xBC"}},
}};
// clang-format on

// The flicker of a move and of the mated king is paced so that it can be seen on a fast terminal:
// each step is sent out and stays on the screen for pace_ms.
void pace() {
    if (board_display.pace_ms <= 0) return;
    devices.display->flush();
    devices.clock->sleep_ms(board_display.pace_ms);
}

void piece_colour(int side) {
    if (side == WHITE) {
        set_colour(0, 15);
    } else {
        set_colour(7, 0);
    }
}

void write_fill(const square_place& place) {
    const fill_text& fill = place.light ? board_display.light_fill : board_display.dark_fill;
    for (int i = 0; i < SQUARE_HEIGHT; i++) print_at(place.top + i, place.left, fill.data());
}

void write_picture(const square_place& place, int kind) {
    const piece_picture& picture = PIECE_PICTURES[kind];
    for (int i = 0; i < SQUARE_HEIGHT; i++) {
        if (picture[i][0] != 0) print_at(place.top + i, place.left + 1, picture[i].data());
    }
}

void write_edges(const square_place& place, char edge) {
    const char text[2] = {edge, 0};
    for (int i = 0; i < SQUARE_HEIGHT; i++) {
        print_at(place.top + i, place.left, text);
        print_at(place.top + i, place.left + SQUARE_WIDTH - 1, text);
    }
}

}  // namespace

void draw_board(int squares_only) {
    // 1. The fills are rebuilt on every call so that the board never depends on earlier state.
    for (int i = 0; i < SQUARE_WIDTH; i++) {
        board_display.light_fill[i] = static_cast<char>(LIGHT_SHADE);
        board_display.dark_fill[i] = static_cast<char>(DARK_SHADE);
    }
    board_display.light_fill[SQUARE_WIDTH] = 0;
    board_display.dark_fill[SQUARE_WIDTH] = 0;

    // 2. Blank the board area; the rectangle ends below the screen, which clipping absorbs.
    clear_area(0, 0, 25, 49);

    // 3. Rank digits on the middle row of each rank, file letters under the board.
    colour_title();
    for (int rank = 0; rank < 8; rank++) {
        const char digit[2] = {static_cast<char>('1' + rank), 0};
        print_at(22 - 3 * rank, 0, digit);
    }
    for (int file = 0; file < 8; file++) {
        const char letter[2] = {static_cast<char>('A' + file), 0};
        print_at(24, 3 + 6 * file, letter);
    }

    // 4. The squares, band by band from rank 8 down; a8 is light.
    colour_normal();
    int light = 1;
    for (int band = 0; band < 8; band++) {
        for (int file = 0; file < 8; file++) {
            const int square = 8 * (7 - band) + file;
            square_place& place = board_display.square_layout[square];
            place.top = static_cast<int16_t>(3 * band);
            place.left = static_cast<int16_t>(1 + 6 * file);
            place.light = static_cast<int16_t>(light);
            write_fill(place);
            light = 1 - light;
        }
        light = 1 - light;
    }

    // 5. The initial position, from the board model's start tables.
    if (squares_only == 0) {
        for (int square = 0; square < 64; square++) {
            if (start_kind[square] != NO_PIECE) draw_square(square, start_side[square], start_kind[square]);
        }
    }
    colour_normal();
}

void draw_square(int square, int side, int kind) {
    const square_place& place = board_display.square_layout[square];
    switch (kind) {
        case MARK_SQUARE:
            write_edges(place, ' ');
            return;
        case UNMARK_SQUARE:
            write_edges(place, static_cast<char>(place.light ? LIGHT_SHADE : DARK_SHADE));
            return;
        case NO_PIECE:
            write_fill(place);
            return;
        case PAWN:
            write_fill(place);
            piece_colour(side);
            write_picture(place, PAWN);
            break;
        case SHOW_MATED_KING:
            for (int pass = 0; pass < 50; pass++) {
                colour_normal();
                write_fill(place);
                pace();
                piece_colour(side);
                write_picture(place, SHOW_MATED_KING);
                pace();
            }
            break;
        default:
            if (kind < KNIGHT || kind > KING) return;
            piece_colour(side);
            write_picture(place, kind);
            break;
    }
    colour_normal();
}

void animate_move(int from, int to) {
    const int kind = position.board[to].kind;
    const int side = position.board[to].side;
    for (int i = 0; i < 20; i++) {
        draw_square(from, 0, 0);
        draw_square(to, side, kind);
        pace();
        draw_square(to, 0, 0);
        draw_square(from, side, kind);
        pace();
    }
    draw_square(from, 0, 0);
    draw_square(to, side, kind);
}
