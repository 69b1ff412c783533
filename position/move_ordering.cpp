// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/move_ordering.h"

#include <utility>

#include "position/game_record.h"
#include "position/move_lists.h"

ordering_data ordering;
pick_key_table pick_keys;

void reset_move_ordering() {
    ordering.history = {};
    ordering.killer_1 = {};
    ordering.killer_2 = {};
    ordering.killer_3 = {};
    ordering.mate_killer = {};
    reset_move_lists();
}

void load_ordering_context(int ply) {
    ordering.try_first = ordering.reply_hint != 0 ? ordering.reply_hint : ordering.mate_killer[ply];
    ordering.bonus_moves = {ordering.killer_1[ply], ordering.killer_2[ply], ordering.killer_3[ply],
                            ply > 2 ? ordering.killer_1[ply - 2] : NO_MOVE};
}

void record_best_move(int side, int ply, int depth, const move_node& node, int best, int beta) {
    const move_code code = make_move_code(node.from, node.to);
    // 1. History: a counter stops growing once it reaches the limit.
    uint8_t& counter = ordering.history[side][node.from * SQUARE_COUNT + node.to];
    if (counter < HISTORY_LIMIT) {
        keep_history_row(side, node.from);
        counter = static_cast<uint8_t>(counter + 2 * depth);
    }
    // 2. A move to the square the previous move went to is a recapture, best only here: it makes
    //    no killer. Before the game's first move the previous move reads as 0, whose to-square is a1.
    if (node.to != code_to(game_record[last_played].move)) {
        if (best > beta) {
            if (ordering.killer_1[ply] != code) {
                ordering.killer_2[ply] = ordering.killer_1[ply];
                ordering.killer_1[ply] = code;
            }
        } else {
            ordering.killer_3[ply] = code;
        }
    }
    // 3. A move that scored a mate is tried first at this ply next time; any other best forgets it.
    ordering.mate_killer[ply] = best > MATE_BOUND ? code : NO_MOVE;
}

void pick_best(int first, int last) {
    int best = first;
    for (int i = first + 1; i <= last; i++) {
        if (move_buffer[i].score > move_buffer[best].score) best = i;
    }
    if (best != first) std::swap(move_buffer[first], move_buffer[best]);
}
