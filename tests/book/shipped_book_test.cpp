// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "book/opening_book.h"
#include "control/new_game.h"
#include "game/game_state.h"
#include "game_screen/book_notices.h"
#include "platform/memory/memory_devices.h"
#include "position/attacks.h"
#include "position/board_model.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "toolkit/windows.h"

// The book that ships with the game, read by the game's own reader and every line played out.

namespace {

std::string shipped_book_text() {
    std::ifstream in(std::string(OCHESS_SOURCE_DIR) + "/" + BOOK_FILE_NAME, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool leaves_king_safe(int side, const move_node& node) {
    return try_move(side, node);
}

std::vector<move_node> legal_moves(int side) {
    ply_first[1] = 0;
    list_moves(side, 1);
    std::vector<move_node> listed(move_buffer.begin(), move_buffer.begin() + ply_first[2]);
    std::vector<move_node> legal;
    for (const move_node& node : listed) {
        if (leaves_king_safe(side, node)) legal.push_back(node);
    }
    return legal;
}

// Plays the line from the initial position; false at the first move that is not legal. mated is
// the side mated at the end, or -1.
bool replays_legally(const std::vector<move_code>& moves, int& mated) {
    reset_game_state();
    int side = WHITE;
    for (const move_code move : moves) {
        const std::vector<move_node> legal = legal_moves(side);
        const auto found = std::find_if(legal.begin(), legal.end(), [move](const move_node& node) {
            return make_move_code(node.from, node.to) == move;
        });
        if (found == legal.end()) return false;
        apply_move(side, *found);
        side = opponent_of[side];
    }
    mated = legal_moves(side).empty() && is_attacked(position.piece_squares[side][0], opponent_of[side]) != 0
                ? side
                : -1;
    return true;
}

TEST(shipped_book, reads_whole_and_every_line_replays_legally) {
    const std::string text = shipped_book_text();
    ASSERT_FALSE(text.empty()) << "no " << BOOK_FILE_NAME << " at the project root";
    memory_devices& machine = install_memory_devices();
    toolkit_init();
    init_distances();
    build_ray_tables();
    reset_book();
    machine.files.files[BOOK_FILE_NAME] = text;
    read_book();

    // Every title in the file starts one opening, and none of its names is cut by the reader.
    std::istringstream rows(text);
    std::size_t titles = 0;
    for (std::string row; std::getline(rows, row);) {
        if (row.rfind("T ", 0) != 0) continue;
        ++titles;
        EXPECT_LE(row.size() - 2, static_cast<std::size_t>(MAX_OPENING_NAME)) << row;
    }

    std::vector<std::set<std::vector<move_code>>> lines(2);
    std::size_t entries = 0;
    for (const opening_entry* e = book_all; e != nullptr; e = e->next) {
        ++entries;
        SCOPED_TRACE(e->name.data());
        ASSERT_GE(e->kind, BOOK_WHITE);
        ASSERT_LE(e->kind, BOOK_BLACK_MAIN);
        EXPECT_GT(std::strlen(e->name.data()), 0u);
        // Letters the screen lacks were replaced by plain ones, never by a question mark.
        EXPECT_EQ(std::strchr(e->name.data(), '?'), nullptr);
        std::vector<move_code> moves;
        for (std::size_t i = 0; e->moves[i] != 0; ++i) moves.push_back(e->moves[i]);
        int mated = -1;
        ASSERT_TRUE(replays_legally(moves, mated));
        const int side = e->kind <= BOOK_WHITE_MAIN ? WHITE : BLACK;
        EXPECT_NE(mated, side) << "a line that mates the side it is for";
        EXPECT_TRUE(lines[side].insert(moves).second) << "the same line twice for one side";
    }
    EXPECT_EQ(entries, titles);
    EXPECT_GT(entries, 4000u);

    // No line of a side is the start of a longer one of that side: the game would leave the book
    // at its end while the longer line goes on. In sorted order a line comes just before its
    // continuations.
    for (int side : {WHITE, BLACK}) {
        const std::vector<move_code>* previous = nullptr;
        for (const std::vector<move_code>& moves : lines[side]) {
            if (previous != nullptr) {
                EXPECT_FALSE(std::equal(previous->begin(), previous->end(), moves.begin(), moves.end()) ||
                             (previous->size() < moves.size() &&
                              std::equal(previous->begin(), previous->end(), moves.begin())))
                    << "side " << side << ": a line continued by another";
            }
            previous = &moves;
        }
    }
    reset_book();
}

}  // namespace
